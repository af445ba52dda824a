/*
 * Two search spaces propose camera positions to the weighted addends and keep the cheapest one
 * that no addend vetoes. The octree space probes a ring of directions around the camera's present
 * pose and moves and rescales that ring with each iteration; the target-line space halves its way
 * along a line behind the target. Both share the same rule for ties and the same mark of -1 for
 * "no best yet", and both write the result only when a candidate was accepted. Centre, direction
 * and offset queries describe the same geometry outside a search and answer a zero vector while
 * the space is inactive.
 */
#include "game/camera/ts_cssearchspaces.h"

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_cameratypeconstsolver.h"

namespace
{
    // The sum of the addends' values for the candidate; false (and -1) as
    // soon as one refuses it. Empty entries are passed over.
    inline bool ScoreSearchCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                     bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                                     bCVector const & a_vecCandidate, TSF32 & a_fCost)
    {
        // The cost is a running sum over the addends, so it has to start at 0 here whatever the
        // caller passed in.
        a_fCost = 0.0f;
        for (TSI32 i = 0; i < a_arrAddends.GetCount(); ++i)
        {
            gCCSWeightedAddend * const pAddend = a_arrAddends[i];
            if (!pAddend)
                continue;
            TSF32 fValue = 0.0f;
            if (!pAddend->Evaluate(a_State, a_pSpace, a_vecCandidate, fValue))
            {
                // The -1 replaces a partly added sum. Callers have to go by the returned false and
                // not compare this cost, because -1 as a best cost means that nothing is kept yet.
                a_fCost = -1.0f;
                return false;
            }
            a_fCost += fValue;
        }
        return true;
    }

    // Keeps the candidate when nothing is kept yet or it costs no more than
    // the best: ties go to the later probe.
    bool KeepSearchCandidate(bCVector const & a_vecCandidate, TSF32 a_fCost, bCVector & a_vecBest, TSF32 & a_fBest)
    {
        // Only a strictly cheaper best holds its place. With a best of 2.0, a candidate at 2.0
        // replaces it and one at 2.1 does not; with a best of -1 the first accepted candidate is
        // taken at any cost.
        if (a_fBest != -1.0f && a_fBest < a_fCost)
            return false;
        a_vecBest = a_vecCandidate;
        a_fBest   = a_fCost;
        return true;
    }

    // KeepSearchCandidate over a batch of candidates in their order: the
    // index of the last one kept (-1 for none), with the best cost. Only the
    // cost and the index live in the loop, so that each comparison reads
    // the one before from a register, not from the stack.
    TSI32 KeptSearchCandidate(TSF32 const * a_pCosts, bool const * a_pAccepted, TSI32 a_iCount, TSF32 & a_fBest)
    {
        // The best cost comes in from earlier iterations, so an answer of -1 can also mean that
        // candidates were accepted but an older one is still cheaper; the caller then keeps its
        // old position.
        TSF32 fBest = a_fBest;
        TSI32 iKept = -1;
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            // The flag is tested before the cost because a vetoed candidate may hold a sum that
            // was never finished. Costs 3, 1, 1, 2, all accepted and with no best yet, keep the
            // indices 0, 1 and 2 in turn, so the answer is 2 with a best of 1.
            if (!a_pAccepted[i] || (fBest != -1.0f && fBest < a_pCosts[i]))
                continue;
            fBest = a_pCosts[i];
            iKept = i;
        }
        a_fBest = fBest;
        return iKept;
    }

    // The translation is cleared explicitly, so the result can be multiplied with other rotations
    // without carrying a position along.
    bCMatrix RotationOnly(bCMatrix const & a_matSource)
    {
        bCMatrix matResult = a_matSource.GetRotation();
        matResult.ModifyTranslation(bCVector(0.0f, 0.0f, 0.0f));
        return matResult;
    }
} // namespace

