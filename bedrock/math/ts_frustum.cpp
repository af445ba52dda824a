/*
 * Describes a convex volume by six planes, taken as facing inward, and tests shapes against it: a
 * point is inside when n·p + d is at least 0 for each plane. The planes form the opposite pairs
 * 0/1, 2/3 and 4/5, from which GetVertex works out corners for several of the tests. Cull answers
 * true when a shape is kept, and Intersects gives the same answer; Contains wants the whole shape
 * inside. Planes are stored as given, so GetDistance and the sphere tests need Normalize first
 * unless the normals have unit length.
 */
#include "bedrock/math/ts_frustum.h"

#include <cmath>
#include <type_traits>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

// Six planes of four floats make the 96 bytes; m_fDummy is static and adds nothing.
static_assert(sizeof(bCFrustum) == 96 && std::is_standard_layout_v<bCFrustum> &&
              std::is_trivially_copyable_v<bCFrustum>);

TSF32 bCFrustum::m_fDummy = 0.0f;

namespace
{
    // Tests that combine several corners ask this first, because a NaN corner would go unnoticed
    // once another corner passed the plane.
    TSBool FrustumHasNaN(bCVector const & a_vecPoint)
    {
        return std::isnan(a_vecPoint.GetX()) || std::isnan(a_vecPoint.GetY()) || std::isnan(a_vecPoint.GetZ());
    }

    // n·p + d as bCPlane::ClassifyPoint computes it, kept inline for the
    // culling loops.
    inline TSF32 Classify(bCPlane const & a_Plane, bCVector const & a_vecPoint)
    {
        return a_Plane.GetNormal().GetDotProduct(a_vecPoint) + a_Plane.GetDistance();
    }

    // Does not scale the normal to unit length. a_fD is the term added to n·p: the boundary z = 2
    // with the inside above it is (0, 0, 1) and -2.
    void SetPlane(bCPlane & a_Plane, TSF32 a_fA, TSF32 a_fB, TSF32 a_fC, TSF32 a_fD)
    {
        a_Plane.AccessNormal().SetVector(a_fA, a_fB, a_fC);
        a_Plane.SetDistance(a_fD);
    }
} // namespace

// Construction

