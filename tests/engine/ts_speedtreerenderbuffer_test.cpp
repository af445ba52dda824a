// The tree render buffer on the recording device: the branch and frond
// vertices of every copy with their copy numbers, the index runs of the
// levels, culling and the draw description, the kinds that get no visual
// (no strip, a tree the kit refused, no device), a rebuild, and the
// batched drawing of queued instances.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"

#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreerenderbuffer.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "platform/speedtree/ts_speedtree.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_animationtesting.h"

namespace
{
    // A branch geometry of a_u32Vertices vertices on a line, their
    // binormals alternately with and against normal x tangent, and one
    // strip per level (each a prefix of level 0's).
    void TreeLine(TreeKit::BranchGeometry & a_Geo, TSU32 a_u32Vertices, std::vector<TSU32> const & a_arrCounts)
    {
        // Each array gets its values for the vertex in the same turn, so all of them stay complete
        // and in step. The values vary with v where a test must tell vertices apart: y is v % 2
        // and the wind matrix v % 3.
        for (TSU32 v = 0; v < a_u32Vertices; ++v)
        {
            // Small on purpose: the load scales positions by 100, so vertex 1 at 0.01 is later
            // expected at 1.0, and its y of 1 at 100.
            float const fX = static_cast<float>(v) * 0.01f;
            a_Geo.m_arrPositions.insert(a_Geo.m_arrPositions.end(), {fX, static_cast<float>(v % 2), 0.0f});
            a_Geo.m_arrNormals.insert(a_Geo.m_arrNormals.end(), {0.0f, 0.0f, 1.0f});
            a_Geo.m_arrTangents.insert(a_Geo.m_arrTangents.end(), {1.0f, 0.0f, 0.0f});
            // normal x tangent = (0, 1, 0)
            a_Geo.m_arrBinormals.insert(a_Geo.m_arrBinormals.end(), {0.0f, v % 2 ? -1.0f : 1.0f, 0.0f});
            a_Geo.m_arrTexCoords.insert(a_Geo.m_arrTexCoords.end(), {fX, 0.25f});
            a_Geo.m_arrWindWeights.push_back(0.5f);
            a_Geo.m_arrWindMatrixIndices.push_back(static_cast<std::uint8_t>(v % 3));
            a_Geo.m_arrScalars.push_back(2.0f);
        }
        // Comes back as the buffer's geometry scalar and as the second float of a branch
        // instance's data when drawing.
        a_Geo.m_fScalar = 7.0f;
        std::vector<std::uint32_t> arrStrip;
        // Indices wrap at the vertex count, so a strip may be longer than the line. Without counts
        // the strip stays empty and no level is added, which gives a geometry with vertices but
        // nothing to draw.
        for (TSU32 i = 0; i < (a_arrCounts.empty() ? 0 : a_arrCounts[0]); ++i)
            arrStrip.push_back(i % a_u32Vertices);
        // Each level copies the first n indices of the level 0 strip. No later count may exceed
        // the first, or the range would run past the strip's end.
        for (TSU32 n : a_arrCounts)
            a_Geo.m_arrLevels.push_back({std::vector<std::uint32_t>(arrStrip.begin(), arrStrip.begin() + n)});
    }

    class TreeRenderBufferTest : public GfxObjectTest
    {
    protected:
        // The kit keeps global state, such as the texture flip that a load turns on, so it is
        // reset before and after each test. The admin is created before it is published, and in
        // TearDown withdrawn before it is shut down, so the instance pointer does not name an
        // admin that is not ready.
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            TreeKit::ResetGlobals();
            m_Admin.Create();
            eCSpeedTreeAdmin::SetInstance(&m_Admin);
        }
        void TearDown() override
        {
            eCSpeedTreeAdmin::SetInstance(nullptr);
            m_Admin.Shutdown();
            TreeKit::ResetGlobals();
            GfxObjectTest::TearDown();
        }
        // Writes the model as a tree file in memory and reads it through the wrapper, so the tests
        // see what the kit makes of a file, scaling and texture flip included, rather than the raw
        // model. False means the read was refused.
        bool Load(TreeKit::TreeModel const & a_Model)
        {
            std::vector<unsigned char> arrFile;
            TreeKit::SpeedTreeRT::WriteTree(a_Model, arrFile);
            return m_Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size()));
        }
        // Copies a_nCount elements from the start of the locked buffer. Nothing checks the count
        // against the buffer's size, so the caller must not ask for more than was built, and T
        // must match the stream's layout. Null data or a failed lock gives an empty vector, which
        // is why callers assert the size before indexing.
        template <typename T> static std::vector<T> Read(eCGfxVertexData * a_pData, std::size_t a_nCount)
        {
            std::vector<T> arrOut(a_nCount);
            TSU8 *         pBytes = nullptr;
            if (!a_pData || a_pData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok || !pBytes)
                return {};
            std::memcpy(arrOut.data(), pBytes, a_nCount * sizeof(T));
            a_pData->UnlockBuffer();
            return arrOut;
        }
        // The indices are read as 32-bit values, under the same rule for the count. An empty
        // result then fails the comparison with the expected list.
        static std::vector<TSU32> Indices(eCGfxVisual & a_Visual, std::size_t a_nCount)
        {
            eCGfxIndexData * pData = nullptr;
            a_Visual.GetAttachedIndexData(pData);
            std::vector<TSU32> arrOut(a_nCount);
            TSU8 *             pBytes = nullptr;
            if (!pData || pData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok || !pBytes)
                return {};
            std::memcpy(arrOut.data(), pBytes, a_nCount * sizeof(TSU32));
            pData->UnlockBuffer();
            return arrOut;
        }

        eCSpeedTreeAdmin     m_Admin;
        eCWraper_SpeedTreeRT m_Wrapper;
    };
} // namespace

