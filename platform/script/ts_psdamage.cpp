/*
 * Fetches the entity's damage property set once, at construction, and forwards every hit to it. A
 * hit is recorded before anything is checked, so refused hits show in the log as well.
 */
#include "platform/script/ts_psdamage.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_damage_ps.h"
#include "platform/script/ts_scriptlog.h"

PSDamage::PSDamage(Entity const & a_Entity) : m_Entity(a_Entity), m_pComponent(nullptr)
{
    eCEntity *            pEntity = a_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Damage) : nullptr;
    // The kind check guards the static_cast: a set of another class leaves the pointer null.
    if (pSet && pSet->IsKindOf(&gCDamage_PS::GetThisType()))
        m_pComponent = static_cast<gCDamage_PS *>(pSet);
}

bool PSDamage::DoDamage(Entity const & a_Victim, Entity const & a_Attacker)
{
    ScriptLog::Record("DoDamage", m_Entity, {ScriptLog::NameOf(a_Victim), ScriptLog::NameOf(a_Attacker)});
    // The attacker is not tested here and is passed on as it is.
    if (!m_pComponent || !a_Victim.GetInstance())
        return false;
    return m_pComponent->DoDamage(a_Victim.GetInstance(), a_Attacker.GetInstance());
}
