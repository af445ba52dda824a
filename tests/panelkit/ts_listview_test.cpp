// The report view: item and sub-item rectangles with their parts, hit
// tests, navigation, scroll bars, line steps, making items visible, and
// drawing (only the visible rows, in their order, states and owner draw).

#include "panelkit/ts_scrollbar.h"
#include "ts_listtestsupport.h"

// Starts each test with a report list that has no columns, because rows are laid out differently
// without them and each test picks its own widths.
class ReportViewTest : public CListTest
{
protected:
    void SetUp() override
    {
        CListTest::SetUp();
        ASSERT_NE(MakeList(LVS_REPORT), nullptr);
    }
    tagRECT ItemRect(TSI32 a_iItem, TSI32 a_iPart)
    {
        // The message takes the requested part in the left field and then overwrites the whole
        // record with the answer.
        tagRECT Rect = {a_iPart, 0, 0, 0};
        EXPECT_EQ(Send(LVM_GETITEMRECT, static_cast<WPARAM>(a_iItem), &Rect), 1);
        return Rect;
    }
    tagRECT SubItemRect(TSI32 a_iItem, TSI32 a_iSubItem, TSI32 a_iPart)
    {
        // Here two fields carry input: left holds the part and top the sub-item.
        tagRECT Rect = {a_iPart, a_iSubItem, 0, 0};
        EXPECT_EQ(Send(LVM_GETSUBITEMRECT, static_cast<WPARAM>(a_iItem), &Rect), 1);
        return Rect;
    }
    // Forces the layout before reading the client rectangle, since a scroll bar that appears
    // during layout changes the client size. The view rectangle is kept in m_ViewRect for tests
    // that check it.
    tagRECT Client()
    {
        Send(LVM_GETVIEWRECT, 0, &m_ViewRect); // lays out
        tagRECT Rect;
        m_pList->GetClientRect(Rect);
        return Rect;
    }
    tagUI_SCROLLINFO Bar(TSI32 a_iBar)
    {
        tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        m_pList->GetScrollInfo(a_iBar, &Info);
        return Info;
    }
    void UseSmallImages(TSI32 a_iSize)
    {
        // Send turns the pointer into a plain integer, so it must already point at the interface;
        // the object has two bases whose addresses can differ.
        Send(LVM_SETIMAGELIST, LVSIL_SMALL,
             static_cast<IRKGuiImageList2 *>(g_RKNewObject<CTestImageList>(a_iSize, a_iSize)));
    }

    tagRECT m_ViewRect = {};
};

// EXPECT_EQ needs this comparison for the plain rectangle struct, and the output operator below
// makes a failure show the four edges.
static bool operator==(tagRECT const & a_A, tagRECT const & a_B)
{
    return a_A.left == a_B.left && a_A.top == a_B.top && a_A.right == a_B.right && a_A.bottom == a_B.bottom;
}

static std::ostream & operator<<(std::ostream & a_Out, tagRECT const & a_Rect)
{
    return a_Out << "(" << a_Rect.left << "," << a_Rect.top << "," << a_Rect.right << "," << a_Rect.bottom << ")";
}

