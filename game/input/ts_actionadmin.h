#ifndef TS_ACTIONADMIN_H_INCLUDED
#define TS_ACTIONADMIN_H_INCLUDED

// gCActionAdmin: the game's input receiver (level 40). The input admin hands
// it key actions, mouse axes and debug keys; it keeps the state of every
// action (held, how long held, how long up, pressed this frame), queues the
// events and, in its pre-processor (bucket 0x10), dispatches each queued
// event and one "held" event a frame for each held key: first to the camera
// (absent so far), then, with a player, unless bit 3 of the application state
// is set, to the character control. Its post-processor (bucket 0x44) clears
// the per-frame flags.
//
// Mouse: axis 1 sends TurnRight with the amount and TurnLeft with its
// negation, axis 2 TurnDown and TurnUp (the sign flipped with
// "/Game/InvertMouseY"); axes above 2 are ignored. Debug indices from 128
// are ignored. A double tap is a press of the last released key that was
// held under 0.2 s and up under 0.2 s.
//
// Default bindings (ours): W/S/A/D and the arrows move, Q/E turn, Space and
// Ctrl move up and down, Shift walks, the mouse buttons are the primary and
// secondary actions, the wheel zooms, Tab inventory, M map, L log, C
// equipment, 1-0 quick use, Esc, F5 quick save, F9 quick load.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_processor.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class gCCharacterControl;

struct gSActionKeyInfo
{
    char const * m_pcName = "";
    TSU8         m_u8Lock = 0;
};

class GAME_EXPORT gCActionAdmin : public eCEngineComponentBase, public eIInputReceiver
{
    TS_DECLARE_PROPERTYOBJECT(gCActionAdmin, eCEngineComponentBase)

public:
    static constexpr TSU32 ms_u32ActionCount   = gEActionKey_Count;
    static constexpr TSU32 ms_u32DebugCount    = 128;
    static constexpr TSF32 ms_fDoubleTapTime   = 0.2f;
    static constexpr TSU8  ms_u8PrePriority    = 0x10;
    static constexpr TSU8  ms_u8PostPriority   = 0x44;
    static constexpr TSU32 ms_u32ProcessMask   = 0xFFFFFFEF;
    static constexpr TSU32 ms_u32StateNoAction = 1u << 3;

    // Null while no action admin is made.
    static gCActionAdmin * GetInstance();

public:
    gCActionAdmin();
    ~gCActionAdmin() override;

public:
    // Registers as the input admin's receiver and binds the defaults.
    bEResult Initialize() override;
    bEResult Shutdown() override;
    // Takes up the application state (bit 3: no actions to the player).
    void EngineMessageProc(eSEngineMessage & a_Message) override;

    // --- eIInputReceiver ----------------------------------------------------------------------
    void KeyPressed(TSU32 a_u32Action) override;
    void KeyReleased(TSU32 a_u32Action) override;
    void AnalogInput(TSU32 a_u32AxisAction, TSI32 a_iValue) override;
    void DebugKeyPressed(TSU32 a_u32DebugIndex) override;
    void DebugKeyReleased(TSU32 a_u32DebugIndex) override;

    // --- processing ---------------------------------------------------------------------------
    // Advances the key times by the frame time, then dispatches.
    void PreProcess(TSF32 a_fSeconds);
    // Clears the per-frame flags.
    void PostProcess();

    // --- bindings -----------------------------------------------------------------------------
    // The default bindings into the input admin (its tables emptied first).
    void SetToDefault();
    void SetToDefault(eCInputAdmin & a_Input);
    void ApplyConfiguration() override;

    // --- state the scripts read ---------------------------------------------------------------
    TSBool                IsKeyPressed(gEActionKey a_enuKey) const;
    TSBool                WasKeyPressedThisFrame(gEActionKey a_enuKey) const;
    TSBool                WasDoubleTapThisFrame(gEActionKey a_enuKey) const;
    TSF32                 GetKeyHeldDuration(gEActionKey a_enuKey) const;
    TSF32                 GetKeyReleasedDuration(gEActionKey a_enuKey) const;
    gSAction const &      GetLastKeyUp() const { return m_LastKeyUp; }
    gSAction const &      GetCurrentActionEvent() const { return m_CurrentAction; }
    gSDebugAction const & GetCurrentDebugEvent() const { return m_CurrentDebug; }
    // From the held movement keys; none when they cancel out.
    gEDirection GetDirectionOfMovementKeys() const;
    // Lifts every action (a new game).
    void GameReset();

    // --- static queries -----------------------------------------------------------------------
    // Case-insensitive; 36 when not found.
    static gEActionKey             GetActionKey(bCString const & a_strName);
    static gSActionKeyInfo const & GetActionKeyInfo(TSU32 a_u32Action); // entry 0 for >= 36
    // The lowest key code bound to the action with the use index; 0 when none.
    static TSU32        GetScanCode(TSU32 a_u32Action, TSU32 a_u32UseIndex);
    static char const * GetActionKeyImage(TSU32 a_u32Action, TSU32 a_u32UseIndex);

    gCCharacterControl & GetCharacterControl() { return *m_pControl; }

private:
    struct SKeyState
    {
        TSBool m_bHeld         = TSFalse;
        TSBool m_bPressedNow   = TSFalse;
        TSBool m_bDoubleTapNow = TSFalse;
        TSF32  m_fHeld         = 0.0f;
        TSF32  m_fUp           = 0.0f;
    };
    void Dispatch(gSAction const & a_Action);

    eTOwnedProcessible<gCActionAdmin> m_PreProcessor{ms_u8PrePriority, ms_u32ProcessMask};
    struct SPost;
    SPost *              m_pPost;
    gCCharacterControl * m_pControl;
    SKeyState            m_arrKeys[ms_u32ActionCount];
    bTValArray<gSAction> m_arrQueue;
    gSAction             m_LastKeyUp;
    gSAction             m_CurrentAction;
    gSDebugAction        m_CurrentDebug;
    TSU32                m_u32AppState = 0;

public:
    // The pre-processor's entry.
    void OnProcess();
};

#endif
