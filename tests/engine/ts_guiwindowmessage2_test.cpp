#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    std::vector<std::string> g_arrGameCalls;

    // A panel that records the game messages it gets and answers through
    // its handler (false without one).
    class CGamePanel : public eCGuiWindow2
    {
    public:
        explicit CGamePanel(char const * a_pcName) : m_strName(a_pcName) {}
        TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override
        {
            g_arrGameCalls.push_back(m_strName + " " + std::to_string(a_iID));
            EXPECT_EQ(a_iParamA, m_iExpectedA) << m_strName;
            EXPECT_EQ(a_iParamB, m_iExpectedB) << m_strName;
            return m_fnHandler ? m_fnHandler() : TSFalse;
        }
        std::string             m_strName;
        std::function<TSBool()> m_fnHandler;
        std::intptr_t           m_iExpectedA = 0;
        std::intptr_t           m_iExpectedB = 0;
    };

    class GuiGameMessage : public CWinframeGuiTest
    {
    protected:
        void SetUp() override
        {
            CWinframeGuiTest::SetUp();
            g_arrGameCalls.clear();
            eCGuiWindow2::ClearDispatchList();
        }
        void TearDown() override
        {
            eCGuiWindow2::ClearDispatchList();
            CWinframeGuiTest::TearDown();
        }

        // A live panel; children are sent to the back, so child order is
        // the order of making.
        static CGamePanel * Make(char const * a_pcName, eCGuiWindow2 * a_pParent = nullptr)
        {
            CGamePanel * pPanel = new CGamePanel(a_pcName);
            EXPECT_TRUE(a_pParent ? pPanel->Create(a_pParent, bCPoint(0, 0), "")
                                  : pPanel->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), ""));
            if (a_pParent)
                pPanel->GetWnd()->SendToBack();
            return pPanel;
        }
    };
} // namespace

TEST_F(GuiGameMessage, TheFirstHandlingChildEndsTheAskingAndTheGroupIsToldAfterwards)
{
    struct SCase
    {
        char const *             m_pcWhat;
        TSBool                   m_bC1Handles, m_bPHandles;
        TSBool                   m_bResult;
        std::vector<std::string> m_arrCalls;
    };
    SCase const aCases[] = {
        {"a child handles", TSTrue, TSTrue, TSTrue, {"C1 7", "Q 7"}},
        {"the window itself handles", TSFalse, TSTrue, TSTrue, {"C1 7", "C2 7", "P 7", "Q 7"}},
        {"nobody handles", TSFalse, TSFalse, TSFalse, {"C1 7", "C2 7", "P 7"}},
    };
    for (SCase const & Case : aCases)
    {
        g_arrGameCalls.clear();
        CGamePanel * pP  = Make("P");
        CGamePanel * pC1 = Make("C1", pP);
        CGamePanel * pC2 = Make("C2", pP);
        CGamePanel * pQ  = Make("Q");
        CGamePanel * pR  = Make("R");
        pC1->m_fnHandler = [&Case] { return Case.m_bC1Handles; };
        pP->m_fnHandler  = [&Case] { return Case.m_bPHandles; };
        pP->SetDispatchID(5);
        pQ->SetDispatchID(5);
        pR->SetDispatchID(6);
        EXPECT_EQ(pP->SendGameMessage(7, 0, 0), Case.m_bResult) << Case.m_pcWhat;
        EXPECT_EQ(g_arrGameCalls, Case.m_arrCalls) << Case.m_pcWhat;
        for (CGamePanel * pWindow : {pC1, pC2, pP, pQ, pR})
            pWindow->ReleaseReference();
        EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 0) << Case.m_pcWhat;
    }
}

TEST_F(GuiGameMessage, ParametersPassPointerWide)
{
    CGamePanel *        pWindow = Make("W");
    std::intptr_t const iA      = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(pWindow));
    std::intptr_t const iB      = -(std::intptr_t(1) << 40);
    pWindow->m_iExpectedA       = iA;
    pWindow->m_iExpectedB       = iB;
    pWindow->m_fnHandler        = [] { return TSTrue; };
    EXPECT_TRUE(pWindow->SendGameMessage(-3, iA, iB));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"W -3"}));
    pWindow->ReleaseReference();
}

TEST_F(GuiGameMessage, DispatchGroupsKeepTheOrderOfJoiningAndChangeInPlace)
{
    CGamePanel * pA = Make("A");
    CGamePanel * pB = Make("B");
    CGamePanel * pC = Make("C");
    pA->SetDispatchID(3);
    pB->SetDispatchID(4);
    pC->SetDispatchID(3);
    ASSERT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 3);
    // A new identifier keeps the entry's place.
    pB->SetDispatchID(3);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntry(1)->m_pWindow, pB);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntry(1)->m_u32DispatchID, 3u);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntry(3), nullptr);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntry(-1), nullptr);
    pC->m_fnHandler = [] { return TSTrue; };
    EXPECT_TRUE(pC->SendGameMessage(1, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"C 1", "A 1", "B 1"}));
    // Leaving removes only the own entry; a second leave does nothing.
    pA->SetDispatchID(0);
    pA->SetDispatchID(0);
    EXPECT_EQ(pA->GetDispatchID(), 0u);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 2);
    g_arrGameCalls.clear();
    EXPECT_TRUE(pC->SendGameMessage(2, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"C 2", "B 2"}));
    // The window's end takes it out of its group.
    pB->ReleaseReference();
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 1);
    pA->ReleaseReference();
    pC->ReleaseReference();
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 0);
}

