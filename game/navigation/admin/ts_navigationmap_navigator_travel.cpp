// The navigator's per-frame step of a navigating character: one pose at a
// time handed to the movement, reached destinations removed, a new way when
// the goto target changes or a door closes, the final pose at the target
// and the goto's outcome in its status.

#include <cmath>
#include <initializer_list>

#include "bedrock/math/ts_line.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_door_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigatorgeometry.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/world/ts_world.h"

namespace
{
    // Angle given to g_NavTurn for the final pose in DetectFinalTargetAsOffset. The on-circle
    // variant measures its angle instead, since its final point moves around the target.
    constexpr TSF32 s_fNavTravelPoseTurn = 3.14f;

    // The quaternion is built on the first call and lives until the program ends, so the returned
    // reference stays valid and nothing depends on the order of static initialisation.
    bCQuaternion const & NavTravelIdentity()
    {
        static bCQuaternion const s_quatIdentity(0.0f, 0.0f, 0.0f, 1.0f);
        return s_quatIdentity;
    }

    // The component ends its goto: off the way, not on the destination (or
    // on it), Destination and Next cleared.
    void NavTravelStop(gCNavigation_PS * a_pNavigation, TSBool a_bOnDestination)
    {
        // The goto status is not touched here, so a caller that ends a goto sets it itself. Passed
        // and the way's points in CurrentDestination also stay as they are.
        a_pNavigation->SetOnTheWay(TSFalse);
        a_pNavigation->SetIsOnDestination(a_bOnDestination);
        a_pNavigation->AccessDestination().RemoveAll();
        a_pNavigation->AccessNext().RemoveAll();
    }

    // A stopped movement of mode Stand is set off again towards its latest
    // goal; the wished mode is set in any case.
    void NavTravelRestart(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement)
    {
        if (!a_pMovement)
            return;
        if (a_pMovement->GetMovementMode() == gECharMovementMode_Stand)
        {
            // The latest goal is copied before StopMovement, so the restart does not depend on
            // what the stop leaves in the movement.
            bCMotion const Latest(a_pMovement->GetLatestGoalPosition(), a_pMovement->GetLatestGoalRotation());
            a_pMovement->StopMovement(TSFalse);
            a_pMovement->SetGoalPose(Latest, a_pNavigation->GetOnTheWay(), TSTrue);
        }
        a_pMovement->SetMovementMode(a_pNavigation->GetWishedMovementMode());
    }

    // The reference point of a character: its newest passed point, else its
    // position.
    bCVector NavTravelReference(gCNavigation_PS const * a_pNavigation)
    {
        // Passed is filled at index 0 throughout the navigator, so entry 0 is the newest point and
        // the oldest is at the end.
        return a_pNavigation->GetPassed().GetCount() > 0 ? a_pNavigation->GetPassed()[0]
                                                         : g_NavWorldPosition(a_pNavigation->GetEntity());
    }

    // A new first goto target in front of the final one, its point in front
    // of the way's points and the first area and path entries repeated.
    void NavTravelInsertFirst(gCNavigation_PS * a_pNavigation, bCMotion const & a_Pose)
    {
        // Destination, CurrentDestination, CurrentDestinationID and CurrentNavPath are read in
        // parallel: entry 0 of each belongs to the next stop, and RemoveCurrentDestination later
        // removes entry 0 from each. An extra stop therefore has to go into all of them. An empty
        // ID or path list stays empty, as it has no first entry to repeat.
        a_pNavigation->AccessDestination().InsertAt(0, a_Pose);
        a_pNavigation->AccessCurrentDestination().InsertAt(0, a_Pose.GetPosition());
        bTObjArray<bCPropertyID> & arrIDs = a_pNavigation->AccessCurrentDestinationID();
        if (arrIDs.GetCount() > 0)
        {
            // A copy is taken because the insertion shifts the very element that is being
            // repeated.
            bCPropertyID const First = arrIDs[0];
            arrIDs.InsertAt(0, First);
        }
        bTValArray<gCNavPath_PS *> & arrPaths = a_pNavigation->AccessCurrentNavPath();
        if (arrPaths.GetCount() > 0)
            arrPaths.InsertAt(0, arrPaths[0]);
    }

    // The final target becomes the pose, the way's single point its position.
    void NavTravelSetFinal(gCNavigation_PS * a_pNavigation, bCMotion const & a_Pose)
    {
        // With a single destination, this leaves Destination[0] and the way's first point at the
        // same position. RunNPCNavigation compares these two and would search for a new way if
        // they differed.
        bTValArray<bCMotion> & arrDestination = a_pNavigation->AccessDestination();
        if (arrDestination.GetCount() > 0)
            arrDestination[arrDestination.GetCount() - 1] = a_Pose;
        else
            arrDestination.Add(a_Pose);
        a_pNavigation->AccessCurrentDestination().RemoveAll();
        a_pNavigation->AccessCurrentDestination().Add(a_Pose.GetPosition());
    }
} // namespace

