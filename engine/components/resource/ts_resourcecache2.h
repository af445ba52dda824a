#ifndef TS_RESOURCECACHE2_H_INCLUDED
#define TS_RESOURCECACHE2_H_INCLUDED

// eCResourceCache2: every resource of one kind. It finds resources by name
// (113 buckets; the hash runs up to the first '%' with A-Z lower-cased, and
// names compare whole and without regard to case), registers and reads the
// header of a name on its first request, loads data directly or through
// asynchronous reads, and keeps the loaded data within its soft limit by
// evicting the least recently used resources that are neither locked nor
// used in the current frame. Queued reads may hold hard - soft bytes.
//
// Threads: everything runs on the main thread except the completion of an
// asynchronous read, which the file system's read thread hands over under
// the cache's lock; Process takes the finished reads and loads them. Each
// read carries a link to its cache, so a read that finishes after the cache
// was destroyed finds the link cut and is dropped without touching the cache
// or its resources; a read that finishes after its resource was reloaded is
// dropped too. A resource that is locked is not reloaded.
//
// The bytes of a read in flight stay charged to the queue until the read has
// been taken, whatever happens to its resource in the meantime.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine_export.h"

class bCPropertyObjectTypeBase;
class eCArchiveFile;
class eCStatistic;
class IRKFileStream2;
class IRKFileSystemNode2;
template <typename T> class bTValArray;
struct SRKAsynFileReadDesc;

// A header bundle of a cache: resources whose compiled path contains the
// filter (an empty filter takes all) are kept in the bundle file.
struct ENGINE_EXPORT eSResourceCacheBundle
{
    bCString m_strPathFilter;
    bCString m_strBundlePath;
};

// What a cache is made from.
struct ENGINE_EXPORT eSResourceCache
{
    bCString                          m_strKindName;
    bCString                          m_strCompiledExt;
    bTObjArray<bCString>              m_arrRawExts;
    bCPropertyObjectTypeBase *        m_pClass          = nullptr;
    TSU32                             m_u32DataRevision = 0;
    TSU32                             m_u32SoftLimit    = 0;
    TSU32                             m_u32HardLimit    = 0;
    bTObjArray<eSResourceCacheBundle> m_arrBundles;
};

class ENGINE_EXPORT eCResourceCache2
{
public:
    static constexpr TSU32 BucketCount = 113;

    struct SCompiledFile
    {
        bCString m_strPathFilter;
        bCString m_strBundlePath;
        bool     m_bDirty = false;
    };

    // Starts the asynchronous read of a compiled file (a bare file name);
    // true when the descriptor's read callback will be called exactly once,
    // on any thread, with the file's stream or null. The default reads
    // through the archive manager on the file system's read thread.
    typedef bool (*eFReadStarter)(bCString const & a_strFile, SRKAsynFileReadDesc const & a_Desc);

public:
    eCResourceCache2();
    ~eCResourceCache2();
    eCResourceCache2(eCResourceCache2 const &)             = delete;
    eCResourceCache2 & operator=(eCResourceCache2 const &) = delete;

public:
    // Takes the description; a hard limit below the soft one is raised to it.
    void Create(eSResourceCache const & a_Description);
    // Cuts the link of every read in flight, then destroys every resource
    // (hashed and Static). The cache may be created again.
    void Destroy();

    TSI32 GetSoftLimit() const { return static_cast<TSI32>(m_u32SoftLimit); }
    TSI32 GetHardLimit() const { return static_cast<TSI32>(m_u32HardLimit); }
    // Evicts down to the new soft limit first; a hard limit below the soft
    // one is raised to it, so the queue's budget never wraps.
    void SetLimits(TSU32 a_u32SoftLimit, TSU32 a_u32HardLimit);

    bool IsCompiledExt(bCString const & a_strExtension) const;
    bool IsRawExt(bCString const & a_strExtension) const;
    bool IsKnownExt(bCString const & a_strExtension) const;

    // The resource of that name, registered and its header read when new;
    // null only when no object could be made.
    eCResource2 * RequestResource(bCString const & a_strName);
    // A new Static resource, owned by the caller until released.
    eCResource2 * CreateResource();
    // Destroys a Static resource of this cache; anything else is left alone.
    void ReleaseResource(eCResource2 * a_pResource);

