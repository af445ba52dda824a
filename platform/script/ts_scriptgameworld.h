#ifndef TS_SCRIPTGAMEWORLD_H_INCLUDED
#define TS_SCRIPTGAMEWORLD_H_INCLUDED

// World: the scripting library's world object: the program's command line
// (the application's; empty without one, or what a test set).

#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT World
{
public:
    static bCString GetCommandLineA();

    // --- test controls ---
    // A command line in place of the application's; SetCommandLine(null)
    // gives the application's back.
    static void SetCommandLine(char const * a_pcCommandLine);
};

SCRIPT_EXPORT extern World world;

#endif
