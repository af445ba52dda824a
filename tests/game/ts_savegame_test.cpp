#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_savegameblocks.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // A new game in the sample project's start world.
    class SaveGame : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
        }
        void TearDown() override
        {
            Manager().CompleteDeferredWrite(TSTrue);
            if (m_pSession)
                m_pSession->Stop();
        }
        static gCSaveGameManager & Manager() { return gCSaveGameManager::GetInstance(); }
        eCDynamicEntity *          Entity(char const * a_pcName)
        {
            eCEntity * pEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(a_pcName));
            return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
        }
        // Saves and waits for the file; whether it was written.
        bool SaveNow(char const * a_pcFile, char const * a_pcDisplay, gCSaveGame & a_Info)
        {
            return Manager().Save(bCString(a_pcFile), bCString(a_pcDisplay), TSTrue, a_Info) &&
                   Manager().CompleteDeferredWrite(TSTrue) && Manager().GetLastWriteResult();
        }
        std::string FileBytes(char const * a_pcFile)
        {
            return m_Game.Files().Read(std::string("data/save/") + a_pcFile);
        }
        std::string Composed(char const * a_pcDisplay)
        {
            gCSaveGame       Info;
            bTObjArray<TSU8> arrBytes;
            if (!Manager().Compose(bCString(a_pcDisplay), Info, arrBytes) || arrBytes.GetCount() == 0)
                return std::string();
            return std::string(reinterpret_cast<char const *>(&arrBytes[0]), static_cast<size_t>(arrBytes.GetCount()));
        }

        CGameSandbox  m_Game;
        gCScriptAdmin m_Scripts;
        gCSession *   m_pSession = nullptr;
    };
} // namespace

TEST_F(SaveGame, NamesThatAreEmptyOrHoldAForbiddenCharacterAndExistingSavesWithoutOverwriteAreRefused)
{
    for (char const * pcName : {"", "a#b", "a?b", "a\\b", "a/b", "a:b", "a<b", "a>b", "a\"b"})
    {
        FaultCapture Capture;
        gCSaveGame   Info;
        EXPECT_FALSE(Manager().Save(bCString(pcName), bCString("Shown"), TSTrue, Info)) << pcName;
        EXPECT_FALSE(Manager().IsWriteOutstanding()) << pcName;
        EXPECT_TRUE(Capture.Reported("# ? \\ / : < > \"")) << pcName << ": " << g_strReport;
    }
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("First", "First save", Info));
    std::string const strBefore = FileBytes("First.save");
    ASSERT_FALSE(strBefore.empty());
    EXPECT_FALSE(Manager().Save(bCString("First"), bCString("Again"), TSFalse, Info));
    EXPECT_EQ(FileBytes("First.save"), strBefore);
    // With overwrite it is replaced.
    ASSERT_TRUE(SaveNow("First", "Again", Info));
    gCSaveGame Read;
    ASSERT_TRUE(Manager().GetInfo(bCString("First"), Read));
    EXPECT_STREQ(Read.GetName().GetText(), "Again");
    EXPECT_FALSE(m_Game.Files().Exists("data/save/First.save.tmp"));
}

TEST_F(SaveGame, ASaveWritesItsHeaderAndLoadingItBringsTheWorldBack)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(123.0f, 4.0f, -56.0f));
    pWell->SetWorldMatrix(matMoved);
    m_pSession->SetSecondsPlayed(7265.0);
    bCString const strPlayerName = m_pSession->GetPlayer()->GetName();

    gCSaveGame Info;
    ASSERT_TRUE(Manager().Save(bCString("Round"), bCString("Round trip"), TSFalse, Info));
    // Written by the file system's thread; renamed into place here.
    ASSERT_TRUE(Manager().CompleteDeferredWrite(TSTrue));
    EXPECT_TRUE(Manager().GetLastWriteResult());
    EXPECT_FALSE(CFXVirtualFileSystem::GetInstance().IsDeferredWritePending());
    EXPECT_TRUE(Manager().Exists(bCString("Round")));
    EXPECT_STREQ(Info.GetName().GetText(), "Round trip");
    EXPECT_STREQ(Info.GetWorldName().GetText(), "K4_Startup");
    EXPECT_EQ(Info.GetThumbnail(), nullptr);

    gCSaveGame Read;
    ASSERT_TRUE(Manager().GetInfo(bCString("Round"), Read));
    EXPECT_STREQ(Read.GetName().GetText(), "Round trip");
    EXPECT_STREQ(Read.GetWorldName().GetText(), "K4_Startup");
    EXPECT_EQ(Read.GetDateTime(), Info.GetDateTime());
    TSU32 u32Seconds = 0, u32Days = 0, u32Chapter = 9;
    Read.GetAdvanceData(u32Seconds, u32Days, u32Chapter);
    EXPECT_EQ(u32Seconds, 7265u);
    EXPECT_EQ(u32Chapter, 0u);
    bTObjArray<bCString> arrNames;
    ASSERT_TRUE(Manager().GetSaveGameNames(arrNames));
    ASSERT_EQ(arrNames.GetCount(), 1);
    EXPECT_STREQ(arrNames[0].GetText(), "Round");
    EXPECT_TRUE(Manager().CanLoad(bCString("Round")));

    // The world goes on, then the save comes back.
    matMoved.SetToTranslation(bCVector(1.0f, 1.0f, 1.0f));
    pWell->SetWorldMatrix(matMoved);
    m_pSession->SetSecondsPlayed(1.0);
    m_pSession->Stop();
    m_pSession->SetPlayer(eCEntityProxy());
    ASSERT_TRUE(Manager().Load(bCString("Round")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetX(), 123.0f);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetZ(), -56.0f);
    EXPECT_NEAR(gCSession::GetWorldClock()->GetSecondsPlayed(), 7265.0, 1.0);
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetName(), strPlayerName);
    EXPECT_TRUE(m_pSession->GotoLoadedPosition());
}

