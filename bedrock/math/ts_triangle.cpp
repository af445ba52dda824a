/*
 * Moves, transforms, tests and streams a triangle held as three corners and nothing else. Normal,
 * centre and degeneracy are worked out from the corners at each call, so moving the corners leaves
 * nothing stale. The Get forms for moving and transforming work on a copy through the in-place
 * methods, and the inverse transforms invert the matrix and reuse Transform. Sphere tests are
 * handed to the sphere, while plane tests are decided here from the sides of the corners.
 */
#include "bedrock/math/ts_triangle.h"

#include <cmath>
#include <type_traits>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_sphere.h"

static_assert(sizeof(bCTriangle) == 36 && std::is_standard_layout_v<bCTriangle> &&
              std::is_trivially_copyable_v<bCTriangle>);

TSF32 bCTriangle::m_fDummy = 0.0f;

void bCTriangle::SetTriangle(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC)
{
    m_arrCorners[0] = a_vecA;
    m_arrCorners[1] = a_vecB;
    m_arrCorners[2] = a_vecC;
}

void bCTriangle::SetTriangle(bCVector const * const a_pCorners)
{
    SetTriangle(a_pCorners[0], a_pCorners[1], a_pCorners[2]);
}

void bCTriangle::Clear()
{
    for (bCVector & vecCorner : m_arrCorners)
        vecCorner.Clear();
}

namespace
{
    // The length is twice the triangle's area. Corner order sets the direction: swapping corners 1
    // and 2 turns the normal round.
    bCVector RawNormal(bCVector const * a_pCorners)
    {
        return bCVector::CrossProduct(a_pCorners[2] - a_pCorners[0], a_pCorners[1] - a_pCorners[0]);
    }
} // namespace

// The value compared is four times the squared area, so it falls steeply with size: a right angle
// with legs of 1 gives 1, with legs of 0.1 only 0.0001. Small but well-shaped triangles can
// therefore count as degenerate.
TSBool bCTriangle::IsDegenerated() const
{
    // Written so that a NaN corner counts as degenerate: no test should use it.
    return !(RawNormal(m_arrCorners).GetSquareMagnitude() >= g_fEpsilon);
}

void bCTriangle::GetCenter(bCVector & a_vecOut) const
{
    a_vecOut = ((m_arrCorners[0] + m_arrCorners[1]) + m_arrCorners[2]) * 0.33333334f;
}

bCVector bCTriangle::GetCenter() const
{
    bCVector vecResult;
    GetCenter(vecResult);
    return vecResult;
}

// Corners in a line leave a zero vector to normalise, so a caller that depends on the direction
// has to ask IsDegenerated first.
bCVector bCTriangle::CalcNormal() const
{
    bCVector vecNormal = RawNormal(m_arrCorners);
    vecNormal.NormalizeSafe();
    return vecNormal;
}

// Moving and transforming

void bCTriangle::Translate(bCVector const & a_vecOffset)
{
    for (bCVector & vecCorner : m_arrCorners)
        vecCorner += a_vecOffset;
}

bCTriangle bCTriangle::GetTranslated(bCVector const & a_vecOffset) const
{
    bCTriangle triResult(*this);
    triResult.Translate(a_vecOffset);
    return triResult;
}

void bCTriangle::InvTranslate(bCVector const & a_vecOffset)
{
    for (bCVector & vecCorner : m_arrCorners)
        vecCorner -= a_vecOffset;
}

bCTriangle bCTriangle::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCTriangle triResult(*this);
    triResult.InvTranslate(a_vecOffset);
    return triResult;
}

void bCTriangle::Transform(bCMatrix3 const & a_matTransform)
{
    for (bCVector & vecCorner : m_arrCorners)
        vecCorner *= a_matTransform;
}

void bCTriangle::Transform(bCMatrix const & a_matTransform)
{
    for (bCVector & vecCorner : m_arrCorners)
        vecCorner *= a_matTransform;
}

bCTriangle bCTriangle::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCTriangle triResult(*this);
    triResult.Transform(a_matTransform);
    return triResult;
}

bCTriangle bCTriangle::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCTriangle triResult(*this);
    triResult.Transform(a_matTransform);
    return triResult;
}

// The result is complete before it is assigned, so a_Out may be this triangle.
void bCTriangle::GetTransformed(bCTriangle & a_Out, bCMatrix3 const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

void bCTriangle::GetTransformed(bCTriangle & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

// The inverse is built once and used for the three corners; it undoes Transform only for an
// invertible matrix.
void bCTriangle::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    Transform(matInverse);
}

void bCTriangle::InvTransform(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform.GetInvertedExcentric());
}

bCTriangle bCTriangle::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCTriangle triResult(*this);
    triResult.InvTransform(a_matTransform);
    return triResult;
}

bCTriangle bCTriangle::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCTriangle triResult(*this);
    triResult.InvTransform(a_matTransform);
    return triResult;
}

void bCTriangle::GetInvTransformed(bCTriangle & a_Out, bCMatrix3 const & a_matTransform) const
{
    a_Out = GetInvTransformed(a_matTransform);
}

void bCTriangle::GetInvTransformed(bCTriangle & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetInvTransformed(a_matTransform);
}

// Tests

TSBool bCTriangle::Intersects(bCPlane const & a_Plane) const
{
    TSF32 const arrSides[3] = {a_Plane.ClassifyPoint(m_arrCorners[0]), a_Plane.ClassifyPoint(m_arrCorners[1]),
                               a_Plane.ClassifyPoint(m_arrCorners[2])};
    TSBool      bAnyBelow   = TSFalse;
    TSBool      bAnyAbove   = TSFalse;
    for (TSF32 const fSide : arrSides)
    {
        // A NaN would fail the comparison below and pass as above, so it has to leave first.
        if (std::isnan(fSide))
            return TSFalse;
        // Zero counts as above: sides 0, 1, 2 give no hit, 0, -1, -2 give one, and a triangle
        // lying in the plane gives none.
        if (fSide < 0.0f)
            bAnyBelow = TSTrue;
        else
            bAnyAbove = TSTrue;
    }
    return bAnyBelow && bAnyAbove;
}

TSBool bCTriangle::Cull(bCPlane const & a_Plane) const
{
    return Intersects(a_Plane);
}

// The sphere tests a single axis, so this answer is as coarse as the sphere's own.
TSBool bCTriangle::Intersects(bCSphere const & a_Sphere) const
{
    return a_Sphere.Intersects(*this);
}

TSBool bCTriangle::Cull(bCSphere const & a_Sphere) const
{
    return Intersects(a_Sphere);
}

TSBool bCTriangle::Separates(bCVector const *, TSI32, bCVector const &) const
{
    return TSFalse;
}

// Stream form

bCIStream & bCTriangle::operator<<(bCIStream & a_Stream)
{
    // Filled completely before a corner is touched, so that a failed read cannot mix old and new
    // corners.
    TSF32 arrValues[9];
    if (g_ReadRawBlock(a_Stream, arrValues))
        for (TSI32 i = 0; i < 3; ++i)
            m_arrCorners[i].SetVector(arrValues[3 * i], arrValues[3 * i + 1], arrValues[3 * i + 2]);
    return a_Stream;
}

bCOStream & bCTriangle::operator>>(bCOStream & a_Stream) const
{
    TSF32 arrValues[9];
    // Corner 1 takes places 3, 4 and 5, the layout that operator<< reads back.
    for (TSI32 i = 0; i < 3; ++i)
        m_arrCorners[i].GetCoordinates(arrValues + 3 * i);
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
