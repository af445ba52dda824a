// The window base: creation and destruction with their messages, the tree,
// styles, text, fonts, looks, notifications and border painting.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panelkit/ts_dc.h"
#include "ts_guitestsupport.h"

namespace
{
    // Drives windows through the shared fixture and compares what its message log and recording
    // device saw with exact expectations. A hook on the log sees each logged message first: a
    // value it returns is the answer, while an empty optional lets the message go on to the
    // default handling. Traces read as window name and message number, such as "p:0xF", so a
    // window has to be named before its lines can be told apart. Tests clear the log or the device
    // just before the action they trace, because creating windows leaves entries too. This helper
    // turns window lists into those names, so a wrong order shows up as readable text.
    std::vector<std::string> Names(CMessageLog const & a_Log, std::vector<IRKGuiWnd2 *> const & a_arrWnds)
    {
        std::vector<std::string> arrOut;
        for (IRKGuiWnd2 * pWnd : a_arrWnds)
            arrOut.push_back(a_Log.Name(pWnd));
        return arrOut;
    }
} // namespace

using WndTest = CGuiTest;

TEST_F(WndTest, CreationRunsItsMessagesBeforeLinkingAndThenPositionsTheWindow)
{
    // Neither start value is an expected one, so the checks below also prove that the WM_CREATE
    // branch ran. The pointer is only compared, never followed.
    IRKGuiWnd2 * pParentSeen = reinterpret_cast<IRKGuiWnd2 *>(0x1);
    TSU32        u32IdSeen   = 0;
    std::string  strRecord;
    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_NCCREATE)
        {
            auto * pCreate = reinterpret_cast<tagUI_CREATESTRUCTW *>(a_lParam);
            strRecord      = std::to_string(pCreate->x) + "," + std::to_string(pCreate->y) + "," +
                        std::to_string(pCreate->cx) + "," + std::to_string(pCreate->cy) + "," +
                        bCString(pCreate->lpszClass).GetText() + "," + bCString(pCreate->lpszName).GetText() + "," +
                        std::to_string(pCreate->lpCreateParams);
            // The window was created with a null parent, yet its creation record already names the
            // desktop as parent.
            EXPECT_EQ(pCreate->hwndParent, Desktop());
            EXPECT_EQ(pCreate->style, WS_VISIBLE | WS_BORDER);
        }
        if (a_u32Msg == WM_CREATE)
        {
            pParentSeen = a_pWnd->GetParent();
            u32IdSeen   = a_pWnd->GetDlgCtrlID();
        }
        return std::nullopt;
    };
    IRKGuiWnd2 * pWnd = m_pModule->CreateWindowExW(m_pLog.get(), 0, u"Button", u"Hello", WS_VISIBLE | WS_BORDER, 10, 20,
                                                   300, 200, nullptr, 42, nullptr, 77);
    ASSERT_NE(pWnd, nullptr);
    // The name can only be given once creation has returned, which is why the trace below uses
    // bare message numbers.
    m_pLog->SetName(pWnd, "w");
    EXPECT_EQ(strRecord, "10,20,300,200,Button,Hello,77");
    // The handlers ran before the window was linked or took its identifier.
    EXPECT_EQ(pParentSeen, nullptr);
    EXPECT_EQ(u32IdSeen, RK_NO_CONTROL_ID);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 42u);
    EXPECT_EQ(Desktop()->GetFirstChild(), pWnd);
    EXPECT_EQ(m_pModule->GetActiveWindow(), pWnd);

    std::vector<std::string> arrTrace;
    for (SLoggedMessage const & Msg : m_pLog->m_arrLog)
        arrTrace.push_back(
            std::to_string(Msg.m_u32Message) +
            (Msg.m_u32Message == WM_ACTIVATE ? std::string("/").append(std::to_string(Msg.m_wParam)) : std::string()));
    // In decimal: WM_NCCREATE, WM_CREATE, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE,
    // WM_SHOWWINDOW, WM_ACTIVATE with WA_ACTIVE, then WM_WINDOWPOSCHANGED followed by WM_MOVE and
    // WM_SIZE.
    EXPECT_EQ(arrTrace, (std::vector<std::string>{"129", "1", "70", "36", "131", "24", "6/1", "71", "3", "5"}));
}

