// Light-streak extraction on a 60,000-vertex grid (edge counts, boundary
// edges, the loop walk and the polygons) against counting the same edges
// in a standard hash map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/components/particles/ts_lightstreaks_ps.h"

namespace
{
    // Times light-streak extraction on a flat square grid, and the counting of that grid's
    // triangle edges in a hash map as the baseline. Both benchmarks share one grid, built on first
    // use, before either timing loop starts. The side length also matters to the baseline, whose
    // keys hold a vertex index in 16 bits: the highest index here is 60,024, and a side above 256
    // would no longer fit.
    constexpr TSU32 g_u32StreakGridSide = 245; // 245 x 245 = 60,025 vertices

    struct SStreakGrid
    {
        std::vector<bCVector> m_arrPositions;
        std::vector<bCVector> m_arrNormals;
        std::vector<TSU32>    m_arrIndices;
    };

    SStreakGrid const & StreakGrid()
    {
        static SStreakGrid const s_Grid = []()
        {
            SStreakGrid Grid;
            for (TSU32 z = 0; z < g_u32StreakGridSide; ++z)
                for (TSU32 x = 0; x < g_u32StreakGridSide; ++x)
                {
                    Grid.m_arrPositions.push_back(bCVector(static_cast<TSF32>(x), 0.0f, static_cast<TSF32>(z)));
                    Grid.m_arrNormals.push_back(bCVector(0.0f, 1.0f, 0.0f));
                }
            // Stops one short of the last row and column, giving 244 x 244 quads, or 119,072
            // triangles.
            for (TSU32 z = 0; z + 1 < g_u32StreakGridSide; ++z)
                for (TSU32 x = 0; x + 1 < g_u32StreakGridSide; ++x)
                {
                    TSU32 const a = z * g_u32StreakGridSide + x;
                    TSU32 const b = a + 1;
                    TSU32 const c = a + g_u32StreakGridSide;
                    TSU32 const d = c + 1;
                    // Both triangles share the diagonal a-d. The first quad gives 0, 1, 246 and 0,
                    // 246, 245. Inner edges thus occur twice and the 976 on the rim once.
                    Grid.m_arrIndices.insert(Grid.m_arrIndices.end(), {a, b, d, a, d, c});
                }
            return Grid;
        }();
        return s_Grid;
    }

    void BM_LightStreaks_Extract60k(benchmark::State & a_State)
    {
        SStreakGrid const &           Grid = StreakGrid();
        // Lives outside the loop so that the polygon counter can read it after the last pass.
        bTObjArray<eSLightStreakPoly> arrPolys;
        for (auto _ : a_State)
        {
            eCLightStreaks_PS::ExtractLightStreakPolys(Grid.m_arrPositions, Grid.m_arrNormals, Grid.m_arrIndices,
                                                       arrPolys);
            benchmark::DoNotOptimize(arrPolys.GetCount());
        }
        a_State.counters["polygons"] = static_cast<double>(arrPolys.GetCount());
    }
    BENCHMARK(BM_LightStreaks_Extract60k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_EdgeCountUnorderedMap60k(benchmark::State & a_State)
    {
        SStreakGrid const & Grid = StreakGrid();
        for (auto _ : a_State)
        {
            std::unordered_map<uint32_t, int> Counts;
            // The larger index goes into the high half, so both directions of an edge share a key:
            // (3, 7) and (7, 3) both give 7 * 65536 + 3 = 458755.
            auto                              Count = [&Counts](uint32_t a_u32A, uint32_t a_u32B)
            { ++Counts[a_u32A > a_u32B ? (a_u32A << 16) | a_u32B : (a_u32B << 16) | a_u32A]; };
            // Adding to t rather than subtracting from size() keeps an empty list from wrapping
            // round.
            for (size_t t = 0; t + 3 <= Grid.m_arrIndices.size(); t += 3)
            {
                Count(Grid.m_arrIndices[t], Grid.m_arrIndices[t + 2]);
                Count(Grid.m_arrIndices[t + 1], Grid.m_arrIndices[t]);
                Count(Grid.m_arrIndices[t + 2], Grid.m_arrIndices[t + 1]);
            }
            benchmark::DoNotOptimize(Counts.size());
        }
    }
    BENCHMARK(BM_Baseline_EdgeCountUnorderedMap60k)->Unit(benchmark::kMillisecond);
} // namespace
