/*
 * Holds a quest name and a quest actor and, when executed, asks the quest manager to insert that
 * actor into the quest. Validation and the one-line text form are left to shared helper functions
 * that receive both members. The quest name can be set directly, but attaching the command to an
 * info replaces it with that info's quest.
 */
#include "game/infos/ts_infocommandaddquestactor.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandquestactor.h"
#include "game/quests/ts_questmanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddQuestActor, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandAddQuestActor, m_strQuestName, "QuestName", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAddQuestActor, m_Actor, "Actor", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandAddQuestActor::gCInfoCommandAddQuestActor()
{
    // As the class registry's binding leaves a new object.
    gCInfoCommandAddQuestActor::PostInitializeProperties();
}

// Does not go through PostInitializeProperties as the default constructor does, so the actor type
// is not preset before CopyFrom runs.
gCInfoCommandAddQuestActor::gCInfoCommandAddQuestActor(gCInfoCommandAddQuestActor const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandAddQuestActor & gCInfoCommandAddQuestActor::operator=(gCInfoCommandAddQuestActor const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandAddQuestActor::~gCInfoCommandAddQuestActor() = default;

bEResult gCInfoCommandAddQuestActor::PostInitializeProperties()
{
    bEResult const enuResult  = gCInfoCommand::PostInitializeProperties();
    // Set whatever the base call returned, so the actor type is preset even when that call reports
    // a failure.
    m_Actor.AccessActorType() = gEQuestActor_None;
    return enuResult;
}

gEInfoCommand gCInfoCommandAddQuestActor::GetCommandType()
{
    return gEInfoCommand_AddQuestActor;
}

bool gCInfoCommandAddQuestActor::Execute(gCRuntimeInfo &, bool)
{
    // The manager's answer is not looked at, and without a manager the step is skipped; the
    // command counts as done in each case.
    if (gCQuestManager * pManager = gCQuestManager::GetInstance())
        pManager->InsertQuestActor(m_strQuestName, m_Actor);
    return true;
}

bool gCInfoCommandAddQuestActor::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    return g_QuestActorCommandIsValid(a_strMessages, m_strQuestName, m_Actor);
}

void gCInfoCommandAddQuestActor::OnAttachedToInfo(gCInfo const & a_Info)
{
    // Overwrites a quest name set earlier and writes the member directly, without the
    // notifications SetQuestName sends.
    m_strQuestName = a_Info.GetQuest();
}

bCString gCInfoCommandAddQuestActor::ToString()
{
    return g_QuestActorCommandToString(m_strQuestName, m_Actor);
}

// Reads the form ToString writes. The helper gets both members by name, so the text format is kept
// in one place for both directions.
void gCInfoCommandAddQuestActor::FromString(bCString const & a_strText)
{
    g_QuestActorCommandFromString(a_strText, m_strQuestName, m_Actor);
}

void gCInfoCommandAddQuestActor::SetQuestName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("QuestName", TSFalse);
    m_strQuestName = a_strValue;
    NotifyPropertyValueChangedExitEx("QuestName", TSFalse);
}

void gCInfoCommandAddQuestActor::SetActor(gCQuestActor const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Actor", TSFalse);
    // The actor is taken over piece by piece, as entity name and type, not by assigning the whole
    // object.
    m_Actor.AccessActor().SetEntity(a_Value.GetActor().GetEntityName());
    m_Actor.AccessActorType() = a_Value.GetActorType();
    NotifyPropertyValueChangedExitEx("Actor", TSFalse);
}
