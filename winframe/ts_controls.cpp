#include "winframe/ts_controls.h"

#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "platform/wintypes/ts_wincontrols.h"

namespace
{
    // (hi << 16) | (lo & 0xFFFF) as a 32-bit word.
    LPARAM Make(TSI32 a_iLow, TSI32 a_iHigh)
    {
        return static_cast<LPARAM>((static_cast<TSU32>(a_iHigh) << 16) | (static_cast<TSU32>(a_iLow) & 0xFFFF));
    }

    template <class T> LPARAM Ptr(T * a_pValue)
    {
        return reinterpret_cast<LPARAM>(a_pValue);
    }

    WPARAM Word(TSI32 a_iValue)
    {
        return static_cast<WPARAM>(static_cast<std::intptr_t>(a_iValue));
    }

    // The tool-tip control's hit-test record.
    template <class TInfo> struct STTHitTestInfo
    {
        IRKGuiWnd2 * hwnd;
        tagPOINT     pt;
        TInfo        ti;
    };

    template <class TInfo> void FillTool(TInfo & a_Info, CFXWnd * a_pWnd, TSU32 a_u32ID)
    {
        if (a_u32ID != 0)
            a_Info.uId = a_u32ID;
        else
        {
            // The window itself is the tool; its parent is the tool's window.
            a_Info.uFlags |= TTF_IDISHWND;
            a_Info.uId = reinterpret_cast<std::uintptr_t>(CFXWnd::GetSafeHandle(a_pWnd));
            a_pWnd     = a_pWnd ? a_pWnd->GetParent() : nullptr;
        }
        a_Info.hwnd = CFXWnd::GetSafeHandle(a_pWnd);
    }

    template <class TInfo, class TChar>
    bool AddTool(CFXToolTipCtrl & a_Tip, TSU32 a_u32Message, CFXWnd * a_pWnd, TSU32 a_u32Flags, TChar const * a_pText,
                 tagRECT * a_pRect, TSU32 a_u32ID)
    {
        TInfo Info{};
        Info.cbSize = sizeof(TInfo);
        CFXToolTipCtrl::FillToolInfo(Info, a_pWnd, a_u32ID);
        Info.uFlags |= a_u32Flags;
        if (a_pRect)
            Info.rect = *a_pRect;
        Info.lpszText = a_pText;
        return a_Tip.SendMessageW(a_u32Message, 0, Ptr(&Info)) != 0;
    }

    template <class TInfo>
    bool ToolInfo(CFXToolTipCtrl const & a_Tip, TSU32 a_u32Message, TInfo * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID)
    {
        if (!a_pInfo)
            return false;
        CFXToolTipCtrl::FillToolInfo(*a_pInfo, a_pWnd, a_u32ID);
        return a_Tip.SendMessageW(a_u32Message, 0, Ptr(a_pInfo)) != 0;
    }

    template <class TInfo>
    bool ToolHitTest(CFXToolTipCtrl const & a_Tip, TSU32 a_u32Message, CFXWnd * a_pWnd, bCPoint a_Point,
                     TInfo * a_pInfo)
    {
        if (!a_pInfo)
            return false;
        STTHitTestInfo<TInfo> Hit{};
        Hit.hwnd        = CFXWnd::GetSafeHandle(a_pWnd);
        Hit.pt          = tagPOINT{a_Point.GetX(), a_Point.GetY()};
        Hit.ti.cbSize   = sizeof(TInfo);
        bool const bHit = a_Tip.SendMessageW(a_u32Message, 0, Ptr(&Hit)) != 0;
        *a_pInfo        = Hit.ti;
        return bHit;
    }

    template <class TInfo> bCPoint BubbleSize(CFXToolTipCtrl const & a_Tip, TInfo * a_pInfo)
    {
        std::uintptr_t const Size = static_cast<std::uintptr_t>(a_Tip.SendMessageW(0x41E, 0, Ptr(a_pInfo)));
        return bCPoint(static_cast<TSI16>(Size & 0xFFFF), static_cast<TSI16>((Size >> 16) & 0xFFFF));
    }
} // namespace

// --- CFXButton -------------------------------------------------------------------------------

CFXButton::~CFXButton() = default;

TSI32 CFXButton::GetCheck() const
{
    return static_cast<TSI32>(SendMessageW(0xF0));
}

TSI32 CFXButton::GetState() const
{
    return static_cast<TSI32>(SendMessageW(0xF2));
}

TSU32 CFXButton::GetButtonStyle() const
{
    return GetStyle() & 0xFFFF;
}

void CFXButton::SetCheck(TSI32 a_iCheck)
{
    SendMessageW(0xF1, Word(a_iCheck));
}

void CFXButton::SetState(bool a_bState)
{
    SendMessageW(0xF3, a_bState ? 1 : 0);
}

void CFXButton::SetButtonStyle(TSU32 a_u32Style)
{
    SendMessageW(0xF4, a_u32Style);
}

void CFXButton::Click()
{
    SendMessageW(0xF5);
}

