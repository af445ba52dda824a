/*
 * Ties the current world to a player, a clock and a run state. Start compiles navigation, sets the
 * clock, makes sure of a player, then sets up the camera, and only then raises m_bRunning, which
 * Process, Stop and EndGame test first. Two proxies hold the player: the entity controlled now,
 * and the original one set aside while another is controlled; the save chunk stores both.
 * Templates asked for by name go through one cache, which SpawnEntity draws on and the preload
 * chunk lists, so that a load has them before the layers are read. World time is worked out in
 * whole seconds and written back to the clock's fields. An automatic save is only noted by name
 * and carried out at the frame's end.
 */
#include "game/session/ts_session.h"

#include <cmath>
#include <map>
#include <string>

#include "archivist/ts_iostatistics.h"
#include "archivist/ts_module.h"
#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_runswitches.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/music/ts_musicmodule2.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/npc/ts_gamescript_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_playerchanges.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_sessioncheats.h"
#include "game/world/ts_world.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCSession, eCEngineComponentBase)

char const * const gCSession::ms_pcPlayerName = "PC_Hero";
char const * const gCSession::ms_pcPlayerID   = "{50435F48-6572-6F00-8000-000000000001}";

struct gCSession::gSTemplates
{
    // Lower-case name -> template whose file's root has one reference (null:
    // not found, not asked again until the session shuts down).
    std::map<std::string, eCTemplateEntity *> m_mapByName;
};

namespace
{
    // Heads both the session's save chunk and its preload chunk. Both readers refuse any other
    // value, so raising it for a change in one layout also turns away older chunks of the other.
    constexpr TSU16 g_u16SaveChunkVersion = 1;
    // Start applies this in both modes, so a factor the clock had before, from a loaded game for
    // instance, is replaced.
    constexpr TSF32 g_fStartClockFactor   = 12.0f;
    constexpr TSF32 g_fPi                 = 3.14159265358979f;

    // Bits, so that WriteStatistics can take several sections at once: the full dump is 1 | 2 | 4
    // | 8 = 15, which leaves out the caches section.
    enum : TSU32
    {
        g_u32StatObjects    = 1,
        g_u32StatResources  = 2,
        g_u32StatSubSystems = 4,
        g_u32StatFileSystem = 8,
        g_u32StatCaches     = 16
    };

    // The value of a command-line option of the application; false when it
    // is not given.
    TSBool GetOption(char const * a_pcName, bCString & a_strValue)
    {
        eCApplication * pApp = eCApplication::GetInstance();
        if (!pApp)
            return TSFalse;
        bCCommandLine const CommandLine(pApp->GetCommandLineA());
        auto const *        pNode = CommandLine.GetOptions().Find(bCString(a_pcName));
        if (!pNode)
            return TSFalse;
        // An option given without a value still yields true, with an empty text. Callers that need
        // a value therefore test IsEmpty as well.
        a_strValue = pNode->GetValue();
        return TSTrue;
    }

    // The world entity carries both the clock and the game script. Without a current world the
    // result is null, which the two getters below pass on to their callers.
    eCDynamicEntity * FindWorldEntity()
    {
        gCWorld * pWorld = gCWorld::GetCurrentWorld();
        return pWorld ? pWorld->GetWorldEntity() : nullptr;
    }
} // namespace

// constinit demands initialisation at compile time, so the accessor is ready before any static
// constructor runs, whatever the order of the source files.
constinit eTModuleAccessor<gCSession> g_SessionAccessor("gCSession");

TSU32 g_u32SessionPlayerChanges = 1;

gCSession::gCSession() : m_pCheats(new gCSessionCheats), m_pTemplates(new gSTemplates)
{
    g_RegisterGameComponent(*this, "gCSession");
    m_Processor.SetOwner(this);
    m_FrameEnd.m_pOwner = this;
    // The processor is handed the address of a member, so the destructor has to unregister it
    // before the session's memory goes.
    eCProcessor::GetInstance().Register(&m_FrameEnd);
    g_RaiseSessionPlayerChanges();
    g_RaiseRunSwitchChanges();
}

gCSession::~gCSession()
{
    g_RaiseSessionPlayerChanges();
    g_RaiseRunSwitchChanges();
    eCProcessor::GetInstance().Unregister(&m_FrameEnd);
    eCProcessor::GetInstance().Unregister(&m_Processor);
    // Takes back only the session's own function; a callback that other code has set in its place
    // stays.
    if (gCSkills_PS::GetChangedCallback() == &OnSkillChanged)
        gCSkills_PS::SetChangedCallback(nullptr);
    // Must come before the map is deleted: its entries are the session's record of which file
    // roots still owe a release.
    ReleaseTemplates();
    delete m_pTemplates;
    // The cheats are counted by reference, so they are released here and not deleted like the
    // template map.
    m_pCheats->ReleaseReference();
}

TSU16 gCSession::GetVersion() const
{
    return 1;
}

