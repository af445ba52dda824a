/*
 * Shows components of scene entities, or run-time objects, through temporary dummy entities that
 * hang below one root. Collecting adds an entry with a supporter entity, and
 * VisualizeCollectionMember then turns the shapes given by BuildDummies into dummies below that
 * supporter. The entries are owned through m_arrEntries, while two maps lead from a component or
 * an entity to its position in that list and must be renewed when positions shift. Before a
 * supporter or the root is killed, the dummies below it are made to drop their pointers to the
 * collector and the shown entity. Edits of a component's members change the component first and
 * then collect the entity again.
 */
#include "game/navigation/dummycollector/ts_dummycollectorbase.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/dummycollector/ts_dummyvisual_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/world/ts_world.h"

namespace
{
    constexpr TSF32 g_fDummyViewRange = 4000.0f;

    eCDynamicEntity * DummyBaseLive(eCEntityProxy const & a_Proxy)
    {
        eCEntity * const pEntity = a_Proxy.GetEntity();
        // A proxy can still lead to an entity that has been killed. Treating it as missing makes
        // the callers create a new root, or leave the work out, instead of attaching to a dying
        // one.
        if (!pEntity || pEntity->IsKilled())
            return nullptr;
        return pEntity->QueryDynamicEntity();
    }

    gCPropertyDummyVisual_PS * DummyBaseVisual(eCEntity * a_pDummy)
    {
        if (!a_pDummy)
            return nullptr;
        // The result may be null when the entity carries no such component; the callers test for
        // it.
        return static_cast<gCPropertyDummyVisual_PS *>(a_pDummy->GetPropertySet(eEPropertySetType_PropertyDummyVisual));
    }

    // A killed dummy may outlive its collector until the entity admin frees
    // it: it forgets both pointers at once.
    void DummyBaseForget(std::vector<eCDynamicEntity *> const & a_arrEntities)
    {
        // The lists passed in may also contain a root or supporter entity; what has no visual
        // component is passed over.
        for (eCDynamicEntity * pEntity : a_arrEntities)
            if (eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_DummyVisualBase))
            {
                gCDummyVisualBase_PS * const pVisual = static_cast<gCDummyVisualBase_PS *>(pSet);
                pVisual->SetVisCollector(nullptr);
                if (pVisual->GetVisGameEntity())
                    pVisual->SetVisGameEntity(nullptr);
            }
    }

    // The navigation admin's choice between components and the map's
    // run-time objects for the view.
    TSBool DummyBaseNavigationUsesPSObjects()
    {
        // Without an admin the answer is false, and the view is built from components.
        gCNavigationAdmin const * const pAdmin = gCNavigationAdmin::GetInstance();
        return pAdmin && pAdmin->UsePSObjectsForDummyColl();
    }

} // namespace

// --- gCDummyCollectorBase ------------------------------------------------------------------

gCDummyCollectorBase::gCDummyCollectorBase(eCDynamicEntity * a_pRoot)
{
    // Without a root entity m_BaseRoot stays empty, and roots made by EnsureChildRoot are then not
    // attached to a parent.
    if (a_pRoot)
    {
        a_pRoot->SetName(bCString("gCDummyCollectorBase_Root"));
        m_BaseRoot.SetEntity(a_pRoot);
    }
}

gCDummyCollectorBase::~gCDummyCollectorBase() = default;

eCDynamicEntity * gCDummyCollectorBase::EnsureChildRoot(eCEntityProxy & a_Root, char const * a_pcName)
{
    // A live root is returned as it is and keeps its name; a_pcName matters for a newly created
    // one.
    if (eCDynamicEntity * pRoot = DummyBaseLive(a_Root))
        return pRoot;
    // Without a current world there is nothing to create the root in. The proxy stays as it was,
    // so a later call can succeed.
    gCWorld * const pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return nullptr;
    eCDynamicEntity * const pRoot = pWorld->CreateTempDynamicEntity();
    if (!pRoot)
        return nullptr;
    pRoot->SetName(bCString(a_pcName));
    if (eCDynamicEntity * pBase = DummyBaseLive(m_BaseRoot))
        pBase->AttachChild(pRoot);
    a_Root.SetEntity(pRoot);
    return pRoot;
}

bEResult gCDummyCollectorBase::CollectAutomatic(bCVector const &, TSF32)
{
    return bEResult_Ok;
}

// --- gCDummyCollectorPSet_Base: life -------------------------------------------------------

gCDummyCollectorPSet_Base::gCDummyCollectorPSet_Base(eCDynamicEntity * a_pRoot) : gCDummyCollectorBase(a_pRoot)
{
    // If there is no world yet, m_Root stays empty, and CollectPropertySets tries again through
    // EnsureRoot.
    EnsureChildRoot(m_Root, "gCDummyCollectorPSet_Base_Root");
}

