// The collision mesh resource: its data block read and written, bad blocks
// that fail the load, physics switched off, welding and cooking.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/physics/admin/ts_myallocator.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_nxresourcestream.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "platform/physx/ts_physxcontrol.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    // Shared by both fixtures, because the resource class reaches the SDK through a plain function
    // pointer that can carry no fixture. Each SetUp creates it and each TearDown puts it back to
    // null, so no test inherits another's SDK.
    NxPhysicsSDK * s_pSDK = nullptr;
    NxPhysicsSDK * TestSDK()
    {
        return s_pSDK;
    }

    // Lifts ComputeMesh into public scope, so a test can pass its own positions and indices
    // straight to welding and cooking without building a render mesh first.
    class eCTestCollisionMesh : public eCCollisionMeshResource2
    {
    public:
        using eCCollisionMeshResource2::ComputeMesh;
    };

    // Gives each test a fresh SDK and an empty resource wired to it. Block builds valid bytes and
    // Read feeds bytes to a resource, so a test can load good data as it is or damage it in
    // between.
    class CollisionMeshResource : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            s_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(s_pSDK, nullptr);
            // From here on resources find the SDK through TestSDK. Passing null instead is how the
            // tests switch physics off.
            eCCollisionMeshResource2::SetSDKAccess(&TestSDK);
        }
        void TearDown() override
        {
            // The meshes belong to the SDK, so the resource has to give them back while the SDK
            // still exists. Unloading must also tolerate a resource that is already empty, since
            // some tests unload it themselves.
            m_Resource.OnUnloadData();
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so the pointer may
            // still be null here.
            if (s_pSDK)
                s_pSDK->release();
            s_pSDK = nullptr;
        }

        // A block: one two-triangle mesh, one tetrahedron hull, the records.
        static std::string Block(std::vector<std::vector<TSU8>> const & a_arrRecords)
        {
            bCMemoryStream     Out;
            // The cooker writes through this adapter into Out, while the counts go to Out
            // directly. Both share one write position, so the order of the calls below is the
            // layout of the block.
            eCNxResourceStream Stream(nullptr, &Out);
            TSU32              u32One = 1;
            Out.Write(&u32One, 4);
            NxVec3 const       v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
            NxU32 const        t[6] = {0, 2, 1, 0, 3, 2};
            NxTriangleMeshDesc Tri;
            Tri.numVertices = 4, Tri.numTriangles = 2, Tri.points = v, Tri.triangles = t;
            EXPECT_TRUE(NxCookTriangleMesh(Tri, Stream));
            Out.Write(&u32One, 4);
            NxVec3 const     h[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            NxConvexMeshDesc Hull;
            Hull.numVertices = 4, Hull.points = h;
            EXPECT_TRUE(NxCookConvexMesh(Hull, Stream));
            // Each record is four bytes: the material number, then the flags for ignored by trace
            // ray, collision disabled and response disabled. The loader packs these into a single
            // byte.
            TSU32 u32Records = static_cast<TSU32>(a_arrRecords.size());
            Out.Write(&u32Records, 4);
            for (auto const & r : a_arrRecords)
                Out.Write(r.data(), static_cast<TSU32>(r.size()));
            // Writing leaves the position at the end, so without this rewind the read below would
            // find nothing to copy.
            Out.SetPosition(0, bEStreamSeekMode_Begin);
            std::string str(static_cast<size_t>(Out.GetSize()), '\0');
            Out.Read(str.data(), static_cast<TSU32>(str.size()));
            return str;
        }
        bool Read(eCCollisionMeshResource2 & a_Resource, std::string const & a_strBlock)
        {
            // Every call gets its own stream holding exactly the given bytes, so the stream's end
            // is the block's end and a cut-off block really does run out of data.
            bCMemoryStream In;
            In.Write(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
            In.SetPosition(0, bEStreamSeekMode_Begin);
            return a_Resource.ReadData(In);
        }

        // The SDK was handed a pointer to this allocator, so it has to outlive the SDK. TearDown
        // releases the SDK before the members are destroyed.
        eCMyAllocator            m_Allocator;
        eCCollisionMeshResource2 m_Resource;
    };

    // The offsets of a block made by Block: the triangle mesh's header and
    // counts, the convex mesh's count, the material count.
    size_t const g_TriangleHeader = 4;
    // Mesh count 4, mesh header 12, vertex and triangle counts 8, four vertices of 12 bytes make
    // 48, six indices of 4 bytes make 24: the convex count stands at 96. Changing the meshes in
    // Block means changing these sums too.
    size_t const g_ConvexCount    = 4 + 12 + 8 + 48 + 24;
    // Past the convex count come a 12-byte header, a 4-byte vertex count and four points of 12
    // bytes: 96 + 4 + 12 + 4 + 48 = 164.
    size_t const g_MaterialCount  = g_ConvexCount + 4 + 12 + 4 + 48;

    // Overwrites four bytes in place without changing the length, so a damaged block differs from
    // the good one in a single field.
    void Put32(std::string & a_str, size_t a_Offset, TSU32 a_u32)
    {
        std::memcpy(&a_str[a_Offset], &a_u32, 4);
    }
} // namespace

