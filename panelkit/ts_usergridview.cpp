// The user grid view: cells whose margins, image and label areas, sizes,
// alignment and line counts come from one record of the control's user.

#include <algorithm>
#include <climits>
#include <vector>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_listgeometry.h"
#include "panelkit/ts_listview.h"

namespace
{

    // Each edge moves inward by its own inset: {0, 0, 100, 50} with insets {4, 2, 4, 2} gives {4,
    // 2, 96, 48}. The sums run in 64 bits and are cut to 32, so extreme insets cannot wrap round.
    // Insets wider than the rectangle leave right below left, and nothing here puts that straight.
    tagRECT Inset(tagRECT const & a_Rect, tagRECT const & a_Inset)
    {
        return {g_RKSaturate32(static_cast<TSI64>(a_Rect.left) + a_Inset.left),
                g_RKSaturate32(static_cast<TSI64>(a_Rect.top) + a_Inset.top),
                g_RKSaturate32(static_cast<TSI64>(a_Rect.right) - a_Inset.right),
                g_RKSaturate32(static_cast<TSI64>(a_Rect.bottom) - a_Inset.bottom)};
    }

    // DT_RIGHT or DT_CENTER for a right- or centre-aligned header column.
    TSU32 ColumnAlignment(CRKListCtrl * a_pOwner, TSI32 a_iColumn)
    {
        CRKHeader * pHeader = a_pOwner->GetHeader();
        // Without a header the answer is DT_LEFT, which is zero and so adds nothing where
        // DrawLabel joins it to the record's format bits.
        return pHeader ? CRKHeader::TextAlignment(pHeader->GetItemFormat(a_iColumn)) : DT_LEFT;
    }
} // namespace

void CRKUserGridView::MeasureText(CRKDC * a_pDC, SRKViewSize & a_Size, TSI32 a_iWhich)
{
    // Zero measures the item's text, any other value the sub-items' text. DrawLabel draws with the
    // same two elements, so a change of one here must be made there too, or the heights no longer
    // fit the text.
    MeasureFont(a_pDC, a_iWhich ? CRKListCtrl::ElementTileLines : CRKListCtrl::ElementMeasure, a_Size);
}

void CRKUserGridView::MeasureImage(CRKDC *, SRKViewSize & a_Size)
{
    // With both sizes fixed the image list is not asked at all.
    if ((m_u32Style & StyleFixedImageWidth) && (m_u32Style & StyleFixedImageHeight))
    {
        a_Size = {m_iFixedImageWidth, m_iFixedImageHeight};
        return;
    }
    a_Size    = ImageListSize(LVSIL_NORMAL);
    // The floor of 4 holds for a width that comes from the image list. A fixed width set below
    // replaces it, even a smaller one.
    a_Size.cx = std::max(a_Size.cx, 4);
    if (m_u32Style & StyleFixedImageWidth)
        a_Size.cx = m_iFixedImageWidth;
    if (m_u32Style & StyleFixedImageHeight)
        a_Size.cy = m_iFixedImageHeight;
}

