#include "engine/components/resource/ts_soundresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSoundResource2, eCResource2)
