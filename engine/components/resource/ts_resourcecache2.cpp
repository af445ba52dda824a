/*
 * Finds or creates the resources of one kind by name, loads their data directly or through
 * asynchronous reads, and evicts the least recently used data to stay under a soft byte limit. A
 * request moves a resource from Unloaded, perhaps by way of Pending, to Loaded or Failed. Lazy
 * reads finish on a read thread, which only hands entries over under a shared lock; the main
 * thread turns them into loaded data. Process runs that step once per frame and then repeats the
 * open prefetch requests. Resources belong to the cache, in its name buckets or its list of Static
 * ones.
 */
#include "engine/components/resource/ts_resourcecache2.h"

#include "archivist/ts_fileaccess.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
    // One switch at file scope, so it acts on the caches of all kinds together.
    bool s_bImmediateMode = false;

    // The default read starter. False means no read was started, and QueueData then takes its
    // bookkeeping back and fails the resource.
    bool StartArchiveRead(bCString const & a_strFile, SRKAsynFileReadDesc const & a_Desc)
    {
        eCArchiveFile File;
        if (!eCArchiveManager::GetInstance().GetFile(a_strFile, File) || !File.IsValid())
            return false;
        SRKAsynFileReadDesc Desc = a_Desc;
        return File.OpenLazy(&Desc, bEArchiveFileAccessMode_Read);
    }

    void DestroyResource(eCResource2 * a_pResource)
    {
        delete a_pResource;
    }
} // namespace

// The part of a cache that reads in flight share with it. It outlives the
// cache while reads hold it; Destroy cuts it, and a read that finishes
// later finds no cache and drops its data.
struct eCResourceCache2::SAsyncLink
{
    std::mutex         Lock;
    eCResourceCache2 * pCache = nullptr; // null once cut; guarded by Lock
    // The initial 1 is the cache's own reference, given back in Destroy; each read entry adds one
    // more.
    std::atomic<TSI32> iReferences{1};

