/*
 * Turns one mesh entity into render operations and later draws them. UpdateLoD picks the current
 * mesh for the camera, RequestRenderOps sorts its sub-meshes into the frame database's lists, and
 * the Render methods unpack each operation and call the mesh resource. An operation's 32-bit value
 * is the link between the two halves: the sub-mesh in the low 8 bits, a hierarchy node or the
 * instances mark in the upper 24. Copies of an instanced mesh share state through time stamps on
 * the mesh resource, so the first copy in a frame adds operations on behalf of the others.
 */
#include "engine/components/mesh/ts_rendercontextmesh.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    // Both depth passes are served by the one ZPass list, so either bit is enough to add an
    // operation there.
    constexpr TSU16 g_u16DepthBits = eERenderRequest_ZPass | eERenderRequest_ShadowMap;

    // Materials are told apart by their ID and by whether they have a shader at the moment of the
    // call.
    eSMaterialSortKey SortKey(eCMaterialResource2 const & a_Material)
    {
        eSMaterialSortKey Key;
        Key.m_u32MaterialID = a_Material.GetMaterialID();
        Key.m_bHasShader    = a_Material.GetShader() ? TSTrue : TSFalse;
        return Key;
    }

    // The pass bits a sub-mesh with that material takes.
    TSU16 MaterialPasses(eCMaterialResource2 const & a_Material, TSU16 a_u16Passes, bool a_bFading)
    {
        // Refraction is tested before blending, so a material that is both takes the refracted
        // passes. A fading entity moves its otherwise opaque materials to the blended passes.
        if (a_Material.IsRefracted())
            return static_cast<TSU16>(a_u16Passes & eCRenderContextMesh::ms_u16RefractedMask);
        if (a_Material.IsBlended() || a_bFading)
            return static_cast<TSU16>(a_u16Passes & eCRenderContextMesh::ms_u16BlendedMask);
        return static_cast<TSU16>(a_u16Passes & eCRenderContextMesh::ms_u16OpaqueMask);
    }

    // A null fade pointer leaves the operation with the fade value that Create gave it.
    void AddOp(bTValArray<eCRenderOp2> & a_arrList, eSMaterialSortKey const & a_Key, eCRenderContext * a_pContext,
               TSU32 a_u32Value, TSU32 a_u32SortLow, TSF32 const * a_pfFade)
    {
        eCRenderOp2 Op;
        Op.Create(&a_Key, a_pContext, a_u32Value, a_u32SortLow);
        if (a_pfFade)
            Op.SetFadeOutValue(*a_pfFade);
        a_arrList.Add(Op);
    }

    // The record belongs to the entity's illumination component; null when there is no entity or
    // no such component.
    eSShaderMaterialIllumination * IlluminationOf(eCGeometryEntity * a_pEntity)
    {
        eCIlluminated_PS * pIlluminated = a_pEntity ? a_pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
        return pIlluminated ? &pIlluminated->GetShaderMaterialIllumination() : nullptr;
    }
} // namespace

eCRenderContextMesh::eCRenderContextMesh()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextMesh::~eCRenderContextMesh() = default;

// A property set of another type is refused before the base class stores it, which is what makes
// the unchecked cast in GetMesh valid.
void eCRenderContextMesh::Create(eCGeometryEntity * a_pEntity, eCEntityPropertySet * a_pPropertySet)
{
    if (!a_pPropertySet || !a_pPropertySet->IsKindOf(&eCMesh_PS::GetThisType()))
        return;
    eCMesh_PS * pMesh = static_cast<eCMesh_PS *>(a_pPropertySet);
    eCRenderContext::Create(a_pEntity, a_pPropertySet);
    m_pCurrentMesh = pMesh->GetMeshResource(0);
    // A limit of 0 means that sub-meshes are drawn whole. The limit is copied here, so later
    // changes to the culling properties do not reach this context until Create runs again.
    m_iCullingLimit =
        pMesh->GetSubMeshCulling() && pMesh->GetMaxSubMeshTriangles() > 0 ? pMesh->GetMaxSubMeshTriangles() : 0;
}

void eCRenderContextMesh::Invalidate()
{
    m_pCurrentMesh  = nullptr;
    m_iCullingLimit = 0;
    eCRenderContext::Invalidate();
    // Set after the base call, so this class's passes stand whatever the base leaves in the mask.
    SetPassMask(ms_u16PassMask);
}

void eCRenderContextMesh::Destroy()
{
    eCRenderContext::Destroy();
    Invalidate();
}

