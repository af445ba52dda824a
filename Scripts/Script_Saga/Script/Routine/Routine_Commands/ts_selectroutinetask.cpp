/*
 * Stops what a character is doing and starts the AI state that fits its situation.
 * SelectRoutineTask turns away the player and the modes that must not be interrupted, then tests
 * for arena, guide and party in that order, and otherwise calls the species' selector by its
 * registered name. The selectors pick a state name, mostly from the current destination, and start
 * it through TaskStart. The destination is only read here, so it has to be set before the task is
 * selected.
 */
#include "Scripts/Script/ts_psarena.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Which AI state a character runs at its destination: the arena's, a
// companion's, or the one its species picks from the kind of place it is
// at.

namespace
{
    gCScriptByName const s_TaskRoutineTime("GetRoutineTime");
    // These selectors are called by name, so each string has to match its registration at the end
    // of the file.
    gCScriptByName const s_TaskSelectHuman("SelectHumanRoutineTask");
    gCScriptByName const s_TaskSelectGnome("SelectGnomeRoutineTask");
    gCScriptByName const s_TaskSelectLizard("SelectLizardRoutineTask");
    gCScriptByName const s_TaskSelectOgre("SelectOgreRoutineTask");
    gCScriptByName const s_TaskSelectMonster("SelectMonsterRoutineTask");

    // Starts a state in Routine mode. The arena state needs Sender mode and therefore calls
    // StartAIState itself.
    void TaskStart(Entity const & a_Self, char const * a_pcState, Entity const & a_Other = None)
    {
        StartAIState(a_Self, a_Other, gEAIMode_Routine, bCString(a_pcState));
    }

    // The use type of the point the character is heading for or standing at. The lizard, ogre and
    // monster selectors answer any type they do not list with ZS_Ambient.
    int TaskDestinationUse(Entity const & a_Self)
    {
        return PSInteraction(PSNavigation(a_Self).GetCurrentDestinationPoint()).GetUseType();
    }

