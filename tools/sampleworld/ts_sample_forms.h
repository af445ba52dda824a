#ifndef TS_SAMPLE_FORMS_H_INCLUDED
#define TS_SAMPLE_FORMS_H_INCLUDED

// The player's two other forms. The scroll of the ash beast
// "It_Sample_BeastScroll", read from the inventory, is used up and turns
// him into an ash beast: the creature of the template "AshBeast", spawned
// where he stands as "BeastPlayer", takes over his control for the
// spell's time and fights with its claws (the combat species "Ashbeast":
// a plain, a left and a right swipe and a charge), while he waits hidden
// below the world. The scroll of the shell crawler
// "It_Sample_ShellScroll" turns him into the sea creature of the template
// "Nautilus" ("NautilusPlayer") in the same way. The weapon key (and, for
// the sea creature, the secondary key where he could stand) turns him
// back: the creature dies and he stands up where it was. Both creatures
// are templates only, nothing placed in the world.

// Both scrolls' templates and both creatures'; true when each was saved.
bool g_WriteSampleFormTemplates();

#endif
