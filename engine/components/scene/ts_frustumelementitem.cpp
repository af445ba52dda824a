/*
 * Keeps what a geometry entity needs while it is cached in: a linked list of render contexts, the
 * union of their pass masks, and the portal room it lies in. CacheIn builds the contexts from the
 * entity's property sets and looks the room up; CacheOut undoes both. Room changes go through
 * SetPortalRoom, which keeps the room's entity list, the scene tree's flag and the entity itself
 * in step. SetEntity has to come before CacheIn, which does nothing without an entity.
 */
#include "engine/components/scene/ts_frustumelementitem.h"

#include "engine/components/scene/entity/ts_geometryentity2.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_portaladmin.h"
#include "engine/components/scene/ts_portalroom_ps.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_rendercontext.h"
#include "engine/components/scene/ts_rendersystemadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    eCFrustumElementItem::eFCreateDebugRenderContext s_pfnCreateDebugContext = nullptr;

    // A null entity counts as having no flag, so callers pass m_pEntity untested.
    TSBool HasFlag(eCGeometryEntity const * a_pEntity, TSU32 a_u32Flag)
    {
        return a_pEntity && a_pEntity->GetEntityFlags().Has(a_u32Flag);
    }
} // namespace

eCFrustumElementItem::eCFrustumElementItem()
{
    Invalidate();
}

eCFrustumElementItem::eCFrustumElementItem(eCFrustumElementItem const & a_Source)
{
    Invalidate();
    CopyFrom(a_Source);
}

