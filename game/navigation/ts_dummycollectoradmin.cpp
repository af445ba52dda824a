/*
 * Runs the collectors that build dummy entities for scene entities inside the prefetch admin's
 * sphere of interest. One pass of Process creates collectors for the enabled types under a shared
 * root, feeds them the entities found in the scene tree, merges what they reference into one list
 * without duplicates, passes that list to the entity collector and stacks the billboards.
 * m_arrCollectors owns the collectors; the slots and m_pEntityCollector only point into it, so all
 * three are reset together. Enabling or disabling a type through EnablePropertyset empties the
 * collections, and the editing calls forward to the collector of the given type.
 */
#include "game/navigation/ts_dummycollectoradmin.h"

#include <algorithm>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/propertysets/ts_editorentitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertyvalues.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/navigation/dummycollector/ts_dummycollectorentity.h"
#include "game/navigation/dummycollector/ts_dummycollectors.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDummyCollectorAdmin, eCEngineComponentBase)

namespace
{
    // The types with a collector, in the order of their slots.
    constexpr eEPropertySetType g_arrDummyAdminSlotTypes[10] = {eEPropertySetType_CollisionCircle,
                                                                eEPropertySetType_DynamicCollisionCircle,
                                                                eEPropertySetType_NavPath,
                                                                eEPropertySetType_NavZone,
                                                                eEPropertySetType_NegZone,
                                                                eEPropertySetType_PrefPath,
                                                                eEPropertySetType_AIHelper_FreePoint,
                                                                eEPropertySetType_NavOffset,
                                                                eEPropertySetType_Anchor,
                                                                eEPropertySetType_Door};

    // The order in which the collectors collect.
    constexpr eEPropertySetType g_arrDummyAdminCollectOrder[10] = {eEPropertySetType_CollisionCircle,
                                                                   eEPropertySetType_NavPath,
                                                                   eEPropertySetType_DynamicCollisionCircle,
                                                                   eEPropertySetType_NavZone,
                                                                   eEPropertySetType_NegZone,
                                                                   eEPropertySetType_PrefPath,
                                                                   eEPropertySetType_AIHelper_FreePoint,
                                                                   eEPropertySetType_NavOffset,
                                                                   eEPropertySetType_Anchor,
                                                                   eEPropertySetType_Door};

    // Returns the type's position in g_arrDummyAdminSlotTypes, which is also its index in
    // m_arrSlots: NavZone gives 3. A type outside the table gives -1, and callers must test for
    // that before indexing.
    TSI32 DummyAdminSlot(eEPropertySetType a_enuType)
    {
        for (TSI32 i = 0; i < 10; ++i)
            if (g_arrDummyAdminSlotTypes[i] == a_enuType)
                return i;
        return -1;
    }

    // Context handed through the tree visitor's void pointer. It holds plain pointers to the tree
    // and to a local vector of CollectProcessingRange, so it is valid only for the duration of
    // that one visit.
    struct SDummyAdminSphereQuery
    {
        eCPrefetchAdmin::eCSceneTree const * m_pTree;
        bCSphere                             m_Sphere;
        std::vector<eCDynamicEntity *> *     m_pOut;
    };
} // namespace

// --- the processor -----------------------------------------------------------------------------

gCDummyCollectorAdmin::CProcessor::~CProcessor()
{
    // Without this the processor would keep a pointer to a destroyed object.
    Detach();
}

void gCDummyCollectorAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->OnProcess();
}

void gCDummyCollectorAdmin::CProcessor::Attach(gCDummyCollectorAdmin * a_pAdmin)
{
    // A set admin means an earlier Attach has registered this object, so it is taken out first and
    // is not registered twice.
    if (m_pAdmin)
        eCProcessor::GetInstance().Unregister(this);
    // Set before registering, so that the first tick already finds its admin.
    m_pAdmin = a_pAdmin;
    eCProcessor::GetInstance().Register(this);
}

