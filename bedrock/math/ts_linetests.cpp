// The straight-line intersection tests. Every one runs on bCUnitedRay; the
// ray, line and segment types and the shapes' line queries forward to it.

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    // |det| below 2^-23: the line runs parallel to the triangle's plane or
    // the triangle has no area.
    constexpr TSF32 c_fParallelBand = 1.1920929e-7f;

    // Bits of GetExtensionFlags. With neither set the parameter t is limited to 0..1; 1 alone
    // opens the far end, and 1 | 2 = 3 opens both.
    constexpr TSU32 c_u32ExtendPositive = 1; // tmax unbounded
    constexpr TSU32 c_u32ExtendNegative = 2; // tmin unbounded

    // The lowest t that the box, frustum and in-range plane queries accept, in multiples of the
    // direction, with 0 at the origin. The triangle and sphere tests read the flag bits themselves
    // instead of calling this.
    TSF32 RangeStart(bCUnitedRay const & a_Ray)
    {
        return (a_Ray.GetExtensionFlags() & c_u32ExtendNegative) ? g_fNegInfinity : 0.0f;
    }

    // Without the flag the range ends at 1.0, which is origin + direction. Infinity lets every
    // finite crossing pass the same comparison, so the callers need no separate case for an open
    // end.
    TSF32 RangeEnd(bCUnitedRay const & a_Ray)
    {
        return (a_Ray.GetExtensionFlags() & c_u32ExtendPositive) ? g_fPosInfinity : 1.0f;
    }

    // The parameter a hit query reports, or -1.0 for a miss. t is read by
    // reference after the query has run.
    TSF32 DistanceOrMiss(TSBool a_bHit, TSF32 const & a_fT)
    {
        return a_bHit ? a_fT : -1.0f;
    }
} // namespace

// bCUnitedRay: triangle (Moeller-Trumbore)

namespace
{
    // Shared by every triangle form, so that none of them pays a second
    // exported call.
    inline TSBool IntersectTriangle(bCVector const & a_vecOrigin, bCVector const & a_vecDirection, TSU32 a_u32Flags,
                                    bCVector const * const a_pCorners, TSI32 a_iSides, TSF32 & a_fT)
    {
        // Solves origin + t * direction = A + U * edge1 + V * edge2. Taking CrossProduct(a, b) as
        // a x b, corners (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.25,-2) and direction (0,0,4)
        // give a determinant of -4, U = V = 0.25 and t = 0.5, the point (0.25,0.25,0). a_pCorners
        // must point to three vectors in a row.
        bCVector const & vecA     = a_pCorners[0];
        bCVector const   vecEdge1 = a_pCorners[1] - vecA;
        bCVector const   vecEdge2 = a_pCorners[2] - vecA;
        bCVector const   vecP     = bCVector::CrossProduct(a_vecDirection, vecEdge2);
        // The determinant grows with the direction and with both edges, while the band is a fixed
        // number. Two edges of 0.0003 at right angles, met head-on by a unit direction, give about
        // 9e-8 and already count as parallel.
        TSF32 const      fDet     = vecEdge1.GetDotProduct(vecP);

        // A NaN determinant would slip through every comparison below.
        if (std::isnan(fDet) || (fDet > -c_fParallelBand && fDet < c_fParallelBand))
            return TSFalse;
        // The sign tells the side: negative means that the direction runs along edge1 x edge2, as
        // in the example above, and that side needs the front bit. Sorting the sides out here
        // spares the unwanted one the division and both later products.
        if (fDet < 0.0f && !(a_iSides & bCTriangle::bESides_Front))
            return TSFalse;
        if (fDet > 0.0f && !(a_iSides & bCTriangle::bESides_Back))
            return TSFalse;

        // The band has ruled out zero, so the size of the inverse stays at or below 2^23.
        TSF32 const    fInverse = 1.0f / fDet;
        bCVector const vecS     = a_vecOrigin - vecA;
        // U is the weight of the second corner and V that of the third; the first corner gets 1 -
        // U - V. The point is inside when none of the three is negative.
        TSF32 const    fU       = vecS.GetDotProduct(vecP) * fInverse;
        // Negated so that a NaN (from a NaN origin) misses as well.
        if (!(fU >= 0.0f && fU <= 1.0f))
            return TSFalse;
        bCVector const vecQ = bCVector::CrossProduct(vecS, vecEdge1);
        TSF32 const    fV   = a_vecDirection.GetDotProduct(vecQ) * fInverse;
        // The bounds are inclusive, so a line through an edge shared by two triangles can hit
        // both.
        if (!(fV >= 0.0f && fU + fV <= 1.0f))
            return TSFalse;

        TSF32 const fT = vecEdge2.GetDotProduct(vecQ) * fInverse;
        // Stored before the range tests: a miss from here on still leaves the crossing's parameter
        // in a_fT, while the earlier returns leave it untouched. Callers must go by the return
        // value.
        a_fT           = fT;
        if (std::isnan(fT))
            return TSFalse;
        // With flags 1, t = 3 passes and t = -0.5 fails; with flags 0 both fail, and with flags 3
        // both pass.
        if (fT < 0.0f && !(a_u32Flags & c_u32ExtendNegative))
            return TSFalse;
        if (fT > 1.0f && !(a_u32Flags & c_u32ExtendPositive))
            return TSFalse;
        return TSTrue;
    }
} // namespace

