#ifndef TS_SAMPLE_PLACE_H_INCLUDED
#define TS_SAMPLE_PLACE_H_INCLUDED

// Where the generator's entities start: each placed entity of the sample
// gets its name and its matrix here, written one way.

#include "bedrock/kernel/ts_types.h"

class bCVector;
class eCDynamicEntity;
class gCDynamicLayer;

// An entity of the name in the layer at the position, not turned; null
// when the layer makes none.
eCDynamicEntity * g_SamplePlaceAt(gCDynamicLayer & a_Layer, char const * a_pcName, bCVector const & a_vecAt);
// The same at (x, 0, z).
eCDynamicEntity * g_SamplePlaceAt(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX, TSF32 a_fZ);

#endif
