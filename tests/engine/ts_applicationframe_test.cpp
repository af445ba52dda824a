#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_profiler.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_profileradmin.h"
#include "engine/core/ts_timer.h"
#include "support/ts_panicstate.h"
#include "ts_applicationtesting.h"
#include "ts_enginetesting.h"

namespace
{
    // Records the mask of every walk it is called in, and may request a
    // state or quit the application at a given frame.
    class CFrameProbe : public eCProcessible
    {
    public:
        TSU8  GetProcessingPriority() const override { return 10; }
        TSU32 GetProcessingMask() const override { return 0xFFFFFFFF; }
        void  OnProcess() override
        {
            ++m_iFrame;
            m_arrMasks.push_back(eCProcessor::GetInstance().GetProcessMask());
            if (m_iFrame == m_iRequestAt)
                eCApplication::GetInstance()->RequestAppState(m_u32Request);
            if (m_iFrame == m_iQuitAt)
                eCApplication::GetInstance()->OnQuit(0, 0);
        }

        TSI32              m_iFrame     = 0;
        TSI32              m_iRequestAt = -1;
        TSU32              m_u32Request = 0;
        TSI32              m_iQuitAt    = -1;
        std::vector<TSU32> m_arrMasks;
    };

    // Records the state announcements it hears.
    class eCMessageProbe : public eCRecordingComponent
    {
    public:
        eCMessageProbe() : eCRecordingComponent("probe", eCModuleAdmin::GetInstance(), 10, 7) {}
        void EngineMessageProc(eSEngineMessage & a_Message) override
        {
            if (a_Message.m_u32Type == eEEngineMessageType_AppStateChanged)
                m_arrAnnounced.push_back(static_cast<TSU32>(a_Message.m_uParameter));
            eCRecordingComponent::EngineMessageProc(a_Message);
        }
        std::vector<TSU32> m_arrAnnounced;
    };

    // A clock that a test moves.
    TSU32 s_u32Now = 1000;
    TSU32 TestClock(void *)
    {
        return s_u32Now;
    }

    class ApplicationFrame : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.WriteDefaults();
            eCTimer::GetInstance().SetClock(&TestClock, nullptr);
        }
        // The application shuts down first; then the profiling a test
        // switched on ends.
        void TearDown() override
        {
            if (eCApplication::IsInitialised())
                m_App.Destroy();
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
            bCProfileManager::Shutdown();
        }
        void Start()
        {
            ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
        }
        // Frames as the idle path runs them, the clock moving by the step.
        void Frames(TSI32 a_iCount, TSU32 a_u32StepMs = 10)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                s_u32Now += a_u32StepMs;
                m_App.OnIdle(0, 0);
            }
        }

        CApplicationSandbox  m_Sandbox;
        eCStartupApplication m_App;
    };
} // namespace

TEST_F(ApplicationFrame, ARequestedStateTakesEffectAtTheEndOfTheFrameAndIsAnnouncedInTheNext)
{
    eCMessageProbe Messages;
    Start();
    CFrameProbe Probe;
    Probe.m_iRequestAt = 2;
    Probe.m_u32Request = eCApplication::eEAppState_Loading;
    eCProcessor::GetInstance().Register(&Probe);
    TSU32 const u32Counter = eCTimer::GetInstance().GetMasterFrameCounter();
    Frames(2);
    EXPECT_EQ(Probe.m_arrMasks, (std::vector<TSU32>{0, 0})); // the requesting frame still walks with 0
    EXPECT_EQ(m_App.GetAppState(), eCApplication::eEAppState_Loading);
    EXPECT_TRUE(Messages.m_arrAnnounced.empty());
    TSU32 const u32Stamp = eCTimer::GetInstance().GetTotalTime();
    Frames(1);
    EXPECT_EQ(Messages.m_arrAnnounced, (std::vector<TSU32>{(0u << 16) | 2u}));
    EXPECT_EQ(Probe.m_arrMasks.back(), 2u);
    EXPECT_EQ(m_App.GetAppStateTimeStamp(), u32Stamp);
    EXPECT_EQ(eCTimer::GetInstance().GetMasterFrameCounter(), u32Counter + 3);
    eCProcessor::GetInstance().Unregister(&Probe);
}

TEST_F(ApplicationFrame, LoadingFinishedTurnsIntoRunningAfterTwoSecondsOfTimerTime)
{
    eCMessageProbe Messages;
    Start();
    m_App.SetAppState(eCApplication::eEAppState_LoadingFinished);
    Frames(1, 100); // announced now
    ASSERT_EQ(Messages.m_arrAnnounced.size(), 1u);
    TSU32 const u32Announced = m_App.GetAppStateTimeStamp();
    TSI32       iFrames      = 0;
    while (m_App.GetAppState() == eCApplication::eEAppState_LoadingFinished && iFrames < 100)
    {
        Frames(1, 100);
        ++iFrames;
    }
    EXPECT_EQ(m_App.GetAppState(), eCApplication::eEAppState_Running);
    // More than 2000 ms had passed at the frame that asked for state 0.
    EXPECT_GE(eCTimer::GetInstance().GetTotalTime() - u32Announced, 2000u);
    EXPECT_LE(eCTimer::GetInstance().GetTotalTime() - u32Announced, 2200u);
    Frames(1, 100);
    EXPECT_EQ(Messages.m_arrAnnounced.back(), (16u << 16) | 0u);
}

