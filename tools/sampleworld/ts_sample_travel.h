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

class gCDynamicLayer;

extern char const * const g_pcSampleTravelChestName;
extern char const * const g_pcSampleTeleportStoneName;
extern char const * const g_pcSampleTeleportTargetName;

// The stone's template; true when it was saved. It is kept until
// g_ReleaseSampleTravelTemplates.
bool g_WriteSampleTravelTemplates();
void g_ReleaseSampleTravelTemplates();
// The chest, its marker, the zone round it and the stone's destination,
// new entities of the layer (after the template is written); false when
// one is missing.
bool g_AddSampleTravel(gCDynamicLayer & a_Layer);

#endif
