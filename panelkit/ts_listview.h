#ifndef TS_LISTVIEW_H_INCLUDED
#define TS_LISTVIEW_H_INCLUDED

// The views of the list control. The control keeps the items; a view decides
// where each item is, what lies under a point, how the scroll bars are set
// and how the items are drawn. Every control embeds one view of each kind and
// delegates to the current one.
//
// CRKReportView shows one row per item and one column per header item.
// CRKGridView places the items in a grid of equal cells, item after item
// along rows (row order) or down columns (column order); the icon, small
// icon, list, tile and user grid views are grids that differ in their cell
// size, their part rectangles and how they draw a cell.
//
// A view holds no items; its measured sizes, row height and cell size are
// those of the control's last layout. Every division by a row height or a
// cell size is guarded: a size of 0 places nothing, hits nothing and shows
// nothing. Positions are computed in 64 bits and saturate at the 32-bit
// edges when they become rectangles.

#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_listviewdefs.h"

class CRKDC;
class CRKListCtrl;
class CRKWnd;
struct tagUI_LVHITTESTINFO;
struct tagUI_LVTILEVIEWINFO;
struct tagUI_LVUSERGRIDINFO;

// A width and a height.
struct SRKViewSize
{
    TSI32 cx;
    TSI32 cy;
};

class CRKListCtrlView
{
public:
    explicit CRKListCtrlView(CRKListCtrl * a_pOwner) : m_pOwner(a_pOwner) {}
    virtual ~CRKListCtrlView()                           = default;
    CRKListCtrlView(CRKListCtrlView const &)             = delete;
    CRKListCtrlView & operator=(CRKListCtrlView const &) = delete;

    virtual TSI32 GetTopIndex() { return 0; }
    virtual TSI32 GetCountPerPage() = 0;
    // Part codes: 0 and -1 the whole item, 1 the icon, 2 the label, 3 the
    // selectable bounds.
    virtual void  GetItemRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart)                     = 0;
    virtual void  GetSubItemRect(TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect, TSI32 a_iPart) = 0;
    virtual void  GetItemPosition(TSI32 a_iIndex, tagPOINT & a_Point)                              = 0;
    virtual TSI32 GetNextItem(TSI32 a_iStart, TSU32 a_u32Flags)                                    = 0;
    // No view finds items.
    virtual TSI32 FindItem(TSI32, void const *) { return -1; }
    virtual TSI32 HitTest(tagUI_LVHITTESTINFO & a_Info)                            = 0;
    virtual TSI32 SubItemHitTest(tagUI_LVHITTESTINFO & a_Info)                     = 0;
    virtual bool  EnsureVisible(TSI32 a_iIndex, bool a_bPartialOk)                 = 0;
    virtual void  GetOrigin(tagPOINT & a_Point)                                    = 0;
    virtual void  GetViewRect(tagRECT & a_Rect)                                    = 0;
    virtual void  ComputeMetrics(CRKDC * a_pDC)                                    = 0;
    virtual void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) = 0;
    virtual void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size)                = 0;
    virtual void  ComputeScrollInfo(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                                    tagUI_SCROLLINFO & a_Vert)                     = 0;
    virtual bool  OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) = 0;
    virtual bool  OnVScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) = 0;
    virtual void  Draw(CRKDC * a_pDC)                                              = 0;
    virtual TSI32 GetViewType()                                                    = 0;

    // The layout cycle of every view: text and image measures, the row
    // height or cell size, then both scroll bars. With a null context the
    // view takes one of the control's for the time; false without one.
    bool Layout(CRKDC * a_pDC);

    SRKViewSize GetImageSize() const { return m_ImageSize; }
    TSI32       GetTextHeightA() const { return m_iTextHeightA; }
    TSI32       GetTextHeightB() const { return m_iTextHeightB; }
    TSI32       GetCharWidthA() const { return m_iCharWidthA; }