TEST_F(ApplicationFrame, PausedFramesDrawAndPresentButFreezeTheGameTime)
{
    // The start-up makes the graphics module (the frame draws) and the
    // render-system admin.
    g_RecordedCalls().clear();
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    Start();
    ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
    Frames(2);
    TSU32 const u32Game = eCTimer::GetInstance().GetGameTime();
    EXPECT_GT(u32Game, 0u);
    m_App.SetAppState(eCApplication::eEAppState_Paused);
    g_RecordedCalls().clear();
    Frames(3);
    EXPECT_EQ(g_RecordedCalls(),
              (std::vector<std::string>{"hooks:OnPostRender", "hooks:OnPostRender", "hooks:OnPostRender"}));
    EXPECT_EQ(eCTimer::GetInstance().GetGameTime(), u32Game);
    m_App.SetAppState(eCApplication::eEAppState_Running);
    Frames(1);
    EXPECT_GT(eCTimer::GetInstance().GetGameTime(), u32Game);
    m_App.Destroy(); // while the test's graphics module still lives to give the device back
}

TEST_F(ApplicationFrame, HeadlessFramesProcessAndKeepTimeWithoutDrawing)
{
    g_RecordedCalls().clear();
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    m_App.m_bHeadless = TSTrue;
    Start();
    ASSERT_EQ(eCGfxAdmin::GetInstance(), nullptr);
    CFrameProbe Probe;
    eCProcessor::GetInstance().Register(&Probe);
    g_RecordedCalls().clear();
    TSU32 const u32Total = eCTimer::GetInstance().GetTotalTime();
    Frames(5);
    EXPECT_EQ(Probe.m_iFrame, 5);
    EXPECT_TRUE(g_RecordedCalls().empty()); // no post-render hooks without graphics
    EXPECT_EQ(eCTimer::GetInstance().GetTotalTime() - u32Total, 50u);
    eCProcessor::GetInstance().Unregister(&Probe);
}

TEST_F(ApplicationFrame, HeadlessFramesCacheTheWorldRoundTheCameraAsDrawnFramesDo)
{
    // No frame is drawn, yet the prefetch and cache-in queries follow the
    // camera wherever it goes: a headless game finds and processes the world
    // round a player who went far as a drawn one does.
    m_App.m_bHeadless = TSTrue;
    Start();
    ASSERT_EQ(eCGfxAdmin::GetInstance(), nullptr);
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    eCCameraBase * pCamera = m_App.GetCurrentCamera();
    ASSERT_NE(pScene, nullptr);
    ASSERT_NE(pCamera, nullptr);
    for (bCVector const & vecAt : {bCVector(6000.0f, 150.0f, -4500.0f), bCVector(-9000.0f, 0.0f, 2500.0f)})
    {
        pCamera->SetPosition(vecAt);
        Frames(1);
        bCVector const vecQuery = pScene->GetPrefetchAdmin().GetPrefetchSphere().GetPosition();
        EXPECT_FLOAT_EQ(vecQuery.GetX(), vecAt.GetX());
        EXPECT_FLOAT_EQ(vecQuery.GetY(), vecAt.GetY());
        EXPECT_FLOAT_EQ(vecQuery.GetZ(), vecAt.GetZ());
    }
}

TEST_F(ApplicationFrame, AChangedResolutionResetsTheModulesResourcesBeforeTheFrameDraws)
{
    g_RecordedCalls().clear();
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    Start();
    m_App.SetResolution(800, 600, eCWindow::eEWindowMode_Fixed);
    ASSERT_TRUE(m_App.IsResolutionChanged());
    Hooks.m_enuAnswer = bEResult_False; // its resources cannot be reset
    g_RecordedCalls().clear();
    Frames(1);
    // The registry's walk goes on past a failure and answers 1: the reset
    // went through, the frame drew.
    EXPECT_FALSE(m_App.IsResolutionChanged());
    std::vector<std::string> const arrFrame = {"hooks:OnBeginRenderSolid", "hooks:OnEndRenderSolid",
                                               "hooks:OnBeginRenderAlpha", "hooks:OnEndRenderAlpha",
                                               "hooks:OnPostRender"};
    std::vector<std::string>       arrReset = {"hooks:ResetResources", "hooks:RestoreResources"};
    arrReset.insert(arrReset.end(), arrFrame.begin(), arrFrame.end());
    EXPECT_EQ(g_RecordedCalls(), arrReset);
    g_RecordedCalls().clear();
    Frames(1);
    EXPECT_EQ(g_RecordedCalls(), arrFrame);
    m_App.Destroy(); // while the test's graphics module still lives to give the device back
}

