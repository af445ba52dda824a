/*
 * Registers the player's lock and container interactions by name: conditions that answer 1 or 0,
 * and stepwise functions that run over many frames. A stepwise function keeps its step on top of
 * the script stack, returns TSFalse while a walk, animation or sub-command is pending, and goes on
 * with the next step when it is entered again. For a chest, the condition goes through
 * CanOpenLock, then PreInteract_Player_Chest calls Unlock, which may hand over to UseLockPick and
 * LockPickLoop, and InteractContainer closes the chest after looting. They pass the outcome on
 * through the lock's status, not through return values. The trap sarcophagus and the treasure
 * depend on state graphs instead: conditions test the state and interactions change it.
 */
#include <cstdint>
#include <cstring>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Locks: whether the player can open one (key, skill, lock pick), opening
// it with the key or by picking, the picking itself (the player repeats
// the lock's hidden left and right moves on the lock-picking page), and
// the open-lock spell. Containers: chests (kneel, unlock, open), cupboards
// and sarcophagi with the loot page, the trap sarcophagus that releases a
// skeleton, and the digging of the buried pirate treasure.
//
// The picking's progress is shared by all locks (only the player picks,
// one lock at a time) and never saved.

namespace
{
    // Progress of the current picking. Success and leaving by key clear both counters; running out
    // of lock picks clears neither, and the start of a picking resets the position alone.
    struct SLockPicking
    {
        // Also the index of the next expected move in the lock's combination, so it runs from 0 up
        // to the number of moves, at which point the lock opens.
        TSI32 m_iPosition = 0; // correct moves in a row so far
        // From the second wrong move on, each further one may break a lock pick; see
        // WrongLockPickMove.
        TSI32 m_iFailures = 0; // wrong moves; carries into the next picking
    };

    // A function-local static is built on first use, so it is ready whenever the reset or a script
    // asks for it, whatever the order of static initialisation. The reference is to the shared
    // object itself, so callers change it in place.
    SLockPicking & LockPicking()
    {
        static SLockPicking s_Picking;
        return s_Picking;
    }

    // Assigning a fresh value brings every member back to its default initialiser, so a new member
    // needs no change here as long as it has one.
    void ResetLockPicking()
    {
        LockPicking() = SLockPicking();
    }

    // Exists for its constructor alone, which takes the reset function when the static objects are
    // set up.
    gCScriptModuleReset const s_ResetLockPicking(&ResetLockPicking);

    // The two status values this code reads and writes on a lock. Unlock acts on the locked value,
    // while the conditions and the picking loop test for the unlocked one.
    constexpr int g_iLockStatusLocked   = 0;
    constexpr int g_iLockStatusUnlocked = 1;
    constexpr int g_iLockPageMode       = 5;

    // A lock without a valid key template gives false before the inventory is asked, so a keyless
    // lock never counts as one the player has the key to.
    bool OwnsKeyOf(Entity const & a_Player, PSLock const & a_Lock)
    {
        Template const Key = a_Lock.GetKey();
        return Key.IsValid() && PSInventory(a_Player).HasItems(Key, 1);
    }

    // Asks the inventory each time instead of keeping a count, so the answer is right directly
    // after a lock pick has been consumed. WrongLockPickMove and LockPickLoop rely on that.
    bool OwnsLockPick(Entity const & a_Player)
    {
        return PSInventory(a_Player).HasItems(Template(bCString("It_Lockpick")), 1);
    }

    // A lock without moves to pick opens like one of difficulty 0.
    bool OpensAtOnce(PSLock const & a_Lock)
    {
        // The second test keeps Unlock from starting a picking that has no first move to match.
        return a_Lock.GetDifficulty() == 0 || a_Lock.GetLockPickCombinationCount() <= 0;
    }

    // Answers 1 if the player may go on to open the lock, otherwise speaks one line with the
    // reason and answers 0. It changes neither lock nor inventory; the opening itself is left to
    // Unlock.
    std::intptr_t CanOpenLock(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSLock const       Lock(Call.Other);
        // An object without a lock counts as open, so containers can ask without checking for a
        // lock first.
        if (!Lock.IsValid() || Lock.GetStatus() == g_iLockStatusUnlocked)
            return 1;
        bool const   bHasKey    = Lock.GetKey().IsValid();
        int const    iDifficult = Lock.GetDifficulty();
        char const * pcLine     = nullptr;
        // The key is tested before skill and difficulty, so its owner opens even a lock that
        // cannot be picked.
        if (bHasKey && OwnsKeyOf(Call.Self, Lock))
            return 1;
        int const iSkill = PSSkills(Call.Self).GetLockpick();
        // The order of the tests picks the line. A lock with a key and difficulty 5 gives "NoKey",
        // the same difficulty without a key gives "Impossible". Difficulty 2 with skill 1 gives
        // "TooDifficult"; with skill 2 it comes down to owning a lock pick. A keyless lock of
        // difficulty 0 still asks for skill 1 and a lock pick here, although Unlock then opens it
        // without a picking.
        if (bHasKey && (iDifficult < 1 || iDifficult > 3))
            pcLine = "NoKey";
        else if (iDifficult >= 4)
            pcLine = "Impossible";
        else if (iSkill < 1)
            pcLine = "NoSkillLockpick";
        else if ((iDifficult == 2 && iSkill < 2) || (iDifficult == 3 && iSkill < 3))
            pcLine = "TooDifficult";
        else if (OwnsLockPick(Call.Self))
            return 1;
        else
            pcLine = bHasKey ? "NoLockpickOrKey" : "NoLockpick";
        // Reached with a line set in every case, since the branches that leave pcLine null have
        // already returned 1.
        PlayerSaySVMLine(bCString(pcLine));
        return 0;
    }

