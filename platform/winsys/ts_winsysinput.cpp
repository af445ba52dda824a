// Cursor, raw input and the injection of input of the headless window system.

#include <algorithm>
#include <cstring>

#include "ts_winsysstate.h"

using namespace winsys_internal;

namespace
{
    // Raw-input handles: an id above this base, in steps of 16.
    constexpr std::uintptr_t g_uRawBase      = 0x52000000;
    // With 4096 records held, storing one more drops the oldest; a handle to the dropped record
    // then resolves to null in FindRaw, so a reader that falls that far behind gets an error
    // instead of data.
    constexpr std::size_t    g_uRawKeepCount = 4096;

    // Ids start at 1, so the first handle is 0x52000010 and no handle equals the base. FindRaw
    // inverts this arithmetic; the base and the step of 16 must stay the same in both.
    HRAWINPUT RawHandle(TSU64 a_u64Id)
    {
        return reinterpret_cast<HRAWINPUT>(g_uRawBase + static_cast<std::uintptr_t>(a_u64Id) * 16);
    }

    // The bytes a record of its type takes.
    TSU32 RecordSize(RAWINPUT const & a_Record)
    {
        switch (a_Record.header.dwType)
        {
        // Mouse and keyboard records end after their own member of the union, so their size is
        // smaller than or equal to the whole RAWINPUT; other types count as the whole.
        case RIM_TYPEMOUSE:
            return sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
        case RIM_TYPEKEYBOARD:
            return sizeof(RAWINPUTHEADER) + sizeof(RAWKEYBOARD);
        default:
            return sizeof(RAWINPUT);
        }
    }

    // The record of a handle, under the queue lock; null when unknown or gone.
    RAWINPUT const * FindRaw(HRAWINPUT a_hRaw)
    {
        std::uintptr_t const uValue = reinterpret_cast<std::uintptr_t>(a_hRaw);
        SState &             S      = State();
        // Refuses values RawHandle cannot have made, such as null or one off the 16 step. The
        // empty test must precede the call of front() below.
        if (uValue <= g_uRawBase || (uValue - g_uRawBase) % 16 != 0 || S.RawRecords.empty())
            return nullptr;
        // StoreRawInput appends consecutive ids and drops only from the front, so a record's index
        // is its distance from the first id. With first id 5, handle 0x52000070 gives id 7 and
        // index 2.
        TSU64 const u64Id    = (uValue - g_uRawBase) / 16;
        TSU64 const u64First = S.RawRecords.front().Id;
        if (u64Id < u64First || u64Id - u64First >= S.RawRecords.size())
            return nullptr;
        // The pointer leads into the deque. It holds only while the caller keeps the lock, since a
        // later StoreRawInput may drop the record.
        return &S.RawRecords[static_cast<std::size_t>(u64Id - u64First)].Record;
    }

    // The caller holds QueueLock. The mutex is not recursive, so this must not lock it again.
    void SetCursorPosLocked(TSI32 a_iX, TSI32 a_iY)
    {
        SState & S = State();
        if (S.CursorClipped)
        {
            // Right and bottom are exclusive: a clip from 0 to 100 allows x from 0 to 99. For an
            // empty clip, std::max raises the upper bound to the left edge, because std::clamp
            // needs its low bound not above its high one.
            a_iX = std::clamp(a_iX, S.CursorClip.left, std::max(S.CursorClip.left, S.CursorClip.right - 1));
            a_iY = std::clamp(a_iY, S.CursorClip.top, std::max(S.CursorClip.top, S.CursorClip.bottom - 1));
        }
        S.CursorPos = tagPOINT{a_iX, a_iY};
    }
} // namespace

// --- cursor ------------------------------------------------------------------------------------

TSI32 ShowCursor(TSBool a_bShow)
{
    // A counter, not a flag: two hides from 0 give -2, and two shows are needed to return to 0.
    SState & S = State();
    S.CursorShow += a_bShow ? 1 : -1;
    return S.CursorShow;
}

TSBool ClipCursor(tagRECT const * a_pRect)
{
    SState & S = State();
    // Null lifts the clip. The cursor stays where it is, and the old rectangle remains stored but
    // is no longer read.
    if (!a_pRect)
    {
        S.CursorClipped = TSFalse;
        return TSTrue;
    }
    S.CursorClipped = TSTrue;
    S.CursorClip    = *a_pRect;
    std::lock_guard<std::mutex> Lock(S.QueueLock);
    // Setting the present position again pulls the cursor into the new clip. The clip fields must
    // be stored before this, as the clamping reads them.
    SetCursorPosLocked(S.CursorPos.x, S.CursorPos.y);
    return TSTrue;
}

