// The navigator's goto preparation: start and goal placed on the map, the
// gotos that need no map search, and the reachability checks.

#include <cmath>

#include "bedrock/math/ts_line.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_door_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigatorgeometry.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/npc/ts_party_ps.h"

namespace
{
    // The turn that makes an offset pose face its target.
    constexpr TSF32 s_fNavGotoPoseTurn = 3.14f;

    // Accepts a null entity and passes the null on, so callers need to test only the returned
    // property set, not the entity first.
    gCNavOffset_PS * NavGotoOffset(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCNavOffset_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_NavOffset))
                         : nullptr;
    }

    // The pose's facing in the world, turned to face the target.
    bCQuaternion NavGotoPoseFacing(eCEntity const * a_pTarget, bCMotion const & a_Pose)
    {
        // The pose is stored relative to the target, so its rotation is multiplied onto the
        // target's world rotation before the turn is applied.
        return g_NavTurn(g_NavWorldRotation(a_pTarget).GetProduct(a_Pose.GetRotation()), s_fNavGotoPoseTurn);
    }

    // The animation direction of a chosen offset pose: its own entry, else 1,
    // except that a first entry of 3 gives 4 and one of 4 gives 3.
    gEDirection NavGotoPoseDirection(gCNavOffset_PS const & a_Offset, TSI32 a_iPose)
    {
        // The pose index is also the index into the direction list, which may be shorter than the
        // pose list. With the single entry 3, pose 0 gives 3 while pose 1 has no entry of its own
        // and gives 4.
        bTValArray<gEDirection> const & arrDirections = a_Offset.GetAniDirection();
        if (a_iPose >= 0 && a_iPose < arrDirections.GetCount())
            return arrDirections[a_iPose];
        if (arrDirections.GetCount() > 0 && arrDirections[0] == gEDirection(3))
            return gEDirection(4);
        if (arrDirections.GetCount() > 0 && arrDirections[0] == gEDirection(4))
            return gEDirection(3);
        return gEDirection(1);
    }

    // Used where no pose is picked by index: for a target with exactly one pose and for an offset
    // circle. An empty list gives 1.
    gEDirection NavGotoFirstDirection(gCNavOffset_PS const & a_Offset)
    {
        return a_Offset.GetAniDirection().GetCount() > 0 ? a_Offset.GetAniDirection()[0] : gEDirection(1);
    }

    // Looks at the entity itself and its direct children. A door deeper in the hierarchy is not
    // found.
    TSBool NavGotoHasDoor(eCEntity * a_pEntity)
    {
        if (!a_pEntity)
            return TSFalse;
        if (a_pEntity->GetPropertySet(eEPropertySetType_Door))
            return TSTrue;
        for (eCNode * pChild = a_pEntity->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        {
            // A child node need not be an entity. The cast gives null for other nodes and the loop
            // passes over them.
            eCEntity * const pChildEntity = dynamic_cast<eCEntity *>(pChild);
            if (pChildEntity && pChildEntity->GetPropertySet(eEPropertySetType_Door))
                return TSTrue;
        }
        return TSFalse;
    }

    // The net of the area, 0 when the entity or its component is missing.
    TSU32 NavGotoNetIndex(bCPropertyID const & a_AreaID, TSBool a_bIsPath)
    {
        // The 0 returned on failure doubles as "no net": CanGoto refuses it even when both sides
        // have it, and FindWay turns it into -1.
        eCEntity * const pArea = gCNavigationMap::FindEntity(a_AreaID);
        if (!pArea)
            return 0;
        if (a_bIsPath)
        {
            gCNavPath_PS const * const pPath =
                static_cast<gCNavPath_PS const *>(pArea->GetPropertySet(eEPropertySetType_NavPath));
            return pPath ? pPath->GetNetIndex() : 0;
        }
        gCNavZone_PS const * const pZone =
            static_cast<gCNavZone_PS const *>(pArea->GetPropertySet(eEPropertySetType_NavZone));
        return pZone ? pZone->GetNetIndex() : 0;
    }

    // Leaves exactly one pose in the array. The pose passed in must not be an element of that
    // array, because the array is emptied before the pose is added.
    void NavGotoReplace(bTValArray<bCMotion> & a_arrPoses, bCMotion const & a_Pose)
    {
        a_arrPoses.RemoveAll();
        a_arrPoses.Add(a_Pose);
    }
} // namespace

