#ifndef TS_HEADER_H_INCLUDED
#define TS_HEADER_H_INCLUDED

// CRKHeader: the self-drawn column header, class "Header". A row of items
// (title, width, format, image, lParam) shown in a display order of their
// own; the user clicks items, drags dividers to change widths and starts
// item drags, and the header reports each step to its parent with WM_NOTIFY
// (tagUI_NMHEADERW). It answers the header messages HDM_* by number.
//
// The display order always holds each item index exactly once: inserting an
// item before others renumbers the entries that follow it, deleting one
// renumbers those above it, and an order array is taken only when it is a
// full permutation of the item indices.
//
// A list control embeds one as the column header of its report view, as a
// non-client child that the control places above its client area and
// paints itself; positions then follow the control's horizontal scroll.

#include <vector>

#include "panelkit/ts_wnd.h"
#include "platform/wintypes/ts_listviewdefs.h"

// The header item records (HDITEM). hbm, type and pvFilter are not used.
struct tagUI_HDITEMA
{
    TSU32  mask;
    TSI32  cxy;
    char * pszText;
    void * hbm;
    TSI32  cchTextMax;
    TSI32  fmt;
    LPARAM lParam;
    TSI32  iImage;
    TSI32  iOrder;
    TSU32  type;
    void * pvFilter;
};

struct tagUI_HDITEMW
{
    TSU32     mask;
    TSI32     cxy;
    TSWChar * pszText;
    void *    hbm;
    TSI32     cchTextMax;
    TSI32     fmt;
    LPARAM    lParam;
    TSI32     iImage;
    TSI32     iOrder;
    TSU32     type;
    void *    pvFilter;
};

struct tagUI_HDHITTESTINFO
{
    tagPOINT pt;
    TSU32    flags;
    TSI32    iItem;
};

// HDM_LAYOUT: the rectangle to fill and the position record that receives
// the header's place in it.
struct tagUI_HDLAYOUT
{
    tagRECT *      prc;
    tagWINDOWPOS * pwpos;
};

struct tagUI_NMHEADERW
{
    tagUI_NMHDR     hdr;
    TSI32           iItem;
    TSI32           iButton;
    tagUI_HDITEMW * pitem;
};

class CRKHeader : public CRKWnd
{
public:
    enum EElement : TSI32
    {
        ElementItem    = 8, // draws the items; its height is the header's height
        ElementDivider = 9, // its width is the divider grab zone
        ElementCount   = 10
    };
    enum EPress : TSI32
    {
        PressNone     = 0,
        PressPressed  = 1,
        PressDragging = 2,
        PressTracking = 3
    };

    CRKHeader();

    // --- IRKGuiWnd2 -----------------------------------------------------------------

    TSU32 GetStyle() override;

    // --- the window's operations ------------------------------------------------------

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    bool          OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool          OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // A header in its owner's frame leaves the focus to the owner.
    bool CanFocus() override;
    bool WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void OnPaint(IRKGuiDC2 * a_pDC) override;
    void ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // --- the header messages -------------------------------------------------------------

    // HDM_INSERTITEM: the new index, -1 for a null record or a negative index.
    template <class R> TSI32 InsertItem(TSI32 a_iIndex, R const * a_pItem);
    // HDM_DELETEITEM: ends a press first (with its end notification).
    bool DeleteItem(TSI32 a_iIndex);
    // HDM_GETITEM / HDM_SETITEM.
    template <class R> bool GetItem(TSI32 a_iIndex, R * a_pItem) const;
    template <class R> bool SetItem(TSI32 a_iIndex, R const * a_pItem);
    // HDM_LAYOUT; false when either pointer is null.
    bool Layout(tagUI_HDLAYOUT * a_pLayout);
    // HDM_HITTEST of a client point: the item (-1 for none) and the HHT_ flags.
    TSI32 HitTestPoint(TSI32 a_iX, TSI32 a_iY, TSU32 & a_u32Flags);
    // HDM_GETITEMRECT in client coordinates, scrolled with the owner.
    bool GetItemRect(TSI32 a_iIndex, tagRECT * a_pRect);
    // HDM_GETORDERARRAY / HDM_SETORDERARRAY.
    bool GetOrderArray(TSI64 a_iCount, TSI32 * a_piOrder) const;
    bool SetOrderArray(TSI64 a_iCount, TSI32 const * a_piOrder);

    // --- what the list control and its views read -------------------------------------------

    TSI32 GetItemCount() const { return static_cast<TSI32>(m_arrItems.size()); }
    bool  IsValidIndex(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < GetItemCount(); }
    // 0 for a missing item.
    TSI32 GetItemWidth(TSI32 a_iIndex) const;
    TSI32 GetItemFormat(TSI32 a_iIndex) const;
    // Empty for a missing item.
    bCUnicodeString            GetItemText(TSI32 a_iIndex) const;
    std::vector<TSI32> const & GetOrder() const { return m_arrOrder; }
    // The item's left edge without scrolling: the widths of the items before
    // it in display order.
    TSI64 GetItemOffset(TSI32 a_iIndex) const;
    // The widths of all items.
    TSI64 GetTotalWidth() const;
    // The height that HDM_LAYOUT gives for an unlimited rectangle.
    TSI32 GetLayoutHeight();
    // The hidden style bit HDS_HIDDEN.
    bool  IsHidden() const { return (m_u32Style & HDS_HIDDEN) != 0; }
    void  SetHiddenStyle(bool a_bHidden);
    TSI32 GetHotItem() const { return m_iHotItem; }
    TSI32 GetPressedItem() const { return m_iPressedItem; }
    TSI32 GetPressState() const { return m_iPressState; }
    // The owner's horizontal scroll position (0 without owner).
    TSI32 GetScrollOffset();
    // The DT_ alignment of an item format's two low bits: left, right or
    // centre (3 counts as left).
    static TSU32 TextAlignment(TSI32 a_iFormat);

private:
    struct SItem
    {
        bCUnicodeString m_strText;
        TSI32           m_iImage  = -1;
        TSI32           m_iWidth  = 0;
        TSI32           m_iFormat = 0;
        LPARAM          m_lParam  = 0;
    };

    template <class R> void WriteFields(TSI32 a_iIndex, R const & a_Item);
    // The item's display position; its index when it is not in the order.
    TSI32   OrderPosition(TSI32 a_iIndex) const;
    LRESULT Notify(TSI32 a_iCode, TSI32 a_iItem, tagUI_HDITEMW * a_pItem = nullptr);
    // Ends a press: end drag or end track when one runs, then no press and
    // no capture.
    void EndPress(bool a_bNotify);
    void ReleaseCapture();

    std::vector<TSI32> m_arrOrder;
    std::vector<SItem> m_arrItems;
    TSI32              m_iLeftMargin;
    TSI32              m_iRightMargin;
    TSI32              m_iHotItem;
    TSI32              m_iPressedItem;
    tagPOINT           m_PressPoint;
    TSI32              m_iPressState;
    TSU32              m_u32Style;
    // Counts insertions and deletions, so that a deletion can tell whether
    // the owner changed the items while it was told of a press ending.
    TSU64 m_u64Changes;
};

// The class object of "Header".
CRKWndClass * g_RKGetHeaderClass();

#endif
