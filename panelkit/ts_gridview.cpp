// The grid engine of the icon-family views, and the icon, small icon, list
// and tile views.

#include <algorithm>
#include <climits>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_listgeometry.h"
#include "panelkit/ts_listview.h"

namespace
{

    // a / b, 0 for a divisor of 0.
    TSI64 Div(TSI64 a_iValue, TSI64 a_iDivisor)
    {
        // A negative divisor also gives 0. Callers can thus pass a cell size or line count that is
        // not yet positive without a check of their own.
        return a_iDivisor > 0 ? a_iValue / a_iDivisor : 0;
    }

    // The remainder that goes with Div, with the same answer of 0 for a divisor that is not
    // positive.
    TSI64 Mod(TSI64 a_iValue, TSI64 a_iDivisor)
    {
        return a_iDivisor > 0 ? a_iValue % a_iDivisor : 0;
    }

    // ceil(a / b), 0 for a divisor of 0.
    TSI64 DivUp(TSI64 a_iValue, TSI64 a_iDivisor)
    {
        // Adding the divisor less one rounds up: 10 items in lines of 4 give 13 / 4 = 3 lines.
        return a_iDivisor > 0 ? (a_iValue + a_iDivisor - 1) / a_iDivisor : 0;
    }

    // Cells along an axis: whole ones, one more for a part when the flag
    // says so, at least one when the other flag says so.
    TSI64 Cells(TSI64 a_iExtent, TSI64 a_iCell, bool a_bPartial, bool a_bAtLeastOne)
    {
        // An extent of 250 with cells of 100 gives 2, or 3 when parts count. An extent of 50 gives
        // 0, which the last flag raises to 1. The max keeps a negative extent from giving a
        // negative count.
        TSI64 iCount = std::max<TSI64>(Div(a_iExtent, a_iCell), 0);
        if (a_bPartial && Mod(a_iExtent, a_iCell) > 0)
            ++iCount;
        if (a_bAtLeastOne)
            iCount = std::max<TSI64>(iCount, 1);
        return iCount;
    }

    // Moves each edge inwards by its own inset. The sums are made in 64 bits so that large insets
    // cannot overflow before the rectangle is built. Insets wider than the rectangle are not
    // caught here.
    void Deflate(tagRECT & a_Rect, tagRECT const & a_Inset)
    {
        a_Rect = g_RKMakeRect(
            static_cast<TSI64>(a_Rect.left) + a_Inset.left, static_cast<TSI64>(a_Rect.top) + a_Inset.top,
            static_cast<TSI64>(a_Rect.right) - a_Inset.right, static_cast<TSI64>(a_Rect.bottom) - a_Inset.bottom);
    }

    // The widest sub-item 0 text of the control in element 23's font.
    TSI32 WidestLabel(CRKListCtrl * a_pOwner, CRKDC * a_pDC)
    {
        // An element without a font of its own falls back to the font the control has in effect.
        CRKElement *  pElement = a_pOwner->GetElementAt(CRKListCtrl::ElementMeasure);
        IRKGuiFont2 * pFont    = pElement && pElement->GetFont() ? pElement->GetFont() : a_pOwner->GetFontInEffect();
        TSI32         iWidest  = 0;
        // Every item is measured, so the cost grows with the item count; a control without items
        // gives 0.
        for (TSI32 i = 0, iCount = a_pOwner->GetItemCount(); i < iCount; ++i)
        {
            bCUnicodeString const & strText = a_pOwner->GetSubItemText(i, 0);
            if (!strText.IsEmpty())
                iWidest = std::max(iWidest, a_pDC->CalcTextWidthW(pFont, strText.GetText(), strText.GetLength()));
        }
        return iWidest;
    }
} // namespace

// ---------------------------------------------------------------------------
// The grid engine
// ---------------------------------------------------------------------------

CRKGridView::SGrid CRKGridView::MakeGrid() const
{
    // Takes one snapshot of client size, scroll position, item count and cell size, so that a
    // whole calculation works on the same numbers. The other methods build on it rather than
    // reading the scroll position again.
    SGrid Grid;
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    Grid.W     = iWidth;
    Grid.H     = iHeight;
    Grid.sx    = ScrollPosition(SB_HORZ);
    Grid.sy    = ScrollPosition(SB_VERT);
    Grid.N     = m_pOwner->GetItemCount();
    Grid.cw    = m_CellSize.cx;
    Grid.ch    = m_CellSize.cy;
    Grid.flags = m_u32GridFlags;
    // A snapping axis rounds the scroll position down to a cell edge: position 130 with cells of
    // 50 becomes 100. sx keeps the raw position, and sxs is the one cells are placed by.
    Grid.sxs   = (Grid.flags & GridSnapX) ? Grid.sx - Mod(Grid.sx, Grid.cw) : Grid.sx;
    Grid.sys   = (Grid.flags & GridSnapY) ? Grid.sy - Mod(Grid.sy, Grid.ch) : Grid.sy;
    // C and R come from the client size alone, so resizing the window can move an item to another
    // row or column.
    Grid.C     = Cells(Grid.W, Grid.cw, Grid.flags & GridPartialColumns, Grid.flags & GridMinOneColumn);
    Grid.R     = Cells(Grid.H, Grid.ch, Grid.flags & GridPartialRows, Grid.flags & GridMinOneRow);
    return Grid;
}

