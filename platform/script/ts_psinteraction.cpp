#include "platform/script/ts_psinteraction.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction_ps.h"

PSInteraction::PSInteraction(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance() ? static_cast<gCInteraction_PS *>(
                                                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Interaction))
                                          : nullptr)
{
}

int PSInteraction::GetUseType() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetUseType().GetValue()) : 0;
}

Entity PSInteraction::GetAnchorPoint() const
{
    return Entity(m_pComponent ? m_pComponent->GetAnchorPoint() : nullptr);
}

Entity PSInteraction::GetCurrentUser() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentUser() : nullptr);
}

bool PSInteraction::GetGroundBias() const
{
    return m_pComponent && m_pComponent->GetGroundBias();
}

bCUnicodeString PSInteraction::GetFocusName() const
{
    return m_pComponent ? m_pComponent->GetFocusName() : bCUnicodeString();
}
