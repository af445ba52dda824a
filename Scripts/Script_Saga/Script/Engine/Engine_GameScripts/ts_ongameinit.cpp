#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

namespace
{
    // Runs after every new, loaded or quick-loaded game has prefetched. The
    // module-wide state it resets (action buffer, reaction record, voice-line
    // limiter, torch) and the GUI and input objects it initialises are not
    // part of the library yet; until they are, the script only answers the
    // call, so the program finds it bound.
    TSI32 OnGameInit(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegOnGameInit("OnGameInit", &OnGameInit, __FILE__);
} // namespace