TEST_F(TreeRenderBufferTest, BranchesHoldEveryCopyWithItsNumberAndTheLevelsShareRunsOfEqualCounts)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    TreeKit::TreeModel Model;
    // 1,000 vertices of 60 bytes: 500000 / 60000 + 1 = 9 copies; levels of
    // 6, 4, 4 and 0 indices.
    TreeLine(Model.m_Branches, 1000, {6, 4, 4, 0});
    ASSERT_TRUE(Load(Model));
    // A local, so it is destroyed when the test body ends, before TearDown shuts the admin down.
    eCBuffer Buffer;
    ASSERT_TRUE(Buffer.Create(&m_Wrapper));
    ASSERT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Fronds)) << "a kind without vertices gets no visual";
    EXPECT_EQ(Buffer.GetVertexCount(eCBuffer::eEGeometryType_Branches), 1000u);
    ASSERT_EQ(Buffer.GetCopiesPerBatch(eCBuffer::eEGeometryType_Branches), 9u);
    EXPECT_EQ(Buffer.GetGeometryScalar(eCBuffer::eEGeometryType_Branches), 7.0f);

    // Levels 1 and 2 share one run; the empty level takes the last start.
    struct SLevel
    {
        // A run holds all copies of one level's strip, with two joining indices between
        // neighbours. Level 0 takes 9 * 6 + 8 * 2 = 70 indices, which is 9 * 8 - 2, so the next
        // run starts at 70.
        TSU32 m_u32Count, m_u32Start;
    } const arrLevels[] = {{6, 0}, {4, 9 * 8 - 2}, {4, 9 * 8 - 2}, {0, 9 * 8 - 2}};
    for (TSU32 l = 0; l < 4; ++l)
    {
        EXPECT_EQ(Buffer.GetIndexCount(eCBuffer::eEGeometryType_Branches, l), arrLevels[l].m_u32Count) << l;
        EXPECT_EQ(Buffer.GetIndexStart(eCBuffer::eEGeometryType_Branches, l), arrLevels[l].m_u32Start) << l;
    }
    eCGfxVisual & Visual = *Buffer.GetVisual(eCBuffer::eEGeometryType_Branches);
    // Copies joined by the last index of one and the first of the next.
    std::vector<TSU32> const arrIndices  = Indices(Visual, 16);
    // Each copy's indices are raised by its number times 1000. The doubled indices at a joint form
    // triangles without area, which draw nothing. Six indices and two joining ones put the next
    // copy at position 8, an even one, so its triangles keep their winding and culling treats all
    // copies alike.
    std::vector<TSU32> const arrExpected = {0, 1, 2, 3, 4, 5, 5, 1000, 1000, 1001, 1002, 1003, 1004, 1005, 1005, 2000};
    EXPECT_EQ(arrIndices, arrExpected);

    eCGfxVertexData * pVertices = nullptr;
    eCGfxVertexData * pCopies   = nullptr;
    // Stream 0 carries the vertices and stream 1 one float per vertex, the number of the copy it
    // belongs to. The copies are otherwise byte for byte the same, so that number is what lets a
    // shader pick the instance's constants.
    Visual.GetAttachedVertexData(0, pVertices);
    Visual.GetAttachedVertexData(1, pCopies);
    ASSERT_NE(pVertices, nullptr);
    ASSERT_NE(pCopies, nullptr);
    EXPECT_EQ(Visual.GetStreamStride(0), 60u);
    EXPECT_EQ(Visual.GetStreamStride(1), 4u);
    std::vector<eCBuffer::eSBranchFrondVertex> const arrVertices =
        Read<eCBuffer::eSBranchFrondVertex>(pVertices, 9 * 1000);
    ASSERT_EQ(arrVertices.size(), 9000u);
    // Vertex 1 of copy 0 rather than vertex 0: its x, y and wind matrix index are not zero and its
    // binormal is the turned one, so a field left unwritten would be noticed.
    eCBuffer::eSBranchFrondVertex const & First = arrVertices[1];
    EXPECT_FLOAT_EQ(First.m_afPosition[0], 1.0f) << "the kit's scaled coordinate";
    EXPECT_FLOAT_EQ(First.m_afPosition[1], 100.0f);
    EXPECT_EQ(First.m_afNormal[2], 1.0f);
    EXPECT_EQ(First.m_afTangent[0], 1.0f);
    EXPECT_EQ(First.m_u32Handedness, 0xFF000000u) << "a binormal against normal x tangent";
    EXPECT_EQ(arrVertices[2].m_u32Handedness, 0u);
    EXPECT_EQ(First.m_fScalar, 2.0f);
    EXPECT_EQ(First.m_fWindWeight, 0.5f);
    EXPECT_EQ(First.m_au8WindMatrix[0], 1);
    EXPECT_EQ(std::memcmp(&arrVertices[8 * 1000 + 1], &First, sizeof(First)), 0) << "the last copy is the first's";
    std::vector<TSF32> const arrNumbers = Read<TSF32>(pCopies, 9 * 1000);
    ASSERT_EQ(arrNumbers.size(), 9000u);
    // The vertices on both sides of the first copy boundary, and the very last one: 999 still
    // belongs to copy 0, 1000 starts copy 1, and 8999 ends copy 8.
    EXPECT_EQ(arrNumbers[999], 0.0f);
    EXPECT_EQ(arrNumbers[1000], 1.0f);
    EXPECT_EQ(arrNumbers[8999], 8.0f);

    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    Visual.GetDrawCallDescription(DrawCall);
    EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleStrip);
    EXPECT_EQ(DrawCall.m_u32VertexCount, 9000u);
    // Starts with a value other than the expected one, so the check fails if the call leaves it
    // alone.
    eCGfxShared::eECullingMode enuCulling = eCGfxShared::eECullingMode_None;
    Visual.GetCullingMode(enuCulling);
    EXPECT_EQ(enuCulling, eCGfxShared::eECullingMode_CCW);
    eCGfxVertexDecl * pDecl = nullptr;
    Visual.GetAttachedVertexDecl(pDecl);
    EXPECT_EQ(pDecl, m_Admin.GetBranchFrondVertexDecl()) << "the module's shared declaration";

    // A rebuild replaces the visual; destroying leaves none.
    ASSERT_TRUE(Buffer.CreateGeometry());
    EXPECT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    // Destroying clears the bookkeeping with the visual: the copies per batch fall back to 0, so a
    // stale count cannot be taken for geometry.
    EXPECT_TRUE(Buffer.DestroyGeometry());
    EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    EXPECT_EQ(Buffer.GetCopiesPerBatch(eCBuffer::eEGeometryType_Branches), 0u);
}

TEST_F(TreeRenderBufferTest, FrondsWriteEveryLevelAndAreNotCulled)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    TreeKit::TreeModel Model;
    // 30 vertices: 50 copies; every frond level written, equal counts too.
    TreeLine(Model.m_Fronds, 30, {5, 5});
    ASSERT_TRUE(Load(Model));
    eCBuffer Buffer;
    ASSERT_TRUE(Buffer.Create(&m_Wrapper));
    ASSERT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Fronds));
    EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    // A copy takes 30 * 60 = 1800 bytes, and 500000 / 1800 + 1 would be 278 copies; 50 is the most
    // a batch gets.
    EXPECT_EQ(Buffer.GetCopiesPerBatch(eCBuffer::eEGeometryType_Fronds), 50u);
    // Level 1 has the same count as level 0 and still gets a run of its own, after 50 * 5 indices
    // and 49 * 2 joining ones, so it starts at 348. Branches would have shared the run.
    EXPECT_EQ(Buffer.GetIndexStart(eCBuffer::eEGeometryType_Fronds, 1), 50u * 7u - 2u);
    eCGfxShared::eECullingMode enuCulling = eCGfxShared::eECullingMode_CCW;
    Buffer.GetVisual(eCBuffer::eEGeometryType_Fronds)->GetCullingMode(enuCulling);
    EXPECT_EQ(enuCulling, eCGfxShared::eECullingMode_None);
}

