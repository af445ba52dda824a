#include "game/music/ts_musicmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCMusicModule2, eCEngineComponentBase)

gCMusicModule2 * gCMusicModule2::GetInstance()
{
    return g_FindModule<gCMusicModule2>();
}

gCMusicModule2::~gCMusicModule2() = default;

void gCMusicModule2::Request(bCString const &, gEMusicLocationTheme, TSF32) {}