    // Four choices in falling priority: the routine point's registered task, the destination's
    // registered task, ZS_Interact with the destination, and ZS_HangAround when the destination is
    // no interaction point.
    std::intptr_t SelectHumanRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall        Call(a_pUnit, a_pSelf, a_pOther);
        PSNavigation const  Navigation(Call.Self);
        PSInteraction const RoutinePoint(Navigation.GetRoutinePoint(s_TaskRoutineTime.CallWithoutOther(Call.Self)));
        // The routine point and the destination can differ, since an anchor may have sent the
        // character to another of its points. A task registered at the routine point wins even
        // then.
        if (RoutinePoint.HasRegisteredRoutineTask())
        {
            TaskStart(Call.Self, RoutinePoint.GetRoutineTask().GetText());
            return 1;
        }
        Entity const        Destination = Navigation.GetCurrentDestinationPoint();
        PSInteraction const Point(Destination);
        if (Point.IsValid())
        {
            // Only ZS_Interact is given the destination as its other entity; a registered task
            // starts with None and has to find its point itself.
            if (Point.HasRegisteredRoutineTask())
                TaskStart(Call.Self, Point.GetRoutineTask().GetText());
            else
                TaskStart(Call.Self, "ZS_Interact", Destination);
            return 1;
        }
        TaskStart(Call.Self, "ZS_HangAround");
        return 1;
    }

    // Gnomes run the same state everywhere, so the destination is not looked at.
    std::intptr_t SelectGnomeRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        TaskStart(Call.Self, "ZS_Gnome");
        return 1;
    }

    std::intptr_t SelectLizardRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The place decides the role: a lizard at a bench runs ZS_Lizard, the same lizard at a
        // LizardBook point runs ZS_LizardPriest.
        switch (TaskDestinationUse(Call.Self))
        {
        case gEInteractionUseType_Bench:
        case gEInteractionUseType_SitGround:
        case gEInteractionUseType_Stand:
            TaskStart(Call.Self, "ZS_Lizard");
            break;
        case gEInteractionUseType_LizardBook:
        case gEInteractionUseType_PracticeMagic:
            TaskStart(Call.Self, "ZS_LizardPriest");
            break;
        default:
            TaskStart(Call.Self, "ZS_Ambient");
            break;
        }
        return 1;
    }

    std::intptr_t SelectOgreRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        int const    iUse = TaskDestinationUse(Call.Self);
        TaskStart(Call.Self, iUse == gEInteractionUseType_SitGround || iUse == gEInteractionUseType_Stand
                                 ? "ZS_Ogre"
                                 : "ZS_Ambient");
        return 1;
    }

    // Also serves every species that SelectRoutineTask does not name, through its default case.
    std::intptr_t SelectMonsterRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        TaskStart(Call.Self, TaskDestinationUse(Call.Self) == gEInteractionUseType_Roam ? "ZS_Monster" : "ZS_Ambient");
        return 1;
    }

    // Returns 0 when the character was left untouched, and 1 after its old state was stopped and a
    // new one chosen.
    std::intptr_t SelectRoutineTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 0;
        PSRoutine Routine(Call.Self);
        switch (static_cast<gEAIMode>(Routine.PropertyAIMode))
        {
        // In these modes the routine must not take over, so the call ends before AIFullStop and
        // the running state goes on.
        case gEAIMode_None:
        case gEAIMode_Sender:
        case gEAIMode_Talk:
        case gEAIMode_Dead:
            return 0;
        case gEAIMode_Down:
            // Outside the range nobody sees it stand up.
            if (PSNavigation(Call.Self).IsInProcessingRange())
                return 0;
            // A character that is down and out of range goes on like one in any other mode: it is
            // stopped and given a new task.
            break;
        default:
            break;
        }
        // Must follow the mode checks, which would otherwise return with the character already
        // stopped, and precede the starts below, which it would otherwise cancel.
        Routine.AIFullStop();
        PSParty const Party(Call.Self);
        // The first match wins, so a running arena at the destination takes even a guide or party
        // member. Sender mode then makes later calls return 0 for as long as it lasts.
        if (PSArena(PSNavigation(Call.Self).GetCurrentDestinationPoint()).IsRunning())
            StartAIState(Call.Self, None, gEAIMode_Sender, bCString("ZS_Arena"));
        else if (static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) == gEPartyMemberType_PlayerGuide)
            TaskStart(Call.Self, "ZS_GuidePlayer", Entity::GetPlayer());
        else if (AIIs(g_AIIsInPlayerParty, Call.Self))
            TaskStart(Call.Self, Party.PropertyWaiting ? "ZS_WaitForPlayer" : "ZS_FollowPlayer", Entity::GetPlayer());
        else
        {
            // Ghosts share the human selector and tame ogres the ogre one.
            switch (static_cast<gESpecies>(PSNpc(Call.Self).PropertySpecies))
            {
            case gESpecies_Human:
            case gESpecies_Ghost:
                s_TaskSelectHuman.CallWithoutOther(Call.Self);
                break;
            case gESpecies_Lizard:
                s_TaskSelectLizard.CallWithoutOther(Call.Self);
                break;
            case gESpecies_Gnome:
                s_TaskSelectGnome.CallWithoutOther(Call.Self);
                break;
            case gESpecies_Ogre:
            case gESpecies_Ogre_Tame:
                s_TaskSelectOgre.CallWithoutOther(Call.Self);
                break;
            default:
                s_TaskSelectMonster.CallWithoutOther(Call.Self);
                break;
            }
        }
        return 1;
    }

    // Registered under the names used for the lookups above; renaming one means changing both
    // strings.
    gCScriptRegistration const s_RegSelectRoutineTask("SelectRoutineTask", &SelectRoutineTask, __FILE__);
    gCScriptRegistration const s_RegSelectHumanRoutineTask("SelectHumanRoutineTask", &SelectHumanRoutineTask, __FILE__);
    gCScriptRegistration const s_RegSelectGnomeRoutineTask("SelectGnomeRoutineTask", &SelectGnomeRoutineTask, __FILE__);
    gCScriptRegistration const s_RegSelectLizardRoutineTask("SelectLizardRoutineTask", &SelectLizardRoutineTask,
                                                            __FILE__);
    gCScriptRegistration const s_RegSelectOgreRoutineTask("SelectOgreRoutineTask", &SelectOgreRoutineTask, __FILE__);
    gCScriptRegistration const s_RegSelectMonsterRoutineTask("SelectMonsterRoutineTask", &SelectMonsterRoutineTask,
                                                             __FILE__);
} // namespace
