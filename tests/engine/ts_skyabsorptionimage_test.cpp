// The sky's cloud absorption images as resources: a tool builds one from a
// loaded cloud image into a raw image file named after it, compiled and read
// through the resource system; an up-to-date file is kept as it is, a newer
// cloud file builds it again, and a failed write is a fault report with no
// file. The sky itself only reads them: no image or one that does not load
// gives none, and so does a cloud image without an absorption file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "ts_geometrytesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The image loader keeps sides that are powers of two.
    constexpr TSU32 g_u32CloudWidth  = 64;
    constexpr TSU32 g_u32CloudHeight = 64;

    // The engine's start-up components with a recording device, the
    // resource module and #K4:/data mounted on a folder of the test's own.
    class SkyAbsorptionImage : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            eCTestContextAdmin::SetDevice(m_pDevice);
            // The assistant copies the cloud image and writes image files.
            ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
            ASSERT_EQ(eCGfxAdmin::GetInstance()->GetAccessToAssistant().Create(), bEResult_Ok);
            m_bAssistant = true;
            ::mkdir(m_Folder.Path("data").GetText(), 0755);
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            m_bMounted   = true;
            m_pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(m_pResources, nullptr);
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
        }
        void TearDown() override
        {
            if (m_pResources)
                m_pResources->Shutdown();
            if (m_bMounted)
            {
                m_System.UnmountDirectory(bCString("#K4:/data"));
                m_System.RemoveDirectoryA(bCString("#K4:/data"));
            }
            if (m_bAssistant)
                eCGfxAdmin::GetInstance()->GetAccessToAssistant().Destroy();
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pDevice)
            {
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            d3d9::ResetSystem();
            DynamicTest::TearDown();
        }

        // Writes the compiled cloud image "Clouds" (A8R8G8B8, one level):
        // black, with a red of 255 at the one texel given.
        void WriteClouds(TSU32 a_u32X, TSU32 a_u32Y)
        {
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width         = g_u32CloudWidth;
            Desc.m_u32Height        = g_u32CloudHeight;
            Desc.m_u32MipLevels     = 1;
            Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
            Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
            eCGfxImageData * pImage = new eCGfxImageData;
            ASSERT_EQ(pImage->Create(Desc), bEResult_Ok);
            TSI32  iPitch = 0, iSlice = 0;
            void * pBits = nullptr;
            ASSERT_EQ(pImage->LockLayer(0, eCGfxShared::eECubeMapFace_PositiveX, 0, iPitch, iSlice, &pBits),
                      bEResult_Ok);
            for (TSU32 y = 0; y < g_u32CloudHeight; ++y)
                for (TSU32 x = 0; x < g_u32CloudWidth; ++x)
                    reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(pBits) + y * iPitch)[x] =
                        x == a_u32X && y == a_u32Y ? 0xFFFF0000u : 0xFF000000u;
            pImage->UnlockLayer(eCGfxShared::eECubeMapFace_PositiveX, 0);
            eCImageResource2 Clouds;
            Clouds.SetImageData(pImage);
            eCResourceOutputStream2 Data;
            Clouds.OnSaveData(Data);
            ASSERT_TRUE(
                eCResource2TestAccess::Save(Clouds, bCString("#K4:/data/Clouds._ximg"), "", SRKFileTime{}, Data));
            pImage->ReleaseReference();
            Rescan();
        }
        void Rescan() { m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH); }

        std::filesystem::path File(char const * a_pcRelative) const
        {
            return std::filesystem::path(m_Folder.Path("data").GetText()) / a_pcRelative;
        }
        // Moves a file's modification time by whole hours from now.
        void SetHoursFromNow(char const * a_pcRelative, int a_iHours)
        {
            std::filesystem::last_write_time(File(a_pcRelative), std::filesystem::file_time_type::clock::now() +
                                                                     std::chrono::hours(a_iHours));
            Rescan();
        }

        // The texels of the written raw file (32-bit TGA, rows from the top):
        // each as 0xAARRGGBB; empty when it is not such a file.
        std::vector<TSU32> ReadRawTexels() const
        {
            std::string const strFile = m_Folder.Read("data/Raw/Images/Sky/Clouds_Absorption.tga");
            if (strFile.size() < 18)
                return {};
            auto const  U8        = [&](std::size_t a_uAt) { return static_cast<TSU8>(strFile[a_uAt]); };
            TSU32 const u32Width  = U8(12) | U8(13) << 8;
            TSU32 const u32Height = U8(14) | U8(15) << 8;
            if (U8(2) != 2 || U8(16) != 32 || u32Width != g_u32CloudWidth || u32Height != g_u32CloudHeight ||
                strFile.size() < 18u + U8(0) + 4u * u32Width * u32Height)
                return {};
            bool const         bFromTop = (U8(17) & 0x20) != 0;
            std::vector<TSU32> arrTexels(u32Width * u32Height);
            for (TSU32 y = 0; y < u32Height; ++y)
                for (TSU32 x = 0; x < u32Width; ++x)
                {
                    TSU32 const       u32Row    = bFromTop ? y : u32Height - 1 - y;
                    std::size_t const uAt       = 18u + U8(0) + 4u * (u32Row * u32Width + x);
                    arrTexels[y * u32Width + x] = U8(uAt) | U8(uAt + 1) << 8 | U8(uAt + 2) << 16 | U8(uAt + 3) << 24;
                }
            return arrTexels;
        }

        eCRecordingDX9Device * m_pDevice = nullptr;
        CWFTestFolder          m_Folder;
        CFXVirtualFileSystem & m_System     = CFXVirtualFileSystem::GetInstance();
        bool                   m_bMounted   = false;
        bool                   m_bAssistant = false;
        eCResourceModule2 *    m_pResources = nullptr;
    };

    eCSkydome_PS * NewAbsorptionSky()
    {
        return static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    }
} // namespace

