#ifndef TS_SAMPLE_FIGHT_H_INCLUDED
#define TS_SAMPLE_FIGHT_H_INCLUDED

// The sample's arena, 30 m west of the start, off the village's paths: the
// marker "Sample_Arena_Start" where a fight begins (the console's goto takes
// the player there, facing north), and the template of its monster,
// "Sample_Skeleton", which a play script spawns in front of him: a skeleton
// that fights with a human's moves (the "Human" combat species, his fists),
// whose hit points last three of the hero's blows and whose death is a
// monster's (it falls dead, not down). It carries gold, and its body, used
// by the player, gives him that and a skeleton's plunder (a bone always).
// The sample's achievements are written here too: the raw achievement
// project, with the string table and image collection the game's import
// makes of it; its "FirstKill" is the first monster killed, counted in
// "PROPERTY_MONSTERS_KILLED", and the story's "FirstQuest" and "Locksmith"
// its first quest solved and lock picked ("PROPERTY_QUESTS_SOLVED",
// "PROPERTY_LOCKS_PICKED"); the script library's other hooks have one
// counter and one achievement each (a lever thrown by hand is
// "PROPERTY_LEVERS_THROWN", its first "Leverhand"). Placed in the world
// from the start, its routine would run among the villagers' from the
// first frame and take random numbers from their choices; spawned, it
// joins the game when the fight begins. The summoning spell's skeleton,
// "SummonedSkeleton", is the same skeleton without its plunder, with a
// party component: summoned, it joins its summoner's party. True when the
// templates were saved.

class gCDynamicLayer;

extern char const * const g_pcSampleArenaStartName;
extern char const * const g_pcSampleArenaMonsterName;
extern char const * const g_pcSampleSummonedSkeletonName;
extern char const * const g_pcSampleAntimagicRingName;

bool g_AddSampleArena(gCDynamicLayer & a_Layer);
// West of the arena, "Sample_AntimagicRing": an area with the property
// "Antimagic" (at -4500 0 -1500, 6 m across) where no spell is cast. Placed
// after the other places, so that they keep their order in the layer;
// true when it was placed.
bool g_AddSampleAntimagicRing(gCDynamicLayer & a_Layer);
// The arena's skeleton, with its plunder, saved as a template of another
// name (the tomb's trap spawns one by the name it knows); true when saved.
bool g_WriteSampleSkeletonTemplate(char const * a_pcName);

#endif
