// The loader, the SDK object, descriptors' validity tests, the utility
// library, cooking and the contact-stream iterator.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ts_physxtesthelp.h"

using namespace physxtest;

namespace
{
    // Fixture that holds at most one SDK. The allocator and output stream are handed to it by
    // address, so they must outlive it; TearDown releases the SDK before the members are
    // destroyed.
    class PhysXSDK : public ::testing::Test
    {
    protected:
        // The control state outlives a single test. The loader test ends with a different accepted
        // version set, and later tests in the same process need Create to succeed, hence a reset
        // before and after each one.
        void SetUp() override { PhysXTest_Reset(); }
        void TearDown() override
        {
            // A test that releases the SDK itself must set the pointer to null, or it would be
            // released a second time here.
            if (m_pSDK)
                m_pSDK->release();
            PhysXTest_Reset();
        }
        NxPhysicsSDK * Create()
        {
            // The result replaces m_pSDK even when it is null, so call this only while no SDK is
            // held. A second create answers null, and the live SDK would then be left without an
            // owner. Tests that need the error code call the loader directly.
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, &m_Output, NxPhysicsSDKDesc(), nullptr);
            return m_pSDK;
        }
        CAllocator     m_Allocator;
        COutput        m_Output;
        NxPhysicsSDK * m_pSDK = nullptr;
    };

    // At namespace scope the lambdas in the actor table can use it without a capture, which they
    // need to convert to plain function pointers.
    NxReal const g_fNaN = std::numeric_limits<NxReal>::quiet_NaN();
} // namespace

TEST_F(PhysXSDK, TheLoaderAnswersNullForAWrongVersionAFailureOrASecondSDK)
{
    NxSDKCreateError e = NXCE_NO_ERROR;
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000, &m_Allocator, &m_Output, NxPhysicsSDKDesc(), &e), nullptr);
    EXPECT_EQ(e, NXCE_WRONG_VERSION);
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &m_Output, NxPhysicsSDKDesc(), &e), nullptr);
    // The forced failure is used up by one attempt: the first Create below gives null and the
    // second succeeds.
    PhysXTest_FailNext(PHYSXTEST_FAIL_SDK);
    EXPECT_EQ(Create(), nullptr);
    ASSERT_NE(Create(), nullptr);
    // Calls the loader directly, since Create would overwrite m_pSDK with the null expected here
    // while the first SDK is still alive.
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, &m_Output, NxPhysicsSDKDesc(), &e), nullptr);
    EXPECT_EQ(e, NXCE_IN_USE_ERROR);
    // The loader can be told to accept another version only.
    m_pSDK->release();
    m_pSDK = nullptr;
    // Create still asks for NX_PHYSICS_SDK_VERSION, which no longer matches the accepted number,
    // so it is refused.
    PhysXTest_SetAcceptedVersion(0x02080200);
    EXPECT_EQ(Create(), nullptr);
    PhysXTestLastCalls Last;
    PhysXTest_GetLastCalls(&Last);
    // The record holds the version the caller passed, not the accepted one set above.
    EXPECT_EQ(Last.sdkVersion, NX_PHYSICS_SDK_VERSION);
    // Create passes a default-built descriptor, so 65536 is the default page size.
    EXPECT_EQ(Last.sdkDesc.hwPageSize, 65536u);
}

TEST_F(PhysXSDK, TheLibrarysMemoryGoesThroughTheAllocatorAndComesBackWhole)
{
    ASSERT_NE(Create(), nullptr);
    // Left for the SDK's release to take down; the scene count of zero at the end depends on that.
    NxScene * s = m_pSDK->createScene(NxSceneDesc());
    ASSERT_NE(s, nullptr);
    // Released here and not in TearDown, because the counts can be compared only after everything
    // has been given back.
    m_pSDK->release();
    m_pSDK = nullptr;
    // Without this the equality below would also hold at 0 == 0, with the allocator never used.
    EXPECT_GT(m_Allocator.m_iMallocs, 0);
    EXPECT_EQ(m_Allocator.m_iMallocs, m_Allocator.m_iFrees);
    PhysXTestCounters c;
    PhysXTest_GetCounters(&c);
    EXPECT_EQ(c.sdks, 0u);
    EXPECT_EQ(c.scenes, 0u);
}

