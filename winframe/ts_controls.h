#ifndef TS_FXCONTROLS_H_INCLUDED
#define TS_FXCONTROLS_H_INCLUDED

// One thin wrapper class per control of the GUI module. Each is a CFXWnd;
// nearly every operation sends one control message to the wrapper's window
// (CFXWnd::SendMessageW, so 0 without a window) and turns the answer into
// the result: bool is "non-zero", windows come back as wrappers. The
// controls themselves decide what each message does.
//
// MAKE(lo, hi) below stands for (hi << 16) | (lo & 0xFFFF), as a 32-bit word.

#include "panelkit/ts_guitooltip.h"
#include "winframe/ts_wnd.h"

class IRKGuiBitmap2;
class IRKGuiImageList2;
struct tagUI_HDITEMA;
struct tagUI_HDITEMW;
struct tagUI_HDLAYOUT;
struct tagUI_HDHITTESTINFO;
struct tagUI_LVCOLUMNA;
struct tagUI_LVCOLUMNW;
struct tagUI_LVITEMA;
struct tagUI_LVITEMW;
struct tagUI_LVFINDINFOA;
struct tagUI_LVFINDINFOW;
struct tagUI_LVHITTESTINFO;
struct tagUI_LVTILEINFO;
struct tagUI_LVTILEVIEWINFO;

// The list control's sort comparator: (first item's value or index, second,
// the caller's value) -> negative, 0 or positive.
typedef TSI32 (*PFNFXLVCOMPARE)(LPARAM a_lFirst, LPARAM a_lSecond, LPARAM a_lSort);

class WINFRAME_EXPORT CFXButton : public CFXWnd
{
public:
    CFXButton() = default;
    ~CFXButton() override;

    TSI32 GetCheck() const;
    TSI32 GetState() const;
    // The style's low word.
    TSU32 GetButtonStyle() const;
    void  SetCheck(TSI32 a_iCheck);
    void  SetState(bool a_bState);
    void  SetButtonStyle(TSU32 a_u32Style);
    void  Click();
};

class WINFRAME_EXPORT CFXEdit : public CFXWnd
{
public:
    CFXEdit() = default;
    ~CFXEdit() override;

    // A window of the class "Edit".
    virtual bool Create(TSWChar const * a_pText, TSU32 a_u32Style, bCRect const & a_Rect, CFXWnd * a_pParent,
                        TSU32 a_u32ID);
};

class WINFRAME_EXPORT CFXHeaderCtrl : public CFXWnd
{
public:
    CFXHeaderCtrl() = default;
    ~CFXHeaderCtrl() override;

    TSI32 GetItemCount() const;
    TSI32 InsertItem(TSI32 a_iIndex, tagUI_HDITEMA const * a_pItem);
    TSI32 InsertItem(TSI32 a_iIndex, tagUI_HDITEMW const * a_pItem);
    bool  DeleteItem(TSI32 a_iIndex);
    bool  GetItem(TSI32 a_iIndex, tagUI_HDITEMA * a_pItem) const;
    bool  GetItem(TSI32 a_iIndex, tagUI_HDITEMW * a_pItem) const;
    bool  SetItem(TSI32 a_iIndex, tagUI_HDITEMA const * a_pItem);
    bool  SetItem(TSI32 a_iIndex, tagUI_HDITEMW const * a_pItem);
    bool  Layout(tagUI_HDLAYOUT * a_pLayout);
    TSI32 HitTest(tagUI_HDHITTESTINFO * a_pInfo) const;
    bool  GetItemRect(TSI32 a_iIndex, tagRECT * a_pRect) const;
    bool  GetOrderArray(TSI32 a_iCount, TSI32 * a_piArray) const;
    bool  SetOrderArray(TSI32 a_iCount, TSI32 * a_piArray);
    TSI32 OrderToIndex(TSI32 a_iOrder) const;
    // Deletes item 0 once for every item counted; true when every deletion
    // succeeded (and at once for a count of -1).
    bool DeleteAllItems();
};

class WINFRAME_EXPORT CFXListCtrl : public CFXWnd
{
public:
    CFXListCtrl() = default;
    ~CFXListCtrl() override;

