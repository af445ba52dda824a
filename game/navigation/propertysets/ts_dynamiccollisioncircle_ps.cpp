/*
 * Lets moving characters avoid one another and makes standing ones an obstacle in their zone.
 * CalcNewWantedPose works out where the owner wants to be and creates or removes the obstacle.
 * When two characters come into conflict, CalcMoveInterPose sorts the encounter by the angle
 * between their moves and passes it to one of three evade methods. These place a pose beside the
 * other character, check it with TestNewInterPose and store it as the corrected pose, which
 * GetReferencePosition then prefers over the wanted one. The side chosen can be remembered in the
 * navigation component's evade switch.
 */
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDynamicCollisionCircle_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCDynamicCollisionCircle_PS, m_fRadius, "Radius");
}

namespace
{
    bCVector DCCHorizontal(bCVector const & a_vec)
    {
        return bCVector(a_vec.GetX(), 0.0f, a_vec.GetZ());
    }

    TSF32 DCCHorizontalLength(bCVector const & a_vec)
    {
        return std::sqrt(a_vec.GetX() * a_vec.GetX() + a_vec.GetZ() * a_vec.GetZ());
    }

    TSBool DCCIsZero(bCVector const & a_vec)
    {
        // An exact comparison with zero, not a tolerance. CalcNewWantedPose uses it to recognise a
        // missing goal, so a goal exactly at the world origin counts as none.
        return a_vec.GetX() == 0.0f && a_vec.GetY() == 0.0f && a_vec.GetZ() == 0.0f;
    }

    bCVector DCCOwnerPosition(gCDynamicCollisionCircle_PS const & a_Circle)
    {
        eCGeometryEntity const * const pOwner = a_Circle.GetGeometryEntity();
        // A circle without a geometry owner is treated as standing at the world origin, so callers
        // need no null check but may get a meaningless place.
        return pOwner ? pOwner->GetWorldPosition() : bCVector(0.0f);
    }

    bCPropertyID DCCEntityID(gCDynamicCollisionCircle_PS const * a_pCircle)
    {
        eCEntity const * const pEntity = a_pCircle ? a_pCircle->GetEntity() : nullptr;
        return pEntity ? pEntity->GetID() : bCPropertyID();
    }

    // The side of a switch: +1 or -1 while it names a character, else 0.
    TSI32 DCCSwitchSide(gCNavigation_PS::gSObstacleEvadeSwitch const & a_Switch)
    {
        if (!a_Switch.m_ObstacleID.IsValid())
            return 0;
        return a_Switch.m_bSwitch ? 1 : -1;
    }
} // namespace

gCDynamicCollisionCircle_PS::gCDynamicCollisionCircle_PS() = default;

gCDynamicCollisionCircle_PS::gCDynamicCollisionCircle_PS(gCDynamicCollisionCircle_PS const & a_Source)
    : eCEntityPropertySet(a_Source)
{
    CopyFrom(a_Source, TSFalse);
}

gCDynamicCollisionCircle_PS::~gCDynamicCollisionCircle_PS()
{
    // A circle released without Destroy must not leave its obstacle in the
    // zone: other characters would walk round a ghost for ever.
    if (m_pObstacle)
        DestroyCollisionCirclePSObject();
}

bEResult gCDynamicCollisionCircle_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCDynamicCollisionCircle_PS::Destroy()
{
    // Has to come before Invalidate, which only forgets the pointers: the obstacle would otherwise
    // stay attached to its zone with nobody left to delete it.
    if (m_pObstacle)
        DestroyCollisionCirclePSObject();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Resets the links and flags without freeing anything. Both enable flags return to true, and the
// navigation and movement pointers must be set again before poses can be calculated.
void gCDynamicCollisionCircle_PS::Invalidate()
{
    m_bDCCEnabled        = true;
    m_bEnabled           = true;
    m_pNavigation        = nullptr;
    m_pCharacterMovement = nullptr;
    m_pObstacle          = nullptr;
    m_pObstacleZone      = nullptr;
}

void gCDynamicCollisionCircle_PS::ResetPoses()
{
    eCGeometryEntity const * const pOwner = GetGeometryEntity();
    if (!pOwner)
        return;
    // Wanted and last pose both start at the owner's present place. After a jump or a load, the
    // limit of two radii in CalcNewWantedPose would otherwise be measured from an outdated
    // position.
    m_WantedPose    = bCMotion(pOwner->GetWorldPosition(), pOwner->GetWorldRotation());
    m_LastFramePose = m_WantedPose;
    m_arrCorrectedPoses.RemoveAll();
}

void gCDynamicCollisionCircle_PS::OnEnterProcessingRange()
{
    ResetPoses();
}

void gCDynamicCollisionCircle_PS::OnPostRead()
{
    ResetPoses();
}

TSBool gCDynamicCollisionCircle_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // Only the moment this very set is added matters here; removal is not handled, and the
    // obstacle is then left to Destroy or the destructor.
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetAdded || !GetGeometryEntity())
        return TSTrue;
    if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
        return TSFalse;
    ResetPoses();
    return TSTrue;
}

