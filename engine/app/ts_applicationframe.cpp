// The application's frame: the run loop's idle step, processing and
// rendering.

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_validatemem.h"
#include "engine/app/ts_application.h"
#include "engine/app/ts_globalstatistics.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_profileradmin.h"
#include "engine/core/ts_timer.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    // A state announced as "loading finished" turns into "running" after this
    // much timer time.
    constexpr TSU32 s_u32LoadingFinishedMs = 2000;
    // Target, depth and stencil.
    constexpr eCGfxShared::eEViewportClear s_enuClearAll = static_cast<eCGfxShared::eEViewportClear>(
        eCGfxShared::eEViewportClear_Target | eCGfxShared::eEViewportClear_Depth |
        eCGfxShared::eEViewportClear_Stencil);

    // The entities around the camera are cached in, except while a load runs
    // and goes on (then they are only prefetched): the pre-render step's
    // work, which a frame that draws nothing does too.
    void CacheEntitiesAround(eCCameraBase const * a_pCamera, TSBool a_bLoadGoesOn)
    {
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        if (!pScene || !a_pCamera)
            return;
        pScene->GetPrefetchAdmin().CacheEntities(a_pCamera->GetPosition(), 0, TSTrue, !a_bLoadGoesOn);
    }
} // namespace

bEResult eCApplication::Run()
{
    LoopMessages();
    return bEResult_Ok;
}

LRESULT eCApplication::OnIdle(WPARAM, LPARAM)
{
    if (!IsMinimized())
        OnRun();
    return 0;
}

void eCApplication::OnRun()
{
    if (bCErrorAdmin::GetInstance().IsInPanicState())
        return;
    if (m_bMemoryValidation)
        bCValidateMemory::GetInstance().Validate();
    Process();
    DoRender(TSTrue);
    if (eCProfilerAdmin * pProfiler = eCProfilerAdmin::GetInstance())
        pProfiler->NextFrame();
}

void eCApplication::Process()
{
    eCTimer & Timer = eCTimer::GetInstance();
    if (m_u32AppState != m_u32AnnouncedAppState)
    {
        eSEngineMessage Message = eSEngineMessage::MakeAppStateChanged(m_u32AnnouncedAppState, m_u32AppState);
        SendEngineMessage(Message);
        m_u32AnnouncedAppState = m_u32AppState;
        m_u32AppStateTimeStamp = Timer.GetTotalTime();
    }
    if (m_u32AppState == eEAppState_LoadingFinished &&
        Timer.GetTotalTime() - m_u32AppStateTimeStamp > s_u32LoadingFinishedMs)
        RequestAppState(eEAppState_Running);
    if (bCErrorAdmin::GetInstance().IsInPanicState())
        return;
    Timer.IncreaseMasterFrameCounter();
    eCProcessor::GetInstance().Process(m_u32AppState);
    OnProcess();
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pScene->GetAccessToEntityAdmin().KillEntities();
    m_u32AppState = m_u32RequestedAppState;
}

void eCApplication::OnProcess()
{
    if (m_pGlobalStatistics)
        m_pGlobalStatistics->UpdateStatistics();
}

void eCApplication::ToggleGlobalStatistics()
{
    if (!m_pGlobalStatistics)
        m_pGlobalStatistics = new eCGlobalStatistics;
    m_pGlobalStatistics->ToggleStatistics();
}

