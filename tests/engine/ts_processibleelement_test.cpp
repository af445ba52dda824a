/*
 * Drives an element class through create, save, release and load against real files in a sandbox
 * folder, and checks return values, the bytes on disk and the messages sent. The fixture mounts
 * the sandbox and registers a watcher module, which turns each element message into a short text
 * token, so a test can compare a whole message sequence as one string. A second suite writes
 * damaged archives by hand and expects loading to fail with a reported data fault that names the
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/base/ts_processibleelement.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "support/ts_datafaulttesting.h"
#include "ts_enginetesting.h"
#include "ts_filesandbox.h"

// An element as the game derives them: a file of its own with an extension
// and a data file beside it.
class gCTestElement : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCTestElement, eCProcessibleElement)

public:
    bCString GetFileExt() const override { return ".tel"; }
    bCString GetDataFileExt() const override { return ".teld"; }
    // The test picks the outcome through this flag: with TSFalse, Create answers eEResult_Failure
    // and CreateData answers false.
    TSBool   OnCreateData() override { return m_bCreateAnswer; }
    TSBool   OnReleaseData() override
    {
        // Counting the calls lets a test tell a real release from a ReleaseData that returned
        // early.
        ++m_iReleased;
        return TSTrue;
    }

    TSI32    m_iCount = 0;
    bCString m_strLabel;

    TSBool m_bCreateAnswer = TSTrue;
    TSI32  m_iReleased     = 0;
};

// Count and Label come back from the file after Load. The two control fields are not registered
// here, so they stay plain test state.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTestElement, eCProcessibleElement)
{
    TS_PROPERTY_MEMBER(gCTestElement, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCTestElement, m_strLabel, "Label");
}

namespace
{
    // Records the element messages the modules receive: "<type>" with "+"
    // when the parameter is the expected element.
    class eCElementWatcher : public eCEngineComponentBase
    {
    public:
        void EngineMessageProc(eSEngineMessage & a_Message) override
        {
            // Types outside 10 to 14 are dropped, so other engine traffic cannot disturb the
            // compared string. Type 13 about the expected element adds "13+ ", about a different
            // one "13? ".
            if (a_Message.m_u32Type >= 10 && a_Message.m_u32Type <= 14)
                m_strSeen += std::to_string(a_Message.m_u32Type) +
                             (a_Message.m_uParameter == reinterpret_cast<std::uintptr_t>(m_pExpected) ? "+" : "?") +
                             " ";
        }
        void const * m_pExpected = nullptr;
        std::string  m_strSeen;
    };

    // An application with a module that watches the element messages, and a
    // volume over the sandbox's "data" folder.
    class ProcessibleElement : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/world");
            // A fatal failure in SetUp keeps the test body from running, so no test works on an
            // unmounted volume.
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_Application.GetModuleAdmin().RegisterModule(m_Watcher, 30, eCRecordingComponent::MakeGuid(1));
            m_Watcher.m_pExpected = &m_Element;
        }

        CEngineFileSandbox m_Sandbox;
        eCTestApplication  m_Application;
        eCElementWatcher   m_Watcher;
        // Declared last and therefore destroyed first, while the watcher, the application and the
        // sandbox still exist.
        gCTestElement      m_Element;
    };
} // namespace

TEST_F(ProcessibleElement, CreateSaveReleaseAndLoadAnnounceEachStep)
{
    // Must come before Create: without it Create still succeeds, but writes no file and leaves the
    // paths empty.
    m_Element.SetIsPersistable(TSTrue);
    m_Element.m_iCount   = 7;
    m_Element.m_strLabel = "seven";
    EXPECT_EQ(m_Element.Create(bCString("/data/world/"), bCString("first")), eCProcessibleElement::eEResult_Success);
    EXPECT_TRUE(m_Element.IsActive());
    EXPECT_EQ(m_Watcher.m_strSeen, "13+ 14+ ");
    std::string const strFile = m_Sandbox.Read("data/world/first.tel");
    // Guards the substr calls below: the second magic takes bytes 14 to 17, so 18 bytes are the
    // least that can hold it.
    ASSERT_GE(strFile.size(), 18u);
    EXPECT_EQ(strFile.substr(0, 8), "TESSLFLE");
    EXPECT_EQ(strFile.substr(14, 4), "\xDE\xFA\xDE\xD0");

    // The name has the extension added to the base name, while the path getters answer physical
    // sandbox paths although Create was given a volume path.
    EXPECT_STREQ(m_Element.GetFileName().GetText(), "first.tel");
    EXPECT_EQ(std::string(m_Element.GetFilePath().GetText()), m_Sandbox.Path("data/world/first.tel"));
    EXPECT_EQ(std::string(m_Element.GetFileDir().GetText()), m_Sandbox.Path("data/world/"));
    EXPECT_EQ(std::string(m_Element.GetDataFilePath().GetText()), m_Sandbox.Path("data/world/first.teld"));

    m_Watcher.m_strSeen.clear();
    EXPECT_TRUE(m_Element.ReleaseData());
    EXPECT_EQ(m_Element.m_iReleased, 1);
    EXPECT_FALSE(m_Element.IsActive());
    EXPECT_EQ(m_Watcher.m_strSeen, "11+ 12+ ");

    // Wiping both properties proves that the values checked after Load come from the file and not
    // from memory.
    m_Element.m_iCount   = 0;
    m_Element.m_strLabel = "";
    m_Watcher.m_strSeen.clear();
    EXPECT_TRUE(m_Element.Load());
    EXPECT_EQ(m_Element.m_iCount, 7);
    EXPECT_STREQ(m_Element.m_strLabel.GetText(), "seven");
    EXPECT_TRUE(m_Element.IsActive());
    // Loading announces itself with type 10 alone; the pair 13 and 14 belongs to creating.
    EXPECT_EQ(m_Watcher.m_strSeen, "10+ ");
}

TEST_F(ProcessibleElement, ReleasingWithoutDataAnswersFalseAndSaysNothing)
{
    // The element never got data, so ReleaseData answers false before it reaches OnReleaseData,
    // and the counter stays 0.
    EXPECT_FALSE(m_Element.ReleaseData());
    EXPECT_EQ(m_Element.m_iReleased, 0);
    EXPECT_TRUE(m_Watcher.m_strSeen.empty());
    // Saving needs data and a file.
    EXPECT_FALSE(m_Element.Save());
    EXPECT_TRUE(m_Watcher.m_strSeen.empty());
}

TEST_F(ProcessibleElement, CreateResults)
{
    // Not persistable: no file, data created.
    EXPECT_EQ(m_Element.Create(bCString("data/world"), bCString("memory")), eCProcessibleElement::eEResult_Success);
    EXPECT_TRUE(m_Element.IsActive());
    EXPECT_FALSE(m_Sandbox.Exists("data/world/memory.tel"));
    EXPECT_TRUE(m_Element.GetFilePath().IsEmpty());
    EXPECT_TRUE(m_Element.GetFileDir().IsEmpty());

    // The data cannot be made: 0, and the element is destroyed.
    gCTestElement Refusing;
    Refusing.m_bCreateAnswer = TSFalse;
    EXPECT_EQ(Refusing.Create(bCString("data/world"), bCString("no")), eCProcessibleElement::eEResult_Failure);
    EXPECT_TRUE(Refusing.GetFileBaseName().IsEmpty());
    // Asking again runs into the same refusal, as the flag is still TSFalse.
    EXPECT_FALSE(Refusing.CreateData());

    // The file cannot be made: 3.
    m_Sandbox.Write("data/blocker", "a file where a folder would go");
    gCTestElement Blocked;
    Blocked.SetIsPersistable(TSTrue);
    EXPECT_EQ(Blocked.Create(bCString("#K4:/data/blocker/x"), bCString("b")),
              eCProcessibleElement::eEResult_FileNotCreated);
    EXPECT_FALSE(Blocked.IsActive());

    // Slashes around the folder are trimmed.
    gCTestElement Trimmed;
    // CreateFileA writes the file although the element was never set persistable, and it makes the
    // folder "sub", which SetUp did not.
    EXPECT_EQ(Trimmed.CreateFileA(bCString("\\data/world/sub/"), bCString("t")),
              eCProcessibleElement::eEResult_Success);
    EXPECT_TRUE(m_Sandbox.Exists("data/world/sub/t.tel"));

    // The physical folder of an element loaded from disk (what GetFileDir
    // answers): the file goes into that folder, not below the volume.
    gCTestElement Physical;
    EXPECT_EQ(Physical.CreateFileA(bCString(m_Sandbox.Path("data/world/").c_str()), bCString("p")),
              eCProcessibleElement::eEResult_Success);
    EXPECT_TRUE(m_Sandbox.Exists("data/world/p.tel"));
}

class ProcessibleElementDamage : public DataFaultTest
{
};
KALDER_DATA_FAULT_TEST_SUITE(ProcessibleElementDamage);

TEST_P(ProcessibleElementDamage, AFileWithAnotherMagicFailsWithAFault)
{
    CEngineFileSandbox Sandbox;
    // An archive whose body starts with another magic.
    std::string strFile = "TESSLFLE";
    // The explicit length is needed: built from the literal alone, the string would end at the
    // first zero byte. These 6 bytes after the 8 of the signature put the next magic at offset 14.
    strFile += std::string("\x01\x00\x12\x00\x00\x00", 6);
    strFile += std::string("\xEF\xBE\xAD\xDE", 4);
    strFile += std::string("\x11\x7A\xDE\xC0\x01\x00\x00\x00\x00", 9);
    Sandbox.Write("data/old.tel", strFile);
    // The right magic, then no element.
    std::string strCut = strFile;
    // Four bytes replace four, so the rest keeps its offsets. This file passes the magic check and
    // fails later, while the element itself is read.
    strCut.replace(14, 4, std::string("\xDE\xFA\xDE\xD0", 4));
    Sandbox.Write("data/cut.tel", strCut);
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));

    gCTestElement Element;
    // Load adds the extension when it is absent: "old" reaches old.tel, and "cut.tel" further down
    // works as given.
    EXPECT_FALSE(Element.Load(bCString("old")));
    EXPECT_FALSE(Element.IsActive());
    ExpectDataFault({"Old processible element encountered, cannot load old data!", "old.tel"});
    EXPECT_FALSE(Element.Load(bCString("cut.tel")));
    EXPECT_FALSE(Element.IsActive());
    ExpectDataFault({"could not be read", "cut.tel"});
    // A file that does not exist simply answers false; no data fault is expected for it here.
    EXPECT_FALSE(Element.Load(bCString("missing")));
}
