#include "game/hud/ts_entitydebugstatic2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCEntityDebugStatic2, eCGuiStatic2)

gCEntityDebugStatic2::gCEntityDebugStatic2() : m_OnGetEntityDebugLines(bCString("OnGetEntityDebugLines")) {}

gCEntityDebugStatic2::~gCEntityDebugStatic2() = default;
