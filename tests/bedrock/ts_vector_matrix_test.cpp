/*
 * Checks how vectors are transformed by matrices of matching size, with the vector as a row on the
 * left and the translation in matrix row 3. Three-component vectors are treated as points with w =
 * 1 or as directions without translation, and points are divided by w when the matrix is
 * projective. Four-component vectors carry their own w and are not divided. Forward transforms are
 * compared exactly with sums written out here, while round trips through a general inverse get a
 * tolerance.
 */
#include <functional>

#include <gtest/gtest.h>

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix2.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;
using mathcheck::GeneralMatrix;

namespace
{
    // Contains only rotation and translation, without scale, so the last column stays 0, 0, 0, 1
    // and the transposed rotation is also its inverse.
    bCMatrix RigidTransform()
    {
        bCMatrix mat;
        mat.SetMatrix(bCEulerAngles(0.6f, -0.4f, 1.3f), bCVector(3.0f, -2.0f, 7.0f));
        return mat;
    }
} // namespace

TEST(VectorByMatrix, AffineTransformAddsTheTranslationWithoutDividing)
{
    bCMatrix       mat = RigidTransform();
    bCVector const vec(1.0f, 2.0f, 3.0f);
    bCVector const vecDirection = vec.GetTransformedDirection(mat);
    bCVector const vecPoint     = vec * mat;
    for (TSI32 c = 0; c < 3; ++c)
    {
        // The exact comparison depends on adding the products in row order; another order may
        // round differently.
        EXPECT_EQ(vec[0] * mat(0, c) + vec[1] * mat(1, c) + vec[2] * mat(2, c), vecDirection[c]);
        EXPECT_EQ(vecDirection[c] + mat(3, c), vecPoint[c]);
    }
    // Both operand orders mean the same row-vector transform; mat * vec does not switch to column
    // vectors.
    EXPECT_EQ(vecPoint, mat * vec);
    // A scaled last element is projective and divides by w = 2.
    mat(3, 3) = 2.0f;
    ExpectNear(vecPoint * 0.5f, vec * mat, 1e-6f);
}

TEST(VectorByMatrix, ProjectiveTransformDividesAndCollapsesNearWZero)
{
    bCMatrix mat(bCMatrix::GetIdentity());
    // For (8, 4, 4) this gives w = 4 and so the result (2, 1, 1).
    mat(2, 3) = 1.0f; // w = z
    mat(3, 3) = 0.0f;
    EXPECT_EQ(bCVector(2.0f, 1.0f, 1.0f), bCVector(8.0f, 4.0f, 4.0f) * mat);
    // A w too close to zero yields the zero vector instead of a huge quotient. The limit applies
    // to the absolute value and lies between 0.000009 and 0.00002, as the next lines show.
    EXPECT_EQ(bCVector(0, 0, 0), bCVector(8.0f, 4.0f, 0.000009f) * mat);
    EXPECT_EQ(bCVector(0, 0, 0), bCVector(8.0f, 4.0f, -0.000009f) * mat);
    EXPECT_NE(bCVector(0, 0, 0), bCVector(8.0f, 4.0f, 0.00002f) * mat);
}

TEST(VectorByMatrix, InverseTransformsUndoTheTransforms)
{
    bCMatrix const mat = RigidTransform();
    bCVector const vec(1.0f, -2.0f, 0.5f);
    ExpectNear(vec, (vec * mat) / mat, 1e-5f);
    ExpectNear(vec, vec.GetTransformedDirection(mat).GetInvTransformedDirection(mat), 1e-5f);
    bCMatrix3 const mat3 = mat.GetRotation3();
    ExpectNear(vec, (vec * mat3).GetInvTransformed(mat3), 1e-5f);
    // For a rotation the transposed transform is the inverse.
    bCVector vecBack = vec * mat3;
    vecBack.TransposedTransform(mat3);
    ExpectNear(vec, vecBack, 1e-5f);
    vecBack = vec.GetTransformedDirection(mat);
    vecBack.TransposedTransformDirection(mat);
    ExpectNear(vec, vecBack, 1e-5f);
    // A singular matrix inverts to the identity: the vector stays.
    EXPECT_EQ(vec, vec / bCMatrix::GetZero());
}

