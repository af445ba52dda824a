// The navigator's obstacle evasion: which obstacle on the straight stretch
// to the next way point a character walks round (the zone's edge, a neg
// zone, a collision circle or a cluster of them), on which side and how
// often it tries; and which of two meeting characters steps aside.

#include <cmath>
#include <initializer_list>

#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_timer.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigatorgeometry.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

namespace
{
    // Half a turn in radians, the unit of the angular widths that TestEntityObstacles compares
    // with it.
    constexpr TSF32 s_fNavEvadePi = 3.14159265f;

    // Takes a ground-plane point back to world space: the 2D Y becomes world Z and the height
    // fills world Y, so (3, 7) at height 0 gives (3, 0, 7).
    bCVector NavEvadeFrom2D(bCVector2 const & a_vecPoint, TSF32 a_fHeight)
    {
        return bCVector(a_vecPoint.GetX(), a_fHeight, a_vecPoint.GetY());
    }

    // One extreme of a cluster's angular extent: its angle (θ ∓ τ), its
    // half-width and the circle and sub-circle that set it.
    struct SNavEvadeExtreme
    {
        TSF32                     m_fAngle  = 0.0f;
        TSF32                     m_fHalf   = 0.0f;
        // Stays null while no sub-circle has reached past the straight direction on this side;
        // such an extreme has no evade point, so it must be checked before NavEvadeTrySide uses
        // it.
        gCCollisionCircle_PSObj * m_pCircle = nullptr;
        TSI32                     m_iSub    = 0;
    };

    // Both extremes start at angle 0 and NavEvadeExtent moves them only outwards, so Low is never
    // above 0 and High never below it. A single circle seen from 0.5 to 1.3 gives High 1.3, Low 0
    // with no circle, and a width of 1.3, not 0.8.
    struct SNavEvadeExtent
    {
        SNavEvadeExtreme m_Low;
        SNavEvadeExtreme m_High;
        TSF32            Width() const { return m_High.m_fAngle - m_Low.m_fAngle; }
    };

    // The extent of the cluster seen from the point along the direction; a
    // sub-circle that holds the point pushes it back along the direction.
    SNavEvadeExtent NavEvadeExtent(bTValArray<gCCollisionCircle_PSObj *> const & a_arrCluster, bCVector a_vecFrom,
                                   bCVector const & a_vecDirection)
    {
        SNavEvadeExtent Extent;
        for (TSI32 i = 0; i < a_arrCluster.GetCount(); ++i)
        {
            gCCollisionCircle_PSObj * const pCircle = a_arrCluster[i];
            // The offsets and radii are parallel lists; the shorter count keeps the index k valid
            // in both.
            TSI32 const iSubs = pCircle->GetWorldOffset().GetCount() < pCircle->GetRadius().GetCount()
                                    ? pCircle->GetWorldOffset().GetCount()
                                    : pCircle->GetRadius().GetCount();
            for (TSI32 k = 0; k < iSubs; ++k)
            {
                bCVector const vecCentre = g_NavFlat(pCircle->GetWorldOffset()[k]);
                TSF32 const    fRadius   = pCircle->GetRadius()[k];
                TSF32          fDistance = g_NavFlat(vecCentre - a_vecFrom).GetMagnitude();
                TSF32          fHalf     = 0.0f;
                // Catches the points for which the asin below would reach or pass 1, and with them
                // a distance of zero. Radius 100 at distance 50 counts as inside (93 >= 50), while
                // distance 200 gives asin(0.465), about 0.48.
                if (0.93f * fRadius >= fDistance)
                {
                    // Moves the local copy of the viewpoint, so the caller's point is untouched
                    // but the sub-circles that follow are measured from the new place. The order
                    // of the cluster can therefore affect the extent. With radius 100 and distance
                    // 50 the point goes back by 50.
                    a_vecFrom -= a_vecDirection * (fRadius - fDistance);
                    fDistance = g_NavFlat(vecCentre - a_vecFrom).GetMagnitude();
                    // A fixed half-width of about 1.19 radians, the value the other branch
                    // approaches where the two meet.
                    fHalf     = std::asin(0.93f);
                }
                else
                    fHalf = std::asin(0.93f * fRadius / fDistance);
                TSF32 const fTheta = g_NavSignedAngle(a_vecDirection, g_NavFlatDirection(a_vecFrom, vecCentre));
                // The strict comparison keeps the first of two equal extremes. The same sub-circle
                // may set both sides: one straight ahead with half-width 0.48 gives -0.48 and
                // 0.48.
                if (fTheta - fHalf < Extent.m_Low.m_fAngle)
                    Extent.m_Low = {fTheta - fHalf, fHalf, pCircle, k};
                if (fTheta + fHalf > Extent.m_High.m_fAngle)
                    Extent.m_High = {fTheta + fHalf, fHalf, pCircle, k};
            }
        }
        return Extent;
    }

