/*
 * Tutorial calls concern no entity, so they are logged against None; StartEvent("Intro", true)
 * gives "StartEvent:None:Intro:1".
 */
#include "platform/script/ts_scriptevents.h"

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptlog.h"

void Tutorial::StartEvent(bCString const & a_strName, bool a_bForce)
{
    ScriptLog::Record("StartEvent", None, {a_strName.GetText(), a_bForce ? "1" : "0"});
}

void Tutorial::StopCurrentEvent()
{
    ScriptLog::Record("StopCurrentEvent", None);
}