TEST_F(CollisionMeshResource, ABlockLoadsItsMeshesAndPacksItsMaterialRecords)
{
    ASSERT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}, {0xFF, 3, 2, 0}})));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 1);
    EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 1);
    EXPECT_NE(m_Resource.GetTriangleMesh(0), nullptr);
    // Both ends of the range are probed: one below the first index and, on the next line, the
    // count itself. Each must give null and not touch the list.
    EXPECT_EQ(m_Resource.GetTriangleMesh(-1), nullptr);
    EXPECT_EQ(m_Resource.GetTriangleMesh(m_Resource.GetNumTriangleMeshes()), nullptr);
    EXPECT_NE(m_Resource.GetConvexMesh(0), nullptr);
    EXPECT_EQ(m_Resource.GetConvexMesh(1), nullptr);
    eSPhysicMaterialInfos m{};
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(m, 0));
    EXPECT_EQ(m.GetMaterial(), eEShapeMaterial_Sand);
    EXPECT_TRUE(m.IsIgnoredByTraceRay());
    EXPECT_FALSE(m.IsCollisionDisabled());
    EXPECT_TRUE(m.IsResponseDisabled());
    // Bits above those named are masked.
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(m, 1));
    // The record was 0xFF, 3, 2, 0. The material keeps its low five bits, 31; the 3 keeps its
    // lowest bit, which sets 0x20; the 2 has a clear lowest bit and sets nothing. A plain nonzero
    // test on the flags would have set one bit more.
    EXPECT_EQ(m.m_u8Bits, 31 | 0x20);
    EXPECT_FALSE(m_Resource.GetIndexedMaterial(m, 2));
    // Unloading gives the meshes back to the SDK.
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 1u);
    m_Resource.OnUnloadData();
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
    EXPECT_EQ(s_pSDK->getNbConvexMeshes(), 0u);
    EXPECT_EQ(m_Resource.GetNumMaterials(), 0);
}

TEST_F(CollisionMeshResource, WhatItWritesReadsBack)
{
    ASSERT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}, {3, 0, 1, 0}})));
    bCMemoryStream Out;
    m_Resource.WriteData(Out);
    Out.SetPosition(0, bEStreamSeekMode_Begin);
    eCCollisionMeshResource2 Copy;
    ASSERT_TRUE(Copy.ReadData(Out));
    EXPECT_EQ(Copy.GetNumTriangleMeshes(), 1);
    EXPECT_EQ(Copy.GetNumConvexMeshes(), 1);
    ASSERT_EQ(Copy.GetNumMaterials(), 2);
    eSPhysicMaterialInfos a{}, b{};
    for (TSU16 i = 0; i < 2; ++i)
    {
        m_Resource.GetIndexedMaterial(a, i);
        Copy.GetIndexedMaterial(b, i);
        EXPECT_EQ(a.m_u8Bits, b.m_u8Bits);
    }
    NxTriangleMesh * pMesh = Copy.GetTriangleMesh(0);
    // The second argument picks what is counted: 1 gives triangles, here 2, while 0 would give the
    // four vertices.
    EXPECT_EQ(pMesh->getCount(0, 1), 2u);
    EXPECT_EQ(pMesh->getVertices()[2], NxVec3(1, 0, 1));
    // TearDown unloads only m_Resource, so a local resource has to return its own meshes before
    // the SDK is released.
    Copy.OnUnloadData();
}

