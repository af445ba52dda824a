#ifndef TS_DIRWATCH_H_INCLUDED
#define TS_DIRWATCH_H_INCLUDED

// Directory watching: a thread per watched directory reads the system's
// change notifications through a completion port, turns each into a change
// record and hands it on. A notification queue that overflowed is reported
// as such, so that the owner can compare its copy with the disk again.

#include <atomic>
#include <thread>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_node.h"
#include "corekit/ts_rkthread.h"

class CRKMountedFolder;

struct SRKWatchRequest
{
    bCString Directory;
    TSU32    Filter  = 0;
    bool     Subtree = false;
};

// The filter mounted folders watch with: names of files and directories,
// attributes, sizes and last writes.
constexpr TSU32 RK_WATCH_FILTER_ALL = 0x1F;
// The notification buffer, allocated once when the thread starts.
constexpr TSU32 RK_WATCH_BUFFER_SIZE = 0x100000;

class CRKDirectoryChangeReader : public CRKThread
{
public:
    CRKDirectoryChangeReader();
    ~CRKDirectoryChangeReader() override;

    // Opens the directory, binds it to the port and starts the thread. False
    // when the reader already watches, or the directory cannot be opened.
    bool Start(const SRKWatchRequest & a_Request);
    // Stops the thread and waits until it has ended.
    void Stop();
    // Tells the thread to end; returns at once (safe under the module lock).
    void RequestStop();
    // Waits until the thread has ended.
    void Join();
    // Whether the calling thread is this reader's thread.
    bool IsOwnThread() const;
    bool IsWatching() const;
    // Asks the thread to treat the watched tree as changed beyond what was
    // reported, as after a notification overflow.
    bool PostResync();

    bool InitInstance() override;
    int  ExitInstance() override;

    // Turns a buffer of system notification entries into change records and
    // passes each to OnDirectoryChange. Entries that run past the buffer end
    // the walk.
    void ProcessNotifications(const TSU8 * a_pBuffer, TSU32 a_Size);

protected:
    void OnRun() override;

    virtual void OnDirectoryChange(const SRKFileChange & a_Change);
    // The system dropped changes: the watched tree must be read again.
    virtual void OnOverflow();

private:
    bool CreateChangeHandles(const SRKWatchRequest & a_Request);

    CRKIoCompletionPort          m_Port;
    OVERLAPPED                   m_Overlapped;
    OVERLAPPED                   m_ResyncOverlapped;
    bCString                     m_strDirectory;
    TSU32                        m_Filter;
    bool                         m_bSubtree;
    std::atomic<void *>          m_hDirectory;
    CRKByteArray                 m_Buffer;
    std::atomic<bool>            m_bStop;
    std::atomic<bool>            m_bStarted;
    std::atomic<std::thread::id> m_OwnThread;
};

// The reader of a mounted folder. Its folder is set and cleared under the
// module lock, and it takes that lock before it passes anything on: a folder
// that let go of its observer never hears from it again.
class CRKPhysicalObserver : public CRKDirectoryChangeReader
{
public:
    explicit CRKPhysicalObserver(CRKMountedFolder * a_pFolder);

    // Under the module lock.
    void               DetachFolder() { m_pFolder.store(nullptr); }
    CRKMountedFolder * GetFolder() const { return m_pFolder.load(); }

protected:
    void OnDelete() override;
    void OnDirectoryChange(const SRKFileChange & a_Change) override;
    void OnOverflow() override;

private:
    std::atomic<CRKMountedFolder *> m_pFolder;
};

#endif
