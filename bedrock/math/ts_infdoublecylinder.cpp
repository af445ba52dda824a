/*
 * Models two vertical cylinders of infinite height joined by a band whose half-width runs evenly
 * from one radius to the other, and answers containment, overlap and walk-around questions in the
 * ground plane. Arithmetic and merging go to the two circles pairwise; the band is not stored but
 * derived from them whenever a test needs it. The point test underlies the corner tests and the
 * circle-against-shape test, which in turn serves the test of two such shapes. The bCInfCylinder
 * members that take a double cylinder are defined here as well. Cull returns true for a hit, not
 * for a miss.
 */
#include "bedrock/math/ts_infdoublecylinder.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_groundplane.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

// Two circles of 16 bytes each, with no padding, virtual table or further field. The stream
// operators copy through their own array, so this pins the layout in memory, not the stream form.
static_assert(sizeof(bCInfDoubleCylinder) == 32 && std::is_standard_layout_v<bCInfDoubleCylinder> &&
              std::is_trivially_copyable_v<bCInfDoubleCylinder>);

TSF32     bCInfDoubleCylinder::m_fDummy   = 0.0f;
bCVector2 bCInfDoubleCylinder::m_vecDummy = bCVector2(0.0f, 0.0f);
TSBool    bCInfDoubleCylinder::m_bDummy   = TSFalse;

namespace
{
    // The spine of a shape extended by its radii at both ends, in the ground
    // plane: start and direction.
    void ExtendedSpine(bCInfDoubleCylinder const & a_Shape, bCVector2 & a_vecStart, bCVector2 & a_vecDirection)
    {
        // The direction keeps the full extended length, so 0 to 1 along it runs from the outer
        // edge of A to the outer edge of B. With A at (0, 0), radius 1, and B at (10, 0), radius
        // 3, the start is (-1, 0) and the direction (14, 0). The direction is computed from the
        // start already written, so the two outputs must be different objects.
        bCVector2 const vecA = bNGroundPlane::Project(a_Shape.GetPositionA());
        bCVector2 const vecB = bNGroundPlane::Project(a_Shape.GetPositionB());
        bCVector2       vecAlong(vecB - vecA);
        // For coinciding centres the vector stays zero instead of being divided by zero; the start
        // is then the centre itself and the direction is zero.
        if (vecAlong.GetSquareMagnitude() > 0.0f)
            vecAlong = vecAlong / vecAlong.GetMagnitude();
        a_vecStart                = vecA - vecAlong * a_Shape.GetRadiusA();
        bCVector2 const vecEndExt = vecB + vecAlong * a_Shape.GetRadiusB();
        a_vecDirection            = vecEndExt - a_vecStart;
    }

    // Both ends count, and a NaN gives false.
    TSBool InUnitRange(TSF32 a_fValue)
    {
        return a_fValue >= 0.0f && a_fValue <= 1.0f;
    }
} // namespace

// Identity

void bCInfDoubleCylinder::Invalidate()
{
    m_CylinderA.Invalidate();
    m_CylinderB.Invalidate();
}

// One invalid circle makes the whole shape invalid; Merge relies on this.
TSBool bCInfDoubleCylinder::IsValid() const
{
    return m_CylinderA.IsValid() && m_CylinderB.IsValid();
}

// A is compared with A and B with B, so a shape with its ends swapped is unequal although it
// covers the same ground.
TSBool bCInfDoubleCylinder::IsEqual(bCInfDoubleCylinder const & a_Other) const
{
    return m_CylinderA.IsEqual(a_Other.m_CylinderA) && m_CylinderB.IsEqual(a_Other.m_CylinderB);
}

// Arithmetic

void bCInfDoubleCylinder::Widen(TSF32 a_fAmount)
{
    m_CylinderA.Widen(a_fAmount);
    m_CylinderB.Widen(a_fAmount);
}

// Like the other Get forms, this changes a copy through the in-place method, so the arithmetic
// exists once and this shape stays as it was.
bCInfDoubleCylinder bCInfDoubleCylinder::GetWidened(TSF32 a_fAmount) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Widen(a_fAmount);
    return dcylResult;
}