TEST_F(CollisionMeshResource, ABrokenBlockFailsTheLoadAndKeepsNothing)
{
    // With one record the block is 164 + 4 + 4 = 172 bytes long. Every case below starts from a
    // copy of it, so each failure comes from the one changed field.
    std::string const Good = Block({{1, 0, 0, 0}});
    struct SCase
    {
        char const * m_pcName;
        size_t       m_Offset;
        TSU32        m_u32Value;
    } const arrCases[] = {
        {"more meshes than the data holds", 0, 5},
        {"more than 65,535 meshes", 0, 70000},
        {"a wrong tag", g_TriangleHeader, 0x41414141},
        {"a wrong version", g_TriangleHeader + 4, 9},
        {"a payload beyond the data", g_TriangleHeader + 8, 0x7FFFFFFF},
        {"a vertex count above the cap", g_TriangleHeader + 12, 3000000},
        {"an index at the vertex count", g_TriangleHeader + 12 + 8 + 48, 4},
        {"a NaN coordinate", g_TriangleHeader + 12 + 8, 0x7FC00000},
        {"convex meshes beyond the data", g_ConvexCount, 2},
        {"material records beyond the data", g_MaterialCount, 3},
    };
    // The same resource serves all cases, so each one also shows that the failure before it left
    // nothing behind. In the last two cases the triangle mesh itself is sound, and the SDK's count
    // of zero shows that no mesh survives a failure further on in the block.
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        std::string Bad = Good;
        Put32(Bad, c.m_Offset, c.m_u32Value);
        EXPECT_FALSE(Read(m_Resource, Bad));
        EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
        EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 0);
        EXPECT_EQ(m_Resource.GetNumMaterials(), 0);
        EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
    }
    // Cut short anywhere: never read past the end, never loaded.
    for (size_t n = 0; n < Good.size(); n += 7)
        EXPECT_FALSE(Read(m_Resource, Good.substr(0, n))) << n;
    // After all those failures the same resource still accepts the undamaged block, so a failed
    // load does not spoil it for later use.
    EXPECT_TRUE(Read(m_Resource, Good));
}

TEST_F(CollisionMeshResource, WithPhysicsDisabledALoadSucceedsWithNothingInIt)
{
    eCCollisionMeshResource2::SetSDKAccess(nullptr);
    // A load without physics reports success, so callers can't take true to mean that meshes
    // exist. Even the material records, which need no SDK, are left out.
    EXPECT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}})));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumMaterials(), 0);
    // Enabling physics later fills nothing until the data is read again.
    eCCollisionMeshResource2::SetSDKAccess(&TestSDK);
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}})));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 1);
    // Physics is on again at this point, so the refusal is due to the null mesh alone.
    EXPECT_FALSE(m_Resource.CreateFromMesh(nullptr, false, true, nullptr));
}

TEST_F(CollisionMeshResource, IndexedBoundariesAndPropertiesAnswerWithinTheirLists)
{
    bTObjArray<bCBox> arrBoxes;
    arrBoxes.Add(bCBox(bCVector(0.0f), bCVector(1.0f)));
    m_Resource.SetSubBoundaries(arrBoxes);
    m_Resource.SetIsConvex(TSTrue);
    EXPECT_TRUE(m_Resource.GetIsConvex());
    bCBox Box(bCVector(5.0f), bCVector(6.0f));
    // The list holds one box, so index 1 is out of range and the caller's box keeps its old value.
    // There is no return value to check, so a caller has to preset the box to something
    // meaningful.
    m_Resource.GetIndexedBoundary(Box, 1);
    EXPECT_EQ(Box.GetMin(), bCVector(5.0f));
    m_Resource.GetIndexedBoundary(Box, 0);
    EXPECT_EQ(Box.GetMax(), bCVector(1.0f));
    EXPECT_EQ(m_Resource.GetCompiledExt(), bCString("._xcom"));
    EXPECT_EQ(m_Resource.GetDataRevision(), 0x30304D43u);
    EXPECT_EQ(m_Resource.QueryCollisionMesh(), &m_Resource);
}