gCDummyCollectorPSet_Base::~gCDummyCollectorPSet_Base()
{
    // The entries are held by plain pointers, so they have to be released here along with the
    // scene entities.
    ClearCollection();
}

eCDynamicEntity * gCDummyCollectorPSet_Base::EnsureRoot()
{
    return EnsureChildRoot(m_Root, "Dummy Collector Internal Root Entity");
}

// --- entries -----------------------------------------------------------------------------------

TSI32 gCDummyCollectorPSet_Base::FindEntry(eCDynamicEntity const & a_Entity) const
{
    // The map holds one position per entity. If an entity had several entries, the first one added
    // would be found.
    auto const it = m_mapEntityToEntry.find(&a_Entity);
    return it == m_mapEntityToEntry.end() ? -1 : it->second;
}

TSI32 gCDummyCollectorPSet_Base::FindEntryOfSet(eCEntityPropertySet const * a_pSet) const
{
    auto const it = m_mapSetToEntry.find(a_pSet);
    return it == m_mapSetToEntry.end() ? -1 : it->second;
}

TSI32 gCDummyCollectorPSet_Base::FindEntryOfRuntimeObject(void const * a_pObject) const
{
    // Run-time objects have no map, so the list is searched. The object must not be null: entries
    // made from components hold null here and would match.
    for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
        if (m_arrEntries[i]->m_pRuntimeObject == a_pObject)
            return static_cast<TSI32>(i);
    return -1;
}

void gCDummyCollectorPSet_Base::Reindex()
{
    // Removing an entry shifts the positions of those behind it, so both maps are rebuilt from the
    // list. Going upwards with emplace keeps the first entry of an entity, as AddEntry does.
    m_mapSetToEntry.clear();
    m_mapEntityToEntry.clear();
    for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
    {
        gSDummyCollectionEntry const & Entry = *m_arrEntries[i];
        if (Entry.m_pPropertySet)
            m_mapSetToEntry.emplace(Entry.m_pPropertySet, static_cast<TSI32>(i));
        if (Entry.m_pEntity)
            m_mapEntityToEntry.emplace(Entry.m_pEntity, static_cast<TSI32>(i));
    }
}

TSI32 gCDummyCollectorPSet_Base::AddEntry(eCDynamicEntity * a_pEntity, eCEntityPropertySet * a_pSet, void * a_pObject,
                                          bCMatrix const & a_matSupporter)
{
    // The supporter has to hang below a live root, so without one no entry is made and the caller
    // gets -1.
    eCDynamicEntity * const pRoot = DummyBaseLive(m_Root);
    if (!pRoot)
        return -1;
    gSDummyCollectionEntry * const pEntry = new gSDummyCollectionEntry;
    pEntry->m_pEntity                     = a_pEntity;
    pEntry->m_pPropertySet                = a_pSet;
    pEntry->m_pRuntimeObject              = a_pObject;
    // The entry is added even if no supporter can be created, which is why later steps test
    // m_pSupporter before using it.
    if (gCWorld * pWorld = gCWorld::GetCurrentWorld())
        if (eCDynamicEntity * pSupporter = pWorld->CreateTempDynamicEntity())
        {
            pSupporter->SetName(bCString("Dummy Collector Supporter Entity"));
            pRoot->AttachChild(pSupporter);
            // The matrix is set after attaching and is relative to the root. Collecting passes an
            // entity's world matrix here, so the supporter stands where the entity does as long as
            // the roots above carry no transform of their own.
            pSupporter->SetLocalMatrix(a_matSupporter);
            pEntry->m_pSupporter = pSupporter;
        }
    // The list takes ownership of the entry; RemoveEntryAt and ClearCollection delete it.
    TSI32 const iIndex = static_cast<TSI32>(m_arrEntries.size());
    m_arrEntries.push_back(pEntry);
    if (a_pSet)
        m_mapSetToEntry.emplace(a_pSet, iIndex);
    if (a_pEntity)
        m_mapEntityToEntry.emplace(a_pEntity, iIndex);
    return iIndex;
}

void gCDummyCollectorPSet_Base::RemoveEntryAt(TSI32 a_iEntry)
{
    // Frees the record alone. The caller has checked the position and dealt with the supporter and
    // dummies, whose pointers are lost with the entry.
    delete m_arrEntries[static_cast<std::size_t>(a_iEntry)];
    m_arrEntries.erase(m_arrEntries.begin() + a_iEntry);
    Reindex();
}