// --- gCCSSearchSpaceSlidingOctree ---------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSSearchSpaceSlidingOctree, gCCSSearchSpaceBase)
{
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_iIterationCount, "IterationCount", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_fStartExtend, "StartExtend", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bExtendBasedOnFramerate25, "ExtendBasedOnFramerate25", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_fIterationExtendFactor, "IterationExtendFactor", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_fIterationOffsetFactor, "IterationOffsetFactor", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bCameraSpaceOrientedXZ, "CameraSpaceOrientedXZ", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bCameraSpaceOrientedY, "CameraSpaceOrientedY", "", "",
                       bEPropertyType_Default, 0);
    // This switch and the next two choose the probes of each iteration: 6 axes, 8 corners and the
    // centre itself. With all three off there is nothing to probe and the search answers false.
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bUseAxisDirectionTests, "UseAxisDirectionTests", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bUseOctreeDirectionTests, "UseOctreeDirectionTests", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceSlidingOctree, m_bUseCenterTest, "UseCenterTest", "", "", bEPropertyType_Default,
                       0);
}

gCCSSearchSpaceSlidingOctree::gCCSSearchSpaceSlidingOctree() = default;

gCCSSearchSpaceSlidingOctree::~gCCSSearchSpaceSlidingOctree() = default;

void gCCSSearchSpaceSlidingOctree::Destroy()
{
    // An iteration count of 0 makes FindBestPosition answer false, since its loop never runs. The
    // factors and the switches keep their values.
    m_iIterationCount = 0;
    m_fStartExtend    = 0.0f;
}

TSI32 gCCSSearchSpaceSlidingOctree::GetSpaceType() const
{
    return gECSSearchSpaceType_SlidingOctree;
}

namespace
{
    // The probe directions: the six axes, then the eight corners (plain
    // numbers, so that the table is there before any constructor runs).
    TSF32 const s_fCorner                    = 0.57735f;
    // The corner component is about 1 / sqrt(3), so a corner probe lies as far from the centre as
    // an axis probe. The order matters twice: the search picks axes as 0 to 5 and corners as 6 to
    // 13, and among equal costs the later entry wins.
    TSF32 const s_arrOctreeDirections[14][3] = {{0.0f, 0.0f, 1.0f},
                                                {0.0f, 0.0f, -1.0f},
                                                {0.0f, 1.0f, 0.0f},
                                                {0.0f, -1.0f, 0.0f},
                                                {-1.0f, 0.0f, 0.0f},
                                                {1.0f, 0.0f, 0.0f},
                                                {-s_fCorner, s_fCorner, s_fCorner},
                                                {s_fCorner, s_fCorner, s_fCorner},
                                                {-s_fCorner, -s_fCorner, s_fCorner},
                                                {s_fCorner, -s_fCorner, s_fCorner},
                                                {-s_fCorner, s_fCorner, -s_fCorner},
                                                {s_fCorner, s_fCorner, -s_fCorner},
                                                {-s_fCorner, -s_fCorner, -s_fCorner},
                                                {s_fCorner, -s_fCorner, -s_fCorner}};

    // The index is not checked here. Callers keep it within 0 to 13, either by a test as in
    // GetDirection or by filling the index list from fixed ranges.
    bCVector OctreeDirection(TSI32 a_iDirection)
    {
        TSF32 const * const p = s_arrOctreeDirections[a_iDirection];
        return bCVector(p[0], p[1], p[2]);
    }

    // The offset turned by the pitch part, then the heading, as the flags
    // ask; here rather than through the exported member, so that the
    // search's loop makes no call for it.
    bCVector OrientOffset(bCVector const & a_vecOffset, bCMatrix const & a_matHeading, bCMatrix const & a_matPitch,
                          bool a_bOrientY, bool a_bOrientXZ)
    {
        bCVector vecResult = a_vecOffset;
        if (a_bOrientY)
            vecResult = vecResult.GetTransformed(a_matPitch);
        // With only this flag set, an offset of (0, 1, 0) still points straight up, because the
        // heading's Y axis is the world's. The pitch flag is what tilts it with the camera.
        if (a_bOrientXZ)
            vecResult = vecResult.GetTransformed(a_matHeading);
        return vecResult;
    }
} // namespace