    bool  GetColumn(TSI32 a_iColumn, tagUI_LVCOLUMNA * a_pColumn) const;
    bool  GetColumn(TSI32 a_iColumn, tagUI_LVCOLUMNW * a_pColumn) const;
    bool  SetColumn(TSI32 a_iColumn, tagUI_LVCOLUMNA const * a_pColumn);
    bool  SetColumn(TSI32 a_iColumn, tagUI_LVCOLUMNW const * a_pColumn);
    TSI32 InsertColumn(TSI32 a_iColumn, tagUI_LVCOLUMNA const * a_pColumn);
    TSI32 InsertColumn(TSI32 a_iColumn, tagUI_LVCOLUMNW const * a_pColumn);
    bool  DeleteColumn(TSI32 a_iColumn);
    TSI32 GetColumnWidth(TSI32 a_iColumn) const;
    bool  SetColumnWidth(TSI32 a_iColumn, TSI32 a_iWidth);
    bool  GetColumnOrderArray(TSI32 a_iCount, TSI32 * a_piArray) const;
    bool  SetColumnOrderArray(TSI32 a_iCount, TSI32 * a_piArray);
    TSI32 GetItemCount() const;
    bool  GetItem(tagUI_LVITEMA * a_pItem) const;
    bool  GetItem(tagUI_LVITEMW * a_pItem) const;
    bool  SetItem(tagUI_LVITEMA const * a_pItem);
    bool  SetItem(tagUI_LVITEMW const * a_pItem);
    TSI32 InsertItem(tagUI_LVITEMA const * a_pItem);
    TSI32 InsertItem(tagUI_LVITEMW const * a_pItem);
    bool  DeleteItem(TSI32 a_iItem);
    bool  DeleteAllItems();
    TSI32 GetNextItem(TSI32 a_iItem, TSU32 a_u32Flags) const;
    TSI32 FindItem(TSI32 a_iStart, tagUI_LVFINDINFOA * a_pFind) const;
    TSI32 FindItem(TSI32 a_iStart, tagUI_LVFINDINFOW * a_pFind) const;
    bool  SetItemState(TSI32 a_iItem, tagUI_LVITEMA const * a_pItem);
    TSU32 GetItemState(TSI32 a_iItem, TSU32 a_u32Mask) const;
    bool  GetItemText(TSI32 a_iItem, tagUI_LVITEMA * a_pItem) const;
    bool  GetItemText(TSI32 a_iItem, tagUI_LVITEMW * a_pItem) const;
    bool  SetItemText(TSI32 a_iItem, tagUI_LVITEMA const * a_pItem);
    bool  SetItemText(TSI32 a_iItem, tagUI_LVITEMW const * a_pItem);
    bool  SetItemCount(TSI32 a_iCount, TSU32 a_u32Flags);
    bool  SortItems(PFNFXLVCOMPARE a_pfnCompare, LPARAM a_lSort);
    bool  SortItemsEx(PFNFXLVCOMPARE a_pfnCompare, LPARAM a_lSort);
    TSI32 GetHotItem() const;
    TSI32 SetHotItem(TSI32 a_iItem);
    bool  GetTileInfo(tagUI_LVTILEINFO * a_pInfo) const;
    bool  SetTileInfo(tagUI_LVTILEINFO const * a_pInfo);
    TSU32 MapIndexToId(TSU32 a_u32Index);
    TSU32 MapIdToIndex(TSU32 a_u32ID);
    TSI32 GetStringWidth(char const * a_pcText);
    TSI32 GetStringWidth(TSWChar const * a_pText);
    bool  Scroll(TSI32 a_iX, TSI32 a_iY);
    bool  Arrange(TSI32 a_iCode);
    bool  GetViewRect(tagRECT * a_pRect) const;
    bool  GetOrigin(tagPOINT * a_pPoint) const;
    // MAKE(x, y) in lParam.
    bool               SetItemPosition(TSI32 a_iItem, TSI32 a_iX, TSI32 a_iY);
    bool               SetItemPosition(TSI32 a_iItem, tagPOINT const * a_pPoint);
    bool               GetItemPosition(TSI32 a_iItem, tagPOINT * a_pPoint) const;
    TSI32              HitTest(tagUI_LVHITTESTINFO * a_pInfo) const;
    bool               EnsureVisible(TSI32 a_iItem, bool a_bPartialOK);
    TSI32              GetTopIndex() const;
    TSI32              GetCountPerPage() const;
    TSI32              SubItemHitTest(tagUI_LVHITTESTINFO * a_pInfo) const;
    bool               SetWorkAreas(TSI32 a_iCount, tagRECT const * a_pRects);
    bool               GetWorkAreas(TSI32 a_iCount, tagRECT * a_pRects) const;
    TSI32              GetNumWorkAreas() const;
    bool               Update(TSI32 a_iItem);
    bool               GetTileViewInfo(tagUI_LVTILEVIEWINFO * a_pInfo) const;
    bool               SetTileViewInfo(tagUI_LVTILEVIEWINFO const * a_pInfo);
    TSI32              GetView() const;
    bool               SetView(TSI32 a_iView);
    TSI32              GetSelectedCount() const;
    TSI32              GetSelectionMark() const;
    TSI32              SetSelectionMark(TSI32 a_iItem);
    TSU32              GetCallbackMask() const;
    bool               SetCallbackMask(TSU32 a_u32Mask);
    IRKGuiImageList2 * GetImageList(TSI32 a_iWhich) const;
    // The previous list.
    IRKGuiImageList2 * SetImageList(IRKGuiImageList2 * a_pList, TSI32 a_iWhich);
    // Null when the list has no header or its wrapper is not a header's.
    CFXHeaderCtrl * GetHeaderCtrl() const;

