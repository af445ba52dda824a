#include "engine/components/resource/ts_motionresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMotionResource2, eCResource2)
