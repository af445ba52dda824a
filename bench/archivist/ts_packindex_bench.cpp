// Name look-ups in packed folders as the folders grow, each at three sizes a
// factor of ten apart (and ten entries, for the open):
//  - BM_PackAddFile/N: N files added to one flat folder of a volume being
//    built (the name check and the link), against inserting the same names,
//    case-folded, into a std::unordered_set (BM_Baseline_FoldedNameSet/N);
//  - BM_PackSaveDirectory/N: the directory of such a volume collected for
//    writing (each name checked against its folder again);
//  - BM_PackOpenByName/N: one file opened by name (in turn through the
//    folder) in a mounted volume whose only folder holds N files; the ratio
//    of N = 100,000 to N = 10 is the cost of the folder's size.

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_packedvolume.h"
#include "archivist/ts_packformat.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
    // Takes debug text and drops it; the STempFolder constructor installs it as the sink, so
    // messages do not mix with the benchmark results.
    void Silence(void *, const char *) {}

    // Owns the folder on disk for the whole run: the constructor makes it and puts the one source
    // file in it, the destructor removes it with all its contents. A failed setup aborts, since no
    // benchmark here could work without the folder.
    struct STempFolder
    {
        STempFolder()
        {
            Root = g_MakeTempFolder("archivist_indexbench_");
            if (Root.empty())
                std::abort();
            g_SetDebugOutputSink(bSDebugOutputSink{&Silence, nullptr});
            // Every file added by BuildVolume names this same 7-byte source, so the cost that
            // grows with N comes from the names and not from the content.
            int iFd = ::open(Path("source").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (iFd < 0 || ::write(iFd, "content", 7) != 7)
                std::abort();
            ::close(iFd);
        }
        ~STempFolder()
        {
            // The error_code overload reports a failed removal here instead of throwing out of a
            // destructor at exit.
            std::error_code Error;
            std::filesystem::remove_all(Root, Error);
        }
        std::string Path(const std::string & a_strName) const { return Root + "/" + a_strName; }
        std::string Root;
    };

    // Created on first use and destroyed at normal program exit, so volumes saved for one size
    // stay on disk for later benchmarks.
    STempFolder & Temp()
    {
        static STempFolder s_Folder;
        return s_Folder;
    }

    // Gives "File_12.Bin" for 12. The capitals matter: they give case folding something to change,
    // both in the volume and in the baseline set.
    std::string FileName(TSU32 a_Index)
    {
        std::string strName("File_");
        strName += std::to_string(a_Index);
        strName += ".Bin";
        return strName;
    }

    // A volume being built with a_Count files in the folder "data".
    CRKPackedVolume * BuildVolume(TSU32 a_Count, benchmark::State & a_State)
    {
        IRKPackedVolume2 * pServices = g_RKGetPackedServices().CreatePackFile();
        CRKPackedVolume *  pVolume   = dynamic_cast<CRKPackedVolume *>(pServices);
        SRKFileData        Data{};
        // The folder has to exist before the loop adds "data/..." names to it. On failure the
        // volume may be null or not, so callers test the pointer, and they release whatever
        // non-null volume they get, even a partly filled one.
        if (!pVolume || !pVolume->AddFolder("data", Data))
        {
            a_State.SkipWithError("no volume");
            return pVolume;
        }
        std::string const strSource = Temp().Path("source");
        for (TSU32 i = 0; i < a_Count; ++i)
            if (!pVolume->AddFile(("data/" + FileName(i)).c_str(), strSource.c_str(), 0, 0, 0))
            {
                a_State.SkipWithError("AddFile failed");
                break;
            }
        return pVolume;
    }
} // namespace

static void BM_PackAddFile(benchmark::State & a_State)
{
    TSU32 const Count = static_cast<TSU32>(a_State.range(0));
    for (auto _ : a_State)
    {
        CRKPackedVolume * pVolume = BuildVolume(Count, a_State);
        // Tearing down N entries is kept off the clock; creating the volume and its folder stays
        // on it, along with the N AddFile calls.
        a_State.PauseTiming();
        if (pVolume)
            pVolume->Release();
        a_State.ResumeTiming();
    }
    a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * Count);
}
BENCHMARK(BM_PackAddFile)
    ->Arg(1000 / c_iSizeScale)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(100000 / c_iSizeScale)
    ->Unit(benchmark::kMillisecond);

