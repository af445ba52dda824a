/*
 * Drives the prefetch admin with probe entities and a camera on the x axis, and reads what
 * happened from a log the probes write. An entity has a leaf in the prefetch tree; when a cache-in
 * query reaches it, it also gets a leaf in the scene tree, through which the processing range
 * finds it. Frame runs these two stages in that order. Expected logs follow from distances: the
 * cache-in range is an entity's own, 1000 is added for prefetching, and the processing range
 * reaches 4000 beyond the camera. Tests release their entities, since TearDown expects empty
 * trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "ts_geometrytesting.h"

// A component that makes one render context per cache-in.
class gCTestVisual_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCTestVisual_PS, eCEntityPropertySet, eEPropertySetType_Particle)

public:
    // The component does nothing else: having a context is enough to make its entity count as a
    // visual one in the scene tree.
    eCRenderContext * CreateRenderContext() override { return new eCRenderContext; }
};
TS_IMPLEMENT_PROPERTYOBJECT(gCTestVisual_PS, eCEntityPropertySet)

namespace
{
    typedef std::vector<std::string> Log;

    // A geometry entity that writes its prefetch, cache and range hooks to
    // the scene log as "<name>:<hook>".
    class eCProbeGeometry : public eCGeometryEntity
    {
    public:
        explicit eCProbeGeometry(char const * a_pcName) : m_strName(a_pcName) {}

        void Prefetch(bCVector const & a_vecPosition, TSBool a_bRecursive) override
        {
            // The entry is written before the base class runs, so hooks called from inside the
            // base version appear after this one. The same holds for the other four, and the
            // expected order in the logs depends on it.
            g_Log(m_strName + ":Prefetch");
            eCGeometryEntity::Prefetch(a_vecPosition, a_bRecursive);
        }
        void OnCacheIn() override
        {
            g_Log(m_strName + ":OnCacheIn");
            eCGeometryEntity::OnCacheIn();
        }
        void OnCacheOut() override
        {
            g_Log(m_strName + ":OnCacheOut");
            eCGeometryEntity::OnCacheOut();
        }
        void EnterProcessingRange() override
        {
            g_Log(m_strName + ":Enter");
            eCGeometryEntity::EnterProcessingRange();
        }
        void ExitProcessingRange() override
        {
            g_Log(m_strName + ":Exit");
            eCGeometryEntity::ExitProcessingRange();
        }

        std::string m_strName;
    };

    // The world sphere of the box around (x, y, 0) with half-size 100.
    TSF32 const g_fWorldRadius = 100.0f * std::sqrt(3.0f);

    class PrefetchTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pAdmin = &m_pSceneAdmin->GetPrefetchAdmin();
            // The sphere's radius serves twice: it is the processing range and also the cache-in
            // range of entities that have neither a cache-in nor a view range of their own.
            m_pAdmin->SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), 4000.0f));
            m_pAdmin->SetPrefetchRange(1000.0f);
        }
        void TearDown() override
        {
            // Every entity is gone: both trees are empty again.
            m_pAdmin->CacheEntities(bCVector(0.0f, 0.0f, 0.0f), 0, TSFalse, TSTrue);
            EXPECT_EQ(m_pAdmin->GetPrefetchTreeEntityCount(), 0);
            EXPECT_EQ(m_pAdmin->GetSceneTreeEntityCount(), 0);
            EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 0);
            EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 0);
            // An empty tree still has its root, so the node count is 1 and not 0.
            EXPECT_EQ(m_pAdmin->GetPrefetchTreeNodeCount(), 1);
            EXPECT_EQ(m_pAdmin->GetSceneTreeNodeCount(), 1);
            DynamicTest::TearDown();
        }

        // The box reaches 100 to each side of x, so its world sphere has a radius of 100 × √3,
        // about 173.2. The caller owns the returned reference.
        static eCProbeGeometry * NewProbe(char const * a_pcName, TSF32 a_fX, TSF32 a_fCacheInRange,
                                          TSF32 a_fViewRange = 0.0f)
        {
            eCProbeGeometry * const pEntity = new eCProbeGeometry(a_pcName);
            pEntity->Create();
            pEntity->SetWorldTreeBoundary(g_Box(a_fX - 100, -100, -100, a_fX + 100, 100, 100));
            pEntity->SetViewRange(a_fViewRange);
            // This has to come last: the admin is told here, and it places the leaf by the
            // boundary and the view range set above.
            pEntity->SetCacheInRange(a_fCacheInRange); // tells the admin
            return pEntity;
        }

        // One frame with the camera at x: the pre-render step, then the
        // processing range.
        void Frame(TSF32 a_fX, TSBool a_bCacheIn = TSTrue)
        {
            bCVector const vecCamera(a_fX, 0.0f, 0.0f);
            // Caching comes before the range update, so an entity cached in by this call already
            // has its scene leaf and can enter the range in the same frame.
            m_pAdmin->CacheEntities(vecCamera, 0, TSTrue, a_bCacheIn);
            m_pAdmin->UpdateProcessingRange(vecCamera);
        }

        static Log TakeLog()
        {
            // Reading the log empties it, so each check sees only the hooks called since the last
            // one.
            Log arrLog = g_SceneLog();
            g_SceneLog().clear();
            return arrLog;
        }
        // For calls of several entities, whose order follows the tree.
        static Log TakeSortedLog()
        {
            Log arrLog = TakeLog();
            std::sort(arrLog.begin(), arrLog.end());
            return arrLog;
        }

        // The scene flags of the entity's scene-tree leaf.
        TSU32 SceneFlags(eCGeometryEntity * a_pEntity) const
        {
            TSU32 const u32Leaf = m_pAdmin->GetSceneTreeID(a_pEntity);
            EXPECT_NE(u32Leaf, 0xFFFFFFFFu) << "not cached in";
            // An entity without a leaf fails the test and gives 0, so the invalid index is not
            // used on the tree.
            return u32Leaf == 0xFFFFFFFFu
                       ? 0
                       : m_pAdmin->GetSceneTree().GetObject(static_cast<TSI32>(u32Leaf)).m_u32SceneFlags;
        }

        template <typename T> static T * Attach(eCEntity & a_Entity)
        {
            T * const pSet = static_cast<T *>(T::CreateObject());
            EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
            pSet->ReleaseReference();
            return pSet;
        }

        eCPrefetchAdmin * m_pAdmin = nullptr;
    };
} // namespace

TEST_F(PrefetchTest, ANewAdminHasTheDefaultRangesAndEmptyTrees)
{
    // A separate admin rather than the scene's, because SetUp has already changed the ranges of
    // that one.
    eCPrefetchAdmin Admin;
    EXPECT_EQ(Admin.GetPrefetchRange(), 1000.0f);
    EXPECT_EQ(Admin.GetDefaultCacheInRange(), 10000.0f);
    EXPECT_EQ(Admin.GetPrefetchTreeNodeCount(), 1);
    EXPECT_EQ(Admin.GetSceneTreeNodeCount(), 1);
    EXPECT_EQ(Admin.GetPrefetchTree().GetMargin(), 500.0f);
    EXPECT_EQ(Admin.GetPrefetchTree().GetMinRadius(), 2048.0f);
    EXPECT_EQ(Admin.GetPrefetchTree().GetMaxRadius(), 262144.0f);
    EXPECT_EQ(Admin.GetSceneTree().GetMargin(), 100.0f);
    EXPECT_EQ(Admin.GetSceneTree().GetMinRadius(), 512.0f);
    EXPECT_EQ(Admin.GetSceneTree().GetMaxRadius(), 16384.0f);
    Admin.SetROISphere(bCSphere(bCVector(1.0f, 2.0f, 3.0f), 4000.0f));
    EXPECT_EQ(Admin.GetROISphere(), bCSphere(bCVector(1.0f, 2.0f, 3.0f), 4000.0f));
    // Setting the sphere replaces the default of 10000 with its radius, and Invalidate brings the
    // 10000 back.
    EXPECT_EQ(Admin.GetDefaultCacheInRange(), 4000.0f);
    Admin.Invalidate();
    EXPECT_EQ(Admin.GetDefaultCacheInRange(), 10000.0f);
}

TEST_F(PrefetchTest, ThePrefetchSphereIsTheCacheInRangeElseTheWorldSpherePlusTheViewOrDefaultRange)
{
    eCPrefetchAdmin Admin; // default cache-in range 10000
    struct Case
    {
        TSF32  fCacheIn, fView;
        TSBool bEnabled, bBoundary;
        TSBool bAnswer;
        // Only read in rows where bAnswer is true.
        TSF32  fRadius;
    };
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    // An own cache-in range of 5000 is used as it is, without the world radius and ahead of any
    // view range. Failing that, 173.2 is added to the view range, giving 673.2, or to the default,
    // giving 10173.2. Zero, negative and NaN ranges count as not set, so they must not slip
    // through a comparison.
    for (Case const & Test : {
             Case{5000, 500, TSTrue, TSTrue, TSTrue, 5000},
             Case{5000, 0, TSTrue, TSTrue, TSTrue, 5000},
             Case{0, 500, TSTrue, TSTrue, TSTrue, g_fWorldRadius + 500},
             Case{0, 0, TSTrue, TSTrue, TSTrue, g_fWorldRadius + 10000},
             Case{-3, -1, TSTrue, TSTrue, TSTrue, g_fWorldRadius + 10000},
             Case{fNaN, 500, TSTrue, TSTrue, TSTrue, g_fWorldRadius + 500},
             Case{5000, 0, TSFalse, TSTrue, TSFalse, 0},
             Case{5000, 0, TSTrue, TSFalse, TSFalse, 0},
         })
    {
        eCProbeGeometry * pEntity = NewProbe("E", 300.0f, Test.fCacheIn, Test.fView);
        if (!Test.bBoundary)
        {
            bCBox Invalid;
            Invalid.Invalidate();
            pEntity->SetWorldTreeBoundary(Invalid);
        }
        if (!Test.bEnabled)
            pEntity->Enable(TSFalse);
        // The sphere starts with values that no row expects, so a position or radius the admin
        // failed to write is noticed.
        bCSphere Sphere(bCVector(-1.0f, -1.0f, -1.0f), -1.0f);
        EXPECT_EQ(Admin.GetPrefetchSphere(pEntity, Sphere), Test.bAnswer) << Test.fCacheIn << " " << Test.fView;
        if (Test.bAnswer)
        {
            EXPECT_EQ(Sphere.GetPosition(), bCVector(300.0f, 0.0f, 0.0f));
            EXPECT_FLOAT_EQ(Sphere.GetRadius(), Test.fRadius) << Test.fCacheIn << " " << Test.fView;
        }
        pEntity->ReleaseReference();
    }
    bCSphere Sphere;
    EXPECT_FALSE(Admin.GetPrefetchSphere(nullptr, Sphere));
}

TEST_F(PrefetchTest, AnEntityIsPrefetchedCachedInAndInRangeAsTheCameraComesAndOutInReverseAsItGoes)
{
    // The limits on the way in are 6000 for prefetching (5000 + 1000), 5000 for caching in and
    // about 4173 for the processing range (4000 + 173). The cameras at 5500, 4500 and 3000 lie
    // between them, so one hook comes per frame.
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 5000.0f);
    EXPECT_EQ(m_pAdmin->GetPrefetchTreeEntityCount(), 1);
    EXPECT_NE(pEntity->GetPrefetchSphere(), 0xFFFFFFFFu);

    Frame(20000.0f);
    EXPECT_EQ(TakeLog(), Log{});
    Frame(5500.0f); // the prefetch sphere (radius 1000) meets the leaf
    EXPECT_EQ(TakeLog(), Log{"A:Prefetch"});
    Frame(4500.0f); // the camera is inside the cache-in range
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheIn"});
    EXPECT_TRUE(pEntity->IsCachedIn());
    EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 1);
    EXPECT_EQ(m_pAdmin->GetSceneTreeEntityCount(), 1);
    EXPECT_NE(m_pAdmin->GetSceneTreeID(pEntity), 0xFFFFFFFFu);
    Frame(3000.0f);
    EXPECT_EQ(TakeLog(), Log{"A:Enter"});
    EXPECT_TRUE(pEntity->IsInProcessingRange());
    EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 1);
    EXPECT_GT(m_pAdmin->GetSceneTreeNodeCount(), 1);
    // Moving closer crosses no limit, so no hook is called twice.
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), Log{});

    Frame(20000.0f);
    // A single jump past all limits calls both hooks in one frame. The cache-out is logged first
    // because it takes the entity out of the range itself.
    EXPECT_EQ(TakeLog(), (Log{"A:OnCacheOut", "A:Exit"}));
    EXPECT_FALSE(pEntity->IsCachedIn());
    EXPECT_FALSE(pEntity->IsInProcessingRange());
    EXPECT_EQ(m_pAdmin->GetSceneTreeID(pEntity), 0xFFFFFFFFu);
    EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 0);
    EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 0);
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, WithoutTheCacheInFlagNothingIsCachedInOrOutButPrefetchingRuns)
{
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 5000.0f);
    // The camera is well within both ranges, but an entity that is not cached in has no scene
    // leaf, so the processing range does not find it either.
    Frame(1000.0f, TSFalse);
    EXPECT_EQ(TakeLog(), Log{"A:Prefetch"});
    Frame(1000.0f);
    EXPECT_EQ(TakeLog(), (Log{"A:OnCacheIn", "A:Enter"}));
    // Without the flag the entity stays cached in although the camera is far beyond 5000. Its
    // scene leaf remains, so the range update can still take it out of the range.
    Frame(50000.0f, TSFalse);
    EXPECT_EQ(TakeLog(), Log{"A:Exit"}); // the range still moves
    EXPECT_TRUE(pEntity->IsCachedIn());
    Frame(50000.0f);
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheOut"});
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, AnEntityThatIgnoresTheProcessingRangeEntersItWhenCachedInAndLeavesWhenCachedOut)
{
    eCProbeGeometry * pEntity = NewProbe("B", 0.0f, 50000.0f);
    // With this flag the entity's place in the range follows caching alone. At 30000 it is far
    // beyond the 4000 of the range but inside its cache-in range of 50000, and Enter comes right
    // after OnCacheIn.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32IgnoreProcessingRange, TSTrue);
    Frame(30000.0f); // far outside the processing range
    EXPECT_EQ(TakeLog(), (Log{"B:Prefetch", "B:OnCacheIn", "B:Enter"}));
    EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 1);
    Frame(0.0f); // the range's walk never calls it
    Frame(30000.0f);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(pEntity->IsInProcessingRange());
    Frame(100000.0f);
    EXPECT_EQ(TakeLog(), (Log{"B:OnCacheOut", "B:Exit"}));
    EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 0);
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, ClearingThePrefetchCoherencePrefetchesEveryEntityInRangeAgainWithoutCachingOut)
{
    eCProbeGeometry * pNear = NewProbe("N", 0.0f, 5000.0f);
    eCProbeGeometry * pFar  = NewProbe("F", 8000.0f, 3000.0f);
    // N is 4500 away, inside its 5000 but beyond the 4173 of the processing range. F is 3500 away:
    // outside its own 3000, yet within the 4000 that count for prefetching.
    Frame(4500.0f);
    EXPECT_EQ(TakeSortedLog(), (Log{"F:Prefetch", "N:OnCacheIn", "N:Prefetch"}));
    Frame(4500.0f);
    EXPECT_EQ(TakeLog(), Log{});
    // Clearing only forgets who was prefetched and calls no hook by itself; the next query finds
    // the entities as if new. Cache-in marks are kept, so N is not cached in again.
    m_pAdmin->ClearPrefetchCoherence();
    EXPECT_EQ(TakeLog(), Log{});
    Frame(4500.0f);
    EXPECT_EQ(TakeSortedLog(), (Log{"F:Prefetch", "N:Prefetch"}));
    EXPECT_TRUE(pNear->IsCachedIn());
    // Prefetch runs the query once elsewhere and leaves the sphere.
    m_pAdmin->ClearPrefetchCoherence();
    m_pAdmin->Prefetch(bCVector(9000.0f, 0.0f, 0.0f));
    EXPECT_EQ(TakeLog(), Log{"F:Prefetch"});
    EXPECT_EQ(m_pAdmin->GetPrefetchSphere().GetPosition(), bCVector(4500.0f, 0.0f, 0.0f));
    pNear->ReleaseReference();
    pFar->ReleaseReference();
}

TEST_F(PrefetchTest, DisablingOrDestroyingACachedInEntityCachesItOutAndTakesItOutOfTheRange)
{
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 5000.0f);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log{"A:Prefetch", "A:OnCacheIn", "A:Enter"}));
    // The hooks run inside Enable, without waiting for a frame, and the entity loses its leaf in
    // the prefetch tree.
    pEntity->Enable(TSFalse);
    EXPECT_EQ(TakeLog(), (Log{"A:OnCacheOut", "A:Exit"}));
    EXPECT_EQ(pEntity->GetPrefetchSphere(), 0xFFFFFFFFu);
    EXPECT_EQ(m_pAdmin->GetPrefetchTreeEntityCount(), 0);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), Log{});

    pEntity->Enable(TSTrue);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log{"A:Prefetch", "A:OnCacheIn", "A:Enter"}));
    // Destroyed while cached in and in range: no fatal error, out first.
    pEntity->ReleaseReference();
    // The entity is gone by now, but the log holds its own strings, so they can still be read.
    EXPECT_EQ(TakeLog(), (Log{"A:OnCacheOut", "A:Exit"}));
}

TEST_F(PrefetchTest, ACacheInSlotAbove14IsRefusedAndChangesNothing)
{
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 5000.0f);
    // The cache-in slots 0 to 14 are stored one place higher in the tree, so 15 is the first
    // number with no place left.
    for (TSU8 u8Slot : {15, 16, 200, 255})
    {
        m_pAdmin->CacheEntities(bCVector(0.0f, 0.0f, 0.0f), u8Slot, TSTrue, TSTrue);
        EXPECT_EQ(TakeLog(), Log{}) << static_cast<int>(u8Slot);
        EXPECT_EQ(m_pAdmin->GetPrefetchSphere().GetPosition(), bCVector(0.0f, 0.0f, 0.0f));
    }
    // Slot 14 uses the tree's last slot; the cache-in queries of two slots
    // count the entity once.
    m_pAdmin->CacheEntities(bCVector(0.0f, 0.0f, 0.0f), 14, TSFalse, TSTrue);
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheIn"});
    TSI32 const iLeaf = static_cast<TSI32>(pEntity->GetPrefetchSphere());
    EXPECT_TRUE(m_pAdmin->GetPrefetchTree().IsSlotSet(iLeaf, 15));
    // A second slot reaching the same entity only raises its count to 2 and calls no hook. The
    // entity is cached out when the count falls back to 0: slot 14 moving away leaves one query,
    // slot 3 moving away leaves none.
    m_pAdmin->CacheEntities(bCVector(0.0f, 0.0f, 0.0f), 3, TSFalse, TSTrue);
    EXPECT_EQ(m_pAdmin->GetPrefetchTree().GetObject(iLeaf).m_u8CacheInCount, 2);
    m_pAdmin->CacheEntities(bCVector(90000.0f, 0.0f, 0.0f), 14, TSFalse, TSTrue);
    EXPECT_EQ(TakeLog(), Log{});
    m_pAdmin->CacheEntities(bCVector(90000.0f, 0.0f, 0.0f), 3, TSFalse, TSTrue);
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheOut"});
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, ChangingTheDefaultCacheInRangeResizesTheLeavesThatDependOnIt)
{
    eCProbeGeometry * pDefault = NewProbe("D", 0.0f, 0.0f); // the ROI radius, 4000
    eCProbeGeometry * pOwn     = NewProbe("O", 0.0f, 7000.0f);
    TSI32 const       iLeaf    = static_cast<TSI32>(pDefault->GetPrefetchSphere());
    // With no range of its own, D gets 173.2 + 4000 = 4173.2. Even with the 1000 for prefetching
    // that falls short of the camera at 6000, so only O appears in the first log.
    EXPECT_FLOAT_EQ(m_pAdmin->GetPrefetchTree().GetSphere(iLeaf).GetRadius(), g_fWorldRadius + 4000.0f);
    Frame(6000.0f);
    EXPECT_EQ(TakeLog(), (Log{"O:Prefetch", "O:OnCacheIn"}));

    // The leaf is resized during the call, with no frame in between. D now reaches 8173.2 and
    // includes the camera at 6000.
    m_pAdmin->SetDefaultCacheInRange(8000.0f);
    EXPECT_FLOAT_EQ(m_pAdmin->GetPrefetchTree().GetSphere(iLeaf).GetRadius(), g_fWorldRadius + 8000.0f);
    // Called directly and with prefetching off, so that neither a prefetch nor a range hook mixes
    // with the one caused by the new size.
    m_pAdmin->CacheEntities(bCVector(6000.0f, 0.0f, 0.0f), 0, TSFalse, TSTrue);
    EXPECT_EQ(TakeLog(), Log{"D:OnCacheIn"});
    // The ROI sphere sets the default range too: D shrinks to 2173.2 and drops out, while O keeps
    // its own 7000.
    m_pAdmin->SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), 2000.0f));
    m_pAdmin->CacheEntities(bCVector(6000.0f, 0.0f, 0.0f), 0, TSFalse, TSTrue);
    EXPECT_EQ(TakeLog(), Log{"D:OnCacheOut"});
    EXPECT_EQ(m_pAdmin->GetPrefetchTree().GetSphere(static_cast<TSI32>(pOwn->GetPrefetchSphere())).GetRadius(),
              7000.0f);
    pDefault->ReleaseReference();
    pOwn->ReleaseReference();
}

TEST_F(PrefetchTest, ACacheOutRequestClearsTheQueriesAndTheNextFrameInRangeCachesInAgain)
{
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 5000.0f);
    Frame(4500.0f);
    TakeLog();
    // The entity's query marks have to be cleared along with it. The camera does not move
    // afterwards, so with the marks left in place the next frame would see no change and the
    // entity would stay out.
    pEntity->CacheOut();
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheOut"});
    EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 0);
    Frame(4500.0f);
    EXPECT_EQ(TakeLog(), Log{"A:OnCacheIn"});
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, AMovedEntityIsFoundWhereItIsAndResetRebuildsTheTreeWithoutAnyChange)
{
    std::vector<eCProbeGeometry *> arrEntities;
    // The probes stand at 0, 2000, 4000 and so on up to 78000. With a range of 3000 the camera at
    // 0 caches in the first two, and both are also closer than 4173.
    for (TSI32 i = 0; i < 40; ++i)
        arrEntities.push_back(NewProbe("E", static_cast<TSF32>(i) * 2000.0f, 3000.0f));
    Frame(0.0f);
    TakeLog();
    EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 2); // at 0 and 2000
    EXPECT_EQ(m_pAdmin->GetProcessingRangeEntityCount(), 2);

    // The far entity moves next to the camera; its leaves follow.
    eCProbeGeometry * pMoved = arrEntities.back();
    pMoved->m_strName        = "M";
    pMoved->SetWorldTreeBoundary(g_Box(-1100, -100, -100, -900, 100, 100));
    // The entity went from 78000 to -1000. This call moves its leaf, so the next frame finds it
    // 1000 away and runs all three steps at once.
    m_pAdmin->UpdateEntity(pMoved);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log{"M:Prefetch", "M:OnCacheIn", "M:Enter"}));

    // The tree is built anew, but the marks of its leaves have to survive: losing them would call
    // the hooks of all three cached-in entities a second time.
    m_pAdmin->Reset();
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(m_pAdmin->GetCachedInEntityCount(), 3);
    // Nothing stands at 78000 any more, so the probe at 76000 is the only one to come in. The two
    // at 0 and 2000 and the moved one go out, which makes three exits and three cache-outs.
    Frame(78000.0f);
    EXPECT_EQ(TakeSortedLog(), (Log{"E:Enter", "E:Exit", "E:Exit", "E:OnCacheIn", "E:OnCacheOut", "E:OnCacheOut",
                                    "E:Prefetch", "M:Exit", "M:OnCacheOut"}));
    for (eCProbeGeometry * pEntity : arrEntities)
        pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, ACachedInEntityThatMovesTakesItsSceneLeafAlongAndLeavesTheRangeWhileStayingCachedIn)
{
    eCProbeGeometry * pEntity = NewProbe("A", 0.0f, 50000.0f);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log{"A:Prefetch", "A:OnCacheIn", "A:Enter"}));
    TSU32 const u32SceneLeaf = m_pAdmin->GetSceneTreeID(pEntity);
    // At 10000 the entity is outside the processing range but well inside its cache-in range of
    // 50000, so only Exit may follow. The leaf keeps its number, so an index taken before the move
    // stays valid.
    pEntity->SetWorldTreeBoundary(g_Box(9900, -100, -100, 10100, 100, 100));
    m_pAdmin->UpdateEntity(pEntity);
    EXPECT_EQ(m_pAdmin->GetSceneTreeID(pEntity), u32SceneLeaf);
    EXPECT_EQ(m_pAdmin->GetSceneTree().GetSphere(static_cast<TSI32>(u32SceneLeaf)), pEntity->GetWorldNodeSphere());
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), Log{"A:Exit"});
    EXPECT_TRUE(pEntity->IsCachedIn());
    Frame(10000.0f);
    EXPECT_EQ(TakeLog(), Log{"A:Enter"});
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, APointEntityStandsInTheSceneTreeAsASphereOfOneUnitAndEntersTheRange)
{
    // An emitter before its first particle is a point: its world node
    // sphere has radius 0, which the scene tree does not place by itself.
    eCProbeGeometry * pEntity = NewProbe("P", 0.0f, 5000.0f);
    // A box without extent gives a world sphere of radius 0. The scene leaf gets radius 1 in its
    // place, at the same position, so that the range query can meet it.
    pEntity->SetWorldTreeBoundary(g_Box(300, 0, 0, 300, 0, 0));
    m_pAdmin->UpdateEntity(pEntity);
    ASSERT_EQ(pEntity->GetWorldNodeSphere().GetRadius(), 0.0f);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log{"P:Prefetch", "P:OnCacheIn", "P:Enter"}));
    TSU32 const u32Leaf = m_pAdmin->GetSceneTreeID(pEntity);
    ASSERT_NE(u32Leaf, 0xFFFFFFFFu);
    EXPECT_EQ(m_pAdmin->GetSceneTree().GetSphere(static_cast<TSI32>(u32Leaf)),
              bCSphere(bCVector(300.0f, 0.0f, 0.0f), 1.0f));
    // Moved out of the range as a point, it leaves it.
    pEntity->SetWorldTreeBoundary(g_Box(4500, 0, 0, 4500, 0, 0));
    m_pAdmin->UpdateEntity(pEntity);
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), Log{"P:Exit"});
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, ACachedInEntityIsFiledWithItsIlluminatedComponentsShadowCasterAnswers)
{
    typedef eEBoolOverwrite O;
    O const                 None = eEBoolOverwrite_None, On = eEBoolOverwrite_True, Off = eEBoolOverwrite_False;
    TSU32 const             Lit = 0x80, Detail = 0x8, Terrain = 0x10, Point = 0x20, Static = 0x40;
    struct SCase
    {
        SCasting m_Casting;
        TSU32    m_u32Flags;
    };
    // An overwrite of True or False wins over the plain value: 0, 0, 0 with three times On still
    // gives flags, and 1, 1, 1 with three times Off leaves only Lit. None lets the value through.
    // Lit stands in all rows, even for the type None, because it comes from having the component.
    SCase const arrCases[] = {
        {{eEShadowCasterType_Terrain, 1, 1, 0, None, None, None}, Lit | Terrain},
        {{eEShadowCasterType_Building, 1, 1, 0, None, None, None}, Lit | Terrain | Detail},
        {{eEShadowCasterType_Object, 1, 1, 0, None, None, None}, Lit | Detail | Point},
        {{eEShadowCasterType_None, 1, 1, 0, None, None, None}, Lit},
        {{eEShadowCasterType_Terrain, 0, 0, 0, On, On, On}, Lit | Terrain | Static},
        {{eEShadowCasterType_Building, 0, 0, 0, On, None, None}, Lit | Terrain | Detail},
        {{eEShadowCasterType_Object, 0, 0, 0, None, On, None}, Lit | Point},
        {{eEShadowCasterType_None, 0, 0, 0, On, On, On}, Lit | Static},
        {{eEShadowCasterType_Terrain, 1, 1, 1, Off, Off, None}, Lit | Static},
        {{eEShadowCasterType_Building, 1, 1, 1, None, None, Off}, Lit | Terrain | Detail},
        {{eEShadowCasterType_Object, 1, 1, 1, Off, Off, Off}, Lit},
        {{eEShadowCasterType_None, 1, 1, 1, Off, Off, Off}, Lit},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh entity for each row, since the flags are filed when an entity is cached in. It
        // is released while cached in, and the hooks this causes are thrown away with the log.
        eCProbeGeometry *  pEntity = NewProbe("A", 0.0f, 5000.0f);
        eCIlluminated_PS * pSet    = Attach<eCIlluminated_PS>(*pEntity);
        Case.m_Casting.ApplyTo(*pSet);
        Frame(0.0f);
        EXPECT_EQ(SceneFlags(pEntity), Case.m_u32Flags) << Case.m_Casting.Describe();
        // No render context: not a visual entity.
        EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 0);
        pEntity->ReleaseReference();
        TakeLog();
    }
    // The flags are taken at cache-in: a later change shows at the next one.
    eCProbeGeometry *  pEntity = NewProbe("A", 0.0f, 5000.0f);
    eCIlluminated_PS * pSet    = Attach<eCIlluminated_PS>(*pEntity);
    Frame(0.0f);
    // A component with untouched settings gets the same flags as the first Building row.
    EXPECT_EQ(SceneFlags(pEntity), Lit | Terrain | Detail);
    pSet->SetShadowCasterType(eEShadowCasterType_Object);
    Frame(0.0f);
    EXPECT_EQ(SceneFlags(pEntity), Lit | Terrain | Detail);
    // Going far away and coming back forces a cache-out and a new cache-in, which is what picks up
    // the changed type.
    Frame(90000.0f);
    Frame(0.0f);
    EXPECT_EQ(SceneFlags(pEntity), Lit | Detail | Point);
    // Without the component the entity carries no lighting flag.
    pEntity->RemovePropertySet(pSet);
    Frame(90000.0f);
    Frame(0.0f);
    EXPECT_EQ(SceneFlags(pEntity), 0u);
    pEntity->ReleaseReference();
}

TEST_F(PrefetchTest, AnEntityWithRenderContextsIsAVisualOfTheSceneTreeWhileItIsCachedIn)
{
    // V has a render context and lighting, P has neither, and F has only a context. F stands 40000
    // away, so it is out while the other two are in.
    eCProbeGeometry * pVisual = NewProbe("V", 0.0f, 5000.0f);
    Attach<gCTestVisual_PS>(*pVisual);
    Attach<eCIlluminated_PS>(*pVisual);
    eCProbeGeometry * pPlain = NewProbe("P", 200.0f, 5000.0f);
    eCProbeGeometry * pFar   = NewProbe("F", 40000.0f, 5000.0f);
    Attach<gCTestVisual_PS>(*pFar);

    Frame(0.0f);
    // 0x1 is the flag of the visual entity: F, which has a context and no lighting, carries it
    // alone. The rest of V's value comes from its lighting component.
    EXPECT_EQ(SceneFlags(pVisual), 0x1u | 0x80u | 0x10u | 0x8u);
    EXPECT_EQ(SceneFlags(pPlain), 0u);
    EXPECT_EQ(m_pAdmin->GetSceneTreeEntityCount(), 2);
    EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 1);
    Frame(40000.0f);
    EXPECT_EQ(SceneFlags(pFar), 0x1u);
    EXPECT_EQ(m_pAdmin->GetSceneTreeEntityCount(), 1);
    EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 1);
    // A cache-out request, and destruction, take the visuals out again.
    pFar->CacheOut();
    EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 0);
    Frame(0.0f);
    EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 1);
    // Destroying V removes it from both counts, which leaves P as the single, non-visual entity in
    // the scene tree.
    pVisual->ReleaseReference();
    EXPECT_EQ(m_pAdmin->GetSceneTreeVisualEntityCount(), 0);
    EXPECT_EQ(m_pAdmin->GetSceneTreeEntityCount(), 1);
    pPlain->ReleaseReference();
    pFar->ReleaseReference();
    TakeLog();
}
