#ifndef TS_QUESTACTOR_H_INCLUDED
#define TS_QUESTACTOR_H_INCLUDED

// gCQuestActor: a map marker of a quest: an entity by name and whether it
// is the quest's client or its target. A new actor is a client (the
// registered default, which every constructed object holds); a type of no
// name (-1, read from a record) shows no overlay. Two actors are equal when
// their entity names and types are.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

enum gEQuestActor : TSI32
{
    gEQuestActor_Client = 0,
    gEQuestActor_Target = 1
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

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, Actor, m_Actor)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEQuestActor>, ActorType, m_enuActorType)

private:
    eCEntityStringProxy               m_Actor;
    bTPropertyContainer<gEQuestActor> m_enuActorType;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCQuestActor)

#endif