TEST_F(CollisionMeshResource, WeldingKeepsTheFirstOccurrenceAndTellsZeroFromMinusZero)
{
    eCTestCollisionMesh  Mesh;
    bTValArray<bCVector> arrPositions;
    arrPositions.Add(bCVector(0.0f, 0.0f, 0.0f));
    arrPositions.Add(bCVector(1.0f, 0.0f, 0.0f));
    arrPositions.Add(bCVector(0.0f, 0.0f, 0.0f));
    bTValArray<TSU32> arrIndices;
    for (TSU32 i : {0u, 1u, 2u})
        arrIndices.Add(i);
    // ComputeMesh rewrites both arrays in place. Position 2 equals position 0, so it is dropped
    // and index 2 becomes 0, giving the indices 0, 1, 0. The triangle now has no area, yet it
    // still counts as a mesh.
    ASSERT_TRUE(Mesh.ComputeMesh(arrPositions, arrIndices, false));
    ASSERT_EQ(arrPositions.GetCount(), 2);
    EXPECT_EQ(arrIndices[0], 0u);
    EXPECT_EQ(arrIndices[1], 1u);
    EXPECT_EQ(arrIndices[2], 0u);
    EXPECT_EQ(Mesh.GetNumTriangleMeshes(), 1);
    // -0.0 is another position than 0.0.
    bTValArray<bCVector> arrSigned;
    arrSigned.Add(bCVector(0.0f, 0.0f, 0.0f));
    // The two zeros compare equal as floats, so welding by operator== would merge this with the
    // first position and leave two. Three must remain.
    arrSigned.Add(bCVector(-0.0f, 0.0f, 0.0f));
    arrSigned.Add(bCVector(0.0f, 0.0f, 1.0f));
    bTValArray<TSU32> arrSignedIndices;
    for (TSU32 i : {0u, 1u, 2u})
        arrSignedIndices.Add(i);
    ASSERT_TRUE(Mesh.ComputeMesh(arrSigned, arrSignedIndices, false));
    EXPECT_EQ(arrSigned.GetCount(), 3);
    // An index outside the positions cooks nothing.
    bTValArray<TSU32> arrBad;
    for (TSU32 i : {0u, 1u, 7u})
        arrBad.Add(i);
    // Index 7 lies beyond the three positions left in arrSigned. The call has to refuse it, as
    // following it would read outside the array.
    EXPECT_FALSE(Mesh.ComputeMesh(arrSigned, arrBad, false));
    // A hull needs four points.
    bTValArray<TSU32> arrHull;
    for (TSU32 i : {0u, 1u, 2u})
        arrHull.Add(i);
    EXPECT_FALSE(Mesh.ComputeMesh(arrSigned, arrHull, true));
    // Mesh is local to this test and TearDown doesn't know it. The zero below covers both
    // successful calls, so neither may leave a mesh in the SDK.
    Mesh.OnUnloadData();
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
}

