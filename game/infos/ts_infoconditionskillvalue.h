#ifndef TS_INFOCONDITIONSKILLVALUE_H_INCLUDED
#define TS_INFOCONDITIONSKILLVALUE_H_INCLUDED

// gCInfoConditionSkillValue: the skill value of the entity of the keyword
// "Entity" (resolved at every test) compares with the amount of
// "SkillValue" by "CompareOperation" (signed). No entity, no skills
// component or an operation outside the enumeration: not satisfied.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/infos/ts_infocondition.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"

// How a value compares with another.
enum gECompareOperation : TSI32
{
    gECompareOperation_Equal        = 0,
    gECompareOperation_NotEqual     = 1,
    gECompareOperation_Less         = 2,
    gECompareOperation_LessEqual    = 3,
    gECompareOperation_Greater      = 4,
    gECompareOperation_GreaterEqual = 5
};
TS_DECLARE_PROPERTY_ENUM(gECompareOperation)

class GAME_EXPORT gCInfoConditionSkillValue : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionSkillValue, gCInfoCondition)

    TS_DECLARE_INFOCONDITION(gCInfoConditionSkillValue)
    // IsValid: no checks, always valid.

public:
    TS_COMPONENT_PROPERTY(bCString, Entity, m_strEntity)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECompareOperation>, CompareOperation, m_enuCompareOperation)
    TS_COMPONENT_PROPERTY(gCSkillValue, SkillValue, m_SkillValue)

private:
    bCString                                m_strEntity;
    bTPropertyContainer<gECompareOperation> m_enuCompareOperation;
    gCSkillValue                            m_SkillValue;
};

#endif
