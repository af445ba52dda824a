/*
 * Keeps every party in two places, an ordered list whose entries the admin deletes and a name
 * index for lookup, which have to change together. QueryParty adds to both, while ReleaseParty and
 * Destroy remove from both. A party exists only while it has members, so a returned pointer is
 * good until the last member is released or the admin is destroyed. Inside a party the leader is
 * an index into the member list, so each removal has to correct it.
 */
#include "game/npc/ts_partyadmin.h"

#include <string>
#include <unordered_map>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/npc/ts_party_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCPartyAdmin, eCEngineComponentBase)

struct gCPartyAdmin::SNameIndex
{
    // These pointers own nothing; the parties are deleted through m_arrParties or in ReleaseParty.
    std::unordered_map<std::string, gCParty *> m_mapParties;
};

// --- gCParty -----------------------------------------------------------------------------------------------

gCParty::gCParty(bCString const & a_strName, TSU32 a_u32Serial) : m_strName(a_strName), m_u32Serial(a_u32Serial) {}

gCParty::~gCParty() = default;

TSI32 gCParty::FindMember(eCEntityProxy const & a_Member) const
{
    for (TSI32 i = 0; i < m_arrMembers.GetCount(); ++i)
        if (m_arrMembers[i] == a_Member)
            return i;
    return -1;
}

bool gCParty::IsMember(eCEntityProxy const & a_Member) const
{
    return FindMember(a_Member) >= 0;
}

eCEntityProxy gCParty::GetLeader() const
{
    // The index is -1 while the party is empty, so it must be checked before it is used.
    if (m_iLeaderIndex < 0 || m_iLeaderIndex >= m_arrMembers.GetCount())
        return eCEntityProxy();
    return m_arrMembers[m_iLeaderIndex];
}

bool gCParty::AddMember(eCEntityProxy const & a_Member)
{
    if (IsMember(a_Member))
        return false;
    m_arrMembers.Add(a_Member);
    if (m_iLeaderIndex == -1)
        m_iLeaderIndex = 0;
    return true;
}

bool gCParty::RemoveMember(eCEntityProxy const & a_Member)
{
    TSI32 const iAt = FindMember(a_Member);
    if (iAt < 0)
        return false;
    m_arrMembers.RemoveAt(iAt);
    // The member is already gone, so GetCount is the new count. With A, B, C and C leading at
    // index 2, removing A moves the index to 1, still C; removing C instead sets it to 0 and A
    // leads. Removing a member behind the leader changes nothing, and removing the last one gives
    // -1.
    if (iAt < m_iLeaderIndex)
        --m_iLeaderIndex;
    else if (iAt == m_iLeaderIndex)
        m_iLeaderIndex = m_arrMembers.GetCount() > 0 ? 0 : -1;
    return true;
}

bool gCParty::SetLeader(eCEntityProxy const & a_Member)
{
    TSI32 const iAt = FindMember(a_Member);
    if (iAt < 0)
        return false;
    m_iLeaderIndex = iAt;
    return true;
}

// --- gCPartyAdmin ------------------------------------------------------------------------------------------

gCPartyAdmin * gCPartyAdmin::GetInstance()
{
    // The name has to match the one the constructor registers.
    static eTModuleAccessor<gCPartyAdmin> s_Accessor("gCPartyAdmin");
    return s_Accessor.Get();
}

gCPartyAdmin::gCPartyAdmin() : m_pIndex(std::make_unique<SNameIndex>())
{
    g_RegisterGameComponent(*this, "gCPartyAdmin");
}

gCPartyAdmin::~gCPartyAdmin()
{
    Destroy();
}

bEResult gCPartyAdmin::Create()
{
    if (!IsValid())
        return eCEngineComponentBase::Create();
    return bEResult_Ok;
}

