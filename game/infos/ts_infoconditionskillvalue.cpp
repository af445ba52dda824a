/*
 * Compares one skill of an entity with a configured amount. The entity is found by keyword, its
 * skills property set supplies the current value, and m_SkillValue supplies both the skill to read
 * and the amount to compare with. The chosen operation then decides.
 */
#include "game/infos/ts_infoconditionskillvalue.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_info.h"
#include "game/npc/ts_skills_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionSkillValue, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionSkillValue, m_strEntity, "Entity");
    // These strings are the names given to the enumeration's values, so they need to stay in step
    // with the cases in IsSatisfied.
    TS_PROPERTY_MEMBER(gCInfoConditionSkillValue, m_enuCompareOperation, "CompareOperation")
        .AddEnumValue("gECompareOperation_Equal", gECompareOperation_Equal)
        .AddEnumValue("gECompareOperation_NotEqual", gECompareOperation_NotEqual)
        .AddEnumValue("gECompareOperation_Less", gECompareOperation_Less)
        .AddEnumValue("gECompareOperation_LessEqual", gECompareOperation_LessEqual)
        .AddEnumValue("gECompareOperation_Greater", gECompareOperation_Greater)
        .AddEnumValue("gECompareOperation_GreaterEqual", gECompareOperation_GreaterEqual);
    TS_PROPERTY_MEMBER(gCInfoConditionSkillValue, m_SkillValue, "SkillValue");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionSkillValue)
TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionSkillValue)

bool gCInfoConditionSkillValue::IsSatisfied(gCInfo const & a_Info)
{
    eCEntity *   pEntity = a_Info.GetEntityByKeyword(m_strEntity);
    // The cast is unchecked and relies on the set registered under eEPropertySetType_Skills being
    // a gCSkills_PS.
    auto const * pSkills =
        pEntity ? static_cast<gCSkills_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    // Fails for every operation, NotEqual included: an entity without skills does not count as
    // having a different value.
    if (!pSkills)
        return false;
    TSI32 const iValue  = pSkills->GetSkillValue(m_SkillValue.GetSkill().GetValue());
    TSI32 const iAmount = m_SkillValue.GetAmount();
    // The entity's value is always on the left: with a skill of 30 and an amount of 50, Less and
    // NotEqual hold, Greater does not.
    switch (m_enuCompareOperation.GetValue())
    {
    case gECompareOperation_Equal:
        return iValue == iAmount;
    case gECompareOperation_NotEqual:
        return iValue != iAmount;
    case gECompareOperation_Less:
        return iValue < iAmount;
    case gECompareOperation_LessEqual:
        return iValue <= iAmount;
    case gECompareOperation_Greater:
        return iValue > iAmount;
    case gECompareOperation_GreaterEqual:
        return iValue >= iAmount;
    default:
        return false;
    }
}
