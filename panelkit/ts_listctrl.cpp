// The list control's items, columns, groups and messages. Input, the
// header's place and painting are in ts_listctrlinput.cpp.

#include "panelkit/ts_listctrl.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <tuple>
#include <utility>

#include "bedrock/math/ts_color.h"
#include "panelkit/ts_controltext.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wndclass.h"

namespace
{
    // The entry for the name "ListCtrl" in the window class scheme: it makes new CRKListCtrl
    // objects. g_RKGetListCtrlClass hands out one shared instance, so it holds no state of its
    // own.
    class CRKListCtrlClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CRKListCtrl>(); }
        bCString GetName() override { return bCString("ListCtrl"); }
    };

    // Message words carry 32-bit values on the platform the messages come from.
    TSI32 Int(std::uintptr_t a_Value)
    {
        // Goes through 32 unsigned bits first, so that the upper half of a 64-bit word is dropped:
        // a wParam of 0xFFFFFFFF becomes -1, the index that means "none" or "append" in many of
        // the messages.
        return static_cast<TSI32>(static_cast<TSU32>(a_Value));
    }

    LRESULT Bool(bool a_bValue)
    {
        return a_bValue ? 1 : 0;
    }

    bool IsCallbackText(void const * a_pText)
    {
        // The callback marker is a number in the place of a pointer. It is compared as an integer
        // and must be recognised before anything reads characters through it, as WriteItem and
        // MatchItem do.
        return reinterpret_cast<std::intptr_t>(a_pText) == LPSTR_TEXTCALLBACK;
    }

    // The numbers of the list-view range that are answered 0 and do nothing:
    // colours, callback mask, positions, scrolling, redraw, arranging, label
    // editing, drag images, work areas, hover time, tool tips, background
    // images, insert marks, group metrics, outline colour, id mapping.
    bool IsAnsweredZero(TSU32 a_u32Message)
    {
        // Pairs of first and last number, both included. WindowProc asks this table after its own
        // cases and ViewMessage have passed, so an entry here has no effect on a number that one
        // of them handles.
        static constexpr TSU32 s_au32Ranges[][2] = {
            {0x1000, 0x1001}, {0x100A, 0x100B}, {0x100F, 0x100F}, {0x1014, 0x1018}, {0x1021, 0x1021}, {0x1023, 0x1026},
            {0x102A, 0x102A}, {0x1031, 0x1031}, {0x1034, 0x1034}, {0x103E, 0x103F}, {0x1041, 0x1041}, {0x1044, 0x1048},
            {0x104A, 0x104A}, {0x104E, 0x104E}, {0x1075, 0x1076}, {0x108A, 0x108B}, {0x108D, 0x108D}, {0x109B, 0x109C},
            {0x109E, 0x109E}, {0x10A6, 0x10AB}, {0x10AD, 0x10AD}, {0x10AF, 0x10AF}, {0x10B0, 0x10B1}, {0x10B3, 0x10B5},
        };
        // A plain scan in which the first fitting range decides: 0x1015 is not inside the first
        // three pairs but lies between 0x1014 and 0x1018, so it is answered 0.
        for (auto const & Range : s_au32Ranges)
            if (a_u32Message >= Range[0] && a_u32Message <= Range[1])
                return true;
        return false;
    }

    bCUnicodeString const & EmptyText()
    {
        // The object is made on first use and not deleted, so the reference that GetSubItemText
        // returns for a missing item stays valid, even while other static objects are being
        // destroyed at exit.
        static bCUnicodeString const * s_pEmpty = new bCUnicodeString();
        return *s_pEmpty;
    }

    // The header record that goes with a column record, and its messages.
    template <class C> struct SHeaderOf;
    // Ties the narrow column record to the narrow header record and its three message numbers. The
    // column templates pick both from here, so a record cannot be sent with a message of the other
    // character width.
    template <> struct SHeaderOf<tagUI_LVCOLUMNA>
    {
        using Record                  = tagUI_HDITEMA;
        static constexpr TSU32 Insert = HDM_INSERTITEMA;
        static constexpr TSU32 Get    = HDM_GETITEMA;
        static constexpr TSU32 Set    = HDM_SETITEMA;
    };
    // The wide counterpart. A new member here needs its partner in the narrow one, since
    // InsertColumn, GetColumn and SetColumn are instantiated for both.
    template <> struct SHeaderOf<tagUI_LVCOLUMNW>
    {
        using Record                  = tagUI_HDITEMW;
        static constexpr TSU32 Insert = HDM_INSERTITEMW;
        static constexpr TSU32 Get    = HDM_GETITEMW;
        static constexpr TSU32 Set    = HDM_SETITEMW;
    };

    // A column's format as the header keeps it: alignment 0, 1 or 2 (3
    // counts as left) and the image flags.
    TSI32 HeaderFormat(TSI32 a_iFormat)
    {
        // The two low bits are a number and not separate flags. A format of 3 plus the image flag
        // therefore comes out as 0 plus the image flag; bits outside the alignment and the two
        // image flags are dropped.
        TSI32 iAlign = a_iFormat & LVCFMT_JUSTIFYMASK;
        if (iAlign == LVCFMT_JUSTIFYMASK)
            iAlign = LVCFMT_LEFT;
        return iAlign | (a_iFormat & (LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT));
    }

    // Translates the fields that the column's mask names and builds the header's mask alongside.
    // The same call serves reading: the mask then tells the header what to fill in, and the text
    // pointer leads it to the caller's buffer.
    template <class C, class H> void ColumnToHeader(C const & a_Column, H & a_Header)
    {
        // The callers pass an uninitialised record, so it is zeroed first; the mask is put
        // together with |= and would otherwise start from garbage.
        a_Header = H{};
        if (a_Column.mask & LVCF_FMT)
        {
            a_Header.mask |= HDI_FORMAT;
            a_Header.fmt = HeaderFormat(a_Column.fmt);
        }
        if (a_Column.mask & LVCF_IMAGE)
        {
            a_Header.mask |= HDI_IMAGE;
            a_Header.iImage = a_Column.iImage;
        }
        if (a_Column.mask & LVCF_WIDTH)
        {
            a_Header.mask |= HDI_WIDTH;
            a_Header.cxy = a_Column.cx;
        }
        if (a_Column.mask & LVCF_SUBITEM)
        {
            a_Header.mask |= HDI_LPARAM;
            // The sub-item number travels in the header item's lParam, and HeaderToColumn takes it
            // back from there.
            a_Header.lParam = a_Column.iSubItem;
        }
        if (a_Column.mask & LVCF_TEXT)
        {
            a_Header.mask |= HDI_TEXT;
            // The pointer is handed on, not the text. For GetColumn this is the caller's own
            // buffer.
            a_Header.pszText    = a_Column.pszText;
            a_Header.cchTextMax = a_Column.cchTextMax;
        }
    }

    // The way back after a header read. It goes by the column's own mask and leaves other fields
    // as the caller had them. Text needs no step here, because the record sent to the header
    // already pointed at the caller's buffer.
    template <class C, class H> void HeaderToColumn(H const & a_Header, C & a_Column)
    {
        if (a_Column.mask & LVCF_FMT)
            a_Column.fmt = HeaderFormat(a_Header.fmt);
        if (a_Column.mask & LVCF_IMAGE)
            a_Column.iImage = a_Header.iImage;
        if (a_Column.mask & LVCF_WIDTH)
            a_Column.cx = a_Header.cxy;
        if (a_Column.mask & LVCF_SUBITEM)
            a_Column.iSubItem = static_cast<TSI32>(a_Header.lParam);
    }

    // A stable merge sort of the positions. Whatever the compare function
    // answers, every access stays within the array and the sort ends after
    // at most n log n comparisons.
    template <class F> void MergeSort(std::vector<TSI32> & a_arrItems, F a_Compare)
    {
        std::size_t         Count = a_arrItems.size();
        std::vector<TSI32>  arrBuffer(Count);
        std::vector<TSI32> *pFrom = &a_arrItems, *pTo = &arrBuffer;
        // Merges runs bottom up, each pass doubling the sorted width and writing into the other
        // array. Five positions take the widths 1, 2 and 4, so three passes.
        for (std::size_t Width = 1; Width < Count; Width *= 2)
        {
            for (std::size_t Start = 0; Start < Count; Start += 2 * Width)
            {
                // Both ends are cut to the array. With five positions and width 1 the last round
                // starts at 4 and has Middle and End at 5: the right run is empty and the lone
                // position is copied over.
                std::size_t Middle = std::min(Start + Width, Count);
                std::size_t End    = std::min(Start + 2 * Width, Count);
                std::size_t i = Start, j = Middle, k = Start;
                // On a tie (an answer of 0) the left run goes first, which is what makes the sort
                // stable. The bounds are tested before the function is called, so an inconsistent
                // function can spoil the order but not the indices.
                while (i < Middle && j < End)
                    (*pTo)[k++] = a_Compare((*pFrom)[i], (*pFrom)[j]) <= 0 ? (*pFrom)[i++] : (*pFrom)[j++];
                while (i < Middle)
                    (*pTo)[k++] = (*pFrom)[i++];
                while (j < End)
                    (*pTo)[k++] = (*pFrom)[j++];
            }
            std::swap(pFrom, pTo);
        }
        // After an odd number of passes the result lies in the buffer, as with the three passes
        // for five positions, and is swapped into the caller's vector. After an even number it is
        // already there.
        if (pFrom != &a_arrItems)
            a_arrItems.swap(*pFrom);
    }
} // namespace

