#ifndef TS_SAMPLE_SMITHY_H_INCLUDED
#define TS_SAMPLE_SMITHY_H_INCLUDED

// The sample's smithy, on open ground south of the shrine, in a navigation
// zone of its own: the smithing chain's four stations of the player's
// production scripts on a row running east, the forge "Sample_SmithForge",
// the anvil "Sample_SmithAnvil", the cooling trough "Sample_SmithTrough" and
// the grind stone "Sample_SmithGrindStone", then the goldsmith's bench
// "Sample_SmithGoldsmith" and the cauldron "Sample_SmithCauldron", the
// campfire "Sample_SmithCampfire" and the stove "Sample_SmithStove" of the
// same scripts, each with a marker before it
// ("<name>Step", facing north, towards it) where a console "goto" puts the
// player. The blacksmith "Sample_Blacksmith" (a talker the play scripts
// spawn) teaches the smithing skill and hands over the blade's plan
// "It_Sample_BladePlan" and the smith's hammer "It_SmithHammer".
//
// The chain, each piece a recipe of the next station: the plan (forge)
// turns three pieces of iron ore into a glowing blank
// "It_Sample_GlowingBlank"; the blank (anvil, with the hammer) into a
// glowing blade "It_Sample_GlowingBlade"; the blade (cooling trough) into a
// dull blade "It_Sample_DullBlade"; the dull blade (grind stone) into the
// finished sword "It_Sample_SmithedSword". Each station's use opens the
// HUD's craft-select page ("CraftSelect", the recipes of its kind the
// player carries) unless he holds a piece of its kind in his left hand.
// The goldsmith's plan "It_Sample_RingPlan" makes a gold ring of three
// pieces of gold ore (with the goldsmith's hammer and tongs), the stew
// recipe "It_Sample_StewRecipe" a turnip stew of a turnip (with the scoop),
// and a piece of raw meat "It_Sample_RawMeat" is fried at the campfire or
// the stove (with the pan); the play scripts' console hands these over.
// West of the forge the alchemy bench "Sample_SmithAlchemy" and the scroll
// desk "Sample_SmithScrollDesk" ask the skills the alchemist
// "Sample_Alchemist" (a talker the play scripts spawn) teaches; his lesson
// hands over the potion recipe "It_Sample_PotionRecipe" (a mushroom
// "It_Sample_Mushroom" brewed to a potion), the rune "It_Sample_Rune" (a
// blank scroll "It_Sample_BlankScroll" written) and the quill "It_Quill".

class gCDynamicLayer;

extern char const * const g_pcSampleBlacksmithName;
extern char const * const g_pcSampleBladePlanName;
extern char const * const g_pcSampleSmithedSwordName;
extern char const * const g_pcSampleAlchemistName;

// The chain's item templates; true when they were saved. They are kept
// until g_ReleaseSampleSmithyTemplates.
bool g_WriteSampleSmithyTemplates();
void g_ReleaseSampleSmithyTemplates();
// The stations' meshes in the meshes' folder; false when one is not
// written.
bool g_WriteSampleSmithyMeshes();
// The stations, their markers and the zone round them, new entities of the
// layer (after the templates are written); false when one is missing.
bool g_AddSampleSmithy(gCDynamicLayer & a_Layer);
// The blacksmith's and the alchemist's templates, their infos (raw
// documents) and the voice sounds of their lines; false when one is not
// written.
bool g_WriteSampleSmithyDocuments();

#endif