protected:
    // The control's client size, and the line height and average character
    // width of one of its elements' fonts.
    void GetClientSize(TSI32 & a_iWidth, TSI32 & a_iHeight) const;
    void MeasureFont(CRKDC * a_pDC, TSI32 a_iElement, SRKViewSize & a_Size) const;
    // The icon size of one of the control's image lists; (0, 0) without one.
    SRKViewSize ImageListSize(TSI32 a_iKind) const;
    // The full record: nothing to scroll.
    static void FullRecord(tagUI_SCROLLINFO & a_Info);
    // A content against its page: range and page when it does not fit, else
    // the full record.
    static void ContentRecord(tagUI_SCROLLINFO & a_Info, TSI64 a_iContent, TSI64 a_iPage);
    // Both bars get the full record when there is no client area or no
    // item; true then.
    static bool FullRecordsWhenEmpty(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                                     tagUI_SCROLLINFO & a_Vert);
    // A line step (SB_LINEUP, SB_LINEDOWN) of a bar by the step, set through
    // SBM_SETPOS; false for other codes, which the bar applies itself.
    static bool StepLine(TSU32 a_u32Code, CRKWnd * a_pBar, TSI64 a_iStep);
    // The position of one of the control's bars.
    TSI32 ScrollPosition(TSI32 a_iBar) const;
    // Sets the position of one of the control's bars (SIF_POS).
    void SetScrollPosition(TSI32 a_iBar, TSI64 a_iPosition);
    // The owner-draw step: WM_DRAWITEM for each item from the last to the
    // first.
    void DrawOwnerItems(CRKDC * a_pDC, TSI32 a_iFirst, TSI32 a_iLast);

    CRKListCtrl * m_pOwner;
    SRKViewSize   m_ImageSize    = {0, 0};
    TSI32         m_iTextHeightA = 0;
    TSI32         m_iTextHeightB = 0;
    TSI32         m_iCharWidthA  = 0;
    TSI32         m_iCharWidthB  = 0;
};

class CRKReportView : public CRKListCtrlView
{
public:
    // Flags: 0x20 snaps the vertical origin to whole rows, 0x2 counts a
    // partly visible last row as a page row.
    static constexpr TSU32 FlagSnapRows    = 0x20;
    static constexpr TSU32 FlagPartialRows = 0x02;
    explicit CRKReportView(CRKListCtrl * a_pOwner) : CRKListCtrlView(a_pOwner) {}

    TSI32 GetCountPerPage() override;
    void  GetItemRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  GetSubItemRect(TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  GetItemPosition(TSI32 a_iIndex, tagPOINT & a_Point) override;
    TSI32 GetNextItem(TSI32 a_iStart, TSU32 a_u32Flags) override;
    TSI32 HitTest(tagUI_LVHITTESTINFO & a_Info) override;
    TSI32 SubItemHitTest(tagUI_LVHITTESTINFO & a_Info) override;
    bool  EnsureVisible(TSI32 a_iIndex, bool a_bPartialOk) override;
    void  GetOrigin(tagPOINT & a_Point) override;
    void  GetViewRect(tagRECT & a_Rect) override;
    void  ComputeMetrics(CRKDC * a_pDC) override;
    void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) override;
    void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  ComputeScrollInfo(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                            tagUI_SCROLLINFO & a_Vert) override;
    bool  OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    bool  OnVScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    void  Draw(CRKDC * a_pDC) override;
    TSI32 GetViewType() override { return LV_VIEW_DETAILS; }

    TSI32 GetRowHeight() const { return m_iRowHeight; }
    TSU32 GetFlags() const { return m_u32Flags; }
    void  SetFlags(TSU32 a_u32Flags) { m_u32Flags = a_u32Flags; }
    // What the column fitting adds to a text width: the image with its
    // offset and gap (for column 0, or every column with sub-item images)
    // and the text margins.
    TSI32 GetImageExtent() const;
    TSI32 GetTextMargins() const { return m_iMarginLeft + m_iMarginRight; }

private:
    // What one computation needs: the origin, the client size, the row
    // height and the columns' edges.
    struct SFrame;
    SFrame MakeFrame();
    // A part of sub-item s of item i in its column (the whole item with
    // s = -1).
    void FramePart(SFrame const & a_Frame, TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect, TSI32 a_iPart) const;
    // The first column (by index) whose part holds the point; 0 for none.
    TSI32 SubItemAt(SFrame const & a_Frame, TSI32 a_iItem, tagPOINT a_Point, TSI32 a_iPart) const;
    // The total width of the columns; the client width without columns.
    TSI64 ContentWidth() const;
    bool  HasColumnImage(TSI32 a_iColumn) const;

