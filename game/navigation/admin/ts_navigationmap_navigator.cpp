/*
 * Searches a map's link graph for a way between two areas and writes the result into a navigation
 * property set. A link is a crossing point between one zone and one path, and a candidate way is a
 * list of link indices with the cost so far and an estimate of the rest. FindAndBuildWayAdvanced
 * resolves both areas, compares their nets and calls FindWay, which seeds an open list from the
 * area with fewer links, lets the search expand it best first and copies the winner out in travel
 * order. Slot 0 of the open list is the way to expand next and, when the search succeeds, the
 * answer. The open list owns its ways through raw pointers, so a way that leaves it has to be
 * deleted. FindAndBuildWaySimple runs no search and handles a goal inside a single area.
 */
#include "game/navigation/admin/ts_navigationmap_navigator.h"

#include <cstddef>
#include <new>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_timer.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navallocation.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

namespace
{
    using gSNavWay = gCNavigationMapTypes::gSNavWay;

    // The cast is unchecked, so the caller must know from the link or the area flag that the proxy
    // stands for a zone. A proxy that resolves to null yields null, which callers test where it
    // can matter.
    gCNavZone_PS * NavWayZone(eCPropertySetProxy const & a_Proxy)
    {
        return static_cast<gCNavZone_PS *>(a_Proxy.GetPropertySet());
    }

    gCNavPath_PS * NavWayPath(eCPropertySetProxy const & a_Proxy)
    {
        return static_cast<gCNavPath_PS *>(a_Proxy.GetPropertySet());
    }

