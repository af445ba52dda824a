#ifndef TS_SCRIPTEVENTS_H_INCLUDED
#define TS_SCRIPTEVENTS_H_INCLUDED

// The effect system, the tutorial and the achievements as scripts reach
// them, and the world's prefetch. The game has none of them yet, so each call is logged for the
// kits to come: "StartEffect:entity:name", "StartEvent:None:name:0|1",
// "OnHandleNPCKilled:entity".
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class bCString;

class SCRIPT_EXPORT EffectSystem
{
public:
    // The effect of that name on (or at) the entity.
    static void StartEffect(bCString const & a_strName, Entity const & a_Entity);
    // A full-screen image effect ("StartImageEffect:None:name:a:b:c",
    // "StopImageEffect:None").
    static void StartImageEffect(bCString const & a_strName, int a_iFirst, int a_iSecond, int a_iThird);
    static void StopImageEffect();
};

class SCRIPT_EXPORT World
{
public:
    // Loads what the player's surroundings need ("Prefetch:None").
    static void Prefetch();
};

class SCRIPT_EXPORT Tutorial
{
public:
    static void StartEvent(bCString const & a_strName, bool a_bForce);
};

class SCRIPT_EXPORT Achievement
{
public:
    static void OnHandleNPCKilled(Entity const & a_Victim);
};

#endif