void bCFrustum::SetFrustum(bCMatrix const & a_matViewProjection)
{
    // With points as row vectors, p times column k is clip coordinate k, so a sum or difference of
    // two columns is itself a plane's four coefficients.
    auto const Column = [&a_matViewProjection](TSI32 a_iColumn, TSI32 a_iRow)
    { return a_matViewProjection.GetElement(a_iRow, a_iColumn); };
    // Column a_iColumn plus column 3, or column 3 minus it, row by row.
    auto const Combine = [&Column](bCPlane & a_Plane, TSI32 a_iColumn, TSF32 a_fSign)
    {
        TSF32 arrValues[4];
        for (TSI32 iRow = 0; iRow < 4; ++iRow)
            arrValues[iRow] =
                a_fSign > 0.0f ? Column(a_iColumn, iRow) + Column(3, iRow) : Column(3, iRow) - Column(a_iColumn, iRow);
        SetPlane(a_Plane, arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    };
    // In clip space the pairs state -w <= z <= w, then the same for x and for y. The identity
    // matrix gives plane 0 as (0, 0, 1, 1), which is z >= -1, and plane 1 as (0, 0, -1, 1), which
    // is z <= 1.
    Combine(m_arrPlanes[0], 2, 1.0f);
    Combine(m_arrPlanes[1], 2, -1.0f);
    Combine(m_arrPlanes[2], 0, 1.0f);
    Combine(m_arrPlanes[3], 0, -1.0f);
    Combine(m_arrPlanes[4], 1, 1.0f);
    Combine(m_arrPlanes[5], 1, -1.0f);
}

// Keeps the plane order of the matrix version: Z in 0/1, X in 2/3, Y in 4/5. The normals already
// have unit length.
void bCFrustum::SetFrustum(bCBox const & a_Box)
{
    bCVector const & vecMin = a_Box.GetMin();
    bCVector const & vecMax = a_Box.GetMax();
    SetPlane(m_arrPlanes[0], 0.0f, 0.0f, 1.0f, -vecMin.GetZ());
    SetPlane(m_arrPlanes[1], 0.0f, 0.0f, -1.0f, vecMax.GetZ());
    SetPlane(m_arrPlanes[2], 1.0f, 0.0f, 0.0f, -vecMin.GetX());
    SetPlane(m_arrPlanes[3], -1.0f, 0.0f, 0.0f, vecMax.GetX());
    SetPlane(m_arrPlanes[4], 0.0f, 1.0f, 0.0f, -vecMin.GetY());
    SetPlane(m_arrPlanes[5], 0.0f, -1.0f, 0.0f, vecMax.GetY());
}

// Sets the cube from -1 to 1 on each axis, not an empty volume. The pairs here are X, Y, Z, so a
// corner index means something else than after SetFrustum: index 0 is (1, -1, -1) here, but
// (Max.X, Max.Y, Min.Z) for a box.
void bCFrustum::Clear()
{
    SetPlane(m_arrPlanes[0], -1.0f, 0.0f, 0.0f, 1.0f);
    SetPlane(m_arrPlanes[1], 1.0f, 0.0f, 0.0f, 1.0f);
    SetPlane(m_arrPlanes[2], 0.0f, -1.0f, 0.0f, 1.0f);
    SetPlane(m_arrPlanes[3], 0.0f, 1.0f, 0.0f, 1.0f);
    SetPlane(m_arrPlanes[4], 0.0f, 0.0f, -1.0f, 1.0f);
    SetPlane(m_arrPlanes[5], 0.0f, 0.0f, 1.0f, 1.0f);
}

// Intersects three planes, one from each opposite pair, chosen by bits 0, 1 and 2 of an index from
// 0 to 7; index 5 takes planes 1, 3 and 4. Their normals must be linearly independent, or the
// planes share no single point.
void bCFrustum::GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const
{
    bCPlane const * arrChosen[3] = {&m_arrPlanes[(a_iIndex & 1) ? 1 : 0], &m_arrPlanes[(a_iIndex & 2) ? 2 : 3],
                                    &m_arrPlanes[(a_iIndex & 4) ? 4 : 5]};
    // Column k holds the normal of the k-th chosen plane, so p·N gives the
    // three n·p; the corner solves p·N = -d.
    bCMatrix3 matNormals;
    bCVector  vecRight;
    for (TSI32 k = 0; k < 3; ++k)
    {
        bCVector const & vecNormal = arrChosen[k]->GetNormal();
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            matNormals.AccessElement(iRow, k) = vecNormal[iRow];
        vecRight[k] = -arrChosen[k]->GetDistance();
    }
    bCMatrix3 matInverse;
    matInverse.SetToInverse(matNormals);
    a_vecOut.SetTransformed(vecRight, matInverse);
}

bCVector bCFrustum::GetVertex(TSI32 a_iIndex) const
{
    bCVector vecResult;
    GetVertex(a_iIndex, vecResult);
    return vecResult;
}

// The largest negated plane value: negative inside, positive outside. For the cube from Clear the
// origin gives -1 and (3, 0, 0) gives 2. Beyond an edge it is only a lower bound: (2, 2, 0) gives
// 1, though the cube is about 1.41 away.
TSF32 bCFrustum::GetDistance(bCVector const & a_vecPoint) const
{
    TSF32 fResult = -Classify(m_arrPlanes[5], a_vecPoint);
    for (TSI32 i = 4; i >= 0; --i)
    {
        TSF32 const fDistance = -Classify(m_arrPlanes[i], a_vecPoint);
        // Once the result is NaN it stays NaN, since no later comparison with it is true.
        if (fDistance > fResult || std::isnan(fDistance))
            fResult = fDistance;
    }
    return fResult;
}

// Tests. Each comparison is written so that a NaN value fails it.

TSBool bCFrustum::Cull(bCVector const & a_vecPoint) const
{
    // A point exactly on a plane counts as inside.
    for (TSI32 i = 5; i >= 0; --i)
        if (!(Classify(m_arrPlanes[i], a_vecPoint) >= 0.0f))
            return TSFalse;
    return TSTrue;
}

TSBool bCFrustum::Intersects(bCVector const & a_vecPoint) const
{
    return Cull(a_vecPoint);
}

TSBool bCFrustum::Contains(bCVector const & a_vecPoint) const
{
    return Cull(a_vecPoint);
}

// Reads three corners and rejects only when one plane has all three outside, since corners outside
// different planes may still span the volume. The test is therefore conservative: for the cube
// from Clear, (3, 0, 0), (0, 3, 0) and (3, 3, 0) give true, although the triangle passes beyond
// the cube's edge.
TSBool bCFrustum::Cull(bCVector const * a_pCorners) const
{
    if (FrustumHasNaN(a_pCorners[0]) || FrustumHasNaN(a_pCorners[1]) || FrustumHasNaN(a_pCorners[2]))
        return TSFalse;
    for (TSI32 i = 5; i >= 0; --i)
    {
        bCPlane const & Plane = m_arrPlanes[i];
        if (!(Classify(Plane, a_pCorners[0]) >= 0.0f) && !(Classify(Plane, a_pCorners[1]) >= 0.0f) &&
            !(Classify(Plane, a_pCorners[2]) >= 0.0f))
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCFrustum::Intersects(bCVector const * a_pCorners) const
{
    return Cull(a_pCorners);
}

TSBool bCFrustum::Cull(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

TSBool bCFrustum::Intersects(bCTriangle const & a_Triangle) const
{
    return Cull(a_Triangle.GetVectors());
}

// The volume is convex, so three corners inside mean that the whole triangle is inside.
TSBool bCFrustum::Contains(bCVector const * a_pCorners) const
{
    return Contains(a_pCorners[0]) && Contains(a_pCorners[1]) && Contains(a_pCorners[2]);
}

TSBool bCFrustum::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetVectors());
}

// Keeps the sphere while its centre is at most one radius outside each plane. Radius and plane
// value share a unit only with unit normals: (2, 0, 0) with d = 2 rates a centre at x = -2 as -2,
// though it lies 1 outside, so a radius of 1.5 would fail.
TSBool bCFrustum::Cull(bCSphere const & a_Sphere) const
{
    TSF32 const fLimit = -a_Sphere.GetRadius();
    for (TSI32 i = 5; i >= 0; --i)
        if (!(Classify(m_arrPlanes[i], a_Sphere.GetPosition()) >= fLimit))
            return TSFalse;
    return TSTrue;
}

TSBool bCFrustum::Intersects(bCSphere const & a_Sphere) const
{
    return Cull(a_Sphere);
}

TSBool bCFrustum::Contains(bCSphere const & a_Sphere) const
{
    // The empty sphere's radius would make every centre far enough inside.
    if (!a_Sphere.IsValid())
        return TSFalse;
    TSF32 const fLimit = a_Sphere.GetRadius();
    for (TSI32 i = 5; i >= 0; --i)
        if (!(Classify(m_arrPlanes[i], a_Sphere.GetPosition()) >= fLimit))
            return TSFalse;
    return TSTrue;
}

TSBool bCFrustum::Cull(bCBox const & a_Box) const
{
    // The empty box has Min above Max; its half-size would come out as
    // -infinity and its projected extent +infinity, passing every plane.
    if (!a_Box.IsValid())
        return TSFalse;
    bCVector const vecCenter = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
    bCVector const vecHalf   = (a_Box.GetMax() - a_Box.GetMin()) * 0.5f;
    for (TSI32 i = 5; i >= 0; --i)
    {
        // fReach is the plane value of the box corner farthest along the normal, found without
        // visiting corners. Against the plane x <= 1, a box from x = 2 to 4 gives -2 + 1 = -1 and
        // is rejected; one from 0.5 to 2.5 gives -0.5 + 1 = 0.5 and passes. Only the sign matters,
        // so the normal may have any positive length.
        bCVector const & vecNormal = m_arrPlanes[i].GetNormal();
        TSF32 const      fReach = Classify(m_arrPlanes[i], vecCenter) + std::fabs(vecNormal.GetX() * vecHalf.GetX()) +
                             std::fabs(vecNormal.GetY() * vecHalf.GetY()) +
                             std::fabs(vecNormal.GetZ() * vecHalf.GetZ());
        if (!(fReach >= 0.0f))
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCFrustum::Intersects(bCBox const & a_Box) const
{
    return Cull(a_Box);
}

TSBool bCFrustum::Contains(bCBox const & a_Box) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Box.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

// Tests the other frustum's corners against this one's planes but not the reverse, so swapping the
// two can change the answer. The corners are worked out once, up front, because each GetVertex
// inverts a matrix.
TSBool bCFrustum::Cull(bCFrustum const & a_Other) const
{
    bCVector arrCorners[8];
    for (TSI32 i = 7; i >= 0; --i)
    {
        a_Other.GetVertex(i, arrCorners[i]);
        if (FrustumHasNaN(arrCorners[i]))
            return TSFalse;
    }
    for (TSI32 i = 5; i >= 0; --i)
    {
        TSBool bAnyInside = TSFalse;
        for (TSI32 k = 7; k >= 0 && !bAnyInside; --k)
            bAnyInside = Classify(m_arrPlanes[i], arrCorners[k]) >= 0.0f;
        if (!bAnyInside)
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCFrustum::Intersects(bCFrustum const & a_Other) const
{
    return Cull(a_Other);
}

TSBool bCFrustum::Contains(bCFrustum const & a_Other) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Other.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

// The plane cuts the volume when corners lie on both sides. A corner on the plane counts as above,
// so on mere contact the normal's direction decides: for the cube from Clear, (1, 0, 0) with d =
// -1 gives 0 and -2, hence true; (-1, 0, 0) with d = 1 gives 0 and 2, hence false.
TSBool bCFrustum::Cull(bCPlane const & a_Plane) const
{
    TSBool bBelow = TSFalse;
    TSBool bAbove = TSFalse;
    for (TSI32 i = 7; i >= 0; --i)
    {
        TSF32 const fValue = a_Plane.ClassifyPoint(GetVertex(i));
        if (fValue < 0.0f)
            bBelow = TSTrue;
        else if (fValue >= 0.0f)
            bAbove = TSTrue;
        else
            return TSFalse; // NaN
    }
    return bBelow && bAbove;
}

TSBool bCFrustum::Intersects(bCPlane const & a_Plane) const
{
    return Cull(a_Plane);
}

TSBool bCFrustum::Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const
{
    return a_Ray.Intersects(*this, a_fT);
}

// Rays, lines and stretches are turned into a bCUnitedRay, so one algorithm serves them all.
TSBool bCFrustum::Intersects(bCRay const & a_Ray, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Ray).Intersects(*this, a_fT);
}

TSBool bCFrustum::Intersects(bCLine const & a_Line, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Line).Intersects(*this, a_fT);
}

TSBool bCFrustum::Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const
{
    return bCUnitedRay(a_Stretch).Intersects(*this, a_fT);
}

TSBool bCFrustum::Cull(bCUnitedRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCFrustum::Cull(bCRay const & a_Ray) const
{
    TSF32 fDiscarded;
    return Intersects(a_Ray, fDiscarded);
}

TSBool bCFrustum::Cull(bCLine const & a_Line) const
{
    TSF32 fDiscarded;
    return Intersects(a_Line, fDiscarded);
}

TSBool bCFrustum::Cull(bCStretch const & a_Stretch) const
{
    TSF32 fDiscarded;
    return Intersects(a_Stretch, fDiscarded);
}

// Only a ray without extensions is a finite segment, from its origin to origin plus direction; for
// that, both ends inside are enough.
TSBool bCFrustum::Contains(bCUnitedRay const & a_Ray) const
{
    return a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None && Contains(a_Ray.GetOrigin()) &&
           Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

TSBool bCFrustum::Contains(bCStretch const & a_Stretch) const
{
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

// Modifiers: each runs the plane operation from plane 5 down to plane 0.

void bCFrustum::Invert()
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].Invert();
}

// Assigning from a finished copy lets a_Out be this same frustum. The other Get forms with an
// a_Out also complete their result before writing it.
void bCFrustum::GetInverted(bCFrustum & a_Out) const
{
    a_Out = GetInverted();
}

bCFrustum bCFrustum::GetInverted() const
{
    bCFrustum Result(*this);
    Result.Invert();
    return Result;
}

void bCFrustum::Negate()
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].Negate();
}

void bCFrustum::GetNegated(bCFrustum & a_Out) const
{
    a_Out = GetNegated();
}

bCFrustum bCFrustum::GetNegated() const
{
    bCFrustum Result(*this);
    Result.Negate();
    return Result;
}

void bCFrustum::Scale(TSF32 a_fFactor)
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].Scale(a_fFactor);
}

void bCFrustum::GetScaled(bCFrustum & a_Out, TSF32 a_fFactor) const
{
    a_Out = GetScaled(a_fFactor);
}

bCFrustum bCFrustum::GetScaled(TSF32 a_fFactor) const
{
    bCFrustum Result(*this);
    Result.Scale(a_fFactor);
    return Result;
}

bCFrustum & bCFrustum::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

void bCFrustum::InvScale(TSF32 a_fFactor)
{
    Scale(1.0f / a_fFactor);
}

void bCFrustum::GetInvScaled(bCFrustum & a_Out, TSF32 a_fFactor) const
{
    a_Out = GetInvScaled(a_fFactor);
}

bCFrustum bCFrustum::GetInvScaled(TSF32 a_fFactor) const
{
    bCFrustum Result(*this);
    Result.InvScale(a_fFactor);
    return Result;
}

bCFrustum & bCFrustum::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCFrustum::Translate(bCVector const & a_vecOffset)
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].Translate(a_vecOffset);
}