eCMesh_PS * eCRenderContextMesh::GetMesh() const
{
    return static_cast<eCMesh_PS *>(GetPropertySet());
}

// Packs the flags as bits: 1 burned, 2 frozen, 4 highlighted, so a burned and highlighted entity
// gives 5.
TSU8 eCRenderContextMesh::GetVisualState() const
{
    eCGeometryEntity const * pEntity = GetEntity();
    if (!pEntity)
        return 0;
    eSEntityFlags const & Flags = pEntity->GetEntityFlags();
    return static_cast<TSU8>((Flags.Has(eSEntityFlags::ms_u32Burned) ? 1 : 0) |
                             (Flags.Has(eSEntityFlags::ms_u32Frozen) ? 2 : 0) |
                             (Flags.Has(eSEntityFlags::ms_u32Highlighted) ? 4 : 0));
}

// With fewer than two levels the mesh chosen by Create stays. Otherwise the choice is redone at
// each call and may end up null when no level is loaded, in which case RequestRenderOps adds
// nothing.
void eCRenderContextMesh::UpdateLoD(eCFrustumDatabase & a_Database)
{
    eCMesh_PS * pMesh = GetMesh();
    if (!pMesh || !GetEntity() || pMesh->GetLoDCount() < 2 || !a_Database.GetCamera())
        return;
    TSF32 const fDistanceSquared =
        (GetEntity()->GetWorldNodeSphere().GetPosition() - a_Database.GetCamera()->GetPosition()).GetSquareMagnitude();
    m_pCurrentMesh          = nullptr;
    eCMeshResource2 * pWant = nullptr;
    // Runs from coarse to fine without stopping, so the finest covering level becomes the wanted
    // one. The current mesh is the finest loaded level that covers the distance or, failing that,
    // the coarsest loaded one. If level 1 is wanted but only level 2 is loaded, level 2 is drawn
    // while level 1 is prefetched.
    for (TSI32 i = pMesh->GetLoDCount() - 1; i >= 0; --i)
    {
        TSF32 const       fRange  = pMesh->GetLoDRange(static_cast<TSU8>(i));
        bool const        bCovers = fRange * fRange >= fDistanceSquared;
        eCMeshResource2 * pLoD    = pMesh->GetMeshResource(static_cast<TSU8>(i));
        if (bCovers)
            pWant = pLoD;
        if (pLoD && pLoD->GetResourceState() == eEResourceState_Loaded && (bCovers || !m_pCurrentMesh))
            m_pCurrentMesh = pLoD;
    }
    if (pWant && pWant->GetResourceState() != eEResourceState_Loaded)
        pWant->PrefetchData(pMesh->GetMaterialSwitch(), nullptr, eEResourceLoadMode_Lazy);
}