    eEResourceState RequestData(eCResource2 * a_pResource, eEResourceLoadMode a_enuMode);
    // As RequestData; a loaded resource gets OnPrefetchData and the
    // callback, any other waits in the prefetch list, once per resource and
    // callback (a repeated request updates the parameter).
    eEResourceState PrefetchData(eCResource2 * a_pResource, TSI32 a_iParam, eFResourcePrefetchCallback a_pfnCallback,
                                 eEResourceLoadMode a_enuMode);
    // Reads the header again (and the data, when it was loaded); false, with
    // nothing changed, for a Static or a locked resource.
    bool ReloadResource(eCResource2 * a_pResource);
    // The resource of that name as its file is now, after the file was
    // written: a known one reloaded, a new one registered with its header
    // read (once: a reload would read it again). Null only when no object
    // could be made.
    eCResource2 * RefreshResource(bCString const & a_strName);
    // Unloads every unlocked loaded resource.
    void Flush();
    // Per frame: frame counter + 1, finished reads, prefetch requests.
    void Process();

    // Reads every header bundle in list order (ts_resourcecache2_bundles.cpp):
    // its resources are registered Unloaded without their compiled files
    // being opened.
    void LoadResources();

    // The resource module's immediate mode: every data request loads at once.
    static void SetImmediateMode(bool a_bImmediate);
    static bool GetImmediateMode();

    void SetReadStarter(eFReadStarter a_pfnStarter) { m_pfnReadStarter = a_pfnStarter; }

    // --- what statistics, reports and bundles read -----------------------------------------

    static TSU32 GetNameHash(bCString const & a_strName);
    static TSU32 GetBucketIndex(bCString const & a_strName) { return GetNameHash(a_strName) % BucketCount; }

    bCString const &                  GetKindName() const { return m_strKindName; }
    bCString const &                  GetCompiledExt() const { return m_strCompiledExt; }
    bTObjArray<bCString> const &      GetRawExts() const { return m_arrRawExts; }
    bTObjArray<SCompiledFile> const & GetHeaderBundles() const { return m_arrBundles; }
    bCPropertyObjectTypeBase *        GetClass() const { return m_pClass; }
    TSU32                             GetDataRevision() const { return m_u32DataRevision; }
    TSU32                             GetFrameCounter() const { return m_u32Frame; }
    TSU32                             GetHashedCount() const { return m_u32HashedCount; }
    TSU32                             GetCachedBytes() const { return m_u32CachedBytes; }
    TSU32                             GetQueuedBytes() const { return m_u32QueuedBytes; }
    eCResource2 *                     GetBucketHead(TSU32 a_u32Bucket) const;
    eCResource2 *                     GetMostRecentlyUsed() const { return m_pMostRecent; }
    eCResource2 *                     GetLeastRecentlyUsed() const { return m_pLeastRecent; }
    TSI32                             GetStaticCount() const { return m_arrStatic.GetCount(); }
    TSI32                             GetPrefetchCount() const;
    // Finished reads whose data did not fit yet.
    TSI32 GetWaitingCount() const;

    // --- statistics and the report ------------------------------------------------------------

    struct SStats
    {
        TSU32 m_u32InUseCount; // Loaded and locked, or used in this or the previous frame
        TSU32 m_u32LoadedCount;
        TSU32 m_u32UnloadedCount;
        TSU32 m_u32PendingCount;
        TSU32 m_u32FailedCount;
        TSU32 m_u32InvalidCount; // hashed resources in any other state
        TSU32 m_u32HashedCount;
        TSU32 m_u32InUseBytes; // footprint data of the resources in use
        TSU32 m_u32CachedBytes;
        TSU32 m_u32QueuedBytes;
        TSU32 m_u32DataBytes;     // max(data size, footprint data) of every hashed resource
        TSU32 m_u32OverheadBytes; // footprint overhead of every hashed resource, plus the cache's own
        TSU32 m_u32MinBucket;     // the first bucket with the fewest resources
        TSU32 m_u32MaxBucket;     // the first bucket with the most resources
        TSU32 m_u32MinCount;
        TSU32 m_u32MaxCount;
    };
    // What the cache itself counts as overhead.
    static constexpr TSU32 ms_u32CacheOverhead = 596;

