#ifndef TS_AISCRIPTS_H_INCLUDED
#define TS_AISCRIPTS_H_INCLUDED

// What the NPC AI scripts ask of each other: the scripts other files of the
// library own, called by name (so that whichever library registers a name
// answers), and the few questions about an NPC every AI script asks (its AI
// mode, target, attacker and attitude).

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

extern gCScriptByName const g_AIIsHumanoid;
extern gCScriptByName const g_AIIsBrave;
extern gCScriptByName const g_AIIsUpset;
extern gCScriptByName const g_AIIsSmall;
extern gCScriptByName const g_AIIsInPlayerParty;
extern gCScriptByName const g_AIIsLivestock;
extern gCScriptByName const g_AIIsAmbientCreature;
extern gCScriptByName const g_AIIsCriminal;
extern gCScriptByName const g_AIIsGreedy;
extern gCScriptByName const g_AICanRoar;
extern gCScriptByName const g_AIWantToEat;
extern gCScriptByName const g_AIHasDangerousWeapon;
extern gCScriptByName const g_AIGetAttitude;
extern gCScriptByName const g_AIGetAttitudeToRoomOf;
extern gCScriptByName const g_AIIsFighter;
extern gCScriptByName const g_AIStartSayComment;

// Whether the script answered 1 (or, for Is, anything but 0).
inline bool AIIs(gCScriptByName const & a_Script, Entity const & a_Self, Entity const & a_Other = None)
{
    return a_Script(a_Self, a_Other) != 0;
}

gEAIMode   AIModeOf(Entity const & a_Entity);
gEReason   AIReasonOf(Entity const & a_Entity);
Entity     AITargetOf(Entity const & a_Entity);
Entity     AIAttackerOf(Entity const & a_Entity);
Entity     AILastAttackerOf(Entity const & a_Entity);
gEAttitude AIAttitude(Entity const & a_Self, Entity const & a_Other);
gEAttitude AIAttitudeToRoomOf(Entity const & a_Self, Entity const & a_Other);
// The other's AI mode is Down or Dead.
bool AIIsDownOrDead(Entity const & a_Entity);

// The self and target entity of an AI state or callback: the processing
// unit's.
Entity AIUnitSelf(gCScriptProcessingUnit * a_pUnit);
Entity AIUnitTarget(gCScriptProcessingUnit * a_pUnit);
// Self perceives every NPC anew (AssessActive) and starts the best reaction
// found; true when one started.
bool AIReperceive(Entity const & a_Self);
// Turns self to the target (IsOnDestination is no longer true).
void AIAlignTo(Entity const & a_Self, Entity const & a_Target);
// The voice line with which the NPC comments on the player's recent deeds
// or the outcome of their last fight; empty when there is nothing to say.
bCString GetCommentLine(Entity const & a_Npc);
// Back to the daily routine.
void AIResume(Entity const & a_Self);
// The goto of a local callback ends (the callback with it).
void AIStopGoto(Entity const & a_Self);
// The task callback and the state of the next part of a reaction.
void AIGoOn(Entity const & a_Self, char const * a_pcTaskCallback, char const * a_pcState);
// Lets the target go ("YesGetLost") and observes it for the reason.
void AILetGo(Entity const & a_Self, Entity const & a_Target, gEReason a_enuReason);

#endif
