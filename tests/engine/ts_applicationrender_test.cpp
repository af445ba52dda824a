// The application's drawing on the recording Direct3D stand-in: the display
// context the start-up picks, the device calls of one frame of each kind,
// the camera's passes over what it sees with their figures, frames run from
// inside the GUI's drawing (a modal dialog's loop), snapshots saved at the
// present, and pictures shown full screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/ts_faultcapture.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_videoplayer.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderstatistics.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "ts_applicationtesting.h"
#include "ts_enginetesting.h"
#include "ts_frustumdatabasetesting.h"
#include "ts_geometrytesting.h"
#include "ts_imagefiltertesting.h"
#include "winframe/ts_gui.h"

namespace
{
    using d3d9::ECall;

    // The graphics module the application's start-up made.
    eCGfxAdmin & Gfx()
    {
        eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
        if (!pGfx)
        {
            ADD_FAILURE() << "no graphics module: the application has not started";
            std::abort();
        }
        return *pGfx;
    }

    TSU32 s_u32Now = 1000;
    TSU32 TestClock(void *)
    {
        return s_u32Now;
    }

    // The calls of the kinds in the call log, in order; one the platform
    // would refuse (a scene bracket out of order, say) is marked.
    std::vector<std::string> CallsOf(std::initializer_list<ECall> a_Kinds)
    {
        std::vector<std::string> arrCalls;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (std::find(a_Kinds.begin(), a_Kinds.end(), Record.m_enuCall) != a_Kinds.end())
                arrCalls.push_back(std::string(d3d9::GetCallName(Record.m_enuCall)) +
                                   (Record.m_Result == D3DERR_INVALIDCALL ? " refused" : ""));
        }
        return arrCalls;
    }

    // The calls that shape a frame.
    std::vector<std::string> FrameCalls()
    {
        return CallsOf({ECall::BeginScene, ECall::EndScene, ECall::Clear, ECall::Present, ECall::Reset,
                        ECall::D3DXSaveSurfaceToFile, ECall::Sprite_Draw});
    }

    // The scene brackets, clears, draws and presents.
    std::vector<std::string> FrameCallsWithDraws()
    {
        return CallsOf({ECall::BeginScene, ECall::EndScene, ECall::Clear, ECall::Present, ECall::DrawPrimitiveUP});
    }

    class ApplicationRender : public ::testing::Test
    {
    protected:
        // The application's start-up makes the graphics module and the
        // render-system admin on the fresh platform; its shut-down gives them
        // back. The adapters and modes a test set go at its end.
        void SetUp() override
        {
            d3d9::ResetSystem();
            eCTimer::GetInstance().SetClock(&TestClock, nullptr);
        }
        void TearDown() override
        {
            m_App.Destroy();
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
            // The shut-down gave the device and every object back.
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
        }
        void Start(std::string const & a_strWindow = "Right=\"1024\" Bottom=\"768\"")
        {
            m_Sandbox.WriteConfig("ConfigDefault.xml",
                                  "<global><Engine><Window Name=\"Kalder\" " + a_strWindow + "/></Engine></global>");
            ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
            ASSERT_TRUE(Gfx().IsValid());
            ASSERT_NE(eCRenderSystemAdmin::GetInstance(), nullptr);
            ASSERT_TRUE(eCRenderSystemAdmin::GetInstance()->IsValid());
            ASSERT_NE(d3d9::GetLiveDevice(), nullptr);
        }
        void Frames(TSI32 a_iCount)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                s_u32Now += 10;
                m_App.OnIdle(0, 0);
            }
        }

        CApplicationSandbox  m_Sandbox;
        eCStartupApplication m_App;
    };

    enum class EFrame
    {
        Normal,
        Paused,
        Loading,
        Minimised,
        DeviceNotReset,
        DeviceLost,
        ResolutionChanged
    };
} // namespace

struct SContextCase
{
    char const *                m_pcWindow;
    std::vector<D3DDISPLAYMODE> m_arrModes;
    TSU32                       m_u32Width, m_u32Height, m_u32Refresh;
};

class ApplicationContexts : public ApplicationRender, public ::testing::WithParamInterface<SContextCase>
{
};

TEST_P(ApplicationContexts, TheStartUpTakesTheFirstFittingContextAndCreatesTheDeviceForIt)
{
    SContextCase const & Test = GetParam();
    d3d9::ClearAdapters();
    TSU32 const u32Adapter = d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "256 MB");
    for (D3DDISPLAYMODE const & Mode : Test.m_arrModes)
        d3d9::AddMode(u32Adapter, Mode);
    Start(Test.m_pcWindow);
    eCApplication::eSResolution const & Resolution = m_App.GetResolutionDesc();
    EXPECT_EQ(Resolution.m_u32Width, Test.m_u32Width);
    EXPECT_EQ(Resolution.m_u32Height, Test.m_u32Height);
    EXPECT_EQ(Resolution.m_u32RefreshRate, Test.m_u32Refresh);
    EXPECT_EQ(Resolution.m_u32Format, 22u);
    // The viewport covers the back buffer.
    D3DVIEWPORT9 Viewport{};
    d3d9::GetLiveDevice()->GetViewport(&Viewport);
    EXPECT_EQ(Viewport.Width, Test.m_u32Width);
    EXPECT_EQ(Viewport.Height, Test.m_u32Height);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationContexts,
                         ::testing::Values(
                             // The 16-bit mode of the same size comes first but is passed over.
                             SContextCase{"Right=\"800\" Bottom=\"600\"",
                                          {{800, 600, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_X8R8G8B8}},
                                          800,
                                          600,
                                          75},
                             // A configured refresh rate must match; 0 takes any.
                             SContextCase{"Right=\"800\" Bottom=\"600\" RefreshRate=\"85\"",
                                          {{800, 600, 75, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_X8R8G8B8}},
                                          800,
                                          600,
                                          85},
                             SContextCase{"Right=\"1024\" Bottom=\"768\"",
                                          {{800, 600, 60, D3DFMT_X8R8G8B8},
                                           {1024, 768, 60, D3DFMT_X8R8G8B8},
                                           {1024, 768, 75, D3DFMT_X8R8G8B8}},
                                          1024,
                                          768,
                                          60}));

