/*
 * Counts how deep each thread is inside one process-wide critical section and, when that count
 * falls back to zero, runs what had to wait. Changes and data faults wait in thread-local vectors,
 * so a thread drains only its own; stopped watchers wait in one list shared by all threads under a
 * separate mutex. The outermost Leave releases the section, then joins watchers, reports faults
 * and delivers changes, in that order. Listener lists are replaced, not edited, so a snapshot
 * queued with a change keeps its contents.
 */
#include "archivist/ts_modulelock.h"

#include <algorithm>
#include <string>
#include <utility>

#include "archivist/ts_dirwatch.h"
#include "corekit/ts_rkthread.h"

// ---------------------------------------------------------------------------
// CRKListenerList
// ---------------------------------------------------------------------------

CRKListenerList::CRKListenerList() : m_pList(std::make_shared<const std::vector<IRKFileChangeListener2 *>>()) {}

bool CRKListenerList::Add(IRKFileChangeListener2 * a_pListener)
{
    if (!a_pListener)
        return false;
    std::lock_guard<std::mutex> Guard(m_Mutex);
    if (std::find(m_pList->begin(), m_pList->end(), a_pListener) != m_pList->end())
        return false;
    // Builds a new vector instead of appending in place: snapshots already handed out are walked
    // without the mutex and must not change underneath their readers.
    auto pNew = std::make_shared<std::vector<IRKFileChangeListener2 *>>(*m_pList);
    pNew->push_back(a_pListener);
    m_pList = std::move(pNew);
    return true;
}

bool CRKListenerList::Remove(IRKFileChangeListener2 * a_pListener)
{
    if (!a_pListener)
        return false;
    std::lock_guard<std::mutex> Guard(m_Mutex);
    auto                        It = std::find(m_pList->rbegin(), m_pList->rend(), a_pListener);
    if (It == m_pList->rend())
        return false;
    auto pNew = std::make_shared<std::vector<IRKFileChangeListener2 *>>(*m_pList);
    // Turns the reverse iterator into a forward index. With {A, B, C} and B to remove, the
    // distance from It to rend is 2, so index 1 is erased.
    pNew->erase(pNew->begin() + (std::distance(It, m_pList->rend()) - 1));
    m_pList = std::move(pNew);
    return true;
}

bool CRKListenerList::Contains(IRKFileChangeListener2 * a_pListener) const
{
    std::lock_guard<std::mutex> Guard(m_Mutex);
    return std::find(m_pList->begin(), m_pList->end(), a_pListener) != m_pList->end();
}

bool CRKListenerList::IsEmpty() const
{
    std::lock_guard<std::mutex> Guard(m_Mutex);
    return m_pList->empty();
}

RKListenerSnapshot CRKListenerList::GetSnapshot() const
{
    std::lock_guard<std::mutex> Guard(m_Mutex);
    return m_pList;
}

// ---------------------------------------------------------------------------
// The module lock
// ---------------------------------------------------------------------------

namespace
{
    // Holds the snapshot by shared pointer, which keeps the vector alive even if the list is
    // replaced before delivery.
    struct SPendingNotification
    {
        RKListenerSnapshot Listeners;
        SRKFileChangeEx    Change;
    };

    // Lives for the process: watcher threads may still reach it while static
    // objects are destroyed.
    CRKCriticalSection & ModuleSection()
    {
        static CRKCriticalSection * s_pSection = new CRKCriticalSection;
        return *s_pSection;
    }

    std::mutex & StopMutex()
    {
        static std::mutex * s_pMutex = new std::mutex;
        return *s_pMutex;
    }

    // Touch the list only while holding StopMutex.
    std::vector<CRKDirectoryChangeReader *> & StopList()
    {
        static auto * s_pList = new std::vector<CRKDirectoryChangeReader *>;
        return *s_pList;
    }

    struct SPendingFault
    {
        std::string  Text;
        // Only the pointer is kept, unlike Text, so the string must outlive the wait in the queue.
        const char * Source;
        TSI32        Line;
    };

