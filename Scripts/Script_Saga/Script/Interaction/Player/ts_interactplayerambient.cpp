/*
 * Each object here has a preparation, a use, or both. One template prepares nine of them from a
 * table row: set the camera, walk there, arrange the hands, play the opening action, then perhaps
 * smoke and change the camera. A second template keeps four of them going by playing one randomly
 * chosen phase after another until the leave callback ends the use. The fountain and the loo end
 * themselves through g_InteractEnd, while the tombstone only speaks and continues the routine.
 * Steps on the script stack let a function return while an action runs and go on later.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/script/ts_scriptprocessingunit.h"

// The objects the player uses for flavour: the saw log, barbecue, water
// pipe and bathtub (looping until the player asks to leave), the seats
// (throne, stool, bench: sitting down is all), the fountain and the loo
// (one use that ends by itself) and tombstones (a line).

namespace
{
    // The values serve both as template arguments and as indexes into g_arrAmbientPre, so their
    // order must match the order of its rows.
    enum EAmbient
    {
        EAmbient_Barbecue,
        EAmbient_SawLog,
        EAmbient_Throne,
        EAmbient_Stool,
        EAmbient_Bench,
        EAmbient_Waterpipe,
        EAmbient_Bathtub,
        EAmbient_Fountain,
        EAmbient_Loo
    };

    // Names a camera target before the entities are known; AmbientCameraTarget turns it into the
    // player, the object or None during the use.
    enum ECameraTarget
    {
        ECameraTarget_None,
        ECameraTarget_Player,
        ECameraTarget_Object
    };

    enum EAmbientStep
    {
        EAmbientStep_Action,  // the action step
        EAmbientStep_AniState // the animation-state step, then the camera again
    };

    // One row holds all that differs between the nine preparations, so that PreInteractAmbient
    // needs no branch on the object itself except for the action name.
    struct SAmbientPre
    {
        ECameraTarget enuFirst;
        ECameraTarget enuSecond;
        float         fHeight; // of the camera's offset
        float         fLast;   // the camera call's last value
        char const *  pcCamera;
        bool          bSaw;    // the saw in the right hand, else both hands empty
        EAmbientStep  enuStep; // what step 3 is
        // Read only when enuStep is EAmbientStep_AniState; rows with a plain action carry 0 here.
        TSI32         iAniState;
        char const *  pcAfterCamera; // the camera of the step after sitting down, or null
        bool          bSmoke;        // the water pipe's action step after sitting down
    };

    // Rows follow EAmbient. EAmbient_Waterpipe is 5 and so takes the sixth row: both targets are
    // the object, the height is 60, the animation state is 7, and the smoking action and a second
    // camera follow. A new enumerator needs its row at the same position, or every later object
    // takes its neighbour's settings.
    SAmbientPre const g_arrAmbientPre[] = {
        {ECameraTarget_Player, ECameraTarget_None, 200.0f, -1.0f, "cam_interact_free", false, EAmbientStep_Action, 0,
         nullptr, false},
        {ECameraTarget_Player, ECameraTarget_None, 200.0f, -1.0f, "cam_interact_free", true, EAmbientStep_Action, 0,
         nullptr, false},
        {ECameraTarget_Object, ECameraTarget_None, 130.0f, -1.0f, "cam_interact_throne", false, EAmbientStep_AniState,
         10, "cam_interact_throne_free", false},
        {ECameraTarget_Object, ECameraTarget_None, 130.0f, -1.0f, "cam_interact_throne", false, EAmbientStep_AniState,
         8, "cam_interact_throne_free", false},
        {ECameraTarget_Object, ECameraTarget_None, 130.0f, -1.0f, "cam_interact_bench", false, EAmbientStep_AniState, 9,
         "cam_interact_free", false},
        {ECameraTarget_Object, ECameraTarget_Object, 60.0f, -1.0f, "cam_interact_fix", false, EAmbientStep_AniState, 7,
         "cam_interact_free", true},
        {ECameraTarget_Object, ECameraTarget_Player, 60.0f, -1.0f, "cam_interact_cauldron", false,
         EAmbientStep_AniState, 13, "cam_interact_free", false},
        {ECameraTarget_Player, ECameraTarget_None, 110.0f, 100.0f, "cam_interact_free", false, EAmbientStep_Action, 0,
         nullptr, false},
        {ECameraTarget_Object, ECameraTarget_Object, 200.0f, -1.0f, "cam_interact_fix", false, EAmbientStep_Action, 0,
         nullptr, false},
    };

    // The action of the member's step 3.
    bCString AmbientAction(EAmbient a_enuAmbient)
    {
        // These names cannot sit in the table as plain text because most of them are shared action
        // strings, so the choice is made here.
        switch (a_enuAmbient)
        {
        case EAmbient_Barbecue:
            return g_strAction_Barbecue;
        case EAmbient_SawLog:
            return g_strAction_SawLog;
        case EAmbient_Throne:
            return g_strAction_SitThrone;
        case EAmbient_Stool:
            return g_strAction_SitStool;
        case EAmbient_Bench:
            return g_strAction_SitBench;
        case EAmbient_Waterpipe:
            return g_strAction_SitGround;
        case EAmbient_Bathtub:
            return g_strAction_SitBathtub;
        case EAmbient_Fountain:
            return g_strAction_DrinkWaterBarrel;
        // The loo shares its label with default, so every value yields an action name.
        case EAmbient_Loo:
        default:
            return bCString("Loo");
        }
    }

    Entity AmbientCameraTarget(ECameraTarget a_enuTarget, Entity const & a_Player, Entity const & a_Object)
    {
        switch (a_enuTarget)
        {
        case ECameraTarget_Player:
            return a_Player;
        case ECameraTarget_Object:
            return a_Object;
        // None leaves the slot empty, as for the second target of the barbecue, saw log and seats.
        case ECameraTarget_None:
        default:
            return None;
        }
    }

    // Sets the targets and then selects the camera by name. The height becomes the middle
    // component of the offset and the other two stay 0, so a throne gives (0, 130, 0).
    void AmbientCamera(Entity const & a_Player, Entity const & a_First, Entity const & a_Second, float a_fHeight,
                       float a_fLast, char const * a_pcCamera)
    {
        Entity::SetCameraTarget(a_First, a_Second, false, bCVector(0.0f, a_fHeight, 0.0f), false, None, a_fLast);
        Entity Camera = a_Player;
        Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
    }

    // Each enumerator gets its own instance, which gives the registration a separate function
    // address per object. Steps 0 to 4 run in order, and each command that returns false leaves
    // the function before the next step is reached.
    template <EAmbient AMBIENT>
    TSBool PreInteractAmbient(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        SAmbientPre const &  Pre = g_arrAmbientPre[AMBIENT];
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Object = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // While the player walks, a leave request goes to the cancel callback. It is installed
            // before the walk starts, so the whole way can be broken off.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Panelkit::SetPageMode(4, false);
            // The camera is set before the walk, so it already shows the scene while the player
            // approaches. The bathtub, for instance, passes the object first and the player
            // second.
            AmbientCamera(Player, AmbientCameraTarget(Pre.enuFirst, Player, Object),
                          AmbientCameraTarget(Pre.enuSecond, Player, Object), Pre.fHeight, Pre.fLast, Pre.pcCamera);
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Object))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The walk is over, so its cancel callback is replaced before the hands are changed
            // and the action starts.
            PSRoutine(Player).AISetLocalCallback(bCString());
            // Both branches are negated, so either hand command returning false leaves here. Only
            // the saw log's row asks for the saw.
            if (Pre.bSaw ? !g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(), Template(bCString("It_Saw")))
                         : !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            bCString const strAction = AmbientAction(AMBIENT);
            // The seats, water pipe and bathtub take the animation state from the row along with
            // the action; the others only change the action. The throne, for example, passes
            // SitThrone with state 10.
            if (Pre.enuStep == EAmbientStep_Action
                    ? !g_InteractChangeAction(a_Stack, a_pUnit, Player, Object, strAction)
                    : !g_InteractAniStateAction(a_Stack, a_pUnit, Player, Object, strAction, Pre.iAniState))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Run(3) stands first in the condition and is therefore called for every object. Without
        // bSmoke the step does nothing and control goes on to step 4; only the water pipe starts a
        // second action, after sitting down.
        if (Steps.Run(3) && Pre.bSmoke &&
            !g_InteractChangeAction(a_Stack, a_pUnit, Player, Object, g_strAction_Waterpipe))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The second camera looks at the object alone and passes -1 as the last value, but keeps
        // the row's height. The bathtub thus drops the player as second target and stays at 60. A
        // null name keeps the first camera.
        if (Steps.Run(4) && Pre.pcAfterCamera)
            AmbientCamera(Player, Object, None, Pre.fHeight, -1.0f, Pre.pcAfterCamera);
        return TSTrue;
    }

    // Holds what differs between the looping uses besides the action name.
    struct SAmbientLoop
    {
        // A higher value makes the Ambient phase more frequent: with 10 a draw of 9 plays Ambient
        // and a draw of 10 plays Loop, while with 50 every draw below 50 plays Ambient.
        TSI32 iLoopFrom; // the random number from which the Loop phase plays
        // Decides whether the object is handed to the play call as partner; otherwise None is
        // passed.
        bool  bPartner;
    };

    // The function has no end of its own: step 0 plays one animation and returns TSFalse. The use
    // ends through the callback installed there.
    template <EAmbient AMBIENT>
    TSBool InteractAmbientLoop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The last branch is meant for the bathtub, and it would also catch any other enumerator
        // the template is instantiated with. The action choice below follows the same order, so
        // both must be changed together.
        static SAmbientLoop const s_Loop    = AMBIENT == EAmbient_Barbecue    ? SAmbientLoop{10, true}
                                              : AMBIENT == EAmbient_SawLog    ? SAmbientLoop{10, false}
                                              : AMBIENT == EAmbient_Waterpipe ? SAmbientLoop{25, true}
                                                                              : SAmbientLoop{50, true};
        bCString const            strAction = AMBIENT == EAmbient_Barbecue    ? g_strAction_Barbecue
                                              : AMBIENT == EAmbient_SawLog    ? g_strAction_SawLog
                                              : AMBIENT == EAmbient_Waterpipe ? g_strAction_Waterpipe
                                                                              : g_strAction_Ambient;
        gSInteractArgs const      Args(a_Stack);
        Entity const &            Player = Args.Self;
        gCScriptSteps             Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Set anew on each pass through step 0, so the leave request is handled by the
            // stand-up callback during every animation.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_StandUp"));
            bCString const & strPhase =
                Entity::GetRandomNumber(100) >= s_Loop.iLoopFrom ? g_strPhase_Loop : g_strPhase_Ambient;
            // The play call's result is not looked at, because the function returns the same way
            // in both cases. The current animation direction is passed on, so that a new phase
            // continues from it.
            g_InteractPlay(a_pUnit, Player, s_Loop.bPartner ? Args.Other : None,
                           g_InteractPlainAni(Player, strAction, strPhase, Player.GetCurrentAniDirection()));
            // Resumed after the animation (or at once): the next one is
            // drawn when the frame starts the function again.
            return TSFalse;
        }
        return TSTrue;
    }

    // The common test runs first and its refusal is final. A player carrying an anvil piece hears
    // CarryToAnvil and the saw is not checked, so he never gets two refusal lines at once.
    std::intptr_t CanInteract_Player_SawLog(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        // Owning one saw is enough; it need not be in hand, since step 1 of the preparation asks
        // for It_Saw to be held.
        if (PSInventory(Call.Self).HasItems(Template(bCString("It_Saw")), 1))
            return 1;
        PlayerSaySVMLine(bCString("NoSaw"));
        return 0;
    }

    // Nothing is waited for: the line is started and the routine continued in the same step, so no
    // camera or hand changes have to be undone.
    TSBool Interact_Player_Tombstone(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PlayerSaySVM(bCString("Tombstone"), 3);
            PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    TSBool Interact_Player_Fountain(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        // The play call is made only when step 0 runs. If it returns false the function leaves
        // here, so the healing waits until the drinking animation is dealt with.
        if (Steps.Run(0) && !g_InteractPlay(a_pUnit, Player, None,
                                            g_InteractPlainAni(Player, g_strAction_DrinkWaterBarrel, g_strPhase_Loop)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // AddValue makes 15 an increase of the hit points, not their new value. Leaving at the
            // check above skips both this and the normal end.
            PSSkills(Player).SetHitPoints(15, gESkillModifier_AddValue);
            g_InteractEnd(Player, "cam_normal_fix");
        }
        return TSTrue;
    }

    TSBool Interact_Player_Loo(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Replaces the fixed camera of the preparation: the player becomes the first target
            // and the object the second, and the height drops from 200 to 110.
            AmbientCamera(Player, Args.Other, None, 110.0f, -1.0f, "cam_interact_free");
            // The animation is only started here; the length of the use is governed by the wait
            // that follows, so a change to one may call for a change to the other.
            Player.StartPlayAni(g_InteractPlainAni(Player, bCString("Loo"), g_strPhase_Begin), -1, false, 1.0f, true,
                                0);
            if (!g_AIWait(a_pUnit, Player, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Ends the use without a leave request, since the loo, like the fountain, does not loop.
        if (Steps.Run(1))
            g_InteractEnd(Player, "cam_normal_fix");
        return TSTrue;
    }

    // This test has its own registration because it adds the saw check; it reaches the common test
    // by that test's registered name.
    gCScriptRegistration const s_RegCanInteract_Player_SawLog("CanInteract_Player_SawLog", &CanInteract_Player_SawLog,
                                                              __FILE__);
    // Nine preparations follow, each an instance of the same template. The enumerator in the
    // address must fit the object in the name, as nothing else links the two.
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Barbecue("PreInteract_Player_Barbecue",
                                                                          &PreInteractAmbient<EAmbient_Barbecue>,
                                                                          __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_SawLog("PreInteract_Player_SawLog",
                                                                        &PreInteractAmbient<EAmbient_SawLog>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Throne("PreInteract_Player_Throne",
                                                                        &PreInteractAmbient<EAmbient_Throne>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Stool("PreInteract_Player_Stool",
                                                                       &PreInteractAmbient<EAmbient_Stool>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Bench("PreInteract_Player_Bench",
                                                                       &PreInteractAmbient<EAmbient_Bench>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Waterpipe("PreInteract_Player_Waterpipe",
                                                                           &PreInteractAmbient<EAmbient_Waterpipe>,
                                                                           __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegPreInteract_Player_Bathtub("PreInteract_Player_Bathtub", &PreInteractAmbient<EAmbient_Bathtub>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Fountain("PreInteract_Player_Fountain",
                                                                          &PreInteractAmbient<EAmbient_Fountain>,
                                                                          __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Loo("PreInteract_Player_Loo",
                                                                     &PreInteractAmbient<EAmbient_Loo>, __FILE__);
    // The uses themselves start here. Throne, stool and bench have only a preparation in this
    // list, as sitting down completes them.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Tombstone("Interact_Player_Tombstone",
                                                                        &Interact_Player_Tombstone, __FILE__);
    // The four looping uses share InteractAmbientLoop, while the fountain and the loo below
    // register functions of their own because they finish by themselves.
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_Barbecue("Interact_Player_Barbecue", &InteractAmbientLoop<EAmbient_Barbecue>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_SawLog("Interact_Player_SawLog",
                                                                     &InteractAmbientLoop<EAmbient_SawLog>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_Waterpipe("Interact_Player_Waterpipe", &InteractAmbientLoop<EAmbient_Waterpipe>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Bathtub("Interact_Player_Bathtub",
                                                                      &InteractAmbientLoop<EAmbient_Bathtub>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Fountain("Interact_Player_Fountain",
                                                                       &Interact_Player_Fountain, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Loo("Interact_Player_Loo", &Interact_Player_Loo,
                                                                  __FILE__);
} // namespace
