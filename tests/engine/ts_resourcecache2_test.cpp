#include "engine/components/resource/ts_resourcecache2.h"

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "ts_resourcetesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class eCResourceCache2TestAccess
{
public:
    static eCResource2 * Spawn(eCResourceCache2 & a_Cache, char const * a_pcName)
    {
        return a_Cache.SpawnResource(bCString(a_pcName));
    }
    static eCResource2 * Find(eCResourceCache2 & a_Cache, char const * a_pcName)
    {
        return a_Cache.FindResourceA(bCString(a_pcName));
    }
    static void Unregister(eCResourceCache2 & a_Cache, eCResource2 * a_pResource)
    {
        a_Cache.UnregisterResource(a_pResource);
    }
};

namespace
{
    // The synchronous stand-in for the read thread: reads are kept until the
    // test finishes them, on its own thread.
    struct SStartedRead
    {
        bCString            strFile;
        SRKAsynFileReadDesc Desc;
    };
    std::vector<SStartedRead> s_arrReads;
    bool                      s_bRefuseReads = false;

    bool StartTestRead(bCString const & a_strFile, SRKAsynFileReadDesc const & a_Desc)
    {
        if (s_bRefuseReads)
            return false;
        s_arrReads.push_back({a_strFile, a_Desc});
        return true;
    }

    struct SCallbackCall
    {
        eCResource2 * pResource;
        TSI32         iParam;
    };
    std::vector<SCallbackCall> s_arrCalls;
    void                       RecordCall(eCResource2 * a_pResource, TSI32 a_iParam)
    {
        s_arrCalls.push_back({a_pResource, a_iParam});
    }
    void OtherCallback(eCResource2 *, TSI32) {}

    class ResourceCache : public CResourceFolderTest
    {
    protected:
        void SetUp() override
        {
            CResourceFolderTest::SetUp();
            s_arrReads.clear();
            s_arrCalls.clear();
            s_bRefuseReads = false;
            m_pCache       = std::make_unique<eCResourceCache2>();
            m_pCache->Create(Description(1000, 1150));
            m_pCache->SetReadStarter(&StartTestRead);
        }
        void TearDown() override
        {
            m_pCache.reset();
            eCResourceCache2::SetImmediateMode(false);
            // The file system's module goes, and with it its read thread, here:
            // left running into the process's exit, the thread would still
            // release streams while the memory admin goes away. A fresh
            // module (no thread until its first read) is bound again, so the
            // file system is left as the process found it: the tests after
            // this one split and look up paths through it without starting it
            // themselves.
            m_System.UnmountDirectory(Virtual());
            m_System.Shutdown();
            EXPECT_TRUE(m_System.Startup());
        }
        static eSResourceCache Description(TSU32 a_u32Soft, TSU32 a_u32Hard)
        {
            eSResourceCache Description;
            Description.m_strKindName    = "Test";
            Description.m_strCompiledExt = "._xtst";
            Description.m_arrRawExts.Add(bCString(".txt"));
            Description.m_pClass          = &eCTestResource2::GetThisType();
            Description.m_u32DataRevision = eCTestResource2::GetClassDataRevision();
            Description.m_u32SoftLimit    = a_u32Soft;
            Description.m_u32HardLimit    = a_u32Hard;
            return Description;
        }
        // A compiled file whose data block is a_uSize bytes of the letter.
        eCTestResource2 * Make(char const * a_pcName, std::size_t a_uSize, TSI32 a_iQuality = 0)
        {
            EXPECT_TRUE(WriteCompiled(a_pcName, std::string(a_uSize, a_pcName[0]), a_iQuality)) << a_pcName;
            return Request(a_pcName);
        }
        eCTestResource2 * Request(char const * a_pcName)
        {
            return static_cast<eCTestResource2 *>(m_pCache->RequestResource(bCString(a_pcName)));
        }
        // Hands the started read its file, as the read thread does (null: the file could not be read).
        void Finish(std::size_t a_uRead, bool a_bReadable = true)
        {
            ASSERT_LT(a_uRead, s_arrReads.size());
            SStartedRead const Read = s_arrReads[a_uRead];
            bCString           strPath;
            IRKFileStream2 *   pStream = nullptr;
            if (a_bReadable && m_System.LookupCachedVirtualPath(Read.strFile, strPath))
                pStream =
                    m_System.CreateFileA(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80, nullptr);
            Read.Desc.ReadCallback(pStream, Read.Desc.UserData, strPath);
            if (pStream)
                pStream->Release();
        }
        // The loaded list holds exactly the loaded resources, newest first,
        // and the cached bytes are the sum of their cached sizes.
        void ExpectConsistentList() const
        {
            TSU32         u32Sum    = 0;
            TSU32         u32Count  = 0;
            TSU32         u32Frame  = 0xFFFFFFFF;
            eCResource2 * pPrevious = nullptr;
            for (eCResource2 * pResource = m_pCache->GetMostRecentlyUsed(); pResource;
                 pResource               = pResource->GetOlderLoaded())
            {
                EXPECT_TRUE(pResource->IsDataLoaded()) << pResource->GetFileTitleA().GetText();
                EXPECT_EQ(pPrevious, pResource->GetNewerLoaded());
                EXPECT_LE(pResource->GetCacheFrame(), u32Frame);
                u32Frame = pResource->GetCacheFrame();
                u32Sum += pResource->GetCachedSize();
                ++u32Count;
                pPrevious = pResource;
            }
            EXPECT_EQ(pPrevious, m_pCache->GetLeastRecentlyUsed());
            EXPECT_EQ(u32Sum, m_pCache->GetCachedBytes());
            TSU32 u32Loaded = 0;
            for (TSU32 u32Bucket = 0; u32Bucket < eCResourceCache2::BucketCount; ++u32Bucket)
                for (eCResource2 * p = m_pCache->GetBucketHead(u32Bucket); p; p = p->GetHashNext())
                    u32Loaded += p->IsDataLoaded() ? 1 : 0;
            EXPECT_EQ(u32Loaded, u32Count);
        }