    // The evade point of the extreme's circle, accepted when it lies in the
    // zone and clear of its neg zones.
    TSBool NavEvadeTrySide(SNavEvadeExtreme const & a_Side, TSBool a_bLow, bCStretch const & a_Stretch,
                           gCNavZone_PS * a_pZone, bCVector & a_vecEvade)
    {
        // The sign of the half-width picks the side, negative for low. CalculateEvade leaves its
        // result in the circle, so GetEvade has to be read before another calculation on the same
        // circle replaces it.
        a_Side.m_pCircle->CalculateEvade(a_Stretch, a_bLow ? -a_Side.m_fHalf : a_Side.m_fHalf, a_Side.m_iSub);
        a_vecEvade = NavEvadeFrom2D(a_Side.m_pCircle->GetEvade(), 0.0f);
        // The point has been handed out at height 0 even when this returns false, so a caller may
        // use it only after success.
        return a_pZone->Test3DPointInZone(a_vecEvade, TSTrue) && a_pZone->TestPointAgainstNegZones(a_vecEvade, TSTrue);
    }

    TSBool NavEvadeVisited(bTObjArray<bCPropertyID> const & a_arrVisited, bCPropertyID const & a_ID)
    {
        for (TSI32 i = 0; i < a_arrVisited.GetCount(); ++i)
            if (a_arrVisited[i] == a_ID)
                return TSTrue;
        return TSFalse;
    }
} // namespace

// Repeats the zone, neg zone and circle tests until none has work left. Each accepted hit pulls
// the end of the stretch to its evade point, because the way to that point may itself be blocked.
// The point of the last accepted hit goes into Evade. Ok also covers finding nothing to evade;
// False means the search gave up, with nothing added.
bEResult gCNavigationMapNavigator::DetectEvades(gCNavigation_PS * a_pNavigation, bCVector const * a_pFrom,
                                                bCVector const * a_pTo, TSBool)
{
    bTValArray<bCMotion> const & arrDestination = a_pNavigation->GetDestination();
    bTValArray<bCVector> const & arrWay         = a_pNavigation->GetCurrentDestination();
    bCVector                     vecTo;
    if (a_pTo)
        vecTo = *a_pTo;
    else if (arrDestination.GetCount() <= 1 && arrWay.GetCount() > 0)
        vecTo = arrWay[0];
    else if (arrDestination.GetCount() > 0)
        vecTo = arrDestination[0].GetPosition();
    else
        return bEResult_Ok; // no end point: nothing to evade
    gCNavZone_PS * const pZone = g_NavCharacterZone(a_pNavigation);
    if (!pZone)
        return bEResult_Ok;
    bCStretch Stretch(g_NavFlat(a_pFrom ? *a_pFrom : a_pNavigation->GetCurrentTarget()), g_NavFlat(vecTo));

    // Before the character is on its way, the zone is first asked for a gateway, with side 0
    // before -1 and 1. The first one given becomes the evade point and the loop below is not run;
    // clearing the last obstacle lets the next call consider all obstacles again.
    if (!a_pNavigation->GetOnTheWay())
    {
        bCMatrix const matSelf = g_NavWorldMatrix(a_pNavigation->GetEntity());
        for (TSI32 iSide : {0, -1, 1})
        {
            bCVector vecGateway;
            if (pZone->DetectCollisionCircleGateway(matSelf, vecGateway, iSide))
            {
                a_pNavigation->AccessEvade().Add(vecGateway);
                a_pNavigation->SetLastObstacleID(bCPropertyID());
                return bEResult_Ok;
            }
        }
    }

    // A pending flag means that its test still has to see the stretch in its present form. A test
    // clears its own flag when it runs, and a hit sets flags again because it has moved the end.
    TSBool                   bZonePending   = TSTrue;
    TSBool                   bNegPending    = TSTrue;
    TSBool                   bEntityPending = TSTrue;
    signed char              iSide          = 0;
    signed char              iRemembered    = 0;
    TSI32                    iRepeats       = 0;
    TSBool                   bHit           = TSFalse;
    bTObjArray<bCPropertyID> arrVisited;
    // The obstacle of the previous call is the starting value, and the neg zone and circle tests
    // skip it. After a hit the new obstacle takes its place, so it is not found again at once.
    bCPropertyID             Obstacle = a_pNavigation->GetLastObstacleID();
    bCVector                 vecEvade;
    while (bZonePending || bNegPending || bEntityPending)
    {
        // A hit enters its obstacle in the list before the next pass, so with a valid ID each pass
        // after the first hit counts as a repeat. If pass 1 hits, pass 2 has count 1 and pass 12
        // reaches 11 and gives up.
        if (Obstacle.IsValid() && NavEvadeVisited(arrVisited, Obstacle) && ++iRepeats > 10)
            return bEResult_False; // it cannot get past
        bCVector     vecPoint;
        TSBool       bFound   = TSFalse;
        TSBool       bZoneHit = TSFalse;
        bCPropertyID Found    = Obstacle;
        if (bZonePending)
        {
            bZonePending = TSFalse;
            if (TestNavZone(a_pNavigation, vecPoint, bFound, Found, Stretch, pZone))
            {
                vecEvade = vecPoint;
                Stretch.SetEnd(g_NavFlat(vecPoint));
                bEntityPending = TSTrue;
                arrVisited.Add(Found);
                Obstacle    = Found;
                // The remembered side belongs to a circle hit; a later zone or neg zone hit
                // replaces that evade point and so drops the side.
                iRemembered = 0;
                bHit = bZoneHit = TSTrue;
            }
        }
        // A zone hit has just changed the stretch, so the neg zones are tested in the same pass
        // even if their flag was already clear.
        if (bNegPending || bZoneHit)
        {
            Found = Obstacle;
            if (TestNegZones(a_pNavigation, vecPoint, bFound, Found, Stretch, pZone))
            {
                vecEvade = vecPoint;
                Stretch.SetEnd(g_NavFlat(vecPoint));
                bZonePending = bEntityPending = bNegPending = TSTrue;
                arrVisited.Add(Found);
                Obstacle    = Found;
                iRemembered = 0;
                bHit        = TSTrue;
                // Starts over so that the zone's edge is checked against the new end before any
                // circle is.
                continue;
            }
            bNegPending = TSFalse;
        }
        if (bEntityPending)
        {
            bEntityPending = TSFalse;
            // Up to five repeats, 0 leaves the choice of side to TestEntityObstacles. From the
            // sixth on, the side it last reported is reversed, so a search stuck with 1 tries -1
            // next; a reported 0 stays 0.
            iSide          = iRepeats > 5 ? static_cast<signed char>(-iSide) : 0;
            Found          = Obstacle;
            // From the eighth repeat on, a circle hit is no longer accepted and sets no flags.
            // Circles alone thus end the loop with the last accepted point; only further zone or
            // neg zone hits can carry the count past 10 to the failure.
            if (TestEntityObstacles(a_pNavigation, vecPoint, bFound, Found, Stretch, pZone, iSide) && iRepeats <= 7)
            {
                vecEvade = vecPoint;
                Stretch.SetEnd(g_NavFlat(vecPoint));
                bZonePending = bNegPending = bEntityPending = TSTrue;
                arrVisited.Add(Found);
                Obstacle    = Found;
                iRemembered = iSide;
                bHit        = TSTrue;
            }
        }
    }
    if (!bHit)
        return bEResult_Ok;
    // Stores the side taken round the cluster. TestEntityObstacles reads it on a later call and
    // keeps to that side while the cluster still holds this obstacle, instead of weighing both
    // sides anew.
    if (iRemembered != 0)
    {
        gCNavigation_PS::gSObstacleEvadeSwitch Switch;
        Switch.m_ObstacleID = Obstacle;
        Switch.m_bSwitch    = iRemembered > 0;
        a_pNavigation->SetObstacleEvadeSwitch(Switch);
    }
    // The points of earlier passes served only to shorten the stretch; one point is added per
    // call.
    a_pNavigation->AccessEvade().Add(vecEvade);
    a_pNavigation->SetLastObstacleID(Obstacle);
    return bEResult_Ok;
}

