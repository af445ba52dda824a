// The view base with its layout cycle, and the report view.

#include "panelkit/ts_listview.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_listgeometry.h"
#include "panelkit/ts_scrollbar.h"

// ---------------------------------------------------------------------------
// The view base
// ---------------------------------------------------------------------------

bool CRKListCtrlView::Layout(CRKDC * a_pDC)
{
    // pOwn stays null when the caller passes a context, so just the one taken here is released
    // below; the caller's own is left alone.
    CRKDC * pOwn = nullptr;
    if (!a_pDC)
        a_pDC = pOwn = m_pOwner->MakeClientDC();
    // Without a context nothing has been stored yet: the sizes of the last layout and both bars
    // stay as they were.
    if (!a_pDC)
        return false;
    SRKViewSize A = {0, 0}, B = {0, 0}, Image = {0, 0};
    // The order matters from here on: ComputeMetrics reads the text and image members stored
    // before it, and ComputeScrollInfo reads the row height or cell size that ComputeMetrics
    // leaves.
    MeasureText(a_pDC, A, 0);
    MeasureText(a_pDC, B, 1);
    m_iCharWidthA  = A.cx;
    m_iTextHeightA = A.cy;
    m_iCharWidthB  = B.cx;
    m_iTextHeightB = B.cy;
    MeasureImage(a_pDC, Image);
    m_ImageSize = Image;
    ComputeMetrics(a_pDC);
    if (pOwn)
        pOwn->Release();

    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    tagUI_SCROLLINFO Horz = {sizeof(tagUI_SCROLLINFO), 0, 0, 0, 0, 0, 0};
    tagUI_SCROLLINFO Vert = Horz;
    // ComputeScrollInfo assigns fMask through FullRecord or ContentRecord, so a flag added before
    // this call would be lost.
    ComputeScrollInfo(iWidth, iHeight, m_pOwner->GetItemCount(), Horz, Vert);
    // The horizontal bar is disabled rather than hidden.
    Horz.fMask |= SIF_DISABLENOSCROLL;
    CRKWndHold Hold(m_pOwner);
    m_pOwner->SetScrollInfo(SB_HORZ, &Horz);
    m_pOwner->SetScrollInfo(SB_VERT, &Vert);
    return true;
}

void CRKListCtrlView::GetClientSize(TSI32 & a_iWidth, TSI32 & a_iHeight) const
{
    tagRECT Client;
    m_pOwner->GetClientRect(Client);
    // Client coordinates start at 0, so the right and bottom edges are the width and the height.
    a_iWidth  = Client.right;
    a_iHeight = Client.bottom;
}

void CRKListCtrlView::MeasureFont(CRKDC * a_pDC, TSI32 a_iElement, SRKViewSize & a_Size) const
{
    CRKElement *  pElement = m_pOwner->GetElementAt(a_iElement);
    // An element that is missing or has no font of its own is measured with the control's font.
    IRKGuiFont2 * pFont    = pElement && pElement->GetFont() ? pElement->GetFont() : m_pOwner->GetFontInEffect();
    a_Size.cx              = a_pDC->CalcCharWidth(pFont, 'x');
    a_Size.cy              = a_pDC->CalcFontHeight(pFont, 0);
}

SRKViewSize CRKListCtrlView::ImageListSize(TSI32 a_iKind) const
{
    IRKGuiImageList2 * pList = m_pOwner->GetImageList(a_iKind);
    if (!pList)
        return {0, 0};
    bCPoint Size = pList->GetIconSize();
    return {Size.GetX(), Size.GetY()};
}

void CRKListCtrlView::FullRecord(tagUI_SCROLLINFO & a_Info)
{
    // SIF_ALL makes the record carry a position too, so a bar that had been scrolled goes back to
    // 0 once everything fits. A page of 1 covers the whole range 0 to 0.
    a_Info.fMask     = SIF_ALL;
    a_Info.nMin      = 0;
    a_Info.nMax      = 0;
    a_Info.nPage     = 1;
    a_Info.nPos      = 0;
    a_Info.nTrackPos = 0;
}

