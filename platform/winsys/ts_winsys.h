#ifndef TS_WINSYS_H_INCLUDED
#define TS_WINSYS_H_INCLUDED

// The headless window system: the window-class, window, message, cursor, raw
// input and bitmap calls the engine makes, with the behaviour it relies on,
// and nothing on a screen.
//
// Windows are records of the process (class, caption, style and extended
// style, rectangle, visibility, update state, enabled state, a user word).
// There is no frame: the client area is the window rectangle moved to (0, 0),
// and AdjustWindowRect leaves a rectangle as it is. Handles are opaque values
// that are never used twice, so a handle of a destroyed window stays invalid.
//
// One message queue serves the process. PostMessage, PostQuitMessage and the
// injection calls below may be called from any thread; everything else
// (windows, classes, Peek/Get/Dispatch/Send, cursor, bitmaps) belongs to the
// main thread and is not locked. A message posted to a window is checked when
// it is dispatched: the window may be gone by then, and the poster may not
// look at the window records from its thread.
//
// Fetching: posted messages come first, oldest first; when none is waiting a
// visible window whose area is invalid gets WM_PAINT, which stays until the
// window is validated (BeginPaint, ValidateRect or the default procedure's
// WM_PAINT). WaitMessage blocks until a message is posted (at once when one
// is waiting or a paint is due).
//
// The default window procedure: WM_CLOSE destroys the window (WM_DESTROY,
// then WM_NCDESTROY), WM_PAINT validates, WM_NCCREATE answers 1 (creation
// goes on), WM_SETTEXT stores the caption, WM_GETTEXT and WM_GETTEXTLENGTH
// read it, WM_SYSCOMMAND with SC_CLOSE sends WM_CLOSE; every other message
// answers 0.
//
// Geometry: SetWindowPos sends WM_MOVE (client origin) and WM_SIZE
// (SIZE_RESTORED, width and height) when the position or size changes, and
// HWND_TOPMOST / HWND_NOTOPMOST set or clear WS_EX_TOPMOST. ShowWindow sends
// WM_SHOWWINDOW when the visibility changes; a window that becomes visible
// needs painting. The window is visible exactly while its style holds
// WS_VISIBLE, so a style set without it hides the window.
//
// The test side (namespace winsys) configures the desktop size, resets the
// whole state, injects keyboard, mouse and raw input as posted messages with
// the bit layouts of the platform, simulates activation, and tells what was
// drawn and how the cursor was left.

#include <vector>

#include "platform/wintypes/ts_wintypes.h"
#include "winsys_export.h"

// --- classes and windows -------------------------------------------------------

// 0 when the class name is taken (names compare without regard to case) or
// the record lacks a name or a procedure; else a class atom.
WINSYS_EXPORT TSU16  RegisterClassExA(WNDCLASSEXA const * a_pClass);
WINSYS_EXPORT TSBool UnregisterClassA(char const * a_pcClassName, HINSTANCE a_hInstance);
WINSYS_EXPORT TSBool GetClassInfoExA(HINSTANCE a_hInstance, char const * a_pcClassName, WNDCLASSEXA * a_pClass);

// Sends WM_NCCREATE (0 ends the creation) and WM_CREATE (-1 ends it, and the
// window is destroyed again); null for an unknown class.
WINSYS_EXPORT HWND    CreateWindowExA(TSU32 a_u32ExStyle, char const * a_pcClassName, char const * a_pcWindowName,
                                      TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                                      HWND a_hParent, HMENU a_hMenu, HINSTANCE a_hInstance, void * a_pParam);
WINSYS_EXPORT TSBool  DestroyWindow(HWND a_hWnd);
WINSYS_EXPORT TSBool  IsWindow(HWND a_hWnd);
WINSYS_EXPORT LRESULT DefWindowProcA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);

// GWL_STYLE, GWL_EXSTYLE; GWLP_USERDATA and GWLP_WNDPROC through the Ptr forms.
// The setters answer the previous value (0 for an unknown window or index).
WINSYS_EXPORT TSI32 GetWindowLongA(HWND a_hWnd, TSI32 a_iIndex);
WINSYS_EXPORT TSI32 SetWindowLongA(HWND a_hWnd, TSI32 a_iIndex, TSI32 a_iValue);
WINSYS_EXPORT std::intptr_t GetWindowLongPtrA(HWND a_hWnd, TSI32 a_iIndex);
WINSYS_EXPORT std::intptr_t SetWindowLongPtrA(HWND a_hWnd, TSI32 a_iIndex, std::intptr_t a_iValue);