CRKWndClass * g_RKGetListCtrlClass()
{
    // Made on the first call and kept until the process ends, so the pointer can be held without
    // counting.
    static CRKWndClass * s_pClass = new CRKListCtrlClass();
    return s_pClass;
}

// The column slots start at 1, so that an item has a place for its own text even before a column
// exists. No view is chosen yet: m_pView stays null until SetView runs, which is why the code that
// uses it tests it.
CRKListCtrl::CRKListCtrl()
    : m_iColumnSlots(1), m_bGroupView(false), m_apImageLists{nullptr, nullptr, nullptr}, m_iSelectedColumn(-1),
      m_bLayoutDirty(false), m_iHot(-1), m_iPressed(-1), m_PressPoint{0, 0}, m_iPressState(PressNone),
      m_iPressedButton(-1), m_iSelected(-1), m_pHeader(nullptr), m_IconView(this), m_SmallIconView(this),
      m_ListView(this), m_ReportView(this), m_TileView(this), m_UserGridView(this), m_pView(nullptr), m_u32Style(0),
      m_u32ListExStyle(0), m_u64Changes(0)
{
    // The header object exists from the start, so that columns can be kept
    // before (or without) its window; NcCreate makes the window.
    m_pHeader = g_RKNewObject<CRKHeader>();
    // The control's own reference to the header, given back in the destructor.
    m_pHeader->AddRef();
}

CRKListCtrl::~CRKListCtrl()
{
    // The member is emptied before the release, so that anything the release sets off finds a null
    // header instead of one that is going away. The image lists are treated in the same way.
    if (CRKHeader * pHeader = std::exchange(m_pHeader, nullptr))
        pHeader->Release();
    for (IRKGuiImageList2 *& pList : m_apImageLists)
        if (IRKGuiImageList2 * p = std::exchange(pList, nullptr))
            p->Release();
}

CRKWndClass * CRKListCtrl::GetWndClass()
{
    return g_RKGetListCtrlClass();
}

TSU32 CRKListCtrl::GetStyle()
{
    // The list-view style bits are the low 16 bits, kept in m_u32Style by ApplyCreateStyle and
    // ApplyStyleChange; they are added to what the frame reports.
    return CRKFrame::GetStyle() | (m_u32Style & 0xFFFF);
}

// Empties the control while its window still exists. The owner is told first, with the items still
// in place, so that it can read them while it handles the notification. The frame's own teardown
// comes last.
void CRKListCtrl::OnDestroy()
{
    // The owner may drop its reference while it handles the notification; the hold keeps the
    // object alive until this method is done.
    CRKWndHold Self(this);
    NotifyItem(LVN_DELETEALLITEMS, -1);
    m_arrItems.clear();
    // Counted as a change of the table, so that a call further up the stack notices. If the window
    // is destroyed from inside the notification of DeleteItem, that method compares the counter
    // and does not touch the emptied vector.
    ++m_u64Changes;
    m_iSelected = m_iHot = m_iPressed = -1;
    // The destructor runs the same loop. As the slots are set to null here, a list is not released
    // twice.
    for (IRKGuiImageList2 *& pList : m_apImageLists)
        if (IRKGuiImageList2 * p = std::exchange(pList, nullptr))
            p->Release();
    MarkLayoutDirty();
    CRKFrame::OnDestroy();
}

bool CRKListCtrl::InitElements()
{
    CRKFrame::InitElements();
    // The frame has set up its elements by now; this makes room for the list's own, so the indices
    // used below are within the vector.
    m_arrElements.resize(ElementCount);
    bCFloatAlphaColor const Grey(0.5f, 0.5f, 0.5f, 1.0f);
    for (TSI32 iIndex : {ElementReportSubText, ElementTileLines})
        SetElementColour(m_arrElements[static_cast<std::size_t>(iIndex)], Grey);
    for (TSI32 iIndex : {ElementMeasure, ElementTileLines})
        m_arrElements[static_cast<std::size_t>(iIndex)].SetTextFormat(DT_VCENTER);
    return true;
}

void CRKListCtrl::InitDefaultLook()
{
    CRKFrame::InitDefaultLook();
    // Without the full set of elements the lookups below could not be relied on, so the colours
    // are left alone.
    if (GetElementCount() < ElementCount)
        return;
    // State 1 is hot and state 2 is selected, the numbers that DrawState returns. A change of the
    // numbering has to be made in both places.
    auto Colours = [this](TSI32 a_iIndex, bCFloatAlphaColor const & a_Hot, bCFloatAlphaColor const & a_Selected)
    {
        CRKElement * pElement = GetElementAt(a_iIndex);
        pElement->SetStateColour(1, bCByteAlphaColor(a_Hot));
        pElement->SetStateColour(2, bCByteAlphaColor(a_Selected));
    };
    for (TSI32 iIndex : {ElementIconLabel, ElementListLabel, ElementReportText, ElementSmallIconLabel, ElementMeasure})
        Colours(iIndex, bCFloatAlphaColor(0.2f, 0.2f, 1.0f, 1.0f), bCFloatAlphaColor(1.0f, 0.2f, 0.2f, 1.0f));
    for (TSI32 iIndex : {ElementReportSubText, ElementTileLines})
        Colours(iIndex, bCFloatAlphaColor(0.1f, 0.1f, 0.5f, 1.0f), bCFloatAlphaColor(0.5f, 0.1f, 0.1f, 1.0f));
    GetElementAt(ElementSelectedColumn)->SetDrawFlags(0xFFFFFF);
}

// ---------------------------------------------------------------------------
// What the views read
// ---------------------------------------------------------------------------

TSI32 CRKListCtrl::GetSubItemCount(TSI32 a_iIndex) const
{
    // The count is taken from the item and not from m_iColumnSlots. A missing item counts as 0, so
    // the range tests in the sub-item getters cover a bad item index too.
    return IsValidItem(a_iIndex)
               ? static_cast<TSI32>(m_arrItems[static_cast<std::size_t>(a_iIndex)].m_arrSubItems.size())
               : 0;
}

bCUnicodeString const & CRKListCtrl::GetSubItemText(TSI32 a_iIndex, TSI32 a_iSubItem) const
{
    if (a_iSubItem < 0 || a_iSubItem >= GetSubItemCount(a_iIndex))
        return EmptyText();
    // A reference into the item table: it does not survive an insertion, deletion or sort, so it
    // should not be held across a notification.
    return m_arrItems[static_cast<std::size_t>(a_iIndex)].m_arrSubItems[static_cast<std::size_t>(a_iSubItem)].m_strText;
}

TSI32 CRKListCtrl::GetSubItemImage(TSI32 a_iIndex, TSI32 a_iSubItem) const
{
    if (a_iSubItem < 0 || a_iSubItem >= GetSubItemCount(a_iIndex))
        return -1;
    return m_arrItems[static_cast<std::size_t>(a_iIndex)].m_arrSubItems[static_cast<std::size_t>(a_iSubItem)].m_iImage;
}

TSU32 CRKListCtrl::GetItemState(TSI32 a_iIndex) const
{
    return IsValidItem(a_iIndex) ? m_arrItems[static_cast<std::size_t>(a_iIndex)].m_u32State : 0;
}

LPARAM CRKListCtrl::GetItemParam(TSI32 a_iIndex) const
{
    return IsValidItem(a_iIndex) ? m_arrItems[static_cast<std::size_t>(a_iIndex)].m_lParam : 0;
}

std::vector<TSU32> const * CRKListCtrl::GetTileColumns(TSI32 a_iIndex) const
{
    // Null for a missing item, an empty vector for an item without tile columns. The pointer leads
    // into the table and goes stale when items are added, removed or sorted.
    return IsValidItem(a_iIndex) ? &m_arrItems[static_cast<std::size_t>(a_iIndex)].m_arrTileColumns : nullptr;
}

IRKGuiImageList2 * CRKListCtrl::GetImageList(TSI32 a_iKind) const
{
    // The kinds from LVSIL_NORMAL to LVSIL_STATE are used directly as indices into the three
    // slots, so the range test must stay in front.
    return a_iKind >= LVSIL_NORMAL && a_iKind <= LVSIL_STATE ? m_apImageLists[a_iKind] : nullptr;
}

// One number per item, by priority: disabled (3) beats selected (2), which beats hot (1), and the
// rest is 0. In a disabled control all items get 3, and an item that is both selected and hot
// shows as selected.
TSI32 CRKListCtrl::DrawState(TSI32 a_iIndex)
{
    if (!HasEnabledFlag())
        return 3;
    // The test for a non-negative index is needed because -1 stands for "none" in m_iSelected and
    // m_iHot and would otherwise match an index of -1.
    if (a_iIndex >= 0 && a_iIndex == m_iSelected)
        return 2;
    if (a_iIndex >= 0 && a_iIndex == m_iHot)
        return 1;
    return 0;
}