// --- CFXEdit ---------------------------------------------------------------------------------

CFXEdit::~CFXEdit() = default;

bool CFXEdit::Create(TSWChar const * a_pText, TSU32 a_u32Style, bCRect const & a_Rect, CFXWnd * a_pParent,
                     TSU32 a_u32ID)
{
    return CreateWnd(u"Edit", a_pText, a_u32Style, a_Rect, a_pParent, a_u32ID);
}

// --- CFXHeaderCtrl ---------------------------------------------------------------------------

CFXHeaderCtrl::~CFXHeaderCtrl() = default;

TSI32 CFXHeaderCtrl::GetItemCount() const
{
    return static_cast<TSI32>(SendMessageW(0x1200));
}

TSI32 CFXHeaderCtrl::InsertItem(TSI32 a_iIndex, tagUI_HDITEMA const * a_pItem)
{
    return static_cast<TSI32>(SendMessageW(0x1201, Word(a_iIndex), Ptr(a_pItem)));
}

TSI32 CFXHeaderCtrl::InsertItem(TSI32 a_iIndex, tagUI_HDITEMW const * a_pItem)
{
    return static_cast<TSI32>(SendMessageW(0x120A, Word(a_iIndex), Ptr(a_pItem)));
}

bool CFXHeaderCtrl::DeleteItem(TSI32 a_iIndex)
{
    return SendMessageW(0x1202, Word(a_iIndex)) != 0;
}

bool CFXHeaderCtrl::GetItem(TSI32 a_iIndex, tagUI_HDITEMA * a_pItem) const
{
    return SendMessageW(0x1203, Word(a_iIndex), Ptr(a_pItem)) != 0;
}

bool CFXHeaderCtrl::GetItem(TSI32 a_iIndex, tagUI_HDITEMW * a_pItem) const
{
    return SendMessageW(0x120B, Word(a_iIndex), Ptr(a_pItem)) != 0;
}

bool CFXHeaderCtrl::SetItem(TSI32 a_iIndex, tagUI_HDITEMA const * a_pItem)
{
    return SendMessageW(0x1204, Word(a_iIndex), Ptr(a_pItem)) != 0;
}

bool CFXHeaderCtrl::SetItem(TSI32 a_iIndex, tagUI_HDITEMW const * a_pItem)
{
    return SendMessageW(0x120C, Word(a_iIndex), Ptr(a_pItem)) != 0;
}

bool CFXHeaderCtrl::Layout(tagUI_HDLAYOUT * a_pLayout)
{
    return SendMessageW(0x1205, 0, Ptr(a_pLayout)) != 0;
}

TSI32 CFXHeaderCtrl::HitTest(tagUI_HDHITTESTINFO * a_pInfo) const
{
    return static_cast<TSI32>(SendMessageW(0x1206, 0, Ptr(a_pInfo)));
}

bool CFXHeaderCtrl::GetItemRect(TSI32 a_iIndex, tagRECT * a_pRect) const
{
    return SendMessageW(0x1207, Word(a_iIndex), Ptr(a_pRect)) != 0;
}

bool CFXHeaderCtrl::GetOrderArray(TSI32 a_iCount, TSI32 * a_piArray) const
{
    return SendMessageW(0x1211, Word(a_iCount), Ptr(a_piArray)) != 0;
}

bool CFXHeaderCtrl::SetOrderArray(TSI32 a_iCount, TSI32 * a_piArray)
{
    return SendMessageW(0x1212, Word(a_iCount), Ptr(a_piArray)) != 0;
}

TSI32 CFXHeaderCtrl::OrderToIndex(TSI32 a_iOrder) const
{
    return static_cast<TSI32>(SendMessageW(0x120F, Word(a_iOrder)));
}

bool CFXHeaderCtrl::DeleteAllItems()
{
    TSI32 const iCount = GetItemCount();
    if (iCount == -1)
        return true;
    bool bAll = true;
    for (TSI32 i = 0; i < iCount; ++i)
        if (!DeleteItem(0))
            bAll = false;
    return bAll;
}

// --- CFXListCtrl -----------------------------------------------------------------------------

CFXListCtrl::~CFXListCtrl() = default;

#define TS_LIST_BOOL(NAME, PARAMS, MESSAGE, WPARAM_, LPARAM_, CONST_)                                                  \
    bool CFXListCtrl::NAME PARAMS CONST_                                                                               \
    {                                                                                                                  \
        return SendMessageW(MESSAGE, WPARAM_, LPARAM_) != 0;                                                           \
    }
#define TS_LIST_INT(NAME, PARAMS, MESSAGE, WPARAM_, LPARAM_, CONST_)                                                   \
    TSI32 CFXListCtrl::NAME PARAMS CONST_                                                                              \
    {                                                                                                                  \
        return static_cast<TSI32>(SendMessageW(MESSAGE, WPARAM_, LPARAM_));                                            \
    }