TEST_F(TreeRenderBufferTest, NoStripTooManyVerticesOrNoDeviceLeaveNoVisual)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    // Vertices but no strip at level 0: nothing to draw, and no failure.
    {
        TreeKit::TreeModel Model;
        TreeLine(Model.m_Branches, 10, {});
        ASSERT_TRUE(Load(Model));
        eCBuffer Buffer;
        // An empty kind counts as success, so the result of Create alone does not tell whether a
        // visual exists; HasGemoetry has to be asked.
        EXPECT_TRUE(Buffer.Create(&m_Wrapper));
        EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    }
    // More vertices than one draw can index: the kit refuses the file, so
    // the wrapper holds no tree and the buffer builds nothing.
    {
        TreeKit::TreeModel Model;
        TreeLine(Model.m_Branches, 70000, {3});
        EXPECT_FALSE(Load(Model));
        eCBuffer Buffer;
        EXPECT_FALSE(Buffer.Create(&m_Wrapper));
        EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
    }
    // Without a device the buffers cannot be made: Create fails and keeps nothing.
    {
        TreeKit::TreeModel Model;
        TreeLine(Model.m_Branches, 10, {4});
        ASSERT_TRUE(Load(Model));
        // The device is taken away after loading, so that building the buffers is the step that
        // fails. The checks up to the restore are EXPECTs, which do not leave the test, so the
        // device is put back even when one of them fails.
        eCTestContextAdmin::SetDevice(nullptr);
        eCBuffer Buffer;
        EXPECT_FALSE(Buffer.Create(&m_Wrapper));
        EXPECT_FALSE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
        eCTestContextAdmin::SetDevice(m_pDevice);
    }
    // Without a tree nothing is made.
    eCWraper_SpeedTreeRT Empty;
    eCBuffer             Buffer;
    EXPECT_FALSE(Buffer.Create(&Empty));
    // Accepts either result of CreateGeometry as long as no branch visual comes out of it.
    EXPECT_FALSE(Buffer.CreateGeometry() && Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
}

