#ifndef TS_DUMMYCOLLECTORADMIN_H_INCLUDED
#define TS_DUMMYCOLLECTORADMIN_H_INCLUDED

// gCDummyCollectorAdmin: the editor's collector of navigation dummies. Only
// what the application calls is here: it hears that the workspace goes, and
// holds no dummies to let go of yet.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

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

private:
    TSI32 m_iWorkspaceDestroyed = 0;
};

#endif
