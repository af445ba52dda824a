// Windows, classes and the message queue of the headless window system.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "ts_winsysstate.h"

using namespace winsys_internal;

namespace
{
    // Makes the key under which classes are stored, so "Button" and "BUTTON" name the same class.
    // Only ASCII letters are folded. A null name becomes the empty key, which RegisterClassExA
    // never registers.
    std::string LowerKey(char const * a_pcName)
    {
        std::string strKey(a_pcName ? a_pcName : "");
        for (char & c : strKey)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return strKey;
    }

    std::uintptr_t Key(void const * a_pHandle)
    {
        return reinterpret_cast<std::uintptr_t>(a_pHandle);
    }

    // Two zeros mean no filter; otherwise both ends belong to the range.
    TSBool InFilter(UINT a_uMessage, UINT a_uMin, UINT a_uMax)
    {
        if (a_uMin == 0 && a_uMax == 0)
            return TSTrue;
        return a_uMessage >= a_uMin && a_uMessage <= a_uMax;
    }

    // A message the filter lets through; WM_QUIT always passes.
    TSBool Matches(MSG const & a_Msg, HWND a_hWnd, UINT a_uMin, UINT a_uMax)
    {
        // Tested before the window because PostQuitMessage posts with a null window, which a
        // window filter would otherwise hold back forever.
        if (a_Msg.message == WM_QUIT)
            return TSTrue;
        // The handle must be equal: messages for a child do not pass a filter on its parent.
        if (a_hWnd && a_Msg.hwnd != a_hWnd)
            return TSFalse;
        return InFilter(a_Msg.message, a_uMin, a_uMax);
    }

    // The first visible window (of the filter) that needs painting.
    HWND FindWindowToPaint(HWND a_hWnd)
    {
        for (auto & [uHandle, Window] : State().Windows)
        {
            HWND hWnd = reinterpret_cast<HWND>(uHandle);
            if (a_hWnd && a_hWnd != hWnd)
                continue;
            // A hidden window keeps its Invalid mark and falls due once it is shown. A window
            // under destruction is passed over, so it gets no paint after WM_DESTROY has begun.
            if (Window.Invalid && (Window.Style & WS_VISIBLE) && !Window.Destroying)
                return hWnd;
        }
        return nullptr;
    }

    // Takes the oldest message that passes the filter; those skipped keep their place in the
    // queue. The message is copied out before the erase, which invalidates the iterator, so the
    // function returns right after it.
    TSBool PeekQueue(MSG * a_pMsg, HWND a_hWnd, UINT a_uMin, UINT a_uMax, TSBool a_bRemove)
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        for (auto it = S.Queue.begin(); it != S.Queue.end(); ++it)
        {
            if (!Matches(*it, a_hWnd, a_uMin, a_uMax))
                continue;
            *a_pMsg = *it;
            if (a_bRemove)
                S.Queue.erase(it);
            return TSTrue;
        }
        return TSFalse;
    }

    // WM_PAINT is never stored in the queue but made up here from a window's Invalid mark. The
    // mark is not cleared, so the same window is reported again until something validates it,
    // whether or not the caller asked for removal.
    TSBool PeekPaint(MSG * a_pMsg, HWND a_hWnd, UINT a_uMin, UINT a_uMax)
    {
        if (!InFilter(WM_PAINT, a_uMin, a_uMax))
            return TSFalse;
        HWND hWnd = FindWindowToPaint(a_hWnd);
        if (!hWnd)
            return TSFalse;
        *a_pMsg = MSG{hWnd, WM_PAINT, 0, 0, GetMessageTime(), {0, 0}};
        GetCursorPos(&a_pMsg->pt);
        return TSTrue;
    }

    // Runs the window procedure directly on the calling thread. A missing window gives 0, which
    // the caller cannot tell from a handler that returned 0.
    LRESULT CallProc(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
    {
        SWindow * pWindow = FindWindow(a_hWnd);
        if (!pWindow || !pWindow->Proc)
            return 0;
        // The record may move or go away during the call: nothing of it is held.
        WNDPROC pfnProc = pWindow->Proc;
        return pfnProc(a_hWnd, a_uMessage, a_wParam, a_lParam);
    }
} // namespace

