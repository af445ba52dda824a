/*
 * Answers what interaction a character is running and which object's slot holds an entity. The
 * first three methods ask the component for its current target interaction on each call and fall
 * back to an empty handle or 0 when there is none. The slot query works from the item's side,
 * climbing to its parent in the scene.
 */
#include "Scripts/Script/ts_psinteraction.h"
#include "engine/components/scene/core/ts_node.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptproxyaifunction.h"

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
    // The integer is read only while an interaction is current.
    return m_pComponent && m_pComponent->GetCurrentTargetInteraction() ? m_pComponent->GetCurrentIntParam() : 0;
}

Entity PSInteraction::GetSlotAttachedTo() const
{
    // A slot's item hangs below its object in the world.
    eCEntity * pItem  = m_Entity.GetInstance();
    eCNode *   pNode  = pItem ? pItem->GetParent() : nullptr;
    eCEntity * pOwner = pNode ? pNode->QueryEntity() : nullptr;
    auto *     pSlots =
        pOwner ? static_cast<gCInteraction_PS *>(pOwner->GetPropertySet(eEPropertySetType_Interaction)) : nullptr;
    // Being a child in the scene is not enough: the parent's interaction component must confirm
    // the attachment, otherwise the answer is None.
    return pSlots && pSlots->IsAttached(pItem) ? Entity(pOwner) : None;
}