void bCFrustum::GetTranslated(bCFrustum & a_Out, bCVector const & a_vecOffset) const
{
    a_Out = GetTranslated(a_vecOffset);
}

bCFrustum bCFrustum::GetTranslated(bCVector const & a_vecOffset) const
{
    bCFrustum Result(*this);
    Result.Translate(a_vecOffset);
    return Result;
}

bCFrustum & bCFrustum::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCFrustum::InvTranslate(bCVector const & a_vecOffset)
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].InvTranslate(a_vecOffset);
}

void bCFrustum::GetInvTranslated(bCFrustum & a_Out, bCVector const & a_vecOffset) const
{
    a_Out = GetInvTranslated(a_vecOffset);
}

bCFrustum bCFrustum::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCFrustum Result(*this);
    Result.InvTranslate(a_vecOffset);
    return Result;
}

bCFrustum & bCFrustum::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCFrustum::Rotate(bCQuaternion const & a_quatRotation)
{
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].Rotate(a_quatRotation);
}

void bCFrustum::GetRotated(bCFrustum & a_Out, bCQuaternion const & a_quatRotation) const
{
    a_Out = GetRotated(a_quatRotation);
}

bCFrustum bCFrustum::GetRotated(bCQuaternion const & a_quatRotation) const
{
    bCFrustum Result(*this);
    Result.Rotate(a_quatRotation);
    return Result;
}

