#ifndef TS_SPLASH_H_INCLUDED
#define TS_SPLASH_H_INCLUDED

// eCSplash: the start-up picture. A top-most tool window titled "Banner", of
// the bitmap's size, centred on the screen, that draws the bitmap. A
// transparent colour makes the window layered with that colour key when the
// system offers layered windows; otherwise the picture shows as it is.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class ENGINE_EXPORT eCSplash
{
public:
    // "Splash" as class name, no transparent colour, no bitmap.
    eCSplash();
    // The same, then the bitmap from the file and the transparent colour.
    eCSplash(bCString const & a_strBitmapFile, COLORREF a_Transparent);
    // Closes the window and frees the bitmap.
    virtual ~eCSplash();
    eCSplash(eCSplash const &)             = delete;
    eCSplash & operator=(eCSplash const &) = delete;

public:
    // Frees the previous bitmap and keeps this one with its size; a bitmap
    // whose size cannot be read is freed and the answer is false.
    TSBool SetBitmap(HBITMAP a_hBitmap);
    TSBool SetBitmap(bCString const & a_strFile);
    void   SetTransparentColor(COLORREF a_Transparent) { m_Transparent = a_Transparent; }
    // Closes a shown splash window, then creates and shows a new one.
    TSBool Show();
    // Destroys the window and unregisters its class.
    void Close();
    // A plain message loop until WM_QUIT; answers its wParam.
    TSI32 DoLoop();
    // Draws the bitmap on WM_PAINT; every message then goes to the default
    // window procedure.
    static LRESULT WindowProc(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);

    HWND     GetWindowHandle() const { return m_hWnd; }
    HBITMAP  GetBitmap() const { return m_hBitmap; }
    TSI32    GetWidth() const { return m_iWidth; }
    TSI32    GetHeight() const { return m_iHeight; }
    COLORREF GetTransparentColor() const { return m_Transparent; }
    // Whether the system offers layered windows (never on this platform).
    TSBool CanBeTransparent() const { return m_pfnSetLayeredWindowAttributes != nullptr; }

private:
    typedef TSBool (*eFSetLayeredWindowAttributes)(HWND, COLORREF, TSU8, TSU32);

    TSBool RegAndCreateWindow();
    void   Paint() const;

    HWND                         m_hWnd;
    COLORREF                     m_Transparent; // 0: none
    HBITMAP                      m_hBitmap;
    TSI32                        m_iWidth;
    TSI32                        m_iHeight;
    bCString                     m_strClassName;
    eFSetLayeredWindowAttributes m_pfnSetLayeredWindowAttributes;
};

#endif