TEST_F(TreeRenderBufferTest, LeafCardsAreFourCornersAndTwoTrianglesAndLeafMeshesTheirMeshLevelAfterLevel)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    TreeKit::TreeModel Model;
    // Card record 0 a card, record 1 a leaf mesh; level 0 holds two cards
    // and a mesh leaf, level 1 none, level 2 one card.
    TreeKit::LeafCard Card;
    Card.m_fWidth            = 0.5f;
    Card.m_fHeight           = 0.25f;
    Card.m_afPivot[0]        = 0.5f;
    Card.m_afPivot[1]        = 0.75f;
    Card.m_afAngleOffsets[0] = 90.0f;
    Card.m_afAngleOffsets[1] = 180.0f;
    // Four pairs of u and v, one per corner. Corner 1 starts at element 2, hence the 0.2 expected
    // for its u.
    for (int k = 0; k < 8; ++k)
        Card.m_afTexCoords[k] = 0.1f * static_cast<float>(k);
    // The mesh record keeps the card's size and pivot and adds one triangle. Its flag is what
    // moves leaves using it from the card buffer to the mesh buffer.
    TreeKit::LeafCard Mesh     = Card;
    Mesh.m_bHasMesh            = true;
    Mesh.m_Mesh.m_arrPositions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    Mesh.m_Mesh.m_arrIndices   = {0, 1, 2};
    Model.m_arrCards           = {Card, Mesh};
    // Normal (0, 0, 1) x tangent (1, 0, 0) is (0, 1, 0), so a binormal y of 1 agrees with it and
    // -1 stands against it. The map index chooses the record: 0 the card, 1 the mesh.
    auto MakeLeaf              = [](float a_fX, std::uint32_t a_u32Map, float a_fBinormal)
    {
        TreeKit::Leaf Leaf;
        Leaf.m_afCentre[0]       = a_fX;
        Leaf.m_afNormals[0][2]   = 1.0f;
        Leaf.m_afTangents[0][0]  = 1.0f;
        Leaf.m_afBinormals[0][1] = a_fBinormal;
        Leaf.m_u32MapIndex       = a_u32Map;
        Leaf.m_fWindWeight       = 0.75f;
        Leaf.m_u8WindMatrixIndex = 2;
        return Leaf;
    };
    // The centres name the leaves: after scaling by 100 they are 1, 2, 3 and 4, which shows below
    // which leaf a vertex came from.
    Model.m_arrLeafLevels  = {{MakeLeaf(0.01f, 0, 1.0f), MakeLeaf(0.02f, 1, 1.0f), MakeLeaf(0.03f, 0, -1.0f)},
                              {},
                              {MakeLeaf(0.04f, 0, 1.0f)}};
    Model.m_arrLeafScalars = {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    ASSERT_TRUE(Load(Model));
    eCBuffer Buffer;
    ASSERT_TRUE(Buffer.Create(&m_Wrapper));
    ASSERT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_LeafCards));
    EXPECT_EQ(Buffer.GetVertexCount(eCBuffer::eEGeometryType_LeafCards), 12u) << "three cards of four corners";
    TSU32 const u32Copies = Buffer.GetCopiesPerBatch(eCBuffer::eEGeometryType_LeafCards);
    EXPECT_EQ(u32Copies, 50u);
    struct SLevel
    {
        // Level 0 has two cards of 6 indices, and 50 copies of them fill 600. Triangle lists need
        // no joining indices, so level 2 starts at exactly 12 * 50. The empty level 1 adds nothing
        // and keeps the start of the level before it.
        TSU32 m_u32Count, m_u32Start;
    } const arrLevels[] = {{12, 0}, {0, 0}, {6, 12 * 50}};
    for (TSU32 l = 0; l < 3; ++l)
    {
        EXPECT_EQ(Buffer.GetIndexCount(eCBuffer::eEGeometryType_LeafCards, l), arrLevels[l].m_u32Count) << l;
        EXPECT_EQ(Buffer.GetIndexStart(eCBuffer::eEGeometryType_LeafCards, l), arrLevels[l].m_u32Start) << l;
    }
    eCGfxVisual &            Visual     = *Buffer.GetVisual(eCBuffer::eEGeometryType_LeafCards);
    // All of level 0's run and the first copy of level 2's card.
    std::vector<TSU32> const arrIndices = Indices(Visual, 50 * 12 + 6);
    // Level 0, copy 0: cards at 0 and 4; copy 1 starts at V = 12.
    std::vector<TSU32> const arrFirst(arrIndices.begin(), arrIndices.begin() + 18);
    // Copies lie 12 vertices apart although level 0 uses 8, since each copy holds the cards of all
    // levels.
    EXPECT_EQ(arrFirst, (std::vector<TSU32>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6, 12, 13, 15, 15, 13, 14}));
    // Level 2's card follows the eight vertices of level 0.
    std::vector<TSU32> const arrLevel2(arrIndices.begin() + 600, arrIndices.end());
    EXPECT_EQ(arrLevel2, (std::vector<TSU32>{8, 9, 11, 11, 9, 10}));

    eCGfxVertexData * pVertices = nullptr;
    Visual.GetAttachedVertexData(0, pVertices);
    EXPECT_EQ(Visual.GetStreamStride(0), 88u);
    std::vector<eCBuffer::eSLeafCardVertex> const arrVertices = Read<eCBuffer::eSLeafCardVertex>(pVertices, 12);
    ASSERT_EQ(arrVertices.size(), 12u);
    eCBuffer::eSLeafCardVertex const & Corner1 = arrVertices[1];
    EXPECT_FLOAT_EQ(Corner1.m_afPosition[0], 1.0f) << "the leaf's scaled centre";
    EXPECT_EQ(Corner1.m_afNormal[2], 1.0f);
    EXPECT_EQ(Corner1.m_u32Handedness, 0u);
    // Vertex 4 belongs to the third leaf: the second is a mesh leaf and takes no place among the
    // cards.
    EXPECT_EQ(arrVertices[4].m_u32Handedness, 0xFF000000u) << "the third leaf's binormal points against";
    EXPECT_FLOAT_EQ(Corner1.m_afTexCoord[0], 0.2f);
    // The first value is the corner's number; the two after it are the card's width and height.
    // The height goes the same way as the width: 0.25 * 100 * 100 = 2500.
    EXPECT_EQ(Corner1.m_afCorner[0], 1.0f);
    EXPECT_FLOAT_EQ(Corner1.m_afCorner[1], 5000.0f) << "the card width, scaled to 50 by the kit, times 100";
    EXPECT_FLOAT_EQ(Corner1.m_afCorner[2], 2500.0f);
    EXPECT_EQ(Corner1.m_afCorner[3], 0.0f);
    EXPECT_EQ(Corner1.m_fWindWeight, 0.75f);
    EXPECT_EQ(Corner1.m_au8WindMatrix[0], 2);
    // Corner 1 lies at (0.5, -0.5): pivot - 0.5 + corner.
    EXPECT_FLOAT_EQ(Corner1.m_afPivot[0], 0.5f);
    EXPECT_FLOAT_EQ(Corner1.m_afPivot[1], -0.25f);
    // The card's angle offsets go in as degrees and arrive as radians: 90 becomes pi / 2 and 180
    // becomes pi.
    EXPECT_FLOAT_EQ(Corner1.m_afPivot[2], 3.14159265f / 2.0f);
    EXPECT_FLOAT_EQ(Corner1.m_afPivot[3], 3.14159265f);
    EXPECT_FLOAT_EQ(arrVertices[8].m_afPosition[0], 4.0f) << "level 2's card after level 0's";

    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    Visual.GetDrawCallDescription(DrawCall);
    EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleList);
    eCGfxVertexDecl * pDecl = nullptr;
    Visual.GetAttachedVertexDecl(pDecl);
    EXPECT_EQ(pDecl, m_Admin.GetLeafCardVertexDecl());

    // The mesh leaf of level 0: its three vertices and its triangle, copy
    // after copy.
    ASSERT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_LeafMeshes));
    EXPECT_EQ(Buffer.GetVertexCount(eCBuffer::eEGeometryType_LeafMeshes), 3u);
    EXPECT_EQ(Buffer.GetCopiesPerBatch(eCBuffer::eEGeometryType_LeafMeshes), 50u);
    EXPECT_EQ(Buffer.GetIndexCount(eCBuffer::eEGeometryType_LeafMeshes, 0), 3u);
    EXPECT_EQ(Buffer.GetIndexCount(eCBuffer::eEGeometryType_LeafMeshes, 2), 0u);
    eCGfxVisual &            Meshes       = *Buffer.GetVisual(eCBuffer::eEGeometryType_LeafMeshes);
    std::vector<TSU32> const arrMeshIndex = Indices(Meshes, 6);
    // Mesh copies follow each other without joining indices, each raised by the 3 vertices of one
    // copy.
    EXPECT_EQ(arrMeshIndex, (std::vector<TSU32>{0, 1, 2, 3, 4, 5}));
    eCGfxVertexData * pMeshVertices = nullptr;
    Meshes.GetAttachedVertexData(0, pMeshVertices);
    EXPECT_EQ(Meshes.GetStreamStride(0), 96u);
    std::vector<eCBuffer::eSLeafMeshVertex> const arrMesh = Read<eCBuffer::eSLeafMeshVertex>(pMeshVertices, 3);
    ASSERT_EQ(arrMesh.size(), 3u);
    EXPECT_FLOAT_EQ(arrMesh[1].m_afPosition[0], 2.0f) << "the mesh leaf's centre";
    EXPECT_FLOAT_EQ(arrMesh[1].m_afOffset[0], 100.0f)
        << "the mesh vertex (1, 0, 0), which the kit leaves unscaled, times 100";
    EXPECT_EQ(arrMesh[1].m_afOffset[1], 0.0f);
    EXPECT_EQ(arrMesh[1].m_afOffset[3], 1.0f) << "map index 1";
    EXPECT_EQ(arrMesh[1].m_fWindWeight, 0.75f);
    // The leaf's frame: x and z of its tangent (1, 0, 0), normal (0, 0, 1)
    // and binormal (0, 1, 0).
    EXPECT_EQ(arrMesh[1].m_afFrameX[0], 1.0f);
    EXPECT_EQ(arrMesh[1].m_afFrameZ[1], 1.0f);
    EXPECT_EQ(arrMesh[1].m_afFrameZ[2], 0.0f);
    eCGfxShared::eSGfxDrawCallDesc MeshDraw;
    Meshes.GetDrawCallDescription(MeshDraw);
    EXPECT_EQ(MeshDraw.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleList);
    Meshes.GetAttachedVertexDecl(pDecl);
    EXPECT_EQ(pDecl, m_Admin.GetLeafMeshVertexDecl());
}

