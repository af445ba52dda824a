#ifndef TS_PARTYADMIN_H_INCLUDED
#define TS_PARTYADMIN_H_INCLUDED

// Parties: named groups of characters with one leader.
//
// gCParty: the name, the members (entity proxies in joining order, no
// member twice) and the leader's index (-1 only while there is no member).
// A leader that leaves hands the lead to the first member left; a member
// before the leader that leaves moves the index down.
//
// gCPartyAdmin: the game component (level 40) that owns every party, in
// creation order, and finds them by name. It stores nothing and processes
// nothing. A party exists from its first member's enrolment (QueryParty)
// until its last member is released (ReleaseParty).
//
// Parties are found by name through an index beside the list, so finding
// one does not grow with their number.
//
// Each party also carries a serial of its own that the admin never gives
// twice: the party components find their party by name and serial through
// the admin, so a component never reaches a party the admin has deleted
// (at its shut-down, or after the last member left) and finds none instead.

#include <memory>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class gCParty_PS;

class GAME_EXPORT gCParty
{
public:
    gCParty(bCString const & a_strName, TSU32 a_u32Serial);
    virtual ~gCParty();
    gCParty(gCParty const &)             = delete;
    gCParty & operator=(gCParty const &) = delete;

public:
    bCString const &                  GetName() const { return m_strName; }
    TSU32                             GetSerial() const { return m_u32Serial; }
    bTObjArray<eCEntityProxy> const & GetMembers() const { return m_arrMembers; }
    TSI32                             GetLeaderIndex() const { return m_iLeaderIndex; }
    bool                              IsMember(eCEntityProxy const & a_Member) const;

    // The member at the leader's index; an empty proxy outside the list.
    eCEntityProxy GetLeader() const;
    // False when already a member; the first member leads.
    bool AddMember(eCEntityProxy const & a_Member);
    // False when no member.
    bool RemoveMember(eCEntityProxy const & a_Member);
    // False when no member.
    bool SetLeader(eCEntityProxy const & a_Member);

private:
    TSI32 FindMember(eCEntityProxy const & a_Member) const;

    bCString                  m_strName;
    bTObjArray<eCEntityProxy> m_arrMembers;
    TSI32                     m_iLeaderIndex = -1;
    TSU32                     m_u32Serial;
};

class GAME_EXPORT gCPartyAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCPartyAdmin, eCEngineComponentBase)

public:
    // Null while the application is not initialised or without the admin.
    static gCPartyAdmin * GetInstance();

    gCPartyAdmin();
    ~gCPartyAdmin() override;

public:
    bEResult Create() override;
    void     Destroy() override; // empties the party list
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override; // Destroy

    // True when a party of exactly that name exists.
    bool IsPartyNameValid(bCString const & a_strName) const;
    // "<entity name>_<n>" for a component with an entity, else
    // "PartyAdmin_<n>", with the first n from 0 that no party uses.
    bCString GetNewPartyName(gCParty_PS const * a_pComponent) const;
    // The party of that name, the member added when it is a valid entity
    // and not yet a member; made (led by the member) when there is none and
    // the member is valid; else null.
    gCParty * QueryParty(bCString const & a_strName, eCEntityProxy const & a_Member);
    // Takes the member out; the party goes with its last member. An invalid
    // member proxy takes nothing out. Always null.
    gCParty * ReleaseParty(bCString const & a_strName, eCEntityProxy const & a_Member);

    // The party of that name and serial, or null.
    gCParty *                     FindParty(bCString const & a_strName, TSU32 a_u32Serial) const;
    gCParty *                     FindParty(bCString const & a_strName) const;
    bTPtrArray<gCParty *> const & GetParties() const { return m_arrParties; }

private:
    // The parties by name beside the list (the list keeps their order).
    struct SNameIndex;

    bTPtrArray<gCParty *>       m_arrParties;
    std::unique_ptr<SNameIndex> m_pIndex;
    TSU32                       m_u32NextSerial = 1;
};

#endif
