// The list control's keys and mouse (selection, activation, drags, hot
// tracking, the press state), its header in the non-client area with the
// column clicks and divider double-clicks that reach the control, and its
// painting.

#include "panelkit/ts_scrollbar.h"
#include "ts_listtestsupport.h"

class ListInputTest : public CListTest
{
protected:
    void SetUp() override
    {
        CListTest::SetUp();
        ASSERT_NE(MakeList(LVS_REPORT), nullptr);
        AddColumn(u"name", 80);
        AddColumn(u"size", 60);
    }
    TSI32 Selected() { return static_cast<TSI32>(Send(LVM_GETSELECTIONMARK)); }
    void  Key(TSU32 a_u32Key, TSU32 a_u32Message = WM_KEYDOWN) { Send(a_u32Message, a_u32Key, 0); }
    // A client point of the list, sent straight to it.
    LRESULT At(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY) { return Send(a_u32Message, 0, MAKELPARAM(a_iX, a_iY)); }
    void    Layout()
    {
        tagRECT View;
        Send(LVM_GETVIEWRECT, 0, &View);
    }
};

TEST_F(ListInputTest, PageHomeAndEndStopAtTheEnds)
{
    Fill(30);
    Layout();
    TSI32 iPage = static_cast<TSI32>(Send(LVM_GETCOUNTPERPAGE));
    ASSERT_GT(iPage, 1);
    Key(VK_NEXT);
    EXPECT_EQ(Selected(), iPage); // from no selection: from item 0
    for (TSI32 i = 0; i < 10; ++i)
        Key(VK_NEXT);
    EXPECT_EQ(Selected(), 29);
    Key(VK_PRIOR);
    EXPECT_EQ(Selected(), 29 - iPage);
    for (TSI32 i = 0; i < 10; ++i)
        Key(VK_PRIOR);
    EXPECT_EQ(Selected(), 0);
    Key(VK_END);
    EXPECT_EQ(Selected(), 29);
    Key(VK_HOME);
    EXPECT_EQ(Selected(), 0);

    Send(LVM_DELETEALLITEMS);
    m_arrNotices.clear();
    for (TSU32 u32Key : {VK_HOME, VK_END, VK_NEXT, VK_PRIOR, VK_DOWN})
        Key(u32Key);
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(m_arrNotices.empty());
}

TEST_F(ListInputTest, ArrowsStepThroughTheViewAndScrollTheReportSideways)
{
    Fill(5);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), 0);
    Key(VK_UP);
    EXPECT_EQ(Selected(), 0); // nothing new above the first item
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), 2);
    Key(VK_UP);
    EXPECT_EQ(Selected(), 1);
    // Columns wider than the client: Right scrolls by half a row.
    Send(LVM_SETCOLUMNWIDTH, 1, 400);
    Layout();
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    Key(VK_RIGHT);
    m_pList->GetScrollInfo(SB_HORZ, &Info);
    EXPECT_EQ(Info.nPos, 8);
    Key(VK_LEFT);
    m_pList->GetScrollInfo(SB_HORZ, &Info);
    EXPECT_EQ(Info.nPos, 0);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ListInputTest, ReturnActivatesTheSelectedItemAndOtherKeysAreReported)
{
    Fill(3);
    List()->Select(2);
    m_arrNotices.clear();
    EXPECT_EQ(Send(WM_KEYDOWN, VK_RETURN, 0), -1); // reported, then left to the frame
    EXPECT_EQ(Send(WM_KEYUP, VK_RETURN, 0), 0);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_KEYDOWN, LVN_ITEMACTIVATE}));
    EXPECT_EQ(m_arrNotices[0].m_u16Key, VK_RETURN);
    tagUI_NMLISTVIEW const & Activate = m_arrNotices[1].m_List;
    EXPECT_EQ(Activate.iItem, 2);
    EXPECT_EQ(Activate.uChanged, 0x20u);
    EXPECT_EQ(Activate.ptAction.x, -1);
    EXPECT_EQ(Activate.ptAction.y, -1);
    EXPECT_EQ(Activate.lParam, 2);
    m_arrNotices.clear();
    Key('A');
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_KEYDOWN}));
    EXPECT_EQ(m_arrNotices[0].m_u16Key, 'A');
}

