/*
 * Drives the control wrappers and checks both the messages they send and the answers they give
 * back. Table cases run on a logging wrapper whose answer hook replies in place of the window, so
 * the message number and both parameters can be compared exactly. The other tests mostly use real
 * control windows, so that state such as items, ranges and tools has to survive a round trip. A
 * test that reads the log clears it after its setup, because creating and filling a window may log
 * messages too.
 */
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_guitooltip.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "ts_guitesting.h"
#include "winframe/ts_controls.h"

namespace
{
    // One row of a RunCases table. The call takes the base CFXWnd, so rows for every control share
    // this one type, and the lambda casts back to the control it needs.
    struct SSendCase
    {
        char const *                  m_pcName;
        std::function<void(CFXWnd &)> m_fnCall;
        SSentMessage                  m_Expected;
    };

    // The cast is unchecked: T has to be the type RunCases was started with, or the call works on
    // an object of another class.
    template <class T> T & As(CFXWnd & a_Wnd)
    {
        return static_cast<T &>(a_Wnd);
    }

    // Expected values made with this compare addresses, so a case proves that the caller's own
    // buffer was passed on and not a copy of it.
    LPARAM Lp(void const * a_pValue)
    {
        return reinterpret_cast<LPARAM>(a_pValue);
    }

    // T that keeps the creation record it was asked for.
    template <class T> class CCreationRecord : public T
    {
    public:
        // Stands in for T's own override, which is not called. The copy is shallow: the class and
        // window name in it still point to the strings the creating call used. Returning true lets
        // the creation go on.
        bool PreCreateWindow(tagUI_CREATESTRUCTW & a_Create) override
        {
            m_Create = a_Create;
            return true;
        }
        tagUI_CREATESTRUCTW m_Create{};
    };

    // Only its address matters here: the answer hook replies to the sort message, so nothing is
    // sorted.
    TSI32 CompareNothing(LPARAM, LPARAM, LPARAM)
    {
        return 0;
    }
} // namespace

class ControlsTest : public CWinframeGuiTest
{
protected:
    // Each case on a fresh logging wrapper of T over a plain window, which
    // answers every control message with 1: the one message sent, with its
    // arguments.
    template <class T> void RunCases(std::vector<SSendCase> const & a_arrCases)
    {
        for (SSendCase const & Case : a_arrCases)
        {
            // A new object for each case, so neither log entries nor control state pass from one
            // case to the next.
            CLogged<T> Wnd;
            // The class is "Static" whatever T is, since the hook answers in the control's place.
            // A failure here leaves RunCases only; the calling test goes on with its next table.
            ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
            // Set after creation, so that the messages of creation itself still get their normal
            // handling.
            Wnd.m_fnAnswer = [](TSU32, WPARAM, LPARAM) { return std::optional<LRESULT>(1); };
            Wnd.m_arrSent.clear();
            Case.m_fnCall(Wnd);
            // Comparing the whole log also fails a wrapper that sends an extra message or none.
            EXPECT_EQ(Wnd.m_arrSent, std::vector<SSentMessage>{Case.m_Expected}) << Case.m_pcName;
        }
    }
};