void CRKListCtrlView::ContentRecord(tagUI_SCROLLINFO & a_Info, TSI64 a_iContent, TSI64 a_iPage)
{
    // A negative page counts as 0. An empty content with a page of 0 then still takes the branch
    // below, since 0 >= 0.
    a_iPage = std::max<TSI64>(a_iPage, 0);
    if (a_iPage >= a_iContent)
    {
        FullRecord(a_Info);
        return;
    }
    // The position is left out of the mask, so a new layout changes range and page without asking
    // for another scroll position.
    a_Info.fMask = SIF_RANGE | SIF_PAGE;
    a_Info.nMin  = 0;
    a_Info.nMax  = g_RKSaturate32(a_iContent);
    // The bound keeps the page inside the positive 32-bit range before it becomes unsigned.
    a_Info.nPage = static_cast<TSU32>(std::min<TSI64>(a_iPage, INT_MAX));
}

bool CRKListCtrlView::FullRecordsWhenEmpty(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                                           tagUI_SCROLLINFO & a_Vert)
{
    if (a_iWidth > 0 && a_iHeight > 0 && a_iCount > 0)
        return false;
    FullRecord(a_Horz);
    FullRecord(a_Vert);
    return true;
}

bool CRKListCtrlView::StepLine(TSU32 a_u32Code, CRKWnd * a_pBar, TSI64 a_iStep)
{
    // SB_LINELEFT and SB_LINERIGHT have the same values as SB_LINEUP and SB_LINEDOWN, so this test
    // serves the horizontal bar as well.
    if ((a_u32Code != SB_LINEUP && a_u32Code != SB_LINEDOWN) || !a_pBar)
        return false;
    // The result of the message is cut to a signed 32-bit value first, then widened, so that
    // adding the step near the edges cannot overflow; it saturates again on the way back.
    TSI64 iPosition = static_cast<TSI32>(a_pBar->Send(SBM_GETPOS, 0, 0));
    iPosition += a_u32Code == SB_LINEUP ? -a_iStep : a_iStep;
    a_pBar->Send(SBM_SETPOS, static_cast<TSU32>(g_RKSaturate32(iPosition)), 0);
    return true;
}

TSI32 CRKListCtrlView::ScrollPosition(TSI32 a_iBar) const
{
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // A bar whose record cannot be read counts as unscrolled.
    return m_pOwner->GetScrollInfo(a_iBar, &Info) ? Info.nPos : 0;
}

void CRKListCtrlView::SetScrollPosition(TSI32 a_iBar, TSI64 a_iPosition)
{
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, g_RKSaturate32(a_iPosition), 0};
    m_pOwner->SetScrollInfo(a_iBar, &Info);
}

void CRKListCtrlView::DrawOwnerItems(CRKDC * a_pDC, TSI32 a_iFirst, TSI32 a_iLast)
{
    // The owner may change the table while it draws: each index is checked
    // as it comes.
    for (TSI32 iIndex = a_iLast; iIndex >= a_iFirst; --iIndex)
    {
        if (!m_pOwner->IsValidItem(iIndex))
            continue;
        // The rectangle is asked for anew for each item, not kept from before the loop, so a
        // scroll or layout made by the owner's drawing shows in the items that follow.
        tagRECT Rect;
        GetItemRect(iIndex, Rect, LVIR_BOUNDS);
        m_pOwner->SendDrawItem(a_pDC, iIndex, Rect);
    }
}

// ---------------------------------------------------------------------------
// The report view
// ---------------------------------------------------------------------------

struct CRKReportView::SFrame
{
    // A snapshot for one computation: MakeFrame fills it, and FramePart and SubItemAt work from it
    // without asking the header again. It goes stale when the position, the client size or a
    // column changes, so it must not be kept between calls.
    TSI64              ox = 0, oy = 0;
    TSI64              W = 0, H = 0;
    TSI64              h        = 0;
    TSI64              total    = 0; // the content width
    bool               bColumns = false;
    std::vector<TSI64> arrLeft;  // by column index, without scrolling
    std::vector<TSI64> arrWidth; // by column index
    std::vector<TSI32> arrOrder; // column indices in display order

