// Staggered and knocked down: how long a body stays down and what it
// regains, what a falling character lets go of, standing up, the stumble
// and its resumption, and the finishing move's start.

#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "game/input/ts_actionadmin.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the scripts for lying down, stumbling, standing up and finishing against a staged world
    // and checks what they leave behind: body values, AI modes, recorded calls and log lines.
    // Whole states go through RunState, plain scripts through Call and callbacks through
    // RunCallback. The steps of a test share one call record and one log, so their order matters:
    // Calls() and ScriptLog::Take() hand over what has gathered and start afresh, while CallsOf()
    // leaves the record as it is. The memory of spoken lines is shared too, so the fixture resets
    // it at both ends of a test.
    class Stumble : public CReactionWorld
    {
    protected:
        // Names the scripts whose calls the tests read back from the record or whose result they
        // set with AnswerFor. A test that wants to follow a further script this way needs its name
        // in this list.
        Stumble()
            : CReactionWorld({"IsHumanoid", "IsInPlayerParty", "ContinueRoutine", "ResumeTask", "ResumePlayerTask",
                              "RemoveNonCombatItems", "AssessDamage", "AssessOtherDamage", "AssessDown"})
        {
        }
        void SetUp() override
        {
            // The base sets up the world first, because the answer set below belongs to it.
            // TearDown runs the other way round and takes the world down last.
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
        }
        void TearDown() override
        {
            ResetVoiceLineMemory();
            CReactionWorld::TearDown();
        }
        // Runs a state directly on the unit of a_Self's own routine. Self and the current state
        // are entered first because the script is handed only the stack and the unit, not the
        // entity.
        static void RunState(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        static void Attacker(Entity const & a_Self, Entity const & a_Attacker)
        {
            Npc(a_Self)->SetCurrentAttackerEntity(eCEntityProxy(a_Attacker.GetInstance()));
        }
        // An item template with a rigid body when asked.
        eCTemplateEntity * Item(char const * a_pcName, gEItemUseType a_enuUseType, bool a_bBody, bool a_bMission)
        {
            eCTemplateEntity * pTemplate = MakeItem(a_pcName, a_enuUseType);
            // The cast is unchecked and relies on MakeItem having put an item property set on the
            // template.
            static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item))->SetMissionItem(a_bMission);
            if (a_bBody)
            {
                auto * pBody = new eCRigidBody_PS;
                pTemplate->AddPropertySet(pBody);
                // Gives up the reference that came with new, and only after the template has been
                // handed the body. Released earlier, the body would have no holder left when it is
                // added.
                pBody->ReleaseReference();
            }
            return pTemplate;
        }
    };
} // namespace

