#ifndef TS_PARTY_PS_H_INCLUDED
#define TS_PARTY_PS_H_INCLUDED

// gCParty_PS: a character's membership of its party (type 64, version 3)
// and the settings the party AI reads (member type, waiting, rejoining,
// area). PartyName and IsLeader are shown to editors but not streamed; the
// membership travels in the component's own part instead: u16 3, the
// party's name, u8 1 when the entity leads, the entity's own proxy.
// Reading it joins (or founds) the party of that name and, with the byte 1,
// makes the entity lead it; a version-1 part holds an old member list that
// is read over, versions 1 and 2 restore no membership.
//
// The component finds its party through the party admin by name and the
// party's serial; without the admin, or once the admin let the party go, it
// is in no party and the party operations do nothing.
//
// A component removed from its entity leaves its party; one moved to
// another entity (not a template) brings that entity into its party.
// SetIsLeader makes the entity lead whatever value it is given.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class gCParty;

enum gEPartyMemberType : TSI32
{
    gEPartyMemberType_None        = 0,
    gEPartyMemberType_Party       = 1,
    gEPartyMemberType_Mob         = 2,
    gEPartyMemberType_Slave       = 3,
    gEPartyMemberType_Controlled  = 4,
    gEPartyMemberType_Summoned    = 5,
    gEPartyMemberType_PlayerGuide = 6
};

TS_DECLARE_PROPERTY_ENUM(gEPartyMemberType)

extern template class GAME_EXPORT bTPropertyContainer<gEPartyMemberType>;

class GAME_EXPORT gCParty_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCParty_PS, eCEntityPropertySet, eEPropertySetType_Party)

public:
    gCParty_PS();
    ~gCParty_PS() override;

public:
    TSU16                 GetVersion() const override; // 3
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                IsReferencedByTemplate() const override { return TSFalse; }
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // the whole component
    TSBool                IsEntityListener() const override { return TSTrue; }
    TSBool                OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    void                  SetEntity(eCEntity * a_pEntity) override;

    // The party, or null when in none.
    gCParty * GetParty() const;
    bCString  GetPartyName() const;
    // Leaves the party for the named one (joins or founds it); an empty
    // name leaves.
    void          SetPartyName(bCString const & a_strName);
    eCEntityProxy GetPartyLeaderEntity() const;
    bool          GetIsLeader() const;
    void          SetIsLeader(bool const & a_bLeader);
    // Joins the leader's party (the leader founds one when it has none) and
    // has it lead; an invalid leader leaves the party.
    void SetPartyLeaderEntity(eCEntityProxy const & a_Leader);
    // Brings the other entity into this one's party (founding one first).
    bool AddToParty(eCEntityProxy const & a_Other);
    // The party's members; one shared empty list when in none.
    bTObjArray<eCEntityProxy> const & GetMembers() const;

    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEPartyMemberType>, PartyMemberType, m_enuPartyMemberType)
    TS_COMPONENT_PROPERTY(bool, Waiting, m_bWaiting)
    TS_COMPONENT_PROPERTY(bool, AutoRejoin, m_bAutoRejoin)
    TS_COMPONENT_PROPERTY(bCString, PartyArea, m_strPartyArea)

protected:
    // Forgets the party without leaving it.
    void Invalidate();

private:
    eCEntityProxy OwnProxy() const;
    void          HoldParty(gCParty const * a_pParty);
    // Founds a party named after this component's entity; false without one.
    bool FoundParty();

    bTPropertyContainer<gEPartyMemberType> m_enuPartyMemberType;
    bool                                   m_bWaiting    = false;
    bool                                   m_bAutoRejoin = false;
    bCString                               m_strPartyArea;
    // The party, as the admin knows it.
    bCString m_strParty;
    TSU32    m_u32PartySerial = 0;
};

#endif
