#ifndef TS_SAMPLE_SHRINE_H_INCLUDED
#define TS_SAMPLE_SHRINE_H_INCLUDED

// The sample's shrine, on open ground south-west of the start, in a
// navigation zone of its own: a magic barrier "Sample_Barrier" of the
// player's touch scripts (it stands "Closed"; his touch only has him look
// it over, and it stays closed), and an altar "Sample_Altar" with one slot
// of the player's altar scripts: its use opens the HUD's item-selection
// page ("ItemSelect", the offerings of his inventory), and the item chosen
// there leaves his inventory for the altar's slot, which opens the altar's
// state graph ("Closed" to "Opened"). The offering "It_Sample_Offering" is
// an item the altar takes; lying in the slot it is taken back by hand,
// which closes the altar again. Each has a marker before it ("<name>Step",
// facing north, towards it) where a console "goto" puts the player; the
// use walks him on to where one stands to work it.

class gCDynamicLayer;

extern char const * const g_pcSampleBarrierName;
extern char const * const g_pcSampleAltarName;
extern char const * const g_pcSampleOfferingName;

// The offering's template; true when it was saved. It is kept until
// g_ReleaseSampleShrineTemplates.
bool g_WriteSampleShrineTemplates();
void g_ReleaseSampleShrineTemplates();
// The barrier's, the altar's and the offering's meshes in the meshes' folder; false when
// one is not written.
bool g_WriteSampleShrineMeshes();
// The barrier, the altar, their markers and the zone round them, new
// entities of the layer; false when one is missing.
bool g_AddSampleShrine(gCDynamicLayer & a_Layer);

#endif
