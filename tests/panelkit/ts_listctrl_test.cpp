// The list control's items, columns, selection, sorting, groups and
// messages: records read and written within their counts, notifications and
// the indices that must follow their items.

#include <climits>
#include <cstdlib>
#include <set>

#include "panelkit/ts_gdiimage.h"
#include "ts_listtestsupport.h"

namespace
{
    TSI32 CompareAscending(LPARAM a_lA, LPARAM a_lB, LPARAM)
    {
        // Compares instead of subtracting: the difference of two LPARAM values could overflow or
        // lose bits in the 32-bit result.
        return a_lA < a_lB ? -1 : a_lA > a_lB ? 1 : 0;
    }

    TSI32 CompareDescending(LPARAM a_lA, LPARAM a_lB, LPARAM a_lSort)
    {
        // Negating is sound because the ascending comparison gives just -1, 0 or 1.
        return -CompareAscending(a_lA, a_lB, a_lSort);
    }

    // Not a consistent order: answers from a fixed pseudo-random sequence.
    TSI32 CompareRandom(LPARAM, LPARAM, LPARAM a_lSort)
    {
        // The sort parameter carries a pointer to the state, which each call moves on. The same
        // pair can therefore get different answers within one sort, while a fixed start value
        // keeps the run repeatable.
        auto * pState = reinterpret_cast<TSU32 *>(a_lSort);
        *pState       = *pState * 214013u + 2531011u;
        return static_cast<TSI32>((*pState >> 16) % 3) - 1;
    }

    // Claims that a comes before b and b before a, and even that an item comes before itself.
    TSI32 CompareAlwaysLess(LPARAM, LPARAM, LPARAM)
    {
        return -1;
    }

    TSI32 CompareAlwaysGreater(LPARAM, LPARAM, LPARAM)
    {
        return 1;
    }
} // namespace

class ListCtrlTest : public CListTest
{
protected:
    void SetUp() override
    {
        CListTest::SetUp();
        // The list is made after the base fixture is ready. If it fails, the framework skips the
        // test body.
        ASSERT_NE(MakeList(), nullptr);
    }
};

TEST_F(ListCtrlTest, IsAFrameOfItsOwnClassWithTheHeaderInItsFrame)
{
    bCString strClass;
    m_pList->GetClassNameA(strClass);
    EXPECT_EQ(strClass, bCString("ListCtrl"));
    // The window style reports the frame's bits and the control's low word.
    EXPECT_EQ(m_pList->GetStyle() & 0xFFFF, LVS_REPORT);
    EXPECT_TRUE(m_pList->GetStyle() & WS_VISIBLE);

    // The header comes back as a number and is turned into a pointer again. It must be the same
    // window that the fixture's Header() gives.
    auto * pHeader = reinterpret_cast<IRKGuiWnd2 *>(Send(LVM_GETHEADER));
    ASSERT_EQ(pHeader, static_cast<IRKGuiWnd2 *>(Header()));
    pHeader->GetClassNameA(strClass);
    EXPECT_EQ(strClass, bCString("Header"));
    bCUnicodeString strText;
    pHeader->GetWindowTextW(strText);
    EXPECT_EQ(strText, bCUnicodeString("(NcHeader)"));
    EXPECT_EQ(pHeader->GetDlgCtrlID(), 1u);
    EXPECT_EQ(pHeader->GetParent(), m_pList);
    EXPECT_TRUE(Header()->IsNonClientChild());
    // The control owns it: the module refuses to end it for anyone else.
    EXPECT_FALSE(m_pModule->DestroyWnd(pHeader));
    // The header sits in the frame, so it does not show up among the children of the client area.
    EXPECT_EQ(g_FirstClientChild(m_pList), nullptr);
}

TEST_F(ListCtrlTest, InsertsAtAnIndexAtTheEndOrNotAtAll)
{
    struct SCase
    {
        TSI32 m_iIndex;
        TSI32 m_iExpected;
    };
    // Two items "a", "b" first.
    SCase const aCases[] = {{-1, 2}, {2, 2}, {0, 0}, {1, 1}, {3, -1}, {-2, -1}, {INT_MAX, -1}, {INT_MIN, -1}};
    for (SCase const & Case : aCases)
    {
        // Each case starts again from "a" and "b", since the successful ones add a third item.
        Send(LVM_DELETEALLITEMS);
        Insert(u"a");
        Insert(u"b");
        EXPECT_EQ(Insert(u"new", Case.m_iIndex), Case.m_iExpected) << Case.m_iIndex;
        EXPECT_EQ(Send(LVM_GETITEMCOUNT), Case.m_iExpected < 0 ? 2 : 3) << Case.m_iIndex;
        if (Case.m_iExpected >= 0)
        {
            EXPECT_EQ(Text(Case.m_iExpected), u"new");
        }
    }
    EXPECT_EQ(Send(LVM_INSERTITEMW, 0, static_cast<tagUI_LVITEMW *>(nullptr)), -1);
    // Inserting sends no state notifications, even with a state.
    m_arrNotices.clear();
    tagUI_LVITEMW Item = {};
    Item.mask          = LVIF_STATE;
    Item.iItem         = 0;
    Item.state         = 0x1001;
    Item.stateMask     = 0xF00F;
    EXPECT_EQ(Send(LVM_INSERTITEMW, 0, &Item), 0);
    EXPECT_TRUE(m_arrNotices.empty());
    // The state 0x1001 lies wholly inside the mask 0xF00F, so all of it must have been stored.
    EXPECT_EQ(Send(LVM_GETITEMSTATE, 0, 0xFFFF), 0x1001);
}

TEST_F(ListCtrlTest, ItemFieldsGoToTheItemOrTheSubItem)
{
    AddColumn(u"one", 50);
    AddColumn(u"two", 50);
    Insert(u"first", -1, 5);
    tagUI_LVITEMW Item = {};
    // The text is not in the mask, so "first" has to survive this write, and the lParam of 5
    // becomes 42.
    Item.mask          = LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | LVIF_GROUPID;
    Item.iImage        = 3;
    Item.lParam        = 42;
    Item.iIndent       = 2;
    Item.iGroupId      = 9;
    ASSERT_EQ(Send(LVM_SETITEMW, 0, &Item), 1);
    // Sub-item 1 keeps its own image and lParam.
    Item          = {};
    Item.mask     = LVIF_IMAGE | LVIF_PARAM | LVIF_TEXT;
    Item.iSubItem = 1;
    Item.iImage   = 7;
    Item.lParam   = 77;
    Item.pszText  = const_cast<TSWChar *>(u"second");
    ASSERT_EQ(Send(LVM_SETITEMW, 0, &Item), 1);

    TSWChar acText[16];
    Item            = {};
    Item.mask       = LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | LVIF_GROUPID | LVIF_TEXT;
    Item.pszText    = acText;
    Item.cchTextMax = 16;
    ASSERT_EQ(Send(LVM_GETITEMW, 0, &Item), 1);
    EXPECT_EQ(Item.iImage, 3);
    EXPECT_EQ(Item.lParam, 42); // the item's lParam, not the sub-item's
    EXPECT_EQ(Item.iIndent, 2);
    EXPECT_EQ(Item.iGroupId, 9);
    EXPECT_EQ(std::u16string(acText), u"first");
    Item.iSubItem   = 1;
    // The read above replaced cchTextMax with the text's length, so the buffer size has to be
    // given again.
    Item.cchTextMax = 16;
    ASSERT_EQ(Send(LVM_GETITEMW, 0, &Item), 1);
    EXPECT_EQ(Item.iImage, 7);
    EXPECT_EQ(Item.lParam, 77);
    EXPECT_EQ(std::u16string(acText), u"second");
    // A sub-item write without text, image or lParam reports no success.
    Item.mask = LVIF_INDENT;
    // The record still names sub-item 1. An indent belongs to the item as a whole, so nothing in
    // the request can be carried out.
    EXPECT_EQ(Send(LVM_SETITEMW, 0, &Item), 0);

    // Out of range: items, sub-items (three slots with two columns).
    for (auto [iItem, iSub] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 3), std::pair(0, -1)})
    {
        Item          = {};
        Item.mask     = LVIF_PARAM;
        Item.iItem    = iItem;
        Item.iSubItem = iSub;
        EXPECT_EQ(Send(LVM_SETITEMW, 0, &Item), 0) << iItem << "," << iSub;
        EXPECT_EQ(Send(LVM_GETITEMW, 0, &Item), 0) << iItem << "," << iSub;
    }
    EXPECT_EQ(Send(LVM_GETITEMW, 0, static_cast<tagUI_LVITEMW *>(nullptr)), 0);
    EXPECT_EQ(Send(LVM_GETITEMSTATE, 5, 0xFFFF), 0);

    // 8-bit records convert byte for byte.
    char          acNarrow[8];
    tagUI_LVITEMA Narrow = {};
    Narrow.mask          = LVIF_TEXT;
    // The letter t is no hexadecimal digit, so it ends the escape before it, and the text is the
    // three characters 0xE9, t, 0xE9.
    Narrow.pszText       = const_cast<char *>("\xE9t\xE9");
    ASSERT_EQ(Send(LVM_SETITEMA, 0, &Narrow), 1);
    EXPECT_EQ(Text(0), std::u16string(u"\u00E9t\u00E9"));
    Narrow.pszText    = acNarrow;
    Narrow.cchTextMax = 8;
    ASSERT_EQ(Send(LVM_GETITEMA, 0, &Narrow), 1);
    EXPECT_STREQ(acNarrow, "\xE9t\xE9");
}

