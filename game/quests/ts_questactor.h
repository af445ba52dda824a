#ifndef TS_QUESTACTOR_H_INCLUDED
#define TS_QUESTACTOR_H_INCLUDED

// gCQuestActor: a map marker of a quest: an entity by name and whether it
// is the quest's client or its target, or neither (-1, which shows no
// overlay and which validation of the quest-actor commands rejects). The
// enumeration's default is Client, which every constructed actor holds (an
// actor inside another object, as the quest's list holds them); an actor
// made new by its factory starts at -1. The value -1 carries the name
// "gEQuestActor_None" on this property so that it reads back from its XML
// and text forms like the other two. Two actors are equal when their entity
// names and types are.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

enum gEQuestActor : TSI32
{
    gEQuestActor_Client = 0,
    gEQuestActor_Target = 1,
    gEQuestActor_None   = -1 // no type
};
TS_DECLARE_PROPERTY_ENUM(gEQuestActor)

extern template class GAME_EXPORT bTPropertyContainer<gEQuestActor>;

class GAME_EXPORT gCQuestActor : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCQuestActor, bCObjectBase)

public:
    gCQuestActor();
    gCQuestActor(bCString const & a_strEntity, gEQuestActor a_enuType);
    gCQuestActor(gCQuestActor const & a_Source);
    gCQuestActor & operator=(gCQuestActor const & a_Source);
    ~gCQuestActor() override;

    bool operator==(gCQuestActor const & a_Other) const;

    // The type -1.
    bEResult PostInitializeProperties() override;

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, Actor, m_Actor)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEQuestActor>, ActorType, m_enuActorType)

private:
    eCEntityStringProxy               m_Actor;
    bTPropertyContainer<gEQuestActor> m_enuActorType;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCQuestActor)

#endif