// Unlike Stop, this runs no game-end script. It lets go of the entities, templates and thumbnail
// while the other components can still be reached, and calls the base class last.
bEResult gCSession::Shutdown()
{
    m_bRunning = TSFalse;
    g_RaiseRunSwitchChanges();
    m_bPaused = TSFalse;
    // Goes through the setter and not straight to the proxy, so that the change of player is
    // announced.
    SetPlayerEntity(nullptr);
    m_OriginalPlayer.SetEntity(static_cast<eCEntity *>(nullptr));
    m_Trader.SetEntity(static_cast<eCEntity *>(nullptr));
    ReleaseTemplates();
    // Images of the graphics device, which shuts down after the session.
    gCSaveGameManager::GetInstance().ReleaseThumbnail();
    gCHUDFileManager::GetInstance().ForgetSaveGameList();
    return eCEngineComponentBase::Shutdown();
}

void gCSession::ReleaseTemplates()
{
    // The reference is the loaded file's root, which holds the template of a
    // file of one entity.
    for (auto & Entry : m_pTemplates->m_mapByName)
        if (Entry.second)
            Entry.second->GetRoot()->ReleaseReference();
    // With the entries gone, the next GetTemplate loads afresh, and names that were not found are
    // looked up again. Template pointers handed out earlier must not be used after this.
    m_pTemplates->m_mapByName.clear();
}

// --- the game ----------------------------------------------------------------------------------

gCClock_PS * gCSession::GetWorldClock()
{
    eCDynamicEntity * pMCP = FindWorldEntity();
    // The cast is unchecked and rests on the property set type alone. A missing world entity or a
    // missing set both come out as null, so callers test just the result.
    return pMCP ? static_cast<gCClock_PS *>(pMCP->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
}

gCGameScript_PS * gCSession::GetWorldGameScript()
{
    eCDynamicEntity * pMCP = FindWorldEntity();
    return pMCP ? static_cast<gCGameScript_PS *>(pMCP->GetPropertySet(eEPropertySetType_GameScript)) : nullptr;
}

// Needs a current world and changes nothing without one. The components after that are optional
// and skipped when absent; true therefore says only that there was a world, not that a player was
// found or made.
TSBool gCSession::Start(gESession_StartMode a_enuMode)
{
    if (!gCWorld::GetCurrentWorld())
        return TSFalse;
    if (eCApplication * pApp = eCApplication::GetInstance())
    {
        // The console and the debug toggles follow the configured test mode.
        pApp->SetAdvancedTestMode(eSDebugOptions::GetInstance().m_TestMode.Get());
        if (!pApp->IsEditorRunning())
            if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
                pMusic->Request(bCString("Menue"), gEMusicLocationTheme_Day, 0.0f);
    }
    // A loaded game keeps the zones its save restored.
    m_bNavigationCompiled = TSFalse;
    if (gCNavigationAdmin * pNavigation = gCNavigationAdmin::GetInstance())
        m_bNavigationCompiled =
            pNavigation->CompileNavigationScene(TSFalse, bCString(), a_enuMode == gESession_StartMode_LoadGame) == 1;
    if (gCClock_PS * pClock = GetWorldClock())
    {
        bCString strHour;
        // There is no test of the mode here, so the option also overrides the hour of a loaded
        // game.
        if (GetOption("time", strHour) && !strHour.IsEmpty())
            pClock->SetHour(static_cast<TSU32>(strHour.GetInteger()));
        pClock->SetFactor(g_fStartClockFactor);
        pClock->SetPause(TSFalse);
        pClock->OnProcess();
    }
    // Only a new game resets the weather; a loaded one goes on with the weather as it stands.
    if (a_enuMode == gESession_StartMode_NewGame)
        if (eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance())
            pWeather->Reset();
    gCSkills_PS::SetChangedCallback(&OnSkillChanged);
    m_bPaused = TSFalse;
    // In a new game EnsurePlayer runs even when a player is set, and then just checks the movement
    // component. In a loaded game it is the fallback for a save that brought no player.
    if (a_enuMode == gESession_StartMode_NewGame || !GetPlayer())
        EnsurePlayer();
    // The camera binds its entity and, in a new game, stands behind the
    // player: after the player is there.
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->CreateCameraEntity();
    // Raised last, so that Process and IsGameRunning report a running game only after the player
    // and camera steps are done.
    m_bRunning = TSTrue;
    // Every write of m_bRunning here is followed by this call, in Stop and Shutdown too. Keep the
    // pair together, or code that watches the run switches misses the change.
    g_RaiseRunSwitchChanges();
    return TSTrue;
}

// Looks for a player in three places, in this order: the entity already set, an entity of the
// world with the player's name, and a newly spawned one. It fails only when the spawn does.
TSBool gCSession::EnsurePlayer()
{
    if (eCDynamicEntity * pPlayer = GetPlayer())
    {
        EnsurePlayerMovement(pPlayer);
        return TSTrue;
    }
    // Without a player there is nobody to switch back from. OnControlEntity records an original
    // only while none is set, so a stale one would keep the next from being recorded.
    m_OriginalPlayer.SetEntity(static_cast<eCEntity *>(nullptr));
    // The world's own "PC_Hero" (a save's), else a new one.
    eCEntity * pFound = nullptr;
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pFound = pScene->GetEntityByName(bCString(ms_pcPlayerName));
    // An entity of that name that is not a dynamic one counts as not found, and a new player is
    // spawned.
    eCDynamicEntity * pPlayer = pFound ? pFound->QueryDynamicEntity() : nullptr;
    if (!pPlayer)
    {
        // Passing a pose, even the identity, matters: with null, SpawnEntity would place the
        // player by the camera. GotoStartPosition moves the player to the world's start.
        bCMatrix matStart;
        matStart.SetIdentity();
        pPlayer = SpawnEntity(bCString(ms_pcPlayerName), &matStart, TSFalse);
        if (!pPlayer)
            return TSFalse;
        // The name is what the search above goes by, so a later call finds this entity again even
        // if its template was named differently.
        pPlayer->SetName(bCString(ms_pcPlayerName));
        // One identifier for the player of every game, so that saves of
        // equal games are equal.
        pPlayer->SetID(bCPropertyID(bCGuid(bCString(ms_pcPlayerID))));
    }
    EnsurePlayerMovement(pPlayer);
    SetPlayerEntity(pPlayer);
    return TSTrue;
}

void gCSession::EnsurePlayerMovement(eCDynamicEntity * a_pPlayer)
{
    // The player walks by its movement component; its template has one, and
    // a player of a template without one gets one here.
    if (a_pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement))
        return;
    auto * pMovement = new gCCharacterMovement_PS;
    pMovement->PostInitializeProperties();
    // Once added, the set belongs to the entity. If the entity refuses it, it is still this
    // function's and has to be deleted here.
    if (!a_pPlayer->AddPropertySet(pMovement))
        delete pMovement;
}

