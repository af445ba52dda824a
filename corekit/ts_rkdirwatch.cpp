// Directory-change reading over inotify. The directory handle is the inotify
// descriptor; a pump thread turns its events into records laid out like the
// Windows change records (u32 next offset, u32 action, u32 name bytes, UTF-16
// name with '\' separators, each record 4-byte aligned) in the caller's
// buffer, and completes the request through the associated completion port
// (or wakes the synchronous caller).

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "corekit/posix/ts_posix.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"

namespace
{
    struct SChange
    {
        TSU32       Action;
        std::string Name; // relative to the watched directory, '\' separated
    };

    struct SRequest
    {
        void *                          Buffer;
        TSU32                           Size;
        bool                            Subtree;
        TSU32                           Filter;
        OVERLAPPED *                    Overlapped;
        LPOVERLAPPED_COMPLETION_ROUTINE Routine;
    };

    class CWatch
    {
    public:
        CWatch(int a_Inotify, int a_Wake, std::string a_strRoot)
            : m_Inotify(a_Inotify), m_Wake(a_Wake), m_strRoot(std::move(a_strRoot))
        {
        }

        ~CWatch()
        {
            ::close(m_Inotify);
            ::close(m_Wake);
        }

        void Start()
        {
            m_Pump = std::thread([this] { Pump(); });
        }

        void Stop()
        {
            {
                std::lock_guard<std::mutex> Guard(m_Mutex);
                m_bStopping = true;
            }
            Wake();
            m_Condition.notify_all();
            if (m_Pump.joinable())
                m_Pump.join();
        }

        void Associate(void * a_hPort, void * a_pKey)
        {
            std::lock_guard<std::mutex> Guard(m_Mutex);
            m_hPort = a_hPort;
            m_pKey  = a_pKey;
        }

        // Adds watches for a directory and everything below it. With
        // a_bReport every entry found is queued as added, each folder before
        // what it holds: a folder that appears in the tree (made, moved in,
        // unpacked) may have been filled before its watch existed, and no
        // event would ever tell of those entries.
        void AddTree(const std::string & a_strRelative, bool a_bReport)
        {
            std::string     strFull = a_strRelative.empty() ? m_strRoot : m_strRoot + "/" + a_strRelative;
            constexpr TSU32 s_Mask  = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                     IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
            int iWatch = ::inotify_add_watch(m_Inotify, strFull.c_str(), s_Mask);
            if (iWatch < 0)
                return;
            m_Folders[iWatch] = a_strRelative;
            DIR * pDir        = ::opendir(strFull.c_str());
            if (!pDir)
                return;
            while (struct dirent * pEntry = ::readdir(pDir))
            {
                if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
                    continue;
                std::string strChild = a_strRelative.empty() ? pEntry->d_name : a_strRelative + "/" + pEntry->d_name;
                struct stat Stat;
                bool bDirectory = ::lstat((m_strRoot + "/" + strChild).c_str(), &Stat) == 0 ? S_ISDIR(Stat.st_mode)
                                                                                            : pEntry->d_type == DT_DIR;
                if (a_bReport)
                    Queue(FILE_ACTION_ADDED, strChild, bDirectory, IN_CREATE, iWatch, pEntry->d_name);
                if (bDirectory)
                    AddTree(strChild, a_bReport);
            }
            ::closedir(pDir);
        }

        bool Read(const SRequest & a_Request, TSU32 * a_pReturned)
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            if (m_bPending || m_bStopping)
                return false;
            m_Request  = a_Request;
            m_bPending = true;
            if (a_Request.Overlapped)
            {
                a_Request.Overlapped->Internal     = 0;
                a_Request.Overlapped->InternalHigh = 0;
                Lock.unlock();
                Wake();
                return true;
            }
            // Synchronous: wait until the pump has filled the buffer (it is
            // woken to look at what is queued already).
            m_bSyncDone = false;
            Lock.unlock();
            Wake();
            Lock.lock();
            m_Condition.wait(Lock, [this] { return m_bSyncDone || m_bStopping; });
            if (!m_bSyncDone)
            {
                m_bPending = false;
                return false;
            }
            if (a_pReturned)
                *a_pReturned = m_SyncBytes;
            return true;
        }

