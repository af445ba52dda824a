/*
 * Decides whether the current dialogue partner can teach the player a skill, by comparing the
 * level after the lesson with the partner's teach ranges. The info passed in is not used; partner
 * and player are fetched anew on each call.
 */
#include "game/infos/ts_infoconditioncanteachskill.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_info.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_skills_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionCanTeachSkill, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionCanTeachSkill, m_TeachSkill, "TeachSkill");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionCanTeachSkill)

TS_IMPLEMENT_INFOCONDITION_ALWAYS_VALID(gCInfoConditionCanTeachSkill)

bool gCInfoConditionCanTeachSkill::IsSatisfied(gCInfo const &)
{
    eCEntity *   pPartner = GetDialogPartnerNPC();
    auto const * pDialog =
        pPartner ? static_cast<gCDialog_PS const *>(pPartner->GetPropertySet(eEPropertySetType_Dialog)) : nullptr;
    eCEntity *   pPlayer = gCInfo::GetPlayer();
    auto const * pSkills =
        pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    if (!pDialog || !pSkills)
        return false;
    gESkill const                    enuSkill  = m_TeachSkill.GetSkill().GetValue();
    bTObjArray<gCSkillRange> const & arrRanges = pDialog->GetTeachSkills();
    for (TSI32 i = 0; i < arrRanges.GetCount(); ++i)
    {
        // A skill may have several ranges in the list, so a range that does not fit leads on to
        // the next one.
        if (arrRanges[i].GetSkill().GetValue() != enuSkill)
            continue;
        // With a value of 30 and an amount of 5 the sum is 35: a range of 20 to 40 accepts it, one
        // of 36 to 60 does not. The cast comes before the addition so that the sum is formed in 64
        // bits.
        TSI64 const iValue = static_cast<TSI64>(pSkills->GetSkillValue(enuSkill)) + m_TeachSkill.GetAmount();
        if (arrRanges[i].GetMinValue() <= iValue && iValue <= arrRanges[i].GetMaxValue())
            return true;
    }
    return false;
}
