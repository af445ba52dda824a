/*
 * Measures the free room around the camera with physics rays, box sweeps and water probes and
 * turns it into limits for the camera search. UpdateConstraint fills the probes through
 * UpdateOctree or UpdateLine, depending on the search space, and EvaluateCandidate then rejects or
 * rates positions from the stored probes without a new physics query. When target correction is
 * asked for, UpdateConstraint runs CorrectTarget instead, which stores a distance that
 * ApplyTargetCorrection later writes into the target data. The stored probes, m_vecOrigin and
 * m_fCorrection carry the results between these calls, so the update has to come first.
 */
#include "game/camera/ts_cameracollision.h"

#include <algorithm>
#include <cmath>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_camerasearchspace.h"
#include "game/camera/ts_camerastate.h"
#include "game/navigation/admin/ts_navigationadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintCameraCollision, gCCSConstraintBase)
{
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bCharacterCollision, "CharacterCollision", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bItemCollision, "ItemCollision", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bDynamicShapeCollision, "DynamicShapeCollision", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bStaticShapeCollision, "StaticShapeCollision", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bWaterShapeCollision, "WaterShapeCollision", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_bCameraObstacleCollision, "CameraObstacleCollision", "", "",
                       bEPropertyType_Default, 0);
    // The far pair applies to candidates away from the target. This minimum is also the length
    // handed to the search space for its probe offsets, so changing it changes how far the probes
    // reach.
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fFarMinBadCollisionDistance, "FarMinBadCollisionDistance", "",
                       "", bEPropertyType_Default, 0);
    // Besides rating candidates, this is the half width of the corridor and of the swept plate,
    // and the scale of the clearance in ApplyCeilingRule.
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fFarMaxBadCollisionDistance, "FarMaxBadCollisionDistance", "",
                       "", bEPropertyType_Default, 0);
    // The near pair takes over from the far pair close to the target; probe 1 and the probes from
    // 10 on use neither.
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fNearMinBadCollisionDistance, "NearMinBadCollisionDistance", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fNearMaxBadCollisionDistance, "NearMaxBadCollisionDistance", "",
                       "", bEPropertyType_Default, 0);
    // Up to this distance from the target the near pair applies alone, and from NearAreaBlendMax
    // on the far pair alone. A maximum that is not above the minimum switches the near pair off.
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fNearAreaBlendMin, "NearAreaBlendMin", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraCollision, m_fNearAreaBlendMax, "NearAreaBlendMax", "", "",
                       bEPropertyType_Default, 0);
}

namespace
{
    // Added to the flags of the line ray and the target correction rays, not to those of the
    // octree probes.
    TSU32 const s_u32CollisionMarkFlag = 0x200;
    // Water probes walk the correction line in steps of 2 m; a line far
    // longer than any camera distance is not walked to its end.
    TSF32 const s_fCollisionWaterStep     = 200.0f;
    // 256 steps of 200 units cover 51200 units, which is 512 m.
    TSI32 const s_iCollisionWaterStepsMax = 256;

    // The comparison is exact: it catches an offset without a direction, and the callers return
    // before they normalize it.
    bool CollisionIsZero(bCVector const & a_vec)
    {
        return a_vec.GetX() == 0.0f && a_vec.GetY() == 0.0f && a_vec.GetZ() == 0.0f;
    }

    // A box in the frame (x, y, z) placed at a point: its axis-aligned
    // extent is read in that frame.
    bCOrientedBox CollisionBox(bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ,
                               bCVector const & a_vecMin, bCVector const & a_vecMax, bCVector const & a_vecAt)
    {
        bCMatrix3 matFrame;
        matFrame.SetRow(0, a_vecX);
        matFrame.SetRow(1, a_vecY);
        matFrame.SetRow(2, a_vecZ);
        bCOrientedBox Box(bCBox(a_vecMin, a_vecMax), matFrame);
        // The point is added to the centre instead of replacing it, so the box keeps its own
        // offset: an extent from 0 to L along z starts at the point and is not centred on it.
        Box.SetCenter(Box.GetCenter() + a_vecAt);
        return Box;
    }