// Sends WM_SETTEXT; the default procedure stores the text.
WINSYS_EXPORT TSBool SetWindowTextA(HWND a_hWnd, char const * a_pcText);
// Copies at most a_iMaxCount - 1 characters and a terminator; answers the
// characters copied.
WINSYS_EXPORT TSI32 GetWindowTextA(HWND a_hWnd, char * a_pcBuffer, TSI32 a_iMaxCount);
WINSYS_EXPORT TSI32 GetWindowTextLengthA(HWND a_hWnd);

// --- geometry and visibility ---------------------------------------------------------

WINSYS_EXPORT TSBool AdjustWindowRect(tagRECT * a_pRect, TSU32 a_u32Style, TSBool a_bMenu);
WINSYS_EXPORT TSBool AdjustWindowRectEx(tagRECT * a_pRect, TSU32 a_u32Style, TSBool a_bMenu, TSU32 a_u32ExStyle);
WINSYS_EXPORT TSBool SetWindowPos(HWND a_hWnd, HWND a_hInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                                  TSI32 a_iHeight, TSU32 a_u32Flags);
WINSYS_EXPORT TSBool MoveWindow(HWND a_hWnd, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                                TSBool a_bRepaint);
WINSYS_EXPORT TSBool GetWindowRect(HWND a_hWnd, tagRECT * a_pRect);
WINSYS_EXPORT TSBool GetClientRect(HWND a_hWnd, tagRECT * a_pRect);
// A point between the window's client area and the screen; the client area
// is the whole window here. False for an unknown window or a null point.
WINSYS_EXPORT TSBool ScreenToClient(HWND a_hWnd, tagPOINT * a_pPoint);
WINSYS_EXPORT TSBool ClientToScreen(HWND a_hWnd, tagPOINT * a_pPoint);
// Answers whether the window was visible before.
WINSYS_EXPORT TSBool ShowWindow(HWND a_hWnd, TSI32 a_iCommand);
WINSYS_EXPORT TSBool IsWindowVisible(HWND a_hWnd);
WINSYS_EXPORT TSBool IsIconic(HWND a_hWnd);
// Sends WM_ENABLE when the state changes; answers whether it was disabled.
WINSYS_EXPORT TSBool EnableWindow(HWND a_hWnd, TSBool a_bEnable);
WINSYS_EXPORT TSBool IsWindowEnabled(HWND a_hWnd);

// --- painting and drawing ---------------------------------------------------------------

// A null window invalidates every window.
WINSYS_EXPORT TSBool InvalidateRect(HWND a_hWnd, tagRECT const * a_pRect, TSBool a_bErase);
WINSYS_EXPORT TSBool ValidateRect(HWND a_hWnd, tagRECT const * a_pRect);
// True while the window needs painting.
WINSYS_EXPORT TSBool GetUpdateRect(HWND a_hWnd, tagRECT * a_pRect, TSBool a_bErase);
// Sends WM_PAINT when the window is visible and needs painting.
WINSYS_EXPORT TSBool UpdateWindow(HWND a_hWnd);
WINSYS_EXPORT HDC    BeginPaint(HWND a_hWnd, PAINTSTRUCT * a_pPaint);
WINSYS_EXPORT TSBool EndPaint(HWND a_hWnd, PAINTSTRUCT const * a_pPaint);
// The window's device context (one per window).
WINSYS_EXPORT HDC   GetDC(HWND a_hWnd);
WINSYS_EXPORT TSI32 ReleaseDC(HWND a_hWnd, HDC a_hDC);
WINSYS_EXPORT HWND  WindowFromDC(HDC a_hDC);

WINSYS_EXPORT HDC     CreateCompatibleDC(HDC a_hDC);
WINSYS_EXPORT TSBool  DeleteDC(HDC a_hDC);
WINSYS_EXPORT HGDIOBJ SelectObject(HDC a_hDC, HGDIOBJ a_hObject);
// Stock objects are never deleted; deleting one answers true.
WINSYS_EXPORT TSBool  DeleteObject(HGDIOBJ a_hObject);
WINSYS_EXPORT HGDIOBJ GetStockObject(TSI32 a_iObject);
// Bitmaps: the bytes of BITMAP copied (0 for anything that is not a bitmap or
// a buffer too small).
WINSYS_EXPORT TSI32 GetObjectA(HGDIOBJ a_hObject, TSI32 a_iSize, void * a_pBuffer);
// A bitmap of that size (the bits are not kept); null for a size of 0.
WINSYS_EXPORT HBITMAP CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, UINT a_uPlanes, UINT a_uBitCount,
                                   void const * a_pBits);
// Records the copy when the target is a window's device context and the
// source a memory context.
WINSYS_EXPORT TSBool BitBlt(HDC a_hTarget, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HDC a_hSource,
                            TSI32 a_iSourceX, TSI32 a_iSourceY, TSU32 a_u32RasterOperation);

