#include "game/input/ts_actionadmin.h"

#include <strings.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/input/ts_charactercontrol.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCActionAdmin, eCEngineComponentBase)

namespace
{
    gCActionAdmin * s_pInstance = nullptr;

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

    struct SBinding
    {
        TSU32 m_u32Key;
        TSU32 m_u32Action;
        TSU8  m_u8Use;
    };
    // Key codes: the scan code, bit 8 for the extended keys (the arrows).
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
        {0x29, gEActionKey_QuickBar, 0},
        {0x0F, gEActionKey_Inventory, 0},
        {0x32, gEActionKey_Map, 0},
        {0x26, gEActionKey_Log, 0},
        {0x2E, gEActionKey_Equipment, 0},
        {0x01, gEActionKey_Escape, 0},
        {0x3F, gEActionKey_QuickSave, 0},
        {0x43, gEActionKey_QuickLoad, 0},
    };

    TSBool IsValidAction(TSU32 a_u32Action)
    {
        return a_u32Action > gEActionKey_Undefined && a_u32Action < gCActionAdmin::ms_u32ActionCount;
    }
} // namespace

struct gCActionAdmin::SPost : public eCProcessible
{
    gCActionAdmin * m_pOwner;
    explicit SPost(gCActionAdmin * a_pOwner) : m_pOwner(a_pOwner) { eCProcessor::GetInstance().Register(this); }
    ~SPost() override { eCProcessor::GetInstance().Unregister(this); }
    TSU8  GetProcessingPriority() const override { return gCActionAdmin::ms_u8PostPriority; }
    TSU32 GetProcessingMask() const override { return gCActionAdmin::ms_u32ProcessMask; }
    void  OnProcess() override { m_pOwner->PostProcess(); }
};

gCActionAdmin * gCActionAdmin::GetInstance()
{
    return s_pInstance;
}

gCActionAdmin::gCActionAdmin() : m_pPost(new SPost(this)), m_pControl(new gCCharacterControl)
{
    g_RegisterGameComponent(*this, "gCActionAdmin");
    m_PreProcessor.SetOwner(this);
    if (!s_pInstance)
        s_pInstance = this;
}

gCActionAdmin::~gCActionAdmin()
{
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
        if (pInput->GetInputReceiver() == this)
            pInput->SetInputReceiver(nullptr);
    if (s_pInstance == this)
        s_pInstance = nullptr;
    eCProcessor::GetInstance().Unregister(&m_PreProcessor);
    delete m_pPost;
    delete m_pControl;
}