TEST_F(ReportViewTest, RectanglesOfItemsSubItemsAndTheirParts)
{
    UseSmallImages(16);
    AddColumn(u"name", 60);
    AddColumn(u"size", 40);
    Fill(3);
    Client();
    // Row height: max(text 16 + margins 0, image 16 + offset 1 + gap 0) = 17.
    struct SCase
    {
        TSI32   m_iSubItem; // -1: the whole item
        TSI32   m_iPart;
        TSU32   m_u32ExStyle;
        tagRECT m_Expected;
    };
    // Item 2 spans 2 * 17 = 34 to 51. Its bounds end at 60 + 40 = 100, the sum of the columns, but
    // full row select stretches them to the client's 200. Select bounds begin after offset, image
    // and gap: 1 + 16 + 1 = 18. Column 1 starts at 60, so its label runs from 66 to 94, and with
    // sub-item images it starts at 60 + 24 = 84.
    SCase const aCases[] = {
        {-1, LVIR_BOUNDS, 0, {0, 34, 100, 51}},
        {-1, LVIR_ICON, 0, {1, 35, 17, 51}},
        // 6 margin + 1 gap + 1 offset + 16 image; right: column 0's 60 - 6.
        {-1, LVIR_LABEL, 0, {24, 34, 54, 51}},
        {-1, LVIR_SELECTBOUNDS, 0, {18, 34, 60, 51}},
        {-1, LVIR_SELECTBOUNDS, LVS_EX_FULLROWSELECT, {0, 34, 200, 51}},
        {0, LVIR_BOUNDS, 0, {0, 34, 60, 51}},
        {1, LVIR_BOUNDS, 0, {60, 34, 100, 51}},
        {1, LVIR_ICON, 0, {0, 0, 0, 0}},
        {1, LVIR_LABEL, 0, {66, 34, 94, 51}},
        {1, LVIR_SELECTBOUNDS, 0, {60, 34, 100, 51}},
        {1, LVIR_ICON, LVS_EX_SUBITEMIMAGES, {61, 35, 77, 51}},
        {1, LVIR_LABEL, LVS_EX_SUBITEMIMAGES, {84, 34, 94, 51}},
    };
    for (SCase const & Case : aCases)
    {
        // The full mask replaces all extended styles, so no style of one case carries over into
        // the next.
        Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0xFFFFFFFF, static_cast<LPARAM>(Case.m_u32ExStyle));
        tagRECT Rect = Case.m_iSubItem < 0 ? ItemRect(2, Case.m_iPart) : SubItemRect(2, Case.m_iSubItem, Case.m_iPart);
        EXPECT_EQ(Rect, Case.m_Expected) << Case.m_iSubItem << " part " << Case.m_iPart << " ex " << Case.m_u32ExStyle;
    }
    // A sub-item icon that does not fit its column has no width; a label
    // never ends left of its start.
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0xFFFFFFFF, LVS_EX_SUBITEMIMAGES);
    // Column 1 now spans 60 to 70. Its icon would need 61 to 77, so it collapses to 61. Its label
    // would end at 70 - 6 = 64, left of its start at 84, so the end is moved to 84.
    Send(LVM_SETCOLUMNWIDTH, 1, 10);
    EXPECT_EQ(SubItemRect(2, 1, LVIR_ICON), (tagRECT{61, 35, 61, 51}));
    EXPECT_EQ(SubItemRect(2, 1, LVIR_LABEL), (tagRECT{84, 34, 84, 51}));

    // Columns in another display order move their rectangles.
    TSI32 aiOrder[] = {1, 0};
    // Column 1, still 10 wide, is now shown first, which puts column 0 at 10 to 70. Sub-item
    // numbers keep naming the same column; just the positions change.
    Send(LVM_SETCOLUMNORDERARRAY, 2, aiOrder);
    TSI32 aiRead[2] = {};
    ASSERT_EQ(Send(LVM_GETCOLUMNORDERARRAY, 2, aiRead), 1);
    EXPECT_EQ(aiRead[0], 1);
    EXPECT_EQ(SubItemRect(0, 0, LVIR_BOUNDS), (tagRECT{10, 0, 70, 17}));
    // Asking for three entries while there are two columns has to fail; the buffer has room for
    // two.
    EXPECT_EQ(Send(LVM_GETCOLUMNORDERARRAY, 3, aiRead), 0);

    tagPOINT Point;
    ASSERT_EQ(Send(LVM_GETITEMPOSITION, 2, &Point), 1);
    EXPECT_EQ(Point.x, 0);
    EXPECT_EQ(Point.y, 34);
    // Null records are answered with 0, the same as any other failure of these messages.
    EXPECT_EQ(Send(LVM_GETITEMPOSITION, 2, static_cast<tagPOINT *>(nullptr)), 0);
    EXPECT_EQ(Send(LVM_GETITEMRECT, 2, static_cast<tagRECT *>(nullptr)), 0);
}

TEST_F(ReportViewTest, WithoutColumnsTheClientWidthServes)
{
    Fill(4);
    tagRECT Rect = Client();
    // With no image list a row is as high as its text, 16, so item 1 covers 16 to 32 and the four
    // rows make a view 64 high.
    EXPECT_EQ(ItemRect(1, LVIR_BOUNDS), (tagRECT{0, 16, Rect.right, 32}));
    EXPECT_EQ(m_ViewRect, (tagRECT{0, 0, Rect.right, 64}));
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_DETAILS);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
}

