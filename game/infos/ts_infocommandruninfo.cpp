/*
 * Ends the running info by choosing its successor: Execute starts the selection state, then hands
 * the stored name to the info system. The command resolves no entities, so its one registered
 * property is all the state it adds.
 */
#include "game/infos/ts_infocommandruninfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRunInfo, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRunInfo, m_strInfo, "Info", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandRunInfo::gCInfoCommandRunInfo() = default;

gCInfoCommandRunInfo::gCInfoCommandRunInfo(gCInfoCommandRunInfo const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandRunInfo & gCInfoCommandRunInfo::operator=(gCInfoCommandRunInfo const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandRunInfo::~gCInfoCommandRunInfo() = default;

gEInfoCommand gCInfoCommandRunInfo::GetCommandType()
{
    return gEInfoCommand_RunInfo;
}

bool gCInfoCommandRunInfo::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // A resumed call skips the start and goes straight to forcing the info. If the state cannot be
    // started, the command counts as finished and no next info is forced.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_SelectInfo")))
        return true;
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    if (gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr)
        pSystem->ForceAsNextInfo(m_strInfo);
    return true;
}

// The name is not looked up here, so an empty or unknown one passes too.
bool gCInfoCommandRunInfo::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandRunInfo::Destroy() {}

void gCInfoCommandRunInfo::SetInfo(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Info", TSFalse);
    m_strInfo = a_strValue;
    NotifyPropertyValueChangedExitEx("Info", TSFalse);
}