#define TS_LIST_U32(NAME, PARAMS, MESSAGE, WPARAM_, LPARAM_, CONST_)                                                   \
    TSU32 CFXListCtrl::NAME PARAMS CONST_                                                                              \
    {                                                                                                                  \
        return static_cast<TSU32>(SendMessageW(MESSAGE, WPARAM_, LPARAM_));                                            \
    }
#define TS_NOCONST

// clang-format off
TS_LIST_BOOL(GetColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNA * a_pColumn), 0x1019, Word(a_iColumn), Ptr(a_pColumn), const)
TS_LIST_BOOL(GetColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNW * a_pColumn), 0x105F, Word(a_iColumn), Ptr(a_pColumn), const)
TS_LIST_BOOL(SetColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNA const * a_pColumn), 0x101A, Word(a_iColumn), Ptr(a_pColumn), TS_NOCONST)
TS_LIST_BOOL(SetColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNW const * a_pColumn), 0x1060, Word(a_iColumn), Ptr(a_pColumn), TS_NOCONST)
TS_LIST_INT(InsertColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNA const * a_pColumn), 0x101B, Word(a_iColumn), Ptr(a_pColumn), TS_NOCONST)
TS_LIST_INT(InsertColumn, (TSI32 a_iColumn, tagUI_LVCOLUMNW const * a_pColumn), 0x1061, Word(a_iColumn), Ptr(a_pColumn), TS_NOCONST)
TS_LIST_BOOL(DeleteColumn, (TSI32 a_iColumn), 0x101C, Word(a_iColumn), 0, TS_NOCONST)
TS_LIST_INT(GetColumnWidth, (TSI32 a_iColumn), 0x101D, Word(a_iColumn), 0, const)
TS_LIST_BOOL(SetColumnWidth, (TSI32 a_iColumn, TSI32 a_iWidth), 0x101E, Word(a_iColumn), a_iWidth, TS_NOCONST)
TS_LIST_BOOL(GetColumnOrderArray, (TSI32 a_iCount, TSI32 * a_piArray), 0x103B, Word(a_iCount), Ptr(a_piArray), const)
TS_LIST_BOOL(SetColumnOrderArray, (TSI32 a_iCount, TSI32 * a_piArray), 0x103A, Word(a_iCount), Ptr(a_piArray), TS_NOCONST)
TS_LIST_INT(GetItemCount, (), 0x1004, 0, 0, const)
TS_LIST_BOOL(GetItem, (tagUI_LVITEMA * a_pItem), 0x1005, 0, Ptr(a_pItem), const)
TS_LIST_BOOL(GetItem, (tagUI_LVITEMW * a_pItem), 0x104B, 0, Ptr(a_pItem), const)
TS_LIST_BOOL(SetItem, (tagUI_LVITEMA const * a_pItem), 0x1006, 0, Ptr(a_pItem), TS_NOCONST)
TS_LIST_BOOL(SetItem, (tagUI_LVITEMW const * a_pItem), 0x104C, 0, Ptr(a_pItem), TS_NOCONST)
TS_LIST_INT(InsertItem, (tagUI_LVITEMA const * a_pItem), 0x1007, 0, Ptr(a_pItem), TS_NOCONST)
TS_LIST_INT(InsertItem, (tagUI_LVITEMW const * a_pItem), 0x104D, 0, Ptr(a_pItem), TS_NOCONST)
TS_LIST_BOOL(DeleteItem, (TSI32 a_iItem), 0x1008, Word(a_iItem), 0, TS_NOCONST)
TS_LIST_BOOL(DeleteAllItems, (), 0x1009, 0, 0, TS_NOCONST)
TS_LIST_INT(GetNextItem, (TSI32 a_iItem, TSU32 a_u32Flags), 0x100C, Word(a_iItem), a_u32Flags, const)
TS_LIST_INT(FindItem, (TSI32 a_iStart, tagUI_LVFINDINFOA * a_pFind), 0x100D, Word(a_iStart), Ptr(a_pFind), const)
TS_LIST_INT(FindItem, (TSI32 a_iStart, tagUI_LVFINDINFOW * a_pFind), 0x1053, Word(a_iStart), Ptr(a_pFind), const)
TS_LIST_BOOL(SetItemState, (TSI32 a_iItem, tagUI_LVITEMA const * a_pItem), 0x102B, Word(a_iItem), Ptr(a_pItem), TS_NOCONST)
TS_LIST_U32(GetItemState, (TSI32 a_iItem, TSU32 a_u32Mask), 0x102C, Word(a_iItem), a_u32Mask, const)
TS_LIST_BOOL(GetItemText, (TSI32 a_iItem, tagUI_LVITEMA * a_pItem), 0x102D, Word(a_iItem), Ptr(a_pItem), const)
TS_LIST_BOOL(GetItemText, (TSI32 a_iItem, tagUI_LVITEMW * a_pItem), 0x1073, Word(a_iItem), Ptr(a_pItem), const)
TS_LIST_BOOL(SetItemText, (TSI32 a_iItem, tagUI_LVITEMA const * a_pItem), 0x102E, Word(a_iItem), Ptr(a_pItem), TS_NOCONST)
TS_LIST_BOOL(SetItemText, (TSI32 a_iItem, tagUI_LVITEMW const * a_pItem), 0x1074, Word(a_iItem), Ptr(a_pItem), TS_NOCONST)
TS_LIST_BOOL(SetItemCount, (TSI32 a_iCount, TSU32 a_u32Flags), 0x102F, Word(a_iCount), a_u32Flags, TS_NOCONST)
TS_LIST_BOOL(SortItems, (PFNFXLVCOMPARE a_pfnCompare, LPARAM a_lSort), 0x1030, static_cast<WPARAM>(a_lSort), reinterpret_cast<LPARAM>(a_pfnCompare), TS_NOCONST)
TS_LIST_BOOL(SortItemsEx, (PFNFXLVCOMPARE a_pfnCompare, LPARAM a_lSort), 0x1051, static_cast<WPARAM>(a_lSort), reinterpret_cast<LPARAM>(a_pfnCompare), TS_NOCONST)
TS_LIST_INT(GetHotItem, (), 0x103D, 0, 0, const)
TS_LIST_INT(SetHotItem, (TSI32 a_iItem), 0x103C, Word(a_iItem), 0, TS_NOCONST)
TS_LIST_BOOL(GetTileInfo, (tagUI_LVTILEINFO * a_pInfo), 0x10A5, 0, Ptr(a_pInfo), const)
TS_LIST_BOOL(SetTileInfo, (tagUI_LVTILEINFO const * a_pInfo), 0x10A4, 0, Ptr(a_pInfo), TS_NOCONST)
TS_LIST_U32(MapIndexToId, (TSU32 a_u32Index), 0x10B4, a_u32Index, 0, TS_NOCONST)
TS_LIST_U32(MapIdToIndex, (TSU32 a_u32ID), 0x10B5, a_u32ID, 0, TS_NOCONST)
TS_LIST_INT(GetStringWidth, (char const * a_pcText), 0x1011, 0, Ptr(a_pcText), TS_NOCONST)
TS_LIST_INT(GetStringWidth, (TSWChar const * a_pText), 0x1057, 0, Ptr(a_pText), TS_NOCONST)
TS_LIST_BOOL(Scroll, (TSI32 a_iX, TSI32 a_iY), 0x1014, Word(a_iX), a_iY, TS_NOCONST)
TS_LIST_BOOL(Arrange, (TSI32 a_iCode), 0x1016, Word(a_iCode), 0, TS_NOCONST)
TS_LIST_BOOL(GetViewRect, (tagRECT * a_pRect), 0x1022, 0, Ptr(a_pRect), const)
TS_LIST_BOOL(GetOrigin, (tagPOINT * a_pPoint), 0x1029, 0, Ptr(a_pPoint), const)
TS_LIST_BOOL(SetItemPosition, (TSI32 a_iItem, TSI32 a_iX, TSI32 a_iY), 0x100F, Word(a_iItem), Make(a_iX, a_iY), TS_NOCONST)
TS_LIST_BOOL(SetItemPosition, (TSI32 a_iItem, tagPOINT const * a_pPoint), 0x1031, Word(a_iItem), Ptr(a_pPoint), TS_NOCONST)
TS_LIST_BOOL(GetItemPosition, (TSI32 a_iItem, tagPOINT * a_pPoint), 0x1010, Word(a_iItem), Ptr(a_pPoint), const)
TS_LIST_INT(HitTest, (tagUI_LVHITTESTINFO * a_pInfo), 0x1012, 0, Ptr(a_pInfo), const)
TS_LIST_BOOL(EnsureVisible, (TSI32 a_iItem, bool a_bPartialOK), 0x1013, Word(a_iItem), a_bPartialOK ? 1 : 0, TS_NOCONST)
TS_LIST_INT(GetTopIndex, (), 0x1027, 0, 0, const)
TS_LIST_INT(GetCountPerPage, (), 0x1028, 0, 0, const)
TS_LIST_INT(SubItemHitTest, (tagUI_LVHITTESTINFO * a_pInfo), 0x1039, 0, Ptr(a_pInfo), const)
TS_LIST_BOOL(SetWorkAreas, (TSI32 a_iCount, tagRECT const * a_pRects), 0x1041, Word(a_iCount), Ptr(a_pRects), TS_NOCONST)
TS_LIST_BOOL(GetWorkAreas, (TSI32 a_iCount, tagRECT * a_pRects), 0x1046, Word(a_iCount), Ptr(a_pRects), const)
TS_LIST_INT(GetNumWorkAreas, (), 0x1049, 0, 0, const)
TS_LIST_BOOL(Update, (TSI32 a_iItem), 0x102A, Word(a_iItem), 0, TS_NOCONST)
TS_LIST_BOOL(GetTileViewInfo, (tagUI_LVTILEVIEWINFO * a_pInfo), 0x10A3, 0, Ptr(a_pInfo), const)
TS_LIST_BOOL(SetTileViewInfo, (tagUI_LVTILEVIEWINFO const * a_pInfo), 0x10A2, 0, Ptr(a_pInfo), TS_NOCONST)
TS_LIST_INT(GetView, (), 0x108F, 0, 0, const)
TS_LIST_BOOL(SetView, (TSI32 a_iView), 0x108E, Word(a_iView), 0, TS_NOCONST)
TS_LIST_INT(GetSelectedCount, (), 0x1032, 0, 0, const)
TS_LIST_INT(GetSelectionMark, (), 0x1042, 0, 0, const)
TS_LIST_INT(SetSelectionMark, (TSI32 a_iItem), 0x1043, 0, a_iItem, TS_NOCONST)
TS_LIST_U32(GetCallbackMask, (), 0x100A, 0, 0, const)
TS_LIST_BOOL(SetCallbackMask, (TSU32 a_u32Mask), 0x100B, a_u32Mask, 0, TS_NOCONST)
// clang-format on

