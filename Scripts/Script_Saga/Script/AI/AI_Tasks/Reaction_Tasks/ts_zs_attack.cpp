/*
 * Runs an NPC's fight as a set of AI states that hand over to one another by name. ZS_Attack
 * prepares the fight and installs OnAttack as the task callback; ZS_Attack_Loop then selects a
 * weapon and a move and passes to the combat move or wait state, which lead back to the loop,
 * directly or by way of following. While a state or move runs, its local callback watches distance
 * and fight mode and breaks it off early. The parts share the routine's task position, task time
 * and state time, the combat system's next move, and the NPC's last distance to its target.
 */
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include <new>
#include <string>

#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_combatenums.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_argsforscriptbase.h"

// The NPC's side of a fight: the weights the combat system's fight AI asks
// for the script-driven moves, the wished hold configuration, and the
// callbacks that watch the fight, an approach or a wait. TaskPosition: 1
// engaged at the target, 2 approaching or following it (the task time then
// counts the follow time), 3 waiting for a fleeing target.

namespace
{
    // Resolved by name. OnAttack compares its answer with the task time to decide when following
    // has lasted too long.
    gCScriptByName const s_AttackGetFollowTime("GetFollowTime");

    // The moves that strike, and those that also close in.
    bool AttackIsAttackMove(int a_iMove)
    {
        // OnAttack_Wait leaves its wait for these moves only; the approach and retreat callbacks
        // also accept the wider set below.
        return a_iMove == 9 || a_iMove == 10 || a_iMove == 24 || a_iMove == 36 || a_iMove == 37;
    }

    bool AttackIsApproachMove(int a_iMove)
    {
        return AttackIsAttackMove(a_iMove) || a_iMove == 1 || a_iMove == 3 || a_iMove == 4 || a_iMove == 5;
    }

    bool AttackIsActive(PSCombatSystem const & a_Combat)
    {
        return a_Combat.GetFightAIMode() == gECombatFightAIMode_Active;
    }

    TSI32 AttackWeight(bool a_bUse)
    {
        // A move is either fully wanted or not at all; no weight in between is given.
        return a_bUse ? 100 : 0;
    }

    // --- move weights -----------------------------------------------------------------------------------

#define TS_ATTACK_WEIGHT(NAME, EXPRESSION)                                                                             \
    std::intptr_t OnGetFAIWeight_##NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,             \
                                        std::intptr_t)                                                                 \
    {                                                                                                                  \
        gSScriptCall const   Call(a_pUnit, a_pSelf, a_pOther);                                                         \
        PSCombatSystem const Combat(Call.Self);                                                                        \
        Entity const &       Other = Call.Other;                                                                       \
        (void)Other;                                                                                                   \
        return AttackWeight(EXPRESSION);                                                                               \
    }                                                                                                                  \
    gCScriptRegistration const s_RegOnGetFAIWeight_##NAME("OnGetFAIWeight_" #NAME, &OnGetFAIWeight_##NAME, __FILE__);

    // The macro turns the name Wait into a function OnGetFAIWeight_Wait and registers it under
    // that name; the expression may use Combat and Other. GoTo and StormTo need the active fight
    // mode, the others do not. CanEvade takes 1 for forward, 2 for back, 3 for left and 4 for
    // right, the same codes the callbacks below pass, so both places must agree.
    TS_ATTACK_WEIGHT(Wait, !Combat.IsToFar(0.0f, 0.2f))
    TS_ATTACK_WEIGHT(GoTo, !Combat.IsToNear(-50.0f, 0.2f) && AttackIsActive(Combat))
    TS_ATTACK_WEIGHT(StormTo, Combat.IsToFar(0.0f, 0.2f) && AttackIsActive(Combat))
    TS_ATTACK_WEIGHT(GoFwd, Combat.CanEvade(Other, 1) && !Combat.IsToNear(-50.0f, 0.2f))
    TS_ATTACK_WEIGHT(GoBack, Combat.CanEvade(Other, 2) && !Combat.IsToFar(100.0f, 0.2f))
    TS_ATTACK_WEIGHT(GoLeft, Combat.CanEvade(Other, 3) && !Combat.IsToFar(50.0f, 0.2f))
    TS_ATTACK_WEIGHT(GoRight, Combat.CanEvade(Other, 4) && !Combat.IsToFar(50.0f, 0.2f))