bCVector const & gCDynamicCollisionCircle_PS::GetReferencePosition() const
{
    // Other characters plan against this place, so an evasion already decided counts at once. The
    // result refers into the pose list or the wanted pose and changes, or becomes invalid, when
    // those are modified.
    return m_arrCorrectedPoses.GetCount() > 0 ? m_arrCorrectedPoses[0].GetPosition() : m_WantedPose.GetPosition();
}

void gCDynamicCollisionCircle_PS::CalcNewWantedPose(TSF32 a_fTimeSpan)
{
    eCGeometryEntity const * const pOwner = GetGeometryEntity();
    if (!pOwner)
        return;
    // Saved before any of the early returns below, so that without movement data or a goal the
    // last pose equals the wanted one.
    m_LastFramePose                          = m_WantedPose;
    gCCharacterMovement_PS * const pMovement = m_pCharacterMovement;
    if (!pMovement)
        return;
    eCEntity * const pArea = m_pNavigation ? m_pNavigation->GetCurrentZoneEntityProxy().GetEntity() : nullptr;
    // Only a character that stands still inside an area is an obstacle; as soon as it moves, the
    // obstacle goes. If the area has no zone set, for instance because it is a path, null is
    // passed on, which removes an obstacle left from an earlier zone.
    if (!pMovement->IsInMovingState() && pArea && m_bDCCEnabled)
        CreateCollisionCirclePSObject(static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone)));
    else
        DestroyCollisionCirclePSObject();

    bCVector const vecLatest = pMovement->GetLatestGoalPosition();
    if (DCCIsZero(pMovement->GetGoalPosition()) || DCCIsZero(vecLatest))
        return;
    bCVector const & vecOwner  = pOwner->GetWorldPosition();
    bCVector         vecWanted = vecOwner;
    // At the goal the wanted place is the goal itself in the ground plane, with the owner's height
    // kept, and the animation speed plays no part.
    if (pMovement->GetGoalReached(TSTrue, TSTrue, TSFalse))
        vecWanted += DCCHorizontal(vecLatest - vecOwner);
    else
    {
        bCVector    vecStep = DCCHorizontal(pMovement->GetCurGoalPosition() - vecOwner);
        // The step is limited to what the animation covers in this time span. At speed 200 and
        // 0.05 seconds that is 10 units, so a current goal 80 units away is approached by an
        // eighth of the distance.
        TSF32 const fStep   = DCCHorizontalLength(pMovement->GetLocalAniVelocity()) * a_fTimeSpan;
        // Practically standing on the current goal leaves no usable direction, so the latest goal
        // supplies it.
        if (DCCHorizontalLength(vecStep) < 0.1f)
            vecStep = DCCHorizontal(vecLatest - vecOwner);
        TSF32 const fLength = DCCHorizontalLength(vecStep);
        // The comparison also guards the division: with a time span that is not negative, the
        // length is above zero whenever this branch runs.
        if (fLength > fStep)
            vecStep *= fStep / fLength;
        vecWanted += vecStep;
    }

    // Never farther than two radii from last frame's pose, unless the
    // shortened pose would lie behind the character.
    bCVector const & vecLast  = m_LastFramePose.GetPosition();
    TSF32 const      fReach   = 2.0f * m_fRadius;
    bCVector const   vecAhead = vecWanted - vecLast;
    if (DCCHorizontalLength(vecAhead) > fReach)
    {
        // Take a radius of 50, the last pose at x = 0 and a wanted x of 130: the pose is cut to x
        // = 100. With the owner already at x = 120 that point would lie behind it, the two
        // directions oppose each other, the dot product is negative and 130 stays.
        bCVector const vecClamped = vecLast + vecAhead.GetNormalized() * fReach;
        bCVector const vecE       = DCCHorizontal(vecClamped - vecOwner).GetNormalized();
        bCVector const vecF       = DCCHorizontal(vecWanted - vecOwner).GetNormalized();
        if (vecE.GetDotProduct(vecF) > 0.0f)
            vecWanted = vecClamped;
    }
    m_WantedPose = bCMotion(vecWanted, pOwner->GetWorldRotation());
}