    // The item's value (LVIF_PARAM); 0 when the message fails.
    LPARAM GetItemData(TSI32 a_iItem, TSI32 a_iSubItem) const;
    // Up to 255 units of the text; empty when the message fails.
    bCUnicodeString GetItemText(TSI32 a_iItem, TSI32 a_iSubItem) const;
    // The header's DeleteAllItems; false without a header.
    bool DeleteAllColumns();
};

class WINFRAME_EXPORT CFXProgressBar : public CFXWnd
{
public:
    CFXProgressBar() = default;
    ~CFXProgressBar() override;

    TSI32 SetPos(TSI32 a_iPosition);
    TSI32 IncPos(TSI32 a_iDelta);
    TSI32 GetPos() const;
    void  SetRange(TSI32 a_iLow, TSI32 a_iHigh);
    void  GetRange(TSI32 & a_iLow, TSI32 & a_iHigh) const;
    TSI32 GetRangeMin() const;
    TSI32 GetRangeMax() const;
    void  SetRangeMin(TSI32 a_iLow);
    void  SetRangeMax(TSI32 a_iHigh);
    TSI32 SetStep(TSI32 a_iStep);
    // The step, which stays as it was.
    TSI32 GetStep() const;
    TSI32 StepIt();
};

class WINFRAME_EXPORT CFXScrollBar : public CFXWnd
{
public:
    CFXScrollBar() = default;
    ~CFXScrollBar() override;

    TSI32 GetScrollPos() const;
    TSI32 SetScrollPos(TSI32 a_iPosition, bool a_bRedraw);
    void  GetScrollRange(TSI32 * a_piMin, TSI32 * a_piMax) const;
    // The redraw flag is not passed on.
    void  SetScrollRange(TSI32 a_iMin, TSI32 a_iMax, bool a_bRedraw);
    bool  GetScrollInfo(tagUI_SCROLLINFO * a_pInfo) const;
    bool  SetScrollInfo(tagUI_SCROLLINFO * a_pInfo, bool a_bRedraw);
    TSI32 GetRangeMin() const;
    TSI32 GetRangeMax() const;
    void  SetRangeMin(TSI32 a_iMin);
    void  SetRangeMax(TSI32 a_iMax);
    TSI32 GetPageSize() const;
    void  SetPageSize(TSI32 a_iPage);
};

// The track bar.
class WINFRAME_EXPORT CFXSliderCtrl : public CFXWnd
{
public:
    CFXSliderCtrl() = default;
    ~CFXSliderCtrl() override;

    TSI32    GetPos() const;
    TSI32    GetRangeMin() const;
    TSI32    GetRangeMax() const;
    void     GetRange(TSI32 & a_iMin, TSI32 & a_iMax) const;
    void     SetPos(TSI32 a_iPosition);
    void     SetRangeMin(TSI32 a_iMin);
    void     SetRangeMax(TSI32 a_iMax);
    void     SetRange(TSI32 a_iMin, TSI32 a_iMax);
    TSI32    GetLineSize() const;
    TSI32    GetPageSize() const;
    void     SetLineSize(TSI32 a_iSize);
    void     SetPageSize(TSI32 a_iSize);
    TSI32    GetSelStart() const;
    TSI32    GetSelEnd() const;
    void     GetSelection(TSI32 & a_iStart, TSI32 & a_iEnd) const;
    void     SetSelStart(TSI32 a_iStart);
    void     SetSelEnd(TSI32 a_iEnd);
    void     SetSelection(TSI32 a_iStart, TSI32 a_iEnd);
    void     ClearSel();
    TSI32    GetNumTics() const;
    TSI32    GetTic(TSI32 a_iIndex) const;
    TSI32    GetTicPos(TSI32 a_iIndex) const;
    void     SetTic(TSI32 a_iPosition);
    void     SetTicFreq(TSI32 a_iFrequency);
    void     ClearTics();
    TSI32    GetThumbLength() const;
    void     SetThumbLength(TSI32 a_iLength);
    void     GetThumbRect(tagRECT & a_Rect) const;
    void     GetChannelRect(tagRECT & a_Rect) const;
    CFXWnd * GetBuddy(bool a_bLocation) const;
    // The previous buddy.
    CFXWnd * SetBuddy(CFXWnd * a_pBuddy, bool a_bLocation);
};

