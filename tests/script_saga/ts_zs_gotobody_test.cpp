// At a body: the dispatch by reason, inspecting and the bodies it
// settles, ransacking (half the gold, the lines, the weapon left behind),
// the enslaved player's wake-up hour, and fetching an item.

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_interaction_ps.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Fixture for running whole body states. The names passed to the base are the script calls the
    // tests answer through AnswerFor or look for in the call log, so a state that comes to depend
    // on another such call needs its name added here.
    class Body : public CReactionWorld
    {
    protected:
        Body()
            : CReactionWorld({"IsHumanoid", "ContinueRoutine", "EndGoto", "WantToInspect", "AssessWeaponOwner",
                              "PerceiveItem", "_AI_Goto_Ext", "_AI_HoldInventoryItems", "_AI_StandUp", "_AI_Delay",
                              "_AI_AniStateAction", "_AI_TakeItem", "_AI_SaySVM", "SelectWeapon"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
            m_pGold = MakeItem("It_Gold", gEItemUseType_None);
        }
        void TearDown() override
        {
            ResetVoiceLineMemory();
            CReactionWorld::TearDown();
        }
        // Enters the state and runs it as frames would: each instruction it
        // starts (a play, a wait) is ended before the next run, until the
        // state has finished a pass or left.
        static void RunThrough(Entity const & a_Self, Entity const & a_Target, char const * a_pcState)
        {
            // The unit is driven directly, so its self entity, the target and the current state
            // have to be in place before the first run.
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Target(a_Self, a_Target);
            Unit.SetCurrentAIState(bCString(a_pcState));
            // Ten runs are the ceiling, so a state that keeps starting instructions cannot hang
            // the test. Reaching it raises no failure here; the caller's expectations have to show
            // it.
            for (int iRun = 0; iRun < 10; ++iRun)
            {
                // Each run names a_pcState itself, whatever state the unit has moved to meanwhile.
                // The tests read that next state with State() afterwards.
                gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
                if (Unit.GetCurrentInstruction() == nullptr)
                    return;
                // Ends the pending play or wait at once, so that the next run goes on behind it
                // without game time having to pass.
                Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
            }
        }
        // A body with that much gold.
        Entity Corpse(char const * a_pcName, int a_iGold, gEAIMode a_enuMode = gEAIMode_Dead,
                      bCVector const & a_vecPosition = bCVector(0, 0, 100))
        {
            // The default place, 100 away, lies inside the reach of 200 that ransacking asks for;
            // a test of distance passes its own position.
            Entity const     Result     = Fighter(a_pcName, gESpecies_Human, gEGuild_None, a_enuMode, a_vecPosition);
            gCInventory_PS * pInventory = Get<gCInventory_PS>(Result);
            // With no gold no stack is created at all, which is the case Gold() answers through
            // its negative stack index.
            if (a_iGold > 0)
                pInventory->CreateItems(m_pGold, a_iGold, gEStackType_Normal);
            return Result;
        }
        static int Gold(Entity const & a_Entity)
        {
            PSInventory const Inventory(a_Entity);
            // The stack is looked up by the template name given to m_pGold in SetUp, so the two
            // names have to stay the same. A negative index means no such stack and counts as 0
            // gold.
            int const         iStack = Inventory.FindStackIndex(Template(bCString("It_Gold")), -1, true);
            return iStack >= 0 ? Inventory.GetAmount(iStack) : 0;
        }
        static bool Played(std::vector<std::string> const & a_arrLog)
        {
            return std::any_of(a_arrLog.begin(), a_arrLog.end(),
                               [](std::string const & a_strLine) { return a_strLine.compare(0, 8, "PlayAni:") == 0; });
        }

        // Null until SetUp has made the template, so Corpse with gold may be called only after
        // that.
        eCTemplateEntity * m_pGold = nullptr;
    };
} // namespace