void gCDynamicCollisionCircle_PS::CreateCollisionCirclePSObject(gCNavZone_PS * a_pZone)
{
    // A radius of 30 or less makes no obstacle, and neither does a circle switched off, whose
    // current radius is 0.01. An obstacle already in this zone is kept as it is, so repeated calls
    // from a standing character do not rebuild it.
    if (!(GetCurrentRadius() > 30.0f) || a_pZone == m_pObstacleZone)
        return;
    if (m_pObstacle)
        DestroyCollisionCirclePSObject();
    if (!a_pZone || !m_pNavigation)
        return;
    gCCollisionCircle_PSObj * const pObstacle = new gCCollisionCircle_PSObj;
    if (pObstacle)
    {
        eCGeometryEntity const * const pOwner   = GetGeometryEntity();
        bCVector const                 vecOwner = pOwner ? pOwner->GetWorldPosition() : bCVector(0.0f);
        pObstacle->SetEntityID(DCCEntityID(this));
        pObstacle->SetWorldPositionY(vecOwner.GetY());
        bTValArray<bCVector> arrCentres;
        arrCentres.Add(vecOwner);
        pObstacle->SetWorldOffset(arrCentres);
        bTValArray<TSF32> arrRadii;
        // The obstacle is larger than the character's own circle, up to a ceiling: radius 35 gives
        // 75 * 1.1 = 82.5, and from 40 upwards the result stays at 88.
        arrRadii.Add(std::min(m_fRadius + 40.0f, 80.0f) * 1.1f);
        pObstacle->SetRadius(arrRadii, 1.0f);
        pObstacle->SetNavObstacleType(gENavObstacleType_Obstacle);
        bTObjArray<bCPropertyID> arrZones;
        arrZones.Add(m_pNavigation->GetCurrentZoneEntityProxy().GetEntityID());
        pObstacle->SetNavZoneEntityIDs(arrZones);
        pObstacle->SetNPCCircle(TSTrue);
        pObstacle->SetEnabled(TSTrue);
        m_pObstacle = pObstacle;
        // Attached only after centre, radius, type and zones are filled in, so the zone receives a
        // complete record. This object still owns it and has to detach it before deletion.
        a_pZone->DynAttachCollisionCirclePSObj(pObstacle);
    }
    // Remembered both for the comparison at the top and as the zone from which the obstacle must
    // later be detached.
    m_pObstacleZone = a_pZone;
}

void gCDynamicCollisionCircle_PS::CalcMoveInterPose(bCVector const & a_vecMove, gCDynamicCollisionCircle_PS * a_pOther,
                                                    bCVector const & a_vecOtherMove, TSBool a_bKeepRoles, TSBool,
                                                    TSBool)
{
    if (!a_pOther)
        return;
    // Above 90 degrees the two come towards each other and the planned positions count; otherwise
    // the present positions of the owners decide where the other one is.
    TSF32 const    fAngle = a_vecMove.GetAngleDeg(a_vecOtherMove);
    bCVector const vecTo  = fAngle > 90.0f ? DCCHorizontal(a_pOther->GetReferencePosition() - GetReferencePosition())
                                           : DCCHorizontal(DCCOwnerPosition(*a_pOther) - DCCOwnerPosition(*this));
    TSF32 const    fThis  = a_vecMove.GetAngleDeg(vecTo);
    TSF32 const    fOther = a_vecOtherMove.GetAngleDeg(vecTo.GetInverted());
    gCDynamicCollisionCircle_PS * pFirst  = a_pOther;
    gCDynamicCollisionCircle_PS * pSecond = this;
    // The second gives way, and that is the one heading more directly at the other. Running behind
    // a character on the same course gives 0 degrees for this one and 180 for the other, so this
    // one stays second. With fixed roles this circle is second whatever the angles are.
    if (!a_bKeepRoles && fThis > fOther)
    {
        pFirst  = this;
        pSecond = a_pOther;
    }
    // Moves 170 degrees apart are a frontal meeting, 120 a standard one and 20 an overtaking. The
    // limits belong to the milder case: exactly 150 is standard, exactly 90 is overtaking.
    if (fAngle > 150.0f)
        CalcEvadeForFrontalMeeting(pFirst, pSecond, a_vecMove, a_vecOtherMove, a_bKeepRoles, TSFalse, TSFalse);
    else if (fAngle > 90.0f)
        CalcEvadeForStandardMeeting(pFirst, pSecond, a_vecMove, a_vecOtherMove, TSFalse, TSFalse);
    else
        CalcEvadeForOverhaul(pFirst, pSecond, a_vecMove, a_vecOtherMove, TSFalse, TSFalse);
}

