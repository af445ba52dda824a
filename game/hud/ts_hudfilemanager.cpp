#include "game/hud/ts_hudfilemanager.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/app/ts_application.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/npc/ts_gamescript_ps.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_project.h"
#include "game/world/ts_world.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The channel groups silent while a world loads, in this order.
    constexpr eEAudioChannelGroup g_arrLoadingMuted[] = {eEAudioChannelGroup_FX, eEAudioChannelGroup_Voice,
                                                         eEAudioChannelGroup_Ambient};

    constexpr TSU32 g_u32StatePaused          = 1;
    constexpr TSU32 g_u32StateLoading         = 2;
    TSI32           g_iLoadingProgress        = -1;
    constexpr TSU32 g_u32StateLoadingFinished = 16;

    void ShowLoadingPage(TSBool a_bLoading)
    {
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        if (!pHud)
            return;
        pHud->Open(a_bLoading ? gEHudPage_Loading : gEHudPage_Game);
        pHud->Close(a_bLoading ? gEHudPage_Game : gEHudPage_Loading);
    }
} // namespace

gCHUDFileManager & gCHUDFileManager::GetInstance()
{
    // Never destroyed: its processible stays registered with the processor,
    // which lives to the process's end as well.
    static gCHUDFileManager * s_pInstance = new gCHUDFileManager;
    return *s_pInstance;
}

struct gCHUDFileManager::gSSaveList
{
    // File name -> header.
    std::map<std::string, gCSaveGame> m_mapSaves;
};

gCHUDFileManager::gCHUDFileManager() : m_pSaves(new gSSaveList)
{
    m_Processor.SetOwner(this);
}