// The order of the corners matters when a_eSides names one side: exchanging two corners flips the
// determinant's sign and so swaps front and back.
TSBool bCUnitedRay::Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return IntersectTriangle(m_vecOrigin, m_vecDirection, m_eExtensionFlags, a_pCorners, a_eSides, a_fT);
}

TSBool bCUnitedRay::Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return IntersectTriangle(m_vecOrigin, m_vecDirection, m_eExtensionFlags, a_Triangle.GetVectors(), a_eSides, a_fT);
}

// The shared routine reads its corners through one pointer, so three separate vectors are first
// gathered into a local array.
TSBool bCUnitedRay::Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC,
                               bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    bCVector const arrCorners[3] = {a_vecA, a_vecB, a_vecC};
    return IntersectTriangle(m_vecOrigin, m_vecDirection, m_eExtensionFlags, arrCorners, a_eSides, a_fT);
}

TSBool bCUnitedRay::Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const
{
    return IntersectTriangle(m_vecOrigin, m_vecDirection, m_eExtensionFlags, a_pCorners, bCTriangle::bESides_Both,
                             a_fT);
}

TSBool bCUnitedRay::Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const
{
    return IntersectTriangle(m_vecOrigin, m_vecDirection, m_eExtensionFlags, a_Triangle.GetVectors(),
                             bCTriangle::bESides_Both, a_fT);
}

TSBool bCUnitedRay::Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC,
                               TSF32 & a_fT) const
{
    return Intersects(a_vecA, a_vecB, a_vecC, bCTriangle::bESides_Both, a_fT);
}

// bCUnitedRay: plane

TSBool bCUnitedRay::Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const
{
    // The change in plane distance for one whole direction. Zero means the line runs parallel to
    // the plane and counts as a miss, even when the origin lies on the plane; there is no
    // tolerance band as for triangles.
    TSF32 const fDenominator = a_Plane.ClassifyVector(m_vecDirection);
    if (fDenominator == 0.0f)
        return TSFalse;
    TSF32 const fDistance = a_Plane.ClassifyPoint(m_vecOrigin);
    // Multiplying by the direction's length turns the fraction into a world distance. With a
    // direction of length 4 head-on to a plane 2 units ahead this gives 4 / 4 * 2 = 2, where
    // IntersectsInRange reports 0.5.
    TSF32 const fT        = (std::sqrt(m_vecDirection.GetSquareMagnitude()) / fDenominator) * -fDistance;
    a_fT                  = fT;
    if (std::isnan(fT))
        return TSFalse;
    // The reversed range rule, kept for the callers of the world distance.
    if (fT < 0.0f && (m_eExtensionFlags & c_u32ExtendNegative))
        return TSFalse;
    if (fT > 1.0f && (m_eExtensionFlags & c_u32ExtendPositive))
        return TSFalse;
    return TSTrue;
}

