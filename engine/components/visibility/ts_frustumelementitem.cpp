/*
 * Ties one entity to what the renderer needs of it: an owned, singly linked list of render
 * contexts and the portal room the entity is registered in. CacheIn builds the list and looks up
 * the room, and CacheOut undoes both. Between them the cull and fade methods answer for the entity
 * against a database's filter and caps, and Request and RequestPrePasses hand the work on to the
 * contexts. The union of the contexts' pass masks lets a request that concerns none of them end at
 * once. Two process-wide function pointers add illumination updates and debug contexts when set.
 */
#include "engine/components/visibility/ts_frustumelementitem.h"

#include <algorithm>
#include <cmath>

#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

namespace
{
    eCFrustumElementItem::eFCreateDebugRenderContext s_pfnCreateDebugContext = nullptr;
    eCFrustumElementItem::eFUpdateIllumination       s_pfnUpdateIllumination = nullptr;

    // A null entity counts as having no flag, so CullNode and CullTree return Outside before they
    // would dereference it.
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
    // CopyFrom sets only the entity, so the list head, mask, stamps and room need their empty
    // values first. The destructor would otherwise walk an uninitialised list.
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

// Copies the entity pointer alone. The contexts belong to the item that deletes them, so a shared
// list would be deleted twice, and the room registration also stays with the source.
void eCFrustumElementItem::CopyFrom(eCFrustumElementItem const & a_Source)
{
    m_pEntity = a_Source.m_pEntity;
}

// Overwrites the pointers without deleting contexts or leaving the room, so it suits a fresh item
// only. Destroy is the way to empty a used one.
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
    // Must come before the entity is cleared: SetPortalRoom needs the pointer to take the entity
    // out of its room and to notify it.
    CacheOut();
    m_pEntity = nullptr;
}

void eCFrustumElementItem::SetEntity(eCGeometryEntity * a_pEntity)
{
    // Contexts and room registration are left as they are, so an item that is cached in needs
    // CacheOut before it gets another entity.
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
    // Takes ownership and puts the context at the head of the list. The mask gathers the bits of
    // all contexts: 0x1 followed by 0x4 gives 0x5.
    a_pContext->SetNext(m_pRenderContexts);
    m_pRenderContexts = a_pContext;
    m_u16PassMask     = static_cast<TSU16>(m_u16PassMask | a_pContext->GetPassMask());
}

void eCFrustumElementItem::CacheIn()
{
    if (!m_pEntity)
        return;
    // A second cache-in without a cache-out between (an entity cached in by
    // hand and then by the prefetch admin) must not leave two sets of
    // contexts, or every operation would be requested and drawn twice.
    DeleteRenderContexts();
    // Runs backwards because each push goes to the head: sets 2, 1, 0 are pushed in that order and
    // the list then reads 0, 1, 2. Sets that create no context are passed over.
    for (TSI32 i = m_pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = m_pEntity->GetPropertySetAt(i))
            if (eCRenderContext * pContext = pSet->CreateRenderContext())
                PushRenderContext(pContext);
    // Pushed after the property sets, so a debug context stands first in the list.
    eCRenderSystemAdmin * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    if (pRenderSystem && pRenderSystem->GetEnableRenderDebug() && s_pfnCreateDebugContext)
        if (eCRenderContext * pContext = s_pfnCreateDebugContext(*m_pEntity))
            PushRenderContext(pContext);
    SetPortalRoom(FindPortalRoom());
}

void eCFrustumElementItem::CacheOut()
{
    SetPortalRoom(nullptr);
    DeleteRenderContexts();
}

void eCFrustumElementItem::DeleteRenderContexts()
{
    // With the mask at 0, Request and RequestPrePasses return early until contexts are pushed
    // again.
    m_u16PassMask = 0;
    while (eCRenderContext * pContext = m_pRenderContexts)
    {
        // The successor is read and the context unlinked before the delete, since its link is gone
        // afterwards.
        m_pRenderContexts = pContext->GetNext();
        pContext->SetNext(nullptr);
        delete pContext;
    }
}