void gCDummyCollectorAdmin::CProcessor::Detach()
{
    // Asks for the registration and not for m_pAdmin, which makes a second call harmless: the
    // admin's destructor detaches, and the destructor of the processor member does so again.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pAdmin = nullptr;
}

// --- module life -------------------------------------------------------------------------------

gCDummyCollectorAdmin * gCDummyCollectorAdmin::GetInstance()
{
    // The name equals the one the constructor registers under; change both together.
    static eTModuleAccessor<gCDummyCollectorAdmin> s_Accessor("gCDummyCollectorAdmin");
    return s_Accessor.Get();
}

gCDummyCollectorAdmin::gCDummyCollectorAdmin()
{
    g_RegisterGameComponent(*this, "gCDummyCollectorAdmin");
    // Ticks can arrive from here on, before Create. Process returns early as long as no type is
    // enabled, so they do nothing yet.
    m_Processor.Attach(this);
}

gCDummyCollectorAdmin::~gCDummyCollectorAdmin()
{
    // Comes first so that no tick can reach the admin while its collectors are being deleted.
    m_Processor.Detach();
    DeleteAllCollections();
}

TSU16 gCDummyCollectorAdmin::GetVersion() const
{
    return 1;
}

bEResult gCDummyCollectorAdmin::Create()
{
    // A repeated call on a valid admin succeeds without running the base creation again.
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

void gCDummyCollectorAdmin::Destroy()
{
    // The order matters: the collectors were created with the root, so they go before it is
    // killed, and Invalidate comes last because it forgets both the root and the slot pointers
    // without freeing anything.
    DeleteAllCollections();
    if (eCEntity * pRoot = m_Root.GetEntity())
        pRoot->Kill();
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult gCDummyCollectorAdmin::Initialize()
{
    return IsValid() ? bEResult_Ok : eEResult_Failed;
}

bEResult gCDummyCollectorAdmin::PostInitialize()
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorAdmin::Shutdown()
{
    Destroy();
    return bEResult_Ok;
}

bEResult gCDummyCollectorAdmin::WorldActivate()
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorAdmin::WorldDeactivate()
{
    OnDestroyWorkspace();
    return bEResult_Ok;
}

// Drops the collectors and the root but keeps the enabled types and the show flags, so a later
// pass in another world builds the same views again.
bEResult gCDummyCollectorAdmin::OnDestroyWorkspace()
{
    DeleteAllCollections();
    if (eCEntity * pRoot = m_Root.GetEntity())
        pRoot->Kill();
    // With the proxy empty, LazyCreateCollections makes a new root on its next run.
    m_Root.Clear();
    return bEResult_Ok;
}

void gCDummyCollectorAdmin::EngineMessageProc(eSEngineMessage & a_Message)
{
    if (a_Message.m_u32Type == eEEngineMessageType_FileElementReleasing && a_Message.m_uParameter)
    {
        // The parameter carries an eCProcessibleElement pointer as an integer. It has to be cast
        // back to exactly that type first; only then may the compiler convert it to the base
        // class.
        bCObjectBase * const pElement = reinterpret_cast<eCProcessibleElement *>(a_Message.m_uParameter);
        eCEntity * const     pRoot    = m_Root.GetEntity();
        if (pRoot && pElement->IsKindOf(&gCSector::GetThisType()))
        {
            gCSector const * const pSector = static_cast<gCSector const *>(pElement);
            // The root must not outlive the sector that holds it, so everything is torn down
            // before the release goes on. Releasing a system sector does the same, whether or not
            // it contains the root.
            if (pSector->IsSysSector() || pSector->ContainsEntity(*pRoot))
                OnDestroyWorkspace();
        }
    }
    eCEngineComponentBase::EngineMessageProc(a_Message);
}

// Returns the members to their defaults. Collector pointers are only set to null and
// m_arrCollectors is left alone, so DeleteAllCollections has to run first, as Destroy does.
void gCDummyCollectorAdmin::Invalidate()
{
    m_bShowTypes       = TSTrue;
    m_bShowAttribs     = TSTrue;
    m_bShowEntities    = TSTrue;
    m_bCollecting      = TSFalse;
    m_bHeldBack        = TSFalse;
    m_pEntityCollector = nullptr;
    std::fill(std::begin(m_arrSlots), std::end(m_arrSlots), nullptr);
    // Starting at the threshold makes the decals update on the first pass with a positive frame
    // time instead of a second later.
    m_fDecalTimer               = 1.0f;
    m_bApplyToTemplate          = TSTrue;
    m_bApplyToTemplateInstances = TSTrue;
    m_bShowHelpers              = TSFalse;
    m_fHelperDistance           = 35.0f;
    m_arrEnabledTypes.clear();
    m_Root.Clear();
}

// --- switches ----------------------------------------------------------------------------------

TSBool gCDummyCollectorAdmin::IsPropertysetEnabled(eEPropertySetType a_enuType) const
{
    return std::find(m_arrEnabledTypes.begin(), m_arrEnabledTypes.end(), a_enuType) != m_arrEnabledTypes.end();
}

// The search keeps each type in the list at most once. Only a real change clears the collections;
// enabling a type that is already enabled leaves them as they are.
void gCDummyCollectorAdmin::EnablePropertyset(eEPropertySetType a_enuType, TSBool a_bEnable)
{
    auto const it      = std::find(m_arrEnabledTypes.begin(), m_arrEnabledTypes.end(), a_enuType);
    TSBool     bChange = TSFalse;
    if (a_bEnable && it == m_arrEnabledTypes.end())
    {
        m_arrEnabledTypes.push_back(a_enuType);
        bChange = TSTrue;
    }
    else if (!a_bEnable && it != m_arrEnabledTypes.end())
    {
        m_arrEnabledTypes.erase(it);
        bChange = TSTrue;
    }
    // The collectors are emptied, not deleted. The next pass fills those of the types still
    // enabled, while a disabled type keeps its empty collector in its slot.
    if (bChange)
        ClearAllCollections();
}

void gCDummyCollectorAdmin::EnablePropertyset(eEPropertySetType, TSBool, bCBox const &) {}

void gCDummyCollectorAdmin::EnablePropertyset(eEPropertySetType, TSBool, eCDynamicEntity &) {}

void gCDummyCollectorAdmin::DisableAllPropertySets()
{
    m_arrEnabledTypes.clear();
}

// The key type alone decides the direction for the whole group. If type 17 is on and 16 is off,
// ViewLights switches 16, 17 and 18 all off, and the next call switches all three on.
void gCDummyCollectorAdmin::ToggleView(eEPropertySetType a_enuKey, eEPropertySetType const * a_pTypes, TSI32 a_iCount)
{
    // Read before the loop, because the key is itself in the list and changes there.
    TSBool const bOn = !IsPropertysetEnabled(a_enuKey);
    ClearAllCollections();
    for (TSI32 i = 0; i < a_iCount; ++i)
        EnablePropertyset(a_pTypes[i], bOn);
    // Set in both directions, so switching a view off also turns the entity display back on.
    m_bShowEntities = TSTrue;
}

void gCDummyCollectorAdmin::ViewNavigation()
{
    // The order here becomes the order in m_arrEnabledTypes and thereby the order in which
    // collectors are created, which UpdateDecals uses for stacking. Types without a slot, such as
    // AIHelper_Label, are recorded as enabled but get no collector.
    static eEPropertySetType const s_arrTypes[] = {
        eEPropertySetType_Navigation,       static_cast<eEPropertySetType>(49),
        static_cast<eEPropertySetType>(65), eEPropertySetType_DynamicCollisionCircle,
        eEPropertySetType_CollisionCircle,  eEPropertySetType_NavZone,
        eEPropertySetType_NegZone,          eEPropertySetType_NavPath,
        eEPropertySetType_PrefPath,         static_cast<eEPropertySetType>(28),
        static_cast<eEPropertySetType>(29), eEPropertySetType_AIHelper_FreePoint,
        eEPropertySetType_AIHelper_Label};
    ToggleView(eEPropertySetType_CollisionCircle, s_arrTypes, static_cast<TSI32>(std::size(s_arrTypes)));
}

void gCDummyCollectorAdmin::ViewLights()
{
    static eEPropertySetType const s_arrTypes[] = {
        static_cast<eEPropertySetType>(16), static_cast<eEPropertySetType>(18), static_cast<eEPropertySetType>(17)};
    ToggleView(static_cast<eEPropertySetType>(17), s_arrTypes, static_cast<TSI32>(std::size(s_arrTypes)));
}

void gCDummyCollectorAdmin::ViewLabels()
{
    // All four types also belong to ViewNavigation. Switching the labels off while the navigation
    // view is on therefore takes them out of that view too, while its key, CollisionCircle, stays
    // enabled.
    static eEPropertySetType const s_arrTypes[] = {
        eEPropertySetType_AIHelper_FreePoint, static_cast<eEPropertySetType>(28), static_cast<eEPropertySetType>(29),
        eEPropertySetType_AIHelper_Label};
    ToggleView(eEPropertySetType_AIHelper_FreePoint, s_arrTypes, static_cast<TSI32>(std::size(s_arrTypes)));
}

// Works without collectors or enabled types. Each admin's debug flag is flipped on its own, so two
// flags that differ before the call still differ after it.
void gCDummyCollectorAdmin::ViewWeatherZones()
{
    if (eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance())
        pWeather->SetRenderDebugEnabled(!pWeather->IsRenderDebugEnabled());
    if (eCAreaAdmin * pAreas = eCAreaAdmin::GetInstance())
        pAreas->SetRenderDebugEnabled(!pAreas->IsRenderDebugEnabled());
}

void gCDummyCollectorAdmin::SetShowPropertyset_Types(TSBool a_bShow)
{
    // Taken before the member is overwritten, since only the change from on to off clears the
    // collections.
    TSBool const bOff = m_bShowTypes && !a_bShow;
    m_bShowTypes      = a_bShow;
    if (bOff)
        ClearAllCollections();
}

void gCDummyCollectorAdmin::SetShowPropertyset_Attribs(TSBool a_bShow)
{
    // While this flag is off, CollectAutomatic and CollectEntity return at once, so what is
    // cleared here is not collected again by the next pass.
    TSBool const bOff = m_bShowAttribs && !a_bShow;
    m_bShowAttribs    = a_bShow;
    if (bOff)
        ClearAllCollections();
}

void gCDummyCollectorAdmin::SetShowPropertyset_Entities(TSBool a_bShow)
{
    TSBool const bOff = m_bShowEntities && !a_bShow;
    m_bShowEntities   = a_bShow;
    if (bOff)
        ClearAllCollections();
}

void gCDummyCollectorAdmin::ClearAllCollections()
{
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        pCollector->ClearCollection();
    // The list keeps the order and the set answers membership; they hold the same entities and
    // must be emptied together.
    m_arrEntities.clear();
    m_setEntities.clear();
    m_fDecalTimer = 1.0f;
}

void gCDummyCollectorAdmin::DeleteAllCollections()
{
    // Lets every collector empty itself while all of them still exist, before the first one is
    // deleted.
    ClearAllCollections();
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        delete pCollector;
    m_arrCollectors.clear();
    // The entity collector is also an element of m_arrCollectors and was deleted by the loop
    // above, so its pointer is only reset.
    m_pEntityCollector = nullptr;
    std::fill(std::begin(m_arrSlots), std::end(m_arrSlots), nullptr);
}

// --- the editor components' calls ------------------------------------------------------------

void gCDummyCollectorAdmin::OnUpdatedWorldMatrix(eCDynamicEntity & a_Entity)
{
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        pCollector->UpdateCollection(a_Entity);
}

void gCDummyCollectorAdmin::RemoveFromEntityList(eCDynamicEntity & a_Entity)
{
    // The set answers first, so an entity that is not listed costs no linear search.
    if (!m_setEntities.erase(&a_Entity))
        return;
    auto const it = std::find(m_arrEntities.begin(), m_arrEntities.end(), &a_Entity);
    if (it != m_arrEntities.end())
        m_arrEntities.erase(it);
}

// Removes the entity from every collector and from the list, but does not kill it. The list may
// shrink during the call, which loops over m_arrEntities have to allow for.
void gCDummyCollectorAdmin::RemoveEntity(eCDynamicEntity & a_Entity)
{
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        pCollector->RemoveFromCollection(a_Entity);
    RemoveFromEntityList(a_Entity);
}

// --- editing ---------------------------------------------------------------------------------

gCDummyCollectorBase * gCDummyCollectorAdmin::GetCollectorAt(TSI32 a_iIndex) const
{
    // The index follows the order of creation and also covers the entity collector, so check
    // IsPropertySetCollector before casting the result.
    if (a_iIndex < 0 || a_iIndex >= GetCollectorCount())
        return nullptr;
    return m_arrCollectors[static_cast<std::size_t>(a_iIndex)];
}

// Looks in the slots, so a type that was enabled once can still return its collector after it has
// been disabled.
gCDummyCollectorPSet_Base * gCDummyCollectorAdmin::GetCollector(eEPropertySetType a_enuType) const
{
    TSI32 const iSlot = DummyAdminSlot(a_enuType);
    return iSlot < 0 ? nullptr : m_arrSlots[iSlot];
}

gCDummyCollectorPSet_Base * gCDummyCollectorAdmin::FirstCollectorOfType(eEPropertySetType a_enuType) const
{
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        if (pCollector->IsPropertySetCollector())
        {
            // The cast is valid only because of the check above; the entity collector in the same
            // list is not of this class.
            gCDummyCollectorPSet_Base * const pSet = static_cast<gCDummyCollectorPSet_Base *>(pCollector);
            if (pSet->GetPropertySetType() == a_enuType)
                return pSet;
        }
    return nullptr;
}

bEResult gCDummyCollectorAdmin::AddPropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                                     eCDynamicEntity *& a_pNewDummy, TSI32 a_iIndex, TSI32 a_iSource,
                                                     TSI32 a_iFurther)
{
    // Cleared first so that the caller gets null when there is no collector. The Ok below says
    // only that the call was forwarded; whether a dummy was made shows in a_pNewDummy.
    a_pNewDummy                                  = nullptr;
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    if (!pCollector)
        return bEResult_False;
    pCollector->AddPropertySetMember(a_Entity, a_pNewDummy, a_iIndex, a_iSource, a_iFurther);
    return bEResult_Ok;
}

bEResult gCDummyCollectorAdmin::DeletePropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                                        eCDynamicEntity * a_pDummy)
{
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    if (!pCollector)
        return bEResult_False;
    // As with adding, Ok means that a collector was found, not that a member was deleted.
    pCollector->DeletePropertySetMember(a_Entity, a_pDummy);
    return bEResult_Ok;
}