// Places start and goal in areas and then takes one of three ways: a direct goto for the player, a
// simple way inside one area, or a search across areas. bEResult_False does not always mean an
// error, since it is also returned when there is nowhere left to go; the goto status tells most of
// these cases apart. a_bFreeGotoWanted is raised when an entity other than the player starts
// outside the areas.
bEResult gCNavigationMapNavigator::FindWay(gCNavigation_PS * a_pNavigation, TSBool & a_bFreeGotoWanted)
{
    a_bFreeGotoWanted = TSFalse;
    if (!a_pNavigation)
        return bEResult_False;
    eCEntity * const pSelf = a_pNavigation->GetEntity();
    if (gCDynamicCollisionCircle_PS * const pCircle = a_pNavigation->GetDCC())
        pCircle->DestroyCollisionCirclePSObject();
    // Clears the results of an earlier goto. The wished destination and the passed positions are
    // kept, as they are the input for what follows.
    a_pNavigation->AccessCurrentDestination().RemoveAll();
    a_pNavigation->AccessCurrentDestinationID().RemoveAll();
    a_pNavigation->AccessCurrentNavPath().RemoveAll();
    a_pNavigation->SetHasFinalTarget(TSFalse);
    // The first passed position serves as the start below, so the list must not be empty. If it
    // already holds entries, the way starts from the oldest one and not from where the entity
    // stands now.
    if (a_pNavigation->GetPassed().GetCount() == 0)
        a_pNavigation->AccessPassed().Add(g_NavWorldPosition(pSelf));
    bTValArray<bCMotion> & arrDestination = a_pNavigation->AccessDestination();
    // Having no destination counts as having arrived, yet the result is bEResult_False because no
    // way was built.
    if (arrDestination.GetCount() == 0)
    {
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
        a_pNavigation->SetIsOnDestination(TSTrue);
        return bEResult_False;
    }
    // Only the first destination is followed. Removing from the end keeps index 0 in place.
    while (arrDestination.GetCount() > 1)
        arrDestination.RemoveAt(arrDestination.GetCount() - 1);

    // Start and goal are copies. Code that moves the goal later has to update both vecGoal and the
    // first destination, or the search and the stored destination would disagree.
    bCVector         vecStart = a_pNavigation->GetPassed()[0];
    bCVector         vecGoal  = arrDestination[0].GetPosition();
    eCEntity * const pTarget  = a_pNavigation->GetWishedTargetEntityProxy().GetEntity();
    bCString const   strTargetName(pTarget ? pTarget->GetName() : bCString("N/A"));

    gCSession * const        pSession        = gCSession::GetInstance();
    // Without a session there is no player, and the player flags below all come out false, so
    // every entity is handled as an ordinary one.
    eCEntity * const         pPlayer         = pSession ? pSession->GetPlayer() : nullptr;
    TSBool const             bIsPlayer       = pPlayer && pSelf == pPlayer;
    TSBool const             bTargetIsPlayer = pPlayer && pTarget == pPlayer;
    gCParty_PS const * const pParty =
        pSelf ? static_cast<gCParty_PS const *>(pSelf->GetPropertySet(eEPropertySetType_Party)) : nullptr;
    TSBool const bPlayerLeadsParty =
        !bTargetIsPlayer && pParty && pPlayer && pParty->GetPartyLeaderEntity().GetEntity() == pPlayer;
    // Paths reserved for the player as target are opened to an entity heading for the player, or
    // to one whose party the player leads.
    TSBool const bPlayerPathsAllowed = bTargetIsPlayer || bPlayerLeadsParty;

    TSBool bSpecialPlayerGoto = TSFalse;
    TSBool bDoor              = TSFalse;
    // This has to run before the goal is looked up, because the door check may move vecGoal and
    // the first destination onto the target's offset pose.
    if (bIsPlayer && pTarget)
    {
        bSpecialPlayerGoto = DetectSpecialPlayerGoto(a_pNavigation);
        if (!bSpecialPlayerGoto)
            bDoor = DetectDoorAsInteractObject(a_pNavigation, vecGoal);
    }

    bCPropertyID StartID;
    bool         bStartIsPath = false;
    // A point that is no number cannot be looked up.
    if (!vecStart.IsValid() || !vecGoal.IsValid() ||
        m_Map.GetZone(vecStart, StartID, bStartIsPath, false, true, -1.0f) != bEResult_Ok)
    {
        // Cancelled is meant for a failed lookup. A point that merely lies in no area comes back
        // with bEResult_Ok and an invalid ID, which is handled further down.
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoCancelled);
        return bEResult_False;
    }
    bCPropertyID GoalID;
    bool         bGoalIsPath = false;
    // For a door the lookup is skipped and GoalID stays invalid. That is harmless because bDoor
    // alone already leads to the player branch.
    if (!bDoor)
    {
        if (m_Map.GetZone(vecGoal, GoalID, bGoalIsPath, false, true, -1.0f) != bEResult_Ok)
        {
            a_pNavigation->SetGotoStatus(gEGotoStatus_GotoCancelled);
            return bEResult_False;
        }
        // The goal point itself lies in no area, so the target's offset poses are tried in list
        // order and the first one inside an area becomes the goal. Nearness plays no part. Targets
        // with an offset circle are left out, since their poses are not fixed standing places.
        gCNavOffset_PS * const pOffset = NavGotoOffset(pTarget);
        if (!GoalID.IsValid() && pOffset && !pOffset->GetOffsetCircle())
        {
            bCMatrix const matTarget = g_NavWorldMatrix(pTarget);
            for (TSI32 i = 0; i < pOffset->GetOffsetPose().GetCount(); ++i)
            {
                bCVector const vecPose = matTarget * pOffset->GetOffsetPose()[i].GetPosition();
                bCPropertyID   PoseID;
                bool           bPoseIsPath = false;
                m_Map.GetZone(vecPose, PoseID, bPoseIsPath, false, true, -1.0f);
                if (PoseID.IsValid())
                {
                    vecGoal     = vecPose;
                    GoalID      = PoseID;
                    bGoalIsPath = bPoseIsPath;
                    // Only the position moves; the destination keeps the rotation it was given.
                    arrDestination[0].SetPosition(vecPose);
                    break;
                }
            }
        }
    }

    TSBool bPlayerBranch = TSFalse;
    if (!StartID.IsValid())
    {
        if (arrDestination.GetCount() == 1)
        {
            // When the player stands outside the areas and the goal is on a path, the map search
            // is skipped and the player is sent straight to the goal.
            if (bIsPlayer && GoalID.IsValid() && bGoalIsPath)
                bPlayerBranch = TSTrue;
            else
            {
                // The way starts at the last position known to be usable, in the area stored with
                // it. That position also becomes the next point, so the entity first has to get
                // back there. StartID may still be invalid afterwards, which the end of the method
                // reports as a start outside the areas.
                vecStart     = a_pNavigation->GetLastUseableNavPosition();
                bStartIsPath = a_pNavigation->GetLastUseableNavZoneID(StartID) != TSFalse;
                NavGotoReplace(a_pNavigation->AccessNext(), bCMotion(vecStart, g_NavWorldRotation(pSelf)));
                if (!bIsPlayer)
                {
                    // With both the entity and the player outside the areas there is nothing to
                    // search between. The next point just set is withdrawn, and the goto status
                    // stays as it was.
                    if (bTargetIsPlayer && !GoalID.IsValid())
                    {
                        a_pNavigation->AccessNext().RemoveAll();
                        return bEResult_False;
                    }
                    a_bFreeGotoWanted = TSTrue;
                }
            }
        }
        else if (!bIsPlayer)
        {
            a_pNavigation->SetGotoStatus(gEGotoStatus_GotoStartOutsideArea);
            return bEResult_False;
        }
    }

    if (!bPlayerBranch && (bSpecialPlayerGoto || bDoor || !GoalID.IsValid()))
    {
        // A target whose goal lies in no area gets one more chance: PrepareSpecialTargetGoto may
        // supply another goal and area, and the search below then goes on with them. Without a
        // target, or for a special player goto or a door, the player branch takes over.
        if (!bSpecialPlayerGoto && !bDoor && arrDestination.GetCount() == 1 && pTarget)
        {
            TSBool bDone = TSFalse;
            if (PrepareSpecialTargetGoto(a_pNavigation, vecStart, vecGoal, GoalID, bGoalIsPath, strTargetName, bDone) !=
                bEResult_Ok)
                return bEResult_False;
        }
        else
            bPlayerBranch = TSTrue;
    }
    if (bPlayerBranch)
    {
        // The branch can also be reached by other entities, for instance with a goal outside the
        // areas and no target. They have no direct goto and end here.
        if (bIsPlayer)
        {
            a_bFreeGotoWanted = TSFalse;
            return PrepareSpecialPlayerGoto(a_pNavigation, vecGoal, strTargetName);
        }
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoTargetOutsideArea);
        return bEResult_False;
    }

    // -1 means that no net is wanted. Resetting it first keeps the value of an earlier failed goto
    // from surviving a successful one.
    a_pNavigation->SetWantedNetIndex(-1);
    if (StartID.IsValid() && GoalID.IsValid())
    {
        TSBool const bStartPath = bStartIsPath;
        TSBool const bGoalPath  = bGoalIsPath;
        // Within one area no chain of neighbouring areas is needed, so the simple build is enough.
        if (StartID == GoalID)
            return FindAndBuildWaySimple(a_pNavigation, StartID, vecStart, vecGoal, bStartPath, strTargetName);
        bEResult const enuResult = FindAndBuildWayAdvanced(a_pNavigation, StartID, GoalID, vecStart, vecGoal,
                                                           bStartPath, bGoalPath, strTargetName, bPlayerPathsAllowed);
        if (enuResult != bEResult_Ok)
        {
            // After a failed search the goal's net is remembered. Net 5 is stored as 5, while net
            // 0 or a goal area without an entity is stored as -1.
            TSU32 const u32Net = NavGotoNetIndex(GoalID, bGoalPath);
            a_pNavigation->SetWantedNetIndex(
                gCNavigationMap::FindEntity(GoalID) && u32Net != 0 ? static_cast<TSI32>(u32Net) : -1);
        }
        return enuResult;
    }
    // At least one ID is invalid here. A valid goal therefore means that the start is the one
    // outside.
    a_pNavigation->SetGotoStatus(GoalID.IsValid() ? gEGotoStatus_GotoStartOutsideArea
                                                  : gEGotoStatus_GotoTargetOutsideArea);
    return bEResult_False;
}