TEST_F(PhysXSDK, ParametersAreKeptByNumberAndUnknownOnesRefused)
{
    ASSERT_NE(Create(), nullptr);
    EXPECT_TRUE(m_pSDK->setParameter(NX_SKIN_WIDTH, 0.01f));
    EXPECT_FLOAT_EQ(m_pSDK->getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_TRUE(m_pSDK->setParameter(NX_CCD_EPSILON, 0.0001f));
    // Written by name and read back by number, which ties NX_CCD_EPSILON to 73.
    EXPECT_FLOAT_EQ(m_pSDK->getParameter(NxParameter(73)), 0.0001f);
    EXPECT_FALSE(m_pSDK->setParameter(NxParameter(500), 1));
    // A known parameter with a bad value is refused too, and the 0.01 stored earlier must survive
    // it.
    EXPECT_FALSE(m_pSDK->setParameter(NX_SKIN_WIDTH, g_fNaN));
    EXPECT_FLOAT_EQ(m_pSDK->getParameter(NX_SKIN_WIDTH), 0.01f);
    // Reading an unknown number yields zero, so the value alone does not tell it from a parameter
    // that is set to zero.
    EXPECT_EQ(m_pSDK->getParameter(NxParameter(-1)), 0.0f);
    // Fatal on purpose of the next check: back() on an empty vector is undefined.
    ASSERT_FALSE(m_Output.m_arrCodes.empty());
    EXPECT_EQ(m_Output.m_arrCodes.back(), NXE_INVALID_PARAMETER);
}

TEST_F(PhysXSDK, TheRemoteDebuggerKeepsStateOnly)
{
    ASSERT_NE(Create(), nullptr);
    NxRemoteDebugger * d = m_pSDK->getFoundationSDK().getRemoteDebugger();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isConnected());
    // The test starts nothing that listens on this port, yet the state must turn to connected:
    // connect records the port and mask and sets the flag.
    d->connect("localhost", 5425, NX_DBG_EVENTMASK_EVERYTHING);
    EXPECT_TRUE(d->isConnected());
    EXPECT_EQ(d->getPort(), 5425);
    EXPECT_EQ(d->getMask(), 0xFFFFFFFFu);
    d->disconnect();
    EXPECT_FALSE(d->isConnected());
}

TEST_F(PhysXSDK, InjectedErrorsReachTheOutputStreamWithTheirWords)
{
    PhysXTest_InjectError(NXE_OUT_OF_MEMORY, "no room", "file.cpp", 3); // no SDK: nowhere
    ASSERT_NE(Create(), nullptr);
    PhysXTest_InjectError(NXE_OUT_OF_MEMORY, "no room", "file.cpp", 3);
    // A size of exactly one shows that the error injected before the SDK existed was dropped, not
    // kept and delivered later.
    ASSERT_EQ(m_Output.m_arrCodes.size(), 1u);
    EXPECT_EQ(m_Output.m_arrCodes[0], NXE_OUT_OF_MEMORY);
    EXPECT_EQ(m_Output.m_arrMessages[0], "no room");
}

TEST_F(PhysXSDK, SceneCreationRefusesABadDescriptorOrAForcedFailure)
{
    ASSERT_NE(Create(), nullptr);
    NxSceneDesc d;
    d.maxTimestep = 0;
    EXPECT_EQ(m_pSDK->createScene(d), nullptr);
    // Put back to a good value, so that the NaN gravity is the only reason left for the next
    // refusal.
    d.maxTimestep = 1.0f / 60.0f;
    d.gravity.y   = g_fNaN;
    EXPECT_EQ(m_pSDK->createScene(d), nullptr);
    d.gravity = NxVec3(0, -9.81f, 0);
    // The descriptor is valid by now, so only the forced failure can explain the null. The same
    // descriptor succeeds on the following call.
    PhysXTest_FailNext(PHYSXTEST_FAIL_SCENE);
    EXPECT_EQ(m_pSDK->createScene(d), nullptr);
    NxScene * s = m_pSDK->createScene(d);
    ASSERT_NE(s, nullptr);
    // One, not four: the three refused attempts leave no scene registered.
    EXPECT_EQ(m_pSDK->getNbScenes(), 1u);
    NxVec3 g;
    s->getGravity(g);
    EXPECT_EQ(g, NxVec3(0, -9.81f, 0));
    m_pSDK->releaseScene(*s);
    EXPECT_EQ(m_pSDK->getNbScenes(), 0u);
}

