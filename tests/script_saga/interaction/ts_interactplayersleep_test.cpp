#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"
#include "script_saga/ts_voicerecordings.h"

// Sleeping in beds, and Zudedi's bed.

namespace
{
    TSF32 SleepTestSecond()
    {
        return 1.0f;
    }

    class PlayerSleeping : public CInteractionWorld
    {
    protected:
        PlayerSleeping()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldInventoryItems",
                                 "_AI_AniStateAction", "AssessPlayerUseBed", "GetRoutineTime"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            effectstate::KnownImageEffects({"OverlayBlackScreen", "OverlayMovieStrips"});
            Answer("EndGoto", 1);
            Answer("AssessPlayerUseBed", 0);
            gCScriptProcessingUnit::SetFrameSecondsSource(&SleepTestSecond);
            InfoSystem::RemoveGameVariable(bCString("Henson_INQIsThere"));
            InfoSystem::RemoveGameVariable(bCString("Zudedi_GotSkull"));
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            InfoSystem::RemoveGameVariable(bCString("Henson_INQIsThere"));
            InfoSystem::RemoveGameVariable(bCString("Zudedi_GotSkull"));
            CInteractionWorld::TearDown();
        }
        // The sleeper's unit runs "PlayerSleep" as the sleep command does.
        static void Sleep(Entity const & a_Sleeper, std::intptr_t a_iHour)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Sleeper)->GetSPU();
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("PlayerSleep")),
                                new gSAIScriptArgs(a_Sleeper.GetInstance(), nullptr, a_iHour));
        }
    };
} // namespace

// The clock moves on to the hour: 22.0 to 6 is 8 hours, 5.5 to 6 half an
// hour, the present hour a whole day (an hour from data beyond the day
// wraps round it); the player's hit points and mana are full, whoever
// slept; the screen darkens for 3 seconds.
TEST_F(PlayerSleeping, PlayerSleepAdvancesTheClock)
{
    Entity const Player = User();
    Entity const Other  = Character("Sleeper", gEAIMode_Routine, bCVector(0.0f, 0.0f, 500.0f));
    struct SCase
    {
        float         fNow;
        std::intptr_t iHour;
        float         fHours;
        bool          bPlayerSleeps;
    };
    SCase const arrCases[] = {{22.0f, 6, 8.0f, true},
                              {5.5f, 6, 0.5f, true},
                              {8.0f, 8, 24.0f, true},
                              {6.0f, 30, 24.0f, false},
                              {6.0f, -18, 24.0f, true}};
    for (SCase const & Case : arrCases)
    {
        Entity const Sleeper = Case.bPlayerSleeps ? Player : Other;
        SetPlayingTime(3600.0);
        Entity::InjectWorldTime(Case.fNow);
        SetSkill(Player, gESkill_Stat_HP, 200);
        SetSkill(Player, gESkill_Atrib_HP, 10);
        SetSkill(Player, gESkill_Stat_MP, 50);
        SetSkill(Player, gESkill_Atrib_MP, 1);
        float const fBefore = Entity::GetPlayingTime();
        ScriptLog::Take();
        Sleep(Sleeper, Case.iHour);
        Frames(Sleeper, 1);
        EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << Case.fNow;
        EXPECT_NEAR(Entity::GetPlayingTime(), fBefore, 0.01f) << "the dark screen first";
        effectstate::AdvanceOverlay(60.0f);
        EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << "dark until the sleep is over";
        Frames(Sleeper, 3);
        EXPECT_NEAR(Entity::GetPlayingTime() - fBefore, Case.fHours, 0.01f) << Case.fNow << " to " << Case.iHour;
        effectstate::AdvanceOverlay(1.1f);
        EXPECT_EQ(effectstate::Overlay(), "") << "the dark screen blended out at the end, " << Case.fNow;
        EXPECT_EQ(PSSkills(Player).GetHitPoints(), 200) << Case.fNow;
        EXPECT_EQ(PSSkills(Player).GetManaPoints(), 50) << Case.fNow;
    }
}