// Each exit returns bEResult_Ok, even after a failed goto; the outcome has to be read from the
// goto status. The order is: free goto step, check of the pose under way, restart on a closed
// path, choice of the next point, handing it over, and last the case that no point is left.
bEResult gCNavigationMapNavigator::RunNPCNavigation(gCNavigation_PS *        a_pNavigation,
                                                    gCCharacterMovement_PS * a_pMovement, TSBool a_bAdvanced)
{
    if (!a_pNavigation)
        return bEResult_Ok;
    // The zone IDs are refreshed before the free goto step. If that step reports true, the frame
    // is finished; otherwise normal navigation continues below.
    if (a_pNavigation->IsNavigateBackModusActive())
    {
        a_pNavigation->UpdateZoneIDs(TSFalse);
        if (a_pNavigation->RunNextFreeGotoStep(nullptr, TSTrue, TSFalse))
            return bEResult_Ok;
    }
    // ProceedWithTraveling returns true once the current pose is reached, and control then falls
    // through to choose the next one. While it returns false, only a closed path ahead leads past
    // this block.
    if (a_pNavigation->GetOnTheWay() && !ProceedWithTraveling(a_pNavigation, a_pMovement, a_bAdvanced))
    {
        if (!TestNewWayIsNeeded(a_pNavigation, a_pMovement, a_bAdvanced))
            return bEResult_Ok;
        // A door closed on the path ahead: the goto starts again from here.
        gECharMovementMode const     enuMode        = a_pNavigation->GetWishedMovementMode();
        // This is a reference to the live list, so the last pose, the wished mode and the target
        // proxy are copied before Reset and written back after it. Only the final target is put
        // back; the stops between belonged to the blocked way.
        bTValArray<bCMotion> const & arrDestination = a_pNavigation->GetDestination();
        // The zero pose only fills the variable when there is no destination; bLast keeps it from
        // being added later.
        bCMotion const      Last   = arrDestination.GetCount() > 0 ? arrDestination[arrDestination.GetCount() - 1]
                                                                   : bCMotion(bCVector(0.0f, 0.0f, 0.0f), NavTravelIdentity());
        TSBool const        bLast  = arrDestination.GetCount() > 0;
        eCEntityProxy const Target = a_pNavigation->GetWishedTargetEntityProxy();
        a_pNavigation->Reset(TSFalse, TSTrue, TSTrue);
        bCVector const vecHere = g_NavWorldPosition(a_pNavigation->GetEntity());
        // The present position becomes both the newest passed point and the current target,
        // because the next way and the facing of its first point are worked out from these two.
        a_pNavigation->AccessPassed().InsertAt(0, vecHere);
        a_pNavigation->SetCurrentTarget(vecHere);
        a_pNavigation->SetWishedMovementMode(enuMode);
        a_pNavigation->SetReachedTargetEntityProxy(eCEntityProxy());
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
        if (bLast)
            a_pNavigation->AccessDestination().Add(Last);
        a_pNavigation->SetWishedTargetEntityProxy(Target);
    }
    // A goto running to the player ends at this point of the step: it counts as on destination,
    // becomes idle and takes over the prepared animation direction.
    if (a_pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunningToPlayer)
    {
        NavTravelStop(a_pNavigation, TSTrue);
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
        a_pNavigation->SetCurrentAniDirection(a_pNavigation->GetNextAniDirection());
        return bEResult_Ok;
    }

    // bFailed means that no next point could be worked out. It skips the handover and leads to the
    // cancel at the end, without the teleport.
    TSBool bFailed = TSFalse;
    TSBool bTarget = TSFalse; // step on to handing the next pose over
    // A new point is looked for only when Next is used up. Entries still waiting in Next go
    // straight to SetCurrentTarget.
    if (a_pNavigation->GetNext().GetCount() == 0 && a_pNavigation->GetDestination().GetCount() > 0)
    {
        bTValArray<bCVector> const & arrPassed = a_pNavigation->GetPassed();
        bCVector const               vecFirst  = a_pNavigation->GetDestination()[0].GetPosition();
        // Height is left out, so a stop at (10, 5, 20) counts as reached with (10, 0, 20) as the
        // newest passed point. Exact comparison works because a reached position is copied
        // unchanged from Next, which in turn copies it from Destination.
        if (arrPassed.GetCount() > 0 && vecFirst.GetX() == arrPassed[0].GetX() &&
            vecFirst.GetZ() == arrPassed[0].GetZ())
        {
            bCVector const vecPassed = arrPassed[0];
            RemoveCurrentDestination(a_pNavigation);
            // One stop is removed per call. If others remain, the next call goes on with the new
            // first one; if none remains, the arrival is settled now.
            if (a_pNavigation->GetDestination().GetCount() == 0)
                RunArrivedAtFinalDestination(a_pNavigation, vecPassed);
            return bEResult_Ok;
        }
        bTValArray<bCVector> const & arrWay = a_pNavigation->GetCurrentDestination();
        // An empty way, or one whose first point is not the first destination, means that the goto
        // target changed. Code that moves Destination[0] must move the way's first point too, or
        // the way is searched anew here.
        if (a_pNavigation->GetDestination().GetCount() > 0 && (arrWay.GetCount() == 0 || arrWay[0] != vecFirst))
        {
            // Value 1 is also what the offset detection uses when the target gives no direction,
            // so nothing from the former target carries over.
            a_pNavigation->SetCurrentAniDirection(gEDirection(1));
            a_pNavigation->SetNextAniDirection(gEDirection(1));
            a_pNavigation->SetFinalTargetDetected(TSFalse);
            a_pNavigation->SetIsOnDestination(TSFalse);
            a_pNavigation->SetInteractObject(nullptr);
            TSBool bFreeGotoWanted = TSFalse;
            // When no way is found the goto is stopped off destination. This branch sets no status
            // of its own.
            if (FindWay(a_pNavigation, bFreeGotoWanted) != bEResult_Ok)
            {
                a_pNavigation->SetFinalTargetDetected(TSFalse);
                NavTravelStop(a_pNavigation, TSFalse);
                return bEResult_Ok;
            }
            // FindWay can ask for a free goto instead of a way. If its first step reports true the
            // frame ends; otherwise the normal search for a point goes on.
            if (bFreeGotoWanted)
            {
                a_pNavigation->UpdateZoneIDs(TSFalse);
                if (a_pNavigation->RunNextFreeGotoStep(nullptr, TSTrue, TSTrue))
                    return bEResult_Ok;
            }
        }
        // The status is read again because FindWay and the free goto step work on the same
        // component.
        if (a_pNavigation->GetGotoStatus() != gEGotoStatus_GotoRunningToPlayer)
        {
            // Next was empty when this block was entered, so entries found now were put in by the
            // calls above and need no further detection.
            if (a_pNavigation->GetNext().GetCount() > 0)
                bTarget = TSTrue;
            else if (DetectNextNavPoint(a_pNavigation, a_bAdvanced) != bEResult_Ok)
                bFailed = TSTrue;
            else if (!a_pNavigation->GetFinalTargetDetected())
            {
                // The answer is negative for a failure, 0 while the next point is not the final
                // one, and 1 once the final pose is settled. Only 1 sets the flag here, so after a
                // 0 the question is asked again at a later point.
                signed char const iFinal = DetectFinalTarget(a_pNavigation, a_bAdvanced);
                if (iFinal < 0)
                    bFailed = TSTrue;
                else if (iFinal == 1)
                    a_pNavigation->SetFinalTargetDetected(TSTrue);
            }
        }
        if (!bFailed && a_pNavigation->GetNext().GetCount() > 0)
            bTarget = TSTrue;
    }
    else if (a_pNavigation->GetNext().GetCount() > 0)
        bTarget = TSTrue;

    // A false result means that no usable pose could be handed over. Destination is then cleared
    // and the goto cancelled, while Next keeps its entries.
    if (!bFailed && bTarget && a_pNavigation->GetDestination().GetCount() > 0 &&
        a_pNavigation->GetGotoStatus() != gEGotoStatus_GotoRunningToPlayer &&
        !SetCurrentTarget(a_pNavigation, a_pMovement, a_bAdvanced))
    {
        CancelNavigation(a_pNavigation, TSFalse, TSFalse, gEGotoStatus_GotoCancelled);
        return bEResult_Ok;
    }

    gEGotoStatus const enuStatus = a_pNavigation->GetGotoStatus();
    // A pose handed over just now has set OnTheWay, so the normal frame ends here. Beyond this
    // line are only a failure, or a goto that still counts as running but has nothing to walk to.
    if (!bFailed && (a_pNavigation->GetOnTheWay() ||
                     (enuStatus != gEGotoStatus_GotoRunning && enuStatus != gEGotoStatus_GotoRunningToSpecialTarget)))
        return bEResult_Ok;
    // Out of points.
    if (!bFailed && g_NavIsPlayer(a_pNavigation->GetEntity()))
    {
        // For the player, running out of points is a proper end of a goto to a special target,
        // which becomes free and on destination. For a plain goto it means there is no target.
        TSBool const bSpecial = enuStatus == gEGotoStatus_GotoRunningToSpecialTarget;
        NavTravelStop(a_pNavigation, bSpecial);
        a_pNavigation->SetGotoStatus(bSpecial ? gEGotoStatus_GotoFree : gEGotoStatus_GotoNoTarget);
        return bEResult_Ok;
    }
    // A character that is not the player and simply ran out of points is teleported to the
    // navigation area before the cancel. After a failed detection it stays where it is.
    if (!bFailed)
        a_pNavigation->RunNPCTeleportToNavArea(-1);
    NavTravelStop(a_pNavigation, TSFalse);
    a_pNavigation->SetGotoStatus(gEGotoStatus_GotoCancelled);
    return bEResult_Ok;
}

