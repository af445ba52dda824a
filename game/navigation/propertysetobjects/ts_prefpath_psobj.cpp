/*
 * Decides whether a character's way should follow a chain of points with radii, and where the way
 * joins and leaves that chain. TestPreferredPathUse narrows down in steps: bounding circle,
 * corridor segments, nearest segments to start and target, then a comparison of distances. What it
 * finds goes into four members, which UsePreferredPath hands out, so a test that answered true has
 * to come first. The bounding centre and radius are not worked out from the points here; they must
 * be set to match, because both the containment test and the path test reject by them first.
 */
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"

#include <algorithm>
#include <cmath>

#include "bedrock/math/ts_infcylinder.h"
#include "bedrock/math/ts_infdoublecylinder.h"
#include "bedrock/math/ts_line.h"

namespace
{
    // How far around the path a way still counts as near it, how far the
    // entry and exit look ahead at most, and how far they stay from a
    // segment's end.
    TSF32 const g_fPrefPathNear      = 1000.0f;
    TSF32 const g_fPrefPathLookAhead = 400.0f;
    // Also used as the least gain over the straight way and as the shortest walk on the path that
    // is worth joining.
    TSF32 const g_fPrefPathKeepAway  = 50.0f;

    TSF32 PrefPathDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return std::sqrt((a_vecA - a_vecB).GetSquareMagnitude());
    }

    TSF32 PrefPathGroundDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return std::sqrt(fX * fX + fZ * fZ);
    }

    TSF32 PrefPathClamp01(TSF32 a_fValue)
    {
        return a_fValue < 0.0f ? 0.0f : a_fValue > 1.0f ? 1.0f : a_fValue;
    }

    // The parameter of the point's foot on the segment in the ground plane,
    // clamped to the segment.
    TSF32 PrefPathFoot(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecPoint)
    {
        TSF32 const fDX     = a_vecB.GetX() - a_vecA.GetX();
        TSF32 const fDZ     = a_vecB.GetZ() - a_vecA.GetZ();
        TSF32 const fSquare = fDX * fDX + fDZ * fDZ;
        // Points with no ground distance between them give no direction; answering the first end
        // avoids dividing by zero.
        if (fSquare == 0.0f)
            return 0.0f;
        // From (0, 0) to (1000, 0) a point at (250, 80) gives 250000 / 1000000 = 0.25.
        return PrefPathClamp01(((a_vecPoint.GetX() - a_vecA.GetX()) * fDX + (a_vecPoint.GetZ() - a_vecA.GetZ()) * fDZ) /
                               fSquare);
    }

    bCVector PrefPathLerp(bCVector const & a_vecA, bCVector const & a_vecB, TSF32 a_fT)
    {
        return a_vecA + (a_vecB - a_vecA) * a_fT;
    }
} // namespace

gCPrefPath_PSObj::gCPrefPath_PSObj() = default;

gCPrefPath_PSObj::gCPrefPath_PSObj(gCPrefPath_PSObj const &) {}

gCPrefPath_PSObj::~gCPrefPath_PSObj()
{
    Destroy();
}

// Copies nothing and reports success.
bEResult gCPrefPath_PSObj::CopyFrom(gCPrefPath_PSObj const &)
{
    return bEResult_Ok;
}

void gCPrefPath_PSObj::Invalidate()
{
    m_iFirstPoint = -1;
    m_iLastPoint  = -1;
}

// Only the two indices are reset; points, radii, bounds and the last entry and exit stay.
void gCPrefPath_PSObj::Destroy()
{
    Invalidate();
}

// The list passed in must not be this record's own, which is emptied before the copying starts.
// Bounds and the last test's result are left as they are.
void gCPrefPath_PSObj::SetWorldPoint(bTValArray<bCVector> const & a_arrPoints)
{
    m_arrWorldPoints.RemoveAll();
    for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
        m_arrWorldPoints.Add(a_arrPoints[i]);
}

void gCPrefPath_PSObj::SetPointRadius(bTValArray<TSF32> const & a_arrRadii)
{
    m_arrPointRadii.RemoveAll();
    for (TSI32 i = 0; i < a_arrRadii.GetCount(); ++i)
        m_arrPointRadii.Add(a_arrRadii[i]);
}

TSI32 gCPrefPath_PSObj::Count() const
{
    return std::min(m_arrWorldPoints.GetCount(), m_arrPointRadii.GetCount());
}

TSBool gCPrefPath_PSObj::IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius) const
{
    TSF32 const fReach = m_fRadius + a_fRadius;
    return (a_vecCentre - m_vecWorldRadiusOffset).GetSquareMagnitude() < fReach * fReach;
}