void gCDynamicCollisionCircle_PS::CalcEvadeForFrontalMeeting(gCDynamicCollisionCircle_PS * a_pFirst,
                                                             gCDynamicCollisionCircle_PS * a_pSecond,
                                                             bCVector const & a_vecMoveA, bCVector const & a_vecMoveB,
                                                             TSBool a_bKeepRoles, TSBool, TSBool)
{
    if (!a_pFirst || !a_pSecond)
        return;
    // Move A belongs to the circle the method was called on and move B to its partner, whichever
    // of them is first, so the moves are matched to the roles here.
    bCVector const & vecSecondMove = a_pSecond == this ? a_vecMoveA : a_vecMoveB;
    bCVector const & vecFirstMove  = a_pSecond == this ? a_vecMoveB : a_vecMoveA;
    // Both normally step aside. With fixed roles the first is changed only if it is this circle,
    // so a partner's plan remains untouched.
    if (!a_bKeepRoles || a_pFirst == this)
    {
        bCMotion Pose = a_pFirst->CalcPreferedStandInterPose(vecFirstMove, a_pSecond, nullptr, nullptr, TSTrue);
        a_pFirst->m_arrCorrectedPoses.RemoveAll();
        if (a_pFirst->TestNewInterPose(Pose, TSFalse))
            a_pFirst->m_arrCorrectedPoses.Add(Pose);
    }
    // Runs after the first has its result: the second is placed relative to the first's corrected
    // pose if that was accepted. A rejected pose leaves the list empty, and the wanted pose counts
    // again.
    bCMotion Pose = a_pSecond->CalcPreferedStandInterPose(vecSecondMove, a_pFirst, nullptr, nullptr, TSTrue);
    a_pSecond->m_arrCorrectedPoses.RemoveAll();
    if (a_pSecond->TestNewInterPose(Pose, TSFalse))
        a_pSecond->m_arrCorrectedPoses.Add(Pose);
}

namespace
{
    // The standard meeting and the overtaking: only the second gives way,
    // to the mirrored pose when the preferred one lies on the wrong side.
    TSBool DCCSecondGivesWay(gCDynamicCollisionCircle_PS * a_pCalled, gCDynamicCollisionCircle_PS * a_pFirst,
                             gCDynamicCollisionCircle_PS * a_pSecond, bCVector const & a_vecMoveA,
                             bCVector const & a_vecMoveB, TSBool a_bOvertaking)
    {
        bCVector const & vecSecondMove = a_pSecond == a_pCalled ? a_vecMoveA : a_vecMoveB;
        bCVector const & vecFirstMove  = a_pSecond == a_pCalled ? a_vecMoveB : a_vecMoveA;
        bCVector const   vecTurn       = bCVector::CrossProduct(vecSecondMove, vecFirstMove);
        bCMotion       Pose = a_pSecond->CalcPreferedStandInterPose(vecSecondMove, a_pFirst, nullptr, nullptr, TSTrue);
        bCVector const vecSecond = DCCOwnerPosition(*a_pSecond);
        bCVector const vecE      = DCCHorizontal(Pose.GetPosition() - vecSecond);
        bCVector const vecD      = DCCHorizontal(a_pFirst->GetReferencePosition() - vecSecond);
        bool const     bPose     = bCVector::CrossProduct(vecD, vecE).GetY() > 0.0f;
        bool const     bTurn     = vecTurn.GetY() > 0.0f;
        // Both signs are taken about the vertical axis. Suppose the second walks along +z and the
        // first crosses towards +x: a pose on the +x side has the same sign as the turn, so in a
        // standard meeting it is swapped for the -x side. When overtaking, the rule is reversed
        // and that pose is kept.
        if (a_bOvertaking ? bPose != bTurn : bPose == bTurn)
            Pose = a_pSecond->CalcAltStandInterPose(a_pFirst, 0);
        // The old correction goes even if the new pose fails the test, so a stale evasion does not
        // outlive the situation it was made for.
        a_pSecond->AccessCorrectedPose().RemoveAll();
        TSBool const bKept = a_pSecond->TestNewInterPose(Pose, TSFalse);
        if (bKept)
            a_pSecond->AccessCorrectedPose().Add(Pose);
        return bKept;
    }
} // namespace

