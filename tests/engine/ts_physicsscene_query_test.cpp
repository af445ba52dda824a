// The physics scene's queries against real SDK shapes: ray traces on both
// paths with their filters and report fields, sweeps, overlaps, mesh
// triangles, the one-shot filter settings, the entity pairs, the re-entry
// guard and the refusal of bad input. Shapes sit on the x axis (or under
// the origin) so that every distance is exact.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/physics/admin/ts_collisionpairnotification.h"
#include "engine/components/physics/admin/ts_iphysicssweepcallback.h"
#include "engine/components/physics/admin/ts_novodexmeshdatastream.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_geometrytesting.h"

namespace
{
    // Selects both static and dynamic shapes. A trace whose flags contain neither bit is refused
    // before the SDK is asked, so nearly every case starts from this value and adds further bits.
    constexpr TSU32 g_u32QueryBoth   = eETraceRayFlag_Static | eETraceRayFlag_Dynamic;
    // Tolerance in centimetres for results that should be exact apart from the rounding of the
    // conversion between metres and centimetres.
    constexpr TSF32 g_fQueryExact    = 1e-3f;
    constexpr TSF32 g_fQuerySweepTol = 0.05f; // a sweep stops within half a millimetre

    // What a filter callback saw; it excludes the entity named.
    struct SQueryFilterLog
    {
        // Static members, because the scene takes a plain function as filter and passes it no
        // context. SetUp resets both, so nothing carries over between tests.
        static inline TSI32              ms_iCalls   = 0;
        static inline eCGeometryEntity * ms_pExclude = nullptr;
        // Returning true leaves the hit out. The call count also shows which path a trace took: it
        // stays as it was when the trace was refused or went directly to the SDK.
        static bool                      Filter(eCGeometryEntity * a_pEntity, eCCollisionShape *)
        {
            ++ms_iCalls;
            return a_pEntity == ms_pExclude;
        }
    };

    class PhysicsQuery : public DynamicTest
    {
    protected:
        // Prepares a fresh SDK state before the scene is created. Some tests compare the SDK
        // counters with a plain zero, so no count may carry over from an earlier test.
        void SetUp() override
        {
            DynamicTest::SetUp();
            PhysXTest_Reset();
            SQueryFilterLog::ms_iCalls   = 0;
            SQueryFilterLog::ms_pExclude = nullptr;
            // Each test gets a scene of its own instead of the one behind g_PhysicsScene(), so
            // tables, pairs and filters set by one test cannot reach the next.
            m_pScene                     = new eCPhysicsScene;
            m_pScene->Create();
            m_pScene->Initialize();
            ASSERT_NE(m_pScene->GetScene(), nullptr);
            // Report() dereferences this pointer unchecked. A fatal failure here keeps the test
            // body from running without a report.
            ASSERT_NE(m_pScene->GetQueryReport(), nullptr);
        }
        void TearDown() override
        {
            // The actors carry plain entity pointers in userData, so the scene is shut down before
            // the entities are released. Some tests have already shut it down themselves, so
            // Shutdown has to accept a second call.
            m_pScene->Shutdown();
            m_pScene->ReleaseReference();
            for (eCDynamicEntity * p : m_arrEntities)
                p->ReleaseReference();
            PhysXTest_Reset();
            DynamicTest::TearDown();
        }

        // The fixture keeps the reference until TearDown, so a test may use the returned pointer
        // to its end and must not release it.
        eCDynamicEntity * Entity(char const * a_pcName)
        {
            m_arrEntities.push_back(NewEntity(a_pcName));
            return m_arrEntities.back();
        }
        // A static actor of the entity with one shape (centimetres).
        NxActor * AddActor(void * a_pEntity, NxShapeDesc & a_Shape, bCVector const & a_vecCentre,
                           eEShapeGroup    a_enuGroup    = eEShapeGroup_Static,
                           eEShapeMaterial a_enuMaterial = eEShapeMaterial_Stone, bool a_bDynamic = false)
        {
            // The shape group is stored as the SDK's collision group, which is what the group
            // arguments and masks of the queries select by.
            a_Shape.group         = NxCollisionGroup(a_enuGroup);
            // The SDK index lies one above the enum value, since index 0 is the SDK's own default
            // material. The queries have to undo this offset: a box made of wood must be reported
            // as wood, not as its neighbour.
            a_Shape.materialIndex = NxMaterialIndex(a_enuMaterial + 1);
            NxActorDesc Actor;
            NxBodyDesc  Body;
            // The SDK scene works in metres and the callers in centimetres, so a centre at x = 500
            // is placed at 5.
            Actor.globalPose.t =
                NxVec3(a_vecCentre.GetX() * 0.01f, a_vecCentre.GetY() * 0.01f, a_vecCentre.GetZ() * 0.01f);
            // This is the link from an SDK hit back to an entity. Passing null creates an actor
            // whose shapes exist for the SDK but belong to no entity.
            Actor.userData = a_pEntity;
            Actor.pushShape(&a_Shape);
            // Without a body description the SDK makes the actor static. Body is declared outside
            // this block because the actor description keeps its address until createActor runs.
            if (a_bDynamic)
            {
                Body.mass             = 1;
                Body.massSpaceInertia = NxVec3(1, 1, 1);
                // Frozen and without gravity, the actor stays where it was put even if the scene
                // is stepped.
                Body.flags            = NX_BF_FROZEN | NX_BF_DISABLE_GRAVITY;
                Actor.body            = &Body;
            }
            NxActor * pActor = m_pScene->GetScene()->createActor(Actor);
            EXPECT_NE(pActor, nullptr);
            return pActor;
        }
        // A box of half size a_fHalf cm around the centre.
        NxActor * AddBox(void * a_pEntity, bCVector const & a_vecCentre, TSF32 a_fHalf,
                         eEShapeGroup    a_enuGroup    = eEShapeGroup_Static,
                         eEShapeMaterial a_enuMaterial = eEShapeMaterial_Stone)
        {
            // SDK box dimensions are half sizes. With a_fHalf = 100 the value is 1 metre, so a box
            // centred at x = 500 reaches from 400 to 600, and a ray from the origin meets it at
            // 400.
            NxBoxShapeDesc Box;
            Box.dimensions = NxVec3(a_fHalf * 0.01f);
            return AddActor(a_pEntity, Box, a_vecCentre, a_enuGroup, a_enuMaterial);
        }
        // Returns the live report, not a copy. A reference kept by a test shows the values of
        // whichever query ran last, and it ends with Shutdown.
        eCPhysicQueryReport &    Report() { return *m_pScene->GetQueryReport(); }
        static PhysXTestCounters Counters()
        {
            PhysXTestCounters c;
            PhysXTest_GetCounters(&c);
            return c;
        }
        // Adds up every kind of query the counters know. An unchanged sum before and after a call
        // proves that the call was refused before the SDK was asked.
        static NxU32 SDKQueries()
        {
            PhysXTestCounters const c = Counters();
            return c.raycastAny + c.raycastClosest + c.raycastAll + c.capsuleSweeps + c.boxSweeps + c.overlapLists +
                   c.overlapChecks;
        }

        eCPhysicsScene *               m_pScene = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    // Compares each component on its own, so a failure names the axis. A tolerance of 0 demands
    // that the vector was left untouched.
    void QueryExpectVector(bCVector const & a_vecActual, bCVector const & a_vecExpected,
                           TSF32 a_fTolerance = g_fQueryExact)
    {
        EXPECT_NEAR(a_vecActual.GetX(), a_vecExpected.GetX(), a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetY(), a_vecExpected.GetY(), a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetZ(), a_vecExpected.GetZ(), a_fTolerance);
    }

    // The height covers the part between the two cap centres and the axis runs along y. Height 100
    // and radius 50 around y = 300 therefore put the lowest point at 300 - 50 - 50 = 200.
    bCCapsule QueryCapsule(bCVector const & a_vecCentre, TSF32 a_fHeight, TSF32 a_fRadius)
    {
        bCCapsule Result;
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        bCVector vecCentre = a_vecCentre;
        Result.SetCapsule(a_fHeight, a_fRadius, vecCentre, matIdentity);
        return Result;
    }

    // The extent is a half size, so a cube of half size 50 around y = 300 has its bottom at y =
    // 250.
    bCOrientedBox QueryCube(bCVector const & a_vecCentre, TSF32 a_fHalf)
    {
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        bCOrientedBox Result;
        Result.SetCenter(a_vecCentre);
        Result.SetExtent(bCVector(a_fHalf));
        Result.SetOrientation(matIdentity);
        return Result;
    }
} // namespace

// ---------------------------------------------------------------------------
// Ray traces
// ---------------------------------------------------------------------------

TEST_F(PhysicsQuery, WithoutASceneEveryQueryAnswersFalseAndAsksNothing)
{
    eCDynamicEntity * pWall = Entity("Wall");
    AddBox(pWall, bCVector(500, 0, 0), 100);
    // The wall was hit-worthy before this call, so the false answers below come from the absent
    // SDK scene and not from an empty world.
    m_pScene->Shutdown();
    // The report lives from Create to Shutdown: a new one for the checks.
    m_pScene->Create();
    // A marker value. It must still be there after all the refused queries, which shows that a
    // refusal does not touch the report.
    Report().m_fDistance = 7.0f;
    bTPtrArray<eCGeometryEntity *> arrOut;
    bCVector                       vecHit(1.0f);
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, 0x1083, nullptr,
                                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_FALSE(m_pScene->TraceRayFirstHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                            eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_FALSE(
        m_pScene->SweepTestOBB(QueryCube(bCVector(0.0f), 10), bCVector(0, -100, 0), nullptr, nullptr, nullptr));
    EXPECT_FALSE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(0.0f), 10), TSFalse, nullptr, &arrOut,
                                                   g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    EXPECT_EQ(m_pScene->PickEntity(0, 0, 0.0f, vecHit), nullptr);
    EXPECT_EQ(Report().m_fDistance, 7.0f);
    EXPECT_EQ(SDKQueries(), 0u);
}

TEST_F(PhysicsQuery, NearestHitOnAnEmptySceneIsNoHit)
{
    // Flag 0x1000 makes the ray unbounded, so its direction of length 1 is not what keeps it from
    // hitting anything.
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1, 0, 0), nullptr, 0x1083, nullptr,
                                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_pEntity, nullptr);
    EXPECT_FALSE(Report().m_bHit);
}