TEST_F(ReportViewTest, HitTestsTellWhereAPointIs)
{
    UseSmallImages(16);
    AddColumn(u"name", 60);
    AddColumn(u"size", 40);
    Fill(3);
    tagRECT Rect = Client();
    struct SCase
    {
        tagPOINT m_Point;
        TSI32    m_iItem;
        TSU32    m_u32Flags;
        TSI32    m_iSubItem;
    };
    // Rows are 17 high, so y 20 lies in row 1 (17 to 34) and y 51 is the first line below row 2.
    // In that row x 5 hits the icon (1 to 17) and 30 the label (24 to 54), while 57 is past the
    // label but still in column 0. x 70 is in column 1; 150 is right of both columns, yet counts
    // as the item with sub-item 0. The client's right and bottom edges are already outside.
    SCase const aCases[] = {
        {{-1, 5}, -1, LVHT_TOLEFT, 0},         {{Rect.right, 5}, -1, LVHT_TORIGHT, 0}, {{5, -1}, -1, LVHT_ABOVE, 0},
        {{5, Rect.bottom}, -1, LVHT_BELOW, 0}, {{5, 51}, -1, LVHT_NOWHERE, 0}, // below the last row
        {{5, 20}, 1, LVHT_ONITEMICON, 0},      {{30, 20}, 1, LVHT_ONITEMLABEL, 0},     {{57, 20}, 1, LVHT_ONITEM, 0},
        {{70, 20}, 1, LVHT_ONITEM, 1},         {{150, 20}, 1, LVHT_ONITEM, 0},
    };
    for (SCase const & Case : aCases)
    {
        // Seeding item and sub-item with 99 shows that the control writes both fields even when
        // nothing is hit.
        tagUI_LVHITTESTINFO Info = {Case.m_Point, 0, 99, 99};
        EXPECT_EQ(Send(LVM_HITTEST, 0, &Info), Case.m_iItem) << Case.m_Point.x << "," << Case.m_Point.y;
        EXPECT_EQ(Info.iItem, Case.m_iItem);
        EXPECT_EQ(Info.flags, Case.m_u32Flags) << Case.m_Point.x << "," << Case.m_Point.y;
        EXPECT_EQ(Info.iSubItem, Case.m_iSubItem) << Case.m_Point.x << "," << Case.m_Point.y;
    }
    tagUI_LVHITTESTINFO Info = {{70, 20}, 0, 0, 0};
    EXPECT_EQ(Send(LVM_SUBITEMHITTEST, 0, &Info), 1);
    EXPECT_EQ(Info.iSubItem, 1);
    // A null record yields -1 here, because 0 would name the first item.
    EXPECT_EQ(Send(LVM_HITTEST, 0, static_cast<tagUI_LVHITTESTINFO *>(nullptr)), -1);
    EXPECT_EQ(Send(LVM_SUBITEMHITTEST, 0, static_cast<tagUI_LVHITTESTINFO *>(nullptr)), -1);
}

TEST_F(ReportViewTest, NavigationGoesUpAndDownByStoredStates)
{
    Fill(5);
    tagUI_LVITEMW State = {};
    // Marks items 0 and 3 with state bit 1, which the searches below combine with a direction.
    State.state         = 0x1;
    State.stateMask     = 0x1;
    for (WPARAM wItem : {0, 3})
        Send(LVM_SETITEMSTATE, wItem, &State);
    struct SCase
    {
        TSI32 m_iStart;
        TSU32 m_u32Flags;
        TSI32 m_iExpected;
    };
    // The start item itself is never a result: from 0 with state 1 the answer is 3, although 0
    // carries the bit. Going below from 1 skips item 2, which lacks it. A start of -1 means no
    // start item, and then even the upward search answers 0 and not 3. Left and right have no
    // neighbours in a report.
    SCase const aCases[] = {
        {-1, LVNI_BELOW, 0},
        {0, LVNI_BELOW, 1},
        {4, LVNI_BELOW, -1},
        {0, LVNI_ABOVE, -1},
        {2, LVNI_ABOVE, 1},
        {1, LVNI_BELOW | 1, 3},
        {4, LVNI_ABOVE | 1, 3},
        {2, LVNI_TOLEFT, -1},
        {2, LVNI_TORIGHT, -1},
        {-1, 0, 0},
        {0, 0, 1},
        {0, 1, 3},
        {3, 1, -1},
        {-1, LVNI_BELOW | 1, 0},
        {-1, LVNI_ABOVE | 1, 0},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(Case.m_iStart), static_cast<LPARAM>(Case.m_u32Flags)),
                  Case.m_iExpected)
            << Case.m_iStart << " 0x" << std::hex << Case.m_u32Flags;
}