// Decides whether the player may go straight to the target without a map search. That holds for a
// target without offset poses of its own, or for one with a single pose if the player already
// stands on the pose's side of it.
TSBool gCNavigationMapNavigator::DetectSpecialPlayerGoto(gCNavigation_PS * a_pNavigation)
{
    eCEntity * const             pTarget = a_pNavigation->GetWishedTargetEntityProxy().GetEntity();
    gCNavOffset_PS const * const pOffset = NavGotoOffset(pTarget);
    if (!pOffset)
        return TSTrue;
    // A circle or a choice of several poses has no single side to compare with, so the normal
    // handling goes on.
    if (pOffset->GetOffsetCircle() || pOffset->GetOffsetPose().GetCount() != 1)
        return TSFalse;
    bCMatrix const matTarget = g_NavWorldMatrix(pTarget);
    bCVector const vecTarget = matTarget.GetTranslation();
    bCVector const vecPose   = matTarget * pOffset->GetOffsetPose()[0].GetPosition();
    bCVector const vecA      = g_NavFlatDirection(vecTarget, vecPose);
    bCVector const vecB      = g_NavFlatDirection(vecTarget, g_NavWorldPosition(a_pNavigation->GetEntity()));
    // Both directions start at the target. For unit vectors 0.2588 is the cosine of 75 degrees: a
    // player 60 degrees off the pose gives 0.5 and passes, one 80 degrees off gives about 0.17 and
    // does not.
    return vecA.GetDotProduct(vecB) > 0.2588f;
}