        std::unique_ptr<eCResourceCache2> m_pCache;
    };
} // namespace

TEST(ResourceCacheHash, RunsUpToThePassivePartWithCapitalsFolded)
{
    struct SCase
    {
        char const * pcName;
        TSU32        u32Hash;
    };
    SCase const aCases[] = {
        {"", 5381},
        {"ab", (5381u * 33 + 'a') * 33 + 'b'},
        {"AB", (5381u * 33 + 'a') * 33 + 'b'},
        {"aB%_2d", (5381u * 33 + 'a') * 33 + 'b'},
        {"%ab", 5381},
        {"\xE9", 5381u * 33 - 23}, // bytes above 0x7F count as negative
        {"[Z]", ((5381u * 33 + '[') * 33 + 'z') * 33 + ']'},
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(Case.u32Hash, eCResourceCache2::GetNameHash(bCString(Case.pcName))) << Case.pcName;
        EXPECT_EQ(Case.u32Hash % 113, eCResourceCache2::GetBucketIndex(bCString(Case.pcName))) << Case.pcName;
    }
}

TEST_F(ResourceCache, NamesAreFoundWithoutRegardToCaseAndWholeWithTheirPassivePart)
{
    if (SetUpStopped())
        return;
    eCTestResource2 * pTree = Make("Tree", 10, 4);
    ASSERT_NE(nullptr, pTree);
    EXPECT_EQ(eEResourceState_Unloaded, pTree->GetResourceState());
    EXPECT_EQ(4, pTree->m_iQuality);
    EXPECT_EQ(10u, pTree->GetDataSize());
    EXPECT_EQ(m_pCache.get(), pTree->GetCache());
    EXPECT_EQ(pTree, Request("tree"));
    EXPECT_EQ(pTree, Request("TREE"));

    // The passive part shares the bucket but names another resource (read
    // from the same file: the file system finds a file by the name before its '%').
    eCTestResource2 * pPassive = Request("tree%_2d");
    ASSERT_NE(nullptr, pPassive);
    EXPECT_NE(pTree, pPassive);
    EXPECT_EQ(4, pPassive->m_iQuality);
    EXPECT_EQ(eCResourceCache2::GetBucketIndex(bCString("Tree")),
              eCResourceCache2::GetBucketIndex(bCString("tree%_2d")));
    EXPECT_EQ(pPassive, m_pCache->GetBucketHead(eCResourceCache2::GetBucketIndex(bCString("tree")))); // newest first
    EXPECT_EQ(pTree, pPassive->GetHashNext());
    EXPECT_EQ(pPassive, Request("TREE%_2D"));
    EXPECT_EQ(2u, m_pCache->GetHashedCount());

    // A name without a file gives a failed resource, which stays failed
    // without its data ever being asked for.
    eCTestResource2 * pMissing = Request("nothing");
    ASSERT_NE(nullptr, pMissing);
    EXPECT_EQ(eEResourceState_Failed, pMissing->GetResourceState());
    EXPECT_EQ(pMissing, Request("Nothing"));
    EXPECT_EQ(3u, m_pCache->GetHashedCount());
    EXPECT_EQ(eEResourceState_Failed, m_pCache->RequestData(pMissing, eEResourceLoadMode_Lazy));
    EXPECT_EQ(eEResourceState_Failed, m_pCache->RequestData(pMissing, eEResourceLoadMode_Direct));
    EXPECT_TRUE(s_arrReads.empty());
    EXPECT_EQ(eEResourceState_Failed, m_pCache->RequestData(nullptr, eEResourceLoadMode_Direct));

    struct SExtension
    {
        char const * pcExtension;
        bool         bCompiled;
        bool         bRaw;
    };
    SExtension const aExtensions[] = {{"._xtst", true, false},
                                      {"._XTST", true, false},
                                      {".TXT", false, true},
                                      {".dds", false, false},
                                      {"", false, false}};
    for (SExtension const & Extension : aExtensions)
    {
        bCString const strExtension(Extension.pcExtension);
        EXPECT_EQ(Extension.bCompiled, m_pCache->IsCompiledExt(strExtension)) << Extension.pcExtension;
        EXPECT_EQ(Extension.bRaw, m_pCache->IsRawExt(strExtension)) << Extension.pcExtension;
        EXPECT_EQ(Extension.bCompiled || Extension.bRaw, m_pCache->IsKnownExt(strExtension)) << Extension.pcExtension;
    }

    // A cache without a class makes nothing.
    eCResourceCache2 Classless;
    EXPECT_EQ(nullptr, Classless.RequestResource(bCString("Tree")));
    EXPECT_EQ(nullptr, Classless.CreateResource());
}

