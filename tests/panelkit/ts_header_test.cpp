// The header control: items and their display order, hit tests with the
// divider zone, layout, the press states with their notifications, and
// painting.

#include <climits>

#include "ts_listtestsupport.h"

// Drives one header control through its window messages and checks its answers, the notices its
// owner receives and the drawing calls it makes. SetUp makes a fresh control for each test; small
// helpers build the item records, so that a test reads as a list of calls and expected values. The
// tests on items and order check the returned index or success value and then read the state back
// through a second message. The press tests send button and move messages in sequence and compare
// the codes collected in m_arrNotices, which they clear between steps so that old notices do not
// count.
class HeaderTest : public CListTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the creation below uses its m_pOwner as
        // parent.
        CListTest::SetUp();
        // The tests use these numbers: the header is 300 wide and 20 high, so in its own
        // coordinates x 300 and y 20 are the first positions outside. It stands at (10, 10) in its
        // owner, which is why painted positions are measured from the window rectangle.
        m_pHeaderWnd = Make("header", m_pOwner, 10, 10, 300, 20, WS_CHILD | WS_VISIBLE, 0, true, u"Header");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null header.
        ASSERT_NE(m_pHeaderWnd, nullptr);
    }
    // The cast is unchecked. It holds because SetUp creates the window with the class name
    // "Header".
    CRKHeader * Head() const { return static_cast<CRKHeader *>(m_pHeaderWnd); }
    LRESULT     HSend(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
    {
        return m_pHeaderWnd->SendMessageW(a_u32Message, a_wParam, a_lParam);
    }
    // Chosen for pointer arguments, while plain numbers go to the overload above. A bare nullptr
    // fits neither of the two, so tests of a null record cast it to the record's pointer type
    // first.
    template <class T> LRESULT HSend(TSU32 a_u32Message, WPARAM a_wParam, T * a_pRecord)
    {
        return HSend(a_u32Message, a_wParam, reinterpret_cast<LPARAM>(a_pRecord));
    }
    TSI32 InsertItem(TSI32 a_iIndex, std::u16string const & a_strText, TSI32 a_iWidth)
    {
        tagUI_HDITEMW Item = {};
        Item.mask          = HDI_TEXT | HDI_WIDTH;
        // The record's text field is not const, hence the cast. The string has to outlive the
        // message, which it does as the caller's argument.
        Item.pszText       = const_cast<TSWChar *>(a_strText.c_str());
        Item.cxy           = a_iWidth;
        return static_cast<TSI32>(HSend(HDM_INSERTITEMW, static_cast<WPARAM>(a_iIndex), &Item));
    }
    // Reads at most 31 characters, since the buffer of 32 includes the terminator. A refused read
    // gives "<fail>", so it cannot be mistaken for an item with an empty text.
    std::u16string ItemText(TSI32 a_iIndex)
    {
        TSWChar       acText[32] = {};
        tagUI_HDITEMW Item       = {};
        Item.mask                = HDI_TEXT;
        Item.pszText             = acText;
        Item.cchTextMax          = 32;
        return HSend(HDM_GETITEMW, static_cast<WPARAM>(a_iIndex), &Item) ? std::u16string(acText) : u"<fail>";
    }
    std::vector<TSI32> Order()
    {
        // The array is sized from the item count because the control refuses an order array of
        // another length.
        std::vector<TSI32> arrOrder(static_cast<std::size_t>(HSend(HDM_GETITEMCOUNT)));
        if (HSend(HDM_GETORDERARRAY, arrOrder.size(), arrOrder.data()) != 1)
            return {-99};
        return arrOrder;
    }
    TSI32 Hit(TSI32 a_iX, TSI32 a_iY, TSU32 & a_u32Flags)
    {
        tagUI_HDHITTESTINFO Info = {{a_iX, a_iY}, 0, 0};
        TSI32               iHit = static_cast<TSI32>(HSend(HDM_HITTEST, 0, &Info));
        // The hit item comes back twice, as the message's result and in the record. Both must
        // agree in each case that goes through this helper.
        EXPECT_EQ(iHit, Info.iItem);
        a_u32Flags = Info.flags;
        return iHit;
    }
    // The default y of 10 is the middle of the 20 pixel high header. Negative x values pass
    // through the low 16 bits of the parameter and must be read back as signed, which the tracking
    // test depends on.
    void Press(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY = 10) { HSend(a_u32Message, 0, MAKELPARAM(a_iX, a_iY)); }

    IRKGuiWnd2 * m_pHeaderWnd = nullptr;
};