// Does more than detect. For a target with exactly one pose it moves the goal and the first
// destination onto that pose and returns false, even if the target has a door. The door test
// decides only for targets with no pose or with several.
TSBool gCNavigationMapNavigator::DetectDoorAsInteractObject(gCNavigation_PS * a_pNavigation, bCVector & a_vecGoal)
{
    eCEntity * const             pTarget = a_pNavigation->GetWishedTargetEntityProxy().GetEntity();
    gCNavOffset_PS const * const pOffset = NavGotoOffset(pTarget);
    if (!pOffset || pOffset->GetOffsetCircle())
        return TSFalse;
    if (pOffset->GetOffsetPose().GetCount() == 1)
    {
        bCMotion const & Pose    = pOffset->GetOffsetPose()[0];
        bCVector const   vecPose = g_NavWorldMatrix(pTarget) * Pose.GetPosition();
        if (a_pNavigation->GetDestination().GetCount() > 0)
            a_pNavigation->AccessDestination()[0] = bCMotion(vecPose, NavGotoPoseFacing(pTarget, Pose));
        a_vecGoal = vecPose;
        a_pNavigation->SetNextAniDirection(NavGotoFirstDirection(*pOffset));
        a_pNavigation->SetHasFinalTarget(TSTrue);
        return TSFalse;
    }
    // True makes FindWay skip the goal lookup and go to PrepareSpecialPlayerGoto, which picks the
    // nearest of several poses.
    return NavGotoHasDoor(pTarget);
}

