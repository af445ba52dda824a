#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_table.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    class FXVirtualFile : public CWFMountedFolderTest
    {
    };
} // namespace

TEST_F(FXVirtualFile, MissingPathIsPhysicalAndAbsent)
{
    CFXVirtualFile File(bCString("#K4:/data/none.txt"));
    EXPECT_FALSE(File.Exists());
    EXPECT_FALSE(File.IsDirectory());
    EXPECT_FALSE(File.IsReadOnly());
    EXPECT_FALSE(File.IsPacked());
    EXPECT_TRUE(File.IsPhysical());
    EXPECT_EQ(File.GetFileSize(), 0u);
    EXPECT_TRUE(File.IsReady()); // closed
    EXPECT_FALSE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0));
    char cByte;
    EXPECT_EQ(File.Read(&cByte, 1), 0u);
}

TEST_F(FXVirtualFile, WriteReadAndQueriesOpenAndClosed)
{
    CFXVirtualFile File(bCString("#K4:/data/notes.txt"));
    ASSERT_TRUE(File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 3, FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(File.IsReady());
    EXPECT_EQ(File.WriteLine(bCString("first")), 7u);
    EXPECT_EQ(File.WriteLine(bCString("second")), 8u);
    EXPECT_EQ(File.GetFileSize(), 15u);
    ASSERT_TRUE(File.SetPosition(0, ERKFileSeek_Begin));
    bCString strLine;
    EXPECT_EQ(File.ReadLine(strLine), 7u);
    EXPECT_EQ(strLine, bCString("first"));

    // Copies share the stream: closing one leaves the other open.
    CFXVirtualFile Copy(File);
    EXPECT_TRUE(Copy.IsOpen());
    File.Close();
    EXPECT_TRUE(Copy.IsOpen());
    EXPECT_EQ(Copy.ReadLine(strLine), 8u);
    EXPECT_EQ(strLine, bCString("second"));
    Copy.Close();

    EXPECT_TRUE(File.Exists());
    EXPECT_EQ(File.GetFileSize(), 15u);
    EXPECT_EQ(File.GetFileName(), bCString("notes.txt"));
    EXPECT_EQ(File.GetFileTitleA(), bCString("notes"));
    EXPECT_EQ(File.GetFileTitle2(), File.GetFileTitleA());
    EXPECT_EQ(File.GetFileExtension(), bCString(".txt"));
    EXPECT_EQ(File.GetVirtualRootPath(), bCString("#K4:/data/"));
    EXPECT_FALSE(File.GetPhysicalFilePath().IsEmpty());
    SRKFileTime Modified{};
    EXPECT_TRUE(File.GetModificationTime(Modified));
    EXPECT_EQ(m_Folder.Read("data/notes.txt"), "first\r\nsecond\r\n");
}

TEST_F(FXVirtualFile, StreamMappingHoldsOneReference)
{
    m_Folder.Write("data/map.bin", std::string(4096, 'm'));
    CFXVirtualFileStream Stream;
    ASSERT_TRUE(
        Stream.Create(bCString("#K4:/data/map.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr));
    CFXVirtualFileMapping Mapping = Stream.CreateMapping(ERKFileMapProtection_ReadOnly, 0);
    ASSERT_TRUE(Mapping.IsOpen());
    Mapping.GetInterface()->AddRef();
    EXPECT_EQ(Mapping.GetInterface()->Release(), 1u);
    void * pView = Mapping.MapView(FILE_MAP_READ, 0, 0);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(static_cast<const char *>(pView)[100], 'm');
    EXPECT_TRUE(Mapping.UnmapView(pView));
    CFXVirtualFileStream Closed;
    EXPECT_FALSE(Closed.CreateMapping(ERKFileMapProtection_ReadOnly, 0).IsOpen());
}

TEST_F(FXVirtualFile, FindLooksOneEntryAhead)
{
    m_Folder.Write("data/a.x", "1");
    m_Folder.Write("data/b.x", "22");
    CFXVirtualFileFind Find;
    ASSERT_TRUE(Find.FindFile(bCString("#K4:/data/*.x")));
    EXPECT_EQ(Find.GetVirtualRootPath(), bCString("#K4:/data/"));
    EXPECT_TRUE(Find.FindNext());
    EXPECT_EQ(Find.GetFileNameA(), bCString("a.x"));
    EXPECT_FALSE(Find.FindNext());
    EXPECT_EQ(Find.GetFileNameA(), bCString("b.x")); // still examined
    EXPECT_EQ(Find.GetVirtualFilePath(), bCString("#K4:/data/b.x"));
    EXPECT_EQ(Find.GetFileExtensionA(), bCString(".x"));
    SRKFileData Data{};
    EXPECT_TRUE(Find.GetFileData(Data));
    EXPECT_EQ(Data.FileSizeLow, 2u);

    ASSERT_TRUE(Find.FindFile(bCString("#K4:/data"), bCString()));
    EXPECT_EQ(Find.GetVirtualRootPath(), bCString("#K4:/data/"));
    Find.Close();
    EXPECT_FALSE(Find.FindNext());
    EXPECT_FALSE(Find.FindFile(bCString("#K4:/data/*.none")));
    EXPECT_FALSE(Find.FindNext());
}

TEST_F(FXVirtualFile, IniFilesAndTablesByVirtualPath)
{
    CFXIniFile Ini;
    Ini.SetValue(bCString("Video"), bCString("width"), static_cast<TSI32>(800));
    ASSERT_TRUE(Ini.Write(bCString("#K4:/data/game.ini")));
    Ini.SetValue(bCString("Video"), bCString("width"), static_cast<TSI32>(1024));
    ASSERT_TRUE(Ini.Write(bCString("#K4:/data/game.ini"))); // over the old one
    EXPECT_EQ(m_Folder.Read("data/game.ini"), "[Video]\r\nwidth=1024\r\n");
    EXPECT_EQ(m_Folder.Read("data/game.ini.new"), "<missing>");
    CFXIniFile Back;
    ASSERT_TRUE(Back.Read(bCString("#K4:/data/game.ini")));
    TSI32 iWidth = 0;
    EXPECT_TRUE(Back.GetValue(bCString("video"), bCString("WIDTH"), iWidth));
    EXPECT_EQ(iWidth, 1024);

    CFXTable Table;
    Table.AddColumn(bCUnicodeString(u"English"));
    Table.SetValue(1, Table.InsertKey(bCUnicodeString(u"k")), bCUnicodeString(u"hello"));
    ASSERT_TRUE(Table.WriteCsv(bCString("#K4:/data/t.csv"), CFXTable::EEncoding_Unicode));
    ASSERT_TRUE(Table.WriteBinary(bCString("#K4:/data/t.bin"), nullptr));
    CFXTable FromCsv, FromBinary;
    ASSERT_TRUE(FromCsv.Read(bCString("#K4:/data/t.csv"), nullptr));
    ASSERT_TRUE(FromBinary.ReadBinary(bCString("#K4:/data/t.bin"), nullptr));
    bCUnicodeString strValue;
    EXPECT_TRUE(FromCsv.LookupValue(1, FromCsv.FindRowIndex(bCUnicodeString(u"K")), strValue));
    EXPECT_EQ(strValue, bCUnicodeString(u"hello"));
    EXPECT_TRUE(FromBinary.LookupValue(1, FromBinary.FindRowIndex(bCUnicodeString(u"k")), strValue));
    EXPECT_EQ(strValue, bCUnicodeString(u"hello"));
    EXPECT_FALSE(FromCsv.ReadCsv(bCString("#K4:/data/none.csv"), nullptr));
}

// ---------------------------------------------------------------------------
// The read-ahead block of virtual streams
// ---------------------------------------------------------------------------

namespace
{
    // Lines of 0 to 120 characters ending in CR LF (some in LF alone), at
    // least a_Size bytes; neighbouring bytes differ, so that a read from a
    // wrong position shows.
    std::string MakeLines(std::size_t a_Size)
    {
        std::string strText;
        TSU32       Seed = 17;
        while (strText.size() < a_Size)
        {
            Seed = Seed * 1103515245u + 12345u;
            for (TSU32 i = 0, Length = (Seed >> 16) % 121; i < Length; ++i)
                strText += static_cast<char>('a' + ((Seed >> 8) + i * 7) % 26);
            strText += (Seed & 0x100) ? "\n" : "\r\n";
        }
        return strText;
    }

    // What the file holds and where a reader stands, without any block: the
    // stream's answers must be exactly these.
    struct SFileModel
    {
        std::string Content;
        TSI64       Position = 0;

        TSI64 Size() const { return static_cast<TSI64>(Content.size()); }

        TSU32 Read(TSU32 a_Bytes, std::string & a_strOut)
        {
            a_strOut.clear();
            if (Position < Size())
                a_strOut = Content.substr(static_cast<std::size_t>(Position), a_Bytes);
            Position += static_cast<TSI64>(a_strOut.size());
            return static_cast<TSU32>(a_strOut.size());
        }
        TSU32 ReadLine(std::string & a_strLine)
        {
            a_strLine.clear();
            TSU32 Consumed = 0;
            while (Position < Size())
            {
                char cChar = Content[static_cast<std::size_t>(Position++)];
                ++Consumed;
                if (cChar == '\n')
                    break;
                if (cChar != '\r')
                    a_strLine += cChar;
            }
            return Consumed;
        }
        bool Seek(TSI64 a_Offset, ERKFileSeek a_Origin)
        {
            TSI64 Base   = a_Origin == ERKFileSeek_Begin ? 0 : a_Origin == ERKFileSeek_Current ? Position : Size();
            TSI64 Target = Base + a_Offset;
            if (Target < 0)
                return false;
            Position = Target;
            return true;
        }
        TSU32 Write(const std::string & a_strData)
        {
            if (Position > Size())
                Content.resize(static_cast<std::size_t>(Position), '\0'); // the gap reads as zeros
            std::size_t Overlap = std::min(a_strData.size(), Content.size() - static_cast<std::size_t>(Position));
            Content.replace(static_cast<std::size_t>(Position), Overlap, a_strData);
            Position += static_cast<TSI64>(a_strData.size());
            return static_cast<TSU32>(a_strData.size());
        }
    };

    enum class EVfOp
    {
        Read,      // Arg bytes
        ReadLines, // Arg lines, or until the end
        Seek,      // Arg from Origin
        Write,     // Data
    };

    struct SVfStep
    {
        int         iCopy;
        EVfOp       Op;
        TSI64       Arg;
        ERKFileSeek Origin;
        std::string Data;
    };

    constexpr TSI64 s_Block = CFXVirtualFileStream::ReadAheadSize;
} // namespace

TEST_F(FXVirtualFile, ReadAheadMatchesAPlainModelOfTheFile)
{
    SFileModel Model;
    Model.Content = MakeLines(5 * s_Block + 12345);
    m_Folder.Write("data/model.txt", Model.Content);

    // Three copies of one open file share one stream, one block and one
    // position; the steps use them in turn.
    CFXVirtualFile First(bCString("#K4:/data/model.txt"));
    ASSERT_TRUE(First.Open(ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 3, 0));
    CFXVirtualFile Second(First);
    CFXVirtualFile Third;
    Third                        = Second;
    CFXVirtualFile * apCopies[3] = {&First, &Second, &Third};

    const ERKFileSeek Begin = ERKFileSeek_Begin, Current = ERKFileSeek_Current, End = ERKFileSeek_End;
    const SVfStep     aSteps[] = {
            {0, EVfOp::ReadLines, 1, Begin, ""},
            {1, EVfOp::Read, 10, Begin, ""},
            {2, EVfOp::Seek, -5, Current, ""}, // back inside the block
            {0, EVfOp::Read, 3, Begin, ""},
            {1, EVfOp::Seek, 4, Current, ""}, // on inside the block
            {2, EVfOp::ReadLines, 1, Begin, ""},
            {0, EVfOp::Seek, 0, Current, ""},
            {0, EVfOp::Seek, 100000, Begin, ""},
            {1, EVfOp::Read, 1, Begin, ""},
            {2, EVfOp::Seek, -10, Current, ""}, // back out of the block
            {0, EVfOp::Read, 20, Begin, ""},
            {1, EVfOp::Seek, 70000, Current, ""}, // on out of the block
            {2, EVfOp::ReadLines, 1, Begin, ""},
            {0, EVfOp::Seek, -100, End, ""},
            {1, EVfOp::ReadLines, 5, Begin, ""}, // up to the end
            {2, EVfOp::Read, 7, Begin, ""},      // at the end
            {0, EVfOp::Seek, 0, Begin, ""},
            {1, EVfOp::ReadLines, 3000, Begin, ""}, // over several block boundaries
            {2, EVfOp::Read, 3, Begin, ""},
            // A write after reads lands at the logical position, and reads see it.
            {2, EVfOp::Write, 0, Begin, "HELLO"},
            {0, EVfOp::Read, 10, Begin, ""},
            {1, EVfOp::Seek, -15, Current, ""},
            {2, EVfOp::Read, 15, Begin, ""},
            {0, EVfOp::Read, 5, Begin, ""},
            {1, EVfOp::Write, 0, Begin, std::string(40, 'W')},
            {2, EVfOp::Seek, -45, Current, ""},
            {0, EVfOp::Read, 50, Begin, ""},
            // Growing the file at its end.
            {1, EVfOp::Seek, 0, End, ""},
            {2, EVfOp::Write, 0, Begin, std::string(100, 'E')},
            {0, EVfOp::Seek, -50, Current, ""},
            {1, EVfOp::Read, 80, Begin, ""},
            {2, EVfOp::Read, 1, Begin, ""},
            // A read larger than the block, after a little was read ahead.
            {0, EVfOp::Seek, 1000, Begin, ""},
            {1, EVfOp::Read, 3, Begin, ""},
            {2, EVfOp::Read, 150000, Begin, ""},
            {0, EVfOp::Seek, -5, Current, ""}, // back over what went past the block
            {1, EVfOp::Read, 10, Begin, ""},
            {2, EVfOp::Seek, 100, Begin, ""},
            {0, EVfOp::Read, 10, Begin, ""},
            {1, EVfOp::Read, 2 * s_Block, Begin, ""},
            {2, EVfOp::Seek, -3, Current, ""},
            {0, EVfOp::Read, 10, Begin, ""},
            // Refused seeks leave the position where it was.
            {1, EVfOp::Seek, -1, Begin, ""},
            {2, EVfOp::Seek, -10 * s_Block, Current, ""},
            {0, EVfOp::Read, 2, Begin, ""},
            // Past the end: nothing to read; a write leaves a gap of zeros.
            {1, EVfOp::Seek, 10, End, ""},
            {2, EVfOp::Read, 5, Begin, ""},
            {0, EVfOp::Write, 0, Begin, "Z"},
            {1, EVfOp::Seek, -12, Current, ""},
            {2, EVfOp::Read, 12, Begin, ""},
            // Everything once more, line by line.
            {0, EVfOp::Seek, 0, Begin, ""},
            {1, EVfOp::ReadLines, 1000000, Begin, ""},
    };

    for (std::size_t i = 0; i < std::size(aSteps); ++i)
    {
        const SVfStep & Step = aSteps[i];
        SCOPED_TRACE(::testing::Message() << "step " << i);
        CFXVirtualFile & File = *apCopies[Step.iCopy];
        switch (Step.Op)
        {
        case EVfOp::Read:
        {
            std::string strExpected;
            TSU32       Expected = Model.Read(static_cast<TSU32>(Step.Arg), strExpected);
            std::string strGot(static_cast<std::size_t>(Step.Arg), '?');
            ASSERT_EQ(File.Read(strGot.data(), static_cast<TSU32>(Step.Arg)), Expected);
            strGot.resize(Expected);
            EXPECT_EQ(strGot, strExpected);
            break;
        }
        case EVfOp::ReadLines:
            for (TSI64 iLine = 0; iLine < Step.Arg; ++iLine)
            {
                std::string strExpected;
                TSU32       Expected = Model.ReadLine(strExpected);
                bCString    strLine;
                ASSERT_EQ(File.ReadLine(strLine), Expected) << "line " << iLine;
                ASSERT_EQ(std::string(strLine.GetText(), static_cast<std::size_t>(strLine.GetLength())), strExpected)
                    << "line " << iLine;
                if (Expected == 0)
                    break;
            }
            break;
        case EVfOp::Seek:
            EXPECT_EQ(File.SetPosition(Step.Arg, Step.Origin), Model.Seek(Step.Arg, Step.Origin));
            break;
        case EVfOp::Write:
            EXPECT_EQ(File.Write(Step.Data.data(), static_cast<TSU32>(Step.Data.size())), Model.Write(Step.Data));
            break;
        }
        for (CFXVirtualFile * pCopy : apCopies)
        {
            TSI64 Position = -1;
            ASSERT_TRUE(pCopy->GetPosition(Position));
            EXPECT_EQ(Position, Model.Position);
            EXPECT_EQ(pCopy->GetFileSize(), static_cast<TSU64>(Model.Size()));
        }
    }
    First.Close();
    Second.Close();
    Third.Close();
    EXPECT_EQ(m_Folder.Read("data/model.txt"), Model.Content);
}

TEST_F(FXVirtualFile, StreamsOverOneInterfaceShareTheBlockAndHandItBackAtTheLogicalPosition)
{
    std::string strContent = MakeLines(2 * s_Block);
    m_Folder.Write("data/shared.txt", strContent);
    CFXVirtualFileStream Stream;
    ASSERT_TRUE(
        Stream.Create(bCString("#K4:/data/shared.txt"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr));
    char acBuffer[16] = {};
    ASSERT_EQ(Stream.Read(acBuffer, 10), 10u);

    // The interface comes back at the logical position, not at the end of
    // what was read ahead; a raw read moves the position for every holder.
    IRKFileStream2 * pRaw = Stream.GetInterface();
    ASSERT_NE(pRaw, nullptr);
    TSI64 Position = -1;
    ASSERT_TRUE(pRaw->GetPosition(Position));
    EXPECT_EQ(Position, 10);
    ASSERT_EQ(pRaw->Read(acBuffer, 5), 5u);
    EXPECT_EQ(std::string(acBuffer, 5), strContent.substr(10, 5));

    // A stream made from the same pointer joins the same block.
    CFXVirtualFileStream Other(pRaw);
    ASSERT_EQ(Stream.Read(acBuffer, 4), 4u);
    EXPECT_EQ(std::string(acBuffer, 4), strContent.substr(15, 4));
    ASSERT_EQ(Other.Read(acBuffer, 6), 6u);
    EXPECT_EQ(std::string(acBuffer, 6), strContent.substr(19, 6));
    ASSERT_TRUE(Stream.GetPosition(Position));
    EXPECT_EQ(Position, 25);

    // The last holder letting go leaves the module's stream at the logical
    // position for whoever still holds it.
    pRaw->AddRef();
    ASSERT_EQ(Other.Read(acBuffer, 1), 1u);
    Stream.Close();
    Other.Close();
    ASSERT_TRUE(pRaw->GetPosition(Position));
    EXPECT_EQ(Position, 26);
    EXPECT_EQ(pRaw->Release(), 0u);
}

// What a block may hide, as for the physical stream: bytes that another
// handle changes after they were read ahead are served from the block until
// it is used up, dropped by a write or left by a seek. Bytes added at the end
// and the file's size are always seen.
TEST_F(FXVirtualFile, ChangesThroughAnotherHandleShowOnceTheBlockIsLeft)
{
    m_Folder.Write("data/changed.txt", std::string(1000, 'a'));
    CFXVirtualFile Reader(bCString("#K4:/data/changed.txt"));
    ASSERT_TRUE(Reader.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0));
    CFXVirtualFile Writer(bCString("#K4:/data/changed.txt"));
    ASSERT_TRUE(Writer.Open(ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 3, 0));

    char acBuffer[200] = {};
    ASSERT_EQ(Reader.Read(acBuffer, 10), 10u); // the whole file is read ahead
    ASSERT_TRUE(Writer.SetPosition(20, ERKFileSeek_Begin));
    ASSERT_EQ(Writer.Write("BBBB", 4), 4u);

    ASSERT_EQ(Reader.Read(acBuffer, 20), 20u);
    EXPECT_EQ(std::string(acBuffer, 20), std::string(20, 'a')); // hidden by the block
    ASSERT_TRUE(Reader.SetPosition(20, ERKFileSeek_Begin));     // an absolute seek drops it
    ASSERT_EQ(Reader.Read(acBuffer, 6), 6u);
    EXPECT_EQ(std::string(acBuffer, 6), "BBBBaa");

    // Growth at the end is seen without a seek: the block ends where the file
    // ended, and reading on past it asks the module again.
    ASSERT_TRUE(Writer.SetPosition(0, ERKFileSeek_End));
    ASSERT_EQ(Writer.Write(std::string(100, 'c').data(), 100), 100u);
    EXPECT_EQ(Reader.GetFileSize(), 1100u);
    ASSERT_TRUE(Reader.SetPosition(974, ERKFileSeek_Current));
    TSI64 Position = 0;
    ASSERT_TRUE(Reader.GetPosition(Position));
    ASSERT_EQ(Position, 1000);
    EXPECT_EQ(Reader.Read(acBuffer, 200), 100u);
    EXPECT_EQ(std::string(acBuffer, 100), std::string(100, 'c'));
    EXPECT_EQ(Reader.Read(acBuffer, 1), 0u);
}

TEST_F(FXVirtualFile, ReadWriteMappingTurnsTheBlockOff)
{
    m_Folder.Write("data/mapped.bin", std::string(4096, 'm'));
    CFXVirtualFile File(bCString("#K4:/data/mapped.bin"));
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 3, 0));
    CFXVirtualFileMapping Mapping = File.GetStream().CreateMapping(ERKFileMapProtection_ReadWrite, 0);
    ASSERT_TRUE(Mapping.IsOpen());
    char * pView = static_cast<char *>(Mapping.MapView(FILE_MAP_WRITE, 0, 0));
    ASSERT_NE(pView, nullptr);

    char acBuffer[64] = {};
    ASSERT_EQ(File.Read(acBuffer, 10), 10u);
    pView[40] = 'W'; // after the read: a block would hold the old byte
    ASSERT_EQ(File.Read(acBuffer, 40), 40u);
    EXPECT_EQ(acBuffer[30], 'W');
    EXPECT_TRUE(Mapping.UnmapView(pView));
}

namespace
{
    // A module stream over memory that counts the calls reaching it; it can
    // refuse every seek, as a stream that cannot go back does.
    class CCountingStream : public CRKUnknown, public IRKFileStream2
    {
    public:
        CCountingStream(std::string a_strContent, bool a_bSeekable)
            : m_strContent(std::move(a_strContent)), m_bSeekable(a_bSeekable)
        {
        }

        TSU32 GetState() override { return 1; }
        bool  GetFileInformation(SRKFileData & a_Data) override
        {
            a_Data.FileSizeHigh = 0;
            a_Data.FileSizeLow  = static_cast<TSU32>(m_strContent.size());
            return true;
        }
        IRKFileMapping2 * CreateMapping(ERKFileMapProtection, TSU64) override { return nullptr; }
        bool              GetPosition(TSI64 & a_Position) override
        {
            a_Position = m_Position;
            return true;
        }
        bool SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override
        {
            ++m_Seeks;
            TSI64 Base = a_Origin == ERKFileSeek_Begin     ? 0
                         : a_Origin == ERKFileSeek_Current ? m_Position
                                                           : static_cast<TSI64>(m_strContent.size());
            if (!m_bSeekable || Base + a_Offset < 0)
                return false;
            m_Position = Base + a_Offset;
            return true;
        }
        TSU32 Read(void * a_pBuffer, TSU32 a_Size) override
        {
            ++m_Reads;
            if (m_Position >= static_cast<TSI64>(m_strContent.size()))
                return 0;
            TSU32 Got = static_cast<TSU32>(
                std::min<std::size_t>(a_Size, m_strContent.size() - static_cast<std::size_t>(m_Position)));
            std::memcpy(a_pBuffer, m_strContent.data() + m_Position, Got);
            m_Position += Got;
            return Got;
        }
        TSU32 Write(const void *, TSU32) override { return 0; }
        bool  CompressFrom(IRKFileStream2 *, IRKCompressor2 *) override { return false; }
        bool  DecompressFrom(IRKFileStream2 *, IRKCompressor2 *) override { return false; }

        std::string m_strContent;
        bool        m_bSeekable;
        TSI64       m_Position = 0;
        TSU32       m_Reads    = 0;
        TSU32       m_Seeks    = 0;
    };

    // Reads every line; their count, and the text they joined up to.
    std::size_t ReadAllLines(const CFXIOStream & a_Stream, std::string & a_strJoined)
    {
        std::size_t Lines = 0;
        bCString    strLine;
        while (a_Stream.ReadLine(strLine) != 0)
        {
            a_strJoined.append(strLine.GetText(), static_cast<std::size_t>(strLine.GetLength()));
            a_strJoined += '|';
            ++Lines;
        }
        return Lines;
    }

    std::string JoinLines(const std::string & a_strText, std::size_t & a_Lines)
    {
        SFileModel  Model{a_strText};
        std::string strJoined, strLine;
        a_Lines = 0;
        while (Model.ReadLine(strLine) != 0)
        {
            strJoined += strLine + '|';
            ++a_Lines;
        }
        return strJoined;
    }
} // namespace

TEST(FXVirtualFileReadAhead, LinesCostOneModuleReadPerBlock)
{
    std::string strText     = MakeLines(10 * s_Block);
    std::size_t Expected    = 0;
    std::string strExpected = JoinLines(strText, Expected);

    CCountingStream *    pModule = g_RKNewObject<CCountingStream>(strText, true);
    CFXVirtualFileStream Stream(pModule); // the only reference
    std::string          strJoined;
    EXPECT_EQ(ReadAllLines(Stream, strJoined), Expected);
    EXPECT_EQ(strJoined, strExpected);
    // One read per block and the last, empty one; a line that runs over a
    // block's end may cost one more read and two seeks.
    EXPECT_LE(pModule->m_Reads, 3 * (strText.size() / s_Block + 2));
    EXPECT_LE(pModule->m_Seeks, 6 * (strText.size() / s_Block + 2));
    TSI64 Position = -1;
    ASSERT_TRUE(Stream.GetPosition(Position));
    EXPECT_EQ(Position, static_cast<TSI64>(strText.size()));
}

TEST(FXVirtualFileReadAhead, StreamThatCannotSeekIsReadWithoutBlock)
{
    std::string strText     = "one\r\ntwo\nthree";
    std::size_t Expected    = 0;
    std::string strExpected = JoinLines(strText, Expected);

    CCountingStream *    pModule = g_RKNewObject<CCountingStream>(strText, false);
    CFXVirtualFileStream Stream(pModule);
    char                 acBuffer[4] = {};
    ASSERT_EQ(Stream.Read(acBuffer, 2), 2u);
    EXPECT_EQ(pModule->m_Position, 2); // nothing taken that could not be given back
    ASSERT_EQ(Stream.Read(acBuffer, 3), 3u);
    EXPECT_EQ(std::string(acBuffer, 3), "e\r\n");
    std::string strJoined;
    EXPECT_EQ(ReadAllLines(Stream, strJoined), Expected - 1);
    EXPECT_EQ(strJoined, "two|three|");
    EXPECT_EQ(pModule->m_Position, static_cast<TSI64>(strText.size()));
}

// Copies of one file used on two threads share one position, as the module's
// stream alone did: every read takes whole bytes that no other read took.
TEST_F(FXVirtualFile, CopiesOnTwoThreadsReadEveryRecordOnce)
{
    constexpr TSU32 s_Records = 100000;
    std::string     strContent(s_Records * 4, '\0');
    for (TSU32 i = 0; i < s_Records; ++i)
        std::memcpy(&strContent[i * 4], &i, 4);
    m_Folder.Write("data/records.bin", strContent);
    CFXVirtualFile File(bCString("#K4:/data/records.bin"));
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0));

    auto ReadRecords = [](CFXVirtualFile a_Copy, std::vector<TSU32> * a_pSeen)
    {
        TSU32 aChunk[25];
        while (a_Copy.Read(aChunk, sizeof(aChunk)) == sizeof(aChunk))
            a_pSeen->insert(a_pSeen->end(), std::begin(aChunk), std::end(aChunk));
    };
    std::vector<TSU32> First, Second;
    std::thread        Other(ReadRecords, File, &Second);
    ReadRecords(File, &First);
    Other.join();

    std::vector<TSU32> All = First;
    All.insert(All.end(), Second.begin(), Second.end());
    std::sort(All.begin(), All.end());
    ASSERT_EQ(All.size(), s_Records);
    for (TSU32 i = 0; i < s_Records; ++i)
        ASSERT_EQ(All[i], i);
    // Each thread saw its records in the file's order.
    EXPECT_TRUE(std::is_sorted(First.begin(), First.end()));
    EXPECT_TRUE(std::is_sorted(Second.begin(), Second.end()));
}
