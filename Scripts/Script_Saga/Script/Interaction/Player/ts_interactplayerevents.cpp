/*
 * Registers the named tests and step-by-step interactions by which an actor uses the mechanisms of
 * the scene. A use runs from a CanInteract test returning 1 or 0, through a PreInteract frame that
 * sets the camera and the walk, to an Interact frame that plays an animation's beginning, changes
 * the object and plays the end. The frames return TSFalse while unfinished and go on by step
 * number, so their locals do not last from one step to a later frame. What must last sits in one
 * shared SEvents record. Templates cover the common forms, and the registrations at the end tie
 * them to script names.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The mechanisms the player works: keyholes, swing doors, levers, winches,
// secret rings, buttons, destructible doors, magic barriers and altars;
// their walks up to them, their tests and interactions, and the same
// levers, winches, rings and buttons worked by telekinesis.

namespace
{
    // What the altar's page chose, carried from the pre-interaction to the
    // interaction frames later; what a magic pre-interaction found about
    // the anti-magic zone; and the telekinetic lever's action, kept from its
    // beginning to its end.
    struct SEvents
    {
        // Minus 1 means that no stack is chosen. Stack indices start at 0, so the altar treats a
        // value below 0 as no choice.
        TSI32    m_iAltarStack = -1;
        // Kept beside the index because the stacks can change while the animation runs. The
        // removal compares the two before it takes anything.
        Template m_AltarItemTemplate;
        // Written by step 0 of PreInteract_Magic_Object and read by its step 1. Each use writes it
        // anew, so it needs no clearing in between.
        bool     m_bMagicObjectBlocked = false;
        // Filled only by the lever form of InteractSpell, before the lever moves. Once it has
        // moved, its state would name the opposite action.
        bCString m_strTelekinesisLeverAction;
    };

    // There is one record for all uses, not one per player or object. A step that reads a value
    // relies on an earlier step of the same use having written it.
    SEvents & EventsState()
    {
        // A local static is built at the first call, so the record exists whenever it is asked
        // for, even while other static objects are still being initialised.
        static SEvents s_State;
        return s_State;
    }

    void ResetEvents()
    {
        // Assigning a fresh record brings back the member defaults: stack -1, a default template,
        // not blocked and an empty action. A new member with a default initialiser is covered
        // without a change here.
        EventsState() = SEvents();
    }

    // Hands the reset function over while the static objects are built. Nothing else here calls
    // ResetEvents.
    gCScriptModuleReset const s_ResetEvents(&ResetEvents);

    // --- the walk up to a mechanism ---

    enum EEventTarget
    {
        // These are roles, not entities: the constant table can name them, and EventTarget turns
        // them into entities when a use begins.
        EEventTarget_Player,
        EEventTarget_Object,
        EEventTarget_Parent,
        EEventTarget_None
    };

    // One row of settings for the walk up to a mechanism. PreInteractEvent reads it, so a
    // mechanism that differs only in camera or walking target needs a row and no code of its own.
    struct SEventPre
    {
        // The two camera targets go to SetCameraTarget in this order. With Player and None the
        // second argument is the None entity; with Object and Object the mechanism fills both
        // places.
        EEventTarget enuFirst;
        EEventTarget enuSecond;
        // Height and depth become the second and third parts of the camera offset, and the first
        // part stays 0. The winch's 130 and 100 give the vector (0, 130, 100).
        float        fHeight;
        float        fDepth;
        char const * pcCamera;
        // Whom the player walks to, chosen apart from the camera targets. The swing door uses the
        // parent here while its camera is aimed at the player.
        EEventTarget enuWalk;
    };

    // Each value is the index of its row in s_arrEventPre, so the two orders must match.
    // EEventPre_Winch is 3 and picks the fourth row, the one with depth 100. An entry put into one
    // list alone would shift the settings of those after it.
    enum EEventPre
    {
        EEventPre_Keyhole,
        EEventPre_SwingDoor,
        EEventPre_Lever,
        EEventPre_Winch,
        EEventPre_SecretRing,
        EEventPre_Button,
        EEventPre_DestructableDoor,
        EEventPre_TouchBarrier,
        EEventPre_Altar
    };

    // The winch is worked from in front of it: its camera stands back.
    SEventPre const s_arrEventPre[] = {
        {EEventTarget_Player, EEventTarget_None, 200.0f, 0.0f, "cam_interact_free", EEventTarget_Object},
        {EEventTarget_Player, EEventTarget_None, 200.0f, 0.0f, "cam_interact_free", EEventTarget_Parent},
        {EEventTarget_Object, EEventTarget_Object, 130.0f, 0.0f, "cam_interact_fix", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Object, 130.0f, 100.0f, "cam_interact_fix", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Object, 130.0f, 0.0f, "cam_interact_fix", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Object, 130.0f, 0.0f, "cam_interact_fix", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Player, 130.0f, 0.0f, "cam_interact_cauldron", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Player, 130.0f, 0.0f, "cam_interact_cauldron", EEventTarget_Object},
        {EEventTarget_Object, EEventTarget_Player, 110.0f, 0.0f, "cam_interact_altar", EEventTarget_Object},
    };

    // The node a door hangs from, when it is an entity of the scene; None
    // when the door is gone or hangs from nothing.
    Entity EventParentOf(Entity const & a_Object)
    {
        eCEntity * pDoor = a_Object.GetInstance();
        // The cast gives null when the parent is missing or is not an eCEntity, so both cases end
        // in the same empty entity as a missing door.
        return Entity(pDoor ? dynamic_cast<eCEntity *>(pDoor->GetParent()) : nullptr);
    }

    // Turns a role from the table into the entity of this use. A role outside the enumeration
    // falls to the default and gives None, as EEventTarget_None does.
    Entity EventTarget(EEventTarget a_enuTarget, Entity const & a_Player, Entity const & a_Object)
    {
        switch (a_enuTarget)
        {
        case EEventTarget_Player:
            return a_Player;
        case EEventTarget_Object:
            return a_Object;
        case EEventTarget_Parent:
            return EventParentOf(a_Object);
        case EEventTarget_None:
        default:
            return None;
        }
    }

    // The common walk-up frame, made once for each mechanism. Its one step sets the cancel
    // callback, page mode and camera and then starts the walk; an unfinished walk gives TSFalse.
    // When step 0 is no longer to be run, the frame falls through to TSTrue and the use can go on.
    template <EEventPre PRE>
    TSBool PreInteractEvent(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        SEventPre const &    Pre = s_arrEventPre[PRE];
        gSInteractArgs const Args(a_Stack);
        // Player and Object are references into Args, so Args has to live as long as they are
        // used.
        Entity const &       Player = Args.Self;
        Entity const &       Object = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        // Nothing to walk to: the frame ends the use.
        if (Object == None)
            return TSTrue;
        if (Steps.Run(0))
        {
            // The callback is named before the walk begins, so it is already in place if the walk
            // is broken off.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            // The altar is left out here because its page mode is set further down, just before
            // its choice is cleared and its page opened.
            if (PRE != EEventPre_Altar)
                Panelkit::SetPageMode(4, false);
            // The offset comes from the row. A keyhole gives player, None and (0, 200, 0); an
            // altar gives altar, player and (0, 110, 0).
            Entity::SetCameraTarget(EventTarget(Pre.enuFirst, Player, Object),
                                    EventTarget(Pre.enuSecond, Player, Object), false,
                                    bCVector(0.0f, Pre.fHeight, Pre.fDepth), false, None, -1.0f);
            // Player is a reference to const, so the camera is set through a copy of the entity
            // handle.
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString(Pre.pcCamera), false);
            if (PRE == EEventPre_Altar)
            {
                // The choice is forgotten before the walk, so that a walk
                // broken off leaves none behind.
                Panelkit::SetPageMode(4, false);
                // Index and template are cleared together, so neither can describe an item from an
                // earlier use.
                EventsState().m_iAltarStack       = -1;
                EventsState().m_AltarItemTemplate = Template();
                // The page opens before the walk starts, so the player may still be choosing when
                // he arrives. Step 0 of Interact_Player_Altar waits for the page for this reason.
                Panelkit::OpenAltar();
            }
            // For a swing door the target is the door's parent, and it is None when the door has
            // no parent entity.
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, EventTarget(Pre.enuWalk, Player, Object)))
                return TSFalse;
        }
        return TSTrue;
    }

    // --- the step forms of the mechanisms ---

    // The hand animation of an action: the player's animation for what his
    // left hand holds.
    bCString EventHandAni(Entity const & a_Player, bCString const & a_strAction, bCString const & a_strPhase,
                          int a_iDirection = 1)
    {
        // The left hand's use type is read at each call, so the beginning and end of one action
        // are each looked up for what the hand holds at that moment.
        return a_Player.GetAni(a_strAction, g_AILeftUseType(a_Player), 0, a_strPhase, a_iDirection, true, 0, 30, false);
    }

    // Plays a hand animation without a partner. The direction defaults to 1, and the swing door
    // passes the player's current direction instead.
    TSBool EventPlayHand(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player, bCString const & a_strAction,
                         bCString const & a_strPhase, int a_iDirection = 1)
    {
        return g_InteractPlay(a_pUnit, a_Player, None, EventHandAni(a_Player, a_strAction, a_strPhase, a_iDirection));
    }

    // Unlike EventPlayHand, this looks the animation up without the left hand's use type. The
    // barrier touch, the winch spin and the door breaking use it after emptying the hands or
    // taking up a tool, and the spells use it for their casts.
    TSBool EventPlayPlain(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player, Entity const & a_Partner,
                          bCString const & a_strAction, bCString const & a_strPhase)
    {
        return g_InteractPlay(a_pUnit, a_Player, a_Partner, a_Player.GetAni(a_strAction, a_strPhase, 1, true, 0, 30));
    }

    // The common ending of the interactions worked by hand. Spells end through
    // ResumePlayerTaskAfterInteract, and the early exits for a locked door or an altar without a
    // choice use g_InteractEndWithoutRoutine.
    void EventEnd(Entity const & a_Player)
    {
        g_InteractEnd(a_Player, "cam_normal_fix");
    }

    // A use of nothing: over before it began.
    TSBool EventEndAtOnce(Entity const & a_Player)
    {
        EventEnd(a_Player);
        return TSTrue;
    }

    // Asks the state graph afresh at each call. A caller that also changes the state must
    // therefore ask first and keep the answer.
    bool EventIsIn(Entity const & a_Object, char const * a_pcState)
    {
        return PSStateGraph(a_Object).IsInState(bCString(a_pcState));
    }

    // Moves the object without asking CanGoToState. The lever and swing door tests ask that
    // beforehand.
    void EventGoTo(Entity const & a_Object, char const * a_pcState)
    {
        PSStateGraph(a_Object).GoToState(bCString(a_pcState));
    }

    // Compares the name of the item in the left hand, so a spell counts only while it is held
    // there, not when it merely lies in the inventory.
    bool EventLeftHandIs(Entity const & a_Player, char const * a_pcSpell)
    {
        return PSInventory(a_Player).GetLeftHandItem().GetName() == bCString(a_pcSpell);
    }

    // --- levers, winches, secret rings and buttons ---

    std::intptr_t CanInteract_Player_Lever(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSStateGraph const Graph(Call.Other);
        // A lever is usable when it can go to its other end: from Up it must be able to go Down,
        // and from Down to go Up. In a state that is neither, the answer is 0.
        if (Graph.IsInState(bCString("Up")))
            return Graph.CanGoToState(bCString("Down")) ? 1 : 0;
        return Graph.IsInState(bCString("Down")) && Graph.CanGoToState(bCString("Up")) ? 1 : 0;
    }

    std::intptr_t CanInteract_Player_WinchReleased(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                   std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Only a Released winch can be spun. The spin moves it to Spun, and from then on this test
        // gives 0 and the WinchSpun test gives 1.
        return EventIsIn(Call.Other, "Released") ? 1 : 0;
    }

    std::intptr_t CanInteract_Player_WinchSpun(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return EventIsIn(Call.Other, "Spun") ? 1 : 0;
    }

    std::intptr_t CanInteract_Player_WinchJammed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A jammed winch is tested for Released too. Its interaction does not change the state, so
        // the player can try it again and again.
        return EventIsIn(Call.Other, "Released") ? 1 : 0;
    }

    // Selects the form of InteractEventHand at compile time. A new value needs a case in
    // EventHandAction and one in step 1 of that frame, or it falls to the keyhole's behaviour.
    enum EEventHand
    {
        EEventHand_Lever,
        EEventHand_WinchSpun,
        EEventHand_SecretRing,
        EEventHand_Button,
        EEventHand_Keyhole
    };

    // Only the lever's action depends on the object's state: Down gives the flip, anything else
    // the draw. For the others the answer is the same before and after the change.
    bCString EventHandAction(EEventHand a_enuHand, Entity const & a_Object)
    {
        switch (a_enuHand)
        {
        case EEventHand_Lever:
            return EventIsIn(a_Object, "Down") ? g_strAction_LeverFlip : g_strAction_LeverDraw;
        case EEventHand_WinchSpun:
            return g_strAction_WinchRelease;
        case EEventHand_SecretRing:
            return g_strAction_SecretRingPull;
        case EEventHand_Button:
            return g_strAction_ButtonPushIn;
        case EEventHand_Keyhole:
        default:
            return g_strAction_Reach;
        }
    }

    // Three steps: the beginning of the hand animation, the effect on the
    // object with the animation's end, the end of the interaction.
    template <EEventHand HAND>
    TSBool InteractEventHand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity               Object = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        // The test stands outside the steps, so an object that is None when the frame is called
        // ends the interaction at whatever step it has reached.
        if (Object == None)
            return EventEndAtOnce(Player);
        if (Steps.Run(0))
        {
            // The focus name type is switched before the pull begins. The telekinetic form does
            // this in its last step.
            if (HAND == EEventHand_SecretRing)
                PSInteraction(Object).SetFocusNameType(1);
            if (!EventPlayHand(a_pUnit, Player, EventHandAction(HAND, Object), g_strPhase_Begin))
                return TSFalse;
        }
        // The same check stands between all the steps: when the steps are over, the frame leaves
        // with TSTrue and no later step is tried.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The lever's action follows where it stood before it moves.
            bCString const strAction = EventHandAction(HAND, Object);
            // The action was picked above this switch on purpose. A lever standing Up gives the
            // draw and then goes Down; asked afterwards, it would give the flip, and the end would
            // not match the beginning.
            switch (HAND)
            {
            case EEventHand_Lever:
            {
                // The room is taken from the player's position, not from the lever's.
                Entity const Room  = Entity::GetRoom(Player.GetPosition());
                bool const   bDown = EventIsIn(Object, "Down");
                // The first argument is true when the lever is about to go Down. bDown is read
                // before the move, and the same value picks the new state below.
                Achievement::OnHandleLeverInteract(!bDown, Room.GetName());
                EventGoTo(Object, bDown ? "Up" : "Down");
                break;
            }
            case EEventHand_WinchSpun:
                EventGoTo(Object, "Released");
                break;
            case EEventHand_SecretRing:
            case EEventHand_Button:
                // Rings and buttons have no state change of their own here. They are triggered
                // with the player as the one who did it, and what follows is up to the object.
                Object.Trigger(Player);
                break;
            case EEventHand_Keyhole:
            default:
                // A keyhole carries its state twice, in the state graph and in the lock, and both
                // are set together. CanInteract_Player_Keyhole refuses a graph that is not Locked
                // and also a lock with status 1.
                EventGoTo(Object, "Unlocked");
                PSLock(Object).SetStatus(1);
                break;
            }
            if (!EventPlayHand(a_pUnit, Player, strAction, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Camera and control are given back only after the end animation's step, so the movement
        // is not cut short.
        if (Steps.Run(2))
            EventEnd(Player);
        return TSTrue;
    }

    // Spins a Released winch, or tries to when JAMMED is true. Both forms share the empty hands
    // and the beginning of the spin; they part in step 2, where the free winch goes to Spun and
    // the jammed one is left as it is.
    template <bool JAMMED>
    TSBool InteractWinchSpin(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Args.Other == None)
            return EventEndAtOnce(Player);
        // The hands are emptied first because the spin animations are looked up without regard to
        // what is held.
        if (Steps.Run(0) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !EventPlayPlain(a_pUnit, Player, None, g_strAction_WinchSpin, g_strPhase_Begin))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (JAMMED)
            {
                PlayerSaySVMLine(bCString("WinchTry"));
                // The jammed animation is played with the winch as partner, while the other
                // animations here have none.
                if (!EventPlayPlain(a_pUnit, Player, Args.Other, bCString("WinchJammed"), g_strPhase_Begin))
                    return TSFalse;
            }
            else
            {
                // The state changes as the end of the spin starts, so the winch moves along with
                // the player's animation and not after it.
                EventGoTo(Args.Other, "Spun");
                if (!EventPlayPlain(a_pUnit, Player, None, g_strAction_WinchSpin, g_strPhase_End))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The second line is spoken after the failed try has been played out; the first one
            // came with its start.
            if (JAMMED)
                PlayerSaySVMLine(bCString("WinchJammed"));
            EventEnd(Player);
        }
        return TSTrue;
    }

    // --- keyholes, swing doors and locks ---

    std::intptr_t CanInteract_Player_Keyhole(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A keyhole that is not Locked is refused with a spoken line. The test therefore has an
        // effect the player hears, and asking it repeatedly asks for the line repeatedly.
        if (!EventIsIn(Call.Other, "Locked"))
        {
            PlayerSaySVMLine(bCString("Unnecessary"));
            return 0;
        }
        PSLock const   Lock(Call.Other);
        Template const Key     = Lock.GetKey();
        // Lock and key are checked before the inventory is searched, so HasItems is asked only for
        // a valid key. An invalid lock, status 1 or an invalid key all end in the NoKey line
        // below.
        bool const     bUsable = Lock.IsValid() && Lock.GetStatus() != 1 && Key.IsValid();
        if (bUsable && PSInventory(Call.Self).HasItems(Key, 1))
            return 1;
        PlayerSaySVMLine(bCString("NoKey"));
        return 0;
    }

    std::intptr_t CanInteract_Player_SwingDoor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        static gCScriptByName const s_CanOpenLock("CanOpenLock");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // The checks run from left to right and stop at the first failure: CanOpenLock is called
        // only for a door that is Closed, and the state graph is asked for Opened only after that
        // call succeeds.
        return EventIsIn(Call.Other, "Closed") && s_CanOpenLock(Call.Self, Call.Other, 0) != 0 &&
                       PSStateGraph(Call.Other).CanGoToState(bCString("Opened"))
                   ? 1
                   : 0;
    }

    // Works a swing door in four steps: the unlock command, the look at the lock with the
    // beginning of the animation, the change of state with the end, and the return of control. The
    // current state decides the direction, so the same frame opens a Closed door and closes an
    // Opened one.
    TSBool Interact_Player_SwingDoor(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Unlock("Unlock");
        gSInteractArgs const     Args(a_Stack);
        Entity const &           Player = Args.Self;
        Entity const &           Door   = Args.Other;
        gCScriptSteps            Steps(a_Stack);
        if (Door == None)
            return EventEndAtOnce(Player);
        // The unlock command gets the player as its first entity and the door as its second. It
        // may take several frames, and its result is not returned but read from the lock in the
        // next step.
        if (Steps.Run(0) &&
            !s_Unlock(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), Door.GetInstance(), 0)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The lock is read only after the unlock command has finished, so this sees what the
            // player achieved.
            if (PSLock(Door).GetStatus() == 0)
            {
                // Still locked: nothing opens, the player gets his page and
                // camera back and goes on with his routine.
                g_InteractEndWithoutRoutine(Player);
                PSRoutine(Player).AIContinueRoutine();
                return TSTrue;
            }
            // The player's current animation direction is passed here and again for the end, in
            // place of the default 1, so both halves follow the side he is animated from.
            if (!EventPlayHand(a_pUnit, Player,
                               EventIsIn(Door, "Opened") ? g_strAction_DoorClose : g_strAction_DoorOpen,
                               g_strPhase_Begin, Player.GetCurrentAniDirection()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Read once before the change, because it picks both the new state and the animation.
            // A Closed door gives false: it goes to Opened, and the end of the opening is played.
            // Asked after the change, it would pick the closing.
            bool const bOpened = EventIsIn(Door, "Opened");
            EventGoTo(Door, bOpened ? "Closed" : "Opened");
            if (!EventPlayHand(a_pUnit, Player, bOpened ? g_strAction_DoorClose : g_strAction_DoorOpen, g_strPhase_End,
                               Player.GetCurrentAniDirection()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            EventEnd(Player);
        return TSTrue;
    }

    // A lock whose status changes triggers itself, with None as the one who did it. What hangs on
    // that trigger cannot count on an actor being given.
    std::intptr_t OnLockStatusChanged_Lock(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.Trigger(None);
        return 1;
    }

    // --- destructible doors ---

    std::intptr_t CanInteract_Player_DestructableDoor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                      std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // The general CanInteract_Player test comes first, and the state is looked at only when it
        // passes. A door once Destroyed is refused for good as long as it stays in that state.
        return s_CanInteract(Call.Self, Call.Other, 0) != 0 && !EventIsIn(Call.Other, "Destroyed") ? 1 : 0;
    }

    // Breaks a door in nine steps: empty hands, a look at the door, the pickaxe, two strikes, the
    // beginning and end of the break, empty hands again and the end. The door changes in step 6
    // alone, so a use that stops earlier leaves it whole.
    TSBool Interact_Player_DestructableDoor(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                            gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Door   = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Door == None)
            return EventEndAtOnce(Player);
        // The hands are emptied before the door is examined, and the pickaxe is taken up only two
        // steps later.
        if (Steps.Run(0) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PlayerSaySVMLine(bCString("FoundBreakableDoor"));
            if (!EventPlayPlain(a_pUnit, Player, None, g_strAction_CheckWall, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The pickaxe is looked for only after the player has examined the door, so a player
            // without one still finds out that it can be broken. He then says so and the use ends
            // here, with the hands already empty.
            Template const Pickaxe(bCString("It_Pickaxe"));
            if (!PSInventory(Player).HasItems(Pickaxe, 1))
            {
                PlayerSaySVMLine(bCString("NoPickaxe"));
                EventEnd(Player);
                return TSTrue;
            }
            // The default template stands for the second tool: only the pickaxe is asked for.
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Pickaxe, Template()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Two strikes, each one pass of the loop.
        if (Steps.Run(3) && !EventPlayPlain(a_pUnit, Player, None, g_strAction_PickOre, g_strPhase_Loop))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The second strike has a step of its own, because one step starts one animation. A third
        // strike would need another step and a new number for those after it.
        if (Steps.Run(4) && !EventPlayPlain(a_pUnit, Player, None, g_strAction_PickOre, g_strPhase_Loop))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5) && !EventPlayPlain(a_pUnit, Player, None, g_strAction_BreakDoor, g_strPhase_Begin))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(6))
        {
            // The door breaks as the end animation starts. From here
            // CanInteract_Player_DestructableDoor refuses it, even while the player is still
            // finishing.
            EventGoTo(Door, "Destroyed");
            if (!EventPlayPlain(a_pUnit, Player, None, g_strAction_BreakDoor, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Puts the pickaxe away again before control goes back to the player.
        if (Steps.Run(7) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(8))
            EventEnd(Player);
        return TSTrue;
    }

    // --- magic barriers ---

    std::intptr_t CanInteract_Player_TouchBarrier(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                  std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Touching needs no spell, only a barrier that is still Closed. A barrier moved to
        // Destroyed by its spell no longer answers.
        return EventIsIn(Call.Other, "Closed") ? 1 : 0;
    }

    std::intptr_t CanInteract_RedBarrier(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Needs the matching spell in the left hand and a barrier that is still Closed. The
        // barrier's colour is not tested; which test an object gets decides that.
        return EventLeftHandIs(Call.Self, "It_Cast_RedBarrier") && EventIsIn(Call.Other, "Closed") ? 1 : 0;
    }

    std::intptr_t CanInteract_BlueBarrier(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return EventLeftHandIs(Call.Self, "It_Cast_BlueBarrier") && EventIsIn(Call.Other, "Closed") ? 1 : 0;
    }

    // Touching never changes the barrier's state. It plays the check animation and a spoken line,
    // and at one barrier it also records a find for a quest.
    TSBool Interact_Player_TouchBarrier(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                        gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player  = Args.Self;
        Entity const &       Barrier = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Barrier == None)
            return EventEndAtOnce(Player);
        if (Steps.Run(0) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSInteraction Interaction(Barrier);
            // All three must hold: the quest is running, this barrier has not been counted as
            // touched, and it is the one named barrier. Renaming that entity in the scene would
            // turn the quest touch into an ordinary one.
            bool const    bQuestTouch = QuestManager::IsRunning(bCString("Cyrus_FindEldric")) &&
                                     Interaction.GetInteractionCounter() == 0 &&
                                     Barrier.GetName() == bCString("Obj_EVT_Door_Magic_Red_Small_Cyrus");
            if (bQuestTouch)
            {
                InfoSystem::SetGameVariable(bCString("Found_RedBarriere"), 1);
                PlayerSaySVMLine(bCString("TouchBarrierCyrus"));
                // Setting the counter to 1 makes this happen once. The first touch finds 0 and
                // sets the game variable; the second finds 1 and speaks the ordinary line.
                Interaction.SetInteractionCounter(1);
            }
            else
                PlayerSaySVMLine(bCString("TouchBarrier"));
            if (!EventPlayPlain(a_pUnit, Player, None, bCString("CheckBarrier"), g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            EventEnd(Player);
        return TSTrue;
    }

    // --- telekinesis on mechanisms, and the barrier spells ---

    std::intptr_t CanInteract_Magic_Lever(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Asks only for the spell in the left hand, not for the object's state. Secret rings and
        // buttons can therefore be registered with the same function below.
        return EventLeftHandIs(Call.Self, "It_Cast_Telekinesis") ? 1 : 0;
    }

    std::intptr_t CanInteract_Magic_WinchSpun(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A Spun winch can be released from afar. For this state the telekinesis goes on to move
        // the winch to Released.
        return EventIsIn(Call.Other, "Spun") && EventLeftHandIs(Call.Self, "It_Cast_Telekinesis") ? 1 : 0;
    }

    std::intptr_t CanInteract_Magic_WinchReleased(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                  std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A Released winch also accepts the spell, but InteractSpell does not move it: the player
        // casts and says that it is jammed.
        return EventIsIn(Call.Other, "Released") && EventLeftHandIs(Call.Self, "It_Cast_Telekinesis") ? 1 : 0;
    }

    // Runs before a spell on an object and stops it in an anti-magic zone. Step 0 asks the zone
    // and plays the failed cast; step 1 ends the interaction and sends the player back to casting.
    // Outside a zone nothing is played and the use goes on.
    TSBool PreInteract_Magic_Object(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_AntiMagic("IsInAntiMagicZone");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Args.Other == None)
            return TSTrue;
        if (Steps.Run(0))
        {
            // The zone is asked for the object, not for the player, so a player outside a zone
            // still fails on a mechanism inside one. The answer is stored because step 1 may run
            // in a later frame.
            EventsState().m_bMagicObjectBlocked = s_AntiMagic(Args.Other, None, 0) != 0;
            if (EventsState().m_bMagicObjectBlocked &&
                !g_AIPlay(a_pUnit, Player, None, Player.GetOverlayAni(bCString("Cast"), 0, g_strPhase_Fail, 0), false,
                          1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && EventsState().m_bMagicObjectBlocked)
        {
            // The running interaction is ended first, and then the player is put into PS_Cast as
            // his routine state, so that the new state does not start with the old interaction
            // still open.
            PSInteraction(Player).EndInteraction();
            StartAIState(Player, None, gEAIMode_Routine, bCString("PS_Cast"));
        }
        return TSTrue;
    }

    // Selects the form of InteractSpell at compile time. The two barrier values differ from the
    // rest in their action names and in how the last step returns.
    enum ESpell
    {
        ESpell_Lever,
        ESpell_WinchSpun,
        ESpell_WinchReleased,
        ESpell_SecretRing,
        ESpell_Button,
        ESpell_RedBarrier,
        ESpell_BlueBarrier
    };

    // Names the cast for a spell and an object. Only the lever looks at the object: Up gives the
    // pull, any other state the push. The other answers stay the same however often they are
    // asked.
    bCString SpellAction(ESpell a_enuSpell, Entity const & a_Object)
    {
        switch (a_enuSpell)
        {
        case ESpell_Lever:
            return EventIsIn(a_Object, "Up") ? g_strAction_TelekinesisPull : g_strAction_TelekinesisPush;
        case ESpell_WinchReleased:
        case ESpell_SecretRing:
            return g_strAction_TelekinesisPull;
        case ESpell_RedBarrier:
            return bCString("DestroyRed");
        case ESpell_BlueBarrier:
            return bCString("DestroyBlue");
        case ESpell_WinchSpun:
        case ESpell_Button:
        default:
            return g_strAction_TelekinesisPush;
        }
    }

    // Four steps: the player comes to a stop; the camera on him and the
    // beginning of the cast; its effect and end; the last change and back
    // to what the player did. The barrier spells report themselves
    // unfinished once after the last step.
    template <ESpell SPELL>
    TSBool InteractSpell(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Each form of the template has its own two statics, built the first time that form is
        // called.
        static gCAICommand const    s_SlowDown("SlowDown");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        Entity                      Object = Args.Other;
        gCScriptSteps               Steps(a_Stack);
        if (Object == None)
            return EventEndAtOnce(Player);
        // The player slows down before the camera changes and the cast begins, since the cast
        // animation starts from a standing player.
        if (Steps.Run(0) &&
            !s_SlowDown(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr, 0)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The player is both camera targets here, so the view stays on the one who casts and
            // not on the distant object.
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_ranged_fix"), false);
            bCString const strAction = SpellAction(SPELL, Object);
            // A local would be lost, as the end is played in a later frame. A lever that is Up
            // gives the pull here; step 2 moves it Down, and asking again would then give the
            // push.
            if (SPELL == ESpell_Lever)
                EventsState().m_strTelekinesisLeverAction = strAction;
            if (!EventPlayPlain(a_pUnit, Player, None, strAction, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            switch (SPELL)
            {
            case ESpell_Lever:
                // The state is read before the move within the same statement. Up goes Down, and
                // any other state goes Up.
                EventGoTo(Object, EventIsIn(Object, "Up") ? "Down" : "Up");
                break;
            case ESpell_WinchSpun:
                EventGoTo(Object, "Released");
                break;
            case ESpell_WinchReleased:
                // Telekinesis cannot turn a Released winch. The player says so, and the end of the
                // pull is played as usual.
                PlayerSaySVMLine(bCString("WinchJammed"));
                break;
            case ESpell_SecretRing:
            case ESpell_Button:
                Object.Trigger(Player);
                break;
            case ESpell_RedBarrier:
            case ESpell_BlueBarrier:
            default:
                EventGoTo(Object, "Destroyed");
                break;
            }
            // Only the lever needs the stored action. For the other spells SpellAction does not
            // depend on the state just changed, so asking again gives the action that was begun.
            bCString const strAction =
                SPELL == ESpell_Lever ? EventsState().m_strTelekinesisLeverAction : SpellAction(SPELL, Object);
            if (!EventPlayPlain(a_pUnit, Player, None, strAction, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The ring's focus name changes only once the cast is complete, so a cast broken off
            // earlier leaves it unchanged.
            if (SPELL == ESpell_SecretRing)
                PSInteraction(Object).SetFocusNameType(1);
            // The player goes back to what he was doing, so a caster is not put through the ending
            // used for work by hand.
            s_Resume(Player, None, 0);
            if (SPELL == ESpell_RedBarrier || SPELL == ESpell_BlueBarrier)
                return TSFalse;
        }
        return TSTrue;
    }

    // --- altars ---

    std::intptr_t CanInteract_Player_Altar(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        static gCScriptByName const s_Filter("InvFilter_Altar");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // A full altar is refused first and silently, before the inventory is searched. The spoken
        // line is kept for a player who has nothing fitting.
        if (!PSInteraction(Call.Other).HasFreeSlot())
            return 0;
        PSInventory const Inventory(Call.Self);
        // The filter gets the stack index, and any answer of 0 or more means that the stack fits.
        // The first fitting stack settles it; an empty inventory skips the loop and ends in the
        // NoAltarItem line.
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (s_Filter(Call.Self, None, i) >= 0)
                return 1;
        PlayerSaySVMLine(bCString("NoAltarItem"));
        return 0;
    }

    std::intptr_t CanInteract_Player_AltarTitanlord(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                    std::intptr_t a_iParam)
    {
        static gCScriptByName const s_Altar("CanInteract_Player_Altar");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // The ordinary altar test is called by its script name and runs first. If it refuses, it
        // may already have spoken, so nothing is added here.
        if (s_Altar(Call.Self, Call.Other, a_iParam) == 0)
            return 0;
        // The extra refusal needs both: the quest is finished and the helmet is missing. Before
        // the quest is finished the helmet does not matter. The inventory asked is that of
        // Entity::GetPlayer, not that of Call.Self.
        if (QuestManager::IsFinished(bCString("Player_OpenTitanChamber")) &&
            !PSInventory(Entity::GetPlayer()).HasItems(Template(bCString("It_Helmet_Occular")), 1))
        {
            // The refusal is both spoken and printed to the game log, so it can be read as well as
            // heard.
            PlayerSaySVM(bCString("BadIdea"), 1);
            Panelkit::PrintGameLog(eCLocString(bCString("STORY_BadIdea")).GetText(), 1, false, nullptr);
            return 0;
        }
        return 1;
    }

    // Lays the chosen item on the altar in four steps: wait for the page, read and check the
    // choice, attach the item and take it from the inventory, and end. Until step 2 the altar and
    // the item counts are untouched, so both early exits leave nothing to undo.
    TSBool Interact_Player_Altar(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Altar  = Args.Other;
        SEvents &            State  = EventsState();
        gCScriptSteps        Steps(a_Stack);
        if (Altar == None)
            return EventEndAtOnce(Player);
        if (Steps.Run(0) && Panelkit::IsBrowsingItemSelect())
        {
            // While the page is open, the frame asks to start again from step 0 and reports itself
            // unfinished, so it looks again each time until the player has chosen or closed the
            // page.
            g_AIRepeatFrom(a_Stack, 0);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Only this interaction's choice counts, never one left over.
            PSInventory Inventory(Player);
            State.m_iAltarStack = -1;
            // The first stack with a selection above 0 wins and its selection is cleared. With
            // selections 0, 0, 1 the index becomes 2 and that stack goes back to 0. Any later
            // selected stack is not looked at.
            for (int i = 0; i < Inventory.GetStackCount(); ++i)
                if (Inventory.GetSelection(i) > 0)
                {
                    State.m_iAltarStack = i;
                    Inventory.SetSelection(i, 0);
                    break;
                }
            // No selection means that the page was closed without a choice. The player gets
            // control back, and nothing is attached.
            if (State.m_iAltarStack < 0)
            {
                g_InteractEndWithoutRoutine(Player);
                PSRoutine(Player).AIContinueRoutine();
                return TSTrue;
            }
            State.m_AltarItemTemplate = Inventory.GetTemplate(State.m_iAltarStack);
            // Asked for this very template, as the earlier test only made sure of a free slot and
            // of some fitting item.
            if (!PSInteraction(Altar).CanAttachToSlot(State.m_AltarItemTemplate))
            {
                g_InteractEndWithoutRoutine(Player);
                PSRoutine(Player).AIContinueRoutine();
                return TSTrue;
            }
            if (!EventPlayHand(a_pUnit, Player, g_strAction_Altar, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Attached by template, so the altar's item does not depend on which stack is still
            // there. The item that comes back is marked as dropped.
            PSItem(PSInteraction(Altar).AttachToSlot(State.m_AltarItemTemplate)).SetDropped(true);
            // The effect's name holds the item's material. A template without this component adds
            // an empty text, which makes the name eff_item__transfer_01.
            gCItem_PS const * pItem = g_GetInventoryComponent<gCItem_PS>(State.m_AltarItemTemplate.GetInstance());
            EffectSystem::StartEffect(bCString("eff_item_") + (pItem ? pItem->GetEffectMaterial() : bCString()) +
                                          bCString("_transfer_01"),
                                      Player);
            // Frames have passed since the choice: the item is taken from
            // the chosen stack while it still holds the chosen template,
            // else from the first stack of that template.
            PSInventory Inventory(Player);
            TSI32       iStack = State.m_iAltarStack;
            // Say stack 3 was chosen. If it still holds the template, it is used; if it now holds
            // something else, the inventory is searched for the template from the start. An
            // invalid template is never searched for and gives -1.
            if (Inventory.GetTemplate(iStack) != State.m_AltarItemTemplate)
                iStack = State.m_AltarItemTemplate.IsValid()
                             ? Inventory.FindStackIndex(State.m_AltarItemTemplate, -1, true)
                             : -1;
            // Exactly one piece is taken, matching the one attached. With -1, when no stack holds
            // the template any more, the inventory is left alone.
            if (iStack >= 0)
                Inventory.DeleteItems(iStack, 1);
            if (!EventPlayHand(a_pUnit, Player, g_strAction_Altar, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            EventEnd(Player);
        return TSTrue;
    }

    // These objects bind script names to functions while the static objects are built. The names
    // are how scripts and script lookups find them, so a name may change only together with its
    // users.
    gCScriptAIFunctionRegistration const
        s_RegPreInteract_Player_Keyhole("PreInteract_Player_Keyhole", &PreInteractEvent<EEventPre_Keyhole>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_SwingDoor("PreInteract_Player_SwingDoor",
                                                                           &PreInteractEvent<EEventPre_SwingDoor>,
                                                                           __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Lever("PreInteract_Player_Lever",
                                                                       &PreInteractEvent<EEventPre_Lever>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Winch("PreInteract_Player_Winch",
                                                                       &PreInteractEvent<EEventPre_Winch>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_SecretRing("PreInteract_Player_SecretRing",
                                                                            &PreInteractEvent<EEventPre_SecretRing>,
                                                                            __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Button("PreInteract_Player_Button",
                                                                        &PreInteractEvent<EEventPre_Button>, __FILE__);
    gCScriptAIFunctionRegistration const
                                         s_RegPreInteract_Player_DestructableDoor("PreInteract_Player_DestructableDoor",
                                                                                  &PreInteractEvent<EEventPre_DestructableDoor>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_TouchBarrier("PreInteract_Player_TouchBarrier",
                                                                              &PreInteractEvent<EEventPre_TouchBarrier>,
                                                                              __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Altar("PreInteract_Player_Altar",
                                                                       &PreInteractEvent<EEventPre_Altar>, __FILE__);

    gCScriptRegistration const s_RegCanInteract_Player_Lever("CanInteract_Player_Lever", &CanInteract_Player_Lever,
                                                             __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_WinchReleased("CanInteract_Player_WinchReleased",
                                                                     &CanInteract_Player_WinchReleased, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_WinchSpun("CanInteract_Player_WinchSpun",
                                                                 &CanInteract_Player_WinchSpun, __FILE__);
    // Released and jammed winches have separate names with the same condition, so the name an
    // object uses decides which interaction follows.
    gCScriptRegistration const s_RegCanInteract_Player_WinchJammed("CanInteract_Player_WinchJammed",
                                                                   &CanInteract_Player_WinchJammed, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Lever("Interact_Player_Lever",
                                                                    &InteractEventHand<EEventHand_Lever>, __FILE__);
    // Releasing a Spun winch is a simple hand action and shares the lever's form, while the two
    // spinning interactions below need empty hands and have their own.
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_WinchSpun("Interact_Player_WinchSpun", &InteractEventHand<EEventHand_WinchSpun>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_SecretRing("Interact_Player_SecretRing",
                                                                         &InteractEventHand<EEventHand_SecretRing>,
                                                                         __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Button("Interact_Player_Button",
                                                                     &InteractEventHand<EEventHand_Button>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_WinchReleased("Interact_Player_WinchReleased",
                                                                            &InteractWinchSpin<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_WinchJammed("Interact_Player_WinchJammed",
                                                                          &InteractWinchSpin<true>, __FILE__);

    gCScriptRegistration const           s_RegCanInteract_Player_Keyhole("CanInteract_Player_Keyhole",
                                                                         &CanInteract_Player_Keyhole, __FILE__);
    // The keyhole is worked by the same three-step form as the levers, with the reaching animation
    // and the lock as its effect.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Keyhole("Interact_Player_Keyhole",
                                                                      &InteractEventHand<EEventHand_Keyhole>, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_SwingDoor("CanInteract_Player_SwingDoor",
                                                                           &CanInteract_Player_SwingDoor, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_SwingDoor("Interact_Player_SwingDoor",
                                                                        &Interact_Player_SwingDoor, __FILE__);
    gCScriptRegistration const s_RegOnLockStatusChanged_Lock("OnLockStatusChanged_Lock", &OnLockStatusChanged_Lock,
                                                             __FILE__);

    gCScriptRegistration const           s_RegCanInteract_Player_DestructableDoor("CanInteract_Player_DestructableDoor",
                                                                                  &CanInteract_Player_DestructableDoor, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_DestructableDoor("Interact_Player_DestructableDoor",
                                                                               &Interact_Player_DestructableDoor,
                                                                               __FILE__);

    gCScriptRegistration const s_RegCanInteract_Player_TouchBarrier("CanInteract_Player_TouchBarrier",
                                                                    &CanInteract_Player_TouchBarrier, __FILE__);
    gCScriptRegistration const s_RegCanInteract_RedBarrier("CanInteract_RedBarrier", &CanInteract_RedBarrier, __FILE__);
    gCScriptRegistration const s_RegCanInteract_BlueBarrier("CanInteract_BlueBarrier", &CanInteract_BlueBarrier,
                                                            __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_TouchBarrier("Interact_Player_TouchBarrier",
                                                                           &Interact_Player_TouchBarrier, __FILE__);
    // The barrier spells share their frame with telekinesis but are registered under Interact
    // names, while the others carry Telekinesis names.
    gCScriptAIFunctionRegistration const s_RegInteract_RedBarrier("Interact_RedBarrier",
                                                                  &InteractSpell<ESpell_RedBarrier>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_BlueBarrier("Interact_BlueBarrier",
                                                                   &InteractSpell<ESpell_BlueBarrier>, __FILE__);

    gCScriptRegistration const s_RegCanInteract_Magic_Lever("CanInteract_Magic_Lever", &CanInteract_Magic_Lever,
                                                            __FILE__);
    // Ring and button use the lever's test unchanged, since it asks only for the telekinesis
    // spell. A condition on the lever's state added there would apply to them as well.
    gCScriptRegistration const s_RegCanInteract_Magic_SecretRing("CanInteract_Magic_SecretRing",
                                                                 &CanInteract_Magic_Lever, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Magic_Button("CanInteract_Magic_Button", &CanInteract_Magic_Lever,
                                                             __FILE__);
    gCScriptRegistration const s_RegCanInteract_Magic_WinchSpun("CanInteract_Magic_WinchSpun",
                                                                &CanInteract_Magic_WinchSpun, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Magic_WinchReleased("CanInteract_Magic_WinchReleased",
                                                                    &CanInteract_Magic_WinchReleased, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Magic_Object("PreInteract_Magic_Object",
                                                                       &PreInteract_Magic_Object, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_Lever("Telekinesis_Lever", &InteractSpell<ESpell_Lever>,
                                                                __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_WinchSpun("Telekinesis_WinchSpun",
                                                                    &InteractSpell<ESpell_WinchSpun>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_WinchReleased("Telekinesis_WinchReleased",
                                                                        &InteractSpell<ESpell_WinchReleased>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_SecretRing("Telekinesis_SecretRing",
                                                                     &InteractSpell<ESpell_SecretRing>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_Button("Telekinesis_Button", &InteractSpell<ESpell_Button>,
                                                                 __FILE__);

    // CanInteract_Player_AltarTitanlord finds the ordinary altar test by this name, so the text
    // here and the one in its lookup must stay the same.
    gCScriptRegistration const s_RegCanInteract_Player_Altar("CanInteract_Player_Altar", &CanInteract_Player_Altar,
                                                             __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_AltarTitanlord("CanInteract_Player_AltarTitanlord",
                                                                      &CanInteract_Player_AltarTitanlord, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Altar("Interact_Player_Altar", &Interact_Player_Altar,
                                                                    __FILE__);
} // namespace
