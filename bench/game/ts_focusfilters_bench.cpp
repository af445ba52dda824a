// The focus filters' own work over many candidates.
//
// BM_FocusFilters_PotentialField100k: Filter of a potential-field filter
// (the default field, level frame) for 100,000 candidates spread ahead of
// and around the source. Baseline: the same arithmetic on float arrays of
// the candidates' positions (the point through the inverted frame, the
// field's quotient and its clamp).
//
// BM_FocusFilters_Angle100k: Filter of an angle filter (the default range,
// no radius script) for the same candidates. Baseline: the same arithmetic
// on the float arrays (the direction, its length and normalisation, the arc
// cosine against the forward axis, the sign from the side axis, the window
// test and the score).
//
// Both report allocs_per_call: the allocations of the timed loop divided by
// its filter calls (-1 where the sanitizer's allocator cannot be counted).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/focus/ts_focusanglefilter2.h"
#include "game/focus/ts_focuspotentialfieldfilter2.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDER_FOCUS_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDER_FOCUS_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KALDER_FOCUS_COUNT_ALLOCATIONS
#define KALDER_FOCUS_COUNT_ALLOCATIONS 1
#endif

namespace
{
    // Counted only while a focus benchmark's timed loop runs, so the other
    // benchmarks of the binary pay one flag test per allocation.
    std::atomic<bool>          s_bFocusCounting{false};
    std::atomic<std::uint64_t> s_u64FocusAllocations{0};

    inline void FocusCountAllocation()
    {
        if (s_bFocusCounting.load(std::memory_order_relaxed))
            s_u64FocusAllocations.fetch_add(1, std::memory_order_relaxed);
    }
} // namespace

#if KALDER_FOCUS_COUNT_ALLOCATIONS
extern "C"
{
    void * __libc_malloc(std::size_t);
    void * __libc_calloc(std::size_t, std::size_t);
    void * __libc_realloc(void *, std::size_t);

    void * malloc(std::size_t a_Size)
    {
        FocusCountAllocation();
        return __libc_malloc(a_Size);
    }
    void * calloc(std::size_t a_Count, std::size_t a_Size)
    {
        FocusCountAllocation();
        return __libc_calloc(a_Count, a_Size);
    }
    void * realloc(void * a_pBlock, std::size_t a_Size)
    {
        FocusCountAllocation();
        return __libc_realloc(a_pBlock, a_Size);
    }
}
#endif

namespace
{
    constexpr int s_iFilterCandidates = 100000 / c_iSizeScale;

