/*
 * Start and Stop only write a log record; for None they do nothing at all.
 */
#include "platform/script/ts_pseffect.h"

#include "platform/script/ts_scriptlog.h"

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
