#ifndef TS_SAMPLE_SHALLOWS_H_INCLUDED
#define TS_SAMPLE_SHALLOWS_H_INCLUDED

// The sample's shallows, a template a play script sets down beyond the
// ground's north edge (`spawn Sample_Shallows 600` with the player on the
// edge at x -2000, facing north): a stone floor two metres under the sea
// level, ten metres square round the entity, and over it a body of water
// whose surface lies at the sea level over the square of the world round
// (-2000, 0, 5500), where the template puts it down. A wader there stands
// in flat water, not deep water (its floor lies above -250 cm), and the
// water's script calls up the creature of the shallows, "Tideworm" (the
// scripts spawn it by that name): a character of the sample's walker that
// drags the player out and leaves him on the nearest beach.

extern char const * const g_pcSampleShallowsName;

// The shallows' template, its floor's mesh and the creature's template;
// true when each was saved.
bool g_WriteSampleShallowsTemplates();

#endif