TEST_F(GuiGameMessage, AHandlerMayReleaseItsOwnWindowOrTakeAGroupMemberOut)
{
    // The window's last outside reference goes inside its own handler; it
    // is freed once the call is over.
    CGamePanel * pSelf = Make("S");
    pSelf->SetDispatchID(9);
    CGamePanel * pLater = Make("L");
    CGamePanel * pGone  = Make("G");
    pLater->SetDispatchID(9);
    pGone->SetDispatchID(9);
    pSelf->m_fnHandler = [pSelf, pGone]
    {
        // The member that was to come next leaves its group and goes.
        pGone->SetDispatchID(0);
        pGone->ReleaseReference();
        pSelf->ReleaseReference();
        return TSTrue;
    };
    EXPECT_TRUE(pSelf->SendGameMessage(4, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"S 4", "L 4"}));
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 1);
    pLater->ReleaseReference();

    // A child's handler that releases its sibling: the sibling is not
    // asked once its window is gone from the parent.
    g_arrGameCalls.clear();
    CGamePanel * pParent = Make("P");
    CGamePanel * pFirst  = Make("C1", pParent);
    CGamePanel * pSecond = Make("C2", pParent);
    pFirst->m_fnHandler  = [pSecond]
    {
        pSecond->Destroy();
        pSecond->ReleaseReference();
        return TSFalse;
    };
    EXPECT_FALSE(pParent->SendGameMessage(5, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"C1 5", "P 5"}));
    pFirst->ReleaseReference();
    pParent->ReleaseReference();
}

// Deeper trees: each child's own children are asked before it, depth
// first in the children's order; a child that an earlier sibling's handler
// moved under another window is not asked, and one moved in is not asked
// by the walk that had begun.
TEST_F(GuiGameMessage, ChildrenAreAskedDepthFirstAndOneMovedAwayIsNotAsked)
{
    CGamePanel * pRoot   = Make("R");
    CGamePanel * pA      = Make("A", pRoot);
    CGamePanel * pA1     = Make("A1", pA);
    CGamePanel * pA2     = Make("A2", pA);
    CGamePanel * pB      = Make("B", pRoot);
    CGamePanel * pB1     = Make("B1", pB);
    CGamePanel * pC      = Make("C", pRoot);
    CGamePanel * pOther  = Make("O");
    CGamePanel * pOther1 = Make("O1", pOther);
    EXPECT_FALSE(pRoot->SendGameMessage(3, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"A1 3", "A2 3", "A 3", "B1 3", "B 3", "C 3", "R 3"}));

    // A1's handler moves B away and O1 in: B and its child go unasked, and
    // O1 is not asked by this walk.
    g_arrGameCalls.clear();
    pA1->m_fnHandler = [pB, pOther, pOther1, pRoot]
    {
        pB->SetParent(pOther);
        pOther1->SetParent(pRoot);
        return TSFalse;
    };
    EXPECT_FALSE(pRoot->SendGameMessage(4, 0, 0));
    EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"A1 4", "A2 4", "A 4", "C 4", "R 4"}));
    ASSERT_EQ(pB->GetHandle()->GetParent(), pOther->GetHandle());
    ASSERT_EQ(pOther1->GetHandle()->GetParent(), pRoot->GetHandle());
    for (CGamePanel * pWindow : {pOther1, pB1, pB, pOther, pC, pA2, pA1, pA, pRoot})
        pWindow->ReleaseReference();
}

