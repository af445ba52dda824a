// The GUI device's frames (its own sprite, the draw scale on the view
// matrix, the frame callbacks), its text with the fallback font, caret
// mapping and the test bitmaps, over the stand-in device and a private data
// tree.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "platform/winsys/ts_winsys.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "winframe/ts_gui.h"

namespace
{
    // Sets a GUI module and a device of the fixture's own over the graphics admin, with a mounted
    // data tree and an application marked as initialised. Most checks go through what the device
    // leaves behind: records in its sprite, the mixer's view matrix and viewport, or the log of
    // Direct3D calls. Tests of the module's own start and end take the fixture's device out and
    // build a new module, which then makes a device for itself.
    class GuiDevice : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            // The framework's GUI, which a program has from its GUI module's
            // start on (the device's modal step reaches the modal loops
            // through it): made here when the test before left none, and
            // ended again in TearDown.
            m_bMadeGui = CFXGui::GetExistingInstance() == nullptr;
            // Makes the GUI if there is none, which is why the flag has to be taken before this
            // call: afterwards an instance exists either way.
            CFXGui::GetInstance();
            GfxAdminTest::SetUp();
            CreateDevice();
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<eCGuiDevice2>();
            // The fixture stays the owner; the module only borrows the device until
            // SetGuiDevice(nullptr).
            m_pModule->SetGuiDevice(m_pDevice.get());
        }
        // Takes things down in reverse order of SetUp. In tests that put a module of their own in
        // place, the fixture's device has been alive but unattached since then and ends here.
        void TearDown() override
        {
            m_pModule->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
            // After the device: its end clears the GUI's cursor through it.
            if (m_bMadeGui)
                CFXGui::DestroyInstance();
        }

        eCGfxMixerAdmin & Mixer() { return Admin().GetAccessToMixer(); }

        CEngineFileSandbox                 m_Sandbox;
        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        std::unique_ptr<eCGuiDevice2>      m_pDevice;
        bool                               m_bMadeGui = false;
    };

    // Writes what it is called with, and the view matrix it sees.
    class CRecordingDrawCallback : public eIGuiDrawCallback
    {
    public:
        // Both arguments are kept as pointers, so the name and the log have to outlive the
        // callback. The tests pass literals and declare the log before the callbacks.
        CRecordingDrawCallback(char const * a_pcName, std::vector<std::string> & a_arrLog)
            : m_pcName(a_pcName), m_pLog(&a_arrLog)
        {
        }
        void OnBeginFrame(eCGuiDevice2 *, eCSprite * a_pSprite) override
        {
            m_pLog->push_back(std::string("begin ") + m_pcName);
            m_pSprite = a_pSprite;
        }
        void OnEndFrame(eCGuiDevice2 *, eCSprite *) override { m_pLog->push_back(std::string("end ") + m_pcName); }

        char const *               m_pcName;
        // Shared by the callbacks of a test, so the order of its entries shows the order in which
        // the device calls them.
        std::vector<std::string> * m_pLog;
        eCSprite *                 m_pSprite = nullptr;
    };

    // Compares all 16 elements without a tolerance, because the view has to come back exactly and
    // not merely closely.
    bool SameMatrix(bCMatrix const & a_A, bCMatrix const & a_B)
    {
        for (TSI32 i = 0; i < 16; ++i)
            if (a_A.GetElement(i) != a_B.GetElement(i))
                return false;
        return true;
    }

    // Records the view matrix at the frame's begin.
    class CViewProbe : public eIGuiDrawCallback
    {
    public:
        explicit CViewProbe(eCGfxMixerAdmin & a_Mixer) : m_pMixer(&a_Mixer) {}
        // Reads the mixer while the frame is being opened, so it sees the view that drawing in
        // this frame will use; OnEndFrame below reads it again at the other end.
        void OnBeginFrame(eCGuiDevice2 *, eCSprite *) override { m_pMixer->GetViewMatrix(m_matSeen); }
        void OnEndFrame(eCGuiDevice2 *, eCSprite *) override { m_pMixer->GetViewMatrix(m_matAtEnd); }

        eCGfxMixerAdmin * m_pMixer;
        bCMatrix          m_matSeen  = bCMatrix::GetIdentity();
        bCMatrix          m_matAtEnd = bCMatrix::GetIdentity();
    };
} // namespace