// The state by reason, with the callback where there is one.
TEST_F(Body, DispatchByReason)
{
    Entity const Dead = Fighter("Dead", gESpecies_Human, gEGuild_None, gEAIMode_Dead);
    struct SCase
    {
        gEReason     enuReason;
        gESpecies    enuSpecies;
        char const * pcState;
        char const * pcCallback;
    };
    // Ransack stands here twice because the species decides as well: a gnome gets a state of its
    // own, a human the common one.
    SCase const arrCases[] = {
        {gEReason_Eat, gESpecies_Human, "ZS_GotoBody_Eat", "OnBody_Eat"},
        {gEReason_Ransack, gESpecies_Human, "ZS_GotoBody_Ransack", ""},
        {gEReason_Ransack, gESpecies_Gnome, "ZS_GotoBody_Ransack_Gnome", ""},
        {gEReason_Illusion, gESpecies_Human, "ZS_GotoBody_Illusion", ""},
        {gEReason_Finish, gESpecies_Human, "ZS_GotoBody_Finish", ""},
        {gEReason_Raider, gESpecies_Human, "ZS_GotoBody_Raider", ""},
        {gEReason_Inspect, gESpecies_Human, "ZS_GotoBody_Inspect", "OnBody_Inspect"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        // A new fighter for each case, Npc0, Npc1 and so on, keeps the state and callback of one
        // case from passing for the result of the next.
        std::string const strName = "Npc" + std::to_string(iCase++);
        Entity const      Self    = Fighter(strName.c_str(), Case.enuSpecies, gEGuild_None, gEAIMode_GotoBody);
        Reason(Self, Case.enuReason);
        RunThrough(Self, Dead, "ZS_GotoBody");
        EXPECT_EQ(State(Self), Case.pcState) << Case.enuReason;
        EXPECT_EQ(std::string(Routine(Self)->GetSPU().AIGetTaskCallback().GetText()), Case.pcCallback);
    }
}

// Half the gold rounded down, the body searched either way: one piece
// yields nothing and the ransacker says so.
TEST_F(Body, RansackTakesHalfTheGold)
{
    Entity const Self = Fighter("Robber", gESpecies_Human, gEGuild_None, gEAIMode_GotoBody);
    struct SCase
    {
        int          iGold;
        gEAIMode     enuMode;
        int          iTaken;
        char const * pcLine;
    };
    // Integer halves: 11 gives 5 and leaves 6, 10 gives 5 and leaves 5, 1 gives 0 and leaves 1.
    // The line follows the take first and the victim's mode second: with nothing taken it is
    // RansackFailed, otherwise a dead victim gets RansackDead and a downed one Ransack.
    SCase const arrCases[] = {
        {11, gEAIMode_Dead, 5, "RansackDead"},
        {10, gEAIMode_Down, 5, "Ransack"},
        {1, gEAIMode_Dead, 0, "RansackFailed"},
        {0, gEAIMode_Dead, 0, "RansackFailed"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Body" + std::to_string(iCase++);
        Entity const      Victim  = Corpse(strName.c_str(), Case.iGold, Case.enuMode);
        // The robber is shared by the cases and keeps his loot, 5 after the first and 10 after the
        // second, so the take is measured as a difference.
        int const         iBefore = Gold(Self);
        Reason(Self, gEReason_Ransack);
        // The last two cases expect the same line from the same speaker. Clearing the memory keeps
        // the earlier one from holding back the later.
        ResetVoiceLineMemory();
        ScriptLog::Take();
        RunThrough(Self, Victim, "ZS_GotoBody_Ransack");
        EXPECT_EQ(Gold(Self) - iBefore, Case.iTaken) << strName;
        EXPECT_EQ(Gold(Victim), Case.iGold - Case.iTaken) << strName;
        EXPECT_TRUE(Npc(Victim)->GetRansacked()) << strName;
        EXPECT_EQ(Spoken(), std::vector<std::string>{"Robber:" + strName + ":" + Case.pcLine + ":0:0"});
    }
    // Called directly, the function reports the failure by returning 0, since half of one piece is
    // nothing.
    EXPECT_EQ(Call("Ransack", Self, Corpse("Pauper", 1)), 0);
}

// A body out of reach (the walk did not end there and it lies beyond 200)
// is given up: no animation, no line, the routine.
TEST_F(Body, UnreachableBodyIsGivenUp)
{
    Entity const Self   = Fighter("Robber", gESpecies_Human, gEGuild_None, gEAIMode_GotoBody);
    // One unit beyond the limit of 200, so distance alone makes the body unreachable.
    Entity const Victim = Corpse("Far", 10, gEAIMode_Dead, bCVector(0, 0, 201));
    Reason(Self, gEReason_Ransack);
    ScriptLog::Take();
    RunThrough(Self, Victim, "ZS_GotoBody_Ransack");
    // Taken once and kept, because both the animation check and the speech check have to read the
    // same entries.
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_FALSE(Played(arrLog));
    EXPECT_TRUE(std::none_of(arrLog.begin(), arrLog.end(),
                             [](std::string const & a_strLine)
                             { return a_strLine.compare(0, 12, "StartSaySVM:") == 0; }));
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Robber:None:0"});
    EXPECT_EQ(Gold(Victim), 10);
    // The walk that ended at the body counts whatever the distance.
    AnswerFor("EndGoto", "Robber", 1);
    // Nothing has moved since the first run. The changed EndGoto answer alone turns the refusal
    // into a ransack, and the 10 pieces become 5.
    RunThrough(Self, Victim, "ZS_GotoBody_Ransack");
    EXPECT_EQ(Gold(Victim), 5);
}

// The weapon near the body is fetched, except the player's after a duel
// or arena fight or when another fought him.
TEST_F(Body, WeaponLeftBehind)
{
    Entity const       Player = Hero(bCVector(0, 0, 100));
    Entity const       Self   = Fighter("Robber", gESpecies_Human, gEGuild_None, gEAIMode_GotoBody);
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    (void)pSword;
    Entity const Sword = Entity(Make("Sword", bCVector(0, 0, 150)));
    Add<gCItem_PS>(Sword);
    // With both assessments answered yes the sword is wanted, which leaves the reason of the last
    // fight and the attacker to decide.
    AnswerFor("AssessWeaponOwner", "", 1);
    AnswerFor("PerceiveItem", "", 1);
    // The robber has to be the one who fought the player; otherwise the rule about another
    // attacker, tested at the end, would hide the effect of the reasons.
    Npc(Player)->SetCurrentAttackerEntity(eCEntityProxy(Self.GetInstance()));
    struct SCase
    {
        gEReason     enuReason;
        bool         bFetches;
        char const * pcWhy;
    };
    SCase const arrCases[] = {
        {gEReason_Duel, false, "duel"},
        {gEReason_Arena, false, "arena"},
        {gEReason_Enemy, true, "a real fight"},
    };
    for (SCase const & Case : arrCases)
    {
        // The reason of the last fight against the player is kept on the robber, not on the
        // player.
        Npc(Self)->SetLastPlayerAR(bTPropertyContainer<gEReason>(Case.enuReason));
        Reason(Self, gEReason_Ransack);
        Routine(Self)->SetAIMode(gEAIMode_GotoBody);
        // Drops the calls logged so far, so that the count of ContinueRoutine below belongs to
        // this case.
        Calls();
        RunThrough(Self, Player, "ZS_GotoBody_Ransack");
        EXPECT_EQ(std::string(Routine(Self)->GetCurrentTask().GetText()) == "ZS_FetchItem", Case.bFetches)
            << Case.pcWhy;
        // Fetching takes the place of resuming: a case shows either the fetch task or exactly one
        // ContinueRoutine.
        EXPECT_EQ(CallsOf("ContinueRoutine").size(), Case.bFetches ? 0u : 1u) << Case.pcWhy;
        // The robber is reused, and a ZS_FetchItem left over from one case would look like a fetch
        // in the next.
        Routine(Self)->SetCurrentTask(bCString());
    }
    Entity const Other = Fighter("Other");
    // The last case left gEReason_Enemy in place, which has just led to a fetch. Changing the
    // attacker is therefore what now stops it.
    Npc(Player)->SetCurrentAttackerEntity(eCEntityProxy(Other.GetInstance()));
    Calls();
    RunThrough(Self, Player, "ZS_GotoBody_Ransack");
    EXPECT_EQ(CallsOf("ContinueRoutine").size(), 1u) << "another fought the player";
}

// Inspecting marks the body and every dead body the inspector would look
// at within 1000.
TEST_F(Body, InspectSettlesTheBodiesAround)
{
    Entity const Self  = Fighter("Guard", gESpecies_Human, gEGuild_None, gEAIMode_GotoBody);
    Entity const First = Corpse("First", 0);
    // Near and Far straddle the limit: 1000 is still settled, 1001 is not.
    Entity const Near  = Corpse("Near", 0, gEAIMode_Dead, bCVector(0, 0, 1000));
    Entity const Far   = Corpse("Far", 0, gEAIMode_Dead, bCVector(0, 0, 1001));
    // Well within range at 500, so its mode is what keeps it unsettled.
    Entity const Down  = Corpse("Down", 0, gEAIMode_Down, bCVector(0, 0, 500));
    AnswerFor("WantToInspect", "", 1);
    RunThrough(Self, First, "ZS_GotoBody_Inspect");
    EXPECT_TRUE(Npc(First)->GetRansacked());
    EXPECT_TRUE(Npc(Near)->GetRansacked());
    EXPECT_FALSE(Npc(Far)->GetRansacked());
    EXPECT_FALSE(Npc(Down)->GetRansacked()) << "only the dead";
    // One line for the inspected body; the neighbours are settled without a word.
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Guard:First:InspectBody:0:0"});
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Guard:None:0"});
}

// The enslaved player wakes at 8 o'clock: 23:00 gives 9 hours, 07:00 one,
// 08:00 a full day; he is at the monastery, healed, the screen clear.
TEST_F(Body, EnslavedPlayerWakesAtEight)
{
    effectstate::KnownImageEffects({"OverlayBlackScreen"});
    Entity const Player    = Hero();
    // Placed far from the origin, where each case puts the player, so that a distance below 1
    // proves he was moved.
    Entity const Monastery = Entity(Make("Story_Monastery", bCVector(5000, 0, 0)));
    Entity const Raider    = Fighter("Raider");
    // The raider is no player, so enslaving him is refused with 0; the next call shows the
    // accepted case.
    EXPECT_EQ(Call("EnslavePlayer", Raider, Raider), 0);
    EXPECT_EQ(Call("EnslavePlayer", Raider, Player), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("PERMITTED")), 1);
    EXPECT_STREQ(Routine(Player)->GetCurrentTask().GetText(), "PS_Enslave");
    struct SCase
    {
        float fHour;
        float fHours;
    };
    // Hours to the next 8 o'clock: from 23:00 it is 1 + 8 = 9, from 7:30 half an hour. At exactly
    // 8:00 the difference of 0 counts as 24, so time still passes.
    SCase const arrCases[] = {{23.0f, 9.0f}, {7.0f, 1.0f}, {8.0f, 24.0f}, {7.5f, 0.5f}};
    for (SCase const & Case : arrCases)
    {
        // A fixed start makes the result predictable: from 23:00 the clock has to show 3600 + 9 *
        // 3600 = 36000 seconds.
        SetPlayingTime(3600.0);
        Entity::InjectWorldTime(Case.fHour);
        // The previous case left him at the monastery, where the distance check would pass without
        // any move.
        MoveTo(Player, bCVector(0.0f));
        ScriptLog::Take();
        RunThrough(Player, None, "PS_Enslave");
        EXPECT_NEAR(Entity::GetPlayingTimeInSeconds(), 3600.0f + Case.fHours * 3600.0f, 1.0f) << Case.fHour;
        EXPECT_LT(Player.GetDistanceTo(Monastery), 1.0f);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        // The black screen, stopped once he wakes, blends out over its second.
        EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << Case.fHour;
        effectstate::AdvanceOverlay(1.1f);
        EXPECT_EQ(effectstate::Overlay(), "") << Case.fHour;
        EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"),
                  arrLog.end());
    }
    // The variable was set through InfoSystem and not on an entity of this test, so it is removed
    // by hand before other tests can read it.
    InfoSystem::RemoveGameVariable(bCString("PERMITTED"));
}

