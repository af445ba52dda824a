/*
 * Registers script functions under string names through static objects, so that they can be run by
 * name. The commands and tests in the first part do their work in a single call. Autosaving hinges
 * on one game variable: RequestAutosave sets it, StartAutosaveWhenReady looks for it and calls
 * StartAutosave, which removes it once no NPC is attacking the player. The AI functions at the end
 * run in numbered steps and may need several calls, answering TSFalse while a command they started
 * is unfinished. Music fades share g_MusicFade, and a fade-in returns to the volume the last
 * fade-out stored there.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Scripts/Script/ts_entitycolumn.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptmusic.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_GameScripts/ts_gamescripts.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "corekit/ts_rkthread.h"
#include "engine/core/ts_configadmin.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The small commands and tests that dialogue infos run: an NPC's guild,
// the outcome of a duel against the player, tutorial hints, the skills of
// a level, attitude and damage locks, the NPC's memory of the player, the
// black screen, a jump of the clock to an hour, a routine reset.

namespace
{
    // The guild is fixed at compile time, so each registered name gets its own instance and the
    // script argument goes unused.
    template <gEGuild GUILD>
    std::intptr_t SetGuild(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc(Call.Self).PropertyGuild = GUILD;
        return 1;
    }

    // Whether self's last fight against the player was a duel that ended
    // as one of the two outcomes.
    bool StoryDuelEndedAs(Entity const & a_Self, gEFight a_enuFirst, gEFight a_enuSecond)
    {
        // Both properties have to fit: a fight won for another reason than a duel does not count,
        // nor does a duel with some other outcome.
        PSNpc const   Npc(a_Self);
        gEFight const enuFight = Npc.PropertyLastFightAgainstPlayer;
        return Npc.PropertyLastPlayerAR == gEReason_Duel && (enuFight == a_enuFirst || enuFight == a_enuSecond);
    }

    // Takes two outcomes so that one test can accept either of them; a test for a single outcome
    // passes it twice. With Lost and Cancel, as IsDuel_NotWon has it, a cancelled duel gives 1 and
    // a won one gives 0.
    template <gEFight FIRST, gEFight SECOND>
    std::intptr_t IsDuel(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return StoryDuelEndedAs(Call.Self, FIRST, SECOND) ? 1 : 0;
    }

    // The argument picks the hint: 1 for the inventory, 2 for drawing a weapon. Any other number
    // starts nothing and answers 0, so a new hint needs its own case here.
    std::intptr_t StartInfoTutorial(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        switch (a_iArgument)
        {
        case 1:
            Tutorial::StartEvent(bCString("openinventory"), true);
            return 1;
        case 2:
            Tutorial::StartEvent(bCString("drawweapon"), true);
            return 1;
        default:
            return 0;
        }
    }

    // Levels beyond these make no sense in the story (and 30 times a huge
    // one overflows).
    constexpr std::intptr_t g_iStoryMinLevel = 1;
    constexpr std::intptr_t g_iStoryMaxLevel = 1000;

    // Overwrites self's skills with values computed from the level alone; nothing is added to what
    // was there, so running it twice with one level gives the same result. Level 10, for example,
    // gives 300 hit points, 6 in the combat and spell skills, 50 dexterity and strength, and 40 in
    // each protection.
    std::intptr_t SetSkillsToLevel(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iArgument)
    {
        gSScriptCall const    Call(a_pUnit, a_pSelf, a_pOther);
        // Clamped while still an intptr_t and only then narrowed to int, so that a wide number
        // cannot lose its upper bits and pass as a small level. 0 and -5 become 1, 5000 becomes
        // 1000.
        int const             iLevel = static_cast<int>(a_iArgument < g_iStoryMinLevel
                                                            ? g_iStoryMinLevel
                                                            : (a_iArgument > g_iStoryMaxLevel ? g_iStoryMaxLevel : a_iArgument));
        gESkillModifier const enuSet = gESkillModifier_SetToValue;
        PSSkills              Skills(Call.Self);
        Skills.SetLevel(iLevel, enuSet);
        // The maximum goes in ahead of the current hit points, so these are not raised above an
        // older, lower maximum.
        Skills.SetHitPointsMax(30 * iLevel, enuSet);
        Skills.SetHitPoints(30 * iLevel, enuSet);
        // Combat and spell skills climb in steps rather than with each level: 1 to 4 give 2, 5 to
        // 8 give 4, 9 to 16 give 6, 17 to 24 give 8, and from 25 on it stays at 10.
        int const iTier = iLevel < 5 ? 2 : iLevel < 9 ? 4 : iLevel < 17 ? 6 : iLevel < 25 ? 8 : 10;
        Skills.SetCombatAxe(iTier, enuSet);
        Skills.SetCombatBow(iTier, enuSet);
        Skills.SetCombatCrossBow(iTier, enuSet);
        Skills.SetCombatStaff(iTier, enuSet);
        Skills.SetCombatSword(iTier, enuSet);
        Skills.SetFireball(iTier, enuSet);
        Skills.SetMissile(iTier, enuSet);
        Skills.SetFrost(iTier, enuSet);
        Skills.SetDexterity(5 * iLevel, enuSet);
        Skills.SetStrength(5 * iLevel, enuSet);
        Skills.SetProtBlunt(4 * iLevel, enuSet);
        Skills.SetProtEdge(4 * iLevel, enuSet);
        Skills.SetProtFire(4 * iLevel, enuSet);
        Skills.SetProtIce(4 * iLevel, enuSet);
        Skills.SetProtMagic(4 * iLevel, enuSet);
        Skills.SetProtPoint(4 * iLevel, enuSet);
        return 1;
    }

    // The test is for being away from other: 1 means farther than 500 units, measured along the
    // straight line between the two positions. At exactly 500 the two still count as near and the
    // answer is 0.
    std::intptr_t IsNot_NearEntity(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return (Call.Self.GetPosition() - Call.Other.GetPosition()).GetMagnitude() > 500.0f ? 1 : 0;
    }

    // Writes the lock on self's NPC component. The instance for gEAttitude_None is the counterpart
    // that takes a friendly lock back.
    template <gEAttitude ATTITUDE>
    std::intptr_t SetAttitudeLock(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc(Call.Self).PropertyAttitudeLock = ATTITUDE;
        return 1;
    }

    // The chosen type stays on the NPC until something writes the property again, so a quest that
    // makes an NPC immortal has to run another of these commands to end that.
    template <gEDamageCalculationType TYPE>
    std::intptr_t SetDamageCalculationType(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc(Call.Self).PropertyDamageCalculationType = TYPE;
        return 1;
    }

    // The argument is the new state itself: 1 locks, 0 unlocks.
    std::intptr_t OnQuest_LockAIResult(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iArgument)
    {
        // Checked before anything is touched, so a wrong argument leaves the present lock as it is
        // and shows in the answer 0.
        if (a_iArgument != 0 && a_iArgument != 1)
            return 0;
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine(Call.Self).PropertyLockAIResult = a_iArgument == 1;
        return 1;
    }

    // Only unpacks the call and hands self on; what is forgotten is decided by ResetPlayerMemory.
    std::intptr_t OnQuest_ClearNPCmemory(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        ResetPlayerMemory(Call.Self);
        return 1;
    }

    std::intptr_t StartBlackScreen(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 1.0f);
        return 1;
    }

    // Uses the same overlay as StartBlackScreen and differs from it only in the last number, 0 in
    // place of 1. A change to the overlay's name has to be made in both.
    std::intptr_t StartBlackScreen_AbruptBlendOut(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 0.0f);
        return 1;
    }

    // Names no effect, so it does not depend on which of the two start commands ran before.
    std::intptr_t StopBlackScreen(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        EffectSystem::StopImageEffect();
        return 1;
    }

    // Moves the clock forward to the given hour and then fills up the player's hit points and
    // mana. The playing time is advanced by the difference rather than set to the hour, so the
    // days already played are kept.
    std::intptr_t JumpPlayerTime(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        // An hour from data outside the day: negative ones are midnight,
        // others wrap around the day.
        float const fHour = a_iArgument < 0 ? 0.0f : static_cast<float>(a_iArgument % 24);
        float const fNow  = Entity::GetWorldTime();
        // The jump goes forward and is never zero. At 22 with hour 6 it is 24 - 22 + 6 = 8 hours;
        // at 6 with hour 22 it is 16. If it is already exactly the wanted hour, the comparison
        // fails and a whole day of 24 hours passes.
        float const fJump = fHour > fNow ? fHour - fNow : 24.0f - fNow + fHour;
        Entity::SetPlayingTime(Entity::GetPlayingTime() + fJump);
        PSSkills Skills(Entity::GetPlayer());
        // The maximum is read from the player at this moment, so the refill follows whatever the
        // skills are now.
        Skills.SetHitPoints(Skills.GetHitPointsMax(), gESkillModifier_SetToValue);
        Skills.SetManaPoints(Skills.GetManaPointsMax(), gESkillModifier_SetToValue);
        return 1;
    }

    std::intptr_t SetRoutineContinueRoutine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine(Call.Self).SetRoutine(bCString("ContinueRoutine"));
        return 1;
    }

    // Changes nothing and reports success, so a script that runs this name simply goes on.
    std::intptr_t EndOfStory_Demo(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // The string is what callers use to find the function, so renaming the C++ function is
    // harmless while changing the string cuts off the callers. The objects register in their
    // constructors, during static initialisation.
    gCScriptRegistration const s_RegSetGuild_Don("SetGuild_Don", &SetGuild<gEGuild_Don>, __FILE__);
    gCScriptRegistration const s_RegSetGuild_Inq("SetGuild_Inq", &SetGuild<gEGuild_Inq>, __FILE__);
    gCScriptRegistration const s_RegSetGuild_Mag("SetGuild_Mag", &SetGuild<gEGuild_Mag>, __FILE__);
    gCScriptRegistration const s_RegSetGuild_Pir("SetGuild_Pir", &SetGuild<gEGuild_Pir>, __FILE__);
    gCScriptRegistration const s_RegIsDuel_Lost("IsDuel_Lost", &IsDuel<gEFight_Lost, gEFight_Lost>, __FILE__);
    gCScriptRegistration const s_RegIsDuel_Won("IsDuel_Won", &IsDuel<gEFight_Won, gEFight_Won>, __FILE__);
    gCScriptRegistration const s_RegIsDuel_Cancel("IsDuel_Cancel", &IsDuel<gEFight_Cancel, gEFight_Cancel>, __FILE__);
    // Covers the two outcomes that IsDuel_Won leaves out among the three tested here. An NPC whose
    // last fight was no duel fails this test too, so it is not the plain opposite of IsDuel_Won.
    gCScriptRegistration const s_RegIsDuel_NotWon("IsDuel_NotWon", &IsDuel<gEFight_Lost, gEFight_Cancel>, __FILE__);
    gCScriptRegistration const s_RegStartInfoTutorial("StartInfoTutorial", &StartInfoTutorial, __FILE__);
    gCScriptRegistration const s_RegSetSkillsToLevel("SetSkillsToLevel", &SetSkillsToLevel, __FILE__);
    gCScriptRegistration const s_RegIsNot_NearEntity("IsNot_NearEntity", &IsNot_NearEntity, __FILE__);
    // The strings of this pair have to be used by callers exactly as spelled here, which differs
    // from the name of the C++ template.
    gCScriptRegistration const s_RegOnQuest_SetAttidudeLock_Friend("OnQuest_SetAttidudeLock_Friend",
                                                                   &SetAttitudeLock<gEAttitude_Friendly>, __FILE__);
    gCScriptRegistration const s_RegOnQuest_SetAttidudeLock_None("OnQuest_SetAttidudeLock_None",
                                                                 &SetAttitudeLock<gEAttitude_None>, __FILE__);
    gCScriptRegistration const s_RegOnQuest_SetDamageCalculationType_Normal(
        "OnQuest_SetDamageCalculationType_Normal", &SetDamageCalculationType<gEDamageCalculationType_Normal>, __FILE__);
    gCScriptRegistration const
        s_RegOnQuest_SetDamageCalculationType_Monster("OnQuest_SetDamageCalculationType_Monster",
                                                      &SetDamageCalculationType<gEDamageCalculationType_Monster>,
                                                      __FILE__);
    gCScriptRegistration const
        s_RegOnQuest_SetDamageCalculationType_Immortal("OnQuest_SetDamageCalculationType_Immortal",
                                                       &SetDamageCalculationType<gEDamageCalculationType_Immortal>,
                                                       __FILE__);
    gCScriptRegistration const s_RegOnQuest_LockAIResult("OnQuest_LockAIResult", &OnQuest_LockAIResult, __FILE__);
    gCScriptRegistration const s_RegOnQuest_ClearNPCmemory("OnQuest_ClearNPCmemory", &OnQuest_ClearNPCmemory, __FILE__);
    gCScriptRegistration const s_RegStartBlackScreen("StartBlackScreen", &StartBlackScreen, __FILE__);
    gCScriptRegistration const s_RegStartBlackScreen_AbruptBlendOut("StartBlackScreen_AbruptBlendOut",
                                                                    &StartBlackScreen_AbruptBlendOut, __FILE__);
    gCScriptRegistration const s_RegStopBlackScreen("StopBlackScreen", &StopBlackScreen, __FILE__);
    gCScriptRegistration const s_RegJumpPlayerTime("JumpPlayerTime", &JumpPlayerTime, __FILE__);
    gCScriptRegistration const s_RegSetRoutineContinueRoutine("SetRoutineContinueRoutine", &SetRoutineContinueRoutine,
                                                              __FILE__);
    gCScriptRegistration const s_RegEndOfStory_Demo("EndOfStory_Demo", &EndOfStory_Demo, __FILE__);
} // namespace

// --- autosave ---------------------------------------------------------------------------------------
//
// An autosave is pending while the game variable "ReadyForAutosave" exists:
// the countdown of the game-life scripts and zones of the requesting kind
// ask for one (only while "/Game/AutoSave" is on), the next suitable moment
// carries it out. No autosave is made while an NPC attacks the player.

namespace
{
    // Kept in one place because asking, testing and removing must use the same name. Only the
    // existence of the variable counts; the 1 stored in it is not read here.
    char const * const g_pcAutosavePending = "ReadyForAutosave";

    // The result of GetValue is not looked at: should the call leave bOn untouched, autosaving
    // counts as switched on.
    bool AutosaveIsOn()
    {
        bool bOn = true;
        eCConfigAdmin::GetInstance().GetValue<bool>(bCString("/Game/AutoSave"), bOn, true);
        return bOn;
    }

    // Gives the plain function ResetAutoSaveTimer the signature scripts need. StartAutosave
    // reaches it through its registered name.
    std::intptr_t ResetAutoSaveTimerScript(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        ResetAutoSaveTimer();
        return 1;
    }

    // Only notes the wish and saves nothing itself. It answers 1 even with autosaving switched
    // off, so the caller cannot tell from the answer whether a save is now pending.
    std::intptr_t RequestAutosave(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (AutosaveIsOn())
            InfoSystem::SetGameVariable(bCString(g_pcAutosavePending), 1);
        return 1;
    }

    // The AI mode of a routine component, as PSRoutine::GetAIModeOf reads it.
    gEAIMode AIModeOfSet(eCEntityPropertySet const * a_pSet)
    {
        // The cast is unchecked: the set must be non-null and really a routine component.
        // StartAutosave keeps to this by taking sets from the ScriptRoutine column and testing
        // each for null first.
        return static_cast<gCScriptRoutine_PS const *>(a_pSet)->GetAIMode().GetValue();
    }

    // Answers 0 and leaves the request pending as long as some NPC in attack mode has the player
    // as its target. Otherwise it shows the hint, clears the request, saves, restarts the
    // countdown and answers 1.
    std::intptr_t StartAutosave(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const       Player = Entity::GetPlayer();
        // The modes from the list's column of routine components where it
        // has one: the scan reads one array, not each NPC's chain of records.
        SEntitySetColumn const        NPCs    = g_GetNPCSetColumn(eEPropertySetType_ScriptRoutine);
        // The list and the column run in parallel: index i means the same NPC in pNPCs and in
        // ppSets, which is why Attacks takes an index and not an entity.
        Entity const * const          pNPCs   = NPCs.List.begin();
        std::size_t const             uCount  = NPCs.List.size();
        eCEntityPropertySet * const * ppSets  = NPCs.ppSets;
        // Asked last in both loops, after the mode test, so the target is looked up only for NPCs
        // that are attacking at all. Without a player it is false for each of them and the save
        // goes ahead.
        auto const                    Attacks = [&](std::size_t a_uIndex)
        { return Player != None && PSNpc(pNPCs[a_uIndex]).GetCurrentTarget() == Player; };
        // Both branches apply the same rule and differ only in where the mode comes from, so a
        // change to the condition has to be made in both. A null entry in the column is an NPC
        // without the component and is passed over.
        if (ppSets)
        {
            for (std::size_t i = 0; i < uCount; ++i)
                if (ppSets[i] && AIModeOfSet(ppSets[i]) == gEAIMode_Attack && Attacks(i))
                    return 0;
        }
        else
            for (std::size_t i = 0; i < uCount; ++i)
                if (PSRoutine::GetAIModeOf(pNPCs[i]) == gEAIMode_Attack && Attacks(i))
                    return 0;
        // Whatever hint is showing is ended first, so that the autosave hint can take its place.
        Tutorial::StopCurrentEvent(false);
        Tutorial::StartEvent(bCString("autosave"), true);
        // Removed ahead of the save, so the request is gone while the game is being saved and also
        // when the save is refused.
        InfoSystem::RemoveGameVariable(bCString(g_pcAutosavePending));
        // A refused save (a name the save games do not take) still counts as
        // done for the callers, who would otherwise ask again every frame.
        if (!World::AutoSave(bCString("AutoSave")))
            g_RKReportDataFault("the automatic save \"AutoSave\" was refused", __FILE__, __LINE__);
        // Made once, on the first pass, and kept for later calls. The countdown starts afresh
        // after a refused save as well.
        static gCScriptByName const s_Reset("ResetAutoSaveTimer");
        s_Reset(Call.Self, None, 0);
        return 1;
    }

    // Meant to be called again and again: without a pending request it returns at once. The answer
    // is 1 in every case, and the result of StartAutosave is dropped; if an attack held the save
    // back, the variable still exists and the next call tries again.
    std::intptr_t StartAutosaveWhenReady(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!InfoSystem::ExistsGameVariable(bCString(g_pcAutosavePending)))
            return 1;
        // The option is tested again because it may have been switched off since the request. The
        // request is then dropped, so switching the option back on later does not set off an old
        // one.
        if (AutosaveIsOn())
        {
            static gCScriptByName const s_Start("StartAutosave");
            s_Start(Call.Self, Call.Other, a_iArgument);
        }
        else
            InfoSystem::RemoveGameVariable(bCString(g_pcAutosavePending));
        return 1;
    }

    gCScriptRegistration const s_RegResetAutoSaveTimer("ResetAutoSaveTimer", &ResetAutoSaveTimerScript, __FILE__);
    gCScriptRegistration const s_RegRequestAutosave("RequestAutosave", &RequestAutosave, __FILE__);
    gCScriptRegistration const s_RegStartAutosaveWhenReady("StartAutosaveWhenReady", &StartAutosaveWhenReady, __FILE__);
    gCScriptRegistration const s_RegStartAutosave("StartAutosave", &StartAutosave, __FILE__);
} // namespace

// --- what a dialogue has its speakers do ---------------------------------------------------------------
//
// Drinking, eating and reading in a dialogue use items in hidden stacks, so
// nothing shows in the inventory and nothing is used up; the music fades
// down and up again over a number of milliseconds.

namespace
{
    // The volume a fade-in restores, and the running fade's length and start.
    struct SMusicFade
    {
        // Written when a fade-out starts and read by both directions. With no fade-out before it,
        // a fade-in rises to the default of 1.
        float m_fVolume    = 1.0f;
        // In milliseconds, unlike the start time below, which is in seconds.
        int   m_iDuration  = 1000;
        float m_fStartTime = 0.0f;
    };
    // There is one record for the whole module, so a fade that starts while another runs takes
    // over its length and start time.
    SMusicFade                g_MusicFade;
    // Puts the defaults back on a module reset, so that no volume or start time from before it
    // carries over.
    gCScriptModuleReset const s_ResetMusicFade([] { g_MusicFade = SMusicFade(); });

    // One row of the table in DialogConsume. The action is held by address and belongs to the
    // global string it points to.
    struct SDialogConsumable
    {
        char const *     m_pcTemplate;
        bCString const * m_pAction;
    };

    // KIND is the row of s_arrKinds and has to lie between 0 and 4. One step finds or creates the
    // item and leaves the animation to _AI_Consume; TSFalse means that command is not finished
    // yet.
    template <int KIND>
    TSBool DialogConsume(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static SDialogConsumable const s_arrKinds[] = {{"It_Rum", &g_strAction_ConsumePotion},
                                                       {"It_Beer", &g_strAction_ConsumeJar},
                                                       {"It_Stew", &g_strAction_ConsumeStew},
                                                       {"It_Meat_Fried", &g_strAction_ConsumeMeat},
                                                       {"It_Plant_Eat", &g_strAction_ConsumeApple}};
        static gCAICommand const       s_Consume("_AI_Consume");
        gSInteractArgs const           Args(a_Stack);
        gCScriptSteps                  Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Only standing: a sitting drinker finishes at once.
            if (Args.Self == None || static_cast<gEAniState>(PSRoutine(Args.Self).PropertyAniState) != gEAniState_Stand)
                return TSTrue;
            SDialogConsumable const & Kind = s_arrKinds[KIND];
            // The stack index returned here ties the item to the command: _AI_Consume is told
            // which stack to use, not which template.
            TSI32 const               iStack =
                PSInventory(Args.Self).AssureItems(Template(bCString(Kind.m_pcTemplate)), 1, gEStackType_Hidden);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Consume>();
            if (pRecord)
                pRecord->Set(Args.Self, *Kind.m_pAction, iStack, -1);
            if (!s_Consume(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // Three steps: take the letter in hand and play the opening animation, play the closing one
    // with the item's effect, then empty both hands. A speaker that is missing or not standing
    // ends it at once, before anything is taken in hand.
    TSBool ReadLetter(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Self = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (Self == None || static_cast<gEAniState>(PSRoutine(Self).PropertyAniState) != gEAniState_Stand)
                return TSTrue;
            PSInventory Inventory(Self);
            TSI32 const iLetter = Inventory.AssureItems(Template(bCString("It_FakeLetter")), 1, gEStackType_Hidden);
            // The second argument is the right hand, which is where the next step looks for the
            // letter; -1 stands for no stack.
            Inventory.HoldStacks(-1, iLetter);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(bCString("ReadLetter"), 0, g_strPhase_Begin, 0),
                          false, 1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // iLetter is local to the first step and gone if this step runs in a later call, so
            // the letter is found again through the right hand. Its material forms the middle of
            // the effect's name: a material X gives eff_item_X_use_01.
            PSInventory const Inventory(Self);
            EffectSystem::StartEffect(
                bCString("eff_item_") + Inventory.GetEffectMaterial(Inventory.GetRightHoldStack()) + "_use_01", Self);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(bCString("ReadLetter"), 0, g_strPhase_End, 0), false,
                          1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Emptying the hands waits for the closing animation, so the letter stays visible until
        // that has played.
        if (Steps.Run(2))
            PSInventory(Self).HoldStacks(-1, -1);
        return TSTrue;
    }

    // The first step notes the fade's data, installs the callback that moves the volume and waits
    // for the length of the fade; the second removes the callback and sets the final volume.
    template <bool FADE_IN>
    TSBool FadeMusic(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Only a fade-out stores the volume. A fade-in starts when the music is already turned
            // down, and storing the volume then would lose the one to return to.
            if (!FADE_IN)
                g_MusicFade.m_fVolume = music.GetMusicVolume();
            // Length and start time are written before the callback is installed, because the
            // callback computes its share from them.
            g_MusicFade.m_iDuration  = Args.Param;
            g_MusicFade.m_fStartTime = Entity::GetTimeStampInSeconds();
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString(FADE_IN ? "FadeInMusic_Callback" : "FadeOutMusic_Callback"));
            if (!g_AIWait(a_pUnit, Entity(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr), Args.Param))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The callback is replaced before the final volume is set, so it cannot overwrite that
            // volume afterwards. Setting it outright also makes the fade end on the exact value,
            // wherever the last callback left it.
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString("NULL"));
            music.SetMusicVolume(FADE_IN ? g_MusicFade.m_fVolume : 0.0f);
        }
        return TSTrue;
    }

    // The volume of the running fade at this moment, within 0 and the
    // volume to restore; a fade of no length is at its end at once.
    template <bool FADE_IN> TSBool FadeMusicCallback(gCScriptProcessingUnit *)
    {
        float const fVolume = g_MusicFade.m_fVolume;
        float       fShare  = 1.0f;
        // The factor 1000 turns the elapsed seconds into the milliseconds of the length. Half a
        // second into a fade of 2000 ms the share is 0.25: with a volume of 0.8, a fade-in stands
        // at 0.2 and a fade-out at 0.6.
        if (g_MusicFade.m_iDuration > 0)
            fShare = (Entity::GetTimeStampInSeconds() - g_MusicFade.m_fStartTime) * 1000.0f /
                     static_cast<float>(g_MusicFade.m_iDuration);
        float fNow = FADE_IN ? fShare * fVolume : (1.0f - fShare) * fVolume;
        // A callback that comes after the end has a share above 1. At 1.1 and a volume of 0.8, a
        // fade-in would reach 0.88 and is cut to 0.8, and a fade-out would reach -0.08 and is
        // raised to 0.
        fNow       = fNow > fVolume ? fVolume : (fNow < 0.0f ? 0.0f : fNow);
        music.SetMusicVolume(fNow);
        return TSTrue;
    }

    // Empties both hands like the last step of ReadLetter, but through the AI command
    // _AI_HoldInventoryItems, so it can take several calls to finish.
    TSBool UnholdAll(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Args.Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // The number is the row in s_arrKinds, so reordering that table without these lines would have
    // a speaker consume the wrong item.
    gCScriptAIFunctionRegistration const s_RegDrinkBottle("DrinkBottle", &DialogConsume<0>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegDrinkBeer("DrinkBeer", &DialogConsume<1>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegEatStew("EatStew", &DialogConsume<2>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegEatMeat("EatMeat", &DialogConsume<3>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegEatPlant("EatPlant", &DialogConsume<4>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegReadLetter("ReadLetter", &ReadLetter, __FILE__);
    gCScriptAIFunctionRegistration const s_RegFadeOutMusic("FadeOutMusic", &FadeMusic<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegFadeInMusic("FadeInMusic", &FadeMusic<true>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegUnholdAll("UnholdAll", &UnholdAll, __FILE__);
    // These two strings have to equal the ones FadeMusic hands to AISetLocalCallback, and the
    // template argument has to match the direction in the name.
    gCScriptAICallbackRegistration const s_RegFadeOutMusic_Callback("FadeOutMusic_Callback", &FadeMusicCallback<false>,
                                                                    __FILE__);
    gCScriptAICallbackRegistration const s_RegFadeInMusic_Callback("FadeInMusic_Callback", &FadeMusicCallback<true>,
                                                                   __FILE__);
} // namespace