// The intersection test comes first because Get3DEvade is read as its result. On a miss the evade
// point and the obstacle ID keep their values; on a hit in a zone without an entity the ID becomes
// invalid.
TSBool gCNavigationMapNavigator::TestNavZone(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade, TSBool & a_bFound,
                                             bCPropertyID & a_ObstacleID, bCStretch & a_Stretch, gCNavZone_PS * a_pZone)
{
    TSF32 fDistance = -1.0f;
    a_bFound        = a_pZone && a_pZone->IntersectsStretch(a_Stretch, fDistance, a_pNavigation, TSFalse);
    if (!a_bFound)
        return TSFalse;
    a_vecEvade   = a_pZone->Get3DEvade();
    a_ObstacleID = a_pZone->GetEntity() ? a_pZone->GetEntity()->GetID() : bCPropertyID();
    return TSTrue;
}

// Picks the neg zone hit at the smallest distance, leaving out the one named by a_ObstacleID. An
// invalid ID excludes nothing. On a miss the evade point and the ID are left as they were.
TSBool gCNavigationMapNavigator::TestNegZones(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade, TSBool & a_bFound,
                                              bCPropertyID & a_ObstacleID, bCStretch & a_Stretch,
                                              gCNavZone_PS * a_pZone)
{
    a_bFound = TSFalse;
    if (!a_pZone)
        return TSFalse;
    gCNegZone_PSObj * pBest = nullptr;
    TSF32             fBest = 0.0f;
    for (TSI32 i = 0; i < a_pZone->GetNegZonePSObjects().GetCount(); ++i)
    {
        gCNegZone_PSObj * const pNegZone = a_pZone->GetNegZonePSObjects()[i];
        if (!pNegZone || (a_ObstacleID.IsValid() && pNegZone->GetEntityID() == a_ObstacleID))
            continue;
        TSF32 fDistance = -1.0f;
        // The first hit is taken whatever its distance, as fBest means nothing before it; of two
        // equal distances the earlier entry stays.
        if (pNegZone->IntersectsStretch(a_Stretch, fDistance, a_pNavigation, TSTrue) && (!pBest || fDistance < fBest))
        {
            pBest = pNegZone;
            fBest = fDistance;
        }
    }
    if (!pBest)
        return TSFalse;
    // The winner's evade point, from a test of its own.
    TSF32 fDistance = -1.0f;
    pBest->IntersectsStretch(a_Stretch, fDistance, a_pNavigation, TSTrue);
    a_vecEvade   = pBest->Get3DEvade();
    a_ObstacleID = pBest->GetEntityID();
    a_bFound     = TSTrue;
    return TSTrue;
}

