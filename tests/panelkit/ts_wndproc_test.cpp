// The default procedure: what is handled and what is answered, the
// reflections and the climbs to the parent, cancelling a window's modes and
// recopying its look, and window pointers in message words that are not
// windows.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "ts_guitestsupport.h"

using WndProcTest = CGuiTest;

TEST_F(WndProcTest, MessagesTheDefaultDoesNotHandleAnswerMinusOne)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10, WS_VISIBLE, 0, false);
    for (TSU32 u32Message : {WM_CHAR, WM_DEADCHAR, WM_SYSCHAR, WM_CLOSE, WM_USER, WM_KEYDOWN, WM_LBUTTONDOWN,
                             WM_NCLBUTTONDOWN, WM_MOUSELEAVE})
        EXPECT_EQ(pWnd->SendMessageW(u32Message, 0, 0), -1) << std::hex << u32Message;
    for (TSU32 u32Message : {WM_CREATE, WM_SETFOCUS, WM_KILLFOCUS, WM_GETMINMAXINFO, WM_ERASEBKGND, WM_THEMECHANGED})
        EXPECT_EQ(pWnd->SendMessageW(u32Message, 0, 0), 0) << std::hex << u32Message;
    EXPECT_EQ(pWnd->SendMessageW(WM_NCCREATE, 0, 0), 1);
    EXPECT_EQ(pWnd->SendMessageW(WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCLIENT);
    EXPECT_EQ(pWnd->SendMessageW(WM_NCHITTEST, 0, MAKELPARAM(-5, 5)), HTNOWHERE);
    // Handled without writing the result: the preset -1 stays.
    EXPECT_EQ(pWnd->SendMessageW(WM_ACTIVATE, WA_ACTIVE, 0), -1);
}

TEST_F(WndProcTest, HooksThatAnswerTrueMakeInputMessagesHandled)
{
    struct CHooked : CRKWnd
    {
        bool OnKeyMessage(TSU32, WPARAM, LPARAM) override { return true; }
        bool OnMouseMessage(TSU32, WPARAM, LPARAM) override { return true; }
        bool OnNcMouseMessage(TSU32, WPARAM, LPARAM) override { return true; }
    };
    CRKWnd * pWnd = g_RKNewObject<CHooked>();
    pWnd->AddRef();
    for (TSU32 u32Message : {WM_KEYDOWN, WM_SYSKEYUP, WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_XBUTTONDBLCLK, WM_MOUSELEAVE,
                             WM_NCMOUSEMOVE, WM_NCXBUTTONDOWN, WM_NCMOUSELEAVE})
        EXPECT_EQ(pWnd->SendMessageW(u32Message, 0, 0), 0) << std::hex << u32Message;
    // WM_CHAR goes to no hook.
    EXPECT_EQ(pWnd->SendMessageW(WM_CHAR, 'a', 0), -1);
    pWnd->Release();
}