TEST_F(ListInputTest, CtrlNumpadPlusFitsEveryColumnInTheReportView)
{
    Insert(u"abcdefghij");
    SetText(0, 1, u"ab");
    Key(VK_ADD);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 80);
    m_Services.SetKeyDown(VK_LCONTROL, true);
    m_arrNotices.clear();
    EXPECT_EQ(Send(WM_KEYDOWN, VK_ADD, 0), 0);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 10 * 8 + 12 + 2);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 2 * 8 + 12);
    EXPECT_TRUE(m_arrNotices.empty());
    // In another view the key goes to the frame.
    Send(LVM_SETCOLUMNWIDTH, 0, 30);
    Send(LVM_SETVIEW, LV_VIEW_LIST);
    EXPECT_EQ(Send(WM_KEYDOWN, VK_ADD, 0), -1);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 30);
    m_Services.SetKeyDown(VK_LCONTROL, false);
}

TEST_F(ListInputTest, APressSelectsAndADragStartsPastTheDragDistance)
{
    Fill(5);
    Layout();
    ASSERT_EQ(At(WM_LBUTTONDOWN, 30, 20), 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Module()->GetCapture(), List());
    EXPECT_EQ(List()->GetPressState(), CRKListCtrl::PressPressed);
    m_arrNotices.clear();
    At(WM_MOUSEMOVE, 33, 22); // 3 < 4 either way
    EXPECT_TRUE(m_arrNotices.empty());
    At(WM_MOUSEMOVE, 30, 24);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_BEGINDRAG}));
    EXPECT_EQ(m_arrNotices[0].m_List.iItem, 1);
    EXPECT_EQ(m_arrNotices[0].m_List.ptAction.x, 30); // the press point
    EXPECT_EQ(m_arrNotices[0].m_List.ptAction.y, 20);
    EXPECT_EQ(m_arrNotices[0].m_List.lParam, 1);
    At(WM_MOUSEMOVE, 60, 60);
    EXPECT_EQ(m_arrNotices.size(), 1u); // dragging: moves are swallowed
    At(WM_LBUTTONUP, 60, 60);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    EXPECT_EQ(List()->GetPressState(), CRKListCtrl::PressNone);

    // The right button starts a right drag; clicking empty space selects
    // nothing.
    m_arrNotices.clear();
    At(WM_RBUTTONDOWN, 30, 40);
    At(WM_MOUSEMOVE, 40, 40);
    At(WM_RBUTTONUP, 40, 40);
    EXPECT_EQ(Notices(LVN_BEGINRDRAG).size(), 1u);
    EXPECT_EQ(Selected(), 2);
    At(WM_LBUTTONDOWN, 30, 100);
    At(WM_LBUTTONUP, 30, 100);
    EXPECT_EQ(Selected(), -1);
}

TEST_F(ListInputTest, ASecondButtonCancelsThePress)
{
    Fill(5);
    Layout();
    At(WM_LBUTTONDOWN, 30, 20);
    ASSERT_EQ(Selected(), 1);
    m_arrNotices.clear();
    At(WM_RBUTTONDOWN, 30, 40);
    EXPECT_EQ(Selected(), 1); // nothing selected
    EXPECT_EQ(List()->GetPressState(), CRKListCtrl::PressNone);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    At(WM_MOUSEMOVE, 90, 90);
    EXPECT_TRUE(Notices(LVN_BEGINDRAG).empty());
    // Losing the focus cancels a press too.
    At(WM_LBUTTONDOWN, 30, 20);
    ASSERT_EQ(List()->GetPressState(), CRKListCtrl::PressPressed);
    Send(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(List()->GetPressState(), CRKListCtrl::PressNone);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    // And so does cancelling the mode (hiding or disabling the control).
    At(WM_LBUTTONDOWN, 30, 20);
    ASSERT_EQ(List()->GetPressState(), CRKListCtrl::PressPressed);
    m_pList->EnableWindow(false);
    EXPECT_EQ(List()->GetPressState(), CRKListCtrl::PressNone);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
}

TEST_F(ListInputTest, OneClickOrDoubleClickActivates)
{
    Fill(3);
    Layout();
    struct SCase
    {
        TSU32 m_u32ExStyle;
        bool  m_bDouble;
        TSI32 m_iY;
        bool  m_bActivates;
    };
    SCase const aCases[] = {
        {0, false, 20, false},
        {0, true, 20, true},
        {LVS_EX_ONECLICKACTIVATE, false, 20, true},
        {LVS_EX_ONECLICKACTIVATE, true, 20, false},
        {0, true, 100, false},
        {LVS_EX_ONECLICKACTIVATE, false, 100, false},
    };
    for (SCase const & Case : aCases)
    {
        Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0xFFFFFFFF, static_cast<LPARAM>(Case.m_u32ExStyle));
        m_arrNotices.clear();
        At(WM_LBUTTONDOWN, 30, Case.m_iY);
        At(WM_LBUTTONUP, 30, Case.m_iY);
        // The double click's own answer, after its first click.
        if (Case.m_bDouble)
        {
            m_arrNotices.clear();
            At(WM_LBUTTONDBLCLK, 30, Case.m_iY);
        }
        std::vector<SNotice> arrActivate = Notices(LVN_ITEMACTIVATE);
        ASSERT_EQ(arrActivate.size(), Case.m_bActivates ? 1u : 0u) << Case.m_u32ExStyle << " " << Case.m_bDouble;
        if (Case.m_bActivates)
        {
            EXPECT_EQ(arrActivate[0].m_List.iItem, 1);
            EXPECT_EQ(arrActivate[0].m_List.uChanged, 0x20u);
            EXPECT_EQ(arrActivate[0].m_List.ptAction.y, Case.m_iY);
        }
    }
    // Released over another item: no activation.
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0xFFFFFFFF, LVS_EX_ONECLICKACTIVATE);
    m_arrNotices.clear();
    At(WM_LBUTTONDOWN, 30, 20);
    At(WM_LBUTTONUP, 30, 36);
    EXPECT_TRUE(Notices(LVN_ITEMACTIVATE).empty());
}

