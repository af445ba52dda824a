/*
 * Builds small triangle meshes in memory, loads them through the mesh resource's data block reader
 * and checks the buffer views, extents, hierarchy, drawing and ray and volume tests of a sub-mesh.
 * A helper makes the vertex and index bytes, the fixture's Load hands them to the resource as a
 * stream, and WholeSubMesh adds a sub-mesh whose counts must be set before UpdateQuadTree runs.
 * That build reorders the mesh's index buffer in place, so tests that compare orders copy the
 * indices first. Locks and draws are read from the d3d9 call log, which the tests clear just
 * before the step they measure.
 */
#include "engine/components/resource/ts_submesh.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_volume.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"

#include "../bedrock/ts_faultcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
    // A material shader that answers one pass per draw.
    class eCOnePassShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCOnePassShader, eCShaderBase)

    public:
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            // The pass stays as AddNew made it. The drawing test expects exactly one
            // DrawIndexedPrimitive call per Render, so a second pass here would upset its counts.
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
    };

    // Small triangles (side 0.2) with their centroids at the given points,
    // one stream of positions and UVs, 32-bit indices in order.
    SMeshBlock TrianglesAt(std::vector<bCVector> const & a_arrCentroids)
    {
        std::vector<TSF32> arrPositions;
        std::vector<TSF32> arrUVs;
        std::vector<TSU32> arrIndices;
        for (bCVector const & vecC : a_arrCentroids)
        {
            // The three offsets sum to zero on each axis, so the centroid is exactly the point
            // given. Every triangle lies flat in z, facing a ray along the z axis.
            TSF32 const afOffsets[3][3] = {{-0.1f, -0.1f, 0.0f}, {0.2f, -0.1f, 0.0f}, {-0.1f, 0.2f, 0.0f}};
            for (auto const & Offset : afOffsets)
            {
                // The index is taken before the position is appended: with 9 floats stored, the
                // next vertex is number 3. No vertex is shared, so triangle t always has the
                // indices 3t, 3t + 1 and 3t + 2.
                arrIndices.push_back(static_cast<TSU32>(arrPositions.size() / 3));
                arrPositions.insert(arrPositions.end(),
                                    {vecC.GetX() + Offset[0], vecC.GetY() + Offset[1], vecC.GetZ() + Offset[2]});
                arrUVs.insert(arrUVs.end(), {Offset[0], Offset[1]});
            }
        }
        return SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices);
    }

    // n centroids spread over the octants listed (±1 around the origin,
    // slightly apart so none coincide), in that order round-robin.
    std::vector<bCVector> Spread(TSU32 a_u32Triangles, std::vector<TSI32> const & a_arrOctants)
    {
        std::vector<bCVector> arrCentroids;
        for (TSU32 t = 0; t < a_u32Triangles; ++t)
        {
            // Bit 1 of the octant number selects positive x, bit 2 positive y and bit 4 positive
            // z; octant 5 lies at (10, -10, 10). The octant list must not be empty, since its size
            // is the divisor.
            TSI32 const iOctant = a_arrOctants[t % a_arrOctants.size()];
            // Only x is shifted, by 0.001 per triangle. Even the 120 triangles of the largest mesh
            // here move by less than 0.12, far too little to leave their octant at ±10.
            TSF32 const fJitter = 0.001f * static_cast<TSF32>(t);
            arrCentroids.emplace_back((iOctant & 1 ? 10.0f : -10.0f) + fJitter, (iOctant & 2 ? 10.0f : -10.0f),
                                      (iOctant & 4 ? 10.0f : -10.0f));
        }
        return arrCentroids;
    }

    // The triangles of an index list as sorted corner triples, for
    // comparing lists that hold the same triangles in another order.
    std::multiset<std::array<TSU32, 3>> TriangleSet(std::vector<TSU32> const & a_arrIndices)
    {
        // A multiset keeps repeated triangles apart by count. The corners inside a triple stay in
        // their stored order, so a triangle whose corners were swapped or rotated counts as a
        // different one.
        std::multiset<std::array<TSU32, 3>> Set;
        for (std::size_t i = 0; i + 3 <= a_arrIndices.size(); i += 3)
            Set.insert({a_arrIndices[i], a_arrIndices[i + 1], a_arrIndices[i + 2]});
        return Set;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCOnePassShader, eCShaderBase)

class SubMeshTest : public GfxObjectTest
{
protected:
    bool Load(eCMeshResource2 & a_Mesh, SMeshBlock const & a_Block)
    {
        std::string const strBlock = a_Block.Version2();
        bCMemoryStream    Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        // Writing leaves the stream at its end; without the seek the reader would find no bytes.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("rock._xmsh"));
    }
    // One sub-mesh over the whole of the block's triangles.
    eCSubMesh & WholeSubMesh(eCMeshResource2 & a_Mesh, TSU32 a_u32Indices)
    {
        // The sub-mesh lives in the mesh's own array, and the caller gets a reference to it. The
        // first index and first vertex are not set here. The vertex count comes from the mesh, so
        // the block must be loaded first.
        eCSubMesh & SubMesh = a_Mesh.AccessSubMeshes().AddNew();
        SubMesh.SetIndexCount(a_u32Indices);
        SubMesh.SetVertexCount(a_Mesh.GetVertexCount());
        return SubMesh;
    }
    static std::vector<TSU32> Indices(eCMeshResource2 const & a_Mesh)
    {
        // Read through the view, so 16-bit buffers arrive as 32-bit values too. The result is a
        // copy that a later reorder of the buffer does not touch.
        eTIndexBufferArray<TSU32> const View = a_Mesh.GetIndexData(true);
        std::vector<TSU32>              arrIndices;
        for (TSU32 i = 0; i < View.GetCount(); ++i)
            arrIndices.push_back(View[i]);
        return arrIndices;
    }
    // The stored form of a sub-mesh: class data after its properties.
    static std::string Stored(eCSubMesh & a_SubMesh)
    {
        bCMemoryStream Stream;
        // The string is sized from the stream after the write, so it holds exactly the bytes
        // OnWrite produced. The index count is not among them; a test that reads them back sets it
        // first.
        a_SubMesh.OnWrite(Stream);
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }
    static bool ReadStored(eCSubMesh & a_SubMesh, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_SubMesh.OnRead(Stream) != TSFalse;
    }
};