// The walk keeps what it read of a window's children from one message to
// the next: every change of the tree between two messages (the children's
// order, a child moved, ended or added, a child window's user data, a
// wrapper's window) shows in the next walk.
TEST_F(GuiGameMessage, TheNextMessageFollowsEveryChangeOfTheTreeSinceTheLast)
{
    // What a change made, released after its case.
    std::vector<CGamePanel *> arrMade;
    struct SCase
    {
        char const *                                                                m_pcWhat;
        std::function<void(CGamePanel *, CGamePanel *, CGamePanel *, CGamePanel *)> m_fnChange; // R, A, B, C
        std::vector<std::string>                                                    m_arrCalls;
    };
    SCase const arrCases[] = {
        {"nothing",
         [](CGamePanel *, CGamePanel *, CGamePanel *, CGamePanel *) {},
         {"A1 2", "A 2", "B 2", "C 2", "R 2"}},
        {"the first sent to the back",
         [](CGamePanel *, CGamePanel * a_pA, CGamePanel *, CGamePanel *) { a_pA->GetWnd()->SendToBack(); },
         {"B 2", "C 2", "A1 2", "A 2", "R 2"}},
        {"the last brought to the front",
         [](CGamePanel *, CGamePanel *, CGamePanel *, CGamePanel * a_pC) { a_pC->GetWnd()->BringToFront(); },
         {"C 2", "A1 2", "A 2", "B 2", "R 2"}},
        {"one moved under another window",
         [](CGamePanel *, CGamePanel * a_pA, CGamePanel * a_pB, CGamePanel *) { a_pB->SetParent(a_pA); },
         {"B 2", "A1 2", "A 2", "C 2", "R 2"}},
        {"a child made under a window that had none",
         [&arrMade](CGamePanel *, CGamePanel *, CGamePanel *, CGamePanel * a_pC)
         { arrMade.push_back(Make("C1", a_pC)); },
         {"A1 2", "A 2", "B 2", "C1 2", "C 2", "R 2"}},
        {"one's window ended",
         [](CGamePanel *, CGamePanel *, CGamePanel * a_pB, CGamePanel *) { a_pB->Destroy(); },
         {"A1 2", "A 2", "C 2", "R 2"}},
        {"one's user data cleared",
         [](CGamePanel *, CGamePanel *, CGamePanel * a_pB, CGamePanel *) { a_pB->GetHandle()->SetUserData(0); },
         {"A1 2", "A 2", "C 2", "R 2"}},
        {"one's user data naming another",
         [](CGamePanel *, CGamePanel *, CGamePanel * a_pB, CGamePanel * a_pC)
         {
             // B's window now answers for C, which is asked there as well
             // (its own window is still the root's child).
             a_pB->GetHandle()->SetUserData(reinterpret_cast<std::uintptr_t>(static_cast<eCGuiWindow2 *>(a_pC)));
         },
         {"A1 2", "A 2", "C 2", "C 2", "R 2"}},
        {"one's wrapper detached from its window",
         [](CGamePanel *, CGamePanel *, CGamePanel * a_pB, CGamePanel *) { a_pB->GetWnd()->Detach(); },
         {"A1 2", "A 2", "C 2", "R 2"}},
        {"the parent's wrapper detached",
         [](CGamePanel * a_pR, CGamePanel *, CGamePanel *, CGamePanel *) { a_pR->GetWnd()->Detach(); },
         {"R 2"}},
    };
    for (SCase const & Case : arrCases)
    {
        CGamePanel * pRoot       = Make("R");
        CGamePanel * pA          = Make("A", pRoot);
        CGamePanel * pA1         = Make("A1", pA);
        CGamePanel * pB          = Make("B", pRoot);
        CGamePanel * pC          = Make("C", pRoot);
        IRKGuiWnd2 * pRootHandle = pRoot->GetHandle();
        IRKGuiWnd2 * pBHandle    = pB->GetHandle();
        g_arrGameCalls.clear();
        EXPECT_FALSE(pRoot->SendGameMessage(1, 0, 0)) << Case.m_pcWhat;
        EXPECT_EQ(g_arrGameCalls, (std::vector<std::string>{"A1 1", "A 1", "B 1", "C 1", "R 1"})) << Case.m_pcWhat;
        Case.m_fnChange(pRoot, pA, pB, pC);
        g_arrGameCalls.clear();
        EXPECT_FALSE(pRoot->SendGameMessage(2, 0, 0)) << Case.m_pcWhat;
        EXPECT_EQ(g_arrGameCalls, Case.m_arrCalls) << Case.m_pcWhat;
        // What was taken apart goes back, so that every window ends.
        if (!pB->GetHandle() && pBHandle)
            pB->GetWnd()->Attach(pBHandle);
        if (IRKGuiWnd2 * pHandle = pB->GetHandle())
            pHandle->SetUserData(reinterpret_cast<std::uintptr_t>(static_cast<eCGuiWindow2 *>(pB)));
        if (!pRoot->GetHandle())
            pRoot->GetWnd()->Attach(pRootHandle);
        for (CGamePanel * pWindow : arrMade)
            pWindow->ReleaseReference();
        arrMade.clear();
        for (CGamePanel * pWindow : {pC, pB, pA1, pA, pRoot})
            pWindow->ReleaseReference();
    }
}

TEST_F(GuiGameMessage, ANewWindowBelongsToNoGroup)
{
    bCObjectBase * pObject = eCGuiPanel2::GetThisType().GetFactory()();
    ASSERT_NE(pObject, nullptr);
    eCGuiWindow2 * pWindow = static_cast<eCGuiWindow2 *>(pObject);
    EXPECT_EQ(pWindow->GetDispatchID(), 0u);
    EXPECT_EQ(eCGuiWindow2::GetDispatchEntryCount(), 0);
    // Without a live window the message goes straight to the window.
    EXPECT_FALSE(pWindow->SendGameMessage(1, 0, 0));
    pWindow->ReleaseReference();
}

