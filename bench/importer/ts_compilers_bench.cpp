// The batch compilers' costs that grow with the data.
//
// BM_WorldCompile_CleanAndPhysicMeshes/<n>: the world compiler's duplicate
// sweep and physics-mesh walk over a world of n mesh entities in 20
// sectors of one layer each. Baseline BM_Baseline_WorldEntityWalk/<n>: the
// world's entity enumeration reading each entity's world matrix.
//
// BM_KDTree_Build/<n>: the tree of grouping nodes built over one layer of n
// entities (each run re-collects the previous run's tree, dropping its
// grouping nodes). Baseline BM_Baseline_SortCentres/<n>: std::sort of the
// same entities' centres along one axis.
//
// BM_DemoSet_InsertFind/<n>: n distinct file paths inserted into the demo
// builder's set, then each looked up. Baseline
// BM_Baseline_UnorderedSetInsertFind/<n>: the same with
// std::unordered_set<std::string>.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/npc/ts_skills_ps.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "importer/compilers/ts_demoset.h"
#include "importer/compilers/ts_scenecompiler.h"

namespace
{
    // Measures compiler steps on generated worlds and path lists, each beside a plain baseline.
    // The world benchmarks share one builder, which makes sectors with a dynamic layer each,
    // activates the world and then spreads the entities over the layers. Two caches keep the last
    // world and the last tree layer between calls, so building happens before the timed loops. The
    // sizes are already scaled at registration, so the bodies take the argument as the real count
    // and use it for the items processed.
    constexpr int s_iCompileSectors = 20;

    // Makes three inherited compiler steps public, so that a benchmark can time them directly
    // instead of through a whole compile.
    class CBenchSceneCompiler : public iCSceneCompiler
    {
    public:
        using iCSceneCompiler::BuildKDTree;
        using iCSceneCompiler::CleanWorld;
        using iCSceneCompiler::CompilePhysicMeshes;
    };

    // The compilers' progress lines go nowhere while a benchmark runs; the
    // report printed after it reaches standard output again.
    class CBenchQuietOutput
    {
    public:
        // Points descriptors 1 and 2 at the null device and keeps duplicates of the old targets
        // for the destructor. This works on descriptors, so it catches output from C streams and
        // direct writes alike.
        CBenchQuietOutput()
        {
            // Text already buffered must leave before the switch, or it would be lost to the null
            // device.
            std::fflush(stdout);
            std::fflush(stderr);
            m_iOut          = ::dup(1);
            m_iErr          = ::dup(2);
            int const iNull = ::open("/dev/null", O_WRONLY);
            // If the null device does not open, output simply stays where it was.
            if (iNull >= 0)
            {
                ::dup2(iNull, 1);
                ::dup2(iNull, 2);
                ::close(iNull);
            }
        }
        ~CBenchQuietOutput()
        {
            // Flushed while the descriptors still point at the null device; otherwise the text
            // buffered during the run would appear in the report.
            std::fflush(stdout);
            std::fflush(stderr);
            // A negative value means the duplicate was never made, so there is nothing to restore
            // or close.
            if (m_iOut >= 0)
            {
                ::dup2(m_iOut, 1);
                ::close(m_iOut);
            }
            if (m_iErr >= 0)
            {
                ::dup2(m_iErr, 2);
                ::close(m_iErr);
            }
        }
        // A copy would restore and close the same two descriptors a second time.
        CBenchQuietOutput(CBenchQuietOutput const &)             = delete;
        CBenchQuietOutput & operator=(CBenchQuietOutput const &) = delete;

    private:
        int m_iOut = -1;
        int m_iErr = -1;
    };

    // Adds one named entity with a skills property set at the given place. A null layer, or a
    // layer that creates no entity, gives null.
    eCDynamicEntity * CompilerBenchEntity(gCDynamicLayer * a_pLayer, int a_iIndex, bCVector const & a_vecAt)
    {
        eCDynamicEntity * pEntity = a_pLayer ? a_pLayer->CreateDynamicEntity() : nullptr;
        if (!pEntity)
            return nullptr;
        pEntity->SetName(bCString(("Mesh_" + std::to_string(a_iIndex)).c_str()));
        bCMatrix matAt            = bCMatrix::GetIdentity();
        matAt.AccessTranslation() = a_vecAt;
        pEntity->SetLocalMatrix(matAt);
        auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
        pEntity->AddPropertySet(pSkills);
        // Gives up the reference held since creation, only after the entity has been handed the
        // set.
        pSkills->ReleaseReference();
        return pEntity;
    }

    // A place of its own for each entity on a square grid.
    bCVector CompilerBenchPlace(int a_iIndex)
    {
        // Entities fill rows of 256, and the height cycles through seven steps. Index 300 is
        // column 44 of row 1 and stands at (6600, 120, 150).
        int const iRow = 256;
        return bCVector(static_cast<TSF32>(a_iIndex % iRow) * 150.0f, static_cast<TSF32>(a_iIndex % 7) * 20.0f,
                        static_cast<TSF32>(a_iIndex / iRow) * 150.0f);
    }

