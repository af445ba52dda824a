// The grid views: icon, small icon, list and tile cells, row and column
// order, hit tests, navigation with and without clamping, scroll bars and
// line steps, the visible range and the drawing passes; the user grid view's
// record, cell sizes, parts, alignment, overlays, and cells of no size.

#include <climits>

#include "panelkit/ts_scrollbar.h"
#include "ts_listtestsupport.h"

namespace
{
    bool SameRect(tagRECT const & a_A, tagRECT const & a_B)
    {
        return a_A.left == a_B.left && a_A.top == a_B.top && a_A.right == a_B.right && a_A.bottom == a_B.bottom;
    }
} // namespace

class GridViewTest : public CListTest
{
protected:
    IRKGuiWnd2 * MakeGrid(TSU32 a_u32Style, TSI32 a_iView = -1, TSI32 a_iWidth = 200, TSI32 a_iHeight = 150)
    {
        IRKGuiWnd2 * pList = MakeList(a_u32Style, a_iWidth, a_iHeight);
        if (pList && a_iView >= 0)
            Send(LVM_SETVIEW, static_cast<WPARAM>(a_iView));
        return pList;
    }
    CRKGridView * Grid() const { return static_cast<CRKGridView *>(List()->GetView()); }
    // Lays out and answers the client size.
    tagRECT Client()
    {
        tagRECT View;
        Send(LVM_GETVIEWRECT, 0, &View);
        tagRECT Rect;
        m_pList->GetClientRect(Rect);
        return Rect;
    }
    tagRECT ItemRect(TSI32 a_iItem, TSI32 a_iPart = LVIR_BOUNDS)
    {
        tagRECT Rect = {a_iPart, 0, 0, 0};
        Send(LVM_GETITEMRECT, static_cast<WPARAM>(a_iItem), &Rect);
        return Rect;
    }
    TSI32 Next(TSI32 a_iStart, TSU32 a_u32Flags)
    {
        return static_cast<TSI32>(
            Send(LVM_GETNEXTITEM, static_cast<WPARAM>(a_iStart), static_cast<LPARAM>(a_u32Flags)));
    }
    tagUI_SCROLLINFO Bar(TSI32 a_iBar)
    {
        tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        m_pList->GetScrollInfo(a_iBar, &Info);
        return Info;
    }
    TSI32 HitItem(TSI32 a_iX, TSI32 a_iY, TSU32 & a_u32Flags)
    {
        tagUI_LVHITTESTINFO Info = {{a_iX, a_iY}, 0, 0, 0};
        TSI32               iHit = static_cast<TSI32>(Send(LVM_HITTEST, 0, &Info));
        a_u32Flags               = Info.flags;
        return iHit;
    }
    CTestImageList * Images(TSI32 a_iKind, TSI32 a_iSize)
    {
        CTestImageList * pList = g_RKNewObject<CTestImageList>(a_iSize, a_iSize);
        Send(LVM_SETIMAGELIST, static_cast<WPARAM>(a_iKind), static_cast<IRKGuiImageList2 *>(pList));
        return pList;
    }
    void SetImage(TSI32 a_iItem, TSI32 a_iImage)
    {
        tagUI_LVITEMW Item = {};
        Item.mask          = LVIF_IMAGE;
        Item.iItem         = a_iItem;
        Item.iImage        = a_iImage;
        Send(LVM_SETITEMW, 0, &Item);
    }
};

TEST_F(GridViewTest, IconCellsAreTheImageAndTheGrowth)
{
    ASSERT_NE(MakeGrid(LVS_ICON), nullptr);
    Fill(10);
    tagRECT Rect = Client();
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_ICON);
    // Without images the image counts as 4 by 4: cells of 47.
    EXPECT_EQ(Send(LVM_GETITEMSPACING, 0), MAKELPARAM(47, 47));
    TSI32 iColumns = Rect.right / 47;
    EXPECT_TRUE(SameRect(ItemRect(iColumns + 1), {47, 47, 94, 94}));
    tagPOINT Point;
    Send(LVM_GETITEMPOSITION, static_cast<WPARAM>(iColumns), &Point);
    EXPECT_EQ(Point.x, 0);
    EXPECT_EQ(Point.y, 47);
    // The icon part spans the cell below its left margin over the image's
    // height; the label is centred below it at its measured width.
    EXPECT_TRUE(SameRect(ItemRect(0, LVIR_ICON), {1, 0, 47, 4}));
    EXPECT_TRUE(SameRect(ItemRect(0, LVIR_LABEL), {2 + (43 - 8) / 2, 6, 2 + (43 - 8) / 2 + 8, 22}));

    Images(LVSIL_NORMAL, 32);
    Client();
    EXPECT_EQ(Send(LVM_GETITEMSPACING, 0), MAKELPARAM(75, 75));
    EXPECT_EQ(Send(LVM_GETCOUNTPERPAGE), (Rect.right / 75) * (Rect.bottom / 75));
}

