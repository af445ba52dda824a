/*
 * Draws trees in batches per model: requested trees are put into a queue in the render buffer of
 * their speed tree resource, and one operation per geometry kind later draws from that queue.
 * RequestRenderOps fills the queues and adds the operations to the database's lists; Render and
 * RenderZPass execute them. The buffer's two time stamps tie the steps together: the current
 * extraction counter means the queue is open for this frame, 0 means it has been sorted. Requests
 * therefore have to come before the operations that draw them.
 */
#include "engine/components/environment/ts_rendercontextspeedtree.h"

#include "bedrock/math/ts_sphere.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreerenderbuffer.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    constexpr TSU32 g_u32TreeOpSortKey = 0xFFFFFF;
    constexpr TSU32 g_u32TreeCoarseBit = 1u << 20; // request flag 16 in the value's upper half

    eCSpeedTreeRenderBuffer * TreeBufferOf(eCSpeedTree_PS const * a_pTree)
    {
        eCSpeedTreeResource2 * pResource = a_pTree ? a_pTree->GetSpeedTreeResource() : nullptr;
        return pResource ? pResource->GetRenderBuffer() : nullptr;
    }

    // One operation per kind that has geometry, to the given list.
    void TreeAddOps(eCSpeedTreeRenderBuffer & a_Buffer, bTValArray<eCRenderOp2> & a_arrList,
                    eCRenderContext * a_pContext, TSU32 a_u32High)
    {
        for (TSI32 k = 0; k < eCSpeedTreeRenderBuffer::eEGeometryType_Count; ++k)
        {
            auto const enuType = static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(k);
            if (!a_Buffer.HasGemoetry(enuType))
                continue;
            eCMaterialResource2 * pMaterial = a_Buffer.GetMaterial(enuType);
            eSMaterialSortKey     Key;
            // A kind without a material still gets its operation, with a null key.
            if (pMaterial)
            {
                Key.m_u32MaterialID = pMaterial->GetMaterialID();
                Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
            }
            eCRenderOp2 Op;
            // The kind stays in the low 16 bits and a_u32High leaves those clear, so the sum can
            // be taken apart again. Kind 1 with request mask 16 gives 1 + 16 x 65536 = 1048577:
            // RenderZPass reads kind 1 from the low half and finds bit 20 set.
            Op.Create(pMaterial ? &Key : nullptr, a_pContext, static_cast<TSU32>(k) + a_u32High, g_u32TreeOpSortKey);
            a_arrList.Add(Op);
        }
    }
} // namespace

// Tested when operations are requested, not when they execute: operations already in a list are
// still drawn after it is switched off.
bool eCRenderContextSpeedTree::s_bRenderingEnabled = true;

eCRenderContextSpeedTree::eCRenderContextSpeedTree()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextSpeedTree::~eCRenderContextSpeedTree() = default;

eCSpeedTree_PS * eCRenderContextSpeedTree::GetSpeedTree() const
{
    eCEntityPropertySet * pSet = GetPropertySet();
    return pSet && pSet->IsKindOf(&eCSpeedTree_PS::GetThisType()) ? static_cast<eCSpeedTree_PS *>(pSet) : nullptr;
}

void eCRenderContextSpeedTree::Render(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    // The operation carries the context of the tree that opened the queue. That tree serves only
    // to reach the buffer, whose queue holds the model's other trees too.
    eCSpeedTreeRenderBuffer * pBuffer = TreeBufferOf(GetSpeedTree());
    if (!pBuffer)
        return;
    // A stamp of 0 marks the queue as sorted for this frame.
    if (pBuffer->GetRenderTimeStamp() != 0)
    {
        pBuffer->SortRenderInstances();
        pBuffer->SetRenderTimeStamp(0);
    }
    // Solid operations are added with a high part of 0, so the value is the kind itself and needs
    // no mask.
    pBuffer->RenderInstances(static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(a_Op.GetRenderContextDesc()));
}