// The inverse of the index calculation in HitTest; the two must change together. The result is in
// client coordinates and may lie outside the client area.
void CRKGridView::CellRect(SGrid const & a_Grid, TSI64 a_iIndex, tagRECT & a_Rect) const
{
    TSI64 iColumn = 0, iRow = 0;
    if (a_Grid.flags & GridColumnOrder)
    {
        // In column order with R = 3, index 7 is column 2, row 1. In row order with C = 3 it is
        // row 2, column 1.
        iColumn = Div(a_iIndex, a_Grid.R);
        iRow    = Mod(a_iIndex, a_Grid.R);
    }
    else
    {
        iRow    = Div(a_iIndex, a_Grid.C);
        iColumn = Mod(a_iIndex, a_Grid.C);
    }
    TSI64 iLeft = a_Grid.cw * iColumn - a_Grid.sxs;
    TSI64 iTop  = a_Grid.ch * iRow - a_Grid.sys;
    a_Rect      = g_RKMakeRect(iLeft, iTop, iLeft + a_Grid.cw, iTop + a_Grid.ch);
}

void CRKGridView::GetItemRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart)
{
    // GetPartRect narrows the rectangle in place, so it must be handed the cell first. A part that
    // a view does not handle can come back as the whole cell.
    CellRect(MakeGrid(), a_iIndex, a_Rect);
    GetPartRect(a_iIndex, a_Rect, a_iPart);
}

void CRKGridView::GetSubItemRect(TSI32 a_iItem, TSI32, tagRECT & a_Rect, TSI32 a_iPart)
{
    // The sub-item number is ignored: the answer is the item's own rectangle.
    GetItemRect(a_iItem, a_Rect, a_iPart);
}

void CRKGridView::GetItemPosition(TSI32 a_iIndex, tagPOINT & a_Point)
{
    tagRECT Cell;
    CellRect(MakeGrid(), a_iIndex, Cell);
    // The point is relative to the client area, so it changes as the view scrolls.
    a_Point = {Cell.left, Cell.top};
}

void CRKGridView::GetOrigin(tagPOINT & a_Point)
{
    a_Point = {ScrollPosition(SB_HORZ), ScrollPosition(SB_VERT)};
}

TSI32 CRKGridView::GetCountPerPage()
{
    SGrid Grid     = MakeGrid();
    // Only whole cells count, whatever the grid flags say. A client of 250 by 130 with cells of
    // 100 by 50 gives 2 * 2 = 4, and a client narrower than one cell gives 0. An axis whose cell
    // has no size counts as 1.
    TSI64 iColumns = Grid.cw > 0 ? Grid.W / Grid.cw : 1;
    TSI64 iRows    = Grid.ch > 0 ? Grid.H / Grid.ch : 1;
    return g_RKSaturate32(iColumns * iRows);
}

TSI32 CRKGridView::HitTest(tagUI_LVHITTESTINFO & a_Info)
{
    a_Info.flags    = LVHT_NOWHERE;
    a_Info.iItem    = -1;
    a_Info.iSubItem = 0;
    SGrid    Grid   = MakeGrid();
    tagPOINT Point  = a_Info.pt;
    if (Point.x < 0 || Point.x >= Grid.W || Point.y < 0 || Point.y >= Grid.H)
    {
        // The sides are tested before above and below, so a point beyond a corner is reported as
        // left or right.
        a_Info.flags = Point.x < 0         ? LVHT_TOLEFT
                       : Point.x >= Grid.W ? LVHT_TORIGHT
                       : Point.y < 0       ? LVHT_ABOVE
                                           : LVHT_BELOW;
        return -1;
    }
    // A cell without size holds nothing.
    if (Grid.cw <= 0 || Grid.ch <= 0)
        return -1;
    // Client coordinates become content coordinates through the snapped position, the same one
    // that CellRect subtracts.
    TSI64 iX = Grid.sxs + Point.x, iY = Grid.sys + Point.y;
    if (iX < 0 || iY < 0)
        return -1;
    TSI64 iIndex = -1;
    if (Grid.flags & GridColumnOrder)
    {
        // Without this limit a point below the last row would be counted into the next column:
        // with R = 3 and cells 20 high, y = 65 gives row 3, which is row 0 of the column after.
        // The row order branch guards its right edge in the same way.
        if (iY < Grid.ch * Grid.R)
            iIndex = (iX / Grid.cw) * Grid.R + iY / Grid.ch;
    }
    else if (iX < Grid.cw * Grid.C)
        iIndex = (iY / Grid.ch) * Grid.C + iX / Grid.cw;
    // The last row or column may be incomplete, and its empty places have indexes from N upwards.
    if (iIndex < 0 || iIndex >= Grid.N)
        return -1;
    TSI32   iItem = static_cast<TSI32>(iIndex);
    tagRECT Cell, Part;
    CellRect(Grid, iIndex, Cell);
    a_Info.flags = LVHT_ONITEM;
    // GetPartRect overwrites its argument, so each part starts again from a copy of the cell. The
    // icon is tried before the label and wins where the two overlap.
    Part         = Cell;
    GetPartRect(iItem, Part, LVIR_ICON);
    if (g_RKRectContains(Part, Point))
        a_Info.flags = LVHT_ONITEMICON;
    else
    {
        Part = Cell;
        GetPartRect(iItem, Part, LVIR_LABEL);
        if (g_RKRectContains(Part, Point))
            a_Info.flags = LVHT_ONITEMLABEL;
    }
    a_Info.iItem = iItem;
    return iItem;
}