// The views are members of the control, so the pointer stays valid as long as the control does and
// is not released. An unknown number gives the icon view, so the result is not null.
CRKListCtrlView * CRKListCtrl::GetViewOfType(TSI32 a_iType)
{
    switch (a_iType)
    {
    case LV_VIEW_DETAILS:
        return &m_ReportView;
    case LV_VIEW_SMALLICON:
        return &m_SmallIconView;
    case LV_VIEW_LIST:
        return &m_ListView;
    case LV_VIEW_TILE:
        return &m_TileView;
    case LV_VIEW_USERGRID:
        return &m_UserGridView;
    default:
        return &m_IconView;
    }
}

// Brings the layout up to date before positions are used. True also comes back when nothing was
// dirty, even without a view, so callers test m_pView as well. False means that there is no view
// or that its layout failed.
bool CRKListCtrl::LayoutIfDirty(CRKDC * a_pDC)
{
    if (!m_bLayoutDirty)
        return true;
    if (!m_pView)
        return false;
    CRKWndHold Self(this);
    // Setting the scroll bars may show or hide one and change the client
    // area, which dirties the layout again: a few passes settle it.
    for (TSI32 iPass = 0; iPass < 3 && m_bLayoutDirty; ++iPass)
    {
        // Cleared before the call and not after it: whatever marks the layout dirty during the
        // pass sets the flag again, and the loop sees it. After three passes the loop ends even if
        // the flag is set once more.
        m_bLayoutDirty = false;
        if (!m_pView->Layout(a_pDC))
        {
            // A failed layout stays due, so the next caller tries again.
            m_bLayoutDirty = true;
            return false;
        }
    }
    return true;
}

// The caller owns the result and must call Release on it. It can be null, for instance without a
// module, and the measuring code then goes without text widths.
CRKDC * CRKListCtrl::MakeClientDC()
{
    CRKGuiModule2 * pModule = GetModule();
    return pModule ? pModule->MakeDC(this, DCX_CACHE) : nullptr;
}

void CRKListCtrl::SendDrawItem(CRKDC * a_pDC, TSI32 a_iIndex, tagRECT const & a_Rect)
{
    tagUI_DRAWITEMSTRUCT Record = {};
    Record.CtlType              = ODT_LISTVIEW;
    Record.CtlID                = GetDlgCtrlID();
    Record.itemID               = static_cast<TSU32>(a_iIndex);
    Record.itemAction           = ODA_DRAWENTIRE;
    Record.itemState            = static_cast<TSU32>(DrawState(a_iIndex));
    // The cast to the interface comes first, because that is the address by which windows are
    // known here; WindowProc compares hwndFrom against the same cast.
    Record.hwndItem             = reinterpret_cast<HWND>(static_cast<IRKGuiWnd2 *>(this));
    Record.hDC                  = reinterpret_cast<HDC>(static_cast<IRKGuiDC2 *>(a_pDC));
    Record.rcItem               = a_Rect;
    Record.itemData             = static_cast<std::uintptr_t>(GetItemParam(a_iIndex));
    // Without a parent the control sends the message to itself.
    CRKWnd * pOwner             = GetParentWnd() ? GetParentWnd() : this;
    pOwner->Send(WM_DRAWITEM, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&Record));
}

bool CRKListCtrl::IsHeaderShown() const
{
    // Two conditions: the report view is the current one, and the style does not switch the column
    // header off. SetView uses the answer to set the header's styles.
    return m_pView == &m_ReportView && !(m_u32Style & LVS_NOCOLUMNHEADER);
}

// ---------------------------------------------------------------------------
// Notifications and index bookkeeping
// ---------------------------------------------------------------------------

tagUI_NMLISTVIEW CRKListCtrl::NotifyItem(TSI32 a_iCode, TSI32 a_iItem, TSI32 a_iSubItem, TSU32 a_u32New, TSU32 a_u32Old,
                                         TSU32 a_u32Changed, tagPOINT a_Point)
{
    // The record goes to the owner by address and is returned afterwards, so a caller can see what
    // the owner wrote into it. For the item -1 the lParam is 0.
    tagUI_NMLISTVIEW Record = {};
    Record.iItem            = a_iItem;
    Record.iSubItem         = a_iSubItem;
    Record.uNewState        = a_u32New;
    Record.uOldState        = a_u32Old;
    Record.uChanged         = a_u32Changed;
    Record.ptAction         = a_Point;
    Record.lParam           = GetItemParam(a_iItem);
    SendNotify(&Record.hdr, a_iCode);
    return Record;
}

// Keeps the three remembered indices on their items. With item 3 selected, an insertion at 3 or
// before moves the selection to 4, while one at 4 leaves it. An index of -1 is below each valid
// position and stays -1.
void CRKListCtrl::OnItemsInserted(TSI32 a_iIndex)
{
    ++m_u64Changes;
    for (TSI32 * piIndex : {&m_iSelected, &m_iHot, &m_iPressed})
        if (*piIndex >= a_iIndex)
            ++*piIndex;
}

// The reverse of OnItemsInserted: deleting item 2 turns a selected 5 into 4, and deleting 5 itself
// leaves -1. Must be called once for each erased item, or the indices drift from the items they
// name.
void CRKListCtrl::OnItemDeleted(TSI32 a_iIndex)
{
    ++m_u64Changes;
    for (TSI32 * piIndex : {&m_iSelected, &m_iHot, &m_iPressed})
    {
        if (*piIndex == a_iIndex)
            *piIndex = -1;
        else if (*piIndex > a_iIndex)
            --*piIndex;
    }
}

// For removal from the end: an index at or beyond the new count becomes -1, the others keep their
// item. With a count of 0 all three are cleared.
void CRKListCtrl::OnItemsTruncated(TSI32 a_iCount)
{
    ++m_u64Changes;
    for (TSI32 * piIndex : {&m_iSelected, &m_iHot, &m_iPressed})
        if (*piIndex >= a_iCount)
            *piIndex = -1;
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

CRKListCtrl::SItem CRKListCtrl::NewItem() const
{
    SItem Item;
    // New items get as many slots as the table has now, and at least one, because slot 0 holds the
    // item's own text and image.
    Item.m_arrSubItems.resize(static_cast<std::size_t>(std::max(m_iColumnSlots, 1)));
    return Item;
}

// Tile columns count for the item itself, not for a sub-item, so other records pass. The list must
// not be longer than the number of column slots and needs a pointer unless it is empty. WriteItem
// copies from that pointer and relies on this test.
template <class R> bool CRKListCtrl::CheckTileColumns(R const & a_Item) const
{
    if (a_Item.iSubItem != 0 || !(a_Item.mask & LVIF_COLUMNS))
        return true;
    // An unsigned count: a negative one arrives as a huge value.
    if (a_Item.cColumns > static_cast<TSU32>(std::max(m_iColumnSlots, 0)))
        return false;
    return a_Item.cColumns == 0 || a_Item.puColumns;
}

// Writes the fields named by the mask; everything is checked before the first write, so a refused
// record changes nothing. With a_bNotify the state goes through SetItemState and its
// notifications, without it the bits are set directly.
template <class R> bool CRKListCtrl::WriteItem(TSI32 a_iIndex, R const & a_Item, bool a_bNotify)
{
    if (!IsValidItem(a_iIndex) || a_Item.iSubItem < 0 || a_Item.iSubItem >= GetSubItemCount(a_iIndex) ||
        !CheckTileColumns(a_Item))
        return false;
    SItem &    Item = m_arrItems[static_cast<std::size_t>(a_iIndex)];
    SSubItem & Sub  = Item.m_arrSubItems[static_cast<std::size_t>(a_Item.iSubItem)];
    TSU32      Mask = a_Item.mask;
    if (Mask & LVIF_IMAGE)
        Sub.m_iImage = a_Item.iImage;
    if (Mask & LVIF_PARAM)
        Sub.m_lParam = a_Item.lParam;
    if (Mask & LVIF_TEXT)
    {
        // A callback text is kept as a flag with an empty text, so that it can be told from a text
        // that is simply empty.
        Sub.m_bCallback = IsCallbackText(a_Item.pszText);
        if (Sub.m_bCallback)
            Sub.m_strText.Clear();
        else
            g_RKStoreText(Sub.m_strText, a_Item.pszText);
    }
    // Indent, group, tile columns and state belong to the whole item. For a sub-item, a record
    // with none of its three fields counts as a failure.
    if (a_Item.iSubItem != 0)
        return (Mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM)) != 0;
    if (Mask & LVIF_INDENT)
        Item.m_iIndent = a_Item.iIndent;
    // The lParam of slot 0 is kept twice, in the slot and in the item. GetItemParam, SortItems and
    // the notifications read the item's copy, so both must be written together.
    if (Mask & LVIF_PARAM)
        Item.m_lParam = a_Item.lParam;
    if (Mask & LVIF_GROUPID)
        Item.m_iGroupId = a_Item.iGroupId;
    if (Mask & LVIF_COLUMNS)
        Item.m_arrTileColumns.assign(a_Item.puColumns, a_Item.puColumns + a_Item.cColumns);
    // The state last: its notifications may change the table.
    if (Mask & LVIF_STATE)
    {
        // The references to the item and its slot must not be used after this call, since the
        // owner may have changed the table. It fails if the owner did so during the first
        // notification, and SetItem then fails with it.
        if (a_bNotify)
            return SetItemState(a_iIndex, a_Item.state, a_Item.stateMask, false);
        Item.m_u32State = (Item.m_u32State & ~a_Item.stateMask) | (a_Item.state & a_Item.stateMask);
    }
    return true;
}