// IMAGE_BITMAP with LR_LOADFROMFILE: reads a ".bmp" file's headers (the
// pixels are not kept); null when the file is missing or not a bitmap.
WINSYS_EXPORT HANDLE LoadImageA(HINSTANCE a_hInstance, char const * a_pcName, UINT a_uType, TSI32 a_iWidth,
                                TSI32 a_iHeight, UINT a_uFlags);
// Numeric identifiers give one stable handle each; names give null.
WINSYS_EXPORT HICON   LoadIconA(HINSTANCE a_hInstance, char const * a_pcName);
WINSYS_EXPORT HCURSOR LoadCursorA(HINSTANCE a_hInstance, char const * a_pcName);
// The program's instance for null; null for any other name.
WINSYS_EXPORT HINSTANCE GetModuleHandleA(char const * a_pcModuleName);

// --- messages -------------------------------------------------------------------------------

WINSYS_EXPORT TSBool PeekMessageA(MSG * a_pMsg, HWND a_hWnd, UINT a_uFilterMin, UINT a_uFilterMax, UINT a_uRemove);
// Blocks until a message is there; false for WM_QUIT.
WINSYS_EXPORT TSBool  GetMessageA(MSG * a_pMsg, HWND a_hWnd, UINT a_uFilterMin, UINT a_uFilterMax);
WINSYS_EXPORT TSBool  TranslateMessage(MSG const * a_pMsg);
WINSYS_EXPORT LRESULT DispatchMessageA(MSG const * a_pMsg);
WINSYS_EXPORT LRESULT SendMessageA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
// Any thread. A null window posts a message of the queue itself; one posted
// to HWND_BROADCAST is not queued but kept in the broadcast record.
WINSYS_EXPORT TSBool PostMessageA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
WINSYS_EXPORT void   PostQuitMessage(TSI32 a_iExitCode);
WINSYS_EXPORT TSBool WaitMessage();

// --- focus and activation ------------------------------------------------------------------

// Sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new window; answers
// the old one.
WINSYS_EXPORT HWND SetFocus(HWND a_hWnd);
WINSYS_EXPORT HWND GetFocus();
WINSYS_EXPORT HWND GetActiveWindow();

// --- system and cursor ---------------------------------------------------------------------

WINSYS_EXPORT TSI32 GetSystemMetrics(TSI32 a_iIndex);
// The new show counter; the cursor shows while it is 0 or more.
WINSYS_EXPORT TSI32   ShowCursor(TSBool a_bShow);
WINSYS_EXPORT TSBool  ClipCursor(tagRECT const * a_pRect);
WINSYS_EXPORT TSBool  GetClipCursor(tagRECT * a_pRect);
WINSYS_EXPORT TSBool  SetCursorPos(TSI32 a_iX, TSI32 a_iY);
WINSYS_EXPORT TSBool  GetCursorPos(tagPOINT * a_pPoint);
WINSYS_EXPORT HCURSOR SetCursor(HCURSOR a_hCursor);

// --- raw input ------------------------------------------------------------------------------

// Always succeeds; the registrations are kept (a RIDEV_REMOVE entry drops its
// usage again).
WINSYS_EXPORT TSBool RegisterRawInputDevices(RAWINPUTDEVICE const * a_pDevices, UINT a_uCount, UINT a_uSize);
// With a null buffer: the size into *a_puSize, answer 0. Else copies the
// record (RID_INPUT) or its header (RID_HEADER) and answers the bytes; the
// answer is (UINT)-1 for an unknown handle or a buffer too small. The header
// size argument is not checked.
WINSYS_EXPORT UINT GetRawInputData(HRAWINPUT a_hRawInput, UINT a_uCommand, void * a_pData, UINT * a_puSize,
                                   UINT a_uHeaderSize);
// Copies the registrations; answers their number, or (UINT)-1 with the
// number needed in *a_puCount when the buffer is null or too small.
WINSYS_EXPORT UINT GetRegisteredRawInputDevices(RAWINPUTDEVICE * a_pDevices, UINT * a_puCount, UINT a_uSize);

// --- keyboard -------------------------------------------------------------------------------

// The name of a key of the US keyboard layout: the scan code in bits 16-23 of
// the lParam, the extended-key flag in bit 24 ("Up" is the extended 0x48,
// "Num 8" the plain one). Copies at most a_iSize - 1 units and a terminating
// zero (an empty text for a key without a name); answers the units copied, 0
// for a key without a name or no room.
WINSYS_EXPORT TSI32 GetKeyNameTextW(TSI32 a_iLParam, TSWChar * a_pBuffer, TSI32 a_iSize);

// --- the test side -------------------------------------------------------------------------