TEST_F(ResourceCache, ANameRegisteredTwiceFindsTheNewerUntilItIsUnregistered)
{
    if (SetUpStopped())
        return;
    using Access             = eCResourceCache2TestAccess;
    eCResource2 * pOlder     = Access::Spawn(*m_pCache, "Rock");
    eCResource2 * pNeighbour = Access::Spawn(*m_pCache, "rock%_2d"); // same bucket, another name
    eCResource2 * pNewer     = Access::Spawn(*m_pCache, "ROCK");
    EXPECT_EQ(3u, m_pCache->GetHashedCount());
    EXPECT_EQ(pNewer, Access::Find(*m_pCache, "rock"));
    EXPECT_EQ(pNeighbour, Access::Find(*m_pCache, "Rock%_2D"));

    Access::Unregister(*m_pCache, pNewer);
    EXPECT_EQ(pOlder, Access::Find(*m_pCache, "rock"));
    EXPECT_EQ(nullptr, pNewer->GetHashNext());
    Access::Unregister(*m_pCache, pOlder);
    EXPECT_EQ(nullptr, Access::Find(*m_pCache, "rock"));
    EXPECT_EQ(pNeighbour, Access::Find(*m_pCache, "rock%_2d"));
    EXPECT_EQ(pNeighbour, m_pCache->GetBucketHead(eCResourceCache2::GetBucketIndex(bCString("rock"))));
    EXPECT_EQ(1u, m_pCache->GetHashedCount());
    // Unregistered objects belong to the caller now.
    delete pNewer;
    delete pOlder;
}

