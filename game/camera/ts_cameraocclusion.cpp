/*
 * Measures how far from the target the view gets blocked, and rates or limits camera positions by
 * it. UpdateConstraint casts weighted rays: one fan for a line space or a target correction, and a
 * bundle per probe point for a sliding octree. Accumulate reduces each bundle to near and far
 * distances, kept in m_arrDirections, or to the single m_fCorrection. EvaluateCandidate and
 * ApplyTargetCorrection only read these results, so the matching update has to run before them. In
 * all these distances a negative value means that nothing was found.
 */
#include "game/camera/ts_cameraocclusion.h"

#include <algorithm>
#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/camera/ts_camerasearchspace.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintTargetOcclusion, gCCSConstraintBase)
{
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bCharacterOcclusion, "CharacterOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bItemOcclusion, "ItemOcclusion", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bDynamicShapeOcclusion, "DynamicShapeOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bStaticShapeOcclusion, "StaticShapeOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bWaterShapeOcclusion, "WaterShapeOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_bCameraObstacleOcclusion, "CameraObstacleOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTestDirectionSpreading, "TestDirectionSpreading", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTestDirectionJitter, "TestDirectionJitter", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTargetOcclusionCenterHeight, "TargetOcclusionCenterHeight", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTargetOcclusionCenterWidth, "TargetOcclusionCenterWidth", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTargetOcclusionCenterShiftX, "TargetOcclusionCenterShiftX", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fTargetOcclusionCenterShiftY, "TargetOcclusionCenterShiftY", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fMinBadTargetOcclusionForCorrection,
                       "MinBadTargetOcclusionForCorrection", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fMinBadTargetOcclusion, "MinBadTargetOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintTargetOcclusion, m_fMaxBadTargetOcclusion, "MaxBadTargetOcclusion", "", "",
                       bEPropertyType_Default, 0);
}

namespace
{
    // Indexed by ray number. The weights add up to 0.95, not 1, so a limit of 1 is not reached
    // even when every ray hits.
    TSF32 const s_arrOcclusionFanWeights[gCCSConstraintTargetOcclusion::ms_iTableSize] = {
        0.0f, 0.05f, 0.05f, 0.15f, 0.1f, 0.1f, 0.05f, 0.05f, 0.05f, 0.05f, 0.1f, 0.1f, 0.05f, 0.05f};
    // Rays 0 and 6 to 9 are not cast towards an octree's probe point.
    TSF32 const s_arrOcclusionOctreeWeights[gCCSConstraintTargetOcclusion::ms_iTableSize] = {
        0.0f, 0.2f, 0.1f, 0.1f, 0.05f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.2f, 0.1f, 0.1f};
    // The same nine numbers select the probe points of the space and the rays cast towards each of
    // them, which makes 81 rays per octree update.
    TSI32 const s_arrOcclusionOctreeProbes[] = {1, 2, 3, 4, 5, 10, 11, 12, 13};
    // Near without far on a line space.
    TSF32 const s_fOcclusionLineFar = 99.0f;

    // UpdateConstraint and EvaluateCandidate both ask this, so a space of another kind is neither
    // measured nor judged.
    bool OcclusionIsSpaceKind(TSI32 a_iKind)
    {
        return a_iKind == gECSSearchSpaceType_TargetLine || a_iKind == gECSSearchSpaceType_SlidingOctree;
    }

    void OcclusionCast(gCCSConstraintTargetOcclusion::SRay & a_Ray, TSI32 a_iNumber, bCVector const & a_vecOrigin,
                       bCVector const & a_vecRay, TSU32 a_u32Flags, gSCameraTargetData const & a_Target)
    {
        a_Ray.Number    = a_iNumber;
        a_Ray.Origin    = a_vecOrigin;
        a_Ray.Direction = a_vecRay.GetNormalized();
        gSCameraRayHit Hit;
        // The trace gets the ray at its full length, while Direction above keeps only the unit
        // vector. A miss is stored as -1, which Accumulate skips.
        a_Ray.Distance = g_TraceCameraRay(a_vecOrigin, a_vecRay, a_u32Flags, a_Target.OcclusionIgnoreList, Hit)
                             ? Hit.Distance
                             : -1.0f;
    }

