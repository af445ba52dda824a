// The world questions and requests of the scripting library that reach the
// game's own parts: the user's configuration written out through the game
// application, the picture of the screen the next save keeps, and the
// prefetch the HUD's file manager runs.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptgameworld.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/core/ts_configadmin.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegamemanager.h"
#include "tests/script_saga/ts_scriptworld.h"

namespace
{
    class WorldRequests : public CScriptWorld
    {
    protected:
        WorldRequests() : CScriptWorld({}) {}

        static constexpr char const * ms_pcUserFile = "data/appdata/ConfigUser.xml";
        static void                   SetOption(char const * a_pcKey, char const * a_pcValue)
        {
            ASSERT_TRUE(
                eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString(a_pcKey), bCString(a_pcValue)));
        }
        // The files of the appdata folder but the user's options file.
        std::vector<std::string> OtherAppDataFiles() const
        {
            std::vector<std::string> arrNames;
            for (auto const & Entry : std::filesystem::directory_iterator(m_Game.Files().Path("data/appdata")))
                if (Entry.path().filename() != "ConfigUser.xml")
                    arrNames.push_back(Entry.path().filename().string());
            return arrNames;
        }
    };
} // namespace

// The options layer goes to the user's options file, and a later save
// replaces it whole: a value changed since is written anew, one the layer
// no longer holds is gone, and no temporary is left beside it.
TEST_F(WorldRequests, SaveConfigurationWritesTheOptionsLayerToTheUsersFile)
{
    ASSERT_FALSE(m_Game.Files().Exists(ms_pcUserFile));
    SetOption("/Engine/Audio/Volume/Master", "127");
    SetOption("/Game/InvertMouseY", "true");
    EXPECT_TRUE(World::SaveConfiguration());
    ASSERT_TRUE(m_Game.Files().Exists(ms_pcUserFile));
    std::string const strFirst = m_Game.Files().Read(ms_pcUserFile);
    EXPECT_NE(strFirst.find("Master=\"127\""), std::string::npos) << strFirst;
    EXPECT_NE(strFirst.find("InvertMouseY=\"true\""), std::string::npos) << strFirst;
    EXPECT_EQ(strFirst.find("UserPageMode"), std::string::npos) << "a default of the global layer: " << strFirst;

    SetOption("/Engine/Audio/Volume/Master", "64");
    ASSERT_TRUE(eCConfigAdmin::GetInstance().RemoveValue(eECfgLayer_Options, bCString("/Game/InvertMouseY")));
    EXPECT_TRUE(World::SaveConfiguration());
    std::string const strSecond = m_Game.Files().Read(ms_pcUserFile);
    EXPECT_NE(strSecond.find("Master=\"64\""), std::string::npos) << strSecond;
    EXPECT_EQ(strSecond.find("Master=\"127\""), std::string::npos) << strSecond;
    EXPECT_EQ(strSecond.find("InvertMouseY"), std::string::npos) << strSecond;
    EXPECT_EQ(OtherAppDataFiles(), std::vector<std::string>{});
}

// In the editor the user's options are not the game's to write: the
// application's own rule holds for the scripts too.
TEST_F(WorldRequests, SaveConfigurationFollowsTheApplicationsRule)
{
    SetOption("/Game/InvertMouseY", "true");
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    World::SaveConfiguration();
    EXPECT_FALSE(m_Game.Files().Exists(ms_pcUserFile));
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    EXPECT_TRUE(World::SaveConfiguration());
    EXPECT_TRUE(m_Game.Files().Exists(ms_pcUserFile));
}

// A prefetch is asked of the HUD's file manager, which runs it when nothing
// else waits; a request already waiting keeps its place.
TEST_F(WorldRequests, PrefetchPostsTheFileManagersPrefetch)
{
    gCHUDFileManager & Files = gCHUDFileManager::GetInstance();
    Files.ClearGameEvent();
    World::Prefetch();
    EXPECT_EQ(Files.GetPendingEvent(), gCHUDFileManager::gEEventID_Prefetch);
    Files.ClearGameEvent();
    Files.PostNewGame();
    World::Prefetch();
    EXPECT_EQ(Files.GetPendingEvent(), gCHUDFileManager::gEEventID_NewGame);
}

namespace
{
    // Every pixel of the image (A8R8G8B8) is that colour; false when it
    // does not lock.
    bool AllPixelsAre(eCGfxImageData & a_Image, TSU32 a_u32Colour)
    {
        eCGfxShared::eSGfxLayersDesc const & Desc = a_Image.GetLayersDescription();
        eCGfxShared::eSGfxLockedRect         Locked;
        if (a_Image.LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok)
            return false;
        bool bAll = true;
        for (TSU32 y = 0; y < Desc.m_u32Height; ++y)
            for (TSU32 x = 0; x < Desc.m_u32Width; ++x)
            {
                TSU32 u32Pixel = 0;
                std::memcpy(&u32Pixel, static_cast<TSU8 const *>(Locked.m_pBits) + y * Locked.m_iPitch + x * 4, 4);
                bAll = bAll && u32Pixel == a_u32Colour;
            }
        a_Image.UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
        return bAll;
    }
} // namespace

// The screen's picture becomes the thumbnail the next save keeps, taken
// anew on each request; without graphics there is none, and no crash.
TEST(WorldScreenShot, IsTheSaveGamesThumbnailOfTheScreen)
{
    CGameSandbox Game;
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    ASSERT_NE(pGfx, nullptr);
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    for (TSU32 u32Colour : {0xFF336699u, 0xFF00FF00u})
    {
        ASSERT_EQ(pGfx->GetAccessToMixer().ClearViewport(eCGfxShared::eEViewportClear_Target, u32Colour, 1.0f, 0),
                  bEResult_Ok);
        World::UpdateScreenShot();
        eCGfxImageData * pShot = Manager.GetThumbnail();
        ASSERT_NE(pShot, nullptr);
        EXPECT_EQ(pShot->GetLayersDescription().m_u32Width, gCSaveGameManager::ms_u32ThumbnailWidth);
        EXPECT_TRUE(AllPixelsAre(*pShot, u32Colour)) << std::hex << u32Colour;
    }
    Manager.ReleaseThumbnail();
    Game.Stop();
    Game.App().m_bHeadless = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_EQ(eCGfxAdmin::GetInstance(), nullptr);
    World::UpdateScreenShot();
    EXPECT_EQ(Manager.GetThumbnail(), nullptr);
}
