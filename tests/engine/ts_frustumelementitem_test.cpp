/*
 * Checks how an entity's frustum element item collects render contexts at cache-in, hands requests
 * on to them, fades and culls by view range and keeps track of its portal room. Probe property
 * sets make contexts that write their hooks to one shared log; a test acts on the entity or its
 * item, then compares the log or the item's state. The fixture supplies the camera and the
 * database and holds the entities until TearDown. The log and the debug context creator are static
 * and outlive a test, so SetUp clears the one and TearDown resets the other.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "ts_portaltesting.h"
#include "ts_visibilitytesting.h"

namespace
{
    std::vector<std::string> & ContextLog()
    {
        static std::vector<std::string> s_arrLog;
        return s_arrLog;
    }

    // A context whose hooks go to the context log as "<label>:<hook>".
    class eCRecordingRenderContext : public eCRenderContext
    {
    public:
        // The unnamed namespace keeps this class apart from the global one of the same name in
        // ts_frustumdatabasetesting.h. Including that header here would make the name ambiguous in
        // the probe class below.
        eCRecordingRenderContext(std::string a_strLabel, TSU16 a_u16PassMask) : m_strLabel(std::move(a_strLabel))
        {
            SetPassMask(a_u16PassMask);
        }
        ~eCRecordingRenderContext() override { ContextLog().push_back(m_strLabel + ":deleted"); }
        void UpdateLoD(eCFrustumDatabase &) override { ContextLog().push_back(m_strLabel + ":lod"); }
        void RequestPrePasses(eCFrustumDatabase &) override { ContextLog().push_back(m_strLabel + ":prepasses"); }
        void RequestRenderOps(eCFrustumDatabase &, TSF32 a_fFade, TSU16 a_u16Mask) override
        {
            char arrText[64];
            // The # flag adds the 0x prefix to non-zero values but not to zero, so a mask of 4
            // reads "0x4" and an empty one plain "0". The expected logs below rely on this.
            std::snprintf(arrText, sizeof(arrText), ":request %#x %.2f", static_cast<unsigned>(a_u16Mask),
                          static_cast<double>(a_fFade));
            ContextLog().push_back(m_strLabel + arrText);
        }
        std::string m_strLabel;
    };

    std::string Label(eCRenderContext const * a_pContext)
    {
        // The cast is unchecked: it holds as long as each context in a tested list is of this
        // file's recording class, the debug context included.
        return static_cast<eCRecordingRenderContext const *>(a_pContext)->m_strLabel;
    }
} // namespace

// A component that makes a recording context with its label and pass mask
// (none with pass mask 0). Three classes, so that one entity can carry
// three of them; an entity keeps its sets in the order of their types, the
// order these are declared in.
class gCVisualProbe_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCVisualProbe_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    eCRenderContext * CreateRenderContext() override
    {
        if (!m_u16PassMask)
            return nullptr;
        // The set keeps no pointer to the context. The item's list holds it from cache-in on and
        // deletes it at cache-out, which the destructor's log line makes visible.
        eCRenderContext * pContext = new eCRecordingRenderContext(m_strLabel, m_u16PassMask);
        pContext->Create(GetGeometryEntity(), this);
        return pContext;
    }
    std::string m_strLabel;
    TSU16       m_u16PassMask = 0;
};

class gCVisualProbeStrip_PS : public gCVisualProbe_PS
{
    TS_DECLARE_PROPERTYSET(gCVisualProbeStrip_PS, gCVisualProbe_PS, eEPropertySetType_Strip)
};

class gCVisualProbeParticle_PS : public gCVisualProbe_PS
{
    TS_DECLARE_PROPERTYSET(gCVisualProbeParticle_PS, gCVisualProbe_PS, eEPropertySetType_Particle)
};

TS_IMPLEMENT_PROPERTYOBJECT(gCVisualProbe_PS, eCEntityPropertySet)
TS_IMPLEMENT_PROPERTYOBJECT(gCVisualProbeStrip_PS, gCVisualProbe_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCVisualProbeParticle_PS, gCVisualProbe_PS)

namespace
{
    class eCVisibleGeometry : public eCGeometryEntity
    {
    };

    // Entities with the visibility record's helpers, a camera at the origin
    // looking along +Z (near 10, far 5000) and a database seeing through it.
    class FrustumElementItemTest : public PortalTest
    {
    protected:
        void SetUp() override
        {
            PortalTest::SetUp();
            // Contexts deleted while an earlier test ended may have written to the static log.
            ContextLog().clear();
            m_pCamera = g_NewViewCamera(bCVector(0.0f), 10.0f, 5000.0f);
            m_Database.SetCamera(m_pCamera);
            // Feeds the filter straight from this camera. The overload that takes the database
            // uses the application's current camera instead, as the last test shows.
            m_Database.GetFrustumFilter().UpdateFrameDependencies(*m_pCamera, TSFalse);
        }
        void TearDown() override
        {
            for (eCGeometryEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
            // The database lets go of the camera before its reference is released, so it is not
            // left with a pointer to a camera that may be gone.
            m_Database.SetCamera(nullptr);
            m_pCamera->ReleaseReference();
            eCFrustumElementItem::SetDebugRenderContextCreator(nullptr);
            PortalTest::TearDown();
        }

        // An enabled entity with rendering on, its box the cube around the
        // position; kept until the test ends.
        eCGeometryEntity * NewVisible(bCVector const & a_vecPosition, TSF32 a_fHalfSize = 10.0f)
        {
            // The list takes over the reference that comes with the new object and TearDown
            // releases it, so a test must not release the entity itself.
            eCGeometryEntity * pEntity = new eCVisibleGeometry;
            pEntity->Create();
            pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Enabled | eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
            pEntity->SetWorldTreeBoundary(g_Cube(a_vecPosition, a_fHalfSize));
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        template <typename T> static T * AttachVisual(eCEntity & a_Entity, char const * a_pcLabel, TSU16 a_u16Mask)
        {
            T * pSet            = static_cast<T *>(T::CreateObject());
            // Label and mask are read when the set makes its context, so they have to be in place
            // before the entity is cached in. A later change shows up at the next cache-in.
            pSet->m_strLabel    = a_pcLabel;
            pSet->m_u16PassMask = a_u16Mask;
            EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
            // From here the entity's own reference keeps the set alive; the returned pointer is
            // good for as long as the entity holds the set.
            pSet->ReleaseReference();
            return pSet;
        }
        static std::vector<std::string> ContextLabels(eCFrustumElementItem const & a_Item)
        {
            std::vector<std::string> arrLabels;
            for (eCRenderContext const * p = a_Item.GetRenderContexts(); p; p = p->GetNext())
                arrLabels.push_back(Label(p));
            return arrLabels;
        }

        eCCameraBase *                  m_pCamera = nullptr;
        eCFrustumDatabase               m_Database;
        std::vector<eCGeometryEntity *> m_arrEntities;
    };

    eCRenderContext * MakeDebugContext(eCGeometryEntity & a_Entity)
    {
        // Mask 0x140 has no bit in common with the probe's solid bit, so the joint pass mask shows
        // whether this context was added. It belongs to the entity as a whole and so has no
        // property set.
        eCRenderContext * pContext = new eCRecordingRenderContext("debug", 0x140);
        pContext->Create(&a_Entity, nullptr);
        return pContext;
    }
} // namespace

TEST_F(FrustumElementItemTest, CacheInPushesEachSetsContextAtTheHeadAndCacheOutDeletesThem)
{
    eCGeometryEntity * pEntity = NewVisible(bCVector(0, 0, 100));
    AttachVisual<gCVisualProbe_PS>(*pEntity, "first", eERenderRequest_Solid | eERenderRequest_UpdateLoD);
    // Mask 0 makes this set return no context, which checks that the item skips a null between two
    // real contexts.
    AttachVisual<gCVisualProbeStrip_PS>(*pEntity, "none", 0);
    AttachVisual<gCVisualProbeParticle_PS>(*pEntity, "third", eERenderRequest_Alpha | eERenderRequest_PrePasses);
    eCFrustumElementItem & Item = pEntity->GetFrustumElementItem();
    EXPECT_FALSE(Item.HasRenderContexts());

    pEntity->OnCacheIn();
    // Sets asked from the last to the first, each pushed at the head: the
    // list runs in the sets' order.
    EXPECT_EQ(ContextLabels(Item), (std::vector<std::string>{"first", "third"}));
    // The item's mask is the union of its contexts' masks: 0x3 (solid and level of detail) from
    // "first" and 0x404 (alpha and pre-passes) from "third".
    EXPECT_EQ(Item.GetPassMask(), 0x407);
    EXPECT_EQ(Item.GetRenderContexts()->GetEntity(), pEntity);
    EXPECT_EQ(Item.GetRenderContexts()->GetPropertySet(), pEntity->GetPropertySet(eEPropertySetType_Skydome));

    // A second cache-in replaces the contexts instead of adding a second set.
    pEntity->OnCacheIn();
    EXPECT_EQ(ContextLabels(Item), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(Item.GetPassMask(), 0x407);
    // The contexts of the first cache-in are deleted from the head on, each once. The log is not
    // cleared in this test, so the check after cache-out expects these two lines again with two
    // more behind them.
    EXPECT_EQ(ContextLog(), (std::vector<std::string>{"first:deleted", "third:deleted"}));

    pEntity->OnCacheOut();
    EXPECT_FALSE(Item.HasRenderContexts());
    EXPECT_EQ(Item.GetPassMask(), 0);
    EXPECT_EQ(ContextLog(),
              (std::vector<std::string>{"first:deleted", "third:deleted", "first:deleted", "third:deleted"}));
}

TEST_F(FrustumElementItemTest, RenderDebugAddsTheDebugContextInFrontWhileSwitchedOn)
{
    eCRenderSystemAdmin * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pRenderSystem, nullptr);
    // The switch sits on the shared render system and outlives this test, so its value is kept
    // here and put back at the end.
    TSBool const       bWasOn  = pRenderSystem->GetEnableRenderDebug();
    eCGeometryEntity * pEntity = NewVisible(bCVector(0, 0, 100));
    AttachVisual<gCVisualProbe_PS>(*pEntity, "mesh", eERenderRequest_Solid);
    eCFrustumElementItem & Item = pEntity->GetFrustumElementItem();
    eCFrustumElementItem::SetDebugRenderContextCreator(&MakeDebugContext);

    struct SCase
    {
        TSBool                   m_bDebug;
        std::vector<std::string> m_arrContexts;
        TSU16                    m_u16PassMask;
    } const arrCases[] = {
        {TSFalse, {"mesh"}, 0x002},
        {TSTrue, {"debug", "mesh"}, 0x142},
    };
    for (SCase const & Case : arrCases)
    {
        pRenderSystem->SetEnableRenderDebug(Case.m_bDebug);
        // The switch has to be set before cache-in, because that is when the list is built. With
        // it on, the debug context adds its bits to the mesh's: 0x140 | 0x002 = 0x142. The
        // cache-out below leaves an empty list for the next case.
        pEntity->OnCacheIn();
        EXPECT_EQ(ContextLabels(Item), Case.m_arrContexts) << Case.m_bDebug;
        EXPECT_EQ(Item.GetPassMask(), Case.m_u16PassMask) << Case.m_bDebug;
        pEntity->OnCacheOut();
    }
    pRenderSystem->SetEnableRenderDebug(bWasOn);
}

TEST_F(FrustumElementItemTest, RequestsReachTheContextsThatServeTheMask)
{
    eCGeometryEntity * pEntity = NewVisible(bCVector(0, 0, 100));
    AttachVisual<gCVisualProbe_PS>(*pEntity, "solid", eERenderRequest_Solid | eERenderRequest_UpdateLoD);
    AttachVisual<gCVisualProbeParticle_PS>(*pEntity, "alpha", eERenderRequest_Alpha | eERenderRequest_PrePasses);
    pEntity->OnCacheIn();
    eCFrustumElementItem & Item = pEntity->GetFrustumElementItem();

    // The item's joint mask is 0x407, "solid" serving 0x003 and "alpha" 0x404. Mask 0x1EF meets
    // it, and each context is passed its own share: 0x1EF & 0x003 = 0x3 and 0x1EF & 0x404 = 0x4.
    // Whether to ask at all is decided on the joint mask, so with 0x004 "solid" is still called,
    // with mask 0, while 0x048 & 0x407 = 0 reaches neither. The level of detail bit 0x1 brings the
    // extra "lod" call, ahead of the requests, and the visibility stamp.
    struct SCase
    {
        char const *             m_pcWhat;
        TSU16                    m_u16Mask;
        TSF32                    m_fFade;
        std::vector<std::string> m_arrLog;
        TSBool                   m_bStamped;
    } const arrCases[] = {
        {"the main view's mask",
         0x1EF,
         0.5f,
         {"solid:lod", "solid:request 0x3 0.50", "alpha:request 0x4 0.50"},
         TSTrue},
        {"no level of detail asked", 0x006, 1.0f, {"solid:request 0x2 1.00", "alpha:request 0x4 1.00"}, TSFalse},
        {"a bit only one serves", 0x004, 1.0f, {"solid:request 0 1.00", "alpha:request 0x4 1.00"}, TSFalse},
        {"no bit served: not even the stamp", 0x048, 1.0f, {}, TSFalse},
        {"faded out: nothing, not even the stamp", 0x1EF, 0.0f, {}, TSFalse},
    };
    TSU32 u32Stamp = m_Database.GetCurrentTimeStamp();
    for (SCase const & Case : arrCases)
    {
        // A new pass: the stamp of the last one is out of date.
        m_Database.Update();
        // Each update raises the stamp by exactly one. Without a new one, the mark left by the
        // first case would make the later cases look visible as well.
        ++u32Stamp;
        ASSERT_EQ(m_Database.GetCurrentTimeStamp(), u32Stamp);
        ContextLog().clear();
        // The result is true even where no context was asked, so it does not tell whether anything
        // was requested.
        EXPECT_TRUE(Item.Request(m_Database, Case.m_u16Mask, Case.m_fFade)) << Case.m_pcWhat;
        EXPECT_EQ(ContextLog(), Case.m_arrLog) << Case.m_pcWhat;
        EXPECT_EQ(Item.WasVisibleLastFrame(m_Database), Case.m_bStamped) << Case.m_pcWhat;
    }

    // Pre-passes only reach the contexts of an item that has them.
    ContextLog().clear();
    // Here too the joint mask decides: "solid" lacks the pre-pass bit 0x400 but is called because
    // "alpha" has it. The plain entity below has mask 0x002 and gets no call.
    Item.RequestPrePasses(m_Database);
    EXPECT_EQ(ContextLog(), (std::vector<std::string>{"solid:prepasses", "alpha:prepasses"}));
    eCGeometryEntity * pPlain = NewVisible(bCVector(0, 0, 200));
    AttachVisual<gCVisualProbe_PS>(*pPlain, "plain", eERenderRequest_Solid);
    pPlain->OnCacheIn();
    ContextLog().clear();
    pPlain->GetFrustumElementItem().RequestPrePasses(m_Database);
    EXPECT_TRUE(ContextLog().empty());
    pPlain->OnCacheOut();
    pEntity->OnCacheOut();
}

TEST_F(FrustumElementItemTest, TheIlluminationBitUpdatesTheEntitysLightingFirst)
{
    eCGeometryEntity * pEntity = NewVisible(bCVector(0, 0, 100));
    AttachVisual<gCVisualProbe_PS>(*pEntity, "mesh", eERenderRequest_Solid);
    eCIlluminated_PS * pIlluminated = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pIlluminated));
    pIlluminated->ReleaseReference();
    pEntity->OnCacheIn();
    eCFrustumElementItem & Item = pEntity->GetFrustumElementItem();
    ASSERT_EQ(Item.GetIlluminationPS(), pIlluminated);
    // The update must be pending to begin with, or the check after the second request would prove
    // nothing. The first request leaves out the illumination bit and must leave it pending.
    ASSERT_TRUE(pIlluminated->IsUpdatePending());

    Item.Request(m_Database, eERenderRequest_Solid, 1.0f);
    EXPECT_TRUE(pIlluminated->IsUpdatePending());
    // Even an item faded out is lit when asked.
    Item.Request(m_Database, eERenderRequest_Solid | eERenderRequest_Illumination, 0.0f);
    EXPECT_FALSE(pIlluminated->IsUpdatePending());
    pEntity->OnCacheOut();
}

TEST_F(FrustumElementItemTest, FadingRunsOverTheLastTenthOfTheScaledViewRange)
{
    // The expected value is the entity's alpha 0.8 times the share of the fade zone still ahead,
    // which is the last tenth of range times scale. At 950 of 1000 that is 50 / 100, so 0.4. With
    // scale 0.5 the range is 500 and the zone 50 long, so 475 gives 25 / 50 and again 0.4. A range
    // or scale below zero, like a range of 0, switches fading off and leaves 0.8.
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fDistance;
        TSF32        m_fViewRange;
        TSF32        m_fScale;
        TSBool       m_bIgnore;
        TSF32        m_fExpected;
    } const arrCases[] = {
        {"well within", 500.0f, 1000.0f, 1.0f, TSFalse, 0.8f},
        {"at nine tenths", 900.0f, 1000.0f, 1.0f, TSFalse, 0.8f},
        {"half way through the fade", 950.0f, 1000.0f, 1.0f, TSFalse, 0.4f},
        {"at the range", 1000.0f, 1000.0f, 1.0f, TSFalse, 0.0f},
        {"beyond the range", 1001.0f, 1000.0f, 1.0f, TSFalse, 0.0f},
        {"the range halved by the scale", 475.0f, 1000.0f, 0.5f, TSFalse, 0.4f},
        {"view ranges ignored", 5000.0f, 1000.0f, 1.0f, TSTrue, 0.8f},
        {"no view range", 5000.0f, 0.0f, 1.0f, TSFalse, 0.8f},
        {"a negative view range counts as none", 5000.0f, -1000.0f, 1.0f, TSFalse, 0.8f},
        {"a negative scale counts as no range", 5000.0f, 1000.0f, -1.0f, TSFalse, 0.8f},
    };
    for (SCase const & Case : arrCases)
    {
        // The camera stands at the origin, so z is the distance. It counts to the middle of the
        // box: measured to the near face, 950 would be 940 and give 0.48.
        eCGeometryEntity * pEntity = NewVisible(bCVector(0, 0, Case.m_fDistance));
        pEntity->SetRenderAlphaValue(0.8f);
        pEntity->SetViewRange(Case.m_fViewRange);
        m_Database.GetCaps().ViewRangeScale  = Case.m_fScale;
        m_Database.GetCaps().IgnoreViewRange = Case.m_bIgnore;
        EXPECT_NEAR(pEntity->GetFrustumElementItem().CalculateFadeOut(m_Database), Case.m_fExpected, 1e-4f)
            << Case.m_pcWhat;
    }
}

TEST_F(FrustumElementItemTest, NodeAndTreeCullsNeedValidBoundariesAndScaleTheRangeOnlyForTheNode)
{
    eCGeometryEntity *     pEntity = NewVisible(bCVector(0, 0, 800));
    eCFrustumElementItem & Item    = pEntity->GetFrustumElementItem();
    pEntity->SetViewRange(1000.0f);
    // A result of 0 means culled, 1 inside and 2 across the edge of the range. The box spans z 790
    // to 810: scale 0.5 ends the node's range at 500, in front of it, and 0.8 ends it at 800,
    // within it. The tree test keeps the unscaled 1000 and so stays at 1 throughout.
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fScale;
        TSBool       m_bIgnore;
        TSI32        m_iNode;
        TSI32        m_iTree;
    } const arrCases[] = {
        {"in range", 1.0f, TSFalse, 1, 1},
        {"the scale takes the node out of range", 0.5f, TSFalse, 0, 1},
        {"the scale puts the node on the range's edge", 0.8f, TSFalse, 2, 1},
        {"ranges ignored", 0.5f, TSTrue, 1, 1},
    };
    for (SCase const & Case : arrCases)
    {
        m_Database.GetCaps().ViewRangeScale  = Case.m_fScale;
        m_Database.GetCaps().IgnoreViewRange = Case.m_bIgnore;
        EXPECT_EQ(Item.CullNode(m_Database), Case.m_iNode) << Case.m_pcWhat;
        EXPECT_EQ(Item.CullTree(m_Database), Case.m_iTree) << Case.m_pcWhat;
    }
    // Back to plain settings, so that the zeros below can come from the cleared flags alone.
    m_Database.GetCaps().ViewRangeScale  = 1.0f;
    m_Database.GetCaps().IgnoreViewRange = TSFalse;

    // Without a valid boundary an entity is culled, wherever it is.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, TSFalse);
    // Each test depends on its own flag: losing the node boundary culls the node but not the tree
    // below it.
    EXPECT_EQ(Item.CullNode(m_Database), 0);
    EXPECT_EQ(Item.CullTree(m_Database), 1);
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, TSFalse);
    EXPECT_EQ(Item.CullTree(m_Database), 0);

    // The object size is the screen share of the boundary's sphere.
    eCGeometryEntity * pNear = NewVisible(bCVector(0, 0, 100));
    // Comparing with the filter's own result checks which sphere the item passes on, not the
    // formula behind it.
    EXPECT_FLOAT_EQ(pNear->GetFrustumElementItem().CalculateObjectSize(m_Database),
                    m_Database.GetFrustumFilter().CalculateAreaFactor(pNear->GetWorldNodeSphere()));
}

TEST_F(FrustumElementItemTest, TheRoomFollowsCacheInMovesAndForceOutdoor)
{
    eCPortalRoom_PS *  pRoom    = NewRoom("room", g_Box(-500, -500, -500, 500, 500, 500));
    eCGeometryEntity * pInside  = NewVisible(bCVector(0, 0, 100));
    eCGeometryEntity * pOutdoor = NewVisible(bCVector(0, 0, 200));
    // At z = 200 the entity lies well within the room's box, so a null room below can come from
    // this flag alone.
    pOutdoor->GetEntityFlags().Set(eSEntityFlags::ms_u32ForceOutdoor, TSTrue);
    eCFrustumElementItem & Item = pInside->GetFrustumElementItem();

    // Not cached in: the room is looked up each time, nothing is stored.
    EXPECT_EQ(Item.GetPortalRoom(), pRoom);
    EXPECT_EQ(pRoom->GetEntities().GetCount(), 0);

    pInside->OnCacheIn();
    pOutdoor->OnCacheIn();
    EXPECT_EQ(Item.GetPortalRoom(), pRoom);
    EXPECT_EQ(pOutdoor->GetFrustumElementItem().GetPortalRoom(), nullptr);
    ASSERT_EQ(pRoom->GetEntities().GetCount(), 1);
    EXPECT_EQ(pRoom->GetEntities()[0], pInside);

    // A moved entity takes its new room when asked to update it.
    pInside->SetWorldTreeBoundary(g_Cube(bCVector(0, 0, 2000), 10.0f));
    // Once cached in, the item answers from its stored room, which the move does not touch. At z =
    // 2000 the entity is far outside the box that ends at 500, but the room drops it when
    // UpdatePortalRoom runs, not before.
    EXPECT_EQ(Item.GetPortalRoom(), pRoom);
    Item.UpdatePortalRoom();
    EXPECT_EQ(Item.GetPortalRoom(), nullptr);
    EXPECT_EQ(pRoom->GetEntities().GetCount(), 0);
    pInside->SetWorldTreeBoundary(g_Cube(bCVector(0, 0, 100), 10.0f));
    Item.UpdatePortalRoom();
    EXPECT_EQ(Item.GetPortalRoom(), pRoom);
    pOutdoor->GetFrustumElementItem().UpdatePortalRoom();
    EXPECT_EQ(pOutdoor->GetFrustumElementItem().GetPortalRoom(), nullptr);

    // A killed entity leaves its room; so does every entity cached out.
    pInside->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    Item.UpdatePortalRoom();
    EXPECT_EQ(Item.GetPortalRoom(), nullptr);
    pInside->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);
    // Puts the entity back into the room, so that the cache-out below has an entry to remove.
    Item.UpdatePortalRoom(TSTrue);
    EXPECT_EQ(pRoom->GetEntities().GetCount(), 1);
    pInside->OnCacheOut();
    pOutdoor->OnCacheOut();
    EXPECT_EQ(pRoom->GetEntities().GetCount(), 0);
    // The test releases the room itself, since the fixture's entity list does not hold it.
    pRoom->ReleaseReference();
}

TEST_F(FrustumElementItemTest, TheSceneTreeFlagFollowsTheRoomExceptOnARoomItself)
{
    eCPrefetchAdmin & Prefetch = m_pSceneAdmin->GetPrefetchAdmin();
    // The flags live in the prefetch admin's scene tree, so this test caches in through the admin
    // instead of calling OnCacheIn. Both entities, at 100 and 200 from the centre, are well within
    // their cache-in range of 1000.
    Prefetch.SetROISphere(bCSphere(bCVector(0.0f), 4000.0f));
    eCPortalRoom_PS *  pRoom    = NewRoom("room", g_Box(-500, -500, -500, 500, 500, 500));
    eCGeometryEntity * pPlain   = NewVisible(bCVector(0, 0, 100));
    eCGeometryEntity * pRoomOwn = NewVisible(bCVector(0, 0, 200));
    eCPortalRoom_PS *  pOwnRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    ASSERT_TRUE(pRoomOwn->AddPropertySet(pOwnRoom));
    pOwnRoom->ReleaseReference();
    for (eCGeometryEntity * pEntity : {pPlain, pRoomOwn})
        pEntity->SetCacheInRange(1000.0f);
    Prefetch.CacheEntities(bCVector(0.0f), 0, TSFalse, TSTrue);
    // Looks the entry up afresh on each call and keeps two bits of its flags: 0x2, set while the
    // entity has a room, and 0x4, carried by the entity that is a room itself.
    auto Flags = [&Prefetch](eCGeometryEntity * a_pEntity)
    {
        TSU32 const u32ID = Prefetch.GetSceneTreeID(a_pEntity);
        EXPECT_NE(u32ID, 0xFFFFFFFFu);
        return Prefetch.GetSceneTree().GetObject(static_cast<TSI32>(u32ID)).m_u32SceneFlags & 0x6;
    };
    ASSERT_TRUE(pPlain->IsCachedIn());
    ASSERT_TRUE(pRoomOwn->IsCachedIn());
    // Cached in, both lie in the room; only the plain entity says so.
    EXPECT_EQ(Flags(pPlain), 0x2u);
    EXPECT_EQ(Flags(pRoomOwn), 0x4u);

    // Cache-in has already set a room, so the first case checks clearing, the second setting and
    // the third clearing once more. The plain entity's 0x2 follows each step; the room's own
    // entity keeps 0x4 and never gains 0x2.
    struct SCase
    {
        eCPortalRoom_PS * m_pRoom;
        TSU32             m_u32Plain;
        TSU32             m_u32RoomOwn;
    } const arrCases[] = {{nullptr, 0x0, 0x4}, {pRoom, 0x2, 0x4}, {nullptr, 0x0, 0x4}};
    for (SCase const & Case : arrCases)
    {
        pPlain->GetFrustumElementItem().SetPortalRoom(Case.m_pRoom);
        pRoomOwn->GetFrustumElementItem().SetPortalRoom(Case.m_pRoom);
        EXPECT_EQ(Flags(pPlain), Case.m_u32Plain) << (Case.m_pRoom != nullptr);
        EXPECT_EQ(Flags(pRoomOwn), Case.m_u32RoomOwn) << (Case.m_pRoom != nullptr);
    }
    for (eCGeometryEntity * pEntity : {pPlain, pRoomOwn})
    {
        Prefetch.RemoveEntity(pEntity);
        // The entity is cached out by hand if RemoveEntity left it cached in, so that none is
        // still cached in when the fixture releases it.
        if (pEntity->IsCachedIn())
            pEntity->OnCacheOut();
    }
    pRoom->ReleaseReference();
}

TEST_F(FrustumElementItemTest, TheDatabasesFilterFollowsTheApplicationsCurrentCamera)
{
    // Another camera than the database's: the filter takes the current one.
    eCCameraBase * pCurrent = g_NewViewCamera(bCVector(0.0f, 0.0f, 300.0f), 10.0f, 2000.0f);
    m_App.SetCurrentCamera(pCurrent);
    eCFrustumFilter & Filter = m_Database.GetFrustumFilter();
    for (TSBool bPortals : {TSTrue, TSFalse})
    {
        m_Database.GetCaps().EnablePortalCulling = bPortals;
        // This overload goes through the application: the filter ends up with pCurrent although
        // the database still holds the fixture's camera.
        Filter.UpdateFrameDependencies(m_Database);
        EXPECT_EQ(Filter.GetCamera(), pCurrent) << bPortals;
        EXPECT_FLOAT_EQ(Filter.GetFarCullDistance(), 3500.0f) << bPortals;
        // The beam has five planes with portal culling and six without, so the second turn of the
        // loop also shows that an update rebuilds the tree after the switch changes.
        EXPECT_EQ(Filter.GetBeamTree().GetPlaneCount(), bPortals ? 5 : 6) << bPortals;
    }
    // Without a current camera the filter keeps what it had.
    m_App.SetCurrentCamera(nullptr);
    Filter.UpdateFrameDependencies(m_Database);
    EXPECT_EQ(Filter.GetCamera(), pCurrent);
    pCurrent->ReleaseReference();
}
