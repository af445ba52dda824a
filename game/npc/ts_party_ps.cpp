/*
 * Ties an entity to a party that the admin owns, keeping just the party's name and serial and
 * looking the party up anew through GetParty each time. Joining, leaving and founding go through
 * the admin's QueryParty and ReleaseParty, after which HoldParty or Invalidate updates the held
 * pair. SetPartyName is the central step: following a leader, adding another entity and removal
 * from the entity all use it. OnWrite stores the party name, the lead and the entity's proxy;
 * OnRead joins by that name first and takes the lead second.
 */
#include "game/npc/ts_party_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/npc/ts_partyadmin.h"

template class bTPropertyContainer<gEPartyMemberType>;

namespace
{
    // Written by OnWrite and returned by GetVersion. OnRead compares against literal numbers, so a
    // new layout needs a change there too.
    constexpr TSU16 g_u16PartyVersion = 3;
    // The longest old member list read over, and the least bytes a member's
    // proxy takes.
    constexpr TSU32 g_u32MaxOldMembers = 4096;
    constexpr TSI64 g_iLeastProxyBytes = 3;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCParty_PS, eCEntityPropertySet)
{
    TSU8 const u8NotStreamed = bCPropertyTypeBase::ms_u8AttributeNotStreamed;
    TS_PROPERTY_FUNC(gCParty_PS, GetPartyName, SetPartyName, "PartyName", "PartyPS", "Name of the party",
                     bEPropertyType_Default, u8NotStreamed);
    TS_PROPERTY_FUNC(gCParty_PS, GetIsLeader, SetIsLeader, "IsLeader", "PartyPS", "Party leader status",
                     bEPropertyType_Default, u8NotStreamed);
    bTPropertyContainer<gEPartyMemberType>::SetDefault(gEPartyMemberType_None);
    TS_PROPERTY_MEMBER(gCParty_PS, m_enuPartyMemberType, "PartyMemberType")
        .AddEnumValue("gEPartyMemberType_None", gEPartyMemberType_None)
        .AddEnumValue("gEPartyMemberType_Party", gEPartyMemberType_Party)
        .AddEnumValue("gEPartyMemberType_Mob", gEPartyMemberType_Mob)
        .AddEnumValue("gEPartyMemberType_Slave", gEPartyMemberType_Slave)
        .AddEnumValue("gEPartyMemberType_Controlled", gEPartyMemberType_Controlled)
        .AddEnumValue("gEPartyMemberType_Summoned", gEPartyMemberType_Summoned)
        .AddEnumValue("gEPartyMemberType_PlayerGuide", gEPartyMemberType_PlayerGuide);
    TS_PROPERTY_MEMBER(gCParty_PS, m_bWaiting, "Waiting");
    TS_PROPERTY_MEMBER(gCParty_PS, m_bAutoRejoin, "AutoRejoin");
    TS_PROPERTY_MEMBER(gCParty_PS, m_strPartyArea, "PartyArea");
}

gCParty_PS::gCParty_PS() : m_enuPartyMemberType(gEPartyMemberType_None) {}

gCParty_PS::~gCParty_PS() = default;

TSU16 gCParty_PS::GetVersion() const
{
    return g_u16PartyVersion;
}

bEResult gCParty_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// Clears both halves of the held pair; the party's own member list is not touched, so leaving
// takes a ReleaseParty call first.
void gCParty_PS::Invalidate()
{
    m_strParty.Clear();
    m_u32PartySerial = 0;
}

void gCParty_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

eCEntityPropertySet::eEPSSaveGameRelevance gCParty_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

// --- the party ---------------------------------------------------------------------------------------------

gCParty * gCParty_PS::GetParty() const
{
    // An empty held name is the mark for "in no party".
    if (m_strParty.IsEmpty())
        return nullptr;
    gCPartyAdmin * pAdmin = gCPartyAdmin::GetInstance();
    // The serial tells apart two parties that bore the same name. If "Wolf_0" with serial 4 is
    // deleted and a new "Wolf_0" gets serial 7, a component still holding 4 finds null, not the
    // newcomer.
    return pAdmin ? pAdmin->FindParty(m_strParty, m_u32PartySerial) : nullptr;
}