    // Straight-line distance, used as the estimate of what is still to travel from a link to the
    // goal.
    TSF32 NavWayDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return (a_vecB - a_vecA).GetMagnitude();
    }

    // Deletes the ways and then empties the list, so a second call on the same list does nothing.
    void NavWayClear(bTPtrArray<gSNavWay *> & a_arrWays)
    {
        for (TSI32 i = 0; i < a_arrWays.GetCount(); ++i)
            delete a_arrWays[i];
        a_arrWays.RemoveAll();
    }

    // A new way, or null when it (or its index array) finds no memory.
    gSNavWay * NavWayNew()
    {
        gSNavWay * const pWay = new (std::nothrow) gSNavWay;
        // A way without its index array is useless to the search, which adds to and reads m_pLinks
        // without a test; it is therefore given up here.
        if (pWay && !pWay->m_pLinks)
        {
            delete pWay;
            return nullptr;
        }
        return pWay;
    }

    // Swaps the way of the least cost + weight × remaining distance into
    // slot 0; on a tie the earlier slot wins.
    void NavWayPick(bTPtrArray<gSNavWay *> & a_arrOpen, TSF32 a_fWeight)
    {
        // The weight decides how much closeness to the goal counts. With cost 10 and remaining 6
        // against cost 4 and remaining 11, weight 1 gives 16 against 15 and picks the second,
        // while weight 2 gives 22 against 26 and picks the first. The other slots stay unsorted,
        // and an empty list is left alone.
        TSI32 iBest = 0;
        for (TSI32 i = 1; i < a_arrOpen.GetCount(); ++i)
        {
            gSNavWay const & Way  = *a_arrOpen[i];
            gSNavWay const & Best = *a_arrOpen[iBest];
            if (Way.m_fCost + a_fWeight * Way.m_fRemaining < Best.m_fCost + a_fWeight * Best.m_fRemaining)
                iBest = i;
        }
        if (iBest != 0)
        {
            gSNavWay * const pFirst = a_arrOpen[0];
            a_arrOpen[0]            = a_arrOpen[iBest];
            a_arrOpen[iBest]        = pFirst;
        }
    }

    // The leg from a link that enters a zone-to-path crossing: either the
    // path holds the goal (last leg, remaining 0) or it must be passable.
    // False drops the way.
    TSBool NavWayLegOntoPath(gSNavWay & a_Way, gCNavPath_PS * a_pPath, eCEntityPropertySet const * a_pGoalSet,
                             bCVector const & a_vecPoint, bCVector const & a_vecGoal, TSBool a_bNoLimitedPaths,
                             TSBool a_bPlayerPathsAllowed)
    {
        if (!a_pPath)
            return TSFalse;
        // On the goal's own path only the stretch from the link to the goal has to be open, so a
        // closed path can still serve. The height and player limits are not tested in this branch;
        // for a goal path FindAndBuildWayAdvanced has tested them before the search.
        if (a_pPath == a_pGoalSet)
        {
            if (!a_pPath->GetOpenStatus() && !a_pPath->HasOpenWay(a_vecPoint, a_vecGoal))
                return TSFalse;
            a_Way.m_fCost += a_pPath->GetCosts(a_vecPoint, a_vecGoal);
            // Exactly 0 is the mark of a finished way that the search loop looks for, so the cost
            // of the last stretch must already be added here.
            a_Way.m_fRemaining = 0.0f;
            return TSTrue;
        }
        // A path that is merely passed through must be open as a whole, because the link at which
        // the way will leave it is not known yet. Its travel cost is not added here; it comes with
        // the edge along the path.
        if (!a_pPath->GetOpenStatus() || (a_bNoLimitedPaths && !a_pPath->GetUnlimitedHeight()) ||
            (!a_bPlayerPathsAllowed && a_pPath->GetOnlyPlayerAsTarget()))
            return TSFalse;
        a_Way.m_fRemaining = NavWayDistance(a_vecPoint, a_vecGoal);
        return TSTrue;
    }

    // The leg that ends a path in the zone of a link: the last one when that
    // zone holds the goal.
    void NavWayLegIntoZone(gSNavWay & a_Way, gCNavZone_PS * a_pZone, eCEntityPropertySet const * a_pGoalSet,
                           bCVector const & a_vecPoint, bCVector const & a_vecGoal)
    {
        // Zones have no open state to test, so this leg cannot fail and returns nothing. A null
        // zone is treated as one that does not hold the goal.
        if (a_pZone && a_pZone == a_pGoalSet)
        {
            a_Way.m_fCost += a_pZone->GetCosts(a_vecPoint, a_vecGoal);
            a_Way.m_fRemaining = 0.0f;
        }
        else
            a_Way.m_fRemaining = NavWayDistance(a_vecPoint, a_vecGoal);
    }
} // namespace

gCNavigationMapNavigator::~gCNavigationMapNavigator() = default;