TEST_F(GuiDevice, FramesRunTheCallbacksInOrderOnceEachOnTheDevicesOwnSprite)
{
    std::vector<std::string> arrLog;
    CRecordingDrawCallback   A("A", arrLog), B("B", arrLog);
    m_pDevice->RegisterDrawCallback(&A);
    m_pDevice->RegisterDrawCallback(&B);
    // Registering a callback a second time changes nothing: A is called once per frame and keeps
    // its place before B.
    m_pDevice->RegisterDrawCallback(&A);
    EXPECT_EQ(m_pDevice->GetSprite(), nullptr);
    ASSERT_TRUE(m_pDevice->BeginFrame());
    ASSERT_NE(m_pDevice->GetSprite(), nullptr); // made on first use
    EXPECT_EQ(A.m_pSprite, m_pDevice->GetSprite());
    m_pDevice->EndFrame();
    EXPECT_EQ(arrLog, (std::vector<std::string>{"begin A", "begin B", "end A", "end B"}));

    // Unregistering keeps the others' order; a second frame reuses the sprite.
    eCSprite * pSprite = m_pDevice->GetSprite();
    // One call is enough although A was registered twice; the second frame no longer reaches it.
    m_pDevice->UnRegisterDrawCallback(&A);
    arrLog.clear();
    ASSERT_TRUE(m_pDevice->BeginFrame());
    m_pDevice->EndFrame();
    EXPECT_EQ(arrLog, (std::vector<std::string>{"begin B", "end B"}));
    EXPECT_EQ(m_pDevice->GetSprite(), pSprite);
    // The callbacks are locals and the device lives until TearDown, so none may stay registered
    // when the test returns.
    m_pDevice->UnRegisterDrawCallback(&B);
}

TEST_F(GuiDevice, DrawScalingMultipliesTheViewDuringTheFrameAndRestoresItExactly)
{
    // The view the frame starts from is the one the sprite's screen-space
    // begin leaves (the identity); a view set before is not kept.
    bCMatrix matBefore            = bCMatrix::GetIdentity();
    // An offset that no later check expects, so it would show up if the frame started from the
    // view set before it.
    matBefore.AccessElement(3, 0) = 7.25f;
    ASSERT_EQ(Mixer().SetViewMatrix(matBefore), bEResult_Ok);
    bCMatrix const matView = bCMatrix::GetIdentity();
    CViewProbe     Probe(Mixer());
    m_pDevice->RegisterDrawCallback(&Probe);

    // Off: the view stays as it is.
    EXPECT_FALSE(m_pDevice->EnableDrawScale(false));
    ASSERT_TRUE(m_pDevice->BeginFrame());
    m_pDevice->EndFrame();
    EXPECT_TRUE(SameMatrix(Probe.m_matSeen, matView));

    // On: V × (scale with the offset as translation) inside, V after.
    EXPECT_FALSE(m_pDevice->EnableDrawScale(true));
    EXPECT_TRUE(m_pDevice->IsDrawScaleEnabled());
    m_pDevice->SetDrawScale(bCVector(1.25f, 1.5f, 1.0f));
    m_pDevice->SetDrawOffset(bCPoint(10, 20));
    // Without an argument the function reads the current offset.
    EXPECT_EQ(m_pDevice->SetDrawOffset(), bCPoint(10, 20));
    bCMatrix matScale;
    // Builds the expected matrix: the scale on the diagonal and the offset as translation in row
    // 3. With the identity as view, a point (100, 100) lands at x = 100 × 1.25 + 10 = 135 and y =
    // 100 × 1.5 + 20 = 170.
    matScale.SetToScaling(bCVector(1.25f, 1.5f, 1.0f));
    matScale.AccessElement(3, 0) = 10.0f;
    matScale.AccessElement(3, 1) = 20.0f;
    matScale.AccessElement(3, 2) = 0.0f;
    ASSERT_TRUE(m_pDevice->BeginFrame());
    m_pDevice->EndFrame();
    EXPECT_TRUE(SameMatrix(Probe.m_matSeen, matView * matScale));
    // The callbacks' end sees the restored view.
    EXPECT_TRUE(SameMatrix(Probe.m_matAtEnd, matView));
    bCMatrix matAfter;
    ASSERT_EQ(Mixer().GetViewMatrix(matAfter), bEResult_Ok);
    EXPECT_TRUE(SameMatrix(matAfter, matView));
    EXPECT_TRUE(m_pDevice->EnableDrawScale(false));
    m_pDevice->UnRegisterDrawCallback(&Probe);
}

