// Tool tips: tool records, relayed and taken-over messages, the delay, the
// placement and the sizing, and the ends of windows and groups.

#include "panelkit/ts_tooltip.h"

#include "bedrock/math/ts_rect.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    // Each test drives a tool tip window by message and reads the result from the window, the
    // message log, the recording device or the owner's notifications. Time is the m_u32Now
    // counter, so a delay passes only when a test adds to it, and the tests then relay another
    // message before they look at the tip. The tool window sits at 50, 40 in an owner of 400 by
    // 300, and placement checks depend on these numbers.
    class ToolTipTest : public CGuiTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up must come first: the services, the module and the log used below
            // belong to it.
            CGuiTest::SetUp();
            // With no delay set by message, the tip waits this 300; later tests rely on that
            // number.
            m_Services.SetDoubleClickTime(300);
            m_pOwner  = Make("owner", nullptr, 0, 0, 400, 300);
            m_pTool   = Make("tool", m_pOwner, 50, 40, 200, 100, WS_CHILD | WS_VISIBLE);
            m_pTipWnd = MakeTip();
            // The cast is unchecked, so the window class named in MakeTip must yield a CRKToolTip.
            // The pointer is of use only while m_pTipWnd exists.
            m_pTip    = static_cast<CRKToolTip *>(Impl(m_pTipWnd));
            // Drops what was logged while the windows were created, so that a trace holds only
            // what the test caused.
            m_pLog->Clear();
            // Collects the codes of notifications sent to the owner. The code is copied during the
            // call because the record behind the LPARAM belongs to the sender, and the empty
            // optional supplies no answer in place of the usual one.
            m_pLog->m_fnHook = [this](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM,
                                      LPARAM a_lParam) -> std::optional<LRESULT>
            {
                if (a_pWnd == m_pOwner && a_u32Message == WM_NOTIFY)
                    m_arrNotes.push_back(reinterpret_cast<tagUI_NMHDR const *>(a_lParam)->code);
                return std::nullopt;
            };
        }

        // The tip gets the owner as parent and the log as its message procedure. Each tip made
        // here is logged under the same name, "tip", so a trace can't tell two of them apart.
        IRKGuiWnd2 * MakeTip(TSU32 a_u32Style = 0)
        {
            IRKGuiWnd2 * pTip =
                m_pModule->CreateWindowExW(m_pLog.get(), WS_EX_TOPMOST, u"ToolTip", u"", WS_POPUP | a_u32Style, 0, 0,
                                           100, 100, m_pOwner, 0, nullptr, 0);
            m_pLog->SetName(pTip, "tip");
            return pTip;
        }

        // The defaults describe a 50 by 50 tool in the second record size, which carries lParam.
        // The 77 is a marker that tests look for when they read a tool back.
        tagUI_TTTOOLINFOW Record(IRKGuiWnd2 * a_pWnd, std::uintptr_t a_Id, tagRECT a_Rect = {0, 0, 50, 50},
                                 TSWChar const * a_pText = u"Hello", TSU32 a_u32Flags = 0,
                                 TSU32 a_u32Size = RK_TTTOOLINFO_V2_SIZE)
        {
            tagUI_TTTOOLINFOW Info = {};
            Info.cbSize            = a_u32Size;
            Info.uFlags            = a_u32Flags;
            Info.hwnd              = a_pWnd;
            Info.uId               = a_Id;
            Info.rect              = a_Rect;
            Info.lpszText          = a_pText;
            Info.lParam            = 77;
            return Info;
        }

        // Passes the record by address and not as a copy, since the query messages write their
        // answer into it. The WPARAM is the index for an enumeration and the on or off switch for
        // tracking.
        LRESULT Tool(TSU32 a_u32Message, tagUI_TTTOOLINFOW & a_Info, WPARAM a_wParam = 0)
        {
            return m_pTipWnd->SendMessageW(a_u32Message, a_wParam, reinterpret_cast<LPARAM>(&a_Info));
        }

        // Returns 1 when the tool is there afterwards, also if it was there before, and 0 when it
        // is refused.
        LRESULT Add(IRKGuiWnd2 * a_pWnd, std::uintptr_t a_Id, tagRECT a_Rect = {0, 0, 50, 50},
                    TSWChar const * a_pText = u"Hello", TSU32 a_u32Flags = 0)
        {
            tagUI_TTTOOLINFOW Info = Record(a_pWnd, a_Id, a_Rect, a_pText, a_u32Flags);
            return Tool(TTM_ADDTOOLW, Info);
        }

        // Tells the tip about a message without sending it to the window itself. This is how a
        // host serves tools whose window procedure is not taken over.
        void Relay(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
        {
            tagUI_MSG Msg = {a_pWnd, a_u32Message, a_wParam, a_lParam};
            m_pTipWnd->SendMessageW(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Msg));
        }

        // The point is in the coordinates of a_pWnd, as in a real mouse message, and a_wKeys
        // carries the button and key flags.
        void Move(IRKGuiWnd2 * a_pWnd, TSI32 a_iX, TSI32 a_iY, WPARAM a_wKeys = 0)
        {
            Relay(a_pWnd, WM_MOUSEMOVE, a_wKeys, MAKELPARAM(a_iX, a_iY));
        }

        // The notification codes the owner received since the last call,
        // read while each record lived.
        std::vector<TSI32> Notes() { return std::exchange(m_arrNotes, {}); }

        tagRECT TipRect()
        {
            tagRECT Rect;
            m_pTipWnd->GetWindowRect(Rect);
            return Rect;
        }

        // The move starts the wait, the clock then advances by exactly the delay, and the relayed
        // paint lets the tip notice it. It needs an active tip and a tool of m_pTool that covers
        // 10, 10.
        void ShowAfterDelay()
        {
            Move(m_pTool, 10, 10);
            m_u32Now += m_pTip->GetInitialDelay();
            Relay(m_pTool, WM_PAINT);
        }

        std::vector<TSI32> m_arrNotes;
        IRKGuiWnd2 *       m_pOwner  = nullptr;
        IRKGuiWnd2 *       m_pTool   = nullptr;
        IRKGuiWnd2 *       m_pTipWnd = nullptr;
        CRKToolTip *       m_pTip    = nullptr;
    };
} // namespace