void gCDynamicCollisionCircle_PS::CalcEvadeForStandardMeeting(gCDynamicCollisionCircle_PS * a_pFirst,
                                                              gCDynamicCollisionCircle_PS * a_pSecond,
                                                              bCVector const & a_vecMoveA, bCVector const & a_vecMoveB,
                                                              TSBool, TSBool)
{
    if (a_pFirst && a_pSecond)
        DCCSecondGivesWay(this, a_pFirst, a_pSecond, a_vecMoveA, a_vecMoveB, TSFalse);
}

void gCDynamicCollisionCircle_PS::CalcEvadeForOverhaul(gCDynamicCollisionCircle_PS * a_pFirst,
                                                       gCDynamicCollisionCircle_PS * a_pSecond,
                                                       bCVector const & a_vecMoveA, bCVector const & a_vecMoveB, TSBool,
                                                       TSBool)
{
    if (!a_pFirst || !a_pSecond)
        return;
    // If no pose beside the slower character is accepted, the second is slowed down instead of
    // running into it. This needs a movement component on both.
    if (!DCCSecondGivesWay(this, a_pFirst, a_pSecond, a_vecMoveA, a_vecMoveB, TSTrue) &&
        a_pFirst->GetCharacterMovement() && a_pSecond->GetCharacterMovement())
        a_pSecond->GetCharacterMovement()->SetHalfSpeedTimer(1.0f);
}

