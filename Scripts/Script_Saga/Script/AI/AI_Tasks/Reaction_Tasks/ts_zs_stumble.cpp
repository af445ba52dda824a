#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/script/ts_scriptprocessingunit.h"

// A hit that staggers or knocks down: the stumble and its resumption of
// the reaction the NPC had, the time a downed body stays down and what it
// regains meanwhile, standing up again, the finishing move's start, and
// what a falling character lets go of.

namespace
{
    gCScriptByName const s_StumbleRemoveNonCombatItems("RemoveNonCombatItems");
    gCScriptByName const s_StumbleResumePlayerTask("ResumePlayerTask");
    gCScriptByName const s_StumbleResumeTask("ResumeTask");

    // Seconds a downed body stays down: the player's side briefly, a
    // sporting loser to the player a while, anyone else long.
    int StumbleUnconsciousTime(Entity const & a_Self)
    {
        if (a_Self.IsPlayer() || AIIs(g_AIIsInPlayerParty, a_Self))
            return 5;
        gEReason const enuReason = PSNpc(a_Self).PropertyLastPlayerAR.Get();
        if (AIAttackerOf(a_Self).IsPlayer() && (enuReason == gEReason_Duel || enuReason == gEReason_Arena))
            return 10;
        return 30;
    }

    // A weapon, shield, staff, torch or carried load with a body of its
    // own; a mission item is only put away.
    bool StumbleIsDroppable(Entity const & a_Item)
    {
        PSItem const Item(a_Item);
        if (!Item.IsValid() || Item.IsMissionItem() || !PSRigidBody(a_Item).IsValid())
            return false;
        switch (Item.GetUseType())
        {
        case gEItemUseType_1H:
        case gEItemUseType_2H:
        case gEItemUseType_BS:
        case gEItemUseType_Bow:
        case gEItemUseType_CrossBow:
        case gEItemUseType_Shield:
        case gEItemUseType_Staff:
        case gEItemUseType_Torch:
        case gEItemUseType_CarryFront:
        case gEItemUseType_Axe:
            return true;
        default:
            return false;
        }
    }

    // The item a hand holds: the template of its stack; None for an empty
    // hand.
    Entity StumbleHeldItem(PSInventory const & a_Inventory, int a_iStack)
    {
        return a_iStack < 0 ? None
                            : Entity(static_cast<eCEntity *>(a_Inventory.GetTemplateItem(a_iStack).GetInstance()));
    }

