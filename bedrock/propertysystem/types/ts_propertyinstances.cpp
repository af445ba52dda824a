// The one instance of the value-type parts of the property templates for
// the common value types (ts_propertyinstances.h).

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"

TS_PROPERTY_NUMBER_CONVERTERS(, )
TS_PROPERTY_COMMON_INSTANCES(, )