    TSI64 Left(TSI32 a_iColumn) const
    {
        if (a_iColumn >= 0 && static_cast<std::size_t>(a_iColumn) < arrLeft.size())
            return arrLeft[static_cast<std::size_t>(a_iColumn)];
        // An unknown column lies at the right end of the content, where Width gives it no width.
        // Without columns, column 0 starts at 0.
        return bColumns || a_iColumn != 0 ? total : 0;
    }
    // Without columns, column 0 spans the client width.
    TSI64 Width(TSI32 a_iColumn) const
    {
        if (a_iColumn >= 0 && static_cast<std::size_t>(a_iColumn) < arrWidth.size())
            return arrWidth[static_cast<std::size_t>(a_iColumn)];
        return !bColumns && a_iColumn == 0 ? total : 0;
    }
};

TSI64 CRKReportView::ContentWidth() const
{
    CRKHeader * pHeader = m_pOwner->GetHeader();
    // A header without items counts as no header, the same rule by which MakeFrame leaves bColumns
    // false.
    if (pHeader && pHeader->GetItemCount() > 0)
        return pHeader->GetTotalWidth();
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    return iWidth;
}

bool CRKReportView::HasColumnImage(TSI32 a_iColumn) const
{
    // Column 0 keeps room for an image whether or not its item has one; the other columns do so
    // under the extended style.
    return a_iColumn == 0 || (m_pOwner->GetListExStyle() & LVS_EX_SUBITEMIMAGES);
}

TSI32 CRKReportView::GetImageExtent() const
{
    // The same sum as iImageX in FramePart, but with the image list's size as it is now instead of
    // the one from the last layout. A 16 wide icon gives 16 + 1 + 1 = 18.
    return ImageListSize(LVSIL_SMALL).cx + m_ImageOffset.x + m_ImageGap.x;
}

CRKReportView::SFrame CRKReportView::MakeFrame()
{
    SFrame   Frame;
    tagPOINT Origin;
    // The origin comes from GetOrigin, not from the bar, so rectangles, hit tests and drawing
    // share the same snapped position.
    GetOrigin(Origin);
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    Frame.ox    = Origin.x;
    Frame.oy    = Origin.y;
    Frame.W     = iWidth;
    Frame.H     = iHeight;
    Frame.h     = m_iRowHeight;
    // The client width holds until the header proves to have items; it is then replaced by the sum
    // of the column widths.
    Frame.total = iWidth;
    if (CRKHeader * pHeader = m_pOwner->GetHeader())
    {
        TSI32 iCount = pHeader->GetItemCount();
        Frame.arrLeft.assign(static_cast<std::size_t>(iCount), 0);
        Frame.arrWidth.assign(static_cast<std::size_t>(iCount), 0);
        TSI64 iLeft = 0;
        // Edges add up in display order but are stored by column index. With widths 50, 60, 70 for
        // columns 0, 1, 2 and the order 2, 0, 1, the left edges are 70 for column 0, 120 for
        // column 1 and 0 for column 2, and the total is 180.
        for (TSI32 iColumn : pHeader->GetOrder())
        {
            // An index outside the header's count would write past the two arrays sized above.
            if (iColumn < 0 || iColumn >= iCount)
                continue;
            TSI64 iColumnWidth                                = pHeader->GetItemWidth(iColumn);
            Frame.arrLeft[static_cast<std::size_t>(iColumn)]  = iLeft;
            Frame.arrWidth[static_cast<std::size_t>(iColumn)] = iColumnWidth;
            Frame.arrOrder.push_back(iColumn);
            iLeft += iColumnWidth;
        }
        if (iCount > 0)
        {
            Frame.bColumns = true;
            Frame.total    = iLeft;
        }
    }
    return Frame;
}

