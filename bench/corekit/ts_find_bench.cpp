// Finds and case-insensitive opens against readdir and stat of the exact
// path, in the same run. Finds of one name (no wildcard), in its spelling
// and in another case, and opens of one name in flat folders of 1k / 10k /
// 100k files, against a stat of the same file: the folder's listing is kept
// once it has settled, so after the first look-up a name costs a stat of
// the folder and of the file.

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "corekit/ts_rkfile.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
    // The files shared by the benchmarks below. The constructor builds them on disk, the
    // destructor removes the whole tree, and the flat folders of FlatFolder live under the same
    // root.
    struct SFolder
    {
        SFolder()
        {
            Root = g_MakeTempFolder("corekit_bench_");
            // With an empty root the paths below would begin at the top of the file system, so the
            // run stops here.
            if (Root.empty())
                std::abort();
            // 10,000 entries.
            std::string strMany = Root + "/many";
            ::mkdir(strMany.c_str(), 0755);
            // With the entries "." and ".." this folder lists 10,002 names, the number both
            // listing benchmarks check for.
            for (int i = 0; i < 10000; ++i)
            {
                std::string strFile = strMany + "/Entry_" + std::to_string(i) + ".dat";
                int         iFd     = ::open(strFile.c_str(), O_WRONLY | O_CREAT, 0644);
                ::close(iFd);
            }
            // A path five levels deep, each folder among 50 siblings.
            std::string strPath = Root;
            // Each round adds 50 siblings and one LevelNFolder, then steps into the latter. The
            // path ends as
            // Level0Folder/Level1Folder/Level2Folder/Level3Folder/Level4Folder/Target.File below
            // the root.
            for (int iLevel = 0; iLevel < 5; ++iLevel)
            {
                for (int i = 0; i < 50; ++i)
                    ::mkdir((strPath + "/Sibling" + std::to_string(i)).c_str(), 0755);
                strPath += "/Level" + std::to_string(iLevel) + "Folder";
                ::mkdir(strPath.c_str(), 0755);
            }
            Deep    = strPath + "/Target.File";
            int iFd = ::open(Deep.c_str(), O_WRONLY | O_CREAT, 0644);
            ::close(iFd);
            // All six names below the root differ in case from those created above, so on a
            // case-sensitive file system none of them matches directly. Keep this text in step
            // with the loop when the names change.
            WrongCase = Root + "/level0folder/LEVEL1FOLDER/level2FOLDER/Level3folder/LEVEL4FOLDER/target.file";
        }
        ~SFolder()
        {
            std::error_code Error;
            // The overload with an error code reports a failure without throwing; an exception
            // leaving a destructor would end the program.
            std::filesystem::remove_all(Root, Error);
        }
        std::string Root, Deep, WrongCase;
    };

    SFolder & Folder()
    {
        // Built on the first call and destroyed at normal exit, which is when the files are
        // removed.
        static SFolder s_Folder;
        return s_Folder;
    }

    // A flat folder of a_iCount files "File_<i>.Dat", made once per size;
    // its listing may be kept once the folder has been still for a moment.
    std::string const & FlatFolder(int a_iCount)
    {
        static std::map<int, std::string> * s_pFolders = new std::map<int, std::string>;
        // A new size starts as an empty string, which marks a folder not made yet. Map nodes do
        // not move, so the returned reference survives later insertions.
        std::string &                       strFolder  = (*s_pFolders)[a_iCount];
        if (strFolder.empty())
        {
            strFolder = Folder().Root + "/flat" + std::to_string(a_iCount);
            ::mkdir(strFolder.c_str(), 0755);
            for (int i = 0; i < a_iCount; ++i)
            {
                std::string strFile = strFolder + "/File_" + std::to_string(i) + ".Dat";
                int         iFd     = ::open(strFile.c_str(), O_WRONLY | O_CREAT, 0644);
                ::close(iFd);
            }
            // Paid once per size. The benchmarks call FlatFolder ahead of their loops so that
            // neither this wait nor the creation of the files is timed.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return strFolder;
    }

    // Just the last name changes its case; the folder's path stays exact. FlatName(1000, 7, true)
    // ends in /flat1000/file_7.DAT, while the file on disk is File_7.Dat.
    std::string FlatName(int a_iCount, int a_iIndex, bool a_bWrongCase)
    {
        return FlatFolder(a_iCount) + (a_bWrongCase ? "/file_" : "/File_") + std::to_string(a_iIndex) +
               (a_bWrongCase ? ".DAT" : ".Dat");
    }

    // The names in a scrambled order, one per iteration.
    std::string NextName(int a_iCount, unsigned long long & a_uStep, bool a_bWrongCase)
    {
        // With 1000 files the indices run 0, 919, 838 and so on. As the count shares no factor
        // with the prime 7919, each file comes up once before one repeats, and neighbouring
        // look-ups do not follow the order of creation.
        int const iIndex = static_cast<int>((a_uStep++ * 7919u) % static_cast<unsigned>(a_iCount));
        return FlatName(a_iCount, iIndex, a_bWrongCase);
    }

    // Building the name is inside the timed loop here, in OpenOneName and in the stat baseline
    // alike, so it weighs on all three equally.
    void FindOneName(benchmark::State & a_State, bool a_bWrongCase)
    {
        int const          iCount = static_cast<int>(a_State.range(0));
        unsigned long long i      = 0;
        FlatFolder(iCount); // made before the timed loop
        for (auto _ : a_State)
        {
            std::string const strName = NextName(iCount, i, a_bWrongCase);
            SRKFileFind       Find;
            void *            hFind = g_RKFindFirstFile(strName.c_str(), Find);
            // A look-up that finds nothing could look fast, so a miss ends the run instead of
            // entering the figures.
            if (!g_RKIsValidFindHandle(hFind))
                std::abort();
            g_RKFindClose(hFind);
        }
    }

    void BM_RKFindExactName(benchmark::State & a_State)
    {
        FindOneName(a_State, false);
    }
    BENCHMARK(BM_RKFindExactName)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMicrosecond);

    void BM_RKFindWrongCaseName(benchmark::State & a_State)
    {
        FindOneName(a_State, true);
    }
    BENCHMARK(BM_RKFindWrongCaseName)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMicrosecond);

    // Each handle is closed in its own iteration, so the number of open files does not grow with
    // the iteration count, and the close is part of the time.
    void OpenOneName(benchmark::State & a_State, bool a_bWrongCase)
    {
        int const          iCount = static_cast<int>(a_State.range(0));
        unsigned long long i      = 0;
        FlatFolder(iCount); // made before the timed loop
        for (auto _ : a_State)
        {
            std::string const strName = NextName(iCount, i, a_bWrongCase);
            void *            hFile =
                g_RKCreateFile(strName.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
            if (!g_RKIsValidFileHandle(hFile))
                std::abort();
            g_RKCloseFile(hFile);
        }
    }

    void BM_RKOpenRightCase(benchmark::State & a_State)
    {
        OpenOneName(a_State, false);
    }
    BENCHMARK(BM_RKOpenRightCase)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMicrosecond);

    void BM_RKOpenWrongCase(benchmark::State & a_State)
    {
        OpenOneName(a_State, true);
    }
    BENCHMARK(BM_RKOpenWrongCase)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMicrosecond);

    // The step starts at 0 as in the other loops, so this visits the same files in the same order,
    // spelt as they are on disk.
    void BM_Baseline_StatName(benchmark::State & a_State)
    {
        int const          iCount = static_cast<int>(a_State.range(0));
        unsigned long long i      = 0;
        FlatFolder(iCount); // made before the timed loop
        for (auto _ : a_State)
        {
            std::string const strName = NextName(iCount, i, false);
            struct stat       Stat;
            if (::stat(strName.c_str(), &Stat) != 0)
                std::abort();
            benchmark::DoNotOptimize(Stat.st_size);
        }
    }
    BENCHMARK(BM_Baseline_StatName)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMicrosecond);

    void BM_RKFindFirstNext_10000(benchmark::State & a_State)
    {
        std::string strPattern = Folder().Root + "/many/*";
        for (auto _ : a_State)
        {
            SRKFileFind Find;
            // The first call already delivers one entry, so the loop counts before it asks for the
            // next. An invalid handle leaves the count at 0 and fails the check below.
            void *      hFind  = g_RKFindFirstFile(strPattern.c_str(), Find);
            int         iCount = 0;
            if (g_RKIsValidFindHandle(hFind))
            {
                do
                    ++iCount;
                while (g_RKFindNextFile(hFind, Find));
                g_RKFindClose(hFind);
            }
            // 10,000 files plus "." and "..": the pattern has to yield the two dot entries as
            // well, as readdir does.
            if (iCount != 10002)
                std::abort();
        }
    }
    BENCHMARK(BM_RKFindFirstNext_10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Readdir_10000(benchmark::State & a_State)
    {
        std::string strDir = Folder().Root + "/many";
        for (auto _ : a_State)
        {
            DIR * pDir   = ::opendir(strDir.c_str());
            int   iCount = 0;
            // Counting the same 10,002 entries keeps the baseline's work comparable with the find
            // above.
            while (struct dirent * pEntry = ::readdir(pDir))
                benchmark::DoNotOptimize(pEntry), ++iCount;
            ::closedir(pDir);
            if (iCount != 10002)
                std::abort();
        }
    }
    BENCHMARK(BM_Baseline_Readdir_10000)->Unit(benchmark::kMillisecond);

    void BM_RKOpenWrongCase_5Levels(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            void * hFile = g_RKCreateFile(Folder().WrongCase.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0,
                                          0, nullptr);
            if (!g_RKIsValidFileHandle(hFile))
                std::abort();
            g_RKCloseFile(hFile);
        }
    }
    BENCHMARK(BM_RKOpenWrongCase_5Levels)->Unit(benchmark::kMicrosecond);

    // The same file as in BM_RKOpenWrongCase_5Levels, but spelt exactly, so the kernel resolves
    // all levels in one call.
    void BM_Baseline_StatExact_5Levels(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            struct stat Stat;
            if (::stat(Folder().Deep.c_str(), &Stat) != 0)
                std::abort();
            benchmark::DoNotOptimize(Stat.st_size);
        }
    }
    BENCHMARK(BM_Baseline_StatExact_5Levels)->Unit(benchmark::kMicrosecond);
} // namespace
