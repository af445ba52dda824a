#ifndef TS_SAMPLE_AMBIENT_H_INCLUDED
#define TS_SAMPLE_AMBIENT_H_INCLUDED

// The sample's ambient corner, north and south of the thieving yard's crate
// and door inside their navigation zone:
// - a bench "Sample_YardBench" of the player's seat scripts (his use walks
//   him to it and sits him down; he stays there until the leave key);
// - a barbecue "Sample_YardBarbecue" and a saw log "Sample_YardSawLog" he
//   works until the leave key (the saw log only with a saw, "It_Saw", which
//   its test asks for and its use puts in his hand);
// - a fountain "Sample_YardFountain" he drinks from (15 hit points);
// - a tombstone "Sample_YardTombstone" he reads (a line of his own);
// - a dry rain barrel "Sample_YardDryBarrel" with nothing more to give: his
//   test refuses it at once;
// - a heap of dust "Sample_YardDust" (the item "It_Sample_Dust") he sweeps
//   up with a broom ("It_Broom"), which its test asks for;
// - a throne "Sample_YardThrone" and a stool "Sample_YardStool" he sits on
//   until the leave key, a water pipe "Sample_YardWaterpipe" and a bathtub
//   "Sample_YardBathtub" he enjoys until then, and a loo "Sample_YardLoo"
//   whose use ends by itself.
// Each has a marker before it ("<name>Step", facing north, towards it)
// where a console "goto" puts the player; a use walks him on to where one
// stands to work it.

class gCDynamicLayer;

extern char const * const g_pcSampleYardBenchName;
extern char const * const g_pcSampleYardBarbecueName;
extern char const * const g_pcSampleYardSawLogName;
extern char const * const g_pcSampleYardFountainName;
extern char const * const g_pcSampleYardTombstoneName;
extern char const * const g_pcSampleYardDryBarrelName;
extern char const * const g_pcSampleYardDustHeapName;
extern char const * const g_pcSampleYardThroneName;
extern char const * const g_pcSampleYardStoolName;
extern char const * const g_pcSampleYardWaterpipeName;
extern char const * const g_pcSampleYardBathtubName;
extern char const * const g_pcSampleYardLooName;
extern char const * const g_pcSampleDustName;
extern char const * const g_pcSampleSawName;
extern char const * const g_pcSampleBroomName;

// The dust's, the saw's and the broom's templates; true when each was
// saved. They are kept until g_ReleaseSampleAmbientTemplates.
bool g_WriteSampleAmbientTemplates();
void g_ReleaseSampleAmbientTemplates();
// The objects' meshes in the meshes' folder; false when one is not
// written.
bool g_WriteSampleAmbientMeshes();
// The objects and their markers, new entities of the layer (after the
// templates are written); false when one is missing.
bool g_AddSampleAmbient(gCDynamicLayer & a_Layer);

#endif