// Finds a substitute goal when the wished one lies in no area. On bEResult_Ok, a_vecGoal, a_GoalID
// and a_bGoalIsPath describe the new goal and FindWay carries on with them; any other result ends
// the goto.
bEResult gCNavigationMapNavigator::PrepareSpecialTargetGoto(gCNavigation_PS * a_pNavigation,
                                                            bCVector const & a_vecStart, bCVector & a_vecGoal,
                                                            bCPropertyID & a_GoalID, TSBool & a_bGoalIsPath,
                                                            bCString const &, TSBool &        a_bDone)
{
    eCEntity * const pTarget = a_pNavigation->GetWishedTargetEntityProxy().GetEntity();
    if (!pTarget)
        return bEResult_False;
    if (gCNavigation_PS const * const pTargetNavigation =
            static_cast<gCNavigation_PS const *>(pTarget->GetPropertySet(eEPropertySetType_Navigation)))
    {
        // A target that navigates itself has a last usable position, which stands in for its
        // present one outside the areas. The ID is passed on unchecked, and FindWay tests it again
        // before searching.
        a_vecGoal     = pTargetNavigation->GetLastUseableNavPosition();
        a_bGoalIsPath = pTargetNavigation->GetLastUseableNavZoneID(a_GoalID);
        // The rotation is that of the walking entity, not of the target.
        NavGotoReplace(a_pNavigation->AccessDestination(),
                       bCMotion(a_vecGoal, g_NavWorldRotation(a_pNavigation->GetEntity())));
        a_pNavigation->SetHasFinalTarget(TSTrue);
        a_pNavigation->SetFinalTargetDetected(TSTrue);
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunningToSpecialTarget);
        a_bDone = TSTrue;
        return bEResult_Ok;
    }
    gCNavOffset_PS const * const pOffset = NavGotoOffset(pTarget);
    if (!pOffset || pOffset->GetOffsetCircle())
        return bEResult_False;
    bCMatrix const matTarget = g_NavWorldMatrix(pTarget);
    for (TSI32 i = 0; i < pOffset->GetOffsetPose().GetCount(); ++i)
    {
        bCMotion const & Pose = pOffset->GetOffsetPose()[i];
        a_vecGoal             = matTarget * Pose.GetPosition();
        // The entity already stands exactly on this pose. It counts as arrived, and bEResult_False
        // keeps FindWay from building a way of no length. The old status is read before it is
        // replaced: a running special goto becomes free, anything else idle.
        if (a_vecGoal == a_vecStart)
        {
            a_pNavigation->SetGotoStatus(a_pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunningToSpecialTarget
                                             ? gEGotoStatus_GotoFree
                                             : gEGotoStatus_GotoIdle);
            a_pNavigation->SetIsOnDestination(TSTrue);
            return bEResult_False;
        }
        bool bIsPath = false;
        if (m_Map.GetZone(a_vecGoal, a_GoalID, bIsPath, false, true, -1.0f) != bEResult_Ok)
        {
            a_pNavigation->SetGotoStatus(gEGotoStatus_GotoCancelled);
            return bEResult_False;
        }
        a_bGoalIsPath = bIsPath;
        // The first pose inside an area wins, in list order, even if a later one is nearer.
        if (a_GoalID.IsValid())
        {
            if (a_pNavigation->GetDestination().GetCount() > 0)
                a_pNavigation->AccessDestination()[0] = bCMotion(a_vecGoal, NavGotoPoseFacing(pTarget, Pose));
            a_pNavigation->SetHasFinalTarget(TSTrue);
            a_bDone = TSTrue;
            return bEResult_Ok;
        }
    }
    return bEResult_False;
}

