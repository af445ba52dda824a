/*
 * Turns window messages and raw mouse records into press, release and movement calls on one
 * receiver, using tables that bind key codes and axes to action numbers. OnHandleMessage decodes a
 * message to a key code or hands it to HandleRawInput; the Dispatch methods then update the key
 * state, look up the binding and call the receiver. The key state does double duty, since debug
 * bindings consult it to see whether their modifier is held. Bindings can be filled in at any
 * time, but nothing is dispatched or tracked until a receiver is set.
 */
#include "engine/core/ts_inputadmin.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCInputAdmin, eCEngineComponentBase)

namespace
{
    // Raw-input records larger than this are not read.
    constexpr UINT g_uMaxRawInputSize = 0x10000;

    // The key code of a key message: the scan code (bits 16-23) with the
    // extended-key flag (bit 24) as bit 8. Only the low 32 bits of the word
    // carry the fields.
    TSU32 KeyCodeOf(LPARAM a_lParam)
    {
        TSU32 const u32Bits = static_cast<TSU32>(a_lParam);
        // Example: scan code 0x1D with the extended flag set gives 0x1D | 0x100 = 0x11D (285), so
        // the two Ctrl keys stay distinct. The result cannot exceed 511 and so never collides with
        // the mouse codes from 512 up.
        return ((u32Bits >> 16) & 0xFF) | (((u32Bits >> 24) & 1) << 8);
    }

    TSBool IsKeyCode(TSU32 a_u32Key)
    {
        return a_u32Key < eCInputAdmin::ms_u32KeyCount;
    }
} // namespace

eCInputAdmin * eCInputAdmin::GetInstance()
{
    // The name must match the one the constructor registers, or the lookup finds nothing.
    static eTModuleAccessor<eCInputAdmin> s_Accessor("eCInputAdmin");
    return s_Accessor.Get();
}

eCInputAdmin::eCInputAdmin() : m_arrKeyState{}, m_arrKeyAction{}, m_arrAxisAction{}, m_pReceiver(nullptr)
{
    g_RegisterEngineComponent(*this, "eCInputAdmin");
}

eCInputAdmin::eCInputAdmin(eCInputAdmin const & a_Source) : eCEngineComponentBase(a_Source), m_pReceiver(nullptr)
{
    *this = a_Source;
}

eCInputAdmin & eCInputAdmin::operator=(eCInputAdmin const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEngineComponentBase::operator=(a_Source);
    std::copy(std::begin(a_Source.m_arrKeyState), std::end(a_Source.m_arrKeyState), m_arrKeyState);
    std::copy(std::begin(a_Source.m_arrKeyAction), std::end(a_Source.m_arrKeyAction), m_arrKeyAction);
    std::copy(std::begin(a_Source.m_arrAxisAction), std::end(a_Source.m_arrAxisAction), m_arrAxisAction);
    for (TSU32 u32Key = 0; u32Key < ms_u32KeyCount; ++u32Key)
        m_arrDebugKeys[u32Key] = a_Source.m_arrDebugKeys[u32Key];
    m_arrModifiers = a_Source.m_arrModifiers;
    // The receiver is shared, not owned: both objects then call the same one, and neither deletes
    // it.
    m_pReceiver    = a_Source.m_pReceiver;
    return *this;
}

eCInputAdmin::~eCInputAdmin() = default;

bEResult eCInputAdmin::Create()
{
    eCEngineComponentBase::Create();
    return bEResult_Ok;
}

void eCInputAdmin::Destroy()
{
    Invalidate();
    eCEngineComponentBase::Destroy();
}

void eCInputAdmin::Invalidate()
{
    // The receiver gets no release calls for keys still held here; it is simply dropped.
    ClearActions();
    m_pReceiver = nullptr;
    ResetBufferedInput();
}

bEResult eCInputAdmin::Initialize()
{
    // Flags of 0 leave the ordinary mouse messages switched on; OnHandleMessage relies on them for
    // buttons and wheel, and takes only movement from raw input.
    RAWINPUTDEVICE Mouse{1, 2, 0, nullptr};
    return RegisterRawInputDevices(&Mouse, 1, sizeof(Mouse)) ? bEResult_Ok : eEResult_Failed;
}