TEST_F(HeaderTest, InsertingAndDeletingKeepTheOrderAPermutation)
{
    EXPECT_EQ(InsertItem(0, u"a", 10), 0);
    // Beyond the count: appended, the order gets the actual index.
    EXPECT_EQ(InsertItem(7, u"b", 10), 1);
    EXPECT_EQ(Order(), (std::vector<TSI32>{0, 1}));
    // Before existing items: the entries that follow are renumbered and the
    // new item shows at the right end.
    EXPECT_EQ(InsertItem(0, u"c", 10), 0);
    // From {0, 1}, inserting at 0 raises both entries to {1, 2}, and the new index 0 goes to the
    // end.
    EXPECT_EQ(Order(), (std::vector<TSI32>{1, 2, 0}));
    EXPECT_EQ(ItemText(1), u"a");
    // Deleting renumbers the entries above it.
    ASSERT_EQ(HSend(HDM_DELETEITEM, 1), 1);
    // From {1, 2, 0}, the entry for item 1 is removed, leaving {2, 0}. The 2 lies above the
    // deleted index and drops to 1.
    EXPECT_EQ(Order(), (std::vector<TSI32>{1, 0}));
    EXPECT_EQ(ItemText(1), u"b");
    EXPECT_EQ(HSend(HDM_ORDERTOINDEX, 0), 1);
    EXPECT_EQ(HSend(HDM_ORDERTOINDEX, 2), -1);
    EXPECT_EQ(HSend(HDM_ORDERTOINDEX, static_cast<WPARAM>(-1)), -1);
    EXPECT_EQ(HSend(HDM_DELETEITEM, 2), 0);
    EXPECT_EQ(HSend(HDM_DELETEITEM, static_cast<WPARAM>(-1)), 0);
    // A negative index is refused, while one beyond the count was appended above.
    EXPECT_EQ(InsertItem(-1, u"x", 1), -1);
    EXPECT_EQ(HSend(HDM_INSERTITEMW, 0, static_cast<tagUI_HDITEMW *>(nullptr)), -1);
    EXPECT_EQ(HSend(HDM_GETITEMCOUNT), 2);

    // Painting walks the order: every entry names an item.
    for (TSI32 i = 0; i < 50; ++i)
    {
        InsertItem(i % 3, u"n", 5);
        if (i % 4 == 0)
            HSend(HDM_DELETEITEM, static_cast<WPARAM>(i % 5));
    }
    std::vector<TSI32> arrOrder = Order();
    // Sorted, a permutation of n items reads 0 to n - 1, so a duplicate, a gap or an index out of
    // range shows up as a mismatch.
    std::sort(arrOrder.begin(), arrOrder.end());
    for (std::size_t i = 0; i < arrOrder.size(); ++i)
        EXPECT_EQ(arrOrder[i], static_cast<TSI32>(i));
}

