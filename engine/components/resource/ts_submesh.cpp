/*
 * Draws one material's range of a mesh's index buffer, tests it against rays and volumes, and
 * builds, stores and checks the box hierarchy that lets those tests leave out triangles.
 * UpdateQuadTree reorders the range's triangles in the mesh so that a node and its subtree own one
 * consecutive run, and lays the nodes out in pre-order with a skip target behind each subtree.
 * Render, WalkTriangles and the stream methods all rely on that layout, so the hierarchy is valid
 * only for the index order it was built with. A sub-mesh without a hierarchy still works: its
 * range is then taken whole. IsRangeInsideMesh guards the buffers before they are drawn, walked or
 * reordered.
 */
#include "engine/components/resource/ts_submesh.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_boxtext.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_volume.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // Values of the ray's hit mode: 1 ends the walk at the first triangle hit, 2 keeps just the
    // nearest hit, and with another value the hits are all collected.
    constexpr TSU32 g_u32FirstHit   = 1;
    constexpr TSU32 g_u32NearestHit = 2;
    // Bytes of one stored hierarchy node: box, value, skip distance.
    constexpr TSU32 g_u32StoredNodeSize = 32;
    // Octree levels beyond this stay leaves (each level at least halves
    // nothing for centroids packed ever closer, so depth is bounded apart
    // from the octant rule).
    constexpr TSU32 g_u32MaxDepth = 48;

    // The index range [first, end) of the sub-mesh's hierarchy walk over
    // the mesh's views, calling a_fnTriangle(position in the sub-mesh,
    // indices, corners) for each triangle of an entered node; a_fnBox
    // decides whether a node is entered. a_fnTriangle answers true to stop.
    // Answers false when an index names no vertex of the view (reported).
    template <typename FBox, typename FTriangle>
    bool WalkTriangles(eCSubMesh const & a_SubMesh, eTVertexBufferArray<bCVector> const & a_Positions,
                       eTIndexBufferArray<TSU32> const & a_Indices, FBox a_fnBox, FTriangle a_fnTriangle)
    {
        // Index positions here count from the start of the sub-mesh, so the caller must have moved
        // the index view to the sub-mesh's first index beforehand.
        eCSubMesh::bCHierarchy const & Tree      = a_SubMesh.GetHierarchy();
        TSU32 const                    u32Size   = a_SubMesh.GetIndexCount();
        auto                           TestRange = [&](TSU32 a_u32Begin, TSU32 a_u32End, bool & a_bStop) -> bool
        {
            // Takes whole triangles that end inside both the range and the sub-mesh; a range from
            // 0 to 8 tests those at 0 and 3 and leaves the last two indices alone.
            for (TSU32 k = a_u32Begin; k + 3 <= a_u32End && k + 3 <= u32Size; k += 3)
            {
                TSU32    au32Indices[3];
                bCVector avecCorners[3];
                for (TSU32 c = 0; c < 3; ++c)
                {
                    au32Indices[c] = a_Indices[k + c];
                    // Has to come before the position is read, since the index comes from the data
                    // and IsRangeInsideMesh does not look at index values.
                    if (au32Indices[c] >= a_Positions.GetCount())
                    {
                        g_RKReportDataFault(bCString::GetFormattedString(
                                                "eCSubMesh: index %u names no vertex of the mesh (%u vertices)",
                                                au32Indices[c], a_Positions.GetCount())
                                                .GetText(),
                                            __FILE__, __LINE__);
                        return false;
                    }
                    avecCorners[c] = a_Positions.Get(au32Indices[c]);
                }
                if (a_fnTriangle(k, au32Indices, avecCorners))
                {
                    // A stop is no error, so it travels in its own flag while the answer stays
                    // true.
                    a_bStop = true;
                    return true;
                }
            }
            return true;
        };
        bool bStop = false;
        // Without nodes there is no box to ask, and the whole sub-mesh is one range.
        if (Tree.IsEmpty())
            return TestRange(0, u32Size, bStop);
        TSU32 u32Node = 0;
        while (u32Node < Tree.GetNodeCount() && !bStop)
        {
            auto const & Node = Tree.GetNode(u32Node);
            if (!a_fnBox(Node.m_Key))
            {
                // A missed box rules out everything below it. With four nodes whose skip targets
                // are 4, 3, 3 and 4, missing node 1 leads straight to node 3 and node 2 is never
                // asked.
                u32Node = Node.m_u32Skip;
                continue;
            }
            // A node's own triangles end where the next node's begin. In a built hierarchy the
            // first child starts at its parent's index, so a parent's range is empty and the
            // leaves do the testing. Behind the last node stands the sentinel, whose value is the
            // index count.
            if (!TestRange(Node.m_Value, Tree.GetNode(u32Node + 1).m_Value, bStop))
                return false;
            ++u32Node;
        }
        return true;
    }
} // namespace