TEST_F(WndTest, CreationFailsWhenTheCreationMessagesRefuse)
{
    struct SCase
    {
        TSU32   m_u32Message;
        LRESULT m_lAnswer;
    };
    // WM_NCCREATE is refused by 2 as well as by 0, so a nonzero answer is not enough to pass.
    // WM_CREATE refuses with -1.
    for (SCase Case : {SCase{WM_NCCREATE, 0}, SCase{WM_NCCREATE, 2}, SCase{WM_CREATE, -1}})
    {
        m_pLog->Clear();
        m_pLog->m_fnHook = [Case](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (a_u32Msg == Case.m_u32Message)
                return Case.m_lAnswer;
            return std::nullopt;
        };
        EXPECT_EQ(Make("w", nullptr, 0, 0, 10, 10), nullptr);
        // A failed creation must not leave the window linked under the desktop.
        EXPECT_EQ(g_FirstClientChild(Desktop()), nullptr);
        // The object that failed was taken apart again.
        ASSERT_FALSE(m_pLog->m_arrLog.empty());
        EXPECT_EQ(m_pLog->m_arrLog.back().m_u32Message, WM_NCDESTROY);
    }
    // The last case's hook would still refuse WM_CREATE, so it has to go before a creation can
    // succeed.
    m_pLog->m_fnHook = nullptr;
    // The default procedure answers WM_NCCREATE with 1.
    EXPECT_NE(Make("w", nullptr, 0, 0, 10, 10), nullptr);
}

TEST_F(WndTest, NewChildIsTheFrontFoundFirstAndPaintedLast)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 200, 200);
    IRKGuiWnd2 * pOld    = Make("old", pParent, 10, 10, 50, 50, WS_VISIBLE | WS_CHILD);
    IRKGuiWnd2 * pNew    = Make("new", pParent, 20, 20, 50, 50, WS_VISIBLE | WS_CHILD);
    // A new child is linked in front of its siblings, so the list runs from the newest to the
    // oldest.
    EXPECT_EQ(Names(*m_pLog, g_Children(pParent)), (std::vector<std::string>{"new", "old"}));
    EXPECT_EQ(pParent->GetLastChild(), pOld);
    EXPECT_EQ(pOld->GetFirstSibling(), pNew);
    EXPECT_EQ(pNew->GetLastSibling(), pOld);
    // The old child covers 10 to 60 and the new one 20 to 70 on both axes. Point 30 lies in both
    // and the front one answers; point 12 lies only in the old one.
    EXPECT_EQ(pParent->ChildWindowFromPoint(tagPOINT{30, 30}), pNew);
    EXPECT_EQ(pParent->ChildWindowFromPoint(tagPOINT{12, 12}), pOld);

    m_pLog->Clear();
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    // Painting runs parent first, then children from back to front, so the front child ends up on
    // top.
    EXPECT_EQ(m_pLog->Trace({WM_PAINT}), (std::vector<std::string>{"p:0xF", "old:0xF", "new:0xF"}));
}

