/*
 * Turns a viewpoint into calls on geometry entities: Prefetch, OnCacheIn and OnCacheOut,
 * EnterProcessingRange and ExitProcessingRange. Entity notifications keep a leaf per entity in the
 * prefetch tree, and caching in adds a second leaf in the scene tree. The entity stores its
 * prefetch leaf index and that leaf's object stores the scene leaf index, so a lookup starts at
 * GetPrefetchLeaf. Walking a slot runs its test and then its enter or exit callback where the
 * answer changed. Those callbacks reach back into the entities and may change the trees, so leaf
 * indices are looked up again after them.
 */
#include "engine/components/scene/ts_prefetchadmin.h"

#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_profiler.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_visibilityhooks.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/ts_prefetchadmin";

    // Shared by all admins and null until a query is installed; ComputeSceneFlags tests it before
    // the call.
    eCPrefetchAdmin::eFIlluminationFlags g_pfnIlluminationFlags = nullptr;

    // The void pointer is the admin that Create and CacheEntities pass to SetSlot, so the cast
    // gives back the type that went in.
    eCPrefetchAdmin & AdminOf(void * a_pAdmin)
    {
        return *static_cast<eCPrefetchAdmin *>(a_pAdmin);
    }

    TSU64 LastTiming()
    {
        return static_cast<TSU64>(bCProfileManager::GetLastTiming());
    }
} // namespace

eCPrefetchAdmin::eCPrefetchAdmin()
    : m_ROISphere(bCVector(0.0f, 0.0f, 0.0f), 0.0f), m_PrefetchSphere(bCVector(0.0f, 0.0f, 0.0f), 0.0f),
      m_fDefaultCacheInRange(0.0f), m_iCachedInEntities(0), m_iPrefetchTreeEntities(0), m_iSceneTreeEntities(0),
      m_iSceneTreeVisualEntities(0), m_iProcessingRangeEntities(0), m_Timings()
{
    // The initialisers give zero radii and ranges; Create then sets the default prefetch sphere
    // and cache-in range. The processing-range sphere keeps radius 0 until SetROISphere.
    Create();
}

eCPrefetchAdmin::~eCPrefetchAdmin() = default;

// Leaves the processing-range sphere alone. The cache-in range is assigned directly, without the
// pass over the leaves that SetDefaultCacheInRange makes.
void eCPrefetchAdmin::ResetSpheres()
{
    m_PrefetchSphere       = bCSphere(bCVector(0.0f, 0.0f, 0.0f), ms_fDefaultPrefetchRange);
    m_fDefaultCacheInRange = ms_fDefaultCacheInRange;
}

void eCPrefetchAdmin::Create()
{
    ResetSpheres();
    m_PrefetchTree.Create(ms_fPrefetchTreeMargin, ms_fPrefetchTreeMinRadius, ms_fPrefetchTreeMaxRadius);
    m_SceneTree.Create(ms_fSceneTreeMargin, ms_fSceneTreeMinRadius, ms_fSceneTreeMaxRadius);
    // Slot 0 has no exit callback here because an entity is told nothing when it leaves the
    // prefetch range. The slots hold this admin's address, so it must not move while the trees are
    // in use.
    m_PrefetchTree.SetSlot(0, &OnPrefetch, nullptr, &OnTestPrefetchRange, this);
    m_SceneTree.SetSlot(0, &OnEnterProcessingRange, &OnExitProcessingRange, &OnTestProcessingRange, this);
}

void eCPrefetchAdmin::Destroy()
{
    ResetSpheres();
}

void eCPrefetchAdmin::Invalidate()
{
    ResetSpheres();
}

// ---------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------

void eCPrefetchAdmin::SetROISphere(bCSphere const & a_Sphere)
{
    m_ROISphere = a_Sphere;
    // The radius serves twice: as processing range and as fallback cache-in range. With radius
    // 3000, an entity of world radius 50 that has neither a cache-in range nor a view range gets a
    // leaf of radius 3050.
    SetDefaultCacheInRange(a_Sphere.GetRadius());
}