TEST_F(GridViewTest, HitTestsFindCellsAndTheirParts)
{
    ASSERT_NE(MakeGrid(LVS_ICON), nullptr);
    Fill(7); // two rows, no vertical bar
    tagRECT Rect     = Client();
    TSI32   iColumns = Rect.right / 47;
    TSU32   u32Flags = 0;
    struct SCase
    {
        TSI32 m_iX, m_iY;
        TSI32 m_iItem;
        TSU32 m_u32Flags;
    };
    SCase const aCases[] = {
        {48, 49, iColumns + 1, LVHT_ONITEMICON},
        {47 + 23, 47 + 10, iColumns + 1, LVHT_ONITEMLABEL},
        {47 + 3, 47 + 40, iColumns + 1, LVHT_ONITEM},
        {iColumns * 47 + 1, 5, -1, LVHT_NOWHERE},
        {-3, 5, -1, LVHT_TOLEFT},
        {5, Rect.bottom + 2, -1, LVHT_BELOW},
        {(iColumns - 1) * 47 + 5, 47 + 5, -1, LVHT_NOWHERE}, // a cell past the last item
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(HitItem(Case.m_iX, Case.m_iY, u32Flags), Case.m_iItem) << Case.m_iX << "," << Case.m_iY;
        EXPECT_EQ(u32Flags, Case.m_u32Flags) << Case.m_iX << "," << Case.m_iY;
    }
    tagUI_LVHITTESTINFO Info = {{48, 49}, 0, 0, 0};
    EXPECT_EQ(Send(LVM_SUBITEMHITTEST, 0, &Info), -1);
}

TEST_F(GridViewTest, IconViewsClampKeysInsideTheRow)
{
    ASSERT_NE(MakeGrid(LVS_ICON), nullptr);
    Fill(10);
    TSI32 C = Client().right / 47;
    ASSERT_GE(C, 3);
    struct SCase
    {
        TSI32 m_iStart;
        TSU32 m_u32Flags;
        TSI32 m_iExpected;
    };
    SCase const aCases[] = {
        {-1, LVNI_TORIGHT, 0},  {0, LVNI_TORIGHT, 1},   {C - 1, LVNI_TORIGHT, -1}, {C, LVNI_TOLEFT, -1},
        {1, LVNI_BELOW, 1 + C}, {1 + C, LVNI_ABOVE, 1}, {1, LVNI_ABOVE, -1},       {9, LVNI_BELOW, -1},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Next(Case.m_iStart, Case.m_u32Flags), Case.m_iExpected)
            << Case.m_iStart << " 0x" << std::hex << Case.m_u32Flags;
}

TEST_F(GridViewTest, TheListViewRunsDownColumnsWithoutClamping)
{
    ASSERT_NE(MakeGrid(LVS_LIST), nullptr);
    Fill(60);
    tagRECT Rect = Client();
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_LIST);
    // Cells: the widest label ("59", 16) + 2 + 10 wide, 16 + 1 high.
    SRKViewSize Cell = Grid()->GetCellSize();
    EXPECT_EQ(Cell.cx, 28);
    EXPECT_EQ(Cell.cy, 17);
    TSI32 R = Rect.bottom / 17;
    // Down from the bottom of a column goes to the top of the next; up from
    // the top to the bottom of the previous one.
    EXPECT_EQ(Next(R - 1, LVNI_BELOW), R);
    EXPECT_EQ(Next(R, LVNI_ABOVE), R - 1);
    EXPECT_EQ(Next(1, LVNI_TORIGHT), 1 + R);
    EXPECT_EQ(Next(1, LVNI_TOLEFT), -1);
    EXPECT_TRUE(SameRect(ItemRect(R + 1), {28, 17, 56, 34}));
    // The horizontal bar holds the columns; the vertical one only the cell.
    tagUI_SCROLLINFO Horz = Bar(SB_HORZ);
    EXPECT_EQ(Horz.nMax, ((60 + R - 1) / R) * 28);
    // Line steps: a whole column sideways, a quarter of a cell up and down.
    Send(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 28);
    tagPOINT Origin;
    Send(LVM_GETORIGIN, 0, &Origin);
    EXPECT_EQ(Origin.x, 28);
    EXPECT_TRUE(SameRect(ItemRect(R + 1), {0, 17, 28, 34}));
}

