/*
 * Gives scripts guarded access to the damage component of one entity. The constructor looks the
 * component up once and the other methods go through that stored pointer, so a wrapper built
 * before the entity had a component stays without one. Readers fall back to 0 or None and setters
 * do nothing while the pointer is null.
 */
#include "Scripts/Script/ts_psdamage.h"

#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_damage_ps.h"

// An entity without an instance skips the lookup and leaves the pointer null.
PSDamage::PSDamage(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCDamage_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Damage))
                       : nullptr)
{
}

bool PSDamage::DoDamage(Entity const & a_Victim, Entity const & a_Attacker)
{
    // Recorded ahead of the component check, so a call that deals nothing still leaves its entry.
    ScriptLog::Record("DoDamage", m_Entity, {ScriptLog::NameOf(a_Victim), ScriptLog::NameOf(a_Attacker)});
    return m_pComponent && m_pComponent->DoDamage(a_Victim.GetInstance(), a_Attacker.GetInstance());
}

Entity PSDamage::GetAgressor() const
{
    return m_pComponent ? Entity(m_pComponent->GetAgressor().GetEntity()) : None;
}

float PSDamage::GetDamageMultiplier() const
{
    return m_pComponent ? m_pComponent->GetDamageMultiplier() : 0.0f;
}

int PSDamage::GetDamageAmount() const
{
    return m_pComponent ? m_pComponent->GetDamageAmount() : 0;
}

int PSDamage::GetDamageType() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetDamageType().GetValue()) : 0;
}

int PSDamage::GetHitBone() const
{
    return m_pComponent ? m_pComponent->GetHitBone() : 0;
}

void PSDamage::SetDamageMultiplier(float a_fMultiplier)
{
    if (m_pComponent)
        m_pComponent->SetDamageMultiplier(a_fMultiplier);
}

void PSDamage::SetDamageAmount(int a_iAmount)
{
    if (m_pComponent)
        m_pComponent->SetDamageAmount(a_iAmount);
}

int PSDamage::GetDamageBonus() const
{
    return m_pComponent ? m_pComponent->GetDamageBonus() : 0;
}

void PSDamage::SetDamageBonus(int a_iBonus)
{
    if (m_pComponent)
        m_pComponent->SetDamageBonus(a_iBonus);
}

void PSDamage::SetHitBone(int a_iBone)
{
    if (m_pComponent)
        m_pComponent->SetHitBone(a_iBone);
}