TEST_F(ListInputTest, HotTrackingFollowsThePointer)
{
    Fill(3);
    Layout();
    At(WM_MOUSEMOVE, 30, 20);
    At(WM_MOUSEMOVE, 40, 22);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_HOTTRACK}));
    EXPECT_EQ(m_arrNotices[0].m_List.iItem, 1);
    EXPECT_EQ(m_arrNotices[0].m_List.lParam, 1);
    EXPECT_EQ(m_arrNotices[0].m_List.ptAction.x, 30);
    EXPECT_EQ(Send(LVM_GETHOTITEM), 1);
    // Track select: the hot item becomes the selected one, as the owner
    // names it in the record.
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_TRACKSELECT, LVS_EX_TRACKSELECT);
    m_fnOnNotify = [](tagUI_NMHDR * a_pHeader) -> std::optional<LRESULT>
    {
        if (a_pHeader->code == LVN_HOTTRACK)
            reinterpret_cast<tagUI_NMLISTVIEW *>(a_pHeader)->iItem = 0;
        return 0;
    };
    At(WM_MOUSEMOVE, 30, 40);
    EXPECT_EQ(Selected(), 0);
    m_fnOnNotify = nullptr;
    // No hot tracking while a button is held.
    At(WM_LBUTTONDOWN, 30, 40);
    m_arrNotices.clear();
    At(WM_MOUSEMOVE, 31, 20);
    EXPECT_TRUE(Notices(LVN_HOTTRACK).empty());
    At(WM_LBUTTONUP, 31, 20);
    EXPECT_EQ(Notices(LVN_HOTTRACK).size(), 1u);
    // Leaving: no hot item.
    m_arrNotices.clear();
    Send(WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(Notices(LVN_HOTTRACK).size(), 1u);
    EXPECT_EQ(Notices(LVN_HOTTRACK)[0].m_List.iItem, -1);
    EXPECT_EQ(Send(LVM_GETHOTITEM), -1);
}

