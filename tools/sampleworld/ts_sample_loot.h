#ifndef TS_SAMPLE_LOOT_H_INCLUDED
#define TS_SAMPLE_LOOT_H_INCLUDED

// The sample's chest in the village's south-east corner, off its paths: a
// chest "Sample_Chest" without a lock that the player opens with the
// chest's scripts (walk, kneel, open, the HUD's loot page), holding three
// candles, a silver ring and a book; the marker "Sample_ChestStep" before
// it, a step short of where its user stands (the console's goto takes the
// player there, facing the chest, and the chest's use walks him on). The
// book "It_Sample_Book" is read from the inventory page: its use shows it
// on the page's written view as an opened double page (its texts are the
// "document" table's, ts_sampleloc.cpp).

#include "bedrock/kernel/ts_types.h"

class eCDynamicEntity;
class gCDynamicLayer;

extern char const * const g_pcSampleChestName;
extern char const * const g_pcSampleChestStepName;
extern char const * const g_pcSampleBookName;
extern char const * const g_pcSampleCandleName;
extern char const * const g_pcSampleRingName;

// The chest's item templates (the candle, the ring and the book); true when
// each was saved. They are kept until g_ReleaseSampleLootTemplates.
bool g_WriteSampleLootTemplates();
// The chest and its marker in the layer (after the templates are written);
// false when one is missing.
bool g_AddSampleLoot(gCDynamicLayer & a_Layer);
void g_ReleaseSampleLootTemplates();

// A chest's use by the player: its figure (the imported crate where the
// data holds it, else the standing pane; the focus finds an object by its
// mesh's box), where its user stands (that far before it, on its south
// side) and the player's chest scripts, which walk him there, unlock or
// pick its lock, and open it; false when a set is missing.
bool g_SampleAddChestUse(eCDynamicEntity & a_Chest, TSF32 a_fStandDistance);

#endif