TEST_F(ResourceCache, DirectLoadsStayWithinTheSoftLimitAndEvictTheLeastRecentlyUsed)
{
    if (SetUpStopped())
        return;
    m_pCache->SetLimits(250, 400);
    eCTestResource2 * pA = Make("a", 100);
    eCTestResource2 * pB = Make("b", 100);
    eCTestResource2 * pC = Make("c", 100);
    eCTestResource2 * pD = Make("d", 100);

    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    EXPECT_EQ(std::string(100, 'a'), pA->m_strLoaded);
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pB, eEResourceLoadMode_Direct));
    EXPECT_EQ(200u, m_pCache->GetCachedBytes());
    m_pCache->Process();
    // c needs 50 more bytes: a, the least recently used, goes.
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pC, eEResourceLoadMode_Direct));
    EXPECT_EQ(eEResourceState_Unloaded, pA->GetResourceState());
    EXPECT_EQ(1, pA->m_iUnloads);
    EXPECT_TRUE(pA->m_strLoaded.empty());
    EXPECT_EQ(0u, pA->GetCachedSize());
    ExpectConsistentList();

    // A locked tail is moved to the head and stamped; the next one goes.
    pB->Lock();
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pD, eEResourceLoadMode_Direct));
    EXPECT_EQ(eEResourceState_Loaded, pB->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, pC->GetResourceState());
    EXPECT_EQ(m_pCache->GetFrameCounter(), pB->GetCacheFrame());
    ExpectConsistentList();

    // Everything left was used in this frame: nothing is evicted, a stays unloaded.
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    EXPECT_EQ(200u, m_pCache->GetCachedBytes());

    // With a soft limit of 0 every load needs room; the locked b survives,
    // and once nothing older is left a direct load leaves its resource unloaded.
    m_pCache->Process();
    m_pCache->SetLimits(0, 100);
    EXPECT_EQ(eEResourceState_Unloaded, pD->GetResourceState());
    EXPECT_EQ(eEResourceState_Loaded, pB->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    ExpectConsistentList();

    // Flush unloads whatever is not locked.
    pB->Unlock();
    m_pCache->SetLimits(1000, 1000);
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    pA->Lock();
    m_pCache->Flush();
    EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, pB->GetResourceState());
    EXPECT_EQ(100u, m_pCache->GetCachedBytes());
    ExpectConsistentList();

    // A data block the kind cannot load fails the resource.
    eCTestResource2 * pBad = nullptr;
    ASSERT_TRUE(WriteCompiled("broken", "bad data"));
    pBad = Request("broken");
    EXPECT_EQ(eEResourceState_Failed, m_pCache->RequestData(pBad, eEResourceLoadMode_Direct));
}

TEST_F(ResourceCache, SetLimitsRaisesAHardLimitBelowTheSoftOne)
{
    if (SetUpStopped())
        return;
    struct SCase
    {
        TSU32 u32Soft;
        TSU32 u32Hard;
        TSU32 u32ExpectedHard;
    };
    SCase const aCases[] = {{100, 50, 100}, {100, 200, 200}, {0, 0, 0}, {0xFFFFFFF0, 3, 0xFFFFFFF0}};
    for (SCase const & Case : aCases)
    {
        m_pCache->SetLimits(Case.u32Soft, Case.u32Hard);
        EXPECT_EQ(Case.u32ExpectedHard, static_cast<TSU32>(m_pCache->GetHardLimit())) << Case.u32Hard;
        eCResourceCache2 Created;
        Created.Create(Description(Case.u32Soft, Case.u32Hard));
        EXPECT_EQ(Case.u32ExpectedHard, static_cast<TSU32>(Created.GetHardLimit())) << Case.u32Hard;
    }
    // With hard below soft the queue has no budget: nothing is queued (an
    // unsigned hard - soft would have let everything through).
    m_pCache->SetLimits(100, 50);
    eCTestResource2 * pSmall = Make("small", 10);
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pSmall, eEResourceLoadMode_Lazy));
    EXPECT_TRUE(s_arrReads.empty());
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());

    // Lowering the soft limit evicts down to it.
    m_pCache->SetLimits(1000, 1000);
    eCTestResource2 * pA = Make("a", 100);
    eCTestResource2 * pB = Make("b", 100);
    m_pCache->RequestData(pA, eEResourceLoadMode_Direct);
    m_pCache->RequestData(pB, eEResourceLoadMode_Direct);
    m_pCache->Process();
    m_pCache->SetLimits(150, 150);
    EXPECT_EQ(eEResourceState_Unloaded, pA->GetResourceState());
    EXPECT_EQ(eEResourceState_Loaded, pB->GetResourceState());
    EXPECT_EQ(100u, m_pCache->GetCachedBytes());
}

