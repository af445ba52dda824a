/*
 * Keeps a row of column headings that can be clicked, dragged and resized, and draws them. Items
 * are stored by index in m_arrItems, while m_arrOrder lists those indexes from left to right, so
 * an index names an item and a position tells where it stands. Messages enter at WindowProc, which
 * passes them to the item, order and geometry methods; hit testing, item rectangles and painting
 * shift their results by the parent's horizontal scroll position. Mouse input moves a press state
 * between none, pressed, dragging and tracking and reports to the owner through Notify. The owner
 * may change the items while it is being notified, so indexes and references taken before a
 * notification may be stale after it.
 */
#include "panelkit/ts_header.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_controltext.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_listgeometry.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wndclass.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    // Ties the class name "Header" to the creation of CRKHeader objects; g_RKGetHeaderClass hands
    // out the one instance.
    class CRKHeaderClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CRKHeader>(); }
        bCString GetName() override { return bCString("Header"); }
    };

    // Message words carry 32-bit values on the platform the messages come from.
    TSI32 Int(std::uintptr_t a_Value)
    {
        // The cast to 32 unsigned bits drops the upper half of a 64-bit word first, so a word of
        // 0x00000000FFFFFFFF arrives as -1 and fails the index checks instead of becoming a huge
        // positive number.
        return static_cast<TSI32>(static_cast<TSU32>(a_Value));
    }

} // namespace

TSU32 CRKHeader::TextAlignment(TSI32 a_iFormat)
{
    // The format word also carries bits other than the justification, so it is masked before the
    // comparison. Anything that is neither right nor centre counts as left.
    switch (a_iFormat & HDF_JUSTIFYMASK)
    {
    case HDF_RIGHT:
        return DT_RIGHT;
    case HDF_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

CRKWndClass * g_RKGetHeaderClass()
{
    // Created on the first call and never deleted, so the pointer stays valid for the rest of the
    // process.
    static CRKWndClass * s_pClass = new CRKHeaderClass();
    return s_pClass;
}

// An index of -1 means no item, for the hot and the pressed item alike; 0 would name the first
// item.
CRKHeader::CRKHeader()
    : m_iLeftMargin(5), m_iRightMargin(5), m_iHotItem(-1), m_iPressedItem(-1), m_PressPoint{0, 0}, m_iPressState(0),
      m_u32Style(0), m_u64Changes(0)
{
}

CRKWndClass * CRKHeader::GetWndClass()
{
    return g_RKGetHeaderClass();
}

TSU32 CRKHeader::GetStyle()
{
    // The low 16 style bits belong to the control and are kept here; they are merged into whatever
    // the base class reports.
    return CRKWnd::GetStyle() | (m_u32Style & 0xFFFF);
}

void CRKHeader::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    m_u32Style = a_u32Style & 0xFFFF;
}

bool CRKHeader::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    // The base class goes first and may already report a change. A difference in the low word can
    // only turn the answer to true, never back to false.
    bool  bChanged = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    TSU32 u32Low   = a_u32Style & 0xFFFF;
    if (u32Low != m_u32Style)
    {
        m_u32Style = u32Low;
        bChanged   = true;
    }
    return bChanged;
}

void CRKHeader::SetHiddenStyle(bool a_bHidden)
{
    // Switches the one bit directly, without passing through ApplyStyleChange. Layout reads the
    // hidden state when it works out the height.
    m_u32Style = a_bHidden ? (m_u32Style | HDS_HIDDEN) : (m_u32Style & ~HDS_HIDDEN);
}

bool CRKHeader::InitElements()
{
    CRKWnd::InitElements();
    // The array must have its full size before the elements are set up by index. The item
    // element's height of 20 is what Layout and OnPaint use, and the divider element's width of 25
    // is the grab zone in HitTestPoint.
    m_arrElements.resize(ElementCount);
    m_arrElements[ElementItem].SetSize(0, 20);
    m_arrElements[ElementItem].SetTextFormat(DT_VCENTER);
    m_arrElements[ElementDivider].SetSize(25, 0);
    return true;
}