    // Builds an active world whose sectors are named after it with a running number; KDBenchLayer
    // finds its sector by that name, so the two must change together. The sector count must be
    // above zero, since the entities are dealt out by a remainder.
    gCWorld * CompilerBenchWorld(char const * a_pcName, int a_iSectors, int a_iEntities)
    {
        g_BenchGameEnvironment();
        gCWorld * pWorld = new gCWorld;
        pWorld->SetFileBaseName(bCString(a_pcName));
        pWorld->CreateData();
        std::vector<gCDynamicLayer *> arrLayers;
        for (int i = 0; i < a_iSectors; ++i)
        {
            std::string const strSector = std::string(a_pcName) + "_Sector_" + std::to_string(i);
            gCSector *        pSector   = new gCSector;
            pSector->SetFileBaseName(bCString(strSector.c_str()));
            pSector->CreateData();
            arrLayers.push_back(
                pSector->InsertNewDynamicLayer(bCString((strSector + "_Dynamic").c_str()), gEEntityType_Dynamic));
            pWorld->AddSector(pSector);
            // The world has the sector by now, so the local reference can go. The layer pointers
            // collected above are still used below and rely on the sector staying alive.
            pSector->ReleaseReference();
        }
        pWorld->Activate();
        // Dealt out in turn: 10,000 entities over 20 sectors make 500 for each layer.
        for (int i = 0; i < a_iEntities; ++i)
            CompilerBenchEntity(arrLayers[static_cast<std::size_t>(i % a_iSectors)], i, CompilerBenchPlace(i));
        return pWorld;
    }

    // One world per size, made once per process.
    gCWorld * CompileBenchWorld(int a_iEntities)
    {
        static gCWorld * s_pWorld   = nullptr;
        static int       s_iEntites = 0;
        // Only the latest world is remembered: the same size returns it, another size builds a new
        // one in its place.
        if (!s_pWorld || s_iEntites != a_iEntities)
        {
            std::string const strName = "CompileBench" + std::to_string(a_iEntities);
            s_pWorld                  = CompilerBenchWorld(strName.c_str(), s_iCompileSectors, a_iEntities);
            s_iEntites                = a_iEntities;
        }
        return s_pWorld;
    }

    // Returns the single layer of a one-sector world, rebuilt when the size changes. The result is
    // null if the sector or its layer is not found, and the caller has to check for that.
    gCDynamicLayer * KDBenchLayer(int a_iEntities)
    {
        static gCDynamicLayer * s_pLayer    = nullptr;
        static int              s_iEntities = 0;
        if (!s_pLayer || s_iEntities != a_iEntities)
        {
            std::string const strName = "KDBench" + std::to_string(a_iEntities);
            gCWorld *         pWorld  = CompilerBenchWorld(strName.c_str(), 1, a_iEntities);
            gCSector *        pSector = pWorld->GetSector(bCString((strName + "_Sector_0").c_str()));
            s_pLayer                  = pSector ? pSector->GetDynamicLayerAt(0) : nullptr;
            s_iEntities               = a_iEntities;
            // The whole entity tree is updated once after the entities are placed, before a tree
            // build sees the layer.
            if (s_pLayer && s_pLayer->GetContext()->GetGraph())
                if (eCEntity * pRoot = s_pLayer->GetContext()->GetGraph()->QueryEntity())
                    pRoot->UpdateAll(TSTrue);
        }
        return s_pLayer;
    }

    // Lets the entity admin destroy the entities waiting for removal; without a scene admin it
    // does nothing.
    void CompilerBenchKillEntities()
    {
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->GetAccessToEntityAdmin().KillEntities();
    }

    std::vector<std::string> DemoBenchPaths(int a_iCount)
    {
        std::vector<std::string> arrPaths;
        arrPaths.reserve(static_cast<std::size_t>(a_iCount));
        // The index in the file name makes each path distinct, while the 97 folders repeat: index
        // 100 gives folder_3/texture_100_diffuse.dds. The long common start means that comparing
        // two paths has to read far into them.
        for (int i = 0; i < a_iCount; ++i)
            arrPaths.push_back("/work/data/common/textures/folder_" + std::to_string(i % 97) + "/texture_" +
                               std::to_string(i) + "_diffuse.dds");
        return arrPaths;
    }
} // namespace

