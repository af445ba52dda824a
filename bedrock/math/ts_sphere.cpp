/*
 * Does the arithmetic of a bounding sphere: growing it, cutting it, moving it, testing it against
 * other shapes and streaming it. The in-place methods hold the formulas; the Get forms of merging,
 * intersecting, scaling and moving run them on a copy, and the compound operators run them and
 * return the sphere itself. Tests funnel down the same way: Cull into Intersects or Contains,
 * corner-based shapes into the point test, triangles into Separates. Merge alone checks IsValid,
 * so other callers have to rule out the empty sphere first.
 */
#include "bedrock/math/ts_sphere.h"

#include <cmath>
#include <type_traits>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"

static_assert(sizeof(bCSphere) == 16 && std::is_standard_layout_v<bCSphere> && std::is_trivially_copyable_v<bCSphere>);

TSF32 bCSphere::m_fDummy = 0.0f;

void bCSphere::SetSphere(bCVector const & a_vecCenter, TSF32 a_fRadius)
{
    m_fRadius     = a_fRadius;
    m_vecPosition = a_vecCenter;
}

// The centre is cleared too, so that two invalidated spheres compare equal in IsEqual, which looks
// at both fields.
void bCSphere::Invalidate()
{
    m_fRadius = g_fNegInfinity;
    m_vecPosition.Clear();
}

void bCSphere::Clear()
{
    Invalidate();
}

// Only the radius decides, by exact comparison: a radius of -1 or NaN still counts as valid.
TSBool bCSphere::IsValid() const
{
    return m_fRadius != g_fNegInfinity;
}

TSBool bCSphere::IsEqual(bCSphere const & a_Other) const
{
    return m_fRadius == a_Other.m_fRadius && m_vecPosition == a_Other.m_vecPosition;
}

TSF32 bCSphere::GetVolume() const
{
    return (4.0f / 3.0f) * g_fPI * (m_fRadius * m_fRadius * m_fRadius);
}

// Merging and intersecting

void bCSphere::Merge(bCSphere const & a_Other)
{
    // Empty spheres are handled before any arithmetic, as their radius would spoil the sums below.
    // Folding many spheres can therefore start from an invalidated one.
    if (!IsValid())
    {
        *this = a_Other;
        return;
    }
    if (!a_Other.IsValid())
        return;

    bCVector const vecDelta   = a_Other.m_vecPosition - m_vecPosition;
    TSF32 const    fSquare    = vecDelta.GetSquareMagnitude();
    TSF32 const    fRadiusGap = a_Other.m_fRadius - m_fRadius;
    // With finite radii, equal centres end here because the square distance is 0, so the division
    // by fDistance below does not meet a zero.
    if (fRadiusGap * fRadiusGap >= fSquare)
    {
        // One lies inside the other.
        if (a_Other.m_fRadius > m_fRadius)
            *this = a_Other;
        return;
    }
    TSF32 const fDistance = std::sqrt(fSquare);
    // The new sphere touches the far side of both. Radii 2 and 4 at distance 10 give the factor (2
    // / 10 + 1) * 0.5 = 0.6: the centre moves by 6 and the radius becomes (10 + 4 + 2) * 0.5 = 8.
    TSF32 const fFactor   = (fRadiusGap / fDistance + 1.0f) * 0.5f;
    m_vecPosition += vecDelta * fFactor;
    m_fRadius = (fDistance + a_Other.m_fRadius + m_fRadius) * 0.5f;
}

// An empty sphere becomes radius 0 at the point. When points are added one at a time, the result
// depends on their order and need not be the smallest sphere for the whole set.
void bCSphere::Merge(bCVector const & a_vecPoint)
{
    Merge(bCSphere(a_vecPoint, 0.0f));
}

bCSphere bCSphere::GetMerged(bCSphere const & a_Other) const
{
    bCSphere sphResult(*this);
    sphResult.Merge(a_Other);
    return sphResult;
}

bCSphere bCSphere::GetMerged(bCVector const & a_vecPoint) const
{
    bCSphere sphResult(*this);
    sphResult.Merge(a_vecPoint);
    return sphResult;
}

bCSphere & bCSphere::operator|=(bCSphere const & a_Other)
{
    Merge(a_Other);
    return *this;
}

bCSphere & bCSphere::operator|=(bCVector const & a_vecPoint)
{
    Merge(a_vecPoint);
    return *this;
}