// Drawing the queued instances: batches, their draw descriptions and the
// per-slot constants, seen through a shader that records what drawing asks
// of it.
namespace
{
    class TreeDrawShader : public eCShaderDefault
    {
    public:
        // What was collected for one batch. A slot entry is added per instance, so the length of
        // m_arrSlots is the number of trees drawn, and m_arrData holds twice as many floats.
        struct SDraw
        {
            TSU32              m_u32Vertices   = 0;
            TSU32              m_u32Primitives = 0;
            TSU32              m_u32Start      = 0;
            TSU32              m_u32Frequency  = 0;
            bool               m_bSpecial      = false;
            std::vector<TSI32> m_arrSlots;  // slots given a matrix since the last draw
            std::vector<float> m_arrAlphas; // the global alpha of those slots
            std::vector<float> m_arrData;   // the instance vector of those slots, two floats each
        };

        // Also marks that an instance has joined the open batch, which SetGlobalAlpha relies on to
        // tell its two uses apart.
        void SetWorldMatrix(bCMatrix const &, TSI32 a_iSlot) override { m_Open.m_arrSlots.push_back(a_iSlot); }
        // Depends on the matrix of an instance being set before its alpha. An alpha for slot 0
        // that comes while no matrix has been recorded is taken as the setting made ahead of the
        // batch, and is kept out of the per-slot list.
        void SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot) override
        {
            if (a_iSlot == 0 && m_Open.m_arrSlots.empty())
                m_fSlot0Alpha = a_fAlpha; // set before any instance joined
            else
                m_Open.m_arrAlphas.push_back(a_fAlpha);
        }
        void SetSpeedTreeInstanceData(bCVector2 const & a_vecData, TSI32) override
        {
            m_Open.m_arrData.push_back(a_vecData[0]);
            m_Open.m_arrData.push_back(a_vecData[1]);
        }
        // Offers a single pass whatever is asked, so each batch ends in one recorded draw and the
        // number of draws equals the number of batches.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override
        {
            Record(false);
            return true;
        }
        // The depth pass arrives here and the lit pass in ExecutePass; the flag kept in the record
        // lets a test tell which of them drew.
        bool ExecuteSpecialPass(bool) override
        {
            Record(true);
            return true;
        }

        // Borrowed from the render buffer, not owned. It must be the visual of the kind being
        // drawn, since the recorded numbers are read from it.
        eCGfxVisual *      m_pVisual     = nullptr;
        // -1 means that no alpha was set ahead of a batch.
        float              m_fSlot0Alpha = -1.0f;
        std::vector<SDraw> m_arrDraws;

    private:
        // Reads the visual's draw description at the moment the pass runs, so it records what the
        // buffer had set for this batch. The open record is then stored and replaced by a fresh
        // one, and constants set from here on count for the next batch.
        void Record(bool a_bSpecial)
        {
            eCGfxShared::eSGfxDrawCallDesc Desc;
            if (m_pVisual)
                m_pVisual->GetDrawCallDescription(Desc);
            m_Open.m_u32Vertices   = Desc.m_u32VertexCount;
            m_Open.m_u32Primitives = Desc.m_u32PrimitiveCount;
            m_Open.m_u32Start      = Desc.m_u32StartIndex;
            m_Open.m_u32Frequency  = m_pVisual ? m_pVisual->GetStreamSourceFrequency(0) : 0;
            m_Open.m_bSpecial      = a_bSpecial;
            m_arrDraws.push_back(m_Open);
            m_Open = SDraw();
        }
        SDraw m_Open;
    };

    // The resources (the buffer makes its materials) and the recording device.
    class TreeDrawTest : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // The base class may have ended the set-up. The device pointers are then still null,
            // which is why TearDown tests them before use.
            if (SetUpStopped())
                return;
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            m_pD3D = m_pDevice->GetHandle();
            eCTestContextAdmin::SetDevice(m_pDevice);
            // The scene stays open for the whole test and is closed in TearDown, before the device
            // is released.
            m_pD3D->BeginScene();
            TreeKit::ResetGlobals();
            m_Admin.Create();
            eCSpeedTreeAdmin::SetInstance(&m_Admin);
        }
        void TearDown() override
        {
            // Instances, buffer and wrapper go first, while the admin and the device still exist.
            // Objects kept beyond this point could still hold the device, and the Release below
            // would then not return 0.
            m_arrInstances.clear();
            m_pBuffer.reset();
            m_Wrapper.Destroy();
            eCSpeedTreeAdmin::SetInstance(nullptr);
            m_Admin.Shutdown();
            TreeKit::ResetGlobals();
            CAnimationTest::TearDown();
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pD3D)
                m_pD3D->EndScene();
            if (m_pDevice)
            {
                // Both this count and the live object count that follows turn a leaked reference
                // into a test failure.
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
        }
        bool Load(TreeKit::TreeModel const & a_Model)
        {
            std::vector<unsigned char> arrFile;
            TreeKit::SpeedTreeRT::WriteTree(a_Model, arrFile);
            return m_Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size()));
        }
        // The buffer of the model, with a recording shader of the kind's
        // transformation (or another) in the kind's material.
        TreeDrawShader * Build(TreeKit::TreeModel const & a_Model, eCSpeedTreeRenderBuffer::eEGeometryType a_enuType,
                               eEShaderMaterialTransformation a_enuTransformation)
        {
            EXPECT_TRUE(Load(a_Model));
            m_pBuffer = std::make_unique<eCSpeedTreeRenderBuffer>();
            EXPECT_TRUE(m_pBuffer->Create(&m_Wrapper));
            eCMaterialResource2 * pMaterial = m_pBuffer->GetMaterial(a_enuType);
            EXPECT_NE(pMaterial, nullptr);
            if (!pMaterial)
                return nullptr;
            // The test's own reference is dropped once the material has the shader. The pointer
            // handed back is therefore borrowed and can be used as long as the material keeps the
            // shader, which means until m_pBuffer is replaced or reset.
            auto * pShader = new TreeDrawShader;
            pShader->SetTransformationType(a_enuTransformation);
            pShader->m_pVisual = m_pBuffer->GetVisual(a_enuType);
            pMaterial->SetShader(pShader);
            pShader->ReleaseReference();
            return pShader;
        }
        // An instance of the model at the level.
        eCWraper_SpeedTreeRT * Instance(TSF32 a_fLevel)
        {
            // Held through unique_ptr, so the address given to the queue stays valid while the
            // vector grows. The instances of all cases stay alive until TearDown.
            m_arrInstances.push_back(std::make_unique<eCWraper_SpeedTreeRT>());
            eCWraper_SpeedTreeRT & Out = *m_arrInstances.back();
            Out.CopyFrom(m_Wrapper);
            Out.SetLoD(a_fLevel);
            return &Out;
        }
        // Puts the tree into both queues. The depth entry carries no illumination, so depth
        // batches cannot depend on light lists. The illumination is passed as a pointer and has to
        // outlive the drawing.
        void Queue(eCWraper_SpeedTreeRT * a_pInstance, eSShaderMaterialIllumination * a_pIllumination,
                   TSU32 a_u32Sort = 0)
        {
            eCSpeedTreeRenderBuffer::eSRenderInstance Entry;
            Entry.m_pIllumination = a_pIllumination;
            Entry.m_pInstance     = a_pInstance;
            Entry.m_u32SortValue  = a_u32Sort;
            m_pBuffer->AddRenderInstance(Entry);
            Entry.m_pIllumination = nullptr;
            m_pBuffer->AddZPassRenderInstance(Entry);
        }
        static TreeKit::TreeModel Branches(TSU32 a_u32Vertices, std::vector<TSU32> const & a_arrCounts)
        {
            TreeKit::TreeModel Model;
            Model.m_Maps.m_arrBranchMaps = {"Bark.dds"};
            Model.m_Maps.m_arrFrondMaps  = {"Fern.dds"};
            TreeLine(Model.m_Branches, a_u32Vertices, a_arrCounts);
            return Model;
        }
        // The trees per draw, in drawing order. Comparing this list checks the number of batches,
        // their sizes and their order in one go.
        static std::vector<TSU32> BatchSizes(TreeDrawShader const & a_Shader)
        {
            std::vector<TSU32> arrOut;
            for (TreeDrawShader::SDraw const & Draw : a_Shader.m_arrDraws)
                arrOut.push_back(static_cast<TSU32>(Draw.m_arrSlots.size()));
            return arrOut;
        }

        eCRecordingDX9Device *                             m_pDevice = nullptr;
        IDirect3DDevice9 *                                 m_pD3D    = nullptr;
        eCSpeedTreeAdmin                                   m_Admin;
        eCWraper_SpeedTreeRT                               m_Wrapper;
        std::unique_ptr<eCSpeedTreeRenderBuffer>           m_pBuffer;
        std::vector<std::unique_ptr<eCWraper_SpeedTreeRT>> m_arrInstances;
    };
} // namespace

