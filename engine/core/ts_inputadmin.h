#ifndef TS_INPUTADMIN_H_INCLUDED
#define TS_INPUTADMIN_H_INCLUDED

// eCInputAdmin: turns the window's keyboard and mouse messages into calls on
// one input receiver (the game's action admin). It keeps the up/down state of
// every key and mouse button, a table from key to action number (with a
// binding index), a table from mouse axis to axis action, and debug-key
// bindings with optional modifier keys. What the actions mean is the
// receiver's business.
//
// Key codes (0 to 518): a keyboard key is its scan code with the extended-key
// flag as bit 8 (0 to 511); 512 to 516 are the left, right, middle and two
// extra mouse buttons; 517 the wheel turned forward, 518 turned backward.
// Axes: slots 0 to 6; the engine feeds 1 with the mouse's horizontal and 2
// with its vertical raw movement.
//
// Key codes, axis slots and debug indices come from configuration: every
// operation checks them and ignores (or answers false or 0 for) values out
// of range. The dispatchers answer false without a receiver.
//
// Level 20, GUID {6389899C-5DCE-48fc-80FE-1EC6C1D4D0D2}; the engine makes the
// one instance when the application starts (ts_startupcomponents.h). Main
// thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "platform/wintypes/ts_wintypes.h"

enum eEScanCode : TSU32
{
    eEScanCode_MouseLeft     = 512,
    eEScanCode_MouseRight    = 513,
    eEScanCode_MouseMiddle   = 514,
    eEScanCode_MouseX1       = 515,
    eEScanCode_MouseX2       = 516,
    eEScanCode_WheelForward  = 517,
    eEScanCode_WheelBackward = 518,
    eEScanCode_Count         = 519
};

class ENGINE_EXPORT eIInputReceiver
{
public:
    virtual void KeyPressed(TSU32 a_u32Action)                      = 0;
    virtual void KeyReleased(TSU32 a_u32Action)                     = 0;
    virtual void AnalogInput(TSU32 a_u32AxisAction, TSI32 a_iValue) = 0;
    virtual void DebugKeyPressed(TSU32 a_u32DebugIndex)             = 0;
    virtual void DebugKeyReleased(TSU32 a_u32DebugIndex)            = 0;

protected:
    ~eIInputReceiver() = default;
};

class ENGINE_EXPORT eCInputAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCInputAdmin, eCEngineComponentBase)

public:
    static constexpr TSU32 ms_u32KeyCount  = eEScanCode_Count;
    static constexpr TSU32 ms_u32AxisCount = 7;
    // Debug indices above this are refused: the modifier table grows to the
    // index, and configuration must not make it grow without bound.
    static constexpr TSU32 ms_u32MaxDebugIndex = 0xFFFF;

public:
    // The registered input admin; null while the application is not
    // initialised.
    static eCInputAdmin * GetInstance();

    // Registers with the module registry (level 20).
    eCInputAdmin();
    // Copies all tables and the receiver; the copy is not registered.
    eCInputAdmin(eCInputAdmin const & a_Source);
    eCInputAdmin & operator=(eCInputAdmin const & a_Source);
    ~eCInputAdmin() override;

public:
    bEResult Create() override;
    // Empties the tables, drops the receiver and lifts every key.
    void Destroy() override;
    // Registers for raw input of the generic desktop mouse (usage page 1,
    // usage 2); 1 when that succeeds, 5 otherwise.
    bEResult Initialize() override;
    bEResult Shutdown() override;

public:
    void              SetInputReceiver(eIInputReceiver * a_pReceiver) { m_pReceiver = a_pReceiver; }
    eIInputReceiver * GetInputReceiver() const { return m_pReceiver; }

    // The key's entry := action * 256 + binding index.
    void AddKeyAction(TSU32 a_u32Key, TSU32 a_u32Action, TSU8 a_u8BindingIndex);
    // Moves a binding: the entry of the new key := action * 256 + the binding
    // index of the old key, and the old key's entry := 0. Moving a binding to
    // the key it is on keeps it.
    void ChangeKeyAction(TSU32 a_u32FromKey, TSU32 a_u32ToKey, TSU32 a_u32Action);
    void AddAxisAction(TSU32 a_u32Axis, TSU32 a_u32Action);
    // Appends the debug index to the key's list and stores the modifier key
    // (0: none) for it. A debug index of 0 is stored but never dispatched.
    void AddKeyDebug(TSU32 a_u32Key, TSU32 a_u32ModifierKey, TSU32 a_u32DebugIndex);
    void ClearActions();

    TSU32  GetActionKey(eEScanCode a_enuKey) const; // the action number (entry / 256)
    TSU8   GetUseIndex(eEScanCode a_enuKey) const;  // the binding index (low byte)
    TSBool GetRawKeyState(eEScanCode a_enuKey) const;
    // Lifts every key, without telling the receiver.
    void ResetBufferedInput();

    TSBool DispatchKeyPressed(TSU32 a_u32Key);
    TSBool DispatchKeyReleased(TSU32 a_u32Key);
    TSBool DispatchAnalogInput(TSU32 a_u32Axis, TSU32 a_u32Value);

    // Feeds one window message in; true when it was consumed (key messages
    // are, mouse messages are not). Ignored while no receiver is set.
    TSBool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);

    // Tables back to empty, no receiver, every key lifted.
    void Invalidate();

private:
    void HandleRawInput(LPARAM a_lParam);
    void PressAndRelease(TSU32 a_u32Key);

    TSU8              m_arrKeyState[ms_u32KeyCount];
    TSU32             m_arrKeyAction[ms_u32KeyCount];
    TSU32             m_arrAxisAction[ms_u32AxisCount];
    bTValArray<TSU32> m_arrDebugKeys[ms_u32KeyCount];
    bTValArray<TSU32> m_arrModifiers; // by debug index
    eIInputReceiver * m_pReceiver;
};

#endif