// Returns true when the current pose is done and the next may be chosen, false while the character
// is still under way. An intermediate pose takes precedence over the entries of Next, which are
// handled by ProceedWithStandardTraveling.
TSBool gCNavigationMapNavigator::ProceedWithTraveling(gCNavigation_PS *        a_pNavigation,
                                                      gCCharacterMovement_PS * a_pMovement, TSBool a_bAdvanced)
{
    if (a_pNavigation->GetCurrentInterPose().GetCount() == 0)
        return ProceedWithStandardTraveling(a_pNavigation, a_pMovement, a_bAdvanced);
    // The first call after a new intermediate pose only clears the flag. The test for reaching it
    // starts with the following call.
    if (a_pNavigation->GetNewInterPose())
    {
        a_pNavigation->SetNewInterPose(TSFalse);
        return TSFalse;
    }
    // In advanced mode the movement decides whether the goal is reached, otherwise the navigation
    // component does. Advanced mode without a movement counts as reached.
    if (a_bAdvanced)
    {
        if (a_pMovement && !a_pMovement->GetGoalReached(TSTrue, TSTrue, TSFalse))
        {
            NavTravelRestart(a_pNavigation, a_pMovement);
            return TSFalse;
        }
    }
    else if (!a_pNavigation->GetGoalReached())
        return TSFalse;
    // The position is copied before the list that holds it is emptied.
    bCVector const vecInter = a_pNavigation->GetCurrentInterPose()[0].GetPosition();
    a_pNavigation->AccessCurrentInterPose().RemoveAll();
    a_pNavigation->AccessPassed().InsertAt(0, vecInter);
    a_pNavigation->SetCurrentTarget(vecInter);
    // With Next emptied, RunNPCNavigation works out a fresh point from the intermediate position
    // instead of resuming the old one. The remembered obstacle and zone stake are dropped for the
    // same reason.
    a_pNavigation->AccessNext().RemoveAll();
    a_pNavigation->SetLastNegZoneStake(-1);
    a_pNavigation->SetLastObstacleID(bCPropertyID());
    return TSTrue;
}

// Tests whether the pose at the end of Next is reached and, if so, moves it to the front of
// Passed. At the final pose the character must also have finished turning before this returns
// true.
TSBool gCNavigationMapNavigator::ProceedWithStandardTraveling(gCNavigation_PS *        a_pNavigation,
                                                              gCCharacterMovement_PS * a_pMovement, TSBool a_bAdvanced)
{
    TSBool bAhead = TSFalse;
    if (a_bAdvanced)
    {
        if (a_pMovement && !a_pMovement->GetGoalReached(TSTrue, TSTrue, TSFalse))
        {
            NavTravelRestart(a_pNavigation, a_pMovement);
            bAhead = TSTrue;
        }
    }
    else
        bAhead = !a_pNavigation->GetGoalReached();
    if (bAhead)
    {
        // A wanted jump moves the entity directly towards the goal, at most 50 units per request.
        // The flag is cleared below even if there was no geometry entity to move.
        if (a_pNavigation->GetJumpToNextNavPointWanted() && a_pMovement)
        {
            eCGeometryEntity * const pSelf = a_pNavigation->GetGeometryEntity();
            if (pSelf)
            {
                bCVector const vecHere = pSelf->GetWorldPosition();
                bCVector       vecStep = g_NavFlat(a_pMovement->GetLatestGoalPosition() - vecHere);
                TSF32 const    fLength = vecStep.GetMagnitude();
                // With the goal 200 units away the factor is 0.25 and the step 50; at 30 units the
                // whole step is taken. The test also keeps a zero length out of the division.
                if (fLength > 50.0f)
                    vecStep *= 50.0f / fLength;
                pSelf->SetWorldMatrix(bCMatrix(a_pMovement->GetLatestGoalRotation(), vecHere + vecStep));
            }
            a_pNavigation->SetJumpToNextNavPointWanted(TSFalse);
        }
        return TSFalse;
    }
    bTValArray<bCMotion> & arrNext = a_pNavigation->AccessNext();
    if (arrNext.GetCount() > 0)
    {
        bTValArray<bCMotion> const & arrDestination = a_pNavigation->GetDestination();
        // This holds only for the very last pose: one entry left in Next, one destination left,
        // both at the same position. Earlier points are passed without any check of the facing.
        if (arrNext.GetCount() == 1 && arrDestination.GetCount() == 1 &&
            arrNext[0].GetPosition() == arrDestination[0].GetPosition())
        {
            // The movement is asked a second time with a different first argument. Until this also
            // reports true, the character stays under way in its wished mode.
            if (a_bAdvanced && a_pMovement && !a_pMovement->GetGoalReached(TSFalse, TSTrue, TSFalse))
            {
                a_pMovement->SetMovementMode(a_pNavigation->GetWishedMovementMode());
                return TSFalse;
            }
            // A movement that aligns itself to a look-at direction or a target need not face the
            // way the final pose does, so the turn test is skipped for it.
            TSBool const bAligned = a_pMovement && (!a_pMovement->GetAlignmentLookAt().HasZeroMagnitude() ||
                                                    a_pMovement->GetAlignmentTarget());
            if (!bAligned)
            {
                // Still turning towards the final pose?
                bCVector const vecOwn = g_NavFlatDirection(bCVector(0.0f, 0.0f, 0.0f),
                                                           g_NavWorldMatrix(a_pNavigation->GetEntity()).GetZAxis());
                bCVector const vecPose =
                    g_NavFlatDirection(bCVector(0.0f, 0.0f, 0.0f), arrNext[0].GetRotation().GetMatrix().GetZAxis());
                TSF32 fCosine = vecOwn.GetDotProduct(vecPose);
                // Rounding can push the product of two unit vectors just past 1, and acos would
                // then give NaN. That compares false with 1.5 and would end the turn too early.
                fCosine       = fCosine > 1.0f ? 1.0f : (fCosine < -1.0f ? -1.0f : fCosine);
                // The tolerance is 1.5 degrees. A cosine of 0.9997 is about 1.4 degrees and counts
                // as turned; 0.999 is about 2.6 degrees and keeps the character under way.
                if (std::acos(fCosine) * 180.0f / 3.14159265f > 1.5f)
                    return TSFalse;
            }
        }
        // Next is worked off from its end: with A, B, C in it the character walks to C, then B,
        // then A. SetCurrentTarget reads the same end, so the two must agree.
        bCVector const vecReached = arrNext[arrNext.GetCount() - 1].GetPosition();
        a_pNavigation->AccessPassed().InsertAt(0, vecReached);
        bCPropertyID Area;
        bool         bIsPath = false;
        m_Map.GetZone(vecReached, Area, bIsPath, false, true, -1.0f);
        // A point outside any known area does not replace the last useable position, which so
        // keeps naming a place with a valid area.
        if (Area.IsValid())
            a_pNavigation->SetLastUseableNavPosition(vecReached, Area, bIsPath);
        bTValArray<bCVector> & arrPassed = a_pNavigation->AccessPassed();
        // Only the five newest points are kept. The oldest are at the end and are dropped from
        // there.
        while (arrPassed.GetCount() > 5)
            arrPassed.RemoveAt(arrPassed.GetCount() - 1);
        arrNext.RemoveAt(arrNext.GetCount() - 1);
    }
    a_pNavigation->SetGoalReached();
    return TSTrue;
}