TEST_F(WndTest, FrontAndBackMovesAndTheirRefusals)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 200, 200);
    IRKGuiWnd2 * pA      = Make("a", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pB      = Make("b", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pC      = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    EXPECT_EQ(Names(*m_pLog, g_Children(pParent)), (std::vector<std::string>{"c", "b", "a"}));
    // Moving the front child to the front, or the back child to the back, changes nothing but
    // still answers true.
    EXPECT_TRUE(pC->BringToFront());
    EXPECT_TRUE(pA->SendToBack());
    EXPECT_EQ(Names(*m_pLog, g_Children(pParent)), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(pB->SendToBack());
    EXPECT_EQ(Names(*m_pLog, g_Children(pParent)), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_TRUE(pB->BringToFront());
    EXPECT_EQ(Names(*m_pLog, g_Children(pParent)), (std::vector<std::string>{"b", "c", "a"}));
    IRKGuiWnd2 * pLook = m_pModule->GetClassWindow(u"Static");
    // The window that holds a class's look takes no place among siblings, so both moves are
    // refused.
    EXPECT_FALSE(pLook->BringToFront());
    EXPECT_FALSE(pLook->SendToBack());
}

TEST_F(WndTest, TheLastChildFollowsEveryChangeOfTheChildrensOrder)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 200, 200);
    IRKGuiWnd2 * pOther  = Make("other", nullptr, 0, 0, 200, 200);
    IRKGuiWnd2 * pA      = Make("a", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pB      = Make("b", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pC      = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pD      = Make("d", pParent, 0, 0, 10, 10, WS_CHILD);
    // The children from the back, through the last child and the previous
    // siblings: always the front-to-back order turned round.
    auto Backwards = [&]()
    {
        std::vector<IRKGuiWnd2 *> arrOut;
        for (IRKGuiWnd2 * pChild = pParent->GetLastChild(); pChild; pChild = pChild->GetPrevSibling())
            arrOut.push_back(pChild);
        return Names(*m_pLog, arrOut);
    };
    // SWP_NOZORDER is left out on purpose: position and size stay, and only the order changes. The
    // window passed first is the one the moved window goes behind.
    TSU32 const u32Keep = SWP_NOMOVE | SWP_NOSIZE;
    struct SStep
    {
        char const *             m_pcStep;
        std::function<bool()>    m_fnDo;
        std::vector<std::string> m_arrFrontToBack;
    };
    // The steps build on each other: each list is the previous one after one change. From a, d, c,
    // b, putting b behind a gives a, b, d, c, and putting d behind c then gives a, b, c, d. A step
    // added or moved changes the lists after it, and a destroyed window must not be used in a
    // later step.
    SStep const arrSteps[] = {
        {"made", [] { return true; }, {"d", "c", "b", "a"}},
        {"the back to the front", [&] { return pA->BringToFront(); }, {"a", "d", "c", "b"}},
        {"the back behind the front", [&] { return pB->SetWindowPos(pA, 0, 0, 0, 0, u32Keep); }, {"a", "b", "d", "c"}},
        {"a middle one behind the back",
         [&] { return pD->SetWindowPos(pC, 0, 0, 0, 0, u32Keep); },
         {"a", "b", "c", "d"}},
        {"the front to the back", [&] { return pA->SendToBack(); }, {"b", "c", "d", "a"}},
        {"the back given to another", [&] { return pA->SetParent(pOther); }, {"b", "c", "d"}},
        {"the back destroyed", [&] { return m_pModule->DestroyWnd(pD); }, {"b", "c"}},
        {"a new one", [&] { return Make("e", pParent, 0, 0, 10, 10, WS_CHILD) != nullptr; }, {"e", "b", "c"}},
        {"the front destroyed", [&] { return m_pModule->DestroyWnd(pParent->GetFirstChild()); }, {"b", "c"}},
        {"the rest destroyed", [&] { return m_pModule->DestroyWnd(pC) && m_pModule->DestroyWnd(pB); }, {}},
        {"one again", [&] { return Make("f", pParent, 0, 0, 10, 10, WS_CHILD) != nullptr; }, {"f"}},
    };
    for (SStep const & Step : arrSteps)
    {
        SCOPED_TRACE(Step.m_pcStep);
        EXPECT_TRUE(Step.m_fnDo());
        std::vector<std::string> const arrForward = Names(*m_pLog, g_Children(pParent));
        EXPECT_EQ(arrForward, Step.m_arrFrontToBack);
        // Walking back from the last child must give the forward list reversed, so a stale last
        // child or previous-sibling link fails here even when the forward order is right.
        EXPECT_EQ(Backwards(), std::vector<std::string>(arrForward.rbegin(), arrForward.rend()));
    }
}

TEST_F(WndTest, StyleWordIsRebuiltFromTheFlagsTheWindowKeeps)
{
    struct SCase
    {
        TSU32 m_u32Create;
        TSU32 m_u32Style;
    };
    // WS_CHILD is never reported; unknown bits are not kept; the creation
    // style stores only visibility, border and the child flag.
    for (SCase Case : {SCase{WS_VISIBLE, WS_VISIBLE}, SCase{WS_VISIBLE | WS_CHILD, WS_VISIBLE},
                       SCase{WS_BORDER | 0x00001234, WS_BORDER}, SCase{WS_GROUP, 0}, SCase{WS_DISABLED, 0}})
    {
        IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10, Case.m_u32Create);
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->GetStyle(), Case.m_u32Style) << std::hex << Case.m_u32Create;
        m_pModule->DestroyWnd(pWnd);
    }

    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10, WS_VISIBLE);
    // Both calls answer false because nothing changes: WS_CHILD is not kept in the style, and
    // WS_VISIBLE is already set.
    EXPECT_FALSE(pWnd->ModifyStyle(0, WS_CHILD, 0));
    EXPECT_FALSE(pWnd->ModifyStyle(0, WS_VISIBLE, 0));
    // WS_GROUP and WS_DISABLED are accepted here, although creation dropped them in the cases
    // above.
    EXPECT_TRUE(pWnd->ModifyStyle(0, WS_GROUP | WS_DISABLED, 0));
    EXPECT_EQ(pWnd->GetStyle(), WS_VISIBLE | WS_GROUP | WS_DISABLED);
    EXPECT_FALSE(pWnd->IsWindowEnabled());
    m_pLog->Clear();
    EXPECT_TRUE(pWnd->ModifyStyle(WS_VISIBLE | WS_DISABLED, WS_BORDER, 0));
    EXPECT_FALSE(pWnd->IsWindowVisible());
    EXPECT_TRUE(pWnd->IsWindowEnabled());
    // One call changes three flags, and the messages for enabling, hiding and the new border all
    // fall between WM_STYLECHANGING and WM_STYLECHANGED.
    EXPECT_EQ(m_pLog->Trace({WM_STYLECHANGING, WM_ENABLE, WM_SHOWWINDOW, WM_NCCALCSIZE, WM_STYLECHANGED}),
              (std::vector<std::string>{"w:0x7C", "w:0xA", "w:0x83", "w:0x18", "w:0x7D"}));
    auto Changed = m_pLog->Of(WM_STYLECHANGED);
    ASSERT_EQ(Changed.size(), 1u);
    // GWL_STYLE is negative, so the expected word is its value sign-extended to pointer width.
    EXPECT_EQ(Changed[0].m_wParam, static_cast<WPARAM>(static_cast<std::intptr_t>(GWL_STYLE)));

    // A handler of WM_STYLECHANGING may change the new style.
    m_pLog->m_fnHook = [](IRKGuiWnd2 *, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_STYLECHANGING)
            reinterpret_cast<STYLESTRUCT *>(a_lParam)->styleNew |= WS_VISIBLE;
        return std::nullopt;
    };
    // The window had WS_GROUP and WS_BORDER. The call takes the border away and the hook adds
    // WS_VISIBLE, so the handler's change shows in the stored style.
    EXPECT_TRUE(pWnd->ModifyStyle(WS_BORDER, 0, 0));
    EXPECT_EQ(pWnd->GetStyle(), WS_VISIBLE | WS_GROUP);
}

