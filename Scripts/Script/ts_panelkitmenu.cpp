#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/app/ts_application.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudresolutionmanager2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/music/ts_achievementadmin.h"

// The main menu's own operations: going on with the game (the running one,
// else the newest save), the display mode chosen on the video page, and
// the achievements page.

namespace
{
    bool PanelkitMenuGameRunning()
    {
        eCApplication * pApplication = eCApplication::GetInstance();
        return pApplication && pApplication->IsGameRunning();
    }
} // namespace

bool Panelkit::CanContinue()
{
    return PanelkitMenuGameRunning() || !gCHUDFileManager::GetInstance().GetLatestSaveGame().IsEmpty();
}

void Panelkit::Continue()
{
    ScriptLog::Record("Continue", None);
    if (PanelkitMenuGameRunning())
    {
        Open(gEHudPage_Game);
        return;
    }
    gCHUDFileManager & Files  = gCHUDFileManager::GetInstance();
    bCString const     strNew = Files.GetLatestSaveGame();
    if (!strNew.IsEmpty())
        Files.PostLoad(Files.GetSaveGameName(strNew));
}

bool Panelkit::ApplyResolution()
{
    bool const bStarted = gCHudResolutionManager2::GetInstance().ApplyResolution();
    ScriptLog::Record("ApplyResolution", None, {bStarted ? "1" : "0"});
    return bStarted;
}

void Panelkit::AcceptResolution()
{
    ScriptLog::Record("AcceptResolution", None);
    gCHudResolutionManager2::GetInstance().AcceptResolution();
}

void Panelkit::RestoreResolution()
{
    ScriptLog::Record("RestoreResolution", None);
    gCHudResolutionManager2::GetInstance().RevertResolution();
}

int Panelkit::ModalAcceptResolution()
{
    // The timed question: a player who does not answer keeps the old mode.
    int iResult = 0;
    if (!DoModal(bCString("MOD_TIMED"), iResult, nullptr))
        return 0;
    return iResult > 0 ? iResult : 0;
}

bool Achievement::ShowAchievementsUI(int a_iUser)
{
    ScriptLog::Record("ShowAchievementsUI", None, {std::to_string(a_iUser)});
    gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
    return pAdmin && pAdmin->ShowAchievementsUI();
}