bCVector gCCSSearchSpaceSlidingOctree::GetDirection(TSI32 a_iDirection)
{
    // An index outside the table gives a zero direction instead of a read past its end.
    if (a_iDirection < 0 || a_iDirection >= 14)
        return bCVector(0.0f, 0.0f, 0.0f);
    return OctreeDirection(a_iDirection);
}

TSF32 gCCSSearchSpaceSlidingOctree::GetStartExtend() const
{
    if (!m_bExtendBasedOnFramerate25)
        return m_fStartExtend;
    // The extend is meant for a frame of 0.04 seconds, where the factor is 1. At 0.02 seconds a
    // StartExtend of 50 becomes 25, so the reach per second stays the same; a frame time of 0 puts
    // all probes on the centre.
    return m_fStartExtend * (eCTimer::GetInstance().GetFrameTimeInSeconds() * 25.0f);
}

void gCCSSearchSpaceSlidingOctree::GetOrientation(gSCameraState const & a_State, bCMatrix & a_matHeading,
                                                  bCMatrix & a_matPitch) const
{
    bCMatrix const matCamera = RotationOnly(a_State.Frame.Pose);
    bCVector       vecX      = matCamera.GetXAxis();
    bCVector       vecZ      = matCamera.GetZAxis();
    // Dropping Y leaves the horizontal part of each axis, which is shorter than 1 when the camera
    // is tilted, hence the normalising below. The two stay perpendicular as long as the camera's X
    // axis is level.
    vecX.SetY(0.0f);
    vecZ.SetY(0.0f);
    vecX.Normalize();
    vecZ.Normalize();
    a_matHeading.SetIdentity();
    a_matHeading.ModifyXAxis(vecX);
    a_matHeading.ModifyYAxis(bCVector(0.0f, 1.0f, 0.0f));
    a_matHeading.ModifyZAxis(vecZ);
    // The pitch part: applied first, then the heading, it gives the
    // camera's rotation. Each of its rows is the camera's axis expressed in
    // the heading frame (the heading frame is orthonormal).
    a_matPitch.SetIdentity();
    bCVector const arrRows[3] = {matCamera.GetXAxis(), matCamera.GetYAxis(), matCamera.GetZAxis()};
    bCVector const vecHX      = a_matHeading.GetXAxis();
    bCVector const vecHY      = a_matHeading.GetYAxis();
    bCVector const vecHZ      = a_matHeading.GetZAxis();
    bCVector       arrPitch[3];
    // Three dot products per axis give its coordinates in the heading frame. A camera Z axis of
    // (0.6, 0.8, 0) has the heading Z axis (1, 0, 0), and its pitch row becomes (0, 0.8, 0.6): the
    // turn about Y is gone and only the tilt is left.
    for (TSI32 i = 0; i < 3; ++i)
        arrPitch[i] =
            bCVector(arrRows[i].GetDotProduct(vecHX), arrRows[i].GetDotProduct(vecHY), arrRows[i].GetDotProduct(vecHZ));
    a_matPitch.ModifyXAxis(arrPitch[0]);
    a_matPitch.ModifyYAxis(arrPitch[1]);
    a_matPitch.ModifyZAxis(arrPitch[2]);
}

bCVector gCCSSearchSpaceSlidingOctree::Orient(bCVector const & a_vecOffset, bCMatrix const & a_matHeading,
                                              bCMatrix const & a_matPitch) const
{
    return OrientOffset(a_vecOffset, a_matHeading, a_matPitch, m_bCameraSpaceOrientedY, m_bCameraSpaceOrientedXZ);
}

bCVector gCCSSearchSpaceSlidingOctree::GetCenter(gSCameraState const & a_State)
{
    if (!GetActive())
        return bCVector(0.0f, 0.0f, 0.0f);
    // This is where the first iteration of a search is centred; later iterations move their own
    // copy of the centre.
    return a_State.Frame.Pose.GetTranslation();
}

