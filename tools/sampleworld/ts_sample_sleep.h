#ifndef TS_SAMPLE_SLEEP_H_INCLUDED
#define TS_SAMPLE_SLEEP_H_INCLUDED

// A night in bed: the bed east of the player's start, which the player lies
// down in (the player's sleep scripts on its interaction), and its
// dialogue, whose choice "until morning" passes the time to the morning
// of the next day and whose other choice gets him up again; the marker a
// metre and a half before the bed, facing it, where a console "goto" puts
// him (the bed's use walks him on to its side).

#include "bedrock/kernel/ts_types.h"

class bCBox;
class bCVector;
class eCDynamicEntity;
class eCTemplateEntity;
class gCDynamicLayer;
class gCWaterZone_PS;

extern char const * const g_pcSampleBedName;
extern char const * const g_pcSampleBedStepName;
extern char const * const g_pcSampleBedMesh;
// The hour the choice "until morning" wakes the player at.
extern unsigned const g_u32SampleBedMorningHour;

// The bed's mesh (a low box 2 m long) in the meshes' folder; false when it
// is not written.
bool g_WriteSampleBedMesh();
// The bed and the marker before it, new entities of the layer.
void g_AddSampleBed(gCDynamicLayer & a_Layer);
// The bed's infos (raw documents) and the voice sounds of the player's
// lines in them; false when one is not written.
bool g_WriteSampleBedInfos();

// The writer's own tools (ts_sampleworldwriter.cpp): a box mesh of the
// sample's stone material in the meshes' folder, and a mesh set of that
// file on an entity, lit by the lights round it; the template of the ring
// the water's scripts start round a wading character (null before the
// writer wrote it); a water zone's one surface, a square of the half side
// round the centre at the height above it, with that ring.
bool               g_SampleWriteBoxMesh(char const * a_pcName, bCBox const & a_Box);
void               g_SampleAddMesh(eCDynamicEntity & a_Entity, char const * a_pcMesh);
eCTemplateEntity * g_SampleWaterRingTemplate();
void g_SampleSetSquareWater(gCWaterZone_PS & a_Water, bCVector const & a_vecCentre, TSF32 a_fHalfSide, TSF32 a_fHeight);
// The box as a room's hull, in the meshes' folder: its faces wound as seen
// from inside (the hull faces into the room); false when it is not written.
bool g_SampleWriteRoomHullMesh(char const * a_pcName, bCBox const & a_Box);

#endif
