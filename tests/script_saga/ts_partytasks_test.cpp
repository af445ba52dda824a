// Keeping an NPC with the player: the follow distance by the place in the
// party, the start, stop and sprint thresholds, the antimagic end of a
// summoned companion, waiting outside the party area and rejoining, the
// guide's wait, and the arena fighter's attack.

#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Drives the follow, wait, guide and arena AI states one step at a time in a simulated world
    // and checks what each step leaves behind. A test places its entities, then either runs a
    // state through RunState with a chosen state time or fires a task callback with RunCallback.
    // It reads the outcome from the current state or task, the recorded script calls, the spoken
    // lines or m_arrGotos. Walks are recorded instead of performed, so distances change only when
    // a test moves someone. The table of AI answers lives outside the fixture, so SetUp fills it
    // and TearDown must empty it.
    class PartyTasks : public CReactionWorld
    {
    protected:
        PartyTasks()
            : CReactionWorld({"IsHumanoid", "IsInPlayerParty", "WaitPlayerParty", "JoinPlayerParty", "EquipBestWeapons",
                              "ContinueRoutine", "AssessActive", "ResumeTask", "_AI_Goto_Ext", "_AI_StandUp",
                              "_AI_HoldInventoryItems", "SelectWeapon"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
            // The lambda captures this fixture, so the entry must not outlive the test; TearDown
            // removes it.
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                // Writes a walk as target, walk mode and goto kind, so a sprint to the player
                // reads "PC_Hero:3:1". Without an argument record nothing is noted, yet the
                // command still answers TSTrue.
                if (pRecord)
                    m_arrGotos.push_back(ScriptLog::NameOf(pRecord->Target) + ":" + std::to_string(pRecord->WalkMode) +
                                         ":" + std::to_string(pRecord->GotoKind));
                return TSTrue;
            };
        }
        void TearDown() override
        {
            // Drops the walk recorder before the fixture dies; a later walk would otherwise write
            // into a destroyed m_arrGotos.
            scriptworld::AIAnswers().clear();
            ResetVoiceLineMemory();
            CReactionWorld::TearDown();
        }
        // Enters the state with that state time and runs it once.
        static void RunState(Entity const & a_Self, Entity const & a_Target, char const * a_pcState,
                             float a_fStateTime = 0.0f)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            // The states measure against the current target, so it has to be in place before the
            // script runs.
            Target(a_Self, a_Target);
            Unit.SetCurrentAIState(bCString(a_pcState));
            // Set after the state, so that the script sees exactly this time whatever entering the
            // state does to the count. The half-second and one-second limits in the tests rely on
            // it.
            Unit.AISetStateTime(a_fStateTime);
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        // A companion in the player's party, the given distance behind him.
        Entity Companion(char const * a_pcName, Entity const & a_Player, float a_fDistance)
        {
            // The distance counts from the origin along negative Z, not from a_Player, so it holds
            // only for a player standing at the origin.
            Entity const Result =
                Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, -a_fDistance));
            EXPECT_TRUE(PSParty(a_Player).AddToParty(Result));
            // Membership is kept twice: in the party component, which gives the place in the
            // party, and in this scripted answer to IsInPlayerParty. Setting one does not change
            // the other.
            AnswerFor("IsInPlayerParty", a_pcName, 1);
            return Result;
        }

        // Walks in the order they were asked for. The list grows over the whole test unless the
        // test clears it.
        std::vector<std::string> m_arrGotos;
    };
} // namespace