// The material pointer and the hierarchy are not among the properties: the pointer is found again
// from the name when "MaterialName" changes, and OnWrite and OnRead carry the hierarchy
// themselves.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSubMesh, bCObjectBase)
{
    TS_PROPERTY_MEMBER(eCSubMesh, m_strMaterialName, "MaterialName");
    TS_PROPERTY_MEMBER_CONV(eCSubMesh, m_boxExtends, eCBoxText, "Extends");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32FirstIndex, "FirstIndex");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32IndexCount, "IndexCount");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32FirstVertex, "FirstVertex");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32VertexCount, "VertexCount");
}

eCSubMesh::eCSubMesh()
{
    // As the class registry's binding leaves a new object.
    eCSubMesh::PostInitializeProperties();
}

bEResult eCSubMesh::PostInitializeProperties()
{
    // An invalid box means that no vertex has been merged yet; UpdateQuadTree builds nothing while
    // it stays so.
    m_boxExtends.Invalidate();
    return bCObjectBase::PostInitializeProperties();
}

TSBool eCSubMesh::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName && std::strcmp(a_pcName, "MaterialName") == 0)
    {
        // SetMaterial overwrites the name with the material's file name, or clears it when there
        // is no material. The copy puts the given text back, so the name of a material that was
        // not found is kept.
        bCString const strName = m_strMaterialName;
        SetMaterial(strName.IsEmpty() ? nullptr : eCResource2::GetMaterial(strName));
        m_strMaterialName = strName;
    }
    return bCObjectBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// A value copy (the mesh's array growing, the header copied) keeps the
// hierarchy; a property copy (CopyFrom) does not, see OnCopyFrom.
eCSubMesh::eCSubMesh(eCSubMesh const & a_Source)
    : bCObjectBase(a_Source), m_strMaterialName(a_Source.m_strMaterialName), m_boxExtends(a_Source.m_boxExtends),
      m_u32FirstIndex(a_Source.m_u32FirstIndex), m_u32IndexCount(a_Source.m_u32IndexCount),
      m_u32FirstVertex(a_Source.m_u32FirstVertex), m_u32VertexCount(a_Source.m_u32VertexCount),
      m_pMaterial(a_Source.m_pMaterial), m_Hierarchy(a_Source.m_Hierarchy)
{
}

// Copies the same members as the copy constructor, hierarchy included; a new member has to be
// added in both places.
eCSubMesh & eCSubMesh::operator=(eCSubMesh const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_strMaterialName = a_Source.m_strMaterialName;
        m_boxExtends      = a_Source.m_boxExtends;
        m_u32FirstIndex   = a_Source.m_u32FirstIndex;
        m_u32IndexCount   = a_Source.m_u32IndexCount;
        m_u32FirstVertex  = a_Source.m_u32FirstVertex;
        m_u32VertexCount  = a_Source.m_u32VertexCount;
        m_pMaterial       = a_Source.m_pMaterial;
        m_Hierarchy       = a_Source.m_Hierarchy;
    }
    return *this;
}

eCSubMesh::~eCSubMesh() = default;

void eCSubMesh::SetMaterial(eCMaterialResource2 * a_pMaterial)
{
    // Pointer and name change together; a null material also clears the name.
    m_pMaterial       = a_pMaterial;
    m_strMaterialName = a_pMaterial ? a_pMaterial->GetFileName() : bCString();
}

// Node 0 stands for the whole sub-mesh and works without a hierarchy; another node draws the run
// of its subtree. Answers false, with nothing drawn, while the visual, the material's data or its
// shader is not there.
bool eCSubMesh::Render(eCMeshResource2 const * a_pMesh, TSU32 a_u32Node, TSI32 a_iPassArgument,
                       eEShaderMaterialLightmapCombi a_enuCombination, eSShaderMaterialIllumination * a_pIllumination,
                       TSF32 const * a_pfAlpha, bCMatrix const * a_pWorld, bool a_bInstanced, TSU8 a_u8Byte)
{
    if (!a_pMesh || !a_pMesh->GetVisual() || !m_pMaterial)
        return false;
    if (a_u32Node != 0 && a_u32Node >= m_Hierarchy.GetNodeCount())
        return false;
    if (!IsRangeInsideMesh(a_pMesh))
        return false;
    // A lazy request need not have the data ready on return. The test below then gives up, and a
    // later call finds the material loaded.
    if (!m_pMaterial->IsDataLoaded())
        m_pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = m_pMaterial->GetShader();
    if (!m_pMaterial->IsDataLoaded() || !pShader)
        return false;
    // For an instanced draw neither matrix nor alpha is set here. Otherwise a missing matrix
    // leaves the shader's current one in place, and a missing alpha counts as 1.0.
    if (!a_bInstanced)
    {
        if (a_pWorld)
            pShader->SetWorldMatrix(*a_pWorld, 0);
        pShader->SetGlobalAlpha(a_pfAlpha ? *a_pfAlpha : 1.0f, 0);
    }
    eCGfxVisual *                    pVisual  = a_pMesh->GetVisual();
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = pVisual->AccessDrawCallDescription();
    // The description belongs to the visual and is used again by the next draw, so it is reset
    // first and no field of an earlier draw remains.
    DrawCall                                  = eCGfxShared::eSGfxDrawCallDesc();
    DrawCall.m_u32DrawKind                    = 1;
    DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32MinVertexIndex              = m_u32FirstVertex;
    DrawCall.m_u32VertexCount                 = m_u32VertexCount;
    DrawCall.m_u32StartIndex                  = m_u32FirstIndex;
    DrawCall.m_u32PrimitiveCount              = m_u32IndexCount / 3;
    if (a_u32Node != 0)
    {
        auto const & Node            = m_Hierarchy.GetNode(a_u32Node);
        // Node values count from the sub-mesh's start, the draw call from the buffer's. With first
        // index 600, a node value of 300 and 450 at its skip target, the draw starts at 900 and
        // covers 50 triangles.
        DrawCall.m_u32StartIndex     = m_u32FirstIndex + Node.m_Value;
        DrawCall.m_u32PrimitiveCount = (m_Hierarchy.GetNode(Node.m_u32Skip).m_Value - Node.m_Value) / 3;
    }
    TSI32 const iPasses =
        pShader->GetPasses(a_iPassArgument, a_pIllumination, a_enuCombination, a_bInstanced, a_u8Byte);
    // A pass whose shaders could not be set up draws nothing.
    for (TSI32 i = 0; i < iPasses; ++i)
        if (pShader->ExecutePass(i))
            pVisual->Execute();
    // True says that the sub-mesh was ready to draw, even when no pass could be executed.
    return true;
}