// The validity test's rules, one line each.
TEST_F(PhysXSDK, TheActorValidityTestRefusesWhatTheRulesRefuse)
{
    ASSERT_NE(Create(), nullptr);
    NxScene * s = m_pSDK->createScene(NxSceneDesc());
    ASSERT_NE(s, nullptr);
    // One mesh serves all the cases. The test does not release it, so it stays with the SDK until
    // TearDown.
    NxTriangleMesh * pMesh = MakePlane(*m_pSDK, 1);
    ASSERT_NE(pMesh, nullptr);
    // Each case starts from descriptors that are valid, changes something in them and states
    // whether an actor may come of it. The first two change nothing and prove that the starting
    // point is good for both static and dynamic actors.
    struct SCase
    {
        char const * m_pcName;
        // Receives the actor, body, box and mesh descriptors after they are wired together, so it
        // can override a field or swap the shape.
        void (*m_pfnSpoil)(NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &);
        bool m_bDynamic;
        // Expected of both the descriptor's own test and createActor, which must agree.
        bool m_bValid;
    } const arrCases[] = {
        {"a static box", [](NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) {}, false, true},
        {"a dynamic box", [](NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) {}, true, true},
        {"a NaN position",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { a.globalPose.t.x = g_fNaN; },
         false, false},
        {"a scaled rotation",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { a.globalPose.M.m[0][0] = 2; },
         false, false},
        {"a negative density",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { a.density = -1; }, true,
         false},
        {"no density and no mass",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { a.density = 0; }, true,
         false},
        {"a mass without density",
         [](NxActorDesc & a, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &)
         { a.density = 0, b.mass = 3; },
         true, true},
        {"a negative mass",
         [](NxActorDesc &, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { b.mass = -1; }, true, false},
        {"zero solver iterations",
         [](NxActorDesc &, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { b.solverIterationCount = 0; },
         true, false},
        {"256 solver iterations",
         [](NxActorDesc &, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &)
         { b.solverIterationCount = 256; },
         true, false},
        {"a zero box",
         [](NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc & s, NxTriangleMeshShapeDesc &) { s.dimensions.y = 0; }, false,
         false},
        {"shape group 32",
         [](NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc & s, NxTriangleMeshShapeDesc &) { s.group = 32; }, false,
         false},
        {"a material outside the table",
         [](NxActorDesc &, NxBodyDesc &, NxBoxShapeDesc & s, NxTriangleMeshShapeDesc &) { s.materialIndex = 9; }, false,
         false},
        {"no shape, static",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &) { a.shapeCount = 0; }, false,
         false},
        {"no shape, mass and inertia",
         [](NxActorDesc & a, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &)
         { a.shapeCount = 0, b.mass = 1, b.massSpaceInertia = NxVec3(1, 1, 1); },
         true, true},
        {"no shape, mass without inertia",
         [](NxActorDesc & a, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc &)
         { a.shapeCount = 0, b.mass = 1; },
         true, false},
        {"a mesh on a static actor",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc & m) { a.shapes[0] = &m; }, false,
         true},
        {"a mesh on a dynamic actor",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc & m) { a.shapes[0] = &m; }, true,
         false},
        {"a mesh on a kinematic actor",
         [](NxActorDesc & a, NxBodyDesc & b, NxBoxShapeDesc &, NxTriangleMeshShapeDesc & m)
         { a.shapes[0] = &m, b.flags = NX_BF_KINEMATIC; },
         true, true},
        {"a mesh shape without a mesh",
         [](NxActorDesc & a, NxBodyDesc &, NxBoxShapeDesc &, NxTriangleMeshShapeDesc & m)
         { a.shapes[0] = &m, m.meshData = nullptr; },
         false, false},
    };
    // The descriptors are built anew in each round, so that one case's damage cannot reach the
    // next.
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NxBoxShapeDesc          Box;
        NxTriangleMeshShapeDesc Mesh;
        // The mesh descriptor is always prepared, but takes part only when a case puts its address
        // in shapes[0] in place of the box.
        Mesh.meshData = pMesh;
        NxBodyDesc  Body;
        NxActorDesc a;
        a.pushShape(&Box);
        // A body makes the actor dynamic. Density 1 satisfies the rule that a body with shapes
        // needs a density or a mass.
        if (c.m_bDynamic)
            a.body = &Body, a.density = 1;
        // Must come after the setup above. "No density and no mass", for example, turns the
        // density of 1 back to 0, and would have no effect if it ran first.
        c.m_pfnSpoil(a, Body, Box, Mesh);
        // The index is compared here because the material table belongs to the scene, which
        // isValid is not given. With index 9 the right-hand side alone makes this false;
        // createActor below then shows the scene's own refusal.
        EXPECT_EQ(a.isValid() && Box.materialIndex == 0, c.m_bValid);
        NxActor * p = s->createActor(a);
        EXPECT_EQ(p != nullptr, c.m_bValid);
        if (p)
        {
            EXPECT_EQ(p->isDynamic(), c.m_bDynamic);
            // Releasing each success keeps the scene empty between cases, on which the final count
            // of one actor relies.
            s->releaseActor(*p);
        }
    }
    // The plain static box used next is valid, as the first case showed, so the null comes from
    // the forced failure.
    PhysXTest_FailNext(PHYSXTEST_FAIL_ACTOR);
    NxBoxShapeDesc Box;
    NxActorDesc    a;
    a.pushShape(&Box);
    EXPECT_EQ(s->createActor(a), nullptr);
    a.userData  = this;
    NxActor * p = s->createActor(a);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->userData, this);
    PhysXTestCounters Counters;
    PhysXTest_GetCounters(&Counters);
    // Only the last actor and its box remain. Anything left over from the table's cases, accepted
    // or refused, would raise these counts.
    EXPECT_EQ(Counters.actors, 1u);
    EXPECT_EQ(Counters.shapes, 1u);
}

