/*
 * Reads and drives an entity's interaction component for scripts: its slots, owner, focus name,
 * users and the start and end of interactions. The component is fetched once in the constructor,
 * and the methods test that pointer before using it. The current target is the exception: a table
 * shared by all wrappers is consulted first and overrides the component's answer. Beginning an
 * interaction and asking whether it is possible follow the same order of interaction types, so the
 * two must be changed together.
 */
#include "Scripts/Script/ts_psinteraction.h"

#include <map>

#include "Scripts/Script/ts_scripttemplate.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionslot.h"

namespace
{
    // Targets set by hand, keyed by the user's instance pointer. Entries stay until
    // ForgetCurrentTargets clears the whole table, so a key can outlast the entity it was taken
    // from.
    std::map<eCEntity *, Entity> & InteractionTargets()
    {
        // Allocated once on first use and never deleted, so the table remains usable while other
        // static objects are being destroyed at exit.
        static auto * const s_pTargets = new std::map<eCEntity *, Entity>;
        return *s_pTargets;
    }
} // namespace
#include "Scripts/Script/ts_scriptlog.h"

PSInteraction::PSInteraction(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(static_cast<gCInteraction_PS *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_Interaction)))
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

bool PSInteraction::HasFreeSlot() const
{
    if (!m_pComponent)
        return false;
    // Stops at the first free slot; an object with no slots at all answers false.
    for (TSI32 i = 0; i < m_pComponent->GetSlots().GetCount(); ++i)
        if (m_pComponent->GetSlots()[i].IsFree())
            return true;
    return false;
}

bool PSInteraction::CanAttachToSlot(Template const & a_Template) const
{
    return m_pComponent && a_Template.IsValid() && m_pComponent->CanAttach(a_Template.GetInstance());
}

Entity PSInteraction::AttachToSlot(Template const & a_Template)
{
    // An invalid template takes the same path as a missing component: nothing is attached and the
    // result wraps a null instance.
    return Entity(m_pComponent && a_Template.IsValid() ? m_pComponent->Attach(a_Template.GetInstance()) : nullptr);
}

int PSInteraction::GetInteractionCounter() const
{
    return m_pComponent ? m_pComponent->GetInteractionCounter().GetValue() : 0;
}

void PSInteraction::SetInteractionCounter(int a_iCounter)
{
    if (m_pComponent)
        m_pComponent->SetInteractionCounter(bTPropertyInt<0>(a_iCounter));
}

bCUnicodeString PSInteraction::GetFocusName() const
{
    return m_pComponent ? m_pComponent->GetFocusName() : bCUnicodeString();
}

Entity PSInteraction::GetCurrentTarget() const
{
    // The table is searched before the component is looked at, so a set target counts even for an
    // entity without the component. An entry holding None also wins: it reports no target although
    // the component may have one.
    auto const It = InteractionTargets().find(m_Entity.GetInstance());
    if (It != InteractionTargets().end())
        return It->second;
    return Entity(m_pComponent ? m_pComponent->GetCurrentTarget() : nullptr);
}

void PSInteraction::SetCurrentTarget(Entity const & a_User, Entity const & a_Target)
{
    // Setting a second target for the same user replaces the first.
    InteractionTargets()[a_User.GetInstance()] = a_Target;
}

void PSInteraction::ForgetCurrentTargets()
{
    InteractionTargets().clear();
}

Entity PSInteraction::GetOwner() const
{
    return Entity(m_pComponent ? m_pComponent->GetOwner().GetEntity() : nullptr);
}

void PSInteraction::SetOwner(Entity const & a_Owner)
{
    if (m_pComponent)
        m_pComponent->SetOwner(eCEntityProxy(a_Owner.GetInstance()));
}

int PSInteraction::GetFocusNameType() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetFocusNameType().GetValue()) : 0;
}

