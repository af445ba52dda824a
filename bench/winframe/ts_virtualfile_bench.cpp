// Reading through the virtual file system (a mounted physical folder) against
// the standard library and plain system calls, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_string.h"
#include "bench/winframe/ts_benchfiles.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // A private folder mounted (unwatched) at #K4:/bench, holding about 20 MB
    // of text lines and a 64 KiB binary file.
    struct SMount
    {
        SMount()
        {
            // The files are written before the folder is mounted, and the volume and virtual
            // directory are created before RemountDirectory points that directory at the real
            // folder.
            Root = bench_files::MakeFolder("winframe_vfs_bench");
            bench_files::Write(Root + "/text.txt", bench_files::MakeText(7, Lines));
            bench_files::Write(Root + "/view.bin", std::string(64 * 1024, 'v'));
            CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
            System.CreateVolume(bCString("K4"));
            System.CreateDirectoryA(bCString("#K4:/bench"));
            if (!System.RemountDirectory(bCString("#K4:/bench"), bCString(Root.c_str()), RK_MOUNT_NO_WATCH))
                std::abort();
        }
        // Runs at normal process exit, since the object is a static. std::abort skips it, and the
        // folder then stays on the disk.
        ~SMount() { bench_files::RemoveFolder(Root); }
        // The real path of the folder: the baselines open the same files through it that the
        // virtual side reaches as #K4:/bench.
        std::string Root;
        std::size_t Lines = 0;
    };

    SMount & Mount()
    {
        static SMount s_Mount;
        return s_Mount;
    }

    void BM_FXReadLine_VirtualFile(benchmark::State & a_State)
    {
        Mount(); // made before the timed loop
        for (auto _ : a_State)
        {
            // The file is opened anew in each iteration, so opening is part of the time, as it is
            // for the ifstream in the baseline.
            CFXVirtualFile File(bCString("#K4:/bench/text.txt"));
            if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, FILE_ATTRIBUTE_NORMAL))
                std::abort();
            bCString    strLine;
            std::size_t uLines = 0;
            // The first 0 ends the loop, so reading that stops early shows up as a low count and
            // aborts below.
            while (File.ReadLine(strLine) != 0)
                ++uLines;
            if (uLines != Mount().Lines)
                std::abort();
        }
    }
    BENCHMARK(BM_FXReadLine_VirtualFile)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VirtualIfstreamGetline(benchmark::State & a_State)
    {
        Mount();
        std::string const strPath = Mount().Root + "/text.txt";
        for (auto _ : a_State)
        {
            // A failed open needs no test of its own: getline then fails at once and the line
            // count does not match.
            std::ifstream Stream(strPath, std::ios::binary);
            std::string   strLine;
            std::size_t   uLines = 0;
            while (std::getline(Stream, strLine))
                ++uLines;
            if (uLines != Mount().Lines)
                std::abort();
        }
    }
    BENCHMARK(BM_Baseline_VirtualIfstreamGetline)->Unit(benchmark::kMillisecond);

    void BM_FXFileView_OpenClose_10000(benchmark::State & a_State)
    {
        Mount();
        CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
        // Built once outside the timed loop, so making the path string is not measured.
        bCString const         strPath("#K4:/bench/view.bin");
        for (auto _ : a_State)
        {
            for (int i = 0; i < 10000; ++i)
            {
                // Reset for each view, so that the size check cannot pass on a value left by the
                // view before.
                TSU32  u32Size = 0;
                void * pView =
                    System.OpenFileView(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, 0, u32Size, 0);
                // Checked before the read below, which relies on both: with a size of 0, u32Size -
                // 1 would wrap to 4294967295.
                if (!pView || u32Size != 64 * 1024)
                    std::abort();
                // Reads the last byte, offset 65535, so that the view is really used; this has to
                // come before the view is closed.
                benchmark::DoNotOptimize(static_cast<char const *>(pView)[u32Size - 1]);
                if (!System.CloseFileView(pView))
                    std::abort();
            }
        }
    }
    BENCHMARK(BM_FXFileView_OpenClose_10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MmapMunmap_10000(benchmark::State & a_State)
    {
        Mount();
        std::string const strPath = Mount().Root + "/view.bin";
        for (auto _ : a_State)
        {
            for (int i = 0; i < 10000; ++i)
            {
                // Open and close the file each time, as each view does.
                int iFd = ::open(strPath.c_str(), O_RDONLY);
                if (iFd < 0)
                    std::abort();
                // The mapping stays valid after the descriptor is closed. The length repeats the
                // size SMount writes, so change both together.
                void * pView = ::mmap(nullptr, 64 * 1024, PROT_READ, MAP_SHARED, iFd, 0);
                ::close(iFd);
                // mmap reports failure as MAP_FAILED, which is not null, so a null test like the
                // one for the file view would miss it.
                if (pView == MAP_FAILED)
                    std::abort();
                benchmark::DoNotOptimize(static_cast<char const *>(pView)[64 * 1024 - 1]);
                ::munmap(pView, 64 * 1024);
            }
        }
    }
    // An iteration is 10,000 rounds here and in the file view benchmark, so 1 ms means 100 ns for
    // one open, read and close.
    BENCHMARK(BM_Baseline_MmapMunmap_10000)->Unit(benchmark::kMillisecond);
} // namespace
