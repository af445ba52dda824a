#include "Scripts/Script_Saga/Script/ts_scriptinit.h"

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

gSScriptRegistry * ScriptInit()
{
    static SRecord s_Record;
    return &s_Record.m_Registry;
}