    // Enter calls of this thread not yet matched by Leave; being thread-local, it needs no
    // synchronisation.
    thread_local TSU32                             t_Depth    = 0;
    thread_local bool                              t_bWatcher = false;
    thread_local std::vector<SPendingNotification> t_Pending;
    thread_local std::vector<SPendingFault>        t_Faults;

    void Deliver(const SPendingNotification & a_Item)
    {
        for (IRKFileChangeListener2 * pListener : *a_Item.Listeners)
            if (pListener)
                pListener->OnFileChanged(a_Item.Change);
    }

    void RunDeferredWork()
    {
        RKModuleLock::JoinDeferred();
        // A callback may change the module again and queue more: deliver
        // until nothing is left (each round with no lock held).
        while (t_Depth == 0 && (!t_Pending.empty() || !t_Faults.empty()))
        {
            std::vector<SPendingFault> Faults;
            Faults.swap(t_Faults);
            for (const SPendingFault & Fault : Faults)
                g_RKReportDataFault(Fault.Text.c_str(), Fault.Source, Fault.Line);
            std::vector<SPendingNotification> Items;
            // Emptying the queue first keeps the loop valid when a callback queues more. A
            // callback that enters and leaves the lock drains its own changes in a nested call:
            // with A and B in Items, a change C made that way during A is delivered before B.
            Items.swap(t_Pending);
            for (const SPendingNotification & Item : Items)
                Deliver(Item);
        }
    }
} // namespace

namespace RKModuleLock
{
    void Enter()
    {
        ModuleSection().Lock();
        ++t_Depth;
    }

    void Leave()
    {
        // A Leave without a matching Enter is ignored, so the section is not unlocked by a thread
        // that does not hold it.
        if (t_Depth == 0)
            return;
        --t_Depth;
        ModuleSection().Unlock();
        if (t_Depth == 0)
            RunDeferredWork();
    }

    bool IsHeld()
    {
        return t_Depth > 0;
    }

    void Notify(const RKListenerSnapshot & a_pListeners, const SRKFileChangeEx & a_Change)
    {
        if (!a_pListeners || a_pListeners->empty())
            return;
        if (t_Depth > 0)
        {
            t_Pending.push_back(SPendingNotification{a_pListeners, a_Change});
            return;
        }
        Deliver(SPendingNotification{a_pListeners, a_Change});
    }

    void ReportDataFault(const bCString & a_strText, const char * a_pcSource, TSI32 a_iLine)
    {
        if (t_Depth > 0)
        {
            t_Faults.push_back(
                SPendingFault{std::string(a_strText.GetText(), a_strText.GetLength()), a_pcSource, a_iLine});
            return;
        }
        g_RKReportDataFault(a_strText.GetText(), a_pcSource, a_iLine);
    }

    void DeferStop(CRKDirectoryChangeReader * a_pReader)
    {
        if (!a_pReader)
            return;
        {
            std::lock_guard<std::mutex> Guard(StopMutex());
            StopList().push_back(a_pReader);
        }
        if (t_Depth == 0)
            JoinDeferred();
    }

    void MarkWatcherThread()
    {
        t_bWatcher = true;
    }

    void JoinDeferred()
    {
        // The list stays untouched for a later call from a thread that is not a watcher.
        if (t_bWatcher)
            return;
        // Swapping the list out gives each reader to exactly one joining thread and lets others
        // call DeferStop during a long Join. The caller must hold no module lock, or a watcher
        // waiting for it could never finish.
        std::vector<CRKDirectoryChangeReader *> Readers;
        {
            std::lock_guard<std::mutex> Guard(StopMutex());
            Readers.swap(StopList());
        }
        std::vector<CRKDirectoryChangeReader *> Later;
        for (CRKDirectoryChangeReader * pReader : Readers)
        {
            // A watcher never joins itself; another thread will.
            if (pReader->IsOwnThread())
            {
                Later.push_back(pReader);
                continue;
            }
            pReader->Join();
            g_RKDeleteObject(pReader);
        }
        if (!Later.empty())
        {
            std::lock_guard<std::mutex> Guard(StopMutex());
            StopList().insert(StopList().end(), Later.begin(), Later.end());
        }
    }
} // namespace RKModuleLock