void gCSession::StartGame()
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.UpdateSaveGameList();
    bCString       strIgnored;
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    // The option counts by its presence, whatever its value. Without a HUD there is no menu to
    // start from, so the new game is posted directly in that case too.
    if (GetOption("nomenu", strIgnored) || !pHud)
    {
        FrontEnd.PostNewGame();
        return;
    }
    pHud->Close(gEHudPage_Game);
    pHud->Open(gEHudPage_Menu_Main);
}

void gCSession::Stop()
{
    if (!m_bRunning)
        return;
    // Runs while m_bRunning is still true, so a script that asks whether the game is running hears
    // yes. The player is left set; EndGame is what clears it.
    if (gCGameScript_PS * pScripts = GetWorldGameScript())
        pScripts->RunOnGameEndScript();
    m_bRunning = TSFalse;
    g_RaiseRunSwitchChanges();
    m_bPaused = TSFalse;
}

void gCSession::Pause()
{
    // Pauses are not counted: a second Pause does nothing, the start script runs once, and a
    // single Resume ends the pause.
    if (m_bPaused)
        return;
    // Set before the calls below, so that a Pause they might cause in turn returns at once.
    m_bPaused = TSTrue;
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->SetAppState(1);
    if (gCClock_PS * pClock = GetWorldClock())
        pClock->SetPause(TSTrue);
    if (gCGameScript_PS * pScripts = GetWorldGameScript())
        pScripts->RunOnGamePauseStartScript();
}

void gCSession::Resume()
{
    if (!m_bPaused)
        return;
    m_bPaused = TSFalse;
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->SetAppState(0);
    if (gCClock_PS * pClock = GetWorldClock())
        pClock->SetPause(TSFalse);
    if (gCGameScript_PS * pScripts = GetWorldGameScript())
        pScripts->RunOnGamePauseEndScript();
    // Sets the session's callback again, as Start does, in place of whatever was set during the
    // pause.
    gCSkills_PS::SetChangedCallback(&OnSkillChanged);
}

TSBool gCSession::IsGameRunning() const
{
    return m_bRunning;
}

eCEntity * gCSession::GetEditorEntity()
{
    // No editor works on an entity here: the entity in focus stands in.
    gCFocusModule2 const * pFocus = gCFocusModule2::GetInstance();
    return pFocus ? pFocus->GetFocusEntity() : nullptr;
}

void gCSession::ExitGame()
{
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->Terminate(TSTrue);
}

void gCSession::EndGame()
{
    if (!m_bRunning)
        return;
    // Stop clears only the pause flag. Without this Resume the clock would stay stopped and the
    // application in state 1, and a later Resume would return at once because the flag is already
    // down.
    if (m_bPaused)
        Resume();
    Stop();
    // An empty proxy clears the original player as well, see SetPlayer.
    SetPlayer(eCEntityProxy());
}

bCString gCSession::GetDefaultWorldName()
{
    bCString strWorld;
    if (GetOption("worldfile", strWorld) && !strWorld.IsEmpty())
        return strWorld;
    return bCString("World");
}

// One static callback serves the skills of all entities, hence the filter below. Both the
// controlled entity and the original player pass it, so a change to the hero is still reported
// while another body is controlled.
void gCSession::OnSkillChanged(gCSkills_PS * a_pSkills, gESkill a_enuSkill)
{
    gCSession * pSession = GetInstance();
    if (!a_pSkills || !pSession)
        return;
    eCEntity * pEntity = a_pSkills->GetEntity();
    // Needed before the comparison below: a null entity would equal an unset player or original
    // and slip through to the script.
    if (!pEntity)
        return;
    eCEntity * pPlayer   = pSession->GetPlayer();
    eCEntity * pOriginal = pSession->GetOriginalPlayer();
    if (pEntity != pPlayer && pEntity != pOriginal)
        return;
    eCScriptProxyScript const Script{bCString("OnSkillChangedCallback")};
    Script.CallScript(pEntity, nullptr, a_enuSkill);
}

