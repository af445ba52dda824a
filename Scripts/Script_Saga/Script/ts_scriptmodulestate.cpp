/*
 * Keeps one lazily built state object.
 */
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"

ScriptModuleState & ScriptModuleState::Get()
{
    static ScriptModuleState s_State;
    return s_State;
}

void ScriptModuleState::Reset()
{
    // Assigned in place: references obtained from Get stay valid.
    Get() = ScriptModuleState();
}