// Computes one goal pose and hands it straight to the character movement, without a way through
// the areas. The pose comes from the offset circle, the nearest offset pose, the target itself or,
// without a target, from the given goal.
bEResult gCNavigationMapNavigator::PrepareSpecialPlayerGoto(gCNavigation_PS * a_pNavigation, bCVector const & a_vecGoal,
                                                            bCString const &)
{
    gCCharacterMovement_PS * const pMovement = a_pNavigation->GetCharacterMovement();
    if (!pMovement)
    {
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoTargetOutsideArea);
        return bEResult_False;
    }
    eCEntity * const pSelf   = a_pNavigation->GetEntity();
    eCEntity * const pTarget = a_pNavigation->GetWishedTargetEntityProxy().GetEntity();
    bCMatrix const   matSelf = g_NavWorldMatrix(pSelf);
    bCVector const   vecSelf = matSelf.GetTranslation();
    bCMotion         Goal;
    if (pTarget)
    {
        gCNavOffset_PS const * const pOffset   = NavGotoOffset(pTarget);
        bCMatrix const               matTarget = g_NavWorldMatrix(pTarget);
        bCVector const               vecTarget = matTarget.GetTranslation();
        if (pOffset && pOffset->GetOffsetPose().GetCount() > 0 && pOffset->GetOffsetCircle())
        {
            bCMotion const & Pose   = pOffset->GetOffsetPose()[0];
            bCVector const   vecC   = g_NavFlatDirection(vecTarget, vecSelf);
            // Points from the pose to the target, so its length is the circle's radius. With the
            // target at 0, the pose at 100 and the player at 300 on one line, the radius is 100
            // and the goal lands at 100, on the player's side.
            bCVector const   vecV   = g_NavFlat(vecTarget - matTarget * Pose.GetPosition());
            TSF32 const      fR     = vecV.GetMagnitude();
            // As vecV runs towards the target and vecC away from it, a player standing right
            // behind the pose gives a half turn. The turn to face the target is thus already in
            // the angle, and s_fNavGotoPoseTurn is not added.
            TSF32 const      fAngle = g_NavSignedAngle(g_NavFlatDirection(bCVector(0, 0, 0), vecV), vecC);
            Goal                    = bCMotion(vecTarget + vecC * fR,
                                               g_NavTurn(g_NavWorldRotation(pTarget).GetProduct(Pose.GetRotation()), fAngle));
            a_pNavigation->SetNextAniDirection(NavGotoFirstDirection(*pOffset));
        }
        else if (pOffset && pOffset->GetOffsetPose().GetCount() > 0)
        {
            TSI32 iBest = -1;
            TSF32 fBest = 0.0f;
            for (TSI32 i = 0; i < pOffset->GetOffsetPose().GetCount(); ++i)
            {
                TSF32 const fDistance =
                    g_NavFlatDistance(matTarget * pOffset->GetOffsetPose()[i].GetPosition(), vecSelf);
                // The negative index lets the first pose in unconditionally. On a tie the later
                // pose wins: distances 120, 80 and 80 choose index 2.
                if (iBest < 0 || fDistance <= fBest)
                {
                    iBest = i;
                    fBest = fDistance;
                }
            }
            bCMotion const & Pose = pOffset->GetOffsetPose()[iBest];
            Goal                  = bCMotion(matTarget * Pose.GetPosition(), NavGotoPoseFacing(pTarget, Pose));
            a_pNavigation->SetNextAniDirection(NavGotoPoseDirection(*pOffset, iBest));
        }
        else
        {
            // Free points and entities that navigate are approached to their very position, and
            // the player takes over their rotation.
            if (pTarget->GetPropertySet(eEPropertySetType_AIHelper_FreePoint) ||
                pTarget->GetPropertySet(eEPropertySetType_Navigation))
                Goal = bCMotion(vecTarget, g_NavWorldRotation(pTarget));
            else
            {
                // Stop 75 short of the target on the line from the player.
                bCVector const vecFirst     = a_pNavigation->GetDestination().GetCount() > 0
                                                  ? a_pNavigation->GetDestination()[0].GetPosition()
                                                  : vecTarget;
                // A player 200 away is sent 125 forward and faces along the line.
                bCVector const vecDirection = g_NavFlatDirection(vecSelf, vecFirst);
                // The player is already on the point, so there is no line to follow. The player's
                // own z axis replaces it and the rotation is kept.
                if (vecDirection.HasZeroMagnitude())
                    Goal = bCMotion(vecFirst - matSelf.GetZAxis() * 75.0f, g_NavWorldRotation(pSelf));
                else
                    Goal = bCMotion(vecFirst - vecDirection * 75.0f, g_NavFacing(vecDirection));
            }
            a_pNavigation->SetNextAniDirection(gEDirection(1));
        }
    }
    else
    {
        bCQuaternion quatSelf = g_NavWorldRotation(pSelf);
        // Brings the rotation to unit length. A zero quaternion is left alone, as dividing by its
        // length would be undefined.
        TSF32 const  fLength  = std::sqrt(quatSelf.GetSquareMagnitude());
        if (fLength > 0.0f)
            quatSelf = quatSelf * (1.0f / fLength);
        Goal = bCMotion(a_vecGoal, quatSelf);
    }
    // Next point, destination, movement goal and current target must all describe the same pose,
    // so they are set together from Goal.
    NavGotoReplace(a_pNavigation->AccessNext(), Goal);
    NavGotoReplace(a_pNavigation->AccessDestination(), Goal);
    pMovement->SetGoalPose(Goal, TSTrue, TSTrue);
    pMovement->SetMovementMode(a_pNavigation->GetWishedMovementMode());
    if (gCDynamicCollisionCircle_PS * const pCircle = a_pNavigation->GetDCC())
        pCircle->DestroyCollisionCirclePSObject();
    a_pNavigation->SetOnTheWay(TSTrue);
    a_pNavigation->SetCurrentTarget(Goal.GetPosition());
    a_pNavigation->SetHasFinalTarget(TSTrue);
    a_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunningToPlayer);
    return bEResult_Ok;
}