TEST_F(ToolTipTest, ToolsAreAddedOncePerWindowAndIdentifier)
{
    EXPECT_EQ(Add(m_pTool, 1), 1);
    // A second add with the same window and identifier succeeds but changes nothing, so the count
    // stays at 1.
    EXPECT_EQ(Add(m_pTool, 1, {5, 5, 6, 6}, u"Other"), 1);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(Add(m_pTool, 2), 1);
    // The identifier alone is not the key: 1 on the owner is a different tool from 1 on the tool
    // window.
    EXPECT_EQ(Add(m_pOwner, 1), 1);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 3);

    // The existing tool kept its first description.
    tagUI_TTTOOLINFOW Info = Record(m_pTool, 1, {0, 0, 0, 0}, nullptr);
    // Cleared first, so that the 77 found below must have come from the tip.
    Info.lParam            = 0;
    EXPECT_EQ(Tool(TTM_GETTOOLINFOW, Info), 1);
    EXPECT_TRUE(bCRect(Info.rect) == bCRect(0, 0, 50, 50));
    EXPECT_EQ(Info.lParam, 77);
    // The query passed no text pointer, and none is handed out in its place.
    EXPECT_EQ(Info.lpszText, nullptr);
    Info.rect = {1, 2, 3, 4};
    Tool(TTM_NEWTOOLRECTW, Info);
    Info.rect = {};
    Tool(TTM_GETTOOLINFOW, Info);
    EXPECT_TRUE(bCRect(Info.rect) == bCRect(1, 2, 3, 4));

    // Enumeration runs through every group's tools; the first form of the
    // record carries no value.
    std::vector<std::uintptr_t> arrIds;
    // The index runs over the tools of both windows, and the first index past the end answers 0,
    // here 3.
    for (WPARAM Index = 0;; ++Index)
    {
        tagUI_TTTOOLINFOW Enum = Record(nullptr, 0, {}, nullptr, 0, RK_TTTOOLINFO_V1_SIZE);
        // A marker the tip must leave alone, because a record of the first size ends before
        // lParam.
        Enum.lParam            = -1;
        if (!Tool(TTM_ENUMTOOLSW, Enum, Index))
            break;
        EXPECT_EQ(Enum.lParam, -1);
        arrIds.push_back(Enum.uId);
    }
    // Sorted so that the check doesn't depend on the order of enumeration. Identifier 1 appears
    // twice, once for each window.
    std::sort(arrIds.begin(), arrIds.end());
    EXPECT_EQ(arrIds, (std::vector<std::uintptr_t>{1, 1, 2}));

    tagUI_TTTOOLINFOW Gone = Record(m_pTool, 2);
    Tool(TTM_DELTOOLW, Gone);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(Tool(TTM_GETTOOLINFOW, Gone), 0);
}

