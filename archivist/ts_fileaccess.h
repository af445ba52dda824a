#ifndef TS_FILEACCESS_H_INCLUDED
#define TS_FILEACCESS_H_INCLUDED

// Asynchronous file access: a caller that hands a descriptor to the module's
// file opening gets a lazily buffered stream at once, while one background
// thread of the module opens and reads the file whole (reads) or writes the
// caller's data to disk after the stream is closed (writes, through the
// module's one shared memory stream).

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkthread.h"

class CRKStaticMemoryStream;

// Callbacks run on the file-access thread; the user data comes back
// unchanged. A read callback gets the lazy stream, or null when the file
// could not be opened. A write callback gets the target file (null when it
// could not be created) and the shared stream holding the data.
typedef void (*RKAsynReadCallback)(IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, const bCString & a_strPath);
typedef void (*RKAsynWriteCallback)(IRKFileStream2 * a_pTarget, IRKFileStream2 * a_pSource, std::uintptr_t a_UserData,
                                    const bCString & a_strPath);

struct SRKAsynFileReadDesc
{
    RKAsynReadCallback  ReadCallback  = nullptr;
    RKAsynWriteCallback WriteCallback = nullptr;
    std::uintptr_t      UserData      = 0;
};

// What the file-access thread needs of the module: opening files through the
// tree (under the module's lock) and the shared memory stream. The module
// installs itself; without a host every read fails and no write can open.
class CRKFileAccessHost
{
public:
    virtual ~CRKFileAccessHost() = default;
    // A buffered read stream with one reference, or null.
    virtual IRKFileStream2 * OpenForRead(const bCString & a_strPath) = 0;
    // A created (truncated) write stream with one reference, or null.
    virtual IRKFileStream2 *        OpenForWrite(const bCString & a_strPath) = 0;
    virtual CRKStaticMemoryStream * GetSharedStream()                        = 0;
};

// How a write ended: still pending, on disk, or failed (logged as well).
enum ERKAsynWriteResult : TSU32
{
    ERKAsynWriteResult_None    = 0,
    ERKAsynWriteResult_Pending = 1,
    ERKAsynWriteResult_Written = 2,
    ERKAsynWriteResult_Failed  = 3
};

class CRKLazyBufferedFileStream : public CRKStream
{
public:
    static constexpr TSU32 ms_ModeRead  = 1;
    static constexpr TSU32 ms_ModeWrite = 2;

    explicit CRKLazyBufferedFileStream(const SRKAsynFileReadDesc & a_Desc);
    // The write-behind request: path, inner stream (a reference is added),
    // descriptor, mode and the shared write result.
    CRKLazyBufferedFileStream(const CRKLazyBufferedFileStream & a_Other);
    ~CRKLazyBufferedFileStream() override;

    // A stream opened on the path with one reference, or null when opening
    // fails (read and write together, or the shared stream is busy).
    static CRKLazyBufferedFileStream * Create(const bCString & a_strPath, ERKFileAccess a_Access,
                                              const SRKAsynFileReadDesc & a_Desc);

    // Read (1): queued for the file-access thread; write (2): the shared
    // memory stream becomes the inner stream, false when it is in use.
    // Read and write together (3) or another code: false.
    virtual bool Open(const bCString & a_strPath, ERKFileAccess a_Access);
    // Ends the request: a write is queued to reach the disk.
    void Close();

    TSU32             GetState() override;
    bool              GetFileInformation(SRKFileData & a_Data) override;
    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;
    TSU32             Write(const void * a_pBuffer, TSU32 a_Size) override;

    const bCString & GetPath() const { return m_strPath; }
    TSU32            GetMode() const { return m_Mode; }
    // The result of this stream's last write request, readable after Close.
    ERKAsynWriteResult GetWriteResult() const;

private:
    friend class CRKFileAccessManager;

    struct SWriteResult
    {
        std::atomic<TSU32> Value{ERKAsynWriteResult_None};
    };

    void             SetState(TSU32 a_State) { m_AtomicState.store(a_State, std::memory_order_release); }
    IRKFileStream2 * AcquireInner() const { return m_pInner.load(std::memory_order_acquire); }
    void             ReleaseInner();

    bCString                      m_strPath;
    std::atomic<IRKFileStream2 *> m_pInner;
    RKAsynReadCallback            m_pfnRead;
    RKAsynWriteCallback           m_pfnWrite;
    std::uintptr_t                m_UserData;
    TSU32                         m_Mode;
    std::atomic<TSU32>            m_AtomicState;
    std::shared_ptr<SWriteResult> m_pWriteResult;
    CRKStaticMemoryStream *       m_pShared      = nullptr; // the locked shared stream of a write
    bool                          m_bWriteBehind = false;   // the copy queued by Close
};

class CRKFileAccessManager
{
public:
    class CRKFileReadThread : public CRKThread
    {
    public:
        explicit CRKFileReadThread(CRKFileAccessManager & a_Manager);
        ~CRKFileReadThread() override;

        void * GetEvent() const { return m_hEvent; }
        void   RequestStop();

    protected:
        void OnRun() override;

    private:
        CRKFileAccessManager & m_Manager;
        void *                 m_hEvent;
        std::atomic<bool>      m_bStop;
    };

    // The process's manager, made (and its thread started) on first use.
    static CRKFileAccessManager & GetInstance();
    // Stops the thread and joins it (the request in hand is finished), then
    // serves what is still queued on the calling thread: saves are written,
    // reads fail with their callbacks told. Call it with no module lock
    // held. The next GetInstance makes a new manager.
    static void Shutdown();
    // Whether a manager exists whose thread runs.
    static bool IsRunning();

    void SetHost(CRKFileAccessHost * a_pHost);
    // The host set here, else the default host (the module's).
    CRKFileAccessHost * GetHost() const;
    static void         SetDefaultHost(CRKFileAccessHost * a_pHost);

    // Takes one reference on the stream. Reads go to the end of the queue,
    // writes to its front. False (nothing taken) once stopping.
    bool Enqueue(CRKLazyBufferedFileStream * a_pStream);

    TSU32 GetPendingCount();
    bool  IsStopping();

    // Completes a request that will not be served: the read callback gets a
    // null stream, the write callback a null target; a write's shared stream
    // is given back and its result is failed; the state becomes 1.
    static void FailRequest(CRKLazyBufferedFileStream * a_pStream);

    CRKFileAccessManager(const CRKFileAccessManager &)             = delete;
    CRKFileAccessManager & operator=(const CRKFileAccessManager &) = delete;

private:
    CRKFileAccessManager();
    ~CRKFileAccessManager();

    void Stop();
    // The next request to serve (its queue reference passes to the caller),
    // or null.
    CRKLazyBufferedFileStream * TakeNext(void * a_hEvent);
    void                        ProcessRequest(CRKLazyBufferedFileStream * a_pStream);

    CRKCriticalSection                       m_Lock;
    std::vector<CRKLazyBufferedFileStream *> m_Queue;
    CRKFileReadThread *                      m_pThread;
    std::atomic<CRKFileAccessHost *>         m_pHost;
    bool                                     m_bStopping;
};

#endif