// Passes the target along with its position, so that a single offset pose can replace that
// position.
TSBool gCNavigationMapNavigator::CanGoto(eCEntity const & a_Entity, eCEntity const & a_Target,
                                         TSBool a_bNegZonesBlockTarget, TSBool a_bStrict, TSBool a_bPlayerPathsAllowed)
{
    return CanGoto(a_Entity, g_NavWorldPosition(&a_Target), &a_Target, a_bNegZonesBlockTarget, a_bStrict,
                   a_bPlayerPathsAllowed);
}

// A query that does not change the entity's navigation. It runs from cheap to costly: same point,
// same area, same net, and only when strict a real search for a way.
TSBool gCNavigationMapNavigator::CanGoto(eCEntity const & a_Entity, bCVector const & a_vecPoint,
                                         eCEntity const * a_pTarget, TSBool a_bNegZonesBlockTarget, TSBool a_bStrict,
                                         TSBool a_bPlayerPathsAllowed)
{
    bCVector const vecStart  = g_NavWorldPosition(&a_Entity);
    bCVector       vecTarget = a_vecPoint;
    // A single fixed pose is where the entity would really stand, so it replaces the given point.
    // With a circle or several poses the point itself is tested.
    if (gCNavOffset_PS const * const pOffset = NavGotoOffset(const_cast<eCEntity *>(a_pTarget)))
        if (!pOffset->GetOffsetCircle() && pOffset->GetOffsetPose().GetCount() == 1)
            vecTarget = g_NavWorldMatrix(a_pTarget) * pOffset->GetOffsetPose()[0].GetPosition();
    // Comes before the lookup, so an entity already at the point succeeds even outside the areas.
    if (vecTarget == vecStart)
        return TSTrue;
    bCPropertyID StartID;
    bCPropertyID TargetID;
    bool         bStartIsPath  = false;
    bool         bTargetIsPath = false;
    if (m_Map.GetZone(vecStart, StartID, bStartIsPath, false, false, -1.0f) != bEResult_Ok ||
        m_Map.GetZone(vecTarget, TargetID, bTargetIsPath, false, a_bNegZonesBlockTarget, -1.0f) != bEResult_Ok ||
        !StartID.IsValid() || !TargetID.IsValid())
        return TSFalse;
    if (StartID == TargetID)
        return TSTrue;
    TSU32 const      u32StartNet  = NavGotoNetIndex(StartID, bStartIsPath);
    // Stays 0 when the target path is ruled out below, and the net comparison then refuses it.
    TSU32            u32TargetNet = 0;
    eCEntity * const pTargetArea  = gCNavigationMap::FindEntity(TargetID);
    if (bTargetIsPath)
    {
        gCNavPath_PS const * const pPath =
            pTargetArea ? static_cast<gCNavPath_PS const *>(pTargetArea->GetPropertySet(eEPropertySetType_NavPath))
                        : nullptr;
        // A strict query accepts a target path only if its height is unlimited. A path reserved
        // for the player as target also needs the caller's permission.
        if (pPath && (pPath->GetUnlimitedHeight() || !a_bStrict) &&
            (!pPath->GetOnlyPlayerAsTarget() || a_bPlayerPathsAllowed))
            u32TargetNet = pPath->GetNetIndex();
    }
    else
        u32TargetNet = NavGotoNetIndex(TargetID, TSFalse);
    // Equal nets are not enough, because 0 stands for no net: 4 and 4 pass, 0 and 0 do not.
    if (u32StartNet != u32TargetNet || u32StartNet == 0)
        return TSFalse;
    if (!a_bStrict)
        return TSTrue;
    gSNavArea StartArea;
    gSNavArea TargetArea;
    if (m_Map.GetNavArea(StartID, StartArea) != bEResult_Ok || m_Map.GetNavArea(TargetID, TargetArea) != bEResult_Ok)
        return TSFalse;
    // The buffer belongs to the map and is shared. The way found is of no interest here, so the
    // buffer is emptied again after the search, whatever its result.
    bTObjArray<gSWayAreaElement> & arrWay          = m_Map.AccessWayBuffer();
    TSBool                         bTimedOut       = TSFalse;
    TSBool const                   bNoLimitedPaths = TSTrue;
    bEResult const                 enuResult =
        FindWay(vecStart, vecTarget, StartArea, TargetArea, arrWay, bTimedOut, bNoLimitedPaths, a_bPlayerPathsAllowed);
    arrWay.RemoveAll();
    return enuResult == bEResult_Ok;
}

