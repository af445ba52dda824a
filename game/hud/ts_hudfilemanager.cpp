#include "game/hud/ts_hudfilemanager.h"

#include "engine/app/ts_application.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/script/ts_gamescript_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_project.h"
#include "game/world/ts_world.h"

namespace
{
    constexpr TSU32 g_u32StateLoading         = 2;
    constexpr TSU32 g_u32StateLoadingFinished = 16;

    void ShowLoadingPage(TSBool a_bLoading)
    {
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        if (!pHud)
            return;
        pHud->OpenPage(bCString(a_bLoading ? "gEHudPage_Loading" : "gEHudPage_Game"));
        pHud->ClosePage(bCString(a_bLoading ? "gEHudPage_Game" : "gEHudPage_Loading"));
    }
} // namespace

gCHUDFileManager & gCHUDFileManager::GetInstance()
{
    // Never destroyed: its processible stays registered with the processor,
    // which lives to the process's end as well.
    static gCHUDFileManager * s_pInstance = new gCHUDFileManager;
    return *s_pInstance;
}

gCHUDFileManager::gCHUDFileManager()
{
    m_Processor.SetOwner(this);
}

void gCHUDFileManager::Post(gEEventID a_enuEvent, bCString const & a_strArgument)
{
    m_enuPending  = a_enuEvent;
    m_strArgument = a_strArgument;
}

void gCHUDFileManager::PostNewGame()
{
    Post(gEEventID_NewGame, bCString());
}

void gCHUDFileManager::ClearGameEvent()
{
    Post(gEEventID_None, bCString());
}

void gCHUDFileManager::UpdateSaveGameList() {}

void gCHUDFileManager::OnProcessEvent()
{
    if (m_enuPending == gEEventID_None)
        return;
    gEEventID const enuEvent = m_enuPending;
    switch (enuEvent)
    {
    case gEEventID_NewGame:
        NewGame();
        break;
    default:
        break;
    }
    m_enuLast = enuEvent;
    Post(gEEventID_None, bCString());
}

TSBool gCHUDFileManager::NewGame()
{
    bCString const strWorld = gCSession::GetDefaultWorldName();
    gCSession *    pSession = gCSession::GetInstance();
    gCProject *    pProject = gCProject::GetCurrentProject();
    if (!eCApplication::GetInstance() || !pSession || !pProject)
        return TSFalse;
    gCWorld * pWorld = pProject->GetWorld(strWorld);
    if (!pWorld)
        return TSFalse;
    BeginProgress();
    gCWorld * pCurrent = gCWorld::GetCurrentWorld();
    if (pCurrent && pCurrent != pWorld)
        pCurrent->OnReleaseData();
    if (!pWorld->Restart())
        return TSFalse;
    pSession->Start(gESession_StartMode_NewGame);
    pSession->GotoStartPosition();
    BeginPrefetch();
    return TSTrue;
}

void gCHUDFileManager::BeginProgress()
{
    if (gCSession * pSession = gCSession::GetInstance())
    {
        pSession->Stop();
        pSession->SetPlayer(eCEntityProxy());
    }
    ShowLoadingPage(TSTrue);
}

void gCHUDFileManager::BeginPrefetch()
{
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->RequestAppState(g_u32StateLoading);
}

void gCHUDFileManager::OnAppStateChanged(TSU32 a_u32NewState, TSU32 a_u32OldState)
{
    if (a_u32OldState == g_u32StateLoading)
    {
        EndPrefetch();
        if (a_u32NewState != g_u32StateLoadingFinished)
            EndProgress();
    }
    else if (a_u32OldState == g_u32StateLoadingFinished)
        EndProgress();
}

void gCHUDFileManager::EndPrefetch()
{
    if (m_enuLast != gEEventID_NewGame && m_enuLast != gEEventID_Load && m_enuLast != gEEventID_QuickLoad)
        return;
    gCGameScript_PS * pScripts = gCSession::GetWorldGameScript();
    if (!pScripts)
        return;
    pScripts->RunOnGameInitScript();
    if (m_enuLast == gEEventID_NewGame)
        pScripts->RunOnGameStartScript();
}

void gCHUDFileManager::EndProgress()
{
    m_enuLast = gEEventID_None;
    ShowLoadingPage(TSFalse);
}
