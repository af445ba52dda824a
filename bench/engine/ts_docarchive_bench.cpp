// The currency check of the document libraries: 10 libraries, each with 20
// raw files of its own extension, checked by a walk of a file-name cache of
// about 100,000 names, against a bare walk of the same cache (10 times).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bench/ts_benchscale.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Size of the numbered .dat set, by integer division, so a scale of 10 leaves 10,000. Tree()
    // writes this many files, and the baseline uses the same number as its lower bound and item
    // count.
    constexpr int ms_iFiles     = 100000 / c_iSizeScale;
    constexpr int ms_iLibraries = 10;
    constexpr int ms_iRawFiles  = 20;

    // The closing slash matters: Libraries() appends a bare file name, which gives
    // "#K4:/data/raw/lib3/doc7.xd3" for library 3 and document 7. The K4 in the path is the volume
    // that MountTree() renews.
    std::string LibraryFolder(int a_iLibrary)
    {
        return "#K4:/data/raw/lib" + std::to_string(a_iLibrary) + "/";
    }

    // root/data/files/dirN/fileK.dat and root/data/raw/libL/docR.xdL.
    std::string const & Tree()
    {
        // Built by the first call and shared by every later one, so both benchmarks pay for the
        // files once and outside their timed loops.
        static std::string const s_strRoot = []
        {
            // Static, so that the folder object outlives the lambda; the returned string is only a
            // path into it.
            static CScopedTempFolder const s_Folder("bench_docarchive_");
            std::string const              strRoot = s_Folder.Path();
            for (int f = 0; f < ms_iFiles; ++f)
            {
                std::string const strFolder = strRoot + "/data/files/dir" + std::to_string(f % 100);
                // The first 100 numbers meet each remainder once, so a folder exists before its
                // first file: file 250 goes into dir50, made at f = 50. An ofstream makes no
                // folders and would fail silently.
                if (f < 100)
                    std::filesystem::create_directories(strFolder);
                std::ofstream(strFolder + "/file" + std::to_string(f) + ".dat") << f;
            }
            for (int l = 0; l < ms_iLibraries; ++l)
            {
                std::string const strFolder = strRoot + "/data/raw/lib" + std::to_string(l);
                std::filesystem::create_directories(strFolder);
                for (int r = 0; r < ms_iRawFiles; ++r)
                    std::ofstream(strFolder + "/doc" + std::to_string(r) + ".xd" + std::to_string(l)) << r;
            }
            std::ofstream(strRoot + "/mountlist.ini") << g_HeadlessMountList(strRoot);
            return strRoot;
        }();
        return s_strRoot;
    }

    class eCBenchFileSystem : public eCVirtualFileSystem
    {
    };

    // The volume over the tree, made anew (another benchmark of the run may
    // have made a volume of its own).
    bool MountTree()
    {
        // Calling Tree() here also puts the files on disk before the volume is built over them.
        bCCommandLine const CommandLine(bCString(("-mnt=" + Tree() + "/mountlist.ini").c_str()));
        // Has to come before Initialize(), which makes K4 anew from this tree's mount list.
        CFXVirtualFileSystem::GetInstance().RemoveVolume(bCString("K4"));
        // A local that ends with this function; the benchmarks reach the volume through
        // CFXVirtualFileSystem::GetInstance() afterwards.
        eCBenchFileSystem FileSystem;
        return FileSystem.Initialize(CommandLine);
    }

    // One library's arguments for IsUpToDate(), prepared ahead so that the timed loop builds no
    // strings or arrays.
    struct SLibrary
    {
        bCString                          m_strRawFolder;
        bTObjArray<bCString>              m_arrExts;
        bTObjArray<eCDocArchive::CHeader> m_arrHeaders;
    };

    // Each library's headers from its raw files' times, as its compiled
    // library would hold them.
    std::vector<SLibrary> Libraries()
    {
        std::vector<SLibrary> arrLibraries(ms_iLibraries);
        for (int l = 0; l < ms_iLibraries; ++l)
        {
            SLibrary & Library     = arrLibraries[static_cast<std::size_t>(l)];
            Library.m_strRawFolder = LibraryFolder(l).c_str();
            Library.m_arrExts.Add(bCString((".xd" + std::to_string(l)).c_str()));
            for (int r = 0; r < ms_iRawFiles; ++r)
            {
                std::string const strName = "doc" + std::to_string(r) + ".xd" + std::to_string(l);
                // Zeroed first, so a lookup that fills in nothing leaves a zero time in the header
                // instead of garbage. The lookup goes through the mounted volume, so MountTree()
                // must have succeeded before.
                SRKFileTime       Time{};
                CFXVirtualFileSystem::GetInstance().GetFileTimes(bCString((LibraryFolder(l) + strName).c_str()),
                                                                 nullptr, &Time, nullptr);
                eCDocArchive::CHeader & Header = Library.m_arrHeaders.AddNew();
                Header.m_u32TimeHigh           = Time.HighDateTime;
                Header.m_u32TimeLow            = Time.LowDateTime;
                // The name alone, since the folder is handed to IsUpToDate() separately.
                Header.m_strFileName           = strName.c_str();
            }
        }
        return arrLibraries;
    }
} // namespace

static void BM_DocArchive_IsUpToDate10Libraries(benchmark::State & a_State)
{
    if (!MountTree())
    {
        a_State.SkipWithError("the volume was not built");
        return;
    }
    std::vector<SLibrary> const arrLibraries = Libraries();
    eCDocArchive                Archive;
    for (auto _ : a_State)
    {
        int iCurrent = 0;
        for (SLibrary const & Library : arrLibraries)
            iCurrent += Archive.IsUpToDate(Library.m_strRawFolder, Library.m_arrExts, Library.m_arrHeaders) ? 1 : 0;
        // Guards the measurement: with one library out of date the count is 9, not 10, and the run
        // ends in an error instead of reporting a time. SkipWithError() does not leave the loop by
        // itself, hence the break.
        if (iCurrent != ms_iLibraries)
        {
            a_State.SkipWithError("a library was not current");
            break;
        }
    }
    // Items are names walked, counted as one full pass of the .dat files per library: 10 x 100,000
    // = 1,000,000 per iteration at full size. The baseline uses the same formula, so the two rates
    // compare directly.
    a_State.SetItemsProcessed(a_State.iterations() * ms_iLibraries * ms_iFiles);
}
BENCHMARK(BM_DocArchive_IsUpToDate10Libraries)->Unit(benchmark::kMillisecond);

static void BM_Baseline_FileMapWalk10Times(benchmark::State & a_State)
{
    if (!MountTree())
    {
        a_State.SkipWithError("the volume was not built");
        return;
    }
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    for (auto _ : a_State)
    {
        int iEntries = 0;
        for (int l = 0; l < ms_iLibraries; ++l)
        {
            // Each pass starts again from the head of the map; GetNextFileMapNode() moves the
            // position on, and a null position ends the pass.
            void * pPosition = System.GetFileMapStartPosition();
            while (pPosition)
                iEntries += System.GetNextFileMapNode(pPosition) ? 1 : 0;
        }
        benchmark::DoNotOptimize(iEntries);
        // A lower bound, not an equality, because the tree holds more than the .dat files: the 200
        // raw documents and mountlist.ini too.
        if (iEntries < ms_iLibraries * ms_iFiles)
        {
            a_State.SkipWithError("the cache does not hold the files");
            break;
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iLibraries * ms_iFiles);
}
BENCHMARK(BM_Baseline_FileMapWalk10Times)->Unit(benchmark::kMillisecond);