void gCDummyCollectorPSet_Base::KillEntryDummies(TSI32 a_iEntry)
{
    // Removes the dummies of one entry but keeps the entry and its supporter, so new dummies can
    // be built in the same place.
    gSDummyCollectionEntry &       Entry = AccessEntry(a_iEntry);
    std::vector<eCDynamicEntity *> arrGone;
    auto const                     Kill = [&arrGone](eCEntity * a_pDummy)
    {
        if (!a_pDummy)
            return;
        if (eCDynamicEntity * pDynamic = a_pDummy->QueryDynamicEntity())
            arrGone.push_back(pDynamic);
        a_pDummy->Kill();
    };
    for (gSDummyCollectionMember & Member : Entry.m_arrMembers)
    {
        Kill(Member.m_pMainDummy);
        for (eCEntity * pHelper : Member.m_arrHelperDummies)
            Kill(pHelper);
    }
    for (gSDummyLink & Link : Entry.m_arrLinks)
        Kill(Link.m_pDummy);
    // The dummies have already been killed here, but their memory stays valid until the entity
    // admin frees them, so their components can still be reached.
    DummyBaseForget(arrGone);
    // The lists are emptied so that nothing refers to the killed dummies and the next build starts
    // from zero.
    Entry.m_arrMembers.clear();
    Entry.m_arrLinks.clear();
}

// --- collecting ----------------------------------------------------------------------------

bEResult gCDummyCollectorPSet_Base::CollectPropertySets(eCDynamicEntity & a_Entity, eEPropertySetType const & a_enuType)
{
    eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(a_enuType);
    if (!pSet)
        return bEResult_False;
    // A collision circle that does not act as an obstacle gets no view, and the caller learns this
    // from the False result.
    if (a_enuType == eEPropertySetType_CollisionCircle &&
        !static_cast<gCCollisionCircle_PS *>(pSet)->GetEnabledAsObstacle())
        return bEResult_False;
    TSBool const bCollected = FindEntryOfSet(pSet) >= 0;
    // The root may be missing because no world existed when the collector was made, so it is
    // created now if possible.
    if (!DummyBaseLive(m_Root) && gCWorld::GetCurrentWorld())
        EnsureRoot();
    // Ok does not promise a new entry: it is also the answer for a component that is already
    // shown, which is not refreshed here, and for a missing root.
    if (bCollected || !DummyBaseLive(m_Root))
        return bEResult_Ok;
    TSI32 const iEntry = AddEntry(&a_Entity, pSet, nullptr, a_Entity.GetWorldMatrix());
    if (iEntry >= 0)
        VisualizeCollectionMember(iEntry, TSFalse);
    return bEResult_Ok;
}

void gCDummyCollectorPSet_Base::QueryBox(bCBox const & a_Box, eEPropertySetType a_enuType,
                                         std::vector<eCDynamicEntity *> & a_arrOut)
{
    // The iterator's volume query of the contexts reports whole entities;
    // the type list does not filter those, so the type is tested here.
    eEPropertySetType const arrTypes[2] = {a_enuType, static_cast<eEPropertySetType>(106)};
    bTVolume<bCBox>         Volume(a_Box);
    eCIterator              Iterator;
    Iterator.Collect(Volume, eIterator::eEHitSubType_Contexts, arrTypes, false, -1.0f);
    for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
    {
        eCEntity * const        pHit    = Iterator.AccessIteratorReportAtIndex(i).GetCollisionEntity();
        eCDynamicEntity * const pEntity = pHit ? pHit->QueryDynamicEntity() : nullptr;
        // A hit may be killed already or lack the wanted component. An entity reported twice does
        // no harm when collecting, since CollectPropertySets skips a component that already has an
        // entry.
        if (pEntity && !pEntity->IsKilled() && pEntity->HasPropertySet(a_enuType))
            a_arrOut.push_back(pEntity);
    }
}