// Works from m_ImageSize, m_iCharWidthA and the two text heights, so those must be current before
// this runs. Width and height are settled separately: a fixed size comes first, then zero for a
// collapsed view, then the sum of the parts.
void CRKUserGridView::ComputeCellSize(CRKDC *, SRKViewSize & a_Size)
{
    bool  bCollapsed = (m_u32Style & StyleCollapsed) != 0;
    bool  bNoLabel   = (m_u32Style & StyleNoLabel) != 0;
    // In 64 bits, as the sums below mix record values that may be large. With margins 2 and 2,
    // image insets 1 and 1, an image 32 wide and characters 6 wide, the cell is 4 + 2 + 32 + 120 =
    // 158 wide.
    TSI64 iw = m_ImageSize.cx, ih = m_ImageSize.cy;
    if (m_u32Style & StyleFixedCellWidth)
        a_Size.cx = m_iFixedCellWidth;
    else if (bCollapsed)
        a_Size.cx = 0;
    else
        a_Size.cx = g_RKSaturate32(static_cast<TSI64>(m_CellMargin.left) + m_CellMargin.right + m_ImageInset.left +
                                   m_ImageInset.right + iw + (bNoLabel ? 0 : 20 * static_cast<TSI64>(m_iCharWidthA)));
    if (m_u32Style & StyleFixedCellHeight)
        a_Size.cy = m_iFixedCellHeight;
    else if (bCollapsed)
        a_Size.cy = 0;
    else
    {
        TSI64 iLabel = 0;
        if (!bNoLabel)
        {
            iLabel = static_cast<TSI64>(m_LabelInset.top) + m_LabelInset.bottom;
            // A negative line count adds nothing, so it cannot make the label shorter than its
            // insets.
            if (m_iItemTextLines >= 0)
                iLabel += static_cast<TSI64>(m_iItemTextLines) * m_iTextHeightA;
            // Each product is cut to 32 bits before the next, so that no
            // line count of the record overflows.
            if (m_iSubItemLines >= 0)
                iLabel +=
                    static_cast<TSI64>(g_RKSaturate32(static_cast<TSI64>(m_iSubItemLines) * m_iSubItemTextLines)) *
                    m_iTextHeightB;
        }
        // The label stands beside the image, so the widths add up but the taller of the two sets
        // the height. A label of 46 beside an image area of 34, with margins 2 and 2, gives a cell
        // 50 high.
        TSI64 iImage = ih + m_ImageInset.top + m_ImageInset.bottom;
        a_Size.cy =
            g_RKSaturate32(static_cast<TSI64>(m_CellMargin.top) + m_CellMargin.bottom + std::max(iImage, iLabel));
    }
}

// a_Rect comes in as the whole cell and goes out as the part asked for. The item's index is not
// used, since one record describes all cells. A part other than icon or label gets the cell less
// its margin.
void CRKUserGridView::GetPartRect(TSI32, tagRECT & a_Rect, TSI32 a_iPart)
{
    tagRECT Inner      = Inset(a_Rect, m_CellMargin);
    bool    bCollapsed = (m_u32Style & StyleCollapsed) != 0;
    TSI64   iImageArea = static_cast<TSI64>(m_ImageSize.cx) + m_ImageInset.left + m_ImageInset.right;
    if (a_iPart == LVIR_ICON)
    {
        // A collapsed view skips this split, so image and label share the whole inner area.
        // Otherwise, for a cell from 0 to 158 with margin 2 and an image area of 34, the image
        // takes 2 to 36 and the label 36 to 156, each before its own inset.
        if (!bCollapsed)
            Inner.right = g_RKSaturate32(Inner.left + iImageArea);
        a_Rect = Inset(Inner, m_ImageInset);
    }
    else if (a_iPart == LVIR_LABEL)
    {
        if (!bCollapsed)
            Inner.left = g_RKSaturate32(Inner.left + iImageArea);
        a_Rect = Inset(Inner, m_LabelInset);
    }
    else
        a_Rect = Inner;
}

void CRKUserGridView::DrawIcon(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    IRKGuiImageList2 * pList = m_pOwner->GetImageList(LVSIL_NORMAL);
    if ((m_u32Style & StyleNoImage) || !pList)
        return;
    TSI64 iw = m_ImageSize.cx, ih = m_ImageSize.cy;
    TSI64 iWidth  = static_cast<TSI64>(a_Rect.right) - a_Rect.left,
          iHeight = static_cast<TSI64>(a_Rect.bottom) - a_Rect.top;
    bCRect Box(a_Rect);
    // Bit 0x10 stretches the image over the whole area and makes the alignment bits below it
    // meaningless.
    bool   bStretch = (m_u32ImageAlign & 0x10) != 0;
    if (!bStretch)
    {
        TSI64 iX = a_Rect.left, iY = a_Rect.top;
        // The low two bits place the image across: 1 centres, 2 sets it to the right, 0 and 3
        // leave it at the left. In an area 100 wide, an image of 32 is centred at offset 34. One
        // wider than the area gets a negative offset and sticks out on both sides.
        switch (m_u32ImageAlign & 0x3)
        {
        case 1:
            iX += (iWidth - iw) / 2;
            break;
        case 2:
            iX = a_Rect.right - iw;
            break;
        default:
            break;
        }
        // The next two bits do the same downwards: 4 centres, 8 sets the image to the bottom, and
        // 0 and 12 leave it at the top.
        switch (m_u32ImageAlign & 0xC)
        {
        case 4:
            iY += (iHeight - ih) / 2;
            break;
        case 8:
            iY = a_Rect.bottom - ih;
            break;
        default:
            break;
        }
        Box = bCRect(g_RKSaturate32(iX), g_RKSaturate32(iY), g_RKSaturate32(iX + iw), g_RKSaturate32(iY + ih));
    }
    TSU32 u32Flags = bStretch ? RK_DEFAULT_DRAW_FLAGS : 0x200;
    // An item without an image (-1) still gets its overlay below, drawn in the same box.
    TSI32 iImage   = m_pOwner->GetSubItemImage(a_iIndex, 0);
    if (iImage != -1)
        a_pDC->DrawImage(pList, iImage, &Box, RK_UNTINTED, u32Flags);
    // An overlay number in the state's bits 8-11 draws that overlay image on
    // top.
    TSI32 iOverlay      = static_cast<TSI32>((m_pOwner->GetItemState(a_iIndex) & LVIS_OVERLAYMASK) >> 8);
    TSI32 iOverlayImage = iOverlay != 0 ? pList->GetOverlayImage(iOverlay) : -1;
    if (iOverlayImage >= 0)
        a_pDC->DrawImage(pList, iOverlayImage, &Box, RK_UNTINTED, u32Flags);
}

