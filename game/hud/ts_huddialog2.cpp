/*
 * Runs a dialog's scripts in answer to game and window messages and closes a modal dialog when its
 * time is up. OnGameMessage and MsgProcW choose a script and pass it to RunScriptEvent, which
 * wraps the message in event arguments; what no script takes mostly goes on to eCGuiFrame2. The
 * time limit lives on paint messages: OnEnterModal clears m_fElapsed, and each paint adds a frame
 * time in OnTimeOutPaint until EndModal is called with the configured result.
 */
#include "game/hud/ts_huddialog2.h"

#include <cstdio>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_hudvocabulary.h"

namespace
{
    // Window message numbers for the switch in MsgProcW. Paint drives the time limit; the others
    // select a script.
    constexpr TSU32 s_u32HudDialogPaint   = 0x000F;
    constexpr TSU32 s_u32HudDialogKeyDown = 0x0100;
    constexpr TSU32 s_u32HudDialogLButton = 0x0201;
    constexpr TSU32 s_u32HudDialogRButton = 0x0204;
    constexpr TSU32 s_u32HudDialogMButton = 0x0207;
    constexpr TSU32 s_u32HudDialogWheel   = 0x020A;
    constexpr TSU32 s_u32HudDialogXButton = 0x020B;

    // Shared by all dialogs. While it is null the engine timer is used, so passing null to
    // SetFrameTimeSource restores the default.
    gCHudDialog2::FFrameTime s_pfnHudDialogFrameTime = nullptr;

