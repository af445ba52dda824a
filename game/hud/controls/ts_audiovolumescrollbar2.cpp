/*
 * Converts a channel group's volume to a thumb position from 0 to 100 and back. Showing the page
 * reads the volume into the bar, and a scroll notification writes it out; both use the group held
 * in m_enuAudioChannelGroup.
 */
#include "game/hud/controls/ts_audiovolumescrollbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAudioVolumeScrollBar2, eCGuiScrollBar2)
{
    bTPropertyContainer<eEAudioChannelGroup>::SetDefault(eEAudioChannelGroup_Master);
    g_AddOptionChannelGroupNames(TS_PROPERTY_MEMBER(gCAudioVolumeScrollBar2, m_enuAudioChannelGroup,
                                                    "AudioChannelGroup", "", "", bEPropertyType_Category, 0));
}

gCAudioVolumeScrollBar2::gCAudioVolumeScrollBar2()
{
    m_enuAudioChannelGroup = eEAudioChannelGroup_Master;
}

gCAudioVolumeScrollBar2::~gCAudioVolumeScrollBar2() = default;

bEResult gCAudioVolumeScrollBar2::PostInitializeProperties()
{
    m_enuAudioChannelGroup = eEAudioChannelGroup_Master;
    return eCGuiScrollBar2::PostInitializeProperties();
}

TSBool gCAudioVolumeScrollBar2::ReadVolume(TSF32 & a_fVolume) const
{
    return g_OptionReadVolume(static_cast<TSI32>(m_enuAudioChannelGroup.GetValue()), a_fVolume);
}

TSBool gCAudioVolumeScrollBar2::ApplyVolume(TSF32 a_fVolume)
{
    // The last argument is the one difference from the slider's call, which passes TSFalse; it
    // extends the minimum level to every group.
    return g_OptionApplyVolume(static_cast<TSI32>(m_enuAudioChannelGroup.GetValue()), a_fVolume, TSTrue);
}

TSBool gCAudioVolumeScrollBar2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageShown)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 iPosition = 0;
    TSF32 fVolume   = 0.0f;
    // A failed read leaves the thumb at 0. The fraction is cut off: a volume of 0.505 gives
    // position 50.
    if (ReadVolume(fVolume))
        iPosition = g_TruncToI32(static_cast<TSF64>(fVolume) * 100.0);
    SetRangeMin(0);
    SetRangeMax(100);
    SetPos(iPosition);
    SetBuddyText(g_OptionPercentText(GetPos(), TSFalse));
    return TSFalse;
}

LRESULT gCAudioVolumeScrollBar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (g_IsOptionScroll(a_u32Message))
    {
        // The position is taken from the message, as the base handles the notification only
        // afterwards. Position 40 applies a volume of 0.4.
        ApplyVolume(static_cast<TSF32>(g_OptionScrollPosition(a_wParam)) * 0.01f);
        SetBuddyText(g_OptionPercentText(GetPos(), TSFalse));
    }
    return eCGuiScrollBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
