#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>
#include <unistd.h>

#include "archivist/ts_cachedfolder.h"
#include "archivist/ts_dirwatch.h"
#include "archivist/ts_module.h"
#include "ts_vfstestsupport.h"

namespace
{
    // A reader that records what it would pass on.
    class CRecordingReader : public CRKDirectoryChangeReader
    {
    public:
        std::vector<SRecordedChange> Changes() const
        {
            std::lock_guard<std::mutex> Guard(m_Mutex);
            return m_Changes;
        }
        bool WaitFor(TSU32 a_Action, const std::string & a_strName, const std::string & a_strNewName = std::string())
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            return m_Condition.wait_for(Lock, std::chrono::seconds(20),
                                        [&]
                                        {
                                            for (const SRecordedChange & Change : m_Changes)
                                                if (Change.Action == a_Action && Change.Name == a_strName &&
                                                    Change.NewName == a_strNewName)
                                                    return true;
                                            return false;
                                        });
        }
        bool WaitForOverflow()
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            return m_Condition.wait_for(Lock, std::chrono::seconds(20), [&] { return m_Overflows > 0; });
        }

    protected:
        void OnDirectoryChange(const SRKFileChange & a_Change) override
        {
            {
                std::lock_guard<std::mutex> Guard(m_Mutex);
                m_Changes.push_back(
                    SRecordedChange{a_Change.Action, a_Change.Name.GetText(), a_Change.NewName.GetText(), "", ""});
            }
            m_Condition.notify_all();
        }
        void OnOverflow() override
        {
            {
                std::lock_guard<std::mutex> Guard(m_Mutex);
                ++m_Overflows;
            }
            m_Condition.notify_all();
        }

    private:
        mutable std::mutex           m_Mutex;
        std::condition_variable      m_Condition;
        std::vector<SRecordedChange> m_Changes;
        int                          m_Overflows = 0;
    };

    // Appends one system notification entry (UTF-16 name) to a buffer.
    void AddEntry(std::vector<TSU8> & a_Buffer, TSU32 a_Action, const char * a_pcName, bool a_bLast = false)
    {
        std::size_t uStart   = a_Buffer.size();
        TSU32       NameSize = static_cast<TSU32>(std::strlen(a_pcName) * 2);
        TSU32       Record   = (12 + NameSize + 3) & ~3u;
        a_Buffer.resize(uStart + Record, 0);
        TSU32 Next = a_bLast ? 0 : Record;
        std::memcpy(&a_Buffer[uStart], &Next, 4);
        std::memcpy(&a_Buffer[uStart + 4], &a_Action, 4);
        std::memcpy(&a_Buffer[uStart + 8], &NameSize, 4);
        for (std::size_t i = 0; a_pcName[i]; ++i)
            a_Buffer[uStart + 12 + 2 * i] = static_cast<TSU8>(a_pcName[i]);
    }

    std::vector<std::tuple<TSU32, std::string, std::string>> Parse(const std::vector<TSU8> & a_Buffer)
    {
        CRecordingReader Reader;
        Reader.ProcessNotifications(a_Buffer.data(), static_cast<TSU32>(a_Buffer.size()));
        std::vector<std::tuple<TSU32, std::string, std::string>> Out;
        for (const SRecordedChange & Change : Reader.Changes())
            Out.emplace_back(Change.Action, Change.Name, Change.NewName);
        return Out;
    }

    using Parsed = std::vector<std::tuple<TSU32, std::string, std::string>>;
} // namespace