TEST_F(ApplicationFrame, AMinimisedWindowRunsNoFrames)
{
    Start();
    TSU32 const u32Counter = eCTimer::GetInstance().GetMasterFrameCounter();
    m_App.OnActivate(MAKEWPARAM(WA_INACTIVE, 1), 0);
    ASSERT_TRUE(m_App.IsMinimized());
    Frames(3);
    EXPECT_EQ(eCTimer::GetInstance().GetMasterFrameCounter(), u32Counter);
    m_App.OnActivate(MAKEWPARAM(WA_ACTIVE, 0), 0);
    Frames(3);
    EXPECT_EQ(eCTimer::GetInstance().GetMasterFrameCounter(), u32Counter + 3);
}

TEST_F(ApplicationFrame, ThePanicStateStopsProcessingButNotTheLoop)
{
    Start();
    CFrameProbe Probe;
    eCProcessor::GetInstance().Register(&Probe);
    Frames(1);
    m_App.RequestAppState(eCApplication::eEAppState_Paused);
    bCErrorAdmin::GetInstance().ForcePanicState();
    TSU32 const u32Counter = eCTimer::GetInstance().GetMasterFrameCounter();
    Frames(2);
    m_App.Process();
    EXPECT_EQ(Probe.m_iFrame, 1);
    EXPECT_EQ(eCTimer::GetInstance().GetMasterFrameCounter(), u32Counter);
    EXPECT_EQ(m_App.GetAppState(), eCApplication::eEAppState_Running); // the request is not applied
    eCProcessor::GetInstance().Unregister(&Probe);
    m_App.Destroy();
    g_LeavePanicState();
}

// The loop runs frames until something ends it: here a processible that
// quits after five frames, as the program's frame limit does.
TEST_F(ApplicationFrame, RunLoopsFramesUntilQuitAndTheShutDownFollows)
{
    Start();
    CFrameProbe Probe;
    Probe.m_iQuitAt = 5;
    eCProcessor::GetInstance().Register(&Probe);
    EXPECT_EQ(m_App.Run(), bEResult_Ok);
    EXPECT_EQ(Probe.m_iFrame, 5);
    eCProcessor::GetInstance().Unregister(&Probe);
    m_App.Destroy();
    EXPECT_EQ(m_App.m_iWorkspaceDestroyed, 1);
}

// Closing the window (what SIGINT and SIGTERM do in the program) ends the
// loop through WM_DESTROY and WM_QUIT.
TEST_F(ApplicationFrame, ClosingTheWindowThroughTheQueueEndsTheLoop)
{
    Start();
    CFrameProbe Probe;
    eCProcessor::GetInstance().Register(&Probe);
    Frames(2);
    PostMessageA(m_App.GetWindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_App.Run(), bEResult_Ok);
    EXPECT_TRUE(m_App.IsTerminated());
    eCProcessor::GetInstance().Unregister(&Probe);
    EXPECT_EQ(Probe.m_iFrame, 2);
}

TEST_F(ApplicationFrame, EachFrameEndsWithTheProfilersStep)
{
    Start(); // the start-up makes the profiler
    ASSERT_NE(eCProfilerAdmin::GetInstance(), nullptr);
    bCProfileManager::EnableProfiling(TSTrue);
    Frames(1); // profiling starts with this frame's step
    TSI32 const iFrames = bCProfileManager::GetFrameCount();
    Frames(3);
    EXPECT_EQ(bCProfileManager::GetFrameCount(), iFrames + 3);
}

// A game back at its menu starts again in the same process: the shut-down
// leaves the process's timer as new, with no frame count, frame times or
// limits of the configuration left from the first start, and on the real
// clock (a clock the first start set may be gone with it).
TEST_F(ApplicationFrame, AShutDownRestartsTheTimerForTheNextStart)
{
    Start();
    eCTimer & Timer = eCTimer::GetInstance();
    EXPECT_EQ(Timer.GetMaxFrameTime(), 100.0f) << "the configured minimum frame rate 10";
    Frames(3, 40);
    ASSERT_GT(Timer.GetMasterFrameCounter(), 0u);
    ASSERT_GT(Timer.GetLastFrameTime(), 0.0f);
    ASSERT_GT(Timer.GetGameTime(), 0u);
    m_App.Destroy();

    EXPECT_EQ(Timer.GetMasterFrameCounter(), 0u);
    EXPECT_EQ(Timer.GetLastFrameTime(), 0.0f);
    EXPECT_EQ(Timer.GetFrameTime(), 0.0f);
    EXPECT_EQ(Timer.GetGameTime(), 0u);
    EXPECT_EQ(Timer.GetMaxFrameTime(), -1.0f);
    s_u32Now += 1000000;
    Timer.Update(TSFalse);
    EXPECT_NE(Timer.GetTotalTime(), s_u32Now) << "the test's clock is no longer asked";

    // The next start reads the configuration again.
    Timer.SetClock(&TestClock, nullptr);
    Start();
    EXPECT_EQ(Timer.GetMaxFrameTime(), 100.0f);
    EXPECT_EQ(Timer.GetMasterFrameCounter(), 0u);
}