TEST_F(ControlsTest, EachOperationSendsItsMessageWithItsArguments)
{
    // Static storage lets the lambdas use these without a capture, and gives the call and the
    // expected value the same address.
    static int   s_aiOrder[3] = {};
    static RECT  s_Rect       = {};
    static POINT s_Point      = {};
    RunCases<CFXButton>({
        {"Button::GetCheck", [](CFXWnd & W) { As<CFXButton>(W).GetCheck(); }, {0xF0, 0, 0}},
        {"Button::SetCheck", [](CFXWnd & W) { As<CFXButton>(W).SetCheck(2); }, {0xF1, 2, 0}},
        {"Button::SetState", [](CFXWnd & W) { As<CFXButton>(W).SetState(true); }, {0xF3, 1, 0}},
        {"Button::SetButtonStyle", [](CFXWnd & W) { As<CFXButton>(W).SetButtonStyle(9); }, {0xF4, 9, 0}},
        {"Button::Click", [](CFXWnd & W) { As<CFXButton>(W).Click(); }, {0xF5, 0, 0}},
    });
    RunCases<CFXHeaderCtrl>({
        {"Header::GetOrderArray",
         [](CFXWnd & W) { As<CFXHeaderCtrl>(W).GetOrderArray(3, s_aiOrder); },
         {0x1211, 3, Lp(s_aiOrder)}},
        {"Header::OrderToIndex", [](CFXWnd & W) { As<CFXHeaderCtrl>(W).OrderToIndex(4); }, {0x120F, 4, 0}},
        {"Header::GetItemRect",
         [](CFXWnd & W) { As<CFXHeaderCtrl>(W).GetItemRect(1, &s_Rect); },
         {0x1207, 1, Lp(&s_Rect)}},
    });
    // The first case packs two signed coordinates into one value: x = -1 becomes the low word
    // 0xFFFF and y = 2 the high word, giving 0x0002FFFF. An x not cut to 16 bits would overwrite
    // y. GetNextItem's -1, by contrast, has to fill the whole WPARAM.
    RunCases<CFXListCtrl>({
        {"List::SetItemPosition",
         [](CFXWnd & W) { As<CFXListCtrl>(W).SetItemPosition(3, -1, 2); },
         {0x100F, 3, static_cast<LPARAM>(0x0002FFFF)}},
        {"List::SetItemPosition(POINT)",
         [](CFXWnd & W) { As<CFXListCtrl>(W).SetItemPosition(3, &s_Point); },
         {0x1031, 3, Lp(&s_Point)}},
        {"List::SetSelectionMark", [](CFXWnd & W) { As<CFXListCtrl>(W).SetSelectionMark(6); }, {0x1043, 0, 6}},
        {"List::SortItemsEx",
         [](CFXWnd & W) { As<CFXListCtrl>(W).SortItemsEx(&CompareNothing, 5); },
         {0x1051, 5, reinterpret_cast<LPARAM>(&CompareNothing)}},
        {"List::GetNextItem", [](CFXWnd & W) { As<CFXListCtrl>(W).GetNextItem(-1, 2); }, {0x100C, WPARAM(-1), 2}},
        {"List::EnsureVisible", [](CFXWnd & W) { As<CFXListCtrl>(W).EnsureVisible(4, true); }, {0x1013, 4, 1}},
        {"List::SetView", [](CFXWnd & W) { As<CFXListCtrl>(W).SetView(1); }, {0x108E, 1, 0}},
    });
    // The range travels as one value with the maximum in the high word: 5 and 70 give 0x00460005.
    RunCases<CFXProgressBar>({
        {"Progress::SetRange",
         [](CFXWnd & W) { As<CFXProgressBar>(W).SetRange(5, 70); },
         {0x401, 0, static_cast<LPARAM>((70 << 16) | 5)}},
        {"Progress::IncPos", [](CFXWnd & W) { As<CFXProgressBar>(W).IncPos(3); }, {0x403, 3, 0}},
        {"Progress::GetRangeMin", [](CFXWnd & W) { As<CFXProgressBar>(W).GetRangeMin(); }, {0x407, 1, 0}},
        {"Progress::StepIt", [](CFXWnd & W) { As<CFXProgressBar>(W).StepIt(); }, {0x405, 0, 0}},
    });
    // SetScrollPos hands its redraw flag on as the last parameter; SetScrollRange needs both
    // parameters for the two ends, so its flag does not show in the message.
    RunCases<CFXScrollBar>({
        {"Scroll::SetScrollPos", [](CFXWnd & W) { As<CFXScrollBar>(W).SetScrollPos(8, true); }, {0xE0, 8, 1}},
        {"Scroll::SetScrollRange (no redraw flag)",
         [](CFXWnd & W) { As<CFXScrollBar>(W).SetScrollRange(2, 9, true); },
         {0xE2, 2, 9}},
    });
    // Message numbers have a meaning only within a control class: 0x405 is SetPos here and StepIt
    // on the progress bar. The position goes in the second parameter, with the first left 0.
    RunCases<CFXSliderCtrl>({
        {"Slider::SetPos", [](CFXWnd & W) { As<CFXSliderCtrl>(W).SetPos(12); }, {0x405, 0, 12}},
        {"Slider::SetSelection",
         [](CFXWnd & W) { As<CFXSliderCtrl>(W).SetSelection(3, 4); },
         {0x40A, 0, static_cast<LPARAM>((4 << 16) | 3)}},
        {"Slider::SetTicFreq", [](CFXWnd & W) { As<CFXSliderCtrl>(W).SetTicFreq(5); }, {0x414, 5, 0}},
        {"Slider::GetBuddy", [](CFXWnd & W) { As<CFXSliderCtrl>(W).GetBuddy(true); }, {0x421, 1, 0}},
        {"Slider::GetChannelRect",
         [](CFXWnd & W) { As<CFXSliderCtrl>(W).GetChannelRect(s_Rect); },
         {0x41A, 0, Lp(&s_Rect)}},
    });
    RunCases<CFXStatic>({
        {"Static::GetImage", [](CFXWnd & W) { As<CFXStatic>(W).GetImage(nullptr); }, {0x173, 0, 0}},
    });
    // The overload with one argument sends 0 as the kind of delay, and the one with two sends the
    // kind given; the time is the second parameter in both.
    RunCases<CFXToolTipCtrl>({
        {"ToolTip::SetDelayTime(automatic)",
         [](CFXWnd & W) { As<CFXToolTipCtrl>(W).SetDelayTime(500u); },
         {0x403, 0, 500}},
        {"ToolTip::SetDelayTime(which)",
         [](CFXWnd & W) { As<CFXToolTipCtrl>(W).SetDelayTime(2u, 300); },
         {0x403, 2, 300}},
        {"ToolTip::Activate", [](CFXWnd & W) { As<CFXToolTipCtrl>(W).Activate(true); }, {0x401, 1, 0}},
        {"ToolTip::PopUp", [](CFXWnd & W) { As<CFXToolTipCtrl>(W).PopUp(); }, {0x422, 0, 0}},
    });
}