namespace winsys
{
    // Destroys every window without sending anything, forgets every class,
    // message, raw-input record, bitmap and context, and puts desktop, cursor,
    // focus and activation back to their start.
    WINSYS_EXPORT void Reset();
    // The screen size GetSystemMetrics answers (1920 x 1080 at the start).
    WINSYS_EXPORT void   SetDesktopSize(TSI32 a_iWidth, TSI32 a_iHeight);
    WINSYS_EXPORT TSI32  GetCursorShowCount();
    WINSYS_EXPORT TSBool IsCursorClipped();
    // Messages waiting in the queue.
    WINSYS_EXPORT TSI32 GetQueueLength();
    // The messages posted to HWND_BROADCAST since the last Reset or clear,
    // oldest first.
    WINSYS_EXPORT std::vector<MSG> GetBroadcasts();
    WINSYS_EXPORT void             ClearBroadcasts();

    // The lParam of a key message: repeat count 1, the scan code in bits 16-23,
    // the extended flag in bit 24, the previous key state in bit 30 (set for a
    // repeat and for every key-up) and the transition state in bit 31 (key-up).
    WINSYS_EXPORT LPARAM MakeKeyLParam(UINT a_uScanCode, TSBool a_bExtended, TSBool a_bRepeat, TSBool a_bUp);
    // WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP, with that lParam.
    WINSYS_EXPORT void PostKeyDown(HWND a_hWnd, UINT a_uVirtualKey, UINT a_uScanCode, TSBool a_bExtended = TSFalse,
                                   TSBool a_bRepeat = TSFalse, TSBool a_bSystem = TSFalse);
    WINSYS_EXPORT void PostKeyUp(HWND a_hWnd, UINT a_uVirtualKey, UINT a_uScanCode, TSBool a_bExtended = TSFalse,
                                 TSBool a_bSystem = TSFalse);

    enum EMouseButton : TSI32
    {
        EMouseButton_Left,
        EMouseButton_Right,
        EMouseButton_Middle,
        EMouseButton_X1,
        EMouseButton_X2
    };
    enum EMouseAction : TSI32
    {
        EMouseAction_Down,
        EMouseAction_Up,
        EMouseAction_DoubleClick
    };
    // The button message with the point in lParam; the extra buttons carry
    // XBUTTON1 or XBUTTON2 in the high word of wParam. Moves the cursor there.
    WINSYS_EXPORT void PostMouseButton(HWND a_hWnd, EMouseButton a_enuButton, EMouseAction a_enuAction, TSI32 a_iX,
                                       TSI32 a_iY);
    // WM_MOUSEWHEEL with the turn in the high word of wParam.
    WINSYS_EXPORT void PostMouseWheel(HWND a_hWnd, TSI16 a_i16Delta, TSI32 a_iX, TSI32 a_iY);
    WINSYS_EXPORT void PostMouseMove(HWND a_hWnd, TSI32 a_iX, TSI32 a_iY);
    // Keeps the record (the last 4096 stay readable) and answers its handle.
    WINSYS_EXPORT HRAWINPUT StoreRawInput(RAWINPUT const & a_Record);
    // A mouse record (relative, or absolute when asked) posted as WM_INPUT whose
    // lParam is the record's handle; answers the handle.
    WINSYS_EXPORT HRAWINPUT PostRawMouse(HWND a_hWnd, TSI32 a_iDeltaX, TSI32 a_iDeltaY, TSBool a_bAbsolute = TSFalse);
    WINSYS_EXPORT HRAWINPUT PostRawInput(HWND a_hWnd, RAWINPUT const & a_Record);

    // Sends WM_ACTIVATEAPP (wParam: active) and WM_ACTIVATE (low word WA_ACTIVE
    // or WA_INACTIVE, high word the minimised flag); an active window becomes the
    // active one.
    WINSYS_EXPORT void SimulateActivation(HWND a_hWnd, TSBool a_bActive, TSBool a_bMinimized);

    // What BitBlt copied into a window.
    struct SBlit
    {
        HWND    hwnd;
        HBITMAP hbmSource; // the bitmap selected into the source context
        TSI32   x, y, cx, cy, xSource, ySource;
    };
    WINSYS_EXPORT TSI32  GetBlitCount(HWND a_hWnd);
    WINSYS_EXPORT TSBool GetLastBlit(HWND a_hWnd, SBlit * a_pBlit);

    // The size a bitmap file's headers give: "BM", the file header, then a core
    // (12-byte) or info (40 bytes or more) header; a negative height (top-down)
    // counts by its size. False for anything else, for a size of 0 or for a
    // side beyond 32768.
    WINSYS_EXPORT TSBool ParseBitmapHeader(void const * a_pData, TSU32 a_u32Size, TSI32 * a_piWidth,
                                           TSI32 * a_piHeight);
} // namespace winsys

#endif
