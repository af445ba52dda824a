/*
 * Registers, copies, checks and runs three dialogue commands that change guard status, game events
 * and sectors. Properties are bound by name, and the setters wrap their writes in change
 * notifications that use the same names, so a rename has to be made in both places. Execute starts
 * a script state on its first call and answers true once the command is finished. The guard and
 * game event commands write their value in that same call, while the sector command leaves the
 * change to the script state and keeps waiting.
 */
#include "game/infos/ts_infocommandworldstate.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSetGuardStatus, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandSetGuardStatus, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    // Behind belongs to the NPC component alone; the default is the NPC
    // component's, the command's start value is set after binding.
    TS_PROPERTY_MEMBER(gCInfoCommandSetGuardStatus, m_enuGuardStatus, "GuardStatus", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEGuardStatus_Active", gEGuardStatus_Active)
        .AddEnumValue("gEGuardStatus_FirstWarnGiven", gEGuardStatus_FirstWarnGiven)
        .AddEnumValue("gEGuardStatus_SecondWarnGiven", gEGuardStatus_SecondWarnGiven)
        .AddEnumValue("gEGuardStatus_Inactive", gEGuardStatus_Inactive);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSetGameEvent, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandSetGameEvent, m_strGameEvent, "GameEvent", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSetSectorStatus, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandSetSectorStatus, m_strSectorName, "SectorName", "", "", bEPropertyType_Default, 0);
    // A new command holds false, so it asks for the sector to be disabled unless this property is
    // set.
    TS_PROPERTY_MEMBER(gCInfoCommandSetSectorStatus, m_bSectorEnabled, "SectorEnabled", "", "", bEPropertyType_Default,
                       0);
}

// --- SetGuardStatus -------------------------------------------------------------------

gCInfoCommandSetGuardStatus::gCInfoCommandSetGuardStatus()
{
    // As the class registry's binding leaves a new object.
    gCInfoCommandSetGuardStatus::PostInitializeProperties();
}

// CopyFrom brings over the properties. m_Target is not a bound property, so it is copied
// separately, here and in the assignment operator.
gCInfoCommandSetGuardStatus::gCInfoCommandSetGuardStatus(gCInfoCommandSetGuardStatus const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    m_Target = a_Source.m_Target;
}

gCInfoCommandSetGuardStatus & gCInfoCommandSetGuardStatus::operator=(gCInfoCommandSetGuardStatus const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Target = a_Source.m_Target;
    }
    return *this;
}

gCInfoCommandSetGuardStatus::~gCInfoCommandSetGuardStatus() = default;

bEResult gCInfoCommandSetGuardStatus::PostInitializeProperties()
{
    // Overwrites whatever status the object holds, so a call after set-up would lose a status
    // already set.
    m_enuGuardStatus = gEGuardStatus_Inactive;
    return gCInfoCommand::PostInitializeProperties();
}

gEInfoCommand gCInfoCommandSetGuardStatus::GetCommandType()
{
    return gEInfoCommand_SetGuardStatus;
}

eCEntityProxy & gCInfoCommandSetGuardStatus::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_InfoCommandResolveTarget(m_Target, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandSetGuardStatus::ResetProxies()
{
    // Only the proxy is emptied. The name in m_strEntity1 stays, so the next GetEntityProxy1 call
    // still has something to resolve from.
    m_Target.Clear();
}

void gCInfoCommandSetGuardStatus::Invalidate()
{
    m_Target.Clear();
}

bool gCInfoCommandSetGuardStatus::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // If the script state does not start, the command counts as finished and the guard status is
    // left alone. A resumed call skips the start and goes straight to the write.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    eCEntity *            pEntity = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    // An unresolved entity and a missing NPC component both end up as a null pSet. The kind check
    // comes before the static_cast because the cast does no checking of its own.
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_NPC) : nullptr;
    if (pSet && pSet->IsKindOf(&gCNPC_PS::GetThisType()))
        static_cast<gCNPC_PS *>(pSet)->SetGuardStatus(m_enuGuardStatus);
    return true;
}

bool gCInfoCommandSetGuardStatus::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    return g_InfoCommandCheckEntity1(a_strMessages, a_Info, m_strEntity1, "SetGuardStatus");
}

void gCInfoCommandSetGuardStatus::Destroy() {}

