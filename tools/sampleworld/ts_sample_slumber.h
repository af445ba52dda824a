#ifndef TS_SAMPLE_SLUMBER_H_INCLUDED
#define TS_SAMPLE_SLUMBER_H_INCLUDED

// Two more sleepers of the night, humans of the plain daily routine east
// of the crafts' site in a navigation zone of their own, whose sleeping points are places of the
// interaction frame (no routine task of their own): "Sample_BedSleeper"
// walks from his bookstand to his bed "Sample_SlumberBed" and lies down in
// it, "Sample_GroundSleeper" walks from hers to a bedroll on the ground
// "Sample_SlumberGround" and lies down there. The places' NPC sleep
// scripts keep them lying until their species' waking hours.

class gCDynamicLayer;

extern char const * const g_pcSampleBedSleeperName;
extern char const * const g_pcSampleGroundSleeperName;

// The two sleepers and their places, new entities of the layer; false
// when one is missing.
bool g_AddSampleSlumber(gCDynamicLayer & a_Layer);
// The evening's workers south-east of the thieving yard, each at a place
// of the interaction frame whose NPC script names his work
// ("Sample_Worker<name>" at "Sample_Work<name>": Fountain, Alchemy,
// Bookstand ...), in a navigation zone of their own; false when one is
// missing.
bool g_AddSampleWorkers(gCDynamicLayer & a_Layer);

#endif