// The plane query that reports t in multiples of the direction, like the other shapes, and holds
// it to the range set by the extension flags.
TSBool bCUnitedRay::IntersectsInRange(bCPlane const & a_Plane, TSF32 & a_fT) const
{
    TSF32 const fDenominator = a_Plane.ClassifyVector(m_vecDirection);
    if (fDenominator == 0.0f || std::isnan(fDenominator))
        return TSFalse;
    TSF32 const fT = -a_Plane.ClassifyPoint(m_vecOrigin) / fDenominator;
    a_fT           = fT;
    // Both ends count as hits. A NaN from the origin fails both comparisons and so misses; a_fT
    // has been written by then in either case.
    return fT >= RangeStart(*this) && fT <= RangeEnd(*this);
}

// bCUnitedRay: sphere

TSBool bCUnitedRay::Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const
{
    TSF32 const fSquareLength = m_vecDirection.GetSquareMagnitude();
    // A zero direction has no closest point to speak of; NaN fails here too.
    // The empty sphere's radius would square to infinity and take every line.
    if (!(fSquareLength > 0.0f) || !a_Sphere.IsValid())
        return TSFalse;
    bCVector const vecM = m_vecOrigin - a_Sphere.GetPosition();
    // The parameter of the point nearest to the sphere's centre, from projecting the centre onto
    // the line. Origin (0,0,0), direction (10,0,0) and centre (5,0,0) give 50 / 100 = 0.5. It is
    // then clamped to the ends that are not extended.
    TSF32          fT   = -m_vecDirection.GetDotProduct(vecM) * (1.0f / fSquareLength);
    if (fT < 0.0f && !(m_eExtensionFlags & c_u32ExtendNegative))
        fT = 0.0f;
    if (fT > 1.0f && !(m_eExtensionFlags & c_u32ExtendPositive))
        fT = 1.0f;
    // The offset from the sphere's centre to that nearest point; its squared length is compared
    // with the squared radius, which saves a root on a miss.
    bCVector const vecQ          = vecM + m_vecDirection * fT;
    TSF32 const    fSquareMiss   = vecQ.GetSquareMagnitude();
    TSF32 const    fSquareRadius = a_Sphere.GetRadius() * a_Sphere.GetRadius();
    // Negated so that a NaN counts as a miss. This miss reports the clamped nearest parameter,
    // whereas the early return above leaves a_fT alone.
    if (!(fSquareMiss <= fSquareRadius))
    {
        a_fT = fT;
        return TSFalse;
    }
    // Stepping back by the half-chord turns the nearest point into the entry point: with the
    // numbers above and radius 2, 0.5 - 2 / 10 = 0.3, which is x = 3. When the range begins at the
    // origin and the origin is itself the nearest point, there is nothing to step back over and
    // the hit is at 0.
    if (fT > 0.0f || (m_eExtensionFlags & c_u32ExtendNegative))
    {
        // The half-chord is a length; in direction units it is divided by
        // the direction's length, so segments get their true fraction.
        fT -= std::sqrt(fSquareRadius - fSquareMiss) / std::sqrt(fSquareLength);
        // An origin inside the sphere puts the entry behind the start, so the hit is reported at
        // 0. A range open to the negative side keeps the negative entry.
        if (fT < 0.0f && !(m_eExtensionFlags & c_u32ExtendNegative))
            fT = 0.0f;
    }
    else
        fT = 0.0f;
    a_fT = fT;
    return TSTrue;
}

// bCUnitedRay: box (slab method)

