#ifndef TS_GUIWND_H_INCLUDED
#define TS_GUIWND_H_INCLUDED

// A window of the GUI module as the host sees it, and the host's window
// procedure. Windows talk by messages with the numbers, argument packing and
// records of the platform's window messages; the module delivers them itself.
//
// Ownership. A window is counted. The creator (CreateWindowExW, Duplicate)
// holds one reference and gives it back with the module's DestroyWnd; the
// window is destroyed when its count reaches zero. A parent holds no
// reference of its children, but when it is destroyed it releases one
// reference of each child, which destroys every child whose creator still
// held only its own reference. A host that keeps the creator's reference of a
// child therefore learns of the child's end from WM_NCDESTROY and must not
// release that reference again. The creator's reference is given back once:
// the module's DestroyWnd answers false for a window that is gone, is being
// destroyed or whose creator's reference was already given back (also by
// its parent's end or WM_QUIT); a direct Release, though, is not checked.
//
// Windows handed out carry no added reference. Window pointers that arrive
// in message words or arguments are checked against the module's live
// windows; anything else counts as no window.

#include <cstdint>

#include "corekit/ts_rkunknown.h"
#include "panelkit_export.h"
#include "platform/wintypes/ts_wintypes.h"

class bCString;
class bCUnicodeString;
class IRKGuiDC2;
class IRKGuiElement2;
class IRKGuiWnd2;

// {232ED316-CA7F-4160-B793-D19430ACDD66}
constexpr RKGUID IID_IRKGuiWnd2 = {0x232ED316, 0xCA7F, 0x4160, {0xB7, 0x93, 0xD1, 0x94, 0x30, 0xAC, 0xDD, 0x66}};

// The control identifier of a window that has none; GetDlgItem never finds it.
constexpr TSU32 RK_NO_CONTROL_ID = 0xFFFF;

// Insert-after values of SetWindowPos that are not windows.
inline IRKGuiWnd2 * g_RKInsertAfter(std::intptr_t a_iSpecial)
{
    return reinterpret_cast<IRKGuiWnd2 *>(a_iSpecial);
}

// The creation record, laid out as the platform's CREATESTRUCTW.
struct tagUI_CREATESTRUCTW
{
    LPARAM          lpCreateParams;
    void *          hInstance; // not used, 0
    void *          hMenu;     // not used, 0
    IRKGuiWnd2 *    hwndParent;
    TSI32           cy;
    TSI32           cx;
    TSI32           y;
    TSI32           x;
    TSU32           style;
    TSWChar const * lpszName;
    TSWChar const * lpszClass;
    TSU32           dwExStyle;
};

// The head of every WM_NOTIFY record.
struct tagUI_NMHDR
{
    IRKGuiWnd2 *   hwndFrom;
    std::uintptr_t idFrom;
    TSI32          code;
};

// Scroll-bar state, laid out as the platform's SCROLLINFO.
struct tagUI_SCROLLINFO
{
    TSU32 cbSize;
    TSU32 fMask;
    TSI32 nMin;
    TSI32 nMax;
    TSU32 nPage;
    TSI32 nPos;
    TSI32 nTrackPos;
};

// The host's window procedure. The module holds it as a plain pointer; it
// gets the default handling by calling the module's DefMsgProcW.
class IRKGuiMsgProc2
{
public:
    virtual LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0;
    // False only where the procedure knows that it would hand a_u32Message
    // of a_pWnd to the module's default procedure untouched: no handler of
    // its own and no other procedure behind it. The module may then leave
    // out a message whose default handling does nothing, or hand one to the
    // default procedure directly. A procedure that does not say hears every
    // message. A false answer stands while the procedure stays the window's:
    // the module may keep it, except for WM_MOVE and WM_SIZE, which it asks
    // of each report (a procedure may hear those of some moves alone).
    virtual bool HearsMessage(IRKGuiWnd2 *, TSU32) { return true; }

protected:
    ~IRKGuiMsgProc2() = default;
};

