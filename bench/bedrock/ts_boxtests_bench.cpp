// Swept boxes through bCBox::IntersectsSweep against the same slab test on
// the movement fraction written inline on raw floats.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_box.h"
#include "bench/ts_benchscale.h"

namespace
{
    // Times bCBox::IntersectsSweep and ReferenceSweep over one shared set of pseudo-random sweeps.
    // GetScene builds that set once and keeps each sweep twice, as library boxes and as plain
    // floats copied from them. Before the library version is timed, RequireSameResults runs every
    // pair through both and aborts on the first difference, so the two times stand for equal
    // answers. c_iPairs must stay a power of two, because the timed loops wrap their index with
    // the mask c_iPairs - 1.
    constexpr int c_iPairs = 4096;
    constexpr int c_iTests = 10000000 / c_iSizeScale; // per iteration

    struct RawSweep
    {
        float arrMin[3], arrMax[3];
        float arrMove[3];
        float arrOtherMin[3], arrOtherMax[3];
    };

    struct Scene
    {
        std::vector<bCBox>    arrMoving;
        std::vector<bCVector> arrMoves;
        std::vector<bCBox>    arrOthers;
        std::vector<RawSweep> arrRaw;
    };

    float Next(unsigned & a_uState)
    {
        // The unsigned product wraps modulo 2^32, so a given seed yields the same sequence in
        // every run. The upper 24 bits fit a float exactly and the result lies in [-1, 1): a
        // shifted value of 12582912 gives 0.75 * 2 - 1 = 0.5.
        a_uState = a_uState * 1664525u + 1013904223u;
        return static_cast<float>(a_uState >> 8) / 16777216.0f * 2.0f - 1.0f;
    }

    // Unit boxes moving roughly towards boxes within six units, one in eight
    // resting on the y axis: a mix of hits and misses.
    Scene const & GetScene()
    {
        static Scene const s_Scene = []
        {
            Scene    scene;
            unsigned uState = 7u;
            for (int i = 0; i < c_iPairs; ++i)
            {
                bCVector const vecStart(Next(uState), Next(uState), Next(uState));
                bCVector const vecOther(6.0f * Next(uState), 6.0f * Next(uState), 6.0f * Next(uState));
                // Aimed at the other box, too short or long by up to 60 %,
                // and off by up to two units sideways.
                bCVector vecMove = (vecOther - vecStart) * (1.0f + 0.6f * Next(uState)) +
                                   bCVector(2.0f * Next(uState), 2.0f * Next(uState), 2.0f * Next(uState));
                // These 512 of the 4096 pairs reach the zero-movement branch of the sweep test,
                // which random moves would almost never hit.
                if ((i & 7) == 0)
                    vecMove.SetY(0.0f);
                bCBox const boxMoving(vecStart, vecStart + bCVector(1.0f));
                bCBox const boxOther(vecOther, vecOther + bCVector(1.5f));
                scene.arrMoving.push_back(boxMoving);
                scene.arrMoves.push_back(vecMove);
                scene.arrOthers.push_back(boxOther);
                RawSweep raw;
                for (int k = 0; k < 3; ++k)
                {
                    // Read back from the finished box, not from vecStart, so that both tests start
                    // from the same rounded values.
                    raw.arrMin[k]      = boxMoving.GetMin()[k];
                    raw.arrMax[k]      = boxMoving.GetMax()[k];
                    raw.arrMove[k]     = vecMove[k];
                    raw.arrOtherMin[k] = boxOther.GetMin()[k];
                    raw.arrOtherMax[k] = boxOther.GetMax()[k];
                }
                scene.arrRaw.push_back(raw);
            }
            return scene;
        }();
        return s_Scene;
    }