TSI32 CRKGridView::SubItemHitTest(tagUI_LVHITTESTINFO &)
{
    // These views have no sub-items to hit; the caller's record is left as it was.
    return -1;
}

// Without a direction the search goes by index; with one it walks over the grid from cell to cell.
// In both cases the start item itself is not tested, and -1 means that nothing was found.
TSI32 CRKGridView::GetNextItem(TSI32 a_iStart, TSU32 a_u32Flags)
{
    SGrid Grid    = MakeGrid();
    TSU32 u32Mask = a_u32Flags & LVNI_STATEMASK;
    TSU32 u32Dir  = a_u32Flags & LVNI_DIRECTIONMASK;
    // All requested state bits must be set. With no state bits requested, every item matches.
    auto  Matches = [&](TSI64 a_iIndex)
    { return (m_pOwner->GetItemState(static_cast<TSI32>(a_iIndex)) & u32Mask) == u32Mask; };
    if (!u32Dir)
    {
        // A start of -1 begins at item 0, and the max does the same for lower values.
        for (TSI64 i = std::max<TSI64>(static_cast<TSI64>(a_iStart) + 1, 0); i < Grid.N; ++i)
            if (Matches(i))
                return static_cast<TSI32>(i);
        return -1;
    }
    bool bColumnOrder = Grid.flags & GridColumnOrder;
    bool bClamp       = Grid.flags & GridClampKeys;
    // The rows of a column (column order) or the columns of a row (row order):
    // steps run on the client's grid without scrolling.
    TSI64 iLine = bColumnOrder ? Grid.R : Grid.C;
    // iLine is the divisor in Step, so it has to be positive from here on.
    if (Grid.N <= 0 || iLine <= 0)
        return -1;
    // One step from an index: -1 when it leaves the items or stays put.
    auto Step = [&](TSI64 a_iFrom) -> TSI64
    {
        // With no start item, the first step goes to item 0, whatever the direction.
        if (a_iFrom < 0)
            return 0;
        TSI64 iMajor = a_iFrom / iLine, iMinor = a_iFrom % iLine;
        // In column order up and down move inside the column; in row order
        // left and right move inside the row.
        bool bInLine = bColumnOrder ? (u32Dir & (LVNI_ABOVE | LVNI_BELOW)) : (u32Dir & (LVNI_TOLEFT | LVNI_TORIGHT));
        bool bBack   = (u32Dir & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
        if (bInLine)
        {
            // With lines of 4, a step right from index 3 gives place 4 of row 0, which is index 4,
            // the start of the next row. When clamped, the place stays 3, the index does not
            // change and the walk ends.
            iMinor += bBack ? -1 : 1;
            if (bClamp)
                iMinor = std::clamp<TSI64>(iMinor, 0, iLine - 1);
        }
        else
            iMajor += bBack ? -1 : 1;
        // With lines of 4 and 9 items, a step down from 5 gives 9, which is past the end, so the
        // answer is -1. Refusing the unchanged index also keeps the loop below from running
        // forever when a step is clamped.
        TSI64 iIndex = iMajor * iLine + iMinor;
        return iIndex >= 0 && iIndex < Grid.N && iIndex != a_iFrom ? iIndex : -1;
    };
    // Items that do not match are stepped over in the same direction until one matches or Step
    // answers -1.
    for (TSI64 iIndex = Step(a_iStart); iIndex >= 0; iIndex = Step(iIndex))
        if (Matches(iIndex))
            return static_cast<TSI32>(iIndex);
    return -1;
}

// Gives the first and last index to draw, both inclusive. The cell sizes are checked first because
// the code below divides by them directly.
bool CRKGridView::VisibleRange(SGrid const & a_Grid, TSI64 & a_iFirst, TSI64 & a_iLast) const
{
    // Nothing shows in cells without size.
    if (a_Grid.cw <= 0 || a_Grid.ch <= 0 || a_Grid.N <= 0)
        return false;
    auto Visible =
        [](TSI64 a_iExtent, TSI64 a_iCell, TSI64 a_iScroll, bool a_bPartial, bool a_bAtLeastOne, bool a_bSnaps)
    {
        TSI64 iCount = Cells(a_iExtent, a_iCell, a_bPartial, a_bAtLeastOne);
        // Scrolling into a cell can bring one more into view. With an extent of 250, cells of 100
        // and parts counted, position 30 shows 30 to 280, which is 3 cells; position 70 shows 70
        // to 320, which is 4, since the remainder 50 is less than 70. A snapping axis starts on a
        // cell edge and needs no extra one.
        if (!a_bSnaps && a_iExtent % a_iCell < a_iScroll % a_iCell)
            ++iCount;
        return iCount;
    };
    TSI64 c0 = std::max<TSI64>(a_Grid.sx / a_Grid.cw, 0);
    TSI64 r0 = std::max<TSI64>(a_Grid.sy / a_Grid.ch, 0);
    TSI64 Cv = Visible(a_Grid.W, a_Grid.cw, a_Grid.sx, a_Grid.flags & GridPartialColumns,
                       a_Grid.flags & GridMinOneColumn, a_Grid.flags & GridSnapX);
    TSI64 Rv = Visible(a_Grid.H, a_Grid.ch, a_Grid.sy, a_Grid.flags & GridPartialRows, a_Grid.flags & GridMinOneRow,
                       a_Grid.flags & GridSnapY);
    a_iFirst = (a_Grid.flags & GridColumnOrder) ? c0 * Rv : r0 * Cv;
    // The range is cut at the last item, which also makes both ends fit the 32-bit item numbers
    // that Draw uses.
    a_iLast  = std::min(a_iFirst + Cv * Rv - 1, a_Grid.N - 1);
    return a_iFirst <= a_iLast;
}

// The box around all the cells, moved by the snapped scroll position. An incomplete last line
// counts in full: 10 items with R = 4 take 3 columns, and with cells 50 wide and no scrolling the
// right edge is 3 * 50 + 1 = 151.
void CRKGridView::GetViewRect(tagRECT & a_Rect)
{
    SGrid Grid     = MakeGrid();
    TSI64 iColumns = 0, iRows = 0;
    if (Grid.flags & GridColumnOrder)
    {
        iRows    = Grid.R;
        iColumns = DivUp(Grid.N, Grid.R);
    }
    else
    {
        iColumns = Grid.C;
        iRows    = DivUp(Grid.N, Grid.C);
    }
    a_Rect = g_RKMakeRect(-Grid.sxs, -Grid.sys, iColumns * Grid.cw - Grid.sxs + 1, iRows * Grid.ch - Grid.sys + 1);
}

void CRKGridView::ComputeMetrics(CRKDC * a_pDC)
{
    // The current size goes in as the starting value, so a view that leaves a dimension alone
    // keeps it. The tile view relies on this for its fixed width and height.
    SRKViewSize Size = m_CellSize;
    ComputeCellSize(a_pDC, Size);
    m_CellSize = Size;
}

void CRKGridView::ComputeScrollInfo(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                                    tagUI_SCROLLINFO & a_Vert)
{
    // When this answers true, the records are left as it set them and no grid is worked out.
    if (FullRecordsWhenEmpty(a_iWidth, a_iHeight, a_iCount, a_Horz, a_Vert))
        return;
    TSI64 cw = m_CellSize.cx, ch = m_CellSize.cy;
    TSU32 u32Flags = m_u32GridFlags;
    if (u32Flags & GridColumnOrder)
    {
        TSI64 R     = Cells(a_iHeight, ch, u32Flags & GridPartialRows, u32Flags & GridMinOneRow);
        // Unless partial columns count, the page is cut to whole columns: a width of 250 with
        // cells of 100 gives a page of 200. The test of cw comes before the division and keeps it
        // from dividing by 0.
        TSI64 iPage = (u32Flags & GridPartialColumns) || cw <= 0 ? a_iWidth : a_iWidth / cw * cw;
        ContentRecord(a_Horz, DivUp(a_iCount, R) * cw, iPage);
        // Across the scrolling direction the content is one cell, whatever the number of items.
        // The other branch does the same with the cell's width.
        ContentRecord(a_Vert, ch, a_iHeight);
    }
    else
    {
        TSI64 C     = Cells(a_iWidth, cw, u32Flags & GridPartialColumns, u32Flags & GridMinOneColumn);
        TSI64 iPage = (u32Flags & GridPartialRows) || ch <= 0 ? a_iHeight : a_iHeight / ch * ch;
        ContentRecord(a_Vert, DivUp(a_iCount, C) * ch, iPage);
        ContentRecord(a_Horz, cw, a_iWidth);
    }
}

bool CRKGridView::OnHScroll(TSU32 a_u32Code, TSU32, CRKWnd * a_pBar)
{
    // A line step is a whole column where columns follow each other sideways; otherwise it is a
    // quarter of the cell, 25 for a width of 100.
    return StepLine(a_u32Code, a_pBar, (m_u32GridFlags & GridColumnOrder) ? m_CellSize.cx : m_CellSize.cx / 4);
}

bool CRKGridView::OnVScroll(TSU32 a_u32Code, TSU32, CRKWnd * a_pBar)
{
    // The counterpart of OnHScroll: a whole row in row order, a quarter of the cell's height in
    // column order.
    return StepLine(a_u32Code, a_pBar, (m_u32GridFlags & GridColumnOrder) ? m_CellSize.cy / 4 : m_CellSize.cy);
}

bool CRKGridView::EnsureVisible(TSI32 a_iIndex, bool a_bPartialOk)
{
    SGrid Grid = MakeGrid();
    // Without a cell size there is nowhere to scroll to, and the divisions below would fail.
    if (Grid.cw <= 0 || Grid.ch <= 0)
        return true;
    tagRECT Cell;
    CellRect(Grid, a_iIndex, Cell);
    TSI64 iWidth  = a_bPartialOk ? Grid.W : Grid.W / Grid.cw * Grid.cw;
    TSI64 iHeight = a_bPartialOk ? Grid.H : Grid.H / Grid.ch * Grid.ch;
    bool  bVisible;
    if (a_bPartialOk)
    {
        auto Inside = [&](TSI64 a_iX, TSI64 a_iY)
        { return a_iX >= 0 && a_iX <= iWidth && a_iY >= 0 && a_iY <= iHeight; };
        bVisible = Inside(Cell.left, Cell.top) || Inside(Cell.right, Cell.bottom);
    }
    else
        bVisible = Cell.left < iWidth && Cell.right > 0 && Cell.top < iHeight && Cell.bottom > 0;
    if (bVisible)
        return true;
    // Only the axis along which the lines follow each other is scrolled. Without snapping, at
    // position 150 a cell whose left edge is at -30 moves the view to 120, and a cell whose right
    // edge is at 230 in a width of 200 moves it to 180.
    if (Grid.flags & GridColumnOrder)
        SetScrollPosition(SB_HORZ, Cell.left < 0 ? Grid.sx + Cell.left : Grid.sx + Cell.right - iWidth);
    else
        SetScrollPosition(SB_VERT, Cell.top < 0 ? Grid.sy + Cell.top : Grid.sy + Cell.bottom - iHeight);
    return true;
}

void CRKGridView::DrawItemImage(CRKDC * a_pDC, TSI32 a_iIndex, TSI32 a_iKind, tagRECT const & a_Rect)
{
    IRKGuiImageList2 * pList  = m_pOwner->GetImageList(a_iKind);
    TSI32              iImage = m_pOwner->GetSubItemImage(a_iIndex, 0);
    // An image number of -1 means that the item has no image.
    if (!pList || iImage == -1)
        return;
    bCRect Box(a_Rect);
    a_pDC->DrawImage(pList, iImage, &Box, RK_UNTINTED, 0x200);
}

void CRKGridView::Draw(CRKDC * a_pDC)
{
    // Layout and painting share this one grid, so every pass places an item at the same spot.
    SGrid Grid   = MakeGrid();
    TSI64 iFirst = 0, iLast = 0;
    if (!VisibleRange(Grid, iFirst, iLast))
        return;
    // An owner-drawn control paints its items entirely through DrawOwnerItems; none of the passes
    // below run.
    if (m_pOwner->IsOwnerDraw())
    {
        DrawOwnerItems(a_pDC, static_cast<TSI32>(iFirst), static_cast<TSI32>(iLast));
        return;
    }
    // Icons, then labels, then the selectable parts, each from the last to
    // the first.
    for (TSI32 iPass = 0; iPass < 3; ++iPass)
        for (TSI64 iIndex = iLast; iIndex >= iFirst; --iIndex)
        {
            TSI32   iItem = static_cast<TSI32>(iIndex);
            tagRECT Part;
            // The cell is worked out anew in each pass because GetPartRect replaces it with the
            // part.
            CellRect(Grid, iIndex, Part);
            GetPartRect(iItem, Part, iPass == 0 ? LVIR_ICON : iPass == 1 ? LVIR_LABEL : LVIR_SELECTBOUNDS);
            if (iPass == 0)
                DrawIcon(a_pDC, iItem, Part);
            else if (iPass == 1)
                DrawLabel(a_pDC, iItem, Part);
            else
                DrawOverlay(a_pDC, iItem, Part);
        }
}

// ---------------------------------------------------------------------------
// The icon view
// ---------------------------------------------------------------------------

void CRKIconView::MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32)
{
    MeasureFont(a_pDC, CRKListCtrl::ElementIconLabel, a_Size);
}