#undef TS_LIST_BOOL
#undef TS_LIST_INT
#undef TS_LIST_U32
#undef TS_NOCONST

IRKGuiImageList2 * CFXListCtrl::GetImageList(TSI32 a_iWhich) const
{
    return reinterpret_cast<IRKGuiImageList2 *>(SendMessageW(0x1002, Word(a_iWhich)));
}

IRKGuiImageList2 * CFXListCtrl::SetImageList(IRKGuiImageList2 * a_pList, TSI32 a_iWhich)
{
    return reinterpret_cast<IRKGuiImageList2 *>(SendMessageW(0x1003, Word(a_iWhich), Ptr(a_pList)));
}

CFXHeaderCtrl * CFXListCtrl::GetHeaderCtrl() const
{
    return g_FXWndCast<CFXHeaderCtrl>(FromHandle(reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(0x101F))));
}

LPARAM CFXListCtrl::GetItemData(TSI32 a_iItem, TSI32 a_iSubItem) const
{
    tagUI_LVITEMW Item{};
    Item.mask     = LVIF_PARAM;
    Item.iItem    = a_iItem;
    Item.iSubItem = a_iSubItem;
    return SendMessageW(0x104B, 0, Ptr(&Item)) != 0 ? Item.lParam : 0;
}

bCUnicodeString CFXListCtrl::GetItemText(TSI32 a_iItem, TSI32 a_iSubItem) const
{
    TSWChar       acText[256] = {};
    tagUI_LVITEMW Item{};
    Item.mask       = LVIF_TEXT;
    Item.iItem      = a_iItem;
    Item.iSubItem   = a_iSubItem;
    Item.pszText    = acText;
    Item.cchTextMax = 255;
    if (SendMessageW(0x104B, 0, Ptr(&Item)) == 0)
        return bCUnicodeString();
    // The control may point the record at text of its own.
    return bCUnicodeString(Item.pszText ? Item.pszText : acText);
}