bCVector gCCSSearchSpaceSlidingOctree::GetDirectionOffset(gSCameraState const & a_State, TSI32 a_iDirection,
                                                          TSF32 a_fExtraLength)
{
    if (!GetActive() || a_iDirection < 0 || a_iDirection > 13)
        return bCVector(0.0f, 0.0f, 0.0f);
    bCMatrix matHeading;
    bCMatrix matPitch;
    GetOrientation(a_State, matHeading, matPitch);
    // The offset matches a probe of the first iteration, before any rescaling or move of the
    // centre.
    bCVector const vecOffset = Orient(GetDirection(a_iDirection) * GetStartExtend(), matHeading, matPitch);
    bCVector       vecAlong  = vecOffset;
    vecAlong.Normalize();
    // The extra length is added along the turned direction, not along the table's. With a start
    // extend of 50 and an extra length of 10, the offset is 60 long.
    return vecOffset + vecAlong * a_fExtraLength;
}

TSBool gCCSSearchSpaceSlidingOctree::FindBestPosition(gSCameraState &                            a_State,
                                                      bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                                                      gSCSCandidate &                            a_Result)
{
    if (!GetActive())
        return TSFalse;
    bCVector   vecCenter = a_State.Frame.Pose.GetTranslation();
    TSF32      fExtend   = GetStartExtend();
    TSF32      fBest     = -1.0f;
    bool       bFound    = false;
    // Starting the best at the centre makes the move at the end of an iteration zero while nothing
    // has been accepted, so the next iteration tries the same centre with the rescaled extend.
    bCVector   vecBest   = vecCenter;
    bool const bOrientY  = m_bCameraSpaceOrientedY;
    bool const bOrientXZ = m_bCameraSpaceOrientedXZ;
    // The camera's frames only where a probe is turned by one.
    bCMatrix matHeading = bCMatrix::GetIdentity();
    bCMatrix matPitch   = bCMatrix::GetIdentity();
    if (bOrientY || bOrientXZ)
        GetOrientation(a_State, matHeading, matPitch);

    // The probes' directions in their order, the same for every iteration.
    TSI32 arrDirections[14];
    TSI32 iDirections = 0;
    if (m_bUseAxisDirectionTests)
        for (TSI32 i = 0; i < 6; ++i)
            arrDirections[iDirections++] = i;
    if (m_bUseOctreeDirectionTests)
        for (TSI32 i = 6; i < 14; ++i)
            arrDirections[iDirections++] = i;
    bool const  bCenter = m_bUseCenterTest;
    // At most 6 + 8 + 1 = 15 probes, which is the size of the arrays in the loop; a further kind
    // of probe needs them enlarged. The centre comes last, so it wins a tie against the directions
    // of its iteration and the camera stays where it is when moving gains nothing.
    TSI32 const iProbes = iDirections + (bCenter ? 1 : 0);
    bool const  bOrient = bOrientY || bOrientXZ;

    for (TSI32 iIteration = 0; iIteration < m_iIterationCount; ++iIteration)
    {
        // The iteration's probes are placed first, then each addend adds its
        // values for all of them at once, then they are kept in their
        // order: each candidate's sum and veto are those the addends give it
        // one by one.
        bCVector arrProbes[15];
        if (bOrient)
            for (TSI32 i = 0; i < iDirections; ++i)
                arrProbes[i] = vecCenter + OrientOffset(OctreeDirection(arrDirections[i]) * fExtend, matHeading,
                                                        matPitch, bOrientY, bOrientXZ);
        else
            for (TSI32 i = 0; i < iDirections; ++i)
                arrProbes[i] = vecCenter + OctreeDirection(arrDirections[i]) * fExtend;
        if (bCenter)
            arrProbes[iDirections] = vecCenter;
        // Whole arrays (a few vector stores, not a call to fill them).
        bool  arrAccepted[15];
        TSF32 arrCosts[15];
        // Addends pass over candidates whose flag is false and add to the costs they find, so
        // flags and sums have to be set anew for each iteration. A veto thus counts for one
        // iteration's probe only.
        for (bool & bAccepted : arrAccepted)
            bAccepted = true;
        for (TSF32 & fCost : arrCosts)
            fCost = 0.0f;
        for (TSI32 a = 0; a < a_arrAddends.GetCount(); ++a)
            if (gCCSWeightedAddend * const pAddend = a_arrAddends[a])
                pAddend->AddCandidateValues(a_State, this, arrProbes, iProbes, arrCosts, arrAccepted);
        // The best cost is carried from one iteration to the next. A later ring that brings no
        // equal or better cost leaves the earlier position in place.
        TSI32 const iKept = KeptSearchCandidate(arrCosts, arrAccepted, iProbes, fBest);
        if (iKept >= 0)
        {
            vecBest = arrProbes[iKept];
            bFound  = true;
        }
        // The centre moves towards the best position so far, which may stem from an earlier
        // iteration. With a factor of 1 it jumps there, with 0 it stays; with 0.5 and an unchanged
        // best 100 away, it has covered 50 after one iteration and 75 after two.
        vecCenter = vecCenter + (vecBest - vecCenter) * m_fIterationOffsetFactor;
        // An extend of 100 with a factor of 0.5 probes at distances 100, 50, 25 and so on, so
        // early iterations search widely and late ones refine.
        fExtend   = fExtend * m_fIterationExtendFactor;
    }
    // Without an accepted probe the result is left untouched, so the caller must not read it after
    // a false answer.
    if (!bFound)
        return TSFalse;
    a_Result.Position = vecBest;
    a_Result.LookAt   = a_State.Target.TargetSpace.GetTranslation();
    a_Result.Score    = fBest;
    return TSTrue;
}

