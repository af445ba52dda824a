/*
 * Turns key, axis and debug key events into player actions and keeps the held and released times
 * of each action. Key and axis events are queued as they come in; once a frame PreProcess advances
 * the times, dispatches the queue, then sends a held action for each key still down. Dispatch
 * offers an action to the camera, then to a script, and last to the character control. PostProcess
 * clears the flags that hold for one frame. The bindings come from the configuration, with a
 * built-in set when it has no usable entry, and each change of bindings ends in GameReset so that
 * no key state outlives the binding it came from.
 */
#include "game/input/ts_actionadmin.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/input/ts_charactercontrol.h"
#include "game/session/ts_session.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCActionAdmin, eCEngineComponentBase)

namespace
{
    // The first admin made takes this place and clears it when it is destroyed; a second one
    // leaves it alone.
    gCActionAdmin * s_pInstance = nullptr;

    // The position in this table is the action number, so the order must follow gEActionKey. The
    // names are also what the configuration stores, and the number is the lock: MayBind refuses an
    // action with 1 and any key that carries one.
    gSActionKeyInfo const g_arrInfos[gCActionAdmin::ms_u32ActionCount] = {
        {"Undefined", 0},  {"MoveForward", 0},   {"MoveBackward", 0},    {"MoveLeft", 0},  {"MoveRight", 0},
        {"MoveUp", 0},     {"MoveDown", 0},      {"TurnLeft", 0},        {"TurnRight", 0}, {"TurnUp", 0},
        {"TurnDown", 0},   {"ZoomIn", 0},        {"ZoomOut", 0},         {"LookBack", 0},  {"Walk", 0},
        {"WeaponMode", 0}, {"PrimaryAction", 0}, {"SecondaryAction", 0}, {"QuickUse0", 1}, {"QuickUse1", 1},
        {"QuickUse2", 1},  {"QuickUse3", 1},     {"QuickUse4", 1},       {"QuickUse5", 1}, {"QuickUse6", 1},
        {"QuickUse7", 1},  {"QuickUse8", 1},     {"QuickUse9", 1},       {"QuickBar", 0},  {"Inventory", 0},
        {"Map", 0},        {"Log", 0},           {"Equipment", 0},       {"Escape", 1},    {"QuickSave", 1},
        {"QuickLoad", 1},
    };

    // One built-in binding. The use index is 0 or 1, so an action can have two keys told apart by
    // it, as MoveForward has 0x11 and 0x148.
    struct SBinding
    {
        TSU32 m_u32Key;
        TSU32 m_u32Action;
        TSU8  m_u8Use;
    };
    // Key codes: the scan code, bit 8 for the extended keys (the arrows).
    // The key left of "1" (0x29) opens the console: no binding takes it.
    SBinding const g_arrDefaults[] = {
        {0x11, gEActionKey_MoveForward, 0},
        {0x148, gEActionKey_MoveForward, 1},
        {0x1F, gEActionKey_MoveBackward, 0},
        {0x150, gEActionKey_MoveBackward, 1},
        {0x1E, gEActionKey_MoveLeft, 0},
        {0x20, gEActionKey_MoveRight, 0},
        {0x39, gEActionKey_MoveUp, 0},
        {0x1D, gEActionKey_MoveDown, 0},
        {0x10, gEActionKey_TurnLeft, 0},
        {0x14B, gEActionKey_TurnLeft, 1},
        {0x12, gEActionKey_TurnRight, 0},
        {0x14D, gEActionKey_TurnRight, 1},
        {eEScanCode_WheelForward, gEActionKey_ZoomIn, 0},
        {eEScanCode_WheelBackward, gEActionKey_ZoomOut, 0},
        {0x2A, gEActionKey_Walk, 0},
        {0x13, gEActionKey_WeaponMode, 0},
        {eEScanCode_MouseLeft, gEActionKey_PrimaryAction, 0},
        {eEScanCode_MouseRight, gEActionKey_SecondaryAction, 0},
        {0x0B, gEActionKey_QuickUse0, 0},
        {0x02, gEActionKey_QuickUse0 + 1, 0},
        {0x03, gEActionKey_QuickUse0 + 2, 0},
        {0x04, gEActionKey_QuickUse0 + 3, 0},
        {0x05, gEActionKey_QuickUse0 + 4, 0},
        {0x06, gEActionKey_QuickUse0 + 5, 0},
        {0x07, gEActionKey_QuickUse0 + 6, 0},
        {0x08, gEActionKey_QuickUse0 + 7, 0},
        {0x09, gEActionKey_QuickUse0 + 8, 0},
        {0x0A, gEActionKey_QuickUse0 + 9, 0},
        {0x2C, gEActionKey_QuickBar, 0},
        {0x0F, gEActionKey_Inventory, 0},
        {0x32, gEActionKey_Map, 0},
        {0x26, gEActionKey_Log, 0},
        {0x2E, gEActionKey_Equipment, 0},
        {0x01, gEActionKey_Escape, 0},
        {0x3F, gEActionKey_QuickSave, 0},
        {0x43, gEActionKey_QuickLoad, 0},
    };

