/*
 * Reads and drives an entity's interaction component through a pointer fetched once in the
 * constructor. Without an entity or a component the queries answer a neutral value: 0, None, an
 * empty name or false. The current user held by the component decides whether the place is free
 * for somebody.
 */
#include "platform/script/ts_psinteraction.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "platform/script/ts_scriptlog.h"

// The cast takes whatever set sits in the interaction slot to be a gCInteraction_PS; a null set
// stays null.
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

bCString PSInteraction::GetRoutineTask() const
{
    return m_pComponent ? m_pComponent->GetRoutineTask().GetScriptName() : bCString();
}

bool PSInteraction::HasRegisteredRoutineTask() const
{
    return m_pComponent && m_pComponent->GetRoutineTask().IsScriptValid();
}

bool PSInteraction::IsFreeDestination(Entity const & a_User) const
{
    if (!m_pComponent)
        return false;
    // Free means nobody uses it or a_User already does, so a user asking again about its own place
    // gets true.
    eCEntity const * pUser = m_pComponent->GetCurrentUser();
    return !pUser || pUser == a_User.GetInstance();
}

bool PSInteraction::BeginInteraction(Entity const & a_Point)
{
    // Recorded before the checks, so refused requests are logged too. The owner comes from the
    // component, hence a null entity without one.
    ScriptLog::Record("BeginInteraction", Entity(m_pComponent ? m_pComponent->GetEntity() : nullptr),
                      {ScriptLog::NameOf(a_Point)});
    return m_pComponent && a_Point != None &&
           m_pComponent->BeginInteraction(a_Point.GetInstance(), gEInteractionType_Interact_NPC, 0);
}

bool PSInteraction::EndInteraction()
{
    // Unlike BeginInteraction, this leaves no record of its own.
    return m_pComponent && m_pComponent->EndInteraction();
}
