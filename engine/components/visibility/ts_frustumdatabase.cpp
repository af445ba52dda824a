/*
 * Finds the entities a view can see, has them fill lists of render operations, and draws those
 * lists pass by pass. Control runs in stages that must keep their order: extraction fills
 * m_arrExtracted, a request call turns it into operation lists, and an execute call sorts and
 * renders them. During extraction the beam tree in m_FrustumFilter is the shared working state:
 * the portal walk may empty and refill it, occluders cut it down, and the scene tree query culls
 * against what is left. A process-wide extraction counter, stamped on each item taken, keeps an
 * entity reached by several routes from entering the list twice. Render modules and statistics are
 * also process-wide, and both are optional.
 */
#include "engine/components/visibility/ts_frustumdatabase.h"

#include <algorithm>

#include "bedrock/kernel/ts_profiler.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_occluder_ps.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_moduleadmin.h"

namespace
{
    // The seed of the next database's time stamp and the extraction counter
    // shared by every database.
    TSU32                         s_u32TimeStampSeed   = 0;
    // Raised by Update. An item stores the count at which it was last taken, so raising it makes
    // all older stamps stale at once, without a pass over the items.
    TSU32                         s_u32ExtractionCount = 0;
    eSFrustumRenderModules        s_RenderModules;
    // Null switches measuring off: Stat then returns null and the timers write nothing.
    eSFrustumDatabaseStatistics * s_pStatistics = nullptr;

    // All of these bits must be set together. An entity with 0x8022, for instance, gives 0x8022
    // under the mask, which differs from 0x8026, and is refused.
    constexpr TSU32 c_u32RequiredFlags = eSEntityFlags::ms_u32WorldNodeBoundaryValid | eSEntityFlags::ms_u32CachedIn |
                                         eSEntityFlags::ms_u32Enabled | eSEntityFlags::ms_u32RenderingEnabled; // 0x8026
    // The set above without CachedIn, which AddShadowCasterEntity tests on its own, so both routes
    // end up asking for the same bits.
    constexpr TSU32 c_u32CasterFlags = eSEntityFlags::ms_u32WorldNodeBoundaryValid | eSEntityFlags::ms_u32Enabled |
                                       eSEntityFlags::ms_u32RenderingEnabled; // 0x8006

    // Adds the time between construction and destruction, and the device's
    // draw calls in that time, to the counters given (none: nothing).
    class CStepTimer
    {
    public:
        CStepTimer(TSU64 * a_pTicks, TSU32 * a_pDraws = nullptr)
            : m_pTicks(a_pTicks), m_pDraws(a_pDraws), m_i64Start(bCProfileManager::GetCounter()),
              m_u32Draws(eCGfxGaugeAdmin::GetDrawCalls())
        {
        }
        // Results are added to the counters, not assigned, so several timed scopes can share one
        // field within a frame. Nested timers count the same time in each field.
        ~CStepTimer()
        {
            if (m_pTicks)
            {
                // The difference is taken as signed, so a counter that appears to run backwards
                // adds 0 instead of a huge unsigned number.
                TSI64 const i64Elapsed = bCProfileManager::GetCounter() - m_i64Start;
                *m_pTicks += i64Elapsed > 0 ? static_cast<TSU64>(i64Elapsed) : 0;
            }
            // Unsigned subtraction stays right when the draw counter wraps: a start of 0xFFFFFFFE
            // and an end of 3 give 5.
            if (m_pDraws)
                *m_pDraws += eCGfxGaugeAdmin::GetDrawCalls() - m_u32Draws;
        }
        // A copy would have its own destructor and add the same span a second time.
        CStepTimer(CStepTimer const &)             = delete;
        CStepTimer & operator=(CStepTimer const &) = delete;

    private:
        TSU64 * m_pTicks;
        TSU32 * m_pDraws;
        TSI64   m_i64Start;
        TSU32   m_u32Draws;
    };

    // The statistics field, or null without statistics.
    template <typename T> T * Stat(T eSFrustumDatabaseStatistics::*a_pField)
    {
        // The address is taken when a timer is built, so a running timer writes to the statistics
        // object set at that moment; that object must outlive the timer.
        return s_pStatistics ? &(s_pStatistics->*a_pField) : nullptr;
    }

    // The polygons occluders give in one pass, reused from pass to pass.
    bTValArray<eSOccluderDesc> & OccluderDescs()
    {
        // Created on first use and never deleted, so no destructor runs for it at program exit.
        // The list is shared by all databases, and its content lasts until the next AddOccluders
        // call.
        static bTValArray<eSOccluderDesc> * const s_pDescs = new bTValArray<eSOccluderDesc>;
        return *s_pDescs;
    }
    bTValArray<TSU32> & OccluderIndices()
    {
        static bTValArray<TSU32> * const s_pIndices = new bTValArray<TSU32>;
        return *s_pIndices;
    }

    // May be null. The passes test the result before each use and then draw without the shader
    // calls.
    eIShaderMaterialPasses * ShaderPasses()
    {
        return s_RenderModules.m_pShaderPasses;
    }

    eCGfxMixerAdmin * Mixer()
    {
        return eCGfxMixerAdmin::GetInstance();
    }

    // Gives null both for a missing cell and for a cell that is not a room. The portal walks read
    // either case as a portal that leads outside. The type test is what makes the static cast
    // valid.
    eCPortalRoom_PS * AsRoom(eCPortalCell_PS * a_pCell)
    {
        if (!a_pCell || a_pCell->GetPropertySetType() != eEPropertySetType_PortalRoom)
            return nullptr;
        return static_cast<eCPortalRoom_PS *>(a_pCell);
    }

    eCFrustumElementItem * ItemOf(eCGeometryEntity * a_pEntity)
    {
        return a_pEntity ? &a_pEntity->GetFrustumElementItem() : nullptr;
    }

    // The portal box grown by the margin holds the point.
    TSBool InsidePortalBox(eCPortal const & a_Portal, bCVector const & a_vecPoint)
    {
        // Validity is tested before the margin is added, since the grown box is not tested again.
        bCBox const & Box = a_Portal.GetPortalBox();
        if (!Box.IsValid())
            return TSFalse;
        bCVector const vecMargin(eCFrustumDatabase::ms_fPortalBoxMargin, eCFrustumDatabase::ms_fPortalBoxMargin,
                                 eCFrustumDatabase::ms_fPortalBoxMargin);
        return bCBox(Box.GetMin() - vecMargin, Box.GetMax() + vecMargin).Contains(a_vecPoint);
    }

    // (corner 0 - eye) · normal
    TSF32 PortalFacing(eCPortal const & a_Portal, bCVector const & a_vecEye)
    {
        // Positive when the normal points away from the eye. With corner 0 at x = 10 and normal
        // (1, 0, 0), an eye at x = 4 gives 6 and an eye at x = 13 gives -3. The room walk leaves
        // through portals with a result of at most 0, the outdoor walk enters through those with
        // at least 0, so both take the normal to point into the portal's own room.
        eCPortalBSP::eSPortalRect const & Rect = a_Portal.GetPortalRect();
        return (Rect.m_arrCorners[0] - a_vecEye).GetDotProduct(Rect.m_vecNormal);
    }
} // namespace

// The rooms of the current walk path, the room being walked last.
struct eCFrustumDatabase::eSWalkPath
{
    // Entries below m_iCount are valid, the rest are uninitialised. One path object is passed by
    // reference through the whole recursion, each level pushing its room and taking it off again.
    eCPortalRoom_PS * m_arrRooms[ms_iMaxPortalDepth];
    TSI32             m_iCount = 0;