void bCSphere::Intersect(bCSphere const & a_Other)
{
    bCVector const vecDelta   = a_Other.m_vecPosition - m_vecPosition;
    TSF32 const    fSquare    = vecDelta.GetSquareMagnitude();
    TSF32 const    fRadiusGap = a_Other.m_fRadius - m_fRadius;
    if (fRadiusGap * fRadiusGap >= fSquare)
    {
        // One inside the other: the smaller one is the common part.
        if (a_Other.m_fRadius <= m_fRadius)
            *this = a_Other;
        return;
    }
    // Fraction of the centre line at which the plane of the circle lies.
    TSF32 const fFactor = 0.5f - fRadiusGap * (a_Other.m_fRadius + m_fRadius) / (2.0f * fSquare);
    // Radii 3 and 4 at distance 5 give the factor 0.5 - 1 * 7 / 50 = 0.36, so the plane lies 1.8
    // from this centre, and Pythagoras leaves 9 - 3.24 = 5.76, a circle of radius 2.4.
    TSF32 const fAlong  = std::sqrt(fSquare) * fFactor;
    TSF32 const fHeight = m_fRadius * m_fRadius - fAlong * fAlong;
    // Negative means the spheres are apart: radii 1 and 1 at distance 4 give 1 - 4 = -3. Exactly 0
    // is a touch and leaves a valid sphere of radius 0.
    if (fHeight < 0.0f)
    {
        Invalidate();
        return;
    }
    m_vecPosition += vecDelta * fFactor;
    m_fRadius = std::sqrt(fHeight);
}

bCSphere bCSphere::GetIntersected(bCSphere const & a_Other) const
{
    bCSphere sphResult(*this);
    sphResult.Intersect(a_Other);
    return sphResult;
}

bCSphere & bCSphere::operator&=(bCSphere const & a_Other)
{
    Intersect(a_Other);
    return *this;
}

bCSphere bCSphere::GetWidened(TSF32 a_fAmount) const
{
    return bCSphere(m_vecPosition, m_fRadius + a_fAmount);
}

// The radius is not clamped: shrinking 2 by 3 gives -1, which IsValid still accepts.
bCSphere bCSphere::GetShrunk(TSF32 a_fAmount) const
{
    return bCSphere(m_vecPosition, m_fRadius - a_fAmount);
}

// Scaling, moving, transforming

void bCSphere::Scale(TSF32 a_fFactor)
{
    // The centre moves as well: factor 0.5 takes centre (4, 0, 0) to (2, 0, 0). A negative factor
    // makes a positive radius negative.
    m_vecPosition *= a_fFactor;
    m_fRadius *= a_fFactor;
}

bCSphere bCSphere::GetScaled(TSF32 a_fFactor) const
{
    bCSphere sphResult(*this);
    sphResult.Scale(a_fFactor);
    return sphResult;
}

bCSphere & bCSphere::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

// The factor must not be 0, as its reciprocal would be infinite.
void bCSphere::InvScale(TSF32 a_fFactor)
{
    Scale(1.0f / a_fFactor);
}

bCSphere bCSphere::GetInvScaled(TSF32 a_fFactor) const
{
    bCSphere sphResult(*this);
    sphResult.InvScale(a_fFactor);
    return sphResult;
}

bCSphere & bCSphere::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCSphere::Translate(TSF32 a_fOffset)
{
    m_vecPosition += bCVector(a_fOffset);
}

void bCSphere::Translate(bCVector const & a_vecOffset)
{
    m_vecPosition += a_vecOffset;
}

bCSphere bCSphere::GetTranslated(TSF32 a_fOffset) const
{
    bCSphere sphResult(*this);
    sphResult.Translate(a_fOffset);
    return sphResult;
}

bCSphere bCSphere::GetTranslated(bCVector const & a_vecOffset) const
{
    bCSphere sphResult(*this);
    sphResult.Translate(a_vecOffset);
    return sphResult;
}

bCSphere & bCSphere::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCSphere::InvTranslate(TSF32 a_fOffset)
{
    m_vecPosition -= bCVector(a_fOffset);
}

void bCSphere::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecPosition -= a_vecOffset;
}

bCSphere bCSphere::GetInvTranslated(TSF32 a_fOffset) const
{
    bCSphere sphResult(*this);
    sphResult.InvTranslate(a_fOffset);
    return sphResult;
}

bCSphere bCSphere::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCSphere sphResult(*this);
    sphResult.InvTranslate(a_vecOffset);
    return sphResult;
}

bCSphere & bCSphere::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCSphere::Transform(bCMatrix3 const & a_matTransform)
{
    m_vecPosition.Transform(a_matTransform);
}

void bCSphere::Transform(bCMatrix const & a_matTransform)
{
    m_vecPosition = m_vecPosition.GetTransformed(a_matTransform);
}

bCSphere bCSphere::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCSphere sphResult(*this);
    sphResult.Transform(a_matTransform);
    return sphResult;
}

bCSphere bCSphere::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCSphere sphResult(*this);
    sphResult.Transform(a_matTransform);
    return sphResult;
}

bCSphere & bCSphere::operator*=(bCMatrix3 const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

bCSphere & bCSphere::operator*=(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

// Tests

TSBool bCSphere::Contains(bCVector const & a_vecPoint) const
{
    return m_fRadius * m_fRadius > (a_vecPoint - m_vecPosition).GetSquareMagnitude();
}

TSBool bCSphere::Intersects(bCVector const & a_vecPoint) const
{
    return Contains(a_vecPoint);
}

// Here and in the overloads below, true means that the sphere reaches the object, not that the
// object can be dropped.
TSBool bCSphere::Cull(bCVector const & a_vecPoint) const
{
    return Contains(a_vecPoint);
}

TSBool bCSphere::Contains(bCVector const * const a_pTriangle) const
{
    return Contains(a_pTriangle[0]) && Contains(a_pTriangle[1]) && Contains(a_pTriangle[2]);
}

TSBool bCSphere::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetVectors());
}