// Without a culling limit, colour operations are added per sub-mesh and depth is settled
// afterwards for the whole mesh. With a limit, each visible piece of the hierarchy gets its own
// colour and depth operations, and no instancing takes place.
void eCRenderContextMesh::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    eCMesh_PS *        pSet    = GetMesh();
    eCGeometryEntity * pEntity = GetEntity();
    if (!m_pCurrentMesh || !pSet || !pEntity)
        return;
    // What a render instance takes of the entity, read first: the reads
    // reach other objects than the mesh's and overlap the work below.
    eSShaderMaterialIllumination * const pIllumination = IlluminationOf(pEntity);
    TSU8 const                           u8VisualState = GetVisualState();
    bool const                           bFading       = a_fFade != 1.0f;
    TSU16 const u16Passes = bFading ? static_cast<TSU16>(a_u16Mask & ms_u16FadeMask) : a_u16Mask;
    m_pCurrentMesh->RequestData(eEResourceLoadMode_Lazy);
    if (m_pCurrentMesh->GetResourceState() != eEResourceState_Loaded)
        return;
    eCMeshResource2 & Mesh = *m_pCurrentMesh;
    // Every path from here on reaches the Unlock at the end; a new early return would have to
    // unlock first. The returns above come before the lock.
    Mesh.Lock();
    eCFrustumFilter const & Filter = a_Database.GetFrustumFilter();
    // The depth sort value, worked out for the first operation added: a
    // copy drawn with the mesh's other copies may add none.
    TSU32      u32SortValue = 0;
    bool       bSortKnown   = false;
    // The value comes from the entity's whole sphere, so all operations of one entity sort at the
    // same depth.
    auto const SortValue    = [&]()
    {
        if (!bSortKnown)
        {
            bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
            u32SortValue            = Filter.CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
            bSortKnown              = true;
        }
        return u32SortValue;
    };
    bTObjArray<eCSubMesh> const & arrSubs    = Mesh.GetSubMeshes();
    TSI32                         iSubMeshes = arrSubs.GetCount();
    // The sub-mesh index has only 8 bits in the operation's value, and one of those values stands
    // for all sub-meshes, so the count is capped. The flag limits the report to one per context.
    if (iSubMeshes > static_cast<TSI32>(ms_u32MaxSubMeshes))
    {
        if (!m_bReportedSubMeshes)
            g_RKReportDataFault(bCString::GetFormattedString(
                                    "eCRenderContextMesh: %s has %i sub-meshes; those from %u on are not drawn",
                                    Mesh.GetFileName().GetText(), iSubMeshes, ms_u32MaxSubMeshes)
                                    .GetText(),
                                __FILE__, __LINE__);
        m_bReportedSubMeshes = true;
        iSubMeshes           = static_cast<TSI32>(ms_u32MaxSubMeshes);
    }
    // The copies of an instanced mesh are collected as render instances,
    // which carry their illumination; an entity without one is drawn by
    // itself (a render instance needs an illumination record).
    bool const            bInstanced     = Mesh.IsInstancingEnabled() && pIllumination;
    bool                  bAddInstance   = false;
    bool                  bAllDepth      = true;
    eCMaterialResource2 * pFirstMaterial = nullptr;
    for (TSI32 i = 0; i < iSubMeshes; ++i)
    {
        eCSubMesh const &     SubMesh   = arrSubs[i];
        eCMaterialResource2 * pMaterial = SubMesh.GetMaterial();
        // A sub-mesh without a material is left out of every list and does not affect the choice
        // of depth operation.
        if (!pMaterial)
            continue;
        pMaterial->RequestData(eEResourceLoadMode_Lazy);
        if (!pFirstMaterial)
            pFirstMaterial = pMaterial;
        TSU16 const             u16Sub = MaterialPasses(*pMaterial, u16Passes, bFading);
        eSMaterialSortKey const Key    = SortKey(*pMaterial);
        TSU32 const             u32Sub = static_cast<TSU32>(i);
        if (m_iCullingLimit == 0)
        {
            if (u16Sub & eERenderRequest_Solid)
            {
                if (bInstanced)
                {
                    bAddInstance = true;
                    // The mesh's stamp is updated only after the loop, so the first copy in a
                    // frame passes this test for each of its solid sub-meshes, and later copies
                    // add no solid operation.
                    if (Mesh.GetRenderInstancesTimeStamp() != a_Database.GetCurrentTimeStamp())
                    {
                        Mesh.ClearRenderInstances();
                        // A new collection of copies also needs a new depth operation, so the old
                        // depth stamp is dropped with the old instances.
                        Mesh.SetDepthInstancesTimeStamp(0);
                        // All upper 24 bits set mark the operation as one for the collected
                        // copies: sub-mesh 2 becomes 0xFFFFFF02.
                        AddOp(a_Database.GetRenderElementsSolid(), Key, this, u32Sub | 0xFFFFFF00u, SortValue(),
                              nullptr);
                    }
                }
                else
                    AddOp(a_Database.GetRenderElementsSolid(), Key, this, u32Sub, SortValue(), nullptr);
            }
            if (u16Sub & eERenderRequest_Alpha)
                AddOp(a_Database.GetRenderElementsAlpha(), Key, this, u32Sub, SortValue(), &a_fFade);
            if (u16Sub & eERenderRequest_Refracted)
                AddOp(a_Database.GetRenderElementsRefracted(), Key, this, u32Sub, SortValue(), &a_fFade);
            if (u16Sub & eERenderRequest_Radiosity)
                AddOp(a_Database.GetRenderElementsSolid(), Key, this, u32Sub, SortValue(), &a_fFade);
            // One sub-mesh without a depth bit, such as one whose material's mask removes it,
            // rules out a single depth operation for the whole mesh.
            if (!(u16Sub & g_u16DepthBits))
                bAllDepth = false;
            continue;
        }
        // Culled piecewise: whole subtrees once they are inside, small or leaves.
        auto Emit = [&](TSU32 a_u32Node)
        {
            // Sub-mesh 2 and node 5 give 0x502. Node 0 leaves just the sub-mesh index, the same
            // value as for a sub-mesh drawn whole.
            TSU32 const u32Value = u32Sub | (a_u32Node << 8);
            if (u16Sub & eERenderRequest_Solid)
                AddOp(a_Database.GetRenderElementsSolid(), Key, this, u32Value, SortValue(), nullptr);
            if (u16Sub & eERenderRequest_Alpha)
                AddOp(a_Database.GetRenderElementsAlpha(), Key, this, u32Value, SortValue(), &a_fFade);
            if (u16Sub & eERenderRequest_Refracted)
                AddOp(a_Database.GetRenderElementsRefracted(), Key, this, u32Value, SortValue(), &a_fFade);
            if (u16Sub & g_u16DepthBits)
                AddOp(a_Database.GetRenderElementsZPass(), Key, this, u32Value, SortValue(), nullptr);
            if (u16Sub & eERenderRequest_Radiosity)
                AddOp(a_Database.GetRenderElementsSolid(), Key, this, u32Value, SortValue(), &a_fFade);
        };
        eCSubMesh::bCHierarchy const & Tree = SubMesh.GetHierarchy();
        if (Tree.IsEmpty())
        {
            Emit(0);
            continue;
        }
        // Three per triangle, to match the node values compared below. Computed in 64 bits because
        // three times a large limit does not fit in 32.
        TSU64 const u64Budget = 3ull * static_cast<TSU64>(m_iCullingLimit);
        TSU32       u32Node   = 0;
        while (u32Node < Tree.GetNodeCount())
        {
            auto const & Node      = Tree.GetNode(u32Node);
            // Node boxes are in mesh space and are moved to world space for the camera test; an
            // invalid box is passed on untransformed.
            auto const   enuStatus = Filter.CullCamera(
                  Node.m_Key.IsValid() ? Node.m_Key.GetTransformed(pEntity->GetWorldMatrix()) : Node.m_Key);
            if (enuStatus == eCFrustumFilter::eECullStatus_Outside)
            {
                // The skip link leads past the whole subtree, so nothing below a node that is
                // outside is tested.
                u32Node = Node.m_u32Skip;
                continue;
            }
            // The size of a subtree is the difference between its start value and that of the node
            // after it. With a limit of 1000 the budget is 3000: a partly visible node running
            // from 600 to 3000 covers 2400 and is emitted whole, while one covering 6000 is split.
            TSU32 const u32Covered = Tree.GetNode(Node.m_u32Skip).m_Value - Node.m_Value;
            if (Tree.IsLeaf(u32Node) || enuStatus == eCFrustumFilter::eECullStatus_Inside || u32Covered < u64Budget)
            {
                Emit(u32Node);
                u32Node = Node.m_u32Skip;
                continue;
            }
            // Moves on to the first child, which directly follows its parent in the node order.
            ++u32Node;
        }
    }
    // The copies of an instanced mesh whose depth pass draws copies in
    // batches write their depth through one operation of the frame, which
    // the first of them adds.
    bool bDepthInstance = false;
    if (m_iCullingLimit == 0 && (u16Passes & g_u16DepthBits) && pFirstMaterial)
    {
        TSU32 const u32Stamp = a_Database.GetCurrentTimeStamp();
        // Stamp 0 means that no depth batch exists, so a frame whose stamp is 0 cannot use one.
        if (bAddInstance && bAllDepth && u32Stamp != 0)
        {
            if (Mesh.GetDepthInstancesTimeStamp() != u32Stamp && Mesh.CanBatchDepthPass())
            {
                AddOp(a_Database.GetRenderElementsZPass(), SortKey(*pFirstMaterial), this,
                      ms_u32AllSubMeshes | (ms_u32InstancesNode << 8), SortValue(), &a_fFade);
                Mesh.SetDepthInstancesTimeStamp(u32Stamp);
            }
            // True for the copy that added the operation and for later copies in the same frame;
            // the others fall back to depth operations of their own.
            bDepthInstance = Mesh.GetDepthInstancesTimeStamp() == u32Stamp;
        }
        if (bDepthInstance)
        {
            // written with the copies
        }
        else if (bAllDepth)
            AddOp(a_Database.GetRenderElementsZPass(), SortKey(*pFirstMaterial), this, ms_u32AllSubMeshes, SortValue(),
                  &a_fFade);
        else
            for (TSI32 i = 0; i < iSubMeshes; ++i)
            {
                eCMaterialResource2 * pMaterial = arrSubs[i].GetMaterial();
                if (!pMaterial)
                    continue;
                pMaterial->RequestData(eEResourceLoadMode_Lazy);
                // Blended and refracted materials write no depth here, so the remaining sub-meshes
                // are added one by one.
                if (!pMaterial->IsBlended() && !pMaterial->IsRefracted())
                    AddOp(a_Database.GetRenderElementsZPass(), SortKey(*pMaterial), this, static_cast<TSU32>(i),
                          SortValue(), &a_fFade);
            }
    }
    if (bAddInstance)
    {
        // Recorded once per entity, not per sub-mesh, since each solid operation draws its
        // sub-mesh for all the copies. The last argument tells the mesh whether this copy's depth
        // is written by the shared operation.
        Mesh.AddRenderInstance(pEntity->GetWorldMatrix(), pSet->GetMaterialSwitch(), pIllumination, u8VisualState,
                               bDepthInstance);
        Mesh.SetRenderInstancesTimeStamp(a_Database.GetCurrentTimeStamp());
    }
    Mesh.Unlock();
}

