/*
 * Makes a track bar an on/off switch for forced subtitles, with position 0 for off and 1 for on. A
 * refresh message loads the option into the bar, and a scroll message carries the user's choice
 * back into the option.
 */
#include "game/hud/controls/ts_subtitletrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/controls/ts_optionsettings.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCSubtitleTrackbar2, eCGuiTrackBar2)

gCSubtitleTrackbar2::gCSubtitleTrackbar2()  = default;
gCSubtitleTrackbar2::~gCSubtitleTrackbar2() = default;

TSBool gCSubtitleTrackbar2::ReadForceSubtitles()
{
    return eSLanguageOptions::GetInstance().m_ForceSubtitles.Get();
}

void gCSubtitleTrackbar2::ApplyForceSubtitles(TSBool a_bForce)
{
    eSLanguageOptions::GetInstance().m_ForceSubtitles.Set(eECfgLayer_Options, a_bForce);
    // This has to follow the Set, so that the localisation admin works from the new value.
    eCLocAdmin2::GetInstance().ApplyConfiguration();
}

TSBool gCSubtitleTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != g_iOptionSettingsRefresh)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    SetRangeMin(0);
    SetRangeMax(1);
    SetPos(ReadForceSubtitles() ? 1 : 0);
    // The refresh ends here and is not passed to the window base.
    return TSFalse;
}

LRESULT gCSubtitleTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!g_IsOptionScroll(a_u32Message))
        return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    if (g_IsOptionApplyingScrollCode(g_OptionScrollCode(a_wParam)))
        ApplyForceSubtitles(g_OptionScrollPosition(a_wParam) != 0);
    // Scroll messages end here as well, including those whose code does not apply the position.
    return 1;
}
