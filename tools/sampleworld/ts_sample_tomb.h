#ifndef TS_SAMPLE_TOMB_H_INCLUDED
#define TS_SAMPLE_TOMB_H_INCLUDED

// The sample's old tomb, on open ground south of the start, in a navigation
// zone of its own: a sarcophagus "Sample_Sarcophagus" of the player's
// sarcophagus scripts, which holds a grave coin "It_Sample_GraveCoin" (his
// use walks him to it, lifts the lid and opens the "Loot" page), and a
// lizard book "Sample_LizardBook" of his lizard-book scripts, which raises
// his intelligence by three the first time he reads it (a later reading
// teaches him nothing new), and east of the book three magic orbs of his
// orb scripts, which cast their spell when touched: "Sample_LevitationOrb"
// levitates him, "Sample_OpenLockOrb" and "Sample_TelekinesisOrb" put the
// open-lock and the telekinesis spell in his cast slot (through hidden
// items "It_Orb_Levitate", "It_Orb_OpenLock" and "It_Orb_Telekinesis").
// West of the sarcophagus a trap sarcophagus "Sample_TrapSarcophagus"
// stands "Wait"; his touch breaks it ("Destroyed") and releases a skeleton
// (the template "Skeleton", the arena's skeleton by the name the trap
// spawns), which rises and attacks him. Each has a marker before it
// ("<name>Step", facing north, towards it) where a console "goto" puts the
// player; the use walks him on to where one stands to work it (the trap's
// begins where he stands).

class gCDynamicLayer;

extern char const * const g_pcSampleSarcophagusName;
extern char const * const g_pcSampleLizardBookName;
extern char const * const g_pcSampleGraveCoinName;
extern char const * const g_pcSampleTrapSarcophagusName;

// The grave coin's template (kept until g_ReleaseSampleTombTemplates), the
// orbs' items and the trap's skeleton; true when they were saved.
bool g_WriteSampleTombTemplates();
void g_ReleaseSampleTombTemplates();
// The sarcophagus's and the book's meshes in the meshes' folder; false when
// one is not written.
bool g_WriteSampleTombMeshes();
// The sarcophagus, the book, their markers and the zone round them, new
// entities of the layer (after the templates are written); false when one
// is missing.
bool g_AddSampleTomb(gCDynamicLayer & a_Layer);

#endif
