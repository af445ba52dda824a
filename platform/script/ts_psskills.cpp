/*
 * Reads a skill value through the component pointer fetched at construction; the null test in the
 * getter turns a missing component into 0.
 */
#include "platform/script/ts_psskills.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/npc/ts_skills_ps.h"

PSSkills::PSSkills(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCSkills_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Skills))
                       : nullptr)
{
}

int PSSkills::GetHitPoints() const
{
    return m_pComponent ? m_pComponent->GetSkillValue(gESkill_Stat_HP) : 0;
}
