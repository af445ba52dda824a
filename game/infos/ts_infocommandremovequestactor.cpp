/*
 * Takes an actor out of a quest by passing the stored quest name and actor to the quest manager.
 * The quest name is filled from the info when the command is attached, or set by text or setter;
 * the actor begins as a nameless client. Checking and text conversion are delegated to shared
 * functions, which work directly on the two members.
 */
#include "game/infos/ts_infocommandremovequestactor.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandquestactor.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRemoveQuestActor, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRemoveQuestActor, m_strQuestName, "QuestName", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRemoveQuestActor, m_Actor, "Actor", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandRemoveQuestActor::gCInfoCommandRemoveQuestActor() : m_Actor(bCString(), gEQuestActor_Client) {}

gCInfoCommandRemoveQuestActor::gCInfoCommandRemoveQuestActor(gCInfoCommandRemoveQuestActor const & a_Source)
    : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandRemoveQuestActor & gCInfoCommandRemoveQuestActor::operator=(gCInfoCommandRemoveQuestActor const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandRemoveQuestActor::~gCInfoCommandRemoveQuestActor() = default;

gEInfoCommand gCInfoCommandRemoveQuestActor::GetCommandType()
{
    return gEInfoCommand_RemoveQuestActor;
}

bool gCInfoCommandRemoveQuestActor::Execute(gCRuntimeInfo &, bool)
{
    // Without a manager nothing is removed, yet the command still counts as finished and is not
    // run again.
    if (gCQuestManager * pManager = gCQuestManager::GetInstance())
        pManager->RemoveQuestActor(m_strQuestName, m_Actor);
    return true;
}

bEResult gCInfoCommandRemoveQuestActor::PostInitializeProperties()
{
    // The base runs first and its result is returned unchanged. The actor is reset whatever that
    // result is, replacing anything it held before.
    bEResult const enuResult = gCInfoCommand::PostInitializeProperties();
    m_Actor                  = gCQuestActor(bCString(), gEQuestActor_Client);
    return enuResult;
}

bool gCInfoCommandRemoveQuestActor::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    return g_QuestActorCommandIsValid(a_strMessages, m_strQuestName, m_Actor);
}

void gCInfoCommandRemoveQuestActor::OnAttachedToInfo(gCInfo const & a_Info)
{
    // Replaces a quest name set earlier, and does so without the notifications that SetQuestName
    // sends.
    m_strQuestName = a_Info.GetQuest();
}

bCString gCInfoCommandRemoveQuestActor::ToString()
{
    return g_QuestActorCommandToString(m_strQuestName, m_Actor);
}

void gCInfoCommandRemoveQuestActor::FromString(bCString const & a_strText)
{
    // Both members are overwritten even by short text: "Q1" also empties the actor name and sets
    // the type to Client.
    g_QuestActorCommandFromString(a_strText, m_strQuestName, m_Actor);
}

void gCInfoCommandRemoveQuestActor::Destroy() {}

void gCInfoCommandRemoveQuestActor::SetQuestName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("QuestName", TSFalse);
    m_strQuestName = a_strValue;
    NotifyPropertyValueChangedExitEx("QuestName", TSFalse);
}

void gCInfoCommandRemoveQuestActor::SetActor(gCQuestActor const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Actor", TSFalse);
    // Only the entity name and the type are taken over, not the whole actor object. Both are
    // written through accessors between the two notifications, so a new field in the actor would
    // need its own line here.
    m_Actor.AccessActor().SetEntity(a_Value.GetActor().GetEntityName());
    m_Actor.AccessActorType() = a_Value.GetActorType();
    NotifyPropertyValueChangedExitEx("Actor", TSFalse);
}