void PSInteraction::SetFocusNameType(int a_iType)
{
    // Both ends of the range are allowed, and a value outside it leaves the old type in place.
    // With Center at 4, a call with 4 is stored and a call with 5 is ignored.
    if (m_pComponent && a_iType >= gEFocusNameType_Skeleton && a_iType <= gEFocusNameType_Center)
        m_pComponent->AccessFocusNameType().SetValue(static_cast<gEFocusNameType>(a_iType));
}

bCString PSInteraction::GetRoutineTask() const
{
    return m_pComponent ? m_pComponent->GetRoutineTask().GetScriptName() : bCString();
}

bool PSInteraction::HasRegisteredRoutineTask() const
{
    // Asks whether the script is valid rather than whether a name is present, so GetRoutineTask
    // can give a name while this answers false.
    return m_pComponent && m_pComponent->GetRoutineTask().IsScriptValid();
}

bool PSInteraction::IsFreeDestination(Entity const & a_User) const
{
    if (!m_pComponent)
        return false;
    eCEntity const * pUser = m_pComponent->GetCurrentUser();
    // The current user is compared by instance, so a character already at the point may keep it as
    // its destination.
    return !pUser || pUser == a_User.GetInstance();
}

namespace
{
    // An object offers the player uses of his own (a door's swing, a
    // chest's opening) besides the characters' ones: his come first.
    bool IsPlayersInteraction(gCInteraction_PS * a_pComponent)
    {
        // Judged by the entity that owns the component, the one acting, and not by the object it
        // acts on.
        return a_pComponent && Entity(a_pComponent->GetEntity()).IsPlayer();
    }
} // namespace

bool PSInteraction::BeginInteraction(Entity const & a_Point)
{
    // Written before the checks, so refused attempts appear in the log too. The name comes from
    // the component's entity, which is why a missing component has to be handled here already.
    ScriptLog::Record("BeginInteraction", Entity(m_pComponent ? m_pComponent->GetEntity() : nullptr),
                      {ScriptLog::NameOf(a_Point)});
    if (!m_pComponent || a_Point == None)
        return false;
    // For the player the player type is tried first, and the NPC type only if that did not begin.
    // Other characters go straight to the NPC type. The || ensures that at most one attempt
    // succeeds. The final 0 is the interaction's integer, which these uses do not need to fill.
    return (IsPlayersInteraction(m_pComponent) &&
            m_pComponent->BeginInteraction(a_Point.GetInstance(), gEInteractionType_Interact_Player, 0)) ||
           m_pComponent->BeginInteraction(a_Point.GetInstance(), gEInteractionType_Interact_NPC, 0);
}

bool PSInteraction::BeginInteraction(Entity const & a_Point, int a_iType)
{
    ScriptLog::Record("BeginInteraction", Entity(m_pComponent ? m_pComponent->GetEntity() : nullptr),
                      {ScriptLog::NameOf(a_Point)});
    // Only the requested type is tried; unlike the overload without a type, there is no second
    // attempt with another one.
    return m_pComponent && a_Point != None &&
           m_pComponent->BeginInteraction(a_Point.GetInstance(), static_cast<gEInteractionType>(a_iType), 0);
}

bool PSInteraction::CanInteractWith(Entity const & a_Object, int a_iType) const
{
    return m_pComponent && a_Object != None &&
           m_pComponent->CanInteractWith(a_Object.GetInstance(), static_cast<gEInteractionType>(a_iType), 0);
}

bool PSInteraction::CanInteractWith(Entity const & a_Object) const
{
    if (!m_pComponent || a_Object == None)
        return false;
    // Mirrors the order in BeginInteraction: a player refused by the player type can still be
    // admitted by the NPC type.
    return (IsPlayersInteraction(m_pComponent) &&
            m_pComponent->CanInteractWith(a_Object.GetInstance(), gEInteractionType_Interact_Player, 0)) ||
           m_pComponent->CanInteractWith(a_Object.GetInstance(), gEInteractionType_Interact_NPC, 0);
}

int PSInteraction::GetSlotCount() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetSlots().GetCount()) : 0;
}

bool PSInteraction::EndInteraction()
{
    return m_pComponent && m_pComponent->EndInteraction();
}