    TSBool Contains(eCPortalRoom_PS const * a_pRoom) const
    {
        for (TSI32 i = 0; i < m_iCount; ++i)
            if (m_arrRooms[i] == a_pRoom)
                return TSTrue;
        return TSFalse;
    }
};

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

eCFrustumDatabase::eCFrustumDatabase()
    : m_u32TimeStamp(0), m_pCamera(nullptr), m_pFog(nullptr), m_pfnEntityCull(nullptr)
{
    // Invalidate must come first: it sets m_pFog to null without releasing it, and Create makes a
    // fog object just when the pointer is null. In the other order the new fog would be lost.
    Invalidate();
    Create();
}

eCFrustumDatabase::~eCFrustumDatabase()
{
    Destroy();
}

// Resets the fields without releasing anything, so a fog reference held here must be given up
// beforehand, as Destroy does. The caps go back to their defaults too.
void eCFrustumDatabase::Invalidate()
{
    m_u32TimeStamp = 0;
    m_arrExtracted.RemoveAll();
    m_pCamera       = nullptr;
    m_pFog          = nullptr;
    m_Caps          = eSCaps();
    m_pfnEntityCull = nullptr;
}

// A repeated call keeps an existing fog object but creates the filter again and draws a new time
// stamp seed.
bEResult eCFrustumDatabase::Create()
{
    m_FrustumFilter.Create();
    if (!m_pFog)
    {
        m_pFog = new eCGfxFog;
        if (m_pFog)
        {
            m_pFog->Create();
            eCGfxFog::eSFog Fog;
            // Fog starts switched off, with the class constants as its other values. Execute runs
            // the fog object whether or not fog is enabled.
            Fog.m_bEnabled  = false;
            Fog.m_bRangeFog = false;
            Fog.m_u32Colour = ms_u32FogColour;
            Fog.m_u32Mode   = ms_u32FogMode;
            Fog.m_fStart    = ms_fFogStart;
            Fog.m_fEnd      = ms_fFogEnd;
            Fog.m_fDensity  = ms_fFogDensity;
            m_pFog->SetFog(Fog);
        }
    }
    // Seeds lie one step apart so that the stamps of different databases do not start out equal.
    // Were the step 1000, the first three databases would start at 0, 1000 and 2000; ranges meet
    // once a database has made more updates than the step.
    m_u32TimeStamp = s_u32TimeStampSeed;
    s_u32TimeStampSeed += ms_u32TimeStampSeedStep;
    return bEResult_Ok;
}

void eCFrustumDatabase::Destroy()
{
    ClearExtractedItems();
    if (m_pFog)
    {
        // The pointer is cleared straight after the release, so the destructor's call to Destroy
        // after an explicit one does not release the fog twice.
        m_pFog->ReleaseReference();
        m_pFog = nullptr;
    }
    m_FrustumFilter.Destroy();
    m_arrExtracted.RemoveAll();
    // Unlike ClearRenderOps, this takes in the pre-pass list as well.
    bTValArray<eCRenderOp2> * const arrLists[] = {&m_arrPrePasses, &m_arrAlpha,     &m_arrSolid, &m_arrZPass,
                                                  &m_arrLastSolid, &m_arrLastAlpha, &m_arrDebug, &m_arrRefracted};
    for (bTValArray<eCRenderOp2> * pList : arrLists)
        pList->RemoveAll();
    m_arrStack.RemoveAll();
    // Runs last because it overwrites m_pFog, which the release above still needs.
    Invalidate();
}

void eCFrustumDatabase::UpdateFromAppTemplate()
{
    // Replaces the whole caps structure, including what SetCullingFlags stored, so that call
    // belongs after this one. Without a render system admin the old caps stay.
    if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
        m_Caps = pAdmin->GetFrustumDatabaseCapsTemplate();
    if (!m_pCamera)
        return;
    bCVector2 vecClip = m_pCamera->GetClipDepth();
    // Just the far distance, held in Y, is replaced; the near distance read from the camera is
    // written back unchanged. The projection is rebuilt afterwards because it depends on both.
    vecClip.AccessY() = m_Caps.FarClipDistance;
    m_pCamera->SetClipDepth(vecClip);
    m_pCamera->UpdateProjection(TSTrue);
}

// A scene tree leaf passes when its flags under the mask equal the value. With mask 0x3 and value
// 0x1, flags 0x5 pass (0x1) and flags 0x7 fail (0x3). A value bit outside the mask in use can
// never match, so nothing would pass.
void eCFrustumDatabase::SetCullingFlags(TSU32 a_u32Value, TSU32 a_u32Mask)
{
    m_Caps.SceneTreeFlagValue = a_u32Value;
    m_Caps.SceneTreeFlagMask  = a_u32Mask;
}

TSBool eCFrustumDatabase::FilterEntityCullCallback(eCFrustumFilter * a_pFilter, eCGeometryEntity * a_pEntity)
{
    // Without a callback every entity is accepted; a callback that returns false rejects the
    // entity.
    return m_pfnEntityCull ? m_pfnEntityCull(a_pFilter, a_pEntity) : TSTrue;
}

TSU32 eCFrustumDatabase::GetExtractionCounter()
{
    return s_u32ExtractionCount;
}

// Hands back the set it replaces, so that a caller can install its own modules for a while and
// then restore the former ones.
eSFrustumRenderModules eCFrustumDatabase::SetRenderModules(eSFrustumRenderModules const & a_Modules)
{
    eSFrustumRenderModules const Previous = s_RenderModules;
    s_RenderModules                       = a_Modules;
    return Previous;
}

eSFrustumRenderModules const & eCFrustumDatabase::GetRenderModules()
{
    return s_RenderModules;
}

void eCFrustumDatabase::SetStatistics(eSFrustumDatabaseStatistics * a_pStatistics)
{
    // The pointer is stored as it is, so the object must live until another one, or null, is set.
    // Counters are added to and not reset here.
    s_pStatistics = a_pStatistics;
}

eSFrustumDatabaseStatistics * eCFrustumDatabase::GetStatistics()
{
    return s_pStatistics;
}

// ---------------------------------------------------------------------------
// Extraction
// ---------------------------------------------------------------------------

void eCFrustumDatabase::Update()
{
    ++m_u32TimeStamp;
    // From here on the stamps of earlier extractions no longer match, so entities can be taken
    // again. Leaving this out would make ExtractFromEntity report old items as already present
    // while the list is empty.
    ++s_u32ExtractionCount;
    // Refreshes the filter from this database, so it must run before any culling of the new
    // extraction.
    m_FrustumFilter.UpdateFrameDependencies(*this);
}

void eCFrustumDatabase::ClearExtractedItems()
{
    // Drops the pointers and deletes nothing, since the items are part of their entities. For the
    // same reason an extracted entity must stay alive until the request and execute calls that
    // read this list are done.
    m_arrExtracted.SetCount(0);
}

void eCFrustumDatabase::Extract()
{
    // The counter has to move before the list is emptied and refilled, or the stamps would keep
    // the previous frame's entities out.
    Update();
    ClearExtractedItems();
    ExtractFromFrustum();
}

