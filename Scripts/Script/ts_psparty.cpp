/*
 * Fetches the entity's party component once, at construction, and forwards the calls to it, with a
 * fallback where it is null. Entities cross to the component as proxies and come back wrapped as
 * Entity. GetPartyMembers is the one method that reaches beyond its own component: it builds a
 * second wrapper around the leader.
 */
#include "Scripts/Script/ts_psparty.h"

#include "engine/components/scene/entity/ts_entity.h"

PSParty::PSParty(Entity const & a_Entity)
    : m_pComponent(static_cast<gCParty_PS *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_Party)))
{
}

bCString PSParty::GetPartyName() const
{
    return m_pComponent ? m_pComponent->GetPartyName() : bCString();
}

void PSParty::SetPartyName(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->SetPartyName(a_strName);
}

Entity PSParty::GetPartyLeader() const
{
    return m_pComponent ? Entity(m_pComponent->GetPartyLeaderEntity().GetEntity()) : None;
}

void PSParty::SetPartyLeader(Entity const & a_Leader)
{
    if (m_pComponent)
        m_pComponent->SetPartyLeaderEntity(eCEntityProxy(a_Leader.GetInstance()));
}

bool PSParty::IsLeader() const
{
    return m_pComponent && m_pComponent->GetIsLeader();
}

bool PSParty::AddToParty(Entity const & a_Other)
{
    return m_pComponent && m_pComponent->AddToParty(eCEntityProxy(a_Other.GetInstance()));
}

std::vector<Entity> PSParty::GetMembers() const
{
    std::vector<Entity> arrMembers;
    if (!m_pComponent)
        return arrMembers;
    bTObjArray<eCEntityProxy> const & arrProxies = m_pComponent->GetMembers();
    for (TSI32 i = 0; i < arrProxies.GetCount(); ++i)
        arrMembers.emplace_back(arrProxies[i].GetEntity());
    return arrMembers;
}

std::vector<Entity> PSParty::GetPartyMembers(bool a_bWithLeader) const
{
    Entity const        Leader     = GetPartyLeader();
    // The list comes from the leader's component when there is a leader, so a follower gets the
    // leader's list and not its own.
    std::vector<Entity> arrMembers = Leader != None ? PSParty(Leader).GetMembers() : GetMembers();
    std::vector<Entity> arrResult;
    if (a_bWithLeader && Leader != None)
        arrResult.push_back(Leader);
    // The leader is skipped here whatever the flag says, because it was already put in front if
    // wanted: leader L with list A, L, B gives L, A, B with the flag and A, B without.
    for (Entity const & Member : arrMembers)
        if (Member != Leader || Leader == None)
            arrResult.push_back(Member);
    return arrResult;
}