TEST_F(HeaderTest, ItemFieldsAndTextWithinTheBuffer)
{
    tagUI_HDITEMA Item = {};
    Item.mask          = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE;
    // The byte 0xE9 stands for U+00E9. The wide read further down shows that the 8-bit text was
    // widened byte for byte.
    Item.pszText       = const_cast<char *>("Caf\xE9");
    Item.cxy           = 70;
    Item.fmt           = HDF_RIGHT;
    Item.lParam        = -5;
    Item.iImage        = 3;
    ASSERT_EQ(HSend(HDM_INSERTITEMA, 0, &Item), 0);
    // Room for three characters and the terminator, so the fourth character of the text is cut
    // off.
    char acText[4];
    Item            = {};
    Item.mask       = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE | HDI_ORDER;
    Item.pszText    = acText;
    Item.cchTextMax = 4;
    ASSERT_EQ(HSend(HDM_GETITEMA, 0, &Item), 1);
    EXPECT_STREQ(acText, "Caf");
    EXPECT_EQ(Item.cxy, 70);
    EXPECT_EQ(Item.fmt, HDF_RIGHT);
    EXPECT_EQ(Item.lParam, -5);
    EXPECT_EQ(Item.iImage, 3);
    EXPECT_EQ(Item.iOrder, 0);
    EXPECT_EQ(ItemText(0), std::u16string(u"Caf\u00E9"));
    // A text buffer without room fails the whole read, although the other fields asked for in the
    // mask need no buffer.
    for (TSI32 iSize : {0, -1})
    {
        Item.cchTextMax = iSize;
        EXPECT_EQ(HSend(HDM_GETITEMA, 0, &Item), 0);
    }
    Item.pszText    = nullptr;
    Item.cchTextMax = 4;
    EXPECT_EQ(HSend(HDM_GETITEMA, 0, &Item), 0);
    // A null 8-bit text stores the empty text.
    Item.mask = HDI_TEXT;
    ASSERT_EQ(HSend(HDM_SETITEMA, 0, &Item), 1);
    EXPECT_EQ(ItemText(0), u"");
    // With one item, index 1 is the first out of range.
    EXPECT_EQ(HSend(HDM_SETITEMA, 1, &Item), 0);
    EXPECT_EQ(HSend(HDM_GETITEMW, 0, static_cast<tagUI_HDITEMW *>(nullptr)), 0);
}

TEST_F(HeaderTest, OrderArraysAreTakenOnlyWhole)
{
    for (TSI32 i = 0; i < 4; ++i)
        InsertItem(i, u"i", 10);
    // The value -7 is no valid index, so it shows whether a refused read wrote anything.
    TSI32 aiOrder[5] = {-7, -7, -7, -7, -7};
    // A count other than the item count copies nothing.
    EXPECT_EQ(HSend(HDM_GETORDERARRAY, 3, aiOrder), 0);
    EXPECT_EQ(aiOrder[0], -7);
    EXPECT_EQ(HSend(HDM_GETORDERARRAY, 4, static_cast<TSI32 *>(nullptr)), 0);

    struct SCase
    {
        std::vector<TSI32> m_arrOrder;
        bool               m_bTaken;
    };
    // The refused arrays hold a duplicate, an index of 4 or -1 outside the four items, or a wrong
    // number of entries. The last accepted one, {1, 2, 3, 0}, follows several refusals to show
    // that they did no harm.
    std::vector<SCase> const arrCases = {
        {{3, 2, 1, 0}, true}, {{0, 0, 1, 2}, false}, {{0, 1, 2, 4}, false},    {{0, 1, 2, -1}, false},
        {{0, 1, 2}, false},   {{1, 2, 3, 0}, true},  {{0, 1, 2, 3, 3}, false},
    };
    // Holds the order expected at each step. A refused array must leave the one from the last
    // accepted case in place, not fall back to the initial order.
    std::vector<TSI32> arrCurrent = Order();
    for (SCase const & Case : arrCases)
    {
        std::vector<TSI32> arrOrder = Case.m_arrOrder;
        EXPECT_EQ(HSend(HDM_SETORDERARRAY, arrOrder.size(), arrOrder.data()), Case.m_bTaken ? 1 : 0);
        if (Case.m_bTaken)
            arrCurrent = Case.m_arrOrder;
        EXPECT_EQ(Order(), arrCurrent);
    }
    EXPECT_EQ(HSend(HDM_SETORDERARRAY, 4, static_cast<TSI32 *>(nullptr)), 0);
    // Cut to 32 bits, 0x100000004 becomes 4, which equals the item count, so the array is taken.
    EXPECT_EQ(HSend(HDM_SETORDERARRAY, static_cast<WPARAM>(0x100000004ull), arrCurrent.data()),
              1); // the message word is 32 bits wide
}