// Both paths of the nearest-hit trace against a box whose near face is at
// x = 400: the report fields each path fills, and the normal precedence.
TEST_F(PhysicsQuery, NearestHitPathsFillTheReportAsEachPathDoes)
{
    eCDynamicEntity * pWall  = Entity("Wall");
    // Half size 100 around x = 500 gives the near face at 400. Wood is chosen to differ from the
    // helper's default, so a material that was not read from the shape would show.
    NxActor *         pActor = AddBox(pWall, bCVector(500, 0, 0), 100, eEShapeGroup_Static, eEShapeMaterial_Wood);
    struct SCase
    {
        // In this table 0x4 forces the filtered path, 0x20 asks for the face normal, 0x40 for the
        // normal, 0x80 for the impact and 0x100 for the distance. The bits 0x200 and 0x800 add
        // material and actor.
        TSU32        m_u32Flags;
        // Expected outcome per report field. A false entry means the field keeps its cleared
        // value, or for the distance the marker set before the trace.
        bool         m_bDistance; // m_fDistance becomes 400
        bool         m_bNormal, m_bFaceNormal, m_bImpact, m_bMaterial, m_bActor;
        char const * m_pcWhat;
    } const arrCases[] = {
        {g_u32QueryBoth, false, false, false, false, false, false, "direct, nothing asked"},
        {g_u32QueryBoth | 0x100, true, false, false, false, false, false, "direct with distance"},
        {g_u32QueryBoth | 0x20 | 0x40, false, false, true, false, false, false, "direct: face normal first"},
        {g_u32QueryBoth | 0x40, false, true, false, false, false, false, "direct: normal alone"},
        {g_u32QueryBoth | 0x80 | 0x200 | 0x800, false, false, false, true, true, true,
         "direct: impact, material, actor"},
        {g_u32QueryBoth | 0x4, true, false, false, false, false, false, "filtered: distance always"},
        {g_u32QueryBoth | 0x4 | 0x20 | 0x40, true, true, false, false, false, false, "filtered: normal first"},
        {g_u32QueryBoth | 0x4 | 0x20, true, false, true, false, false, false, "filtered: face normal alone"},
        {g_u32QueryBoth | 0x4 | 0x80 | 0x200 | 0x800, true, false, false, true, true, false, "filtered: no actor"},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcWhat);
        // A trace clears the other fields but not the distance. Without 0x100 a direct trace
        // therefore leaves the value of an earlier query standing, and the marker makes that
        // visible. Code reading the distance has to ask for it or use the filtered path.
        Report().m_fDistance = -7.0f;
        ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, c.m_u32Flags, nullptr,
                                                 eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
        eCPhysicQueryReport const & r = Report();
        EXPECT_TRUE(r.m_bHit);
        EXPECT_EQ(r.m_pEntity, pWall);
        EXPECT_NEAR(r.m_fDistance, c.m_bDistance ? 400.0f : -7.0f, g_fQueryExact);
        // The near face looks back towards the origin, hence (-1, 0, 0). The two normals exclude
        // each other: when both are asked for, the direct path fills the face normal and the
        // filtered path the normal.
        QueryExpectVector(r.m_vecNormal, c.m_bNormal ? bCVector(-1, 0, 0) : bCVector(0.0f));
        QueryExpectVector(r.m_vecFaceNormal, c.m_bFaceNormal ? bCVector(-1, 0, 0) : bCVector(0.0f));
        QueryExpectVector(r.m_vecImpact, c.m_bImpact ? bCVector(400, 0, 0) : bCVector(0.0f));
        EXPECT_EQ(r.m_eMaterial, c.m_bMaterial ? eEShapeMaterial_Wood : eEShapeMaterial_None);
        // The filtered path leaves the actor null even when 0x800 is set, so a caller that needs
        // the actor depends on the direct path.
        EXPECT_EQ(r.m_pActor, c.m_bActor ? pActor : nullptr);
    }
}

// The ray's length is the direction's unless unbounded: 250 cm reach a face
// 100 cm away (reported as 100) but not one 300 cm away; an unbounded ray
// of direction length 10 reaches it.
TEST_F(PhysicsQuery, TheRayLengthIsTheDirectionsUnlessUnbounded)
{
    eCDynamicEntity * pNear = Entity("Near");
    eCDynamicEntity * pFar  = Entity("Far");
    AddBox(pNear, bCVector(150, 0, 0), 50);
    // The far box sits at y = 300, out of line with the near one. Rays at y = 0 can meet just the
    // near box, whose face is at 150 - 50 = 100, and rays at y = 300 just the far one, at 350 - 50
    // = 300.
    AddBox(pFar, bCVector(350, 300, 0), 50);
    TSU32 const u32Flags = g_u32QueryBoth | 0x100;
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(250, 0, 0), nullptr, u32Flags, nullptr,
                                             eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_NEAR(Report().m_fDistance, 100.0f, g_fQueryExact);
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0, 300, 0), bCVector(250, 0, 0), nullptr, u32Flags, nullptr,
                                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_FALSE(m_pScene->TraceRayFirstHit(bCVector(0, 300, 0), bCVector(250, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                            eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    // With 0x1000 the direction gives the heading alone. The distance still comes back in
    // centimetres, 300, and not as a multiple of the direction's length of 10.
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0, 300, 0), bCVector(10, 0, 0), nullptr, u32Flags | 0x1000,
                                             nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_pEntity, pFar);
    EXPECT_NEAR(Report().m_fDistance, 300.0f, g_fQueryExact);
    // A zero direction is no ray at all.
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(0.0f), nullptr, u32Flags, nullptr,
                                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
}

// The filter callback and the ignore entities belong to the next trace that
// reaches the SDK: a trace without shape bits leaves them set.
TEST_F(PhysicsQuery, FilterAndIgnoreEntitiesLastOneTraceThatReachesTheSDK)
{
    eCDynamicEntity * pNear = Entity("Near");
    eCDynamicEntity * pFar  = Entity("Far");
    AddBox(pNear, bCVector(150, 0, 0), 50);
    AddBox(pFar, bCVector(450, 0, 0), 50);
    SQueryFilterLog::ms_pExclude = pNear;
    m_pScene->SetQueryFilterCallback(&SQueryFilterLog::Filter);
    // 0x80 carries no shape bit, so the trace is refused early. The callback is neither called nor
    // used up, and it waits for the following trace.
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, 0x80, nullptr,
                                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(SQueryFilterLog::ms_iCalls, 0);
    // The next trace takes the filtered path, and the near box is excluded.
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                             eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_pEntity, pFar);
    // The ray meets both boxes and the callback is asked once for each, which makes two calls. The
    // count staying at 2 after the next trace shows that the callback is gone.
    EXPECT_EQ(SQueryFilterLog::ms_iCalls, 2);
    // Used up: the trace after that sees the near box again, directly.
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                             eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_pEntity, pNear);
    EXPECT_EQ(SQueryFilterLog::ms_iCalls, 2);

    bTPtrArray<eCGeometryEntity *> arrIgnore;
    arrIgnore.Add(pNear);
    m_pScene->SetQueryIgnoreEntities(arrIgnore);
    ASSERT_TRUE(m_pScene->TraceRayFirstHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                           eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    // The ignore list sends the first-hit trace through the filter, which reports into the entity
    // array. The near box is skipped, so the far one is its single entry.
    EXPECT_EQ(Report().m_arrEntities.GetCount(), 1);
    EXPECT_EQ(Report().m_arrEntities[0], pFar);
    // A zero-length all-hits trace also uses them up.
    m_pScene->SetQueryIgnoreEntities(arrIgnore);
    // Unlike the nearest-hit trace without shape bits, this refused trace does consume the list.
    // The next trace therefore sees both boxes again and reports two.
    EXPECT_FALSE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(0.0f), nullptr, g_u32QueryBoth, nullptr,
                                           eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    ASSERT_TRUE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                          eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_arrEntities.GetCount(), 2);
}

