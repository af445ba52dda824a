#ifndef TS_COLORTYPENAMES_H_INCLUDED
#define TS_COLORTYPENAMES_H_INCLUDED

// The stored names of the colour types that materials and their elements
// hold as properties.

#include "bedrock/math/ts_color.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCFloatColor)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCFloatAlphaColor)

#endif
