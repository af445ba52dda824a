// The collision mesh resource: its data block read and written, bad blocks
// that fail the load, physics switched off, welding and cooking.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/admin/ts_myallocator.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_nxresourcestream.h"
#include "platform/physx/ts_physxcontrol.h"

namespace
{
    NxPhysicsSDK * s_pSDK = nullptr;
    NxPhysicsSDK * TestSDK()
    {
        return s_pSDK;
    }

    class eCTestCollisionMesh : public eCCollisionMeshResource2
    {
    public:
        using eCCollisionMeshResource2::ComputeMesh;
    };

    class CollisionMeshResource : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            s_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(s_pSDK, nullptr);
            eCCollisionMeshResource2::SetSDKAccess(&TestSDK);
        }
        void TearDown() override
        {
            m_Resource.OnUnloadData();
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            if (s_pSDK)
                s_pSDK->release();
            s_pSDK = nullptr;
        }

        // A block: one two-triangle mesh, one tetrahedron hull, the records.
        static std::string Block(std::vector<std::vector<TSU8>> const & a_arrRecords)
        {
            bCMemoryStream     Out;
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
            TSU32 u32Records = static_cast<TSU32>(a_arrRecords.size());
            Out.Write(&u32Records, 4);
            for (auto const & r : a_arrRecords)
                Out.Write(r.data(), static_cast<TSU32>(r.size()));
            Out.SetPosition(0, bEStreamSeekMode_Begin);
            std::string str(static_cast<size_t>(Out.GetSize()), '\0');
            Out.Read(str.data(), static_cast<TSU32>(str.size()));
            return str;
        }
        bool Read(eCCollisionMeshResource2 & a_Resource, std::string const & a_strBlock)
        {
            bCMemoryStream In;
            In.Write(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
            In.SetPosition(0, bEStreamSeekMode_Begin);
            return a_Resource.ReadData(In);
        }

        eCMyAllocator            m_Allocator;
        eCCollisionMeshResource2 m_Resource;
    };

    // The offsets of a block made by Block: the triangle mesh's header and
    // counts, the convex mesh's count, the material count.
    size_t const g_TriangleHeader = 4;
    size_t const g_ConvexCount    = 4 + 12 + 8 + 48 + 24;
    size_t const g_MaterialCount  = g_ConvexCount + 4 + 12 + 4 + 48;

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
    EXPECT_EQ(m_Resource.GetTriangleMesh(-1), nullptr);
    EXPECT_EQ(m_Resource.GetTriangleMesh(m_Resource.GetNumTriangleMeshes()), nullptr);
    EXPECT_NE(m_Resource.GetConvexMesh(0), nullptr);
    EXPECT_EQ(m_Resource.GetConvexMesh(1), nullptr);
    eSPhysicMaterialInfos m{};
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(m, 0));
    EXPECT_EQ(m.GetMaterial(), 20);
    EXPECT_TRUE(m.IsIgnoredByTraceRay());
    EXPECT_FALSE(m.IsCollisionDisabled());
    EXPECT_TRUE(m.IsResponseDisabled());
    // Bits above those named are masked.
    ASSERT_TRUE(m_Resource.GetIndexedMaterial(m, 1));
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
    EXPECT_EQ(pMesh->getCount(0, 1), 2u);
    EXPECT_EQ(pMesh->getVertices()[2], NxVec3(1, 0, 1));
    Copy.OnUnloadData();
}

TEST_F(CollisionMeshResource, ABrokenBlockFailsTheLoadAndKeepsNothing)
{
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
    EXPECT_TRUE(Read(m_Resource, Good));
}

TEST_F(CollisionMeshResource, WithPhysicsDisabledALoadSucceedsWithNothingInIt)
{
    eCCollisionMeshResource2::SetSDKAccess(nullptr);
    EXPECT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}})));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumConvexMeshes(), 0);
    EXPECT_EQ(m_Resource.GetNumMaterials(), 0);
    // Enabling physics later fills nothing until the data is read again.
    eCCollisionMeshResource2::SetSDKAccess(&TestSDK);
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 0);
    EXPECT_TRUE(Read(m_Resource, Block({{20, 1, 0, 1}})));
    EXPECT_EQ(m_Resource.GetNumTriangleMeshes(), 1);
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
    ASSERT_TRUE(Mesh.ComputeMesh(arrPositions, arrIndices, false));
    ASSERT_EQ(arrPositions.GetCount(), 2);
    EXPECT_EQ(arrIndices[0], 0u);
    EXPECT_EQ(arrIndices[1], 1u);
    EXPECT_EQ(arrIndices[2], 0u);
    EXPECT_EQ(Mesh.GetNumTriangleMeshes(), 1);
    // -0.0 is another position than 0.0.
    bTValArray<bCVector> arrSigned;
    arrSigned.Add(bCVector(0.0f, 0.0f, 0.0f));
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
    EXPECT_FALSE(Mesh.ComputeMesh(arrSigned, arrBad, false));
    // A hull needs four points.
    bTValArray<TSU32> arrHull;
    for (TSU32 i : {0u, 1u, 2u})
        arrHull.Add(i);
    EXPECT_FALSE(Mesh.ComputeMesh(arrSigned, arrHull, true));
    Mesh.OnUnloadData();
    EXPECT_EQ(s_pSDK->getNbTriangleMeshes(), 0u);
}