// The parameter packs two 16-bit states, low half first: 0x00020001 is handed on as 1 and 2. This
// is done only when there is no HUD module, so that one change is not handed on twice. The base
// class gets every message either way.
void gCSession::EngineMessageProc(eSEngineMessage & a_Message)
{
    // The HUD module hands the change on where it runs.
    if (a_Message.m_u32Type == eEEngineMessageType_AppStateChanged && !gCHudModule2::GetInstance())
        gCHUDFileManager::GetInstance().OnAppStateChanged(static_cast<TSU32>(a_Message.m_uParameter & 0xFFFF),
                                                          static_cast<TSU32>((a_Message.m_uParameter >> 16) & 0xFFFF));
    eCEngineComponentBase::EngineMessageProc(a_Message);
}

void gCSession::Process()
{
    if (!m_bRunning || m_bPaused)
        return;
    eCDynamicEntity *         pPlayer = GetPlayer();
    eCScriptProxyScript const Tick{bCString("OnPlayerTick")};
    // The script is called without a player too, with a null entity; only the weather's position
    // depends on there being one.
    Tick.CallScript(pPlayer, nullptr, 0);
    if (pPlayer)
        if (eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance())
            pWeather->SetPlayerPosition(pPlayer->GetWorldPosition());
}

// --- the player --------------------------------------------------------------------------------

eCDynamicEntity * gCSession::GetPlayer() const
{
    return m_Player.GetDynamicEntity();
}

eCDynamicEntity * gCSession::GetOriginalPlayer() const
{
    return m_OriginalPlayer.GetDynamicEntity();
}

void gCSession::SetPlayer(eCEntityProxy const & a_Player)
{
    SetPlayerReference(a_Player);
    // The test is on the entity the proxy finds, so a proxy that leads to no entity drops the
    // original player too. SetPlayerReference alone leaves the original as it is.
    if (!a_Player.GetEntity())
        m_OriginalPlayer.SetEntity(static_cast<eCEntity *>(nullptr));
}

void gCSession::SetPlayerReference(eCEntityProxy const & a_Player)
{
    // m_Player is assigned only here and in SetPlayerEntity, and both announce the change. New
    // code should go through one of them.
    m_Player = a_Player;
    g_RaiseSessionPlayerChanges();
}

void gCSession::SetPlayerEntity(eCEntity * a_pEntity)
{
    m_Player.SetEntity(a_pEntity);
    g_RaiseSessionPlayerChanges();
}

void gCSession::OnControlEntity(eCDynamicEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    eCDynamicEntity * pCurrent  = GetPlayer();
    eCDynamicEntity * pOriginal = GetOriginalPlayer();
    if (a_pEntity == pCurrent)
        return;
    // The original is the first body, not the previous one. From the hero to a wolf: the original
    // becomes the hero. From the wolf to a bear: the original is still the hero. Back to the hero:
    // the original is cleared, as nobody is set aside any more.
    if (a_pEntity == pOriginal)
        m_OriginalPlayer.SetEntity(static_cast<eCEntity *>(nullptr));
    else if (!pOriginal && pCurrent)
        m_OriginalPlayer.SetEntity(pCurrent);
    SetPlayerEntity(a_pEntity);
}

TSBool gCSession::CanPlayerMove() const
{
    gCCameraAdmin const * pCamera = gCCameraAdmin::GetInstance();
    // False only while the free camera is on and not frozen. Freezing it gives movement back to
    // the player with the camera still away, and without a camera admin the player can move.
    return !(pCamera && pCamera->IsFreeFlyCamEnabled() && !pCamera->IsFreeFlyCamFrozen());
}

TSBool gCSession::IsPlayerDead() const
{
    eCDynamicEntity * pPlayer = GetPlayer();
    // No player, or a player without the NPC property set, counts as not dead.
    auto const *      pNPC =
        pPlayer ? static_cast<gCNPC_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    return pNPC && pNPC->IsDead();
}

TSBool gCSession::GotoStartPosition()
{
    eCDynamicEntity * pPlayer = GetPlayer();
    gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
    if (!pPlayer || !pWorld)
        return TSFalse;
    bCMatrix matPose;
    // The start yaw is in degrees and the matrix wants radians: 90 becomes about 1.5708. The
    // rotation comes first and the position is then put into that matrix; the player's former pose
    // is replaced entirely.
    matPose.SetToRotationAxisY(pWorld->GetStartYaw() * g_fPi / 180.0f);
    matPose.AccessTranslation() = pWorld->GetStartPosition();
    pPlayer->SetWorldMatrix(matPose);
    return TSTrue;
}

TSBool gCSession::GotoLoadedPosition()
{
    // The save put the player where it was; nothing else follows it yet.
    return GetPlayer() != nullptr;
}

eCDynamicEntity * gCSession::GetTrader() const
{
    return m_Trader.GetDynamicEntity();
}

void gCSession::SetTrader(eCDynamicEntity * a_pTrader)
{
    m_Trader.SetEntity(a_pTrader);
}

// --- time --------------------------------------------------------------------------------------

namespace
{
    constexpr TSF64 g_dSessionSecondsInDay = 86400.0;
    constexpr TSF64 g_dSessionDaysInYear   = 365.0;