TEST_F(PhysXSDK, TheUtilityLibraryBoxesACapsuleAndListsABoxsCornersAndTriangles)
{
    // No SDK is created in this test: the utility library is available without one.
    NxUtilLib * u = NxGetUtilLib();
    ASSERT_NE(u, nullptr);
    NxBox b;
    u->NxCreateBox(b, NxCapsule(NxVec3(0, 0, 0), NxVec3(0, 4, 0), 1));
    // The segment runs from y = 0 to y = 4, so its middle is at 2. Along it the half extent is
    // half the length plus the radius, 2 + 1 = 3; across it, just the radius, 1. The direction
    // check below takes the absolute value, as the axis may point either way.
    EXPECT_EQ(b.center, NxVec3(0, 2, 0));
    EXPECT_EQ(b.extents, NxVec3(3, 1, 1));
    // The box's first axis lies along the capsule.
    EXPECT_NEAR(std::fabs(b.rot.getColumn(0).y), 1.0f, 1e-6f);
    NxVec3 arrPoints[8];
    // With centre (1, 1, 1) and half extents (1, 2, 3), corner 0 is centre minus extents, (0, -1,
    // -2), and corner 6 is centre plus extents, (2, 3, 4).
    ASSERT_TRUE(u->NxComputeBoxPoints(NxBox(NxVec3(1, 1, 1), NxVec3(1, 2, 3), NxMat33()), arrPoints));
    EXPECT_EQ(arrPoints[0], NxVec3(0, -1, -2));
    EXPECT_EQ(arrPoints[6], NxVec3(2, 3, 4));
    // Twelve triangles of three indices each, all pointing into the corner order of
    // NxComputeBoxPoints; the two tables must change together.
    NxU32 const * t = u->NxGetBoxTriangles();
    // Every triangle faces away from the centre.
    for (int i = 0; i < 12; ++i)
    {
        NxVec3 const & a = arrPoints[t[i * 3]];
        // The cross product of two edges gives the normal by winding order. Swapping two indices
        // of a triangle would flip it.
        NxVec3 const   n = (arrPoints[t[i * 3 + 1]] - a).cross(arrPoints[t[i * 3 + 2]] - a);
        // The vector from the centre to a corner of the face points outwards, so a positive
        // product means that the normal does too.
        EXPECT_GT(n.dot(a - NxVec3(1, 1, 1)), 0.0f) << i;
    }
}