// Keeps the name and serial but not the pointer, since the admin deletes a party when its last
// member goes. Null, as QueryParty gives for an invalid member, clears the pair.
void gCParty_PS::HoldParty(gCParty const * a_pParty)
{
    if (!a_pParty)
    {
        Invalidate();
        return;
    }
    m_strParty       = a_pParty->GetName();
    m_u32PartySerial = a_pParty->GetSerial();
}

eCEntityProxy gCParty_PS::OwnProxy() const
{
    // The cast is needed because the const GetEntity yields a const entity, while the proxy is
    // built from a non-const one.
    return eCEntityProxy(const_cast<eCEntity *>(GetEntity()));
}

bCString gCParty_PS::GetPartyName() const
{
    gCParty const * pParty = GetParty();
    return pParty ? pParty->GetName() : bCString();
}

void gCParty_PS::SetPartyName(bCString const & a_strName)
{
    gCPartyAdmin * pAdmin = gCPartyAdmin::GetInstance();
    if (!pAdmin)
        return;
    gCParty const * pParty = GetParty();
    // Staying put matters here: releasing and rejoining would put the member at the end of the
    // list, pass its lead to another, or delete a party it is alone in.
    if (pParty && pParty->GetName() == a_strName)
        return;
    if (pParty)
    {
        // The release may delete the party, so pParty must not be used after this call.
        pAdmin->ReleaseParty(pParty->GetName(), OwnProxy());
        Invalidate();
    }
    if (a_strName.IsEmpty())
        return;
    HoldParty(pAdmin->QueryParty(a_strName, OwnProxy()));
}

eCEntityProxy gCParty_PS::GetPartyLeaderEntity() const
{
    gCParty const * pParty = GetParty();
    return pParty ? pParty->GetLeader() : eCEntityProxy();
}

bool gCParty_PS::GetIsLeader() const
{
    eCEntity const * pEntity = GetEntity();
    // The null test keeps a component without an entity from matching a party whose leader
    // resolves to no entity.
    return pEntity && GetPartyLeaderEntity().GetEntity() == pEntity;
}

void gCParty_PS::SetIsLeader(bool const &)
{
    SetPartyLeaderEntity(OwnProxy());
}

// Callers make sure that no party is held, as nothing is released here. The new name is one no
// party uses, so QueryParty founds rather than joins; with an invalid own proxy it returns null,
// HoldParty clears the pair and the result is false.
bool gCParty_PS::FoundParty()
{
    gCPartyAdmin * pAdmin = gCPartyAdmin::GetInstance();
    if (!pAdmin)
        return false;
    HoldParty(pAdmin->QueryParty(pAdmin->GetNewPartyName(this), OwnProxy()));
    return GetParty() != nullptr;
}

namespace
{
    gCParty_PS * PartyComponentOf(eCEntity * a_pEntity)
    {
        // The cast relies on eEPropertySetType_Party being the type this class is declared with.
        // Callers test the result for null.
        return a_pEntity ? static_cast<gCParty_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Party)) : nullptr;
    }
} // namespace

void gCParty_PS::SetPartyLeaderEntity(eCEntityProxy const & a_Leader)
{
    if (!gCPartyAdmin::GetInstance())
        return;
    bool const bLeaderValid = a_Leader.GetEntityID().IsValid();
    bool       bFounded     = false;
    if (!GetParty())
    {
        if (!bLeaderValid || !FoundParty())
            return;
        bFounded = true;
    }
    if (!bLeaderValid)
    {
        SetPartyName(bCString());
        return;
    }
    gCParty * pParty = GetParty();
    // A leader already in this party just gets the leader index; nobody joins or leaves.
    if (!bFounded && pParty && pParty->IsMember(a_Leader))
    {
        pParty->SetLeader(a_Leader);
        return;
    }
    gCParty_PS * pLeader = PartyComponentOf(a_Leader.GetEntity());
    if (!pLeader)
        return;
    // The nested call receives its own entity as leader, so it goes no deeper. Say Wolf and Bear
    // are in no party and Wolf is told to follow Bear: Wolf has founded "Wolf_0" above, Bear now
    // founds and leads "Bear_0", and the SetPartyName below moves Wolf there, which deletes the
    // emptied "Wolf_0".
    if (pLeader != this)
        pLeader->SetPartyLeaderEntity(a_Leader);
    else if (pParty)
        pParty->SetLeader(a_Leader);
    SetPartyName(pLeader->GetPartyName());
}