TEST_F(SaveGame, LoadThenSaveGivesTheSameWorldBlockAndTwoSavesDifferOnlyInTheirTime)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(-7.0f, 0.0f, 9.0f));
    pWell->SetWorldMatrix(matMoved);
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("Twice", "Twice", Info));
    SSaveGameBlocks Saved;
    ASSERT_TRUE(Saved.Split(FileBytes("Twice.save")));

    // Composed again at once: only the info block (its time) may differ.
    SSaveGameBlocks Again;
    ASSERT_TRUE(Again.Split(Composed("Twice")));
    EXPECT_EQ(Again.strHeader, Saved.strHeader);
    EXPECT_EQ(Again.strPreload, Saved.strPreload);
    EXPECT_EQ(Again.strWorld, Saved.strWorld);
    EXPECT_EQ(Again.strModules, Saved.strModules);

    m_pSession->Stop();
    ASSERT_TRUE(Manager().Load(bCString("Twice")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    SSaveGameBlocks Loaded;
    ASSERT_TRUE(Loaded.Split(Composed("Twice")));
    EXPECT_EQ(Loaded.strWorld, Saved.strWorld);
    EXPECT_EQ(Loaded.strTable, Saved.strTable);
}

TEST_F(SaveGame, DamagedSavesFailWithAReportAndLeaveTheProgramRunning)
{
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("Good", "Good", Info));
    std::string const strGood = FileBytes("Good.save");
    SSaveGameBlocks   Blocks;
    ASSERT_TRUE(Blocks.Split(strGood));
    size_t const uWorldAt = Blocks.strHeader.size() + Blocks.strInfo.size() + Blocks.strPreload.size();

    auto With = [&](size_t a_uAt, std::uint32_t a_u32Value)
    {
        std::string strBytes = strGood;
        std::memcpy(strBytes.data() + a_uAt, &a_u32Value, 4);
        return strBytes;
    };
    struct SCase
    {
        char const * pcName;
        std::string  strBytes;
        bool         bHeaderReads;
    };
    std::vector<SCase> const arrCases = {
        {"other magic", With(14, 0x12345678), false},
        {"other tag", With(18, 0x12345678), false},
        {"info larger than the file", With(24, 0x7FFFFFF0), false},
        {"info too small for its fields", With(24, 3), false},
        {"preload count beyond the file", With(24 + Blocks.strInfo.size(), 0x00FFFFFF), true},
        {"world block larger than the file", With(uWorldAt, 0x7FFFFFF0), true},
        {"sector count beyond the block", With(uWorldAt + 6, 0x00FFFFFF), true},
        {"world block cut short", With(uWorldAt, Blocks.U32(Blocks.strWorld, 0) - 5), true},
    };
    for (SCase const & Case : arrCases)
    {
        m_Game.Files().Write("data/save/Bad.save", Case.strBytes);
        FaultCapture Capture;
        gCSaveGame   Read;
        EXPECT_EQ(Manager().GetInfo(bCString("Bad"), Read), Case.bHeaderReads) << Case.pcName << ": " << g_strReport;
        EXPECT_FALSE(Manager().Load(bCString("Bad"))) << Case.pcName;
        EXPECT_TRUE(Capture.Reported("Bad.save")) << Case.pcName << ": " << g_strReport;
        // The world is there to play on.
        EXPECT_NE(gCWorld::GetCurrentWorld(), nullptr) << Case.pcName;
    }
    // Every cut of the file fails or loads; none ends the program.
    for (size_t uCut = 0; uCut < strGood.size(); uCut += 7)
    {
        m_Game.Files().Write("data/save/Cut.save", strGood.substr(0, uCut));
        FaultCapture Capture;
        EXPECT_FALSE(Manager().Load(bCString("Cut"))) << uCut;
    }
    bTObjArray<bCString> arrNames;
    Manager().GetSaveGameNames(arrNames);
    ASSERT_EQ(arrNames.GetCount(), 1); // "Good" only: the damaged ones do not read
    EXPECT_STREQ(arrNames[0].GetText(), "Good");
}

