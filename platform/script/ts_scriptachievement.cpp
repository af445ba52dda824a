/*
 * Both hooks only write a log record under their own name, with the entity as its subject.
 */
#include "platform/script/ts_scriptachievement.h"

#include "platform/script/ts_scriptlog.h"

void Achievement::OnHandlePickpocket(Entity const & a_Thief)
{
    ScriptLog::Record("OnHandlePickpocket", a_Thief);
}

void Achievement::OnHandleNPCKilled(Entity const & a_Victim)
{
    ScriptLog::Record("OnHandleNPCKilled", a_Victim);
}
