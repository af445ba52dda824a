#ifndef TS_DUMMYCOLLECTORADMIN_H_INCLUDED
#define TS_DUMMYCOLLECTORADMIN_H_INCLUDED

// gCDummyCollectorAdmin: the editor's collector of navigation dummies. Only
// what the application and the navigation components call is here: it hears
// that the workspace goes, that an entity leaves the collections and that an
// entity moved; it holds no collections or dummies to update yet, so each
// call is only counted.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class eCDynamicEntity;

class GAME_EXPORT gCDummyCollectorAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDummyCollectorAdmin, eCEngineComponentBase)

public:
    // Null while the application is not initialised or the admin is absent.
    static gCDummyCollectorAdmin * GetInstance();

    // Registers with the module registry (level 40).
    gCDummyCollectorAdmin();
    ~gCDummyCollectorAdmin() override;

public:
    TSU16 GetVersion() const override; // 1

    // The workspace goes: the collected dummies go with it. Counts the calls.
    virtual void OnDestroyWorkspace();
    TSI32        GetWorkspaceDestroyedCount() const { return m_iWorkspaceDestroyed; }

    // The entity leaves every collection together with its dummies.
    virtual void RemoveEntity(eCDynamicEntity & a_Entity);
    TSI32        GetRemovedEntityCount() const { return m_iEntitiesRemoved; }
    // Every collection follows the entity's new world matrix.
    virtual void OnUpdatedWorldMatrix(eCDynamicEntity & a_Entity);

private:
    TSI32 m_iWorkspaceDestroyed = 0;
    TSI32 m_iEntitiesRemoved    = 0;
};

#endif