    // One pass over the buckets, in bucket and chain order.
    void CollectStatistics(SStats & a_Stats) const;
    // The cache's statistics page (its six resource lists below it).
    eCStatistic * CreateStatistics() const;
    // Appends the cache's text report.
    void Dump(eCArchiveFile & a_File);

    // Compiles the resource from its raw file (the kind's raw extensions
    // tried in order) and leaves it unloaded, its data dropped, so that the
    // next request reads the new compiled file; false when no raw file
    // compiled (and always for a Static resource).
    bool ImportResource(eCResource2 * a_pResource);

private:
    // White-box tests reach the registration through it; the product has no such class.
    friend class eCResourceCache2TestAccess;
    // White-box tests reach the bundle writer and the maintenance operations through it.
    friend class eCResourceBundleTestAccess;

    struct SPrivate;
    struct SReadEntry;
    struct SAsyncLink;

    eCResource2 * FindResourceA(bCString const & a_strName) const;
    // The name is set before a resource is registered and never changes
    // while it is: the buckets and the look-up index are keyed by it.
    void          RegisterResource(eCResource2 * a_pResource);
    void          UnregisterResource(eCResource2 * a_pResource);
    eCResource2 * SpawnResource();
    eCResource2 * SpawnResource(bCString const & a_strName);
    void          LoadResource(eCResource2 * a_pResource);
    void          CacheResource(eCResource2 * a_pResource);
    TSU32         FlushResource(eCResource2 * a_pResource);
    TSU32         FlushBytes(TSU32 a_u32Need);
    void          QueueData(eCResource2 * a_pResource, eEResourceLoadMode a_enuMode);
    void          LoadData(eCResource2 * a_pResource, bCString const & a_strPath);
    void          LoadData(eCResource2 * a_pResource, CFXVirtualFile & a_File);
    // Runs on the read thread.
    static void AsyncLoadHandler(IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, bCString const & a_strPath);
    void        LoadQueuedData();
    void        UpdatePrefetchData();
    // Reads of the resource still to come are dropped when they arrive.
    void ForgetReads(eCResource2 * a_pResource);
    void Unlink(eCResource2 * a_pResource);

    // --- header bundles and maintenance (tools only; nothing in a game run calls them) -----

    struct SFetchedResource
    {
        eCResource2 * m_pResource;
        bool          m_bWritten;
    };

    void LoadResources(SCompiledFile & a_Bundle);
    // A resource read from a bundle takes the place of an idle one of the
    // same name; false (the new one is not registered) when that one is in
    // use: loaded, pending, locked or waiting for a prefetch request.
    bool RegisterBundleResource(eCResource2 * a_pResource);
    bool IsPrefetchRequested(eCResource2 const * a_pResource) const;
    // Writes every bundle, or only those that are dirty or missing.
    void SaveResources(bool a_bOnlyDirty);
    // The bundle is replaced only when it was written whole; false, with the
    // entries it took given back, when it was not.
    bool SaveResources(SCompiledFile & a_Bundle, bTValArray<SFetchedResource> & a_arrResources);
    bool IsHeaderDirty() const;
    void InitResource(IRKFileSystemNode2 * a_pNode);
    void MarkBundles(bCString const & a_strPath);
    void VerifyResources();

private:
    TSU32                      m_u32SoftLimit    = 0;
    TSU32                      m_u32HardLimit    = 0;
    TSU32                      m_u32DataRevision = 0;
    bCPropertyObjectTypeBase * m_pClass          = nullptr;
    eCResource2 *              m_pMostRecent     = nullptr;
    eCResource2 *              m_pLeastRecent    = nullptr;
    TSU32                      m_u32Frame        = 1;
    TSU32                      m_u32HashedCount  = 0;
    TSU32                      m_u32CachedBytes  = 0;
    TSU32                      m_u32QueuedBytes  = 0;
    eCResource2 *              m_apBuckets[BucketCount];
    bTPtrArray<eCResource2 *>  m_arrStatic;
    SPrivate *                 m_pPrivate = nullptr; // the read and prefetch lists
    SAsyncLink *               m_pLink    = nullptr; // shared with the reads in flight
    bCString                   m_strCompiledExt;
    bTObjArray<bCString>       m_arrRawExts;
    bTObjArray<SCompiledFile>  m_arrBundles;
    bCString                   m_strKindName;
    eFReadStarter              m_pfnReadStarter;
};

#endif