    private:
        void Wake()
        {
            TSU64                    u64One   = 1;
            [[maybe_unused]] ssize_t iIgnored = ::write(m_Wake, &u64One, sizeof(u64One));
        }

        static bool Wanted(TSU32 a_Action, bool a_bDirectory, TSU32 a_Filter, TSU32 a_Mask)
        {
            if (a_Action == FILE_ACTION_MODIFIED)
            {
                if (a_Mask & IN_ATTRIB)
                    return (a_Filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) != 0;
                return (a_Filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0;
            }
            return (a_Filter & (a_bDirectory ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME)) != 0;
        }

        struct SQueued
        {
            SChange     Change;
            bool        Directory;
            TSU32       Mask;
            int         ScanWatch = -1; // watch of the scanned folder the entry was found in; -1 for an event
            std::string ScanLeaf;       // the entry's own name in that folder
        };

        void Queue(TSU32 a_Action, const std::string & a_strName, bool a_bDirectory, TSU32 a_Mask, int a_ScanWatch = -1,
                   const char * a_pcScanLeaf = nullptr)
        {
            std::string strName = a_strName;
            std::replace(strName.begin(), strName.end(), '/', '\\');
            SQueued Item{SChange{a_Action, strName}, a_bDirectory, a_Mask, -1, {}};
            if (a_ScanWatch >= 0 && a_pcScanLeaf)
            {
                Item.ScanWatch = a_ScanWatch;
                Item.ScanLeaf  = a_pcScanLeaf;
                m_Scanned.emplace(a_ScanWatch, Item.ScanLeaf);
            }
            m_Queue.push_back(std::move(Item));
            if (m_Queue.size() > 65536)
                DropQueue();
        }

        // Everything queued is lost; the reader is told to read the folder
        // again.
        void DropQueue()
        {
            m_Queue.clear();
            m_Scanned.clear();
            m_bOverflow = true;
        }

        void PopFront()
        {
            const SQueued & Item = m_Queue.front();
            if (Item.ScanWatch >= 0)
                m_Scanned.erase(std::make_pair(Item.ScanWatch, Item.ScanLeaf));
            m_Queue.pop_front();
        }

        void HandleEvents()
        {
            alignas(struct inotify_event) char acBuffer[16384];
            bool                               bWaited = false;
            for (;;)
            {
                ssize_t iRead = ::read(m_Inotify, acBuffer, sizeof(acBuffer));
                if (iRead <= 0)
                {
                    // The kernel queues a rename's move-away and move-in one
                    // after the other, so a read can fall between them: wait
                    // a moment for the move-in before the entry counts as
                    // gone (once per wake-up, so a real move out of the tree
                    // costs at most that moment).
                    if (m_bMoveFrom && !bWaited)
                    {
                        bWaited = true;
                        pollfd Wait{m_Inotify, POLLIN, 0};
                        if (::poll(&Wait, 1, 50) > 0)
                            continue;
                    }
                    break;
                }
                std::lock_guard<std::mutex> Guard(m_Mutex);
                for (char * p = acBuffer; p < acBuffer + iRead;)
                {
                    auto * pEvent = reinterpret_cast<struct inotify_event *>(p);
                    p += sizeof(struct inotify_event) + pEvent->len;
                    HandleEvent(*pEvent);
                }
            }
            std::lock_guard<std::mutex> Guard(m_Mutex);
            FlushMoveFrom();
        }

        // A move-away that no move-in within the tree followed: the entry
        // left the tree.
        void FlushMoveFrom()
        {
            if (m_bMoveFrom)
            {
                Queue(FILE_ACTION_REMOVED, m_MoveFrom.Change.Name, m_MoveFrom.Directory, IN_MOVED_FROM);
                m_bMoveFrom = false;
                if (m_MoveFrom.Directory)
                    RemoveTree(m_MoveFrom.Change.Name);
            }
        }

        // Stops watching a folder that left the tree and every folder below
        // it. Their watches follow the folders wherever they went and would
        // report what is done there under the names they had here. Each
        // removed watch still sends its IN_IGNORED, which then finds nothing
        // left to drop.
        void RemoveTree(const std::string & a_strRelative)
        {
            const std::string strBelow = a_strRelative + "/";
            for (auto It = m_Folders.begin(); It != m_Folders.end();)
            {
                if (It->second == a_strRelative || It->second.compare(0, strBelow.size(), strBelow) == 0)
                {
                    ::inotify_rm_watch(m_Inotify, It->first);
                    ForgetScanned(It->first);
                    It = m_Folders.erase(It);
                }
                else
                {
                    ++It;
                }
            }
        }

        // Scanned entries of a folder no longer watched: nothing will come
        // from that watch to be matched against them.
        void ForgetScanned(int a_Watch)
        {
            m_Scanned.erase(m_Scanned.lower_bound(std::make_pair(a_Watch, std::string())),
                            m_Scanned.lower_bound(std::make_pair(a_Watch + 1, std::string())));
        }

        void HandleEvent(const struct inotify_event & a_Event)
        {
            if (a_Event.mask & IN_Q_OVERFLOW)
            {
                DropQueue();
                return;
            }
            if (a_Event.mask & IN_IGNORED)
            {
                m_Folders.erase(a_Event.wd);
                ForgetScanned(a_Event.wd);
                return;
            }
            // Any event but the move-in of a pending move-away settles that
            // move as leaving the tree, before this event is looked at: it
            // may come from a watch of the folder that left.
            const bool bMoveIn = (a_Event.mask & IN_MOVED_TO) && m_bMoveFrom && m_MoveCookie == a_Event.cookie;
            if (!bMoveIn)
                FlushMoveFrom();
            auto It = m_Folders.find(a_Event.wd);
            if (It == m_Folders.end() || a_Event.len == 0)
                return;
            std::string strName    = It->second.empty() ? std::string(a_Event.name) : It->second + "/" + a_Event.name;
            bool        bDirectory = (a_Event.mask & IN_ISDIR) != 0;
            // What a scan found under this name is gone or replaced: a later
            // creation of the name is news again.
            bool bScanned = false;
            if (!m_Scanned.empty())
            {
                auto Key = std::make_pair(a_Event.wd, std::string(a_Event.name));
                if (a_Event.mask & (IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
                    m_Scanned.erase(Key);
                else
                    bScanned = m_Scanned.count(Key) != 0;
            }

            if (bMoveIn)
            {
                Queue(FILE_ACTION_RENAMED_OLD_NAME, m_MoveFrom.Change.Name, bDirectory, IN_MOVED_FROM);
                Queue(FILE_ACTION_RENAMED_NEW_NAME, strName, bDirectory, IN_MOVED_TO);
                m_bMoveFrom = false;
                // Moved inside the tree: its entries were reported already,
                // only the watches learn the new name.
                if (bDirectory)
                    AddTree(strName, false);
                return;
            }
            if (a_Event.mask & IN_MOVED_FROM)
            {
                m_bMoveFrom  = true;
                m_MoveCookie = a_Event.cookie;
                m_MoveFrom   = SQueued{SChange{FILE_ACTION_REMOVED, strName}, bDirectory, IN_MOVED_FROM, -1, {}};
                return;
            }
            if (a_Event.mask & (IN_CREATE | IN_MOVED_TO))
            {
                // A creation the folder's scan has already queued (made after
                // the watch came up but before the scan read the folder) is
                // not reported twice while that record waits; a directory's
                // subtree was watched and scanned with it.
                if ((a_Event.mask & IN_CREATE) && bScanned)
                    return;
                Queue(FILE_ACTION_ADDED, strName, bDirectory, a_Event.mask);
                if (bDirectory)
                    AddTree(strName, true);
            }
            else if (a_Event.mask & IN_DELETE)
            {
                Queue(FILE_ACTION_REMOVED, strName, bDirectory, a_Event.mask);
            }
            else if (a_Event.mask & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE))
            {
                Queue(FILE_ACTION_MODIFIED, strName, bDirectory, a_Event.mask);
            }
        }

        // Formats the queued changes into the pending request; false when
        // there is nothing to deliver yet.
        bool Deliver(TSU32 & a_Bytes, bool & a_bOverflow)
        {
            a_Bytes     = 0;
            a_bOverflow = false;
            if (m_bOverflow)
            {
                m_bOverflow = false;
                a_bOverflow = true;
                return true;
            }
            TSU8 * pOut      = static_cast<TSU8 *>(m_Request.Buffer);
            TSU32  Used      = 0;
            TSU32  LastStart = 0;
            bool   bAny      = false;
            while (!m_Queue.empty())
            {
                const SQueued & Item  = m_Queue.front();
                bool            bKeep = Wanted(Item.Change.Action, Item.Directory, m_Request.Filter, Item.Mask) &&
                             (m_Request.Subtree || Item.Change.Name.find('\\') == std::string::npos);
                if (!bKeep)
                {
                    PopFront();
                    continue;
                }
                TSU32 NameBytes = static_cast<TSU32>(Item.Change.Name.size() * 2);
                TSU32 Record    = (12 + NameBytes + 3) & ~3u;
                if (Used + Record > m_Request.Size)
                {
                    if (!bAny)
                    {
                        // Not even one record fits: the changes are lost.
                        m_Queue.clear();
                        m_Scanned.clear();
                        a_bOverflow = true;
                        return true;
                    }
                    break;
                }
                if (bAny)
                {
                    TSU32 Next = Used - LastStart;
                    std::memcpy(pOut + LastStart, &Next, 4);
                }
                TSU32 Zero = 0;
                std::memcpy(pOut + Used, &Zero, 4);
                std::memcpy(pOut + Used + 4, &Item.Change.Action, 4);
                std::memcpy(pOut + Used + 8, &NameBytes, 4);
                for (std::size_t i = 0; i < Item.Change.Name.size(); ++i)
                {
                    // 8-bit names widen byte for byte.
                    TSWChar c = static_cast<TSWChar>(static_cast<unsigned char>(Item.Change.Name[i]));
                    std::memcpy(pOut + Used + 12 + 2 * i, &c, 2);
                }
                std::memset(pOut + Used + 12 + NameBytes, 0, Record - 12 - NameBytes);
                LastStart = Used;
                Used += Record;
                bAny = true;
                PopFront();
            }
            a_Bytes = Used;
            return bAny;
        }

        void TryComplete()
        {
            TSU32    Bytes     = 0;
            bool     bOverflow = false;
            void *   hPort     = nullptr;
            void *   pKey      = nullptr;
            SRequest Request;
            {
                std::lock_guard<std::mutex> Guard(m_Mutex);
                if (!m_bPending || !Deliver(Bytes, bOverflow))
                    return;
                m_bPending = false;
                Request    = m_Request;
                hPort      = m_hPort;
                pKey       = m_pKey;
                if (!Request.Overlapped)
                {
                    m_SyncBytes = Bytes;
                    m_bSyncDone = true;
                }
                else
                {
                    // Written under the lock: once the request stops being
                    // pending the caller may issue the next read with the
                    // same record (woken by another post to its port), and
                    // that read resets it under this lock too.
                    Request.Overlapped->Internal     = bOverflow ? RK_STATUS_NOTIFY_ENUM_DIR : 0;
                    Request.Overlapped->InternalHigh = Bytes;
                }
            }
            if (!Request.Overlapped)
            {
                m_Condition.notify_all();
                return;
            }
            if (hPort)
                g_RKPostToPort(hPort, Bytes, pKey, Request.Overlapped);
            else if (Request.Overlapped->hEvent)
                g_RKSetEvent(Request.Overlapped->hEvent, true);
            if (Request.Routine)
                Request.Routine(0, Bytes, Request.Overlapped);
        }

        void Pump()
        {
            struct pollfd Polls[2] = {{m_Inotify, POLLIN, 0}, {m_Wake, POLLIN, 0}};
            for (;;)
            {
                {
                    std::lock_guard<std::mutex> Guard(m_Mutex);
                    if (m_bStopping)
                        return;
                }
                TryComplete();
                Polls[0].revents = Polls[1].revents = 0;
                if (::poll(Polls, 2, -1) < 0 && errno != EINTR)
                    return;
                if (Polls[1].revents & POLLIN)
                {
                    TSU64                    u64Count;
                    [[maybe_unused]] ssize_t iIgnored = ::read(m_Wake, &u64Count, sizeof(u64Count));
                }
                if (Polls[0].revents & POLLIN)
                    HandleEvents();
            }
        }

        const int                  m_Inotify;
        const int                  m_Wake;
        const std::string          m_strRoot;
        std::thread                m_Pump;
        std::mutex                 m_Mutex;
        std::condition_variable    m_Condition;
        std::map<int, std::string> m_Folders;
        std::deque<SQueued>        m_Queue;
        // Entries found by scanning new folders whose "added" records still
        // wait in the queue: (watch of the folder, name in it).
        std::set<std::pair<int, std::string>> m_Scanned;
        bool                                  m_bOverflow  = false;
        bool                                  m_bMoveFrom  = false;
        TSU32                                 m_MoveCookie = 0;
        SQueued                               m_MoveFrom;
        bool                                  m_bPending  = false;
        bool                                  m_bStopping = false;
        bool                                  m_bSyncDone = false;
        TSU32                                 m_SyncBytes = 0;
        SRequest                              m_Request{};
        void *                                m_hPort = nullptr;
        void *                                m_pKey  = nullptr;
    };

    std::mutex & WatchLock()
    {
        static std::mutex * s_pLock = new std::mutex;
        return *s_pLock;
    }
    std::map<int, std::shared_ptr<CWatch>> & Watches()
    {
        static auto * s_pWatches = new std::map<int, std::shared_ptr<CWatch>>;
        return *s_pWatches;
    }

    std::shared_ptr<CWatch> FindWatch(int a_Fd)
    {
        std::lock_guard<std::mutex> Guard(WatchLock());
        auto                        It = Watches().find(a_Fd);
        return It == Watches().end() ? nullptr : It->second;
    }
} // namespace

void * g_RKOpenDirectory(const char * a_pcPath, bool)
{
    if (!a_pcPath || !*a_pcPath)
        return RK_INVALID_HANDLE_VALUE;
    std::string strPath = g_RKResolvePath(a_pcPath);
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    struct stat Stat;
    if (::stat(strPath.c_str(), &Stat) != 0 || !S_ISDIR(Stat.st_mode))
        return RK_INVALID_HANDLE_VALUE;
    int iInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (iInotify < 0)
        return RK_INVALID_HANDLE_VALUE;
    int iWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (iWake < 0)
    {
        ::close(iInotify);
        return RK_INVALID_HANDLE_VALUE;
    }
    auto pWatch = std::make_shared<CWatch>(iInotify, iWake, strPath);
    pWatch->AddTree("", false);
    {
        std::lock_guard<std::mutex> Guard(WatchLock());
        Watches()[iInotify] = pWatch;
    }
    pWatch->Start();
    return g_RKHandleFromFd(iInotify);
}

bool g_RKReadDirectoryChanges(void * a_hDir, void * a_pBuffer, TSU32 a_Size, bool a_bSubtree, TSU32 a_Filter,
                              TSU32 * a_pReturned, OVERLAPPED * a_pOverlapped,
                              LPOVERLAPPED_COMPLETION_ROUTINE a_pRoutine)
{
    std::shared_ptr<CWatch> pWatch = FindWatch(g_RKFdFromHandle(a_hDir));
    if (!pWatch || !a_pBuffer || a_Size < 16 || a_Filter == 0)
    {
        errno = EINVAL;
        return false;
    }
    if (a_pReturned)
        *a_pReturned = 0;
    return pWatch->Read(SRequest{a_pBuffer, a_Size, a_bSubtree, a_Filter, a_pOverlapped, a_pRoutine}, a_pReturned);
}

bool g_RKCloseDirectoryWatch(int a_Fd)
{
    std::shared_ptr<CWatch> pWatch;
    {
        std::lock_guard<std::mutex> Guard(WatchLock());
        auto                        It = Watches().find(a_Fd);
        if (It == Watches().end())
            return false;
        pWatch = It->second;
        Watches().erase(It);
    }
    // Joined outside the registry lock.
    pWatch->Stop();
    return true;
}

bool g_RKAssociateDirectoryWatch(int a_Fd, void * a_hPort, void * a_pKey)
{
    std::shared_ptr<CWatch> pWatch = FindWatch(a_Fd);
    if (!pWatch)
        return false;
    pWatch->Associate(a_hPort, a_pKey);
    return true;
}
