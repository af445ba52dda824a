/*
 * Converts a channel group's volume to a slider position when the page is shown, and back when the
 * thumb is moved. Both directions meet in MsgProcW, because setting the position in code is
 * reported like a move by the player; m_bRefreshing tells the two apart.
 */
#include "game/hud/controls/ts_audiovolumetrackbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAudioVolumeTrackbar2, eCGuiTrackBar2)
{
    bTPropertyContainer<eEAudioChannelGroup>::SetDefault(eEAudioChannelGroup_Master);
    g_AddOptionChannelGroupNames(TS_PROPERTY_MEMBER(gCAudioVolumeTrackbar2, m_enuAudioChannelGroup, "AudioChannelGroup",
                                                    "", "", bEPropertyType_Category, 0));
}

gCAudioVolumeTrackbar2::gCAudioVolumeTrackbar2()
{
    m_enuAudioChannelGroup = eEAudioChannelGroup_Master;
}

gCAudioVolumeTrackbar2::~gCAudioVolumeTrackbar2() = default;

bEResult gCAudioVolumeTrackbar2::PostInitializeProperties()
{
    // Puts the group back to master before the base initialises, so a group chosen earlier does
    // not survive this call.
    m_enuAudioChannelGroup = eEAudioChannelGroup_Master;
    return eCGuiTrackBar2::PostInitializeProperties();
}

TSBool gCAudioVolumeTrackbar2::ReadVolume(TSF32 & a_fVolume) const
{
    return g_OptionReadVolume(static_cast<TSI32>(m_enuAudioChannelGroup.GetValue()), a_fVolume);
}

TSBool gCAudioVolumeTrackbar2::ApplyVolume(TSF32 a_fVolume)
{
    return g_OptionApplyVolume(static_cast<TSI32>(m_enuAudioChannelGroup.GetValue()), a_fVolume, TSFalse);
}

TSBool gCAudioVolumeTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageShown)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 iPosition = 0;
    TSF32 fVolume   = 0.0f;
    if (ReadVolume(fVolume))
        iPosition = g_TruncToI32(static_cast<TSF64>(fVolume) * 100.0);
    // The flag covers the range calls as well as SetPos and must be cleared afterwards, or the
    // player's own moves would be ignored too.
    m_bRefreshing = TSTrue;
    SetRangeMin(0);
    SetRangeMax(100);
    SetPos(iPosition);
    m_bRefreshing = TSFalse;
    // The label is written here because MsgProcW returns before its own label update while the
    // flag is set.
    SetBuddyText(g_OptionPercentText(GetPos(), TSFalse));
    return TSFalse;
}

LRESULT gCAudioVolumeTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!g_IsOptionScroll(a_u32Message))
        return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // Still answers 1, so a move caused by the refresh is consumed without being applied.
    if (m_bRefreshing)
        return 1;
    TSF32 const fValue = static_cast<TSF32>(g_OptionScrollPosition(a_wParam)) * 0.01f;
    ApplyVolume(fValue);
    SetBuddyText(g_OptionPercentText(GetPos(), TSFalse));
    return 1;
}