namespace winsys_internal
{
    SState & State()
    {
        static SState * const s_pState = new SState;
        return *s_pState;
    }

    // Handles grow by 0x10 and are not given back when a window goes, so a stale handle does not
    // come to mean a newer window.
    std::uintptr_t NewHandle()
    {
        SState &             S       = State();
        std::uintptr_t const uHandle = S.NextHandle;
        S.NextHandle += 0x10;
        return uHandle;
    }

    // The pointer leads into the window table and is good only while the record stays there. Any
    // message sent may run a handler that destroys the window, so callers look the window up again
    // afterwards.
    SWindow * FindWindow(HWND a_hWnd)
    {
        if (!a_hWnd)
            return nullptr;
        auto it = State().Windows.find(Key(a_hWnd));
        return it == State().Windows.end() ? nullptr : &it->second;
    }

    // The steady clock does not jump when the system time is set. The milliseconds are cut to 32
    // bits and wrap after about 49.7 days, so compare times by unsigned difference.
    TSU32 GetMessageTime()
    {
        auto const Now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<TSU32>(std::chrono::duration_cast<std::chrono::milliseconds>(Now).count());
    }

    void Post(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
    {
        SState & S = State();
        {
            std::lock_guard<std::mutex> Lock(S.QueueLock);
            S.Queue.push_back(MSG{a_hWnd, a_uMessage, a_wParam, a_lParam, GetMessageTime(), S.CursorPos});
            // Counted under the same lock as the push, because GetMessageA uses the count to
            // notice posts that arrive between its peek and its wait.
            ++S.PostCount;
        }
        // All waiters are woken because GetMessageA and WaitMessage wait on this signal for
        // different conditions.
        S.QueueSignal.notify_all();
    }
} // namespace winsys_internal

// --- classes ------------------------------------------------------------------------------

TSU16 RegisterClassExA(WNDCLASSEXA const * a_pClass)
{
    if (!a_pClass || !a_pClass->lpszClassName || !*a_pClass->lpszClassName || !a_pClass->lpfnWndProc)
        return 0;
    SState &          S      = State();
    std::string const strKey = LowerKey(a_pClass->lpszClassName);
    // A second registration is refused here, before the subscript below would hand back the
    // existing entry and overwrite it.
    if (S.Classes.count(strKey))
        return 0;
    SClass & Class             = S.Classes[strKey];
    Class.Record               = *a_pClass;
    Class.Name                 = a_pClass->lpszClassName;
    Class.MenuName             = a_pClass->lpszMenuName ? a_pClass->lpszMenuName : "";
    Class.Atom                 = S.NextAtom++;
    // The record must point at the strings kept beside it, since the caller's buffers may be gone
    // after the call. A null menu name stays null rather than becoming an empty string.
    Class.Record.lpszClassName = Class.Name.c_str();
    Class.Record.lpszMenuName  = a_pClass->lpszMenuName ? Class.MenuName.c_str() : nullptr;
    return Class.Atom;
}

// A window counts as living until its record is erased, which DestroyWindow does after
// WM_NCDESTROY; a call from within that message still fails.
TSBool UnregisterClassA(char const * a_pcClassName, HINSTANCE)
{
    SState &          S      = State();
    std::string const strKey = LowerKey(a_pcClassName);
    auto              it     = S.Classes.find(strKey);
    if (it == S.Classes.end())
        return TSFalse;
    // A class of living windows stays.
    for (auto const & Entry : S.Windows)
        if (Entry.second.ClassKey == strKey)
            return TSFalse;
    S.Classes.erase(it);
    return TSTrue;
}

// The name pointers in the copied record lead to the strings held by the class table, so they are
// good only until the class is unregistered or Reset runs.
TSBool GetClassInfoExA(HINSTANCE, char const * a_pcClassName, WNDCLASSEXA * a_pClass)
{
    auto it = State().Classes.find(LowerKey(a_pcClassName));
    if (it == State().Classes.end() || !a_pClass)
        return TSFalse;
    *a_pClass = it->second.Record;
    return TSTrue;
}

// --- windows ----------------------------------------------------------------------------------

HWND CreateWindowExA(TSU32 a_u32ExStyle, char const * a_pcClassName, char const * a_pcWindowName, TSU32 a_u32Style,
                     TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, HWND a_hParent, HMENU a_hMenu,
                     HINSTANCE a_hInstance, void * a_pParam)
{
    SState &          S      = State();
    std::string const strKey = LowerKey(a_pcClassName);
    auto              it     = S.Classes.find(strKey);
    if (it == S.Classes.end())
        return nullptr;

    HWND      hWnd   = reinterpret_cast<HWND>(NewHandle());
    // The record must be in the table before WM_NCCREATE is sent, because SendMessageA finds the
    // procedure through it. The reference is not used after that first message, whose handler may
    // already remove the window.
    SWindow & Window = S.Windows[Key(hWnd)];
    Window.ClassKey  = strKey;
    // The procedure is copied from the class, so replacing it later through SetWindowLongPtrA
    // affects this window alone.
    Window.Proc      = it->second.Record.lpfnWndProc;
    Window.Instance  = a_hInstance;
    Window.Parent    = a_hParent;
    Window.Menu      = a_hMenu;
    Window.Caption   = a_pcWindowName ? a_pcWindowName : "";
    Window.Style     = a_u32Style;
    Window.ExStyle   = a_u32ExStyle;
    // Negative sizes count as 0: x = 10 with width -5 gives left 10 and right 10.
    Window.Rect      = tagRECT{a_iX, a_iY, a_iX + std::max(a_iWidth, 0), a_iY + std::max(a_iHeight, 0)};
    Window.DC        = NewWindowDC(hWnd);

    // Both creation messages carry this record by address, and it lives on the stack, so a handler
    // must copy what it wants to keep. Height comes before width and y before x in it.
    CREATESTRUCTA Create{a_pParam,
                         a_hInstance,
                         a_hMenu,
                         a_hParent,
                         std::max(a_iHeight, 0),
                         std::max(a_iWidth, 0),
                         a_iY,
                         a_iX,
                         static_cast<TSI32>(a_u32Style),
                         a_pcWindowName,
                         a_pcClassName,
                         a_u32ExStyle};
    // A procedure must answer non-zero here, as DefWindowProcA does, or creation ends. The refused
    // window is dropped without WM_DESTROY or WM_NCDESTROY.
    if (SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&Create)) == 0)
    {
        if (SWindow * pWindow = FindWindow(hWnd))
        {
            // The device context goes first, because its key is read from the record that the next
            // line erases.
            S.Gdi.erase(Key(pWindow->DC));
            S.Windows.erase(Key(hWnd));
        }
        return nullptr;
    }
    // The handler may have answered non-zero and still destroyed its own window.
    if (!IsWindow(hWnd))
        return nullptr;
    if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&Create)) == -1)
    {
        // Unlike a refused WM_NCCREATE, a failed WM_CREATE goes through the full teardown, so the
        // handler gets its destroy messages and can release what it had set up.
        DestroyWindow(hWnd);
        return nullptr;
    }
    return IsWindow(hWnd) ? hWnd : nullptr;
}

