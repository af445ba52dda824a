/*
 * Wraps one native window, either created here or attached, and connects its messages to the
 * handlers of eCMessageHandler. For a window created without a procedure of its own, Windows calls
 * Receive, which finds the object in a map from handle to object and passes the message to
 * HandleMessage. Closing runs through the same path: WM_CLOSE leads to WM_DESTROY, OnDestroy sends
 * WM_QUIT, and OnQuit sets the flag that ends the loop. The geometry methods work on the live
 * window through its handle, and centring uses the desktop size read once during static
 * initialisation.
 */
#include "engine/app/ts_window.h"

#include <unordered_map>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCWindow, eCMessageHandler)

TSI32 eCWindow::ms_iDesktopWidth  = GetSystemMetrics(SM_CXSCREEN);
TSI32 eCWindow::ms_iDesktopHeight = GetSystemMetrics(SM_CYSCREEN);

namespace
{
    // Main thread only; never destroyed, so windows may leave it at any time.
    std::unordered_map<HWND, eCWindow *> & WindowMap()
    {
        static auto * const s_pMap = new std::unordered_map<HWND, eCWindow *>;
        return *s_pMap;
    }

    eCWindow * FindWindowObject(HWND a_hWnd)
    {
        // Looked up with find, because the index operator would add an empty entry for every
        // unknown handle.
        auto it = WindowMap().find(a_hWnd);
        return it == WindowMap().end() ? nullptr : it->second;
    }

    // Create registers the window class under this name and Destroy unregisters it, so both must
    // use the same one.
    char const g_acClassName[] = "Engine";
} // namespace

eCWindow::eCWindow()
    : m_enuWindowMode(eEWindowMode_Framed), m_hInstance(nullptr), m_bCreated(TSFalse), m_bAttached(TSFalse),
      m_bSubClassed(TSFalse), m_bMinimized(TSFalse), m_bActive(TSFalse)
{
}

eCWindow::~eCWindow()
{
    // Removes every entry that points to this object, whatever its present handle is, so Receive
    // cannot reach it after its end. erase answers the next iterator, which keeps the walk valid.
    // The native window itself is not destroyed here.
    auto & Map = WindowMap();
    for (auto it = Map.begin(); it != Map.end();)
        it = it->second == this ? Map.erase(it) : std::next(it);
}

void eCWindow::RegisterWindow(HWND a_hWnd, eCWindow * a_pWindow)
{
    if (!a_hWnd)
        return;
    // Registering a handle again replaces its object; a null object removes the entry.
    if (a_pWindow)
        WindowMap()[a_hWnd] = a_pWindow;
    else
        WindowMap().erase(a_hWnd);
}

LRESULT eCWindow::Receive(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    eCWindow * pWindow = FindWindowObject(a_hWnd);
    // The object's own handle is passed on, so the window comparison in HandleMessage holds.
    // Windows without an object, and those whose object is disabled, get the default answer. The
    // object is not used after this call.
    LRESULT    lResult = pWindow && pWindow->IsEnabled()
                             ? pWindow->HandleMessage(pWindow->GetWindowHandle(), a_uMessage, a_wParam, a_lParam)
                             : DefWindowProcA(a_hWnd, a_uMessage, a_wParam, a_lParam);
    // The window is gone: its handle may not find the object any more.
    if (a_uMessage == WM_NCDESTROY)
        RegisterWindow(a_hWnd, nullptr);
    return lResult;
}

// --- creation and destruction ---------------------------------------------------------------------

bEResult eCWindow::Create()
{
    // Makes no window; the overloads with arguments do.
    return bEResult_Ok;
}

TSBool eCWindow::Create(eSCreate const & a_Create)
{
    // With a window handle given, only the instance is used besides it: caption, rectangle, mode
    // and centring are ignored.
    if (a_Create.m_hWnd)
        return AttachTo(a_Create.m_hInstance, a_Create.m_hWnd);
    if (!Create(a_Create.m_hInstance, a_Create.m_pfnWindowProc, a_Create.m_strCaption, a_Create.m_rcWindow,
                a_Create.m_enuWindowMode))
        return TSFalse;
    if (a_Create.m_bCenter)
        Center();
    return TSTrue;
}

