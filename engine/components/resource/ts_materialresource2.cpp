#include "engine/components/resource/ts_materialresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMaterialResource2, eCResource2)