TEST_F(SkyAbsorptionImage, OneBrightTexelDarkensThirtyTwoTexelsOnEachOfItsSidesAcrossTheEdges)
{
    // Red 255 at (60, 2): 255 / 32 truncated is 7. Red holds the sum toward
    // increasing columns, so the 32 texels from column 29 to 60 of row 2
    // see it; blue (toward decreasing columns) columns 60 to 63 and 0 to
    // 27; green (toward increasing rows) rows 35 to 63 and 0 to 2 of
    // column 60; alpha (toward decreasing rows) rows 2 to 33.
    WriteClouds(60, 2);
    eCImageResource2 * pClouds = eCResource2::GetImage(bCString("Clouds"));
    ASSERT_NE(pClouds, nullptr);
    ASSERT_TRUE(eCSkydome_PS::WriteAbsorbationImage(pClouds));
    eCSkydome_PS *     pSky        = NewAbsorptionSky();
    eCImageResource2 * pAbsorption = pSky->CreateAbsorbationImage(pClouds);
    ASSERT_NE(pAbsorption, nullptr);
    EXPECT_STREQ(pAbsorption->GetFileName().GetText(), "Clouds_Absorption._ximg");

    std::vector<TSU32> const arrTexels = ReadRawTexels();
    ASSERT_EQ(arrTexels.size(), static_cast<size_t>(g_u32CloudWidth * g_u32CloudHeight));
    auto const At = [&](TSU32 a_u32X, TSU32 a_u32Y) { return arrTexels[a_u32Y * g_u32CloudWidth + a_u32X]; };
    struct SCase
    {
        TSU32 m_u32X;
        TSU32 m_u32Y;
        TSU32 m_u32Texel;
    };
    SCase const arrCases[] = {
        {60, 2, 0x07070707u},  // the texel itself: all four sides start at it
        {29, 2, 0x00070000u},  // red: its last column reaches 60
        {28, 2, 0x00000000u},  // one short of red, one past blue
        {63, 2, 0x00000007u},  // blue up to the right edge...
        {0, 2, 0x00000007u},   // ...and on from the left edge
        {27, 2, 0x00000007u},  // its last one
        {60, 35, 0x00000700u}, // green: from row 35 down to 2 across the bottom edge
        {60, 63, 0x00000700u}, //
        {60, 0, 0x00000700u},  //
        {60, 3, 0x07000000u},  // alpha: rows 2 to 33
        {60, 33, 0x07000000u}, //
        {60, 34, 0x00000000u}, // one past alpha, one short of green
        {59, 3, 0x00000000u},  // another column sees nothing
    };
    for (SCase const & C : arrCases)
        EXPECT_EQ(At(C.m_u32X, C.m_u32Y), C.m_u32Texel) << C.m_u32X << ", " << C.m_u32Y;
    TSI32 iLit = 0;
    for (TSU32 u32Texel : arrTexels)
        iLit += u32Texel != 0 ? 1 : 0;
    EXPECT_EQ(iLit, 4 * 32 - 3) << "four lines of 32 meeting in one texel";

    // The resource read the compiled file of it, of the cloud image's size.
    EXPECT_TRUE(std::filesystem::exists(File("compiled/Images/Sky/Clouds_Absorption._ximg")));
    EXPECT_NE(pAbsorption->GetResourceState(), eEResourceState_Failed);
    EXPECT_EQ(pAbsorption->GetWidth(), static_cast<TSI32>(g_u32CloudWidth));
    EXPECT_EQ(pAbsorption->GetHeight(), static_cast<TSI32>(g_u32CloudHeight));
    EXPECT_EQ(pAbsorption->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    ASSERT_NE(pAbsorption->GetImageData(), nullptr);
    EXPECT_EQ(pAbsorption->GetImageData()->GetLayersDescription().m_u32Width, g_u32CloudWidth);
    // No temporary is left beside the files.
    for (auto const & Entry : std::filesystem::recursive_directory_iterator(File("")))
        if (Entry.is_regular_file())
        {
            std::string const strName = Entry.path().filename().string();
            EXPECT_TRUE(strName == "Clouds._ximg" || strName == "Clouds_Absorption.tga" ||
                        strName == "Clouds_Absorption._ximg")
                << strName;
        }
    pSky->ReleaseReference();
}

TEST_F(SkyAbsorptionImage, AnUpToDateFileIsUsedAsItIsAndANewerCloudFileBuildsItAgain)
{
    WriteClouds(5, 5);
    eCImageResource2 * pClouds = eCResource2::GetImage(bCString("Clouds"));
    ASSERT_NE(pClouds, nullptr);
    ASSERT_TRUE(eCSkydome_PS::WriteAbsorbationImage(pClouds));
    eCSkydome_PS *     pSky   = NewAbsorptionSky();
    eCImageResource2 * pFirst = pSky->CreateAbsorbationImage(pClouds);
    ASSERT_NE(pFirst, nullptr);
    char const * const pcRaw      = "Raw/Images/Sky/Clouds_Absorption.tga";
    char const * const pcCompiled = "compiled/Images/Sky/Clouds_Absorption._ximg";
    ASSERT_TRUE(std::filesystem::exists(File(pcRaw)));

    // The cloud file an hour older than the absorption file: nothing is
    // built (the raw file, removed, does not come back) and the compiled
    // file stays as it was.
    SetHoursFromNow("Clouds._ximg", -1);
    std::filesystem::remove(File(pcRaw));
    Rescan();
    auto const Compiled = std::filesystem::last_write_time(File(pcCompiled));
    EXPECT_TRUE(eCSkydome_PS::WriteAbsorbationImage(pClouds));
    EXPECT_EQ(pSky->CreateAbsorbationImage(pClouds), pFirst);
    EXPECT_FALSE(std::filesystem::exists(File(pcRaw)));
    EXPECT_EQ(std::filesystem::last_write_time(File(pcCompiled)), Compiled);

    // The cloud file an hour newer: built, written and compiled again, the
    // same resource reading it.
    SetHoursFromNow("Clouds._ximg", 1);
    EXPECT_EQ(pSky->CreateAbsorbationImage(pClouds), pFirst);
    EXPECT_FALSE(std::filesystem::exists(File(pcRaw))) << "the sky reads a stale file as it is";
    EXPECT_EQ(std::filesystem::last_write_time(File(pcCompiled)), Compiled);
    EXPECT_TRUE(eCSkydome_PS::WriteAbsorbationImage(pClouds));
    EXPECT_EQ(pSky->CreateAbsorbationImage(pClouds), pFirst);
    EXPECT_TRUE(std::filesystem::exists(File(pcRaw)));
    EXPECT_NE(std::filesystem::last_write_time(File(pcCompiled)), Compiled);
    EXPECT_NE(pFirst->GetResourceState(), eEResourceState_Failed);
    std::vector<TSU32> const arrTexels = ReadRawTexels();
    ASSERT_FALSE(arrTexels.empty());
    EXPECT_EQ(arrTexels[5 * g_u32CloudWidth + 5], 0x07070707u);
    pSky->ReleaseReference();
}

TEST_F(SkyAbsorptionImage, NoImageOrOneThatDoesNotLoadGivesNoneAndWritesNothing)
{
    eCSkydome_PS * pSky = NewAbsorptionSky();
    // A name without a compiled file: the resource exists but never loads.
    eCImageResource2 * pMissing = eCResource2::GetImage(bCString("NoSuchClouds"));
    ASSERT_NE(pMissing, nullptr);
    struct SCase
    {
        eCImageResource2 * m_pClouds;
        char const *       m_pcFault;
    } const arrCases[] = {
        {nullptr, "no cloud image"},
        {pMissing, "\"NoSuchClouds_Absorption\" not written: the cloud image \"NoSuchClouds._ximg\" does not load"},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(pSky->CreateAbsorbationImage(Case.m_pClouds), nullptr) << Case.m_pcFault;
        FaultCapture Faults;
        EXPECT_FALSE(eCSkydome_PS::WriteAbsorbationImage(Case.m_pClouds)) << Case.m_pcFault;
        EXPECT_TRUE(Faults.Reported(Case.m_pcFault)) << g_strReport;
    }
    EXPECT_FALSE(std::filesystem::exists(File("Raw")));
    EXPECT_FALSE(std::filesystem::exists(File("compiled")));
    pSky->ReleaseReference();
}

TEST_F(SkyAbsorptionImage, TheSkyOnlyReadsAnAbsorptionImageAndWritesNoneOfItsOwn)
{
    // A loaded cloud image without an absorption file, as a game with data
    // from before the tools wrote it sees: no image, and nothing written.
    WriteClouds(5, 5);
    eCImageResource2 * pClouds = eCResource2::GetImage(bCString("Clouds"));
    ASSERT_NE(pClouds, nullptr);
    eCSkydome_PS * pSky = NewAbsorptionSky();
    EXPECT_EQ(pSky->CreateAbsorbationImage(pClouds), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File("Raw")));
    EXPECT_FALSE(std::filesystem::exists(File("compiled")));
    pSky->ReleaseReference();
}

