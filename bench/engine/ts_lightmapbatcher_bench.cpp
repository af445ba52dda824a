// Lightmap batcher: 10,000 charts of 4 to 64 texels a side placed one by one
// onto 1024² pages (a new page when one is full) against the same
// rectangles appended to a vector and sorted by height.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/components/illumination/ts_lightmapbatcher.h"

namespace
{
    // Places a fixed list of 10,000 pseudo-random rectangles onto pages, and times that against
    // copying and sorting the same list. Both benchmarks read one shared list, which is built on
    // first use and not changed afterwards. Each fetches it before its timing loop, so generating
    // it isn't measured.
    struct SBenchRect
    {
        TSI32 m_iWidth;
        TSI32 m_iHeight;
    };

    std::vector<SBenchRect> const & BenchRects()
    {
        static std::vector<SBenchRect> const s_arrRects = []
        {
            // The state starts from a constant, so every run measures the same rectangles.
            std::vector<SBenchRect> arrRects;
            TSU32                   u32State = 12345u;
            auto const              Next     = [&u32State]
            {
                u32State = u32State * 1664525u + 1013904223u;
                // The remainder is 0 to 60, so a side is 4 to 64 texels.
                return TSI32((u32State >> 16) % 61u) + 4;
            };
            // The braces evaluate their two draws left to right, width first; as plain function
            // arguments their order would be unspecified.
            for (TSI32 i = 0; i < 10000; ++i)
                arrRects.push_back({Next(), Next()});
            // Placed tallest first, as the preprocessor offers them.
            std::sort(arrRects.begin(), arrRects.end(),
                      [](SBenchRect const & a_A, SBenchRect const & a_B) { return a_A.m_iHeight > a_B.m_iHeight; });
            return arrRects;
        }();
        return s_arrRects;
    }

    void BM_LightmapBatcher_Place10k(benchmark::State & a_State)
    {
        std::vector<SBenchRect> const & arrRects = BenchRects();
        for (auto _ : a_State)
        {
            // Pages start afresh in each iteration, so constructing them is part of the time.
            std::vector<eCLightmapBatcher> arrPages;
            arrPages.emplace_back(1024, 1024, 4);
            for (SBenchRect const & Rect : arrRects)
            {
                TSI32 iX = 0, iY = 0;
                // Only the newest page is tried; a rectangle that fails there opens another page,
                // and earlier ones are not searched again.
                if (!arrPages.back().FindPlace(Rect.m_iWidth, Rect.m_iHeight, iX, iY, nullptr, nullptr))
                {
                    arrPages.emplace_back(1024, 1024, 4);
                    // back() is called anew because emplace_back may have moved the pages, leaving
                    // an older reference dangling.
                    arrPages.back().FindPlace(Rect.m_iWidth, Rect.m_iHeight, iX, iY, nullptr, nullptr);
                }
                benchmark::DoNotOptimize(iX);
            }
            a_State.counters["pages"] = double(arrPages.size());
        }
    }
    BENCHMARK(BM_LightmapBatcher_Place10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SortRectsByHeight10k(benchmark::State & a_State)
    {
        std::vector<SBenchRect> const & arrRects = BenchRects();
        for (auto _ : a_State)
        {
            // Nothing is reserved, so the vector's growth counts towards the baseline.
            std::vector<SBenchRect> arrCopy;
            for (SBenchRect const & Rect : arrRects)
                arrCopy.push_back(Rect);
            std::sort(arrCopy.begin(), arrCopy.end(),
                      [](SBenchRect const & a_A, SBenchRect const & a_B) { return a_A.m_iHeight > a_B.m_iHeight; });
            benchmark::DoNotOptimize(arrCopy.data());
        }
    }
    BENCHMARK(BM_Baseline_SortRectsByHeight10k)->Unit(benchmark::kMillisecond);
} // namespace
