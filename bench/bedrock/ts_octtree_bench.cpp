/*
 * Times queries, moves and building of an octree, with a uniform grid as the baseline for queries
 * and moves. One shared World, built on first use, holds the same boxes in the tree, in a plain
 * vector and in the grid. The query benchmark first compares the hit counts of tree, grid and
 * linear scan and aborts when they differ. Tree and grid queries count a box once per query by
 * stamping it with the query's number. The move benchmarks put each box back, so the order in
 * which the benchmarks run does not change the world; the build benchmark uses its own tree and
 * entries.
 */
#include "bedrock/math/3d/ts_octtree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

// The octree against a simple uniform grid of the same boxes (64³ cells of
// 16 units, each box listed in every cell it touches): 100k entries in a
// world of 1024³, 10k moves and 10k box queries per iteration. A linear scan
// of all boxes only checks that the tree finds what it must.

namespace
{
    // One iteration handles a tenth as many moves or queries as there are entries.
    constexpr int   c_iEntries = 100000 / c_iSizeScale;
    constexpr int   c_iBatch   = 10000 / c_iSizeScale;
    constexpr float c_fWorld   = 1024.0f;

    // Repeatable random numbers: the same seed gives the same world in every run of one build.
    struct Lcg
    {
        unsigned state;
        float    Next(float a_fRange)
        {
            // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The upper 24
            // bits fit a float exactly, so the quotient stays below 1. Seed 1 gives state
            // 1015568748, shifted 3967065, or about 0.236, which is 242.1 for a range of 1024.
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f * a_fRange;
        }
        bCBox Box(float a_fMaxSize)
        {
            // C++ leaves the order of these calls open, so another compiler may give the numbers
            // to other axes. The comparison still holds, as tree, vector and grid all get the
            // finished box.
            bCVector const vecMin(Next(c_fWorld), Next(c_fWorld), Next(c_fWorld));
            return bCBox(vecMin, vecMin + bCVector(Next(a_fMaxSize), Next(a_fMaxSize), Next(a_fMaxSize)));
        }
    };

    // Boxes that only touch count as meeting. The linear scan and the grid both use this test, and
    // the tree's count is checked against it.
    bool Meet(bCBox const & a_A, bCBox const & a_B)
    {
        return a_A.GetMin().GetX() <= a_B.GetMax().GetX() && a_B.GetMin().GetX() <= a_A.GetMax().GetX() &&
               a_A.GetMin().GetY() <= a_B.GetMax().GetY() && a_B.GetMin().GetY() <= a_A.GetMax().GetY() &&
               a_A.GetMin().GetZ() <= a_B.GetMax().GetZ() && a_B.GetMin().GetZ() <= a_A.GetMax().GetZ();
    }

    struct Entry : public bCOctTreeEntryBase
    {
        explicit Entry(bCBox const & a_Box) : bCOctTreeEntryBase(a_Box) {}
        // Number of the last query that counted this entry. The stamp is raised before each query,
        // so the first query already differs from 0.
        unsigned seen = 0;
    };

    // Boxes listed in the cells of a uniform grid.
    struct Grid
    {
        static constexpr int   c_iCells = 64;
        static constexpr float c_fCell  = c_fWorld / c_iCells;

        std::vector<std::vector<int>> cells = std::vector<std::vector<int>>(c_iCells * c_iCells * c_iCells);
        std::vector<unsigned>         stamps;
        unsigned                      stamp = 0;