// False only when founding fails. A proxy without an entity, or an entity without a party
// component, changes no membership and still gives true.
bool gCParty_PS::AddToParty(eCEntityProxy const & a_Other)
{
    eCEntity * pOther   = a_Other.GetEntity();
    bool       bFounded = false;
    if (!GetParty())
    {
        if (!pOther)
            return true;
        // Founding has to come before the other entity is given the name: with no party
        // GetPartyName is empty, and an empty name would make the other leave its own party.
        if (!FoundParty())
            return false;
        bFounded = true;
    }
    gCParty const * pParty = GetParty();
    if (!pOther || (!bFounded && pParty && pParty->IsMember(a_Other)))
        return true;
    if (gCParty_PS * pComponent = PartyComponentOf(pOther))
        pComponent->SetPartyName(GetPartyName());
    return true;
}

// Returns a reference into the party, hence the static list for the empty case. Joining or leaving
// alters the list, and the last release destroys it, so a loop that changes membership needs its
// own copy.
bTObjArray<eCEntityProxy> const & gCParty_PS::GetMembers() const
{
    static bTObjArray<eCEntityProxy> const s_arrNone;
    gCParty const *                        pParty = GetParty();
    return pParty ? pParty->GetMembers() : s_arrNone;
}

// --- entity events -----------------------------------------------------------------------------------------

TSBool gCParty_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetRemoved)
        return TSTrue;
    // The event also arrives for other property sets of the entity; those must not end the
    // membership.
    if (a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSFalse;
    SetPartyName(bCString());
    return TSTrue;
}

void gCParty_PS::SetEntity(eCEntity * a_pEntity)
{
    gCParty const * pParty = GetParty();
    if (pParty && a_pEntity && !a_pEntity->QueryTemplateEntity())
        if (gCPartyAdmin * pAdmin = gCPartyAdmin::GetInstance())
            pAdmin->QueryParty(pParty->GetName(), eCEntityProxy(a_pEntity));
    eCEntityPropertySet::SetEntity(a_pEntity);
}

// --- streams -----------------------------------------------------------------------------------------------

TSBool gCParty_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16PartyVersion);
    // The serial is left out because the admin hands out a fresh one when the party is founded
    // again on reading.
    a_Stream << GetPartyName();
    a_Stream.Write(static_cast<TSU8>(GetIsLeader() ? 1 : 0));
    OwnProxy().Write(a_Stream);
    return !a_Stream.IsWriteFailed();
}

TSBool gCParty_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u16Version == 1)
    {
        // An old member list: u8 version, u32 count, the proxies.
        TSU8  u8ArrayVersion = 0;
        TSU32 u32Count       = 0;
        a_Stream.Read(u8ArrayVersion);
        a_Stream.Read(u32Count);
        // The count is checked before the loop trusts it: 10 proxies take at least 30 bytes, so a
        // count of 10 with 29 bytes left fails the stream.
        if (a_Stream.IsFailed() || u32Count > g_u32MaxOldMembers ||
            static_cast<TSI64>(u32Count) * g_iLeastProxyBytes > a_Stream.GetRemainingSize())
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            eCEntityProxy Dropped;
            if (!Dropped.Read(a_Stream) || a_Stream.IsFailed())
            {
                a_Stream.SetFailed();
                return TSFalse;
            }
        }
    }
    // Versions below 3 succeed here with the membership untouched; anything above 3 is read in the
    // layout of version 3.
    if (u16Version < 3)
        return TSTrue;
    bCString strName;
    a_Stream >> strName;
    TSU8 u8Leader = 0;
    a_Stream.Read(u8Leader);
    eCEntityProxy Own;
    if (a_Stream.IsFailed() || !Own.Read(a_Stream) || a_Stream.IsFailed())
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    gCPartyAdmin * pAdmin = gCPartyAdmin::GetInstance();
    // The first member read founds the party and later ones join it by name, so members may be
    // read in any order, though the member list follows that order.
    if (!strName.IsEmpty() && pAdmin)
        HoldParty(pAdmin->QueryParty(strName, Own));
    // With a name read and a valid proxy, the party held by now lists this entity, so only the
    // leader index moves. Called before HoldParty, with no party held, it would found a new party
    // instead.
    if (u8Leader == 1)
        SetPartyLeaderEntity(Own);
    return TSTrue;
}