TEST_F(SkyAbsorptionImage, AFailedWriteIsAFaultAndLeavesNoImage)
{
    // A file where the raw image folder would be: nothing can be written
    // under it.
    WriteClouds(5, 5);
    std::filesystem::create_directories(File("Raw/Images"));
    m_Folder.Write("data/Raw/Images/Sky", "in the way");
    Rescan();
    eCImageResource2 * pClouds = eCResource2::GetImage(bCString("Clouds"));
    ASSERT_NE(pClouds, nullptr);
    {
        FaultCapture Faults;
        EXPECT_FALSE(eCSkydome_PS::WriteAbsorbationImage(pClouds));
        EXPECT_TRUE(Faults.Reported("Raw/Images/Sky/Clouds_Absorption.tga\" cannot be written")) << g_strReport;
    }
    EXPECT_EQ(m_Folder.Read("data/Raw/Images/Sky"), "in the way");
    EXPECT_FALSE(std::filesystem::exists(File("compiled/Images/Sky")));
    for (auto const & Entry : std::filesystem::recursive_directory_iterator(File("")))
        EXPECT_EQ(Entry.path().filename().string().find("Absorption"), std::string::npos) << Entry.path();
    // The sky has no image to read.
    eCSkydome_PS * pSky = NewAbsorptionSky();
    EXPECT_EQ(pSky->CreateAbsorbationImage(pClouds), nullptr);
    pSky->ReleaseReference();
}