TSBool gCPrefPath_PSObj::ContainsPosition(bCVector const & a_vecPoint) const
{
    TSI32 const iCount = Count();
    if (iCount == 0)
        return TSFalse;
    // A single point has no segment, so its own circle decides and the bounding circle is not
    // asked.
    if (iCount == 1)
        return bCInfCylinder(m_arrWorldPoints[0], m_arrPointRadii[0]).Contains(a_vecPoint);
    if (!bCInfCylinder(m_vecWorldRadiusOffset, m_fRadius).Contains(a_vecPoint))
        return TSFalse;
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        bCInfDoubleCylinder const Segment(m_arrWorldPoints[i], m_arrPointRadii[i], m_arrWorldPoints[i + 1],
                                          m_arrPointRadii[i + 1]);
        if (Segment.Cull(a_vecPoint, TSFalse, nullptr))
            return TSTrue;
    }
    return TSFalse;
}

TSBool gCPrefPath_PSObj::TestPreferredPathUse(bCStretch const & a_Way, TSF32 & a_fDistance,
                                              bCVector const & a_vecTarget)
{
    bCVector const &    vecStart = a_Way.GetStart();
    bCVector const &    vecEnd   = a_Way.GetEnd();
    bCInfCylinder const Around(m_vecWorldRadiusOffset, m_fRadius + g_fPrefPathNear);
    // Start, end and target all outside the widened circle is not enough to refuse: a long way may
    // still cross it.
    if (!Around.Contains(vecStart) && !Around.Contains(vecEnd) && !Around.Contains(a_vecTarget) && !Around.Cull(a_Way))
        return TSFalse;
    TSI32 const iCount = Count();
    if (iCount < 2)
        return TSFalse;

    TSBool bOnPath = TSFalse;
    TSBool bNear   = TSFalse;
    for (TSI32 i = 0; i + 1 < iCount && !bOnPath; ++i)
    {
        bCInfDoubleCylinder const Segment(m_arrWorldPoints[i], m_arrPointRadii[i], m_arrWorldPoints[i + 1],
                                          m_arrPointRadii[i + 1]);
        if (Segment.Cull(vecStart, TSFalse, nullptr))
        {
            bOnPath = TSTrue;
            break;
        }
        // Being near does not end the loop, since a later segment may still hold the start, and
        // that changes how the entry is chosen.
        bCInfDoubleCylinder const Wide = Segment.GetWidened(g_fPrefPathNear);
        if ((!bNear && Wide.Cull(vecStart, TSFalse, nullptr)) || Wide.Cull(vecEnd, TSFalse, nullptr) ||
            Wide.Cull(a_vecTarget, TSFalse, nullptr) || Wide.Cull(a_Way))
            bNear = TSTrue;
    }
    if (!bOnPath && !bNear)
        return TSFalse;

    // The segments nearest to the start and to the target.
    TSI32 iStartSegment = 0, iTargetSegment = 0;
    TSF32 ds = 0.0f, dt = 0.0f, us = 0.0f, ut = 0.0f;
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        bCVector const & A        = m_arrWorldPoints[i];
        bCVector const & B        = m_arrWorldPoints[i + 1];
        TSF32 const      fStartT  = PrefPathFoot(A, B, vecStart);
        TSF32 const      fTargetT = PrefPathFoot(A, B, a_vecTarget);
        TSF32 const      fStartD  = PrefPathDistance(vecStart, PrefPathLerp(A, B, fStartT));
        TSF32 const      fTargetD = PrefPathDistance(a_vecTarget, PrefPathLerp(A, B, fTargetT));
        // The strict comparison keeps the earlier segment on a tie, as when the nearest spot is
        // the point two segments share.
        if (i == 0 || fStartD < ds)
        {
            ds            = fStartD;
            us            = fStartT;
            iStartSegment = i;
        }
        if (i == 0 || fTargetD < dt)
        {
            dt             = fTargetD;
            ut             = fTargetT;
            iTargetSegment = i;
        }
    }
    // The straight way must be longer than both approaches by the keep-away distance. With ds =
    // 100 and dt = 200, anything below 350 is refused. The length walked along the path does not
    // count.
    if (PrefPathDistance(a_vecTarget, vecStart) < ds + dt + g_fPrefPathKeepAway)
        return TSFalse;

    // Start on segment 1 and target on segment 4 gives points 2 to 4; the other way round gives 4
    // down to 2. On one shared segment no point is passed and both stay -1.
    TSI32 iFirst = -1, iLast = -1;
    if (iStartSegment < iTargetSegment)
    {
        iFirst = iStartSegment + 1;
        iLast  = iTargetSegment;
    }
    else if (iStartSegment > iTargetSegment)
    {
        iFirst = iStartSegment;
        iLast  = iTargetSegment + 1;
    }
    TSBool const bShared = iStartSegment == iTargetSegment;
    // Written before the last refusal below, so a false answer can leave it changed. It uses the
    // nearest spots, not the shifted entry and exit.
    a_fDistance          = ds + dt;

    // A parameter moved along its segment by the look-ahead, staying the
    // keep-away distance short of the end it moves to.
    auto const Ahead = [](TSF32 a_fT, TSF32 a_fLength, TSF32 a_fLook, TSBool a_bForwards)
    {
        if (!(a_fLength > 0.0f))
            return a_fT;
        // At 0.25 on a length of 1000 with a look-ahead of 200, 750 remain and the result is 0.45.
        // At 0.98 only 20 remain, so nothing moves.
        TSF32 const fRemaining = (a_bForwards ? 1.0f - a_fT : a_fT) * a_fLength;
        TSF32 const fMove      = std::min(a_fLook, std::max(0.0f, fRemaining - g_fPrefPathKeepAway));
        return a_fT + (a_bForwards ? fMove : -fMove) / a_fLength;
    };
    bCVector const & As          = m_arrWorldPoints[iStartSegment];
    bCVector const & Bs          = m_arrWorldPoints[iStartSegment + 1];
    bCVector const & At          = m_arrWorldPoints[iTargetSegment];
    bCVector const & Bt          = m_arrWorldPoints[iTargetSegment + 1];
    TSF32 const      Ls          = PrefPathDistance(As, Bs);
    TSF32 const      Lt          = PrefPathDistance(At, Bt);
    // Half the distance to the path, capped: 300 away looks 150 ahead, 800 or more looks 400.
    TSF32 const      fStartLook  = std::min(ds * 0.5f, g_fPrefPathLookAhead);
    TSF32 const      fTargetLook = std::min(dt * 0.5f, g_fPrefPathLookAhead);

    TSF32 fEntry = us;
    // The first point to pass is the segment's far end when walking forwards and its near end when
    // walking backwards, so this comparison gives the direction.
    if (!bShared)
        fEntry = Ahead(us, Ls, fStartLook, iFirst != iStartSegment);
    else if (!bOnPath && ut != us)
    {
        // Towards the target's parameter, and only when it stays before it.
        TSBool const bForwards = ut > us;
        TSF32 const  fMoved    = Ahead(us, Ls, fStartLook, bForwards);
        // With us = 0.2, ut = 0.3 and a move to 0.4, the target would be overshot, so the entry
        // stays at 0.2.
        if (bForwards ? fMoved <= ut : fMoved >= ut)
            fEntry = fMoved;
    }
    fEntry = PrefPathClamp01(fEntry);

    TSF32 fExit = ut;
    // The exit moves against the walking direction, back towards where the character comes from,
    // so the path is left before the spot nearest to the target.
    if (!bShared)
        fExit = Ahead(ut, Lt, fTargetLook, iLast != iTargetSegment);
    else if (fEntry != ut)
    {
        // Towards the entry's parameter, never past it.
        TSBool const bForwards = fEntry > ut;
        fExit                  = Ahead(ut, Lt, fTargetLook, bForwards);
        // Stopping at the entry keeps the walk between the two from turning round.
        if (bForwards ? fExit > fEntry : fExit < fEntry)
            fExit = fEntry;
    }
    fExit = PrefPathClamp01(fExit);

    bCVector       vecEntry = PrefPathLerp(As, Bs, fEntry);
    bCVector const vecExit  = PrefPathLerp(At, Bt, fExit);
    if (bOnPath)
    {
        // Already on the path: joining is only worth it when the walk on it
        // is long enough, and then it heads for the first point to pass.
        if (PrefPathGroundDistance(vecEntry, vecExit) < g_fPrefPathKeepAway)
            return TSFalse;
        // Without a point to pass, both spots share a segment and the exit itself is the next
        // goal.
        vecEntry = iFirst >= 0 ? m_arrWorldPoints[iFirst] : vecExit;
    }
    // Stored only on success, so a refused test leaves the previous result in place.
    m_vecEntry    = vecEntry;
    m_vecExit     = vecExit;
    m_iFirstPoint = iFirst;
    m_iLastPoint  = iLast;
    return TSTrue;
}

// Before any successful test this gives zero vectors and indices of -1. The indices are also -1
// after a success on one shared segment, so they do not tell whether a path was found.
TSBool gCPrefPath_PSObj::UsePreferredPath(bCVector & a_vecEntry, bCVector & a_vecExit, TSI32 & a_iFirst,
                                          TSI32 & a_iLast) const
{
    a_vecEntry = m_vecEntry;
    a_vecExit  = m_vecExit;
    a_iFirst   = m_iFirstPoint;
    a_iLast    = m_iLastPoint;
    return TSTrue;
}