bool CFXListCtrl::DeleteAllColumns()
{
    CFXHeaderCtrl * pHeader = GetHeaderCtrl();
    return pHeader && pHeader->DeleteAllItems();
}

// --- CFXProgressBar --------------------------------------------------------------------------

CFXProgressBar::~CFXProgressBar() = default;

TSI32 CFXProgressBar::SetPos(TSI32 a_iPosition)
{
    return static_cast<TSI32>(SendMessageW(0x402, Word(a_iPosition)));
}

TSI32 CFXProgressBar::IncPos(TSI32 a_iDelta)
{
    return static_cast<TSI32>(SendMessageW(0x403, Word(a_iDelta)));
}

TSI32 CFXProgressBar::GetPos() const
{
    return static_cast<TSI32>(SendMessageW(0x408));
}

void CFXProgressBar::SetRange(TSI32 a_iLow, TSI32 a_iHigh)
{
    SendMessageW(0x401, 0, Make(a_iLow, a_iHigh));
}

void CFXProgressBar::GetRange(TSI32 & a_iLow, TSI32 & a_iHigh) const
{
    a_iLow  = GetRangeMin();
    a_iHigh = GetRangeMax();
}

TSI32 CFXProgressBar::GetRangeMin() const
{
    return static_cast<TSI32>(SendMessageW(0x407, 1));
}

TSI32 CFXProgressBar::GetRangeMax() const
{
    return static_cast<TSI32>(SendMessageW(0x407, 0));
}

void CFXProgressBar::SetRangeMin(TSI32 a_iLow)
{
    SetRange(a_iLow, GetRangeMax());
}

void CFXProgressBar::SetRangeMax(TSI32 a_iHigh)
{
    SetRange(GetRangeMin(), a_iHigh);
}

TSI32 CFXProgressBar::SetStep(TSI32 a_iStep)
{
    return static_cast<TSI32>(SendMessageW(0x404, Word(a_iStep)));
}

TSI32 CFXProgressBar::GetStep() const
{
    TSI32 const iStep = static_cast<TSI32>(SendMessageW(0x404, 0));
    SendMessageW(0x404, Word(iStep));
    return iStep;
}

TSI32 CFXProgressBar::StepIt()
{
    return static_cast<TSI32>(SendMessageW(0x405));
}