TEST_F(ListCtrlTest, TextIsReadWithinTheCallersBuffer)
{
    Insert(u"abcdef");
    // The marks show where the control wrote. With a stated size of 4 it may fill the elements 0
    // to 3, so element 4 must keep its mark.
    TSWChar       acText[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    tagUI_LVITEMW Item      = {};
    Item.mask               = LVIF_TEXT;
    Item.pszText            = acText;
    Item.cchTextMax         = 4;
    ASSERT_EQ(Send(LVM_GETITEMW, 0, &Item), 1);
    EXPECT_EQ(std::u16string(acText), u"abc");
    EXPECT_EQ(acText[4], u'#');
    // The full length comes back in cchTextMax.
    EXPECT_EQ(Item.cchTextMax, 6);
    // A size without room for the terminator is refused rather than answered with an unterminated
    // buffer.
    for (TSI32 iSize : {0, -1, INT_MIN})
    {
        Item.cchTextMax = iSize;
        EXPECT_EQ(Send(LVM_GETITEMW, 0, &Item), 0) << iSize;
    }
    Item.pszText    = nullptr;
    Item.cchTextMax = 8;
    EXPECT_EQ(Send(LVM_GETITEMW, 0, &Item), 0);

    // A null text stores the empty text; the callback marker does too.
    Item.pszText = nullptr;
    ASSERT_EQ(Send(LVM_SETITEMW, 0, &Item), 1);
    EXPECT_EQ(Text(0), u"");
    SetText(0, 0, u"x");
    // The marker is a special pointer value, not the address of a text, so it must be recognised
    // before anything is read through it.
    Item.pszText = reinterpret_cast<TSWChar *>(LPSTR_TEXTCALLBACK);
    ASSERT_EQ(Send(LVM_SETITEMW, 0, &Item), 1);
    EXPECT_EQ(Text(0), u"");
}

TEST_F(ListCtrlTest, AMatchAnswersWhetherASetWouldChangeNothingAndChangesNothingItself)
{
    AddColumn(u"one", 50);
    AddColumn(u"two", 50);
    // Item 0 with every field of its own, item 1 with a callback text.
    auto Build = [this]
    {
        Send(LVM_DELETEALLITEMS);
        Insert(u"first", -1, 5);
        Insert(u"", -1, 6);
        tagUI_LVITEMW Item = {};
        Item.mask          = LVIF_IMAGE | LVIF_INDENT | LVIF_GROUPID | LVIF_STATE;
        Item.iImage        = 3;
        Item.iIndent       = 2;
        Item.iGroupId      = 9;
        Item.state         = 0x100;
        Item.stateMask     = 0xF00;
        Send(LVM_SETITEMW, 0, &Item);
        Item          = {};
        Item.mask     = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        Item.iSubItem = 1;
        Item.pszText  = const_cast<TSWChar *>(u"second");
        Item.iImage   = 7;
        Item.lParam   = 77;
        Send(LVM_SETITEMW, 0, &Item);
        Item         = {};
        Item.mask    = LVIF_TEXT;
        Item.iItem   = 1;
        Item.pszText = reinterpret_cast<TSWChar *>(LPSTR_TEXTCALLBACK);
        Send(LVM_SETITEMW, 0, &Item);
        m_arrNotices.clear();
    };
    // Every field a read gives back, of both items and both sub-items.
    auto Snapshot = [this]
    {
        std::vector<std::u16string> arrOut;
        for (TSI32 iItem = 0; iItem < 2; ++iItem)
            for (TSI32 iSub = 0; iSub < 2; ++iSub)
            {
                TSWChar       acText[32] = {};
                tagUI_LVITEMW Item       = {};
                Item.mask       = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | LVIF_GROUPID | LVIF_STATE;
                Item.iItem      = iItem;
                Item.iSubItem   = iSub;
                Item.pszText    = acText;
                Item.cchTextMax = 32;
                Item.stateMask  = 0xFFFFFFFF;
                Send(LVM_GETITEMW, 0, &Item);
                std::string const strFields = std::to_string(Item.iImage) + "," + std::to_string(Item.lParam) + "," +
                                              std::to_string(Item.iIndent) + "," + std::to_string(Item.iGroupId) + "," +
                                              std::to_string(Item.state);
                // The numbers consist of plain digits, commas and minus signs, so copying them
                // char by char into a 16-bit string changes nothing.
                arrOut.push_back(std::u16string(acText) + u"|" + std::u16string(strFields.begin(), strFields.end()));
            }
        return arrOut;
    };
    TSU32 const u32Full = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | LVIF_GROUPID | LVIF_STATE;
    struct SCase
    {
        char const *    m_pcName;
        TSI32           m_iItem;
        TSI32           m_iSub;
        TSU32           m_u32Mask;
        TSWChar const * m_pText;
        TSI32           m_iImage;
        LPARAM          m_lParam;
        TSI32           m_iIndent;
        TSI32           m_iGroup;
        TSU32           m_u32State;
        TSI32           m_iAnswer;
    };
    TSWChar const * const pCallback = reinterpret_cast<TSWChar const *>(LPSTR_TEXTCALLBACK);
    // Where a case is not obvious: the state 0x1102 under the mask 0xF00 is 0x100, as stored. With
    // the text alone in the mask the zeros in the other fields are not compared. The sub-item has
    // its own lParam 77, so the item's 5 does not match. An indent on a sub-item cannot be set, so
    // it cannot match either. A callback reads back as empty but is not the same as an empty text.
    SCase const           aCases[]  = {
                   {"all the same", 0, 0, u32Full, u"first", 3, 5, 2, 9, 0x100, 1},
                   {"bits outside the state mask", 0, 0, u32Full, u"first", 3, 5, 2, 9, 0x1102, 1},
                   {"only the text", 0, 0, LVIF_TEXT, u"first", 0, 0, 0, 0, 0, 1},
                   {"a shorter text", 0, 0, u32Full, u"firs", 3, 5, 2, 9, 0x100, 0},
                   {"a longer text", 0, 0, u32Full, u"firstx", 3, 5, 2, 9, 0x100, 0},
                   {"another image", 0, 0, u32Full, u"first", 4, 5, 2, 9, 0x100, 0},
                   {"another lParam", 0, 0, u32Full, u"first", 3, 6, 2, 9, 0x100, 0},
                   {"another indent", 0, 0, u32Full, u"first", 3, 5, 1, 9, 0x100, 0},
                   {"another group", 0, 0, u32Full, u"first", 3, 5, 2, 8, 0x100, 0},
                   {"another state", 0, 0, u32Full, u"first", 3, 5, 2, 9, 0x200, 0},
                   {"the sub-item the same", 0, 1, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, u"second", 7, 77, 0, 0, 0, 1},
                   {"the sub-item with the item's lParam", 0, 1, LVIF_PARAM, nullptr, 0, 5, 0, 0, 0, 0},
                   {"a sub-item set that fails", 0, 1, LVIF_INDENT, nullptr, 0, 0, 0, 0, 0, 0},
                   {"an item out of range", 2, 0, LVIF_TEXT, u"first", 0, 0, 0, 0, 0, 0},
                   {"a sub-item out of range", 0, 3, LVIF_TEXT, u"", 0, 0, 0, 0, 0, 0},
                   {"an empty text for a callback", 1, 0, LVIF_TEXT, u"", 0, 0, 0, 0, 0, 0},
                   {"a callback for a callback", 1, 0, LVIF_TEXT | LVIF_PARAM, pCallback, 0, 6, 0, 0, 0, 1},
                   {"a null text for another", 0, 1, LVIF_TEXT, nullptr, 0, 0, 0, 0, 0, 0},
                   {"a null text for the empty one", 1, 1, LVIF_TEXT, nullptr, 0, 0, 0, 0, 0, 1},
    };
    for (SCase const & Case : aCases)
    {
        // Built anew each time, because the set at the end of a case would otherwise become the
        // start of the next.
        Build();
        tagUI_LVITEMW Item                          = {};
        Item.iItem                                  = Case.m_iItem;
        Item.iSubItem                               = Case.m_iSub;
        Item.mask                                   = Case.m_u32Mask;
        Item.pszText                                = const_cast<TSWChar *>(Case.m_pText);
        Item.iImage                                 = Case.m_iImage;
        Item.lParam                                 = Case.m_lParam;
        Item.iIndent                                = Case.m_iIndent;
        Item.iGroupId                               = Case.m_iGroup;
        Item.state                                  = Case.m_u32State;
        Item.stateMask                              = 0xF00;
        std::vector<std::u16string> const arrBefore = Snapshot();
        // A count of 0 in the first parameter stands for a single record.
        EXPECT_EQ(Send(LVM_MATCHITEMW, 0, &Item), Case.m_iAnswer) << Case.m_pcName;
        EXPECT_EQ(Snapshot(), arrBefore) << Case.m_pcName;
        EXPECT_TRUE(m_arrNotices.empty()) << Case.m_pcName;
        // A match tells the truth: the set it stands for succeeds and
        // changes nothing.
        if (Case.m_iAnswer == 1)
        {
            // Checks the answer against the real write: it must succeed, leave the snapshot as it
            // was and send no notice.
            EXPECT_EQ(Send(LVM_SETITEMW, 0, &Item), 1) << Case.m_pcName;
            EXPECT_EQ(Snapshot(), arrBefore) << Case.m_pcName;
            EXPECT_TRUE(m_arrNotices.empty()) << Case.m_pcName;
        }
    }
    EXPECT_EQ(Send(LVM_MATCHITEMW, 0, static_cast<tagUI_LVITEMW *>(nullptr)), 0);

    // An array of records: the leading ones that match are counted, and
    // the count stops at the first that differs.
    Build();
    tagUI_LVITEMW aRow[3] = {};
    for (tagUI_LVITEMW & Item : aRow)
        Item.mask = LVIF_TEXT;
    aRow[0].pszText = const_cast<TSWChar *>(u"first");
    aRow[1].pszText = const_cast<TSWChar *>(u"other");
    aRow[2].pszText = const_cast<TSWChar *>(u"first");
    // The third record would match, but the second does not, so the count ends at 1.
    EXPECT_EQ(Send(LVM_MATCHITEMW, 3, aRow), 1);
    aRow[1].iSubItem = 1;
    aRow[1].pszText  = const_cast<TSWChar *>(u"second");
    EXPECT_EQ(Send(LVM_MATCHITEMW, 3, aRow), 3);
    // Started from the second record, the two that remain both match, so the count is relative to
    // the array that was passed.
    EXPECT_EQ(Send(LVM_MATCHITEMW, 2, aRow + 1), 2);
    EXPECT_EQ(Text(0), u"first");
}

TEST_F(ListCtrlTest, StateChangesAreNotifiedBeforeAndAfter)
{
    // Fill gives the items their index as text and as lParam, so item 1 reports lParam 1 in its
    // notices.
    Fill(2);
    tagUI_LVITEMW Item = {};
    Item.state         = 0x1000;
    Item.stateMask     = 0xF000;
    ASSERT_EQ(Send(LVM_SETITEMSTATE, 1, &Item), 1);
    // Both notices carry the same old and new state. Their code tells whether the change is about
    // to happen or is done.
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    for (SNotice const & Notice : m_arrNotices)
    {
        EXPECT_EQ(Notice.m_List.iItem, 1);
        EXPECT_EQ(Notice.m_List.uOldState, 0u);
        EXPECT_EQ(Notice.m_List.uNewState, 0x1000u);
        // A stored state is reported as LVIF_STATE. A change of the selection, tested further
        // down, puts LVIS_SELECTED here instead.
        EXPECT_EQ(Notice.m_List.uChanged, LVIF_STATE);
        EXPECT_EQ(Notice.m_List.lParam, 1);
        EXPECT_EQ(Notice.m_List.hdr.idFrom, 7u);
    }
    // The same state under the mask again: nothing.
    m_arrNotices.clear();
    // Under the mask 0xF000 the value 0x1234 is 0x1000, which is already stored. The message
    // succeeds without changing or announcing anything.
    Item.state = 0x1234; // bits outside the mask do not count
    EXPECT_EQ(Send(LVM_SETITEMSTATE, 1, &Item), 1);
    EXPECT_TRUE(m_arrNotices.empty());
    EXPECT_EQ(Send(LVM_GETITEMSTATE, 1, 0xF000), 0x1000);
    EXPECT_EQ(Send(LVM_SETITEMSTATE, 2, &Item), 0);
    EXPECT_EQ(Send(LVM_SETITEMSTATE, 1, static_cast<tagUI_LVITEMW *>(nullptr)), 0);
}

TEST_F(ListCtrlTest, OneItemIsSelectedWithTwoChangingAndTwoChangedNotices)
{
    Fill(3);
    // The answer is the mark before the call. As nothing was selected there is no old item to
    // report, hence one pair of notices and not two.
    EXPECT_EQ(Send(LVM_SETSELECTIONMARK, 0, 1), -1);
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(m_arrNotices[0].m_List.uNewState, LVIS_SELECTED);
    m_arrNotices.clear();

    EXPECT_EQ(Send(LVM_SETSELECTIONMARK, 0, 2), 1);
    // Both items are announced as changing before either is reported as changed, the old one first
    // in each pair.
    ASSERT_EQ(Codes(), (std::vector<TSI32>{LVN_ITEMCHANGING, LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGED}));
    // The notices 0 and 1 are the changing pair, 2 and 3 the changed pair, so i picks the old
    // item's notice and i + 1 the new one's.
    for (TSI32 i : {0, 2})
    {
        tagUI_NMLISTVIEW const & Old = m_arrNotices[static_cast<std::size_t>(i)].m_List;
        tagUI_NMLISTVIEW const & New = m_arrNotices[static_cast<std::size_t>(i) + 1].m_List;
        EXPECT_EQ(Old.iItem, 1);
        EXPECT_EQ(Old.uOldState, LVIS_SELECTED);
        EXPECT_EQ(Old.uNewState, 0u);
        EXPECT_EQ(New.iItem, 2);
        EXPECT_EQ(New.uOldState, 0u);
        EXPECT_EQ(New.uNewState, LVIS_SELECTED);
        EXPECT_EQ(New.lParam, 2);
        EXPECT_EQ(Old.uChanged, LVIS_SELECTED);
        EXPECT_EQ(New.uChanged, LVIS_SELECTED);
    }
    // The selection is not a stored state.
    EXPECT_EQ(Send(LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0);
    // Because the selection is kept apart from the item states, a search by LVIS_SELECTED finds
    // nothing. Callers have to ask for the selection mark.
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVIS_SELECTED), -1);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), 2);
    // The hot item goes with the selection, here and in the deletions below.
    EXPECT_EQ(Send(LVM_GETHOTITEM), 2);

    // The same item again: nothing; out of range: none selected.
    m_arrNotices.clear();
    Send(LVM_SETSELECTIONMARK, 0, 2);
    EXPECT_TRUE(m_arrNotices.empty());
    // With three items, 3 is out of range. The old item is deselected, and as there is no new one
    // a single pair is sent.
    Send(LVM_SETSELECTIONMARK, 0, 3);
    EXPECT_EQ(Codes(), (std::vector<TSI32>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), -1);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);
    EXPECT_EQ(Send(LVM_GETHOTITEM), -1);
}