TSBool GetClipCursor(tagRECT * a_pRect)
{
    if (!a_pRect)
        return TSFalse;
    // Without a clip the whole desktop is reported, so the caller gets a usable rectangle either
    // way.
    SState & S = State();
    *a_pRect   = S.CursorClipped ? S.CursorClip : tagRECT{0, 0, S.DesktopWidth, S.DesktopHeight};
    return TSTrue;
}

TSBool SetCursorPos(TSI32 a_iX, TSI32 a_iY)
{
    std::lock_guard<std::mutex> Lock(State().QueueLock);
    // An active clip may move the point; the call still reports success, and GetCursorPos tells
    // where the cursor ended up.
    SetCursorPosLocked(a_iX, a_iY);
    return TSTrue;
}

TSBool GetCursorPos(tagPOINT * a_pPoint)
{
    if (!a_pPoint)
        return TSFalse;
    // The lock keeps x and y from the same move when another thread injects input.
    std::lock_guard<std::mutex> Lock(State().QueueLock);
    *a_pPoint = State().CursorPos;
    return TSTrue;
}

HCURSOR SetCursor(HCURSOR a_hCursor)
{
    return std::exchange(State().Cursor, a_hCursor);
}

// --- raw input ---------------------------------------------------------------------------------

TSBool RegisterRawInputDevices(RAWINPUTDEVICE const * a_pDevices, UINT a_uCount, UINT)
{
    // A null array passes only with a count of 0, which changes nothing and succeeds.
    if (!a_pDevices && a_uCount)
        return TSFalse;
    auto & arrDevices = State().RawDevices;
    for (UINT i = 0; i < a_uCount; ++i)
    {
        RAWINPUTDEVICE const & Device = a_pDevices[i];
        // Usage page and usage together are the key, so the list holds at most one entry for a
        // pair; registering it again replaces flags and target.
        auto                   it     = std::find_if(arrDevices.begin(), arrDevices.end(),
                                                     [&](RAWINPUTDEVICE const & d)
                                                     { return d.usUsagePage == Device.usUsagePage && d.usUsage == Device.usUsage; });
        if (Device.dwFlags & RIDEV_REMOVE)
        {
            // Removing a pair that was not registered is no error.
            if (it != arrDevices.end())
                arrDevices.erase(it);
        }
        else if (it != arrDevices.end())
            *it = Device;
        else
            arrDevices.push_back(Device);
    }
    return TSTrue;
}

// Meant to be called twice: with null data it stores the needed size and returns 0, then with a
// buffer it returns the bytes copied. Failure is 0xFFFFFFFF, so 0 does not mean an error.
UINT GetRawInputData(HRAWINPUT a_hRawInput, UINT a_uCommand, void * a_pData, UINT * a_puSize, UINT)
{
    constexpr UINT uError = static_cast<UINT>(-1);
    if (!a_puSize || (a_uCommand != RID_INPUT && a_uCommand != RID_HEADER))
        return uError;
    // Held until after the copy, since pRecord points into the shared deque.
    std::lock_guard<std::mutex> Lock(State().QueueLock);
    RAWINPUT const *            pRecord = FindRaw(a_hRawInput);
    if (!pRecord)
        return uError;
    UINT const uNeeded = a_uCommand == RID_HEADER ? static_cast<UINT>(sizeof(RAWINPUTHEADER)) : RecordSize(*pRecord);
    if (!a_pData)
    {
        *a_puSize = uNeeded;
        return 0;
    }
    // Too small a buffer leaves both the buffer and the size untouched.
    if (*a_puSize < uNeeded)
        return uError;
    // The header is the first member of the record, so one copy from its start serves both
    // commands.
    std::memcpy(a_pData, pRecord, uNeeded);
    return uNeeded;
}

UINT GetRegisteredRawInputDevices(RAWINPUTDEVICE * a_pDevices, UINT * a_puCount, UINT)
{
    if (!a_puCount)
        return static_cast<UINT>(-1);
    auto const & arrDevices = State().RawDevices;
    UINT const   uCount     = static_cast<UINT>(arrDevices.size());
    // With two devices registered, a null array stores 2 and returns -1; the caller reads the
    // count, not the result. Only a null array with nothing registered returns 0.
    if (!a_pDevices || *a_puCount < uCount)
    {
        *a_puCount = uCount;
        return a_pDevices || uCount ? static_cast<UINT>(-1) : 0;
    }
    std::copy(arrDevices.begin(), arrDevices.end(), a_pDevices);
    return uCount;
}

// --- the test side ------------------------------------------------------------------------------

namespace winsys
{
    TSI32 GetCursorShowCount()
    {
        return State().CursorShow;
    }

    TSBool IsCursorClipped()
    {
        return State().CursorClipped;
    }