// --- CFXScrollBar ----------------------------------------------------------------------------

CFXScrollBar::~CFXScrollBar() = default;

TSI32 CFXScrollBar::GetScrollPos() const
{
    return static_cast<TSI32>(SendMessageW(0xE1));
}

TSI32 CFXScrollBar::SetScrollPos(TSI32 a_iPosition, bool a_bRedraw)
{
    return static_cast<TSI32>(SendMessageW(0xE0, Word(a_iPosition), a_bRedraw ? 1 : 0));
}

void CFXScrollBar::GetScrollRange(TSI32 * a_piMin, TSI32 * a_piMax) const
{
    SendMessageW(0xE3, reinterpret_cast<WPARAM>(a_piMin), Ptr(a_piMax));
}

void CFXScrollBar::SetScrollRange(TSI32 a_iMin, TSI32 a_iMax, bool)
{
    SendMessageW(0xE2, Word(a_iMin), a_iMax);
}

bool CFXScrollBar::GetScrollInfo(tagUI_SCROLLINFO * a_pInfo) const
{
    return SendMessageW(0xEA, 0, Ptr(a_pInfo)) != 0;
}

bool CFXScrollBar::SetScrollInfo(tagUI_SCROLLINFO * a_pInfo, bool a_bRedraw)
{
    return SendMessageW(0xE9, a_bRedraw ? 1 : 0, Ptr(a_pInfo)) != 0;
}

TSI32 CFXScrollBar::GetRangeMin() const
{
    TSI32 iMin = 0, iMax = 0;
    GetScrollRange(&iMin, &iMax);
    return iMin;
}

TSI32 CFXScrollBar::GetRangeMax() const
{
    TSI32 iMin = 0, iMax = 0;
    GetScrollRange(&iMin, &iMax);
    return iMax;
}

void CFXScrollBar::SetRangeMin(TSI32 a_iMin)
{
    TSI32 iMin = 0, iMax = 0;
    GetScrollRange(&iMin, &iMax);
    SetScrollRange(a_iMin, iMax, true);
}

void CFXScrollBar::SetRangeMax(TSI32 a_iMax)
{
    TSI32 iMin = 0, iMax = 0;
    GetScrollRange(&iMin, &iMax);
    SetScrollRange(iMin, a_iMax, true);
}

TSI32 CFXScrollBar::GetPageSize() const
{
    tagUI_SCROLLINFO Info{};
    Info.fMask = SIF_PAGE;
    SendMessageW(0xEA, 0, Ptr(&Info));
    return static_cast<TSI32>(Info.nPage);
}

void CFXScrollBar::SetPageSize(TSI32 a_iPage)
{
    tagUI_SCROLLINFO Info{};
    Info.fMask = SIF_PAGE;
    Info.nPage = static_cast<TSU32>(a_iPage);
    SendMessageW(0xE9, 1, Ptr(&Info));
}

// --- CFXSliderCtrl ---------------------------------------------------------------------------

CFXSliderCtrl::~CFXSliderCtrl() = default;

#define TS_SLIDER_INT(NAME, MESSAGE)                                                                                   \
    TSI32 CFXSliderCtrl::NAME() const                                                                                  \
    {                                                                                                                  \
        return static_cast<TSI32>(SendMessageW(MESSAGE));                                                              \
    }
#define TS_SLIDER_SETL(NAME, MESSAGE)                                                                                  \
    void CFXSliderCtrl::NAME(TSI32 a_iValue)                                                                           \
    {                                                                                                                  \
        SendMessageW(MESSAGE, 0, a_iValue);                                                                            \
    }
TS_SLIDER_INT(GetPos, 0x400)
TS_SLIDER_INT(GetRangeMin, 0x401)
TS_SLIDER_INT(GetRangeMax, 0x402)
TS_SLIDER_INT(GetLineSize, 0x418)
TS_SLIDER_INT(GetPageSize, 0x416)
TS_SLIDER_INT(GetSelStart, 0x411)
TS_SLIDER_INT(GetSelEnd, 0x412)
TS_SLIDER_INT(GetNumTics, 0x410)
TS_SLIDER_INT(GetThumbLength, 0x41C)
TS_SLIDER_SETL(SetPos, 0x405)
TS_SLIDER_SETL(SetRangeMin, 0x407)
TS_SLIDER_SETL(SetRangeMax, 0x408)
TS_SLIDER_SETL(SetLineSize, 0x417)
TS_SLIDER_SETL(SetPageSize, 0x415)
TS_SLIDER_SETL(SetSelStart, 0x40B)
TS_SLIDER_SETL(SetSelEnd, 0x40C)
TS_SLIDER_SETL(SetTic, 0x404)
#undef TS_SLIDER_INT
#undef TS_SLIDER_SETL

void CFXSliderCtrl::GetRange(TSI32 & a_iMin, TSI32 & a_iMax) const
{
    a_iMin = GetRangeMin();
    a_iMax = GetRangeMax();
}