// The hit filter of the all-hits trace, one case per rule, against entities
// along the ray: a plain one, an NPC, an item, a water surface, a camera
// obstacle and an actor without entity.
TEST_F(PhysicsQuery, AllHitsFilterRules)
{
    eCDynamicEntity * pPlain = Entity("Plain");
    eCDynamicEntity * pNPC   = Entity("NPC");
    eCDynamicEntity * pItem  = Entity("Item");
    eCDynamicEntity * pWater = Entity("Water");
    eCDynamicEntity * pCam   = Entity("Camera");
    // The probes give the entities the component kinds that the filters look at. The names passed
    // to Entity have no part in the filtering.
    AttachProbe<gCProbe_PS>(*pNPC, "npc");
    AttachProbe<gCProbeItem_PS>(*pItem, "item");
    // The boxes are 100 apart and 20 in half size, so none overlap. The expected lists below can
    // name the entities in the order in which the ray meets them.
    AddBox(pPlain, bCVector(100, 0, 0), 20);
    AddBox(pNPC, bCVector(200, 0, 0), 20);
    AddBox(pItem, bCVector(300, 0, 0), 20);
    AddBox(pWater, bCVector(400, 0, 0), 20, eEShapeGroup_Static, eEShapeMaterial_Water);
    AddBox(pCam, bCVector(500, 0, 0), 20, eEShapeGroup_Camera_Obstacle);
    // Actors without an entity are never reported.
    AddBox(nullptr, bCVector(600, 0, 0), 20);
    struct SCase
    {
        // Here 0x8 leaves out NPCs, 0x10 leaves out items, 0x8000 lets water through and 0x4000
        // lets camera obstacles through.
        TSU32                           m_u32Flags;
        // StaticLight acts as "no component filter": its rows report entities without any such
        // component. Another type, such as NPC, restricts the hits to entities that have that
        // component.
        eEPropertySetType               m_enuType;
        eCGeometryEntity const *        m_pIgnore;
        std::vector<eCGeometryEntity *> m_arrExpected;
        char const *                    m_pcWhat;
    } const arrCases[] = {
        {g_u32QueryBoth, eEPropertySetType_StaticLight, nullptr, {pPlain, pNPC, pItem}, "water and camera skipped"},
        {g_u32QueryBoth | 0x8000 | 0x4000,
         eEPropertySetType_StaticLight,
         nullptr,
         {pPlain, pNPC, pItem, pWater, pCam},
         "water and camera accepted"},
        {g_u32QueryBoth | 0x8, eEPropertySetType_StaticLight, nullptr, {pPlain, pItem}, "NPCs and equipment"},
        {g_u32QueryBoth | 0x10, eEPropertySetType_StaticLight, nullptr, {pPlain, pNPC}, "items"},
        {g_u32QueryBoth, eEPropertySetType_NPC, nullptr, {pNPC}, "only entities with the NPC component"},
        {g_u32QueryBoth, eEPropertySetType_StaticLight, pNPC, {pPlain, pItem}, "the ignore entity"},
        {eETraceRayFlag_Dynamic, eEPropertySetType_StaticLight, nullptr, {}, "no dynamic shapes here"},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcWhat);
        TSBool const bHit = m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), c.m_pIgnore, c.m_u32Flags,
                                                      nullptr, c.m_enuType, eEShapeGroup_Undefined);
        // The return value must agree with the list: true exactly when at least one hit passed the
        // filter.
        EXPECT_EQ(bool(bHit), !c.m_arrExpected.empty());
        eCPhysicQueryReport const &     r = Report();
        std::vector<eCGeometryEntity *> arrGot(r.m_arrEntities.begin(), r.m_arrEntities.end());
        EXPECT_EQ(arrGot, c.m_arrExpected);
        // Materials are collected without a flag of their own and must stay in step with the
        // entities, one for each.
        EXPECT_EQ(r.m_arrMaterials.GetCount(), r.m_arrEntities.GetCount());
    }
    // The entity flag 0x100 keeps an NPC in a trace that ignores NPCs.
    EXPECT_TRUE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x20000,
                                          nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_arrEntities.GetCount(), 3);
    // With 0x20000 an NPC counts as long as its collision flag is set. The trace finds the plain
    // box, the NPC and the item, three in all; with the flag cleared the NPC drops out and two
    // remain.
    pNPC->GetEntityFlags().Set(eSEntityFlags::ms_u32CollisionEnabled, TSFalse);
    EXPECT_TRUE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x20000,
                                          nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_EQ(Report().m_arrEntities.GetCount(), 2);
}

// The optional arrays are filled only with their flags, aligned by index.
TEST_F(PhysicsQuery, AllHitsArraysAreAlignedAndFilledByFlag)
{
    eCDynamicEntity * pA = Entity("A");
    eCDynamicEntity * pB = Entity("B");
    AddBox(pA, bCVector(100, 0, 0), 20, eEShapeGroup_Static, eEShapeMaterial_Metal);
    AddBox(pB, bCVector(300, 0, 0), 20, eEShapeGroup_Static, eEShapeMaterial_Ice);
    // Asks for impacts (0x80), distances (0x100) and normals (0x40). The arrays for face normals
    // and shapes are not asked for and must stay empty, so a reader may not index them by the
    // entity count.
    ASSERT_TRUE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr,
                                          g_u32QueryBoth | 0x80 | 0x100 | 0x40, nullptr, eEPropertySetType_StaticLight,
                                          eEShapeGroup_Undefined));
    eCPhysicQueryReport const & r = Report();
    ASSERT_EQ(r.m_arrEntities.GetCount(), 2);
    EXPECT_EQ(r.m_arrEntities[0], pA);
    EXPECT_EQ(r.m_arrEntities[1], pB);
    EXPECT_EQ(r.m_arrMaterials[0], eEShapeMaterial_Metal);
    EXPECT_EQ(r.m_arrMaterials[1], eEShapeMaterial_Ice);
    ASSERT_EQ(r.m_arrDistances.GetCount(), 2);
    // Near faces: 100 - 20 = 80 and 300 - 20 = 280.
    EXPECT_NEAR(r.m_arrDistances[0], 80.0f, g_fQueryExact);
    EXPECT_NEAR(r.m_arrDistances[1], 280.0f, g_fQueryExact);
    ASSERT_EQ(r.m_arrImpacts.GetCount(), 2);
    QueryExpectVector(r.m_arrImpacts[1], bCVector(280, 0, 0));
    EXPECT_EQ(r.m_arrNormals.GetCount(), 2);
    EXPECT_EQ(r.m_arrFaceNormals.GetCount(), 0);
    EXPECT_EQ(r.m_arrShapes.GetCount(), 0);
    // An all-hits trace answers through the arrays. The single-hit entity field stays null even
    // though there were hits.
    EXPECT_EQ(r.m_pEntity, nullptr);
}

TEST_F(PhysicsQuery, OfEqualDistancesTheFirstReportedWinsTheFilteredNearestHit)
{
    eCDynamicEntity * pFirst  = Entity("First");
    eCDynamicEntity * pSecond = Entity("Second");
    // Both boxes occupy the same place, so the order in which the SDK reports them decides the
    // result. The test does not assume that order but finds it out with an all-hits trace first.
    AddBox(pFirst, bCVector(300, 0, 0), 50);
    AddBox(pSecond, bCVector(300, 0, 0), 50);
    ASSERT_TRUE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                          eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    ASSERT_EQ(Report().m_arrEntities.GetCount(), 2);
    // Copied before the next trace, which clears the arrays of the shared report.
    eCGeometryEntity * const pReportedFirst = Report().m_arrEntities[0];
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x4,
                                             nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    // A later hit has to be strictly nearer to replace the one already held, so equal distances
    // keep the first. Sweeps settle the same tie the other way round.
    EXPECT_EQ(Report().m_pEntity, pReportedFirst);
    EXPECT_NEAR(Report().m_fDistance, 250.0f, g_fQueryExact);
}

// Water blocks a direct first-hit trace but not a filtered one unless
// water is asked for; a camera obstacle is skipped by the filtered paths
// unless asked for, and asking sends a first-hit trace through the filter.
TEST_F(PhysicsQuery, WaterAndCameraObstaclesOnEachPath)
{
    eCDynamicEntity * pWater = Entity("Water");
    eCDynamicEntity * pCam   = Entity("Camera");
    AddBox(pWater, bCVector(100, 0, 0), 20, eEShapeGroup_Static, eEShapeMaterial_Water);
    // The two obstacles share x = 100 but lie 500 apart in y, so the height of the ray's origin
    // picks which of them a case tests.
    AddBox(pCam, bCVector(100, 500, 0), 20, eEShapeGroup_Camera_Obstacle);
    bCVector const vecRay(1000, 0, 0);
    struct SCase
    {
        TSF32        m_fY;
        TSU32        m_u32Flags;
        // The expected answers of the first-hit and the nearest-hit trace for the same ray and
        // flags.
        bool         m_bFirst, m_bNearest;
        char const * m_pcWhat;
    } const arrCases[] = {
        {0, g_u32QueryBoth, true, true, "water, direct paths"},
        {0, g_u32QueryBoth | 0x4, false, false, "water, filtered"},
        {0, g_u32QueryBoth | 0x4 | 0x8000, true, true, "water asked for"},
        {500, g_u32QueryBoth, true, true, "camera obstacle, direct paths"},
        {500, g_u32QueryBoth | 0x4, false, false, "camera obstacle, filtered"},
        {500, g_u32QueryBoth | 0x4000, true, true, "camera obstacles asked for (nearest stays direct)"},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcWhat);
        bCVector const vecOrigin(0, c.m_fY, 0);
        EXPECT_EQ(bool(m_pScene->TraceRayFirstHit(vecOrigin, vecRay, nullptr, c.m_u32Flags, nullptr,
                                                  eEPropertySetType_StaticLight, eEShapeGroup_Undefined)),
                  c.m_bFirst);
        EXPECT_EQ(bool(m_pScene->TraceRayNearestHit(vecOrigin, vecRay, nullptr, c.m_u32Flags, nullptr,
                                                    eEPropertySetType_StaticLight, eEShapeGroup_Undefined)),
                  c.m_bNearest);
    }
    // The camera flag alone takes the first-hit trace through the filter.
    NxU32 const u32AllBefore = Counters().raycastAll;
    EXPECT_TRUE(m_pScene->TraceRayFirstHit(bCVector(0, 500, 0), vecRay, nullptr, g_u32QueryBoth | 0x4000, nullptr,
                                           eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    // A filtered first-hit trace asks the SDK for all hits, since the first one might be rejected.
    // The counter rising by one shows that the camera flag caused this path, which the answer
    // alone could not tell.
    EXPECT_EQ(Counters().raycastAll, u32AllBefore + 1);
}

TEST_F(PhysicsQuery, AShapeGroupArgumentSelectsThatGroupOnly)
{
    eCDynamicEntity * pStatic = Entity("Static");
    eCDynamicEntity * pDoor   = Entity("Door");
    AddBox(pStatic, bCVector(100, 0, 0), 20);
    AddBox(pDoor, bCVector(300, 0, 0), 20, eEShapeGroup_Door);
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                             eEPropertySetType_StaticLight, eEShapeGroup_Door));
    // The static box is nearer, at 80 against 280, so getting the door proves that the group
    // argument was applied before the nearest hit was chosen.
    EXPECT_EQ(Report().m_pEntity, pDoor);
    // 1 << 32 is no mask: refused before the SDK is asked.
    NxU32 const u32Before = SDKQueries();
    // Valid groups for a mask are 0 to 31. The values 32 and 40 must both be turned away, on the
    // nearest-hit and on the all-hits trace, with the SDK counters unchanged.
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                              eEPropertySetType_StaticLight, static_cast<eEShapeGroup>(32)));
    EXPECT_FALSE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                           eEPropertySetType_StaticLight, static_cast<eEShapeGroup>(40)));
    EXPECT_EQ(SDKQueries(), u32Before);
}