void CRKReportView::FramePart(SFrame const & a_Frame, TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect,
                              TSI32 a_iPart) const
{
    bool  bWhole   = a_iSubItem < 0;
    TSI32 iColumn  = bWhole ? 0 : a_iSubItem;
    // Client coordinates: item 5 with rows of 20 and an origin of 60 runs from 40 to 60. The
    // product is formed in 64 bits, since index times height can pass the 32-bit range.
    TSI64 iTop     = static_cast<TSI64>(a_iItem) * a_Frame.h - a_Frame.oy;
    TSI64 iBottom  = iTop + a_Frame.h;
    // The whole item starts at the content's left edge and spans the total width; a sub-item
    // starts at the edge of its own column.
    TSI64 iLeft    = (bWhole ? 0 : a_Frame.Left(iColumn)) - a_Frame.ox;
    TSI64 iWidth   = bWhole ? a_Frame.total : a_Frame.Width(iColumn);
    TSI64 iColumnW = a_Frame.Width(iColumn);
    bool  bImage   = HasColumnImage(iColumn);
    TSI64 iImageX  = static_cast<TSI64>(m_ImageGap.x) + m_ImageOffset.x + m_ImageSize.cx;
    switch (a_iPart)
    {
    case LVIR_ICON:
    {
        // A column without image room answers with an empty rectangle, which contains no point in
        // a hit test.
        if (!bImage)
        {
            a_Rect = {0, 0, 0, 0};
            return;
        }
        TSI64 iX = iLeft + m_ImageOffset.x, iY = iTop + m_ImageOffset.y;
        TSI64 iRight = iX + m_ImageSize.cx;
        // An icon that would reach beyond its column has no width.
        if (!bWhole && iRight > iLeft + iColumnW)
            iRight = iX;
        a_Rect = g_RKMakeRect(iX, iY, iRight, iY + m_ImageSize.cy);
        return;
    }
    case LVIR_LABEL:
    {
        // With the default margins and a 16 wide icon, the label of an image column starts 6 + 18
        // = 24 right of the column's edge; without image room it starts at 6.
        TSI64 iX     = iLeft + m_iMarginLeft + (bImage ? iImageX : 0);
        // The right edge never falls left of the start: in an image column 20 wide it would be 14,
        // so it becomes 24 and the label is empty rather than reversed.
        TSI64 iRight = std::max(iLeft + iColumnW - m_iMarginRight, iX);
        a_Rect       = g_RKMakeRect(iX, iTop + m_iMarginTop, iRight, iBottom - m_iMarginBottom);
        return;
    }
    case LVIR_SELECTBOUNDS:
        // Full row selection covers the client width from 0 whatever the horizontal scroll
        // position or the widths of the columns.
        if (iColumn == 0 && (m_pOwner->GetListExStyle() & LVS_EX_FULLROWSELECT))
            a_Rect = g_RKMakeRect(0, iTop, a_Frame.W, iBottom);
        else if (iColumn == 0)
            a_Rect = g_RKMakeRect(iLeft + iImageX, iTop, iLeft + iColumnW, iBottom);
        else if (bImage)
            a_Rect = g_RKMakeRect(iLeft + iImageX, iTop, iLeft + iWidth, iBottom);
        else
            a_Rect = g_RKMakeRect(iLeft, iTop, iLeft + iWidth, iBottom);
        return;
    // LVIR_BOUNDS and every code not named above give the full cell, or the full row for the whole
    // item.
    default:
        a_Rect = g_RKMakeRect(iLeft, iTop, iLeft + iWidth, iBottom);
        return;
    }
}

TSI32 CRKReportView::SubItemAt(SFrame const & a_Frame, TSI32 a_iItem, tagPOINT a_Point, TSI32 a_iPart) const
{
    // Without columns the array is empty, the loop does not run and the answer is 0, the one
    // column there is.
    TSI32 iColumns = static_cast<TSI32>(a_Frame.arrWidth.size());
    for (TSI32 iColumn = 0; iColumn < iColumns; ++iColumn)
    {
        tagRECT Rect;
        FramePart(a_Frame, a_iItem, iColumn, Rect, a_iPart);
        if (g_RKRectContains(Rect, a_Point))
            return iColumn;
    }
    return 0;
}

