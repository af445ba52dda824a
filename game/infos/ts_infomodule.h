#ifndef TS_INFOMODULE_H_INCLUDED
#define TS_INFOMODULE_H_INCLUDED

// gCInfoModule: the component (level 40) that owns the info system: it makes
// it at Initialize and deletes it at Shutdown. The game does not start it
// yet (the dialogue issue adds it to the start-up list with its per-frame
// work, statistics and save chunk): until then GetInstance answers null and
// its callers do without an info system.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class gCInfoSystem;

class GAME_EXPORT gCInfoModule : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoModule, eCEngineComponentBase)

public:
    // Null while the application is not initialised or without the module.
    static gCInfoModule * GetInstance();

    // Registers with the module registry (level 40).
    gCInfoModule();
    ~gCInfoModule() override;

public:
    bEResult Initialize() override;
    bEResult Shutdown() override;

    // The owned info system; null before Initialize and after Shutdown.
    gCInfoSystem * GetSystem() const { return m_pSystem; }

private:
    gCInfoSystem * m_pSystem = nullptr;
};

#endif
