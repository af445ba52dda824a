#include "launcher/ts_zuviveridapp.h"
#include "launcher/play/ts_playscript.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_range.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    // The base library's counter while the frames advance by a fixed step:
    // nanoseconds of the fixed clock, read from any thread.
    std::atomic<TSU64> g_u64FixedNanoseconds{0};

    TSU64 FixedBaseCounter(void *)
    {
        return g_u64FixedNanoseconds.load(std::memory_order_relaxed);
    }

    // Five areas of 100 units in a row 800 units ahead of the camera's start.
    constexpr int   s_iSampleAreas = 5;
    constexpr TSF32 s_fSampleHalf  = 50.0f;
    constexpr TSF32 s_fSampleStep  = 150.0f;
    constexpr TSF32 s_fSampleAhead = 800.0f;
    constexpr TSF32 s_fSampleRange = 100000.0f; // cached in wherever the camera is
    // The project's templates, loaded before the workspace's documents.
    char const * const s_pcTemplateFolder = "#K4:/Data/common/templates";
    // The random generators' seed of a run with a fixed step.
    constexpr TSU32 s_u32FixedSeed = 1;

    // The variable's value, empty when it is not set.
    std::string Setting(char const * a_pcName)
    {
        char const * pcValue = std::getenv(a_pcName);
        return pcValue ? std::string(pcValue) : std::string();
    }

    // Set to something other than nothing or "0".
    bool IsSet(char const * a_pcName)
    {
        std::string const strValue = Setting(a_pcName);
        return !strValue.empty() && strValue != "0";
    }

    // The frames of the play script's steps of the action, in order.
    std::vector<TSU32> StepFrames(aCPlayScript const * a_pScript, aCPlayScript::EAction a_enuAction)
    {
        std::vector<TSU32> arrFrames;
        if (a_pScript)
            for (aCPlayScript::SStep const & Step : a_pScript->GetSteps())
                if (Step.m_enuAction == a_enuAction)
                    arrFrames.push_back(Step.m_u32Frame);
        std::sort(arrFrames.begin(), arrFrames.end());
        return arrFrames;
    }
} // namespace

void aCZuvivEridApp::OnPostInitializeModules()
{
    gCGameApp::OnPostInitializeModules();
    // Before the modules' post-initialisation: the effect module reads its
    // library there, and a raw effect names its spawn templates, which
    // resolve only once they are loaded.
    LoadProjectTemplates();
}

bEResult aCZuvivEridApp::CreateWorkspace()
{
    bEResult const enuResult = gCGameApp::CreateWorkspace();
    if (enuResult != bEResult_Ok)
        return enuResult;
    // The areas' boxes follow the render debug view's switch.
    if (eCAreaAdmin * pAreas = eCAreaAdmin::GetInstance())
        if (eCRenderSystemAdmin const * pRender = eCRenderSystemAdmin::GetInstance())
            pAreas->SetRenderDebugEnabled(pRender->GetEnableRenderDebug());
    eCDynamicEntity * const pRoot = new eCDynamicEntity;
    pRoot->Create();
    pRoot->SetName(bCString("SampleScene"));
    m_arrScene.push_back(pRoot);
    bCRange3 Box;
    Box.SetMinMax(bCVector(-s_fSampleHalf), bCVector(s_fSampleHalf));
    bTObjArray<bCString> arrNames;
    arrNames.Add(bCString("Sample"));
    for (int i = 0; i < s_iSampleAreas; ++i)
    {
        eCDynamicEntity * const pArea = new eCDynamicEntity;
        pArea->Create();
        pArea->SetName(bCString::GetFormattedString("SampleArea%d", i));
        bCMatrix matWorld;
        matWorld.SetToTranslation(
            bCVector((static_cast<TSF32>(i) - (s_iSampleAreas - 1) * 0.5f) * s_fSampleStep, 0.0f, s_fSampleAhead));
        pArea->SetWorldMatrix(matWorld);
        auto * const pSet = static_cast<eCArea_StringProperty_PS *>(eCArea_StringProperty_PS::CreateObject());
        pSet->SetAreaBox(Box);
        pSet->SetPropertyNameList(arrNames);
        pArea->AddPropertySet(pSet);
        pSet->ReleaseReference();
        pArea->SetCacheInRange(s_fSampleRange);
        pRoot->AttachChild(pArea);
        pArea->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
        pArea->UpdateBoundary();
        m_arrScene.push_back(pArea);
    }
    return bEResult_Ok;
}