// --- views --------------------------------------------------------------------------------------

TEST_F(SubMeshTest, ViewsFindTheirChannelByUsageAndReadItAtTheElementOffset)
{
    // With the offsets added, vertex 1 of this triangle lies at (1.2, 1.9, 3.0) and has the UV
    // (0.2, -0.1). Three position floats and two UV floats make the stride of 20 and put the UVs
    // at offset 12.
    SMeshBlock Block = TrianglesAt({bCVector(1.0f, 2.0f, 3.0f)});
    // The UV channel is texture set 6: the lightmap coordinates.
    Block.arrElements[1].u8UsageIndex = 6;
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, Block));

    eTVertexBufferArray<bCVector> const Positions = Mesh.GetPositionData(true);
    ASSERT_TRUE(Positions.IsValid());
    EXPECT_EQ(3u, Positions.GetCount());
    EXPECT_EQ(20u, Positions.GetStride());
    EXPECT_FLOAT_EQ(1.1f + 0.1f, Positions.Get(1).GetX());
    EXPECT_FLOAT_EQ(2.0f - 0.1f, Positions.Get(1).GetY());
    eTVertexBufferArray<bCVector2> const Lightmap = Mesh.GetLightmapUVData(true);
    ASSERT_TRUE(Lightmap.IsValid());
    EXPECT_EQ(12u, Lightmap.GetElementOffset());
    EXPECT_FLOAT_EQ(0.2f, Lightmap.Get(1)[0]);
    EXPECT_FLOAT_EQ(-0.1f, Lightmap.Get(1)[1]);
    // A read past the view answers zero instead of reading past the buffer.
    EXPECT_FLOAT_EQ(0.0f, Positions.Get(3).GetX());

    // Channels the declaration does not hold give invalid views.
    EXPECT_FALSE(Mesh.GetUVData(0, true).IsValid());
    // The block declares a position and one UV channel, nothing else. With the UVs moved to set 6,
    // asking for set 0 has to fail as well, rather than fall back to the only UV channel there is.
    EXPECT_FALSE(Mesh.GetNormalData(true).IsValid());
    EXPECT_FALSE(Mesh.GetTangentData(true).IsValid());
    // A mesh that was never loaded has no buffers, and its views must answer that they are invalid
    // without touching one.
    eCMeshResource2 Empty;
    EXPECT_FALSE(Empty.GetPositionData(true).IsValid());
    EXPECT_FALSE(Empty.GetIndexData(true).IsValid());
}

// Checks the lock flags a view passes on, 16 for a read-only view and 0 for a writable one, and
// that writes through the second kind reach the buffer. Six vertices and six indices are loaded.
// The views live in inner blocks, so each has ended before the next kind is made and the log is
// compared.
TEST_F(SubMeshTest, AReadOnlyViewLocksWithFlag16AndAWritableOneWritesThrough)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt({bCVector(0.0f), bCVector(5.0f)})));
    // Collects the flags of all logged calls of one kind, in call order. Comparing the whole list
    // also checks the number of locks: two reads that each locked would give {16, 16}.
    auto LockFlags = [](d3d9::ECall a_enuCall)
    {
        std::vector<TSU32> arrFlags;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == a_enuCall)
                arrFlags.push_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[2]));
        return arrFlags;
    };
    d3d9::ClearCalls();
    {
        eTVertexBufferArray<bCVector> Reader = Mesh.GetPositionData(true);
        // The write is refused by the view itself. It adds no lock to the log, so the list below
        // still holds the one lock of the reads.
        EXPECT_FALSE(Reader.Set(0, bCVector(9.0f)));
        Reader.Get(0);
        Reader.Get(1); // one lock for every read of the view
    }
    EXPECT_EQ(std::vector<TSU32>{16}, LockFlags(d3d9::ECall::VertexBuffer_Lock));
    d3d9::ClearCalls();
    {
        eTVertexBufferArray<bCVector> Writer = Mesh.GetPositionData(false);
        EXPECT_TRUE(Writer.Set(4, bCVector(7.0f, 8.0f, 9.0f)));
        eTIndexBufferArray<TSU32> Indices = Mesh.GetIndexData(false);
        // The view now starts at the second triangle: 6 - 3 leaves 3 indices, and its index 0 is
        // buffer index 3. The value 5 written there is read back further down as element 3 of a
        // fresh view.
        Indices.SetFirstIndex(3);
        EXPECT_EQ(3u, Indices.GetCount());
        EXPECT_EQ(3u, Indices[0]);
        EXPECT_TRUE(Indices.SetValue(0, 5));
        EXPECT_FALSE(Indices.SetValue(3, 5)); // past the end
    }
    EXPECT_EQ(std::vector<TSU32>{0}, LockFlags(d3d9::ECall::VertexBuffer_Lock));
    EXPECT_EQ(std::vector<TSU32>{0}, LockFlags(d3d9::ECall::IndexBuffer_Lock));
    // Counts writes made under a read-only lock; both the refused write and the accepted ones must
    // leave it at zero.
    EXPECT_EQ(0u, d3d9::GetReadOnlyWriteCount());
    EXPECT_FLOAT_EQ(8.0f, Mesh.GetPositionData(true).Get(4).GetY());
    EXPECT_EQ(5u, Mesh.GetIndexData(true)[3]);

    // Moving the first vertex drops the lock and reads from there.
    eTVertexBufferArray<bCVector> View = Mesh.GetPositionData(true);
    EXPECT_TRUE(View.Lock());
    // Setting the first vertex the view already has is no move, so the lock is kept. Only the
    // change to 4 below drops it.
    View.SetFirstVertex(View.GetFirstVertex());
    EXPECT_TRUE(View.IsLocked());
    View.SetFirstVertex(4);
    EXPECT_FALSE(View.IsLocked());
    // Index 0 of the moved view is vertex 4, which the writer set to (7, 8, 9) above. This read
    // takes a new lock by itself.
    EXPECT_FLOAT_EQ(9.0f, View.Get(0).GetZ());
    EXPECT_FLOAT_EQ(0.0f, View.Get(2).GetX()); // vertex 6 does not exist
}

