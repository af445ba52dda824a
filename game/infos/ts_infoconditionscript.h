#ifndef TS_INFOCONDITIONSCRIPT_H_INCLUDED
#define TS_INFOCONDITIONSCRIPT_H_INCLUDED

// gCInfoConditionScript: the script "ScriptName" answers other than 0 for
// the entities of the keywords "Self" and "Other" ("player", "npc" or a
// name; none when it designates nothing) and "Param". The entities are
// resolved once and kept until they are gone or ResetProxies; the script is
// bound on first use and kept, also when the name changes. No script of
// the name: not satisfied. The caches are copied with the condition, not
// by Clone.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionScript : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionScript, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionScript)
    // IsValid: no checks, always valid.

public:
    eCEntityProxy & GetEntityProxy1(gCInfo const & a_Info);
    eCEntityProxy & GetEntityProxy2(gCInfo const & a_Info);
    void            ResetProxies();
    bEResult        PostInitializeProperties() override; // Param -1

public:
    TS_COMPONENT_PROPERTY(bCString, ScriptName, m_strScriptName)
    TS_COMPONENT_PROPERTY(bCString, Self, m_strSelf)
    TS_COMPONENT_PROPERTY(bCString, Other, m_strOther)
    TS_COMPONENT_PROPERTY(TSI32, Param, m_iParam)

private:
    bCString            m_strScriptName;
    bCString            m_strSelf;
    bCString            m_strOther;
    TSI32               m_iParam = 0;
    eCEntityProxy       m_SelfProxy;
    eCEntityProxy       m_OtherProxy;
    eCScriptProxyScript m_Script;
};

#endif