namespace
{
    // Records the messages that reach OnWndMsg, and claims WM_CHAR.
    class CRecordingPanel : public eCGuiPanel2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            m_arrMessages.push_back(a_u32Message);
            if (a_u32Message == WM_CHAR)
            {
                *a_pResult = 77;
                return TSTrue;
            }
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        std::vector<TSU32> m_arrMessages;
    };
} // namespace

TEST_F(GuiGameMessage, ADisabledKeyboardSwallowsKeyDownAndUpBeforeAnyHandler)
{
    CRecordingPanel * pWindow = new CRecordingPanel;
    ASSERT_TRUE(pWindow->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Keys"));
    struct SCase
    {
        TSU32   m_u32Message;
        TSBool  m_bReaches;
        LRESULT m_Result;
    };
    SCase const aCases[] = {
        {WM_KEYDOWN, TSFalse, 0},  {WM_KEYUP, TSFalse, 0}, {WM_SYSKEYDOWN, TSFalse, 0},
        {WM_SYSKEYUP, TSFalse, 0}, {WM_CHAR, TSTrue, 77},
    };
    pWindow->SetKeyboardDisabled(TSTrue);
    for (SCase const & Case : aCases)
    {
        pWindow->m_arrMessages.clear();
        LRESULT const Result = pWindow->SendMessageW(Case.m_u32Message, 'A', 0);
        EXPECT_EQ(!pWindow->m_arrMessages.empty(), Case.m_bReaches) << std::hex << Case.m_u32Message;
        EXPECT_EQ(Result, Case.m_Result) << std::hex << Case.m_u32Message;
    }
    // With the keyboard on again, key-down reaches the handler.
    pWindow->SetKeyboardDisabled(TSFalse);
    pWindow->m_arrMessages.clear();
    pWindow->SendMessageW(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(pWindow->m_arrMessages, (std::vector<TSU32>{WM_KEYDOWN}));
    pWindow->ReleaseReference();
}

TEST_F(GuiGameMessage, AutoFocusTakesTheFocusWhenTheMouseMovesOver)
{
    auto Focus = []() -> IRKGuiWnd2 *
    {
        CFXWnd * pFocus = CFXWnd::GetFocus();
        return pFocus ? pFocus->GetSafeHandle() : nullptr;
    };
    CGamePanel * pParent = Make("P");
    CGamePanel * pFirst  = Make("A", pParent);
    CGamePanel * pSecond = Make("B", pParent);
    pSecond->GetWnd()->SetFocus();
    ASSERT_EQ(Focus(), pSecond->GetHandle());
    pFirst->SendMessageW(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Focus(), pSecond->GetHandle());
    pFirst->SetAutoFocus(TSTrue);
    pFirst->SendMessageW(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Focus(), pFirst->GetHandle());
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    pParent->ReleaseReference();
}

TEST_F(GuiGameMessage, TheWindowBasePropertiesStandInTheirOrder)
{
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcCategory;
        TSBool       m_bReadOnly;
    };
    // The window's own properties, in registration order.
    SRow const aRows[] = {
        {"Name", "Resource", TSTrue},
        {"ToolTip", "Appearance", TSFalse},
        {"ToolTipText", "Appearance", TSFalse},
        {"AutoFocus", "Appearance", TSFalse},
        {"KeyboardDisabled", "Input", TSFalse},
        {"BorderExtent", "Appearance", TSFalse},
        {"Dock", "Layout", TSFalse},
        {"AutoSize", "Layout", TSFalse},
        {"AnchorMode", "Layout", TSFalse},
        {"AnchorLeft", "Layout", TSFalse},
        {"AnchorRight", "Layout", TSFalse},
        {"AnchorTop", "Layout", TSFalse},
        {"AnchorBottom", "Layout", TSFalse},
        {"DispatchID", "Resource", TSFalse},
        {"Text", "Appearance", TSFalse},
        {"ID", "Input", TSFalse},
        {"Position", "Appearance", TSFalse},
        {"Size", "Appearance", TSFalse},
        {"Border", "Appearance", TSFalse},
        {"Disabled", "Input", TSFalse},
        {"Visible", "Appearance", TSFalse},
        {"Transparent", "Input", TSFalse},
        {"FontColorNormal", "Font", TSFalse},
        {"FontColorHot", "Font", TSFalse},
        {"FontColorPushed", "Font", TSFalse},
        {"FontColorDisabled", "Font", TSFalse},
        {"Font", "Font", TSFalse},
        {"Cursor", "Cursor", TSFalse},
    };
    bCPropertyObjectTypeBase const & Type = eCGuiWindow2::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(std::size(aRows)));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), bCString(aRows[i].m_pcName)) << i;
        EXPECT_EQ(Property.GetPropertyCategory(), bCString(aRows[i].m_pcCategory)) << i;
        EXPECT_EQ(Property.GetPropertyDescription(), bCString()) << i;
        EXPECT_EQ(Property.IsReadOnly(), aRows[i].m_bReadOnly) << i;
    }
}

