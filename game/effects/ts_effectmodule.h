#ifndef TS_EFFECTMODULE_H_INCLUDED
#define TS_EFFECTMODULE_H_INCLUDED

// gCEffectModule: the component that owns the effect system: it makes it at
// Initialize and deletes it at Shutdown. The game does not start it yet (the
// effect work adds it); until then GetInstance answers null and nothing
// starts an effect.

#include "engine/core/ts_effectmodulebase.h"
#include "game_export.h"

class gCEffectSystem;

class GAME_EXPORT gCEffectModule : public eCEffectModuleBase
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectModule, eCEffectModuleBase)

public:
    // The registered effect module; null while there is none.
    static gCEffectModule * GetInstance();

    gCEffectModule();
    ~gCEffectModule() override;

public:
    bEResult Initialize() override;
    bEResult Shutdown() override;

    // The owned effect system; null before Initialize and after Shutdown.
    gCEffectSystem *     GetSystem() const { return m_pSystem; }
    eCEffectSystemBase * GetSystemBase() override;

protected:
    // Makes the system Initialize owns (a test gives its own).
    virtual gCEffectSystem * CreateSystem();

private:
    gCEffectSystem * m_pSystem = nullptr;
};

#endif
