// The base library's readers on framework and module streams through
// CFXStreamAdapter: property objects and XML documents from virtual files,
// the same bytes as in memory, and the fail flag of a cut file.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_streamadapter.h"
#include "winframe/ts_virtualfile.h"

// Carries one string and one integer, so a round trip covers a member of varying length and one of
// fixed size. Instances come from CreateObject and are given up with ReleaseReference, not delete.
class gCAdapterThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCAdapterThing, bCObjectRefBase)
public:
    bCString m_strName;
    TSI32    m_iCount = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAdapterThing, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCAdapterThing, m_strName, "Name");
    TS_PROPERTY_MEMBER(gCAdapterThing, m_iCount, "Count");
}

namespace
{
    // The caller owns the reference it gets back and has to end it with ReleaseReference, as the
    // tests below do.
    gCAdapterThing * NewThing(char const * a_pcName, TSI32 a_iCount)
    {
        gCAdapterThing * pThing = static_cast<gCAdapterThing *>(gCAdapterThing::CreateObject());
        pThing->m_strName       = a_pcName;
        pThing->m_iCount        = a_iCount;
        return pThing;
    }

    // Rewinds first, because writing left the position behind the last byte. The bytes are copied,
    // so the result outlives the stream.
    std::vector<TSU8> MemoryBytes(bCMemoryStream & a_Stream)
    {
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = a_Stream.GetBuffer(u32Size);
        return std::vector<TSU8>(p, p + u32Size);
    }

    class FXStreamAdapter : public CWFMountedFolderTest
    {
    protected:
        // Writes one object into a virtual file through an adapter.
        void WriteThing(char const * a_pcPath, gCAdapterThing * a_pThing)
        {
            // The file object ends with this function, so callers can read the path back right
            // after it. A failed ASSERT here leaves the helper but not the calling test, which
            // then goes on without the file.
            CFXVirtualFile File{bCString(a_pcPath)};
            ASSERT_TRUE(File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0x80));
            CFXStreamAdapter Out(File);
            bCPropertyObjectTypeBase::WriteObject(Out, a_pThing);
            EXPECT_FALSE(Out.IsWriteFailed());
        }
        // The caller owns the returned reference and must call Release on it, even after an
        // adapter has been built over the stream.
        IRKFileStream2 * OpenInterface(char const * a_pcPath)
        {
            return m_System.CreateFileA(bCString(a_pcPath), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0,
                                        nullptr);
        }
    };
} // namespace

TEST_F(FXStreamAdapter, PropertyObjectReadsFromAVirtualFileOfEitherKind)
{
    if (SetUpStopped())
        return;
    gCAdapterThing * pSource = NewThing("Lantern", 7);
    WriteThing("#K4:/data/thing.bin", pSource);

    // The file holds exactly the bytes a memory stream gets.
    bCMemoryStream Memory;
    // The same object is written a second time, which is why its reference is kept until both
    // copies exist.
    bCPropertyObjectTypeBase::WriteObject(Memory, pSource);
    pSource->ReleaseReference();
    // m_Folder is mounted under #K4:, so this host path names the file just written and the
    // comparison does not depend on the adapter's own reading.
    std::string const strFile = m_Folder.Read("data/thing.bin");
    EXPECT_EQ(MemoryBytes(Memory), std::vector<TSU8>(strFile.begin(), strFile.end()));

    // Read through a framework file and through the module's own stream.
    CFXVirtualFile File{bCString("#K4:/data/thing.bin")};
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0x80));
    IRKFileStream2 * pInterface = OpenInterface("#K4:/data/thing.bin");
    ASSERT_NE(nullptr, pInterface);
    CFXStreamAdapter FromFile(File);
    CFXStreamAdapter FromModule(pInterface);
    pInterface->Release(); // the adapter holds its own reference
    // Both adapters are open on one file, but each has its own position: the second pass still
    // finds the full size remaining after the first has read to the end.
    for (CFXStreamAdapter * pIn : {&FromFile, &FromModule})
    {
        EXPECT_EQ(static_cast<TSI64>(strFile.size()), pIn->GetRemainingSize());
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(*pIn);
        ASSERT_NE(nullptr, pRead);
        // The type has to be proven before the casts below. A wrong class stops the test here
        // instead of reading foreign memory.
        ASSERT_TRUE(pRead->IsKindOf(&gCAdapterThing::GetThisType()));
        EXPECT_STREQ("Lantern", static_cast<gCAdapterThing *>(pRead)->m_strName.GetText());
        EXPECT_EQ(7, static_cast<gCAdapterThing *>(pRead)->m_iCount);
        pRead->ReleaseReference();
        EXPECT_FALSE(pIn->IsFailed());
        EXPECT_EQ(0, pIn->GetRemainingSize());
        // Seeks map onto the framework's origins.
        EXPECT_TRUE(pIn->Seek(-2, bEStreamSeekMode_End));
        // An offset from the end is negative to go back: in a file of 40 bytes, -2 lands on
        // position 38.
        EXPECT_EQ(static_cast<TSI64>(strFile.size()) - 2, pIn->GetPosition());
        EXPECT_TRUE(pIn->Seek(0, bEStreamSeekMode_Begin));
        EXPECT_EQ(0, pIn->GetPosition());
    }
}