// Each Access form hands out the very property the reflective type reads
// and writes, and the Get form sees what was written through it.
TEST_F(GuiGameMessage, TheAccessFormsReachTheWindowBaseProperties)
{
    CGamePanel * pPanel = Make("panel");
    struct SRow
    {
        char const *                        m_pcName;
        std::function<void(eCGuiWindow2 &)> m_fnWrite;
        char const *                        m_pcText;
        std::function<bool(eCGuiWindow2 &)> m_fnGetSees;
    };
    SRow const arrRows[] = {
        {"Name", [](eCGuiWindow2 & a_Window) { a_Window.AccessName() = "Renamed"; }, "Renamed",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetName() == bCString("Renamed"); }},
        {"ToolTip", [](eCGuiWindow2 & a_Window) { a_Window.AccessToolTip() = "TIP_Panel"; }, "TIP_Panel",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetToolTip() == bCString("TIP_Panel"); }},
        {"AutoFocus", [](eCGuiWindow2 & a_Window) { a_Window.AccessAutoFocus() = TSTrue; }, "True",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAutoFocus() == TSTrue; }},
        {"KeyboardDisabled", [](eCGuiWindow2 & a_Window) { a_Window.AccessKeyboardDisabled() = TSTrue; }, "True",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetKeyboardDisabled() == TSTrue; }},
        {"Dock", [](eCGuiWindow2 & a_Window) { a_Window.AccessDock() = eEDock_Fill; }, "eEDock_Fill",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetDock() == eEDock_Fill; }},
        {"AutoSize", [](eCGuiWindow2 & a_Window) { a_Window.AccessAutoSize() = TSTrue; }, "True",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAutoSize() == TSTrue; }},
        {"AnchorLeft", [](eCGuiWindow2 & a_Window) { a_Window.AccessAnchorLeft() = TSFalse; }, "False",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAnchorLeft() == TSFalse; }},
        {"AnchorRight", [](eCGuiWindow2 & a_Window) { a_Window.AccessAnchorRight() = TSTrue; }, "True",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAnchorRight() == TSTrue; }},
        {"AnchorTop", [](eCGuiWindow2 & a_Window) { a_Window.AccessAnchorTop() = TSFalse; }, "False",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAnchorTop() == TSFalse; }},
        {"AnchorBottom", [](eCGuiWindow2 & a_Window) { a_Window.AccessAnchorBottom() = TSTrue; }, "True",
         [](eCGuiWindow2 & a_Window) { return a_Window.GetAnchorBottom() == TSTrue; }},
    };
    bCPropertyObjectTypeBase const & Type = eCGuiWindow2::GetThisType();
    for (SRow const & Row : arrRows)
    {
        SCOPED_TRACE(Row.m_pcName);
        bCPropertyTypeBase const * pProperty = Type.FindPropertyTemplate(bCString(Row.m_pcName));
        ASSERT_NE(pProperty, nullptr);
        bCString strBefore;
        ASSERT_TRUE(pProperty->GetValueAsText(pPanel, strBefore));
        EXPECT_NE(strBefore, bCString(Row.m_pcText)) << "the row must change the value";
        Row.m_fnWrite(*pPanel);
        bCString strAfter;
        ASSERT_TRUE(pProperty->GetValueAsText(pPanel, strAfter));
        EXPECT_EQ(strAfter, bCString(Row.m_pcText));
        EXPECT_TRUE(Row.m_fnGetSees(*pPanel));
    }
    EXPECT_EQ(&pPanel->AccessToolTipText(), &pPanel->GetToolTipText());
    pPanel->ReleaseReference();
}