// --- gCCSSearchSpaceTargetLine ------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSSearchSpaceTargetLine, gCCSSearchSpaceBase)
{
    TS_PROPERTY_MEMBER(gCCSSearchSpaceTargetLine, m_fMinTargetDistance, "MinTargetDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceTargetLine, m_fMaxTargetDistance, "MaxTargetDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSSearchSpaceTargetLine, m_iIterationCount, "IterationCount", "", "", bEPropertyType_Default,
                       0);
}

gCCSSearchSpaceTargetLine::gCCSSearchSpaceTargetLine() = default;

gCCSSearchSpaceTargetLine::~gCCSSearchSpaceTargetLine() = default;

TSI32 gCCSSearchSpaceTargetLine::GetSpaceType() const
{
    return gECSSearchSpaceType_TargetLine;
}

bCVector gCCSSearchSpaceTargetLine::GetDirection(gSCameraState const & a_State) const
{
    gSCameraTargetData const & Target = a_State.Target;
    // Mirroring turns the yaw to the other side and leaves the pitch as it is.
    TSF32 const                fSign  = Target.Mirrored ? -1.0f : 1.0f;
    TSF32                      fPitch = Target.Angles.GetPitch();
    TSF32                      fYaw   = Target.Angles.GetYaw();
    // The state may have no camera type, so the pointer is tested first. Whatever pitch and yaw
    // hold after the call goes through the same mirror sign and conversion to radians as the
    // target's own angles.
    if (a_State.Type && a_State.Type->GetFixTargetRotation())
        a_State.Type->GetFixTargetRotation(Target.FixRotationDistance, fPitch, fYaw);
    bCMatrix matYaw;
    matYaw.SetToRotationAxisY(fYaw * fSign * g_fDegToRad);
    bCMatrix matPitch;
    matPitch.SetToRotationAxisX(fPitch * g_fDegToRad);
    bCVector vecDirection = (RotationOnly(Target.TargetSpace) * (matYaw * matPitch)).GetZAxis();
    // Callers multiply the direction by distances, so it has to have length 1.
    vecDirection.Normalize();
    return vecDirection;
}

bCVector gCCSSearchSpaceTargetLine::GetCenter(gSCameraState const & a_State)
{
    if (!GetActive())
        return bCVector(0.0f, 0.0f, 0.0f);
    // The near end of the line. The direction is subtracted, so for a target at the origin, a
    // direction of (0, 0, 1) and a minimum distance of 100 it is (0, 0, -100).
    return a_State.Target.TargetSpace.GetTranslation() - GetDirection(a_State) * m_fMinTargetDistance;
}

