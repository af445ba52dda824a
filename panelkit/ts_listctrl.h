#ifndef TS_LISTCTRL_H_INCLUDED
#define TS_LISTCTRL_H_INCLUDED

// CRKListCtrl: the self-drawn list control, class "ListCtrl", a frame with
// two scroll bars. It keeps a table of items with sub-items, shows them
// through one of six views (icon, report, small icon, list, tile, user grid),
// owns a column header for the report view, and answers the list-view
// messages LVM_* (0x1000-0x10FF) by number. What the user does is reported to
// the parent with WM_NOTIFY (tagUI_NMLISTVIEW, tagUI_NMLVKEYDOWN); owner-drawn
// items are drawn by the parent through WM_DRAWITEM.
//
// One item at most is selected; the selection is kept apart from the items'
// stored states. The selected, hot and pressed indices follow their items
// when items are inserted before them, and are cleared when their item is
// deleted; every use of an index is checked against the table. Sorting keeps
// the indices as they are.
//
// The caller's records are read within the counts they give: text up to
// cchTextMax units, tile columns up to cColumns values (refused when negative,
// above the column slots, or given without an array). The item count is
// limited to RK_LISTCTRL_MAX_ITEMS.
//
// Notifications go out while the causing message is handled, and the parent
// may send the control further messages from inside one; the control holds
// itself across each and checks its indices again afterwards.

#include <vector>

#include "panelkit/ts_frame.h"
#include "panelkit/ts_listview.h"

class CRKHeader;
class IRKGuiImageList2;

// The most items a list control holds.
constexpr TSI32 RK_LISTCTRL_MAX_ITEMS = 1000000;

// The item records (LVITEM).
struct tagUI_LVITEMA
{
    TSU32   mask;
    TSI32   iItem;
    TSI32   iSubItem;
    TSU32   state;
    TSU32   stateMask;
    char *  pszText;
    TSI32   cchTextMax;
    TSI32   iImage;
    LPARAM  lParam;
    TSI32   iIndent;
    TSI32   iGroupId;
    TSU32   cColumns;
    TSU32 * puColumns;
};

struct tagUI_LVITEMW
{
    TSU32     mask;
    TSI32     iItem;
    TSI32     iSubItem;
    TSU32     state;
    TSU32     stateMask;
    TSWChar * pszText;
    TSI32     cchTextMax;
    TSI32     iImage;
    LPARAM    lParam;
    TSI32     iIndent;
    TSI32     iGroupId;
    TSU32     cColumns;
    TSU32 *   puColumns;
};

// The column records (LVCOLUMN). iOrder is not carried to the header: the
// display order is set and read with the order-array messages.
struct tagUI_LVCOLUMNA
{
    TSU32  mask;
    TSI32  fmt;
    TSI32  cx;
    char * pszText;
    TSI32  cchTextMax;
    TSI32  iSubItem;
    TSI32  iImage;
    TSI32  iOrder;
};

struct tagUI_LVCOLUMNW
{
    TSU32     mask;
    TSI32     fmt;
    TSI32     cx;
    TSWChar * pszText;
    TSI32     cchTextMax;
    TSI32     iSubItem;
    TSI32     iImage;
    TSI32     iOrder;
};

struct tagUI_LVHITTESTINFO
{
    tagPOINT pt;
    TSU32    flags;
    TSI32    iItem;
    TSI32    iSubItem;
};

// Accepted by the find messages; no view examines it.
struct tagUI_LVFINDINFOA
{
    TSU32        flags;
    char const * psz;
    LPARAM       lParam;
    tagPOINT     pt;
    TSU32        vkDirection;
};

struct tagUI_LVFINDINFOW
{
    TSU32           flags;
    TSWChar const * psz;
    LPARAM          lParam;
    tagPOINT        pt;
    TSU32           vkDirection;
};

struct tagUI_LVTILEINFO
{
    TSU32   cbSize;
    TSI32   iItem;
    TSU32   cColumns;
    TSU32 * puColumns;
};

struct tagUI_LVTILEVIEWINFO
{
    TSU32 cbSize;
    TSU32 dwMask;
    TSU32 dwFlags;
    struct
    {
        TSI32 cx;
        TSI32 cy;
    } sizeTile;
    TSI32   cLines;
    tagRECT rcLabelMargin;
};

