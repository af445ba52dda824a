// The node tree against the plain system calls and the STL doing the same
// work in the same run: caching a mounted tree vs a readdir walk, file-name
// map lookups vs std::unordered_map, virtual opens vs open()/close(),
// virtual finds vs readdir, and a burst of creations through the watcher vs
// a raw inotify loop.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_module.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "archivist/ts_virtualfolder.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
#ifdef NDEBUG
    constexpr int s_iScale = 1;
#else
    // A debug (sanitizer) tree only shows that every benchmark runs.
    constexpr int s_iScale = 20;
#endif
    // The file and directory counts must divide evenly, since STree and the check in
    // BM_EnableCaching both use their quotient. At scale 1 that is 50000 / 2000 = 25 files per
    // directory, at scale 20 it is 2500 / 100 = 25 as well.
    constexpr int s_iTreeFiles = 50000 / s_iScale;
    constexpr int s_iTreeDirs  = 2000 / s_iScale;
    constexpr int s_iOpenFiles = 10000 / s_iScale;
    constexpr int s_iMapFiles  = 100000 / s_iScale;
    constexpr int s_iLookups   = 1000000 / s_iScale;
    constexpr int s_iBurst     = 10000 / s_iScale;

    std::string MakeTemp(const char * a_pcTag)
    {
        std::string strFolder = g_MakeTempFolder(std::string("vfs_bench_") + a_pcTag + "_");
        // The result is used as a path prefix, so an empty one would put the benchmark files under
        // "/". Stopping here prevents that.
        if (strFolder.empty())
            std::abort();
        return strFolder;
    }

    void RemoveTree(const std::string & a_strPath)
    {
        // The error_code overload reports failure through Error and doesn't throw for a failed
        // removal. That matters because the destructors of STree and SFlat call this, and an
        // exception leaving them would end the program.
        std::error_code Error;
        std::filesystem::remove_all(a_strPath, Error);
    }

    void Touch(const std::string & a_strPath)
    {
        // O_CREAT on a name that does not exist yet is what raises the creation event counted by
        // the burst benchmarks. A failed open creates nothing and is passed over, so there it
        // shows only as a count that falls short.
        int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iFd >= 0)
            ::close(iFd);
    }

    // A tree of s_iTreeFiles files in s_iTreeDirs directories, made once.
    struct STree
    {
        STree() : Root(MakeTemp("tree"))
        {
            for (int d = 0; d < s_iTreeDirs; ++d)
            {
                std::string strDir = Root + "/dir" + std::to_string(d);
                ::mkdir(strDir.c_str(), 0755);
                // The file names restart at file0.dat in each directory, so the whole tree has
                // only 25 distinct names. BM_EnableCaching relies on this when it checks the map
                // count.
                for (int f = 0; f < s_iTreeFiles / s_iTreeDirs; ++f)
                    Touch(strDir + "/file" + std::to_string(f) + ".dat");
            }
        }
        ~STree() { RemoveTree(Root); }
        std::string Root;
    };

    const STree & Tree()
    {
        // Built on the first call and removed at program exit. Callers fetch the reference before
        // their timing loop, otherwise creating the files would be part of the first measurement.
        static STree s_Tree;
        return s_Tree;
    }

    // A flat folder of s_iOpenFiles files, made once.
    struct SFlat
    {
        SFlat() : Root(MakeTemp("flat"))
        {
            for (int f = 0; f < s_iOpenFiles; ++f)
                Touch(Root + "/f" + std::to_string(f) + ".bin");
        }
        ~SFlat() { RemoveTree(Root); }
        std::string Root;
    };

    const SFlat & Flat()
    {
        static SFlat s_Flat;
        return s_Flat;
    }

    // Counts files and directories below a path, without the path itself: the full-size tree gives
    // 50000 + 2000 = 52000. A directory that can't be opened adds 0. Each level keeps its DIR open
    // while it recurses, so the descriptors in use grow with depth.
    int WalkReaddir(const std::string & a_strPath)
    {
        DIR * pDir = ::opendir(a_strPath.c_str());
        if (!pDir)
            return 0;
        int iCount = 0;
        while (struct dirent * pEntry = ::readdir(pDir))
        {
            // Matches exactly "." and "..", while names such as ".a" or "..b" are still counted.
            // Without the test the walk would descend into the same directory again and again.
            if (pEntry->d_name[0] == '.' && (!pEntry->d_name[1] || (pEntry->d_name[1] == '.' && !pEntry->d_name[2])))
                continue;
            std::string strChild = a_strPath + "/" + pEntry->d_name;
            struct stat Stat;
            // lstat does not follow symbolic links, so a link to a parent directory can't send the
            // recursion in circles. An entry that can't be examined is left out of the count.
            if (::lstat(strChild.c_str(), &Stat) != 0)
                continue;
            ++iCount;
            if (S_ISDIR(Stat.st_mode))
                iCount += WalkReaddir(strChild);
        }
        ::closedir(pDir);
        return iCount;
    }

    // A file node of the map benchmark (no disk behind it).
    class CMapFile : public CRKFile
    {
    public:
        explicit CMapFile(const std::string & a_strName) { SetNameDirect(a_strName.c_str()); }
        TSU32 GetAttributes() override { return 0x20; }
        bool  GetCreationTime(SRKFileTime &) override { return false; }
        bool  GetLastWriteTime(SRKFileTime &) override { return false; }
        bool  GetLastAccessTime(SRKFileTime &) override { return false; }
        bool  SetAttributes(TSU32) override { return false; }
        bool  SetCreationTime(const SRKFileTime &) override { return false; }
        bool  SetLastWriteTime(const SRKFileTime &) override { return false; }
        bool  SetLastAccessTime(const SRKFileTime &) override { return false; }
        bool  IsPackedFile() override { return false; }
    };

    std::vector<std::string> MapNames()
    {
        std::vector<std::string> Names;
        // 1000003 is prime and larger than the file count, so the products give distinct names in
        // scattered order: i = 1 gives texture_7919.dds, i = 127 gives 1005713 - 1000003,
        // texture_5710.dds. The product is an int and would overflow for i above 271181.
        for (int i = 0; i < s_iMapFiles; ++i)
            Names.push_back("texture_" + std::to_string(i * 7919 % 1000003) + ".dds");
        return Names;
    }

    std::vector<int> LookupOrder()
    {
        // The fixed seed gives both map benchmarks the same sequence of lookups. The remainder
        // keeps each index within the vectors built from MapNames().
        std::mt19937     Random(42);
        std::vector<int> Order(s_iLookups);
        for (int & i : Order)
            i = static_cast<int>(Random() % s_iMapFiles);
        return Order;
    }
} // namespace