// Compares the two ranges with the buffer sizes and reports a data fault when one sticks out. The
// index values themselves are not read; WalkTriangles and UpdateQuadTree check those.
bool eCSubMesh::IsRangeInsideMesh(eCMeshResource2 const * a_pMesh) const
{
    if (!a_pMesh)
        return false;
    eTIndexBufferArray<TSU32> const Indices = a_pMesh->GetIndexData(true);
    // The sums are made in 64 bits: in 32 bits a first index of 0xFFFFFFFF and a count of 2 would
    // wrap to 1 and pass.
    bool const bInside = static_cast<TSU64>(m_u32FirstIndex) + m_u32IndexCount <= Indices.GetCount() &&
                         static_cast<TSU64>(m_u32FirstVertex) + m_u32VertexCount <= a_pMesh->GetVertexCount();
    if (!bInside)
        g_RKReportDataFault(bCString::GetFormattedString("eCSubMesh: the range of \"%s\" (indices %u + %u, vertices "
                                                         "%u + %u) lies outside the mesh's buffers",
                                                         m_strMaterialName.GetText(), m_u32FirstIndex, m_u32IndexCount,
                                                         m_u32FirstVertex, m_u32VertexCount)
                                .GetText(),
                            __FILE__, __LINE__);
    return bInside;
}

// The box spans the sub-mesh's vertex range, whether or not an index uses a vertex. It stays
// invalid without a mesh, without positions or with an empty range.
void eCSubMesh::UpdateExtends(eCMeshResource2 const * a_pMesh)
{
    m_boxExtends.Invalidate();
    if (!a_pMesh)
        return;
    eTVertexBufferArray<bCVector> const Positions = a_pMesh->GetPositionData(true);
    if (!Positions.IsValid())
        return;
    // Clipped to the vertices there are: first 90 and count 20 in a mesh of 100 merge 90 to 99.
    TSU64 const u64End = std::min<TSU64>(static_cast<TSU64>(m_u32FirstVertex) + m_u32VertexCount, Positions.GetCount());
    for (TSU64 v = m_u32FirstVertex; v < u64End; ++v)
        m_boxExtends.Merge(Positions.Get(static_cast<TSU32>(v)));
}

namespace
{
    // A triangle as the hierarchy build moves it: its indices with their
    // corners and centroid, read from the vertex buffer once per build
    // (every level of the octree reads them again, and through the view
    // each read was a checked call).
    struct SHierarchyTriangle
    {
        TSU32    m_au32Indices[3];
        bCVector m_avecCorners[3];
        bCVector m_vecCentroid;
    };

    // The build's working rows, reused by every node: a node reorders its
    // triangles through them before its children are built.
    struct SHierarchyWork
    {
        // Both rows are sized once for the whole build. A node has finished with them before it
        // calls itself for its children, so the children may overwrite them.
        std::vector<SHierarchyTriangle> m_arrScratch;
        std::vector<TSU8>               m_arrOctants;
    };