void CRKIconView::MeasureImage(CRKDC *, SRKViewSize & a_Size)
{
    a_Size    = ImageListSize(LVSIL_NORMAL);
    // The image area is kept at 4 pixels or more each way, also when the image list gives a
    // smaller size.
    a_Size.cx = std::max(a_Size.cx, 4);
    a_Size.cy = std::max(a_Size.cy, 4);
}

void CRKIconView::ComputeCellSize(CRKDC *, SRKViewSize & a_Size)
{
    // The cell is the image area plus a fixed growth, which leaves the room for the label. The
    // text itself is not measured, so long labels do not widen the cell.
    a_Size = {g_RKSaturate32(static_cast<TSI64>(m_ImageSize.cx) + m_Growth.cx),
              g_RKSaturate32(static_cast<TSI64>(m_ImageSize.cy) + m_Growth.cy)};
}

// Handles the icon and the label; any other part keeps the whole cell. Asking for the label
// measures its text each time, so this is much more costly than for the icon, and HitTest and Draw
// both do it per item.
void CRKIconView::GetPartRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart)
{
    tagRECT Cell = a_Rect;
    if (a_iPart == LVIR_ICON)
    {
        // The icon spans the cell's width between the margins, but its bottom is reckoned from the
        // cell's top and the image height, which keeps it clear of the label.
        a_Rect = g_RKMakeRect(static_cast<TSI64>(Cell.left) + m_IconMargins.left,
                              static_cast<TSI64>(Cell.top) + m_IconMargins.top,
                              static_cast<TSI64>(Cell.right) - m_IconMargins.right,
                              static_cast<TSI64>(Cell.top) + m_IconMargins.top + m_ImageSize.cy - m_IconMargins.bottom);
        return;
    }
    if (a_iPart != LVIR_LABEL)
        return;
    // The label's measured extent, centred in the area below the image.
    tagRECT                 Area       = g_RKMakeRect(static_cast<TSI64>(Cell.left) + m_LabelInset.left,
                                                      static_cast<TSI64>(Cell.top) + m_ImageSize.cy + m_LabelInset.top,
                                                      static_cast<TSI64>(Cell.right) - m_LabelInset.right,
                                                      static_cast<TSI64>(Cell.bottom) - m_LabelInset.bottom);
    TSI64                   iAreaWidth = std::max<TSI64>(static_cast<TSI64>(Area.right) - Area.left, 0);
    TSI64                   iWidth = 0, iHeight = 0;
    bCUnicodeString const & strText = m_pOwner->GetSubItemText(a_iIndex, 0);
    // If no device context can be had, both extents stay 0 and the label becomes an empty
    // rectangle at the middle of the area's top edge.
    if (CRKDC * pDC = m_pOwner->MakeClientDC())
    {
        CRKElement *  pElement = m_pOwner->GetElementAt(CRKListCtrl::ElementIconLabel);
        IRKGuiFont2 * pFont    = pElement && pElement->GetFont() ? pElement->GetFont() : m_pOwner->GetFontInEffect();
        // A text wider than the area is limited to the area's width; the call below then finds the
        // height it needs within that width.
        iWidth = std::min<TSI64>(pDC->CalcTextWidthW(pFont, strText.GetText(), strText.GetLength()), iAreaWidth);
        tagRECT Measure = {Area.left, Area.top, Area.right, Area.top};
        // The flags must stay the same as those in DrawLabel; otherwise the measured rectangle
        // would not suit the text drawn into it.
        iHeight         = pDC->CalcTextRectW(pFont, strText.GetText(), strText.GetLength(), &Measure, 0x48011, 0);
        pDC->Release();
    }
    // In an area 100 wide, a label 60 wide starts 20 from the left. The height is cut at the
    // area's bottom.
    TSI64 iLeft = Area.left + (iAreaWidth - iWidth) / 2;
    a_Rect      = g_RKMakeRect(iLeft, Area.top, iLeft + iWidth, std::min<TSI64>(Area.top + iHeight, Area.bottom));
}