TEST_F(ListCtrlTest, IndicesFollowTheirItemsAndGoWithThem)
{
    Fill(5);
    List()->Select(2);
    // Inserted before: the selection moves with its item.
    Insert(u"new", 0);
    // One item was put in front, so the index goes from 2 to 3. The text "2" shows that it is
    // still the same item.
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), 3);
    EXPECT_EQ(Text(3), u"2");
    // Deleted before: it moves back.
    ASSERT_EQ(Send(LVM_DELETEITEM, 0), 1);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), 2);
    EXPECT_EQ(Send(LVM_GETHOTITEM), 2);
    // Its item deleted: nothing is selected or hot any more.
    ASSERT_EQ(Send(LVM_DELETEITEM, 2), 1);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), -1);
    EXPECT_EQ(Send(LVM_GETHOTITEM), -1);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);

    // Truncated away by the item count, or all deleted.
    List()->Select(3);
    ASSERT_EQ(Send(LVM_SETITEMCOUNT, 3), 1);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), -1);
    List()->Select(1);
    ASSERT_EQ(Send(LVM_DELETEALLITEMS), 1);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), -1);

    // Return after a deletion activates nothing instead of reading past the
    // table.
    Fill(2);
    List()->Select(1);
    Send(LVM_DELETEITEM, 1);
    m_arrNotices.clear();
    // The release of Return is still handled, with 0, although there is no selected item to
    // activate.
    EXPECT_EQ(Send(WM_KEYUP, VK_RETURN, 0), 0);
    EXPECT_TRUE(Notices(LVN_ITEMACTIVATE).empty());
}

