#include "platform/script/ts_pscombatsystem.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "platform/script/ts_scriptlog.h"

PSCombatSystem::PSCombatSystem(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance() ? static_cast<gCCombatSystem_PS *>(
                                                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_CombatSystem))
                                          : nullptr)
{
}

int PSCombatSystem::GetCombatMode() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetCurrentCombatMode()) : 0;
}

void PSCombatSystem::SetCurrentTarget(Entity const & a_Target)
{
    ScriptLog::Record("SetCurrentTarget", m_Entity, {ScriptLog::NameOf(a_Target)});
    if (m_pComponent)
        m_pComponent->SetCurrentTarget(a_Target.GetInstance());
}

void PSCombatSystem::StopCurrentCombo()
{
    ScriptLog::Record("StopCurrentCombo", m_Entity);
    if (m_pComponent)
        m_pComponent->StopCurrentCombo();
}

void PSCombatSystem::DelegateActiveStatus()
{
    ScriptLog::Record("DelegateActiveStatus", m_Entity);
    if (m_pComponent)
        m_pComponent->DelegateActiveStatus();
}