    // Guards the accesses to m_arrKeys by an action number from outside. Undefined is refused too,
    // though it has an entry in the name table.
    TSBool IsValidAction(TSU32 a_u32Action)
    {
        return a_u32Action > gEActionKey_Undefined && a_u32Action < gCActionAdmin::ms_u32ActionCount;
    }

    // The HUD's page mode takes the keys (lock picking): the key states are
    // kept, the actions do not reach the player.
    TSBool HudTakesInput()
    {
        gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
        return pHud && pHud->TakesInput();
    }

    char const * const g_pcSource        = "game/input/ts_actionadmin.cpp";
    char const * const g_pcKeysNode      = "/Game/Controls/Keys";
    char const * const g_pcDebugNode     = "/Game/Controls/DebugKeys";
    char const * const g_pcKeyPrefix     = "Key_";
    // Indexed by the code less eEScanCode_MouseLeft, so the order must follow the scan codes. The
    // image list in GetActionKeyImage relies on the same order.
    char const * const g_arrMouseNames[] = {"MouseLeft", "MouseRight",   "MouseMiddle",   "Mouse4",
                                            "Mouse5",    "MouseWheelUp", "MouseWheelDown"};

    // Words for the key names' signs, so that every name is letters and
    // digits (an attribute name) and no two keys share one ("Num -" and
    // "Num +" would both shrink to "Num").
    char const * SignWord(char a_cSign)
    {
        switch (a_cSign)
        {
        case '-':
            return "Minus";
        case '=':
            return "Equals";
        case '[':
            return "LeftBracket";
        case ']':
            return "RightBracket";
        case ';':
            return "Semicolon";
        case '\'':
            return "Apostrophe";
        case '`':
            return "Grave";
        case '\\':
            return "Backslash";
        case ',':
            return "Comma";
        case '.':
            return "Period";
        case '/':
            return "Slash";
        case '*':
            return "Star";
        case '+':
            return "Plus";
        default:
            return nullptr;
        }
    }

    // The system's name of a keyboard key code (scan code, bit 8 extended).
    TSI32 SystemKeyName(TSU32 a_u32Scan, TSWChar * a_pBuffer, TSI32 a_iSize)
    {
        // GetKeyNameTextW wants the scan code in bits 16 to 23 and the extended flag in bit 24.
        // The up arrow 0x148 becomes 0x480000 | 0x1000000 = 0x1480000; without the flag the system
        // would name the key on the number pad.
        TSI32 const iLParam = static_cast<TSI32>(((a_u32Scan & 0xFF) << 16) | ((a_u32Scan & 0x100) << 16));
        return GetKeyNameTextW(iLParam, a_pBuffer, a_iSize);
    }

    eCConfigAdmin & Config()
    {
        return eCConfigAdmin::GetInstance();
    }

    // The line number is the caller's, so the report points to the check that refused the entry.
    void ReportBinding(char const * a_pcWhat, bCString const & a_strKey, bCString const & a_strValue, TSI32 a_iLine)
    {
        g_RKReportDataFault(bCString::GetFormattedString("gCActionAdmin: %s: \"%s\" = \"%s\" is ignored", a_pcWhat,
                                                         a_strKey.GetText(), a_strValue.GetText())
                                .GetText(),
                            g_pcSource, a_iLine);
    }
} // namespace

eCLocString gSActionKeyInfo::GetDisplayName() const
{
    // The action's name is part of the text ID, for example "HUD2_ActionKey_MoveForward"; renaming
    // an action in the table changes the ID looked up.
    return eCLocString(bCString("HUD2_ActionKey_") + m_pcName);
}