TEST_F(WndTest, VisibilityAndEnablingCountEveryAncestor)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10, WS_VISIBLE | WS_CHILD);
    EXPECT_TRUE(pChild->IsWindowVisible());
    EXPECT_TRUE(pParent->ShowWindow(false));
    EXPECT_FALSE(pChild->IsWindowVisible());
    // Hiding the parent leaves the child's own flag set; IsWindowVisible answers false because of
    // the ancestor alone.
    EXPECT_EQ(pChild->GetStyle() & WS_VISIBLE, WS_VISIBLE);
    pParent->ShowWindow(true);
    EXPECT_TRUE(pParent->EnableWindow(false));
    EXPECT_FALSE(pChild->IsWindowEnabled());
    // EnableWindow answers whether the state changed, so disabling a second time gives false.
    EXPECT_FALSE(pParent->EnableWindow(false));

    m_pLog->Clear();
    pParent->EnableWindow(true);
    pChild->ShowWindow(false);
    // Enabling the parent sends the child no WM_ENABLE, and hiding the child also cancels its
    // modes.
    EXPECT_EQ(m_pLog->Trace({WM_ENABLE, WM_SHOWWINDOW, WM_CANCELMODE}),
              (std::vector<std::string>{"p:0xA", "c:0x18", "c:0x1F"}));
}

TEST_F(WndTest, DlgItemIsFoundFrontToBackButNeverForTheEmptyIdentifier)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pA      = Make("a", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pB      = Make("b", pParent, 0, 0, 10, 10, WS_CHILD);
    pA->SetDlgCtrlID(5);
    pB->SetDlgCtrlID(5);
    // Both children carry 5, and b is found because it was made later and stands in front.
    EXPECT_EQ(pParent->GetDlgItem(5), pB);
    pA->SetDlgCtrlID(RK_NO_CONTROL_ID);
    // Child a now carries exactly this value, and the search still finds nothing: it marks a
    // window without an identifier.
    EXPECT_EQ(pParent->GetDlgItem(RK_NO_CONTROL_ID), nullptr);
    EXPECT_EQ(pParent->GetDlgItem(6), nullptr);
}