#undef TS_ATTACK_WEIGHT

    // --- what self can fight with ----------------------------------------------------------------------

    bool AttackIsMagicUser(Entity const & a_Self)
    {
        return PSSkills(a_Self).GetTotal(gESkill_Magic_Circle) > 0;
    }

    bool AttackCanFightWithMagic(Entity const & a_Self)
    {
        // Needs the skill as well as something in the slot; a negative stack index counts as an
        // empty slot.
        return AttackIsMagicUser(a_Self) && PSInventory(a_Self).GetEquipSlotStack(11) >= 0;
    }

    bool AttackCanFightWithRanged(Entity const & a_Self)
    {
        return PSInventory(a_Self).GetEquipSlotStack(gEEquipSlot_RangedWeapon) >= 0;
    }

    // Magic or a bow from afar, the hold kept between 700 and 1000, melee
    // near (and at exactly 700 or 1000).
    int AttackWishedHoldConfigMode(Entity const & a_Self, Entity const & a_Other)
    {
        // Without an opponent there is no distance to measure, so melee is the answer.
        if (a_Other == None)
            return gECombatMode_Melee;
        // The band between the limits keeps the NPC from switching weapons back and forth. An
        // archer without magic wishes Ranged at 1200, still holds it at 850 and changes to melee
        // at 650. Moving out again, it stays with melee at 850 and takes the bow only beyond 1000.
        float const fDistance = a_Self.GetDistanceTo(a_Other);
        if (fDistance > 1000.0f)
        {
            if (AttackCanFightWithMagic(a_Self))
                return gECombatMode_Magic;
            return AttackCanFightWithRanged(a_Self) ? gECombatMode_Ranged : gECombatMode_Melee;
        }
        int const iCurrent = PSCombatSystem(a_Self).GetCombatMode();
        // With no hold yet there is nothing to keep, so even inside the band the answer is melee.
        if (fDistance > 700.0f && fDistance < 1000.0f && iCurrent != gECombatMode_None)
            return iCurrent;
        return gECombatMode_Melee;
    }

#define TS_ATTACK_SCRIPT(NAME, EXPRESSION)                                                                             \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        return EXPRESSION;                                                                                             \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    // The name given to the macro is both the C++ function and the registered script name.
    // GetElapsedFollowTime answers 0 unless the task position is 2, because in other positions the
    // task time does not count following; the time is cut to a whole number.
    TS_ATTACK_SCRIPT(IsMagicUser, AttackIsMagicUser(Call.Self) ? 1 : 0)
    TS_ATTACK_SCRIPT(CanFightWithMagic, AttackCanFightWithMagic(Call.Self) ? 1 : 0)
    TS_ATTACK_SCRIPT(CanFightWithRanged, AttackCanFightWithRanged(Call.Self) ? 1 : 0)
    TS_ATTACK_SCRIPT(GetWishedHoldConfigMode, AttackWishedHoldConfigMode(Call.Self, Call.Other))
    TS_ATTACK_SCRIPT(GetElapsedFollowTime, PSRoutine(Call.Self).PropertyTaskPosition == 2
                                               ? g_TruncToI32(PSRoutine(Call.Self).GetTaskTime())
                                               : 0)