// Asks whether the character has to search for a new way while still walking. That is so only if
// the way's first entry is a path, this path is not open, and it offers no open way from the
// present position to the first destination.
TSBool gCNavigationMapNavigator::TestNewWayIsNeeded(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS *, TSBool)
{
    bTValArray<gCNavPath_PS *> const & arrPaths = a_pNavigation->GetCurrentNavPath();
    if (arrPaths.GetCount() == 0 || !arrPaths[0] || arrPaths[0]->GetOpenStatus() ||
        a_pNavigation->GetDestination().GetCount() == 0)
        return TSFalse;
    return !arrPaths[0]->HasOpenWay(g_NavWorldPosition(a_pNavigation->GetEntity()),
                                    a_pNavigation->GetDestination()[0].GetPosition());
}

// Hands the last entry of Next to the movement and the component. A false result makes
// RunNPCNavigation cancel the goto. The two corrections run first because both can replace the
// contents of Next.
TSBool gCNavigationMapNavigator::SetCurrentTarget(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement,
                                                  TSBool a_bAdvanced)
{
    if (RunPreferredPath(a_pNavigation, TSFalse) != bEResult_Ok ||
        RunNavPathEnterAndExitCorrection(a_pNavigation, a_bAdvanced) != bEResult_Ok)
        return TSFalse;
    // Next is read only after the corrections and can be empty by now, so the count is tested
    // before the last entry is taken.
    bTValArray<bCMotion> const & arrNext = a_pNavigation->GetNext();
    if (arrNext.GetCount() == 0)
        return TSFalse;
    bCMotion Pose = arrNext[arrNext.GetCount() - 1];
    if (!Pose.GetPosition().IsValid())
        return TSFalse;
    // The rotation is brought to unit length: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    // A zero rotation cannot be scaled and is replaced by the identity.
    TSF32 const fLength = std::sqrt(Pose.GetRotation().GetSquareMagnitude());
    Pose.SetRotation(fLength > 0.0f ? Pose.GetRotation() * (1.0f / fLength) : NavTravelIdentity());
    if (a_bAdvanced && a_pMovement)
    {
        // OnTheWay is passed before it is set below, so the movement learns whether the character
        // was already travelling when this pose came.
        a_pMovement->SetGoalPose(Pose, a_pNavigation->GetOnTheWay(), TSTrue);
        a_pMovement->SetMovementMode(a_pNavigation->GetWishedMovementMode());
        if (gCDynamicCollisionCircle_PS * const pCircle = a_pNavigation->GetDCC())
            pCircle->DestroyCollisionCirclePSObject();
    }
    // The component gets the pose in both modes, since without the advanced mode it is the one
    // asked whether the goal is reached.
    a_pNavigation->SetGoalPose(Pose, a_bAdvanced);
    a_pNavigation->SetOnTheWay(TSTrue);
    // DetectNextNavPoint and RunPreferredPath measure the facing of a following point from this
    // position.
    a_pNavigation->SetCurrentTarget(Pose.GetPosition());
    return TSTrue;
}

// Adds the next point to the end of Next, from where SetCurrentTarget takes it. Waiting evade
// points come first, then what the navigation path fills in, then the first destination.
bEResult gCNavigationMapNavigator::DetectNextNavPoint(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced)
{
    // The way's first entry decides what the character walks on. It can be null, and the evade
    // detection below is then used instead of a path. Any preferred path is given up.
    if (a_pNavigation->GetCurrentNavPath().GetCount() > 0)
    {
        a_pNavigation->SetNavigationPath(a_pNavigation->GetCurrentNavPath()[0]);
        a_pNavigation->SetPreferredPathPSObject(nullptr);
    }
    bEResult enuResult = bEResult_Ok;
    // Evade points left from an earlier call are used up before anything new is detected.
    if (a_pNavigation->GetEvade().GetCount() == 0)
    {
        if (a_pNavigation->GetNavigationPath())
        {
            // The path is filled in from the newest passed point to the first destination, so both
            // must exist.
            if (a_pNavigation->GetPassed().GetCount() > 0 && a_pNavigation->GetDestination().GetCount() > 0)
                a_pNavigation->FillNextForNavigationPath(a_pNavigation->GetPassed()[0],
                                                         a_pNavigation->GetDestination()[0].GetPosition());
            a_pNavigation->SetPreferredPathPSObject(nullptr);
        }
        else
            enuResult = DetectEvades(a_pNavigation, nullptr, nullptr, a_bAdvanced);
    }
    bCVector vecPoint;
    if (a_pNavigation->GetEvade().GetCount() > 0)
    {
        vecPoint = a_pNavigation->GetEvade()[0];
        // Evade points are taken from the front, one per call. An invalid one is removed as well,
        // so it cannot come up again.
        a_pNavigation->AccessEvade().RemoveAt(0);
        if (!vecPoint.IsValid())
            return bEResult_False;
    }
    else
    {
        // If the path has already put its own points into Next, or there is no destination,
        // nothing is added.
        if (a_pNavigation->GetNext().GetCount() > 0 || a_pNavigation->GetDestination().GetCount() == 0)
            return enuResult;
        bCMotion const First = a_pNavigation->GetDestination()[0];
        if (!First.GetPosition().IsValid())
            return bEResult_False;
        // The last destination is taken over with its own rotation, as this is the pose to end in.
        // Points before it get a facing along the way.
        if (a_pNavigation->GetDestination().GetCount() == 1)
        {
            a_pNavigation->AccessNext().Add(First);
            return enuResult;
        }
        vecPoint = First.GetPosition();
    }
    bCVector const &   vecFrom    = a_pNavigation->GetCurrentTarget();
    // Two equal points give no direction to face, so the identity stands in.
    bCQuaternion const quatFacing = vecPoint == vecFrom ? NavTravelIdentity() : g_NavFacing(vecPoint - vecFrom);
    a_pNavigation->AccessNext().Add(bCMotion(vecPoint, quatFacing));
    return enuResult;
}

// Lets the character use a preferred path of its zone and steps off it when something has to be
// evaded. a_bAgain is true only in the call this method makes to itself; it suppresses the search,
// so the recursion is at most one level deep.
bEResult gCNavigationMapNavigator::RunPreferredPath(gCNavigation_PS * a_pNavigation, TSBool a_bAgain)
{
    gCNavZone_PS * const pZone = g_NavCharacterZone(a_pNavigation);
    if (!pZone)
        return bEResult_Ok;
    if (a_pNavigation->TestNextOnPreferredPath())
    {
        if (a_pNavigation->GetEvade().GetCount() == 0)
        {
            // The remembered obstacle is dropped first, so the detection towards the next point
            // starts without it.
            a_pNavigation->SetLastObstacleID(bCPropertyID());
            bTValArray<bCMotion> const & arrNext = a_pNavigation->GetNext();
            // A local copy, as its address is passed to DetectEvades. The zero vector is not used:
            // with Next empty a null pointer is passed instead.
            bCVector const               vecTo =
                arrNext.GetCount() > 0 ? arrNext[arrNext.GetCount() - 1].GetPosition() : bCVector(0.0f, 0.0f, 0.0f);
            if (DetectEvades(a_pNavigation, nullptr, arrNext.GetCount() > 0 ? &vecTo : nullptr, TSTrue) != bEResult_Ok)
                return bEResult_False;
        }
        if (a_pNavigation->GetEvade().GetCount() > 0)
        {
            bCVector const vecPoint = a_pNavigation->GetEvade()[0];
            a_pNavigation->AccessEvade().RemoveAt(0);
            if (!vecPoint.IsValid())
                return bEResult_False;
            bCVector const & vecFrom = a_pNavigation->GetCurrentTarget();
            // The evade point replaces all of Next, including the remaining points of the
            // preferred path, and so that path is given up as well.
            a_pNavigation->AccessNext().RemoveAll();
            a_pNavigation->AccessNext().Add(
                bCMotion(vecPoint, vecPoint == vecFrom ? NavTravelIdentity() : g_NavFacing(vecPoint - vecFrom)));
            a_pNavigation->SetPreferredPathPSObject(nullptr);
        }
        return bEResult_Ok;
    }
    // The path just left is remembered and skipped in the search, or the character could be sent
    // straight back onto it.
    gCPrefPath_PSObj * const pLeft = a_pNavigation->GetPreferredPathPSObject();
    a_pNavigation->SetPreferredPathPSObject(nullptr);
    if (!a_bAgain)
    {
        gCPrefPath_PSObj * pBest = nullptr;
        TSF32              fBest = 0.0f;
        for (TSI32 i = 0; i < pZone->GetPrefPathPSObjects().GetCount(); ++i)
        {
            gCPrefPath_PSObj * const pRecord = pZone->GetPrefPathPSObjects()[i];
            if (!pRecord || pRecord == pLeft)
                continue;
            TSF32 const fUse = a_pNavigation->TestPreferredPathUse(pRecord);
            // A negative value excludes a path, otherwise the smallest wins and the earlier one
            // keeps a tie. Values of -1, 40, 25 and 25 choose the third path.
            if (fUse >= 0.0f && (!pBest || fUse < fBest))
            {
                pBest = pRecord;
                fBest = fUse;
            }
        }
        if (pBest)
        {
            // The path has to be set before FillNextForPreferredPath, which receives no path as an
            // argument. If it fills Next, the second pass checks the new point for evades; if not,
            // the choice is taken back.
            a_pNavigation->SetPreferredPathPSObject(pBest);
            if (a_pNavigation->FillNextForPreferredPath())
                return RunPreferredPath(a_pNavigation, TSTrue);
            a_pNavigation->SetPreferredPathPSObject(nullptr);
        }
    }
    return bEResult_Ok;
}

