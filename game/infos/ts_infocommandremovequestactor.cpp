#include "game/infos/ts_infocommandremovequestactor.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_info.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"

namespace
{
    char const * const g_pcRemoveQuestActorNoQuest = "QUESTNAME";
    char const * const g_pcRemoveQuestActorNoActor = "ACTORNAME";
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRemoveQuestActor, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRemoveQuestActor, m_strQuestName, "QuestName", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandRemoveQuestActor, m_Actor, "Actor", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandRemoveQuestActor::gCInfoCommandRemoveQuestActor() = default;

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
    if (gCQuestManager * pManager = gCQuestManager::GetInstance())
        pManager->RemoveQuestActor(m_strQuestName, m_Actor);
    return true;
}

bool gCInfoCommandRemoveQuestActor::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    bool bValid = true;
    if (m_strQuestName.IsEmpty() || m_strQuestName == g_pcRemoveQuestActorNoQuest)
    {
        a_strMessages += "no quest name given.\n";
        bValid = false;
    }
    bCString const & strActor = m_Actor.GetActor().GetEntityName();
    if (strActor.IsEmpty() || strActor == g_pcRemoveQuestActorNoActor)
    {
        a_strMessages += "no actor name given.\n";
        bValid = false;
    }
    if (m_Actor.GetActorType() == static_cast<gEQuestActor>(-1))
    {
        a_strMessages += "actor type is invalid.";
        bValid = false;
    }
    return bValid;
}

void gCInfoCommandRemoveQuestActor::OnAttachedToInfo(gCInfo const & a_Info)
{
    m_strQuestName = a_Info.GetQuest();
}

bCString gCInfoCommandRemoveQuestActor::ToString()
{
    bCString const & strActor = m_Actor.GetActor().GetEntityName();
    TSI32 const      iType    = m_Actor.GetActorType().GetValue();
    bCString         strText(m_strQuestName.IsEmpty() ? bCString(g_pcRemoveQuestActorNoQuest) : m_strQuestName);
    strText += " ";
    strText += strActor.IsEmpty() ? bCString(g_pcRemoveQuestActorNoActor) : strActor;
    strText += " ";
    strText += (iType == gEQuestActor_Client || iType == gEQuestActor_Target) ? g_strQuestActor[iType] : "invalid";
    return strText;
}

void gCInfoCommandRemoveQuestActor::FromString(bCString const & a_strText)
{
    // The quest name and the entity name are reset quietly; the type's
    // reset, like every change the text makes to the actor, is announced on
    // the actor.
    m_strQuestName.Clear();
    m_Actor.AccessActor().SetEntity(bCString());
    m_Actor.SetActorType(bTPropertyContainer<gEQuestActor>(gEQuestActor_Client));
    bCString const strBlank(" ");
    bCString       strWord;
    // The first word always exists, possibly empty.
    a_strText.GetWord(0, strBlank, strWord, TSTrue, TSTrue);
    m_strQuestName = strWord;
    if (a_strText.GetWord(1, strBlank, strWord, TSTrue, TSTrue) < 0)
        return;
    m_Actor.SetActor(eCEntityStringProxy(strWord));
    if (a_strText.GetWord(2, strBlank, strWord, TSTrue, TSTrue) < 0)
        return;
    for (TSI32 iType : {gEQuestActor_Client, gEQuestActor_Target})
        if (strWord == g_strQuestActor[iType])
            m_Actor.SetActorType(bTPropertyContainer<gEQuestActor>(static_cast<gEQuestActor>(iType)));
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
    m_Actor.AccessActor().SetEntity(a_Value.GetActor().GetEntityName());
    m_Actor.AccessActorType() = a_Value.GetActorType();
    NotifyPropertyValueChangedExitEx("Actor", TSFalse);
}
