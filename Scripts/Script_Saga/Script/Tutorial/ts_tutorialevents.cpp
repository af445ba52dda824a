/*
 * Decides when tutorial events may start and when they end, with small functions that take plain
 * arguments and answer a number. The templates TutorialCondition and TutorialCompletion unpack the
 * script call for them, and the macros at the end register each instance under TE_Condition_ or
 * TE_Completed_ plus the event's name. The functions read the player's task and state, HUD pages,
 * focus and game variables and store no progress of their own, so an answer depends on the moment
 * it is asked. Two completions ask their own event's condition again through its registered name.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The tutorial events' scripts, with the player as self. A condition says
// whether its event may start (above 0). A completion runs each frame while
// its event is shown, its integer the address of the seconds since the
// event started: 1 ends it completed, -1 not completed, 0 lets it run.
// Where a completion tests several things its goal comes first, so that a
// goal reached in the frame the player leaves the required task or state
// still counts. A completion that reads the seconds and is given no address
// lets the event run.

namespace
{
    constexpr int g_iTutorialDone    = 1;
    constexpr int g_iTutorialAbandon = -1;
    constexpr int g_iTutorialGoOn    = 0;
    // The status-effect kind a transformation lasts by.
    constexpr int g_iTutorialTransformEffect = 8;
    // The attitude "friendly", which an enemy has toward its own target.
    constexpr TSI32 g_iTutorialFriendly = 1;
    // The elapsed seconds after which the fight lessons end by themselves.
    constexpr float g_fTutorialLessonSeconds = 5.0f;
    // Compared with a strict greater-than, so exactly 0.25 does not yet complete the levitation
    // lesson.
    constexpr float g_fTutorialLevitateUp    = 0.25f;

    // Without a valid routine the answer is false and the property is not read. A completion that
    // abandons on a wrong task therefore abandons in that case as well.
    bool TutorialTaskIs(Entity const & a_Self, char const * a_pcTask)
    {
        PSRoutine const Routine(a_Self);
        return Routine.IsValid() && bCString(Routine.PropertyCurrentTask) == bCString(a_pcTask);
    }

    bool TutorialStateIs(Entity const & a_Self, char const * a_pcState)
    {
        PSRoutine const Routine(a_Self);
        return Routine.IsValid() && bCString(Routine.PropertyCurrentState) == bCString(a_pcState);
    }

    // Lets the take-item and loot events outlast their focus test: during these two states they go
    // on even when the focused entity no longer qualifies.
    bool TutorialInteracting(Entity const & a_Self)
    {
        return TutorialStateIs(a_Self, "ZS_Interact_PreInteract") || TutorialStateIs(a_Self, "ZS_Interact_Interact");
    }

    // The default decides what a variable that does not exist means. The lockpicking rule passes
    // 0, so a missing counter reads as no progress; the start condition passes -1, so a missing
    // counter fails its test for 0 or more.
    int TutorialVariable(char const * a_pcName, int a_iDefault)
    {
        bCString const strName(a_pcName);
        return InfoSystem::ExistsGameVariable(strName) ? InfoSystem::GetGameVariable(strName) : a_iDefault;
    }

    // A held item of the use type, in a stack that is not hidden.
    bool TutorialHolds(Entity const & a_Self, int a_iUseType)
    {
        // The amount test passes over empty stacks, and the first match ends the search. An
        // inventory with no stacks gives false.
        PSInventory const Inventory(a_Self);
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (Inventory.GetStackType(i) != gEStackType_Hidden && Inventory.GetUseType(i) == a_iUseType &&
                Inventory.GetAmount(i) >= 1)
                return true;
        return false;
    }

    // The lockpicking lesson of N solved steps.
    int TutorialLockpickRule(int a_iSteps)
    {
        // The goal is tested before failure. For 2 steps, success 1 with failed 0 goes on, success
        // 2 is done even with failed at 1, and success 1 with failed 1 is abandoned. A negative
        // success is abandoned whatever failed says.
        int const iSuccess = TutorialVariable("TE_Lockpick_Success", 0);
        int const iFailed  = TutorialVariable("TE_Lockpick_Failed", 0);
        if (iSuccess == a_iSteps)
            return g_iTutorialDone;
        if (iFailed == 1 || iSuccess < 0)
            return g_iTutorialAbandon;
        return g_iTutorialGoOn;
    }

    // A combat move runs that is no attack combo.
    bool TutorialSingleMove(Entity const & a_Self)
    {
        // HasMove is needed as well: without it, a fighter who makes no move at all could pass as
        // one who makes a single move.
        PSCombatSystem const Combat(a_Self);
        return Combat.HasMove() && !Combat.HasMoveAttackCombo();
    }

    // The elapsed-time lessons: over five seconds done; out of the melee
    // task (or, when asked, browsing a page) abandoned.
    int TutorialTimedLesson(Entity const & a_Self, float a_fElapsed, bool a_bMelee, bool a_bBrowsing)
    {
        // Time wins over the task: at 5.1 seconds the lesson is done even outside PS_Melee, at 3.0
        // seconds outside it the lesson is abandoned, and at exactly 5.0 inside it the lesson
        // still runs. a_bBrowsing has an effect only together with a_bMelee.
        if (a_fElapsed > g_fTutorialLessonSeconds)
            return g_iTutorialDone;
        if (a_bMelee && (!TutorialTaskIs(a_Self, "PS_Melee") || (a_bBrowsing && Panelkit::IsBrowsing())))
            return g_iTutorialAbandon;
        return g_iTutorialGoOn;
    }

    // A goal reached: done; out of the melee task: abandoned.
    int TutorialMeleeGoal(Entity const & a_Self, bool a_bReached)
    {
        // The caller has already worked out a_bReached, so a goal counts even when the task is no
        // longer PS_Melee.
        if (a_bReached)
            return g_iTutorialDone;
        return TutorialTaskIs(a_Self, "PS_Melee") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }

    // --- conditions ------------------------------------------------------------------------------

    int ConditionTakeItem(Entity const &)
    {
        return PSItem(Focus::GetFocusEntity()).IsValid() ? 1 : 0;
    }
    int ConditionEquipWeapon(Entity const & a_Self)
    {
        // The conditional operator binds more loosely than ||, so holding either kind of weapon
        // gives 1.
        return TutorialHolds(a_Self, gEItemUseType_1H) || TutorialHolds(a_Self, gEItemUseType_Staff) ? 1 : 0;
    }
    int ConditionCloseInventory(Entity const &)
    {
        return Panelkit::IsPageVisible(gEHudPage_Inventory) ? 1 : 0;
    }
    int ConditionAlways(Entity const &)
    {
        return 1;
    }
    // Answers 0, so the condition does not let its event start; the event's completion still
    // judges it once it is shown. The fight, parade, combo and advanced-attack lessons are among
    // those registered with it.
    int ConditionNever(Entity const &)
    {
        return 0;
    }
    int ConditionAttack(Entity const & a_Self)
    {
        return TutorialTaskIs(a_Self, "PS_Melee") ? 1 : 0;
    }
    // The task is asked first, so the combat system is queried only in melee. The side-attack and
    // power-attack conditions have the same form and ask about another ability.
    int ConditionCounterAttack(Entity const & a_Self)
    {
        return TutorialTaskIs(a_Self, "PS_Melee") && PSCombatSystem(a_Self).IsAttackSecEnabled() ? 1 : 0;
    }
    int ConditionSideAttack(Entity const & a_Self)
    {
        return TutorialTaskIs(a_Self, "PS_Melee") && PSCombatSystem(a_Self).IsSideAttacksEnabled() ? 1 : 0;
    }
    int ConditionPowerAttack(Entity const & a_Self)
    {
        return TutorialTaskIs(a_Self, "PS_Melee") && PSCombatSystem(a_Self).IsPowerRaiseEnabled() ? 1 : 0;
    }
    // No one attacking or threatening targets the player: a target that is
    // friendly to the player is the player himself. The first such NPC
    // ends the walk.
    int ConditionLowerWeapon(Entity const & a_Self)
    {
        static gCScriptByName const s_GetAttitude("GetAttitude");
        for (Entity const & Npc : Entity::GetNPCs())
        {
            if (Npc == a_Self)
                continue;
            gEAIMode const enuMode = PSRoutine::GetAIModeOf(Npc);
            if (enuMode != gEAIMode_Attack && enuMode != gEAIMode_Threaten)
                continue;
            Entity const Target = PSNpc(Npc).GetCurrentTarget();
            // None is ruled out first, so the attitude script is not called for an NPC without a
            // target. An attacker whose target has another attitude than 1 toward the player does
            // not stop the event.
            if (Target != None && s_GetAttitude(Target, a_Self) == g_iTutorialFriendly)
                return 0;
        }
        return 1;
    }
    int ConditionLoot(Entity const & a_Self)
    {
        static gCScriptByName const s_CanLoot("CanInteract_Player_Loot");
        // The loot script is asked with None as self and the focused entity as other. Its consent
        // alone is not enough: the player's task must be PS_Normal too.
        return s_CanLoot(None, Focus::GetFocusEntity()) != 0 && TutorialTaskIs(a_Self, "PS_Normal") ? 1 : 0;
    }
    int ConditionCraftItem(Entity const &)
    {
        return Panelkit::IsBrowsingCraftSelect() ? 1 : 0;
    }
    int ConditionLockpickStart(Entity const & a_Self)
    {
        // All three must hold: the finishing event is not completed, the lockpick skill is exactly
        // 1, and the success counter exists and is not negative. With the other two met, a counter
        // at 0 gives 1, while a missing one reads as -1 and gives 0.
        return !Tutorial::IsCompleted(bCString("lockpickfinished")) && PSSkills(a_Self).GetLockpick() == 1 &&
                       TutorialVariable("TE_Lockpick_Success", -1) >= 0
                   ? 1
                   : 0;
    }
    int ConditionLockpickFailed(Entity const &)
    {
        return TutorialVariable("TE_Lockpick_Failed", 0) == 1 ? 1 : 0;
    }
    int ConditionPickpocket(Entity const &)
    {
        return Panelkit::IsPageVisible(gEHudPage_Pickpocket) ? 1 : 0;
    }
    int ConditionLevitateUp(Entity const & a_Self)
    {
        // Once the event levitateend counts as completed, this one no longer starts, even while
        // the player levitates.
        return TutorialTaskIs(a_Self, "PS_Levitate") && !Tutorial::IsCompleted(bCString("levitateend")) ? 1 : 0;
    }
    int ConditionTransform(Entity const & a_Self)
    {
        return TutorialTaskIs(a_Self, "PS_Nautilus") || TutorialTaskIs(a_Self, "PS_Beast") ? 1 : 0;
    }
    int ConditionSummon(Entity const & a_Self)
    {
        bCString const strMode = Focus::GetFocusMode();
        return TutorialTaskIs(a_Self, "PS_Cast") &&
                       (strMode == bCString("cast_skeleton") || strMode == bCString("cast_illusion"))
                   ? 1
                   : 0;
    }

    // --- completions -----------------------------------------------------------------------------

    int CompletedTakeItem(Entity const & a_Self, float)
    {
        // Answers only 0 or -1. The event runs while an item is in focus; with the focus gone it
        // goes on only during the interaction.
        if (PSItem(Focus::GetFocusEntity()).IsValid())
            return g_iTutorialGoOn;
        return TutorialInteracting(a_Self) ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedEquipWeapon(Entity const &, float)
    {
        // The same page test as in CompletedCloseInventory with the opposite outcome: closing the
        // inventory abandons this event but completes that one.
        return Panelkit::IsPageVisible(gEHudPage_Inventory) ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedCloseInventory(Entity const &, float)
    {
        return Panelkit::IsPageVisible(gEHudPage_Inventory) ? g_iTutorialGoOn : g_iTutorialDone;
    }
    int CompletedDrawWeapon(Entity const & a_Self, float)
    {
        // The reverse of CompletedAttack: being in PS_Melee completes this event, while being out
        // of it abandons that one.
        return TutorialTaskIs(a_Self, "PS_Melee") ? g_iTutorialDone : g_iTutorialGoOn;
    }
    int CompletedAttack(Entity const & a_Self, float)
    {
        return TutorialTaskIs(a_Self, "PS_Melee") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedLowerWeapon(Entity const & a_Self, float)
    {
        static gCScriptByName const s_Condition("TE_Condition_LowerWeapon");
        // Leaving PS_Melee is the goal and is tested first. Only while the player is still in
        // melee is the condition asked again; when an attacking or threatening NPC has turned on
        // the player it answers 0, and the event is abandoned.
        if (!TutorialTaskIs(a_Self, "PS_Melee"))
            return g_iTutorialDone;
        return s_Condition.CallWithoutOther(a_Self) == 0 ? g_iTutorialAbandon : g_iTutorialGoOn;
    }
    int CompletedLoot(Entity const & a_Self, float)
    {
        // The string must stay the name that TS_TUTORIAL_CONDITION builds for Loot. When the
        // condition turns 0, for example because the task left PS_Normal, a running interaction
        // still keeps the event going.
        static gCScriptByName const s_Condition("TE_Condition_Loot");
        if (s_Condition.CallWithoutOther(a_Self) != 0)
            return g_iTutorialGoOn;
        return TutorialInteracting(a_Self) ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedCraftItem(Entity const &, float)
    {
        return Panelkit::IsBrowsingCraftSelect() ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    // The start event waits for a success count of 1, and the three success events after it for 2,
    // 3 and 4, so each solved step ends one event.
    int CompletedLockpickStart(Entity const &, float)
    {
        return TutorialLockpickRule(1);
    }
    int CompletedLockpickSuccess1(Entity const &, float)
    {
        return TutorialLockpickRule(2);
    }
    int CompletedLockpickSuccess2(Entity const &, float)
    {
        return TutorialLockpickRule(3);
    }
    int CompletedLockpickSuccess3(Entity const &, float)
    {
        return TutorialLockpickRule(4);
    }
    int CompletedGoOn(Entity const &, float)
    {
        return g_iTutorialGoOn;
    }
    int CompletedLockpickFinished(Entity const &, float a_fElapsed)
    {
        // The event lasts as long as the duration stored under its own name. With a duration of 4
        // seconds, 4.0 goes on and 4.1 is done. ConditionLockpickStart asks about the same name.
        return a_fElapsed > Tutorial::GetDuration(bCString("lockpickfinished")) ? g_iTutorialDone : g_iTutorialGoOn;
    }
    int CompletedPickpocket(Entity const &, float)
    {
        return Panelkit::IsPageVisible(gEHudPage_Pickpocket) ? g_iTutorialGoOn : g_iTutorialDone;
    }
    int CompletedLevitateUp(Entity const & a_Self, float)
    {
        // Tested before the task, so a value above the limit counts even if the player is no
        // longer in PS_Levitate.
        if (PSCharacterMovement(a_Self).GetLevitationUpVeloPercentage() > g_fTutorialLevitateUp)
            return g_iTutorialDone;
        return TutorialTaskIs(a_Self, "PS_Levitate") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedLevitateEnd(Entity const & a_Self, float)
    {
        return TutorialTaskIs(a_Self, "PS_Levitate") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedTransform(Entity const & a_Self, float)
    {
        // The effect's duration is the sole test. The task is not looked at, so this completion
        // never answers -1.
        return PSNpc(a_Self).GetStatusEffectDuration(g_iTutorialTransformEffect) == 0 ? g_iTutorialDone
                                                                                      : g_iTutorialGoOn;
    }
    int CompletedSummon(Entity const & a_Self, float)
    {
        if (TutorialStateIs(a_Self, "PS_Summon_Skeleton") || TutorialStateIs(a_Self, "PS_Summon_Illusion") ||
            TutorialStateIs(a_Self, "PS_Summon_Inferno"))
            return g_iTutorialDone;
        return TutorialTaskIs(a_Self, "PS_Cast") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedFightStart(Entity const & a_Self, float a_fElapsed)
    {
        return TutorialTimedLesson(a_Self, a_fElapsed, true, false);
    }
    int CompletedFightParade(Entity const & a_Self, float)
    {
        return TutorialMeleeGoal(a_Self, TutorialStateIs(a_Self, "PS_Melee_Parade"));
    }
    int CompletedFightAttack1(Entity const & a_Self, float)
    {
        // This lesson needs a count above 0 and the next one a count above 1, so a count of 2
        // satisfies both. A missing TE_AttackCount reads as 0 and satisfies neither.
        return TutorialMeleeGoal(a_Self, TutorialVariable("TE_AttackCount", 0) > 0);
    }
    int CompletedFightAttack2(Entity const & a_Self, float)
    {
        return TutorialMeleeGoal(a_Self, TutorialVariable("TE_AttackCount", 0) > 1);
    }
    int CompletedFightAttackLast(Entity const & a_Self, float)
    {
        // The attack state alone could still belong to a combo, so the running move must be a
        // single one too.
        return TutorialMeleeGoal(a_Self, TutorialSingleMove(a_Self) && TutorialStateIs(a_Self, "PS_Melee_Attack"));
    }
    int CompletedFightAttackLeft(Entity const & a_Self, float)
    {
        return TutorialMeleeGoal(a_Self, TutorialStateIs(a_Self, "PS_Melee_AttackLeft"));
    }
    int CompletedFightAttackRight(Entity const & a_Self, float)
    {
        return TutorialMeleeGoal(a_Self, TutorialStateIs(a_Self, "PS_Melee_AttackRight"));
    }
    int CompletedFightEnd(Entity const & a_Self, float a_fElapsed)
    {
        // Both switches are off, so this event ends by time only, whatever task the player is in.
        return TutorialTimedLesson(a_Self, a_fElapsed, false, false);
    }
    int CompletedParade(Entity const & a_Self, float)
    {
        if (TutorialStateIs(a_Self, "PS_Melee_Parade"))
            return g_iTutorialDone;
        return !TutorialTaskIs(a_Self, "PS_Melee") || Panelkit::IsBrowsing() ? g_iTutorialAbandon : g_iTutorialGoOn;
    }
    int CompletedCombo(Entity const & a_Self, float)
    {
        if (TutorialSingleMove(a_Self))
            return g_iTutorialDone;
        // Stricter than the melee goals: leaving the state PS_Melee_Attack is enough to abandon,
        // even if the task is still PS_Melee.
        return TutorialStateIs(a_Self, "PS_Melee_Attack") ? g_iTutorialGoOn : g_iTutorialAbandon;
    }
    int CompletedBrowsingLesson(Entity const & a_Self, float a_fElapsed)
    {
        return TutorialTimedLesson(a_Self, a_fElapsed, true, true);
    }
    int CompletedAdvancedAttack(Entity const & a_Self, float)
    {
        // The count must be exactly 15: with 14 the lesson goes on while the task is PS_Melee,
        // with 15 it is done.
        return TutorialMeleeGoal(a_Self, TutorialVariable("TE_AdvancedAttack_ComboCount", 0) == 15);
    }
    int CompletedLeavingDemoArea(Entity const &, float)
    {
        return g_iTutorialDone;
    }

    // The script shapes: a condition by the player alone; a completion by
    // the player and the seconds its integer points to. A completion that
    // reads the seconds answers 0 without an address.
    template <int (*Condition)(Entity const &)>
    std::intptr_t TutorialCondition(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Taking the function as a template argument gives each condition its own script function
        // with the signature the registration takes. Only self is handed on; the integer is
        // ignored.
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return Condition(Call.Self);
    }

    template <int (*Completion)(Entity const &, float), bool t_bReadsElapsed>
    std::intptr_t TutorialCompletion(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iElapsed)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A completion that ignores the seconds still runs without an address and gets 0.0. One
        // that reads them must not: Fight_Start outside PS_Melee would then answer -1 on a made-up
        // 0.0 instead of going on.
        if (t_bReadsElapsed && !a_iElapsed)
            return g_iTutorialGoOn;
        // The integer is read through as a pointer to float, so a nonzero value must be the
        // address of a live float.
        float const fElapsed = a_iElapsed ? *reinterpret_cast<float const *>(a_iElapsed) : 0.0f;
        return Completion(Call.Self, fElapsed);
    }

// EVENT goes into both the object's name and the script's name: Fight_Parade gives
// s_RegConditionFight_Parade and TE_Condition_Fight_Parade. Listing an event twice with the same
// macro would define one object twice and not compile.
#define TS_TUTORIAL_CONDITION(EVENT, FUNCTION)                                                                         \
    gCScriptRegistration const s_RegCondition##EVENT("TE_Condition_" #EVENT, &TutorialCondition<&FUNCTION>, __FILE__);
// ELAPSED must be true for a function that uses its seconds. It only decides what happens without
// an address, and the compiler does not check it against FUNCTION.
#define TS_TUTORIAL_COMPLETION(EVENT, FUNCTION, ELAPSED)                                                               \
    gCScriptRegistration const s_RegCompleted##EVENT("TE_Completed_" #EVENT, &TutorialCompletion<&FUNCTION, ELAPSED>,  \
                                                     __FILE__);

    // Some functions serve several events: CompletedFightStart ends both Fight_Start and
    // Fight_ComboDone, and CompletedBrowsingLesson ends both Combo_End and AdvancedAttack_End. A
    // change to one of them changes both events.
    TS_TUTORIAL_CONDITION(TakeItem, ConditionTakeItem)
    TS_TUTORIAL_COMPLETION(TakeItem, CompletedTakeItem, false)
    TS_TUTORIAL_CONDITION(EquipWeapon, ConditionEquipWeapon)
    TS_TUTORIAL_COMPLETION(EquipWeapon, CompletedEquipWeapon, false)
    TS_TUTORIAL_CONDITION(CloseInventory, ConditionCloseInventory)
    TS_TUTORIAL_COMPLETION(CloseInventory, CompletedCloseInventory, false)
    TS_TUTORIAL_CONDITION(DrawWeapon, ConditionAlways)
    TS_TUTORIAL_COMPLETION(DrawWeapon, CompletedDrawWeapon, false)
    TS_TUTORIAL_CONDITION(Attack, ConditionAttack)
    TS_TUTORIAL_COMPLETION(Attack, CompletedAttack, false)
    TS_TUTORIAL_CONDITION(CounterAttack, ConditionCounterAttack)
    TS_TUTORIAL_CONDITION(SideAttack, ConditionSideAttack)
    TS_TUTORIAL_CONDITION(PowerAttack, ConditionPowerAttack)
    TS_TUTORIAL_CONDITION(LowerWeapon, ConditionLowerWeapon)
    TS_TUTORIAL_COMPLETION(LowerWeapon, CompletedLowerWeapon, false)
    TS_TUTORIAL_CONDITION(Loot, ConditionLoot)
    TS_TUTORIAL_COMPLETION(Loot, CompletedLoot, false)
    TS_TUTORIAL_CONDITION(CraftItem, ConditionCraftItem)
    TS_TUTORIAL_COMPLETION(CraftItem, CompletedCraftItem, false)
    TS_TUTORIAL_CONDITION(Lockpick_Start, ConditionLockpickStart)
    TS_TUTORIAL_COMPLETION(Lockpick_Start, CompletedLockpickStart, false)
    TS_TUTORIAL_CONDITION(Lockpick_Success1, ConditionAlways)
    TS_TUTORIAL_COMPLETION(Lockpick_Success1, CompletedLockpickSuccess1, false)
    TS_TUTORIAL_CONDITION(Lockpick_Success2, ConditionAlways)
    TS_TUTORIAL_COMPLETION(Lockpick_Success2, CompletedLockpickSuccess2, false)
    TS_TUTORIAL_CONDITION(Lockpick_Success3, ConditionAlways)
    TS_TUTORIAL_COMPLETION(Lockpick_Success3, CompletedLockpickSuccess3, false)
    TS_TUTORIAL_CONDITION(Lockpick_Failed, ConditionLockpickFailed)
    TS_TUTORIAL_COMPLETION(Lockpick_Failed, CompletedGoOn, false)
    TS_TUTORIAL_CONDITION(Lockpick_Finished, ConditionAlways)
    TS_TUTORIAL_COMPLETION(Lockpick_Finished, CompletedLockpickFinished, true)
    TS_TUTORIAL_CONDITION(Pickpocket, ConditionPickpocket)
    TS_TUTORIAL_COMPLETION(Pickpocket, CompletedPickpocket, false)
    TS_TUTORIAL_CONDITION(Levitate_Up, ConditionLevitateUp)
    TS_TUTORIAL_COMPLETION(Levitate_Up, CompletedLevitateUp, false)
    TS_TUTORIAL_CONDITION(Levitate_End, ConditionAlways)
    TS_TUTORIAL_COMPLETION(Levitate_End, CompletedLevitateEnd, false)
    TS_TUTORIAL_CONDITION(Transform, ConditionTransform)
    TS_TUTORIAL_COMPLETION(Transform, CompletedTransform, false)
    TS_TUTORIAL_CONDITION(Summon, ConditionSummon)
    TS_TUTORIAL_COMPLETION(Summon, CompletedSummon, false)
    TS_TUTORIAL_CONDITION(Fight_Start, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_Start, CompletedFightStart, true)
    TS_TUTORIAL_CONDITION(Fight_Parade, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_Parade, CompletedFightParade, false)
    TS_TUTORIAL_CONDITION(Fight_Attack1, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_Attack1, CompletedFightAttack1, false)
    TS_TUTORIAL_CONDITION(Fight_Attack2, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_Attack2, CompletedFightAttack2, false)
    TS_TUTORIAL_CONDITION(Fight_AttackLast, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_AttackLast, CompletedFightAttackLast, false)
    TS_TUTORIAL_CONDITION(Fight_ComboDone, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_ComboDone, CompletedFightStart, true)
    TS_TUTORIAL_CONDITION(Fight_AttackLeft, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_AttackLeft, CompletedFightAttackLeft, false)
    TS_TUTORIAL_CONDITION(Fight_AttackRight, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_AttackRight, CompletedFightAttackRight, false)
    TS_TUTORIAL_CONDITION(Fight_End, ConditionNever)
    TS_TUTORIAL_COMPLETION(Fight_End, CompletedFightEnd, true)
    TS_TUTORIAL_CONDITION(Parade, ConditionNever)
    TS_TUTORIAL_COMPLETION(Parade, CompletedParade, false)
    TS_TUTORIAL_CONDITION(Combo, ConditionNever)
    TS_TUTORIAL_COMPLETION(Combo, CompletedCombo, false)
    TS_TUTORIAL_CONDITION(Combo_End, ConditionNever)
    TS_TUTORIAL_COMPLETION(Combo_End, CompletedBrowsingLesson, true)
    TS_TUTORIAL_CONDITION(AdvancedAttack, ConditionNever)
    TS_TUTORIAL_COMPLETION(AdvancedAttack, CompletedAdvancedAttack, false)
    TS_TUTORIAL_CONDITION(AdvancedAttack_End, ConditionNever)
    TS_TUTORIAL_COMPLETION(AdvancedAttack_End, CompletedBrowsingLesson, true)
    TS_TUTORIAL_CONDITION(LeavingDemoArea, ConditionNever)
    TS_TUTORIAL_COMPLETION(LeavingDemoArea, CompletedLeavingDemoArea, false)

#undef TS_TUTORIAL_COMPLETION
#undef TS_TUTORIAL_CONDITION
} // namespace