TEST_F(WndTest, ParentDestructionTakesItsChildrenFirst)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pA      = Make("a", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pB      = Make("b", pParent, 0, 0, 10, 10, WS_CHILD);
    IRKGuiWnd2 * pKept   = Make("k", pParent, 0, 0, 10, 10, WS_CHILD);
    Make("g", pA, 0, 0, 5, 5, WS_CHILD);
    // This second reference is what lets k outlive its parent.
    pKept->AddRef();
    m_pLog->Clear();
    EXPECT_TRUE(m_pModule->DestroyWnd(pParent));
    // The parent's WM_DESTROY comes first and its WM_NCDESTROY last. Between them the children end
    // front to back, each taking its own children along, as a does with g. k is missing because it
    // is still held.
    EXPECT_EQ(m_pLog->Trace({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::string>{"p:0x2", "b:0x2", "b:0x82", "a:0x2", "g:0x2", "g:0x82", "a:0x82", "p:0x82"}));
    // Children whose creator's reference the parent gave back are gone.
    EXPECT_FALSE(m_pModule->DestroyWnd(pB));
    EXPECT_FALSE(m_pModule->DestroyWnd(pA));
    // A child somebody else still holds lives on, unlinked; the parent gave
    // back the creator's reference, so DestroyWnd has none left to give.
    EXPECT_EQ(pKept->GetParent(), nullptr);
    EXPECT_EQ(pKept->GetPrevSibling(), nullptr);
    EXPECT_FALSE(m_pModule->DestroyWnd(pKept));
    m_pLog->Clear();
    // The last reference goes here, so k gets its end messages only now.
    pKept->Release();
    EXPECT_EQ(m_pLog->Trace({WM_DESTROY, WM_NCDESTROY}), (std::vector<std::string>{"k:0x2", "k:0x82"}));
}

TEST_F(WndTest, WindowMayGiveUpItsLastReferenceInsideItsOwnHandler)
{
    // WM_QUIT releases one reference: the creator's here, so the window ends,
    // but only after the procedure returned.
    IRKGuiWnd2 * pWnd       = Make("w", nullptr, 0, 0, 10, 10);
    bool         bAfterQuit = false;
    m_pLog->m_fnHook        = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM a_wParam,
                           LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_u32Msg != WM_QUIT)
            return std::nullopt;
        // The hook calls the default procedure itself instead of letting the message go on, so
        // that it can look at the window after its reference was released.
        LRESULT lResult = m_pModule->DefMsgProcW(a_pWnd, a_u32Msg, a_wParam, a_lParam);
        // Still alive: its procedure is still running.
        bAfterQuit = a_pWnd->GetDlgCtrlID() == 0 && m_pModule->DefMsgProcW(a_pWnd, WM_GETFONT, 0, 0) == 0;
        return lResult;
    };
    EXPECT_EQ(pWnd->SendMessageW(WM_QUIT, 0, 0), 0);
    EXPECT_TRUE(bAfterQuit);
    // The window has ended, so its old pointer is refused.
    EXPECT_FALSE(m_pModule->DestroyWnd(pWnd));
    EXPECT_EQ(m_pLog->m_arrLog.back().m_u32Message, WM_NCDESTROY);
    m_pLog->m_fnHook = nullptr;

    // Posted, it ends at the next delivery; WM_CLOSE handlers may end it too.
    IRKGuiWnd2 * pPosted = Make("posted", nullptr, 0, 0, 10, 10);
    m_pModule->PostMessageW(pPosted, WM_QUIT, 0, 0);
    // This second message waits behind the WM_QUIT that ends its window, so Update also has to
    // cope with a message for a window that is gone.
    m_pModule->PostMessageW(pPosted, WM_USER, 0, 0);
    m_pModule->Update(0.0f);
    EXPECT_FALSE(m_pModule->DestroyWnd(pPosted));

    IRKGuiWnd2 * pClosed = Make("closed", nullptr, 0, 0, 10, 10);
    m_pLog->m_fnHook     = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg == WM_CLOSE)
        {
            EXPECT_TRUE(m_pModule->DestroyWnd(a_pWnd));
            // Already being taken apart: a second try is refused.
            EXPECT_FALSE(m_pModule->DestroyWnd(a_pWnd));
            return 0;
        }
        if (a_u32Msg == WM_DESTROY)
        {
            // This branch runs inside the DestroyWnd call made from the WM_CLOSE branch, so it too
            // finds the window already ending.
            EXPECT_FALSE(m_pModule->DestroyWnd(a_pWnd));
        }
        return std::nullopt;
    };
    EXPECT_EQ(m_pModule->SendMessageW(pClosed, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(m_pModule->DestroyWnd(pClosed));
    // Drawing everything once more shows that no ended window is still reached through the tree.
    EXPECT_TRUE(m_pModule->Draw(nullptr));
}

// The holds of one window share one reference: taken by the first, given
// back by the last, in whatever order they go; a window whose other
// references went meanwhile ends with the last hold.
TEST_F(WndTest, HoldsShareOneReferenceAndTheLastGivesItBack)
{
    CRKWnd *    pWnd      = Impl(Make("w", nullptr, 0, 0, 10, 10));
    // The count before any hold is the baseline, so the test does not depend on how many
    // references creation leaves.
    TSU32 const u32Before = pWnd->GetRefCount();
    {
        auto pFirst  = std::make_unique<CRKWndHold>(pWnd);
        auto pSecond = std::make_unique<CRKWndHold>(pWnd);
        EXPECT_EQ(pWnd->GetRefCount(), u32Before + 1);
        pFirst.reset();
        // The first hold to be taken goes first, yet the count stays: the reference belongs to the
        // holds together, not to the one that took it.
        EXPECT_EQ(pWnd->GetRefCount(), u32Before + 1);
        pSecond->Reset(pWnd); // held again by the same hold
        EXPECT_EQ(pWnd->GetRefCount(), u32Before + 1);
        pSecond.reset();
        EXPECT_EQ(pWnd->GetRefCount(), u32Before);
    }
    // Destroyed while two holds keep it: still readable after the first
    // hold went (the sanitizers see a read of a freed window).
    auto pOuter = std::make_unique<CRKWndHold>(pWnd);
    auto pInner = std::make_unique<CRKWndHold>(pWnd);
    EXPECT_TRUE(m_pModule->DestroyWnd(pWnd));
    pOuter.reset();
    // The creator's reference is gone, and the one left is the reference the holds share.
    EXPECT_EQ(pWnd->GetRefCount(), 1u);
    // This gives back the last reference and ends the window, so pWnd must not be used after it.
    pInner.reset();
}

TEST_F(WndTest, ChildDestroyedByItsParentWhileNotifyingIt)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    m_pLog->m_fnHook     = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_pWnd == pParent && (a_u32Msg == WM_COMMAND || a_u32Msg == WM_NOTIFY))
        {
            // WM_COMMAND carries the sender directly in its lParam, while WM_NOTIFY carries a
            // record that names it.
            IRKGuiWnd2 * pSender = a_u32Msg == WM_COMMAND ? reinterpret_cast<IRKGuiWnd2 *>(a_lParam)
                                                          : reinterpret_cast<tagUI_NMHDR *>(a_lParam)->hwndFrom;
            EXPECT_TRUE(m_pModule->DestroyWnd(pSender));
            return 0;
        }
        return std::nullopt;
    };
    // The child is destroyed while its own SendCommand is still running, so it has to stay usable
    // until that call returns. The parent's hook answers 0 itself, and that is the result.
    EXPECT_EQ(Impl(pChild)->SendCommand(1), 0);
    EXPECT_EQ(pParent->GetFirstChild(), nullptr);

    IRKGuiWnd2 * pOther = Make("o", pParent, 0, 0, 10, 10, WS_CHILD);
    // No record is passed, yet the hook reads hwndFrom, so SendNotify has to supply a record of
    // its own.
    EXPECT_EQ(Impl(pOther)->SendNotify(nullptr, -2), 0);
    EXPECT_EQ(pParent->GetFirstChild(), nullptr);
}

