#ifndef TS_SHADOWMATRIXROWS_H_INCLUDED
#define TS_SHADOWMATRIXROWS_H_INCLUDED

// Matrix products of the shadow cells, computed inline on four lanes a row
// with the rounding of bCMatrix::SetToProduct: every element of a product
// is the sum, from +0 in the order k = 0..3, of B(r, k) · A(k, c), each step
// rounded to single precision, so the results are the same bits. A light
// makes several products per face and offers six faces a frame; the call
// into the base library, its copies for aliasing and the stalls of
// elements written one at a time and read four at a time cost more than
// the products.
//
// A row is four floats in a 16-byte register; matrices are read and
// written with unaligned loads and stores (bCMatrix carries no alignment).

#include <emmintrin.h>

#include "bedrock/math/ts_matrix.h"

namespace eNMatrixRows
{
    struct SRows
    {
        __m128 m_arrRow[4];
    };

    inline SRows Load(bCMatrix const & a_mat)
    {
        TSF32 const * const pElements = reinterpret_cast<TSF32 const *>(&a_mat);
        return SRows{{_mm_loadu_ps(pElements), _mm_loadu_ps(pElements + 4), _mm_loadu_ps(pElements + 8),
                      _mm_loadu_ps(pElements + 12)}};
    }

    inline void Store(SRows const & a_Rows, bCMatrix & a_matOut)
    {
        TSF32 * const pElements = reinterpret_cast<TSF32 *>(&a_matOut);
        _mm_storeu_ps(pElements, a_Rows.m_arrRow[0]);
        _mm_storeu_ps(pElements + 4, a_Rows.m_arrRow[1]);
        _mm_storeu_ps(pElements + 8, a_Rows.m_arrRow[2]);
        _mm_storeu_ps(pElements + 12, a_Rows.m_arrRow[3]);
    }

    // One row of B·A (bCMatrix::SetToProduct(A, B)): the sum over k of
    // b_k times row k of A.
    inline __m128 RowTimes(__m128 a_Row, SRows const & a_A)
    {
        __m128 Sum = _mm_setzero_ps();
        Sum = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(a_Row, a_Row, _MM_SHUFFLE(0, 0, 0, 0)), a_A.m_arrRow[0]));
        Sum = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(a_Row, a_Row, _MM_SHUFFLE(1, 1, 1, 1)), a_A.m_arrRow[1]));
        Sum = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(a_Row, a_Row, _MM_SHUFFLE(2, 2, 2, 2)), a_A.m_arrRow[2]));
        Sum = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(a_Row, a_Row, _MM_SHUFFLE(3, 3, 3, 3)), a_A.m_arrRow[3]));
        return Sum;
    }

    // B·A, as bCMatrix::SetToProduct(A, B) (and as A *= B) leaves it.
    inline SRows Product(SRows const & a_A, SRows const & a_B)
    {
        return SRows{{RowTimes(a_B.m_arrRow[0], a_A), RowTimes(a_B.m_arrRow[1], a_A), RowTimes(a_B.m_arrRow[2], a_A),
                      RowTimes(a_B.m_arrRow[3], a_A)}};
    }
} // namespace eNMatrixRows

#endif