// --- Caching a mounted tree ------------------------------------------------

static void BM_EnableCaching(benchmark::State & a_State)
{
    const STree &      T       = Tree();
    CRKVirtualSystem * pSystem = g_RKNewObject<CRKVirtualSystem>();
    pSystem->AddRef();
    pSystem->CreateVolume("K4");
    pSystem->CreateDirectory("#K4:/data");
    pSystem->MountAt("#K4:/data", T.Root.c_str(), RK_MOUNT_NO_WATCH);
    // The system was created just above and has had one mount, so index 0 is that mount.
    CRKMountedFolder * pMount = pSystem->GetMountList()[0];
    for (auto _ : a_State)
    {
        pMount->EnableCaching();
        benchmark::DoNotOptimize(pSystem->GetFileMapCount());
        // The check and the emptying of the cache stay outside the measured time. The count has to
        // be read before DisableCaching, which is called so that the next round starts from an
        // uncached mount.
        a_State.PauseTiming();
        // Every directory holds the same names: one chain per name.
        bool bComplete = pSystem->GetFileMapCount() == static_cast<TSU32>(s_iTreeFiles / s_iTreeDirs);
        pMount->DisableCaching();
        if (!bComplete)
        {
            a_State.SkipWithError("the map does not hold the tree");
            break;
        }
        a_State.ResumeTiming();
    }
    pSystem->Release();
}
BENCHMARK(BM_EnableCaching)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ReaddirWalk(benchmark::State & a_State)
{
    const STree & T = Tree();
    // The returned count goes to DoNotOptimize so that the compiler can't drop the walk as unused
    // work.
    for (auto _ : a_State)
        benchmark::DoNotOptimize(WalkReaddir(T.Root));
}
BENCHMARK(BM_Baseline_ReaddirWalk)->Unit(benchmark::kMillisecond);

// --- File-name map -----------------------------------------------------------

