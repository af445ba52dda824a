/*
 * Drives the two forms a transformed player can take, from entering the form to leaving it. A
 * routine script starts the opening state, which sets up the page, key script, camera and focus
 * and then hands over to a loop state. The key script and the loop state meet in the player's
 * action buffer: key events put requests in, and each pass of the loop takes one out and turns it
 * into an attack state, a movement request or the end of the form. States, routines and key
 * scripts find each other by name only, through the registrations at the end.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The creatures the player turns into: the ash beast fights with its
// claws through the melee moves (no parade, no finishing blow); the sea
// creature swims, and the keys turn it back only where the player could
// stand. Each form's end state plays the player's back-transformation.

namespace
{
    // Common start for both forms. The state gets None as its other party, so the states below
    // work from their own entity and from what they look up themselves.
    void CreatureStart(Entity const & a_Self, gEAIMode a_enuMode, char const * a_pcTask)
    {
        StartAIState(a_Self, None, a_enuMode, bCString(a_pcTask));
    }

    // A form begins on the game screen in the plain page mode. The pages a
    // transformed player may not open (his inventory, character and log:
    // their page controls refuse them) close with it: each one's control
    // moves its page aside when the "Game" page opens (the scroll's
    // inventory page among them), so none stands over the form, whose keys
    // are the creature's.
    void CreatureShowGame()
    {
        Panelkit::Open(gEHudPage_Game);
        // The end states take this page mode back with RestoreUserPageMode, so a way out of a form
        // that skips them would leave it set.
        Panelkit::SetPageMode(gEPageMode_UserMin, false);
    }

    // Starts in attack mode, which matters to PS_Beast: its second step keeps the current focus
    // entity only while that mode still holds.
    std::intptr_t Rtn_Beast(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        CreatureStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEAIMode_Attack, "PS_Beast");
        return 1;
    }

    std::intptr_t Rtn_Nautilus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        CreatureStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEAIMode_Routine, "PS_Nautilus");
        return 1;
    }

    // Opening state of the beast, in two steps: get the claws in hand, then set camera and focus
    // and go to the loop. Returning TSFalse leaves the state unfinished, and a later call goes on
    // from the step cursor kept in a_Stack, so the first step is not repeated after a wait.
    TSBool PS_Beast(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Hold("_AI_HoldInventoryItems");
        static gCScriptByName const s_CanStrafe("CanStrafe");
        Entity                      Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            CreatureShowGame();
            Input::SetActionKeyScript(bCString("OnBeastHandleInput"));
            PSCombatSystem const Combat(Self);
            // Skipped when the creature already fights in melee mode. Otherwise both fist items
            // are made sure of in the inventory first, because the hold command needs their stack
            // indices.
            if (Combat.GetCombatMode() != gECombatMode_Melee)
            {
                PSInventory Inventory(Self);
                int const   iLeft  = Inventory.AssureItems(Combat.GetLeftFistItem(), 1, gEStackType_Hidden);
                int const   iRight = Inventory.AssureItems(Combat.GetRightFistItem(), 1, gEStackType_Hidden);
                // Asks which mode the two stacks would give before they are taken in hand. If it
                // is not melee the form is given up: the end state is set, and the return keeps
                // the second step from replacing it with PS_Beast_Loop.
                if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
                {
                    PSRoutine(Self).AISetState(bCString("PS_Beast_End"));
                    return TSTrue;
                }
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
                if (pRecord)
                    pRecord->Set(Self, iLeft, iRight, false);
                // The command may need more than one call. Until it reports that it is done the
                // state waits here, so the loop never begins with the claws still on their way.
                if (!s_Hold(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A focus carried over from a fight stays useful in attack mode; in another mode it is
            // dropped, so that the claws do not begin with an old target.
            if (PSRoutine::GetAIModeOf(Self) != gEAIMode_Attack)
                Focus::SetFocusEntity(None);
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            Entity                Camera = Self;
            // The camera is tied to the creature only when the free camera is off and CanStrafe
            // answers with something other than 0. With the free camera on, CanStrafe is not even
            // called, and the target is None with "cam_free".
            if (!ScriptModuleState::Get().m_bFreeCamera && s_CanStrafe.CallWithoutOther(Self) != 0)
            {
                Entity::SetCameraTarget(Self, Self, false, s_vecOffset, false, None, -1.0f);
                Camera.SetCurrentCameraByName(bCString("cam_normal"), false);
            }
            else
            {
                Entity::SetCameraTarget(Self, None, false, s_vecOffset, false, None, -1.0f);
                Camera.SetCurrentCameraByName(bCString("cam_free"), false);
            }
            Focus::SetFocusMode(bCString("melee"));
            Camera.SetLookAtTarget(None);
            Camera.SetAlignmentTarget(None);
            // An interaction begun before the change is closed before the loop takes over, since
            // the loop has no handling for one.
            PSInteraction(Self).EndInteraction();
            PSRoutine(Self).AISetState(bCString("PS_Beast_Loop"));
        }
        return TSTrue;
    }

    // One pass of the beast's control. It keeps no step cursor, so each call runs the whole body:
    // movement mode, animation state, then at most one buffered action.
    TSBool PS_Beast_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Stop("StopTransformed");
        Entity const                Self = AIUnitSelf(a_pUnit);
        UpdatePlayerMovementMode(Self, false, false);
        PSRoutine Routine(Self);
        // Looks at the key itself and not at the buffer, so the attack stance holds for as long as
        // the key is down, also on passes with no action waiting.
        if (Input::IsKeyPressed(gEActionKey_PrimaryAction))
            Routine.SetAniState(gEAniState_Attack, gEAniState_Stand);
        // The action is read before it is removed, and it is removed whatever it is. A request
        // that no case below names is therefore dropped and cannot block the ones behind it.
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        gSPlayerActionBuffer::RemoveFirst(Self);
        switch (iAction)
        {
        case gEPlayerAction_Attack:
            Routine.AISetState(bCString("PS_Beast_Attack"));
            break;
        case gEPlayerAction_AttackRight:
            Routine.AISetState(bCString("PS_Beast_AttackRight"));
            break;
        case gEPlayerAction_AttackLeft:
            Routine.AISetState(bCString("PS_Beast_AttackLeft"));
            break;
        case gEPlayerAction_StormAttack:
            Routine.AISetState(bCString("PS_Beast_StormAttack"));
            break;
        // The weapon key has no weapon to draw here; it asks for the end of the form instead.
        // StopTransformed does the work, and the beast has no test of the ground as the sea
        // creature has.
        case gEPlayerAction_WeaponMode:
            s_Stop.CallWithoutOther(Self);
            break;
        case gEPlayerAction_JumpBack:
        case gEPlayerAction_StrafeLeft:
        case gEPlayerAction_StrafeRight:
        case gEPlayerAction_Jump:
        case gEPlayerAction_JumpUp:
            // Jumps and sidesteps share the helper of the ranged states. No state is set here, so
            // the choice of what follows lies with that helper.
            g_RangedCommonRequest(Self, iAction);
            break;
        default:
            break;
        }
        return TSTrue;
    }

    // Body of the four attack states, which differ only in the move number they pass on. It waits
    // until the move is done and then returns to the loop, so one buffered action gives one move.
    TSBool BeastAttack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit, int a_iMove)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The callback is named before the move starts, so that it is already in place for the
            // whole of the move.
            PSRoutine(Self).AISetLocalCallback(bCString("OnMeleeMove"));
            if (!g_RangedStartMove(a_Stack, a_pUnit, Self, a_iMove))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Reached only after the move has reported its end. The loop then takes the next request,
        // such as an attack that was pressed during this move.
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Beast_Loop"));
        return TSTrue;
    }

    // A registered state takes only the stack and the unit, so each attack needs a function of its
    // own to supply the move number.
    TSBool PS_Beast_Attack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return BeastAttack(a_Stack, a_pUnit, 1);
    }
    TSBool PS_Beast_AttackLeft(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return BeastAttack(a_Stack, a_pUnit, 4);
    }
    TSBool PS_Beast_AttackRight(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return BeastAttack(a_Stack, a_pUnit, 5);
    }
    TSBool PS_Beast_StormAttack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return BeastAttack(a_Stack, a_pUnit, 8);
    }

    // Key script of the beast, installed by PS_Beast. It turns a press of the primary key into a
    // buffered attack itself and leaves the other events to the player's general key script.
    std::intptr_t OnBeastHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        // An answer of 0 means the event is not to be acted on; it ends here, before the buffer is
        // touched.
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        gSAction const       Event = Input::GetCurrentActionEvent();
        PSCombatSystem const Combat(Call.Self);
        // This comes before the stumble test below, so an attack pressed during a stumble is still
        // buffered and can follow once the loop runs again.
        if (Event.m_u32ActionKey == gEActionKey_PrimaryAction && Event.m_u32Kind == gEActionKind_Pressed)
        {
            // The direction is chosen by the first test that fits: keys down now come before a key
            // only just let go, and left comes before right. With right held and left just
            // released, the second test gives AttackRight; with both held, the first gives
            // AttackLeft.
            TSI32 iAction = gEPlayerAction_Attack;
            if (Input::IsKeyPressed(gEActionKey_MoveLeft))
                iAction = gEPlayerAction_AttackLeft;
            else if (Input::IsKeyPressed(gEActionKey_MoveRight))
                iAction = gEPlayerAction_AttackRight;
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveLeft))
                iAction = gEPlayerAction_AttackLeft;
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveRight))
                iAction = gEPlayerAction_AttackRight;
            // Without side attacks the direction is forgotten but the press still counts, as a
            // plain attack.
            if (iAction != gEPlayerAction_Attack && !Combat.IsSideAttacksEnabled())
                iAction = gEPlayerAction_Attack;
            // Clearing first means the newest press replaces what was waiting. Three quick presses
            // leave one attack in the buffer, not three, and its target is the entity in focus at
            // the last press.
            gSPlayerActionBuffer::Clear(Call.Self);
            gSPlayerActionBuffer::SetActionWithTarget(Call.Self, iAction, 0, Focus::GetFocusEntity());
            return 1;
        }
        // While the creature stumbles in a move that cannot be interrupted, other events are
        // swallowed here, so no jump or sidestep gets through to the general script.
        if (Combat.IsStumbling() && !Combat.IsMoveInteruptable())
            return 1;
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // The player's back-transformation (self = the player).
    TSBool PS_Beast_End(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The steps are the same as in the attack states: play, wait for the animation, then go
        // on.
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            // Gives back the page mode that CreatureShowGame replaced when the form began.
            Panelkit::RestoreUserPageMode();
            Entity::SetCameraTarget(Self, Self, false, s_vecOffset, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
            bCString const strAni = Self.GetAni(bCString("TransformBeast"), g_strPhase_End, 0, false, 0, 0);
            // Waits for the whole animation, so the routine does not go on while the change back
            // is still being shown.
            if (!g_AIPlay(a_pUnit, Self, None, strAni, false, 1.0f, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // No state is named here: the player's own routine decides where he goes on.
        if (Steps.Run(1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // Opening state of the sea creature. It has nothing to wait for, so it needs no steps and sets
    // everything up in one call, ending with the change to the loop.
    TSBool PS_Nautilus(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        CreatureShowGame();
        Input::SetActionKeyScript(bCString("OnNautilusHandleInput"));
        // The camera offset is 40 high here against 200 for the beast, and the target is None.
        Entity::SetCameraTarget(Self, None, false, bCVector(0.0f, 40.0f, 0.0f), false, None, -1.0f);
        Self.SetCurrentCameraByName(bCString("cam_nautilus"), false);
        Focus::SetFocusMode(bCString("none"));
        // Unlike the beast, this form does not fight, so the focus is cleared in every case
        // together with the focus mode.
        Focus::SetFocusEntity(None);
        Self.SetLookAtTarget(None);
        Self.SetAlignmentTarget(None);
        PSInteraction(Self).EndInteraction();
        PSRoutine(Self).AISetState(bCString("PS_Nautilus_Loop"));
        return TSTrue;
    }

    // One pass of swimming. Only two requests mean anything here, and both ask for the end of the
    // form; other buffered actions are taken out and ignored.
    TSBool PS_Nautilus_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Stop("StopTransformed");
        Entity const                Self = AIUnitSelf(a_pUnit);
        PSRoutine                   Routine(Self);
        PSCharacterMovement         Movement(Self);
        // Both branches set the animation state and the movement mode as a pair on each pass.
        // Letting go of the key therefore brings mode 3 and the standing state back without any
        // memory of the earlier pass.
        if (Input::IsKeyPressed(gEActionKey_MoveDown))
        {
            Routine.SetAniState(gEAniState_Sneak, gEAniState_Stand);
            Movement.SetMovementMode(4);
        }
        else
        {
            Routine.SetAniState(gEAniState_Stand, gEAniState_Dummy0);
            Movement.SetMovementMode(3);
        }
        // Taking the action out before the test below is what makes a refused request vanish. That
        // test puts the creature's pose to the original player's movement, because it is his body
        // that has to fit there.
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        gSPlayerActionBuffer::RemoveFirst(Self);
        // Over deep water the request is dropped: it has to come again
        // where the player can stand.
        if ((iAction == gEPlayerAction_Secondary || iAction == gEPlayerAction_WeaponMode) &&
            PSCharacterMovement(Entity::GetOriginalPlayer()).CanStandAtPose(Self.GetPose()))
            s_Stop.CallWithoutOther(Self);
        return TSTrue;
    }

    std::intptr_t OnNautilusHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        // Any stumble stops the event here; there is no exception for a move that can be
        // interrupted, as the beast's key script has.
        if (PSCombatSystem(Call.Self).IsStumbling())
            return 0;
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // Counterpart of PS_Beast_End for the sea creature. The animation is only started, not waited
    // for.
    TSBool PS_Nautilus_End(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            Panelkit::RestoreUserPageMode();
            Entity::SetCameraTarget(Self, Self, false, s_vecOffset, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
            Self.StartPlayAni(Self.GetAni(bCString("TransformNautilus"), g_strPhase_End, 0, false, 0, 0), 1.0f, false);
            // A fixed wait stands in for the animation's end: the routine goes on after 2000
            // whatever the length of the animation, so a longer one needs a longer wait.
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // These objects tie the names to the functions. The strings must match those given to
    // StartAIState, AISetState and SetActionKeyScript, since a changed name is not noticed by the
    // compiler.
    gCScriptRegistration const s_RegRtn_Beast("Rtn_Beast", &Rtn_Beast, __FILE__);
    gCScriptRegistration const s_RegRtn_Nautilus("Rtn_Nautilus", &Rtn_Nautilus, __FILE__);
    gCScriptRegistration const s_RegOnBeastHandleInput("OnBeastHandleInput", &OnBeastHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnNautilusHandleInput("OnNautilusHandleInput", &OnNautilusHandleInput, __FILE__);
    // States go through a registration of their own kind, as their functions take the state stack
    // where routines and key scripts take self, other and an argument.
    gCScriptAIStateRegistration const s_RegPS_Beast("PS_Beast", &PS_Beast, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_Loop("PS_Beast_Loop", &PS_Beast_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_Attack("PS_Beast_Attack", &PS_Beast_Attack, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_AttackLeft("PS_Beast_AttackLeft", &PS_Beast_AttackLeft, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_AttackRight("PS_Beast_AttackRight", &PS_Beast_AttackRight,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_StormAttack("PS_Beast_StormAttack", &PS_Beast_StormAttack,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Beast_End("PS_Beast_End", &PS_Beast_End, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Nautilus("PS_Nautilus", &PS_Nautilus, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Nautilus_Loop("PS_Nautilus_Loop", &PS_Nautilus_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Nautilus_End("PS_Nautilus_End", &PS_Nautilus_End, __FILE__);
} // namespace