TEST_F(ResourceCache, LazyRequestsQueueWithinHardMinusSoft)
{
    if (SetUpStopped())
        return;
    // Budget of the queue: 1150 - 1000 = 150 bytes.
    eCTestResource2 * pA   = Make("a", 100);
    eCTestResource2 * pB   = Make("b", 100);
    eCTestResource2 * pBig = Make("big", 200);

    EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pA, eEResourceLoadMode_Lazy));
    EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pA, eEResourceLoadMode_Lazy));
    ASSERT_EQ(1u, s_arrReads.size());
    EXPECT_STREQ("a._xtst", s_arrReads[0].strFile.GetText());
    EXPECT_EQ(100u, m_pCache->GetQueuedBytes());
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pB, eEResourceLoadMode_Lazy));   // no room
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pBig, eEResourceLoadMode_Lazy)); // never
    EXPECT_EQ(eEResourceState_Unloaded, m_pCache->RequestData(pB, static_cast<eEResourceLoadMode>(7)));
    EXPECT_EQ(1u, s_arrReads.size());

    // The finished read is loaded in the next frame.
    Finish(0);
    EXPECT_EQ(eEResourceState_Pending, pA->GetResourceState());
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState());
    EXPECT_EQ(std::string(100, 'a'), pA->m_strLoaded);
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());
    EXPECT_EQ(100u, m_pCache->GetCachedBytes());

    // A read that finds no file fails its resource and gives its bytes back.
    EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pB, eEResourceLoadMode_Lazy));
    Finish(1, false);
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Failed, pB->GetResourceState());
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());

    // A read that cannot be started fails at once.
    s_bRefuseReads       = true;
    eCTestResource2 * pC = Make("c", 50);
    EXPECT_EQ(eEResourceState_Failed, m_pCache->RequestData(pC, eEResourceLoadMode_Lazy));
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());
    s_bRefuseReads = false;

    // A direct request for a pending resource loads it at once; its read,
    // when it arrives, only touches it and gives the bytes back.
    eCTestResource2 * pD = Make("d", 60);
    EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pD, eEResourceLoadMode_Lazy));
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pD, eEResourceLoadMode_Direct));
    Finish(s_arrReads.size() - 1);
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, pD->GetResourceState());
    EXPECT_EQ(m_pCache->GetFrameCounter(), pD->GetCacheFrame());
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());
    EXPECT_EQ(160u, m_pCache->GetCachedBytes());
    ExpectConsistentList();

    // Immediate mode turns a lazy request into a direct one.
    eCResourceCache2::SetImmediateMode(true);
    eCTestResource2 * pE     = Make("e", 20);
    std::size_t const uReads = s_arrReads.size();
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pE, eEResourceLoadMode_Lazy));
    EXPECT_EQ(uReads, s_arrReads.size());
}

TEST_F(ResourceCache, AFinishedReadWaitsUntilItsDataFits)
{
    if (SetUpStopped())
        return;
    m_pCache->SetLimits(100, 300);
    eCTestResource2 * pX = Make("x", 100);
    eCTestResource2 * pY = Make("y", 100);
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pX, eEResourceLoadMode_Direct));
    pX->Lock();
    EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pY, eEResourceLoadMode_Lazy));
    Finish(0);
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Pending, pY->GetResourceState());
    EXPECT_EQ(1, m_pCache->GetWaitingCount());
    EXPECT_EQ(100u, m_pCache->GetQueuedBytes());
    m_pCache->Process(); // still no room
    EXPECT_EQ(1, m_pCache->GetWaitingCount());

    pX->Unlock();
    m_pCache->Process();
    EXPECT_EQ(eEResourceState_Loaded, pY->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, pX->GetResourceState());
    EXPECT_EQ(0, m_pCache->GetWaitingCount());
    EXPECT_EQ(0u, m_pCache->GetQueuedBytes());
    ExpectConsistentList();
}