template <class R> TSI32 CRKListCtrl::InsertItem(R const * a_pItem)
{
    if (!a_pItem)
        return -1;
    // Works on a copy of the record, so the caller's own is not changed.
    R     Item   = *a_pItem;
    TSI32 iCount = GetItemCount();
    TSI32 iIndex = Item.iItem;
    // Both -1 and the present count append. In a list of 3 items, -1 and 3 give index 3, 0 to 2
    // insert before an item, and 4 or -2 is refused.
    if (iIndex == -1 || iIndex == iCount)
        iIndex = iCount;
    else if (iIndex < 0 || iIndex > iCount)
        return -1;
    // Tested before the table grows, so that a refused record leaves no blank item behind.
    if (iCount >= RK_LISTCTRL_MAX_ITEMS || !CheckTileColumns(Item))
        return -1;
    m_arrItems.insert(m_arrItems.begin() + iIndex, NewItem());
    // The remembered indices are moved before the record is written, so that they are right by the
    // time anything else reads them.
    OnItemsInserted(iIndex);
    // Without notifications: the owner is not told of the state that an item is created with.
    WriteItem(iIndex, Item, false);
    MarkLayoutDirty();
    return iIndex;
}

template <class R> bool CRKListCtrl::SetItem(R const * a_pItem, bool a_bNotify)
{
    if (!a_pItem)
        return false;
    // Needed for the notifications that a state change sends: the owner may release the control in
    // one of them, and the layout flag is written afterwards.
    CRKWndHold Self(this);
    R          Item = *a_pItem;
    if (!WriteItem(Item.iItem, Item, a_bNotify))
        return false;
    MarkLayoutDirty();
    return true;
}

// Fills the fields that the caller's mask names. It can fail halfway, at the text or at the tile
// columns, and the fields before that point have then been written already.
template <class R> bool CRKListCtrl::GetItem(R * a_pItem) const
{
    if (!a_pItem || !IsValidItem(a_pItem->iItem))
        return false;
    SItem const & Item = m_arrItems[static_cast<std::size_t>(a_pItem->iItem)];
    TSI32         iSub = a_pItem->iSubItem;
    if (iSub < 0 || iSub >= static_cast<TSI32>(Item.m_arrSubItems.size()))
        return false;
    SSubItem const & Sub  = Item.m_arrSubItems[static_cast<std::size_t>(iSub)];
    TSU32            Mask = a_pItem->mask;
    if (Mask & LVIF_IMAGE)
        a_pItem->iImage = Sub.m_iImage;
    if (Mask & LVIF_PARAM)
        a_pItem->lParam = Sub.m_lParam;
    if (Mask & LVIF_TEXT)
    {
        if (!g_RKCopyText(Sub.m_strText, a_pItem->pszText, a_pItem->cchTextMax))
            return false;
        // On return the field holds the length of the stored text in place of the buffer size that
        // the caller had put there. A record that is used again needs its buffer size set anew.
        a_pItem->cchTextMax = Sub.m_strText.GetLength();
    }
    if (iSub != 0)
        return (Mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM)) != 0;
    if (Mask & LVIF_INDENT)
        a_pItem->iIndent = Item.m_iIndent;
    if (Mask & LVIF_PARAM)
        a_pItem->lParam = Item.m_lParam;
    if (Mask & LVIF_GROUPID)
        a_pItem->iGroupId = Item.m_iGroupId;
    // The caller gets the state bits that it asked for in stateMask, the others as 0.
    if (Mask & LVIF_STATE)
        a_pItem->state = Item.m_u32State & a_pItem->stateMask;
    if (Mask & LVIF_COLUMNS)
    {
        // At most as many entries as the caller has room for: with 4 stored and room for 2, the
        // first 2 are copied. A null pointer is accepted when there is nothing to copy.
        std::size_t Count = std::min<std::size_t>(a_pItem->cColumns, Item.m_arrTileColumns.size());
        if (Count > 0 && !a_pItem->puColumns)
            return false;
        std::copy_n(Item.m_arrTileColumns.begin(), Count, a_pItem->puColumns);
    }
    return true;
}

// Tells whether SetItem with this record would succeed and change nothing, so its tests follow
// those of WriteItem: the same checks of index, sub-item and tile columns, then one comparison for
// each field in the mask. A field added to WriteItem needs its comparison here.
bool CRKListCtrl::MatchItem(tagUI_LVITEMW const * a_pItem)
{
    if (!a_pItem || !IsValidItem(a_pItem->iItem) || a_pItem->iSubItem < 0 ||
        a_pItem->iSubItem >= GetSubItemCount(a_pItem->iItem) || !CheckTileColumns(*a_pItem))
        return false;
    tagUI_LVITEMW const & Record = *a_pItem;
    SItem const &         Item   = m_arrItems[static_cast<std::size_t>(Record.iItem)];
    SSubItem const &      Sub    = Item.m_arrSubItems[static_cast<std::size_t>(Record.iSubItem)];
    TSU32 const           Mask   = Record.mask;
    if ((Mask & LVIF_IMAGE) && Sub.m_iImage != Record.iImage)
        return false;
    if ((Mask & LVIF_PARAM) && Sub.m_lParam != Record.lParam)
        return false;
    if (Mask & LVIF_TEXT)
    {
        bool const bCallback = IsCallbackText(Record.pszText);
        // A callback entry and a stored text differ even when the stored text is empty. The flags
        // are compared first, so the callback marker is not read as a string.
        if (bCallback != Sub.m_bCallback)
            return false;
        if (!bCallback)
        {
            // The stored text against the record's up to its terminator (a
            // null text stores the empty one).
            TSWChar const * pStored = Sub.m_strText.GetText();
            TSI32 const     iLength = Sub.m_strText.GetLength();
            TSWChar const * pText   = Record.pszText;
            TSI32           i       = 0;
            // With "abc" stored, a record of "abcd" fails at index 3, which is past the stored
            // length, and "ab" leaves the loop at 2 and fails the length test below. A null text
            // leaves i at 0 and matches just the empty text.
            for (; pText && pText[i] != 0; ++i)
                if (i >= iLength || pStored[i] != pText[i])
                    return false;
            if (i != iLength)
                return false;
        }
    }
    if (Record.iSubItem != 0)
    {
        // SetItem of a sub-item with none of its three fields fails.
        if ((Mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM)) == 0)
            return false;
    }
    else
    {
        if ((Mask & LVIF_INDENT) && Item.m_iIndent != Record.iIndent)
            return false;
        if ((Mask & LVIF_PARAM) && Item.m_lParam != Record.lParam)
            return false;
        if ((Mask & LVIF_GROUPID) && Item.m_iGroupId != Record.iGroupId)
            return false;
        if ((Mask & LVIF_COLUMNS) && !std::equal(Item.m_arrTileColumns.begin(), Item.m_arrTileColumns.end(),
                                                 Record.puColumns, Record.puColumns + Record.cColumns))
            return false;
        // Compared under the record's mask on both sides, as SetItemState does before it decides
        // that there is nothing to do.
        if ((Mask & LVIF_STATE) && (Item.m_u32State & Record.stateMask) != (Record.state & Record.stateMask))
            return false;
    }
    // SetItem marks the layout after a successful write even when the values are the same, and a
    // match has the same effect.
    MarkLayoutDirty();
    return true;
}

// The template bodies are in this file, so other source files can link to these functions only for
// the record types named here. CheckTileColumns and WriteItem need no such lines, as they are used
// here.
template TSI32 CRKListCtrl::InsertItem(tagUI_LVITEMA const *);
template TSI32 CRKListCtrl::InsertItem(tagUI_LVITEMW const *);
template bool  CRKListCtrl::SetItem(tagUI_LVITEMA const *, bool);
template bool  CRKListCtrl::SetItem(tagUI_LVITEMW const *, bool);
template bool  CRKListCtrl::GetItem(tagUI_LVITEMA *) const;
template bool  CRKListCtrl::GetItem(tagUI_LVITEMW *) const;

// The owner is told while the item is still there, so it can read the item by its index and free
// what its lParam refers to.
bool CRKListCtrl::DeleteItem(TSI32 a_iIndex)
{
    if (!IsValidItem(a_iIndex))
        return false;
    CRKWndHold Self(this);
    // The counter moves with insertions, deletions and sorting, not with changes of text or state,
    // so an owner may write to items during the notification without stopping the deletion.
    TSU64      u64Before = m_u64Changes;
    NotifyItem(LVN_DELETEITEM, a_iIndex);
    // An owner that changed the table meanwhile may have moved another item
    // to the index: nothing more is deleted.
    if (m_u64Changes != u64Before)
        return false;
    m_arrItems.erase(m_arrItems.begin() + a_iIndex);
    OnItemDeleted(a_iIndex);
    MarkLayoutDirty();
    return true;
}

// One notification for the whole list, with the item -1, and none for single items. It is sent
// before the clearing, so that the items can still be read.
bool CRKListCtrl::DeleteAllItems()
{
    CRKWndHold Self(this);
    NotifyItem(LVN_DELETEALLITEMS, -1);
    m_arrItems.clear();
    OnItemsTruncated(0);
    MarkLayoutDirty();
    return true;
}