// The world's clock itself moves on: the day turns past midnight (and
// the year after its last day), the minutes of the hour stay; a character
// at its routine whose part of the day changed takes up its routine anew,
// one whose part of the day is the same or who fights does not.
TEST_F(PlayerSleeping, TheNightTurnsTheDayAndTheRoutinesFollow)
{
    // The humans' parts of the day: night, day from 6, evening from 20.
    Answer("GetRoutineTime",
           [](Entity const &, Entity const &, std::intptr_t) -> std::intptr_t
           {
               float const fHour = Entity::GetWorldTime();
               return fHour < 6.0f ? 0 : (fHour < 20.0f ? 1 : 2);
           });
    Entity const Player   = User();
    Entity const Villager = Character("Villager", gEAIMode_Routine, bCVector(0.0f, 0.0f, 500.0f));
    Character("Fighter", gEAIMode_Attack, bCVector(0.0f, 0.0f, 900.0f));
    auto * pClock = static_cast<gCClock_PS *>(
        Entity::GetEntity(bCString("World_MCP")).GetInstance()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pClock, nullptr);
    struct SCase
    {
        TSU32         u32Year, u32Day, u32Hour, u32Minute;
        std::intptr_t iWakeUp;
        TSU32         u32ToYear, u32ToDay, u32ToHour, u32ToMinute;
        bool          bResumed; // the villager
    };
    SCase const arrCases[] = {
        {0, 1, 22, 0, 8, 0, 2, 8, 0, true},     // evening to the next morning
        {0, 2, 8, 0, 12, 0, 2, 12, 0, false},   // the same day, still day
        {0, 3, 23, 30, 23, 0, 4, 23, 0, false}, // half an hour short of a day
        {0, 4, 19, 15, 3, 0, 5, 3, 0, true},    // the day into the night
        {0, 364, 21, 0, 7, 1, 0, 7, 0, true},   // the year's last evening
    };
    for (SCase const & Case : arrCases)
    {
        pClock->SetYear(Case.u32Year);
        pClock->SetDay(Case.u32Day);
        pClock->SetHour(Case.u32Hour);
        pClock->SetMinute(Case.u32Minute);
        pClock->SetSecond(0);
        std::string const strCase = std::to_string(Case.u32Day) + " " + std::to_string(Case.u32Hour) + ":" +
                                    std::to_string(Case.u32Minute) + " to " + std::to_string(Case.iWakeUp);
        Calls();
        Sleep(Player, Case.iWakeUp);
        Frames(Player, 4);
        EXPECT_EQ(pClock->GetYear(), Case.u32ToYear) << strCase;
        EXPECT_EQ(pClock->GetDay(), Case.u32ToDay) << strCase;
        EXPECT_EQ(pClock->GetHour(), Case.u32ToHour) << strCase;
        EXPECT_EQ(pClock->GetMinute(), Case.u32ToMinute) << strCase;
        // (The sleeper's own unit, whose stack the function leaves empty,
        // asks its routine too.)
        std::vector<std::string> const arrResumed = Resumed();
        auto const                     CountOf    = [&arrResumed](std::string const & a_strName)
        { return std::count(arrResumed.begin(), arrResumed.end(), "ContinueRoutine:" + a_strName + ":None:0"); };
        EXPECT_EQ(CountOf(ScriptLog::NameOf(Villager)), Case.bResumed ? 1 : 0)
            << strCase << ": " << testing::PrintToString(arrResumed);
        EXPECT_EQ(CountOf("Fighter"), 0) << strCase;
    }
}

