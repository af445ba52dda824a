#include "game/music/ts_achievementadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCAchievementAdmin, eCEngineComponentBase)

gCAchievementAdmin * gCAchievementAdmin::GetInstance()
{
    return g_FindModule<gCAchievementAdmin>();
}

gCAchievementAdmin::~gCAchievementAdmin() = default;

gEPropertyType gCAchievementAdmin::GetPropertyType(TSU32) const
{
    return gEPropertyType_Unknown;
}

TSBool gCAchievementAdmin::GetProperty(TSU32, TSI32 &) const
{
    return TSFalse;
}

TSBool gCAchievementAdmin::GetProperty(TSU32, TSI64 &) const
{
    return TSFalse;
}

TSBool gCAchievementAdmin::GetProperty(TSU32, TSF32 &) const
{
    return TSFalse;
}

TSBool gCAchievementAdmin::GetProperty(TSU32, TSF64 &) const
{
    return TSFalse;
}

TSBool gCAchievementAdmin::SetProperty(TSU32, TSI32)
{
    return TSFalse;
}

TSBool gCAchievementAdmin::SetProperty(TSU32, TSI64)
{
    return TSFalse;
}

TSBool gCAchievementAdmin::SetProperty(TSU32, TSF32)
{
    return TSFalse;
}

TSBool gCAchievementAdmin::SetProperty(TSU32, TSF64)
{
    return TSFalse;
}

void gCAchievementAdmin::SetAchieved(TSU32) {}

TSBool gCAchievementAdmin::ShowAchievementsUI()
{
    return TSFalse;
}