    void
    OcclusionClearTable(gCCSConstraintTargetOcclusion::SRay (&a_arrRays)[gCCSConstraintTargetOcclusion::ms_iTableSize])
    {
        for (TSI32 i = 0; i < gCCSConstraintTargetOcclusion::ms_iTableSize; ++i)
        {
            a_arrRays[i]        = gCCSConstraintTargetOcclusion::SRay();
            // The number goes in after the slot is reset, which would overwrite it. Accumulate
            // needs it to find the weight of a ray once the rays are sorted.
            a_arrRays[i].Number = i;
        }
    }
} // namespace

gCCSConstraintTargetOcclusion::gCCSConstraintTargetOcclusion()
{
    gCCSConstraintTargetOcclusion::ResetConstraint();
}

gCCSConstraintTargetOcclusion::~gCCSConstraintTargetOcclusion() = default;

TSF32 const (&gCCSConstraintTargetOcclusion::GetFanWeights())[ms_iTableSize]
{
    return s_arrOcclusionFanWeights;
}

TSF32 const (&gCCSConstraintTargetOcclusion::GetOctreeWeights())[ms_iTableSize]
{
    return s_arrOcclusionOctreeWeights;
}

TSU32 gCCSConstraintTargetOcclusion::GetRayFlags() const
{
    // Each bit is added at most once, so the sums act like an OR. The item switch works in
    // reverse, adding its bit when it is off, and the character switch chooses between two bits.
    // With only static shapes and characters on, the result is 0x105 + 0x10 + 0x20000 = 0x20115.
    TSU32 u32Flags = m_bStaticShapeOcclusion ? 0x105u : 0x104u;
    if (m_bWaterShapeOcclusion)
        u32Flags += 0x8000u;
    if (m_bDynamicShapeOcclusion)
        u32Flags += 0x2u;
    if (!m_bItemOcclusion)
        u32Flags += 0x10u;
    u32Flags += m_bCharacterOcclusion ? 0x20000u : 0x8u;
    if (m_bCameraObstacleOcclusion)
        u32Flags += 0x4000u;
    return u32Flags;
}

TSBool gCCSConstraintTargetOcclusion::ResetConstraint()
{
    for (TSI32 i = 0; i < ms_iTableSize; ++i)
    {
        m_arrDirections[i]        = SDirection();
        m_arrDirections[i].Number = i;
        OcclusionClearTable(m_arrRays[i]);
    }
    // -1 makes ApplyTargetCorrection leave the target alone until a correction has been measured.
    m_fCorrection = -1.0f;
    m_pStateSpace = nullptr;
    // Without a valid copy the next UpdateLine must cast again; otherwise it could take the rays
    // cleared above for a current fan.
    m_bHasCopy    = false;
    return TSTrue;
}

void gCCSConstraintTargetOcclusion::Accumulate(SRay const (&a_arrRays)[ms_iTableSize],
                                               TSF32 const (&a_arrWeights)[ms_iTableSize], TSF32 a_fFirstLimit,
                                               TSF32 a_fSecondLimit, TSF32 & a_fFirst, TSF32 & a_fSecond)
{
    // Pointers are sorted instead of the rays, so the table stays in ray order for callers that
    // read ray 1 by its index afterwards.
    SRay const * arrOrder[ms_iTableSize];
    for (TSI32 i = 0; i < ms_iTableSize; ++i)
        arrOrder[i] = &a_arrRays[i];
    // The nearest hit comes first, so the running sum below is the weight blocked up to that
    // distance. Misses sort to the front and are skipped.
    std::stable_sort(arrOrder, arrOrder + ms_iTableSize,
                     [](SRay const * a_pA, SRay const * a_pB) { return a_pA->Distance < a_pB->Distance; });
    a_fFirst   = -1.0f;
    a_fSecond  = -1.0f;
    TSF32 fSum = 0.0f;
    for (SRay const * pRay : arrOrder)
    {
        if (pRay->Distance < 0.0f)
            continue;
        if (pRay->Number >= 0 && pRay->Number < ms_iTableSize)
            fSum += a_arrWeights[pRay->Number];
        // With the fan weights, hits of ray 3 at 100, ray 4 at 150 and ray 1 at 200 sum to 0.15,
        // 0.25 and 0.3. Limits of 0.2 and 0.28 then give 150 and 200. Each result is set once and
        // stays -1 if the weight never reaches its limit.
        if (a_fFirst < 0.0f && fSum >= a_fFirstLimit)
            a_fFirst = pRay->Distance;
        if (a_fSecond < 0.0f && fSum >= a_fSecondLimit)
            a_fSecond = pRay->Distance;
    }
}