TEST_F(PhysXSDK, CookedMeshesReadBackAndBadOnesAreRefusedWithTheStreamKeptInStep)
{
    ASSERT_NE(Create(), nullptr);
    NxVec3 const       v[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    NxU32 const        t[6] = {0, 1, 2, 0, 2, 3};
    // One material for each triangle, not for each vertex.
    NxU16 const        m[2] = {7, 9};
    NxTriangleMeshDesc d;
    d.numVertices = 4, d.numTriangles = 2, d.points = v, d.triangles = t, d.materialIndices = m;
    CMemoryStream Good;
    ASSERT_TRUE(NxCookTriangleMesh(d, Good));
    // Header, counts, vertices, indices, materials.
    EXPECT_EQ(Good.m_arrBytes.size(), 12u + 8 + 48 + 24 + 4);
    // The header is 12 bytes and ends with the payload length at offset 8. The vertex count is at
    // 12, the triangle count at 16, coordinates start at 20, indices at 20 + 48 = 68 and materials
    // at 92, for 96 bytes in all. The offsets in the table below follow from this layout.
    EXPECT_EQ(std::memcmp(Good.m_arrBytes.data(), "TMSH\x01\x00\x01\x00", 8), 0);
    // Spoil one field at a time; after the bad mesh a good convex hull
    // follows in the same stream and must still read.
    NxConvexMeshDesc h;
    h.numVertices = 4, h.points = v;
    CMemoryStream Hull;
    ASSERT_TRUE(NxCookConvexMesh(h, Hull));
    // Each case overwrites four bytes of a good mesh. A wrong tag, version or payload length
    // leaves the reader without a usable end of the mesh, so no position is promised. For faults
    // inside the payload the length still holds, and the reader must stop exactly behind it.
    struct SCase
    {
        char const * m_pcName;
        size_t       m_Offset;
        NxU32        m_u32Value;
        bool         m_bInStep; // the payload was consumed
    } const arrCases[] = {
        {"the tag", 0, 0x4853454D, false},
        {"the version", 4, 2, false},
        {"a payload longer than the stream", 8, 100000, false},
        {"counts that disagree with the payload", 16, 3, true},
        {"a vertex count above the cap", 12, 2000001, true},
        {"a NaN coordinate", 20, 0x7FC00000, true},
        {"an index at the vertex count", 20 + 48, 4, true},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // A copy keeps both the bytes and the read position of Good untouched, so it can still be
        // read from the start after the loop.
        CMemoryStream s = Good;
        std::memcpy(&s.m_arrBytes[c.m_Offset], &c.m_u32Value, 4);
        // The overwrite keeps the size, so the hull starts at byte 96, directly behind the spoilt
        // mesh.
        s.m_arrBytes.insert(s.m_arrBytes.end(), Hull.m_arrBytes.begin(), Hull.m_arrBytes.end());
        EXPECT_EQ(m_pSDK->createTriangleMesh(s), nullptr);
        if (c.m_bInStep)
        {
            // Refused, yet consumed to its last byte. Stopping at the first bad field would make
            // the hull read below start in the middle of the mesh.
            EXPECT_EQ(s.m_u32Read, Good.m_arrBytes.size());
            NxConvexMesh * p = m_pSDK->createConvexMesh(s);
            ASSERT_NE(p, nullptr);
            m_pSDK->releaseConvexMesh(*p);
        }
    }
    // A mesh without vertices (payload and counts agreeing): cooking never
    // writes one, so it is refused, the stream kept in step.
    {
        // Tag, version, payload length, vertex count and triangle count. The length of 8 covers
        // just the two counts, so the lengths are consistent and only the zero counts are left to
        // refuse.
        NxU32 const   arrEmpty[5] = {0x48534D54, 1, 8, 0, 0};
        CMemoryStream s;
        s.m_arrBytes.resize(sizeof(arrEmpty));
        std::memcpy(s.m_arrBytes.data(), arrEmpty, sizeof(arrEmpty));
        s.m_arrBytes.insert(s.m_arrBytes.end(), Hull.m_arrBytes.begin(), Hull.m_arrBytes.end());
        EXPECT_EQ(m_pSDK->createTriangleMesh(s), nullptr);
        // Five words of four bytes: the read position must be 20, where the hull begins.
        EXPECT_EQ(s.m_u32Read, sizeof(arrEmpty));
        NxConvexMesh * pHull = m_pSDK->createConvexMesh(s);
        ASSERT_NE(pHull, nullptr);
        m_pSDK->releaseConvexMesh(*pHull);
        NxTriangleMeshDesc e;
        // The points are given but the counts stay at their defaults, so cooking has no vertices
        // to write.
        e.points = v;
        EXPECT_FALSE(NxCookTriangleMesh(e, s));
    }
    // None of the refused meshes may stay registered with the SDK.
    EXPECT_EQ(m_pSDK->getNbTriangleMeshes(), 0u);
    NxTriangleMesh * p = m_pSDK->createTriangleMesh(Good);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCount(0, 0), 4u);
    EXPECT_EQ(p->getCount(0, 1), 2u);
    EXPECT_EQ(p->getTriangleMaterial(1), 9);
    // The last index of the second triangle, {0, 2, 3}.
    EXPECT_EQ(p->getTriangles()[5], 3u);
    PhysXTest_FailNext(PHYSXTEST_FAIL_MESH);
    // The successful read left the position at the end. Without the rewind the next call would
    // fail for lack of data, and the null would say nothing about the forced failure.
    Good.m_u32Read = 0;
    EXPECT_EQ(m_pSDK->createTriangleMesh(Good), nullptr);
    // Descriptions cooking refuses.
    NxU32 const Bad[3] = {0, 1, 4};
    // Index 4 is one past the last of the four vertices, 0 to 3.
    d.triangles        = Bad;
    // Bad holds a single triangle; the earlier count of 2 would make cooking read beyond it.
    d.numTriangles     = 1;
    CMemoryStream Out;
    EXPECT_FALSE(NxCookTriangleMesh(d, Out));
    // Three points span no volume. The same description with four was cooked above.
    h.numVertices = 3;
    EXPECT_FALSE(NxCookConvexMesh(h, Out));
    // A refused description must write nothing at all, or a caller's stream would be left with
    // part of a mesh.
    EXPECT_TRUE(Out.m_arrBytes.empty());
}