TEST_F(ControlsTest, ResultsComeBackAsTheirTypes)
{
    CLogged<CFXProgressBar> Bar;
    ASSERT_TRUE(Bar.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    // Only 0x408 gets a made-up answer; an empty optional leaves the message to the window. The
    // negative value shows that the sign survives the conversion to the result type.
    Bar.m_fnAnswer = [](TSU32 a_u32Message, WPARAM, LPARAM) -> std::optional<LRESULT>
    { return a_u32Message == 0x408 ? std::optional<LRESULT>(-3) : std::nullopt; };
    EXPECT_EQ(Bar.GetPos(), -3);
    // Without a window nothing is sent and every answer is 0.
    CFXListCtrl List;
    EXPECT_EQ(List.GetItemCount(), 0);
    EXPECT_FALSE(List.DeleteAllItems());
    EXPECT_EQ(List.GetHeaderCtrl(), nullptr);
    EXPECT_EQ(List.GetItemText(0, 0), bCUnicodeString());
    EXPECT_FALSE(List.DeleteAllColumns());
}

TEST_F(ControlsTest, HeaderDeleteAllItemsDeletesIndexZeroOncePerItem)
{
    CLogged<CFXHeaderCtrl> Header;
    ASSERT_TRUE(Header.CreateWnd(u"Header", u"", WS_VISIBLE, Rect(0, 0, 200, 20), nullptr, 1));
    tagUI_HDITEMW Item{};
    for (int i = 0; i < 5; ++i)
        Header.InsertItem(i, &Item);
    ASSERT_EQ(Header.GetItemCount(), 5);
    Header.m_arrSent.clear();
    EXPECT_TRUE(Header.DeleteAllItems());
    // The count is asked once, then index 0 is deleted that many times, as the remaining items
    // move down after each deletion. With rising indices, deleting 0, 1 and 2 of five items would
    // leave two, and index 3 would no longer exist.
    std::vector<SSentMessage> arrExpected{{0x1200, 0, 0}};
    for (int i = 0; i < 5; ++i)
        arrExpected.push_back({0x1202, 0, 0});
    EXPECT_EQ(Header.m_arrSent, arrExpected);
    EXPECT_EQ(Header.GetItemCount(), 0);

    // A deletion that fails makes the answer false; a count of -1 is true at once.
    Header.m_fnAnswer = [](TSU32 a_u32Message, WPARAM, LPARAM) -> std::optional<LRESULT>
    { return a_u32Message == 0x1200 ? 2 : 0; };
    EXPECT_FALSE(Header.DeleteAllItems());
    Header.m_fnAnswer = [](TSU32, WPARAM, LPARAM) -> std::optional<LRESULT> { return -1; };
    Header.m_arrSent.clear();
    EXPECT_TRUE(Header.DeleteAllItems());
    // The single message is the count query: with -1 no deletion is tried.
    EXPECT_EQ(Header.m_arrSent.size(), 1u);
}

TEST_F(ControlsTest, ListCompositesReadThroughTheItemRecordAndTheHeader)
{
    CFXListCtrl List;
    ASSERT_TRUE(List.CreateWnd(u"ListCtrl", u"", WS_VISIBLE | LVS_REPORT, Rect(0, 0, 200, 100), nullptr, 1));
    tagUI_LVCOLUMNW Column{};
    // The mask names the fields of the record that count; here that is the width alone.
    Column.mask = LVCF_WIDTH;
    Column.cx   = 50;
    ASSERT_EQ(List.InsertColumn(0, &Column), 0);
    ASSERT_EQ(List.InsertColumn(1, &Column), 1);
    tagUI_LVITEMW Item{};
    Item.mask = LVIF_TEXT | LVIF_PARAM;
    bCUnicodeString strText(u"first");
    // The record wants a writable pointer, hence the cast. strText is a named variable so that the
    // buffer outlives the insertion.
    Item.pszText = const_cast<TSWChar *>(strText.GetText());
    Item.lParam  = 1234;
    ASSERT_EQ(List.InsertItem(&Item), 0);

    EXPECT_EQ(List.GetItemText(0, 0), bCUnicodeString(u"first"));
    EXPECT_EQ(List.GetItemData(0, 0), 1234);
    // Row 5 does not exist: the answers are an empty text and 0, and that 0 looks the same as an
    // item whose stored value is 0.
    EXPECT_EQ(List.GetItemText(5, 0), bCUnicodeString());
    EXPECT_EQ(List.GetItemData(5, 0), 0);

    CFXHeaderCtrl * pHeader = List.GetHeaderCtrl();
    ASSERT_NE(pHeader, nullptr);
    // Each column of the list is one item of its header, so the header's count follows the
    // insertions above and the deletion below.
    EXPECT_EQ(pHeader->GetItemCount(), 2);
    EXPECT_TRUE(List.DeleteAllColumns());
    EXPECT_EQ(pHeader->GetItemCount(), 0);
}

TEST_F(ControlsTest, ProgressGetStepLeavesTheStepAndScrollRangeEndsKeepTheOtherEnd)
{
    CFXProgressBar Bar;
    ASSERT_TRUE(Bar.CreateWnd(u"ProgressBar", u"", WS_VISIBLE, Rect(0, 0, 100, 10), nullptr, 1));
    Bar.SetStep(7);
    EXPECT_EQ(Bar.GetStep(), 7);
    // Read a second time because a getter that changes the step to learn it would give itself away
    // only here.
    EXPECT_EQ(Bar.GetStep(), 7);
    Bar.SetRange(10, 90);
    // Sets one end alone, so 10 to 90 has to become 10 to 50 with the low end kept.
    Bar.SetRangeMax(50);
    TSI32 iLow = 0, iHigh = 0;
    Bar.GetRange(iLow, iHigh);
    EXPECT_EQ(iLow, 10);
    EXPECT_EQ(iHigh, 50);

    CFXScrollBar Scroll;
    ASSERT_TRUE(Scroll.CreateWnd(u"ScrollBar", u"", WS_VISIBLE, Rect(0, 0, 100, 16), nullptr, 2));
    Scroll.SetScrollRange(3, 40, true);
    // The scroll bar keeps the other end in both directions: 3 to 40 becomes 3 to 60, then 5 to
    // 60.
    Scroll.SetRangeMax(60);
    EXPECT_EQ(Scroll.GetRangeMin(), 3);
    EXPECT_EQ(Scroll.GetRangeMax(), 60);
    Scroll.SetRangeMin(5);
    EXPECT_EQ(Scroll.GetRangeMin(), 5);
    EXPECT_EQ(Scroll.GetRangeMax(), 60);
    Scroll.SetPageSize(10);
    EXPECT_EQ(Scroll.GetPageSize(), 10);
}

TEST_F(ControlsTest, ToolTipCreationAndToolRecords)
{
    CFXWnd Parent, Child;
    ASSERT_TRUE(Parent.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 200, 200), nullptr, 1));
    ASSERT_TRUE(Child.CreateWnd(u"Static", u"", WS_VISIBLE | WS_CHILD, Rect(10, 10, 50, 50), &Parent, 2));

    // Both layers are needed: the outer one keeps the creation record, the inner one supplies the
    // log and the answer hook.
    CCreationRecord<CLogged<CFXToolTipCtrl>> Tip;
    ASSERT_TRUE(Tip.Create(&Parent, WS_VISIBLE));
    EXPECT_EQ(Tip.m_Create.dwExStyle, WS_EX_TOPMOST);
    // Only WS_VISIBLE was asked for; Create adds the popup style itself.
    EXPECT_EQ(Tip.m_Create.style, WS_POPUP | WS_VISIBLE);
    // Wrapped in string objects so that the characters are compared and not the pointers.
    EXPECT_EQ(bCUnicodeString(Tip.m_Create.lpszClass), bCUnicodeString(u"ToolTip"));
    EXPECT_EQ(bCUnicodeString(Tip.m_Create.lpszName), bCUnicodeString(u"ToolTip"));
    EXPECT_EQ(Tip.m_Create.x, 0);
    EXPECT_EQ(Tip.m_Create.cx, 100);
    EXPECT_EQ(Tip.m_Create.cy, 100);
    EXPECT_EQ(Tip.m_Create.hwndParent, Parent.GetSafeHandle());
    EXPECT_EQ(Tip.GetWindowTextW(), bCUnicodeString(u"ToolTip"));

    // Identifier 0: the window itself is the tool, its parent the tool's window.
    tagUI_TTTOOLINFOW Sent{};
    Tip.m_fnAnswer = [&](TSU32 a_u32Message, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        // The record is copied while the message is being sent, since the log keeps just its
        // address and the record need not outlive the call. The empty answer then lets the control
        // really add the tool, which the counts below rely on.
        if (a_u32Message == 0x432)
            Sent = *reinterpret_cast<tagUI_TTTOOLINFOW const *>(a_lParam);
        return std::nullopt;
    };
    tagRECT ToolRect{1, 2, 3, 4};
    EXPECT_TRUE(Tip.AddToolW(&Child, u"tip", &ToolRect, 0));
    EXPECT_EQ(Sent.cbSize, sizeof(tagUI_TTTOOLINFOW));
    // Flag 1 says that uId holds a window handle and not a number.
    EXPECT_EQ(Sent.uFlags, 1u);
    EXPECT_EQ(Sent.uId, reinterpret_cast<std::uintptr_t>(Child.GetSafeHandle()));
    EXPECT_EQ(Sent.hwnd, Parent.GetSafeHandle());
    EXPECT_EQ(Sent.rect.right, 3);
    EXPECT_EQ(Tip.GetToolCount(), 1);

    // A non-zero identifier names the tool on the window itself.
    EXPECT_TRUE(Tip.AddToolExW(&Child, 0x02, u"second", nullptr, 9));
    // The caller's flags arrive unchanged: flag 1 is not added, as 9 is a plain number.
    EXPECT_EQ(Sent.uFlags, 0x02u);
    EXPECT_EQ(Sent.uId, 9u);
    EXPECT_EQ(Sent.hwnd, Child.GetSafeHandle());
    EXPECT_EQ(Tip.GetToolCount(), 2);

    tagUI_TTTOOLINFOW Info{};
    Info.cbSize = sizeof(Info);
    EXPECT_TRUE(Tip.GetToolInfo(&Info, &Child, 9));
    EXPECT_FALSE(Tip.GetToolInfo(static_cast<tagUI_TTTOOLINFOW *>(nullptr), &Child, 9));
    EXPECT_FALSE(Tip.HitTest(&Child, bCPoint(0, 0), static_cast<tagUI_TTTOOLINFOW *>(nullptr)));
    Tip.DelTool(&Child, 9);
    EXPECT_EQ(Tip.GetToolCount(), 1);
    Tip.m_arrSent.clear();
    // Tool 9 is already deleted and the rectangle is null; such a call must send nothing at all,
    // not even a query.
    Tip.SetToolRect(&Child, 9, nullptr);
    EXPECT_TRUE(Tip.m_arrSent.empty());
}