    void Release()
    {
        // The last holder may be the cache or a late read on another thread, so the decrement that
        // takes the count from 1 to 0 deletes the link. The acquire-release order makes the other
        // holders' earlier writes visible to that thread.
        if (iReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

// One asynchronous read, from its start until it is taken on the main thread.
struct eCResourceCache2::SReadEntry
{
    SAsyncLink *   pLink     = nullptr; // one reference
    eCResource2 *  pResource = nullptr;
    TSU32          u32Bytes  = 0;     // charged to the queue when the read started
    bool           bStale    = false; // the resource was reloaded since: the data is dropped (main thread)
    bool           bFinished = false; // set by the read thread under the link's lock
    CFXVirtualFile File;

    // Deleting an entry gives back its reference to the link, which may destroy the link and its
    // mutex. An entry must therefore not be deleted while that lock is held, unless another
    // reference is sure to remain.
    ~SReadEntry()
    {
        if (pLink)
            pLink->Release();
    }
};

// The containers behind the cache. Only arrFinished is filled by the read thread, so it needs the
// link's lock; the others belong to the main thread and are used without it.
struct eCResourceCache2::SPrivate
{
    // Whole names without regard to case, as the buckets compare them.
    struct SNameHash
    {
        std::size_t operator()(bCString const & a_strName) const
        {
            // FNV-1a over the name with A to Z lowered, so "Oak" and "oak" hash alike, as
            // SNameEqual needs. Unlike GetNameHash it does not stop at '%': "oak" and "oak%_2d"
            // are different keys here.
            std::size_t  uHash  = 14695981039346656037ull;
            char const * pcText = a_strName.GetText();
            for (TSI32 i = 0, iLength = a_strName.GetLength(); i < iLength && pcText[i] != 0; ++i)
            {
                char c = pcText[i];
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + ('a' - 'A'));
                uHash = (uHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            }
            return uHash;
        }
    };
    struct SNameEqual
    {
        bool operator()(bCString const & a_strLeft, bCString const & a_strRight) const
        {
            return a_strLeft.CompareNoCaseFast(a_strRight);
        }
    };

    struct SPrefetch
    {
        eCResource2 *              pResource;
        TSI32                      iParam;
        eFResourcePrefetchCallback pfnCallback;
    };
    // The parameter is not part of the key, so a repeated request for the same resource and
    // callback updates the open one instead of adding a second.
    struct SPrefetchKey
    {
        eCResource2 *              pResource;
        eFResourcePrefetchCallback pfnCallback;
        bool                       operator==(SPrefetchKey const & a_Other) const
        {
            return pResource == a_Other.pResource && pfnCallback == a_Other.pfnCallback;
        }
    };
    struct SPrefetchKeyHash
    {
        std::size_t operator()(SPrefetchKey const & a_Key) const
        {
            return std::hash<void const *>()(a_Key.pResource) * 31 +
                   std::hash<void const *>()(reinterpret_cast<void const *>(a_Key.pfnCallback));
        }
    };

    std::vector<SReadEntry *> arrInFlight; // started and not yet taken (main thread)
    std::vector<SReadEntry *> arrFinished; // handed over by the read thread (under the link's lock)
    std::vector<SReadEntry *> arrWaiting;  // finished, data did not fit yet (main thread)
    std::vector<SPrefetch>    arrPrefetch;
    // The indices stay valid because arrPrefetch only grows at its end while the map is filled,
    // and the two are emptied together.
    std::unordered_map<SPrefetchKey, std::size_t, SPrefetchKeyHash> mapPrefetch; // index into arrPrefetch
    // The look-up index beside the 113 buckets (whose chains statistics and
    // reports show): each name maps to the resource its bucket finds first.
    std::unordered_map<bCString, eCResource2 *, SNameHash, SNameEqual> mapNames;

    SPrivate()
    {
        arrInFlight.reserve(64);
        arrFinished.reserve(64);
        arrPrefetch.reserve(64);
    }
};

// --- life --------------------------------------------------------------------------------

eCResourceCache2::eCResourceCache2() : m_pPrivate(new SPrivate), m_pfnReadStarter(&StartArchiveRead)
{
    std::memset(m_apBuckets, 0, sizeof(m_apBuckets));
}

eCResourceCache2::~eCResourceCache2()
{
    // Must come before the delete, since Destroy works on the containers in m_pPrivate. After an
    // earlier explicit Destroy it finds them empty and the link gone.
    Destroy();
    delete m_pPrivate;
}

void eCResourceCache2::Create(eSResourceCache const & a_Description)
{
    m_strKindName     = a_Description.m_strKindName;
    m_strCompiledExt  = a_Description.m_strCompiledExt;
    m_arrRawExts      = a_Description.m_arrRawExts;
    m_pClass          = a_Description.m_pClass;
    m_u32DataRevision = a_Description.m_u32DataRevision;
    m_u32SoftLimit    = a_Description.m_u32SoftLimit;
    // The hard limit is never below the soft one, because QueueData takes their unsigned
    // difference as the queue's budget. With soft 100 and hard 50 the hard limit becomes 100,
    // which leaves a budget of 0.
    m_u32HardLimit    = a_Description.m_u32HardLimit < m_u32SoftLimit ? m_u32SoftLimit : a_Description.m_u32HardLimit;
    m_arrBundles.RemoveAll();
    for (TSI32 i = 0; i < a_Description.m_arrBundles.GetCount(); ++i)
    {
        SCompiledFile & Bundle = m_arrBundles.AddNew();
        Bundle.m_strPathFilter = a_Description.m_arrBundles[i].m_strPathFilter;
        Bundle.m_strBundlePath = a_Description.m_arrBundles[i].m_strBundlePath;
        Bundle.m_bDirty        = false;
    }
    m_arrStatic.Reserve(64);
}

void eCResourceCache2::Destroy()
{
    // Cut the reads in flight first: those not finished yet free themselves
    // when they arrive; those finished are ours.
    if (m_pLink)
    {
        std::vector<SReadEntry *> arrOwned;
        {
            std::lock_guard<std::mutex> Guard(m_pLink->Lock);
            // From here on AsyncLoadHandler sees no cache and deletes its own entry, so the cache
            // may go away while reads are still running.
            m_pLink->pCache = nullptr;
            // Finished entries not yet taken are in arrInFlight as well as arrFinished. They are
            // collected from the first list alone and the second is just cleared, so none is
            // deleted twice.
            for (SReadEntry * pEntry : m_pPrivate->arrInFlight)
                if (pEntry->bFinished)
                    arrOwned.push_back(pEntry);
            m_pPrivate->arrFinished.clear();
        }
        for (SReadEntry * pEntry : arrOwned)
            delete pEntry;
        m_pPrivate->arrInFlight.clear();
        // Gives back only the cache's reference. Entries still being read keep the link alive
        // until the last of them is deleted.
        m_pLink->Release();
        m_pLink = nullptr;
    }
    // Waiting entries left arrInFlight when they were taken, so the loop above did not reach them.
    for (SReadEntry * pEntry : m_pPrivate->arrWaiting)
        delete pEntry;
    m_pPrivate->arrWaiting.clear();
    m_pPrivate->arrPrefetch.clear();
    m_pPrivate->mapPrefetch.clear();

    m_pPrivate->mapNames.clear();
    for (TSU32 u32Bucket = 0; u32Bucket < BucketCount; ++u32Bucket)
    {
        eCResource2 * pResource = m_apBuckets[u32Bucket];
        m_apBuckets[u32Bucket]  = nullptr;
        while (pResource)
        {
            // The next pointer is read first, since the resource holding it is deleted on the next
            // line.
            eCResource2 * pNext = pResource->m_pHashNext;
            DestroyResource(pResource);
            pResource = pNext;
        }
    }
    // Static resources are in no bucket, so they need a pass of their own.
    for (TSI32 i = 0; i < m_arrStatic.GetCount(); ++i)
        DestroyResource(m_arrStatic[i]);
    m_arrStatic.RemoveAll();
    m_pMostRecent    = nullptr;
    m_pLeastRecent   = nullptr;
    m_u32HashedCount = 0;
    m_u32CachedBytes = 0;
    m_u32QueuedBytes = 0;
}

void eCResourceCache2::SetLimits(TSU32 a_u32SoftLimit, TSU32 a_u32HardLimit)
{
    // Cached bytes of 900 and a new soft limit of 600 ask for 300 to be freed. Locked data and
    // data used in this frame stay, so the total may remain above the new limit for a while.
    if (m_u32CachedBytes > a_u32SoftLimit)
        FlushBytes(m_u32CachedBytes - a_u32SoftLimit);
    m_u32SoftLimit = a_u32SoftLimit;
    m_u32HardLimit = a_u32HardLimit < a_u32SoftLimit ? a_u32SoftLimit : a_u32HardLimit;
}

void eCResourceCache2::SetImmediateMode(bool a_bImmediate)
{
    s_bImmediateMode = a_bImmediate;
}

bool eCResourceCache2::GetImmediateMode()
{
    return s_bImmediateMode;
}

bool eCResourceCache2::IsCompiledExt(bCString const & a_strExtension) const
{
    return m_strCompiledExt.CompareNoCaseFast(a_strExtension);
}

bool eCResourceCache2::IsRawExt(bCString const & a_strExtension) const
{
    for (TSI32 i = 0; i < m_arrRawExts.GetCount(); ++i)
        if (m_arrRawExts[i].CompareNoCaseFast(a_strExtension))
            return true;
    return false;
}

bool eCResourceCache2::IsKnownExt(bCString const & a_strExtension) const
{
    return IsCompiledExt(a_strExtension) || IsRawExt(a_strExtension);
}

// --- the name hash -----------------------------------------------------------------------

TSU32 eCResourceCache2::GetNameHash(bCString const & a_strName)
{
    // The hash stops at the first '%', so a name and its variants with a passive part get the same
    // value: "oak" and "oak%_2d" share a bucket. Each step is hash * 33 + character, so "A",
    // lowered to 97, gives 5381 * 33 + 97 = 177670.
    TSU32        u32Hash = 5381;
    char const * pcText  = a_strName.GetText();
    for (TSI32 i = 0, iLength = a_strName.GetLength(); i < iLength && pcText[i] != '%'; ++i)
    {
        // The character is taken as signed, so bytes from 0x80 up are sign-extended before they
        // are added. Using an unsigned type here would give such names other values.
        TSI8 iChar = static_cast<TSI8>(pcText[i]);
        if (iChar >= 'A' && iChar <= 'Z')
            iChar = static_cast<TSI8>(iChar + ('a' - 'A'));
        u32Hash = u32Hash * 33 + static_cast<TSU32>(static_cast<TSI32>(iChar));
    }
    return u32Hash;
}

eCResource2 * eCResourceCache2::GetBucketHead(TSU32 a_u32Bucket) const
{
    return a_u32Bucket < BucketCount ? m_apBuckets[a_u32Bucket] : nullptr;
}

TSI32 eCResourceCache2::GetPrefetchCount() const
{
    return static_cast<TSI32>(m_pPrivate->arrPrefetch.size());
}

bool eCResourceCache2::IsPrefetchRequested(eCResource2 const * a_pResource) const
{
    for (SPrivate::SPrefetch const & Request : m_pPrivate->arrPrefetch)
        if (Request.pResource == a_pResource)
            return true;
    return false;
}

TSI32 eCResourceCache2::GetWaitingCount() const
{
    return static_cast<TSI32>(m_pPrivate->arrWaiting.size());
}

eCResource2 * eCResourceCache2::FindResourceA(bCString const & a_strName) const
{
    auto const Found = m_pPrivate->mapNames.find(a_strName);
    return Found != m_pPrivate->mapNames.end() ? Found->second : nullptr;
}

void eCResourceCache2::RegisterResource(eCResource2 * a_pResource)
{
    // The bucket follows from the name, and UnregisterResource computes it again, so a resource's
    // name must not change while it is registered.
    eCResource2 *& pHead     = m_apBuckets[GetBucketIndex(a_pResource->m_strName)];
    a_pResource->m_pHashNext = pHead;
    pHead                    = a_pResource;
    ++m_u32HashedCount;
    // A newer resource of the same name is found first, as at the head of its bucket.
    m_pPrivate->mapNames.insert_or_assign(a_pResource->m_strName, a_pResource);
}

void eCResourceCache2::UnregisterResource(eCResource2 * a_pResource)
{
    eCResource2 ** ppHead = &m_apBuckets[GetBucketIndex(a_pResource->m_strName)];
    // Walking the addresses of the links lets the head and an inner element be removed by the same
    // assignment.
    for (eCResource2 ** ppLink = ppHead; *ppLink; ppLink = &(*ppLink)->m_pHashNext)
    {
        if (*ppLink == a_pResource)
        {
            *ppLink = a_pResource->m_pHashNext;
            break;
        }
    }
    a_pResource->m_pHashNext = nullptr;
    --m_u32HashedCount;
    auto const Found = m_pPrivate->mapNames.find(a_pResource->m_strName);
    // When the index holds another resource, a newer one of the same name hides this one and the
    // entry must stay as it is.
    if (Found == m_pPrivate->mapNames.end() || Found->second != a_pResource)
        return;
    // The next of that name in the bucket, if any, is now the one found.
    eCResource2 * pNext = *ppHead;
    // The bucket also holds other names, variants with a passive part among them, so whole names
    // are compared to find the successor.
    while (pNext && !pNext->m_strName.CompareNoCaseFast(a_pResource->m_strName))
        pNext = pNext->m_pHashNext;
    if (pNext)
        Found->second = pNext;
    else
        m_pPrivate->mapNames.erase(Found);
}

eCResource2 * eCResourceCache2::SpawnResource()
{
    bCObjectBase * pObject = m_pClass ? m_pClass->CreateNewObject() : nullptr;
    if (!pObject)
        return nullptr;
    // The class comes from the cache's description, so the object is checked before the
    // static_cast below relies on it.
    if (!pObject->IsKindOf(&eCResource2::GetThisType()))
    {
        delete pObject;
        return nullptr;
    }
    eCResource2 * pResource = static_cast<eCResource2 *>(pObject);
    pResource->m_pCache     = this;
    return pResource;
}

eCResource2 * eCResourceCache2::SpawnResource(bCString const & a_strName)
{
    eCResource2 * pResource = SpawnResource();
    if (!pResource)
        return nullptr;
    // The resource counts as missing until LoadResource has read its header.
    pResource->m_enuState = eEResourceState_Failed;
    pResource->m_strName  = a_strName;
    RegisterResource(pResource);
    return pResource;
}

void eCResourceCache2::LoadResource(eCResource2 * a_pResource)
{
    // Reads the header only. A good header leaves the resource Unloaded, with its data still to be
    // requested.
    a_pResource->m_enuState =
        a_pResource->Load(false) == eEResourceFileState_Ok ? eEResourceState_Unloaded : eEResourceState_Failed;
}

// Null comes back only when no object can be created. A resource whose file cannot be read stays
// registered as Failed, so later requests for the name return it without trying the file again;
// ReloadResource does try again.
eCResource2 * eCResourceCache2::RequestResource(bCString const & a_strName)
{
    eCResource2 * pResource = FindResourceA(a_strName);
    if (pResource)
        return pResource;
    pResource = SpawnResource(a_strName);
    if (pResource)
        LoadResource(pResource);
    return pResource;
}

// --- Static resources ----------------------------------------------------------------------

eCResource2 * eCResourceCache2::CreateResource()
{
    eCResource2 * pResource = SpawnResource();
    if (!pResource)
        return nullptr;
    // A Static resource gets no name here and is not registered, so look-ups do not find it.
    // RequestData leaves its state alone and ReloadResource refuses it.
    pResource->m_enuState = eEResourceState_Static;
    m_arrStatic.Add(pResource);
    return pResource;
}

void eCResourceCache2::ReleaseResource(eCResource2 * a_pResource)
{
    if (!a_pResource || !a_pResource->IsStatic())
        return;
    // The resource is deleted only when found in this cache's own list, so a Static resource of
    // another cache is left untouched.
    for (TSI32 i = m_arrStatic.GetCount() - 1; i >= 0; --i)
        if (m_arrStatic[i] == a_pResource)
        {
            m_arrStatic.RemoveAt(i);
            DestroyResource(a_pResource);
            return;
        }
}

// --- the loaded list -----------------------------------------------------------------------

void eCResourceCache2::Unlink(eCResource2 * a_pResource)
{
    // Also works on a resource that is not in the list: with no neighbours, and being neither end,
    // it changes nothing. CacheResource relies on this when it puts in newly loaded data.
    if (a_pResource->m_pNewer)
        a_pResource->m_pNewer->m_pOlder = a_pResource->m_pOlder;
    else if (m_pMostRecent == a_pResource)
        m_pMostRecent = a_pResource->m_pOlder;
    if (a_pResource->m_pOlder)
        a_pResource->m_pOlder->m_pNewer = a_pResource->m_pNewer;
    else if (m_pLeastRecent == a_pResource)
        m_pLeastRecent = a_pResource->m_pNewer;
    a_pResource->m_pOlder = nullptr;
    a_pResource->m_pNewer = nullptr;
}

void eCResourceCache2::CacheResource(eCResource2 * a_pResource)
{
    // Moves the resource to the recent end. With B newest and A oldest, caching A first leaves B
    // alone as both ends, then puts A in front of it, so B becomes the least recent.
    if (m_pMostRecent != a_pResource)
    {
        Unlink(a_pResource);
        a_pResource->m_pOlder = m_pMostRecent;
        if (m_pMostRecent)
            m_pMostRecent->m_pNewer = a_pResource;
        m_pMostRecent = a_pResource;
        if (!m_pLeastRecent)
            m_pLeastRecent = a_pResource;
    }
    // Stamped even when the resource already was the most recent, because the stamp is what keeps
    // FlushBytes from evicting data used in this frame.
    a_pResource->m_u32CacheFrame = m_u32Frame;
}

TSU32 eCResourceCache2::FlushResource(eCResource2 * a_pResource)
{
    // The amount charged at loading is kept before it is cleared, so exactly that much is taken
    // off the cache's total.
    TSU32 const u32Freed = a_pResource->m_u32CachedSize;
    a_pResource->UnloadData();
    a_pResource->m_enuState      = eEResourceState_Unloaded;
    a_pResource->m_u32CachedSize = 0;
    Unlink(a_pResource);
    m_u32CachedBytes -= u32Freed;
    return u32Freed;
}

// Evicts from the oldest end until enough is freed and returns the amount, which may be more or
// less than asked. With a need of 100 and oldest sizes 60 and 70, both go and 130 is returned.
TSU32 eCResourceCache2::FlushBytes(TSU32 a_u32Need)
{
    TSU32 u32Freed = 0;
    while (m_pLeastRecent && u32Freed < a_u32Need)
    {
        eCResource2 * pOldest = m_pLeastRecent;
        // The list is ordered by last use, so once its oldest entry carries the current frame the
        // rest do too and nothing more may go.
        if (pOldest->m_u32CacheFrame == m_u32Frame)
            break;
        if (pOldest->IsLocked())
            CacheResource(pOldest); // met again only after everything older, and then it ends the walk
        else
            u32Freed += FlushResource(pOldest);
    }
    return u32Freed;
}

void eCResourceCache2::Flush()
{
    eCResource2 * pResource = m_pMostRecent;
    while (pResource)
    {
        // Read before flushing, because FlushResource unlinks the resource and clears this
        // pointer. Unlike FlushBytes, this walk also evicts data used in the current frame.
        eCResource2 * pOlder = pResource->m_pOlder;
        if (!pResource->IsLocked())
            FlushResource(pResource);
        pResource = pOlder;
    }
}

// --- loading -------------------------------------------------------------------------------

void eCResourceCache2::LoadData(eCResource2 * a_pResource, bCString const & a_strPath)
{
    bCString strPath;
    if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(a_strPath, strPath))
    {
        a_pResource->m_enuState = eEResourceState_Failed;
        return;
    }
    CFXVirtualFile File(strPath);
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80) || !File.GetStream().GetInterface())
    {
        a_pResource->m_enuState = eEResourceState_Failed;
        return;
    }
    LoadData(a_pResource, File);
    File.Close();
}