TSBool bCUnitedRay::Intersects(bCBox const & a_Box, TSF32 & a_fT) const
{
    if (!a_Box.IsValid())
        return TSFalse;
    // The slab bounds are rebuilt below from centre and half size, so they can differ from GetMin
    // and GetMax in the last bit. Reading the corners directly could change the result of a
    // grazing line.
    bCVector const vecHalf   = (a_Box.GetMax() - a_Box.GetMin()) * 0.5f;
    bCVector const vecCenter = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
    TSF32          fNear     = RangeStart(*this);
    TSF32          fFar      = RangeEnd(*this);
    // A miss is noted instead of returned at once, so that a_fT receives the entry value gathered
    // from the other axes as well.
    TSBool         bMissed   = TSFalse;
    for (TSI32 i = 2; i >= 0; --i)
    {
        TSF32 const fLow       = vecCenter[i] - vecHalf[i];
        TSF32 const fHigh      = vecCenter[i] + vecHalf[i];
        TSF32 const fDirection = m_vecDirection[i];
        TSF32 const fOrigin    = m_vecOrigin[i];
        // Dividing by zero would give infinities, or NaN for an origin exactly on a bound, so this
        // case is decided from the origin alone. A line sliding along a face misses.
        if (fDirection == 0.0f)
        {
            // Parallel to the slab: the origin must lie strictly inside.
            if (!(fLow < fOrigin && fOrigin < fHigh))
                bMissed = TSTrue;
            continue;
        }
        TSF32 const fInverse = 1.0f / fDirection;
        TSF32       fEnter   = (fLow - fOrigin) * fInverse;
        TSF32       fLeave   = (fHigh - fOrigin) * fInverse;
        // A negative direction meets the high bound first. Origin 10, direction -4 and bounds 2..4
        // give 2 and 1.5, swapped to enter at 1.5 and leave at 2; a range ending at 1 then misses.
        if (fDirection < 0.0f)
        {
            TSF32 const fSwap = fEnter;
            fEnter            = fLeave;
            fLeave            = fSwap;
        }
        // A direction so small that its inverse overflows, times a distance of zero, is NaN, as is
        // NaN input. The comparisons below would pass over it and let the axis count as crossed.
        if (std::isnan(fEnter) || std::isnan(fLeave))
        {
            bMissed = TSTrue;
            continue;
        }
        if (fEnter > fNear)
            fNear = fEnter;
        if (fLeave < fFar)
            fFar = fLeave;
    }
    a_fT = fNear;
    // Equality counts, so a line touching the box at a single point hits. An origin inside leaves
    // a ray's entry at 0.
    return !bMissed && fNear <= fFar;
}

// bCUnitedRay: frustum

TSBool bCUnitedRay::Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const
{
    // The range is narrowed plane by plane. With a near plane at z = 1, a far plane at z = 10,
    // both facing inward, and direction (0,0,2) from the origin, the crossings 0.5 and 5 remain
    // and a_fT becomes 0.5.
    TSF32  fStart  = RangeStart(*this);
    TSF32  fEnd    = RangeEnd(*this);
    TSBool bMissed = TSFalse;
    for (TSI32 i = 5; i >= 0; --i)
    {
        bCPlane const & Plane        = a_Frustum.GetClippingPlane(i);
        TSF32 const     fDenominator = Plane.ClassifyVector(m_vecDirection);
        TSF32 const     fDistance    = Plane.ClassifyPoint(m_vecOrigin);
        if (fDenominator == 0.0f)
        {
            // Parallel: the whole line is on the origin's side of the plane.
            if (!(fDistance >= 0.0f))
                bMissed = TSTrue;
            continue;
        }
        // Inside where fDistance + t * fDenominator >= 0.
        TSF32 const fCrossing = -fDistance / fDenominator;
        // Without this test a NaN crossing would fail both comparisons below and the plane would
        // be ignored.
        if (std::isnan(fCrossing))
            bMissed = TSTrue;
        else if (fDenominator > 0.0f)
        {
            if (fCrossing > fStart)
                fStart = fCrossing;
        }
        else if (fCrossing < fEnd)
            fEnd = fCrossing;
    }
    a_fT = fStart;
    // Strict, unlike the box: a line that meets the frustum at a single point misses.
    return !bMissed && fEnd > fStart;
}

