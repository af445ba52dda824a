/*
 * Decides where a character goes next and writes that point into its navigation.
 * SelectRoutineDestination turns away characters that must not be redirected, gathers candidate
 * points from the routine point or its anchor, and hands the first free one to
 * SetCurrentDestinationPoint. That setter swaps the interaction and stores the destination;
 * SendToArena goes through it too, then restarts the routine. What they share is kept in the
 * character's navigation, interaction and routine property sets, so the order of reads and writes
 * there matters.
 */
#include <vector>

#include "Scripts/Script/ts_psanchor.h"
#include "Scripts/Script/ts_psarena.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Where a character of the world goes next on its daily routine: the routine
// point of the time of day, or one of the points of its anchor. A roam
// anchor hands the character on to another anchor of the same name, a
// patrol anchor to the next one of its route; any other anchor only takes
// it while it has room.

namespace
{
    gCScriptByName const s_DestinationRoutineTime("GetRoutineTime");
    gCScriptByName const s_DestinationOnProcessRoutine("OnProcessRoutine");

    // Self is the character and Other the new point; None ends the interaction and clears the
    // destination. The result is 0 only when a usable point is already the current destination,
    // else 1.
    std::intptr_t SetCurrentDestinationPoint(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSNavigation Navigation(Call.Self);
        Entity const Current = Navigation.GetCurrentDestinationPoint();
        Entity const Point   = Call.Other;
        // A character or an item as destination is followed, not used.
        if (!PSNavigation(Point).IsValid() && !PSItem(Point).IsValid())
        {
            // Leaving before EndInteraction keeps a running interaction alive when the same point
            // is chosen again, and the on-destination flag stays as it was.
            if (Current != None && Point != None && Current == Point)
                return 0;
            PSInteraction Interaction(Call.Self);
            Interaction.EndInteraction();
            if (Point != None)
                Interaction.BeginInteraction(Point);
        }
        // A new destination has yet to be reached, so the flag is cleared together with the
        // change. Both lines run for followed characters and items as well, and whether or not
        // BeginInteraction succeeded.
        Navigation.SetIsOnDestination(false);
        Navigation.SetCurrentDestinationPoint(Point);
        return 1;
    }

    // Calls the script function directly, with no processing unit, so that code here and scripts
    // calling it by name share one way of changing the destination.
    TSI32 DestinationSetPoint(Entity & a_Self, Entity & a_Point)
    {
        return SetCurrentDestinationPoint(nullptr, &a_Self, &a_Point, 0);
    }

    std::intptr_t SendToArena(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The destination is set before the mode is looked at, so a character already in Sender
        // mode gets the new point but keeps its running state, and the result is 0.
        DestinationSetPoint(Call.Self, Call.Other);
        PSRoutine Routine(Call.Self);
        if (static_cast<gEAIMode>(Routine.PropertyAIMode) == gEAIMode_Sender)
            return 0;
        Routine.AIFullStop();
        // The old state has been stopped by now, so one of the two branches has to set the
        // character going again: its own AI within the processing range, the OnProcessRoutine
        // script outside it.
        if (PSNavigation(Call.Self).IsInProcessingRange())
            Routine.AIContinueRoutine();
        else
            s_DestinationOnProcessRoutine.CallWithoutOther(Call.Self);
        return 1;
    }

