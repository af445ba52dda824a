// Finds and case-insensitive opens against readdir and stat of the exact
// path, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "corekit/ts_rkfile.h"

namespace
{
    struct SFolder
    {
        SFolder()
        {
            char acTemplate[] = "/tmp/corekit_bench_XXXXXX";
            if (!::mkdtemp(acTemplate))
                std::abort();
            Root = acTemplate;
            // 10,000 entries.
            std::string strMany = Root + "/many";
            ::mkdir(strMany.c_str(), 0755);
            for (int i = 0; i < 10000; ++i)
            {
                std::string strFile = strMany + "/Entry_" + std::to_string(i) + ".dat";
                int         iFd     = ::open(strFile.c_str(), O_WRONLY | O_CREAT, 0644);
                ::close(iFd);
            }
            // A path five levels deep, each folder among 50 siblings.
            std::string strPath = Root;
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
            WrongCase = Root + "/level0folder/LEVEL1FOLDER/level2FOLDER/Level3folder/LEVEL4FOLDER/target.file";
        }
        ~SFolder()
        {
            std::string          strCommand = "rm -rf '" + Root + "'";
            [[maybe_unused]] int iIgnored   = std::system(strCommand.c_str());
        }
        std::string Root, Deep, WrongCase;
    };

    SFolder & Folder()
    {
        static SFolder s_Folder;
        return s_Folder;
    }

    void BM_RKFindFirstNext_10000(benchmark::State & a_State)
    {
        std::string strPattern = Folder().Root + "/many/*";
        for (auto _ : a_State)
        {
            SRKFileFind Find;
            void *      hFind  = g_RKFindFirstFile(strPattern.c_str(), Find);
            int         iCount = 0;
            if (g_RKIsValidFindHandle(hFind))
            {
                do
                    ++iCount;
                while (g_RKFindNextFile(hFind, Find));
                g_RKFindClose(hFind);
            }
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