TEST_F(WndTest, CommandAndNotifyReachTheParentAndComeBackToTheSender)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    // The identifier is wider than 16 bits on purpose: WM_COMMAND has room only for its low word,
    // 0x2345, while WM_NOTIFY carries all of 0x12345.
    pChild->SetDlgCtrlID(0x12345);
    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM, LPARAM) -> std::optional<LRESULT>
    {
        // Only the child answers. The parent's message goes on to the default procedure, which
        // sends it back to the sender, and the child's 33 returns through both calls.
        if (a_pWnd == pChild && (a_u32Msg == WM_COMMAND || a_u32Msg == WM_NOTIFY))
            return 33;
        return std::nullopt;
    };
    m_pLog->Clear();
    EXPECT_EQ(Impl(pChild)->SendCommand(7), 33);
    auto Commands = m_pLog->Of(WM_COMMAND);
    // The log holds the message twice: first at the parent, then back at the child.
    ASSERT_EQ(Commands.size(), 2u);
    EXPECT_EQ(Commands[0].m_strWnd, "p");
    EXPECT_EQ(Commands[0].m_wParam, MAKEWPARAM(0x2345, 7));
    EXPECT_EQ(Commands[0].m_lParam, AsParam(pChild));
    EXPECT_EQ(Commands[1].m_strWnd, "c");

    tagUI_NMHDR Record = {};
    EXPECT_EQ(Impl(pChild)->SendNotify(&Record, -5), 33);
    EXPECT_EQ(Record.hwndFrom, pChild);
    EXPECT_EQ(Record.idFrom, 0x12345u);
    EXPECT_EQ(Record.code, -5);
    auto Notifies = m_pLog->Of(WM_NOTIFY);
    ASSERT_EQ(Notifies.size(), 2u);
    EXPECT_EQ(Notifies[0].m_strWnd, "p");
    EXPECT_EQ(Notifies[0].m_wParam, 0x12345u);
}