// --- extent and hierarchy ---------------------------------------------------------------------

TEST_F(SubMeshTest, TheExtentsCoverTheSubMeshsVertexRangeOnlyAndTheMeshBoundaryTheirUnion)
{
    // The corners reach from -0.1 to 0.2 around each centroid. The first sub-mesh therefore ends
    // at x 0.2, the second begins at 99.9 and ends at 100.2, and the mesh boundary runs from -0.1
    // to 100.2.
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt({bCVector(0.0f), bCVector(100.0f, 0.0f, 0.0f)})));
    // This sub-mesh is fully set up before the second AddNew, and the checks go through
    // GetSubMeshes() by index. No reference to an element has to survive the growth of the array.
    eCSubMesh & First = Mesh.AccessSubMeshes().AddNew();
    First.SetIndexCount(3);
    First.SetVertexCount(3);
    eCSubMesh & Second = Mesh.AccessSubMeshes().AddNew();
    Second.SetFirstIndex(3);
    Second.SetIndexCount(3);
    Second.SetFirstVertex(3);
    Second.SetVertexCount(30); // more than there are: bounded by the buffer
    Mesh.UpdateSubMeshes();
    EXPECT_FLOAT_EQ(0.2f, Mesh.GetSubMeshes()[0].GetExtends().GetMax().GetX());
    EXPECT_FLOAT_EQ(99.9f, Mesh.GetSubMeshes()[1].GetExtends().GetMin().GetX());
    EXPECT_FLOAT_EQ(-0.1f, Mesh.GetBoundary().GetMin().GetX());
    EXPECT_FLOAT_EQ(100.2f, Mesh.GetBoundary().GetMax().GetX());
}

// Pins the size at which a node is divided. The triangles alternate between two opposite octants,
// so the 50 fall into two halves of 25, each small enough to stay a leaf.
TEST_F(SubMeshTest, FiftyTrianglesSplitAndFortyNineStayOneLeaf)
{
    for (TSU32 u32Triangles : {49u, 50u})
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Load(Mesh, TrianglesAt(Spread(u32Triangles, {0, 7}))));
        eCSubMesh & SubMesh = WholeSubMesh(Mesh, 3 * u32Triangles);
        SubMesh.UpdateQuadTree(&Mesh);
        auto const & Tree = SubMesh.GetHierarchy();
        if (u32Triangles == 49)
        {
            ASSERT_EQ(1u, Tree.GetNodeCount());
            EXPECT_TRUE(Tree.IsLeaf(0));
        }
        else
        {
            // The root and one leaf each for octants 0 and 7.
            ASSERT_EQ(3u, Tree.GetNodeCount());
            EXPECT_FALSE(Tree.IsLeaf(0));
        }
        // The sentinel closes the range of the last leaf, because a range ends where the following
        // node's value begins. For 50 triangles it must be 150; with any other value the last leaf
        // would hold too few or too many indices.
        EXPECT_EQ(3 * u32Triangles, Tree.GetSentinel().m_Value);
    }
}