TEST_F(GridViewTest, ANarrowClientGetsTheCellWidthAsItsRange)
{
    ASSERT_NE(MakeGrid(LVS_ICON, -1, 40, 150), nullptr);
    Fill(5);
    tagRECT Rect = Client();
    ASSERT_LT(Rect.right, 47);
    tagUI_SCROLLINFO Horz = Bar(SB_HORZ);
    EXPECT_EQ(Horz.nMax, 47);
    EXPECT_EQ(Horz.nPage, static_cast<TSU32>(Rect.right));
    // One column: the rows hold every item.
    EXPECT_EQ(Bar(SB_VERT).nMax, 5 * 47);
    // Line steps in row order: a cell down, a quarter sideways.
    Send(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Bar(SB_VERT).nPos, 47);
    Send(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 11);
    // Items out of view come back along the flow.
    ASSERT_EQ(Send(LVM_ENSUREVISIBLE, 0, 0), 1);
    EXPECT_EQ(Bar(SB_VERT).nPos, 0);
    ASSERT_EQ(Send(LVM_ENSUREVISIBLE, 4, 0), 1);
    // Its bottom to the whole rows' bottom, as far as the bar goes (the
    // page is the client height: partly visible rows count).
    EXPECT_EQ(Bar(SB_VERT).nPos, std::min(5 * 47 - (Rect.bottom / 47) * 47, 5 * 47 - Rect.bottom + 1));
}

TEST_F(GridViewTest, DrawsTheVisibleCellsInThreePassesFromTheLast)
{
    ASSERT_NE(MakeGrid(LVS_SMALLICON), nullptr);
    Images(LVSIL_SMALL, 16);
    Send(LVM_SETITEMCOUNT, 50000);
    for (TSI32 i = 0; i < 50000; ++i)
        SetImage(i, i % 7);
    tagRECT Rect = Client();
    Paint();
    SRKViewSize              Cell     = Grid()->GetCellSize();
    TSI32                    iColumns = std::max(Rect.right / Cell.cx, 1);
    TSI32                    iRows    = Rect.bottom / Cell.cy + (Rect.bottom % Cell.cy ? 1 : 0);
    std::vector<std::string> arrOps;
    std::vector<TSI32>       arrImages;
    for (SDeviceCall const & Call : m_pDevice->m_arrCalls)
    {
        if (Call.m_strOp == "DrawImage" && Call.m_strKind == "list")
        {
            arrOps.push_back("icon");
            arrImages.push_back(Call.m_iIndex);
        }
        else if (Call.m_strOp == "DrawTextW")
            arrOps.push_back("label");
    }
    // Only the visible cells: every icon first, then every label.
    ASSERT_EQ(arrImages.size(), static_cast<std::size_t>(iColumns * iRows));
    ASSERT_EQ(arrOps.size(), 2 * arrImages.size());
    EXPECT_EQ(arrOps.front(), "icon");
    EXPECT_EQ(arrOps.back(), "label");
    EXPECT_EQ(arrOps[arrImages.size()], "label");
    TSI32 iLast = iColumns * iRows - 1;
    EXPECT_EQ(arrImages.front(), iLast % 7);
    EXPECT_EQ(arrImages.back(), 0);
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "list"))
        EXPECT_EQ(Call.m_u32Flags, 0x200u);
}