// Inverts a copy, so the caller's quaternion stays as it is.
void bCFrustum::InvRotate(bCQuaternion const & a_quatRotation)
{
    bCQuaternion quatInverse(a_quatRotation);
    quatInverse.Invert();
    Rotate(quatInverse);
}

void bCFrustum::GetInvRotated(bCFrustum & a_Out, bCQuaternion const & a_quatRotation) const
{
    a_Out = GetInvRotated(a_quatRotation);
}

bCFrustum bCFrustum::GetInvRotated(bCQuaternion const & a_quatRotation) const
{
    bCFrustum Result(*this);
    Result.InvRotate(a_quatRotation);
    return Result;
}

void bCFrustum::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCFrustum Result;
    GetInvTransformed(Result, a_matTransform);
    *this = Result;
}

void bCFrustum::InvTransform(bCMatrix const & a_matTransform)
{
    bCFrustum Result;
    GetInvTransformed(Result, a_matTransform);
    *this = Result;
}

// Uses the matrix as given, without inverting it. Result collects all six planes before a_Out is
// written.
void bCFrustum::GetInvTransformed(bCFrustum & a_Out, bCMatrix3 const & a_matTransform) const
{
    bCFrustum Result;
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].GetInvTransformed(Result.m_arrPlanes[i], a_matTransform);
    a_Out = Result;
}

