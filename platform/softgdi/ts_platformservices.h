#ifndef TS_PLATFORMSERVICES_H_INCLUDED
#define TS_PLATFORMSERVICES_H_INCLUDED

// The system services the GUI code asks the platform for: system metrics and
// system colours (fixed tables of the classic desktop look), the key state
// (kept from the input messages the host feeds in), a millisecond clock, the
// double-click time, the keyboard repeat settings and the host's message
// pump, which modal loops run one step at a time.
//
// One object serves the process. Hosts and tests replace it whole
// (g_SetPlatformServices) or change single entries, so that everything that
// depends on metrics, colours, keys or time is deterministic.

#include "platform/wintypes/ts_wintypes.h"
#include "softgdi_export.h"

class SOFTGDI_EXPORT PlatformServices
{
public:
    // The fixed tables, every key up, the system clock.
    PlatformServices();

    // --- metrics and colours -------------------------------------------------

    // 0 for an index the table does not hold.
    TSI32 GetSystemMetrics(TSI32 a_iIndex) const;
    // Ignored outside the table.
    void SetSystemMetric(TSI32 a_iIndex, TSI32 a_iValue);
    // 0x00BBGGRR; 0 outside the table.
    COLORREF GetSysColor(TSI32 a_iIndex) const;
    void     SetSysColor(TSI32 a_iIndex, COLORREF a_Colour);

    // --- keys ------------------------------------------------------------------

    // Bit 0x8000 while the key is down, bit 0x0001 toggled by each press.
    TSI16 GetKeyState(TSU32 a_u32VirtualKey) const;
    // 0x8000 while the key is down.
    TSI16 GetAsyncKeyState(TSU32 a_u32VirtualKey) const;
    void  SetKeyDown(TSU32 a_u32VirtualKey, bool a_bDown);
    // Takes key-down, key-up and mouse-button messages into the key state;
    // other messages are ignored.
    void UpdateKeyState(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    void ResetKeyState();

    // --- time and input settings ----------------------------------------------------

    // Milliseconds from an arbitrary start, wrapping at 32 bits.
    TSU32 timeGetTime() const;
    // A clock of the caller's (null: the system clock again).
    void  SetClock(TSU32 (*a_pfnClock)(void * a_pUser), void * a_pUser);
    TSU32 GetDoubleClickTime() const { return m_u32DoubleClickTime; }
    void  SetDoubleClickTime(TSU32 a_u32Milliseconds) { m_u32DoubleClickTime = a_u32Milliseconds; }
    // 0 (shortest, 250 ms) to 3 (longest, 1 s).
    TSU32 GetKeyboardDelay() const { return m_u32KeyboardDelay; }
    void  SetKeyboardDelay(TSU32 a_u32Delay) { m_u32KeyboardDelay = a_u32Delay; }
    // 0 (about 2.5 repeats a second) to 31 (about 30).
    TSU32 GetKeyboardSpeed() const { return m_u32KeyboardSpeed; }
    void  SetKeyboardSpeed(TSU32 a_u32Speed) { m_u32KeyboardSpeed = a_u32Speed; }

    // --- the host's message pump ------------------------------------------------------

    // One step of the host's message processing: takes one pending message
    // and dispatches it. False when no pump is set.
    bool PumpMessage();
    // The host's pump (null: none; tests script their steps themselves).
    void SetMessagePump(void (*a_pfnPump)(void * a_pUser), void * a_pUser);
    bool HasMessagePump() const { return m_pfnPump != nullptr; }

    static constexpr TSI32 MetricCount = 100;
    static constexpr TSI32 ColourCount = 31;

private:
    TSI32    m_aiMetrics[MetricCount];
    COLORREF m_aColours[ColourCount];
    TSU8     m_au8Keys[256];
    TSU32 (*m_pfnClock)(void *);
    void * m_pClockUser;
    TSU32  m_u32DoubleClickTime;
    TSU32  m_u32KeyboardDelay;
    TSU32  m_u32KeyboardSpeed;
    void (*m_pfnPump)(void *);
    void * m_pPumpUser;
};

// The services in effect: the process's default object unless replaced.
SOFTGDI_EXPORT PlatformServices & g_GetPlatformServices();
// Puts another object in effect (null: the default object) and answers the
// one that was. The caller keeps the object alive while it is in effect.
SOFTGDI_EXPORT PlatformServices * g_SetPlatformServices(PlatformServices * a_pServices);

#endif
