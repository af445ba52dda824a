#include "engine/components/resource/ts_collisionmeshresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCCollisionMeshResource2, eCResource2)
