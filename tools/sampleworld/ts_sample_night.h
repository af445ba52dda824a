#ifndef TS_SAMPLE_NIGHT_H_INCLUDED
#define TS_SAMPLE_NIGHT_H_INCLUDED

// The sample's night: a sleeper "Sample_Sleeper", a human of the plain
// daily routine on open ground east of the crafts (in their navigation
// zone), who reads at his bookstand "Sample_SleeperBookstand" by day and
// in the evening, and from midnight until six in the morning, his routine's
// night, lies in his bed "Sample_SleeperBed" 8 m south of it (the task
// "ZS_Sleep" of the bed's routine point).

class gCDynamicLayer;

extern char const * const g_pcSampleSleeperName;
extern char const * const g_pcSampleSleeperBedName;

// The sleeper, his bookstand and his bed, new entities of the layer; false
// when one is missing.
bool g_AddSampleNight(gCDynamicLayer & a_Layer);

#endif