// The order is WM_DESTROY to the window, then its children in full, then WM_NCDESTROY, and only
// then is the record removed, so the handle still works in all of these handlers. Queued messages
// for the window remain; dispatching them later yields 0 because CallProc no longer finds it.
TSBool DestroyWindow(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || pWindow->Destroying)
        return TSFalse;
    // Set before the first message, so a handler that calls DestroyWindow on the same window gets
    // TSFalse instead of recursing.
    pWindow->Destroying = TSTrue;
    SendMessageA(a_hWnd, WM_DESTROY, 0, 0);

    // Children go after their parent's WM_DESTROY.
    std::vector<HWND> arrChildren;
    // The children are gathered first because each nested call erases from the table being walked.
    // A child that has gone by its turn simply makes its call return TSFalse.
    for (auto const & Entry : State().Windows)
        if (Entry.second.Parent == a_hWnd)
            arrChildren.push_back(reinterpret_cast<HWND>(Entry.first));
    for (HWND hChild : arrChildren)
        DestroyWindow(hChild);

    SendMessageA(a_hWnd, WM_NCDESTROY, 0, 0);
    SState & S = State();
    if (SWindow * pGone = FindWindow(a_hWnd))
    {
        S.Gdi.erase(Key(pGone->DC));
        S.Windows.erase(Key(a_hWnd));
    }
    // Focus is dropped silently, without WM_KILLFOCUS, and GetFocus can still name the window
    // while its destroy messages run.
    if (S.Focus == a_hWnd)
        S.Focus = nullptr;
    if (S.Active == a_hWnd)
        S.Active = nullptr;
    return TSTrue;
}