// Tests whether the entity can step straight to the point. The point must be reachable by net and
// free of collision circles, and in a zone the straight line to it must be free as well.
TSBool gCNavigationMapNavigator::CanEvade(eCEntity const & a_Entity, bCVector const & a_vecPoint,
                                          TSBool a_bTestNegZones)
{
    if (!CanGoto(a_Entity, a_vecPoint, nullptr, TSTrue, TSFalse, TSFalse))
        return TSFalse;
    bCPropertyID AreaID;
    bool         bIsPath = false;
    // CanGoto does not hand out the area it found, so it is looked up again. The ID can still be
    // invalid here, since CanGoto accepts the entity's own position without a lookup.
    if (m_Map.GetZone(a_vecPoint, AreaID, bIsPath, false, false, -1.0f) != bEResult_Ok || !AreaID.IsValid())
        return TSFalse;
    eCEntity * const pArea = gCNavigationMap::FindEntity(AreaID);
    // Without an area entity there are no obstacles to test against, and the answer of CanGoto
    // stands.
    if (!pArea)
        return TSTrue;
    eCEntity * const pSelf = const_cast<eCEntity *>(&a_Entity);
    // On a path only the dynamic collision circles are tested, and a_bTestNegZones has no effect.
    if (bIsPath)
    {
        gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath));
        return !pPath || pPath->TestPointAgainstDCCs(a_vecPoint, a_Entity);
    }
    gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone));
    if (!pZone)
        return TSTrue;
    // The line is tested in the plane, with both ends flattened, while the point tests get the
    // point at its real height.
    bCStretch const Stretch(g_NavFlat(g_NavWorldPosition(&a_Entity)), g_NavFlat(a_vecPoint));
    // Each test returns true when nothing is in the way, so one hit is enough to refuse the point.
    // The negative zones count only on request.
    return pZone->TestPointAgainstCollCircles(a_vecPoint, TSFalse, nullptr, TSFalse) &&
           (!a_bTestNegZones || pZone->TestStretchAgainstNegZones(Stretch)) &&
           pZone->TestStretchAgainstCollCircles(Stretch, TSFalse, TSFalse) &&
           pZone->TestPointAgainstDCCs(a_vecPoint, pSelf);
}