// Fills a_arrWay with the areas to enter after the start, in travel order. Start and goal in the
// same area succeed with an empty way, so callers must not take an empty array for a failure. On
// failure a_bTimedOut tells a search that ran out of time from one that found nothing.
bEResult gCNavigationMapNavigator::FindWay(bCVector const & a_vecStart, bCVector const & a_vecGoal,
                                           gSNavArea const & a_StartArea, gSNavArea const & a_GoalArea,
                                           bTObjArray<gSWayAreaElement> & a_arrWay, TSBool & a_bTimedOut,
                                           TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed)
{
    a_bTimedOut = TSFalse;
    a_arrWay.RemoveAll();
    eCEntityPropertySet const * const pStartSet = a_StartArea.m_Area.GetPropertySet();
    eCEntityPropertySet const * const pGoalSet  = a_GoalArea.m_Area.GetPropertySet();
    if (!pStartSet || !pGoalSet)
        return bEResult_False;
    if (pStartSet == pGoalSet)
        return bEResult_Ok;
    TSI32 const iStart = m_Map.GetNavAreaListIndex(a_StartArea);
    TSI32 const iGoal  = m_Map.GetNavAreaListIndex(a_GoalArea);
    TSI32 const iAreas = m_Map.GetAreaIndexList().GetCount();
    // Both indices are used directly on the area index list below, so an area the list does not
    // hold ends the search here.
    if (iStart < 0 || iGoal < 0 || iStart >= iAreas || iGoal >= iAreas)
        return bEResult_False;
    // From the side with fewer links: backward when the goal area has
    // strictly fewer.
    TSBool const           bForward = !(m_Map.GetAreaIndexList()[iGoal].m_arrLinks.GetCount() <
                              m_Map.GetAreaIndexList()[iStart].m_arrLinks.GetCount());
    // A backward search swaps the two ends when seeding: with 5 links at the start and 2 at the
    // goal, it begins with at most 2 ways from the goal. Equal counts search forward.
    bTPtrArray<gSNavWay *> arrOpen;
    if (bForward)
        InitializeWayList(arrOpen, a_vecStart, a_vecGoal, a_StartArea, a_GoalArea, iStart, iGoal, a_bNoLimitedPaths,
                          a_bPlayerPathsAllowed);
    else
        InitializeWayList(arrOpen, a_vecGoal, a_vecStart, a_GoalArea, a_StartArea, iGoal, iStart, a_bNoLimitedPaths,
                          a_bPlayerPathsAllowed);
    // The points are passed unswapped, since the search picks its target point from bForward
    // itself, but the target area is chosen here. Both have to name the same end.
    bEResult const enuResult =
        FindTheShortestWay(arrOpen, bForward, a_vecStart, a_vecGoal, bForward ? a_GoalArea : a_StartArea, a_bTimedOut,
                           a_bNoLimitedPaths, a_bPlayerPathsAllowed);
    // The search also returns Ok when the open list runs dry, so the count is what shows that a
    // way was found.
    TSBool const bFound = enuResult == bEResult_Ok && arrOpen.GetCount() > 0;
    if (bFound)
        CopyWay(bForward, a_StartArea, arrOpen, a_arrWay);
    // CopyWay reads the links of slot 0, so the ways may be freed only after it. After a timeout
    // the list is already empty.
    NavWayClear(arrOpen);
    return bFound ? bEResult_Ok : bEResult_False;
}

// Seeds the open list with one way per usable link of the area the search begins in. "From" and
// "to" are meant in search direction, so in a backward search a_vecFrom is the traveller's goal.
void gCNavigationMapNavigator::InitializeWayList(bTPtrArray<gSNavWay *> & a_arrOpen, bCVector const & a_vecFrom,
                                                 bCVector const & a_vecTo, gSNavArea const & a_FromArea,
                                                 gSNavArea const & a_ToArea, TSI32 const & a_iFromIndex, TSI32 const &,
                                                 TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed)
{
    bTObjArray<gSNavZonePathLink> const & arrLinkList = m_Map.GetLinkList();
    bTValArray<TSI32> const &             arrLinks    = m_Map.GetAreaIndexList()[a_iFromIndex].m_arrLinks;
    eCEntityPropertySet const * const     pGoalSet    = a_ToArea.m_Area.GetPropertySet();
    for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
    {
        TSI32 const iLink = arrLinks[i];
        // Compiled data may name a link that is not there: such an entry is
        // passed over.
        if (iLink < 0 || iLink >= arrLinkList.GetCount())
            continue;
        gSNavZonePathLink const & Link = arrLinkList[iLink];
        gSNavWay * const          pWay = NavWayNew();
        // Without memory the seeding stops, and the search goes on with the ways gathered so far.
        if (!pWay)
            break;
        pWay->m_pLinks->Add(iLink);
        TSBool bKeep = TSTrue;
        if (a_FromArea.m_bIsPath)
        {
            gCNavPath_PS * const pPath = NavWayPath(a_FromArea.m_Area);
            // Inside a closed path the way may still begin if the stretch from the starting point
            // to this link is open.
            if (!pPath->GetOpenStatus() && !pPath->HasOpenWay(a_vecFrom, Link.m_vecPoint))
                bKeep = TSFalse;
            else
            {
                pWay->m_fCost += pPath->GetCosts(Link.m_vecPoint, a_vecFrom);
                NavWayLegIntoZone(*pWay, NavWayZone(Link.m_Zone), pGoalSet, Link.m_vecPoint, a_vecTo);
            }
        }
        else
        {
            // From a zone, the crossing leads onto the link's path, so that path decides whether
            // the way is kept.
            pWay->m_fCost += NavWayZone(a_FromArea.m_Area)->GetCosts(Link.m_vecPoint, a_vecFrom);
            bKeep = NavWayLegOntoPath(*pWay, NavWayPath(Link.m_Path), pGoalSet, Link.m_vecPoint, a_vecTo,
                                      a_bNoLimitedPaths, a_bPlayerPathsAllowed);
        }
        if (bKeep)
            a_arrOpen.Add(pWay);
        else
            delete pWay;
    }
}

