#ifndef TS_MATRIXROWS_H_INCLUDED
#define TS_MATRIXROWS_H_INCLUDED

// Internal helpers shared by the 4x4 and the 3x3 matrix: the straightening
// and look-at steps work on the first three elements of the three axis rows,
// whatever the row stride. Not part of the library's interface.

#include <cmath>

#include "bedrock/kernel/ts_types.h"

namespace bNMatrixRows
{
    constexpr TSF32 c_fEpsilon = 0.00001f;

    inline TSF32 Dot(TSF32 const * a_pA, TSF32 const * a_pB)
    {
        return a_pA[0] * a_pB[0] + a_pA[1] * a_pB[1] + a_pA[2] * a_pB[2];
    }

    // a_pTarget -= a_pDirection · a_fFactor
    inline void SubScaled(TSF32 * a_pTarget, TSF32 const * a_pDirection, TSF32 a_fFactor)
    {
        a_pTarget[0] = a_pTarget[0] - a_pDirection[0] * a_fFactor;
        a_pTarget[1] = a_pTarget[1] - a_pDirection[1] * a_fFactor;
        a_pTarget[2] = a_pTarget[2] - a_pDirection[2] * a_fFactor;
    }

    inline void Set(TSF32 * a_pTarget, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        a_pTarget[0] = a_fX;
        a_pTarget[1] = a_fY;
        a_pTarget[2] = a_fZ;
    }

    inline void Scale(TSF32 * a_pTarget, TSF32 a_fFactor)
    {
        a_pTarget[0] *= a_fFactor;
        a_pTarget[1] *= a_fFactor;
        a_pTarget[2] *= a_fFactor;
    }

    // Gram-Schmidt from Z down, lengths kept.
    inline void Orthogonalize(TSF32 * a_pX, TSF32 * a_pY, TSF32 const * a_pZ)
    {
        TSF32 const fZ2 = Dot(a_pZ, a_pZ);
        if (fZ2 > 0.0f)
        {
            TSF32 const fYZ = Dot(a_pY, a_pZ) / fZ2;
            SubScaled(a_pY, a_pZ, fYZ);
            TSF32 const fXZ = Dot(a_pX, a_pZ) / fZ2;
            SubScaled(a_pX, a_pZ, fXZ);
        }
        TSF32 const fY2 = Dot(a_pY, a_pY);
        if (fY2 > 0.0f)
        {
            TSF32 const fXY = Dot(a_pX, a_pY) / fY2;
            SubScaled(a_pX, a_pY, fXY);
        }
    }

    inline void LookAt(TSF32 * a_pX, TSF32 * a_pY, TSF32 * a_pZ, TSF32 const * a_pDirection)
    {
        TSF32 const arrDir[3] = {a_pDirection[0], a_pDirection[1], a_pDirection[2]};
        Set(a_pZ, arrDir[0], arrDir[1], arrDir[2]);
        TSF32 const fG = Dot(arrDir, a_pY) / Dot(arrDir, arrDir);
        SubScaled(a_pY, arrDir, fG);
        TSF32 fY2 = Dot(a_pY, a_pY);
        if (fY2 < c_fEpsilon)
        {
            Set(a_pY, 0.0f, 0.0f, 1.0f);
            SubScaled(a_pY, arrDir, arrDir[2]);
            fY2 = Dot(a_pY, a_pY);
            if (fY2 < c_fEpsilon)
            {
                Set(a_pY, 0.0f, 1.0f, 0.0f);
                SubScaled(a_pY, arrDir, arrDir[1]);
                fY2 = Dot(a_pY, a_pY);
            }
        }
        Scale(a_pY, 1.0f / std::sqrt(fY2));
        Set(a_pX, a_pY[1] * a_pZ[2] - a_pY[2] * a_pZ[1], a_pY[2] * a_pZ[0] - a_pY[0] * a_pZ[2],
            a_pY[0] * a_pZ[1] - a_pY[1] * a_pZ[0]);
    }

    // Z and Y normalised (or replaced when too short), then the look-at step on Z.
    inline void Orthonormalize(TSF32 * a_pX, TSF32 * a_pY, TSF32 * a_pZ)
    {
        TSF32 const fZ2 = Dot(a_pZ, a_pZ);
        if (fZ2 < c_fEpsilon)
            Set(a_pZ, 0.0f, 0.0f, 1.0f);
        else
            Scale(a_pZ, 1.0f / std::sqrt(fZ2));
        TSF32 const fY2 = Dot(a_pY, a_pY);
        if (fY2 < c_fEpsilon)
            Set(a_pY, 0.0f, 1.0f, 0.0f);
        else
            Scale(a_pY, 1.0f / std::sqrt(fY2));
        TSF32 const arrZ[3] = {a_pZ[0], a_pZ[1], a_pZ[2]};
        LookAt(a_pX, a_pY, a_pZ, arrZ);
    }

    // The 3x3 determinant of three rows, expanded along the first row.
    inline TSF32 Determinant3(TSF32 const * a_pR0, TSF32 const * a_pR1, TSF32 const * a_pR2)
    {
        return a_pR0[0] * (a_pR1[1] * a_pR2[2] - a_pR1[2] * a_pR2[1]) -
               a_pR0[1] * (a_pR1[0] * a_pR2[2] - a_pR1[2] * a_pR2[0]) +
               a_pR0[2] * (a_pR1[0] * a_pR2[1] - a_pR1[1] * a_pR2[0]);
    }
} // namespace bNMatrixRows

#endif