// bCRay: the united ray with flags 1

TSBool bCRay::Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    // The explicit conversion selects bCUnitedRay's overload; a bare Intersects call with these
    // arguments would resolve to this same method and recurse.
    return bCUnitedRay(*this).Intersects(a_pCorners, a_eSides, a_fT);
}

TSBool bCRay::Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_eSides, a_fT);
}

TSBool bCRay::Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_pCorners, a_fT);
}

TSBool bCRay::Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_fT);
}

TSBool bCRay::Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Plane, a_fT);
}

TSBool bCRay::Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Sphere, a_fT);
}

TSBool bCRay::Intersects(bCBox const & a_Box, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Box, a_fT);
}

TSBool bCRay::Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Frustum, a_fT);
}

TSF32 bCRay::GetIntersectionDistance(bCVector const * const a_pCorners) const
{
    TSF32 fT = 0.0f;
    // C++ leaves the order of arguments open. Were the second parameter passed by value, the 0.0
    // could be copied before the query had filled fT.
    return DistanceOrMiss(Intersects(a_pCorners, fT), fT);
}

TSF32 bCRay::GetIntersectionDistance(bCTriangle const & a_Triangle) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Triangle, fT), fT);
}

TSF32 bCRay::GetIntersectionDistance(bCPlane const & a_Plane) const
{
    TSF32 fT = 0.0f;
    // For a plane this is a world distance, while the triangle and box overloads return multiples
    // of the direction. The values compare directly when the direction has length 1.
    return DistanceOrMiss(Intersects(a_Plane, fT), fT);
}

TSF32 bCRay::GetIntersectionDistance(bCBox const & a_Box) const
{
    TSF32 fT = 0.0f;
    // The question goes to the box, whose Intersects takes the bCRay itself; the bCLine and
    // bCStretch versions call their own Intersects.
    return DistanceOrMiss(a_Box.Intersects(*this, fT), fT);
}

// bCLine: the united ray with flags 3

TSBool bCLine::Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_pCorners, a_eSides, a_fT);
}

TSBool bCLine::Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_eSides, a_fT);
}

TSBool bCLine::Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_pCorners, a_fT);
}

TSBool bCLine::Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_fT);
}

TSBool bCLine::Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Plane, a_fT);
}

TSBool bCLine::Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Sphere, a_fT);
}

TSBool bCLine::Intersects(bCBox const & a_Box, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Box, a_fT);
}

TSBool bCLine::Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Frustum, a_fT);
}

// A line is open both ways, so a triangle behind its origin yields a negative parameter; the sign
// alone does not mark a miss.
TSF32 bCLine::GetIntersectionDistance(bCTriangle const & a_Triangle) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Triangle, fT), fT);
}

TSF32 bCLine::GetIntersectionDistance(bCPlane const & a_Plane) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Plane, fT), fT);
}

// Reports the entry point, which lies behind the origin when the origin is inside: at the centre
// of a sphere of radius 2, with a unit direction, the result is -2.
TSF32 bCLine::GetIntersectionDistance(bCSphere const & a_Sphere) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Sphere, fT), fT);
}

TSF32 bCLine::GetIntersectionDistance(bCBox const & a_Box) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Box, fT), fT);
}

// bCStretch: the united ray with flags 0, direction End - Start

TSBool bCStretch::Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_pCorners, a_eSides, a_fT);
}

TSBool bCStretch::Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_eSides, a_fT);
}

TSBool bCStretch::Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_pCorners, a_fT);
}

TSBool bCStretch::Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Triangle, a_fT);
}

TSBool bCStretch::Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Plane, a_fT);
}

TSBool bCStretch::Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Sphere, a_fT);
}

TSBool bCStretch::Intersects(bCBox const & a_Box, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Box, a_fT);
}

TSBool bCStretch::Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const
{
    return bCUnitedRay(*this).Intersects(a_Frustum, a_fT);
}