TEST_F(ReportViewTest, ScrollBarsAndLineStepsFollowTheRows)
{
    // Two columns of 150 exceed the client width, so the horizontal bar is needed as well as the
    // vertical one.
    AddColumn(u"a", 150);
    AddColumn(u"b", 150);
    Fill(20);
    tagRECT Rect = Client();
    // 20 rows of 16 against the client height rounded down to whole rows.
    tagUI_SCROLLINFO Vert = Bar(SB_VERT);
    EXPECT_EQ(Vert.nMax, 320);
    // The page counts whole rows, so a client height of 118 would give 7 * 16 = 112, and paging
    // lands on a row edge.
    EXPECT_EQ(Vert.nPage, static_cast<TSU32>(Rect.bottom / 16 * 16));
    EXPECT_TRUE(List()->GetBar(SB_VERT)->HasVisibleFlag());
    tagUI_SCROLLINFO Horz = Bar(SB_HORZ);
    EXPECT_EQ(Horz.nMax, 300);
    EXPECT_EQ(Horz.nPage, static_cast<TSU32>(Rect.right));
    // The count per page is one less than the whole rows that fit.
    EXPECT_EQ(Send(LVM_GETCOUNTPERPAGE), Rect.bottom / 16 - 1);

    // Line steps: a row down, half a row sideways; set through SBM_SETPOS.
    Send(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Bar(SB_VERT).nPos, 16);
    Send(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Bar(SB_VERT).nPos, 0);
    Send(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 8);
    Send(WM_VSCROLL, SB_PAGEDOWN, 0); // left to the bar
    EXPECT_EQ(Bar(SB_VERT).nPos, static_cast<TSI32>(Vert.nPage));

    // The vertical origin snaps to the nearest whole row.
    for (auto [iPosition, iOrigin] : {std::pair(20, 16), std::pair(24, 16), std::pair(25, 32)})
    {
        tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, iPosition, 0};
        m_pList->SetScrollInfo(SB_VERT, &Info);
        tagPOINT Origin;
        ASSERT_EQ(Send(LVM_GETORIGIN, 0, &Origin), 1);
        EXPECT_EQ(Origin.y, iOrigin) << iPosition;
        EXPECT_EQ(Origin.x, 8);
    }
    EXPECT_EQ(Send(LVM_GETORIGIN, 0, static_cast<tagPOINT *>(nullptr)), 0);

    // Without items both bars get the full record.
    Send(LVM_DELETEALLITEMS);
    // The bars are updated by the layout, so it has to run again after the items are gone.
    Client();
    EXPECT_EQ(Bar(SB_VERT).nMax, 0);
    EXPECT_FALSE(List()->GetBar(SB_VERT)->HasVisibleFlag());
    EXPECT_TRUE(List()->GetBar(SB_HORZ)->HasVisibleFlag()); // disabled, not hidden
}

TEST_F(ReportViewTest, EnsureVisibleScrollsAnItemIntoView)
{
    Fill(40);
    tagRECT Rect = Client();
    ASSERT_EQ(Send(LVM_ENSUREVISIBLE, 30, 0), 1);
    // Below: the bottom goes to the client's bottom, plus the snap remainder.
    TSI64 iPosition = 31 * 16 - Rect.bottom;
    // Item 30 ends at 31 * 16 = 496. A client 130 high would give 496 - 130 = 366, whose remainder
    // of 14 is added once more for 380; the origin then snaps to 384 and the item's end is in
    // view.
    iPosition += iPosition % 16;
    EXPECT_EQ(Bar(SB_VERT).nPos, iPosition);
    // Above: its top goes to the top.
    ASSERT_EQ(Send(LVM_ENSUREVISIBLE, 2, 0), 1);
    // Item 2 begins at 2 * 16 = 32.
    EXPECT_EQ(Bar(SB_VERT).nPos, 32);
    // Partly visible is enough when asked so.
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, 40, 0};
    m_pList->SetScrollInfo(SB_VERT, &Info);
    // Position 40 falls inside item 2 (32 to 48). With the last argument set to 1 that is accepted
    // and the bar is not moved.
    ASSERT_EQ(Send(LVM_ENSUREVISIBLE, 2, 1), 1);
    EXPECT_EQ(Bar(SB_VERT).nPos, 40);
    // Index 40 is one past the last item; it and -1 are refused with 0.
    EXPECT_EQ(Send(LVM_ENSUREVISIBLE, 40, 0), 0);
    EXPECT_EQ(Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(-1), 0), 0);
}

