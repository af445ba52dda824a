#ifndef TS_SAMPLE_CHORES_H_INCLUDED
#define TS_SAMPLE_CHORES_H_INCLUDED

// The sample's everyday chores beside the story: the shed's door the
// elder's key opens, and where the player stands to open it.

class eCDynamicEntity;
class gCDynamicLayer;

extern char const * const g_pcSampleShedDoorStepName;
extern char const * const g_pcSampleShedDoorFrameName;
extern char const * const g_pcSampleAutoSaveHint;
extern char const * const g_pcSampleQuickSaveHint;

// The door hung from the frame half a metre behind it (a swing door's user
// walks to its frame; the door keeps its place in the world), and the
// door's own sets: its mesh, whose box is its box (an entity without a set
// of a box has one around its translation taken once more as its own space,
// far from where it stands, where the focus never finds it), its state
// graph "Closed" / "Opened" and the player's swing-door scripts on its
// first interaction. False when one is missing.
bool g_AddSampleShedDoorSets(eCDynamicEntity & a_Frame, eCDynamicEntity & a_Door);
// The door's frame, a new entity of the layer, and the sets above.
bool g_AddSampleShedDoorFrame(gCDynamicLayer & a_Layer, eCDynamicEntity & a_Door);
// The chores' places in the world: the marker before the shed's door.
void g_AddSampleChores(gCDynamicLayer & a_Layer);
// The tutorial's raw event documents: the hints a save starts. False
// when one is not written.
bool g_WriteSampleTutorialEvents();

#endif