    // The world time of the clock's properties in seconds since year 0.
    TSF64 SessionWorldSeconds(gCClock_PS const & a_Clock)
    {
        // Years count as 365 days, with no leap years. Year 1, day 2, 03:04:05 is 367 days, so 367
        // * 86400 + 11045 = 31719845 seconds. The fields are widened before multiplying because 32
        // bits of seconds would overflow after about 136 years.
        TSF64 const dDays =
            static_cast<TSF64>(a_Clock.GetYear()) * g_dSessionDaysInYear + static_cast<TSF64>(a_Clock.GetDay());
        return dDays * g_dSessionSecondsInDay + static_cast<TSF64>(a_Clock.GetHour()) * 3600.0 +
               static_cast<TSF64>(a_Clock.GetMinute()) * 60.0 + static_cast<TSF64>(a_Clock.GetSecond());
    }

    // Sets the clock's world time to whole seconds since year 0 (finite,
    // not negative); each setter restarts the clock, the last one with all
    // five values.
    void SessionSetWorldSeconds(gCClock_PS & a_Clock, TSF64 a_dSeconds)
    {
        // The reverse of SessionWorldSeconds. 31719845 gives 367 days with 11045 seconds left
        // over; 367 days are year 1, day 2, and 11045 is hour 3, minute 4 (245 / 60), second 5.
        // Both functions must use the same length of year, or each change of the time would shift
        // the date.
        TSF64 const dWhole   = std::floor(a_dSeconds);
        TSF64 const dDays    = std::floor(dWhole / g_dSessionSecondsInDay);
        TSU32 const u32OfDay = g_TruncToU32(dWhole - dDays * g_dSessionSecondsInDay);
        TSF64 const dYears   = std::floor(dDays / g_dSessionDaysInYear);
        a_Clock.SetYear(g_TruncToU32(dYears));
        a_Clock.SetDay(g_TruncToU32(dDays - dYears * g_dSessionDaysInYear));
        a_Clock.SetHour(u32OfDay / 3600u);
        a_Clock.SetMinute((u32OfDay % 3600u) / 60u);
        a_Clock.SetSecond(u32OfDay % 60u);
    }
} // namespace

TSF32 gCSession::GetNumHoursPlayed() const
{
    gCClock_PS const * pClock = GetWorldClock();
    if (!pClock)
        return 0.0f;
    // Summed as double and narrowed once at the end: 1 day and 5400 seconds are 91800 seconds, or
    // 25.5 hours.
    TSF64 const dSeconds = static_cast<TSF64>(pClock->GetDaysPlayed()) * g_dSessionSecondsInDay +
                           static_cast<TSF64>(pClock->GetSecondsPlayed());
    return static_cast<TSF32>(dSeconds / 3600.0);
}

void gCSession::SetSecondsPlayed(TSF64 a_dSeconds)
{
    gCClock_PS * pClock = GetWorldClock();
    if (!pClock)
        return;
    // Negative times and NaN count as 0; the days played wrap after a year
    // as the clock's own do.
    TSF64 const dSeconds = a_dSeconds > 0.0 && a_dSeconds < 1e15 ? std::floor(a_dSeconds) : 0.0;
    // 90061.7 is cut to 90061, which is 1 day and 3661 seconds; 366 whole days are stored as 1.
    // Times from 1e15 up count as 0 too, and below that a double still holds whole seconds
    // exactly.
    TSF64 const dDays    = std::floor(dSeconds / g_dSessionSecondsInDay);
    pClock->SetDaysPlayed(g_TruncToU32(std::fmod(dDays, g_dSessionDaysInYear)));
    pClock->SetSecondsPlayed(g_TruncToU32(dSeconds - dDays * g_dSessionSecondsInDay));
}

TSF32 gCSession::GetPlayingTime() const
{
    gCClock_PS const * pClock = GetWorldClock();
    // This is the world's date in hours since year 0, not the time spent playing, which is
    // GetNumHoursPlayed. A float is coarse here: past 8192 hours, within the first year, its steps
    // are about 3.5 seconds, so taking the value and setting it again can shift the clock.
    return pClock ? static_cast<TSF32>(SessionWorldSeconds(*pClock) / 3600.0) : 0.0f;
}

TSBool gCSession::SetPlayingTime(TSF32 a_fHours)
{
    gCClock_PS * pClock   = GetWorldClock();
    TSF64 const  dSeconds = static_cast<TSF64>(a_fHours) * 3600.0;
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative times. isfinite then catches infinity.
    if (!pClock || !(dSeconds >= 0.0) || !std::isfinite(dSeconds))
        return TSFalse;
    SessionSetWorldSeconds(*pClock, dSeconds);
    return TSTrue;
}

TSBool gCSession::AdvanceToTimeOfDay(TSI32 a_iHour, TSI32 a_iMinute)
{
    gCClock_PS * pClock = GetWorldClock();
    if (!pClock || a_iHour < 0 || a_iHour > 23 || a_iMinute < 0 || a_iMinute > 59)
        return TSFalse;
    // In seconds, so that whole minutes stay whole.
    TSF64 const dNow    = SessionWorldSeconds(*pClock);
    TSF64 const dOfDay  = std::fmod(dNow, g_dSessionSecondsInDay);
    TSF64 const dTarget = static_cast<TSF64>(a_iHour) * 3600.0 + static_cast<TSF64>(a_iMinute) * 60.0;
    // The result always lies ahead. At 22:00 (79200) a request for 06:30 (23400) moves 86400 -
    // 79200 + 23400 = 30600 seconds, 8.5 hours. Asking for exactly the present time moves a whole
    // day, since the comparison is strict.
    TSF64 const dAhead  = dOfDay < dTarget ? dTarget - dOfDay : g_dSessionSecondsInDay - dOfDay + dTarget;
    SessionSetWorldSeconds(*pClock, dNow + dAhead);
    return TSTrue;
}

