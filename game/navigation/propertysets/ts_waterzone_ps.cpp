#include "game/navigation/propertysets/ts_waterzone_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCWaterZone_PS, eCEntityPropertySet)

gCWaterZone_PS::gCWaterZone_PS() = default;

gCWaterZone_PS::~gCWaterZone_PS() = default;

TSI32 gCWaterZone_PS::GetSubZoneCount() const
{
    return 0;
}

TSBool gCWaterZone_PS::Test3DPointInWaterRadius(TSI32, bCVector const &) const
{
    return TSFalse;
}

TSBool gCWaterZone_PS::Test3DPointInWaterAABBox(TSI32, bCVector const &) const
{
    return TSFalse;
}

TSBool gCWaterZone_PS::Test3DPointInCoveringZone(TSI32, bCVector const &) const
{
    return TSFalse;
}

TSF32 gCWaterZone_PS::GetUnderWaterDepth(TSI32, bCVector const &) const
{
    return 0.0f;
}
