#ifndef TS_REACTIONCOMMANDS_H_INCLUDED
#define TS_REACTIONCOMMANDS_H_INCLUDED

// The AI commands the reaction states run, each made with its record and
// handed to the unit: true when it finished at once (the state goes on),
// false when it stays to be resumed (the state yields).

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/container/ts_objstack.h"
#include "game/script/ts_scriptruntimesinglestate.h"

class gCScriptProcessingUnit;

typedef bTObjStack<gScriptRunTimeSingleState> CReactionStack;

bool ReactionDelay(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self);
bool ReactionStandUp(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self);
bool ReactionHold(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, int a_iLeft,
                  int a_iRight);
bool ReactionGotoExt(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self,
                     Entity const & a_Target, int a_iWalkMode, int a_iGotoKind);
bool ReactionSelectWeapon(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self,
                          Entity const & a_Target);
// The warning animation (action Warn or Roar, phase Begin).
bool ReactionPlayBegin(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strAction);

#endif