TEST_F(ListCtrlTest, SortingLeavesTheSelectedIndexWhereItWas)
{
    Fill(4);
    List()->Select(1);
    ASSERT_EQ(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareDescending)), 1);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"3", u"2", u"1", u"0"}));
    // Insertions and deletions move the selection with its item, but a sort does not: index 1 held
    // "1" before and holds "2" now, and it stays selected.
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), 1);
}

TEST_F(ListCtrlTest, NoticesMayChangeTheTableWithoutStaleReads)
{
    Fill(3);
    // The owner deletes everything as soon as anything changes.
    m_fnOnNotify = [this](tagUI_NMHDR * a_pHeader) -> std::optional<LRESULT>
    {
        if (a_pHeader->code == LVN_ITEMCHANGING || a_pHeader->code == LVN_DELETEITEM)
            Send(LVM_DELETEALLITEMS);
        return 0;
    };
    tagUI_LVITEMW Item = {};
    Item.state         = 0x1000;
    Item.stateMask     = 0x1000;
    // The item was gone when the notice returned, so the state change reports failure instead of
    // writing to an old position.
    EXPECT_EQ(Send(LVM_SETITEMSTATE, 2, &Item), 0);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);

    // The hook is taken off before the list is filled again, so that it acts on the call under
    // test alone.
    m_fnOnNotify = nullptr;
    Fill(3);
    m_fnOnNotify = [this](tagUI_NMHDR * a_pHeader) -> std::optional<LRESULT>
    {
        if (a_pHeader->code == LVN_ITEMCHANGING)
            Send(LVM_DELETEALLITEMS);
        return 0;
    };
    List()->Select(2);
    // The new selection must not be stored once its item has gone during the notice.
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), -1);

    m_fnOnNotify = nullptr;
    Fill(3);
    m_fnOnNotify = [this](tagUI_NMHDR * a_pHeader) -> std::optional<LRESULT>
    {
        if (a_pHeader->code == LVN_DELETEITEM)
            Send(LVM_DELETEALLITEMS);
        return 0;
    };
    // The item asked for was already deleted by the owner, so the answer is 0 although the table
    // ends up empty.
    EXPECT_EQ(Send(LVM_DELETEITEM, 2), 0);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
}

TEST_F(ListCtrlTest, TheItemCountIsSetWithinItsLimit)
{
    AddColumn(u"a", 10);
    // The count arrives as an unsigned word but is judged as a signed number: -1 and INT_MIN are
    // refused as negative, the other two as above the limit.
    for (WPARAM wCount : {static_cast<WPARAM>(-1), static_cast<WPARAM>(static_cast<TSU32>(INT_MIN)),
                          static_cast<WPARAM>(RK_LISTCTRL_MAX_ITEMS + 1), static_cast<WPARAM>(INT_MAX)})
    {
        EXPECT_EQ(Send(LVM_SETITEMCOUNT, wCount), 0) << wCount;
        EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
    }
    ASSERT_EQ(Send(LVM_SETITEMCOUNT, 100000), 1);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 100000);
    // New items carry a slot per column, without notices.
    EXPECT_EQ(List()->GetSubItemCount(99999), 2);
    EXPECT_TRUE(m_arrNotices.empty());
    // Writing to the last of the new items and to its second slot shows that the slots really
    // exist and are not just counted.
    EXPECT_TRUE(SetText(99999, 1, u"last"));
    EXPECT_EQ(Text(99999, 1), u"last");
    ASSERT_EQ(Send(LVM_SETITEMCOUNT, 2), 1);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 2);
}

TEST_F(ListCtrlTest, ColumnsAreOnlyAppendedAndCarryASlotEach)
{
    Insert(u"before");
    // An item made before there are columns has one slot. Each column added later gives one more
    // to the items already there, so both kinds of item end with the same number.
    EXPECT_EQ(List()->GetSubItemCount(0), 1);
    EXPECT_EQ(AddColumn(u"name", 80), 0);
    EXPECT_EQ(List()->GetSubItemCount(0), 2);
    EXPECT_EQ(AddColumn(u"size", 40), 1);
    EXPECT_EQ(List()->GetSubItemCount(0), 3);
    Insert(u"after");
    EXPECT_EQ(List()->GetSubItemCount(1), 3);

    tagUI_LVCOLUMNW Column = {};
    Column.mask            = LVCF_WIDTH;
    Column.cx              = 5;
    // With two columns, 0 and 1 would insert before an existing one and -1 is no position; all
    // three are refused.
    for (WPARAM wIndex : {static_cast<WPARAM>(0), static_cast<WPARAM>(1), static_cast<WPARAM>(-1)})
        EXPECT_EQ(Send(LVM_INSERTCOLUMNW, wIndex, &Column), -1) << wIndex;
    // Index 2 would append, so it is the null record that causes the refusal.
    EXPECT_EQ(Send(LVM_INSERTCOLUMNW, 2, static_cast<tagUI_LVCOLUMNW *>(nullptr)), -1);
    // An index beyond the count appends.
    EXPECT_EQ(Send(LVM_INSERTCOLUMNW, 9, &Column), 2);
    EXPECT_EQ(Header()->GetItemCount(), 3);

    // Deleting a column takes its slot from every item.
    SetText(1, 1, u"n");
    SetText(1, 2, u"s");
    // With three columns item 1 has four slots. Slot 1 with "n" goes, and "s" moves from slot 2 to
    // slot 1, so the texts stay under their own columns.
    ASSERT_EQ(Send(LVM_DELETECOLUMN, 1), 1);
    EXPECT_EQ(List()->GetSubItemCount(1), 3);
    EXPECT_EQ(Text(1, 1), u"s");
    EXPECT_EQ(Send(LVM_DELETECOLUMN, 5), 0);
    Insert(u"third");
    EXPECT_EQ(List()->GetSubItemCount(2), 3);
}