void CRKIconView::DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    DrawItemImage(a_pDC, a_iIndex, LVSIL_NORMAL, a_Rect);
}

void CRKIconView::DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    bCRect Box(a_Rect);
    a_pDC->DrawElementText(m_pOwner->GetElementAt(CRKListCtrl::ElementIconLabel), m_pOwner->DrawState(a_iIndex), &Box,
                           m_pOwner->GetSubItemText(a_iIndex, 0).GetText(), 0x48011);
}

// ---------------------------------------------------------------------------
// The small icon and list views
// ---------------------------------------------------------------------------

void CRKSmallIconView::MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32)
{
    // The element is a member rather than a constant, so the views sharing this code can measure
    // and draw with different ones.
    MeasureFont(a_pDC, m_iLabelElement, a_Size);
}

void CRKSmallIconView::MeasureImage(CRKDC *, SRKViewSize & a_Size)
{
    a_Size = ImageListSize(LVSIL_SMALL);
}

void CRKSmallIconView::ComputeCellSize(CRKDC * a_pDC, SRKViewSize & a_Size)
{
    TSI64 iImage = m_ImageSize.cx;
    // Every cell is as wide as the longest label needs, plus the margins and twice the image
    // width: 80 + 16 + 2 + 2 + 16 = 116 for a label of 80, images of 16 and margins of 2. iImage
    // is 64 bits wide, so the whole sum is too.
    a_Size.cx =
        g_RKSaturate32(WidestLabel(m_pOwner, a_pDC) + iImage + m_LabelMargins.left + m_LabelMargins.right + iImage);
    // The taller of image and text line sets the height, so neither is cut off.
    a_Size.cy = g_RKSaturate32(static_cast<TSI64>(std::max(m_ImageSize.cy, m_iTextHeightA)) + m_LabelMargins.top +
                               m_LabelMargins.bottom);
}