TEST_F(ResourceCache, AReadArrivingAfterItsCacheOrResourceChangedIsDropped)
{
    if (SetUpStopped())
        return;
    struct SCase
    {
        char const * pcWhat;
        int          iWhen; // 0: cache destroyed, 1: cache deleted, 2: resource reloaded, 3: reloaded while waiting
    };
    SCase const aCases[] = {{"after Destroy", 0},
                            {"after the cache was deleted", 1},
                            {"after a reload", 2},
                            {"after a reload while waiting", 3}};
    for (SCase const & Case : aCases)
    {
        m_pCache = std::make_unique<eCResourceCache2>();
        m_pCache->Create(Description(1000, 1150));
        m_pCache->SetReadStarter(&StartTestRead);
        s_arrReads.clear();
        eCTestResource2 * pA = Make("a", 100, 1);
        eCTestResource2 * pW = Make("w", 950);
        if (Case.iWhen == 3)
        {
            m_pCache->RequestData(pW, eEResourceLoadMode_Direct);
            pW->Lock();
        }
        ASSERT_EQ(eEResourceState_Pending, m_pCache->RequestData(pA, eEResourceLoadMode_Lazy)) << Case.pcWhat;
        switch (Case.iWhen)
        {
        case 0:
            m_pCache->Destroy();
            Finish(0);
            EXPECT_EQ(0u, m_pCache->GetHashedCount());
            EXPECT_EQ(0u, m_pCache->GetQueuedBytes());
            // The cache can be used again.
            m_pCache->Create(Description(1000, 1150));
            pA = Request("a");
            EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pA, eEResourceLoadMode_Lazy));
            Finish(1);
            m_pCache->Process();
            EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState()) << Case.pcWhat;
            break;
        case 1:
            m_pCache.reset();
            Finish(0);
            break;
        case 2:
        case 3:
            if (Case.iWhen == 3)
            {
                Finish(0);
                m_pCache->Process();
                ASSERT_EQ(1, m_pCache->GetWaitingCount());
            }
            // The file changes and is read again while its read is out.
            ASSERT_TRUE(WriteCompiled("a", std::string(40, 'n'), 2));
            EXPECT_TRUE(m_pCache->ReloadResource(pA)) << Case.pcWhat;
            EXPECT_EQ(eEResourceState_Unloaded, pA->GetResourceState()) << Case.pcWhat;
            EXPECT_EQ(40u, pA->GetDataSize());
            EXPECT_EQ(2, pA->m_iQuality);
            if (Case.iWhen == 2)
                Finish(0);
            pW->Unlock();
            m_pCache->Process();
            // The old data never arrives; the queue's bytes come back whole.
            EXPECT_EQ(eEResourceState_Unloaded, pA->GetResourceState()) << Case.pcWhat;
            EXPECT_TRUE(pA->m_strLoaded.empty()) << Case.pcWhat;
            EXPECT_EQ(0u, m_pCache->GetQueuedBytes()) << Case.pcWhat;
            EXPECT_EQ(0, m_pCache->GetWaitingCount()) << Case.pcWhat;
            EXPECT_EQ(eEResourceState_Pending, m_pCache->RequestData(pA, eEResourceLoadMode_Lazy)) << Case.pcWhat;
            EXPECT_EQ(40u, m_pCache->GetQueuedBytes()) << Case.pcWhat;
            // That read arrives after its cache is gone.
            m_pCache.reset();
            Finish(1);
            break;
        }
    }
}

TEST_F(ResourceCache, ReloadReadsTheFileAgainButNeverUnderALock)
{
    if (SetUpStopped())
        return;
    eCTestResource2 * pA = Make("a", 3, 1);
    ASSERT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    ASSERT_TRUE(WriteCompiled("a", "second", 2));

    // A locked resource (a playing sound, a bound texture) keeps its data.
    pA->Lock();
    EXPECT_FALSE(m_pCache->ReloadResource(pA));
    EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState());
    EXPECT_EQ("aaa", pA->m_strLoaded);
    EXPECT_EQ(1, pA->m_iQuality);
    EXPECT_EQ(0, pA->m_iUnloads);

    pA->Unlock();
    pA->Reload();
    EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState());
    EXPECT_EQ("second", pA->m_strLoaded);
    EXPECT_EQ(2, pA->m_iQuality);
    EXPECT_EQ(6u, m_pCache->GetCachedBytes());
    ExpectConsistentList();

    // A failed resource whose file appeared becomes known.
    eCTestResource2 * pLate = Request("late");
    EXPECT_EQ(eEResourceState_Failed, pLate->GetResourceState());
    ASSERT_TRUE(WriteCompiled("late", "here now", 5));
    EXPECT_TRUE(m_pCache->ReloadResource(pLate));
    EXPECT_EQ(eEResourceState_Unloaded, pLate->GetResourceState());
    EXPECT_EQ(5, pLate->m_iQuality);

    eCResource2 * pStatic = m_pCache->CreateResource();
    EXPECT_FALSE(m_pCache->ReloadResource(pStatic));
    EXPECT_EQ(eEResourceState_Static, pStatic->GetResourceState());
}