TEST_F(WndTest, FontsAreInheritedAndCounted)
{
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10, WS_CHILD);
    CTestFont *  pFont   = g_RKNewObject<CTestFont>("a");
    CTestFont *  pOwn    = g_RKNewObject<CTestFont>("b");
    // The test keeps one reference to each font, so the counts below show exactly what the windows
    // add and give back.
    pFont->AddRef();
    pOwn->AddRef();
    auto FontOf = [](IRKGuiWnd2 * a_pWnd) { return a_pWnd->SendMessageW(WM_GETFONT, 0, 0); };

    EXPECT_EQ(FontOf(pChild), 0);
    m_pLog->Clear();
    // The font is cast to its interface before it becomes a message word, because the word must
    // hold that interface's address, which need not equal the object's.
    pParent->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<IRKGuiFont2 *>(pFont)), 0);
    EXPECT_EQ(pFont->GetRefCount(), 2u);
    // The child has no font of its own yet, so its answer comes from the parent.
    EXPECT_EQ(FontOf(pChild), reinterpret_cast<LRESULT>(static_cast<IRKGuiFont2 *>(pFont)));
    // The children without a font of their own lay out again, then the window.
    EXPECT_EQ(m_pLog->Trace({WM_NCCALCSIZE}), (std::vector<std::string>{"c:0x83", "p:0x83"}));

    pChild->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<IRKGuiFont2 *>(pOwn)), 0);
    EXPECT_EQ(FontOf(pChild), reinterpret_cast<LRESULT>(static_cast<IRKGuiFont2 *>(pOwn)));
    m_pModule->DestroyWnd(pParent);
    // Destroying the parent ends the child too. Both windows give back their font, which leaves
    // the test's own reference on each.
    EXPECT_EQ(pFont->GetRefCount(), 1u);
    EXPECT_EQ(pOwn->GetRefCount(), 1u);
    pFont->Release();
    pOwn->Release();
}

TEST_F(WndTest, DuplicateMakesAnUnprocessedCopyWithTheSameLook)
{
    m_pModule->LoadDefaultLooks(1);
    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 100, 100);
    IRKGuiWnd2 * pWnd    = Make("w", pParent, 5, 6, 30, 40, WS_VISIBLE | WS_BORDER, 0, true, u"Button");
    pWnd->SetDlgCtrlID(9);
    // This size is set on the window alone, so the copy can only get it from the window and not
    // from the look of its class.
    Impl(pWnd)->GetElementAt(3)->SetSize(4, 4);
    IRKGuiWnd2 * pCopy = pWnd->Duplicate(0);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetParent(), pParent);
    EXPECT_EQ(pCopy->GetStyle(), pWnd->GetStyle());
    // The copy takes neither the identifier 9 nor the message procedure of its source.
    EXPECT_EQ(pCopy->GetDlgCtrlID(), RK_NO_CONTROL_ID);
    EXPECT_EQ(pCopy->GetMsgProc(), nullptr);
    bCString strText, strClass;
    pCopy->GetWindowTextA(strText);
    pCopy->GetClassNameA(strClass);
    EXPECT_STREQ(strText.GetText(), "w");
    EXPECT_STREQ(strClass.GetText(), "Button");
    tagRECT Rect;
    pCopy->GetWindowRect(Rect);
    EXPECT_EQ(Rect.left, 5);
    // Top 6 plus height 40 gives 46.
    EXPECT_EQ(Rect.bottom, 46);
    EXPECT_EQ(Impl(pCopy)->GetElementAt(3)->GetWidth(), 4);
    // The image pointers are equal: both windows refer to the same image object.
    EXPECT_EQ(Impl(pCopy)->GetElementAt(0)->GetStateImage(0), Impl(pWnd)->GetElementAt(0)->GetStateImage(0));
    m_pModule->DestroyWnd(pCopy);
}

TEST_F(WndTest, ElementsAreReachedOnlyBelowTheirCount)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10);
    ASSERT_EQ(pWnd->GetElementCount(), 8);
    EXPECT_NE(pWnd->GetElement(7), nullptr);
    EXPECT_EQ(pWnd->GetElement(8), nullptr);
    // Read as a signed number this index would be -1, so it has to be refused like one that is too
    // large.
    EXPECT_EQ(pWnd->GetElement(0xFFFFFFFF), nullptr);
    bCPoint Size = pWnd->GetElement(0)->GetSize();
    EXPECT_EQ(Size.GetX(), m_Services.GetSystemMetrics(SM_CXBORDER));
}