    tagPOINT m_ImageOffset   = {1, 1};
    tagPOINT m_ImageGap      = {1, 0};
    TSI32    m_iMarginLeft   = 6;
    TSI32    m_iMarginTop    = 0;
    TSI32    m_iMarginRight  = 6;
    TSI32    m_iMarginBottom = 0;
    TSI32    m_iRowHeight    = 0;
    TSU32    m_u32Flags      = FlagSnapRows;
};

// The grid engine of the icon-family views.
class CRKGridView : public CRKListCtrlView
{
public:
    enum EGridFlag : TSU32
    {
        GridPartialColumns = 0x001, // a partly visible column counts (rounded up)
        GridPartialRows    = 0x002, // a partly visible row counts
        GridMinOneColumn   = 0x004,
        GridMinOneRow      = 0x008,
        GridSnapX          = 0x010, // the horizontal origin snaps to whole cells
        GridSnapY          = 0x020,
        GridClampKeys      = 0x040, // keys stay inside the row (or column)
        GridColumnOrder    = 0x100  // items run top to bottom, then right
    };

    CRKGridView(CRKListCtrl * a_pOwner, TSU32 a_u32Flags) : CRKListCtrlView(a_pOwner), m_u32GridFlags(a_u32Flags) {}

    TSI32 GetCountPerPage() override;
    void  GetItemRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  GetSubItemRect(TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  GetItemPosition(TSI32 a_iIndex, tagPOINT & a_Point) override;
    TSI32 GetNextItem(TSI32 a_iStart, TSU32 a_u32Flags) override;
    TSI32 HitTest(tagUI_LVHITTESTINFO & a_Info) override;
    TSI32 SubItemHitTest(tagUI_LVHITTESTINFO & a_Info) override;
    bool  EnsureVisible(TSI32 a_iIndex, bool a_bPartialOk) override;
    void  GetOrigin(tagPOINT & a_Point) override;
    void  GetViewRect(tagRECT & a_Rect) override;
    void  ComputeMetrics(CRKDC * a_pDC) override;
    void  ComputeScrollInfo(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                            tagUI_SCROLLINFO & a_Vert) override;
    bool  OnHScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    bool  OnVScroll(TSU32 a_u32Code, TSU32 a_u32Position, CRKWnd * a_pBar) override;
    void  Draw(CRKDC * a_pDC) override;

    // The cell size for the measured text and image.
    virtual void ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size) = 0;
    // Narrows the cell rectangle to a part.
    virtual void GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart)     = 0;
    virtual void DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)  = 0;
    virtual void DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) = 0;
    virtual void DrawOverlay(CRKDC *, TSI32, tagRECT const &) {}

    TSU32       GetGridFlags() const { return m_u32GridFlags; }
    void        SetGridFlags(TSU32 a_u32Flags) { m_u32GridFlags = a_u32Flags; }
    SRKViewSize GetCellSize() const { return m_CellSize; }
    void        SetCellSize(SRKViewSize a_Size) { m_CellSize = a_Size; }

    // The grid arithmetic on one layout record.
    struct SGrid
    {
        TSI64 W, H;     // client size
        TSI64 sx, sy;   // scroll positions
        TSI64 sxs, sys; // the same reduced to whole cells where the flags snap
        TSI64 N;        // items
        TSI64 cw, ch;   // cell size
        TSI64 C, R;     // columns per row, rows per column
        TSU32 flags;
    };
    SGrid MakeGrid() const;
    // The first and last visible index; false when nothing is visible.
    bool VisibleRange(SGrid const & a_Grid, TSI64 & a_iFirst, TSI64 & a_iLast) const;

protected:
    // The cell rectangle of an index.
    void CellRect(SGrid const & a_Grid, TSI64 a_iIndex, tagRECT & a_Rect) const;
    // The image drawn from a list with sub-item 0's image (nothing for -1).
    void DrawItemImage(CRKDC * a_pDC, TSI32 a_iIndex, TSI32 a_iKind, tagRECT const & a_Rect);

    TSU32       m_u32GridFlags;
    SRKViewSize m_CellSize = {0, 0};
};

// Large images with the label below, in row order.
class CRKIconView : public CRKGridView
{
public:
    explicit CRKIconView(CRKListCtrl * a_pOwner) : CRKGridView(a_pOwner, 0x46) {}
    void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) override;
    void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    void  DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    TSI32 GetViewType() override { return LV_VIEW_ICON; }

