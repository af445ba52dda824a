#ifndef TS_WINSYSSTATE_H_INCLUDED
#define TS_WINSYSSTATE_H_INCLUDED

// The records of the headless window system, shared by its source files.
// Internal to the window system.
//
// Windows, classes, device contexts, bitmaps, cursor and focus belong to the
// main thread and are not locked. The queue, the raw-input records and the
// cursor position (injection may move it from another thread) are guarded by
// one mutex; posting wakes a waiting GetMessage or WaitMessage.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ts_winsys.h"

namespace winsys_internal
{
    struct SWindow
    {
        std::string   ClassKey; // lower-case class name
        WNDPROC       Proc     = nullptr;
        HINSTANCE     Instance = nullptr;
        HWND          Parent   = nullptr;
        HMENU         Menu     = nullptr;
        std::string   Caption;
        TSU32         Style   = 0;
        TSU32         ExStyle = 0;
        tagRECT       Rect{0, 0, 0, 0};
        TSBool        Invalid    = TSTrue;
        TSBool        Minimized  = TSFalse;
        TSBool        Destroying = TSFalse;
        std::intptr_t UserData   = 0;
        HDC           DC         = nullptr;
        TSI32         BlitCount  = 0;
        winsys::SBlit LastBlit{};
    };

    struct SClass
    {
        WNDCLASSEXA Record{};
        std::string Name;
        std::string MenuName;
        TSU16       Atom = 0;
    };

    enum EGdiKind : TSI32
    {
        EGdiKind_Stock,
        EGdiKind_Bitmap,
        EGdiKind_WindowDC,
        EGdiKind_MemoryDC
    };

    struct SGdiObject
    {
        EGdiKind Kind     = EGdiKind_Stock;
        TSI32    Width    = 0;
        TSI32    Height   = 0;
        TSU16    Bits     = 32;
        HWND     Window   = nullptr; // window device contexts
        HGDIOBJ  Selected = nullptr; // memory device contexts
    };

    struct SRawRecord
    {
        TSU64    Id;
        RAWINPUT Record;
    };

    struct SState
    {
        // --- main thread ---
        std::map<std::uintptr_t, SWindow>    Windows; // by handle value, so in creation order
        std::map<std::string, SClass>        Classes; // by lower-case name
        std::map<std::uintptr_t, SGdiObject> Gdi;
        std::map<std::uintptr_t, HANDLE>     Resources; // (kind, id) to its handle
        std::uintptr_t                       NextHandle    = 0x10000;
        TSU16                                NextAtom      = 0xC000;
        TSI32                                DesktopWidth  = 1920;
        TSI32                                DesktopHeight = 1080;
        TSI32                                CursorShow    = 0;
        TSBool                               CursorClipped = TSFalse;
        tagRECT                              CursorClip{0, 0, 0, 0};
        HCURSOR                              Cursor = nullptr;
        HWND                                 Focus  = nullptr;
        HWND                                 Active = nullptr;
        std::vector<RAWINPUTDEVICE>          RawDevices;
        HGDIOBJ                              StockObjects[6]{};

        // --- any thread, under QueueLock ---
        std::mutex              QueueLock;
        std::condition_variable QueueSignal;
        std::deque<MSG>         Queue;
        TSU64                   PostCount = 0;
        std::deque<SRawRecord>  RawRecords;
        TSU64                   NextRawId = 1;
        tagPOINT                CursorPos{0, 0};
        std::vector<MSG>        Broadcasts;
    };

    // The one state of the process, made on first use and never destroyed, so
    // that windows may be touched from static destructors.
    SState & State();

    // A fresh handle value (never used before).
    std::uintptr_t NewHandle();
    // The window record of a handle, or null.
    SWindow *    FindWindow(HWND a_hWnd);
    SGdiObject * FindGdi(void const * a_pHandle);
    // A new device context of the window (one per window).
    HDC NewWindowDC(HWND a_hWnd);
    // Forgets every device context and bitmap but the stock objects.
    void ResetGdi();
    // Milliseconds of a monotonic clock, cut to 32 bits.
    TSU32 GetMessageTime();
    // Puts a message at the end of the queue and wakes a waiting reader. The
    // cursor position is taken under the lock.
    void Post(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
} // namespace winsys_internal

#endif