// Collision meshes made from render meshes loaded into the graphics
// stand-in, then used by a physics scene.
class CollisionMeshFromMesh : public GfxObjectTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the graphics side is there
        // for as long as m_Mesh holds anything in it.
        GfxObjectTest::SetUp();
        PhysXTest_Reset();
        s_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
        ASSERT_NE(s_pSDK, nullptr);
        eCCollisionMeshResource2::SetSDKAccess(&TestSDK);
        NxSceneDesc Desc;
        m_pScene = s_pSDK->createScene(Desc);
        ASSERT_NE(m_pScene, nullptr);
    }
    void TearDown() override
    {
        // Both resources let go before the SDK and the base fixture are torn down.
        m_Resource.OnUnloadData();
        m_Mesh.OnUnloadData();
        eCCollisionMeshResource2::SetSDKAccess(nullptr);
        if (s_pSDK)
            s_pSDK->release();
        s_pSDK = nullptr;
        GfxObjectTest::TearDown();
    }

    // Two parts in centimetres: a 10 m floor quad at y = 0 (vertices 0-3,
    // indices 0-5) and a triangle 2 m up (vertices 4-6, indices 6-8, which
    // name vertices 4-6 of the buffer); a_u32LastIndex replaces the last index.
    bool LoadMesh(TSU32 a_u32LastIndex = 5)
    {
        std::vector<TSF32> const arrPositions = {-500, 0, -500, 500, 0,   -500, 500, 0,   500, -500, 0,
                                                 500,  0, 200,  0,   100, 200,  0,   100, 200, 100};
        std::vector<TSU32> const arrIndices   = {0, 2, 1, 0, 3, 2, 4, 6, 5};
        // The rows are added in table order, so row 0 becomes sub-mesh 0, the floor, and row 1
        // becomes sub-mesh 1, the raised triangle. The tests rely on these numbers.
        for (TSU32 const * p : {&g_arrParts[0][0], &g_arrParts[1][0]})
        {
            eCSubMesh & Part = m_Mesh.AccessSubMeshes().AddNew();
            Part.SetFirstIndex(p[0]);
            Part.SetIndexCount(p[1]);
            Part.SetFirstVertex(p[2]);
            Part.SetVertexCount(p[3]);
        }
        std::vector<TSU32> arrUsed = arrIndices;
        // By default this puts 5 back and changes nothing. Another value alters only the last
        // corner of the raised triangle, so the floor stays valid.
        arrUsed.back()             = a_u32LastIndex;
        // The 14 zeros are two floats for each of the seven vertices; adding a vertex means adding
        // two more.
        std::string const strBlock =
            SMeshBlock::Triangles(arrPositions, std::vector<TSF32>(14, 0.0f), arrUsed).Version2();
        bCMemoryStream Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("floor._xmsh"));
    }

    // The closest hit of a ray down from (x, 10, z) on a static actor with
    // the resource's triangle mesh a_iMesh; the hit distance, or -1.
    NxReal RayDown(int a_iMesh, NxReal a_fX, NxReal a_fZ)
    {
        NxTriangleMeshShapeDesc Shape;
        Shape.meshData = m_Resource.GetTriangleMesh(a_iMesh);
        NxActorDesc Actor;
        // The descriptor keeps the shape's address, not a copy, so Shape has to live until
        // createActor has run.
        Actor.pushShape(&Shape);
        NxActor * pActor = m_pScene->createActor(Actor);
        EXPECT_NE(pActor, nullptr);
        // A failed actor gives -2, which can't be mistaken for the -1 of a ray that hits nothing.
        if (!pActor)
            return -2;
        NxRaycastHit Hit;
        NxShape *    pHit =
            m_pScene->raycastClosestShape(NxRay(NxVec3(a_fX, 10, a_fZ), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit);
        // The actor must go before the next call, or its mesh would answer later rays. A floor
        // left in the scene would turn the expected miss at (0.1, 0.8) into a hit at 10. The
        // distance is already in Hit, and pHit is only compared with null afterwards.
        m_pScene->releaseActor(*pActor);
        return pHit ? Hit.distance : -1;
    }

    static TSU32 const       g_arrParts[2][4]; // first index, index count, first vertex, vertex count
    eCMyAllocator            m_Allocator;
    NxScene *                m_pScene = nullptr;
    eCMeshResource2          m_Mesh;
    eCCollisionMeshResource2 m_Resource;
};

// Each row has to match the arrays in LoadMesh: six indices and four vertices for the floor, then
// three of each, starting at index 6 and vertex 4.
TSU32 const CollisionMeshFromMesh::g_arrParts[2][4] = {{0, 6, 0, 4}, {6, 3, 4, 3}};

