#ifndef TS_SCRIPTEFFECTSYSTEM_H_INCLUDED
#define TS_SCRIPTEFFECTSYSTEM_H_INCLUDED

// EffectSystem: the scripting library's access to the game's effects. The
// game has no effect system yet: a start is logged ("StartEffect:entity:
// effect name") so that what a script started can be read back.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class bCString;

class SCRIPT_EXPORT EffectSystem
{
public:
    static void StartEffect(bCString const & a_strEffect, Entity const & a_Entity);
};

#endif