class WINFRAME_EXPORT CFXStatic : public CFXWnd
{
public:
    CFXStatic() = default;
    ~CFXStatic() override;

    // A window of the class "Static".
    virtual bool Create(TSWChar const * a_pText, TSU32 a_u32Style, bCRect const & a_Rect, CFXWnd * a_pParent,
                        TSU32 a_u32ID);

    // The argument is not used.
    IRKGuiBitmap2 * GetImage(IRKGuiBitmap2 * a_pUnused) const;
    // The previous image.
    IRKGuiBitmap2 * SetImage(IRKGuiBitmap2 * a_pImage);
};

class WINFRAME_EXPORT CFXToolTipCtrl : public CFXWnd
{
public:
    CFXToolTipCtrl() = default;
    ~CFXToolTipCtrl() override;

    // A topmost pop-up tool tip ("ToolTip", 100 x 100 at 0, 0).
    virtual bool Create(CFXWnd * a_pParent, TSU32 a_u32Style);

    TSI32 GetToolCount() const;
    bool  SetTitle(char const * a_pcTitle);
    bool  SetTitle(TSWChar const * a_pTitle);
    void  GetMargin(tagRECT * a_pRect) const;
    void  SetMargin(tagRECT * a_pRect);
    TSI32 GetDelayTime(TSU32 a_u32Which) const;
    // The automatic delay.
    void    SetDelayTime(TSU32 a_u32Milliseconds);
    void    SetDelayTime(TSU32 a_u32Which, TSI32 a_iMilliseconds);
    void    Activate(bool a_bActivate);
    void    Pop();
    void    PopUp();
    void    RelayEvent(tagUI_MSG * a_pMsg);
    bCPoint GetBubbleSize(tagUI_TTTOOLINFOA * a_pInfo) const;
    bCPoint GetBubbleSize(tagUI_TTTOOLINFOW * a_pInfo) const;
    // False for a null record.
    bool GetToolInfo(tagUI_TTTOOLINFOW * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const;
    bool SetToolInfo(tagUI_TTTOOLINFOW * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const;
    bool GetToolInfo(tagUI_TTTOOLINFOA * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const;
    bool SetToolInfo(tagUI_TTTOOLINFOA * a_pInfo, CFXWnd * a_pWnd, TSU32 a_u32ID) const;

    bool AddToolExW(CFXWnd * a_pWnd, TSU32 a_u32Flags, TSWChar const * a_pText, tagRECT * a_pRect, TSU32 a_u32ID);
    bool AddToolW(CFXWnd * a_pWnd, TSWChar const * a_pText, tagRECT * a_pRect, TSU32 a_u32ID);
    bool AddToolExA(CFXWnd * a_pWnd, TSU32 a_u32Flags, char const * a_pcText, tagRECT * a_pRect, TSU32 a_u32ID);
    bool AddToolA(CFXWnd * a_pWnd, char const * a_pcText, tagRECT * a_pRect, TSU32 a_u32ID);
    void DelTool(CFXWnd * a_pWnd, TSU32 a_u32ID);
    // Nothing for a null rectangle.
    void SetToolRect(CFXWnd * a_pWnd, TSU32 a_u32ID, tagRECT * a_pRect);
    // False for a null record; the tool record is copied out whatever the
    // answer.
    bool HitTest(CFXWnd * a_pWnd, bCPoint a_Point, tagUI_TTTOOLINFOA * a_pInfo) const;
    bool HitTest(CFXWnd * a_pWnd, bCPoint a_Point, tagUI_TTTOOLINFOW * a_pInfo) const;

    // With an identifier the record names it; with 0 the tool is the window
    // itself (TTF_IDISHWND) and the record's window its parent.
    static void FillToolInfo(tagUI_TTTOOLINFOA & a_Info, CFXWnd * a_pWnd, TSU32 a_u32ID);
    static void FillToolInfo(tagUI_TTTOOLINFOW & a_Info, CFXWnd * a_pWnd, TSU32 a_u32ID);
};

#endif