// Returns true when the entity is in the list afterwards, also if an earlier route put it there.
// With the status Inside the caller vouches for visibility and the entity's own cull test is
// skipped.
TSBool eCFrustumDatabase::ExtractFromEntity(eCGeometryEntity * a_pEntity, eECullStatus a_enuStatus)
{
    eCFrustumElementItem * const pItem = ItemOf(a_pEntity);
    if (!pItem)
        return TSFalse;
    // Comes first because rooms seen through several portals offer the same entities repeatedly,
    // and this test is the cheapest way out.
    if (pItem->GetExtractionStamp() == s_u32ExtractionCount)
        return TSTrue;
    TSU32 const u32Flags = a_pEntity->GetEntityFlags().m_u32Bits;
    if (!pItem->HasRenderContexts() || (u32Flags & c_u32RequiredFlags) != c_u32RequiredFlags ||
        (u32Flags & eSEntityFlags::ms_u32Killed))
        return TSFalse;
    // Asked before the cull test, so the callback also hears of entities that are then culled. A
    // refused entity gets no stamp, so it may be asked about again within the same extraction.
    if (!FilterEntityCullCallback(&m_FrustumFilter, a_pEntity))
        return TSFalse;
    if (a_enuStatus != eCFrustumFilter::eECullStatus_Inside &&
        pItem->CullNode(*this) == eCFrustumFilter::eECullStatus_Outside)
        return TSFalse;
    // Adding and stamping belong together: without the stamp the next route to this entity would
    // add it a second time.
    m_arrExtracted.Add(pItem);
    pItem->SetExtractionStamp(s_u32ExtractionCount);
    return TSTrue;
}

// Walks an entity and its descendants. The cull status is handed down, so below a subtree found
// wholly inside no further tests are made. A killed entity, or one without a valid tree boundary,
// ends the walk for its whole subtree.
void eCFrustumDatabase::ExtractFromEntities(eCGeometryEntity * a_pEntity, eECullStatus a_enuStatus)
{
    if (!a_pEntity)
        return;
    eSEntityFlags const & Flags = a_pEntity->GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid) || Flags.Has(eSEntityFlags::ms_u32Killed))
        return;
    eCFrustumElementItem & Item = a_pEntity->GetFrustumElementItem();
    // The tree boundary is tested just for entities with children; a childless one is left to the
    // node test in ExtractFromEntity, which saves testing it twice.
    if (a_enuStatus != eCFrustumFilter::eECullStatus_Inside && a_pEntity->GetFirstChild())
    {
        a_enuStatus = Item.CullTree(*this);
        if (a_enuStatus == eCFrustumFilter::eECullStatus_Outside)
            return;
    }
    // With portal culling on, an entity that belongs to a room is left to the room walk. Its
    // children are still visited, as they may belong elsewhere.
    if (!(m_Caps.EnablePortalCulling && Item.GetPortalRoom()))
        ExtractFromEntity(a_pEntity, a_enuStatus);
    // A child that is no geometry entity may give null here, which the call returns from at once.
    for (eCNode * pChild = a_pEntity->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        ExtractFromEntities(pChild->QueryGeometryEntity(), a_enuStatus);
}

void eCFrustumDatabase::ExtractFromFrustum()
{
    // Runs to the end of the function, so its figure includes the portal and world figures
    // measured below.
    CStepTimer const Culling(Stat(&eSFrustumDatabaseStatistics::m_u64Culling));
    eCBeamTree &     Main = m_FrustumFilter.GetBeamTree();
    if (m_Caps.EnablePortalCulling)
    {
        CStepTimer const Portals(Stat(&eSFrustumDatabaseStatistics::m_u64Portals));
        ExtractPortalsAndOccluders();
    }
    // The tree is empty when, for example, the camera stands in a room from which no portal shows
    // the outside: the walk cleared the tree and nothing was added. There is then no visible
    // volume to query the world with.
    if (Main.IsEmpty())
        return;
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return;
    CStepTimer const World(Stat(&eSFrustumDatabaseStatistics::m_u64World));
    QuerySceneTree(pScene->GetPrefetchAdmin(), SceneTreeMask(), m_Caps.SceneTreeFlagValue);
}

// Builds the outdoor volume in three ordered steps: what is seen out of the camera's room, then
// the occluder shadows cut from it, then the rooms looked into from outside. Occluders come before
// the outdoor rooms so that they can hide those too.
void eCFrustumDatabase::ExtractPortalsAndOccluders()
{
    eCPortalAdmin * const pPortals = eCPortalAdmin::GetInstance();
    if (!pPortals)
        return;
    eCBeamTree & Main = m_FrustumFilter.GetBeamTree();

    eCPortalRoom_PS * pCameraRoom = nullptr;
    {
        CStepTimer const Find(Stat(&eSFrustumDatabaseStatistics::m_u64FindCameraRoom));
        pCameraRoom = pPortals->FindPortalRoom(CameraPosition());
    }
    if (pCameraRoom)
    {
        CStepTimer const Walk(Stat(&eSFrustumDatabaseStatistics::m_u64CameraRoomWalk));
        // The frustum volume is copied before Main is cleared. The walk narrows the copy from room
        // to room, while Main starts empty and collects what shows through portals to the outside.
        // If the camera is in no room, Main simply stays the full volume.
        eCBeamTree       Local(Main);
        Main.Clear();
        // The camera is in this room, so the room's own entity is taken without a cull test.
        ExtractFromEntity(pCameraRoom->GetGeometryEntity(), eCFrustumFilter::eECullStatus_Inside);
        ExtractFromPortalRooms(pCameraRoom, Local, TSTrue, nullptr);
        // What is seen of the outside ends at the far plane.
        if (!Main.IsEmpty())
            Main.AddPlane(m_FrustumFilter.GetFrustum().GetClippingPlane(1));
    }
    {
        CStepTimer const Occluders(Stat(&eSFrustumDatabaseStatistics::m_u64Occluders));
        AddOccluders(*pPortals);
    }
    {
        CStepTimer const Outdoor(Stat(&eSFrustumDatabaseStatistics::m_u64OutdoorRoomWalks));
        WalkOutdoorRooms(*pPortals);
    }
}

void eCFrustumDatabase::AddOccluders(eCPortalAdmin & a_Portals)
{
    bTValArray<eCOccluder_PS *> const & arrOccluders = a_Portals.GetOccluders();
    if (arrOccluders.IsEmpty())
        return;
    bTValArray<eSOccluderDesc> & arrDescs   = OccluderDescs();
    bTValArray<TSU32> &          arrIndices = OccluderIndices();
    // Both arrays are shared and still hold the last pass; emptying just one would leave
    // first-index values pointing at the wrong entries.
    arrDescs.SetCount(0);
    arrIndices.SetCount(0);
    for (TSI32 i = 0; i < arrOccluders.GetCount(); ++i)
    {
        eCOccluder_PS * const        pOccluder = arrOccluders[i];
        eCFrustumElementItem * const pItem     = ItemOf(pOccluder->GetGeometryEntity());
        // Occluders outside the current volume are dropped here, before they can use up any of the
        // tree's limited nodes. The ones kept append to both arrays.
        if (pItem && pItem->CullNode(*this) != eCFrustumFilter::eECullStatus_Outside)
            pOccluder->AddOccluder(m_FrustumFilter.GetOccluderView(), arrDescs, arrIndices);
    }
    // The smallest priority value (nearest occluder) goes in first.
    std::stable_sort(arrDescs.GetArray(), arrDescs.GetArray() + arrDescs.GetCount(),
                     [](eSOccluderDesc const & a_Left, eSOccluderDesc const & a_Right)
                     { return a_Left.m_fPriority < a_Right.m_fPriority; });
    eCBeamTree &   Main        = m_FrustumFilter.GetBeamTree();
    bCVector const vecEye      = CameraPosition();
    TSI32 const    iIndexCount = arrIndices.GetCount();
    // Nodes are limited, and an insertion stops when they run out, so the order decides which
    // occluders take effect. Equal priorities keep the order of the admin's list because the sort
    // is stable.
    for (TSI32 i = 0; i < arrDescs.GetCount(); ++i)
    {
        eSOccluderDesc const & Desc = arrDescs[i];
        // A polygon needs three corners, and its index range must lie within the array. The sum is
        // made in 64 bits: a first index of 0xFFFFFFFF plus 3 would wrap to 2 in 32 bits and pass,
        // but here gives 0x100000002 and is skipped.
        if (!Desc.m_pVertices || Desc.m_u32IndexCount < 3 ||
            Desc.m_u32FirstIndex + static_cast<TSU64>(Desc.m_u32IndexCount) > static_cast<TSU64>(iIndexCount))
            continue;
        // The pointer is formed now, when the index array has stopped growing. Descriptors hold a
        // first index and not a pointer because appending may move the array.
        TSI32 const * const pIndices = reinterpret_cast<TSI32 const *>(arrIndices.GetArray()) + Desc.m_u32FirstIndex;
        // Union off and no target tree: the polygon's shadow is cut out of Main itself.
        Main.AddPoly(Desc.m_pVertices, pIndices, static_cast<TSI32>(Desc.m_u32IndexCount), Desc.m_Plane, vecEye,
                     TSFalse, nullptr, TSFalse);
    }
}