TEST_F(SubMeshTest, ThreeOctantsGiveThreeChildrenInOctantOrderWhoseRangesHoldTheirTriangles)
{
    // Octants 5, 2 and 0 interleaved: the build sorts them 0, 2, 5.
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt(Spread(60, {5, 2, 0}))));
    // Taken before the build, which reorders the buffer itself; afterwards the old order could not
    // be recovered.
    std::vector<TSU32> const arrBefore = Indices(Mesh);
    eCSubMesh &              SubMesh   = WholeSubMesh(Mesh, 180);
    SubMesh.UpdateQuadTree(&Mesh);
    auto const & Tree = SubMesh.GetHierarchy();
    ASSERT_EQ(4u, Tree.GetNodeCount());
    // In memory the skip is the index of the node after the subtree. For the root of four nodes
    // that is 4, the place of the sentinel.
    EXPECT_EQ(4u, Tree.GetNode(0).m_u32Skip);
    std::vector<TSU32> const arrAfter = Indices(Mesh);
    // The same triangles, reordered in the buffer.
    EXPECT_EQ(TriangleSet(arrBefore), TriangleSet(arrAfter));
    // The build moves indices, not vertices. This one view therefore serves to look up corners for
    // the old index order as well as for the new one.
    eTVertexBufferArray<bCVector> const Positions    = Mesh.GetPositionData(true);
    TSI32 const                         aiOctants[3] = {0, 2, 5};
    for (TSU32 k = 1; k <= 3; ++k)
    {
        ASSERT_TRUE(Tree.IsLeaf(k));
        TSU32 const u32Begin = Tree.GetNode(k).m_Value;
        // For the last leaf the skip leads to the sentinel, so no special case is needed. The 60
        // triangles give 20 per octant, hence the ranges 0 to 60, 60 to 120 and 120 to 180.
        TSU32 const u32End   = Tree.GetNode(Tree.GetNode(k).m_u32Skip).m_Value;
        EXPECT_EQ(60u, u32End - u32Begin) << k;
        for (TSU32 i = u32Begin; i < u32End; ++i)
        {
            bCVector const vecAt = Positions.Get(arrAfter[i]);
            // The sign of a corner gives the octant of its triangle, since the corners lie within
            // 0.2 of a centroid that is about 10 away from each axis plane.
            TSI32 const    iOctant =
                (vecAt.GetX() > 0.0f ? 1 : 0) + (vecAt.GetY() > 0.0f ? 2 : 0) + (vecAt.GetZ() > 0.0f ? 4 : 0);
            EXPECT_EQ(aiOctants[k - 1], iOctant) << "node " << k << ", index " << i;
            // The box has to hold each corner of the leaf's triangles. A box around the centroids
            // alone would fail here.
            EXPECT_TRUE(Tree.GetNode(k).m_Key.Contains(vecAt) != TSFalse) << "node " << k;
        }
    }
    // Within an octant the triangles keep the order they had: the buffer is
    // the stable partition of the old one by octant.
    auto const OctantOf = [&](TSU32 a_u32Index)
    {
        bCVector const vecAt = Positions.Get(a_u32Index);
        return (vecAt.GetX() > 0.0f ? 1 : 0) + (vecAt.GetY() > 0.0f ? 2 : 0) + (vecAt.GetZ() > 0.0f ? 4 : 0);
    };
    // The expected order is built independently of the tree: one pass over the old triangles per
    // octant, in the order 0, 2, 5, taking each match with its three indices. The first corner is
    // enough to place a triangle.
    std::vector<TSU32> arrExpected;
    for (TSI32 iOctant : aiOctants)
        for (std::size_t t = 0; t + 2 < arrBefore.size(); t += 3)
            if (OctantOf(arrBefore[t]) == iOctant)
                arrExpected.insert(arrExpected.end(), arrBefore.begin() + static_cast<std::ptrdiff_t>(t),
                                   arrBefore.begin() + static_cast<std::ptrdiff_t>(t + 3));
    EXPECT_EQ(arrExpected, arrAfter);
}

// 200 triangles are far above the 50 that are divided, but with a common centroid they all fall
// into the same octant however often the node is split. The build must notice this and end with a
// single leaf.
TEST_F(SubMeshTest, TrianglesThatShareOneCentroidStayOneLeaf)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt(std::vector<bCVector>(200, bCVector(3.0f, 3.0f, 3.0f)))));
    eCSubMesh & SubMesh = WholeSubMesh(Mesh, 600);
    SubMesh.UpdateQuadTree(&Mesh);
    ASSERT_EQ(1u, SubMesh.GetHierarchy().GetNodeCount());
    EXPECT_TRUE(SubMesh.GetHierarchy().IsLeaf(0));
}

