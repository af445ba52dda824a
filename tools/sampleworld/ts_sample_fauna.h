#ifndef TS_SAMPLE_FAUNA_H_INCLUDED
#define TS_SAMPLE_FAUNA_H_INCLUDED

// The sample's animals and creatures, templates a play script spawns away
// from the village's stories (`spawn Sample_Chicken 80`): farm animals,
// beasts of the wild and the monsters of the caves, each a character of its
// species with the plunder test of its kind as the player's use of its
// body (the test puts the kind's plunder into the body once, and the use
// takes all it holds), and the items that plunder hands out. Two kinds come
// twice under names of their own (the wolf and the boar), so that one story
// can hunt one before the player learns to take trophies and one after.

#include "bedrock/kernel/ts_types.h"

class eCTemplateEntity;
enum gESpecies : TSI32;
enum gEDamageCalculationType : TSI32;

// Every creature's template and every plunder item's; true when each was
// saved.
bool g_WriteSampleFaunaTemplates();

// A creature's template on the sample walker's actor (its moves are the
// walker's motions, its fight the combat species named): movement, its
// species and damage, hit points full, a routine, navigation, the combat
// component, the actor and an inventory for its fists; a strength below 0
// leaves the default. The caller adds its uses and saves it. Null when no
// template could be made; a_bDone false when the template refused a set.
eCTemplateEntity * g_SampleCreateWalkerCreature(char const * a_pcName, char const * a_pcCombatSpecies,
                                                gESpecies a_enuSpecies, gEDamageCalculationType a_enuDamage,
                                                TSI32 a_iHitPoints, TSI32 a_iStrength, bool & a_bDone);

#endif