TSBool IsWindow(HWND a_hWnd)
{
    return FindWindow(a_hWnd) != nullptr;
}

LRESULT DefWindowProcA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    switch (a_uMessage)
    {
    // Closing means destroying by default; a procedure that wants to keep its window must not pass
    // this message on.
    case WM_CLOSE:
        DestroyWindow(a_hWnd);
        return 0;
    // An unhandled paint must still validate the window, or PeekPaint would offer the same
    // WM_PAINT endlessly.
    case WM_PAINT:
        ValidateRect(a_hWnd, nullptr);
        return 0;
    // CreateWindowExA takes 0 as a refusal, so the default answer has to be non-zero.
    case WM_NCCREATE:
        return 1;
    case WM_SETTEXT:
        if (SWindow * pWindow = FindWindow(a_hWnd))
        {
            pWindow->Caption = a_lParam ? reinterpret_cast<char const *>(a_lParam) : "";
            return 1;
        }
        return 0;
    case WM_GETTEXTLENGTH:
        if (SWindow * pWindow = FindWindow(a_hWnd))
            return static_cast<LRESULT>(pWindow->Caption.size());
        return 0;
    case WM_GETTEXT:
    {
        SWindow * pWindow = FindWindow(a_hWnd);
        char *    pcOut   = reinterpret_cast<char *>(a_lParam);
        if (!pWindow || !pcOut || a_wParam == 0)
            return 0;
        // The count in wParam includes the terminator. For the caption "Hello" and a count of 4,
        // three characters are copied, the fourth byte is 0 and the result is 3. The zero count
        // was refused above, as the subtraction would wrap.
        std::size_t const uCount = std::min<std::size_t>(pWindow->Caption.size(), a_wParam - 1);
        std::memcpy(pcOut, pWindow->Caption.data(), uCount);
        pcOut[uCount] = 0;
        return static_cast<LRESULT>(uCount);
    }
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command and are masked off before comparing:
        // 0xF063 still means SC_CLOSE, 0xF060.
        if ((a_wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(a_hWnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

TSI32 GetWindowLongA(HWND a_hWnd, TSI32 a_iIndex)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return 0;
    if (a_iIndex == GWL_STYLE)
        return static_cast<TSI32>(pWindow->Style);
    if (a_iIndex == GWL_EXSTYLE)
        return static_cast<TSI32>(pWindow->ExStyle);
    return 0;
}

// Writes the word without sending any message. The result 0 can mean a missing window, an
// unsupported index or an old value of 0.
TSI32 SetWindowLongA(HWND a_hWnd, TSI32 a_iIndex, TSI32 a_iValue)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return 0;
    TSU32 * pWord = a_iIndex == GWL_STYLE ? &pWindow->Style : a_iIndex == GWL_EXSTYLE ? &pWindow->ExStyle : nullptr;
    if (!pWord)
        return 0;
    TSI32 const iOld = static_cast<TSI32>(*pWord);
    *pWord           = static_cast<TSU32>(a_iValue);
    // Only the change from hidden to visible makes a paint due, as in ShowWindow but without
    // WM_SHOWWINDOW.
    if (a_iIndex == GWL_STYLE && (a_iValue & WS_VISIBLE) && !(iOld & WS_VISIBLE))
        pWindow->Invalid = TSTrue;
    return iOld;
}

std::intptr_t GetWindowLongPtrA(HWND a_hWnd, TSI32 a_iIndex)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return 0;
    // User data and the procedure are returned at full pointer width; other indices go to the
    // 32-bit call.
    if (a_iIndex == GWLP_USERDATA)
        return pWindow->UserData;
    if (a_iIndex == GWLP_WNDPROC)
        return reinterpret_cast<std::intptr_t>(pWindow->Proc);
    return GetWindowLongA(a_hWnd, a_iIndex);
}

std::intptr_t SetWindowLongPtrA(HWND a_hWnd, TSI32 a_iIndex, std::intptr_t a_iValue)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return 0;
    if (a_iIndex == GWLP_USERDATA)
        return std::exchange(pWindow->UserData, a_iValue);
    if (a_iIndex == GWLP_WNDPROC)
    {
        // A null procedure is refused, so the window keeps the one it has. On success the old
        // procedure is returned, which a caller that replaces it needs for passing messages on.
        if (!a_iValue)
            return 0;
        return reinterpret_cast<std::intptr_t>(std::exchange(pWindow->Proc, reinterpret_cast<WNDPROC>(a_iValue)));
    }
    return SetWindowLongA(a_hWnd, a_iIndex, static_cast<TSI32>(a_iValue));
}