bEResult gCDummyCollectorPSet_Base::CollectPropertySets(bCBox const & a_Box, eEPropertySetType const & a_enuType)
{
    std::vector<eCDynamicEntity *> arrHits;
    // The hits are gathered completely before the first dummy is created, so the query is finished
    // when the scene starts to change.
    QueryBox(a_Box, a_enuType, arrHits);
    for (eCDynamicEntity * pEntity : arrHits)
        CollectPropertySets(*pEntity, a_enuType);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::ApplyPropertySet(bCBox const & a_Box, eEPropertySetType const & a_enuType)
{
    std::vector<eCDynamicEntity *> arrHits;
    QueryBox(a_Box, a_enuType, arrHits);
    // Apply works regardless of m_bRefreshEntries, whereas the Refresh calls respect that flag.
    for (eCDynamicEntity * pEntity : arrHits)
        Apply(*pEntity);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::RefreshPropertySet(bCBox const & a_Box, eEPropertySetType const & a_enuType)
{
    std::vector<eCDynamicEntity *> arrHits;
    QueryBox(a_Box, a_enuType, arrHits);
    for (eCDynamicEntity * pEntity : arrHits)
        Refresh(*pEntity);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::Collect(eCDynamicEntity & a_Entity)
{
    // While run-time objects are shown, collecting by component is switched off and
    // CollectAutomatic fills the list instead. The answer is still Ok, so a caller cannot tell
    // from it that an entry exists.
    if (UsesRuntimeObjects())
        return bEResult_Ok;
    return CollectPropertySets(a_Entity, GetPropertySetType());
}

bEResult gCDummyCollectorPSet_Base::Collect(bCBox const & a_Box)
{
    if (UsesRuntimeObjects())
        return bEResult_Ok;
    return CollectPropertySets(a_Box, GetPropertySetType());
}

TSBool gCDummyCollectorPSet_Base::UsesRuntimeObjects() const
{
    // Both the collector's own flag and the navigation admin's setting must be on.
    return m_bRuntimeObjects && DummyBaseNavigationUsesPSObjects();
}

// By default no objects are found, in which case CollectAutomatic drops the run-time entries still
// shown.
void gCDummyCollectorPSet_Base::QueryRuntimeObjects(bCVector const &, TSF32, std::vector<void *> &) {}

bEResult gCDummyCollectorPSet_Base::CollectAutomatic(bCVector const & a_vecCentre, TSF32 a_fRadius)
{
    if (!UsesRuntimeObjects())
        return bEResult_Ok;
    std::vector<void *> arrObjects;
    QueryRuntimeObjects(a_vecCentre, a_fRadius, arrObjects);
    CollectRuntimeObjects(arrObjects);
    return bEResult_Ok;
}

void gCDummyCollectorPSet_Base::CollectRuntimeObjects(std::vector<void *> const & a_arrObjects)
{
    // Brings the run-time entries in line with the given list; those that stay are not rebuilt. If
    // A and B are shown and the list is B, C, C, null, then A is removed, B is left alone, C is
    // added once and the null is skipped.
    std::unordered_map<void const *, TSBool> mapListed;
    for (void * pObject : a_arrObjects)
        if (pObject)
            mapListed.emplace(pObject, TSTrue);
    // The loop runs backwards because a removal shifts the entries behind it, which have already
    // been visited.
    for (TSI32 i = GetEntryCount(); i-- > 0;)
        if (void const * pObject = GetEntry(i).m_pRuntimeObject)
            if (!mapListed.count(pObject))
                RemoveFromCollection(i);
    // Filled after the removals, this map then serves two purposes: emplace refuses an object that
    // is already shown and also one that occurs again later in the list.
    std::unordered_map<void const *, TSBool> mapShown;
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
        if (pEntry->m_pRuntimeObject)
            mapShown.emplace(pEntry->m_pRuntimeObject, TSTrue);
    for (void * pObject : a_arrObjects)
    {
        if (!pObject || !mapShown.emplace(pObject, TSTrue).second)
            continue;
        if (!EnsureRoot())
            return;
        // A run-time object has no entity to follow, so its supporter gets the identity and the
        // shapes' matrices are placed relative to the root.
        TSI32 const iEntry = AddEntry(nullptr, nullptr, pObject, bCMatrix::GetIdentity());
        if (iEntry >= 0)
            VisualizeCollectionMember(iEntry, TSFalse);
    }
}

bEResult gCDummyCollectorPSet_Base::Apply(eCDynamicEntity & a_Entity)
{
    return RefreshEntity(a_Entity);
}

bEResult gCDummyCollectorPSet_Base::Apply(bCBox const & a_Box)
{
    return ApplyPropertySet(a_Box, GetPropertySetType());
}

bEResult gCDummyCollectorPSet_Base::Apply()
{
    // The entities are copied out first, so the loop does not depend on m_arrEntries while dummies
    // are rebuilt. Entries of run-time objects have no entity and are left out.
    std::vector<eCDynamicEntity *> arrEntities;
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
        if (pEntry->m_pEntity)
            arrEntities.push_back(pEntry->m_pEntity);
    for (eCDynamicEntity * pEntity : arrEntities)
        Apply(*pEntity);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::RefreshEntity(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    // An entity that is not collected has nothing to refresh, which does not count as a failure;
    // an entry without a component does.
    if (iEntry < 0)
        return bEResult_Ok;
    if (!GetEntry(iEntry).m_pPropertySet)
        return bEResult_False;
    // The refresh flag allows the existing dummies to be moved instead of being built anew.
    return VisualizeCollectionMember(iEntry, TSTrue);
}

bEResult gCDummyCollectorPSet_Base::Refresh(eCDynamicEntity & a_Entity)
{
    return m_bRefreshEntries ? RefreshEntity(a_Entity) : bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::Refresh(bCBox const & a_Box)
{
    return m_bRefreshEntries ? RefreshPropertySet(a_Box, GetPropertySetType()) : bEResult_Ok;
}

// --- following, clearing, removing -----------------------------------------------------------

bEResult gCDummyCollectorPSet_Base::UpdateCollection(eCDynamicEntity & a_Entity)
{
    // The flag is raised for the duration of the move and has to be lowered on every way out; an
    // early return in between would leave it set.
    m_bInUpdateCollection = TSTrue;
    if (DummyBaseLive(m_Root))
    {
        TSI32 const iEntry = FindEntry(a_Entity);
        // Moving the supporter is enough: the dummies are its children and keep their local
        // matrices. Changes within the component need a refresh instead.
        if (iEntry >= 0)
            if (eCDynamicEntity * pSupporter = GetEntry(iEntry).m_pSupporter)
                pSupporter->SetLocalMatrix(a_Entity.GetWorldMatrix());
    }
    m_bInUpdateCollection = TSFalse;
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::UpdateCollection()
{
    m_bInUpdateCollection = TSTrue;
    // Entries of run-time objects have no entity and stay where they are.
    if (DummyBaseLive(m_Root))
        for (gSDummyCollectionEntry * pEntry : m_arrEntries)
            if (pEntry->m_pEntity && pEntry->m_pSupporter)
                pEntry->m_pSupporter->SetLocalMatrix(pEntry->m_pEntity->GetWorldMatrix());
    m_bInUpdateCollection = TSFalse;
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::ClearCollection()
{
    // The tree below the root is gathered while it is intact, its dummies then forget the
    // collector, and the root is killed last.
    if (eCDynamicEntity * pRoot = DummyBaseLive(m_Root))
    {
        std::vector<eCDynamicEntity *> arrGone;
        RemoveFromCollectionInternal(*pRoot, arrGone);
        DummyBaseForget(arrGone);
        pRoot->Kill();
    }
    // With the proxy cleared, a later EnsureRoot creates a fresh root, so the collector can be
    // used again afterwards.
    m_Root.Clear();
    // The records are freed even when the root was already gone, because they belong to this list
    // and not to the scene.
    for (gSDummyCollectionEntry * pEntry : m_arrEntries)
        delete pEntry;
    m_arrEntries.clear();
    m_mapSetToEntry.clear();
    m_mapEntityToEntry.clear();
    return bEResult_Ok;
}

void gCDummyCollectorPSet_Base::RemoveFromCollectionInternal(eCDynamicEntity &                a_Entity,
                                                             std::vector<eCDynamicEntity *> & a_arrOut)
{
    // Despite its name this removes nothing: it lists the entity itself and then its dynamic
    // descendants, a parent before its children. A child that is not dynamic is skipped together
    // with what hangs below it.
    a_arrOut.push_back(&a_Entity);
    for (eCNode * pChild = a_Entity.GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        if (eCDynamicEntity * pDynamic = pChild->QueryDynamicEntity())
            RemoveFromCollectionInternal(*pDynamic, a_arrOut);
}

bEResult gCDummyCollectorPSet_Base::RemoveFromCollection(TSI32 a_iEntry)
{
    if (a_iEntry < 0 || a_iEntry >= GetEntryCount())
        return bEResult_False;
    eCDynamicEntity * const pSupporter = GetEntry(a_iEntry).m_pSupporter;
    if (!pSupporter)
    {
        // The entry still goes: it must not keep a pointer to an entity that
        // is about to go.
        RemoveEntryAt(a_iEntry);
        return bEResult_False;
    }
    // The order matters: the dummies are listed while they still hang below the supporter, drop
    // their pointers before the kill, and the entry goes last because removing it frees the record
    // and shifts the positions.
    std::vector<eCDynamicEntity *> arrGone;
    RemoveFromCollectionInternal(*pSupporter, arrGone);
    DummyBaseForget(arrGone);
    pSupporter->Kill();
    RemoveEntryAt(a_iEntry);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::RemoveFromCollection(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_False;
    return RemoveFromCollection(iEntry);
}

TSU32 gCDummyCollectorPSet_Base::GetReferencedEntitiesCount() const
{
    // Entries of run-time objects are counted too, and GetReferencedEntityAt has no entity to give
    // for them, so its callers must expect null even for a valid index.
    return static_cast<TSU32>(m_arrEntries.size());
}

eCDynamicEntity * gCDummyCollectorPSet_Base::GetReferencedEntityAt(TSU32 a_u32Index) const
{
    if (a_u32Index >= m_arrEntries.size())
        return nullptr;
    return m_arrEntries[a_u32Index]->m_pEntity;
}

// --- building and placing ------------------------------------------------------------------

void gCDummyCollectorPSet_Base::BuildDummies(TSI32, std::vector<SDummyShape> &) {}

TSBool gCDummyCollectorPSet_Base::MatchesShapes(gSDummyCollectionEntry const &   a_Entry,
                                                std::vector<SDummyShape> const & a_arrShapes) const
{
    // Decides whether the existing dummies can be reused: the numbers of members and links must
    // agree, and the links must join the same pairs in the same order. Names, meshes and images
    // are not compared, so a change in those alone goes unnoticed here.
    std::size_t uMembers = 0;
    std::size_t uLinks   = 0;
    for (SDummyShape const & Shape : a_arrShapes)
        ++(Shape.m_bMember ? uMembers : uLinks);
    if (uMembers != a_Entry.m_arrMembers.size() || uLinks != a_Entry.m_arrLinks.size())
        return TSFalse;
    std::size_t uLink = 0;
    for (SDummyShape const & Shape : a_arrShapes)
        if (!Shape.m_bMember)
        {
            // Links are matched by position. Existing links (0,1), (1,2) against shapes (0,1),
            // (1,3) fail at the second one.
            gSDummyLink const & Link = a_Entry.m_arrLinks[uLink++];
            if (Link.m_iFirst != Shape.m_iFirst || Link.m_iSecond != Shape.m_iSecond)
                return TSFalse;
        }
    return TSTrue;
}

void gCDummyCollectorPSet_Base::PlaceDummy(eCEntity & a_Dummy, SDummyShape const & a_Shape)
{
    eCGeometryEntity * const pGeometry = a_Dummy.QueryGeometryEntity();
    if (pGeometry)
    {
        // The matrix is relative to the supporter, and the update afterwards passes the new
        // placement on.
        pGeometry->SetLocalMatrix(a_Shape.m_matLocal);
        pGeometry->UpdateAll(TSFalse);
    }
    // A negative material leaves the dummy's current one unchanged.
    if (a_Shape.m_iMaterial >= 0)
        if (gCPropertyDummyVisual_PS * pVisual = DummyBaseVisual(&a_Dummy))
            pVisual->SetMaterialSwitch(a_Shape.m_iMaterial);
}

bEResult gCDummyCollectorPSet_Base::VisualizeCollectionMember(TSI32 a_iEntry, TSBool a_bRefresh)
{
    if (a_iEntry < 0 || a_iEntry >= GetEntryCount())
        return bEResult_False;
    gSDummyCollectionEntry & Entry = AccessEntry(a_iEntry);
    // An entry needs a component or a run-time object as the source of its shapes.
    if (!Entry.m_pPropertySet && !Entry.m_pRuntimeObject)
        return bEResult_False;
    gCWorld * const pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return bEResult_Ok;
    TSBool const bRebuild = NeedsRebuild();
    // The block spans building and placing, and both ways out further down lift it again.
    BlockAllDummyVisuals(a_iEntry);
    // The entity is brought up to date first, so that shapes derived from its matrices do not use
    // old values.
    if (Entry.m_pEntity)
        Entry.m_pEntity->UpdateAll(TSFalse);
    std::vector<SDummyShape> arrShapes;
    BuildDummies(a_iEntry, arrShapes);
    // Moving the dummies in place keeps the entities alive, so pointers to them stay valid;
    // otherwise they are killed and created again.
    if (a_bRefresh && !bRebuild && MatchesShapes(Entry, arrShapes))
    {
        std::size_t uMember = 0;
        std::size_t uLink   = 0;
        for (SDummyShape const & Shape : arrShapes)
        {
            // Members and links were stored in shape order, each in its own list, so each list has
            // its own cursor: the shapes member, link, member map to members[0], links[0],
            // members[1]. MatchesShapes has checked the counts, and a stored dummy is not null
            // because a failed creation is not recorded.
            eCEntity * const pDummy =
                Shape.m_bMember ? Entry.m_arrMembers[uMember++].m_pMainDummy : Entry.m_arrLinks[uLink++].m_pDummy;
            PlaceDummy(*pDummy, Shape);
        }
        UnblockAllDummyVisuals(a_iEntry);
        return bEResult_Ok;
    }
    KillEntryDummies(a_iEntry);
    for (SDummyShape const & Shape : arrShapes)
    {
        eCDynamicEntity * const pDummy = pWorld->CreateTempDynamicEntity(bCString("gCPropertyDummyVisual_PS"));
        // The shape is left out of the lists, so the counts no longer agree and the next refresh
        // builds the dummies again.
        if (!pDummy)
            continue;
        gCPropertyDummyVisual_PS * const pVisual = DummyBaseVisual(pDummy);
        pDummy->SetName(Shape.m_strName);
        if (Shape.m_bInsertFloor)
            pDummy->SetInsertType(eCEntity::eEInsertType_Floor);
        if (pVisual)
        {
            pVisual->Setup(Shape.m_strMesh, Shape.m_strImage);
            pVisual->SetVisPSType(GetPropertySetType());
            pVisual->SetVisPropertySet(Entry.m_pPropertySet);
            pVisual->SetVisGameEntity(Entry.m_pEntity);
            // This back pointer and the one to the entity are what DummyBaseForget clears before a
            // dummy is let go.
            pVisual->SetVisCollector(this);
            // A new dummy starts out blocked like the others. It is added to the entry below, so
            // the unblocking at the end reaches it as well.
            pVisual->SetBlockApplyExternal(TSTrue);
        }
        if (Shape.m_bViewRange)
            pDummy->SetViewRange(g_fDummyViewRange);
        if (Shape.m_bNoPicking)
            pDummy->EnablePicking(TSFalse, TSTrue);
        if (Shape.m_bNoRendering)
            pDummy->EnableRendering(TSFalse);
        // Attaching comes before PlaceDummy, because the local matrix is meant relative to the
        // supporter.
        if (Entry.m_pSupporter)
            Entry.m_pSupporter->AttachChild(pDummy);
        PlaceDummy(*pDummy, Shape);
        if (Shape.m_bMember)
        {
            gSDummyCollectionMember Member;
            Member.m_pMainDummy = pDummy;
            Entry.m_arrMembers.push_back(Member);
        }
        else
            Entry.m_arrLinks.push_back(gSDummyLink{pDummy, Shape.m_iFirst, Shape.m_iSecond});
    }
    UnblockAllDummyVisuals(a_iEntry);
    return bEResult_Ok;
}

// --- editing -----------------------------------------------------------------------------------

TSI32 gCDummyCollectorPSet_Base::GetPropertySetMemberCount(eCDynamicEntity & a_Entity) const
{
    if (!DummyBaseLive(m_Root))
        return 0;
    TSI32 const iEntry = FindEntry(a_Entity);
    // Counts the members shown by dummies, which gives 0 for an entity that is not collected,
    // whatever its component holds.
    return iEntry < 0 ? 0 : static_cast<TSI32>(GetEntry(iEntry).m_arrMembers.size());
}

bEResult gCDummyCollectorPSet_Base::AddPropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity *& a_pNewDummy,
                                                         TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther)
{
    a_pNewDummy = nullptr;
    // Makes sure that the entity has an entry before its component is edited. While run-time
    // objects are shown this succeeds without one, and the call ends with Ok and no dummy, so
    // callers should test a_pNewDummy and not the result alone.
    if (Collect(a_Entity) != bEResult_Ok)
        return bEResult_False;
    return AddNewPropertySetMember(a_Entity, a_pNewDummy, a_iIndex, a_iSource, a_iFurther);
}

bEResult gCDummyCollectorPSet_Base::DeleteIndexInPropertySet(TSI32, TSI32)
{
    // By default the component is left as it is, so deleting a member amounts to collecting the
    // entity again.
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::AddIndexInPropertySet(TSI32, TSI32, TSI32, TSI32)
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::AddNewPropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity *& a_pNewDummy,
                                                            TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther)
{
    a_pNewDummy        = nullptr;
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    // The component is changed while its entry still exists, since the entry's position names it.
    // The entry is then dropped and collected anew, so its dummies match the new member count.
    AddIndexInPropertySet(iEntry, a_iIndex, a_iSource, a_iFurther);
    RemoveFromCollection(a_Entity);
    Collect(a_Entity);
    // The position has to be looked up again: the new entry is appended, so with three entries the
    // one edited at 0 comes back at 2. It is -1 if collecting made no entry.
    TSI32 const iNew = FindEntry(a_Entity);
    if (iNew >= 0 && a_iIndex >= 0 && static_cast<std::size_t>(a_iIndex) < GetEntry(iNew).m_arrMembers.size())
    {
        eCEntity * const pMain = GetEntry(iNew).m_arrMembers[static_cast<std::size_t>(a_iIndex)].m_pMainDummy;
        a_pNewDummy            = pMain ? pMain->QueryDynamicEntity() : nullptr;
    }
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::DeletePropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity * a_pDummy)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0 || !a_pDummy)
        return bEResult_Ok;
    std::vector<gSDummyCollectionMember> const & arrMembers = GetEntry(iEntry).m_arrMembers;
    // Only main dummies are compared, so passing a helper dummy deletes nothing. The other
    // overload frees the entry that arrMembers refers to, hence the immediate return.
    for (std::size_t j = 0; j < arrMembers.size(); ++j)
        if (arrMembers[j].m_pMainDummy == a_pDummy)
            return DeletePropertySetMember(a_Entity, static_cast<TSI32>(j));
    return bEResult_Ok;
}

bEResult gCDummyCollectorPSet_Base::DeletePropertySetMember(eCDynamicEntity & a_Entity, TSI32 a_iIndex)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0 || a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= GetEntry(iEntry).m_arrMembers.size())
        return bEResult_Ok;
    // As when adding, the component changes first and the dummies are rebuilt afterwards, so the
    // indices of the remaining members agree with it again.
    DeleteIndexInPropertySet(iEntry, a_iIndex);
    RemoveFromCollection(a_Entity);
    Collect(a_Entity);
    return bEResult_Ok;
}

eCDynamicEntity * gCDummyCollectorPSet_Base::GetDummyEntity(eCDynamicEntity const & a_Entity) const
{
    TSI32 const iEntry = FindEntry(a_Entity);
    // What is returned is the supporter that carries the dummies; the dummy of a single member
    // comes from GetDummyEntityAtIndex.
    return iEntry < 0 ? nullptr : GetEntry(iEntry).m_pSupporter;
}

eCDynamicEntity * gCDummyCollectorPSet_Base::GetDummyEntity(TSI32 a_iEntry) const
{
    if (a_iEntry < 0 || a_iEntry >= GetEntryCount())
        return nullptr;
    return GetEntry(a_iEntry).m_pSupporter;
}

eCEntity * gCDummyCollectorPSet_Base::GetDummyEntityAtIndex(eCDynamicEntity & a_Entity, TSI32 a_iIndex) const
{
    if (a_iIndex < 0)
        return nullptr;
    // The whole list is searched instead of the map, so an entry with too few members does not
    // hide a later one of the same entity.
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
        if (pEntry->m_pEntity == &a_Entity && pEntry->m_arrMembers.size() > static_cast<std::size_t>(a_iIndex))
            return pEntry->m_arrMembers[static_cast<std::size_t>(a_iIndex)].m_pMainDummy;
    return nullptr;
}

void gCDummyCollectorPSet_Base::EnableRenderingForIndex(eCDynamicEntity & a_Entity, TSI32 a_iIndex, TSBool a_bEnable)
{
    if (a_iIndex < 0)
        return;
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
    {
        if (pEntry->m_pEntity != &a_Entity || pEntry->m_arrMembers.size() <= static_cast<std::size_t>(a_iIndex))
            continue;
        gSDummyCollectionMember const & Member = pEntry->m_arrMembers[static_cast<std::size_t>(a_iIndex)];
        if (Member.m_pMainDummy)
        {
            // Picking is switched together with rendering, so a hidden main dummy cannot be
            // selected; for the helpers the picking state is left alone.
            Member.m_pMainDummy->EnableRendering(a_bEnable);
            Member.m_pMainDummy->EnablePicking(a_bEnable, TSTrue);
        }
        for (eCEntity * pHelper : Member.m_arrHelperDummies)
            if (pHelper)
                pHelper->EnableRendering(a_bEnable);
    }
}

eCEntity * gCDummyCollectorPSet_Base::GetMainDummyByHelperDummy(eCEntity const * a_pHelper) const
{
    // Searches from helper to main dummy. Passing a main dummy gives null, as it is not among the
    // helpers.
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
        for (gSDummyCollectionMember const & Member : pEntry->m_arrMembers)
            for (eCEntity const * pHelper : Member.m_arrHelperDummies)
                if (pHelper == a_pHelper)
                    return Member.m_pMainDummy;
    return nullptr;
}

TSI32 gCDummyCollectorPSet_Base::GetEntityAndMemberIndex(eCDynamicEntity const * a_pDummy,
                                                         eCDynamicEntity *&      a_pEntity) const
{
    a_pEntity = nullptr;
    if (!a_pDummy)
        return -1;
    for (gSDummyCollectionEntry const * pEntry : m_arrEntries)
        for (std::size_t j = 0; j < pEntry->m_arrMembers.size(); ++j)
            if (pEntry->m_arrMembers[j].m_pMainDummy == a_pDummy)
            {
                // For a run-time object this entity is null although the index is valid, so
                // success is told by a result of 0 or more. Helper and link dummies are not found
                // and give -1.
                a_pEntity = pEntry->m_pEntity;
                return static_cast<TSI32>(j);
            }
    return -1;
}

void gCDummyCollectorPSet_Base::BlockAllDummyVisuals(TSI32 a_iEntry)
{
    if (a_iEntry < 0 || a_iEntry >= GetEntryCount())
        return;
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    // Main dummies and links are covered, while helper dummies keep their state.
    // UnblockAllDummyVisuals walks the same two lists, so what is blocked here is released there
    // if the entry still holds it.
    for (gSDummyCollectionMember const & Member : Entry.m_arrMembers)
        if (gCPropertyDummyVisual_PS * pVisual = DummyBaseVisual(Member.m_pMainDummy))
            pVisual->SetBlockApplyExternal(TSTrue);
    for (gSDummyLink const & Link : Entry.m_arrLinks)
        if (gCPropertyDummyVisual_PS * pVisual = DummyBaseVisual(Link.m_pDummy))
            pVisual->SetBlockApplyExternal(TSTrue);
}

void gCDummyCollectorPSet_Base::UnblockAllDummyVisuals(TSI32 a_iEntry)
{
    if (a_iEntry < 0 || a_iEntry >= GetEntryCount())
        return;
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    // After a rebuild these lists hold the new dummies, which were blocked when created and are
    // released here for the first time.
    for (gSDummyCollectionMember const & Member : Entry.m_arrMembers)
        if (gCPropertyDummyVisual_PS * pVisual = DummyBaseVisual(Member.m_pMainDummy))
            pVisual->SetBlockApplyExternal(TSFalse);
    for (gSDummyLink const & Link : Entry.m_arrLinks)
        if (gCPropertyDummyVisual_PS * pVisual = DummyBaseVisual(Link.m_pDummy))
            pVisual->SetBlockApplyExternal(TSFalse);
}
