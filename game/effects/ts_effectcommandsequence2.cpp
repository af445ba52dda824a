#include "game/effects/ts_effectcommandsequence2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandSequence2, eCDocObject)

gCEffectCommandSequence2::gCEffectCommandSequence2() = default;

gCEffectCommandSequence2::~gCEffectCommandSequence2() = default;