void bCFrustum::GetInvTransformed(bCFrustum & a_Out, bCMatrix const & a_matTransform) const
{
    bCFrustum Result;
    for (TSI32 i = 5; i >= 0; --i)
        m_arrPlanes[i].GetInvTransformed(Result.m_arrPlanes[i], a_matTransform);
    a_Out = Result;
}

bCFrustum bCFrustum::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCFrustum Result;
    GetInvTransformed(Result, a_matTransform);
    return Result;
}

bCFrustum bCFrustum::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCFrustum Result;
    GetInvTransformed(Result, a_matTransform);
    return Result;
}

void bCFrustum::Transform(bCMatrix3 const & a_matTransform)
{
    bCFrustum Result;
    GetTransformed(Result, a_matTransform);
    *this = Result;
}

void bCFrustum::Transform(bCMatrix const & a_matTransform)
{
    bCFrustum Result;
    GetTransformed(Result, a_matTransform);
    *this = Result;
}

// Plane coefficients transform by the inverse of the matrix that moves the points. So the forward
// transform inverts the matrix once and passes it to the inverse form for all six planes; the
// matrix must be invertible.
void bCFrustum::GetTransformed(bCFrustum & a_Out, bCMatrix3 const & a_matTransform) const
{
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    GetInvTransformed(a_Out, matInverse);
}

