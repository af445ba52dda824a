// The scene-export reader's mesh pass over one large grid mesh of our own
// test-data writer (n × n quads: (n + 1)² vertices and 2n² triangles, with
// a texture channel and normals), and its representative map.
//
// BM_AseReader_MeshPassText/<n>: RunMeshPass of the text form. Baseline
// BM_Baseline_FromCharsNumbers/<n>: every number of the same text converted
// with std::from_chars in one plain loop.
// BM_AseReader_MeshPassBinary/<n>: RunMeshPass of the binary form. Baseline
// BM_Baseline_CopyBlocks/<n>: a memcpy of the same binary blocks' bytes.
// BM_AseReader_RepresentativeMap/<n>: the map over n texture values (a
// tenth of them repeated). Baseline BM_Baseline_SortUniquePairs/<n>:
// std::sort and std::unique on the same (u, v) pairs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/ts_benchscale.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/ase/ts_representativemap.h"
#include "importer/support/ts_asewriter.h"
#include "importer/support/ts_numberscan.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
    // The grid side for about the given vertex count.
    int GridSide(benchmark::State const & a_State)
    {
        int const iVertices = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        // The smallest side whose vertex count reaches the request. For 50,000 vertices the loop
        // stops at 223, since 224 squared is 50,176 while 223 squared is only 49,729. A tiny
        // request still gives one quad.
        int       iSide     = 1;
        while ((iSide + 1) * (iSide + 1) < iVertices)
            ++iSide;
        return iSide;
    }

    // A written grid file and its content; the baselines and the byte count use the content
    // without reading the file back.
    struct SGridFile
    {
        std::string m_strPath;
        std::string m_strText;
    };

    // Makes a grid file on the first request for its side and form and returns the stored one
    // afterwards. The reference stays valid when other grids are added, because a std::map does
    // not move its elements.
    SGridFile const & GridFile(int a_iSide, bool a_bBinary)
    {
        static std::map<std::pair<int, bool>, SGridFile> s_mapFiles;
        SGridFile &                                      File = s_mapFiles[{a_iSide, a_bBinary}];
        // The lookup above inserts an empty entry for a new key, so an empty path means the file
        // has yet to be written.
        if (File.m_strPath.empty())
        {
            asewriter::SScene Scene;
            Scene.m_arrMaterials.emplace_back().m_strName = "Ground";
            Scene.AddMesh("Grid")                         = asewriter::MakeGrid("Grid", a_iSide, a_iSide);
            File.m_strText                                = asewriter::Write(Scene, a_bBinary);
            // The files live as long as the process; their folder goes at its end.
            static CScopedTempFolder const s_Folder("kalder_bench_grid_");
            File.m_strPath = s_Folder.Path("grid_" + std::to_string(a_iSide) + (a_bBinary ? ".bse" : ".ase"));
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before a reader opens the path.
            std::ofstream(File.m_strPath, std::ios::binary) << File.m_strText;
        }
        return File;
    }

    // Opens the file once and repeats pass 0 on the same reader, so opening and grid generation
    // stay out of the timing. The flag picks the file and is also passed to the reader, so the two
    // always agree on the form.
    void MeshPass(benchmark::State & a_State, bool a_bBinary)
    {
        SGridFile const & File = GridFile(GridSide(a_State), a_bBinary);
        iCASEFileReader   Reader;
        if (!Reader.OpenFile(bCString(File.m_strPath.c_str())) || Reader.BeginMeshPasses() != 1)
        {
            a_State.SkipWithError("the grid file does not open");
            return;
        }
        for (auto _ : a_State)
        {
            bool const bRead = Reader.RunMeshPass(0, a_bBinary);
            benchmark::DoNotOptimize(bRead);
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) *
                                  static_cast<int64_t>(File.m_strText.size()));
    }

    void BM_AseReader_MeshPassText(benchmark::State & a_State)
    {
        MeshPass(a_State, false);
    }

    void BM_AseReader_MeshPassBinary(benchmark::State & a_State)
    {
        MeshPass(a_State, true);
    }

    void BM_Baseline_FromCharsNumbers(benchmark::State & a_State)
    {
        // Fetched before the loop, so a grid generated here is not timed.
        std::string const & strText = GridFile(GridSide(a_State), false).m_strText;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(g_SumNumbersOfText<float>(strText));
    }

    void BM_Baseline_CopyBlocks(benchmark::State & a_State)
    {
        int const           iSide   = GridSide(a_State);
        std::string const & strText = GridFile(iSide, true).m_strText;
        // The grid's blocks in file order: vertices, faces, texture values,
        // texture faces, normals.
        size_t const uVertices   = static_cast<size_t>(iSide + 1) * static_cast<size_t>(iSide + 1);
        size_t const uFaces      = 2 * static_cast<size_t>(iSide) * static_cast<size_t>(iSide);
        // The sizes must match what the writer emits. With side 223 there are 50,176 vertices and
        // 99,458 faces, so the first block is 602,112 bytes and the second 1,591,328.
        size_t const arrBytes[5] = {uVertices * 12, uFaces * 16, uVertices * 8, uFaces * 12, uFaces * 36};
        std::vector<std::pair<size_t, size_t>> arrBlocks;
        size_t                                 uAt = 0;
        for (size_t uBytes : arrBytes)
        {
            // The search resumes after the previous block's data, so data bytes that happen to
            // look like the marker cannot be taken for one.
            uAt = strText.find("*BSE_BINARYSTART->", uAt);
            // The marker is 18 characters long. The npos test comes first because adding to npos
            // would wrap round and could pass the size test.
            if (uAt == std::string::npos || uAt + 18 + uBytes > strText.size())
            {
                a_State.SkipWithError("the grid file lacks a block");
                return;
            }
            arrBlocks.emplace_back(uAt + 18, uBytes);
            uAt += 18 + uBytes;
        }
        // The whole text's size is an upper bound for the blocks together, so the packed copies
        // below fit.
        std::vector<char> arrOut(strText.size());
        for (auto _ : a_State)
        {
            size_t uOut = 0;
            for (auto const & Block : arrBlocks)
            {
                std::memcpy(arrOut.data() + uOut, strText.data() + Block.first, Block.second);
                uOut += Block.second;
            }
            // These two calls make the compiler treat the copied bytes as used, so it cannot drop
            // the copies.
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
    }

    bTValArray<bCVector2> TextureValues(benchmark::State const & a_State)
    {
        TSI32 const           iCount = static_cast<TSI32>(a_State.range(0) / c_iSizeScale);
        bTValArray<bCVector2> arrValues;
        arrValues.SetCountExact(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            // Every tenth index takes a halved key: index 10 gets key 5, the value that index 5
            // already has.
            TSI32 const iKey = i % 10 == 0 ? i / 2 : i;
            // Different keys give different pairs, and division by 1024 is exact in a float, so
            // equal values come only from equal keys. Key 2050 becomes (2/1024, 2).
            arrValues[i]     = bCVector2(static_cast<TSF32>(iKey % 1024) / 1024.0f, static_cast<TSF32>(iKey / 1024));
        }
        return arrValues;
    }

    void BM_AseReader_RepresentativeMap(benchmark::State & a_State)
    {
        bTValArray<bCVector2> const arrValues = TextureValues(a_State);
        bTValArray<TSI32>           arrMap;
        for (auto _ : a_State)
        {
            g_BuildRepresentativeMap(arrValues, bCVector2(-70.70707f, 70.70707f), arrMap);
            benchmark::DoNotOptimize(arrMap.GetArray());
        }
    }

    void BM_Baseline_SortUniquePairs(benchmark::State & a_State)
    {
        bTValArray<bCVector2> const          arrValues = TextureValues(a_State);
        std::vector<std::pair<float, float>> arrPairs(static_cast<size_t>(arrValues.GetCount()));
        for (auto _ : a_State)
        {
            // Refilled in each iteration because the sort and the unique below rearrange the
            // pairs; the refill is part of the measured time.
            for (TSI32 i = 0; i < arrValues.GetCount(); ++i)
                arrPairs[static_cast<size_t>(i)] = {arrValues[i].GetX(), arrValues[i].GetY()};
            std::sort(arrPairs.begin(), arrPairs.end());
            // std::unique drops only neighbouring equals, so it needs the sort first.
            auto const End = std::unique(arrPairs.begin(), arrPairs.end());
            benchmark::DoNotOptimize(End);
        }
    }
} // namespace

// The arguments stay undivided here because GridSide and TextureValues apply the size scale
// themselves; dividing here too would shrink the data twice.
BENCHMARK(BM_AseReader_MeshPassText)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FromCharsNumbers)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AseReader_MeshPassBinary)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CopyBlocks)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AseReader_RepresentativeMap)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_SortUniquePairs)->Arg(1000000)->Unit(benchmark::kMillisecond);