    // Intersects the time spans in which the boxes overlap on each axis. With a moving box 0..1,
    // another at 3..4.5 and a move of 4, the span is (3 - 1) / 4 = 0.5 to (4.5 - 0) / 4 = 1.125,
    // so the hit is at 0.5.
    inline bool ReferenceSweep(RawSweep const & a_Sweep, float & a_fT)
    {
        // Set before the loop so that every miss, early returns included, reports 2, a value no
        // hit can have.
        a_fT         = 2.0f;
        // Both limits start outside 0..1, so an axis without movement leaves the decision to the
        // others; with no movement at all, boxes that overlap hit at 0.
        float fEnter = -1.0f;
        float fLeave = 2.0f;
        for (int k = 2; k >= 0; --k)
        {
            float const fMove = a_Sweep.arrMove[k];
            // Division by zero has to be avoided here. The axis then puts no limit on the time,
            // but boxes apart on it can never meet; touching faces count as overlap.
            if (fMove == 0.0f)
            {
                if (!(a_Sweep.arrOtherMin[k] <= a_Sweep.arrMax[k] && a_Sweep.arrMin[k] <= a_Sweep.arrOtherMax[k]))
                    return false;
                continue;
            }
            float s1 = (a_Sweep.arrOtherMin[k] - a_Sweep.arrMax[k]) / fMove;
            float s2 = (a_Sweep.arrOtherMax[k] - a_Sweep.arrMin[k]) / fMove;
            // A negative move reverses the two times, and the limits below need the entry first.
            if (s1 > s2)
            {
                float const f = s1;
                s1            = s2;
                s2            = f;
            }
            // Only NaN differs from itself. Without this test its comparisons below would all be
            // false and the axis would be skipped as if it set no limit.
            if (s1 != s1 || s2 != s2)
                return false;
            if (s1 > fEnter)
                fEnter = s1;
            if (s2 < fLeave)
                fLeave = s2;
        }
        // The strict comparison makes a contact of a single instant a miss. The other two
        // conditions drop overlaps that end before the move starts or begin after it ends.
        if (fLeave > fEnter && fLeave >= 0.0f && fEnter <= 1.0f)
        {
            a_fT = fEnter < 0.0f ? 0.0f : fEnter;
            return true;
        }
        return false;
    }

    void RequireSameResults()
    {
        Scene const & scene = GetScene();
        int           iHits = 0;
        for (int i = 0; i < c_iPairs; ++i)
        {
            float      fOurs = 0.0f, fRef = 0.0f;
            bool const bOurs = scene.arrMoving[i].IntersectsSweep(scene.arrMoves[i], scene.arrOthers[i], fOurs);
            // Compared without a tolerance, and on misses too: IntersectsSweep also has to write 2
            // there, since fOurs starts at 0.
            if (bOurs != ReferenceSweep(scene.arrRaw[i], fRef) || fOurs != fRef)
            {
                std::fprintf(stderr, "sweep %d differs from the reference\n", i);
                std::abort();
            }
            iHits += bOurs ? 1 : 0;
        }
        // Accepts 409 to 3687 hits of 4096; outside that range nearly all sweeps would take the
        // same way through the test.
        if (iHits < c_iPairs / 10 || iHits > c_iPairs - c_iPairs / 10)
        {
            std::fprintf(stderr, "%d of %d sweeps hit: not a mixed workload\n", iHits, c_iPairs);
            std::abort();
        }
    }

    void BM_Box_IntersectsSweep(benchmark::State & a_State)
    {
        // Runs ahead of the timed loop, as does the first GetScene call that builds the scene, so
        // neither counts in the result.
        RequireSameResults();
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int   iHits = 0;
            float fSum  = 0.0f;
            for (int n = 0; n < c_iTests; ++n)
            {
                int const i  = n & (c_iPairs - 1);
                float     fT = 0.0f;
                iHits += scene.arrMoving[i].IntersectsSweep(scene.arrMoves[i], scene.arrOthers[i], fT) ? 1 : 0;
                // Summing the times makes the fraction part of the observed result, so the
                // compiler can't drop its computation.
                fSum += fT;
            }
            benchmark::DoNotOptimize(iHits);
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iTests);
    }
    BENCHMARK(BM_Box_IntersectsSweep)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InlineSlabSweep(benchmark::State & a_State)
    {
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int   iHits = 0;
            float fSum  = 0.0f;
            for (int n = 0; n < c_iTests; ++n)
            {
                // Both loops visit the pairs in the same order and do the same summing, which
                // leaves the sweep test and its data layout as the difference.
                float fT = 0.0f;
                iHits += ReferenceSweep(scene.arrRaw[n & (c_iPairs - 1)], fT) ? 1 : 0;
                fSum += fT;
            }
            benchmark::DoNotOptimize(iHits);
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iTests);
    }
    BENCHMARK(BM_Baseline_InlineSlabSweep)->Unit(benchmark::kMillisecond);
} // namespace
