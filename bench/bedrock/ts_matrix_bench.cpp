// 4x4 products and quaternion interpolation against plain inline code with
// the same rounding order. Before anything is timed, the results of both are
// compared bit for bit: a faster product that rounds differently does not
// count.

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"

namespace
{
    // Number of operand pairs. The source arrays hold twice as many elements, and pair i is made
    // of elements 2 * i and 2 * i + 1.
    constexpr TSI32 c_iCount = 256;

    // Must match the memory layout of bCMatrix, because ToPlain copies the bytes across and the
    // check compares them with memcmp.
    struct Matrix
    {
        float m[4][4];
    };

    // The member order matters: results are compared bytewise with a bCQuaternion, so x, y, z, w
    // must lie in memory as they do there.
    struct Quat
    {
        float x, y, z, w;
    };

    TSU32 NextRandom(TSU32 & a_u32State)
    {
        a_u32State = a_u32State * 1664525u + 1013904223u;
        return a_u32State;
    }

    // Divides the top 24 bits by 2^23 and subtracts 1, giving [-1, 1) without rounding: 12582912
    // becomes 1.5 - 1 = 0.5.
    float RandomFloat(TSU32 & a_u32State)
    {
        return static_cast<float>(NextRandom(a_u32State) >> 8) / 8388608.0f - 1.0f;
    }

    // Filled once from a fixed seed with elements in [-8, 8), then shared read-only by the check
    // and the product benchmarks.
    std::vector<bCMatrix> const & Matrices()
    {
        static std::vector<bCMatrix> const s_arrMatrices = []
        {
            std::vector<bCMatrix> arrResult(2 * c_iCount);
            TSU32                 u32State = 4711u;
            for (bCMatrix & mat : arrResult)
                for (TSI32 i = 0; i < 16; ++i)
                    mat[i] = RandomFloat(u32State) * 8.0f;
            return arrResult;
        }();
        return s_arrMatrices;
    }

    std::vector<bCQuaternion> const & Quaternions()
    {
        static std::vector<bCQuaternion> const s_arrQuats = []
        {
            std::vector<bCQuaternion> arrResult(2 * c_iCount);
            TSU32                     u32State = 815u;
            for (bCQuaternion & quat : arrResult)
            {
                quat.SetQuaternion(RandomFloat(u32State), RandomFloat(u32State), RandomFloat(u32State),
                                   RandomFloat(u32State));
                // Slerp takes the dot product of two quaternions as the cosine of their angle,
                // which holds only for unit length.
                quat.Normalize();
            }
            return arrResult;
        }();
        return s_arrQuats;
    }

    // out = b·a, every running sum rounded to float in the order k = 0..3.
    inline void ReferenceProduct(Matrix & a_Out, Matrix const & a_A, Matrix const & a_B)
    {
        for (TSI32 r = 0; r < 4; ++r)
            for (TSI32 c = 0; c < 4; ++c)
            {
                // Row r of b meets column c of a. Starting from +0.0f is part of the rounding
                // order: four products of -0 still sum to +0, and memcmp tells the two zeros
                // apart.
                float fSum = 0.0f;
                for (TSI32 k = 0; k < 4; ++k)
                    fSum = fSum + a_B.m[r][k] * a_A.m[k][c];
                a_Out.m[r][c] = fSum;
            }
    }

    // Takes the first quaternion by value because it may have to be negated. The result is not
    // normalized afterwards, so on the linear path it can be slightly shorter than 1.
    inline Quat ReferenceSlerp(Quat a_A, Quat const & a_B, float a_fT)
    {
        float fDot = a_A.x * a_B.x + a_A.y * a_B.y + a_A.z * a_B.z + a_A.w * a_B.w;
        // q and -q describe the same rotation, so a negative dot product is turned around to
        // interpolate along the shorter arc.
        if (fDot < 0.0f)
        {
            a_A  = {-a_A.x, -a_A.y, -a_A.z, -a_A.w};
            fDot = -fDot;
        }
        float fWA = 1.0f - a_fT;
        float fWB = a_fT;
        // Above a dot product of about 0.95 the linear weights stay, which avoids dividing by a
        // sine close to zero. At 0.5 and t = 0.5 the angle is 60 degrees and both weights are sin
        // 30 / sin 60, about 0.577. The negated comparison sends NaN down the sine path.
        if (!(1.0f - fDot < 0.05f))
        {
            float const fTheta = std::acos(fDot);
            float const fSin   = std::sin(fTheta);
            fWA                = std::sin((1.0f - a_fT) * fTheta) / fSin;
            fWB                = std::sin(a_fT * fTheta) / fSin;
        }
        return {a_A.x * fWA + a_B.x * fWB, a_A.y * fWA + a_B.y * fWB, a_A.z * fWA + a_B.z * fWB,
                a_A.w * fWA + a_B.w * fWB};
    }