void aCZuvivEridApp::LoadProjectTemplates()
{
    gCSession * pSession = gCSession::GetInstance();
    if (!pSession)
        return;
    bTObjArray<eCArchiveFile> arrFiles;
    eCArchiveManager &        Archives = eCArchiveManager::GetInstance();
    Archives.FindFilesWithExt(bCString(s_pcTemplateFolder), eCTemplateEntity::GetFileExt(), arrFiles, TSFalse);
    // In the order of their names, so that every run loads them alike.
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
    {
        bCString const strTitle = Archives.PathGetFileTitle(arrFiles[i].GetFileName());
        if (!strTitle.IsEmpty())
            arrNames.emplace_back(strTitle.GetText());
    }
    std::sort(arrNames.begin(), arrNames.end());
    for (std::string const & strName : arrNames)
        pSession->GetTemplate(bCString(strName.c_str()));
}

void aCZuvivEridApp::OnDestroyWorkspace()
{
    DestroySampleScene();
    gCGameApp::OnDestroyWorkspace();
}

void aCZuvivEridApp::DestroySampleScene()
{
    if (m_arrScene.empty())
        return;
    eCDynamicEntity * const pRoot = m_arrScene.front();
    for (std::size_t i = 1; i < m_arrScene.size(); ++i)
    {
        eCDynamicEntity * const pArea = m_arrScene[i];
        if (pArea->IsInProcessingRange())
            pArea->ExitProcessingRange();
        pArea->OnCacheOut();
        pRoot->DetachChild(pArea);
        pArea->ReleaseReference();
    }
    pRoot->ReleaseReference();
    m_arrScene.clear();
}

void aCZuvivEridApp::OnEngineCreated()
{
    gCGameApp::OnEngineCreated();
    if (eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance())
        pGfx->GetAccessToGauge().SetModus(eCGfxShared::eEGaugeModus_Device);
}

TSBool aCZuvivEridApp::IsCompilerRunning()
{
    return TSFalse;
}

void aCZuvivEridApp::UseFixedBaseClock()
{
    bCTimer::SetTimeSource(bSTimeSource{&FixedBaseCounter, nullptr});
    bCMersenneTwister::SetSeed(s_u32FixedSeed);
    bCRandom::GetRandom().SetSeed(static_cast<TSI32>(s_u32FixedSeed));
    // The objects the game makes in play (a spawned character, an item
    // split off a stack) take identities the save keeps: from the seed
    // too, so that two runs save the same bytes.
    g_SeedGuids(s_u32FixedSeed);
}

TSU32 aCZuvivEridApp::FixedClock(void * a_pApp)
{
    return static_cast<aCZuvivEridApp *>(a_pApp)->m_u32FixedClock;
}

void aCZuvivEridApp::SetFixedStep(TSU32 a_u32Milliseconds)
{
    m_u32FixedStep  = a_u32Milliseconds;
    m_u32FixedClock = 0;
    // The GUI library's own clock (tooltips, scrollbars, progress glides,
    // the health bar's flash) follows the same fixed step, so that what they
    // draw depends on the frame and not on how fast the machine ran it.
    if (a_u32Milliseconds == 0)
    {
        eCTimer::GetInstance().SetClock(nullptr, nullptr);
        g_GetPlatformServices().SetClock(nullptr, nullptr);
    }
    else
    {
        eCTimer::GetInstance().SetClock(&FixedClock, this);
        g_GetPlatformServices().SetClock(&FixedClock, this);
    }
    // A fixed step loads every resource the moment it is asked for: a read
    // on the file system's thread would reach the game at whatever frame the
    // wall clock lets it, and with it the frame a load ends and the loading
    // screen's two seconds begin.
    if (eCResourceModule2 * pResources = eCResourceModule2::GetInstance())
        pResources->SetImmediateMode(a_u32Milliseconds != 0);
}