void gCCSConstraintTargetOcclusion::Remember(gSCameraState const & a_State, gCCSSearchSpaceBase * a_pSpace)
{
    m_StateCopy = a_State;
    // Only the target record's values are compared later; the ignore lists'
    // entity references must not outlive the world in a camera document.
    m_StateCopy.Target.CollisionIgnoreList.RemoveAll();
    m_StateCopy.Target.OcclusionIgnoreList.RemoveAll();
    // The pointer only tells UpdateLine whether the space is still the same one; these methods do
    // not dereference it.
    m_pStateSpace = a_pSpace;
    m_bHasCopy    = true;
}

void gCCSConstraintTargetOcclusion::CastFan(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    bCVector const T = a_State.Target.TargetSpace.GetTranslation();
    bCVector const F = a_Space.GetCenter(a_State) + a_Space.GetDirectionOffset(a_State, 1, 0.0f);
    // b runs from the target to probe point 1 of the space. Its unit vector c spans a frame with s
    // and u: for a view along +Z with up at +Y, s is +X and u is +Y.
    bCVector const b = F - T;
    TSF32 const    n = b.GetMagnitude();
    bCVector const c = b.GetNormalized();
    bCVector const s = bCVector::CrossProduct(c, bCVector::GetUp().GetInverted()).GetNormalized();
    bCVector const u = bCVector::CrossProduct(c, s).GetNormalized();
    TSF32 const    H = m_fTargetOcclusionCenterHeight;
    TSF32 const    W = m_fTargetOcclusionCenterWidth;
    // M is the common start of the rays before their own offsets. Both shifts are multiples of the
    // height: height 50 and ShiftX 0.2 move it 10 units along s.
    bCVector const M = T + s * (H * m_fTargetOcclusionCenterShiftX) + u * (H * m_fTargetOcclusionCenterShiftY);
    // The spreading is a percentage of the distance: 5 at a distance of 400 gives g = 20, so ray 2
    // ends 20 units further along u than a parallel ray would.
    TSF32 const    g = m_fTestDirectionSpreading * n * 0.01f;
    TSF32 const    j = m_fTestDirectionJitter;
    bCVector const Zero(0.0f, 0.0f, 0.0f);
    TSF32 const    fHalfSum = (H + W) * 0.5f;

    // Offset moves the start of a ray away from M. Bias and Side bend its end, Side scaled by the
    // jitter, so with jitter 0 only Bias counts. Ray 1 has neither and runs parallel to b. The
    // position in the table is the ray number and must match the weight table.
    struct SFanRay
    {
        bCVector Offset;
        bCVector Bias;
        bCVector Side;
    } const arrFan[ms_iTableSize] = {
        {Zero, Zero, Zero},
        {Zero, Zero, Zero},
        {u * H, u, Zero},
        {u.GetInverted() * H, u.GetInverted(), Zero},
        {s.GetInverted() * W, s.GetInverted(), u.GetInverted()},
        {s * W, s, u.GetInverted()},
        {s.GetInverted() * (1.5f * W), s * -2.0f, u},
        {s * (1.5f * W), s * 3.0f, u},
        {s.GetInverted() * (2.5f * W), s * -3.0f, Zero},
        {s * (2.5f * W), s * 3.0f, Zero},
        {u * H - s * W, u - s * 0.7f, s.GetInverted()},
        {u * H + s * W, u + s * 0.7f, s},
        {(u + s).GetNormalized().GetInverted() * fHalfSum, (u + s) * -0.7f, s.GetInverted()},
        {(u - s).GetNormalized().GetInverted() * fHalfSum, (s - u) * 0.7f, s},
    };
    // The fan uses row 1, the row that UpdateOctree fills for its probe 1. Only one of the two
    // results can be there at a time.
    SRay(&arrRays)[ms_iTableSize] = m_arrRays[1];
    OcclusionClearTable(arrRays);
    TSU32 const u32Flags = GetRayFlags();
    // Ray 0 is not cast; its cleared slot stays in the table with weight 0.
    for (TSI32 k = 1; k < ms_iTableSize; ++k)
    {
        SFanRay const & Fan = arrFan[k];
        OcclusionCast(arrRays[k], k, M + Fan.Offset, b + (Fan.Bias + Fan.Side * j) * g, u32Flags, a_State.Target);
    }
}