TEST_F(ListCtrlTest, ColumnRecordsMapOntoHeaderItems)
{
    tagUI_LVCOLUMNW Column = {};
    Column.mask            = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE;
    // Mixes a valid image part with two things that must not come back: the alignment value 3 and
    // the bit 0x40, which the expected format below does not contain.
    Column.fmt             = 3 | LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT | 0x40;
    Column.cx              = 60;
    Column.pszText         = const_cast<TSWChar *>(u"Name");
    Column.iSubItem        = 9;
    Column.iImage          = 4;
    ASSERT_EQ(Send(LVM_INSERTCOLUMNW, 0, &Column), 0);
    // The number 9 is given for both columns and ignored for both. The second reads back as 1,
    // since one column was there when it was added.
    Column.iSubItem = 9;
    ASSERT_EQ(Send(LVM_INSERTCOLUMNW, 1, &Column), 1);

    TSWChar         acText[3];
    tagUI_LVCOLUMNW Read = {};
    Read.mask            = Column.mask;
    // Room for two characters and the terminator, so "Name" is read as "Na".
    Read.pszText         = acText;
    Read.cchTextMax      = 3;
    ASSERT_EQ(Send(LVM_GETCOLUMNW, 1, &Read), 1);
    // Alignment 3 counts as left; the image flags stay.
    EXPECT_EQ(Read.fmt, LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT);
    EXPECT_EQ(Read.cx, 60);
    EXPECT_EQ(std::u16string(acText), u"Na");
    // The sub-item number is the column count when the column was added.
    EXPECT_EQ(Read.iSubItem, 1);
    EXPECT_EQ(Read.iImage, 4);

    tagUI_LVCOLUMNA Narrow = {};
    Narrow.mask            = LVCF_FMT | LVCF_TEXT;
    Narrow.fmt             = LVCFMT_CENTER;
    // The literal is split because e is a hexadecimal digit: written in one piece, the escape
    // would run on as \xDFe. The compiler joins the two parts after it has read the escape.
    Narrow.pszText         = const_cast<char *>("Gr\xF6\xDF"
                                                "e");
    ASSERT_EQ(Send(LVM_SETCOLUMNA, 0, &Narrow), 1);
    char acNarrow[8];
    Narrow.pszText    = acNarrow;
    Narrow.cchTextMax = 8;
    ASSERT_EQ(Send(LVM_GETCOLUMNA, 0, &Narrow), 1);
    EXPECT_STREQ(acNarrow, "Gr\xF6\xDF"
                           "e");
    EXPECT_EQ(Narrow.fmt, LVCFMT_CENTER);
    EXPECT_EQ(Send(LVM_GETCOLUMNA, 5, &Narrow), 0);
    EXPECT_EQ(Send(LVM_SETCOLUMNW, 0, static_cast<tagUI_LVCOLUMNW *>(nullptr)), 0);

    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 60);
    // A column that does not exist has width 0, so the answer cannot be told from a real column of
    // no width.
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 7), 0);
    ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, 1, 33), 1);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 33);
    EXPECT_EQ(Send(LVM_SETCOLUMNWIDTH, 7, 33), 0);
}

TEST_F(ListCtrlTest, FittingWidthIsTheWidestTextWithItsMargins)
{
    AddColumn(u"a", 10);
    AddColumn(u"b", 10);
    Insert(u"abc");
    Insert(u"abcdef");
    SetText(0, 1, u"abcdefgh");
    // The recording device measures 8 pixels a character; the margins are
    // 6 + 6; column 0 adds the image offset and gap (1 + 1, no image list).
    struct SCase
    {
        TSI32 m_iColumn;
        TSI32 m_iWidthArg;
        TSU32 m_u32ExStyle;
        TSI32 m_iExpected;
    };
    // The widest text of column 0 is "abcdef": 6 * 8 = 48, with margins 60, with the image gap 62.
    // Its caption "a" needs 8 + 12 = 20 and does not count. Column 1 has "abcdefgh" with 64 + 12 =
    // 76, and gets the 2 for the gap when sub-items may have images.
    SCase const aCases[] = {
        {0, LVSCW_AUTOSIZE, 0, 6 * 8 + 12 + 2},
        {0, LVSCW_AUTOSIZE_USEHEADER, 0, 6 * 8 + 12 + 2},
        {1, LVSCW_AUTOSIZE, 0, 8 * 8 + 12},
        {1, LVSCW_AUTOSIZE, LVS_EX_SUBITEMIMAGES, 8 * 8 + 12 + 2},
    };
    for (SCase const & Case : aCases)
    {
        // The mask covers all bits, so each case replaces the extended style of the one before.
        Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0xFFFFFFFF, static_cast<LPARAM>(Case.m_u32ExStyle));
        ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Case.m_iColumn), Case.m_iWidthArg), 1);
        EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Case.m_iColumn)), Case.m_iExpected)
            << Case.m_iColumn << " " << Case.m_iWidthArg;
    }
    // With small images of 16 pixels, column 0 has room for one more.
    CTestImageList * pImages = g_RKNewObject<CTestImageList>(16, 16);
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<IRKGuiImageList2 *>(pImages));
    Send(LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    // The 62 of the first case and 16 for the image make 78.
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 6 * 8 + 12 + 2 + 16);
}

TEST_F(ListCtrlTest, FittingToTheHeaderTakesItsCaptionAndTheLastColumnFillsTheList)
{
    AddColumn(u"a long caption", 10);
    AddColumn(u"b", 10);
    Insert(u"abc");
    tagRECT Client = {0, 0, 0, 0};
    m_pList->GetClientRect(Client);
    TSI32 const iClient = Client.right - Client.left;
    // 8 pixels a character, margins 6 + 6: the caption of column 0 (14
    // characters) is wider than its text with the image gap (3 + 2).
    TSI32 const iCaption = 14 * 8 + 12;
    // The caption "b" with margins is 20 wide. If the rest were no larger than that, the test
    // could not tell a column that fills the list from one fitted to its caption.
    ASSERT_GT(iClient, iCaption + 20) << "the list leaves room for the last column";
    struct SCase
    {
        TSI32 m_iColumn;
        TSI32 m_iOtherWidth; // the width set first on the other column
        TSI32 m_iWidthArg;
        TSI32 m_iExpected;
    };
    // In the third case the other column is 50 wider than the client area, so the rest is negative
    // and cannot be used as a width.
    SCase const aCases[] = {
        // Not the last column: the caption or the text, the wider.
        {0, 10, LVSCW_AUTOSIZE_USEHEADER, iCaption},
        // The last: the rest of the client width.
        {1, iCaption, LVSCW_AUTOSIZE_USEHEADER, iClient - iCaption},
        // No rest left: its own caption ("b") with the margins.
        {1, iClient + 50, LVSCW_AUTOSIZE_USEHEADER, 8 + 12},
        // Fitting to the text alone never fills: no text, the margins.
        {1, iCaption, LVSCW_AUTOSIZE, 12},
    };
    for (SCase const & Case : aCases)
    {
        // With two columns, 1 - column is the other one. It is set first because the rest for the
        // last column is worked out from it.
        ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(1 - Case.m_iColumn), Case.m_iOtherWidth), 1);
        ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Case.m_iColumn), Case.m_iWidthArg), 1);
        EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Case.m_iColumn)), Case.m_iExpected)
            << Case.m_iColumn << " " << Case.m_iOtherWidth << " " << Case.m_iWidthArg;
    }
    // The last in display order is the one that fills: column 0 shown
    // after column 1.
    TSI32 aOrder[2] = {1, 0};
    ASSERT_EQ(Send(LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(aOrder)), 1);
    ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, 1, 30), 1);
    ASSERT_EQ(Send(LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER), 1);
    // Column 0 is the first by index but the last on display. It gets the client width less the 30
    // of column 1, not the width of its long caption.
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), iClient - 30);
}