// Every member that transforms this vector in place gives the result it
// gives for a separate source.
TEST(VectorByMatrix, InPlaceMembersMatchTheSeparateSourceForms)
{
    bCMatrix const  mat = GeneralMatrix();
    bCMatrix3 const mat3(mat);
    bCVector const  vec(0.5f, -1.5f, 2.0f);
    // Pairs an in-place member with a form that reads from a separate source. The in-place member
    // has to finish reading the old components before it stores new ones, or y and z would be
    // computed from an already changed x.
    struct Case
    {
        char const *                              pName;
        std::function<void(bCVector &)>           fnInPlace;
        std::function<bCVector(bCVector const &)> fnSeparate;
    };
    Case const arrCases[] = {
        {"Transform 4x4", [&](bCVector & v) { v.Transform(mat); },
         [&](bCVector const & v)
         {
             bCVector r;
             r.SetTransformed(v, mat);
             return r;
         }},
        {"*= 3x3", [&](bCVector & v) { v *= mat3; }, [&](bCVector const & v) { return v.GetTransformed(mat3); }},
        {"TransformDirection", [&](bCVector & v) { v.TransformDirection(mat); },
         [&](bCVector const & v)
         {
             bCVector r;
             r.SetTransformedDirection(v, mat);
             return r;
         }},
        {"TransposedTransform", [&](bCVector & v) { v.TransposedTransform(mat3); },
         [&](bCVector const & v)
         {
             bCVector r;
             r.SetTransposedTransformed(v, mat3);
             return r;
         }},
        {"TransposedTransformDirection", [&](bCVector & v) { v.TransposedTransformDirection(mat); },
         [&](bCVector const & v)
         {
             bCVector r;
             r.SetTransposedTransformedDirection(v, mat);
             return r;
         }},
        {"/= 4x4", [&](bCVector & v) { v /= mat; }, [&](bCVector const & v) { return v.GetInvTransformed(mat); }},
        {"InvTransform 3x3", [&](bCVector & v) { v.InvTransform(mat3); }, [&](bCVector const & v) { return v / mat3; }},
        {"InvTransformDirection", [&](bCVector & v) { v.InvTransformDirection(mat); },
         [&](bCVector const & v) { return v.GetInvTransformedDirection(mat); }},
    };
    for (Case const & c : arrCases)
    {
        bCVector vecInPlace(vec);
        c.fnInPlace(vecInPlace);
        EXPECT_EQ(c.fnSeparate(vec), vecInPlace) << c.pName;
        // Without this check, a pair of functions that both leave the vector alone would pass.
        EXPECT_NE(vec, vecInPlace) << c.pName;
    }
    bCVector vecSelf(vec);
    // Source and destination are the same object here, so the setter must cope with that overlap
    // as well.
    vecSelf.SetTransformed(vecSelf, mat);
    EXPECT_EQ(vec * mat, vecSelf);
}

TEST(Vector4ByMatrix, FullRowTimesMatrixWithoutDivide)
{
    bCVector4 const vec(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(vec, vec * bCMatrix::GetIdentity());
    bCMatrix matMove;
    matMove.SetToTranslation(bCVector(10, 20, 30));
    // With w = 0 the translation row is multiplied by zero and the direction stays; with w = 1
    // below it is added in full, 1 + 10 = 11.
    EXPECT_EQ(bCVector4(1, 2, 3, 0), bCVector4(1, 2, 3, 0) * matMove);
    EXPECT_EQ(bCVector4(11, 22, 33, 1), bCVector4(1, 2, 3, 1) * matMove);

    bCMatrix const  mat       = GeneralMatrix();
    bCVector4 const vecResult = vec * mat;
    // Covers column 3 too, so the resulting w is the plain sum and x, y and z are not divided by
    // it.
    for (TSI32 c = 0; c < 4; ++c)
        EXPECT_EQ(vec[0] * mat(0, c) + vec[1] * mat(1, c) + vec[2] * mat(2, c) + vec[3] * mat(3, c), vecResult[c]);
    bCVector4 vecSelf(vec);
    vecSelf *= mat;
    EXPECT_EQ(vecResult, vecSelf);
    bCVector4 const vecBack = vecResult / mat;
    for (TSI32 c = 0; c < 4; ++c)
        EXPECT_NEAR(vec[c], vecBack[c], 1e-4f);
}

TEST(Vector2ByMatrix, RowTimesMatrix)
{
    // The four values are the matrix rows in turn. (3, 4) becomes 3 * (0, 1) + 4 * (-1, 0) = (-4,
    // 3).
    TSF32 const     arrQuarterTurn[4] = {0.0f, 1.0f, -1.0f, 0.0f};
    bCMatrix2 const mat(arrQuarterTurn);
    EXPECT_EQ(bCVector2(0.0f, 1.0f), bCVector2(1.0f, 0.0f).GetTransformed(mat));
    EXPECT_EQ(bCVector2(0.0f, 1.0f), mat * bCVector2(1.0f, 0.0f));
    bCVector2 vec(3.0f, 4.0f);
    vec *= mat;
    EXPECT_EQ(bCVector2(-4.0f, 3.0f), vec);
    // The matrix is a rotation, so its transpose turns the vector back.
    vec.TransposedTransform(mat);
    EXPECT_EQ(bCVector2(3.0f, 4.0f), vec);
    vec.Transform(mat);
    // The determinant is 0 * 0 - 1 * (-1) = 1, which lets the division return the exact start
    // value.
    vec /= mat;
    EXPECT_EQ(bCVector2(3.0f, 4.0f), vec);
    // The determinant is 1 * 4 - 2 * 2 = 0. There is no inverse, and the vector comes back
    // unchanged, as with the singular 4x4 matrix.
    TSF32 const arrSingular[4] = {1.0f, 2.0f, 2.0f, 4.0f};
    EXPECT_EQ(vec, vec.GetInvTransformed(bCMatrix2(arrSingular)));
}