gCHUDFileManager::~gCHUDFileManager()
{
    gCWorldEventSource::GetInstance().UnregisterClient(this);
    delete m_pSaves;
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

void gCHUDFileManager::PostSave(bCString const & a_strDisplayName)
{
    // The screen of the game as the player asked to save it.
    gCSaveGameManager::GetInstance().UpdateThumbnail();
    Post(gEEventID_Save, a_strDisplayName);
}

void gCHUDFileManager::PostLoad(bCString const & a_strDisplayName)
{
    Post(gEEventID_Load, a_strDisplayName);
}

void gCHUDFileManager::PostAutoSave(bCString const & a_strFileName)
{
    Post(gEEventID_AutoSave, a_strFileName);
}

void gCHUDFileManager::PostQuickSave()
{
    Post(gEEventID_AutoSave, bCString("QuickSave"));
}

void gCHUDFileManager::PostQuickLoad()
{
    Post(gEEventID_QuickLoad, bCString());
}

void gCHUDFileManager::PostPrefetch()
{
    if (m_enuPending == gEEventID_None)
        Post(gEEventID_Prefetch, bCString());
}

void gCHUDFileManager::ClearGameEvent()
{
    Post(gEEventID_None, bCString());
}

void gCHUDFileManager::UpdateSaveGameList()
{
    m_pSaves->m_mapSaves.clear();
    gCSaveGameManager &  Manager = gCSaveGameManager::GetInstance();
    bTObjArray<bCString> arrNames;
    Manager.GetSaveGameNames(arrNames);
    bCString   strNewest;
    bCDateTime Newest;
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
    {
        gCSaveGame Info;
        if (!Manager.GetInfo(arrNames[i], Info))
            continue;
        if (strNewest.IsEmpty() || Info.GetDateTime() > Newest)
        {
            strNewest = arrNames[i];
            Newest    = Info.GetDateTime();
        }
        m_pSaves->m_mapSaves[arrNames[i].GetText()] = Info;
    }
    if (!strNewest.IsEmpty())
        m_strLatest = strNewest;
}

void gCHUDFileManager::ForgetSaveGameList()
{
    m_pSaves->m_mapSaves.clear();
}

TSI32 gCHUDFileManager::GetSaveGameCount() const
{
    return static_cast<TSI32>(m_pSaves->m_mapSaves.size());
}

bCString gCHUDFileManager::FindFileName(bCString const & a_strDisplayName) const
{
    for (auto const & Entry : m_pSaves->m_mapSaves)
        if (Entry.second.GetName() == a_strDisplayName)
            return bCString(Entry.first.c_str());
    return bCString();
}

TSBool gCHUDFileManager::GenerateSaveGameName(bCString & a_strFileName) const
{
    for (int i = 0; i < 10000; ++i)
    {
        bCString const strName = bCString::GetFormattedString("Kalder_Save_%04d", i);
        if (!gCSaveGameManager::GetInstance().Exists(strName))
        {
            a_strFileName = strName;
            return TSTrue;
        }
    }
    return TSFalse;
}

void gCHUDFileManager::AfterSave(bCString const & a_strFileName)
{
    m_strLatest = a_strFileName;
    gCSaveGame Info;
    if (gCSaveGameManager::GetInstance().GetInfo(a_strFileName, Info))
        m_pSaves->m_mapSaves[a_strFileName.GetText()] = Info;
}

void gCHUDFileManager::OnProcessEvent()
{
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    // A save written since the last frame goes into place.
    Manager.CompleteDeferredWrite(TSFalse);
    if (m_enuPending == gEEventID_None)
        return;
    gEEventID const enuEvent   = m_enuPending;
    TSBool const    bFileEvent = enuEvent == gEEventID_Save || enuEvent == gEEventID_Load ||
                              enuEvent == gEEventID_AutoSave || enuEvent == gEEventID_QuickLoad;
    if (bFileEvent && (CFXVirtualFileSystem::GetInstance().IsDeferredWritePending() || Manager.IsWriteOutstanding()))
        return;
    // A paused game prefetches once it runs again.
    eCApplication * pApp = eCApplication::GetInstance();
    if (enuEvent == gEEventID_Prefetch && pApp && pApp->GetAppState() == g_u32StatePaused)
        return;
    gCSaveGame Info;
    switch (enuEvent)
    {
    case gEEventID_NewGame:
        NewGame();
        break;
    case gEEventID_Save:
        if (!m_strArgument.IsEmpty())
        {
            UpdateSaveGameList();
            bCString strFile = FindFileName(m_strArgument);
            if (!strFile.IsEmpty() || GenerateSaveGameName(strFile))
                if (Manager.Save(strFile, m_strArgument, TSTrue, Info) && Manager.CompleteDeferredWrite(TSTrue) &&
                    Manager.GetLastWriteResult())
                    AfterSave(strFile);
        }
        break;
    case gEEventID_Load:
    {
        UpdateSaveGameList();
        bCString const strFile = FindFileName(m_strArgument);
        if (!strFile.IsEmpty())
            LoadGame(strFile);
        break;
    }
    case gEEventID_AutoSave:
        if (!m_strArgument.IsEmpty() && Manager.QuickSave(m_strArgument, Info))
            AfterSave(m_strArgument);
        break;
    case gEEventID_QuickLoad:
        if (m_strLatest.IsEmpty())
            UpdateSaveGameList();
        LoadGame(m_strLatest);
        break;
    case gEEventID_Prefetch:
        Prefetch();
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
    if (gCInteractionAdmin::gCIterator().IsValid())
        gCInteractionAdmin::GetInstance().Invalidate();
    // The same world again: its quests and dialogues start afresh (its
    // restart does the rest); another world: the current one goes.
    gCWorld * pCurrent = gCWorld::GetCurrentWorld();
    if (pCurrent == pWorld)
    {
        if (gCQuestManager * pQuests = gCQuestManager::GetInstance())
            pQuests->ReadQuests();
        if (gCInfoModule * pInfo = gCInfoModule::GetInstance())
            if (gCInfoSystem * pSystem = pInfo->GetSystem())
                pSystem->Reset();
    }
    else if (pCurrent)
        pCurrent->OnReleaseData();
    if (!pWorld->Restart())
        return TSFalse;
    pSession->Start(gESession_StartMode_NewGame);
    pSession->GotoStartPosition();
    BeginPrefetch();
    return TSTrue;
}

TSBool gCHUDFileManager::LoadGame(bCString const & a_strFileName)
{
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    if (!Manager.CanLoad(a_strFileName))
        return TSFalse;
    BeginProgress();
    // The modules' chunks (the camera's among them) are read here, before
    // the game starts; the camera then looks its entity up in the loaded
    // world.
    Manager.Load(a_strFileName);
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->ResetCameraEntity();
    if (gCSession * pSession = gCSession::GetInstance())
    {
        pSession->Start(gESession_StartMode_LoadGame);
        pSession->GotoLoadedPosition();
    }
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
    gCWorldEventSource::GetInstance().RegisterClient(this);
    ShowLoadingPage(TSTrue);
    // Effects, voices and ambience are silent while the world loads, and the
    // lock keeps them so until the progress ends.
    if (eCAudioModule * pAudio = eCAudioModule::GetInstance())
    {
        pAudio->LockMute(TSFalse);
        for (eEAudioChannelGroup enuGroup : g_arrLoadingMuted)
            pAudio->Mute(TSTrue, enuGroup);
        pAudio->LockMute(TSTrue);
    }
}

TSI32 gCHUDFileManager::GetLoadingProgress()
{
    return g_iLoadingProgress;
}

TSI32 gCHUDFileManager::ComputeLoadingProgress(gSWorldEventLoad const & a_Event)
{
    if (a_Event.m_iPassCount <= 0 || a_Event.m_iItemCount <= 0)
        return -1;
    TSF32 const fPasses = static_cast<TSF32>(a_Event.m_iPassCount);
    TSF32 const fPass   = static_cast<TSF32>(std::min(a_Event.m_iPass, a_Event.m_iPassCount - 1));
    TSF32 const fItem   = static_cast<TSF32>(std::min(a_Event.m_iItem, a_Event.m_iItemCount - 1) + 1);
    TSF32 const fShare  = fPass / fPasses + (fItem / static_cast<TSF32>(a_Event.m_iItemCount)) / fPasses;
    return static_cast<TSI32>(100.0f * fShare);
}

void gCHUDFileManager::OnWorldEvent(TSU32 a_u32Type, void *, void * a_pData)
{
    if (a_u32Type != gEWorldEvent_Load || !a_pData)
        return;
    TSI32 const iProgress = ComputeLoadingProgress(*static_cast<gSWorldEventLoad const *>(a_pData));
    if (iProgress >= 0)
        g_iLoadingProgress = iProgress;
}

void gCHUDFileManager::BeginPrefetch()
{
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->RequestAppState(g_u32StateLoading);
    // Every entity in range is prefetched again.
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pScene->GetPrefetchAdmin().ClearPrefetchCoherence();
}

void gCHUDFileManager::Prefetch()
{
    gCWorldEventSource::GetInstance().RegisterClient(this);
    ShowLoadingPage(TSTrue);
    BeginPrefetch();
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
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    // A new game opens with its intro, the music silent (the mute lock as it
    // was).
    if (m_enuLast == gEEventID_NewGame)
    {
        TSBool const bLocked = pAudio && pAudio->IsMuteLocked();
        if (pAudio)
        {
            pAudio->LockMute(TSFalse);
            pAudio->Mute(TSTrue, eEAudioChannelGroup_Music);
            pAudio->LockMute(bLocked);
        }
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->PlayVideo(bCString("Intro.bik"), TSTrue);
        if (pAudio)
        {
            pAudio->LockMute(TSFalse);
            pAudio->Mute(TSFalse, eEAudioChannelGroup_Music);
            pAudio->LockMute(bLocked);
        }
    }
    m_enuLast = gEEventID_None;
    gCWorldEventSource::GetInstance().UnregisterClient(this);
    ShowLoadingPage(TSFalse);
    if (pAudio)
    {
        pAudio->LockMute(TSFalse);
        for (eEAudioChannelGroup enuGroup : g_arrLoadingMuted)
            pAudio->Mute(TSFalse, enuGroup);
    }
}