        // Clamps to the border cells, since a box may reach past the world's edge: 100 lies in
        // cell 6 (100 / 16 = 6.25), while 1027 would give 64 and is put into 63.
        static int Cell(float a_fValue)
        {
            int const iCell = static_cast<int>(a_fValue / c_fCell);
            return iCell < 0 ? 0 : (iCell >= c_iCells ? c_iCells - 1 : iCell);
        }
        // Calls a_Do with the index of each cell from the minimum's to the maximum's, both
        // included; x runs fastest, so x = 1, y = 2, z = 3 is (3 * 64 + 2) * 64 + 1 = 12417. An
        // entry under 4 units long touches at most two cells per axis, eight in all.
        template <typename F> static void ForCells(bCBox const & a_Box, F && a_Do)
        {
            for (int z = Cell(a_Box.GetMin().GetZ()); z <= Cell(a_Box.GetMax().GetZ()); ++z)
                for (int y = Cell(a_Box.GetMin().GetY()); y <= Cell(a_Box.GetMax().GetY()); ++y)
                    for (int x = Cell(a_Box.GetMin().GetX()); x <= Cell(a_Box.GetMax().GetX()); ++x)
                        a_Do((z * c_iCells + y) * c_iCells + x);
        }
        void Add(int a_iEntry, bCBox const & a_Box)
        {
            ForCells(a_Box, [&](int a_iCell) { cells[static_cast<size_t>(a_iCell)].push_back(a_iEntry); });
            // Stamps grow with the highest entry number; new ones start at 0, which differs from
            // the first query's stamp of 1.
            if (stamps.size() <= static_cast<size_t>(a_iEntry))
                stamps.resize(static_cast<size_t>(a_iEntry) + 1, 0);
        }
        // a_Box must be the box the entry was added with, because the cells are worked out from it
        // again and the entry is expected in each of them.
        void Remove(int a_iEntry, bCBox const & a_Box)
        {
            ForCells(a_Box,
                     [&](int a_iCell)
                     {
                         std::vector<int> & Cell = cells[static_cast<size_t>(a_iCell)];
                         // The last number takes the place of the removed one, which avoids
                         // shifting the rest but changes the order: {5, 8, 2} without 5 becomes
                         // {2, 8}.
                         auto               it   = std::find(Cell.begin(), Cell.end(), a_iEntry);
                         *it                     = Cell.back();
                         Cell.pop_back();
                     });
        }
        // Distinct boxes that meet the query.
        long long Query(std::vector<bCBox> const & a_arrBoxes, bCBox const & a_Query)
        {
            ++stamp;
            long long iHits = 0;
            ForCells(a_Query,
                     [&](int a_iCell)
                     {
                         for (int iEntry : cells[static_cast<size_t>(a_iCell)])
                             if (stamps[static_cast<size_t>(iEntry)] != stamp)
                             {
                                 // Stamped before the test, so a box listed in several of the
                                 // query's cells is tested once, whether it meets the query or
                                 // not.
                                 stamps[static_cast<size_t>(iEntry)] = stamp;
                                 iHits += Meet(a_arrBoxes[static_cast<size_t>(iEntry)], a_Query);
                             }
                     });
            return iHits;
        }
    };

    // The tree, the same boxes in a vector and in a grid, built once.
    struct World
    {
        std::unique_ptr<bCOctTree>          tree;
        std::vector<std::unique_ptr<Entry>> entries;
        std::vector<bCBox>                  boxes;
        std::vector<bCBox>                  queries;
        std::vector<bCBox>                  moves;
        Grid                                grid;

        World()
        {
            Lcg Random{1};
            tree = std::make_unique<bCOctTree>(bCBox(bCVector(0.0f), bCVector(c_fWorld)));
            for (int i = 0; i < c_iEntries; ++i)
            {
                entries.push_back(std::make_unique<Entry>(Random.Box(4.0f)));
                // Taken from the entry itself, so vector and grid hold exactly the box the tree
                // works with.
                boxes.push_back(entries.back()->GetBox());
                // The tree gets a bare pointer; the entry stays owned by the entries vector.
                tree->AddEntry(entries.back().get());
                grid.Add(i, boxes.back());
            }
            for (int i = 0; i < c_iBatch; ++i)
            {
                queries.push_back(Random.Box(32.0f));
                moves.push_back(Random.Box(4.0f));
            }
        }
        // Members are destroyed in reverse order, so the entries go before the tree. Taking them
        // out here keeps the tree from being destroyed while it still lists dead entries.
        ~World()
        {
            for (auto & p : entries)
                tree->RemoveEntry(p.get());
        }
    };