TEST_F(ResourceCache, RefreshAfterAWriteReloadsAKnownResourceAndRegistersANewOneOnce)
{
    if (SetUpStopped())
        return;
    // A known resource with its data loaded: the file written again is
    // read again, header and data.
    eCTestResource2 * pA = Make("a", 3, 1);
    ASSERT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pA, eEResourceLoadMode_Direct));
    ASSERT_TRUE(WriteCompiled("a", "second", 2));
    EXPECT_EQ(pA, m_pCache->RefreshResource(bCString("A")));
    EXPECT_EQ(eEResourceState_Loaded, pA->GetResourceState());
    EXPECT_EQ("second", pA->m_strLoaded);
    EXPECT_EQ(2, pA->m_iQuality);
    EXPECT_EQ(1, pA->m_iUnloads);
    ExpectConsistentList();

    // A name the cache did not know: registered with the written header,
    // its data not loaded, and found by the next request.
    ASSERT_TRUE(WriteCompiled("fresh", "new file", 4));
    eCResource2 * pFresh = m_pCache->RefreshResource(bCString("fresh"));
    ASSERT_NE(nullptr, pFresh);
    EXPECT_EQ(eEResourceState_Unloaded, pFresh->GetResourceState());
    EXPECT_EQ(4, static_cast<eCTestResource2 *>(pFresh)->m_iQuality);
    EXPECT_EQ(8u, pFresh->GetDataSize());
    EXPECT_EQ(pFresh, Request("fresh"));

    // Nothing written under the name: a failed resource, as a request gives.
    eCResource2 * pNone = m_pCache->RefreshResource(bCString("none"));
    ASSERT_NE(nullptr, pNone);
    EXPECT_EQ(eEResourceState_Failed, pNone->GetResourceState());

    // A locked resource keeps its data, as a reload leaves it.
    ASSERT_TRUE(WriteCompiled("a", "third", 3));
    pA->Lock();
    EXPECT_EQ(pA, m_pCache->RefreshResource(bCString("a")));
    EXPECT_EQ("second", pA->m_strLoaded);
    pA->Unlock();
}

TEST_F(ResourceCache, PrefetchRequestsWaitOncePerResourceAndCallback)
{
    if (SetUpStopped())
        return;
    eCTestResource2 * pLoaded = Make("loaded", 10);
    ASSERT_EQ(eEResourceState_Loaded, m_pCache->RequestData(pLoaded, eEResourceLoadMode_Direct));
    EXPECT_EQ(eEResourceState_Loaded, m_pCache->PrefetchData(pLoaded, 5, &RecordCall, eEResourceLoadMode_Lazy));
    ASSERT_EQ(1u, s_arrCalls.size());
    EXPECT_EQ(pLoaded, s_arrCalls[0].pResource);
    EXPECT_EQ(5, s_arrCalls[0].iParam);
    EXPECT_EQ(5, pLoaded->m_iPrefetched);
    EXPECT_EQ(0, m_pCache->GetPrefetchCount());
    s_arrCalls.clear();

    // Data beyond hard - soft can never be queued: its request is repeated
    // every frame, and asked for again by its callers, without growing.
    eCTestResource2 * pBig = Make("big", 200);
    for (int iFrame = 0; iFrame < 20; ++iFrame)
    {
        EXPECT_EQ(eEResourceState_Unloaded, m_pCache->PrefetchData(pBig, iFrame, &RecordCall, eEResourceLoadMode_Lazy));
        m_pCache->Process();
        EXPECT_EQ(1, m_pCache->GetPrefetchCount()) << iFrame;
    }
    m_pCache->PrefetchData(pBig, 0, &OtherCallback, eEResourceLoadMode_Lazy);
    m_pCache->PrefetchData(pBig, 0, nullptr, eEResourceLoadMode_Lazy);
    EXPECT_EQ(3, m_pCache->GetPrefetchCount());
    EXPECT_TRUE(s_arrCalls.empty());
    EXPECT_TRUE(s_arrReads.empty());

    // A request that can be served waits for its read; the latest parameter is the one passed on.
    eCTestResource2 * pSmall = Make("small", 50);
    EXPECT_EQ(eEResourceState_Pending, m_pCache->PrefetchData(pSmall, 8, &RecordCall, eEResourceLoadMode_Lazy));
    EXPECT_EQ(eEResourceState_Pending, m_pCache->PrefetchData(pSmall, 9, &RecordCall, eEResourceLoadMode_Lazy));
    EXPECT_EQ(4, m_pCache->GetPrefetchCount());
    ASSERT_EQ(1u, s_arrReads.size());
    m_pCache->Process();
    EXPECT_TRUE(s_arrCalls.empty());
    Finish(0);
    m_pCache->Process();
    ASSERT_EQ(1u, s_arrCalls.size());
    EXPECT_EQ(pSmall, s_arrCalls[0].pResource);
    EXPECT_EQ(9, s_arrCalls[0].iParam);
    EXPECT_EQ(9, pSmall->m_iPrefetched);
    EXPECT_EQ(3, m_pCache->GetPrefetchCount());
    EXPECT_EQ(eEResourceState_Failed, m_pCache->PrefetchData(nullptr, 1, &RecordCall, eEResourceLoadMode_Lazy));
}