TSBool SetWindowTextA(HWND a_hWnd, char const * a_pcText)
{
    // Checked first because SendMessageA returns 0 for a missing window too. The text travels as
    // WM_SETTEXT, so the procedure may change or ignore it, and TSTrue does not prove that the
    // caption changed.
    if (!IsWindow(a_hWnd))
        return TSFalse;
    SendMessageA(a_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a_pcText ? a_pcText : ""));
    return TSTrue;
}

TSI32 GetWindowTextA(HWND a_hWnd, char * a_pcBuffer, TSI32 a_iMaxCount)
{
    if (!a_pcBuffer || a_iMaxCount <= 0)
        return 0;
    // Terminated up front, so the caller reads an empty string if the window is missing or its
    // procedure writes nothing.
    a_pcBuffer[0] = 0;
    return static_cast<TSI32>(
        SendMessageA(a_hWnd, WM_GETTEXT, static_cast<WPARAM>(a_iMaxCount), reinterpret_cast<LPARAM>(a_pcBuffer)));
}

TSI32 GetWindowTextLengthA(HWND a_hWnd)
{
    return static_cast<TSI32>(SendMessageA(a_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// --- geometry and visibility ------------------------------------------------------------------

TSBool AdjustWindowRect(tagRECT * a_pRect, TSU32, TSBool)
{
    // Windows here have no frame: the client area is as large as the window, so the rectangle is
    // left as it is.
    return a_pRect != nullptr;
}

TSBool AdjustWindowRectEx(tagRECT * a_pRect, TSU32, TSBool, TSU32)
{
    return a_pRect != nullptr;
}

TSBool SetWindowPos(HWND a_hWnd, HWND a_hInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                    TSU32 a_u32Flags)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    // No stacking order is kept. Only the two topmost values have an effect, on the style bit; any
    // other window given here changes nothing.
    if (!(a_u32Flags & SWP_NOZORDER))
    {
        if (a_hInsertAfter == reinterpret_cast<HWND>(HWND_TOPMOST))
            pWindow->ExStyle |= WS_EX_TOPMOST;
        else if (a_hInsertAfter == reinterpret_cast<HWND>(HWND_NOTOPMOST))
            pWindow->ExStyle &= ~WS_EX_TOPMOST;
    }
    tagRECT const Old = pWindow->Rect;
    tagRECT       New = Old;
    // Moving keeps the old size, and the size step then builds on the new corner. From {10, 20,
    // 110, 70}, a move to 30, 40 gives {30, 40, 130, 90}, and a size of 60 by 25 turns that into
    // {30, 40, 90, 65}.
    if (!(a_u32Flags & SWP_NOMOVE))
    {
        New.left   = a_iX;
        New.top    = a_iY;
        New.right  = a_iX + (Old.right - Old.left);
        New.bottom = a_iY + (Old.bottom - Old.top);
    }
    if (!(a_u32Flags & SWP_NOSIZE))
    {
        New.right  = New.left + std::max(a_iWidth, 0);
        New.bottom = New.top + std::max(a_iHeight, 0);
    }
    // Stored before any message goes out, so handlers that ask for the rectangle see the new one.
    // From here on handlers may remove the window, so the rest works with the local copies.
    pWindow->Rect = New;
    if (a_u32Flags & SWP_SHOWWINDOW)
        ShowWindow(a_hWnd, SW_SHOWNA);
    else if (a_u32Flags & SWP_HIDEWINDOW)
        ShowWindow(a_hWnd, SW_HIDE);
    // Only real changes are announced, the move before the size; setting the same rectangle again
    // sends neither message.
    if (New.left != Old.left || New.top != Old.top)
        SendMessageA(a_hWnd, WM_MOVE, 0, MAKELPARAM(New.left, New.top));
    TSI32 const iWidth  = New.right - New.left;
    TSI32 const iHeight = New.bottom - New.top;
    if (iWidth != Old.right - Old.left || iHeight != Old.bottom - Old.top)
    {
        // Looked up anew because showing or WM_MOVE may have run a handler that destroyed the
        // window. A new size makes a paint due, a mere move does not.
        if (SWindow * pStill = FindWindow(a_hWnd))
            pStill->Invalid = TSTrue;
        SendMessageA(a_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(iWidth, iHeight));
    }
    return TSTrue;
}

TSBool MoveWindow(HWND a_hWnd, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, TSBool)
{
    return SetWindowPos(a_hWnd, nullptr, a_iX, a_iY, a_iWidth, a_iHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

TSBool GetWindowRect(HWND a_hWnd, tagRECT * a_pRect)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || !a_pRect)
        return TSFalse;
    *a_pRect = pWindow->Rect;
    return TSTrue;
}

// The client origin is the window's own corner, so left and top are always 0 and right and bottom
// are the size.
TSBool GetClientRect(HWND a_hWnd, tagRECT * a_pRect)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || !a_pRect)
        return TSFalse;
    *a_pRect = tagRECT{0, 0, pWindow->Rect.right - pWindow->Rect.left, pWindow->Rect.bottom - pWindow->Rect.top};
    return TSTrue;
}