void eCFrustumElementItem::SetIlluminationUpdate(eFUpdateIllumination a_pfnUpdate)
{
    s_pfnUpdateIllumination = a_pfnUpdate;
}

void eCFrustumElementItem::SetDebugRenderContextCreator(eFCreateDebugRenderContext a_pCreate)
{
    // Takes effect at the next CacheIn; items already cached in keep the contexts they have.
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
    // Without rooms every point is outdoors: no call for the entity's
    // place (a lookup many lights make for every lit object).
    if (!pAdmin || pAdmin->GetPortalRooms().GetCount() == 0)
        return nullptr;
    // Only the centre of the node sphere decides, so an entity that reaches into two rooms belongs
    // to the one holding its centre.
    return pAdmin->FindPortalRoom(m_pEntity->GetWorldNodeSphere().GetPosition());
}

eCPortalRoom_PS * eCFrustumElementItem::GetPortalRoom() const
{
    // The stored room is kept current for cached-in entities, and a forced-outdoor one must not be
    // looked up. For others each call searches again.
    if (HasFlag(m_pEntity, eSEntityFlags::ms_u32CachedIn) || HasFlag(m_pEntity, eSEntityFlags::ms_u32ForceOutdoor))
        return m_pPortalRoom;
    return FindPortalRoom();
}

eCPortalRoom_PS * eCFrustumElementItem::GetPortalRoom(TSBool a_bAnyRoom) const
{
    if (HasFlag(m_pEntity, eSEntityFlags::ms_u32CachedIn) || HasFlag(m_pEntity, eSEntityFlags::ms_u32ForceOutdoor))
        return m_pPortalRoom;
    // With false, an entity that is not cached in gets null without the cost of a search.
    return a_bAnyRoom ? FindPortalRoom() : nullptr;
}