static void BM_WorldCompile_CleanAndPhysicMeshes(benchmark::State & a_State)
{
    gCWorld * const     pWorld = CompileBenchWorld(static_cast<int>(a_State.range(0)));
    CBenchSceneCompiler Compiler;
    {
        // The inner block ends its life right after the loop, so standard output is back before
        // the function returns.
        CBenchQuietOutput Quiet;
        for (auto _ : a_State)
        {
            // The same world is swept in every iteration, so the iterations compare only while the
            // sweep leaves the entities in place.
            Compiler.CleanWorld(pWorld);
            benchmark::DoNotOptimize(Compiler.CompilePhysicMeshes(pWorld));
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
// The size scale is applied here and not in the body; the reported name therefore shows the scaled
// count.
BENCHMARK(BM_WorldCompile_CleanAndPhysicMeshes)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(20000 / c_iSizeScale)
    ->Unit(benchmark::kMillisecond);

static void BM_Baseline_WorldEntityWalk(benchmark::State & a_State)
{
    gCWorld * const pWorld = CompileBenchWorld(static_cast<int>(a_State.range(0)));
    for (auto _ : a_State)
    {
        TSF32 fSum = 0.0f;
        // The lambda captures nothing and so can serve as a plain function pointer; the sum
        // reaches it through the user pointer.
        pWorld->EnumEntities(
            [](eCEntity * a_pEntity, void * a_pUser)
            {
                // Entities without geometry add nothing to the sum.
                if (eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity())
                    *static_cast<TSF32 *>(a_pUser) += pGeometry->GetWorldMatrix().GetTranslation().GetX();
                return true;
            },
            &fSum, 0);
        benchmark::DoNotOptimize(fSum);
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_Baseline_WorldEntityWalk)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(20000 / c_iSizeScale)
    ->Unit(benchmark::kMillisecond);

static void BM_KDTree_Build(benchmark::State & a_State)
{
    gCDynamicLayer * const pLayer = KDBenchLayer(static_cast<int>(a_State.range(0)));
    CBenchSceneCompiler    Compiler;
    // This untimed build checks that the layer can be built and leaves a tree behind, so the first
    // timed run also starts by re-collecting an earlier tree, as the later ones do.
    if (!pLayer || !Compiler.BuildKDTree(pLayer))
    {
        a_State.SkipWithError("the layer has no tree to build");
        return;
    }
    for (auto _ : a_State)
    {
        benchmark::DoNotOptimize(Compiler.BuildKDTree(pLayer));
        // Destroying the dropped nodes is kept out of the timing, but has to happen in each
        // iteration, or they would pile up over the run.
        a_State.PauseTiming();
        // The previous tree's grouping nodes, dropped by the run.
        CompilerBenchKillEntities();
        a_State.ResumeTiming();
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_KDTree_Build)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);

static void BM_Baseline_SortCentres(benchmark::State & a_State)
{
    int const          iCount = static_cast<int>(a_State.range(0));
    std::vector<TSF32> arrCentres;
    // Stepping by the prime 7919 shuffles the places: index 1 takes place 7919, column 239, X
    // 35850. With 100,000 entities each place comes up once, and the product stays within an int
    // up to an index of 271,181.
    for (int i = 0; i < iCount; ++i)
        arrCentres.push_back(CompilerBenchPlace((i * 7919) % iCount).GetX());
    std::vector<TSF32> arrSorted;
    for (auto _ : a_State)
    {
        // A fresh copy each time, since sorting already sorted data would measure something else.
        // The copy is timed too, but reuses the storage after the first iteration.
        arrSorted = arrCentres;
        std::sort(arrSorted.begin(), arrSorted.end());
        benchmark::DoNotOptimize(arrSorted.data());
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_Baseline_SortCentres)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);

static void BM_DemoSet_InsertFind(benchmark::State & a_State)
{
    std::vector<std::string> const arrPaths = DemoBenchPaths(static_cast<int>(a_State.range(0)));
    for (auto _ : a_State)
    {
        // The set is created and destroyed inside the loop, so growth from empty and the final
        // release both count.
        iTDemoSet<std::string> Set;
        for (std::string const & strPath : arrPaths)
            Set.Insert(strPath);
        std::size_t uFound = 0;
        // Looks the paths up in insertion order, and each one is present; the count gives the
        // lookups a result that has to be computed.
        for (std::string const & strPath : arrPaths)
            uFound += Set.Contains(strPath) ? 1u : 0u;
        benchmark::DoNotOptimize(uFound);
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_DemoSet_InsertFind)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);

static void BM_Baseline_UnorderedSetInsertFind(benchmark::State & a_State)
{
    std::vector<std::string> const arrPaths = DemoBenchPaths(static_cast<int>(a_State.range(0)));
    for (auto _ : a_State)
    {
        // Also starts empty and without a reserve, so rehashing is part of the time, like the
        // growth of the set it is compared with.
        std::unordered_set<std::string> Set;
        for (std::string const & strPath : arrPaths)
            Set.insert(strPath);
        std::size_t uFound = 0;
        for (std::string const & strPath : arrPaths)
            uFound += Set.count(strPath);
        benchmark::DoNotOptimize(uFound);
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_Baseline_UnorderedSetInsertFind)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);