TSBool eCWindow::Create(HINSTANCE a_hInstance, WNDPROC a_pfnWindowProc, bCString const & a_strCaption,
                        bCRect const & a_rcWindow, eEWindowMode a_enuMode)
{
    m_enuWindowMode             = a_enuMode;
    m_hInstance                 = a_hInstance;
    // Receive serves only windows created without their own procedure; others are not entered in
    // the map and handle their messages themselves.
    TSBool const  bSharedProc   = a_pfnWindowProc == nullptr;
    WNDPROC const pfnWindowProc = bSharedProc ? &eCWindow::Receive : a_pfnWindowProc;

    WNDCLASSEXA Class{};
    Class.cbSize        = sizeof(Class);
    Class.style         = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    Class.lpfnWndProc   = pfnWindowProc;
    Class.hInstance     = a_hInstance;
    Class.hIcon         = LoadIconA(a_hInstance, MAKEINTRESOURCE(32512));
    Class.hCursor       = LoadCursorA(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    Class.lpszMenuName  = g_acClassName;
    Class.lpszClassName = g_acClassName;
    // All objects share the class name, so this fails while the same instance still has it
    // registered.
    if (!RegisterClassExA(&Class))
        return TSFalse;

    TSU32 u32ExStyle = 0;
    if (a_enuMode == eEWindowMode_FullScreen)
    {
        ShowCursor(TSFalse);
        u32ExStyle |= WS_EX_TOPMOST;
    }

    // The rectangle's size is meant as the client area and is grown by the frame; its position is
    // not used, and the window starts at 0, 0. The mode's value is itself the window style, so it
    // goes straight into the calls below.
    tagRECT rcWindow{0, 0, a_rcWindow.GetWidth(), a_rcWindow.GetHeight()};
    AdjustWindowRectEx(&rcWindow, a_enuMode, TSFalse, u32ExStyle);
    HWND hWnd = CreateWindowExA(u32ExStyle, g_acClassName, a_strCaption.GetText(), a_enuMode, 0, 0,
                                rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, nullptr, nullptr,
                                a_hInstance, nullptr);
    if (!hWnd)
        return TSFalse;
    // Messages sent during CreateWindowExA arrive before the map entry exists and get the default
    // answer, so the handlers do not see WM_CREATE.
    SetWindowHandle(hWnd);
    if (bSharedProc)
        RegisterWindow(hWnd, this);
    // Marks the window as this object's own: OnDestroy then ends the loop, and Destroy unregisters
    // the class.
    m_bCreated    = TSTrue;
    m_bAttached   = TSFalse;
    m_bSubClassed = TSFalse;
    return TSTrue;
}

TSBool eCWindow::Create(HINSTANCE a_hInstance, WNDPROC a_pfnWindowProc, eEWindowMode a_enuMode)
{
    eSCreate Record;
    Record.m_hInstance     = a_hInstance;
    Record.m_pfnWindowProc = a_pfnWindowProc;
    Record.m_enuWindowMode = a_enuMode;
    return Create(Record);
}

void eCWindow::Destroy()
{
    // Kept in a local because handlers run while WM_CLOSE is being sent. The call returns only
    // after they are done, and a class can be unregistered only when none of its windows are left.
    HWND hWnd = GetWindowHandle();
    if (hWnd)
    {
        ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
        RegisterWindow(hWnd, nullptr);
    }
    // The class goes with the window that registered it, so that the window
    // can be made again in the same process (an application started anew).
    if (m_bCreated)
        UnregisterClassA(g_acClassName, m_hInstance);
    // Cleared only now, since unregistering the class above still needs the instance and the
    // created flag.
    SetWindowHandle(nullptr);
    m_hInstance     = nullptr;
    m_bCreated      = TSFalse;
    m_bAttached     = TSFalse;
    m_bSubClassed   = TSFalse;
    m_bMinimized    = TSFalse;
    m_bActive       = TSFalse;
    m_enuWindowMode = eEWindowMode_Framed;
    eCMessageHandler::Destroy();
}

TSBool eCWindow::AttachTo(HINSTANCE a_hInstance, HWND a_hWnd)
{
    if (!a_hWnd)
        return TSFalse;
    // Only notes the handle: the window keeps its own procedure and is not entered in the map.
    // With the created flag off, its end does not stop the loop and its class stays registered.
    SetWindowHandle(a_hWnd);
    m_hInstance = a_hInstance;
    m_bCreated  = TSFalse;
    m_bAttached = TSTrue;
    return TSTrue;
}

TSBool eCWindow::AttachTo(HINSTANCE a_hInstance, HDC a_hDC)
{
    // A device context that belongs to no window gives a null handle, and the attach fails.
    return AttachTo(a_hInstance, WindowFromDC(a_hDC));
}

// --- handlers ------------------------------------------------------------------------------------------

LRESULT eCWindow::OnActivate(WPARAM a_wParam, LPARAM a_lParam)
{
    // The low word tells the activation and the high word whether the window is minimized:
    // 0x00010000 means inactive and minimized, 0x00000001 active and not minimized.
    m_bActive    = LOWORD(a_wParam) != WA_INACTIVE;
    m_bMinimized = HIWORD(a_wParam) != 0;
    return DefaultProc(WM_ACTIVATE, a_wParam, a_lParam);
}

LRESULT eCWindow::OnDestroy(WPARAM a_wParam, LPARAM a_lParam)
{
    // The window this object made ends the loop: WM_QUIT reaches OnQuit.
    if (m_bCreated)
        return ::SendMessageA(GetWindowHandle(), WM_QUIT, 0, 0);
    return DefaultProc(WM_DESTROY, a_wParam, a_lParam);
}

LRESULT eCWindow::OnQuit(WPARAM a_wParam, LPARAM a_lParam)
{
    // LoopMessages tests this flag before each step and so returns after the current message.
    Terminate(TSTrue);
    return DefaultProc(WM_QUIT, a_wParam, a_lParam);
}

LRESULT eCWindow::OnPaint(WPARAM, LPARAM)
{
    // Marks the whole window as painted. Otherwise Windows would keep producing WM_PAINT, the
    // queue would never look empty and the loop would not reach Idle.
    ValidateRect(GetWindowHandle(), nullptr);
    return 0;
}

// --- geometry and mode -----------------------------------------------------------------------------------

TSBool eCWindow::SetCaption(bCString const & a_strCaption)
{
    HWND hWnd = GetWindowHandle();
    return hWnd && SetWindowTextA(hWnd, a_strCaption.GetText());
}

TSBool eCWindow::ResizeWindow(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter)
{
    HWND hWnd = GetWindowHandle();
    if (!IsWindow(hWnd))
        return TSFalse;
    // Neither the stacking order nor the activation changes. Without centring the position is left
    // alone too, and the zeros in iX and iY are ignored.
    TSU32 uFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    TSI32 iX = 0, iY = 0;
    if (a_bCenter)
    {
        // On a desktop of 1920 by 1080, a window of 800 by 600 goes to 560, 240. One larger than
        // the desktop gets a negative corner and sticks out equally on both sides.
        iX = (ms_iDesktopWidth - a_iWidth) / 2;
        iY = (ms_iDesktopHeight - a_iHeight) / 2;
    }
    else
        uFlags |= SWP_NOMOVE;
    return SetWindowPos(hWnd, nullptr, iX, iY, a_iWidth, a_iHeight, uFlags);
}

TSBool eCWindow::SetWindowSize(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter)
{
    return ResizeWindow(a_iWidth, a_iHeight, a_bCenter);
}

TSBool eCWindow::SetClientSize(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter)
{
    HWND hWnd = GetWindowHandle();
    if (!IsWindow(hWnd))
        return TSFalse;
    // Finds the outer size for the wanted client area from the window's live styles. If the frame
    // takes 8 on the left, right and bottom and 31 on top, 800 by 600 becomes the rectangle -8,
    // -31, 808, 608, which is 816 by 639.
    tagRECT rcWindow{0, 0, a_iWidth, a_iHeight};
    AdjustWindowRectEx(&rcWindow, static_cast<TSU32>(GetWindowLongA(hWnd, GWL_STYLE)), TSFalse,
                       static_cast<TSU32>(GetWindowLongA(hWnd, GWL_EXSTYLE)));
    return ResizeWindow(rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, a_bCenter);
}

TSI32 eCWindow::GetExtent(TSBool a_bClient, TSBool a_bHeight) const
{
    tagRECT rc;
    // A failed query, as with no window, answers -1, which cannot be mistaken for an empty window;
    // Center relies on that.
    if (!(a_bClient ? GetClientRect(GetWindowHandle(), &rc) : GetWindowRect(GetWindowHandle(), &rc)))
        return -1;
    return a_bHeight ? rc.bottom - rc.top : rc.right - rc.left;
}

TSI32 eCWindow::GetWindowWidth() const
{
    return GetExtent(TSFalse, TSFalse);
}

TSI32 eCWindow::GetWindowHeight() const
{
    return GetExtent(TSFalse, TSTrue);
}

TSI32 eCWindow::GetClientWidth() const
{
    return GetExtent(TSTrue, TSFalse);
}

TSI32 eCWindow::GetClientHeight() const
{
    return GetExtent(TSTrue, TSTrue);
}

TSBool eCWindow::SetPosition(bCRect const & a_rcWindow)
{
    return SetWindowPos(GetWindowHandle(), nullptr, a_rcWindow.GetLeft(), a_rcWindow.GetTop(), a_rcWindow.GetWidth(),
                        a_rcWindow.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bCRect eCWindow::GetPosition() const
{
    // Stays all zero when the window cannot be queried.
    tagRECT rc{0, 0, 0, 0};
    GetWindowRect(GetWindowHandle(), &rc);
    return bCRect(rc);
}

TSBool eCWindow::Center()
{
    TSI32 const iWidth  = GetWindowWidth();
    TSI32 const iHeight = GetWindowHeight();
    if (iWidth < 0 || iHeight < 0)
        return TSFalse;
    // The size arguments are ignored because of SWP_NOSIZE.
    return SetWindowPos(GetWindowHandle(), nullptr, (ms_iDesktopWidth - iWidth) / 2, (ms_iDesktopHeight - iHeight) / 2,
                        0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void eCWindow::SetWindowMode(eEWindowMode a_enuMode)
{
    HWND hWnd = GetWindowHandle();
    // Without a live window nothing changes, not even the recorded mode.
    if (!IsWindow(hWnd))
        return;
    TSBool const bWasFullScreen = m_enuWindowMode == eEWindowMode_FullScreen;
    TSBool const bFullScreen    = a_enuMode == eEWindowMode_FullScreen;
    // Only a real change into or out of full screen touches the cursor. ShowCursor keeps a count,
    // so hiding twice would need showing twice.
    if (bFullScreen && !bWasFullScreen)
    {
        SetTopMost(TSTrue);
        ShowCursor(TSFalse);
    }
    else if (!bFullScreen && bWasFullScreen)
    {
        SetTopMost(TSFalse);
        ShowCursor(TSTrue);
    }
    // Must be read before the style is replaced: the new style overwrites the visible bit, and
    // SWP_SHOWWINDOW below brings it back.
    TSBool const bVisible = IsWindowVisible(hWnd);
    m_enuWindowMode       = a_enuMode;
    tagRECT rcWindow;
    // The client size is taken in the old mode and grown by the new frame, so the drawing area
    // keeps its size.
    GetClientRect(hWnd, &rcWindow);
    AdjustWindowRectEx(&rcWindow, a_enuMode, TSFalse, static_cast<TSU32>(GetWindowLongA(hWnd, GWL_EXSTYLE)));
    SetWindowLongA(hWnd, GWL_STYLE, static_cast<TSI32>(a_enuMode));
    // SWP_FRAMECHANGED is what makes Windows apply the new style to the frame.
    SetWindowPos(hWnd, nullptr, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | (bVisible ? SWP_SHOWWINDOW : 0));
}

eCWindow::eEWindowMode eCWindow::GetWindowMode() const
{
    HWND hWnd = GetWindowHandle();
    if (!IsWindow(hWnd))
        return m_enuWindowMode;
    // The live style takes precedence over the recorded mode. A mode matches when all its bits are
    // set, whatever other bits there are, and the first match in the listed order wins.
    TSU32 const u32Style = static_cast<TSU32>(GetWindowLongA(hWnd, GWL_STYLE));
    for (eEWindowMode enuMode : {eEWindowMode_Framed, eEWindowMode_Fixed, eEWindowMode_FullScreen})
        if ((u32Style & enuMode) == enuMode)
            return enuMode;
    return m_enuWindowMode;
}

void eCWindow::SetVisible(TSBool a_bVisible)
{
    ShowWindow(GetWindowHandle(), a_bVisible ? SW_SHOW : SW_HIDE);
}

TSBool eCWindow::IsVisible() const
{
    return IsWindowVisible(GetWindowHandle());
}

void eCWindow::SetTopMost(TSBool a_bTopMost)
{
    // The second argument carries the change, so SWP_NOZORDER must not be among the flags here.
    SetWindowPos(GetWindowHandle(), reinterpret_cast<HWND>(a_bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TSBool eCWindow::IsTopMost() const
{
    return (static_cast<TSU32>(GetWindowLongA(GetWindowHandle(), GWL_EXSTYLE)) & WS_EX_TOPMOST) != 0;
}

HDC eCWindow::GetDeviceContext() const
{
    // The caller has to give the device context back with ReleaseDC.
    return GetDC(GetWindowHandle());
}

void eCWindow::Validate()
{
    ValidateRect(GetWindowHandle(), nullptr);
}

void eCWindow::Invalidate()
{
    // Asks for a repaint of the whole window without erasing its background first.
    InvalidateRect(GetWindowHandle(), nullptr, TSFalse);
}

LRESULT eCWindow::SendMessageA(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    HWND hWnd = GetWindowHandle();
    // The leading colons pick the Windows function; without them the method would be found
    // instead. With no window the answer is 0.
    return hWnd ? ::SendMessageA(hWnd, a_uMessage, a_wParam, a_lParam) : 0;
}