TEST_F(PhysicsQuery, ValuesThatAreNotFiniteAreRefusedWithoutAnSDKCall)
{
    AddBox(Entity("Wall"), bCVector(100, 0, 0), 20);
    TSF32 const                    fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const                    fInf = std::numeric_limits<TSF32>::infinity();
    bTPtrArray<eCGeometryEntity *> arrOut;
    bTObjArray<bCTriangle>         arrTriangles;
    // Covers the direct, the filtered and the unbounded form, as each must check its input before
    // the SDK sees it.
    for (TSU32 u32Flags : {TSU32(g_u32QueryBoth), TSU32(g_u32QueryBoth | 0x4), TSU32(g_u32QueryBoth | 0x1000)})
    {
        EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(fNaN, 0, 0), bCVector(1000, 0, 0), nullptr, u32Flags,
                                                  nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
        EXPECT_FALSE(m_pScene->TraceRayFirstHit(bCVector(0.0f), bCVector(fInf, 0, 0), nullptr, u32Flags, nullptr,
                                                eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    }
    EXPECT_FALSE(m_pScene->SweepTestCapsule(QueryCapsule(bCVector(0.0f), 100, 50), bCVector(fNaN, 0, 0), nullptr,
                                            nullptr, nullptr));
    EXPECT_FALSE(
        m_pScene->SweepTestOBB(QueryCube(bCVector(0, fInf, 0), 10), bCVector(100, 0, 0), nullptr, nullptr, nullptr));
    EXPECT_FALSE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(100, 0, 0), fNaN), TSFalse, nullptr, &arrOut,
                                                   g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    // These corners are finite but exchanged, the minimum at 10 and the maximum at -10. Such an
    // inverted box is refused like a value that is not finite.
    EXPECT_FALSE(m_pScene->CollectEntitiesInAABB(bCBox(bCVector(10.0f), bCVector(-10.0f)), TSTrue, nullptr, nullptr,
                                                 g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    EXPECT_FALSE(m_pScene->CollectPolysInAABB(bCBox(bCVector(fNaN), bCVector(10.0f)), &arrTriangles));
    // The box itself is valid here; the refusal is due to the null output array.
    EXPECT_FALSE(m_pScene->CollectPolysInAABB(bCBox(bCVector(-1000.0f), bCVector(1000.0f)), nullptr));
    EXPECT_EQ(SDKQueries(), 0u);
    EXPECT_TRUE(arrOut.IsEmpty());
}

TEST_F(PhysicsQuery, RayStatisticsCountEveryTraceThatReachesTheSDK)
{
    AddBox(Entity("Wall"), bCVector(100, 0, 0), 20);
    m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                 eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    m_pScene->TraceRayFirstHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x4, nullptr,
                               eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                              eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    // Refused: no shape bits, zero length.
    m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, 0x80, nullptr,
                                 eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    m_pScene->TraceRayFirstHit(bCVector(0.0f), bCVector(0.0f), nullptr, g_u32QueryBoth, nullptr,
                               eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    // The step closes the count and starts a new one. Of the five traces above three reached the
    // SDK, so the value read is 3, and the second step, with no trace in between, brings it to 0.
    m_pScene->SimulateOnce();
    EXPECT_EQ(m_pScene->GetNumRaysCasted(), 3u);
    m_pScene->SimulateOnce();
    EXPECT_EQ(m_pScene->GetNumRaysCasted(), 0u);
}

TEST_F(PhysicsQuery, ShownRaysGoToTheHitAndMissLists)
{
    AddBox(Entity("Wall"), bCVector(500, 0, 0), 100);
    // From here on, traces on the filtered path record a line. The two recorded traces set 0x4 for
    // that reason.
    m_pScene->ToggleRenderRaycasts();
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x4,
                                             nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_FALSE(m_pScene->TraceRayNearestHit(bCVector(0, 500, 0), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x4,
                                              nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    // The direct path draws nothing.
    m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, nullptr,
                                 eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
    // List 1 holds the hits and list 0 the misses. Every line takes two points, start and end, so
    // a count of 2 is one line.
    bTValArray<bCVector> const & arrHit  = m_pScene->AccessDebugLines(1);
    bTValArray<bCVector> const & arrMiss = m_pScene->AccessDebugLines(0);
    ASSERT_EQ(arrHit.GetCount(), 2);
    // A hit line ends at the impact, x = 400. A miss line ends at origin plus direction: (0, 500,
    // 0) + (1000, 0, 0) = (1000, 500, 0).
    QueryExpectVector(arrHit[1], bCVector(400, 0, 0));
    ASSERT_EQ(arrMiss.GetCount(), 2);
    QueryExpectVector(arrMiss[1], bCVector(1000, 500, 0));
    m_pScene->AccessDebugLines(0).RemoveAll();
    m_pScene->AccessDebugLines(1).RemoveAll();
}

// ---------------------------------------------------------------------------
// Sweeps
// ---------------------------------------------------------------------------

namespace
{
    class CQueryAcceptOnly : public eIPhysicsSweepCallback
    {
    public:
        // Accepts hits on one chosen entity and counts how often it was asked. If m_pScene is set,
        // it also starts a trace from inside the sweep, aimed down at the floor, and keeps the
        // answer. The caller sets up the fields before handing the object to a sweep.
        bool AcceptHit(eCGeometryEntity * a_pEntity) override
        {
            ++m_iCalls;
            if (m_pScene)
                m_bInnerAnswer =
                    m_pScene->TraceRayFirstHit(bCVector(0, 100, 0), bCVector(0, -1000, 0), nullptr, g_u32QueryBoth,
                                               nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
            return a_pEntity == m_pAccept;
        }
        // Left at null it matches none of the entities, so the callback rejects each hit.
        eCGeometryEntity * m_pAccept      = nullptr;
        eCPhysicsScene *   m_pScene       = nullptr;
        TSI32              m_iCalls       = 0;
        // Starts as true, so a false value afterwards proves that the inner trace was really
        // started and was refused.
        TSBool             m_bInnerAnswer = TSTrue;
    };
} // namespace

// A floor whose top is at y = 0; the capsule's lowest point starts at
// y = 200 and the box's bottom at y = 250.
TEST_F(PhysicsQuery, SweepsStopOnTheFloorAndReportTheirOwnNormals)
{
    eCDynamicEntity * pFloor = Entity("Floor");
    NxBoxShapeDesc    Floor;
    // Given in metres, unlike the centre below in centimetres. Half a metre of half height around
    // y = -50 puts the top at exactly 0.
    Floor.dimensions = NxVec3(10, 0.5f, 10);
    AddActor(pFloor, Floor, bCVector(0, -50, 0), eEShapeGroup_Static, eEShapeMaterial_Earth);

    // A marker no real normal could equal. The capsule sweep has to overwrite it, whereas the box
    // sweep further down has to leave it alone.
    Report().m_vecSweepNormal = bCVector(9, 9, 9);
    ASSERT_TRUE(m_pScene->SweepTestCapsule(QueryCapsule(bCVector(0, 300, 0), 100, 50), bCVector(0, -500, 0), nullptr,
                                           nullptr, nullptr));
    eCPhysicQueryReport const & r = Report();
    EXPECT_EQ(r.m_pEntity, pFloor);
    // The lowest point of the capsule is at 200 and the top of the floor at 0, so it travels 200
    // of its 500.
    EXPECT_NEAR(r.m_fDistance, 200.0f, g_fQuerySweepTol);
    EXPECT_NEAR(r.m_vecImpact.GetY(), 0.0f, g_fQuerySweepTol);
    QueryExpectVector(r.m_vecSweepNormal, bCVector(0, 1, 0), 1e-3f);
    QueryExpectVector(r.m_vecFaceNormal, bCVector(0, 1, 0), 1e-3f);
    EXPECT_EQ(r.m_eMaterial, eEShapeMaterial_Earth);

    Report().m_vecSweepNormal = bCVector(9, 9, 9);
    ASSERT_TRUE(
        m_pScene->SweepTestOBB(QueryCube(bCVector(0, 300, 0), 50), bCVector(0, -500, 0), nullptr, nullptr, nullptr));
    EXPECT_NEAR(r.m_fDistance, 250.0f, g_fQuerySweepTol);
    QueryExpectVector(r.m_vecFaceNormal, bCVector(0, 1, 0), 1e-3f);
    // The box sweep fills the face normal but does not write the sweep normal. After such a sweep
    // that field still holds whatever an earlier query put there.
    QueryExpectVector(r.m_vecSweepNormal, bCVector(9, 9, 9), 0.0f);

    // Ignored: no hit, the full motion, and the last hit's point kept.
    bCVector const vecImpact = r.m_vecImpact;
    // The floor is the sole obstacle, so ignoring it makes this a miss.
    EXPECT_FALSE(m_pScene->SweepTestCapsule(QueryCapsule(bCVector(0, 300, 0), 100, 50), bCVector(0, -500, 0), pFloor,
                                            nullptr, nullptr));
    EXPECT_EQ(r.m_pEntity, nullptr);
    // On a miss the distance is the length of the whole motion, and the impact still belongs to an
    // earlier hit. The return value or the entity must be checked before the impact is used.
    EXPECT_NEAR(r.m_fDistance, 500.0f, g_fQueryExact);
    QueryExpectVector(r.m_vecImpact, vecImpact, 0.0f);
}

TEST_F(PhysicsQuery, SweepFiltersGroupsCallbackAndEqualFractions)
{
    eCDynamicEntity * pFirst  = Entity("First");
    eCDynamicEntity * pSecond = Entity("Second");
    NxBoxShapeDesc    FloorA, FloorB;
    FloorA.dimensions = FloorB.dimensions = NxVec3(1, 0.5f, 1);
    // The floors reach from x = -150 to 50 and from -50 to 150. The box, from -50 to 50, lies
    // above both and comes down on them at the same moment.
    AddActor(pFirst, FloorA, bCVector(-50, -50, 0));
    AddActor(pSecond, FloorB, bCVector(50, -50, 0), eEShapeGroup_Tree_Trunk);
    bCOrientedBox const Box = QueryCube(bCVector(0, 300, 0), 50);
    bCVector const      vecDown(0, -500, 0);
    // Both are met at the same fraction: the later one reported wins.
    ASSERT_TRUE(m_pScene->SweepTestOBB(Box, vecDown, nullptr, nullptr, nullptr));
    EXPECT_EQ(Report().m_pEntity, pSecond);
    // A group filter without the tree trunk group.
    bTValArray<eEShapeGroup> arrGroups;
    // The group array lists what may be hit; null, as in the sweep before, admits both groups.
    // With just Static listed the tree trunk floor is passed over and the other one is found.
    arrGroups.Add(eEShapeGroup_Static);
    ASSERT_TRUE(m_pScene->SweepTestOBB(Box, vecDown, nullptr, &arrGroups, nullptr));
    EXPECT_EQ(Report().m_pEntity, pFirst);
    // The callback decides, and a query it starts is refused.
    CQueryAcceptOnly Callback;
    Callback.m_pAccept = pFirst;
    Callback.m_pScene  = m_pScene;
    ASSERT_TRUE(
        m_pScene->SweepTestCapsule(QueryCapsule(bCVector(0, 300, 0), 100, 50), vecDown, nullptr, nullptr, &Callback));
    EXPECT_EQ(Report().m_pEntity, pFirst);
    // The callback is asked once for each of the two floors, even though just one of them is
    // accepted.
    EXPECT_EQ(Callback.m_iCalls, 2);
    // The inner trace points at the floors and would have hit them if it had been allowed to run,
    // as the trace at the end of the test does.
    EXPECT_FALSE(Callback.m_bInnerAnswer);
    Callback.m_pAccept = nullptr;
    // Both hits are rejected, so the sweep answers false although it touched the floors.
    EXPECT_FALSE(m_pScene->SweepTestOBB(Box, vecDown, nullptr, nullptr, &Callback));
    // After the sweep, queries run again.
    EXPECT_TRUE(m_pScene->TraceRayFirstHit(bCVector(0, 100, 0), bCVector(0, -1000, 0), nullptr, g_u32QueryBoth, nullptr,
                                           eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
}

// ---------------------------------------------------------------------------
// Overlaps
// ---------------------------------------------------------------------------

TEST_F(PhysicsQuery, OverlapsAnswerDirectlyOrByListing)
{
    eCDynamicEntity * pTwo = Entity("TwoShapes");
    NxBoxShapeDesc    A, B;
    A.dimensions = B.dimensions = NxVec3(0.2f);
    // The second shape sits 50 cm along x. The shapes reach from -20 to 20 and from 30 to 70, and
    // the sphere below from -15 to 65, so it touches both.
    B.localPose.t               = NxVec3(0.5f, 0, 0);
    NxActorDesc Actor;
    Actor.userData = pTwo;
    Actor.pushShape(&A);
    Actor.pushShape(&B);
    // Built by hand because AddActor gives an actor a single shape.
    ASSERT_NE(m_pScene->GetScene()->createActor(Actor), nullptr);
    bCSphere const Sphere(bCVector(25, 0, 0), 40);
    // No filter and no output: the SDK's yes/no answer.
    PhysXTestCounters c0 = Counters();
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(Sphere, TSFalse, nullptr, nullptr, g_u32QueryBoth, TSFalse,
                                                  eEPropertySetType_StaticLight, 0));
    PhysXTestCounters c1 = Counters();
    // Counting the SDK calls is the way to tell the two paths apart, since both would answer true.
    EXPECT_EQ(c1.overlapChecks, c0.overlapChecks + 1);
    EXPECT_EQ(c1.overlapLists, c0.overlapLists);
    // With an output: listed, the entity once per shape.
    bTPtrArray<eCGeometryEntity *> arrOut;
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(Sphere, TSFalse, nullptr, &arrOut, g_u32QueryBoth, TSFalse,
                                                  eEPropertySetType_StaticLight, 0));
    ASSERT_EQ(arrOut.GetCount(), 2);
    // The list is per shape, not per entity. A caller that acts once per entity has to drop the
    // repeats itself.
    EXPECT_EQ(arrOut[0], pTwo);
    EXPECT_EQ(arrOut[1], pTwo);
    EXPECT_EQ(Counters().overlapLists, c1.overlapLists + 1);
    // The box: bounds-only is the direct kind, the exact test lists.
    bCBox const Box(bCVector(-10.0f), bCVector(10.0f));
    c0 = Counters();
    // TSTrue asks for the bounds test and TSFalse, in the next call, for the exact one. Neither
    // call has a filter or an output, so this argument alone switches from the yes/no check to the
    // listing.
    EXPECT_TRUE(m_pScene->CollectEntitiesInAABB(Box, TSTrue, nullptr, nullptr, g_u32QueryBoth, TSFalse,
                                                eEPropertySetType_StaticLight, 0));
    EXPECT_TRUE(m_pScene->CollectEntitiesInAABB(Box, TSFalse, nullptr, nullptr, g_u32QueryBoth, TSFalse,
                                                eEPropertySetType_StaticLight, 0));
    c1 = Counters();
    EXPECT_EQ(c1.overlapChecks, c0.overlapChecks + 1);
    EXPECT_EQ(c1.overlapLists, c0.overlapLists + 1);
    // The entity ignored: its shapes do not count.
    EXPECT_FALSE(m_pScene->CollectEntitiesInSphere(Sphere, TSFalse, pTwo, nullptr, g_u32QueryBoth, TSFalse,
                                                   eEPropertySetType_StaticLight, 0));
    // A capsule and an oriented box around the same place.
    EXPECT_TRUE(m_pScene->CollectEntitiesInCapsule(QueryCapsule(bCVector(0, 0, 0), 100, 10), TSFalse, nullptr, nullptr,
                                                   g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    // The cube is near y = 300, far above both shapes, and so overlaps nothing.
    EXPECT_FALSE(m_pScene->CollectEntitiesInOBB(QueryCube(bCVector(0, 300, 0), 10), TSFalse, nullptr, nullptr,
                                                g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
}

TEST_F(PhysicsQuery, AnOverlapOfShapesWithoutEntityIsTrueWithAnEmptyList)
{
    AddBox(nullptr, bCVector(0.0f), 20);
    bTPtrArray<eCGeometryEntity *> arrOut;
    // The answer counts shapes while the list takes entities. A true result therefore does not
    // promise a first element; a caller has to look at the list's count before reading from it.
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(0.0f), 30), TSFalse, nullptr, &arrOut,
                                                  g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    EXPECT_TRUE(arrOut.IsEmpty());
}

// The other half of the same counting: a shape whose entity cannot collide
// with the ignored entity (here: neither is in the processing range) is not
// listed, but still counts, so the answer is an overlap; the ignored entity's
// own shapes do not count.
TEST_F(PhysicsQuery, AnOverlapOfAnEntityThatCannotCollideWithTheIgnoredOneStillCounts)
{
    eCDynamicEntity * pIgnore = Entity("Ignored");
    eCDynamicEntity * pOther  = Entity("Other");
    AddBox(pOther, bCVector(0.0f), 20);
    AddBox(pIgnore, bCVector(200, 0, 0), 20);
    // States the condition the test depends on. New entities are outside the processing range, so
    // the pair cannot collide whatever its groups are.
    ASSERT_FALSE(m_pScene->GetEntitiesCanCollide(*pOther, *pIgnore, TSTrue));
    bTPtrArray<eCGeometryEntity *> arrOut;
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(0.0f), 30), TSFalse, pIgnore, &arrOut,
                                                  g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    EXPECT_TRUE(arrOut.IsEmpty());
    // The same question in its first-only form and without an output. It must come to the same
    // answer as the listing form.
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(0.0f), 30), TSFalse, pIgnore, nullptr,
                                                  g_u32QueryBoth, TSTrue, eEPropertySetType_StaticLight, 0));
    // This sphere holds nothing but the ignored entity's own box. That box is dropped before it is
    // counted, so the answer is false, unlike for the box that merely could not be listed.
    EXPECT_FALSE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(200, 0, 0), 30), TSFalse, pIgnore, &arrOut,
                                                   g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
}

// The group mask is 32 bits wide: groups 16 to 20 can be selected.
TEST_F(PhysicsQuery, OverlapGroupMasksReachEveryGroup)
{
    eCDynamicEntity * pTrigger = Entity("Trigger");
    eCDynamicEntity * pStatic  = Entity("Static");
    AddBox(pTrigger, bCVector(0.0f), 20, eEShapeGroup_Trigger);
    AddBox(pStatic, bCVector(30, 0, 0), 20);
    bTPtrArray<eCGeometryEntity *> arrOut;
    // The sphere reaches from x = -15 to 45 and touches both boxes, the trigger from -20 to 20 and
    // the static one from 10 to 50. The mask alone has to decide which is listed.
    ASSERT_TRUE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(15, 0, 0), 30), TSFalse, nullptr, &arrOut,
                                                  g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight,
                                                  1u << eEShapeGroup_Trigger));
    ASSERT_EQ(arrOut.GetCount(), 1);
    EXPECT_EQ(arrOut[0], pTrigger);
    // Emptied first, so that the count after the next query is that query's own.
    arrOut.SetCount(0);
    ASSERT_TRUE(m_pScene->CollectEntitiesInSphere(bCSphere(bCVector(15, 0, 0), 30), TSFalse, nullptr, &arrOut,
                                                  g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0));
    // A mask of 0 means no restriction by group, not that no group is wanted.
    EXPECT_EQ(arrOut.GetCount(), 2);
}

TEST_F(PhysicsQuery, OverlapComponentFiltersAndFirstOnly)
{
    eCDynamicEntity * pNPC  = Entity("NPC");
    eCDynamicEntity * pItem = Entity("Item");
    AttachProbe<gCProbe_PS>(*pNPC, "npc");
    AttachProbe<gCProbeItem_PS>(*pItem, "item");
    AddBox(pNPC, bCVector(0.0f), 20);
    AddBox(pItem, bCVector(30, 0, 0), 20);
    bCSphere const Sphere(bCVector(15, 0, 0), 30);
    struct SCase
    {
        TSU32                           m_u32Flags;
        eEPropertySetType               m_enuType;
        // Entities in the order in which they are expected to be listed. An empty list also stands
        // for an expected answer of false.
        std::vector<eCGeometryEntity *> m_arrExpected;
    } const arrCases[] = {
        {g_u32QueryBoth, eEPropertySetType_StaticLight, {pNPC, pItem}},
        {g_u32QueryBoth | 0x8, eEPropertySetType_StaticLight, {pItem}},
        {g_u32QueryBoth | 0x10, eEPropertySetType_StaticLight, {pNPC}},
        {g_u32QueryBoth | 0x18, eEPropertySetType_StaticLight, {}},
        {g_u32QueryBoth, eEPropertySetType_Item, {pItem}},
    };
    for (SCase const & c : arrCases)
    {
        // A new array for each case, so entries of an earlier case cannot take part in the
        // comparison.
        bTPtrArray<eCGeometryEntity *> arrOut;
        EXPECT_EQ(bool(m_pScene->CollectEntitiesInSphere(Sphere, TSFalse, nullptr, &arrOut, c.m_u32Flags, TSFalse,
                                                         c.m_enuType, 0)),
                  !c.m_arrExpected.empty())
            << c.m_u32Flags;
        EXPECT_EQ(std::vector<eCGeometryEntity *>(arrOut.begin(), arrOut.end()), c.m_arrExpected) << c.m_u32Flags;
    }
    // First only: true at the first accepted shape, nothing appended.
    bTPtrArray<eCGeometryEntity *> arrOut;
    // 0x8 rules out the NPC, so the item has to be the accepted shape. The array is handed over
    // but stays empty, because in this mode just the answer is wanted.
    EXPECT_TRUE(m_pScene->CollectEntitiesInSphere(Sphere, TSFalse, nullptr, &arrOut, g_u32QueryBoth | 0x8, TSTrue,
                                                  eEPropertySetType_StaticLight, 0));
    EXPECT_TRUE(arrOut.IsEmpty());
}

// ---------------------------------------------------------------------------
// Free place, triangles, picking
// ---------------------------------------------------------------------------

TEST_F(PhysicsQuery, AnEntityWithoutShapeComponentOrWithABadScaleIsNotFree)
{
    eCDynamicEntity * pEntity = Entity("Bare");
    // The scale passed is 1, so the refusal here is due to the absent shape component.
    EXPECT_FALSE(m_pScene->HasEntityFreePlace(*pEntity, nullptr, TSFalse, TSFalse, 1.0f));
}

TEST_F(PhysicsQuery, CollectPolysInAABBGivesTheMeshTrianglesInsideLastFirst)
{
    // Two triangles of a floor, one either side of x = 0 (metres).
    NxVec3 const       arrPoints[] = {NxVec3(-2, 0, -1), NxVec3(0, 0, -1), NxVec3(0, 0, 1),
                                      NxVec3(-2, 0, 1),  NxVec3(2, 0, -1), NxVec3(2, 0, 1)};
    // Triangle 0 uses corners with x from -2 to 0, triangles 1 and 2 corners with x from 0 to 2.
    // The order of the rows matters, as the test checks the order of the results.
    NxU32 const        arrTris[]   = {0, 2, 1, 1, 2, 4, 2, 5, 4};
    NxTriangleMeshDesc Desc;
    Desc.numVertices         = 6;
    Desc.numTriangles        = 3;
    Desc.pointStrideBytes    = sizeof(NxVec3);
    Desc.triangleStrideBytes = 3 * sizeof(NxU32);
    Desc.points              = arrPoints;
    Desc.triangles           = arrTris;
    eCNovodexMeshDataStream Stream;
    ASSERT_TRUE(NxCookTriangleMesh(Desc, Stream));
    // Cooking has written the mesh into the stream. It must be rewound before createTriangleMesh
    // reads the same data from the start.
    Stream.Rewind();
    NxTriangleMesh * pMesh = m_pScene->GetSDK()->createTriangleMesh(Stream);
    ASSERT_NE(pMesh, nullptr);
    NxTriangleMeshShapeDesc Shape;
    Shape.meshData = pMesh;
    AddActor(Entity("Floor"), Shape, bCVector(0.0f));
    bTObjArray<bCTriangle> arrOut;
    // Around x = 150 cm: only the triangles with a corner beyond x = 0.
    ASSERT_TRUE(m_pScene->CollectPolysInAABB(bCBox(bCVector(100, -10, -10), bCVector(190, 10, 10)), &arrOut));
    ASSERT_EQ(arrOut.GetCount(), 2);
    // Last index first: triangle 2, then triangle 1.
    QueryExpectVector(arrOut[0][0], bCVector(0, 0, 100));
    // Corners come back in centimetres and in the mesh's own order. Triangle 2 is {2, 5, 4}: point
    // 2 at (0, 0, 1) becomes (0, 0, 100) and point 5 at (2, 0, 1) becomes (200, 0, 100). Triangle
    // 1 begins with point 1, which is (0, 0, -100).
    QueryExpectVector(arrOut[0][1], bCVector(200, 0, 100));
    QueryExpectVector(arrOut[1][0], bCVector(0, 0, -100));
    // Far away: nothing listed, false.
    arrOut.RemoveAll();
    EXPECT_FALSE(m_pScene->CollectPolysInAABB(bCBox(bCVector(1000.0f), bCVector(1100.0f)), &arrOut));
    EXPECT_EQ(arrOut.GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Entity pairs
// ---------------------------------------------------------------------------

TEST_F(PhysicsQuery, EntityPairsAreKeptBothWaysOnceAndDropEmptyKeys)
{
    eCDynamicEntity * pA = Entity("A");
    eCDynamicEntity * pB = Entity("B");
    m_pScene->SetEntitiesCanCollide(*pA, *pB, TSFalse, TSTrue);
    // Repeating a pair must not add a second entry, and pairing an entity with itself must add
    // none. Either slip would make the count below differ from 1.
    m_pScene->SetEntitiesCanCollide(*pA, *pB, TSFalse, TSTrue);
    m_pScene->SetEntitiesCanCollide(*pA, *pA, TSFalse, TSTrue);
    bTPtrArray<eCGeometryEntity *> arrOut;
    m_pScene->GetIgnoreEntities(*pA, arrOut);
    ASSERT_EQ(arrOut.GetCount(), 1);
    EXPECT_EQ(arrOut[0], pB);
    // The array still holds B from the call before, yet one entry is expected, so the call
    // replaces the content instead of appending to it.
    m_pScene->GetIgnoreEntities(*pB, arrOut);
    ASSERT_EQ(arrOut.GetCount(), 1);
    EXPECT_EQ(arrOut[0], pA);
    EXPECT_FALSE(m_pScene->GetEntityPairsCanCollide(*pA, *pB));
    EXPECT_FALSE(m_pScene->GetEntityPairsCanCollide(*pB, *pA));
    EXPECT_TRUE(m_pScene->GetEntityPairsCanCollide(*pA, *pA));

    // A hit on an entity paired with the trace's pair entity is skipped.
    AddBox(pB, bCVector(100, 0, 0), 20);
    // B's box is the one thing on the ray. The trace is made on behalf of A, with which B is
    // paired, so no hit is left and the answer is false.
    EXPECT_FALSE(m_pScene->TraceRayAllHits(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth, pA,
                                           eEPropertySetType_StaticLight, eEShapeGroup_Undefined));

    // Passed in the opposite order from the one used to set the pair. Allowing the collision again
    // has to clear the entry on both sides.
    m_pScene->SetEntitiesCanCollide(*pB, *pA, TSTrue, TSTrue);
    EXPECT_TRUE(m_pScene->GetEntityPairsCanCollide(*pA, *pB));
    bTPtrArray<eCGeometryEntity *> arrLeft;
    m_pScene->GetIgnoreEntities(*pA, arrLeft);
    EXPECT_TRUE(arrLeft.IsEmpty());
    // A killed entity leaves every list.
    m_pScene->SetEntitiesCanCollide(*pA, *pB, TSFalse, TSTrue);
    // After this call A's list may no longer name B, since the list would otherwise keep a pointer
    // to an entity that is going away. The fixture's own reference is still released in TearDown.
    m_pScene->EntityAdminKillsEntity(pB);
    m_pScene->GetIgnoreEntities(*pA, arrLeft);
    EXPECT_TRUE(arrLeft.IsEmpty());
}

TEST_F(PhysicsQuery, GroupTablesReachTheSDKAndRefuseGroupsBeyond31)
{
    EXPECT_TRUE(m_pScene->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Door));
    m_pScene->SetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Door, TSFalse);
    EXPECT_FALSE(m_pScene->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Door));
    // Groups run from 0 to 31. Asking about 32 answers false, and the following call with 33 has
    // to be ignored without any effect on the table.
    EXPECT_FALSE(m_pScene->GetGroupsCanCollide(static_cast<eEShapeGroup>(32), eEShapeGroup_Static));
    m_pScene->SetGroupsCanCollide(static_cast<eEShapeGroup>(33), eEShapeGroup_Static, TSFalse);
    EXPECT_TRUE(
        m_pScene->GetCollisionGroupsCanCollide(static_cast<eECollisionGroup>(1), static_cast<eECollisionGroup>(2)));
    // Set directly in the SDK and read back through the scene, which shows that the scene asks the
    // SDK for the flags instead of answering from a copy.
    m_pScene->GetScene()->setActorGroupPairFlags(1, 2, NX_IGNORE_PAIR | NX_NOTIFY_ON_END_TOUCH);
    EXPECT_FALSE(
        m_pScene->GetCollisionGroupsCanCollide(static_cast<eECollisionGroup>(1), static_cast<eECollisionGroup>(2)));
    EXPECT_EQ(
        m_pScene->GetCollisionGroupsNotifyFlags(static_cast<eECollisionGroup>(1), static_cast<eECollisionGroup>(2)),
        TSU32(NX_IGNORE_PAIR | NX_NOTIFY_ON_END_TOUCH));
    // Without an SDK the fallbacks differ: collision groups may collide and have no notify flags,
    // while shape groups do not collide. Callers that run after a shutdown should not expect the
    // two tables to agree.
    m_pScene->Shutdown();
    EXPECT_TRUE(
        m_pScene->GetCollisionGroupsCanCollide(static_cast<eECollisionGroup>(1), static_cast<eECollisionGroup>(2)));
    EXPECT_EQ(
        m_pScene->GetCollisionGroupsNotifyFlags(static_cast<eECollisionGroup>(1), static_cast<eECollisionGroup>(2)),
        0u);
    EXPECT_FALSE(m_pScene->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Static));
}