TEST_F(CollisionMeshFromMesh, EachPartBecomesAMeshInMetresThatARayHits)
{
    ASSERT_TRUE(LoadMesh());
    // The second argument asks for convex hulls, the third for the whole mesh as one part, and the
    // last may supply material records. With both flags off and no list, each sub-mesh becomes a
    // triangle mesh of its own.
    ASSERT_TRUE(m_Resource.CreateFromMesh(&m_Mesh, false, false, nullptr));
    ASSERT_EQ(m_Resource.GetNumTriangleMeshes(), 2);
    EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 0);
    EXPECT_FALSE(m_Resource.GetIsConvex());
    // Sub-mesh 1's indices are its own: less its first vertex.
    NxTriangleMesh * pPart = m_Resource.GetTriangleMesh(1);
    ASSERT_EQ(pPart->getCount(0, 0), 3u);
    // Less the first vertex 4, the part's indices 4, 6, 5 are 0, 2, 1. The vertices then stand in
    // the order the indices name them, so vertex 1 is buffer vertex 6, (100, 200, 100) in
    // centimetres, and the index list comes out as 0, 1, 2.
    EXPECT_EQ(pPart->getVertices()[1], NxVec3(1, 2, 1));
    NxU32 const * pTriangle = static_cast<NxU32 const *>(pPart->getTriangles());
    EXPECT_EQ(pTriangle[0], 0u);
    EXPECT_EQ(pTriangle[1], 1u);
    EXPECT_EQ(pTriangle[2], 2u);
    // One zero record per part, one box per part (in the mesh's units), and
    // the sub-meshes' extents follow.
    ASSERT_EQ(m_Resource.GetNumMaterials(), 2);
    // Starts with all bits set, so a zero afterwards can only have come from the resource.
    eSPhysicMaterialInfos Record{0xFF};
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(Record, 1));
    EXPECT_EQ(Record.m_u8Bits, 0);
    ASSERT_EQ(m_Resource.GetSubBoundaries().GetCount(), 2);
    EXPECT_EQ(m_Resource.GetSubBoundaries()[0].GetMin(), bCVector(-500, 0, -500));
    EXPECT_EQ(m_Resource.GetSubBoundaries()[1].GetMax(), bCVector(100, 200, 100));
    // CreateFromMesh also changes its source: it stores each part's box in the render mesh's
    // sub-mesh.
    EXPECT_EQ(m_Mesh.GetSubMeshes()[1].GetExtends().GetMin(), bCVector(0, 200, 0));
    // The floor (5 m from the centre) takes a ray at 4.9 m, not one at 5.1 m.
    EXPECT_EQ(RayDown(0, 4.9f, -4.9f), 10.0f);
    EXPECT_EQ(RayDown(0, 5.1f, 0.0f), -1.0f);
    // The raised triangle: 8 m below the ray's origin.
    EXPECT_EQ(RayDown(1, 0.8f, 0.1f), 8.0f);
    EXPECT_EQ(RayDown(1, 0.1f, 0.8f), -1.0f);
}

TEST_F(CollisionMeshFromMesh, TheWholeMeshIsOnePartAndAGivenListReplacesTheRecords)
{
    ASSERT_TRUE(LoadMesh());
    // Set by hand because the resource takes its overall boundary from the render mesh, as the
    // check of GetBoundary below shows.
    m_Mesh.SetBoundary(bCBox(bCVector(-500, 0, -500), bCVector(500, 200, 500)));
    bTValArray<eSPhysicMaterialInfos> arrMaterials;
    arrMaterials.Add(eSPhysicMaterialInfos{static_cast<TSU8>(eEShapeMaterial_Axe | 0x80)}); // response disabled
    ASSERT_TRUE(m_Resource.CreateFromMesh(&m_Mesh, false, true, &arrMaterials));
    ASSERT_EQ(m_Resource.GetNumTriangleMeshes(), 1);
    // Two floor triangles and the raised one, now in a single mesh.
    EXPECT_EQ(m_Resource.GetTriangleMesh(0)->getCount(0, 1), 3u);
    EXPECT_EQ(m_Resource.GetBoundary().GetMax(), bCVector(500, 200, 500));
    EXPECT_EQ(m_Resource.GetSubBoundaries().GetCount(), 1);
    eSPhysicMaterialInfos Record{};
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(Record, 0));
    EXPECT_EQ(Record.GetMaterial(), eEShapeMaterial_Axe);
    EXPECT_TRUE(Record.IsResponseDisabled());
    EXPECT_EQ(m_Resource.GetNumMaterials(), 1);
    // The raised triangle is closest along a ray through both parts.
    EXPECT_EQ(RayDown(0, 0.8f, 0.1f), 8.0f);
    // A second generation replaces the first: a convex hull of the whole mesh.
    ASSERT_TRUE(m_Resource.CreateFromMesh(&m_Mesh, true, true, nullptr));
    EXPECT_TRUE(m_Resource.GetIsConvex());
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 1);
    EXPECT_EQ(m_Resource.GetSubBoundaries().GetCount(), 1);
    // The triangle mesh of the first generation must be released in the SDK as well, not just
    // dropped from the resource's list.
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
    EXPECT_EQ(s_pSDK->getNbConvexMeshes(), 1u);
}