void CRKUserGridView::DrawLabel(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    if (m_u32Style & StyleNoLabel)
        return;
    TSI32 iState = m_pOwner->DrawState(a_iIndex);
    // Line captures this by reference and moves it down after each text, so the order of the calls
    // is the order of the lines from top to bottom.
    TSI64 iTop   = a_Rect.top;
    auto  Line   = [&](TSI32 a_iSubItem, TSI64 a_iHeight, TSI32 a_iLines, TSU32 a_u32Format, TSI32 a_iElement)
    {
        // Fewer than two lines draw as a single line, more wrap at words. The alignment is that of
        // the header column belonging to the sub-item, though the texts stand below each other
        // here.
        TSU32 u32Format =
            (a_iLines < 2 ? DT_SINGLELINE : DT_WORDBREAK) | a_u32Format | ColumnAlignment(m_pOwner, a_iSubItem);
        bCRect Box(a_Rect.left, g_RKSaturate32(iTop), a_Rect.right, g_RKSaturate32(iTop + a_iHeight));
        a_pDC->DrawElementText(m_pOwner->GetElementAt(a_iElement), iState, &Box,
                               m_pOwner->GetSubItemText(a_iIndex, a_iSubItem).GetText(), u32Format);
        iTop += a_iHeight;
    };
    // A count or text height of zero gives no height; the item's text is then skipped and the
    // sub-items start at the top of the area.
    TSI64 iItemHeight = static_cast<TSI64>(m_iItemTextLines) * m_iTextHeightA;
    if (iItemHeight > 0)
        Line(0, iItemHeight, m_iItemTextLines, m_u32ItemFormat, CRKListCtrl::ElementMeasure);
    // Lines past the item's sub-items or below the label would show
    // nothing: the count from the record cannot make the loop run longer
    // than the item has sub-items.
    TSI64 iSubHeight = static_cast<TSI64>(m_iSubItemTextLines) * m_iTextHeightB;
    if (iSubHeight <= 0)
        return;
    // Sub-item 0 is the item's own text, hence the loop from 1 and the count less one. With 5
    // lines in the record and a sub-item count of 3, sub-items 1 and 2 are drawn. A line that
    // starts above the bottom edge is drawn even if it does not fit whole.
    TSI64 iLast = std::min<TSI64>(m_iSubItemLines, m_pOwner->GetSubItemCount(a_iIndex) - 1);
    for (TSI64 i = 1; i <= iLast && iTop < a_Rect.bottom; ++i)
        Line(g_RKSaturate32(i), iSubHeight, m_iSubItemTextLines, m_u32SubItemFormat, CRKListCtrl::ElementTileLines);
}

void CRKUserGridView::DrawOverlay(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    // The hot item alone is marked, with the focus drawing of the element that also draws its
    // text.
    if (a_iIndex != m_pOwner->GetHotItem())
        return;
    bCRect Box(a_Rect);
    a_pDC->DrawElementFocus(m_pOwner->GetElementAt(CRKListCtrl::ElementMeasure), &Box);
}