TEST_F(ToolTipTest, RecordsOfOtherSizesAndWindowsOfNoModuleAreRefused)
{
    // None of these is an accepted record size. The takeover flag is set so that an add that got
    // halfway would show as a changed procedure.
    for (TSU32 u32Size : {0u, 36u, 40u, 44u, 48u, RK_TTTOOLINFO_V1_SIZE + 4, RK_TTTOOLINFO_V3_SIZE + 8})
    {
        tagUI_TTTOOLINFOW Info = Record(m_pTool, 1, {0, 0, 50, 50}, u"x", TTF_SUBCLASS, u32Size);
        EXPECT_EQ(Tool(TTM_ADDTOOLW, Info), 0) << u32Size;
    }
    // No empty group was left behind, and the procedure was never taken.
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 0);
    EXPECT_EQ(m_pTool->GetMsgProc(), m_pLog.get());
    tagUI_TTTOOLINFOW Enum = Record(nullptr, 0);
    EXPECT_EQ(Tool(TTM_ENUMTOOLSW, Enum, 0), 0);
    // A null record is refused as well.
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_ADDTOOLW, 0, 0), 0);

    // Windows that are not this module's: garbage, and a window whose module
    // ended.
    static int s_iNotAWindow = 0;
    // The address is readable memory but no object lives there, so a virtual call through it would
    // be undefined. The refusal has to rest on the pointer value.
    EXPECT_EQ(Add(reinterpret_cast<IRKGuiWnd2 *>(&s_iNotAWindow), 1), 0);
    CRKWnd * pForeign = g_RKNewObject<CRKWnd>();
    // The test's own reference keeps the object alive through unregistering and detaching, so the
    // add sees a live window that has no module.
    pForeign->AddRef();
    Module()->UnregisterWindow(pForeign);
    pForeign->DetachFromModule();
    EXPECT_EQ(Add(pForeign, 1), 0);
    pForeign->Release();

    // Each accepted size: the second and third carry the value.
    for (TSU32 u32Size : {RK_TTTOOLINFO_V1_SIZE, RK_TTTOOLINFO_V2_SIZE, RK_TTTOOLINFO_V3_SIZE})
    {
        // The size doubles as the identifier, which makes three separate tools out of the loop.
        tagUI_TTTOOLINFOW Info = Record(m_pTool, u32Size, {0, 0, 1, 1}, u"x", 0, u32Size);
        EXPECT_EQ(Tool(TTM_ADDTOOLW, Info), 1) << u32Size;
        // Read back in the largest size, so that lParam can be returned whatever size the tool was
        // added with. For the first size it comes back as 0, not 77.
        tagUI_TTTOOLINFOW Back = Record(m_pTool, u32Size, {}, nullptr, 0, RK_TTTOOLINFO_V3_SIZE);
        Back.lParam            = 0;
        EXPECT_EQ(Tool(TTM_GETTOOLINFOW, Back), 1);
        EXPECT_EQ(Back.lParam, u32Size == RK_TTTOOLINFO_V1_SIZE ? 0 : 77);
    }
    // A record of a wrong size names no tool: it neither changes nor removes
    // one.
    tagUI_TTTOOLINFOW Bad = Record(m_pTool, RK_TTTOOLINFO_V1_SIZE, {9, 9, 9, 9}, u"x", 0, 36);
    Tool(TTM_SETTOOLINFOW, Bad);
    Tool(TTM_DELTOOLW, Bad);
    EXPECT_EQ(Tool(TTM_GETTOOLINFOW, Bad), 0);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(ToolTipTest, TipWaitsTheDelayThenShowsBesideTheTrackedPointFittedToItsText)
{
    ASSERT_EQ(Add(m_pTool, 1, {0, 0, 50, 50}, u"Hello"), 1);
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    // The tip is placed from this point and not from the mouse position in the moves that follow.
    m_pTipWnd->SendMessageW(TTM_TRACKPOSITION, 0, MAKELPARAM(100, 80));
    Move(m_pTool, 10, 10);
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Waiting);
    // One short of the delay of 500: the tip is still hidden. The next step reaches 500 exactly,
    // and that is enough to show it.
    m_u32Now += 499;
    Relay(m_pTool, WM_PAINT);
    EXPECT_FALSE(m_pTipWnd->IsWindowVisible());
    m_u32Now += 1;
    Relay(m_pTool, WM_PAINT);
    EXPECT_TRUE(m_pTipWnd->IsWindowVisible());
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Shown);
    EXPECT_EQ(Notes(), (std::vector<TSI32>{TTN_SHOW}));
    // The corner lies 15 right of and below the tracked point: 100 + 15 = 115 and 80 + 15 = 95.
    // The text makes the tip 40 wide and 16 high, which gives 155 and 111.
    EXPECT_TRUE(bCRect(TipRect()) == bCRect(115, 95, 155, 111));
    // Shown without taking the activation or the focus.
    EXPECT_NE(m_pModule->GetActiveWindow(), m_pTipWnd);
    // Both calls answer null, so a tip can't be given the focus or the activation by an explicit
    // request either.
    EXPECT_EQ(m_pTipWnd->SetFocus(), nullptr);
    EXPECT_EQ(m_pTipWnd->SetActiveWindow(), nullptr);

    // The tip draws the tool's text and is transparent to the pointer.
    m_pDevice->Clear();
    m_pTipWnd->SendMessageW(WM_PAINT, 0, 0);
    std::vector<SDeviceCall> arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].m_strText, u"Hello");
    EXPECT_TRUE(m_pTip->IsTransparent());

    // Near the owner's right and bottom edges it flips to the other side.
    m_pTipWnd->SendMessageW(TTM_TRACKPOSITION, 0, MAKELPARAM(380, 290));
    // Beside the point the tip would reach 380 + 15 + 40 = 435 and 290 + 15 + 16 = 321, past the
    // owner's 400 and 300. It therefore ends at the point itself, without the gap: 380 - 40 = 340
    // and 290 - 16 = 274.
    EXPECT_TRUE(bCRect(TipRect()) == bCRect(340, 274, 380, 290));
}