bEResult eCInputAdmin::Shutdown()
{
    return bEResult_Ok;
}

// --- tables ---------------------------------------------------------------------------------------

void eCInputAdmin::AddKeyAction(TSU32 a_u32Key, TSU32 a_u32Action, TSU8 a_u8BindingIndex)
{
    if (!IsKeyCode(a_u32Key))
        return;
    // Each key has one entry, so a later call replaces the earlier binding. Action 5 with binding
    // index 2 is stored as 1282; 1282 / 256 gives back 5 and the low byte gives 2. The low byte
    // leaves 24 bits for the action number.
    m_arrKeyAction[a_u32Key] = a_u32Action * 256 + a_u8BindingIndex;
}

void eCInputAdmin::ChangeKeyAction(TSU32 a_u32FromKey, TSU32 a_u32ToKey, TSU32 a_u32Action)
{
    if (!IsKeyCode(a_u32FromKey) || !IsKeyCode(a_u32ToKey))
        return;
    // The new entry is computed before the old one is cleared, and written last; this order is
    // what lets a move onto the same key work. With index 2 on the old key and action 7, the new
    // key gets 7 * 256 + 2 = 1794.
    TSU32 const u32Entry         = a_u32Action * 256 + (m_arrKeyAction[a_u32FromKey] & 0xFF);
    m_arrKeyAction[a_u32FromKey] = 0;
    m_arrKeyAction[a_u32ToKey]   = u32Entry;
}

void eCInputAdmin::AddAxisAction(TSU32 a_u32Axis, TSU32 a_u32Action)
{
    if (a_u32Axis < ms_u32AxisCount)
        m_arrAxisAction[a_u32Axis] = a_u32Action;
}

void eCInputAdmin::AddKeyDebug(TSU32 a_u32Key, TSU32 a_u32ModifierKey, TSU32 a_u32DebugIndex)
{
    if (!IsKeyCode(a_u32Key) || !IsKeyCode(a_u32ModifierKey) || a_u32DebugIndex > ms_u32MaxDebugIndex)
        return;
    m_arrDebugKeys[a_u32Key].Add(a_u32DebugIndex);
    TSI32 const iNeeded = static_cast<TSI32>(a_u32DebugIndex) + 1;
    TSI32 const iOld    = m_arrModifiers.GetCount();
    if (iOld < iNeeded)
    {
        // Slots skipped by the growth must read 0, which means no modifier. Going from 2 entries
        // to index 5 sets the count to 6 and clears slots 2 to 5.
        m_arrModifiers.SetCount(iNeeded);
        for (TSI32 i = iOld; i < iNeeded; ++i)
            m_arrModifiers[i] = 0;
    }
    // The modifier belongs to the debug index, not to the key: adding the same index again, even
    // for another key, replaces the modifier for all keys that list it.
    m_arrModifiers[static_cast<TSI32>(a_u32DebugIndex)] = a_u32ModifierKey;
}

void eCInputAdmin::ClearActions()
{
    std::fill(std::begin(m_arrKeyAction), std::end(m_arrKeyAction), 0u);
    std::fill(std::begin(m_arrAxisAction), std::end(m_arrAxisAction), 0u);
    // The lists hold indices into the modifier table, so both are emptied together. Key states and
    // the receiver stay as they are.
    for (bTValArray<TSU32> & arrList : m_arrDebugKeys)
        arrList.RemoveAll();
    m_arrModifiers.RemoveAll();
}

TSU32 eCInputAdmin::GetActionKey(eEScanCode a_enuKey) const
{
    // 0 stands for an unbound key as well as for a code out of range.
    return IsKeyCode(a_enuKey) ? m_arrKeyAction[a_enuKey] / 256 : 0;
}

TSU8 eCInputAdmin::GetUseIndex(eEScanCode a_enuKey) const
{
    return IsKeyCode(a_enuKey) ? static_cast<TSU8>(m_arrKeyAction[a_enuKey] & 0xFF) : 0;
}

TSBool eCInputAdmin::GetRawKeyState(eEScanCode a_enuKey) const
{
    return IsKeyCode(a_enuKey) && m_arrKeyState[a_enuKey] == 1;
}

