#ifndef TS_SCENEADMIN_H_INCLUDED
#define TS_SCENEADMIN_H_INCLUDED

// eCSceneAdmin: the engine component that knows every entity of the running
// scene. It owns the entity admin, which deletes killed entities at the end
// of a frame, the prefetch admin, and the registry that maps entity
// identifiers to entities.
//
// For now only what entities, templates and contexts ask of it exists: the
// entity and prefetch admins, registration by identifier (a taken identifier
// gets a fresh random one), lookup by identifier, the template lookup by
// name, the registry of entity names, the count of dynamic entities, the
// list of dynamic entity contexts and the list of deleted templates.
// Registration answers null until Create ran. No instance is made at
// start-up: an engine without a scene admin kills entities by marking them
// only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/admin/ts_enginecomponentbase.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_prefetchadmin.h"

#include "bedrock/propertysystem/ts_propertyid.h"
class eCNode;
class eCEntity;
class eCDynamicEntity;
class eCEntityDynamicContext;
class eCTemplateEntity;

// The kind of a registered entity.
enum eEEntityType : TSI32
{
    eEEntityType_Node     = 0,
    eEEntityType_Template = 2,
    eEEntityType_Dynamic  = 3
};

// One entry of the identifier registry; entities keep a pointer to theirs.
struct eSEntityID
{
    eCNode *             m_pEntity;
    TSU16                m_u16ReferenceCount;
    TSU8                 m_u8Kind;
    bCPropertyID const * m_pID;

    bCPropertyID const & GetID() const { return *m_pID; }
};

// One name of the name registry: the name and the entities that carry it,
// in registration order. An entity keeps a pointer to its name's record
// while it is registered under it.
class ENGINE_EXPORT eCEntityNameInfo
{
public:
    bCString const &               GetName() const { return *m_pName; }
    bTPtrArray<eCEntity *> const & GetEntities() const { return m_arrEntities; }

private:
    friend class eCSceneAdmin;

    bCString const *       m_pName = nullptr;
    bTPtrArray<eCEntity *> m_arrEntities;
};

class ENGINE_EXPORT eCSceneAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCSceneAdmin, eCEngineComponentBase)

public:
    // The registered scene admin; null while the application is not
    // initialised or when there is none.
    static eCSceneAdmin * GetInstance();

    // Registers with the module registry (level 35).
    eCSceneAdmin();
    ~eCSceneAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    // Empties the registries and lists; the counter goes back to 0.
    void Destroy() override;

    eCEntityAdmin &   GetAccessToEntityAdmin() { return m_EntityAdmin; }
    eCPrefetchAdmin & GetPrefetchAdmin() { return m_PrefetchAdmin; }

    // The entry of the node under the identifier, or under a fresh random
    // one when another node holds it; null before Create.
    eSEntityID * RegisterEntity(eCNode * a_pNode, bCPropertyID const & a_ID);
    // Removes the entry and sets the pointer to null; false for null and for
    // an entry the registry does not hold.
    TSBool UnregisterEntity(eSEntityID *& a_pEntry);
    // The node registered under the identifier, or null (the kind is not
    // used to filter).
    eCNode * GetEntity(bCPropertyID const & a_ID, eEEntityType a_enuType);
    // The first registered template of the name; with a_bHelpers false
    // helper parents are skipped, with a_bMulti false templates that are not
    // single templates.
    eCTemplateEntity * GetTemplateEntityByName(bCString const & a_strName, TSBool a_bHelpers, TSBool a_bMulti,
                                               TSBool a_bUnused);

    // Appends the entity to the entities of the name (several may share
    // one) and gives the name's record; null for an empty name.
    eCEntityNameInfo * RegisterNameInfo(eCEntity const & a_Entity, bCString const & a_strName);
    // Takes the entity out of its name's record and clears the entity's
    // pointer to it; a record left without entities goes. False when the
    // entity was not registered.
    TSBool UnregisterNameInfo(eCDynamicEntity & a_Entity);

    // Raised by every constructor of a dynamic entity, lowered by its
    // destructor.
    TSU32 GetNumberOfDynamicEntities() const { return m_u32DynamicEntityCount; }

    // Appends the context (no duplicate test); always true.
    TSBool RegisterDynamicEntityContext(eCEntityDynamicContext & a_Context);
    // Removes the last occurrence; false when the context is not listed.
    TSBool                   UnregisterDynamicEntityContext(eCEntityDynamicContext & a_Context);
    TSI32                    GetDynamicEntityContextCount() const { return m_arrContexts.GetCount(); }
    eCEntityDynamicContext * GetDynamicEntityContext(TSI32 a_iIndex) const { return m_arrContexts[a_iIndex]; }

    // False when the identifier is listed already.
    TSBool AddDeletedTemplate(bCPropertyID const & a_ID);
    TSBool IsDeletedTemplate(bCPropertyID const & a_ID) const;

private:
    friend class eCDynamicEntity;

    struct SEntry;
    struct SIndex;
    struct SNames;
    SEntry * Find(bCPropertyID const & a_ID) const;
    void     RemoveAllEntries();

    eCEntityAdmin                        m_EntityAdmin;
    eCPrefetchAdmin                      m_PrefetchAdmin;
    SEntry *                             m_pFirstEntry; // registration order
    SEntry *                             m_pLastEntry;
    SIndex *                             m_pIndex;
    SNames *                             m_pNames;
    bTPtrArray<eCEntityDynamicContext *> m_arrContexts;
    bTObjArray<bCPropertyID>             m_arrDeletedTemplates;
    TSU32                                m_u32DynamicEntityCount;
    TSBool                               m_bInitialised;
};

#endif
