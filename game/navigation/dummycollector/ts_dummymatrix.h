#ifndef TS_DUMMYMATRIX_H_INCLUDED
#define TS_DUMMYMATRIX_H_INCLUDED

// Matrices of the navigation view's dummies (row vectors, translation in
// row 3): the transforms a dummy's placement lists apply in the order given.

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"

// First a, then b.
inline bCMatrix g_DummyThen(bCMatrix const & a_matA, bCMatrix const & a_matB)
{
    bCMatrix matResult;
    matResult.SetToProduct(a_matB, a_matA);
    return matResult;
}

inline bCMatrix g_DummyScaling(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
{
    bCMatrix matResult;
    matResult.SetToScaling(bCVector(a_fX, a_fY, a_fZ));
    return matResult;
}

inline bCMatrix g_DummyRotationX(TSF32 a_fAngle)
{
    bCMatrix matResult;
    matResult.SetToRotationAxisX(a_fAngle);
    return matResult;
}

inline bCMatrix g_DummyRotationY(TSF32 a_fAngle)
{
    bCMatrix matResult;
    matResult.SetToRotationAxisY(a_fAngle);
    return matResult;
}

inline bCMatrix g_DummyRotationZ(TSF32 a_fAngle)
{
    bCMatrix matResult;
    matResult.SetToRotationAxisZ(a_fAngle);
    return matResult;
}

// The rotation that lays the Z axis along the direction: X the normalised
// cross product of the up vector and Z, Y = Z x X. The identity for a
// direction without horizontal extent and length.
inline bCMatrix g_DummyAlong(bCVector const & a_vecDirection)
{
    bCMatrix matResult;
    matResult.SetIdentity();
    bCVector vecZ = a_vecDirection;
    if (vecZ.GetSquareMagnitude() <= 0.0f)
        return matResult;
    vecZ.Normalize();
    bCVector vecX = bCVector::CrossProduct(bCVector(0.0f, 1.0f, 0.0f), vecZ);
    if (vecX.GetSquareMagnitude() <= 0.0f)
        vecX = bCVector(1.0f, 0.0f, 0.0f);
    vecX.Normalize();
    bCVector const vecY     = bCVector::CrossProduct(vecZ, vecX);
    matResult.AccessXAxis() = vecX;
    matResult.AccessYAxis() = vecY;
    matResult.AccessZAxis() = vecZ;
    return matResult;
}

inline bCMatrix g_DummyAt(bCMatrix a_matMatrix, bCVector const & a_vecPosition)
{
    a_matMatrix.AccessTranslation() = a_vecPosition;
    return a_matMatrix;
}

#endif