TEST_F(GuiGameMessage, TheWindowsOwnProcedureTakesItsMessagesAndRefusesOthers)
{
    CRecordingPanel * pParent = new CRecordingPanel;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    CRecordingPanel * pChild = new CRecordingPanel;
    ASSERT_TRUE(pChild->Create(pParent, bCPoint(0, 0), "Child"));
    IRKGuiWnd2 * const pChildHandle = pChild->GetHandle();
    EXPECT_EQ(pParent->GetHandle()->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(pParent));
    EXPECT_EQ(pChildHandle->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(pChild));

    struct SCase
    {
        char const * m_pcWhat;
        IRKGuiWnd2 * m_pWnd;
        TSU32        m_u32Message;
        TSBool       m_bKeyboardDisabled;
        LRESULT      m_Result;
        TSBool       m_bReaches;
    };
    SCase const aCases[] = {
        {"its own window, a claimed message", pParent->GetHandle(), WM_CHAR, TSFalse, 77, TSTrue},
        {"another engine window", pChildHandle, WM_CHAR, TSFalse, -1, TSFalse},
        {"no window", nullptr, WM_CHAR, TSFalse, -1, TSFalse},
        {"key-down, keyboard off", pParent->GetHandle(), WM_KEYDOWN, TSTrue, 0, TSFalse},
        {"a character, keyboard off", pParent->GetHandle(), WM_CHAR, TSTrue, 77, TSTrue},
    };
    for (SCase const & Case : aCases)
    {
        pParent->SetKeyboardDisabled(Case.m_bKeyboardDisabled);
        pParent->m_arrMessages.clear();
        pChild->m_arrMessages.clear();
        EXPECT_EQ(pParent->MsgProcW(Case.m_pWnd, Case.m_u32Message, 'A', 0), Case.m_Result) << Case.m_pcWhat;
        // A message reaches the handler once, not once per procedure.
        EXPECT_EQ(pParent->m_arrMessages,
                  Case.m_bReaches ? std::vector<TSU32>{Case.m_u32Message} : std::vector<TSU32>{})
            << Case.m_pcWhat;
        EXPECT_TRUE(pChild->m_arrMessages.empty()) << Case.m_pcWhat;
    }
    pParent->SetKeyboardDisabled(TSFalse);

    // Messages the module sends come the same way, once each.
    pChild->m_arrMessages.clear();
    EXPECT_EQ(pChild->SendMessageW(WM_CHAR, 'B', 0), 77);
    EXPECT_EQ(pChild->m_arrMessages, (std::vector<TSU32>{WM_CHAR}));

    // The child's window goes with its parent's; the child object stays
    // (its creator's reference) and refuses its old window's messages.
    pParent->DeleteWindow();
    EXPECT_FALSE(pChild->IsWindow());
    pChild->m_arrMessages.clear();
    EXPECT_EQ(pChild->MsgProcW(pChildHandle, WM_CHAR, 'C', 0), -1);
    EXPECT_TRUE(pChild->m_arrMessages.empty());

    // Made again, the window installs its procedure again.
    ASSERT_TRUE(pChild->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Again"));
    EXPECT_EQ(pChild->GetHandle()->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(pChild));
    EXPECT_EQ(pChild->SendMessageW(WM_CHAR, 'D', 0), 77);
    pChild->ReleaseReference();
    pParent->ReleaseReference();
}

namespace
{
    // A window of a kind that writes down every message its own procedure
    // gets and says whether it answers the question before a move and
    // handles the report after it itself.
    template <class TKind> class CCreationLog : public TKind
    {
    public:
        CCreationLog(TSBool a_bQuestion, TSBool a_bReport) : m_bQuestion(a_bQuestion), m_bReport(a_bReport) {}
        TSBool HandlesPositionChanging() const override { return m_bQuestion; }
        TSBool HandlesPositionChanged() const override { return m_bReport; }
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            m_arrMessages.push_back(a_u32Message);
            return TKind::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        std::vector<TSU32> m_arrMessages;

    private:
        TSBool const m_bQuestion;
        TSBool const m_bReport;
    };

    // A kind of window made under a parent, and whether it hears a set of
    // messages through its own procedure.
    struct SHearingCase
    {
        char const *   m_pcKind;
        eCGuiWindow2 * m_pWindow;
        TSBool         m_bHears;
    };

    // The messages of a child of the kind made at (3, 4) and then moved to
    // (5, 6).
    template <class TKind>
    std::vector<TSU32> PlacementMessages(eCGuiWindow2 * a_pParent, TSBool a_bQuestion, TSBool a_bReport)
    {
        auto * pChild = new CCreationLog<TKind>(a_bQuestion, a_bReport);
        EXPECT_TRUE(pChild->Create(a_pParent, bCPoint(3, 4), "Child"));
        EXPECT_EQ(pChild->GetPosition(), bCPoint(3, 4));
        pChild->SetPosition(bCPoint(5, 6));
        EXPECT_EQ(pChild->GetPosition(), bCPoint(5, 6));
        std::vector<TSU32> arrOut = pChild->m_arrMessages;
        pChild->ReleaseReference();
        return arrOut;
    }

    std::vector<TSU32> Without(std::vector<TSU32> a_arrMessages, std::vector<TSU32> const & a_arrLeftOut)
    {
        std::erase_if(
            a_arrMessages, [&](TSU32 a_u32Message)
            { return std::find(a_arrLeftOut.begin(), a_arrLeftOut.end(), a_u32Message) != a_arrLeftOut.end(); });
        return a_arrMessages;
    }
} // namespace

TEST_F(GuiGameMessage, APlacementSendsTheQuestionAndTheReportOnlyToAKindThatHandlesThem)
{
    struct SCase
    {
        char const * m_pcKind;
        std::vector<TSU32> (*m_pfnMake)(eCGuiWindow2 *, TSBool, TSBool);
    };
    SCase const aCases[] = {
        {"panel", &PlacementMessages<eCGuiPanel2>},
        {"static", &PlacementMessages<eCGuiStatic2>},
        {"push button", &PlacementMessages<eCGuiPushButton2>},
        {"frame", &PlacementMessages<eCGuiFrame2>},
        {"list control", &PlacementMessages<eCGuiListCtrl2>},
    };
    std::vector<TSU32> const arrQuestion = {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO};
    eCGuiPanel2 *            pParent     = new eCGuiPanel2;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    for (SCase const & Case : aCases)
    {
        std::vector<TSU32> const arrWhole = Case.m_pfnMake(pParent, TSTrue, TSTrue);
        // A kind that handles both hears the question after its creation's
        // messages, then the report, then the moved message the report
        // sends on: at the creation and at the move.
        auto const itAsked = std::search(arrWhole.begin(), arrWhole.end(), arrQuestion.begin(), arrQuestion.end());
        ASSERT_NE(itAsked, arrWhole.end()) << Case.m_pcKind;
        EXPECT_LT(std::find(arrWhole.begin(), arrWhole.end(), WM_CREATE), itAsked) << Case.m_pcKind;
        auto const itReport = std::find(itAsked, arrWhole.end(), WM_WINDOWPOSCHANGED);
        ASSERT_NE(itReport, arrWhole.end()) << Case.m_pcKind;
        EXPECT_LT(itReport, std::find(itReport, arrWhole.end(), WM_MOVE)) << Case.m_pcKind;
        EXPECT_EQ(std::count(arrWhole.begin(), arrWhole.end(), WM_WINDOWPOSCHANGING), 2) << Case.m_pcKind;
        EXPECT_EQ(std::count(arrWhole.begin(), arrWhole.end(), WM_WINDOWPOSCHANGED), 2) << Case.m_pcKind;
        EXPECT_EQ(std::count(arrWhole.begin(), arrWhole.end(), WM_MOVE), 2) << Case.m_pcKind;
        // A kind that leaves one out gets every other message in the same
        // order; the moved and sized messages come either way. The question
        // is left out at the creation and at the move alike.
        std::vector<TSU32> const arrUnasked = Without(arrWhole, arrQuestion);
        EXPECT_EQ(arrUnasked.size(), arrWhole.size() - 4) << Case.m_pcKind;
        EXPECT_EQ(Case.m_pfnMake(pParent, TSFalse, TSTrue), arrUnasked) << Case.m_pcKind;
        EXPECT_EQ(Case.m_pfnMake(pParent, TSTrue, TSFalse), Without(arrWhole, {WM_WINDOWPOSCHANGED})) << Case.m_pcKind;
        EXPECT_EQ(Case.m_pfnMake(pParent, TSFalse, TSFalse), Without(arrUnasked, {WM_WINDOWPOSCHANGED}))
            << Case.m_pcKind;
    }
    pParent->ReleaseReference();
}

TEST_F(GuiGameMessage, OnlyAKindThatMayHandleItHearsTheNoticeOfItsShowingAndEveryKindShowsAndHides)
{
    eCGuiPanel2 * pParent = new eCGuiPanel2;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    auto *             pStaticLog = new CCreationLog<eCGuiStatic2>(TSTrue, TSTrue);
    auto *             pPanelLog  = new CCreationLog<eCGuiPanel2>(TSTrue, TSTrue);
    SHearingCase const aCases[]   = {
          {"static", new eCGuiStatic2, TSFalse},         {"panel", new eCGuiPanel2, TSFalse},
          {"push button", new eCGuiPushButton2, TSTrue}, {"frame", new eCGuiFrame2, TSTrue},
          {"static made from", pStaticLog, TSTrue},      {"panel made from", pPanelLog, TSTrue},
    };
    for (SHearingCase const & Case : aCases)
    {
        ASSERT_TRUE(Case.m_pWindow->Create(pParent, bCPoint(3, 4), "Child")) << Case.m_pcKind;
        EXPECT_EQ(Case.m_pWindow->HearsMessage(Case.m_pWindow->GetHandle(), WM_SHOWWINDOW), Case.m_bHears)
            << Case.m_pcKind;
        // Shown at its creation, hidden and shown again, whether the notice
        // reached it or not.
        EXPECT_TRUE(Case.m_pWindow->IsVisible()) << Case.m_pcKind;
        Case.m_pWindow->SetVisible(TSFalse);
        EXPECT_FALSE(Case.m_pWindow->IsVisible()) << Case.m_pcKind;
        Case.m_pWindow->SetVisible(TSTrue);
        EXPECT_TRUE(Case.m_pWindow->IsVisible()) << Case.m_pcKind;
    }
    // A kind made from the static or the panel gets the notice at its
    // creation's showing and at each change after it, after its creation.
    for (auto const * pLog : {&pStaticLog->m_arrMessages, &pPanelLog->m_arrMessages})
    {
        EXPECT_EQ(std::count(pLog->begin(), pLog->end(), WM_SHOWWINDOW), 3);
        EXPECT_LT(std::find(pLog->begin(), pLog->end(), WM_CREATE),
                  std::find(pLog->begin(), pLog->end(), WM_SHOWWINDOW));
    }
    for (SHearingCase const & Case : aCases)
        Case.m_pWindow->ReleaseReference();
    pParent->ReleaseReference();
}

TEST_F(GuiGameMessage, OnlyAKindThatMayHandleThemHearsItsPaintMessagesAndTheClientAreasQuestion)
{
    eCGuiPanel2 * pParent = new eCGuiPanel2;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    pParent->SetSize(bCPoint(200, 200));
    auto * pStaticLog = new CCreationLog<eCGuiStatic2>(TSTrue, TSTrue);
    auto * pPanelLog  = new CCreationLog<eCGuiPanel2>(TSTrue, TSTrue);
    // The plain static and panel paint, answer the client area's question
    // and cancel their modes through the module's procedure alone; every
    // other kind, and a class made from either, may handle them itself.
    SHearingCase const aCases[] = {
        {"static", new eCGuiStatic2, TSFalse},         {"panel", new eCGuiPanel2, TSFalse},
        {"push button", new eCGuiPushButton2, TSTrue}, {"frame", new eCGuiFrame2, TSTrue},
        {"list control", new eCGuiListCtrl2, TSTrue},  {"static made from", pStaticLog, TSTrue},
        {"panel made from", pPanelLog, TSTrue},
    };
    for (SHearingCase const & Case : aCases)
    {
        ASSERT_TRUE(Case.m_pWindow->Create(pParent, bCPoint(3, 4), "Child")) << Case.m_pcKind;
        IRKGuiWnd2 * pHandle = Case.m_pWindow->GetHandle();
        for (TSU32 u32Message : {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_NCCALCSIZE, WM_CANCELMODE})
            EXPECT_EQ(Case.m_pWindow->HearsMessage(pHandle, u32Message), Case.m_bHears)
                << Case.m_pcKind << " " << std::hex << u32Message;
        // Every other message is heard as before.
        EXPECT_TRUE(Case.m_pWindow->HearsMessage(pHandle, WM_MOUSEMOVE)) << Case.m_pcKind;
    }
    // A kind that hears them gets them in the paint's order: the child's
    // paint, its background inside it, its frame after.
    pStaticLog->m_arrMessages.clear();
    pPanelLog->m_arrMessages.clear();
    pParent->GetHandle()->SendMessageW(WM_PAINT, 0, 0);
    std::vector<TSU32> const arrPaint = {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT};
    for (auto const * pLog : {&pStaticLog->m_arrMessages, &pPanelLog->m_arrMessages})
    {
        std::vector<TSU32> arrSeen;
        std::copy_if(pLog->begin(), pLog->end(), std::back_inserter(arrSeen),
                     [&](TSU32 a_u32Message)
                     { return std::find(arrPaint.begin(), arrPaint.end(), a_u32Message) != arrPaint.end(); });
        EXPECT_EQ(arrSeen, arrPaint);
    }
    // A change of size asks the client area of a kind that hears it before
    // the sized message; every kind's client area follows the new size by
    // as much as the window (its frame stays as it was).
    auto const Frame = [](eCGuiWindow2 * a_pWindow)
    {
        bCRect Client(0, 0, 0, 0), Window(0, 0, 0, 0);
        a_pWindow->GetHandle()->GetClientRect(Client);
        a_pWindow->GetHandle()->GetWindowRect(Window);
        return Window.GetMagnitude() - Client.GetMagnitude();
    };
    pStaticLog->m_arrMessages.clear();
    pPanelLog->m_arrMessages.clear();
    for (SHearingCase const & Case : aCases)
    {
        bCPoint const Before = Frame(Case.m_pWindow);
        Case.m_pWindow->SetSize(bCPoint(40, 30));
        EXPECT_EQ(Case.m_pWindow->GetSize(), bCPoint(40, 30)) << Case.m_pcKind;
        EXPECT_EQ(Frame(Case.m_pWindow), Before) << Case.m_pcKind;
        Case.m_pWindow->SetSize(bCPoint(70, 50));
        EXPECT_EQ(Frame(Case.m_pWindow), Before) << Case.m_pcKind;
    }
    for (auto const * pLog : {&pStaticLog->m_arrMessages, &pPanelLog->m_arrMessages})
    {
        auto const itAsked = std::find(pLog->begin(), pLog->end(), WM_NCCALCSIZE);
        ASSERT_NE(itAsked, pLog->end());
        EXPECT_LT(itAsked, std::find(itAsked, pLog->end(), WM_SIZE));
    }
    // The cancel of the parent's modes goes on to every child: a kind that
    // hears it gets it once.
    pStaticLog->m_arrMessages.clear();
    pPanelLog->m_arrMessages.clear();
    pParent->GetHandle()->SendMessageW(WM_CANCELMODE, 0, 0);
    for (auto const * pLog : {&pStaticLog->m_arrMessages, &pPanelLog->m_arrMessages})
        EXPECT_EQ(std::count(pLog->begin(), pLog->end(), WM_CANCELMODE), 1);
    for (SHearingCase const & Case : aCases)
        Case.m_pWindow->ReleaseReference();
    pParent->ReleaseReference();
}