TEST_F(WndProcTest, CursorQuestionClimbsToTheRootWhichLoadsTheArrow)
{
    IRKGuiWnd2 * pTop   = Make("top", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild = Make("child", pTop, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    m_pLog->Clear();
    m_pDevice->Clear();
    EXPECT_EQ(pChild->SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(pChild), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(m_pLog->Trace({WM_SETCURSOR}), (std::vector<std::string>{"child:0x20", "top:0x20"}));
    auto Loads = m_pDevice->Calls("LoadCursorW");
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(static_cast<std::uintptr_t>(Loads[0].m_iIndex), IDC_ARROW);
    auto * pArrow = static_cast<CTestCursor *>(m_pModule->GetCursor());
    ASSERT_NE(pArrow, nullptr);
    // The module keeps the only reference.
    EXPECT_EQ(pArrow->GetRefCount(), 1u);
    // With a cursor in place, nothing is loaded again.
    pChild->SendMessageW(WM_SETCURSOR, 0, 0);
    EXPECT_EQ(m_pDevice->Calls("LoadCursorW").size(), 1u);
}

TEST_F(WndProcTest, WheelClimbsUntilSomeoneTakesIt)
{
    IRKGuiWnd2 * pTop   = Make("top", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild = Make("child", pTop, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE);
    m_pLog->Clear();
    // Nobody takes it: the root answers not handled, and so does everyone.
    EXPECT_EQ(pChild->SendMessageW(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), -1);
    EXPECT_EQ(m_pLog->Trace({WM_MOUSEWHEEL}), (std::vector<std::string>{"child:0x20A", "top:0x20A"}));

    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_pWnd == pTop && a_u32Msg == WM_MOUSEWHEEL)
            return 9;
        return std::nullopt;
    };
    EXPECT_EQ(pChild->SendMessageW(WM_MOUSEWHEEL, 0, 0), 9);
}

TEST_F(WndProcTest, NotificationsAreReflectedToTheWindowTheyNameOnly)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    pChild->SetDlgCtrlID(4);
    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_pWnd == pChild)
            return 5;
        return std::nullopt;
    };
    static int        s_iNotAWindow = 0;
    LPARAM const      lGarbage      = reinterpret_cast<LPARAM>(&s_iNotAWindow);
    tagUI_NMHDR       Notify        = {pChild, 4, -1};
    tagUI_NMHDR       BadNotify     = {reinterpret_cast<IRKGuiWnd2 *>(lGarbage), 4, -1};
    tagDRAWITEMSTRUCT Draw          = {};
    Draw.hwndItem                   = reinterpret_cast<HWND>(pChild);

    struct SCase
    {
        TSU32   m_u32Message;
        WPARAM  m_wParam;
        LPARAM  m_lParam;
        LRESULT m_lExpected;
    };
    for (SCase const & Case : {
             SCase{WM_COMMAND, 0, AsParam(pChild), 5},
             SCase{WM_COMMAND, 0, AsParam(pParent), -1}, // itself: not handled
             SCase{WM_COMMAND, 0, lGarbage, -1}, SCase{WM_COMMAND, 0, 0, -1},
             SCase{WM_NOTIFY, 4, reinterpret_cast<LPARAM>(&Notify), 5},
             SCase{WM_NOTIFY, 4, reinterpret_cast<LPARAM>(&BadNotify), -1}, SCase{WM_NOTIFY, 4, 0, -1},
             SCase{WM_DRAWITEM, 4, reinterpret_cast<LPARAM>(&Draw), 5}, SCase{WM_DRAWITEM, 4, 0, -1},
             SCase{WM_MEASUREITEM, 4, 0, 5}, SCase{WM_MEASUREITEM, 3, 0, -1}, SCase{WM_HSCROLL, 0, AsParam(pChild), 5},
             SCase{WM_VSCROLL, 0, lGarbage, -1},
             SCase{WM_VSCROLL, 0, 0, -1}, // a plain window has no scroll bar of its own
         })
        EXPECT_EQ(pParent->SendMessageW(Case.m_u32Message, Case.m_wParam, Case.m_lParam), Case.m_lExpected)
            << std::hex << Case.m_u32Message << " " << Case.m_lParam;
}

TEST_F(WndProcTest, ScrollHookThatTakesTheMessageStopsTheReflection)
{
    struct CScrolled : CRKWnd
    {
        CRKWnd * m_pSeenBar = nullptr;
        TSU32    m_u32Seen  = 0;
        bool     OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override
        {
            m_pSeenBar = a_pBar;
            m_u32Seen  = (a_u32Code << 16) | a_u32Position;
            return true;
        }
    };
    auto * pWnd = g_RKNewObject<CScrolled>();
    pWnd->AddRef();
    IRKGuiWnd2 * pBar = Make("bar", nullptr, 0, 0, 10, 10);
    EXPECT_EQ(pWnd->SendMessageW(WM_HSCROLL, MAKEWPARAM(3, 77), AsParam(pBar)), -1);
    EXPECT_EQ(pWnd->m_pSeenBar, Impl(pBar));
    EXPECT_EQ(pWnd->m_u32Seen, (3u << 16) | 77u);
    pWnd->Release();
}

