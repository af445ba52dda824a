#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

namespace
{
    // Runs after every new, loaded or quick-loaded game has prefetched:
    // what the library keeps of a game (the player's pending actions, the
    // reaction being decided, the voice-line limiter, the torch) starts
    // afresh, and so do the pages and the keys.
    std::intptr_t OnGameInit(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_OnTorchReset("OnTorchReset");
        gSPlayerActionBuffer::Reset();
        gSAIReaction::GetCurrent().Reset();
        ResetVoiceLineMemory();
        Panelkit::Init();
        Input::GameReset();
        s_OnTorchReset(None, None);
        Entity::RestoreWorldTorch();
        return 1;
    }

    gCScriptRegistration const s_RegOnGameInit("OnGameInit", &OnGameInit, __FILE__);
} // namespace
