#ifndef TS_EFFECTMODULE_H_INCLUDED
#define TS_EFFECTMODULE_H_INCLUDED

// gCEffectModule: the component that owns the effect system (level 40). It
// makes the system at Initialize, reads the effect library at
// PostInitialize, applies the quality option at ApplyConfiguration,
// advances every running effect by the frame time each processed frame
// (processor priority 112, mask 16: normal play and the settling after a
// load) and deletes the system at Shutdown. It stores nothing in save
// games: running effects are never saved. GetInstance is null while there
// is no module.

#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class gCEffectSystem;

class GAME_EXPORT gCEffectModule : public eCEffectModuleBase
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectModule, eCEffectModuleBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 112;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

public:
    // The registered effect module; null while there is none.
    static gCEffectModule * GetInstance();

    gCEffectModule();
    ~gCEffectModule() override;

public:
    bEResult Initialize() override;
    bEResult PostInitialize() override; // reads the library
    bEResult Shutdown() override;
    void     ApplyConfiguration() override;
    void     Process() override; // the frame time to the system

    // The owned effect system; null before Initialize and after Shutdown.
    gCEffectSystem *     GetSystem() const { return m_pSystem; }
    eCEffectSystemBase * GetSystemBase() override;
    // Hands the module another system (it owns it from now on) and gives
    // the one it held back to the caller, who deletes it (a test puts its
    // own in place in the running game's module).
    gCEffectSystem * ReplaceSystem(gCEffectSystem * a_pSystem);

protected:
    // Makes the system Initialize owns (a test gives its own).
    virtual gCEffectSystem * CreateSystem();
    void                     Invalidate() { m_pSystem = nullptr; }

private:
    eTOwnedProcessible<gCEffectModule> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    gCEffectSystem *                   m_pSystem = nullptr;
};

#endif
