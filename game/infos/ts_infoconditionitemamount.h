#ifndef TS_INFOCONDITIONITEMAMOUNT_H_INCLUDED
#define TS_INFOCONDITIONITEMAMOUNT_H_INCLUDED

// gCInfoConditionItemAmount: the container ("Owner") holds at least
// "ItemAmount" of the item template "Item" in its first normal stack of it
// (further normal stacks, trade and hidden stacks do not count); with an
// amount of 0 it must hold none there. A container name that designates no
// entity is satisfied. A container without an inventory holds no stack:
// satisfied for 0, not for more.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"

class GAME_EXPORT gCInfoConditionItemAmount : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionItemAmount, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionItemAmount)

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, Owner, m_Owner)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, Item, m_Item)
    TS_COMPONENT_PROPERTY(TSU32, ItemAmount, m_u32ItemAmount)

private:
    eCEntityStringProxy   m_Owner;
    eCTemplateEntityProxy m_Item;
    TSU32                 m_u32ItemAmount = 0;
};

#endif
