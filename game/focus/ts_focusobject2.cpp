/*
 * Registers the focus documents' common base, which adds no behaviour.
 */
#include "game/focus/ts_focusobject2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusObject2, eCDocObject)

gCFocusObject2::gCFocusObject2() = default;

gCFocusObject2::~gCFocusObject2() = default;
