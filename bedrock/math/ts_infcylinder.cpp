/*
 * Treats a vertical cylinder of unbounded height as a circle on the X and Z ground plane, and
 * merges, intersects, moves and tests that circle against other shapes. The state is a position
 * and a radius, where a radius of negative infinity marks the empty cylinder. In-place methods
 * hold the arithmetic; the Get forms run them on a copy, and the compound operators forward to
 * them and return the object. Triangle tests go through one separating axis. The segment test
 * projects the segment to the ground and, on a full hit, passes it to the Bend helper, which
 * supplies the way round the circle.
 */
#include "bedrock/math/ts_infcylinder.h"

#include <cmath>
#include <type_traits>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_groundplane.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix2.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

// Radius and three coordinates fill the 16 bytes without padding, the same four singles that the
// stream form carries.
static_assert(sizeof(bCInfCylinder) == 16 && std::is_standard_layout_v<bCInfCylinder> &&
              std::is_trivially_copyable_v<bCInfCylinder>);

TSF32     bCInfCylinder::m_fDummy   = 0.0f;
bCVector2 bCInfCylinder::m_vecDummy = bCVector2(0.0f, 0.0f);
TSBool    bCInfCylinder::m_bDummy   = TSFalse;

// Ground-plane helpers

void bNGroundPlane::Bend(bCVector2 const & a_vecStart, bCVector2 const & a_vecCenter, TSF32 a_fRadius, TSBool a_bNegate,
                         bCVector2 & a_vecPoint, TSF32 & a_fDistance)
{
    bCVector2 const vecToStart = a_vecStart - a_vecCenter;
    // May be 0 when the start lies on the centre. The division below then gives infinity or NaN,
    // and the clamp turns both into 1.
    TSF32 const     fLength    = vecToStart.GetMagnitude();
    // Inside the shrunk circle the sine would exceed 1 and asin give NaN:
    // clamp, so that the walk heads off at a right angle to the centre.
    TSF32 fSine = bCInfCylinder::ms_fShrink * a_fRadius / fLength;
    // Written as a negated comparison so that NaN also takes this branch; a plain fSine > 1.0f
    // would let it through to the arcsine.
    if (!(fSine <= 1.0f))
        fSine = 1.0f;
    else if (fSine < -1.0f)
        fSine = -1.0f;
    // The angle between the line to the centre and the tangent: with radius 1 and a start 1.86
    // from the centre the sine is 0.93 / 1.86 = 0.5, so the walk turns by 30 degrees.
    TSF32 fAngle = g_asinf(fSine);
    if (a_bNegate)
        fAngle = -fAngle;
    bCMatrix2 matRotation;
    matRotation.SetToRotation(fAngle);

    TSF32 const fSquareRadius = a_fRadius * a_fRadius;
    // Pythagoras on centre, start and tangent point: for radius 1 and length 1.86 the tangent is
    // sqrt(3.4596 - 0.8649), about 1.61. For a start inside the shrunk circle the difference is
    // negative, and fabs keeps the root real.
    TSF32 const fTangent = std::sqrt(std::fabs(fLength * fLength - bCInfCylinder::ms_fShrinkSquare * fSquareRadius));
    // An extra stretch proportional to the radius, which places the target past the tangent point
    // instead of on it.
    TSF32 const fBeyond  = std::sqrt(bCInfCylinder::ms_fShrinkComplete * fSquareRadius);
    // Stand-by direction for a start exactly on the centre, where there is no direction to
    // normalise.
    bCVector2   vecTowards(1.0f, 0.0f);
    if (fLength != 0.0f)
        vecTowards = -vecToStart / fLength;
    a_vecPoint  = a_vecStart + matRotation * (vecTowards * (fTangent + fBeyond));
    // Becomes negative when the tangent is shorter than the full radius, so callers must not take
    // it for a plain length.
    a_fDistance = fTangent - a_fRadius;
}