void eCPrefetchAdmin::SetPrefetchRange(TSF32 a_fRange)
{
    if (m_PrefetchSphere.GetRadius() != a_fRange)
        m_PrefetchSphere.SetRadius(a_fRange);
}

void eCPrefetchAdmin::SetDefaultCacheInRange(TSF32 a_fRange)
{
    if (a_fRange == m_fDefaultCacheInRange)
        return;
    m_fDefaultCacheInRange = a_fRange;
    // The index runs over the whole node array, so entries that are not leaves in use must be
    // passed over before GetObject.
    for (TSI32 i = 0; i < m_PrefetchTree.GetNodeArraySize(); ++i)
    {
        if (!m_PrefetchTree.IsLeafInUse(i))
            continue;
        bCSphere                 Sphere;
        eCGeometryEntity * const pEntity = m_PrefetchTree.GetObject(i).m_pEntity;
        // An entity with its own cache-in range or a positive view range does not depend on the
        // default, so its sphere compares equal and the tree is spared the update. An entity that
        // fails GetPrefetchSphere keeps its old leaf until UpdateEntity removes it.
        if (pEntity && GetPrefetchSphere(pEntity, Sphere) && Sphere != m_PrefetchTree.GetSphere(i))
            m_PrefetchTree.Update(i, Sphere);
    }
}

namespace
{
    // The scene-tree leaf of an entity: its world node sphere. An entity
    // that is a point (an emitter before its first particle) has a sphere of
    // radius 0, which no sphere tree places; it stands as a sphere of one
    // unit, or it would never enter the processing range nor be seen.
    bCSphere SceneTreeSphereOf(eCGeometryEntity const & a_Entity)
    {
        bCSphere Sphere = a_Entity.GetWorldNodeSphere();
        if (Sphere.GetRadius() == 0.0f)
            Sphere.SetRadius(1.0f);
        return Sphere;
    }
} // namespace