TEST_F(ToolTipTest, DelayKindsAndUnsupportedQueries)
{
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_INITIAL, 1234);
    EXPECT_EQ(m_pTip->GetInitialDelay(), 1234u);
    // The other two delay kinds are accepted but leave the initial delay as it was.
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_AUTOPOP, 7);
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_RESHOW, 7);
    EXPECT_EQ(m_pTip->GetInitialDelay(), 1234u);
    // The automatic kind ignores its value of 99 and goes back to the double-click time.
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 99);
    EXPECT_EQ(m_pTip->GetInitialDelay(), 300u);
    // Moves the delay away from 300 first; otherwise the reset by -1 in the next step could not be
    // seen.
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_INITIAL, 1234);
    m_pTipWnd->SendMessageW(TTM_SETDELAYTIME, TTDT_INITIAL, -1);
    EXPECT_EQ(m_pTip->GetInitialDelay(), 300u);
    for (TSU32 u32Message : {TTM_GETDELAYTIME, TTM_WINDOWFROMPOINT, TTM_GETBUBBLESIZE, TTM_ADJUSTRECT, TTM_SETTITLEA,
                             TTM_SETTITLEW, TTM_HITTESTW})
        EXPECT_EQ(m_pTipWnd->SendMessageW(u32Message, 0, 0), 0) << u32Message;
    // No maximum width is kept: setting 50 answers -1, and so does asking for it afterwards.
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_SETMAXTIPWIDTH, 0, 50), -1);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETMAXTIPWIDTH, 0, 0), -1);
}