void gCCSConstraintTargetOcclusion::UpdateLine(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    // A copy left by CorrectTarget counts too, because it casts the same fan into the same row.
    // After an octree update the different space pointer forces a new cast.
    bool const bSame = m_bHasCopy && m_pStateSpace == &a_Space && a_State.Target.IsEqual(m_StateCopy.Target);
    if (!bSame)
    {
        // The fan is cast again only when the target or the space changed.
        Remember(a_State, &a_Space);
        CastFan(a_State, a_Space);
    }
    SDirection & Entry = m_arrDirections[1];
    // This runs even when the fan is reused, so changed limits take effect without new rays.
    Accumulate(m_arrRays[1], s_arrOcclusionFanWeights, m_fMinBadTargetOcclusion, m_fMaxBadTargetOcclusion, Entry.Near,
               Entry.Far);
    // The blocked weight passed the lower limit but not the upper one. A far distance is still
    // needed, since Judge grades a candidate by where it lies between near and far.
    if (Entry.Near >= 0.0f && Entry.Far < 0.0f)
        Entry.Far = s_fOcclusionLineFar;
    // Ray 1 starts at M without an offset, so it stands for the whole fan; EvaluateCandidate
    // measures its distances from this origin.
    Entry.Origin    = m_arrRays[1][1].Origin;
    Entry.Direction = m_arrRays[1][1].Direction;
    Entry.Number    = 1;
}

void gCCSConstraintTargetOcclusion::UpdateOctree(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    // The copy is stored but not compared here: an octree casts all its rays on each update.
    Remember(a_State, &a_Space);
    bCVector const T        = a_State.Target.TargetSpace.GetTranslation();
    bCVector const O        = a_Space.GetCenter(a_State);
    TSF32 const    H        = m_fTargetOcclusionCenterHeight;
    TSF32 const    W        = m_fTargetOcclusionCenterWidth;
    TSF32 const    fHalfSum = (H + W) * 0.5f;
    TSU32 const    u32Flags = GetRayFlags();
    for (TSI32 i : s_arrOcclusionOctreeProbes)
    {
        bCVector const V = O + a_Space.GetDirectionOffset(a_State, i, 0.0f);
        // Each probe point lies in another direction from the target, so the frame and the start
        // point M are built anew for each one.
        bCVector const c = (V - T).GetNormalized();
        bCVector const d = bCVector::CrossProduct(c, bCVector::GetUp().GetInverted()).GetNormalized();
        bCVector const e = bCVector::CrossProduct(c, d).GetNormalized();
        bCVector const M = T + d * (H * m_fTargetOcclusionCenterShiftX) + e * (H * m_fTargetOcclusionCenterShiftY);
        // Slots 0 and 6 to 9 only keep the index equal to the ray number; the loop below does not
        // visit them.
        bCVector const arrOffsets[ms_iTableSize] = {
            bCVector(0.0f, 0.0f, 0.0f),
            bCVector(0.0f, 0.0f, 0.0f),
            e * H,
            e.GetInverted() * H,
            d.GetInverted() * W,
            d * W,
            bCVector(0.0f, 0.0f, 0.0f),
            bCVector(0.0f, 0.0f, 0.0f),
            bCVector(0.0f, 0.0f, 0.0f),
            bCVector(0.0f, 0.0f, 0.0f),
            (e - d).GetNormalized() * fHalfSum,
            (e + d).GetNormalized() * fHalfSum,
            (e + d).GetNormalized().GetInverted() * fHalfSum,
            (e - d).GetNormalized().GetInverted() * fHalfSum,
        };
        SRay(&arrRays)[ms_iTableSize] = m_arrRays[i];
        OcclusionClearTable(arrRays);
        for (TSI32 k : s_arrOcclusionOctreeProbes)
        {
            bCVector const vecStart = M + arrOffsets[k];
            // Unlike the fan, these rays converge: all of them end at V, whatever their start.
            OcclusionCast(arrRays[k], k, vecStart, V - vecStart, u32Flags, a_State.Target);
        }
        SDirection & Entry = m_arrDirections[i];
        Accumulate(arrRays, s_arrOcclusionOctreeWeights, m_fMinBadTargetOcclusion, m_fMaxBadTargetOcclusion, Entry.Near,
                   Entry.Far);
        // The far distance is put 200 units past the probe point: at 400 from the target it
        // becomes 600. With near at 300, a candidate at 450 is then rated 150 / 301, about 0.5,
        // instead of being refused.
        if (Entry.Near >= 0.0f && Entry.Far < 0.0f)
            Entry.Far = (V - T).GetMagnitude() + 200.0f;
        Entry.Origin    = arrRays[1].Origin;
        Entry.Direction = arrRays[1].Direction;
        Entry.Number    = i;
    }
}

