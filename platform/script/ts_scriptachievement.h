#ifndef TS_SCRIPTACHIEVEMENT_H_INCLUDED
#define TS_SCRIPTACHIEVEMENT_H_INCLUDED

// Achievement: the scripting library's hooks of the achievements. The game
// keeps no achievements yet; each hook is logged ("OnHandlePickpocket:
// thief", "OnHandleNPCKilled:victim") for whoever reads them back.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT Achievement
{
public:
    static void OnHandlePickpocket(Entity const & a_Thief);
    static void OnHandleNPCKilled(Entity const & a_Victim);
};

#endif
