#include "engine/components/resource/ts_speedtreeresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSpeedTreeResource2, eCResource2)
