/*
 * Runs four commands that act on the dialogue or the application and not on an entity, so none of
 * them reads the runtime info handed to Execute. A macro supplies the members that are alike,
 * while property list, default constructor and Execute are written out for each class. Each
 * Execute starts a script state unless it is resumed, and its return value tells whether the
 * command is finished.
 */
#include "game/infos/ts_infocommandend.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_application.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

// The body names no field, so Time and Situation reach a copy through CopyFrom alone. There is no
// entity proxy to carry over, unlike in the item commands.
#define TS_IMPLEMENT_INFOCOMMAND_END_COMMON(NAME, TYPE)                                                                \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
            CopyFrom(a_Source, TSFalse);                                                                               \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString &, gCInfo const &) const                                                \
    {                                                                                                                  \
        return true;                                                                                                   \
    }

// End

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandEnd, gCInfoCommand) {}

gCInfoCommandEnd::gCInfoCommandEnd() = default;

TS_IMPLEMENT_INFOCOMMAND_END_COMMON(End, gEInfoCommand_End)

bool gCInfoCommandEnd::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // If the state can't be started, the dialogue isn't asked to end, yet the command counts as
    // finished. A resumed call skips the start and goes straight to the request.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_SelectInfo")))
        return true;
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    // A missing module gives a null system as well, so one test covers both cases.
    if (gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr)
        pSystem->OnEndInfoSystem();
    return true;
}

// EndGame

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandEndGame, gCInfoCommand) {}

gCInfoCommandEndGame::gCInfoCommandEndGame() = default;

TS_IMPLEMENT_INFOCOMMAND_END_COMMON(EndGame, gEInfoCommand_EndGame)

bool gCInfoCommandEndGame::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The start comes before the request to terminate, so a refused start leaves the application
    // running.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The message loop stops before its next message; the frame that runs
    // this command still completes and the program shuts down in order.
    if (eCApplication * pApplication = eCApplication::GetInstance())
        pApplication->Terminate(TSTrue);
    return true;
}

// InfoWait

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandInfoWait, gCInfoCommand)
{
    // SetTime passes the same string to its notifications, so a renamed property has to be changed
    // there too.
    TS_PROPERTY_MEMBER(gCInfoCommandInfoWait, m_u32Time, "Time", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandInfoWait::gCInfoCommandInfoWait() = default;

TS_IMPLEMENT_INFOCOMMAND_END_COMMON(InfoWait, gEInfoCommand_InfoWait)

gEInfoCommand gCInfoCommandInfoWait::GetCommandTypeForScript()
{
    return gEInfoCommand_InfoWait;
}

// A first call whose start succeeds answers false, and so does each resumed call. Execute doesn't
// read m_u32Time.
bool gCInfoCommandInfoWait::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // Only the script state's wait completes the command.
    if (a_bResumed)
        return false;
    // The result is inverted: a started state (true) gives false, still waiting, and a refused
    // start gives true. Without that, a command whose state never started would have nothing to
    // complete it and would hold up the dialogue.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

void gCInfoCommandInfoWait::SetTime(TSU32 const & a_u32Value)
{
    NotifyPropertyValueChangedEnterEx("Time", TSFalse);
    m_u32Time = a_u32Value;
    NotifyPropertyValueChangedExitEx("Time", TSFalse);
}

// PlayMusic

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandPlayMusic, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandPlayMusic, m_strSituation, "Situation", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandPlayMusic::gCInfoCommandPlayMusic() = default;

TS_IMPLEMENT_INFOCOMMAND_END_COMMON(PlayMusic, gEInfoCommand_PlayMusic)

bool gCInfoCommandPlayMusic::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The result of the start can be ignored, because no later step depends on it.
    if (!a_bResumed)
        StartScriptState(bCString("IS_2_Running_ProcessInfo"));
    return true;
}

// The assignment sits between the two notifications; writing through AccessSituation sends
// neither.
void gCInfoCommandPlayMusic::SetSituation(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Situation", TSFalse);
    m_strSituation = a_strValue;
    NotifyPropertyValueChangedExitEx("Situation", TSFalse);
}

#undef TS_IMPLEMENT_INFOCOMMAND_END_COMMON