TSBool gCSession::MoveWorldTime(TSF64 a_dSeconds)
{
    gCClock_PS * pClock = GetWorldClock();
    if (!pClock || !std::isfinite(a_dSeconds))
        return TSFalse;
    // Rounded first because the setter cuts downwards: a move of -0.4 seconds would otherwise put
    // the clock back a full second. A move to before year 0 stops at 0 and still returns true.
    TSF64 const dTarget = SessionWorldSeconds(*pClock) + std::round(a_dSeconds);
    SessionSetWorldSeconds(*pClock, dTarget > 0.0 ? dTarget : 0.0);
    return TSTrue;
}

// --- automatic saves ---------------------------------------------------------------------------

TSBool gCSession::RequestAutoSave(bCString const & a_strName)
{
    // Checked here because OnFrameEnd has nobody to report a refusal to. It also keeps out the
    // empty name, which stands for no request.
    if (!gCSaveGameManager::IsValidFileName(a_strName))
        return TSFalse;
    // There is room for one request: a second one in the same frame replaces the first.
    m_strAutoSave = a_strName;
    return TSTrue;
}

void gCSession::OnFrameEnd()
{
    if (m_strAutoSave.IsEmpty())
        return;
    // The name is copied and the request cleared before saving. A save that is refused, for
    // example while a deferred write is pending, is thus dropped and not tried again each frame,
    // and a request made during Save stays for the next frame's end.
    bCString const strName = m_strAutoSave;
    m_strAutoSave.Clear();
    gCSaveGame Info;
    gCSaveGameManager::GetInstance().Save(strName, strName, TSTrue, Info);
}

// --- spawning and cheats -----------------------------------------------------------------------

eCTemplateEntity * gCSession::GetTemplate(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    // The key is in lower case, so spellings that differ only in case share one entry and one
    // loaded file. The file itself is asked for by the name as given.
    bCString strKey = a_strName;
    strKey.ToLower();
    auto It = m_pTemplates->m_mapByName.find(strKey.GetText());
    // May return null: a name that failed before is answered from here without asking the archives
    // again.
    if (It != m_pTemplates->m_mapByName.end())
        return It->second;
    eCTemplateEntity * pTemplate = nullptr;
    if (eCArchiveManager::GetInstance().GetFile(a_strName + eCTemplateEntity::GetFileExt()).IsValid())
        pTemplate = eCTemplateEntity::Load(a_strName + eCTemplateEntity::GetFileExt(), TSTrue);
    // A file of one entity is a helper parent holding the named template:
    // that one is spawned (the root only groups it and keeps its file's
    // name, by which its content is found). A file of a lone root has its
    // root renamed: entities made from it carry its name, not its file's.
    if (pTemplate && pTemplate->IsHelperParent() && pTemplate->IsSingleTemplate())
        pTemplate = pTemplate->GetFirstChild()->QueryTemplateEntity();
    else if (pTemplate)
        pTemplate->SetName(a_strName);
    // Each entry stands for one Load and is given back by one release in ReleaseTemplates.
    // Entering a template under a second key without loading it again would release its root
    // twice.
    m_pTemplates->m_mapByName[strKey.GetText()] = pTemplate;
    return pTemplate;
}

void gCSession::Prefetch()
{
    // Called for the cache entry alone: the player's first spawn then finds its template loaded.
    GetTemplate(bCString(ms_pcPlayerName));
}

// The pose is the first of these to be had: the one given, a point ahead of the camera, the
// player's own pose, the identity. Null means that the world, the template or the spawn itself
// failed.
eCDynamicEntity * gCSession::SpawnEntity(bCString const & a_strTemplate, bCMatrix const * a_pPose, TSBool a_bTemporary)
{
    gCWorld *          pWorld    = gCWorld::GetCurrentWorld();
    eCTemplateEntity * pTemplate = GetTemplate(a_strTemplate);
    if (!pWorld || !pTemplate)
        return nullptr;
    bCMatrix matPose;
    matPose.SetIdentity();
    bCMatrix matCamera;
    if (a_pPose)
        matPose = *a_pPose;
    else if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance(); pCamera && pCamera->GetCameraMatrix(matCamera))
    {
        bCVector vecAt              = matCamera.GetTranslation() + matCamera.GetZAxis() * ms_fSpawnDistance;
        // The height goes back to the camera's, so that looking up or down does not put the entity
        // in the air or under the floor. The horizontal distance shrinks with the tilt: looking 60
        // degrees down leaves half of ms_fSpawnDistance.
        vecAt.AccessY()             = matCamera.GetTranslation().GetY();
        matPose.AccessTranslation() = vecAt;
    }
    else if (eCDynamicEntity * pPlayer = GetPlayer())
        matPose = pPlayer->GetWorldMatrix();
    eCDynamicEntity * pEntity = pWorld->Spawn(pTemplate, nullptr, bCString(), &matPose);
    if (!pEntity)
        return nullptr;
    // Placed by the game, not by a pose: a character (it has an inventory)
    // stands there with its movement stopped; anything else drops onto the
    // ground below.
    if (!a_pPose)
    {
        if (pEntity->GetPropertySet(eEPropertySetType_Inventory))
        {
            if (auto * pMovement =
                    static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement)))
                pMovement->StopMovement(TSTrue);
        }
        else
            DropToGround(*pEntity);
    }
    if (a_bTemporary)
        pEntity->SetTemporary();
    return pEntity;
}

