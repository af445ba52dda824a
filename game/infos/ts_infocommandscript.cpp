/*
 * Lets a dialogue call scripts, through two commands. RunScript calls its script itself inside
 * Execute and is finished in the same step, whereas RunAIScript only starts the script state and
 * stays unfinished until that state completes it. Both turn the keywords Self and Other into
 * entities held in proxies, which are filled on demand and emptied by ResetProxies. They treat an
 * empty Other differently: RunAIScript falls back to the other dialogue partner, while RunScript
 * passes the empty keyword to the resolver. RunScript can also take Other as the name of a
 * template.
 */
#include "game/infos/ts_infocommandscript.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/session/ts_session.h"

// The setters pass these same names with their change notifications, so a renaming has to cover
// both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRunScript, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRunScript, m_Script, "Script", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRunScript, m_strSelf, "Self", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRunScript, m_strOther, "Other", "", "", bEPropertyType_Default, 0);
    // OtherType decides how Execute reads Other: as an entity keyword of the dialogue or as a
    // template name. Entity is made the default before the member is registered.
    bTPropertyContainer<gEOtherType>::SetDefault(gEOtherType_Entity);
    TS_PROPERTY_MEMBER(gCInfoCommandRunScript, m_enuOtherType, "OtherType", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEOtherType_TemplateEntity", gEOtherType_TemplateEntity)
        .AddEnumValue("gEOtherType_Entity", gEOtherType_Entity);
    TS_PROPERTY_MEMBER(gCInfoCommandRunScript, m_iParam, "Param", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRunAIScript, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRunAIScript, m_strAIScriptName, "AIScriptName", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRunAIScript, m_strSelf, "Self", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRunAIScript, m_strOther, "Other", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRunAIScript, m_iParam, "Param", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // The entity as a geometry entity; null for any other kind.
    eCEntity * g_RunScriptGeometry(eCEntity * a_pEntity)
    {
        // The null test must stay first, since the kind is asked through the pointer.
        return a_pEntity && a_pEntity->IsKindOf(&eCGeometryEntity::GetThisType()) ? a_pEntity : nullptr;
    }
} // namespace

// --- RunScript ------------------------------------------------------------------------

gCInfoCommandRunScript::gCInfoCommandRunScript() = default;

gCInfoCommandRunScript::gCInfoCommandRunScript(gCInfoCommandRunScript const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // CopyFrom handles the registered properties; the three proxies are not among them and are
    // carried over by hand, so a copy starts with what the source has already resolved.
    m_SelfProxy     = a_Source.m_SelfProxy;
    m_OtherProxy    = a_Source.m_OtherProxy;
    m_OtherTemplate = a_Source.m_OtherTemplate;
}

gCInfoCommandRunScript & gCInfoCommandRunScript::operator=(gCInfoCommandRunScript const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SelfProxy     = a_Source.m_SelfProxy;
        m_OtherProxy    = a_Source.m_OtherProxy;
        m_OtherTemplate = a_Source.m_OtherTemplate;
    }
    return *this;
}

gCInfoCommandRunScript::~gCInfoCommandRunScript() = default;

// The base class goes first and its failure is passed on unchanged; Param is set to 0 only after
// success.
bEResult gCInfoCommandRunScript::PostInitializeProperties()
{
    bEResult const enuResult = gCInfoCommand::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
        m_iParam = 0;
    return enuResult;
}

gEInfoCommand gCInfoCommandRunScript::GetCommandType()
{
    return gEInfoCommand_RunScript;
}

eCEntityProxy & gCInfoCommandRunScript::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_SelfProxy, m_strSelf, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandRunScript::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_OtherProxy, m_strOther, a_RuntimeInfo);
}

void gCInfoCommandRunScript::ResetProxies()
{
    m_SelfProxy.Clear();
    m_OtherProxy.Clear();
}

void gCInfoCommandRunScript::Invalidate()
{
    ResetProxies();
}

bool gCInfoCommandRunScript::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // The first call starts the state and goes on to the script in the same step; a resumed one
    // skips the start. If the state does not start, the script is not called and the command still
    // ends.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // A Self that is no geometry entity becomes null, and the script is called all the same, so a
    // script used here has to expect null for Self and for Other.
    eCEntity * pSelf  = g_RunScriptGeometry(GetEntityProxy1(a_RuntimeInfo).GetEntity());
    eCEntity * pOther = nullptr;
    if (m_enuOtherType == gEOtherType_Entity)
        pOther = g_RunScriptGeometry(GetEntityProxy2(a_RuntimeInfo).GetEntity());
    else if (m_enuOtherType == gEOtherType_TemplateEntity)
    {
        // The name is looked up only while the template proxy has no valid ID, so later runs reuse
        // the template. An empty name skips the lookup. Unlike an entity, the template is not
        // filtered by kind.
        if (!m_OtherTemplate.IsEntityIDValid() && !m_strOther.IsEmpty())
            m_OtherTemplate.SetEntity(m_strOther);
        pOther = m_OtherTemplate.GetEntity();
    }
    // An invalid script is skipped and the command still finishes; the result of the call is not
    // used. Param travels as a pointer-sized integer: 7 is passed as the number 7, not as the
    // address of a variable.
    if (m_Script.IsValid())
        m_Script.CallScript(pSelf, pOther, static_cast<std::intptr_t>(m_iParam.GetValue()));
    return true;
}

// Nothing is checked, so an invalid script or an unknown keyword is met only when Execute runs.
bool gCInfoCommandRunScript::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandRunScript::Destroy() {}