// Filters the zone's circles and keeps the nearest hit. With hits at 120, 80 and 80 the second is
// chosen, because a later one has to be strictly nearer. The index refers to the zone's full list,
// null entries included, so the caller can use it there directly.
void gCNavigationMapNavigator::DetectObstacleIntersection(gCNavigation_PS * a_pNavigation, gCNavZone_PS * a_pZone,
                                                          bCPropertyID & a_ObstacleID, bCStretch & a_Stretch,
                                                          TSBool & a_bFound, TSI32 & a_iIndex)
{
    a_bFound = TSFalse;
    a_iIndex = -1;
    if (!a_pZone)
        return;
    bTValArray<bCMotion> const & arrDestination = a_pNavigation->GetDestination();
    TSF32                        fBest          = 0.0f;
    for (TSI32 i = 0; i < a_pZone->GetCollisionCirclePSObjects().GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = a_pZone->GetCollisionCirclePSObjects()[i];
        if (!pCircle || !pCircle->GetEnabled() || (a_ObstacleID.IsValid() && pCircle->GetEntityID() == a_ObstacleID))
            continue;
        // A circle that fails TestPoint for the first destination is no candidate, however near it
        // is. Without a destination this condition is not applied.
        if (arrDestination.GetCount() > 0 && !pCircle->TestPoint(arrDestination[0].GetPosition(), TSFalse))
            continue;
        // A circle marked as an NPC circle must pass the same test for the current target as well.
        if (pCircle->GetNPCCircle() && !pCircle->TestPoint(a_pNavigation->GetCurrentTarget(), TSFalse))
            continue;
        TSF32 fDistance = 0.0f;
        if (pCircle->IntersectsStretch(a_Stretch, fDistance, TSFalse) && (a_iIndex < 0 || fDistance < fBest))
        {
            a_iIndex = i;
            fBest    = fDistance;
        }
    }
    a_bFound = a_iIndex >= 0;
}

// Collects the connected circles depth first. A circle that is disabled or filtered out is not
// expanded either, so neighbours linked only through it stay out of the cluster. The result is in
// a_arrCluster; the return value is Ok in all cases.
bEResult gCNavigationMapNavigator::ExpandCollisionCircleCluster(bCPropertyID const &                    a_ZoneID,
                                                                gCCollisionCircle_PSObj *               a_pCircle,
                                                                bTValArray<gCCollisionCircle_PSObj *> & a_arrCluster,
                                                                gCNavigation_PS *                       a_pNavigation)
{
    if (!a_pCircle || !a_pCircle->GetEnabled())
        return bEResult_Ok;
    for (TSI32 i = 0; i < a_arrCluster.GetCount(); ++i)
        if (a_arrCluster[i] == a_pCircle)
            return bEResult_Ok;
    // The two point conditions that DetectObstacleIntersection puts on an NPC circle are repeated
    // here, since neighbours arrive through the links without having passed that filter.
    if (a_pCircle->GetNPCCircle())
    {
        if (!a_pCircle->TestPoint(a_pNavigation->GetCurrentTarget(), TSFalse))
            return bEResult_Ok;
        if (a_pNavigation->GetDestination().GetCount() > 0 &&
            !a_pCircle->TestPoint(a_pNavigation->GetDestination()[0].GetPosition(), TSFalse))
            return bEResult_Ok;
    }
    // Must come before the recursion: if A and B list each other, B's call back to A ends because
    // A is already in the list.
    a_arrCluster.Add(a_pCircle);
    bTValArray<gCCollisionCircle_PSObj *> const & arrNeighbours = a_pCircle->GetClusteredCollisionCirclePSObj(a_ZoneID);
    for (TSI32 i = 0; i < arrNeighbours.GetCount(); ++i)
        ExpandCollisionCircleCluster(a_ZoneID, arrNeighbours[i], a_arrCluster, a_pNavigation);
    return bEResult_Ok;
}

