/*
 * Answers the GUI code's desktop queries from memory instead of from the operating system; just
 * the default clock reads real time. The constructor copies the two tables below into the object,
 * and the setters change that copy alone. Input messages go through UpdateKeyState to SetKeyDown,
 * which changes single key bytes, and the two key queries read those bytes. g_GetPlatformServices
 * picks the object in effect: the one set last, or a default built on first use.
 */
#include "platform/softgdi/ts_platformservices.h"

#include <chrono>
#include <cstring>

namespace
{
    struct SMetric
    {
        // Used directly as a position in m_aiMetrics, so it must lie in 0 ... MetricCount - 1.
        TSI32 m_iIndex;
        TSI32 m_iValue;
    };

    // The classic desktop at 1024 x 768 with small fonts.
    constexpr SMetric s_aDefaultMetrics[] = {
        {SM_CXSCREEN, 1024},   {SM_CYSCREEN, 768},    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16}, {SM_CYCAPTION, 19},
        {SM_CXBORDER, 1},      {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},   {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 16},
        {SM_CXHTHUMB, 16},     {SM_CXICON, 32},       {SM_CYICON, 32},      {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},
        {SM_CYMENU, 19},       {SM_CYVSCROLL, 16},    {SM_CXHSCROLL, 16},   {SM_CXMIN, 112},    {SM_CYMIN, 27},
        {SM_CXSIZE, 18},       {SM_CYSIZE, 18},       {SM_CXFRAME, 4},      {SM_CYFRAME, 4},    {SM_CXMINTRACK, 112},
        {SM_CYMINTRACK, 27},   {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},  {SM_CXEDGE, 2},     {SM_CYEDGE, 2},
        {SM_CXSMICON, 16},     {SM_CYSMICON, 16},     {SM_CYSMCAPTION, 15}, {SM_CXDRAG, 4},     {SM_CYDRAG, 4},
        {SM_CXFOCUSBORDER, 1}, {SM_CYFOCUSBORDER, 1},
    };

    // The classic colour scheme, indexed by COLOR_*.
    constexpr COLORREF s_aDefaultColours[PlatformServices::ColourCount] = {
        RGB(212, 208, 200), // COLOR_SCROLLBAR
        RGB(58, 110, 165),  // COLOR_BACKGROUND
        RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(212, 208, 200), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(212, 208, 200), // COLOR_ACTIVEBORDER
        RGB(212, 208, 200), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(10, 36, 106),   // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(212, 208, 200), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(64, 64, 64),    // COLOR_3DDKSHADOW
        RGB(212, 208, 200), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
        RGB(181, 181, 181), // 25, unnamed
        RGB(0, 0, 128),     // COLOR_HOTLIGHT
        RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
        RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
        RGB(10, 36, 106),   // COLOR_MENUHILIGHT
        RGB(212, 208, 200), // COLOR_MENUBAR
    };

    // The two bits of a key byte: 0x81 is a key held down with its toggle on.
    constexpr TSU8 KeyDown    = 0x80;
    constexpr TSU8 KeyToggled = 0x01;

    TSU32 SystemClock(void *)
    {
        using namespace std::chrono;
        // The steady clock ignores changes of the wall time. The cast keeps the low 32 bits, so
        // the value wraps after about 49.7 days; an unsigned difference of two readings stays
        // right across one wrap.
        return static_cast<TSU32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    PlatformServices & DefaultServices()
    {
        // Never destroyed: code running from static destructors may still ask.
        static PlatformServices * s_pDefault = new PlatformServices();
        return *s_pDefault;
    }

    // Null means that the default object is in effect. The pointer is borrowed: nothing here
    // deletes the object.
    PlatformServices * s_pCurrent = nullptr;
} // namespace

PlatformServices::PlatformServices()
    : m_pfnClock(&SystemClock), m_pClockUser(nullptr), m_u32DoubleClickTime(500), m_u32KeyboardDelay(1),
      m_u32KeyboardSpeed(31), m_pfnPump(nullptr), m_pPumpUser(nullptr)
{
    // The table names just some of the indices; clearing first makes the rest answer 0.
    std::memset(m_aiMetrics, 0, sizeof(m_aiMetrics));
    for (SMetric const & Metric : s_aDefaultMetrics)
        m_aiMetrics[Metric.m_iIndex] = Metric.m_iValue;
    std::memcpy(m_aColours, s_aDefaultColours, sizeof(m_aColours));
    std::memset(m_au8Keys, 0, sizeof(m_au8Keys));
}

TSI32 PlatformServices::GetSystemMetrics(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < MetricCount ? m_aiMetrics[a_iIndex] : 0;
}

void PlatformServices::SetSystemMetric(TSI32 a_iIndex, TSI32 a_iValue)
{
    if (a_iIndex >= 0 && a_iIndex < MetricCount)
        m_aiMetrics[a_iIndex] = a_iValue;
}

COLORREF PlatformServices::GetSysColor(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ColourCount ? m_aColours[a_iIndex] : 0;
}

void PlatformServices::SetSysColor(TSI32 a_iIndex, COLORREF a_Colour)
{
    // Clearing the top byte keeps the 0x00BBGGRR form: 0xFF102030 is stored as 0x00102030.
    if (a_iIndex >= 0 && a_iIndex < ColourCount)
        m_aColours[a_iIndex] = a_Colour & 0x00FFFFFF;
}

TSI16 PlatformServices::GetKeyState(TSU32 a_u32VirtualKey) const
{
    if (a_u32VirtualKey > 0xFF)
        return 0;
    TSU8 u8State = m_au8Keys[a_u32VirtualKey];
    // Spreads the byte over 16 bits: 0x81 gives 0x8001, 0x01 gives 0x0001. The down bit is the
    // sign bit, so a held key reads as negative.
    return static_cast<TSI16>(((u8State & KeyDown) ? 0x8000 : 0) | ((u8State & KeyToggled) ? 0x0001 : 0));
}