void CFXSliderCtrl::SetRange(TSI32 a_iMin, TSI32 a_iMax)
{
    SendMessageW(0x406, 0, Make(a_iMin, a_iMax));
}

void CFXSliderCtrl::GetSelection(TSI32 & a_iStart, TSI32 & a_iEnd) const
{
    a_iStart = GetSelStart();
    a_iEnd   = GetSelEnd();
}

void CFXSliderCtrl::SetSelection(TSI32 a_iStart, TSI32 a_iEnd)
{
    SendMessageW(0x40A, 0, Make(a_iStart, a_iEnd));
}

void CFXSliderCtrl::ClearSel()
{
    SendMessageW(0x413);
}

TSI32 CFXSliderCtrl::GetTic(TSI32 a_iIndex) const
{
    return static_cast<TSI32>(SendMessageW(0x403, Word(a_iIndex)));
}

TSI32 CFXSliderCtrl::GetTicPos(TSI32 a_iIndex) const
{
    return static_cast<TSI32>(SendMessageW(0x40F, Word(a_iIndex)));
}

void CFXSliderCtrl::SetTicFreq(TSI32 a_iFrequency)
{
    SendMessageW(0x414, Word(a_iFrequency));
}

void CFXSliderCtrl::ClearTics()
{
    SendMessageW(0x409);
}

void CFXSliderCtrl::SetThumbLength(TSI32 a_iLength)
{
    SendMessageW(0x41B, Word(a_iLength));
}

void CFXSliderCtrl::GetThumbRect(tagRECT & a_Rect) const
{
    SendMessageW(0x419, 0, Ptr(&a_Rect));
}

void CFXSliderCtrl::GetChannelRect(tagRECT & a_Rect) const
{
    SendMessageW(0x41A, 0, Ptr(&a_Rect));
}

CFXWnd * CFXSliderCtrl::GetBuddy(bool a_bLocation) const
{
    return FromHandle(reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(0x421, a_bLocation ? 1 : 0)));
}

CFXWnd * CFXSliderCtrl::SetBuddy(CFXWnd * a_pBuddy, bool a_bLocation)
{
    return FromHandle(
        reinterpret_cast<IRKGuiWnd2 *>(SendMessageW(0x420, a_bLocation ? 1 : 0, Ptr(GetSafeHandle(a_pBuddy)))));
}

// --- CFXStatic -------------------------------------------------------------------------------

CFXStatic::~CFXStatic() = default;

bool CFXStatic::Create(TSWChar const * a_pText, TSU32 a_u32Style, bCRect const & a_Rect, CFXWnd * a_pParent,
                       TSU32 a_u32ID)
{
    return CreateWnd(u"Static", a_pText, a_u32Style, a_Rect, a_pParent, a_u32ID);
}

IRKGuiBitmap2 * CFXStatic::GetImage(IRKGuiBitmap2 *) const
{
    return reinterpret_cast<IRKGuiBitmap2 *>(SendMessageW(0x173));
}

IRKGuiBitmap2 * CFXStatic::SetImage(IRKGuiBitmap2 * a_pImage)
{
    return reinterpret_cast<IRKGuiBitmap2 *>(SendMessageW(0x172, 0, Ptr(a_pImage)));
}

// --- CFXToolTipCtrl --------------------------------------------------------------------------

CFXToolTipCtrl::~CFXToolTipCtrl() = default;

bool CFXToolTipCtrl::Create(CFXWnd * a_pParent, TSU32 a_u32Style)
{
    return CreateWindowExW(WS_EX_TOPMOST, u"ToolTip", u"ToolTip", a_u32Style | WS_POPUP, 0, 0, 100, 100, a_pParent, 0,
                           nullptr, 0);
}

TSI32 CFXToolTipCtrl::GetToolCount() const
{
    return static_cast<TSI32>(SendMessageW(0x40D));
}

bool CFXToolTipCtrl::SetTitle(char const * a_pcTitle)
{
    return SendMessageW(0x420, 0, Ptr(a_pcTitle)) != 0;
}

bool CFXToolTipCtrl::SetTitle(TSWChar const * a_pTitle)
{
    return SendMessageW(0x421, 0, Ptr(a_pTitle)) != 0;
}

void CFXToolTipCtrl::GetMargin(tagRECT * a_pRect) const
{
    SendMessageW(0x41B, 0, Ptr(a_pRect));
}

void CFXToolTipCtrl::SetMargin(tagRECT * a_pRect)
{
    SendMessageW(0x41A, 0, Ptr(a_pRect));
}

TSI32 CFXToolTipCtrl::GetDelayTime(TSU32 a_u32Which) const
{
    return static_cast<TSI32>(SendMessageW(0x415, a_u32Which));
}

void CFXToolTipCtrl::SetDelayTime(TSU32 a_u32Milliseconds)
{
    SendMessageW(0x403, 0, a_u32Milliseconds);
}

void CFXToolTipCtrl::SetDelayTime(TSU32 a_u32Which, TSI32 a_iMilliseconds)
{
    SendMessageW(0x403, a_u32Which, a_iMilliseconds);
}