void eCInputAdmin::ResetBufferedInput()
{
    // A key physically held through this reads as up until it is pressed anew, because its
    // auto-repeat messages are not dispatched.
    std::fill(std::begin(m_arrKeyState), std::end(m_arrKeyState), TSU8(0));
}

// --- dispatch ---------------------------------------------------------------------------------------

TSBool eCInputAdmin::DispatchKeyPressed(TSU32 a_u32Key)
{
    if (!IsKeyCode(a_u32Key) || !m_pReceiver)
        return TSFalse;
    // Set before the bindings are searched and even if none matches, so that any key can serve as
    // a modifier for later presses.
    m_arrKeyState[a_u32Key] = 1;

    // A binding whose modifier is held beats one without modifier; among
    // equals the last one in the list wins.
    TSU32       u32Candidate    = 0;
    TSBool      bModifierChosen = TSFalse;
    TSI32 const iModifiers      = m_arrModifiers.GetCount();
    for (TSU32 u32Index : m_arrDebugKeys[a_u32Key])
    {
        // Index 0 is skipped because a candidate of 0 means that nothing was found.
        if (u32Index == 0 || static_cast<TSI64>(u32Index) >= iModifiers)
            continue;
        TSU32 const u32Modifier = m_arrModifiers[static_cast<TSI32>(u32Index)];
        if (u32Modifier == 0)
        {
            // Example: for the list 3 (no modifier), 7 (modifier held), 9 (no modifier), the
            // candidate goes from 0 to 3 to 7, and 9 no longer replaces it.
            if (!bModifierChosen)
                u32Candidate = u32Index;
        }
        else if (m_arrKeyState[u32Modifier] == 1)
        {
            u32Candidate    = u32Index;
            bModifierChosen = TSTrue;
        }
    }
    if (u32Candidate)
    {
        // A debug binding takes the press for itself: the key's normal action is not reported.
        m_pReceiver->DebugKeyPressed(u32Candidate);
        return TSTrue;
    }
    TSU32 const u32Action = m_arrKeyAction[a_u32Key] / 256;
    if (!u32Action)
        return TSFalse;
    m_pReceiver->KeyPressed(u32Action);
    return TSTrue;
}

TSBool eCInputAdmin::DispatchKeyReleased(TSU32 a_u32Key)
{
    if (!IsKeyCode(a_u32Key) || !m_pReceiver)
        return TSFalse;
    m_arrKeyState[a_u32Key] = 0;
    // Modifiers are not checked on release, since they may have been let go first. Every nonzero
    // debug index of the key is reported, followed by the normal action, so a receiver must accept
    // releases without a matching press.
    for (TSU32 u32Index : m_arrDebugKeys[a_u32Key])
        if (u32Index != 0)
            m_pReceiver->DebugKeyReleased(u32Index);
    TSU32 const u32Action = m_arrKeyAction[a_u32Key] / 256;
    if (!u32Action)
        return TSFalse;
    m_pReceiver->KeyReleased(u32Action);
    return TSTrue;
}

TSBool eCInputAdmin::DispatchAnalogInput(TSU32 a_u32Axis, TSU32 a_u32Value)
{
    if (a_u32Axis >= ms_u32AxisCount || !m_pReceiver || !m_arrAxisAction[a_u32Axis])
        return TSFalse;
    // The unsigned value only carries the bits of a signed movement: -3 arrives as 0xFFFFFFFD and
    // becomes -3 again.
    m_pReceiver->AnalogInput(m_arrAxisAction[a_u32Axis], static_cast<TSI32>(a_u32Value));
    return TSTrue;
}

void eCInputAdmin::PressAndRelease(TSU32 a_u32Key)
{
    // The state is back to 0 afterwards, so a wheel code never counts as a held modifier for a
    // later key.
    DispatchKeyPressed(a_u32Key);
    DispatchKeyReleased(a_u32Key);
}

// --- window messages ----------------------------------------------------------------------------------