TEST_F(WndProcTest, CancelModeClearsEveryStateOfTheWindowAndItsDescendants)
{
    IRKGuiWnd2 *    pTop    = Make("top", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 *    pChild  = Make("child", pTop, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE);
    IRKGuiWnd2 *    pGrand  = Make("grand", pChild, 0, 0, 20, 20, WS_CHILD | WS_VISIBLE);
    CRKGuiModule2 * pModule = Module();
    ASSERT_EQ(m_pModule->GetActiveWindow(), pTop);
    pGrand->SetFocus();
    pModule->SetHover(Impl(pChild));
    pModule->SetCapture(Impl(pGrand));

    m_pLog->Clear();
    pTop->SendMessageW(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(m_pModule->GetActiveWindow(), nullptr);
    EXPECT_EQ(m_pModule->GetFocusWindow(), nullptr);
    EXPECT_EQ(pModule->GetHover(), nullptr);
    EXPECT_EQ(pModule->GetCapture(), nullptr);
    EXPECT_EQ(
        m_pLog->Trace({WM_CANCELMODE, WM_ACTIVATE, WM_MOUSELEAVE, WM_KILLFOCUS}),
        (std::vector<std::string>{"top:0x1F", "top:0x6", "child:0x1F", "child:0x2A3", "grand:0x1F", "grand:0x8"}));
}

TEST_F(WndProcTest, DestructionClearsStateEvenWhenTheProcedureKeepsTheMessages)
{
    // A procedure that lets neither WM_DESTROY nor WM_CANCELMODE through.
    m_pLog->m_fnHook = [](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_DESTROY || a_u32Msg == WM_CANCELMODE)
            return 0;
        return std::nullopt;
    };
    IRKGuiWnd2 *    pWnd    = Make("w", nullptr, 0, 0, 10, 10);
    CRKGuiModule2 * pModule = Module();
    pWnd->SetFocus();
    pModule->SetHover(Impl(pWnd));
    pModule->SetCapture(Impl(pWnd));
    EXPECT_TRUE(pWnd->BeginModal());
    ASSERT_EQ(pModule->GetActive(), Impl(pWnd));
    ASSERT_EQ(pModule->GetFocus(), Impl(pWnd));

    EXPECT_TRUE(m_pModule->DestroyWnd(pWnd));
    for (CRKWnd * pState : {pModule->GetActive(), pModule->GetFocus(), pModule->GetHover(), pModule->GetCapture(),
                            pModule->GetModal(), pModule->GetDragTarget()})
        EXPECT_EQ(pState, nullptr);
    // Input goes to the desktop again, not to freed memory.
    LRESULT lResult = -1;
    m_pModule->ProcessMessage(WM_KEYDOWN, 'A', 0, &lResult);
    m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), &lResult);
    EXPECT_TRUE(m_pModule->Draw(nullptr));
}