// 5 for the player's side, 10 for a sporting loser to the player, 30 for
// anyone else.
TEST_F(Stumble, UnconsciousTime)
{
    Entity const Player = Hero();
    Entity const Enemy  = Fighter("Enemy");
    EXPECT_EQ(Call("GetUnconsciousTime", Player), 5);
    struct SCase
    {
        bool         bInParty;
        bool         bByPlayer;
        gEReason     enuReason;
        TSI32        iSeconds;
        char const * pcWhy;
    };
    // The duel rows differ only in who the attacker is (10 against 30), and the last row keeps the
    // player but drops the sporting reason (30 again), so both conditions are needed for the 10
    // seconds. The companion row has neither and still gets 5.
    SCase const arrCases[] = {
        {true, false, gEReason_None, 5, "a companion"},
        {false, true, gEReason_Duel, 10, "a duel with the player"},
        {false, true, gEReason_Arena, 10, "an arena fight with the player"},
        {false, false, gEReason_Duel, 30, "a duel with another"},
        {false, true, gEReason_Enemy, 30, "a plain fight with the player"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        // Each case has a name of its own because the party answer is stored by name; with a
        // shared name the companion's 1 could reach the next body.
        std::string const strName = "Downed" + std::to_string(iCase++);
        Entity const      Self    = Fighter(strName.c_str());
        AnswerFor("IsInPlayerParty", strName, Case.bInParty ? 1 : 0);
        Attacker(Self, Case.bByPlayer ? Player : Enemy);
        Npc(Self)->SetLastPlayerAR(bTPropertyContainer<gEReason>(Case.enuReason));
        EXPECT_EQ(Call("GetUnconsciousTime", Self), Case.iSeconds) << Case.pcWhy;
    }
}

// While down the body regains 10 hit and mana points a run; it gets up
// only after its time, and not while someone in GotoBody is at it.
TEST_F(Stumble, DownedBodyGetsUpAfterItsTime)
{
    Entity const  Self    = Fighter("Downed", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    gCSkills_PS * pSkills = Get<gCSkills_PS>(Self);
    pSkills->SetSkillBaseValue(gESkill_Stat_HP, 100);
    pSkills->SetSkillBaseValue(gESkill_Stat_MP, 100);
    // The base values of 100 leave room above the current ones, so the gain is not cut off: 20
    // becomes 30 and 30 becomes 40 after one run.
    PSSkills(Self).Modify(gESkill_Atrib_HP, 20, gESkillModifier_SetToValue);
    PSSkills(Self).Modify(gESkill_Atrib_MP, 30, gESkillModifier_SetToValue);
    Entity const Robber = Fighter("Robber", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    Target(Robber, Self);
    // No attacker is set and Self is neither the player nor a companion, so the 30 second limit
    // applies. The comparison is strict: 30.0 keeps the body down, 30.5 lets it up.
    SetTaskTime(Self, 30.0f);
    RunCallback("OnDown", Self);
    EXPECT_EQ(PSSkills(Self).GetTotal(gESkill_Atrib_HP), 30);
    EXPECT_EQ(PSSkills(Self).GetTotal(gESkill_Atrib_MP), 40);
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "30 s are not more than 30";
    // The time is now long enough, so the robber's mode alone holds the body down. Once he is back
    // in Routine, the same 30.5 seconds are enough.
    Routine(Robber)->SetAIMode(gEAIMode_GotoBody);
    SetTaskTime(Self, 30.5f);
    RunCallback("OnDown", Self);
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "someone is at the body";
    Routine(Robber)->SetAIMode(gEAIMode_Routine);
    SetTaskTime(Self, 30.5f);
    RunCallback("OnDown", Self);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Downed:None:0"});
    EXPECT_EQ(CallsOf("AssessDown").size(), 3u) << "the robber notices the body on every run";
}

// Weapons, shields, torches and loads with a body of their own fall; a
// mission item or an item without a body is only put away.
TEST_F(Stumble, DropHandItems)
{
    struct SCase
    {
        gEItemUseType enuUseType;
        bool          bBody;
        bool          bMission;
        bool          bDropped;
    };
    // Each row that keeps its item fails for one reason: the first one-handed weapon is a mission
    // item, the second has no body, and the fist is refused although it has a body and is no
    // mission item.
    SCase const arrCases[] = {
        {gEItemUseType_Shield, true, false, true},     {gEItemUseType_Torch, true, false, true},
        {gEItemUseType_CarryFront, true, false, true}, {gEItemUseType_1H, true, true, false},
        {gEItemUseType_1H, false, false, false},       {gEItemUseType_Fist, true, false, false},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const  strName    = "Holder" + std::to_string(iCase++);
        Entity const       Self       = Fighter(strName.c_str());
        gCInventory_PS *   pInventory = Get<gCInventory_PS>(Self);
        eCTemplateEntity * pTemplate  = Item("It_Held", Case.enuUseType, Case.bBody, Case.bMission);
        pInventory->GetStack(pInventory->CreateItems(pTemplate, 1, gEStackType_Normal))->SetSlot(gESlot_LeftHand);
        EXPECT_EQ(Call("IsDroppable", Entity(static_cast<eCEntity *>(pTemplate))), Case.bDropped ? 1 : 0) << strName;
        // Empties the log, so that the lines compared below come from DropHandItems alone and not
        // from setting up the inventory.
        ScriptLog::Take();
        EXPECT_EQ(Call("DropHandItems", Self), 1);
        std::vector<std::string> arrExpected;
        if (Case.bDropped)
            arrExpected.push_back("DropLeftHoldItem:" + strName);
        // Both hands are cleared in every case, and after the drop: the item has to fall while it
        // is still held. The two -1 stand for no stack in either hand.
        arrExpected.push_back("HoldStacks:" + strName + ":-1:-1");
        std::vector<std::string> arrLog;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.compare(0, 4, "Drop") == 0 || strLine.compare(0, 10, "HoldStacks") == 0)
                arrLog.push_back(strLine);
        EXPECT_EQ(arrLog, arrExpected) << strName;
    }
}

// The stumble holds the interrupt lock while it plays; afterwards the hit
// starts a reaction, else the reaction self had goes on; the others notice
// the hit unless self is fighting; the player's task resumes.
TEST_F(Stumble, StumbleResumesTheReaction)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Observe);
    Entity const Other  = Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 200));
    Attacker(Self, Player);
    RunState(Self, "ZS_Stumble");
    EXPECT_FALSE(Routine(Self)->GetLockAIInterrupt()) << "released once the stumble ended";
    // Calls() empties the record as it copies it. That is why the later check for
    // AssessOtherDamage sees nothing of the four calls listed here.
    std::vector<std::string> const arrCalls = Calls();
    std::vector<std::string>       arrNamed;
    for (std::string const & strCall : arrCalls)
        if (strCall.compare(0, 6, "Assess") == 0 || strCall.compare(0, 6, "Remove") == 0 ||
            strCall.compare(0, 6, "Resume") == 0)
            arrNamed.push_back(strCall);
    // The whole list is compared, so the order counts as well. No answer is set for AssessDamage,
    // and ResumeTask follows it; a hit that started a reaction would not go on to the old task.
    EXPECT_EQ(arrNamed, (std::vector<std::string>{"RemoveNonCombatItems:Self:None:0", "AssessOtherDamage:Other:Self:0",
                                                  "AssessDamage:Self:PC_Hero:0", "ResumeTask:Self:None:0"}));
    Routine(Self)->SetAIMode(gEAIMode_Attack);
    EXPECT_EQ(Call("ResumeTaskAfterStumble", Self, Player), 1);
    EXPECT_TRUE(CallsOf("AssessOtherDamage").empty()) << "already fighting";
    // Drops the ResumeTask that the fighting Self has just caused; otherwise the last check of
    // this test would find it and blame the player.
    Calls();
    // The resumption is called here without its stumble state, so the lock is set by hand to show
    // that this step is the one that releases it.
    Routine(Player)->SetLockAIInterrupt(true);
    EXPECT_EQ(Call("ResumeTaskAfterStumble", Player, Self), 1);
    EXPECT_FALSE(Routine(Player)->GetLockAIInterrupt());
    EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"});
    EXPECT_TRUE(CallsOf("ResumeTask").empty());
}

