// The routine entries of special characters (attackers, watchers, corpses
// and poses) and the callbacks routine states install.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Each test builds its characters, runs an entry by name with Call and then reads what it left
    // behind: AI mode, current task, target, hit points and the recorded script calls. The result
    // of the call alone says little, because a full entry returns 1 in these tests even when it
    // stopped early.
    class RoutineEntries : public CReactionWorld
    {
    protected:
        // Calls of the scripts named here are recorded as name, self, other and a number joined by
        // colons, for example AssessPlayerAtGate:Guard:PC_Hero:0. CallsOf is asked in these tests
        // only for names from this list.
        RoutineEntries()
            : CReactionWorld({"IsInPlayerParty", "ContinueRoutine", "EquipBestWeapons", "Reset", "Interrupt",
                              "StartSayBeginTask", "AssessPlayerAtGate", "AssessPlayerOnAnimalSleep", "AssessPlayer",
                              "AssessActive"})
        {
        }
        // An empty text means that no AI state was given, which is what the pose entries and a
        // companion's entries must leave.
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
        static gEAIMode    Mode(Entity const & a_Self) { return Routine(a_Self)->GetAIMode(); }
        static void        Wound(Entity const & a_Self)
        {
            // Sets full health, 100 of 100, so that a later 0 or 100 shows whether the entry took
            // the life away. Both calls set the value outright, so earlier hit points do not
            // matter.
            PSSkills Skills(a_Self);
            Skills.SetMaxHitPoints(100, gESkillModifier_SetToValue);
            Skills.SetHitPoints(100, gESkillModifier_SetToValue);
        }
    };
} // namespace

TEST_F(RoutineEntries, ACompanionLivesByThePlainRoutineWhateverItsEntry)
{
    Entity const Hero = this->Hero();
    for (char const * pcEntry : {"_Rtn_Base", "Rtn_AttackPlayer", "Rtn_AmbientObserve"})
    {
        Entity const Friend = Fighter((std::string("Friend_") + pcEntry).c_str());
        // The answer is tied to this character's name, so every pass needs a character of its own,
        // named after the entry.
        AnswerFor("IsInPlayerParty", ScriptLog::NameOf(Friend), 1);
        Calls();
        // The base entry answers 0 to say that nothing may follow. The two entries built on it
        // hand the companion to ContinueRoutine just the same, but report 1.
        EXPECT_EQ(Call(pcEntry, Friend), std::string(pcEntry) == "_Rtn_Base" ? 0 : 1) << pcEntry;
        EXPECT_EQ(CallsOf("ContinueRoutine"),
                  std::vector<std::string>{"ContinueRoutine:" + ScriptLog::NameOf(Friend) + ":None:0"})
            << pcEntry;
        EXPECT_EQ(Mode(Friend), gEAIMode_Routine) << pcEntry << ": no attack, no watching";
        EXPECT_EQ(Task(Friend), "") << pcEntry;
    }
    (void)Hero;
}