void CRKReportView::GetOrigin(tagPOINT & a_Point)
{
    TSI32 iX = ScrollPosition(SB_HORZ);
    TSI32 iY = ScrollPosition(SB_VERT);
    TSI32 h  = m_iRowHeight;
    // Rounds to the nearest row, a tie going up to the earlier one. With rows of 20, a position of
    // 47 gives 40, 50 gives 40 and 51 gives 60. The horizontal position is not snapped, and the
    // bar itself keeps its own value.
    if ((m_u32Flags & FlagSnapRows) && h > 0)
    {
        TSI32 iRest = iY % h;
        iY -= iRest;
        if (iRest > h / 2)
            iY = bCPoint::WrapAdd(iY, h);
    }
    a_Point = {iX, iY};
}

void CRKReportView::GetItemRect(TSI32 a_iIndex, tagRECT & a_Rect, TSI32 a_iPart)
{
    // Each call builds a new frame and walks all the columns. Code that needs many rectangles at
    // once should make one frame and call FramePart, as Draw does.
    FramePart(MakeFrame(), a_iIndex, -1, a_Rect, a_iPart);
}

void CRKReportView::GetSubItemRect(TSI32 a_iItem, TSI32 a_iSubItem, tagRECT & a_Rect, TSI32 a_iPart)
{
    FramePart(MakeFrame(), a_iItem, a_iSubItem, a_Rect, a_iPart);
}

void CRKReportView::GetItemPosition(TSI32 a_iIndex, tagPOINT & a_Point)
{
    tagPOINT Origin;
    GetOrigin(Origin);
    a_Point = {bCPoint::WrapSub(0, Origin.x), g_RKSaturate32(static_cast<TSI64>(a_iIndex) * m_iRowHeight - Origin.y)};
}

void CRKReportView::GetViewRect(tagRECT & a_Rect)
{
    tagPOINT Origin;
    GetOrigin(Origin);
    // The origin is widened before the minus sign, because the negative of the smallest 32-bit
    // value does not fit in 32 bits.
    a_Rect = g_RKMakeRect(-static_cast<TSI64>(Origin.x), -static_cast<TSI64>(Origin.y), ContentWidth() - Origin.x,
                          static_cast<TSI64>(m_pOwner->GetItemCount()) * m_iRowHeight - Origin.y);
}

TSI32 CRKReportView::GetCountPerPage()
{
    if (m_iRowHeight <= 0)
        return 0;
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    // One row fewer than fit completely, but at least 1: a height of 130 with rows of 20 holds 6
    // and gives 5.
    return std::max(iHeight / m_iRowHeight - 1, 1);
}

TSI32 CRKReportView::HitTest(tagUI_LVHITTESTINFO & a_Info)
{
    // The results are set to a miss first, so the early returns below need to change nothing more
    // than the flags.
    a_Info.flags    = LVHT_NOWHERE;
    a_Info.iItem    = -1;
    a_Info.iSubItem = 0;
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    tagPOINT Point = a_Info.pt;
    if (Point.x < 0 || Point.x >= iWidth || Point.y < 0 || Point.y >= iHeight)
    {
        // The sides are tested before top and bottom, so a point beyond a corner reports left or
        // right.
        a_Info.flags = Point.x < 0         ? LVHT_TOLEFT
                       : Point.x >= iWidth ? LVHT_TORIGHT
                       : Point.y < 0       ? LVHT_ABOVE
                                           : LVHT_BELOW;
        return -1;
    }
    if (m_iRowHeight <= 0)
        return -1;
    SFrame Frame = MakeFrame();
    // From client to content coordinates, then to a row: y = 45 with an origin of 40 and rows of
    // 20 is 85 / 20 = row 4.
    TSI64  iRow  = (static_cast<TSI64>(Point.y) + Frame.oy) / m_iRowHeight;
    // The blank space below the last item keeps LVHT_NOWHERE.
    if (iRow < 0 || iRow >= m_pOwner->GetItemCount())
        return -1;
    TSI32   iItem = static_cast<TSI32>(iRow);
    tagRECT Rect;
    FramePart(Frame, iItem, -1, Rect, LVIR_ICON);
    if (g_RKRectContains(Rect, Point))
        a_Info.flags = LVHT_ONITEMICON;
    else
    {
        FramePart(Frame, iItem, -1, Rect, LVIR_LABEL);
        if (g_RKRectContains(Rect, Point))
            a_Info.flags = LVHT_ONITEMLABEL;
        else
        {
            // On the row, but on neither icon nor label. LVHT_ONITEM is none of the part codes
            // FramePart names, so SubItemAt compares full cells.
            a_Info.flags    = LVHT_ONITEM;
            a_Info.iSubItem = SubItemAt(Frame, iItem, Point, static_cast<TSI32>(a_Info.flags));
        }
    }
    a_Info.iItem = iItem;
    return iItem;
}

