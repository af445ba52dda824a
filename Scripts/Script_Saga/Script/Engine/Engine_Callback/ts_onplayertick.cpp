#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

namespace
{
    // The session calls it once a frame with the player as self. The music
    // situation it hands on to is not part of the library yet; until it is,
    // the script only answers the call.
    TSI32 OnPlayerTick(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegOnPlayerTick("OnPlayerTick", &OnPlayerTick, __FILE__);
} // namespace
