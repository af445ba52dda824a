// The player's melee state: the requests of the two action keys, the
// finishing rule, the loop's moves, the combat tutorial and the melee
// focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/input/ts_actionadmin.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class PlayerMelee : public CReactionWorld
    {
    protected:
        PlayerMelee() : CReactionWorld({"IsInPlayerParty", "EquipBestWeapons", "Reset", "OnQuestChange", "GetAttitude"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            m_Self = Hero();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            Focus::Forget();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }

        void  InLoop() { Routine(m_Self)->SetCurrentState(bCString("PS_Melee_Loop")); }
        void  InMove() { Routine(m_Self)->SetCurrentState(bCString("PS_Melee_Move")); }
        TSI32 Handle(TSU32 a_u32Key, TSU32 a_u32Kind, float a_fTime = 1.0f)
        {
            Input::SetActionEvent(gSAction(a_u32Key, a_u32Kind, a_fTime));
            return Call("OnMeleeHandleInput", m_Self);
        }
        TSI32  Queued() const { return gSPlayerActionBuffer::GetAction(m_Self); }
        Entity QueuedTarget() const { return gSPlayerActionBuffer::GetActionTarget(m_Self); }
        void   Clear() { gSPlayerActionBuffer::Clear(m_Self); }
        // A character knocked down at that distance in front of the player.
        Entity Downed(float a_fDistance)
        {
            return Fighter("Downed", gESpecies_Human, gEGuild_None, gEAIMode_Down, bCVector(0.0f, 0.0f, a_fDistance));
        }

        Entity m_Self;
    };
} // namespace

// The primary key: a finishing blow on a finishable focus target, else a
// side attack towards a held (or just released) side key where the style
// allows side attacks, else a plain attack; queued alone, with the focus
// entity as the target, and consumed.
TEST_F(PlayerMelee, PrimaryActionRequests)
{
    InLoop();
    Entity const Foe = Fighter("Foe", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0.0f, 0.0f, 200.0f));
    Focus::SetFocusEntity(Foe);
    gSPlayerActionBuffer::SetAction(m_Self, 36);
    EXPECT_EQ(Handle(gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 1) << "the earlier request was replaced";
    EXPECT_EQ(QueuedTarget(), Foe);
    gCActionAdmin::GetInstance()->KeyPressed(gEActionKey_MoveLeft);
    EXPECT_EQ(Handle(gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 1) << "no style allows side attacks";
    gCActionAdmin::GetInstance()->KeyReleased(gEActionKey_MoveLeft);

    Entity const Down = Downed(250.0f);
    Focus::SetFocusEntity(Down);
    EXPECT_EQ(Handle(gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 11);
    Clear();
    EXPECT_EQ(Handle(gEActionKey_PrimaryAction, gEActionKind_Released), 1) << "the key handler consumes it";
    EXPECT_EQ(Queued(), 0);
}

// The secondary key in the loop: a short tap gives the secondary attack's
// stand-in parade (the style has none), a press a parade. During a move a
// press only marks the parade as pending; holding on past 0.15 s then
// parries once.
TEST_F(PlayerMelee, SecondaryActionRequests)
{
    InLoop();
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Released, 0.1f), 1);
    EXPECT_EQ(Queued(), 12);
    Clear();
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Released, 0.2f), 1);
    EXPECT_EQ(Queued(), 0) << "a long press parried on its press already";
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 12);
    Clear();

    InMove();
    Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed);
    EXPECT_EQ(Queued(), 0);
    EXPECT_TRUE(ScriptModuleState::Get().m_bParadePending);
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Held, 0.1f), 1);
    EXPECT_EQ(Queued(), 0) << "held too briefly";
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Held, 0.2f), 1);
    EXPECT_EQ(Queued(), 12);
    EXPECT_FALSE(ScriptModuleState::Get().m_bParadePending);
    Clear();
    Handle(gEActionKey_SecondaryAction, gEActionKind_Held, 0.3f);
    EXPECT_EQ(Queued(), 0) << "the pending parade was used";
}