// A window size or refresh rate no display offers is bad configuration: the
// start-up takes the nearest mode of the engine's pixel format, reports it
// and goes on.
class ApplicationContextFallbacks : public ApplicationRender, public ::testing::WithParamInterface<SContextCase>
{
};

TEST_P(ApplicationContextFallbacks, TheStartUpTakesTheNearestModeAndReportsIt)
{
    SContextCase const & Test = GetParam();
    d3d9::ClearAdapters();
    TSU32 const u32Adapter = d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "256 MB");
    for (D3DDISPLAYMODE const & Mode : Test.m_arrModes)
        d3d9::AddMode(u32Adapter, Mode);
    FaultCapture Faults;
    Start(Test.m_pcWindow);
    eCApplication::eSResolution const & Resolution = m_App.GetResolutionDesc();
    EXPECT_EQ(Resolution.m_u32Width, Test.m_u32Width);
    EXPECT_EQ(Resolution.m_u32Height, Test.m_u32Height);
    EXPECT_EQ(Resolution.m_u32RefreshRate, Test.m_u32Refresh);
    EXPECT_EQ(Resolution.m_u32Format, 22u);
    EXPECT_TRUE(Faults.Reported("no display offers the configured window")) << g_strReport;
    std::string const strTaken = "taking the nearest mode " + std::to_string(Test.m_u32Width) + " x " +
                                 std::to_string(Test.m_u32Height) + " (adapter 0, refresh rate " +
                                 std::to_string(Test.m_u32Refresh) + ")";
    EXPECT_TRUE(Faults.Reported(strTaken.c_str())) << g_strReport;
    D3DVIEWPORT9 Viewport{};
    d3d9::GetLiveDevice()->GetViewport(&Viewport);
    EXPECT_EQ(Viewport.Width, Test.m_u32Width);
    EXPECT_EQ(Viewport.Height, Test.m_u32Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationContextFallbacks,
    ::testing::Values(
        // The nearest size; a 16-bit mode of the exact size is no candidate.
        SContextCase{"Right=\"1000\" Bottom=\"700\"",
                     {{1000, 700, 60, D3DFMT_R5G6B5},
                      {800, 600, 60, D3DFMT_X8R8G8B8},
                      {1280, 1024, 60, D3DFMT_X8R8G8B8},
                      {1024, 768, 60, D3DFMT_X8R8G8B8}},
                     1024,
                     768,
                     60},
        // The size counts before the refresh rate, then the nearest rate.
        SContextCase{
            "Right=\"800\" Bottom=\"600\" RefreshRate=\"85\"",
            {{800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 85, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_X8R8G8B8}},
            800,
            600,
            75},
        // Of two equally near modes the first offered.
        SContextCase{
            "Right=\"700\" Bottom=\"700\"",
            {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}, {600, 800, 60, D3DFMT_X8R8G8B8}},
            800,
            600,
            60},
        // Larger than every screen: the largest.
        SContextCase{
            "Right=\"3000\" Bottom=\"2000\"",
            {{640, 480, 60, D3DFMT_X8R8G8B8}, {2048, 1536, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8}},
            2048,
            1536,
            60}));

TEST_F(ApplicationRender, NoModeInTheEnginesPixelFormatIsAFatalErrorThatNamesIt)
{
    // Only then is there nothing to draw with.
    d3d9::ClearAdapters();
    TSU32 const u32Adapter = d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "256 MB");
    d3d9::AddMode(u32Adapter, {1024, 768, 60, D3DFMT_R5G6B5});
    m_Sandbox.WriteConfig("ConfigDefault.xml",
                          "<global><Engine><Window Name=\"Kalder\" Right=\"1024\" Bottom=\"768\"/></Engine></global>");
    // The fatal error ends the process with the error admin's exit code.
    EXPECT_EXIT(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")),
                ::testing::ExitedWithCode(100), "can't find correct context in gfx-system");
}

