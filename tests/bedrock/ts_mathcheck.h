#ifndef TS_MATHCHECK_H_INCLUDED
#define TS_MATHCHECK_H_INCLUDED

// Comparison helpers shared by the matrix, quaternion and rotation tests.

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"

namespace mathcheck
{
    inline TSF32 const kPi = 3.14159265358979f;

    // Element-wise within a tolerance.
    template <typename MATRIX>
    void ExpectNear(MATRIX const & a_matExpected, MATRIX const & a_matActual, TSI32 a_iElements, TSF32 a_fTolerance)
    {
        for (TSI32 i = 0; i < a_iElements; ++i)
            EXPECT_NEAR(a_matExpected[i], a_matActual[i], a_fTolerance) << "element " << i;
    }

    inline void ExpectNear(bCMatrix const & a_matExpected, bCMatrix const & a_matActual, TSF32 a_fTolerance = 1e-5f)
    {
        ExpectNear(a_matExpected, a_matActual, 16, a_fTolerance);
    }

    inline void ExpectNear(bCMatrix3 const & a_matExpected, bCMatrix3 const & a_matActual, TSF32 a_fTolerance = 1e-5f)
    {
        ExpectNear(a_matExpected, a_matActual, 9, a_fTolerance);
    }

    // Bit for bit, so that -0 and +0 or two NaNs are told apart.
    template <typename MATRIX>
    void ExpectBits(MATRIX const & a_matExpected, MATRIX const & a_matActual, TSI32 a_iElements)
    {
        for (TSI32 i = 0; i < a_iElements; ++i)
            EXPECT_EQ(std::bit_cast<TSU32>(a_matExpected[i]), std::bit_cast<TSU32>(a_matActual[i]))
                << "element " << i << ": " << a_matExpected[i] << " vs " << a_matActual[i];
    }

    inline void ExpectNear(bCVector const & a_vecExpected, bCVector const & a_vecActual, TSF32 a_fTolerance = 1e-5f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecExpected[i], a_vecActual[i], a_fTolerance) << "component " << i;
    }

    inline void ExpectNear(bCQuaternion const & a_quatExpected, bCQuaternion const & a_quatActual,
                           TSF32 a_fTolerance = 1e-5f)
    {
        EXPECT_NEAR(a_quatExpected.GetX(), a_quatActual.GetX(), a_fTolerance);
        EXPECT_NEAR(a_quatExpected.GetY(), a_quatActual.GetY(), a_fTolerance);
        EXPECT_NEAR(a_quatExpected.GetZ(), a_quatActual.GetZ(), a_fTolerance);
        EXPECT_NEAR(a_quatExpected.GetW(), a_quatActual.GetW(), a_fTolerance);
    }

    // A matrix with no special structure: every element different, regular.
    inline bCMatrix GeneralMatrix()
    {
        TSF32 const arrElements[16] = {2.0f, -1.0f, 0.5f, 0.25f, 0.75f, 3.0f,  -2.0f, 0.125f,
                                       1.5f, 0.5f,  4.0f, -0.5f, 7.0f,  -3.0f, 2.5f,  1.75f};
        return bCMatrix(arrElements);
    }
} // namespace mathcheck

#endif