TEST_F(ToolTipTest, TheTipHidesForButtonsLeavingDeactivationAndHiddenToolWindows)
{
    ASSERT_EQ(Add(m_pTool, 1), 1);
    // Each case names one action that must hide a visible tip; the name identifies the case when a
    // check fails.
    struct SCase
    {
        char const *          m_pcName;
        std::function<void()> m_fnHide;
    };
    for (SCase const & Case :
         {
             // The point is still on the tool, so the key flags alone hide the tip, here and in
             // the next case.
             SCase{"left button held", [&] { Move(m_pTool, 10, 10, MK_LBUTTON); }},
             SCase{"shift held", [&] { Move(m_pTool, 10, 10, MK_SHIFT); }},
             SCase{"off the tools", [&] { Move(m_pTool, 60, 10); }},
             SCase{"leaving the window", [&] { Relay(m_pTool, WM_MOUSELEAVE); }},
             SCase{"tool window hidden", [&] { Relay(m_pTool, WM_SHOWWINDOW, 0); }},
             SCase{"deactivated", [&] { m_pTipWnd->SendMessageW(TTM_ACTIVATE, 0, 0); }},
             SCase{"popped", [&] { m_pTipWnd->SendMessageW(TTM_POP, 0, 0); }},
             SCase{"a window without tools", [&] { Move(m_pOwner, 10, 10); }},
         })
    {
        // Needed in each round, because the deactivated case leaves the tip inactive and no later
        // tip would show.
        m_pTipWnd->SendMessageW(TTM_ACTIVATE, 1, 0);
        ShowAfterDelay();
        ASSERT_TRUE(m_pTipWnd->IsWindowVisible()) << Case.m_pcName;
        // Throws away the show notification, so that the check below sees only what hiding sent.
        Notes();
        Case.m_fnHide();
        EXPECT_FALSE(m_pTipWnd->IsWindowVisible()) << Case.m_pcName;
        EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Hidden) << Case.m_pcName;
        EXPECT_EQ(Notes(), (std::vector<TSI32>{TTN_POP})) << Case.m_pcName;
    }
    // While inactive, moves are ignored; button messages change nothing.
    m_pTipWnd->SendMessageW(TTM_ACTIVATE, 0, 0);
    Move(m_pTool, 10, 10);
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Hidden);
    m_pTipWnd->SendMessageW(TTM_ACTIVATE, 1, 0);
    Move(m_pTool, 10, 10);
    // A relayed button message doesn't end the wait, although a move with the button held hides a
    // visible tip.
    Relay(m_pTool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Waiting);
    // Pop up shows at once.
    m_pTipWnd->SendMessageW(TTM_POPUP, 0, 0);
    EXPECT_TRUE(m_pTipWnd->IsWindowVisible());
}

