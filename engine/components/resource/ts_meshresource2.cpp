#include "engine/components/resource/ts_meshresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMeshResource2, eCResource2)