TEST_F(ApplicationRender, EachKindOfFrameMakesItsDeviceCallsInOrder)
{
    struct Case
    {
        char const *             m_pcName;
        EFrame                   m_enuFrame;
        std::vector<std::string> m_arrCalls;
        std::vector<std::string> m_arrHooks;
    };
    // The camera's picture: the view cleared, the Z pass and the solid and
    // alpha passes in scenes of their own; then the GUI's scene.
    std::vector<std::string> const arrDrawn = {"Clear",    "BeginScene", "EndScene", "BeginScene",
                                               "EndScene", "BeginScene", "EndScene", "Present"};
    std::vector<std::string>       arrResetDrawn(arrDrawn);
    arrResetDrawn.insert(arrResetDrawn.begin(), "Reset");
    std::vector<std::string> const arrScene   = {"hooks:OnBeginRenderSolid", "hooks:OnEndRenderSolid",
                                                 "hooks:OnBeginRenderAlpha", "hooks:OnEndRenderAlpha",
                                                 "hooks:OnPostRender"};
    Case const                     arrCases[] = {
                            {"normal", EFrame::Normal, arrDrawn, arrScene},
                            // Paused: no picture of the scene, but the hooks, the GUI and the
                            // present still run.
                            {"paused", EFrame::Paused, {"BeginScene", "EndScene", "Present"}, {"hooks:OnPostRender"}},
                            // Loading with no resource read queued: the resource module ends the
                            // load in the frame's processing, so the frame draws.
                            {"loading, nothing queued", EFrame::Loading, arrDrawn, arrScene},
                            {"minimised", EFrame::Minimised, {}, {}},
                            // The device was lost and may be reset now: resources out, the mode
                            // switch, resources back, then the frame.
                            {"device not reset",
                             EFrame::DeviceNotReset,
                             arrResetDrawn,
                             {"hooks:ResetResources", "hooks:RestoreResources", "hooks:OnBeginRenderSolid", "hooks:OnEndRenderSolid",
                              "hooks:OnBeginRenderAlpha", "hooks:OnEndRenderAlpha", "hooks:OnPostRender"}},
                            // Still lost: the reset fails and nothing is drawn this frame.
                            {"device lost", EFrame::DeviceLost, {"Reset"}, {"hooks:ResetResources"}},
                            {"resolution changed",
                             EFrame::ResolutionChanged,
                             arrResetDrawn,
                             {"hooks:ResetResources", "hooks:RestoreResources", "hooks:OnBeginRenderSolid", "hooks:OnEndRenderSolid",
                              "hooks:OnBeginRenderAlpha", "hooks:OnEndRenderAlpha", "hooks:OnPostRender"}},
    };
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    Start();
    for (Case const & Test : arrCases)
    {
        SCOPED_TRACE(Test.m_pcName);
        m_App.SetAppState(eCApplication::eEAppState_Running);
        Frames(1); // a plain frame first
        switch (Test.m_enuFrame)
        {
        case EFrame::Paused:
            m_App.SetAppState(eCApplication::eEAppState_Paused);
            break;
        case EFrame::Loading:
            m_App.SetAppState(eCApplication::eEAppState_Loading);
            break;
        case EFrame::Minimised:
            m_App.OnActivate(MAKEWPARAM(WA_INACTIVE, 1), 0);
            break;
        case EFrame::DeviceNotReset:
            d3d9::LoseDevice();
            d3d9::AllowReset();
            break;
        case EFrame::DeviceLost:
            d3d9::LoseDevice();
            break;
        case EFrame::ResolutionChanged:
            m_App.SetResolution(800, 600, eCWindow::eEWindowMode_Fixed);
            break;
        default:
            break;
        }
        d3d9::ClearCalls();
        g_RecordedCalls().clear();
        Frames(1);
        EXPECT_EQ(FrameCalls(), Test.m_arrCalls);
        EXPECT_EQ(g_RecordedCalls(), Test.m_arrHooks);
        if (Test.m_enuFrame == EFrame::DeviceLost)
        {
            // The next frame tries again, and draws once the device can be
            // reset.
            EXPECT_TRUE(m_App.IsResolutionChanged());
            d3d9::AllowReset();
            d3d9::ClearCalls();
            Frames(1);
            EXPECT_EQ(FrameCalls(), arrResetDrawn);
        }
        if (Test.m_enuFrame == EFrame::ResolutionChanged)
        {
            D3DVIEWPORT9 Viewport{};
            d3d9::GetLiveDevice()->GetViewport(&Viewport);
            EXPECT_EQ(Viewport.Width, 800u);
            EXPECT_EQ(Viewport.Height, 600u);
        }
        if (Test.m_enuFrame == EFrame::Minimised)
            m_App.OnActivate(MAKEWPARAM(WA_ACTIVE, 0), 0);
        EXPECT_FALSE(m_App.IsResolutionChanged());
    }
}

namespace
{
    // Runs whole frames of the application when its message reaches the
    // window, as a modal dialog's loop does once a click posted to one of
    // its buttons is delivered at the start of the GUI's drawing; every
    // other message takes the window's own way.
    class CModalFramesProc : public IRKGuiMsgProc2
    {
    public:
        static constexpr TSU32 ms_u32Message = 0x0400 + 0x321; // a WM_USER message of the test's own

        CModalFramesProc(IRKGuiMsgProc2 * a_pNext, std::function<void()> a_RunFrames)
            : m_pNext(a_pNext), m_RunFrames(std::move(a_RunFrames))
        {
        }
        LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            if (a_u32Message == ms_u32Message)
            {
                ++m_iRuns;
                m_RunFrames();
                return 0;
            }
            if (m_pNext)
                return m_pNext->MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
            return (*CFXGui::GetInstance())->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
        }

        TSI32 m_iRuns = 0;

    private:
        IRKGuiMsgProc2 *      m_pNext;
        std::function<void()> m_RunFrames;
    };
} // namespace