bEResult gCActionAdmin::Initialize()
{
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
    {
        pInput->SetInputReceiver(this);
        SetToDefault(*pInput);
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
    if (a_Message.m_u32Type == eEEngineMessageType_AppStateChanged)
        m_u32AppState = static_cast<TSU32>(a_Message.m_uParameter & 0xFFFF);
    eCEngineComponentBase::EngineMessageProc(a_Message);
}

void gCActionAdmin::KeyPressed(TSU32 a_u32Action)
{
    if (!IsValidAction(a_u32Action))
        return;
    SKeyState & Key = m_arrKeys[a_u32Action];
    if (Key.m_bHeld)
        return; // key repeat
    TSF32 const fUp = Key.m_fUp;
    Key.m_bDoubleTapNow =
        m_LastKeyUp.m_u32ActionKey == a_u32Action && m_LastKeyUp.m_fTime < ms_fDoubleTapTime && fUp < ms_fDoubleTapTime;
    Key.m_bHeld       = TSTrue;
    Key.m_bPressedNow = TSTrue;
    Key.m_fHeld       = 0.0f;
    m_arrQueue.Add(gSAction(a_u32Action, gEActionKind_Pressed, fUp));
}

void gCActionAdmin::KeyReleased(TSU32 a_u32Action)
{
    if (!IsValidAction(a_u32Action))
        return;
    SKeyState & Key = m_arrKeys[a_u32Action];
    if (!Key.m_bHeld)
        return;
    Key.m_bHeld = TSFalse;
    Key.m_fUp   = 0.0f;
    m_LastKeyUp = gSAction(a_u32Action, gEActionKind_Released, Key.m_fHeld);
    m_arrQueue.Add(m_LastKeyUp);
}

void gCActionAdmin::AnalogInput(TSU32 a_u32AxisAction, TSI32 a_iValue)
{
    TSF32 fValue = static_cast<TSF32>(a_iValue);
    if (a_u32AxisAction == 1)
    {
        m_arrQueue.Add(gSAction(gEActionKey_TurnRight, gEActionKind_Axis, 0.0f, fValue));
        m_arrQueue.Add(gSAction(gEActionKey_TurnLeft, gEActionKind_Axis, 0.0f, -fValue));
    }
    else if (a_u32AxisAction == 2)
    {
        if (gSGameOptions::GetInstance().m_InvertMouseY.Get())
            fValue = -fValue;
        m_arrQueue.Add(gSAction(gEActionKey_TurnDown, gEActionKind_Axis, 0.0f, fValue));
        m_arrQueue.Add(gSAction(gEActionKey_TurnUp, gEActionKind_Axis, 0.0f, -fValue));
    }
    // Axis 0 and above 2 carry no action.
}

void gCActionAdmin::DebugKeyPressed(TSU32 a_u32DebugIndex)
{
    if (a_u32DebugIndex >= ms_u32DebugCount)
        return;
    // The debug scripts run through the script admin, which the game has not
    // yet: the event is only made current.
    m_CurrentDebug = gSDebugAction{a_u32DebugIndex, 1};
}

void gCActionAdmin::DebugKeyReleased(TSU32 a_u32DebugIndex)
{
    if (a_u32DebugIndex >= ms_u32DebugCount)
        return;
    m_CurrentDebug = gSDebugAction{a_u32DebugIndex, 2};
}

void gCActionAdmin::OnProcess()
{
    PreProcess(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

void gCActionAdmin::PreProcess(TSF32 a_fSeconds)
{
    if (!(a_fSeconds >= 0.0f) || a_fSeconds > 60.0f)
        a_fSeconds = 0.0f;
    for (SKeyState & Key : m_arrKeys)
        if (Key.m_bHeld && !Key.m_bPressedNow)
            Key.m_fHeld += a_fSeconds;
        else if (!Key.m_bHeld)
            Key.m_fUp += a_fSeconds;
    // Dispatch may queue more (a script pressing keys): walk by index.
    for (TSI32 i = 0; i < m_arrQueue.GetCount(); ++i)
    {
        gSAction const Action = m_arrQueue[i];
        Dispatch(Action);
    }
    m_arrQueue.RemoveAll();
    for (TSU32 u = 1; u < ms_u32ActionCount; ++u)
        if (m_arrKeys[u].m_bHeld && !m_arrKeys[u].m_bPressedNow)
            Dispatch(gSAction(u, gEActionKind_Held, m_arrKeys[u].m_fHeld));
    gCSession * pSession = gCSession::GetInstance();
    if (pSession && !(m_u32AppState & ms_u32StateNoAction))
        m_pControl->OnFrame(a_fSeconds, pSession->GetPlayer());
}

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
    // The camera hears every action first; the game has no camera module yet.
    if (m_u32AppState & ms_u32StateNoAction)
        return;
    gCSession * pSession = gCSession::GetInstance();
    if (!pSession || !pSession->GetPlayer())
        return;
    m_CurrentAction = a_Action;
    // The game key scripts ("OnPlayerGameKeyPressed", "...Paused") run
    // through the script admin, which the game has not yet: none consumes the
    // action, so it goes on to the character control.
    m_pControl->OnAction(a_Action, pSession->GetPlayer());
}

void gCActionAdmin::SetToDefault()
{
    if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
        SetToDefault(*pInput);
}

void gCActionAdmin::SetToDefault(eCInputAdmin & a_Input)
{
    a_Input.ClearActions();
    for (SBinding const & Binding : g_arrDefaults)
        a_Input.AddKeyAction(Binding.m_u32Key, Binding.m_u32Action, Binding.m_u8Use);
    a_Input.AddAxisAction(1, 1);
    a_Input.AddAxisAction(2, 2);
    a_Input.ResetBufferedInput();
    GameReset();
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

TSBool gCActionAdmin::WasKeyPressedThisFrame(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bPressedNow;
}

TSBool gCActionAdmin::WasDoubleTapThisFrame(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bDoubleTapNow;
}

TSF32 gCActionAdmin::GetKeyHeldDuration(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && m_arrKeys[a_enuKey].m_bHeld ? m_arrKeys[a_enuKey].m_fHeld : 0.0f;
}

TSF32 gCActionAdmin::GetKeyReleasedDuration(gEActionKey a_enuKey) const
{
    return IsValidAction(a_enuKey) && !m_arrKeys[a_enuKey].m_bHeld ? m_arrKeys[a_enuKey].m_fUp : 0.0f;
}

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

void gCActionAdmin::GameReset()
{
    for (SKeyState & Key : m_arrKeys)
        Key = SKeyState{};
    m_arrQueue.RemoveAll();
    m_LastKeyUp     = gSAction();
    m_CurrentAction = gSAction();
    m_CurrentDebug  = gSDebugAction{};
}

gEActionKey gCActionAdmin::GetActionKey(bCString const & a_strName)
{
    for (TSU32 u = 0; u < ms_u32ActionCount; ++u)
        if (::strcasecmp(a_strName.GetText(), g_arrInfos[u].m_pcName) == 0)
            return static_cast<gEActionKey>(u);
    return gEActionKey_Count;
}

gSActionKeyInfo const & gCActionAdmin::GetActionKeyInfo(TSU32 a_u32Action)
{
    return g_arrInfos[a_u32Action < ms_u32ActionCount ? a_u32Action : 0];
}

TSU32 gCActionAdmin::GetScanCode(TSU32 a_u32Action, TSU32 a_u32UseIndex)
{
    eCInputAdmin const * pInput = eCInputAdmin::GetInstance();
    if (!pInput || !IsValidAction(a_u32Action))
        return 0;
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
    if (u32Scan >= 1 && u32Scan <= 511)
        return "img_sc_key";
    if (u32Scan >= eEScanCode_MouseLeft && u32Scan < eEScanCode_Count)
        return s_arrMouse[u32Scan - eEScanCode_MouseLeft];
    return "img_sc_undefined";
}