void aCZuvivEridApp::OnRun()
{
    m_u32FixedClock += m_u32FixedStep;
    g_u64FixedNanoseconds.fetch_add(static_cast<TSU64>(m_u32FixedStep) * 1000000u, std::memory_order_relaxed);
    // The play script's steps of this frame go into the window's queue (or
    // check the game) before the frame reads it.
    if (m_pPlayScript && !m_pPlayScript->HasFailed() && !m_pPlayScript->RunFrame(m_u32Frames, GetWindowHandle()))
        PostMessageA(GetWindowHandle(), WM_CLOSE, 0, 0);
    PlaceCameraAtStart();
    // The Direct3D stand-in draws every frame into its surfaces. With
    // KALDER_RASTER=0 (and no KALDER_SCREENSHOT_EVERY) it draws in software
    // only the frames a picture is taken of: the last frame of a bounded run
    // that writes a screenshot or saves after it (KALDER_SAVE), and the frame
    // before each save of the play script (a save's thumbnail is taken from
    // the frame before it); the frames between cost no more than a
    // recording.
    if (m_iPicturedOnly < 0)
        DecidePicturedFrames();
    if (m_iPicturedOnly == 1)
    {
        TSU32 const u32Next = m_u32Frames + 1;
        while (m_uNextSave < m_arrSaveFrames.size() && m_arrSaveFrames[m_uNextSave] < u32Next)
            ++m_uNextSave;
        while (m_uNextShot < m_arrShotFrames.size() && m_arrShotFrames[m_uNextShot] < m_u32Frames)
            ++m_uNextShot;
        d3d9::SetRasterising((m_bLastPictured && m_u32FrameLimit != 0 && u32Next >= m_u32FrameLimit) ||
                             (m_uNextSave < m_arrSaveFrames.size() && m_arrSaveFrames[m_uNextSave] == u32Next) ||
                             (m_uNextShot < m_arrShotFrames.size() && m_arrShotFrames[m_uNextShot] == m_u32Frames));
        // The image filters' copies of a recorded frame are skipped too.
        d3d9::SetSkippingCopies(true);
    }
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (pGfx)
        pGfx->GetAccessToGauge().Reset();
    auto const Start = std::chrono::steady_clock::now();
    eCApplication::OnRun();
    if (m_pPlayScript)
        WriteShots(m_pPlayScript->TakeShots());
    LogStartItems();
    m_u32LastFrameDraws = pGfx ? eCGfxGaugeAdmin::GetDrawCalls() : 0;
    // The camera this frame was drawn through, for the picture of the last
    // one: its view's axes in the world are the rows of the inverted view
    // matrix.
    if (eCCameraBase const * pCamera = GetCurrentCamera(); pCamera && pCamera->GetPerspective())
    {
        bCMatrix const matProjection = pCamera->GetProjectionMatrix();
        bCVector const vecEye        = pCamera->GetPosition();
        bCVector const vecAhead      = pCamera->GetViewMatrix().GetInverted().GetZAxis();
        TSF32 const    fAhead        = vecAhead.GetMagnitude();
        TSF32 const    fAcross       = matProjection.GetElement(0, 0);
        if (fAhead > 0.0f && fAcross != 0.0f)
        {
            m_bFrameCamera     = true;
            m_arrFrameEye[0]   = vecEye.GetX();
            m_arrFrameEye[1]   = vecEye.GetY();
            m_arrFrameEye[2]   = vecEye.GetZ();
            m_arrFrameAhead[0] = vecAhead.GetX() / fAhead;
            m_arrFrameAhead[1] = vecAhead.GetY() / fAhead;
            m_arrFrameAhead[2] = vecAhead.GetZ() / fAhead;
            m_fFrameFov        = pCamera->GetFieldOfView() * 180.0f / 3.14159265358979f;
            m_fFrameAspect     = matProjection.GetElement(1, 1) / fAcross;
        }
    }
    m_i64Nanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - Start).count();
    ++m_u32Frames;
    if (m_u32FrameLimit != 0 && m_u32Frames == m_u32FrameLimit)
        PostMessageA(GetWindowHandle(), WM_CLOSE, 0, 0);
}

void aCZuvivEridApp::LogStartItems()
{
    // The new game is seen as the front end's last event when it is
    // posted; its start may save (an autosave) before the page shows, and
    // a load after it replaces it.
    gCHUDFileManager::gEEventID const enuLast = gCHUDFileManager::GetInstance().GetLastEvent();
    if (m_iStartItems == 0 && enuLast == gCHUDFileManager::gEEventID_NewGame)
        m_iStartItems = 1;
    else if (m_iStartItems == 1 &&
             (enuLast == gCHUDFileManager::gEEventID_Load || enuLast == gCHUDFileManager::gEEventID_QuickLoad))
        m_iStartItems = 0;
    if (m_iStartItems != 1)
        return;
    gCHudSystem2 *    pHud     = gCHudModule2::GetSystem();
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (!pHud || !pPlayer || pHud->IsLoading() || !pHud->IsVisible(gEHudPage_Game))
        return;
    m_iStartItems           = 2;
    auto const * pInventory = static_cast<gCInventory_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    for (TSI32 i = 0; pInventory && i < pInventory->GetStackCount(); ++i)
        if (eCTemplateEntity * pItem = pInventory->GetStack(i)->GetTemplate().GetEntity())
            pHud->PrintItemLog(pItem, pInventory->GetAmount(i));
}