TEST_F(GuiDevice, TextOfNoEngineFontGoesToTheFallbackFontButEmptyTextDrawsNothing)
{
    // No fallback yet: nothing is drawn or measured.
    tagRECT Rect = {0, 0, 200, 40};
    // With neither a font handed over nor a fallback, the calls answer 0 or null instead of
    // failing.
    EXPECT_EQ(m_pDevice->CalcFontHeight(nullptr, 0), 0);
    EXPECT_EQ(m_pDevice->Analyze(nullptr, u"abc"), nullptr);
    ASSERT_NE(m_pDevice->CreateFallbackFont(), nullptr);

    ASSERT_TRUE(m_pDevice->BeginFrame());
    eCSprite * pSprite = m_pDevice->GetSprite();
    struct Case
    {
        TSWChar const * pText;
        TSI32           iLength;
        bool            bDrawn;
    };
    // A length of -1 means up to the terminator, and 0 draws nothing even with text behind the
    // pointer. In the third case the length is 3 but the first character is the terminator, so the
    // text counts as empty. A length of 1 draws the first letter of "Hi" only.
    for (Case const & c : {Case{u"", -1, false}, Case{u"Hi", 0, false}, Case{u"\0Hi", 3, false}, Case{u"Hi", -1, true},
                           Case{u"Hi", 1, true}})
    {
        // Records pile up over the whole frame, so each case is measured against the count just
        // before it.
        TSI32 const iBefore = pSprite->GetRecordCount();
        m_pDevice->DrawTextW(nullptr, c.pText, c.iLength, &Rect, 0xFFFFFFFF, 0, 0);
        // Only asks whether records were added, which leaves open how many a text takes.
        EXPECT_EQ(pSprite->GetRecordCount() > iBefore, c.bDrawn) << c.iLength;
    }
    TSI32 const iBefore = pSprite->GetRecordCount();
    m_pDevice->DrawTextA(nullptr, "Hi", -1, &Rect, 0xFFFFFFFF, 0xFF000000, 0, 0);
    EXPECT_GT(pSprite->GetRecordCount(), iBefore);
    m_pDevice->EndFrame();

    // Measurements and the analysis come from the fallback font.
    EXPECT_GT(m_pDevice->CalcFontHeight(nullptr, 0), 0);
    EXPECT_GT(m_pDevice->CalcCharWidth(nullptr, 'W'), 0);
    tagRECT Measured = {0, 0, 0, 0};
    EXPECT_GT(m_pDevice->CalcTextRectW(nullptr, u"Wide", -1, &Measured, 0x400, 0), 0);
    // The analysis is an opaque block that belongs to the caller, who gives it back with
    // FreeAnalysis.
    void * pAnalysis = m_pDevice->Analyze(nullptr, u"abc");
    ASSERT_NE(pAnalysis, nullptr);
    EXPECT_EQ(m_pDevice->CaretToPixel(0, pAnalysis), 0);
    // Caret position 3 lies behind the last letter of "abc", so its pixel is the width of the text
    // and has to be above 0, while position 0 is the left edge.
    TSI32 const iEnd = m_pDevice->CaretToPixel(3, pAnalysis);
    EXPECT_GT(iEnd, 0);
    EXPECT_EQ(m_pDevice->PixelToCaret(0, pAnalysis), 0);
    m_pDevice->FreeAnalysis(pAnalysis);
    // Without an analysis both mappings answer 0, whatever position is asked for.
    EXPECT_EQ(m_pDevice->CaretToPixel(3, nullptr), 0);
    EXPECT_EQ(m_pDevice->PixelToCaret(30, nullptr), 0);
}

