#ifndef TS_GUIMODULE_H_INCLUDED
#define TS_GUIMODULE_H_INCLUDED

// The GUI module as the host reaches it: RKPanelkit_QueryModule hands out the
// process's one module object, creating it (with its desktop) on the first
// call; each call adds one reference. The host gives the module its drawing
// device, feeds it every input message, and once a frame delivers posted
// messages (Update), sets the pointer position and draws (Draw).
//
// Window arguments that are not live windows of this module count as no
// window: the operation fails or does nothing.

#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit_export.h"

// {1FAC7850-5319-4E7D-A4EB-B89855B4B907}
constexpr RKGUID IID_IRKModulePanelkit = {0x1FAC7850, 0x5319, 0x4E7D, {0xA4, 0xEB, 0xB8, 0x98, 0x55, 0xB4, 0xB9, 0x07}};

class IRKModulePanelkit : public virtual IRKUnknown
{
public:
    // 1: every class's default look again; 2: every class's custom look;
    // then every window of the tree copies its class look.
    virtual void LoadDefaultLooks(TSI32 a_iKind) = 0; // 0
    // -1 while classes are registered, else 0.
    virtual TSI32 GetFirstClassPosition() = 0; // 1
    // False at position 0; otherwise the name at the position, and the
    // position moves on (0 after the last).
    virtual bool GetNextClassName(TSI32 & a_iPosition, bCUnicodeString & a_strName) = 0; // 2
    // The class's prototype window (its look), no reference added.
    virtual IRKGuiWnd2 * GetClassWindow(TSWChar const * a_pClassName) = 0; // 3
    virtual IRKGuiWnd2 * GetDesktopWindow()                           = 0; // 4
    virtual IRKGuiWnd2 * GetFocusWindow()                             = 0; // 5
    virtual IRKGuiWnd2 * GetActiveWindow()                            = 0; // 6
    // A null parent makes the window a child of the desktop; the caller owns
    // the one reference. Null for an unknown class or a failed creation.
    virtual IRKGuiWnd2 * CreateWindowExW(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                         TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY,
                                         TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiWnd2 * a_pParent, TSI32 a_iID,
                                         void * a_pUnused, LPARAM a_lCreateParam) = 0; // 7
    // Gives back the creator's reference; false for a window that is not
    // live (never made here, already destroyed, or being destroyed) and for
    // one whose creator's reference was already given back.
    virtual bool DestroyWnd(IRKGuiWnd2 * a_pWnd)                                                         = 0; // 8
    virtual bool PostMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0; // 9
    // -1 for no window.
    virtual LRESULT SendMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0; // 10
    // The default handling of a message; -1 when not handled or no window.
    virtual LRESULT DefMsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0; // 11
    // One input message of the host, routed from the modal window or the
    // desktop; whether a window consumed it.
    virtual bool ProcessMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) = 0; // 12
    // Delivers the posted messages.
    virtual void Update(TSF32 a_fElapsedSeconds) = 0; // 13
    // One painting pass over the window (null: the desktop).
    virtual bool            Draw(IRKGuiWnd2 * a_pWnd)                                            = 0; // 14
    virtual IRKGuiDevice2 * GetDevice()                                                          = 0; // 15
    virtual bool            SetDevice(IRKGuiDevice2 * a_pDevice)                                 = 0; // 16
    virtual bool            CreateGdiDevice(RKGUID const & a_ID, IRKGuiGdiDevice ** a_ppOut)     = 0; // 17
    virtual IRKGuiDC2 *     GetDCEx(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Flags)                       = 0; // 18
    virtual bool            RegisterDragDrop(IRKGuiWnd2 * a_pWnd, IRKGuiDropTarget2 * a_pTarget) = 0; // 19
    virtual bool            RevokeDragDrop(IRKGuiWnd2 * a_pWnd)                                  = 0; // 20
    virtual TSU32           DoDragDrop(IRKGuiDataObject2 * a_pData, IRKGuiDropSource2 * a_pSource, TSU32 a_u32Allowed,
                                       TSU32 * a_pEffect)                                        = 0; // 21
    virtual bool            IsDragging()                                                         = 0; // 22
    virtual void            CancelDragDrop()                                                     = 0; // 23
    virtual IRKGuiCursor2 * GetDragCursor()                                                      = 0; // 24
    // The previous cursor is answered after its reference was released:
    // callers compare it, and use it only when they hold a reference of
    // their own.
    virtual IRKGuiCursor2 * SetDragCursor(IRKGuiCursor2 * a_pCursor) = 0; // 25
    virtual IRKGuiCursor2 * GetCursor()                              = 0; // 26
    // As SetDragCursor: the previous pointer is answered already released.
    virtual IRKGuiCursor2 * SetCursor(IRKGuiCursor2 * a_pCursor) = 0; // 27
    virtual bool            GetCursorPos(tagPOINT & a_Point)     = 0; // 28
    virtual bool            SetCursorPos(TSI32 a_iX, TSI32 a_iY) = 0; // 29
    // The show counter after adding 1 (true) or subtracting 1 (false); the
    // cursor is drawn while it is 1 or more.
    virtual TSI32 ShowCursor(bool a_bShow) = 0; // 30

protected:
    ~IRKModulePanelkit() = default;
};

extern "C" PANELKIT_EXPORT IRKModulePanelkit * RKPanelkit_QueryModule();

#endif
