#ifndef TS_ILLUMINATION_SHADERMATERIALILLUMINATION_H_INCLUDED
#define TS_ILLUMINATION_SHADERMATERIALILLUMINATION_H_INCLUDED

// The illumination record is plain data that the material shaders read, so
// it sits in their folder, below this one; this header keeps the old name.

#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"

#endif
