#ifndef TS_COMBATMOVESWITCH_H_INCLUDED
#define TS_COMBATMOVESWITCH_H_INCLUDED

// gCCombatMoveComboSwitch: a move that never runs itself. Started, it looks
// at how long the previous move had been running and starts, in its own
// place, the move of its list whose "MoveTimeMin" is the greatest not above
// that run time (the first of equal ones; never one 1000 s or more below
// it). The combat component then makes the started move current, so the
// switch takes no part in the run. A switch that a stumble start keeps as
// current answers the base move's defaults.
//
// gCCombatMoveSwitch: one entry of that list, held by value.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCCombatMoveSwitch : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveSwitch, bCObjectBase)

public:
    gCCombatMoveSwitch();
    gCCombatMoveSwitch(gCCombatMoveSwitch const & a_Source);
    gCCombatMoveSwitch & operator=(gCCombatMoveSwitch const & a_Source);
    ~gCCombatMoveSwitch() override;
    bool operator==(gCCombatMoveSwitch const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(TSF32, MoveTimeMin, m_fMoveTimeMin)
    TS_COMPONENT_PROPERTY(bCString, ComboMove, m_strComboMove)

private:
    TSF32    m_fMoveTimeMin = 0.0f;
    bCString m_strComboMove;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCombatMoveSwitch)

class GAME_EXPORT gCCombatMoveComboSwitch : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveComboSwitch, gCCombatMove)

public:
    // A previous run time this far or further above an entry's minimum
    // never selects it.
    static constexpr TSF32 ms_fSwitchWindow = 1000.0f;

public:
    gCCombatMoveComboSwitch();
    gCCombatMoveComboSwitch(gCCombatMoveComboSwitch const & a_Source);
    gCCombatMoveComboSwitch & operator=(gCCombatMoveComboSwitch const & a_Source);
    ~gCCombatMoveComboSwitch() override;

public:
    // The chosen move's Start with the same arguments; null with an empty
    // list, no combo data, no entry that applies (an entry naming a move
    // the species lacks is passed by) or when that Start fails.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;

public:
    // The move of the species that the list selects for a previous run
    // time, or null.
    gCCombatMove * SelectMove(gCCombatSpecies const * a_pSpecies, TSF32 a_fPreviousMoveTime) const;

public:
    TS_COMPONENT_PROPERTY(bTObjArray<gCCombatMoveSwitch>, ComboMoves, m_arrComboMoves)

private:
    bTObjArray<gCCombatMoveSwitch> m_arrComboMoves;
    TSBool                         m_bStarting = TSFalse; // inside Start: a loop back fails
};

#endif
