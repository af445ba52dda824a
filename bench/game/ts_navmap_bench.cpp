// The navigation map's zone look-up, the compiled map file's read and the
// compilation in memory, on a world of 10,000 zones (100 by 100 squares of
// 600 m, 1 km apart, over 100 by 100 km) joined by 10,000 paths, with 2,000
// collision circles and 1,000 negative zones in the zones.
//
// BM_NavigationMap_GetZone: 1,000,000 points looked up through the quad
// grid. Baseline: a loop over all 10,000 zones with the same bounding-circle
// pre-test and point test; the ratio shows the grid.
//
// BM_NavigationMapCompiler_ReadLists: the compiled file of that world read
// from memory. Baseline: memcpy of the file's bytes.
//
// BM_NavigationMapCompiler_Compile: the compilation in memory. Baseline: as
// many zone point tests as the world has zones and path ends, in a plain
// loop. The ratio is recorded, not judged.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "tests/game/ts_navmapentities.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // Zones along one side (a tenth of the zones in a debug tree).
    constexpr int   s_iSide     = c_iSizeScale == 1 ? 100 : 32;
    // World units are centimetres here: 100,000 is the 1 km between zones and 60,000 the 600 m of
    // a side.
    constexpr float s_fSpacing  = 100000.0f;
    constexpr float s_fZoneSide = 60000.0f;
    constexpr int   s_iLookups  = 1000000 / c_iSizeScale;

    // The world, built once and compiled in memory.
    struct SNavBenchWorld
    {
        // Registers all the zones, paths, circles and negative zones before it compiles, and draws
        // the look-up points last. Tester and Compiler take the map, so Map has to stay declared
        // before them.
        SNavBenchWorld() : Tester(Map), Compiler(Map)
        {
            g_BenchGameEnvironment();
            Compiler.SetNavigationTester(&Tester);
            for (int i = 0; i < s_iSide; ++i)
                for (int j = 0; j < s_iSide; ++j)
                {
                    arrZones.push_back(&g_NavMapAddZone(Map, arrEntities, i * s_fSpacing, j * s_fSpacing, s_fZoneSide));
                }
            float const fHalf = s_fZoneSide / 2;
            for (int k = 0; k < s_iSide * s_iSide; ++k)
            {
                // Each zone to its neighbour along X, the last column to its
                // neighbour along Z (the last zone to the one before it).
                int const iFrom = k;
                // With 100 zones a side, zone 250 goes to 350, zone 9950 in the last column to
                // 9951, and the last zone, 9999, back to 9998. That gives exactly one path per
                // zone, and the last two zones are joined by two.
                int const iTo =
                    k + s_iSide < s_iSide * s_iSide ? k + s_iSide : ((k + 1) % s_iSide != 0 ? k + 1 : k - 1);
                gCNavZone_PS & From    = *arrZones[iFrom];
                gCNavZone_PS & To      = *arrZones[iTo];
                bCVector const vecFrom = From.GetPoint()[0] + bCVector(fHalf, 0, fHalf);
                bCVector const vecTo   = To.GetPoint()[0] + bCVector(fHalf, 0, fHalf);
                g_NavMapAddPath(Map, arrEntities, {vecFrom, vecTo}, 500.0f, &From, &To);
            }
            for (int k = 0; k < s_iSide * s_iSide / 5; ++k)
            {
                // Every fifth zone gets one circle. The index stays below the number of zones, as
                // 1999 * 5 = 9995, so no zone gets a second.
                gCNavZone_PS &               Zone    = *arrZones[(k * 5) % arrZones.size()];
                gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
                pCircle->PostInitializeProperties();
                pCircle->AccessOffset().Add(Zone.GetPoint()[0] + bCVector(1000, 0, 1000));
                pCircle->AccessRadius().Add(300.0f);
                arrEntities.push_back(g_NavMapAttach(pCircle));
                pCircle->AccessZoneEntityProxies().AddNew().SetEntity(Zone.GetEntity());
                Map.RegisterCollisionCirclePS(pCircle);
            }
            for (int k = 0; k < s_iSide * s_iSide / 10; ++k)
            {
                // Zones 3, 13, 23 and so on. None of these is a multiple of 5, so no zone holds
                // both a circle and a negative zone.
                gCNavZone_PS &       Zone     = *arrZones[(k * 10 + 3) % arrZones.size()];
                gCNegZone_PS * const pNegZone = new gCNegZone_PS;
                bCVector const       vecAt    = Zone.GetPoint()[0] + bCVector(5000, 0, 5000);
                pNegZone->AccessPoint()       = g_NavMapSquare(vecAt.GetX(), vecAt.GetZ(), 2000.0f);
                arrEntities.push_back(g_NavMapAttach(pNegZone));
                // Called once the new points are in place and before the map gets the negative
                // zone.
                pNegZone->OnStakesChanged();
                Map.RegisterNegZonePS(pNegZone);
            }
            Compile();
            std::mt19937                          Random(11);
            // The points are spread over the full extent of the grid, of which the zones cover 0.6
            // * 0.6 = 36 percent. Most points therefore lie in no zone, and for those the baseline
            // has to go through the whole list.
            std::uniform_real_distribution<float> Coordinate(0.0f, s_iSide * s_fSpacing);
            for (int i = 0; i < s_iLookups; ++i)
                arrPoints.push_back(bCVector(Coordinate(Random), 0.0f, Coordinate(Random)));
        }

        // Used by the constructor and by the compile benchmark, so that one times the same call
        // that prepared the world.
        void Compile() { Compiler.CompileStaticNavigationScene(TSFalse, bCString(), TSTrue); }

        // Returns the compiled lists as the bytes of an archive file. The content is taken after
        // the archive is closed, and copied with its explicit size because the data is binary and
        // the stream ends with this function.
        std::string Written()
        {
            CFXMemoryStream Content;
            eCArchiveFile   File;
            File.OpenFromStream(Content, bEArchiveFileAccessMode_Write);
            Compiler.WriteListsTo(File, bCDateTime());
            File.Close();
            return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
        }

        gCNavigationMap                Map;
        gCNavigationMapTester          Tester;
        gCNavigationMapCompiler        Compiler;
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<gCNavZone_PS *>    arrZones;
        std::vector<bCVector>          arrPoints;
    };

    SNavBenchWorld & NavBenchWorld()
    {
        // One world for all the benchmarks below, built on first use and never deleted. Building
        // it takes a full compilation, which stays outside the timed loops.
        static SNavBenchWorld * const s_pWorld = new SNavBenchWorld;
        return *s_pWorld;
    }

    void BM_NavigationMap_GetZone(benchmark::State & a_State)
    {
        SNavBenchWorld & World = NavBenchWorld();
        for (auto _ : a_State)
        {
            int iFound = 0;
            for (bCVector const & vecPoint : World.arrPoints)
            {
                // A new ID for each point, so a hit from an earlier point can't be counted again
                // for one that finds nothing.
                bCPropertyID Area;
                bool         bIsPath = false;
                World.Map.GetZone(vecPoint, Area, bIsPath, false, false, -1.0f);
                iFound += Area.IsValid() ? 1 : 0;
            }
            benchmark::DoNotOptimize(iFound);
        }
    }
    BENCHMARK(BM_NavigationMap_GetZone)->Unit(benchmark::kMillisecond);

    void BM_Baseline_GetZoneAllZones(benchmark::State & a_State)
    {
        SNavBenchWorld & World = NavBenchWorld();
        for (auto _ : a_State)
        {
            int iFound = 0;
            for (bCVector const & vecPoint : World.arrPoints)
                for (gCNavZone_PS * pZone : World.arrZones)
                {
                    bCVector const vecCentre = pZone->GetRadiusOffset();
                    float const    fDX       = vecPoint.GetX() - vecCentre.GetX();
                    float const    fDZ       = vecPoint.GetZ() - vecCentre.GetZ();
                    // Squared horizontal distances, so no root is needed. Most zones drop out
                    // here, before the costlier point test.
                    if (fDX * fDX + fDZ * fDZ > pZone->GetRadius() * pZone->GetRadius())
                        continue;
                    if (pZone->Test3DPointInZone(vecPoint, TSTrue))
                    {
                        ++iFound;
                        // The first zone that holds the point ends its search, so a point counts
                        // at most once.
                        break;
                    }
                }
            benchmark::DoNotOptimize(iFound);
        }
    }
    BENCHMARK(BM_Baseline_GetZoneAllZones)->Unit(benchmark::kMillisecond);

    void BM_NavigationMapCompiler_ReadLists(benchmark::State & a_State)
    {
        SNavBenchWorld &  World      = NavBenchWorld();
        std::string const strArchive = World.Written();
        for (auto _ : a_State)
        {
            // Stream and archive are made anew in each pass, so each read starts at the first
            // byte. The lists go back into the shared world they were written from.
            CFXMemoryStream Content(strArchive.data(), static_cast<TSU32>(strArchive.size()));
            eCArchiveFile   File;
            File.OpenFromStream(Content, bEArchiveFileAccessMode_Read);
            benchmark::DoNotOptimize(World.Compiler.ReadListsFrom(File));
            File.Close();
        }
        // The size of the whole archive counts once per pass, as in the memcpy baseline, so the
        // two rates can be compared.
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(strArchive.size()));
    }
    BENCHMARK(BM_NavigationMapCompiler_ReadLists)->Unit(benchmark::kMillisecond);

    void BM_Baseline_FileBytesMemcpy(benchmark::State & a_State)
    {
        std::string const strArchive = NavBenchWorld().Written();
        std::vector<char> arrCopy(strArchive.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrCopy.data(), strArchive.data(), strArchive.size());
            // Escapes the destination, so that with the clobber below the copy counts as used and
            // isn't removed.
            benchmark::DoNotOptimize(arrCopy.data());
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(strArchive.size()));
    }
    BENCHMARK(BM_Baseline_FileBytesMemcpy)->Unit(benchmark::kMillisecond);

    void BM_NavigationMapCompiler_Compile(benchmark::State & a_State)
    {
        SNavBenchWorld & World = NavBenchWorld();
        // Compiles the same registered objects again in each pass, over the result of the pass
        // before.
        for (auto _ : a_State)
            World.Compile();
    }
    BENCHMARK(BM_NavigationMapCompiler_Compile)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ZonePointTests(benchmark::State & a_State)
    {
        SNavBenchWorld &  World  = NavBenchWorld();
        // One test per zone and two per path, for its two ends: 10,000 + 2 * 10,000 = 30,000 at
        // full size.
        std::size_t const uTests = World.arrZones.size() + 2 * World.Map.GetNavPathPSList().GetCount();
        for (auto _ : a_State)
        {
            int iInside = 0;
            // The zones are gone through three times. There are more points than tests at full
            // size, so each round meets new ones. No bounding circle is checked first, so each
            // pass pays for the full point test.
            for (std::size_t i = 0; i < uTests; ++i)
                iInside += World.arrZones[i % World.arrZones.size()]->Test3DPointInZone(
                               World.arrPoints[i % World.arrPoints.size()], TSTrue)
                               ? 1
                               : 0;
            benchmark::DoNotOptimize(iInside);
        }
    }
    BENCHMARK(BM_Baseline_ZonePointTests)->Unit(benchmark::kMillisecond);
} // namespace