    // Node of a_u32Count indices (whole triangles below the root) and its
    // subtree, in pre-order; answers the nodes made.
    TSU32 BuildHierarchyNodes(bTValArray<eCSubMesh::eSBuildQuadTreeNode> & a_arrNodes, TSU32 a_u32First,
                              SHierarchyTriangle * a_pTriangles, TSU32 a_u32Count, bCBox const & a_Box,
                              TSU32 a_u32Depth, SHierarchyWork & a_Work)
    {
        // An empty octant makes no node and is not counted as a child.
        if (a_u32Count == 0)
            return 0;
        // Remembered as an index, not a reference, because adding the children can move the
        // array's storage.
        TSI32 const iNode = a_arrNodes.GetCount();
        {
            eCSubMesh::eSBuildQuadTreeNode Node;
            Node.m_Box           = a_Box;
            Node.m_u32FirstIndex = a_u32First;
            a_arrNodes.Add(Node);
        }
        // Small runs become leaves. The depth limit also bounds the recursion when centroids lie
        // very close together.
        if (a_u32Count < eCSubMesh::ms_u32SplitIndexCount || a_u32Depth >= g_u32MaxDepth)
            return 1;
        // The root may carry one or two indices past its last whole triangle; they take no part in
        // the split.
        TSU32 const u32Triangles = a_u32Count / 3;
        bCVector    vecSum(0.0f);
        for (TSU32 t = 0; t < u32Triangles; ++t)
            vecSum += a_pTriangles[t].m_vecCentroid;
        // The split point is the mean of the centroids and not the box's centre, so it follows
        // where the triangles are dense.
        bCVector const vecMean  = vecSum * (1.0f / static_cast<TSF32>(u32Triangles));
        TSU8 *         pOctants = a_Work.m_arrOctants.data();
        bCBox          aBoxes[8];
        TSU32          au32Counts[8] = {};
        for (TSU32 o = 0; o < 8; ++o)
            aBoxes[o].Invalidate();
        for (TSU32 t = 0; t < u32Triangles; ++t)
        {
            SHierarchyTriangle const & Triangle = a_pTriangles[t];
            bCVector const &           vecC     = Triangle.m_vecCentroid;
            // One bit per axis: 1 for x, 2 for y, 4 for z, set when the centroid lies above the
            // mean. Above in x and z gives octant 5; a centroid equal to the mean counts as below.
            TSU8 const                 u8Octant =
                static_cast<TSU8>((vecC.GetX() > vecMean.GetX() ? 1 : 0) + (vecC.GetY() > vecMean.GetY() ? 2 : 0) +
                                  (vecC.GetZ() > vecMean.GetZ() ? 4 : 0));
            pOctants[t] = u8Octant;
            // Counted in indices, as node values are, hence three for a triangle.
            au32Counts[u8Octant] += 3;
            // The box takes in whole triangles, not centroids. Sibling boxes may therefore
            // overlap, but no triangle sticks out of its node's box, which the skipping in
            // WalkTriangles depends on.
            for (TSU32 c = 0; c < 3; ++c)
                aBoxes[u8Octant].Merge(Triangle.m_avecCorners[c]);
        }
        // Every triangle in one octant: splitting would give the same node again.
        for (TSU32 o = 0; o < 8; ++o)
            if (au32Counts[o] == 3 * u32Triangles)
                return 1;
        // The triangles by octant, each octant's in their order: one pass that
        // places each triangle at its octant's next slot.
        TSU32 au32Next[8];
        // Start slots in triangles from counts in indices: counts of 6, 0 and 9 give the starts 0,
        // 2 and 2, and the fourth octant starts at 5.
        for (TSU32 o = 0, u32Start = 0; o < 8; ++o)
        {
            au32Next[o] = u32Start;
            u32Start += au32Counts[o] / 3;
        }
        SHierarchyTriangle * pScratch = a_Work.m_arrScratch.data();
        for (TSU32 t = 0; t < u32Triangles; ++t)
            pScratch[au32Next[pOctants[t]]++] = a_pTriangles[t];
        // Copied back before the children are built, as they sort their part of this row in place
        // and need the scratch row themselves.
        std::copy(pScratch, pScratch + u32Triangles, a_pTriangles);
        TSU32 u32Offset = 0;
        TSU32 u32Nodes  = 1;
        for (TSU32 o = 0; o < 8; ++o)
        {
            // The offset is in indices, so it is added to the first index as it is and divided by
            // 3 for the triangle row. The first child made begins at offset 0, which is its
            // parent's own first index.
            TSU32 const u32Made = BuildHierarchyNodes(a_arrNodes, a_u32First + u32Offset, a_pTriangles + u32Offset / 3,
                                                      au32Counts[o], aBoxes[o], a_u32Depth + 1, a_Work);
            // UpdateQuadTree works out the skip targets from this count, so it must match the
            // subtrees that really follow.
            if (u32Made)
                ++a_arrNodes[iNode].m_u32Children;
            u32Nodes += u32Made;
            u32Offset += au32Counts[o];
        }
        return u32Nodes;
    }
} // namespace