TEST_F(ListCtrlTest, TileColumnsAreReadAndWrittenWithinTheirCounts)
{
    AddColumn(u"a", 10);
    AddColumn(u"b", 10);
    Insert(u"item"); // three slots
    // The item has three slots, so it can keep up to three tile columns. The spare entries let the
    // test ask for four without the array itself being too short.
    TSU32            auColumns[4] = {2, 1, 0, 0};
    tagUI_LVTILEINFO Tile         = {sizeof(tagUI_LVTILEINFO), 0, 2, auColumns};
    ASSERT_EQ(Send(LVM_SETTILEINFO, 0, &Tile), 1);

    // The value 99 marks entries the control did not write.
    TSU32 auRead[4] = {99, 99, 99, 99};
    // The record says there is room for one value, although two are kept and the array could take
    // four.
    Tile            = {sizeof(tagUI_LVTILEINFO), 0, 1, auRead};
    ASSERT_EQ(Send(LVM_GETTILEINFO, 0, &Tile), 1);
    // At most cColumns values are copied.
    EXPECT_EQ(auRead[0], 2u);
    EXPECT_EQ(auRead[1], 99u);

    // Refused: negative (as unsigned), above the slots, null with a count.
    struct SCase
    {
        TSU32   m_u32Count;
        TSU32 * m_puColumns;
    };
    // Read as signed, 0xFFFFFFFF is -1. Four is one more than the three slots, and the last two
    // cases have a count but nothing to read it from.
    SCase const aBad[] = {{0xFFFFFFFF, auColumns}, {4, auColumns}, {0x7FFFFFFF, nullptr}, {1, nullptr}};
    for (SCase const & Case : aBad)
    {
        Tile = {sizeof(tagUI_LVTILEINFO), 0, Case.m_u32Count, Case.m_puColumns};
        EXPECT_EQ(Send(LVM_SETTILEINFO, 0, &Tile), 0) << Case.m_u32Count;
        tagUI_LVITEMW Item = {};
        Item.mask          = LVIF_COLUMNS | LVIF_TEXT;
        Item.pszText       = const_cast<TSWChar *>(u"bad");
        Item.cColumns      = Case.m_u32Count;
        Item.puColumns     = Case.m_puColumns;
        // The text in the same record is valid, so finding "item" unchanged shows that the columns
        // are checked before any field is stored.
        EXPECT_EQ(Send(LVM_SETITEMW, 0, &Item), 0);
        // Nothing of a refused write is taken, and an insertion with it fails.
        EXPECT_EQ(Text(0), u"item");
        Item.iItem = 1;
        EXPECT_EQ(Send(LVM_INSERTITEMW, 0, &Item), -1);
        EXPECT_EQ(Send(LVM_GETITEMCOUNT), 1);
    }
    // The kept columns are unchanged; a null array without count clears them.
    Tile = {sizeof(tagUI_LVTILEINFO), 0, 4, auRead};
    ASSERT_EQ(Send(LVM_GETTILEINFO, 0, &Tile), 1);
    EXPECT_EQ(auRead[1], 1u);
    Tile = {sizeof(tagUI_LVTILEINFO), 0, 0, nullptr};
    ASSERT_EQ(Send(LVM_SETTILEINFO, 0, &Tile), 1);
    // Cleared columns give an empty list, not a null pointer, so the pointer is checked before it
    // is used.
    ASSERT_NE(List()->GetTileColumns(0), nullptr);
    EXPECT_TRUE(List()->GetTileColumns(0)->empty());
    // Here the count is fine and the item index 5 is out of range.
    Tile = {sizeof(tagUI_LVTILEINFO), 5, 0, nullptr};
    EXPECT_EQ(Send(LVM_SETTILEINFO, 0, &Tile), 0);
    EXPECT_EQ(Send(LVM_GETTILEINFO, 0, static_cast<tagUI_LVTILEINFO *>(nullptr)), 0);
}

TEST_F(ListCtrlTest, SortsByLParamOrByIndexThroughTheCallersFunction)
{
    // The lParam values are out of order, and each text spells its number, so the texts show how
    // the items were moved.
    for (LPARAM lValue : {30, 10, 20})
        Insert(u"x", -1, lValue);
    SetText(0, 0, u"thirty");
    SetText(1, 0, u"ten");
    SetText(2, 0, u"twenty");
    ASSERT_EQ(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareAscending)), 1);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ten", u"twenty", u"thirty"}));
    // By index: the function sees positions, here reversing them.
    ASSERT_EQ(Send(LVM_SORTITEMSEX, 0, reinterpret_cast<LPARAM>(&CompareDescending)), 1);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"thirty", u"twenty", u"ten"}));
    EXPECT_EQ(Send(LVM_SORTITEMS, 0, 0), 0);
    EXPECT_EQ(Send(LVM_SORTITEMSEX, 0, 0), 0);
}

TEST_F(ListCtrlTest, InconsistentComparatorsKeepEveryItem)
{
    // A long table gives a sort that trusts its comparison function many chances to run past an
    // end or to lose an item.
    constexpr TSI32 Count = 3000;
    Fill(Count);
    TSU32 u32State = 12345;
    struct SCase
    {
        PFNRKLVCOMPARE m_pfnCompare;
        LPARAM         m_lSort;
    };
    SCase const aCases[] = {
        {&CompareRandom, reinterpret_cast<LPARAM>(&u32State)}, {&CompareAlwaysLess, 0}, {&CompareAlwaysGreater, 0}};
    for (SCase const & Case : aCases)
    {
        // The sort parameter travels in the first message parameter and the function in the
        // second. The random case passes the address of its state this way, and the second sort
        // goes on from where the first left it.
        ASSERT_EQ(Send(LVM_SORTITEMS, static_cast<WPARAM>(Case.m_lSort), reinterpret_cast<LPARAM>(Case.m_pfnCompare)),
                  1);
        ASSERT_EQ(Send(LVM_SORTITEMSEX, static_cast<WPARAM>(Case.m_lSort), reinterpret_cast<LPARAM>(Case.m_pfnCompare)),
                  1);
        // Still a permutation of the items.
        std::set<LPARAM> setSeen;
        for (TSI32 i = 0; i < Count; ++i)
            setSeen.insert(List()->GetItemParam(i));
        // This has to be a fatal check: on an empty set the two lines below would read through an
        // invalid iterator.
        ASSERT_EQ(setSeen.size(), static_cast<std::size_t>(Count));
        EXPECT_EQ(*setSeen.begin(), 0);
        EXPECT_EQ(*setSeen.rbegin(), Count - 1);
    }
}

namespace
{
    // Names the list the comparison function changes. The test sets it just for its one sort;
    // while it is null the function compares without deleting.
    CRKListCtrl * s_pSortingList = nullptr;