TEST(RKDirectoryChangeReaderWatchTest, NotificationEntriesBecomeRecords)
{
    std::vector<TSU8> Buffer;
    AddEntry(Buffer, 1, "new.txt");
    AddEntry(Buffer, 4, "old.txt");
    AddEntry(Buffer, 5, "renamed.txt");
    AddEntry(Buffer, 5, "lonely.txt");
    AddEntry(Buffer, 3, "sub\\mod.txt", true);
    EXPECT_EQ(
        Parse(Buffer),
        (Parsed{{1, "new.txt", ""}, {4, "old.txt", "renamed.txt"}, {4, "", "lonely.txt"}, {3, "sub\\mod.txt", ""}}));

    // An old name followed by another action: the other action wins.
    Buffer.clear();
    AddEntry(Buffer, 4, "a");
    AddEntry(Buffer, 2, "b", true);
    EXPECT_EQ(Parse(Buffer), (Parsed{{2, "b", ""}}));

    // Entries that run past the buffer end the walk.
    Buffer.clear();
    AddEntry(Buffer, 1, "first");
    std::vector<TSU8> Cut = Buffer;
    AddEntry(Cut, 1, "second", true);
    Cut.resize(Cut.size() - 4);
    EXPECT_EQ(Parse(Cut), (Parsed{{1, "first", ""}}));
    std::vector<TSU8> Bogus = Buffer;
    TSU32             Huge  = 0xFFFFFFF0;
    std::memcpy(&Bogus[0], &Huge, 4); // next offset far beyond the end
    EXPECT_EQ(Parse(Bogus), (Parsed{{1, "first", ""}}));
    std::vector<TSU8> BadName = Buffer;
    std::memcpy(&BadName[8], &Huge, 4); // name longer than the buffer
    EXPECT_TRUE(Parse(BadName).empty());
    EXPECT_TRUE(Parse(std::vector<TSU8>(5, 0)).empty());
}

TEST(RKDirectoryChangeReaderWatchTest, WatchesCreationModificationAndRename)
{
    CDataTree        Tree;
    std::string      strDir = Tree.Dir("w");
    CRecordingReader Reader;
    SRKWatchRequest  Request;
    Request.Directory = strDir.c_str();
    Request.Filter    = RK_WATCH_FILTER_ALL;
    Request.Subtree   = true;
    ASSERT_TRUE(Reader.Start(Request));
    EXPECT_TRUE(Reader.IsWatching());
    EXPECT_FALSE(Reader.Start(Request)); // the running watch stays

    Tree.File("w/a.txt", "1");
    ASSERT_TRUE(Reader.WaitFor(1, "a.txt"));
    Tree.File("w/a.txt", "22");
    ASSERT_TRUE(Reader.WaitFor(3, "a.txt"));
    ASSERT_EQ(::rename(Tree.Path("w/a.txt").c_str(), Tree.Path("w/b.txt").c_str()), 0);
    ASSERT_TRUE(Reader.WaitFor(4, "a.txt", "b.txt"));
    Tree.Dir("w/sub");
    ASSERT_TRUE(Reader.WaitFor(1, "sub"));
    Tree.File("w/sub/deep.txt");
    ASSERT_TRUE(Reader.WaitFor(1, "sub\\deep.txt"));
    ASSERT_TRUE(Reader.PostResync());
    ASSERT_TRUE(Reader.WaitForOverflow());

    Reader.Stop();
    EXPECT_FALSE(Reader.IsThreadActive());
    EXPECT_FALSE(Reader.IsWatching());
    EXPECT_FALSE(Reader.PostResync());

    CRecordingReader Missing;
    Request.Directory = Tree.Path("nope").c_str();
    EXPECT_FALSE(Missing.Start(Request));
}

namespace
{
    // The module with #K4:/data mounted on <tree>/data, watched, and a
    // listener registered.
    struct SWatched
    {
        explicit SWatched(bool a_bCache)
        {
            Tree.Dir("data");
            Tree.File("data/old.txt");
            Module = RKArchivist_QueryModule();
            EXPECT_TRUE(Module->CreateVolume("K4"));
            EXPECT_TRUE(Module->CreateDirectoryA("#K4:/data"));
            EXPECT_TRUE(Module->RegisterDirectoryListener(&Listener));
            Module->EnableCache(a_bCache);
            // Mounted after the registration: the module hears of it too.
            EXPECT_TRUE(Module->MountDirectory("#K4:/data", Tree.Path("data").c_str(), 0));
        }
        ~SWatched() { Module->Release(); }
        CDataTree            Tree;
        IRKModuleArchivist * Module = nullptr;
        CRecordingListener   Listener;
    };
} // namespace

