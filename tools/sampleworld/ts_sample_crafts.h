#ifndef TS_SAMPLE_CRAFTS_H_INCLUDED
#define TS_SAMPLE_CRAFTS_H_INCLUDED

// The sample's crafts, on open ground south-east of the village, in a
// navigation zone of their own: an iron vein "Sample_IronVein" the player
// mines with a pickaxe "It_Pickaxe" once he knows how (the mining skill;
// the vein gives five pieces of iron ore "It_IronOre"), a miner (the
// character template "Sample_Miner", whom the play script brings in) who
// teaches the skill in a talk and hands over the pickaxe, and a lever
// "Sample_HandLever" the player throws by hand (its states "Up" and
// "Down"), which counts in the achievement of the levers thrown. Each has
// a marker before it ("<name>Step", facing north, towards it) where a
// console "goto" puts the player; the use walks him on to where one stands
// to work it.

#include <vector>

#include "bedrock/math/ts_vector.h"

class eCDynamicEntity;
class eCTemplateEntity;
class gCDynamicLayer;

extern char const * const g_pcSampleIronVeinName;
extern char const * const g_pcSampleHandLeverName;
extern char const * const g_pcSampleMinerName;
extern char const * const g_pcSamplePickaxeName;
extern char const * const g_pcSampleIronOreName;
// Beside the iron vein, for a miner: a gold vein and an obsidian vein
// (five "It_GoldOre", five "It_Obsidian"), and a crystal with nothing to
// take; each worked once.
extern char const * const g_pcSampleGoldVeinName;
extern char const * const g_pcSampleObsidianVeinName;
extern char const * const g_pcSampleCrystalName;

// The pickaxe's and the ore's templates; true when each was saved. They
// are kept until g_ReleaseSampleCraftTemplates.
bool g_WriteSampleCraftTemplates();
void g_ReleaseSampleCraftTemplates();
// The iron ore's and the gold ore's templates while
// g_WriteSampleCraftTemplates keeps them, else null (other sites' recipes
// take the ore).
eCTemplateEntity * g_SampleCraftIronOreTemplate();
eCTemplateEntity * g_SampleCraftGoldOreTemplate();
// The vein's and the lever's meshes in the meshes' folder; false when one
// is not written.
bool g_WriteSampleCraftMeshes();
// The vein, the lever, their markers and the zone round them, new entities
// of the layer (after the templates are written); false when one is
// missing.
bool g_AddSampleCrafts(gCDynamicLayer & a_Layer);
// The miner's template, his infos (raw documents) and the voice sounds of
// their lines (after the templates are written); false when one is not
// written.
bool g_WriteSampleCraftDocuments();

// The writer's own tool (ts_sampleworldwriter.cpp): a navigation zone of
// those stakes (the entity's own coordinates) on the entity.
bool g_SampleAddNavZone(eCDynamicEntity & a_Entity, std::vector<bCVector> const & a_arrStakes);

#endif