// Finds the nearest blocking circle and an evade point for it, or for its whole cluster. a_iSide
// goes in as the wanted side, with 0 for a free choice, and for a cluster comes out as the side
// used: -1 low, 1 high. If neither side of a cluster gives a valid point the result is false with
// side 0, without trying the circle on its own.
TSBool gCNavigationMapNavigator::TestEntityObstacles(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade,
                                                     TSBool & a_bFound, bCPropertyID & a_ObstacleID,
                                                     bCStretch & a_Stretch, gCNavZone_PS * a_pZone,
                                                     signed char & a_iSide)
{
    a_bFound = TSFalse;
    if (!a_pZone || !a_pZone->GetEntity())
        return TSFalse;
    TSI32 iIndex = -1;
    DetectObstacleIntersection(a_pNavigation, a_pZone, a_ObstacleID, a_Stretch, a_bFound, iIndex);
    if (!a_bFound)
        return TSFalse;
    // The detection's answer is withdrawn until an evade point exists, because the cluster branch
    // can still fail.
    a_bFound                                = TSFalse;
    gCCollisionCircle_PSObj * const pCircle = a_pZone->GetCollisionCirclePSObjects()[iIndex];
    bCPropertyID const &            ZoneID  = a_pZone->GetEntity()->GetID();
    // A circle without neighbours skips the check for the goto's target. Once the final pose is
    // known, the target's own circle is handled as a single circle even if it has neighbours.
    if (pCircle->GetClusteredCollisionCirclePSObj(ZoneID).GetCount() > 0)
    {
        bCPropertyID const & TargetID = a_pNavigation->GetWishedTargetEntityProxy().GetEntityID();
        if (TargetID.IsValid() && pCircle->GetEntityID() == TargetID)
        {
            // The goto's own target is not walked round before its final
            // pose is known.
            if (!a_pNavigation->GetFinalTargetDetected())
                return TSFalse;
        }
        else
        {
            bTValArray<gCCollisionCircle_PSObj *> arrCluster;
            ExpandCollisionCircleCluster(ZoneID, pCircle, arrCluster, a_pNavigation);
            // The filters may have removed all the neighbours; the circle is then handled alone
            // below.
            if (arrCluster.GetCount() > 1)
            {
                gCNavigation_PS::gSObstacleEvadeSwitch const & Switch = a_pNavigation->GetObstacleEvadeSwitch();
                // The stored side counts if its obstacle is anywhere in the cluster, not just if
                // it is the circle found now. A side given by the caller takes precedence.
                if (a_iSide == 0 && Switch.m_ObstacleID.IsValid())
                    for (TSI32 i = 0; i < arrCluster.GetCount(); ++i)
                        if (arrCluster[i]->GetEntityID() == Switch.m_ObstacleID)
                        {
                            a_iSide = Switch.m_bSwitch ? 1 : -1;
                            break;
                        }
                bCVector const        vecStart     = g_NavFlat(a_Stretch.GetStart());
                bCVector const        vecEnd       = g_NavFlat(a_Stretch.GetEnd());
                bCVector const        vecDirection = g_NavFlatDirection(vecStart, vecEnd);
                SNavEvadeExtent const FromStart    = NavEvadeExtent(arrCluster, vecStart, vecDirection);
                // Seen from the end the direction is reversed, so left and right change places:
                // Low from the end lies on the same side of the stretch as High from the start.
                SNavEvadeExtent const FromEnd      = NavEvadeExtent(arrCluster, vecEnd, vecDirection * -1.0f);
                TSBool                bLow         = a_iSide < 0;
                // Compares how far the cluster reaches out on each side, adding the views from
                // both ends, and takes the smaller side. With High 0.8 and Low -0.3 from the
                // start, Low -0.7 and High 0.2 from the end, it is 1.5 against 0.5 and the low
                // side wins. Equal sums give the high side.
                if (a_iSide == 0)
                    bLow = std::fabs(FromStart.m_High.m_fAngle) + std::fabs(FromEnd.m_Low.m_fAngle) >
                           std::fabs(FromEnd.m_High.m_fAngle) + std::fabs(FromStart.m_Low.m_fAngle);
                SNavEvadeExtreme const & First  = bLow ? FromStart.m_Low : FromStart.m_High;
                SNavEvadeExtreme const & Second = bLow ? FromStart.m_High : FromStart.m_Low;
                if (!First.m_pCircle)
                {
                    a_iSide = 0;
                    return TSFalse;
                }
                TSBool const bAdvanced = FromStart.Width() > s_fNavEvadePi || FromEnd.Width() > s_fNavEvadePi;
                bCVector     vecPoint;
                SNavEvadeExtreme const * pChosen = &First;
                a_iSide                          = bLow ? -1 : 1;
                if (!NavEvadeTrySide(First, bLow, a_Stretch, a_pZone, vecPoint))
                {
                    if (!Second.m_pCircle)
                    {
                        a_iSide = 0;
                        return TSFalse;
                    }
                    // The reported side has to follow the switch to the second extreme, since the
                    // caller remembers it or reverses it on a later repeat.
                    a_iSide = static_cast<signed char>(-a_iSide);
                    pChosen = &Second;
                    if (!NavEvadeTrySide(Second, !bLow, a_Stretch, a_pZone, vecPoint))
                    {
                        a_iSide = 0;
                        return TSFalse;
                    }
                }
                // If the cluster spans more than half a turn as seen from the end, the evade point
                // is limited to 100 units from the start, on the same heading. A point 250 units
                // away is pulled in to 100; one at 60 stays.
                if (bAdvanced && FromEnd.Width() > s_fNavEvadePi && g_NavFlatDistance(vecStart, vecPoint) > 100.0f)
                    vecPoint = vecStart + g_NavFlatDirection(vecStart, vecPoint) * 100.0f;
                // The tried point has height 0, so the height is taken from the circle. The ID is
                // that of the circle which set the extreme; it may differ from the circle first
                // hit, and it is the one the next pass skips.
                a_vecEvade   = bCVector(vecPoint.GetX(), pChosen->m_pCircle->GetWorldPositionY(), vecPoint.GetZ());
                a_ObstacleID = pChosen->m_pCircle->GetEntityID();
                a_bFound     = TSTrue;
                return TSTrue;
            }
        }
    }
    // The single circle's own evade point, on the positive side first.
    pCircle->CalculateEvade(a_Stretch, 1.0f, 0);
    // Relies on the evade point that CalculateEvade has just left in the circle. The 2D start
    // carries world X and Z.
    RunSingleObstacleNavigation(iIndex, a_pZone, a_iSide, a_vecEvade, a_ObstacleID,
                                bCVector2(a_Stretch.GetStart().GetX(), a_Stretch.GetStart().GetZ()));
    a_bFound = TSTrue;
    return TSTrue;
}

