#ifndef TS_SCENEADMIN_H_INCLUDED
#define TS_SCENEADMIN_H_INCLUDED

// eCSceneAdmin: the engine component that knows every entity of the running
// scene (level 35). It keeps
//  - the identifier registry: every entity identifier with its entity and
//    the count of references held on it (the entity itself and every proxy
//    registration); an entry made by a proxy before its entity exists is
//    completed when the entity registers, and an entity that goes while
//    proxies still hold its identifier leaves the entry with a null entity;
//  - two name registries, one for template entities and one for all other
//    entities; several entities may share a name, the first registered is
//    the one name look-ups give;
//  - the list of deleted templates with its file, and the list of dynamic
//    entity contexts;
//  - the entity admin (kills entities at the end of a frame) and the
//    prefetch admin (caches entities in and out around the camera).
//
// Registration works from Create to Shutdown (one switch for the process):
// outside it registrations answer null or false and unregistrations leave
// the registry alone, so entities and proxies that go after shut-down touch
// nothing; nor is an entry that was removed while something still held its
// address touched through it. An identifier taken by another entity is never
// shared: the newcomer is registered under a fresh random identifier. A node
// that registers again under the identifier it already holds keeps its
// entry.
//
// Part-name searches and the template queries walk the whole identifier
// registry and are meant for tools and set-up, not for every frame.
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleaccess.h"

class eCNode;
class eCEntity;
class eCDynamicEntity;
class eCEntityDynamicContext;
class eCTemplateEntity;
class eCStatisticText;

// The kind of a registered entity.
enum eEEntityType : TSI32
{
    eEEntityType_Node     = 0,
    eEEntityType_Template = 2,
    eEEntityType_Dynamic  = 3
};

// The registry's entry, eSEntityID, is declared with the entity references
// (ts_entityproxy.h), whose inline release reads its count.

// One name of a name registry: the name and the entities that carry it, in
// registration order. An entity keeps a pointer to its name's record while
// it is registered under it.
class ENGINE_EXPORT eCEntityNameInfo
{
public:
    bCString const &   GetName() const { return *m_pName; }
    TSI32              GetEntityCount() const { return m_arrEntities.GetCount() - m_iFirst; }
    eCEntity *         GetEntityAt(TSI32 a_iIndex) const { return m_arrEntities[m_iFirst + a_iIndex]; }
    eCEntity * const * begin() const { return m_arrEntities.begin() + m_iFirst; }
    eCEntity * const * end() const { return m_arrEntities.end(); }

private:
    friend class eCSceneAdmin;

    // Takes the entity out (an entity stands once under its name), the
    // others keeping their order; false when it is not there. The search runs from both ends and the shorter side
    // moves, so removals in the order of registration or against it cost
    // a constant each.
    TSBool Remove(eCEntity * a_pEntity);

    bCString const * m_pName = nullptr;
    // The entities stand in [m_iFirst, count): the slots before are left
    // by removals at the front, and the entities move down over them once
    // they outnumber the entities.
    bTPtrArray<eCEntity *> m_arrEntities;
    TSI32                  m_iFirst = 0;
};

// The figures of the "Scene" statistics page. Timings are in ticks of the
// performance counter, whose frequency is given with them.
struct ENGINE_EXPORT eSSceneStatistics
{
    TSU32 m_u32StaticEntities  = 0;
    TSU32 m_u32DynamicEntities = 0;
    TSU32 m_u32KilledLastFrame = 0;
    TSF32 m_fProcessingRadius  = 0.0f;
    TSI32 m_iProcessingRange   = 0;
    TSI32 m_iCachedIn          = 0;
    TSI32 m_iPrefetchNodes     = 0;
    TSI32 m_iPrefetchEntities  = 0;
    TSI32 m_iSceneNodes        = 0;
    TSI32 m_iSceneEntities     = 0;
    TSI32 m_iSceneVisuals      = 0;
    // Prefetch (whole call), update prefetch tree, prefetch scene, cache
    // in/out scene, update cached-in scene tree.
    TSU64 m_arrPrefetchTicks[5] = {};
    // Collect, process.
    TSU64 m_u64CollectTicks = 0;
    TSU64 m_u64ProcessTicks = 0;
    TSU64 m_u64Frequency    = 0;
};

