// The sample's dungeon rooms: seven templates of one room hull and one
// weather zone each, the zone's test the script library's test of the
// room's kind (the room's name holds the text the test looks for).

#include "tools/sampleworld/ts_sample_dungeons.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_scriptproxy.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

namespace
{
    char const * const g_pcDungeonHullMesh = "Sample_DungeonHull._xmsh";

    // The room: ten metres square and four high, its floor at its origin
    // (half a metre below, so that feet on the ground stand inside). The
    // zone: fifteen metres either way of the origin, full from fourteen on
    // inward, so that the whole room lies in its full weight.
    bCVector const g_vecRoomLow(-500.0f, -50.0f, -500.0f);
    bCVector const g_vecRoomHigh(500.0f, 400.0f, 500.0f);
    bCVector const g_vecZoneOuter(1500.0f);
    bCVector const g_vecZoneInner(1400.0f);
    // The weather the zones change: the sample's one environment.
    char const * const g_pcDungeonEnvironment = "Sample_Valley";

    struct SDungeon
    {
        char const * m_pcName;
        char const * m_pcTest;
        bCFloatColor m_Sky;
    };
    // Each kind's sky, far from the valley's evening blue: what a play
    // script can tell them by.
    SDungeon const g_arrDungeons[] = {
        {"Sample_Dungeon_Cellar", "IsDungeonWeatherZone", bCFloatColor(0.30f, 0.25f, 0.20f)},
        {"Sample_Dungeon_Blue_Vault", "IsDungeonBlueWeatherZone", bCFloatColor(0.10f, 0.20f, 0.60f)},
        {"Sample_Dungeon_Druidjail_Cell", "IsDungeonDruidjailWeatherZone", bCFloatColor(0.20f, 0.40f, 0.20f)},
        {"Sample_Dungeon_Lizard_Den", "IsDungeonLizardWeatherZone", bCFloatColor(0.40f, 0.50f, 0.10f)},
        {"Sample_Dungeon_OldMine_Gallery", "IsDungeonOldMineWeatherZone", bCFloatColor(0.35f, 0.30f, 0.30f)},
        {"Sample_Dungeons_Caves_Grotto", "IsDungeonCaveWeatherZone", bCFloatColor(0.15f, 0.15f, 0.20f)},
        {"Sample_Temple_Dungeon_Crypt", "IsDungeonTempleWeatherZone", bCFloatColor(0.50f, 0.30f, 0.10f)},
    };
    // Indoors the light is a dim grey whatever the hour.
    bCFloatColor const g_DungeonAmbient(0.10f, 0.10f, 0.12f);

    bool DungeonWriteTemplate(SDungeon const & a_Kind)
    {
        eCTemplateEntity * pDungeon = g_SampleCreateTemplate(a_Kind.m_pcName);
        if (!pDungeon)
            return false;
        auto * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
        pRoom->PostInitializeProperties();
        pRoom->SetMeshFileName(bCString(g_pcDungeonHullMesh));
        bool bDone = pDungeon->AddPropertySet(pRoom);
        pRoom->ReleaseReference(); // the template holds its own reference
        auto * pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
        pZone->PostInitializeProperties();
        pZone->AccessShape()                     = eEWeatherZoneShape_3D_Box;
        pZone->AccessOuterExtends()              = g_vecZoneOuter;
        pZone->AccessInnerExtends()              = g_vecZoneInner;
        pZone->AccessWeatherEnvironment()        = bCString(g_pcDungeonEnvironment);
        pZone->AccessSkyColorOverwrite()         = eEWeatherZoneOverwrite_Overwrite;
        pZone->AccessSkyColor()                  = a_Kind.m_Sky;
        pZone->AccessAmbientGeneralOverwrite()   = eEWeatherZoneOverwrite_Overwrite;
        pZone->AccessAmbientGeneralColor()       = g_DungeonAmbient;
        pZone->AccessAmbientIntensityOverwrite() = eEWeatherZoneOverwrite_Overwrite;
        pZone->AccessAmbientIntensity()          = 1.0f;
        pZone->AccessInZoneScript()              = eCScriptProxyScript(bCString(a_Kind.m_pcTest));
        bDone                                    = pDungeon->AddPropertySet(pZone) && bDone;
        pZone->ReleaseReference();
        return g_SampleSaveAndReleaseTemplate(pDungeon, a_Kind.m_pcName) && bDone;
    }
} // namespace

bool g_WriteSampleDungeonTemplates()
{
    bool bDone = g_SampleWriteRoomHullMesh(g_pcDungeonHullMesh, bCBox(g_vecRoomLow, g_vecRoomHigh));
    for (SDungeon const & Kind : g_arrDungeons)
        bDone = DungeonWriteTemplate(Kind) && bDone;
    return bDone;
}