void eCFrustumDatabase::WalkOutdoorRooms(eCPortalAdmin & a_Portals)
{
    eCBeamTree &                          Main     = m_FrustumFilter.GetBeamTree();
    bCVector const                        vecEye   = CameraPosition();
    bTValArray<eCPortalRoom_PS *> const & arrRooms = a_Portals.GetPortalRooms();
    for (TSI32 r = 0; r < arrRooms.GetCount(); ++r)
    {
        eCPortalRoom_PS * const      pRoom = arrRooms[r];
        eCFrustumElementItem * const pItem = ItemOf(pRoom->GetGeometryEntity());
        // The room is tested against the filter after the occluders went in, so a room hidden
        // behind one is dropped with all its portals.
        if (!pItem || pItem->CullNode(*this) == eCFrustumFilter::eECullStatus_Outside)
            continue;
        bTObjArray<eCPortal> const & arrPortals = pRoom->GetPortals();
        for (TSI32 p = 0; p < arrPortals.GetCount(); ++p)
        {
            eCPortal const & Portal = arrPortals[p];
            // Portals between two rooms are left to the recursion; a view from outside can enter
            // just through those that lead outside.
            if (AsRoom(Portal.GetCell()))
                continue;
            if (InsidePortalBox(Portal, vecEye))
            {
                // With the camera in or near the opening, planes through the eye and the portal
                // edges would give no useful beam, so the room is walked with the whole outdoor
                // volume.
                eCBeamTree Copy(Main);
                // The false argument keeps this walk from adding anything to Main, which already
                // describes the outside.
                ExtractFromPortalRooms(pRoom, Copy, TSFalse, nullptr);
            }
            else if (PortalFacing(Portal, vecEye) >= 0.0f)
            {
                eCPortalBSP::eSPortalRect const & Rect = Portal.GetPortalRect();
                // The portal is seen here from the opposite side to WalkPortalRooms. There the
                // stored corner order goes with the negated normal; here the reversed order goes
                // with the stored one. In both cases the normal passed points away from the eye.
                bCVector const arrReversed[4] = {Rect.m_arrCorners[3], Rect.m_arrCorners[2], Rect.m_arrCorners[1],
                                                 Rect.m_arrCorners[0]};
                // Receives the part of the portal that is visible in Main. If the portal is hidden
                // it stays empty, and the walk returns at once. A room with several such portals
                // is walked once for each, and the extraction stamp keeps its entities single.
                eCBeamTree     Fresh;
                Main.AddPoly(arrReversed, 4, Rect.m_vecNormal, vecEye, m_FrustumFilter.GetCameraZProj(), TSFalse,
                             &Fresh, TSTrue);
                ExtractFromPortalRooms(pRoom, Fresh, TSFalse, nullptr);
            }
        }
    }
}

void eCFrustumDatabase::ExtractFromPortalRoom(eCPortalRoom_PS * a_pRoom, eCBeamTree const & a_Tree)
{
    if (!a_pRoom)
        return;
    // Entities are tested by world box against the beam of this walk and not the filter's tree,
    // then passed on as Inside even if just partly in it. The culled count is per walk: an entity
    // missed through one portal may still be found through another.
    bTValArray<eCGeometryEntity *> const & arrEntities = a_pRoom->GetEntities();
    for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
    {
        eCGeometryEntity * const pEntity = arrEntities[i];
        if (!pEntity)
            continue;
        // Room contents are not culled by view range: the beam decides.
        if (a_Tree.Cull(pEntity->GetWorldNodeBoundary()) != eCBeamTree::eECull_Outside)
            ExtractFromEntity(pEntity, eCFrustumFilter::eECullStatus_Inside);
        else if (TSU32 * pCount = Stat(&eSFrustumDatabaseStatistics::m_u32PortalRoomCulled))
            ++*pCount;
    }
}

void eCFrustumDatabase::ExtractFromPortalRooms(eCPortalRoom_PS * a_pRoom, eCBeamTree & a_Tree, TSBool a_bFromCameraRoom,
                                               eCPortalRoom_PS * a_pPreviousRoom)
{
    // A new path for each walk, so the rule against entering a room twice holds along one path,
    // not for the whole extraction.
    eSWalkPath Path;
    WalkPortalRooms(a_pRoom, a_Tree, a_bFromCameraRoom, a_pPreviousRoom, Path);
}