TSBool gCSession::DropToGround(eCDynamicEntity & a_Entity)
{
    // The physics answers only whether a ray hits (the first hit, not where):
    // the ground's distance is found by halving the ray's length, 0 never
    // hitting and the full length hitting, to a thousandth of a unit.
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return TSFalse;
    // The rays start at the entity's own position, so without this its own shape could answer
    // them. The list is state of the scene that outlives the call, so each way out from here on
    // must pass the reset at the end.
    bTPtrArray<eCGeometryEntity *> arrIgnore;
    arrIgnore.Add(&a_Entity);
    pScene->SetQueryIgnoreEntities(arrIgnore);
    bCVector const vecFrom = a_Entity.GetWorldPosition();
    auto const     Hits    = [&](TSF32 a_fLength)
    {
        return pScene->TraceRayFirstHit(vecFrom, bCVector(0.0f, -a_fLength, 0.0f), &a_Entity, ms_u32GroundRayFlags,
                                        nullptr, static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0));
    };
    TSBool bDropped = TSFalse;
    // The full length is tried first because the halving needs one end known to hit. With no
    // ground in reach the entity stays where it is.
    if (Hits(ms_fGroundRayLength))
    {
        TSF32 fMiss = 0.0f, fHit = ms_fGroundRayLength;
        // Holds throughout that fMiss misses and fHit hits, so the ground lies between them. Each
        // pass casts one ray and halves the gap: a length of 100 would take 17 passes to get under
        // 0.001.
        while (fHit - fMiss > 0.001f)
        {
            TSF32 const fMiddle            = 0.5f * (fMiss + fHit);
            (Hits(fMiddle) ? fHit : fMiss) = fMiddle;
        }
        // Only the position changes, the rotation stays. Moving by fHit puts the entity's origin,
        // not its lowest point, on the ground or less than 0.001 below it.
        bCMatrix matPose            = a_Entity.GetWorldMatrix();
        matPose.AccessTranslation() = vecFrom - bCVector(0.0f, fHit, 0.0f);
        a_Entity.SetWorldMatrix(matPose);
        bDropped = TSTrue;
    }
    // Empties the scene's ignore list again, or later queries by other code would keep passing
    // through this entity.
    bTPtrArray<eCGeometryEntity *> arrNone;
    pScene->SetQueryIgnoreEntities(arrNone);
    return bDropped;
}

gCSessionCheats & gCSession::GetCheats()
{
    return *m_pCheats;
}

// --- the save chunk ----------------------------------------------------------------------------

bEResult gCSession::WriteSaveGame(bCOStream & a_Stream)
{
    // ReadSaveGame reads back in just this order: version, player, original player.
    a_Stream.Write(g_u16SaveChunkVersion);
    m_Player.Write(a_Stream);
    m_OriginalPlayer.Write(a_Stream);
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCSession::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.GetRemainingSize() < 2 || a_Stream.Read(u16Version) != 2 || u16Version != g_u16SaveChunkVersion)
        return bEResult_False;
    // Read into locals first, so that a chunk that breaks off leaves the session's two players as
    // they were.
    eCEntityProxy Player, Original;
    if (!Player.Read(a_Stream) || !Original.Read(a_Stream))
        return bEResult_False;
    SetPlayerReference(Player);
    m_OriginalPlayer = Original;
    return bEResult_Ok;
}

bEResult gCSession::OnWritePreLoadData(bCOStream & a_Stream)
{
    // The map's order (by lower-case name) keeps equal games' chunks equal.
    bTObjArray<bCString> arrNames;
    // Names that were not found are left out; a load then looks them up anew if they are asked
    // for.
    for (auto const & Entry : m_pTemplates->m_mapByName)
        if (Entry.second)
            arrNames.Add(Entry.second->GetName());
    a_Stream.Write(g_u16SaveChunkVersion);
    // The count comes from the filtered list and not from the map, whose size includes the names
    // not found.
    a_Stream.Write(static_cast<TSU32>(arrNames.GetCount()));
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        a_Stream.Write(arrNames[i]);
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCSession::OnReadPreLoadData(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    // Six bytes are the two of the version and the four of the count.
    if (a_Stream.GetRemainingSize() < 6 || a_Stream.Read(u16Version) != 2 || u16Version != g_u16SaveChunkVersion ||
        a_Stream.Read(u32Count) != 4)
        return bEResult_False;
    // Every name takes at least its two-byte length.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Checked before the loop so that a damaged count cannot start a long run of reads: with 10
    // bytes left at most 5 names fit, and a count of 6 is refused.
    if (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / 2)
        return bEResult_False;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        // GetTemplate turns the name into a file name, so one with a folder or drive separator is
        // refused, as is an empty one. Templates read before the bad name stay in the cache.
        bCString strName;
        a_Stream.Read(strName);
        if (a_Stream.IsFailed() || strName.IsEmpty() || strName.Find('/') >= 0 || strName.Find('\\') >= 0 ||
            strName.Find(':') >= 0)
            return bEResult_False;
        // The result is not looked at: a template that no longer exists does not fail the load, it
        // is just remembered as not found.
        GetTemplate(strName);
    }
    return bEResult_Ok;
}