// The inverse of ClientToScreen: with the window's left edge at 100, screen x 130 becomes 30.
TSBool ScreenToClient(HWND a_hWnd, tagPOINT * a_pPoint)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || !a_pPoint)
        return TSFalse;
    a_pPoint->x -= pWindow->Rect.left;
    a_pPoint->y -= pWindow->Rect.top;
    return TSTrue;
}

TSBool ClientToScreen(HWND a_hWnd, tagPOINT * a_pPoint)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow || !a_pPoint)
        return TSFalse;
    a_pPoint->x += pWindow->Rect.left;
    a_pPoint->y += pWindow->Rect.top;
    return TSTrue;
}

// The result is the earlier visibility, not success: TSFalse is returned for a window that was
// hidden as well as for a missing one.
TSBool ShowWindow(HWND a_hWnd, TSI32 a_iCommand)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    TSBool const bWasVisible = (pWindow->Style & WS_VISIBLE) != 0;
    TSBool       bVisible    = TSTrue;
    TSBool       bMinimized  = pWindow->Minimized;
    switch (a_iCommand)
    {
    case SW_HIDE:
        bVisible = TSFalse;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        bMinimized = TSTrue;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
        bMinimized = TSFalse;
        break;
    // Other commands, such as the SW_SHOWNA that SetWindowPos uses, show the window and leave its
    // minimized state alone.
    default:
        break;
    }
    if (bVisible != bWasVisible)
    {
        // Sent before the style bit changes, so a handler that calls IsWindowVisible still sees
        // the old state. Nothing is sent when the visibility stays the same.
        SendMessageA(a_hWnd, WM_SHOWWINDOW, bVisible ? 1 : 0, 0);
        pWindow = FindWindow(a_hWnd);
        if (!pWindow)
            return bWasVisible;
        if (bVisible)
        {
            pWindow->Style |= WS_VISIBLE;
            pWindow->Invalid = TSTrue;
        }
        else
            pWindow->Style &= ~WS_VISIBLE;
    }
    pWindow->Minimized = bMinimized;
    return bWasVisible;
}