private:
    SRKViewSize m_Growth      = {43, 43};
    tagRECT     m_IconMargins = {1, 0, 0, 0};
    tagRECT     m_LabelInset  = {2, 2, 2, 2};
};

// Small images with the label to the right: the small icon view (row order)
// and the list view (column order).
class CRKSmallIconView : public CRKGridView
{
public:
    explicit CRKSmallIconView(CRKListCtrl * a_pOwner, TSU32 a_u32Flags = 0x46, TSI32 a_iLabelElement = 22)
        : CRKGridView(a_pOwner, a_u32Flags), m_iLabelElement(a_iLabelElement)
    {
    }
    void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) override;
    void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    void  DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    TSI32 GetViewType() override { return LV_VIEW_SMALLICON; }

private:
    TSI32   m_iLabelElement;
    tagRECT m_LabelMargins = {2, 0, 10, 1};
};

class CRKListView : public CRKSmallIconView
{
public:
    explicit CRKListView(CRKListCtrl * a_pOwner) : CRKSmallIconView(a_pOwner, 0x118, 18) {}
    TSI32 GetViewType() override { return LV_VIEW_LIST; }
};

// A large image with several text lines beside it.
class CRKTileView : public CRKGridView
{
public:
    explicit CRKTileView(CRKListCtrl * a_pOwner) : CRKGridView(a_pOwner, 0x46) {}
    void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) override;
    void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    void  DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    TSI32 GetViewType() override { return LV_VIEW_TILE; }

    bool GetTileViewInfo(tagUI_LVTILEVIEWINFO * a_pInfo);
    bool SetTileViewInfo(tagUI_LVTILEVIEWINFO const * a_pInfo);

private:
    TSI64 TextLines() const { return m_iExtraLines < 0 ? 1 : static_cast<TSI64>(m_iExtraLines) + 1; }

    TSU32   m_u32TileFlags  = 0;
    TSI32   m_iExtraLines   = 1;
    tagRECT m_LabelMargins  = {0, 0, 0, 0};
    tagRECT m_CellInset     = {1, 1, 1, 1};
    tagRECT m_ImageInset    = {2, 2, 2, 2};
    tagRECT m_LabelInset    = {2, 2, 2, 2};
    TSI32   m_iLineSpacing  = 1;
    TSI32   m_iExtraSpacing = 1;
};

// Cells whose geometry the user of the control sets through one record.
class CRKUserGridView : public CRKGridView
{
public:
    // Style bits.
    static constexpr TSU32 StyleFixedCellWidth   = 0x0001;
    static constexpr TSU32 StyleFixedCellHeight  = 0x0002;
    static constexpr TSU32 StyleFixedImageWidth  = 0x0010;
    static constexpr TSU32 StyleFixedImageHeight = 0x0020;
    static constexpr TSU32 StyleCollapsed        = 0x0400;
    static constexpr TSU32 StyleNoImage          = 0x1000;
    static constexpr TSU32 StyleNoLabel          = 0x2000;

    explicit CRKUserGridView(CRKListCtrl * a_pOwner) : CRKGridView(a_pOwner, 0x46) {}
    void  MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich) override;
    void  MeasureImage(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size) override;
    void  GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart) override;
    void  DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    void  DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    void  DrawOverlay(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect) override;
    TSI32 GetViewType() override { return LV_VIEW_USERGRID; }

    bool GetUserGridViewInfo(tagUI_LVUSERGRIDINFO * a_pInfo);
    bool SetUserGridViewInfo(tagUI_LVUSERGRIDINFO const * a_pInfo);

private:
    tagRECT m_CellMargin        = {1, 1, 1, 1};
    tagRECT m_ImageInset        = {2, 2, 2, 2};
    tagRECT m_LabelInset        = {2, 2, 2, 2};
    TSI32   m_iFixedCellWidth   = 0;
    TSI32   m_iFixedCellHeight  = 0;
    TSI32   m_iFixedImageWidth  = 0;
    TSI32   m_iFixedImageHeight = 0;
    TSI32   m_iSubItemLines     = 1;
    TSI32   m_iItemTextLines    = 1;
    TSI32   m_iSubItemTextLines = 1;
    TSU32   m_u32ImageAlign     = 0;
    TSU32   m_u32ItemFormat     = 0;
    TSU32   m_u32SubItemFormat  = 0;
    TSU32   m_u32Style          = 0;
};

#endif