TEST_F(ToolTipTest, WholeWindowToolsAndTheCurrentTool)
{
    IRKGuiWnd2 * pChild = Make("child", m_pTool, 100, 20, 30, 30, WS_CHILD | WS_VISIBLE);
    ASSERT_EQ(Add(m_pTool, 5, {0, 0, 10, 10}, u"corner"), 1);
    // With TTF_IDISHWND the identifier is the child window itself, and its rectangle counts in
    // place of the empty one in the record.
    ASSERT_EQ(Add(m_pTool, reinterpret_cast<std::uintptr_t>(pChild), {}, u"child", TTF_IDISHWND), 1);
    tagUI_TTTOOLINFOW Current = Record(nullptr, 0, {}, nullptr);
    EXPECT_EQ(Tool(TTM_GETCURRENTTOOLW, Current), 0);
    // The child's whole rectangle, in the tool window's coordinates.
    for (tagPOINT Point : {tagPOINT{100, 20}, tagPOINT{129, 49}})
    {
        Move(m_pTool, Point.x, Point.y);
        EXPECT_EQ(m_pTip->GetCurrentText(), bCUnicodeString(u"child")) << Point.x;
    }
    Move(m_pTool, 130, 20);
    EXPECT_TRUE(m_pTip->GetCurrentText().IsEmpty());
    EXPECT_EQ(Tool(TTM_GETCURRENTTOOLW, Current), 0);
    // Likewise the last point inside the corner tool, whose right and bottom edges at 10 are
    // excluded.
    Move(m_pTool, 9, 9);
    EXPECT_EQ(Tool(TTM_GETCURRENTTOOLW, Current), 1);
    EXPECT_EQ(Current.uId, 5u);
    EXPECT_EQ(Current.hwnd, m_pTool);
    // Deleting a tool before the current one keeps the same tool current.
    Add(m_pTool, 6, {0, 0, 10, 10}, u"hidden behind 5");
    tagUI_TTTOOLINFOW Five = Record(m_pTool, 5);
    // Tools 5 and 6 share one rectangle. With 5 gone, the next move to the same point finds 6.
    Tool(TTM_DELTOOLW, Five);
    Move(m_pTool, 9, 9);
    EXPECT_EQ(Tool(TTM_GETCURRENTTOOLW, Current), 1);
    EXPECT_EQ(Current.uId, 6u);
    // A current tool exists here, so the 0 comes from the null record.
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETCURRENTTOOLW, 0, 0), 0);

    // The 8-bit forms widen their text.
    tagUI_TTTOOLINFOA Narrow = {};
    Narrow.cbSize            = RK_TTTOOLINFO_V1_SIZE;
    Narrow.hwnd              = m_pOwner;
    Narrow.uId               = 1;
    Narrow.rect              = {0, 0, 10, 10};
    // The byte E9 becomes the single character U+00E9, each byte turning into the code point of
    // the same value.
    Narrow.lpszText          = "caf\xE9";
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&Narrow)), 1);
    Move(m_pOwner, 1, 1);
    EXPECT_EQ(m_pTip->GetCurrentText(), bCUnicodeString(u"caf\u00E9"));
}

TEST_F(ToolTipTest, TrackingToolsMoveTheTipWithThePointer)
{
    tagUI_TTTOOLINFOW Info = Record(m_pTool, 1, {0, 0, 200, 100}, u"track", TTF_TRACK);
    ASSERT_EQ(Tool(TTM_ADDTOOLW, Info), 1);
    Move(m_pTool, 20, 30);
    // The TTF_TRACK flag alone doesn't move the tracked point; tracking has to be switched on by
    // message first.
    EXPECT_EQ(m_pTip->GetTrackedPoint().x, 0);
    Tool(TTM_TRACKACTIVATE, Info, 1);
    Move(m_pTool, 20, 30);
    // In the root's coordinates: the tool window sits at 50, 40.
    EXPECT_EQ(m_pTip->GetTrackedPoint().x, 70);
    EXPECT_EQ(m_pTip->GetTrackedPoint().y, 70);
    Tool(TTM_TRACKACTIVATE, Info, 0);
    Move(m_pTool, 40, 30);
    // Had tracking still been on, x would now be 50 + 40 = 90.
    EXPECT_EQ(m_pTip->GetTrackedPoint().x, 70);
}

