#ifndef TS_INFOSTATES_H_INCLUDED
#define TS_INFOSTATES_H_INCLUDED

// What the dialogue states share: a voice line through the AI command
// "_AI_SaySVM" (the talk shown and the line given the third output type),
// and the gesture a speaker makes to a line.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/container/ts_objstack.h"
#include "game/script/ts_scriptruntimesinglestate.h"

class bCString;
class gCScriptProcessingUnit;

// True when the line finished at once (the caller goes on), false when
// the command stays to be resumed.
TSBool g_InfoSaySVM(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                    Entity const & a_Speaker, Entity const & a_Listener, TSI32 a_iSayParam,
                    bCString const & a_strGesture, bCString const & a_strLine);

// The gesture name to a line of the info gesture code (a gEInfoGesture
// value): none toward a target without navigation; an ambient gesture
// ("Ambient" and a two-digit number, of five for a standing man with free
// hands or a staff, else of three, never the same number twice in a row)
// for code 0 or a speaker who cannot make the full gestures; else the
// code's own ("Ambient00" for a code out of the table).
bCString GetSayGesture(Entity const & a_Speaker, int a_iGesture);

// The previous draws as at start.
void g_ResetInfoStateMemory();

#endif
