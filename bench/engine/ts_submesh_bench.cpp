// Sub-mesh hierarchy: building the octree of a 100,000-triangle sub-mesh
// (centroids, octants, the index list rewritten octant by octant, the skip
// tree filled and the indices written back) against a std::sort of the same
// 100,000 centroids; and a nearest-hit ray test through the hierarchy
// against the same triangle test over every triangle in a plain loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_ray.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/ts_benchscale.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    // Deriving from the admin gives access to its static device pointer. The pointer is shared by
    // the whole process, so whoever sets it must clear it before the device goes.
    class eCSubMeshBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // The count shrinks with c_iSizeScale: at a scale of 10 the benchmarks run on 10,000
    // triangles, whatever the 100k in their names says.
    TSU32 Triangles()
    {
        return 100000u / static_cast<TSU32>(c_iSizeScale);
    }

    // Triangles of 20 units facing z, scattered over a 1,000-unit cube (a
    // fixed sequence).
    std::vector<TSF32> const & Positions()
    {
        static std::vector<TSF32> const s_arrPositions = []
        {
            std::vector<TSF32> arrPositions;
            TSU32              u32State = 12345;
            auto               Next     = [&u32State]
            {
                // Unsigned arithmetic wraps at 32 bits, which is well defined and gives the same
                // sequence on every platform.
                u32State = u32State * 1664525u + 1013904223u;
                // The upper 24 bits fit a float exactly, so the quotient stays below 1 and the
                // result lies in 0 to 1,000, with 1,000 itself excluded.
                return static_cast<TSF32>(u32State >> 8) / static_cast<TSF32>(1u << 24) * 1000.0f;
            };
            for (TSU32 t = 0; t < Triangles(); ++t)
            {
                // Separate declarations fix the order of the three draws; as arguments of one call
                // they could be evaluated in any order.
                TSF32 const fX = Next(), fY = Next(), fZ = Next();
                // Nine floats per triangle, three corners in a row. A start of (100, 200, 300)
                // gives the other corners (120, 200, 300) and (100, 220, 300), so x and y can
                // reach just under 1,020.
                arrPositions.insert(arrPositions.end(), {fX, fY, fZ, fX + 20.0f, fY, fZ, fX, fY + 20.0f, fZ});
            }
            return arrPositions;
        }();
        return s_arrPositions;
    }

    struct SSubMeshScene
    {
        // Writes the triangles as a mesh data block and reads it back through the resource's own
        // loader, then lays one sub-mesh over all of it. Each early return leaves m_bReady false.
        SSubMeshScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCSubMeshBenchContexts::SetDevice(m_Device.m_pDevice);
            // Two texture coordinates per vertex: 900,000 position floats are 300,000 vertices and
            // need 600,000 values.
            std::vector<TSF32> arrUVs(Positions().size() / 3 * 2, 0.0f);
            std::vector<TSU32> arrIndices(Positions().size() / 3);
            // Triangles share no vertices, so the index list simply counts up.
            for (TSU32 i = 0; i < arrIndices.size(); ++i)
                arrIndices[i] = i;
            std::string const strBlock = SMeshBlock::Triangles(Positions(), arrUVs, arrIndices).Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            // Writing leaves the position at the end of the block; reading has to start at its
            // beginning.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("bench._xmsh")))
                return;
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetIndexCount(static_cast<TSU32>(arrIndices.size()));
            SubMesh.SetVertexCount(m_Mesh.GetVertexCount());
            m_bReady = true;
        }
        ~SSubMeshScene()
        {
            // The mesh gives up its data while the device is still set. Leaving this to the
            // member's destructor would be too late, as that runs after the pointer has been
            // cleared.
            m_Mesh.OnUnloadData();
            eCSubMeshBenchContexts::SetDevice(nullptr);
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device or no mesh");
            return m_bReady;
        }
        // Valid only after Ready has returned true, since the constructor may have stopped before
        // adding the sub-mesh.
        eCSubMesh & SubMesh() { return m_Mesh.AccessSubMeshes()[0]; }

        // Declared before the mesh and therefore destroyed after it.
        SBenchDevice    m_Device;
        eCMeshResource2 m_Mesh;
        bool            m_bReady = false;
    };

    void BM_SubMesh_UpdateQuadTree100k(benchmark::State & a_State)
    {
        SSubMeshScene Scene;
        if (!Scene.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            // Each iteration rebuilds the same sub-mesh, so later builds start from the state the
            // previous one left behind.
            Scene.SubMesh().UpdateQuadTree(&Scene.m_Mesh);
            benchmark::DoNotOptimize(Scene.SubMesh().GetHierarchy().GetNodeCount());
        }
        a_State.counters["nodes"] = static_cast<double>(Scene.SubMesh().GetHierarchy().GetNodeCount());
    }
    BENCHMARK(BM_SubMesh_UpdateQuadTree100k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SortCentroids100k(benchmark::State & a_State)
    {
        std::vector<TSF32> const & arrPositions = Positions();
        std::vector<bCVector>      arrCentroids;
        // Comparing i + 9 with the size avoids the unsigned underflow of size - 9 on a short list.
        // The corners from (100, 200, 300) average to about (106.7, 206.7, 300).
        for (std::size_t i = 0; i + 9 <= arrPositions.size(); i += 9)
            arrCentroids.emplace_back((arrPositions[i] + arrPositions[i + 3] + arrPositions[i + 6]) / 3.0f,
                                      (arrPositions[i + 1] + arrPositions[i + 4] + arrPositions[i + 7]) / 3.0f,
                                      (arrPositions[i + 2] + arrPositions[i + 5] + arrPositions[i + 8]) / 3.0f);
        for (auto _ : a_State)
        {
            // The sort works in place; without a new copy, every iteration after the first would
            // sort a list already in order.
            std::vector<bCVector> arrSorted = arrCentroids;
            std::sort(arrSorted.begin(), arrSorted.end(),
                      [](bCVector const & a_A, bCVector const & a_B) { return a_A.GetX() < a_B.GetX(); });
            benchmark::DoNotOptimize(arrSorted.data());
        }
    }
    BENCHMARK(BM_Baseline_SortCentroids100k)->Unit(benchmark::kMillisecond);

    // 64 rays from in front of the cube straight through it along z.
    std::vector<bCUnitedRay> Rays()
    {
        // The rays stand 15 units apart, from x = 7 to x = 952 at y = 500. They start 1,000 units
        // in front of the cube, and as the direction has length 1, hits lie at distances between
        // 1,000 and 2,000.
        std::vector<bCUnitedRay> arrRays;
        for (TSI32 i = 0; i < 64; ++i)
            arrRays.emplace_back(bCVector(15.0f * static_cast<TSF32>(i) + 7.0f, 500.0f, 2000.0f),
                                 bCVector(0.0f, 0.0f, -1.0f), bCUnitedRay::bERayExtension_Positive);
        return arrRays;
    }

    void BM_SubMesh_IntersectsRayNearest100k(benchmark::State & a_State)
    {
        SSubMeshScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // The hierarchy has to exist before the first ray; building it here keeps it out of the
        // measured time.
        Scene.SubMesh().UpdateQuadTree(&Scene.m_Mesh);
        std::vector<bCUnitedRay> const arrRays = Rays();
        TSU32                          u32Hits = 0;
        for (auto _ : a_State)
            for (bCUnitedRay const & Ray : arrRays)
            {
                // A new description for each ray, so that no result of the previous ray can
                // influence the next.
                eSRayIntersectionDesc Desc;
                Desc.m_HitMode             = 2;
                // The ray is given in the mesh's own space; the identity matrix passed below makes
                // that the same as world space.
                Desc.m_LocalRay            = Ray;
                eCCollisionDescMesh * pHit = nullptr;
                if (Scene.SubMesh().IntersectsRay(&Scene.m_Mesh, Desc, bCMatrix::GetIdentity(), &pHit, 0))
                    ++u32Hits;
                // Goes by the pointer and not by the return value, so a description handed out is
                // released in either case and none pile up over the iterations.
                if (pHit)
                    pHit->ReleaseReference();
            }
        // Hits per pass over the 64 rays, computed as in the baseline below, so that the two
        // counters can be compared directly.
        a_State.counters["hits"] = static_cast<double>(u32Hits) / static_cast<double>(a_State.iterations());
    }
    BENCHMARK(BM_SubMesh_IntersectsRayNearest100k)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_RayEveryTriangle100k(benchmark::State & a_State)
    {
        std::vector<TSF32> const &     arrPositions = Positions();
        std::vector<bCUnitedRay> const arrRays      = Rays();
        TSU32                          u32Hits      = 0;
        for (auto _ : a_State)
            for (bCUnitedRay const & Ray : arrRays)
            {
                // Starts at infinity so that the first hit is accepted. At full size a ray crosses
                // about 20 triangles on average (100,000 of 200 square units each over a million),
                // so keeping the nearest is real work.
                TSF32 fBest = g_fPosInfinity;
                bool  bHit  = false;
                for (std::size_t i = 0; i + 9 <= arrPositions.size(); i += 9)
                {
                    bCVector const aCorners[3] = {
                        bCVector(arrPositions[i], arrPositions[i + 1], arrPositions[i + 2]),
                        bCVector(arrPositions[i + 3], arrPositions[i + 4], arrPositions[i + 5]),
                        bCVector(arrPositions[i + 6], arrPositions[i + 7], arrPositions[i + 8])};
                    TSF32 fT = 0.0f;
                    // fT is looked at only after a hit. With <=, the later of two triangles at the
                    // same distance wins, which changes neither fBest nor the count.
                    if (Ray.Intersects(aCorners, static_cast<bCTriangle::bESides>(3), fT) && fT <= fBest)
                    {
                        fBest = fT;
                        bHit  = true;
                    }
                }
                // Counts a ray once however many triangles it crosses, so an iteration adds at
                // most 64.
                u32Hits += bHit ? 1 : 0;
            }
        a_State.counters["hits"] = static_cast<double>(u32Hits) / static_cast<double>(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_RayEveryTriangle100k)->Unit(benchmark::kMicrosecond);
} // namespace