void CFXToolTipCtrl::Activate(bool a_bActivate)
{
    SendMessageW(0x401, a_bActivate ? 1 : 0);
}

void CFXToolTipCtrl::Pop()
{
    SendMessageW(0x41C);
}

void CFXToolTipCtrl::PopUp()
{
    SendMessageW(0x422);
}

void CFXToolTipCtrl::RelayEvent(tagUI_MSG * a_pMsg)
{
    SendMessageW(0x407, 0, Ptr(a_pMsg));
}

bCPoint CFXToolTipCtrl::GetBubbleSize(tagUI_TTTOOLINFOA * a_pInfo) const
{
    return BubbleSize(*this, a_pInfo);
}

bCPoint CFXToolTipCtrl::GetBubbleSize(tagUI_TTTOOLINFOW * a_pInfo) const
{
    return BubbleSize(*this, a_pInfo);
}

bool CFXToolTipCtrl::GetToolInfo(tagUI_TTTOOLINFOW * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const
{
    return ToolInfo(*this, 0x435, a_pInfo, a_pWnd, a_u32ID);
}

bool CFXToolTipCtrl::SetToolInfo(tagUI_TTTOOLINFOW * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const
{
    return ToolInfo(*this, 0x436, a_pInfo, a_pWnd, a_u32ID);
}

bool CFXToolTipCtrl::GetToolInfo(tagUI_TTTOOLINFOA * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const
{
    return ToolInfo(*this, 0x408, a_pInfo, a_pWnd, a_u32ID);
}

bool CFXToolTipCtrl::SetToolInfo(tagUI_TTTOOLINFOA * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const
{
    return ToolInfo(*this, 0x409, a_pInfo, a_pWnd, a_u32ID);
}

bool CFXToolTipCtrl::AddToolExW(CFXWnd * a_pWnd, TSU32 a_u32Flags, TSWChar const * a_pText, tagRECT * a_pRect,
                                TSU32 a_u32ID)
{
    return AddTool<tagUI_TTTOOLINFOW>(*this, 0x432, a_pWnd, a_u32Flags, a_pText, a_pRect, a_u32ID);
}

bool CFXToolTipCtrl::AddToolW(CFXWnd * a_pWnd, TSWChar const * a_pText, tagRECT * a_pRect, TSU32 a_u32ID)
{
    return AddToolExW(a_pWnd, 0, a_pText, a_pRect, a_u32ID);
}

bool CFXToolTipCtrl::AddToolExA(CFXWnd * a_pWnd, TSU32 a_u32Flags, char const * a_pcText, tagRECT * a_pRect,
                                TSU32 a_u32ID)
{
    return AddTool<tagUI_TTTOOLINFOA>(*this, 0x404, a_pWnd, a_u32Flags, a_pcText, a_pRect, a_u32ID);
}

bool CFXToolTipCtrl::AddToolA(CFXWnd * a_pWnd, char const * a_pcText, tagRECT * a_pRect, TSU32 a_u32ID)
{
    return AddToolExA(a_pWnd, 0, a_pcText, a_pRect, a_u32ID);
}

void CFXToolTipCtrl::DelTool(CFXWnd * a_pWnd, TSU32 a_u32ID)
{
    tagUI_TTTOOLINFOW Info{};
    Info.cbSize = sizeof(Info);
    Info.hwnd   = GetSafeHandle(a_pWnd);
    Info.uId    = a_u32ID;
    SendMessageW(0x433, 0, Ptr(&Info));
}

void CFXToolTipCtrl::SetToolRect(CFXWnd * a_pWnd, TSU32 a_u32ID, tagRECT * a_pRect)
{
    if (!a_pRect)
        return;
    tagUI_TTTOOLINFOW Info{};
    Info.cbSize = sizeof(Info);
    Info.hwnd   = GetSafeHandle(a_pWnd);
    Info.uId    = a_u32ID;
    Info.rect   = *a_pRect;
    SendMessageW(0x434, 0, Ptr(&Info));
}

bool CFXToolTipCtrl::HitTest(CFXWnd * a_pWnd, bCPoint a_Point, tagUI_TTTOOLINFOA * a_pInfo) const
{
    return ToolHitTest(*this, 0x40A, a_pWnd, a_Point, a_pInfo);
}

bool CFXToolTipCtrl::HitTest(CFXWnd * a_pWnd, bCPoint a_Point, tagUI_TTTOOLINFOW * a_pInfo) const
{
    return ToolHitTest(*this, 0x437, a_pWnd, a_Point, a_pInfo);
}

void CFXToolTipCtrl::FillToolInfo(tagUI_TTTOOLINFOA & a_Info, CFXWnd * a_pWnd, TSU32 a_u32ID)
{
    FillTool(a_Info, a_pWnd, a_u32ID);
}

void CFXToolTipCtrl::FillToolInfo(tagUI_TTTOOLINFOW & a_Info, CFXWnd * a_pWnd, TSU32 a_u32ID)
{
    FillTool(a_Info, a_pWnd, a_u32ID);
}