TEST_F(ListInputTest, TheHeaderSitsAboveTheClientAreaOnlyInTheReportView)
{
    Fill(20); // enough for a vertical bar
    Layout();
    tagRECT Window = WindowRect(m_pList);
    tagRECT Head   = WindowRect(Header());
    tagRECT Client;
    m_pList->GetClientRect(Client);
    EXPECT_EQ(Head.left, Window.left);
    EXPECT_EQ(Head.top, Window.top);
    EXPECT_EQ(Head.bottom, Window.top + 20);
    ASSERT_TRUE(List()->GetBar(SB_VERT)->HasVisibleFlag());
    EXPECT_EQ(Head.right - Head.left, Client.right + List()->GetBar(SB_VERT)->GetWidth());
    EXPECT_EQ(ClientOrigin().y, Window.top + 20);
    EXPECT_EQ(Impl(m_pList)->HitTest(Window.left + 5, Window.top + 5), 22);
    EXPECT_EQ(Impl(m_pList)->HitTest(Window.left + 5, Window.top + 25), HTCLIENT);

    // No header: without the style bit, or in another view.
    for (auto [u32Remove, u32Add, iView] :
         {std::tuple(0u, LVS_NOCOLUMNHEADER, -1), std::tuple(LVS_NOCOLUMNHEADER, 0u, LV_VIEW_SMALLICON)})
    {
        m_pList->ModifyStyle(u32Remove, u32Add, 0);
        if (iView >= 0)
            Send(LVM_SETVIEW, static_cast<WPARAM>(iView));
        EXPECT_TRUE(Header()->IsHidden());
        EXPECT_TRUE(Header()->GetExStyle() & WS_EX_TRANSPARENT);
        EXPECT_EQ(ClientOrigin().y, Window.top);
        EXPECT_EQ(Impl(m_pList)->HitTest(Window.left + 5, Window.top + 5), HTCLIENT);
    }
    Send(LVM_SETVIEW, LV_VIEW_DETAILS);
    EXPECT_FALSE(Header()->IsHidden());
    EXPECT_FALSE(Header()->GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_EQ(ClientOrigin().y, Window.top + 20);
}

TEST_F(ListInputTest, HeaderClicksBecomeColumnClicksAndDividerDoubleClicksFit)
{
    Insert(u"abcdefghijkl");
    SetText(0, 1, u"abc");
    Layout();
    tagRECT Window = WindowRect(m_pList);
    // The host's click on the second header item.
    Mouse(WM_LBUTTONDOWN, Window.left + 100, Window.top + 10);
    Mouse(WM_LBUTTONUP, Window.left + 100, Window.top + 10);
    ASSERT_EQ(Notices(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(Notices(LVN_COLUMNCLICK)[0].m_List.iItem, -1);
    EXPECT_EQ(Notices(LVN_COLUMNCLICK)[0].m_List.iSubItem, 1);
    // Left to the control by the owner, the click selects the column.
    EXPECT_EQ(Send(LVM_GETSELECTEDCOLUMN), 1);

    // An owner that answers the click keeps the selected column as it is.
    m_fnOnNotify = [](tagUI_NMHDR *) -> std::optional<LRESULT> { return 0; };
    Mouse(WM_LBUTTONDOWN, Window.left + 20, Window.top + 10);
    Mouse(WM_LBUTTONUP, Window.left + 20, Window.top + 10);
    EXPECT_EQ(Notices(LVN_COLUMNCLICK).size(), 2u);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOLUMN), 1);
    m_fnOnNotify = nullptr;

    // A double click on the first divider fits the first column.
    Mouse(WM_LBUTTONDBLCLK, Window.left + 80, Window.top + 10);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 12 * 8 + 12 + 2);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 60);

    // Dragging the divider through the host resizes the column.
    TSI32 iEdge = Window.left + static_cast<TSI32>(Send(LVM_GETCOLUMNWIDTH, 0));
    Mouse(WM_LBUTTONDOWN, iEdge, Window.top + 10);
    Mouse(WM_MOUSEMOVE, iEdge + 15, Window.top + 10);
    Mouse(WM_LBUTTONUP, iEdge + 15, Window.top + 10);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 12 * 8 + 12 + 2 + 15);
}

TEST_F(ListInputTest, PaintsTheBackgroundTheItemsAndTheHeader)
{
    Fill(2);
    Paint();
    std::vector<std::u16string> arrTexts = DrawnTexts();
    // Items (from the client paint) and then the header (from the frame's).
    EXPECT_EQ(arrTexts, (std::vector<std::u16string>{u"1", u"", u"0", u"", u"name", u"size"}));
    tagPOINT Origin = ClientOrigin();
    tagRECT  Client;
    m_pList->GetClientRect(Client);
    bool bBackground = false;
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
        if (Call.m_Rect == bCRect(Origin.x, Origin.y, Origin.x + Client.right, Origin.y + Client.bottom))
            bBackground = true;
    EXPECT_TRUE(bBackground);
    // In the icon view the header is not painted.
    Send(LVM_SETVIEW, LV_VIEW_ICON);
    Paint();
    arrTexts = DrawnTexts();
    EXPECT_EQ(std::count(arrTexts.begin(), arrTexts.end(), u"name"), 0);
    EXPECT_EQ(std::count(arrTexts.begin(), arrTexts.end(), u"1"), 1);
}
