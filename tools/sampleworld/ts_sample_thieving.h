#ifndef TS_SAMPLE_THIEVING_H_INCLUDED
#define TS_SAMPLE_THIEVING_H_INCLUDED

// The sample's thieving yard, on open ground south-west of the crafts, in
// a navigation zone of its own: a storage crate "Sample_StorageCrate" that
// the player searches with the chest scripts (it holds three silver cups
// "It_Sample_SilverCup", taken from the HUD's loot page), and a boarded
// door "Sample_BoardedDoor" that the player beats down with a pickaxe (the
// destructible door's scripts: its state graph goes from "Closed" to
// "Destroyed"; without a pickaxe the player finds it too strong and
// leaves it); 3 m west of the crate a crumbling wall "Sample_CrumblingWall"
// of the same scripts, which, broken, decays and is gone from the world;
// 3 m west of the wall a rotten fence "Sample_RottenFence" of the same
// scripts again, which, broken, is taken out of the world at once.
// Each has a marker before it ("<name>Step", facing north,
// towards it) where a console "goto" puts the player; the use walks him on
// to where one stands to work it.

class gCDynamicLayer;

extern char const * const g_pcSampleStorageCrateName;
extern char const * const g_pcSampleBoardedDoorName;
extern char const * const g_pcSampleCrumblingWallName;
extern char const * const g_pcSampleRottenFenceName;
extern char const * const g_pcSampleSilverCupName;

// The silver cup's template; true when it was saved. It is kept until
// g_ReleaseSampleThievingTemplates.
bool g_WriteSampleThievingTemplates();
void g_ReleaseSampleThievingTemplates();
// The boarded door's mesh in the meshes' folder; false when it is not
// written.
bool g_WriteSampleThievingMeshes();
// The crate, the door, their markers and the zone round them, new entities
// of the layer (after the templates are written); false when one is
// missing.
bool g_AddSampleThieving(gCDynamicLayer & a_Layer);

#endif