// Takes the circle's stored evade point and replaces it with one elsewhere if it lies outside the
// zone, fails the neg zone test or the caller wants a side. Either sign of a_iSide has the same
// effect, and the value itself is not changed. A bad index leaves all outputs as they were.
void gCNavigationMapNavigator::RunSingleObstacleNavigation(TSI32 const & a_iIndex, gCNavZone_PS * a_pZone,
                                                           signed char & a_iSide, bCVector & a_vecEvade,
                                                           bCPropertyID & a_ObstacleID, bCVector2 const & a_vecStart)
{
    if (!a_pZone || a_iIndex < 0 || a_iIndex >= a_pZone->GetCollisionCirclePSObjects().GetCount())
        return;
    gCCollisionCircle_PSObj * const pCircle = a_pZone->GetCollisionCirclePSObjects()[a_iIndex];
    bCVector                        vecE    = NavEvadeFrom2D(pCircle->GetEvade(), 0.0f);
    a_ObstacleID                            = pCircle->GetEntityID();
    bTValArray<bCVector> const & arrCentres = pCircle->GetWorldOffset();
    bTValArray<TSF32> const &    arrRadii   = pCircle->GetRadius();
    if (!a_pZone->Test3DPointInZone(vecE, TSTrue) || !a_pZone->TestPointAgainstNegZones(vecE, TSTrue) || a_iSide != 0)
    {
        bCVector const vecStart(a_vecStart.GetX(), 0.0f, a_vecStart.GetY());
        if (arrCentres.GetCount() == 1)
        {
            // Mirrored across the line from the start through the centre.
            bCVector const vecAxis = g_NavFlatDirection(vecStart, g_NavFlat(arrCentres[0]));
            bCVector const vecRel  = vecE - vecStart;
            // The part along the axis is kept and the part across it changes sign. From a start at
            // (0, 0) with the centre at (100, 0), an evade point at (100, 60) becomes (100, -60).
            vecE                   = vecStart + vecAxis * (2.0f * vecRel.GetDotProduct(vecAxis)) - vecRel;
        }
        else if (arrCentres.GetCount() >= 2 && arrRadii.GetCount() >= 2)
        {
            // Past the far end of the pair.
            TSBool const bFirstNearer =
                g_NavFlatDistance(vecE, arrCentres[0]) <= g_NavFlatDistance(vecE, arrCentres[1]);
            bCVector const vecNear = g_NavFlat(arrCentres[bFirstNearer ? 0 : 1]);
            bCVector const vecFar  = g_NavFlat(arrCentres[bFirstNearer ? 1 : 0]);
            // Nearer and farther are judged from the stored evade point, so the new one lies
            // beyond the other end of the pair. With the near centre at (0, 0), the far one at
            // (100, 0) and its radius 50, the point is (170, 0).
            vecE = vecFar + g_NavFlatDirection(vecNear, vecFar) * (arrRadii[bFirstNearer ? 1 : 0] + 20.0f);
        }
    }
    a_vecEvade = bCVector(vecE.GetX(), pCircle->GetWorldPositionY(), vecE.GetZ());
}

namespace
{
    // The character's move this frame on the ground plane: from where it
    // stands (or its last frame pose) to its first corrected pose, else its
    // wanted pose; zero unless it moves faster than 10 units a second.
    bCVector NavEvadeMove(gCNavigation_PS * a_pNavigation, gCDynamicCollisionCircle_PS * a_pCircle, TSBool a_bLastFrame)
    {
        bCVector const vecFrom =
            a_bLastFrame ? a_pCircle->GetLastFramePose().GetPosition() : g_NavWorldPosition(a_pNavigation->GetEntity());
        // The last-frame variant measures to the wanted pose and ignores any corrected pose.
        bCVector const vecTo   = !a_bLastFrame && a_pCircle->GetCorrectedPose().GetCount() > 0
                                     ? a_pCircle->GetCorrectedPose()[0].GetPosition()
                                     : a_pCircle->GetWantedPose().GetPosition();
        bCVector const vecMove = g_NavFlat(vecTo - vecFrom);
        TSF32 const    fLength = vecMove.GetMagnitude();
        TSF32 const    fFrame  = eCTimer::GetInstance().GetFrameTimeInSeconds();
        // If the frame time is zero the speed cannot be formed and any length above zero counts as
        // moving. In a frame of 0.02 s, 0.1 units are 5 a second and give zero, while 0.4 units
        // are 20 a second and pass.
        if (!(fLength > 0.0f) || (fFrame > 0.0f && !(fLength / fFrame > 10.0f)))
            return bCVector(0.0f, 0.0f, 0.0f);
        // Only the direction is returned, with length 1; callers use a zero vector as the sign for
        // standing.
        return vecMove * (1.0f / fLength);
    }
} // namespace

