#ifndef TS_ACTIONADMIN_H_INCLUDED
#define TS_ACTIONADMIN_H_INCLUDED

// gCActionAdmin: the game's input receiver (level 40). The input admin hands
// it key actions, mouse axes and debug keys; it keeps the state of every
// action (held, how long held, how long up, pressed this frame), queues the
// events and, in its pre-processor (bucket 0x10), dispatches each queued
// event and one "held" event a frame for each held key: first to the camera
// (absent so far), then, with a player, unless bit 3 of the application state
// is set or the HUD's page mode takes the keys (lock picking), to the
// character control. The key states (held, pressed and double-tapped this
// frame) are kept in either case, so a script can read them. Its
// post-processor (bucket 0x44) clears the per-frame flags.
//
// Mouse: axis 1 sends TurnRight with the amount and TurnLeft with its
// negation (the sign flipped with "/Engine/Input/Mouse/InvertX"), axis 2
// TurnDown and TurnUp (the sign flipped with "/Game/InvertMouseY" or
// "/Engine/Input/Mouse/InvertY"); axes above 2 are ignored. Debug indices from 128
// are ignored. A double tap is a press of the last released key that was
// held under 0.2 s and up under 0.2 s.
//
// Key bindings live in the configuration, one attribute per key code under
// "/Game/Controls/Keys": "Key_" + the key's name (GetScanCodeName) =
// "<action name>_<use index>" ("Key_W" = "MoveForward_0"); the value
// "Undefined_0" unbinds a key that a lower layer binds. The layers are read
// top first, so the user's options override the shipped bindings. Without a
// single valid entry the built-in defaults apply: W/S/A/D and the arrows
// move, Q/E turn, Space and Ctrl move up and down, Shift walks, the mouse
// buttons are the primary and secondary actions, the wheel zooms, Tab
// inventory, M map, L log, C equipment, 1-0 quick use, Esc, F5 quick save,
// F9 quick load. A bad entry is reported as a data fault and skipped.
// Rebinding (CreateKeyEntry, ChangeKeyEntry) writes into the user layer;
// locked actions keep their keys, and no other action may take them.
//
// Debug keys: "/Game/Controls/DebugKeys/<script name>" = "<key>" or
// "<modifier key>+<key>"; the n-th valid entry is debug index n (1 to 127).
// Its press, release and (once a frame) hold make the debug event current
// and run the script by name with no entities and 0.
//
// Action key scripts: "OnPlayerGameKeyPressed" while the session runs,
// "OnPlayerGameKeyPressedPaused" while it is paused; an answer other than 0
// consumes the action. The camera admin hears each action before them, and a
// free-fly camera that is not frozen keeps the actions from the player.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class bCUnicodeString;
class eCLocString;
class gCCharacterControl;

struct GAME_EXPORT gSActionKeyInfo
{
    char const * m_pcName = "";
    TSU8         m_u8Lock = 0;
    // "HUD2_ActionKey_" + the name.
    eCLocString GetDisplayName() const;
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

    // The admin's two processibles: the pre-processor dispatches the frame's
    // actions (PreProcess with the frame time), the post-processor clears
    // the per-frame flags (PostProcess). Made without an owner they do
    // nothing; SetOwner registers them with the processor.
    class GAME_EXPORT CProcessorBase : public eCProcessible
    {
    public:
        ~CProcessorBase() override;
        TSU32           GetProcessingMask() const override { return ms_u32ProcessMask; }
        void            SetOwner(gCActionAdmin * a_pOwner);
        gCActionAdmin * GetOwner() const { return m_pOwner; }

