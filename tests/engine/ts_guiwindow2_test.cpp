/*
 * Exercises the windows above the GUI framework and the module that feeds them input. Window tests
 * cover docking, creation, fonts, focus and reference counting; module tests cover the input
 * count, the message handler, coordinate scaling and the cancelling of a drag. A handler set on
 * the module is asked first, and the GUI itself gets a click only once the module is initialised
 * and its input count is above 0. Windows live by reference count, so the tests release the ones
 * they create.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guimodule.h"
#include "platform/winsys/ts_winsys.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The GUI module with a recording device, as the framework's window
    // tests set it up.
    class GuiWindow : public CWinframeGuiTest
    {
    protected:
        // Gives the window's rectangle relative to the parent's top left corner. A child at (90,
        // 70) under a parent at (40, 50) comes out at (50, 20).
        static bCRect Placed(eCGuiWindow2 const & a_Window, eCGuiWindow2 const & a_Parent)
        {
            bCRect Rect, Parent;
            a_Window.GetWnd()->GetWindowRect(Rect);
            a_Parent.GetWnd()->GetWindowRect(Parent);
            return bCRect(Rect.GetLeft() - Parent.GetLeft(), Rect.GetTop() - Parent.GetTop(),
                          Rect.GetRight() - Parent.GetLeft(), Rect.GetBottom() - Parent.GetTop());
        }
    };
} // namespace

TEST_F(GuiWindow, DockedChildrenTakeTheirSidesOfWhatIsLeftTheLastCreatedFirst)
{
    eCGuiPanel2 * pParent = new eCGuiPanel2;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    pParent->SetSize(bCPoint(400, 300));
    // The expected rectangles divide up the full 400 by 300, so the parent must lose nothing to a
    // border.
    ASSERT_EQ(pParent->GetClientRect().GetMagnitude(), bCPoint(400, 300));

    struct SChild
    {
        eEDock  m_enuDock;
        bCPoint m_Size;
        bCRect  m_Expected;
    };
    // Created in this order; the last one is placed first.
    SChild const aChildren[] = {
        {eEDock_Fill, bCPoint(5, 5), bCRect(50, 20, 370, 270)},
        {eEDock_None, bCPoint(7, 9), bCRect(0, 0, 7, 9)},
        {eEDock_Bottom, bCPoint(10, 30), bCRect(50, 270, 370, 300)},
        {eEDock_Right, bCPoint(30, 10), bCRect(370, 20, 400, 300)},
        {eEDock_Top, bCPoint(10, 20), bCRect(50, 0, 400, 20)},
        {eEDock_Left, bCPoint(50, 10), bCRect(0, 0, 50, 300)},
    };
    eCGuiWindow2 * apWindows[6] = {};
    for (TSI32 i = 0; i < 6; ++i)
    {
        apWindows[i] = new eCGuiPanel2;
        ASSERT_TRUE(apWindows[i]->Create(pParent, bCPoint(0, 0), ""));
        apWindows[i]->SetSize(aChildren[i].m_Size);
        apWindows[i]->SetDock(aChildren[i].m_enuDock);
    }
    // Layout goes from the last created child back. Left takes 50 off the width and leaves 350 by
    // 300, Top leaves 350 by 280, Right 320 by 280 and Bottom 320 by 250, which Fill gets. Only
    // the size across the docked side counts; the other one is stretched. The undocked child keeps
    // its 7 by 9 and takes nothing from the rest.
    pParent->PerformLayout();
    for (TSI32 i = 0; i < 6; ++i)
    {
        bCRect const Rect = Placed(*apWindows[i], *pParent);
        EXPECT_EQ(Rect.GetTopLeft(), aChildren[i].m_Expected.GetTopLeft()) << i;
        EXPECT_EQ(Rect.GetBottomRight(), aChildren[i].m_Expected.GetBottomRight()) << i;
    }

    // Ending the parent ends the children's windows; their objects stay
    // until released and then do nothing.
    pParent->ReleaseReference();
    for (eCGuiWindow2 * pWindow : apWindows)
    {
        EXPECT_FALSE(pWindow->IsWindow());
        EXPECT_EQ(pWindow->GetSize(), bCPoint(0, 0));
        pWindow->PerformLayout();
        pWindow->ReleaseReference();
    }
}

TEST_F(GuiWindow, AWindowIsMadeOnceAndItsDockIsAProperty)
{
    eCGuiStatic2 * pStatic = new eCGuiStatic2;
    EXPECT_EQ(pStatic->GetDock(), eEDock_None);
    ASSERT_TRUE(pStatic->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(3, 4), "Label"));
    // The second Create is refused and changes nothing: the position read below is still (3, 4).
    EXPECT_FALSE(pStatic->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Again"));
    EXPECT_EQ(eCGuiWindow2::FromHandle(pStatic->GetHandle()), pStatic);
    EXPECT_EQ(pStatic->GetPosition(), bCPoint(3, 4));
    pStatic->SetVisible(TSFalse);
    EXPECT_FALSE(pStatic->IsVisible());
    // The font is asked of the device by its name; a device without it
    // leaves the default font, and the name is kept.
    pStatic->SetFont("fnt_small_shadow");
    EXPECT_EQ(pStatic->GetFontName(), bCString("fnt_small_shadow"));
    EXPECT_EQ(pStatic->GetFont(), bCString("fnt_small_shadow"));
    EXPECT_EQ(pStatic->GetResolvedFont(), nullptr);
    EXPECT_NE(eCGuiWindow2::GetThisType().FindPropertyTemplate("Dock"), nullptr);
    // Destroy ends the window but not the object, which goes with its last reference below.
    pStatic->Destroy();
    EXPECT_FALSE(pStatic->IsWindow());
    EXPECT_EQ(eCGuiWindow2::FromHandle(nullptr), nullptr);
    pStatic->ReleaseReference();
}

TEST_F(GuiWindow, TheGuiModuleTakesInputOnlyWhileItIsEnabled)
{
    eCGuiModule2  Module;
    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    ASSERT_TRUE(pFrame->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Frame"));
    pFrame->SetSize(bCPoint(200, 200));
    // The position has y in the high word and x in the low one. (50, 50) lies inside the 200 by
    // 200 frame, so an enabled module has a window to give the click to.
    LPARAM const lPoint = (50 << 16) | 50;
    // Before Initialize the module is inactive: nothing reaches the GUI.
    Module.EnableInput(true);
    EXPECT_FALSE(Module.DoHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    // Brings the count back to 0 before Initialize. The refusal after it thus comes from the input
    // count, while the one above came from the missing initialisation.
    Module.EnableInput(false);
    ASSERT_EQ(Module.Initialize(), bEResult_Ok);
    EXPECT_FALSE(Module.DoHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    Module.EnableInput(true);
    EXPECT_TRUE(Module.DoHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    EXPECT_TRUE(Module.DoHandleMessage(WM_LBUTTONUP, 0, lPoint));
    // Without a message handler nothing is consumed before the input admin.
    EXPECT_FALSE(Module.PreHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    Module.EnableInput(false);
    EXPECT_FALSE(Module.DoHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    EXPECT_EQ(Module.PreShutdown(), bEResult_Ok);
    EXPECT_EQ(Module.Shutdown(), bEResult_Ok);
    EXPECT_EQ(Module.GetGuiDevice(), nullptr);
    pFrame->ReleaseReference();
}

namespace
{
    // Records what it is asked and answers as it is told.
    class CRecordingMessageHandler : public eIGuiMessageHandler2
    {
    public:
        // The two hooks write to separate lists, so a test can tell through which of the module's
        // calls a message came.
        bool OnHandleMessage(UINT a_uMessage, WPARAM, LPARAM) override
        {
            m_arrSeen.push_back(a_uMessage);
            return m_bAnswer;
        }
        bool PreHandleMessage(UINT a_uMessage, WPARAM, LPARAM) override
        {
            m_arrPreSeen.push_back(a_uMessage);
            return m_bAnswer;
        }

        bool              m_bAnswer = true;
        std::vector<UINT> m_arrSeen;
        std::vector<UINT> m_arrPreSeen;
    };
} // namespace

TEST_F(GuiWindow, TheGuiModuleCountsInputRequestsAndNeverGoesBelowZero)
{
    eCGuiModule2 Module;
    struct Step
    {
        bool  bEnable;
        TSI32 iCount;
        bool  bInput;
    };
    // The GUI module's cursor show count, read without changing it.
    IRKModulePanelkit * pPanelkit = static_cast<IRKModulePanelkit *>(*CFXGui::GetInstance());
    // ShowCursor answers with the new count, so raising it and taking 1 off gives the old value;
    // the second call undoes the raise.
    auto                ShowCount = [pPanelkit]
    {
        TSI32 const iCount = pPanelkit->ShowCursor(true) - 1;
        pPanelkit->ShowCursor(false);
        return iCount;
    };
    TSI32 iShown = ShowCount();
    // False at 0 stays at 0 (and still hides the cursor once); two trues
    // need two falses.
    for (Step const & c : {Step{false, 0, false}, Step{true, 1, true}, Step{true, 2, true}, Step{false, 1, true},
                           Step{false, 0, false}, Step{false, 0, false}})
    {
        Module.EnableInput(c.bEnable);
        // The cursor count follows every call, even where the input count is held at 0. From its
        // start it runs -1, 0, 1, 0, -1, -2 while the input count runs 0, 1, 2, 1, 0, 0.
        iShown += c.bEnable ? 1 : -1;
        EXPECT_EQ(Module.GetInputEnableCount(), c.iCount);
        EXPECT_EQ(Module.IsInputEnabled(), c.bInput);
        EXPECT_EQ(ShowCount(), iShown);
    }
}

TEST_F(GuiWindow, TheGuiModuleTurnsMousePositionsIntoVirtualCoordinates)
{
    eCGuiModule2 Module;
    Module.EnableDrawScale(true);
    Module.SetVirtualResolution(bCPoint(1024, 768));
    ASSERT_TRUE(Module.ReSize(1280, 960));
    // 1280 / 1024 and 960 / 768 both give 1.25, the factor by which the positions below are
    // divided.
    EXPECT_EQ(Module.GetScale(), bCVector(1.25f, 1.25f, 1.0f));
    // Each coordinate is cut to 16 bits, so -1 becomes 0xFFFF and does not spill into the other
    // half.
    auto Pack = [](TSI32 a_iX, TSI32 a_iY)
    { return static_cast<LPARAM>((static_cast<TSU32>(a_iY) & 0xFFFF) << 16 | (static_cast<TSU32>(a_iX) & 0xFFFF)); };
    struct Case
    {
        UINT   uMessage;
        LPARAM lIn;
        LPARAM lOut;
    };
    // (640, 480) becomes (512, 384), and -5 becomes -4, so the words are read as signed. Fractions
    // are dropped towards 0: -1 / 1.25 = -0.8 gives 0. The first five cases are converted; the
    // last three have message numbers that are left alone.
    for (Case const & c : {Case{0x0201, Pack(640, 480), (384 << 16) | 512}, Case{0x0200, Pack(-1, -1), Pack(0, 0)},
                           Case{0x0200, Pack(-5, 10), Pack(-4, 8)}, Case{0x00A1, Pack(100, 100), Pack(80, 80)},
                           Case{0x020D, Pack(125, 250), Pack(100, 200)}, Case{0x00AA, Pack(100, 100), Pack(100, 100)},
                           Case{0x020E, Pack(100, 100), Pack(100, 100)}, Case{0x0100, Pack(100, 100), Pack(100, 100)}})
    {
        WPARAM wParam = 7;
        LPARAM lParam = c.lIn;
        Module.ToVirtualCoords(c.uMessage, wParam, lParam);
        EXPECT_EQ(lParam, c.lOut) << std::hex << c.uMessage;
        EXPECT_EQ(wParam, 7u);
    }
    // A window of width 0: the quotient is infinite and the x86 answer
    // (0x80000000) leaves 0 in the low 16 bits.
    ASSERT_TRUE(Module.ReSize(0, 960));
    WPARAM wParam = 0;
    LPARAM lParam = Pack(640, 480);
    Module.ToVirtualCoords(0x0201, wParam, lParam);
    EXPECT_EQ(lParam, Pack(0, 384));
    // Without draw scaling nothing changes, and the scale is 1.
    Module.EnableDrawScale(false);
    // Mouse scaling by itself converts nothing here: with draw scaling off, (640, 480) comes back
    // as it went in.
    Module.EnableMouseScale(true);
    ASSERT_TRUE(Module.ReSize(1280, 960));
    EXPECT_EQ(Module.GetScale(), bCVector(1.0f, 1.0f, 1.0f));
    lParam = Pack(640, 480);
    Module.ToVirtualCoords(0x0201, wParam, lParam);
    EXPECT_EQ(lParam, Pack(640, 480));
}

TEST_F(GuiWindow, TheGuiModulesMessageHandlerSeesMessagesFirst)
{
    eCGuiModule2             Module;
    CRecordingMessageHandler First, Second;
    EXPECT_FALSE(Module.PreHandleMessage(WM_KEYDOWN, 0, 0));
    // The setter answers with the handler it replaces. First is replaced before a message arrives,
    // so its list stays empty.
    EXPECT_EQ(Module.SetMessageHandler(&First), nullptr);
    EXPECT_EQ(Module.SetMessageHandler(&Second), &First);
    EXPECT_TRUE(Module.PreHandleMessage(WM_KEYDOWN, 0, 0));
    // The module is not initialised, so a true can only be the handler's answer; once Second says
    // false, nothing else takes the message.
    EXPECT_TRUE(Module.DoHandleMessage(WM_KEYUP, 0, 0));
    Second.m_bAnswer = false;
    EXPECT_FALSE(Module.DoHandleMessage(WM_CHAR, 0, 0));
    EXPECT_EQ(Second.m_arrPreSeen, (std::vector<UINT>{WM_KEYDOWN}));
    EXPECT_EQ(Second.m_arrSeen, (std::vector<UINT>{WM_KEYUP, WM_CHAR}));
    EXPECT_TRUE(First.m_arrSeen.empty());
    // Second was declared after Module and is destroyed before it, so the module lets go of it
    // here.
    EXPECT_EQ(Module.SetMessageHandler(nullptr), &Second);
    // Without a handler and inactive the module handles nothing itself.
    EXPECT_FALSE(Module.OnHandleMessage(WM_LBUTTONDOWN, 1, 0));
}

TEST_F(GuiWindow, TheGuiModuleScalesTheFocusPositionOnlyWithBothFlags)
{
    eCGuiModule2 Module;
    Module.SetVirtualResolution(bCPoint(1024, 768));
    Module.EnableDrawScale(true);
    ASSERT_TRUE(Module.ReSize(1280, 960));
    struct Case
    {
        bool  bMouseScale;
        TSI32 iX;
        TSI32 iY;
    };
    // The factor multiplies here, the reverse of ToVirtualCoords: 101 * 1.25 = 126.25 gives 126
    // and 33 * 1.25 = 41.25 gives 41. Without mouse scaling the cursor goes to (101, 33) as given.
    for (Case const & c : {Case{false, 101, 33}, Case{true, 126, 41}})
    {
        Module.EnableMouseScale(c.bMouseScale);
        Module.SetFocusPos(101, 33);
        tagPOINT Point = {0, 0};
        ASSERT_TRUE(GetCursorPos(&Point));
        EXPECT_EQ(Point.x, c.iX) << c.bMouseScale;
        EXPECT_EQ(Point.y, c.iY) << c.bMouseScale;
    }
}

TEST_F(GuiWindow, FocusMovesTheFocusPositionToTheWindowsCentre)
{
    eCTestApplication App;
    // The flag is static and would carry over into later tests, so the end of the test sets it
    // back.
    eCTestApplication::SetInitialised(TSTrue);
    eCGuiPanel2 * pPanel = new eCGuiPanel2;
    EXPECT_FALSE(pPanel->Focus()) << "no window";
    ASSERT_TRUE(pPanel->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(40, 60), "Target"));
    // Odd sizes put both centres on a half, which pins down the rounding: 90.5 gives 90 and 85.5
    // gives 85.
    pPanel->SetSize(bCPoint(101, 51));
    {
        eCGuiModule2 Module;
        EXPECT_FALSE(pPanel->Focus()) << "no device";

        eCGuiDevice2 Device;
        Module.SetGuiDevice(&Device);
        // The cursor starts away from the target, so a Focus that moved nothing could not pass.
        ASSERT_TRUE(SetCursorPos(0, 0));
        EXPECT_TRUE(pPanel->Focus());
        tagPOINT Point = {0, 0};
        ASSERT_TRUE(GetCursorPos(&Point));
        // (40 + 141) / 2 and (60 + 111) / 2.
        EXPECT_EQ(Point.x, 90);
        EXPECT_EQ(Point.y, 85);
        // Device was declared after Module and is destroyed first, so the module must not keep its
        // pointer.
        Module.SetGuiDevice(nullptr);
    }
    pPanel->ReleaseReference();
    eCTestApplication::SetInitialised(TSFalse);
}

namespace
{
    // Counts the cancel-mode messages that reach it.
    class CCancelModePanel : public eCGuiPanel2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == WM_CANCELMODE)
                ++m_iCancelModes;
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        TSI32 m_iCancelModes = 0;
    };
} // namespace

TEST_F(GuiWindow, InputSwitchedOffAtZeroCancelsTheRunningDragAndTheGuisModes)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iEnables;       // EnableInput(true) before the drag
        TSI32        m_iCancellingOff; // the EnableInput(false) of the drag's steps that ends it
    };
    SCase const aCases[] = {
        {"two requests, the second off ends it", 2, 2},
        {"one request", 1, 1},
        {"off at a count of 0 ends it at once", 0, 1},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiModule2       Module;
        CCancelModePanel * pWindow = new CCancelModePanel;
        ASSERT_TRUE(pWindow->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Top"));
        for (TSI32 i = 0; i < Case.m_iEnables; ++i)
            Module.EnableInput(true);
        eCGuiDropSource2 * pSource = eCGuiDropSource2::Spawn(nullptr);
        ASSERT_NE(pSource, nullptr);

        // Each turn of the drag's loop switches input off once; the drag
        // is still on, and the window has had no cancel-mode, until the
        // count reaches 0.
        TSI32 iSteps             = 0;
        // DoDragDrop returns only when the drag ends, so the checks and the switching off run
        // inside its loop. With two requests the first turn takes the count from 2 to 1 and the
        // drag goes on; the second takes it to 0 and ends it. With none the count stays at 0 and
        // the first turn already ends it.
        m_pDevice->m_fnModalStep = [&]
        {
            ++iSteps;
            // A turn beyond the expected one means the drag was not cancelled. It is ended by hand
            // so that the test fails instead of hanging.
            if (iSteps > Case.m_iCancellingOff)
            {
                ADD_FAILURE() << Case.m_pcWhat << ": the drag went on";
                static_cast<IRKModulePanelkit *>(*CFXGui::GetInstance())->CancelDragDrop();
                return;
            }
            EXPECT_TRUE(Module.IsDragging()) << Case.m_pcWhat;
            EXPECT_EQ(pWindow->m_iCancelModes, 0) << Case.m_pcWhat;
            Module.EnableInput(false);
        };
        TSU32       u32Effect    = 0xFFFF;
        TSU32 const u32Result    = Module.DoDragDrop(pSource, pSource, DROPEFFECT_MOVE, &u32Effect);
        // The step refers to locals of this loop pass and must not be called once they are gone.
        m_pDevice->m_fnModalStep = nullptr;
        EXPECT_EQ(iSteps, Case.m_iCancellingOff) << Case.m_pcWhat;
        EXPECT_EQ(u32Result, static_cast<TSU32>(E_UNEXPECTED)) << Case.m_pcWhat;
        EXPECT_FALSE(Module.IsDragging()) << Case.m_pcWhat;
        EXPECT_EQ(pWindow->m_iCancelModes, 1) << Case.m_pcWhat;
        EXPECT_EQ(Module.GetInputEnableCount(), 0) << Case.m_pcWhat;
        pSource->Release();
        pWindow->ReleaseReference();
    }
}

namespace
{
    // A panel that notes its last release and its destruction.
    class CLifeNotedPanel : public eCGuiPanel2
    {
    public:
        // The vector is held by reference and written to from the destructor, so it has to outlive
        // the panel.
        explicit CLifeNotedPanel(std::vector<std::string> & a_arrSteps) : m_arrSteps(a_arrSteps) {}
        ~CLifeNotedPanel() override { m_arrSteps.push_back("destructor"); }

    protected:
        // The base version is not called, yet the destructor is expected right after: deleting
        // belongs to the release itself, not to this hook.
        void OnFinalRelease() override { m_arrSteps.push_back("final release"); }

    private:
        std::vector<std::string> & m_arrSteps;
    };
} // namespace

TEST_F(GuiWindow, AWindowCountsInOneWordThroughBothInterfacesAndItsLastReleaseEndsItOnce)
{
    // The last reference goes through the object model or the interface.
    for (TSBool bLastThroughInterface : {TSFalse, TSTrue})
    {
        std::vector<std::string> arrSteps;
        CLifeNotedPanel *        pWindow  = new CLifeNotedPanel(arrSteps);
        // Both base pointers and pWindow lead to the same object. The count climbs from 1 to 4 and
        // falls back to 0 whichever of them is used, so no interface has a counter of its own.
        bCObjectBase *           pObject  = pWindow;
        IRKUnknown *             pUnknown = pWindow;
        EXPECT_EQ(pObject->GetReferenceCount(), 1u);
        // The created flag, the word's top bit, survives every step.
        ASSERT_EQ(pObject->Create(), bEResult_Ok);
        ASSERT_TRUE(pObject->IsValid());
        EXPECT_EQ(pUnknown->AddRef(), 2u);
        EXPECT_EQ(pObject->AddReference(), 3u);
        EXPECT_EQ(pWindow->AddReference(), 4u);
        EXPECT_EQ(pObject->GetReferenceCount(), 4u);
        EXPECT_TRUE(pObject->IsValid());
        EXPECT_EQ(pUnknown->Release(), 3u);
        EXPECT_EQ(pObject->ReleaseReference(), 2u);
        EXPECT_EQ(pWindow->Release(), 1u);
        EXPECT_TRUE(pObject->IsValid());
        EXPECT_TRUE(arrSteps.empty());
        // Only one branch of the conditional runs, so the last reference is given up once.
        // Afterwards the three pointers lead to a deleted object, and just the vector may still be
        // read.
        EXPECT_EQ(bLastThroughInterface ? pUnknown->Release() : pObject->ReleaseReference(), 0u);
        EXPECT_EQ(arrSteps, (std::vector<std::string>{"final release", "destructor"}));
    }
}