TEST_F(PhysXSDK, TheContactStreamIteratorWalksPairsPatchesAndPoints)
{
    NxVec3 const Points[2] = {{1, 2, 3}, {4, 5, 6}};
    NxReal const Seps[2]   = {-0.5f, 0.25f};
    NxU32        arrStream[32];
    // Made-up addresses that serve only as values to compare and must not be dereferenced.
    NxShape *    a = reinterpret_cast<NxShape *>(std::uintptr_t(0x1000));
    NxShape *    b = reinterpret_cast<NxShape *>(std::uintptr_t(0x2000));
    // Ten words cannot hold this stream, and the builder reports that by returning 0.
    EXPECT_EQ(PhysXTest_BuildContactStream(a, b, NxVec3(0, 1, 0), Points, Seps, 2, arrStream, 10), 0u);
    // One word for the pair count, four for the two shape pointers, one for the patch count, three
    // for the normal, one for the point count and two points of four words: 1 + 4 + 1 + 3 + 1 + 8
    // = 18.
    ASSERT_EQ(PhysXTest_BuildContactStream(a, b, NxVec3(0, 1, 0), Points, Seps, 2, arrStream, 32), 18u);
    NxContactStreamIterator it(arrStream);
    EXPECT_EQ(it.getNumPairs(), 1u);
    // The walker starts before the first pair, and likewise before the first patch and point, so
    // each level needs a step before its getters mean anything.
    ASSERT_TRUE(it.goNextPair());
    EXPECT_EQ(it.getShape(0), a);
    EXPECT_EQ(it.getShape(1), b);
    EXPECT_EQ(it.getShape(2), nullptr);
    ASSERT_TRUE(it.goNextPatch());
    EXPECT_EQ(it.getPatchNormal(), NxVec3(0, 1, 0));
    EXPECT_EQ(it.getNumPoints(), 2u);
    ASSERT_TRUE(it.goNextPoint());
    EXPECT_EQ(it.getPoint(), NxVec3(1, 2, 3));
    EXPECT_EQ(it.getSeparation(), -0.5f);
    ASSERT_TRUE(it.goNextPoint());
    // Passed to the builder as 0.25 and read back as -0.25, while the first point's -0.5 kept its
    // sign.
    EXPECT_EQ(it.getSeparation(), -0.25f);
    EXPECT_FALSE(it.goNextPoint());
    EXPECT_FALSE(it.goNextPatch());
    EXPECT_FALSE(it.goNextPair());
    // A pair left half read is skipped whole.
    NxContactStreamIterator Skip(arrStream);
    ASSERT_TRUE(Skip.goNextPair());
    // There is only one pair, so this must pass over its unread patch and points and then report
    // the end.
    EXPECT_FALSE(Skip.goNextPair());
    NxContactStreamIterator Empty(nullptr);
    EXPECT_FALSE(Empty.goNextPair());
}