// Sorts the pair by who moves. Two standers are left alone and two walkers are settled by
// CalcMoveInterPose on A. With one walker, it either ends its goto because the stander occupies
// the destination, or gets a corrected pose that leads past the stander.
bEResult gCNavigationMapNavigator::CorrectDCCPositions(gCNavigationAdmin * a_pAdmin, TSI32 a_iCount,
                                                       gCNavigation_PS *             a_pNavA,
                                                       gCDynamicCollisionCircle_PS * a_pCircleA,
                                                       gCNavigation_PS *             a_pNavB,
                                                       gCDynamicCollisionCircle_PS * a_pCircleB)
{
    if (!a_pNavA || !a_pCircleA || !a_pNavB || !a_pCircleB)
        return bEResult_Ok;
    TSBool const   bUncontrolled = a_iCount == -1;
    bCVector const vecA =
        a_pNavA->GetOnTheWay() ? NavEvadeMove(a_pNavA, a_pCircleA, TSFalse) : bCVector(0.0f, 0.0f, 0.0f);
    // The player's movement is measured even without a goto, and from its last frame pose, because
    // it is not steered by the navigation.
    bCVector const vecB    = a_pNavB->GetOnTheWay() || bUncontrolled ? NavEvadeMove(a_pNavB, a_pCircleB, bUncontrolled)
                                                                     : bCVector(0.0f, 0.0f, 0.0f);
    TSBool const   bAMoves = !vecA.HasZeroMagnitude();
    TSBool const   bBMoves = !vecB.HasZeroMagnitude();
    if (bAMoves && bBMoves)
    {
        if (!bUncontrolled)
            a_pCircleA->CalcMoveInterPose(vecA, a_pCircleB, vecB, TSFalse, TSFalse, TSFalse);
        return bEResult_Ok;
    }
    // With A standing, the player in B is not corrected. Past this point a moving B is therefore a
    // navigated character, and if B is the player then A is the mover.
    if (!bAMoves && (bUncontrolled || !bBMoves))
        return bEResult_Ok; // two standers
    gCNavigation_PS * const             pMover       = bAMoves ? a_pNavA : a_pNavB;
    gCDynamicCollisionCircle_PS * const pMoverCircle = bAMoves ? a_pCircleA : a_pCircleB;
    gCNavigation_PS * const             pStander     = bAMoves ? a_pNavB : a_pNavA;
    gCDynamicCollisionCircle_PS * const pStanderCirc = bAMoves ? a_pCircleB : a_pCircleA;
    TSBool const                        bLastFrame   = bAMoves && bUncontrolled;
    bCVector const                      vecMove      = bAMoves ? vecA : vecB;

    // A stander on the walker's last destination: the walker stops short.
    bTValArray<bCMotion> const & arrDestination = pMover->GetDestination();
    // Applies only on the last leg with the final pose known. With two radii of 40 the limit is
    // 80, so a stander 60 units from the destination blocks it.
    if (pMover->GetOnTheWay() && pMover->GetFinalTargetDetected() && arrDestination.GetCount() == 1 &&
        g_NavFlatDistance(g_NavWorldPosition(pStander->GetEntity()), arrDestination[0].GetPosition()) <
            pMoverCircle->GetCurrentRadius() + pStanderCirc->GetCurrentRadius())
    {
        if (gCCharacterMovement_PS * const pMovement = pMover->GetCharacterMovement())
            pMovement->StopMovement(TSTrue);
        pMover->Reset(TSFalse, TSTrue, TSTrue);
        // Set after Reset, so that the blocked status is the one that remains.
        pMover->SetGotoStatus(gEGotoStatus_GotoBlockedAtTarget);
        return bEResult_Ok;
    }

    // A stander at its destination without an interact object takes over the destination point, if
    // that has both an interaction and a collision circle. This is stored in its navigation and
    // rules out the alternatives 2 and 0 below.
    if (!pStander->GetInteractObject() && pStander->GetIsOnDestination())
    {
        eCEntity * const pPoint = pStander->GetCurrentDestinationPointProxy().GetEntity();
        if (pPoint && pPoint->GetPropertySet(eEPropertySetType_Interaction) &&
            pPoint->GetPropertySet(eEPropertySetType_CollisionCircle))
            pStander->SetInteractObject(pPoint);
    }
    eCEntity * const       pInteract = pStander->GetInteractObject();
    bTValArray<bCMotion> & arrPoses  = pMoverCircle->AccessCorrectedPose();
    bCMotion const         Preferred =
        pMoverCircle->CalcPreferedStandInterPose(vecMove, pStanderCirc, pInteract, pMover, TSFalse);
    bCMotion const Alternative1 = pMoverCircle->CalcAltStandInterPose(pStanderCirc, 1);
    // TestNPCToCorDCCStretch reads the first corrected pose from the circle, so a candidate has to
    // be placed there to be tested. The list then holds the last candidate tested, which is why it
    // is refilled after each decision.
    auto const     Clear        = [&](bCMotion const & a_Pose)
    {
        arrPoses.RemoveAll();
        arrPoses.Add(a_Pose);
        return TestNPCToCorDCCStretch(pMover, pMoverCircle);
    };
    // Alternative 1 acts as a condition only: it must be clear as well, but Preferred is the pose
    // used. If it fails, Preferred is not tested at all.
    TSBool const bFirstClear = Clear(Alternative1) && Clear(Preferred);
    arrPoses.RemoveAll();
    arrPoses.Add(Preferred);
    // With an interact object Preferred stays in place even if a test failed. Otherwise
    // alternative 0 is used, provided that 2 is clear too.
    if (!bFirstClear && !pInteract)
    {
        bCMotion const Alternative2 = pMoverCircle->CalcAltStandInterPose(pStanderCirc, 2);
        bCMotion const Alternative0 = pMoverCircle->CalcAltStandInterPose(pStanderCirc, 0);
        if (Clear(Alternative2) && Clear(Alternative0))
        {
            arrPoses.RemoveAll();
            arrPoses.Add(Alternative0);
        }
        else
        {
            // No candidate passed: the remembered NPC evade side is dropped and the walker has no
            // corrected pose, so its wanted pose applies in NavEvadeMove. Against the player it is
            // held at its last frame pose instead.
            gCNavigation_PS::gSObstacleEvadeSwitch Cleared;
            Cleared.Clear();
            pMover->SetNPCEvadeSwitch(Cleared);
            arrPoses.RemoveAll();
            if (bLastFrame)
                arrPoses.Add(pMoverCircle->GetLastFramePose());
        }
    }
    // Skipped for index 0 and for the player's -1.
    if (a_iCount > 0 && a_pAdmin)
        a_pAdmin->CheckAllControlledDCCs(a_iCount, pMover, pMoverCircle, TSTrue);
    return bEResult_Ok;
}