    // Packs the key word of the platform: repeat count 1 in the low word, scan code in bits 16 to
    // 23, then flags. Releasing extended 0x1D gives 0xC11D0001. GetKeyNameTextW reads the same
    // scan and extended bits.
    LPARAM MakeKeyLParam(UINT a_uScanCode, TSBool a_bExtended, TSBool a_bRepeat, TSBool a_bUp)
    {
        TSU32 u32Value = 1 | ((a_uScanCode & 0xFF) << 16);
        if (a_bExtended)
            u32Value |= 1u << 24;
        // Bit 30 means the key was down before, which holds for a repeat and for every release.
        if (a_bRepeat || a_bUp)
            u32Value |= 1u << 30;
        if (a_bUp)
            u32Value |= 1u << 31;
        // The platform's LONG: the sign bit of the 32-bit word carries over.
        return static_cast<LPARAM>(static_cast<TSI32>(u32Value));
    }

    void PostKeyDown(HWND a_hWnd, UINT a_uVirtualKey, UINT a_uScanCode, TSBool a_bExtended, TSBool a_bRepeat,
                     TSBool a_bSystem)
    {
        Post(a_hWnd, a_bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN, a_uVirtualKey,
             MakeKeyLParam(a_uScanCode, a_bExtended, a_bRepeat, TSFalse));
    }

    void PostKeyUp(HWND a_hWnd, UINT a_uVirtualKey, UINT a_uScanCode, TSBool a_bExtended, TSBool a_bSystem)
    {
        Post(a_hWnd, a_bSystem ? WM_SYSKEYUP : WM_KEYUP, a_uVirtualKey,
             MakeKeyLParam(a_uScanCode, a_bExtended, TSFalse, TSTrue));
    }

    void PostMouseButton(HWND a_hWnd, EMouseButton a_enuButton, EMouseAction a_enuAction, TSI32 a_iX, TSI32 a_iY)
    {
        // Rows: left, right, middle, extra; columns: down, up, double click.
        static UINT const s_arrMessages[4][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                                 {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                                 {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
                                                 {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK}};
        // Both extra buttons share row 3 and are told apart by the high word of wParam. The lower
        // rows rely on the enum counting left, right, middle from 0.
        TSI32 const       iRow                = std::min<TSI32>(a_enuButton, 3);
        TSI32 const       iColumn             = std::clamp<TSI32>(a_enuAction, 0, 2);
        WPARAM            wParam              = 0;
        if (a_enuButton == EMouseButton_X1)
            wParam = MAKEWPARAM(0, XBUTTON1);
        else if (a_enuButton == EMouseButton_X2)
            wParam = MAKEWPARAM(0, XBUTTON2);
        // Before Post, which records the cursor position with the message. The lParam keeps the
        // given coordinates even if a clip moved the cursor.
        SetCursorPos(a_iX, a_iY);
        Post(a_hWnd, s_arrMessages[std::max(iRow, 0)][iColumn], wParam, MAKELPARAM(a_iX, a_iY));
    }

    void PostMouseWheel(HWND a_hWnd, TSI16 a_i16Delta, TSI32 a_iX, TSI32 a_iY)
    {
        // The cast keeps the sign bits: a delta of -120 becomes 0xFF88 in the high word. Unlike
        // the other mouse calls, this leaves the cursor alone.
        Post(a_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<TSU16>(a_i16Delta)), MAKELPARAM(a_iX, a_iY));
    }

    void PostMouseMove(HWND a_hWnd, TSI32 a_iX, TSI32 a_iY)
    {
        SetCursorPos(a_iX, a_iY);
        Post(a_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(a_iX, a_iY));
    }

    HRAWINPUT StoreRawInput(RAWINPUT const & a_Record)
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Lock(S.QueueLock);
        // Taking the id and appending under one lock keeps ids in deque order when several threads
        // store.
        TSU64 const                 u64Id = S.NextRawId++;
        S.RawRecords.push_back(SRawRecord{u64Id, a_Record});
        // Set from the type, whatever the caller left there; PostRawMouse leaves it 0.
        S.RawRecords.back().Record.header.dwSize = RecordSize(a_Record);
        while (S.RawRecords.size() > g_uRawKeepCount)
            S.RawRecords.pop_front();
        return RawHandle(u64Id);
    }

    HRAWINPUT PostRawInput(HWND a_hWnd, RAWINPUT const & a_Record)
    {
        // The record is stored first so that a reader woken by the message can resolve the handle.
        // The lock is free again by then, as Post takes it too.
        HRAWINPUT hRaw = StoreRawInput(a_Record);
        Post(a_hWnd, WM_INPUT, 0, reinterpret_cast<LPARAM>(hRaw));
        return hRaw;
    }