TEST_F(ControlsTest, EditAndStaticCreateWindowsOfTheirClasses)
{
    CFXWnd                     Parent;
    CCreationRecord<CFXEdit>   Edit;
    CCreationRecord<CFXStatic> Static;
    // Given as edges, while the creation record holds a size: 45 - 5 = 40 wide and 26 - 6 = 20
    // high.
    bCRect const               Place(5, 6, 45, 26);
    ASSERT_TRUE(Parent.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 100, 100), nullptr, 1));
    ASSERT_TRUE(Edit.Create(u"text", WS_VISIBLE | WS_CHILD, Place, &Parent, 11));
    ASSERT_TRUE(Static.Create(u"label", WS_VISIBLE | WS_CHILD, Place, &Parent, 12));
    EXPECT_EQ(bCUnicodeString(Edit.m_Create.lpszClass), bCUnicodeString(u"Edit"));
    EXPECT_EQ(bCUnicodeString(Static.m_Create.lpszClass), bCUnicodeString(u"Static"));
    EXPECT_EQ(Edit.m_Create.x, 5);
    EXPECT_EQ(Edit.m_Create.cx, 40);
    EXPECT_EQ(Edit.m_Create.cy, 20);
    // Compares addresses: the lookup by identifier has to return the very object that created the
    // window, not a second wrapper for it.
    EXPECT_EQ(Parent.GetDlgItem(11), &Edit);
    EXPECT_EQ(Parent.GetDlgItem(12), &Static);
    EXPECT_EQ(Edit.GetWindowTextW(), bCUnicodeString(u"text"));
    // A module window made outside the framework comes back as its class's wrapper.
    EXPECT_NE(g_FXWndCast<CFXEdit>(CFXWnd::FromHandle(MakeModuleWindow(Parent.GetSafeHandle(), 13, u"Edit"))), nullptr);
}
