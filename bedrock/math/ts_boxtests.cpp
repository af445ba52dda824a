// The containment, intersection and sweep tests of the axis-aligned box, and
// the box tests of the sphere, the plane and the triangle that forward to
// them.

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    // One NaN coordinate is enough to mark the whole point, since the three checks are joined by
    // OR.
    TSBool HasNaN(bCVector const & a_vecPoint)
    {
        return std::isnan(a_vecPoint.GetX()) || std::isnan(a_vecPoint.GetY()) || std::isnan(a_vecPoint.GetZ());
    }

    // Reads a_iCount points from a_pPoints, so the caller must supply that many; a count of zero
    // or less gives TSFalse without a read.
    TSBool HasNaN(bCVector const * a_pPoints, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            if (HasNaN(a_pPoints[i]))
                return TSTrue;
        return TSFalse;
    }

    bCVector const c_arrUnitAxes[3] = {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f),
                                       bCVector(0.0f, 0.0f, 1.0f)};
} // namespace

// Containment. The comparisons fail for NaN, so a NaN point is never inside.

TSBool bCBox::Contains(bCVector const & a_vecPoint) const
{
    // Both bounds are inclusive: with Min 0 and Max 1 on an axis, a coordinate of 1 is still
    // inside.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] <= a_vecPoint[i] && a_vecPoint[i] <= m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Intersects(bCVector const & a_vecPoint) const
{
    return Contains(a_vecPoint);
}

// TSTrue means that the point is inside, not that it can be discarded. The other Cull overloads of
// the box keep the same sense and return what Intersects returns.
TSBool bCBox::Cull(bCVector const & a_vecPoint) const
{
    return Contains(a_vecPoint);
}

TSBool bCBox::Contains(bCBox const & a_boxOther) const
{
    for (TSI32 i = 0; i < 3; ++i)
        if (!(a_boxOther.m_vecMin[i] >= m_vecMin[i] && a_boxOther.m_vecMax[i] <= m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Contains(bCVector const * const a_pTriangle) const
{
    // A box is convex, so three corners inside put the whole triangle inside. a_pTriangle must
    // point to three vectors.
    return Contains(a_pTriangle[0]) && Contains(a_pTriangle[1]) && Contains(a_pTriangle[2]);
}

TSBool bCBox::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetVectors());
}

TSBool bCBox::Contains(bCStretch const & a_Stretch) const
{
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

TSBool bCBox::Contains(bCSphere const & a_Sphere) const
{
    bCVector const & vecCenter = a_Sphere.GetPosition();
    TSF32 const      fRadius   = a_Sphere.GetRadius();
    // The sphere reaches fRadius either way along each axis. On an axis from 0 to 10, centre 2
    // with radius 2 reaches 0 and passes, while radius 3 reaches -1 and fails.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] <= vecCenter[i] - fRadius && vecCenter[i] + fRadius <= m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Contains(bCUnitedRay const & a_Ray) const
{
    // Only a ray without an extension has two ends that can both lie inside. The far end is origin
    // plus direction, so the direction carries the full length.
    return a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None && Contains(a_Ray.GetOrigin()) &&
           Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

// Intersection

TSBool bCBox::Intersects(bCBox const & a_boxOther) const
{
    // Two intervals overlap when each starts no later than the other ends. Touching counts here: 0
    // to 1 and 1 to 2 meet at 1.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] <= a_boxOther.m_vecMax[i] && a_boxOther.m_vecMin[i] <= m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Cull(bCBox const & a_boxOther) const
{
    return Intersects(a_boxOther);
}

TSBool bCBox::IntersectsExclusive(bCBox const & a_boxOther) const
{
    // Strict comparisons leave out mere contact: 0 to 1 and 1 to 2 do not meet.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] < a_boxOther.m_vecMax[i] && a_boxOther.m_vecMin[i] < m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

bCBox::bEIntersection bCBox::GetIntersection(bCBox const & a_boxOther) const
{
    // The order decides the answer. Disjoint boxes leave first, and two equal boxes report
    // Contains because that test comes before Contained.
    if (!Intersects(a_boxOther))
        return bEIntersection_None;
    if (Contains(a_boxOther))
        return bEIntersection_Contains;
    if (a_boxOther.Contains(*this))
        return bEIntersection_Contained;
    return bEIntersection_Partial;
}

TSBool bCBox::Intersects(bCSphere const & a_Sphere) const
{
    bCVector const & vecCenter = a_Sphere.GetPosition();
    TSF32 const      fRadius   = a_Sphere.GetRadius();
    // Compares the cube around the sphere with the box, axis by axis. On an axis from 0 to 1,
    // centre 1.9 with radius 1 reaches down to 0.9 and passes.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] <= vecCenter[i] + fRadius && vecCenter[i] - fRadius <= m_vecMax[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Cull(bCSphere const & a_Sphere) const
{
    return Intersects(a_Sphere);
}

TSBool bCBox::Intersects(bCPlane const & a_Plane) const
{
    // The empty box would give an infinite extent and meet every plane.
    if (!IsValid())
        return TSFalse;
    bCVector const   vecCenter = (m_vecMin + m_vecMax) * 0.5f;
    bCVector const   vecSize   = m_vecMax - m_vecMin;
    bCVector const & vecNormal = a_Plane.GetNormal();
    TSF32 const      fDistance = std::fabs(a_Plane.ClassifyPoint(vecCenter));
    // Twice the centre distance minus the full projected size. For a cube from 0 to 2 and a plane
    // with unit z normal through its top face this is 2 * 1 - 2 = 0, and the strict test below
    // does not count such contact.
    TSF32 const      fGap      = 2.0f * fDistance - std::fabs(vecNormal.GetZ() * vecSize.GetZ()) -
                       std::fabs(vecNormal.GetY() * vecSize.GetY()) - std::fabs(vecNormal.GetX() * vecSize.GetX());
    return fGap < 0.0f;
}

TSBool bCBox::Cull(bCPlane const & a_Plane) const
{
    return Intersects(a_Plane);
}

TSBool bCBox::Intersects(bCVector const * const a_pTriangle) const
{
    // The empty box would come out unseparated on every axis, and so would a
    // box with a NaN coordinate; NaN corners would be skipped by the
    // interval and leave the others to decide.
    if (!IsValid() || HasNaN(m_vecMin) || HasNaN(m_vecMax) || HasNaN(a_pTriangle, 3))
        return TSFalse;
    // Only the three box axes are tried, so the box is compared with the triangle's extent along
    // x, y and z.
    for (TSI32 i = 2; i >= 0; --i)
        if (Separates(a_pTriangle, 3, c_arrUnitAxes[i]))
            return TSFalse;
    return TSTrue;
}

TSBool bCBox::Intersects(bCTriangle const & a_Triangle) const
{
    return Intersects(a_Triangle.GetVectors());
}

TSBool bCBox::Cull(bCVector const * const a_pTriangle) const
{
    return Intersects(a_pTriangle);
}

TSBool bCBox::Cull(bCTriangle const & a_Triangle) const
{
    return Intersects(a_Triangle.GetVectors());
}

// Straight lines through the united ray's box test

TSBool bCBox::Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const
{
    return a_Ray.Intersects(*this, a_fT);
}

TSBool bCBox::Intersects(bCRay const & a_Ray, TSF32 & a_fT) const
{
    // Converted to a temporary united ray, so that one box test serves rays, lines and stretches;
    // that test fills a_fT.
    return bCUnitedRay(a_Ray).Intersects(*this, a_fT);
}

TSBool bCBox::Intersects(bCLine const & a_Line, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Line).Intersects(*this, a_fT);
}

TSBool bCBox::Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Stretch).Intersects(*this, a_fT);
}

TSBool bCBox::Cull(bCUnitedRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCBox::Cull(bCRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCBox::Cull(bCLine const & a_Line) const
{
    TSF32 fDiscarded;
    return Intersects(a_Line, fDiscarded);
}

TSBool bCBox::Cull(bCStretch const & a_Stretch) const
{
    TSF32 fDiscarded;
    return Intersects(a_Stretch, fDiscarded);
}

TSF32 bCBox::GetIntersectionDistance(bCRay const & a_Ray) const
{
    // Returns the t that Intersects wrote, without scaling it by a length; -1.0f stands for a
    // miss.
    TSF32 fT = 0.0f;
    return Intersects(a_Ray, fT) ? fT : -1.0f;
}

TSF32 bCBox::GetIntersectionDistance(bCLine const & a_Line) const
{
    TSF32 fT = 0.0f;
    return Intersects(a_Line, fT) ? fT : -1.0f;
}

TSF32 bCBox::GetIntersectionDistance(bCStretch const & a_Stretch) const
{
    TSF32 fT = 0.0f;
    return Intersects(a_Stretch, fT) ? fT : -1.0f;
}

// Separation and sweeps

TSBool bCBox::Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const
{
    bCVector const vecCenter  = (m_vecMax + m_vecMin) * 0.5f;
    TSF32 const    fProjected = a_vecAxis.GetDotProduct(vecCenter);
    bCVector const vecSize    = m_vecMax - m_vecMin;
    // Half the box's extent along the axis: a size of 2 on z gives 1 for the z axis. The axis need
    // not have unit length, because the projections of the points scale with it.
    TSF32 const    fRadius =
        0.5f * (std::fabs(a_vecAxis.GetZ() * vecSize.GetZ()) + std::fabs(a_vecAxis.GetY() * vecSize.GetY()) +
                std::fabs(a_vecAxis.GetX() * vecSize.GetX()));
    // Seeded the wrong way round so that the first point replaces both, which is why the two
    // comparisons are independent.
    TSF32 fLow  = g_fHuge;
    TSF32 fHigh = -g_fHuge;
    for (TSI32 i = a_iCount - 1; i >= 0; --i)
    {
        TSF32 const fPoint = a_vecAxis.GetDotProduct(a_pPoints[i]);
        if (fPoint < fLow)
            fLow = fPoint;
        if (fPoint > fHigh)
            fHigh = fPoint;
    }
    // Strict, so points that just touch the box are not separated from it.
    return fLow > fProjected + fRadius || fProjected - fRadius > fHigh;
}

TSBool bCBox::IntersectsSweep(bCVector const & a_vecMove, bCBox const & a_boxOther, TSF32 & a_fT) const
{
    // t is 2.0 on every miss. It is written once at the end, so that the
    // compiler need not reload the corners after a store that might alias
    // them.
    TSF32 fEnter = -1.0f;
    // The seeds lie outside the move's range of 0 to 1. If no axis moves and all overlap, they
    // survive the loop and give a hit at t 0.
    TSF32 fLeave = 2.0f;
    for (TSI32 i = 2; i >= 0; --i)
    {
        TSF32 const fMove     = a_vecMove[i];
        TSF32 const fMin      = m_vecMin[i];
        TSF32 const fMax      = m_vecMax[i];
        TSF32 const fOtherMin = a_boxOther.m_vecMin[i];
        TSF32 const fOtherMax = a_boxOther.m_vecMax[i];
        if (fMove == 0.0f)
        {
            // No movement on this axis: the boxes must overlap on it already
            // (touching counts); a NaN coordinate fails the test.
            if (!(fOtherMin <= fMax && fMin <= fOtherMax))
            {
                a_fT = 2.0f;
                return TSFalse;
            }
            continue;
        }
        // Times at which contact on this axis begins and ends. Box 0 to 1 moving by 4 towards a
        // box 3 to 4 gives (3 - 1) / 4 = 0.5 and (4 - 0) / 4 = 1.
        TSF32 fFirst  = (fOtherMin - fMax) / fMove;
        TSF32 fSecond = (fOtherMax - fMin) / fMove;
        // A negative movement yields the two times in reverse order.
        if (fFirst > fSecond)
        {
            TSF32 const fSwap = fFirst;
            fFirst            = fSecond;
            fSecond           = fSwap;
        }
        // NaN would fail both comparisons below and leave this axis without a say, so it ends the
        // test as a miss.
        if (std::isnan(fFirst) || std::isnan(fSecond))
        {
            a_fT = 2.0f;
            return TSFalse;
        }
        // The boxes overlap only while all axes do, hence the latest entry and the earliest exit.
        if (fFirst > fEnter)
            fEnter = fFirst;
        if (fSecond < fLeave)
            fLeave = fSecond;
    }
    // An overlap of zero duration is no hit. Boxes that overlap at the start have a negative entry
    // time, which is reported as 0.
    if (fLeave > fEnter && fLeave >= 0.0f && fEnter <= 1.0f)
    {
        a_fT = fEnter < 0.0f ? 0.0f : fEnter;
        return TSTrue;
    }
    a_fT = 2.0f;
    return TSFalse;
}

TSBool bCBox::IntersectsSweep(bCVector const & a_vecMove, bCBox const & a_boxOther, bCVector const & a_vecOtherMove,
                              TSF32 & a_fT) const
{
    // Subtracting the other movement leaves the other box at rest; t is the same fraction of both
    // moves.
    return IntersectsSweep(a_vecMove - a_vecOtherMove, a_boxOther, a_fT);
}

// The end boxes only supply movements; both boxes are swept at their starting size.
TSBool bCBox::IntersectsSweep(bCBox const & a_boxEnd, bCBox const & a_boxOtherStart, bCBox const & a_boxOtherEnd,
                              TSF32 & a_fT) const
{
    // The movements are taken from the Min corners alone.
    return IntersectsSweep(a_boxEnd.m_vecMin - m_vecMin, a_boxOtherStart,
                           a_boxOtherEnd.m_vecMin - a_boxOtherStart.m_vecMin, a_fT);
}

TSBool bCBox::IntersectsSweep(bCBox const & a_boxEnd, bCBox const & a_boxOther, TSF32 & a_fT) const
{
    return IntersectsSweep(a_boxEnd, a_boxOther, a_boxOther, a_fT);
}

// The box tests of the other shapes

TSBool bCSphere::Intersects(bCBox const & a_Box) const
{
    return a_Box.Intersects(*this);
}

TSBool bCSphere::Cull(bCBox const & a_Box) const
{
    return a_Box.Intersects(*this);
}

TSBool bCPlane::Intersects(bCBox const & a_Box) const
{
    return a_Box.Intersects(*this);
}

TSBool bCTriangle::Intersects(bCBox const & a_Box) const
{
    return a_Box.Intersects(*this);
}

TSBool bCTriangle::Cull(bCBox const & a_Box) const
{
    return a_Box.Intersects(*this);
}

TSBool bCTriangle::Intersects(bCVector const * const a_pOther) const
{
    // The box test checks a_pOther for NaN but sees this triangle only as bounds, so its corners
    // are checked here.
    if (HasNaN(m_arrCorners, 3))
        return TSFalse;
    // This triangle is replaced by its bounding box, which is then tested against a_pOther.
    // Invalidate must precede the merges so that they start from the empty box.
    bCBox Bounds;
    Bounds.Invalidate();
    Bounds.Merge(m_arrCorners[2]);
    Bounds.Merge(m_arrCorners[1]);
    Bounds.Merge(m_arrCorners[0]);
    return Bounds.Intersects(a_pOther);
}

TSBool bCTriangle::Intersects(bCTriangle const & a_Other) const
{
    return Intersects(a_Other.GetVectors());
}

TSBool bCTriangle::Cull(bCTriangle const & a_Other) const
{
    return Intersects(a_Other.GetVectors());
}

TSBool bCTriangle::Cull(bCVector const * const a_pOther) const
{
    return Intersects(a_pOther);
}
