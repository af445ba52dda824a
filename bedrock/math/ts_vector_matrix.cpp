// The vector members that transform by matrices: they need the matrix
// element layout and the inverses, so they live with the matrix types.

#include <cmath>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix2.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

// bCVector by bCMatrix and bCMatrix3. Every result is formed from copies of
// the source components, so the source may be this vector.

void bCVector::SetTransformed(bCVector const & a_vecSource, bCMatrix const & M)
{
    // Vectors are rows here: component i multiplies row i of M, and row 3 is added as the
    // translation. With an identity matrix whose row 3 starts 5, 0, 0, the source (1, 2, 3)
    // becomes (6, 2, 3).
    TSF32 const fX  = a_vecSource[0];
    TSF32 const fY  = a_vecSource[1];
    TSF32 const fZ  = a_vecSource[2];
    TSF32 const fRX = fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0) + M(3, 0);
    TSF32 const fRY = fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1) + M(3, 1);
    TSF32 const fRZ = fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2) + M(3, 2);
    // The test is exact: a last column of 0, 0, 0, 1 makes w equal 1 for every finite point, so
    // the divide can be skipped. A matrix whose last column is off by rounding takes the longer
    // path below and gets nearly the same result.
    if (M(0, 3) == 0.0f && M(1, 3) == 0.0f && M(2, 3) == 0.0f && M(3, 3) == 1.0f)
    {
        SetVector(fRX, fRY, fRZ);
        return;
    }
    // Projective matrix: homogeneous divide, with points at (nearly) w = 0
    // collapsing to the origin.
    TSF32 const fW = fX * M(0, 3) + fY * M(1, 3) + fZ * M(2, 3) + M(3, 3);
    // The magnitude is tested, so a negative w is still divided by and flips the signs. Without
    // this exit, w = 0 would put infinities or NaN into the result.
    if (std::fabs(fW) < g_fEpsilon)
    {
        SetVector(0.0f, 0.0f, 0.0f);
        return;
    }
    TSF32 const fInvW = 1.0f / fW;
    SetVector(fRX * fInvW, fRY * fInvW, fRZ * fInvW);
}

// Uses the upper 3x3 part alone, so row 3 can't move a direction and the last column causes no
// divide. The length isn't kept: a matrix that scales by 2 returns a vector twice as long, and a
// unit vector then has to be normalised again.
void bCVector::SetTransformedDirection(bCVector const & a_vecSource, bCMatrix const & M)
{
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    TSF32 const fZ = a_vecSource[2];
    SetVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
              fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
}

// Swapped indices multiply by the transpose without building it. For a pure rotation the transpose
// is the inverse, so this undoes SetTransformedDirection: with M(0, 1) = 1, M(1, 0) = -1, M(2, 2)
// = 1 and zeros elsewhere, (1, 0, 0) goes to (0, 1, 0) there and back to (1, 0, 0) here. With a
// uniform scale of 2 the round trip returns 4 times the vector instead.
void bCVector::SetTransposedTransformedDirection(bCVector const & a_vecSource, bCMatrix const & M)
{
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    TSF32 const fZ = a_vecSource[2];
    SetVector(fX * M(0, 0) + fY * M(0, 1) + fZ * M(0, 2), fX * M(1, 0) + fY * M(1, 1) + fZ * M(1, 2),
              fX * M(2, 0) + fY * M(2, 1) + fZ * M(2, 2));
}

// A 3x3 matrix has no translation row and no projective column, so there is neither an offset nor
// a divide, and the zero vector stays zero.
void bCVector::SetTransformed(bCVector const & a_vecSource, bCMatrix3 const & M)
{
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    TSF32 const fZ = a_vecSource[2];
    SetVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
              fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
}

// The transpose stands in for the inverse only while the rows of M are orthonormal; otherwise
// InvTransform is the one that undoes SetTransformed.
void bCVector::SetTransposedTransformed(bCVector const & a_vecSource, bCMatrix3 const & M)
{
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    TSF32 const fZ = a_vecSource[2];
    SetVector(fX * M(0, 0) + fY * M(0, 1) + fZ * M(0, 2), fX * M(1, 0) + fY * M(1, 1) + fZ * M(1, 2),
              fX * M(2, 0) + fY * M(2, 1) + fZ * M(2, 2));
}

void bCVector::Transform(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
}
void bCVector::Transform(bCMatrix3 const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
}

bCVector & bCVector::operator*=(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
    return *this;
}

bCVector & bCVector::operator*=(bCMatrix3 const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
    return *this;
}

// The result needs no start value: SetTransformed sets all three components on each of its paths,
// the one for w near 0 included.
bCVector bCVector::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCVector vecResult;
    vecResult.SetTransformed(*this, a_matTransform);
    return vecResult;
}

bCVector bCVector::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCVector vecResult;
    vecResult.SetTransformed(*this, a_matTransform);
    return vecResult;
}

bCVector bCVector::operator*(bCMatrix const & a_matTransform) const
{
    return GetTransformed(a_matTransform);
}
bCVector bCVector::operator*(bCMatrix3 const & a_matTransform) const
{
    return GetTransformed(a_matTransform);
}

void bCVector::TransformDirection(bCMatrix const & a_matTransform)
{
    SetTransformedDirection(*this, a_matTransform);
}

bCVector bCVector::GetTransformedDirection(bCMatrix const & a_matTransform) const
{
    bCVector vecResult;
    vecResult.SetTransformedDirection(*this, a_matTransform);
    return vecResult;
}

void bCVector::TransposedTransform(bCMatrix3 const & a_matTransform)
{
    SetTransposedTransformed(*this, a_matTransform);
}

