/*
 * Turns the visible parts of the billboard mesh into render operations and draws them.
 * RequestRenderOps walks each sub-mesh's hierarchy and packs sub-mesh and node into one operation
 * value; Render and RenderZPass unpack it, upload the sub-mesh's texture coordinates and draw that
 * node. Colour draws are also counted in a record shared by all contexts of this class, which
 * restarts when a draw meets a new extraction counter.
 */
#include "engine/components/environment/ts_rendercontextspeedtreebb.h"

#include "bedrock/math/ts_box.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    eCRenderContextSpeedTreeBB::SFrameRecord s_BillboardFrameRecord;

    void BillboardAddOp(bTValArray<eCRenderOp2> & a_arrList, eCMaterialResource2 const & a_Material,
                        eCRenderContext * a_pContext, TSU32 a_u32Value)
    {
        eSMaterialSortKey Key;
        Key.m_u32MaterialID = a_Material.GetMaterialID();
        Key.m_bHasShader    = a_Material.GetShader() ? TSTrue : TSFalse;
        eCRenderOp2 Op;
        Op.Create(&Key, a_pContext, a_u32Value, 0);
        a_arrList.Add(Op);
    }
} // namespace

eCRenderContextSpeedTreeBB::eCRenderContextSpeedTreeBB()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextSpeedTreeBB::~eCRenderContextSpeedTreeBB() = default;

void eCRenderContextSpeedTreeBB::Create(eCGeometryEntity * a_pEntity, eCSpeedTreeBBMesh_PS * a_pBillboards)
{
    eCRenderContext::Create(a_pEntity, a_pBillboards);
    // The limit is read once here, so a later change in the property set has no effect until
    // Create runs again.
    m_iMaxSubMeshTriangles = a_pBillboards ? a_pBillboards->GetMaxSubMeshTriangles() : 1000;
}

eCSpeedTreeBBMesh_PS * eCRenderContextSpeedTreeBB::GetBillboardMesh() const
{
    eCEntityPropertySet * pSet = GetPropertySet();
    return pSet && pSet->IsKindOf(&eCSpeedTreeBBMesh_PS::GetThisType()) ? static_cast<eCSpeedTreeBBMesh_PS *>(pSet)
                                                                        : nullptr;
}

// Solid and depth requests share one walk, so both lists receive the same nodes; a mask with
// neither flag ends before the mesh is locked.
void eCRenderContextSpeedTreeBB::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    eCSpeedTreeBBMesh_PS * pBillboards = GetBillboardMesh();
    eCMeshResource2 *      pMesh       = pBillboards ? pBillboards->GetMeshResource() : nullptr;
    if (!pMesh || !pMesh->Exists())
        return;
    bool const bSolid = (a_u16Mask & eERenderRequest_Solid) != 0;
    bool const bDepth = (a_u16Mask & eERenderRequest_ZPass) != 0;
    if (!bSolid && !bDepth)
        return;
    // The lock is held for the whole walk. The loop leaves only by its own end, so a return added
    // inside it would have to unlock first.
    pMesh->Lock();
    eCFrustumFilter const &       Filter  = a_Database.GetFrustumFilter();
    bTObjArray<eCSubMesh> const & arrSubs = pMesh->GetSubMeshes();
    TSI32 const iSubMeshes = arrSubs.GetCount() < static_cast<TSI32>(eCSpeedTreeBBMesh_PS::ms_u32MaxSubMeshes)
                                 ? arrSubs.GetCount()
                                 : static_cast<TSI32>(eCSpeedTreeBBMesh_PS::ms_u32MaxSubMeshes);
    for (TSI32 i = 0; i < iSubMeshes; ++i)
    {
        eCSubMesh const &     SubMesh   = arrSubs[i];
        eCMaterialResource2 * pMaterial = SubMesh.GetMaterial();
        if (!pMaterial)
            continue;
        // Requested before the walk, so the material's data is asked for even if no node of this
        // sub-mesh turns out visible.
        pMaterial->RequestData(eEResourceLoadMode_Lazy);
        auto Emit = [&](TSU32 a_u32Node)
        {
            // Sub-mesh 3 and node 5 give 3 + 5 x 256 = 1283; drawing gets them back as 1283 & 0xFF
            // = 3 and 1283 >> 8 = 5.
            TSU32 const u32Value = static_cast<TSU32>(i) + a_u32Node * 256u;
            if (bSolid)
                BillboardAddOp(a_Database.GetRenderElementsSolid(), *pMaterial, this, u32Value);
            if (bDepth)
                BillboardAddOp(a_Database.GetRenderElementsZPass(), *pMaterial, this, u32Value);
        };
        eCSubMesh::bCHierarchy const & Tree = SubMesh.GetHierarchy();
        if (Tree.IsEmpty())
        {
            Emit(0);
            continue;
        }
        TSU32 u32Node = 0;
        // The walk needs no stack: a node's children follow it directly, so the next index
        // descends, while m_u32Skip jumps past the whole subtree. It ends only if each skip index
        // is greater than its node's own.
        while (u32Node < Tree.GetNodeCount())
        {
            auto const & Node      = Tree.GetNode(u32Node);
            auto const   enuStatus = Filter.CullCamera(Node.m_Key);
            TSI32 const  iStatus   = enuStatus == eCFrustumFilter::eECullStatus_Outside  ? 0
                                     : enuStatus == eCFrustumFilter::eECullStatus_Inside ? 1
                                                                                         : 2;
            // The run is the difference of two start values. With 300 here and 1200 at the skip
            // index it is 900 indices, below the 3000 that a limit of 1000 triangles allows, so a
            // partly visible node is emitted whole. The node at the skip index is read even when
            // that index ends the walk, so its value must exist.
            TSU32 const  u32Run    = Tree.GetNode(Node.m_u32Skip).m_Value - Node.m_Value;
            switch (eCSpeedTreeBBMesh_PS::StepNode(iStatus, Tree.IsLeaf(u32Node), u32Run, m_iMaxSubMeshTriangles))
            {
            case eCSpeedTreeBBMesh_PS::eENodeStep_Skip:
                u32Node = Node.m_u32Skip;
                break;
            case eCSpeedTreeBBMesh_PS::eENodeStep_Emit:
                Emit(u32Node);
                // The operation covers the node's whole subtree; descending as well would draw its
                // triangles twice.
                u32Node = Node.m_u32Skip;
                break;
            default:
                ++u32Node;
                break;
            }
        }
    }
    pMesh->Unlock();
}

