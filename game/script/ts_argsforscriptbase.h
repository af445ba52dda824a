#ifndef TS_ARGSFORSCRIPTBASE_H_INCLUDED
#define TS_ARGSFORSCRIPTBASE_H_INCLUDED

// gSArgsForScriptBase: the base of the argument records a script hands to an
// AI function it calls. The AI run-time stack element that runs the function
// owns the record and deletes it through this virtual destructor.

#include "game_export.h"

struct GAME_EXPORT gSArgsForScriptBase
{
    virtual ~gSArgsForScriptBase();
};

#endif
