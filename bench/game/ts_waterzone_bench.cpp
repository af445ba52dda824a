// The navigation admin's water test.
//
// BM_NavigationAdmin_DetectWaterContact: 100,000 positions tested against
// 50 water zones of 20 surfaces each (squares of 10 m side, pentagons of
// corner points, 2 m deep), in registration and index order; some in a
// hundred of the positions lie in water. Baseline: a plain loop of the rectangle tests over
// the same 1,000 surfaces, kept in one array of floats, for the same
// positions: the first test the admin makes of every surface.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"

namespace
{
    // Times water lookups over one world that both benchmarks share. Its constructor lays the
    // zones in rows along Z and their surfaces along X, registers each zone with the admin and
    // copies each surface's bounding rectangle into a flat float array. One benchmark asks the
    // admin about every position, the other scans the rectangles for the same positions, so the
    // two times can be set side by side.
    constexpr int   s_iWaterZones = 50;
    constexpr int   s_iSurfaces   = 20;
    constexpr int   s_iPositions  = 100000 / c_iSizeScale;
    constexpr float s_fSide       = 1000.0f;
    // Three times the side, so the surfaces never overlap and a position lies in at most one
    // rectangle.
    constexpr float s_fSpacing    = 3000.0f;

    struct SWaterBenchWorld
    {
        SWaterBenchWorld()
        {
            g_BenchGameEnvironment();
            pAdmin = new gCNavigationAdmin;
            std::mt19937                          Random(17);
            std::uniform_real_distribution<float> Coordinate(0.0f, s_fSpacing * s_iSurfaces);
            for (int i = 0; i < s_iWaterZones; ++i)
            {
                gCWaterZone_PS * const pZone = new gCWaterZone_PS;
                pZone->PostInitializeProperties();
                for (int j = 0; j < s_iSurfaces; ++j)
                {
                    float const          fX = j * s_fSpacing, fZ = i * s_fSpacing;
                    bTValArray<bCVector> arrCorners;
                    for (int k = 0; k < 5; ++k)
                    {
                        // A fifth of a turn per corner. For the surface at the origin the first
                        // corner is (1000, 0, 500), and the rectangle around all five runs from
                        // about 95 to 1000 in X and 24 to 976 in Z.
                        float const fAngle = k * 1.2566371f;
                        arrCorners.Add(bCVector(fX + s_fSide * 0.5f * (1.0f + std::cos(fAngle)), 0.0f,
                                                fZ + s_fSide * 0.5f * (1.0f + std::sin(fAngle))));
                    }
                    pZone->CreateNewWaterSubZone(arrCorners);
                    // Index j is the surface just made only while each call above appends exactly
                    // one.
                    gCWaterSubZone_PS const & Surface = pZone->GetSubZones()[j];
                    // The baseline steps through this array by four and relies on this order.
                    arrBoxes.insert(arrBoxes.end(),
                                    {Surface.GetMinX(), Surface.GetMaxX(), Surface.GetMinZ(), Surface.GetMaxZ()});
                }
                pAdmin->RegisterWaterZonePS(pZone);
            }
            std::uniform_real_distribution<float> Depth(-150.0f, 50.0f);
            // X covers 20 surfaces, 0 to 60000; the factor 2.5 stretches Z to 150000, the 50 rows
            // of zones.
            for (int i = 0; i < s_iPositions; ++i)
                arrPositions.push_back(bCVector(Coordinate(Random), Depth(Random), Coordinate(Random) * 2.5f));
        }
        gCNavigationAdmin *   pAdmin = nullptr;
        std::vector<float>    arrBoxes;
        std::vector<bCVector> arrPositions;
    };

    SWaterBenchWorld & World()
    {
        // Built on the first call, which both benchmarks make before their timed loop, and never
        // deleted.
        static SWaterBenchWorld * s_pWorld = new SWaterBenchWorld;
        return *s_pWorld;
    }
} // namespace

static void BM_NavigationAdmin_DetectWaterContact(benchmark::State & a_State)
{
    SWaterBenchWorld & W = World();
    for (auto _ : a_State)
    {
        int iContacts = 0;
        for (bCVector const & vecAt : W.arrPositions)
        {
            TSF32 fDepth = 0.0f;
            iContacts += W.pAdmin->DetectWaterContact(nullptr, vecAt, &fDepth) ? 1 : 0;
        }
        benchmark::DoNotOptimize(iContacts);
    }
}
BENCHMARK(BM_NavigationAdmin_DetectWaterContact)->Unit(benchmark::kMillisecond);

static void BM_Baseline_WaterRectangleTests(benchmark::State & a_State)
{
    SWaterBenchWorld & W = World();
    for (auto _ : a_State)
    {
        int iInside = 0;
        for (bCVector const & vecAt : W.arrPositions)
            for (std::size_t i = 0; i < W.arrBoxes.size(); i += 4)
                if (W.arrBoxes[i] <= vecAt.GetX() && vecAt.GetX() <= W.arrBoxes[i + 1] &&
                    W.arrBoxes[i + 2] <= vecAt.GetZ() && vecAt.GetZ() <= W.arrBoxes[i + 3])
                {
                    ++iInside;
                    // No second rectangle can hold the position; one outside them all costs the
                    // full 1,000 tests.
                    break;
                }
        benchmark::DoNotOptimize(iInside);
    }
}
BENCHMARK(BM_Baseline_WaterRectangleTests)->Unit(benchmark::kMillisecond);