TSI32 CRKReportView::SubItemHitTest(tagUI_LVHITTESTINFO & a_Info)
{
    TSI32 iItem = HitTest(a_Info);
    if (iItem >= 0)
        a_Info.iSubItem = SubItemAt(MakeFrame(), iItem, a_Info.pt, static_cast<TSI32>(a_Info.flags));
    return iItem;
}

TSI32 CRKReportView::GetNextItem(TSI32 a_iStart, TSU32 a_u32Flags)
{
    TSI64 iCount  = m_pOwner->GetItemCount();
    // The LVNI state bits have the values of the matching LVIS bits, so they compare directly with
    // an item's state. An item must have all the requested bits; with none requested, every item
    // matches.
    TSU32 u32Mask = a_u32Flags & LVNI_STATEMASK;
    TSU32 u32Dir  = a_u32Flags & LVNI_DIRECTIONMASK;
    auto  Matches = [&](TSI64 a_iIndex)
    { return (m_pOwner->GetItemState(static_cast<TSI32>(a_iIndex)) & u32Mask) == u32Mask; };
    if (!u32Dir)
    {
        // The search begins after the start item, so -1 includes item 0. The sum is made in 64
        // bits, as the largest start index plus 1 would overflow.
        for (TSI64 i = std::max<TSI64>(static_cast<TSI64>(a_iStart) + 1, 0); i < iCount; ++i)
            if (Matches(i))
                return static_cast<TSI32>(i);
        return -1;
    }
    // LVNI_ABOVE wins when both directions are set. Left and right leave the step at 0: a row has
    // no neighbour beside it.
    TSI64 iStep = (u32Dir & LVNI_ABOVE) ? -1 : (u32Dir & LVNI_BELOW) ? 1 : 0;
    if (iStep == 0)
        return -1;
    // A negative start begins at item 0 itself. Going up from item 0 begins at -1, which ends the
    // loop at once.
    for (TSI64 i = a_iStart < 0 ? 0 : static_cast<TSI64>(a_iStart) + iStep; i >= 0 && i < iCount; i += iStep)
        if (Matches(i))
            return static_cast<TSI32>(i);
    return -1;
}

bool CRKReportView::EnsureVisible(TSI32 a_iIndex, bool a_bPartialOk)
{
    tagRECT Rect;
    GetItemRect(a_iIndex, Rect, LVIR_BOUNDS);
    TSI32 iWidth = 0, iHeight = 0;
    GetClientSize(iWidth, iHeight);
    // With partial visibility allowed, just a row entirely outside the client area scrolls.
    bool bScroll = a_bPartialOk ? (Rect.bottom <= 0 || Rect.top >= iHeight) : (Rect.top < 0 || Rect.bottom >= iHeight);
    if (bScroll)
    {
        tagPOINT Origin;
        GetOrigin(Origin);
        // A row above the top edge is brought to the top: origin 40 and top -20 give 20. One below
        // is brought to the bottom edge: origin 0, bottom 160 and height 130 give 30.
        TSI64 iPosition = Rect.top < 0 ? static_cast<TSI64>(Origin.y) + Rect.top
                                       : static_cast<TSI64>(Origin.y) + Rect.bottom - iHeight;
        if ((m_u32Flags & FlagSnapRows) && m_iRowHeight > 0)
            iPosition += iPosition % m_iRowHeight;
        SetScrollPosition(SB_VERT, iPosition);
    }
    return true;
}