// Runs from both Shutdown and the destructor; a second run finds the list empty and deletes
// nothing twice. m_u32NextSerial is not reset, so serials that components still hold match no
// party founded later.
void gCPartyAdmin::Destroy()
{
    for (TSI32 i = 0; i < m_arrParties.GetCount(); ++i)
        delete m_arrParties[i];
    m_arrParties.RemoveAll();
    m_pIndex->m_mapParties.clear();
    eCEngineComponentBase::Destroy();
}

bEResult gCPartyAdmin::Initialize()
{
    return IsValid() ? bEResult_Ok : eEResult_Failed;
}

bEResult gCPartyAdmin::PostInitialize()
{
    return bEResult_Ok;
}

bEResult gCPartyAdmin::Shutdown()
{
    Destroy();
    return bEResult_Ok;
}

gCParty * gCPartyAdmin::FindParty(bCString const & a_strName) const
{
    auto const itParty = m_pIndex->m_mapParties.find(std::string(a_strName.GetText(), a_strName.GetLength()));
    return itParty == m_pIndex->m_mapParties.end() ? nullptr : itParty->second;
}

gCParty * gCPartyAdmin::FindParty(bCString const & a_strName, TSU32 a_u32Serial) const
{
    gCParty * pParty = FindParty(a_strName);
    return pParty && pParty->GetSerial() == a_u32Serial ? pParty : nullptr;
}

bool gCPartyAdmin::IsPartyNameValid(bCString const & a_strName) const
{
    return FindParty(a_strName) != nullptr;
}

bCString gCPartyAdmin::GetNewPartyName(gCParty_PS const * a_pComponent) const
{
    eCEntity const * pEntity = a_pComponent ? a_pComponent->GetEntity() : nullptr;
    // Takes the first free number: with "Wolf_0" and "Wolf_2" in use the result is "Wolf_1".
    // Nothing is reserved, so a second call gives the same name until QueryParty founds the party.
    for (TSI32 i = 0;; ++i)
    {
        bCString const strName = pEntity ? bCString::GetFormattedString("%s_%d", pEntity->GetName().GetText(), i)
                                         : bCString::GetFormattedString("PartyAdmin_%d", i);
        if (!IsPartyNameValid(strName))
            return strName;
    }
}

gCParty * gCPartyAdmin::QueryParty(bCString const & a_strName, eCEntityProxy const & a_Member)
{
    bool const bValid = a_Member.GetEntityID().IsValid();
    if (gCParty * pParty = FindParty(a_strName))
    {
        if (bValid && !pParty->IsMember(a_Member))
            pParty->AddMember(a_Member);
        return pParty;
    }
    // Founding for an invalid member would leave a party with nobody in it, which no release would
    // ever empty.
    if (!bValid)
        return nullptr;
    // Serials start at 1, as 0 is what a component holds when it is in no party.
    auto * pParty = new gCParty(a_strName, m_u32NextSerial++);
    m_arrParties.Add(pParty);
    m_pIndex->m_mapParties.emplace(std::string(a_strName.GetText(), a_strName.GetLength()), pParty);
    pParty->AddMember(a_Member);
    return pParty;
}

// Removing someone who is not a member changes nothing, since a listed party has at least one
// member and so stays above zero.
gCParty * gCPartyAdmin::ReleaseParty(bCString const & a_strName, eCEntityProxy const & a_Member)
{
    gCParty * pParty = FindParty(a_strName);
    // A member without an identifier is nobody: the party keeps its members.
    if (!pParty || !a_Member.GetEntityID().IsValid())
        return nullptr;
    pParty->RemoveMember(a_Member);
    if (pParty->GetMembers().GetCount() > 0)
        return nullptr;
    for (TSI32 i = 0; i < m_arrParties.GetCount(); ++i)
        if (m_arrParties[i] == pParty)
        {
            m_arrParties.RemoveAt(i);
            break;
        }
    // The key is taken from the party, so the erase must come before the delete. SetPartyName
    // passes the party's own name as a_strName, so that argument must not be read after the delete
    // either.
    m_pIndex->m_mapParties.erase(std::string(pParty->GetName().GetText(), pParty->GetName().GetLength()));
    delete pParty;
    return nullptr;
}
