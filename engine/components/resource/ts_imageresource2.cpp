#include "engine/components/resource/ts_imageresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageResource2, eCResource2)