// Tells whether the character can go straight to its first corrected pose within the area it
// stands in. A missing pose or an area that does not resolve gives false, so the candidate is
// rejected.
TSBool gCNavigationMapNavigator::TestNPCToCorDCCStretch(gCNavigation_PS *             a_pNavigation,
                                                        gCDynamicCollisionCircle_PS * a_pCircle)
{
    if (!a_pNavigation || !a_pCircle || a_pCircle->GetCorrectedPose().GetCount() == 0)
        return TSFalse;
    bCVector const               vecHere   = g_NavWorldPosition(a_pNavigation->GetEntity());
    bCVector const               vecEnd    = g_NavFlat(a_pCircle->GetCorrectedPose()[0].GetPosition());
    bTValArray<bCVector> const & arrPassed = a_pNavigation->GetPassed();
    // Starts from the first passed point if that is at most 300 units away, so the stretch also
    // covers the ground already walked; a point 400 units back is ignored and the present position
    // is used.
    bCVector const  vecStart = arrPassed.GetCount() > 0 && g_NavFlatDistance(arrPassed[0], vecHere) <= 300.0f
                                   ? g_NavFlat(arrPassed[0])
                                   : g_NavFlat(vecHere);
    bCStretch const Stretch(vecStart, vecEnd);
    bCPropertyID    AreaID;
    bool            bIsPath = false;
    // The area is looked up with the real height, while the tests below work on flattened points.
    m_Map.GetZone(vecHere, AreaID, bIsPath, false, false, -1.0f);
    eCEntity * const pArea = gCNavigationMap::FindEntity(AreaID);
    if (!pArea)
        return TSFalse;
    if (bIsPath)
    {
        gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath));
        // An area entity without the expected property set puts no limit on the move and counts as
        // clear, unlike an area that was not found.
        return !pPath || (pPath->Test3DPointOnPath(vecEnd) && pPath->TestStretchOnPath(Stretch));
    }
    gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone));
    // The end point is tested before the stretch. Both have to stay inside the zone and pass the
    // neg zone and collision circle tests, and the first failure ends the chain.
    return !pZone || (pZone->Test3DPointInZone(vecEnd, TSTrue) && pZone->TestPointAgainstNegZones(vecEnd, TSTrue) &&
                      pZone->TestPointAgainstCollCircles(vecEnd, TSFalse, nullptr, TSFalse) &&
                      pZone->TestStretchInZone(Stretch) && pZone->TestStretchAgainstNegZones(Stretch) &&
                      pZone->TestStretchAgainstCollCircles(Stretch, TSFalse, TSFalse));
}
