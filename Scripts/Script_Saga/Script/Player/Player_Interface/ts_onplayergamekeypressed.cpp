/*
 * Sorts the player's key events into buffered requests, direct script calls and state switches.
 * OnPlayerGameKeyPressed does this during play and OnPlayerGameKeyPressedPaused during a pause,
 * while CanHandleInput is the gate a caller asks beforehand. The handlers share no variables of
 * their own: moves, pages and slot keys travel through the action buffer, and the quick-slot
 * functions work on the hold slot and the player's AI state. They reach each other by script name,
 * through the objects at the top and the registrations at the end, so both sides of a name have to
 * agree.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The player's key handler: every action of the player passes through the
// action key script before the character control sees it. The script
// answers 1 when it consumed the action and 0 to hand it on; the actions
// that belong to the script world (side steps, jumps, quick slots, the
// page keys, quick save and load) become requests in the player's action
// buffer, which the player states carry out on their next step.

namespace
{
    // The HUD's page modes in which no quick save is taken.
    constexpr int g_iKeysPageModeCutScene = 2;
    constexpr int g_iKeysPageModeLockpick = 5;

    // The jump, quick save, quick load, melee and ranged names repeat strings registered at the
    // end of the file. Renaming a handler there without its twin here would cut the link at run
    // time, with no complaint at build time.
    gCScriptByName const s_KeysOnPlayerJump("OnPlayerJump");
    gCScriptByName const s_KeysOnQuickSave("OnQuickSave");
    gCScriptByName const s_KeysOnQuickLoad("OnQuickLoad");
    gCScriptByName const s_KeysOnActionInventory("OnAction_Inventory");
    gCScriptByName const s_KeysOnActionLog("OnAction_Log");
    gCScriptByName const s_KeysOnActionEquipment("OnAction_Equipment");
    gCScriptByName const s_KeysGetCurrentHoldQuickSlot("GetCurrentHoldQuickSlot");
    gCScriptByName const s_KeysSetCurrentHoldQuickSlot("SetCurrentHoldQuickSlot");
    gCScriptByName const s_KeysUseMeleeQuickSlot("PlayerUseMeleeQuickSlot");
    gCScriptByName const s_KeysUseRangedQuickSlot("PlayerUseRangedQuickSlot");
    gCScriptByName const s_KeysResumeRanged("ResumePlayerRangedTask");

    bool KeyHeld(gEActionKey a_enuKey)
    {
        return Input::IsKeyPressed(a_enuKey);
    }

    // A double tap of a side key asks for its move unless one of the three
    // other move keys is held (asked in the order given).
    void QueueOnDoubleTap(Entity const & a_Self, gSAction const & a_Event, gEActionKey a_enuFirst,
                          gEActionKey a_enuSecond, gEActionKey a_enuThird, TSI32 a_iAction)
    {
        // Callers pass the three move keys other than the one tapped. The tapped key can still be
        // down at its second press, so listing it would block its own move.
        if (IsActionKeyDoubleTap(a_Event) && !KeyHeld(a_enuFirst) && !KeyHeld(a_enuSecond) && !KeyHeld(a_enuThird))
            gSPlayerActionBuffer::SetAction(a_Self, a_iAction);
    }

    // The request of a page or quick-slot key; 0 for the other keys.
    TSI32 RequestOfKey(TSU32 a_u32Key)
    {
        // Keys 1 to 9 are mapped by distance, which needs both enums to number them without gaps.
        // The key QuickUse0 + 3 gives QuickUse1 + (3 - 1), the request for slot 3. The lower bound
        // is strict because QuickUse0 has a request that does not follow this sum; the switch
        // below picks it.
        if (a_u32Key > gEActionKey_QuickUse0 && a_u32Key <= gEActionKey_QuickUse9)
            return gEPlayerAction_QuickUse1 + static_cast<TSI32>(a_u32Key - gEActionKey_QuickUse0 - 1);
        switch (a_u32Key)
        {
        case gEActionKey_WeaponMode:
            return gEPlayerAction_WeaponMode;
        case gEActionKey_QuickUse0:
            return gEPlayerAction_QuickUse0;
        case gEActionKey_QuickBar:
            return gEPlayerAction_QuickBar;
        case gEActionKey_Inventory:
            return gEPlayerAction_Inventory;
        case gEActionKey_Map:
            return gEPlayerAction_Map;
        case gEActionKey_Log:
            return gEPlayerAction_Log;
        case gEActionKey_Equipment:
            return gEPlayerAction_Equipment;
        default:
            // Callers read 0 as "no request", so a real request returned from here must not have
            // that value.
            return 0;
        }
    }

    // The shared switch of the player state: routine mode, no reason and no
    // target, the state as the routine's task.
    void SwitchPlayerState(Entity const & a_Self, char const * a_pcState)
    {
        StartAIState(a_Self, None, gEAIMode_Routine, bCString(a_pcState));
    }

    // Answers 1 when input may be handled and 0 when it may not. The order matters: the down and
    // dead modes are settled first, so quick load gets through even if the dead player is still
    // falling or the console is open.
    std::intptr_t CanHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        gSAction const Event   = Input::GetCurrentActionEvent();
        gEAIMode const enuMode = static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(Call.Self).PropertyAIMode));
        if (enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead)
            return Event.m_u32ActionKey == gEActionKey_QuickLoad ? 1 : 0;
        if (PSCharacterMovement(Call.Self).IsFalling())
            return 0;
        if (Panelkit::IsConsoleVisible())
            return 0;
        return 1;
    }

    // The result is 1 just for held and released events of keys outside the move and turn group.
    // Queuing a request does not consume the key: that path also answers 0, and so do keys with no
    // meaning here.
    std::intptr_t OnPlayerGameKeyPressed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        gSAction const Event  = Input::GetCurrentActionEvent();
        TSU32 const    u32Key = Event.m_u32ActionKey;

        // By key, before the kind of event is looked at: the forward and
        // turn keys, and the side keys after their double tap, always go on
        // to the character control.
        switch (u32Key)
        {
        // These cases return ahead of the filter on the event's kind, so their held and released
        // events are handed on too. With the filter placed first, the character control would lose
        // them.
        case gEActionKey_MoveForward:
        case gEActionKey_TurnLeft:
        case gEActionKey_TurnRight:
            return 0;
        // A double tap queues the strafe, and the key is handed on all the same. With forward
        // held, a double tap of left queues nothing and is an ordinary key event.
        case gEActionKey_MoveLeft:
            QueueOnDoubleTap(Call.Self, Event, gEActionKey_MoveForward, gEActionKey_MoveBackward, gEActionKey_MoveRight,
                             gEPlayerAction_StrafeLeft);
            return 0;
        case gEActionKey_MoveRight:
            QueueOnDoubleTap(Call.Self, Event, gEActionKey_MoveForward, gEActionKey_MoveBackward, gEActionKey_MoveLeft,
                             gEPlayerAction_StrafeRight);
            return 0;
        case gEActionKey_MoveBackward:
            QueueOnDoubleTap(Call.Self, Event, gEActionKey_MoveForward, gEActionKey_MoveRight, gEActionKey_MoveLeft,
                             gEPlayerAction_JumpBack);
            return 0;
        default:
            break;
        }

        // Held and released events of every other key are consumed.
        if (Event.m_u32Kind == gEActionKind_Held || Event.m_u32Kind == gEActionKind_Released)
            return 1;

        // Pressed and axis events: the request, and the action goes on.
        if (u32Key == gEActionKey_MoveUp)
        {
            // The order of the tests settles combinations. Forward wins, so forward and left
            // together give a jump, not a strafe; after that left comes before right, and right
            // before back. The side and back keys also count when just released, which lets a key
            // let go a moment before the jump key still steer the move. With no direction at all
            // it is a plain jump.
            if (KeyHeld(gEActionKey_MoveForward))
                s_KeysOnPlayerJump(Call.Self, Call.Other, a_iArgument);
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveLeft))
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_StrafeLeft);
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveRight))
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_StrafeRight);
            else if (IsActionKeyHeldOrJustReleased(Event, gEActionKey_MoveBackward))
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_JumpBack);
            else
                s_KeysOnPlayerJump(Call.Self, Call.Other, a_iArgument);
            // The jump script's own answer of 1 is dropped on purpose of this return: whichever
            // branch ran, the key is handed on.
            return 0;
        }
        // A nonzero request ends the handling here; 0 lets the key fall through to the save and
        // load tests.
        if (TSI32 const iRequest = RequestOfKey(u32Key); iRequest != 0)
        {
            gSPlayerActionBuffer::SetAction(Call.Self, iRequest);
            return 0;
        }
        // Saving and loading are called at once and do not pass through the action buffer, so they
        // do not wait for a player state to fetch them.
        if (u32Key == gEActionKey_QuickSave)
            s_KeysOnQuickSave(Call.Self, None, 0);
        else if (u32Key == gEActionKey_QuickLoad)
            s_KeysOnQuickLoad(Call.Self, None, 0);
        return 0;
    }

    // While paused, events other than a press are consumed whatever the key. The three page keys
    // call their page scripts directly instead of leaving a request in the buffer, and answer 1; a
    // press of another key answers 0.
    std::intptr_t OnPlayerGameKeyPressedPaused(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        gSAction const Event = Input::GetCurrentActionEvent();
        if (Event.m_u32Kind != gEActionKind_Pressed)
            return 1;
        switch (Event.m_u32ActionKey)
        {
        case gEActionKey_Inventory:
            s_KeysOnActionInventory(Call.Self, None, 0);
            return 1;
        case gEActionKey_Log:
            s_KeysOnActionLog(Call.Self, None, 0);
            return 1;
        case gEActionKey_Equipment:
            s_KeysOnActionEquipment(Call.Self, None, 0);
            return 1;
        default:
            return 0;
        }
    }

    // A negative slot stands for "the slot held now". Called with -1 while slot 1 is held, it
    // looks up 1 and takes the ranged branch. Slots 0 and 1 are the melee and ranged weapons and
    // have their own scripts; higher numbers go to the interaction.
    std::intptr_t PlayerUseQuickSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iSlot)
    {
        gSScriptCall  Call(a_pUnit, a_pSelf, a_pOther);
        std::intptr_t iSlot = a_iSlot;
        if (iSlot < 0)
            iSlot = s_KeysGetCurrentHoldQuickSlot(Call.Self, Call.Other, 0);
        if (iSlot == 0)
            return s_KeysUseMeleeQuickSlot.CallWithoutOther(Call.Self);
        if (iSlot == 1)
            return s_KeysUseRangedQuickSlot.CallWithoutOther(Call.Self);
        // The lookup above may itself give a negative slot, which is turned away here. The upper
        // bound keeps the narrowing to int below from changing the number.
        if (iSlot < 0 || iSlot > INT32_MAX)
            return 0;
        return PSInteraction(Call.Self).PlayerUseQuickSlot(static_cast<int>(iSlot)) ? 1 : 0;
    }

    // Works as a toggle: in melee mode it goes back to PS_Normal, otherwise it notes slot 0 as
    // held and enters PS_Melee. Putting the weapon away leaves the held slot as it was, so a later
    // PlayerUseQuickSlot call with -1 can find it again.
    std::intptr_t PlayerUseMeleeQuickSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (PSCombatSystem(Call.Self).GetCombatMode() == gECombatMode_Melee)
            SwitchPlayerState(Call.Self, "PS_Normal");
        else
        {
            s_KeysSetCurrentHoldQuickSlot.CallWithoutOther(Call.Self, 0);
            SwitchPlayerState(Call.Self, "PS_Melee");
        }
        return 1;
    }

    // The ranged twin of the melee toggle, noting slot 1. It does not name a state for drawing but
    // leaves that to the resume script, which is called after the slot has been set.
    std::intptr_t PlayerUseRangedQuickSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (PSCombatSystem(Call.Self).GetCombatMode() == gECombatMode_Ranged)
            SwitchPlayerState(Call.Self, "PS_Normal");
        else
        {
            s_KeysSetCurrentHoldQuickSlot.CallWithoutOther(Call.Self, 1);
            s_KeysResumeRanged.CallWithoutOther(Call.Self);
        }
        return 1;
    }

    // Decides on the kind of jump and queues it; the move itself is left to the player state that
    // reads the buffer. A refused jump also answers 1, so the result does not tell whether
    // anything was queued.
    std::intptr_t OnPlayerJump(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall        Call(a_pUnit, a_pSelf, a_pOther);
        PSCharacterMovement Movement(Call.Self);
        bool const          bAshbeast =
            static_cast<gESpecies>(static_cast<TSI32>(PSNpc(Call.Self).PropertySpecies)) == gESpecies_Ashbeast;
        if (!Movement.CanJump() || bAshbeast)
            return 1;
        // The climb test looks in the direction of the move keys held now. Three modes turn the
        // jump into a climb upwards; whatever else is detected gives the plain jump.
        int const  iClimb = Movement.DetectClimbMode(static_cast<int>(Input::GetDirectionOfMovementKeys()));
        bool const bClimb =
            iClimb == gEClimbMode_Standard1 || iClimb == gEClimbMode_Standard2 || iClimb == gEClimbMode_High;
        gSPlayerActionBuffer::SetAction(Call.Self, bClimb ? gEPlayerAction_JumpUp : gEPlayerAction_Jump);
        return 1;
    }

    // Ignores its arguments and works on the player entity. It answers 1 for a refused save as
    // well, so callers cannot read success from it.
    std::intptr_t OnQuickSave(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const              Player = Entity::GetPlayer();
        int const                 iMode  = Panelkit::GetPageMode();
        PSCharacterMovement const Movement(Player);
        if (iMode == g_iKeysPageModeCutScene || iMode == g_iKeysPageModeLockpick)
            return 1;
        if (Movement.IsJumping() || Movement.IsFalling())
            return 1;
        // The tutorial is touched after both refusals are past, so a save that is turned down
        // leaves a running tutorial event alone.
        Tutorial::StopCurrentEvent(false);
        Tutorial::StartEvent(bCString("quicksave"), true);
        World::QuickSave();
        return 1;
    }

    // Sets no conditions of its own. CanHandleInput lets the quick load key through for a downed
    // or dead player, so this has to work in those modes.
    std::intptr_t OnQuickLoad(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        World::QuickLoad();
        return 1;
    }

    // Static objects whose constructors run at program start and tie each name to its function. A
    // handler without such an entry cannot be reached by name.
    gCScriptRegistration const s_RegCanHandleInput("CanHandleInput", &CanHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnPlayerGameKeyPressed("OnPlayerGameKeyPressed", &OnPlayerGameKeyPressed, __FILE__);
    gCScriptRegistration const s_RegOnPlayerGameKeyPressedPaused("OnPlayerGameKeyPressedPaused",
                                                                 &OnPlayerGameKeyPressedPaused, __FILE__);
    gCScriptRegistration const s_RegPlayerUseQuickSlot("PlayerUseQuickSlot", &PlayerUseQuickSlot, __FILE__);
    gCScriptRegistration const s_RegPlayerUseMeleeQuickSlot("PlayerUseMeleeQuickSlot", &PlayerUseMeleeQuickSlot,
                                                            __FILE__);
    gCScriptRegistration const s_RegPlayerUseRangedQuickSlot("PlayerUseRangedQuickSlot", &PlayerUseRangedQuickSlot,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnPlayerJump("OnPlayerJump", &OnPlayerJump, __FILE__);
    gCScriptRegistration const s_RegOnQuickSave("OnQuickSave", &OnQuickSave, __FILE__);
    gCScriptRegistration const s_RegOnQuickLoad("OnQuickLoad", &OnQuickLoad, __FILE__);
} // namespace
