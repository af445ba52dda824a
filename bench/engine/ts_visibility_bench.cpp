// Render-op sort: 100,000 ops in the solid order but for one neighbour pair
// in a hundred swapped (frame-to-frame lists are nearly sorted), sorted by
// the render op's own sort against std::sort with the same comparator.
// Each iteration restores the unsorted list first, in both.
//
// Beam-tree box cull: 1 M random boxes culled against the view volume of a
// camera as a beam tree of its six planes, and against the same beam tree
// cut by occluder quads (about 40 occluder planes), against
// bCFrustum::Intersects(box) with the camera's six planes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector4.h"
#include "bench/ts_benchscale.h"
#include "engine/components/visibility/ts_beamtree.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    // The benchmark names give the full sizes; with a scale of 10 the runs use 10,000 ops and
    // 100,000 boxes.
    constexpr int c_iOps   = 100000 / c_iSizeScale;
    constexpr int c_iBoxes = 1000000 / c_iSizeScale;

    // Built on first use and then kept, so both sorts start from the same list. The fixed seed
    // repeats the same random numbers in every run.
    std::vector<eCRenderOp2> const & NearlySortedOps()
    {
        static std::vector<eCRenderOp2> const s_arrOps = []
        {
            std::vector<eCRenderOp2> arrOps(c_iOps);
            std::mt19937             Random(11);
            for (eCRenderOp2 & Op : arrOps)
            {
                eSMaterialSortKey Key;
                // 300 materials and 4 priorities allow 1,200 pairings, so with 100,000 ops many
                // share both values.
                Key.m_u32MaterialID     = Random() % 300;
                Key.m_bHasShader        = TSTrue;
                Key.m_u32RenderPriority = Random() % 4;
                // The mask keeps the low 24 bits, for values from 0 to 16,777,215.
                Op.Create(&Key, nullptr, 0, Random() & 0xFFFFFF);
            }
            std::sort(arrOps.begin(), arrOps.end(), eCRenderOp2::IsBeforeSolid);
            // Swaps elements 0 and 1, 100 and 101, and so on: 1,000 pairs in 100,000 ops. Testing
            // i + 1 against the size keeps the second index in range and also holds for an empty
            // list.
            for (std::size_t i = 0; i + 1 < arrOps.size(); i += 100)
                std::swap(arrOps[i], arrOps[i + 1]);
            return arrOps;
        }();
        return s_arrOps;
    }

    void BM_RenderOp_SortNearlySorted100000(benchmark::State & a_State)
    {
        std::vector<eCRenderOp2> const & arrInput = NearlySortedOps();
        std::vector<eCRenderOp2>         arrOps(arrInput.size());
        for (auto _ : a_State)
        {
            // Without the copy, the second iteration would already be given a sorted list. The
            // baseline makes the same copy, so it weighs equally on both.
            std::copy(arrInput.begin(), arrInput.end(), arrOps.begin());
            eCRenderOp2::Sort(arrOps.data(), static_cast<TSI32>(arrOps.size()), eCRenderOp2::eESortOrder_Solid);
            benchmark::DoNotOptimize(arrOps.data());
        }
        // Looks at the last iteration's result with the comparator the baseline sorts by, outside
        // the timing.
        if (!std::is_sorted(arrOps.begin(), arrOps.end(), eCRenderOp2::IsBeforeSolid))
            a_State.SkipWithError("the ops did not come out sorted");
        a_State.SetItemsProcessed(a_State.iterations() * c_iOps);
    }
    BENCHMARK(BM_RenderOp_SortNearlySorted100000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_StdSortNearlySorted100000(benchmark::State & a_State)
    {
        std::vector<eCRenderOp2> const & arrInput = NearlySortedOps();
        std::vector<eCRenderOp2>         arrOps(arrInput.size());
        for (auto _ : a_State)
        {
            std::copy(arrInput.begin(), arrInput.end(), arrOps.begin());
            std::sort(arrOps.begin(), arrOps.end(), eCRenderOp2::IsBeforeSolid);
            benchmark::DoNotOptimize(arrOps.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iOps);
    }
    BENCHMARK(BM_Baseline_StdSortNearlySorted100000)->Unit(benchmark::kMicrosecond);

    // A camera at the origin looking along +Z, 90 degrees, near 10, far
    // 10,000, as a view-projection matrix (row vectors).
    bCMatrix ViewProjection()
    {
        bCMatrix matResult;
        matResult.SetIdentity();
        TSF32 const fNear = 10.0f, fFar = 10000.0f;
        // With near 10 and far 10,000 these two entries are about 1.001 and -10.01. A depth of 10
        // then gives 0, and a depth of 10,000 gives 10,000, which becomes 1 after division by w.
        matResult(2, 2) = fFar / (fFar - fNear);
        matResult(3, 2) = -fNear * fFar / (fFar - fNear);
        // These two entries make w equal to z. With x and y left unscaled, a point is in view
        // sideways while |x| and |y| do not exceed z, which is the 90 degree opening.
        matResult(2, 3) = 1.0f;
        matResult(3, 3) = 0.0f;
        return matResult;
    }

    // Boxes of 10 to 200 across, centred in the cube around the view volume.
    std::vector<bCBox> const & RandomBoxes()
    {
        // One list, built on first use, serves both beam-tree runs and the frustum baseline.
        static std::vector<bCBox> const s_arrBoxes = []
        {
            std::vector<bCBox>                    arrBoxes;
            std::mt19937                          Random(5);
            std::uniform_real_distribution<TSF32> Position(-10000.0f, 10000.0f);
            std::uniform_real_distribution<TSF32> Size(5.0f, 100.0f);
            for (int i = 0; i < c_iBoxes; ++i)
            {
                // x and y range over -10,000 to 10,000. Depth is halved and shifted to 0 to
                // 10,000, so no centre lies behind the camera, though a box near 0 can reach
                // behind it.
                bCVector const vecCenter(Position(Random), Position(Random), Position(Random) * 0.5f + 5000.0f);
                TSF32 const    fHalf = Size(Random);
                arrBoxes.emplace_back(vecCenter - bCVector(fHalf), vecCenter + bCVector(fHalf));
            }
            return arrBoxes;
        }();
        return s_arrBoxes;
    }

    // Keeps one tree for each variant and builds it at the first request; a tree that is no longer
    // empty is returned as it stands. Repeated calls of a benchmark therefore do not add the
    // occluders again.
    eCBeamTree const & ViewTree(TSBool a_bOccluders)
    {
        static eCBeamTree s_arrTrees[2];
        eCBeamTree &      Tree = s_arrTrees[a_bOccluders ? 1 : 0];
        if (Tree.IsEmpty())
        {
            Tree.Init(ViewProjection(), TSFalse);
            if (a_bOccluders)
            {
                // Eight quads facing the camera at various depths: four edge
                // planes and a supporting plane each.
                bCVector4 const vecZ(0.0f, 0.0f, 1.0f, 0.0f);
                // Six view planes and eight quads of five planes come to 46. The loop ends at that
                // count or after the eighth quad, whichever is first.
                for (int i = 0; Tree.GetPlaneCount() < 46 && i < 8; ++i)
                {
                    // Four columns at x -2250 to 2250 and two rows at y -750 and 750, each quad
                    // 400 deeper than the last. Quad 5 is centred at -750, 750, 5000. Quads are
                    // 1,000 wide at a spacing of 1,500, which leaves gaps to see through.
                    TSF32 const    fX         = static_cast<TSF32>((i % 4) * 1500 - 2250);
                    TSF32 const    fY         = static_cast<TSF32>((i / 4) * 1500 - 750);
                    TSF32 const    fZ         = 3000.0f + static_cast<TSF32>(i) * 400.0f;
                    bCVector const arrQuad[4] = {bCVector(fX - 500, fY - 500, fZ), bCVector(fX - 500, fY + 500, fZ),
                                                 bCVector(fX + 500, fY + 500, fZ), bCVector(fX + 500, fY - 500, fZ)};
                    // The normal points along -Z, back towards the camera at the origin.
                    Tree.AddPoly(arrQuad, 4, bCVector(0, 0, -1), bCVector(0, 0, 0), vecZ, TSFalse, nullptr, TSFalse);
                }
            }
        }
        return Tree;
    }

    // Boxes and tree are fetched before the loop, so building them is not timed.
    void BeamTreeCull(benchmark::State & a_State, TSBool a_bOccluders)
    {
        std::vector<bCBox> const & arrBoxes = RandomBoxes();
        eCBeamTree const &         Tree     = ViewTree(a_bOccluders);
        for (auto _ : a_State)
        {
            TSI32 iVisible = 0;
            // The comparison adds 1 for any result but outside, so partly covered boxes count as
            // visible.
            for (bCBox const & Box : arrBoxes)
                iVisible += Tree.Cull(Box) != eCBeamTree::eECull_Outside;
            benchmark::DoNotOptimize(iVisible);
        }
        // Reports the planes the tree really holds, since the number in the benchmark's name is
        // approximate.
        a_State.counters["planes"] = Tree.GetPlaneCount();
        a_State.SetItemsProcessed(a_State.iterations() * c_iBoxes);
    }

    void BM_BeamTree_CullBoxes6Planes(benchmark::State & a_State)
    {
        BeamTreeCull(a_State, TSFalse);
    }
    BENCHMARK(BM_BeamTree_CullBoxes6Planes)->Unit(benchmark::kMillisecond);

    void BM_BeamTree_CullBoxes40OccluderPlanes(benchmark::State & a_State)
    {
        BeamTreeCull(a_State, TSTrue);
    }
    BENCHMARK(BM_BeamTree_CullBoxes40OccluderPlanes)->Unit(benchmark::kMillisecond);

    void BM_Baseline_FrustumIntersectsBoxes(benchmark::State & a_State)
    {
        std::vector<bCBox> const & arrBoxes = RandomBoxes();
        bCFrustum                  Frustum;
        // Taken from the same matrix as the beam trees, so all three runs cull against the same
        // view volume. Planes are set and normalized once, before the timing.
        Frustum.SetFrustum(ViewProjection());
        Frustum.Normalize();
        for (auto _ : a_State)
        {
            TSI32 iVisible = 0;
            for (bCBox const & Box : arrBoxes)
                iVisible += Frustum.Intersects(Box);
            benchmark::DoNotOptimize(iVisible);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iBoxes);
    }
    BENCHMARK(BM_Baseline_FrustumIntersectsBoxes)->Unit(benchmark::kMillisecond);
} // namespace