// Moves the crossing between zone and path along their border towards the character, so that it
// need not walk through one fixed point. It applies only to a stop before the final one, when that
// stop is the sole entry of Next.
bEResult gCNavigationMapNavigator::RunNavPathEnterAndExitCorrection(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced)
{
    bTValArray<bCVector> const &       arrWay   = a_pNavigation->GetCurrentDestination();
    bTValArray<gCNavPath_PS *> const & arrPaths = a_pNavigation->GetCurrentNavPath();
    bTValArray<bCMotion> const &       arrNext  = a_pNavigation->GetNext();
    if (!a_bAdvanced || arrWay.GetCount() <= 1 || arrNext.GetCount() != 1 || arrNext[0].GetPosition() != arrWay[0])
        return bEResult_Ok;
    // A path at entry 0 is the one the character is on. Without it, entry 1 is the path it is
    // about to enter, if there is one.
    TSBool const   bLeaving = arrPaths.GetCount() > 0 && arrPaths[0];
    gCNavPath_PS * pPath    = bLeaving ? arrPaths[0] : (arrPaths.GetCount() > 1 ? arrPaths[1] : nullptr);
    if (!pPath)
        return bEResult_Ok;
    // Copied because the way's first entry is overwritten at the end.
    bCVector const vecTarget = arrWay[0];
    bCMatrix const matPath   = g_NavWorldMatrix(pPath->GetEntity());
    // Tells whether the target lies on a border: it is the border's centre, or nearly in line with
    // the two margins. For margins at x 0 and 100, a target at x 50 on the line gives a cosine of
    // 1 and matches; moved 50 units sideways it gives about 0.71 from both ends and does not.
    auto const     Matches   = [&](bCVector const & a_vecM1, bCVector const & a_vecM2, bCVector const & a_vecC)
    {
        if (a_vecC == vecTarget)
            return true;
        bCVector const vecMargin = a_vecM2 - a_vecM1;
        for (bCVector const & vecTo : {vecTarget - a_vecM1, vecTarget - a_vecM2})
        {
            TSF32 const fLengths = vecMargin.GetMagnitude() * vecTo.GetMagnitude();
            // The length test skips a margin that coincides with the target, where no angle
            // exists; the other margin then decides.
            if (fLengths > 0.0f && std::fabs(vecMargin.GetDotProduct(vecTo) / fLengths) > 0.99f)
                return true;
        }
        return false;
    };
    bCVector vecM1 = matPath * pPath->GetZoneAIntersectionMargin1();
    bCVector vecM2 = matPath * pPath->GetZoneAIntersectionMargin2();
    if (!Matches(vecM1, vecM2, matPath * pPath->GetZoneAIntersectionCenter()))
    {
        // The B side overwrites the same variables, so afterwards they hold whichever border
        // matched.
        vecM1 = matPath * pPath->GetZoneBIntersectionMargin1();
        vecM2 = matPath * pPath->GetZoneBIntersectionMargin2();
        if (!Matches(vecM1, vecM2, matPath * pPath->GetZoneBIntersectionCenter()))
            return bEResult_Ok;
    }
    // In processing range the collision circle's wanted pose gives the character's place,
    // otherwise the entity's own position does.
    gCDynamicCollisionCircle_PS * const pCircle   = a_pNavigation->GetDCC();
    bCVector const                      vecHere   = pCircle && a_pNavigation->GetIsInProcessingRange()
                                                        ? pCircle->GetWantedPose().GetPosition()
                                                        : g_NavWorldPosition(a_pNavigation->GetEntity());
    bCVector const                      vecBorder = g_NavFlat(vecM2 - vecM1);
    TSF32 const                         fSquare   = vecBorder.GetSquareMagnitude();
    // Margins at one point give no border line: no correction.
    if (!(fSquare > 0.00001f))
        return bEResult_Ok;
    // fS is the character's place along the border, 0 at the first margin and 1 at the second. On
    // a border from x 0 to x 200, a character at x 180 has 0.9. On leaving this is limited to
    // 0.75, so the crossing is at x 150; on entering it stays at x 180.
    TSF32       fS             = g_NavFlat(vecHere - vecM1).GetDotProduct(vecBorder) / fSquare;
    TSF32 const fLow           = bLeaving ? 0.25f : 0.001f;
    TSF32 const fTop           = bLeaving ? 0.75f : 0.999f;
    fS                         = fS < fLow ? fLow : (fS > fTop ? fTop : fS);
    // The full margins are used here rather than the flat border, so the height is interpolated as
    // well.
    bCVector const vecCrossing = vecM1 + (vecM2 - vecM1) * fS;
    // Next must be empty, or DetectNextNavPoint would not add the moved point.
    a_pNavigation->AccessNext().RemoveAll();
    if (a_pNavigation->GetDestination().GetCount() > 0)
        a_pNavigation->AccessDestination()[0] = bCMotion(vecCrossing, NavTravelIdentity());
    // The way's first point gets the same position as the first destination, so the next step does
    // not take the correction for a new goto target.
    a_pNavigation->AccessCurrentDestination()[0] = vecCrossing;
    return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok ? bEResult_Ok : bEResult_False;
}

