/*
 * Runs the game as a specialisation of the engine's application: the start-up, shut-down and
 * resize overrides call eCApplication first and then add the game's part. LoadConfiguration builds
 * the option layers that gSGameOptions reads for the workspace name, the hardware check and the
 * benchmark. Path queries go to the workspace's current database and state queries to the session,
 * both looked up anew at each call because either may be absent. The static ms_pLive and
 * ms_bSessionAnswered serve the per-call checks of the script layer.
 */
#include "game/admin/ts_gameapp.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/app/ts_benchmark.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_runswitches.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/session/ts_session.h"
#include "game/world/ts_database.h"
#include "game/world/ts_project.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCGameApp, eCApplication)

char const * const gCGameApp::ms_pcPresetNormal = "ConfigPerformanceVideoMemoryNormal.xml";
char const * const gCGameApp::ms_pcPresetLow    = "ConfigPerformanceVideoMemoryLow.xml";

namespace
{
    char const * const g_pcGameAppSource = "game/admin/ts_gameapp";

    // Null both when there is no workspace and when it has no current database, so a path getter
    // needs one check for the two cases. Nothing is kept between calls, so a path follows a change
    // of the current database.
    gCDatabase * CurrentDatabase()
    {
        gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
        return pWorkspace ? pWorkspace->GetCurrentDatabase() : nullptr;
    }

    // An empty folder option gets its name in the override layer, which is
    // consulted first (an empty value of any layer would hide it elsewhere)
    // and never written to a file.
    void FillFolderName(eTCfgOption<bCString> const & a_Option, char const * a_pcName)
    {
        if (a_Option.Get().IsEmpty())
            a_Option.Set(eECfgLayer_Override, bCString(a_pcName));
    }
} // namespace

// The game application made last and not yet destroyed: the one the
// per-call checks of the script layer find without asking the type of the
// application again.
gCGameApp * gCGameApp::ms_pLive = nullptr;

// The slow path behind GetInstance: the static_cast is valid only because IsKindOf has agreed
// first. It also accepts a game application that ms_pLive does not point to, such as the first of
// two after the second was destroyed.
gCGameApp * gCGameApp::FindInstance(eCApplication * a_pApplication)
{
    if (!a_pApplication || !a_pApplication->IsKindOf(&gCGameApp::GetThisType()))
        return nullptr;
    return static_cast<gCGameApp *>(a_pApplication);
}

gCGameApp::gCGameApp()
{
    // Game components register under the row of their class, so the rows must be in the table
    // before one is made. The constructor is early enough, since OnCreateComponents runs later on
    // the finished object.
    g_AddGameComponentRows();
    ms_pLive = this;
    // A new application may answer IsGameRunning differently, so an answer kept from before must
    // lapse. The destructor raises the count for the same reason.
    g_RaiseRunSwitchChanges();
}

gCGameApp::~gCGameApp()
{
    // Only the live application clears the pointer. With two made in turn, destroying the first
    // leaves the second live; destroying the second sets null, and GetInstance then goes through
    // FindInstance.
    if (ms_pLive == this)
        ms_pLive = nullptr;
    g_RaiseRunSwitchChanges();
}

bEResult gCGameApp::Create()
{
    bEResult const enuResult = eCApplication::Create();
    if (enuResult != bEResult_Ok)
        return enuResult;
    // The options' own defaults do not cover this case: a default fills a key that no layer holds,
    // while a key stored with an empty value still reads as empty.
    gSGameOptions & Options = gSGameOptions::GetInstance();
    FillFolderName(Options.m_BackupFolder, "Backup");
    FillFolderName(Options.m_ScriptFolder, "Scripts");
    return enuResult;
}

eCEntity * gCGameApp::GetEditorEntity()
{
    gCSession * pSession = gCSession::GetInstance();
    return pSession ? pSession->GetEditorEntity() : nullptr;
}

TSBool gCGameApp::ms_bSessionAnswered = TSFalse;

