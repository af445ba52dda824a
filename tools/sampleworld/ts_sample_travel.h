#ifndef TS_SAMPLE_TRAVEL_H_INCLUDED
#define TS_SAMPLE_TRAVEL_H_INCLUDED

// The sample's travel: a chest "Sample_TravelChest" on open ground
// north-east of the village, in a navigation zone of its own, holding a
// shovel (for the treasure beside it, ts_sample_treasure.h) and a teleport
// stone "It_Sample_TeleportStone", whose use from the inventory carries
// the player to the marker it names, "Sample_TeleportTarget", far in the
// south-west of the sample's ground (the stone stays his). The
// marker "Sample_TravelChestStep" stands 1.5 m south of the chest, facing
// it, where a console "goto" puts the player.
// Beyond the ground's north edge, before the chest, the deep pool
// "Sample_DeepPool": a water zone 10 m square whose surface is the sea
// level over a stone floor 3 m down (deep water: the player who falls in
// drowns and is returned to land), the marker "Sample_DeepPoolStep" in
// the water 3 m beyond the edge and 2.55 m down, and two landing points
// "SP_EnterBeach" on the beach, one 3 m south of the edge before the pool
// and one 40 m west of it, where the return to land puts him (the nearer).
// On the beach 12 m west of that landing point, a low crate
// "Sample_BeachCrate" (its top 80 cm up) to jump up onto, its marker
// "Sample_BeachCrateStep" 40 cm south of it, facing it.

class gCDynamicLayer;

extern char const * const g_pcSampleTravelChestName;
extern char const * const g_pcSampleTeleportStoneName;
extern char const * const g_pcSampleTeleportTargetName;
extern char const * const g_pcSampleDeepPoolName;
extern char const * const g_pcSampleDeepPoolStepName;
extern char const * const g_pcSampleBeachCrateName;
extern char const * const g_pcSampleBeachCrateStepName;

// The stone's template and the pool floor's mesh; true when both were
// saved. The template is kept until g_ReleaseSampleTravelTemplates.
bool g_WriteSampleTravelTemplates();
void g_ReleaseSampleTravelTemplates();
// The chest, its marker, the zone round it, the stone's destination and
// the deep pool with its marker and landing points, the beach's crate,
// new entities of the layer (after the template is written); false when
// one is missing.
bool g_AddSampleTravel(gCDynamicLayer & a_Layer);

#endif
