/*
 * Turns the audio system's current speaker mode into a thumb position on each refresh message, and
 * keeps scroll notifications from reaching the base track bar.
 */
#include "game/hud/controls/ts_audiospeakertrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "game/admin/ts_findmodule.h"
#include "game/hud/controls/ts_optionsettings.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCAudioSpeakerTrackbar2, eCGuiTrackBar2)

gCAudioSpeakerTrackbar2::gCAudioSpeakerTrackbar2()  = default;
gCAudioSpeakerTrackbar2::~gCAudioSpeakerTrackbar2() = default;

TSBool gCAudioSpeakerTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t, std::intptr_t)
{
    if (a_iID != g_iOptionSettingsRefresh)
        return TSFalse;
    eCAudioModule *    pModule = g_FindModule<eCAudioModule>();
    eCAudioSystem *    pSystem = pModule ? pModule->GetSystem() : nullptr;
    eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Stereo;
    // Stereo is assigned again after a failed query, so the result does not depend on what the
    // call may have left in enuMode.
    if (!pSystem || pSystem->GetSpeakerMode(enuMode) != eEAudioResult_Ok)
        enuMode = eEAudioSpeakerMode_Stereo;
    // The range is set before the position, so that the mode is placed on the 1 to 7 scale and not
    // on an earlier one.
    SetRangeMin(1);
    SetRangeMax(7);
    SetPos(static_cast<TSI32>(enuMode));
    return TSFalse;
}

LRESULT gCAudioSpeakerTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (g_IsOptionScroll(a_u32Message))
        return 1;
    return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