    // The benchmarks call this ahead of their timed loops, so building the world is not measured.
    World & GetWorld()
    {
        static World s_World;
        return s_World;
    }

    // CountDistinct is handed to Traverse as a plain function, so the current query's stamp and
    // the running count reach it through these globals.
    unsigned  g_uStamp = 0;
    long long g_iHits  = 0;
    void      CountDistinct(bCOctTreeEntryBase * a_pEntry)
    {
        // The cast holds because the shared tree is filled with Entry objects only.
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
            // A new stamp per query lets an entry count again for the next box, but once within
            // each.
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

    long long GridQueries(World & a_World, size_t a_uCount)
    {
        long long iHits = 0;
        for (size_t i = 0; i < a_uCount; ++i)
            iHits += a_World.grid.Query(a_World.boxes, a_World.queries[i]);
        return iHits;
    }

    void BM_OctTree_BoxTraversal10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        // Both must find the same entries before either is timed (checked on
        // the first thousand queries, to keep the short CI run short).
        long long const iTree = TreeQueries(Scene, 1000);
        // The tree, scan and grid counts each need at least 1000 prepared queries, so c_iSizeScale
        // may not exceed 10 here.
        long long const iScan = LinearQueries(Scene, 1000);
        long long const iGrid = GridQueries(Scene, 1000);
        if (iTree != iScan || iGrid != iScan)
        {
            std::fprintf(stderr, "octree found %lld hits, the grid %lld, the linear scan %lld\n", iTree, iGrid, iScan);
            std::abort();
        }
        long long iHits = 0;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(iHits = TreeQueries(Scene, Scene.queries.size()));
        a_State.counters["hits"] = static_cast<double>(iHits);
    }
    BENCHMARK(BM_OctTree_BoxTraversal10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_GridQueries10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(GridQueries(Scene, Scene.queries.size()));
    }
    BENCHMARK(BM_Baseline_GridQueries10k)->Unit(benchmark::kMillisecond);

    // 10k moves, each to a new random place and back, so the world stays
    // the same from one iteration to the next.
    void BM_OctTree_Move10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iBatch; ++i)
            {
                // Steps of 7 spread the moves over the entries without hitting one twice: the
                // highest index, 9999 * 7 = 69993, is still below 100000.
                Entry &     Mover = *Scene.entries[static_cast<size_t>(i) * 7 % c_iEntries];
                bCBox const Home  = Mover.GetBox();
                Scene.tree->MoveEntry(&Mover, Scene.moves[static_cast<size_t>(i)]);
                Scene.tree->MoveEntry(&Mover, Home);
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iBatch * 2);
    }
    BENCHMARK(BM_OctTree_Move10k)->Unit(benchmark::kMillisecond);

    // The grid's move: out of the old cells, into the new ones, and back.
    void BM_Baseline_GridMove10k(benchmark::State & a_State)
    {
        World & Scene = GetWorld();
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iBatch; ++i)
            {
                int const   iEntry = static_cast<int>(static_cast<size_t>(i) * 7 % c_iEntries);
                // A reference into the shared vector, as Query tests against these boxes. Remove
                // has to run before the box is overwritten, because it finds the cells from the
                // old one.
                bCBox &     Box    = Scene.boxes[static_cast<size_t>(iEntry)];
                bCBox const Home   = Box;
                Scene.grid.Remove(iEntry, Box);
                Box = Scene.moves[static_cast<size_t>(i)];
                Scene.grid.Add(iEntry, Box);
                Scene.grid.Remove(iEntry, Box);
                Box = Home;
                Scene.grid.Add(iEntry, Box);
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iBatch * 2);
    }
    BENCHMARK(BM_Baseline_GridMove10k)->Unit(benchmark::kMillisecond);

    // Entries are made outside the timing; an iteration covers creating the tree, adding all
    // entries, removing them and destroying the tree. The removal is part of it because the
    // entries outlive each tree and are added again to the next.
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
