#ifndef TS_MATHTYPENAMES_H_INCLUDED
#define TS_MATHTYPENAMES_H_INCLUDED

// The stored names of base-library value types that engine classes hold as
// properties and that more than one source declares (declaring a type's
// name twice in one translation unit does not compile).

#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCRange1)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCRange3)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCVector2)

#endif