void eCRenderContextSpeedTree::RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    eCSpeedTreeRenderBuffer * pBuffer = TreeBufferOf(GetSpeedTree());
    if (!pBuffer)
        return;
    if (pBuffer->GetZPassRenderTimeStamp() != 0)
    {
        pBuffer->SortZPassRenderInstances();
        pBuffer->SetZPassRenderTimeStamp(0);
    }
    TSU32 const u32Value = a_Op.GetRenderContextDesc();
    pBuffer->RenderZPassInstances(static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(u32Value & 0xFFFFu),
                                  (u32Value & g_u32TreeCoarseBit) != 0);
}

void eCRenderContextSpeedTree::UpdateLoD(eCFrustumDatabase &)
{
    if (eCSpeedTree_PS * pTree = GetSpeedTree())
        pTree->UpdateLoD();
}

void eCRenderContextSpeedTree::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    eCSpeedTree_PS * const       pTree     = GetSpeedTree();
    eCSpeedTreeResource2 * const pResource = pTree ? pTree->GetSpeedTreeResource() : nullptr;
    if (!s_bRenderingEnabled || !pResource || pResource->GetResourceState() != eEResourceState_Loaded)
        return;
    TSU32 const u32Stamp = eCFrustumDatabase::GetExtractionCounter();
    // Requests for other passes end here and neither touch a queue nor set off the wind step
    // below.
    if (!(a_u16Mask & (eERenderRequest_Solid | eERenderRequest_ZPass | eERenderRequest_ShadowMap)))
        return;
    if (eCSpeedTreeRenderBuffer * pBuffer = pResource->GetRenderBuffer())
    {
        if (a_u16Mask & eERenderRequest_Solid)
        {
            if (pBuffer->GetRenderTimeStamp() != u32Stamp)
            {
                // Only the tree that finds another stamp gets here. The queue is emptied before
                // this tree is added below, or the tree would be lost, and the new stamp keeps the
                // trees that follow from emptying it or adding the operations again.
                pBuffer->ClearRenderQueue();
                TreeAddOps(*pBuffer, a_Database.GetRenderElementsSolid(), this, 0);
                pBuffer->SetRenderTimeStamp(u32Stamp);
            }
            pBuffer->AddToRenderQueue(pTree);
        }
        if (a_u16Mask & (eERenderRequest_ZPass | eERenderRequest_ShadowMap))
        {
            eCGeometryEntity const * pEntity = GetEntity();
            // A tree without an entity is queued with sort value 0.
            TSU32                    u32Sort = 0;
            if (pEntity)
            {
                bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
                u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
            }
            if (pBuffer->GetZPassRenderTimeStamp() != u32Stamp)
            {
                pBuffer->ClearZPassRenderQueue();
                // The upper half keeps the request mask of the tree that opens the queue; later
                // trees of the same stamp add no operations. The cast comes before the shift
                // because a 16-bit mask would be promoted to a signed int, which its top bit would
                // overflow.
                TreeAddOps(*pBuffer, a_Database.GetRenderElementsZPass(), this, static_cast<TSU32>(a_u16Mask) << 16);
                pBuffer->SetZPassRenderTimeStamp(u32Stamp);
            }
            pBuffer->AddToZPassRenderQueue(pTree, u32Sort);
        }
    }
    eCSpeedTreeAdmin * const pAdmin = eCSpeedTreeAdmin::GetInstance();
    // Render and RenderZPass leave the admin's stamp alone, so the wind step runs once per counter
    // value, whichever tree asks first, even one whose resource has no render buffer.
    if (pAdmin && pAdmin->GetRenderTimeStamp() != u32Stamp)
    {
        pAdmin->BeginFrameRecord(u32Stamp);
        pAdmin->UpdateWindMatrices(a_Database.GetCamera());
        pAdmin->SetRenderTimeStamp(u32Stamp);
    }
}