void aCZuvivEridApp::DecidePicturedFrames()
{
    bool const bOff = Setting("KALDER_RASTER") == "0";
    m_iPicturedOnly =
        bOff && !IsSet("KALDER_SCREENSHOT_EVERY") && (m_u32FrameLimit != 0 || !IsSet("KALDER_SCREENSHOT")) ? 1 : 0;
    // Pictures of every n-th frame, or of the last frame of a run of no
    // known end, need every frame drawn.
    if (bOff && m_iPicturedOnly == 0 && (IsSet("KALDER_SCREENSHOT_EVERY") || IsSet("KALDER_SCREENSHOT")))
        d3d9::SetRasterising(true);
    m_bLastPictured = IsSet("KALDER_SCREENSHOT") || IsSet("KALDER_SAVE");
    m_arrSaveFrames = StepFrames(m_pPlayScript, aCPlayScript::EAction_Save);
    m_uNextSave     = 0;
    // A picture with no folder to go to is not written (WriteShots says
    // so): its frame is left undrawn as the others are.
    bool const bShotFolder = !Setting("KALDER_SHOTS").empty() || !Setting("KALDER_SCREENSHOT").empty();
    m_arrShotFrames        = bShotFolder ? StepFrames(m_pPlayScript, aCPlayScript::EAction_Shot) : std::vector<TSU32>();
    m_uNextShot            = 0;
}

void aCZuvivEridApp::WriteShots(std::vector<std::string> const & a_arrNames)
{
    if (a_arrNames.empty())
        return;
    // The pictures go beside the last frame's unless a folder of their own
    // is named.
    std::string strFolder = Setting("KALDER_SHOTS");
    if (std::string const strLast = Setting("KALDER_SCREENSHOT"); strFolder.empty() && !strLast.empty())
    {
        std::size_t const uSlash = strLast.find_last_of('/');
        strFolder                = uSlash == std::string::npos ? std::string(".") : strLast.substr(0, uSlash);
    }
    for (std::string const & strName : a_arrNames)
    {
        if (strFolder.empty())
        {
            std::fprintf(stderr, "kalder: no folder for the picture \"%s\" (KALDER_SHOTS)\n", strName.c_str());
            continue;
        }
        std::string const strPath = strFolder + "/" + strName + ".png";
        if (!d3d9::WriteFrontBufferPNG(strPath.c_str()))
            std::fprintf(stderr, "kalder: the picture %s could not be written\n", strPath.c_str());
    }
}

void aCZuvivEridApp::GetStartCamera(bCVector const & a_vecStart, float a_fYawDegrees, bCVector & a_vecPosition,
                                    bCVector & a_vecTarget)
{
    TSF32 const    fYaw = a_fYawDegrees * 3.14159265358979f / 180.0f;
    bCVector const vecAhead(std::sin(fYaw), 0.0f, std::cos(fYaw));
    a_vecPosition = a_vecStart - vecAhead * ms_fCameraBack + bCVector(0.0f, ms_fCameraHeight, 0.0f);
    a_vecTarget   = a_vecStart + vecAhead * ms_fCameraAhead;
}

void aCZuvivEridApp::PlaceCameraAtStart()
{
    gCWorld const * pWorld  = gCWorld::GetCurrentWorld();
    eCCameraBase *  pCamera = GetCurrentCamera();
    if (!pWorld || !pCamera)
        return;
    // Once the game's camera has run it places the camera itself. Put back
    // at the start each frame, the camera would stand there while the
    // entity admin (processed before the game's camera) moves the
    // processing range to it: the world round a player who went farther
    // from the start than the range would never be processed.
    bCMatrix matGameCamera;
    if (gCCameraAdmin const * pGameCamera = gCCameraAdmin::GetInstance();
        pGameCamera && pGameCamera->GetCameraMatrix(matGameCamera))
        return;
    bCVector vecPosition, vecTarget;
    GetStartCamera(pWorld->GetStartPosition(), pWorld->GetStartYaw(), vecPosition, vecTarget);
    pCamera->SetPosition(vecPosition);
    pCamera->LookAt(vecTarget);
    pCamera->UpdateViewport(TSTrue);
}

TSBool aCZuvivEridApp::WriteLastFrameCamera(char const * a_pcPath) const
{
    if (!m_bFrameCamera)
        return TSFalse;
    std::FILE * pFile = std::fopen(a_pcPath, "w");
    if (!pFile)
        return TSFalse;
    float const fAlong = 1000.0f;
    std::fprintf(pFile,
                 "# kalder: the camera of the last frame\n"
                 "eye %.3f %.3f %.3f\n"
                 "target %.3f %.3f %.3f\n"
                 "fov %.4f\n"
                 "aspect %.5f\n",
                 m_arrFrameEye[0], m_arrFrameEye[1], m_arrFrameEye[2], m_arrFrameEye[0] + m_arrFrameAhead[0] * fAlong,
                 m_arrFrameEye[1] + m_arrFrameAhead[1] * fAlong, m_arrFrameEye[2] + m_arrFrameAhead[2] * fAlong,
                 m_fFrameFov, m_fFrameAspect);
    return std::fclose(pFile) == 0 ? TSTrue : TSFalse;
}

TSF64 aCZuvivEridApp::GetMeanFrameTime() const
{
    if (m_u32Frames == 0)
        return 0.0;
    return static_cast<TSF64>(m_i64Nanoseconds) / 1.0e6 / static_cast<TSF64>(m_u32Frames);
}
