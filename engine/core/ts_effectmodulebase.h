#ifndef TS_EFFECTMODULEBASE_H_INCLUDED
#define TS_EFFECTMODULEBASE_H_INCLUDED

// eCEffectModuleBase: the engine's interface of the game's effect module,
// which the game registers in the module registry under the class name
// "gCEffectModule". The engine looks it up by that name, checks that it is
// an eCEffectModuleBase and asks it for its effect system; a game without
// the module, or a module without a system, starts no effects.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine_export.h"

class eCEffectSystemBase;

class ENGINE_EXPORT eCEffectModuleBase : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCEffectModuleBase, eCEngineComponentBase)

public:
    // The class name the game's module registers under.
    static char const * const ms_pcModuleName;

    // The effect system; null while there is none.
    virtual eCEffectSystemBase * GetSystemBase();

    // The registered effect module of the process-wide registry; null when
    // there is none or the component of that name is no effect module.
    static eCEffectModuleBase * Find();
};

#endif