TSBool gCGameApp::IsGameRunning()
{
    // Set even when there is no session, because "no session, so not running" is an answer of this
    // method too. An override that never comes here leaves the flag as ClearSessionAnswered put
    // it, and IsGameRunningAnswerKept then depends on m_bOwnAnswerKept alone.
    ms_bSessionAnswered  = TSTrue;
    gCSession * pSession = gCSession::GetInstance();
    return pSession && pSession->IsGameRunning();
}

// --- data folders ---------------------------------------------------------------------------

bCString gCGameApp::GetCompiledMeshPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCompiledMeshPath() : bCString();
}

bCString gCGameApp::GetMaterialPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetMaterialPath() : bCString();
}

// The animation module lists its motions as the engine starts, before the
// workspace is made: until a database is current the animation folders are
// the ones every database names.
bCString gCGameApp::GetCompiledAnimationPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCompiledAnimationPath() : gCDatabase().GetCompiledAnimationPath();
}

bCString gCGameApp::GetRawAnimationPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetRawAnimationPath() : gCDatabase().GetRawAnimationPath();
}

bCString gCGameApp::GetCompiledImagePath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCompiledImagePath() : bCString();
}

bCString gCGameApp::GetCompiledSoundPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCompiledSoundPath() : bCString();
}

bCString gCGameApp::GetRawSoundPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetRawSoundPath() : bCString();
}

bCString gCGameApp::GetCompiledPhysicPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCompiledPhysicPath() : bCString();
}

bCString gCGameApp::GetCommonPhysicPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetCommonPhysicPath() : bCString();
}

bCString gCGameApp::GetLightmapPath()
{
    gCDatabase * pDatabase = CurrentDatabase();
    return pDatabase ? pDatabase->GetLightmapPath() : bCString();
}

// --- start-up and shut-down ------------------------------------------------------------------

void gCGameApp::OnEngineReadyForBenchmark()
{
    eCApplication::OnEngineReadyForBenchmark();
    AutoBenchmark();
}

void gCGameApp::OnEngineCreated()
{
    eCApplication::OnEngineCreated();
}

void gCGameApp::OnDestroyWorkspace()
{
    eCApplication::OnDestroyWorkspace();
    // Looked up after the engine's own part has run. The order below matters: the world's data is
    // released while the workspace still holds its contents, the collector is told next, and Clear
    // comes last.
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    if (pWorkspace)
        pWorkspace->ReleaseWorldData();
    if (gCDummyCollectorAdmin * pCollector = gCDummyCollectorAdmin::GetInstance())
        pCollector->OnDestroyWorkspace();
    if (pWorkspace)
        pWorkspace->Clear();
}

bEResult gCGameApp::OnInitializeEngine()
{
    bEResult const enuResult = eCApplication::OnInitializeEngine();
    if (enuResult != bEResult_Ok)
        return enuResult;
    // The returned preset name is ignored, so a preset that does not load leaves the start-up
    // result at bEResult_Ok.
    if (gSGameOptions::GetInstance().m_HardwareAutoDetect.Get())
        AutoDetectHardware();
    return enuResult;
}

void gCGameApp::OnCreateComponents(eCStartupComponents & a_Components)
{
    eCApplication::OnCreateComponents(a_Components);
    // The array and its count must come from the same table; the engine's components already exist
    // at this point, so the game's may rely on them.
    a_Components.Create(g_GetGameStartupComponents(), g_GetGameStartupComponentCount());
}

// Import, create, import again. On a first start with the name "Workspace" and no file, the first
// import fails, HasWorkspaceFile is false, CreateNew writes the file and the second import loads
// it. When a file exists, the short circuit skips CreateNew and the method fails instead.
bEResult gCGameApp::CreateWorkspace()
{
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    if (!pWorkspace)
        return bEResult_False;
    bCString const strName = gSGameOptions::GetInstance().m_WorkspaceName.Get();
    if (pWorkspace->Import(strName))
        return bEResult_Ok;
    // A workspace file that exists but does not load was reported by the
    // import; it is never written over.
    if (pWorkspace->HasWorkspaceFile(strName) || !pWorkspace->CreateNew(strName))
        return bEResult_False;
    if (!pWorkspace->Import(strName))
    {
        // The file just written does not load: the program is broken.
        bCString strText;
        strText.Format("gCGameApp::CreateWorkspace - the workspace \"%s\" that was just created cannot be imported",
                       strName.GetText());
        bCErrorAdmin::GetInstance().CallFatalError(strText.GetText(), g_pcGameAppSource, __LINE__);
        return bEResult_False;
    }
    return bEResult_Ok;
}