TEST_F(SubMeshTest, DrawingANodeDrawsExactlyItsSubtreesRange)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt(Spread(60, {5, 2, 0}))));
    eCMaterialResource2 Material;
    eCOnePassShader *   pShader = new eCOnePassShader;
    // The material takes its own reference, so the test gives up the one from new straight away.
    // From here on the shader lives as long as the material holds it.
    Material.SetShader(pShader);
    pShader->ReleaseReference();
    // The material is not read from a file, so its state is set to loaded by hand.
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    eCSubMesh & SubMesh = WholeSubMesh(Mesh, 180);
    SubMesh.SetFirstIndex(0);
    SubMesh.SetMaterial(&Material);
    SubMesh.UpdateQuadTree(&Mesh);
    // Start and count follow from the octant order. The root draws all 60 triangles from index 0.
    // Node 2, octant 2, begins after the 20 triangles of octant 0, at index 60, and node 3 after
    // another 20, at 120.
    struct SCase
    {
        TSU32 u32Node;
        TSU32 u32Start;
        TSU32 u32Primitives;
    };
    for (SCase const & Case : {SCase{0, 0, 60}, SCase{2, 60, 20}, SCase{3, 120, 20}})
    {
        d3d9::ClearCalls();
        EXPECT_TRUE(SubMesh.Render(&Mesh, Case.u32Node, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr,
                                   false, 0));
        ASSERT_EQ(1u, Calls(d3d9::ECall::DrawIndexedPrimitive)) << Case.u32Node;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
            {
                // In the logged draw, argument 2 is compared with the start index and argument 3
                // with the number of primitives, not of indices.
                EXPECT_EQ(Case.u32Start, d3d9::GetCallLogEntry(i).m_arrArgs[2]) << Case.u32Node;
                EXPECT_EQ(Case.u32Primitives, d3d9::GetCallLogEntry(i).m_arrArgs[3]) << Case.u32Node;
            }
    }
    // A node the hierarchy does not hold draws nothing.
    d3d9::ClearCalls();
    // The tree has the nodes 0 to 3. Number 4 is the place of the sentinel, which closes the last
    // range but is no node to draw.
    EXPECT_FALSE(SubMesh.Render(&Mesh, 4, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
    EXPECT_EQ(0u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    Material.OnUnloadData();
}

TEST_F(SubMeshTest, ASubMeshRangeOutsideTheBuffersIsNeitherDrawnNorTestedAndIsReported)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt({bCVector(0.0f)})));
    eCMaterialResource2 Material;
    eCOnePassShader *   pShader = new eCOnePassShader;
    Material.SetShader(pShader);
    pShader->ReleaseReference();
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    eCSubMesh & SubMesh = WholeSubMesh(Mesh, 6); // two triangles, the buffer holds one
    SubMesh.SetMaterial(&Material);
    // The capture begins before the first call that may report. The text is checked once, after
    // the draw, the ray test and the build, so this test does not tell which of them wrote it.
    FaultCapture Capture;
    d3d9::ClearCalls();
    EXPECT_FALSE(SubMesh.Render(&Mesh, 0, 0, eEShaderMaterialLightmapCombi(0), nullptr, nullptr, nullptr, false, 0));
    EXPECT_EQ(0u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    eSRayIntersectionDesc Desc;
    // This ray runs through the one triangle the buffer does hold. It would hit if the bad range
    // were cut to fit; the expected miss shows that the sub-mesh is passed over as a whole.
    Desc.m_LocalRay =
        bCUnitedRay(bCVector(0.0f, 0.0f, -5.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
    EXPECT_FALSE(Mesh.IntersectsRay(Desc, bCMatrix::GetIdentity(), nullptr));
    SubMesh.UpdateQuadTree(&Mesh);
    // The build must refuse the range as well, or nodes would refer to indices past the buffer's
    // end.
    EXPECT_FALSE(SubMesh.HasHierarchy());
    EXPECT_TRUE(Capture.Reported("lies outside the mesh's buffers"));
    Material.OnUnloadData();
}

// --- stored hierarchy -----------------------------------------------------------------------------

TEST_F(SubMeshTest, TheHierarchyTravelsNodeForNodeAndTheSentinelComesBackAsTheIndexCount)
{
    eCMeshResource2 Mesh;
    // 120 triangles over four octants, 30 in each, so the root is divided and there are links and
    // ranges worth comparing.
    ASSERT_TRUE(Load(Mesh, TrianglesAt(Spread(120, {5, 2, 0, 7}))));
    eCSubMesh & SubMesh = WholeSubMesh(Mesh, 360);
    SubMesh.UpdateQuadTree(&Mesh);
    ASSERT_GT(SubMesh.GetHierarchy().GetNodeCount(), 1u);
    std::string const strStored = Stored(SubMesh);

    eCSubMesh Read;
    // Set before reading, because the stored bytes carry no value for the sentinel. It is taken
    // from this count, as the check for 360 below shows.
    Read.SetIndexCount(360);
    ASSERT_TRUE(ReadStored(Read, strStored));
    auto const & Original = SubMesh.GetHierarchy();
    auto const & Copy     = Read.GetHierarchy();
    ASSERT_EQ(Original.GetNodeCount(), Copy.GetNodeCount());
    for (TSU32 i = 0; i < Original.GetNodeCount(); ++i)
    {
        EXPECT_EQ(Original.GetNode(i).m_u32Skip, Copy.GetNode(i).m_u32Skip) << i;
        EXPECT_EQ(Original.GetNode(i).m_Value, Copy.GetNode(i).m_Value) << i;
        EXPECT_EQ(Original.GetNode(i).m_Key.GetMin(), Copy.GetNode(i).m_Key.GetMin()) << i;
        EXPECT_EQ(Original.GetNode(i).m_Key.GetMax(), Copy.GetNode(i).m_Key.GetMax()) << i;
    }
    EXPECT_EQ(360u, Copy.GetSentinel().m_Value);

    // The same through the mesh's header.
    bCMemoryStream Header;
    // The whole mesh object is written and read back here, so the sub-mesh comes with its
    // properties, the index count among them, and nothing has to be set by hand. The unique_ptr
    // owns the new object.
    bCPropertyObjectTypeBase::WriteObject(Header, &Mesh);
    Header.Seek(0, bEStreamSeekMode_Begin);
    std::unique_ptr<bCObjectBase> pRead(bCPropertyObjectTypeBase::ReadObject(Header));
    ASSERT_NE(nullptr, pRead);
    eCMeshResource2 const & ReadMesh = static_cast<eCMeshResource2 const &>(*pRead);
    ASSERT_EQ(1, ReadMesh.GetSubMeshes().GetCount());
    EXPECT_EQ(Original.GetNodeCount(), ReadMesh.GetSubMeshes()[0].GetHierarchy().GetNodeCount());

    // A property copy has no hierarchy until it is rebuilt.
    eCSubMesh Copied;
    // The copy takes over the index count but not the tree. Whoever copies a sub-mesh this way has
    // to call UpdateQuadTree before relying on nodes.
    Copied.CopyFrom(SubMesh, TSFalse);
    EXPECT_FALSE(Copied.HasHierarchy());
    EXPECT_EQ(360u, Copied.GetIndexCount());
}

// Feeds handmade node records to the reader and checks which trees it keeps. A stored skip is a
// distance from the node itself, unlike the index held in memory. In the sound tree the root's 3
// leads from node 0 to the sentinel, and the leaves at nodes 1 and 2 step on by 1 each. Their
// values 0 and 6 and the index count 9 give the ranges 0 to 6 and 6 to 9.
TEST_F(SubMeshTest, AStoredHierarchyWhoseLinksOrRangesDoNotNestIsDroppedWithAReport)
{
    // Three nodes over 9 indices: a root and two leaves.
    struct SNode
    {
        TSU32 u32Value;
        TSU32 u32Skip;
    };
    // Each node takes 32 bytes: six floats for a unit box, then value and skip. The count is a
    // separate argument, so that it can promise more nodes than are written.
    auto Bytes = [](std::vector<SNode> const & a_arrNodes, TSU32 a_u32Count)
    {
        std::string str;
        SMeshBlock::PutU16(str, 201);
        SMeshBlock::PutU32(str, a_u32Count);
        for (SNode const & Node : a_arrNodes)
        {
            for (TSF32 f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
                SMeshBlock::PutF32(str, f);
            SMeshBlock::PutU32(str, Node.u32Value);
            SMeshBlock::PutU32(str, Node.u32Skip);
        }
        return str;
    };
    struct SCase
    {
        char const *       pcWhat;
        std::vector<SNode> arrNodes;
        TSU32              u32Count;
        bool               bKept;
    };
    // Each bad case breaks one rule on links, ranges or size. Node 2 with distance 2 leads to 4,
    // past the sentinel at 3. A root that ends at 2 cannot hold a child that ends at 3. The value
    // 12 exceeds the 9 indices, and 4 is no multiple of 3. A count of 100000 would need 3.2
    // million bytes where 96 follow.
    SCase const aCases[] = {
        {"a sound tree", {{0, 3}, {0, 1}, {6, 1}}, 3, true},
        {"a skip distance of 0 (an endless walk)", {{0, 3}, {0, 0}, {6, 1}}, 3, false},
        {"a link past the sentinel", {{0, 3}, {0, 1}, {6, 2}}, 3, false},
        {"a child reaching past its parent", {{0, 2}, {0, 2}, {6, 1}}, 3, false},
        {"values going down", {{0, 3}, {6, 1}, {3, 1}}, 3, false},
        {"a value past the index count", {{0, 3}, {0, 1}, {12, 1}}, 3, false},
        {"a value inside a triangle", {{0, 3}, {0, 1}, {4, 1}}, 3, false},
        {"more nodes than the bytes hold", {{0, 3}, {0, 1}, {6, 1}}, 100000, false},
    };
    for (SCase const & Case : aCases)
    {
        FaultCapture Capture;
        eCSubMesh    SubMesh;
        SubMesh.SetIndexCount(9);
        // Reading succeeds even when the tree is dropped. The sub-mesh goes on without a
        // hierarchy, and the loss shows only in HasHierarchy and in the report.
        EXPECT_TRUE(ReadStored(SubMesh, Bytes(Case.arrNodes, Case.u32Count))) << Case.pcWhat;
        EXPECT_EQ(Case.bKept, SubMesh.HasHierarchy()) << Case.pcWhat;
        // Checked in both directions: a dropped tree must name eCSubMesh in the report, and the
        // sound one must leave no such text.
        EXPECT_EQ(!Case.bKept, g_strReport.find("eCSubMesh") != std::string::npos) << Case.pcWhat;
    }
    // A count whose nodes the bytes cut short: no hierarchy, reported.
    FaultCapture Capture;
    eCSubMesh    Short;
    std::string  strShort = Bytes({{0, 3}, {0, 1}, {6, 1}}, 3);
    // Cuts off the skip of the last node. The count still says 3, but only two nodes and most of
    // the third are there.
    strShort.resize(strShort.size() - 4);
    Short.SetIndexCount(9);
    EXPECT_TRUE(ReadStored(Short, strShort));
    EXPECT_FALSE(Short.HasHierarchy());
    EXPECT_TRUE(Capture.Reported("does not fit the data"));
}

// --- ray and volume tests ---------------------------------------------------------------------

TEST_F(SubMeshTest, RayHitsFollowTheHitModeWithAndWithoutAHierarchy)
{
    // Four triangles on the z axis at z = 0, 10, 20, 30 facing the ray, and
    // 60 more off the axis so that the hierarchy splits.
    std::vector<bCVector> arrCentroids = {bCVector(0.0f, 0.0f, 30.0f), bCVector(0.0f, 0.0f, 10.0f),
                                          bCVector(0.0f, 0.0f, 20.0f), bCVector(0.0f, 0.0f, 0.0f)};
    // Octants 1, 2 and 3 lie at x and y of ±10, well beside the ray. Together with the four on the
    // axis they make 64 triangles, enough for a split.
    for (bCVector const & vecAt : Spread(60, {1, 2, 3}))
        arrCentroids.push_back(vecAt);
    // Both rounds expect the same hits: the tree may change which triangles are looked at, but not
    // the answer.
    for (bool bHierarchy : {false, true})
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Load(Mesh, TrianglesAt(arrCentroids)));
        eCSubMesh & SubMesh = WholeSubMesh(Mesh, 3 * static_cast<TSU32>(arrCentroids.size()));
        if (bHierarchy)
        {
            SubMesh.UpdateQuadTree(&Mesh);
            ASSERT_GT(SubMesh.GetHierarchy().GetNodeCount(), 1u);
        }
        // Mode 0 collects all four triangles on the axis, modes 1 and 2 one each. For mode 1 just
        // the count is checked, as which triangle is found first depends on the order of the
        // search.
        struct SCase
        {
            TSU32 u32Mode;
            TSU32 u32Hits;
        };
        for (SCase const & Case : {SCase{0, 4}, SCase{1, 1}, SCase{2, 1}})
        {
            // Made anew for each mode, because the test writes to it: after mode 2 its maximum
            // distance is that of the hit.
            eSRayIntersectionDesc Desc;
            Desc.m_HitMode         = Case.u32Mode;
            Desc.m_LocalRay        = bCUnitedRay(bCVector(0.0f, 0.0f, -5.0f), bCVector(0.0f, 0.0f, 1.0f),
                                                 bCUnitedRay::bERayExtension_Positive);
            eCCollisionDesc * pOut = nullptr;
            ASSERT_TRUE(Mesh.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pOut)) << Case.u32Mode;
            ASSERT_NE(nullptr, pOut);
            // The type is confirmed before the cast below, which itself checks nothing.
            ASSERT_EQ(eCCollisionDesc::eECollisionDescType_Mesh, pOut->GetCollisionDescType());
            eCCollisionDescMesh * pHits = static_cast<eCCollisionDescMesh *>(pOut);
            EXPECT_EQ(&Mesh, pHits->GetMesh());
            EXPECT_EQ(Case.u32Hits, pHits->GetIntersectionCount()) << Case.u32Mode << " " << bHierarchy;
            if (Case.u32Mode == 2)
            {
                // The nearest one, whatever the order of the triangles.
                EXPECT_FLOAT_EQ(5.0f, pHits->GetIntersectionDistance(0));
                EXPECT_FLOAT_EQ(5.0f, Desc.m_fMaxDistance);
                bCTriangle const Triangle = pHits->GetLocalPolygon(0);
                EXPECT_FLOAT_EQ(0.0f, Triangle[0].GetZ());
            }
            // The caller owns the description it was given and has to release it, once per
            // successful call.
            pOut->ReleaseReference();
        }
        // A ray beside every triangle hits nothing.
        eSRayIntersectionDesc Miss;
        Miss.m_LocalRay =
            bCUnitedRay(bCVector(5.0f, 5.0f, -5.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
        EXPECT_FALSE(Mesh.IntersectsRay(Miss, bCMatrix::GetIdentity(), nullptr));
        // An unloaded mesh is not tested, though its sub-mesh is still there.
        Mesh.OnUnloadData();
        // The same ray that hit four triangles above, so the miss can only come from the unloaded
        // data.
        eSRayIntersectionDesc Desc;
        Desc.m_LocalRay =
            bCUnitedRay(bCVector(0.0f, 0.0f, -5.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
        EXPECT_FALSE(Mesh.IntersectsRay(Desc, bCMatrix::GetIdentity(), nullptr));
    }
}

TEST_F(SubMeshTest, AVolumeHitsTheTrianglesItTouchesOnly)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, TrianglesAt(Spread(60, {0, 7}))));
    eCSubMesh & SubMesh = WholeSubMesh(Mesh, 180);
    SubMesh.UpdateQuadTree(&Mesh);
    struct SCase
    {
        char const * pcWhat;
        bCBox        Box;
        bool         bHit;
    };
    // The second box lies inside the box around the whole mesh, which spans roughly -10 to 10, yet
    // touches no triangle. It would be reported as a hit if the test stopped at the bounding
    // boxes. The third lies outside everything.
    SCase const aCases[] = {
        {"around one corner's triangles", bCBox(bCVector(9.0f, 9.0f, 9.0f), bCVector(11.0f, 11.0f, 11.0f)), true},
        {"between the corners", bCBox(bCVector(-1.0f, -1.0f, -1.0f), bCVector(1.0f, 1.0f, 1.0f)), false},
        {"beside the far corner", bCBox(bCVector(20.0f, 20.0f, 20.0f), bCVector(30.0f, 30.0f, 30.0f)), false},
    };
    for (SCase const & Case : aCases)
        for (bool bFirst : {false, true})
        {
            bTVolume<bCBox> const Volume(Case.Box);
            EXPECT_EQ(Case.bHit, Mesh.IntersectsVolume(Volume, bCMatrix::GetIdentity(), nullptr, bFirst))
                << Case.pcWhat;
        }
}

// --- views by usage -----------------------------------------------------------------------------

namespace
{
    // Three vertices of one stream, stride 28: position (v, 2v, 3v), then
    // two coordinate pairs (10 + v, 0) at 12 and (20 + v, 0) at 20, under
    // the given elements after the position; 16-bit indices 0, 1, 2.
    SMeshBlock PairsBlock(std::vector<SMeshBlockElement> const & a_arrAfterPosition, bool a_bPosition = true)
    {
        // Leaving out the position removes its element only. Its three floats stay in the stream,
        // so the stride of 28 and the offsets 12 and 20 hold in both forms.
        SMeshBlock Block;
        if (a_bPosition)
            Block.arrElements.push_back({0, 0, 2, 0, 0, 0});
        Block.arrElements.insert(Block.arrElements.end(), a_arrAfterPosition.begin(), a_arrAfterPosition.end());
        Block.au32Strides[0] = 28;
        for (TSU32 v = 0; v < 3; ++v)
        {
            TSF32 const f = static_cast<TSF32>(v);
            for (TSF32 fValue : {f, 2.0f * f, 3.0f * f, 10.0f + f, 0.0f, 20.0f + f, 0.0f})
                SMeshBlock::PutF32(Block.astrStreams[0], fValue);
        }
        Block.u32IndexFormat = 101;
        for (TSU16 u16Index : {0, 1, 2})
            SMeshBlock::PutU16(Block.strIndices, u16Index);
        return Block;
    }
} // namespace

TEST_F(SubMeshTest, AViewTakesTheFirstElementOfItsUsageAndTheEndElementIsNeverOne)
{
    struct Case
    {
        char const *                   pcName;
        std::vector<SMeshBlockElement> arrElements;
        bool                           bPosition;
        TSU8                           u8Usage;
        TSU8                           u8UsageIndex;
        TSI32                          iOffset; // -1: no view
    };
    // In each element the second number is the byte offset, the fifth the usage and the sixth the
    // set. When two elements share usage and set, the one declared first wins, which gives 12 and
    // not 20 in the first case.
    std::vector<Case> const arrCases = {
        {"the first of two", {{0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 0}}, true, 5, 0, 12},
        {"the second set", {{0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 1}}, true, 5, 1, 20},
        {"the lightmap set", {{0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 6}}, true, 5, 6, 20},
        {"a usage not declared", {{0, 12, 1, 0, 5, 0}}, true, 3, 0, -1},
        // The end element reads as position 0, yet it is no element.
        {"no position, only the end", {{0, 12, 1, 0, 5, 0}}, false, 0, 0, -1},
    };
    for (Case const & C : arrCases)
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Load(Mesh, PairsBlock(C.arrElements, C.bPosition))) << C.pcName;
        eCVertexBufferArray const View = Mesh.GetVertexData(C.u8Usage, C.u8UsageIndex, true);
        if (C.iOffset < 0)
        {
            EXPECT_FALSE(View.IsValid()) << C.pcName;
            continue;
        }
        ASSERT_TRUE(View.IsValid()) << C.pcName;
        EXPECT_EQ(View.GetElementOffset(), static_cast<TSU32>(C.iOffset)) << C.pcName;
        // The untyped view is read as coordinate pairs. Vertex 2 holds 10 + 2 = 12 at offset 12
        // and 20 + 2 = 22 at offset 20, so the value shows which channel was really read.
        eTVertexBufferArray<bCVector2> const Pairs(View);
        ASSERT_TRUE(Pairs.Lock()) << C.pcName;
        EXPECT_EQ(Pairs.Get(2)[0], C.iOffset == 12 ? 12.0f : 22.0f) << C.pcName;
        Pairs.UnLock();
    }

    // Set 6 is what the lightmap view reads.
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, PairsBlock({{0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 6}})));
    EXPECT_EQ(Mesh.GetLightmapUVData(true).GetElementOffset(), Mesh.GetUVData(6, true).GetElementOffset());
    EXPECT_EQ(Mesh.GetLightmapUVData(true).GetElementOffset(), 20u);
}

TEST_F(SubMeshTest, TheIndexViewWidensSixteenBitIndicesAndLocksOnItsFirstRead)
{
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, PairsBlock({{0, 12, 1, 0, 5, 0}})));
    eTIndexBufferArray<TSU32> const Indices = Mesh.GetIndexData(true);
    ASSERT_TRUE(Indices.IsValid());
    // The size is that of an index in the buffer, 2 bytes, although the view hands out 32-bit
    // values.
    EXPECT_EQ(Indices.GetIndexSize(), 2u);
    EXPECT_EQ(Indices.GetCount(), 3u);
    EXPECT_FALSE(Indices.UnLock()) << "a new view is not locked";
    // The first read locks it; a lock of a locked view answers true.
    EXPECT_EQ((std::vector<TSU32>{Indices[0], Indices[1], Indices[2]}), (std::vector<TSU32>{0, 1, 2}));
    EXPECT_TRUE(Indices.Lock());
    EXPECT_EQ(Indices[3], 0u) << "nothing past the end";
    // Locks are not counted: the first read and the explicit Lock are both undone by this single
    // UnLock, and the next one finds nothing to release.
    EXPECT_TRUE(Indices.UnLock());
    EXPECT_FALSE(Indices.UnLock());
}
