// Building the volume from a mount list of 30 mounts over 20,000 files (the
// mounts and the file-name cache), against a plain recursive listing of the
// same tree.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    constexpr int ms_iMounts        = 30;
    constexpr int ms_iFilesPerMount = 20000 / ms_iMounts + 1;

    // The tree: root/data/mountNN/dirM/fileK.dat, and the list.
    std::string const & Tree()
    {
        static std::string const s_strRoot = []
        {
            static CScopedTempFolder const s_Folder("bench_mountlist_");
            std::string const              strRoot = s_Folder.Path();
            std::vector<std::string>       arrMounts;
            for (int m = 0; m < ms_iMounts; ++m)
            {
                std::string const strMount = "data/mount" + std::to_string(m);
                for (int f = 0; f < ms_iFilesPerMount; ++f)
                {
                    std::string const strFolder = strRoot + "/" + strMount + "/dir" + std::to_string(f % 20);
                    std::filesystem::create_directories(strFolder);
                    std::ofstream(strFolder + "/file" + std::to_string(m) + "_" + std::to_string(f) + ".dat") << f;
                }
                arrMounts.push_back(strMount);
            }
            std::ofstream(strRoot + "/mountlist.ini") << g_HeadlessMountList(strRoot, arrMounts);
            return strRoot;
        }();
        return s_strRoot;
    }

    // The start-up of a file system object of its own, run again and again
    // on a volume made anew each time.
    class eCBenchFileSystem : public eCVirtualFileSystem
    {
    };
} // namespace

static void BM_MountList_BuildVolumeAndCache(benchmark::State & a_State)
{
    bCCommandLine const    CommandLine(bCString(("-mnt=" + Tree() + "/mountlist.ini").c_str()));
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    for (auto _ : a_State)
    {
        a_State.PauseTiming();
        System.RemoveVolume(bCString("K4"));
        auto * pFileSystem = new eCBenchFileSystem();
        a_State.ResumeTiming();
        TSBool const bBuilt = pFileSystem->Initialize(CommandLine);
        a_State.PauseTiming();
        TSI32 const iMounts = pFileSystem->GetMounts().GetCount();
        delete pFileSystem;
        a_State.ResumeTiming();
        if (!bBuilt || iMounts != ms_iMounts)
        {
            a_State.SkipWithError(("the volume was not built: " + std::to_string(iMounts) + " mounts").c_str());
            break;
        }
    }
    // The volume over the benchmark's tree goes with it: a later benchmark
    // makes a volume of its own under the same name.
    System.RemoveVolume(bCString("K4"));
    a_State.SetItemsProcessed(a_State.iterations() * ms_iMounts * ms_iFilesPerMount);
}
BENCHMARK(BM_MountList_BuildVolumeAndCache)->Unit(benchmark::kMillisecond);

static void BM_Baseline_RecursiveListing(benchmark::State & a_State)
{
    std::string const strData = Tree() + "/data";
    for (auto _ : a_State)
    {
        std::size_t uFiles = 0;
        for (auto const & Entry : std::filesystem::recursive_directory_iterator(strData))
            uFiles += Entry.is_regular_file() ? 1 : 0;
        if (uFiles != static_cast<std::size_t>(ms_iMounts * ms_iFilesPerMount))
            a_State.SkipWithError("the tree is not complete");
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iMounts * ms_iFilesPerMount);
}
BENCHMARK(BM_Baseline_RecursiveListing)->Unit(benchmark::kMillisecond);