TEST_F(HeaderTest, AnItemMovesToTheDisplayPositionItAsksFor)
{
    for (TSI32 i = 0; i < 4; ++i)
        InsertItem(i, u"i", 10);
    tagUI_HDITEMW Item = {};
    Item.mask          = HDI_ORDER;
    struct SCase
    {
        TSI32              m_iItem;
        TSI32              m_iOrder;
        std::vector<TSI32> m_arrExpected;
    };
    // Each case starts from the order the one before it left. The item is taken out first and then
    // put in at the position: from {0, 1, 2, 3}, removing 0 leaves {1, 2, 3}, and putting it in at
    // position 2 gives {1, 2, 0, 3}.
    SCase const aCases[] = {
        {0, 2, {1, 2, 0, 3}}, {0, 0, {0, 1, 2, 3}}, {3, 1, {0, 3, 1, 2}},
        {1, 3, {0, 3, 2, 1}}, {2, 4, {0, 3, 2, 1}}, {2, -1, {0, 3, 2, 1}},
    };
    for (SCase const & Case : aCases)
    {
        Item.iOrder = Case.m_iOrder;
        // The positions 4 and -1 are outside the four items. The message still answers 1, but the
        // order stays as it was.
        ASSERT_EQ(HSend(HDM_SETITEMW, static_cast<WPARAM>(Case.m_iItem), &Item), 1);
        EXPECT_EQ(Order(), Case.m_arrExpected) << Case.m_iItem << " to " << Case.m_iOrder;
        if (Case.m_iOrder >= 0 && Case.m_iOrder < 4)
        {
            tagUI_HDITEMW Read = {};
            Read.mask          = HDI_ORDER;
            HSend(HDM_GETITEMW, static_cast<WPARAM>(Case.m_iItem), &Read);
            EXPECT_EQ(Read.iOrder, Case.m_iOrder);
        }
    }
}

TEST_F(HeaderTest, HitTestsFindItemsAndDividers)
{
    InsertItem(0, u"a", 100);
    InsertItem(1, u"b", 5); // narrower than half the divider zone (25 / 2)
    InsertItem(2, u"c", 50);
    struct SCase
    {
        TSI32 m_iX;
        TSI32 m_iY;
        TSI32 m_iItem;
        TSU32 m_u32Flags;
    };
    // Dividers: item a's right edge 100 holds 87..112, b's 105 holds 92..117,
    // c's 155 holds 142..167.
    SCase const aCases[] = {
        {-1, 5, -1, HHT_TOLEFT},
        {300, 5, -1, HHT_TORIGHT},
        {50, -1, -1, HHT_ABOVE},
        {50, 20, -1, HHT_BELOW},
        {10, 5, 0, HHT_ONHEADER},
        {86, 5, 0, HHT_ONHEADER},
        {87, 5, 1, HHT_ONDIVIDER | HHT_ONDIVOPEN},
        {112, 5, 1, HHT_ONDIVIDER | HHT_ONDIVOPEN},
        {113, 5, 1, HHT_ONDIVIDER},
        {117, 5, 1, HHT_ONDIVIDER},
        {118, 5, 2, HHT_ONHEADER},
        {142, 5, 2, HHT_ONDIVIDER},
        {167, 5, 2, HHT_ONDIVIDER},
        {168, 5, -1, HHT_NOWHERE},
    };
    for (SCase const & Case : aCases)
    {
        TSU32 u32Flags = 0;
        EXPECT_EQ(Hit(Case.m_iX, Case.m_iY, u32Flags), Case.m_iItem) << Case.m_iX << "," << Case.m_iY;
        EXPECT_EQ(u32Flags, Case.m_u32Flags) << Case.m_iX << "," << Case.m_iY;
    }
    EXPECT_EQ(HSend(HDM_HITTEST, 0, static_cast<tagUI_HDHITTESTINFO *>(nullptr)), -1);

    // Positions follow the owner's horizontal scroll.
    tagUI_SCROLLINFO Scroll = {sizeof(tagUI_SCROLLINFO), SIF_ALL, 0, 1000, 100, 40, 0};
    m_pOwner->SetScrollInfo(SB_HORZ, &Scroll);
    TSU32 u32Flags = 0;
    // With the scroll position at 40, x 20 stands for 60 in the unscrolled header, which is inside
    // item a and clear of its divider zone.
    EXPECT_EQ(Hit(20, 5, u32Flags), 0);
    EXPECT_EQ(Hit(55, 5, u32Flags), 1); // a's divider at 100 - 40
    EXPECT_EQ(u32Flags, HHT_ONDIVIDER | HHT_ONDIVOPEN);
    tagRECT Rect;
    ASSERT_EQ(HSend(HDM_GETITEMRECT, 2, &Rect), 1);
    // Item c starts at 100 + 5 = 105 and ends at 155. Less the scroll position of 40 that gives 65
    // and 115.
    EXPECT_EQ(Rect.left, 65);
    EXPECT_EQ(Rect.right, 115);
    EXPECT_EQ(Rect.bottom, 20);
    EXPECT_EQ(HSend(HDM_GETITEMRECT, 3, &Rect), 0);
    EXPECT_EQ(HSend(HDM_GETITEMRECT, 0, static_cast<tagRECT *>(nullptr)), 0);
}