bEResult gCDummyCollectorAdmin::DeletePropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                                        TSI32 a_iIndex)
{
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    if (!pCollector)
        return bEResult_False;
    pCollector->DeletePropertySetMember(a_Entity, a_iIndex);
    return bEResult_Ok;
}

TSI32 gCDummyCollectorAdmin::GetPropertySetMemberCount(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity) const
{
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    // A zero can mean either an entity without members or a type without a collector.
    return pCollector ? pCollector->GetPropertySetMemberCount(a_Entity) : 0;
}

TSI32 gCDummyCollectorAdmin::GetEntityAndMemberIndex(eEPropertySetType a_enuType, eCDynamicEntity const * a_pDummy,
                                                     eCDynamicEntity *& a_pEntity)
{
    // Without a collector the answer is -1 and a null entity, never a stale pointer.
    a_pEntity                                    = nullptr;
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    return pCollector ? pCollector->GetEntityAndMemberIndex(a_pDummy, a_pEntity) : -1;
}

eCEntity * gCDummyCollectorAdmin::GetDummyEntityAtIndex(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                                        TSI32 a_iIndex) const
{
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    return pCollector ? pCollector->GetDummyEntityAtIndex(a_Entity, a_iIndex) : nullptr;
}

eCEntity * gCDummyCollectorAdmin::GetMainDummyByHelperDummy(eEPropertySetType a_enuType, eCEntity const * a_pHelper)
{
    gCDummyCollectorPSet_Base * const pCollector = FirstCollectorOfType(a_enuType);
    return pCollector ? pCollector->GetMainDummyByHelperDummy(a_pHelper) : nullptr;
}