// Expands the way in slot 0 until a finished one gets there, the list is empty or time runs out.
// Success leaves the answer in slot 0 for CopyWay. There is no list of links already expanded: a
// later way may end at such a link again, and the ban on revisiting links keeps each way finite.
bEResult gCNavigationMapNavigator::FindTheShortestWay(bTPtrArray<gSNavWay *> & a_arrOpen, TSBool const & a_bForward,
                                                      bCVector const & a_vecStart, bCVector const & a_vecGoal,
                                                      gSNavArea const & a_ToArea, TSBool & a_bTimedOut,
                                                      TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed)
{
    bTObjArray<gSNavZonePathLink> const &          arrLinkList  = m_Map.GetLinkList();
    bTObjArray<bTValArray<gSNavCellEntry>> const & arrAdjacency = m_Map.GetLinkAdjacencyLists();
    TSI32 const                                    iLinks       = arrLinkList.GetCount();
    bCVector const &                               vecG         = a_bForward ? a_vecGoal : a_vecStart;
    eCEntityPropertySet const * const              pGoalSet     = a_ToArea.m_Area.GetPropertySet();

    // The first pick weighs cost and estimate equally; the picks after each step count the
    // estimate twice, which favours ways that are close to the goal. A finished way can thus win
    // over an open one that might have turned out cheaper.
    if (a_arrOpen.GetCount() > 0)
        NavWayPick(a_arrOpen, 1.0f);
    // How many open ways end at each link: the pruning scans the open list
    // only for a link that some open way ends at.
    std::vector<TSI32> arrEnding(static_cast<std::size_t>(iLinks > 0 ? iLinks : 0), 0);
    // From here on, arrEnding[l] equals the number of ways in a_arrOpen whose last link is l. Each
    // change to the open list below must adjust it, or the pruning would stop too early and keep
    // worse ways. Seeding has already checked that these links are in range.
    for (TSI32 i = 0; i < a_arrOpen.GetCount(); ++i)
        ++arrEnding[static_cast<std::size_t>(a_arrOpen[i]->m_pLinks->GetLast())];
    // The zone of each link, resolved once per search (a proxy resolves its
    // entity on every call; nothing changes the map during the search).
    std::vector<eCEntityPropertySet const *> arrZoneOf(arrEnding.size(), nullptr);
    std::vector<char>                        arrZoneKnown(arrEnding.size(), 0);
    auto                                     ZoneOf = [&](TSI32 a_iLink)
    {
        std::size_t const u = static_cast<std::size_t>(a_iLink);
        if (!arrZoneKnown[u])
        {
            arrZoneOf[u]    = arrLinkList[a_iLink].m_Zone.GetPropertySet();
            arrZoneKnown[u] = 1;
        }
        return arrZoneOf[u];
    };
    // The elapsed time is an unsigned difference, so it stays right if the counter wraps once
    // during the search.
    TSU32 const            u32Begin = bCTimer::GetTimeStamp();
    TSI32                  iSteps   = 0;
    bTPtrArray<gSNavWay *> arrNew;
    while (a_arrOpen.GetCount() > 0)
    {
        gSNavWay * const pWay = a_arrOpen[0];
        // The test comes when a way is picked, not when it is made, so a finished way still
        // competes with the open ones on cost.
        if (pWay->m_fRemaining == 0.0f)
            return bEResult_Ok;
        bTValArray<TSI32> const & arrWayLinks = *pWay->m_pLinks;
        TSI32 const               iLast       = arrWayLinks.GetLast();
        arrNew.RemoveAll();
        // The adjacency list may be shorter than the link list; a link beyond its end has no edges
        // and its way simply dies out.
        TSI32 const iEdges = iLast < arrAdjacency.GetCount() ? arrAdjacency[iLast].GetCount() : 0;
        for (TSI32 e = 0; e < iEdges; ++e)
        {
            gSNavCellEntry const & Edge    = arrAdjacency[iLast][e];
            TSI32 const            iTarget = Edge.m_iTarget;
            if (iTarget < 0 || iTarget >= iLinks || iTarget == iLast)
                continue;
            gSNavZonePathLink const &   Target     = arrLinkList[iTarget];
            eCEntityPropertySet const * pTargetSet = ZoneOf(iTarget);
            // A path whose far end leads nowhere else is only worth entering
            // when its zone holds the goal.
            TSI32 const iTargetEdges = iTarget < arrAdjacency.GetCount() ? arrAdjacency[iTarget].GetCount() : 0;
            // The first step is exempt from this test, so ways just seeded may still follow such a
            // path.
            if (iSteps > 0 && iTargetEdges <= 1 && Edge.m_bAlongPath && !(pTargetSet && pTargetSet == pGoalSet))
                continue;
            // A way never comes back to a link or into a zone it has crossed.
            TSBool bVisited = TSFalse;
            // The last link is left out on purpose: crossing a zone leads from one of its links to
            // another, so the last link and the target then share that zone. For a way over links
            // 4 and 7 in zones A and B, only link 4 is compared; a target in B is allowed and one
            // in A is dropped.
            for (TSI32 k = 0; k + 1 < arrWayLinks.GetCount() && !bVisited; ++k)
            {
                eCEntityPropertySet const * const pSeen = ZoneOf(arrWayLinks[k]);
                bVisited                                = arrWayLinks[k] == iTarget || (pSeen && pSeen == pTargetSet);
            }
            if (bVisited)
                continue;
            gSNavWay * const pNew = NavWayNew();
            // Ways already made in this step are still merged below before the search goes on.
            if (!pNew)
                break;
            *pNew->m_pLinks = arrWayLinks;
            pNew->m_pLinks->Add(iTarget);
            pNew->m_fCost = pWay->m_fCost + Edge.m_fCost;
            TSBool bKeep  = TSTrue;
            // Going along a path ends in the target's zone, while crossing a zone ends at the
            // entrance of the target's path. The height and player limits are tested only in the
            // second case, on entering a path.
            if (Edge.m_bAlongPath)
            {
                gCNavPath_PS * const pPath = NavWayPath(Target.m_Path);
                if (!pPath || !pPath->GetOpenStatus())
                    bKeep = TSFalse;
                else
                    NavWayLegIntoZone(*pNew, NavWayZone(Target.m_Zone), pGoalSet, Target.m_vecPoint, vecG);
            }
            else
                bKeep = NavWayLegOntoPath(*pNew, NavWayPath(Target.m_Path), pGoalSet, Target.m_vecPoint, vecG,
                                          a_bNoLimitedPaths, a_bPlayerPathsAllowed);
            if (bKeep)
                arrNew.Add(pNew);
            else
                delete pNew;
        }
        // The expanded way leaves the list and the count together. Its link array dies with it, so
        // arrWayLinks must not be read after the delete; the new ways hold their own copies.
        --arrEnding[static_cast<std::size_t>(iLast)];
        a_arrOpen.RemoveAt(0);
        delete pWay;
        // Of the ways that end at one link only the better stays; an open
        // way as good as a new one keeps its place.
        for (TSI32 n = arrNew.GetCount() - 1; n >= 0; --n)
        {
            gSNavWay * const pNew    = arrNew[n];
            TSI32 const      iEnd    = pNew->m_pLinks->GetLast();
            TSF32 const      fNewKey = pNew->m_fCost + pNew->m_fRemaining;
            // Runs from the back so that RemoveAt does not shift slots still to be visited, and
            // ends as soon as no open way is left at this link.
            for (TSI32 o = a_arrOpen.GetCount() - 1; o >= 0 && arrEnding[static_cast<std::size_t>(iEnd)] > 0; --o)
            {
                gSNavWay * const pOpen = a_arrOpen[o];
                if (pOpen->m_pLinks->GetLast() != iEnd)
                    continue;
                if (pOpen->m_fCost + pOpen->m_fRemaining <= fNewKey)
                {
                    delete pNew;
                    // The null keeps the loop below from adding a deleted way.
                    arrNew[n] = nullptr;
                    break;
                }
                delete pOpen;
                a_arrOpen.RemoveAt(o);
                --arrEnding[static_cast<std::size_t>(iEnd)];
            }
        }
        // Added only after the pruning, which therefore compares new ways with older ones and not
        // with each other. Ownership passes to the open list.
        for (TSI32 n = 0; n < arrNew.GetCount(); ++n)
            if (arrNew[n])
            {
                a_arrOpen.Add(arrNew[n]);
                ++arrEnding[static_cast<std::size_t>(arrNew[n]->m_pLinks->GetLast())];
            }
        // Restores the rule that slot 0 holds the next way to expand, which removing and adding
        // have broken.
        if (a_arrOpen.GetCount() > 0)
            NavWayPick(a_arrOpen, 2.0f);
        ++iSteps;
        // The clock is read only once every ms_iTimeCheckSteps steps, so a search can overrun the
        // limit by the steps in between.
        if (iSteps % ms_iTimeCheckSteps == 0 && bCTimer::GetTimeStamp() - u32Begin > ms_u32TimeLimit)
        {
            // The unfinished ways are freed here, which also keeps the caller from taking slot 0
            // for an answer.
            NavWayClear(a_arrOpen);
            a_bTimedOut = TSTrue;
            return bEResult_False;
        }
    }
    // Reached with an empty list: nothing failed, but there is no way either.
    return bEResult_Ok;
}

