/*
 * Runs the player's melee as three registered AI states that pass control by name: PS_Melee
 * prepares and arms the player, PS_Melee_Loop takes one request per pass, and PS_Melee_Move
 * carries out the chosen move before returning to the loop. OnMeleeHandleInput puts requests into
 * gSPlayerActionBuffer; the loop reads them between moves and OnMeleeMove reads them during a
 * move, so both work on the same queue. The move number travels from loop to move state through
 * SetNextMove and GetNextMove on the combat component. A secondary key press made during a move is
 * remembered in ScriptModuleState until its length decides what it means. The remaining scripts
 * answer yes-or-no questions, rate focus candidates or end tutorial events.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's melee state. The entry draws the melee weapon (or the
// fists); the loop starts the move a request asks for on the combat
// component and hands over to the move state, which runs it with the
// callback "OnMeleeMove": that chains the next request into a combo, keeps
// a parade turned to the focus target and ends the combat tutorial's
// events. The input script turns the two action keys into attacks,
// parades and finishing blows; the focus scripts choose whom the melee
// focus picks.

namespace
{
    // By request 0 to 14: the move the loop starts, and the combo move the
    // callback chains (0 for none).
    constexpr TSI32 g_arrMeleeLoopMove[15]  = {0, 1, 2, 5, 4, 8, 6, 7, 24, 36, 37, 16, 10, 9, 0};
    // Differs from the loop's table where a request means something else in mid-combo: requests 5,
    // 6 and 7 start moves 8, 6 and 7 from the loop but all chain as move 1. Request 11 has move 16
    // in the loop and 0 here, so it stays queued until the loop takes it. Request 14 has only a
    // combo move, 3. Both tables are indexed directly by request number, so a change to the
    // request order must be made in both.
    constexpr TSI32 g_arrMeleeComboMove[15] = {0, 1, 2, 5, 4, 1, 1, 1, 24, 36, 37, 0, 10, 9, 3};

    // Splits the secondary key into tap and hold: a release below this time is a tap, while a hold
    // of exactly this time already counts as a hold.
    constexpr float g_fMeleeShortPress     = 0.15f;
    constexpr float g_fMeleeParadeTutorial = 0.5f;
    constexpr float g_fMeleePowerTutorial  = 0.5f;
    // Inclusive limit: CanFinish refuses only a distance greater than this, so a target at exactly
    // 300 can still be finished.
    constexpr float g_fMeleeFinishDistance = 300.0f;
    constexpr int   g_iMeleePageGame       = 1;
    // Must agree with entry 12 of both tables, which also yields 10. OnMeleeMove compares the
    // current move with it to know whether the player is parrying.
    constexpr int   g_iMeleeParadeMove     = 10;

    // These objects call scripts by name. "CanFinish", "IsInParadeMode" and "UpdateCombatTutorial"
    // are registered at the end of this namespace, so renaming one of them means changing both
    // strings.
    gCScriptByName const s_MeleeCanHandleInput("CanHandleInput");
    gCScriptByName const s_MeleeKeyPressed("OnPlayerGameKeyPressed");
    gCScriptByName const s_MeleeCanFinish("CanFinish");
    gCScriptByName const s_MeleeIsInParadeMode("IsInParadeMode");
    gCScriptByName const s_MeleeUseQuickSlot("PlayerUseQuickSlot");
    gCScriptByName const s_MeleeUpdateTutorial("UpdateCombatTutorial");

    // The vector is built on the first call and lives until the program ends, so the returned
    // reference stays valid for callers.
    bCVector const & MeleeCameraOffset()
    {
        static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
        return s_vecOffset;
    }

    // True while the player is between moves. The test compares the name of the current state, so
    // it depends on the exact string with which PS_Melee_Loop is registered; CanFinish and the
    // secondary key handling both rely on it.
    bool MeleeIsLoop(Entity const & a_Self)
    {
        return bCString(PSRoutine(a_Self).PropertyCurrentState) == bCString("PS_Melee_Loop");
    }

    gEAIMode MeleeAIMode(Entity const & a_Entity)
    {
        return static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(a_Entity).PropertyAIMode));
    }

    // The request with the focus entity as its target, alone in the queue.
    void QueueMelee(Entity const & a_Self, TSI32 a_iAction)
    {
        // Clearing first makes the latest key win: an attack still waiting is replaced, not
        // followed, by the new request. The target is the focus entity at the time of the key
        // press, not at the time the move starts.
        gSPlayerActionBuffer::Clear(a_Self);
        gSPlayerActionBuffer::SetActionWithTarget(a_Self, a_iAction, 0, Focus::GetFocusEntity());
    }

    // Works in two numbered steps because taking the weapon in hand can last longer than one call.
    // Step 0 sets up panel, input, camera, focus and hands; step 1 hands over to the loop. A
    // TSFalse result means that the hold command is still unfinished.
    TSBool PS_Melee(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        Entity                   Self = AIUnitSelf(a_pUnit);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            Panelkit::Open(g_iMeleePageGame);
            Panelkit::RestoreUserPageMode();
            // Requests left from the previous state are dropped before the melee input script is
            // installed, so the loop does not read a number queued under other key rules.
            gSPlayerActionBuffer::Clear(Self);
            Input::SetActionKeyScript(bCString("OnMeleeHandleInput"));
            // The free camera gets None as its target entity while the normal one gets the player;
            // the offset is the same for both.
            if (ScriptModuleState::Get().m_bFreeCamera)
            {
                Entity::SetCameraTarget(Self, None, false, MeleeCameraOffset(), false, None, -1.0f);
                Self.SetCurrentCameraByName(bCString("cam_free"), false);
            }
            else
            {
                Entity::SetCameraTarget(Self, Self, false, MeleeCameraOffset(), false, None, -1.0f);
                Self.SetCurrentCameraByName(bCString("cam_normal"), false);
            }
            // QueueMelee takes its target from the focus, so the entity focused under the earlier
            // mode is let go before the melee mode begins to choose.
            Focus::SetFocusEntity(None);
            Focus::SetFocusMode(bCString("melee"));
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            PSCombatSystem const Combat(Self);
            // With a melee weapon already in hand the whole arming part is skipped and no hold
            // command is given.
            if (Combat.GetCombatMode() != gECombatMode_Melee)
            {
                // The melee slots, then the fists for what they do not
                // fill: the left hand first.
                PSInventory Inventory(Self);
                // From here on iLeft and iRight are inventory stack numbers. GetCombatMode with
                // two arguments judges such a pair before it is held, whereas the call without
                // arguments above judges what is held now.
                TSI32       iLeft  = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeShield);
                TSI32       iRight = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
                if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
                    iLeft = Inventory.AssureItems(Combat.GetLeftFistItem(), 1, gEStackType_Hidden);
                if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
                    iRight = Inventory.AssureItems(Combat.GetRightFistItem(), 1, gEStackType_Hidden);
                // Even the fists gave no melee pair, so the state backs out to PS_Normal.
                // Returning here is needed: going on to step 1 would set PS_Melee_Loop over the
                // state just started.
                if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
                {
                    StartAIState(Self, None, gEAIMode_Routine, bCString("PS_Normal"));
                    return TSTrue;
                }
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
                if (pRecord)
                    pRecord->Set(Self, iLeft, iRight, false);
                // Leaving with TSFalse keeps step 1 from starting the loop before both hands hold
                // their stacks.
                if (!s_Hold(a_Stack, a_pUnit, pRecord))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // From here the player belongs to PS_Melee_Loop; the task callback is set first so
            // that it is in place when the new state begins.
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Melee_Loop"));
        }
        return TSTrue;
    }

    // Handles at most one request per pass and needs no steps, since it waits for nothing itself:
    // longer work is left to the state it switches to. During a stumble it returns before touching
    // the queue, so a waiting request survives until the stumble is over.
    TSBool PS_Melee_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity         Self = AIUnitSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        if (Combat.IsStumbling())
            return TSTrue;
        // Read before the queue so that a held secondary key can stand in for a missing request.
        bool const bParade = s_MeleeIsInParadeMode.CallWithoutOther(Self) != 0;
        UpdatePlayerMovementMode(Self, false, false);
        TSI32 iAction = gSPlayerActionBuffer::GetAction(Self);
        // Holding the key sends no new press, so after a move ends the loop itself renews the
        // parade for as long as the key is down. A real request goes first: with an attack queued,
        // the held key adds nothing.
        if (iAction == 0 && bParade)
        {
            QueueMelee(Self, gEPlayerAction_Parade);
            iAction = gEPlayerAction_Parade;
        }
        // The request is taken off before it is examined, so a number that none of the branches
        // below accepts is dropped and cannot block the queue.
        gSPlayerActionBuffer::RemoveFirst(Self);
        PSRoutine Routine(Self);
        // The range test also protects the table lookup, so it must not let a number above 14
        // through.
        if (iAction >= gEPlayerAction_Attack && iAction <= gEPlayerAction_CounterParade)
        {
            // The move must be stored before the state changes, because PS_Melee_Move has no other
            // way to learn it. Request 3, for example, stores move 5.
            Combat.SetNextMove(g_arrMeleeLoopMove[iAction]);
            Routine.AISetState(bCString("PS_Melee_Move"));
        }
        else if (iAction == gEPlayerAction_Jump)
            Routine.AISetState(bCString("PS_Jump"));
        else if (iAction == gEPlayerAction_JumpUp)
            Routine.AISetState(bCString("PS_JumpUp"));
        else if (iAction >= gEPlayerAction_WeaponMode && iAction <= gEPlayerAction_QuickUse0)
            s_MeleeUseQuickSlot(Self, None, iAction - 25);
        else if (iAction >= gEPlayerAction_QuickBar && iAction <= gEPlayerAction_Equipment)
        {
            // The order must follow the request numbers from gEPlayerAction_QuickBar to
            // gEPlayerAction_Equipment: the request minus the first one is the index, so
            // gEPlayerAction_QuickBar itself picks entry 0.
            static char const * const s_arrPages[] = {"OnAction_Quickbar", "OnAction_Inventory", "OnAction_Map",
                                                      "OnAction_Log", "OnAction_Equipment"};
            eCScriptProxyScript(bCString(s_arrPages[iAction - gEPlayerAction_QuickBar]))
                .CallScript(Self.GetInstance(), nullptr, 0);
        }
        return TSTrue;
    }

    // Runs one move to its end and then returns to the loop. A combo does not pass through the
    // loop: OnMeleeMove changes the move while step 0 is still being waited for, and step 1
    // follows when the fighting instruction finishes.
    TSBool PS_Melee_Move(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Installed before the instruction starts, so that the callback can already serve the
            // first part of the move.
            PSRoutine(Self).AISetLocalCallback(bCString("OnMeleeMove"));
            TSI32 const iMove = PSCombatSystem(Self).GetNextMove();
            // Reports the opening move of a combo; chained moves are reported by OnMeleeMove when
            // they start.
            s_MeleeUpdateTutorial(Self, None, iMove);
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity = Self.GetInstance();
            Args.m_enuMove = static_cast<gECombatMove>(iMove);
            // A false result means the move is still running, so the change back to the loop has
            // to wait for step 1.
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Melee_Loop"));
        return TSTrue;
    }

    // Called while PS_Melee_Move waits for its move. It looks at the first request without
    // removing it, adjusts movement and focus to the current move, and then either chains a combo
    // or lets a direction key break the move off.
    TSBool OnMeleeMove(gCScriptProcessingUnit * a_pUnit)
    {
        Entity         Self = AIUnitSelf(a_pUnit);
        PSCombatSystem Combat(Self);
        // A stumble allows just one way on, the parade, and only while the secondary key is held.
        // Returning here leaves the queue, the focus and the movement mode untouched.
        if (Combat.IsStumbling())
        {
            if (s_MeleeIsInParadeMode.CallWithoutOther(Self) != 0)
                Combat.StartComboMove(g_iMeleeParadeMove);
            return TSTrue;
        }
        TSI32 const         iAction = gSPlayerActionBuffer::GetAction(Self);
        PSCharacterMovement Movement(Self);
        // While parrying, the player moves in sneak mode and the refreshed focus entity becomes
        // both focus and combat target. In other moves the player runs and the ordinary focus
        // update applies.
        if (Combat.GetCurrentMove() == g_iMeleeParadeMove)
        {
            Movement.SetMovementMode(gECharMovementMode_Sneak);
            Entity const Target = Focus::RefreshFocusEntity();
            Focus::SetFocusEntity(Target);
            SetNPCCurrentTarget(Self, Target);
            // The "parade" event ends only after the key was held for more than half a second, so
            // a tap that causes a short parade does not count.
            if (Input::GetKeyHeldDuration(gEActionKey_SecondaryAction) > g_fMeleeParadeTutorial)
                Tutorial::StopEvent(bCString("parade"), true);
        }
        else
        {
            Movement.SetMovementMode(gECharMovementMode_Run);
            UpdatePlayerFocusTarget(Self, false, false);
        }
        // A power attack loads only as long as the primary key stays down; letting go interrupts
        // the raise. Its tutorial event ends once the load exceeds 0.5 with the key still held.
        if (!Input::IsKeyPressed(gEActionKey_PrimaryAction))
            Combat.InteruptPowerRaise();
        else if (Combat.GetCurrentPowerLoad() > g_fMeleePowerTutorial)
            Tutorial::StopEvent(bCString("powerattack"), true);
        // Requests outside the table become 0 instead of being used as an index. Request 6 gives
        // move 1 here, though the loop would start move 6 for it.
        TSI32 const iCombo = iAction >= 0 && iAction <= gEPlayerAction_CounterAttack ? g_arrMeleeComboMove[iAction] : 0;
        // A chainable request takes precedence over the direction keys: even if the combo is
        // refused, movement does not interrupt the move in that pass. Only with iCombo at 0 can a
        // held direction key end an interruptible move early.
        if (iCombo != 0)
        {
            // The request is removed only if the combo really starts. If it is refused, the
            // request stays first in the queue and the next call tries again, so a key pressed a
            // little early is not lost.
            if (Combat.StartComboMove(iCombo))
            {
                s_MeleeUpdateTutorial(Self, None, iCombo);
                gSPlayerActionBuffer::RemoveFirst(Self);
            }
        }
        else if (Combat.IsMoveInteruptable() &&
                 (Input::IsKeyPressed(gEActionKey_MoveForward) || Input::IsKeyPressed(gEActionKey_MoveBackward) ||
                  Input::IsKeyPressed(gEActionKey_MoveLeft) || Input::IsKeyPressed(gEActionKey_MoveRight)))
            Combat.InteruptCurrentMove();
        return TSTrue;
    }

    // A release under the short-press time is a secondary attack (or a
    // parade where the style has none); 0 when it is not such a release.
    TSI32 SecondaryRelease(Entity const & a_Self, gSAction const & a_Event)
    {
        // The limit itself is excluded, matching the >= test for a hold in OnMeleeHandleInput: a
        // press of 0.15 is a hold and its release yields nothing more.
        if (a_Event.m_u32Kind != gEActionKind_Released || a_Event.m_fTime >= g_fMeleeShortPress)
            return 0;
        return PSCombatSystem(a_Self).IsAttackSecEnabled() ? gEPlayerAction_AttackSec : gEPlayerAction_Parade;
    }

    // Returns 1 for events that it settles itself and otherwise the answer of
    // "OnPlayerGameKeyPressed". Attacks and parades are only queued here; the loop or OnMeleeMove
    // starts them.
    std::intptr_t OnMeleeHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iArgument)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_MeleeCanHandleInput(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        gSAction const       Event   = Input::GetCurrentActionEvent();
        Entity const         Focused = Focus::GetFocusEntity();
        PSCombatSystem const Combat(Call.Self);
        // A reference into the module state, because the press that sets the flag and the hold
        // that uses it arrive as separate events.
        bool &               bParadePending = ScriptModuleState::Get().m_bParadePending;
        if (Event.m_u32ActionKey == gEActionKey_PrimaryAction && Event.m_u32Kind == gEActionKind_Pressed)
        {
            // The first match decides. A possible finishing blow beats the side attacks, a
            // direction pressed now beats one merely held or just released, and left beats right
            // when both are down.
            TSI32 iAction = gEPlayerAction_Attack;
            if (s_MeleeCanFinish(Call.Self, Focused) == 1)
                iAction = gEPlayerAction_Finishing;
            else if (Input::IsKeyPressed(gEActionKey_MoveLeft))
                iAction = gEPlayerAction_AttackLeft;
            else if (Input::IsKeyPressed(gEActionKey_MoveRight))
                iAction = gEPlayerAction_AttackRight;
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveLeft))
                iAction = gEPlayerAction_AttackLeft;
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveRight))
                iAction = gEPlayerAction_AttackRight;
            // Without side attacks in the current style the request falls back to the plain
            // attack, so the key press still has an effect.
            if ((iAction == gEPlayerAction_AttackLeft || iAction == gEPlayerAction_AttackRight) &&
                !Combat.IsSideAttacksEnabled())
                iAction = gEPlayerAction_Attack;
            QueueMelee(Call.Self, iAction);
            return 1;
        }
        if (Event.m_u32ActionKey == gEActionKey_SecondaryAction)
        {
            // Between moves nothing needs to be awaited: a press asks for the parade at once, and
            // a short release then replaces it with the secondary attack if the style has one.
            // Other events of this key end here too.
            if (MeleeIsLoop(Call.Self))
            {
                TSI32 iAction = SecondaryRelease(Call.Self, Event);
                if (Event.m_u32Kind == gEActionKind_Pressed)
                {
                    // An older press from a move must not trigger a second parade now that this
                    // press has queued one.
                    bParadePending = false;
                    iAction        = gEPlayerAction_Parade;
                }
                if (iAction != 0)
                    QueueMelee(Call.Self, iAction);
                return 1;
            }
            // During a move the press alone is ambiguous. A release after 0.10 is a tap and is
            // queued here; a key still held at 0.20 becomes a parade below.
            if (TSI32 const iAction = SecondaryRelease(Call.Self, Event); iAction != 0)
            {
                QueueMelee(Call.Self, iAction);
                return 1;
            }
            // The press only sets the flag and then continues to the general key handler at the
            // end.
            if (Event.m_u32Kind == gEActionKind_Pressed)
                bParadePending = true;
            else if (Event.m_u32Kind == gEActionKind_Held && Event.m_fTime >= g_fMeleeShortPress && bParadePending)
            {
                // Cleared so that one press queues one parade: held events at 0.20 and 0.25 would
                // otherwise clear the queue and fill it again each time.
                bParadePending = false;
                QueueMelee(Call.Self, gEPlayerAction_Parade);
                return 1;
            }
        }
        // Comes after the attack and parade handling, so those requests can still be queued during
        // a stumble; the remaining keys are swallowed until the move can be interrupted.
        if (Combat.IsStumbling() && !Combat.IsMoveInteruptable())
            return 1;
        return s_MeleeKeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // Self is the one who strikes and Other the victim; each condition can refuse on its own. The
    // victim must be within reach, down and not immortal.
    std::intptr_t CanFinish(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Target = Call.Other;
        if (Target == None || Call.Self.GetDistanceTo(Target) > g_fMeleeFinishDistance)
            return 0;
        if (MeleeAIMode(Target) != gEAIMode_Down)
            return 0;
        if (static_cast<gEDamageCalculationType>(static_cast<TSI32>(PSNpc(Target).PropertyDamageCalculationType)) ==
            gEDamageCalculationType_Immortal)
            return 0;
        // Finishing starts only from the loop. While another move runs, the primary key therefore
        // gives an ordinary or side attack, and a downed candidate loses its melee focus priority.
        if (!MeleeIsLoop(Call.Self))
            return 0;
        // An otherwise valid victim is still refused while it follows this one routine.
        return PSRoutine(Target).GetRoutine() == bCString("Rtn_CombatTest") ? 0 : 1;
    }

    // Reports the secondary key, not the move in progress: it is already 1 before move 10 starts
    // and drops to 0 on release even if the parade is still playing.
    std::intptr_t IsInParadeMode(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return Input::IsKeyPressed(gEActionKey_SecondaryAction) ? 1 : 0;
    }

    // Turns whatever non-zero answer the parade script gives into 1, while OnHoldParade passes the
    // answer on unchanged.
    std::intptr_t IsInFocusLockMode(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return s_MeleeIsInParadeMode(Call.Self, Call.Other, 0) != 0 ? 1 : 0;
    }

    std::intptr_t OnHoldParade(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return s_MeleeIsInParadeMode(Call.Self, Call.Other, 0);
    }

    std::intptr_t OnGetMeleeFocusRadius(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // A script answers with a whole number, so the radius has to be converted before it is
        // returned.
        return g_TruncToI32(PSCombatSystem(Call.Self).GetHitSufferRadius());
    }

    // Both parts are needed: an attacker whose target is somebody else does not count as a threat
    // to the player.
    bool AttacksThePlayer(Entity const & a_Candidate)
    {
        return MeleeAIMode(a_Candidate) == gEAIMode_Attack &&
               PSNpc(a_Candidate).GetCurrentTarget() == Entity::GetPlayer();
    }

    // Rates the candidate passed as Self from 0 to 4. The order of the tests matters: party
    // members and entities without navigation leave first, then the AI mode settles frozen, dead
    // and downed ones, and only the rest are judged by attack and attitude.
    std::intptr_t OnGetMeleeFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Candidate = Call.Self;
        Entity const Player    = Entity::GetPlayer();
        if (!PSNavigation(Candidate).IsValid() || g_AIIsInPlayerParty(Candidate, None) != 0)
            return 0;
        switch (MeleeAIMode(Candidate))
        {
        case gEAIMode_None:
            return PSNpc(Candidate).IsFrozen() ? 2 : 0;
        case gEAIMode_Sender:
        case gEAIMode_Dead:
            return 0;
        // The player is passed as the striker, so a downed candidate scores 2 only while the
        // player is in the loop, within 300 and allowed to finish it.
        case gEAIMode_Down:
            return s_MeleeCanFinish(Player, Candidate) != 0 ? 2 : 0;
        default:
            break;
        }
        // Tested before the attitude, so a friendly character that is attacking the player rates 4
        // and not 1.
        if (AttacksThePlayer(Candidate))
            return 4;
        switch (g_AIGetAttitude(Candidate, Player))
        {
        case gEAttitude_None:
        case gEAttitude_Neutral:
            return 3;
        case gEAttitude_Friendly:
            return 1;
        case gEAttitude_Angry:
        case gEAttitude_Hostile:
            return 4;
        default:
            return 0;
        }
    }

    // Narrower than the ordinary rating: a hostile candidate that is not attacking scores 4 there
    // but 0 here, so the parade considers only those whose attack is aimed at the player.
    std::intptr_t OnGetMeleeFocusPriorityParade(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return AttacksThePlayer(Call.Self) ? 3 : 0;
    }

    // The move number arrives as the script argument. Moves 4 and 5 share one event, and other
    // numbers, such as the parade's 10, change nothing; "parade" and "powerattack" depend on key
    // time and load, and OnMeleeMove ends them.
    std::intptr_t UpdateCombatTutorial(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iMove)
    {
        switch (a_iMove)
        {
        case 1:
            Tutorial::StopEvent(bCString("attack"), true);
            break;
        case 2:
            Tutorial::StopEvent(bCString("counterattack"), true);
            break;
        case 4:
        case 5:
            Tutorial::StopEvent(bCString("sideattack"), true);
            break;
        default:
            break;
        }
        return 1;
    }

    // These objects register their functions when they are constructed at program start. The
    // strings are what AISetState, AISetLocalCallback, SetActionKeyScript and the by-name calls
    // above use, so they must match those exactly. States, callbacks and scripts have different
    // signatures and so need different registration types.
    gCScriptAIStateRegistration const    s_RegPS_Melee("PS_Melee", &PS_Melee, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Melee_Loop("PS_Melee_Loop", &PS_Melee_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Melee_Move("PS_Melee_Move", &PS_Melee_Move, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnMeleeMove("OnMeleeMove", &OnMeleeMove, __FILE__);
    gCScriptRegistration const           s_RegOnMeleeHandleInput("OnMeleeHandleInput", &OnMeleeHandleInput, __FILE__);
    gCScriptRegistration const           s_RegCanFinish("CanFinish", &CanFinish, __FILE__);
    gCScriptRegistration const           s_RegIsInParadeMode("IsInParadeMode", &IsInParadeMode, __FILE__);
    gCScriptRegistration const           s_RegIsInFocusLockMode("IsInFocusLockMode", &IsInFocusLockMode, __FILE__);
    gCScriptRegistration const           s_RegOnHoldParade("OnHoldParade", &OnHoldParade, __FILE__);
    gCScriptRegistration const s_RegOnGetMeleeFocusRadius("OnGetMeleeFocusRadius", &OnGetMeleeFocusRadius, __FILE__);
    gCScriptRegistration const s_RegOnGetMeleeFocusPriority("OnGetMeleeFocusPriority", &OnGetMeleeFocusPriority,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnGetMeleeFocusPriorityParade("OnGetMeleeFocusPriorityParade",
                                                                  &OnGetMeleeFocusPriorityParade, __FILE__);
    gCScriptRegistration const s_RegUpdateCombatTutorial("UpdateCombatTutorial", &UpdateCombatTutorial, __FILE__);
} // namespace