    // The frame along a direction: z the direction, x level and to its side,
    // y = z x x.
    void CollisionFrame(bCVector const & a_vecAlong, bCVector & a_vecX, bCVector & a_vecY, bCVector & a_vecZ)
    {
        // For a direction of (0, 0, 1) this gives x = (1, 0, 0) and y = (0, 1, 0), so y is the
        // upward side of the frame.
        a_vecZ = a_vecAlong.GetNormalized();
        a_vecX = bCVector::CrossProduct(a_vecZ, bCVector::GetUp().GetInverted()).GetNormalized();
        a_vecY = bCVector::CrossProduct(a_vecZ, a_vecX);
    }

    // Whether static or dynamic entities lie in the corridor of half width
    // a_fHalf from a_vecAt along a_vecZ over a_fLength.
    bool CollisionCorridorCrowded(bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ,
                                  TSF32 a_fHalf, TSF32 a_fLength, bCVector const & a_vecAt,
                                  bTObjArray<eCEntityProxy> const & a_arrIgnore)
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        // Without a scene the corridor counts as empty, and the callers leave out their wider
        // tests.
        if (!pScene)
            return false;
        g_PrepareCameraQuery(*pScene, a_arrIgnore);
        bCOrientedBox const Box = CollisionBox(a_vecX, a_vecY, a_vecZ, bCVector(-a_fHalf, -a_fHalf, 0.0f),
                                               bCVector(a_fHalf, a_fHalf, a_fLength), a_vecAt);
        return pScene->CollectEntitiesInOBB(Box, TSFalse, nullptr, nullptr, 3, TSTrue,
                                            static_cast<eEPropertySetType>(0), 0);
    }

    eCGeometryEntity const * CollisionTargetGeometry()
    {
        gCCameraAdmin const * const pAdmin  = gCCameraAdmin::GetInstance();
        eCEntity const * const      pTarget = pAdmin ? pAdmin->GetTarget() : nullptr;
        return pTarget ? const_cast<eCEntity *>(pTarget)->QueryGeometryEntity() : nullptr;
    }

    // The start of the line space's probes: the point of the line S-E
    // nearest to the wanted camera position in the horizontal plane.
    bCVector CollisionLineOrigin(gSCameraState & a_State, bCVector const & a_vecStart, bCVector const & a_vecEnd)
    {
        bCVector vecWanted = a_State.Frame.WantedPosition;
        if (a_State.Target.CameraChanged)
        {
            bCVector vecLookAt;
            a_State.Target.ComputeWantedCamera(vecWanted, vecLookAt, nullptr);
        }
        TSF32 const dx    = a_vecEnd.GetX() - a_vecStart.GetX();
        TSF32 const dz    = a_vecEnd.GetZ() - a_vecStart.GetZ();
        TSF32 const fLen2 = dx * dx + dz * dz;
        // Only X and Z count. For a line from (0, 0, 0) to (100, 0, 0) and a wanted position of
        // (30, 50, 20), t is 3000 / 10000 = 0.3 and the origin is (30, 0, 0); a wanted X of 150 is
        // clamped to the end of the line. A line without horizontal length keeps t = 0, its start.
        TSF32       t     = 0.0f;
        if (fLen2 > 0.0f)
            t = ((vecWanted.GetX() - a_vecStart.GetX()) * dx + (vecWanted.GetZ() - a_vecStart.GetZ()) * dz) / fLen2;
        t = std::clamp(t, 0.0f, 1.0f);
        // std::clamp passes a NaN through because its comparisons are false. Only a NaN differs
        // from itself, and it falls back to the start of the line.
        if (!(t == t))
            t = 0.0f;
        return a_vecStart + (a_vecEnd - a_vecStart) * t;
    }
} // namespace