void gCDummyCollectorAdmin::EnableRenderingForIndex(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                                    TSI32 a_iIndex, TSBool a_bEnable)
{
    if (gCDummyCollectorPSet_Base * pCollector = FirstCollectorOfType(a_enuType))
        pCollector->EnableRenderingForIndex(a_Entity, a_iIndex, a_bEnable);
}

void gCDummyCollectorAdmin::RefreshCollector(eEPropertySetType a_enuType, bCBox const & a_Box)
{
    // The slot can still hold the collector of a disabled type, so the switch is tested first;
    // otherwise a refresh would reach a view that is off.
    if (!IsPropertysetEnabled(a_enuType))
        return;
    if (gCDummyCollectorPSet_Base * pCollector = GetCollector(a_enuType))
        pCollector->Refresh(a_Box);
}

// --- per frame ---------------------------------------------------------------------------------

void gCDummyCollectorAdmin::Process()
{
    // Marks the pass as running; both ways out reset it.
    m_bCollecting          = TSTrue;
    gCWorld * const pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld || !pWorld->HasSystemLayers() || m_arrEnabledTypes.empty())
    {
        m_bCollecting = TSFalse;
        return;
    }
    // Each step uses the result of the one before: collectors must exist before they collect, the
    // entity list is read from what they collected, and the dummies and decals are made from that
    // list.
    LazyCreateCollections();
    CollectProcessingRange();
    AddEntitiesFromCollections();
    CreateDummyEntities();
    UpdateDecals();
    m_bCollecting = TSFalse;
}