void eCApplication::DoRender(TSBool)
{
    eCGfxAdmin *                pGfx          = eCGfxAdmin::GetInstance();
    eCRenderSystemAdmin const * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    if (pGfx && pGfx->IsValid() && pRenderSystem && pRenderSystem->IsValid() && !m_bCompilingState &&
        !bCErrorAdmin::GetInstance().IsInPanicState())
    {
        bool bResetNeeded = false;
        pGfx->GetAccessToContext().IsResetNeeded(bResetNeeded);
        if ((bResetNeeded || m_bResolutionChanged) && !Reset())
        {
            // Tried again next frame: setting the resolution marks it changed.
            SetResolution(m_Resolution.m_u32Width, m_Resolution.m_u32Height, eEWindowMode_Fixed);
            m_bResolutionChanged = TSTrue;
            return;
        }
        // The camera takes the application's visibility switches and covers
        // the back buffer (the window's client area in the editor).
        if (eCCameraBase * pCamera = GetCurrentCamera())
        {
            pCamera->GetFrustumDatabase().UpdateFromAppTemplate();
            bCRect  Screen(0, 0, static_cast<TSI32>(m_Resolution.m_u32Width),
                           static_cast<TSI32>(m_Resolution.m_u32Height));
            tagRECT rcClient{};
            if (IsEditorRunning() && GetRenderWindow() && GetClientRect(GetRenderWindow(), &rcClient))
                Screen = bCRect(0, 0, rcClient.right, rcClient.bottom);
            pCamera->SetScreen(Screen);
            pCamera->UpdateProjection(TSTrue);
            pCamera->UpdateViewport(TSTrue);
        }
        OnPreRender();
        // The camera's passes bracket their own scenes; the GUI draws in one
        // of its own afterwards.
        if (!(m_u32AppState & (eEAppState_Paused | eEAppState_Loading)))
        {
            TSBool const bIgnoreDrawCalls = eSDebugOptions::GetInstance().m_IgnoreDrawCalls.Get();
            if (bIgnoreDrawCalls)
            {
                eCGfxAdmin::SetIgnoreDrawCalls(true);
                pGfx->GetAccessToMixer().ClearViewport(s_enuClearAll, 0x00000000, 1.0f, 0);
            }
            // The active image effect draws the frame in place of the
            // camera (its scene filter renders it); then the overlay.
            eCImageFilterAdmin * const pImageFilters = eCImageFilterAdmin::GetInstance();
            if (!pImageFilters || !pImageFilters->ExecuteActiveEffect())
                RenderCamera();
            if (pImageFilters)
                pImageFilters->ExecuteOverlayEffect();
            eCGfxAdmin::SetIgnoreDrawCalls(false);
        }
        OnPostRender();
    }
    else if (!m_bCompilingState && !bCErrorAdmin::GetInstance().IsInPanicState())
    {
        // Headless (no graphics module) nothing is drawn, but the world
        // round the camera is cached in as in a drawn frame: what the
        // game finds, processes and saves must not hang on the drawing.
        CacheEntitiesAround(GetCurrentCamera(),
                            m_u32AppState == eEAppState_Loading && m_u32RequestedAppState == eEAppState_Loading);
    }
    // Headless (no graphics module) the timer still steps, so that time,
    // pacing and the states that wait for time go on.
    eCTimer::GetInstance().Update((m_u32AppState & (eEAppState_TimeFrozen | eEAppState_Paused)) != 0);
}

// Without an active image effect the current camera renders to the back
// buffer, its visibility database calling the modules' solid and alpha
// hooks inside its passes.
void eCApplication::RenderCamera()
{
    if (eCCameraBase * pCamera = GetCurrentCamera())
        pCamera->Render(nullptr);
}

void eCApplication::OnPreRender()
{
    CacheEntitiesAround(GetCurrentCamera(),
                        m_u32AppState == eEAppState_Loading && m_u32RequestedAppState == eEAppState_Loading);
}

void eCApplication::OnPostRender()
{
    m_pModuleAdmin->DoPostRender();
    Draw(GetRenderWindow());
}

void eCApplication::OnRenderDraw()
{
    if (eCGuiModule2 * pGui = eCGuiModule2::GetInstance())
        pGui->Render();
}

void eCApplication::Draw(HWND a_hWnd)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx || !pGfx->IsValid())
    {
        OnRenderDraw();
        if (m_bSnapshotPending)
            DoSnapshot();
        return;
    }
    // No scene is open here (the camera's passes closed theirs): the GUI
    // opens its own around its painting, after it has delivered the messages
    // posted to its windows. One of those may run a modal dialog, whose loop
    // runs whole frames inside this call; a scene held open around it would
    // keep every one of them from being shown.
    OnRenderDraw();
    if (m_bSnapshotPending)
        DoSnapshot();
    pGfx->GetAccessToMixer().SwapScreen(a_hWnd, nullptr, nullptr);
}

