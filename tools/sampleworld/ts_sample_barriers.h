#ifndef TS_SAMPLE_BARRIERS_H_INCLUDED
#define TS_SAMPLE_BARRIERS_H_INCLUDED

// The sample's magic barriers, templates a play script sets down away from
// the village's stories (`spawn Sample_RedBarrier 300`): a red and a blue
// barrier, each a wall across the way (both drawn in the sample's stone:
// the colour is the barrier's kind), standing "Closed" and in the way of
// the rays (a line of sight, a way's test, a flight), which only the spell
// of its colour breaks. The spells "It_Cast_RedBarrier" and
// "It_Cast_BlueBarrier" (the scripts know them by these names) are readied
// in the cast slot; each one's focus mode finds only the barriers of its
// colour, and its cast at one takes the barrier's state graph to
// "Destroyed", whose actions take it out of the drawing and the collision.
// By hand the player only looks a barrier over.

extern char const * const g_pcSampleRedBarrierName;
extern char const * const g_pcSampleBlueBarrierName;
extern char const * const g_pcSampleRedBarrierSpellName;
extern char const * const g_pcSampleBlueBarrierSpellName;

// The two barriers' templates, their mesh and the two spells; true when
// each was saved.
bool g_WriteSampleBarrierTemplates();

#endif