TSBool eCPrefetchAdmin::GetPrefetchSphere(eCGeometryEntity * a_pEntity, bCSphere & a_Sphere) const
{
    TSU32 const u32Needed = eSEntityFlags::ms_u32WorldNodeBoundaryValid | eSEntityFlags::ms_u32Enabled;
    // Both bits must be set, hence the comparison with the whole mask. On failure a_Sphere is left
    // untouched.
    if (!a_pEntity || (a_pEntity->GetEntityFlags().m_u32Bits & u32Needed) != u32Needed)
        return TSFalse;
    bCSphere const & World   = a_pEntity->GetWorldNodeSphere();
    TSF32            fRadius = a_pEntity->GetCacheInRange();
    // Written as a negation so that a NaN range also takes the fallback. With world radius 200, a
    // view range of 1500 gives 1700, and no view range with the default of 10000 gives 10200. A
    // positive cache-in range is used as it is, without the world radius.
    if (!(fRadius > 0.0f))
    {
        TSF32 const fViewRange = a_pEntity->GetViewRange();
        fRadius                = World.GetRadius() + (fViewRange > 0.0f ? fViewRange : m_fDefaultCacheInRange);
    }
    a_Sphere = bCSphere(World.GetPosition(), fRadius);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Entity notifications
// ---------------------------------------------------------------------------

TSI32 eCPrefetchAdmin::GetPrefetchLeaf(eCGeometryEntity const * a_pEntity) const
{
    if (!a_pEntity)
        return -1;
    // A copied entity may carry its original's index: the leaf must be its own.
    TSI32 const iLeaf = static_cast<TSI32>(a_pEntity->GetPrefetchSphere());
    // The in-use test comes first, so GetObject is asked only about a leaf that exists.
    if (!m_PrefetchTree.IsLeafInUse(iLeaf) || m_PrefetchTree.GetObject(iLeaf).m_pEntity != a_pEntity)
        return -1;
    return iLeaf;
}

void eCPrefetchAdmin::AddEntity(eCGeometryEntity * a_pEntity)
{
    bCSphere Sphere;
    // An entity that already has its leaf is not added twice, and one that is disabled or has no
    // valid boundary is ignored.
    if (GetPrefetchLeaf(a_pEntity) != -1 || !GetPrefetchSphere(a_pEntity, Sphere))
        return;
    eSPrefetchTreeObject Object;
    Object.m_pEntity  = a_pEntity;
    TSI32 const iLeaf = m_PrefetchTree.Add(Sphere, Object);
    // When the tree refuses the sphere, the -1 is stored as 0xFFFFFFFF and the entity is not
    // counted.
    a_pEntity->SetPrefetchSphere(static_cast<TSU32>(iLeaf));
    if (iLeaf != -1)
        ++m_iPrefetchTreeEntities;
}

void eCPrefetchAdmin::UpdateEntity(eCGeometryEntity * a_pEntity)
{
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    // Callers need not know whether the entity is in the tree: this one call adds it, moves it, or
    // removes it once it no longer qualifies.
    if (iLeaf == -1)
    {
        AddEntity(a_pEntity);
        return;
    }
    bCSphere Sphere;
    if (!GetPrefetchSphere(a_pEntity, Sphere))
    {
        RemoveEntity(a_pEntity);
        return;
    }
    m_PrefetchTree.Update(iLeaf, Sphere);
    // The scene leaf exists only while the entity is cached in; it has to follow the same move, or
    // the processing-range query would test the old place.
    TSI32 const iSceneLeaf = m_PrefetchTree.GetObject(iLeaf).m_iSceneTreeID;
    if (iSceneLeaf != -1)
        m_SceneTree.Update(iSceneLeaf, SceneTreeSphereOf(*a_pEntity));
}

void eCPrefetchAdmin::RemoveEntity(eCGeometryEntity * a_pEntity)
{
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    if (iLeaf == -1)
    {
        // The entity owns no leaf, but it may still carry an index copied from another entity;
        // that is dropped here.
        if (a_pEntity)
            a_pEntity->SetPrefetchSphere(eCGeometryEntity::ms_u32NoPrefetchSphere);
        return;
    }
    // The exit callbacks of the cache-in queries cache the entity out.
    m_PrefetchTree.Remove(iLeaf);
    // A callback may have removed it on the way.
    if (a_pEntity->GetPrefetchSphere() != static_cast<TSU32>(iLeaf))
        return;
    // Reached only if the entity still held the index after the callbacks, so a nested removal
    // does not lower the count twice.
    --m_iPrefetchTreeEntities;
    a_pEntity->SetPrefetchSphere(eCGeometryEntity::ms_u32NoPrefetchSphere);
}

void eCPrefetchAdmin::CacheOutEntity(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    // Starts at 1 to leave the prefetch bit alone. With three cache-in bits set, the exit
    // callbacks lower the count 3, 2, 1, 0 and the last one caches the entity out. The leaf is
    // looked up again afterwards because that callback may have removed it.
    if (iLeaf != -1)
        for (TSI32 iSlot = 1; iSlot < eCSphereTreeBase::ms_iSlotCount; ++iSlot)
            if (m_PrefetchTree.IsSlotSet(iLeaf, iSlot))
                m_PrefetchTree.ClearSlotBit(iLeaf, iSlot);
    // Cached in by hand, not by a query: nothing else would cache it out.
    if (a_pEntity->IsCachedIn() && (GetPrefetchLeaf(a_pEntity) == -1 ||
                                    m_PrefetchTree.GetObject(GetPrefetchLeaf(a_pEntity)).m_u8CacheInCount == 0))
        a_pEntity->OnCacheOut();
}

void eCPrefetchAdmin::SetIlluminationFlagsQuery(eFIlluminationFlags a_pfnQuery)
{
    g_pfnIlluminationFlags = a_pfnQuery;
}

// Evaluated when the entity is cached in and stored in its scene leaf; this class does not refresh
// it while the leaf lives. A visual, illuminated entity inside a portal room with no illumination
// query installed gets 0x1 + 0x80 + 0x2 = 0x83.
TSU32 eCPrefetchAdmin::ComputeSceneFlags(eCGeometryEntity & a_Entity) const
{
    TSU32                     u32Flags = 0;
    eSVisibilityHooks const & Hooks    = eSVisibilityHooks::Get();
    if (Hooks.m_pfnHasRenderContexts && Hooks.m_pfnHasRenderContexts(a_Entity.GetFrustumElementItem()))
        u32Flags |= eESceneFlag_Visual;
    if (eCEntityPropertySet const * pSet = a_Entity.GetPropertySet(eEPropertySetType_Illuminated))
    {
        u32Flags |= eESceneFlag_Illuminated;
        if (g_pfnIlluminationFlags)
            u32Flags |= g_pfnIlluminationFlags(*pSet);
    }
    if (a_Entity.GetPropertySet(eEPropertySetType_PortalRoom))
        u32Flags |= eESceneFlag_PortalRoom;
    else if (Hooks.m_pfnHasPortalRoom && Hooks.m_pfnHasPortalRoom(a_Entity.GetFrustumElementItem()))
        u32Flags |= eESceneFlag_InPortalRoom;
    return u32Flags;
}

void eCPrefetchAdmin::OnEntityCachedIn(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    // A scene leaf needs a prefetch leaf to hold its index. The test for -1 keeps a repeated
    // notification from adding a second one.
    if (iLeaf != -1 && m_PrefetchTree.GetObject(iLeaf).m_iSceneTreeID == -1)
    {
        eSSceneTreeObject Object;
        Object.m_pEntity       = a_pEntity;
        Object.m_u32SceneFlags = ComputeSceneFlags(*a_pEntity);
        TSI32 const iSceneLeaf = m_SceneTree.Add(SceneTreeSphereOf(*a_pEntity), Object);
        if (iSceneLeaf != -1)
        {
            m_PrefetchTree.AccessObject(iLeaf).m_iSceneTreeID = iSceneLeaf;
            ++m_iSceneTreeEntities;
            if (Object.m_u32SceneFlags & eESceneFlag_Visual)
                ++m_iSceneTreeVisualEntities;
        }
    }
    // These entities are skipped by the processing-range callbacks, so entering and counting
    // happen here, whether or not a scene leaf was made. IsInProcessingRange prevents a second
    // entry.
    if (a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange) &&
        !a_pEntity->IsInProcessingRange())
    {
        ++m_iProcessingRangeEntities;
        a_pEntity->EnterProcessingRange();
    }
}