// An item beyond 500 when checked loses its owner; a near one of another
// owner is taken with a remark.
TEST_F(Body, FetchItem)
{
    Entity const       Self  = Fighter("Fetcher");
    Entity const       Owner = Fighter("Owner", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, -100));
    Entity const       Item  = Entity(Make("Axe", bCVector(0, 0, 501)));
    gCInteraction_PS * pInteraction = Add<gCInteraction_PS>(Item);
    pInteraction->SetOwner(eCEntityProxy(Owner.GetInstance()));
    RunThrough(Self, Item, "ZS_FetchItem");
    EXPECT_EQ(PSInteraction(Item).GetOwner(), None);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Fetcher:None:0"});
    EXPECT_TRUE(CallsOf("_AI_TakeItem").empty());

    // The first run cleared the owner, so he is set again before the near case.
    pInteraction->SetOwner(eCEntityProxy(Owner.GetInstance()));
    // Exactly 500 still counts as near; the first run used 501.
    MoveTo(Item, bCVector(0, 0, 500));
    Calls();
    RunThrough(Self, Item, "ZS_FetchItem");
    EXPECT_EQ(PSInteraction(Item).GetOwner(), Owner);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Fetcher:Owner:RansackItem:0:0"});
    // AI commands are logged by bare name without an entity, so the whole log is searched for an
    // exact match.
    std::vector<std::string> const & arrCalls = scriptworld::CallLog();
    EXPECT_NE(std::find(arrCalls.begin(), arrCalls.end(), "_AI_TakeItem"), arrCalls.end());
}