void gCDummyCollectorAdmin::LazyCreateCollections()
{
    gCWorld * const pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return;
    eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
    // While the game runs inside the editor no collectors are kept. The first pass deletes them
    // and sets m_bHeldBack, later passes just return, and once play ends the code below creates
    // them again.
    if (pRuntime && pRuntime->IsEditorRunning() && pRuntime->IsGameRunning())
    {
        if (!m_arrCollectors.empty() && !m_bHeldBack)
        {
            DeleteAllCollections();
            m_bHeldBack = TSTrue;
        }
        return;
    }
    m_bHeldBack            = TSFalse;
    eCEntity * pRootEntity = m_Root.GetEntity();
    // A killed root that the proxy still resolves counts as absent, so a new one replaces it.
    if (pRootEntity && pRootEntity->IsKilled())
        pRootEntity = nullptr;
    if (!pRootEntity)
    {
        eCDynamicEntity * const pNew = pWorld->CreateTempDynamicEntity();
        // No collector is created without a root; the next pass tries again.
        if (!pNew)
            return;
        pNew->SetName(bCString("gCDummyCollectorAdmin_Root"));
        m_Root.SetEntity(pNew);
        pRootEntity = pNew;
    }
    eCDynamicEntity * const pRoot = pRootEntity->QueryDynamicEntity();
    for (eEPropertySetType enuType : m_arrEnabledTypes)
    {
        TSI32 const iSlot = DummyAdminSlot(enuType);
        // Skips types that have no collector and those whose slot is filled, which is why this
        // loop can run on every pass.
        if (iSlot < 0 || m_arrSlots[iSlot])
            continue;
        gCDummyCollectorPSet_Base * const pCollector = g_CreateDummyCollector(enuType, pRoot);
        // The slot stays empty after a failed creation, so the next pass tries the type again.
        if (!pCollector)
            continue;
        m_arrSlots[iSlot] = pCollector;
        m_arrCollectors.push_back(pCollector);
    }
    // Created once, and only after a first property set collector exists. Collectors of types
    // enabled later are appended behind it, so its place in the list is not fixed.
    if (!m_pEntityCollector && !m_arrCollectors.empty())
    {
        m_pEntityCollector = new gCDummyCollectorEntity(pRoot);
        m_arrCollectors.push_back(m_pEntityCollector);
    }
}