bool CRKUserGridView::GetUserGridViewInfo(tagUI_LVUSERGRIDINFO * a_pInfo)
{
    if (!a_pInfo)
        return false;
    // The mask picks the groups to fill in; fields of the other groups keep what the caller had in
    // them.
    TSU32 u32Mask = a_pInfo->mask;
    // The low half comes from m_u32Style and the high half from the grid flags: style 0x0005 with
    // grid flags 0x2 reads 0x00020005. SetUserGridViewInfo splits the word the same way.
    if (u32Mask & LVUGIF_STYLE)
        a_pInfo->style = (m_u32Style & 0xFFFF) | (GetGridFlags() << 16);
    if (u32Mask & LVUGIF_ALIGN)
        a_pInfo->uImageAlign = m_u32ImageAlign;
    if (u32Mask & LVUGIF_FORMAT)
    {
        a_pInfo->uItemFormat    = m_u32ItemFormat;
        a_pInfo->uSubItemFormat = m_u32SubItemFormat;
    }
    if (u32Mask & LVUGIF_CELLSIZE)
    {
        // A size that is not fixed is answered with the one in effect, so the caller can get back
        // another value than it once stored.
        a_pInfo->cxCell = (m_u32Style & StyleFixedCellWidth) ? m_iFixedCellWidth : m_CellSize.cx;
        a_pInfo->cyCell = (m_u32Style & StyleFixedCellHeight) ? m_iFixedCellHeight : m_CellSize.cy;
    }
    if (u32Mask & LVUGIF_IMAGESIZE)
    {
        a_pInfo->cxImage = (m_u32Style & StyleFixedImageWidth) ? m_iFixedImageWidth : m_ImageSize.cx;
        a_pInfo->cyImage = (m_u32Style & StyleFixedImageHeight) ? m_iFixedImageHeight : m_ImageSize.cy;
    }
    if (u32Mask & LVUGIF_MARGIN)
        a_pInfo->rcCellMargin = m_CellMargin;
    if (u32Mask & LVUGIF_IMAGEINSET)
        a_pInfo->rcImageInset = m_ImageInset;
    if (u32Mask & LVUGIF_LABELINSET)
        a_pInfo->rcLabelInset = m_LabelInset;
    if (u32Mask & LVUGIF_LINES)
    {
        a_pInfo->cSubItemLines     = m_iSubItemLines;
        a_pInfo->cItemTextLines    = m_iItemTextLines;
        a_pInfo->cSubItemTextLines = m_iSubItemTextLines;
    }
    return true;
}

bool CRKUserGridView::SetUserGridViewInfo(tagUI_LVUSERGRIDINFO const * a_pInfo)
{
    if (!a_pInfo)
        return false;
    TSU32 u32Mask = a_pInfo->mask;
    if (u32Mask & LVUGIF_CELLSIZE)
    {
        // Stored even while the style does not fix the size; the numbers count from the moment the
        // matching style bit is set.
        m_iFixedCellWidth  = a_pInfo->cxCell;
        m_iFixedCellHeight = a_pInfo->cyCell;
    }
    if (u32Mask & LVUGIF_IMAGESIZE)
    {
        m_iFixedImageWidth  = a_pInfo->cxImage;
        m_iFixedImageHeight = a_pInfo->cyImage;
    }
    if (u32Mask & LVUGIF_MARGIN)
        m_CellMargin = a_pInfo->rcCellMargin;
    if (u32Mask & LVUGIF_IMAGEINSET)
        m_ImageInset = a_pInfo->rcImageInset;
    if (u32Mask & LVUGIF_LABELINSET)
        m_LabelInset = a_pInfo->rcLabelInset;
    if (u32Mask & LVUGIF_ALIGN)
        m_u32ImageAlign = a_pInfo->uImageAlign;
    if (u32Mask & LVUGIF_FORMAT)
    {
        m_u32ItemFormat    = a_pInfo->uItemFormat;
        m_u32SubItemFormat = a_pInfo->uSubItemFormat;
    }
    if (u32Mask & LVUGIF_LINES)
    {
        m_iSubItemLines     = a_pInfo->cSubItemLines;
        m_iItemTextLines    = a_pInfo->cItemTextLines;
        m_iSubItemTextLines = a_pInfo->cSubItemTextLines;
    }
    // The style goes last, so SetGridFlags runs when the other groups of the record are already in
    // place.
    if (u32Mask & LVUGIF_STYLE)
    {
        m_u32Style = a_pInfo->style;
        SetGridFlags(a_pInfo->style >> 16);
    }
    return true;
}