TSBool gCGameApp::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // The game's keys reach it through the engine's input admin.
    return eCApplication::OnHandleMessage(a_uMessage, a_wParam, a_lParam, a_pResult);
}

TSBool gCGameApp::LoadConfiguration()
{
    // The engine's files as the engine loads them, but the user's layer goes
    // in ahead of the override layer: the last layer is consulted first, and
    // the command line's settings must beat the user's.
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    // The one file that must load: a failure here ends the method before the later layers are
    // made. The results of the next two loads are ignored, so those files may be missing.
    if (!Admin.LoadConfigXML(GetConfigName() + "Default.xml", eECfgLayer_Global, TSFalse))
        return TSFalse;
    Admin.LoadConfigXML(bCString("Config.xml"), eECfgLayer_Global, TSFalse);
    Admin.LoadConfigXML(GetConfigName() + "Local.xml", eECfgLayer_Local, TSFalse);
    gSGameOptions & Options = gSGameOptions::GetInstance();
    // The defaults must be in place before m_IgnoreUserOptions is read below. On the first load
    // the records add theirs as GetInstance makes them; on a later load in the same process the
    // records already exist, and this call supplies the keys that the newly read files lack.
    eCCfgOptionBase::AddEveryDefault();
    // When user options are ignored, the short circuit leaves the user's file unread. In that
    // case, as when the file does not load, an empty options layer is created, so the layer exists
    // before the override layer follows it.
    if (Options.m_IgnoreUserOptions.Get() ||
        !Admin.LoadConfigXML(GetConfigName() + "User.xml", eECfgLayer_Options, TSFalse))
        Admin.CreateConfig(eECfgLayer_Options);
    Admin.CreateConfig(eECfgLayer_Override);
    eCCfgOptionBase::AddEveryDefault();
    return TSTrue;
}

// The project becomes current before its world is looked up. Nothing here undoes that, so a null
// result caused by the world, missing or not activated, leaves the new project current.
gCWorld * gCGameApp::StartWorld(bCString const & a_strProject, bCString const & a_strWorld)
{
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    gCProject *   pProject   = pWorkspace ? pWorkspace->GetProject(a_strProject) : nullptr;
    if (!pProject)
        return nullptr;
    pProject->MakeCurrent();
    gCWorld * pWorld = pProject->GetWorld(a_strWorld);
    if (!pWorld || !pWorld->Activate())
        return nullptr;
    return pWorld;
}

bCString gCGameApp::GetUserOptionsPath() const
{
    return "#K4:/appdata/" + GetConfigName() + "User.xml";
}

// When user options are ignored, the options layer began empty, and writing it would replace the
// settings the user has stored. The result is TSTrue in each case; a failed write shows only as a
// reported data fault.
TSBool gCGameApp::SaveConfiguration()
{
    if (IsEditorRunning() || gSGameOptions::GetInstance().m_IgnoreUserOptions.Get())
        return TSTrue;
    if (!eCConfigAdmin::GetInstance().SaveConfigXML(GetUserOptionsPath(), eECfgLayer_Options))
        g_RKReportDataFault(bCString::GetFormattedString("gCGameApp::SaveConfiguration - the user options could not "
                                                         "be written to %s",
                                                         GetUserOptionsPath().GetText()),
                            g_pcGameAppSource, __LINE__);
    return TSTrue;
}

LRESULT gCGameApp::OnSize(WPARAM a_wParam, LPARAM a_lParam)
{
    LRESULT const lResult = eCApplication::OnSize(a_wParam, a_lParam);
    // The low 16 bits carry the width and the next 16 the height: 0x02580320 gives 0x0320 = 800 by
    // 0x0258 = 600. The HUD may not exist yet when the window is first sized, hence the null
    // check.
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->ReSize(static_cast<TSI32>(a_lParam & 0xFFFF), static_cast<TSI32>((a_lParam >> 16) & 0xFFFF));
    return lResult;
}

