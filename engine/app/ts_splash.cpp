/*
 * Shows a bitmap in a small window of its own and paints it from the window procedure. The bitmap
 * should be set before Show, because the window takes its size from it at creation. Show registers
 * the window class and creates the window, and Close undoes both, so the two can be repeated. The
 * window finds its object through the pointer kept in its user data, which is set only between
 * creation and Close.
 */
#include "engine/app/ts_splash.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "platform/winsys/ts_winsys.h"

eCSplash::eCSplash()
    : m_hWnd(nullptr), m_Transparent(0), m_hBitmap(nullptr), m_iWidth(0), m_iHeight(0), m_strClassName("Splash"),
      m_pfnSetLayeredWindowAttributes(nullptr)
{
    // Layered windows are looked for at run time; without them the splash
    // simply has no transparent colour.
    if (void * hUser = g_LoadModule("USER32.DLL"))
        m_pfnSetLayeredWindowAttributes =
            reinterpret_cast<eFSetLayeredWindowAttributes>(g_GetProcAddress(hUser, "SetLayeredWindowAttributes"));
}

eCSplash::eCSplash(bCString const & a_strBitmapFile, COLORREF a_Transparent) : eCSplash()
{
    SetBitmap(a_strBitmapFile);
    SetTransparentColor(a_Transparent);
}

eCSplash::~eCSplash()
{
    // The window goes first, so that no paint can use a bitmap that is already freed.
    Close();
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
}

TSBool eCSplash::SetBitmap(HBITMAP a_hBitmap)
{
    // Setting the handle already held must not free it, as it is kept below.
    if (m_hBitmap && m_hBitmap != a_hBitmap)
        DeleteObject(m_hBitmap);
    m_hBitmap = a_hBitmap;
    m_iWidth  = 0;
    m_iHeight = 0;
    BITMAP Info{};
    // GetObjectA answers the number of bytes written, so anything but a full BITMAP is a failure.
    // The object owns the handle from the call on, even when it fails, and the caller must not use
    // it afterwards.
    if (!a_hBitmap || GetObjectA(a_hBitmap, sizeof(Info), &Info) != static_cast<TSI32>(sizeof(Info)))
    {
        if (a_hBitmap)
            DeleteObject(a_hBitmap);
        m_hBitmap = nullptr;
        return TSFalse;
    }
    m_iWidth  = Info.bmWidth;
    m_iHeight = Info.bmHeight;
    return TSTrue;
}

TSBool eCSplash::SetBitmap(bCString const & a_strFile)
{
    HANDLE hImage = LoadImageA(nullptr, a_strFile.GetText(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    // A file that cannot be loaded gives a null handle, which drops the previous bitmap and
    // answers false.
    return SetBitmap(static_cast<HBITMAP>(hImage));
}

TSBool eCSplash::Show()
{
    // A class name still registered from an earlier Show would make the new registration fail.
    Close();
    return RegAndCreateWindow();
}

TSBool eCSplash::RegAndCreateWindow()
{
    HINSTANCE   hInstance = GetModuleHandleA(nullptr);
    WNDCLASSEXA Class{};
    Class.cbSize        = sizeof(Class);
    Class.style         = CS_BYTEALIGNWINDOW | CS_BYTEALIGNCLIENT;
    Class.lpfnWndProc   = &eCSplash::WindowProc;
    Class.hInstance     = hInstance;
    Class.hCursor       = LoadCursorA(nullptr, MAKEINTRESOURCE(IDC_WAIT));
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    Class.lpszClassName = m_strClassName.GetText();
    if (!RegisterClassExA(&Class))
        return TSFalse;

    // Centred in the client area of a full-screen window: with 1920 by 1017 and a bitmap of 400 by
    // 200, the corner is at 760, 408.
    TSI32 const iX = (GetSystemMetrics(SM_CXFULLSCREEN) - m_iWidth) / 2;
    TSI32 const iY = (GetSystemMetrics(SM_CYFULLSCREEN) - m_iHeight) / 2;
    m_hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, m_strClassName.GetText(), "Banner", WS_POPUP, iX, iY,
                             m_iWidth, m_iHeight, nullptr, nullptr, hInstance, nullptr);
    if (!m_hWnd)
    {
        // Without this the next Show could not register the class again.
        UnregisterClassA(m_strClassName.GetText(), hInstance);
        return TSFalse;
    }
    // Must come before the window is shown, since UpdateWindow sends WM_PAINT at once and
    // WindowProc needs the pointer.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<std::intptr_t>(this));
    if (m_Transparent && m_pfnSetLayeredWindowAttributes)
    {
        // The layered style has to be set before the colour key can be applied.
        SetWindowLongA(m_hWnd, GWL_EXSTYLE, GetWindowLongA(m_hWnd, GWL_EXSTYLE) | static_cast<TSI32>(WS_EX_LAYERED));
        m_pfnSetLayeredWindowAttributes(m_hWnd, m_Transparent, 0, LWA_COLORKEY);
    }
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    return TSTrue;
}

void eCSplash::Close()
{
    if (!m_hWnd)
        return;
    HWND hWnd = m_hWnd;
    // Cleared before the window is destroyed, so a nested Close finds nothing to do. The user data
    // is cleared too, so messages sent during destruction no longer reach this object.
    m_hWnd    = nullptr;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    DestroyWindow(hWnd);
    UnregisterClassA(m_strClassName.GetText(), GetModuleHandleA(nullptr));
}

TSI32 eCSplash::DoLoop()
{
    MSG Msg{};
    // Closing the splash posts no WM_QUIT; the loop ends only when other code posts one.
    while (GetMessageA(&Msg, nullptr, 0, 0))
    {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return static_cast<TSI32>(Msg.wParam);
}

void eCSplash::Paint() const
{
    // With no bitmap the default window procedure does the whole paint.
    if (!m_hBitmap)
        return;
    PAINTSTRUCT Paint{};
    HDC         hTarget = BeginPaint(m_hWnd, &Paint);
    HDC         hSource = CreateCompatibleDC(hTarget);
    HGDIOBJ     hOld    = SelectObject(hSource, m_hBitmap);
    BitBlt(hTarget, 0, 0, m_iWidth, m_iHeight, hSource, 0, 0, SRCCOPY);
    // The bitmap must be out of the device context before that is deleted, as it is used again for
    // the next paint.
    SelectObject(hSource, hOld);
    DeleteDC(hSource);
    EndPaint(m_hWnd, &Paint);
}

LRESULT eCSplash::WindowProc(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_uMessage == WM_PAINT)
        if (eCSplash * pSplash = reinterpret_cast<eCSplash *>(GetWindowLongPtrA(a_hWnd, GWLP_USERDATA)))
            pSplash->Paint();
    return DefWindowProcA(a_hWnd, a_uMessage, a_wParam, a_lParam);
}