TEST_F(ToolTipTest, TakingOverAProcedureRelaysAndGivesItBack)
{
    IRKGuiWnd2 * pOther = Make("other", m_pOwner, 0, 200, 50, 50, WS_CHILD | WS_VISIBLE);
    ASSERT_EQ(Add(m_pTool, 1, {0, 0, 50, 50}, u"sub", TTF_SUBCLASS), 1);
    ASSERT_EQ(Add(pOther, 1, {0, 0, 50, 50}, u"plain"), 1);
    // The procedure now in place belongs to the tip's group for this window. The second window's
    // tool doesn't ask for a takeover, so its procedure stays.
    IRKGuiMsgProc2 * pGroup = m_pTool->GetMsgProc();
    EXPECT_NE(pGroup, m_pLog.get());
    EXPECT_EQ(pOther->GetMsgProc(), m_pLog.get());

    // The window's messages reach the tip first, then its own procedure,
    // whose answer comes back.
    m_pLog->Clear();
    EXPECT_EQ(m_pTool->SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)), -1);
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Waiting);
    EXPECT_EQ(m_pLog->Trace({WM_MOUSEMOVE, TTM_RELAYEVENT}), (std::vector<std::string>{"tip:0x407", "tool:0x200"}));
    m_u32Now += 300;
    // Sent to the window and not relayed by the test: the group's procedure passes it on, and with
    // the 300 over the tip shows.
    m_pTool->SendMessageW(WM_PAINT, 0, 0);
    EXPECT_TRUE(m_pTipWnd->IsWindowVisible());

    // A window taken over without a procedure of its own gets its default.
    IRKGuiWnd2 * pBare = Make("bare", m_pOwner, 0, 250, 50, 50, WS_CHILD | WS_VISIBLE, 0, false);
    ASSERT_EQ(Add(pBare, 1, {0, 0, 50, 50}, u"bare", TTF_SUBCLASS), 1);
    EXPECT_NE(pBare->GetMsgProc(), nullptr);
    // The point lies in the window, which covers 0, 250 to 50, 300 in the owner, and the answer is
    // the default one for a hit test.
    EXPECT_EQ(pBare->SendMessageW(WM_NCHITTEST, 0, MAKELPARAM(5, 255)), HTCLIENT);

    // The last tool that wants the takeover gone, the procedure comes back;
    // a window never taken over keeps its own.
    tagUI_TTTOOLINFOW Info = Record(m_pTool, 1, {0, 0, 50, 50}, u"sub", 0);
    // The same tool without the takeover flag: changing a tool's flags gives the procedure back
    // just as deleting the tool does.
    Tool(TTM_SETTOOLINFOW, Info);
    EXPECT_EQ(m_pTool->GetMsgProc(), m_pLog.get());
    Info.uFlags = TTF_SUBCLASS;
    Tool(TTM_SETTOOLINFOW, Info);
    EXPECT_NE(m_pTool->GetMsgProc(), m_pLog.get());
    Tool(TTM_DELTOOLW, Info);
    EXPECT_EQ(m_pTool->GetMsgProc(), m_pLog.get());
    tagUI_TTTOOLINFOW Plain = Record(pOther, 1);
    Tool(TTM_DELTOOLW, Plain);
    EXPECT_EQ(pOther->GetMsgProc(), m_pLog.get());
    // Only the bare window's tool is left. It is kept on purpose, so that the tip ends while a
    // takeover is still in force.
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 1);

    // The tip's end gives every procedure back.
    m_pModule->DestroyWnd(m_pTipWnd);
    // Null is what the window had before the takeover.
    EXPECT_EQ(pBare->GetMsgProc(), nullptr);
}

