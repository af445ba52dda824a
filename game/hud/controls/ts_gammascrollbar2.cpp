/*
 * Links a scroll bar to one gamma component in both directions. Showing the page reads the
 * component and places the thumb; a scroll notification turns the position back into a value and
 * applies it. m_enuGammaRamp selects the component for both paths, and both finish by rewriting
 * the buddy label from GetPos.
 */
#include "game/hud/controls/ts_gammascrollbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"

namespace
{
    // The single-precision 1/0.002 (not 500) and 0.002.
    constexpr TSF32 s_fGammaScrollToThumb = 499.99997f;
    constexpr TSF32 s_fGammaScrollToValue = 0.002f;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCGammaScrollBar2, eCGuiScrollBar2)
{
    // The default belongs to the container type, not to this member, so it is shared with the
    // gamma trackbar, which sets the same value.
    bTPropertyContainer<gEGammaRamp>::SetDefault(gEGammaRamp_Brightness);
    g_AddOptionGammaRampNames(
        TS_PROPERTY_MEMBER(gCGammaScrollBar2, m_enuGammaRamp, "GammaRamp", "", "", bEPropertyType_Category, 0));
}

gCGammaScrollBar2::gCGammaScrollBar2()
{
    m_enuGammaRamp = gEGammaRamp_Brightness;
}

gCGammaScrollBar2::~gCGammaScrollBar2() = default;

bEResult gCGammaScrollBar2::PostInitializeProperties()
{
    // Overwrites a ramp chosen earlier, so SetGammaRamp has to come after this call.
    m_enuGammaRamp = gEGammaRamp_Brightness;
    return eCGuiScrollBar2::PostInitializeProperties();
}

TSBool gCGammaScrollBar2::ReadGamma(TSF32 & a_fValue) const
{
    return g_OptionReadGamma(static_cast<TSI32>(m_enuGammaRamp.GetValue()), a_fValue);
}

TSBool gCGammaScrollBar2::ApplyGamma(TSF32 a_fValue)
{
    return g_OptionApplyGamma(static_cast<TSI32>(m_enuGammaRamp.GetValue()), a_fValue);
}

TSBool gCGammaScrollBar2::OnGameMessage(TSI32 a_iID, std::intptr_t, std::intptr_t)
{
    if (a_iID != gEHudMessage_PageShown)
        return TSFalse;
    TSI32 iPosition = 0;
    TSF32 fValue    = 0.0f;
    if (ReadGamma(fValue))
    {
        // Scaled in single precision, then cut to a whole step: 0.1234 gives about 61.7, so
        // position 61.
        TSF32 const fThumb = fValue * s_fGammaScrollToThumb;
        iPosition          = g_TruncToI32(fThumb);
    }
    // The range is set before the position, so SetPos works against -100 to 100.
    SetRangeMin(-100);
    SetRangeMax(100);
    SetPos(iPosition);
    SetBuddyText(g_OptionPercentText(GetPos(), TSTrue));
    return TSFalse;
}

LRESULT gCGammaScrollBar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (g_IsOptionScroll(a_u32Message))
    {
        // Position 50 becomes 0.1.
        ApplyGamma(static_cast<TSF32>(g_OptionScrollPosition(a_wParam)) * s_fGammaScrollToValue);
        SetBuddyText(g_OptionPercentText(GetPos(), TSTrue));
    }
    return eCGuiScrollBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
