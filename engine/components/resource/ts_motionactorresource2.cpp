#include "engine/components/resource/ts_motionactorresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMotionActorResource2, eCResource2)