void eCRenderContextSpeedTreeBB::Render(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    eCSpeedTreeBBMesh_PS * pBillboards = GetBillboardMesh();
    eCMeshResource2 *      pMesh       = pBillboards ? pBillboards->LoadMesh(eEResourceLoadMode_Lazy) : nullptr;
    if (!pMesh)
        return;
    TSU32 const u32SubMesh = a_Op.GetRenderContextDesc() & 0xFFu;
    // pBillboards cannot be null here, since pMesh was obtained through it. The upload precedes
    // the draw because the coordinates belong to this one sub-mesh.
    pBillboards->UploadTexCoords(u32SubMesh);
    eCGeometryEntity *             pEntity = GetEntity();
    eCIlluminated_PS *             pLit    = pEntity ? pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
    // Illumination is optional: without an entity or an illumination set the mesh is drawn with a
    // null pointer.
    eSShaderMaterialIllumination * pIllumination = pLit ? &pLit->GetShaderMaterialIllumination() : nullptr;
    bool const  bDrawn   = pMesh->Render(nullptr, static_cast<TSI32>(u32SubMesh), a_Op.GetRenderContextDesc() >> 8, 0,
                                         pIllumination, nullptr, 0);
    TSU32 const u32Stamp = eCFrustumDatabase::GetExtractionCounter();
    // A draw that fails still moves the record to the current stamp, so the count then reads 0 and
    // not the sum of an earlier frame.
    if (s_BillboardFrameRecord.m_u32Stamp != u32Stamp)
    {
        s_BillboardFrameRecord            = SFrameRecord();
        s_BillboardFrameRecord.m_u32Stamp = u32Stamp;
    }
    if (bDrawn)
        ++s_BillboardFrameRecord.m_u32Draws;
}

eCRenderContextSpeedTreeBB::SFrameRecord const & eCRenderContextSpeedTreeBB::GetFrameRecord()
{
    // This is the live record, whose stamp may be that of an earlier frame; GetFrameDraws makes
    // that comparison itself.
    return s_BillboardFrameRecord;
}

TSU32 eCRenderContextSpeedTreeBB::GetFrameDraws()
{
    return s_BillboardFrameRecord.m_u32Stamp == eCFrustumDatabase::GetExtractionCounter()
               ? s_BillboardFrameRecord.m_u32Draws
               : 0;
}

void eCRenderContextSpeedTreeBB::ResetFrameRecord()
{
    s_BillboardFrameRecord = SFrameRecord();
}

// Depth draws leave the frame record untouched, and one upload serves both calls because they draw
// the same sub-mesh and node.
void eCRenderContextSpeedTreeBB::RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    eCSpeedTreeBBMesh_PS * pBillboards = GetBillboardMesh();
    eCMeshResource2 *      pMesh       = pBillboards ? pBillboards->LoadMesh(eEResourceLoadMode_Lazy) : nullptr;
    if (!pMesh)
        return;
    TSU32 const u32SubMesh = a_Op.GetRenderContextDesc() & 0xFFu;
    TSU32 const u32Node    = a_Op.GetRenderContextDesc() >> 8;
    pBillboards->UploadTexCoords(u32SubMesh);
    pMesh->RenderZPass(nullptr, static_cast<TSI32>(u32SubMesh), u32Node, false);
    pMesh->RenderZPass(nullptr, static_cast<TSI32>(u32SubMesh), u32Node, true);
}