// Group records; iGroupId is not used (a group is addressed by its index).
struct tagUI_LVGROUP
{
    TSU32     cbSize;
    TSU32     mask;
    TSWChar * pszHeader;
    TSI32     cchHeader;
    TSWChar * pszFooter;
    TSI32     cchFooter;
    TSI32     iGroupId;
    TSU32     stateMask;
    TSU32     state;
    TSU32     uAlign;
};

struct tagUI_NMLISTVIEW
{
    tagUI_NMHDR hdr;
    TSI32       iItem;
    TSI32       iSubItem;
    TSU32       uNewState;
    TSU32       uOldState;
    TSU32       uChanged;
    tagPOINT    ptAction;
    LPARAM      lParam;
};

struct tagUI_NMLVKEYDOWN
{
    tagUI_NMHDR hdr;
    TSU16       wVKey;
    TSU16       wReserved;
    TSU32       flags;
};

// The owner-draw record: the item window is the control's IRKGuiWnd2, the
// context its IRKGuiDC2.
typedef tagDRAWITEMSTRUCT tagUI_DRAWITEMSTRUCT;

// The user grid view's settings (LVM_SETUSERGRIDINFO, LVM_GETUSERGRIDINFO):
// 100 bytes of 4-byte fields; the mask bits name the fields taken or given.
struct tagUI_LVUSERGRIDINFO
{
    TSU32   cbSize;
    TSU32   mask;
    TSU32   style;             // 0x100; the high word also sets the grid flags
    TSU32   uImageAlign;       // 0x20
    TSU32   uItemFormat;       // 0x40
    TSU32   uSubItemFormat;    // 0x40
    TSI32   cxCell;            // 0x01
    TSI32   cyCell;            // 0x01
    TSI32   cxImage;           // 0x02
    TSI32   cyImage;           // 0x02
    tagRECT rcCellMargin;      // 0x04
    tagRECT rcImageInset;      // 0x08
    tagRECT rcLabelInset;      // 0x10
    TSI32   cSubItemLines;     // 0x80
    TSI32   cItemTextLines;    // 0x80
    TSI32   cSubItemTextLines; // 0x80
};
static_assert(sizeof(tagUI_LVUSERGRIDINFO) == 100, "the user grid record keeps its layout");

constexpr TSU32 LVUGIF_CELLSIZE   = 0x001;
constexpr TSU32 LVUGIF_IMAGESIZE  = 0x002;
constexpr TSU32 LVUGIF_MARGIN     = 0x004;
constexpr TSU32 LVUGIF_IMAGEINSET = 0x008;
constexpr TSU32 LVUGIF_LABELINSET = 0x010;
constexpr TSU32 LVUGIF_ALIGN      = 0x020;
constexpr TSU32 LVUGIF_FORMAT     = 0x040;
constexpr TSU32 LVUGIF_LINES      = 0x080;
constexpr TSU32 LVUGIF_STYLE      = 0x100;

// The compare function of the sort messages: two lParam values (or two
// indices) and the caller's value.
typedef TSI32 (*PFNRKLVCOMPARE)(LPARAM a_lFirst, LPARAM a_lSecond, LPARAM a_lSort);

class CRKListCtrl : public CRKFrame
{
public:
    // The control's elements after the frame's 17.
    enum EElement : TSI32
    {
        ElementIconLabel      = 17,
        ElementListLabel      = 18,
        ElementReportText     = 19, // column 0, row heights, string widths, the hot row's focus
        ElementReportSubText  = 20,
        ElementSelectedColumn = 21,
        ElementSmallIconLabel = 22,
        ElementMeasure        = 23, // measured widths; the tile view's first line
        ElementTileLines      = 24,
        ElementCount          = 25
    };
    // The press state.
    enum EPress : TSI32
    {
        PressNone     = 0,
        PressPressed  = 1,
        PressDragging = 2
    };

    CRKListCtrl();
    ~CRKListCtrl() override;

    // --- IRKGuiWnd2 ---------------------------------------------------------------------

    TSU32 GetStyle() override;

    // --- the window's operations ------------------------------------------------------------