TEST_F(GridViewTest, TileCellsFollowTheirSettings)
{
    ASSERT_NE(MakeGrid(LVS_ICON, LV_VIEW_TILE), nullptr);
    AddColumn(u"a", 10);
    AddColumn(u"b", 10);
    Fill(3);
    SetText(0, 1, u"one");
    SetText(0, 2, u"two");
    Client();
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_TILE);
    // Height: insets 2 + max(image 0 + 4, 2 lines of 16 + 1 + 1 + label
    // insets 4); width: insets 2 + image (at least 4) + 160.
    SRKViewSize Cell = Grid()->GetCellSize();
    EXPECT_EQ(Cell.cx, 166);
    EXPECT_EQ(Cell.cy, 40);

    tagUI_LVTILEVIEWINFO Info = {
        sizeof(tagUI_LVTILEVIEWINFO), LVTVIM_TILESIZE | LVTVIM_COLUMNS, LVTVIF_FIXEDWIDTH, {100, 7}, 2, {0, 0, 0, 0}};
    ASSERT_EQ(Send(LVM_SETTILEVIEWINFO, 0, &Info), 1);
    Client();
    // The fixed width stays through the layout; the height follows the
    // three lines now.
    Cell = Grid()->GetCellSize();
    EXPECT_EQ(Cell.cx, 100);
    EXPECT_EQ(Cell.cy, 2 + 3 * 16 + 1 + 1 + 4);
    tagUI_LVTILEVIEWINFO Read = {};
    Read.dwMask               = LVTVIM_TILESIZE | LVTVIM_COLUMNS | LVTVIM_LABELMARGIN;
    ASSERT_EQ(Send(LVM_GETTILEVIEWINFO, 0, &Read), 1);
    EXPECT_EQ(Read.dwFlags, LVTVIF_FIXEDWIDTH);
    EXPECT_EQ(Read.sizeTile.cx, 100);
    EXPECT_EQ(Read.cLines, 2);
    EXPECT_EQ(Send(LVM_SETTILEVIEWINFO, 0, static_cast<tagUI_LVTILEVIEWINFO *>(nullptr)), 0);

    // The further lines show the sub-items the tile columns name.
    TSU32            auColumns[] = {2};
    tagUI_LVTILEINFO Tile        = {sizeof(tagUI_LVTILEINFO), 0, 1, auColumns};
    Send(LVM_SETTILEINFO, 0, &Tile);
    Paint();
    std::vector<std::u16string> arrTexts = DrawnTexts();
    auto                        itItem   = std::find(arrTexts.begin(), arrTexts.end(), u"0");
    ASSERT_NE(itItem, arrTexts.end());
    ASSERT_GE(arrTexts.end() - itItem, 3);
    EXPECT_EQ(itItem[1], u"two"); // tile column 0 names sub-item 2
    EXPECT_EQ(itItem[2], u"two"); // line 2 has no tile column: sub-item 2 by its number
    // Switching back to icon bits keeps the tile view.
    m_pList->ModifyStyle(LVS_TYPEMASK, LVS_ICON | LVS_OWNERDRAWFIXED, 0);
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_TILE);
    m_pList->ModifyStyle(LVS_TYPEMASK, LVS_REPORT, 0);
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_DETAILS);
    EXPECT_EQ(Send(LVM_SETVIEW, 17), 1);
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_ICON);
}

class UserGridTest : public GridViewTest
{
protected:
    void SetUp() override
    {
        GridViewTest::SetUp();
        ASSERT_NE(MakeGrid(LVS_ICON, LV_VIEW_USERGRID), nullptr);
        AddColumn(u"a", 10);
        AddColumn(u"b", 10, LVCFMT_CENTER);
        Fill(6);
        SetText(0, 1, u"sub");
        Images(LVSIL_NORMAL, 32);
    }
    bool SetInfo(TSU32 a_u32Mask, tagUI_LVUSERGRIDINFO a_Info)
    {
        a_Info.cbSize = sizeof(tagUI_LVUSERGRIDINFO);
        a_Info.mask   = a_u32Mask;
        return Send(LVM_SETUSERGRIDINFO, 0, &a_Info) == 1;
    }
    tagUI_LVUSERGRIDINFO GetInfo(TSU32 a_u32Mask)
    {
        tagUI_LVUSERGRIDINFO Info = {};
        Info.mask                 = a_u32Mask;
        EXPECT_EQ(Send(LVM_GETUSERGRIDINFO, 0, &Info), 1);
        return Info;
    }
};