// Goes depth first from room to room. a_Tree is the volume visible inside a_pRoom, and each portal
// passes on a narrower one. a_bFromCameraRoom says whether views to the outside are to be gathered
// in Main.
void eCFrustumDatabase::WalkPortalRooms(eCPortalRoom_PS * a_pRoom, eCBeamTree & a_Tree, TSBool a_bFromCameraRoom,
                                        eCPortalRoom_PS * a_pPreviousRoom, eSWalkPath & a_Path)
{
    if (!a_pRoom || a_Tree.IsEmpty())
        return;
    // Comes before the depth test, so the room at which the path ends still shows its contents and
    // only its portals are not followed.
    ExtractFromPortalRoom(a_pRoom, a_Tree);
    // A room already on the path is not entered again, and the path ends at
    // the depth cap: portal boxes that all hold the camera would otherwise
    // lead round in circles.
    if (a_Path.m_iCount >= ms_iMaxPortalDepth)
        return;
    // Matched by the decrement at the end. The early returns lie before this line and the loop
    // leaves just by running out, so the count stays balanced for the caller.
    a_Path.m_arrRooms[a_Path.m_iCount++] = a_pRoom;

    eCBeamTree &                 Main       = m_FrustumFilter.GetBeamTree();
    bCVector const               vecEye     = CameraPosition();
    bTObjArray<eCPortal> const & arrPortals = a_pRoom->GetPortals();
    for (TSI32 p = 0; p < arrPortals.GetCount(); ++p)
    {
        eCPortal const &        Portal = arrPortals[p];
        eCPortalRoom_PS * const pNext  = AsRoom(Portal.GetCell());
        // In the opening itself the portal gives no usable beam, so the tree is passed on uncut:
        // to the next room as a copy, or to Main if the portal leads outside and the walk began in
        // the camera's room.
        if (InsidePortalBox(Portal, vecEye))
        {
            if (pNext && pNext != a_pPreviousRoom && !a_Path.Contains(pNext))
            {
                ExtractFromEntity(pNext->GetGeometryEntity(), eCFrustumFilter::eECullStatus_Inside);
                eCBeamTree Copy(a_Tree);
                WalkPortalRooms(pNext, Copy, a_bFromCameraRoom, a_pRoom, a_Path);
            }
            else if (!pNext && a_bFromCameraRoom && &Main != &a_Tree)
                Main.CopyFrom(a_Tree);
        }
        else if (PortalFacing(Portal, vecEye) <= 0.0f)
        {
            eCPortalBSP::eSPortalRect const & Rect = Portal.GetPortalRect();
            // The eye lies on the side the stored normal points to. Negated, the normal points
            // away from the eye, into the space behind the portal.
            bCVector const vecNormal(-Rect.m_vecNormal.GetX(), -Rect.m_vecNormal.GetY(), -Rect.m_vecNormal.GetZ());
            if (pNext)
            {
                if (a_Path.Contains(pNext))
                    continue;
                // Starts empty and takes in the part of the portal still visible in a_Tree. It
                // becomes the volume for the next room, so the view shrinks with each portal
                // passed.
                eCBeamTree Fresh;
                a_Tree.AddPoly(Rect.m_arrCorners, 4, vecNormal, vecEye, m_FrustumFilter.GetCameraZProj(), TSFalse,
                               &Fresh, TSTrue);
                ExtractFromEntity(pNext->GetGeometryEntity(), eCFrustumFilter::eECullStatus_Inside);
                WalkPortalRooms(pNext, Fresh, a_bFromCameraRoom, a_pRoom, a_Path);
            }
            else if (a_bFromCameraRoom && &Main != &a_Tree)
            {
                // The outside becomes visible through this portal.
                a_Tree.AddPoly(Rect.m_arrCorners, 4, vecNormal, vecEye, m_FrustumFilter.GetCameraZProj(), TSFalse,
                               &Main, TSTrue);
            }
        }
    }
    // Takes this room off again, so that another branch of the walk may reach it by a different
    // path.
    --a_Path.m_iCount;
}

// Depth-first walk over the sphere tree with an explicit stack, kept as a member for reuse. The
// tree must not change while it runs, since the loop holds references to nodes, also across calls
// to ExtractFromEntity.
void eCFrustumDatabase::QuerySceneTree(eCPrefetchAdmin const & a_Prefetch, TSU32 a_u32Mask, TSU32 a_u32Value)
{
    eCPrefetchAdmin::eCSceneTree const &       Tree = a_Prefetch.GetSceneTree();
    typedef eCPrefetchAdmin::eSSceneTreeObject Object;
    TSI32 const                                iRoot = Tree.GetRoot();
    // A root not in use means there is nothing to query.
    if (!Tree.IsInUse(iRoot))
        return;
    // Children of the root first; each popped node is tested once.
    m_arrStack.SetCount(0);
    for (TSI32 iChild = Tree.GetNode(iRoot).m_iFirstChild; iChild != eCSphereTreeBase::ms_iNone;
         iChild       = Tree.GetNode(iChild).m_iNext)
        m_arrStack.Add(iChild);
    // Stack entries from this index up lie below an inner node found wholly
    // inside: they are taken without a test.
    constexpr TSI32 c_iNone     = 0x7FFFFFFF;
    // Example: after a pop five entries remain and the node is found inside, so this becomes 5 and
    // its three children land at 5, 6 and 7. They and their descendants pop at index 5 or above
    // and skip the test. The next pop, at index 4, clears the mark and testing resumes.
    TSI32           iInsideFrom = c_iNone;
    while (!m_arrStack.IsEmpty())
    {
        TSI32 const iTop  = m_arrStack.GetCount() - 1;
        TSI32 const iNode = m_arrStack[iTop];
        m_arrStack.SetCount(iTop);
        if (iTop < iInsideFrom)
            iInsideFrom = c_iNone;
        TSBool const                    bInside = iInsideFrom != c_iNone;
        eCSphereTreeBase::SNode const & Node    = Tree.GetNode(iNode);
        TSBool const                    bLeaf   = (Node.m_u8Flags & eCSphereTreeBase::eENodeFlag_Leaf) != 0;
        if (bLeaf)
        {
            Object const & Leaf = Tree.GetObject(iNode);
            // Flags are checked on leaves alone, before the sphere test, so a leaf ruled out by
            // its flags costs no culling.
            if ((Leaf.m_u32SceneFlags & a_u32Mask) != a_u32Value)
                continue;
            if (bInside)
            {
                ExtractFromEntity(Leaf.m_pEntity, eCFrustumFilter::eECullStatus_Inside);
                continue;
            }
            // A leaf whose sphere is partly inside gets a second, closer look: the status passed
            // on makes ExtractFromEntity run the item's own node test.
            eECullStatus const enuStatus = m_FrustumFilter.CullCamera(Node.m_Sphere);
            if (enuStatus != eCFrustumFilter::eECullStatus_Outside)
                ExtractFromEntity(Leaf.m_pEntity, enuStatus);
            continue;
        }
        // The mark is set just when none is active. An inner node met below an inside one must not
        // raise it, or its siblings further down the stack would be tested again for nothing.
        if (!bInside)
        {
            eECullStatus const enuStatus = m_FrustumFilter.CullCamera(Node.m_Sphere);
            if (enuStatus == eCFrustumFilter::eECullStatus_Outside)
                continue;
            if (enuStatus == eCFrustumFilter::eECullStatus_Inside)
                iInsideFrom = m_arrStack.GetCount();
        }
        for (TSI32 iChild = Node.m_iFirstChild; iChild != eCSphereTreeBase::ms_iNone;
             iChild       = Tree.GetNode(iChild).m_iNext)
            m_arrStack.Add(iChild);
    }
}

// Differs from ExtractFromEntity in three ways: it makes no cull test, it does not ask for render
// contexts, and it returns false, not true, for an entity already taken.
TSBool eCFrustumDatabase::AddShadowCasterEntity(eCGeometryEntity * a_pEntity)
{
    eCFrustumElementItem * const pItem = ItemOf(a_pEntity);
    if (!pItem || pItem->GetExtractionStamp() == s_u32ExtractionCount)
        return TSFalse;
    TSU32 const u32Flags = a_pEntity->GetEntityFlags().m_u32Bits;
    if (!(u32Flags & eSEntityFlags::ms_u32CachedIn) || (u32Flags & c_u32CasterFlags) != c_u32CasterFlags ||
        (u32Flags & eSEntityFlags::ms_u32Killed))
        return TSFalse;
    if (!FilterEntityCullCallback(&m_FrustumFilter, a_pEntity))
        return TSFalse;
    m_arrExtracted.Add(pItem);
    pItem->SetExtractionStamp(s_u32ExtractionCount);
    return TSTrue;
}