void eCPrefetchAdmin::OnEntityCachedOut(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    if (a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange) && a_pEntity->IsInProcessingRange())
    {
        --m_iProcessingRangeEntities;
        a_pEntity->ExitProcessingRange();
    }
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    if (iLeaf == -1)
        return;
    TSI32 const iSceneLeaf = m_PrefetchTree.GetObject(iLeaf).m_iSceneTreeID;
    if (iSceneLeaf == -1 || !m_SceneTree.IsLeafInUse(iSceneLeaf))
        return;
    // Read before the removal, since the flags live in the leaf's object.
    TSBool const bVisual = (m_SceneTree.GetObject(iSceneLeaf).m_u32SceneFlags & eESceneFlag_Visual) != 0;
    // The processing range's exit callback runs when the leaf was inside.
    m_SceneTree.Remove(iSceneLeaf);
    --m_iSceneTreeEntities;
    if (bVisual)
        --m_iSceneTreeVisualEntities;
    // The exit callback may have taken the entity out of the prefetch tree, so the earlier index
    // is not reused for clearing the link.
    TSI32 const iStillLeaf = GetPrefetchLeaf(a_pEntity);
    if (iStillLeaf != -1)
        m_PrefetchTree.AccessObject(iStillLeaf).m_iSceneTreeID = -1;
}

