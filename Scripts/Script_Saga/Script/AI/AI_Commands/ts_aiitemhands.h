#ifndef TS_AIITEMHANDS_H_INCLUDED
#define TS_AIITEMHANDS_H_INCLUDED

// What the item commands share: the hold animations of the hands (the
// full-body one started directly, skipped while the character moves, and
// the overlay handed to the play instruction), the hold action the hands'
// hold types ask for, and the weapon effects of an item's material.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"

class gCScriptProcessingUnit;

// g_strAction_HoldLeft when only the left hand holds something,
// g_strAction_HoldRight when only the right one does, else g_strAction_Hold.
bCString const & g_AIHoldAction(int a_iLeftHold, int a_iRightHold);

// Plays the hold animations of the action for the hands' hold and use
// types; true when the overlay finished at once.
bool g_AIPlayHold(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strAction,
                  int a_iLeftHold, int a_iRightHold, int a_iLeftUse, int a_iRightUse, bCString const & a_strPhase,
                  bool a_bBackwards);

// "eff_ani_human_fight_drawweapon_<material>_01" and the undraw one.
void g_AIStartDrawEffect(Entity const & a_Self, bCString const & a_strMaterial, bool a_bDraw);

#endif