TEST_F(WndProcTest, ThemeChangeRecopiesTheClassLookAndLaysOutAgain)
{
    IRKGuiWnd2 * pTop   = Make("top", nullptr, 0, 0, 100, 100, WS_VISIBLE | WS_BORDER);
    IRKGuiWnd2 * pChild = Make("child", pTop, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, true, u"Button");
    auto *       pLook  = static_cast<CRKWnd *>(m_pModule->GetClassWindow(u"Button"));
    pLook->GetElementAt(0)->SetSize(6, 6);
    Impl(pChild)->GetElementAt(2)->SetSize(9, 9);

    m_pLog->Clear();
    Desktop()->SendMessageW(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(Impl(pChild)->GetElementAt(0)->GetWidth(), 6);
    EXPECT_EQ(Impl(pChild)->GetElementAt(2)->GetHeight(), 1);
    tagPOINT Origin = {0, 0};
    pChild->ClientToWindow(Origin);
    EXPECT_EQ(Origin.x, 6);
    EXPECT_EQ(m_pLog->Trace({WM_THEMECHANGED, WM_NCCALCSIZE, WM_WINDOWPOSCHANGING}),
              (std::vector<std::string>{"top:0x31A", "top:0x83", "child:0x31A", "child:0x83"}));
    // The prototype never copies from itself.
    EXPECT_EQ(pLook->GetElementAt(0)->GetWidth(), 6);
    pLook->SendMessageW(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(pLook->GetElementAt(0)->GetWidth(), 6);
}

TEST_F(WndProcTest, ContextsInMessageWordsAreCheckedBeforeUse)
{
    struct CBackground : CRKWnd
    {
        std::vector<IRKGuiDC2 *> m_arrSeen;
        void                     OnPaintBackground(IRKGuiDC2 * a_pDC) override { m_arrSeen.push_back(a_pDC); }
    };
    auto * pWnd = g_RKNewObject<CBackground>();
    pWnd->AddRef();
    ASSERT_TRUE(pWnd->Create(nullptr, 0, u"x", u"x", WS_VISIBLE, 0, 0, 10, 10, Impl(Desktop()), 0, nullptr, 0, false));
    IRKGuiDC2 * pDC            = pWnd->GetDCEx(DCX_CACHE);
    static int  s_iNotAContext = 0;
    for (WPARAM wParam :
         {reinterpret_cast<WPARAM>(pDC), reinterpret_cast<WPARAM>(&s_iNotAContext), WPARAM(0), WPARAM(0x10)})
        EXPECT_EQ(pWnd->SendMessageW(WM_ERASEBKGND, wParam, 0), 0);
    EXPECT_EQ(pWnd->m_arrSeen, (std::vector<IRKGuiDC2 *>{pDC, nullptr, nullptr, nullptr}));
    pDC->Release();
    pWnd->ReleaseCreatorReference();
}

TEST_F(WndProcTest, AFramesPaintGoesToTheBorderOrToAKindThatDrawsItsOwnFrame)
{
    // The frame's paint takes a context only where something draws with it:
    // the base's border, or a kind that says it draws its frame itself. Each
    // that draws gets a context of its whole window.
    struct CFramed : CRKWnd
    {
        bool                 m_bOwnFrame = false;
        std::vector<tagRECT> m_arrSeen;
        bool                 PaintsOwnFrame() const override { return m_bOwnFrame; }
        void                 OnPaintFrame(IRKGuiDC2 * a_pDC) override
        {
            CRKDC * pDC = g_RKAsDC(a_pDC);
            m_arrSeen.push_back(pDC ? pDC->GetScreenRect() : tagRECT{-1, -1, -1, -1});
            CRKWnd::OnPaintFrame(a_pDC);
        }
    };
    struct SCase
    {
        bool  m_bOwnFrame;
        TSU32 m_u32Style;
        bool  m_bPainted;
    };
    IRKGuiWnd2 * pParent = Make("parent", nullptr, 10, 20, 100, 100);
    for (SCase const & Case :
         {SCase{false, 0, false}, SCase{false, WS_BORDER, true}, SCase{true, 0, true}, SCase{true, WS_BORDER, true}})
    {
        auto * pWnd       = g_RKNewObject<CFramed>();
        pWnd->m_bOwnFrame = Case.m_bOwnFrame;
        pWnd->AddRef();
        ASSERT_TRUE(pWnd->Create(nullptr, 0, u"x", u"x", WS_CHILD | WS_VISIBLE | Case.m_u32Style, 3, 4, 30, 20,
                                 Impl(pParent), 0, nullptr, 0, false));
        EXPECT_EQ(pWnd->HasBorder(), Case.m_u32Style == WS_BORDER);
        EXPECT_EQ(pWnd->SendMessageW(WM_NCPAINT, 1, 0), 0);
        std::vector<tagRECT> const arrWanted =
            Case.m_bPainted ? std::vector<tagRECT>{tagRECT{13, 24, 43, 44}} : std::vector<tagRECT>{};
        ASSERT_EQ(pWnd->m_arrSeen.size(), arrWanted.size()) << Case.m_bOwnFrame << " " << Case.m_u32Style;
        for (size_t i = 0; i < arrWanted.size(); ++i)
        {
            EXPECT_EQ(pWnd->m_arrSeen[i].left, arrWanted[i].left);
            EXPECT_EQ(pWnd->m_arrSeen[i].top, arrWanted[i].top);
            EXPECT_EQ(pWnd->m_arrSeen[i].right, arrWanted[i].right);
            EXPECT_EQ(pWnd->m_arrSeen[i].bottom, arrWanted[i].bottom);
        }
        pWnd->ReleaseCreatorReference();
    }
}

TEST_F(WndProcTest, APaintMessageAKindSaysItHandlesReachesItsOwnProcedureAndTheOthersTheBaseHooks)
{
    // A kind whose own procedure takes the paint messages of its set (and
    // says so) and hands every other on; it records what of its paint runs.
    struct CPaintKind : CRKWnd
    {
        std::vector<TSU32>       m_arrOwn;
        std::vector<std::string> m_arrSeen;
        bool                     Owns(TSU32 a_u32Message) const
        {
            return std::find(m_arrOwn.begin(), m_arrOwn.end(), a_u32Message) != m_arrOwn.end();
        }
        bool HandlesOwnMessage(TSU32 a_u32Message) const override { return Owns(a_u32Message); }
        bool WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (!Owns(a_u32Message))
                return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
            char acLine[32];
            std::snprintf(acLine, sizeof(acLine), "own 0x%X", a_u32Message);
            m_arrSeen.push_back(acLine);
            if (a_pResult)
                *a_pResult = 0;
            return true;
        }
        void OnPaint(IRKGuiDC2 * a_pDC) override
        {
            m_arrSeen.push_back(g_RKAsDC(a_pDC) ? "paint" : "paint without a context");
            CRKWnd::OnPaint(a_pDC);
        }
        void OnPaintBackground(IRKGuiDC2 * a_pDC) override
        {
            m_arrSeen.push_back(g_RKAsDC(a_pDC) ? "background" : "background without a context");
        }
        void OnPaintFrame(IRKGuiDC2 * a_pDC) override
        {
            m_arrSeen.push_back(g_RKAsDC(a_pDC) ? "frame" : "frame without a context");
        }
        bool PaintsOwnFrame() const override { return true; }
    };
    struct SCase
    {
        std::vector<TSU32>       m_arrOwn;
        std::vector<std::string> m_arrWanted;
    };
    IRKGuiWnd2 * pParent = Make("parent", nullptr, 10, 20, 100, 100);
    for (SCase const & Case : {
             SCase{{}, {"background", "paint", "frame"}},
             SCase{{WM_ERASEBKGND}, {"own 0x14", "paint", "frame"}},
             SCase{{WM_NCPAINT}, {"background", "paint", "own 0x85"}},
             SCase{{WM_ERASEBKGND, WM_NCPAINT}, {"own 0x14", "paint", "own 0x85"}},
             // The kind's own paint leaves out the base's three steps.
             SCase{{WM_PAINT}, {"own 0xF"}},
         })
    {
        auto * pWnd    = g_RKNewObject<CPaintKind>();
        pWnd->m_arrOwn = Case.m_arrOwn;
        pWnd->AddRef();
        ASSERT_TRUE(pWnd->Create(nullptr, 0, u"x", u"x", WS_CHILD | WS_VISIBLE, 3, 4, 30, 20, Impl(pParent), 0, nullptr,
                                 0, false));
        pWnd->m_arrSeen.clear();
        // The parent's paint hands WM_PAINT to the child as a walk over the
        // children does; the child is asked no other way.
        EXPECT_EQ(pParent->SendMessageW(WM_PAINT, 0, 0), 0);
        EXPECT_EQ(pWnd->m_arrSeen, Case.m_arrWanted) << Case.m_arrOwn.size();
        pWnd->ReleaseCreatorReference();
    }
}
namespace
{
    // A logging procedure that says it leaves every message to the default
    // procedure untouched, or every one but those it names.
    class CDeafLog : public CMessageLog
    {
    public:
        explicit CDeafLog(IRKModulePanelkit * a_pModule, std::vector<TSU32> a_arrHeard = {})
            : CMessageLog(a_pModule), m_arrHeard(std::move(a_arrHeard))
        {
        }
        bool HearsMessage(IRKGuiWnd2 *, TSU32 a_u32Message) override
        {
            return std::find(m_arrHeard.begin(), m_arrHeard.end(), a_u32Message) != m_arrHeard.end();
        }

    private:
        std::vector<TSU32> m_arrHeard;
    };
} // namespace

TEST_F(WndProcTest, ANewWindowsPlacementMessagesGoToEveryProcedureThatMayHearThem)
{
    std::vector<TSU32> const arrWatched = {
        WM_NCCREATE, WM_CREATE, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    std::vector<std::string> const arrWhole = {"?:0x81", "?:0x1", "?:0x46", "?:0x24", "?:0x47", "?:0x3", "?:0x5"};
    struct SCase
    {
        char const *             m_pcWhat;
        std::vector<TSU32>       m_arrHeard;
        std::vector<std::string> m_arrWanted;
    };
    // The question before the placement and its report go to the default
    // alone; the moved and sized messages the report sends on (which the
    // default does nothing with) come to a procedure that may hear them.
    SCase const aCases[] = {
        {"deaf", {}, {"?:0x81", "?:0x1"}},
        {"moved and sized", {WM_MOVE, WM_SIZE}, {"?:0x81", "?:0x1", "?:0x3", "?:0x5"}},
        {"sized", {WM_SIZE}, {"?:0x81", "?:0x1", "?:0x5"}},
    };
    IRKGuiWnd2 * pParent = Make("parent", nullptr, 0, 0, 100, 100);
    for (bool bDeaf : {false, true})
        for (SCase const & Case : aCases)
        {
            CDeafLog         Deaf(m_pModule, Case.m_arrHeard);
            CMessageLog &    Log   = bDeaf ? Deaf : *m_pLog;
            IRKGuiMsgProc2 * pProc = &Log;
            m_pLog->Clear();
            IRKGuiWnd2 * pChild = MakeTestWindow(pProc, 0, u"child", WS_CHILD | WS_VISIBLE, 2, 3, 10, 10, pParent);
            ASSERT_NE(pChild, nullptr);
            // A procedure that says nothing hears every message of the
            // creation in its order; one that says it leaves some to the
            // default gets the rest in the same order.
            EXPECT_EQ(Log.Trace(arrWatched), bDeaf ? Case.m_arrWanted : arrWhole) << Case.m_pcWhat << bDeaf;
            // Either way the child stands where it was made.
            EXPECT_EQ(WindowRect(pChild).left, 2) << Case.m_pcWhat << bDeaf;
            EXPECT_EQ(WindowRect(pChild).top, 3) << Case.m_pcWhat << bDeaf;
            m_pModule->DestroyWnd(pChild);
        }
}

TEST_F(WndProcTest, TheCancelOfTheModesAtAnEndGoesToEveryProcedureThatMayHearIt)
{
    std::vector<TSU32> const arrWatched = {WM_DESTROY, WM_CANCELMODE, WM_MOUSELEAVE, WM_NCDESTROY};
    for (bool bDeaf : {false, true})
    {
        CDeafLog         Deaf(m_pModule);
        CMessageLog &    Log     = bDeaf ? Deaf : *m_pLog;
        IRKGuiMsgProc2 * pProc   = &Log;
        IRKGuiWnd2 *     pParent = MakeTestWindow(pProc, 0, u"parent", WS_VISIBLE, 0, 0, 100, 100, nullptr);
        ASSERT_NE(pParent, nullptr);
        Log.SetName(pParent, "parent");
        IRKGuiWnd2 * pChild = MakeTestWindow(pProc, 0, u"child", WS_CHILD | WS_VISIBLE, 2, 3, 10, 10, pParent);
        ASSERT_NE(pChild, nullptr);
        Log.SetName(pChild, "child");
        // The child is under the mouse: the cancel of its modes at its end
        // tells it that the mouse left, whoever hears the cancel itself.
        Module()->SetHover(Impl(pChild));
        Log.Clear();
        m_pModule->DestroyWnd(pChild);
        std::vector<std::string> const arrHeard =
            bDeaf ? std::vector<std::string>{"child:0x2", "child:0x2A3", "child:0x82"}
                  : std::vector<std::string>{"child:0x2", "child:0x1F", "child:0x2A3", "child:0x82"};
        EXPECT_EQ(Log.Trace(arrWatched), arrHeard) << bDeaf;
        EXPECT_EQ(Module()->GetHover(), nullptr) << bDeaf;
        // A window's end cancels the modes of its children too.
        IRKGuiWnd2 * pOther = MakeTestWindow(pProc, 0, u"other", WS_CHILD | WS_VISIBLE, 2, 3, 10, 10, pParent);
        ASSERT_NE(pOther, nullptr);
        Log.SetName(pOther, "other");
        Log.Clear();
        m_pModule->DestroyWnd(pParent);
        std::vector<std::string> const arrCancels = Log.Trace({WM_CANCELMODE});
        std::vector<std::string> const arrWanted  = {"parent:0x1F", "other:0x1F", "other:0x1F"};
        EXPECT_EQ(arrCancels, bDeaf ? std::vector<std::string>{} : arrWanted) << bDeaf;
    }
}

TEST_F(WndProcTest, AMovesQuestionAndAPaintsMessagesGoToTheProcedureOnlyWhereItMayHearThem)
{
    IRKGuiWnd2 * pParent = Make("parent", nullptr, 0, 0, 100, 100);
    struct SRound
    {
        std::vector<std::string> m_arrMove;
        std::vector<std::string> m_arrPaint;
        std::vector<std::string> m_arrDrawn;
        tagRECT                  m_Moved;
    };
    SRound arrRounds[2];
    for (bool bDeaf : {false, true})
    {
        CDeafLog         Deaf(m_pModule);
        CMessageLog &    Log   = bDeaf ? Deaf : *m_pLog;
        IRKGuiMsgProc2 * pProc = &Log;
        IRKGuiWnd2 * pChild = m_pModule->CreateWindowExW(pProc, 0, u"Static", u"label", WS_CHILD | WS_VISIBLE, 2, 3, 40,
                                                         20, pParent, 3, nullptr, 0);
        ASSERT_NE(pChild, nullptr);
        SRound & Round = arrRounds[bDeaf];
        Log.Clear();
        // A move that changes the rectangle and does not say it asks nothing.
        pChild->SetWindowPos(nullptr, 5, 6, 50, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        Round.m_arrMove = Log.Trace({WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
        Round.m_Moved   = WindowRect(pChild);
        Log.Clear();
        m_pDevice->Clear();
        pParent->SendMessageW(WM_PAINT, 0, 0);
        // The child's own (the parent's go to the test's log too).
        for (std::string const & strLine : Log.Trace({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}))
            if (strLine.rfind("?:", 0) == 0)
                Round.m_arrPaint.push_back(strLine);
        for (SDeviceCall const & Call : m_pDevice->m_arrCalls)
        {
            char acRect[64];
            std::snprintf(acRect, sizeof(acRect), " %d %d %d %d", Call.m_Rect.GetLeft(), Call.m_Rect.GetTop(),
                          Call.m_Rect.GetRight(), Call.m_Rect.GetBottom());
            Round.m_arrDrawn.push_back(Call.m_strOp + " " + Call.m_strKind + acRect);
        }
        m_pModule->DestroyWnd(pChild);
    }
    // A procedure that says nothing hears the question and its size limits,
    // the report and what it sends on, and the child's paint, background and
    // frame; one that says it leaves them to the default gets none of them
    // (the default does nothing with the moved and sized messages either).
    EXPECT_EQ(arrRounds[0].m_arrMove, (std::vector<std::string>{"?:0x46", "?:0x24", "?:0x47", "?:0x3", "?:0x5"}));
    EXPECT_TRUE(arrRounds[1].m_arrMove.empty());
    EXPECT_EQ(arrRounds[0].m_arrPaint, (std::vector<std::string>{"?:0xF", "?:0x14", "?:0x85"}));
    EXPECT_TRUE(arrRounds[1].m_arrPaint.empty());
    // Either way the child moved alike and was drawn alike.
    for (SRound const & Round : arrRounds)
    {
        EXPECT_EQ(Round.m_Moved.left, 5);
        EXPECT_EQ(Round.m_Moved.top, 6);
        EXPECT_EQ(Round.m_Moved.right, 55);
        EXPECT_EQ(Round.m_Moved.bottom, 36);
    }
    EXPECT_FALSE(arrRounds[0].m_arrDrawn.empty());
    EXPECT_EQ(arrRounds[1].m_arrDrawn, arrRounds[0].m_arrDrawn);
}