void gCCSConstraintTargetOcclusion::CorrectTarget(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space)
{
    Remember(a_State, &a_Space);
    CastFan(a_State, a_Space);
    TSF32 fUnused = -1.0f;
    // Only one distance is wanted, so the same limit is passed twice and the second result is
    // dropped. The entries in m_arrDirections keep the values of the last regular update.
    Accumulate(m_arrRays[1], s_arrOcclusionFanWeights, m_fMinBadTargetOcclusionForCorrection,
               m_fMinBadTargetOcclusionForCorrection, m_fCorrection, fUnused);
}

TSBool gCCSConstraintTargetOcclusion::UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                                       bool a_bTargetCorrection)
{
    // False comes only from this switch. A null space or one of another kind answers true and
    // leaves the earlier results in place.
    if (!GetUpdateOnAction())
        return TSFalse;
    if (!a_pSpace)
        return TSTrue;
    TSI32 const iKind = a_pSpace->GetSpaceType();
    if (!OcclusionIsSpaceKind(iKind))
        return TSTrue;
    if (a_bTargetCorrection)
        CorrectTarget(a_State, *a_pSpace);
    else if (iKind == gECSSearchSpaceType_TargetLine)
        UpdateLine(a_State, *a_pSpace);
    else
        UpdateOctree(a_State, *a_pSpace);
    return TSTrue;
}

// Rates a candidate at a_fLength from the origin. With near 100 and far 300, length 80 passes with
// the value unchanged, length 200 passes with 100 / 201, about 0.5, and length 300 is refused.
TSBool gCCSConstraintTargetOcclusion::Judge(TSF32 a_fNear, TSF32 a_fFar, TSF32 a_fLength, TSF32 & a_fValue)
{
    if (!(a_fNear >= 0.0f && a_fNear <= a_fLength))
        return TSTrue;
    if (a_fFar >= 0.0f && a_fLength >= a_fFar)
        return TSFalse;
    // This holds only for a negative far: otherwise the tests above leave near <= length < far.
    if (a_fNear > a_fFar)
        a_fValue = 0.5f;
    else if (a_fNear < a_fLength)
        a_fValue = std::max(a_fValue, (a_fLength - a_fNear) / (a_fFar - a_fNear + 1.0f));
    return TSTrue;
}