TEST_F(WndTest, TextIsReplacedWithoutMessages)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10);
    m_pLog->Clear();
    pWnd->SetWindowTextA(bCString("caf\xE9"));
    bCUnicodeString strWide;
    pWnd->GetWindowTextW(strWide);
    EXPECT_EQ(strWide.GetLength(), 4);
    // The byte 0xE9 becomes the unit 0xE9, so the four characters keep their length.
    EXPECT_EQ(strWide.GetText()[3], 0xE9);
    // Eight bits hold the units up to the first one above 255.
    pWnd->SetWindowTextW(bCUnicodeString(u"ab\x263A"));
    bCString strNarrow;
    pWnd->GetWindowTextA(strNarrow);
    EXPECT_STREQ(strNarrow.GetText(), "ab");
    // Checked after both ways of setting the text, so neither the narrow nor the wide one sent a
    // logged message.
    EXPECT_TRUE(m_pLog->m_arrLog.empty());
    EXPECT_EQ(pWnd->SetUserData(std::uintptr_t(-1)), std::uintptr_t(-1));
    EXPECT_EQ(pWnd->GetUserData(), std::uintptr_t(-1));
}

TEST_F(WndTest, BorderPaintsItsEightElementsInOrder)
{
    m_pModule->LoadDefaultLooks(1);
    IRKGuiWnd2 * pWnd  = Make("w", nullptr, 100, 50, 40, 30, WS_VISIBLE | WS_BORDER);
    CRKWnd *     pImpl = Impl(pWnd);
    // Elements 0 and 4 are the left and right edges and set the widths to 3; 2 and 6 are top and
    // bottom and set the heights to 2. The corners keep 1 by 1, so the test shows that a corner
    // takes its size from the edges beside it: element 1 is painted 3 by 2.
    for (TSI32 i = 0; i < 8; ++i)
        pImpl->GetElementAt(i)->SetSize(i == 0 || i == 4 ? 3 : 1, i == 2 || i == 6 ? 2 : 1);
    // L = 3, T = 2, R = 3, B = 2.
    struct SExpect
    {
        TSI32 m_iElement, m_iLeft, m_iTop, m_iRight, m_iBottom;
    };
    // The rows are in paint order and relative to the window, which is 40 by 30. The right side
    // starts at 40 - 3 = 37 and the bottom at 30 - 2 = 28. The top and bottom rows come first,
    // then the left and right edges between them.
    SExpect const aExpected[] = {{1, 0, 0, 3, 2},    {2, 3, 0, 37, 2},    {3, 37, 0, 40, 2}, {7, 0, 28, 3, 30},
                                 {6, 3, 28, 37, 30}, {5, 37, 28, 40, 30}, {0, 0, 2, 3, 28},  {4, 37, 2, 40, 28}};
    for (bool bEnabled : {true, false})
    {
        pWnd->EnableWindow(bEnabled);
        // DCX_WINDOW gives a context for the whole window; the border lies outside the client
        // area.
        CRKDC * pDC = static_cast<CRKDC *>(pWnd->GetDCEx(DCX_WINDOW | DCX_CACHE));
        m_pDevice->Clear();
        // The hit code picks the highlighted edge: HTBOTTOM matches element 6, and HTNOWHERE
        // matches none.
        pImpl->PaintBorder(pDC, bEnabled ? HTBOTTOM : HTNOWHERE);
        pDC->Release();
        auto Calls = m_pDevice->Calls("DrawImage", "bitmap");
        ASSERT_EQ(Calls.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i)
        {
            SExpect const & E      = aExpected[i];
            // A disabled window uses state 3 for all eight elements. An enabled one uses state 2
            // for the edge under the hit code and 0 for the rest.
            TSI32           iState = !bEnabled ? 3 : E.m_iElement == 6 ? 2 : 0;
            EXPECT_EQ(Calls[i].m_pObject, pImpl->GetElementAt(E.m_iElement)->GetStateImage(iState)) << i;
            // The device records screen coordinates, so the window's origin is added: element 5
            // starts at 100 + 37 = 137 and 50 + 28 = 78.
            EXPECT_EQ(Calls[i].m_Rect.GetLeft(), 100 + E.m_iLeft) << i;
            EXPECT_EQ(Calls[i].m_Rect.GetTop(), 50 + E.m_iTop) << i;
            EXPECT_EQ(Calls[i].m_Rect.GetRight(), 100 + E.m_iRight) << i;
            EXPECT_EQ(Calls[i].m_Rect.GetBottom(), 50 + E.m_iBottom) << i;
            EXPECT_EQ(Calls[i].m_u32Colour, RK_UNTINTED);
        }
    }
    // Painting the window goes through the same border.
    pWnd->EnableWindow(true);
    // The calls recorded in the loop are dropped, so the eight counted below come from this one
    // Draw.
    m_pDevice->Clear();
    m_pModule->Draw(pWnd);
    EXPECT_EQ(m_pDevice->Calls("DrawImage", "bitmap").size(), 8u);
}
