// Fitting an oriented box to 1M points (principal axes by the covariance and
// the eigen solver, then the exact span) against the axis-aligned bounding
// box of the same points.

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"

namespace
{
    // Fixed in every run; this count is not divided by a size scale.
    constexpr TSI32 c_iPointCount = 1000000;

    TSU32 NextRandom(TSU32 & a_u32State)
    {
        a_u32State = a_u32State * 1664525u + 1013904223u;
        return a_u32State;
    }

    TSF32 RandomFloat(TSU32 & a_u32State)
    {
        // The upper 24 bits, divided by 2^23 and shifted down, cover -1 up to just under 1: a
        // shifted value of 0 gives -1, 8388608 gives 0 and 16777215 gives 0.9999999.
        return static_cast<TSF32>(NextRandom(a_u32State) >> 8) / 8388608.0f - 1.0f;
    }

    // A turned, stretched cloud, as the vertices of a model are.
    std::vector<bCVector> const & Points()
    {
        // Built on the first call, which each benchmark makes before its timed loop, and constant
        // afterwards, so all three work on the same points.
        static std::vector<bCVector> const s_arrPoints = []
        {
            bCMatrix3 matTurn;
            matTurn.SetToRotationAxisY(0.6f);
            bCMatrix3 matTilt;
            matTilt.SetToRotationAxisX(-0.3f);
            matTurn *= matTilt;
            std::vector<bCVector> arrResult(c_iPointCount);
            TSU32                 u32State = 4711u;
            for (bCVector & vecPoint : arrResult)
            {
                // Half lengths of 20, 5 and 2 give the cloud three clearly different spreads for
                // the axes to be found by. The order of the three calls is open in C++, so the
                // points can differ between compilers.
                vecPoint.SetVector(RandomFloat(u32State) * 20.0f, RandomFloat(u32State) * 5.0f,
                                   RandomFloat(u32State) * 2.0f);
                // Turned about the origin first and moved after; the other way round the offset
                // would be turned as well and the cloud would lie elsewhere.
                vecPoint = vecPoint * matTurn + bCVector(100.0f, 3.0f, -50.0f);
            }
            return arrResult;
        }();
        return s_arrPoints;
    }

    void BM_OrientedBox_SetOuterBoxFromPoints(benchmark::State & a_State)
    {
        std::vector<bCVector> const & arrPoints = Points();
        for (auto _ : a_State)
        {
            bCOrientedBox Box;
            Box.SetOuterBoxFromPoints(arrPoints.data(), c_iPointCount);
            benchmark::DoNotOptimize(Box);
        }
        // All three benchmarks count one item per point, so their rates compare directly.
        a_State.SetItemsProcessed(a_State.iterations() * c_iPointCount);
    }
    BENCHMARK(BM_OrientedBox_SetOuterBoxFromPoints)->Unit(benchmark::kMillisecond);

    // The axis-aligned box of the same points through bCBox's point merge.
    void BM_Baseline_BoxMergePoints(benchmark::State & a_State)
    {
        std::vector<bCVector> const & arrPoints = Points();
        for (auto _ : a_State)
        {
            bCBox Box;
            // Has to come before the first Merge, so that the bounds grow from the points alone.
            Box.Invalidate();
            for (bCVector const & vecPoint : arrPoints)
                Box.Merge(vecPoint);
            benchmark::DoNotOptimize(Box);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iPointCount);
    }
    BENCHMARK(BM_Baseline_BoxMergePoints)->Unit(benchmark::kMillisecond);

    // The same bounds as a plain inline min/max loop.
    void BM_Baseline_InlineMinMax(benchmark::State & a_State)
    {
        std::vector<bCVector> const & arrPoints = Points();
        for (auto _ : a_State)
        {
            // Starting at the infinities lets the first point set both bounds without a special
            // case; with no points they would stay crossed, the minimum above the maximum.
            TSF32 arrMin[3] = {g_fPosInfinity, g_fPosInfinity, g_fPosInfinity};
            TSF32 arrMax[3] = {g_fNegInfinity, g_fNegInfinity, g_fNegInfinity};
            for (bCVector const & vecPoint : arrPoints)
                for (TSI32 j = 0; j < 3; ++j)
                {
                    // A NaN coordinate fails both comparisons and leaves the bounds as they are.
                    arrMin[j] = vecPoint[j] < arrMin[j] ? vecPoint[j] : arrMin[j];
                    arrMax[j] = vecPoint[j] > arrMax[j] ? vecPoint[j] : arrMax[j];
                }
            // Both arrays are handed over, or the compiler could drop the half whose result goes
            // unused.
            benchmark::DoNotOptimize(arrMin);
            benchmark::DoNotOptimize(arrMax);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iPointCount);
    }
    BENCHMARK(BM_Baseline_InlineMinMax)->Unit(benchmark::kMillisecond);

} // namespace