class IRKGuiWnd2 : public virtual IRKUnknown
{
public:
    // A new window of the same class, text, style, place and parent, with the
    // same look; the caller owns its one reference.
    virtual IRKGuiWnd2 * Duplicate(TSI32 a_iUnused) = 0; // 0
    virtual IRKGuiWnd2 * GetRoot()                  = 0; // 1
    virtual IRKGuiWnd2 * GetParent()                = 0; // 2
    // The sibling in front.
    virtual IRKGuiWnd2 * GetPrevSibling() = 0; // 3
    // The sibling behind.
    virtual IRKGuiWnd2 * GetNextSibling() = 0; // 4
    // The frontmost child.
    virtual IRKGuiWnd2 *   GetFirstChild()                                                          = 0; // 5
    virtual IRKGuiWnd2 *   GetLastChild()                                                           = 0; // 6
    virtual IRKGuiWnd2 *   GetFirstSibling()                                                        = 0; // 7
    virtual IRKGuiWnd2 *   GetLastSibling()                                                         = 0; // 8
    virtual IRKGuiWnd2 *   GetDlgItem(TSU32 a_u32ID)                                                = 0; // 9
    virtual IRKGuiWnd2 *   ChildWindowFromPoint(tagPOINT const & a_Point)                           = 0; // 10
    virtual IRKGuiWnd2 *   ChildWindowFromPoint(tagPOINT const & a_Point, TSU32 a_u32Flags)         = 0; // 11
    virtual bool           SetParent(IRKGuiWnd2 * a_pParent)                                        = 0; // 12
    virtual bool           BringToFront()                                                           = 0; // 13
    virtual bool           SendToBack()                                                             = 0; // 14
    virtual void           GetWindowTextA(bCString & a_strOut)                                      = 0; // 15
    virtual void           GetWindowTextW(bCUnicodeString & a_strOut)                               = 0; // 16
    virtual void           SetWindowTextA(bCString const & a_strText)                               = 0; // 17
    virtual void           SetWindowTextW(bCUnicodeString const & a_strText)                        = 0; // 18
    virtual TSU32          GetDlgCtrlID()                                                           = 0; // 19
    virtual TSU32          SetDlgCtrlID(TSU32 a_u32ID)                                              = 0; // 20
    virtual TSU32          GetStyle()                                                               = 0; // 21
    virtual TSU32          GetExStyle()                                                             = 0; // 22
    virtual TSU32          SetExStyle(TSU32 a_u32ExStyle)                                           = 0; // 23
    virtual bool           ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32PositionFlags) = 0; // 24
    virtual std::uintptr_t GetUserData()                                                            = 0; // 25
    virtual std::uintptr_t SetUserData(std::uintptr_t a_Data)                                       = 0; // 26
    virtual bool           IsWindowVisible()                                                        = 0; // 27
    virtual bool           ShowWindow(bool a_bShow)                                                 = 0; // 28
    virtual void           GetClientRect(tagRECT & a_Rect)                                          = 0; // 29
    virtual void           GetWindowRect(tagRECT & a_Rect)                                          = 0; // 30
    virtual void           ClientToScreen(tagRECT & a_Rect)                                         = 0; // 31
    virtual void           ClientToScreen(tagPOINT & a_Point)                                       = 0; // 32
    virtual void           ClientToWindow(tagRECT & a_Rect)                                         = 0; // 33
    virtual void           ClientToWindow(tagPOINT & a_Point)                                       = 0; // 34
    virtual void           ScreenToClient(tagRECT & a_Rect)                                         = 0; // 35
    virtual void           ScreenToClient(tagPOINT & a_Point)                                       = 0; // 36
    virtual bool           MoveWindow(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)      = 0; // 37
    // The insert-after argument is a window of this module or one of
    // HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST (g_RKInsertAfter).
    virtual bool SetWindowPos(IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                              TSU32 a_u32Flags)                                                 = 0; // 38
    virtual IRKGuiWnd2 *     GetScrollBar(TSI32 a_iBar)                                         = 0; // 39
    virtual bool             EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows)                 = 0; // 40
    virtual bool             ShowScrollBar(TSI32 a_iBar, bool a_bShow)                          = 0; // 41
    virtual bool             SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)            = 0; // 42
    virtual bool             GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)            = 0; // 43
    virtual bool             IsWindowEnabled()                                                  = 0; // 44
    virtual bool             EnableWindow(bool a_bEnable)                                       = 0; // 45
    virtual IRKGuiWnd2 *     SetActiveWindow()                                                  = 0; // 46
    virtual IRKGuiWnd2 *     SetFocus()                                                         = 0; // 47
    virtual IRKGuiDC2 *      GetDCEx(TSU32 a_u32Flags)                                          = 0; // 48
    virtual IRKGuiMsgProc2 * GetMsgProc()                                                       = 0; // 49
    virtual IRKGuiMsgProc2 * SetMsgProc(IRKGuiMsgProc2 * a_pProc)                               = 0; // 50
    virtual LRESULT          SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0; // 51
    virtual bool             PostMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0; // 52
    virtual bool             BeginModal()                                                       = 0; // 53
    virtual void             EndModal()                                                         = 0; // 54
    virtual TSI32            GetElementCount()                                                  = 0; // 55
    virtual IRKGuiElement2 * GetElement(TSU32 a_u32Index)                                       = 0; // 56
    virtual void             GetClassNameA(bCString & a_strOut)                                 = 0; // 57
    virtual void             GetClassNameW(bCUnicodeString & a_strOut)                          = 0; // 58

protected:
    ~IRKGuiWnd2() = default;
};

// A window's rectangle in its parent's client coordinates (a top-level
// window's on the screen): what GetWindowRect followed by the parent's
// ScreenToClient gives, in one call. An empty rectangle for null.
extern "C" PANELKIT_EXPORT void RKPanelkit_GetRectInParent(IRKGuiWnd2 * a_pWnd, tagRECT & a_Rect);

// Gives every element of a window that has the state the tint of the bytes
// red, green, blue and alpha: what IRKGuiElement2's GetState and SetState
// with the colour in floats give each of them (the colour's bytes survive
// the floats unchanged, and an element that has the tint already is left
// alone), without the calls. Nothing for null.
extern "C" PANELKIT_EXPORT void RKPanelkit_SetStateTint(IRKGuiWnd2 * a_pWnd, TSU32 a_u32State, TSU8 a_u8Red,
                                                        TSU8 a_u8Green, TSU8 a_u8Blue, TSU8 a_u8Alpha);

// An element's tint in a state as red, green, blue and alpha bytes: what
// IRKGuiElement2's GetState gives in floats, each turned back into its byte.
// False, with nothing written, without the window, the element or the
// state.
extern "C" PANELKIT_EXPORT bool RKPanelkit_GetStateTint(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Element, TSU32 a_u32State,
                                                        TSU8 * a_pu8RGBA);

#endif