// Example: a = (0, 0), da = (1, 0), b = (2, -1), db = (0, 1) gives the determinant -1, s = 2 and u
// = 1, and both lines meet at (2, 0). The directions need not be normalised; s and u count in
// multiples of them.
TSBool bNGroundPlane::Cross(bCVector2 const & a_vecA, bCVector2 const & a_vecDirA, bCVector2 const & a_vecB,
                            bCVector2 const & a_vecDirB, TSF32 & a_fS, TSF32 & a_fU)
{
    // s·da − u·db = b − a
    TSF32 const fDeterminant = a_vecDirB.GetX() * a_vecDirA.GetY() - a_vecDirA.GetX() * a_vecDirB.GetY();
    // The comparison with 0 is exact, so nearly parallel lines still pass and can yield very large
    // parameters.
    if (fDeterminant == 0.0f || !std::isfinite(fDeterminant))
        return TSFalse;
    bCVector2 const vecOffset = a_vecB - a_vecA;
    a_fS = (a_vecDirB.GetX() * vecOffset.GetY() - vecOffset.GetX() * a_vecDirB.GetY()) / fDeterminant;
    a_fU = (a_vecDirA.GetX() * vecOffset.GetY() - a_vecDirA.GetY() * vecOffset.GetX()) / fDeterminant;
    return TSTrue;
}

// Identity

void bCInfCylinder::Invalidate()
{
    // The position stays as it was; the radius alone carries the empty state.
    m_fRadius = g_fNegInfinity;
}

TSBool bCInfCylinder::IsValid() const
{
    return m_fRadius != g_fNegInfinity;
}

// Exact comparison on the ground plane: cylinders that differ just in Y are equal, while NaN in
// the radius, X or Z makes the result false.
TSBool bCInfCylinder::IsEqual(bCInfCylinder const & a_Other) const
{
    return m_fRadius == a_Other.m_fRadius && m_vecPosition.GetX() == a_Other.m_vecPosition.GetX() &&
           m_vecPosition.GetZ() == a_Other.m_vecPosition.GetZ();
}

// Arithmetic

bCInfCylinder bCInfCylinder::GetWidened(TSF32 a_fAmount) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Widen(a_fAmount);
    return cylResult;
}

bCInfCylinder bCInfCylinder::GetShrunk(TSF32 a_fAmount) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Shrink(a_fAmount);
    return cylResult;
}

// Scales about the world origin, so the centre moves as well: radius 2 at x = 3 scaled by 2
// becomes radius 4 at x = 6.
void bCInfCylinder::Scale(TSF32 a_fFactor)
{
    m_vecPosition *= a_fFactor;
    m_fRadius *= a_fFactor;
}

bCInfCylinder bCInfCylinder::GetScaled(TSF32 a_fFactor) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Scale(a_fFactor);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

void bCInfCylinder::InvScale(TSF32 a_fFactor)
{
    // Multiplies by a rounded reciprocal, so the result can differ in the last bits from a true
    // division.
    Scale(1.0f / a_fFactor);
}

bCInfCylinder bCInfCylinder::GetInvScaled(TSF32 a_fFactor) const
{
    bCInfCylinder cylResult(*this);
    cylResult.InvScale(a_fFactor);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCInfCylinder::Translate(TSF32 a_fOffset)
{
    m_vecPosition += bCVector(a_fOffset);
}

void bCInfCylinder::Translate(bCVector const & a_vecOffset)
{
    m_vecPosition += a_vecOffset;
}

bCInfCylinder bCInfCylinder::GetTranslated(TSF32 a_fOffset) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Translate(a_fOffset);
    return cylResult;
}

bCInfCylinder bCInfCylinder::GetTranslated(bCVector const & a_vecOffset) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Translate(a_vecOffset);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCInfCylinder::InvTranslate(TSF32 a_fOffset)
{
    m_vecPosition -= bCVector(a_fOffset);
}

void bCInfCylinder::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecPosition -= a_vecOffset;
}

bCInfCylinder bCInfCylinder::GetInvTranslated(TSF32 a_fOffset) const
{
    bCInfCylinder cylResult(*this);
    cylResult.InvTranslate(a_fOffset);
    return cylResult;
}

bCInfCylinder bCInfCylinder::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCInfCylinder cylResult(*this);
    cylResult.InvTranslate(a_vecOffset);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