    // A zero quaternion comes back unchanged instead of being divided by zero. Multiplying by the
    // reciprocal rounds differently from dividing each component, so this form must stay for the
    // bitwise comparison.
    inline Quat ReferenceNormalize(Quat const & a_Q)
    {
        float const fS = a_Q.x * a_Q.x + a_Q.y * a_Q.y + a_Q.z * a_Q.z + a_Q.w * a_Q.w;
        if (fS == 0.0f)
            return a_Q;
        float const fInv = 1.0f / std::sqrt(fS);
        return {a_Q.x * fInv, a_Q.y * fInv, a_Q.z * fInv, a_Q.w * fInv};
    }

    // Copies raw bytes, so the elements keep their exact bits, including the sign of a zero.
    Matrix ToPlain(bCMatrix const & a_mat)
    {
        Matrix result;
        std::memcpy(&result, &a_mat, sizeof(result));
        return result;
    }

    Quat ToPlain(bCQuaternion const & a_quat)
    {
        return {a_quat.GetX(), a_quat.GetY(), a_quat.GetZ(), a_quat.GetW()};
    }

    // Cycles through 0, 1/16, 2/16 up to 1, so both end points are covered: index 16 gives 1 and
    // index 17 starts again at 0. Sixteenths are exact in a float, so the weights bring in no
    // rounding.
    float InterpolationWeight(TSI32 a_iIndex)
    {
        return static_cast<float>(a_iIndex % 17) / 16.0f;
    }

    [[noreturn]] void Fail(char const * a_pWhat, TSI32 a_iIndex)
    {
        std::fprintf(stderr, "%s differs from the reference code at index %d\n", a_pWhat, a_iIndex);
        std::abort();
    }

    // The measurement only counts if both sides compute the same bits.
    void RequireEqualResults()
    {
        // The benchmarks below all call this check, possibly several times each; only the first
        // call does the work. The flag is set at the very end, after the comparisons have passed.
        static bool s_bChecked = false;
        if (s_bChecked)
            return;
        auto const & arrMatrices = Matrices();
        for (TSI32 i = 0; i < c_iCount; ++i)
        {
            bCMatrix matOurs;
            // The operands go in as a, b and the reference computes b·a from the same order.
            // Swapping them on one side only would fail the check, as matrix products do not
            // commute.
            matOurs.SetToProduct(arrMatrices[2 * i], arrMatrices[2 * i + 1]);
            Matrix plain;
            ReferenceProduct(plain, ToPlain(arrMatrices[2 * i]), ToPlain(arrMatrices[2 * i + 1]));
            // Stricter than ==: +0 and -0 count as different, while NaNs with the same bits count
            // as equal.
            if (std::memcmp(&plain, &matOurs, sizeof(plain)) != 0)
                Fail("bCMatrix::SetToProduct", i);
        }
        auto const & arrQuats = Quaternions();
        for (TSI32 i = 0; i < c_iCount; ++i)
        {
            bCQuaternion quatOurs;
            quatOurs.SetSlerp(arrQuats[2 * i], arrQuats[2 * i + 1], InterpolationWeight(i));
            Quat const plain =
                ReferenceSlerp(ToPlain(arrQuats[2 * i]), ToPlain(arrQuats[2 * i + 1]), InterpolationWeight(i));
            if (std::memcmp(&plain, &quatOurs, sizeof(plain)) != 0)
                Fail("bCQuaternion::SetSlerp", i);
            bCQuaternion quatScaled(arrQuats[i]);
            // The source quaternions are already normalized, so they are scaled by 1 to 256 first
            // to give Normalize real work.
            quatScaled.Multiply(1.0f + static_cast<float>(i));
            // Taken after the scaling and before Normalize, so both sides start from the same
            // rounded input.
            Quat const plainScaled = ToPlain(quatScaled);
            quatScaled.Normalize();
            Quat const plainNormal = ReferenceNormalize(plainScaled);
            if (std::memcmp(&plainNormal, &quatScaled, sizeof(plainNormal)) != 0)
                Fail("bCQuaternion::Normalize", i);
        }
        s_bChecked = true;
    }