TEST_F(SaveGame, QuickSaveKeepsABackupAndRestoresItWhenTheNewWriteFails)
{
    gCSaveGame Info;
    ASSERT_TRUE(Manager().QuickSave(bCString("Quick"), Info));
    EXPECT_STREQ(Info.GetName().GetText(), "HUD2_Savegame_Quick");
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Quick.save.bak"));
    std::string const strFirst = FileBytes("Quick.save");
    ASSERT_FALSE(strFirst.empty());

    // A folder where the write's temporary file would go makes it fail.
    m_Game.Files().MakeFolder("data/save/Quick.save.tmp");
    {
        FaultCapture Capture;
        EXPECT_FALSE(Manager().QuickSave(bCString("Quick"), Info));
    }
    EXPECT_EQ(FileBytes("Quick.save"), strFirst);
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Quick.save.bak"));
    std::filesystem::remove(m_Game.Files().Path("data/save/Quick.save.tmp"));

    // Writes again once the way is free.
    m_pSession->SetSecondsPlayed(99.0);
    ASSERT_TRUE(Manager().QuickSave(bCString("Quick"), Info));
    EXPECT_NE(FileBytes("Quick.save"), strFirst);
    EXPECT_TRUE(Manager().Delete(bCString("Quick")));
    EXPECT_FALSE(Manager().Exists(bCString("Quick")));
    EXPECT_FALSE(Manager().Delete(bCString("Quick")));
}

TEST_F(SaveGame, TheFrontEndSavesUnderADisplayNameAndLoadsItBack)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostSave(bCString("My save"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    ASSERT_TRUE(Manager().Exists(bCString("Kalder_Save_0000")));
    EXPECT_STREQ(FrontEnd.GetLatestSaveGame().GetText(), "Kalder_Save_0000");
    // The same display name again overwrites that save.
    FrontEnd.PostSave(bCString("My save"));
    FrontEnd.OnProcessEvent();
    FrontEnd.UpdateSaveGameList();
    EXPECT_EQ(FrontEnd.GetSaveGameCount(), 1);
    EXPECT_FALSE(Manager().Exists(bCString("Kalder_Save_0001")));

    m_Scripts.m_arrCalls.clear();
    FrontEnd.PostLoad(bCString("My save"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
    EXPECT_TRUE(m_pSession->IsGameRunning());
    EXPECT_NE(m_pSession->GetPlayer(), nullptr);
    EXPECT_EQ(m_Game.App().GetRequestedAppState(), 2u);
    // A loaded game runs its init script, not its start script.
    FrontEnd.OnAppStateChanged(16, 2);
    EXPECT_EQ(m_Scripts.Calls("OnGameInit").size(), 1u);
    EXPECT_TRUE(m_Scripts.Calls("OnGameStart").empty());

    // A display name nobody saved under loads nothing.
    FrontEnd.PostLoad(bCString("Nobody's"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
}

namespace
{
    // A module that writes a save chunk of its own and is gone when the save
    // is read back.
    class CChunkWriter : public eCEngineComponentBase
    {
    public:
        CChunkWriter() { g_RegisterGameComponent(*this, "gCPartyAdmin"); }
        bEResult WriteSaveGame(bCOStream & a_Stream) override
        {
            for (TSU32 i = 0; i < 4; ++i)
                a_Stream.Write(0xC0FFEE00u + i);
            return bEResult_Ok;
        }
    };
} // namespace

TEST_F(SaveGame, AModuleChunkTheReaderDoesNotKnowIsPassedOver)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(5.0f, 6.0f, 7.0f));
    pWell->SetWorldMatrix(matMoved);
    gCSaveGame Info;
    {
        CChunkWriter Writer;
        ASSERT_TRUE(SaveNow("Chunk", "Chunk", Info));
    }
    EXPECT_NE(FileBytes("Chunk.save").find("\x00\xEE\xFF\xC0", 0, 4), std::string::npos);
    m_pSession->Stop();
    ASSERT_TRUE(Manager().Load(bCString("Chunk")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetY(), 6.0f);
    // The session's own chunk still came through: the player is back.
    EXPECT_NE(m_pSession->GetPlayer(), nullptr);
}