TEST_F(ApplicationRender, FramesRunFromAMessagePostedToTheGuiArePresentedEachBeforeTheFrameThatRanThem)
{
    Start();
    Frames(1);
    eCGuiModule2 * pGui = eCGuiModule2::GetInstance();
    ASSERT_NE(pGui, nullptr);
    ASSERT_TRUE(pGui->IsActive());
    IRKModulePanelkit * pPanelkit = *CFXGui::GetInstance();
    ASSERT_NE(pPanelkit, nullptr);
    IRKGuiWnd2 * pDesktop = pPanelkit->GetDesktopWindow();
    ASSERT_NE(pDesktop, nullptr);
    IRKGuiMsgProc2 * const pOld = pDesktop->GetMsgProc();
    CModalFramesProc       Proc(pOld, [this] { Frames(2); });
    pDesktop->SetMsgProc(&Proc);
    ASSERT_TRUE(pDesktop->PostMessageW(CModalFramesProc::ms_u32Message, 0, 0));
    d3d9::ClearCalls();
    Frames(1);
    pDesktop->SetMsgProc(pOld);
    EXPECT_EQ(Proc.m_iRuns, 1);
    // The outer frame's camera passes, then the two frames of the loop, each
    // whole and shown, and only then the outer frame's GUI and its present:
    // no scene of the outer frame is open while the loop runs.
    std::vector<std::string> const arrCamera = {"Clear", "BeginScene", "EndScene", "BeginScene", "EndScene"};
    std::vector<std::string> const arrGui    = {"BeginScene", "EndScene", "Present"};
    std::vector<std::string>       arrExpected(arrCamera);
    for (TSI32 i = 0; i < 2; ++i)
    {
        arrExpected.insert(arrExpected.end(), arrCamera.begin(), arrCamera.end());
        arrExpected.insert(arrExpected.end(), arrGui.begin(), arrGui.end());
    }
    arrExpected.insert(arrExpected.end(), arrGui.begin(), arrGui.end());
    EXPECT_EQ(FrameCalls(), arrExpected);
    EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 3u);
}

TEST_F(ApplicationRender, ASnapshotIsSavedFromTheFinishedFrameBeforeItIsPresented)
{
    Start();
    m_App.SnapshotEx(bCString("shot"));
    d3d9::ClearCalls();
    Frames(1);
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "BeginScene", "EndScene",
                                                      "BeginScene", "EndScene", "D3DXSaveSurfaceToFile", "Present"}));
    EXPECT_FALSE(m_App.IsSnapshotPending());
    std::string const strFile = m_Sandbox.Files().Read("snapshots/shot.bmp");
    ASSERT_GE(strFile.size(), 54u);
    EXPECT_EQ(strFile.substr(0, 2), "BM");
    // One save per request.
    d3d9::ClearCalls();
    Frames(1);
    EXPECT_EQ(d3d9::GetCallCount(ECall::D3DXSaveSurfaceToFile), 0u);
}

// Numbered snapshots wrap at the maximum, but a number whose file was saved
// is skipped: a saved snapshot is never overwritten.
TEST_F(ApplicationRender, NumberedSnapshotsNeverOverwriteOnesSavedBefore)
{
    m_Sandbox.WriteConfig("ConfigDefault.xml", "<global><Engine><Window Name=\"Kalder\" Right=\"1024\" "
                                               "Bottom=\"768\"/><Debug><Snapshots Prefix=\"Shot\" "
                                               "MaxSnapshots=\"2\"/></Debug></Engine></global>");
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    std::vector<std::string> arrNames;
    for (int i = 0; i < 3; ++i)
    {
        m_App.Snapshot();
        arrNames.push_back(m_App.GetLastSnapshotName().GetText());
        Frames(1);
    }
    EXPECT_NE(arrNames[2], arrNames[0]);
    EXPECT_NE(arrNames[2], arrNames[1]);
    for (std::string const & strName : arrNames)
        EXPECT_TRUE(m_Sandbox.Files().Exists(strName.substr(std::string("#K4:/").size()))) << strName;
}

TEST_F(ApplicationRender, RenderingForAnotherWindowPresentsThereAndKeepsTheApplicationsWindow)
{
    Start();
    HWND const hOther = reinterpret_cast<HWND>(0x5151);
    d3d9::ClearCalls();
    m_App.RenderAndDrawTo(hOther, TSTrue);
    ASSERT_EQ(d3d9::GetCallCount(ECall::Present), 1u);
    std::uintptr_t uPresentedTo = 0;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        if (d3d9::GetCallLogEntry(i).m_enuCall == ECall::Present)
            uPresentedTo = d3d9::GetCallLogEntry(i).m_arrArgs[2];
    EXPECT_EQ(uPresentedTo, reinterpret_cast<std::uintptr_t>(hOther));
    EXPECT_EQ(m_App.GetRenderWindow(), m_App.GetWindowHandle());
    // Drawing alone: the GUI in a scene of its own, then the present.
    d3d9::ClearCalls();
    m_App.DrawTo(hOther);
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"BeginScene", "EndScene", "Present"}));
}

TEST_F(ApplicationRender, AStillImageStaysUntilEscapeUnlessItCannotBeSkipped)
{
    Start();
    // A picture to show: a snapshot of a frame.
    m_App.SnapshotEx(bCString("still"));
    Frames(1);
    ASSERT_TRUE(m_Sandbox.Files().Exists("snapshots/still.bmp"));
    bCString const strPicture = m_Sandbox.Files().PathText("snapshots/still.bmp");

    d3d9::ClearCalls();
    m_App.PlayVideo(strPicture, TSFalse); // shown for one frame
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"BeginScene", "Clear", "Sprite_Draw", "EndScene", "Present"}));
    EXPECT_TRUE(m_App.IsEnabled());

    winsys::PostKeyUp(m_App.GetWindowHandle(), VK_ESCAPE, 1);
    d3d9::ClearCalls();
    m_App.PlayVideo(strPicture, TSTrue); // until Escape is released
    EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 1u);
    EXPECT_TRUE(m_App.IsEnabled());

    d3d9::ClearCalls();
    m_App.PlayVideo(bCString("data/extern/videos/missing.bmp"), TSFalse);
    EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 0u);
}