// Moves the centre and leaves the radius alone: a scaling matrix does not widen the cylinder, and
// a rotating one does not tilt its axis.
void bCInfCylinder::Transform(bCMatrix3 const & a_matTransform)
{
    m_vecPosition.Transform(a_matTransform);
}

void bCInfCylinder::Transform(bCMatrix const & a_matTransform)
{
    m_vecPosition = m_vecPosition.GetTransformed(a_matTransform);
}

bCInfCylinder bCInfCylinder::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Transform(a_matTransform);
    return cylResult;
}

bCInfCylinder bCInfCylinder::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Transform(a_matTransform);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator*=(bCMatrix3 const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

bCInfCylinder & bCInfCylinder::operator*=(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

// Merging and intersecting

void bCInfCylinder::Merge(bCInfCylinder const & a_Other)
{
    // The empty cylinder is the neutral element of merging, so a running union can start from an
    // invalidated object.
    if (!IsValid())
    {
        *this = a_Other;
        return;
    }
    if (!a_Other.IsValid())
        return;
    TSF32 const    fRadiusGap = a_Other.m_fRadius - m_fRadius;
    bCVector const vecDelta(a_Other.m_vecPosition.GetX() - m_vecPosition.GetX(), 0.0f,
                            a_Other.m_vecPosition.GetZ() - m_vecPosition.GetZ());
    TSF32 const    fSquare = vecDelta.GetSquareMagnitude();
    // Also catches equal centres, where fSquare is 0, which keeps the division by fDistance below
    // away from zero.
    if (fRadiusGap * fRadiusGap >= fSquare)
    {
        // One circle lies in the other.
        if (m_fRadius < a_Other.m_fRadius)
            *this = a_Other;
        return;
    }
    TSF32 const fDistance = std::sqrt(fSquare);
    // Example: radius 1 at x = 0 merged with radius 2 at x = 5 gives the factor (1/5 + 1) / 2 =
    // 0.6, hence the centre x = 3 and the radius (5 + 2 + 1) / 2 = 4. The result spans -1 to 7,
    // just the outer edges of both circles. The Y of this cylinder is kept because vecDelta has
    // none.
    TSF32 const fFactor   = (fRadiusGap / fDistance + 1.0f) * 0.5f;
    m_vecPosition += vecDelta * fFactor;
    m_fRadius = (fDistance + a_Other.m_fRadius + m_fRadius) * 0.5f;
}

void bCInfCylinder::Merge(bCVector const & a_vecPoint)
{
    // A point is a circle of radius 0. One inside the cylinder changes nothing; a point 3 away
    // from a cylinder of radius 1 moves the centre by 1 and raises the radius to 2. An empty
    // cylinder becomes radius 0 at the point.
    Merge(bCInfCylinder(a_vecPoint, 0.0f));
}

bCInfCylinder bCInfCylinder::GetMerged(bCInfCylinder const & a_Other) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Merge(a_Other);
    return cylResult;
}

bCInfCylinder bCInfCylinder::GetMerged(bCVector const & a_vecPoint) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Merge(a_vecPoint);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator|=(bCInfCylinder const & a_Other)
{
    Merge(a_Other);
    return *this;
}

bCInfCylinder & bCInfCylinder::operator|=(bCVector const & a_vecPoint)
{
    Merge(a_vecPoint);
    return *this;
}

void bCInfCylinder::Intersect(bCInfCylinder const & a_Other)
{
    TSF32 const    fRadiusGap = a_Other.m_fRadius - m_fRadius;
    bCVector const vecDelta(a_Other.m_vecPosition.GetX() - m_vecPosition.GetX(), 0.0f,
                            a_Other.m_vecPosition.GetZ() - m_vecPosition.GetZ());
    TSF32 const    fSquare = vecDelta.GetSquareMagnitude();
    // As in Merge, this also handles equal centres, so the division by fSquare below has a
    // non-zero divisor.
    if (fRadiusGap * fRadiusGap >= fSquare)
    {
        // Nested circles: the smaller one is the common part.
        if (a_Other.m_fRadius <= m_fRadius)
            *this = a_Other;
        return;
    }
    // Fraction of the centre line at which the common chord lies.
    TSF32 const fFactor = 0.5f - fRadiusGap * (a_Other.m_fRadius + m_fRadius) / (2.0f * fSquare);
    // Example: radius 13 and another of radius 15, 14 apart, give the factor 0.5 - 2 * 28 / 392,
    // about 0.357. The chord then lies 5 along the centre line, and its half length is sqrt(169 -
    // 25) = 12.
    TSF32 const fAlong  = std::sqrt(fSquare) * fFactor;
    TSF32 const fHeight = m_fRadius * m_fRadius - fAlong * fAlong;
    // The circles do not reach each other: radii 1 and 1 at distance 4 give 1 - 4 = -3. Circles
    // that just touch give 0 and leave a valid cylinder of radius 0.
    if (fHeight < 0.0f)
    {
        Invalidate();
        return;
    }
    // The overlap of two circles is a lens, which this class cannot hold; the result is the circle
    // that has the common chord as its diameter.
    m_vecPosition += vecDelta * fFactor;
    m_fRadius = std::sqrt(fHeight);
}

bCInfCylinder bCInfCylinder::GetIntersected(bCInfCylinder const & a_Other) const
{
    bCInfCylinder cylResult(*this);
    cylResult.Intersect(a_Other);
    return cylResult;
}

bCInfCylinder & bCInfCylinder::operator&=(bCInfCylinder const & a_Other)
{
    Intersect(a_Other);
    return *this;
}

// Containment

TSBool bCInfCylinder::Contains(bCVector const & a_vecPoint) const
{
    // Strict comparison: a point on the rim is outside, and a cylinder of radius 0 contains no
    // point.
    return m_fRadius * m_fRadius > bNGroundPlane::SquareDistance(a_vecPoint, m_vecPosition);
}

TSBool bCInfCylinder::Intersects(bCVector const & a_vecPoint) const
{
    return Contains(a_vecPoint);
}

// True when the point survives, that is when it lies inside. Shrinking multiplies the squared
// radius by the factor twice: with radius 10 a point 9.5 away passes the plain test (90.25 < 100)
// but fails the shrunk one (90.25 against 86.49).
TSBool bCInfCylinder::Cull(bCVector const & a_vecPoint, TSBool a_bShrink) const
{
    TSF32 fSquareRadius = m_fRadius * m_fRadius;
    if (a_bShrink)
        fSquareRadius = fSquareRadius * ms_fShrink * ms_fShrink;
    return bNGroundPlane::SquareDistance(a_vecPoint, m_vecPosition) < fSquareRadius;
}

TSBool bCInfCylinder::Contains(bCVector const * const a_pTriangle) const
{
    // The circle is convex, so three corners inside put the whole triangle inside. The same
    // argument lets the segment, box and frustum forms test end points or corners alone.
    return Contains(a_pTriangle[2]) && Contains(a_pTriangle[1]) && Contains(a_pTriangle[0]);
}

TSBool bCInfCylinder::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetVectors());
}

