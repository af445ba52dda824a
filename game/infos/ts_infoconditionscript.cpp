/*
 * Runs a script as the condition's test. IsSatisfied turns the two keywords into entities through
 * cached proxies, binds the script if that has not happened yet, and calls it with both entities
 * and the number. The proxies and the script binding are state that outlives a test, so a later
 * change of a keyword or of the script name does not reach what is already bound.
 */
#include "game/infos/ts_infoconditionscript.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/infos/ts_info.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionScript, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionScript, m_strScriptName, "ScriptName");
    TS_PROPERTY_MEMBER(gCInfoConditionScript, m_strSelf, "Self");
    TS_PROPERTY_MEMBER(gCInfoConditionScript, m_strOther, "Other");
    TS_PROPERTY_MEMBER(gCInfoConditionScript, m_iParam, "Param");
}

gCInfoConditionScript::gCInfoConditionScript()
{
    // As the class registry's binding leaves a new object.
    gCInfoConditionScript::PostInitializeProperties();
}

gCInfoConditionScript::gCInfoConditionScript(gCInfoConditionScript const & a_Source) : gCInfoCondition()
{
    // The proxies and the script are not registered as properties, so they are copied by hand
    // after CopyFrom.
    CopyFrom(a_Source, TSFalse);
    m_SelfProxy  = a_Source.m_SelfProxy;
    m_OtherProxy = a_Source.m_OtherProxy;
    m_Script     = a_Source.m_Script;
}

gCInfoConditionScript & gCInfoConditionScript::operator=(gCInfoConditionScript const & a_Source)
{
    // Assigning an object to itself skips the copying altogether.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SelfProxy  = a_Source.m_SelfProxy;
        m_OtherProxy = a_Source.m_OtherProxy;
        m_Script     = a_Source.m_Script;
    }
    return *this;
}

gCInfoConditionScript::~gCInfoConditionScript() = default;

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionScript)

bEResult gCInfoConditionScript::PostInitializeProperties()
{
    // Replaces the 0 of the member's initializer.
    m_iParam = -1;
    return bEResult_Ok;
}

namespace
{
    eCEntityProxy & BindKeyword(eCEntityProxy & a_Proxy, bCString const & a_strKeyword, gCInfo const & a_Info)
    {
        // Looks the keyword up only while the proxy has no entity. A keyword that finds nothing is
        // therefore tried again at the next test, and an empty one is never looked up.
        if (!a_Proxy.GetEntity() && !a_strKeyword.IsEmpty())
            a_Proxy.SetEntity(a_Info.GetEntityByKeyword(a_strKeyword));
        return a_Proxy;
    }

    eCEntity * AsGeometry(eCEntity * a_pEntity)
    {
        // An entity without a geometry part is treated as none.
        return a_pEntity && a_pEntity->QueryGeometryEntity() ? a_pEntity : nullptr;
    }
} // namespace

eCEntityProxy & gCInfoConditionScript::GetEntityProxy1(gCInfo const & a_Info)
{
    return BindKeyword(m_SelfProxy, m_strSelf, a_Info);
}

eCEntityProxy & gCInfoConditionScript::GetEntityProxy2(gCInfo const & a_Info)
{
    return BindKeyword(m_OtherProxy, m_strOther, a_Info);
}

void gCInfoConditionScript::ResetProxies()
{
    // After this the next test looks both keywords up again; the script binding stays.
    m_SelfProxy.Clear();
    m_OtherProxy.Clear();
}

bool gCInfoConditionScript::IsSatisfied(gCInfo const & a_Info)
{
    // Either entity may be null here; the script is called all the same and has to cope with it.
    eCEntity * pSelf  = AsGeometry(GetEntityProxy1(a_Info).GetEntity());
    eCEntity * pOther = AsGeometry(GetEntityProxy2(a_Info).GetEntity());
    // Bound once; an unbound name answers 0 through the script admin.
    if (!m_Script.IsValid())
        m_Script.SetScript(m_strScriptName);
    if (!m_Script.IsValid())
        return false;
    // Any answer but 0 holds, a negative one included.
    return m_Script(pSelf, pOther, m_iParam) != 0;
}