TSU32 eCPrefetchAdmin::GetSceneTreeID(eCGeometryEntity * a_pEntity) const
{
    TSI32 const iLeaf = GetPrefetchLeaf(a_pEntity);
    // Having no prefetch leaf and having one that is not cached in give the same answer.
    return static_cast<TSU32>(iLeaf == -1 ? -1 : m_PrefetchTree.GetObject(iLeaf).m_iSceneTreeID);
}

// ---------------------------------------------------------------------------
// Per-frame steps
// ---------------------------------------------------------------------------

void eCPrefetchAdmin::UpdateProcessingRange(bCVector const & a_vecPosition)
{
    // Only the centre moves; the radius stays as SetROISphere left it. The scene tree's queues are
    // not worked here but in CacheEntities, after its cache-in query.
    m_ROISphere.SetPosition(a_vecPosition);
    m_SceneTree.Walk(0);
}

void eCPrefetchAdmin::CacheEntities(bCVector const & a_vecPosition, TSU8 a_u8Slot, TSBool a_bPrefetch,
                                    TSBool a_bCacheIn)
{
    if (a_u8Slot > ms_u8MaxCacheInSlot)
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText),
                      "eCPrefetchAdmin::CacheEntities - slot %u is outside the cache-in slots 0 to %u",
                      static_cast<unsigned>(a_u8Slot), static_cast<unsigned>(ms_u8MaxCacheInSlot));
        bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
        return;
    }
    // The steps below add to the fields, so they must start from zero. A separate Prefetch call
    // adds to the prefetch time until the next reset here.
    m_Timings = eSTimings();
    // Pending leaf changes are worked into the tree before either query walks it.
    m_PrefetchTree.ProcessRecomputeQueue();
    m_PrefetchTree.ProcessIntegrationQueue();
    m_Timings.m_u64UpdatePrefetchTree += LastTiming();
    // Needed even without a prefetch query, because the cache-in test reads its position from this
    // sphere.
    m_PrefetchSphere.SetPosition(a_vecPosition);
    if (a_bPrefetch)
    {
        m_PrefetchTree.Walk(0);
        m_Timings.m_u64PrefetchScene += LastTiming();
    }
    if (a_bCacheIn)
    {
        // Tree slot 0 belongs to the prefetch query, so cache-in slot 0 uses tree slot 1 and slot
        // 14 uses tree slot 15.
        TSI32 const iSlot = a_u8Slot + 1;
        m_PrefetchTree.SetSlot(iSlot, &OnCacheIn, &OnCacheOut, &OnTestCacheInPos, this);
        m_PrefetchTree.Walk(iSlot);
        m_Timings.m_u64CacheInOutScene += LastTiming();
        // Comes after the cache-in walk, since caching entities in and out adds and removes scene
        // leaves.
        m_SceneTree.ProcessRecomputeQueue();
        m_SceneTree.ProcessIntegrationQueue();
        m_Timings.m_u64UpdateSceneTree += LastTiming();
    }
    m_Timings.m_u64Prefetch += LastTiming();
}

void eCPrefetchAdmin::Prefetch(bCVector const & a_vecPosition)
{
    // The slot test reads the member sphere, so it is moved for the walk and put back. The
    // in-range state of slot 0 is not put back: the next prefetch query reports changes relative
    // to this walk.
    bCSphere const Saved = m_PrefetchSphere;
    m_PrefetchSphere.SetPosition(a_vecPosition);
    m_PrefetchTree.Walk(0);
    m_Timings.m_u64PrefetchScene += LastTiming();
    m_PrefetchSphere = Saved;
}