// Appends the nodes of one index run in pre-order, puts the run's triangles into the order of the
// leaves and answers the number of nodes. The work is done on a copy of the triangles, and the
// recursion itself happens in BuildHierarchyNodes.
TSU32 eCSubMesh::CreateHierarchyRecursive(bTValArray<eSBuildQuadTreeNode> & a_arrNodes, TSU32 a_u32First,
                                          TSU32 * a_pIndices, eTVertexBufferArray<bCVector> const & a_Positions,
                                          TSU32 a_u32Count, bCBox const & a_Box, TSU32 a_u32Depth)
{
    if (a_u32Count == 0)
        return 0;
    // The same leaf rule as in BuildHierarchyNodes, applied early so that a small run needs no
    // triangle rows and keeps its order.
    if (a_u32Count < ms_u32SplitIndexCount || a_u32Depth >= g_u32MaxDepth)
    {
        eSBuildQuadTreeNode Node;
        Node.m_Box           = a_Box;
        Node.m_u32FirstIndex = a_u32First;
        a_arrNodes.Add(Node);
        return 1;
    }
    // Whole triangles take part; indices past the last stay where they are.
    TSU32 const                     u32Triangles = a_u32Count / 3;
    std::vector<SHierarchyTriangle> arrTriangles(u32Triangles);
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        SHierarchyTriangle & Triangle = arrTriangles[t];
        bCVector             vecCentroid(0.0f);
        for (TSU32 c = 0; c < 3; ++c)
        {
            Triangle.m_au32Indices[c] = a_pIndices[3 * t + c];
            // Read without a check here: the caller must have compared the indices with the vertex
            // count, as UpdateQuadTree does.
            Triangle.m_avecCorners[c] = a_Positions.Get(Triangle.m_au32Indices[c]);
            vecCentroid += Triangle.m_avecCorners[c];
        }
        Triangle.m_vecCentroid = vecCentroid * 0.33333334f;
    }
    SHierarchyWork Work;
    Work.m_arrScratch.resize(u32Triangles);
    Work.m_arrOctants.resize(u32Triangles);
    TSU32 const u32Nodes =
        BuildHierarchyNodes(a_arrNodes, a_u32First, arrTriangles.data(), a_u32Count, a_Box, a_u32Depth, Work);
    // Hands the new order back to the caller's indices; the nodes' first indices are only right
    // for this order.
    for (TSU32 t = 0; t < u32Triangles; ++t)
        for (TSU32 c = 0; c < 3; ++c)
            a_pIndices[3 * t + c] = arrTriangles[t].m_au32Indices[c];
    return u32Nodes;
}

// Rebuilds box and hierarchy from the mesh's present buffers and writes the reordered indices back
// into the mesh.
void eCSubMesh::UpdateQuadTree(eCMeshResource2 * a_pMesh)
{
    // Released first, so that each early return leaves the sub-mesh without a hierarchy and not
    // with an outdated one.
    m_Hierarchy.Release();
    UpdateExtends(a_pMesh);
    if (!m_boxExtends.IsValid() || m_u32IndexCount == 0 || !IsRangeInsideMesh(a_pMesh))
        return;
    eTIndexBufferArray<TSU32> Indices = a_pMesh->GetIndexData(false);
    Indices.SetFirstIndex(m_u32FirstIndex);
    eTVertexBufferArray<bCVector> const Positions = a_pMesh->GetPositionData(true);
    // The indices are checked and sorted in a copy. A bad index ends the build before the mesh's
    // buffer has been touched.
    std::vector<TSU32>                  arrIndices(m_u32IndexCount);
    for (TSU32 i = 0; i < m_u32IndexCount; ++i)
    {
        arrIndices[i] = Indices[i];
        if (arrIndices[i] >= Positions.GetCount())
        {
            g_RKReportDataFault(
                bCString::GetFormattedString("eCSubMesh: index %u names no vertex of the mesh", arrIndices[i])
                    .GetText(),
                __FILE__, __LINE__);
            return;
        }
    }
    bTValArray<eSBuildQuadTreeNode> arrNodes;
    CreateHierarchyRecursive(arrNodes, 0, arrIndices.data(), Positions, m_u32IndexCount, m_boxExtends, 0);
    // Skip targets from the children counts: a node's subtree is the node
    // and its children's subtrees, which follow it in order.
    TSU32 const        u32Nodes = static_cast<TSU32>(arrNodes.GetCount());
    std::vector<TSU32> arrSizes(u32Nodes, 1);
    // Backwards, because children follow their parent and their sizes must be known first.
    // Children counts of 2, 1, 0 and 0 give the sizes 4, 2, 1 and 1.
    for (TSU32 i = u32Nodes; i-- > 0;)
    {
        TSU32 u32Child = i + 1;
        for (TSU32 c = 0; c < arrNodes[i].m_u32Children; ++c)
        {
            arrSizes[i] += arrSizes[u32Child];
            u32Child += arrSizes[u32Child];
        }
    }
    m_Hierarchy.Allocate(u32Nodes);
    for (TSU32 i = 0; i < u32Nodes; ++i)
    {
        auto & Node    = m_Hierarchy.AccessNode(i);
        // The target is the first node behind the subtree: sizes 4, 2, 1 and 1 give 4, 3, 3 and 4,
        // where 4 is the sentinel.
        Node.m_u32Skip = i + arrSizes[i];
        Node.m_Key     = arrNodes[i].m_Box;
        Node.m_Value   = arrNodes[i].m_u32FirstIndex;
    }
    // Closes the range of the last leaf and of every subtree that reaches the end.
    m_Hierarchy.AccessSentinel().m_Value = m_u32IndexCount;
    // Writes back the order the nodes describe. Without this step their ranges would name other
    // triangles than their boxes enclose.
    for (TSU32 i = 0; i < m_u32IndexCount; ++i)
        Indices.SetValue(i, arrIndices[i]);
}