TSBool gCGameApp::IsInOutputStage()
{
    return TSFalse;
}

// --- hardware check and benchmark ----------------------------------------------------------

void gCGameApp::AutoBenchmark()
{
    gSGameOptions & Options = gSGameOptions::GetInstance();
    if (!Options.m_BenchmarkEnabled.Get())
        return;
    eSBenchmarkResults Results;
    RunRenderBenchmark(Results);
    // The limits are tested from the lowest up and the first one above the rate wins, so they must
    // ascend. With the defaults, 250,000,000 is not below 100,000,000 but is below 400,000,000 and
    // picks the Low script; exactly 1,000,000,000 picks none.
    TSU32 const  u32Pixels     = Results.m_u32PixelsPerSecond;
    char const * pcPixelScript = u32Pixels < Options.m_LowestPixelsPerSec.Get() ? "OnBenchmarkResult_LowestPixelPerSec"
                                 : u32Pixels < Options.m_LowPixelsPerSec.Get()  ? "OnBenchmarkResult_LowPixelPerSec"
                                 : u32Pixels < Options.m_MediumPixelsPerSec.Get()
                                     ? "OnBenchmarkResult_MediumPixelPerSec"
                                     : nullptr;
    // A script runs only for a rate below one of the limits, so with the default limits the value
    // fits the signed parameter.
    if (pcPixelScript)
        CallScriptByName(bCString(pcPixelScript), static_cast<TSI32>(u32Pixels));
    // Judged apart from the pixel rate, so one run may call two scripts. With the defaults,
    // 60,000,000 triangles pass the low limit of 50,000,000 and fall under the medium one of
    // 150,000,000.
    TSU32 const  u32Triangles = Results.m_u32TrianglesPerSecond;
    char const * pcTriangleScript =
        u32Triangles < Options.m_LowTrianglesPerSec.Get()      ? "OnBenchmarkResult_LowTrianglesPerSec"
        : u32Triangles < Options.m_MediumTrianglesPerSec.Get() ? "OnBenchmarkResult_MediumTrianglesPerSec"
                                                               : nullptr;
    if (pcTriangleScript)
        CallScriptByName(bCString(pcTriangleScript), static_cast<TSI32>(u32Triangles));
}

bCString gCGameApp::AutoDetectHardware()
{
    TSU32 const    u32Memory = QueryVideoMemory();
    // Zero means the memory size is unknown and counts as normal, not low. With the default limit
    // of 256, an adapter with 255 megabytes gets the low preset and one with 256 the normal
    // preset.
    TSBool const   bLow      = u32Memory != 0 && u32Memory < gSGameOptions::GetInstance().m_LowVideoMemoryLimit.Get();
    bCString const strPreset(bLow ? ms_pcPresetLow : ms_pcPresetNormal);
    // The preset goes into the global layer, which is consulted last, so values from the local,
    // user and override layers still win over it.
    if (!eCConfigAdmin::GetInstance().LoadConfigXML(strPreset, eECfgLayer_Global, TSTrue))
        return bCString();
    return strPreset;
}

void gCGameApp::RunRenderBenchmark(eSBenchmarkResults & a_Results)
{
    eCBenchmark::GetInstance().RunBenchmarks(a_Results, TSTrue, TSTrue);
}

TSI32 gCGameApp::CallScriptByName(bCString const & a_strScript, TSI32 a_iValue)
{
    eCScriptProxyScript const Script(a_strScript);
    return Script.CallScript(nullptr, nullptr, a_iValue);
}

TSU32 gCGameApp::QueryVideoMemory()
{
    eCGfxShared::eSGfxAdapterDesc Desc{};
    // A failed query becomes 0, which AutoDetectHardware reads as unknown, so the normal preset is
    // chosen.
    if (eCGfxAdmin::sEnumAdapterDesc(static_cast<TSU32>(GetSetupWindowDesc().m_iAdapterNumber), Desc) != bEResult_Ok)
        return 0;
    return Desc.m_u32VideoMemory;
}