// Makes room, then reads. When there is not enough room it returns with the state unchanged: a
// Pending resource waits for another try, an Unloaded one stays Unloaded. Only a failed read gives
// Failed.
void eCResourceCache2::LoadData(eCResource2 * a_pResource, CFXVirtualFile & a_File)
{
    TSU32 u32Data     = 0;
    TSU32 u32Overhead = 0;
    a_pResource->CalculateFootprint(u32Data, u32Overhead);
    // Summed in 64 bits so that large sizes cannot wrap around below the limit.
    TSU64 const u64Wanted = static_cast<TSU64>(m_u32CachedBytes) + u32Data;
    if (u64Wanted > m_u32SoftLimit)
    {
        // With 90 cached, 30 wanted and a soft limit of 100, 20 must be freed. What FlushBytes
        // evicted stays evicted even when it falls short and the load is put off.
        TSU64 const u64Need = u64Wanted - m_u32SoftLimit;
        if (u64Need > 0xFFFFFFFFull || FlushBytes(static_cast<TSU32>(u64Need)) < u64Need)
            return;
    }
    if (a_pResource->LoadData(a_File, false) != eEResourceFileState_Ok)
    {
        a_pResource->m_enuState = eEResourceState_Failed;
        return;
    }
    a_pResource->m_enuState      = eEResourceState_Loaded;
    // Records the same figure that is added to the total below, without the overhead, so that
    // FlushResource can take it off again.
    a_pResource->m_u32CachedSize = u32Data;
    m_u32CachedBytes += u32Data;
    CacheResource(a_pResource);
}