// Stepping to the next pair passes over what is left of the current one:
// the walker then answers as if each patch and point had been stepped
// through, however far the pair had been read (its last patch having no
// points, the last point read is the first patch's).
TEST_F(PhysXSDK, TheContactStreamIteratorSkipsAPairAsIfStepping)
{
    // Written word by word, because the builder takes a single pair of shapes with a single
    // normal, and skipping needs several patches and a second pair.
    std::vector<NxU32> arrWords;
    auto               Put  = [&](NxU32 w) { arrWords.push_back(w); };
    auto               PutF = [&](NxReal f)
    {
        NxU32 w;
        // Copies the bits; a conversion would turn -0.5 into the integer 0.
        std::memcpy(&w, &f, 4);
        Put(w);
    };
    auto PutShape = [&](std::uintptr_t a_u)
    {
        Put(NxU32(a_u));
        // The low word goes first, then the high one. Widening to 64 bits keeps the shift by 32
        // defined where pointers have only 32 bits.
        Put(NxU32(std::uint64_t(a_u) >> 32));
    };
    // Two pairs follow. The first has three patches with two, one and no points; the second has
    // one patch with one point.
    Put(2);
    PutShape(0x1000), PutShape(0x2000), Put(3);
    PutF(0), PutF(1), PutF(0), Put(2);
    PutF(1), PutF(2), PutF(3), PutF(-0.5f);
    PutF(4), PutF(5), PutF(6), PutF(-0.25f);
    PutF(1), PutF(0), PutF(0), Put(1);
    PutF(7), PutF(8), PutF(9), PutF(-0.125f);
    // The patch without points: stepping onto it changes the normal and point count, but the last
    // point read stays that of the patch before, (7, 8, 9).
    PutF(0), PutF(0), PutF(1), Put(0);
    PutShape(0x3000), PutShape(0x4000), Put(1);
    PutF(0), PutF(-1), PutF(0), Put(1);
    PutF(10), PutF(11), PutF(12), PutF(-1.0f);

    // Takes a_iRead steps into the first pair (each a point step, or a
    // patch step where no point is left), steps through the rest of it when
    // asked, and returns what the walker answers on the second pair.
    auto StateOnSecondPair = [&](int a_iRead, bool a_bStepAll)
    {
        NxContactStreamIterator It(arrWords.data());
        EXPECT_TRUE(It.goNextPair());
        // On a fresh pair no points remain, so the first step falls through to a patch. The first
        // pair takes six steps in all: patch, point, point, patch, point, patch.
        for (int i = 0; i < a_iRead; ++i)
            if (!It.goNextPoint())
                It.goNextPatch();
        if (a_bStepAll)
            while (It.goNextPatch())
                while (It.goNextPoint())
                {
                }
        EXPECT_TRUE(It.goNextPair());
        // Read before any patch of the second pair is entered, so normal, counts, point and
        // separation are still what the first pair left behind, while the patch count and shape
        // already belong to the second.
        std::vector<NxReal> arrState = {It.getPatchNormal().x,
                                        It.getPatchNormal().z,
                                        NxReal(It.getNumPoints()),
                                        NxReal(It.getNumPointsRemaining()),
                                        It.getPoint().x,
                                        It.getSeparation(),
                                        NxReal(It.getNumPatches()),
                                        It.getShape(0) == reinterpret_cast<NxShape *>(std::uintptr_t(0x3000)) ? 1.0f
                                                                                                              : 0.0f};
        // Going on into the second pair proves that the skip ended on the right word: a wrong
        // offset would give some other x than 10.
        EXPECT_TRUE(It.goNextPatch());
        EXPECT_TRUE(It.goNextPoint());
        arrState.push_back(It.getPoint().x);
        EXPECT_FALSE(It.goNextPair());
        return arrState;
    };
    std::vector<NxReal> const arrStepped  = StateOnSecondPair(0, true);
    // Normal x 0 and z 1 and zero points come from the third patch, x 7 and separation -0.125 from
    // the second patch's point; then one patch, a matching shape, and x 10 from the second pair.
    std::vector<NxReal> const arrExpected = {0, 1, 0, 0, 7, -0.125f, 1, 1, 10};
    EXPECT_EQ(arrStepped, arrExpected) << "the first pair's last patch and last point, the second pair";
    // Zero to six covers each position in the first pair, from untouched to fully read.
    for (int iRead = 0; iRead <= 6; ++iRead)
        EXPECT_EQ(StateOnSecondPair(iRead, false), arrStepped) << iRead << " steps read";
}