void eCPrefetchAdmin::ClearPrefetchCoherence()
{
    m_PrefetchTree.ClearSlot(0);
}

void eCPrefetchAdmin::Reset()
{
    m_PrefetchTree.Reset();
}

// ---------------------------------------------------------------------------
// Tree callbacks
// ---------------------------------------------------------------------------

TSBool eCPrefetchAdmin::OnTestPrefetchRange(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin & Admin = AdminOf(a_pAdmin);
    return Admin.m_PrefetchTree.GetSphere(a_iNode).Intersects(Admin.m_PrefetchSphere);
}

void eCPrefetchAdmin::OnPrefetch(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin & Admin = AdminOf(a_pAdmin);
    if (eCGeometryEntity * pEntity = Admin.m_PrefetchTree.GetObject(a_iNode).m_pEntity)
        pEntity->Prefetch(Admin.m_PrefetchSphere.GetPosition(), TSFalse);
}

TSBool eCPrefetchAdmin::OnTestCacheInPos(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin & Admin = AdminOf(a_pAdmin);
    // Only the centre counts here, not the prefetch radius. For a leaf of radius 10200, a camera
    // 10300 away does not cache the entity in, while a prefetch sphere of radius 1000 reaches it
    // up to a distance of 11200.
    return Admin.m_PrefetchTree.GetSphere(a_iNode).Contains(Admin.m_PrefetchSphere.GetPosition());
}

void eCPrefetchAdmin::OnCacheIn(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin &      Admin  = AdminOf(a_pAdmin);
    eSPrefetchTreeObject & Object = Admin.m_PrefetchTree.AccessObject(a_iNode);
    // Several slots can hold the same leaf, and only the step from 0 to 1 caches in; a second
    // query just raises the count to 2.
    if (Object.m_u8CacheInCount++ != 0 || !Object.m_pEntity)
        return;
    ++Admin.m_iCachedInEntities;
    // Called last: the entity may change the trees, and Object is not used after it.
    Object.m_pEntity->OnCacheIn();
}

void eCPrefetchAdmin::OnCacheOut(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin &      Admin  = AdminOf(a_pAdmin);
    eSPrefetchTreeObject & Object = Admin.m_PrefetchTree.AccessObject(a_iNode);
    // The zero test precedes the decrement because the unsigned count would wrap from 0 to 255.
    // Going from 2 to 1 keeps the entity cached in; going from 1 to 0 caches it out.
    if (Object.m_u8CacheInCount == 0 || --Object.m_u8CacheInCount != 0 || !Object.m_pEntity)
        return;
    --Admin.m_iCachedInEntities;
    Object.m_pEntity->OnCacheOut();
}

TSBool eCPrefetchAdmin::OnTestProcessingRange(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin & Admin = AdminOf(a_pAdmin);
    return Admin.m_SceneTree.GetSphere(a_iNode).Intersects(Admin.m_ROISphere);
}

void eCPrefetchAdmin::OnEnterProcessingRange(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin &  Admin   = AdminOf(a_pAdmin);
    eCGeometryEntity * pEntity = Admin.m_SceneTree.GetObject(a_iNode).m_pEntity;
    if (!pEntity || pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange))
        return;
    ++Admin.m_iProcessingRangeEntities;
    pEntity->EnterProcessingRange();
}

void eCPrefetchAdmin::OnExitProcessingRange(TSI32 a_iNode, void * a_pAdmin)
{
    eCPrefetchAdmin &  Admin   = AdminOf(a_pAdmin);
    eCGeometryEntity * pEntity = Admin.m_SceneTree.GetObject(a_iNode).m_pEntity;
    // OnEntityCachedOut lowers the count for flagged entities before it removes the scene leaf,
    // and that removal can run this callback; without the test they would be counted down twice.
    if (!pEntity || pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange))
        return;
    --Admin.m_iProcessingRangeEntities;
    pEntity->ExitProcessingRange();
}