TSBool bCSphere::Contains(bCStretch const & a_Stretch) const
{
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

// A sphere is convex, so eight corners inside mean the whole box is inside. The first corner
// outside ends the loop.
TSBool bCSphere::Contains(bCBox const & a_Box) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Box.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

// The direction's length counts, as the segment ends at origin plus direction. With any extension
// flag set the answer is false.
TSBool bCSphere::Contains(bCUnitedRay const & a_Ray) const
{
    return a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None && Contains(a_Ray.GetOrigin()) &&
           Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

// Touching from inside counts as contained: radii 5 and 2 at distance 3 compare 9 >= 9. The second
// condition rejects the reverse case, where the other sphere is the larger.
TSBool bCSphere::Contains(bCSphere const & a_Other) const
{
    TSF32 const fRadiusGap = a_Other.m_fRadius - m_fRadius;
    return fRadiusGap * fRadiusGap >= (a_Other.m_vecPosition - m_vecPosition).GetSquareMagnitude() &&
           a_Other.m_fRadius <= m_fRadius;
}

TSBool bCSphere::Intersects(bCSphere const & a_Other) const
{
    TSF32 const fRadiusSum = a_Other.m_fRadius + m_fRadius;
    return fRadiusSum * fRadiusSum > (a_Other.m_vecPosition - m_vecPosition).GetSquareMagnitude();
}

TSBool bCSphere::Cull(bCSphere const & a_Other) const
{
    return Intersects(a_Other);
}

TSBool bCSphere::Intersects(bCPlane const & a_Plane) const
{
    return std::fabs(a_Plane.ClassifyPoint(m_vecPosition)) < m_fRadius;
}

TSBool bCSphere::Cull(bCPlane const & a_Plane) const
{
    return Intersects(a_Plane);
}

TSBool bCSphere::Intersects(bCVector const * const a_pTriangle) const
{
    bCVector const vecAxis = ((a_pTriangle[0] + a_pTriangle[1]) + a_pTriangle[2]) * 0.33333f - m_vecPosition;
    // A NaN anywhere makes the axis or the reach NaN; that is no hit, not an
    // axis that fails to separate.
    if (std::isnan(vecAxis.GetSquareMagnitude() * m_fRadius))
        return TSFalse;
    return !Separates(a_pTriangle, 3, vecAxis);
}

TSBool bCSphere::Intersects(bCTriangle const & a_Triangle) const
{
    return Intersects(a_Triangle.GetVectors());
}

TSBool bCSphere::Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC) const
{
    bCVector const arrCorners[3] = {a_vecA, a_vecB, a_vecC};
    return Intersects(arrCorners);
}

TSBool bCSphere::Cull(bCVector const * const a_pTriangle) const
{
    return Intersects(a_pTriangle);
}

TSBool bCSphere::Cull(bCTriangle const & a_Triangle) const
{
    return Intersects(a_Triangle);
}

TSBool bCSphere::Cull(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC) const
{
    return Intersects(a_vecA, a_vecB, a_vecC);
}

TSBool bCSphere::Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const
{
    TSF32 const fReach = a_vecAxis.GetMagnitude() * m_fRadius;
    for (TSI32 i = 0; i < a_iCount; ++i)
        // Written so that a NaN projection does not separate.
        if (!(a_vecAxis.GetDotProduct(a_pPoints[i] - m_vecPosition) >= fReach))
            return TSFalse;
    return TSTrue;
}

// Projects the box as a centre and a half width instead of eight corners. With axis (1, 0, 0),
// radius 3 at 0 and a box from x = 4 to 6, the near end is 5 - 1 = 4, beyond 3. Touching does not
// separate here, unlike in the points version.
TSBool bCSphere::Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const
{
    bCVector const vecCenter = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
    bCVector const vecSize   = a_Box.GetMax() - a_Box.GetMin();
    TSF32 const    fHalf =
        0.5f * (std::fabs(a_vecAxis.GetX() * vecSize.GetX()) + std::fabs(a_vecAxis.GetY() * vecSize.GetY()) +
                std::fabs(a_vecAxis.GetZ() * vecSize.GetZ()));
    TSF32 const fNear = a_vecAxis.GetDotProduct(vecCenter - m_vecPosition) - fHalf;
    return fNear > a_vecAxis.GetMagnitude() * m_fRadius;
}

// Stream form

bCIStream & bCSphere::operator<<(bCIStream & a_Stream)
{
    // Read into a buffer first, so that a failed read cannot leave a new radius with an old
    // centre.
    TSF32 arrValues[4];
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_fRadius = arrValues[0];
        m_vecPosition.SetVector(arrValues[1], arrValues[2], arrValues[3]);
    }
    return a_Stream;
}

bCOStream & bCSphere::operator>>(bCOStream & a_Stream) const
{
    // The order has to match operator<<, which is the reading side.
    TSF32 const arrValues[4] = {m_fRadius, m_vecPosition.GetX(), m_vecPosition.GetY(), m_vecPosition.GetZ()};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