// Takes nodes with skip distances, checks them and installs them with absolute targets. False
// leaves the sub-mesh without a hierarchy; an empty list is accepted and means none.
bool eCSubMesh::SetHierarchy(bTValArray<eSBuildQuadTreeNode> const & a_arrNodes, bTValArray<TSU32> const & a_arrSkips)
{
    m_Hierarchy.Release();
    TSU32 const u32Nodes = static_cast<TSU32>(a_arrNodes.GetCount());
    if (u32Nodes == 0 || a_arrSkips.GetCount() != a_arrNodes.GetCount())
        return u32Nodes == 0;
    // Pre-order with nested ranges: every link goes forward, no further
    // than the sentinel or its parent's target; the values climb in steps
    // of whole triangles inside the sub-mesh.
    std::vector<TSU32> arrOpen;
    for (TSU32 i = 0; i < u32Nodes; ++i)
    {
        TSU64 const u64Target = static_cast<TSU64>(i) + a_arrSkips[i];
        TSU32 const u32Value  = a_arrNodes[i].m_u32FirstIndex;
        // A distance of 0 would keep WalkTriangles on the same node for ever, and a target past
        // the sentinel would leave the node array. Values that fell or were no multiple of 3 would
        // break the ranges read from neighbouring nodes.
        if (a_arrSkips[i] == 0 || u64Target > u32Nodes || u32Value > m_u32IndexCount || u32Value % 3 != 0 ||
            (i > 0 && u32Value < a_arrNodes[i - 1].m_u32FirstIndex))
            return false;
        // Holds the targets of the subtrees that node i lies in, the innermost last; those ending
        // at or before i are closed.
        while (!arrOpen.empty() && arrOpen.back() <= i)
            arrOpen.pop_back();
        // A child may not reach past its parent: in five nodes where node 0 leads to 3, a distance
        // of 4 at node 1 gives 5 and is refused.
        if (!arrOpen.empty() && u64Target > arrOpen.back())
            return false;
        arrOpen.push_back(static_cast<TSU32>(u64Target));
    }
    m_Hierarchy.Allocate(u32Nodes);
    for (TSU32 i = 0; i < u32Nodes; ++i)
    {
        auto & Node    = m_Hierarchy.AccessNode(i);
        Node.m_u32Skip = i + a_arrSkips[i];
        Node.m_Key     = a_arrNodes[i].m_Box;
        Node.m_Value   = a_arrNodes[i].m_u32FirstIndex;
    }
    m_Hierarchy.AccessSentinel().m_Value = m_u32IndexCount;
    return true;
}

TSBool eCSubMesh::OnWrite(bCOStream & a_Stream)
{
    bCObjectBase::OnWrite(a_Stream);
    // Stored after the properties: the node count, then box, first index and skip distance of each
    // node. The sentinel is left out because SetHierarchy makes it from the index count.
    TSU32 const u32Nodes = m_Hierarchy.GetNodeCount();
    a_Stream.Write(u32Nodes);
    for (TSU32 i = 0; i < u32Nodes; ++i)
    {
        auto const & Node = m_Hierarchy.GetNode(i);
        Node.m_Key >> a_Stream;
        a_Stream.Write(Node.m_Value);
        // Stored as a distance, while memory holds the target: node 1 leading to node 3 writes 2.
        a_Stream.Write(Node.m_u32Skip - i);
    }
    return TSTrue;
}