class ENGINE_EXPORT eCSceneAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCSceneAdmin, eCEngineComponentBase)

public:
    typedef bTValMap<bCPropertyID, eSEntityID>   bCEntityMap;
    typedef bTObjMap<bCString, eCEntityNameInfo> bCNameMap;
    typedef void (*eFTraceLine)(bCString const & a_strLine);

    // Bucket counts of the registries once created.
    static constexpr TSI32 ms_iEntityBuckets = 9973;
    static constexpr TSI32 ms_iNameBuckets   = 967;

    // The registered scene admin; null while the application is not
    // initialised or when there is none.
    static eCSceneAdmin * GetInstance();
    // True from Create to Shutdown: registration works.
    static TSBool IsInitialised() { return ms_bInitialised; }
    // Counts every change of what a registry entry resolves to: an entity
    // completing an entry or leaving it, an entry removed, the registry
    // emptied or opened, an admin made or gone. A reference that remembers
    // what it resolved to, and this count then, may answer the same while
    // the count stays (a generation-checked reference); any other change
    // leaves every resolution as it was.
    static TSU32 GetEntryGeneration() { return g_u32EntityEntryGeneration; }
    // Where the shut-down report goes, line by line; without a sink (the
    // default) it is discarded. Returns the sink it replaces.
    static eFTraceLine SetTraceSink(eFTraceLine a_pfnSink);

    // Registers with the module registry (level 35).
    eCSceneAdmin();
    ~eCSceneAdmin() override;