TEST_F(ToolTipTest, AToolWindowEndingThroughItsTakenOverProcedureLeavesNothingBehind)
{
    ASSERT_EQ(Add(m_pTool, 1, {0, 0, 50, 50}, u"sub", TTF_SUBCLASS), 1);
    // A second tool in the same group without a takeover of its own; it has to go together with
    // the first.
    ASSERT_EQ(Add(m_pTool, 2, {60, 0, 90, 50}, u"sub", 0), 1);
    Move(m_pTool, 10, 10);
    m_pLog->Clear();
    // WM_DESTROY passes the group's procedure, which relays it and so removes
    // the group while its own call runs; the window's own procedure still
    // gets the message.
    m_pModule->DestroyWnd(m_pTool);
    // The window is gone, so the fixture's pointer must not be used again.
    m_pTool = nullptr;
    // Each message reaches the window's own procedure exactly once, although the group is removed
    // in between.
    EXPECT_EQ(m_pLog->Trace({WM_DESTROY, WM_NCDESTROY}), (std::vector<std::string>{"tool:0x2", "tool:0x82"}));
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 0);
    tagUI_TTTOOLINFOW Current = Record(nullptr, 0);
    EXPECT_EQ(Tool(TTM_GETCURRENTTOOLW, Current), 0);

    // Relayed by the host for a window whose procedure was taken over: the
    // procedure comes back.
    IRKGuiWnd2 * pOther = Make("other", m_pOwner, 0, 200, 50, 50, WS_CHILD | WS_VISIBLE);
    ASSERT_EQ(Add(pOther, 1, {0, 0, 50, 50}, u"sub", TTF_SUBCLASS), 1);
    // Only the tip hears of this message; the window itself lives on, which is why its procedure
    // can be checked afterwards.
    Relay(pOther, WM_DESTROY);
    EXPECT_EQ(pOther->GetMsgProc(), m_pLog.get());
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 0);

    // A window that ends without anyone relaying it is never touched again;
    // its tools can still be removed by name.
    IRKGuiWnd2 * pQuiet = Make("quiet", m_pOwner, 0, 250, 50, 50, WS_CHILD | WS_VISIBLE);
    ASSERT_EQ(Add(pQuiet, 1), 1);
    m_pModule->DestroyWnd(pQuiet);
    // The pointer now names a destroyed window and may only be compared, not called through. No
    // wait starts, although the point would lie on the tool.
    Move(pQuiet, 10, 10);
    EXPECT_EQ(m_pTip->GetState(), CRKToolTip::EState_Hidden);
    tagUI_TTTOOLINFOW Quiet = Record(pQuiet, 1);
    // The tool is found by the stored pointer value and identifier, which needs no living window.
    Tool(TTM_DELTOOLW, Quiet);
    EXPECT_EQ(m_pTipWnd->SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(ToolTipTest, TwoTipsOnOneWindowLeaveInEitherOrder)
{
    IRKGuiWnd2 * pSecond = MakeTip();
    ASSERT_EQ(Add(m_pTool, 1, {0, 0, 50, 50}, u"first", TTF_SUBCLASS), 1);
    tagUI_TTTOOLINFOW Info = Record(m_pTool, 1, {0, 0, 50, 50}, u"second", TTF_SUBCLASS);
    // The second takeover sits on top of the first: a message would pass the second group, then
    // the first, then the window's own procedure.
    ASSERT_EQ(pSecond->SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    // The first tip leaves from below the second: the second now calls the
    // window's own procedure directly.
    m_pModule->DestroyWnd(m_pTipWnd);
    m_pTipWnd = nullptr;
    m_pLog->Clear();
    m_pTool->SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    // A single relay is left, and it comes from the second tip, since both tips are logged as
    // "tip".
    EXPECT_EQ(m_pLog->Trace({WM_MOUSEMOVE, TTM_RELAYEVENT}), (std::vector<std::string>{"tip:0x407", "tool:0x200"}));
    m_pModule->DestroyWnd(pSecond);
    // The second tip gives back the window's own procedure and not the first tip's, which no
    // longer exists.
    EXPECT_EQ(m_pTool->GetMsgProc(), m_pLog.get());
}

TEST_F(ToolTipTest, BalloonTipsPaintTheirBackground)
{
    IRKGuiWnd2 * pBalloon = MakeTip(TTS_BALLOON);
    // The low 16 bits hold the styles of the window class; WS_POPUP lies above them and is masked
    // out.
    EXPECT_EQ(pBalloon->GetStyle() & 0xFFFF, TTS_BALLOON);
    auto * pImage = g_RKNewObject<CTestBitmap>("balloon");
    // The test's own reference keeps the image alive for the pointer comparison below, until the
    // Release at the end.
    pImage->AddRef();
    for (IRKGuiWnd2 * pWnd : {m_pTipWnd, pBalloon})
        Impl(pWnd)->GetElementAt(CRKToolTip::BalloonElement)->SetStateImage(0, pImage);
    for (IRKGuiWnd2 * pWnd : {m_pTipWnd, pBalloon})
    {
        // Shown directly, without a tool or a delay, because only the painting matters here.
        pWnd->ShowWindow(true);
        m_pDevice->Clear();
        pWnd->SendMessageW(WM_PAINT, 0, 0);
        std::vector<SDeviceCall> arrImages = m_pDevice->Calls("DrawImage", "bitmap");
        bool                     bBalloon  = std::any_of(arrImages.begin(), arrImages.end(),
                                                         [&](SDeviceCall const & a_Call)
                                                         { return a_Call.m_pObject == static_cast<IRKGuiBitmap2 *>(pImage); });
        EXPECT_EQ(bBalloon, pWnd == pBalloon);
    }
    m_pModule->DestroyWnd(pBalloon);
    pImage->Release();
}