gCCSConstraintCameraCollision::gCCSConstraintCameraCollision()
{
    // The call is qualified because a constructor does not reach the override of a derived class
    // anyway.
    gCCSConstraintCameraCollision::ResetConstraint();
}

gCCSConstraintCameraCollision::~gCCSConstraintCameraCollision() = default;

// Each addend is a bit that the base value lacks, so adding works like a bitwise or. The item bit
// is set when item collision is off, and character collision chooses between two bits. With static
// shapes alone switched on the result is 0x125 + 0x10 + 0x8 = 0x13D.
TSU32 gCCSConstraintCameraCollision::GetRayFlags() const
{
    TSU32 u32Flags = m_bStaticShapeCollision ? 0x125u : 0x124u;
    if (m_bWaterShapeCollision)
        u32Flags += 0x8000u;
    if (m_bDynamicShapeCollision)
        u32Flags += 0x2u;
    if (!m_bItemCollision)
        u32Flags += 0x10u;
    u32Flags += m_bCharacterCollision ? 0x20000u : 0x8u;
    if (m_bCameraObstacleCollision)
        u32Flags += 0x4000u;
    return u32Flags;
}

// Shortens a measured distance by a clearance that grows under a marked ceiling. The steepness
// rises from 0 at a direction Y of 0.7 to 1 at 0.75: a Y of 0.72 gives 0.4, so with a far maximum
// of 40 a free distance of 100 becomes 100 - 0.7 * 40 = 72. Without such a ceiling the clearance
// is a tenth of the far maximum. The result stops at 0, because a negative distance would read as
// no hit.
TSF32 gCCSConstraintCameraCollision::ApplyCeilingRule(TSF32 a_fFree, bCVector const & a_vecDirection, bool a_bMarked,
                                                      bCVector const & a_vecNormal, TSF32 & a_fSteepness) const
{
    a_fSteepness = 0.0f;
    if (a_bMarked && a_vecDirection.GetY() > 0.7f && a_vecNormal.GetY() < -0.85f)
        a_fSteepness = std::min(a_vecDirection.GetY() - 0.7f, 0.05f) * 20.0f;
    return std::max(a_fFree - (1.5f * a_fSteepness + 0.1f) * m_fFarMaxBadCollisionDistance, 0.0f);
}

void gCCSConstraintCameraCollision::ResetProbes()
{
    for (SProbe & Probe : m_arrProbes)
        Probe = SProbe();
}

TSBool gCCSConstraintCameraCollision::ResetConstraint()
{
    ResetProbes();
    m_vecOrigin   = bCVector(0.0f, 0.0f, 0.0f);
    m_vecFar      = bCVector(0.0f, 0.0f, 0.0f);
    // Negative means that there is no correction; 0 is a valid distance.
    m_fCorrection = -1.0f;
    m_bImmediate  = false;
    return TSTrue;
}

TSBool gCCSConstraintCameraCollision::UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                                       bool a_bTargetCorrection)
{
    // This is the one case that answers TSFalse. A null or unsupported search space answers TSTrue
    // and leaves the stored values alone.
    if (!GetUpdateOnAction())
        return TSFalse;
    if (!a_pSpace)
        return TSTrue;
    TSI32 const iKind = a_pSpace->GetSpaceType();
    if (iKind != gECSSearchSpaceType_TargetLine && iKind != gECSSearchSpaceType_SlidingOctree)
        return TSTrue;
    // The correction works the same way for both kinds of space and does not touch the probes.
    if (a_bTargetCorrection)
        CorrectTarget(a_State, *a_pSpace);
    else if (iKind == gECSSearchSpaceType_SlidingOctree)
        UpdateOctree(a_State, *a_pSpace);
    else
        UpdateLine(a_State, *a_pSpace);
    return TSTrue;
}