public:
    TSU16 GetVersion() const override; // 1
    // Registries to their working bucket counts, registration open, the
    // entity admin created.
    bEResult Create() override;
    // The entity admin destroyed, every identifier entry removed (entities
    // and proxies that still hold one release nothing), both counters 0.
    void     Destroy() override;
    bEResult Initialize() override; // ApplyConfiguration
    // Region of interest and entity processing from the scene options.
    void ApplyConfiguration() override;
    // Releases the root templates, reports entries still registered to the
    // trace, closes registration.
    bEResult      Shutdown() override;
    eCStatistic * CreateStatistics() override; // the "Scene" page; the caller owns it

    // The figures the statistics page shows right now.
    eSSceneStatistics GetStatistics() const;
    // The lines of the "Scene" page for the figures, as its update adds them.
    static void FillStatistics(eSSceneStatistics const & a_Figures, eCStatisticText & a_Page);

    // Whether the entry is one the registry holds now: an entry removed (or
    // gone with the registry) may still be held by a reference.
    TSBool IsRegisteredEntry(eSEntityID const * a_pEntry) const { return a_pEntry && IsLive(a_pEntry); }

    eCEntityAdmin &   GetAccessToEntityAdmin() { return m_EntityAdmin; }
    eCPrefetchAdmin & GetPrefetchAdmin() { return m_PrefetchAdmin; }

    // --- registration (entities, templates and proxies) ---

    // The node's entry under the identifier, or under a fresh random one when
    // another node holds it; the entry the node holds already when it is
    // registered under it; null while registration is closed or for null.
    eSEntityID * RegisterEntity(eCNode * a_pNode, bCPropertyID const & a_ID);
    // One reference less; the entry goes with the last. The pointer becomes
    // null. True for null; false while registration is closed.
    TSBool UnregisterEntity(eSEntityID *& a_pEntry);
    // One reference more on the identifier's entry, made (without an entity)
    // when there is none; null while registration is closed.
    eSEntityID * RegisterEntityProxy(bCPropertyID const & a_ID);
    // One reference more on the node's own entry; null when it has none.
    eSEntityID * RegisterEntityProxy(eCNode * a_pNode);
    // One reference less; the entry goes when none remains. The pointer
    // becomes null. True for null; false while registration is closed.
    TSBool UnregisterEntityProxy(eSEntityID *& a_pEntry);
    // The same two for the library's own references, which set and let go
    // an entry on every call of a script by name: not exported, so that
    // they are reached directly.
    ENGINE_NO_EXPORT eSEntityID * HoldNodeEntry(eCNode * a_pNode);
    ENGINE_NO_EXPORT TSBool       LetGoProxyEntry(eSEntityID *& a_pEntry) { return ReleaseEntry(a_pEntry, TSFalse); }

    // Appends the entity to the entities of the name (a template entity to
    // the template names) and gives the name's record; null for an empty
    // name.
    eCEntityNameInfo * RegisterNameInfo(eCEntity const & a_Entity, bCString const & a_strName);
    // Takes the entity out of its name's record and clears the entity's
    // pointer to it; a record left without entities goes. False when the
    // record or the entity is not found.
    TSBool UnregisterNameInfo(eCDynamicEntity & a_Entity);
    // The same for a template under its current name.
    TSBool UnregisterNameInfo(eCTemplateEntity & a_Template);

    // Appends the context (no duplicate test); always true.
    TSBool RegisterDynamicEntityContext(eCEntityDynamicContext & a_Context);
    // Removes the last occurrence; false when the context is not listed.
    TSBool                   UnregisterDynamicEntityContext(eCEntityDynamicContext & a_Context);
    TSI32                    GetDynamicEntityContextCount() const { return m_arrContexts.GetCount(); }
    eCEntityDynamicContext * GetDynamicEntityContext(TSI32 a_iIndex) const { return m_arrContexts[a_iIndex]; }

    // --- look-ups ---

    // The entity registered under the identifier, or null (also while only
    // proxies hold it). The kind is not used to filter.
    eCNode *       GetEntity(bCPropertyID const & a_ID, eEEntityType a_enuType);
    eCNode const * GetEntity(bCPropertyID const & a_ID, eEEntityType a_enuType) const;
    // The first entity of the name among the entities (not templates).
    eCEntity *       GetEntityByName(bCString const & a_strName);
    eCEntity const * GetEntityByName(bCString const & a_strName) const;
    // The array emptied, then the entities of the name; false when none.
    TSBool GetEntitiesByName(bCString const & a_strName, bTPtrArray<eCEntity *> & a_arrEntities) const;
    // The first entity of the name (null when none); true only when exactly
    // one entity carries it.
    TSBool GetUniqueEntityByName(bCString const & a_strName, eCEntity *& a_pEntity) const;
    // The number of entities of the name; -1 for an unknown name.
    TSI32  GetNumEntitiesByName(bCString const & a_strName) const;
    TSBool CheckIfEntityNameExists(bCString const & a_strName) const;
    // The first template of the name in registration order; with a_bHelpers
    // false helper parents are skipped, with a_bMulti false templates that
    // are not single templates. The last flag is not used.
    eCTemplateEntity * GetTemplateEntityByName(bCString const & a_strName, TSBool a_bHelpers, TSBool a_bMulti,
                                               TSBool a_bUnused);
    // Appends every registered template that passes: a_bMulti false drops
    // templates that are not single, a_bHelpers false helper parents,
    // a_bReferencing false templates that refer to another template,
    // a_bSingle false single templates; a_bUnused has no effect.
    void GetTemplateEntities(bTPtrArray<eCTemplateEntity *> & a_arrTemplates, TSBool a_bMulti, TSBool a_bHelpers,
                             TSBool a_bUnused, TSBool a_bReferencing, TSBool a_bSingle) const;
    // The array emptied, then every registered template that is a root.
    void GetRootTemplateEntities(bTPtrArray<eCTemplateEntity *> & a_arrTemplates) const;
    // The array emptied, then every registered template of the name; the
    // count.
    TSI32 GetTemplateEntitiesByName(bCString const & a_strName, bTPtrArray<eCTemplateEntity *> & a_arrTemplates) const;
    // Prefix searches ignoring case: kind 2 the templates whose own or root
    // name begins with the part, kind 0 the dynamic entities not killed
    // whose name begins with it; other kinds nothing.
    TSI32  GetEntityCountByPartName(bCString const & a_strPart, eEEntityType a_enuType) const;
    TSBool GetEntitiesByPartName(bCString const & a_strPart, bTPtrArray<eCEntity *> & a_arrEntities,
                                 eEEntityType a_enuType) const;
    // Index -1: the first match in registry order. Otherwise the match at the
    // index after sorting by name ignoring case; null beyond the matches.
    eCEntity * GetEntityByPartName(bCString const & a_strPart, eEEntityType a_enuType, TSI32 a_iIndex) const;
    // The whole identifier registry, every kind of entry.
    bCEntityMap::bCConstIterator TemplateEntitiesBegin() const { return m_mapEntities.Begin(); }
    bCEntityMap::bCConstIterator TemplateEntitiesEnd() const { return m_mapEntities.End(); }
    bCEntityMap const &          GetEntityRegistry() const { return m_mapEntities; }
    bCNameMap const &            GetEntityNameRegistry() const { return m_mapEntityNames; }
    bCNameMap const &            GetTemplateNameRegistry() const { return m_mapTemplateNames; }

    TSU32 GetNumberOfStaticEntities() const { return m_u32StaticEntityCount; }
    // Raised by every registered dynamic entity, lowered when it goes.
    TSU32 GetNumberOfDynamicEntities() const { return m_u32DynamicEntityCount; }

    // Sort comparison of two eCEntity pointers by name, ignoring case.
    static TSI32 S_CompareEntityNames(void const * a_pLeft, void const * a_pRight);

    // --- deleted templates ---

    static bCString GetDeletedTemplateListFile(); // "Data/Common/Templates/_Intern/DeletedTemplates.dtl"
    // The list from the file, one identifier per line (lines that are no
    // identifier are skipped); false, the list unchanged, when the file is
    // missing or does not open.
    TSBool LoadDeletedTemplateList();
    // One line per identifier; false when the file cannot be made.
    TSBool SaveDeletedTemplateList();
    // False when the identifier is listed already.
    TSBool AddDeletedTemplate(bCPropertyID const & a_ID);
    // The template (and with a_bChildren its child templates, recursively)
    // unless listed; always true.
    TSBool AddDeletedTemplate(eCTemplateEntity * a_pTemplate, TSBool a_bChildren);
    // Removes the last occurrence; false when absent.
    TSBool                           RemoveDeletedTemplate(bCPropertyID const & a_ID);
    TSBool                           RemoveDeletedTemplate(eCTemplateEntity * a_pTemplate);
    TSBool                           IsDeletedTemplate(bCPropertyID const & a_ID) const;
    bTObjArray<bCPropertyID> const & GetDeletedTemplates() const { return m_arrDeletedTemplates; }

    TSBool ClearTemplateEntities(); // does nothing; true
    // Empties the entity-name registry (identifiers and template names stay).
    void ClearRegisteredEntities();