bCMotion gCDynamicCollisionCircle_PS::CalcPreferedStandInterPose(bCVector const &                    a_vecDirection,
                                                                 gCDynamicCollisionCircle_PS const * a_pOther,
                                                                 eCEntity const * a_pTarget, gCNavigation_PS *,
                                                                 TSBool           a_bBesideMode)
{
    // All three poses begin as last frame's pose. Cases below that find no usable direction simply
    // leave them, so the caller still gets a defined place.
    for (bCMotion & Pose : m_arrAltStandPoses)
        Pose = m_LastFramePose;
    bCVector const vecOwner = DCCOwnerPosition(*this);
    if (a_pOther)
    {
        // Centres are kept a quarter farther apart than the two circles need to touch: radii of 40
        // and 40 give 100.
        TSF32 const                              fReach   = (GetCurrentRadius() + a_pOther->GetCurrentRadius()) * 1.25f;
        bCVector const &                         vecOther = a_pOther->GetReferencePosition();
        bCPropertyID const                       OtherID  = DCCEntityID(a_pOther);
        gCNavigation_PS::gSObstacleEvadeSwitch * pSwitch =
            m_pNavigation ? &m_pNavigation->AccessNPCEvadeSwitch() : nullptr;
        TSI32 iSide = 0;
        if (pSwitch)
        {
            iSide = DCCSwitchSide(*pSwitch);
            // A remembered side is valid for one particular character only. Meeting another one
            // clears it, so the old decision does not influence the new encounter.
            if (!(OtherID == pSwitch->m_ObstacleID))
            {
                pSwitch->Clear();
                iSide = 0;
            }
        }
        bCQuaternion const & quatWanted = m_WantedPose.GetRotation();
        if (a_bBesideMode)
        {
            bCVector vecA = DCCHorizontal(vecOther - vecOwner);
            if (!DCCIsZero(vecA))
            {
                vecA.Normalize();
                // The two cross products extract the part of the move direction that is
                // perpendicular to the line towards the other. With the other at (0, 0, 300) from
                // the owner and a move leaning slightly to +x, a reach of 100 gives the pose (100,
                // 0, 300), on the side the character already tends to.
                bCVector vecW = bCVector::CrossProduct(vecA, a_vecDirection);
                // Walking exactly at the other has no sideways part. The vertical axis stands in,
                // which yields a fixed side relative to the line between them instead of a zero
                // vector.
                if (DCCIsZero(vecW))
                    vecW = bCVector(0.0f, 1.0f, 0.0f);
                else
                    vecW.Normalize();
                bCVector const vecB = DCCHorizontal(bCVector::CrossProduct(vecW, vecA));
                if (!DCCIsZero(vecB))
                    m_arrAltStandPoses[0] = bCMotion(vecOther + vecB * fReach, quatWanted);
            }
        }
        else
        {
            bCVector                       vecG = DCCHorizontal(GetReferencePosition() - vecOther);
            bCVector                       vecA(0.0f), vecB(0.0f);
            eCGeometryEntity const * const pTarget = dynamic_cast<eCGeometryEntity const *>(a_pTarget);
            if (a_pTarget)
            {
                if (pSwitch)
                    pSwitch->Clear();
                bCVector vecT = pTarget ? DCCHorizontal(pTarget->GetWorldPosition() - vecOwner) : bCVector(0.0f);
                bCVector vecF = DCCHorizontal(vecOther - vecOwner);
                if (!DCCIsZero(vecT) && !DCCIsZero(vecF))
                {
                    vecT.Normalize();
                    vecF.Normalize();
                    TSF32 const fS1 = bCVector::CrossProduct(vecF, vecT).GetY();
                    TSF32 const fS2 = bCVector::CrossProduct(a_vecDirection, vecF).GetY();
                    TSF32 const fS3 = bCVector::CrossProduct(a_vecDirection, vecT).GetY();
                    // Opposite signs mean that the move direction runs between the other character
                    // and the target. Only then is the pose placed at a right angle to the line
                    // towards the other; otherwise it stays on the near side.
                    if (fS3 * fS2 < 0.0f)
                        vecG = fS1 < 0.0f ? bCVector(vecF.GetZ(), 0.0f, -vecF.GetX())
                                          : bCVector(-vecF.GetZ(), 0.0f, vecF.GetX());
                }
            }
            TSF32 const fLength = DCCHorizontalLength(vecG);
            if (fLength > 0.0f)
            {
                vecG *= 1.0f / fLength;
                if (!a_pTarget)
                {
                    // A side remembered for this character wins over the current geometry, and the
                    // choice is stored again below. Without that, small changes of direction could
                    // flip the sign and make the character waver from side to side.
                    TSI32 const iChosen =
                        iSide == 1 ||
                                (iSide == 0 && bCVector::CrossProduct(a_vecDirection, vecG.GetInverted()).GetY() < 0.0f)
                            ? 1
                            : -1;
                    if (pSwitch)
                    {
                        pSwitch->m_ObstacleID = OtherID;
                        pSwitch->m_bSwitch    = iChosen == 1;
                    }
                    vecA = iChosen == 1 ? bCVector(a_vecDirection.GetZ(), 0.0f, -a_vecDirection.GetX())
                                        : bCVector(-a_vecDirection.GetZ(), 0.0f, a_vecDirection.GetX());
                    // Only while heading towards the other is the pose turned halfway to the
                    // chosen side. For a move along (0, 0, 1) with side 1 and the other straight
                    // ahead, (0, 0, -1) and (1, 0, 0) combine to about (0.71, 0, -0.71).
                    if (a_vecDirection.GetDotProduct(vecG.GetInverted()) > 0.0f)
                        vecG = (vecG + vecA).GetNormalized();
                    vecB = vecA.GetInverted();
                }
            }
            else
            {
                // The own reference position coincides with the other's, so there is no direction
                // to scale. The move direction replaces it, and the remembered side is dropped.
                if (pSwitch)
                    pSwitch->Clear();
                vecG = bCVector(a_vecDirection.GetX(), 0.0f, a_vecDirection.GetZ());
                vecA = vecG;
                vecB = vecG;
            }
            m_arrAltStandPoses[0] = bCMotion(vecOther + vecG * fReach, quatWanted);
            if (a_pTarget)
            {
                m_arrAltStandPoses[1] = m_arrAltStandPoses[0];
                m_arrAltStandPoses[2] = m_arrAltStandPoses[0];
            }
            else
            {
                m_arrAltStandPoses[1] = bCMotion(vecOther + vecA * fReach, quatWanted);
                m_arrAltStandPoses[2] = bCMotion(vecOther + vecB * fReach, quatWanted);
            }
        }
    }
    // The poses were built from the other character's position and carry its height; on sloping
    // ground that is not the owner's.
    for (bCMotion & Pose : m_arrAltStandPoses)
        Pose.AccessPosition().SetY(vecOwner.GetY());
    return m_arrAltStandPoses[0];
}