TSBool eCInputAdmin::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!m_pReceiver)
        return TSFalse;
    switch (a_uMessage)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 30: the key was down already (auto-repeat).
        if (!(static_cast<TSU32>(a_lParam) & (1u << 30)))
            DispatchKeyPressed(KeyCodeOf(a_lParam));
        return TSTrue;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        DispatchKeyReleased(KeyCodeOf(a_lParam));
        return TSTrue;
    case WM_LBUTTONDOWN:
    // Windows sends the double-click message in place of the second button-down; without this case
    // that press would be lost.
    case WM_LBUTTONDBLCLK:
        DispatchKeyPressed(eEScanCode_MouseLeft);
        return TSFalse;
    case WM_LBUTTONUP:
        DispatchKeyReleased(eEScanCode_MouseLeft);
        return TSFalse;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        DispatchKeyPressed(eEScanCode_MouseRight);
        return TSFalse;
    case WM_RBUTTONUP:
        DispatchKeyReleased(eEScanCode_MouseRight);
        return TSFalse;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        DispatchKeyPressed(eEScanCode_MouseMiddle);
        return TSFalse;
    case WM_MBUTTONUP:
        DispatchKeyReleased(eEScanCode_MouseMiddle);
        return TSFalse;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
        // Any extra button other than XBUTTON1 counts as the second one.
        DispatchKeyPressed(GET_XBUTTON_WPARAM(a_wParam) == XBUTTON1 ? eEScanCode_MouseX1 : eEScanCode_MouseX2);
        return TSFalse;
    case WM_XBUTTONUP:
        DispatchKeyReleased(GET_XBUTTON_WPARAM(a_wParam) == XBUTTON1 ? eEScanCode_MouseX1 : eEScanCode_MouseX2);
        return TSFalse;
    // Only the sign of the delta counts: 120 and 360 both give a single press and release.
    case WM_MOUSEWHEEL:
        // One notch is a press and a release in the same message.
        PressAndRelease(GET_WHEEL_DELTA_WPARAM(a_wParam) > 0 ? eEScanCode_WheelForward : eEScanCode_WheelBackward);
        return TSFalse;
    case WM_INPUT:
        HandleRawInput(a_lParam);
        return TSFalse;
    default:
        return TSFalse;
    }
}

void eCInputAdmin::HandleRawInput(LPARAM a_lParam)
{
    HRAWINPUT  hRaw  = reinterpret_cast<HRAWINPUT>(a_lParam);
    UINT       uSize = 0;
    UINT const uHead = sizeof(RAWINPUTHEADER);
    // With a null buffer the call only reports the needed size, and returns 0 on success.
    if (GetRawInputData(hRaw, RID_INPUT, nullptr, &uSize, uHead) != 0 || uSize == 0 || uSize > g_uMaxRawInputSize)
        return;
    bCMemoryAdmin & Memory = bCMemoryAdmin::GetInstance();
    void *          pBlock = Memory.Malloc(uSize);
    if (!pBlock)
        return;
    RAWINPUT Record{};
    UINT     uRead = GetRawInputData(hRaw, RID_INPUT, pBlock, &uSize, uHead);
    // A mouse record must hold its mouse part.
    TSBool const bMouse = uRead == uSize && uRead >= sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
    // Copying into a typed local, capped at its size, lets the block be freed before any of the
    // checks below can return.
    if (bMouse)
        std::memcpy(&Record, pBlock, std::min<std::size_t>(uRead, sizeof(Record)));
    Memory.Free(pBlock);
    // Absolute records carry positions, not movement, and would be misread as huge jumps.
    if (!bMouse || Record.header.dwType != RIM_TYPEMOUSE || (Record.data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE))
        return;
    TSI32 const iX = Record.data.mouse.lLastX;
    TSI32 const iY = Record.data.mouse.lLastY;
    // Records without movement, such as pure button changes, are dropped here; buttons arrive
    // through their own window messages.
    if (iX == 0 && iY == 0)
        return;
    // Both axes are sent once either has moved, so a movement of (5, 0) also reports 0 on axis 2
    // if that axis is bound.
    DispatchAnalogInput(1, static_cast<TSU32>(iX));
    DispatchAnalogInput(2, static_cast<TSU32>(iY));
}
