#include "Scripts/Script/ts_psskills.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_locstring.h"
#include "game/npc/ts_skills_ps.h"

PSSkills::PSSkills(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCSkills_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Skills))
                       : nullptr)
{
}

int PSSkills::GetHitPoints() const
{
    return m_pComponent ? m_pComponent->GetSkillValue(gESkill_Atrib_HP) : 0;
}

int PSSkills::GetBase(gESkill a_enuSkill) const
{
    return m_pComponent ? m_pComponent->GetSkillBaseValue(a_enuSkill) : 0;
}

int PSSkills::GetTotal(gESkill a_enuSkill) const
{
    return m_pComponent ? m_pComponent->GetSkillValue(a_enuSkill) : 0;
}

void PSSkills::Modify(gESkill a_enuSkill, int a_iAmount, gESkillModifier a_enuModifier)
{
    if (m_pComponent)
        m_pComponent->ModifySkillValue(gCModifySkill(a_enuSkill, a_iAmount, a_enuModifier), false);
}

void PSSkills::SetModification(gESkill a_enuSkill, int a_iAmount, int a_iModifier)
{
    if (!m_pComponent || a_iModifier != 0 || a_enuSkill < 0 || a_enuSkill >= gESkill_Count)
        return;
    m_pComponent->SetSkillModifyValue(a_enuSkill, m_pComponent->GetSkillModifyValue(a_enuSkill) + a_iAmount);
}

int PSSkills::GetHitPointsPercent() const
{
    TSI64 const iMax = GetMaxHitPoints();
    return iMax > 0 ? static_cast<int>(static_cast<TSI64>(GetHitPoints()) * 100 / iMax) : 100;
}

int PSSkills::GetSneak() const
{
    return m_pComponent ? m_pComponent->GetSkillValue(gESkill_Misc_Sneak) : 0;
}

bCUnicodeString PSSkills::GetName(gESkill a_enuSkill)
{
    return gCSkills_PS::GetSkillName(a_enuSkill).GetText();
}