TSBool gCCSConstraintTargetOcclusion::EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase * a_pSpace,
                                                        bCVector const & a_vecCandidate, TSF32 & a_fValue)
{
    a_fValue = 0.0f;
    if (!a_pSpace)
        return TSTrue;
    TSI32 const iKind = a_pSpace->GetSpaceType();
    if (!OcclusionIsSpaceKind(iKind))
        return TSTrue;
    SDirection const & First   = m_arrDirections[1];
    // The length runs from the start of ray 1, the point its own hit distance is counted from. On
    // a line space only this length matters, not the candidate's direction.
    bCVector const     vecFrom = a_vecCandidate - First.Origin;
    TSF32 const        L       = vecFrom.GetMagnitude();
    if (iKind == gECSSearchSpaceType_TargetLine)
        return Judge(First.Near, First.Far, L, a_fValue);

    bCVector const D         = vecFrom.GetNormalized();
    // The distance between two unit vectors is 0 for equal directions, 2 for opposite ones and
    // grows with the angle, so it ranks the entries without an arc cosine.
    auto const     Gap       = [&](TSI32 a_iEntry) { return (D - m_arrDirections[a_iEntry].Direction).GetMagnitude(); };
    // Takes the closer entry of each pair, 4 or 2 on a tie, and then the diagonal that belongs to
    // both: side 5 with rise 2 gives entry 11. Entry 1 always takes part as the fourth.
    TSI32 const    iSide     = Gap(5) < Gap(4) ? 5 : 4;
    TSI32 const    iRise     = Gap(3) < Gap(2) ? 3 : 2;
    TSI32 const    iDiagonal = iSide == 4 ? (iRise == 2 ? 10 : 12) : (iRise == 2 ? 11 : 13);
    TSI32 const    arrEntries[4] = {iSide, iRise, iDiagonal, 1};
    TSF32          arrWeights[4] = {};
    TSI32          iExact        = -1;
    for (TSI32 i = 0; i < 4; ++i)
    {
        TSF32 const fGap = Gap(arrEntries[i]);
        // An exact match takes all the weight. 1 / 0 would be infinite, and dividing by an
        // infinite total would turn its weight into NaN.
        if (fGap == 0.0f)
        {
            iExact = i;
            break;
        }
        arrWeights[i] = 1.0f / fGap;
    }
    if (iExact >= 0)
        for (TSI32 i = 0; i < 4; ++i)
            arrWeights[i] = i == iExact ? 1.0f : 0.0f;
    TSF32 fTotal = 0.0f;
    for (TSF32 fWeight : arrWeights)
        fTotal += fWeight;
    if (fTotal > 0.0f)
        for (TSF32 & fWeight : arrWeights)
            fWeight /= fTotal;
    // The two largest weights, the earlier entry first on a tie.
    TSI32 iFirst = 0;
    for (TSI32 i = 1; i < 4; ++i)
        if (arrWeights[i] > arrWeights[iFirst])
            iFirst = i;
    // The start must differ from iFirst; otherwise no other weight could beat it and the largest
    // entry would be used twice.
    TSI32 iSecond = iFirst == 0 ? 1 : 0;
    for (TSI32 i = 0; i < 4; ++i)
        if (i != iFirst && arrWeights[i] > arrWeights[iSecond])
            iSecond = i;
    // An entry without a hit counts as blocked 1 unit behind the candidate. For L = 200, near 100
    // and an unknown near at equal weights blend to 150.5, which still blocks; two unknown ones
    // give 201, and Judge lets the candidate pass.
    auto const         Known = [L](TSF32 a_fDistance) { return a_fDistance < 0.0f ? L + 1.0f : a_fDistance; };
    SDirection const & A     = m_arrDirections[arrEntries[iFirst]];
    SDirection const & B     = m_arrDirections[arrEntries[iSecond]];
    TSF32 const        w1    = arrWeights[iFirst];
    TSF32 const        w2    = arrWeights[iSecond];
    TSF32 const        ws    = w1 + w2;
    // Guards the division below; written this way, the test also stops a NaN sum.
    if (!(ws > 0.0f))
        return TSTrue;
    // Dividing by ws leaves only the ratio of the two weights. Gaps of 0.1 and 0.2 weigh 2 to 1,
    // so near distances of 100 and 160 blend to 120.
    TSF32 const fNear = (w1 * Known(A.Near) + w2 * Known(B.Near)) / ws;
    TSF32 const fFar  = (w1 * Known(A.Far) + w2 * Known(B.Far)) / ws;
    return Judge(fNear, fFar, L, a_fValue);
}

TSBool gCCSConstraintTargetOcclusion::ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase *)
{
    gSCameraTargetData & Target = a_State.Target;
    if (m_fCorrection < 0.0f || Target.DistanceLimitImmediate)
        return TSTrue;
    // The correction only tightens a limit: 300 with a correction of 200 becomes 200, while 150
    // stays. A negative limit means none is set, so the correction is taken over.
    if (Target.DistanceLimit >= 0.0f && Target.DistanceLimit <= m_fCorrection)
        return TSTrue;
    Target.DistanceLimit = m_fCorrection;
    return TSTrue;
}