void CRKReportView::MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32)
{
    // Both measures, 0 and 1, use the same element, so the A and B sizes are equal in this view.
    MeasureFont(a_pDC, CRKListCtrl::ElementReportText, a_Size);
}

void CRKReportView::MeasureImage(CRKDC *, SRKViewSize & a_Size)
{
    a_Size = ImageListSize(LVSIL_SMALL);
}

void CRKReportView::ComputeMetrics(CRKDC *)
{
    // The taller of text and image sets the row: a text height of 13 and a 16 high icon give
    // max(13, 1 + 16) = 17. Without an image list the image side is 1.
    TSI64 iText  = static_cast<TSI64>(m_iMarginTop) + m_iMarginBottom + m_iTextHeightA;
    TSI64 iImage = static_cast<TSI64>(m_ImageGap.y) + m_ImageOffset.y + m_ImageSize.cy;
    m_iRowHeight = g_RKSaturate32(std::max(iText, iImage));
}

void CRKReportView::ComputeScrollInfo(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iCount, tagUI_SCROLLINFO & a_Horz,
                                      tagUI_SCROLLINFO & a_Vert)
{
    if (FullRecordsWhenEmpty(a_iWidth, a_iHeight, a_iCount, a_Horz, a_Vert))
        return;
    TSI64 h     = m_iRowHeight;
    // Unless partial rows count, the page is cut to whole rows: 130 with rows of 20 gives 120. The
    // test for h <= 0 also keeps the division from failing.
    TSI64 iPage = (m_u32Flags & FlagPartialRows) || h <= 0 ? a_iHeight : a_iHeight / h * h;
    ContentRecord(a_Vert, static_cast<TSI64>(a_iCount) * h, iPage);
    ContentRecord(a_Horz, ContentWidth(), a_iWidth);
}

bool CRKReportView::OnHScroll(TSU32 a_u32Code, TSU32, CRKWnd * a_pBar)
{
    return StepLine(a_u32Code, a_pBar, m_iRowHeight / 2);
}

bool CRKReportView::OnVScroll(TSU32 a_u32Code, TSU32, CRKWnd * a_pBar)
{
    // At least 1, so that the bar still moves when no row height has been measured.
    return StepLine(a_u32Code, a_pBar, std::max(m_iRowHeight, 1));
}

