/*
 * Gives scripts static calls that are forwarded to the application, the current world, the session
 * and the HUD's file manager, each looked up again at every call. Pointers that may be null are
 * checked first, and the call then does nothing more or answers false, empty text or None. Saving,
 * loading, prefetching and starting a new game are only posted to the file manager. Calls that
 * write to ScriptLog do so before any check, so the log also shows requests that led to nothing.
 */
#include "Scripts/Script/ts_scriptgameworld.h"

#include <memory>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"

World world;

namespace
{
    // Holds the command line that replaces the application's; a null inner pointer means there is
    // no replacement. The holder is created on first use and never deleted, so it stays usable
    // during static construction and destruction.
    std::unique_ptr<bCString> & WorldCommandLine()
    {
        static auto * const s_pCommandLine = new std::unique_ptr<bCString>;
        return *s_pCommandLine;
    }
} // namespace

bCString World::GetCommandLineA()
{
    // Tests the pointer, not the text: after SetCommandLine("") the answer is the replacement, not
    // the application's command line.
    if (WorldCommandLine())
        return *WorldCommandLine();
    eCApplication const * pApplication = eCApplication::GetInstance();
    return pApplication ? pApplication->GetCommandLineA() : bCString();
}

void World::SetCommandLine(char const * a_pcCommandLine)
{
    if (a_pcCommandLine)
        WorldCommandLine() = std::make_unique<bCString>(a_pcCommandLine);
    else
        WorldCommandLine().reset();
}

bool World::SetSectorStatus(bCString const & a_strSector, bool a_bEnabled)
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    return pWorld && pWorld->SetSectorStatus(a_strSector, a_bEnabled);
}

Entity World::GetTrader()
{
    gCSession const * pSession = gCSession::GetInstance();
    return Entity(pSession ? pSession->GetTrader() : nullptr);
}

void World::EndTrade()
{
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->SetTrader(nullptr);
}

void World::SaveStatistics()
{
    ScriptLog::Record("SaveStatistics", None);
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->DumpStatsAll();
}

void World::ExitGame()
{
    ScriptLog::Record("ExitGame", None);
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->ExitGame();
}

void World::EndGame()
{
    ScriptLog::Record("EndGame", None);
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->EndGame();
}

void World::Prefetch()
{
    ScriptLog::Record("Prefetch", None);
    gCHUDFileManager::GetInstance().PostPrefetch();
}

bool World::AutoSave(bCString const & a_strFileName)
{
    ScriptLog::Record("AutoSave", None, {a_strFileName.GetText()});
    // The name is checked here because the posted request reports nothing back to the script; true
    // means only that the save was asked for.
    if (a_strFileName.IsEmpty() || !gCSaveGameManager::IsValidFileName(a_strFileName))
        return false;
    gCHUDFileManager::GetInstance().PostAutoSave(a_strFileName);
    return true;
}

void World::QuickSave()
{
    ScriptLog::Record("QuickSave", None);
    gCHUDFileManager::GetInstance().PostQuickSave();
}

void World::QuickLoad()
{
    ScriptLog::Record("QuickLoad", None);
    gCHUDFileManager::GetInstance().PostQuickLoad();
}

void World::LoadGame(bCString const & a_strFileName)
{
    ScriptLog::Record("LoadGame", None, {a_strFileName.GetText()});
    // "Slot1" is posted as "HUD2_Savegame_Slot1". The empty name is stopped first, as it would
    // otherwise post the bare prefix.
    if (!a_strFileName.IsEmpty())
        gCHUDFileManager::GetInstance().PostLoad(bCString("HUD2_Savegame_") + a_strFileName);
}

void World::Pause()
{
    ScriptLog::Record("Pause", None);
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->Pause();
}

void World::Resume()
{
    ScriptLog::Record("Resume", None);
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->Resume();
}

void World::UpdateScreenShot()
{
    ScriptLog::Record("UpdateScreenShot", None);
    gCHUDFileManager::GetInstance().UpdateScreenshot();
}

bool World::SaveConfiguration()
{
    ScriptLog::Record("SaveConfiguration", None);
    eCApplication * pApplication = eCApplication::GetInstance();
    return pApplication && pApplication->SaveConfiguration();
}

Entity World::GetInteract()
{
    Entity const Player = Entity::GetPlayer();
    // The interaction property set is built only for a player that has an instance.
    return Player.GetInstance() ? PSInteraction(Player).GetCurrentTarget() : None;
}

void World::NewGame()
{
    ScriptLog::Record("NewGame", None);
    gCHUDFileManager::GetInstance().PostNewGame();
}

bool World::IsGameRunning()
{
    gCSession const * pSession = gCSession::GetInstance();
    return pSession && pSession->IsGameRunning();
}