// 150 per place behind 250 among those that do not wait: the first walks
// beyond 400 + 50, the second beyond 550 + 50, and the second moves up
// when the first waits. Nothing is looked at before half a second.
TEST_F(PartyTasks, FollowDistanceByPlaceInTheParty)
{
    Entity const Player = Hero();
    // The order of these two calls fixes the places: First gets 250 + 150 = 400, Second 250 + 300
    // = 550.
    Entity const First  = Companion("First", Player, 450);
    Entity const Second = Companion("Second", Player, 600);
    ASSERT_EQ(PSParty(Player).GetPartyMembers(false).size(), 2u);
    struct SCase
    {
        Entity const * pSelf;
        float          fDistance;
        float          fStateTime;
        char const *   pcState;
    };
    // Pairs on both sides of each limit: 450 stays and 451 walks for First, 600 and 601 for
    // Second. The row at 900 would walk by distance, but exactly 0.5 seconds is not yet enough.
    SCase const arrCases[] = {
        {&First, 450, 0.6f, "ZS_FollowPlayer_Stand"}, {&First, 451, 0.6f, "ZS_FollowPlayer_Goto"},
        {&First, 900, 0.5f, "ZS_FollowPlayer_Stand"}, {&Second, 600, 0.6f, "ZS_FollowPlayer_Stand"},
        {&Second, 601, 0.6f, "ZS_FollowPlayer_Goto"},
    };
    for (SCase const & Case : arrCases)
    {
        MoveTo(*Case.pSelf, bCVector(0, 0, -Case.fDistance));
        RunState(*Case.pSelf, Player, "ZS_FollowPlayer_Stand", Case.fStateTime);
        EXPECT_EQ(State(*Case.pSelf), Case.pcState) << Case.fDistance << " after " << Case.fStateTime;
    }
    EXPECT_FLOAT_EQ(Routine(Second)->GetSPU().AIGetStateTime(), 0.0f) << "the check starts the count again";
    Get<gCParty_PS>(First)->SetWaiting(true);
    // With First passed over, Second has the first place and its limit drops from 600 to 450, so
    // 451 is just far enough.
    MoveTo(Second, bCVector(0, 0, -451));
    RunState(Second, Player, "ZS_FollowPlayer_Stand", 0.6f);
    EXPECT_EQ(State(Second), "ZS_FollowPlayer_Goto") << "the first waits";
}

// The catch-up walk runs, sprinting beyond the follow distance + 300, and
// ends within the follow distance - 50.
TEST_F(PartyTasks, CatchUpWalkRunsSprintsAndStops)
{
    Entity const Player   = Hero();
    // Alone in the party, the follower has the follow distance 400: it sprints beyond 700 and
    // stops at 350.
    Entity const Follower = Companion("Follower", Player, 701);
    RunState(Follower, Player, "ZS_FollowPlayer_Goto");
    MoveTo(Follower, bCVector(0, 0, -700));
    RunState(Follower, Player, "ZS_FollowPlayer_Goto");
    EXPECT_EQ(m_arrGotos, (std::vector<std::string>{"PC_Hero:3:1", "PC_Hero:2:1"}));
    EXPECT_EQ(State(Follower), "ZS_FollowPlayer_Stand");
    // Empties the log, so that each row below finds only the line of its own callback.
    ScriptLog::Take();
    // The pace the walk goes on in (walking: the stopped walk keeps it).
    struct SCase
    {
        float              fDistance;
        char const *       pcLine;
        gECharMovementMode enuPace;
    };
    SCase const arrCases[] = {
        {701, "UpdateGotoMovementMode:Follower:3", gECharMovementMode_Sprint},
        {700, "UpdateGotoMovementMode:Follower:2", gECharMovementMode_Run},
        {351, "UpdateGotoMovementMode:Follower:2", gECharMovementMode_Run},
        {350, "StopAIGoto:Follower:1", gECharMovementMode_Walk},
    };
    gCNavigation_PS * const pNavigation = Get<gCNavigation_PS>(Follower);
    for (SCase const & Case : arrCases)
    {
        // The stopping row leaves this state, so state, goto status and pace are put back for each
        // row and no row depends on the one before.
        Routine(Follower)->GetSPU().SetCurrentAIState(bCString("ZS_FollowPlayer_Goto"));
        pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
        // Starting from Walk shows that the callback itself raises the pace to Run or Sprint.
        pNavigation->SetWishedMovementMode(gECharMovementMode_Walk);
        MoveTo(Follower, bCVector(0, 0, -Case.fDistance));
        RunCallback("OnFollowPlayer_Goto", Follower);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        // Comparing the whole log also proves that a step either changes the pace or stops the
        // walk, never both.
        EXPECT_EQ(arrLog, std::vector<std::string>{Case.pcLine}) << Case.fDistance;
        EXPECT_EQ(pNavigation->GetWishedMovementMode(), Case.enuPace) << Case.fDistance;
    }
    EXPECT_EQ(State(Follower), "ZS_FollowPlayer_Stand");
}