void bCFrustum::GetTransformed(bCFrustum & a_Out, bCMatrix const & a_matTransform) const
{
    GetInvTransformed(a_Out, a_matTransform.GetInverted());
}

bCFrustum bCFrustum::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCFrustum Result;
    GetTransformed(Result, a_matTransform);
    return Result;
}

bCFrustum bCFrustum::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCFrustum Result;
    GetTransformed(Result, a_matTransform);
    return Result;
}

// Divides normal and distance by the same length, which leaves the plane in place: (0, 0, 2) with
// d = 4 becomes (0, 0, 1) with d = 2, still z = -2. A zero or NaN length fails the check and
// leaves that plane unchanged.
void bCFrustum::Normalize()
{
    for (TSI32 i = 5; i >= 0; --i)
    {
        bCPlane &   Plane      = m_arrPlanes[i];
        TSF32 const fMagnitude = Plane.GetNormal().GetMagnitude();
        if (fMagnitude > 0.0f)
        {
            TSF32 const fInverse = 1.0f / fMagnitude;
            Plane.AccessNormal().Scale(fInverse);
            Plane.SetDistance(Plane.GetDistance() * fInverse);
        }
    }
}

bCFrustum bCFrustum::GetNormalized() const
{
    bCFrustum Result(*this);
    Result.Normalize();
    return Result;
}

// Stream form

bCIStream & bCFrustum::operator<<(bCIStream & a_Stream)
{
    // Fills the frustum from the stream. All six planes are read before the first is stored, so a
    // failed block leaves the frustum unchanged.
    TSF32 arrValues[6][4];
    for (TSI32 i = 5; i >= 0; --i)
        if (!g_ReadRawBlock(a_Stream, arrValues[i]))
            return a_Stream;
    for (TSI32 i = 5; i >= 0; --i)
        SetPlane(m_arrPlanes[i], arrValues[i][0], arrValues[i][1], arrValues[i][2], arrValues[i][3]);
    return a_Stream;
}

bCOStream & bCFrustum::operator>>(bCOStream & a_Stream) const
{
    // Plane 5 goes out first and plane 0 last, each as normal then distance. The reader expects
    // this order, so the two must change together.
    for (TSI32 i = 5; i >= 0; --i)
    {
        bCVector const & vecNormal = m_arrPlanes[i].GetNormal();
        TSF32 const arrValues[4] = {vecNormal.GetX(), vecNormal.GetY(), vecNormal.GetZ(), m_arrPlanes[i].GetDistance()};
        g_WriteRawBlock(a_Stream, arrValues);
    }
    return a_Stream;
}

// The frustum tests of the other shapes.

TSBool bCBox::Contains(bCFrustum const & a_Frustum) const
{
    // Box and frustum are both convex, so eight corners inside mean that everything between them
    // is inside.
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Frustum.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

// Leaves the work to the frustum, so both sides give the same answer, including false for an empty
// box.
TSBool bCBox::Intersects(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}

TSBool bCBox::Cull(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}

// Each pass solves for one corner; the first one outside the sphere ends the loop.
TSBool bCSphere::Contains(bCFrustum const & a_Frustum) const
{
    for (TSI32 i = 7; i >= 0; --i)
        if (!Contains(a_Frustum.GetVertex(i)))
            return TSFalse;
    return TSTrue;
}

TSBool bCSphere::Intersects(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}

TSBool bCSphere::Cull(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}

// Shares the frustum's conservative corner test, so a triangle just past an edge may be reported
// as a hit.
TSBool bCTriangle::Intersects(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}

TSBool bCTriangle::Cull(bCFrustum const & a_Frustum) const
{
    return a_Frustum.Cull(*this);
}
