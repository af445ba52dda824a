/*
 * Registers the two properties of a quest actor and defines how an actor is built, copied and
 * compared. Entity and type travel together through the copy constructor, the assignment and the
 * comparison, so a further member has to be added to each of them. The default constructor ends in
 * the step that sets the type to none, while the constructor with arguments keeps the type it is
 * given.
 */
#include "game/quests/ts_questactor.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

template class bTPropertyContainer<gEQuestActor>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCQuestActor, bCObjectBase)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCQuestActor, m_Actor, "Actor", "Setup", "", bEPropertyType_Default, u8Patchable);
    bTPropertyContainer<gEQuestActor>::SetDefault(gEQuestActor_Client);
    TS_PROPERTY_MEMBER(gCQuestActor, m_enuActorType, "ActorType", "Setup", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEQuestActor_Client", gEQuestActor_Client)
        .AddEnumValue("gEQuestActor_Target", gEQuestActor_Target)
        .AddEnumValue("gEQuestActor_None", gEQuestActor_None);
}

gCQuestActor::gCQuestActor()
{
    // As the class registry's binding leaves a new object.
    gCQuestActor::PostInitializeProperties();
}

gCQuestActor::gCQuestActor(bCString const & a_strEntity, gEQuestActor a_enuType)
    : m_Actor(a_strEntity), m_enuActorType(a_enuType)
{
}

gCQuestActor::gCQuestActor(gCQuestActor const & a_Source)
    : bCObjectBase(), m_Actor(a_Source.m_Actor), m_enuActorType(a_Source.m_enuActorType)
{
}

gCQuestActor & gCQuestActor::operator=(gCQuestActor const & a_Source)
{
    m_Actor        = a_Source.m_Actor;
    m_enuActorType = a_Source.m_enuActorType;
    return *this;
}

gCQuestActor::~gCQuestActor() = default;

bEResult gCQuestActor::PostInitializeProperties()
{
    bEResult const enuResult = bCObjectBase::PostInitializeProperties();
    // The type is set whatever the base reported; the base's result is only handed on to the
    // caller.
    m_enuActorType           = gEQuestActor_None;
    return enuResult;
}

bool gCQuestActor::operator==(gCQuestActor const & a_Other) const
{
    return m_Actor == a_Other.m_Actor && m_enuActorType.GetValue() == a_Other.m_enuActorType.GetValue();
}