// Finishing: within 300, knocked down, not immortal, from the loop, and
// not in the combat test's routine.
TEST_F(PlayerMelee, CanFinish)
{
    InLoop();
    EXPECT_EQ(Call("CanFinish", m_Self, Downed(300.0f)), 1);
    EXPECT_EQ(Call("CanFinish", m_Self, Downed(301.0f)), 0);
    EXPECT_EQ(Call("CanFinish", m_Self, None), 0);
    Entity const Standing = Fighter("Standing", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    EXPECT_EQ(Call("CanFinish", m_Self, Standing), 0);
    Entity const Immortal = Downed(100.0f);
    Npc(Immortal)->SetDamageCalculationType(
        bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Immortal));
    EXPECT_EQ(Call("CanFinish", m_Self, Immortal), 0);
    Entity const Tester = Downed(100.0f);
    Routine(Tester)->SetRoutine(eCScriptProxyScript(bCString("Rtn_CombatTest")));
    EXPECT_EQ(Call("CanFinish", m_Self, Tester), 0);
    Entity const Victim = Downed(100.0f);
    EXPECT_EQ(Call("CanFinish", m_Self, Victim), 1);
    InMove();
    EXPECT_EQ(Call("CanFinish", m_Self, Victim), 0) << "only from the loop";
    // The melee focus follows: a finishable downed character only.
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Victim), 0);
    InLoop();
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Victim), 2);
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Downed(301.0f)), 0);
}

// The loop hands each request's move to the combat component and the move
// state; with the parade key held and nothing queued it parries; the
// weapon key draws the weapon away again into the ordinary state.
TEST_F(PlayerMelee, LoopStartsTheMoves)
{
    struct SCase
    {
        TSI32 m_iRequest;
        TSI32 m_iMove;
    };
    auto * const pCombat = Add<gCCombatSystem_PS>(m_Self);
    ASSERT_NE(pCombat, nullptr);
    for (SCase const & Case :
         {SCase{1, 1}, SCase{2, 2}, SCase{3, 5}, SCase{4, 4}, SCase{5, 8}, SCase{8, 24}, SCase{11, 16}, SCase{12, 10}})
    {
        SCOPED_TRACE("request " + std::to_string(Case.m_iRequest));
        StartAIState(m_Self, None, gEAIMode_Routine, bCString("PS_Melee"));
        Routine(m_Self)->AISetState(bCString("PS_Melee_Loop"));
        gSPlayerActionBuffer::SetAction(m_Self, Case.m_iRequest);
        gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
        Unit.SetSelfEntity(m_Self.GetInstance());
        Unit.ProcessScript();
        EXPECT_EQ(Queued(), 0);
        EXPECT_EQ(pCombat->GetNextMove(), Case.m_iMove);
        EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Melee_Move"));
    }

    gCActionAdmin::GetInstance()->KeyPressed(gEActionKey_SecondaryAction);
    StartAIState(m_Self, None, gEAIMode_Routine, bCString("PS_Melee"));
    Routine(m_Self)->AISetState(bCString("PS_Melee_Loop"));
    Routine(m_Self)->GetSPU().ProcessScript();
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Melee_Move")) << "the held parade key parries";
    gCActionAdmin::GetInstance()->KeyReleased(gEActionKey_SecondaryAction);
}

// The tutorial events the attack moves end.
TEST_F(PlayerMelee, CombatTutorial)
{
    ScriptLog::Take();
    for (TSI32 const iMove : {1, 2, 3, 4, 5, 10})
        EXPECT_EQ(Call("UpdateCombatTutorial", m_Self, None, iMove), 1);
    std::vector<std::string> arrStops;
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.rfind("StopEvent:", 0) == 0)
            arrStops.push_back(strLine);
    EXPECT_EQ(arrStops, (std::vector<std::string>{"StopEvent:None:attack:1", "StopEvent:None:counterattack:1",
                                                  "StopEvent:None:sideattack:1", "StopEvent:None:sideattack:1"}));
}