// Visitor for the scene tree. A node whose sphere misses the query sphere is skipped; a leaf in
// use adds its entity, unless it has none or it is not a dynamic entity.
TSI32 gCDummyCollectorAdmin::OnQueryNodesCollect(TSI32 a_iNode, void * a_pUser)
{
    SDummyAdminSphereQuery & Query = *static_cast<SDummyAdminSphereQuery *>(a_pUser);
    if (!Query.m_pTree->GetSphere(a_iNode).Intersects(Query.m_Sphere))
        return eCSphereTreeBase::eEVisitResult_Skip;
    if (Query.m_pTree->IsLeafInUse(a_iNode))
        if (eCGeometryEntity * pGeometry = Query.m_pTree->GetObject(a_iNode).m_pEntity)
            if (eCDynamicEntity * pEntity = pGeometry->QueryDynamicEntity())
                Query.m_pOut->push_back(pEntity);
    return eCSphereTreeBase::eEVisitResult_Enter;
}

void gCDummyCollectorAdmin::CollectProcessingRange()
{
    // Goes through the previous pass's list from the end, because RemoveEntity erases from it. The
    // bounds check covers a removal that takes out more than one: if five entries shrink to three
    // at index 4, index 3 is passed over.
    for (std::size_t i = m_arrEntities.size(); i-- > 0;)
    {
        if (i >= m_arrEntities.size())
            continue;
        eCDynamicEntity * const pEntity = m_arrEntities[i];
        if (pEntity && (pEntity->IsKilled() || !pEntity->IsInProcessingRange()))
            RemoveEntity(*pEntity);
    }
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return;
    eCPrefetchAdmin & Prefetch = pScene->GetPrefetchAdmin();
    bCSphere const    ROI      = Prefetch.GetROISphere();
    CollectAutomatic(ROI.GetPosition(), ROI.GetRadius());
    // The hits are gathered first and given to the collectors after the visit, so collecting never
    // runs while the tree is being walked.
    std::vector<eCDynamicEntity *> arrFound;
    SDummyAdminSphereQuery         Query{&Prefetch.GetSceneTree(), ROI, &arrFound};
    Prefetch.GetSceneTree().Visit(&gCDummyCollectorAdmin::OnQueryNodesCollect, &Query);
    for (eCDynamicEntity * pEntity : arrFound)
        CollectEntity(*pEntity);
}