// The icon takes the left end at the full height of the cell, and the label the rest within its
// margins. Other parts keep the whole cell.
void CRKSmallIconView::GetPartRect(TSI32, tagRECT & a_Rect, TSI32 a_iPart)
{
    tagRECT Cell = a_Rect;
    if (a_iPart == LVIR_ICON)
        a_Rect = g_RKMakeRect(Cell.left, Cell.top, static_cast<TSI64>(Cell.left) + m_ImageSize.cx, Cell.bottom);
    else if (a_iPart == LVIR_LABEL)
        a_Rect = g_RKMakeRect(static_cast<TSI64>(Cell.left) + m_ImageSize.cx + m_LabelMargins.left,
                              static_cast<TSI64>(Cell.top) + m_LabelMargins.top,
                              static_cast<TSI64>(Cell.right) - m_LabelMargins.right,
                              static_cast<TSI64>(Cell.bottom) - m_LabelMargins.bottom);
}

void CRKSmallIconView::DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    DrawItemImage(a_pDC, a_iIndex, LVSIL_SMALL, a_Rect);
}

void CRKSmallIconView::DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    bCRect Box(a_Rect);
    a_pDC->DrawElementText(m_pOwner->GetElementAt(m_iLabelElement), m_pOwner->DrawState(a_iIndex), &Box,
                           m_pOwner->GetSubItemText(a_iIndex, 0).GetText(), 0xFFFFFFFF);
}