void eCFrustumElementItem::SetPortalRoom(eCPortalRoom_PS * a_pRoom)
{
    eCPortalRoom_PS * const pPrevious = m_pPortalRoom;
    // Nothing changes: no event, and the room keeps the entity where it is
    // in its list.
    if (a_pRoom == pPrevious)
        return;
    // Leaves the old room before joining the new one, so the entity is not registered in both.
    if (pPrevious && m_pEntity)
        pPrevious->RemoveEntity(m_pEntity);
    m_pPortalRoom = a_pRoom;
    if (!m_pEntity)
        return;
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
    {
        eCPrefetchAdmin & Prefetch   = pScene->GetPrefetchAdmin();
        TSU32 const       u32SceneID = Prefetch.GetSceneTreeID(m_pEntity);
        // An entity without a leaf in the scene tree still changes rooms; only the flag update is
        // skipped.
        if (u32SceneID != 0xFFFFFFFF && Prefetch.GetSceneTree().IsLeafInUse(static_cast<TSI32>(u32SceneID)))
        {
            // A reference into the tree's own object, so the change below is seen by later tree
            // queries.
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
    // Comes last, when the member, the scene flags and both room lists already agree. The argument
    // is the entity of the room just left, or null when there was none.
    m_pEntity->OnPortalRoomChanged(pPrevious ? pPrevious->GetEntity() : nullptr);
}

void eCFrustumElementItem::UpdatePortalRoom()
{
    // An entity that is killed or not cached in gets no lookup and so leaves its room.
    UpdatePortalRoom(HasFlag(m_pEntity, eSEntityFlags::ms_u32CachedIn) &&
                     !HasFlag(m_pEntity, eSEntityFlags::ms_u32Killed));
}

void eCFrustumElementItem::UpdatePortalRoom(TSBool a_bLookUp)
{
    SetPortalRoom(a_bLookUp ? FindPortalRoom() : nullptr);
}

// ---------------------------------------------------------------------------
// Culling, fading and requests
// ---------------------------------------------------------------------------

namespace
{
    // A negative view range or scale counts as no range.
    TSF32 ScaledViewRange(eCGeometryEntity const & a_Entity, eSCaps const & a_Caps)
    {
        // A range of 2000 at scale 1.5 gives 3000; -1 gives 0, which CalculateFadeOut treats as
        // unlimited.
        TSF32 const fRange = a_Entity.GetViewRange() * a_Caps.ViewRangeScale;
        return fRange > 0.0f ? fRange : 0.0f;
    }
} // namespace

eCFrustumFilter::eECullStatus eCFrustumElementItem::CullNode(eCFrustumDatabase & a_Database) const
{
    if (!HasFlag(m_pEntity, eSEntityFlags::ms_u32WorldNodeBoundaryValid))
        return eCFrustumFilter::eECullStatus_Outside;
    eSCaps const & Caps   = a_Database.GetCaps();
    TSF32 const    fRange = Caps.IgnoreViewRange ? 0.0f : ScaledViewRange(*m_pEntity, Caps);
    return a_Database.GetFrustumFilter().CullCamera(m_pEntity->GetWorldNodeBoundary(), m_pEntity->GetWorldNodeSphere(),
                                                    fRange);
}

eCFrustumFilter::eECullStatus eCFrustumElementItem::CullTree(eCFrustumDatabase & a_Database) const
{
    if (!HasFlag(m_pEntity, eSEntityFlags::ms_u32WorldTreeBoundaryValid))
        return eCFrustumFilter::eECullStatus_Outside;
    TSF32 const fRange = a_Database.GetCaps().IgnoreViewRange ? 0.0f : std::max(0.0f, m_pEntity->GetViewRange());
    return a_Database.GetFrustumFilter().CullCamera(m_pEntity->GetWorldTreeBoundary(), m_pEntity->GetWorldTreeSphere(),
                                                    fRange);
}

TSF32 eCFrustumElementItem::CalculateFadeOut(eCFrustumDatabase & a_Database) const
{
    if (!m_pEntity)
        return 0.0f;
    TSF32 const    fAlpha = m_pEntity->GetRenderAlphaValue();
    eSCaps const & Caps   = a_Database.GetCaps();
    if (Caps.IgnoreViewRange)
        return fAlpha;
    TSF32 const fRange = ScaledViewRange(*m_pEntity, Caps);
    if (fRange <= g_fEpsilon)
        return fAlpha;
    // Without a camera the filter's own position stands in, so fading still works.
    bCVector const vecCamera = a_Database.GetCamera() ? a_Database.GetCamera()->GetPosition()
                                                      : a_Database.GetFrustumFilter().GetCameraPosition();
    TSF32 const    fSquare   = (m_pEntity->GetWorldNodeSphere().GetPosition() - vecCamera).GetSquareMagnitude();
    if (fSquare > fRange * fRange)
        return 0.0f;
    TSF32 const fStart = fRange * ms_fFadeStart;
    // Squares are compared first, so the root is taken only inside the fade band. If the start
    // factor were 0.8, a range of 1000 would fade from 800, and at 900 alpha is multiplied by 1 -
    // 100 / 200 = 0.5. A factor of 1 never gets here, so the divisor is not 0.
    if (fSquare > fStart * fStart)
        return fAlpha * (1.0f - (std::sqrt(fSquare) - fStart) / (fRange - fStart));
    return fAlpha;
}

TSF32 eCFrustumElementItem::CalculateObjectSize(eCFrustumDatabase & a_Database) const
{
    if (!m_pEntity)
        return 0.0f;
    // Prefers the node sphere, then the tree sphere; with neither marked valid it falls back to
    // the node sphere as it stands.
    bCSphere const & Sphere =
        HasFlag(m_pEntity, eSEntityFlags::ms_u32WorldNodeBoundaryValid)   ? m_pEntity->GetWorldNodeSphere()
        : HasFlag(m_pEntity, eSEntityFlags::ms_u32WorldTreeBoundaryValid) ? m_pEntity->GetWorldTreeSphere()
                                                                          : m_pEntity->GetWorldNodeSphere();
    return a_Database.GetFrustumFilter().CalculateAreaFactor(Sphere);
}

TSBool eCFrustumElementItem::Request(eCFrustumDatabase & a_Database, TSU16 a_u16Mask, TSF32 a_fFade)
{
    // Contexts with a combined mask of 0xC ignore a request of 0x3, and the illumination update is
    // skipped too.
    if (!(a_u16Mask & m_u16PassMask))
        return TSTrue;
    // Stands before the fade test, so the illumination is updated even for an item faded out
    // completely.
    if ((a_u16Mask & eERenderRequest_Illumination) && m_pIlluminated && s_pfnUpdateIllumination)
        s_pfnUpdateIllumination(*m_pIlluminated);
    if (!m_pRenderContexts || a_fFade < g_fEpsilon)
        return TSTrue;
    // Reached only with contexts and a visible fade, so a faded-out item is not stamped.
    if (a_u16Mask & eERenderRequest_VisibleStamp)
        m_u32VisibleStamp = a_Database.GetCurrentTimeStamp();
    for (eCRenderContext * pContext = m_pRenderContexts; pContext; pContext = pContext->GetNext())
    {
        // Each context sees only the bits it shares with the request: 0x5 against 0x4 gives 0x4.
        // The result can be 0, and the context is called all the same.
        TSU16 const u16Mask = static_cast<TSU16>(a_u16Mask & pContext->GetPassMask());
        // The level of detail is updated before the operations are requested, so they can use the
        // new level.
        if (u16Mask & eERenderRequest_UpdateLoD)
            pContext->UpdateLoD(a_Database);
        pContext->RequestRenderOps(a_Database, a_fFade, u16Mask);
    }
    return TSTrue;
}

namespace
{
    // A hint to the processor's cache: no effect on what the program does,
    // and none at all with a compiler that has no such hint.
    inline void FrustumItemPrefetch(void const * a_pAddress)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(a_pAddress);
#else
        static_cast<void>(a_pAddress);
#endif
    }
} // namespace

void eCFrustumElementItem::PrefetchRequestData() const
{
    // The accessors are really called to get the addresses, so the entity must be alive; only the
    // fetch itself is a mere hint.
    if (m_pEntity)
    {
        FrustumItemPrefetch(m_pEntity);
        FrustumItemPrefetch(&m_pEntity->GetEntityFlags());
        FrustumItemPrefetch(&m_pEntity->GetWorldMatrix());
    }
    if (m_pRenderContexts)
        FrustumItemPrefetch(m_pRenderContexts);
    if (m_pIlluminated)
        FrustumItemPrefetch(m_pIlluminated);
}

void eCFrustumElementItem::Prefetch(void const * a_pAddress)
{
    if (a_pAddress)
        FrustumItemPrefetch(a_pAddress);
}

void eCFrustumElementItem::RequestPrePasses(eCFrustumDatabase & a_Database)
{
    // The combined mask decides for the whole item; past it every context is asked, including
    // those without the pre-pass bit.
    if (!(m_u16PassMask & eERenderRequest_PrePasses))
        return;
    for (eCRenderContext * pContext = m_pRenderContexts; pContext; pContext = pContext->GetNext())
        pContext->RequestPrePasses(a_Database);
}

TSBool eCFrustumElementItem::WasVisibleLastFrame(eCFrustumDatabase const & a_Database) const
{
    // Holds from the stamping Request until the database's stamp moves on: an item stamped 500
    // answers true at 500 and false once Update has made it 501.
    return m_u32VisibleStamp == a_Database.GetCurrentTimeStamp();
}
