// The optimizer's weld, the mesh mender and the navigation-scene reader.
//
// BM_Optimizer_Weld/<n>: the optimizer's mesh pass over n triangles of a
// grid given per corner (positions, normals and two texture sets, each
// corner its own value, as a text reader leaves them: the weld finds the
// shared ones). Baselines: BM_Baseline_CopyCorners/<n>, the same corner
// records copied into the output layout; BM_Baseline_SortUniqueCorners/<n>,
// std::sort and std::unique over the same records.
// BM_MeshMender_Grid/<n>: the mesh build's mend of a texture-mapped grid of
// n triangles. Baseline BM_Baseline_FaceTangents/<n>: a plain per-face
// tangent accumulation over the same mesh.
// BM_SceReader_Zones/<n>: the entity passes of a scene of n zones of 100
// points each. Baseline BM_Baseline_FromCharsSceNumbers/<n>: every number
// of the same text converted with std::from_chars.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ts_benchscale.h"
#include "importer/helpers/ts_importhelper.h"
#include "importer/mender/ts_meshmender.h"
#include "importer/readers/sce/ts_scefilereader.h"
#include "importer/support/ts_bufferreader.h"
#include "importer/support/ts_numberscan.h"
#include "importer/support/ts_scewriter.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
    // One corner record: position, normal, two texture values (40 bytes).
    struct SCorner
    {
        // Ten floats with no padding: 0 to 2 hold the position, 3 to 5 the normal, 6 and 7 the
        // first texture set, 8 and 9 the second. FillReaderBuffers and BM_Baseline_CopyCorners
        // both address the record by these offsets, so a change of order has to reach them too.
        float m_arrValues[10];
        // Compares the values in array order, so the position decides first and the texture sets
        // last. It covers the same ten values as operator==, which is what brings equal records
        // next to each other after std::sort, as std::unique needs.
        bool  operator<(SCorner const & a_Other) const
        {
            return std::lexicographical_compare(m_arrValues, m_arrValues + 10, a_Other.m_arrValues,
                                                a_Other.m_arrValues + 10);
        }
        // Exact comparison without a tolerance. That is enough here because GridCorners computes a
        // shared corner by the same expression from the same integers each time, so its copies
        // agree bit for bit.
        bool operator==(SCorner const & a_Other) const
        {
            return std::equal(m_arrValues, m_arrValues + 10, a_Other.m_arrValues);
        }
    };

    // The corners of a grid of about n triangles.
    std::vector<SCorner> GridCorners(int a_iTriangles)
    {
        // Finds the smallest side whose 2 * side * side triangles reach the request. For 100000,
        // side 223 gives 99458 and is too small, so the result is 224 with 100352 triangles. A
        // request of zero still yields one cell, which keeps the divisions by iSide valid.
        int iSide = 1;
        while (2 * iSide * iSide < a_iTriangles)
            ++iSide;
        std::vector<SCorner> arrCorners;
        // A corner depends on nothing but its grid coordinates and iSide, so neighbouring cells
        // produce identical records for the point they share. The second texture set is the first
        // one times four.
        auto const           Corner = [&](int a_iX, int a_iY)
        {
            float const fU = static_cast<float>(a_iX) / static_cast<float>(iSide);
            float const fV = static_cast<float>(a_iY) / static_cast<float>(iSide);
            return SCorner{{static_cast<float>(a_iX) * 10.0f, 0.0f, static_cast<float>(a_iY) * 10.0f, 0.0f, 1.0f, 0.0f,
                            fU, fV, fU * 4.0f, fV * 4.0f}};
        };
        // Writes six corners a cell, with the two ends of the diagonal given twice. At side 224
        // that makes 301056 records, of which 225 * 225 = 50625 are distinct.
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
                for (auto const & [iX, iY] :
                     {std::array<int, 2>{x, y}, {x + 1, y}, {x + 1, y + 1}, {x + 1, y + 1}, {x, y + 1}, {x, y}})
                    arrCorners.push_back(Corner(iX, iY));
        return arrCorners;
    }

    // Stands in for a text reader that has just finished a mesh. The corner count must be a
    // multiple of three, which GridCorners ensures with its six corners a cell.
    void FillReaderBuffers(CBufferReader & a_Reader, std::vector<SCorner> const & a_arrCorners)
    {
        TSU32 const           n = static_cast<TSU32>(a_arrCorners.size());
        // The buffers are a single shared instance. BM_Optimizer_Weld hands RunMeshPass neither
        // the reader nor the corners, so this shared state is what links the fill to the pass.
        iSImportMeshBuffers & B = iSImportMeshBuffers::GetInstance();
        // BeginMesh is given the number of triangles, while each buffer below is sized by corners,
        // since no value is shared yet.
        a_Reader.BeginMesh(n / 3);
        for (iEImportBuffer enuBuffer :
             {iEImportBuffer_PositionIndices, iEImportBuffer_NormalIndices, iEImportBuffer_UVIndices0,
              iEImportBuffer_UVIndices1, iEImportBuffer_MaterialIds, iEImportBuffer_Positions, iEImportBuffer_Normals,
              iEImportBuffer_UV0, iEImportBuffer_UV1})
            a_Reader.AllocImportBuffer(enuBuffer, n);
        // The bits are added to the mask, so those already set stay set.
        B.m_dwChannels |= 0x2 | 0x4 | 0x80 | 0x100 | 0x8000 | 0x10000 | 0x20000 | 0x400000 | 0x800000;
        // Two components a set, matching the bCVector2 values written in the loop.
        B.m_iUVComponents[0] = B.m_iUVComponents[1] = 2;
        for (TSU32 k = 0; k < n; ++k)
        {
            TSI32 const   i           = static_cast<TSI32>(k);
            float const * v           = a_arrCorners[k].m_arrValues;
            // All four index lists are the identity: corner 5 refers to position 5, normal 5 and
            // texture values 5. Equal corners can therefore be recognised by their values alone,
            // not by their indices.
            B.m_arrPositionIndices[i] = B.m_arrNormalIndices[i] = B.m_arrUVIndices[0][i] = B.m_arrUVIndices[1][i] = i;
            B.m_arrMaterialIds[i]                                                                                 = 0;
            B.m_arrPositionSets[0][i] = bCVector(v[0], v[1], v[2]);
            B.m_arrNormals[i]         = bCVector(v[3], v[4], v[5]);
            B.m_arrUVSets[0][i]       = bCVector2(v[6], v[7]);
            B.m_arrUVSets[1][i]       = bCVector2(v[8], v[9]);
        }
    }

    void BM_Optimizer_Weld(benchmark::State & a_State)
    {
        // The argument is divided by the scale here, so the printed benchmark name shows the
        // unscaled size. The grid is built once, outside the timed loop.
        std::vector<SCorner> const arrCorners = GridCorners(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        CBufferReader              Reader;
        iCOptimizer                Optimizer;
        for (auto _ : a_State)
        {
            // Each pass starts from freshly filled buffers, so no iteration works on what an
            // earlier one left. The refill is kept off the clock.
            a_State.PauseTiming();
            FillReaderBuffers(Reader, arrCorners);
            a_State.ResumeTiming();
            benchmark::DoNotOptimize(Optimizer.RunMeshPass(0, TSFalse));
        }
    }

    void BM_Baseline_CopyCorners(benchmark::State & a_State)
    {
        std::vector<SCorner> const arrCorners = GridCorners(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        // Sized after construction: gcc's optimiser takes a vector constructed
        // with a count it cannot bound for one written past its end.
        std::vector<float> arrPositions, arrNormals, arrUV0, arrUV1;
        std::vector<int>   arrIndices;
        // Three floats a corner for positions and normals, two for each texture set. Sizing them
        // before the loop keeps the allocation out of the measurement.
        arrPositions.resize(arrCorners.size() * 3);
        arrNormals.resize(arrCorners.size() * 3);
        arrUV0.resize(arrCorners.size() * 2);
        arrUV1.resize(arrCorners.size() * 2);
        arrIndices.resize(arrCorners.size());
        for (auto _ : a_State)
        {
            for (size_t i = 0; i < arrCorners.size(); ++i)
            {
                float const * v = arrCorners[i].m_arrValues;
                // Byte counts, not element counts: 12 bytes are three floats and 8 bytes are two.
                // The source offsets 3, 6 and 8 follow the layout of SCorner.
                std::memcpy(&arrPositions[3 * i], v, 12);
                std::memcpy(&arrNormals[3 * i], v + 3, 12);
                std::memcpy(&arrUV0[2 * i], v + 6, 8);
                std::memcpy(&arrUV1[2 * i], v + 8, 8);
                arrIndices[i] = static_cast<int>(i);
            }
            benchmark::DoNotOptimize(arrPositions.data());
            // Together with the escaped pointer above, this makes the compiler treat the written
            // positions as read, so it cannot drop the stores of one iteration because the next
            // repeats them.
            benchmark::ClobberMemory();
        }
    }

    void BM_Baseline_SortUniqueCorners(benchmark::State & a_State)
    {
        std::vector<SCorner> const arrCorners = GridCorners(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // Sorting reorders the records in place. Without a new copy the second iteration would
            // sort an already sorted array and measure something else.
            std::vector<SCorner> arrWork = arrCorners;
            a_State.ResumeTiming();
            std::sort(arrWork.begin(), arrWork.end());
            // std::unique moves the distinct records to the front and returns their end; the array
            // is not shortened. The returned iterator is consumed so that the work counts as used.
            benchmark::DoNotOptimize(std::unique(arrWork.begin(), arrWork.end()));
        }
    }

    // An indexed mesh, in which neighbouring triangles refer to the same vertex, unlike the
    // separate corner records of GridCorners.
    struct SGridMesh
    {
        std::vector<eCMeshMender::Vertex> m_arrVertices;
        std::vector<std::uint32_t>        m_arrIndices;
    };

    SGridMesh MenderGrid(int a_iTriangles)
    {
        // The same side rule as in GridCorners, so equal requests give equal triangle counts in
        // both grids.
        int iSide = 1;
        while (2 * iSide * iSide < a_iTriangles)
            ++iSide;
        SGridMesh Mesh;
        // Vertices go in row by row, side + 1 to a row. The index arithmetic below depends on this
        // order.
        for (int y = 0; y <= iSide; ++y)
            for (int x = 0; x <= iSide; ++x)
            {
                eCMeshMender::Vertex V;
                // The height cycles through 0 to 0.4 so that the faces are tilted: x = 1, y = 0
                // gives 7 % 5 = 2 and a height of 0.2. The normals still point straight up.
                V.m_vecPosition = D3DXVECTOR3(static_cast<float>(x), static_cast<float>((x * 7 + y * 3) % 5) * 0.1f,
                                              static_cast<float>(y));
                V.m_vecNormal   = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
                V.m_fU          = static_cast<float>(x) / static_cast<float>(iSide);
                V.m_fV          = static_cast<float>(y) / static_cast<float>(iSide);
                // BM_Baseline_FaceTangents adds onto the tangents, so they have to start at zero.
                V.m_vecTangent = V.m_vecBinormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
                Mesh.m_arrVertices.push_back(V);
            }
        std::uint32_t const uStride = static_cast<std::uint32_t>(iSide + 1);
        for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(iSide); ++y)
            for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(iSide); ++x)
            {
                // At side 224 a row holds 225 vertices. Cell x = 1, y = 1 then starts at 226 and
                // gives the triangles 226, 227, 452 and 452, 451, 226.
                std::uint32_t const a = y * uStride + x;
                for (std::uint32_t u : {a, a + 1, a + uStride + 1, a + uStride + 1, a + uStride, a})
                    Mesh.m_arrIndices.push_back(u);
            }
        return Mesh;
    }

    void BM_MeshMender_Grid(benchmark::State & a_State)
    {
        SGridMesh const Grid = MenderGrid(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // Mend works on the vertex and index arrays passed to it, so each iteration gets its
            // own copy, an empty mapping and a new mender, all made with the clock stopped.
            SGridMesh                  Work = Grid;
            std::vector<std::uint32_t> arrMapping;
            eCMeshMender               Mender;
            a_State.ResumeTiming();
            Mender.Mend(Work.m_arrVertices, Work.m_arrIndices, arrMapping, 0.0f, 0.6f, 0.0f, 1.0f,
                        eCMeshMender::DONT_CALCULATE_NORMALS, eCMeshMender::DONT_RESPECT_SPLITS,
                        eCMeshMender::DONT_FIX_CYLINDRICAL);
            benchmark::DoNotOptimize(Work.m_arrVertices.data());
        }
    }

    void BM_Baseline_FaceTangents(benchmark::State & a_State)
    {
        SGridMesh const Grid = MenderGrid(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            SGridMesh Work = Grid;
            a_State.ResumeTiming();
            // The bound t + 2 keeps an incomplete last triangle, or an empty index list, from
            // being read past its end.
            for (size_t t = 0; t + 2 < Work.m_arrIndices.size(); t += 3)
            {
                eCMeshMender::Vertex & A  = Work.m_arrVertices[Work.m_arrIndices[t]];
                eCMeshMender::Vertex & B  = Work.m_arrVertices[Work.m_arrIndices[t + 1]];
                eCMeshMender::Vertex & C  = Work.m_arrVertices[Work.m_arrIndices[t + 2]];
                D3DXVECTOR3 const      e1 = B.m_vecPosition - A.m_vecPosition, e2 = C.m_vecPosition - A.m_vecPosition;
                float const du1 = B.m_fU - A.m_fU, du2 = C.m_fU - A.m_fU, dv1 = B.m_fV - A.m_fV, dv2 = C.m_fV - A.m_fV;
                float const d                = dv2 * du1 - du2 * dv1;
                // Guards the division against a tiny determinant. At side 224 the texture steps
                // are 1/224, so d is about 0.00002 and f becomes 1. The normalising below removes
                // the common length, so the direction is unaffected.
                float const f                = std::fabs(d) <= 0.0001f ? 1.0f : 1.0f / d;
                D3DXVECTOR3 const vecTangent = (e1 * dv2 - e2 * dv1) * f;
                A.m_vecTangent += vecTangent;
                B.m_vecTangent += vecTangent;
                C.m_vecTangent += vecTangent;
            }
            // Each vertex holds the sum of the tangents of its faces by now; one normalising at
            // the end turns the sum into a direction.
            for (eCMeshMender::Vertex & V : Work.m_arrVertices)
                D3DXVec3Normalize(&V.m_vecTangent, &V.m_vecTangent);
            benchmark::DoNotOptimize(Work.m_arrVertices.data());
        }
    }

    std::string const & SceneFile(int a_iZones, std::string & a_strText)
    {
        static std::string s_strPath, s_strText;
        // No zone count is negative, so the first call always writes the scene. Only the last size
        // is kept: another count overwrites both the text and the file.
        static int         s_iZones = -1;
        if (s_iZones != a_iZones)
        {
            s_strText = scewriter::Write(scewriter::MakeZoneField(a_iZones, 100));
            // The file lives as long as the process; its folder goes at its end.
            static CScopedTempFolder const s_Folder("kalder_bench_zones_");
            s_strPath = s_Folder.Path("zones.sce");
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before a reader opens it. Binary mode keeps its bytes equal to the text that the
            // baseline scans.
            std::ofstream(s_strPath, std::ios::binary) << s_strText;
            s_iZones = a_iZones;
        }
        a_strText = s_strText;
        return s_strPath;
    }

    void BM_SceReader_Zones(benchmark::State & a_State)
    {
        std::string       strText;
        std::string const strPath = SceneFile(static_cast<int>(a_State.range(0)) / c_iSizeScale, strText);
        iCSCEFileReader   Reader;
        // Opening happens once and outside the timing. On failure the error is recorded and the
        // function leaves before the loop.
        if (!Reader.OpenFile(bCString(strPath.c_str())))
        {
            a_State.SkipWithError("the scene does not open");
            return;
        }
        for (auto _ : a_State)
        {
            // Starts the passes anew in every iteration and tells how many there are.
            TSU32 const u32Passes = Reader.BeginDynamicEntityPasses();
            // Passes 0 to 2 are left out. With a count of 3 or less the loop is empty and only the
            // call above is timed.
            for (TSU32 i = 3; i < u32Passes; ++i)
                benchmark::DoNotOptimize(Reader.RunDynamicEntityPass(i));
        }
    }

    void BM_Baseline_FromCharsSceNumbers(benchmark::State & a_State)
    {
        std::string strText;
        // Called for the text alone; the returned path is not used.
        SceneFile(static_cast<int>(a_State.range(0)) / c_iSizeScale, strText);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(g_SumNumbersOfText<double>(strText));
    }
} // namespace

// The weld and its two baselines take the same arguments, so their times can be compared size by
// size, and the doubled size shows how each one grows.
BENCHMARK(BM_Optimizer_Weld)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CopyCorners)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_SortUniqueCorners)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshMender_Grid)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FaceTangents)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceReader_Zones)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FromCharsSceNumbers)->Arg(1000)->Unit(benchmark::kMillisecond);
