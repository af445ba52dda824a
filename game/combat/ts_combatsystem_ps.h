#ifndef TS_COMBATSYSTEM_PS_H_INCLUDED
#define TS_COMBATSYSTEM_PS_H_INCLUDED

// gCCombatSystem_PS: a fighter's combat component (type 96). Only what the
// character control and the script processing unit ask of it is here so
// far: the player's actions reach it after the movement component, and it
// hands them to the current combat move; the processing unit's combat-move
// instruction starts moves and stumbles and waits for the current move to
// end, and the combat moves ask it for its species and style and to finish
// them. It has no species yet, so starting a move leaves none current, an
// action changes nothing and there is nothing to finish. Its own stream
// data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/combat/ts_combatenums.h"
#include "game_export.h"

class eCEntity;
class gCCombatMove;
class gCCombatSpecies;
class gCCombatStyle;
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

    // Start a move, or a stumble against the attacker (with the move and
    // the move after it, or the plain stumble); none starts yet.
    virtual void StartMove(gECombatMove a_enuMove);
    virtual void StartStumble(eCEntity * a_pAttacker, gECombatMove a_enuMove, gECombatMove a_enuSecondMove);
    virtual void StartStumble(eCEntity * a_pAttacker);
    // The move in progress; null while none runs.
    virtual gCCombatMove * GetCurrentMove() const;
    virtual void           StopCurrentMove();
    // Ends the current move; nothing while none runs.
    virtual void FinishCurrentMove();

    // The fighter's species and current style; none yet.
    gCCombatSpecies * GetSpecies() const;
    gCCombatStyle *   GetCurrentStyle() const;
};

#endif