void CRKHeader::InitDefaultLook()
{
    CRKWnd::InitDefaultLook();
    for (TSI32 iIndex : {ElementItem, ElementDivider})
        if (CRKElement * pElement = GetElementAt(iIndex))
        {
            SetElementFrameControl(*pElement, DFC_BUTTON, DFCS_BUTTONPUSH);
            MarkFrameControlStates(*pElement);
            SetElementFocusRect(*pElement);
        }
}

// ---------------------------------------------------------------------------
// Items and order
// ---------------------------------------------------------------------------

TSI32 CRKHeader::GetItemWidth(TSI32 a_iIndex) const
{
    // An invalid index gives 0, so callers can add widths up without checking first.
    return IsValidIndex(a_iIndex) ? m_arrItems[static_cast<std::size_t>(a_iIndex)].m_iWidth : 0;
}

TSI32 CRKHeader::GetItemFormat(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrItems[static_cast<std::size_t>(a_iIndex)].m_iFormat : 0;
}

bCUnicodeString CRKHeader::GetItemText(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrItems[static_cast<std::size_t>(a_iIndex)].m_strText : bCUnicodeString();
}

TSI64 CRKHeader::GetItemOffset(TSI32 a_iIndex) const
{
    // Adds the widths of the items displayed before this one, in 64 bits so that large widths do
    // not overflow. With the order {2, 0, 1} and widths 10, 20 and 30 for items 0, 1 and 2, item 0
    // starts at 30 and item 1 at 40. An index that is not in the order gives the total width.
    TSI64 iLeft = 0;
    for (TSI32 iItem : m_arrOrder)
    {
        if (iItem == a_iIndex)
            break;
        iLeft += GetItemWidth(iItem);
    }
    return iLeft;
}

TSI64 CRKHeader::GetTotalWidth() const
{
    TSI64 iTotal = 0;
    for (SItem const & Item : m_arrItems)
        iTotal += Item.m_iWidth;
    return iTotal;
}

TSI32 CRKHeader::OrderPosition(TSI32 a_iIndex) const
{
    // The reverse of HDM_ORDERTOINDEX. An index that is missing from the order is answered as its
    // own position.
    auto It = std::find(m_arrOrder.begin(), m_arrOrder.end(), a_iIndex);
    return It == m_arrOrder.end() ? a_iIndex : static_cast<TSI32>(It - m_arrOrder.begin());
}

