#ifndef TS_INFOMODULE_H_INCLUDED
#define TS_INFOMODULE_H_INCLUDED

// gCInfoModule: the component (level 40) that owns the info system and ties
// it to the engine: it makes the system at Initialize and deletes it at
// Shutdown, drives it once a frame through its processor (priority 48,
// mask 16), writes it into save games after the component's own (empty)
// data and offers the "Infos" statistics page with its "GameVariables"
// list. The game makes it at start-up; GetInstance answers null while the
// application is not initialised, and callers then do without an info
// system.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class gCInfoSystem;

class GAME_EXPORT gCInfoModule : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoModule, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 48;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

    // Null while the application is not initialised or without the module.
    static gCInfoModule * GetInstance();

    // Registers with the module registry (level 40) and its processor with
    // the engine's.
    gCInfoModule();
    ~gCInfoModule() override;

public:
    bEResult Initialize() override;
    bEResult PostInitialize() override; // success, nothing else
    bEResult Shutdown() override;
    bEResult WorldActivate() override; // success, nothing else
    // The info system's frame, when there is one.
    void Process() override;
    // The "Infos" text (counts of infos, running infos, available infos and
    // notes) with its "GameVariables" list (number, name, value).
    eCStatistic * CreateStatistics() override;

    // The owned info system; null before Initialize and after Shutdown.
    gCInfoSystem * GetSystem() const { return m_pSystem; }

protected:
    // The component's data, then the info system's block when there is one
    // (its result); success without a system.
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;

private:
    eTOwnedProcessible<gCInfoModule> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    gCInfoSystem *                   m_pSystem = nullptr;
};

#endif