void gCDummyCollectorAdmin::CollectAutomatic(bCVector const & a_vecCentre, TSF32 a_fRadius)
{
    if (!m_bShowAttribs)
        return;
    // Uses the collect order, not the slot order: NavPath comes before DynamicCollisionCircle
    // here. The enabled check is needed because slots stay filled after their type is disabled.
    for (eEPropertySetType enuType : g_arrDummyAdminCollectOrder)
        if (gCDummyCollectorPSet_Base * pCollector = GetCollector(enuType))
            if (IsPropertysetEnabled(enuType))
                pCollector->CollectAutomatic(a_vecCentre, a_fRadius);
}

void gCDummyCollectorAdmin::CollectEntity(eCDynamicEntity & a_Entity)
{
    if (a_Entity.IsKilled() || !m_bShowAttribs)
        return;
    for (eEPropertySetType enuType : g_arrDummyAdminCollectOrder)
        if (gCDummyCollectorPSet_Base * pCollector = GetCollector(enuType))
            if (IsPropertysetEnabled(enuType))
                pCollector->Collect(a_Entity);
}

// The list is rebuilt from nothing on each pass, so an entity that no collector references any
// longer drops out by itself.
void gCDummyCollectorAdmin::AddEntitiesFromCollections()
{
    m_arrEntities.clear();
    m_setEntities.clear();
    for (gCDummyCollectorBase * pCollector : m_arrCollectors)
        AddEntitiesFromCollection(pCollector);
}