TEST_F(HeaderTest, LayoutGivesTheHeightOfTheItemsOrNone)
{
    tagRECT        Rect = {5, 7, 205, 100};
    tagWINDOWPOS   Pos  = {};
    // The record points to Rect and Pos, so the later changes to Rect take effect without filling
    // it again.
    tagUI_HDLAYOUT Layout{&Rect, &Pos};
    ASSERT_EQ(HSend(HDM_LAYOUT, 0, &Layout), 1);
    EXPECT_EQ(Pos.x, 5);
    EXPECT_EQ(Pos.y, 7);
    EXPECT_EQ(Pos.cx, 200);
    // The header has no items here and still reports 20, so the height does not depend on any
    // being inserted.
    EXPECT_EQ(Pos.cy, 20);
    // Limited to the rectangle's height.
    Rect.bottom = 17;
    HSend(HDM_LAYOUT, 0, &Layout);
    // The rectangle now runs from 7 to 17, which leaves 10 of the 20 pixels.
    EXPECT_EQ(Pos.cy, 10);
    // The hidden style: no height.
    Rect.bottom = 100;
    m_pHeaderWnd->ModifyStyle(0, HDS_HIDDEN, 0);
    EXPECT_TRUE(m_pHeaderWnd->GetStyle() & HDS_HIDDEN);
    HSend(HDM_LAYOUT, 0, &Layout);
    EXPECT_EQ(Pos.cy, 0);
    EXPECT_EQ(Head()->GetLayoutHeight(), 0);
    Layout.pwpos = nullptr;
    EXPECT_EQ(HSend(HDM_LAYOUT, 0, &Layout), 0);
    EXPECT_EQ(HSend(HDM_LAYOUT, 0, static_cast<tagUI_HDLAYOUT *>(nullptr)), 0);
}

