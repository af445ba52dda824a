#ifndef TS_HUDMODULE2_H_INCLUDED
#define TS_HUDMODULE2_H_INCLUDED

// gCHudModule2: the component (level 40) that owns the HUD system: it makes
// it at Initialize and deletes it at Shutdown. The game does not start it
// yet (the HUD's own work adds it with its windows); until then
// GetInstance answers null and the dialogue opens and closes no page.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class gCHudSystem2;

class GAME_EXPORT gCHudModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCHudModule2, eCEngineComponentBase)

public:
    // Null while the application is not initialised or without the module.
    static gCHudModule2 * GetInstance();

    gCHudModule2();
    ~gCHudModule2() override;

public:
    bEResult Initialize() override;
    bEResult Shutdown() override;

    // The owned HUD system; null before Initialize and after Shutdown.
    gCHudSystem2 * GetSystem() const { return m_pSystem; }

private:
    gCHudSystem2 * m_pSystem = nullptr;
};

#endif