// The base entry's result works as a gate. With 1, for the living wolf, the attack or the watching
// follows. With 0, for the corpse, the task of its condition stays and the rest of the entry is
// skipped.
TEST_F(RoutineEntries, AttackersAndWatchersActOnlyAfterAPlainReset)
{
    Entity const Hero    = this->Hero();
    Entity const Monster = Fighter("Monster", gESpecies_Wolf);
    EXPECT_EQ(Call("_Rtn_Base", Monster), 1);
    EXPECT_EQ(Call("Rtn_AttackPlayer", Monster), 1);
    EXPECT_EQ(Mode(Monster), gEAIMode_Attack);
    EXPECT_EQ(static_cast<gEReason>(Npc(Monster)->GetReason()), gEReason_Enemy);
    EXPECT_EQ(TargetName(Monster), "PC_Hero");

    Entity const Watcher = Fighter("Watcher");
    EXPECT_EQ(Call("Rtn_AmbientObserve", Watcher), 1);
    EXPECT_EQ(Task(Watcher), "ZS_AmbientObserve");
    // Watching is a task inside routine mode, whereas the attack above changes the mode itself.
    EXPECT_EQ(Mode(Watcher), gEAIMode_Routine);
    EXPECT_EQ(TargetName(Watcher), "PC_Hero");

    // Dead or knocked down: the reset starts that, and nothing else.
    Entity const Corpse = Fighter("Corpse", gESpecies_Wolf, gEGuild_None, gEAIMode_Dead);
    EXPECT_EQ(Call("_Rtn_Base", Corpse), 0);
    EXPECT_EQ(Call("Rtn_AttackPlayer", Corpse), 1);
    EXPECT_EQ(Mode(Corpse), gEAIMode_Dead);
    EXPECT_EQ(Task(Corpse), "ZS_Dead");
    Entity const Down = Fighter("Down", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    EXPECT_EQ(Call("Rtn_AmbientObserve", Down), 1);
    // The call returned 1 although no watching began; only the task shows that standing up came
    // first.
    EXPECT_EQ(Task(Down), "ZS_StandUp");
    (void)Hero;
}

TEST_F(RoutineEntries, CorpsesAndPosesStayAsTheyAre)
{
    Entity const Dead = Fighter("Dead");
    // Hit points are needed first, or the drop to 0 below would prove nothing.
    Wound(Dead);
    EXPECT_EQ(Call("Rtn_Dead", Dead), 1);
    EXPECT_TRUE(Npc(Dead)->GetRansacked());
    EXPECT_EQ(PSSkills(Dead).GetHitPoints(), 0);
    EXPECT_EQ(Mode(Dead), gEAIMode_Dead);
    EXPECT_EQ(Task(Dead), "ZS_Dead");

    struct SCase
    {
        char const * pcEntry;
        char const * pcAction;
        gEAIMode     enuMode;
    };
    // The action cannot be derived from the entry's name, since Rtn_Sara plays Ambient, so both
    // are listed. Sara is also the one case that ends in mode Down instead of Dead.
    SCase const arrCases[] = {{"Rtn_SitDead", "SitDead", gEAIMode_Dead},
                              {"Rtn_LieDead", "LieDead", gEAIMode_Dead},
                              {"Rtn_BoneHeap", "BoneHeap", gEAIMode_Dead},
                              {"Rtn_Sara", "Ambient", gEAIMode_Down}};
    for (SCase const & Case : arrCases)
    {
        // Without a skills component the pose is taken all the same: its
        // loop plays endlessly on the body.
        std::string const strName = std::string("Pose_") + Case.pcAction;
        Entity const      Pose    = Character(strName.c_str(), gEAIMode_Routine);
        // The expected motion name comes from the same kind of query by action and phase, so the
        // test does not depend on how such names are put together.
        std::string const strLoop = Pose.GetAni(bCString(Case.pcAction), bCString("Loop"), 1, false, 0, 0).GetText();
        // The actor with this motion and the body must both be there before the entry is called,
        // as the entry starts the loop at once.
        g_WriteCombatTestActor(m_Game, {{strLoop.c_str(), 1.0f}});
        g_GiveAnimatedBody(Pose);
        EXPECT_EQ(Call(Case.pcEntry, Pose), 1) << Case.pcEntry;
        EXPECT_TRUE(Npc(Pose)->GetRansacked()) << Case.pcEntry;
        EXPECT_EQ(Mode(Pose), Case.enuMode) << Case.pcEntry;
        EXPECT_EQ(Task(Pose), "") << Case.pcEntry << ": no AI state";
        EXPECT_EQ(g_BodyMotion(Pose), strLoop) << Case.pcEntry;
        ASSERT_NE(g_BodyPlay(Pose), nullptr) << Case.pcEntry;
        // A count of -1 means endless; with a finite one the pose would end after its last loop.
        EXPECT_EQ(g_BodyPlay(Pose)->GetNumLoops(), -1) << Case.pcEntry;
        EXPECT_EQ(g_BodyPlay(Pose)->GetPlayMode(), AnimKit::PlayMode_Forward) << Case.pcEntry;
        EXPECT_FLOAT_EQ(g_BodyPlay(Pose)->GetPlaySpeed(), 1.0f) << Case.pcEntry;
    }
    // The characters in the loop have no skills component, so hit points are checked on a separate
    // one. Rtn_Dead took them to 0, Rtn_Sara must leave all 100.
    Entity const Sara = Fighter("Sara");
    Wound(Sara);
    Call("Rtn_Sara", Sara);
    EXPECT_EQ(PSSkills(Sara).GetHitPoints(), 100) << "alive";
    EXPECT_EQ(static_cast<gEAniState>(Routine(Sara)->GetAniState()), gEAniState_Down);
}

TEST_F(RoutineEntries, TheCallbacksAskTheirPerceptionScripts)
{
    Entity const Hero  = this->Hero();
    Entity const Guard = Fighter("Guard");
    Entity const Boar  = Fighter("Boar", gESpecies_Boar);
    struct SCase
    {
        char const * pcCallback;
        Entity       Self;
        char const * pcScript;
        std::string  strCall;
    };
    // The character running the callback is not in every case the one that assesses. Guard and
    // Boar assess the hero from their own callbacks, but OnPlayer runs on the hero and makes Guard
    // the self of the script. OnRoutine lets Guard assess another character, the Boar.
    SCase const arrCases[] = {
        {"OnGateGuard", Guard, "AssessPlayerAtGate", "AssessPlayerAtGate:Guard:PC_Hero:0"},
        {"OnAnimalSleep", Boar, "AssessPlayerOnAnimalSleep", "AssessPlayerOnAnimalSleep:Boar:PC_Hero:0"},
        {"OnPlayer", Hero, "AssessPlayer", "AssessPlayer:Guard:PC_Hero:0"},
        {"OnRoutine", Guard, "AssessActive", "AssessActive:Guard:Boar:0"},
    };
    for (SCase const & Case : arrCases)
    {
        Calls();
        RunCallback(Case.pcCallback, Case.Self);
        std::vector<std::string> const arrCalls = CallsOf(Case.pcScript);
        // Only the presence of the call is checked, so further calls of the same script for other
        // characters in the world do no harm.
        EXPECT_NE(std::find(arrCalls.begin(), arrCalls.end(), Case.strCall), arrCalls.end()) << Case.pcCallback;
    }
    // The check below looks at the whole record, so calls left from the last case have to be
    // cleared first.
    Calls();
    RunCallback("OnSleep", Guard);
    EXPECT_TRUE(Calls().empty()) << "a sleeper notices nothing";
}

TEST_F(RoutineEntries, TheTestRoutinesHangAroundOrWalkThroughEveryKindOfPoint)
{
    Entity const Tester = Fighter("Tester");
    EXPECT_EQ(Call("Rtn_CombatTest", Tester), 1);
    EXPECT_EQ(Task(Tester), "ZS_HangAround");

    // The test mode is static and outlives a single call. It is switched off here so that the true
    // below can only come from Rtn_Test, and again afterwards so that it does not leak into what
    // follows.
    ScriptActionTimer::SetTestMode(false);
    EXPECT_EQ(Call("Rtn_Test", Tester), 1);
    EXPECT_TRUE(ScriptActionTimer::GetTestMode());
    EXPECT_EQ(Task(Tester), "ZS_Test_Human");
    ScriptActionTimer::SetTestMode(false);

    // One point of each kind, in the turns' order.
    std::vector<gEInteractionUseType> const arrUses = {
        gEInteractionUseType_Bard,          gEInteractionUseType_Boss,          gEInteractionUseType_SweepFloor,
        gEInteractionUseType_Dance,         gEInteractionUseType_DigGround,     gEInteractionUseType_Fieldwork,
        gEInteractionUseType_Flute,         gEInteractionUseType_Guard,         gEInteractionUseType_LookAt,
        gEInteractionUseType_Pace,          gEInteractionUseType_Pee,           gEInteractionUseType_PickGround,
        gEInteractionUseType_PracticeStaff, gEInteractionUseType_Preach,        gEInteractionUseType_SitGround,
        gEInteractionUseType_SleepGround,   gEInteractionUseType_Stand,         gEInteractionUseType_Trader,
        gEInteractionUseType_TakeCarryable, gEInteractionUseType_DropCarryable, gEInteractionUseType_Goldsmith,
        gEInteractionUseType_Forge,         gEInteractionUseType_Anvil,         gEInteractionUseType_CoolWeapon,
        gEInteractionUseType_GrindStone,    gEInteractionUseType_Alchemy,       gEInteractionUseType_Bathtub,
        gEInteractionUseType_Barbecue,      gEInteractionUseType_Bed,           gEInteractionUseType_Bench,
        gEInteractionUseType_Bookstand,     gEInteractionUseType_Cauldron,      gEInteractionUseType_Chest,
        gEInteractionUseType_Cupboard,      gEInteractionUseType_Fountain,      gEInteractionUseType_PickOre,
        gEInteractionUseType_SawLog,        gEInteractionUseType_Stool,         gEInteractionUseType_Stove,
        gEInteractionUseType_Throne,        gEInteractionUseType_Waterpipe,     gEInteractionUseType_WriteScroll};
    ASSERT_EQ(arrUses.size(), 42u);
    Add<gCInteraction_PS>(Tester);
    std::vector<std::string> arrExpected;
    // The index becomes the point's name, Point_0 for Bard up to Point_41 for WriteScroll, so the
    // order of the list above is itself part of what is tested.
    for (std::size_t i = 0; i < arrUses.size(); ++i)
    {
        std::string const strName  = "Point_" + std::to_string(i);
        eCDynamicEntity * pPoint   = Make(strName.c_str(), bCVector(100.0f + 50.0f * static_cast<float>(i), 0, 0));
        auto *            pUseType = Add<gCInteraction_PS>(pPoint);
        pUseType->SetUseType(bTPropertyContainer<gEInteractionUseType>(arrUses[i]));
        arrExpected.push_back("BeginInteraction:Tester:" + strName);
    }
    // One turn in each round finds no point and begins nothing. It makes the round 43 turns long
    // and marks where a new one starts.
    arrExpected.push_back("");
    // Comes after the last point has its use type, so that the state's searches start from fresh
    // entity lists.
    Entity::ClearEntityLists();

    gCScriptProcessingUnit & Unit = Routine(Tester)->GetSPU();
    Unit.SetSelfEntity(Tester.GetInstance());
    std::vector<std::string> arrTurns;
    // Two rounds, 86 turns, are enough from any starting turn: the empty turn lies at index 42 at
    // the latest, and the full round after it then ends at index 85, the last one recorded.
    for (std::size_t i = 0; i < 2 * arrExpected.size(); ++i)
    {
        ScriptLog::Take();
        // The state is set anew before each run, so every run is one turn from its beginning, and
        // the log emptied above holds that turn alone.
        Unit.SetCurrentAIState(bCString("ZS_Test_Human"));
        gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_Test_Human"), Unit.GetStack(), &Unit);
        std::vector<std::string> const arrBegun = Logged("BeginInteraction");
        ASSERT_LE(arrBegun.size(), 1u);
        arrTurns.push_back(arrBegun.empty() ? "" : arrBegun[0]);
    }
    // The turn is shared by the whole program: start where it stands.
    auto const itRest = std::find(arrTurns.begin(), arrTurns.end(), "");
    ASSERT_NE(itRest, arrTurns.end());
    // Counting starts right after the empty turn. If the first recorded turn was Point_40, the
    // empty one is at index 2, and the comparison runs from index 3 to 45.
    std::size_t const uStart = static_cast<std::size_t>(itRest - arrTurns.begin()) + 1;
    for (std::size_t i = 0; i < arrExpected.size(); ++i)
        EXPECT_EQ(arrTurns[uStart + i], arrExpected[i]) << "turn " << i + 1;
}
