/*
 * Links a slider's thumb to the sensitivity option of the mouse axis held in m_enuMouseAxis. A
 * settings refresh goes through ReadSensitivity and places the thumb; a scroll message runs the
 * other way through ApplySensitivity into the options layer. Both directions look the option up
 * through SensitivityOption at the time of the call, so a changed axis takes effect with the next
 * message.
 */
#include "game/hud/controls/ts_mousesensitivitytrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"

namespace
{
    eTCfgOption<TSF32> const * SensitivityOption(TSI32 a_iAxis)
    {
        eSMouseOptions & Options = eSMouseOptions::GetInstance();
        if (a_iAxis == gEMouseAxis_X)
            return &Options.m_SensitivityX;
        if (a_iAxis == gEMouseAxis_Y)
            return &Options.m_SensitivityY;
        // Any value outside the two axes ends here; both callers test for null before they use the
        // option.
        return nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMouseSensitivityTrackbar2, eCGuiTrackBar2)
{
    bTPropertyContainer<gEMouseAxis>::SetDefault(gEMouseAxis_X);
    g_AddOptionMouseAxisNames(TS_PROPERTY_MEMBER(gCMouseSensitivityTrackbar2, m_enuMouseAxis, "MouseAxis", "", "",
                                                 bEPropertyType_Category, 0));
}

gCMouseSensitivityTrackbar2::gCMouseSensitivityTrackbar2()
{
    m_enuMouseAxis = gEMouseAxis_X;
}

gCMouseSensitivityTrackbar2::~gCMouseSensitivityTrackbar2() = default;

bEResult gCMouseSensitivityTrackbar2::PostInitializeProperties()
{
    m_enuMouseAxis = gEMouseAxis_X;
    return eCGuiTrackBar2::PostInitializeProperties();
}

TSBool gCMouseSensitivityTrackbar2::ReadSensitivity(TSF32 & a_fValue) const
{
    eTCfgOption<TSF32> const * pOption = SensitivityOption(static_cast<TSI32>(m_enuMouseAxis.GetValue()));
    if (!pOption)
        return TSFalse;
    TSF32 const fStored = pOption->Get();
    // Stretches 0 to 1 onto -1 to 1: a stored 0.75 gives 0.5, and 0.25 gives -0.5.
    a_fValue            = fStored * 2.0f - 1.0f;
    return TSTrue;
}

TSBool gCMouseSensitivityTrackbar2::ApplySensitivity(TSF32 a_fValue)
{
    // The inverse of ReadSensitivity: -0.5 becomes 0.25.
    TSF32 const                fStored = a_fValue * 0.5f + 0.5f;
    eTCfgOption<TSF32> const * pOption = SensitivityOption(static_cast<TSI32>(m_enuMouseAxis.GetValue()));
    if (pOption)
        pOption->Set(eECfgLayer_Options, fStored);
    return TSTrue;
}

TSBool gCMouseSensitivityTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != g_iOptionSettingsRefresh)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // Without an option for the axis the thumb goes to 0, the middle of the range.
    TSI32 iPosition = 0;
    TSF32 fValue    = 0.0f;
    // The fraction is dropped toward zero: a stored 0.333 reads as -0.334 and lands on -33.
    if (ReadSensitivity(fValue))
        iPosition = g_TruncToI32(static_cast<TSF64>(fValue) * 100.0);
    // The limits go in before the position, so that a negative position meets a range that already
    // admits it.
    SetRangeMin(-100);
    SetRangeMax(100);
    SetPos(iPosition);
    return TSFalse;
}

LRESULT gCMouseSensitivityTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!g_IsOptionScroll(a_u32Message))
        return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // Whether or not the code applies a value, a scroll message ends here with 1 and does not
    // reach the base class.
    if (g_IsOptionApplyingScrollCode(g_OptionScrollCode(a_wParam)))
        ApplySensitivity(static_cast<TSF32>(g_OptionScrollPosition(a_wParam)) * 0.01f);
    return 1;
}