void bCVector::TransposedTransformDirection(bCMatrix const & a_matTransform)
{
    SetTransposedTransformedDirection(*this, a_matTransform);
}

// The inverse is computed anew on each call. To take many vectors back through one matrix, invert
// it once and pass the result to SetTransformed. The same w rule applies to the inverse, so a
// projective one divides too.
void bCVector::InvTransform(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform.GetInvertedExcentric());
}

void bCVector::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    SetTransformed(*this, matInverse);
}

// Division means multiplying by the inverse, so v * M / M returns v up to rounding when M can be
// inverted.
bCVector & bCVector::operator/=(bCMatrix const & a_matTransform)
{
    InvTransform(a_matTransform);
    return *this;
}

bCVector & bCVector::operator/=(bCMatrix3 const & a_matTransform)
{
    InvTransform(a_matTransform);
    return *this;
}

bCVector bCVector::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCVector vecResult(*this);
    vecResult.InvTransform(a_matTransform);
    return vecResult;
}

bCVector bCVector::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCVector vecResult(*this);
    vecResult.InvTransform(a_matTransform);
    return vecResult;
}

bCVector bCVector::operator/(bCMatrix const & a_matTransform) const
{
    return GetInvTransformed(a_matTransform);
}
bCVector bCVector::operator/(bCMatrix3 const & a_matTransform) const
{
    return GetInvTransformed(a_matTransform);
}

// Only the upper 3x3 part of the inverse counts, so translation is ignored this way round as well.
// Unlike TransposedTransformDirection, it goes through a real inverse, so scale is undone too.
void bCVector::InvTransformDirection(bCMatrix const & a_matTransform)
{
    SetTransformedDirection(*this, a_matTransform.GetInvertedExcentric());
}

bCVector bCVector::GetInvTransformedDirection(bCMatrix const & a_matTransform) const
{
    bCVector vecResult(*this);
    vecResult.InvTransformDirection(a_matTransform);
    return vecResult;
}

// bCVector2 by bCMatrix2

void bCVector2::SetTransformed(bCVector2 const & a_vecSource, bCMatrix2 const & M)
{
    // The same row convention in two dimensions: with M(0, 1) = 1, M(1, 0) = -1 and zeros on the
    // diagonal, (1, 0) becomes (0, 1).
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    SetVector(fX * M(0, 0) + fY * M(1, 0), fX * M(0, 1) + fY * M(1, 1));
}

void bCVector2::SetTransposedTransformed(bCVector2 const & a_vecSource, bCMatrix2 const & M)
{
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    SetVector(fX * M(0, 0) + fY * M(0, 1), fX * M(1, 0) + fY * M(1, 1));
}

void bCVector2::Transform(bCMatrix2 const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
}

bCVector2 & bCVector2::operator*=(bCMatrix2 const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
    return *this;
}

bCVector2 bCVector2::GetTransformed(bCMatrix2 const & a_matTransform) const
{
    bCVector2 vecResult;
    vecResult.SetTransformed(*this, a_matTransform);
    return vecResult;
}

void bCVector2::TransposedTransform(bCMatrix2 const & a_matTransform)
{
    SetTransposedTransformed(*this, a_matTransform);
}

void bCVector2::InvTransform(bCMatrix2 const & a_matTransform)
{
    bCMatrix2 matInverse;
    matInverse.SetToInverse(a_matTransform);
    SetTransformed(*this, matInverse);
}

bCVector2 & bCVector2::operator/=(bCMatrix2 const & a_matTransform)
{
    InvTransform(a_matTransform);
    return *this;
}

bCVector2 bCVector2::GetInvTransformed(bCMatrix2 const & a_matTransform) const
{
    bCVector2 vecResult(*this);
    vecResult.InvTransform(a_matTransform);
    return vecResult;
}

// bCVector4 by bCMatrix: the full row vector, no divide.

void bCVector4::SetTransformed(bCVector4 const & a_vecSource, bCMatrix const & M)
{
    // Here w takes part like the other components: with w = 1 row 3 is added in full, with w = 0
    // it drops out and the vector behaves as a direction. The resulting w is stored as computed,
    // so after a projective matrix the caller has to divide by it to get a point.
    TSF32 const fX = a_vecSource[0];
    TSF32 const fY = a_vecSource[1];
    TSF32 const fZ = a_vecSource[2];
    TSF32 const fW = a_vecSource[3];
    TSF32       arrResult[4];
    for (TSI32 c = 0; c < 4; ++c)
        arrResult[c] = fX * M(0, c) + fY * M(1, c) + fZ * M(2, c) + fW * M(3, c);
    SetVector(arrResult[0], arrResult[1], arrResult[2], arrResult[3]);
}

void bCVector4::Transform(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
}

bCVector4 & bCVector4::operator*=(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform);
    return *this;
}

bCVector4 bCVector4::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCVector4 vecResult;
    vecResult.SetTransformed(*this, a_matTransform);
    return vecResult;
}

bCVector4 bCVector4::operator*(bCMatrix const & a_matTransform) const
{
    return GetTransformed(a_matTransform);
}

// Inverts on each call like the bCVector version, but carries w through without a divide.
void bCVector4::InvTransform(bCMatrix const & a_matTransform)
{
    SetTransformed(*this, a_matTransform.GetInvertedExcentric());
}

bCVector4 & bCVector4::operator/=(bCMatrix const & a_matTransform)
{
    InvTransform(a_matTransform);
    return *this;
}

bCVector4 bCVector4::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCVector4 vecResult(*this);
    vecResult.InvTransform(a_matTransform);
    return vecResult;
}

bCVector4 bCVector4::operator/(bCMatrix const & a_matTransform) const
{
    return GetInvTransformed(a_matTransform);
}