    std::intptr_t GetUnconsciousTime(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return StumbleUnconsciousTime(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
    }

    std::intptr_t IsDroppable(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return StumbleIsDroppable(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self) ? 1 : 0;
    }

    std::intptr_t DropHandItems(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory        Inventory(Call.Self);
        if (StumbleIsDroppable(StumbleHeldItem(Inventory, Inventory.GetLeftHoldStack())))
            Inventory.DropLeftHoldItem();
        if (StumbleIsDroppable(StumbleHeldItem(Inventory, Inventory.GetRightHoldStack())))
            Inventory.DropRightHoldItem();
        Inventory.HoldStacks(-1, -1);
        return 1;
    }

    // The others notice the hit unless self is already fighting; a
    // reaction to the hit starts, else the one self had goes on.
    TSI32 StumbleResume(Entity const & a_Self, Entity const & a_Attacker)
    {
        PSRoutine(a_Self).PropertyLockAIInterrupt = false;
        if (a_Self.IsPlayer())
        {
            s_StumbleResumePlayerTask(a_Self, None);
            return 1;
        }
        gSAIReaction & Record = gSAIReaction::GetCurrent();
        if (AIModeOf(a_Self) != gEAIMode_Attack)
            Record.BroadcastToNPCs(a_Self, g_ScriptOf("AssessOtherDamage"));
        if (!Record.TryStart(a_Self, a_Attacker, g_ScriptOf("AssessDamage")))
            s_StumbleResumeTask(a_Self, None);
        return 1;
    }

    std::intptr_t ResumeTaskAfterStumble(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return StumbleResume(Call.Self, Call.Other);
    }

    std::intptr_t OnFinishing(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine(Call.Other).AIFullStop();
        StartAIState(Call.Other, None, gEAIMode_Dead, bCString("ZS_Finished"));
        return 1;
    }

    // --- states --------------------------------------------------------------------------------------------

    void StumbleBegin(Entity const & a_Self)
    {
        PSRoutine(a_Self).PropertyLockAIInterrupt = true;
        s_StumbleRemoveNonCombatItems(a_Self, None);
        PSNavigation(a_Self).SetIsOnDestination(false);
        Entity Self = a_Self;
        Self.SetGroundBias(None);
    }

    TSBool ZS_Stumble(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            StumbleBegin(Self);
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity = Self.GetInstance();
            Args.m_pOther  = AIAttackerOf(Self).GetInstance();
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            StumbleResume(Self, AIAttackerOf(Self));
        return TSTrue;
    }

    TSBool ZS_Stumble_Burn(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            StumbleBegin(Self);
            bCString const strAni = Self.GetAni(bCString("Stumble"), bCString("00"), 1, false, gECombatPose_P0, 30);
            if (!g_AIPlay(a_pUnit, Self, None, strAni, false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            StumbleResume(Self, AIAttackerOf(Self));
        return TSTrue;
    }

    // The player gets his keys back without movement; an NPC grumbles.
    TSBool ZS_StandUp(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        gSAIReaction::GetCurrent().BroadcastToNPCs(Self, g_ScriptOf("AssessStandUp"));
        if (Self.IsPlayer())
            Input::SetActionKeyScript(bCString("OnNormalHandleInputNoMovement"));
        else
            SaySVMLimitedSlot1Single(Self, Self, bCString("StandUp"));
        PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // Whether some NPC in GotoBody has the body as its target (it is
    // being inspected or ransacked).
    bool StumbleIsVisited(Entity const & a_Body)
    {
        for (Entity const & Npc : Entity::GetNPCs())
            if (AIModeOf(Npc) == gEAIMode_GotoBody && AITargetOf(Npc) == a_Body)
                return true;
        return false;
    }

    // While down: the others keep noticing the body, it regains some hit
    // and mana points, and after its time it gets up unless someone is at
    // the body.
    TSBool OnDown(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        gSAIReaction::GetCurrent().BroadcastToNPCs(Self, g_ScriptOf("AssessDown"));
        PSSkills Skills(Self);
        Skills.Modify(gESkill_Atrib_HP, 10, gESkillModifier_AddValue);
        Skills.Modify(gESkill_Atrib_MP, 10, gESkillModifier_AddValue);
        PSRoutine Routine(Self);
        if (Routine.GetTaskTime() > static_cast<float>(StumbleUnconsciousTime(Self)) && !StumbleIsVisited(Self))
            Routine.AIContinueRoutine();
        return TSTrue;
    }

    gCScriptRegistration const s_RegGetUnconsciousTime("GetUnconsciousTime", &GetUnconsciousTime, __FILE__);
    gCScriptRegistration const s_RegIsDroppable("IsDroppable", &IsDroppable, __FILE__);
    gCScriptRegistration const s_RegDropHandItems("DropHandItems", &DropHandItems, __FILE__);
    gCScriptRegistration const s_RegResumeTaskAfterStumble("ResumeTaskAfterStumble", &ResumeTaskAfterStumble, __FILE__);
    gCScriptRegistration const s_RegOnFinishing("OnFinishing", &OnFinishing, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Stumble("ZS_Stumble", &ZS_Stumble, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Stumble_Burn("ZS_Stumble_Burn", &ZS_Stumble_Burn, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_StandUp("ZS_StandUp", &ZS_StandUp, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnDown("OnDown", &OnDown, __FILE__);
} // namespace
