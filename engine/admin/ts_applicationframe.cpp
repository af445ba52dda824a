// The application's frame: the run loop's idle step, processing and
// rendering.

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_validatemem.h"
#include "engine/admin/ts_application.h"
#include "engine/admin/ts_enginemessage.h"
#include "engine/admin/ts_globalstatistics.h"
#include "engine/admin/ts_moduleadmin.h"
#include "engine/admin/ts_processor.h"
#include "engine/admin/ts_profileradmin.h"
#include "engine/admin/ts_timer.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    // A state announced as "loading finished" turns into "running" after this
    // much timer time.
    constexpr TSU32 s_u32LoadingFinishedMs = 2000;
} // namespace

bEResult eCApplication::Run()
{
    // Returns only when the message loop ends; the frames themselves are driven from OnIdle.
    LoopMessages();
    return bEResult_Ok;
}

LRESULT eCApplication::OnIdle(WPARAM, LPARAM)
{
    // A minimized window skips the whole frame: no processing, no rendering and no timer update
    // from here.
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
    // A state that became current at the end of one step is announced at the start of the next,
    // with the old and the new value in the message.
    if (m_u32AppState != m_u32AnnouncedAppState)
    {
        eSEngineMessage Message = eSEngineMessage::MakeAppStateChanged(m_u32AnnouncedAppState, m_u32AppState);
        SendEngineMessage(Message);
        m_u32AnnouncedAppState = m_u32AppState;
        m_u32AppStateTimeStamp = Timer.GetTotalTime();
    }
    // Compares the whole value, so loading finished combined with another flag does not count.
    // Announced at 5000, the state still holds at 7000, since 2000 is not greater than the limit;
    // at 7001 running is requested and becomes current at the end of this same call.
    if (m_u32AppState == eEAppState_LoadingFinished &&
        Timer.GetTotalTime() - m_u32AppStateTimeStamp > s_u32LoadingFinishedMs)
        RequestAppState(eEAppState_Running);
    // Checked again because the handlers of the message above may have raised an error. Leaving
    // here also leaves a requested state pending.
    if (bCErrorAdmin::GetInstance().IsInPanicState())
        return;
    Timer.IncreaseMasterFrameCounter();
    eCProcessor::GetInstance().Process(m_u32AppState);
    OnProcess();
    // Comes after the processor and OnProcess, so both have finished their work for this step
    // before entities are removed.
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pScene->GetAccessToEntityAdmin().KillEntities();
    // Requests take effect only here, so a request made during the step does not change the state
    // halfway through it. SetAppState writes both values and therefore survives this assignment.
    m_u32AppState = m_u32RequestedAppState;
}

void eCApplication::OnProcess()
{
    if (m_pGlobalStatistics)
        m_pGlobalStatistics->UpdateStatistics();
}

void eCApplication::ToggleGlobalStatistics()
{
    // Created on the first toggle; until then OnProcess skips the statistics.
    if (!m_pGlobalStatistics)
        m_pGlobalStatistics = new eCGlobalStatistics;
    m_pGlobalStatistics->ToggleStatistics();
}

void eCApplication::DoRender(TSBool)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (pGfx && !m_bCompilingState && !bCErrorAdmin::GetInstance().IsInPanicState())
    {
        bool bResetNeeded = false;
        pGfx->GetAccessToContext().IsResetNeeded(bResetNeeded);
        // Reset is tried only when the device or a changed resolution asks for it. If it succeeds,
        // the same frame is still drawn.
        if ((bResetNeeded || m_bResolutionChanged) && !Reset())
        {
            // Tried again next frame: setting the resolution marks it changed.
            SetResolution(m_Resolution.m_u32Width, m_Resolution.m_u32Height, eEWindowMode_Fixed);
            m_bResolutionChanged = TSTrue;
            return;
        }
        OnPreRender();
        OnPostRender();
    }
    // Headless (no graphics module) the timer still steps, so that time,
    // pacing and the states that wait for time go on.
    eCTimer::GetInstance().Update((m_u32AppState & (eEAppState_TimeFrozen | eEAppState_Paused)) != 0);
}

void eCApplication::OnPreRender() {}

void eCApplication::OnPostRender()
{
    // The modules finish their post-render work before Draw runs.
    m_pModuleAdmin->DoPostRender();
    Draw(GetWindowHandle());
}

void eCApplication::OnRenderDraw() {}

void eCApplication::Draw(HWND)
{
    OnRenderDraw();
    // Taken after OnRenderDraw, so the snapshot follows whatever an override draws there.
    if (m_bSnapshotPending)
        DoSnapshot();
}

TSBool eCApplication::Reset()
{
    // Restoring is attempted only after the resources were reset successfully. If either step
    // fails, the resolution flag is not cleared.
    if (m_pModuleAdmin->ResetResources(TSTrue) != bEResult_Ok)
        return TSFalse;
    if (m_pModuleAdmin->RestoreResources(TSTrue) != bEResult_Ok)
        return TSFalse;
    m_bResolutionChanged = TSFalse;
    return TSTrue;
}

LRESULT eCApplication::OnPaint(WPARAM a_wParam, LPARAM a_lParam)
{
    // A paint message can arrive while the application starts up or shuts down, so both flags must
    // be set. Painting renders without Process, so it does not advance the application state.
    if (ms_bInitialised && ms_bEngineCreated && !IsMinimized())
        DoRender(TSTrue);
    return eCWindow::OnPaint(a_wParam, a_lParam);
}