// A filter callback that starts a query of its own gets false: the reports
// belong to the outer trace, which goes on undisturbed.
TEST_F(PhysicsQuery, AQueryStartedInsideAQueryIsRefused)
{
    eCDynamicEntity * pWall = Entity("Wall");
    AddBox(pWall, bCVector(100, 0, 0), 20);
    // Static, because the filter is a plain function pointer and a lambda with captures could not
    // be converted to one. Both variables are set again before use.
    static eCPhysicsScene * s_pScene = nullptr;
    static TSBool           s_bInner = TSTrue;
    s_pScene                         = m_pScene;
    m_pScene->SetQueryFilterCallback(
        [](eCGeometryEntity *, eCCollisionShape *)
        {
            bTPtrArray<eCGeometryEntity *> arrOut;
            // The two answers are joined with "or", so the result is false only if the trace and
            // the overlap query were both refused. It starts as true, which rules out a callback
            // that was not called.
            s_bInner = s_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth,
                                                    nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined) ||
                       s_pScene->CollectEntitiesInSphere(bCSphere(bCVector(100, 0, 0), 50), TSFalse, nullptr, &arrOut,
                                                         g_u32QueryBoth, TSFalse, eEPropertySetType_StaticLight, 0);
            // Keeps the hit, so the outer trace must still find the wall.
            return false;
        });
    ASSERT_TRUE(m_pScene->TraceRayNearestHit(bCVector(0.0f), bCVector(1000, 0, 0), nullptr, g_u32QueryBoth | 0x100,
                                             nullptr, eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
    EXPECT_FALSE(s_bInner);
    EXPECT_EQ(Report().m_pEntity, pWall);
    // The near face is at 100 - 20 = 80. Had the inner queries written to the shared report, the
    // entity or this distance would have been disturbed.
    EXPECT_NEAR(Report().m_fDistance, 80.0f, g_fQueryExact);
}

TEST(PhysicQueryReport, ResetKeepsTheDistanceAndSweepNormalInvalidateClearsAll)
{
    eCPhysicQueryReport Report;
    Report.m_bHit           = TSTrue;
    Report.m_fDistance      = 5.0f;
    Report.m_vecSweepNormal = bCVector(0, 1, 0);
    Report.m_vecImpact      = bCVector(1, 2, 3);
    Report.m_eMaterial      = eEShapeMaterial_Ice;
    Report.m_arrDistances.Add(1.0f);
    // Even a null entry counts, which is enough to check that the arrays are emptied.
    Report.m_arrEntities.Add(nullptr);
    // Reset is the partial clearing. The distance and the sweep normal survive it, and that is why
    // tests in this file can place markers in those two fields before a query.
    Report.Reset();
    EXPECT_FALSE(Report.m_bHit);
    EXPECT_EQ(Report.m_fDistance, 5.0f);
    EXPECT_EQ(Report.m_vecSweepNormal, bCVector(0, 1, 0));
    EXPECT_EQ(Report.m_vecImpact, bCVector(0.0f));
    EXPECT_EQ(Report.m_eMaterial, eEShapeMaterial_None);
    EXPECT_EQ(Report.m_arrDistances.GetCount(), 0);
    EXPECT_EQ(Report.m_arrEntities.GetCount(), 0);
    // Invalidate also clears the two fields that Reset leaves alone.
    Report.Invalidate();
    EXPECT_EQ(Report.m_fDistance, 0.0f);
    EXPECT_EQ(Report.m_vecSweepNormal, bCVector(0.0f));
}

// ---------------------------------------------------------------------------
// Collision-group notifications
// ---------------------------------------------------------------------------

TEST(CollisionPairNotification, FlagsAndFieldsMapBothWays)
{
    struct SCase
    {
        // Bit 0 is the first field and bit 6 the seventh. 0x0E is 2 + 4 + 8, that is bits 1 to 3:
        // start touch, end touch and touch.
        TSU32 m_u32Flags;
        bool  m_arrFields[7]; // disabled, start, end, touch, impact, roll, slide
    } const arrCases[] = {
        {0x00, {false, false, false, false, false, false, false}},
        {0x01, {true, false, false, false, false, false, false}},
        {0x02, {false, true, false, false, false, false, false}},
        {0x0E, {false, true, true, true, false, false, false}},
        {0x7F, {true, true, true, true, true, true, true}},
        {0x40, {false, false, false, false, false, false, true}},
    };
    for (SCase const & c : arrCases)
    {
        eCCollisionPairNotification const n = eCCollisionPairNotification::FromFlags(c.m_u32Flags);
        bool const arrGot[7] = {bool(n.m_bDisabled),      bool(n.m_bNotifyOnStartTouch), bool(n.m_bNotifyOnEndTouch),
                                bool(n.m_bNotifyOnTouch), bool(n.m_bNotifyOnImpact),     bool(n.m_bNotifyOnRoll),
                                bool(n.m_bNotifyOnSlide)};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(arrGot[i], c.m_arrFields[i]) << c.m_u32Flags << " field " << i;
        // Disabled is never sent.
        EXPECT_EQ(n.GetFlags(), c.m_u32Flags & ~1u) << c.m_u32Flags;
    }
    // A default object asks for all six notifications, bits 1 to 6: 0x7F without bit 0 is 0x7E.
    EXPECT_EQ(eCCollisionPairNotification().GetFlags(), 0x7Eu);
}

TEST_F(PhysicsQuery, CollisionGroupNotificationsGoThroughTheSceneAndDisabledReadsBackEmpty)
{
    eECollisionGroup const      a = static_cast<eECollisionGroup>(3), b = static_cast<eECollisionGroup>(9);
    // Begins from flags of 0, because a default object would already have every notification
    // switched on.
    eCCollisionPairNotification StartOnly = eCCollisionPairNotification::FromFlags(0);
    StartOnly.m_bNotifyOnStartTouch       = TSTrue;
    m_pScene->SetCollisionGroupNotifications(a, b, StartOnly);
    EXPECT_EQ(m_pScene->GetCollisionGroupsNotifyFlags(a, b), 0x02u);
    EXPECT_TRUE(m_pScene->GetCollisionGroupNotifications(a, b) == StartOnly);
    eCCollisionPairNotification DisabledOnly = eCCollisionPairNotification::FromFlags(0);
    DisabledOnly.m_bDisabled                 = TSTrue;
    m_pScene->SetCollisionGroupNotifications(a, b, DisabledOnly);
    // The disabled field is not among the flags sent to the SDK, so setting it alone amounts to
    // clearing the pair. Reading back gives an object without notifications that is not marked
    // disabled either.
    EXPECT_EQ(m_pScene->GetCollisionGroupsNotifyFlags(a, b), 0u);
    EXPECT_TRUE(m_pScene->GetCollisionGroupNotifications(a, b) == eCCollisionPairNotification::FromFlags(0));
    // Without an SDK: nothing set, the default answered.
    m_pScene->Shutdown();
    m_pScene->SetCollisionGroupNotifications(a, b, StartOnly);
    // The setting made after the shutdown is dropped. The answer is the default object with its
    // flags of 0x7E, neither StartOnly nor the empty value that was stored before.
    EXPECT_TRUE(m_pScene->GetCollisionGroupNotifications(a, b) == eCCollisionPairNotification());
}

// Whether two entities can collide: both in processing range, their
// collision groups' pair not ignored, both with shapes, the pair allowed
// when asked, and some pair of their shape groups colliding.
TEST_F(PhysicsQuery, EntitiesCanCollideByRangeGroupsPairsAndShapeGroups)
{
    eCDynamicEntity * pA        = Entity("A");
    eCDynamicEntity * pB        = Entity("B");
    eCDynamicEntity * pBare     = Entity("Bare");
    auto const        AddShapes = [](eCDynamicEntity & a_Entity, eEShapeGroup a_enuGroup)
    {
        eCCollisionShape_PS * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pShapes));
        // The entity holds the component from here on. The returned pointer stays usable as long
        // as the component remains on that entity.
        pShapes->ReleaseReference();
        EXPECT_EQ(pShapes->AddShape(eECollisionShapeType_Box, a_enuGroup, bCVector(0.0f), bCVector(10.0f)),
                  bEResult_Ok);
        return pShapes;
    };
    eCCollisionShape_PS * pShapesA = AddShapes(*pA, eEShapeGroup_Static);
    AddShapes(*pB, eEShapeGroup_Dynamic);
    // Only A's collision group is set here; B's component keeps the one it was created with. The
    // later check, which ignores the pair of Static with Static, depends on both being in that
    // group.
    pShapesA->SetGroup(eECollisionGroup_Static);
    // The range is the first condition, so all three entities get it. The failure with the bare
    // entity is then due to its lack of shapes.
    for (eCDynamicEntity * p : {pA, pB, pBare})
        p->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    EXPECT_TRUE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSTrue));
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pBare, TSFalse));
    // Shape groups that do not collide.
    m_pScene->SetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Dynamic, TSFalse);
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSFalse));
    // Each rule is put back before the next one is tried, so that every false answer below has a
    // single cause.
    m_pScene->SetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Dynamic, TSTrue);
    // A remembered pair, only when asked for.
    m_pScene->SetEntitiesCanCollide(*pA, *pB, TSFalse, TSTrue);
    // With the last argument true the remembered pair forbids the collision; with it false, in the
    // next line, the pair is not looked at and the groups decide.
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSTrue));
    EXPECT_TRUE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSFalse));
    m_pScene->SetEntitiesCanCollide(*pA, *pB, TSTrue, TSTrue);
    // The collision groups' pair ignored.
    m_pScene->GetScene()->setActorGroupPairFlags(eECollisionGroup_Static, eECollisionGroup_Static, NX_IGNORE_PAIR);
    // The ignore flag set in the SDK reads back as disabled, although setting disabled through the
    // scene does not send that flag.
    EXPECT_TRUE(m_pScene->GetCollisionGroupNotifications(eECollisionGroup_Static, eECollisionGroup_Static).m_bDisabled);
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSTrue));
    m_pScene->GetScene()->setActorGroupPairFlags(eECollisionGroup_Static, eECollisionGroup_Static, 0);
    EXPECT_TRUE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSTrue));
    // Out of processing range, even with colliding groups.
    pB->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSFalse));
    // Brought back into range, so that the last refusal can come from nothing but the shutdown.
    pB->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    // Without an SDK.
    m_pScene->Shutdown();
    EXPECT_FALSE(m_pScene->GetEntitiesCanCollide(*pA, *pB, TSFalse));
    // An entity leaves the processing range before it goes.
    for (eCDynamicEntity * p : {pA, pB, pBare})
        p->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
}