TEST_F(ApplicationRender, AVideoWithoutAPlayerIsRecordedAndShowsNothing)
{
    Start();
    m_Sandbox.Files().Write("data/extern/videos/Outro.bik", "not decodable here");
    eCVideoPlayer::ResetUndecodedRequests();
    d3d9::ClearCalls();
    m_App.PlayVideo(m_Sandbox.Files().PathText("data/extern/videos/Outro.bik"), TSTrue);
    EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 0u);
    EXPECT_EQ(eCVideoPlayer::GetUndecodedRequestCount(), 1u);
    std::string const strAsked = eCVideoPlayer::GetLastUndecodedRequest().GetText();
    EXPECT_NE(strAsked.find("Outro.bik"), std::string::npos) << strAsked;
    EXPECT_TRUE(m_App.IsEnabled());
    eCVideoPlayer::ResetUndecodedRequests();
}

namespace
{
    std::string LineStartingWith(eCStatisticText const & a_Page, std::string const & a_strStart, TSI32 a_iSkip = 0)
    {
        for (TSI32 i = 0; i < a_Page.GetItemCount(); ++i)
        {
            std::string const strLine = a_Page.GetItemAt(i).m_strText.GetText();
            if (strLine.rfind(a_strStart, 0) == 0 && a_iSkip-- == 0)
                return strLine;
        }
        return std::string();
    }

    std::string Ending(std::string const & a_strLine)
    {
        size_t const uOpen = a_strLine.rfind('(');
        return uOpen == std::string::npos ? a_strLine : a_strLine.substr(uOpen);
    }
} // namespace

// One frame with an entity in front of the camera: the view is cleared, the
// Z pass, the solid pass (inside the modules' solid hooks) and the alpha
// pass (inside their alpha hooks) run in scenes of their own, then the GUI
// draws and the frame is presented. The "Renderer" page counts the entity,
// its operations and the draw calls of each pass; "Frustum Items" lists it.
TEST_F(ApplicationRender, TheCameraDrawsWhatItSeesInPassOrderAndThePagesCountIt)
{
    m_Sandbox.WriteConfig("ConfigDefault.xml", "<global><Engine><Window Name=\"Kalder\" Right=\"1024\" "
                                               "Bottom=\"768\"/><Render RenderDebug=\"false\"/></Engine></global>");
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    eCRenderSystemAdmin & RenderSystem = *eCRenderSystemAdmin::GetInstance();
    eCSceneAdmin &        Scene        = g_TestSceneAdmin();
    eCRecordingComponent  Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);

    // A solid, alpha and Z-pass probe 500 ahead of the camera (which looks
    // along +z from the origin), below a world root.
    eCDynamicEntity *        pWorld  = DynamicTest::NewEntity("world");
    eCDynamicEntity *        pEntity = DynamicTest::NewEntity("probe");
    gCRenderProbe_PS * const pProbe  = DynamicTest::AttachProbe<gCRenderProbe_PS>(*pEntity, "probe");
    pProbe->m_u16PassMask            = eERenderRequest_Solid | eERenderRequest_Alpha | eERenderRequest_ZPass;
    pProbe->m_Box                    = g_Box(-10, -10, 490, 10, 10, 510);
    pWorld->AttachChild(pEntity);
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
    pEntity->UpdateBoundary();

    // The first frame caches the entity in around the camera (which puts it
    // into the scene tree) and draws it.
    Frames(1);
    ASSERT_TRUE(pEntity->IsCachedIn());
    ASSERT_NE(pProbe->m_pContext, nullptr);
    pProbe->m_pContext->m_iDraws = 2;

    // Draw calls are counted while the gauges count everything.
    Gfx().GetAccessToGauge().SetModus(eCGfxShared::eEGaugeModus_Device);
    RenderSystem.GetRenderStatistics().Clear();
    d3d9::ClearCalls();
    g_RecordedCalls().clear();
    Frames(1);
    EXPECT_EQ(FrameCallsWithDraws(),
              (std::vector<std::string>{"Clear", "BeginScene", "EndScene",                              // Z pass
                                        "BeginScene", "DrawPrimitiveUP", "DrawPrimitiveUP", "EndScene", // solid, alpha
                                        "BeginScene", "EndScene", "Present"}));                         // GUI
    EXPECT_EQ(g_RecordedCalls(),
              (std::vector<std::string>{"probe:Request 00E", "probe:RenderZPass", "hooks:OnBeginRenderSolid",
                                        "probe:Render", "hooks:OnEndRenderSolid", "hooks:OnBeginRenderAlpha",
                                        "probe:RenderAlpha", "hooks:OnEndRenderAlpha", "hooks:OnPostRender"}));

    std::unique_ptr<eCStatistic> pPage(RenderSystem.CreateStatistics());
    auto *                       pRenderer = dynamic_cast<eCStatisticText *>(pPage.get());
    ASSERT_NE(pRenderer, nullptr);
    pRenderer->Update();
    EXPECT_EQ(LineStartingWith(*pRenderer, "Entities: "), "Entities: 1");
    EXPECT_EQ(LineStartingWith(*pRenderer, "All: "), "All: 3");
    EXPECT_EQ(LineStartingWith(*pRenderer, "Solid: "), "Solid: 1");
    EXPECT_EQ(Ending(LineStartingWith(*pRenderer, "Execution: ")), "(2)");
    EXPECT_EQ(Ending(LineStartingWith(*pRenderer, "ZPass: ")), "(0)");
    EXPECT_EQ(Ending(LineStartingWith(*pRenderer, "Solid: ", 1)), "(2)");
    EXPECT_EQ(Ending(LineStartingWith(*pRenderer, "Alpha+Refracted: ")), "(0)");
    EXPECT_EQ(LineStartingWith(*pRenderer, "Camera not"), "Camera not in room");

    auto * pItems = dynamic_cast<eCStatisticList *>(pPage->GetFirstChild());
    ASSERT_NE(pItems, nullptr);
    EXPECT_STREQ(pItems->GetTitle().GetText(), "Frustum Items");
    EXPECT_STREQ(pItems->GetColumnName(0).GetText(), "Name");
    EXPECT_STREQ(pItems->GetColumnName(1).GetText(), "View Range");
    EXPECT_EQ(pItems->GetSortMode(1), eEStatisticListSortMode_Number);
    bTObjArray<eSStatisticRow> arrRows;
    pItems->BuildRows(arrRows);
    ASSERT_EQ(arrRows.GetCount(), 1);
    EXPECT_STREQ(arrRows[0].m_arrTexts[0].GetText(), "probe");
    EXPECT_EQ(arrRows[0].m_arrTexts[1], bCString::GetFormattedString("%.1f", pEntity->GetViewRange()));
    EXPECT_EQ(arrRows[0].m_arrData[1], static_cast<TSI32>(pEntity->GetViewRange()));

    Gfx().GetAccessToGauge().SetModus(eCGfxShared::eEGaugeModus_Off);
    pEntity->OnCacheOut();
    pWorld->DetachChild(pEntity);
    pEntity->ReleaseReference();
    pWorld->ReleaseReference();
    EXPECT_EQ(&Scene, eCSceneAdmin::GetInstance());
}

