// Corrupt framework files read through virtual paths: the read fails, a
// fault error naming the file reaches the log, what was held stays, and the
// program goes on, with and without the dialog library beside the program.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "archivist/ts_packedvolume.h"
#include "archivist/ts_physicalfolder.h"
#include "corekit/ts_rkwin.h"
#include "support/ts_datafaulttesting.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_table.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The bytes of a value, little-endian, field by field.
    std::string U16(TSU16 a_u16Value)
    {
        return std::string{static_cast<char>(a_u16Value & 0xFF), static_cast<char>(a_u16Value >> 8)};
    }
    std::string U32(TSU32 a_u32Value)
    {
        return U16(static_cast<TSU16>(a_u32Value)) + U16(static_cast<TSU16>(a_u32Value >> 16));
    }
    std::string Units(const char * a_pcAscii)
    {
        std::string strText = U16(static_cast<TSU16>(std::string(a_pcAscii).size()));
        for (const char * p = a_pcAscii; *p; ++p)
            strText += U16(static_cast<TSU16>(*p));
        return strText;
    }

    // A folder of a private temporary folder mounted at "#K4:/data".
    class WinframeDataFault : public DataFaultTest
    {
    protected:
        void SetUp() override
        {
            DataFaultTest::SetUp();
            ::mkdir(m_Folder.Path("data").GetText(), 0755);
            ASSERT_TRUE(m_System.Startup()); // a test before may have shut it down
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
        }

        ~WinframeDataFault() override
        {
            m_System.UnmountDirectory(bCString("#K4:/data"));
            m_System.RemoveDirectoryA(bCString("#K4:/data"));
        }

        CWFTestFolder          m_Folder;
        CFXVirtualFileSystem & m_System = CFXVirtualFileSystem::GetInstance();
    };
} // namespace

TEST_P(WinframeDataFault, CorruptBinaryStringTableFailsItsRead)
{
    // A sound header, then a column that announces 5 cells and holds one.
    std::string strTable = std::string("TAB0") + U16(1) + U16(1) + U32(0) + U32(0);
    strTable += U32(1) + std::string(1, '\x01') + U16(1) + Units("Key") + U32(5) + Units("k1");
    m_Folder.Write("data/strings.bin", strTable);
    m_Folder.Write("data/strings.csv", "Key|English\r\nk1|one\r\n");

    CFXTable Table;
    EXPECT_FALSE(Table.ReadBinary(bCString("#K4:/data/strings.bin"), nullptr));
    EXPECT_EQ(0, Table.GetColumnCount());
    ExpectDataFault({"Module: Winframe: string table \"#K4:/data/strings.bin\" is corrupt"});

    // A file that is not there is no bad data: nothing more is logged.
    std::size_t const uLines = FaultLines().size();
    EXPECT_FALSE(Table.ReadBinary(bCString("#K4:/data/missing.bin"), nullptr));
    EXPECT_EQ(uLines, FaultLines().size()) << LogText();

    // The program goes on: the sound table reads.
    ASSERT_TRUE(Table.ReadCsv(bCString("#K4:/data/strings.csv"), nullptr));
    bCUnicodeString strValue;
    ASSERT_TRUE(Table.LookupValue(1, 0, strValue));
    EXPECT_STREQ("one", strValue.GetAnsiText().GetText());
}

TEST_P(WinframeDataFault, IniFileCutUnderItsMountFailsItsReadAndKeepsWhatWasHeld)
{
    // An ini file stored plainly in a volume, mounted, and then cut by
    // another program: the file still has its length, its bytes end early.
    std::string strLong = "[Video]\r\n";
    for (int i = 0; i < 400; ++i)
        strLong += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    m_Folder.Write("source.ini", strLong);
    m_Folder.Write("data/good.ini", "[Video]\r\nWidth=800\r\n");
    IRKPackedVolume2 * pBuilder = m_System.CreatePackFile();
    ASSERT_NE(nullptr, pBuilder);
    EXPECT_TRUE(pBuilder->AddFile(bCString("game.ini"), m_Folder.Path("source.ini"), 0x20, 0, 0));
    EXPECT_TRUE(pBuilder->Save(m_Folder.Path("ini.pak"), SRKPackOptions()));
    pBuilder->Release();
    ASSERT_TRUE(m_System.CreateDirectoryA(bCString("#K4:/pak")));
    ASSERT_TRUE(m_System.MountPackFile(bCString("#K4:/pak"), m_Folder.Path("ini.pak"), 0));
    ASSERT_EQ(0, ::truncate(m_Folder.Path("ini.pak").GetText(), 48 + 100));

    CFXIniFile Ini;
    ASSERT_TRUE(Ini.Read(bCString("#K4:/data/good.ini")));
    EXPECT_FALSE(Ini.Read(bCString("#K4:/pak/game.ini")));
    ExpectDataFault({"Module: Winframe: ini file \"#K4:/pak/game.ini\" is corrupt"});

    // Nothing of the cut file was added.
    EXPECT_EQ(1, Ini.GetSectionCount());
    EXPECT_EQ(1, Ini.GetSectionAt(0)->Lines.GetCount());
    TSI32 iWidth = 0;
    EXPECT_TRUE(Ini.GetValue(bCString("Video"), bCString("Width"), iWidth));
    EXPECT_EQ(800, iWidth);

    // An empty object stays empty, and reads a sound file afterwards.
    CFXIniFile Fresh;
    EXPECT_FALSE(Fresh.Read(bCString("#K4:/pak/game.ini")));
    EXPECT_EQ(0, Fresh.GetSectionCount());
    EXPECT_TRUE(Fresh.Read(bCString("#K4:/data/good.ini")));
    EXPECT_EQ(1, Fresh.GetSectionCount());
    m_System.UnmountPackFiles(bCString("#K4:/pak"));
    m_System.RemoveDirectoryA(bCString("#K4:/pak"));
}

KALDER_DATA_FAULT_TEST_SUITE(WinframeDataFault);