TSBool eCSubMesh::OnRead(bCIStream & a_Stream)
{
    m_Hierarchy.Release();
    // The properties come first because the checks below need the index count they bring.
    if (!bCObjectBase::OnRead(a_Stream))
        return TSFalse;
    TSU32 u32Nodes = 0;
    a_Stream.Read(u32Nodes);
    if (a_Stream.IsFailed() || u32Nodes == 0)
        return !a_Stream.IsFailed();
    // A count the bytes cannot hold, or more nodes than an octree over the
    // sub-mesh's triangles makes, is not read.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // A split gives at least two children and a leaf holds at least one triangle, so 10 triangles
    // make at most 21 nodes. A negative remaining size switches off the byte test but not this
    // one.
    if ((i64Left >= 0 && static_cast<TSU64>(u32Nodes) * g_u32StoredNodeSize > static_cast<TSU64>(i64Left)) ||
        u32Nodes > 2 * (m_u32IndexCount / 3) + 1)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("eCSubMesh: a hierarchy of %u nodes does not fit the data", u32Nodes)
                .GetText(),
            __FILE__, __LINE__);
        // When the nodes are there but too many for the sub-mesh, their bytes are read over so
        // that the stream stands behind them for whatever comes next.
        if (i64Left >= 0 && static_cast<TSU64>(u32Nodes) * g_u32StoredNodeSize <= static_cast<TSU64>(i64Left))
        {
            std::vector<char> arrSkip(static_cast<std::size_t>(u32Nodes) * g_u32StoredNodeSize);
            a_Stream.Read(arrSkip.data(), static_cast<TSU32>(arrSkip.size()));
        }
        // Not a failed read: the sub-mesh is usable, just without a hierarchy.
        return TSTrue;
    }
    bTValArray<eSBuildQuadTreeNode> arrNodes;
    bTValArray<TSU32>               arrSkips;
    for (TSU32 i = 0; i < u32Nodes && !a_Stream.IsFailed(); ++i)
    {
        eSBuildQuadTreeNode Node;
        TSU32               u32Skip = 0;
        Node.m_Box << a_Stream;
        a_Stream.Read(Node.m_u32FirstIndex);
        a_Stream.Read(u32Skip);
        arrNodes.Add(Node);
        arrSkips.Add(u32Skip);
    }
    if (a_Stream.IsFailed())
        return TSFalse;
    // Inconsistent nodes are reported and dropped, yet the read succeeds, since the stream has
    // been consumed to the right place.
    if (!SetHierarchy(arrNodes, arrSkips))
        g_RKReportDataFault("eCSubMesh: the stored hierarchy's links or ranges are inconsistent; the sub-mesh is "
                            "drawn whole",
                            __FILE__, __LINE__);
    return TSTrue;
}

void eCSubMesh::Destroy()
{
    m_pMaterial = nullptr;
    m_strMaterialName.Clear();
    m_Hierarchy.Release();
    bCObjectBase::Destroy();
}

TSBool eCSubMesh::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The source may be another kind of object; the material pointer is taken over only from a
    // sub-mesh.
    if (eCSubMesh const * pSource = dynamic_cast<eCSubMesh const *>(&a_Source))
        m_pMaterial = pSource->m_pMaterial;
    // The copied range may be used with other indices than the nodes were built for. Until
    // UpdateQuadTree or SetHierarchy runs again, the tests go through the whole range.
    m_Hierarchy.Release();
    return bCObjectBase::OnCopyFrom(a_Source);
}

TSU32 eCSubMesh::GetMemoryFootprint() const
{
    return static_cast<TSU32>(
        sizeof(eCSubMesh) +
        (m_Hierarchy.IsEmpty() ? 0 : (m_Hierarchy.GetNodeCount() + 1) * sizeof(bCHierarchy::bSNode)));
}

// Tests the descriptor's local ray directly against the mesh's positions; the matrix is not used.
// Hits are added to the object behind a_ppHit, which is made at the first hit when the pointer is
// null, so one object can gather the hits of several sub-meshes.
bool eCSubMesh::IntersectsRay(eCMeshResource2 const * a_pMesh, eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                              eCCollisionDescMesh ** a_ppHit, TSI32 a_iSubMeshIndex) const
{
    if (!a_pMesh || !a_ppHit || !IsRangeInsideMesh(a_pMesh))
        return false;
    eTVertexBufferArray<bCVector> const Positions = a_pMesh->GetPositionData(true);
    eTIndexBufferArray<TSU32>           Indices   = a_pMesh->GetIndexData(true);
    // Makes positions in the view count from the sub-mesh's start, as WalkTriangles expects.
    Indices.SetFirstIndex(m_u32FirstIndex);
    if (!Positions.IsValid() || !Positions.Lock() || !Indices.Lock())
        return false;
    bCUnitedRay const & Ray       = a_Desc.m_LocalRay;
    bool                bFirstHit = false;
    WalkTriangles(
        *this, Positions, Indices,
        [&](bCBox const & a_Box)
        {
            // The distance to the box is required by the call but not used; any box the ray meets
            // is entered.
            TSF32 fT = 0.0f;
            return Ray.Intersects(a_Box, fT) != TSFalse;
        },
        [&](TSU32 a_u32At, TSU32 const * a_pu32Indices, bCVector const * a_pCorners)
        {
            TSF32 fT = 0.0f;
            if (!Ray.Intersects(a_pCorners, a_Desc.m_Sides, fT))
                return false;
            // The limit shrinks inside the descriptor, so it also holds for further sub-meshes
            // tested with it. With a limit of 100 and hits at 40, 60 and 25, the first is kept,
            // the second refused and the third replaces the first. The other modes do not compare
            // the distance here.
            if (a_Desc.m_HitMode == g_u32NearestHit)
            {
                if (fT > a_Desc.m_fMaxDistance)
                    return false;
                a_Desc.m_fMaxDistance = fT;
            }
            if (!*a_ppHit)
            {
                *a_ppHit = new eCCollisionDescMesh;
                (*a_ppHit)->Create();
            }
            eCCollisionDescMesh::eSMeshCollisionTriangle Hit;
            // Counted in the sub-mesh's present index order: position 12 is triangle 4.
            Hit.m_u32Triangle = a_u32At / 3;
            for (TSU32 c = 0; c < 3; ++c)
                Hit.m_au32Indices[c] = a_pu32Indices[c];
            Hit.m_fDistance = fT;
            Hit.m_iSubMesh  = a_iSubMeshIndex;
            auto & arrHits  = (*a_ppHit)->GetTriangles();
            // The nearest mode keeps one entry and overwrites it, even if it came from an earlier
            // sub-mesh; the other modes append.
            if (a_Desc.m_HitMode == g_u32NearestHit && arrHits.GetCount() > 0)
                arrHits[0] = Hit;
            else
                arrHits.Add(Hit);
            bFirstHit = a_Desc.m_HitMode == g_u32FirstHit;
            return bFirstHit;
        });
    // Tells whether a hit object exists, which may also stem from an earlier call with the same
    // pointer.
    return *a_ppHit != nullptr;
}