// Sends one ray per probe from the centre of the space, in the directions the space gives. A ray
// that hits nothing stores its direction, while its free distance keeps the reset value.
void gCCSConstraintCameraCollision::UpdateOctree(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    m_vecOrigin = a_Space.GetCenter(a_State);
    ResetProbes();
    TSU32 const u32Flags = GetRayFlags();
    for (TSI32 i = 0; i < ms_iProbeCount; ++i)
    {
        bCVector const vecRay = a_Space.GetDirectionOffset(a_State, i, m_fFarMinBadCollisionDistance);
        SProbe &       Probe  = m_arrProbes[i];
        Probe.Direction       = vecRay.GetNormalized();
        gSCameraRayHit Hit;
        if (!g_TraceCameraRay(m_vecOrigin, vecRay, u32Flags, a_State.Target.CollisionIgnoreList, Hit))
            continue;
        Probe.Free   = Hit.Distance;
        Probe.Normal = Hit.Normal;
        // The probes that look backwards, up, down and sideways, and the
        // four diagonals the evaluation treats like the backward probe.
        if ((i >= 1 && i <= 5) || i >= 10)
        {
            TSF32 fSteepness = 0.0f;
            Probe.Free       = ApplyCeilingRule(Probe.Free, Probe.Direction, Hit.Marked, Hit.Normal, fSteepness);
        }
    }
}

void gCCSConstraintCameraCollision::UpdateLine(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    bCVector const vecCenter = a_Space.GetCenter(a_State);
    bCVector const vecFar    = a_Space.GetDirectionOffset(a_State, 1, m_fFarMinBadCollisionDistance);
    // A zero offset gives no direction to build a frame from, so the probes of the previous update
    // stay in place.
    if (CollisionIsZero(vecFar))
        return;
    bCVector const vecStart = vecCenter + a_Space.GetDirectionOffset(a_State, 0, 0.0f);
    bCVector const vecEnd   = vecCenter + a_Space.GetDirectionOffset(a_State, 1, 0.0f);
    bCVector const vecPoint = vecCenter + vecFar;
    m_vecOrigin             = CollisionLineOrigin(a_State, vecStart, vecEnd);
    // The ray runs from the point on the line to the far point, so its direction can differ from
    // that of vecFar, which starts at the centre of the space.
    m_vecFar                = vecPoint - m_vecOrigin;

    bCVector vecX, vecY, vecZ;
    CollisionFrame(m_vecFar, vecX, vecY, vecZ);
    TSF32 const fHalf    = m_fFarMaxBadCollisionDistance;
    bool const  bCrowded = CollisionCorridorCrowded(vecX, vecY, vecZ, fHalf, m_vecFar.GetMagnitude(), m_vecOrigin,
                                                    a_State.Target.CollisionIgnoreList);
    TSU32 const u32Flags = GetRayFlags();
    ResetProbes();

    // The line space uses probe 1 for its central ray and the probes from 10 on for the sweep.
    // EvaluateCandidate treats exactly these as hard limits without a rating.
    SProbe & Back  = m_arrProbes[1];
    Back.Direction = vecZ;
    gSCameraRayHit Hit;
    if (g_TraceCameraRay(m_vecOrigin, m_vecFar, u32Flags | s_u32CollisionMarkFlag, a_State.Target.CollisionIgnoreList,
                         Hit))
    {
        TSF32 fSteepness = 0.0f;
        Back.Free        = ApplyCeilingRule(Hit.Distance, vecZ, Hit.Marked, Hit.Normal, fSteepness);
        Back.Normal      = Hit.Normal;
    }
    // The central ray is enough in an empty corridor; the sweep is made only when entities lie
    // within the half width around it.
    if (!bCrowded)
        return;
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return;
    g_PrepareCameraQuery(*pScene, a_State.Target.CollisionIgnoreList);
    // A plate 0.1 thick and as wide as the corridor is swept along the ray, so it also meets edges
    // that the thin central ray passes by. Only static shapes stop it.
    bCOrientedBox const Plate =
        CollisionBox(vecX, vecY, vecZ, bCVector(-fHalf, -fHalf, 0.0f), bCVector(fHalf, fHalf, 0.1f), m_vecOrigin);
    bTValArray<eEShapeGroup> arrGroups;
    arrGroups.Add(eEShapeGroup_Static);
    if (!pScene->SweepTestOBB(Plate, m_vecFar, CollisionTargetGeometry(), &arrGroups, nullptr))
        return;
    eCPhysicQueryReport const * const pReport = pScene->GetQueryReport();
    if (!pReport)
        return;
    TSF32          fSteepness = 0.0f;
    bool const     bMarked    = pReport->m_eMaterial == static_cast<eEShapeMaterial>(1);
    TSF32 const    fFree = ApplyCeilingRule(pReport->m_fDistance, vecZ, bMarked, pReport->m_vecFaceNormal, fSteepness);
    bCVector const vecNormal = pReport->m_vecFaceNormal;
    // One sweep result fills all these probes, so each of them sets the same limit.
    for (TSI32 i = 10; i < ms_iProbeCount; ++i)
    {
        m_arrProbes[i].Direction = vecZ;
        m_arrProbes[i].Normal    = vecNormal;
        m_arrProbes[i].Free      = fFree;
    }
}