    struct SFocusFilterBench
    {
        SFocusFilterBench()
        {
            g_BenchGameEnvironment();
            pSource = NewEntity(bCVector(0.0f));
            matIdentity.SetIdentity();
            // Ahead, to the sides and a little behind, up to 12 m away.
            std::uint32_t u32Seed = 12345;
            auto          Next    = [&u32Seed]()
            {
                u32Seed = u32Seed * 1664525u + 1013904223u;
                return static_cast<TSF32>(u32Seed >> 8) / static_cast<TSF32>(1u << 24);
            };
            for (int i = 0; i < s_iFilterCandidates; ++i)
            {
                bCVector const vecAt((Next() - 0.5f) * 1200.0f, (Next() - 0.5f) * 300.0f, (Next() - 0.2f) * 1200.0f);
                arrCandidates.push_back(NewEntity(vecAt));
                arrX.push_back(vecAt[0]);
                arrY.push_back(vecAt[1]);
                arrZ.push_back(vecAt[2]);
            }
            pField = static_cast<gCFocusInteractPotentialFieldFilter2 *>(
                gCFocusInteractPotentialFieldFilter2::CreateObject());
            pAngle = static_cast<gCFocusInteractAngleFilter2 *>(gCFocusInteractAngleFilter2::CreateObject());
        }
        static eCDynamicEntity * NewEntity(bCVector const & a_vecAt)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecAt);
            pEntity->SetWorldMatrix(matWorld);
            return pEntity;
        }
        eCDynamicEntity *                      pSource = nullptr;
        std::vector<eCDynamicEntity *>         arrCandidates;
        std::vector<float>                     arrX, arrY, arrZ;
        gCFocusInteractPotentialFieldFilter2 * pField = nullptr;
        gCFocusInteractAngleFilter2 *          pAngle = nullptr;
        bCMatrix                               matIdentity;
    };

    SFocusFilterBench & FocusFilterBench()
    {
        static SFocusFilterBench * s_pBench = new SFocusFilterBench;
        return *s_pBench;
    }

    void RunFocusFilter(benchmark::State & a_State, gCFocusFilter2 & a_Filter)
    {
        SFocusFilterBench & Bench    = FocusFilterBench();
        std::uint64_t       u64Calls = 0;
        s_u64FocusAllocations.store(0);
        s_bFocusCounting.store(true);
        for (auto _ : a_State)
        {
            TSF32 fSum = 0.0f;
            for (eCDynamicEntity * pCandidate : Bench.arrCandidates)
            {
                TSF32 fScore = 0.0f;
                if (a_Filter.Filter(Bench.pSource, Bench.pSource, pCandidate, &fScore, &Bench.matIdentity))
                    fSum += fScore;
            }
            u64Calls += Bench.arrCandidates.size();
            benchmark::DoNotOptimize(fSum);
        }
        s_bFocusCounting.store(false);
        a_State.counters["allocs_per_call"] =
            KALDER_FOCUS_COUNT_ALLOCATIONS && u64Calls
                ? static_cast<double>(s_u64FocusAllocations.load()) / static_cast<double>(u64Calls)
                : -1.0;
    }

    void BM_FocusFilters_PotentialField100k(benchmark::State & a_State)
    {
        RunFocusFilter(a_State, *FocusFilterBench().pField);
    }

    void BM_Baseline_PotentialFieldRaw100k(benchmark::State & a_State)
    {
        SFocusFilterBench & Bench = FocusFilterBench();
        // The level frame at the source, inverted once per call as the
        // filter does.
        bCMatrix matFrame;
        matFrame.SetIdentity();
        float const fF = 1000.0f, fR = 100.0f, fD = 500.0f, fW = 500.0f, fH = 500.0f;
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (std::size_t i = 0; i < Bench.arrX.size(); ++i)
            {
                bCMatrix matInverse = matFrame;
                matInverse.Invert();
                bCVector const vecLocal =
                    bCVector(Bench.arrX[i], Bench.arrY[i], Bench.arrZ[i]).GetTransformed(matInverse);
                float const x = vecLocal[0], y = vecLocal[1], z = vecLocal[2];
                float const fA = fF - fR, fB = fF * fR;
                float const fSpread = z * (fA - 2.0f * fD) + fD * fD + fB;
                float const fKW     = std::max(0.0f, fSpread / (fW * fW));
                float const fKH     = std::max(0.0f, fSpread / (fH * fH));
                float const fDen    = std::max(0.0001f, z * fA + fB);
                float const fQ      = (x * x * fKW + y * y * fKH + z * z) / fDen;
                float const fRaw    = std::clamp(1.0f - fQ, 0.0f, 1.0f);
                if (fRaw > 0.0f)
                    fSum += fRaw;
            }
            benchmark::DoNotOptimize(fSum);
        }
    }

    void BM_FocusFilters_Angle100k(benchmark::State & a_State)
    {
        RunFocusFilter(a_State, *FocusFilterBench().pAngle);
    }

    void BM_Baseline_AngleRaw100k(benchmark::State & a_State)
    {
        SFocusFilterBench & Bench = FocusFilterBench();
        float const         fMin = -30.0f, fMax = 30.0f;
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (std::size_t i = 0; i < Bench.arrX.size(); ++i)
            {
                float const fX = Bench.arrX[i], fY = Bench.arrY[i], fZ = Bench.arrZ[i];
                float const fLength = std::sqrt(fX * fX + fY * fY + fZ * fZ);
                if (!(fLength > 0.0f))
                    continue;
                float const fInv   = 1.0f / fLength;
                float const fCos   = std::clamp(fZ * fInv, -1.0f, 1.0f);
                float       fAngle = std::acos(fCos) * 57.29578f;
                if (!(fX * fInv > 0.0f))
                    fAngle = -fAngle;
                if (fAngle > fMax || fAngle < fMin)
                    continue;
                fSum += 1.0f - std::fabs(2.0f * (fAngle - (fMin + fMax) * 0.5f) / (fMax - fMin));
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
} // namespace

BENCHMARK(BM_FocusFilters_PotentialField100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_PotentialFieldRaw100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusFilters_Angle100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_AngleRaw100k)->Unit(benchmark::kMicrosecond);
