/*
 * Couples a slider to one gamma component: a page showing moves the thumb to the current value,
 * and a scroll notification applies the thumb's value. The two paths share m_bRefreshing, which
 * keeps the first from setting off the second.
 */
#include "game/hud/controls/ts_gammatrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCGammaTrackbar2, eCGuiTrackBar2)
{
    bTPropertyContainer<gEGammaRamp>::SetDefault(gEGammaRamp_Brightness);
    g_AddOptionGammaRampNames(
        TS_PROPERTY_MEMBER(gCGammaTrackbar2, m_enuGammaRamp, "GammaRamp", "", "", bEPropertyType_Category, 0));
}

gCGammaTrackbar2::gCGammaTrackbar2()
{
    m_enuGammaRamp = gEGammaRamp_Brightness;
}

gCGammaTrackbar2::~gCGammaTrackbar2() = default;

bEResult gCGammaTrackbar2::PostInitializeProperties()
{
    // Resets the ramp to brightness, so a different one must be selected after this call.
    m_enuGammaRamp = gEGammaRamp_Brightness;
    return eCGuiTrackBar2::PostInitializeProperties();
}

TSBool gCGammaTrackbar2::ReadGamma(TSF32 & a_fValue) const
{
    return g_OptionReadGamma(static_cast<TSI32>(m_enuGammaRamp.GetValue()), a_fValue);
}

TSBool gCGammaTrackbar2::ApplyGamma(TSF32 a_fValue)
{
    return g_OptionApplyGamma(static_cast<TSI32>(m_enuGammaRamp.GetValue()), a_fValue);
}

TSBool gCGammaTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageShown)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 iPosition = 0;
    TSF32 fValue    = 0.0f;
    // A failed read leaves the thumb at 0. Truncation drops the fraction: 0.255 gives 25.5, so
    // position 25.
    if (ReadGamma(fValue))
        iPosition = g_TruncToI32(static_cast<TSF64>(fValue) * 100.0);
    // Raised before the range and position change, since a notification from either would reach
    // ApplyGamma. A value of 0.255 would then be replaced by 0.25 merely because the page was
    // shown.
    m_bRefreshing = TSTrue;
    SetRangeMin(-100);
    SetRangeMax(100);
    SetPos(iPosition);
    m_bRefreshing = TSFalse;
    SetBuddyText(g_OptionPercentText(GetPos(), TSTrue));
    return TSFalse;
}

LRESULT gCGammaTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Scroll notifications end in this method; all other messages go to the trackbar.
    if (!g_IsOptionScroll(a_u32Message))
        return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    if (m_bRefreshing)
        return 1;
    TSF32 const fValue = static_cast<TSF32>(g_OptionScrollPosition(a_wParam)) * 0.01f;
    ApplyGamma(fValue);
    SetBuddyText(g_OptionPercentText(GetPos(), TSTrue));
    return 1;
}
