// Corrupt packed volumes through the module: the mount or the open fails, a
// fault error naming the volume file reaches the log once the module lock is
// left, and the module and the program go on, with and without the dialog
// library beside the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "support/ts_datafaulttesting.h"
#include "ts_pakbytes.h"
#include "ts_testsupport.h"

namespace
{
    std::vector<TSU8> Text(const std::string & a_strText)
    {
        return std::vector<TSU8>(a_strText.begin(), a_strText.end());
    }

    std::string ReadAll(IRKFileStream2 * a_pStream)
    {
        std::string strText;
        char        acBuffer[256];
        while (TSU32 Read = a_pStream->Read(acBuffer, sizeof(acBuffer)))
            strText.append(acBuffer, Read);
        return strText;
    }

    class PackedVolumeDataFault : public DataFaultTest
    {
    protected:
        void SetUp() override
        {
            DataFaultTest::SetUp();
            m_pModule = RKArchivist_QueryModule();
            ASSERT_NE(nullptr, m_pModule);
            ASSERT_TRUE(m_pModule->CreateVolume("K4"));
            ASSERT_TRUE(m_pModule->CreateDirectoryA("#K4:/data"));
        }
        void TearDown() override
        {
            if (m_pModule)
            {
                m_pModule->UnmountPackFiles("#K4:/data");
                m_pModule->RemoveVolume("K4");
                m_pModule->Release();
            }
            DataFaultTest::TearDown();
        }
        IRKFileStream2 * Open(const char * a_pcPath)
        {
            return m_pModule->CreateFileA(a_pcPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr);
        }

        IRKModuleArchivist * m_pModule = nullptr;
        CTempFolder          m_Folder;
    };
} // namespace

TEST_P(PackedVolumeDataFault, RefusedVolumeFailsItsMountAndTheModuleGoesOn)
{
    CPakBytes Dir;
    Dir.Folder("", 0x20010, 1);
    Dir.U32(0x20020).File("good", 48, 0x20020, 0, 0, 4, 4);
    // Version 2 is no version of the format.
    std::string const strWrong = m_Folder.Write("wrong.pak", g_MakeVolume(Text("good"), Dir.Bytes, 0, 2));
    EXPECT_FALSE(m_pModule->MountPackFile("#K4:/data", strWrong.c_str(), 0));
    // The module keeps physical paths in the Windows form: the name is what counts.
    ExpectDataFault({"Module: Archivist: packed volume \"", "wrong.pak\" refused: unknown version"});

    // A directory cut short names the byte where it ends.
    std::vector<TSU8> Cut = g_MakeVolume(Text("good"), Dir.Bytes);
    Cut.resize(Cut.size() - 3);
    g_PatchU64(Cut, 40, Cut.size()); // the directory's end, inside the file
    std::string const strCut = m_Folder.Write("cut.pak", Cut);
    EXPECT_FALSE(m_pModule->MountPackFile("#K4:/data", strCut.c_str(), 0));
    ExpectDataFault({"Module: Archivist: packed volume \"", "cut.pak\" refused: ", "at directory byte"});

    // The module goes on: a sound volume mounts and reads.
    std::string const strGood = m_Folder.Write("good.pak", g_MakeVolume(Text("good"), Dir.Bytes));
    ASSERT_TRUE(m_pModule->MountPackFile("#K4:/data", strGood.c_str(), 0));
    IRKFileStream2 * pStream = Open("#K4:/data/good");
    ASSERT_NE(nullptr, pStream);
    EXPECT_EQ("good", ReadAll(pStream));
    pStream->Release();
}

TEST_P(PackedVolumeDataFault, UnreadableEntryFailsItsOpenAndItsNeighboursRead)
{
    CPakBytes Dir;
    Dir.Folder("", 0x20010, 2);
    Dir.U32(0x20020).File("good", 48, 0x20020, 0, 0, 4, 4);
    Dir.U32(0x20020).File("bad", 48, 0x20020, 0, 0, 4000, 4000); // past the data region
    std::string const strPak = m_Folder.Write("entries.pak", g_MakeVolume(Text("good"), Dir.Bytes));
    ASSERT_TRUE(m_pModule->MountPackFile("#K4:/data", strPak.c_str(), 0));
    EXPECT_TRUE(FaultLines().empty()) << LogText();

    EXPECT_EQ(nullptr, Open("#K4:/data/bad"));
    ExpectDataFault({"Module: Archivist: packed file \"bad\" in \"", "entries.pak\" is unreadable"});

    IRKFileStream2 * pStream = Open("#K4:/data/good");
    ASSERT_NE(nullptr, pStream);
    EXPECT_EQ("good", ReadAll(pStream));
    pStream->Release();
}

KALDER_DATA_FAULT_TEST_SUITE(PackedVolumeDataFault);
