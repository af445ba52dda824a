#ifndef TS_SCENEADMIN_H_INCLUDED
#define TS_SCENEADMIN_H_INCLUDED

// eCSceneAdmin: the engine component that knows every entity of the running
// scene. It owns the entity admin, which deletes killed entities at the end
// of a frame, and the registry that maps entity identifiers to entities.
//
// For now only what entities and templates ask of it exists: the entity
// admin, registration by identifier (a taken identifier gets a fresh random
// one), lookup by identifier and the template lookup by name. Registration
// answers null until Create ran. No instance is made at start-up: an engine
// without a scene admin kills entities by marking them only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/admin/ts_enginecomponentbase.h"
#include "engine/components/scene/ts_entityadmin.h"

class bCPropertyID;
class eCNode;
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
    void     Destroy() override;

    eCEntityAdmin & GetAccessToEntityAdmin() { return m_EntityAdmin; }

    // The entry of the node under the identifier, or under a fresh random
    // one when another node holds it; null before Create.
    eSEntityID * RegisterEntity(eCNode * a_pNode, bCPropertyID const & a_ID);
    // Removes the entry and sets the pointer to null; false for null.
    TSBool UnregisterEntity(eSEntityID *& a_pEntry);
    // The node registered under the identifier, or null (the kind is not
    // used to filter).
    eCNode * GetEntity(bCPropertyID const & a_ID, eEEntityType a_enuType);
    // The first registered template of the name; with a_bHelpers false
    // helper parents are skipped, with a_bMulti false templates that are not
    // single templates.
    eCTemplateEntity * GetTemplateEntityByName(bCString const & a_strName, TSBool a_bHelpers, TSBool a_bMulti,
                                               TSBool a_bUnused);

private:
    struct SEntry;
    SEntry * Find(bCPropertyID const & a_ID) const;

    eCEntityAdmin        m_EntityAdmin;
    bTPtrArray<SEntry *> m_arrEntries;
    TSBool               m_bInitialised;
};

#endif