// ---------------------------------------------------------------------------
// The tile view
// ---------------------------------------------------------------------------

void CRKTileView::MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich)
{
    // The first line and the lines below it use different elements, so they can have fonts of
    // their own; a_iWhich is 0 for the first.
    MeasureFont(a_pDC, a_iWhich ? CRKListCtrl::ElementTileLines : CRKListCtrl::ElementMeasure, a_Size);
}

void CRKTileView::MeasureImage(CRKDC *, SRKViewSize & a_Size)
{
    a_Size    = ImageListSize(LVSIL_NORMAL);
    // Only the width has a lower limit here; the height may be 0 and then leaves the cell's height
    // to the text.
    a_Size.cx = std::max(a_Size.cx, 4);
}

void CRKTileView::ComputeCellSize(CRKDC *, SRKViewSize & a_Size)
{
    // A height fixed through SetTileViewInfo is left as it came in. Otherwise the taller of the
    // image and text columns decides: with 56 for the image, 48 for the text and cell insets of 2
    // and 2, the height is 60.
    if (!(m_u32TileFlags & LVTVIF_FIXEDHEIGHT))
    {
        TSI64 iImage = static_cast<TSI64>(m_ImageSize.cy) + m_ImageInset.top + m_ImageInset.bottom;
        TSI64 iText  = static_cast<TSI64>(TextLines()) * m_iTextHeightA + m_iLineSpacing + m_iExtraSpacing +
                      m_LabelMargins.top + m_LabelMargins.bottom + m_LabelInset.top + m_LabelInset.bottom;
        a_Size.cy = g_RKSaturate32(static_cast<TSI64>(m_CellInset.top) + m_CellInset.bottom + std::max(iImage, iText));
    }
    if (!(m_u32TileFlags & LVTVIF_FIXEDWIDTH))
        a_Size.cx = g_RKSaturate32(static_cast<TSI64>(m_CellInset.left) + m_CellInset.right + m_LabelMargins.left +
                                   m_LabelMargins.right + m_ImageSize.cx + 160);
}

