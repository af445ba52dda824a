/*
 * Exercises eCGuiListCtrl2 from two sides: a test sets a value through the class, then reads it
 * back both through the class getter and through raw list messages or the CFXListCtrl behind the
 * window. The fixture creates a live list under a parent panel and supplies helpers for the user
 * grid record, item insertion, item text and enum wrapping. A list subclass steps into the message
 * path where a test must dictate the answer to an item query. Image lists, selection mark and item
 * count are tied together by SetItemCount, so the order of size, count and selection calls matters
 * in the tests that use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The list with its protected parts in reach; it records the overlay
    // calls, can answer the icon rectangle of an item and can write an item
    // text to the full capacity without a terminator.
    class CTestList : public CRecordingControl<eCGuiListCtrl2>
    {
    public:
        using eCGuiListCtrl2::EnsureImageLists;
        using eCGuiListCtrl2::GetListCtrl;
        using eCGuiListCtrl2::ReleaseImageLists;

        // Pairs of item count and overlay count, in call order, so a test can check both the
        // arguments and that no further call was made.
        std::vector<std::pair<TSI32, TSI32>> m_arrOverlayCalls;
        // While this is false, rectangle queries go to the real control; the drag cursor test
        // turns it on to get a fixed icon position.
        bool                                 m_bIconRect = false;
        tagRECT                              m_IconRect{};
        bool                                 m_bUnterminatedText = false;

        // Returning TSTrue with the result filled in ends the message here, so the real control
        // does not see it. With both switches off, everything falls through to the base class,
        // which keeps the other tests on genuine behaviour.
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == LVM_GETITEMRECT && m_bIconRect && a_lParam)
            {
                tagRECT * pRect = reinterpret_cast<tagRECT *>(a_lParam);
                // For this message the caller passes the wanted part in the left member of the
                // rectangle it wants filled. It has to be read before the answer overwrites it,
                // and queries for other parts are left to the base class.
                if (pRect->left == LVIR_ICON)
                {
                    *pRect     = m_IconRect;
                    *a_pResult = 1;
                    return TSTrue;
                }
            }
            if (a_u32Message == LVM_GETITEMW && m_bUnterminatedText && a_lParam)
            {
                tagUI_LVITEMW * pItem = reinterpret_cast<tagUI_LVITEMW *>(a_lParam);
                if ((pItem->mask & LVIF_TEXT) && pItem->pszText)
                {
                    // Fills cchTextMax characters up to the last one and writes no terminator. The
                    // letters run a to z and start again, so a test can compute the character
                    // expected at any index, such as 21, the letter v, at index 255.
                    for (TSI32 i = 0; i < pItem->cchTextMax; ++i)
                        pItem->pszText[i] = u'a' + static_cast<TSWChar>(i % 26);
                    *a_pResult = 1;
                    return TSTrue;
                }
            }
            return eCGuiListCtrl2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }

    protected:
        // Records without calling the base implementation, so the entries of the image lists are
        // left as SetItemCount made them.
        void OnUpdateOverlays(TSI32 a_iItemCount, TSI32 a_iOverlayCount) override
        {
            m_arrOverlayCalls.emplace_back(a_iItemCount, a_iOverlayCount);
        }
    };

    class GuiListCtrl : public GuiControlTest
    {
    protected:
        CTestList * MakeList() { return MakeLive<CTestList>("list", bCPoint(0, 0)); }

        // The mask selects which groups of the record the control fills in. The rest of the record
        // starts zeroed, so a test should look only at fields that belong to the mask it passed.
        static tagUI_LVUSERGRIDINFO UserGrid(eCGuiListCtrl2 & a_List, TSU32 a_u32Mask)
        {
            tagUI_LVUSERGRIDINFO Info{};
            Info.cbSize = sizeof(Info);
            Info.mask   = a_u32Mask;
            a_List.SendMessageW(LVM_GETUSERGRIDINFO, 0, reinterpret_cast<LPARAM>(&Info));
            return Info;
        }
        // Takes the record by value, so size and mask can be filled in without changing the
        // caller's copy, which a test may edit and send again. All fields covered by the mask are
        // written, not just the one the caller changed.
        static void SetUserGrid(eCGuiListCtrl2 & a_List, tagUI_LVUSERGRIDINFO a_Info, TSU32 a_u32Mask)
        {
            a_Info.cbSize = sizeof(a_Info);
            a_Info.mask   = a_u32Mask;
            a_List.SendMessageW(LVM_SETUSERGRIDINFO, 0, reinterpret_cast<LPARAM>(&a_Info));
        }

        // The item structure has a writable text pointer because it also serves for reading, hence
        // the const_cast. An index of -1 appends the row.
        static bool InsertText(eCGuiListCtrl2 & a_List, TSI32 a_iItem, std::u16string const & a_strText)
        {
            tagUI_LVITEMW Item{};
            Item.mask    = LVIF_TEXT;
            Item.iItem   = a_iItem;
            Item.pszText = const_cast<TSWChar *>(a_strText.c_str());
            return a_List.InsertItem(Item);
        }

        // Reads past the tested class, straight from the CFXListCtrl. The "<no list>" marker makes
        // a missing control distinguishable from an item whose text is empty.
        static std::string Text(eCGuiListCtrl2 const & a_List, TSI32 a_iItem, TSI32 a_iSubItem)
        {
            CFXListCtrl * pList = a_List.GetWndAs<CFXListCtrl>();
            return pList ? bCString(pList->GetItemText(a_iItem, a_iSubItem)).GetText() : "<no list>";
        }

        // The enum setters take a property container rather than a bare enumerator. The value is
        // stored by assignment, which also lets a test pass a number outside the enumeration
        // through a cast.
        template <class E> static bTPropertyContainer<E> Enum(E a_enuValue)
        {
            bTPropertyContainer<E> enuOut;
            enuOut = a_enuValue;
            return enuOut;
        }
    };
} // namespace

// The expected style 0x50000000 is WS_CHILD (0x40000000) plus WS_VISIBLE (0x10000000). The first
// group checks the values recorded at creation, the second what the finished window reports about
// itself.
TEST_F(GuiListCtrl, CreateMakesAVisibleChildListOf400By300)
{
    CTestList * pList = MakeList();
    // The fields below mean something only once a creation has been recorded, so the test stops
    // here otherwise.
    ASSERT_TRUE(pList->m_Record.m_bSeen);
    EXPECT_TRUE(pList->m_Record.m_strClass == u"ListCtrl");
    EXPECT_TRUE(pList->m_Record.m_strName == u"list");
    EXPECT_EQ(pList->m_Record.m_u32Style, 0x50000000u);
    EXPECT_EQ(pList->m_Record.m_u32ExStyle, 0u);
    EXPECT_EQ(pList->m_Record.m_iWidth, 400);
    EXPECT_EQ(pList->m_Record.m_iHeight, 300);
    EXPECT_EQ(pList->m_Record.m_uID, 0xFFFFu);
    IRKGuiWnd2 * pWnd = pList->GetHandle();
    EXPECT_EQ(ClassName(pWnd), "ListCtrl");
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu);
    EXPECT_EQ(pWnd->GetParent(), m_pParent->GetHandle());
    EXPECT_EQ(pList->GetWindowClass(), bCUnicodeString(u"ListCtrl"));
    EXPECT_TRUE(pList->IsChildInsertAllowed());
    // The tile fonts, read from the module's elements 23 and 24.
    EXPECT_EQ(ElementFont(pWnd, 23), "fnt_small");
    EXPECT_EQ(ElementFont(pWnd, 24), "fnt_small");
    EXPECT_EQ(pList->GetFntTileItem(), bCString("fnt_small"));
    EXPECT_EQ(pList->GetFntTileSubItem(), bCString("fnt_small"));
    EXPECT_TRUE(pList->GetAutoFocus());
}

// Getters may be called before a window exists, and the results here are the values callers can
// then count on: zero sizes and margins, the first enumerator of a mode, false for the flags, and
// -1 for item count and selection.
TEST_F(GuiListCtrl, WithoutAWindowEveryWindowValueIsNeutral)
{
    eCGuiListCtrl2 * pList = static_cast<eCGuiListCtrl2 *>(eCGuiListCtrl2::CreateObject());
    // Hands the object to the fixture's list of owned objects, since it was not made through
    // MakeLive and is not released in this test.
    m_arrOwned.push_back(pList);
    EXPECT_TRUE(pList->GetAutoFocus());
    EXPECT_EQ(pList->GetIconSizeLarge(), bCPoint(0, 0));
    EXPECT_EQ(pList->GetView().GetValue(), eEListView_Icon);
    EXPECT_EQ(pList->GetTileSize(), bCPoint(0, 0));
    EXPECT_EQ(pList->GetTileSizeMode().GetValue(), eEListViewTileSize_AutoSize);
    EXPECT_EQ(pList->GetLabelMargin(), bCRect(0, 0, 0, 0));
    EXPECT_EQ(pList->GetUGNumSubItems(), 0);
    EXPECT_EQ(pList->GetUGItemBorder(), bCRect(0, 0, 0, 0));
    EXPECT_EQ(pList->GetUGLabelAlignMode().GetValue(), eEListViewAlign_LeftTop);
    EXPECT_EQ(pList->GetUGItemLayoutMode().GetValue(), eEListViewItemLayout_LabelRight);
    EXPECT_FALSE(pList->GetFullRowSelect());
    EXPECT_FALSE(pList->GetUGVertical());
    // Without a window the count is -1, which differs from the 0 that an existing but empty list
    // reports.
    EXPECT_EQ(pList->GetItemCount(), -1);
    EXPECT_EQ(pList->GetSelectionIndex(), -1);
    EXPECT_EQ(pList->SetSelectionIndex(3), -1);
    tagUI_LVITEMW Item{};
    EXPECT_FALSE(pList->GetItem(Item));
    EXPECT_FALSE(pList->SetItem(Item));
    EXPECT_FALSE(pList->InsertItem(Item));
    // A failed read must leave the caller's string alone, so it starts with a recognisable value.
    bCUnicodeString strText(u"kept");
    EXPECT_FALSE(pList->GetItemText(0, strText));
    EXPECT_EQ(strText, bCUnicodeString(u"kept"));
    EXPECT_EQ(pList->GetFntTileItem(), bCString());
    // Setters change only their holders; the item count does nothing.
    pList->SetImgReportItem("row");
    // The image getter asks the window and so comes back empty, while the name set a moment ago is
    // still held by the object and can be read from its holder.
    EXPECT_EQ(pList->GetImgReportItem(), bCString());
    EXPECT_EQ(pList->GetListImageHolderName(eCGuiListCtrl2::eEListImage_ReportItem), bCString("row"));
    // These setters have no window to write to. They must return without effect, and the null
    // image list below shows that a usable icon size and a count do not create a list here.
    pList->SetFullRowSelect(TSTrue);
    pList->SetUGVertical(TSTrue);
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->SetItemCount(5, 3);
    EXPECT_EQ(pList->GetNormalImageList(), nullptr);
    EXPECT_EQ(pList->GetHeaderImage(8, 0), bCString());
    EXPECT_EQ(pList->CreateDragCursor(0, 0), nullptr);
}

// All three options share one style value, so each setter must change its own bit and leave the
// rest. The unrelated subitem image bit is switched on first as a witness.
TEST_F(GuiListCtrl, TheInputOptionsAreBitsOfTheExtendedStyleAndChangeOnlyTheirOwn)
{
    struct SCase
    {
        char const * m_pcName;
        TSBool (eCGuiListCtrl2::*m_pfnGet)() const;
        void (eCGuiListCtrl2::*m_pfnSet)(TSBool const &);
        TSU32 m_u32Bit;
    };
    // Each row pairs a getter and a setter with the bit expected in the extended style, so one
    // loop covers the three options.
    SCase const aCases[] = {
        {"OneClickActivate", &eCGuiListCtrl2::GetOneClickActivate, &eCGuiListCtrl2::SetOneClickActivate, 0x40},
        {"TrackSelect", &eCGuiListCtrl2::GetTrackSelect, &eCGuiListCtrl2::SetTrackSelect, 0x08},
        {"FullRowSelect", &eCGuiListCtrl2::GetFullRowSelect, &eCGuiListCtrl2::SetFullRowSelect, 0x20},
    };
    CTestList * pList = MakeList();
    // Another bit of the style stays as it is.
    pList->SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SUBITEMIMAGES, LVS_EX_SUBITEMIMAGES);
    for (SCase const & Case : aCases)
    {
        (pList->*Case.m_pfnSet)(TSTrue);
        TSU32 const u32On = static_cast<TSU32>(pList->SendMessageW(LVM_GETEXTENDEDLISTVIEWSTYLE));
        // The mask keeps the option's bit and the witness bit and ignores the remainder of the
        // style. With the option on both must be set; after switching it off the witness must be
        // the one left.
        EXPECT_EQ(u32On & (Case.m_u32Bit | LVS_EX_SUBITEMIMAGES), Case.m_u32Bit | LVS_EX_SUBITEMIMAGES)
            << Case.m_pcName;
        EXPECT_TRUE((pList->*Case.m_pfnGet)()) << Case.m_pcName;
        (pList->*Case.m_pfnSet)(TSFalse);
        TSU32 const u32Off = static_cast<TSU32>(pList->SendMessageW(LVM_GETEXTENDEDLISTVIEWSTYLE));
        EXPECT_EQ(u32Off & (Case.m_u32Bit | LVS_EX_SUBITEMIMAGES), LVS_EX_SUBITEMIMAGES) << Case.m_pcName;
        EXPECT_FALSE((pList->*Case.m_pfnGet)()) << Case.m_pcName;
    }
}

TEST_F(GuiListCtrl, TheViewIsTheModulesViewNumber)
{
    CTestList * pList = MakeList();
    // Icon comes last on purpose of coverage: the list is in the user grid view by then, so
    // reading Icon proves a real change back and not merely an untouched default.
    for (eEListView enuView : {eEListView_Details, eEListView_Tile, eEListView_UserGrid, eEListView_Icon})
    {
        pList->SetView(Enum(enuView));
        // Comparing the raw message result with the enumerator shows that the two numberings
        // agree, so no translation table lies between them.
        EXPECT_EQ(pList->SendMessageW(LVM_GETVIEW), static_cast<LRESULT>(enuView));
        EXPECT_EQ(pList->GetView().GetValue(), enuView);
    }
}

TEST_F(GuiListCtrl, TheTileSizeSetsTheTileSizeModeAndTheModeKeepsTheSize)
{
    struct SCase
    {
        bCPoint            m_Size;
        eEListViewTileSize m_enuMode;
    };
    // A size fixes the tile only when both coordinates are non-zero: 120 by 40 gives FixedSize.
    // With one coordinate zero, as in 120 by 0 or 0 by 40, the mode is AutoSize and not FixedWidth
    // or FixedHeight.
    SCase const aCases[] = {
        {bCPoint(120, 0), eEListViewTileSize_AutoSize},
        {bCPoint(120, 40), eEListViewTileSize_FixedSize},
        {bCPoint(0, 40), eEListViewTileSize_AutoSize},
    };
    CTestList * pList = MakeList();
    for (SCase const & Case : aCases)
    {
        pList->SetTileSize(Case.m_Size);
        tagUI_LVTILEVIEWINFO Info{};
        // The structure carries its own size, and the mask restricts the query to the tile size
        // group, which includes the mode flags.
        Info.cbSize = sizeof(Info);
        Info.dwMask = LVTVIM_TILESIZE;
        ASSERT_TRUE(pList->GetListCtrl()->GetTileViewInfo(&Info));
        // The low two bits of the flags hold the mode: width fixed is 1, height fixed is 2, and
        // both together are 3.
        EXPECT_EQ(Info.dwFlags & 3u, static_cast<TSU32>(Case.m_enuMode))
            << Case.m_Size.GetX() << "," << Case.m_Size.GetY();
        EXPECT_EQ(pList->GetTileSizeMode().GetValue(), Case.m_enuMode);
    }
    // Setting the size first puts the list in FixedSize. The mode set afterwards overrides that
    // choice, and the height of 40 must survive the change.
    pList->SetTileSize(bCPoint(120, 40));
    pList->SetTileSizeMode(Enum(eEListViewTileSize_FixedHeight));
    EXPECT_EQ(pList->GetTileSizeMode().GetValue(), eEListViewTileSize_FixedHeight);
    EXPECT_EQ(pList->GetTileSize().GetY(), 40);
    // A value outside the modes leaves the module to size the tile.
    pList->SetTileSizeMode(Enum(static_cast<eEListViewTileSize>(7)));
    // Masking 7 with the two mode bits would leave 3, which reads as FixedSize. AutoSize shows
    // that the value is checked against the range and not just cut down.
    EXPECT_EQ(pList->GetTileSizeMode().GetValue(), eEListViewTileSize_AutoSize);
    pList->SetLabelMargin(bCRect(1, 2, 3, 4));
    EXPECT_EQ(pList->GetLabelMargin(), bCRect(1, 2, 3, 4));
}

TEST_F(GuiListCtrl, TheAlignmentCodesMapBothWaysAndOthersReadLeftTop)
{
    // The enumeration counts row by row in threes, while the code keeps the column in its low two
    // bits and the row in the next two. Index 5 is row 1, column 2, so its code is 1 * 4 + 2 = 6.
    TSU32 const aCodes[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (TSI32 i = 0; i < 9; ++i)
    {
        EXPECT_EQ(eCGuiListCtrl2::AlignToCode(static_cast<eEListViewAlign>(i)), aCodes[i]) << i;
        EXPECT_EQ(eCGuiListCtrl2::CodeToAlign(aCodes[i]), static_cast<eEListViewAlign>(i)) << i;
    }
    // Codes 3, 7 and 11 have a column value of 3 and code 12 has a row value of 3, positions that
    // do not exist in a grid of three by three. The last value tests bits far above the code.
    for (TSU32 u32Code : {3u, 7u, 11u, 12u, 0xFFFFFFFFu})
        EXPECT_EQ(eCGuiListCtrl2::CodeToAlign(u32Code), eEListViewAlign_LeftTop) << u32Code;
}

// Item and subitem alignment travel in the same LVUGIF_FORMAT group, so a setter that wrote one
// without first reading the other would wipe its neighbour. The test alternates between the two to
// catch that.
TEST_F(GuiListCtrl, TheLabelAlignmentReplacesItsCodeOnly)
{
    CTestList *          pList = MakeList();
    tagUI_LVUSERGRIDINFO Info{};
    // Two different starting codes, CenterMiddle and RightMiddle, so that a swap of the two fields
    // would show.
    Info.uItemFormat    = 5;
    Info.uSubItemFormat = 6;
    SetUserGrid(*pList, Info, LVUGIF_FORMAT);
    pList->SetUGLabelAlignMode(Enum(eEListViewAlign_RightBottom));
    tagUI_LVUSERGRIDINFO const After = UserGrid(*pList, LVUGIF_FORMAT);
    // RightBottom is index 8, which maps to code 10. The subitem code must still be the 6 written
    // above, read back as RightMiddle.
    EXPECT_EQ(After.uItemFormat, 10u);
    EXPECT_EQ(After.uSubItemFormat, 6u);
    EXPECT_EQ(pList->GetUGSubLabelAlignMode().GetValue(), eEListViewAlign_RightMiddle);
    pList->SetUGSubLabelAlignMode(Enum(eEListViewAlign_CenterTop));
    // Now the roles are reversed: the subitem code becomes 1 for CenterTop, and the item code must
    // stay at 10.
    EXPECT_EQ(UserGrid(*pList, LVUGIF_FORMAT).uItemFormat, 10u);
    EXPECT_EQ(UserGrid(*pList, LVUGIF_FORMAT).uSubItemFormat, 1u);
    // A stored code outside the table.
    Info.uItemFormat = 3;
    // Info still holds 6 for the subitems, so this write also puts that field back from 1 to 6.
    // The check below concerns the item code alone.
    SetUserGrid(*pList, Info, LVUGIF_FORMAT);
    EXPECT_EQ(pList->GetUGLabelAlignMode().GetValue(), eEListViewAlign_LeftTop);
    pList->SetUGIconAlignMode(Enum(eEListViewAlign_CenterMiddle));
    // CenterMiddle is index 4 and maps to code 5, so the icon alignment uses the same code table
    // as the labels, although it sits in another group of the record.
    EXPECT_EQ(UserGrid(*pList, LVUGIF_ALIGN).uImageAlign, 5u);
    EXPECT_EQ(pList->GetUGIconAlignMode().GetValue(), eEListViewAlign_CenterMiddle);
}

// Three counts share the LVUGIF_LINES group. Each setter has to carry the other two along, and
// because 3, 4 and 2 all differ, a count that landed in the wrong field would be noticed.
TEST_F(GuiListCtrl, EachCountReplacesItsOwnOfTheThree)
{
    CTestList * pList = MakeList();
    pList->SetUGNumSubItems(3);
    pList->SetUGNumSubItemLines(4);
    pList->SetUGNumItemLines(2);
    // Read after all three calls, so a later setter that reset an earlier count would fail here.
    tagUI_LVUSERGRIDINFO const Info = UserGrid(*pList, LVUGIF_LINES);
    EXPECT_EQ(Info.cSubItemLines, 3);
    EXPECT_EQ(Info.cItemTextLines, 2);
    EXPECT_EQ(Info.cSubItemTextLines, 4);
    EXPECT_EQ(pList->GetUGNumSubItems(), 3);
    EXPECT_EQ(pList->GetUGNumItemLines(), 2);
    EXPECT_EQ(pList->GetUGNumSubItemLines(), 4);
}

// The twelve border values are all different, so a mixed-up rectangle or edge cannot pass. Item,
// icon and label border correspond to the cell margin, the image inset and the label inset of the
// record.
TEST_F(GuiListCtrl, TheUserGridSizesAndBordersAreTheirRecordFields)
{
    CTestList * pList = MakeList();
    pList->SetUGItemBorder(bCRect(1, 2, 3, 4));
    pList->SetUGIconBorder(bCRect(5, 6, 7, 8));
    pList->SetUGLabelBorder(bCRect(9, 10, 11, 12));
    // One request fetches all three groups, which works because the mask bits can be combined.
    tagUI_LVUSERGRIDINFO const Info = UserGrid(*pList, LVUGIF_MARGIN | LVUGIF_IMAGEINSET | LVUGIF_LABELINSET);
    EXPECT_EQ(Info.rcCellMargin.left, 1);
    EXPECT_EQ(Info.rcCellMargin.bottom, 4);
    EXPECT_EQ(Info.rcImageInset.top, 6);
    EXPECT_EQ(Info.rcLabelInset.right, 11);
    EXPECT_EQ(pList->GetUGItemBorder(), bCRect(1, 2, 3, 4));
    EXPECT_EQ(pList->GetUGIconBorder(), bCRect(5, 6, 7, 8));
    EXPECT_EQ(pList->GetUGLabelBorder(), bCRect(9, 10, 11, 12));
    // Fixed sizes read back as set.
    pList->SetUGTileSizeMode(Enum(eEListViewTileSize_FixedSize));
    pList->SetUGIconSizeMode(Enum(eEListViewIconSize_FixedSize));
    // Both modes were set to FixedSize beforehand, so the sizes are checked with width and height
    // fixed. Keep that order when adding sizes here.
    pList->SetUGTileSize(bCPoint(80, 50));
    pList->SetUGIconSize(bCPoint(24, 20));
    tagUI_LVUSERGRIDINFO const Sizes = UserGrid(*pList, LVUGIF_CELLSIZE | LVUGIF_IMAGESIZE);
    EXPECT_EQ(Sizes.cxCell, 80);
    EXPECT_EQ(Sizes.cyCell, 50);
    EXPECT_EQ(Sizes.cxImage, 24);
    EXPECT_EQ(Sizes.cyImage, 20);
    EXPECT_EQ(pList->GetUGTileSize(), bCPoint(80, 50));
    EXPECT_EQ(pList->GetUGIconSize(), bCPoint(24, 20));
}

// Nine flags live in one style word that also holds the layout and size modes, so the comparison
// is against the complete word and not just the flag's own bit.
TEST_F(GuiListCtrl, EachUserGridFlagChangesItsBitAndKeepsTheOthers)
{
    struct SCase
    {
        char const * m_pcName;
        TSBool (eCGuiListCtrl2::*m_pfnGet)() const;
        void (eCGuiListCtrl2::*m_pfnSet)(TSBool const &);
        TSU32 m_u32Bit;
    };
    SCase const aCases[] = {
        {"UGNoEmptyCols", &eCGuiListCtrl2::GetUGNoEmptyCols, &eCGuiListCtrl2::SetUGNoEmptyCols, 0x40000},
        {"UGNoEmptyRows", &eCGuiListCtrl2::GetUGNoEmptyRows, &eCGuiListCtrl2::SetUGNoEmptyRows, 0x80000},
        {"UGNoLabel", &eCGuiListCtrl2::GetUGNoLabel, &eCGuiListCtrl2::SetUGNoLabel, 0x2000},
        {"UGNoWrapNext", &eCGuiListCtrl2::GetUGNoWrapNext, &eCGuiListCtrl2::SetUGNoWrapNext, 0x400000},
        {"UGPartialCols", &eCGuiListCtrl2::GetUGPartialCols, &eCGuiListCtrl2::SetUGPartialCols, 0x10000},
        {"UGPartialRows", &eCGuiListCtrl2::GetUGPartialRows, &eCGuiListCtrl2::SetUGPartialRows, 0x20000},
        {"UGSnapCols", &eCGuiListCtrl2::GetUGSnapCols, &eCGuiListCtrl2::SetUGSnapCols, 0x100000},
        {"UGSnapRows", &eCGuiListCtrl2::GetUGSnapRows, &eCGuiListCtrl2::SetUGSnapRows, 0x200000},
        {"UGVertical", &eCGuiListCtrl2::GetUGVertical, &eCGuiListCtrl2::SetUGVertical, 0x1000000},
    };
    CTestList * pList = MakeList();
    for (SCase const & Case : aCases)
    {
        // Taken anew for each flag, because the flags handled earlier stay switched on. In the
        // second round the word already contains 0x40000, and adding 0x80000 must give both,
        // 0xC0000, beside whatever else was set.
        TSU32 const u32Before = UserGrid(*pList, LVUGIF_STYLE).style;
        (pList->*Case.m_pfnSet)(TSTrue);
        EXPECT_EQ(UserGrid(*pList, LVUGIF_STYLE).style, u32Before | Case.m_u32Bit) << Case.m_pcName;
        EXPECT_TRUE((pList->*Case.m_pfnGet)()) << Case.m_pcName;
        // Set again so that the next flag has a neighbour that must stay.
        (pList->*Case.m_pfnSet)(TSFalse);
        // Clearing may remove this one bit and nothing else, so the flags from earlier rounds must
        // still be there.
        EXPECT_EQ(UserGrid(*pList, LVUGIF_STYLE).style, u32Before & ~Case.m_u32Bit) << Case.m_pcName;
        (pList->*Case.m_pfnSet)(TSTrue);
    }
}

TEST_F(GuiListCtrl, TheItemLayoutAndSizeModesAreFieldsOfTheFlags)
{
    CTestList * pList = MakeList();
    // These two flags lie outside the bit fields tested below, at 0x2000 and 0x1000000. They act
    // as witnesses that writing a field does not spill into the rest of the word.
    pList->SetUGNoLabel(TSTrue);
    pList->SetUGVertical(TSTrue);
    struct SCase
    {
        eEListViewItemLayout m_enuSet;
        TSU32                m_u32Bits;
    };
    // The order forces bits to be cleared as well as set. Going from 0x300 to 0x100 fails if the
    // setter merely adds bits, since 0x200 would remain, and the step from 0x400 to 0 must empty
    // the field.
    SCase const aCases[] = {
        {eEListViewItemLayout_LabelBottom, 0x300}, {eEListViewItemLayout_LabelLeft, 0x100},
        {eEListViewItemLayout_NoSplit, 0x400},     {eEListViewItemLayout_LabelRight, 0x000},
        {eEListViewItemLayout_LabelTop, 0x200},
    };
    for (SCase const & Case : aCases)
    {
        pList->SetUGItemLayoutMode(Enum(Case.m_enuSet));
        // The layout occupies the three bits of 0x700, and the mask leaves the witness flags out
        // of the comparison.
        EXPECT_EQ(UserGrid(*pList, LVUGIF_STYLE).style & 0x700u, Case.m_u32Bits) << Case.m_enuSet;
        EXPECT_EQ(pList->GetUGItemLayoutMode().GetValue(), Case.m_enuSet);
        EXPECT_TRUE(pList->GetUGNoLabel());
        EXPECT_TRUE(pList->GetUGVertical());
    }
    // Layout bits that name no layout read LabelRight.
    tagUI_LVUSERGRIDINFO Info = UserGrid(*pList, LVUGIF_STYLE);
    // Replaces just the layout bits with 0x500, a combination absent from the table above, and
    // keeps the remaining style as it was read.
    Info.style                = (Info.style & ~0x700u) | 0x500u;
    SetUserGrid(*pList, Info, LVUGIF_STYLE);
    EXPECT_EQ(pList->GetUGItemLayoutMode().GetValue(), eEListViewItemLayout_LabelRight);

    // The icon size mode sits in bits 4 and 5 and the tile size mode in bits 0 and 1, so icon mode
    // 2 appears as 0x20. Stepping both in one loop means each is changed while the other is
    // non-zero.
    for (TSI32 i = 0; i < 4; ++i)
    {
        pList->SetUGIconSizeMode(Enum(static_cast<eEListViewIconSize>(i)));
        EXPECT_EQ(UserGrid(*pList, LVUGIF_STYLE).style & 0x30u, static_cast<TSU32>(i) << 4) << i;
        EXPECT_EQ(pList->GetUGIconSizeMode().GetValue(), static_cast<eEListViewIconSize>(i));
        pList->SetUGTileSizeMode(Enum(static_cast<eEListViewTileSize>(i)));
        EXPECT_EQ(UserGrid(*pList, LVUGIF_STYLE).style & 0x3u, static_cast<TSU32>(i)) << i;
        EXPECT_EQ(pList->GetUGTileSizeMode().GetValue(), static_cast<eEListViewTileSize>(i));
    }
    EXPECT_TRUE(pList->GetUGNoLabel());
}

// SetItemCount does several things at once: it sets the count, clears the selection mark, builds
// image lists for the icon sizes given, and asks for overlays. The test follows one list through
// growth, repetition and emptying.
TEST_F(GuiListCtrl, SetItemCountMakesOnlyTheListsOfNonZeroSizesAndSizesThemForTheOverlays)
{
    CTestList * pList = MakeList();
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->SetIconSizeSmall(bCPoint(0, 0));
    // A mark is set beforehand so that the -1 checked after the count change is the work of
    // SetItemCount.
    pList->SetSelectionIndex(2);
    pList->SetItemCount(5, 3);
    EXPECT_EQ(pList->GetItemCount(), 5);
    EXPECT_EQ(pList->GetSelectionIndex(), -1);
    eCGuiBitmapList2 * pNormal = pList->GetNormalImageList();
    ASSERT_NE(pNormal, nullptr);
    EXPECT_EQ(pList->GetSmallImageList(), nullptr);
    // The list has room for the items and the overlays together: 5 + 3 = 8 entries.
    EXPECT_EQ(pNormal->GetBitmaps().GetCount(), 8);
    EXPECT_EQ(pNormal->GetIconSize(), bCPoint(32, 32));
    // The module holds it as its normal list, and no small one.
    EXPECT_EQ(pList->GetListCtrl()->GetImageList(0), static_cast<IRKGuiImageList2 *>(pNormal));
    // Index 1 is the small list. Its size was 0 by 0, so none was made or handed over.
    EXPECT_EQ(pList->GetListCtrl()->GetImageList(1), nullptr);
    EXPECT_EQ(pList->m_arrOverlayCalls, (std::vector<std::pair<TSI32, TSI32>>{{5, 3}}));

    // The same count again only clears the selection mark.
    pList->SetSelectionIndex(1);
    // Both numbers match the previous call. The same list object and the unchanged number of
    // overlay calls show that nothing was rebuilt.
    pList->SetItemCount(5, 3);
    EXPECT_EQ(pList->GetSelectionIndex(), -1);
    EXPECT_EQ(pList->GetNormalImageList(), pNormal);
    EXPECT_EQ(pList->m_arrOverlayCalls.size(), 1u);

    // A negative overlay count is none.
    pList->SetItemCount(6, -4);
    // Had -4 been added as it stands, there would be 6 - 4 = 2 entries. It counts as 0 instead,
    // the existing list object is resized to 6, and no overlay call follows.
    EXPECT_EQ(pNormal->GetBitmaps().GetCount(), 6);
    EXPECT_EQ(pList->m_arrOverlayCalls.size(), 1u);

    // A count of zero drops the list on both sides, in the object and in the module. The pointer
    // kept in pNormal must not be used from here on.
    pList->SetItemCount(0, 0);
    EXPECT_EQ(pList->GetItemCount(), 0);
    EXPECT_EQ(pList->GetNormalImageList(), nullptr);
    EXPECT_EQ(pList->GetListCtrl()->GetImageList(0), nullptr);
}

// Overlays are drawn into image lists, so with no icon size set there is no list to prepare and
// the hook stays silent, even though two overlays were requested.
TEST_F(GuiListCtrl, WithoutIconSizesTheCountIsSetAndNoOverlaysAreAskedFor)
{
    CTestList * pList = MakeList();
    pList->SetItemCount(4, 2);
    EXPECT_EQ(pList->GetItemCount(), 4);
    EXPECT_EQ(pList->GetNormalImageList(), nullptr);
    EXPECT_EQ(pList->GetSmallImageList(), nullptr);
    EXPECT_TRUE(pList->m_arrOverlayCalls.empty());
    // A size with one zero coordinate is no list either.
    pList->SetIconSizeSmall(bCPoint(16, 0));
    // The count changes from 4 to 3 so that this call does the full work; repeating the previous
    // numbers would only clear the selection mark.
    pList->SetItemCount(3, 0);
    EXPECT_EQ(pList->GetSmallImageList(), nullptr);
}

// A list is built for one icon size, so a new size makes it unusable. The setter drops just the
// list concerned at once, and its replacement waits for the next SetItemCount.
TEST_F(GuiListCtrl, AnAnnouncedIconSizeDropsItsListAndTheNextCountMakesOneOfTheNewSize)
{
    CTestList * pList = MakeList();
    pList->SetIconSizeSmall(bCPoint(16, 16));
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->SetItemCount(2, 0);
    // Kept for identity checks: the normal list must be the very same object after the small size
    // changes.
    eCGuiBitmapList2 * pNormal = pList->GetNormalImageList();
    ASSERT_NE(pList->GetSmallImageList(), nullptr);
    ASSERT_NE(pNormal, nullptr);
    pList->SetIconSizeSmall(bCPoint(20, 20));
    EXPECT_EQ(pList->GetSmallImageList(), nullptr);
    EXPECT_EQ(pList->GetNormalImageList(), pNormal);
    // The module keeps showing the old list until another replaces it.
    EXPECT_NE(pList->GetListCtrl()->GetImageList(1), nullptr);
    // The Access form announces nothing.
    pList->AccessIconSizeLarge() = bCPoint(48, 48);
    // Writing through AccessIconSizeLarge changes the stored size without the setter's side
    // effect, so the list built for 32 by 32 remains in place.
    EXPECT_EQ(pList->GetNormalImageList(), pNormal);
    // A count different from the previous 2 is needed, as an unchanged one would not rebuild the
    // dropped list.
    pList->SetItemCount(3, 0);
    ASSERT_NE(pList->GetSmallImageList(), nullptr);
    EXPECT_EQ(pList->GetSmallImageList()->GetIconSize(), bCPoint(20, 20));
    EXPECT_EQ(pList->GetListCtrl()->GetImageList(1), static_cast<IRKGuiImageList2 *>(pList->GetSmallImageList()));
    EXPECT_EQ(pList->GetSmallImageList()->GetBitmaps().GetCount(), 3);
}

TEST_F(GuiListCtrl, ItemsAreInsertedSetAndRead)
{
    CTestList * pList = MakeList();
    EXPECT_TRUE(InsertText(*pList, 0, u"first"));
    EXPECT_TRUE(InsertText(*pList, -1, u"appended"));
    EXPECT_EQ(pList->GetItemCount(), 2);
    EXPECT_EQ(Text(*pList, 1, 0), "appended");
    bCUnicodeString strText;
    EXPECT_TRUE(pList->GetItemText(0, strText));
    EXPECT_EQ(strText, bCUnicodeString(u"first"));
    // Two rows exist, so index 5 is out of range and the read reports failure.
    EXPECT_FALSE(pList->GetItemText(5, strText));
    tagUI_LVITEMW Item{};
    Item.mask   = LVIF_IMAGE;
    Item.iItem  = 1;
    Item.iImage = 4;
    EXPECT_TRUE(pList->SetItem(Item));
    // A fresh structure, so the 4 checked below must come from the control and not from the values
    // just sent.
    tagUI_LVITEMW Read{};
    Read.mask  = LVIF_IMAGE;
    Read.iItem = 1;
    EXPECT_TRUE(pList->GetItem(Read));
    EXPECT_EQ(Read.iImage, 4);
    // The return value is the previous mark: -1 at first, then 1 when the mark moves on to 0.
    EXPECT_EQ(pList->SetSelectionIndex(1), -1);
    EXPECT_EQ(pList->SetSelectionIndex(0), 1);
    EXPECT_EQ(pList->GetSelectionIndex(), 0);
}

// Reading goes through a buffer of limited size. Text that does not fit is shortened and still
// counts as a successful read.
TEST_F(GuiListCtrl, ALongItemTextComesBackCutToTheBuffer)
{
    CTestList *          pList = MakeList();
    std::u16string const strLong(300, u'x');
    ASSERT_TRUE(InsertText(*pList, 0, strLong));
    bCUnicodeString strText;
    EXPECT_TRUE(pList->GetItemText(0, strText));
    // The buffer takes 256 characters. Whether one of them is spent on the terminator is left
    // open, so both 255 and 256 are accepted.
    EXPECT_LE(strText.GetLength(), 256);
    EXPECT_GE(strText.GetLength(), 255);
    // Comparing against a run of x of the returned length shows that no stray characters follow
    // the cut.
    EXPECT_EQ(bCString(strText).GetText(), std::string(static_cast<std::size_t>(strText.GetLength()), 'x'));
}

TEST_F(GuiListCtrl, ARowWrittenToTheFullCapacityWithoutATerminatorIsCutThere)
{
    CTestList * pList = MakeList();
    ASSERT_TRUE(InsertText(*pList, 0, u"short"));
    // Switched on after the insertion, so the row really exists and only the read is answered by
    // the test class.
    pList->m_bUnterminatedText = true;
    bCUnicodeString strText;
    EXPECT_TRUE(pList->GetItemText(0, strText));
    // With no terminator in the buffer, the length has to come from the capacity. This is an
    // assertion because the lines below index the text up to position 255.
    ASSERT_EQ(strText.GetLength(), 256);
    EXPECT_EQ(strText.GetText()[0], u'a');
    EXPECT_EQ(strText.GetText()[255], u'a' + 255 % 26);
}

// The cursor takes its picture from the image list entry that the selected item refers to, and its
// hot spot from the given point relative to the item's icon. The test arranges item, entry and
// icon rectangle by hand.
TEST_F(GuiListCtrl, TheDragCursorShowsTheSelectedItemsImageWithTheHotSpotInItsIcon)
{
    CTestList * pList = MakeList();
    pList->SetIconSizeLarge(bCPoint(32, 32));
    // Builds a normal list with entries 0 to 2. The count must not be changed later in this test,
    // because a reference into these entries is held from here on.
    pList->SetItemCount(3, 0);
    ASSERT_TRUE(InsertText(*pList, 0, u"a"));
    ASSERT_NE(pList->GetNormalImageList(), nullptr);
    // Entry 1 holds a 32 x 32 bitmap; item 0 shows it.
    eCGuiImage2 * pFace          = static_cast<eCGuiImage2 *>(eCGuiImage2::CreateObject());
    // The face covers x from 64 to 96 and y from 0 to 32, which gives the 32 by 32 size of the
    // list's icons.
    pFace->AccessRectOnTexture() = bCRect(64, 0, 96, 32);
    eCGuiBitmapProxy2 & Entry    = pList->GetNormalImageList()->AccessBitmaps()[1];
    Entry.SetName("drag_face");
    // The entry was named first, and its bitmap must exist before a face can be attached. Entry 2
    // stays unnamed and serves as the empty one further down.
    ASSERT_NE(Entry.GetBitmap(), nullptr);
    ASSERT_TRUE(Entry.GetBitmap()->Attach(pFace));
    tagUI_LVITEMW Item{};
    Item.mask   = LVIF_IMAGE;
    Item.iItem  = 0;
    Item.iImage = 1;
    ASSERT_TRUE(pList->SetItem(Item));
    // From now on the icon rectangle is the one below, whatever layout the control would have
    // computed.
    pList->m_bIconRect = true;
    pList->m_IconRect  = tagRECT{32, 24, 64, 56};

    // No selection: no cursor.
    pList->SetSelectionIndex(-1);
    EXPECT_EQ(pList->CreateDragCursor(40, 30), nullptr);

    pList->SetSelectionIndex(0);
    IRKGuiCursor2 * pHandle = pList->CreateDragCursor(40, 30);
    ASSERT_NE(pHandle, nullptr);
    eCGuiCursor2 * pCursor = dynamic_cast<eCGuiCursor2 *>(pHandle);
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetIconSize(), bCPoint(32, 32));
    // The point 40, 30 minus the icon's corner at 32, 24 gives 8, 6.
    EXPECT_EQ(pCursor->GetHotSpot(), bCPoint(8, 6));
    EXPECT_EQ(pCursor->GetCursorSize().GetValue(), eEGuiCursorSize_Independent);
    // The cursor carries the name of the entry, which is how it refers to the same picture.
    EXPECT_EQ(pCursor->GetImgImage(), bCString("drag_face"));
    // The caller owns the reference returned by CreateDragCursor and has to give it back.
    pHandle->Release();

    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iImage;
    };
    // An image index outside the list, or an entry without a bitmap.
    for (SCase const & Case : {SCase{"beyond the entries", 3}, SCase{"negative", -1}, SCase{"empty entry", 2}})
    {
        Item.iImage = Case.m_iImage;
        // The selection still rests on item 0, so its image index is the one thing that varies.
        // Valid entries are 0 to 2: 3 is just past the end, -1 lies before the start, and 2 is in
        // range but has no bitmap.
        ASSERT_TRUE(pList->SetItem(Item)) << Case.m_pcName;
        EXPECT_EQ(pList->CreateDragCursor(40, 30), nullptr) << Case.m_pcName;
    }
    // The face is taken off the bitmap before the test gives up its own reference, so the bitmap
    // does not go on holding it through the teardown.
    Entry.GetBitmap()->Detach(pFace);
    pFace->Release();
}

TEST_F(GuiListCtrl, EveryNotificationIsMarkedHandled)
{
    CTestList * pList = MakeList();
    tagUI_NMHDR Header{};
    Header.hwndFrom = pList->GetHandle();
    Header.code     = LVN_ITEMCHANGED;
    LRESULT Result  = 0;
    EXPECT_TRUE(pList->OnWndNotify(&Header, &Result));
    // The notification is reported as handled without a header too, so the handler must cope with
    // a null pointer.
    EXPECT_TRUE(pList->OnWndNotify(nullptr, &Result));
}

// Edit mode fills the control with sample content so that a designer has something to look at.
// Entering twice must not double it, and leaving must remove it again.
TEST_F(GuiListCtrl, TheEditorsPreviewShowsColumnsItemsAndTestImagesOnce)
{
    // The bitmaps have to exist before edit mode is entered, since the preview builds its image
    // lists from them. They are destroyed at the very end, after the preview has been removed.
    m_pEngineDevice->CreateTestBitmaps();
    CTestList * pList = MakeList();
    pList->OnEdit(TSTrue);
    CFXListCtrl * pFrame = pList->GetListCtrl();
    ASSERT_NE(pFrame->GetHeaderCtrl(), nullptr);
    EXPECT_EQ(pFrame->GetHeaderCtrl()->GetItemCount(), 10);
    // Integer division, so the ten equal columns can fall short of the client width by up to nine
    // pixels.
    TSI32 const iWidth = pList->GetClientRect().GetWidth() / 10;
    for (TSI32 i = 0; i < 10; ++i)
    {
        tagUI_LVCOLUMNW Column{};
        TSWChar         aText[32] = {};
        Column.mask               = LVCF_TEXT | LVCF_WIDTH;
        Column.pszText            = aText;
        Column.cchTextMax         = 32;
        ASSERT_TRUE(pFrame->GetColumn(i, &Column)) << i;
        EXPECT_EQ(bCString(bCUnicodeString(aText)), bCString(("Column " + std::to_string(i)).c_str()));
        EXPECT_EQ(Column.cx, iWidth) << i;
    }
    EXPECT_EQ(pList->GetItemCount(), 100);
    EXPECT_EQ(Text(*pList, 0, 0), "Item 000");
    EXPECT_EQ(Text(*pList, 99, 0), "Item 099");
    // Subitem numbers are one lower than the column they stand in, because column 0 shows the item
    // itself. Column 3 of row 7 therefore reads "Item 007 (Sub 2)".
    for (TSI32 s = 1; s <= 9; ++s)
        EXPECT_EQ(Text(*pList, 7, s), "Item 007 (Sub " + std::to_string(s - 1) + ")") << s;
    tagUI_LVITEMW Item{};
    Item.mask  = LVIF_IMAGE;
    Item.iItem = 7;
    ASSERT_TRUE(pList->GetItem(Item));
    // The five test images repeat down the rows: row 7 gets 7 % 5 = 2.
    EXPECT_EQ(Item.iImage, 2);
    std::vector<std::string> const arrNames = {"icon_red", "icon_green", "icon_blue", "icon_yellow", "icon_missing"};
    // The same images must be present in the normal list, index 0, and in the small list, index 1,
    // so the preview has pictures in either icon size.
    for (TSI32 iIndex : {0, 1})
    {
        eCGuiBitmapList2 * pImages = dynamic_cast<eCGuiBitmapList2 *>(pFrame->GetImageList(iIndex));
        ASSERT_NE(pImages, nullptr) << iIndex;
        std::vector<std::string> arrSeen;
        for (TSI32 i = 0; i < pImages->GetBitmaps().GetCount(); ++i)
            arrSeen.push_back(pImages->GetBitmaps()[i].GetName().GetText());
        EXPECT_EQ(arrSeen, arrNames) << iIndex;
    }
    // The preview's lists are given to the module alone. The object's own list pointer stays null,
    // so it must not be taken as a sign that the control shows no images.
    EXPECT_EQ(pList->GetNormalImageList(), nullptr);

    // A second time adds nothing.
    IRKGuiImageList2 * pSmall = pFrame->GetImageList(1);
    // The unchanged pointer of the small list shows that the second call did not even replace the
    // images with equal ones.
    pList->OnEdit(TSTrue);
    EXPECT_EQ(pFrame->GetHeaderCtrl()->GetItemCount(), 10);
    EXPECT_EQ(pList->GetItemCount(), 100);
    EXPECT_EQ(pFrame->GetImageList(1), pSmall);

    // Leaving the editor empties the list and takes the lists away.
    pList->OnEdit(TSFalse);
    EXPECT_EQ(pList->GetItemCount(), 0);
    EXPECT_EQ(pFrame->GetImageList(0), nullptr);
    EXPECT_EQ(pFrame->GetImageList(1), nullptr);
    m_pEngineDevice->DestroyTestBitmaps();
}

// The spacing setters accept a value, but the getters report zero regardless, so callers cannot
// use them to recover what was set.
TEST_F(GuiListCtrl, TheSpacingsAlwaysReadZero)
{
    CTestList * pList = MakeList();
    pList->SetIconSpacing(bCPoint(10, 10));
    pList->SetItemSpacing(bCPoint(3, 3));
    EXPECT_EQ(pList->GetIconSpacing(), bCPoint(0, 0));
    EXPECT_EQ(pList->GetItemSpacing(), bCPoint(0, 0));
}

// An image is addressed by window, element, state and whether it is the picture or the overlay.
// Setting one through the class must reach exactly that place, and an empty name must clear it
// again.
TEST_F(GuiListCtrl, EachImageGoesToItsElementOfTheListOrOfTheHeader)
{
    struct SCase
    {
        eCGuiListCtrl2::eEListImage m_enuImage;
        // Header images belong to the header's own window, so the element number is looked up
        // there and not in the list.
        bool                        m_bHeader;
        bool                        m_bOverlay;
        TSI32                       m_iElement;
        TSI32                       m_iState;
    };
    using L              = eCGuiListCtrl2;
    // Several images share an element. Element 19 serves ReportItem in state 0, Hot in state 1 and
    // ReportFocus as its overlay, and element 23 serves TileItem and TileFocus, so the number
    // alone does not identify an image.
    SCase const aCases[] = {
        {L::eEListImage_IconItem, false, false, 17, 0},      {L::eEListImage_ListItem, false, false, 18, 0},
        {L::eEListImage_SmallIconItem, false, false, 22, 0}, {L::eEListImage_HeaderItem, true, false, 8, 0},
        {L::eEListImage_HeaderDivider, true, false, 9, 0},   {L::eEListImage_ReportItem, false, false, 19, 0},
        {L::eEListImage_Hot, false, false, 19, 1},           {L::eEListImage_ReportSubItem, false, false, 20, 0},
        {L::eEListImage_ReportColumn, false, false, 21, 0},  {L::eEListImage_ReportFocus, false, true, 19, 0},
        {L::eEListImage_TileItem, false, false, 23, 0},      {L::eEListImage_TileSubItem, false, false, 24, 0},
        {L::eEListImage_TileFocus, false, true, 23, 0},
    };
    CTestList *  pList   = MakeList();
    IRKGuiWnd2 * pHeader = reinterpret_cast<IRKGuiWnd2 *>(pList->SendMessageW(LVM_GETHEADER));
    ASSERT_NE(pHeader, nullptr);
    for (SCase const & Case : aCases)
    {
        IRKGuiWnd2 * pWnd = Case.m_bHeader ? pHeader : pList->GetHandle();
        // A lambda, because the value must be read again after each change; a stored string would
        // show the first state.
        auto const   Read = [&]
        {
            return Case.m_bOverlay ? ElementOverlay(pWnd, Case.m_iElement, Case.m_iState)
                                   : ElementImage(pWnd, Case.m_iElement, Case.m_iState);
        };
        pList->SetListImage(Case.m_enuImage, "list_picture");
        EXPECT_EQ(Read(), "list_picture") << Case.m_enuImage;
        EXPECT_EQ(pList->GetListImage(Case.m_enuImage), bCString("list_picture")) << Case.m_enuImage;
        // An empty name removes the picture from the element, and the getter follows.
        pList->SetListImage(Case.m_enuImage, "");
        EXPECT_EQ(Read(), "") << Case.m_enuImage;
        EXPECT_EQ(pList->GetListImage(Case.m_enuImage), bCString()) << Case.m_enuImage;
    }
    // A header element that does not exist: nothing, and empty.
    pList->SetHeaderImage(999, 0, nullptr);
    EXPECT_EQ(pList->GetHeaderImage(999, 0), bCString());
}

// Many of these settings live in the window and not in the object, so storing must fetch them from
// there and loading must apply them to the new window. Values other than the defaults are used,
// since a default would pass even if nothing were stored.
TEST_F(GuiListCtrl, ADocumentStoresTheWindowValuesAndTheIconSizes)
{
    CTestList * pList = MakeList();
    pList->SetView(Enum(eEListView_UserGrid));
    pList->SetFullRowSelect(TSTrue);
    pList->SetUGNumItemLines(2);
    pList->SetUGVertical(TSTrue);
    pList->SetUGLabelAlignMode(Enum(eEListViewAlign_CenterBottom));
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->SetImgReportItem("list_row");
    pList->SetFntTileItem("fnt_big");
    for (bool bXml : {true, false})
    {
        // The parent panel is copied as a whole, once in each format. The list was its one child
        // here, so the copy is found as the first child.
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        eCGuiListCtrl2 * pCopy = dynamic_cast<eCGuiListCtrl2 *>(pRead->GetFirstChild());
        ASSERT_NE(pCopy, nullptr) << bXml;
        EXPECT_EQ(pCopy->GetView().GetValue(), eEListView_UserGrid) << bXml;
        EXPECT_TRUE(pCopy->GetFullRowSelect()) << bXml;
        EXPECT_EQ(pCopy->GetUGNumItemLines(), 2) << bXml;
        EXPECT_TRUE(pCopy->GetUGVertical()) << bXml;
        EXPECT_EQ(pCopy->GetUGLabelAlignMode().GetValue(), eEListViewAlign_CenterBottom) << bXml;
        EXPECT_EQ(pCopy->GetIconSizeLarge(), bCPoint(32, 32)) << bXml;
        // Read from the window of the copy, which shows that the image and the font below were
        // applied to its elements and not just loaded as names.
        EXPECT_EQ(ElementImage(pCopy->GetHandle(), 19, 0), "list_row") << bXml;
        EXPECT_EQ(ElementFont(pCopy->GetHandle(), 23), "fnt_big") << bXml;
    }
}

// Pins down names, categories, types and enumerator names of the class's properties. Stored
// documents and the editor depend on such names, so renaming one is a visible change.
TEST_F(GuiListCtrl, ThePropertyTableIsTheClasssOwn)
{
    bEPropertyType const           A         = bEPropertyType_Default;
    std::vector<std::string> const arrTile   = {"eEListViewTileSize_AutoSize", "eEListViewTileSize_FixedWidth",
                                                "eEListViewTileSize_FixedHeight", "eEListViewTileSize_FixedSize"};
    std::vector<std::string> const arrIcon   = {"eEListViewIconSize_FromImageList", "eEListViewIconSize_FixedWidth",
                                                "eEListViewIconSize_FixedHeight", "eEListViewIconSize_FixedSize"};
    std::vector<std::string> const arrLayout = {"eEListViewItemLayout_LabelRight", "eEListViewItemLayout_LabelBottom",
                                                "eEListViewItemLayout_LabelLeft", "eEListViewItemLayout_LabelTop",
                                                "eEListViewItemLayout_NoSplit"};
    // The names run row by row, in the same index order that the conversion to alignment codes
    // relies on.
    std::vector<std::string> const arrAlign  = {
         "eEListViewAlign_LeftTop",    "eEListViewAlign_CenterTop",    "eEListViewAlign_RightTop",
         "eEListViewAlign_LeftMiddle", "eEListViewAlign_CenterMiddle", "eEListViewAlign_RightMiddle",
         "eEListViewAlign_LeftBottom", "eEListViewAlign_CenterBottom", "eEListViewAlign_RightBottom"};
    std::vector<std::string> const     arrView = {"eEListView_Icon", "eEListView_Details", "eEListView_SmallIcon",
                                                  "eEListView_List", "eEListView_Tile",    "eEListView_UserGrid"};
    char const * const                 pcTile  = "bTPropertyContainer<enum eEListViewTileSize>";
    char const * const                 pcAlign = "bTPropertyContainer<enum eEListViewAlign>";
    char const * const                 pcUG    = "View.UserGrid";
    // The two icon sizes are the exception with bEPropertyType_Category; the other rows use the
    // default type. Adding or renaming a property of the class requires a matching change here.
    std::vector<SGuiPropertyRow> const aRows   = {
          {"FntTileItem", "Font", "bCString", A, {}},
          {"FntTileSubItem", "Font", "bCString", A, {}},
          {"OneClickActivate", "Input", "bool", A, {}},
          {"TrackSelect", "Input", "bool", A, {}},
          {"FullRowSelect", "Input", "bool", A, {}},
          {"View", "Layout", "bTPropertyContainer<enum eEListView>", A, arrView},
          {"IconSizeLarge", "View.Icon", "bCPoint", bEPropertyType_Category, {}},
          {"IconSizeSmall", "View.Icon", "bCPoint", bEPropertyType_Category, {}},
          {"IconSpacing", "View.Icon", "bCPoint", A, {}},
          {"ItemSpacing", "View.Icon", "bCPoint", A, {}},
          {"ImgIconItem", "View.Icon", "bCString", A, {}},
          {"ImgListItem", "View.Icon", "bCString", A, {}},
          {"ImgSmallIconItem", "View.Icon", "bCString", A, {}},
          {"ImgHeaderItem", "View.Report", "bCString", A, {}},
          {"ImgHeaderDivider", "View.Report", "bCString", A, {}},
          {"ImgReportItem", "View.Report", "bCString", A, {}},
          {"ImgHot", "View.Report", "bCString", A, {}},
          {"ImgReportSubItem", "View.Report", "bCString", A, {}},
          {"ImgReportColumn", "View.Report", "bCString", A, {}},
          {"OvlReportFocus", "View.Report", "bCString", A, {}},
          {"LabelMargin", "View.Tile", "bCRect", A, {}},
          {"TileSize", "View.Tile", "bCPoint", A, {}},
          {"ImgTileItem", "View.Tile", "bCString", A, {}},
          {"ImgTileSubItem", "View.Tile", "bCString", A, {}},
          {"OvlTileFocus", "View.Tile", "bCString", A, {}},
          {"TileSizeMode", "View.Tile", pcTile, A, arrTile},
          {"UGLabelBorder", pcUG, "bCRect", A, {}},
          {"UGItemBorder", pcUG, "bCRect", A, {}},
          {"UGIconBorder", pcUG, "bCRect", A, {}},
          {"UGIconSize", pcUG, "bCPoint", A, {}},
          {"UGTileSize", pcUG, "bCPoint", A, {}},
          {"UGTileSizeMode", pcUG, pcTile, A, arrTile},
          {"UGIconSizeMode", pcUG, "bTPropertyContainer<enum eEListViewIconSize>", A, arrIcon},
          {"UGItemLayoutMode", pcUG, "bTPropertyContainer<enum eEListViewItemLayout>", A, arrLayout},
          {"UGIconAlignMode", pcUG, pcAlign, A, arrAlign},
          {"UGLabelAlignMode", pcUG, pcAlign, A, arrAlign},
          {"UGSubLabelAlignMode", pcUG, pcAlign, A, arrAlign},
          {"UGNumSubItems", pcUG, "long", A, {}},
          {"UGNumItemLines", pcUG, "long", A, {}},
          {"UGNumSubItemLines", pcUG, "long", A, {}},
          {"UGNoEmptyCols", pcUG, "bool", A, {}},
          {"UGNoEmptyRows", pcUG, "bool", A, {}},
          {"UGNoLabel", pcUG, "bool", A, {}},
          {"UGNoWrapNext", pcUG, "bool", A, {}},
          {"UGPartialCols", pcUG, "bool", A, {}},
          {"UGPartialRows", pcUG, "bool", A, {}},
          {"UGSnapCols", pcUG, "bool", A, {}},
          {"UGSnapRows", pcUG, "bool", A, {}},
          {"UGVertical", pcUG, "bool", A, {}},
    };
    ExpectPropertyTable(eCGuiListCtrl2::GetThisType(), aRows);
    // The base type is checked separately, because the table above lists only what the class
    // itself adds.
    EXPECT_EQ(eCGuiListCtrl2::GetThisType().GetBase(), &eCGuiFrame2::GetThisType());
}

// Settings and runtime state part ways here: sizes and image names are copied, while windows and
// image lists stay with the object that made them.
TEST_F(GuiListCtrl, ACopyTakesTheSettingsButNeitherTheWindowNorTheImageLists)
{
    eCGuiListCtrl2 * pSource = MakeLive<eCGuiListCtrl2>();
    pSource->SetIconSizeLarge(bCPoint(32, 32));
    pSource->SetImgReportItem("list_row");
    pSource->SetItemCount(3, 0);
    ASSERT_NE(pSource->GetNormalImageList(), nullptr);

    auto * pCopy = new eCGuiListCtrl2(*pSource);
    EXPECT_FALSE(pCopy->IsWindow());
    EXPECT_EQ(pCopy->GetIconSizeLarge(), bCPoint(32, 32));
    // Read from the holder, since the ordinary image getter asks the window and the copy has none.
    EXPECT_EQ(pCopy->GetListImageHolderName(eCGuiListCtrl2::eEListImage_ReportItem), bCString("list_row"));
    EXPECT_EQ(pCopy->GetNormalImageList(), nullptr);
    EXPECT_EQ(pCopy->GetSmallImageList(), nullptr);

    // Assignment: the settings, while the target keeps its window and lists.
    eCGuiListCtrl2 * pTarget = MakeLive<eCGuiListCtrl2>("", bCPoint(0, 100));
    // Gives the target a different size and a list of its own, so there is something that
    // assignment could wrongly replace.
    pTarget->SetIconSizeLarge(bCPoint(16, 16));
    pTarget->SetItemCount(2, 0);
    eCGuiBitmapList2 * pTargetList = pTarget->GetNormalImageList();
    ASSERT_NE(pTargetList, nullptr);
    *pTarget = *pCopy;
    EXPECT_TRUE(pTarget->IsWindow());
    // The size becomes 32 by 32 while the list built for 16 by 16 stays. Assignment thus does not
    // act like the size setter, which drops the list.
    EXPECT_EQ(pTarget->GetNormalImageList(), pTargetList);
    EXPECT_EQ(pTarget->GetIconSizeLarge(), bCPoint(32, 32));
    EXPECT_EQ(pTarget->GetListImageHolderName(eCGuiListCtrl2::eEListImage_ReportItem), bCString("list_row"));

    // Each holds its own references: the copy outlives its source whole.
    pSource->SetImgReportItem("");
    // Clearing the name in the source must not reach the copy.
    EXPECT_EQ(pCopy->GetListImageHolderName(eCGuiListCtrl2::eEListImage_ReportItem), bCString("list_row"));
    // The copy was made with new in this test, so its reference is released here.
    pCopy->ReleaseReference();
}