// Answers TSFalse for a position that comes too close to an obstacle. Otherwise a_fValue is the
// worst rating of all probes, not their sum, and 0 means that no probe objects.
TSBool gCCSConstraintCameraCollision::EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                                        bCVector const & a_vecCandidate, TSF32 & a_fValue)
{
    a_fValue = 0.0f;
    if (!a_pSpace)
        return TSTrue;
    TSI32 const iKind = a_pSpace->GetSpaceType();
    if (iKind != gECSSearchSpaceType_TargetLine && iKind != gECSSearchSpaceType_SlidingOctree)
        return TSTrue;
    bCVector const vecOffset = a_vecCandidate - m_vecOrigin;
    TSF32 const    L         = vecOffset.GetMagnitude();
    bCVector const vecDir    = vecOffset.GetNormalized();

    TSF32 const t = (a_vecCandidate - a_State.Target.TargetSpace.GetTranslation()).GetMagnitude();
    // The share of the near pair. With blend limits of 100 and 300, a candidate 150 from the
    // target gets (300 - 150) / 200 = 0.75, so its distances are three quarters near and one
    // quarter far.
    TSF32       b = 0.0f;
    if (t >= m_fNearAreaBlendMax || m_fNearAreaBlendMax <= m_fNearAreaBlendMin)
        b = 0.0f;
    else if (t <= m_fNearAreaBlendMin)
        b = 1.0f;
    else
        b = (m_fNearAreaBlendMax - t) / (m_fNearAreaBlendMax - m_fNearAreaBlendMin);

    for (TSI32 i = 0; i < ms_iProbeCount; ++i)
    {
        SProbe const & Probe = m_arrProbes[i];
        // A negative free distance sets no limit.
        if (Probe.Free < 0.0f)
            continue;
        TSF32 fMinBad = b * m_fNearMinBadCollisionDistance + (1.0f - b) * m_fFarMinBadCollisionDistance;
        TSF32 fMaxBad = b * m_fNearMaxBadCollisionDistance + (1.0f - b) * m_fFarMaxBadCollisionDistance;
        // With both distances at 0 these probes reject a candidate that lies beyond their free
        // distance and never add to the rating.
        if (i == 1 || i >= 10)
        {
            fMinBad = 0.0f;
            fMaxBad = 0.0f;
        }
        bool        bNear = fMinBad > L;
        bool        bFar  = fMaxBad > L;
        // At the origin itself there is no direction to compare, so each probe counts as facing
        // the candidate.
        TSF32 const c     = L == 0.0f ? 1.0f : Probe.Direction.GetDotProduct(vecDir);
        // A probe that faces the candidate applies in full. One that points sideways or away
        // matters only while the candidate is closer to the origin than the distance in question.
        if (!(bNear && bFar))
        {
            if (c > 0.0f)
                bNear = bFar = true;
            else if (!bNear && !bFar)
                continue;
        }
        // The room left in the direction of the probe. With distances of 20 and 60, a free
        // distance of 100 and a candidate 70 straight along the probe, e is 30 and the rating (60
        // - 30) / 40 = 0.75. At 85 only 15 is left and the candidate is rejected.
        TSF32 const e = Probe.Free - L * c;
        if (e > fMaxBad)
            continue;
        if (bNear && e < fMinBad)
            return TSFalse;
        if (bFar && fMaxBad > fMinBad && e < fMaxBad)
            a_fValue = std::max(a_fValue, (fMaxBad - e) / (fMaxBad - fMinBad));
    }
    return TSTrue;
}

