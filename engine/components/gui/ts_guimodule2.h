#ifndef TS_GUIMODULE2_H_INCLUDED
#define TS_GUIMODULE2_H_INCLUDED

// eCGuiModule2: the engine component that joins the main loop to the GUI
// module's desktop. It owns the engine's GUI device (made by Initialize,
// handed to the GUI module, released by Shutdown), draws the whole GUI once
// per rendered frame, feeds the GUI module the application's window
// messages (mouse positions turned from window pixels into the virtual GUI
// resolution while scaling is on), counts the requests to enable GUI input,
// and lets one message handler see every message first.
//
// Input starts disabled: messages reach the GUI module only while the
// balance of EnableInput(true) over EnableInput(false) is above 0, and only
// while the module is active (Initialize to PreShutdown).
//
// Level 30, GUID {23B5163C-5A1A-48ac-AA19-977941C8D766}; the engine makes the
// one instance when the application starts (ts_startupcomponents.h). Main
// thread only.

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_vector.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "platform/wintypes/ts_wintypes.h"

class eCGuiDevice2;
class IRKGuiCursor2;
class eCGuiWindow2;
class IRKGuiDataObject2;
class IRKGuiDropSource2;
class IRKGuiWnd2;

// Sees the messages before the GUI module does.
class eIGuiMessageHandler2
{
public:
    // Handles a message in place of the module; true: handled.
    virtual bool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) = 0;
    // Sees a message before anyone else; true consumes it.
    virtual bool PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) = 0;

protected:
    ~eIGuiMessageHandler2() = default;
};

class ENGINE_EXPORT eCGuiModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiModule2, eCEngineComponentBase)

public:
    // The registered module; null while the application is not initialised
    // or when there is none.
    static eCGuiModule2 * GetInstance();
    // The registered module's GUI device; null without a module or a device.
    static eCGuiDevice2 * GetDevice();

    eCGuiModule2();
    ~eCGuiModule2() override;
    eCGuiModule2(eCGuiModule2 const &)             = delete;
    eCGuiModule2 & operator=(eCGuiModule2 const &) = delete;

public:
    // Makes the device (one reference), creates it and hands it to the GUI
    // module; active; sized to the viewport.
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    void     OnAppInitialized() override;
    // Inactive; the GUI module's device taken away.
    bEResult PreShutdown() override;
    // The device released.
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;
    // Time-stamp ticks the last Draw took.
    virtual TSU32 GetProfileLastTicksFirst() const { return m_u32ProfileTicks; }

    // Every member back to its first value; the device is dropped, not
    // released.
    void Invalidate();

    void    EnableDrawScale(bool a_bEnable) { m_bDrawScale = a_bEnable; }
    void    EnableMouseScale(bool a_bEnable) { m_bMouseScale = a_bEnable; }
    bool    IsDrawScaleEnabled() const { return m_bDrawScale; }
    bool    IsMouseScaleEnabled() const { return m_bMouseScale; }
    void    SetVirtualResolution(bCPoint const & a_Resolution) { m_VirtualResolution = a_Resolution; }
    bCPoint GetVirtualResolution() const { return m_VirtualResolution; }
    // Moves the desktop (to the virtual resolution while draw scaling is
    // on, with the scale window / virtual; else to the size, scale 1); true.
    bool ReSize(TSI32 a_iWidth, TSI32 a_iHeight);
    // The viewport's size, or 800 × 600 without one.
    bool             ReSize();
    bCVector const & GetScale() const { return m_vecScale; }
    bCPoint const &  GetOffset() const { return m_Offset; }
    bool             IsActive() const { return m_bActive; }

    // Counted: the GUI cursor is shown or hidden with each call; at a count
    // of 0 a drag is cancelled and the desktop gets WM_CANCELMODE.
    void  EnableInput(bool a_bEnable);
    bool  IsInputEnabled() const { return m_bInput; }
    TSI32 GetInputEnableCount() const { return m_iInputCount; }
    // Moves the system cursor to the GUI position (scaled while both scale
    // flags are on).
    void SetFocusPos(TSI32 a_iX, TSI32 a_iY);

    // A device the module draws with but does not own (tests and tools);
    // null takes it away again.
    void           SetGuiDevice(eCGuiDevice2 * a_pDevice);
    eCGuiDevice2 * GetGuiDevice() const { return m_pDevice; }

    // The handler's OnHandleMessage, else OnHandleMessage.
    bool DoHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // The handler's PreHandleMessage; false without a handler.
    bool PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // The module's own handling: while active and input-enabled, the
    // message (in virtual coordinates while mouse scaling is on) to the GUI
    // module; true when a window handled it.
    bool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // The previous handler.
    eIGuiMessageHandler2 * SetMessageHandler(eIGuiMessageHandler2 * a_pHandler);
    eIGuiMessageHandler2 * GetMessageHandler() const { return m_pHandler; }
    // The developer frame "Debug_Frame" loaded (hidden) at start-up; null
    // when the data has no such document.
    eCGuiWindow2 * GetDebugFrame() const { return m_pDebugFrame; }
    // A mouse message's position from window pixels to virtual coordinates,
    // in place; only while draw scaling is on.
    void ToVirtualCoords(UINT a_uMessage, WPARAM & a_wParam, LPARAM & a_lParam) const;

    // Draws the GUI while active.
    void Render();
    // The GUI (or one window) drawn into the target's client area on a
    // cleared viewport and presented there, outside the normal frame; the
    // viewport is restored. Nothing without a graphics admin.
    void RenderEdit(HWND a_hTarget, IRKGuiWnd2 * a_pWindow, TSU32 a_u32ClearColour);

    // The GUI module's.
    TSI32 ShowCursor(bool a_bShow);
    bool  IsDragging() const;
    TSU32 DoDragDrop(IRKGuiDataObject2 * a_pData, IRKGuiDropSource2 * a_pSource, TSU32 a_u32Allowed, TSU32 * a_pEffect);
    IRKGuiCursor2 * GetDragCursor() const;
    IRKGuiCursor2 * SetDragCursor(IRKGuiCursor2 * a_pCursor);
    // One message of the application (or one idle frame) while active;
    // false otherwise.
    bool DoModalFrame();

protected:
    // The GUI once: the cursor position, the GUI module's update, a scene
    // with the desktop (or the window) painted; false without an
    // application.
    bool Draw(IRKGuiWnd2 * a_pWindow);

private:
    eCGuiDevice2 *         m_pDevice = nullptr;
    bCVector               m_vecScale;
    bCPoint                m_Offset;
    bCPoint                m_VirtualResolution;
    bool                   m_bDrawScale      = false;
    bool                   m_bMouseScale     = false;
    bool                   m_bInput          = false;
    bool                   m_bActive         = false;
    TSI32                  m_iInputCount     = 0;
    TSU32                  m_u32ProfileTicks = 0;
    eIGuiMessageHandler2 * m_pHandler        = nullptr;
    bool                   m_bOwnsDevice     = false;
    eCGuiWindow2 *         m_pDebugFrame     = nullptr;
};

#endif