// Nothing stops the radii at 0: a radius of 1 shrunk by 3 becomes -2, and such a circle still
// counts as valid.
void bCInfDoubleCylinder::Shrink(TSF32 a_fAmount)
{
    m_CylinderA.Shrink(a_fAmount);
    m_CylinderB.Shrink(a_fAmount);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetShrunk(TSF32 a_fAmount) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Shrink(a_fAmount);
    return dcylResult;
}

void bCInfDoubleCylinder::Scale(TSF32 a_fFactor)
{
    m_CylinderA.Scale(a_fFactor);
    m_CylinderB.Scale(a_fFactor);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetScaled(TSF32 a_fFactor) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Scale(a_fFactor);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

// One reciprocal serves both circles. The factor must not be 0, since its reciprocal would be
// infinite.
void bCInfDoubleCylinder::InvScale(TSF32 a_fFactor)
{
    Scale(1.0f / a_fFactor);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetInvScaled(TSF32 a_fFactor) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.InvScale(a_fFactor);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCInfDoubleCylinder::Translate(TSF32 a_fOffset)
{
    m_CylinderA.Translate(a_fOffset);
    m_CylinderB.Translate(a_fOffset);
}

void bCInfDoubleCylinder::Translate(bCVector const & a_vecOffset)
{
    m_CylinderA.Translate(a_vecOffset);
    m_CylinderB.Translate(a_vecOffset);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetTranslated(TSF32 a_fOffset) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Translate(a_fOffset);
    return dcylResult;
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetTranslated(bCVector const & a_vecOffset) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Translate(a_vecOffset);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCInfDoubleCylinder::InvTranslate(TSF32 a_fOffset)
{
    m_CylinderA.InvTranslate(a_fOffset);
    m_CylinderB.InvTranslate(a_fOffset);
}

void bCInfDoubleCylinder::InvTranslate(bCVector const & a_vecOffset)
{
    m_CylinderA.InvTranslate(a_vecOffset);
    m_CylinderB.InvTranslate(a_vecOffset);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetInvTranslated(TSF32 a_fOffset) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.InvTranslate(a_fOffset);
    return dcylResult;
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.InvTranslate(a_vecOffset);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

// Only the positions go through the matrix. One that scales therefore changes the length of the
// spine but leaves the radii, and with them the width of the band, as they were.
void bCInfDoubleCylinder::Transform(bCMatrix3 const & a_matTransform)
{
    m_CylinderA.Transform(a_matTransform);
    m_CylinderB.Transform(a_matTransform);
}

void bCInfDoubleCylinder::Transform(bCMatrix const & a_matTransform)
{
    m_CylinderA.Transform(a_matTransform);
    m_CylinderB.Transform(a_matTransform);
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Transform(a_matTransform);
    return dcylResult;
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Transform(a_matTransform);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator*=(bCMatrix3 const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator*=(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

// Merging and intersecting

void bCInfDoubleCylinder::Merge(bCInfDoubleCylinder const & a_Other)
{
    // An invalid shape serves as the empty start of a series of merges: the first merge replaces
    // it whole, even when just one of its circles is invalid.
    if (!IsValid())
    {
        *this = a_Other;
        return;
    }
    if (!a_Other.IsValid())
        return;
    // The circles grow pairwise, whichever ends lie nearer to each other, so it matters which end
    // of each shape is A.
    m_CylinderA.Merge(a_Other.m_CylinderA);
    m_CylinderB.Merge(a_Other.m_CylinderB);
}

// The point becomes a shape with both circles on it and radius 0, so both ends grow to take it in,
// not just the nearer one. Circle A at (0, 0) with radius 1 and the point (5, 0) give centre (2,
// 0) and radius 3.
void bCInfDoubleCylinder::Merge(bCVector const & a_vecPoint)
{
    Merge(bCInfDoubleCylinder(a_vecPoint, 0.0f, a_vecPoint, 0.0f));
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetMerged(bCInfDoubleCylinder const & a_Other) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Merge(a_Other);
    return dcylResult;
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetMerged(bCVector const & a_vecPoint) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Merge(a_vecPoint);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator|=(bCInfDoubleCylinder const & a_Other)
{
    Merge(a_Other);
    return *this;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator|=(bCVector const & a_vecPoint)
{
    Merge(a_vecPoint);
    return *this;
}

void bCInfDoubleCylinder::Intersect(bCInfDoubleCylinder const & a_Other)
{
    m_CylinderA.Intersect(a_Other.m_CylinderA);
    m_CylinderB.Intersect(a_Other.m_CylinderB);
    // If either pair is apart the result is empty as a whole, so the circle that did find an
    // overlap is reset too.
    if (!m_CylinderA.IsValid() || !m_CylinderB.IsValid())
        Invalidate();
}

bCInfDoubleCylinder bCInfDoubleCylinder::GetIntersected(bCInfDoubleCylinder const & a_Other) const
{
    bCInfDoubleCylinder dcylResult(*this);
    dcylResult.Intersect(a_Other);
    return dcylResult;
}

bCInfDoubleCylinder & bCInfDoubleCylinder::operator&=(bCInfDoubleCylinder const & a_Other)
{
    Intersect(a_Other);
    return *this;
}

// The point test

TSBool bCInfDoubleCylinder::Cull(bCVector const & a_vecPoint, TSBool a_bShrink, TSF32 * a_pWhere) const
{
    // Set before any test, so each false return leaves -1. A hit in circle A stores 0, one in
    // circle B stores 1, and one in the band stores the fraction of the way from A to B. A point
    // in both circles reports 0 because A is tried first.
    if (a_pWhere)
        *a_pWhere = -1.0f;
    TSF32 const fRadiusA = GetRadiusA();
    TSF32 const fRadiusB = GetRadiusB();
    if (m_CylinderA.Cull(a_vecPoint, a_bShrink))
    {
        if (a_pWhere)
            *a_pWhere = 0.0f;
        return TSTrue;
    }
    if (m_CylinderB.Cull(a_vecPoint, a_bShrink))
    {
        if (a_pWhere)
            *a_pWhere = 1.0f;
        return TSTrue;
    }

    // The band: the foot of the point on the spine and its distance from it.
    bCVector2 const vecA     = bNGroundPlane::Project(GetPositionA());
    bCVector2 const vecSpine = bNGroundPlane::Project(GetPositionB()) - vecA;
    TSF32 const     fLength  = vecSpine.GetMagnitude();
    // The negated comparison also sends a NaN length out here, ahead of the divisions.
    if (!(fLength > 0.0f))
        return TSFalse; // coinciding circles have no band
    bCVector2 const vecNormal = bCVector2(-vecSpine.GetY(), vecSpine.GetX()) / fLength;
    bCVector2 const vecPoint  = bNGroundPlane::Project(a_vecPoint);
    // Signed distance from the line of the spine; taking it off the point along the normal gives
    // the foot.
    TSF32 const     fOffset   = (vecPoint - vecA).GetDotProduct(vecNormal);
    TSF32           fAlong;
    // The fraction can be read from either coordinate as long as the spine's share of it is not 0.
    // The length check above ensures that one of the two is usable.
    if (vecSpine.GetX() != 0.0f)
        fAlong = (vecPoint.GetX() - vecNormal.GetX() * fOffset - vecA.GetX()) / vecSpine.GetX();
    else
        fAlong = (vecPoint.GetY() - vecNormal.GetY() * fOffset - vecA.GetY()) / vecSpine.GetY();
    // Feet at or beyond the ends belong to the circles, which have already been tried.
    if (!(fAlong > 0.0f && fAlong < 1.0f))
        return TSFalse;
    // The half-width is interpolated between the radii. With A at (0, 0), radius 1, B at (10, 0),
    // radius 3, and the point (5, 1.9), the fraction is 0.5 and the half-width 1 + 0.5 * 2 = 2, a
    // hit. With shrink the limit is 0.93 * 2 = 1.86 and the same point misses. Unlike the circles,
    // the band counts a point exactly on its edge as inside.
    TSF32 fHalfWidth = fRadiusA + fAlong * (fRadiusB - fRadiusA);
    if (a_bShrink)
        fHalfWidth = fAlong * (fRadiusB - fRadiusA) * bCInfCylinder::ms_fShrink + fRadiusA * bCInfCylinder::ms_fShrink;
    if (!(std::fabs(fOffset) <= fHalfWidth))
        return TSFalse;
    if (a_pWhere)
        *a_pWhere = fAlong;
    return TSTrue;
}

TSBool bCInfDoubleCylinder::Contains(bCVector const & a_vecPoint) const
{
    return Cull(a_vecPoint, TSFalse, nullptr);
}

TSBool bCInfDoubleCylinder::Intersects(bCVector const & a_vecPoint) const
{
    return Cull(a_vecPoint, TSFalse, nullptr);
}

// Only the corners are tested, each on its own, so they may lie in different parts of the shape.
TSBool bCInfDoubleCylinder::Contains(bCVector const * const a_pTriangle) const
{
    return Contains(a_pTriangle[2]) && Contains(a_pTriangle[1]) && Contains(a_pTriangle[0]);
}

TSBool bCInfDoubleCylinder::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetVectors());
}

TSBool bCInfDoubleCylinder::Contains(bCStretch const & a_Stretch) const
{
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

// Without extension the ray ends at origin plus direction, so its two ends can be tested like
// those of a stretch. An extended ray fails before any point is tried.
TSBool bCInfDoubleCylinder::Contains(bCUnitedRay const & a_Ray) const
{
    return a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None && Contains(a_Ray.GetOrigin()) &&
           Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

TSBool bCInfDoubleCylinder::Contains(bCBox const & a_Box) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Box.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

TSBool bCInfDoubleCylinder::Contains(bCFrustum const & a_Frustum) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Frustum.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

// Overlap

TSBool bCInfDoubleCylinder::Intersects(bCPlane const & a_Plane) const
{
    // The dot product plus the plane's distance is compared with a radius as a true distance,
    // which holds only for a normal of unit length. Touching the circle is not enough.
    bCVector const & vecNormal = a_Plane.GetNormal();
    if (std::fabs(vecNormal.GetDotProduct(GetPositionA()) + a_Plane.GetDistance()) < GetRadiusA())
        return TSTrue;
    // A plane whose normal has any Y part meets each vertical line at some height, so it cuts the
    // shape wherever it lies: a normal of (0.6, 0.8, 0) gives true for any distance. Only for a
    // vertical plane does the distance to B decide.
    return !(vecNormal.GetY() == 0.0f &&
             std::fabs(vecNormal.GetDotProduct(GetPositionB()) + a_Plane.GetDistance()) >= GetRadiusB());
}

TSBool bCInfDoubleCylinder::Cull(bCPlane const & a_Plane) const
{
    return Intersects(a_Plane);
}

// Centred halfway between the circles and reaching half the spine plus the larger radius. This is
// a cheap bound, not the smallest circle: radii 1 and 3 at a distance of 10 give 5 + 3 = 8, where
// 7 would do.
bCInfCylinder bCInfDoubleCylinder::GetBoundingCylinder() const
{
    bCVector const vecCenter = (GetPositionA() + GetPositionB()) * 0.5f;
    TSF32 const    fRadius   = 0.5f * std::sqrt(bNGroundPlane::SquareDistance(GetPositionB(), GetPositionA())) +
                          std::max(GetRadiusA(), GetRadiusB());
    return bCInfCylinder(vecCenter, fRadius);
}

TSBool bCInfDoubleCylinder::Intersects(bCInfCylinder const & a_Cylinder) const
{
    return a_Cylinder.Intersects(*this);
}

TSBool bCInfDoubleCylinder::Intersects(bCInfDoubleCylinder const & a_Other) const
{
    // The bounding circles hold the whole shapes, so if they are apart the costlier tests below
    // cannot succeed.
    if (!GetBoundingCylinder().Intersects(a_Other.GetBoundingCylinder()))
        return TSFalse;
    // Each end circle is tried against the whole other shape, both ways round, because an end of
    // one may lie in the band of the other while the other's ends are clear.
    if (a_Other.m_CylinderA.Intersects(*this) || a_Other.m_CylinderB.Intersects(*this) ||
        m_CylinderA.Intersects(a_Other) || m_CylinderB.Intersects(a_Other))
        return TSTrue;
    // The spines, extended by the radii, cross. Solved by determinant so that
    // spines along an axis are found as well.
    bCVector2 vecOtherStart, vecOtherDirection, vecStart, vecDirection;
    ExtendedSpine(a_Other, vecOtherStart, vecOtherDirection);
    ExtendedSpine(*this, vecStart, vecDirection);
    TSF32 fS, fU;
    // What is left is two bands that cross with all four ends clear, like a plus sign. With radii
    // of 1 and spines from (0, 0) to (10, 0) and from (5, -5) to (5, 5), the end tests find
    // nothing, but the extended spines cross at 0.5 of each.
    if (!bNGroundPlane::Cross(vecOtherStart, vecOtherDirection, vecStart, vecDirection, fS, fU))
        return TSFalse;
    return InUnitRange(fU) && InUnitRange(fS);
}

// The shape has no limit in height, so a sphere meets it exactly when the sphere's ground circle
// does, whatever its Y.
TSBool bCInfDoubleCylinder::Cull(bCSphere const & a_Sphere) const
{
    return Intersects(bCInfCylinder(a_Sphere.GetPosition(), a_Sphere.GetRadius()));
}

TSBool bCInfDoubleCylinder::Cull(bCInfCylinder const & a_Cylinder) const
{
    return Intersects(a_Cylinder);
}

TSBool bCInfDoubleCylinder::Cull(bCInfDoubleCylinder const & a_Other) const
{
    return Intersects(a_Other);
}

// True only when one of the two circles holds it alone.
TSBool bCInfDoubleCylinder::Contains(bCInfCylinder const & a_Cylinder) const
{
    return m_CylinderA.Contains(a_Cylinder) || m_CylinderB.Contains(a_Cylinder);
}

// The two circles of the other shape may be held by different circles of this one.
TSBool bCInfDoubleCylinder::Contains(bCInfDoubleCylinder const & a_Other) const
{
    return Contains(a_Other.m_CylinderA) && Contains(a_Other.m_CylinderB);
}

// Single cylinder against a double one

TSBool bCInfCylinder::Contains(bCInfDoubleCylinder const & a_Other) const
{
    // Holding both circles is enough: a circle is convex, and the band lies between a diameter of
    // one and a diameter of the other.
    return Contains(a_Other.GetCylinderA()) && Contains(a_Other.GetCylinderB());
}

TSBool bCInfCylinder::Cull(bCInfDoubleCylinder const & a_Other) const
{
    return Intersects(a_Other.GetCylinderA()) || Intersects(a_Other.GetCylinderB());
}

TSBool bCInfCylinder::Intersects(bCInfDoubleCylinder const & a_Other) const
{
    // The same bound as in GetBoundingCylinder. It also matters further down, where the spine is
    // normalized.
    bCVector const vecCenterAB = (a_Other.GetPositionA() + a_Other.GetPositionB()) * 0.5f;
    TSF32 const    fBound =
        0.5f * std::sqrt(bNGroundPlane::SquareDistance(a_Other.GetPositionB(), a_Other.GetPositionA())) +
        std::max(a_Other.GetRadiusA(), a_Other.GetRadiusB());
    if (!Intersects(bCInfCylinder(vecCenterAB, fBound)))
        return TSFalse;
    if (Intersects(a_Other.GetCylinderA()) || Intersects(a_Other.GetCylinderB()))
        return TSTrue;

    // The two ends of this circle's diameter across the spine.
    bCVector vecAlong(a_Other.GetPositionB().GetX() - a_Other.GetPositionA().GetX(), 0.0f,
                      a_Other.GetPositionB().GetZ() - a_Other.GetPositionA().GetZ());
    // The spine is not zero here. For coinciding circles the bound is the larger circle itself, so
    // once the bound was hit, one of the two circle tests has already returned true.
    vecAlong.Normalize();
    bCVector const vecAcross = bCVector(vecAlong.GetZ(), 0.0f, -vecAlong.GetX()) * m_fRadius;
    if (a_Other.Cull(m_vecPosition + vecAcross, TSFalse, nullptr) ||
        a_Other.Cull(m_vecPosition - vecAcross, TSFalse, nullptr))
        return TSTrue;

    // That diameter crosses the extended spine.
    bCVector2 vecSpineStart, vecSpineDirection;
    // A circle wider than the band can cover it with both diameter ends outside. With centres at
    // (0, 0) and (10, 0), radii of 1, and this circle at (5, 0) with radius 3, the diameter ends
    // lie 3 away from the spine, and only the crossing at 0.5 of each line finds the overlap.
    ExtendedSpine(a_Other, vecSpineStart, vecSpineDirection);
    bCVector2 const vecDiameterStart = bNGroundPlane::Project(m_vecPosition - vecAcross);
    // The vector across is one radius long; doubled, it makes 0 to 1 cover the whole diameter.
    bCVector2 const vecDiameter      = bNGroundPlane::Project(vecAcross) * 2.0f;
    TSF32           fS, fU;
    if (!bNGroundPlane::Cross(vecSpineStart, vecSpineDirection, vecDiameterStart, vecDiameter, fS, fU))
        return TSFalse;
    return InUnitRange(fU) && InUnitRange(fS);
}

// The walk

TSBool bCInfDoubleCylinder::Intersects(bCStretch const & a_Stretch, TSF32 & a_fDistance, bCVector2 & a_vecPoint,
                                       TSBool a_bQuick, TSBool) const
{
    // Neither output is written when the result is false. In quick mode only a crossing of the
    // spine counts: it sets the distance to the crossing and leaves the point untouched, so a
    // quick caller must not read the point.
    bCVector2 const vecStart = bNGroundPlane::Project(a_Stretch.GetStart());
    bCVector2 const vecWalk  = bNGroundPlane::Project(a_Stretch.GetEnd()) - vecStart;
    if (vecWalk.GetX() == 0.0f && vecWalk.GetY() == 0.0f)
        return TSFalse;
    bCVector2 vecNormal(vecWalk.GetY(), -vecWalk.GetX());
    // Walks of up to about 0.003 in length count as standing still and hit nothing.
    if (!(vecNormal.GetSquareMagnitude() > 0.00001f))
        return TSFalse;
    vecNormal.Normalize();

    bCVector2 const vecA     = bNGroundPlane::Project(GetPositionA());
    bCVector2 const vecB     = bNGroundPlane::Project(GetPositionB());
    TSF32 const     fRadiusA = GetRadiusA();
    TSF32 const     fRadiusB = GetRadiusB();
    // Signed distances of the centres from the line of the walk. Opposite signs put the centres on
    // either side of it, so the line crosses the spine between them. A value of 0 means that the
    // line runs through a centre, which is left to the circle tests below.
    TSF32 const     fOffsetA = (vecStart - vecA).GetDotProduct(vecNormal);
    TSF32 const     fOffsetB = (vecStart - vecB).GetDotProduct(vecNormal);

    // The walk crosses the spine between the circles.
    bCVector2 const vecSpine = vecB - vecA;
    TSF32           fSpineAt, fWalkAt;
    if ((vecSpine.GetX() != 0.0f || vecSpine.GetY() != 0.0f) &&
        ((fOffsetA > 0.0f && fOffsetB < 0.0f) || (fOffsetA < 0.0f && fOffsetB > 0.0f)) &&
        bNGroundPlane::Cross(vecA, vecSpine, vecStart, vecWalk, fSpineAt, fWalkAt) && InUnitRange(fSpineAt))
    {
        if (!(fWalkAt > 0.0f && fWalkAt < 1.0f))
            return TSFalse;
        if (a_bQuick)
        {
            a_fDistance = vecWalk.GetMagnitude() * fWalkAt;
            return TSTrue;
        }
        // Pass around the end circle nearer the crossing, unless the start
        // lies beyond the other end, within its radius.
        TSF32 const     fSpineSquare = vecSpine.GetSquareMagnitude();
        bCVector2 const vecFromA     = vecStart - vecA;
        // Where the start lies relative to the spine: its signed distance from the spine's line
        // and, next, its foot as a fraction from A (0) to B (1). With A at (0, 0), radius 1, B at
        // (10, 0) and a walk from (-2, 0.5) that crosses at (7, 0), the crossing at 0.7 favours B.
        // The foot at -0.2 and the distance 0.5 put the start behind A, however, so the walk goes
        // around A.
        TSF32 const     fSide =
            vecFromA.GetDotProduct(bCVector2(-vecSpine.GetY(), vecSpine.GetX())) / std::sqrt(fSpineSquare);
        TSF32 const fFootAt = vecFromA.GetDotProduct(vecSpine) / fSpineSquare;
        TSBool      bUseB;
        if (fSpineAt >= 0.5f)
            bUseB = !(fFootAt < 0.0f && std::fabs(fSide) < fRadiusA);
        else
            bUseB = fFootAt > 1.0f && std::fabs(fSide) < fRadiusB;
        // The walk passes the circle on the side of the other circle: bend
        // the other way round than for a single circle.
        if (bUseB)
            bNGroundPlane::Bend(vecStart, vecB, fRadiusB, fOffsetB < 0.0f, a_vecPoint, a_fDistance);
        else
            bNGroundPlane::Bend(vecStart, vecA, fRadiusA, fOffsetA < 0.0f, a_vecPoint, a_fDistance);
        return TSTrue;
    }
    if (a_bQuick)
        return TSFalse;

    TSF32 const fWalkSquare = vecWalk.GetSquareMagnitude();
    TSBool      bFoundA     = TSFalse;
    bCVector2   vecPointA(0.0f, 0.0f);
    TSF32       fDistanceA = 0.0f;
    // The fraction of the walk at which it comes closest to the centre, 0 at the start and 1 at
    // the end. It keeps circles behind the start or past the end from counting.
    TSF32 const fFootA     = (vecA - vecStart).GetDotProduct(vecWalk) / fWalkSquare;
    // The hit test uses 0.93 of the radius but the bend gets the full one. A walk along the
    // resulting tangent keeps a full radius from the centre and so does not hit the same circle
    // again. For radius 2 the limit is 1.86, and a line passing at 1.9 is let through.
    if (std::fabs(fOffsetA) < bCInfCylinder::ms_fShrink * fRadiusA && fFootA > 0.0f && fFootA < 1.0f)
    {
        bNGroundPlane::Bend(vecStart, vecA, fRadiusA, fOffsetA > 0.0f, vecPointA, fDistanceA);
        bFoundA = TSTrue;
    }
    TSBool      bFoundB = TSFalse;
    bCVector2   vecPointB(0.0f, 0.0f);
    TSF32       fDistanceB = 0.0f;
    TSF32 const fFootB     = (vecB - vecStart).GetDotProduct(vecWalk) / fWalkSquare;
    if (std::fabs(fOffsetB) < bCInfCylinder::ms_fShrink * fRadiusB && InUnitRange(fFootB))
    {
        bNGroundPlane::Bend(vecStart, vecB, fRadiusB, fOffsetB > 0.0f, vecPointB, fDistanceB);
        bFoundB = TSTrue;
    }
    if (bFoundA && bFoundB)
    {
        // Keep the bend that turns further away from the walk.
        bCVector2 const vecDirection = vecWalk / std::sqrt(fWalkSquare);
        bCVector2       vecToA       = vecPointA - vecStart;
        bCVector2       vecToB       = vecPointB - vecStart;
        vecToA.NormalizeSafe();
        vecToB.NormalizeSafe();
        // The smaller cosine is the larger turn: 0.9 for B against 0.8 for A drops B. On a tie
        // both stay found and B wins, as it is looked at first.
        if (vecToB.GetDotProduct(vecDirection) > vecToA.GetDotProduct(vecDirection))
            bFoundB = TSFalse;
    }
    if (bFoundB)
    {
        a_vecPoint  = vecPointB;
        a_fDistance = fDistanceB;
        return TSTrue;
    }
    if (bFoundA)
    {
        a_vecPoint  = vecPointA;
        a_fDistance = fDistanceA;
        return TSTrue;
    }
    return TSFalse;
}

TSBool bCInfDoubleCylinder::Cull(bCStretch const & a_Stretch) const
{
    TSF32     fDistance;
    bCVector2 vecPoint;
    // Quick mode would be cheaper but reports only crossings of the spine, and walks that meet
    // just an end circle would be lost. The outputs are discarded.
    return Intersects(a_Stretch, fDistance, vecPoint, TSFalse, TSFalse);
}

// Separation and triangles

TSBool bCInfDoubleCylinder::Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const
{
    // The axis need not be of unit length, because the radii are scaled by its length to match the
    // dot products: an axis of length 2 and a radius of 3 ask for at least 6. It has to point from
    // the shape towards the points, as the far side is not tried. No points give true.
    TSF32 const fLength = a_vecAxis.GetMagnitude();
    TSF32 const fReachA = fLength * GetRadiusA();
    TSF32 const fReachB = fLength * GetRadiusB();
    for (TSI32 i = a_iCount - 1; i >= 0; --i)
        if (a_vecAxis.GetDotProduct(a_pPoints[i] - GetPositionA()) < fReachA ||
            a_vecAxis.GetDotProduct(a_pPoints[i] - GetPositionB()) < fReachB)
            return TSFalse;
    return TSTrue;
}

TSBool bCInfDoubleCylinder::Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const
{
    bCVector const vecCenter = a_Box.GetCenter();
    bCVector const vecSize   = a_Box.GetMax() - a_Box.GetMin();
    // Half the extent of the box along the axis. Taken off the projected centre, it gives the
    // corner nearest to the shape, so one comparison per circle stands for all eight corners.
    TSF32 const    fHalf =
        0.5f * (std::fabs(a_vecAxis.GetX() * vecSize.GetX()) + std::fabs(a_vecAxis.GetY() * vecSize.GetY()) +
                std::fabs(a_vecAxis.GetZ() * vecSize.GetZ()));
    TSF32 const fLength = a_vecAxis.GetMagnitude();
    TSF32 const fNearA  = a_vecAxis.GetX() * (vecCenter.GetX() - GetPositionA().GetX()) +
                         a_vecAxis.GetZ() * (vecCenter.GetZ() - GetPositionA().GetZ()) - fHalf;
    // A box that just touches is not separated. On the axis (1, 0, 0), a box 4 wide whose centre
    // is 10 away starts at 8, which clears a radius of 7 but not one of 8.
    if (!(fNearA > fLength * GetRadiusA()))
        return TSFalse;
    TSF32 const fNearB = a_vecAxis.GetX() * (vecCenter.GetX() - GetPositionB().GetX()) +
                         a_vecAxis.GetZ() * (vecCenter.GetZ() - GetPositionB().GetZ()) - fHalf;
    return fNearB > fLength * GetRadiusB();
}

TSBool bCInfDoubleCylinder::Cull(bCVector const * const a_pTriangle) const
{
    bCVector const vecCentroid = ((a_pTriangle[0] + a_pTriangle[1]) + a_pTriangle[2]) * 0.33333f;
    // One separating axis is enough, since each call checks the corners against both circles. True
    // therefore means that neither of the two axes separated the triangle from the shape.
    if (Separates(a_pTriangle, 3, vecCentroid - GetPositionA()) ||
        Separates(a_pTriangle, 3, vecCentroid - GetPositionB()))
        return TSFalse;
    return TSTrue;
}

TSBool bCInfDoubleCylinder::Cull(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

TSBool bCInfDoubleCylinder::Intersects(bCVector const * const a_pTriangle) const
{
    return Cull(a_pTriangle);
}

TSBool bCInfDoubleCylinder::Intersects(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

// Stream form

bCIStream & bCInfDoubleCylinder::operator<<(bCIStream & a_Stream)
{
    // Radius, x, y and z of A, then the same for B: the order must match the one written by the
    // operator below.
    TSF32 arrValues[8];
    // The values land in a local array first, so a failed read leaves both circles as they were;
    // the caller has to ask the stream whether it worked.
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_CylinderA.SetInfCylinder(bCVector(arrValues[1], arrValues[2], arrValues[3]), arrValues[0]);
        m_CylinderB.SetInfCylinder(bCVector(arrValues[5], arrValues[6], arrValues[7]), arrValues[4]);
    }
    return a_Stream;
}

bCOStream & bCInfDoubleCylinder::operator>>(bCOStream & a_Stream) const
{
    bCVector const & vecA         = GetPositionA();
    bCVector const & vecB         = GetPositionB();
    // Eight singles, 32 bytes. Changing their order or number makes streams written earlier
    // unreadable.
    TSF32 const      arrValues[8] = {GetRadiusA(), vecA.GetX(), vecA.GetY(), vecA.GetZ(),
                                     GetRadiusB(), vecB.GetX(), vecB.GetY(), vecB.GetZ()};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