void gCDummyCollectorAdmin::AddEntitiesFromCollection(gCDummyCollectorBase * a_pCollector)
{
    if (!a_pCollector)
        return;
    TSU32 const u32Count = a_pCollector->GetReferencedEntitiesCount();
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        eCDynamicEntity * const pEntity = a_pCollector->GetReferencedEntityAt(i);
        if (!pEntity)
            continue;
        // A killed entity is also taken out of the list if an earlier collector added it.
        // Otherwise the set's insert succeeds only the first time, so an entity referenced by two
        // collectors is listed once.
        if (pEntity->IsKilled())
            RemoveFromEntityList(*pEntity);
        else if (pEntity->IsInProcessingRange() && m_setEntities.insert(pEntity).second)
            m_arrEntities.push_back(pEntity);
    }
}

void gCDummyCollectorAdmin::CreateDummyEntities()
{
    if (!m_bShowEntities || !m_pEntityCollector)
        return;
    // Iterates over a copy, so a change to m_arrEntities during Apply cannot invalidate the loop.
    std::vector<eCDynamicEntity *> const arrEntities = m_arrEntities;
    for (eCDynamicEntity * pEntity : arrEntities)
        m_pEntityCollector->Apply(*pEntity);
}

void gCDummyCollectorAdmin::UpdateDecals()
{
    m_fDecalTimer += eCTimer::GetInstance().GetFrameTimeInSeconds();
    if (!(m_fDecalTimer > 1.0f))
        return;
    // Subtracting instead of zeroing carries the remainder over: 0.95 plus a frame of 0.1 gives
    // 1.05, the decals are updated, and 0.05 stays.
    m_fDecalTimer -= 1.0f;
    for (std::size_t e = m_arrEntities.size(); e-- > 0;)
    {
        eCDynamicEntity * const pEntity  = m_arrEntities[e];
        TSI32                   iCounter = 0;
        // Goes backwards, so the collector created last gets the lowest decal.
        for (std::size_t c = m_arrCollectors.size(); c-- > 0;)
        {
            if (!m_arrCollectors[c]->IsPropertySetCollector())
                continue;
            gCDummyCollectorPSet_Base * const pCollector = static_cast<gCDummyCollectorPSet_Base *>(m_arrCollectors[c]);
            // Only the dummy at index 0 is used, so each collector adds at most one decal per
            // entity.
            eCEntity * const                  pDummy     = pCollector->GetDummyEntityAtIndex(*pEntity, 0);
            eCEntityPropertySet * const       pBillboard =
                pDummy ? pDummy->GetPropertySet(eEPropertySetType_Billboard) : nullptr;
            if (!pBillboard)
                continue;
            // Starts at half the entity's height and adds two decal sizes plus 5 for each decal
            // already placed. With a height of 200 and a decal size of 10 the offsets are 100, 125
            // and 150.
            TSF32 const fHeight = pEntity->GetWorldNodeBoundary().GetHeight() * 0.5f +
                                  static_cast<TSF32>(iCounter) * g_fEditorDecalSize * 2.0f +
                                  static_cast<TSF32>(iCounter) * 5.0f;
            g_SetPropertyValue<bCVector>(*pBillboard, "Offset", bCVector(0.0f, fHeight, 0.0f));
            pDummy->UpdateBoundary();
            // Counted only when a billboard was placed, so collectors without one leave no gap in
            // the stack.
            ++iCounter;
        }
    }
}
