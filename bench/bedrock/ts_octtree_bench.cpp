#include "bedrock/math/3d/ts_octtree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

// The octree against the plain alternative, a linear scan of a
// std::vector<bCBox>: 100k entries in a world of 1024³, 10k moves and 10k
// box queries per iteration.

namespace
{
    constexpr int   c_iEntries = 100000;
    constexpr int   c_iBatch   = 10000;
    constexpr float c_fWorld   = 1024.0f;

    struct Lcg
    {
        unsigned state;
        float    Next(float a_fRange)
        {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f * a_fRange;
        }
        bCBox Box(float a_fMaxSize)
        {
            bCVector const vecMin(Next(c_fWorld), Next(c_fWorld), Next(c_fWorld));
            return bCBox(vecMin, vecMin + bCVector(Next(a_fMaxSize), Next(a_fMaxSize), Next(a_fMaxSize)));
        }
    };

    bool Meet(bCBox const & a_A, bCBox const & a_B)
    {
        return a_A.GetMin().GetX() <= a_B.GetMax().GetX() && a_B.GetMin().GetX() <= a_A.GetMax().GetX() &&
               a_A.GetMin().GetY() <= a_B.GetMax().GetY() && a_B.GetMin().GetY() <= a_A.GetMax().GetY() &&
               a_A.GetMin().GetZ() <= a_B.GetMax().GetZ() && a_B.GetMin().GetZ() <= a_A.GetMax().GetZ();
    }

    struct Entry : public bCOctTreeEntryBase
    {
        explicit Entry(bCBox const & a_Box) : bCOctTreeEntryBase(a_Box) {}
        unsigned seen = 0;
    };

    // The tree and the same boxes in a vector, built once.
    struct World
    {
        std::unique_ptr<bCOctTree>          tree;
        std::vector<std::unique_ptr<Entry>> entries;
        std::vector<bCBox>                  boxes;
        std::vector<bCBox>                  queries;
        std::vector<bCBox>                  moves;

        World()
        {
            Lcg Random{1};
            tree = std::make_unique<bCOctTree>(bCBox(bCVector(0.0f), bCVector(c_fWorld)));
            for (int i = 0; i < c_iEntries; ++i)
            {
                entries.push_back(std::make_unique<Entry>(Random.Box(4.0f)));
                boxes.push_back(entries.back()->GetBox());
                tree->AddEntry(entries.back().get());
            }
            for (int i = 0; i < c_iBatch; ++i)
            {
                queries.push_back(Random.Box(32.0f));
                moves.push_back(Random.Box(4.0f));
            }
        }
        ~World()
        {
            for (auto & p : entries)
                tree->RemoveEntry(p.get());
        }
    };

    World & GetWorld()
    {
        static World s_World;
        return s_World;
    }

    unsigned  g_uStamp = 0;
    long long g_iHits  = 0;
    void      CountDistinct(bCOctTreeEntryBase * a_pEntry)
    {
        Entry * pEntry = static_cast<Entry *>(a_pEntry);
        if (pEntry->seen != g_uStamp)
        {
            pEntry->seen = g_uStamp;
            ++g_iHits;
        }
    }

    long long TreeQueries(World & a_World, size_t a_uCount)
    {
        g_iHits = 0;
        for (size_t i = 0; i < a_uCount; ++i)
        {
            ++g_uStamp;
            a_World.tree->Traverse(&CountDistinct, a_World.queries[i]);
        }
        return g_iHits;
    }

    long long LinearQueries(World const & a_World, size_t a_uCount)
    {
        long long iHits = 0;
        for (size_t i = 0; i < a_uCount; ++i)
            for (bCBox const & Box : a_World.boxes)
                iHits += Meet(Box, a_World.queries[i]);
        return iHits;
    }

    void BM_OctTree_BoxTraversal10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        // Both must find the same entries before either is timed (checked on
        // the first thousand queries, to keep the short CI run short).
        long long const iTree = TreeQueries(Scene, 1000);
        long long const iScan = LinearQueries(Scene, 1000);
        if (iTree != iScan)
        {
            std::fprintf(stderr, "octree found %lld hits, the linear scan %lld\n", iTree, iScan);
            std::abort();
        }
        long long iHits = 0;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(iHits = TreeQueries(Scene, Scene.queries.size()));
        a_State.counters["hits"] = static_cast<double>(iHits);
    }
    BENCHMARK(BM_OctTree_BoxTraversal10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorScan10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(LinearQueries(Scene, Scene.queries.size()));
    }
    BENCHMARK(BM_Baseline_VectorScan10k)->Unit(benchmark::kMillisecond);

    // 10k moves, each to a new random place and back, so the world stays
    // the same from one iteration to the next.
    void BM_OctTree_Move10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iBatch; ++i)
            {
                Entry &     Mover = *Scene.entries[static_cast<size_t>(i) * 7 % c_iEntries];
                bCBox const Home  = Mover.GetBox();
                Scene.tree->MoveEntry(&Mover, Scene.moves[static_cast<size_t>(i)]);
                Scene.tree->MoveEntry(&Mover, Home);
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iBatch * 2);
    }
    BENCHMARK(BM_OctTree_Move10k)->Unit(benchmark::kMillisecond);

    // The vector's move is a store; a query after it still scans everything.
    void BM_Baseline_VectorMove10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iBatch; ++i)
            {
                bCBox &     Box  = Scene.boxes[static_cast<size_t>(i) * 7 % c_iEntries];
                bCBox const Home = Box;
                Box              = Scene.moves[static_cast<size_t>(i)];
                benchmark::DoNotOptimize(Box);
                Box = Home;
                benchmark::ClobberMemory();
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iBatch * 2);
    }
    BENCHMARK(BM_Baseline_VectorMove10k)->Unit(benchmark::kMillisecond);

    void BM_OctTree_Build100k(benchmark::State & a_State)
    {
        std::vector<std::unique_ptr<Entry>> arrEntries;
        Lcg                                 Random{2};
        for (int i = 0; i < c_iEntries; ++i)
            arrEntries.push_back(std::make_unique<Entry>(Random.Box(4.0f)));
        for (auto _ : a_State)
        {
            bCOctTree Tree(bCBox(bCVector(0.0f), bCVector(c_fWorld)));
            for (auto & p : arrEntries)
                Tree.AddEntry(p.get());
            for (auto & p : arrEntries)
                Tree.RemoveEntry(p.get());
        }
    }
    BENCHMARK(BM_OctTree_Build100k)->Unit(benchmark::kMillisecond);
} // namespace