TSBool eCApplication::Reset()
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return TSFalse;
    if (m_pModuleAdmin->ResetResources(TSTrue) != bEResult_Ok)
        return TSFalse;
    eCGfxShared::eSGfxContextDesc Context = m_Context;
    Context.m_u32Adapter                  = m_Resolution.m_u32Adapter;
    Context.m_ModeDesc.m_u32Width         = m_Resolution.m_u32Width;
    Context.m_ModeDesc.m_u32Height        = m_Resolution.m_u32Height;
    Context.m_ModeDesc.m_u32RefreshRate   = m_Resolution.m_u32RefreshRate;
    Context.m_ModeDesc.m_u32Format        = m_Resolution.m_u32Format ? m_Resolution.m_u32Format : ms_u32PixelFormat;
    if (pGfx->GetAccessToContext().ToggleNewMode(
            GetWindowMode() != eEWindowMode_FullScreen, static_cast<eCGfxShared::eEMultiSample>(m_u32MultiSampleType),
            static_cast<eCGfxShared::eEDepthFormat>(m_u32DepthFormat), Context) != bEResult_Ok)
        return TSFalse;
    if (m_pModuleAdmin->RestoreResources(TSTrue) != bEResult_Ok)
        return TSFalse;
    m_bResolutionChanged = TSFalse;
    return TSTrue;
}

LRESULT eCApplication::OnPaint(WPARAM a_wParam, LPARAM a_lParam)
{
    if (ms_bInitialised && ms_bEngineCreated && !IsMinimized())
        RenderAndDrawTo(GetWindowHandle(), TSTrue);
    return eCWindow::OnPaint(a_wParam, a_lParam);
}

// Other windows.

HWND eCApplication::GetRenderWindow() const
{
    return m_hRenderWindow ? m_hRenderWindow : GetWindowHandle();
}

// The current camera is set up again for the window, keeping its field of
// view and clip depths; without a valid graphics module or a current camera
// nothing changes.
void eCApplication::SetTargetWindow(HWND a_hWnd)
{
    eCGfxAdmin *   pGfx    = eCGfxAdmin::GetInstance();
    eCCameraBase * pCamera = GetCurrentCamera();
    if (!pGfx || !pGfx->IsValid() || !pCamera)
        return;
    bCVector2 const Clip = pCamera->GetClipDepth();
    pCamera->Init(a_hWnd, pCamera->GetFieldOfView(), Clip.GetX(), Clip.GetY());
}

void eCApplication::DrawTo(HWND a_hWnd)
{
    SetTargetWindow(a_hWnd);
    if (eCCameraBase * pCamera = GetCurrentCamera())
    {
        pCamera->UpdateViewport(TSTrue);
        pCamera->UpdateProjection(TSTrue);
    }
    Draw(a_hWnd);
}

void eCApplication::DrawTo(HWND a_hWnd, eCCameraBase const & a_Camera)
{
    SetCurrentCamera(&a_Camera);
    if (IsCameraValid() && GetCurrentCamera()->IsValid())
        DrawTo(a_hWnd);
}

void eCApplication::RenderAndDrawTo(HWND a_hWnd, TSBool)
{
    SetTargetWindow(a_hWnd);
    HWND const hPrevious = m_hRenderWindow;
    m_hRenderWindow      = a_hWnd;
    DoRender(TSTrue);
    m_hRenderWindow = hPrevious;
}

void eCApplication::RenderAndDrawTo(HWND a_hWnd, eCCameraBase const & a_Camera, TSBool a_bUnused)
{
    eCCameraBase * pPrevious = m_pCurrentCamera;
    if (pPrevious)
        pPrevious->AddReference();
    SetCurrentCamera(&a_Camera);
    if (IsCameraValid() && GetCurrentCamera()->IsValid())
        RenderAndDrawTo(a_hWnd, a_bUnused);
    SetCurrentCamera(pPrevious);
    if (pPrevious)
        pPrevious->ReleaseReference();
}