TEST_F(FXStreamAdapter, XmlDocumentReadsFromAVirtualFile)
{
    if (SetUpStopped())
        return;
    gCAdapterThing * pSource = NewThing("Brazier", 3);
    bCXMLParserNode  Node;
    ASSERT_TRUE(pSource->Serialize(&Node));
    Node.SetTag(bCString("Object"));
    pSource->ReleaseReference();
    // Written through the host folder, so the adapter is used for reading alone in this test.
    m_Folder.Write("data/thing.xml", Node.GetXML(0, TSTrue).GetText());

    IRKFileStream2 * pInterface = OpenInterface("#K4:/data/thing.xml");
    ASSERT_NE(nullptr, pInterface);
    CFXStreamAdapter In(pInterface);
    pInterface->Release();
    TSI64 const i64Size = In.GetRemainingSize();
    ASSERT_GT(i64Size, 0);
    // Sized from the remaining bytes. The string keeps a 0 behind them, which the c_str() call
    // below needs to find the end of the text.
    std::string strText(static_cast<std::size_t>(i64Size), '\0');
    ASSERT_EQ(static_cast<TSU32>(i64Size), In.Read(strText.data(), static_cast<TSU32>(i64Size)));

    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pRoot = Parser.Parse(bCString(strText.c_str()));
    ASSERT_NE(nullptr, pRoot);
    // Starts with an empty name and a count of 0, so the values checked below can come from
    // nowhere but the parsed XML.
    gCAdapterThing * pCopy = NewThing("", 0);
    EXPECT_TRUE(pCopy->Deserialize(pRoot));
    EXPECT_STREQ("Brazier", pCopy->m_strName.GetText());
    EXPECT_EQ(3, pCopy->m_iCount);
    pCopy->ReleaseReference();
    // The parsed tree belongs to the caller and is deleted, while the property objects are
    // reference counted and released.
    delete pRoot;
}

TEST_F(FXStreamAdapter, CutFileSetsTheFailFlagOnTheAdapterAndTheFile)
{
    if (SetUpStopped())
        return;
    gCAdapterThing * pSource = NewThing("A name long enough to be cut", 11);
    WriteThing("#K4:/data/cut.bin", pSource);
    pSource->ReleaseReference();
    std::string const strFile = m_Folder.Read("data/cut.bin");
    // Cuts the last 6 bytes so the record ends early. The subtraction is unsigned and would wrap
    // for a file under 6 bytes; the 28-character name keeps it well above that.
    ASSERT_EQ(0, ::truncate(m_Folder.Path("data/cut.bin").GetText(), static_cast<off_t>(strFile.size() - 6)));

    CFXVirtualFile File{bCString("#K4:/data/cut.bin")};
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0x80));
    {
        // Has to exist before the read, because the report comes from inside ReadObject.
        FaultCapture     Capture; // the reader reports the short record
        CFXStreamAdapter In(File);
        bCObjectBase *   pRead = bCPropertyObjectTypeBase::ReadObject(In);
        EXPECT_EQ(nullptr, pRead);
        // EXPECT_EQ does not end the test, so an object returned against expectation is still
        // released.
        if (pRead)
            pRead->ReleaseReference();
        EXPECT_TRUE(In.IsFailed());
    }
    // The file's owner sees what the reader found.
    EXPECT_TRUE(File.IsFailed());

    // A failed framework stream hands its state to a new adapter; a cleared
    // one does not.
    CFXStreamAdapter Again(File);
    EXPECT_TRUE(Again.IsFailed());
    File.ClearFailed();
    CFXStreamAdapter Cleared(File);
    EXPECT_FALSE(Cleared.IsFailed());
}