TEST_F(UserGridTest, DefaultCellsHoldTheImageBesideTheLabel)
{
    Client();
    EXPECT_EQ(Send(LVM_GETVIEW), LV_VIEW_USERGRID);
    // 1 + 1 + 2 + 2 + 32 + 20 characters of 8; 1 + 1 + max(32 + 4, 4 + 16 + 16).
    tagUI_LVUSERGRIDINFO Info = GetInfo(LVUGIF_CELLSIZE | LVUGIF_IMAGESIZE | LVUGIF_STYLE | LVUGIF_LINES);
    EXPECT_EQ(Info.cxCell, 198);
    EXPECT_EQ(Info.cyCell, 38);
    EXPECT_EQ(Info.cxImage, 32);
    EXPECT_EQ(Info.cyImage, 32);
    EXPECT_EQ(Info.style, 0x460000u);
    EXPECT_EQ(Info.cSubItemLines, 1);
    // Parts: the image area on the left, the label to its right.
    EXPECT_TRUE(SameRect(ItemRect(0, LVIR_ICON), {3, 3, 35, 35}));
    EXPECT_TRUE(SameRect(ItemRect(0, LVIR_LABEL), {39, 3, 195, 35}));
    EXPECT_TRUE(SameRect(ItemRect(0, LVIR_SELECTBOUNDS), {1, 1, 197, 37}));

    SetImage(0, 4);
    tagUI_LVITEMW State = {};
    State.state         = 0x200; // overlay 2
    State.stateMask     = LVIS_OVERLAYMASK;
    Send(LVM_SETITEMSTATE, 0, &State);
    Paint();
    tagPOINT                 Origin = ClientOrigin();
    std::vector<SDeviceCall> arrImages;
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "list"))
        if (Call.m_Rect.GetTop() == Origin.y + 3 && Call.m_Rect.GetLeft() == Origin.x + 3)
            arrImages.push_back(Call);
    ASSERT_EQ(arrImages.size(), 2u);
    EXPECT_EQ(arrImages[0].m_iIndex, 4);
    EXPECT_EQ(arrImages[1].m_iIndex, 102); // the list's overlay image 2
    // Item text on one line, then the sub-item's, centred by its column.
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
        if (Call.m_strText == u"sub")
        {
            EXPECT_EQ(Call.m_u32Flags, DT_SINGLELINE | DT_CENTER);
            EXPECT_EQ(Call.m_Rect.GetTop(), Origin.y + 3 + 16);
        }
}

TEST_F(UserGridTest, TheRecordSetsStylesGridFlagsAndFixedSizes)
{
    tagUI_LVUSERGRIDINFO Info = {};
    Info.style                = 0x460001;
    Info.cxCell               = 120;
    Info.cyCell               = 300; // not fixed: only the width is
    ASSERT_TRUE(SetInfo(LVUGIF_STYLE | LVUGIF_CELLSIZE, Info));
    Client();
    EXPECT_EQ(Grid()->GetGridFlags(), 0x46u);
    tagUI_LVUSERGRIDINFO Read = GetInfo(LVUGIF_CELLSIZE | LVUGIF_STYLE);
    EXPECT_EQ(Read.cxCell, 120);
    EXPECT_EQ(Read.cyCell, 38); // computed
    EXPECT_EQ(Read.style, 0x460001u);

    // Without a label: the cell shrinks to the image and its inset.
    Info.style = 0x2000 | 0x460000;
    ASSERT_TRUE(SetInfo(LVUGIF_STYLE, Info));
    Client();
    Read = GetInfo(LVUGIF_CELLSIZE);
    EXPECT_EQ(Read.cxCell, 1 + 1 + 2 + 2 + 32);
    EXPECT_EQ(Read.cyCell, 1 + 1 + 32 + 4);
    Paint();
    tagPOINT Origin = ClientOrigin();
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
        EXPECT_LT(Call.m_Rect.GetTop(), Origin.y) << "no label text";

    // A fixed, collapsed cell centres a 32 x 32 image box in its image area
    // with the alignment 5.
    Info.style       = 0x0403 | 0x460000;
    Info.cxCell      = 100;
    Info.cyCell      = 80;
    Info.uImageAlign = 5;
    ASSERT_TRUE(SetInfo(LVUGIF_STYLE | LVUGIF_CELLSIZE | LVUGIF_ALIGN, Info));
    SetImage(0, 1);
    Client();
    Paint();
    bool bCentred = false;
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "list"))
        if (Call.m_iIndex == 1 &&
            Call.m_Rect == bCRect(Origin.x + 3 + 31, Origin.y + 3 + 21, Origin.x + 3 + 31 + 32, Origin.y + 3 + 21 + 32))
            bCentred = true;
    EXPECT_TRUE(bCentred);
    EXPECT_EQ(Send(LVM_SETUSERGRIDINFO, 0, static_cast<tagUI_LVUSERGRIDINFO *>(nullptr)), 0);
    EXPECT_EQ(Send(LVM_GETUSERGRIDINFO, 0, static_cast<tagUI_LVUSERGRIDINFO *>(nullptr)), 0);
}

