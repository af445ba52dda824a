#ifndef TS_GUIMODULE2_H_INCLUDED
#define TS_GUIMODULE2_H_INCLUDED

// eCGuiModule2: the engine's GUI module, the engine's side of the GUI
// module's desktop. It keeps the draw and mouse scaling switches, the
// virtual resolution and the screen size the application hands it, draws
// the desktop, and takes mouse and keyboard input only while input is
// enabled (the statistics browser enables it while it is shown): then each
// input message goes to the GUI module, and a message a window consumed is
// handled.
//
// Level 30, GUID {23B5163C-5A1A-48ac-AA19-977941C8D766}; the engine makes the
// one instance when the application starts (ts_startupcomponents.h). Without
// one, the engine has no GUI input and draws no GUI.

#include "bedrock/math/ts_point.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "platform/wintypes/ts_wintypes.h"

class eCGuiDevice2;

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

public:
    void    EnableDrawScale(bool a_bEnable) { m_bDrawScale = a_bEnable; }
    void    EnableMouseScale(bool a_bEnable) { m_bMouseScale = a_bEnable; }
    bool    IsDrawScaleEnabled() const { return m_bDrawScale; }
    bool    IsMouseScaleEnabled() const { return m_bMouseScale; }
    void    SetVirtualResolution(bCPoint const & a_Resolution) { m_VirtualResolution = a_Resolution; }
    bCPoint GetVirtualResolution() const { return m_VirtualResolution; }
    void    ReSize(TSI32 a_iWidth, TSI32 a_iHeight) { m_Size = bCPoint(a_iWidth, a_iHeight); }
    bCPoint GetScreenSize() const { return m_Size; }
    void    EnableInput(bool a_bEnable) { m_bInput = a_bEnable; }
    bool    IsInputEnabled() const { return m_bInput; }
    // The device the module draws with; not owned.
    void           SetGuiDevice(eCGuiDevice2 * a_pDevice) { m_pDevice = a_pDevice; }
    eCGuiDevice2 * GetGuiDevice() const { return m_pDevice; }

    // Before the rest of the engine sees a window message: true when the GUI
    // consumed it (only while input is enabled, only input messages).
    bool PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // The GUI's handling after the input admin's: false, as the GUI takes
    // only input and has had it in PreHandleMessage.
    bool DoHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // Delivers the GUI's posted messages and draws the desktop.
    void Render();

private:
    bool           m_bDrawScale        = false;
    bool           m_bMouseScale       = false;
    bool           m_bInput            = false;
    bCPoint        m_VirtualResolution = bCPoint(1024, 768);
    bCPoint        m_Size              = bCPoint(0, 0);
    eCGuiDevice2 * m_pDevice           = nullptr;
};

#endif
