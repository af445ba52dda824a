/*
 * Counts a page's time limit down in milliseconds, driven by paint messages and not by a timer of
 * its own. Restart loads the count from m_u32Timer when the page is shown or a new time arrives;
 * MsgProcW then calls OnPopulate at each paint, which takes off the last frame's length, moves the
 * bar and asks for the close at the end. Restart has to run before the first paint: m_fRemaining
 * starts at 0, and the first frame length taken off would already ask for the close.
 */
#include "game/hud/controls/ts_pagetimerprogressbar.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "platform/wintypes/ts_wincontrols.h"

namespace
{
    constexpr TSU32 s_u32PageTimerPaint = 15;

    // One source serves all bars. It lives in a function-local static that starts as null, so it
    // can be set before any bar exists.
    gCPageTimerProgressBar::FFrameSeconds & PageTimerFrameSource()
    {
        static gCPageTimerProgressBar::FFrameSeconds s_pfnSource = nullptr;
        return s_pfnSource;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCPageTimerProgressBar, eCGuiProgressBar2)
{
    TS_PROPERTY_MEMBER(gCPageTimerProgressBar, m_u32Timer, "Timer", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCPageTimerProgressBar, m_enuHudPage, "HudPage", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEHudPage_Pickpocket", gEHudPage_Pickpocket)
        .AddEnumValue("gEHudPage_CraftSelect", gEHudPage_CraftSelect)
        .AddEnumValue("gEHudPage_ItemSelect", gEHudPage_ItemSelect)
        .AddEnumValue("gEHudPage_Loot", gEHudPage_Loot)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEHudPage_None", gEHudPage_None);
}

void gCPageTimerProgressBar::SetFrameTimeSource(FFrameSeconds a_pfnSource)
{
    PageTimerFrameSource() = a_pfnSource;
}

gCPageTimerProgressBar::gCPageTimerProgressBar()
{
    m_enuHudPage = gEHudPage_Pickpocket;
}

gCPageTimerProgressBar::~gCPageTimerProgressBar() = default;

bEResult gCPageTimerProgressBar::PostInitializeProperties()
{
    m_u32Timer   = 10000;
    m_enuHudPage = gEHudPage_Pickpocket;
    return eCGuiWindow2::PostInitializeProperties();
}

void gCPageTimerProgressBar::Restart()
{
    m_fRemaining = static_cast<TSF32>(m_u32Timer);
    // The range goes in before the position, because a progress bar holds a position within its
    // current range.
    SendMessageW(PBM_SETRANGE32, 0, static_cast<LPARAM>(m_u32Timer));
    SendMessageW(PBM_SETPOS, static_cast<WPARAM>(m_u32Timer), static_cast<LPARAM>(m_u32Timer));
}

TSBool gCPageTimerProgressBar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEHudMessage_PageShown:
        Restart();
        return TSFalse;
    case ms_iMessageSetTime:
        if (a_iParamB != static_cast<std::intptr_t>(GetID()))
            return TSFalse;
        // The new time replaces the Timer property itself, so later showings of the page count
        // from it too.
        m_u32Timer = static_cast<TSU32>(a_iParamA);
        Restart();
        return TSTrue;
    case ms_iMessageGetTime:
        if (a_iParamB != static_cast<std::intptr_t>(GetID()))
            return TSFalse;
        // A null address is passed over, yet the message still counts as answered.
        if (a_iParamA)
            *reinterpret_cast<TSI32 *>(a_iParamA) = static_cast<TSI32>(m_u32Timer);
        return TSTrue;
    default:
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}

void gCPageTimerProgressBar::OnPopulate()
{
    FFrameSeconds const pfnSource = PageTimerFrameSource();
    TSF32 const         fSeconds  = pfnSource ? pfnSource() : eCTimer::GetInstance().GetLastFrameTimeInSeconds();
    // A frame of 0.016 s takes off 16 ms, so a count of 10000 goes to 9984.
    m_fRemaining = static_cast<TSF32>(static_cast<TSF64>(m_fRemaining) - static_cast<TSF64>(fSeconds) * 1000.0);
    if (m_fRemaining < 0.0f)
    {
        // Going back to 0 keeps the bar's position from turning negative and lets the next frame
        // fall below 0 again, which repeats the request to close.
        m_fRemaining = 0.0f;
        // Without a HUD system (shut down meanwhile) the close waits for the
        // next paint.
        if (gCHudSystem2 * pSystem = gCHudModule2::GetSystem())
            pSystem->Close(static_cast<gEHudPage>(m_enuHudPage));
    }
    SetPos(static_cast<TSI32>(m_fRemaining));
}

LRESULT gCPageTimerProgressBar::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // The count moves on before the base class handles the paint.
    if (a_u32Message == s_u32PageTimerPaint)
        OnPopulate();
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