void eCResourceCache2::QueueData(eCResource2 * a_pResource, eEResourceLoadMode a_enuMode)
{
    // In immediate mode each request that gets here is loaded before the call returns, whatever
    // mode was asked for.
    if (s_bImmediateMode)
        a_enuMode = eEResourceLoadMode_Direct;
    if (a_enuMode == eEResourceLoadMode_Direct)
    {
        LoadData(a_pResource, a_pResource->m_strName + m_strCompiledExt);
        return;
    }
    // Modes other than Direct and Lazy start nothing. A Pending resource already has its read, so
    // a second lazy request adds none.
    if (a_enuMode != eEResourceLoadMode_Lazy || a_pResource->IsDataPending())
        return;
    TSU32 const u32Bytes = a_pResource->m_u32DataSize;
    // The queue's budget is the gap between the limits. With soft 100, hard 160 and 40 queued, a
    // read of 30 is refused because 70 exceeds 60; the resource keeps its state and can be
    // requested again later.
    if (static_cast<TSU64>(m_u32QueuedBytes) + u32Bytes > m_u32HardLimit - m_u32SoftLimit)
        return;
    if (!m_pLink)
    {
        m_pLink         = new SAsyncLink;
        m_pLink->pCache = this;
    }
    SReadEntry * pEntry = new SReadEntry;
    pEntry->pLink       = m_pLink;
    // Counted before the read starts, since the entry may be finished and deleted on another
    // thread. Relaxed order is enough because the cache's own reference keeps the link alive here.
    m_pLink->iReferences.fetch_add(1, std::memory_order_relaxed);
    pEntry->pResource = a_pResource;
    pEntry->u32Bytes  = u32Bytes;
    // Pending and the queue's bytes are set before the read may finish.
    a_pResource->m_enuState = eEResourceState_Pending;
    m_u32QueuedBytes += u32Bytes;
    m_pPrivate->arrInFlight.push_back(pEntry);

    SRKAsynFileReadDesc Desc;
    Desc.ReadCallback = &AsyncLoadHandler;
    Desc.UserData     = reinterpret_cast<std::uintptr_t>(pEntry);
    if (!m_pfnReadStarter || !m_pfnReadStarter(a_pResource->m_strName + m_strCompiledExt, Desc))
    {
        // Undoes the steps above. The entry is still the last one pushed, and deleting it also
        // gives back its link reference.
        m_pPrivate->arrInFlight.pop_back();
        delete pEntry;
        a_pResource->m_enuState = eEResourceState_Failed;
        m_u32QueuedBytes -= u32Bytes;
    }
}