TEST_F(ResourceCache, StaticResourcesLiveOutsideTheHashUntilReleased)
{
    if (SetUpStopped())
        return;
    eCTestResource2 * pHashed = Make("hashed", 10);
    eCResource2 *     pFirst  = m_pCache->CreateResource();
    eCResource2 *     pSecond = m_pCache->CreateResource();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_TRUE(pFirst->IsStatic());
    EXPECT_EQ(m_pCache.get(), pFirst->GetCache());
    EXPECT_TRUE(pFirst->IsKindOf(&eCTestResource2::GetThisType()));
    EXPECT_EQ(1u, m_pCache->GetHashedCount());
    EXPECT_EQ(2, m_pCache->GetStaticCount());
    EXPECT_EQ(eEResourceState_Static, m_pCache->RequestData(pFirst, eEResourceLoadMode_Direct));
    EXPECT_EQ(eEResourceState_Static, pFirst->PrefetchData(1, &RecordCall, eEResourceLoadMode_Lazy));
    EXPECT_TRUE(s_arrCalls.empty());
    EXPECT_EQ(0, m_pCache->GetPrefetchCount());

    // Releasing anything but a Static resource of this cache does nothing.
    eCResourceCache2 Other;
    Other.Create(Description(10, 10));
    eCResource2 * pForeign = Other.CreateResource();
    m_pCache->ReleaseResource(pHashed);
    m_pCache->ReleaseResource(pForeign);
    m_pCache->ReleaseResource(nullptr);
    EXPECT_EQ(2, m_pCache->GetStaticCount());
    EXPECT_EQ(1, Other.GetStaticCount());
    EXPECT_EQ(pHashed, Request("hashed"));

    m_pCache->ReleaseResource(pFirst);
    EXPECT_EQ(1, m_pCache->GetStaticCount());
    m_pCache->ReleaseResource(pSecond);
    EXPECT_EQ(0, m_pCache->GetStaticCount());
}

TEST_F(ResourceCache, ReadsOnTheFileSystemsReadThread)
{
    if (SetUpStopped())
        return;
    eCResourceCache2 Threaded;
    Threaded.Create(Description(100000, 200000));
    std::vector<eCResource2 *> arrResources;
    for (int i = 0; i < 8; ++i)
    {
        std::string const strName = "threaded" + std::to_string(i);
        ASSERT_TRUE(WriteCompiled(strName.c_str(), std::string(100 + i, 'a' + i)));
        arrResources.push_back(Threaded.RequestResource(bCString(strName.c_str())));
        EXPECT_EQ(eEResourceState_Pending, Threaded.RequestData(arrResources.back(), eEResourceLoadMode_Lazy));
    }
    // A cache destroyed with its reads in flight; they arrive after it is gone.
    {
        eCResourceCache2 Doomed;
        Doomed.Create(Description(100000, 200000));
        for (int i = 0; i < 8; ++i)
            Doomed.RequestData(Doomed.RequestResource(bCString(("threaded" + std::to_string(i)).c_str())),
                               eEResourceLoadMode_Lazy);
    }
    // Reads are served in order: once this one is in, the doomed cache's reads have all arrived.
    ASSERT_TRUE(WriteCompiled("witness", "last"));
    arrResources.push_back(Threaded.RequestResource(bCString("witness")));
    EXPECT_EQ(eEResourceState_Pending, Threaded.RequestData(arrResources.back(), eEResourceLoadMode_Lazy));
    auto const Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Threaded.GetQueuedBytes() != 0 && std::chrono::steady_clock::now() < Deadline)
    {
        Threaded.Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(0u, Threaded.GetQueuedBytes());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(eEResourceState_Loaded, arrResources[i]->GetResourceState()) << i;
        EXPECT_EQ(std::string(100 + i, 'a' + i), static_cast<eCTestResource2 *>(arrResources[i])->m_strLoaded);
    }
    EXPECT_EQ("last", static_cast<eCTestResource2 *>(arrResources.back())->m_strLoaded);
}
