#ifndef TS_WINDOW_H_INCLUDED
#define TS_WINDOW_H_INCLUDED

// eCWindow: the engine's window. It registers the window class "Engine",
// creates its window (or attaches to an existing one), and manages its size,
// position, mode and top-most state. The application derives from it.
//
// Windows created with the shared window procedure (Receive) are found
// through a map of the process from window handle to object; the map is
// used on the main thread only and is not locked. A window leaves the map
// when it is destroyed and when its object dies.
//
// Window modes are window styles: 0xCF0000 a framed window with sizing
// border and buttons (the default), 0xC80000 caption and system menu only,
// 0x90000000 full screen (pop-up and visible). A full-screen window is
// top-most and hides the cursor while it is in that mode.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rect.h"
#include "engine/app/ts_messagehandler.h"

class ENGINE_EXPORT eCWindow : public eCMessageHandler
{
    TS_DECLARE_PROPERTYOBJECT(eCWindow, eCMessageHandler)

public:
    enum eEWindowMode : TSU32
    {
        eEWindowMode_Framed     = 0x00CF0000,
        eEWindowMode_Fixed      = 0x00C80000,
        eEWindowMode_FullScreen = 0x90000000
    };

    // The creation record.
    struct eSCreate
    {
        HINSTANCE    m_hInstance     = nullptr;
        HWND         m_hWnd          = nullptr; // an existing window: attach to it instead
        WNDPROC      m_pfnWindowProc = nullptr; // null: the engine's shared procedure
        eEWindowMode m_enuWindowMode = eEWindowMode_Framed;
        bCString     m_strCaption    = "Untitled";
        bCRect       m_rcWindow      = bCRect(0, 0, 640, 480);
        TSBool       m_bCenter       = TSTrue;
    };

    // The screen size, read once when the engine is loaded.
    static TSI32 ms_iDesktopWidth;
    static TSI32 ms_iDesktopHeight;

public:
    eCWindow();
    ~eCWindow() override;
    eCWindow(eCWindow const &)             = delete;
    eCWindow & operator=(eCWindow const &) = delete;

public:
    bEResult Create() override; // 1
    // Sends WM_CLOSE (the default handling destroys the window, which ends
    // the loop through WM_DESTROY and WM_QUIT), then forgets the window:
    // handle, instance, flags; the mode returns to 0xCF0000.
    void Destroy() override;
    // Attaches to the record's window when it names one; else creates the
    // window and centres it when asked.
    virtual TSBool Create(eSCreate const & a_Create);

    LRESULT OnActivate(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnDestroy(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnQuit(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnPaint(WPARAM a_wParam, LPARAM a_lParam) override;

public:
    TSBool AttachTo(HINSTANCE a_hInstance, HWND a_hWnd);
    // The window of the device context.
    TSBool AttachTo(HINSTANCE a_hInstance, HDC a_hDC);
    TSBool SetCaption(bCString const & a_strCaption);
    TSBool SetWindowSize(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter);
    TSBool SetClientSize(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter);
    // -1 without a window.
    TSI32  GetWindowWidth() const;
    TSI32  GetWindowHeight() const;
    TSI32  GetClientWidth() const;
    TSI32  GetClientHeight() const;
    TSBool SetPosition(bCRect const & a_rcWindow);
    // The window rectangle; empty without a window.
    bCRect       GetPosition() const;
    TSBool       Center();
    void         SetWindowMode(eEWindowMode a_enuMode);
    eEWindowMode GetWindowMode() const;
    void         SetVisible(TSBool a_bVisible);
    TSBool       IsVisible() const;
    void         SetTopMost(TSBool a_bTopMost);
    TSBool       IsTopMost() const;
    TSBool       IsCreated() const { return m_bCreated; }
    TSBool       IsAttached() const { return m_bAttached; }
    TSBool       IsSubClassed() const { return m_bSubClassed; }
    TSBool       IsMinimized() const { return m_bMinimized; }
    TSBool       IsActive() const { return m_bActive; }
    HWND         GetHandle() const { return GetWindowHandle(); }
    HINSTANCE    GetInstance() const { return m_hInstance; }
    HDC          GetDeviceContext() const;
    void         Validate();
    void         Invalidate();
    // 0 without a window.
    LRESULT SendMessageA(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
            operator HWND() const { return GetWindowHandle(); }
            operator HINSTANCE() const { return m_hInstance; }

    // The shared window procedure: the window's object handles the message
    // when it is enabled; otherwise the default window procedure does.
    static LRESULT Receive(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // Puts the window's object into the map (null takes it out).
    static void RegisterWindow(HWND a_hWnd, eCWindow * a_pWindow);

protected:
    // Registers the class "Engine" and creates the window at (0, 0) with the
    // rectangle's size; full screen hides the cursor and makes it top-most.
    TSBool Create(HINSTANCE a_hInstance, WNDPROC a_pfnWindowProc, bCString const & a_strCaption,
                  bCRect const & a_rcWindow, eEWindowMode a_enuMode);
    // A default record with these three values, through Create(eSCreate).
    TSBool Create(HINSTANCE a_hInstance, WNDPROC a_pfnWindowProc, eEWindowMode a_enuMode);

private:
    TSBool ResizeWindow(TSI32 a_iWidth, TSI32 a_iHeight, TSBool a_bCenter);
    // A side of the window or client rectangle; -1 without a window.
    TSI32 GetExtent(TSBool a_bClient, TSBool a_bHeight) const;

    eEWindowMode m_enuWindowMode;
    HINSTANCE    m_hInstance;
    TSBool       m_bCreated;
    TSBool       m_bAttached;
    TSBool       m_bSubClassed; // kept; nothing sets it
    TSBool       m_bMinimized;
    TSBool       m_bActive;
};

#endif