void gCInfoCommandSetGuardStatus::SetEntity1(bCString const & a_strValue)
{
    // The enter and exit calls surround the write and carry the bound name, since a handler tells
    // properties apart by that string, as the one in gCInfoCommandSetGameEvent does.
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandSetGuardStatus::SetGuardStatus(bTPropertyContainer<gEGuardStatus> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("GuardStatus", TSFalse);
    m_enuGuardStatus = a_enuValue;
    NotifyPropertyValueChangedExitEx("GuardStatus", TSFalse);
}

// --- SetGameEvent ---------------------------------------------------------------------

gCInfoCommandSetGameEvent::gCInfoCommandSetGameEvent() = default;

gCInfoCommandSetGameEvent::gCInfoCommandSetGameEvent(gCInfoCommandSetGameEvent const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandSetGameEvent & gCInfoCommandSetGameEvent::operator=(gCInfoCommandSetGameEvent const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandSetGameEvent::~gCInfoCommandSetGameEvent() = default;

TSBool gCInfoCommandSetGameEvent::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The null test comes first so that no string is built from a null name. SetGameEvent("
    // GateOpen\n") first stores the raw text, then this step cuts it to "GateOpen" before the base
    // handler runs. Blanks alone become an empty name, which IsValid rejects.
    if (a_pcName && bCString(a_pcName) == "GameEvent")
        m_strGameEvent.Trim(" \t\r\n\v\f");
    return gCInfoCommand::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

gEInfoCommand gCInfoCommandSetGameEvent::GetCommandType()
{
    return gEInfoCommand_SetGameEvent;
}

bool gCInfoCommandSetGameEvent::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    // Without the module or its system no variable is set, yet the command still finishes. A
    // variable that already exists goes back to 0.
    if (gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr)
        pSystem->SetGameVariable(m_strGameEvent, 0);
    return true;
}

bool gCInfoCommandSetGameEvent::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    if (!m_strGameEvent.IsEmpty())
        return true;
    a_strMessages += "Command 'SetGameEvent' requires a string to be inserted into GameEvent\n";
    return false;
}

void gCInfoCommandSetGameEvent::Destroy() {}

void gCInfoCommandSetGameEvent::SetGameEvent(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("GameEvent", TSFalse);
    m_strGameEvent = a_strValue;
    NotifyPropertyValueChangedExitEx("GameEvent", TSFalse);
}

// --- SetSectorStatus ------------------------------------------------------------------

gCInfoCommandSetSectorStatus::gCInfoCommandSetSectorStatus() = default;

gCInfoCommandSetSectorStatus::gCInfoCommandSetSectorStatus(gCInfoCommandSetSectorStatus const & a_Source)
    : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandSetSectorStatus & gCInfoCommandSetSectorStatus::operator=(gCInfoCommandSetSectorStatus const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandSetSectorStatus::~gCInfoCommandSetSectorStatus() = default;

gEInfoCommand gCInfoCommandSetSectorStatus::GetCommandType()
{
    return gEInfoCommand_SetSectorStatus;
}

gEInfoCommand gCInfoCommandSetSectorStatus::GetCommandTypeForScript()
{
    // The other two commands leave this method to the base class.
    return gEInfoCommand_SetSectorStatus;
}

bool gCInfoCommandSetSectorStatus::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // Completion comes from the script state, not from this return value. On the first call the
    // result is inverted: a state that starts gives false, so the command stays active, and one
    // that does not start gives true, which ends it without a sector change.
    if (a_bResumed)
        return false;
    // The script state sets the status and completes the command.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

bool gCInfoCommandSetSectorStatus::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    // With no current world the name cannot be looked up and is let through. The answer holds only
    // for the world current at the time of the call.
    if (!pWorld || pWorld->GetSector(m_strSectorName))
        return true;
    a_strMessages += bCString::GetFormattedString("Sector '%s' not found for command 'SetSectorStatus'\n",
                                                  m_strSectorName.GetText());
    return false;
}

void gCInfoCommandSetSectorStatus::Destroy() {}

void gCInfoCommandSetSectorStatus::SetSectorName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("SectorName", TSFalse);
    m_strSectorName = a_strValue;
    NotifyPropertyValueChangedExitEx("SectorName", TSFalse);
}

void gCInfoCommandSetSectorStatus::SetSectorEnabled(bool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("SectorEnabled", TSFalse);
    m_bSectorEnabled = a_bValue;
    NotifyPropertyValueChangedExitEx("SectorEnabled", TSFalse);
}
