/*
 * Answers which scripts and which number go with the interaction the component is targeting. The
 * target is asked for anew in each call, so the answers follow it as it changes, and without one
 * they are an empty proxy or 0.
 */
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "platform/script/ts_psinteraction.h"

gCScriptProxyAIFunction PSInteraction::GetCurrentPreInteractScript() const
{
    gCInteraction const * pInteraction = m_pComponent ? m_pComponent->GetCurrentTargetInteraction() : nullptr;
    return pInteraction ? pInteraction->GetPreInteractScript() : gCScriptProxyAIFunction();
}

gCScriptProxyAIFunction PSInteraction::GetCurrentInteractScript() const
{
    gCInteraction const * pInteraction = m_pComponent ? m_pComponent->GetCurrentTargetInteraction() : nullptr;
    return pInteraction ? pInteraction->GetInteractScript() : gCScriptProxyAIFunction();
}

int PSInteraction::GetCurrentIntParam() const
{
    // The number belongs to the component, not to the interaction; the target is tested only so
    // that no number is reported without one.
    return m_pComponent && m_pComponent->GetCurrentTargetInteraction() ? m_pComponent->GetCurrentIntParam() : 0;
}