eCFrustumElementItem & eCFrustumElementItem::operator=(eCFrustumElementItem const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCFrustumElementItem::~eCFrustumElementItem()
{
    Destroy();
}

TSBool eCFrustumElementItem::Create()
{
    return TSTrue;
}

// Contexts, pass mask and room are left out: CacheOut deletes the contexts, so they must belong to
// one item only.
void eCFrustumElementItem::CopyFrom(eCFrustumElementItem const & a_Source)
{
    m_pEntity = a_Source.m_pEntity;
}

// Overwrites the pointers without freeing anything; contexts still held have to go through
// CacheOut first.
void eCFrustumElementItem::Invalidate()
{
    m_pEntity            = nullptr;
    m_u32ExtractionStamp = 0;
    m_u32VisibleStamp    = 0;
    m_u16PassMask        = 0;
    m_pRenderContexts    = nullptr;
    m_pIlluminated       = nullptr;
    m_pPortalRoom        = nullptr;
}

void eCFrustumElementItem::Destroy()
{
    // Needs m_pEntity still set, since that pointer tells the room which entity leaves it.
    CacheOut();
    m_pEntity = nullptr;
}

void eCFrustumElementItem::SetEntity(eCGeometryEntity * a_pEntity)
{
    m_pEntity = a_pEntity;
}

TSBool eCFrustumElementItem::IsDynamic() const
{
    return HasFlag(m_pEntity, eSEntityFlags::ms_u32Dynamic);
}

// ---------------------------------------------------------------------------
// Cache-in and cache-out
// ---------------------------------------------------------------------------

void eCFrustumElementItem::PushRenderContext(eCRenderContext * a_pContext)
{
    a_pContext->SetNext(m_pRenderContexts);
    m_pRenderContexts = a_pContext;
    m_u16PassMask     = static_cast<TSU16>(m_u16PassMask | a_pContext->GetPassMask());
}

void eCFrustumElementItem::CacheIn()
{
    if (!m_pEntity)
        return;
    // Backwards because each push goes to the head: pushing sets 2, 1, 0 leaves the list in the
    // order 0, 1, 2. A debug context, pushed last, stands before them. Contexts already held are
    // kept, so CacheOut has to come between two calls.
    for (TSI32 i = m_pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = m_pEntity->GetPropertySetAt(i))
            if (eCRenderContext * pContext = pSet->CreateRenderContext())
                PushRenderContext(pContext);
    eCRenderSystemAdmin * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    if (pRenderSystem && pRenderSystem->IsRenderDebugEnabled() && s_pfnCreateDebugContext)
        if (eCRenderContext * pContext = s_pfnCreateDebugContext(*m_pEntity))
            PushRenderContext(pContext);
    SetPortalRoom(FindPortalRoom());
}

void eCFrustumElementItem::CacheOut()
{
    m_u16PassMask = 0;
    SetPortalRoom(nullptr);
    while (eCRenderContext * pContext = m_pRenderContexts)
    {
        m_pRenderContexts = pContext->GetNext();
        pContext->SetNext(nullptr);
        delete pContext;
    }
}

void eCFrustumElementItem::SetDebugRenderContextCreator(eFCreateDebugRenderContext a_pCreate)
{
    s_pfnCreateDebugContext = a_pCreate;
}

eCFrustumElementItem::eFCreateDebugRenderContext eCFrustumElementItem::GetDebugRenderContextCreator()
{
    return s_pfnCreateDebugContext;
}

// ---------------------------------------------------------------------------
// Portal room
// ---------------------------------------------------------------------------

eCPortalRoom_PS * eCFrustumElementItem::FindPortalRoom() const
{
    if (!m_pEntity || HasFlag(m_pEntity, eSEntityFlags::ms_u32ForceOutdoor))
        return nullptr;
    eCPortalAdmin const * pAdmin = eCPortalAdmin::GetInstance();
    // The centre of the bounding sphere decides, so an entity reaching into two rooms is not
    // listed in both.
    return pAdmin ? pAdmin->FindPortalRoom(m_pEntity->GetWorldNodeSphere().GetPosition()) : nullptr;
}

eCPortalRoom_PS * eCFrustumElementItem::GetPortalRoom() const
{
    // CacheOut clears the stored room, so for an entity that is not cached in the room is searched
    // anew at each call, unless it is forced outdoors.
    if (HasFlag(m_pEntity, eSEntityFlags::ms_u32CachedIn) || HasFlag(m_pEntity, eSEntityFlags::ms_u32ForceOutdoor))
        return m_pPortalRoom;
    return FindPortalRoom();
}

void eCFrustumElementItem::SetPortalRoom(eCPortalRoom_PS * a_pRoom)
{
    eCPortalRoom_PS * const pPrevious = m_pPortalRoom;
    // Nothing changes: no event, and the room keeps the entity where it is
    // in its list.
    if (a_pRoom == pPrevious)
        return;
    // The old room lets go before the new one takes the entity, so the two lists do not hold it at
    // once.
    if (pPrevious && m_pEntity)
        pPrevious->RemoveEntity(m_pEntity);
    m_pPortalRoom = a_pRoom;
    if (!m_pEntity)
        return;
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
    {
        eCPrefetchAdmin & Prefetch   = pScene->GetPrefetchAdmin();
        TSU32 const       u32SceneID = Prefetch.GetSceneTreeID(m_pEntity);
        // Without a leaf in use there is no flag to change; the new room's list and the
        // notification still follow.
        if (u32SceneID != 0xFFFFFFFF && Prefetch.GetSceneTree().IsLeafInUse(static_cast<TSI32>(u32SceneID)))
        {
            TSU32 & u32Flags = Prefetch.AccessSceneTree().AccessObject(static_cast<TSI32>(u32SceneID)).m_u32SceneFlags;
            // A room's own flags say it is one; whether it stands in
            // another is not asked.
            if (!(u32Flags & eCPrefetchAdmin::eESceneFlag_PortalRoom))
                u32Flags = a_pRoom ? (u32Flags | eCPrefetchAdmin::eESceneFlag_InPortalRoom)
                                   : (u32Flags & ~static_cast<TSU32>(eCPrefetchAdmin::eESceneFlag_InPortalRoom));
        }
    }
    if (a_pRoom)
        a_pRoom->AddEntity(m_pEntity);
    // Comes last, when the member, the flag and the room lists already show the new room. The
    // argument is the entity of the room left, or null when there was none.
    m_pEntity->OnPortalRoomChanged(pPrevious ? pPrevious->GetEntity() : nullptr);
}

void eCFrustumElementItem::UpdatePortalRoom()
{
    // A killed entity, or one not cached in, is not looked up and so leaves its room.
    UpdatePortalRoom(HasFlag(m_pEntity, eSEntityFlags::ms_u32CachedIn) &&
                     !HasFlag(m_pEntity, eSEntityFlags::ms_u32Killed));
}

void eCFrustumElementItem::UpdatePortalRoom(TSBool a_bLookUp)
{
    SetPortalRoom(a_bLookUp ? FindPortalRoom() : nullptr);
}