TEST(RKModuleWatchTest, OutsideChangesReachListenersAndTheCache)
{
    SWatched W(true);
    W.Tree.File("data/new.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "new.txt"));
    std::vector<SRecordedChange> Changes = W.Listener.Changes();
    EXPECT_EQ(Changes[0].VirtualFolder, "#K4:/data/");
    bCString strOut;
    // The cache was updated before the listener heard of it.
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("new.txt", strOut));

    ASSERT_EQ(::rename(W.Tree.Path("data/old.txt").c_str(), W.Tree.Path("data/older.txt").c_str()), 0);
    ASSERT_TRUE(W.Listener.WaitForChange(4, "old.txt", "older.txt"));
    EXPECT_FALSE(W.Module->LookupCachedVirtualPath("old.txt", strOut));
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("older.txt", strOut));

    // Moved out of the watched tree: only a removal can be seen.
    ASSERT_EQ(::rename(W.Tree.Path("data/new.txt").c_str(), W.Tree.Path("away.txt").c_str()), 0);
    ASSERT_TRUE(W.Listener.WaitForChange(2, "new.txt"));
    EXPECT_FALSE(W.Module->LookupCachedVirtualPath("new.txt", strOut));
    // Moved in from outside: an addition.
    ASSERT_EQ(::rename(W.Tree.Path("away.txt").c_str(), W.Tree.Path("data/back.txt").c_str()), 0);
    ASSERT_TRUE(W.Listener.WaitForChange(1, "back.txt"));
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("back.txt", strOut));
    EXPECT_TRUE(W.Module->UnregisterDirectoryListener(&W.Listener));
    EXPECT_FALSE(W.Module->UnregisterDirectoryListener(&W.Listener));
}

TEST(RKModuleWatchTest, ResyncAfterLostChanges)
{
    SWatched W(true);
    W.Tree.File("data/first.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "first.txt"));
    CRKFileSystemModule2 * pModule   = static_cast<CRKFileSystemModule2 *>(W.Module);
    CRKPhysicalObserver *  pObserver = nullptr;
    {
        CRKModuleLockGuard Guard;
        pObserver = pModule->GetRootSystem()->GetMountList()[0]->GetObserver();
    }
    ASSERT_NE(pObserver, nullptr);
    // The copy drifts from the disk without any notification (as when the
    // system's queue overflowed): the resync signal makes the mount compare
    // its copy with the disk again and report what it finds.
    bCString strOut;
    {
        CRKModuleLockGuard Guard;
        CRKMountedFolder * pMount = pModule->GetRootSystem()->GetMountList()[0];
        ASSERT_TRUE(pMount->GetCachedChild()->RemoveEntry("first.txt"));
    }
    EXPECT_FALSE(W.Module->LookupCachedVirtualPath("first.txt", strOut));
    ASSERT_TRUE(pObserver->PostResync());
    ASSERT_TRUE(W.Listener.WaitFor(
        [](const std::vector<SRecordedChange> & a_Changes)
        {
            int iAdded = 0;
            for (const SRecordedChange & Change : a_Changes)
                iAdded += Change.Action == 1 && Change.Name == "first.txt";
            return iAdded >= 2;
        }));
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("first.txt", strOut));
}