TEST_F(GuiDevice, TestBitmapsAreFourListedColoursMadeOnce)
{
    EXPECT_TRUE(m_pDevice->CreateTestBitmaps());
    ASSERT_EQ(m_pDevice->GetTestBitmaps().size(), 4u);
    // The second call succeeds without adding anything: the list stays at four.
    EXPECT_TRUE(m_pDevice->CreateTestBitmaps());
    ASSERT_EQ(m_pDevice->GetTestBitmaps().size(), 4u);
    char const * const arrNames[] = {"icon_red", "icon_green", "icon_blue", "icon_yellow"};
    for (TSI32 i = 0; i < 4; ++i)
    {
        eCGuiBitmap2 * pBitmap = m_pDevice->GetTestBitmaps()[i];
        // The cache has to list the very object that the device holds, not merely a bitmap of the
        // same name.
        EXPECT_EQ(m_pDevice->GetBitmapCache().FindBitmap(arrNames[i]), pBitmap) << arrNames[i];
        EXPECT_EQ(pBitmap->GetBitmapNameA(), arrNames[i]);
        tagRECT Rect;
        ASSERT_TRUE(static_cast<eIGuiBitmap2 *>(pBitmap)->GetBitmapRect(Rect));
        EXPECT_EQ(Rect.right, 2);
        EXPECT_EQ(Rect.bottom, 2);
    }
    // Given back: the cache lists them no longer.
    m_pDevice->DestroyTestBitmaps();
    EXPECT_TRUE(m_pDevice->GetTestBitmaps().empty());
    EXPECT_EQ(m_pDevice->GetBitmapCache().FindBitmap("icon_red"), nullptr);
    // This device makes no image lists; the call gives null with a bitmap too, as a later test
    // checks.
    EXPECT_EQ(m_pDevice->CreateImageList(4, 4, nullptr), nullptr);
}