// Turns the links of slot 0 into steps, each with the crossing point and the area entered there.
// It relies on the way alternating between zones and paths, beginning with the kind of the start
// area. From a zone over links 4 and 9, the steps are the path of 4 and then the zone of 9. A
// backward search stored them as 9, 4, and reading from the end gives the same steps.
void gCNavigationMapNavigator::CopyWay(TSBool const & a_bForward, gSNavArea const & a_StartArea,
                                       bTPtrArray<gSNavWay *> const & a_arrOpen,
                                       bTObjArray<gSWayAreaElement> & a_arrWay)
{
    bTObjArray<gSNavZonePathLink> const & arrLinkList = m_Map.GetLinkList();
    bTValArray<TSI32> const &             arrLinks    = *a_arrOpen[0]->m_pLinks;
    TSI32 const                           iCount      = arrLinks.GetCount();
    TSBool                                bWasPath    = a_StartArea.m_bIsPath;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gSNavZonePathLink const & Link = arrLinkList[arrLinks[a_bForward ? i : iCount - 1 - i]];
        gSWayAreaElement          Step;
        Step.m_vecPoint = Link.m_vecPoint;
        Step.m_Area     = bWasPath ? Link.m_Zone : Link.m_Path;
        Step.m_bIsPath  = !bWasPath;
        a_arrWay.Add(Step);
        bWasPath = !bWasPath;
    }
}