// The burning stumble plays its own animation.
TEST_F(Stumble, BurningStumblePlaysItsAnimation)
{
    Entity const Self = Fighter("Self");
    RunState(Self, "ZS_Stumble_Burn");
    std::vector<std::string> const arrPlays = Logged("PlayAni");
    // Stops the test when nothing was played, since the lines below read the first entry.
    ASSERT_EQ(arrPlays.size(), 1u);
    EXPECT_NE(arrPlays[0].find("Stumble"), std::string::npos) << arrPlays[0];
    EXPECT_NE(arrPlays[0].find("00"), std::string::npos) << arrPlays[0];
}

// Standing up: the player's keys without movement, an NPC's grumble; both
// resume their routine.
TEST_F(Stumble, StandUp)
{
    Entity const Player = Hero();
    Entity const Self   = Fighter("Self");
    RunState(Self, "ZS_StandUp");
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Self:Self:StandUp:0:0"});
    RunState(Player, "ZS_StandUp");
    // Spoken() took the NPC's line when it was read above, so an empty result here means the
    // player himself said nothing.
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(gCActionAdmin::GetInstance()->GetActionKeyScript().GetScriptName(),
              bCString("OnNormalHandleInputNoMovement"));
    EXPECT_EQ(CallsOf("ContinueRoutine"),
              (std::vector<std::string>{"ContinueRoutine:Self:None:0", "ContinueRoutine:PC_Hero:None:0"}));
}

// The finishing move takes the downed victim to its death.
TEST_F(Stumble, FinishingStartsTheDeath)
{
    Entity const Winner = Fighter("Winner");
    Entity const Victim = Fighter("Victim", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    // The script runs with the winner as self, yet its effect is checked on the victim: both the
    // mode and the current task of the victim's routine have to change.
    EXPECT_EQ(Call("OnFinishing", Winner, Victim), 1);
    EXPECT_EQ(ModeOf(Victim), gEAIMode_Dead);
    EXPECT_STREQ(Routine(Victim)->GetCurrentTask().GetText(), "ZS_Finished");
}