    HRAWINPUT PostRawMouse(HWND a_hWnd, TSI32 a_iDeltaX, TSI32 a_iDeltaY, TSBool a_bAbsolute)
    {
        // Zeroed, so the record reports no button change. With the absolute flag the two values
        // are positions, not deltas. The cursor position is not touched.
        RAWINPUT Record{};
        Record.header.dwType      = RIM_TYPEMOUSE;
        Record.data.mouse.usFlags = a_bAbsolute ? MOUSE_MOVE_ABSOLUTE : MOUSE_MOVE_RELATIVE;
        Record.data.mouse.lLastX  = a_iDeltaX;
        Record.data.mouse.lLastY  = a_iDeltaY;
        return PostRawInput(a_hWnd, Record);
    }

    // The active window is updated before the messages go out, so their handlers see the new
    // state. Deactivating a window that is not the active one leaves the active one in place but
    // still sends both messages.
    void SimulateActivation(HWND a_hWnd, TSBool a_bActive, TSBool a_bMinimized)
    {
        SState & S = State();
        if (a_bActive)
            S.Active = a_hWnd;
        else if (S.Active == a_hWnd)
            S.Active = nullptr;
        SendMessageA(a_hWnd, WM_ACTIVATEAPP, a_bActive ? 1 : 0, 0);
        SendMessageA(a_hWnd, WM_ACTIVATE, MAKEWPARAM(a_bActive ? WA_ACTIVE : WA_INACTIVE, a_bMinimized ? 1 : 0), 0);
    }
} // namespace winsys

namespace
{
    // Names of the plain (set 1) scan codes 0x00 to 0x58.
    char const * const g_arrKeyNames[0x59] = {
        nullptr,       "Esc",   "1",     "2",       "3",           "4",     "5",     "6",     "7",         "8",
        "9",           "0",     "-",     "=",       "Backspace",   "Tab",   "Q",     "W",     "E",         "R",
        "T",           "Y",     "U",     "I",       "O",           "P",     "[",     "]",     "Enter",     "Ctrl",
        "A",           "S",     "D",     "F",       "G",           "H",     "J",     "K",     "L",         ";",
        "'",           "`",     "Shift", "\\",      "Z",           "X",     "C",     "V",     "B",         "N",
        "M",           ",",     ".",     "/",       "Right Shift", "Num *", "Alt",   "Space", "Caps Lock", "F1",
        "F2",          "F3",    "F4",    "F5",      "F6",          "F7",    "F8",    "F9",    "F10",       "Pause",
        "Scroll Lock", "Num 7", "Num 8", "Num 9",   "Num -",       "Num 4", "Num 5", "Num 6", "Num +",     "Num 1",
        "Num 2",       "Num 3", "Num 0", "Num Del", "Sys Req",     nullptr, nullptr, "F11",   "F12",
    };

    // Extended codes are sparse, so they are listed as pairs. The same code can name another key
    // here: 0x1D is Ctrl in the plain table and Right Ctrl in this one.
    struct SExtendedName
    {
        UINT         m_uScan;
        char const * m_pcName;
    };
    SExtendedName const g_arrExtendedNames[] = {
        {0x1C, "Num Enter"},    {0x1D, "Right Ctrl"},    {0x35, "Num /"},       {0x37, "Prnt Scrn"},
        {0x38, "Right Alt"},    {0x45, "Num Lock"},      {0x47, "Home"},        {0x48, "Up"},
        {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},       {0x4F, "End"},
        {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},      {0x53, "Delete"},
        {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
    };
} // namespace

TSI32 GetKeyNameTextW(TSI32 a_iLParam, TSWChar * a_pBuffer, TSI32 a_iSize)
{
    // For 0x011D0001 the scan code is 0x1D and the extended bit is set, which gives "Right Ctrl"
    // and a result of 10.
    UINT const   uScan     = (static_cast<TSU32>(a_iLParam) >> 16) & 0xFF;
    TSBool const bExtended = (static_cast<TSU32>(a_iLParam) >> 24) & 1;
    char const * pcName    = nullptr;
    if (!bExtended)
        pcName = uScan < sizeof(g_arrKeyNames) / sizeof(g_arrKeyNames[0]) ? g_arrKeyNames[uScan] : nullptr;
    else
        for (SExtendedName const & Name : g_arrExtendedNames)
            if (Name.m_uScan == uScan)
                pcName = Name.m_pcName;
    if (!a_pBuffer || a_iSize <= 0)
        return 0;
    // A key without a name leaves an empty string, not the buffer's old contents.
    a_pBuffer[0] = 0;
    if (!pcName)
        return 0;
    TSI32 iCount = 0;
    // One place is kept for the terminator: "Enter" with a size of 4 becomes "Ent" and returns 3.
    for (; pcName[iCount] && iCount < a_iSize - 1; ++iCount)
        a_pBuffer[iCount] = static_cast<TSWChar>(static_cast<unsigned char>(pcName[iCount]));
    a_pBuffer[iCount] = 0;
    return iCount;
}