#undef TS_ATTACK_SCRIPT

    // --- callbacks -----------------------------------------------------------------------------------------

    Entity AttackSelf(gCScriptProcessingUnit * a_pUnit)
    {
        // Without a unit this gives an empty entity, as AttackTarget does.
        return Entity(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
    }

    Entity AttackTarget(gCScriptProcessingUnit * a_pUnit)
    {
        return Entity(a_pUnit ? a_pUnit->GetTargetEntity() : nullptr);
    }

    // The fight is over for self: back to the daily routine.
    void AttackEnd(Entity const & a_Self)
    {
        PSRoutine(a_Self).AIFullStop();
        AIResume(a_Self);
    }

    void AttackSetState(Entity const & a_Self, char const * a_pcState)
    {
        PSRoutine(a_Self).AISetState(bCString(a_pcState));
    }

    // Stops the approach and goes on in the state.
    void AttackBreakOff(Entity const & a_Self, char const * a_pcState)
    {
        PSRoutine Routine(a_Self);
        Routine.StopAIGoto(true);
        Routine.AISetState(bCString(a_pcState));
    }

    void AttackBackToLoop(Entity const & a_Self)
    {
        // The loop selects weapon and move afresh, so it is the way back whenever the current step
        // no longer fits.
        AttackBreakOff(a_Self, "ZS_Attack_Loop");
    }

    void AttackToMove(Entity const & a_Self)
    {
        // ZS_Attack_CombatMove plays the move the combat system holds as next, so callers must
        // have run SelectNextMove beforehand.
        AttackBreakOff(a_Self, "ZS_Attack_CombatMove");
    }

    // Calls the player off with the line, observing him from now on.
    void AttackCallOff(Entity const & a_Self, Entity const & a_Player, char const * a_pcLine, gEReason a_enuReason)
    {
        // The line is said before the reaction starts, while self still has the reason it was
        // fighting for. The broadcast to other NPCs comes last, after self has gone over to
        // observing.
        SaySVMLimitedByReasonSingle(a_Self, a_Player, bCString(a_pcLine), 7, 3.0f);
        StartAIReactionDefault(a_Self, a_Player, gEAIMode_Observe, a_enuReason);
        gSAIReaction::GetCurrent().BroadcastToNPCs(a_Self, g_ScriptOf("AssessEndPlayerFight"));
    }

    bool AttackIsArenaOver(Entity const & a_Self)
    {
        // The arena is found through self's current destination point. With no point, or one
        // without an arena property set, the answer is false and the fight goes on.
        Entity const Point = PSNavigation(a_Self).GetCurrentDestinationPoint();
        auto const * pArena =
            Point.GetInstance()
                ? static_cast<gCArena_PS const *>(Point.GetInstance()->GetPropertySet(eEPropertySetType_Arena))
                : nullptr;
        return pArena && pArena->GetStatus().GetValue() != gEArenaStatus_Running;
    }

    // Task callback of the whole fight, run alongside the states and their local callbacks. The
    // order of its checks matters: a lost target ends everything, then the call-offs, then the
    // follow limit, and only a fight that passes all of them looks for a nearer target or asks for
    // active status.
    TSBool OnAttack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AttackSelf(a_pUnit);
        Entity       Target = AttackTarget(a_pUnit);
        if (Target == None || AIModeOf(Target) == gEAIMode_None)
        {
            AttackEnd(Self);
            return TSTrue;
        }
        Entity SelfHandle = Self;
        // With a melee hold and the target farther than 700, self stops facing it. In all other
        // cases it faces the target and is marked as not yet at its destination. The distance is
        // the lower limit of the hold band in AttackWishedHoldConfigMode.
        if (Self.GetDistanceTo(Target) > 700.0f && PSCombatSystem(Self).GetCombatMode() == gECombatMode_Melee)
            SelfHandle.SetAlignmentTarget(None);
        else
        {
            SelfHandle.SetAlignmentTarget(Target);
            PSNavigation(Self).SetIsOnDestination(false);
        }
        PSRoutine Routine(Self);
        // Each call with the target out of view takes 1 off the task time, so the follow limit
        // tested further down is reached later.
        if (!Self.HasInFOV(Target))
            Routine.SetTaskTime(Routine.GetTaskTime() - 1.0f);
        // When this holds, neither the call-offs nor the follow limit apply, and the player is
        // pursued without them.
        bool const bAtHome = Target.IsPlayer() && EvaluateStoryLocation(Target) >= gESecurityLevel_Forbidden &&
                             AIAttitudeToRoomOf(Self, Target) == gEAttitude_Friendly;
        if (Target.IsPlayer() && !bAtHome)
        {
            PSNpc Npc(Self);
            switch (Npc.PropertyReason.Get())
            {
            case gEReason_PlayerRoom:
                // The time is noted before the call-off, which moves self out of the fight and on
                // to observing.
                Npc.PropertyPlayerWeaponTimestamp = Entity::GetPlayingTimeInSeconds();
                AttackCallOff(Self, Target, "YesGetLost", gEReason_None);
                return TSTrue;
            case gEReason_PlayerWeapon:
                // This break only leaves the switch: a player who still has a dangerous weapon is
                // fought on, and the follow limit is checked next.
                if (AIIs(g_AIHasDangerousWeapon, Target))
                    break;
                AttackCallOff(Self, Target, "WiseMove", gEReason_PlayerWeapon);
                return TSTrue;
            case gEReason_Arena:
                if (AttackIsArenaOver(Self))
                {
                    AttackEnd(Self);
                    return TSTrue;
                }
                break;
            default:
                break;
            }
        }
        // Position 2 means following, the only time the task time is compared. With a follow time
        // of 10, a task time of 10.0 goes on and 10.5 gives up.
        if (!bAtHome && Routine.PropertyTaskPosition == 2 &&
            Routine.GetTaskTime() > static_cast<float>(s_AttackGetFollowTime(Self, None)))
        {
            Routine.AIFullStop();
            SaySVMLimitedByReason(Self, Target, bCString("StandStill"), 7, 3.0f, 3);
            // Removes OnAttack before the change of state, so the fight checks do not run in
            // between; ZS_Attack_WaitForFlee then installs its own task callback.
            Routine.AISetTaskCallback(bCString());
            AttackSetState(Self, "ZS_Attack_WaitForFlee");
            return TSTrue;
        }
        // Active status is requested only if no reaction to a nearer target was started, since
        // such a reaction replaces this fight.
        if (!gSAIReaction::GetCurrent().TryStartAmongNPCs(Self, g_ScriptOf("AssessNearestTarget")))
            PSCombatSystem(Self).RequestActiveStatus();
        return TSTrue;
    }

    // The target fled: beyond 2000 the fight is given up (a running fight
    // with the player counts as cancelled); when it stops moving away the
    // fight starts again.
    TSBool OnAttackWaitForFlee(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self      = AttackSelf(a_pUnit);
        float const  fDistance = Self.GetDistanceTo(AttackTarget(a_pUnit));
        PSNpc        Npc(Self);
        // The last distance starts at 0, set by ZS_Attack_WaitForFlee, so the first call normally
        // just stores its measure. With distances 900, 950 and 940, the first two are stored and
        // the third restarts the fight. An equal distance restarts it too, so a target that stands
        // still is attacked again.
        if (fDistance > 2000.0f)
        {
            if (Npc.PropertyLastFightAgainstPlayer == gEFight_Running)
                RememberFightAgainstPlayer(Self, gEFight_Cancel);
            // Active status is given away before the routine continues, while self still counts as
            // a fighter.
            PSCombatSystem(Self).DelegateActiveStatus();
            PSRoutine(Self).AIContinueRoutine();
        }
        else if (Npc.PropertyLastDistToTarget.Get() >= fDistance)
            AttackSetState(Self, "ZS_Attack");
        else
            Npc.PropertyLastDistToTarget = fDistance;
        return TSTrue;
    }

    TSBool OnAttack_Wait(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AttackSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        // Without active status no move is picked; self waits until the target is not too far and
        // then lets the loop decide anew.
        if (!AttackIsActive(Combat))
        {
            if (!Combat.IsToFar(0.0f, 0.2f))
                AttackSetState(Self, "ZS_Attack_Loop");
            return TSTrue;
        }
        // The result is not needed: GetNextMove is read right after it, and a move that does not
        // strike leaves self waiting unless the target is in melee range.
        Combat.SelectNextMove(0);
        if (AttackIsAttackMove(Combat.GetNextMove()))
            AttackToMove(Self);
        else if (Combat.IsToNearMeleeDistance(0.0f, 0.0f))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    // The approach is broken off when another hold is wished or the target
    // is within melee distance.
    bool AttackWantsOtherHold(Entity const & a_Self, PSCombatSystem const & a_Combat)
    {
        // The wish is worked out from the present distance. An archer whose target comes from 750
        // to 690 now wishes melee while holding a bow, so the approach ends and the loop changes
        // the weapon.
        return AttackWishedHoldConfigMode(a_Self, AITargetOf(a_Self)) != a_Combat.GetCombatMode() ||
               a_Combat.IsToNearMeleeDistance(0.0f, 0.0f);
    }

    TSBool OnAttack_GoTo(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AttackSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        if (!AttackIsActive(Combat))
        {
            if (!Combat.IsToNear(0.0f, 0.2f))
                AttackBackToLoop(Self);
            return TSTrue;
        }
        Combat.SelectNextMove(0);
        // A fitting move goes ahead of a change of hold; the weapon is looked at only when no such
        // move came up.
        if (AttackIsApproachMove(Combat.GetNextMove()))
            AttackToMove(Self);
        else if (AttackWantsOtherHold(Self, Combat))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    TSBool OnAttack_StormTo(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AttackSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        // The state time was set to 0 when the StormTo move began, so the limit of 5 counts from
        // the start of the run and not from an earlier state.
        if (PSRoutine(Self).GetStateTime() > 5.0f || !AttackIsActive(Combat))
        {
            AttackBackToLoop(Self);
            return TSTrue;
        }
        // Asks for move 8 alone and checks that it really became the next move, so that a move
        // left over from an earlier selection is not started.
        if (Combat.SelectNextMove(8) && Combat.GetNextMove() == 8)
            AttackToMove(Self);
        else if (AttackWantsOtherHold(Self, Combat))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    TSBool OnAttack_FollowTarget(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AttackSelf(a_pUnit);
        // Picks no move by itself; reaching the target is enough. How long the following may last
        // is watched by OnAttack, which runs at the same time.
        if (!PSCombatSystem(Self).IsToFar(0.0f, 0.2f))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    TSBool OnAttack_GoFwd(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const         Self = AttackSelf(a_pUnit);
        PSCombatSystem const Combat(Self);
        // Stops when the way forward is blocked or self has come too near. The loop then chooses
        // what comes next.
        if (!Combat.CanEvade(AITargetOf(Self), 1) || Combat.IsToNear(0.0f, 0.2f))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    TSBool OnAttack_GoBack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AttackSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        // Retreat ends when there is no room behind or the gap is wide enough. Only while neither
        // holds may self turn the retreat into a strike or an approach.
        if (!Combat.CanEvade(AITargetOf(Self), 2) || Combat.IsToFar(50.0f, 0.2f))
        {
            AttackBackToLoop(Self);
            return TSTrue;
        }
        Combat.SelectNextMove(0);
        if (AttackIsApproachMove(Combat.GetNextMove()))
            AttackToMove(Self);
        return TSTrue;
    }

    TSBool AttackSideStep(gCScriptProcessingUnit * a_pUnit, int a_iDirection)
    {
        Entity const         Self = AttackSelf(a_pUnit);
        PSCombatSystem const Combat(Self);
        // Directions 3 and 4 are left and right. A sidestep ends when that side is blocked or the
        // target has drawn away.
        if (!Combat.CanEvade(AITargetOf(Self), a_iDirection) || Combat.IsToFar(0.0f, 0.2f))
            AttackBackToLoop(Self);
        return TSTrue;
    }

    TSBool OnAttack_GoLeft(gCScriptProcessingUnit * a_pUnit)
    {
        return AttackSideStep(a_pUnit, 3);
    }

    TSBool OnAttack_GoRight(gCScriptProcessingUnit * a_pUnit)
    {
        return AttackSideStep(a_pUnit, 4);
    }

    TSBool OnAttack_Strafe(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AttackSelf(a_pUnit);
        // Ends the strafe after 0.6 of state time. The strafe moves reset that time and give their
        // goto no limit of its own, so this is what keeps them short.
        if (PSRoutine(Self).GetStateTime() > 0.6f)
            AttackBackToLoop(Self);
        return TSTrue;
    }

    // These names are looked up as strings by AISetTaskCallback, AISetLocalCallback and the move
    // table below, so a changed name must be changed there too.
    gCScriptAICallbackRegistration const s_RegOnAttack("OnAttack", &OnAttack, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttackWaitForFlee("OnAttackWaitForFlee", &OnAttackWaitForFlee,
                                                                  __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_Wait("OnAttack_Wait", &OnAttack_Wait, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_GoTo("OnAttack_GoTo", &OnAttack_GoTo, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_StormTo("OnAttack_StormTo", &OnAttack_StormTo, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_FollowTarget("OnAttack_FollowTarget", &OnAttack_FollowTarget,
                                                                    __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_GoFwd("OnAttack_GoFwd", &OnAttack_GoFwd, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_GoBack("OnAttack_GoBack", &OnAttack_GoBack, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_GoLeft("OnAttack_GoLeft", &OnAttack_GoLeft, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_GoRight("OnAttack_GoRight", &OnAttack_GoRight, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnAttack_Strafe("OnAttack_Strafe", &OnAttack_Strafe, __FILE__);
    // --- states ------------------------------------------------------------------------------------------

    // The time limit of a timed step: the next walk duration in whole
    // milliseconds; a duration that gives none (0, negative or not a
    // number) sets no limit.
    TSI32 AttackWalkLimit(Entity const & a_Self)
    {
        // Widened to double before the multiplication and then cut to a whole number: 1.5 gives
        // 1500, while 0.0004 gives 0.4, cut to 0, and so no limit.
        TSI32 const iLimit = g_TruncToI32(static_cast<TSF64>(PSCombatSystem(a_Self).GetNextWalkDuration()) * 1000.0);
        return iLimit > 0 ? iLimit : 0;
    }

    TSBool ZS_Attack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // The numbered steps let a state be resumed: a command that answers false makes it yield,
        // and the next entry goes on from the step reached. Code outside the steps runs on every
        // entry.
        if (Steps.Run(0))
        {
            // Marks the fight with the player as running before the delay. OnAttackWaitForFlee
            // relies on the mark when it turns a running fight into a cancelled one.
            if (AIUnitTarget(a_pUnit).IsPlayer())
                RememberFightAgainstPlayer(Self, gEFight_Running);
            if (!ReactionDelay(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (!ReactionStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            PSRoutine Routine(Self);
            // OnAttack starts watching only now, after the delay and standing up, so its checks
            // cannot pull self out of those two steps.
            Routine.AISetTaskCallback(bCString("OnAttack"));
            Routine.AISetState(bCString("ZS_Attack_Loop"));
        }
        return TSTrue;
    }

    TSBool ZS_Attack_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Checked before a weapon is drawn, as the target may have vanished or lost its AI
            // mode since the last pass through the loop.
            if (Target == None || AIModeOf(Target) == gEAIMode_None)
            {
                AttackEnd(Self);
                return TSTrue;
            }
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, Target))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Leaving position 2 ends the count of follow time, so the next following starts again
            // from 0.
            PSRoutine(Self).PropertyTaskPosition = 1;
            PSCombatSystem Combat(Self);
            // Bow and magic need self turned to the target before the move is picked. With a melee
            // hold, facing is left to OnAttack.
            if (Combat.GetCombatMode() != gECombatMode_Melee)
            {
                Entity SelfHandle = Self;
                SelfHandle.SetAlignmentTarget(Target);
            }
            // The move chosen here stays with the combat system, where ZS_Attack_CombatMove reads
            // it; without one self waits.
            AttackSetState(Self, Combat.SelectNextMove(0) ? "ZS_Attack_CombatMove" : "ZS_Attack_Wait");
        }
        return TSTrue;
    }

    TSBool ZS_Attack_CombatMove(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            Routine.PropertyTaskPosition = 1;
            int const iMove              = PSCombatSystem(Self).GetNextMove();
            Routine.StopAIGoto(true);
            // Move 0 stands for no move, so there is nothing to play and the loop picks again.
            if (iMove == 0)
            {
                AttackSetState(Self, "ZS_Attack_Loop");
                return TSTrue;
            }
            ScriptLog::Record("CombatMove", Self, {std::to_string(iMove)});
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity = Self.GetInstance();
            Args.m_enuMove = static_cast<gECombatMove>(iMove);
            // When the move does not finish at once the state yields, and step 1 returns to the
            // loop after it is resumed.
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            AttackSetState(Self, "ZS_Attack_Loop");
        return TSTrue;
    }

    TSBool ZS_Attack_Wait(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A target that has gone too far is followed instead of waited for, and no wait or
            // callback is set up for this state.
            if (PSCombatSystem(Self).IsToFar(-100.0f, 0.0f))
            {
                AttackSetState(Self, "ZS_Attack_FollowTarget");
                return TSTrue;
            }
            PSRoutine Routine(Self);
            Routine.PropertyTaskPosition = 1;
            // Set before the wait begins, so that OnAttack_Wait can cut it short for a strike. If
            // nothing happens, the wait runs out and step 1 asks the loop for a new move.
            Routine.AISetLocalCallback(bCString("OnAttack_Wait"));
            if (!g_AIWait(a_pUnit, Self, 100))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            AttackSetState(Self, "ZS_Attack_Loop");
        return TSTrue;
    }

    // Following counts its time from the first step of it.
    void AttackStartFollowing(PSRoutine & a_Routine)
    {
        // The position is tested before it is set, so further calls while already following leave
        // the time running. Without the test a target could be followed past any limit.
        if (a_Routine.PropertyTaskPosition != 2)
        {
            a_Routine.SetTaskTime(0.0f);
            a_Routine.PropertyTaskPosition = 2;
        }
    }

    TSBool ZS_Attack_FollowTarget(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            AttackStartFollowing(Routine);
            // OnAttack_FollowTarget ends the run as soon as the target is not too far; the goto is
            // given no time limit here.
            Routine.AISetLocalCallback(bCString("OnAttack_FollowTarget"));
            if (!g_AIGoto(a_pUnit, Self, AITargetOf(Self), gEWalkMode_Run, gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            AttackSetState(Self, "ZS_Attack_Loop");
        return TSTrue;
    }

    TSBool ZS_Attack_WaitForFlee(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            Routine.PropertyTaskPosition         = 3;
            // Starts at 0 so that the first distance OnAttackWaitForFlee measures counts as the
            // target moving away.
            PSNpc(Self).PropertyLastDistToTarget = 0.0f;
            Routine.AISetTaskCallback(bCString("OnAttackWaitForFlee"));
            // Only an NPC that can roar plays the warning, and the state yields while the
            // animation lasts. The others go straight on to the loop state.
            if (g_AICanRoar(Self, None) == 1 && !ReactionPlayBegin(a_pUnit, Self, g_strAction_Warn))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            AttackSetState(Self, "ZS_Attack_WaitForFlee_Loop");
        return TSTrue;
    }

    // An idle loop: OnAttackWaitForFlee watches the target.
    TSBool ZS_Attack_WaitForFlee_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // --- the script-driven moves -----------------------------------------------------------------------------

    // How a move goes: the task position (2: following, the follow time
    // starts anew when it was not), whether the state time starts anew, its
    // local callback, and its goto (walk mode -1: Run when too far, else the
    // combat walk mode; -2: the combat walk mode) or, for kind 0, its wait.
    struct SAttackMove
    {
        int          m_iTaskPosition;
        // Set for moves whose callback reads the state time, such as StormTo and the strafes, but
        // also for the timed steps.
        bool         m_bResetStateTime;
        char const * m_pcCallback;
        int          m_iWalkMode;
        int          m_iGotoKind;
        // Passes AttackWalkLimit to the goto as its time limit. It has no meaning for a move of
        // kind 0, which waits instead.
        bool         m_bTimed;
    };

    TSBool AttackRunMove(SAttackMove const & a_Move, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                         gCScriptProcessingUnit * a_pUnit)
    {
        // The count is tested first because an empty stack has no top. If the record is missing or
        // of another type, the cast gives null and self is taken from the unit.
        auto *        pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        Entity const  Self  = pArgs ? Entity(pArgs->SelfProxy.GetEntity()) : AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            // A move that follows must go through the helper, because setting position 2 directly
            // would leave the task time at its old value.
            if (a_Move.m_iTaskPosition == 2)
                AttackStartFollowing(Routine);
            else
                Routine.PropertyTaskPosition = a_Move.m_iTaskPosition;
            if (a_Move.m_bResetStateTime)
                Routine.SetStateTime(0.0f);
            // In place before the wait or goto starts, so the movement is watched by its own
            // callback from the beginning.
            Routine.AISetLocalCallback(bCString(a_Move.m_pcCallback));
            bool bDone = false;
            if (a_Move.m_iGotoKind == 0)
                bDone = g_AIWait(a_pUnit, Self, 500);
            else
            {
                PSCombatSystem const Combat(Self);
                int                  iWalkMode = a_Move.m_iWalkMode;
                // For GoTo, with -1, self runs while the target is too far and otherwise takes its
                // combat pace; GoFwd and the sidesteps, with -2, use the combat pace at any
                // distance. Other values are walk modes passed on unchanged.
                if (iWalkMode == -1)
                    iWalkMode = Combat.IsToFar(0.0f, 0.0f) ? gEWalkMode_Run : Combat.GetCombatWalkMode();
                else if (iWalkMode == -2)
                    iWalkMode = Combat.GetCombatWalkMode();
                // A limit of 0 means none, both for untimed moves and for a walk duration that
                // AttackWalkLimit turned down.
                bDone = g_AIGoto(a_pUnit, Self, AITargetOf(Self), iWalkMode, a_Move.m_iGotoKind,
                                 a_Move.m_bTimed ? AttackWalkLimit(Self) : 0);
            }
            if (!bDone)
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            AttackSetState(Self, "ZS_Attack_Loop");
        return TSTrue;
    }

#define TS_ATTACK_MOVE(NAME, POSITION, RESET, CALLBACK, WALK, KIND, TIMED)                                             \
    TSBool Attack_##NAME(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)            \
    {                                                                                                                  \
        static SAttackMove const s_Move{POSITION, RESET, CALLBACK, WALK, KIND, TIMED};                                 \
        return AttackRunMove(s_Move, a_Stack, a_pUnit);                                                                \
    }                                                                                                                  \
    gCScriptAIFunctionRegistration const s_RegAttack_##NAME("Attack_" #NAME, &Attack_##NAME, __FILE__);

    // The columns are name, task position, reset of the state time, local callback, walk mode,
    // goto kind and timed. GoFwd, for instance, follows, resets the state time, is watched by
    // OnAttack_GoFwd, moves forward at combat pace and is timed. Its walk mode is not used by
    // Wait, whose kind is 0.
    TS_ATTACK_MOVE(Wait, 1, false, "OnAttack_Wait", 0, 0, false)
    TS_ATTACK_MOVE(GoTo, 2, false, "OnAttack_GoTo", -1, gEDirection_Forward, false)
    TS_ATTACK_MOVE(StormTo, 2, true, "OnAttack_StormTo", gEWalkMode_Run, gEDirection_Forward, false)
    TS_ATTACK_MOVE(GoFwd, 2, true, "OnAttack_GoFwd", -2, gEDirection_Forward, true)
    TS_ATTACK_MOVE(GoBack, 1, true, "OnAttack_GoBack", gEWalkMode_Run, gEDirection_Backward, true)
    TS_ATTACK_MOVE(GoLeft, 1, true, "OnAttack_GoLeft", -2, gEDirection_Left, true)
    TS_ATTACK_MOVE(GoRight, 1, true, "OnAttack_GoRight", -2, gEDirection_Right, true)
    TS_ATTACK_MOVE(StrafeLeft, 1, true, "OnAttack_Strafe", gEWalkMode_Run, 7, false)
    TS_ATTACK_MOVE(StrafeRight, 1, true, "OnAttack_Strafe", gEWalkMode_Run, 8, false)

#undef TS_ATTACK_MOVE

    // The stacks for the wished hold configuration, held through
    // _AI_HoldInventoryItems.
    TSBool SelectWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        // Without the record there is no telling who should hold what, so the function finishes
        // and leaves the hold unchanged.
        if (!pArgs)
            return TSTrue;
        Entity const  Self(pArgs->SelfProxy.GetEntity());
        Entity const  Other(pArgs->OtherProxy.GetEntity());
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSCombatSystem const Combat(Self);
            int const            iWished = AttackWishedHoldConfigMode(Self, Other);
            // Finishes at once when the hold already fits, so the loop can call this on every pass
            // without starting a hold command.
            if (iWished == Combat.GetCombatMode())
                return TSTrue;
            PSInventory Inventory(Self);
            // Negative stands for no stack in that hand; each case below fills in just what its
            // mode needs.
            int         iLeft  = -1;
            int         iRight = -1;
            // Adds the fist item if the inventory lacks it, as a hidden stack, and gives back a
            // stack index that can be held like any weapon.
            auto const  Fist   = [&Inventory](Template const & a_Fist)
            { return Inventory.AssureItems(a_Fist, 1, gEStackType_Hidden); };
            switch (iWished)
            {
            case gECombatMode_Melee:
            {
                // A staff already in the left hand is kept for melee if the melee slot is empty or
                // holds that same stack. It moves to the right hand with a fist in the left; any
                // other weapon in the slot is preferred to it.
                int const  iHeld   = Inventory.GetLeftHoldStack();
                int const  iWeapon = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
                bool const bStaff  = iHeld >= 0 &&
                                    PSItem(Inventory.GetTemplateItem(iHeld)).GetUseType() == gEItemUseType_Staff &&
                                    (iWeapon < 0 || iWeapon == iHeld);
                if (bStaff)
                {
                    iRight = iHeld;
                    iLeft  = Fist(Combat.GetLeftFistItem());
                }
                else
                {
                    iLeft  = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeShield);
                    iRight = iWeapon;
                    // Only a missing shield is replaced here. A missing weapon leaves the right
                    // side at -1 for the check below to judge.
                    if (iLeft < 0)
                        iLeft = Fist(Combat.GetLeftFistItem());
                }
                // The pair is tried out before it is used. If a shield without a weapon, say,
                // would not give melee mode, both hands become fists, so the wished mode can still
                // be met.
                if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
                {
                    iLeft  = Fist(Combat.GetLeftFistItem());
                    iRight = Fist(Combat.GetRightFistItem());
                }
                break;
            }
            case gECombatMode_Ranged:
                // The bow goes in the left hand and the right stays at -1.
                iLeft = Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon);
                break;
            case gECombatMode_Magic:
                // The stack to hold is not the one in the magic slot itself but the cast stack
                // found from it.
                iLeft = PSCastInfo(Self).GetCastStack(Inventory.GetEquipSlotStack(gEEquipSlot_Magic));
                break;
            default:
                break;
            }
            // There is no second step: a resumed call passes over step 0 and reports that it has
            // finished, which lets ZS_Attack_Loop go on to choose its move.
            if (!ReactionHold(a_Stack, a_pUnit, Self, iLeft, iRight))
                return TSFalse;
        }
        return TSTrue;
    }

    // States are entered by these names through AISetState. SelectWeapon is registered as an AI
    // function instead, like the Attack moves, because it is called from within a state and
    // returns to it.
    gCScriptAIStateRegistration const    s_RegZS_Attack("ZS_Attack", &ZS_Attack, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_Loop("ZS_Attack_Loop", &ZS_Attack_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_CombatMove("ZS_Attack_CombatMove", &ZS_Attack_CombatMove,
                                                                   __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_Wait("ZS_Attack_Wait", &ZS_Attack_Wait, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_FollowTarget("ZS_Attack_FollowTarget", &ZS_Attack_FollowTarget,
                                                                     __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_WaitForFlee("ZS_Attack_WaitForFlee", &ZS_Attack_WaitForFlee,
                                                                    __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Attack_WaitForFlee_Loop("ZS_Attack_WaitForFlee_Loop",
                                                                         &ZS_Attack_WaitForFlee_Loop, __FILE__);
    gCScriptAIFunctionRegistration const s_RegSelectWeapon("SelectWeapon", &SelectWeapon, __FILE__);
} // namespace
