#ifndef TS_SCRIPTPLAYANIFRAMES_H_INCLUDED
#define TS_SCRIPTPLAYANIFRAMES_H_INCLUDED

// A control for worlds without motions (tests): the play-animation
// instruction of a processing unit ends at once when the motion it is to
// play is missing. With a count set, such a play lasts that many frames of
// its unit instead (it is running meanwhile, so the unit's local callbacks
// run, as during a real animation), and then ends as an animation that
// played to its end. 0, the start, gives the immediate end again.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

GAME_EXPORT void g_SetScriptPlayFramesWithoutMotion(TSI32 a_iFrames);

#endif