bool CRKListCtrl::SetItemCount(TSI64 a_iCount)
{
    // The count comes in as 64 bits and is tested in that width, before it is narrowed.
    if (a_iCount < 0 || a_iCount > RK_LISTCTRL_MAX_ITEMS)
        return false;
    TSI32 iCount = static_cast<TSI32>(a_iCount);
    if (iCount < GetItemCount())
    {
        // Items cut off here go without a notification to the owner, unlike in DeleteItem.
        m_arrItems.erase(m_arrItems.begin() + iCount, m_arrItems.end());
        OnItemsTruncated(iCount);
    }
    else if (iCount > GetItemCount())
    {
        m_arrItems.reserve(static_cast<std::size_t>(iCount));
        m_arrItems.resize(static_cast<std::size_t>(iCount), NewItem());
        // New items go to the end, so the remembered indices stay right and OnItemsInserted is not
        // needed, but the counter must still show the change.
        ++m_u64Changes;
    }
    MarkLayoutDirty();
    return true;
}

// Sorts a list of positions and not the items, so that foreign code runs while the table is
// untouched; the items are moved in one go afterwards. With fewer than two items the function is
// not called and the answer is true.
bool CRKListCtrl::SortItems(LPARAM a_lSort, PFNRKLVCOMPARE a_pfnCompare, bool a_bByIndex)
{
    if (!a_pfnCompare)
        return false;
    TSI32 iCount = GetItemCount();
    if (iCount > 1)
    {
        // The function sees the values the table held when the sort began,
        // and the table stays as it is until the order is known.
        std::vector<LPARAM> arrKeys(static_cast<std::size_t>(iCount));
        // The function gets either the item's lParam or its index before the sort, depending on
        // the message. Both are copied, so a change of an lParam during the sort does not mix old
        // and new keys.
        for (TSI32 i = 0; i < iCount; ++i)
            arrKeys[static_cast<std::size_t>(i)] = a_bByIndex ? i : m_arrItems[static_cast<std::size_t>(i)].m_lParam;
        std::vector<TSI32> arrOrder(static_cast<std::size_t>(iCount));
        std::iota(arrOrder.begin(), arrOrder.end(), 0);
        CRKWndHold Self(this);
        TSU64      u64Before = m_u64Changes;
        MergeSort(arrOrder,
                  [&](TSI32 a_iA, TSI32 a_iB) {
                      return a_pfnCompare(arrKeys[static_cast<std::size_t>(a_iA)],
                                          arrKeys[static_cast<std::size_t>(a_iB)], a_lSort);
                  });
        // A compare function that changed the table made the order stale.
        if (m_u64Changes != u64Before || GetItemCount() != iCount)
            return false;
        std::vector<SItem> arrSorted;
        arrSorted.reserve(static_cast<std::size_t>(iCount));
        // arrOrder holds, for each new position, the old index. With the lParams 30, 10, 20 and an
        // ascending function it is 1, 2, 0, so the item with 10 moves to the front.
        for (TSI32 iFrom : arrOrder)
            arrSorted.push_back(std::move(m_arrItems[static_cast<std::size_t>(iFrom)]));
        m_arrItems.swap(arrSorted);
        // A sort adds and removes nothing, but the indices now name other items, so running calls
        // that compare the counter have to see it.
        ++m_u64Changes;
    }
    MarkLayoutDirty();
    return true;
}

// Changes the state bits inside the mask and tells the owner before and after. With old bits 0001,
// mask 0011 and state 0010 the new state is 0010; the bits outside the mask stay.
bool CRKListCtrl::SetItemState(TSI32 a_iIndex, TSU32 a_u32State, TSU32 a_u32Mask, bool a_bRelayout)
{
    if (!IsValidItem(a_iIndex))
        return false;
    TSU32 u32Old = GetItemState(a_iIndex);
    // Nothing would change inside the mask: success, but without notifications and without a new
    // layout.
    if ((u32Old & a_u32Mask) == (a_u32State & a_u32Mask))
        return true;
    TSU32      u32New = (u32Old & ~a_u32Mask) | (a_u32State & a_u32Mask);
    CRKWndHold Self(this);
    TSU64      u64Before = m_u64Changes;
    NotifyItem(LVN_ITEMCHANGING, a_iIndex, 0, u32New, u32Old, LVIF_STATE);
    // After a change of the table the index may name another item or none, so the new state is not
    // written.
    if (m_u64Changes != u64Before)
        return false;
    m_arrItems[static_cast<std::size_t>(a_iIndex)].m_u32State = u32New;
    NotifyItem(LVN_ITEMCHANGED, a_iIndex, 0, u32New, u32Old, LVIF_STATE);
    if (a_bRelayout)
        MarkLayoutDirty();
    return true;
}

// The single selection is the index m_iSelected; the item's stored state is not written here. An
// invalid index clears the selection, and choosing the selected item again sends nothing.
void CRKListCtrl::Select(TSI32 a_iIndex)
{
    if (!IsValidItem(a_iIndex))
        a_iIndex = -1;
    if (a_iIndex == m_iSelected)
        return;
    CRKWndHold Self(this);
    TSI32      iOld = m_iSelected;
    // The records are made before anything goes out, so that what the owner
    // does in between cannot make them read a stale index.
    tagUI_NMLISTVIEW Old = {}, New = {};
    // The selected bit is added to the records by hand: the old item goes from set to clear, the
    // new one from clear to set. For an index of -1 the state and the lParam come out as 0.
    for (auto [pRecord, iItem, bSelected] : {std::tuple(&Old, iOld, false), std::tuple(&New, a_iIndex, true)})
    {
        TSU32 u32State     = GetItemState(iItem);
        pRecord->iItem     = iItem;
        pRecord->uOldState = bSelected ? u32State : u32State | LVIS_SELECTED;
        pRecord->uNewState = bSelected ? u32State | LVIS_SELECTED : u32State;
        pRecord->uChanged  = LVIS_SELECTED;
        pRecord->lParam    = GetItemParam(iItem);
    }
    // Takes the record by value, so what the owner writes into it during the first round does not
    // show up in the second. The side without an item is skipped: going from none to item 5 sends
    // the two messages for 5 alone.
    auto Emit = [this](tagUI_NMLISTVIEW a_Record, TSI32 a_iCode)
    {
        if (a_Record.iItem >= 0)
            SendNotify(&a_Record.hdr, a_iCode);
    };
    TSU64 u64Before = m_u64Changes;
    // Going from item 2 to 5, the order is changing 2, changing 5, then the index is set, then
    // changed 2, changed 5. In the last two the owner already finds the new selection.
    Emit(Old, LVN_ITEMCHANGING);
    Emit(New, LVN_ITEMCHANGING);
    // An owner that changed the table meanwhile has overtaken this change.
    if (m_u64Changes != u64Before)
        return;
    m_iSelected = a_iIndex;
    Emit(Old, LVN_ITEMCHANGED);
    Emit(New, LVN_ITEMCHANGED);
    // Tested again, because the owner may have deleted items or selected another one in the last
    // notifications. Scrolling needs a valid layout, hence LayoutIfDirty first.
    if (IsValidItem(m_iSelected) && LayoutIfDirty() && m_pView)
        m_pView->EnsureVisible(m_iSelected, false);
    m_iHot = m_iSelected;
}

// ---------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------

template <class C> TSI32 CRKListCtrl::InsertColumn(TSI32 a_iColumn, C const * a_pColumn)
{
    CRKHeader * pHeader = m_pHeader;
    if (!a_pColumn || !pHeader)
        return -1;
    TSI32 iColumns = pHeader->GetItemCount();
    // Columns are only appended.
    if (a_iColumn < iColumns)
        return -1;
    typename SHeaderOf<C>::Record Record;
    ColumnToHeader(*a_pColumn, Record);
    if (a_pColumn->mask & LVCF_SUBITEM)
        Record.lParam = iColumns;
    CRKWndHold Hold(pHeader);
    TSI32      iIndex = static_cast<TSI32>(
        pHeader->Send(SHeaderOf<C>::Insert, static_cast<TSU32>(a_iColumn), reinterpret_cast<LPARAM>(&Record)));
    if (iIndex < 0)
        return -1;
    for (SItem & Item : m_arrItems)
    {
        std::size_t Slot = static_cast<std::size_t>(iIndex);
        if (iIndex == 0 || Slot >= Item.m_arrSubItems.size())
            Item.m_arrSubItems.emplace_back();
        else
            Item.m_arrSubItems.insert(Item.m_arrSubItems.begin() + iIndex, SSubItem());
    }
    ++m_iColumnSlots;
    MarkLayoutDirty();
    return iIndex;
}

template <class C> bool CRKListCtrl::GetColumn(TSI32 a_iColumn, C * a_pColumn)
{
    if (!a_pColumn || !m_pHeader)
        return false;
    typename SHeaderOf<C>::Record Record;
    ColumnToHeader(*a_pColumn, Record);
    if (!m_pHeader->Send(SHeaderOf<C>::Get, static_cast<TSU32>(a_iColumn), reinterpret_cast<LPARAM>(&Record)))
        return false;
    HeaderToColumn(Record, *a_pColumn);
    return true;
}