    void StartLockEffect(char const * a_pcEffect, Entity const & a_Owner)
    {
        EffectSystem::StartEffect(bCString(a_pcEffect), a_Owner);
    }

    // Opens the lock at once with the key or when there is nothing to pick, otherwise runs
    // UseLockPick. It ends with TSTrue whether or not the lock was opened, so a caller has to read
    // the lock's status afterwards.
    TSBool Unlock(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_UseLockPick("UseLockPick");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // For anyone but the player this is a finished command that leaves the lock as it was.
            if (!Args.Self.IsPlayer())
                return TSTrue;
            PSLock Lock(Args.Other);
            if (Lock.IsValid() && Lock.GetStatus() == g_iLockStatusLocked)
            {
                // With the key in the inventory no picking is started, however difficult the lock
                // is. Neither key nor lock pick is used up on this path.
                if (OwnsKeyOf(Args.Self, Lock) || OpensAtOnce(Lock))
                {
                    Lock.SetStatus(g_iLockStatusUnlocked);
                    StartLockEffect("eff_ani_human_interact_lockpick_end_01", Args.Self);
                }
                else if (!s_UseLockPick(a_Stack, a_pUnit,
                                        new (std::nothrow)
                                            gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
                    return TSFalse;
            }
        }
        // Also reached when the function is entered again after UseLockPick: step 0 is past by
        // then and nothing is left to do.
        return TSTrue;
    }

    // The player's hand animation of picking, in the phase.
    bCString LockPickAni(Entity const & a_Player, bCString const & a_strPhase)
    {
        PSInventory const Inventory(a_Player);
        // The use type of whatever is held in the left hand goes into the choice of animation, so
        // it is read anew for each phase.
        int const         iLeftUse = Inventory.GetUseType(Inventory.GetLeftHoldStack());
        return a_Player.GetAni(g_strAction_Lockpick, iLeftUse, 0, a_strPhase, a_Player.GetCurrentAniDirection(), true,
                               0, 30, false);
    }

    // Frames the picking: page and begin animation, the looped animation with LockPickLoop beneath
    // it, the end animation, then clearing the page. The outcome is not reported here; it stays in
    // the lock's status.
    TSBool UseLockPick(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Loop("LockPickLoop");
        gSInteractArgs const     Args(a_Stack);
        Entity const &           Player = Args.Self;
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A lock opened in the meantime ends the command before the page or any game variable
            // is touched.
            if (!Player.IsPlayer() || PSLock(Args.Other).GetStatus() == g_iLockStatusUnlocked)
                return TSTrue;
            // A picking broken off elsewhere may have left its position:
            // every picking starts at the first move.
            LockPicking().m_iPosition = 0;
            // Names the lock to the page before its mode is switched on; the two -1 stand for no
            // position and no move. LockPickLoop repeats the call with the real position until the
            // page accepts it.
            Panelkit::SendLockpickInfo(Args.Other, -1, -1);
            Panelkit::SetPageMode(g_iLockPageMode, false);
            InfoSystem::SetGameVariable(bCString("TE_Lockpick_Success"), 0);
            if (!g_InteractPlay(a_pUnit, Player, None, LockPickAni(Player, g_strPhase_Begin)))
                return TSFalse;
        }
        // Tested after each step, so that an interaction which has been ended does not run into
        // the steps that follow.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            StartLockEffect("eff_ani_human_interact_lockpick_start_01", Player);
            // Started before the loop command and not waited for, so the hands keep moving while
            // LockPickLoop reads the keys.
            Player.StartPlayAni(LockPickAni(Player, g_strPhase_Loop), -1, false, 1.0f, true, 0);
            if (!s_Loop(a_Stack, a_pUnit,
                        new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), Args.Other.GetInstance(), 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The step test comes first in the condition, so the end animation is started once; on the
        // next entry Run(2) is false and control falls through to step 3.
        if (Steps.Run(2) && !g_InteractPlay(a_pUnit, Player, None, LockPickAni(Player, g_strPhase_End)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Takes the lock away from the page and sets the success variable to -1, a value the loop
        // never writes, since a position is 0 or more.
        if (Steps.Run(3))
        {
            Panelkit::SendLockpickInfo(None, -1, -1);
            InfoSystem::SetGameVariable(bCString("TE_Lockpick_Success"), -1);
        }
        return TSTrue;
    }

    // The move of this frame: 0 left, 1 right, -1 none; true when the
    // player asked to leave.
    bool LockPickKeys(int & a_iMove)
    {
        // Set first, so the caller has a defined value on every path, the leaving one included.
        a_iMove = -1;
        // One result per frame, with moves ahead of leaving: left and right together count as
        // left, and a move pressed together with Escape is carried out while the Escape is passed
        // over.
        if (Input::WasKeyPressedThisFrame(gEActionKey_MoveLeft))
            a_iMove = 0;
        else if (Input::WasKeyPressedThisFrame(gEActionKey_MoveRight))
            a_iMove = 1;
        else if (Input::WasKeyPressedThisFrame(gEActionKey_MoveBackward) ||
                 Input::WasKeyPressedThisFrame(gEActionKey_SecondaryAction) ||
                 Input::WasKeyPressedThisFrame(gEActionKey_Escape))
            return true;
        return false;
    }

    // Handles one wrong move: the picking goes back to its first move, and from the second failure
    // on a lock pick may break. It leaves the loop running; LockPickLoop notices on its next pass
    // when the last lock pick is gone.
    void WrongLockPickMove(Entity const & a_Player)
    {
        SLockPicking & Picking = LockPicking();
        ++Picking.m_iFailures;
        Picking.m_iPosition = 0;
        // Stays 1 until the next pass of LockPickLoop puts it back to 0 before reading the keys.
        InfoSystem::SetGameVariable(bCString("TE_Lockpick_Failed"), 1);
        // The first wrong move never breaks anything, as the count is then 1. From 2 on, a draw
        // below 50 breaks the lock pick. The count is not reset by a break, so the very next wrong
        // move can break another.
        if (Picking.m_iFailures >= 2 && Entity::GetRandomNumber(100) < 50)
        {
            PSInventory Inventory(a_Player);
            TSI32 const iStack = Inventory.FindStackIndex(Template(bCString("It_Lockpick")), -1, false);
            // A negative index means no such stack was found, and nothing is consumed then.
            if (iStack >= 0)
                Inventory.ConsumeItems(iStack, 1);
            StartLockEffect("eff_ani_human_interact_lockpick_broke_01", a_Player);
            // Asked after the consumption on purpose: with one lock pick left it is false here and
            // "LastLockpick" is spoken; with two it is true and "LockpickBroke" is spoken.
            if (OwnsLockPick(a_Player))
                PlayerSaySVM(bCString("LockpickBroke"), 3);
            else
                PlayerSaySVMLine(bCString("LastLockpick"));
            return;
        }
        StartLockEffect("eff_ani_human_interact_lockpick_bad_01", a_Player);
        PlayerSaySVM(bCString("LockpickAgain"), 3);
    }

    // Runs once per frame while the player picks: shows the position, reads at most one move,
    // compares it with the combination and repeats step 1 until the lock is open. For a
    // combination 0, 1, 0, the moves left, right, left take the position from 0 to 3, and 3
    // reaches the count and opens the lock. A right move in third place would put the position
    // back to 0.
    TSBool LockPickLoop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player  = Args.Self;
        SLockPicking &       Picking = LockPicking();
        gCScriptSteps        Steps(a_Stack);
        // The result is not needed: step 0 has no work of its own and is the step to wait in until
        // the page is ready.
        Steps.Run(0);
        if (Steps.IsOver())
            return TSTrue;
        // The page does not take the lock yet: no keys this frame.
        if (!Panelkit::SendLockpickInfo(Args.Other, Picking.m_iPosition, -1))
        {
            // Sets the step back so that the next entry starts over from the beginning; without it
            // the step counter would have moved on.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.Run(1))
        {
            // Out of lock picks: the picking ends with the lock locked.
            if (!OwnsLockPick(Player))
            {
                // Reached on the pass after the last lock pick broke. The failure count is kept
                // here, unlike when the player leaves by key.
                g_InteractEndWithoutRoutine(Player);
                return TSTrue;
            }
            // Cleared before the keys are read, so a failure is signalled for one pass and a
            // second one in a row shows up as a new signal.
            InfoSystem::SetGameVariable(bCString("TE_Lockpick_Failed"), 0);
            int  iMove  = -1;
            bool bLeave = LockPickKeys(iMove);
            if (bLeave)
            {
                g_InteractEndWithoutRoutine(Player);
                // Leaving by key forgets the failures too, so the next picking again has its first
                // wrong move without risk.
                Picking = SLockPicking();
                return TSTrue;
            }
            PSLock Lock(Args.Other);
            if (iMove >= 0)
            {
                // Sent with the position before the move is judged, so the page gets the move
                // together with the place it was tried at.
                Panelkit::SendLockpickInfo(Args.Other, Picking.m_iPosition, iMove);
                // A position past the moves (a stale one) never matches.
                if (iMove == Lock.GetLockPickCombination(Picking.m_iPosition))
                {
                    // Counted up before the comparison with the number of moves: with 3 moves, the
                    // third correct one makes the position 3 and opens the lock. The good-move
                    // effects are played for the moves before the last; the opening effect follows
                    // in step 2.
                    ++Picking.m_iPosition;
                    if (Picking.m_iPosition >= Lock.GetLockPickCombinationCount())
                        Lock.SetStatus(g_iLockStatusUnlocked);
                    else
                        StartLockEffect(iMove == 0 ? "eff_ani_human_interact_lockpick_good_left_01"
                                                   : "eff_ani_human_interact_lockpick_good_right_01",
                                        Player);
                }
                else
                    WrongLockPickMove(Player);
            }
            // Written after the move, so it already holds the new position, or 0 after a wrong
            // move.
            InfoSystem::SetGameVariable(bCString("TE_Lockpick_Success"), Picking.m_iPosition);
            // The status alone decides whether the loop goes on, so a lock that something else has
            // opened ends it as well.
            if (Lock.GetStatus() != g_iLockStatusUnlocked)
            {
                // Repeats step 1 on the next entry. The call that sends the position to the page
                // stands outside the steps and so runs again each time.
                a_Stack.Top().m_iStep = 1;
                return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Reached with the lock unlocked; running out of lock picks and leaving by key have
            // returned earlier, so neither earns the achievement.
            Achievement::OnHandleLockpick();
            PlayerSaySVM(bCString("OpenLock"), 5);
            StartLockEffect("eff_ani_human_interact_lockpick_end_01", Player);
            // Clears the failures along with the position, so a success gives the next lock a
            // clean start.
            Picking = SLockPicking();
        }
        return TSTrue;
    }

    // Decides whether the open-lock spell may be cast at the target. It is silent when the spell
    // is not in the left hand or there is no lock, and speaks a line when the lock itself is the
    // reason for refusing.
    std::intptr_t CanInteract_Magic_Lock(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSLock const       Lock(Call.Other);
        if (PSInventory(Call.Self).GetLeftHandItem().GetName() != bCString("It_Cast_OpenLock") || !Lock.IsValid())
            return 0;
        if (Lock.GetStatus() == g_iLockStatusUnlocked)
        {
            PlayerSaySVMLine(bCString("Unnecessary"));
            return 0;
        }
        // Difficulty 0 or less together with a key marks a lock for its key alone. Difficulty 0
        // without a key passes, and so does difficulty 4, which CanOpenLock calls "Impossible" if
        // there is no key. Difficulty 5 is refused.
        bool const bKeyOnly = Lock.GetDifficulty() <= 0 && Lock.GetKey().IsValid();
        if (Lock.GetDifficulty() <= 4 && !bKeyOnly)
            return 1;
        PlayerSaySVMLine(bCString("Impossible"));
        return 0;
    }

    // Slows the player down, casts, opens the lock between the two halves of the animation and
    // resumes the player's task. Skill, key and lock picks play no part, and the difficulty is not
    // looked at again after CanInteract_Magic_Lock.
    TSBool Interact_Magic_Lock(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_SlowDown("SlowDown");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        constexpr int               iUseTypeDoor = 49;
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0) &&
            !s_SlowDown(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr, 0)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_ranged_fix"), false);
            if (!g_InteractPlay(a_pUnit, Player, None,
                                g_InteractPlainAni(Player, g_strAction_MagicOpen, g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Set before the end animation starts, so the lock is already open even if that
            // animation is broken off.
            PSLock(Args.Other).SetStatus(g_iLockStatusUnlocked);
            // A door is also sent to its opened state, since no further interaction is started
            // here to do it. Other targets get just the unlocked status and stay closed until they
            // are opened as usual.
            if (PSInteraction(Args.Other).GetUseType() == iUseTypeDoor)
            {
                EffectSystem::StartEffect(bCString("eff_magic_magicopen_door_01"), Args.Other);
                PSStateGraph(Args.Other).GoToState(bCString("Opened"));
            }
            else
                EffectSystem::StartEffect(bCString("eff_magic_magicopen_chest_01"), Args.Other);
            if (!g_InteractPlay(a_pUnit, Player, None,
                                g_InteractPlainAni(Player, g_strAction_MagicOpen, g_strPhase_End)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

    // The strings are what other code goes by: "Unlock", "UseLockPick", "LockPickLoop" and
    // "CanOpenLock" are looked up by these names from functions above and below, so a renamed
    // string has to be changed at its callers too.
    gCScriptRegistration const           s_RegCanOpenLock("CanOpenLock", &CanOpenLock, __FILE__);
    gCScriptAIFunctionRegistration const s_RegUnlock("Unlock", &Unlock, __FILE__);
    gCScriptAIFunctionRegistration const s_RegUseLockPick("UseLockPick", &UseLockPick, __FILE__);
    gCScriptAIFunctionRegistration const s_RegLockPickLoop("LockPickLoop", &LockPickLoop, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Magic_Lock("CanInteract_Magic_Lock", &CanInteract_Magic_Lock, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Magic_Lock("Interact_Magic_Lock", &Interact_Magic_Lock,
                                                                  __FILE__);
    // --- containers ---

    // The player's part of every container's pre-interaction: the cancel
    // callback, page mode UserMin, the camera, the walk.
    TSBool ContainerPreInteract(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                                Entity const & a_Player, Entity const & a_Object, Entity const & a_Second,
                                bCVector const & a_vecOffset, char const * a_pcCamera)
    {
        // Holds for the walk; the interactions replace it in their next step, once the player has
        // arrived.
        PSRoutine(a_Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
        Panelkit::SetPageMode(4, false);
        // The camera looks at the object with a_vecOffset. The second entity is the object again
        // for chests, cupboards and the treasure, but the player for a sarcophagus.
        Entity::SetCameraTarget(a_Object, a_Second, false, a_vecOffset, false, None, -1.0f);
        Entity Camera = a_Player;
        Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
        // The result of the walk is handed on, so a caller returns TSFalse on a false one and
        // continues with its next step later.
        return g_InteractGoto(a_Stack, a_pUnit, a_Player, a_Object);
    }

    // Goes by the entity's name: "Lizard" may stand anywhere in it, with exactly this
    // capitalisation. A null text is caught first, because strstr must not be given one.
    bool IsLizardContainer(Entity const & a_Object)
    {
        bCString const strName = a_Object.GetName();
        return strName.GetText() && std::strstr(strName.GetText(), "Lizard") != nullptr;
    }

    // Chooses the open and close action, and serves as template argument for InteractContainer.
    enum EContainer
    {
        EContainer_Chest,
        EContainer_Cupboard,
        EContainer_Sarcophagus
    };

    // The container's open (and close) action.
    bCString ContainerAction(EContainer a_enuContainer, Entity const & a_Object)
    {
        // The opening and the closing both take their action from here, which keeps the two
        // animations a matching pair. Sarcophagi have no lizard variant.
        switch (a_enuContainer)
        {
        case EContainer_Chest:
            return IsLizardContainer(a_Object) ? bCString("OpenLizardChest") : g_strAction_OpenChest;
        case EContainer_Cupboard:
            return IsLizardContainer(a_Object) ? bCString("OpenLizardCupBoard") : g_strAction_OpenCupboard;
        case EContainer_Sarcophagus:
        default:
            return bCString("OpenSarcophagus");
        }
    }

    // The player's hand animation of the action in the phase.
    bCString ContainerHandAni(Entity const & a_Player, bCString const & a_strAction, bCString const & a_strPhase)
    {
        PSInventory const Inventory(a_Player);
        int const         iLeftUse = Inventory.GetUseType(Inventory.GetLeftHoldStack());
        return a_Player.GetAni(a_strAction, iLeftUse, 0, a_strPhase, a_Player.GetCurrentAniDirection(), true, 0, 30,
                               false);
    }

    // Tells NPCs around the object to run the "AssessTheft" reaction. It is sent before the loot
    // page opens, so it does not depend on whether anything is taken.
    void BroadcastTheft(Entity const & a_Object)
    {
        gSAIReaction::GetCurrent().BroadcastToNPCs(a_Object, g_ScriptOf("AssessTheft"));
    }

    // Shared condition of the containers. a_bLock adds the lock test, which is passed as true for
    // chests alone; a lock on a cupboard or sarcophagus is not asked about.
    TSI32 CanInteractContainer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, bool a_bLock)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        static gCScriptByName const s_CanOpenLock("CanOpenLock");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // Comes before the lock test because CanOpenLock speaks when it refuses; in this order, no
        // lock line is heard when the interaction is not possible anyway.
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        if (a_bLock && s_CanOpenLock(Call.Self, Call.Other, 0) == 0)
            return 0;
        return 1;
    }

    std::intptr_t CanInteract_Player_Chest(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        return CanInteractContainer(a_pUnit, a_pSelf, a_pOther, true);
    }

    std::intptr_t CanInteract_Player_Cupboard(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        return CanInteractContainer(a_pUnit, a_pSelf, a_pOther, false);
    }

    std::intptr_t CanInteract_Player_Sarcophagus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        return CanInteractContainer(a_pUnit, a_pSelf, a_pOther, false);
    }

    std::intptr_t CanInteract_Player_Sarcophagus_Trap(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                      std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (CanInteractContainer(a_pUnit, a_pSelf, a_pOther, false) == 0)
            return 0;
        // Interact_Player_Sarcophagus_Trap moves the graph on to "Destroyed", so a sprung trap
        // does not qualify again while it stays there.
        return PSStateGraph(Call.Other).IsInState(bCString("Wait")) ? 1 : 0;
    }

    std::intptr_t CanInteract_Player_PirateTreasure(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                    std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Digging needs the treasure still in the ground. Step 12 of
        // Interact_Player_PirateTreasure sends it to "Up", which rules out a second dig and is the
        // state that CanInteract_Player_ChestPirateTreasure asks for.
        if (!PSStateGraph(Call.Other).IsInState(bCString("Down")))
            return 0;
        return CanInteractContainer(a_pUnit, a_pSelf, a_pOther, false);
    }

    std::intptr_t CanInteract_Player_ChestPirateTreasure(gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                                         void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_CanChest("CanInteract_Player_Chest");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSStateGraph(Call.Other).IsInState(bCString("Up")))
            return 0;
        // From "Up" on, the raised treasure is treated as a chest, lock test included. Any
        // non-zero answer becomes 1.
        return s_CanChest(Call.Self, Call.Other, 0) != 0 ? 1 : 0;
    }

    // Walks to the chest, kneels, opens the lock and then the lid, and shows the loot page.
    // InteractContainer carries on from there with the closing.
    TSBool PreInteract_Player_Chest(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Unlock("Unlock");
        gSInteractArgs const     Args(a_Stack);
        Entity const &           Player = Args.Self;
        Entity const &           Chest  = Args.Other;
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0) && !ContainerPreInteract(a_Stack, a_pUnit, Player, Chest, Chest, bCVector(0.0f, 80.0f, 35.0f),
                                                  "cam_interact_fix"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The walk is over, so the cancel callback set by ContainerPreInteract is replaced
            // before the kneeling starts.
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_InteractAniStateAction(a_Stack, a_pUnit, Player, Chest, g_strAction_Kneel, 6))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Sent before the lock is tried, so handling a chest counts as theft even if it stays
            // locked.
            BroadcastTheft(Chest);
            if (!s_Unlock(a_Stack, a_pUnit,
                          new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), Chest.GetInstance(), 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Unlock finishes the same way after success, failure and leaving, so the status has
            // to be read again here. Without this test a broken-off picking would still lead to
            // the loot.
            PSLock const Lock(Chest);
            if (Lock.IsValid() && Lock.GetStatus() == g_iLockStatusLocked)
            {
                // Still locked: no loot.
                g_InteractEndWithoutRoutine(Player);
                // The routine has to be continued by hand, because the interaction was ended
                // without it and the later steps are not reached.
                PSRoutine(Player).AIContinueRoutine();
                return TSTrue;
            }
            if (!g_InteractPlay(a_pUnit, Player, Chest,
                                ContainerHandAni(Player, ContainerAction(EContainer_Chest, Chest), g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            Panelkit::OpenLoot();
        return TSTrue;
    }

    // Like the chest, but without kneeling or a lock: one opening animation, then a looped one
    // that runs while the loot page is open.
    TSBool PreInteract_Player_Cupboard(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player   = Args.Self;
        Entity const &       Cupboard = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !ContainerPreInteract(a_Stack, a_pUnit, Player, Cupboard, Cupboard,
                                                  bCVector(0.0f, 130.0f, 70.0f), "cam_interact_fix"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            BroadcastTheft(Cupboard);
            if (!g_InteractPlay(
                    a_pUnit, Player, Cupboard,
                    ContainerHandAni(Player, ContainerAction(EContainer_Cupboard, Cupboard), g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The loop while looting is the plain cupboard's, lizard or not.
            Player.StartPlayAni(ContainerHandAni(Player, g_strAction_OpenCupboard, g_strPhase_Loop), -1, false, 1.0f,
                                true, 0);
            Panelkit::OpenLoot();
        }
        return TSTrue;
    }

    // The shortest of the three: walk, open, loot. It sends no theft reaction and tests no lock.
    TSBool PreInteract_Player_Sarcophagus(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player      = Args.Self;
        Entity const &       Sarcophagus = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !ContainerPreInteract(a_Stack, a_pUnit, Player, Sarcophagus, Player,
                                                  bCVector(0.0f, 50.0f, 0.0f), "cam_interact_campfire"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_InteractPlay(
                    a_pUnit, Player, Sarcophagus,
                    ContainerHandAni(Player, ContainerAction(EContainer_Sarcophagus, Sarcophagus), g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            Panelkit::OpenLoot();
        return TSTrue;
    }

    // Waits while the loot page is open, then closes the container.
    template <EContainer CONTAINER>
    TSBool InteractContainer(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The container kind is a template parameter because a registered function has a fixed
        // signature with no room for it; each kind gets its own instance, which differs in the
        // closing animation.
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && Panelkit::IsBrowsingLoot())
        {
            // Puts the step back so that the page is asked again on the next entry. The closing
            // begins on the first entry that finds the page gone.
            a_Stack.Top().m_iStep = 0;
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Stops what the player is still doing, such as the cupboard's looped animation,
            // before the closing animation is played.
            PSRoutine(Player).AIFullStop();
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
            if (!g_InteractPlay(a_pUnit, Player, Args.Other,
                                ContainerHandAni(Player, ContainerAction(CONTAINER, Args.Other), g_strPhase_End)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            PSRoutine(Player).AIContinueRoutine();
        return TSTrue;
    }

    // Springs the trap in a single step: breaks the sarcophagus, spawns an unseen skeleton in its
    // place and lets the player go on. The skeleton's appearance and attack run on their own in
    // ZS_Sarcophagus_Trap.
    TSBool Interact_Player_Sarcophagus_Trap(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Sarcophagus = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSStateGraph(Sarcophagus).GoToState(bCString("Destroyed"));
            // The sarcophagus is tested first because its pose is where the skeleton is put.
            // Without a sarcophagus, or if the spawn fails, the skeleton is None and its set-up is
            // skipped.
            Entity Skeleton =
                Sarcophagus != None ? Entity::Spawn(Template(bCString("Skeleton")), Sarcophagus.GetPose()) : None;
            if (Skeleton != None)
            {
                // Hidden until step 1 of ZS_Sarcophagus_Trap turns rendering on again; a skeleton
                // that never got into that state would stay invisible.
                Skeleton.EnableRendering(false);
                PSRoutine(Skeleton).SetRoutine(bCString("Rtn_Sarcophagus_Spawn"));
                // One sarcophagus, known by its exact name, gives its skeleton a bust to carry.
                if (Sarcophagus.GetName() == bCString("Object_Interact_Sarcophagus_Trap_BDDon"))
                    PSInventory(Skeleton).AssureItems(Template(bCString("It_Bust_BD_DonCamp")), 1, gEStackType_Normal);
            }
            // Outside the skeleton's block, so the player gets control back even when nothing was
            // spawned.
            PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // The spawned skeleton's first routine. Its whole work is to start the AI state; step 2 of
    // that state then replaces the routine.
    std::intptr_t Rtn_Sarcophagus_Spawn(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        StartAIState(Call.Self, None, static_cast<gEAIMode>(0), bCString("ZS_Sarcophagus_Trap"));
        return 1;
    }

    // Brings the skeleton out: hidden in the ambient animation, then visible and climbing out,
    // then armed and turned on the player.
    TSBool ZS_Sarcophagus_Trap(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_EquipBest("EquipBestWeapons");
        // A state acts on the entity of its processing unit, not on interaction arguments; without
        // a unit the entity is built from null.
        Entity                      Skeleton(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            Skeleton.StartPlayAni(g_InteractPlainAni(Skeleton, bCString("OpenSarcophagusTrap"), g_strPhase_Ambient), 10,
                                  false, 1.0f, true, 0);
            if (!g_AIWait(a_pUnit, Skeleton, 1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Turned on after the ambient animation has been started and waited on, so the
            // skeleton is first seen in the trap's pose.
            Skeleton.EnableRendering(true);
            PSInventory(Skeleton).UpdateVisibility();
            if (!g_InteractPlay(a_pUnit, Skeleton, None,
                                g_InteractPlainAni(Skeleton, bCString("OpenSarcophagusTrap"), g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Weapons are equipped before the reaction to the player starts, so the skeleton meets
            // the player armed.
            s_EquipBest(Skeleton, None, 0);
            // Replaces Rtn_Sarcophagus_Spawn, which would start this state over again if it were
            // run once more.
            PSRoutine(Skeleton).SetRoutine(bCString("ContinueRoutine"));
            StartAIReactionDefault(Skeleton, Entity::GetPlayer(), static_cast<gEAIMode>(10), static_cast<gEReason>(27));
        }
        return TSTrue;
    }

    // Digs up the treasure in steps 0 to 13: walk, stand up, empty the hands, look at the ground,
    // take the shovel, dig (5 to 9), put the shovel away, raise the treasure, end. The state graph
    // is changed in step 12, so leaving before that keeps the treasure buried and the dig can be
    // tried again.
    TSBool Interact_Player_PirateTreasure(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player   = Args.Self;
        Entity const &       Treasure = Args.Other;
        bCVector const       vecOffset(0.0f, 80.0f, 0.0f);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) &&
            !ContainerPreInteract(a_Stack, a_pUnit, Player, Treasure, Treasure, vecOffset, "cam_interact_fix"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_AIStandUp(a_Stack, a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Spoken before the shovel is checked, so a player without one still learns that there
            // is a treasure here.
            PlayerSaySVMLine(bCString("FoundTreasure"));
            PSInteraction(Treasure).SetFocusNameType(4);
            if (!g_InteractPlay(a_pUnit, Player, None,
                                g_InteractPlainAni(Player, g_strAction_CheckFloor, g_strPhase_Begin)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // Ends the interaction with the treasure still "Down", so the player can come back
            // with a shovel.
            if (!PSInventory(Player).HasItems(Template(bCString("It_Shovel")), 1))
            {
                PlayerSaySVMLine(bCString("NoShovel"));
                g_InteractEnd(Player, "cam_normal");
                return TSTrue;
            }
            Entity::SetCameraTarget(Treasure, None, false, vecOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_free"), false);
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(bCString("It_Shovel")), Template()))
                return TSFalse;
        }
        // The dig: Begin, the loop three times, End.
        bCString const * const arrDig[] = {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_Loop,
                                           &g_strPhase_End};
        // The index is added to 5: Begin is step 5, the three loops are 6 to 8 and End is 9. The
        // steps after the loop are numbered from 10 for that reason and would have to move along
        // with a longer dig.
        for (TSI32 i = 0; i < 5; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            if (Steps.Run(5 + i) &&
                !g_InteractPlay(a_pUnit, Player, None, g_InteractPlainAni(Player, g_strAction_DigGround, *arrDig[i])))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(10) && !g_InteractEmptyHands(a_Stack, a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(11) && !g_InteractPlay(a_pUnit, Player, None,
                                             g_InteractPlainAni(Player, g_strAction_PirateTreasure, g_strPhase_Begin)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(12))
        {
            PlayerSaySVM(bCString("RaiseTreasure"), 3);
            // Changed between the two halves of the raising animation, so the treasure comes up
            // while the player is pulling. From here on the dig is no longer offered and the chest
            // condition applies.
            PSStateGraph(Treasure).GoToState(bCString("Up"));
            Achievement::OnHandleRaiseTreasure();
            if (!g_InteractPlay(a_pUnit, Player, None,
                                g_InteractPlainAni(Player, g_strAction_PirateTreasure, g_strPhase_End)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(13))
            g_InteractEnd(Player, "cam_normal");
        return TSTrue;
    }

    // Names under which the conditions and interactions of each container are found.
    // "CanInteract_Player_Chest" is also looked up in this code, by the condition of the raised
    // treasure.
    gCScriptRegistration const s_RegCanInteract_Player_Chest("CanInteract_Player_Chest", &CanInteract_Player_Chest,
                                                             __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_Cupboard("CanInteract_Player_Cupboard",
                                                                &CanInteract_Player_Cupboard, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_Sarcophagus("CanInteract_Player_Sarcophagus",
                                                                   &CanInteract_Player_Sarcophagus, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_Sarcophagus_Trap("CanInteract_Player_Sarcophagus_Trap",
                                                                        &CanInteract_Player_Sarcophagus_Trap, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_PirateTreasure("CanInteract_Player_PirateTreasure",
                                                                      &CanInteract_Player_PirateTreasure, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_ChestPirateTreasure("CanInteract_Player_ChestPirateTreasure",
                                                                           &CanInteract_Player_ChestPirateTreasure,
                                                                           __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Chest("PreInteract_Player_Chest",
                                                                       &PreInteract_Player_Chest, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Cupboard("PreInteract_Player_Cupboard",
                                                                          &PreInteract_Player_Cupboard, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Sarcophagus("PreInteract_Player_Sarcophagus",
                                                                             &PreInteract_Player_Sarcophagus, __FILE__);
    // Three instances of the same template, one per kind; the template argument has to fit the
    // name, since it chooses the closing animation.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Chest("Interact_Player_Chest",
                                                                    &InteractContainer<EContainer_Chest>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_Cupboard("Interact_Player_Cupboard", &InteractContainer<EContainer_Cupboard>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Sarcophagus("Interact_Player_Sarcophagus",
                                                                          &InteractContainer<EContainer_Sarcophagus>,
                                                                          __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Sarcophagus_Trap("Interact_Player_Sarcophagus_Trap",
                                                                               &Interact_Player_Sarcophagus_Trap,
                                                                               __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_PirateTreasure("Interact_Player_PirateTreasure",
                                                                             &Interact_Player_PirateTreasure, __FILE__);
    // This name and the next form a chain of strings: the trap sets the routine
    // "Rtn_Sarcophagus_Spawn", which starts the state "ZS_Sarcophagus_Trap". If either string
    // differs from its use above, the skeleton stays hidden.
    gCScriptRegistration const s_RegRtn_Sarcophagus_Spawn("Rtn_Sarcophagus_Spawn", &Rtn_Sarcophagus_Spawn, __FILE__);
    // Registered as an AI state and not as an AI function, because it is entered by name through
    // StartAIState.
    gCScriptAIStateRegistration const s_RegZS_Sarcophagus_Trap("ZS_Sarcophagus_Trap", &ZS_Sarcophagus_Trap, __FILE__);
} // namespace