void eCResourceCache2::AsyncLoadHandler(IRKFileStream2 * a_pStream, std::uintptr_t a_UserData,
                                        bCString const & a_strPath)
{
    SReadEntry * pEntry = reinterpret_cast<SReadEntry *>(a_UserData);
    if (!pEntry)
        return;
    // The file object is made before the lock is taken, and dropped outside it when nobody wants it.
    CFXVirtualFile File  = a_pStream ? CFXVirtualFile(CFXVirtualFileStream(a_pStream), a_strPath) : CFXVirtualFile();
    SAsyncLink *   pLink = pEntry->pLink;
    {
        std::lock_guard<std::mutex> Guard(pLink->Lock);
        if (pLink->pCache)
        {
            pEntry->File      = File;
            pEntry->bFinished = true;
            // Once the lock is released the main thread may take and delete the entry, so it is
            // not touched after this.
            pLink->pCache->m_pPrivate->arrFinished.push_back(pEntry);
            return;
        }
    }
    // Reached only when the cache has been cut off. It stands outside the lock's scope because
    // deleting the entry may destroy the link together with its mutex.
    delete pEntry;
}

void eCResourceCache2::ForgetReads(eCResource2 * a_pResource)
{
    // Marks the reads instead of removing them: their entries, and the bytes they hold in the
    // queue, stay until LoadQueuedData takes them. Finished but untaken reads are in this list
    // too, so arrFinished needs no pass.
    for (SReadEntry * pEntry : m_pPrivate->arrInFlight)
        if (pEntry->pResource == a_pResource)
            pEntry->bStale = true;
    for (SReadEntry * pEntry : m_pPrivate->arrWaiting)
        if (pEntry->pResource == a_pResource)
            pEntry->bStale = true;
}