TSBool IsWindowVisible(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    return pWindow && (pWindow->Style & WS_VISIBLE);
}

TSBool IsIconic(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    return pWindow && pWindow->Minimized;
}

TSBool EnableWindow(HWND a_hWnd, TSBool a_bEnable)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    if (!pWindow)
        return TSFalse;
    TSBool const bWasDisabled = (pWindow->Style & WS_DISABLED) != 0;
    // Equal means the window is already in the wanted state, so no WM_ENABLE goes out. A disabled
    // window that is disabled again compares true with true and returns TSTrue.
    if (bWasDisabled == !a_bEnable)
        return bWasDisabled;
    if (a_bEnable)
        pWindow->Style &= ~WS_DISABLED;
    else
        pWindow->Style |= WS_DISABLED;
    SendMessageA(a_hWnd, WM_ENABLE, a_bEnable ? 1 : 0, 0);
    return bWasDisabled;
}

TSBool IsWindowEnabled(HWND a_hWnd)
{
    SWindow * pWindow = FindWindow(a_hWnd);
    return pWindow && !(pWindow->Style & WS_DISABLED);
}

// --- messages -------------------------------------------------------------------------------

TSBool PeekMessageA(MSG * a_pMsg, HWND a_hWnd, UINT a_uFilterMin, UINT a_uFilterMax, UINT a_uRemove)
{
    if (!a_pMsg)
        return TSFalse;
    // Queued messages come before paints: WM_PAINT is offered only when nothing in the queue
    // passes the filter. The remove flag matters for the queue alone.
    if (PeekQueue(a_pMsg, a_hWnd, a_uFilterMin, a_uFilterMax, (a_uRemove & PM_REMOVE) != 0))
        return TSTrue;
    return PeekPaint(a_pMsg, a_hWnd, a_uFilterMin, a_uFilterMax);
}

TSBool GetMessageA(MSG * a_pMsg, HWND a_hWnd, UINT a_uFilterMin, UINT a_uFilterMax)
{
    if (!a_pMsg)
        return TSFalse;
    SState & S = State();
    for (;;)
    {
        TSU64 u64Seen;
        {
            std::lock_guard<std::mutex> Lock(S.QueueLock);
            // The count is read before the peek on purpose. A post that lands after the peek has
            // changed it by the time of the wait, which then returns at once instead of sleeping
            // through that message.
            u64Seen = S.PostCount;
        }
        if (PeekMessageA(a_pMsg, a_hWnd, a_uFilterMin, a_uFilterMax, PM_REMOVE))
            return a_pMsg->message != WM_QUIT;
        // A paint can only fall due on this thread: wait for a post.
        std::unique_lock<std::mutex> Lock(S.QueueLock);
        // Waiting for a changed count rather than a filled queue keeps the loop from spinning
        // while the queue holds only messages the filter rejects.
        S.QueueSignal.wait(Lock, [&] { return S.PostCount != u64Seen; });
    }
}

TSBool TranslateMessage(MSG const * a_pMsg)
{
    (void)a_pMsg;
    return TSFalse;
}

LRESULT DispatchMessageA(MSG const * a_pMsg)
{
    // Messages without a window, such as WM_QUIT, have no procedure to go to and are dropped.
    if (!a_pMsg || !a_pMsg->hwnd)
        return 0;
    return CallProc(a_pMsg->hwnd, a_pMsg->message, a_pMsg->wParam, a_pMsg->lParam);
}

LRESULT SendMessageA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return CallProc(a_hWnd, a_uMessage, a_wParam, a_lParam);
}

TSBool PostMessageA(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_hWnd == HWND_BROADCAST)
    {
        // There are no other processes' windows to tell; the announcement is
        // kept for whoever asks, and the own queue stays as it is.
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        S.Broadcasts.push_back(MSG{a_hWnd, a_uMessage, a_wParam, a_lParam, GetMessageTime(), S.CursorPos});
        return TSTrue;
    }
    // The handle is not checked: a post to a missing window succeeds and comes to nothing when it
    // is dispatched.
    Post(a_hWnd, a_uMessage, a_wParam, a_lParam);
    return TSTrue;
}