TEST_F(ApplicationRender, EveryFrameBuildsTheShadowMaskAfterTheZPassAndGivesItToTheMaterials)
{
    m_Sandbox.WriteConfig("ConfigDefault.xml", "<global><Engine><Window Name=\"Kalder\" Right=\"1024\" "
                                               "Bottom=\"768\"/><Render RenderDebug=\"false\"/></Engine></global>");
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    eCIlluminationAdmin * const pLighting = eCIlluminationAdmin::GetInstance();
    ASSERT_NE(pLighting, nullptr);
    EXPECT_NE(eCFrustumDatabase::GetRenderModules().m_pfnUpdateShadowMask, nullptr)
        << "the admin hooks the mask into the z pass when it starts";
    ASSERT_NE(pLighting->GetShadowMaskImageFilter(), nullptr) << "the configuration made the mask's chain";
    EXPECT_NE(pLighting->GetCascadeShadowMap(), nullptr);
    TSU32 const u32Before = pLighting->GetShadowMaskUpdateCount();
    Frames(3);
    EXPECT_EQ(pLighting->GetShadowMaskUpdateCount(), u32Before + 3) << "one mask per frame";
    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    ASSERT_NE(pMaterials, nullptr);
    EXPECT_EQ(pMaterials->GetShadowMask() != nullptr, pMaterials->GetDepthmap() != nullptr)
        << "a mask exactly when the z pass left a depth map";
    EXPECT_TRUE(pLighting->GetPackedShadowMap().GetCells().IsEmpty()) << "the cells are gathered anew each frame";
}

// The image-filter admin made at start-up: its active effect draws the frame
// in place of the camera, its overlay effect after it; without an active
// effect the camera draws again.
TEST_F(ApplicationRender, TheActiveImageEffectDrawsInPlaceOfTheCameraAndTheOverlayAfterIt)
{
    Start();
    eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    EXPECT_EQ(pAdmin->GetActiveEffect(), nullptr) << "the sandbox has no effect library";
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    auto const           Effect = [&](char const * a_pcTitle, char const * a_pcFilter)
    {
        auto * pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
        pEffect->SetFileTitleA(bCString(a_pcTitle));
        eCTestImageFilterFrame * pFilter = g_NewImageFilter<eCTestImageFilterFrame>(a_pcFilter);
        pEffect->AccessImageFilter().Add(pFilter);
        pFilter->ReleaseReference();
        pAdmin->GetImageEffectMap().Add(pEffect);
        pEffect->ReleaseReference();
    };
    Effect("Active", "A");
    Effect("Over", "O");
    auto const Drawn = []
    {
        std::vector<std::string> arrNames;
        for (SImageFilterRun const & Run : g_ImageFilterRuns())
            arrNames.push_back(Run.m_strName);
        return arrNames;
    };
    auto const CameraDrew = []
    { return std::count(g_RecordedCalls().begin(), g_RecordedCalls().end(), "hooks:OnBeginRenderSolid") > 0; };

    ASSERT_TRUE(pAdmin->ActivateEffect(bCString("active")));
    ASSERT_TRUE(pAdmin->StartOverlayEffect(bCString("Over"), 0.0f, 0.0f, 0.0f));
    g_ImageFilterRuns().clear();
    g_RecordedCalls().clear();
    Frames(1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"A", "O"}));
    EXPECT_FALSE(CameraDrew());

    pAdmin->ActivateEffect(static_cast<eCImageEffect *>(nullptr));
    g_ImageFilterRuns().clear();
    g_RecordedCalls().clear();
    Frames(1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"O"}));
    EXPECT_TRUE(CameraDrew());
    pAdmin->StopOverlayEffect(TSFalse);
    g_ImageFilterRuns().clear();
}

