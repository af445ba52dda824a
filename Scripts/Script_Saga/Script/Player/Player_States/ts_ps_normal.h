#ifndef TS_PS_NORMAL_H_INCLUDED
#define TS_PS_NORMAL_H_INCLUDED

// The player's ordinary state's loop and input script, registered as
// "PS_Normal_Loop" and "OnNormalHandleInput"; declared for callers that
// measure them without the script admin.

#include <cstdint>

#include "bedrock/container/ts_objstack.h"
#include "game/script/ts_scriptruntimesinglestate.h"

class gCScriptProcessingUnit;

TSBool        g_PS_Normal_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit);
std::intptr_t g_OnNormalHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument);

#endif