// Takes the reached stop off all the parallel lists and moves the zone record on. The zone has to
// be settled first, while entry 0 still describes the stop just reached.
void gCNavigationMapNavigator::RemoveCurrentDestination(gCNavigation_PS * a_pNavigation)
{
    bCPropertyID Reached;
    // The stored ID is preferred; the map is searched by position only when the way carries no
    // IDs.
    if (a_pNavigation->GetCurrentDestinationID().GetCount() > 0)
        Reached = a_pNavigation->GetCurrentDestinationID()[0];
    else if (a_pNavigation->GetDestination().GetCount() > 0)
    {
        bool bIsPath = false;
        m_Map.GetZone(a_pNavigation->GetDestination()[0].GetPosition(), Reached, bIsPath, false, false, -1.0f);
    }
    eCEntity * const pCurrent = a_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
    // The record changes only if the area really differs. Otherwise the last zone would be
    // overwritten with the current one and the zone the character came from would be lost.
    if ((!pCurrent && Reached.IsValid()) || (pCurrent && pCurrent->GetID() != Reached))
    {
        a_pNavigation->SetLastZoneEntityProxy(eCEntityProxy(a_pNavigation->GetCurrentZoneEntityProxy()));
        a_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(gCNavigationMap::FindEntity(Reached)));
    }
    // Each list is tested by itself, because their lengths can differ.
    if (a_pNavigation->GetDestination().GetCount() > 0)
        a_pNavigation->AccessDestination().RemoveAt(0);
    if (a_pNavigation->GetCurrentDestination().GetCount() > 0)
        a_pNavigation->AccessCurrentDestination().RemoveAt(0);
    if (a_pNavigation->GetCurrentDestinationID().GetCount() > 0)
        a_pNavigation->AccessCurrentDestinationID().RemoveAt(0);
    if (a_pNavigation->GetCurrentNavPath().GetCount() > 0)
        a_pNavigation->AccessCurrentNavPath().RemoveAt(0);
    bTValArray<gCNavPath_PS *> const & arrPaths = a_pNavigation->GetCurrentNavPath();
    // After the removal, entry 0 describes the next stretch. If that is a path, the character
    // counts as being on it from now on, and the zone just reached becomes the last one.
    if (arrPaths.GetCount() > 0 && arrPaths[0])
    {
        a_pNavigation->SetLastZoneEntityProxy(eCEntityProxy(a_pNavigation->GetCurrentZoneEntityProxy()));
        a_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(arrPaths[0]->GetEntity()));
    }
    a_pNavigation->SetLastObstacleID(bCPropertyID());
    a_pNavigation->SetLastNegZoneStake(-1);
}

// The world entity is found through its remembered ID and searched by name only when that ID no
// longer leads to an entity. The result is 0 when there is no world entity or it has no clock.
TSU32 gCNavigationMapNavigator::GetWorldClockSeconds()
{
    eCEntity * pWorld = gCNavigationMap::FindEntity(m_WorldClockID);
    if (!pWorld)
    {
        eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
        pWorld         = pScene ? pScene->GetEntityByName(bCString(gCWorld::ms_pcWorldEntityName)) : nullptr;
        // If the search finds nothing an invalid ID is stored, and the next call tries again.
        m_WorldClockID = pWorld ? pWorld->GetID() : bCPropertyID();
    }
    gCClock_PS const * const pClock =
        pWorld ? static_cast<gCClock_PS const *>(pWorld->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
    return pClock ? pClock->GetTimeStampInSeconds() : 0;
}

// Settles the goto after the last stop was removed. The status is set as for a success first and
// replaced when the character turns out to be too far away.
void gCNavigationMapNavigator::RunArrivedAtFinalDestination(gCNavigation_PS * a_pNavigation,
                                                            bCVector const &  a_vecLastPassed)
{
    a_pNavigation->SetGotoStatus(a_pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunningToSpecialTarget
                                     ? gEGotoStatus_GotoFree
                                     : gEGotoStatus_GotoIdle);
    a_pNavigation->SetOnTheWay(TSFalse);
    bCVector const vecHere = g_NavWorldPosition(a_pNavigation->GetEntity());
    // The flat distance to the last passed point must be under 100 units; height is judged
    // separately against the target entity.
    if (g_NavFlatDistance(vecHere, a_vecLastPassed) < 100.0f)
    {
        TSBool                bArrived = TSTrue;
        eCEntityProxy const & Target   = a_pNavigation->GetWishedTargetEntityProxy();
        eCEntity * const      pTarget  = Target.GetEntityID().IsValid() ? Target.GetEntity() : nullptr;
        // A target 250 units above the character is too far even at a flat distance of 0. Without
        // a target entity there is no height test.
        if (pTarget && !(std::fabs(g_NavWorldPosition(pTarget).GetY() - vecHere.GetY()) < 200.0f))
        {
            bArrived = TSFalse;
            CancelNavigation(a_pNavigation, TSFalse, TSFalse, gEGotoStatus_GotoArrivedTooFar);
        }
        if (bArrived)
        {
            a_pNavigation->SetIsOnDestination(TSTrue);
            a_pNavigation->SetIsOnDestinationTimeStamp(GetWorldClockSeconds());
        }
    }
    else
    {
        a_pNavigation->SetOnTheWay(TSFalse);
        a_pNavigation->SetIsOnDestination(TSFalse);
        a_pNavigation->AccessDestination().RemoveAll();
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoArrivedTooFar);
    }
    // The target is recorded as reached in both outcomes, so the status has to be looked at to
    // tell them apart.
    a_pNavigation->SetReachedTargetEntityProxy(a_pNavigation->GetWishedTargetEntityProxy());
    a_pNavigation->SetCurrentAniDirection(a_pNavigation->GetNextAniDirection());
}

// Ends a goto with the given status. The way's points and Passed stay, and Next does too unless
// a_bClearNext is set.
void gCNavigationMapNavigator::CancelNavigation(gCNavigation_PS * a_pNavigation, TSBool a_bOnDestination,
                                                TSBool a_bClearNext, TSI32 a_iStatus)
{
    if (!a_pNavigation)
        return;
    a_pNavigation->SetOnTheWay(TSFalse);
    a_pNavigation->SetIsOnDestination(a_bOnDestination);
    a_pNavigation->AccessDestination().RemoveAll();
    if (a_bClearNext)
        a_pNavigation->AccessNext().RemoveAll();
    // 16 means that the present goto status is kept.
    if (a_iStatus != 16)
        a_pNavigation->SetGotoStatus(static_cast<gEGotoStatus>(a_iStatus));
}

// --- final target ---------------------------------------------------------------------------------------

signed char gCNavigationMapNavigator::DetectFinalTarget(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced)
{
    bTValArray<bCMotion> const & arrNext        = a_pNavigation->GetNext();
    bTValArray<bCMotion> const & arrDestination = a_pNavigation->GetDestination();
    // The final pose is worked out only when one destination is left and the next point to walk to
    // is that destination; before that the answer is 0.
    if (arrNext.GetCount() == 0 || arrDestination.GetCount() != 1 ||
        arrNext[arrNext.GetCount() - 1].GetPosition() != arrDestination[0].GetPosition())
        return 0;
    eCEntityProxy    Target  = a_pNavigation->GetWishedTargetEntityProxy();
    eCEntity * const pTarget = Target.GetEntityID().IsValid() ? Target.GetEntity() : nullptr;
    // A goto to a bare position has no entity to stand at, so the destination is final as it is.
    if (!pTarget)
        return 1;
    gCNavOffset_PS * const pOffset =
        static_cast<gCNavOffset_PS *>(pTarget->GetPropertySet(eEPropertySetType_NavOffset));
    gCAIHelper_FreePoint_PS * const pFreePoint =
        static_cast<gCAIHelper_FreePoint_PS *>(pTarget->GetPropertySet(eEPropertySetType_AIHelper_FreePoint));
    gCNavigation_PS * const pTargetNavigation =
        static_cast<gCNavigation_PS *>(pTarget->GetPropertySet(eEPropertySetType_Navigation));
    TSBool bDone = TSFalse;
    // The order of the cases matters: offset poses win over everything else, and a free point
    // counts only on a target without navigation of its own. Any other entity is approached up to
    // 75 units.
    if (pOffset && pOffset->GetOffsetPose().GetCount() > 0)
    {
        a_pNavigation->AccessNext().RemoveAll();
        bDone = pOffset->GetOffsetCircle()
                    ? DetectFinalTargetAsOffsetOnCircle(a_pNavigation, pOffset, Target, a_bAdvanced)
                    : DetectFinalTargetAsOffset(a_pNavigation, pOffset, Target, a_bAdvanced);
    }
    else if (pFreePoint && !pTargetNavigation)
        bDone = DetectFinalTargetAsFreePoint(a_pNavigation, pFreePoint, Target, a_bAdvanced);
    else if (pTargetNavigation)
        bDone = DetectFinalTargetAsNPC(a_pNavigation, pTargetNavigation, Target, a_bAdvanced);
    else
        bDone = DetectFinalTargetAsCollisionCircleOffset(a_pNavigation, a_bAdvanced, 75.0f);
    // A detection that fails becomes -1, which makes RunNPCNavigation cancel the goto.
    return bDone ? 1 : -1;
}

