/*
 * Reads anchor components for the scripts. PSAnchor holds the component of one entity, while the
 * two Entity functions scan GetEntities() and look the component up on each candidate, both by way
 * of AnchorOf. Roaming points and patrol routes are tied together by entity name, and a patrol's
 * order comes from the anchors' patrol indices.
 */
#include "Scripts/Script/ts_psanchor.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"

namespace
{
    // Null both for an entity without an instance and for one without an anchor component, so
    // callers need one test only.
    gCAnchor_PS * AnchorOf(Entity const & a_Entity)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        return pEntity ? static_cast<gCAnchor_PS *>(pEntity->GetPropertySet(eEPropertySetType_Anchor)) : nullptr;
    }
} // namespace

PSAnchor::PSAnchor(Entity const & a_Entity) : m_pComponent(AnchorOf(a_Entity)) {}

int PSAnchor::GetAnchorType() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetAnchorType().GetValue()) : 0;
}

int PSAnchor::GetUserCount() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetUserCount(nullptr)) : 0;
}

int PSAnchor::GetMaxUserCount() const
{
    if (!m_pComponent)
        return 0;
    // With three points, a maximum of 2 gives 2 and a maximum of 0 gives 3.
    TSU32 const u32Max = m_pComponent->GetMaxUsers();
    return u32Max ? static_cast<int>(u32Max) : m_pComponent->GetInteractPoints().GetCount();
}

bool PSAnchor::IsFull() const
{
    // Without a component both counts are 0 and 0 >= 0 holds, so such an anchor reads as full; ask
    // IsValid first where the difference matters.
    return GetUserCount() >= GetMaxUserCount();
}

std::vector<Entity> PSAnchor::GetInteractionPoints() const
{
    std::vector<Entity> arrPoints;
    if (!m_pComponent)
        return arrPoints;
    bTValArray<gCInteraction_PS *> const & arrInteractions = m_pComponent->GetInteractPoints();
    arrPoints.reserve(static_cast<std::size_t>(arrInteractions.GetCount()));
    // Null slots are skipped, so the list can be shorter than the anchor's array and its indices
    // need not match.
    for (TSI32 i = 0; i < arrInteractions.GetCount(); ++i)
        if (arrInteractions[i])
            arrPoints.emplace_back(arrInteractions[i]->GetEntity());
    return arrPoints;
}

std::vector<Entity> Entity::GetRoamingPointsByName(bCString const & a_strName)
{
    std::vector<Entity> arrAnchors;
    for (Entity const & Candidate : GetEntities())
    {
        gCAnchor_PS const * pAnchor = AnchorOf(Candidate);
        if (pAnchor && pAnchor->GetAnchorType().GetValue() == gEAnchorType_Roam && Candidate.GetName() == a_strName)
            arrAnchors.push_back(Candidate);
    }
    return arrAnchors;
}

// Picks the smallest index above the start's, else wraps round to the lowest. On a route with
// indices 1, 4 and 7, the point after 4 is 7; after 7 no index is higher, so First, the point with
// 1, is returned. Gaps in the numbering do no harm.
Entity Entity::GetNextPatrolPoint(Entity const & a_Point)
{
    gCAnchor_PS const * pStart = AnchorOf(a_Point);
    if (!pStart || pStart->GetAnchorType().GetValue() != gEAnchorType_Patrol)
        return None;
    bCString const strName  = a_Point.GetName();
    TSU32 const    u32Index = pStart->GetPatrolIndex();
    Entity         Next;
    // First begins as the start point itself, so a route of one point leads back to it.
    Entity         First    = a_Point;
    TSU32          u32Next  = 0;
    TSU32          u32First = u32Index;
    for (Entity const & Candidate : GetEntities())
    {
        gCAnchor_PS const * pAnchor = AnchorOf(Candidate);
        if (!pAnchor || pAnchor->GetAnchorType().GetValue() != gEAnchorType_Patrol || Candidate == a_Point ||
            Candidate.GetName() != strName)
            continue;
        TSU32 const u32Candidate = pAnchor->GetPatrolIndex();
        // Next must be tested for None because u32Next starts at 0, and no unsigned index is below
        // that. Among candidates with equal indices the first one met is kept.
        if (u32Candidate > u32Index && (Next == None || u32Candidate < u32Next))
        {
            Next    = Candidate;
            u32Next = u32Candidate;
        }
        if (u32Candidate < u32First)
        {
            First    = Candidate;
            u32First = u32Candidate;
        }
    }
    return Next != None ? Next : First;
}