namespace
{
    // Collects the debug output while it lives.
    class CQueryDebugCapture
    {
    public:
        // Puts its own sink in place and remembers the earlier one for the destructor. The sink
        // holds this object's address, so the object has to stay where it is until it is
        // destroyed.
        CQueryDebugCapture() { m_Old = g_SetDebugOutputSink(bSDebugOutputSink{&CQueryDebugCapture::Write, this}); }
        ~CQueryDebugCapture() { g_SetDebugOutputSink(m_Old); }
        // A static function, as the sink stores a plain pointer. The context carries the object
        // back in, and each piece of text is appended, so the test sees the whole output as one
        // string.
        static void Write(void * a_pContext, char const * a_pcText)
        {
            static_cast<CQueryDebugCapture *>(a_pContext)->m_strText += a_pcText;
        }
        std::string m_strText;

    private:
        bSDebugOutputSink m_Old;
    };
} // namespace

// The groups of the world's collision-shape components against those meant
// for level content: each forbidden one with its entity, then the groups
// seen, in the order first seen.
TEST_F(PhysicsQuery, DumpPhysicsGroupsNamesForbiddenGroupsThenTheGroupsSeen)
{
    eCEntityDynamicContext * pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
    pContext->Create();
    eCDynamicEntity * pRoot = NewEntity("Root");
    // Adds one entity with a collision-shape component below the root. The child's and the
    // component's own references are given up once they are attached, so both live on through the
    // tree.
    auto const        Child =
        [pRoot](char const * a_pcName, eECollisionGroup a_enuGroup, std::vector<eEShapeGroup> const & a_arrShapes)
    {
        eCDynamicEntity * pChild = NewEntity(a_pcName);
        pRoot->AttachChild(pChild);
        pChild->ReleaseReference();
        eCCollisionShape_PS * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        EXPECT_TRUE(pChild->AddPropertySet(pShapes));
        pShapes->ReleaseReference();
        pShapes->SetGroup(a_enuGroup);
        for (eEShapeGroup enuShape : a_arrShapes)
            pShapes->AddShape(eECollisionShapeType_Box, enuShape, bCVector(0.0f), bCVector(10.0f));
    };
    Child("Good", eECollisionGroup_Static, {eEShapeGroup_Static});
    // Collision group 3 and shape group 3 are both expected to be reported as forbidden. The
    // Dynamic shape, group 2, passes and appears just among the groups seen.
    Child("Bad", eECollisionGroup_Player, {eEShapeGroup_Dynamic, eEShapeGroup_Shield});
    pContext->SetGraph(pRoot);
    // The context has taken the tree, so the test gives back its own reference to the root.
    pRoot->ReleaseReference();
    // Created after the tree is built, so that the captured text begins with the dump.
    CQueryDebugCapture Capture;
    m_pScene->DumpPhysicsGroups();
    // Compared as one text, so wording, spacing and order all count. Numbering starts at 0 for
    // each kind; "Nr." is the position in order of appearance and "Enum" the group's value. Static
    // (1) comes before Player (3) because the entity Good was attached first.
    EXPECT_EQ(Capture.m_strText, "eCPhysicsScene::DumpPhysicsGroups - Entity 'Bad' has forbidden collision group 3\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - Entity 'Bad' has forbidden shape group 3\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - CollisionGroup (Nr.  0) : Enum =  1\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - CollisionGroup (Nr.  1) : Enum =  3\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - ShapeGroup (Nr.  0) : Enum =  1\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - ShapeGroup (Nr.  1) : Enum =  2\n"
                                 "eCPhysicsScene::DumpPhysicsGroups - ShapeGroup (Nr.  2) : Enum =  3\n");
    // The context is destroyed while the test still holds its reference, which is given back last.
    pContext->Destroy();
    pContext->ReleaseReference();
}
