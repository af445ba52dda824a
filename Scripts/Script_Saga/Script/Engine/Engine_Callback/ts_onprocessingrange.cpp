/*
 * Stops and restarts an entity's behaviour as it crosses the edge of the processing range, and
 * clears away bodies. Entering halts the AI first, then either resumes an attack or continues the
 * routine; leaving ends animations and running fights, then deals with the dead. What an entity is
 * gets decided by which property sets are valid on it: navigation marks a character here, and a
 * routine in dead mode marks a body. Two smaller handlers fill an altar's slot and kill an entity
 * outright.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/interaction/ts_interaction.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"

// The interaction component calls these when its entity enters or leaves
// the processing range around the player. A character coming in takes up
// its routine again (a downed one stands up, an attacker whose target is
// still in the fight goes on with it, the others are healed); one going out
// stops its animation and gives up a fight with the player, and a body
// that fell fast is looted for the player, while one with nothing left to
// take is moved out of the world.

namespace
{
    constexpr float g_fRangeFastFall = -500.0f; // cm/s: a body falling faster is looted

    // Used on the target of an attacker, not on the attacker: in these four modes the target is no
    // longer worth going on against.
    bool RangeIsOutOfFight(gEAIMode a_enuMode)
    {
        return a_enuMode == gEAIMode_None || a_enuMode == gEAIMode_Talk || a_enuMode == gEAIMode_Down ||
               a_enuMode == gEAIMode_Dead;
    }

    std::intptr_t OnEnterProcessingRange(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const &     Self = Call.Self;
        if (!PSNavigation(Self).IsValid())
            return 1;
        PSRoutine Routine(Self);
        // The stop comes before the checks below, so it also applies to the player in one of the
        // two end states, who then returns without his routine being continued.
        Routine.AIFullStop();
        if (Self.IsPlayer())
        {
            bCString const strState = Routine.PropertyCurrentState;
            if (strState == bCString("PS_Nautilus_End") || strState == bCString("PS_Beast_End"))
                return 1;
        }
        // The dead skip standing up, the attack and the healing, but still reach the delay and
        // AIContinueRoutine at the end.
        if (static_cast<gEAIMode>(Routine.PropertyAIMode) != gEAIMode_Dead)
        {
            // This has to come before the attack test, which reads the mode again: a character
            // that was down is then in routine mode and gets healed.
            if (static_cast<gEAIMode>(Routine.PropertyAIMode) == gEAIMode_Down)
                ChangeAIMode(Self, gEAIMode_Routine);
            if (!PSNavigation(Self).IsOnDestination())
            {
                PSAnimation(Self).SetDirection(1);
                Routine.PropertyAniState = gEAniState_Stand;
            }
            if (!Self.IsPlayer())
            {
                Entity const Target = PSNpc(Self).GetCurrentTarget();
                // All three must hold: self is attacking, it has a target, and that target is
                // still fighting. The None test guards the lookup of the target's mode.
                if (static_cast<gEAIMode>(Routine.PropertyAIMode) == gEAIMode_Attack && Target != None &&
                    !RangeIsOutOfFight(PSRoutine(Target).PropertyAIMode))
                {
                    PSCombatSystem(Self).SetCurrentTarget(Target);
                    Routine.AISetTask(bCString("ZS_Attack"));
                    // Returning here keeps the attacker's present hit points and leaves ZS_Attack
                    // as its task, without the delay or AIContinueRoutine below.
                    return 1;
                }
                PSSkills Skills(Self);
                // The maximum is read and set as a plain value. The player is excluded by the test
                // above, so coming into range does not heal him.
                Skills.SetHitPoints(Skills.GetMaxHitPoints(), gESkillModifier_SetToValue);
            }
        }
        // Drawn anew on each entry, so characters that come in together usually wait for different
        // times.
        Routine.PropertyAIDelay = Entity::GetRandomNumber(1000);
        Routine.AIContinueRoutine();
        return 1;
    }

    // Stops at the first normal stack. Stacks of other types do not count, so a body holding only
    // those is treated as empty, as is one with no stacks.
    bool RangeHasNormalStack(Entity const & a_Self)
    {
        PSInventory const Inventory(a_Self);
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (Inventory.GetStackType(i) == gEStackType_Normal)
                return true;
        return false;
    }

    std::intptr_t OnExitProcessingRange(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        static gCScriptByName const s_AutoLoot("AutoLoot");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        Entity const &              Self = Call.Self;
        if (PSNavigation(Self).IsValid())
        {
            PSRoutine(Self).StopAIPlayAnimation();
            // Only a fight still marked as running is changed to cancelled; any other recorded
            // outcome stays as it is.
            if (static_cast<gEFight>(PSNpc(Self).PropertyLastFightAgainstPlayer) == gEFight_Running)
                RememberFightAgainstPlayer(Self, gEFight_Cancel);
        }
        else if (!PSItem(Self).IsValid())
            Call.Self.ResetInteractAnimation(0.2f, 0.5f);
        PSRoutine const Routine(Self);
        // Everything below is for bodies: living characters, and entities without a routine, are
        // done here.
        if (!Routine.IsValid() || static_cast<gEAIMode>(Routine.PropertyAIMode) != gEAIMode_Dead)
            return 1;
        Entity const Player = Entity::GetPlayer();
        // Falling is a negative Y velocity, so -600 is looted while exactly -500 is not. Looting
        // comes before the stack test below, so a body emptied by it can be moved away in this
        // same call.
        if (!Self.IsPlayer() && Self.GetPivotVelocityY() < g_fRangeFastFall)
            s_AutoLoot(Player, Self);
        // A body stays only if it holds a normal stack and is either the player's own or one the
        // player can interact with. One he cannot interact with is moved even if it still holds
        // something.
        if ((Self.IsPlayer() || Player.CanInteractWith(Self, gEInteractionType_Interact_Player)) &&
            RangeHasNormalStack(Self))
            return 1;
        // SetPose replaces the whole pose, so the matrix starts as identity: the body loses its
        // rotation and ends up far off on all three axes. It is moved, not killed.
        bCMatrix matAway;
        matAway.SetIdentity();
        matAway.ModifyTranslation(bCVector(-1000000.0f, -1000000.0f, -100000.0f));
        Call.Self.SetPose(matAway);
        return 1;
    }

    // An altar whose statue has not been set up yet gets its bust, once.
    std::intptr_t OnEnterProcessingRange_AltarWithStatue(gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                                         void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInteraction      Altar(Call.Self);
        // The interaction counter is the mark for "already set up": it is 0 before the bust is
        // attached and 1 afterwards, so later calls return here. An altar without a free slot is
        // left alone and its counter stays unchanged.
        if (Altar.GetInteractionCounter() != 0 || !Altar.HasFreeSlot())
            return 1;
        Entity const Bust = Altar.AttachToSlot(Template(bCString("It_Bust_BD_Vulcan_Left")));
        PSItem(Bust).SetDropped(true);
        Altar.SetInteractionCounter(1);
        return 1;
    }

    // Looks at neither mode nor inventory: self is killed, whereas OnExitProcessingRange only
    // moves a body away.
    std::intptr_t DestroyEntity(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.Kill();
        return 1;
    }

    // The functions are local to this file, so these static objects are what makes them reachable
    // by name; the string has to match the name callers use.
    gCScriptRegistration const s_RegOnEnterProcessingRange("OnEnterProcessingRange", &OnEnterProcessingRange, __FILE__);
    gCScriptRegistration const s_RegOnExitProcessingRange("OnExitProcessingRange", &OnExitProcessingRange, __FILE__);
    gCScriptRegistration const s_RegOnEnterProcessingRange_AltarWithStatue("OnEnterProcessingRange_AltarWithStatue",
                                                                           &OnEnterProcessingRange_AltarWithStatue,
                                                                           __FILE__);
    gCScriptRegistration const s_RegDestroyEntity("DestroyEntity", &DestroyEntity, __FILE__);
} // namespace
