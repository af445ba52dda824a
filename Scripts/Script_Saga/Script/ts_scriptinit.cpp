#include "Scripts/Script_Saga/Script/ts_scriptinit.h"

#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"

namespace
{
    // The record and its teardown at library exit: scripts, AI callbacks,
    // AI functions, AI states.
    struct SRecord
    {
        gSScriptRegistry m_Registry{};
        ~SRecord() { m_Registry.Destroy(); }
    };
} // namespace

gSScriptRegistry * g_GetScriptRegistry()
{
    static SRecord s_Record;
    return &s_Record.m_Registry;
}

gSScriptRegistry * ScriptInit()
{
    // The options the library reads, with their defaults where no layer
    // holds them.
    g_AssureDamageDifficulty();
    gCScriptModuleReset::ResetAll();
    return g_GetScriptRegistry();
}