    // The candidates of an anchor's points; false when the anchor leaves
    // the destination as it is.
    bool DestinationAnchorCandidates(Entity const & a_Anchor, Entity const & a_CurrentAnchor,
                                     std::vector<Entity> & a_arrCandidates)
    {
        PSAnchor const Anchor(a_Anchor);
        Entity         Target = a_Anchor;
        if (Anchor.GetAnchorType() == gEAnchorType_Roam)
        {
            // Only anchors with the same name that have room and are not the current one count.
            // With three such anchors, one current and one full, a single one is left to draw.
            std::vector<Entity> arrFree;
            for (Entity const & Roam : Entity::GetRoamingPointsByName(a_Anchor.GetName()))
                if (Roam != a_CurrentAnchor && !PSAnchor(Roam).IsFull())
                    arrFree.push_back(Roam);
            // The random draw needs at least one entry, so an empty list ends here and the
            // character stays where it is.
            if (arrFree.empty())
                return false;
            a_arrCandidates =
                PSAnchor(arrFree[static_cast<std::size_t>(Entity::GetRandomNumber(static_cast<int>(arrFree.size())))])
                    .GetInteractionPoints();
            return true;
        }
        // The route advances from the anchor the character is at, not from the routine's anchor. A
        // character coming from elsewhere fails the name test and joins the patrol at the
        // routine's anchor.
        if (Anchor.GetAnchorType() == gEAnchorType_Patrol && a_CurrentAnchor != None &&
            a_CurrentAnchor.GetName() == a_Anchor.GetName())
            Target = Entity::GetNextPatrolPoint(a_CurrentAnchor);
        PSAnchor const Chosen(Target);
        if (Chosen.IsFull())
            return false;
        a_arrCandidates = Chosen.GetInteractionPoints();
        return true;
    }

    // A result of 0 means the character was left alone. 1 does not prove a change: it is also
    // returned for a running arena and when no candidate was free.
    std::intptr_t SelectRoutineDestination(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 0;
        PSNavigation Navigation(Call.Self);
        Entity const Current = Navigation.GetCurrentDestinationPoint();
        if (PSArena(Current).IsRunning())
            return 1;
        PSParty const Party(Call.Self);
        if (static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) == gEPartyMemberType_PlayerGuide ||
            AIIs(g_AIIsInPlayerParty, Call.Self) || Navigation.IsTravelling())
            return 0;
        Entity const RoutinePoint = Navigation.GetRoutinePoint(s_DestinationRoutineTime.CallWithoutOther(Call.Self));

        // Back from a dialogue or from watching, a character that carries
        // something keeps its way unless its routine changed.
        PSRoutine      Routine(Call.Self);
        gEAIMode const enuLast = Routine.PropertyLastAIMode;
        if (enuLast == gEAIMode_Talk || enuLast == gEAIMode_Observe)
        {
            int const iUse = PSInteraction(Current).GetUseType();
            if (!Routine.PropertyRoutineChanged &&
                (iUse == gEInteractionUseType_TakeCarryable || iUse == gEInteractionUseType_DropCarryable))
                return 0;
        }
        // Cleared only once the carry check has read it; the earlier returns leave a pending
        // routine change for the next call.
        Routine.PropertyRoutineChanged = false;
        if (RoutinePoint == None)
            return 0;

        Entity const CurrentAnchor = PSInteraction(Current).GetAnchorPoint();
        Entity const Anchor        = PSInteraction(RoutinePoint).GetAnchorPoint();
        int const    iAnchorType   = PSAnchor(Anchor).GetAnchorType();
        // Without an anchor, only a different point counts as a change. With one, a character
        // already at that anchor stays, whichever of its points it uses, unless the anchor is of
        // the roam or patrol type, which move it on at each call.
        bool const   bChoose       = Anchor == None ? RoutinePoint != Current
                                                    : (Anchor != CurrentAnchor || iAnchorType == gEAnchorType_Roam ||
                                               iAnchorType == gEAnchorType_Patrol);
        if (!bChoose)
            return 0;
        std::vector<Entity> arrCandidates;
        if (Anchor == None)
            arrCandidates.push_back(RoutinePoint);
        else if (!DestinationAnchorCandidates(Anchor, CurrentAnchor, arrCandidates))
            return 0;
        // Candidates are tried in list order and the first free one wins. If none is free, the old
        // destination stays.
        for (Entity & Candidate : arrCandidates)
            if (PSInteraction(Candidate).IsFreeDestination(Call.Self))
            {
                DestinationSetPoint(Call.Self, Candidate);
                break;
            }
        return 1;
    }

    gCScriptRegistration const s_RegSelectRoutineDestination("SelectRoutineDestination", &SelectRoutineDestination,
                                                             __FILE__);
    gCScriptRegistration const s_RegSetCurrentDestinationPoint("SetCurrentDestinationPoint",
                                                               &SetCurrentDestinationPoint, __FILE__);
    gCScriptRegistration const s_RegSendToArena("SendToArena", &SendToArena, __FILE__);
} // namespace