// The hit is a fraction of the way from start to end, 0.25 being a quarter of the stretch.
TSF32 bCStretch::GetIntersectionDistance(bCVector const * const a_pCorners) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_pCorners, fT), fT);
}

TSF32 bCStretch::GetIntersectionDistance(bCTriangle const & a_Triangle) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Triangle, fT), fT);
}

TSF32 bCStretch::GetIntersectionDistance(bCPlane const & a_Plane) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Plane, fT), fT);
}

TSF32 bCStretch::GetIntersectionDistance(bCSphere const & a_Sphere) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Sphere, fT), fT);
}

TSF32 bCStretch::GetIntersectionDistance(bCBox const & a_Box) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Box, fT), fT);
}

// The line queries of the shapes

TSBool bCSphere::Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const
{
    return a_Ray.Intersects(*this, a_fT);
}

// The conversion to bCUnitedRay supplies the extension flags, which is what makes the three
// overloads for ray, line and stretch differ.
TSBool bCSphere::Intersects(bCRay const & a_Ray, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Ray).Intersects(*this, a_fT);
}

TSBool bCSphere::Intersects(bCLine const & a_Line, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Line).Intersects(*this, a_fT);
}

TSBool bCSphere::Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Stretch).Intersects(*this, a_fT);
}

// A ray that starts inside the sphere gets 0.0, so a caller testing for a miss must compare with
// -1.0, not with zero.
TSF32 bCSphere::GetIntersectionDistance(bCRay const & a_Ray) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Ray, fT), fT);
}

// Takes the same path as the ray's own plane distance and so also returns world units.
TSF32 bCPlane::GetIntersectionDistance(bCRay const & a_Ray) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(a_Ray.Intersects(*this, fT), fT);
}

TSBool bCTriangle::Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const
{
    return a_Ray.Intersects(m_arrCorners, bESides_Both, a_fT);
}

TSBool bCTriangle::Intersects(bCUnitedRay const & a_Ray, bESides a_eSides, TSF32 & a_fT) const
{
    return a_Ray.Intersects(m_arrCorners, a_eSides, a_fT);
}

TSBool bCTriangle::Intersects(bCRay const & a_Ray, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Ray).Intersects(m_arrCorners, bESides_Both, a_fT);
}

TSBool bCTriangle::Intersects(bCRay const & a_Ray, bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Ray).Intersects(m_arrCorners, a_eSides, a_fT);
}

TSBool bCTriangle::Intersects(bCLine const & a_Line, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Line).Intersects(m_arrCorners, bESides_Both, a_fT);
}

TSBool bCTriangle::Intersects(bCLine const & a_Line, bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Line).Intersects(m_arrCorners, a_eSides, a_fT);
}

TSBool bCTriangle::Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Stretch).Intersects(m_arrCorners, bESides_Both, a_fT);
}

TSBool bCTriangle::Intersects(bCStretch const & a_Stretch, bESides a_eSides, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Stretch).Intersects(m_arrCorners, a_eSides, a_fT);
}

// TSTrue means that the ray hits the triangle, from whichever side bESides_Both admits. fDiscarded
// needs no start value because the query writes to it without reading it.
TSBool bCTriangle::Cull(bCUnitedRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCTriangle::Cull(bCRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCTriangle::Cull(bCLine const & a_Line) const
{
    TSF32 fDiscarded;
    return Intersects(a_Line, fDiscarded);
}

TSBool bCTriangle::Cull(bCStretch const & a_Stretch) const
{
    TSF32 fDiscarded;
    return Intersects(a_Stretch, fDiscarded);
}

TSF32 bCTriangle::GetIntersectionDistance(bCStretch const & a_Stretch) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Stretch, fT), fT);
}

TSF32 bCTriangle::GetIntersectionDistance(bCRay const & a_Ray) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Ray, fT), fT);
}

TSF32 bCTriangle::GetIntersectionDistance(bCLine const & a_Line) const
{
    TSF32 fT = 0.0f;
    return DistanceOrMiss(Intersects(a_Line, fT), fT);
}