TEST_F(TreeDrawTest, BranchBatchesBreakOnCopiesLightListsAndInstancesThatStandAlone)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    // 30 vertices: 50 copies per batch; one level of 6 indices.
    TreeDrawShader * pShader =
        Build(Branches(30, {6}), eCBuffer::eEGeometryType_Branches, eEShaderMaterialTransformation_Tree_Branches);
    ASSERT_NE(pShader, nullptr);
    ASSERT_EQ(m_pBuffer->GetCopiesPerBatch(eCBuffer::eEGeometryType_Branches), 50u);
    // Made-up addresses that point at nothing. They serve as two distinct values for comparing
    // light lists and must not be read through.
    eSShaderMaterialLightList const * const pListA = reinterpret_cast<eSShaderMaterialLightList const *>(0x1000);
    eSShaderMaterialLightList const * const pListB = reinterpret_cast<eSShaderMaterialLightList const *>(0x2000);
    struct SCase
    {
        char const *       m_pcName;
        std::string        m_strQueue; // per tree: light list a or b; S: list a with static lights of its own
        std::vector<TSU32> m_arrBatches;
    } const arrCases[] = {
        {"120 trees of one light list", std::string(120, 'a'), {50, 50, 20}},
        {"another light list breaks the batch", "aaabba", {3, 2, 1}},
        {"static lights stand alone, and so does the next tree", "aaSaa", {2, 1, 2}},
        {"two stand-alone trees in a row", "aSSa", {1, 1, 1, 1}},
    };
    for (SCase const & Case : arrCases)
    {
        m_pBuffer->ClearRenderQueue();
        pShader->m_arrDraws.clear();
        // Sized once before pointers to its elements go into the queue, since growing it later
        // would move them. It lives until the end of the case, and the queue is cleared at the
        // start of the next one.
        std::vector<eSShaderMaterialIllumination> arrLights(Case.m_strQueue.size());
        for (std::size_t i = 0; i < Case.m_strQueue.size(); ++i)
        {
            char const c                      = Case.m_strQueue[i];
            arrLights[i].m_pLightList         = c == 'b' ? pListB : pListA;
            arrLights[i].m_u8StaticLightCount = c == 'S' ? 1 : 0;
            Queue(Instance(1.0f), &arrLights[i]);
        }
        // Starts a new record under stamp 7. The counts below are those of one case alone, so the
        // totals of the case before must be gone.
        m_Admin.BeginFrameRecord(7);
        m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_Branches);
        EXPECT_EQ(BatchSizes(*pShader), Case.m_arrBatches) << Case.m_pcName;
        // The module's record of the frame counts every tree and batch.
        EXPECT_EQ(m_Admin.GetFrameRecord().m_u32Trees, static_cast<TSU32>(Case.m_strQueue.size())) << Case.m_pcName;
        EXPECT_EQ(m_Admin.GetFrameRecord().m_u32DrawCalls, static_cast<TSU32>(Case.m_arrBatches.size()))
            << Case.m_pcName;
        EXPECT_EQ(m_Admin.GetFrameRecord().m_u32Stamp, 7u);
        for (TreeDrawShader::SDraw const & Draw : pShader->m_arrDraws)
        {
            TSU32 const n = static_cast<TSU32>(Draw.m_arrSlots.size());
            EXPECT_EQ(Draw.m_u32Vertices, 30u * n) << Case.m_pcName << ": every copy's vertices";
            // n copies have n * 6 indices and (n - 1) * 2 joining ones, which is n * 8 - 2, and a
            // strip has two triangles fewer than indices. One tree gives 4, a full batch of 50
            // gives 396.
            EXPECT_EQ(Draw.m_u32Primitives, n * (6u + 2u) - 4u) << Case.m_pcName << ": strips joined";
            EXPECT_EQ(Draw.m_u32Start, 0u);
            EXPECT_FALSE(Draw.m_bSpecial);
            // Slots count up from 0 again in each batch, because a tree's slot has to equal the
            // copy number stored in the second stream.
            for (TSU32 s = 0; s < n; ++s)
                EXPECT_EQ(Draw.m_arrSlots[s], static_cast<TSI32>(s)) << Case.m_pcName;
            ASSERT_EQ(Draw.m_arrData.size(), 2u * n);
            EXPECT_EQ(Draw.m_arrData[0], 1.0f) << "the tree's level";
            EXPECT_EQ(Draw.m_arrData[1], 7.0f) << "the branch scalar";
        }
    }
    EXPECT_EQ(pShader->m_fSlot0Alpha, 1.0f);
    EXPECT_EQ(pShader->GetMaskReference(), 80);
}