TEST_F(HeaderTest, TrackingADividerReportsEveryWidthAndNeverGoesBelowZero)
{
    InsertItem(0, u"a", 40);
    InsertItem(1, u"b", 40);
    // Item a ends at 40, so the press lands on its divider and starts tracking. The capture keeps
    // the moves coming when the pointer leaves the header.
    Press(WM_LBUTTONDOWN, 40);
    EXPECT_EQ(Head()->GetPressState(), CRKHeader::PressTracking);
    EXPECT_EQ(Module()->GetCapture(), Head());
    Press(WM_MOUSEMOVE, 50);
    Press(WM_MOUSEMOVE, 20);
    Press(WM_MOUSEMOVE, -30); // 50 to the left of a width of 30
    Press(WM_MOUSEMOVE, -20);
    Press(WM_LBUTTONUP, -20);
    ASSERT_EQ(Codes(),
              (std::vector<TSI32>{HDN_BEGINTRACKW, HDN_TRACKW, HDN_TRACKW, HDN_TRACKW, HDN_TRACKW, HDN_ENDTRACKW}));
    std::vector<TSI32> arrWidths;
    for (SNotice const & Notice : Notices(HDN_TRACKW))
    {
        arrWidths.push_back(Notice.m_iWidth);
        EXPECT_EQ(Notice.m_Head.iItem, 0);
    }
    // Each move adds its distance from the previous position to the current width: 40 + 10 = 50,
    // then 50 - 30 = 20, then 20 - 50, which stops at 0. The last move goes 10 to the right, and
    // the width grows from 0 to 10 at once, without first making up what was cut off.
    EXPECT_EQ(arrWidths, (std::vector<TSI32>{50, 20, 0, 10}));
    EXPECT_EQ(Head()->GetItemWidth(0), 10);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    EXPECT_EQ(Head()->GetPressState(), CRKHeader::PressNone);
    for (SNotice const & Notice : m_arrNotices)
        EXPECT_EQ(Notice.m_Head.hdr.hwndFrom, m_pHeaderWnd);
}

TEST_F(HeaderTest, ClicksDragsAndDoubleClicks)
{
    InsertItem(0, u"a", 60);
    InsertItem(1, u"b", 60);
    // A click over the same item.
    Press(WM_LBUTTONDOWN, 20);
    Press(WM_MOUSEMOVE, 23); // less than the drag distance of 4
    Press(WM_LBUTTONUP, 23);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{HDN_ITEMCLICKW}));
    EXPECT_EQ(m_arrNotices[0].m_Head.iItem, 0);
    // Released over another item: no click.
    m_arrNotices.clear();
    Press(WM_LBUTTONDOWN, 20);
    Press(WM_LBUTTONUP, 100);
    EXPECT_TRUE(m_arrNotices.empty());
    // A drag.
    Press(WM_LBUTTONDOWN, 80);
    // Exactly 4 pixels from the press, which is enough to start the drag. The further move to 90
    // does not announce it a second time.
    Press(WM_MOUSEMOVE, 84);
    Press(WM_MOUSEMOVE, 90);
    // Released over the other item, a drag still ends with its notice, unlike a click.
    Press(WM_LBUTTONUP, 20);
    EXPECT_EQ(Codes(), (std::vector<TSI32>{HDN_BEGINDRAG, HDN_ENDDRAG}));
    EXPECT_EQ(m_arrNotices[0].m_Head.iItem, 1);
    // A double click on a divider, and elsewhere.
    m_arrNotices.clear();
    // Item b ends at 120, and 121 is within its divider zone. The double click at 20 is on an item
    // and sends nothing.
    Press(WM_LBUTTONDBLCLK, 121);
    Press(WM_LBUTTONDBLCLK, 20);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{HDN_DIVIDERDBLCLICKW}));
    EXPECT_EQ(m_arrNotices[0].m_Head.iItem, 1);
    // Moves without a press are not handled.
    EXPECT_EQ(HSend(WM_MOUSEMOVE, 0, MAKELPARAM(20, 5)), -1);
}

