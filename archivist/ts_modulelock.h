#ifndef TS_MODULELOCK_H_INCLUDED
#define TS_MODULELOCK_H_INCLUDED

// The file-system module's one lock over its tree, and what waits for it to
// be left. The lock is re-entrant for its owner. Two kinds of work never run
// while it is held:
// - listener callbacks: changes are queued on the thread that made them and
//   delivered when that thread leaves its outermost lock (at once when it
//   holds none), so a listener may call back into the module, or unregister
//   itself, from any thread;
// - reports of bad data: a fault error runs the error admin's callbacks and
//   dialog, so it is queued like a change and reported when the thread
//   leaves its outermost lock;
// - joining a directory watcher: a watcher is told to stop under the lock but
//   joined after it is left, because the watcher thread itself waits for the
//   lock to apply its changes.

#include <memory>
#include <mutex>
#include <vector>

#include "archivist/ts_node.h"

class CRKDirectoryChangeReader;

using RKListenerSnapshot = std::shared_ptr<const std::vector<IRKFileChangeListener2 *>>;

// A list of listeners that is copied on every change: readers take a
// snapshot behind a small mutex and walk it without any lock.
class CRKListenerList
{
public:
    CRKListenerList();

    // False for null or a listener already listed.
    bool Add(IRKFileChangeListener2 * a_pListener);
    // Removes the last entry of that listener; false when it is not listed.
    bool               Remove(IRKFileChangeListener2 * a_pListener);
    bool               Contains(IRKFileChangeListener2 * a_pListener) const;
    bool               IsEmpty() const;
    RKListenerSnapshot GetSnapshot() const;

private:
    mutable std::mutex m_Mutex;
    RKListenerSnapshot m_pList;
};

namespace RKModuleLock
{
    void Enter();
    void Leave();
    // Whether the calling thread holds the lock.
    bool IsHeld();
    // Calls every listener of the snapshot with the change, in order, once
    // the calling thread holds no module lock.
    void Notify(const RKListenerSnapshot & a_pListeners, const SRKFileChangeEx & a_Change);
    // Reports bad data (g_RKReportDataFault) once the calling thread holds
    // no module lock (at once when it holds none). The text names the file.
    void ReportDataFault(const bCString & a_strText, const char * a_pcSource, TSI32 a_iLine);
    // Takes over a watcher that was told to stop: it is joined and destroyed
    // once the calling thread holds no module lock (at once when it holds
    // none).
    void DeferStop(CRKDirectoryChangeReader * a_pReader);
    // Joins every watcher still waiting. Watcher threads never join: two
    // stopping watchers must not wait for each other.
    void JoinDeferred();
    // Marks the calling thread as a watcher thread.
    void MarkWatcherThread();
} // namespace RKModuleLock

class CRKModuleLockGuard
{
public:
    CRKModuleLockGuard() { RKModuleLock::Enter(); }
    ~CRKModuleLockGuard() { RKModuleLock::Leave(); }
    CRKModuleLockGuard(const CRKModuleLockGuard &)             = delete;
    CRKModuleLockGuard & operator=(const CRKModuleLockGuard &) = delete;
};

#endif
