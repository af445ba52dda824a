#include "Scripts/Script_Saga/Script/ts_scriptinit.h"

#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "engine/core/ts_configadmin.h"

namespace
{
    // The record and its teardown at library exit: scripts, AI callbacks,
    // AI functions, AI states.
    struct SRecord
    {
        gSScriptRegistry m_Registry{};
        ~SRecord() { m_Registry.Destroy(); }
    };

    // The autosave setting on in the global layer when no layer holds it
    // (a layer holding any text keeps it, whatever it reads as).
    void AssureAutoSaveOption()
    {
        eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
        bCString        strValue;
        if (!Config.GetValue<bCString>(bCString("/Game/AutoSave"), strValue, bCString()))
            Config.SetValue<bool>(eECfgLayer_Global, bCString("/Game/AutoSave"), true);
    }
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
    AssureAutoSaveOption();
    gCScriptModuleReset::ResetAll();
    return g_GetScriptRegistry();
}
