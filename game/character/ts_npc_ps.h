#ifndef TS_NPC_PS_H_INCLUDED
#define TS_NPC_PS_H_INCLUDED

// gCNPC_PS: the component every character carries, the player too. Only the
// questions the game asks of it already are here: whether the character is
// dead or down, which its script routine component's AI mode tells (false
// without an entity or routine component). The characters' issue completes
// it. Its own stream data: u16 1, then the base's.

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
};

#endif
