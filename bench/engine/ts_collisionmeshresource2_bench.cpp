// Welding a collision mesh's positions: the resource's 1,031-bucket table
// against std::unordered_map keyed on the three bit patterns, over 200,000
// vertices of a grid in which every position occurs about six times.

#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/components/resource/ts_collisionmeshresource2.h"

namespace
{
    // Makes the base class's WeldPositions callable from the benchmark; nothing is added or
    // changed.
    class eCBenchCollisionMesh : public eCCollisionMeshResource2
    {
    public:
        using eCCollisionMeshResource2::WeldPositions;
    };

    // 200,000 corners of a 183 x 183 grid's triangles (every corner once per
    // triangle, as a render mesh's sub-mesh may hold them), in centimetres
    // scaled to metres.
    void Corners(bTValArray<bCVector> & a_arrPositions, bTValArray<TSU32> & a_arrIndices)
    {
        int const n = 183;
        // The limit is tested before a cell, not within it, so the last cell is completed: 33,333
        // cells give 199,998 corners, one more gives 200,004. The grid could give 183 * 183 * 6 =
        // 200,934, so the limit ends the loops and not the grid's edge.
        for (int z = 0; z < n && a_arrPositions.GetCount() < 200000; ++z)
            for (int x = 0; x < n && a_arrPositions.GetCount() < 200000; ++x)
            {
                // Multiples of 0.5 are exact in a float, so a corner shared by cells has the same
                // bits from each: 3 * 0.5 + 0.5 equals 4 * 0.5. Welding by bit pattern depends on
                // that.
                TSF32 const    fX = TSF32(x) * 0.5f, fZ = TSF32(z) * 0.5f;
                bCVector const arrCorners[6] = {
                    bCVector(fX, 0, fZ),        bCVector(fX + 0.5f, 0, fZ),        bCVector(fX, 0, fZ + 0.5f),
                    bCVector(fX + 0.5f, 0, fZ), bCVector(fX + 0.5f, 0, fZ + 0.5f), bCVector(fX, 0, fZ + 0.5f)};
                for (bCVector const & v : arrCorners)
                {
                    // The index is taken before the position is added, so index i names position i
                    // until welding.
                    a_arrIndices.Add(static_cast<TSU32>(a_arrPositions.GetCount()));
                    a_arrPositions.Add(v);
                }
            }
    }

    struct SKey
    {
        TSU32 m_arrBits[3];
        // Compares bits, not numbers: 0.0 and -0.0 would be different keys. The grid has no
        // negative values, so the case does not come up.
        bool  operator==(SKey const & o) const { return std::memcmp(m_arrBits, o.m_arrBits, sizeof(m_arrBits)) == 0; }
    };
    struct SKeyHash
    {
        size_t operator()(SKey const & k) const
        {
            return (size_t(k.m_arrBits[0]) * 73856093u) ^ (size_t(k.m_arrBits[1]) * 19349663u) ^
                   (size_t(k.m_arrBits[2]) * 83492791u);
        }
    };
} // namespace

static void BM_CollisionMesh_Weld200k(benchmark::State & a_State)
{
    bTValArray<bCVector> arrPositions;
    bTValArray<TSU32>    arrIndices;
    Corners(arrPositions, arrIndices);
    for (auto _ : a_State)
    {
        // Welding changes both arrays in place, so each iteration needs fresh copies. The baseline
        // makes the same copies, which keeps the two times comparable.
        bTValArray<bCVector> arrP = arrPositions;
        bTValArray<TSU32>    arrI = arrIndices;
        benchmark::DoNotOptimize(eCBenchCollisionMesh::WeldPositions(arrP, arrI));
        benchmark::DoNotOptimize(arrP.GetCount());
    }
}
BENCHMARK(BM_CollisionMesh_Weld200k)->Unit(benchmark::kMillisecond);

static void BM_Baseline_UnorderedMapWeld200k(benchmark::State & a_State)
{
    bTValArray<bCVector> arrPositions;
    bTValArray<TSU32>    arrIndices;
    Corners(arrPositions, arrIndices);
    for (auto _ : a_State)
    {
        bTValArray<bCVector>                      arrP = arrPositions;
        bTValArray<TSU32>                         arrI = arrIndices;
        std::unordered_map<SKey, TSU32, SKeyHash> mapIndices;
        bTValArray<bCVector>                      arrWelded;
        for (TSI32 i = 0; i < arrI.GetCount(); ++i)
        {
            bCVector const & v         = arrP[static_cast<TSI32>(arrI[i])];
            TSF32 const      arrXYZ[3] = {v.GetX(), v.GetY(), v.GetZ()};
            SKey             Key;
            std::memcpy(Key.m_arrBits, arrXYZ, sizeof(arrXYZ));
            // Offers the next free index, which is stored if the key is new; otherwise the index
            // from the first sighting comes back. The first cell's corners get 0, 1, 2, 1, 3, 2,
            // as its two triangles share two corners.
            auto [it, bNew] = mapIndices.try_emplace(Key, static_cast<TSU32>(arrWelded.GetCount()));
            if (bNew)
                arrWelded.Add(v);
            arrI[i] = it->second;
        }
        benchmark::DoNotOptimize(arrWelded.GetCount());
    }
}
BENCHMARK(BM_Baseline_UnorderedMapWeld200k)->Unit(benchmark::kMillisecond);