TEST_F(CollisionMeshFromMesh, AMeshItCannotUseLeavesTheResourceEmpty)
{
    // Sub-mesh 1 names vertex 3, below its first vertex 4 (the mesh itself loads).
    ASSERT_TRUE(LoadMesh(3));
    // Index 3 is valid among the seven vertices of the whole mesh. This success also fills the
    // resource, so the failure that follows has something to clear.
    ASSERT_TRUE(m_Resource.CreateFromMesh(&m_Mesh, false, true, nullptr)); // the whole mesh is sound
    // Taken by parts, index 3 less first vertex 4 falls below zero. Sub-mesh 0 is fine on its own,
    // but one bad part fails the whole call, and the result of the earlier call is gone too.
    EXPECT_FALSE(m_Resource.CreateFromMesh(&m_Mesh, false, false, nullptr));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumMaterials(), 0);
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
    // A mesh without buffers, and physics switched off.
    eCMeshResource2 Empty;
    EXPECT_FALSE(m_Resource.CreateFromMesh(&Empty, false, true, nullptr));
    eCCollisionMeshResource2::SetSDKAccess(nullptr);
    // This mesh succeeded with the same arguments above, so only the missing SDK can be the reason
    // for the refusal.
    EXPECT_FALSE(m_Resource.CreateFromMesh(&m_Mesh, false, true, nullptr));
}

// Runs without a fixture or an SDK: the header properties are plain data and need no physics.
TEST(CollisionMeshResourceHeader, ConvexFlagBoundaryAndSubBoundariesTravelInTheHeaderAndHaveATextForm)
{
    eCCollisionMeshResource2 Resource;
    Resource.SetIsConvex(TSTrue);
    Resource.SetBoundary(bCBox(bCVector(-1.5f, 0.0f, -2.0f), bCVector(0.1f, 3.0f, 2.0f)));
    bTObjArray<bCBox> arrBoxes;
    arrBoxes.Add(bCBox(bCVector(0.0f), bCVector(1.0f, 2.0f, 3.0f)));
    bCBox Empty;
    Empty.Invalidate(); // a box nothing was merged into: its sentinels
    arrBoxes.Add(Empty);
    Resource.SetSubBoundaries(arrBoxes);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, &Resource);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // ReadObject creates the object and hands it over as a base pointer, so the test owns it and
    // has to check its type before the static_cast below.
    std::unique_ptr<bCObjectBase> pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(&eCCollisionMeshResource2::GetThisType()));
    auto const & Read = static_cast<eCCollisionMeshResource2 const &>(*pRead);
    EXPECT_TRUE(Read.GetIsConvex());
    EXPECT_EQ(Read.GetBoundary().GetMin(), bCVector(-1.5f, 0.0f, -2.0f));
    EXPECT_EQ(Read.GetBoundary().GetMax(), bCVector(0.1f, 3.0f, 2.0f));
    ASSERT_EQ(Read.GetSubBoundaries().GetCount(), 2);
    EXPECT_EQ(Read.GetSubBoundaries()[0].GetMax(), bCVector(1.0f, 2.0f, 3.0f));
    // An invalid box must stay invalid on the way through the stream. If it were tidied into an
    // empty box at the origin, a part without geometry would look like a point.
    EXPECT_FALSE(Read.GetSubBoundaries()[1].IsValid());
    // The box's text form, read back.
    bCPropertyTypeBase const * pBoundary =
        eCCollisionMeshResource2::GetThisType().FindPropertyTemplate(bCString("Boundary"));
    ASSERT_NE(pBoundary, nullptr);
    bCString strText;
    ASSERT_TRUE(pBoundary->GetValueAsText(&Resource, strText));
    // The text holds the minimum and then the maximum, x, y, z each. Nine significant digits are
    // enough to restore any float exactly, which is why 0.1f appears as 0.100000001.
    EXPECT_EQ(strText, bCString("-1.5; 0; -2; 0.100000001; 3; 2"));
    eCCollisionMeshResource2 Parsed;
    Resource.SetBoundary(Empty);
    ASSERT_TRUE(pBoundary->GetValueAsText(&Resource, strText));
    // The property comes from the type and not from an object, so the same pointer can read from
    // Resource and write to Parsed.
    ASSERT_TRUE(pBoundary->SetValueFromText(&Parsed, strText));
    EXPECT_FALSE(Parsed.GetBoundary().IsValid());
    // A box needs six numbers; three are refused, not filled up with zeros.
    EXPECT_FALSE(pBoundary->SetValueFromText(&Parsed, bCString("1; 2; 3")));
    // A new resource starts with an empty box at the origin.
    EXPECT_EQ(eCCollisionMeshResource2().GetBoundary().GetMax(), bCVector(0.0f));
    EXPECT_NE(eCCollisionMeshResource2::GetThisType().FindPropertyTemplate(bCString("SubBoundaries")), nullptr);
}
