#ifndef TS_PERCEPTION_H_INCLUDED
#define TS_PERCEPTION_H_INCLUDED

// Perception of a pair (NPC, other entity): the senses, the perception
// tests a reaction carries, the decision tests and the assessments are
// scripts (ts_senses.cpp, ts_decisiontests.cpp, ts_assessments.cpp). The
// range rule the tests share is a plain function: in this order, the NPC's
// current target always counts; beyond the see range nothing does; within
// it what the NPC sees; beyond the room range nothing more; within it what
// stands in the NPC's room. PerceiveInRangeFar uses 2000 and 1000.
//
// The scripts ask each other directly where they live in these files; the
// decision tests the other files need are here too.

#include "Scripts/Script/ts_scriptentity.h"

bool PerceiveInRange(Entity const & a_Self, Entity const & a_Other, float a_fSeeRange, float a_fRoomRange);
bool PerceiveInRangeFar(Entity const & a_Self, Entity const & a_Other);

bool PerceptionCanSee(Entity const & a_Self, Entity const & a_Other);
bool PerceptionCanHear(Entity const & a_Self, Entity const & a_Other);
bool PerceptionActive(Entity const & a_Self, Entity const & a_Other);
bool PerceptionActiveSee(Entity const & a_Self, Entity const & a_Other);
bool PerceptionVictim(Entity const & a_Self, Entity const & a_Victim);
// The opponent of a fighter: for the player the nearest NPC attacking him,
// for anyone else its current target.
Entity PerceptionOpponentOf(Entity const & a_Fighter);

bool WantToIgnoreHit(Entity const & a_Victim, Entity const & a_Attacker);
bool WantToInspect(Entity const & a_Self, Entity const & a_Body);
bool WantToRansack(Entity const & a_Self, Entity const & a_Victim);
bool WantToObserveWhileDown(Entity const & a_Self, Entity const & a_Victim);
bool WantToFinish(Entity const & a_Self, Entity const & a_Victim);
bool WantToEnslave(Entity const & a_Self, Entity const & a_Other);
bool HasReasonToKill(Entity const & a_Self, Entity const & a_Other);
bool HasFairlyDefeated(Entity const & a_Winner, Entity const & a_Loser);
bool IsBotheredByRaider(Entity const & a_Self, Entity const & a_Other);
bool IsWeapon(Entity const & a_Item);
bool IsWannabeNormal(Entity const & a_Self);

#endif