// --- statistics --------------------------------------------------------------------------------

bCString gCSession::DumpStatsAll()
{
    return WriteStatistics(g_u32StatObjects | g_u32StatResources | g_u32StatSubSystems | g_u32StatFileSystem);
}

bCString gCSession::DumpMemStatsAll()
{
    return WriteStatistics(g_u32StatObjects | g_u32StatResources | g_u32StatSubSystems);
}

bCString gCSession::DumpCacheStats()
{
    return WriteStatistics(g_u32StatCaches);
}

bCString gCSession::DumpFileSysStats()
{
    return WriteStatistics(g_u32StatFileSystem);
}

bCString gCSession::DumpMemStatsObjects()
{
    return WriteStatistics(g_u32StatObjects);
}

bCString gCSession::DumpMemStatsResources()
{
    return WriteStatistics(g_u32StatResources);
}

bCString gCSession::DumpMemStatsSubSystems()
{
    return WriteStatistics(g_u32StatSubSystems);
}

// Gathers the chosen sections in memory, then writes them as one new file. Returns the file's
// path, or an empty string when nothing was written.
bCString gCSession::WriteStatistics(TSU32 a_u32Sections)
{
    std::string strText;
    auto const  Line = [&strText](bCString const & a_strLine)
    {
        strText += a_strLine.GetText();
        strText += "\n";
    };
    if (a_u32Sections & g_u32StatObjects)
    {
        Line(bCString("[Objects]"));
        eCSceneAdmin const * pScene = eCSceneAdmin::GetInstance();
        Line(bCString::GetFormattedString("Entities=%d", pScene ? pScene->GetEntityRegistry().GetCount() : 0));
        Line(bCString::GetFormattedString("NamedEntities=%d", pScene ? pScene->GetEntityNameRegistry().GetCount() : 0));
    }
    // The two bits share one block with the same count; they differ in the heading, and with both
    // set the resources heading is used.
    if (a_u32Sections & (g_u32StatResources | g_u32StatCaches))
    {
        Line(bCString(a_u32Sections & g_u32StatResources ? "[Resources]" : "[Caches]"));
        eCResourceModule2 const * pResources = eCResourceModule2::GetInstance();
        TSI32 const               iCaches    = pResources ? pResources->GetCacheCount() : 0;
        Line(bCString::GetFormattedString("Caches=%d", iCaches));
    }
    if (a_u32Sections & g_u32StatSubSystems)
    {
        Line(bCString("[SubSystems]"));
        eCModuleAdmin const & Registry = eCModuleAdmin::GetInstance();
        for (TSI32 i = 0; i < Registry.GetModuleCount(); ++i)
            if (eCEngineComponentBase const * pModule = Registry.GetModule(i))
                Line(bCString::GetFormattedString("%s=%d,%s", pModule->GetClassName().GetText(),
                                                  static_cast<int>(pModule->GetModuleLevel()),
                                                  pModule->IsEnabled() ? "enabled" : "disabled"));
    }
    if (a_u32Sections & g_u32StatFileSystem)
    {
        Line(bCString("[FileSystem]"));
        std::vector<SRKFileStatistics> arrRecords;
        // Without an archivist the record list stays empty and the section reports Files=0.
        if (IRKModuleArchivist * pModule = CFXVirtualFileSystem::GetInstance().GetInterface())
            pModule->GetStatistics(arrRecords);
        Line(bCString::GetFormattedString("Files=%u", static_cast<unsigned>(arrRecords.size())));
        for (SRKFileStatistics const & Record : arrRecords)
            Line(bCString::GetFormattedString("%s=%u,%u", Record.VirtualPath.GetText(), Record.BytesRead,
                                              Record.BytesWritten));
    }
    // The date of today and the next number free on it.
    bCDateTime Now;
    Now.Update();
    bCString strDay;
    Now.GetDateString(strDay);
    if (strDay.IsEmpty())
        strDay = "undated";
    // Numbers are padded to three digits and simply grow beyond that: 7 gives _007 and 1000 gives
    // _1000.
    for (TSI32 iNumber = 1; iNumber < 10000; ++iNumber)
    {
        bCString const strPath =
            bCString::GetFormattedString("#K4:/statistics/%s_%03d.txt", strDay.GetText(), static_cast<int>(iNumber));
        // A number already taken is passed over, so earlier reports of the day are kept.
        if (eCArchiveManager::GetInstance().GetFile(strPath).Exists())
            continue;
        // A failed write ends the search at once; the following numbers are not tried.
        if (!eCArchiveManager::GetInstance().SaveFile(strPath, strText.data(), static_cast<TSU32>(strText.size())))
            return bCString();
        return strPath;
    }
    // Reached only when all 9999 numbers of the day are taken.
    return bCString();
}