// Lying down: walk, empty hands, the bed's animation state; then the
// refusals: an attacker or a threatening character aiming at the player
// ("CantSleep", "GO_CantSleep" in the log, "PS_NoSleep"); a watcher does
// not refuse; a character objecting to the use refuses without a word.
TEST_F(PlayerSleeping, SleepIsRefusedWhileThreatened)
{
    // Frames of a millisecond: the refused player stays in his state.
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.001f; });
    Character("Bystander", gEAIMode_Routine, bCVector(0.0f, 0.0f, 400.0f));
    struct SCase
    {
        gEAIMode enuMode; // of the character aiming at the player; Routine: none
        bool     bRefused;
        bool     bSaid;
    };
    SCase const arrCases[] = {{gEAIMode_Attack, true, true},
                              {gEAIMode_Threaten, true, true},
                              {gEAIMode_Watch, false, false},
                              {gEAIMode_Routine, false, false}};
    int         iCase      = 0;
    // The refusal is heard in the common voice (the player has none here).
    g_RecordVoiceLine(m_Game, "NPC", "CantSleep");
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Bed" + std::to_string(iCase++);
        Entity const      Player  = User();
        Routine(Player)->GetSPU().StopOutput();
        if (Case.enuMode != gEAIMode_Routine)
        {
            Entity const Foe = Character(("Foe" + strName).c_str(), Case.enuMode, bCVector(0.0f, 0.0f, 600.0f));
            Target(Foe, Player);
        }
        Entity const Bed = Object(strName.c_str(), gEInteractionUseType_Bed, "PreInteract_Player_Sleep", "");
        ASSERT_TRUE(Begin(Player, Bed));
        ResetVoiceLineMemory();
        ScriptLog::Take();
        std::vector<std::string> const arrLines = Frames(Player, 3);
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_cauldron:0")) << strName;
        EXPECT_EQ(State(Player) == "PS_NoSleep", Case.bRefused) << strName << ": " << State(Player);
        EXPECT_EQ(Has(arrLines, "StartSaySVM:PC_Hero:PC_Hero:CantSleep:0:0"), Case.bSaid) << strName;
        EXPECT_EQ(Routine(Player)->GetSPU().IsOutputPlaying(), Case.bSaid) << strName;
        EXPECT_EQ(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"), Case.bRefused) << strName;
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// While the dialogue of the bed runs, the player sleeps; "Henson_INQIsThere"
// is taken away the first time; when no dialogue runs the use ends with
// the player's camera and the routine goes on.
TEST_F(PlayerSleeping, SleepStateEndsWithTheDialogue)
{
    Entity const Player = User();
    InfoSystem::SetGameVariable(bCString("Henson_INQIsThere"), 1);
    StartAIState(Player, None, gEAIMode_Talk, bCString("PS_Sleep"));
    Calls();
    std::vector<std::string> const arrLines = Frames(Player, 1);
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Henson_INQIsThere")));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_EQ(Resumed().size(), 1u);
}

// A sleeper in the bed's state whose body holds no motion (a loaded game:
// no save keeps one) lies down again at once: the lying-down motion (the
// bed state's begin phase from standing) plays, set at its end, and his
// sleep goes on once it holds its last frame. A sleeper whose body lies
// already keeps his motion as it is, and one standing is not laid down.
TEST_F(PlayerSleeping, ASleeperWhoseBodyHoldsNoMotionLiesAtOnce)
{
    char const * const pcLying = "Ani_SleepBed_Begin_L0_R0_D0_F0_P0_S2_B0";
    g_WriteCombatTestActor(m_Game, {{pcLying, 2.0f}});
    Entity const Player = User();
    g_GiveAnimatedBody(Player);
    PSRoutine(Player).SetAniState(gEAniState_SleepBed, gEAniState_Dummy0);
    StartAIState(Player, None, gEAIMode_Talk, bCString("PS_Sleep"));
    ASSERT_EQ(g_BodyMotion(Player), "none");
    Frames(Player, 1);
    ASSERT_EQ(g_BodyMotion(Player), pcLying);
    AnimKit::MotionInstance * const pPlay = g_BodyPlay(Player);
    ASSERT_NE(pPlay, nullptr);
    EXPECT_NEAR(pPlay->GetCurrentTime(), pPlay->GetMaxTime(), 0.01f) << "lying already, not lying down";
    EXPECT_EQ(State(Player), "PS_Sleep");
    EXPECT_TRUE(Resumed().empty()) << "no dialogue runs, but the sleep waits for the body first";
    // Lying: the next frames leave the motion where it is.
    Frames(Player, 1);
    EXPECT_EQ(g_BodyPlay(Player), pPlay);
    EXPECT_EQ(g_BodyMotion(Player), pcLying);

    // Standing in the sleep's state (no bed state): nothing is played.
    Entity const Other = Character("Standing", gEAIMode_Talk, bCVector(0.0f, 0.0f, 500.0f));
    g_GiveAnimatedBody(Other);
    StartAIState(Other, None, gEAIMode_Talk, bCString("PS_Sleep"));
    Frames(Other, 1);
    EXPECT_EQ(g_BodyMotion(Other), "none");
}

// A bed without a dialogue for the player keeps him lying there until he
// leaves.
TEST_F(PlayerSleeping, BedWithoutDialogueHoldsThePlayer)
{
    Entity const Player = User();
    Entity const Bed    = Object("Bed", gEInteractionUseType_Bed, "", "Interact_Player_Sleep");
    ASSERT_TRUE(Begin(Player, Bed));
    Calls();
    std::vector<std::string> const arrLines = Frames(Player, 4);
    EXPECT_EQ(State(Player), "ZS_Interact_Interact");
    EXPECT_EQ(effectstate::Overlay(), "") << "no letterbox without a dialogue";
    EXPECT_TRUE(Resumed().empty());
    AskToLeave(Player);
    EXPECT_TRUE(Has(Frames(Player, 1), "SetCurrentCameraByName:PC_Hero:cam_normal:1"));
}

// Zudedi's bed offers one use: with the skull and the quest running only
// the skull, without either only sleep, with no free slot neither. The
// skull put there sets "Zudedi_GotSkull" and leaves the inventory once.
TEST_F(PlayerSleeping, ZudedisBedOffersOneUse)
{
    eCTemplateEntity const * pSkull = MakeItem("It_Skull_Berta", gEItemUseType_None);
    auto *                   pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Zudedi_Cash"));
    ASSERT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
    pQuest->ReleaseReference();
    struct SCase
    {
        bool  bSkull;
        bool  bRunning;
        bool  bFreeSlot;
        TSI32 iSleep;
        TSI32 iSkullUse;
    };
    // The quest runs from the second case on (it does not go back).
    SCase const arrCases[] = {
        {true, false, true, 1, 0}, {true, true, true, 0, 1}, {false, true, true, 1, 0}, {true, true, false, 0, 0}};
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "ZudedisBed" + std::to_string(iCase++);
        Entity const      Player  = User();
        if (Case.bSkull)
            Give(Player, pSkull);
        if (Case.bRunning)
            pQuest->SetStatus(gEQuestStatus_Running, false, true);
        ASSERT_EQ(QuestManager::IsRunning(bCString("Zudedi_Cash")), Case.bRunning) << strName;
        Entity const Bed = Object(strName.c_str(), gEInteractionUseType_Bed);
        if (Case.bFreeSlot)
            Get<gCInteraction_PS>(Bed)->AccessSlots().Add(gCInteractionSlot());
        EXPECT_EQ(Call("CanInteract_Player_Sleep_ZudedisBed", Player, Bed), Case.iSleep) << strName;
        EXPECT_EQ(Call("CanInteract_Player_ZudedisBed", Player, Bed), Case.iSkullUse) << strName;
    }

    Entity const Player = User();
    Give(Player, pSkull, 2);
    Entity const Bed = Object("Zudedi_Bed", gEInteractionUseType_Bed, "", "Interact_Player_ZudedisBed");
    Get<gCInteraction_PS>(Bed)->AccessSlots().Add(gCInteractionSlot());
    ASSERT_TRUE(Begin(Player, Bed));
    Calls();
    Frames(Player, 4);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Zudedi_GotSkull")), 1);
    EXPECT_EQ(Held(Player, pSkull), 1);
    EXPECT_FALSE(PSInteraction(Bed).HasFreeSlot()) << "the skull lies there";
    EXPECT_EQ(Resumed().size(), 1u);
}