// Picks the target's offset pose nearest to the character within its present area and makes it the
// final pose. If none lies in the area the result is false and the goto ends.
TSBool gCNavigationMapNavigator::DetectFinalTargetAsOffset(gCNavigation_PS * a_pNavigation, gCNavOffset_PS * a_pOffset,
                                                           eCEntityProxy & a_Target, TSBool a_bAdvanced)
{
    if (!a_pNavigation || !a_pOffset)
        return TSFalse;
    eCEntity * const pTarget = a_Target.GetEntity();
    if (!pTarget)
        return TSFalse;
    bool bLookedUpPath = false;
    // The target must lie in a known area, unless it is a door or the navigation already has a
    // final target.
    if (!a_pNavigation->GetHasFinalTarget() && !pTarget->GetPropertySet(eEPropertySetType_Door))
    {
        eCEntityProxy TargetArea;
        m_Map.GetZone(*pTarget, TargetArea, bLookedUpPath, false, true);
        if (!TargetArea.GetEntity())
            return TSFalse;
    }
    // The area is the current zone or, without one, the area around the newest passed point. If
    // neither is found, the destination is kept as it stands.
    eCEntity * pArea = a_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
    if (!pArea && a_pNavigation->GetPassed().GetCount() > 0)
    {
        bCPropertyID AreaID;
        m_Map.GetZone(a_pNavigation->GetPassed()[0], AreaID, bLookedUpPath, false, false, -1.0f);
        pArea = gCNavigationMap::FindEntity(AreaID);
    }
    if (!pArea)
    {
        a_pNavigation->SetFinalTargetDetected(TSTrue);
        return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok;
    }
    // The area's kind: a path when its entity carries a path component and
    // no zone component.
    gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone));
    gCNavPath_PS * const pPath =
        pZone ? nullptr : static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath));
    bCMatrix const matTarget = g_NavWorldMatrix(pTarget);
    bCVector const vecHere   = g_NavWorldPosition(a_pNavigation->GetEntity());
    TSI32          iBest     = -1;
    TSF32          fBest     = 0.0f;
    bCVector       vecBest;
    for (TSI32 i = 0; i < a_pOffset->GetOffsetPose().GetCount(); ++i)
    {
        bCVector const vecPose = matTarget * a_pOffset->GetOffsetPose()[i].GetPosition();
        // In a zone or on a path the pose has to lie inside it. An area entity with neither
        // component accepts each pose.
        TSBool const   bIn =
            pZone ? pZone->Test3DPointInZone(vecPose, TSTrue) : (pPath ? pPath->Test3DPointOnPath(vecPose) : TSTrue);
        if (!bIn)
            continue;
        TSF32 const fDistance = g_NavFlatDistance(vecPose, vecHere);
        if (iBest < 0 || fDistance < fBest)
        {
            iBest   = i;
            fBest   = fDistance;
            vecBest = vecPose;
        }
    }
    if (iBest < 0)
        return TSFalse;
    bCMotion const & Pose = a_pOffset->GetOffsetPose()[iBest];
    NavTravelSetFinal(
        a_pNavigation,
        bCMotion(vecBest, g_NavTurn(g_NavWorldRotation(pTarget).GetProduct(Pose.GetRotation()), s_fNavTravelPoseTurn)));
    bTValArray<gEDirection> const & arrDirections = a_pOffset->GetAniDirection();
    gEDirection                     enuDirection  = gEDirection(1);
    // Directions belong to poses by index. When the list is too short its first entry decides: 3
    // gives 4, 4 gives 3, and anything else or an empty list leaves 1. So with the single entry 3,
    // the second pose gets 4.
    if (iBest < arrDirections.GetCount())
        enuDirection = arrDirections[iBest];
    else if (arrDirections.GetCount() > 0 && arrDirections[0] == gEDirection(3))
        enuDirection = gEDirection(4);
    else if (arrDirections.GetCount() > 0 && arrDirections[0] == gEDirection(4))
        enuDirection = gEDirection(3);
    a_pNavigation->SetNextAniDirection(enuDirection);
    a_pNavigation->AccessNext().RemoveAll();
    // Next serves as a scratch list here. A pose found by the collision circle search becomes an
    // extra stop before the final one, and the list is emptied again so that DetectNextNavPoint
    // can fill it.
    AddCollisionCircleOffset(a_pNavigation->AccessNext(), vecBest, vecHere, TSTrue);
    if (a_pNavigation->GetNext().GetCount() > 0)
        NavTravelInsertFirst(a_pNavigation, a_pNavigation->GetNext()[0]);
    a_pNavigation->AccessNext().RemoveAll();
    // Set already here, so that the detection does not run again when the extra stop has been
    // passed.
    a_pNavigation->SetFinalTargetDetected(TSTrue);
    return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok;
}

// Uses only the first offset pose and treats its flat distance to the target as a radius. The
// final point lies on that circle on the character's side: with radius 120 and the character 500
// units away along z, it is 120 units along z from the target.
TSBool gCNavigationMapNavigator::DetectFinalTargetAsOffsetOnCircle(gCNavigation_PS * a_pNavigation,
                                                                   gCNavOffset_PS * a_pOffset, eCEntityProxy & a_Target,
                                                                   TSBool a_bAdvanced)
{
    if (!a_pNavigation || !a_pOffset || a_pOffset->GetOffsetPose().GetCount() == 0)
        return TSFalse;
    eCEntity * const pTarget = a_Target.GetEntity();
    if (!pTarget)
        return TSFalse;
    bCMatrix const   matTarget = g_NavWorldMatrix(pTarget);
    bCVector const   vecTarget = matTarget.GetTranslation();
    bCMotion const & Pose      = a_pOffset->GetOffsetPose()[0];
    bCVector const   vecC      = g_NavFlatDirection(vecTarget, NavTravelReference(a_pNavigation));
    bCVector const   vecV      = g_NavFlat(vecTarget - matTarget * Pose.GetPosition());
    TSF32 const      fR        = vecV.GetMagnitude();
    // The pose's rotation is turned by the angle between its own direction to the target and the
    // direction in which the character stands, so it keeps its relation to the target around the
    // circle.
    TSF32 const      fAngle    = g_NavSignedAngle(g_NavFlatDirection(bCVector(0.0f, 0.0f, 0.0f), vecV), vecC);
    NavTravelSetFinal(
        a_pNavigation,
        bCMotion(vecTarget + vecC * fR, g_NavTurn(g_NavWorldRotation(pTarget).GetProduct(Pose.GetRotation()), fAngle)));
    a_pNavigation->SetNextAniDirection(a_pOffset->GetAniDirection().GetCount() > 0 ? a_pOffset->GetAniDirection()[0]
                                                                                   : gEDirection(1));
    a_pNavigation->SetFinalTargetDetected(TSTrue);
    return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok;
}