// Compares the volume with the positions as stored, so it must be given in the mesh's own space;
// the matrix and the triangle list are not used.
bool eCSubMesh::IntersectsVolume(eCMeshResource2 const * a_pMesh, bCVolume const & a_Volume, bCMatrix const &,
                                 bTValArray<bCTriangle> *, bool                    a_bFirstHit) const
{
    if (!a_pMesh || !IsRangeInsideMesh(a_pMesh))
        return false;
    eTVertexBufferArray<bCVector> const Positions = a_pMesh->GetPositionData(true);
    eTIndexBufferArray<TSU32>           Indices   = a_pMesh->GetIndexData(true);
    Indices.SetFirstIndex(m_u32FirstIndex);
    if (!Positions.IsValid() || !Positions.Lock() || !Indices.Lock())
        return false;
    bool bHit = false;
    WalkTriangles(
        *this, Positions, Indices, [&](bCBox const & a_Box) { return a_Volume.Intersects(a_Box) != TSFalse; },
        [&](TSU32, TSU32 const *, bCVector const * a_pCorners)
        {
            if (!a_Volume.Intersects(bCTriangle(a_pCorners)))
                return false;
            bHit = true;
            // True ends the walk, so a caller that needs just a yes or no saves the remaining
            // triangles.
            return a_bFirstHit;
        });
    return bHit;
}

void eCSubMesh::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> &,
                                bTObjArray<eCTemplateEntityProxy> &)
{
    // The name is listed as it is stored, even when no material was found for it.
    if (!m_strMaterialName.IsEmpty())
        a_arrFiles.Add(m_strMaterialName);
}

void bTPropertyTypeConverter<eCSubMesh>::ValueToText(eCSubMesh const & a_Value, bCString & a_strText)
{
    // The name stands last because it may itself hold a semicolon: "600; 300; 90; 20; stone". Box
    // and hierarchy have no place in the text.
    a_strText = bCString::GetFormattedString("%u; %u; %u; %u; %s", a_Value.GetFirstIndex(), a_Value.GetIndexCount(),
                                             a_Value.GetFirstVertex(), a_Value.GetVertexCount(),
                                             a_Value.GetMaterialName().GetText());
}

TSBool bTPropertyTypeConverter<eCSubMesh>::TextToValue(bCString const & a_strText, eCSubMesh & a_Value)
{
    // The four numbers are collected first, so a text that fails leaves a_Value unchanged.
    TSU32        au32Values[4] = {};
    char const * pcText        = a_strText.GetText();
    for (TSU32 & u32Value : au32Values)
    {
        char *                   pcEnd    = nullptr;
        unsigned long long const u64Value = std::strtoull(pcText, &pcEnd, 10); // check-words: strtoull's own type
        // Refuses a field without digits, a number beyond 32 bits and a number not directly
        // followed by its semicolon. Blanks before a number are skipped by strtoull itself.
        if (pcEnd == pcText || u64Value > 0xFFFFFFFFull || *pcEnd != ';')
            return TSFalse;
        u32Value = static_cast<TSU32>(u64Value);
        pcText   = pcEnd + 1;
    }
    // Drops the blanks behind the last semicolon; the rest of the text, which may be empty, is the
    // name.
    while (*pcText == ' ')
        ++pcText;
    a_Value.SetFirstIndex(au32Values[0]);
    a_Value.SetIndexCount(au32Values[1]);
    a_Value.SetFirstVertex(au32Values[2]);
    a_Value.SetVertexCount(au32Values[3]);
    a_Value.SetMaterialName(bCString(pcText));
    return TSTrue;
}
