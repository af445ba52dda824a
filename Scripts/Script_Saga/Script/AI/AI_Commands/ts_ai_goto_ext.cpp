/*
 * Walks a character to a target and answers for the result. AI_Goto_Ext is the step-driven
 * command: it stands the character up, asks CanWalkWithItems whether the hands must be emptied,
 * walks, and tidies up. EndGoto is the question for afterwards and turns the goto status and the
 * on-destination flag into a 1 or a 0. The functions share their state through the character's
 * navigation, mainly its current destination point and that flag.
 */
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Walking to a goal: standing up and emptying the hands first, the goto
// itself, and the two questions around it: may the character walk with
// what it holds, and did the last goto reach its goal.

namespace
{
    // A target the goto follows rather than walks to: one that moves on
    // its own, or an item.
    bool GotoIsFollowed(Entity const & a_Target)
    {
        return PSNavigation(a_Target).IsValid() || PSItem(a_Target).IsValid();
    }

    TSBool AI_Goto_Ext(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_StandUp("_AI_StandUp");
        static gCAICommand const    s_HoldInventoryItems("_AI_HoldInventoryItems");
        static gCScriptByName const s_CanWalkWithItems("CanWalkWithItems");

        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self   = pArgs->Self;
        Entity const  Target = pArgs->Target;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSNavigation Navigation(Self);
            Entity const Point = Navigation.GetCurrentDestinationPoint();
            // Already there: the command ends with the flag still set, so EndGoto can go by it.
            // The None test keeps a missing point from matching a None target.
            if (Point != None && Point == Target && Navigation.IsOnDestination())
                return TSTrue;
            // Has to come before step 1, because CanWalkWithItems judges the items by the current
            // destination point. For a followed target the earlier point stays in place.
            if (!GotoIsFollowed(Target))
                Navigation.SetCurrentDestinationPoint(Target);
            Navigation.SetIsOnDestination(false);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
            if (pRecord)
                pRecord->Set(Self);
            if (!s_StandUp(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && s_CanWalkWithItems(Self, None) == 0)
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Self, -1, -1, false);
            if (!s_HoldInventoryItems(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            Entity Walker = Self;
            Walker.SetGroundBias(None);
            bool const bNavigating = PSNavigation(Target).IsValid();
            if (!bNavigating)
            {
                Walker.SetAlignmentTarget(None);
                // With collision off, the object does not stop the character short of it; step 3
                // turns it on again for a target that is walked to.
                Self.EnableCollisionWith(Target, false);
            }
            PSNavigation(Self).SetIsOnDestination(false);
            // Stays on until EndGoto finds the goto status idle and switches it off.
            PSCharacterMovement(Self).SetCanBePushedWhileIdle(true);
            if (pArgs->WalkMode == 0)
                PSRoutine(Self).SetAniState(gEAniState_Sneak, gEAniState_Stand);
            if (!g_AIGoto(a_pUnit, Self, Target, pArgs->WalkMode, pArgs->GotoKind))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // A followed target can move on after the walk, so reaching it is not recorded as
            // being on a destination.
            if (GotoIsFollowed(Target))
                PSNavigation(Self).SetIsOnDestination(false);
            else
                Self.EnableCollisionWith(Target, true);
        }
        return TSTrue;
    }

    // The use type of the destination point's interaction; 0 without.
    int GotoPointUseType(Entity const & a_Self)
    {
        return PSInteraction(PSNavigation(a_Self).GetCurrentDestinationPoint()).GetUseType();
    }

    // Answers 1 when the held items may stay in the hands, going by combat mode. Carrying (1) is
    // allowed unless the left hand holds an item of use type 12; then the destination decides.
    // Modes 2 to 5 are allowed outside the routine AI mode, and within it only towards a point of
    // use type 68. Other modes, such as 0, answer 0, and AI_Goto_Ext then empties the hands.
    std::intptr_t CanWalkWithItems(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        constexpr int iUseStaff      = 12;
        constexpr int iPointSweep    = 24;
        constexpr int iPointField    = 18;
        constexpr int iPointGuard    = 43;
        constexpr int iPointAttack   = 68;
        constexpr int iCarry         = 1;
        constexpr int iFirstFighting = 2;
        constexpr int iLastFighting  = 5;

        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        int const          iMode = PSCombatSystem(Call.Self).GetCombatMode();
        if (iMode == iCarry)
        {
            PSInventory const Inventory(Call.Self);
            if (static_cast<int>(PSItem(Inventory.GetLeftHandItem()).GetUseType()) != iUseStaff)
                return 1;
            bCString const strItem = Inventory.GetTemplateItem(Inventory.GetLeftHoldStack()).GetName();
            // It_Broom may be carried to a point of use type 24, It_Rake to one of 18, and any
            // item of use type 12 to one of 43. It_Rake on the way to a 24 point gives 0, and so
            // does having no interaction at the point, where the use type is 0.
            switch (GotoPointUseType(Call.Self))
            {
            case iPointSweep:
                return strItem == bCString("It_Broom") ? 1 : 0;
            case iPointField:
                return strItem == bCString("It_Rake") ? 1 : 0;
            case iPointGuard:
                return 1;
            default:
                return 0;
            }
        }
        if (iMode >= iFirstFighting && iMode <= iLastFighting)
        {
            if (static_cast<gEAIMode>(PSRoutine(Call.Self).PropertyAIMode) != gEAIMode_Routine)
                return 1;
            return GotoPointUseType(Call.Self) == iPointAttack ? 1 : 0;
        }
        return 0;
    }

    // Sorts out the goto status first: timed out and blocked are answered with 0 at once, idle
    // stops the character from being pushed, and other statuses go on to the final tests with
    // nothing changed.
    std::intptr_t EndGoto(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        constexpr int iIdle     = 0;
        constexpr int iBlocked  = 6;
        constexpr int iTimedOut = 15;

        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNavigation       Navigation(Call.Self);
        int const          iStatus = Navigation.GetGotoStatus();
        if (iStatus == iTimedOut)
        {
            // The order matters: the running AI is stopped and the three points are dropped before
            // ZS_HangAround starts, so the new state does not begin with an earlier sleeping,
            // working or relaxing point.
            PSRoutine(Call.Self).AIFullStop();
            Navigation.SetSleepingPoint(None);
            Navigation.SetWorkingPoint(None);
            Navigation.SetRelaxingPoint(None);
            StartAIState(Call.Self, None, gEAIMode_Routine, bCString("ZS_HangAround"));
            return 0;
        }
        if (iStatus == iBlocked)
        {
            // Only the player is sent back to its routine here; another character just gets the 0.
            if (Call.Self.IsPlayer())
                PSRoutine(Call.Self).AIContinueRoutine();
            return 0;
        }
        if (iStatus == iIdle)
            PSCharacterMovement(Call.Self).SetCanBePushedWhileIdle(false);
        // Looks at the NPC's current target. AI_Goto_Ext leaves the on-destination flag cleared
        // after following something, so for such a target the flag would give 0 even after a
        // completed walk.
        if (GotoIsFollowed(PSNpc(Call.Self).GetCurrentTarget()))
            return 1;
        return Navigation.IsOnDestination() ? 1 : 0;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_Goto_Ext("_AI_Goto_Ext", &AI_Goto_Ext, __FILE__);
    gCScriptRegistration const           s_RegCanWalkWithItems("CanWalkWithItems", &CanWalkWithItems, __FILE__);
    gCScriptRegistration const           s_RegEndGoto("EndGoto", &EndGoto, __FILE__);
} // namespace
