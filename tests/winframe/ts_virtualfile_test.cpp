#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_table.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    class FXVirtualFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ::mkdir(m_Folder.Path("data").GetText(), 0755);
            if (!m_System.GetInterface())
                GTEST_SKIP() << "an earlier test of this process shut the module down";
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
        }
        CWFTestFolder          m_Folder;
        CFXVirtualFileSystem& m_System = CFXVirtualFileSystem::GetInstance();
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
    ASSERT_TRUE(Stream.Create(bCString("#K4:/data/map.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr));
    CFXVirtualFileMapping Mapping = Stream.CreateMapping(ERKFileMapProtection_ReadOnly, 0);
    ASSERT_TRUE(Mapping.IsOpen());
    Mapping.GetInterface()->AddRef();
    EXPECT_EQ(Mapping.GetInterface()->Release(), 1u);
    void* pView = Mapping.MapView(FILE_MAP_READ, 0, 0);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(static_cast<const char*>(pView)[100], 'm');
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