// A summoned companion in antimagic ends with its routine; one outside
// its party area waits there, ready to rejoin.
TEST_F(PartyTasks, AntimagicAndPartyArea)
{
    Entity const Player = Hero();
    Entity const Summon = Companion("Summon", Player, 300);
    Get<gCParty_PS>(Summon)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_Summoned));
    // RunCallback is used here without RunState, which would have set the target.
    Target(Summon, Player);
    RunCallback("OnFollowPlayer", Summon);
    EXPECT_EQ(Routine(Summon)->GetRoutine().GetScriptName(), bCString(gCScriptRoutine_PS::ms_pcDefaultRoutine))
        << "no antimagic here";
    Entity::SetInAreaWithProperty(Summon, bCString("Antimagic"), true);
    RunCallback("OnFollowPlayer", Summon);
    EXPECT_EQ(Routine(Summon)->GetRoutine().GetScriptName(), bCString("Rtn_DestroySummoned"));

    Entity const Farmer = Companion("Farmer", Player, 300);
    Get<gCParty_PS>(Farmer)->SetPartyArea(bCString("Farm"));
    Target(Farmer, Player);
    // The player's place decides, not the farmer's: only the player is ever put on the farm here.
    Entity::SetInAreaWithProperty(Player, bCString("Farm"), true);
    RunCallback("OnFollowPlayer", Farmer);
    EXPECT_TRUE(CallsOf("WaitPlayerParty").empty()) << "the player is on the farm";
    Entity::SetInAreaWithProperty(Player, bCString("Farm"), false);
    RunCallback("OnFollowPlayer", Farmer);
    EXPECT_EQ(CallsOf("WaitPlayerParty"), std::vector<std::string>{"WaitPlayerParty:Farmer:None:0"});
    // Set by the callback itself; without it the waiting loop would not take the companion back.
    EXPECT_TRUE(Get<gCParty_PS>(Farmer)->GetAutoRejoin());
    EXPECT_STREQ(Routine(Farmer)->GetCurrentTask().GetText(), "ZS_WaitForPlayer");
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Farmer:PC_Hero:PartyWait:0:0"});
}

// Rejoining, once a second: only with AutoRejoin and the player back in
// the area, near or with the companion outside it; a companion no longer
// in the party goes back to its routine.
TEST_F(PartyTasks, WaitingCompanionRejoins)
{
    Entity const Player = Hero(bCVector(0, 0, 1500));
    Entity const Farmer = Companion("Farmer", Player, 0);
    Get<gCParty_PS>(Farmer)->SetPartyArea(bCString("Farm"));
    Entity::SetInAreaWithProperty(Farmer, bCString("Farm"), true);
    struct SCase
    {
        bool         bAutoRejoin;
        bool         bPlayerInArea;
        float        fPlayerAt;
        bool         bSelfInArea;
        float        fStateTime;
        bool         bRejoins;
        char const * pcWhy;
    };
    // Each of the first four rows breaks one condition of the "near" row, so a refusal has a
    // single cause. The last row shows that distance stops mattering once the companion is outside
    // the area.
    SCase const arrCases[] = {
        {true, true, 900, true, 1.0f, false, "not a second yet"},
        {true, false, 900, true, 1.1f, false, "the player outside the area"},
        {false, true, 900, true, 1.1f, false, "no AutoRejoin"},
        {true, true, 1000, true, 1.1f, false, "both in the area, the player not near"},
        {true, true, 999, true, 1.1f, true, "near"},
        {true, true, 5000, false, 1.1f, true, "self outside the area"},
    };
    for (SCase const & Case : arrCases)
    {
        Get<gCParty_PS>(Farmer)->SetAutoRejoin(Case.bAutoRejoin);
        Entity::SetInAreaWithProperty(Player, bCString("Farm"), Case.bPlayerInArea);
        Entity::SetInAreaWithProperty(Farmer, bCString("Farm"), Case.bSelfInArea);
        MoveTo(Player, bCVector(0, 0, Case.fPlayerAt));
        // Called only to drop the calls of earlier rows; otherwise the join of the "near" row
        // would be counted again in the next one.
        Calls();
        RunState(Farmer, Player, "ZS_WaitForPlayer_Loop", Case.fStateTime);
        EXPECT_EQ(CallsOf("JoinPlayerParty").size(), Case.bRejoins ? 1u : 0u) << Case.pcWhy;
        // The row at exactly 1.0 is left out, because no check has taken place there and the count
        // runs on.
        if (!Case.bRejoins && Case.fStateTime > 1.0f)
        {
            EXPECT_FLOAT_EQ(Routine(Farmer)->GetSPU().AIGetStateTime(), 0.0f) << Case.pcWhy;
        }
    }
    EXPECT_STREQ(Routine(Farmer)->GetCurrentTask().GetText(), "ZS_FollowPlayer");
    // Changes only the scripted answer. All else stays as in the last row, which rejoined, so the
    // return to the routine comes from the membership alone.
    AnswerFor("IsInPlayerParty", "Farmer", 0);
    RunState(Farmer, Player, "ZS_WaitForPlayer_Loop", 1.1f);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Farmer:None:0"});
}