void CRKTileView::GetPartRect(TSI32, tagRECT & a_Rect, TSI32 a_iPart)
{
    tagRECT Inner = a_Rect;
    // All parts lie inside the cell's inset. Unlike in the other views of these files, parts other
    // than icon and label answer this inner rectangle instead of the whole cell.
    Deflate(Inner, m_CellInset);
    if (a_iPart == LVIR_ICON)
    {
        TSI64 iLeft = static_cast<TSI64>(Inner.left) + m_ImageInset.left;
        a_Rect      = g_RKMakeRect(iLeft, static_cast<TSI64>(Inner.top) + m_ImageInset.top, iLeft + m_ImageSize.cx,
                                   static_cast<TSI64>(Inner.bottom) - m_ImageInset.bottom);
    }
    else if (a_iPart == LVIR_LABEL)
        a_Rect = g_RKMakeRect(static_cast<TSI64>(Inner.left) + m_ImageInset.left + m_ImageSize.cx + m_ImageInset.right +
                                  m_LabelInset.left,
                              static_cast<TSI64>(Inner.top) + m_LabelInset.top,
                              static_cast<TSI64>(Inner.right) - m_LabelInset.right,
                              static_cast<TSI64>(Inner.bottom) - m_LabelInset.bottom);
    else
        a_Rect = Inner;
}

void CRKTileView::DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    DrawItemImage(a_pDC, a_iIndex, LVSIL_NORMAL, a_Rect);
}

void CRKTileView::DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    std::vector<TSU32> const * pColumns = m_pOwner->GetTileColumns(a_iIndex);
    // Lines past the item's sub-items and tile columns would show nothing.
    TSI64 iShown = std::max<TSI64>(m_pOwner->GetSubItemCount(a_iIndex), pColumns ? pColumns->size() + 1 : 1);
    TSI64 iLines = std::min(TextLines(), iShown);
    TSI64 iLine  = m_iTextHeightA;
    // The total uses the view's full number of lines, not the lines this item shows. Items with
    // fewer lines therefore start at the same height as their neighbours.
    TSI64 iTotal = TextLines() * iLine + (TextLines() - 1) * m_iLineSpacing;
    // Half the space left over goes above the text, 6 for a total of 48 in a height of 60. When
    // the text is taller than the rectangle the value stays 0.
    TSI64 iFree  = std::max<TSI64>((static_cast<TSI64>(a_Rect.bottom) - a_Rect.top - iTotal) / 2, 0);
    TSI32 iState = m_pOwner->DrawState(a_iIndex);
    for (TSI64 i = 0; i < iLines; ++i)
    {
        TSI64 iTop = static_cast<TSI64>(a_Rect.top) + iFree + i * iLine + (i - 1) * m_iLineSpacing;
        // Beyond the label nothing more shows.
        if (iTop >= a_Rect.bottom)
            break;
        TSI64 iSubItem = 0;
        if (i > 0)
            iSubItem = pColumns && static_cast<std::size_t>(i - 1) < pColumns->size()
                           ? (*pColumns)[static_cast<std::size_t>(i - 1)]
                           : i;
        bCRect Box(g_RKMakeRect(a_Rect.left, iTop, a_Rect.right, iTop + iLine));
        a_pDC->DrawElementText(
            m_pOwner->GetElementAt(i == 0 ? CRKListCtrl::ElementMeasure : CRKListCtrl::ElementTileLines), iState, &Box,
            m_pOwner->GetSubItemText(a_iIndex, g_RKSaturate32(iSubItem)).GetText(), 0xFFFFFFFF);
    }
}

bool CRKTileView::GetTileViewInfo(tagUI_LVTILEVIEWINFO * a_pInfo)
{
    if (!a_pInfo)
        return false;
    // Only the groups named in dwMask are written; the caller's other fields stay as they were.
    if (a_pInfo->dwMask & LVTVIM_TILESIZE)
    {
        a_pInfo->dwFlags     = m_u32TileFlags;
        a_pInfo->sizeTile.cx = m_CellSize.cx;
        a_pInfo->sizeTile.cy = m_CellSize.cy;
    }
    // cLines counts the lines below the label, not the label itself.
    if (a_pInfo->dwMask & LVTVIM_COLUMNS)
        a_pInfo->cLines = m_iExtraLines;
    if (a_pInfo->dwMask & LVTVIM_LABELMARGIN)
        a_pInfo->rcLabelMargin = m_LabelMargins;
    return true;
}

bool CRKTileView::SetTileViewInfo(tagUI_LVTILEVIEWINFO const * a_pInfo)
{
    // Null is refused; otherwise the answer is true even when the mask names no group. Nothing is
    // measured or redrawn here.
    if (!a_pInfo)
        return false;
    if (a_pInfo->dwMask & LVTVIM_TILESIZE)
    {
        m_u32TileFlags = a_pInfo->dwFlags;
        // The size lasts beyond the next ComputeMetrics only in the dimensions whose fixed flag is
        // set in dwFlags; the others are worked out again from the content.
        m_CellSize     = {a_pInfo->sizeTile.cx, a_pInfo->sizeTile.cy};
    }
    if (a_pInfo->dwMask & LVTVIM_COLUMNS)
        m_iExtraLines = a_pInfo->cLines;
    if (a_pInfo->dwMask & LVTVIM_LABELMARGIN)
        m_LabelMargins = a_pInfo->rcLabelMargin;
    return true;
}