// Stops in front of another character, facing it, with the two collision circles just apart.
TSBool gCNavigationMapNavigator::DetectFinalTargetAsNPC(gCNavigation_PS * a_pNavigation,
                                                        gCNavigation_PS * a_pTargetNavigation, eCEntityProxy & a_Target,
                                                        TSBool a_bAdvanced)
{
    if (!a_pNavigation || !a_pTargetNavigation)
        return TSFalse;
    eCEntity * const                    pTarget    = a_Target.GetEntity();
    gCDynamicCollisionCircle_PS * const pOwnCircle = a_pNavigation->GetDCC();
    gCDynamicCollisionCircle_PS * const pItsCircle = a_pTargetNavigation->GetDCC();
    // Without both circles and a known zone for the other character no gap can be worked out. The
    // destination then stays as it is and still counts as final.
    if (!pTarget || !pOwnCircle || !pItsCircle || !a_pTargetNavigation->GetCurrentZoneEntityProxy().GetEntity())
        return TSTrue;
    bCVector const vecTarget    = g_NavWorldPosition(pTarget);
    bCVector const vecDirection = g_NavFlatDirection(NavTravelReference(a_pNavigation), vecTarget);
    // Radii of 40 and 35 give a gap of 76 between the centres, which leaves 1 unit between the
    // circles.
    TSF32 const    fGap         = pItsCircle->GetCurrentRadius() + pOwnCircle->GetCurrentRadius() + 1.0f;
    NavTravelSetFinal(a_pNavigation, bCMotion(vecTarget - vecDirection * fGap, g_NavFacing(vecDirection)));
    a_pNavigation->AccessNext().RemoveAll();
    a_pNavigation->SetFinalTargetDetected(TSTrue);
    return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok;
}

// Keeps the free point as the final pose and, if the zone offers a gateway through the collision
// circles around it, adds that as a stop before it. Without an entity, zone or gateway the
// destination is used directly, which is also a success.
TSBool gCNavigationMapNavigator::DetectFinalTargetAsFreePoint(gCNavigation_PS *         a_pNavigation,
                                                              gCAIHelper_FreePoint_PS * a_pFreePoint,
                                                              eCEntityProxy & a_Target, TSBool a_bAdvanced)
{
    if (!a_pNavigation || !a_pFreePoint)
        return TSFalse;
    eCEntity * const pTarget = a_Target.GetEntity();
    if (!pTarget)
        return TSTrue;
    eCEntity * pArea = a_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
    if (!pArea && a_pNavigation->GetPassed().GetCount() > 0)
    {
        bCPropertyID AreaID;
        bool         bIsPath = false;
        m_Map.GetZone(a_pNavigation->GetPassed()[0], AreaID, bIsPath, false, false, -1.0f);
        pArea = gCNavigationMap::FindEntity(AreaID);
    }
    gCNavZone_PS * const pZone =
        pArea ? static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
    if (!pZone)
        return TSTrue;
    bCMatrix const matPoint = g_NavWorldMatrix(pTarget);
    bCVector       vecGateway;
    TSBool         bGateway = TSFalse;
    // The sides are tried in the order 0, -1, 1, and the first gateway found is kept.
    for (TSI32 iSide : {0, -1, 1})
        if (!bGateway)
            bGateway = pZone->DetectCollisionCircleGateway(matPoint, vecGateway, iSide);
    if (bGateway)
    {
        // The character faces the free point from the gateway.
        NavTravelInsertFirst(a_pNavigation, bCMotion(vecGateway, g_NavFacing(matPoint.GetTranslation() - vecGateway)));
        a_pNavigation->AccessNext().RemoveAll();
        DetectNextNavPoint(a_pNavigation, a_bAdvanced);
    }
    return TSTrue;
}

TSBool gCNavigationMapNavigator::DetectFinalTargetAsCollisionCircleOffset(gCNavigation_PS * a_pNavigation,
                                                                          TSBool a_bAdvanced, TSF32 a_fDistance)
{
    if (!a_pNavigation || a_pNavigation->GetDestination().GetCount() == 0)
        return TSFalse;
    bTValArray<bCMotion> & arrDestination = a_pNavigation->AccessDestination();
    // Copied because NavTravelSetFinal overwrites this entry, while the distances below are still
    // measured from the original target.
    bCMotion const         Final          = arrDestination[arrDestination.GetCount() - 1];
    bCVector const         vecHere        = g_NavWorldPosition(a_pNavigation->GetEntity());
    a_pNavigation->AccessNext().RemoveAll();
    AddCollisionCircleOffset(a_pNavigation->AccessNext(), Final.GetPosition(), vecHere, TSFalse);
    if (a_pNavigation->GetNext().GetCount() > 0)
    {
        bCMotion Pose = a_pNavigation->GetNext()[0];
        // A pose too near the target is moved back on the same bearing: with a distance of 75, one
        // that lies 50 units away is put at 75. A pose farther out is kept.
        if (g_NavFlatDistance(Pose.GetPosition(), Final.GetPosition()) < a_fDistance)
            Pose.SetPosition(Final.GetPosition() -
                             g_NavFlatDirection(Pose.GetPosition(), Final.GetPosition()) * a_fDistance);
        NavTravelSetFinal(a_pNavigation, Pose);
        a_pNavigation->AccessNext().RemoveAll();
    }
    else if (a_fDistance > 0.0f)
    {
        // Without a pose from the collision circles the character stops the given distance short
        // of the target, on the line from its reference point. If it is already there no direction
        // exists and the destination stays unchanged.
        bCVector const vecDirection = g_NavFlatDirection(NavTravelReference(a_pNavigation), Final.GetPosition());
        if (!vecDirection.HasZeroMagnitude())
            NavTravelSetFinal(a_pNavigation,
                              bCMotion(Final.GetPosition() - vecDirection * a_fDistance, g_NavFacing(vecDirection)));
    }
    a_pNavigation->SetFinalTargetDetected(TSTrue);
    return DetectNextNavPoint(a_pNavigation, a_bAdvanced) == bEResult_Ok;
}

// Lets the zone around the target add its poses to the list. Nothing is added when the target lies
// on a path or outside any area, so callers test the count afterwards instead of a result.
void gCNavigationMapNavigator::AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses, bCVector const & a_vecTarget,
                                                        bCVector const & a_vecFrom, TSBool a_bUseFrom)
{
    bCPropertyID AreaID;
    bool         bIsPath = false;
    if (m_Map.GetZone(a_vecTarget, AreaID, bIsPath, false, false, -1.0f) != bEResult_Ok || !AreaID.IsValid() || bIsPath)
        return;
    eCEntity * const     pArea = gCNavigationMap::FindEntity(AreaID);
    gCNavZone_PS * const pZone =
        pArea ? static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
    if (pZone)
        pZone->AddCollisionCircleOffset(a_arrPoses, a_vecTarget, a_vecFrom, a_bUseFrom);
}