TEST_F(HeaderTest, DeletingDuringAPressEndsIt)
{
    InsertItem(0, u"a", 60);
    InsertItem(1, u"b", 60);
    InsertItem(2, u"c", 60);
    Press(WM_LBUTTONDOWN, 60);
    ASSERT_EQ(Head()->GetPressState(), CRKHeader::PressTracking);
    // The divider being tracked belongs to item 0, so deleting a different item ends the press as
    // well.
    ASSERT_EQ(HSend(HDM_DELETEITEM, 1), 1);
    EXPECT_EQ(Codes(), (std::vector<TSI32>{HDN_BEGINTRACKW, HDN_ENDTRACKW}));
    EXPECT_EQ(Head()->GetPressState(), CRKHeader::PressNone);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    // Moves after it change nothing.
    Press(WM_MOUSEMOVE, 90);
    EXPECT_EQ(Head()->GetItemWidth(0), 60);

    // An owner that deletes the item itself when told of the end.
    m_arrNotices.clear();
    Press(WM_LBUTTONDOWN, 20);
    Press(WM_MOUSEMOVE, 40);
    // Runs while the outer deletion is still in progress. The press on item 0 has become a drag by
    // the move of 20 pixels, so the deletion first ends it and the owner is told.
    m_fnOnNotify = [this](tagUI_NMHDR * a_pHeader) -> std::optional<LRESULT>
    {
        if (a_pHeader->code == HDN_ENDDRAG)
            HSend(HDM_DELETEITEM, 0);
        return 0;
    };
    // The owner's deletion stands; the one asked for is not made on the
    // item that moved into its place.
    EXPECT_EQ(HSend(HDM_DELETEITEM, 0), 0);
    EXPECT_EQ(HSend(HDM_GETITEMCOUNT), 1);
    EXPECT_EQ(ItemText(0), u"c");
}

TEST_F(HeaderTest, PaintsItemsInDisplayOrderAndFillsTheRest)
{
    InsertItem(0, u"first", 100);
    InsertItem(1, u"second", 80);
    TSI32 aiOrder[] = {1, 0};
    // Item 1 is shown first, so the texts must be drawn as "second" and then "first", against
    // their index order.
    HSend(HDM_SETORDERARRAY, 2, aiOrder);
    m_pLog->m_fnHook = nullptr;
    Paint();
    std::vector<std::u16string> arrTexts;
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
        if (Call.m_strText == u"first" || Call.m_strText == u"second")
        {
            arrTexts.push_back(Call.m_strText);
            // Inset by the text margins of 5, on one line with an ellipsis.
            EXPECT_EQ(Call.m_u32Flags & (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
    EXPECT_EQ(arrTexts, (std::vector<std::u16string>{u"second", u"first"}));
    tagRECT Window = WindowRect(m_pHeaderWnd);
    bool    bRest  = false;
    // The items take 100 + 80 = 180 of the 300 pixels. One bitmap must cover exactly the stretch
    // from 180 to 300, in the coordinates of the window rectangle.
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
        if (Call.m_Rect.GetLeft() == Window.left + 180 && Call.m_Rect.GetRight() == Window.left + 300)
            bRest = true;
    EXPECT_TRUE(bRest);
}

TEST_F(HeaderTest, TakesCtrlNumpadPlusAndAnswersItsOtherMessagesZero)
{
    // Without the control key the message is left unhandled, answered by -1. With it the header
    // takes the key and answers 0.
    EXPECT_EQ(HSend(WM_KEYDOWN, VK_ADD), -1);
    m_Services.SetKeyDown(VK_RCONTROL, true);
    EXPECT_EQ(HSend(WM_KEYDOWN, VK_ADD), 0);
    m_Services.SetKeyDown(VK_RCONTROL, false);
    for (TSU32 u32Message : {HDM_SETIMAGELIST, HDM_GETIMAGELIST, HDM_CREATEDRAGIMAGE, HDM_SETHOTDIVIDER,
                             HDM_CLEARFILTER, CCM_SETUNICODEFORMAT, CCM_GETUNICODEFORMAT})
        EXPECT_EQ(HSend(u32Message, 1, 1), 0) << std::hex << u32Message;
    // A number the header does not know is answered -1, which sets it apart from the messages
    // above that are taken without effect.
    EXPECT_EQ(HSend(0x1219, 1, 1), -1);
}