gCActionAdmin::CProcessorBase::~CProcessorBase()
{
    // The processor list must not keep a pointer to a destroyed object.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

// With a null owner the processor stays unregistered. The admin's destructor uses this to stop
// both calls before it deletes m_pControl.
void gCActionAdmin::CProcessorBase::SetOwner(gCActionAdmin * a_pOwner)
{
    // Unregisters when it had an owner, takes the new one and registers.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = a_pOwner;
    if (a_pOwner)
        eCProcessor::GetInstance().Register(this);
}

void gCActionAdmin::CPreProcessor::OnProcess()
{
    if (m_pOwner)
        m_pOwner->OnProcess();
}

// Ends the time in which the pressed and double tap flags of this frame can be read.
void gCActionAdmin::CPostProcessor::OnProcess()
{
    if (m_pOwner)
        m_pOwner->PostProcess();
}

gCActionAdmin * gCActionAdmin::GetInstance()
{
    return s_pInstance;
}

// Only makes the control, names the two scripts and registers for processing. Input arrives after
// Initialize has made this object the receiver.
gCActionAdmin::gCActionAdmin()
    : m_pControl(new gCCharacterControl), m_ActionKeyScript(bCString("OnPlayerGameKeyPressed")),
      m_PauseActionKeyScript(bCString("OnPlayerGameKeyPressedPaused"))
{
    g_RegisterGameComponent(*this, "gCActionAdmin");
    m_PreProcessor.SetOwner(this);
    m_PostProcessor.SetOwner(this);
    if (!s_pInstance)
        s_pInstance = this;
}

gCActionAdmin::~gCActionAdmin()
{
    // Another receiver may have been set since, and that one must stay. The test is repeated from
    // Shutdown so that no dangling receiver is left when Shutdown did not run.
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
        if (pInput->GetInputReceiver() == this)
            pInput->SetInputReceiver(nullptr);
    if (s_pInstance == this)
        s_pInstance = nullptr;
    m_PreProcessor.SetOwner(nullptr);
    m_PostProcessor.SetOwner(nullptr);
    delete m_pControl;
}

// Without an input admin no bindings are loaded, and the result is still that of the base class.
bEResult gCActionAdmin::Initialize()
{
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
    {
        pInput->SetInputReceiver(this);
        LoadKeyBindings(*pInput);
    }
    return eCEngineComponentBase::Initialize();
}

bEResult gCActionAdmin::Shutdown()
{
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
        if (pInput->GetInputReceiver() == this)
            pInput->SetInputReceiver(nullptr);
    return eCEngineComponentBase::Shutdown();
}

void gCActionAdmin::EngineMessageProc(eSEngineMessage & a_Message)
{
    // Keeps the low 16 bits of the parameter; PreProcess and Dispatch test them against
    // ms_u32StateNoAction. The message goes on to the base class in any case.
    if (a_Message.m_u32Type == eEEngineMessageType_AppStateChanged)
        m_u32AppState = static_cast<TSU32>(a_Message.m_uParameter & 0xFFFF);
    eCEngineComponentBase::EngineMessageProc(a_Message);
}

// Changes the state at once but only queues the action, so the query methods see the key as down
// before Dispatch has run.
void gCActionAdmin::KeyPressed(TSU32 a_u32Action)
{
    if (!IsValidAction(a_u32Action))
        return;
    SKeyState & Key = m_arrKeys[a_u32Action];
    if (Key.m_bHeld)
        return; // key repeat
    TSF32 const fUp = Key.m_fUp;
    // A double tap needs three things: the last key released was this one, it had been held
    // briefly, and it has been up only briefly. Tapping another action in between replaces
    // m_LastKeyUp, so the second tap then counts as a single one.
    Key.m_bDoubleTapNow =
        m_LastKeyUp.m_u32ActionKey == a_u32Action && m_LastKeyUp.m_fTime < ms_fDoubleTapTime && fUp < ms_fDoubleTapTime;
    Key.m_bHeld       = TSTrue;
    Key.m_bPressedNow = TSTrue;
    Key.m_fHeld       = 0.0f;
    // A press carries the time the key had been up, a release the time it was held.
    m_arrQueue.Add(gSAction(a_u32Action, gEActionKind_Pressed, fUp));
}

// A release without a known press is dropped, as happens to a key that was down when GameReset
// ran. m_bPressedNow is left set, so a key tapped within one frame still counts as pressed in it.
void gCActionAdmin::KeyReleased(TSU32 a_u32Action)
{
    if (!IsValidAction(a_u32Action))
        return;
    SKeyState & Key = m_arrKeys[a_u32Action];
    if (!Key.m_bHeld)
        return;
    Key.m_bHeld = TSFalse;
    Key.m_fUp   = 0.0f;
    // Kept for the double tap test in KeyPressed as well as queued; m_fHeld still has the length
    // of the hold here, as only the next press sets it to zero.
    m_LastKeyUp = gSAction(a_u32Action, gEActionKind_Released, Key.m_fHeld);
    m_arrQueue.Add(m_LastKeyUp);
}

// Queues each move as two opposite actions with opposite signs. A value of 5 on axis 1 gives
// TurnRight 5 and TurnLeft -5; inverted, the signs change places. The held states in m_arrKeys are
// not touched.
void gCActionAdmin::AnalogInput(TSU32 a_u32AxisAction, TSI32 a_iValue)
{
    TSF32                  fValue = static_cast<TSF32>(a_iValue);
    eSMouseOptions const & Mouse  = eSMouseOptions::GetInstance();
    if (a_u32AxisAction == 1)
    {
        if (Mouse.m_InvertX.Get())
            fValue = -fValue;
        m_arrQueue.Add(gSAction(gEActionKey_TurnRight, gEActionKind_Axis, 0.0f, fValue));
        m_arrQueue.Add(gSAction(gEActionKey_TurnLeft, gEActionKind_Axis, 0.0f, -fValue));
    }
    else if (a_u32AxisAction == 2)
    {
        // Inverted when either the game's or the mouse's switch asks.
        if (gSGameOptions::GetInstance().m_InvertMouseY.Get() || Mouse.m_InvertY.Get())
            fValue = -fValue;
        m_arrQueue.Add(gSAction(gEActionKey_TurnDown, gEActionKind_Axis, 0.0f, fValue));
        m_arrQueue.Add(gSAction(gEActionKey_TurnUp, gEActionKind_Axis, 0.0f, -fValue));
    }
    // Axis 0 and above 2 carry no action.
}

// Runs the script at once instead of queueing, unlike the actions. The kinds are 1 for pressed, 2
// for released and 3 for held.
void gCActionAdmin::DebugKeyPressed(TSU32 a_u32DebugIndex)
{
    if (a_u32DebugIndex >= ms_u32DebugCount)
        return;
    m_arrDebugHeld[a_u32DebugIndex] = TSTrue;
    RunDebugScript(a_u32DebugIndex, 1);
}

void gCActionAdmin::DebugKeyReleased(TSU32 a_u32DebugIndex)
{
    // The input admin releases every debug index of a key, also the one
    // whose modifier was not down at the press.
    if (a_u32DebugIndex >= ms_u32DebugCount || !m_arrDebugHeld[a_u32DebugIndex])
        return;
    m_arrDebugHeld[a_u32DebugIndex] = TSFalse;
    RunDebugScript(a_u32DebugIndex, 2);
}

// The index is not checked here, so callers must keep it below ms_u32DebugCount. m_CurrentDebug is
// set before the call, so it already describes this event while the script runs.
void gCActionAdmin::RunDebugScript(TSU32 a_u32DebugIndex, TSU32 a_u32Kind)
{
    m_CurrentDebug = gSDebugAction{a_u32DebugIndex, a_u32Kind};
    if (m_arrDebugScripts[a_u32DebugIndex].IsEmpty())
        return;
    eCScriptProxyScript const Script(m_arrDebugScripts[a_u32DebugIndex]);
    Script.CallScript(nullptr, nullptr, 0);
}

bCString gCActionAdmin::GetDebugKeyScript(TSU32 a_u32DebugIndex) const
{
    return a_u32DebugIndex < ms_u32DebugCount ? m_arrDebugScripts[a_u32DebugIndex] : bCString();
}

void gCActionAdmin::OnProcess()
{
    PreProcess(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// The order matters: times first, then the queued events, then the held actions, and last the
// character control, which so sees the wishes of this frame.
void gCActionAdmin::PreProcess(TSF32 a_fSeconds)
{
    // The test is written with a negation so that a NaN fails it too. Such a time, a negative one
    // or one above 60 seconds counts as no time passed.
    if (!(a_fSeconds >= 0.0f) || a_fSeconds > 60.0f)
        a_fSeconds = 0.0f;
    // A key pressed since the last PostProcess gets no time yet: its hold starts at 0 and grows
    // from the next frame on.
    for (SKeyState & Key : m_arrKeys)
        if (Key.m_bHeld && !Key.m_bPressedNow)
            Key.m_fHeld += a_fSeconds;
        else if (!Key.m_bHeld)
            Key.m_fUp += a_fSeconds;
    // Dispatch may queue more (a script pressing keys): walk by index.
    for (TSI32 i = 0; i < m_arrQueue.GetCount(); ++i)
    {
        // A copy, because the array may move its items when Dispatch queues more. The count is
        // read again at each turn, so a GameReset from within a script ends the walk.
        gSAction const Action = m_arrQueue[i];
        Dispatch(Action);
    }
    m_arrQueue.RemoveAll();
    // The held action starts the frame after the press, so no action is sent as pressed and held
    // by the same pass.
    for (TSU32 u = 1; u < ms_u32ActionCount; ++u)
        if (m_arrKeys[u].m_bHeld && !m_arrKeys[u].m_bPressedNow)
            Dispatch(gSAction(u, gEActionKind_Held, m_arrKeys[u].m_fHeld));
    // There is no test for a fresh press as with the actions, so a debug key still down gets kind
    // 3 even in the frame of its press. Index 0 is left out because LoadDebugKeys gives it to no
    // script.
    for (TSU32 u = 1; u < ms_u32DebugCount; ++u)
        if (m_arrDebugHeld[u])
            RunDebugScript(u, 3);
    gCSession * pSession = gCSession::GetInstance();
    if (pSession && !(m_u32AppState & ms_u32StateNoAction) && !HudTakesInput())
        m_pControl->OnFrame(a_fSeconds, pSession->GetPlayer());
}

// Must run after all readers of the frame's flags. It also lets PreProcess send held actions and
// add hold time for keys pressed in this frame.
void gCActionAdmin::PostProcess()
{
    for (SKeyState & Key : m_arrKeys)
    {
        Key.m_bPressedNow   = TSFalse;
        Key.m_bDoubleTapNow = TSFalse;
    }
}

void gCActionAdmin::Dispatch(gSAction const & a_Action)
{
    gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance();
    // The camera gets each action, also without a session or player and while the player's input
    // is blocked.
    if (pCamera)
        pCamera->OnAction(a_Action);
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (!pPlayer)
        return;
    // Whoever keeps an action from the player, a movement key's release
    // still ends its wish: a key let go while the HUD, the free camera or
    // the key script (the player falling) had the keys is up afterwards.
    TSBool bHeldBack = (m_u32AppState & ms_u32StateNoAction) || HudTakesInput() ||
                       (pCamera && pCamera->IsFreeFlyCamEnabled() && !pCamera->IsFreeFlyCamFrozen());
    if (!bHeldBack)
    {
        // Set before the call so that the script can ask which action it is run for. When the
        // action is already held back the script does not run and m_CurrentAction keeps its
        // earlier value.
        m_CurrentAction                    = a_Action;
        eCScriptProxyScript const & Script = pSession->IsPaused() ? m_PauseActionKeyScript : m_ActionKeyScript;
        // A result other than 0 means the script keeps the action from the player.
        bHeldBack                          = Script.CallScript(pPlayer, nullptr, 0) != 0;
    }
    if (bHeldBack)
        m_pControl->EndWish(a_Action, pPlayer);
    else
        m_pControl->OnAction(a_Action, pPlayer);
}

// Takes the entries out of the options layer only. Entries of other layers then hold again, and
// the built-in set is used when those give nothing usable.
void gCActionAdmin::SetToDefault()
{
    Config().RemoveValue(eECfgLayer_Options, bCString(g_pcKeysNode) + "/");
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
        LoadKeyBindings(*pInput);
}

// Fills the input admin alone; the configuration is not written and debug keys are not loaded. The
// axis numbers 1 and 2 are the ones AnalogInput tells apart.
void gCActionAdmin::SetToDefault(eCInputAdmin & a_Input)
{
    a_Input.ClearActions();
    for (SBinding const & Binding : g_arrDefaults)
        a_Input.AddKeyAction(Binding.m_u32Key, Binding.m_u32Action, Binding.m_u8Use);
    a_Input.AddAxisAction(1, 1);
    a_Input.AddAxisAction(2, 2);
    // A key that is down while its binding changes would send its release under another action, or
    // none, and the old action would stay held. Buffered events and key states are therefore
    // dropped together.
    a_Input.ResetBufferedInput();
    GameReset();
}

TSBool gCActionAdmin::LoadKeyBindings()
{
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    return pInput && LoadKeyBindings(*pInput);
}

// Rebuilds the bindings from nothing. Returns false when no entry was usable and the built-in set
// was taken.
TSBool gCActionAdmin::LoadKeyBindings(eCInputAdmin & a_Input)
{
    a_Input.ClearActions();
    bTObjArray<eSCfgKeyValuePair> arrPairs;
    Config().GetAttributesFromNode(arrPairs, bCString(g_pcKeysNode));
    // The pairs come top layer first: a key's first entry is the one that
    // holds.
    TSBool arrSeen[eEScanCode_Count] = {};
    TSBool bAny                      = TSFalse;
    for (TSI32 i = 0; i < arrPairs.GetCount(); ++i)
    {
        bCString const & strKey   = arrPairs[i].m_strKey;
        bCString const & strValue = arrPairs[i].m_strValue;
        TSI32 const      iPrefix  = static_cast<TSI32>(::strlen(g_pcKeyPrefix));
        // The prefix must match in case, while the key name after it may be written in any case. A
        // key that is only the prefix gives 0 and is reported.
        TSU32 const u32Scan = strKey.GetLength() > iPrefix && ::strncmp(strKey.GetText(), g_pcKeyPrefix, iPrefix) == 0
                                  ? GetScanCodeByName(bCString(strKey.GetText() + iPrefix))
                                  : 0;
        if (u32Scan == 0)
        {
            ReportBinding("no such key", strKey, strValue, __LINE__);
            continue;
        }
        // "<action>_<use index>": the action's name has no '_'.
        char const * pcText    = strValue.GetText();
        char const * pcUnder   = ::strrchr(pcText, '_');
        TSU32        u32Action = gEActionKey_Count;
        TSU32        u32Use    = 2;
        // "MoveForward_1" gives the action MoveForward and use index 1. "MoveForward_2" and
        // "MoveForward_10" fail the test, so u32Action keeps gEActionKey_Count and the entry is
        // reported.
        if (pcUnder && (pcUnder[1] == '0' || pcUnder[1] == '1') && pcUnder[2] == 0)
        {
            u32Action = gCActionAdmin::GetActionKey(bCString(pcText, static_cast<TSI32>(pcUnder - pcText)));
            u32Use    = static_cast<TSU32>(pcUnder[1] - '0');
        }
        // Checked before the key is marked as seen, so a bad entry in an upper layer does not hide
        // a good one below it.
        if (u32Action >= ms_u32ActionCount)
        {
            ReportBinding("not an action and use index 0 or 1", strKey, strValue, __LINE__);
            continue;
        }
        // An Undefined entry counts as well: a configuration that frees all its keys stays without
        // key bindings and does not bring the built-in set back.
        bAny = TSTrue;
        if (arrSeen[u32Scan])
            continue;
        // Marked before the Undefined test on purpose: with "Undefined_0" above "MoveForward_0"
        // for one key, the lower entry is skipped and the key stays free.
        arrSeen[u32Scan] = TSTrue;
        if (u32Action != gEActionKey_Undefined)
            a_Input.AddKeyAction(u32Scan, u32Action, static_cast<TSU8>(u32Use));
    }
    if (!bAny)
        SetToDefault(a_Input);
    else
    {
        a_Input.AddAxisAction(1, 1);
        a_Input.AddAxisAction(2, 2);
        a_Input.ResetBufferedInput();
        GameReset();
    }
    LoadDebugKeys(a_Input);
    return bAny;
}

// Here the attribute's name is the script and its value the key, with an optional modifier before
// a '+'. Scripts get the indexes from 1 upwards in the order of their entries.
void gCActionAdmin::LoadDebugKeys(eCInputAdmin & a_Input)
{
    for (TSU32 u = 0; u < ms_u32DebugCount; ++u)
    {
        m_arrDebugScripts[u].Clear();
        m_arrDebugHeld[u] = TSFalse;
    }
    bTObjArray<eSCfgKeyValuePair> arrPairs;
    Config().GetAttributesFromNode(arrPairs, bCString(g_pcDebugNode));
    TSU32 u32Next = 1;
    for (TSI32 i = 0; i < arrPairs.GetCount(); ++i)
    {
        bCString const & strScript = arrPairs[i].m_strKey;
        bCString const & strValue  = arrPairs[i].m_strValue;
        TSBool           bKnown    = TSFalse;
        // Only accepted scripts are in the list, so after an entry with an unknown key a lower
        // layer's entry of the same script still gets its turn.
        for (TSU32 u = 1; u < u32Next && !bKnown; ++u)
            bKnown = m_arrDebugScripts[u] == strScript;
        if (bKnown)
            continue; // a lower layer's entry of the same script
        char const * pcText      = strValue.GetText();
        // Splitting at the first '+' is unambiguous because GetScanCodeName writes that sign as
        // "Plus". "A+B" gives A as modifier and B as key.
        char const * pcPlus      = ::strchr(pcText, '+');
        TSU32        u32Modifier = 0;
        TSU32        u32Key      = 0;
        if (pcPlus)
        {
            u32Modifier = GetScanCodeByName(bCString(pcText, static_cast<TSI32>(pcPlus - pcText)));
            // An unknown modifier voids the whole entry; otherwise the key would fire without it.
            u32Key      = u32Modifier ? GetScanCodeByName(bCString(pcPlus + 1)) : 0;
        }
        else
            u32Key = GetScanCodeByName(strValue);
        if (u32Key == 0)
        {
            ReportBinding("no such debug key", strScript, strValue, __LINE__);
            continue;
        }
        if (u32Next >= ms_u32DebugCount)
        {
            ReportBinding("more debug keys than 127", strScript, strValue, __LINE__);
            // The remaining entries are dropped after this one report.
            break;
        }
        m_arrDebugScripts[u32Next] = strScript;
        a_Input.AddKeyDebug(u32Key, u32Modifier, u32Next);
        ++u32Next;
    }
}

// A free key passes the last test, because the Undefined entry is not locked. With the built-in
// bindings, 0x01 is refused for any action since it carries Escape.
TSBool gCActionAdmin::MayBind(TSU32 a_u32Scan, TSU32 a_u32Action, TSU32 a_u32UseIndex) const
{
    eCInputAdmin const * pInput = eCInputAdmin::GetInstance();
    if (!pInput || a_u32Scan == 0 || a_u32Scan >= eEScanCode_Count || !IsValidAction(a_u32Action) || a_u32UseIndex > 1)
        return TSFalse;
    if (GetActionKeyInfo(a_u32Action).m_u8Lock)
        return TSFalse;
    // A locked action's key stays with it.
    return !GetActionKeyInfo(pInput->GetActionKey(static_cast<eEScanCode>(a_u32Scan))).m_u8Lock;
}

TSBool gCActionAdmin::CreateKeyEntry(TSU32 a_u32Scan, TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    if (!MayBind(a_u32Scan, a_u32Action, a_u32UseIndex))
        return TSFalse;
    // Stored in the form LoadKeyBindings reads back, such as "Key_" and the key's name with the
    // value "MoveLeft_1".
    Config().SetValue(eECfgLayer_Options, bCString(g_pcKeysNode) + "/" + g_pcKeyPrefix + GetScanCodeName(a_u32Scan),
                      bCString::GetFormattedString("%s_%u", GetActionKeyInfo(a_u32Action).m_pcName, a_u32UseIndex));
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    // The pointer needs no test: MayBind has already returned false without an input admin.
    pInput->AddKeyAction(a_u32Scan, a_u32Action, static_cast<TSU8>(a_u32UseIndex));
    pInput->ResetBufferedInput();
    GameReset();
    return TSTrue;
}

// Moves an action from one key to another and keeps its use index. The old key must carry exactly
// this action, and all checks come before the first write, so a refusal changes nothing.
TSBool gCActionAdmin::ChangeKeyEntry(TSU32 a_u32OldScan, TSU32 a_u32NewScan, TSU32 a_u32Action)
{
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    if (!pInput || a_u32OldScan == 0 || a_u32OldScan >= eEScanCode_Count)
        return TSFalse;
    eEScanCode const enuOld = static_cast<eEScanCode>(a_u32OldScan);
    TSU32 const      u32Use = pInput->GetUseIndex(enuOld);
    if (pInput->GetActionKey(enuOld) != a_u32Action || !MayBind(a_u32NewScan, a_u32Action, u32Use))
        return TSFalse;
    // Writes "Undefined_0" for the old key instead of removing its entry; a binding of that key in
    // a lower layer would otherwise return at the next load.
    if (a_u32NewScan != a_u32OldScan)
        Config().SetValue(eECfgLayer_Options,
                          bCString(g_pcKeysNode) + "/" + g_pcKeyPrefix + GetScanCodeName(a_u32OldScan),
                          bCString::GetFormattedString("%s_%u", GetActionKeyInfo(gEActionKey_Undefined).m_pcName, 0u));
    Config().SetValue(eECfgLayer_Options, bCString(g_pcKeysNode) + "/" + g_pcKeyPrefix + GetScanCodeName(a_u32NewScan),
                      bCString::GetFormattedString("%s_%u", GetActionKeyInfo(a_u32Action).m_pcName, u32Use));
    pInput->ChangeKeyAction(a_u32OldScan, a_u32NewScan, a_u32Action);
    pInput->ResetBufferedInput();
    GameReset();
    return TSTrue;
}

void gCActionAdmin::ApplyConfiguration()
{
    // The inversion is read at every vertical mouse move (InvertMouseY).
    eCEngineComponentBase::ApplyConfiguration();
}

TSBool gCActionAdmin::IsKeyPressed(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bHeld;
}

// Stays true until PostProcess, even if the key has been let go again in the meantime.
TSBool gCActionAdmin::WasKeyPressedThisFrame(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bPressedNow;
}

TSBool gCActionAdmin::WasDoubleTapThisFrame(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bDoubleTapNow;
}

// 0 for a key that is up, so a caller cannot tell it from one pressed just now; IsKeyPressed does.
TSF32 gCActionAdmin::GetKeyHeldDuration(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bHeld ? m_arrKeys[a_enuKey].m_fHeld : 0.0f;
}

TSF32 gCActionAdmin::GetKeyReleasedDuration(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && !m_arrKeys[a_enuKey].m_bHeld ? m_arrKeys[a_enuKey].m_fUp : 0.0f;
}

// Opposite keys cancel each other. Forward, backward and right together give iForward 0 and iRight
// 1, thus row 1, column 2: gEDirection_Right.
gEDirection gCActionAdmin::GetDirectionOfMovementKeys() const
{
    TSI32 const iForward =
        (IsKeyPressed(gEActionKey_MoveForward) ? 1 : 0) - (IsKeyPressed(gEActionKey_MoveBackward) ? 1 : 0);
    TSI32 const iRight = (IsKeyPressed(gEActionKey_MoveRight) ? 1 : 0) - (IsKeyPressed(gEActionKey_MoveLeft) ? 1 : 0);
    static gEDirection const s_arrTable[3][3] = {
        {gEDirection_BackwardLeft, gEDirection_Backward, gEDirection_BackwardRight},
        {gEDirection_Left, gEDirection_None, gEDirection_Right},
        {gEDirection_ForwardLeft, gEDirection_Forward, gEDirection_ForwardRight},
    };
    return s_arrTable[iForward + 1][iRight + 1];
}

// Keys still down are forgotten and have to be pressed anew to count. The held debug keys are not
// touched here; LoadDebugKeys clears those.
void gCActionAdmin::GameReset()
{
    for (SKeyState & Key : m_arrKeys)
        Key = SKeyState{};
    m_arrQueue.RemoveAll();
    m_LastKeyUp     = gSAction();
    m_CurrentAction = gSAction();
    m_CurrentDebug  = gSDebugAction{};
}

// Case is ignored. "Undefined" is a valid name and gives 0, while an unknown name gives
// gEActionKey_Count, so callers must test for the latter.
gEActionKey gCActionAdmin::GetActionKey(bCString const & a_strName)
{
    for (TSU32 u = 0; u < ms_u32ActionCount; ++u)
        if (::strcasecmp(a_strName.GetText(), g_arrInfos[u].m_pcName) == 0)
            return static_cast<gEActionKey>(u);
    return gEActionKey_Count;
}

// A number outside the table gets the entry of Undefined, so the result can be used without a
// test.
gSActionKeyInfo const & gCActionAdmin::GetActionKeyInfo(TSU32 a_u32Action)
{
    return g_arrInfos[a_u32Action < ms_u32ActionCount ? a_u32Action : 0];
}

TSU32 gCActionAdmin::GetScanCode(TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    eCInputAdmin const * pInput = eCInputAdmin::GetInstance();
    if (!pInput || !IsValidAction(a_u32Action))
        return 0;
    // Walks upwards, so the lowest code wins if several keys carry the same action and use index.
    // 0 stands for no key.
    for (TSU32 u = 0; u < eEScanCode_Count; ++u)
    {
        eEScanCode const enuKey = static_cast<eEScanCode>(u);
        if (pInput->GetActionKey(enuKey) == a_u32Action && pInput->GetUseIndex(enuKey) == a_u32UseIndex)
            return u;
    }
    return 0;
}

char const * gCActionAdmin::GetActionKeyImage(TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    static char const * const s_arrMouse[] = {"img_sc_mouseleft",     "img_sc_mouseright", "img_sc_mousemiddle",
                                              "img_sc_mouse4",        "img_sc_mouse5",     "img_sc_mousewheelup",
                                              "img_sc_mousewheeldown"};
    TSU32 const               u32Scan      = GetScanCode(a_u32Action, a_u32UseIndex);
    // All keyboard keys share one image; GetActionKeyTag supplies the name that tells them apart.
    if (u32Scan >= 1 && u32Scan <= 511)
        return "img_sc_key";
    if (u32Scan >= eEScanCode_MouseLeft && u32Scan < eEScanCode_Count)
        return s_arrMouse[u32Scan - eEScanCode_MouseLeft];
    return "img_sc_undefined";
}

// Makes the name the configuration uses for a key. Spaces are dropped and signs become words, so
// "Num -" turns into "NumMinus". The system's name follows the keyboard layout, and so does this
// one.
bCString gCActionAdmin::GetScanCodeName(TSU32 a_u32Scan)
{
    if (a_u32Scan == 0 || a_u32Scan >= eEScanCode_Count)
        return bCString();
    if (a_u32Scan >= eEScanCode_MouseLeft)
        return bCString(g_arrMouseNames[a_u32Scan - eEScanCode_MouseLeft]);
    TSWChar     arrName[64];
    TSI32 const iLength = SystemKeyName(a_u32Scan, arrName, 64);
    bCString    strName;
    for (TSI32 i = 0; i < iLength; ++i)
    {
        TSWChar const c = arrName[i];
        // The range test comes first because isalnum is defined only for values an unsigned char
        // can hold.
        if (c < 128 && std::isalnum(static_cast<int>(c)))
            strName += static_cast<char>(c);
        else if (char const * pcWord = c < 128 ? SignWord(static_cast<char>(c)) : nullptr)
            strName += pcWord;
        else if (c != ' ')
            return bCString::GetFormattedString("Code%u", a_u32Scan);
    }
    return strName.IsEmpty() ? bCString::GetFormattedString("Code%u", a_u32Scan) : strName;
}

// The reverse of GetScanCodeName, ignoring case; 0 for an empty or unknown name.
TSU32 gCActionAdmin::GetScanCodeByName(bCString const & a_strName)
{
    char const * pcName = a_strName.GetText();
    if (!pcName || !*pcName)
        return 0;
    if (::strncasecmp(pcName, "Code", 4) == 0 && std::isdigit(static_cast<unsigned char>(pcName[4])))
    {
        TSU32        uCode = 0;
        char const * pc    = pcName + 4;
        // Stopping once the value reaches eEScanCode_Count keeps a long row of digits from
        // overflowing; the range test below then refuses it.
        for (; std::isdigit(static_cast<unsigned char>(*pc)) && uCode < eEScanCode_Count; ++pc)
            uCode = uCode * 10 + static_cast<TSU32>(*pc - '0');
        // Only the form GetScanCodeName writes: a code without a name.
        if (*pc == 0 && uCode > 0 && uCode < eEScanCode_Count &&
            ::strcasecmp(GetScanCodeName(uCode).GetText(), pcName) == 0)
            return uCode;
        return 0;
    }
    // Asks for the name of each code in turn, so this suits loading rather than use in each frame.
    // If two keys share a name, the lower code is returned.
    for (TSU32 u = 1; u < eEScanCode_Count; ++u)
        if (::strcasecmp(GetScanCodeName(u).GetText(), pcName) == 0)
            return u;
    return 0;
}

// Gives the name to show to the player, with the system's spaces and signs kept, so it must not be
// passed to GetScanCodeByName.
bCUnicodeString gCActionAdmin::GetScanCodeDescription(TSU32 a_u32Scan)
{
    if (a_u32Scan == 0 || a_u32Scan >= eEScanCode_Count)
        return bCUnicodeString();
    if (a_u32Scan >= eEScanCode_MouseLeft)
    {
        eCLocString const Text(bCString::GetFormattedString("HUD2_SC_%i", static_cast<TSI32>(a_u32Scan)));
        return Text.ExistsID() ? Text.GetPlainText() : bCUnicodeString("<unknown>");
    }
    TSWChar     arrName[256];
    TSI32 const iLength = SystemKeyName(a_u32Scan, arrName, 256);
    return bCUnicodeString(arrName, iLength);
}

// Empty for mouse codes, which have images of their own, and for an action without a key.
bCUnicodeString gCActionAdmin::GetActionKeyTag(TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    TSU32 const u32Scan = GetScanCode(a_u32Action, a_u32UseIndex);
    if (u32Scan == 0 || u32Scan >= eEScanCode_MouseLeft)
        return bCUnicodeString();
    return GetScanCodeDescription(u32Scan);
}

bCUnicodeString gCActionAdmin::GetActionKeyDescription(TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    // An action without a key gives code 0 and so an empty text.
    return GetScanCodeDescription(GetScanCode(a_u32Action, a_u32UseIndex));
}
