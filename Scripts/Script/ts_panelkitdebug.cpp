/*
 * Flips the debug module's entity display and records the state read back afterwards; without the
 * module the entry carries no state.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/core/ts_debugmodule.h"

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
