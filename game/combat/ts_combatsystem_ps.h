#ifndef TS_COMBATSYSTEM_PS_H_INCLUDED
#define TS_COMBATSYSTEM_PS_H_INCLUDED

// gCCombatSystem_PS: a fighter's combat component (type 96). Only what the
// character control asks of it is here so far: the player's actions reach
// it after the movement component, and it hands them to the current combat
// move, of which there is none yet, so an action changes nothing. Its own
// stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

struct gSAction;

class GAME_EXPORT gCCombatSystem_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCombatSystem_PS, eCEntityPropertySet, eEPropertySetType_CombatSystem)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // To the current combat move; nothing without one.
    virtual void OnAction(gSAction const & a_Action);
};

#endif