TEST_F(TreeDrawTest, LevelsPickTheirIndexRunsAndFarTreesOrAnotherTransformationDrawNothing)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    // 1,000 vertices: 9 copies; levels of 6 and 4 indices.
    TreeDrawShader * pShader =
        Build(Branches(1000, {6, 4}), eCBuffer::eEGeometryType_Branches, eEShaderMaterialTransformation_Tree_Branches);
    ASSERT_NE(pShader, nullptr);
    // Shared by all four trees, so that light lists cannot break a batch here and the index counts
    // alone decide.
    eSShaderMaterialIllumination Light;
    // Level 1.0 uses branch level 0, 0.4 level 1; 0 is the billboard alone.
    Queue(Instance(1.0f), &Light);
    Queue(Instance(0.4f), &Light);
    Queue(Instance(0.4f), &Light);
    Queue(Instance(0.0f), &Light);
    m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_Branches);
    ASSERT_EQ(BatchSizes(*pShader), (std::vector<TSU32>{1, 2})) << "the far tree is skipped, counts break batches";
    // One copy of 6 indices gives 4 triangles. Two copies of 4 give 2 * 4 + 2 = 10 indices and so
    // 8 triangles.
    EXPECT_EQ(pShader->m_arrDraws[0].m_u32Primitives, 1u * 8u - 4u);
    EXPECT_EQ(pShader->m_arrDraws[1].m_u32Primitives, 2u * 6u - 4u);
    EXPECT_EQ(pShader->m_arrDraws[1].m_u32Start, m_pBuffer->GetIndexStart(eCBuffer::eEGeometryType_Branches, 1));
    EXPECT_FLOAT_EQ(pShader->m_arrDraws[1].m_arrData[0], 0.4f);

    // Sorting puts the farther trees first.
    pShader->m_arrDraws.clear();
    // Lower levels come first after sorting, so the two trees at 0.4 now form the first batch. The
    // queue still holds the tree at level 0, which is skipped as before.
    m_pBuffer->SortRenderInstances();
    m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_Branches);
    EXPECT_EQ(BatchSizes(*pShader), (std::vector<TSU32>{2, 1}));

    // The depth pass: the special pass, one batch per count.
    pShader->m_arrDraws.clear();
    m_pBuffer->SortZPassRenderInstances();
    m_pBuffer->RenderZPassInstances(eCBuffer::eEGeometryType_Branches, false);
    ASSERT_EQ(BatchSizes(*pShader), (std::vector<TSU32>{2, 1}));
    EXPECT_TRUE(pShader->m_arrDraws[0].m_bSpecial);

    // A material made for another transformation, or an empty queue: nothing.
    pShader->m_arrDraws.clear();
    pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Fronds);
    m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_Branches);
    // Set back before the queue is emptied, so that the second call draws nothing because of the
    // empty queue and not because of the transformation.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Branches);
    m_pBuffer->ClearRenderQueue();
    m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_Branches);
    EXPECT_TRUE(pShader->m_arrDraws.empty());
    // Nor is anything queued without a tree.
    m_pBuffer->AddToRenderQueue(nullptr);
    // A default entry has no instance and is turned away like the null tree above.
    m_pBuffer->AddRenderInstance(eCBuffer::eSRenderInstance());
    EXPECT_EQ(m_pBuffer->GetRenderQueueSize(), 0);
}

