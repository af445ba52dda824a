#include "Scripts/Script/ts_pseffect.h"

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"

void PSEffect::Start()
{
    if (m_Entity != None)
        ScriptLog::Record("PSEffect.Start", m_Entity);
}

void PSEffect::Stop()
{
    if (m_Entity != None)
        ScriptLog::Record("PSEffect.Stop", m_Entity);
}

void PSEffect::StopRuntimeEffect(bCString const & a_strName, bool a_bAtOnce)
{
    if (m_Entity != None)
        ScriptLog::Record("StopRuntimeEffect", m_Entity, {a_strName.GetText(), a_bAtOnce ? "1" : "0"});
}
