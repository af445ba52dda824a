/*
 * Flips the debug module's entity display and records the state read back after the change;
 * without a module, just the bare call is recorded.
 */
#include "engine/core/ts_debugmodule.h"
#include "platform/script/ts_panelkit.h"
#include "platform/script/ts_scriptlog.h"

void Panelkit::ToggleEntityDebug()
{
    eCDebugModule * pDebug = eCDebugModule::GetInstance();
    if (!pDebug)
    {
        ScriptLog::Record("ToggleEntityDebug", None, {});
        return;
    }
    pDebug->ShowEntities(!pDebug->IsVisibleEntities());
    ScriptLog::Record("ToggleEntityDebug", None, {pDebug->IsVisibleEntities() ? "1" : "0"});
}
