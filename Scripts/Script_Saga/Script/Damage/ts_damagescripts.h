#ifndef TS_DAMAGESCRIPTS_H_INCLUDED
#define TS_DAMAGESCRIPTS_H_INCLUDED

// What the damage scripts share: the damage entity's attacker, the
// difficulty's factor on the player's loss, and the fall of a victim into
// rag-doll death.

#include "Scripts/Script/ts_scriptentity.h"

// The configuration key of the difficulty (0 easy, 1 normal, 2 hard), and
// its value with 1 for a missing key.
extern char const * const g_pcDamageDifficultyKey;
int                       g_GetDamageDifficulty();
// Adds the difficulty with its default to the global layer when no layer
// holds it (the script library's start).
void g_AssureDamageDifficulty();
// The factor on the player's hit-point loss: 0.5 easy, 1.5 hard, else 1.0.
float g_GetDamageDifficultyFactor(int a_iDifficulty);

// The attacker of the damage entity (its damage component's aggressor).
Entity DamageAttackerOf(Entity const & a_DamageEntity);
// The victim's routine switched to rag-doll death (AI mode Dead, no target).
void DamageStartRagDollDead(Entity const & a_Victim);

#endif
