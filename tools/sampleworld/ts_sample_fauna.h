#ifndef TS_SAMPLE_FAUNA_H_INCLUDED
#define TS_SAMPLE_FAUNA_H_INCLUDED

// The sample's animals and creatures, templates a play script spawns away
// from the village's stories (`spawn Sample_Chicken 80`): farm animals,
// beasts of the wild and the monsters of the caves, each a character of its
// species with the plunder test of its kind as the player's use of its
// body (the test puts the kind's plunder into the body once, and the use
// takes all it holds), and the items that plunder hands out. Two kinds come
// twice under names of their own (the wolf and the boar), so that one story
// can hunt one before the player learns to take trophies and one after.

// Every creature's template and every plunder item's; true when each was
// saved.
bool g_WriteSampleFaunaTemplates();

#endif
