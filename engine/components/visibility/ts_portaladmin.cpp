/*
 * Keeps the registries of rooms, occluders and cells, and repairs what refers to a member when it
 * comes or goes. A room or occluder is listed twice, in the cell list and in the list of its own
 * kind, so adding and removing must touch both. Removal first strips the portals that lead to the
 * cell, then unlists it, and for a room finally lets its former entities recompute. Create and
 * Destroy also install and withdraw the global source of portal mesh data.
 */
#include "engine/components/visibility/ts_portaladmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_occluder_ps.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCPortalAdmin, eCEngineComponentBase)

namespace
{
    // Searches from the end and takes out a single entry, so a pointer added twice keeps its
    // earlier one; an absent pointer changes nothing.
    template <typename T> void RemoveLast(bTValArray<T *> & a_arrItems, T * a_pItem)
    {
        for (TSI32 i = a_arrItems.GetCount() - 1; i >= 0; --i)
            if (a_arrItems[i] == a_pItem)
            {
                a_arrItems.RemoveAt(i);
                return;
            }
    }
} // namespace

eCPortalAdmin * eCPortalAdmin::GetInstance()
{
    static eTModuleAccessor<eCPortalAdmin> s_Accessor("eCPortalAdmin");
    return s_Accessor.Get();
}

eCPortalAdmin::eCPortalAdmin()
{
    g_RegisterEngineComponent(*this, "eCPortalAdmin");
}

eCPortalAdmin::~eCPortalAdmin() = default;

void eCPortalAdmin::Invalidate()
{
    m_bRenderPortals  = TSFalse;
    m_bRenderOccluder = TSFalse;
}

// The rooms' hulls come from the compiled meshes while the admin exists,
// unless another source (a test's) was installed before it.
bEResult eCPortalAdmin::Create()
{
    if (!IsValid())
    {
        // Setting a source hands back the one before it, so an earlier source is found by
        // replacing it and is then put back.
        eFPortalMeshSource const pfnBefore = g_SetPortalMeshSource(&g_ReadPortalMeshResource);
        if (pfnBefore)
            g_SetPortalMeshSource(pfnBefore);
        return eCEngineComponentBase::Create();
    }
    return bEResult_Ok;
}

void eCPortalAdmin::Destroy()
{
    // The same exchange in reverse: a source other than the compiled mesh reader is put back after
    // the look.
    eFPortalMeshSource const pfnNow = g_SetPortalMeshSource(nullptr);
    if (pfnNow != &g_ReadPortalMeshResource)
        g_SetPortalMeshSource(pfnNow);
    Invalidate();
    eCEngineComponentBase::Destroy();
}

void eCPortalAdmin::AddPortalCell(eCPortalCell_PS * a_pCell)
{
    m_arrCells.Add(a_pCell);
}

void eCPortalAdmin::RemovePortalCell(eCPortalCell_PS * a_pCell)
{
    // Occluders hold portals as well as rooms, so both lists are walked; a portal left behind
    // would still lead to an unregistered cell.
    for (TSI32 i = 0; i < m_arrRooms.GetCount(); ++i)
        m_arrRooms[i]->RemovePortalsTo(a_pCell);
    for (TSI32 i = 0; i < m_arrOccluders.GetCount(); ++i)
        m_arrOccluders[i]->RemovePortalsTo(a_pCell);
    RemoveLast(m_arrCells, a_pCell);
}

void eCPortalAdmin::AddPortalRoom(eCPortalRoom_PS * a_pRoom)
{
    AddPortalCell(a_pRoom);
    m_arrRooms.Add(a_pRoom);
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return;
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
    {
        eCEntityDynamicContext * pContext = pScene->GetDynamicEntityContext(i);
        if (pContext && pContext->IsEnabled() && pContext->GetGraph())
            UpdatePortalEntities(a_pRoom, dynamic_cast<eCEntity *>(pContext->GetGraph()));
    }
}

void eCPortalAdmin::UpdatePortalEntities(eCPortalRoom_PS * a_pRoom, eCEntity * a_pEntity)
{
    // A null or non-geometry entity ends the descent here, and its children are not visited.
    eCGeometryEntity * pEntity = dynamic_cast<eCGeometryEntity *>(a_pEntity);
    if (!pEntity || !pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid))
        return;
    eCPortalBSP const & BSP = a_pRoom->GetPortalBSP();
    if (!BSP.IntersectsSphere(pEntity->GetWorldTreeBoundary()))
        return;
    // The tree box can reach the sphere through a child alone, so the entity's own box is tested
    // before it recomputes.
    if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid) &&
        BSP.IntersectsSphere(pEntity->GetWorldNodeBoundary()))
        pEntity->GetFrustumElementItem().UpdatePortalRoom();
    for (eCNode::eCIterator It = pEntity->GetChildIterator(); *It; ++It)
        UpdatePortalEntities(a_pRoom, dynamic_cast<eCEntity *>(*It));
}

void eCPortalAdmin::RemovePortalRoom(eCPortalRoom_PS * a_pRoom)
{
    // The room leaves the lists before its entities recompute, so FindPortalRoom can no longer
    // return it to them.
    RemovePortalCell(a_pRoom);
    RemoveLast(m_arrRooms, a_pRoom);
    // A copy: each recomputation takes the entity out of the room's list.
    bTValArray<eCGeometryEntity *> arrEntities(a_pRoom->GetEntities());
    for (TSI32 i = arrEntities.GetCount() - 1; i >= 0; --i)
        arrEntities[i]->GetFrustumElementItem().UpdatePortalRoom();
}

void eCPortalAdmin::AddOccluder(eCOccluder_PS * a_pOccluder)
{
    AddPortalCell(a_pOccluder);
    m_arrOccluders.Add(a_pOccluder);
}

void eCPortalAdmin::RemoveOccluder(eCOccluder_PS * a_pOccluder)
{
    RemovePortalCell(a_pOccluder);
    RemoveLast(m_arrOccluders, a_pOccluder);
}

eCPortalRoom_PS * eCPortalAdmin::FindPortalRoom(bCVector const & a_vecPoint) const
{
    for (TSI32 i = 0; i < m_arrRooms.GetCount(); ++i)
        if (m_arrRooms[i]->GetPortalBSP().Contains(a_vecPoint))
            return m_arrRooms[i];
    return nullptr;
}