private:
    friend class eCDynamicEntity;

    template <typename F> void VisitMatches(bCString const & a_strPart, eEEntityType a_enuType, F && a_Visit) const;
    bCNameMap &                NameMapOf(eCEntity const & a_Entity);
    TSBool                     RemoveFromName(bCNameMap & a_Map, eCEntityNameInfo * a_pInfo, eCEntity * a_pEntity);
    // One reference less, the entry removed with the last; with a_bEntity
    // the entity leaves the entry. Not exported, so that the library's own
    // callers reach it directly.
    ENGINE_NO_EXPORT TSBool ReleaseEntry(eSEntityID *& a_pEntry, TSBool a_bEntity);

    // The entries the registry holds, by address: an entity or proxy may
    // still hold the address of an entry that was removed behind its back.
    struct SLiveEntries;
    eSEntityID * NewEntry(bCPropertyID const & a_ID);
    TSBool       IsLive(eSEntityID const * a_pEntry) const;

    static TSBool      ms_bInitialised;
    static eFTraceLine ms_pfnTrace;

    SLiveEntries * m_pLiveEntries;

    bCEntityMap                          m_mapEntities;
    bCNameMap                            m_mapEntityNames;
    bCNameMap                            m_mapTemplateNames;
    eCEntityAdmin                        m_EntityAdmin;
    eCPrefetchAdmin                      m_PrefetchAdmin;
    TSU32                                m_u32StaticEntityCount;
    TSU32                                m_u32DynamicEntityCount;
    bTPtrArray<eCEntityDynamicContext *> m_arrContexts;
    bTObjArray<bCPropertyID>             m_arrDeletedTemplates;
};

// The scene admin's one accessor, shared by every library, so that each
// caller checks its kept answer inline instead of calling out.
ENGINE_EXPORT extern eTModuleAccessor<eCSceneAdmin> g_SceneAdminAccessor;

inline eCSceneAdmin * eCSceneAdmin::GetInstance()
{
    return g_SceneAdminAccessor.Get();
}

#endif