static void BM_LookupCachedVirtualPath(benchmark::State & a_State)
{
    std::vector<std::string> Names   = MapNames();
    std::vector<int>         Order   = LookupOrder();
    CRKVirtualSystem *       pSystem = g_RKNewObject<CRKVirtualSystem>();
    pSystem->AddRef();
    pSystem->CreateVolume("K4");
    pSystem->CreateDirectory("#K4:/data");
    CRKFolder * pData = pSystem->FindVolume("#K4:")->GetFirstChildFolder()->FindChildFolder("data");
    for (const std::string & strName : Names)
    {
        CMapFile * pFile = g_RKNewObject<CMapFile>(strName);
        pFile->AddRef();
        pData->InsertFirstChild(pFile);
        // The node is entered in the file map only after it has been put under its folder. These
        // nodes have no file on disk, so the lookups below are answered from memory.
        pSystem->AddToFileMap(pFile);
    }
    // The keys are converted before the timing loop, which leaves only the lookups to be measured.
    // Keys[i] belongs to Names[i], so the indexes in Order fit both.
    std::vector<bCString> Keys;
    for (const std::string & strName : Names)
        Keys.emplace_back(strName.c_str());
    bCString strOut;
    for (auto _ : a_State)
    {
        int iFound = 0;
        for (int i : Order)
            iFound += pSystem->LookupCachedVirtualPath(Keys[i], strOut);
        benchmark::DoNotOptimize(iFound);
    }
    // Reports the rate per single lookup: one iteration makes s_iLookups of them, 1000000 at full
    // size.
    a_State.SetItemsProcessed(a_State.iterations() * s_iLookups);
    pSystem->Release();
}
BENCHMARK(BM_LookupCachedVirtualPath)->Unit(benchmark::kMillisecond);

static void BM_Baseline_UnorderedMapLookup(benchmark::State & a_State)
{
    std::vector<std::string>                     Names = MapNames();
    std::vector<int>                             Order = LookupOrder();
    std::unordered_map<std::string, std::string> Map;
    for (const std::string & strName : Names)
        Map.emplace(strName, "#K4:/data/" + strName);
    // The mapped value is the full virtual path, for example "#K4:/data/texture_0.dds", so that a
    // hit yields a path string as LookupCachedVirtualPath does.
    std::string strOut;
    for (auto _ : a_State)
    {
        int iFound = 0;
        for (int i : Order)
        {
            auto It = Map.find(Names[i]);
            if (It != Map.end())
            {
                // The copy is deliberately inside the timed loop, because the other benchmark also
                // fills an output string on each lookup.
                strOut = It->second;
                ++iFound;
            }
        }
        benchmark::DoNotOptimize(iFound);
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iLookups);
}
BENCHMARK(BM_Baseline_UnorderedMapLookup)->Unit(benchmark::kMillisecond);

// --- Opening files through the tree ----------------------------------------------