void eCResourceCache2::LoadQueuedData()
{
    std::vector<SReadEntry *> arrTaken;
    // Entries that found no room earlier go first and so get their new try before the newly
    // finished reads.
    arrTaken.swap(m_pPrivate->arrWaiting);
    if (m_pLink)
    {
        // Every finished read is still in the list of reads in flight until
        // it is taken here, under the lock that finishing it took.
        std::lock_guard<std::mutex> Guard(m_pLink->Lock);
        if (!m_pPrivate->arrFinished.empty())
        {
            arrTaken.insert(arrTaken.end(), m_pPrivate->arrFinished.begin(), m_pPrivate->arrFinished.end());
            m_pPrivate->arrFinished.clear();
            std::vector<SReadEntry *> & arrInFlight = m_pPrivate->arrInFlight;
            std::size_t                 uKept       = 0;
            // Closes the gaps in place and keeps the order of the reads still running.
            for (SReadEntry * pEntry : arrInFlight)
                if (!pEntry->bFinished)
                    arrInFlight[uKept++] = pEntry;
            arrInFlight.resize(uKept);
        }
    }

    // Runs without the lock, so the read thread can hand over more files while data is being
    // loaded.
    for (SReadEntry * pEntry : arrTaken)
    {
        eCResource2 * pResource = pEntry->pResource;
        if (!pEntry->bStale)
        {
            switch (pResource->m_enuState)
            {
            case eEResourceState_Unloaded:
            case eEResourceState_Pending:
                if (pEntry->File.IsOpen())
                    LoadData(pResource, pEntry->File);
                else
                    pResource->m_enuState = eEResourceState_Failed;
                break;
            // A direct request overtook the read. The data is already there, so the file is
            // dropped and the resource only counts as used.
            case eEResourceState_Loaded:
                CacheResource(pResource);
                break;
            default:
                break;
            }
            // Still Pending means the data did not fit. The entry keeps its open file and its
            // share of the queue's budget until a later frame.
            if (pResource->IsDataPending())
            {
                m_pPrivate->arrWaiting.push_back(pEntry);
                continue;
            }
        }
        m_u32QueuedBytes -= pEntry->u32Bytes;
        delete pEntry;
    }
}

