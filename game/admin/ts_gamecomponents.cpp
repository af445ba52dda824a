/*
 * Holds two tables: the rows that describe the game's component classes to the engine, and the
 * ordered list of factories the application starts with. The rows enter the engine's component
 * table through g_AddGameComponentRows, called by the application's constructor and again by each
 * g_RegisterGameComponent. The start-up list is read by gCGameApp::OnCreateComponents, which makes
 * the objects after the engine's own. The class name links the two tables, so it must be spelled
 * the same in both.
 */
#include "game/admin/ts_gamecomponents.h"

#include <iterator>

#include "engine/app/ts_startupcomponents.h"
#include "engine/core/ts_componenttable.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/combat/ts_combatadmin.h"
#include "game/effects/ts_effectmodule.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/infos/ts_infomodule.h"
#include "game/input/ts_actionadmin.h"
#include "game/music/ts_achievementadmin.h"
#include "game/music/ts_musicmodule2.h"
#include "game/navigation/admin/ts_aihelperadmin.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/npc/ts_partyadmin.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/world/ts_workspace.h"

namespace
{
    // Each row gives class name, level and GUID. The level need not follow the start-up order:
    // gCScriptAdmin has the highest level here, 41, yet is made fourth. A row also needs no
    // start-up entry, as gCFocusModule2 shows, which is listed only in this table.
    eSEngineComponentEntry const g_arrGameComponents[] = {
        {"eCAIHelperAdmin", 30, "{63A89794-0E97-480a-9999-3A9569A4FCE3}"},
        {"gCDummyCollectorAdmin", 40, "{3D02AF27-6F8A-4838-8D2B-FC2606F7A377}"},
        {"gCEffectModule", 40, "{A30A03EC-43EA-4efc-9DEA-AD1274478706}"},
        {"gCNavigationAdmin", 40, "{7B17FF53-5A84-483f-BD0D-E14F4159FB10}"},
        {"gCPartyAdmin", 40, "{37a034b0-06e0-11dd-bd0b-0800200c9a66}"},
        {"gCQuestManager", 40, "{D60C1968-46D1-4e7f-9304-A4262C05425E}"},
        {"gCSession", 40, "{C73CC2FB-3743-459c-8F0D-5B23A1869D97}"},
        {"gCWorkspace", 40, "{CC9EB208-A9D2-4e4b-87A4-B11DD7CB389F}"},
        {"gCInfoModule", 40, "{9939FCC5-8FC6-4626-B4DD-6546A0B5D95F}"},
        {"gCCameraAdmin", 40, "{f2e3af3b-50f7-4462-9bfe-64174d55a90d}"},
        {"gCCombatAdmin", 40, "{4D8A2C07-E2DE-40cf-B09B-97AF596567B6}"},
        {"gCHudModule2", 40, "{C85B78AB-4117-4943-8D59-570BA4706F53}"},
        {"gCFocusModule2", 40, "{6E73488D-C58E-4f72-AD6A-E11A092B0263}"},
        {"gCActionAdmin", 40, "{D1925321-37A1-4790-8AD5-C69A9F036C43}"},
        {"gCMusicModule2", 40, "{B8BCF048-0DB5-4cdc-8D8F-0904FE2D0530}"},
        {"gCTutorialAdmin", 40, "{2E410075-FEF5-4881-9A9F-69544569B51F}"},
        {"gCAchievementAdmin", 40, "{4AFEF16A-3E48-4392-BC53-A3371A2A0164}"},
        {"gCScriptAdmin", 41, "{49A024BA-970A-41a6-993C-458A39DF1B61}"},
    };

    // The order of the entries is the order of creation, so moving one changes which components
    // already exist when its constructor runs. The workspace and the session come first. A class
    // added here needs a row in the table above as well, since it registers under that row.
    eSStartupComponent const g_arrGameStartup[] = {
        {"gCWorkspace", &gCWorkspace::CreateObject},
        {"gCSession", &gCSession::CreateObject},
        {"gCActionAdmin", &gCActionAdmin::CreateObject},
        {"gCScriptAdmin", &gCScriptAdmin::CreateObject},
        {"gCNavigationAdmin", &gCNavigationAdmin::CreateObject},
        {"eCAIHelperAdmin", &eCAIHelperAdmin::CreateObject},
        {"gCDummyCollectorAdmin", &gCDummyCollectorAdmin::CreateObject},
        {"gCPartyAdmin", &gCPartyAdmin::CreateObject},
        {"gCQuestManager", &gCQuestManager::CreateObject},
        {"gCInfoModule", &gCInfoModule::CreateObject},
        {"gCCombatAdmin", &gCCombatAdmin::CreateObject},
        {"gCEffectModule", &gCEffectModule::CreateObject},
        {"gCCameraAdmin", &gCCameraAdmin::CreateObject},
        {"gCHudModule2", &gCHudModule2::CreateObject},
        {"gCMusicModule2", &gCMusicModule2::CreateObject},
        {"gCTutorialAdmin", &gCTutorialAdmin::CreateObject},
        {"gCAchievementAdmin", &gCAchievementAdmin::CreateObject},
    };
} // namespace

TSBool g_AddGameComponentRows()
{
    // std::size takes the count from the array itself, so a new row needs no second change.
    return g_AddComponentRows(g_arrGameComponents, static_cast<TSI32>(std::size(g_arrGameComponents)));
}

// Adding the rows first makes registration independent of who creates the component: it also works
// where no gCGameApp was constructed. The result is that of the registration alone.
TSBool g_RegisterGameComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName)
{
    g_AddGameComponentRows();
    return g_RegisterEngineComponent(a_Component, a_pcClassName);
}

eSStartupComponent const * g_GetGameStartupComponents()
{
    return g_arrGameStartup;
}

// Must be used together with g_GetGameStartupComponents, because the list has no end marker.
TSI32 g_GetGameStartupComponentCount()
{
    return static_cast<TSI32>(std::size(g_arrGameStartup));
}