TSI16 PlatformServices::GetAsyncKeyState(TSU32 a_u32VirtualKey) const
{
    if (a_u32VirtualKey > 0xFF)
        return 0;
    return static_cast<TSI16>((m_au8Keys[a_u32VirtualKey] & KeyDown) ? 0x8000 : 0);
}

// Press, repeat, release and press again take a byte from 0x00 through 0x81, 0x81, 0x01 to 0x80: a
// release keeps the toggle bit, the next press flips it.
void PlatformServices::SetKeyDown(TSU32 a_u32VirtualKey, bool a_bDown)
{
    if (a_u32VirtualKey > 0xFF)
        return;
    TSU8 & u8State = m_au8Keys[a_u32VirtualKey];
    if (a_bDown)
    {
        // A key that is held and repeats does not toggle again.
        if (!(u8State & KeyDown))
            u8State ^= KeyToggled;
        u8State |= KeyDown;
    }
    else
        u8State &= static_cast<TSU8>(~KeyDown);
}

namespace
{
    // The plain key and its left and right keys.
    struct SModifier
    {
        TSU32 m_u32Plain, m_u32Left, m_u32Right;
    };
    constexpr SModifier s_aModifiers[] = {
        {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
        {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
        {VK_MENU, VK_LMENU, VK_RMENU},
    };
} // namespace

void PlatformServices::UpdateKeyState(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    switch (a_u32Message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        bool  bDown  = a_u32Message == WM_KEYDOWN || a_u32Message == WM_SYSKEYDOWN;
        TSU32 u32Key = static_cast<TSU32>(a_wParam & 0xFF);
        for (SModifier const & Modifier : s_aModifiers)
        {
            if (u32Key != Modifier.m_u32Plain && u32Key != Modifier.m_u32Left && u32Key != Modifier.m_u32Right)
                continue;
            TSU32 u32Side = u32Key;
            if (u32Key == Modifier.m_u32Plain)
            {
                // Win32 tells the sides apart in lParam: Shift by the scan code in bits 16 to 23,
                // where 0x36 is the right key, Control and Alt by the extended-key bit 24.
                auto uBits = static_cast<std::uintptr_t>(a_lParam);
                bool bRight =
                    Modifier.m_u32Plain == VK_SHIFT ? ((uBits >> 16) & 0xFF) == 0x36 : ((uBits >> 24) & 1) != 0;
                u32Side = bRight ? Modifier.m_u32Right : Modifier.m_u32Left;
            }
            // The side has to be stored first, since the plain key is worked out from both sides.
            // With both Shift keys held, letting go of the left one leaves VK_SHIFT down, and
            // pressing the second side does not toggle VK_SHIFT again.
            SetKeyDown(u32Side, bDown);
            // The plain key is down while either side is.
            bool bEither = (GetAsyncKeyState(Modifier.m_u32Left) | GetAsyncKeyState(Modifier.m_u32Right)) & 0x8000;
            SetKeyDown(Modifier.m_u32Plain, bEither);
            // Leaves before the general SetKeyDown below, which would overwrite the combined state
            // with this one message.
            return;
        }
        SetKeyDown(u32Key, bDown);
        break;
    }
    // Windows sends the double-click message in place of the second button-down, so it has to
    // count as a press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetKeyDown(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        SetKeyDown(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        SetKeyDown(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        SetKeyDown(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        SetKeyDown(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        SetKeyDown(VK_MBUTTON, false);
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
    {
        // The button is named in the high word: 1 first, 2 second.
        TSU16 u16Button = HIWORD(a_wParam);
        TSU32 u32Key    = u16Button == 1 ? VK_XBUTTON1 : u16Button == 2 ? VK_XBUTTON2 : 0;
        if (u32Key)
            SetKeyDown(u32Key, a_u32Message != WM_XBUTTONUP);
        break;
    }
    default:
        break;
    }
}

bool PlatformServices::PumpMessage()
{
    // The result tells whether a pump is set, not whether it found a message.
    if (!m_pfnPump)
        return false;
    m_pfnPump(m_pPumpUser);
    return true;
}

void PlatformServices::SetMessagePump(void (*a_pfnPump)(void *), void * a_pUser)
{
    m_pfnPump   = a_pfnPump;
    m_pPumpUser = a_pfnPump ? a_pUser : nullptr;
}

void PlatformServices::ResetKeyState()
{
    std::memset(m_au8Keys, 0, sizeof(m_au8Keys));
}

TSU32 PlatformServices::timeGetTime() const
{
    // Called without a test because the constructor and SetClock both keep m_pfnClock from being
    // null.
    return m_pfnClock(m_pClockUser);
}

void PlatformServices::SetClock(TSU32 (*a_pfnClock)(void *), void * a_pUser)
{
    m_pfnClock   = a_pfnClock ? a_pfnClock : &SystemClock;
    m_pClockUser = a_pfnClock ? a_pUser : nullptr;
}

PlatformServices & g_GetPlatformServices()
{
    return s_pCurrent ? *s_pCurrent : DefaultServices();
}

PlatformServices * g_SetPlatformServices(PlatformServices * a_pServices)
{
    // Read before s_pCurrent changes. When nothing was set, this is the default object's address
    // and not null, so passing the result back later restores the former state either way.
    PlatformServices * pOld = &g_GetPlatformServices();
    s_pCurrent              = a_pServices;
    return pOld;
}