// The guide waits only for a player more than 1000 away and farther from
// the destination than the guide; it goes on once he is within 800.
TEST_F(PartyTasks, GuideWaitsForAPlayerFarBehind)
{
    Entity const Destination = Entity(Make("Destination", bCVector(0, 0, 3000)));
    Entity const Guide       = Fighter("Guide");
    Entity const Player      = Hero(bCVector(0, 0, -900));
    PSNavigation(Guide).SetCurrentDestinationPoint(Destination);
    Target(Guide, Player);
    RunState(Guide, Player, "ZS_GuidePlayer_Loop");
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Destination:2:1"}) << "the guide's walk mode, Run by default";
    // Leaves only the second walk for the comparison at the end of the test.
    m_arrGotos.clear();
    RunCallback("OnGuidePlayer", Guide);
    EXPECT_EQ(State(Guide), "ZS_GuidePlayer_Loop") << "within 1000";
    // The player is 4500 from the guide, but 1500 from the destination against the guide's 3000,
    // so distance alone does not make the guide wait.
    MoveTo(Player, bCVector(0, 0, 4500));
    RunCallback("OnGuidePlayer", Guide);
    EXPECT_EQ(State(Guide), "ZS_GuidePlayer_Loop") << "ahead, nearer the destination";
    // Now both conditions hold: 1001 from the guide, and 4001 from the destination against 3000.
    MoveTo(Player, bCVector(0, 0, -1001));
    RunCallback("OnGuidePlayer", Guide);
    EXPECT_EQ(State(Guide), "ZS_GuidePlayer_Wait");

    RunState(Guide, Player, "ZS_GuidePlayer_Wait");
    EXPECT_EQ(State(Guide), "ZS_GuidePlayer_Wait") << "still far";
    // Waiting starts beyond 1000 and ends within 800, so a player hovering around one limit does
    // not make the guide switch back and forth.
    MoveTo(Player, bCVector(0, 0, -799));
    RunState(Guide, Player, "ZS_GuidePlayer_Wait");
    EXPECT_EQ(State(Guide), "ZS_GuidePlayer_Loop");
    std::vector<std::string> const arrSpoken = Spoken();
    // One line for the whole test, though the waiting state ran twice. The assertion also guards
    // the access to the first element below.
    ASSERT_EQ(arrSpoken.size(), 1u);
    // Compares the first 25 characters only, which leaves the rest of the line name, such as the
    // variant's last digit, open.
    EXPECT_EQ(arrSpoken[0].compare(0, 25, "Guide:PC_Hero:PartyGuide0"), 0) << arrSpoken[0];
    // The walk to the destination with the guide's walk mode.
    Get<gCNavigation_PS>(Guide)->SetGuideWalkMode(bTPropertyContainer<gEWalkMode>(gEWalkMode_Walk));
    RunState(Guide, Player, "ZS_GuidePlayer_Loop");
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Destination:1:1"});
}

// The arena fighter arms, heals and walks in, then attacks once the
// player's zone is its destination.
TEST_F(PartyTasks, ArenaFighterAttacksInTheArena)
{
    Entity const Arena     = Entity(Make("Arena", bCVector(0, 0, 500)));
    Entity const Gladiator = Fighter("Gladiator");
    Entity const Player    = Hero(bCVector(0, 0, 800));
    PSNavigation(Gladiator).SetCurrentDestinationPoint(Arena);
    // Gives the healing a known goal: after ZS_Arena the hit points must stand at 40.
    Get<gCSkills_PS>(Gladiator)->SetSkillBaseValue(gESkill_Stat_HP, 40);
    RunState(Gladiator, Player, "ZS_Arena");
    EXPECT_EQ(CallsOf("EquipBestWeapons"), std::vector<std::string>{"EquipBestWeapons:Gladiator:None:0"});
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Arena:2:1"});
    EXPECT_EQ(PSSkills(Gladiator).GetTotal(gESkill_Atrib_HP), 40);
    EXPECT_EQ(State(Gladiator), "ZS_Arena_Loop");
    // Ties the state to the callback that the test then fires by hand.
    EXPECT_EQ(Routine(Gladiator)->GetSPU().AIGetTaskCallback(), bCString("OnArena"));
    RunCallback("OnArena", Gladiator);
    EXPECT_EQ(ModeOf(Gladiator), gEAIMode_Routine) << "the player is not in the arena";
    // Only the zone changes between the two callbacks. The player stays at 800, so the attack
    // depends on his zone being the fighter's destination and not on the distance.
    Get<gCNavigation_PS>(Player)->SetCurrentZoneEntityProxy(eCEntityProxy(Arena.GetInstance()));
    RunCallback("OnArena", Gladiator);
    EXPECT_EQ(ModeOf(Gladiator), gEAIMode_Attack);
    EXPECT_EQ(ReasonOf(Gladiator), gEReason_Arena);
}