bCVector gCCSSearchSpaceTargetLine::GetDirectionOffset(gSCameraState const & a_State, TSI32 a_iDirection,
                                                       TSF32 a_fExtraLength)
{
    // The line has a single direction, number 1, leading from the near end away from the target;
    // other indices give a zero offset.
    if (!GetActive() || a_iDirection != 1)
        return bCVector(0.0f, 0.0f, 0.0f);
    // Measured from GetCenter, not from the target. With distances of 100 and 300 and no extra
    // length, the offset is 200 long and ends 300 from the target.
    return -GetDirection(a_State) * (m_fMaxTargetDistance - m_fMinTargetDistance + a_fExtraLength);
}

TSBool gCCSSearchSpaceTargetLine::GetResetPosition(gSCameraState & a_State, gSCSCandidate & a_Result)
{
    if (!GetActive())
        return TSFalse;
    // A reset takes the near end without asking any addend, so no constraint can veto it, and its
    // score of 0 is not a measured cost.
    a_Result.Position = GetCenter(a_State);
    a_Result.LookAt   = a_State.Target.TargetSpace.GetTranslation();
    a_Result.Score    = 0.0f;
    return TSTrue;
}

TSBool gCCSSearchSpaceTargetLine::FindBestPosition(gSCameraState &                            a_State,
                                                   bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                                                   gSCSCandidate &                            a_Result)
{
    if (!GetActive())
        return TSFalse;
    bCVector const vecNear = GetCenter(a_State);
    // Half the line's length, so the near end plus one step is the middle, and one step to either
    // side of the middle reaches an end. For distances 100 to 300 the step is 100 and the middle
    // lies at 200.
    bCVector       vecStep = GetDirectionOffset(a_State, 1, 0.0f) * 0.5f;
    bCVector       vecMid  = vecNear + vecStep;
    bCVector       vecBest = vecMid;
    TSF32          fBest   = -1.0f;
    bool           bFound  = false;
    // The side whose end the first iteration chose: -1 near, 1 far. Probes
    // beyond that end are skipped until a probe on the other side wins.
    TSI32 iBlocked = 0;

    auto const Probe = [&](bCVector const & a_vecCandidate)
    {
        TSF32 fCost = 0.0f;
        // The order of the two calls matters: a vetoed candidate must not reach the comparison
        // with its cost of -1. True means that the candidate became the new best, not merely that
        // it was accepted.
        if (!ScoreSearchCandidate(a_State, this, a_arrAddends, a_vecCandidate, fCost) ||
            !KeepSearchCandidate(a_vecCandidate, fCost, vecBest, fBest))
            return false;
        bFound = true;
        return true;
    };
    for (TSI32 i = 0; i < m_iIterationCount; ++i)
    {
        // The middle is probed once only, since later iterations start from a position that was
        // already scored. Its answer is not needed: if it stays the best, neither side is blocked.
        if (i == 0)
            Probe(vecMid);
        // Minus the step leads towards the target. For distances 100 to 300, suppose the near end
        // at 100 wins the first iteration: the second skips 50 and probes 150. If 150 wins, the
        // block is lifted and the third iteration probes 125 and 175.
        if (iBlocked != -1 && Probe(vecMid - vecStep))
        {
            if (i == 0)
                iBlocked = -1;
            else if (iBlocked == 1)
                iBlocked = 0;
        }
        if (iBlocked != 1 && Probe(vecMid + vecStep))
        {
            // In the first iteration this overrides a block set by the near probe just above,
            // because the far end was compared with the near one and cost no more.
            if (i == 0)
                iBlocked = 1;
            else if (iBlocked == -1)
                iBlocked = 0;
        }
        // The next iteration goes on around the best so far with half the step. While every probe
        // has been vetoed, the best is still the middle, so 150 and 250 follow 100 and 300.
        vecMid  = vecBest;
        vecStep = vecStep * 0.5f;
    }
    // Also reached with an iteration count of 0 or less, when nothing was probed.
    if (!bFound)
        return TSFalse;
    a_Result.Position = vecBest;
    a_Result.LookAt   = a_State.Target.TargetSpace.GetTranslation();
    a_Result.Score    = fBest;
    return TSTrue;
}