    TSF32 HudDialogFrameTime()
    {
        if (s_pfnHudDialogFrameTime)
            return s_pfnHudDialogFrameTime();
        return eCTimer::GetInstance().GetLastFrameTime();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCHudDialog2, eCGuiFrame2)
{
// Registers each script under its member's name without the m_, the same name its setter
// announces; the two must stay equal.
#define TS_HUDDIALOG2_SCRIPT(NAME)                                                                                     \
    TS_PROPERTY_MEMBER(gCHudDialog2, m_##NAME, #NAME, "Events", "", bEPropertyType_Default, 0)
    TS_HUDDIALOG2_SCRIPT(OnInit);
    TS_HUDDIALOG2_SCRIPT(OnAbort);
    TS_HUDDIALOG2_SCRIPT(OnEscape);
    TS_HUDDIALOG2_SCRIPT(OnKeyDown);
    TS_HUDDIALOG2_SCRIPT(OnLButtonDown);
    TS_HUDDIALOG2_SCRIPT(OnMButtonDown);
    TS_HUDDIALOG2_SCRIPT(OnRButtonDown);
    TS_HUDDIALOG2_SCRIPT(OnX1ButtonDown);
    TS_HUDDIALOG2_SCRIPT(OnX2ButtonDown);
    TS_HUDDIALOG2_SCRIPT(OnWheelDown);
    TS_HUDDIALOG2_SCRIPT(OnWheelUp);
#undef TS_HUDDIALOG2_SCRIPT
    TS_PROPERTY_MEMBER(gCHudDialog2, m_u32TimeOut, "TimeOut", "Modal", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCHudDialog2, m_iTimeOutResult, "TimeOutResult", "Modal", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCHudDialog2, m_u16TimeOutStatic, "TimeOutStatic", "Modal", "", bEPropertyType_Default, 0);
}

void gCHudDialog2::SetFrameTimeSource(FFrameTime a_pfnSource)
{
    s_pfnHudDialogFrameTime = a_pfnSource;
}

gCHudDialog2::gCHudDialog2() = default;

gCHudDialog2::~gCHudDialog2() = default;

gCHudDialog2 * gCHudDialog2::LoadRaw(bCString const & a_strPath)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadRaw(a_strPath);
    // A window of another class is refused. Its reference is released here because the caller sees
    // only null and could not do it. A null from the loader skips this block and passes through
    // the cast as null.
    if (pWindow && !pWindow->IsKindOf(&gCHudDialog2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudDialog2 *>(pWindow);
}

gCHudDialog2 * gCHudDialog2::LoadBinary(bCIStream & a_Stream)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadBinary(a_Stream);
    // The same class check and release as in LoadRaw.
    if (pWindow && !pWindow->IsKindOf(&gCHudDialog2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudDialog2 *>(pWindow);
}

// The assignment lies between the enter and exit notices, so the first is sent with the old value
// in place and the second with the new one. A direct write to the member sends neither.
#define TS_HUDDIALOG2_SETTER(TYPE, NAME, MEMBER)                                                                       \
    void gCHudDialog2::Set##NAME(TYPE const & a_Value)                                                                 \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnInit, m_OnInit)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnAbort, m_OnAbort)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnEscape, m_OnEscape)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnKeyDown, m_OnKeyDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnLButtonDown, m_OnLButtonDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnMButtonDown, m_OnMButtonDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnRButtonDown, m_OnRButtonDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnX1ButtonDown, m_OnX1ButtonDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnX2ButtonDown, m_OnX2ButtonDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnWheelDown, m_OnWheelDown)
TS_HUDDIALOG2_SETTER(eCScriptProxyScript, OnWheelUp, m_OnWheelUp)
TS_HUDDIALOG2_SETTER(TSU32, TimeOut, m_u32TimeOut)
TS_HUDDIALOG2_SETTER(TSI32, TimeOutResult, m_iTimeOutResult)
TS_HUDDIALOG2_SETTER(TSU16, TimeOutStatic, m_u16TimeOutStatic)
#undef TS_HUDDIALOG2_SETTER

bEResult gCHudDialog2::PostInitializeProperties()
{
    // Defaults that OnTimeOutPaint understands: a time-out of 0 means no limit, and 0xFFFF means
    // no countdown control. They are written directly, without change notices.
    m_u32TimeOut       = 0;
    m_iTimeOutResult   = 0;
    m_u16TimeOutStatic = 0xFFFF;
    return eCGuiFrame2::PostInitializeProperties();
}

void gCHudDialog2::OnEnterModal()
{
    // Without this a dialog entered modally a second time would start with the time already used
    // up before.
    m_fElapsed = 0.0f;
}

eCScriptEventArgs * gCHudDialog2::GenerateEventArgs()
{
    // The caller gets a reference to give back; RunScriptEvent does so after the call.
    return eCScriptEventArgs::Spawn(this, m_pUserData);
}

TSBool gCHudDialog2::RunScriptEvent(eCScriptProxyScript & a_Script, TSI32 a_iMsgID, std::intptr_t a_iParamA,
                                    std::intptr_t a_iParamB, TSI32 * a_pResult)
{
    // False tells the caller that no script ran, so that it can use the default handling.
    if (!a_Script.IsScriptValid())
        return TSFalse;
    eCScriptEventArgs * pArgs = GenerateEventArgs();
    // An ID of -1 means that no message stands behind the call, as for OnInit; the arguments then
    // keep the message fields they were spawned with.
    if (pArgs && a_iMsgID != -1)
    {
        pArgs->SetMsgID(a_iMsgID);
        pArgs->SetParamA(a_iParamA);
        pArgs->SetParamB(a_iParamB);
    }
    TSBool const bRan = CallScriptEvent(a_Script, pArgs, a_pResult);
    if (pArgs)
        pArgs->Release();
    return bRan;
}

TSBool gCHudDialog2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == gEHudMessage_DialogStart)
    {
        // Stored before OnInit runs, because GenerateEventArgs hands this pointer to the script.
        m_pUserData = reinterpret_cast<void *>(a_iParamA);
        RunScriptEvent(m_OnInit, -1, 0, 0, nullptr);
        return TSFalse;
    }
    if (a_iID == gEHudMessage_RightClick || a_iID == gEHudMessage_Escape)
    {
        eCScriptProxyScript & Script  = a_iID == gEHudMessage_RightClick ? m_OnAbort : m_OnEscape;
        // Starts at 0, so a script that sets no result leaves the message reported as not handled.
        // A result of 1, for example, gives true. Only when no script ran does the base class get
        // the message.
        TSI32                 iResult = 0;
        if (RunScriptEvent(Script, a_iID, a_iParamA, a_iParamB, &iResult))
            return iResult != 0 ? TSTrue : TSFalse;
    }
    return eCGuiFrame2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

bCUnicodeString gCHudDialog2::FormatCountDown(TSF32 a_fRemaining)
{
    // The input is in milliseconds and fractions are cut off: 125500 gives 125 seconds and the
    // text "02:05", and anything below 1000 shows "00:00".
    TSI32 const iSeconds = static_cast<TSI32>(a_fRemaining * 0.001f);
    char        acText[32];
    std::snprintf(acText, sizeof(acText), "%02d:%02d", (iSeconds / 60) % 60, iSeconds % 60);
    return bCString(acText).GetUnicodeText();
}

void gCHudDialog2::OnTimeOutPaint()
{
    // Time is counted only while the dialog is modal and has a limit, so paints outside that leave
    // m_fElapsed alone.
    if (!IsModal() || m_u32TimeOut == 0)
        return;
    eCGuiWindow2 * pCountDown = m_u16TimeOutStatic == 0xFFFF ? nullptr : GetDlgItem(m_u16TimeOutStatic);
    // The frame time must be in milliseconds, like m_u32TimeOut. The sum grows even without a
    // countdown control, so the limit works with no display.
    m_fElapsed += HudDialogFrameTime();
    // Strictly greater: at exactly the limit the countdown still shows "00:00" and the dialog
    // closes on a later paint.
    if (m_fElapsed > static_cast<TSF32>(m_u32TimeOut))
    {
        if (pCountDown)
            pCountDown->SetVisible(TSFalse);
        EndModal(m_iTimeOutResult);
        // Leaves at once, so the control just hidden is not shown again below.
        return;
    }
    if (!pCountDown)
        return;
    pCountDown->SetVisible(TSTrue);
    // Example: a limit of 10000 with 4000 elapsed leaves 6000, shown as "00:06".
    pCountDown->SetText(FormatCountDown(static_cast<TSF32>(m_u32TimeOut) - m_fElapsed));
}

LRESULT gCHudDialog2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    eCScriptProxyScript * pScript = nullptr;
    switch (a_u32Message)
    {
    case s_u32HudDialogKeyDown:
        pScript = &m_OnKeyDown;
        break;
    case s_u32HudDialogLButton:
        pScript = &m_OnLButtonDown;
        break;
    case s_u32HudDialogRButton:
        pScript = &m_OnRButtonDown;
        break;
    case s_u32HudDialogMButton:
        pScript = &m_OnMButtonDown;
        break;
    case s_u32HudDialogWheel:
        // The high word is the wheel's signed movement, so it must be narrowed to 16 bits before
        // the comparison: 0xFF88 becomes -120 and runs OnWheelDown, 0x0078 is 120 and runs
        // OnWheelUp.
        pScript = static_cast<TSI16>((a_wParam >> 16) & 0xFFFF) < 0 ? &m_OnWheelDown : &m_OnWheelUp;
        break;
    case s_u32HudDialogXButton:
        if ((a_wParam & 0xFFFF) == 0x20)
            pScript = &m_OnX1ButtonDown;
        else if ((a_wParam & 0xFFFF) == 0x40)
            pScript = &m_OnX2ButtonDown;
        break;
    case s_u32HudDialogPaint:
        // Leaves pScript null, so the paint still reaches the base class below, after the
        // countdown text has been updated.
        OnTimeOutPaint();
        break;
    default:
        break;
    }
    // A valid script takes the message over: the base class does not see it, and the script's own
    // result is not asked for. With no script set, the message goes on as usual.
    if (pScript && pScript->IsScriptValid())
    {
        std::intptr_t const iParam = static_cast<std::intptr_t>(a_lParam);
        RunScriptEvent(*pScript, static_cast<TSI32>(a_u32Message), iParam, iParam, nullptr);
        return 0;
    }
    // Buttons past the second extra one have nowhere to go.
    if (a_u32Message == s_u32HudDialogXButton)
        return 0;
    return eCGuiFrame2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