    protected:
        gCActionAdmin * m_pOwner = nullptr;
    };
    class GAME_EXPORT CPreProcessor : public CProcessorBase
    {
    public:
        TSU8 GetProcessingPriority() const override { return ms_u8PrePriority; }
        void OnProcess() override;
    };
    class GAME_EXPORT CPostProcessor : public CProcessorBase
    {
    public:
        TSU8 GetProcessingPriority() const override { return ms_u8PostPriority; }
        void OnProcess() override;
    };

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
    // Drops the user layer's key bindings, then binds what the other layers
    // hold (the built-in defaults when they hold none).
    void SetToDefault();
    // The input admin's tables emptied, then the built-in default bindings.
    void SetToDefault(eCInputAdmin & a_Input);
    // The key bindings and debug keys of the configuration into the input
    // admin (its tables emptied first); false, with the built-in defaults
    // bound, when no valid key binding was found.
    TSBool LoadKeyBindings();
    TSBool LoadKeyBindings(eCInputAdmin & a_Input);
    void   ApplyConfiguration() override;
    // Binds the key to the action with the use index (0 or 1) and stores it
    // in the user layer; false (nothing changed) for a key, action or use
    // index out of range, a locked action or a key of a locked action.
    TSBool CreateKeyEntry(TSU32 a_u32Scan, TSU32 a_u32Action, TSU32 a_u32UseIndex);
    // Moves the action's binding from the old key to the new one (with the
    // old key's use index) and stores both keys in the user layer, the old
    // one as "Undefined_0"; false (nothing changed) as CreateKeyEntry, and
    // when the old key is not bound to the action.
    TSBool ChangeKeyEntry(TSU32 a_u32OldScan, TSU32 a_u32NewScan, TSU32 a_u32Action);
    void   SetActionKeyScript(eCScriptProxyScript const & a_Script) { m_ActionKeyScript = a_Script; }
    void   SetPauseActionKeyScript(eCScriptProxyScript const & a_Script) { m_PauseActionKeyScript = a_Script; }
    eCScriptProxyScript const & GetActionKeyScript() const { return m_ActionKeyScript; }
    eCScriptProxyScript const & GetPauseActionKeyScript() const { return m_PauseActionKeyScript; }
    // The script bound to the debug index; empty when none.
    bCString GetDebugKeyScript(TSU32 a_u32DebugIndex) const;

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
    // The key's name in the configuration: letters and digits only ("W",
    // "Up", "Num7", "RightShift", "MouseLeft", "Code%u" for a code without
    // a name); empty for 0 and codes above 518.
    static bCString GetScanCodeName(TSU32 a_u32Scan);
    // The code of a name of GetScanCodeName (letter case ignored); 0 when
    // none.
    static TSU32 GetScanCodeByName(bCString const & a_strName);
    // Empty for 0 and unknown codes; "HUD2_SC_%i" localised for the mouse
    // codes ("<unknown>" without that text); else the system's key name.
    static bCUnicodeString GetScanCodeDescription(TSU32 a_u32Scan);
    // The system's name of the action's key; empty for the mouse and none.
    static bCUnicodeString GetActionKeyTag(TSU32 a_u32Action, TSU32 a_u32UseIndex);
    static bCUnicodeString GetActionKeyDescription(TSU32 a_u32Action, TSU32 a_u32UseIndex);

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
    void   Dispatch(gSAction const & a_Action);
    void   RunDebugScript(TSU32 a_u32DebugIndex, TSU32 a_u32Kind);
    TSBool MayBind(TSU32 a_u32Scan, TSU32 a_u32Action, TSU32 a_u32UseIndex) const;
    void   LoadDebugKeys(eCInputAdmin & a_Input);

    CPreProcessor        m_PreProcessor;
    CPostProcessor       m_PostProcessor;
    gCCharacterControl * m_pControl;
    SKeyState            m_arrKeys[ms_u32ActionCount];
    bTValArray<gSAction> m_arrQueue;
    gSAction             m_LastKeyUp;
    gSAction             m_CurrentAction;
    gSDebugAction        m_CurrentDebug;
    TSU32                m_u32AppState = 0;
    eCScriptProxyScript  m_ActionKeyScript;
    eCScriptProxyScript  m_PauseActionKeyScript;
    // By debug index: the script's name and whether the key is down.
    bCString m_arrDebugScripts[ms_u32DebugCount];
    TSBool   m_arrDebugHeld[ms_u32DebugCount] = {};

public:
    // The pre-processor's entry: PreProcess with the timer's frame time.
    void             OnProcess();
    CPreProcessor &  GetPreProcessor() { return m_PreProcessor; }
    CPostProcessor & GetPostProcessor() { return m_PostProcessor; }
};

#endif
