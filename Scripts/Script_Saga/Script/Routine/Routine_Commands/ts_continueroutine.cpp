/*
 * Decides what an interrupted character does next. ContinueRoutine first asks the base script,
 * which either starts a special state and answers 0, or resets the character and answers 1; only
 * after a nonzero answer are a destination and a task chosen. The healing state runs in numbered
 * steps and ends by asking for the routine again, by then with full hit points, so the wound that
 * started it no longer holds the character back.
 */
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/admin/ts_gameapp.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_party_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The way back into daily life after anything that interrupted it: the dead
// stay dead, the knocked-down stand up, a wounded companion drinks a potion
// and a lost weapon nearby is fetched first; everyone else is reset to plain
// routine and gets a destination and a task.

namespace
{
    // Handles that call scripts by name; the first must match the registration of
    // ContinueRoutine_Base at the end.
    gCScriptByName const s_ContinueBase("ContinueRoutine_Base");
    gCScriptByName const s_ContinueDestination("SelectRoutineDestination");
    gCScriptByName const s_ContinueTask("SelectRoutineTask");
    gCScriptByName const s_ContinueEquipBestWeapons("EquipBestWeapons");
    gCScriptByName const s_ContinueReset("Reset");

    // Without an application object the answer is false, and the base script then leaves the
    // character untouched.
    bool ContinueIsGameRunning()
    {
        gCGameApp * pApp = gCGameApp::GetInstance();
        return pApp && pApp->IsGameRunning();
    }

    std::intptr_t ContinueRoutine_Base(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSNavigation(Call.Self).IsValid() || !ContinueIsGameRunning())
            return 0;
        PSRoutine Routine(Call.Self);
        // Released before the branches below, so the dead, the fallen and those sent to heal or
        // fetch leave with the lock off too.
        Routine.PropertyLockAIInterrupt = false;
        gEAIMode const enuMode          = Routine.PropertyAIMode;
        if (enuMode == gEAIMode_Dead)
        {
            StartAIState(Call.Self, None, gEAIMode_Dead, bCString("ZS_Dead"));
            return 0;
        }
        // The mode changes from Down to Sender with the new state, so a later call does not take
        // this branch again on the old mode.
        if (enuMode == gEAIMode_Down)
        {
            StartAIState(Call.Self, None, gEAIMode_Sender, bCString("ZS_StandUp"));
            return 0;
        }
        PSNpc Npc(Call.Self);
        // The player skips healing, weapon search and equipping, but still gets the reset below.
        if (!Call.Self.IsPlayer())
        {
            PSParty const  Party(Call.Self);
            PSSkills const Skills(Call.Self);
            // Either sign is enough: the member type of a player's guide, or the party test by
            // script.
            bool const     bCompanion =
                static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) == gEPartyMemberType_PlayerGuide ||
                AIIs(g_AIIsInPlayerParty, Call.Self);
            // Any loss counts: 99 of 100 hit points already sends a human companion to heal.
            // Healing comes before the weapon search, so a wounded companion fetches nothing yet.
            if (bCompanion && static_cast<gESpecies>(Npc.PropertySpecies) == gESpecies_Human &&
                Skills.GetHitPoints() < Skills.GetTotal(gESkill_Stat_HP))
            {
                StartAIState(Call.Self, None, gEAIMode_Routine, bCString("ZS_HealSelf"));
                return 0;
            }
            Entity const Weapon =
                FindNearestItem(Call.Self, bCString("PerceiveItem"), Call.Self, bCString("AssessWeaponOwner"));
            if (Weapon != None)
            {
                StartAIState(Call.Self, Weapon, gEAIMode_Routine, bCString("ZS_FetchItem"));
                return 0;
            }
            // Reached only when no weapon was found to fetch, so the choice is made from what the
            // character has.
            s_ContinueEquipBestWeapons.CallWithoutOther(Call.Self);
        }
        Npc.PropertyRansacked = false;
        // From here on traces of the interruption are wiped: mode, reason, target and both
        // attackers. The Reset script runs last, on a character already back in routine mode.
        ChangeAIMode(Call.Self, gEAIMode_Routine);
        SetNPCReason(Call.Self, gEReason_None);
        SetNPCCurrentTarget(Call.Self, None);
        Npc.PropertyCurrentAttackerEntity = eCEntityProxy();
        Npc.PropertyLastAttackerEntity    = eCEntityProxy();
        s_ContinueReset.CallWithoutOther(Call.Self);
        return 1;
    }

    std::intptr_t ContinueRoutine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // An answer of 0 can mean that a state such as ZS_Dead has just been started; choosing a
        // task on top would interfere with it. The script itself returns 1 either way.
        if (s_ContinueBase.CallWithoutOther(Call.Self) != 0)
        {
            s_ContinueDestination.CallWithoutOther(Call.Self);
            s_ContinueTask.CallWithoutOther(Call.Self);
        }
        return 1;
    }

    bool HealPlayPotion(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strPhase)
    {
        // The animation is picked by the use type of the right hand's stack, so the potion must
        // already be held.
        PSInventory const Inventory(a_Self);
        int const         iUse = Inventory.GetUseType(Inventory.GetRightHoldStack());
        return g_AIPlay(a_pUnit, a_Self, None, a_Self.GetOverlayAni(g_strAction_ConsumePotion, iUse, a_strPhase, 0),
                        false, 1.0f, true);
    }

    // A wounded companion drinks a healing potion to the full and goes on.
    TSBool ZS_HealSelf(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // A step that is not finished returns TSFalse; the state goes on to the next one only when
        // its action reports success. IsOver is asked between steps, so an ended state does
        // nothing more.
        if (Steps.Run(0))
        {
            // The potion is provided if missing, so a companion can heal without carrying one.
            TSI32 const iPotion =
                PSInventory(Self).AssureItems(Template(bCString("It_Po_Health_02")), 1, gEStackType_Hidden);
            if (!ReactionHold(a_Stack, a_pUnit, Self, -1, iPotion))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !HealPlayPotion(a_pUnit, Self, g_strPhase_Begin))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Effect and healing fall between the begin and end animations. A state that ends before
        // this step leaves the hit points as they were.
        if (Steps.Run(2))
        {
            PSInventory const Inventory(Self);
            EffectSystem::StartEffect(
                "eff_item_" + Inventory.GetEffectMaterial(Inventory.GetRightHoldStack()) + "_use_01", Self);
            PSSkills Skills(Self);
            // Sets the value instead of adding to it: 40 of 200 becomes 200, whatever the potion's
            // own strength.
            Skills.SetHitPoints(Skills.GetTotal(gESkill_Stat_HP), gESkillModifier_SetToValue);
            if (!HealPlayPotion(a_pUnit, Self, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Comes last, once the drinking is done and the hands have been dealt with.
        if (Steps.Run(4))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    gCScriptRegistration const s_RegContinueRoutine("ContinueRoutine", &ContinueRoutine, __FILE__);
    gCScriptRegistration const s_RegContinueRoutine_Base("ContinueRoutine_Base", &ContinueRoutine_Base, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_HealSelf("ZS_HealSelf", &ZS_HealSelf, __FILE__);
} // namespace
