// The oriented box's fifteen-axis separating test against the overlap test
// of axis-aligned boxes, 10M tests each over the same scattered boxes.

#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bench/ts_benchscale.h"

namespace
{
    // Twice as many boxes are made: the first 1024 serve as the left side of a test, all 2048 as
    // the right.
    constexpr TSI32 c_iBoxCount  = 1024; // pairs cycled through
    constexpr TSI32 c_iTestCount = 10000000 / c_iSizeScale;

    TSU32 NextRandom(TSU32 & a_u32State)
    {
        a_u32State = a_u32State * 1664525u + 1013904223u;
        return a_u32State;
    }

    // The upper 24 bits scaled to -1 up to just under 1, so a factor of 5 gives -5 to 5 and 1.75 +
    // 1.25 * r gives 0.5 to 3.
    TSF32 RandomFloat(TSU32 & a_u32State)
    {
        return static_cast<TSF32>(NextRandom(a_u32State) >> 8) / 8388608.0f - 1.0f;
    }

    // Index i names the same box in both arrays, upright in one and turned in the other.
    struct BoxSet
    {
        std::vector<bCBox>         arrAxis;
        std::vector<bCOrientedBox> arrOriented;
    };

    // Boxes of half sizes 0.5 to 3 scattered in a cube of side 10, so that
    // about a fifth of the pairs meet; the oriented ones are the same boxes turned
    // about their own centres.
    BoxSet const & Boxes()
    {
        // Filled on the first call, ahead of the timed loops, and then shared unchanged by both
        // benchmarks.
        static BoxSet const s_Set = []
        {
            BoxSet Set;
            TSU32  u32State = 815u;
            for (TSI32 i = 0; i < 2 * c_iBoxCount; ++i)
            {
                bCVector const vecCenter(RandomFloat(u32State) * 5.0f, RandomFloat(u32State) * 5.0f,
                                         RandomFloat(u32State) * 5.0f);
                bCVector const vecHalf(1.75f + RandomFloat(u32State) * 1.25f, 1.75f + RandomFloat(u32State) * 1.25f,
                                       1.75f + RandomFloat(u32State) * 1.25f);
                // Built from the same centre and half size as the oriented box below, so the turn
                // is the only difference between the two.
                Set.arrAxis.emplace_back(vecCenter - vecHalf, vecCenter + vecHalf);
                bCMatrix3 matTurn;
                // The angles are drawn inside the loop after centre and size; adding or moving a
                // draw changes all the boxes that follow.
                matTurn.SetToRotationAxisY(RandomFloat(u32State) * 3.0f);
                bCMatrix3 matTilt;
                matTilt.SetToRotationAxisZ(RandomFloat(u32State) * 3.0f);
                matTurn *= matTilt;
                bCOrientedBox Box;
                Box.SetCenter(vecCenter);
                Box.SetExtent(vecHalf);
                Box.SetOrientation(matTurn);
                Set.arrOriented.push_back(Box);
            }
            return Set;
        }();
        return s_Set;
    }

    void BM_OrientedBox_Intersects(benchmark::State & a_State)
    {
        std::vector<bCOrientedBox> const & arrBoxes = Boxes().arrOriented;
        for (auto _ : a_State)
        {
            TSI32 iHits = 0;
            for (TSI32 i = 0; i < c_iTestCount; ++i)
            {
                TSI32 const k = i % c_iBoxCount;
                // The quotient shifts the partner by one after each round of 1024 tests: i = 2050
                // gives k = 2 and partner (14 + 2) % 2048 = 16, where i = 2 gave 14. The pairs
                // repeat after 2048 rounds, or 2097152 tests. Some pair a box with itself, such as
                // i = 0.
                iHits += arrBoxes[k].Intersects(arrBoxes[(k * 7 + i / c_iBoxCount) % (2 * c_iBoxCount)]) ? 1 : 0;
            }
            benchmark::DoNotOptimize(iHits);
            // Every iteration runs the same tests, so setting the counter again each time leaves
            // the same share. It tells how often the boxes met, which matters for the cost when a
            // test can stop early.
            a_State.counters["hit_share"] = static_cast<double>(iHits) / c_iTestCount;
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iTestCount);
    }
    BENCHMARK(BM_OrientedBox_Intersects)->Unit(benchmark::kMillisecond);

    void BM_Baseline_BoxIntersects(benchmark::State & a_State)
    {
        std::vector<bCBox> const & arrBoxes = Boxes().arrAxis;
        for (auto _ : a_State)
        {
            TSI32 iHits = 0;
            for (TSI32 i = 0; i < c_iTestCount; ++i)
            {
                TSI32 const k = i % c_iBoxCount;
                // Must stay the same index formula as in BM_OrientedBox_Intersects, or the two
                // benchmarks would no longer test the same pairs.
                iHits += arrBoxes[k].Intersects(arrBoxes[(k * 7 + i / c_iBoxCount) % (2 * c_iBoxCount)]) ? 1 : 0;
            }
            benchmark::DoNotOptimize(iHits);
            a_State.counters["hit_share"] = static_cast<double>(iHits) / c_iTestCount;
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iTestCount);
    }
    BENCHMARK(BM_Baseline_BoxIntersects)->Unit(benchmark::kMillisecond);
} // namespace
