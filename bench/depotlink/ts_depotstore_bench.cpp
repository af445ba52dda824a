// The store stand-in: files added and submitted in one change, then the
// information of each asked for, against writing the same bytes with plain
// file writes.
#include "bench/ts_benchscale.h"
#include "platform/perforce/ts_perforce.h"
#include "tests/support/ts_tempfolder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    // The benchmarks' workspaces and stores, removed at the process's end.
    std::string BenchFolder()
    {
        // The folder is made on the first call, and later calls return the same path. The
        // workspace, the store and the plain files therefore sit side by side under one root.
        static CScopedTempFolder const s_Folder("kalder_depotbench_");
        return s_Folder.Path();
    }

    // The text depends on the index alone, so the store and the plain writes handle identical
    // bytes for the same file number.
    std::string FileText(int a_iIndex)
    {
        return "file " + std::to_string(a_iIndex) + " of the depot benchmark\n";
    }

    // A workspace of a_iCount small files in folders of a hundred.
    std::vector<std::string> MakeWorkspace(std::string const & a_strRoot, int a_iCount)
    {
        std::vector<std::string> arrNames;
        // File 250 becomes d2/f250.txt. The returned names are relative to the root, which the
        // client learns through its own setting.
        for (int i = 0; i < a_iCount; ++i)
        {
            // Appended piece by piece: a literal's + reads to gcc's optimiser as
            // an overlapping copy of unbounded length.
            std::string strFolder = "d";
            strFolder += std::to_string(i / 100);
            std::string strName = strFolder;
            strName += "/f";
            strName += std::to_string(i);
            strName += ".txt";
            std::filesystem::create_directories(a_strRoot + "/" + strFolder);
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before the client reads it.
            std::ofstream(a_strRoot + "/" + strName, std::ios::binary) << FileText(i);
            arrNames.push_back(strName);
        }
        return arrNames;
    }

    // Counts what the client reports instead of printing it, so console output does not enter the
    // timing.
    class CSilentUser : public perforce::ClientUser
    {
    public:
        void OutputError(char const *) override { ++m_iErrors; }
        // The comparison adds 1 for a dictionary with entries and 0 for an empty one.
        void OutputStat(perforce::StrDict * a_pDict) override { m_iRecords += a_pDict->GetCount() > 0; }
        int  m_iErrors  = 0;
        int  m_iRecords = 0;
    };
} // namespace

static void BM_DepotStore_AddSubmitFstat(benchmark::State & a_State)
{
    int const   iCount   = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    std::string strRoot  = BenchFolder() + "/ws";
    std::string strStore = BenchFolder() + "/store";
    // The function runs more than once with different counts, so files of an earlier, larger run
    // have to go first.
    std::filesystem::remove_all(strRoot);
    auto arrNames = MakeWorkspace(strRoot, iCount);
    for (auto _ : a_State)
    {
        // Each iteration starts with an empty store, since files already submitted would change
        // the work. Clearing it is kept out of the timing.
        a_State.PauseTiming();
        std::filesystem::remove_all(strStore);
        std::filesystem::create_directories(strStore);
        a_State.ResumeTiming();
        perforce::ClientApi Api;
        // Store, root and client are set before Init, while the client is still unconnected.
        Api.SetSetting("store", strStore.c_str());
        Api.SetSetting("root", strRoot.c_str());
        Api.SetSetting("client", "bench");
        perforce::Error Error;
        Api.Init(&Error);
        // A new user per iteration starts both counters at zero, which the check after the
        // look-ups depends on.
        CSilentUser              User;
        std::vector<std::string> arrArgs = {"-c", "default"};
        arrArgs.insert(arrArgs.end(), arrNames.begin(), arrNames.end());
        Api.SetArgv(std::move(arrArgs));
        Api.Run("add", &User);
        Api.Run("submit", &User);
        // One fstat call per file, so the cost of a single query is paid iCount times.
        for (auto const & strName : arrNames)
        {
            Api.SetArgv({"-Opr", strName});
            Api.Run("fstat", &User);
        }
        // The count covers non-empty records from all the commands, so it only matches if add and
        // submit deliver none and each fstat delivers one.
        if (User.m_iErrors || User.m_iRecords != iCount)
            a_State.SkipWithError("the store did not answer every file");
        Api.Final(&Error);
    }
    a_State.SetItemsProcessed(a_State.iterations() * iCount);
}
BENCHMARK(BM_DepotStore_AddSubmitFstat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same bytes, each written to a file of its own.
static void BM_Baseline_PlainFileWrites(benchmark::State & a_State)
{
    int const   iCount  = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    std::string strRoot = BenchFolder() + "/plain";
    for (auto _ : a_State)
    {
        a_State.PauseTiming();
        std::filesystem::remove_all(strRoot);
        a_State.ResumeTiming();
        for (int i = 0; i < iCount; ++i)
        {
            // Each file gets a folder of its own, named like the workspace file, with the text
            // inside as "1": file 250 goes to d2/f250.txt/1. Creating these folders is part of the
            // measured time.
            std::string strFolder = strRoot + "/d" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".txt";
            std::filesystem::create_directories(strFolder);
            std::string strText = FileText(i);
            std::FILE * pFile   = std::fopen((strFolder + "/1").c_str(), "wb");
            // The break leaves only the inner loop; SkipWithError is what ends the iterations.
            if (!pFile)
            {
                a_State.SkipWithError("cannot write");
                break;
            }
            std::fwrite(strText.data(), 1, strText.size(), pFile);
            // Closing writes out the buffered text, so it belongs inside the timed part.
            std::fclose(pFile);
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * iCount);
}
BENCHMARK(BM_Baseline_PlainFileWrites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
