#ifndef TS_SAMPLE_NIGHT_H_INCLUDED
#define TS_SAMPLE_NIGHT_H_INCLUDED

// The sample's night: a sleeper "Sample_Sleeper", a human of the plain
// daily routine on open ground east of the crafts (in their navigation
// zone), who reads at his bookstand "Sample_SleeperBookstand" by day and
// in the evening, and from midnight until six in the morning, his routine's
// night, lies in his bed "Sample_SleeperBed" 8 m south of it (the task
// "ZS_Sleep" of the bed's routine point).

class eCDynamicEntity;
class gCDynamicLayer;

extern char const * const g_pcSampleSleeperName;
extern char const * const g_pcSampleSleeperBedName;

// The sleeper, his bookstand and his bed, the two sleepers of the
// interaction frame and the day's workers (ts_sample_slumber.h), new
// entities of the layer; false when one is missing.
bool g_AddSampleNight(gCDynamicLayer & a_Layer);

// Makes the entity a human villager of the plain daily routine (his sets,
// his use of places, his mesh) who works and relaxes at the day's place and
// sleeps at the night's; false when a set was refused.
bool g_SampleMakeDailySleeper(eCDynamicEntity & a_Sleeper, eCDynamicEntity & a_Day, eCDynamicEntity & a_Night);

#endif