TEST_F(TreeDrawTest, LeafLevelsDrawInOrderUntilTheFirstEmptyOneWithTheirAlpha)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    TreeKit::TreeModel Model;
    Model.m_Maps.m_arrLeafMaps = {"Leaves.dds"};
    TreeKit::LeafCard Card;
    Card.m_fWidth    = 1.0f;
    Card.m_fHeight   = 1.0f;
    Model.m_arrCards = {Card};
    TreeKit::Leaf Leaf;
    // Level 1 holds no card; levels 0 and 2 one each.
    Model.m_arrLeafLevels  = {{Leaf}, {}, {Leaf}};
    // Two values per level. Level 0's differ from the 1.0 of the others, so the instance data
    // shows which level they were taken from.
    Model.m_arrLeafScalars = {{0.25f, 0.5f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    TreeDrawShader * pShader =
        Build(Model, eCBuffer::eEGeometryType_LeafCards, eEShaderMaterialTransformation_Tree_LeafCards);
    ASSERT_NE(pShader, nullptr);
    eSShaderMaterialIllumination Light;
    // Level 1.0: leaf level 0 at alpha-test value 84; 0.1: leaf level 2.
    Queue(Instance(1.0f), &Light);
    Queue(Instance(1.0f), &Light);
    Queue(Instance(0.1f), &Light);
    m_pBuffer->RenderInstances(eCBuffer::eEGeometryType_LeafCards);
    // The two trees at level 1.0 make the one batch. Levels are walked from 0 upwards and the walk
    // ends at the empty level 1, so the tree at 0.1, whose cards are in level 2, is not drawn.
    ASSERT_EQ(BatchSizes(*pShader), (std::vector<TSU32>{2})) << "level 1 has no cards: level 2 is not visited";
    TreeDrawShader::SDraw const & Draw = pShader->m_arrDraws[0];
    EXPECT_EQ(Draw.m_u32Primitives, 2u * (6u / 3u));
    EXPECT_EQ(Draw.m_u32Vertices, 2u * 8u) << "two copies of the cards of every level";
    ASSERT_EQ(Draw.m_arrAlphas.size(), 2u);
    // The mask reference of 80 divided by the tree's alpha-test value. With the reference fixed at
    // 80, scaling alpha by 80 / 84 has the effect of testing the unscaled alpha against 84.
    EXPECT_FLOAT_EQ(Draw.m_arrAlphas[0], 80.0f / 84.0f);
    ASSERT_EQ(Draw.m_arrData.size(), 4u);
    EXPECT_EQ(Draw.m_arrData[0], 0.25f) << "the model's leaf rock and rustle scaler";
    EXPECT_EQ(Draw.m_arrData[1], 0.5f);
    EXPECT_EQ(pShader->GetMaskReference(), 80);

    // The coarse depth pass draws each tree one level further (level 1, no
    // cards: drawing ends) at alpha 1.
    pShader->m_arrDraws.clear();
    m_pBuffer->RenderZPassInstances(eCBuffer::eEGeometryType_LeafCards, true);
    EXPECT_TRUE(pShader->m_arrDraws.empty());
    // The same queue without the shift to a coarser level draws level 0 again, which shows that
    // the empty result above came from the shift.
    m_pBuffer->RenderZPassInstances(eCBuffer::eEGeometryType_LeafCards, false);
    ASSERT_EQ(BatchSizes(*pShader), (std::vector<TSU32>{2}));
    EXPECT_TRUE(pShader->m_arrDraws[0].m_bSpecial);
}

TEST(TreeDrawOrder, TheQueueOrdersAreStrictWeakOrders)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    // Levels through the instances, light lists and the flag through the
    // illumination records, sort values as given.
    std::vector<eCWraper_SpeedTreeRT> arrLevels(3);
    // Levels 0, 0.25 and 0.5. The vector has its full size before pointers to its elements are
    // taken, and the lights below are handled the same way.
    for (std::size_t i = 0; i < arrLevels.size(); ++i)
        arrLevels[i].SetLoD(0.25f * static_cast<float>(i));
    std::vector<eSShaderMaterialIllumination> arrLights(4);
    for (std::size_t i = 0; i < arrLights.size(); ++i)
    {
        // i / 2 chooses the list and i % 2 the flag, so the four records cover both lists with and
        // without the flag. The addresses are values to compare and point at nothing.
        arrLights[i].m_pLightList   = reinterpret_cast<eSShaderMaterialLightList const *>(0x100 * (1 + i / 2));
        arrLights[i].m_bHasStaticSH = (i % 2) ? TSTrue : TSFalse;
    }
    std::vector<eCBuffer::eSRenderInstance> arrAll;
    for (eCWraper_SpeedTreeRT & Level : arrLevels)
        for (eSShaderMaterialIllumination & Light : arrLights)
            for (TSU32 u32Sort : {0u, 7u})
            {
                eCBuffer::eSRenderInstance Entry;
                Entry.m_pInstance     = &Level;
                Entry.m_pIllumination = &Light;
                Entry.m_u32SortValue  = u32Sort;
                arrAll.push_back(Entry);
            }
    // 3 levels * 4 lights * 2 sort values make 24 entries, and each of the two orders is tried on
    // all pairs and, where both steps hold, on triples. std::sort has undefined behaviour with a
    // comparison that breaks these rules, so a new sort key must keep them.
    for (auto * pfnLess : {&eCBuffer::SortInstances, &eCBuffer::SortInstancesZPass})
        for (auto const & A : arrAll)
        {
            EXPECT_FALSE(pfnLess(A, A)) << "irreflexive";
            for (auto const & B : arrAll)
            {
                EXPECT_FALSE(pfnLess(A, B) && pfnLess(B, A)) << "asymmetric";
                for (auto const & C : arrAll)
                    if (pfnLess(A, B) && pfnLess(B, C))
                    {
                        EXPECT_TRUE(pfnLess(A, C)) << "transitive";
                    }
            }
        }
    // The last entry has level 0.5 and the first level 0; the lower level is the farther tree.
    eCBuffer::eSRenderInstance Near = arrAll.back(), Far = arrAll.front();
    EXPECT_TRUE(eCBuffer::SortInstances(Far, Near)) << "the farthest trees first";
}

TEST_F(TreeRenderBufferTest, BranchVerticesCarryTheFlippedTextureCoordinatesWhetherTheArraysAreCompleteOrNot)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    // The load turns the kit's texture flip on: v comes negated, from
    // complete arrays written straight into the buffer and from arrays
    // that lack some values (read value by value, a missing one 0).
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bDropScalars;
        TSF32        m_fScalar;
    } const arrCases[] = {{"complete arrays", false, 2.0f}, {"no per-vertex scalars", true, 0.0f}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        TreeKit::TreeModel Model;
        TreeLine(Model.m_Branches, 30, {6});
        // Without the scalars the arrays no longer count as complete and the value-by-value path
        // is taken. The coordinates must come out the same, and the missing scalar must read as 0.
        if (Case.m_bDropScalars)
            Model.m_Branches.m_arrScalars.clear();
        ASSERT_TRUE(Load(Model));
        // Makes sure the precondition holds: with the flip off, the -0.25 expected below would not
        // come from it.
        ASSERT_TRUE(TreeKit::GetTextureFlip());
        eCBuffer Buffer;
        ASSERT_TRUE(Buffer.Create(&m_Wrapper));
        ASSERT_TRUE(Buffer.HasGemoetry(eCBuffer::eEGeometryType_Branches));
        eCGfxVertexData * pVertices = nullptr;
        Buffer.GetVisual(eCBuffer::eEGeometryType_Branches)->GetAttachedVertexData(0, pVertices);
        std::vector<eCBuffer::eSBranchFrondVertex> const arrVertices =
            Read<eCBuffer::eSBranchFrondVertex>(pVertices, 30);
        ASSERT_EQ(arrVertices.size(), 30u);
        // The first, one inner and the last vertex, so a wrong stride or an early end of the copy
        // shows. Only v is negated; u stays at the vertex number times 0.01.
        for (TSU32 v : {0u, 7u, 29u})
        {
            EXPECT_FLOAT_EQ(arrVertices[v].m_afTexCoord[0], static_cast<float>(v) * 0.01f) << v;
            EXPECT_EQ(arrVertices[v].m_afTexCoord[1], -0.25f) << v;
            EXPECT_EQ(arrVertices[v].m_fScalar, Case.m_fScalar) << v;
        }
        // The kit's own arrays stay as computed: the flip is the build's.
        TreeKit::BranchGeometry const * pPeeked = m_Wrapper.GetSpeedTree()->PeekBranchGeometry(false);
        ASSERT_NE(pPeeked, nullptr);
        // Element 1 is the v of vertex 0. The peeked array holds 0.25 while GetGeometry delivers
        // -0.25 for the same vertex, so code that builds from peeked arrays has to apply the flip
        // itself, and must not apply it to delivered ones.
        EXPECT_EQ(pPeeked->m_arrTexCoords[1], 0.25f);
        TreeKit::SGeometry Delivered;
        m_Wrapper.GetSpeedTree()->GetGeometry(Delivered, TreeKit::EGeometry_Branches);
        EXPECT_EQ(Delivered.m_Branches.m_arrTexCoords[1], -0.25f);
    }
}