static void BM_CreateFileA_OpenClose(benchmark::State & a_State)
{
    const SFlat &        F       = Flat();
    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    pModule->CreateVolume("K4");
    pModule->CreateDirectoryA("#K4:/data");
    pModule->MountDirectory("#K4:/data", F.Root.c_str(), RK_MOUNT_NO_WATCH);
    std::vector<bCString> Paths;
    // These names must match the ones SFlat creates, f0.bin upwards, because the open below asks
    // for existing files only.
    for (int f = 0; f < s_iOpenFiles; ++f)
        Paths.emplace_back(("#K4:/data/f" + std::to_string(f) + ".bin").c_str());
    for (auto _ : a_State)
    {
        for (const bCString & strPath : Paths)
        {
            IRKFileStream2 * pStream =
                pModule->CreateFileA(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
            if (!pStream)
            {
                a_State.SkipWithError("open failed");
                break;
            }
            // Gives back the stream that CreateFileA returned, the counterpart of close() in the
            // baseline.
            pStream->Release();
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iOpenFiles);
    // Setup is undone in reverse order: mount, volume, module. The other module benchmarks create
    // a volume of the same name, so it must not be left behind.
    pModule->UnmountDirectory("#K4:/data");
    pModule->RemoveVolume("K4");
    pModule->Release();
}
BENCHMARK(BM_CreateFileA_OpenClose)->Unit(benchmark::kMillisecond);

static void BM_Baseline_OpenClose(benchmark::State & a_State)
{
    const SFlat &            F = Flat();
    std::vector<std::string> Paths;
    for (int f = 0; f < s_iOpenFiles; ++f)
        Paths.push_back(F.Root + "/f" + std::to_string(f) + ".bin");
    for (auto _ : a_State)
        for (const std::string & strPath : Paths)
        {
            int iFd = ::open(strPath.c_str(), O_RDONLY);
            ::close(iFd);
        }
    a_State.SetItemsProcessed(a_State.iterations() * s_iOpenFiles);
}
BENCHMARK(BM_Baseline_OpenClose)->Unit(benchmark::kMillisecond);

// --- Finds over a mount -------------------------------------------------------------

static void BM_FindFirstFileA_Mount(benchmark::State & a_State)
{
    const SFlat &        F       = Flat();
    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    pModule->CreateVolume("K4");
    pModule->CreateDirectoryA("#K4:/data");
    pModule->MountDirectory("#K4:/data", F.Root.c_str(), RK_MOUNT_NO_WATCH);
    SRKFileFind Find;
    for (auto _ : a_State)
    {
        int           iCount = 0;
        CRKFindFile * pFind  = pModule->FindFirstFileA("#K4:/data/*.*", Find);
        // A null handle means there is nothing to step through or close, and the count stays 0.
        if (pFind)
        {
            // The first entry is already in Find when FindFirstFileA returns, so it is counted
            // before FindNextFileA is asked for another. A plain while loop would miss one.
            do
                ++iCount;
            while (pModule->FindNextFileA(pFind, Find));
            pModule->FindClose(pFind);
        }
        benchmark::DoNotOptimize(iCount);
    }
    pModule->UnmountDirectory("#K4:/data");
    pModule->RemoveVolume("K4");
    pModule->Release();
}
BENCHMARK(BM_FindFirstFileA_Mount)->Unit(benchmark::kMillisecond);

static void BM_Baseline_Readdir(benchmark::State & a_State)
{
    const SFlat & F = Flat();
    for (auto _ : a_State)
    {
        int   iCount = 0;
        DIR * pDir   = ::opendir(F.Root.c_str());
        while (struct dirent * pEntry = ::readdir(pDir))
        {
            // Each entry is examined relative to the open directory, which saves building a path
            // string. "." and ".." are not filtered here, so a full-size folder counts 10000 + 2
            // entries.
            struct stat Stat;
            ::fstatat(::dirfd(pDir), pEntry->d_name, &Stat, 0);
            ++iCount;
        }
        ::closedir(pDir);
        benchmark::DoNotOptimize(iCount);
    }
}
BENCHMARK(BM_Baseline_Readdir)->Unit(benchmark::kMillisecond);

// --- A burst of creations -------------------------------------------------------------

namespace
{
    // Lets the benchmark thread sleep until a given number of creations has been reported. Reset
    // sets the target, OnFileChanged counts towards it and Wait blocks until it is reached; all
    // three take m_Mutex, since reports may arrive on another thread.
    class CCountingListener : public IRKFileChangeListener2
    {
    public:
        void OnFileChanged(const SRKFileChangeEx & a_Change) override
        {
            // Creating a file can lead to further records, such as one for closing it. Counting
            // only additions keeps it at one per new file or directory.
            if (a_Change.Action != RK_CHANGE_ADDED)
                return;
            std::lock_guard<std::mutex> Guard(m_Mutex);
            if (++m_iAdded >= m_iTarget)
                m_Condition.notify_all();
        }
        // Call this before causing the changes to be counted. A record that arrived before the
        // reset would be wiped from the count, and Wait would then run into its timeout.
        void Reset(int a_iTarget)
        {
            std::lock_guard<std::mutex> Guard(m_Mutex);
            m_iAdded  = 0;
            m_iTarget = a_iTarget;
        }
        bool Wait()
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            // The predicate is tested before sleeping, so a target reached before the call returns
            // true at once. If it is still unmet after 60 seconds the result is false.
            return m_Condition.wait_for(Lock, std::chrono::seconds(60), [this] { return m_iAdded >= m_iTarget; });
        }

    private:
        std::mutex              m_Mutex;
        std::condition_variable m_Condition;
        int                     m_iAdded  = 0;
        int                     m_iTarget = 0;
    };
} // namespace

static void BM_WatchBurst(benchmark::State & a_State)
{
    std::string          strRoot = MakeTemp("burst");
    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    CCountingListener    Listener;
    pModule->CreateVolume("K4");
    pModule->CreateDirectoryA("#K4:/data");
    pModule->RegisterDirectoryListener(&Listener);
    // Flags are 0 here, unlike the other mounts, because this benchmark depends on change records.
    // The listener is registered first so that it is in place when the mount starts.
    pModule->MountDirectory("#K4:/data", strRoot.c_str(), 0);
    int iRound = 0;
    for (auto _ : a_State)
    {
        a_State.PauseTiming();
        // The new directory is watched once its own record has come.
        std::string strDir = strRoot + "/r" + std::to_string(iRound++);
        // One mkdir gives one addition, hence a target of 1. The second reset returns the count to
        // 0, so the directory's own record is not taken for one of the files.
        Listener.Reset(1);
        ::mkdir(strDir.c_str(), 0755);
        Listener.Wait();
        Listener.Reset(s_iBurst);
        a_State.ResumeTiming();
        // The measured span runs from the first creation until the last record has reached the
        // listener. Each round uses a fresh directory, since touching a file that already exists
        // would not be a creation.
        for (int i = 0; i < s_iBurst; ++i)
            Touch(strDir + "/n" + std::to_string(i));
        if (!Listener.Wait())
            a_State.SkipWithError("records were lost");
    }
    // The listener lives on this function's stack, so it must be unregistered before the function
    // returns.
    pModule->UnregisterDirectoryListener(&Listener);
    pModule->UnmountDirectory("#K4:/data");
    pModule->RemoveVolume("K4");
    pModule->Release();
    // The folder is deleted after the unmount, so the deletions are not made under a live mount.
    RemoveTree(strRoot);
}
// Wall time is used because this thread sleeps in Wait while records are delivered, and its CPU
// time would leave that out.
BENCHMARK(BM_WatchBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Baseline_InotifyBurst(benchmark::State & a_State)
{
    std::string strRoot = MakeTemp("rawburst");
    int         iRound  = 0;
    for (auto _ : a_State)
    {
        a_State.PauseTiming();
        std::string strDir = strRoot + "/r" + std::to_string(iRound++);
        ::mkdir(strDir.c_str(), 0755);
        // With IN_NONBLOCK a read on an empty queue returns -1 at once, which ends the drain loop
        // below. A blocking descriptor would hang there after the first file.
        int iNotify = ::inotify_init1(IN_NONBLOCK);
        ::inotify_add_watch(iNotify, strDir.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
        a_State.ResumeTiming();
        int  iSeen = 0;
        char acBuffer[65536];
        for (int i = 0; i < s_iBurst; ++i)
        {
            Touch(strDir + "/n" + std::to_string(i));
            for (;;)
            { // drain as a reader thread would, so that nothing is dropped
                ssize_t iRead = ::read(iNotify, acBuffer, sizeof(acBuffer));
                if (iRead <= 0)
                    break;
                for (char * p = acBuffer; p < acBuffer + iRead;)
                {
                    auto * pEvent = reinterpret_cast<struct inotify_event *>(p);
                    iSeen += (pEvent->mask & IN_CREATE) != 0;
                    // Records vary in length: a fixed header, then len bytes of padded name. With
                    // a 16-byte header and a short name such as n12 padded to 16 bytes, the step
                    // is 32.
                    p += sizeof(struct inotify_event) + pEvent->len;
                }
            }
        }
        struct pollfd Poll = {iNotify, POLLIN, 0};
        // Collects whatever the drain loop did not see. If the count is already complete, poll is
        // not called; otherwise 10 seconds without an event, or an error, ends the wait.
        while (iSeen<s_iBurst && ::poll(&Poll, 1, 10000)> 0)
        {
            ssize_t iRead = ::read(iNotify, acBuffer, sizeof(acBuffer));
            // read may return -1 here, so iRead is tested before it is used to work out the end of
            // the data.
            for (char * p = acBuffer; iRead > 0 && p < acBuffer + iRead;)
            {
                auto * pEvent = reinterpret_cast<struct inotify_event *>(p);
                iSeen += (pEvent->mask & IN_CREATE) != 0;
                p += sizeof(struct inotify_event) + pEvent->len;
            }
        }
        if (iSeen < s_iBurst)
            a_State.SkipWithError("events were lost");
        ::close(iNotify);
    }
    RemoveTree(strRoot);
}
BENCHMARK(BM_Baseline_InotifyBurst)->Unit(benchmark::kMillisecond)->UseRealTime();