static void BM_Baseline_FoldedNameSet(benchmark::State & a_State)
{
    TSU32 const Count = static_cast<TSU32>(a_State.range(0));
    for (auto _ : a_State)
    {
        std::unordered_set<std::string> Names;
        for (TSU32 i = 0; i < Count; ++i)
        {
            std::string strName = "data/" + FileName(i);
            // Folds ASCII capitals only, in place: "data/File_7.Bin" becomes "data/file_7.bin".
            for (char & c : strName)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + ('a' - 'A'));
            // Drops the 5 characters of "data/", leaving "file_7.bin" as the key. The names are
            // distinct, so a refused insert means that the name generator or the folding is
            // broken.
            if (!Names.insert(strName.substr(5)).second)
                a_State.SkipWithError("name taken");
        }
        benchmark::DoNotOptimize(Names.size());
    }
    a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * Count);
}
BENCHMARK(BM_Baseline_FoldedNameSet)
    ->Arg(1000 / c_iSizeScale)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(100000 / c_iSizeScale)
    ->Unit(benchmark::kMillisecond);

static void BM_PackSaveDirectory(benchmark::State & a_State)
{
    TSU32 const       Count   = static_cast<TSU32>(a_State.range(0));
    CRKPackedVolume * pVolume = BuildVolume(Count, a_State);
    // BuildVolume has already reported the error when it returns null, so there is nothing more to
    // record.
    if (!pVolume)
        return;
    for (auto _ : a_State)
    {
        // A new directory for each pass, so that entries collected by the previous one do not pile
        // up and distort the time.
        CRKPackDirectory Directory;
        if (!pVolume->GetRootFolder()->CollectInto(Directory, CRKPackDirectory::ms_Root, nullptr))
            a_State.SkipWithError("collect failed");
        benchmark::DoNotOptimize(Directory.GetEntryCount());
    }
    pVolume->Release();
    a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * Count);
}
BENCHMARK(BM_PackSaveDirectory)
    ->Arg(1000 / c_iSizeScale)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(100000 / c_iSizeScale)
    ->Unit(benchmark::kMillisecond);

namespace
{
    // A saved volume with a_Count files in "data", mounted once per size.
    std::string const & SavedVolume(TSU32 a_Count, benchmark::State & a_State)
    {
        // A plain list searched by size: there are just a few sizes, and the benchmark function
        // may be entered several times for each while the library settles its iteration count. The
        // returned reference points into this vector, so it holds only until another size is
        // added.
        static std::vector<std::pair<TSU32, std::string>> * s_pVolumes = new std::vector<std::pair<TSU32, std::string>>;
        for (auto const & Volume : *s_pVolumes)
            if (Volume.first == a_Count)
                return Volume.second;
        std::string const strPath = Temp().Path("flat" + std::to_string(a_Count) + ".pak");
        CRKPackedVolume * pVolume = BuildVolume(a_Count, a_State);
        SRKPackOptions    Options;
        if (!pVolume || !pVolume->Save(strPath.c_str(), Options))
            a_State.SkipWithError("save failed");
        if (pVolume)
            pVolume->Release();
        s_pVolumes->emplace_back(a_Count, strPath);
        return s_pVolumes->back().second;
    }
} // namespace

static void BM_PackOpenByName(benchmark::State & a_State)
{
    TSU32 const         Count   = static_cast<TSU32>(a_State.range(0));
    std::string const & strPath = SavedVolume(Count, a_State);
    CRKPackedVolume *   pVolume = g_RKNewObject<CRKPackedVolume>();
    pVolume->AddRef();
    if (!pVolume->Open(strPath.c_str(), 0))
    {
        a_State.SkipWithError("mount failed");
        pVolume->Release();
        return;
    }
    std::vector<std::string> Names;
    // Spreads the look-ups over the folder instead of walking it in the order of insertion. 7919
    // is prime, so as long as Count is not a multiple of it each file comes up exactly once; for
    // Count = 10 the order is 0, 9, 8, 7 and so on down to 1. The largest product, 99,999 * 7919 =
    // 791,892,081, still fits in 32 bits.
    for (TSU32 i = 0; i < Count; ++i)
        Names.push_back("data/" + FileName((i * 7919u) % Count));
    // The names are built beforehand and used in a circle, so the loop times the open and the
    // release without any string building.
    std::size_t i = 0;
    for (auto _ : a_State)
    {
        IRKFileStream2 * pStream =
            pVolume->CreateFile(Names[i].c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, false);
        if (!pStream)
        {
            a_State.SkipWithError("open failed");
            break;
        }
        pStream->Release();
        i = (i + 1) % Names.size();
    }
    pVolume->Release();
}
BENCHMARK(BM_PackOpenByName)
    ->Arg(10)
    ->Arg(1000 / c_iSizeScale)
    ->Arg(10000 / c_iSizeScale)
    ->Arg(100000 / c_iSizeScale)
    ->Unit(benchmark::kMicrosecond);
