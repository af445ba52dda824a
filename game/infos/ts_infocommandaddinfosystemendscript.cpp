/*
 * Stores a script, two entity names and a number as editable properties and, when the command is
 * executed, hands them to the info system as one end-script record. Execute reaches the system
 * through the info module and only registers the record; the script itself is not run here. Copy
 * construction and assignment both go through CopyFrom, while the setters wrap each write in
 * change notifications under the property's registered name.
 */
#include "game/infos/ts_infocommandaddinfosystemendscript.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddInfoSystemEndScript, gCInfoCommand)
{
    // The name strings given here are the same ones the setters pass to the change notifications,
    // so a renamed property has to be renamed in both places.
    TS_PROPERTY_MEMBER(gCInfoCommandAddInfoSystemEndScript, m_Script, "Script", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAddInfoSystemEndScript, m_strSelf, "Self", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAddInfoSystemEndScript, m_strOther, "Other", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAddInfoSystemEndScript, m_iParam, "Param", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandAddInfoSystemEndScript::gCInfoCommandAddInfoSystemEndScript() = default;

gCInfoCommandAddInfoSystemEndScript::gCInfoCommandAddInfoSystemEndScript(
    gCInfoCommandAddInfoSystemEndScript const & a_Source)
    : gCInfoCommand()
{
    // The base was default-constructed, not copied from the source, so the property values arrive
    // through this call alone.
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandAddInfoSystemEndScript &
gCInfoCommandAddInfoSystemEndScript::operator=(gCInfoCommandAddInfoSystemEndScript const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandAddInfoSystemEndScript::~gCInfoCommandAddInfoSystemEndScript() = default;

gEInfoCommand gCInfoCommandAddInfoSystemEndScript::GetCommandType()
{
    return gEInfoCommand_AddInfoSystemEndScript;
}

// Gives "Param" its starting value only after the base has succeeded. On any other result m_iParam
// stays as it was and the base's result goes back to the caller unchanged.
bEResult gCInfoCommandAddInfoSystemEndScript::PostInitializeProperties()
{
    bEResult const enuResult = gCInfoCommand::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
        m_iParam = 0;
    return enuResult;
}

bool gCInfoCommandAddInfoSystemEndScript::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // A resumed run skips the state start and goes straight on to registering. On a first run a
    // state that cannot be started ends the command as done, with no record added.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    // A missing module and a missing system both end as a null pointer here, so the one test below
    // covers both.
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem)
        return true;
    gCInfoSystem::gSInfoSytemEndScript Record;
    // The names are passed on as text; no entity is looked up while the command runs.
    Record.m_Script     = m_Script;
    Record.m_strSelf    = m_strSelf;
    Record.m_strOther   = m_strOther;
    Record.m_iParameter = m_iParam;
    pSystem->AddInfoSystemEndScript(Record);
    return true;
}

bool gCInfoCommandAddInfoSystemEndScript::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandAddInfoSystemEndScript::Destroy() {}

void gCInfoCommandAddInfoSystemEndScript::SetScript(eCScriptProxyScript const & a_Value)
{
    // The write has to stand between the enter and the exit call, which must carry the same name.
    // Changes made through the reference from AccessScript send neither notification.
    NotifyPropertyValueChangedEnterEx("Script", TSFalse);
    m_Script = a_Value;
    NotifyPropertyValueChangedExitEx("Script", TSFalse);
}

void gCInfoCommandAddInfoSystemEndScript::SetSelf(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Self", TSFalse);
    m_strSelf = a_strValue;
    NotifyPropertyValueChangedExitEx("Self", TSFalse);
}

void gCInfoCommandAddInfoSystemEndScript::SetOther(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Other", TSFalse);
    m_strOther = a_strValue;
    NotifyPropertyValueChangedExitEx("Other", TSFalse);
}

void gCInfoCommandAddInfoSystemEndScript::SetParam(bTPropertyInt<0> const & a_iValue)
{
    NotifyPropertyValueChangedEnterEx("Param", TSFalse);
    m_iParam = a_iValue;
    NotifyPropertyValueChangedExitEx("Param", TSFalse);
}