    void BM_MatrixSetToProduct(benchmark::State & a_State)
    {
        RequireEqualResults();
        auto const &          arrMatrices = Matrices();
        // Allocated outside the loop, so only the products are timed.
        std::vector<bCMatrix> arrOut(c_iCount);
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < c_iCount; ++i)
                arrOut[i].SetToProduct(arrMatrices[2 * i], arrMatrices[2 * i + 1]);
            // Exposing the pointer and then clobbering memory forces the products to be written
            // out in each iteration, even though nothing reads them.
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iCount);
    }
    BENCHMARK(BM_MatrixSetToProduct);

    void BM_Baseline_MatrixProductLoop(benchmark::State & a_State)
    {
        RequireEqualResults();
        // Converted before timing starts, so the copies do not count against the baseline.
        std::vector<Matrix> arrPlain;
        for (bCMatrix const & mat : Matrices())
            arrPlain.push_back(ToPlain(mat));
        std::vector<Matrix> arrOut(c_iCount);
        for (auto _ : a_State)
        {
            // Makes the compiler assume the inputs may have changed. It sees the whole reference
            // product here and could otherwise move the work out of the loop.
            benchmark::DoNotOptimize(arrPlain.data());
            for (TSI32 i = 0; i < c_iCount; ++i)
                ReferenceProduct(arrOut[i], arrPlain[2 * i], arrPlain[2 * i + 1]);
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iCount);
    }
    BENCHMARK(BM_Baseline_MatrixProductLoop);

    void BM_QuaternionSlerp(benchmark::State & a_State)
    {
        RequireEqualResults();
        auto const &              arrQuats = Quaternions();
        std::vector<bCQuaternion> arrOut(c_iCount);
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < c_iCount; ++i)
                arrOut[i].SetSlerp(arrQuats[2 * i], arrQuats[2 * i + 1], InterpolationWeight(i));
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iCount);
    }
    BENCHMARK(BM_QuaternionSlerp);

    void BM_Baseline_QuaternionSlerp(benchmark::State & a_State)
    {
        RequireEqualResults();
        std::vector<Quat> arrPlain;
        for (bCQuaternion const & quat : Quaternions())
            arrPlain.push_back(ToPlain(quat));
        std::vector<Quat> arrOut(c_iCount);
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(arrPlain.data());
            for (TSI32 i = 0; i < c_iCount; ++i)
                arrOut[i] = ReferenceSlerp(arrPlain[2 * i], arrPlain[2 * i + 1], InterpolationWeight(i));
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iCount);
    }
    BENCHMARK(BM_Baseline_QuaternionSlerp);

    void BM_QuaternionNormalize(benchmark::State & a_State)
    {
        RequireEqualResults();
        // A private copy, because the loop changes the quaternions in place and the shared ones
        // are const.
        std::vector<bCQuaternion> arrWork(Quaternions());
        for (auto _ : a_State)
        {
            for (bCQuaternion & quat : arrWork)
            {
                // Without the scaling, later passes would normalize values that are already of
                // unit length. As Normalize follows at once, the lengths return to about 1 and
                // cannot grow from pass to pass.
                quat.Multiply(3.0f);
                quat.Normalize();
            }
            benchmark::DoNotOptimize(arrWork.data());
            benchmark::ClobberMemory();
        }
        // One item is a multiplication plus a normalization, over all 512 quaternions and not only
        // 256 pairs.
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<TSI64>(arrWork.size()));
    }
    BENCHMARK(BM_QuaternionNormalize);

    void BM_Baseline_QuaternionNormalize(benchmark::State & a_State)
    {
        RequireEqualResults();
        std::vector<Quat> arrWork;
        for (bCQuaternion const & quat : Quaternions())
            arrWork.push_back(ToPlain(quat));
        for (auto _ : a_State)
        {
            for (Quat & quat : arrWork)
            {
                // Mirrors Multiply(3.0f) inside the timed loop; leaving it out would make the
                // baseline do less work per item.
                quat = {quat.x * 3.0f, quat.y * 3.0f, quat.z * 3.0f, quat.w * 3.0f};
                quat = ReferenceNormalize(quat);
            }
            benchmark::DoNotOptimize(arrWork.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<TSI64>(arrWork.size()));
    }
    BENCHMARK(BM_Baseline_QuaternionNormalize);
} // namespace