template <class C> bool CRKListCtrl::SetColumn(TSI32 a_iColumn, C const * a_pColumn)
{
    if (!a_pColumn || !m_pHeader)
        return false;
    typename SHeaderOf<C>::Record Record;
    ColumnToHeader(*a_pColumn, Record);
    if (!m_pHeader->Send(SHeaderOf<C>::Set, static_cast<TSU32>(a_iColumn), reinterpret_cast<LPARAM>(&Record)))
        return false;
    MarkLayoutDirty();
    return true;
}

template TSI32 CRKListCtrl::InsertColumn(TSI32, tagUI_LVCOLUMNA const *);
template TSI32 CRKListCtrl::InsertColumn(TSI32, tagUI_LVCOLUMNW const *);
template bool  CRKListCtrl::GetColumn(TSI32, tagUI_LVCOLUMNA *);
template bool  CRKListCtrl::GetColumn(TSI32, tagUI_LVCOLUMNW *);
template bool  CRKListCtrl::SetColumn(TSI32, tagUI_LVCOLUMNA const *);
template bool  CRKListCtrl::SetColumn(TSI32, tagUI_LVCOLUMNW const *);

bool CRKListCtrl::DeleteColumn(TSI32 a_iColumn)
{
    CRKHeader * pHeader = m_pHeader;
    if (!pHeader || !pHeader->IsValidIndex(a_iColumn))
        return false;
    if (a_iColumn > 0 && a_iColumn < m_iColumnSlots)
    {
        for (SItem & Item : m_arrItems)
            if (static_cast<std::size_t>(a_iColumn) < Item.m_arrSubItems.size())
                Item.m_arrSubItems.erase(Item.m_arrSubItems.begin() + a_iColumn);
        // Every item carries one slot fewer now.
        --m_iColumnSlots;
    }
    CRKWndHold Hold(pHeader);
    if (!pHeader->Send(HDM_DELETEITEM, static_cast<TSU32>(a_iColumn), 0))
        return false;
    MarkLayoutDirty();
    return true;
}

TSI32 CRKListCtrl::GetColumnWidth(TSI32 a_iColumn)
{
    tagUI_HDITEMW Record = {};
    Record.mask          = HDI_WIDTH;
    if (!m_pHeader || !m_pHeader->Send(HDM_GETITEMW, static_cast<TSU32>(a_iColumn), reinterpret_cast<LPARAM>(&Record)))
        return 0;
    return Record.cxy;
}

bool CRKListCtrl::SetColumnWidth(TSI32 a_iColumn, TSI32 a_iWidth)
{
    if (!m_pHeader || !m_pHeader->IsValidIndex(a_iColumn))
        return false;
    if (a_iWidth == LVSCW_AUTOSIZE)
        a_iWidth = FitColumnWidth(a_iColumn);
    else if (a_iWidth == LVSCW_AUTOSIZE_USEHEADER)
        a_iWidth = FitColumnWidthToHeader(a_iColumn);
    tagUI_HDITEMW Record = {};
    Record.mask          = HDI_WIDTH;
    Record.cxy           = a_iWidth;
    if (!m_pHeader->Send(HDM_SETITEMW, static_cast<TSU32>(a_iColumn), reinterpret_cast<LPARAM>(&Record)))
        return false;
    MarkLayoutDirty();
    return true;
}

TSI32 CRKListCtrl::FitColumnWidthToHeader(TSI32 a_iColumn)
{
    TSI64 iWidth = FitColumnWidth(a_iColumn);
    if (CRKDC * pDC = MakeClientDC())
    {
        bCUnicodeString const strCaption = m_pHeader->GetItemText(a_iColumn);
        if (!strCaption.IsEmpty())
            iWidth = std::max<TSI64>(
                iWidth, pDC->CalcTextWidthW(GetFontInEffect(), strCaption.GetText(), strCaption.GetLength()) +
                            m_ReportView.GetTextMargins());
        pDC->Release();
    }
    // The last column in display order takes the rest of the client width,
    // so that a single column spans the whole list.
    std::vector<TSI32> const & arrOrder = m_pHeader->GetOrder();
    if (!arrOrder.empty() && arrOrder.back() == a_iColumn)
    {
        tagRECT Client{0, 0, 0, 0};
        GetClientRect(Client);
        TSI64 const iOthers = m_pHeader->GetTotalWidth() - m_pHeader->GetItemWidth(a_iColumn);
        iWidth              = std::max<TSI64>(iWidth, static_cast<TSI64>(Client.right - Client.left) - iOthers);
    }
    return static_cast<TSI32>(std::clamp<TSI64>(iWidth, 0, INT_MAX));
}

TSI32 CRKListCtrl::FitColumnWidth(TSI32 a_iColumn)
{
    TSI64 iWidest = 0;
    if (CRKDC * pDC = MakeClientDC())
    {
        CRKElement *  pElement = GetElementAt(ElementMeasure);
        IRKGuiFont2 * pFont    = pElement && pElement->GetFont() ? pElement->GetFont() : GetFontInEffect();
        for (SItem const & Item : m_arrItems)
        {
            if (a_iColumn < 0 || static_cast<std::size_t>(a_iColumn) >= Item.m_arrSubItems.size())
                continue;
            bCUnicodeString const & strText = Item.m_arrSubItems[static_cast<std::size_t>(a_iColumn)].m_strText;
            if (!strText.IsEmpty())
                iWidest = std::max<TSI64>(iWidest, pDC->CalcTextWidthW(pFont, strText.GetText(), strText.GetLength()));
        }
        pDC->Release();
    }
    if (a_iColumn == 0 || (m_u32ListExStyle & LVS_EX_SUBITEMIMAGES))
        iWidest += m_ReportView.GetImageExtent();
    iWidest += m_ReportView.GetTextMargins();
    return static_cast<TSI32>(std::clamp<TSI64>(iWidest, 0, INT_MAX));
}

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

void CRKListCtrl::SetView(TSI32 a_iView)
{
    m_pView = GetViewOfType(a_iView);
    if (CRKHeader * pHeader = m_pHeader)
    {
        bool bShown = IsHeaderShown();
        pHeader->SetHiddenStyle(!bShown);
        TSU32 u32Ex = pHeader->GetExStyle();
        pHeader->SetExStyle(bShown ? (u32Ex & ~WS_EX_TRANSPARENT) : (u32Ex | WS_EX_TRANSPARENT));
    }
    MarkLayoutDirty();
}

void CRKListCtrl::ChooseViewFromStyle()
{
    TSI32 iView = LV_VIEW_ICON;
    switch (m_u32Style & LVS_TYPEMASK)
    {
    case LVS_REPORT:
        iView = LV_VIEW_DETAILS;
        break;
    case LVS_SMALLICON:
        iView = LV_VIEW_SMALLICON;
        break;
    case LVS_LIST:
        iView = LV_VIEW_LIST;
        break;
    default:
        // Icon bits leave a tile or user grid view in place.
        if (m_pView == &m_TileView || m_pView == &m_UserGridView)
            iView = m_pView->GetViewType();
        break;
    }
    SetView(iView);
    LayoutIfDirty();
}

void CRKListCtrl::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKFrame::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseViewFromStyle();
}

bool CRKListCtrl::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool  bChanged = CRKFrame::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    TSU32 u32Low   = a_u32Style & 0xFFFF;
    if (u32Low != m_u32Style)
    {
        m_u32Style = u32Low;
        ChooseViewFromStyle();
        // The header may come or go with the view.
        a_u32PositionFlags |= SWP_FRAMECHANGED;
        bChanged = true;
    }
    return bChanged;
}

// ---------------------------------------------------------------------------
// Groups: stored, never drawn
// ---------------------------------------------------------------------------