TEST_F(ReportViewTest, DrawsOnlyTheVisibleRowsFromTheLastToTheFirst)
{
    // The default looks give the text elements their state colours, which the checks at the end
    // compare.
    m_pModule->LoadDefaultLooks(1);
    AddColumn(u"a", 50);
    AddColumn(u"b", 50, LVCFMT_RIGHT);
    // Sets a large item count without inserting anything, so drawing more than the visible rows
    // would show up at once as extra texts.
    Send(LVM_SETITEMCOUNT, 100000);
    for (TSI32 i = 0; i < 10; ++i)
    {
        std::string strText = std::to_string(i);
        SetText(i, 0, std::u16string(strText.begin(), strText.end()));
        SetText(i, 1, std::u16string(u"s").append(strText.begin(), strText.end()));
    }
    tagRECT Rect  = Client();
    // The number of whole rows in view has to stay below 10, since only items 0 to 9 are given a
    // text.
    TSI32   iRows = Rect.bottom / 16;
    List()->Select(2);
    // Scrolling by one row puts item 1 at the top, so the iRows rows in view are items 1 to iRows.
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, 16, 0};
    m_pList->SetScrollInfo(SB_VERT, &Info);
    Paint();
    std::vector<std::u16string> arrExpected;
    // Rows are expected from the bottom up, but within a row column 0 comes before column 1.
    for (TSI32 i = iRows; i >= 1; --i)
    {
        std::string strText = std::to_string(i);
        arrExpected.push_back(std::u16string(strText.begin(), strText.end()));
        arrExpected.push_back(u"s" + std::u16string(strText.begin(), strText.end()));
    }
    std::vector<std::u16string> arrDrawn;
    std::vector<SDeviceCall>    arrCalls;
    tagPOINT                    Origin = ClientOrigin();
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
        if (Call.m_Rect.GetTop() >= Origin.y) // the header's texts lie above
        {
            arrDrawn.push_back(Call.m_strText);
            arrCalls.push_back(Call);
        }
    // Must stop the test on a mismatch: the loop below reads the first character of each text and
    // tells the columns apart by the leading s.
    ASSERT_EQ(arrDrawn, arrExpected);
    CRKElement * pText0 = List()->GetElementAt(CRKListCtrl::ElementReportText);
    CRKElement * pText  = List()->GetElementAt(CRKListCtrl::ElementReportSubText);
    for (SDeviceCall const & Call : arrCalls)
    {
        bool  bColumn0  = Call.m_strText[0] != u's';
        bool  bSelected = Call.m_strText == u"2" || Call.m_strText == u"s2";
        // State 2 is the selected look and 0 the normal one; each column takes its colours from
        // its own element.
        TSU32 u32Colour = (bColumn0 ? pText0 : pText)->GetStateColour(bSelected ? 2 : 0);
        EXPECT_EQ(Call.m_u32Colour, u32Colour);
        // Just column 1 was added with right alignment, so the right flag must appear there and be
        // absent in column 0.
        EXPECT_EQ(Call.m_u32Flags & (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_RIGHT),
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (bColumn0 ? 0 : DT_RIGHT));
    }
    // Row 2 (the selected one) sits one row below the client's top.
    for (SDeviceCall const & Call : arrCalls)
        if (Call.m_strText == u"2")
        {
            // Item 2 starts at 32 in the list, less the scrolled 16.
            EXPECT_EQ(Call.m_Rect.GetTop(), Origin.y + 16);
            // The text margin, the image gap and offset (no image list).
            EXPECT_EQ(Call.m_Rect.GetLeft(), Origin.x + 6 + 1 + 1);
            EXPECT_EQ(Call.m_Rect.GetRight(), Origin.x + 50 - 6);
        }
    // If both states had the same colour, the colour checks above would pass without proving
    // anything.
    EXPECT_NE(pText0->GetStateColour(2), pText0->GetStateColour(0));
}