void CRKReportView::Draw(CRKDC * a_pDC)
{
    TSI64 iCount = m_pOwner->GetItemCount();
    if (iCount <= 0 || m_iRowHeight <= 0)
        return;
    SFrame Frame  = MakeFrame();
    TSI64  h      = Frame.h;
    TSI64  iFirst = std::max<TSI64>(Frame.oy / h, 0);
    // A height of 130 with rows of 20 draws 6 rows, or 7 when partial rows count.
    TSI64  iRows  = Frame.H / h + ((m_u32Flags & FlagPartialRows) && Frame.H % h ? 1 : 0);
    TSI64  iLast  = std::min(iFirst + iRows - 1, iCount - 1);
    // Happens when the client area is lower than one row and partial rows do not count, or when
    // the origin lies past the last item.
    if (iLast < iFirst)
        return;
    if (m_pOwner->IsOwnerDraw())
    {
        // The owner draws complete items, so the column shade, the texts and the focus below are
        // left out. Both indices are below the 32-bit item count, so the casts lose nothing.
        DrawOwnerItems(a_pDC, static_cast<TSI32>(iFirst), static_cast<TSI32>(iLast));
        return;
    }

    // The shade of the selected column.
    TSI32 iSelected = m_pOwner->GetSelectedColumn();
    // The selected column may be -1 or no longer exist in the header; both are ruled out before it
    // is used as an index.
    if (iSelected >= 0 && static_cast<std::size_t>(iSelected) < Frame.arrWidth.size() && Frame.Width(iSelected) > 0)
    {
        TSI64 iLeft = Frame.Left(iSelected) - Frame.ox, iRight = iLeft + Frame.Width(iSelected);
        if (iRight > 0 && iLeft < Frame.W)
        {
            // Drawn before the rows, over the full client height, so that the texts and icons lie
            // on top of it.
            bCRect Shade(g_RKMakeRect(iLeft, 0, iRight, Frame.H));
            a_pDC->DrawElement(m_pOwner->GetElementAt(CRKListCtrl::ElementSelectedColumn), 2, &Shade, RK_UNTINTED);
        }
    }

    // The columns inside the client width, in display order (column 0
    // alone, over the client width, without columns).
    std::vector<TSI32> arrVisible;
    // arrOrder is empty in this case, so column 0 is not added twice.
    if (!Frame.bColumns)
        arrVisible.push_back(0);
    for (TSI32 iColumn : Frame.arrOrder)
    {
        TSI64 iLeft = Frame.Left(iColumn) - Frame.ox;
        if (iLeft + Frame.Width(iColumn) > 0 && iLeft < Frame.W)
            arrVisible.push_back(iColumn);
    }
    if (arrVisible.empty())
        return;
    CRKHeader *        pHeader = m_pOwner->GetHeader();
    IRKGuiImageList2 * pSmall  = m_pOwner->GetImageList(LVSIL_SMALL);
    CRKElement *       pText0  = m_pOwner->GetElementAt(CRKListCtrl::ElementReportText);
    CRKElement *       pText   = m_pOwner->GetElementAt(CRKListCtrl::ElementReportSubText);
    // Runs parallel to arrVisible: entry i is the format of arrVisible[i]. It is built once here
    // rather than for each row.
    std::vector<TSU32> arrFormat;
    for (TSI32 iColumn : arrVisible)
        arrFormat.push_back(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                            CRKHeader::TextAlignment(pHeader ? pHeader->GetItemFormat(iColumn) : 0));
    for (TSI64 iRow = iLast; iRow >= iFirst; --iRow)
    {
        TSI32 iItem  = static_cast<TSI32>(iRow);
        TSI32 iState = m_pOwner->DrawState(iItem);
        TSI32 iFront = arrVisible.front();
        if (HasColumnImage(iFront) && pSmall)
        {
            TSI32 iImage = m_pOwner->GetSubItemImage(iItem, iFront);
            // An image index of -1 means the item has no image; the label keeps its indent all the
            // same.
            if (iImage != -1)
            {
                tagRECT Icon;
                FramePart(Frame, iItem, iFront, Icon, LVIR_ICON);
                bCRect Box(Icon);
                a_pDC->DrawImage(pSmall, iImage, &Box, RK_UNTINTED, 0x200);
            }
        }
        for (std::size_t i = 0; i < arrVisible.size(); ++i)
        {
            TSI32   iColumn = arrVisible[i];
            tagRECT Label;
            FramePart(Frame, iItem, iColumn, Label, LVIR_LABEL);
            // Cut at the client's edge so that the ellipsis of a long text falls inside the
            // visible part of the column.
            Label.right = static_cast<TSI32>(std::min<TSI64>(Label.right, Frame.W));
            bCRect Box(Label);
            a_pDC->DrawElementText(iColumn == 0 ? pText0 : pText, iState, &Box,
                                   m_pOwner->GetSubItemText(iItem, iColumn).GetText(), arrFormat[i]);
        }
    }
    TSI32 iHot = m_pOwner->GetHotItem();
    // The first row is never negative, so a hot item of -1 fails this test.
    if (iHot >= iFirst && iHot <= iLast)
    {
        tagRECT Focus;
        // Sub-item 0, not the whole item: the focus then starts after the image in column 0,
        // wherever that column is shown, or covers the client width under full row selection.
        FramePart(Frame, iHot, 0, Focus, LVIR_SELECTBOUNDS);
        bCRect Box(Focus);
        a_pDC->DrawElementFocus(pText0, &Box);
    }
}
