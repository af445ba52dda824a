#ifndef TS_SAMPLE_AUTOSAVE_H_INCLUDED
#define TS_SAMPLE_AUTOSAVE_H_INCLUDED

class eCEntity;
class gCDynamicLayer;

// The autosave zone of "World_Village": a trigger box west of the start
// whose touch script ("OnTriggerZoneAutoSave") saves the game as
// "AutoSave" the first time the player walks into it.
extern char const * const g_pcSampleAutoSaveZoneName;
// The zones of the asked-for autosave: the first entry into the asking
// zone ("OnTriggerZoneAutoSaveSetRequest") asks for a save, and every
// entry into the other ("OnTriggerZoneAutoSaveOnRequest") makes the save
// asked for, if one is.
extern char const * const g_pcSampleAutoSaveAskZoneName;
extern char const * const g_pcSampleAutoSaveOnAskedZoneName;

// Gives the player (his template) the body trigger shapes see him by: a
// capsule of the player's collision group that rays pass through and a
// rigid body his movement places. True when both were added.
bool g_AddSamplePlayerBody(eCEntity & a_Player);
// Gives an entity what makes it the autosave zone: the trigger box above
// its place and the interaction component naming the touch script. True
// when both were added.
bool g_AddSampleAutoSaveZoneSets(eCEntity & a_Zone);
// Adds the autosave zone to the layer, at (-350, 0, 300).
void g_AddSampleAutoSaveZone(gCDynamicLayer & a_Layer);
// Adds the asking zone at (-4000, 0, 3300) and the one that saves at
// (-4000, 0, 4000); false when one is missing.
bool g_AddSampleAutoSaveRequestZones(gCDynamicLayer & a_Layer);

#endif