// The shipped "Bloom" is the default effect: each frame its scene filter
// draws the world once and its three effect filters draw one grid strip
// each, the last into the frame.
TEST_F(ApplicationRender, TheShippedBloomIsActiveAndDrawsTheFrameThroughItsSceneFilter)
{
    auto const Host = [](std::string const & a_strPath)
    {
        std::ifstream In(std::string(KALDER_SAMPLE_DATA) + a_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    };
    // The project's data folder mounted beside the configuration.
    m_Sandbox.Files().Write("bin/mountlist.ini",
                            g_HeadlessMountList("..", {"data", "ini=data/ini", "snapshots=data/snapshots"}));
    m_Sandbox.Files().MakeFolder("data/raw/library/imageeffects");
    m_Sandbox.Files().MakeFolder("data/compiled/library");
    m_Sandbox.Files().Write("data/raw/library/imageeffects/Bloom.xieff", Host("/raw/library/imageeffects/Bloom.xieff"));
    m_Sandbox.Files().Write("data/common/effects/post_bloom.fx", Host("/common/effects/post_bloom.fx"));
    Start();
    eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCImageEffect * const pBloom = pAdmin->GetActiveEffect();
    ASSERT_NE(pBloom, nullptr);
    EXPECT_STREQ(pBloom->GetFileTitleA().GetText(), "Bloom");
    ASSERT_EQ(pBloom->GetImageFilter().GetCount(), 4);
    auto * pScene = dynamic_cast<eCImageFilterScene *>(pBloom->GetImageFilter()[0]);
    ASSERT_NE(pScene, nullptr);
    std::vector<eCImageFilterEffect *> arrPasses;
    for (TSI32 i = 1; i < 4; ++i)
        arrPasses.push_back(dynamic_cast<eCImageFilterEffect *>(pBloom->GetImageFilter()[i]));
    for (eCImageFilterEffect * pPass : arrPasses)
    {
        ASSERT_NE(pPass, nullptr);
        ASSERT_NE(pPass->GetEffect(), nullptr) << pPass->GetName().GetText();
    }
    TSU32 const        u32Drawn = pScene->GetDrawCount();
    std::vector<TSU32> arrBefore;
    for (eCImageFilterEffect * pPass : arrPasses)
        arrBefore.push_back(pPass->GetEvaluationCount());
    Frames(2);
    EXPECT_EQ(pScene->GetDrawCount(), u32Drawn + 2) << "the world once per frame, through the scene filter";
    EXPECT_NE(pScene->GetColorImage(), nullptr);
    for (size_t i = 0; i < arrPasses.size(); ++i)
        EXPECT_EQ(arrPasses[i]->GetEvaluationCount(), arrBefore[i] + 2) << arrPasses[i]->GetName().GetText();
    EXPECT_EQ(arrPasses[2]->GetLastEvaluation().m_pTarget, nullptr) << "the combine draws into the frame";
}

// Each frame the current camera's database takes the render-system admin's
// switches, and the camera its far clip distance, before the camera draws.
TEST_F(ApplicationRender, EveryFrameTheCameraTakesTheApplicationsSwitchesFirst)
{
    Start();
    eCRecordingComponent Hooks("hooks", eCModuleAdmin::GetInstance(), 30, 3);
    eSCaps &             Template      = eCRenderSystemAdmin::GetInstance()->GetFrustumDatabaseCapsTemplate();
    eSCaps const         Saved         = Template;
    Template.SuppressModuleRenderCalls = true;
    Template.FarClipDistance           = 777.0f;
    g_RecordedCalls().clear();
    Frames(1);
    EXPECT_EQ(g_RecordedCalls(), (std::vector<std::string>{"hooks:OnPostRender"}));
    eCCameraBase * pCamera = m_App.GetCurrentCamera();
    ASSERT_NE(pCamera, nullptr);
    EXPECT_TRUE(pCamera->GetFrustumDatabase().GetCaps().SuppressModuleRenderCalls);
    EXPECT_EQ(pCamera->GetClipDepth().GetY(), 777.0f);
    Template = Saved;
}

namespace
{
    // Says whether it is drawn after the extraction and offers its casters.
    class eCTestShadowMap : public eCShadowMapBase
    {
    public:
        bTValArray<eCGeometryEntity *> const * GetShadowCaster() const override { return &m_arrCasters; }
        bool                                   OnPostExtraction() override
        {
            g_RecordedCalls().push_back("shadow:OnPostExtraction");
            return m_bDraw;
        }

        bTValArray<eCGeometryEntity *> m_arrCasters;
        bool                           m_bDraw = true;
    };

    // Two probes 500 ahead of a camera at (5000, 0, 0), out of the
    // application's camera's view, below a world root and cached in by hand
    // (no frame runs meanwhile).
    class CameraPasses : public ApplicationRender
    {
    protected:
        void SetUp() override
        {
            ApplicationRender::SetUp();
            Start();
            m_pWorld = DynamicTest::NewEntity("world");
            for (char const * pcName : {"a", "b"})
            {
                eCDynamicEntity *  pEntity = DynamicTest::NewEntity(pcName);
                gCRenderProbe_PS * pProbe  = DynamicTest::AttachProbe<gCRenderProbe_PS>(*pEntity, pcName);
                pProbe->m_u16PassMask =
                    eERenderRequest_Solid | eERenderRequest_Alpha | eERenderRequest_ZPass | eERenderRequest_ShadowMap;
                pProbe->m_Box = g_Box(4990, -10, 490, 5010, 10, 510);
                m_pWorld->AttachChild(pEntity);
                pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
                pEntity->UpdateBoundary();
                pEntity->OnCacheIn();
                m_arrEntities.push_back(pEntity);
            }
            m_pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
            m_pCamera->SetPosition(bCVector(5000.0f, 0.0f, 0.0f));
            ASSERT_EQ(m_pCamera->Init(bCRect(0, 0, 512, 512), 1.5f, 1.0f, 10000.0f), bEResult_Ok);
            m_pCamera->UpdateViewport(TSTrue);
            g_RecordedCalls().clear();
        }
        void TearDown() override
        {
            m_pCamera->Destroy();
            m_pCamera->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->OnCacheOut();
                m_pWorld->DetachChild(pEntity);
                pEntity->ReleaseReference();
            }
            m_pWorld->ReleaseReference();
            ApplicationRender::TearDown();
        }

        eCCameraBase *                 m_pCamera = nullptr;
        eCDynamicEntity *              m_pWorld  = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// A single entity is drawn through a camera of its own, which is the
// current camera meanwhile (the entities lie outside the application's
// camera's view); each rendering asks for the entity's operations anew, so
// that what an earlier rendering left in the lists is never drawn.
TEST_F(CameraPasses, RenderingAnEntityDrawsThatEntityAsItIsNowThroughTheCamera)
{
    eCCameraBase * const pMain = m_App.GetCurrentCamera();
    for (TSI32 i = 0; i < 2; ++i)
    {
        std::string const strName = i == 0 ? "a" : "b";
        SCOPED_TRACE(strName);
        g_RecordedCalls().clear();
        d3d9::ClearCalls();
        m_pCamera->RenderEntity(m_arrEntities[i]);
        EXPECT_EQ(g_RecordedCalls(), (std::vector<std::string>{strName + ":Request 00E", strName + ":RenderZPass",
                                                               strName + ":Render", strName + ":RenderAlpha"}));
        EXPECT_EQ(FrameCallsWithDraws(),
                  (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "BeginScene", "EndScene"}));
        EXPECT_EQ(m_App.GetCurrentCamera(), pMain);
    }
    // Nothing for no entity.
    g_RecordedCalls().clear();
    d3d9::ClearCalls();
    m_pCamera->RenderEntity(nullptr);
    EXPECT_TRUE(g_RecordedCalls().empty());
    EXPECT_TRUE(FrameCallsWithDraws().empty());
}

TEST_F(CameraPasses, AShadowMapIsDrawnOnlyWhenItAgreesAfterTheExtraction)
{
    eCCameraBase * const pMain = m_App.GetCurrentCamera();
    eCTestShadowMap      Shadow;
    Shadow.m_arrCasters.Add(m_arrEntities[0]);
    eCFrustumDatabase & Database = m_pCamera->GetFrustumDatabase();

    Shadow.m_bDraw = false;
    m_pCamera->RenderShadowMap(&Shadow);
    // Extracted and asked for its shadow operations, but not drawn.
    EXPECT_EQ(g_RecordedCalls(), (std::vector<std::string>{"a:Request 010", "shadow:OnPostExtraction"}));
    ASSERT_EQ(Database.GetExtractedItems().GetCount(), 1);
    EXPECT_EQ(Database.GetExtractedItems()[0], &m_arrEntities[0]->GetFrustumElementItem());
    EXPECT_EQ(Database.GetRenderElementsZPass().GetCount(), 1);
    EXPECT_EQ(m_App.GetCurrentCamera(), pMain);

    g_RecordedCalls().clear();
    Shadow.m_bDraw = true;
    m_pCamera->RenderShadowMap(&Shadow);
    EXPECT_EQ(g_RecordedCalls(),
              (std::vector<std::string>{"a:Request 010", "shadow:OnPostExtraction", "a:RenderZPass"}));
    EXPECT_EQ(m_App.GetCurrentCamera(), pMain);
}

// The graphics context's reset with every start-up module present: the
// modules give their objects in device memory back around it (the device
// refuses a reset while one is held) and make them again, the next frame
// draws as before, and the user's texture filter holds on all sixteen
// samplers. A lost device refuses the reset until it may be reset; the
// objects stay given back meanwhile.
TEST_F(ApplicationRender, AResetOfTheStartedEngineRestoresItsObjectsAndTheUsersTextureFilter)
{
    Start();
    m_App.SetAppState(eCApplication::eEAppState_Running);
    Frames(1);
    eCGfxContextAdmin & Context = Gfx().GetAccessToContext();
    eCGfxMixerAdmin &   Mixer   = Gfx().GetAccessToMixer();
    ASSERT_EQ(Mixer.SetUserTextureFilter(eCGfxShared::eETexFilter_Anisotropic, 3), bEResult_Ok);
    d3d9::ClearCalls();
    Frames(1);
    std::vector<std::string> const arrFrame = FrameCalls();
    ASSERT_FALSE(arrFrame.empty());
    ASSERT_EQ(arrFrame.back(), "Present");
    TSU32 const u32DeviceObjects = d3d9::GetDefaultPoolObjectCount();
    ASSERT_GT(u32DeviceObjects, 0u); // the image place-holders at least

    for (bool const bLost : {false, true})
    {
        SCOPED_TRACE(bLost ? "lost device" : "reset");
        if (bLost)
        {
            d3d9::LoseDevice();
            EXPECT_EQ(Context.Reset(), bEResult_False);
            EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 0u);
            d3d9::AllowReset();
        }
        d3d9::ClearCalls();
        ASSERT_EQ(Context.Reset(), bEResult_Ok);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), u32DeviceObjects);
        d3d9::ClearCalls();
        Frames(1);
        EXPECT_EQ(FrameCalls(), arrFrame);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        eCGfxShared::eETexFilter enuFilter = eCGfxShared::eETexFilter_Linear;
        TSI32                    iLevel    = 0;
        Mixer.GetUserTextureFilter(enuFilter, iLevel);
        EXPECT_EQ(enuFilter, eCGfxShared::eETexFilter_Anisotropic);
        EXPECT_EQ(iLevel, 3);
        for (TSU32 u32Sampler = 0; u32Sampler < 16; ++u32Sampler)
        {
            TSU32 u32Anisotropy = 0;
            d3d9::GetLiveDevice()->GetSamplerState(u32Sampler, D3DSAMP_MAXANISOTROPY, &u32Anisotropy);
            EXPECT_EQ(u32Anisotropy, 8u) << "sampler " << u32Sampler;
        }
    }
}
