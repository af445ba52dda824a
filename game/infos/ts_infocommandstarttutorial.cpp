/*
 * Passes a tutorial event's name and a flag to the tutorial admin once the dialogue's script state
 * is running. Both values are registered properties, and Execute reads them at the moment it runs.
 * Nothing comes back from the admin to the info, which goes on in the same step.
 */
#include "game/infos/ts_infocommandstarttutorial.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/tutorial/ts_tutorialadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandStartTutorial, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandStartTutorial, m_strTutorialEventName, "TutorialEventName", "", "",
                       bEPropertyType_Default, 0);
    // The flag is false in a new command, so the event's condition is ignored just when this is
    // switched on.
    TS_PROPERTY_MEMBER(gCInfoCommandStartTutorial, m_bIgnoreTutorialEventCondition, "IgnoreTutorialEventCondition", "",
                       "", bEPropertyType_Default, 0);
}

gCInfoCommandStartTutorial::gCInfoCommandStartTutorial() = default;

gCInfoCommandStartTutorial::~gCInfoCommandStartTutorial() = default;

gEInfoCommand gCInfoCommandStartTutorial::GetCommandType()
{
    return gEInfoCommand_StartTutorial;
}

// Each path returns true: a script state that fails to start, a missing tutorial admin and a
// request that was made all end the command, so the info never waits here.
bool gCInfoCommandStartTutorial::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // Whether the event started is the tutorial admin's affair.
    if (gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance())
        pTutorials->StartEvent(m_strTutorialEventName, m_bIgnoreTutorialEventCondition);
    return true;
}

bool gCInfoCommandStartTutorial::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandStartTutorial::Destroy() {}

void gCInfoCommandStartTutorial::SetTutorialEventName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("TutorialEventName", TSFalse);
    m_strTutorialEventName = a_strValue;
    NotifyPropertyValueChangedExitEx("TutorialEventName", TSFalse);
}

void gCInfoCommandStartTutorial::SetIgnoreTutorialEventCondition(bool const & a_bValue)
{
    // Setting the flag sends both notifications even if the value is the same as before.
    NotifyPropertyValueChangedEnterEx("IgnoreTutorialEventCondition", TSFalse);
    m_bIgnoreTutorialEventCondition = a_bValue;
    NotifyPropertyValueChangedExitEx("IgnoreTutorialEventCondition", TSFalse);
}
