/*
 * Drives a whole game program on a freshly written sample world and checks how the session starts,
 * pauses, ends, saves and restores a game. The fixture starts the program, writes the world, makes
 * "K4_Startup" current and then fetches the session, which the tests share with the world clock,
 * the scene and the front end. Effects are read back from clock values, application states and the
 * script calls that a recording script admin collects. Front-end tests follow a fixed order: post
 * an event, process it, then report the application state changes by hand, since the loading of a
 * new game ends with those.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_playerchanges.h"
#include "game/session/ts_session.h"
#include "game/session/ts_sessioncheats.h"
#include "platform/fmod/ts_fmod.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamemusic.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

// A stand-in for the inventory component: a character is an entity that has
// one.
class gCTestInventory_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCTestInventory_PS, eCEntityPropertySet, eEPropertySetType_Inventory)

public:
    // The component has no data of its own, so its stream holds just this version and the base
    // class's part. Reading and writing must stay a matching pair: the trader test saves a
    // template with this component and expects to find it again on the spawned entity.
    TSU16  GetVersion() const override { return 1; }
    TSBool OnRead(bCIStream & a_Stream) override { return ReadOwnVersionAndBase(a_Stream); }
    TSBool OnWrite(bCOStream & a_Stream) override { return WriteOwnVersionAndBase(a_Stream, 1); }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCTestInventory_PS, eCEntityPropertySet)

namespace
{
    // The program's game on the sample project, its start world active.
    class Session : public ::testing::Test
    {
    protected:
        // Start is the last step here, so a fatal assertion inside it ends SetUp as well.
        // googletest then skips the test body but still calls TearDown.
        void SetUp() override { Start(""); }
        // The order matters: the world is written once the program runs, it must exist before
        // StartWorld can make it current, and the session is fetched last. When a step fails,
        // m_pSession stays null.
        void Start(char const * a_pcCommandLine)
        {
            ASSERT_EQ(m_Game.Start(a_pcCommandLine), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
        }
        void TearDown() override
        {
            // Null when Start failed early or when a test has stopped the fixture's program
            // itself. Stopping here, before the members are destroyed, means the end script of a
            // running game still finds the recorder.
            if (m_pSession)
                m_pSession->Stop();
        }
        // Looks the entity up by name in the scene on each call, so it gives what the scene holds
        // now; null when there is no entity of that name.
        eCDynamicEntity * Entity(char const * a_pcName)
        {
            eCEntity * pEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(a_pcName));
            return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
        }

        // Members are destroyed in reverse order, so the script recorder goes before the program
        // it was built after.
        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        gCSession *            m_pSession = nullptr;
    };
} // namespace

TEST_F(Session, ANewGameMakesThePlayerFromItsTemplateAndSetsTheWorldClockGoing)
{
    EXPECT_FALSE(m_pSession->IsGameRunning());
    EXPECT_EQ(m_pSession->GetPlayer(), nullptr);
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    // Paused by hand, so that the clock found running further down proves that the start set it
    // going.
    pClock->SetPause(TSTrue);

    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    EXPECT_TRUE(m_pSession->IsGameRunning());
    EXPECT_TRUE(m_Game.App().IsGameRunning());
    EXPECT_FALSE(m_pSession->IsPaused());
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_STREQ(pPlayer->GetName().GetText(), "PC_Hero");
    EXPECT_EQ(Entity("PC_Hero"), pPlayer);
    // There is an original player just while the player steers another entity; after a plain start
    // there is none.
    EXPECT_EQ(m_pSession->GetOriginalPlayer(), nullptr);
    // The player is a character: its template gives it a character
    // component, skills at their table's defaults and the player's own
    // routine.
    auto const * pNPC = static_cast<gCNPC_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_NPC));
    // GetPropertySet picks by slot and the static_cast checks nothing, so each component is tested
    // for null and then with IsKindOf before its values count as proof.
    ASSERT_NE(pNPC, nullptr);
    EXPECT_TRUE(pNPC->IsKindOf(&gCNPC_PS::GetThisType()));
    EXPECT_EQ(pNPC->GetGuild(), gEGuild_None);
    auto const * pSkills = static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    EXPECT_TRUE(pSkills->IsKindOf(&gCSkills_PS::GetThisType()));
    // A base value and a resulting value are each checked once: 2000 hit points as the base, level
    // 1 as the value.
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_HP), 2000);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_LV), 1);
    auto const * pRoutine =
        static_cast<gCScriptRoutine_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_ScriptRoutine));
    ASSERT_NE(pRoutine, nullptr);
    EXPECT_TRUE(pRoutine->IsKindOf(&gCScriptRoutine_PS::GetThisType()));
    EXPECT_STREQ(pRoutine->GetRoutine().GetScriptName().GetText(), "Rtn_Player");
    // It fights as a "Human" of the combat library.
    auto const * pCombat =
        static_cast<gCCombatSystem_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_CombatSystem));
    ASSERT_NE(pCombat, nullptr);
    EXPECT_TRUE(pCombat->IsKindOf(&gCCombatSystem_PS::GetThisType()));
    EXPECT_STREQ(pCombat->GetCombatSpecies().GetText(), "Human");
    EXPECT_FLOAT_EQ(pClock->GetFactor(), 12.0f);
    EXPECT_FALSE(pClock->IsPaused());
    // The navigation admin compiled the world's navigation scene.
    EXPECT_TRUE(m_pSession->IsNavigationCompiled());

    // The start position of the world's ini file.
    ASSERT_TRUE(m_pSession->GotoStartPosition());
    EXPECT_FLOAT_EQ(pPlayer->GetWorldPosition().GetZ(), 300.0f);

    // A second start keeps the player it has.
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    EXPECT_EQ(m_pSession->GetPlayer(), pPlayer);
}

TEST_F(Session, TheTimeOptionSetsTheHourOfTheWorldClock)
{
    // The fixture's program was started without options, so it is stopped before a second one
    // starts with its own command line. The session pointer is cleared because it belongs to the
    // stopped program and TearDown would otherwise call through it.
    m_Game.Stop();
    m_pSession = nullptr;
    CGameSandbox Other;
    ASSERT_EQ(Other.Start("-time=7"), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Other.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    // The option reaches the clock by way of a started game: the hour is read after this call,
    // with no frame processed in between that could move it on.
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    EXPECT_EQ(pClock->GetHour(), 7u);
    // TearDown sees a null session in this test, so the second program's game has to be stopped
    // here, before Other goes out of scope.
    pSession->Stop();
}

TEST_F(Session, WithoutACurrentWorldNothingStarts)
{
    // Releasing the world's data also clears the current world, which the next line makes sure of.
    // The world clock goes with it, and the hours played then read as 0 instead of failing.
    gCWorld::GetCurrentWorld()->ReleaseData();
    ASSERT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    EXPECT_FALSE(m_pSession->Start(gESession_StartMode_NewGame));
    EXPECT_FALSE(m_pSession->IsGameRunning());
    EXPECT_EQ(gCSession::GetWorldClock(), nullptr);
    EXPECT_FLOAT_EQ(m_pSession->GetNumHoursPlayed(), 0.0f);
}

TEST_F(Session, PauseAndResumeActOnlyInTheOtherStateWithTheClockTheAppStateAndTheScripts)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);

    // Resume while running runs nothing.
    m_pSession->Resume();
    EXPECT_TRUE(m_Scripts.Calls("OnGamePauseEnd").empty());

    m_pSession->Pause();
    // The second call finds the game paused already. The count of 1 below shows that it ran no
    // script again.
    m_pSession->Pause();
    EXPECT_TRUE(m_pSession->IsPaused());
    EXPECT_EQ(m_Scripts.Calls("OnGamePauseStart").size(), 1u);
    // State 1 is the paused game and state 0 the running one, as the check after Resume shows.
    EXPECT_EQ(m_Game.App().GetAppState(), 1u);
    EXPECT_TRUE(pClock->IsPaused());

    m_pSession->Resume();
    m_pSession->Resume();
    EXPECT_FALSE(m_pSession->IsPaused());
    EXPECT_EQ(m_Scripts.Calls("OnGamePauseEnd").size(), 1u);
    EXPECT_EQ(m_Game.App().GetAppState(), 0u);
    EXPECT_FALSE(pClock->IsPaused());
    // The pause scripts run with no entities.
    EXPECT_EQ(m_Scripts.Calls("OnGamePauseStart")[0].pSelf, nullptr);
}

TEST_F(Session, StopRunsTheEndScriptOnceAndOnlyWhileAGameRuns)
{
    // No game has started yet, so this Stop has nothing to end and must not run the end script. Of
    // the two calls further down, the second is in the same position.
    m_pSession->Stop();
    EXPECT_TRUE(m_Scripts.Calls("OnGameEnd").empty());
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    m_pSession->Stop();
    m_pSession->Stop();
    EXPECT_EQ(m_Scripts.Calls("OnGameEnd").size(), 1u);
    EXPECT_FALSE(m_pSession->IsGameRunning());
}

TEST_F(Session, EndGameEndsTheRunningGameAndKeepsTheProgramRunning)
{
    m_pSession->EndGame();
    EXPECT_TRUE(m_Scripts.Calls("OnGameEnd").empty()) << "no game: nothing";
    // The game is ended once from running and once from paused. The second round shows that
    // neither the pause flag nor application state 1 outlives the game.
    for (bool const bPaused : {false, true})
    {
        // Emptied each round, so that the counts of 1 below speak for this round alone.
        m_Scripts.m_arrCalls.clear();
        ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
        ASSERT_NE(m_pSession->GetPlayer(), nullptr);
        if (bPaused)
            m_pSession->Pause();
        m_pSession->EndGame();
        EXPECT_FALSE(m_pSession->IsGameRunning()) << bPaused;
        EXPECT_FALSE(m_pSession->IsPaused()) << bPaused;
        EXPECT_EQ(m_Game.App().GetAppState(), 0u) << bPaused;
        // EndGame drops the player, whereas Stop leaves it with the session, so the start in the
        // next round has to find or make one again.
        EXPECT_EQ(m_pSession->GetPlayer(), nullptr) << bPaused;
        EXPECT_EQ(m_Scripts.Calls("OnGameEnd").size(), 1u) << bPaused;
        EXPECT_FALSE(m_Game.App().IsTerminated()) << "the program goes on";
        m_pSession->EndGame();
        EXPECT_EQ(m_Scripts.Calls("OnGameEnd").size(), 1u) << "once";
    }
    // A new game can start after it.
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    EXPECT_NE(m_pSession->GetPlayer(), nullptr);
}

TEST_F(Session, EachFrameTicksThePlayerScriptWhileTheGameRunsAndIsNotPaused)
{
    // Before a game starts, a frame must not reach the player script; there is no player yet to
    // hand to it.
    m_pSession->Process();
    EXPECT_TRUE(m_Scripts.Calls("OnPlayerTick").empty());
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    m_pSession->Process();
    // Calls is kept in a local copy, so the entry examined below is the one from this frame, with
    // the player as the script's own entity.
    auto const arrTicks = m_Scripts.Calls("OnPlayerTick");
    ASSERT_EQ(arrTicks.size(), 1u);
    EXPECT_EQ(arrTicks[0].pSelf, m_pSession->GetPlayer());
    m_pSession->Pause();
    m_pSession->Process();
    // Still 1: the paused frame has added nothing to the one tick recorded before.
    EXPECT_EQ(m_Scripts.Calls("OnPlayerTick").size(), 1u);
}

TEST_F(Session, AStartOutsideTheEditorAsksForTheMenuMusicAndEveryStartFollowsTheTestMode)
{
    // Without a music module a start does without one.
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    m_pSession->Stop();

    CTestMusicModule Music;
    // Two independent rules share the table. The mode decides the music: FromSession and Game ask
    // once, Edit and EditorPlaying do not. The configured test mode is taken over in each row,
    // whatever the mode is.
    struct SCase
    {
        gCTestGameApp::EMode enuMode;
        bool                 bTestMode;
        size_t               uRequests;
    } const arrCases[] = {
        {gCTestGameApp::EMode::FromSession, false, 1},   {gCTestGameApp::EMode::FromSession, true, 1},
        {gCTestGameApp::EMode::Game, true, 1},           {gCTestGameApp::EMode::Edit, true, 0},
        {gCTestGameApp::EMode::EditorPlaying, false, 0},
    };
    for (size_t i = 0; i < std::size(arrCases); ++i)
    {
        SCase const & Case = arrCases[i];
        Music.m_arrRequests.clear();
        m_Game.App().SetMode(Case.enuMode);
        // Set before the start, because it is the start that carries the configured value over to
        // the application.
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Engine/Debug/TestMode"),
                                                          Case.bTestMode));
        // Even rows start a new game and odd rows load one, so rows 0, 2 and 4 use NewGame and
        // rows 1 and 3 use LoadGame. Both start modes have to obey the same two rules.
        ASSERT_TRUE(m_pSession->Start(i % 2 ? gESession_StartMode_LoadGame : gESession_StartMode_NewGame)) << i;
        EXPECT_EQ(m_Game.App().IsInAdvancedTestMode(), Case.bTestMode) << i;
        ASSERT_EQ(Music.m_arrRequests.size(), Case.uRequests) << i;
        // Rows that expect no request have no entry 0 to look at.
        if (Case.uRequests)
        {
            EXPECT_EQ(Music.m_arrRequests[0].strLocation, "Menue");
            EXPECT_EQ(Music.m_arrRequests[0].enuDayTime, gEMusicLocationTheme_Day);
            EXPECT_EQ(Music.m_arrRequests[0].fSituation, 0.0f);
        }
        m_pSession->Stop();
    }
    // The configuration is reached through a singleton rather than through the fixture, so the
    // test mode is put back to false instead of being left for whatever runs next.
    m_Game.App().SetMode(gCTestGameApp::EMode::FromSession);
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Engine/Debug/TestMode"), false));
    m_Game.App().SetAdvancedTestMode(TSFalse);
}

TEST_F(Session, SettingThePlayingTimeMovesTheClocksTimeOfDayIntoTheNextDay)
{
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    // A running clock could move on between two readings and spoil the differences measured below.
    pClock->SetPause(TSTrue);
    struct SCase
    {
        TSI32 iFromHour;
        TSI32 iToHour, iToMinute;
        // The way forward to the wanted time, never back and never zero: 22:00 to 6:00 is 8 hours,
        // 8:00 to 8:00 is a full 24, and 7:00 to 6:59 is 23 hours and 59 minutes.
        TSF32 fAhead; // hours
    } const arrCases[] = {
        {22, 6, 0, 8.0f},
        {6, 22, 0, 16.0f},
        {8, 8, 0, 24.0f},
        {0, 0, 0, 24.0f},
        {23, 0, 0, 1.0f},
        {5, 6, 30, 1.5f},
        {7, 6, 59, 23.0f + 59.0f / 60.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // Setting the whole time anew also clears the minutes. The row before the last ends at
        // 6:30, and without this the last one would begin at 7:30 instead of 7:00.
        ASSERT_TRUE(m_pSession->SetPlayingTime(48.0f)); // the third day at midnight
        pClock->SetHour(Case.iFromHour);
        // 48 hours plus the hour just set: for 22 the playing time reads 70, which shows that the
        // clock and the playing time are one value.
        TSF32 const fBefore = m_pSession->GetPlayingTime();
        EXPECT_FLOAT_EQ(fBefore, 48.0f + static_cast<TSF32>(Case.iFromHour));
        ASSERT_TRUE(m_pSession->AdvanceToTimeOfDay(Case.iToHour, Case.iToMinute)) << Case.iFromHour;
        // The tolerance of 0.001 hours is 3.6 seconds, room for the rounding of single precision
        // at values around 70 hours.
        EXPECT_NEAR(m_pSession->GetPlayingTime() - fBefore, Case.fAhead, 1e-3f)
            << Case.iFromHour << " to " << Case.iToHour << ":" << Case.iToMinute;
        EXPECT_EQ(pClock->GetHour(), static_cast<TSU32>(Case.iToHour));
        EXPECT_EQ(pClock->GetMinute(), static_cast<TSU32>(Case.iToMinute));
    }
    // 22 h to 6 h carries into the next day.
    ASSERT_TRUE(m_pSession->SetPlayingTime(22.0f));
    // Taken as a base, so the check needs no knowledge of the clock's first day: 22 hours plus 8
    // are 30, which is hour 6 one day later.
    TSU32 const u32Day = pClock->GetDay();
    ASSERT_TRUE(m_pSession->AdvanceToTimeOfDay(6, 0));
    EXPECT_EQ(pClock->GetDay(), u32Day + 1);
    // Bad times change nothing.
    TSF32 const fNow = m_pSession->GetPlayingTime();
    // A negative time is refused just like one that is not finite; the playing time is compared
    // afterwards to show that nothing was written before the refusal.
    for (TSF32 const fBad : {-1.0f, NAN, INFINITY})
        EXPECT_FALSE(m_pSession->SetPlayingTime(fBad)) << fBad;
    // Hours run from 0 to 23 and minutes from 0 to 59. Midnight is written 0:00, so 24:00 is
    // refused rather than taken as the next day.
    for (auto const & Bad : {std::pair{24, 0}, std::pair{-1, 0}, std::pair{6, 60}, std::pair{6, -1}})
        EXPECT_FALSE(m_pSession->AdvanceToTimeOfDay(Bad.first, Bad.second)) << Bad.first << ":" << Bad.second;
    EXPECT_FLOAT_EQ(m_pSession->GetPlayingTime(), fNow);
}

// The world time moved by an amount: the day and the year turn with it, a
// part of a second is rounded, nothing goes before year 0, and an amount
// that is no number changes nothing.
TEST_F(Session, MovingTheWorldTimeTurnsTheDayAndTheYear)
{
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    pClock->SetPause(TSTrue);
    struct SCase
    {
        // Days count from 0, and day 364 is the last of a year. In the second row 3659.6 seconds
        // round to 3660, one hour and one minute, so 23:00 on day 364 of year 2 becomes 0:01 on
        // day 0 of year 3.
        TSU32 u32Year, u32Day, u32Hour;
        // Signed, as time can also go back. In the last row 1:00 on the first day less two hours
        // would be an hour before year 0, and the result stops at 0:00 of day 0.
        TSF64 dSeconds;
        TSU32 u32ToYear, u32ToDay, u32ToHour, u32ToMinute, u32ToSecond;
    };
    SCase const arrCases[] = {
        {0, 1, 22, 10.0 * 3600.0, 0, 2, 8, 0, 0},   // past midnight
        {2, 364, 23, 3600.0 + 59.6, 3, 0, 0, 1, 0}, // past the year's end, rounded
        {0, 5, 6, -2.0 * 86400.0, 0, 3, 6, 0, 0},   // back two days
        {0, 0, 1, -7200.0, 0, 0, 0, 0, 0},          // not before year 0
    };
    for (SCase const & Case : arrCases)
    {
        // Each field is set, because the row before has moved them all and a left-over minute
        // would shift the result.
        pClock->SetYear(Case.u32Year);
        pClock->SetDay(Case.u32Day);
        pClock->SetHour(Case.u32Hour);
        pClock->SetMinute(0);
        pClock->SetSecond(0);
        ASSERT_TRUE(m_pSession->MoveWorldTime(Case.dSeconds)) << Case.dSeconds;
        EXPECT_EQ(pClock->GetYear(), Case.u32ToYear) << Case.dSeconds;
        EXPECT_EQ(pClock->GetDay(), Case.u32ToDay) << Case.dSeconds;
        EXPECT_EQ(pClock->GetHour(), Case.u32ToHour) << Case.dSeconds;
        EXPECT_EQ(pClock->GetMinute(), Case.u32ToMinute) << Case.dSeconds;
        EXPECT_EQ(pClock->GetSecond(), Case.u32ToSecond) << Case.dSeconds;
    }
    TSF32 const fNow = m_pSession->GetPlayingTime();
    // Infinity has no place in a calendar either, so it is refused together with NaN and the time
    // stays as it was.
    for (TSF64 const dBad : {static_cast<TSF64>(NAN), static_cast<TSF64>(INFINITY)})
        EXPECT_FALSE(m_pSession->MoveWorldTime(dBad)) << dBad;
    EXPECT_FLOAT_EQ(m_pSession->GetPlayingTime(), fNow);
}

TEST_F(Session, ATestMakesAnyEntityThePlayerWithoutStartingAGame)
{
    ASSERT_FALSE(m_pSession->IsGameRunning());
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    // SetPlayer writes the reference and nothing else: no game starts, and the entity that was the
    // player before is not remembered as the original.
    m_pSession->SetPlayer(eCEntityProxy(pWell));
    EXPECT_EQ(m_pSession->GetPlayer(), pWell);
    EXPECT_EQ(m_pSession->GetOriginalPlayer(), nullptr);
    EXPECT_FALSE(m_pSession->IsGameRunning()) << "no game was started for it";
    // A start keeps the player it was given instead of making "PC_Hero".
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    EXPECT_EQ(m_pSession->GetPlayer(), pWell);
    m_pSession->SetPlayer(eCEntityProxy());
    EXPECT_EQ(m_pSession->GetPlayer(), nullptr);
}

TEST_F(Session, TheEditorEntityFallsBackToTheFocusEntity)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    gCFocusModule2 * pFocus = gCFocusModule2::GetInstance();
    ASSERT_NE(pFocus, nullptr);
    // A focus module without a focus: no editor entity.
    EXPECT_EQ(m_pSession->GetEditorEntity(), nullptr);
    pFocus->SetFocusEntity(pWell);
    // The session has no editor entity of its own in this test, so it passes the focus entity on.
    // The application gives the same answer, and clearing the focus takes it away again.
    EXPECT_EQ(m_pSession->GetEditorEntity(), pWell);
    EXPECT_EQ(m_Game.App().GetEditorEntity(), pWell);
    pFocus->SetFocusEntity(nullptr);
    EXPECT_EQ(m_pSession->GetEditorEntity(), nullptr);
}

namespace
{
    // Raises the experience of the entity's skills component (made when it
    // has none; a component of no entity for null), which tells the change
    // callback of skill 3.
    void SessionRaiseXP(eCEntity * a_pEntity)
    {
        // A component found on the entity is borrowed, so no reference to it is released at the
        // end. One created below comes with a reference that this function has to give back.
        gCSkills_PS * pSkills =
            a_pEntity ? static_cast<gCSkills_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        if (!pSkills)
        {
            pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            if (a_pEntity)
            {
                EXPECT_TRUE(a_pEntity->AddPropertySet(pSkills));
                // The entity holds its own reference from here on, which keeps pSkills usable for
                // the change below.
                pSkills->ReleaseReference();
            }
        }
        // One above the present value, so that it is a real change whatever the component held
        // before.
        pSkills->SetSkillBaseValue(gESkill_Stat_XP, pSkills->GetSkillBaseValue(gESkill_Stat_XP) + 1);
        // Without an entity this function's reference is the one that keeps the component alive,
        // so it is given back after the value has been set and the callback has run.
        if (!a_pEntity)
            pSkills->ReleaseReference();
    }
} // namespace

TEST_F(Session, TheSkillCallbackCallsItsScriptForThePlayerAndTheOriginalPlayerOnly)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    eCDynamicEntity * pOther  = Entity("Sample_Well");
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NE(pOther, nullptr);
    // The callback is a single static one for the skills components, and the session has installed
    // it by the time a game runs.
    ASSERT_NE(gCSkills_PS::GetChangedCallback(), nullptr);

    // The four rows are the player, another entity, a component that belongs to no entity, and no
    // component at all. The last cannot come from a skill change, so bNull calls the callback
    // directly.
    struct SCase
    {
        eCEntity * pEntity;
        bool       bNull;
        size_t     uCalls;
    } const arrCases[] = {{pPlayer, false, 1}, {pOther, false, 0}, {nullptr, false, 0}, {nullptr, true, 0}};
    for (SCase const & Case : arrCases)
    {
        // Cleared first, because the start and the rows before may have recorded calls of their
        // own.
        m_Scripts.m_arrCalls.clear();
        if (Case.bNull)
            gCSkills_PS::GetChangedCallback()(nullptr, gESkill_Stat_XP);
        else
            SessionRaiseXP(Case.pEntity);
        auto const arrCalls = m_Scripts.Calls("OnSkillChangedCallback");
        ASSERT_EQ(arrCalls.size(), Case.uCalls);
        if (Case.uCalls)
        {
            EXPECT_EQ(arrCalls[0].pSelf, Case.pEntity);
            EXPECT_EQ(arrCalls[0].pOther, nullptr);
            // The script learns which skill changed through its integer parameter; 3 is the
            // experience raised by the helper.
            EXPECT_EQ(arrCalls[0].iParam, 3);
        }
    }

    // While the player steers another, both count.
    m_pSession->OnControlEntity(pOther);
    EXPECT_EQ(m_pSession->GetPlayer(), pOther);
    EXPECT_EQ(m_pSession->GetOriginalPlayer(), pPlayer);
    m_Scripts.m_arrCalls.clear();
    SessionRaiseXP(pPlayer);
    SessionRaiseXP(pOther);
    EXPECT_EQ(m_Scripts.Calls("OnSkillChangedCallback").size(), 2u);

    // Control back to the player's own entity forgets the original.
    m_pSession->OnControlEntity(pPlayer);
    EXPECT_EQ(m_pSession->GetPlayer(), pPlayer);
    EXPECT_EQ(m_pSession->GetOriginalPlayer(), nullptr);

    // Resume installs the callback again.
    gCSkills_PS::SetChangedCallback(nullptr);
    m_pSession->Pause();
    m_pSession->Resume();
    EXPECT_NE(gCSkills_PS::GetChangedCallback(), nullptr);

    // An empty proxy forgets the player.
    m_pSession->SetPlayer(eCEntityProxy());
    EXPECT_EQ(m_pSession->GetPlayer(), nullptr);
}

TEST_F(Session, SpawnEntityPlacesTheTemplateAtThePoseOrThePlayerAndMarksItTemporaryOnRequest)
{
    // An unknown name and an empty one both give null, here even before a game has started.
    EXPECT_EQ(m_pSession->SpawnEntity(bCString("NoSuchTemplate"), nullptr, TSFalse), nullptr);
    EXPECT_EQ(m_pSession->SpawnEntity(bCString(""), nullptr, TSFalse), nullptr);
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    ASSERT_TRUE(m_pSession->GotoStartPosition());

    bCMatrix matPose;
    matPose.SetToTranslation(bCVector(10.0f, 20.0f, 30.0f));
    // The template is "PC_Hero"; the lower-case name shows that templates are found regardless of
    // case.
    eCDynamicEntity * pAtPose = m_pSession->SpawnEntity(bCString("pc_hero"), &matPose, TSFalse);
    ASSERT_NE(pAtPose, nullptr);
    EXPECT_FLOAT_EQ(pAtPose->GetWorldPosition().GetY(), 20.0f);
    EXPECT_FALSE(pAtPose->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));

    // Without a pose and without a camera: where the player stands.
    eCDynamicEntity * pAtPlayer = m_pSession->SpawnEntity(bCString("PC_Hero"), nullptr, TSTrue);
    ASSERT_NE(pAtPlayer, nullptr);
    // z 300 is the start position the player was sent to, which tells this place from the pose
    // above with its z of 30.
    EXPECT_FLOAT_EQ(pAtPlayer->GetWorldPosition().GetZ(), 300.0f);
    EXPECT_TRUE(pAtPlayer->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
}

namespace
{
    // A physics scene with one floor, a horizontal plane at s_fFloorY when
    // s_bFloor: a downward ray from above it that reaches it hits. The flags
    // and the ignored entities of the last query are kept for the test.
    class CFloorScene : public eCPhysicsScene
    {
    public:
        // A plain static function, as the application takes a function pointer for making its
        // scene. The pointer kept in s_pScene is just for the test to reach the scene; the caller
        // receives the object.
        static bCObjectBase * Make()
        {
            auto * pScene = new CFloorScene;
            pScene->BindPOType();
            s_pScene = pScene;
            return pScene;
        }

        // Answers yes or no and records no hit point. The parameters without names play no part in
        // the answer.
        TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            ++s_iQueries;
            s_u32Flags = a_u32Flags;
            // Noted during the query, because the ignore list is emptied again once the spawn is
            // done. With an empty list s_pIgnored keeps what it held before.
            s_iIgnored = m_arrQueryIgnoreEntities.GetCount();
            if (s_iIgnored > 0)
                s_pIgnored = m_arrQueryIgnoreEntities[0];
            // The ray vector carries its length, so the end point is origin plus ray. From y 0
            // with a ray of -200, a floor at -120 lies between 0 and -200 and is hit; a floor at
            // 50 is above the start and is missed.
            TSF32 const fFrom = a_vecOrigin.GetY(), fTo = a_vecOrigin.GetY() + a_vecRay.GetY();
            return s_bFloor && fFrom >= s_fFloorY && fTo <= s_fFloorY;
        }

        // Static, so that the test can set the floor before the scene exists and read the record
        // without a cast from the engine's scene.
        static inline CFloorScene *      s_pScene   = nullptr;
        static inline TSBool             s_bFloor   = TSFalse;
        static inline TSF32              s_fFloorY  = 0.0f;
        static inline int                s_iQueries = 0;
        static inline TSU32              s_u32Flags = 0;
        static inline TSI32              s_iIgnored = 0;
        static inline eCGeometryEntity * s_pIgnored = nullptr;
    };

    class SpawnOnTheFloor : public Session
    {
    protected:
        // The factory has to be in place before the base SetUp, because that starts the program
        // which makes the scene. The floor is off meanwhile, so nothing during the start can land
        // on it.
        void SetUp() override
        {
            CFloorScene::s_bFloor                = TSFalse;
            CFloorScene::s_iQueries              = 0;
            m_Game.App().m_pfnCreatePhysicsScene = &CFloorScene::Make;
            Session::SetUp();
            // Proves that the program took this scene; with another one the query counts below
            // would mean nothing.
            ASSERT_EQ(eCPhysicsScene::GetInstance(), CFloorScene::s_pScene);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            ASSERT_TRUE(m_pSession->GotoStartPosition());
        }
        void TearDown() override
        {
            Session::TearDown();
            // The program is stopped here rather than with the fixture's members, so that the
            // static pointer can be cleared once the scene's owner is done with it.
            m_Game.Stop();
            CFloorScene::s_pScene = nullptr;
        }
    };
} // namespace

// Spawned without a pose, where the player stands (y 0, no camera): an
// entity that is no character (the sample gold, which has no inventory)
// drops onto the floor within reach below.
TEST_F(SpawnOnTheFloor, AnEntityWithoutAPoseDropsOntoTheFloorWithinReachBelow)
{
    // The rows close in on the reach from both sides: a floor 999.5 below is found, one 1000.5
    // below is not, and the entity then stays at y 0. A floor above is no target, as the search
    // goes downwards.
    struct
    {
        char const * m_pcCase;
        TSBool       m_bFloor;
        TSF32        m_fFloorY;
        TSF32        m_fExpectedY;
    } const arrCases[] = {
        {"no floor", TSFalse, 0.0f, 0.0f},
        {"floor 120 below", TSTrue, -120.0f, -120.0f},
        {"floor 0.25 below", TSTrue, -0.25f, -0.25f},
        {"floor 999.5 below", TSTrue, -999.5f, -999.5f},
        {"floor 1000.5 below, out of reach", TSTrue, -1000.5f, 0.0f},
        {"floor above", TSTrue, 50.0f, 0.0f},
    };
    for (auto const & Case : arrCases)
    {
        CFloorScene::s_bFloor      = Case.m_bFloor;
        CFloorScene::s_fFloorY     = Case.m_fFloorY;
        CFloorScene::s_iQueries    = 0;
        eCDynamicEntity * pSpawned = m_pSession->SpawnEntity(bCString("It_Gold"), nullptr, TSTrue);
        ASSERT_NE(pSpawned, nullptr) << Case.m_pcCase;
        // The floor scene gives no exact hit point, so the height may be off by up to 0.002.
        EXPECT_NEAR(pSpawned->GetWorldPosition().GetY(), Case.m_fExpectedY, 0.002f) << Case.m_pcCase;
        EXPECT_FLOAT_EQ(pSpawned->GetWorldPosition().GetZ(), 300.0f) << Case.m_pcCase;
        // Queries are expected in the rows without a reachable floor too: the entity stays up
        // because the search found nothing, not because none was made.
        EXPECT_GT(CFloorScene::s_iQueries, 0) << Case.m_pcCase;
        // Static shapes, the new entity itself passed over; the scene's
        // ignore list is emptied afterwards.
        EXPECT_EQ(CFloorScene::s_u32Flags, gCSession::ms_u32GroundRayFlags) << Case.m_pcCase;
        EXPECT_EQ(CFloorScene::s_iIgnored, 1) << Case.m_pcCase;
        EXPECT_EQ(CFloorScene::s_pIgnored, pSpawned) << Case.m_pcCase;
        // The next query is made by the test itself, to read the present length of the ignore list
        // through the record. An entry left there would be passed over by later queries that have
        // nothing to do with this spawn.
        CFloorScene::s_iIgnored = 0;
        CFloorScene::s_iQueries = 0;
        CFloorScene::s_pScene->TraceRayFirstHit(bCVector(), bCVector(0.0f, -1.0f, 0.0f), nullptr, 0, nullptr,
                                                static_cast<eEPropertySetType>(0), eEShapeGroup_Undefined);
        EXPECT_EQ(CFloorScene::s_iIgnored, 0) << Case.m_pcCase;
    }
    // A pose is kept as it is, floor or not.
    CFloorScene::s_bFloor  = TSTrue;
    // The pose at y 20 is 30 above this floor, well within reach, so a search would have moved the
    // entity. The count of 0 shows that none took place.
    CFloorScene::s_fFloorY = -10.0f;
    bCMatrix matPose;
    matPose.SetToTranslation(bCVector(5.0f, 20.0f, 5.0f));
    CFloorScene::s_iQueries   = 0;
    eCDynamicEntity * pAtPose = m_pSession->SpawnEntity(bCString("It_Gold"), &matPose, TSFalse);
    ASSERT_NE(pAtPose, nullptr);
    EXPECT_FLOAT_EQ(pAtPose->GetWorldPosition().GetY(), 20.0f);
    EXPECT_EQ(CFloorScene::s_iQueries, 0);
}

// A character spawned without a pose stands where it is put, its movement
// stopped there, floor or not.
TEST_F(SpawnOnTheFloor, ACharacterWithoutAPoseStaysWhereItIsPutWithItsMovementStopped)
{
    {
        // The template is built in memory and saved under the name that SpawnEntity is given
        // later. The inner block keeps these pointers apart from the spawned entity of the same
        // name.
        eCTemplateEntity * pTrader = eCTemplateEntity::CreateNewEntity();
        ASSERT_NE(pTrader, nullptr);
        auto * pInventory = new gCTestInventory_PS;
        ASSERT_TRUE(pTrader->AddPropertySet(pInventory));
        // The entity holds the component after AddPropertySet, so the reference that came with new
        // is given back; the movement component below is handled the same way.
        pInventory->ReleaseReference();
        auto * pMovement = new gCCharacterMovement_PS;
        pMovement->PostInitializeProperties();
        ASSERT_TRUE(pTrader->AddPropertySet(pMovement));
        pMovement->ReleaseReference();
        ASSERT_EQ(pTrader->Save(bCString("#K4:/Data/common/templates/Trader.tple")), bEResult_Ok);
        // Nothing here needs the template object any more: the spawn goes by its name.
        pTrader->ReleaseReference();
    }
    // The same floor, 120 below, onto which the gold drops in the test above. Staying at y 0 is
    // therefore due to the entity being a character and not to a missing floor.
    CFloorScene::s_bFloor     = TSTrue;
    CFloorScene::s_fFloorY    = -120.0f;
    CFloorScene::s_iQueries   = 0;
    eCDynamicEntity * pTrader = m_pSession->SpawnEntity(bCString("Trader"), nullptr, TSFalse);
    ASSERT_NE(pTrader, nullptr);
    // The inventory is what makes it a character, so the test first makes sure that the component
    // survived the way through the template file.
    ASSERT_NE(pTrader->GetPropertySet(eEPropertySetType_Inventory), nullptr);
    EXPECT_FLOAT_EQ(pTrader->GetWorldPosition().GetY(), 0.0f);
    EXPECT_FLOAT_EQ(pTrader->GetWorldPosition().GetZ(), 300.0f);
    EXPECT_EQ(CFloorScene::s_iQueries, 0);
    auto * pMovement =
        static_cast<gCCharacterMovement_PS *>(pTrader->GetPropertySet(eEPropertySetType_CharacterMovement));
    ASSERT_NE(pMovement, nullptr);
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Stand);
    // The goal equals the position, so the standing character has nowhere left to go and does not
    // walk off when movement is next processed.
    EXPECT_EQ(pMovement->GetGoalPosition(), pTrader->GetWorldPosition()) << "settled where it was put";
}

TEST_F(Session, CheatsAreProperties)
{
    gCSessionCheats & Cheats = m_pSession->GetCheats();
    EXPECT_FALSE(Cheats.IsCheatGodEnabled());
    Cheats.SetCheatGodEnabled(TSTrue);
    // Checked in both directions: what the setter writes is read by property name here, and what
    // is written by name below is read by the getter.
    EXPECT_STREQ(bCAccessorProperty(&Cheats, bCString("CheatGodEnabled")).ConvertValueToString().GetText(), "True");
    bCAccessorProperty Invisible(&Cheats, bCString("CheatInvisibleEnabled"));
    ASSERT_TRUE(Invisible.IsValid());
    ASSERT_TRUE(Invisible.ConvertStringToValue(bCString("True")));
    EXPECT_TRUE(Cheats.IsCheatInvisibleEnabled());
}

TEST_F(Session, PlayingTimeIsTheWorldClocksSecondsPlayed)
{
    m_pSession->SetSecondsPlayed(5400.0);
    // 5400 seconds are one and a half hours. The clock's own count is the same 5400, as less than
    // a day has passed.
    EXPECT_FLOAT_EQ(m_pSession->GetNumHoursPlayed(), 1.5f);
    EXPECT_EQ(gCSession::GetWorldClock()->GetSecondsPlayed(), 5400u);
    EXPECT_EQ(gCSession::GetWorldClock()->GetDaysPlayed(), 0u);
    // The clock splits the amount: two days of 86400 seconds, and the 90 left over as seconds.
    // GetSecondsPlayed is therefore the part within the day and not the total.
    m_pSession->SetSecondsPlayed(2.0 * 86400.0 + 90.0);
    EXPECT_EQ(gCSession::GetWorldClock()->GetDaysPlayed(), 2u);
    EXPECT_EQ(gCSession::GetWorldClock()->GetSecondsPlayed(), 90u);
    // A negative amount counts as none, unlike SetPlayingTime, which refuses one and keeps the old
    // time.
    m_pSession->SetSecondsPlayed(-1.0);
    EXPECT_FLOAT_EQ(m_pSession->GetNumHoursPlayed(), 0.0f);
}

TEST_F(Session, StatisticDumpsGoToNumberedFilesOfTheDayWithTheirSections)
{
    bCString const strAll = m_pSession->DumpStatsAll();
    ASSERT_FALSE(strAll.IsEmpty());
    // rfind with position 0 can match at the very start alone, so this asks whether the path
    // begins with the folder.
    EXPECT_EQ(std::string(strAll.GetText()).rfind("#K4:/statistics/", 0), 0u) << strAll.GetText();
    bCString const strMem = m_pSession->DumpMemStatsAll();
    ASSERT_FALSE(strMem.IsEmpty());
    // Two dumps made one after the other must not share a file, or the second would overwrite the
    // first.
    EXPECT_NE(strAll, strMem);
    // Gives the whole file as text, or an empty text when it cannot be opened, which makes the
    // searches for sections below fail.
    auto const Read = [](bCString const & a_strPath)
    {
        std::string   strText;
        eCArchiveFile File = eCArchiveManager::GetInstance().GetFile(a_strPath);
        if (File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        {
            // The string must have its full size before the read, as File.Read fills the buffer it
            // is handed and does not make it grow.
            strText.resize(static_cast<size_t>(File.GetRemainingSize()));
            File.Read(strText.data(), static_cast<TSU32>(strText.size()));
            File.Close();
        }
        return strText;
    };
    std::string const strAllText = Read(strAll);
    for (char const * pcSection : {"[Objects]", "[Resources]", "[SubSystems]", "[FileSystem]"})
        EXPECT_NE(strAllText.find(pcSection), std::string::npos) << pcSection;
    EXPECT_NE(strAllText.find("gCSession=40,enabled"), std::string::npos) << strAllText;
    std::string const strMemText = Read(strMem);
    EXPECT_NE(strMemText.find("[SubSystems]"), std::string::npos);
    // The memory dump has the subsystems in common with the full dump but leaves the file system
    // out, so the two files differ in content as well as in name.
    EXPECT_EQ(strMemText.find("[FileSystem]"), std::string::npos);
    EXPECT_NE(Read(m_pSession->DumpCacheStats()).find("[Caches]"), std::string::npos);
}

TEST_F(Session, TheSaveChunkKeepsThePlayerAndATruncatedChunkFails)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    bCMemoryStream Chunk;
    ASSERT_EQ(m_pSession->WriteSaveGame(Chunk), bEResult_Ok);
    // The player is cleared after the save, so that finding it again later can come from the chunk
    // alone.
    m_pSession->SetPlayer(eCEntityProxy());
    ASSERT_EQ(m_pSession->GetPlayer(), nullptr);

    Chunk.Seek(0, bEStreamSeekMode_Begin);
    bCMemoryStream Cut;
    // Three bytes of the chunk are too few for a complete save. The read has to report that and
    // must leave the player cleared.
    Cut.Write(Chunk.GetBuffer(3), 3);
    Cut.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_NE(m_pSession->ReadSaveGame(Cut), bEResult_Ok);
    EXPECT_EQ(m_pSession->GetPlayer(), nullptr);

    Chunk.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(m_pSession->ReadSaveGame(Chunk), bEResult_Ok);
    // The same pointer and not just an equal name: the chunk refers to the entity that is still in
    // the world, and no second one is made.
    EXPECT_EQ(m_pSession->GetPlayer(), pPlayer);
}

// Whoever keeps whether an entity is the player keeps it at the count of
// player changes: the player a start finds or makes is one such change, as
// a start that keeps the player it has is none.
TEST_F(Session, AStartThatFindsThePlayerRaisesTheCountOfPlayerChanges)
{
    // Cleared before the count is noted, since this write raises the count itself.
    m_pSession->SetPlayer(eCEntityProxy());
    TSU32 const u32Cleared = g_u32SessionPlayerChanges;
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    ASSERT_NE(m_pSession->GetPlayer(), nullptr);
    // Compared for being different and not for an exact step, as keepers of a cached answer need
    // to know just that something changed.
    EXPECT_NE(g_u32SessionPlayerChanges, u32Cleared);
    EXPECT_NE(g_u32SessionPlayerChanges, 0u);
    // Stop leaves the player with the session, so the following start has nothing to find and must
    // not touch the count.
    m_pSession->Stop();
    TSU32 const u32Found = g_u32SessionPlayerChanges;
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    EXPECT_EQ(g_u32SessionPlayerChanges, u32Found) << "the player the session had stays";
}

// The other writes of the player reference raise the count too, also where
// the registry's entries stay as they were (a save read of the player the
// world already has).
TEST_F(Session, EveryWriteOfThePlayerRaisesTheCountOfPlayerChanges)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    ASSERT_NE(m_pSession->GetPlayer(), nullptr);
    // Saved while there is a player, since the first row below takes it away and the second needs
    // a chunk that brings it back.
    bCMemoryStream Chunk;
    ASSERT_EQ(m_pSession->WriteSaveGame(Chunk), bEResult_Ok);
    struct SCase
    {
        char const *          pcWhat;
        // The lambdas return nothing because ASSERT macros need a void function. A fatal failure
        // inside leaves the lambda, and the loop goes on to compare the count.
        std::function<void()> fnWrite;
    };
    // The order is part of the test: the save read needs a session that still works, so the
    // shutdown comes last.
    SCase const arrCases[] = {
        {"a reference handed in", [&] { m_pSession->SetPlayer(eCEntityProxy()); }},
        {"a save read",
         [&]
         {
             // Writing left the stream at its end, so it is wound back before the read.
             Chunk.Seek(0, bEStreamSeekMode_Begin);
             ASSERT_EQ(m_pSession->ReadSaveGame(Chunk), bEResult_Ok);
         }},
        {"a shutdown", [&] { ASSERT_EQ(m_pSession->Shutdown(), bEResult_Ok); }},
    };
    for (SCase const & Case : arrCases)
    {
        TSU32 const u32Before = g_u32SessionPlayerChanges;
        Case.fnWrite();
        EXPECT_NE(g_u32SessionPlayerChanges, u32Before) << Case.pcWhat;
    }
}

TEST_F(Session, TheFrontEndsNewGameRestartsTheDefaultWorldAndRunsItsScriptsWhenPrefetchingEnds)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    // "-nomenu" or no HUD: StartGame posts a new game.
    m_pSession->StartGame();
    // Posting just notes the request. The world changes in OnProcessEvent, which empties the
    // pending slot and remembers the event as the last one.
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_NewGame);
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_NewGame);
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    ASSERT_NE(pWorld, nullptr);
    // The fixture had "K4_Startup" current, so the name proves that the new game moved to the
    // default world.
    EXPECT_STREQ(pWorld->GetFileBaseName().GetText(), "World");
    EXPECT_TRUE(m_pSession->IsGameRunning());
    ASSERT_NE(m_pSession->GetPlayer(), nullptr);
    EXPECT_FLOAT_EQ(m_pSession->GetPlayer()->GetWorldPosition().GetZ(), 300.0f);
    // The new game asks for state 2, and the scripts wait until that state is left.
    EXPECT_EQ(m_Game.App().GetRequestedAppState(), 2u);
    EXPECT_TRUE(m_Scripts.Calls("OnGameInit").empty());

    // Leaving state 2 runs the world's init, then its start script; a later
    // change runs nothing more.
    FrontEnd.OnAppStateChanged(16, 2);
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].strName, "OnGameInit");
    EXPECT_EQ(m_Scripts.m_arrCalls[1].strName, "OnGameStart");
    FrontEnd.OnAppStateChanged(0, 16);
    // The same change once more. The total stays at 2 because the first one used up the new game's
    // scripts.
    FrontEnd.OnAppStateChanged(16, 2);
    EXPECT_EQ(m_Scripts.m_arrCalls.size(), 2u);
}

// A new game in the world that is current starts its dialogues afresh; a
// new game that moves to another world leaves them to that world's start.
TEST_F(Session, ANewGameInTheCurrentWorldResetsTheInfoSystem)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    ASSERT_NE(pModule, nullptr) << "the game starts it";
    gCInfoSystem * pSystem = pModule->GetSystem();
    ASSERT_NE(pSystem, nullptr);
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();

    // "K4_Startup" is current; the new game plays "World".
    pSystem->SetGameVariable(bCString("Met_Smith"), 1);
    FrontEnd.PostNewGame();
    FrontEnd.OnProcessEvent();
    ASSERT_STREQ(gCWorld::GetCurrentWorld()->GetFileBaseName().GetText(), "World");
    EXPECT_TRUE(pSystem->GameVariableExists(bCString("Met_Smith")));
    // Reports the end of the loading, here straight from 2 to 0, so that the next new game starts
    // from a finished one.
    FrontEnd.OnAppStateChanged(0, 2);

    // "World" is current now: the next new game resets.
    FrontEnd.PostNewGame();
    FrontEnd.OnProcessEvent();
    ASSERT_STREQ(gCWorld::GetCurrentWorld()->GetFileBaseName().GetText(), "World");
    EXPECT_FALSE(pSystem->GameVariableExists(bCString("Met_Smith")));
    EXPECT_FALSE(pSystem->IsRunning());
    EXPECT_TRUE(m_pSession->IsGameRunning());
    FrontEnd.OnAppStateChanged(0, 2);
}

TEST_F(Session, APrefetchWaitsWhileTheGameIsPausedAndRunsNoStartScripts)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    // A prefetch never replaces a pending request.
    FrontEnd.PostNewGame();
    // The pending slot holds one event, and a new game matters more than a prefetch, so the
    // earlier request stays.
    FrontEnd.PostPrefetch();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_NewGame);
    FrontEnd.OnProcessEvent();
    FrontEnd.OnAppStateChanged(0, 2);
    // The new game that was just finished ran its init and start scripts. They are cleared so that
    // the checks at the end see the prefetch alone.
    m_Scripts.m_arrCalls.clear();

    m_pSession->Pause();
    ASSERT_EQ(m_Game.App().GetAppState(), 1u);
    // The new game left a request for state 2 behind. Setting it to 0 makes a request by the
    // prefetch visible: 0 while it waits, 2 once it has run.
    m_Game.App().RequestAppState(0);
    FrontEnd.PostPrefetch();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_Prefetch);
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_Prefetch) << "kept while paused";
    EXPECT_EQ(m_Game.App().GetRequestedAppState(), 0u);

    m_pSession->Resume();
    // The event was kept and not posted again, so this call after Resume is enough to carry it
    // out.
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Prefetch);
    EXPECT_EQ(m_Game.App().GetRequestedAppState(), 2u);
    // Its end runs neither the init nor the start script.
    FrontEnd.OnAppStateChanged(16, 2);
    FrontEnd.OnAppStateChanged(0, 16);
    EXPECT_TRUE(m_Scripts.Calls("OnGameInit").empty());
    EXPECT_TRUE(m_Scripts.Calls("OnGameStart").empty());
    // The change from 16 to 0 ends the prefetch, and the front end then has no last event any
    // more.
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_None);
}

namespace
{
    // Whether the channel group is muted; -1 without it.
    int Muted(eCAudioModule & a_Audio, eEAudioChannelGroup a_enuGroup)
    {
        eCAudioChannelGroup * pGroup = a_Audio.GetChannelGroup(a_enuGroup);
        bool                  bMuted = false;
        if (!pGroup || !pGroup->GetHandle() || pGroup->GetHandle()->getMute(&bMuted) != FMOD_OK)
            return -1;
        return bMuted ? 1 : 0;
    }
} // namespace

// While a new game loads, effects, voices and ambience are muted and the
// mute is locked (nothing unmutes them); its end plays the intro and gives
// the sound back.
TEST_F(Session, ANewGameSilencesEffectsVoicesAndAmbienceUntilItsProgressEnds)
{
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    eEAudioChannelGroup const arrSilenced[] = {eEAudioChannelGroup_FX, eEAudioChannelGroup_Voice,
                                               eEAudioChannelGroup_Ambient};
    // The three groups must be audible beforehand, or finding them muted later would prove nothing
    // about the new game.
    for (eEAudioChannelGroup enuGroup : arrSilenced)
        ASSERT_EQ(Muted(*pAudio, enuGroup), 0) << enuGroup;
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostNewGame();
    FrontEnd.OnProcessEvent();
    EXPECT_TRUE(pAudio->IsMuteLocked());
    for (eEAudioChannelGroup enuGroup : arrSilenced)
        EXPECT_EQ(Muted(*pAudio, enuGroup), 1) << enuGroup;
    // Music and interface sounds are not silenced while the game loads.
    EXPECT_EQ(Muted(*pAudio, eEAudioChannelGroup_Music), 0);
    EXPECT_EQ(Muted(*pAudio, eEAudioChannelGroup_GUI), 0);
    // A request to unmute that the lock has to turn down; the group is read again to see that it
    // stayed muted.
    pAudio->Mute(TSFalse, eEAudioChannelGroup_FX);
    EXPECT_EQ(Muted(*pAudio, eEAudioChannelGroup_FX), 1) << "the lock holds";

    FrontEnd.OnAppStateChanged(16, 2);
    EXPECT_TRUE(pAudio->IsMuteLocked()) << "still loading";
    // Leaving state 2 was not enough. The sound comes back with the change from 16 to 0, which
    // ends the new game's progress.
    FrontEnd.OnAppStateChanged(0, 16);
    EXPECT_FALSE(pAudio->IsMuteLocked());
    for (eEAudioChannelGroup enuGroup : arrSilenced)
        EXPECT_EQ(Muted(*pAudio, enuGroup), 0) << enuGroup;
    EXPECT_EQ(Muted(*pAudio, eEAudioChannelGroup_Music), 0) << "muted for the intro only";
}

TEST_F(Session, ExitGameEndsTheApplicationsMessageLoop)
{
    EXPECT_FALSE(m_Game.App().IsTerminated());
    m_pSession->ExitGame();
    EXPECT_TRUE(m_Game.App().IsTerminated());
    // The end was asked for just to see the flag, so it is taken back before the fixture stops the
    // session and the program.
    m_Game.App().Terminate(TSFalse);
}

// Needs no program, as the computation is static and takes its input from the event alone.
TEST(FrontEnd, LoadingProgressIsTheShareOfPassesAndItemsTruncated)
{
    struct SCase
    {
        // The item counts as done, so the share is the pass plus (item + 1) / items, divided by
        // the passes. Pass 1 of 2 with item 1 of 3 gives (1 + 2/3) / 2 = 0.833, cut to 83; pass 2
        // of 3 with item 0 of 4 gives 2.25 / 3 = 75.
        TSI32 iPass, iPasses, iItem, iItems, iPercent;
    } const arrCases[] = {
        {2, 3, 0, 4, 75},  // single precision gives 75, not 74
        {0, 3, 0, 1, 33},  // the one item of the first pass
        {2, 3, 3, 4, 100}, // the last item of the last pass
        {5, 3, 9, 4, 100}, // indices past their counts count as the last
        {-1, 3, 0, 1, 0},  // before the first pass
        {1, 3, 0, 0, -1},  // no items: no progress
        {0, 0, 0, 1, -1},  // no passes: no progress
        {1, 2, 1, 3, 83},
    };
    for (SCase const & Case : arrCases)
    {
        gSWorldEventLoad Event;
        Event.m_iPass      = Case.iPass;
        Event.m_iPassCount = Case.iPasses;
        Event.m_iItem      = Case.iItem;
        Event.m_iItemCount = Case.iItems;
        EXPECT_EQ(gCHUDFileManager::ComputeLoadingProgress(Event), Case.iPercent)
            << Case.iPass << "/" << Case.iPasses << " " << Case.iItem << "/" << Case.iItems;
    }
}

TEST_F(Session, ANewGameHearsItsWorldsLoadEvents)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostNewGame();
    FrontEnd.OnProcessEvent();
    // "World" has its system sector and one sector (the fountain's): its
    // last load event is that sector, the one item of the last of three
    // passes.
    EXPECT_EQ(gCHUDFileManager::GetLoadingProgress(), 100);
    // Once the load is over, the front end hears no more.
    FrontEnd.OnAppStateChanged(0, 2);
    gSWorldEventLoad Event;
    // An event of the first of three passes can give at most 33 percent. Had the front end still
    // listened, the progress would have fallen from 100.
    Event.m_iPass      = 0;
    Event.m_iPassCount = 3;
    Event.m_iItemCount = 1;
    gCWorldEventSource::GetInstance().SendWorldEvent(gEWorldEvent_Load, nullptr, &Event);
    EXPECT_EQ(gCHUDFileManager::GetLoadingProgress(), 100);
}