LRESULT CRKListCtrl::GroupMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    TSI32  iIndex  = Int(a_wParam);
    TSI32  iCount  = static_cast<TSI32>(m_arrGroups.size());
    bool   bValid  = iIndex >= 0 && iIndex < iCount;
    auto * pRecord = reinterpret_cast<tagUI_LVGROUP *>(a_lParam);
    auto   Write   = [](SGroup & a_Group, tagUI_LVGROUP const & a_Record)
    {
        if (a_Record.mask & LVGF_HEADER)
            g_RKStoreText(a_Group.m_strHeader, a_Record.pszHeader);
        if (a_Record.mask & LVGF_FOOTER)
            g_RKStoreText(a_Group.m_strFooter, a_Record.pszFooter);
        if (a_Record.mask & LVGF_STATE)
            a_Group.m_u32State = (a_Group.m_u32State & ~a_Record.stateMask) | (a_Record.state & a_Record.stateMask);
        if (a_Record.mask & LVGF_ALIGN)
            a_Group.m_u32Align = a_Record.uAlign;
    };
    switch (a_u32Message)
    {
    case LVM_INSERTGROUP:
    {
        if (!pRecord)
            return -1;
        if (iIndex < 0 || iIndex > iCount)
            iIndex = iCount;
        SGroup Group;
        Write(Group, *pRecord);
        m_arrGroups.insert(m_arrGroups.begin() + iIndex, std::move(Group));
        return iIndex;
    }
    case LVM_SETGROUPINFO:
        if (!pRecord || !bValid)
            return -1;
        Write(m_arrGroups[static_cast<std::size_t>(iIndex)], *pRecord);
        return iIndex;
    case LVM_GETGROUPINFO:
    {
        if (!pRecord || !bValid)
            return -1;
        SGroup const & Group = m_arrGroups[static_cast<std::size_t>(iIndex)];
        if ((pRecord->mask & LVGF_HEADER) && !g_RKCopyText(Group.m_strHeader, pRecord->pszHeader, pRecord->cchHeader))
            return -1;
        if ((pRecord->mask & LVGF_FOOTER) && !g_RKCopyText(Group.m_strFooter, pRecord->pszFooter, pRecord->cchFooter))
            return -1;
        if (pRecord->mask & LVGF_STATE)
            pRecord->state = Group.m_u32State & pRecord->stateMask;
        if (pRecord->mask & LVGF_ALIGN)
            pRecord->uAlign = Group.m_u32Align;
        return iIndex;
    }
    case LVM_REMOVEGROUP:
        if (!bValid)
            return 0;
        m_arrGroups.erase(m_arrGroups.begin() + iIndex);
        return 1;
    case LVM_MOVEGROUP:
    {
        TSI32 iTo = Int(static_cast<std::uintptr_t>(a_lParam));
        if (!bValid || iTo < 0 || iTo >= iCount)
            return 0;
        SGroup Group = std::move(m_arrGroups[static_cast<std::size_t>(iIndex)]);
        m_arrGroups.erase(m_arrGroups.begin() + iIndex);
        m_arrGroups.insert(m_arrGroups.begin() + iTo, std::move(Group));
        return 1;
    }
    case LVM_MOVEITEMTOGROUP:
        if (!IsValidItem(iIndex))
            return 0;
        m_arrItems[static_cast<std::size_t>(iIndex)].m_iGroupId = Int(static_cast<std::uintptr_t>(a_lParam));
        return 1;
    case LVM_ENABLEGROUPVIEW:
        return Bool((a_wParam != 0) != m_bGroupView);
    case LVM_REMOVEALLGROUPS:
        m_arrGroups.clear();
        return 1;
    case LVM_HASGROUP:
        return Bool(bValid);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

bool CRKListCtrl::ViewMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult)
{
    CRKListCtrlView * pView  = m_pView;
    TSI32             iIndex = Int(a_wParam);
    switch (a_u32Message)
    {
    case LVM_GETNEXTITEM:
        a_lResult = pView ? pView->GetNextItem(iIndex, static_cast<TSU32>(a_lParam)) : -1;
        return true;
    case LVM_FINDITEMA:
    case LVM_FINDITEMW:
        a_lResult = pView && a_lParam ? pView->FindItem(iIndex, reinterpret_cast<void const *>(a_lParam)) : -1;
        return true;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    {
        auto * pRect = reinterpret_cast<tagRECT *>(a_lParam);
        if (!pView || !pRect)
        {
            a_lResult = 0;
            return true;
        }
        TSI32 iPart = pRect->left;
        if (a_u32Message == LVM_GETITEMRECT)
            pView->GetItemRect(iIndex, *pRect, iPart);
        else
            pView->GetSubItemRect(iIndex, pRect->top, *pRect, iPart);
        a_lResult = 1;
        return true;
    }
    case LVM_GETITEMPOSITION:
    {
        auto * pPoint = reinterpret_cast<tagPOINT *>(a_lParam);
        if (pView && pPoint)
            pView->GetItemPosition(iIndex, *pPoint);
        a_lResult = Bool(pView && pPoint);
        return true;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    {
        auto * pInfo = reinterpret_cast<tagUI_LVHITTESTINFO *>(a_lParam);
        if (!pView || !pInfo)
            a_lResult = -1;
        else
            a_lResult = a_u32Message == LVM_HITTEST ? pView->HitTest(*pInfo) : pView->SubItemHitTest(*pInfo);
        return true;
    }
    case LVM_ENSUREVISIBLE:
        a_lResult =
            Bool(IsValidItem(iIndex) && LayoutIfDirty() && m_pView && m_pView->EnsureVisible(iIndex, a_lParam != 0));
        return true;
    case LVM_GETVIEWRECT:
    {
        auto * pRect = reinterpret_cast<tagRECT *>(a_lParam);
        bool   bDone = pRect && LayoutIfDirty() && m_pView;
        if (bDone)
            m_pView->GetViewRect(*pRect);
        a_lResult = Bool(bDone);
        return true;
    }
    case LVM_GETTOPINDEX:
        a_lResult = pView ? pView->GetTopIndex() : 0;
        return true;
    case LVM_GETCOUNTPERPAGE:
        a_lResult = pView ? pView->GetCountPerPage() : 0;
        return true;
    case LVM_GETORIGIN:
    {
        auto * pPoint = reinterpret_cast<tagPOINT *>(a_lParam);
        if (pView && pPoint)
            pView->GetOrigin(*pPoint);
        a_lResult = Bool(pView && pPoint);
        return true;
    }
    case LVM_GETVIEW:
        a_lResult = pView ? pView->GetViewType() : 0;
        return true;
    default:
        return false;
    }
}

bool CRKListCtrl::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    if (a_u32Message < LVM_FIRST || a_u32Message > LVM_LAST)
    {
        if (a_u32Message == WM_NOTIFY && a_lParam)
        {
            auto * pHeader = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
            if (m_pHeader && pHeader->hwndFrom == static_cast<IRKGuiWnd2 *>(m_pHeader))
            {
                auto * pRecord = reinterpret_cast<tagUI_NMHEADERW *>(a_lParam);
                if (pHeader->code == HDN_DIVIDERDBLCLICKW || pHeader->code == HDN_DIVIDERDBLCLICKA)
                {
                    *a_pResult = 0;
                    // The divider's column to its widest text.
                    Send(LVM_SETCOLUMNWIDTH, static_cast<TSU32>(pRecord->iItem), LVSCW_AUTOSIZE);
                    return true;
                }
                if (pHeader->code == HDN_ITEMCLICKW || pHeader->code == HDN_ITEMCLICKA)
                {
                    *a_pResult = 0;
                    NotifyItem(LVN_COLUMNCLICK, -1, pRecord->iItem);
                    return true;
                }
            }
            else if (pHeader->hwndFrom == static_cast<IRKGuiWnd2 *>(this) && pHeader->code == LVN_COLUMNCLICK)
            {
                // The owner left the column click to the control.
                m_iSelectedColumn = reinterpret_cast<tagUI_NMLISTVIEW *>(a_lParam)->iSubItem;
                *a_pResult        = 0;
                return true;
            }
        }
        if (a_u32Message == WM_CANCELMODE)
            CancelPress();
        return CRKFrame::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }

    CRKWndHold Self(this);
    TSI32      iIndex  = Int(a_wParam);
    LRESULT &  lResult = *a_pResult;
    if (ViewMessage(a_u32Message, a_wParam, a_lParam, lResult))
        return true;
    switch (a_u32Message)
    {
    case LVM_GETIMAGELIST:
        lResult = reinterpret_cast<LRESULT>(GetImageList(iIndex));
        return true;
    case LVM_SETIMAGELIST:
    {
        if (iIndex < LVSIL_NORMAL || iIndex > LVSIL_STATE)
        {
            lResult = 0;
            return true;
        }
        IRKGuiImageList2 * pOld = m_apImageLists[iIndex];
        lResult                 = reinterpret_cast<LRESULT>(pOld);
        g_RKExchange(m_apImageLists[iIndex], reinterpret_cast<IRKGuiImageList2 *>(a_lParam));
        MarkLayoutDirty();
        return true;
    }
    case LVM_GETITEMCOUNT:
        lResult = GetItemCount();
        return true;
    case LVM_GETITEMA:
        lResult = Bool(GetItem(reinterpret_cast<tagUI_LVITEMA *>(a_lParam)));
        return true;
    case LVM_GETITEMW:
        lResult = Bool(GetItem(reinterpret_cast<tagUI_LVITEMW *>(a_lParam)));
        return true;
    case LVM_SETITEMA:
        lResult = Bool(SetItem(reinterpret_cast<tagUI_LVITEMA const *>(a_lParam), true));
        return true;
    case LVM_SETITEMW:
        lResult = Bool(SetItem(reinterpret_cast<tagUI_LVITEMW const *>(a_lParam), true));
        return true;
    case LVM_MATCHITEMW:
    {
        // The leading records of the array that match, each as its own.
        auto const * pItems   = reinterpret_cast<tagUI_LVITEMW const *>(a_lParam);
        TSI32 const  iCount   = iIndex > 0 ? iIndex : 1;
        TSI32        iMatched = 0;
        while (pItems && iMatched < iCount && MatchItem(pItems + iMatched))
            ++iMatched;
        lResult = iMatched;
        return true;
    }
    case LVM_INSERTITEMA:
        lResult = InsertItem(reinterpret_cast<tagUI_LVITEMA const *>(a_lParam));
        return true;
    case LVM_INSERTITEMW:
        lResult = InsertItem(reinterpret_cast<tagUI_LVITEMW const *>(a_lParam));
        return true;
    case LVM_DELETEITEM:
        lResult = Bool(DeleteItem(iIndex));
        return true;
    case LVM_DELETEALLITEMS:
        lResult = Bool(DeleteAllItems());
        return true;
    case LVM_GETSTRINGWIDTHA:
    case LVM_GETSTRINGWIDTHW:
    {
        lResult = 0;
        if (a_lParam)
            if (CRKDC * pDC = MakeClientDC())
            {
                CRKElement *  pElement = GetElementAt(ElementReportText);
                IRKGuiFont2 * pFont    = pElement && pElement->GetFont() ? pElement->GetFont() : GetFontInEffect();
                lResult                = a_u32Message == LVM_GETSTRINGWIDTHA
                                             ? pDC->CalcTextWidthA(pFont, reinterpret_cast<char const *>(a_lParam), -1)
                                             : pDC->CalcTextWidthW(pFont, reinterpret_cast<TSWChar const *>(a_lParam), -1);
                pDC->Release();
            }
        return true;
    }
    case LVM_GETCOLUMNA:
        lResult = Bool(GetColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNA *>(a_lParam)));
        return true;
    case LVM_GETCOLUMNW:
        lResult = Bool(GetColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNW *>(a_lParam)));
        return true;
    case LVM_SETCOLUMNA:
        lResult = Bool(SetColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNA const *>(a_lParam)));
        return true;
    case LVM_SETCOLUMNW:
        lResult = Bool(SetColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNW const *>(a_lParam)));
        return true;
    case LVM_INSERTCOLUMNA:
        lResult = InsertColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNA const *>(a_lParam));
        return true;
    case LVM_INSERTCOLUMNW:
        lResult = InsertColumn(iIndex, reinterpret_cast<tagUI_LVCOLUMNW const *>(a_lParam));
        return true;
    case LVM_DELETECOLUMN:
        lResult = Bool(DeleteColumn(iIndex));
        return true;
    case LVM_GETCOLUMNWIDTH:
        lResult = GetColumnWidth(iIndex);
        return true;
    case LVM_SETCOLUMNWIDTH:
        lResult = Bool(SetColumnWidth(iIndex, Int(static_cast<std::uintptr_t>(a_lParam))));
        return true;
    case LVM_GETHEADER:
        lResult = reinterpret_cast<LRESULT>(static_cast<IRKGuiWnd2 *>(m_pHeader));
        return true;
    case LVM_SETITEMSTATE:
    {
        auto * pItem = reinterpret_cast<tagUI_LVITEMW const *>(a_lParam);
        lResult      = Bool(pItem && SetItemState(iIndex, pItem->state, pItem->stateMask, true));
        return true;
    }
    case LVM_GETITEMSTATE:
        lResult = static_cast<LRESULT>(GetItemState(iIndex) & static_cast<TSU32>(a_lParam));
        return true;
    case LVM_GETITEMTEXTA:
    case LVM_GETITEMTEXTW:
    case LVM_SETITEMTEXTA:
    case LVM_SETITEMTEXTW:
    {
        // The text part of reading and writing an item, for the index in wParam.
        bool bWide = a_u32Message == LVM_GETITEMTEXTW || a_u32Message == LVM_SETITEMTEXTW;
        bool bGet  = a_u32Message == LVM_GETITEMTEXTA || a_u32Message == LVM_GETITEMTEXTW;
        auto Run   = [&](auto * a_pItem) -> bool
        {
            if (!a_pItem)
                return false;
            auto Item  = *a_pItem;
            Item.mask  = LVIF_TEXT;
            Item.iItem = iIndex;
            if (!bGet)
                return SetItem(&Item, false);
            if (!GetItem(&Item))
                return false;
            a_pItem->cchTextMax = Item.cchTextMax;
            return true;
        };
        lResult = Bool(bWide ? Run(reinterpret_cast<tagUI_LVITEMW *>(a_lParam))
                             : Run(reinterpret_cast<tagUI_LVITEMA *>(a_lParam)));
        return true;
    }
    case LVM_SETITEMCOUNT:
        lResult = Bool(SetItemCount(Int(a_wParam)));
        return true;
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
        lResult = Bool(SortItems(static_cast<LPARAM>(a_wParam), reinterpret_cast<PFNRKLVCOMPARE>(a_lParam),
                                 a_u32Message == LVM_SORTITEMSEX));
        return true;
    case LVM_GETSELECTEDCOUNT:
        lResult = Bool(IsValidItem(m_iSelected));
        return true;
    case LVM_GETITEMSPACING:
    {
        SRKViewSize Size = a_wParam == 0 ? m_IconView.GetCellSize() : m_SmallIconView.GetCellSize();
        lResult          = MAKELPARAM(Size.cx, Size.cy);
        return true;
    }
    case LVM_SETICONSPACING:
    {
        SRKViewSize Old = m_IconView.GetCellSize();
        m_IconView.SetCellSize({GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam)});
        MarkLayoutDirty();
        lResult = MAKELPARAM(Old.cx, Old.cy);
        return true;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    {
        TSU32 u32Mask    = static_cast<TSU32>(a_wParam);
        lResult          = static_cast<LRESULT>(m_u32ListExStyle);
        m_u32ListExStyle = (m_u32ListExStyle & ~u32Mask) | (static_cast<TSU32>(a_lParam) & u32Mask);
        return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        lResult = static_cast<LRESULT>(m_u32ListExStyle);
        return true;
    case LVM_SETCOLUMNORDERARRAY:
    case LVM_GETCOLUMNORDERARRAY:
        lResult =
            m_pHeader
                ? Bool(m_pHeader->Send(a_u32Message == LVM_SETCOLUMNORDERARRAY ? HDM_SETORDERARRAY : HDM_GETORDERARRAY,
                                       a_wParam, a_lParam) == 1)
                : 0;
        return true;
    case LVM_SETHOTITEM:
        lResult = -1;
        return true;
    case LVM_GETHOTITEM:
        lResult = m_iHot;
        return true;
    case LVM_APPROXIMATEVIEWRECT:
        lResult = a_lParam;
        return true;
    case LVM_GETSELECTIONMARK:
        lResult = m_iSelected;
        return true;
    case LVM_SETSELECTIONMARK:
        lResult = m_iSelected;
        Select(Int(static_cast<std::uintptr_t>(a_lParam)));
        return true;
    case LVM_GETNUMBEROFWORKAREAS:
        if (auto * pCount = reinterpret_cast<TSU32 *>(a_lParam))
            *pCount = 0;
        lResult = 0;
        return true;
    case LVM_SETSELECTEDCOLUMN:
        m_iSelectedColumn = iIndex;
        lResult           = 1;
        return true;
    case LVM_SETVIEW:
        SetView(iIndex);
        RecalcClientRect();
        lResult = 1;
        return true;
    case LVM_INSERTGROUP:
    case LVM_SETGROUPINFO:
    case LVM_GETGROUPINFO:
    case LVM_REMOVEGROUP:
    case LVM_MOVEGROUP:
    case LVM_MOVEITEMTOGROUP:
    case LVM_ENABLEGROUPVIEW:
    case LVM_REMOVEALLGROUPS:
    case LVM_HASGROUP:
        lResult = GroupMessage(a_u32Message, a_wParam, a_lParam);
        return true;
    case LVM_INSERTGROUPSORTED:
        lResult = -1;
        return true;
    case LVM_SETTILEVIEWINFO:
        lResult = Bool(m_TileView.SetTileViewInfo(reinterpret_cast<tagUI_LVTILEVIEWINFO const *>(a_lParam)));
        if (lResult && m_pView == &m_TileView)
            MarkLayoutDirty();
        return true;
    case LVM_GETTILEVIEWINFO:
        lResult = Bool(m_TileView.GetTileViewInfo(reinterpret_cast<tagUI_LVTILEVIEWINFO *>(a_lParam)));
        return true;
    case LVM_SETTILEINFO:
    case LVM_GETTILEINFO:
    {
        auto * pInfo = reinterpret_cast<tagUI_LVTILEINFO *>(a_lParam);
        if (!pInfo)
        {
            lResult = 0;
            return true;
        }
        tagUI_LVITEMW Item = {};
        Item.mask          = LVIF_COLUMNS;
        Item.iItem         = pInfo->iItem;
        Item.cColumns      = pInfo->cColumns;
        Item.puColumns     = pInfo->puColumns;
        lResult            = Bool(a_u32Message == LVM_SETTILEINFO ? SetItem(&Item, true) : GetItem(&Item));
        return true;
    }
    case LVM_GETSELECTEDCOLUMN:
        lResult = m_iSelectedColumn;
        return true;
    case LVM_SETUSERGRIDINFO:
        lResult = Bool(m_UserGridView.SetUserGridViewInfo(reinterpret_cast<tagUI_LVUSERGRIDINFO const *>(a_lParam)));
        if (lResult && m_pView == &m_UserGridView)
            MarkLayoutDirty();
        return true;
    case LVM_GETUSERGRIDINFO:
        lResult = Bool(m_UserGridView.GetUserGridViewInfo(reinterpret_cast<tagUI_LVUSERGRIDINFO *>(a_lParam)));
        return true;
    default:
        if (IsAnsweredZero(a_u32Message))
        {
            lResult = 0;
            return true;
        }
        return CRKFrame::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}
