/*
 * Gives layers their common file extension and type name, and a null context that a layer with
 * entities of its own overrides.
 */
#include "game/layers/ts_layerbase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCLayerBase, eCProcessibleElement)

gCLayerBase::gCLayerBase() = default;

gCLayerBase::~gCLayerBase() = default;

bCString gCLayerBase::GetFileExt() const
{
    return bCString(".lrent");
}

bCString gCLayerBase::GetFileType() const
{
    return bCString("Layer");
}

eCContextBase * gCLayerBase::GetContext()
{
    return nullptr;
}