TEST_F(ReportViewTest, ShadesTheSelectedColumnAndFramesTheHotRow)
{
    AddColumn(u"a", 50);
    AddColumn(u"b", 70);
    Fill(5);
    Client();
    Send(LVM_SETSELECTEDCOLUMN, 1);
    List()->Select(3); // the selected item becomes the hot item
    Paint();
    tagPOINT Origin = ClientOrigin();
    tagRECT  Rect;
    m_pList->GetClientRect(Rect);
    bool bShade = false, bFocus = false;
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
    {
        // Column 1 runs from 50 to 50 + 70 = 120, and the shade covers the full client height, not
        // just the five rows.
        if (Call.m_Rect == bCRect(Origin.x + 50, Origin.y, Origin.x + 120, Origin.y + Rect.bottom) &&
            Call.m_u32Flags == 0xFFFFFF)
            bShade = true;
        // Column 0's selectable bounds of row 3: past the image offset and gap.
        if (Call.m_Rect == bCRect(Origin.x + 2, Origin.y + 48, Origin.x + 50, Origin.y + 64))
            bFocus = true;
    }
    // This check has to come before the looks are loaded, because the same flag is reused for the
    // second paint.
    EXPECT_FALSE(bShade); // element 21 has its draw flags only with the default look
    EXPECT_TRUE(bFocus);
    m_pModule->LoadDefaultLooks(1);
    // Paints afresh, which discards the calls of the first paint, so a shade found now comes from
    // the default look.
    Paint();
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
        if (Call.m_Rect == bCRect(Origin.x + 50, Origin.y, Origin.x + 120, Origin.y + Rect.bottom) &&
            Call.m_u32Flags == 0xFFFFFF)
            bShade = true;
    EXPECT_TRUE(bShade);
}

TEST_F(ReportViewTest, OwnerDrawnItemsGoToTheOwner)
{
    // Turns on owner drawing after creation; the control is then expected to ask its owner for
    // each row.
    m_pList->ModifyStyle(0, LVS_OWNERDRAWFIXED, 0);
    AddColumn(u"a", 50);
    Fill(3);
    List()->Select(1);
    std::vector<tagUI_DRAWITEMSTRUCT> arrItems;
    // The callback captures test locals by reference; the fixture drops it in TearDown before the
    // base class cleans up.
    m_fnOwner = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM a_wParam, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_pWnd == m_pOwner && a_u32Msg == WM_DRAWITEM)
        {
            EXPECT_EQ(a_wParam, 7u);
            // The record is copied because it belongs to the sender and may be gone after the
            // message.
            arrItems.push_back(*reinterpret_cast<tagUI_DRAWITEMSTRUCT *>(a_lParam));
            return 1;
        }
        return std::nullopt;
    };
    Paint();
    // Stops here if the count is wrong, since the loop indexes three records.
    ASSERT_EQ(arrItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        tagUI_DRAWITEMSTRUCT const & Item = arrItems[i];
        EXPECT_EQ(Item.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(Item.CtlID, 7u);
        // Rows arrive from the last to the first, so record 0 is item 2 and record 2 is item 0.
        EXPECT_EQ(Item.itemID, 2 - i);
        EXPECT_EQ(Item.itemAction, 1u);
        // Record 1 is item 1, the selected one, and reports state 2.
        EXPECT_EQ(Item.itemState, i == 1 ? 2u : 0u);
        EXPECT_EQ(Item.hwndItem, reinterpret_cast<HWND>(m_pList));
        EXPECT_NE(Item.hDC, nullptr);
        // The item data is the lParam that Fill set to the item's index.
        EXPECT_EQ(Item.itemData, 2 - i);
        // The rectangle is in client coordinates: 32, 16 and 0 for the three records, with no
        // header height added.
        EXPECT_EQ(Item.rcItem.top, static_cast<TSI32>(16 * (2 - i)));
    }
    // No item text is drawn by the control.
    tagPOINT Origin = ClientOrigin();
    // Texts above the client origin are the header's and are still drawn by the control.
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
        EXPECT_LT(Call.m_Rect.GetTop(), Origin.y);
    // Disabled: state 3.
    arrItems.clear();
    m_pList->EnableWindow(false);
    Paint();
    ASSERT_FALSE(arrItems.empty());
    // The first record is again item 2, which is not selected, so state 3 comes from disabling
    // alone.
    EXPECT_EQ(arrItems[0].itemState, 3u);
}
