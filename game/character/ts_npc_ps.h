#ifndef TS_NPC_PS_H_INCLUDED
#define TS_NPC_PS_H_INCLUDED

// gCNPC_PS: the component every character carries, the player too. Only
// what the game asks of it already is here: whether the character is dead or
// down, which its script routine component's AI mode tells (false without an
// entity or routine component), and its current target (property
// "CurrentTargetEntity", category "Memory", read-only, no entity at first),
// which the script processing unit hands to scripts, and the voice and role
// the info localisation table names ("Voice", "RoleDescription", category
// "Basics", patchable, empty at first). The characters' work completes it.
// Its own stream data: u16 1, then the base's.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCNPC_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNPC_PS, eCEntityPropertySet, eEPropertySetType_NPC)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    bool IsDead() const;
    bool IsDown() const;

    bCString const & GetVoice() const { return m_strVoice; }
    bCString &       AccessVoice() { return m_strVoice; }
    void             SetVoice(bCString const & a_strVoice);
    bCString const & GetRoleDescription() const { return m_strRoleDescription; }
    bCString &       AccessRoleDescription() { return m_strRoleDescription; }
    void             SetRoleDescription(bCString const & a_strRoleDescription);

    eCEntityProxy const & GetCurrentTargetEntity() const { return m_CurrentTargetEntity; }
    eCEntityProxy &       AccessCurrentTargetEntity() { return m_CurrentTargetEntity; }
    void                  SetCurrentTargetEntity(eCEntityProxy const & a_Target);

private:
    bCString      m_strVoice;
    bCString      m_strRoleDescription;
    eCEntityProxy m_CurrentTargetEntity;
};

#endif