bCMotion gCDynamicCollisionCircle_PS::CalcAltStandInterPose(gCDynamicCollisionCircle_PS const * a_pOther,
                                                            TSI32                               a_iIndex)
{
    // Indices 1 and 2 return what the last CalcPreferedStandInterPose stored, so that call has to
    // come first. Index 0 with another character computes the mirrored pose, which also starts
    // from that stored result.
    if (a_iIndex == 1 || a_iIndex == 2)
        return m_arrAltStandPoses[a_iIndex];
    if (a_iIndex != 0 || !a_pOther)
        return m_arrAltStandPoses[0];
    bCVector const   vecOwner = DCCOwnerPosition(*this);
    bCVector const & vecOther = a_pOther->GetReferencePosition();
    bCVector const   vecTo    = vecOther - vecOwner;
    bCVector const   vecN     = bCVector(vecTo.GetZ(), 0.0f, -vecTo.GetX()).GetNormalized();
    bCVector const   vecT     = DCCHorizontal(m_arrAltStandPoses[0].GetPosition() - vecOwner);
    // The distance is the sum of both current radii plus 20, so two radii of 40 give 100. The
    // shift is inverted when the preferred pose already lies on that side, which puts the result
    // on the opposite one.
    bCVector         vecShift = vecN * (GetCurrentRadius() + a_pOther->GetCurrentRadius() + 20.0f);
    if (vecT.GetDotProduct(vecN) > 0.0f)
        vecShift.Invert();
    bCMotion const Mirrored(vecOther + vecShift, m_arrAltStandPoses[0].GetRotation());
    m_arrAltStandPoses[0].AccessPosition().SetY(vecOwner.GetY());
    // The remembered side is turned over together with the pose, but only if it refers to this
    // character. A later choice would otherwise return to the side just given up.
    if (m_pNavigation && m_pNavigation->GetNPCEvadeSwitch().m_ObstacleID == DCCEntityID(a_pOther))
        m_pNavigation->AccessNPCEvadeSwitch().m_bSwitch = !m_pNavigation->GetNPCEvadeSwitch().m_bSwitch;
    return Mirrored;
}

TSBool gCDynamicCollisionCircle_PS::TestNewInterPose(bCMotion & a_Pose, TSBool)
{
    // Without navigation data or a current area nothing can be verified, and the pose is refused;
    // callers then store no correction.
    if (!m_pNavigation)
        return TSFalse;
    bCVector                     vecStart  = DCCOwnerPosition(*this);
    bTValArray<bCVector> const & arrPassed = m_pNavigation->GetPassed();
    if (arrPassed.GetCount() > 0)
    {
        bCVector const vecFromOwner = DCCHorizontal(arrPassed[0] - vecStart);
        // 90000 is 300 squared. The first passed point replaces the owner's position as the start
        // of the tested stretch only while it is less than 300 away in the ground plane.
        if (vecFromOwner.GetSquareMagnitude() < 90000.0f)
            vecStart = arrPassed[0];
    }
    bCVector vecEnd = a_Pose.GetPosition();
    vecStart.SetY(0.0f);
    vecEnd.SetY(0.0f);
    eCEntity * const pArea = m_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
    if (!pArea)
        return TSFalse;
    // A path is looked for before a zone, and there it is enough that start and end both lie on
    // it.
    if (gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath)))
        return pPath->Test3DPointOnPath(vecStart) && pPath->Test3DPointOnPath(vecEnd);
    gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone));
    if (!pZone)
        return TSFalse;
    bCStretch const Stretch(vecStart, vecEnd);
    // The end point and the whole stretch to it must both pass: inside the zone, clear of negative
    // zones and clear of collision circles. A free end point behind an obstacle is therefore still
    // refused.
    return pZone->Test3DPointInZone(vecEnd, TSFalse) && pZone->TestPointAgainstNegZones(vecEnd, TSFalse) &&
           pZone->TestPointAgainstCollCircles(vecEnd, TSFalse, nullptr, TSTrue) && pZone->TestStretchInZone(Stretch) &&
           pZone->TestStretchAgainstNegZones(Stretch) && pZone->TestStretchAgainstCollCircles(Stretch, TSTrue, TSTrue);
}

TSU16 gCDynamicCollisionCircle_PS::GetVersion() const
{
    return 1;
}