void eCFrustumDatabase::ExtractShadowMap(eCShadowMapBase * a_pShadowMap)
{
    CStepTimer const Culling(Stat(&eSFrustumDatabaseStatistics::m_u64ShadowCulling));
    Update();
    ClearExtractedItems();
    // Without a shadow map the list is left empty, but the counters have still moved on.
    if (!a_pShadowMap)
        return;
    // Follows Update, which refreshes the same filter; the tests below then work with what the
    // shadow map has set up.
    a_pShadowMap->UpdateFrustumFilter(*this);
    // A caster list given by the shadow map replaces the scene tree query altogether, even when
    // the list is empty.
    if (bTValArray<eCGeometryEntity *> const * pCasters = a_pShadowMap->GetShadowCaster())
    {
        TSBool const bCull = a_pShadowMap->IsShadowCusterCullingEnabled();
        for (TSI32 i = pCasters->GetCount() - 1; i >= 0; --i)
        {
            eCGeometryEntity * const pEntity = (*pCasters)[i];
            if (!pEntity)
                continue;
            // Culling the listed casters is the shadow map's choice; with it off, all that pass
            // the flag and callback tests are taken.
            if (bCull && pEntity->GetFrustumElementItem().CullNode(*this) == eCFrustumFilter::eECullStatus_Outside)
                continue;
            AddShadowCasterEntity(pEntity);
        }
        return;
    }
    if (m_FrustumFilter.GetBeamTree().IsEmpty())
        return;
    if (eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance())
        QuerySceneTree(pScene->GetPrefetchAdmin(), SceneTreeMask(), m_Caps.SceneTreeFlagValue);
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

void eCFrustumDatabase::ClearRenderOps()
{
    // The pre-pass list is left out on purpose of order: PreExecute empties and fills it by
    // itself, so a request call does not disturb it.
    bTValArray<eCRenderOp2> * const arrLists[] = {&m_arrAlpha,     &m_arrSolid, &m_arrZPass,    &m_arrLastSolid,
                                                  &m_arrLastAlpha, &m_arrDebug, &m_arrRefracted};
    for (bTValArray<eCRenderOp2> * pList : arrLists)
        pList->SetCount(0);
}

void eCFrustumDatabase::RequestRenderOps(TSU16 a_u16Mask)
{
    CStepTimer const Requesting(Stat(&eSFrustumDatabaseStatistics::m_u64Requesting));
    // The lists hold one request at a time. The extracted list is not touched, so it can be
    // requested again for another kind of pass.
    ClearRenderOps();
    // The items lie apart in memory: each is asked of the cache a few items
    // ahead, and what its request reads first a little later.
    constexpr TSI32 c_iItemAhead = 8;
    constexpr TSI32 c_iDataAhead = 4;
    for (TSI32 i = 0; i < m_arrExtracted.GetCount(); ++i)
    {
        TSI32 const iCount = m_arrExtracted.GetCount();
        if (i + c_iItemAhead < iCount)
            eCFrustumElementItem::Prefetch(m_arrExtracted[i + c_iItemAhead]);
        // Item 12, for example, is prefetched at i = 4, its request data at i = 8, and it is used
        // at i = 12. The object should thus be in the cache when its data is looked up.
        if (i + c_iDataAhead < iCount)
            m_arrExtracted[i + c_iDataAhead]->PrefetchRequestData();
        eCFrustumElementItem * const pItem = m_arrExtracted[i];
        TSF32 const                  fFade = pItem->CalculateFadeOut(*this);
        // A fade of 0 or less yields no operations, yet the item stays in the extracted list and
        // still counts in the statistics and the bounding box drawing.
        if (fFade > 0.0f)
            pItem->Request(*this, a_u16Mask, fFade);
    }
}

void eCFrustumDatabase::Request()
{
    // Solid is requested in every case; the caps add the other kinds one bit at a time.
    TSU32 u32Mask = eERenderRequest_Solid;
    if (m_Caps.EnableAlpha)
        u32Mask |= eERenderRequest_Alpha;
    if (m_Caps.EnableRefraction)
        u32Mask |= eERenderRequest_Refracted;
    if (m_Caps.EnableLoDUpdate)
        u32Mask |= eERenderRequest_UpdateLoD;
    if (m_Caps.UpdateVisibilityStamps)
        u32Mask |= eERenderRequest_VisibleStamp;
    if (m_Caps.EnableIlluminationUpdate)
        u32Mask |= eERenderRequest_Illumination;
    if (m_Caps.EnableZPass)
        u32Mask |= eERenderRequest_ZPass;
    if (m_Caps.EnableRenderDebug)
        u32Mask |= eERenderRequest_Debug;
    // The mask is cut to 16 bits, so the request flags used here have to fit into the low 16.
    RequestRenderOps(static_cast<TSU16>(u32Mask));
}

void eCFrustumDatabase::RequestShadowMap()
{
    CStepTimer const Requesting(Stat(&eSFrustumDatabaseStatistics::m_u64ShadowRequesting));
    // ExecuteShadowMap draws the Z-pass list alone, so that is the list it expects this request to
    // have filled.
    RequestRenderOps(static_cast<TSU16>(eERenderRequest_ShadowMap |
                                        (m_Caps.EnableLoDUpdate ? TSU32(eERenderRequest_UpdateLoD) : 0u)));
}

void eCFrustumDatabase::RequestRadiosityPass()
{
    // Goes with ExecuteRadiosityPass, which draws the solid list. Like the other requests it
    // discards the operations requested before.
    RequestRenderOps(static_cast<TSU16>(eERenderRequest_Radiosity |
                                        (m_Caps.EnableLoDUpdate ? TSU32(eERenderRequest_UpdateLoD) : 0u)));
}

void eCFrustumDatabase::PreExecute()
{
    if (!m_Caps.EnablePrePasses)
        return;
    CStepTimer const PrePasses(Stat(&eSFrustumDatabaseStatistics::m_u64PrePasses));
    {
        CStepTimer const Requesting(Stat(&eSFrustumDatabaseStatistics::m_u64PrePassRequesting));
        // All items request first and rendering starts afterwards, in the order of the requests
        // and without sorting. Works straight from the extracted list, so it needs extraction but
        // no call to Request.
        m_arrPrePasses.SetCount(0);
        for (TSI32 i = 0; i < m_arrExtracted.GetCount(); ++i)
            m_arrExtracted[i]->RequestPrePasses(*this);
    }
    CStepTimer const Executing(Stat(&eSFrustumDatabaseStatistics::m_u64PrePassExecuting));
    for (TSI32 i = 0; i < m_arrPrePasses.GetCount(); ++i)
        m_arrPrePasses[i].RenderPrePass(*this);
}

// ---------------------------------------------------------------------------
// Sorting and small queries
// ---------------------------------------------------------------------------

void eCFrustumDatabase::Sort(bTValArray<eCRenderOp2> & a_arrOps)
{
    eCRenderOp2::Sort(a_arrOps.GetArray(), a_arrOps.GetCount(), eCRenderOp2::eESortOrder_Solid);
}

void eCFrustumDatabase::DepthSort(bTValArray<eCRenderOp2> & a_arrOps)
{
    eCRenderOp2::Sort(a_arrOps.GetArray(), a_arrOps.GetCount(), eCRenderOp2::eESortOrder_Depth);
}

void eCFrustumDatabase::ReverseSort(bTValArray<eCRenderOp2> & a_arrOps)
{
    eCRenderOp2::Sort(a_arrOps.GetArray(), a_arrOps.GetCount(), eCRenderOp2::eESortOrder_Alpha);
}

eCFrustumDatabase::eECullStatus eCFrustumDatabase::CullPoint(bCVector const & a_vecPoint)
{
    // A point is in or out, and in is reported as Partial, so callers must compare with Outside
    // and not wait for Inside.
    return m_FrustumFilter.CullFrustum(a_vecPoint) ? eCFrustumFilter::eECullStatus_Partial
                                                   : eCFrustumFilter::eECullStatus_Outside;
}

// Bits added to the mask but absent from the value must be clear in a leaf. With mask 0x3, value
// 0x1 and portal bits 0x30, flags 0x01 pass, while 0x11 stays 0x11 under the mask and fails.
TSU32 eCFrustumDatabase::SceneTreeMask() const
{
    // Room contents and rooms are reached through the portal walk only.
    return m_Caps.SceneTreeFlagMask | (m_Caps.EnablePortalCulling ? ms_u32PortalSceneMask : 0);
}

bCVector eCFrustumDatabase::CameraPosition() const
{
    // A database without a camera takes the eye point from its filter instead.
    if (m_pCamera)
        return m_pCamera->GetPosition();
    return m_FrustumFilter.GetCameraPosition();
}

void eCFrustumDatabase::DrawBox(bCBox const & a_Box, bCMatrix const & a_matTransform)
{
    eCGfxMixerAdmin * const pMixer = Mixer();
    if (!pMixer || !a_Box.IsValid())
        return;
    // The result is again a box of minimum and maximum, so it is drawn along the axes even if the
    // matrix rotates.
    bCBox const Box = a_Box.GetTransformed(a_matTransform);
    bCVector    arrCorners[8];
    // Bits 0, 1 and 2 of the index choose the maximum in X, Y and Z. Corner 5, binary 101, has
    // maximum X, minimum Y and maximum Z.
    for (TSI32 i = 0; i < 8; ++i)
        arrCorners[i] = bCVector((i & 1) ? Box.GetMax().GetX() : Box.GetMin().GetX(),
                                 (i & 2) ? Box.GetMax().GetY() : Box.GetMin().GetY(),
                                 (i & 4) ? Box.GetMax().GetZ() : Box.GetMin().GetZ());
    // Every pair of corners that differ along one axis is an edge.
    bTValArray<bCVector> arrLines;
    // Twelve edges with two end points each.
    arrLines.Reserve(24);
    // Starting just from the corner whose axis bit is clear gives each edge once: corner 0 goes to
    // 1, 2 and 4, while corner 6 goes to 7 alone.
    for (TSI32 i = 0; i < 8; ++i)
        for (TSI32 iAxis = 1; iAxis < 8; iAxis <<= 1)
            if (!(i & iAxis))
            {
                arrLines.Add(arrCorners[i]);
                arrLines.Add(arrCorners[i | iAxis]);
            }
    pMixer->DrawLineList(arrLines, ms_u32BoxColour, true, true);
}

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

void eCFrustumDatabase::RenderBoundingBoxes()
{
    eCGfxMixerAdmin * const pMixer = Mixer();
    if (!pMixer)
        return;
    eCGfxShared::eEMasterWrite   enuWrite = eCGfxShared::eEMasterWrite_None;
    eCGfxShared::eEMasterCmpFunc enuTest  = eCGfxShared::eEMasterCmpFunc_None;
    // The current depth states are read first because they are put back after the loop; the solid
    // pass goes on drawing afterwards.
    pMixer->GetMasterDepthWrite(enuWrite);
    pMixer->GetMasterDepthTesting(enuTest);
    pMixer->SetMasterDepthWrite(eCGfxShared::eEMasterWrite_On);
    pMixer->SetMasterDepthTesting(static_cast<eCGfxShared::eEMasterCmpFunc>(4)); // less or equal
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    // The boundaries are already in world space, so no further transform may apply.
    pMixer->SetWorldMatrix(matIdentity);
    for (TSI32 i = m_arrExtracted.GetCount() - 1; i >= 0; --i)
    {
        eCGeometryEntity * const pEntity = m_arrExtracted[i]->GetEntity();
        if (!pEntity)
            continue;
        // Mode 1 shows the entity's own box, any other mode the box of its whole subtree. Execute
        // does not call this for mode 0.
        DrawBox(m_Caps.BoundingBoxMode == 1 ? pEntity->GetWorldNodeBoundary() : pEntity->GetWorldTreeBoundary(),
                matIdentity);
    }
    pMixer->SetMasterDepthWrite(enuWrite);
    pMixer->SetMasterDepthTesting(enuTest);
}

// Draws the requested lists in a fixed order: clear, Z pass, shadow mask, solid, refraction copy,
// alpha. Later steps read what earlier ones left in the targets, so the order matters. Both images
// in a_pDesc, and a_pDesc itself, may be null.
void eCFrustumDatabase::Execute(eSRenderTargetDesc const * a_pDesc)
{
    CStepTimer const Execution(Stat(&eSFrustumDatabaseStatistics::m_u64Execution),
                               Stat(&eSFrustumDatabaseStatistics::m_u32ExecutionDraws));
    if (s_pStatistics)
    {
        s_pStatistics->m_u32ExtractedEntities += static_cast<TSU32>(m_arrExtracted.GetCount());
        s_pStatistics->m_u32ZPassOps += static_cast<TSU32>(m_arrZPass.GetCount());
        s_pStatistics->m_u32SolidOps += static_cast<TSU32>(m_arrSolid.GetCount() + m_arrLastSolid.GetCount());
        s_pStatistics->m_u32AlphaOps += static_cast<TSU32>(m_arrAlpha.GetCount() + m_arrLastAlpha.GetCount());
        s_pStatistics->m_u32RefractedOps += static_cast<TSU32>(m_arrRefracted.GetCount());
    }
    eCGfxMixerAdmin * const        pMixer   = Mixer();
    eIShaderMaterialPasses * const pShader  = ShaderPasses();
    eCGfxImageData * const         pDepth   = a_pDesc ? a_pDesc->m_pDepthImage : nullptr;
    eCGfxImageData * const         pRefract = a_pDesc ? a_pDesc->m_pRefractionImage : nullptr;

    // Comes before the render target and viewport are saved, so the saved values are those in
    // force once the camera has run.
    if (m_pCamera)
        m_pCamera->ExecuteGfxCamera();
    if (m_pFog)
        m_pFog->Execute();
    void *                     pSavedColour = nullptr;
    void *                     pSavedDepth  = nullptr;
    eCGfxShared::eSGfxViewport Viewport     = {};
    if (pMixer)
    {
        pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
        pMixer->GetViewport(Viewport);
    }
    // Stays null without a depth image. The Z pass then writes depth alone, into the current
    // target's buffer.
    void * pDepthTarget = nullptr;
    if (pDepth)
        pDepth->GetRenderTargetHandle(eCGfxShared::eECubeMapFace_None, pDepthTarget);
    TSI32 const iClearAll =
        eCGfxShared::eEViewportClear_Target | eCGfxShared::eEViewportClear_Depth | eCGfxShared::eEViewportClear_Stencil;

    // The frame's clear: the colour alone when depth goes to its own image.
    if (pMixer)
        pMixer->ClearViewport(
            static_cast<eCGfxShared::eEViewportClear>(pDepthTarget ? eCGfxShared::eEViewportClear_Target : iClearAll),
            ms_u32ClearColour, 1.0f, 0);
    if (pShader)
        pShader->SetDepthmap(nullptr);

    if (m_Caps.EnableZPass)
    {
        CStepTimer const ZPass(Stat(&eSFrustumDatabaseStatistics::m_u64ZPass),
                               Stat(&eSFrustumDatabaseStatistics::m_u32ZPassDraws));
        // The depth image becomes colour target 0. The frame's clear left depth and stencil alone
        // in this case, so they are cleared here with it. The viewport is set again so that the
        // pass covers the same area as the frame.
        if (pMixer && pDepthTarget)
        {
            pMixer->SetRenderTargetAt(pDepthTarget, 0);
            pMixer->SetViewport(Viewport);
            pMixer->ClearViewport(static_cast<eCGfxShared::eEViewportClear>(iClearAll), ms_u32ZPassClear, 1.0f, 0);
        }
        // Colour writing is on just when a depth image is there to receive it.
        RenderZPassOps(nullptr, pDepthTarget != nullptr);
        if (pMixer)
        {
            // The saved target returns before anything else is drawn, and above all before the
            // depth image is bound for reading below.
            pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
            pMixer->SetViewport(Viewport);
        }
    }

    {
        CStepTimer const ShadowMask(Stat(&eSFrustumDatabaseStatistics::m_u64ShadowMask),
                                    Stat(&eSFrustumDatabaseStatistics::m_u32ShadowMaskDraws));
        // The depth image was unbound while it could be drawn to. It is bound now, after the Z
        // pass, so the shadow mask update and the passes that follow can read it.
        if (pShader)
            pShader->SetDepthmap(pDepth);
        if (s_RenderModules.m_pfnUpdateShadowMask)
            s_RenderModules.m_pfnUpdateShadowMask();
    }

    // Null stands for suppressed module calls; the begin and end calls below test it, so they stay
    // paired.
    eCModuleAdmin * const pModules = m_Caps.SuppressModuleRenderCalls ? nullptr : &eCModuleAdmin::GetInstance();
    {
        CStepTimer const Solid(Stat(&eSFrustumDatabaseStatistics::m_u64Solid),
                               Stat(&eSFrustumDatabaseStatistics::m_u32SolidDraws));
        if (pMixer)
            pMixer->BeginScene();
        if (pShader)
            pShader->BeginMaterial();
        if (pModules)
            pModules->DoBeginRenderSolid();
        // Just this list is sorted in the solid step. Debug and last-solid operations keep the
        // order in which they were requested.
        Sort(m_arrSolid);
        for (TSI32 i = 0; i < m_arrSolid.GetCount(); ++i)
            m_arrSolid[i].Render(*this);
        if (!m_arrDebug.IsEmpty())
        {
            // Debug output draws outside material rendering.
            if (pShader)
                pShader->EndMaterial();
            for (TSI32 i = 0; i < m_arrDebug.GetCount(); ++i)
                m_arrDebug[i].Render(*this);
            if (pShader)
                pShader->BeginMaterial();
        }
        if (m_Caps.BoundingBoxMode != 0)
            RenderBoundingBoxes();
        if (pModules)
            pModules->DoEndRenderSolid();
        if (s_RenderModules.m_pfnRenderDecals)
            s_RenderModules.m_pfnRenderDecals(*this);
        if (s_RenderModules.m_pfnRenderBillboards)
            s_RenderModules.m_pfnRenderBillboards();
        // These come after decals and billboards, so they draw over both, subject to depth.
        for (TSI32 i = 0; i < m_arrLastSolid.GetCount(); ++i)
            m_arrLastSolid[i].Render(*this);
    }

    if (pRefract)
    {
        // Scene and material rendering are closed around the copy and opened again after it. The
        // copy holds everything solid drawn so far but nothing of the alpha step, and refracted
        // surfaces then read it.
        if (pMixer)
            pMixer->EndScene();
        if (pShader)
            pShader->EndMaterial();
        bCRect Source = Viewport.m_Rect;
        if (eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance())
            pGfx->GetAccessToAssistant().CopyCurrentRTToImage(*pRefract, eCGfxShared::eETexFilter_Point, &Source,
                                                              nullptr);
        if (pShader)
            pShader->SetRefractmap(pRefract);
        if (pMixer)
            pMixer->BeginScene();
        if (pShader)
            pShader->BeginMaterial();
    }

    {
        CStepTimer const Alpha(Stat(&eSFrustumDatabaseStatistics::m_u64AlphaRefracted),
                               Stat(&eSFrustumDatabaseStatistics::m_u32AlphaRefractedDraws));
        if (pModules)
            pModules->DoBeginRenderAlpha();
        // Drawn ahead of the alpha list, in request order, so that alpha surfaces blend over the
        // refracted ones.
        for (TSI32 i = 0; i < m_arrRefracted.GetCount(); ++i)
            m_arrRefracted[i].RenderRefracted(*this);
        ReverseSort(m_arrAlpha);
        for (TSI32 i = 0; i < m_arrAlpha.GetCount(); ++i)
            m_arrAlpha[i].RenderAlpha(*this);
        if (pModules)
            pModules->DoEndRenderAlpha();
        // Drawn after the modules have ended their alpha step and left unsorted.
        for (TSI32 i = 0; i < m_arrLastAlpha.GetCount(); ++i)
            m_arrLastAlpha[i].RenderAlpha(*this);
    }

    if (pMixer)
        pMixer->EndScene();
    if (pShader)
    {
        pShader->EndMaterial();
        // Unbinds the refraction image, so that it is not still set for reading when the next
        // frame copies into it.
        pShader->SetRefractmap(nullptr);
    }
}

void eCFrustumDatabase::ExecuteShadowMap(eCShadowMapBase * a_pShadowMap)
{
    CStepTimer const Execution(Stat(&eSFrustumDatabaseStatistics::m_u64ShadowExecution));
    CStepTimer const Render(Stat(&eSFrustumDatabaseStatistics::m_u64ShadowRender),
                            Stat(&eSFrustumDatabaseStatistics::m_u32ShadowRenderDraws));
    if (s_pStatistics)
    {
        s_pStatistics->m_u32ShadowEntities += static_cast<TSU32>(m_arrExtracted.GetCount());
        s_pStatistics->m_u32ShadowRenderOps += static_cast<TSU32>(m_arrZPass.GetCount());
    }
    if (m_pCamera)
        m_pCamera->ExecuteGfxCamera();
    // Sets no render target and clears nothing itself; the shadow map goes to the shader's Z-pass
    // start. Colour writing is off.
    RenderZPassOps(a_pShadowMap, TSFalse);
}

// Shared by the frame's Z pass, which gives no depth map, and the shadow map pass. It opens and
// closes a scene of its own, so it must be called outside another one; Execute does so before its
// BeginScene.
void eCFrustumDatabase::RenderZPassOps(eCDepthMap * a_pDepthMap, TSBool a_bColourWrite)
{
    eCGfxMixerAdmin * const        pMixer  = Mixer();
    eIShaderMaterialPasses * const pShader = ShaderPasses();
    if (pMixer)
        pMixer->BeginScene();
    if (pShader)
        pShader->BeginZPass(a_pDepthMap, TSTrue, a_bColourWrite);
    DepthSort(m_arrZPass);
    for (TSI32 i = 0; i < m_arrZPass.GetCount(); ++i)
        m_arrZPass[i].RenderZPass(*this);
    if (pShader)
        pShader->EndZPass();
    if (pMixer)
        pMixer->EndScene();
}

void eCFrustumDatabase::ExecuteRadiosityPass(TSI32 a_iPass)
{
    eCGfxMixerAdmin * const        pMixer  = Mixer();
    eIShaderMaterialPasses * const pShader = ShaderPasses();
    if (pMixer)
        pMixer->BeginScene();
    // Greater for a lightmap of its own, less-or-equal for a negative pass.
    if (pShader)
        pShader->BeginRadiosityPass(a_iPass < 0 ? 4 : 5);
    // Expects the solid list as RequestRadiosityPass left it and uses the same order as the normal
    // solid pass. a_iPass is handed on to each operation, negative values included.
    Sort(m_arrSolid);
    for (TSI32 i = 0; i < m_arrSolid.GetCount(); ++i)
        m_arrSolid[i].RenderRadiosityPass(*this, a_iPass);
    if (pShader)
        pShader->EndRadiosityPass();
    if (pMixer)
        pMixer->EndScene();
}