TSI32 CRKHeader::GetScrollOffset()
{
    CRKWnd * pOwner = GetParentWnd();
    if (!pOwner)
        return 0;
    // The header keeps no scroll position of its own; the parent's horizontal bar is asked each
    // time. No parent, or a failed query, counts as not scrolled.
    tagUI_SCROLLINFO Info = {sizeof(tagUI_SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return pOwner->GetScrollInfo(SB_HORZ, &Info) ? Info.nPos : 0;
}

template <class R> void CRKHeader::WriteFields(TSI32 a_iIndex, R const & a_Item)
{
    // The index is not checked here; InsertItem and SetItem do that first. Fields whose mask bit
    // is clear keep their value.
    SItem & Item = m_arrItems[static_cast<std::size_t>(a_iIndex)];
    if (a_Item.mask & HDI_FORMAT)
        Item.m_iFormat = a_Item.fmt;
    if (a_Item.mask & HDI_IMAGE)
        Item.m_iImage = a_Item.iImage;
    if (a_Item.mask & HDI_WIDTH)
        Item.m_iWidth = a_Item.cxy;
    if (a_Item.mask & HDI_LPARAM)
        Item.m_lParam = a_Item.lParam;
    if (a_Item.mask & HDI_TEXT)
        g_RKStoreText(Item.m_strText, a_Item.pszText);
    if (a_Item.mask & HDI_ORDER)
    {
        // The item ends at display position iOrder; the others keep their
        // order around it.
        TSI32 iTarget  = a_Item.iOrder;
        // Removing before inserting makes iOrder the final position. With the order {0, 1, 2, 3},
        // moving item 0 to position 2 first leaves {1, 2, 3} and then gives {1, 2, 0, 3}. A target
        // outside the order, or equal to the current position, changes nothing.
        TSI32 iCurrent = OrderPosition(a_iIndex);
        TSI32 iSize    = static_cast<TSI32>(m_arrOrder.size());
        if (iTarget >= 0 && iTarget < iSize && iCurrent < iSize && iTarget != iCurrent)
        {
            m_arrOrder.erase(m_arrOrder.begin() + iCurrent);
            m_arrOrder.insert(m_arrOrder.begin() + iTarget, a_iIndex);
        }
    }
}

template <class R> TSI32 CRKHeader::InsertItem(TSI32 a_iIndex, R const * a_pItem)
{
    // A negative index is refused, but one past the end appends: inserting at 99 into three items
    // makes item 3, and 3 is the answer.
    if (!a_pItem || a_iIndex < 0)
        return -1;
    TSI32 iCount = GetItemCount();
    TSI32 iIndex = a_iIndex < iCount ? a_iIndex : iCount;
    m_arrItems.insert(m_arrItems.begin() + iIndex, SItem());
    // DeleteItem compares this counter across its notification to learn whether items were
    // inserted or removed meanwhile.
    ++m_u64Changes;
    // Entries naming the items that moved up follow them.
    for (TSI32 & iEntry : m_arrOrder)
        if (iEntry >= iIndex)
            ++iEntry;
    // The new item starts at the right end. It must be in the order before WriteFields runs,
    // because HDI_ORDER looks up its current position. Inserting at 0 with the order {1, 0} shifts
    // the entries to {2, 1} and then gives {2, 1, 0}.
    m_arrOrder.push_back(iIndex);
    WriteFields(iIndex, *a_pItem);
    return iIndex;
}

bool CRKHeader::DeleteItem(TSI32 a_iIndex)
{
    if (!IsValidIndex(a_iIndex))
        return false;
    // Ending a press can run owner code, and members are still used afterwards, so the window is
    // held for the whole call.
    CRKWndHold Self(this);
    TSU64      u64Before = m_u64Changes;
    if (m_iPressState != PressNone)
        EndPress(true);
    // The owner changed the items when it was told: the index may name
    // another item now.
    if (m_u64Changes != u64Before)
        return false;
    // Counted before the arrays change. The order loses its entry and the higher entries move
    // down: deleting item 1 from {2, 0, 1} leaves {2, 0} and then {1, 0}, which matches the
    // shortened item array.
    ++m_u64Changes;
    m_arrOrder.erase(std::remove(m_arrOrder.begin(), m_arrOrder.end(), a_iIndex), m_arrOrder.end());
    for (TSI32 & iEntry : m_arrOrder)
        if (iEntry > a_iIndex)
            --iEntry;
    m_arrItems.erase(m_arrItems.begin() + a_iIndex);
    // Remembered indexes follow the items that moved down: a hot item 3 becomes 2 when item 1
    // goes, and the deleted item itself becomes -1.
    for (TSI32 * piIndex : {&m_iHotItem, &m_iPressedItem})
    {
        if (*piIndex == a_iIndex)
            *piIndex = -1;
        else if (*piIndex > a_iIndex)
            --*piIndex;
    }
    return true;
}

template <class R> bool CRKHeader::GetItem(TSI32 a_iIndex, R * a_pItem) const
{
    if (!a_pItem || !IsValidIndex(a_iIndex))
        return false;
    SItem const & Item = m_arrItems[static_cast<std::size_t>(a_iIndex)];
    if (a_pItem->mask & HDI_FORMAT)
        a_pItem->fmt = Item.m_iFormat;
    if (a_pItem->mask & HDI_IMAGE)
        a_pItem->iImage = Item.m_iImage;
    if (a_pItem->mask & HDI_WIDTH)
        a_pItem->cxy = Item.m_iWidth;
    if (a_pItem->mask & HDI_LPARAM)
        a_pItem->lParam = Item.m_lParam;
    // When the text cannot be copied the call fails, but the fields handled above have already
    // been written to the record; the order field has not.
    if ((a_pItem->mask & HDI_TEXT) && !g_RKCopyText(Item.m_strText, a_pItem->pszText, a_pItem->cchTextMax))
        return false;
    if (a_pItem->mask & HDI_ORDER)
        a_pItem->iOrder = OrderPosition(a_iIndex);
    return true;
}

template <class R> bool CRKHeader::SetItem(TSI32 a_iIndex, R const * a_pItem)
{
    if (!a_pItem || !IsValidIndex(a_iIndex))
        return false;
    WriteFields(a_iIndex, *a_pItem);
    return true;
}

// The template bodies stand in this file, so the 8-bit and wide record forms used elsewhere are
// instantiated here. A further record type needs its own lines.
template TSI32 CRKHeader::InsertItem(TSI32, tagUI_HDITEMA const *);
template TSI32 CRKHeader::InsertItem(TSI32, tagUI_HDITEMW const *);
template bool  CRKHeader::GetItem(TSI32, tagUI_HDITEMA *) const;
template bool  CRKHeader::GetItem(TSI32, tagUI_HDITEMW *) const;
template bool  CRKHeader::SetItem(TSI32, tagUI_HDITEMA const *);
template bool  CRKHeader::SetItem(TSI32, tagUI_HDITEMW const *);

bool CRKHeader::GetOrderArray(TSI64 a_iCount, TSI32 * a_piOrder) const
{
    // The count must match exactly; a smaller buffer is not partly filled. A null array is
    // accepted only when there are no items.
    if (a_iCount != GetItemCount() || (a_iCount > 0 && !a_piOrder))
        return false;
    std::copy(m_arrOrder.begin(), m_arrOrder.end(), a_piOrder);
    return true;
}

bool CRKHeader::SetOrderArray(TSI64 a_iCount, TSI32 const * a_piOrder)
{
    if (a_iCount != GetItemCount() || (a_iCount > 0 && !a_piOrder))
        return false;
    // The whole array is checked before anything is stored, so a refused call leaves the old order
    // untouched. Each index must occur exactly once: for three items {2, 0, 1} passes, while {0,
    // 0, 1} and {0, 1, 3} fail. OnPaint relies on this when it indexes m_arrItems with order
    // entries unchecked.
    std::vector<bool> arrSeen(static_cast<std::size_t>(a_iCount), false);
    for (TSI64 i = 0; i < a_iCount; ++i)
    {
        TSI32 iEntry = a_piOrder[i];
        if (iEntry < 0 || iEntry >= a_iCount || arrSeen[static_cast<std::size_t>(iEntry)])
            return false;
        arrSeen[static_cast<std::size_t>(iEntry)] = true;
    }
    m_arrOrder.assign(a_piOrder, a_piOrder + a_iCount);
    return true;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

bool CRKHeader::Layout(tagUI_HDLAYOUT * a_pLayout)
{
    // Answers the place the header would take at the top of the given rectangle. Only the position
    // record is written; the rectangle is left as it is.
    if (!a_pLayout || !a_pLayout->prc || !a_pLayout->pwpos)
        return false;
    tagRECT const & Rect    = *a_pLayout->prc;
    TSI64           iHeight = 0;
    if (!IsHidden())
    {
        iHeight = GetElementHeight(ElementItem);
        if (HasBorder())
            iHeight += static_cast<TSI64>(GetBorderTop()) + GetBorderBottom();
    }
    // The height is limited to the space available and later to at least 0: a 20 high header in a
    // rectangle 12 high gets 12, and in one whose bottom lies above its top it gets 0.
    iHeight              = std::min(iHeight, static_cast<TSI64>(Rect.bottom) - Rect.top);
    a_pLayout->pwpos->x  = Rect.left;
    a_pLayout->pwpos->y  = Rect.top;
    a_pLayout->pwpos->cx = bCPoint::WrapSub(Rect.right, Rect.left);
    a_pLayout->pwpos->cy = g_RKSaturate32(std::max<TSI64>(iHeight, 0));
    return true;
}

TSI32 CRKHeader::GetLayoutHeight()
{
    // The bottom of INT_MAX leaves the height practically unlimited, so the answer is the header's
    // natural height, or 0 when hidden or when the layout fails.
    tagRECT        Rect = {0, 0, 0, INT_MAX};
    tagWINDOWPOS   Pos  = {};
    tagUI_HDLAYOUT Request{&Rect, &Pos};
    return Send(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&Request)) ? Pos.cy : 0;
}

TSI32 CRKHeader::HitTestPoint(TSI32 a_iX, TSI32 a_iY, TSU32 & a_u32Flags)
{
    tagRECT Client;
    GetClientRect(Client);
    // Points outside the client area are sorted out first, and the horizontal test wins: a point
    // both left of and above the header reports only HHT_TOLEFT.
    if (a_iX < 0 || a_iX >= Client.right)
    {
        a_u32Flags = a_iX < 0 ? HHT_TOLEFT : HHT_TORIGHT;
        return -1;
    }
    if (a_iY < 0 || a_iY >= Client.bottom)
    {
        a_u32Flags = a_iY < 0 ? HHT_ABOVE : HHT_BELOW;
        return -1;
    }
    TSI64 iZone = GetElementWidth(ElementDivider);
    // Turns the client coordinate into one that counts from the left end of the first item, the
    // same origin iEdge uses.
    TSI64 iX    = static_cast<TSI64>(a_iX) + GetScrollOffset();
    TSI64 iEdge = 0;
    for (std::size_t Position = 0; Position < m_arrOrder.size(); ++Position)
    {
        TSI32 iItem = m_arrOrder[Position];
        iEdge += GetItemWidth(iItem);
        // The zone lies around the item's right edge. With a zone of 25 and an edge at 100 it runs
        // from 87 to 112, both included, so it reaches into the next item. The divider is tested
        // before the item's body, and the first match from the left wins.
        if (iEdge + iZone / 2 - iZone <= iX && iX <= iEdge + iZone / 2)
        {
            // A narrow item behind the divider is reached through it.
            if (Position + 1 < m_arrOrder.size() && GetItemWidth(m_arrOrder[Position + 1]) < iZone / 2)
            {
                // Without this, an item dragged down to width 0 could not be widened again,
                // because the zone of the item before it covers its own. With a zone of 25 this
                // applies to following items narrower than 12.
                a_u32Flags = HHT_ONDIVIDER | HHT_ONDIVOPEN;
                return m_arrOrder[Position + 1];
            }
            a_u32Flags = HHT_ONDIVIDER;
            return iItem;
        }
        if (iX < iEdge)
        {
            a_u32Flags = HHT_ONHEADER;
            return iItem;
        }
    }
    // Inside the client area but to the right of the last item and its divider zone.
    a_u32Flags = HHT_NOWHERE;
    return -1;
}

bool CRKHeader::GetItemRect(TSI32 a_iIndex, tagRECT * a_pRect)
{
    if (!a_pRect || !IsValidIndex(a_iIndex))
        return false;
    tagRECT Client;
    GetClientRect(Client);
    // Unlike the drawn boxes, which use the item element's height, the rectangle reaches down to
    // the client bottom. The left side can be negative when the header is scrolled.
    TSI64 iLeft = GetItemOffset(a_iIndex) - GetScrollOffset();
    *a_pRect    = {g_RKSaturate32(iLeft), 0, g_RKSaturate32(iLeft + GetItemWidth(a_iIndex)), Client.bottom};
    return true;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

LRESULT CRKHeader::Notify(TSI32 a_iCode, TSI32 a_iItem, tagUI_HDITEMW * a_pItem)
{
    // The record lives on the stack, so the owner can use it only during the notification. The
    // item pointer is null except where a caller passes one.
    tagUI_NMHEADERW Record = {};
    Record.iItem           = a_iItem;
    Record.iButton         = 0;
    Record.pitem           = a_pItem;
    return SendNotify(&Record.hdr, a_iCode);
}

void CRKHeader::ReleaseCapture()
{
    CRKGuiModule2 * pModule = GetModule();
    // Capture that has passed to another window is left alone.
    if (pModule && pModule->GetCapture() == this)
        pModule->SetCapture(nullptr);
}

void CRKHeader::EndPress(bool a_bNotify)
{
    // The state is copied and cleared before the owner hears anything. If the owner deletes an
    // item from within the notification, DeleteItem finds no press running and does not end it a
    // second time.
    TSI32 iState   = std::exchange(m_iPressState, PressNone);
    TSI32 iPressed = std::exchange(m_iPressedItem, -1);
    m_PressPoint   = {0, 0};
    ReleaseCapture();
    if (!a_bNotify)
        return;
    // A press that never became a drag or a resize ends silently here; WM_LBUTTONUP decides
    // whether it was a click.
    if (iState == PressDragging)
        Notify(HDN_ENDDRAG, iPressed);
    else if (iState == PressTracking)
        Notify(HDN_ENDTRACKW, iPressed);
}

bool CRKHeader::CanFocus()
{
    // A header that is a non-client child of its parent never takes the focus.
    return !IsNonClientChild() && CRKWnd::CanFocus();
}

bool CRKHeader::OnKeyMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM)
{
    // The one key combination claimed is the numeric keypad's plus with either Control key down;
    // other keys are answered false. The high bit, 0x8000, says that a key is down at this moment.
    if (a_u32Message != WM_KEYDOWN || a_wParam != VK_ADD)
        return false;
    PlatformServices & S = g_GetPlatformServices();
    return ((S.GetAsyncKeyState(VK_LCONTROL) | S.GetAsyncKeyState(VK_RCONTROL)) & 0x8000) != 0;
}

bool CRKHeader::OnMouseMessage(TSU32 a_u32Message, WPARAM, LPARAM a_lParam)
{
    // Several branches notify the owner and then go on, so the window is held until the method
    // returns.
    CRKWndHold Self(this);
    TSI32      iX       = GET_X_LPARAM(a_lParam);
    TSI32      iY       = GET_Y_LPARAM(a_lParam);
    TSU32      u32Flags = 0;
    TSI32      iHit     = HitTestPoint(iX, iY, u32Flags);
    // Updated on each mouse message, also to -1 off the items. OnPaint compares it with the
    // pressed item to see whether the pointer is still over it.
    m_iHotItem          = iHit;
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
        if (CRKGuiModule2 * pModule = GetModule())
            pModule->SetCapture(this);
        // A press beside the items is kept as well, with the item -1: it holds the capture, but
        // moves are ignored and releasing it sends no click.
        m_PressPoint   = {iX, iY};
        m_iPressedItem = iHit;
        if (u32Flags & HHT_ONDIVIDER)
        {
            m_iPressState = PressTracking;
            Notify(HDN_BEGINTRACKW, iHit);
        }
        else
            m_iPressState = PressPressed;
        return true;
    case WM_MOUSEMOVE:
        if (m_iPressState == PressNone || m_iPressedItem < 0)
            return false;
        if (m_iPressState == PressPressed)
        {
            // Only horizontal movement counts, measured from where the button went down. With a
            // drag metric of 4 and a press at 100, moving to 103 changes nothing, while 104 or 96
            // starts the drag. The order is not changed here; the owner is told of the start and
            // the end.
            TSI64 iMoved = static_cast<TSI64>(iX) - m_PressPoint.x;
            if (std::abs(iMoved) >= g_GetPlatformServices().GetSystemMetrics(SM_CXDRAG))
            {
                m_iPressState = PressDragging;
                Notify(HDN_BEGINDRAG, m_iPressedItem);
            }
        }
        else if (m_iPressState == PressTracking && IsValidIndex(m_iPressedItem))
        {
            // The width follows the pointer step by step, so the press point moves along: a width
            // of 80 pressed at 200 becomes 90 at 210 and 85 at 205. The validity check above is
            // needed because the owner may have removed items since the press. The reference is
            // not used after Notify, which could invalidate it by changing the items.
            SItem & Item  = m_arrItems[static_cast<std::size_t>(m_iPressedItem)];
            Item.m_iWidth = g_RKSaturate32(std::max<TSI64>(0, static_cast<TSI64>(Item.m_iWidth) + iX - m_PressPoint.x));
            m_PressPoint.x       = iX;
            tagUI_HDITEMW Record = {};
            Record.mask          = HDI_WIDTH;
            Record.cxy           = Item.m_iWidth;
            Notify(HDN_TRACKW, m_iPressedItem, &Record);
        }
        return true;
    case WM_LBUTTONUP:
    {
        // EndPress resets both members, so they are copied first. A click needs a press that never
        // turned into a drag or a resize, and a release over the same item. No notification has
        // been sent before the click in that case, so the index still fits.
        TSI32 iState   = m_iPressState;
        TSI32 iPressed = m_iPressedItem;
        EndPress(true);
        if (iState == PressPressed && iPressed >= 0 && iHit == iPressed)
            Notify(HDN_ITEMCLICKW, iPressed);
        return true;
    }
    case WM_LBUTTONDBLCLK:
        // A double click on an item's body is not consumed. On a divider the item reported may be
        // the narrow one behind it, as HitTestPoint decides.
        if (!(u32Flags & HHT_ONDIVIDER))
            return false;
        Notify(HDN_DIVIDERDBLCLICKW, iHit);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

bool CRKHeader::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Gives callers without a result pointer a place to write to, so that the cases below need no
    // null test.
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    // The same word serves as an item index, a display position or an array count, depending on
    // the message.
    TSI32 iIndex = Int(a_wParam);
    switch (a_u32Message)
    {
    case HDM_GETITEMCOUNT:
        *a_pResult = GetItemCount();
        return true;
    case HDM_INSERTITEMA:
        *a_pResult = InsertItem(iIndex, reinterpret_cast<tagUI_HDITEMA const *>(a_lParam));
        return true;
    case HDM_INSERTITEMW:
        *a_pResult = InsertItem(iIndex, reinterpret_cast<tagUI_HDITEMW const *>(a_lParam));
        return true;
    case HDM_DELETEITEM:
        *a_pResult = DeleteItem(iIndex) ? 1 : 0;
        return true;
    case HDM_GETITEMA:
        *a_pResult = GetItem(iIndex, reinterpret_cast<tagUI_HDITEMA *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_GETITEMW:
        *a_pResult = GetItem(iIndex, reinterpret_cast<tagUI_HDITEMW *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_SETITEMA:
        *a_pResult = SetItem(iIndex, reinterpret_cast<tagUI_HDITEMA const *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_SETITEMW:
        *a_pResult = SetItem(iIndex, reinterpret_cast<tagUI_HDITEMW const *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_LAYOUT:
        *a_pResult = Layout(reinterpret_cast<tagUI_HDLAYOUT *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_HITTEST:
    {
        auto * pInfo = reinterpret_cast<tagUI_HDHITTESTINFO *>(a_lParam);
        if (!pInfo)
        {
            *a_pResult = -1;
            return true;
        }
        TSU32 u32Flags = 0;
        // The record is filled in for misses too, with item -1 and the flag that tells on which
        // side the point lies.
        pInfo->iItem   = HitTestPoint(pInfo->pt.x, pInfo->pt.y, u32Flags);
        pInfo->flags   = u32Flags;
        *a_pResult     = pInfo->iItem;
        return true;
    }
    case HDM_GETITEMRECT:
        *a_pResult = GetItemRect(iIndex, reinterpret_cast<tagRECT *>(a_lParam)) ? 1 : 0;
        return true;
    // Turns a display position into an item index, or -1 outside the order.
    case HDM_ORDERTOINDEX:
        *a_pResult = iIndex >= 0 && iIndex < static_cast<TSI32>(m_arrOrder.size())
                         ? m_arrOrder[static_cast<std::size_t>(iIndex)]
                         : -1;
        return true;
    case HDM_GETORDERARRAY:
        *a_pResult = GetOrderArray(iIndex, reinterpret_cast<TSI32 *>(a_lParam)) ? 1 : 0;
        return true;
    case HDM_SETORDERARRAY:
        *a_pResult = SetOrderArray(iIndex, reinterpret_cast<TSI32 const *>(a_lParam)) ? 1 : 0;
        return true;
    // These are answered with 0 and consumed, so they do not reach the base class.
    case HDM_SETIMAGELIST:
    case HDM_GETIMAGELIST:
    case HDM_CREATEDRAGIMAGE:
    case HDM_SETHOTDIVIDER:
    case HDM_SETBITMAPMARGIN:
    case HDM_GETBITMAPMARGIN:
    case HDM_SETFILTERCHANGETIMEOUT:
    case HDM_EDITFILTER:
    case HDM_CLEARFILTER:
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
        *a_pResult = 0;
        return true;
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void CRKHeader::OnPaint(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    // The element count is checked because the element pointer is used below without a null test.
    if (pDC && GetElementCount() >= ElementCount)
    {
        CRKGuiModule2 * pModule  = GetModule();
        CRKElement *    pElement = GetElementAt(ElementItem);
        tagRECT         Client;
        GetClientRect(Client);
        TSI64 iHeight  = pElement->GetHeight();
        bool  bHovered = pModule && pModule->GetHover() == this;
        // Starts left of the client area by the scroll offset. Scrolled by 30 with widths 20 and
        // 50, the first item spans -30 to -10 and is skipped, and the second spans -10 to 40 and
        // is drawn.
        TSI64 iLeft    = -static_cast<TSI64>(GetScrollOffset());
        for (TSI32 iItem : m_arrOrder)
        {
            // The remaining items lie further right. Leaving here also keeps the strip after the
            // loop from being drawn, as no room is left for it.
            if (iLeft >= Client.right)
                break;
            TSI64 iRight = iLeft + GetItemWidth(iItem);
            if (iRight > 0)
            {
                // State 3 is for a disabled header, 2 for the pressed item under the pointer, and
                // 1 for the pressed item after the pointer left it or for a hovered item with no
                // press running. While a divider is dragged the items stay in state 0, so nothing
                // flickers as the pointer crosses them.
                TSI32 iState = 0;
                if (!HasEnabledFlag())
                    iState = 3;
                else if (m_iPressState == PressTracking)
                    iState = 0;
                else if (iItem == m_iPressedItem)
                    iState = m_iHotItem == m_iPressedItem ? 2 : 1;
                else if (iItem == m_iHotItem && m_iPressState == PressNone && bHovered)
                    iState = 1;
                bCRect Box(g_RKSaturate32(iLeft), 0, g_RKSaturate32(iRight), g_RKSaturate32(iHeight));
                pDC->DrawElement(pElement, iState, &Box, RK_UNTINTED);
                bCRect        Text(g_RKSaturate32(iLeft + m_iLeftMargin), 0, g_RKSaturate32(iRight - m_iRightMargin),
                                   g_RKSaturate32(iHeight));
                SItem const & Item = m_arrItems[static_cast<std::size_t>(iItem)];
                pDC->DrawElementText(pElement, iState, &Text, Item.m_strText.GetText(),
                                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | TextAlignment(Item.m_iFormat));
            }
            iLeft = iRight;
        }
        // Fills the space right of the last item with the item element in state 3. The left side
        // is raised to 0 for the case that scrolling has moved the items out on the left.
        if (iLeft < Client.right)
        {
            bCRect Rest(g_RKSaturate32(std::max<TSI64>(iLeft, 0)), 0, Client.right, g_RKSaturate32(iHeight));
            pDC->DrawElement(pElement, 3, &Rest, RK_UNTINTED);
        }
    }
    // The base class paints last, over the items, and also when the elements are missing.
    CRKWnd::OnPaint(a_pDC);
}
