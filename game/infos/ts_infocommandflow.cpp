/*
 * Implements three commands that finish within a single Execute call: every path returns true,
 * including those where nothing could be done. Back and ClearGameEvent first start the script
 * state and then change the info system, which they look up anew on each run; Description only
 * starts the state and otherwise serves as the holder of a text. Values enter through the setters,
 * which wrap the assignment in an enter and an exit notification, or through CopyFrom when a
 * command is copied. IsValid is a separate check that Execute does not call.
 */
#include "game/infos/ts_infocommandflow.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

namespace
{
    // Null when there is no module, and otherwise whatever the module holds, so callers must test
    // the result. Nothing is cached, which keeps a command from holding on to a system that has
    // since been replaced.
    gCInfoSystem * InfoCommandFlowSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }
} // namespace

// Description

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandDescription, gCInfoCommand)
{
    // The name given here is repeated as a literal in SetText and HandleDeprecatedProperty, so all
    // three have to change together.
    TS_PROPERTY_MEMBER(gCInfoCommandDescription, m_Text, "Text", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandDescription::gCInfoCommandDescription() = default;

// The base is default constructed on purpose rather than copied; CopyFrom then transfers the
// values into an object that is already complete.
gCInfoCommandDescription::gCInfoCommandDescription(gCInfoCommandDescription const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandDescription & gCInfoCommandDescription::operator=(gCInfoCommandDescription const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandDescription::~gCInfoCommandDescription() = default;

void gCInfoCommandDescription::Destroy() {}

TSBool gCInfoCommandDescription::HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                          bCIStream & a_Stream)
{
    // Both the name and the stored type must match. "Text" with any other type name returns
    // TSFalse before the stream is touched, so the read position is unchanged for whoever handles
    // it next.
    if (!(a_strName == "Text") || !(a_strTypeName == "eCLocString"))
        return TSFalse;
    // The qualified call picks the base class reader without virtual dispatch, so the data is read
    // in the old type's layout whatever gCInfoLocString itself defines.
    m_Text.eCLocString::Read(a_Stream);
    return TSTrue;
}

gEInfoCommand gCInfoCommandDescription::GetCommandType()
{
    return gEInfoCommand_Description;
}

void gCInfoCommandDescription::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    // This has to come before GetID, or the array would receive the key from before the
    // generation. Collecting keys can therefore modify the command. The array is only added to,
    // not emptied.
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

bool gCInfoCommandDescription::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The result is ignored because no later step depends on it, unlike in the two commands below.
    if (!a_bResumed)
        StartScriptState(bCString("IS_2_Running_ProcessInfo"));
    return true;
}

bool gCInfoCommandDescription::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    if (m_Text.ExistsID())
        return true;
    a_strMessages += bCString::GetFormattedString(
        "Text-ID '%s' for command 'Description' doesn't exist in string table\n", m_Text.GetID().GetText());
    return false;
}

void gCInfoCommandDescription::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}

// Back

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandBack, gCInfoCommand) {}

gCInfoCommandBack::gCInfoCommandBack() = default;

gCInfoCommandBack::gCInfoCommandBack(gCInfoCommandBack const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandBack & gCInfoCommandBack::operator=(gCInfoCommandBack const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandBack::~gCInfoCommandBack() = default;

void gCInfoCommandBack::Destroy() {}

gEInfoCommand gCInfoCommandBack::GetCommandType()
{
    return gEInfoCommand_Back;
}

bool gCInfoCommandBack::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The order of the operands matters: on a resumed call the && stops at the first one, so the
    // state is not started a second time and the code goes straight on to the action.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // Without a system the command still counts as finished, so it is not held open waiting for
    // one.
    if (gCInfoSystem * pSystem = InfoCommandFlowSystem())
        pSystem->SetChildMode(false);
    return true;
}

bool gCInfoCommandBack::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

// ClearGameEvent

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandClearGameEvent, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandClearGameEvent, m_strGameEvent, "GameEvent", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandClearGameEvent::gCInfoCommandClearGameEvent() = default;

gCInfoCommandClearGameEvent::gCInfoCommandClearGameEvent(gCInfoCommandClearGameEvent const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandClearGameEvent & gCInfoCommandClearGameEvent::operator=(gCInfoCommandClearGameEvent const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandClearGameEvent::~gCInfoCommandClearGameEvent() = default;

void gCInfoCommandClearGameEvent::Destroy() {}

TSBool gCInfoCommandClearGameEvent::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // A name read from a document stays as it was stored.
    if (!a_bFromStream && a_pcName && bCString(a_pcName) == "GameEvent")
    {
        m_strGameEvent.TrimLeft();
        m_strGameEvent.TrimRight();
    }
    return gCInfoCommand::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

gEInfoCommand gCInfoCommandClearGameEvent::GetCommandType()
{
    return gEInfoCommand_ClearGameEvent;
}

bool gCInfoCommandClearGameEvent::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The name is passed exactly as stored, so any blanks kept from a document are part of the
    // lookup.
    if (gCInfoSystem * pSystem = InfoCommandFlowSystem())
        pSystem->RemoveGameVariable(m_strGameEvent);
    return true;
}

bool gCInfoCommandClearGameEvent::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    // Tests only for an empty name, not whether a game variable of that name exists.
    if (!m_strGameEvent.IsEmpty())
        return true;
    a_strMessages += "Command 'ClearGameEvent' requires a string to be inserted into GameEvent\n";
    return false;
}

void gCInfoCommandClearGameEvent::SetGameEvent(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("GameEvent", TSFalse);
    // The assignment has to stand between the two notifications, because the trimming in the exit
    // handler works on the stored member: " Gate " is stored first and then becomes "Gate".
    m_strGameEvent = a_strValue;
    NotifyPropertyValueChangedExitEx("GameEvent", TSFalse);
}