// Shared by the solid, alpha and refracted passes, whose operations differ in list and fade but
// are unpacked in the same way.
void eCRenderContextMesh::DrawOp(eCRenderOp2 & a_Op)
{
    eCMesh_PS *        pSet    = GetMesh();
    eCGeometryEntity * pEntity = GetEntity();
    if (!m_pCurrentMesh || !pSet || !pEntity)
        return;
    TSU32 const u32SubMesh = a_Op.GetRenderContextDesc() & 0xFF;
    TSU32 const u32Node    = a_Op.GetRenderContextDesc() >> 8;
    if (u32Node == ms_u32InstancesNode)
    {
        // The first instance operation drawn sorts the copies and sets the stamp to 0, so the
        // operations for the other sub-meshes reuse that order. The zero also makes the next frame
        // with a non-zero stamp start a new collection.
        if (m_pCurrentMesh->GetRenderInstancesTimeStamp() != 0)
        {
            m_pCurrentMesh->SortRenderInstances();
            m_pCurrentMesh->SetRenderInstancesTimeStamp(0);
        }
        m_pCurrentMesh->ExecuteRenderInstances(u32SubMesh);
        return;
    }
    TSF32 const fFade = a_Op.GetFadeOutValue();
    m_pCurrentMesh->Render(&pEntity->GetWorldMatrix(),
                           u32SubMesh == ms_u32AllSubMeshes ? -1 : static_cast<TSI32>(u32SubMesh), u32Node,
                           pSet->GetMaterialSwitch(), IlluminationOf(pEntity), &fFade, GetVisualState());
}