TEST_F(UserGridTest, CellsWithoutSizeHitAndShowNothing)
{
    struct SCase
    {
        TSU32 m_u32Style;
        TSI32 m_iWidth, m_iHeight;
    };
    // Collapsed; fixed at zero; fixed at zero in one direction; and with
    // grid flags of 0 as well (no minimum counts, no snapping).
    SCase const aCases[] = {{0x460400, 0, 0}, {0x460003, 0, 0}, {0x460001, 0, 40}, {0x000003, 0, 0}, {0x000400, 5, 0}};
    for (SCase const & Case : aCases)
    {
        tagUI_LVUSERGRIDINFO Info = {};
        Info.style                = Case.m_u32Style;
        Info.cxCell               = Case.m_iWidth;
        Info.cyCell               = Case.m_iHeight;
        ASSERT_TRUE(SetInfo(LVUGIF_STYLE | LVUGIF_CELLSIZE, Info));
        tagRECT Rect = Client();
        Paint();
        for (TSI32 iX : {0, 1, 50, Rect.right - 1})
            for (TSI32 iY : {0, 1, 30, Rect.bottom - 1})
            {
                TSU32 u32Flags = 0;
                EXPECT_EQ(HitItem(iX, iY, u32Flags), -1) << std::hex << Case.m_u32Style;
                EXPECT_EQ(u32Flags, LVHT_NOWHERE);
            }
        tagPOINT Origin = ClientOrigin();
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
            EXPECT_LT(Call.m_Rect.GetTop(), Origin.y) << std::hex << Case.m_u32Style;
        EXPECT_TRUE(m_pDevice->Calls("DrawImage", "list").empty());
        // Line steps, pages, navigation, visibility and the view rectangle
        // stay within bounds.
        Send(WM_VSCROLL, SB_LINEDOWN, 0);
        Send(WM_HSCROLL, SB_LINEUP, 0);
        Send(WM_KEYDOWN, VK_NEXT, 0);
        Send(WM_KEYDOWN, VK_DOWN, 0);
        Send(WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(Send(LVM_ENSUREVISIBLE, 5, 0), 1);
        tagRECT View;
        EXPECT_EQ(Send(LVM_GETVIEWRECT, 0, &View), 1);
        EXPECT_GE(Send(LVM_GETCOUNTPERPAGE), 0);
        EXPECT_GE(Next(0, LVNI_BELOW), -1);
    }
}

TEST_F(UserGridTest, HugeLineCountsNeitherOverflowNorHang)
{
    tagUI_LVUSERGRIDINFO Info = {};
    Info.style                = 0x460002;
    Info.cyCell               = 100;
    Info.cSubItemLines        = INT_MAX;
    Info.cItemTextLines       = 1;
    Info.cSubItemTextLines    = INT_MAX;
    ASSERT_TRUE(SetInfo(LVUGIF_STYLE | LVUGIF_CELLSIZE | LVUGIF_LINES, Info));
    Client();
    Paint();
    EXPECT_LT(m_pDevice->Calls("DrawTextW").size(), 1000u);
    // Without a fixed height the computed height saturates.
    Info.style = 0x460000;
    ASSERT_TRUE(SetInfo(LVUGIF_STYLE, Info));
    Client();
    EXPECT_EQ(GetInfo(LVUGIF_CELLSIZE).cyCell, INT_MAX);
    Info.cSubItemTextLines = 1;
    ASSERT_TRUE(SetInfo(LVUGIF_LINES, Info));
    Paint();
    EXPECT_LT(m_pDevice->Calls("DrawTextW").size(), 1000u);
}