namespace
{
    // Says that the editor is running, which changes how the module renders.
    class eCEditorTestApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

TEST_F(GuiDevice, TheModuleMakesItsDeviceAndInTheEditorOnlyRunsTheFrameCallbacks)
{
    // A module of its own: Initialize makes, creates and keeps the device.
    m_pModule->SetGuiDevice(nullptr);
    // The old module goes before the application, and both before their successors are made, so
    // two of either never exist side by side.
    m_pModule.reset();
    m_pApplication.reset();
    m_pApplication = std::make_unique<eCEditorTestApplication>();
    eCTestApplication::SetInitialised(TSTrue);
    m_pModule = std::make_unique<eCGuiModule2>();
    EXPECT_FALSE(m_pModule->IsActive());
    // From here on the module owns a device of its own; the fixture's m_pDevice is a different
    // object and plays no part in this test.
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    EXPECT_TRUE(m_pModule->IsActive());
    eCGuiDevice2 * pDevice = m_pModule->GetGuiDevice();
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(eCGuiModule2::GetDevice(), pDevice);
    EXPECT_NE(pDevice->GetFallbackBitmap(), nullptr);
    EXPECT_NE(pDevice->GetFallbackFont(), nullptr);
    // Its very kind draws nothing for an empty text (the test of the text
    // drawing), so contexts need not hand one over; a device made by
    // anybody else, of this kind or a derived one, keeps getting them.
    EXPECT_TRUE(pDevice->PassesOverEmptyText());
    EXPECT_FALSE(eCGuiDevice2().PassesOverEmptyText());

    std::vector<std::string> arrLog;
    CRecordingDrawCallback   A("A", arrLog);
    pDevice->RegisterDrawCallback(&A);
    // Turned on only so that the check after Render can show that it was turned off.
    pDevice->EnableDrawScale(true);
    m_pModule->Render();
    EXPECT_EQ(arrLog, (std::vector<std::string>{"begin A", "end A"}));
    EXPECT_FALSE(pDevice->IsDrawScaleEnabled()); // the editor draws unscaled
    pDevice->UnRegisterDrawCallback(&A);

    // Inactive after PreShutdown: Render draws nothing.
    EXPECT_EQ(m_pModule->PreShutdown(), bEResult_Ok);
    arrLog.clear();
    // Registered again so that an empty log means that Render did nothing, and not that nobody was
    // listening.
    pDevice->RegisterDrawCallback(&A);
    m_pModule->Render();
    EXPECT_TRUE(arrLog.empty());
    pDevice->UnRegisterDrawCallback(&A);
    EXPECT_EQ(m_pModule->ResetResources(TSFalse), bEResult_Ok);
    EXPECT_EQ(m_pModule->RestoreResources(TSFalse), bEResult_Ok);
    EXPECT_EQ(m_pModule->Shutdown(), bEResult_Ok);
    // Shutdown has released the device, so pDevice must not be used from here on. That is why the
    // callback was unregistered before.
    EXPECT_EQ(m_pModule->GetGuiDevice(), nullptr);
    EXPECT_EQ(m_pModule->Shutdown(), bEResult_Ok); // nothing left to release
}

TEST_F(GuiDevice, RenderEditPresentsTheViewportIntoTheTargetAndRestoresTheViewport)
{
    eCGfxShared::eSGfxViewport Before{};
    ASSERT_EQ(Mixer().GetViewport(Before), bEResult_Ok);
    // Empties the call log, so that what is counted below comes from RenderEdit alone.
    d3d9::ClearCalls();
    // A windowed program: the viewport rectangle is the source.
    m_pModule->RenderEdit(Window(), nullptr, 0x007F0000);
    TSU32 uPresents = 0;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
    {
        d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
        if (Record.m_enuCall != d3d9::ECall::Present)
            continue;
        ++uPresents;
        // The first argument of Present is the pointer to the source rectangle, where null stands
        // for the whole back buffer. Any value but 0 therefore means that a part was chosen.
        EXPECT_NE(Record.m_arrArgs[0], 0u); // the source rectangle
    }
    EXPECT_EQ(uPresents, 1u);
    eCGfxShared::eSGfxViewport After{};
    ASSERT_EQ(Mixer().GetViewport(After), bEResult_Ok);
    EXPECT_EQ(After.m_Rect, Before.m_Rect);
}

namespace
{
    // An application whose main window is a window of the test's own, and
    // which counts the messages it is asked to process.
    class eCWindowedTestApplication : public eCTestApplication
    {
    public:
        HWND   GetMainWindowHandle() const override { return m_hMain; }
        // Only counts and takes no message from the system, so the number tells how often the
        // module asked, whether or not messages were waiting.
        TSBool ProcessNextProgramMessage() override
        {
            ++m_iProcessed;
            return TSTrue;
        }
        HWND  m_hMain      = nullptr;
        TSI32 m_iProcessed = 0;
    };

