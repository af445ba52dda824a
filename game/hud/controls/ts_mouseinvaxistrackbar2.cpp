/*
 * Binds a two-position slider to the invert flag of one mouse axis in the engine options. The
 * refresh message copies the flag into the slider, and applying scroll messages copy the slider
 * back into the options. Both directions find their option through InvertAxisOption, so they
 * always address the same axis.
 */
#include "game/hud/controls/ts_mouseinvaxistrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"

namespace
{
    // Points into the shared options object, so a Set through the result changes the live option.
    // An axis other than X or Y gives null, which reads as false and makes a write do nothing.
    eTCfgOption<bool> const * InvertAxisOption(TSI32 a_iAxis)
    {
        eSMouseOptions & Options = eSMouseOptions::GetInstance();
        if (a_iAxis == gEMouseAxis_X)
            return &Options.m_InvertX;
        if (a_iAxis == gEMouseAxis_Y)
            return &Options.m_InvertY;
        return nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMouseInvAxisTrackbar2, eCGuiTrackBar2)
{
    // This default belongs to the container type for the axis, not to this one property.
    bTPropertyContainer<gEMouseAxis>::SetDefault(gEMouseAxis_X);
    g_AddOptionMouseAxisNames(
        TS_PROPERTY_MEMBER(gCMouseInvAxisTrackbar2, m_enuMouseAxis, "MouseAxis", "", "", bEPropertyType_Category, 0));
}

gCMouseInvAxisTrackbar2::gCMouseInvAxisTrackbar2()
{
    m_enuMouseAxis = gEMouseAxis_X;
}

gCMouseInvAxisTrackbar2::~gCMouseInvAxisTrackbar2() = default;

bEResult gCMouseInvAxisTrackbar2::PostInitializeProperties()
{
    m_enuMouseAxis = gEMouseAxis_X;
    return eCGuiTrackBar2::PostInitializeProperties();
}

TSBool gCMouseInvAxisTrackbar2::ReadInvertAxis() const
{
    eTCfgOption<bool> const * pOption = InvertAxisOption(static_cast<TSI32>(m_enuMouseAxis.GetValue()));
    return pOption && pOption->Get();
}

void gCMouseInvAxisTrackbar2::ApplyInvertAxis(TSBool a_bInvert)
{
    if (eTCfgOption<bool> const * pOption = InvertAxisOption(static_cast<TSI32>(m_enuMouseAxis.GetValue())))
        pOption->Set(eECfgLayer_Options, a_bInvert);
}

TSBool gCMouseInvAxisTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != g_iOptionSettingsRefresh)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // The range is set first, so that position 1 lies within it.
    SetRangeMin(0);
    SetRangeMax(1);
    SetPos(ReadInvertAxis() ? 1 : 0);
    return TSFalse;
}

LRESULT gCMouseInvAxisTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!g_IsOptionScroll(a_u32Message))
        return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // Position 0 stores false and any other stores true. Every scroll message returns 1 without
    // reaching the track bar base, whether or not it applied.
    if (g_IsOptionApplyingScrollCode(g_OptionScrollCode(a_wParam)))
        ApplyInvertAxis(g_OptionScrollPosition(a_wParam) != 0);
    return 1;
}