// Finds how far from the target the camera may stand along the line direction. Rays find the
// nearest obstacle first, then the water walk may shorten the result; m_fCorrection stays negative
// when neither finds anything.
void gCCSConstraintCameraCollision::CorrectTarget(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    gSCameraTargetData & Target    = a_State.Target;
    bCVector const       vecCenter = a_Space.GetCenter(a_State);
    bCVector const       vecFar    = a_Space.GetDirectionOffset(a_State, 1, m_fFarMinBadCollisionDistance);
    // Without a direction there is nothing to correct; a correction of an
    // earlier frame must not be applied again.
    m_fCorrection = -1.0f;
    if (CollisionIsZero(vecFar))
        return;
    m_bImmediate            = false;
    bCVector const vecStart = vecCenter + a_Space.GetDirectionOffset(a_State, 0, 0.0f);
    bCVector const vecEnd   = vecCenter + a_Space.GetDirectionOffset(a_State, 1, 0.0f);
    bCVector const vecPoint = vecCenter + vecFar;
    bCVector const C        = CollisionLineOrigin(a_State, vecStart, vecEnd);
    TSF32 const    W        = m_fFarMaxBadCollisionDistance;
    bCVector const a        = vecFar.GetNormalized();
    // Starting W behind the line origin lets the main ray also meet an obstacle that lies right at
    // that origin.
    bCVector const O        = C - a * W;
    bCVector const J        = vecPoint - O;
    bCVector const T        = Target.TargetSpace.GetTranslation();
    TSF32          fCorr    = -1.0f;

    bCVector x, y, z;
    CollisionFrame(J, x, y, z);
    bool const     bCrowded = CollisionCorridorCrowded(x, y, z, W, J.GetMagnitude(), C, Target.CollisionIgnoreList);
    bCVector const B        = O + a * W;

    // The first two rays are sent in every case: a short one back towards the origin and the long
    // one through it. The rest run only in a crowded corridor: four long ones offset to the sides,
    // four short ones across, and four long ones at the corners. EvaluateCandidate does not see
    // these rays, although their number is that of the probes.
    struct SRay
    {
        bCVector Origin;
        bCVector Ray;
    } const arrRays[ms_iProbeCount] = {
        {O + a * (2.0f * W), z.GetInverted() * W},
        {O, J * 2.0f},
        {B + y * W, J},
        {B - y * W, J},
        {B - x * W, J},
        {B + x * W, J},
        {B, y * W},
        {B, y.GetInverted() * W},
        {B, x.GetInverted() * W},
        {B, x * W},
        {B + (y - x) * W, J},
        {B + (y + x) * W, J},
        {B - (y + x) * W, J},
        {B + (x - y) * W, J},
    };
    TSU32 const u32Flags = GetRayFlags() | s_u32CollisionMarkFlag;
    TSI32 const iRays    = bCrowded ? ms_iProbeCount : 2;
    for (TSI32 i = 0; i < iRays; ++i)
    {
        gSCameraRayHit Hit;
        if (!g_TraceCameraRay(arrRays[i].Origin, arrRays[i].Ray, u32Flags, Target.CollisionIgnoreList, Hit))
            continue;
        bCVector const vecUnit = arrRays[i].Ray.GetNormalized();
        bCVector const vecHit  = arrRays[i].Origin + vecUnit * Hit.Distance;
        // The hit is projected onto the line direction and measured from the target, so rays with
        // different starts can be compared. With the target at (0, 0, 0) and a direction of (0, 0,
        // 1), a hit at (10, 5, 200) gives 200. A hit behind the target is negative here and
        // becomes 0 in ApplyCeilingRule.
        TSF32          fAlong  = a.GetDotProduct(vecHit - T);
        if (!(fCorr < 0.0f || fCorr > fAlong))
            continue;
        TSF32 fSteepness = 0.0f;
        fAlong           = ApplyCeilingRule(fAlong, vecUnit, Hit.Marked, Hit.Normal, fSteepness);
        // A steep marked ceiling closer than the current camera distance makes the correction
        // immediate and ends the search, so the remaining rays cannot shorten it further.
        bool const bStop = fSteepness > 0.0f && Target.Distance > fAlong;
        if (bStop)
            m_bImmediate = true;
        if (fCorr < 0.0f || fCorr > fAlong)
            fCorr = fAlong;
        if (bStop)
            break;
    }

    gCNavigationAdmin * const pNavigation = m_bWaterShapeCollision ? gCNavigationAdmin::GetInstance() : nullptr;
    // A level line meets no water surface at a finite distance.
    if (pNavigation && a.GetY() != 0.0f)
    {
        // The walk starts at the obstacle found, else at the present limit, else at the wanted
        // distance, and goes back towards the target. From 450 it probes at 450, 250 and 50.
        TSF32 s = fCorr > 0.0f ? fCorr : (Target.DistanceLimit > 0.0f ? Target.DistanceLimit : Target.WantedDistance);
        for (TSI32 iStep = 0; iStep < s_iCollisionWaterStepsMax; ++iStep)
        {
            bCVector vecProbe = T + a * s;
            s -= s_fCollisionWaterStep;
            TSF32 const fDrop = a.GetY() > 0.0f ? 40.0f : 25.0f;
            // The probe is lowered by the clearance, so water is noticed before the line itself
            // reaches the surface.
            vecProbe.AccessY() -= fDrop;
            TSF32 fDepth = 0.0f;
            if (pNavigation->DetectWaterContact(nullptr, vecProbe, &fDepth))
            {
                TSF32 const fSurface = vecProbe.GetY() - fDepth;
                // Solves for the distance at which the line is fDrop above the surface. With the
                // target at height 200, a direction Y of -0.5 and the surface at 0, this is |0 +
                // 25 - 200| / 0.5 = 350, and the line is there at height 25.
                TSF32 const fDist    = std::fabs((fSurface + fDrop - T.GetY()) / a.GetY());
                if (fCorr < 0.0f || fCorr > fDist)
                {
                    fCorr = fDist;
                    if ((a.GetY() > 0.0f && fDist > Target.Distance) || (a.GetY() <= 0.0f && Target.Distance > fDist))
                        m_bImmediate = true;
                }
                // The first contact ends the walk even if its distance does not shorten the
                // correction.
                break;
            }
            if (!(s > 0.0f))
                break;
        }
    }
    m_fCorrection = fCorr;
}

// Uses what CorrectTarget stored, so UpdateConstraint has to run with target correction before it.
TSBool gCCSConstraintCameraCollision::ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase *)
{
    gSCameraTargetData & Target = a_State.Target;
    // A limit already marked immediate is kept, whatever the stored correction says.
    if (m_fCorrection < 0.0f || Target.DistanceLimitImmediate)
        return TSTrue;
    // A tighter limit stays unless this correction is immediate. With a limit of 300, a correction
    // of 250 replaces it, while one of 350 does so only when immediate. A negative limit means
    // none is set.
    if (Target.DistanceLimit >= 0.0f && Target.DistanceLimit <= m_fCorrection && !m_bImmediate)
        return TSTrue;
    Target.DistanceLimit          = m_fCorrection;
    Target.DistanceLimitImmediate = m_bImmediate;
    return TSTrue;
}