// The melee focus: characters outside the player's party only; one
// attacking the player first, then by attitude; the parade's focus only
// the player's attackers.
TEST_F(PlayerMelee, FocusPriority)
{
    Entity const Attacker = Fighter("Attacker", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Attacker, m_Self);
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Attacker), 4);
    EXPECT_EQ(Call("OnGetMeleeFocusPriorityParade", Attacker), 3);
    Entity const Bystander = Fighter("Bystander", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    EXPECT_EQ(Call("OnGetMeleeFocusPriorityParade", Bystander), 0);
    struct SCase
    {
        TSI32 m_iAttitude;
        TSI32 m_iPriority;
    };
    for (SCase const & Case : {SCase{0, 3}, SCase{1, 1}, SCase{2, 3}, SCase{3, 4}, SCase{4, 4}, SCase{7, 0}})
    {
        Answer("GetAttitude", Case.m_iAttitude);
        EXPECT_EQ(Call("OnGetMeleeFocusPriority", Bystander), Case.m_iPriority) << "attitude " << Case.m_iAttitude;
    }
    Entity const Sender = Fighter("Sender", gESpecies_Human, gEGuild_None, gEAIMode_Sender);
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Sender), 0);
    Answer("IsInPlayerParty", 1);
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Attacker), 0) << "a companion";
    EXPECT_EQ(Call("OnGetMeleeFocusPriority", Make("Barrel")), 0) << "not a character";
}

// A melee attack caught while it charges: its run starts in the power-raise
// phase with a given charge (the test's own start of the run).
class gCCombatMoveMeleeCharging : public gCCombatMoveMelee
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveMeleeCharging, gCCombatMoveMelee)

public:
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle, gSComboData *) override
    {
        auto * pRecord               = new gSCombatMoveInstanceMelee;
        pRecord->m_pMove             = this;
        pRecord->m_pCombatSystem     = a_pOwner;
        pRecord->m_pStyle            = a_pStyle;
        pRecord->m_bPowerRaiseActive = TSTrue;
        pRecord->m_fPowerCharge      = 0.6f;
        pRecord->m_fSpeedFactor      = 0.43f;
        pRecord->m_fMovementLeft     = 100.0f;
        return pRecord;
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCCombatMoveMeleeCharging, gCCombatMoveMelee)

// The script's power-raise calls reach the running melee move's record.
TEST_F(PlayerMelee, ThePowerRaiseOfTheRunningMeleeMove)
{
    gCCombatAdmin * const pAdmin = gCCombatAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    auto * pMove    = static_cast<gCCombatMoveMeleeCharging *>(gCCombatMoveMeleeCharging::CreateObject());
    pMove->SetName(bCString("Charging"));
    bTObjArray<gCCombatMoveMeleePhase> arrPhases;
    gCCombatMoveMeleePhase             Raise;
    Raise.AccessPhaseType() = gECombatPhaseType_PowerRaise;
    arrPhases.Add(Raise);
    pMove->SetPhases(arrPhases);
    pSpecies->AddMove(pMove);
    pAdmin->AddSpecies(pSpecies, bCString("TestCharging"));
    auto * const pCombat = Add<gCCombatSystem_PS>(m_Self);
    ASSERT_NE(pCombat, nullptr);
    pCombat->SetCombatSpecies(bCString("TestCharging"));

    PSCombatSystem Combat(m_Self);
    EXPECT_EQ(Combat.GetCurrentPowerLoad(), 0.0f) << "no move runs";
    Combat.InteruptPowerRaise();
    ASSERT_TRUE(pCombat->StartMove(pMove, nullptr, gECombatMove_Attack));
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FLOAT_EQ(Combat.GetCurrentPowerLoad(), 0.6f);
    Combat.InteruptPowerRaise();
    EXPECT_FALSE(pRecord->m_bPowerRaiseActive);
    EXPECT_EQ(pRecord->m_fSpeedFactor, 1.0f);
    EXPECT_NEAR(pRecord->m_fMovementLeft, 190.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Combat.GetCurrentPowerLoad(), 0.6f) << "the charge stays as it was";
    pCombat->FinishCurrentMove();
    EXPECT_EQ(Combat.GetCurrentPowerLoad(), 0.0f);
    pCombat->SetCombatSpecies(bCString(""));
    pAdmin->RemoveSpecies(pSpecies);
    pSpecies->ReleaseReference();
    pMove->ReleaseReference();
}
