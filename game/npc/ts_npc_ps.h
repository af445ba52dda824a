#ifndef TS_NPC_PS_H_INCLUDED
#define TS_NPC_PS_H_INCLUDED

// gCNPC_PS: the component every character carries, the player too. Only
// what the game asks of it already is here: whether the character is dead or
// down, which its script routine component's AI mode tells (false without an
// entity or routine component), and its current target (property
// "CurrentTargetEntity", category "Memory", read-only, no entity at first),
// which the script processing unit hands to scripts. The characters' work
// completes it. Its own stream data: u16 1, then the base's.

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

    eCEntityProxy const & GetCurrentTargetEntity() const { return m_CurrentTargetEntity; }
    eCEntityProxy &       AccessCurrentTargetEntity() { return m_CurrentTargetEntity; }
    void                  SetCurrentTargetEntity(eCEntityProxy const & a_Target);

private:
    eCEntityProxy m_CurrentTargetEntity;
};

#endif
