#include "platform/script/ts_scriptevents.h"

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptlog.h"

void EffectSystem::StartEffect(bCString const & a_strName, Entity const & a_Entity)
{
    ScriptLog::Record("StartEffect", a_Entity, {a_strName.GetText()});
}

void Tutorial::StartEvent(bCString const & a_strName, bool a_bForce)
{
    ScriptLog::Record("StartEvent", None, {a_strName.GetText(), a_bForce ? "1" : "0"});
}

void Achievement::OnHandleNPCKilled(Entity const & a_Victim)
{
    ScriptLog::Record("OnHandleNPCKilled", a_Victim);
}

void EffectSystem::StartImageEffect(bCString const & a_strName, int a_iFirst, int a_iSecond, int a_iThird)
{
    ScriptLog::Record(
        "StartImageEffect", None,
        {a_strName.GetText(), std::to_string(a_iFirst), std::to_string(a_iSecond), std::to_string(a_iThird)});
}

void EffectSystem::StopImageEffect()
{
    ScriptLog::Record("StopImageEffect", None);
}

void World::Prefetch()
{
    ScriptLog::Record("Prefetch", None);
}
