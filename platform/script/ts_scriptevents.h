#ifndef TS_SCRIPTEVENTS_H_INCLUDED
#define TS_SCRIPTEVENTS_H_INCLUDED

// The tutorial as scripts reach it, and the world's prefetch. The game has
// neither yet, so each call is logged for the kits to come:
// "StartEvent:None:name:0|1", "Prefetch:None".
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class bCString;

class SCRIPT_EXPORT Tutorial
{
public:
    static void StartEvent(bCString const & a_strName, bool a_bForce);
};

class SCRIPT_EXPORT World
{
public:
    // Loads what the player's surroundings need.
    static void Prefetch();
};

#endif