TSBool bCInfCylinder::Contains(bCStretch const & a_Stretch) const
{
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

TSBool bCInfCylinder::Contains(bCUnitedRay const & a_Ray) const
{
    // The extension flags come first because a line that runs on past an end point cannot fit in a
    // finite circle, wherever its origin lies.
    return a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None && Contains(a_Ray.GetOrigin()) &&
           Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

TSBool bCInfCylinder::Contains(bCBox const & a_Box) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Box.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

TSBool bCInfCylinder::Contains(bCFrustum const & a_Frustum) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Frustum.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

TSBool bCInfCylinder::Contains(bCInfCylinder const & a_Other) const
{
    // Contained means distance + other radius <= own radius. The squared gap loses its sign, so
    // the second condition is needed to reject the case where the other cylinder is the larger
    // one. Touching from inside counts, so a cylinder contains its equal.
    TSF32 const fRadiusGap = a_Other.m_fRadius - m_fRadius;
    return fRadiusGap * fRadiusGap >= bNGroundPlane::SquareDistance(a_Other.m_vecPosition, m_vecPosition) &&
           a_Other.m_fRadius <= m_fRadius;
}

// Overlap

TSBool bCInfCylinder::Intersects(bCInfCylinder const & a_Other) const
{
    // Strict comparison: circles that merely touch do not overlap.
    TSF32 const fRadiusSum = m_fRadius + a_Other.m_fRadius;
    return fRadiusSum * fRadiusSum > bNGroundPlane::SquareDistance(a_Other.m_vecPosition, m_vecPosition);
}

TSBool bCInfCylinder::Cull(bCInfCylinder const & a_Other) const
{
    return Intersects(a_Other);
}

TSBool bCInfCylinder::Cull(bCSphere const & a_Sphere) const
{
    // On the ground a sphere is a circle of its own radius, and its height does not matter because
    // the cylinder has no ends.
    TSF32 const fRadiusSum = m_fRadius + a_Sphere.GetRadius();
    return fRadiusSum * fRadiusSum > bNGroundPlane::SquareDistance(a_Sphere.GetPosition(), m_vecPosition);
}

TSBool bCInfCylinder::Intersects(bCPlane const & a_Plane) const
{
    // Gives a true distance for a plane with a unit normal. For a vertical plane the normal has no
    // Y, so the height stored in the position drops out.
    if (std::fabs(a_Plane.GetNormal().GetDotProduct(m_vecPosition) + a_Plane.GetDistance()) < m_fRadius)
        return TSTrue;
    // A plane that is not vertical meets the endless axis at some height, however far it is from
    // the stored position.
    return a_Plane.GetNormal().GetY() != 0.0f;
}

TSBool bCInfCylinder::Cull(bCPlane const & a_Plane) const
{
    return Intersects(a_Plane);
}

// The walk

TSBool bCInfCylinder::Intersects(bCStretch const & a_Stretch, TSF32 & a_fDistance, bCVector2 & a_vecPoint,
                                 TSBool a_bQuick, TSBool) const
{
    // From here on the Y of a bCVector2 holds the world Z, so the walk is tested without regard to
    // height.
    bCVector2 const vecStart  = bNGroundPlane::Project(a_Stretch.GetStart());
    bCVector2 const vecEnd    = bNGroundPlane::Project(a_Stretch.GetEnd());
    bCVector2 const vecCenter = bNGroundPlane::Project(m_vecPosition);
    bCVector2       vecNormal(vecEnd.GetY() - vecStart.GetY(), vecStart.GetX() - vecEnd.GetX());
    // Rejects walks shorter on the ground than about 0.003, and NaN coordinates, before Normalize
    // would have to work on a vector without a usable length.
    if (!(vecNormal.GetSquareMagnitude() > 0.00001f))
        return TSFalse;
    vecNormal.Normalize();

    bCVector2 const vecToStart = vecStart - vecCenter;
    // Signed distance of the walk's line from the centre; the sign tells on which side the line
    // passes. A walk from (0, 0) to (10, 0) with the centre at (4, 1) has the normal (0, -1) and
    // the offset 1, so its nearest point is (4, 0).
    TSF32 const     fOffset    = vecToStart.GetDotProduct(vecNormal);
    // Measured against the shrunk radius, so a walk that merely grazes the outer rim is not an
    // obstruction.
    if (!(std::fabs(fOffset) < ms_fShrink * m_fRadius))
        return TSFalse;

    // The point of the walk's line nearest the axis must lie on the walk.
    bCVector2 const vecNearest = vecCenter + vecNormal * fOffset;
    // Position of the nearest point along the walk, 0 at the start and 1 at the end; (4, 0) in the
    // example above gives 0.4. X is used when it changes, otherwise Z, so the divisor is not 0.
    TSF32           fParameter = 0.0f;
    if (vecEnd.GetX() != vecStart.GetX())
        fParameter = (vecNearest.GetX() - vecStart.GetX()) / (vecEnd.GetX() - vecStart.GetX());
    else if (vecEnd.GetY() != vecStart.GetY())
        fParameter = (vecNearest.GetY() - vecStart.GetY()) / (vecEnd.GetY() - vecStart.GetY());
    // A walk that ends before the nearest point, or starts beyond it, reports no hit even if one
    // of its ends lies inside the circle.
    if (fParameter < 0.0f || fParameter > 1.0f)
        return TSFalse;
    // The quick form answers yes or no and leaves a_vecPoint and a_fDistance unwritten, as the
    // false returns do.
    if (a_bQuick)
        return TSTrue;

    // The sign of the offset selects one of the two tangents, so the bend depends on the side on
    // which the walk passes the centre.
    bNGroundPlane::Bend(vecStart, vecCenter, m_fRadius, fOffset > 0.0f, a_vecPoint, a_fDistance);
    return TSTrue;
}

// Follows the rules of the walk test, with the shrunk radius and the nearest point on the segment.
// The locals take the bend and are dropped; after a false result they hold nothing.
TSBool bCInfCylinder::Cull(bCStretch const & a_Stretch) const
{
    TSF32     fDistance;
    bCVector2 vecPoint;
    return Intersects(a_Stretch, fDistance, vecPoint, TSFalse, TSFalse);
}

// Triangles and separation

TSBool bCInfCylinder::Cull(bCVector const * const a_pTriangle) const
{
    // The centroid just supplies the direction of the axis to try, so the rounded third does no
    // harm. As one axis is tried, a triangle outside the circle may still survive.
    bCVector const vecCentroid = ((a_pTriangle[0] + a_pTriangle[1]) + a_pTriangle[2]) * 0.33333f;
    return !Separates(a_pTriangle, 3, vecCentroid - m_vecPosition);
}

TSBool bCInfCylinder::Cull(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

TSBool bCInfCylinder::Intersects(bCVector const * const a_pTriangle) const
{
    return Cull(a_pTriangle);
}

TSBool bCInfCylinder::Intersects(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

TSBool bCInfCylinder::Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const
{
    // The axis need not be normalised: its length scales the reach and the projections below
    // alike.
    TSF32 const fReach = a_vecAxis.GetMagnitude() * m_fRadius;
    for (TSI32 i = a_iCount - 1; i >= 0; --i)
    {
        bCVector const & vecPoint = a_pPoints[i];
        TSF32 const fAlong = a_vecAxis.GetX() * (vecPoint.GetX() - m_vecPosition.GetX()) + a_vecAxis.GetY() * 0.0f +
                             a_vecAxis.GetZ() * (vecPoint.GetZ() - m_vecPosition.GetZ());
        // One point short of the reach settles the answer. A point exactly at the reach counts as
        // separated, whereas the box form below demands a strictly greater value.
        if (fAlong < fReach)
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCInfCylinder::Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const
{
    bCVector const vecCenter = a_Box.GetCenter();
    bCVector const vecSize   = a_Box.GetMax() - a_Box.GetMin();
    TSF32 const    fHalf =
        0.5f * (std::fabs(a_vecAxis.GetX() * vecSize.GetX()) + std::fabs(a_vecAxis.GetY() * vecSize.GetY()) +
                std::fabs(a_vecAxis.GetZ() * vecSize.GetZ()));
    // The near side of the box along the axis: its centre less half its projected size. For the
    // axis (1, 0, 0), a box from x = 3 to 5 and a cylinder at x = 0 this is 4 - 1 = 3, which
    // separates for radius 2 but not for radius 3.
    TSF32 const fNear = a_vecAxis.GetX() * (vecCenter.GetX() - m_vecPosition.GetX()) +
                        a_vecAxis.GetZ() * (vecCenter.GetZ() - m_vecPosition.GetZ()) - fHalf;
    return fNear > a_vecAxis.GetMagnitude() * m_fRadius;
}

// Stream form

bCIStream & bCInfCylinder::operator<<(bCIStream & a_Stream)
{
    // Here << reads from the stream into the object and >> writes, the reverse of the standard
    // streams. Values go to a local array first, so a failed read leaves the cylinder unchanged.
    TSF32 arrValues[4];
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_fRadius = arrValues[0];
        m_vecPosition.SetVector(arrValues[1], arrValues[2], arrValues[3]);
    }
    return a_Stream;
}

bCOStream & bCInfCylinder::operator>>(bCOStream & a_Stream) const
{
    // Radius first, then X, Y and Z; the reader relies on this order. Y is written too, although
    // the equality test ignores it.
    TSF32 const arrValues[4] = {m_fRadius, m_vecPosition.GetX(), m_vecPosition.GetY(), m_vecPosition.GetZ()};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