// --- requests ------------------------------------------------------------------------------

eEResourceState eCResourceCache2::RequestData(eCResource2 * a_pResource, eEResourceLoadMode a_enuMode)
{
    // Returns the state after the attempt, which may still be Unloaded when there was no room. A
    // Failed resource is not tried again here; that takes a reload.
    if (!a_pResource)
        return eEResourceState_Failed;
    switch (a_pResource->m_enuState)
    {
    case eEResourceState_Unloaded:
    case eEResourceState_Pending:
        QueueData(a_pResource, a_enuMode);
        break;
    case eEResourceState_Loaded:
        CacheResource(a_pResource);
        break;
    default:
        break;
    }
    return a_pResource->m_enuState;
}

eEResourceState eCResourceCache2::PrefetchData(eCResource2 * a_pResource, TSI32 a_iParam,
                                               eFResourcePrefetchCallback a_pfnCallback, eEResourceLoadMode a_enuMode)
{
    if (!a_pResource)
        return eEResourceState_Failed;
    eEResourceState const enuState = RequestData(a_pResource, a_enuMode);
    // Unfinished requests are remembered and repeated by UpdatePrefetchData. A Failed or Static
    // resource is not remembered, and its callback is not called.
    if (enuState == eEResourceState_Unloaded || enuState == eEResourceState_Pending)
    {
        SPrivate::SPrefetchKey const Key{a_pResource, a_pfnCallback};
        auto const                   Found = m_pPrivate->mapPrefetch.find(Key);
        if (Found != m_pPrivate->mapPrefetch.end())
            m_pPrivate->arrPrefetch[Found->second].iParam = a_iParam;
        else
        {
            // The size before the push is the index the new request gets, so the map entry has to
            // be made first.
            m_pPrivate->mapPrefetch.emplace(Key, m_pPrivate->arrPrefetch.size());
            m_pPrivate->arrPrefetch.push_back({a_pResource, a_iParam, a_pfnCallback});
        }
    }
    else if (enuState == eEResourceState_Loaded)
    {
        a_pResource->OnPrefetchData(a_iParam);
        if (a_pfnCallback)
            a_pfnCallback(a_pResource, a_iParam);
    }
    return enuState;
}

