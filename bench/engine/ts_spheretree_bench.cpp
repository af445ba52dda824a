// Sphere-tree leaves removed while they wait in the integration queue, as a
// prefetch admin does when many tracked entities are released between two
// frames: n leaves added, then all removed in a shuffled order before the
// queue runs. Baseline: the same n leaves added to a new tree, without
// removals. Each removal costs the same whatever n (the
// entry's place is kept with the node), so the pair's ratio stays flat from
// 10,000 to 100,000 leaves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/scene/ts_spheretree.h"

namespace
{
    constexpr float s_fMargin = 500.0f, s_fMin = 2048.0f, s_fMax = 262144.0f;

    std::vector<bCSphere> Spheres(int a_iCount)
    {
        std::mt19937                          Random(2026);
        std::uniform_real_distribution<float> Place(-2000000.0f, 2000000.0f);
        std::vector<bCSphere>                 arrSpheres;
        for (int i = 0; i < a_iCount; ++i)
            arrSpheres.emplace_back(bCVector(Place(Random), Place(Random), 0.0f), 3000.0f);
        return arrSpheres;
    }

    void BM_SphereTree_RemoveQueuedLeaves(benchmark::State & a_State)
    {
        int const                   iCount     = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        std::vector<bCSphere> const arrSpheres = Spheres(iCount);
        std::vector<int>            arrOrder(static_cast<std::size_t>(iCount));
        for (int i = 0; i < iCount; ++i)
            arrOrder[static_cast<std::size_t>(i)] = i;
        std::shuffle(arrOrder.begin(), arrOrder.end(), std::mt19937(7));
        eTSphereTree<int> Tree;
        std::vector<int>  arrLeaves(static_cast<std::size_t>(iCount));
        for (auto _ : a_State)
        {
            Tree.Create(s_fMargin, s_fMin, s_fMax);
            for (int i = 0; i < iCount; ++i)
                arrLeaves[static_cast<std::size_t>(i)] = Tree.Add(arrSpheres[static_cast<std::size_t>(i)], i);
            for (int i : arrOrder)
                Tree.Remove(arrLeaves[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(Tree.GetNodeCount());
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_SphereTree_RemoveQueuedLeaves)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_AddQueuedLeavesOnly(benchmark::State & a_State)
    {
        int const                   iCount     = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        std::vector<bCSphere> const arrSpheres = Spheres(iCount);
        eTSphereTree<int>           Tree;
        for (auto _ : a_State)
        {
            Tree.Create(s_fMargin, s_fMin, s_fMax);
            for (int i = 0; i < iCount; ++i)
                benchmark::DoNotOptimize(Tree.Add(arrSpheres[static_cast<std::size_t>(i)], i));
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_Baseline_AddQueuedLeavesOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
