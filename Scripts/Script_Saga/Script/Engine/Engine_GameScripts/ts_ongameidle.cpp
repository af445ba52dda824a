#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

// The game-life scripts that have nothing to do (the component calls them
// all the same): the end of a game, the pause around it, the keys at the
// game's start and the start items.

namespace
{
    std::intptr_t OnGameEnd(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnGamePauseStart(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnGamePauseProcess(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnGamePauseEnd(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnGameStartHandleInput(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t AssureGameStartItems(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegOnGameEnd("OnGameEnd", &OnGameEnd, __FILE__);
    gCScriptRegistration const s_RegOnGamePauseStart("OnGamePauseStart", &OnGamePauseStart, __FILE__);
    gCScriptRegistration const s_RegOnGamePauseProcess("OnGamePauseProcess", &OnGamePauseProcess, __FILE__);
    gCScriptRegistration const s_RegOnGamePauseEnd("OnGamePauseEnd", &OnGamePauseEnd, __FILE__);
    gCScriptRegistration const s_RegOnGameStartHandleInput("OnGameStartHandleInput", &OnGameStartHandleInput, __FILE__);
    gCScriptRegistration const s_RegAssureGameStartItems("AssureGameStartItems", &AssureGameStartItems, __FILE__);
} // namespace