// Appends one entry to each of the three parallel lists for a goal that is reached without leaving
// the area. The nav path entry stays null for a zone, and also when the identifier leads to no
// path.
bEResult gCNavigationMapNavigator::FindAndBuildWaySimple(gCNavigation_PS * a_pNavigation, bCPropertyID const & a_AreaID,
                                                         bCVector const & a_vecStart, bCVector const & a_vecGoal,
                                                         TSBool const & a_bIsPath, bCString const &)
{
    a_pNavigation->AccessCurrentDestination().Add(a_vecGoal);
    a_pNavigation->AccessCurrentDestinationID().Add(a_AreaID);
    a_pNavigation->AccessCurrentNavPath().Add(nullptr);
    if (!a_bIsPath)
        return bEResult_Ok;
    eCEntity * const     pEntity = gCNavigationMap::FindEntity(a_AreaID);
    gCNavPath_PS * const pPath =
        pEntity ? static_cast<gCNavPath_PS *>(pEntity->GetPropertySet(eEPropertySetType_NavPath)) : nullptr;
    if (!pPath)
        return bEResult_Ok;
    if (!pPath->GetOpenStatus() && !pPath->HasOpenWay(a_vecStart, a_vecGoal))
    {
        // A blocked path empties the three lists completely, including entries that were there
        // before the call.
        a_pNavigation->AccessCurrentDestination().RemoveAll();
        a_pNavigation->AccessCurrentDestinationID().RemoveAll();
        a_pNavigation->AccessCurrentNavPath().RemoveAll();
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoNoWay);
        return bEResult_False;
    }
    a_pNavigation->AccessCurrentNavPath().GetLast() = pPath;
    return bEResult_Ok;
}