void eCResourceCache2::UpdatePrefetchData()
{
    if (m_pPrivate->arrPrefetch.empty())
        return;
    std::vector<SPrivate::SPrefetch> arrRequests;
    // The requests are swapped out because PrefetchData adds the unfinished ones to arrPrefetch
    // again and callbacks may add more, either of which would upset a loop over that vector.
    // Repeats are Lazy, whatever mode the first request had.
    arrRequests.swap(m_pPrivate->arrPrefetch);
    m_pPrivate->arrPrefetch.reserve(64);
    m_pPrivate->mapPrefetch.clear();
    for (SPrivate::SPrefetch const & Request : arrRequests)
        PrefetchData(Request.pResource, Request.iParam, Request.pfnCallback, eEResourceLoadMode_Lazy);
}

bool eCResourceCache2::ReloadResource(eCResource2 * a_pResource)
{
    // A locked resource's data is in use (a playing sound, a bound texture).
    if (!a_pResource || a_pResource->IsStatic() || a_pResource->IsLocked())
        return false;
    // Reads already started may carry the old file's data, so they are marked before the header is
    // read again.
    ForgetReads(a_pResource);
    if (!a_pResource->IsDataLoaded())
    {
        LoadResource(a_pResource);
        // True says the reload was carried out, not that it worked; the resource's state tells
        // whether the file could be read.
        return true;
    }
    // The old data has to go first, while its charge is still recorded. If the header then fails,
    // the state is Failed and the request below does nothing.
    FlushResource(a_pResource);
    LoadResource(a_pResource);
    RequestData(a_pResource, eEResourceLoadMode_Direct);
    return true;
}

eCResource2 * eCResourceCache2::RefreshResource(bCString const & a_strName)
{
    eCResource2 * pKnown = FindResourceA(a_strName);
    if (!pKnown)
        return RequestResource(a_strName);
    // A refused reload, as for a locked resource, is not reported: the known resource is returned
    // with its old data.
    ReloadResource(pKnown);
    return pKnown;
}

void eCResourceCache2::Process()
{
    // The frame advances first, so data last used in the previous frame may be evicted for the
    // reads taken next. Those are loaded before the prefetch requests are repeated, so a callback
    // can come in the same frame as its data.
    ++m_u32Frame;
    LoadQueuedData();
    UpdatePrefetchData();
}