void eCRenderContextMesh::Render(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    DrawOp(a_Op);
}

void eCRenderContextMesh::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    DrawOp(a_Op);
}

void eCRenderContextMesh::RenderRefracted(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    DrawOp(a_Op);
}

// Needs no property set, unlike DrawOp, because neither the material switch nor the illumination
// is passed on for depth.
void eCRenderContextMesh::RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    eCGeometryEntity * pEntity = GetEntity();
    if (!m_pCurrentMesh || !pEntity)
        return;
    TSU32 const u32SubMesh = a_Op.GetRenderContextDesc() & 0xFF;
    TSU32 const u32Node    = a_Op.GetRenderContextDesc() >> 8;
    if (u32Node == ms_u32InstancesNode)
    {
        m_pCurrentMesh->RenderZPassInstances();
        return;
    }
    m_pCurrentMesh->RenderZPass(&pEntity->GetWorldMatrix(),
                                u32SubMesh == ms_u32AllSubMeshes ? -1 : static_cast<TSI32>(u32SubMesh), u32Node, false);
}

// There is no branch for instances, because radiosity operations are added with a plain sub-mesh
// index or a hierarchy node, never with the instances mark.
void eCRenderContextMesh::RenderRadiosityPass(eCRenderOp2 & a_Op, TSI32 a_iPass, eCFrustumDatabase &)
{
    eCGeometryEntity * pEntity = GetEntity();
    if (!m_pCurrentMesh || !pEntity)
        return;
    TSU32 const u32SubMesh = a_Op.GetRenderContextDesc() & 0xFF;
    m_pCurrentMesh->RenderRadiosityPass(pEntity->GetWorldMatrix(), a_iPass,
                                        u32SubMesh == ms_u32AllSubMeshes ? -1 : static_cast<TSI32>(u32SubMesh),
                                        a_Op.GetRenderContextDesc() >> 8, IlluminationOf(pEntity));
}