// As in the setters below, the enter notification precedes the assignment and the exit
// notification follows it, so listeners can tell the old value from the new one.
void gCInfoCommandRunScript::SetScript(eCScriptProxyScript const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Script", TSFalse);
    m_Script = a_Value;
    NotifyPropertyValueChangedExitEx("Script", TSFalse);
}

void gCInfoCommandRunScript::SetSelf(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Self", TSFalse);
    m_strSelf = a_strValue;
    NotifyPropertyValueChangedExitEx("Self", TSFalse);
}

void gCInfoCommandRunScript::SetOther(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Other", TSFalse);
    m_strOther = a_strValue;
    NotifyPropertyValueChangedExitEx("Other", TSFalse);
}

// Only the reading of Other changes; m_strOther keeps its text, which Execute then takes as a
// template name instead of a keyword, or the reverse.
void gCInfoCommandRunScript::SetOtherType(bTPropertyContainer<gEOtherType> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("OtherType", TSFalse);
    m_enuOtherType = a_enuValue;
    NotifyPropertyValueChangedExitEx("OtherType", TSFalse);
}

void gCInfoCommandRunScript::SetParam(bTPropertyInt<0> const & a_iValue)
{
    NotifyPropertyValueChangedEnterEx("Param", TSFalse);
    m_iParam = a_iValue;
    NotifyPropertyValueChangedExitEx("Param", TSFalse);
}

// --- RunAIScript ----------------------------------------------------------------------

gCInfoCommandRunAIScript::gCInfoCommandRunAIScript() = default;

gCInfoCommandRunAIScript::gCInfoCommandRunAIScript(gCInfoCommandRunAIScript const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // The same split as in RunScript, with two proxies because this command has no template.
    m_SelfProxy  = a_Source.m_SelfProxy;
    m_OtherProxy = a_Source.m_OtherProxy;
}

gCInfoCommandRunAIScript & gCInfoCommandRunAIScript::operator=(gCInfoCommandRunAIScript const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_SelfProxy  = a_Source.m_SelfProxy;
        m_OtherProxy = a_Source.m_OtherProxy;
    }
    return *this;
}

gCInfoCommandRunAIScript::~gCInfoCommandRunAIScript() = default;

gEInfoCommand gCInfoCommandRunAIScript::GetCommandType()
{
    return gEInfoCommand_RunAIScript;
}

gEInfoCommand gCInfoCommandRunAIScript::GetCommandTypeForScript()
{
    return gEInfoCommand_RunAIScript;
}

eCEntityProxy & gCInfoCommandRunAIScript::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_SelfProxy, m_strSelf, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandRunAIScript::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // A cached or named Other goes to the resolver; the fallback below is reached only when the
    // keyword is empty and no entity is cached.
    if (m_OtherProxy.GetEntity() || !m_strOther.IsEmpty())
        return g_InfoCommandResolveTarget(m_OtherProxy, m_strOther, a_RuntimeInfo);
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    // Without the module or its info system no partner is chosen, and the proxy is returned
    // without an entity.
    if (!pModule || !pModule->GetSystem())
        return m_OtherProxy;
    // The other partner of "Self": "npc" when Self is the player.
    gCSession * pSession = gCSession::GetInstance();
    eCEntity *  pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    // The test of pPlayer keeps a missing player from matching a Self that was not found, since
    // two nulls would compare equal. Self "player" gives "npc" as Other; Self "npc", or any entity
    // but the player, gives "player".
    bool const  bPlayer  = pPlayer && pPlayer == a_RuntimeInfo.GetEntityByKeyword(m_strSelf);
    // The partner is stored in the proxy, so later calls leave through the first branch for as
    // long as the entity is there.
    m_OtherProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(bCString(bPlayer ? g_pcInfoNPC : g_pcInfoPlayer)));
    return m_OtherProxy;
}

void gCInfoCommandRunAIScript::ResetProxies()
{
    m_SelfProxy.Clear();
    m_OtherProxy.Clear();
}

void gCInfoCommandRunAIScript::Invalidate()
{
    ResetProxies();
}

// The result is the inverse of the start: a started state gives false, so the command stays open,
// and a failed start gives true, so the dialogue goes on without the AI function.
bool gCInfoCommandRunAIScript::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // A resumed call must not start the state a second time; it only answers that the command is
    // still running.
    if (a_bResumed)
        return false;
    // Called for its effect on m_SelfProxy, so that Self has been looked up before the state takes
    // over.
    GetEntityProxy1(a_RuntimeInfo);
    // The script state runs the AI function and completes the command.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

// As in RunScript nothing is checked: an unknown AIScriptName is not reported here.
bool gCInfoCommandRunAIScript::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandRunAIScript::Destroy() {}

// Stores the name only; no function is looked up at this point.
void gCInfoCommandRunAIScript::SetAIScriptName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("AIScriptName", TSFalse);
    m_strAIScriptName = a_strValue;
    NotifyPropertyValueChangedExitEx("AIScriptName", TSFalse);
}

void gCInfoCommandRunAIScript::SetSelf(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Self", TSFalse);
    m_strSelf = a_strValue;
    NotifyPropertyValueChangedExitEx("Self", TSFalse);
}

void gCInfoCommandRunAIScript::SetOther(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Other", TSFalse);
    m_strOther = a_strValue;
    NotifyPropertyValueChangedExitEx("Other", TSFalse);
}

// The parameter type bTPropertyInt<-1> is distinct from the bTPropertyInt<0> of RunScript, so the
// two SetParam methods do not share a signature.
void gCInfoCommandRunAIScript::SetParam(bTPropertyInt<-1> const & a_iValue)
{
    NotifyPropertyValueChangedEnterEx("Param", TSFalse);
    m_iParam = a_iValue;
    NotifyPropertyValueChangedExitEx("Param", TSFalse);
}