TEST(RKModuleListenerThreadTest, CallbacksRunWithoutTheModuleLock)
{
    SWatched W(false);
    struct CProbe : IRKFileChangeListener2
    {
        void OnFileChanged(const SRKFileChangeEx & a_Change) override
        {
            Active.fetch_add(1);
            // Another thread must get the lock while this callback runs.
            auto Result = std::async(std::launch::async, [this] { return Module->PathExists("#K4:/data"); });
            Free.store(Result.wait_for(std::chrono::seconds(20)) == std::future_status::ready && Result.get());
            Calls.fetch_add(1);
            if (std::strcmp(a_Change.Name.GetText(), "outside.txt") == 0)
                SawOutside.store(true);
            Active.fetch_sub(1);
        }
        IRKModuleArchivist * Module = nullptr;
        std::atomic<bool>    Free{false};
        std::atomic<int>     Calls{0};
        std::atomic<bool>    SawOutside{false};
        std::atomic<int>     Active{0};
    } Probe;
    Probe.Module = W.Module;
    ASSERT_TRUE(W.Module->RegisterDirectoryListener(&Probe));
    // A change the module makes itself: the callback comes on this thread
    // once the operation has left the lock.
    IRKFileStream2 * pStream =
        W.Module->CreateFileA("#K4:/data/made.txt", ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    EXPECT_GE(Probe.Calls.load(), 1);
    EXPECT_TRUE(Probe.Free.load());
    // A change seen by the watcher: the callback comes on its thread.
    ASSERT_TRUE(W.Listener.WaitForChange(1, "made.txt"));
    W.Tree.File("data/outside.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "outside.txt"));
    // The probe is told after the recording listener: its own callback for
    // that change is the one to judge.
    for (int i = 0; i < 2000 && !Probe.SawOutside.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Probe.SawOutside.load());
    EXPECT_TRUE(Probe.Free.load());
    EXPECT_TRUE(W.Module->UnregisterDirectoryListener(&Probe));
    // Unregistering does not wait for a callback the watcher thread has
    // already begun (a later change to the same file may be on its way): the
    // probe must not leave its scope before such a callback is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 2000 && Probe.Active.load() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(RKModuleListenerThreadTest, ListenerUnregistersItselfInItsCallback)
{
    SWatched W(false);
    struct CQuitter : IRKFileChangeListener2
    {
        void OnFileChanged(const SRKFileChangeEx &) override
        {
            if (Calls.fetch_add(1) == 0)
                Result.set_value(Module->UnregisterDirectoryListener(this));
        }
        IRKModuleArchivist * Module = nullptr;
        std::atomic<int>     Calls{0};
        std::promise<bool>   Result;
    } Quitter;
    std::future<bool> Unregistered = Quitter.Result.get_future();
    Quitter.Module                 = W.Module;
    ASSERT_TRUE(W.Module->RegisterDirectoryListener(&Quitter));
    W.Tree.File("data/one.txt");
    ASSERT_EQ(Unregistered.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(Unregistered.get());
    W.Tree.File("data/two.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "two.txt"));
    EXPECT_EQ(Quitter.Calls.load(), 1); // never called again
}

TEST(RKModuleWatchTest, DisablingTheCacheWhileTheWatcherWorksDoesNotDeadlock)
{
    SWatched          W(true);
    std::atomic<bool> bStop{false};
    std::thread       Writer(
        [&]
        {
            for (int i = 0; i < 400 && !bStop.load(); ++i)
                W.Tree.File(("data/burst" + std::to_string(i) + ".txt").c_str());
        });
    for (int i = 0; i < 20; ++i)
    {
        W.Module->EnableCache(false);
        W.Module->EnableCache(true);
    }
    bStop.store(true);
    Writer.join();
    // After a sync the map matches the disk, whatever the watcher saw.
    W.Tree.File("data/last.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "last.txt"));
    EXPECT_TRUE(W.Module->SyncCache("#K4:/data"));
    bCString strOut;
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("burst0.txt", strOut));
    EXPECT_TRUE(W.Module->LookupCachedVirtualPath("last.txt", strOut));
}

TEST(RKModuleWatchTest, MountRootDeletedFromOutside)
{
    SWatched W(true);
    W.Tree.Dir("data/sub");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "sub")); // the watch covers sub from now on
    W.Tree.File("data/sub/x.txt");
    ASSERT_TRUE(W.Listener.WaitForChange(1, "sub\\x.txt"));
    std::error_code Error;
    ASSERT_GT(std::filesystem::remove_all(W.Tree.Path("data"), Error), 0U) << Error.message();
    ASSERT_TRUE(W.Listener.WaitForChange(2, "old.txt"));
    W.Module->SyncCache("#K4:/data");
    bCString strOut;
    EXPECT_FALSE(W.Module->LookupCachedVirtualPath("x.txt", strOut));
    EXPECT_FALSE(W.Module->LookupCachedVirtualPath("old.txt", strOut));
    EXPECT_EQ(W.Module->CreateFileA("#K4:/data/new.txt", ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, nullptr),
              nullptr);
    EXPECT_TRUE(W.Module->UnmountDirectory("#K4:/data"));
}