TSBool gCDynamicCollisionCircle_PS::IsEntityListener() const
{
    return TSTrue;
}

void gCDynamicCollisionCircle_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // An invalid box means no extent: the avoidance circle does not enlarge the owner's bounds.
    a_Box.Invalidate();
}

TSBool gCDynamicCollisionCircle_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The version is read to consume its bytes but selects nothing yet; only a short read is an
    // error, and it also marks the stream as failed.
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    return TSTrue;
}

TSBool gCDynamicCollisionCircle_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

TSF32 gCDynamicCollisionCircle_PS::GetCurrentRadius() const
{
    // A circle switched off keeps almost no size instead of zero. Beside it, a partner of radius
    // 40 keeps a distance of about 50 and not 100, and the value is far below the 30 needed for an
    // obstacle.
    return m_bDCCEnabled ? m_fRadius : 0.01f;
}

void gCDynamicCollisionCircle_PS::SetRadius(TSF32 const & a_fRadius)
{
    NotifyPropertyValueChangedEnterEx("Radius", TSFalse);
    // An obstacle already in a zone is not resized here; it keeps its radius until it is destroyed
    // and built again.
    m_fRadius = a_fRadius;
    NotifyPropertyValueChangedExitEx("Radius", TSFalse);
}

void gCDynamicCollisionCircle_PS::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    // Switching off takes the obstacle away at once. Switching on builds nothing here; that is
    // left to CalcNewWantedPose.
    if (!a_bEnabled)
        DestroyCollisionCirclePSObject();
}

void gCDynamicCollisionCircle_PS::DestroyCollisionCirclePSObject()
{
    if (!m_pObstacle)
        return;
    if (m_pObstacleZone)
    {
        gCNavigationAdmin * const          pAdmin  = gCNavigationAdmin::GetInstance();
        bTValArray<gCNavZone_PS *> const * pZones  = pAdmin ? &pAdmin->GetNavZonePSList() : nullptr;
        TSBool                             bListed = TSFalse;
        // The zone may have been deleted since the obstacle was attached. Its address is therefore
        // only compared with the admin's list, and the pointer is used only if it is found there.
        for (TSI32 i = 0; pZones && i < pZones->GetCount() && !bListed; ++i)
            bListed = (*pZones)[i] == m_pObstacleZone;
        if (bListed)
            m_pObstacleZone->DynDeattachCollisionCirclePSObj(m_pObstacle);
    }
    m_pObstacleZone = nullptr;
    // Deletion comes after detaching, since the zone would otherwise go on holding a pointer to
    // freed memory.
    delete m_pObstacle;
    m_pObstacle = nullptr;
}

TSBool
gCDynamicCollisionCircle_PS::TestPointAgainstCircles(bTValArray<gCDynamicCollisionCircle_PS *> const & a_arrCircles,
                                                     bCVector const & a_vecPoint, eCEntity const * a_pEntity)
{
    gCDynamicCollisionCircle_PS const * const pOwn =
        a_pEntity ? static_cast<gCDynamicCollisionCircle_PS const *>(
                        a_pEntity->GetPropertySet(eEPropertySetType_DynamicCollisionCircle))
                  : nullptr;
    // True means the point is free. An entity without a circle of its own, or no entity at all, is
    // not restricted by the others.
    if (!pOwn)
        return TSTrue;
    for (TSI32 i = 0; i < a_arrCircles.GetCount(); ++i)
    {
        gCDynamicCollisionCircle_PS const * const pOther = a_arrCircles[i];
        if (!pOther || pOther == pOwn || !pOther->GetEnabled() || !pOther->GetDCCEnabled())
            continue;
        eCGeometryEntity const * const pOtherEntity = pOther->GetGeometryEntity();
        if (!pOtherEntity)
            continue;
        bCVector const & vecOther = pOtherEntity->GetWorldPosition();
        TSF32 const      fDX      = a_vecPoint.GetX() - vecOther.GetX();
        TSF32 const      fDZ      = a_vecPoint.GetZ() - vecOther.GetZ();
        TSF32 const      fReach   = pOther->GetRadius() + pOwn->GetRadius();
        // Squared distances avoid the root, and mere contact is allowed: with radii of 40 and 40 a
        // point 80 away is free, while at 79 the test 6241 < 6400 blocks it. Height is ignored.
        if (fDX * fDX + fDZ * fDZ < fReach * fReach)
            return TSFalse;
    }
    return TSTrue;
}