    TSI32 CompareAndDelete(LPARAM a_lA, LPARAM a_lB, LPARAM)
    {
        // The lParam 0 merely triggers the deletion. What is deleted is the item at index 0, which
        // is "c" with lParam 2.
        if (s_pSortingList && a_lA == 0)
            s_pSortingList->DeleteItem(0);
        return CompareAscending(a_lA, a_lB, 0);
    }
} // namespace

TEST_F(ListCtrlTest, AComparatorThatChangesTheTableFailsTheSort)
{
    Insert(u"c", -1, 2);
    Insert(u"a", -1, 0);
    Insert(u"b", -1, 1);
    s_pSortingList = List();
    // The order was worked out for three items and one of them is gone, so the sort has to give up
    // and answer 0.
    EXPECT_EQ(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareAndDelete)), 0);
    s_pSortingList = nullptr;
    // The deletion stands; the stale order was not applied.
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(ListCtrlTest, ExtendedStyleChangesOnlyTheMaskedBits)
{
    // Of the value 0x2A the mask 0x22 lets 0x22 through, and the bit 0x08 is dropped. The answer
    // is the style before the call, hence 0.
    EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x22, 0x2A), 0);
    EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x22);
    // A zero mask changes nothing and answers the current style.
    EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0xFF), 0x22);
    EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x22);
    // Clears one bit: 0x22 without 0x02 is 0x20. The answer is again the earlier style.
    EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x02, 0), 0x22);
    EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x20);
}

TEST_F(ListCtrlTest, GroupsAreStoredByIndex)
{
    tagUI_LVGROUP Group = {};
    Group.mask          = LVGF_HEADER | LVGF_FOOTER | LVGF_STATE | LVGF_ALIGN;
    Group.pszHeader     = const_cast<TSWChar *>(u"head");
    Group.pszFooter     = const_cast<TSWChar *>(u"foot");
    // The mask 0x3 keeps the low two bits of 0xF1, so the stored state is 1, even when it is read
    // with a wider mask.
    Group.stateMask     = 0x3;
    Group.state         = 0xF1;
    Group.uAlign        = 2;
    // The table is empty, so the negative index gives group 0. The 9 in the next insertion is
    // beyond the end and appends.
    EXPECT_EQ(Send(LVM_INSERTGROUP, static_cast<WPARAM>(-5), &Group), 0);
    Group.pszHeader = const_cast<TSWChar *>(u"second");
    EXPECT_EQ(Send(LVM_INSERTGROUP, 9, &Group), 1);
    Group.pszHeader = const_cast<TSWChar *>(u"first");
    EXPECT_EQ(Send(LVM_INSERTGROUP, 0, &Group), 0);
    EXPECT_EQ(Send(LVM_INSERTGROUP, 0, static_cast<tagUI_LVGROUP *>(nullptr)), -1);

    TSWChar       acHeader[4];
    tagUI_LVGROUP Read = {};
    Read.mask          = LVGF_HEADER | LVGF_STATE | LVGF_ALIGN;
    Read.pszHeader     = acHeader;
    Read.cchHeader     = 4;
    Read.stateMask     = 0xFF;
    ASSERT_EQ(Send(LVM_GETGROUPINFO, 0, &Read), 0);
    // The table now reads "first", "head", "second". Of "first", three characters fit in front of
    // the terminator.
    EXPECT_EQ(std::u16string(acHeader), u"fir");
    EXPECT_EQ(Read.state, 0x1u);
    EXPECT_EQ(Read.uAlign, 2u);
    EXPECT_EQ(Send(LVM_GETGROUPINFO, 3, &Read), -1);
    EXPECT_EQ(Send(LVM_SETGROUPINFO, 3, &Group), -1);

    // Moving the last group to the front.
    ASSERT_EQ(Send(LVM_MOVEGROUP, 2, 0), 1);
    Read.cchHeader = 4;
    Send(LVM_GETGROUPINFO, 0, &Read);
    EXPECT_EQ(std::u16string(acHeader), u"sec");
    EXPECT_EQ(Send(LVM_MOVEGROUP, 0, 3), 0);
    // The number is a position in the table and not a group id, so with three groups 2 exists and
    // 3 does not.
    EXPECT_EQ(Send(LVM_HASGROUP, 2), 1);
    EXPECT_EQ(Send(LVM_HASGROUP, 3), 0);
    EXPECT_EQ(Send(LVM_REMOVEGROUP, 2), 1);
    EXPECT_EQ(Send(LVM_REMOVEGROUP, 2), 0);
    EXPECT_EQ(Send(LVM_HASGROUP, 2), 0);
    // The group view is never switched on.
    EXPECT_EQ(Send(LVM_ENABLEGROUPVIEW, 1), 1);
    EXPECT_EQ(Send(LVM_ENABLEGROUPVIEW, 1), 1);
    EXPECT_EQ(Send(LVM_ENABLEGROUPVIEW, 0), 0);
    EXPECT_EQ(Send(LVM_ISGROUPVIEWENABLED), 0);
    EXPECT_EQ(Send(LVM_INSERTGROUPSORTED, 0, &Group), -1);
    EXPECT_EQ(Send(LVM_REMOVEALLGROUPS), 1);
    EXPECT_EQ(Send(LVM_HASGROUP, 0), 0);

    Insert(u"a");
    // The id is stored with the item even though all groups were removed just before; it need not
    // name an existing one.
    EXPECT_EQ(Send(LVM_MOVEITEMTOGROUP, 0, 12), 1);
    EXPECT_EQ(Send(LVM_MOVEITEMTOGROUP, 1, 12), 0);
    tagUI_LVITEMW Item = {};
    Item.mask          = LVIF_GROUPID;
    ASSERT_EQ(Send(LVM_GETITEMW, 0, &Item), 1);
    EXPECT_EQ(Item.iGroupId, 12);
}

TEST_F(ListCtrlTest, AnswersTheRestOfItsRange)
{
    Fill(2);
    // Messages without effect answer 0; numbers the control does not know go
    // on to the frame, which does not handle them.
    for (TSU32 u32Message :
         {0x1000u, 0x1001u, 0x100Au, 0x1014u, 0x1018u, 0x1023u, 0x1031u, 0x1047u, 0x1075u, 0x10A6u, 0x10B5u})
        EXPECT_EQ(Send(u32Message, 1, 1), 0) << std::hex << u32Message;
    for (TSU32 u32Message : {0x104Fu, 0x1050u, 0x10B2u, 0x10C0u})
        EXPECT_EQ(Send(u32Message, 1, 1), -1) << std::hex << u32Message;

    // The hot item cannot be set by message. It stays -1 because nothing is selected.
    EXPECT_EQ(Send(LVM_SETHOTITEM, 1), -1);
    EXPECT_EQ(Send(LVM_GETHOTITEM), -1);
    // The second parameter comes back unchanged, whatever the item count in the first.
    EXPECT_EQ(Send(LVM_APPROXIMATEVIEWRECT, 3, 0x12345), 0x12345);
    // Starts at 7, so the 0 read afterwards must have been written by the list. The call after
    // that passes no address at all and is answered too.
    TSU32 u32Areas = 7;
    EXPECT_EQ(Send(LVM_GETNUMBEROFWORKAREAS, 0, &u32Areas), 0);
    EXPECT_EQ(u32Areas, 0u);
    EXPECT_EQ(Send(LVM_GETNUMBEROFWORKAREAS, 0, 0), 0);
    EXPECT_EQ(Send(LVM_SETSELECTEDCOLUMN, 2), 1);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOLUMN), 2);
    EXPECT_EQ(Send(LVM_FINDITEMW, static_cast<WPARAM>(-1), 0), -1);
    tagUI_LVFINDINFOW Find = {};
    EXPECT_EQ(Send(LVM_FINDITEMW, static_cast<WPARAM>(-1), &Find), -1);
    // Four characters at 8 pixels each make 32; the two of the 8-bit text below make 16. No
    // margins are added here.
    EXPECT_EQ(Send(LVM_GETSTRINGWIDTHW, 0, const_cast<TSWChar *>(u"abcd")), 32);
    EXPECT_EQ(Send(LVM_GETSTRINGWIDTHA, 0, const_cast<char *>("ab")), 16);
    EXPECT_EQ(Send(LVM_GETSTRINGWIDTHW, 0, 0), 0);
    // The icon spacing is stored as two signed 16-bit values.
    Send(LVM_SETICONSPACING, 0, MAKELPARAM(70, -3));
    // The answer is the spacing before the call, so this one call checks that the first was
    // stored, including its negative height.
    EXPECT_EQ(Send(LVM_SETICONSPACING, 0, MAKELPARAM(80, 90)), MAKELPARAM(70, -3));
    EXPECT_EQ(Send(LVM_GETITEMSPACING, 0), MAKELPARAM(80, 90));
}

