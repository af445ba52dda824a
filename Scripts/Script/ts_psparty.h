#ifndef TS_PSPARTY_H_INCLUDED
#define TS_PSPARTY_H_INCLUDED

// PSParty: the scripting library's wrapper of an entity's party component:
// the member settings as properties (Property<Name>) and the party
// operations scripts call. IsValid tells whether the entity carries the
// component; without it properties read as their types' defaults, take no
// writes, and the operations do nothing (the party's name reads empty).

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/npc/ts_party_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSParty
{
public:
    explicit PSParty(Entity const & a_Entity);
    PSParty(PSParty const &)             = delete;
    PSParty & operator=(PSParty const &) = delete;

public:
    bool         IsValid() const { return m_pComponent != nullptr; }
    gCParty_PS * GetComponent() const { return m_pComponent; }

    bCString GetPartyName() const;
    void     SetPartyName(bCString const & a_strName);
    Entity   GetPartyLeader() const;
    void     SetPartyLeader(Entity const & a_Leader);
    bool     IsLeader() const;
    bool     AddToParty(Entity const & a_Other);
    // The members in joining order; none when in no party.
    std::vector<Entity> GetMembers() const;
    // The members of the party self leads or belongs to, the leader among
    // them only when asked; none when in no party.
    std::vector<Entity> GetPartyMembers(bool a_bWithLeader) const;

private:
    gCParty_PS * m_pComponent;

public:
    bTScriptEnumProperty<gCParty_PS, gEPartyMemberType, &gCParty_PS::GetPartyMemberType,
                         &gCParty_PS::SetPartyMemberType>
        PropertyPartyMemberType{m_pComponent};
    bTScriptProperty<gCParty_PS, bool, &gCParty_PS::GetWaiting, &gCParty_PS::SetWaiting> PropertyWaiting{m_pComponent};
    bTScriptProperty<gCParty_PS, bool, &gCParty_PS::GetAutoRejoin, &gCParty_PS::SetAutoRejoin> PropertyAutoRejoin{
        m_pComponent};
    bTScriptProperty<gCParty_PS, bCString, &gCParty_PS::GetPartyArea, &gCParty_PS::SetPartyArea> PropertyPartyArea{
        m_pComponent};
};

#endif