void PostQuitMessage(TSI32 a_iExitCode)
{
    // The code goes through an unsigned 32-bit value, so -1 arrives as 0xFFFFFFFF and is not
    // sign-extended in a wider WPARAM. Messages posted earlier stay ahead of the quit in the
    // queue.
    Post(nullptr, WM_QUIT, static_cast<WPARAM>(static_cast<TSU32>(a_iExitCode)), 0);
}

// Returns at once if a paint is due or the queue holds anything at all, even messages the caller
// has already peeked at and left. It removes nothing.
TSBool WaitMessage()
{
    if (FindWindowToPaint(nullptr))
        return TSTrue;
    SState &                     S = State();
    std::unique_lock<std::mutex> Lock(S.QueueLock);
    S.QueueSignal.wait(Lock, [&] { return !S.Queue.empty(); });
    return TSTrue;
}

// --- focus and activation -------------------------------------------------------------------

HWND SetFocus(HWND a_hWnd)
{
    SState & S = State();
    if (a_hWnd && !IsWindow(a_hWnd))
        return nullptr;
    HWND const hOld = S.Focus;
    if (hOld == a_hWnd)
        return hOld;
    // Changed before the messages, so both handlers see the new focus through GetFocus.
    S.Focus = a_hWnd;
    if (hOld && IsWindow(hOld))
        SendMessageA(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(a_hWnd), 0);
    // Tested again because the WM_KILLFOCUS handler may have destroyed the window that was to get
    // the focus.
    if (a_hWnd && IsWindow(a_hWnd))
        SendMessageA(a_hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    return hOld;
}

HWND GetFocus()
{
    return State().Focus;
}

HWND GetActiveWindow()
{
    return State().Active;
}

// --- system ----------------------------------------------------------------------------------

TSI32 GetSystemMetrics(TSI32 a_iIndex)
{
    SState & S = State();
    switch (a_iIndex)
    {
    case SM_CXSCREEN:
    // The full-screen sizes equal the screen sizes, as nothing is taken off the desktop for bars
    // or captions.
    case SM_CXFULLSCREEN:
        return S.DesktopWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return S.DesktopHeight;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    default:
        return 0;
    }
}

HINSTANCE GetModuleHandleA(char const * a_pcModuleName)
{
    // Only the program itself, asked for with null, has a handle; it is one fixed non-null value,
    // the same at every call.
    if (a_pcModuleName)
        return nullptr;
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
}

// --- the test side ------------------------------------------------------------------------------

namespace winsys
{
    // Drops windows and classes without sending a message, so no procedure sees WM_DESTROY.
    void Reset()
    {
        SState & S = State();
        S.Windows.clear();
        S.Classes.clear();
        ResetGdi();
        S.DesktopWidth  = 1920;
        S.DesktopHeight = 1080;
        S.CursorShow    = 0;
        S.CursorClipped = TSFalse;
        S.CursorClip    = tagRECT{0, 0, 0, 0};
        S.Cursor        = nullptr;
        S.Focus         = nullptr;
        S.Active        = nullptr;
        S.RawDevices.clear();
        // The lock covers the members that posting and the broadcast calls share. PostCount is
        // left running, since GetMessageA compares an earlier reading of it with the current one.
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        S.Queue.clear();
        S.RawRecords.clear();
        S.Broadcasts.clear();
        S.CursorPos = tagPOINT{0, 0};
    }

    std::vector<MSG> GetBroadcasts()
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        // Returned as a copy made under the lock, so later posts do not change what the caller
        // holds.
        return S.Broadcasts;
    }

    void ClearBroadcasts()
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        S.Broadcasts.clear();
    }

    void SetDesktopSize(TSI32 a_iWidth, TSI32 a_iHeight)
    {
        // Negative sizes become 0. Existing windows keep their rectangles and are not told of the
        // change.
        State().DesktopWidth  = std::max(a_iWidth, 0);
        State().DesktopHeight = std::max(a_iHeight, 0);
    }

    // Counts queued messages only; a due paint is not among them, because PeekPaint makes it on
    // request.
    TSI32 GetQueueLength()
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        return static_cast<TSI32>(S.Queue.size());
    }
} // namespace winsys