// Appends the whole way to the property set's lists, or sets a status that names the reason and
// returns False. The lists are not touched until the search has succeeded, so a failure leaves
// them as they were.
bEResult gCNavigationMapNavigator::FindAndBuildWayAdvanced(gCNavigation_PS *    a_pNavigation,
                                                           bCPropertyID const & a_StartAreaID,
                                                           bCPropertyID const & a_GoalAreaID,
                                                           bCVector const & a_vecStart, bCVector const & a_vecGoal,
                                                           TSBool const & a_bStartIsPath, TSBool const & a_bGoalIsPath,
                                                           bCString const &, TSBool a_bPlayerPathsAllowed)
{
    auto Fail = [a_pNavigation](gEGotoStatus a_enuStatus)
    {
        a_pNavigation->SetGotoStatus(a_enuStatus);
        return bEResult_False;
    };
    gSNavArea                   StartArea;
    gSNavArea                   GoalArea;
    TSU32                       u32StartNet = 0;
    TSU32                       u32GoalNet  = 0;
    eCEntity * const            pStart      = gCNavigationMap::FindEntity(a_StartAreaID);
    eCEntityPropertySet * const pStartSet =
        pStart ? pStart->GetPropertySet(a_bStartIsPath ? eEPropertySetType_NavPath : eEPropertySetType_NavZone)
               : nullptr;
    // The start path is not held to the height and player limits that a goal path must meet below.
    if (!pStartSet)
        return Fail(gEGotoStatus_GotoCancelled);
    u32StartNet = a_bStartIsPath ? static_cast<gCNavPath_PS *>(pStartSet)->GetNetIndex()
                                 : static_cast<gCNavZone_PS *>(pStartSet)->GetNetIndex();
    StartArea.m_Area.SetPropertySetComfort(pStartSet);
    StartArea.m_bIsPath = a_bStartIsPath;

    eCEntity * const pGoal = gCNavigationMap::FindEntity(a_GoalAreaID);
    if (!pGoal)
        return Fail(gEGotoStatus_GotoCancelled);
    if (a_bGoalIsPath)
    {
        gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pGoal->GetPropertySet(eEPropertySetType_NavPath));
        if (!pPath || (a_pNavigation->GetDontUseLimitedNavPaths() && !pPath->GetUnlimitedHeight()) ||
            (!a_bPlayerPathsAllowed && pPath->GetOnlyPlayerAsTarget()))
            return Fail(gEGotoStatus_GotoCancelled);
        u32GoalNet = pPath->GetNetIndex();
        GoalArea.m_Area.SetPropertySetComfort(pPath);
    }
    else
    {
        gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(pGoal->GetPropertySet(eEPropertySetType_NavZone));
        if (!pZone)
            return Fail(gEGotoStatus_GotoCancelled);
        u32GoalNet = pZone->GetNetIndex();
        GoalArea.m_Area.SetPropertySetComfort(pZone);
    }
    GoalArea.m_bIsPath = a_bGoalIsPath;

    // Net 0 means that the area belongs to no net. Areas in different nets have no connection, so
    // these tests spare a search that could not succeed; the start is reported first if both are
    // outside.
    if (u32StartNet == 0)
        return Fail(gEGotoStatus_GotoStartOutsideArea);
    if (u32GoalNet == 0)
        return Fail(gEGotoStatus_GotoTargetOutsideArea);
    if (u32StartNet != u32GoalNet)
        return Fail(gEGotoStatus_GotoTargetInOtherNet);

    // The buffer belongs to the map and is reused between searches. FindWay empties it on entry,
    // and it is emptied again on both exits below.
    bTObjArray<gSWayAreaElement> & arrWay     = m_Map.AccessWayBuffer();
    TSBool                         bTimedOut  = TSFalse;
    TSBool const                   bNoLimited = a_pNavigation->GetDontUseLimitedNavPaths();
    if (FindWay(a_vecStart, a_vecGoal, StartArea, GoalArea, arrWay, bTimedOut, bNoLimited, a_bPlayerPathsAllowed) !=
        bEResult_Ok)
    {
        arrWay.RemoveAll();
        return Fail(bTimedOut ? gEGotoStatus_GotoKilledByDeadlock : gEGotoStatus_GotoNoWay);
    }

    // The nav path list gets the start area's entry first and then one per step, while the
    // destinations get one per step and then the goal, so an index means the path on which that
    // destination is reached. From a zone over path P into the goal zone, the paths are null, P,
    // null and the destinations are first crossing, second crossing, goal.
    a_pNavigation->AccessCurrentNavPath().Add(a_bStartIsPath ? static_cast<gCNavPath_PS *>(pStartSet) : nullptr);
    for (TSI32 i = 0; i < arrWay.GetCount(); ++i)
    {
        gSWayAreaElement const &    Step    = arrWay[i];
        eCEntityPropertySet * const pSet    = Step.m_Area.GetPropertySet();
        eCEntity const * const      pEntity = pSet ? pSet->GetEntity() : nullptr;
        a_pNavigation->AccessCurrentDestination().Add(Step.m_vecPoint);
        // If the area no longer resolves to an entity, the identifier held by the proxy is used,
        // so that the lists keep equal lengths.
        a_pNavigation->AccessCurrentDestinationID().Add(pEntity ? pEntity->GetID() : Step.m_Area.GetEntityID());
        a_pNavigation->AccessCurrentNavPath().Add(Step.m_bIsPath ? static_cast<gCNavPath_PS *>(pSet) : nullptr);
        // Inserting at i puts the crossings in travel order in front of the destinations already
        // queued, which move back. The goal itself is not added to this list.
        a_pNavigation->AccessDestination().InsertAt(i, bCMotion(Step.m_vecPoint, bCQuaternion(0, 0, 0, 1)));
    }
    a_pNavigation->AccessCurrentDestination().Add(a_vecGoal);
    a_pNavigation->AccessCurrentDestinationID().Add(a_GoalAreaID);
    arrWay.RemoveAll();
    return bEResult_Ok;
}

TS_NAV_DEFINE_ALLOCATION(gCNavigationMapNavigator, "game\\navigation/admin/ts_navigationmap_navigator")
