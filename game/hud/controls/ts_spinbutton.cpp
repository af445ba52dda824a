#include "game/hud/controls/ts_spinbutton.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "panelkit/ts_guiwnd.h"

namespace
{
    // The game message a page's windows receive when the page is shown.
    constexpr TSI32 s_iSpinButtonPageShown = 0x8039;
    constexpr TSU16 s_u16SpinButtonClicked = 0;
    constexpr TSU32 s_u32SpinButtonCommand = 0x111;
    // How deep a chain of slaves may go within one step; a longer chain is
    // taken for a loop the visited mark did not catch.
    constexpr TSI32 s_iSpinButtonMaxDepth = 32;
    TSI32           s_iSpinButtonDepth    = 0;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSpinButton, eCGuiPushButton2)
{
    TS_PROPERTY_MEMBER(gCSpinButton, m_enuSpinType, "SpinType", "Spin", "Type type of this spin control",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gESpinButtonType_Prev", gESpinButtonType_Prev)
        .AddEnumValue("gESpinButtonType_Cycle", gESpinButtonType_Cycle)
        .AddEnumValue("gESpinButtonType_Next", gESpinButtonType_Next);
    TS_PROPERTY_MEMBER(gCSpinButton, m_u16SpinBuddy, "SpinBuddy", "Spin", "The control id of the center spin button",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCSpinButton, m_u16SpinSlave, "SpinSlave", "Spin", "The control id of the slave spin button",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCSpinButton, m_OnSpin, "OnSpin", "Spin", "The script to execute on spin",
                       bEPropertyType_Default, 0);
}

// A centre button from the start too, so that a button made without the
// class registry holds what a registered one does.
gCSpinButton::gCSpinButton()
{
    m_enuSpinType = gESpinButtonType_Cycle;
}

gCSpinButton::~gCSpinButton() = default;

bEResult gCSpinButton::PostInitializeProperties()
{
    m_enuSpinType  = gESpinButtonType_Cycle;
    m_u16SpinBuddy = ms_u16NoButton;
    m_u16SpinSlave = ms_u16NoButton;
    return eCGuiButton2::PostInitializeProperties();
}

TSBool gCSpinButton::OnWndCmd(TSU16 a_u16Code)
{
    switch (a_u16Code)
    {
    case s_u16SpinButtonClicked:
        if (static_cast<gESpinButtonType>(m_enuSpinType) == gESpinButtonType_Cycle)
            NotifyScript(gESpinAction_Cycle);
        else
            NotifyBuddy();
        break;
    case ms_u16CodePrev:
        NotifyScript(gESpinAction_Prev);
        break;
    case ms_u16CodeNext:
        NotifyScript(gESpinAction_Next);
        break;
    case ms_u16CodeInit:
        NotifyScript(gESpinAction_Init);
        break;
    default:
        break;
    }
    return eCGuiButton2::OnWndCmd(a_u16Code);
}

TSBool gCSpinButton::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == s_iSpinButtonPageShown && static_cast<gESpinButtonType>(m_enuSpinType) == gESpinButtonType_Cycle)
        NotifyScript(gESpinAction_Init);
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCSpinButton::NotifyScript(gESpinAction a_enuAction)
{
    if (!IsWindow() || !m_OnSpin.IsScriptValid())
        return;
    // A button already stepping in this chain (a loop of slaves) or a chain
    // deeper than any layout needs ends the chain here.
    if (m_bStepping || s_iSpinButtonDepth >= s_iSpinButtonMaxDepth)
        return;
    m_bStepping = TSTrue;
    ++s_iSpinButtonDepth;
    // The script may close the page; the button stays until the step ends.
    AddReference();
    gSSpinArgs Args;
    Args.kind = a_enuAction;
    if (m_OnSpin.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Args)) != 0)
        SetText(Args.text);
    NotifySlave();
    --s_iSpinButtonDepth;
    m_bStepping = TSFalse;
    ReleaseReference();
}

void gCSpinButton::NotifyBuddy()
{
    TSU16 const u16Code =
        static_cast<gESpinButtonType>(m_enuSpinType) == gESpinButtonType_Prev ? ms_u16CodePrev : ms_u16CodeNext;
    SendSpinCommand(m_u16SpinBuddy, u16Code);
}

void gCSpinButton::NotifySlave()
{
    SendSpinCommand(m_u16SpinSlave, ms_u16CodeInit);
}

void gCSpinButton::SendSpinCommand(TSU16 a_u16Target, TSU16 a_u16Code)
{
    IRKGuiWnd2 * const pOwn = GetHandle();
    if (!pOwn || a_u16Target == ms_u16NoButton)
        return;
    IRKGuiWnd2 * const pParent = pOwn->GetParent();
    if (!pParent)
        return;
    IRKGuiWnd2 * const pTarget = pParent->GetDlgItem(a_u16Target);
    if (!pTarget)
        return;
    eCGuiWindow2 * const pWindow = eCGuiWindow2::FromHandle(pTarget);
    if (!pWindow)
        return;
    WPARAM const wParam = static_cast<WPARAM>((static_cast<TSU32>(a_u16Code) << 16) | GetID());
    pWindow->MsgProcW(pTarget, s_u32SpinButtonCommand, wParam, reinterpret_cast<LPARAM>(pOwn));
}
