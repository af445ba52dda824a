#include "platform/script/ts_scripteffectsystem.h"

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptlog.h"

// Only writes a log record, with the entity as subject and the effect name as its one value.
void EffectSystem::StartEffect(bCString const & a_strEffect, Entity const & a_Entity)
{
    ScriptLog::Record("StartEffect", a_Entity, {a_strEffect.GetText()});
}