TEST_F(ListCtrlTest, ImageListsAreKeptByKindWithAReference)
{
    CTestImageList * pFirst  = g_RKNewObject<CTestImageList>(16, 16);
    CTestImageList * pSecond = g_RKNewObject<CTestImageList>(32, 32);
    // The test keeps a reference to each image list. Without it, an image list would be gone as
    // soon as the control lets go of it, and its count could not be read.
    pFirst->AddRef();
    pSecond->AddRef();
    EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<IRKGuiImageList2 *>(pFirst)), 0);
    EXPECT_EQ(pFirst->GetRefCount(), 2u);
    // The answer is the image list that was replaced. Both sides are cast to the interface first,
    // as the object and its interface need not have the same address.
    EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<IRKGuiImageList2 *>(pSecond)),
              reinterpret_cast<LRESULT>(static_cast<IRKGuiImageList2 *>(pFirst)));
    // The control's reference is already given back when the old image list is returned, so the
    // answer carries no reference for the caller.
    EXPECT_EQ(pFirst->GetRefCount(), 1u);
    EXPECT_EQ(Send(LVM_GETIMAGELIST, LVSIL_SMALL), reinterpret_cast<LRESULT>(static_cast<IRKGuiImageList2 *>(pSecond)));
    EXPECT_EQ(Send(LVM_GETIMAGELIST, LVSIL_NORMAL), 0);
    // The kind 3 is not kept: the message answers 0 and takes no reference, as the count below
    // shows.
    EXPECT_EQ(Send(LVM_SETIMAGELIST, 3, static_cast<IRKGuiImageList2 *>(pFirst)), 0);
    EXPECT_EQ(Send(LVM_GETIMAGELIST, 3), 0);
    EXPECT_EQ(pFirst->GetRefCount(), 1u);
    // The control gives its references back when it goes.
    m_pModule->DestroyWnd(m_pList);
    // The window is gone, so the fixture's pointer is cleared to keep anything after this from
    // using it.
    m_pList = nullptr;
    EXPECT_EQ(pSecond->GetRefCount(), 1u);
    pFirst->Release();
    pSecond->Release();
}

TEST_F(ListCtrlTest, DeletionsAreAnnounced)
{
    Fill(3);
    ASSERT_EQ(Send(LVM_DELETEITEM, 1), 1);
    ASSERT_EQ(Notices(LVN_DELETEITEM).size(), 1u);
    EXPECT_EQ(Notices(LVN_DELETEITEM)[0].m_List.iItem, 1);
    // After one deletion two items are left, so index 2, valid at the start, is out of range now.
    EXPECT_EQ(Send(LVM_DELETEITEM, 2), 0);
    EXPECT_EQ(Send(LVM_DELETEITEM, static_cast<WPARAM>(-1)), 0);
    ASSERT_EQ(Send(LVM_DELETEALLITEMS), 1);
    ASSERT_EQ(Notices(LVN_DELETEALLITEMS).size(), 1u);
    // Deleting everything is announced by a notice of its own, which names no item.
    EXPECT_EQ(Notices(LVN_DELETEALLITEMS)[0].m_List.iItem, -1);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{});
}

TEST_F(ListCtrlTest, ElementsOfTheViewsAndTheirDefaultLook)
{
    ASSERT_EQ(m_pList->GetElementCount(), CRKListCtrl::ElementCount);
    // Takes the colour through the same float-to-byte conversion as a look given in floats, so
    // that rounding cannot make equal colours differ.
    auto Colour = [](TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue)
    { return bCByteAlphaColor(bCFloatAlphaColor(a_fRed, a_fGreen, a_fBlue, 1.0f)).GetColor_ARGB_8888(); };
    // Checked before LoadDefaultLooks runs, so this grey comes from the control itself and is the
    // same in all four states.
    for (TSI32 iIndex : {CRKListCtrl::ElementReportSubText, CRKListCtrl::ElementTileLines})
        for (TSI32 iState = 0; iState < 4; ++iState)
            EXPECT_EQ(List()->GetElementAt(iIndex)->GetStateColour(iState), Colour(0.5f, 0.5f, 0.5f)) << iIndex;
    EXPECT_EQ(List()->GetElementAt(CRKListCtrl::ElementMeasure)->GetTextFormat(), DT_VCENTER);
    EXPECT_EQ(List()->GetElementAt(CRKListCtrl::ElementTileLines)->GetTextFormat(), DT_VCENTER);

    m_pModule->LoadDefaultLooks(1);
    for (TSI32 iIndex : {17, 18, 19, 22, 23})
    {
        EXPECT_EQ(List()->GetElementAt(iIndex)->GetStateColour(1), Colour(0.2f, 0.2f, 1.0f)) << iIndex;
        EXPECT_EQ(List()->GetElementAt(iIndex)->GetStateColour(2), Colour(1.0f, 0.2f, 0.2f)) << iIndex;
    }
    // These two elements have the colours of the group above at half strength: 0.2 becomes 0.1 and
    // 1.0 becomes 0.5.
    for (TSI32 iIndex : {20, 24})
    {
        EXPECT_EQ(List()->GetElementAt(iIndex)->GetStateColour(1), Colour(0.1f, 0.1f, 0.5f)) << iIndex;
        EXPECT_EQ(List()->GetElementAt(iIndex)->GetStateColour(2), Colour(0.5f, 0.1f, 0.1f)) << iIndex;
    }
    EXPECT_EQ(List()->GetElementAt(CRKListCtrl::ElementSelectedColumn)->GetDrawFlags(), 0xFFFFFFu);
    // The header: push-button faces with the state flags, its height and
    // the divider zone.
    CRKHeader * pHeader = Header();
    ASSERT_EQ(pHeader->GetElementCount(), CRKHeader::ElementCount);
    EXPECT_EQ(pHeader->GetElementHeight(CRKHeader::ElementItem), 20);
    // This is the width behind the numbers of the header's hit tests, where an item's divider zone
    // reaches from 13 pixels before its right edge to 12 after it.
    EXPECT_EQ(pHeader->GetElementWidth(CRKHeader::ElementDivider), 25);
    // Indexed by state: normal, hot, pressed and disabled. Each flag is added to the push-button
    // style that all four share.
    TSU32 const au32Flags[] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
    for (TSI32 iIndex : {CRKHeader::ElementItem, CRKHeader::ElementDivider})
        for (TSI32 iState = 0; iState < 4; ++iState)
        {
            // The cast gives null for an image of another class, so it checks the kind of the
            // image as well. The fatal check after it keeps the next lines from using a null
            // pointer.
            auto * pFace = dynamic_cast<CRKGdiFrameControl *>(pHeader->GetElementAt(iIndex)->GetStateImage(iState));
            ASSERT_NE(pFace, nullptr);
            EXPECT_EQ(pFace->GetControlType(), DFC_BUTTON);
            EXPECT_EQ(pFace->GetStateFlags(), DFCS_BUTTONPUSH | au32Flags[iState]);
            EXPECT_NE(pHeader->GetElementAt(iIndex)->GetExtraImage(0), nullptr);
        }
}
