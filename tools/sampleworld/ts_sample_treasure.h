#ifndef TS_SAMPLE_TREASURE_H_INCLUDED
#define TS_SAMPLE_TREASURE_H_INCLUDED

// The sample's treasure hunt, beside the travel chest north-east of the
// village: a buried treasure "Sample_Treasure" 4 m west of the chest, which
// the player raises with a shovel "It_Shovel" (the travel chest holds one),
// and on the way to it from the south a trap: a plate "Sample_TrapPlate"
// across the way 2.5 m before the treasure, which one walking over it
// springs (its state graph from "On" to "Sprung"), and blades
// "Sample_TrapBlades" 2.5 m east of the plate, which the sprung plate sets
// spinning (from "Off" to "Spin") and which then kill whoever walks into
// them. The marker "Sample_TreasureStep" stands 1.5 m south of the
// treasure, facing it; the marker "Sample_TrapPlateStep" 2 m south of the
// plate, facing it (and the treasure beyond). Beside them, 4.5 m east of
// the blades, a row of deadly ground running north from the marker
// "Sample_TrapRowStep" (3300 0 850): lava "Sample_TrapLava" 1.5 m north of
// it, a fire dispenser "Sample_TrapFire" (always in its state "Fire")
// 1.5 m further, and a stomper "Sample_TrapStomper" 1.5 m beyond that
// inside the wider area of its death camera "Sample_StomperCam"; each kills
// whoever sets it off, and none is set off by a player the god cheat
// guards.

class eCTemplateEntity;
class gCDynamicLayer;

extern char const * const g_pcSampleTreasureName;
extern char const * const g_pcSampleTrapBladesName;
extern char const * const g_pcSampleTrapPlateName;
extern char const * const g_pcSampleTrapLavaName;
extern char const * const g_pcSampleTrapFireName;
extern char const * const g_pcSampleTrapStomperName;
extern char const * const g_pcSampleStomperCamName;
extern char const * const g_pcSampleShovelName;

// The shovel's template; true when it was saved. It is kept until
// g_ReleaseSampleTreasureTemplates (null before and after).
bool               g_WriteSampleTreasureTemplates();
void               g_ReleaseSampleTreasureTemplates();
eCTemplateEntity * g_SampleShovelTemplate();
// The treasure, the plate, the blades, the row of traps and their markers,
// new entities of the layer;
// false when one is missing.
bool g_AddSampleTreasure(gCDynamicLayer & a_Layer);

#endif