    // The window needs a procedure but no behaviour of its own, so each message goes to the
    // system's default.
    LRESULT GuiEditTestProc(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
    {
        return DefWindowProcA(a_hWnd, a_uMessage, a_wParam, a_lParam);
    }
} // namespace

TEST_F(GuiDevice, RenderEditPresentsTheWholeBufferInFullScreenAndTheViewportInAWindow)
{
    WNDCLASSEXA Class{};
    // Windows checks this size and refuses to register the class without it.
    Class.cbSize        = sizeof(Class);
    Class.lpfnWndProc   = &GuiEditTestProc;
    Class.lpszClassName = "GuiEditTestClass";
    ASSERT_NE(RegisterClassExA(&Class), 0);
    HWND const hMain =
        CreateWindowExA(0, "GuiEditTestClass", "Main", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hMain, nullptr);
    // The old application ends before the new one is made. The new one is kept in a typed pointer
    // as well, because m_hMain is not reachable through the base type that m_pApplication holds.
    m_pApplication.reset();
    auto * pApplication = new eCWindowedTestApplication;
    m_pApplication.reset(pApplication);
    eCTestApplication::SetInitialised(TSTrue);
    pApplication->m_hMain = hMain;

    struct SCase
    {
        char const * m_pcWhat;
        TSU32        m_u32Style;
        bool         m_bWholeBuffer;
    };
    // The cases differ in the window's style alone; its size stays 640 × 480. A pop-up style by
    // itself does not count as full screen, as the last case shows.
    SCase const aCases[] = {
        {"full screen", 0x90000000u, true},
        {"a window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false},
        {"a plain pop-up", WS_POPUP, false},
    };
    for (SCase const & Case : aCases)
    {
        SetWindowLongA(hMain, GWL_STYLE, static_cast<TSI32>(Case.m_u32Style));
        eCGfxShared::eSGfxViewport Before{};
        ASSERT_EQ(Mixer().GetViewport(Before), bEResult_Ok);
        d3d9::ClearCalls();
        m_pModule->RenderEdit(Window(), nullptr, 0x007F0000);
        std::vector<std::uint64_t> arrSources;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == d3d9::ECall::Present)
                arrSources.push_back(Record.m_arrArgs[0]);
        }
        // Fatal, because the next check reads the first entry. It also holds that one RenderEdit
        // presents once.
        ASSERT_EQ(arrSources.size(), 1u) << Case.m_pcWhat;
        // A source of 0 is the null rectangle, that is the whole buffer: expected for full screen,
        // while both windowed cases have to pass a rectangle.
        EXPECT_EQ(arrSources[0] == 0, Case.m_bWholeBuffer) << Case.m_pcWhat;
        eCGfxShared::eSGfxViewport After{};
        ASSERT_EQ(Mixer().GetViewport(After), bEResult_Ok);
        EXPECT_EQ(After.m_Rect, Before.m_Rect) << Case.m_pcWhat;
    }
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(hMain);
    UnregisterClassA("GuiEditTestClass", nullptr);
}

TEST_F(GuiDevice, AModalFrameProcessesOneProgramMessageOnlyWhileTheModuleIsActive)
{
    m_pModule->SetGuiDevice(nullptr);
    m_pModule.reset();
    m_pApplication.reset();
    // Kept as a raw pointer beside the owner, so that the test can read the message count, which
    // the base type does not have.
    auto * pApplication = new eCWindowedTestApplication;
    m_pApplication.reset(pApplication);
    eCTestApplication::SetInitialised(TSTrue);
    m_pModule = std::make_unique<eCGuiModule2>();

    EXPECT_FALSE(m_pModule->DoModalFrame()) << "inactive before Initialize";
    EXPECT_EQ(pApplication->m_iProcessed, 0);
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    // Each modal frame of an active module asks the application for one message, so two frames
    // bring the count to 2.
    EXPECT_TRUE(m_pModule->DoModalFrame());
    EXPECT_TRUE(m_pModule->DoModalFrame());
    EXPECT_EQ(pApplication->m_iProcessed, 2);
    // The device's modal step (a drag's loop) processes one message as well.
    m_pModule->GetGuiDevice()->DoModal();
    EXPECT_EQ(pApplication->m_iProcessed, 3);
    // PreShutdown alone makes the module inactive; the device is still there, but modal frames
    // return false and the count stays at 3.
    EXPECT_EQ(m_pModule->PreShutdown(), bEResult_Ok);
    EXPECT_FALSE(m_pModule->DoModalFrame()) << "inactive after PreShutdown";
    EXPECT_EQ(pApplication->m_iProcessed, 3);
    EXPECT_EQ(m_pModule->Shutdown(), bEResult_Ok);
}

// Once the program has been told to end, the device's modal step tells
// the GUI to end its modal loops: a dialog would otherwise wait for an
// answer that no frame can bring any more.
TEST_F(GuiDevice, AModalStepOfAnEndingProgramEndsTheModalLoops)
{
    CFXGui * pGui = CFXGui::GetExistingInstance();
    ASSERT_NE(pGui, nullptr);
    eCApplication * pApplication = eCApplication::GetInstance();
    ASSERT_NE(pApplication, nullptr);
    // A first step while the program runs shows that the modal step by itself does not end the
    // loops; only the Terminate call below makes the difference.
    m_pModule->GetGuiDevice()->DoModal();
    EXPECT_FALSE(pGui->IsEndingModals()) << "a running program";
    pApplication->Terminate(TSTrue);
    m_pModule->GetGuiDevice()->DoModal();
    EXPECT_TRUE(pGui->IsEndingModals());
    // Both marks are put back by hand. The GUI may have been there before this test and then
    // outlives it, and a mark left on it would reach later tests.
    pApplication->Terminate(TSFalse);
    pGui->SetEndingModals(false);
}

namespace
{
    // Writes down the 8-bit loads it is asked for.
    class CNamingDevice : public eCGuiDevice2
    {
    public:
        // Writes the name down before handing the call on, so a load that finds nothing is logged
        // too. The other three overrides work the same way.
        eCGuiFont2 * LoadFontEngineA(char const * a_pcPath) override
        {
            m_arrNames.push_back(std::string("font ") + a_pcPath);
            return eCGuiDevice2::LoadFontEngineA(a_pcPath);
        }
        eCGuiBitmap2 * LoadBitmapEngineA(char const * a_pcPath) override
        {
            m_arrNames.push_back(std::string("bitmap ") + a_pcPath);
            return eCGuiDevice2::LoadBitmapEngineA(a_pcPath);
        }
        eCGuiImageList2 * LoadImageListEngineA(char const * a_pcPath) override
        {
            m_arrNames.push_back(std::string("list ") + a_pcPath);
            return eCGuiDevice2::LoadImageListEngineA(a_pcPath);
        }
        eCGuiCursor2 * LoadCursorEngineA(char const * a_pcPath) override
        {
            m_arrNames.push_back(std::string("cursor ") + a_pcPath);
            return eCGuiDevice2::LoadCursorEngineA(a_pcPath);
        }
        std::vector<std::string> m_arrNames;
    };
} // namespace

// The device interface's resources come from the engine-typed operations,
// the wide loads through the 8-bit one, so that one override serves both.
TEST_F(GuiDevice, TheInterfacesResourcesComeFromTheEngineTypedOperations)
{
    // Stands by itself and is never given to the module, so the test has to end it with Destroy
    // once its resources are released.
    CNamingDevice   Device;
    // The calls go through the interface on purpose: the log then shows which engine-typed
    // operation each one ends in.
    IRKGuiDevice2 & Interface = Device;
    Interface.LoadFontW(u"gui/fonts/Title.fnt", nullptr);
    Interface.LoadBitmapW(u"gui/images/Frame.tga", nullptr);
    Interface.LoadImageListW(u"gui/lists/Icons.ximl", nullptr);
    Interface.LoadCursorW(u"gui/cursors/Hand.cur", nullptr);
    Interface.LoadBitmapA("gui/images/Other.tga", nullptr);
    // One entry for each of the five calls, with folders and letter case as they were passed: the
    // wide paths were converted to 8-bit text but not shortened or lowered on the way.
    EXPECT_EQ(Device.m_arrNames, (std::vector<std::string>{"font gui/fonts/Title.fnt", "bitmap gui/images/Frame.tga",
                                                           "list gui/lists/Icons.ximl", "cursor gui/cursors/Hand.cur",
                                                           "bitmap gui/images/Other.tga"}));

    // Made resources: the interface hands on the engine's object.
    IRKGuiBitmap2 * pBitmap = Interface.CreateBitmap(2, 2, 0xFF00FF00);
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_NE(dynamic_cast<eCGuiTexture2 *>(pBitmap), nullptr);
    eCGuiBitmap2 * pEngineBitmap = Device.CreateBitmapEngine(2, 2, 0xFF00FF00);
    ASSERT_NE(pEngineBitmap, nullptr);
    EXPECT_NE(static_cast<IRKGuiBitmap2 *>(pEngineBitmap), pBitmap) << "each a new bitmap";
    LOGFONTW Font  = {};
    Font.lfHeight  = 14;
    Font.lfWeight  = 700;
    Font.lfCharSet = 1;
    // The name has 11 letters with the space. The rest of the array is zero from the
    // initialisation above, which terminates it.
    for (TSI32 i = 0; i < 11; ++i)
        Font.lfFaceName[i] = static_cast<TSWChar>("Kalder Sans"[i]);
    // Fonts are shared where bitmaps are not: the same structure gives the same object both times.
    // Each call still hands out a reference, so the font is released twice below.
    IRKGuiFont2 * pFont       = Interface.CreateFontW(Font);
    eCGuiFont2 *  pEngineFont = Device.CreateFontEngineW(Font);
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(static_cast<IRKGuiFont2 *>(pEngineFont), pFont) << "the cache's font of the structure";
    EXPECT_EQ(Interface.CreateImageList(4, 4, pBitmap), nullptr);
    EXPECT_EQ(Device.CreateImageListEngine(4, 4, pBitmap), nullptr);
    pEngineFont->Release();
    pFont->Release();
    pEngineBitmap->Release();
    pBitmap->Release();
    Device.Destroy();
}

TEST_F(GuiDevice, ImagesDrawIntoTheDevicesOwnSpriteDuringAFrame)
{
    IRKGuiBitmap2 * pMade = m_pDevice->CreateBitmap(3, 3, 0xFF0000FF);
    ASSERT_NE(pMade, nullptr);
    ASSERT_NE(m_pDevice->CreateFallbackBitmap(), nullptr);
    // Without an image list there is nothing to draw, so with this switched on the fallback bitmap
    // takes its place in the second case.
    m_pDevice->EnableFallbackDrawing(true);
    // No sprite of anybody else's: the device draws with the one it makes.
    ASSERT_TRUE(m_pDevice->BeginFrame());
    eCSprite * pSprite = m_pDevice->GetSprite();
    ASSERT_NE(pSprite, nullptr);
    bCRect const Rect(10, 10, 42, 42);
    struct SCase
    {
        char const *                m_pcWhat;
        // The draw call of the case. It captures the test's locals by reference, so it may only
        // run while they exist.
        std::function<void()> const m_fnDraw;
        eCGfxImageData *            m_pImage;
    };
    // Fetched before drawing, so the sprite's records can be compared with the exact image data
    // that each case has to use.
    eCGfxImageData * const pMadeData = dynamic_cast<eCGuiTexture2 *>(pMade)->QueryImageData(false);
    eCGfxImageData * const pFallbackData =
        static_cast<eCGuiTexture2 *>(m_pDevice->GetFallbackBitmap())->QueryImageData(false);
    SCase const aCases[] = {
        {"an engine bitmap", [&] { m_pDevice->DrawImage(pMade, Rect, 0xFFFFFFFF, 0); }, pMadeData},
        {"no engine image list: the fallback",
         [&] { m_pDevice->DrawImage(static_cast<IRKGuiImageList2 *>(nullptr), 0, Rect, 0xFFFFFFFF, 0); },
         pFallbackData},
    };
    for (SCase const & Case : aCases)
    {
        TSI32 const iBefore = pSprite->GetRecordCount();
        Case.m_fnDraw();
        // Each case adds exactly one record, and the record at iBefore is the new one. Fatal on a
        // mismatch, since that index would not exist if nothing had been drawn.
        ASSERT_EQ(pSprite->GetRecordCount(), iBefore + 1) << Case.m_pcWhat;
        EXPECT_EQ(pSprite->GetRecord(iBefore).GetImage(), Case.m_pImage) << Case.m_pcWhat;
    }
    m_pDevice->EndFrame();
    // The bitmap is held until the frame has ended, because the sprite's records refer to its
    // image data. The fallback bitmap is not released here: it stays with the device.
    pMade->Release();
}