    void          OnDestroy() override;
    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnNcMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    void          OnKillFocus(CRKWnd * a_pWnd) override;
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    bool          NcCreate(tagUI_CREATESTRUCTW a_Create) override;
    void          NcDestroy() override;
    void          RecalcClientRect() override;
    void          OnNcCalcSize(tagRECT & a_Rect) override;
    TSI32         OnNcHitTest(TSI32 a_iX, TSI32 a_iY) override;
    bool          OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    bool          OnVScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintFrame(IRKGuiDC2 * a_pDC) override;
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;
    // The embedded column header; null once the control's frame is gone.
    virtual CRKHeader * GetHeader() { return m_pHeader; }

    // --- what the views read ---------------------------------------------------------------

    TSI32 GetItemCount() const { return static_cast<TSI32>(m_arrItems.size()); }
    bool  IsValidItem(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < GetItemCount(); }
    TSI32 GetSubItemCount(TSI32 a_iIndex) const;
    // The empty text, image -1, lParam 0 and state 0 outside the table.
    bCUnicodeString const &    GetSubItemText(TSI32 a_iIndex, TSI32 a_iSubItem) const;
    TSI32                      GetSubItemImage(TSI32 a_iIndex, TSI32 a_iSubItem) const;
    TSU32                      GetItemState(TSI32 a_iIndex) const;
    LPARAM                     GetItemParam(TSI32 a_iIndex) const;
    std::vector<TSU32> const * GetTileColumns(TSI32 a_iIndex) const;
    TSI32                      GetColumnSlots() const { return m_iColumnSlots; }
    TSI32                      GetSelectedItem() const { return m_iSelected; }
    TSI32                      GetHotItem() const { return m_iHot; }
    TSI32                      GetPressedItem() const { return m_iPressed; }
    TSI32                      GetPressState() const { return m_iPressState; }
    TSI32                      GetSelectedColumn() const { return m_iSelectedColumn; }
    TSU32                      GetListStyle() const { return m_u32Style; }
    TSU32                      GetListExStyle() const { return m_u32ListExStyle; }
    bool                       IsOwnerDraw() const { return (m_u32Style & LVS_OWNERDRAWFIXED) != 0; }
    IRKGuiImageList2 *         GetImageList(TSI32 a_iKind) const;
    // The state an item is drawn in: 3 disabled, 2 selected, 1 hot, else 0.
    TSI32 DrawState(TSI32 a_iIndex);
    // Null before a view is chosen.
    CRKListCtrlView * GetView() const { return m_pView; }
    CRKListCtrlView * GetViewOfType(TSI32 a_iType);
    bool              IsLayoutDirty() const { return m_bLayoutDirty; }
    void              MarkLayoutDirty() { m_bLayoutDirty = true; }
    // Lays the current view out when the layout is dirty; false when that
    // fails (the layout stays dirty).
    bool LayoutIfDirty(CRKDC * a_pDC = nullptr);
    // A context of the control's client area (one reference); null without
    // module.
    CRKDC * MakeClientDC();
    // WM_DRAWITEM for one item to the owner (the control itself without
    // one).
    void SendDrawItem(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect);
    // The header is shown: the report view without LVS_NOCOLUMNHEADER.
    bool IsHeaderShown() const;

    // --- the list-view messages -------------------------------------------------------------

