#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

namespace
{
    // Runs after a new game, right after OnGameInit. The chapter start, the
    // autosave request, the trade inventories and the chapter effects it
    // starts lean on story scripts and entity wrappers the library does not
    // have yet; until they are there, the script only answers the call.
    TSI32 OnGameStart(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegOnGameStart("OnGameStart", &OnGameStart, __FILE__);
} // namespace