    template <class R> TSI32 InsertItem(R const * a_pItem);
    template <class R> bool  SetItem(R const * a_pItem, bool a_bNotify);
    template <class R> bool  GetItem(R * a_pItem) const;
    // LVM_MATCHITEMW: true when the item already holds what SetItem of the
    // record would write (and SetItem would succeed and notify nothing);
    // the layout is then marked as that SetItem would mark it. False, with
    // nothing changed, when a field differs or SetItem would fail.
    bool MatchItem(tagUI_LVITEMW const * a_pItem);
    bool DeleteItem(TSI32 a_iIndex);
    bool DeleteAllItems();
    bool SetItemCount(TSI64 a_iCount);
    // Sorts by lParam values (or by indices) through the caller's compare
    // function, with a merge sort that stays within the table whatever the
    // function answers.
    bool SortItems(LPARAM a_lSort, PFNRKLVCOMPARE a_pfnCompare, bool a_bByIndex);
    // A state change with its two notifications.
    bool SetItemState(TSI32 a_iIndex, TSU32 a_u32State, TSU32 a_u32Mask, bool a_bRelayout);
    // Selects one item (or none: an index out of the table), with two
    // changing and two changed notifications.
    void                     Select(TSI32 a_iIndex);
    template <class R> TSI32 InsertColumn(TSI32 a_iColumn, R const * a_pColumn);
    template <class R> bool  GetColumn(TSI32 a_iColumn, R * a_pColumn);
    template <class R> bool  SetColumn(TSI32 a_iColumn, R const * a_pColumn);
    bool                     DeleteColumn(TSI32 a_iColumn);
    TSI32                    GetColumnWidth(TSI32 a_iColumn);
    bool                     SetColumnWidth(TSI32 a_iColumn, TSI32 a_iWidth);
    // The widest text of the column over all items plus the margins.
    TSI32 FitColumnWidth(TSI32 a_iColumn);
    // As wide as that or the header's caption with the margins; the last
    // column in display order at least fills the rest of the client width.
    TSI32 FitColumnWidthToHeader(TSI32 a_iColumn);
    void  SetView(TSI32 a_iView);
    // Sends the item-activate notification for an item hit with its flags.
    void Activate(TSI32 a_iIndex, TSI32 a_iSubItem, TSU32 a_u32HitFlags, tagPOINT a_Point);

private:
    struct SSubItem
    {
        bCUnicodeString m_strText;
        TSI32           m_iImage    = -1;
        LPARAM          m_lParam    = 0;
        bool            m_bCallback = false;
    };
    struct SItem
    {
        TSI32                 m_iIndent  = 0;
        TSI32                 m_iGroupId = 0;
        TSU32                 m_u32State = 0;
        LPARAM                m_lParam   = 0;
        std::vector<TSU32>    m_arrTileColumns;
        std::vector<SSubItem> m_arrSubItems;
    };
    struct SGroup
    {
        bCUnicodeString m_strHeader;
        bCUnicodeString m_strFooter;
        TSU32           m_u32State = 0;
        TSU32           m_u32Align = 0;
    };

    SItem                   NewItem() const;
    template <class R> bool CheckTileColumns(R const & a_Item) const;
    template <class R> bool WriteItem(TSI32 a_iIndex, R const & a_Item, bool a_bNotify);
    // Index bookkeeping for items inserted at or deleted from an index.
    void OnItemsInserted(TSI32 a_iIndex);
    void OnItemDeleted(TSI32 a_iIndex);
    void OnItemsTruncated(TSI32 a_iCount);
    // A notification about an item (iItem -1 for none); the record as the
    // owner left it.
    tagUI_NMLISTVIEW NotifyItem(TSI32 a_iCode, TSI32 a_iItem, TSI32 a_iSubItem = 0, TSU32 a_u32New = 0,
                                TSU32 a_u32Old = 0, TSU32 a_u32Changed = 0, tagPOINT a_Point = {0, 0});
    // Mouse and key steps.
    void HotTrack(TSI32 a_iHit, tagPOINT a_Point);
    void CancelPress();
    void ChooseViewFromStyle();
    // Groups.
    LRESULT GroupMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // A message of the current view; false (not handled) for other numbers.
    bool ViewMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult);

    std::vector<SItem>  m_arrItems;
    TSI32               m_iColumnSlots;
    std::vector<SGroup> m_arrGroups;
    bool                m_bGroupView;
    IRKGuiImageList2 *  m_apImageLists[3];
    TSI32               m_iSelectedColumn;
    bool                m_bLayoutDirty;
    TSI32               m_iHot;
    TSI32               m_iPressed;
    tagPOINT            m_PressPoint;
    TSI32               m_iPressState;
    TSI32               m_iPressedButton;
    TSI32               m_iSelected;
    CRKHeader *         m_pHeader;
    CRKIconView         m_IconView;
    CRKSmallIconView    m_SmallIconView;
    CRKListView         m_ListView;
    CRKReportView       m_ReportView;
    CRKTileView         m_TileView;
    CRKUserGridView     m_UserGridView;
    CRKListCtrlView *   m_pView;
    TSU32               m_u32Style;
    TSU32               m_u32ListExStyle;
    // Counts the changes of the item table, so that a sort can tell whether
    // its compare function changed the table.
    TSU64 m_u64Changes;
};

// The class object of "ListCtrl".
CRKWndClass * g_RKGetListCtrlClass();

#endif
