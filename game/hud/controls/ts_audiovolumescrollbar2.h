#ifndef TS_AUDIOVOLUMESCROLLBAR2_H_INCLUDED
#define TS_AUDIOVOLUMESCROLLBAR2_H_INCLUDED

// gCAudioVolumeScrollBar2: the scroll-bar twin of the volume slider. It
// refreshes and applies as the slider does, but holds every channel group
// (not only the master) at 1/255 or more, and passes each scroll
// notification on to the scroll bar after handling it.

#include "engine/components/gui/resources/window/ts_guiscrollbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCAudioVolumeScrollBar2 : public eCGuiScrollBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCAudioVolumeScrollBar2, eCGuiScrollBar2)

public:
    gCAudioVolumeScrollBar2();
    ~gCAudioVolumeScrollBar2() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    TSBool ReadVolume(TSF32 & a_fVolume) const;
    TSBool ApplyVolume(TSF32 a_fVolume);

    bTPropertyContainer<eEAudioChannelGroup> const & GetAudioChannelGroup() const { return m_enuAudioChannelGroup; }
    void SetAudioChannelGroup(eEAudioChannelGroup a_enuGroup) { m_enuAudioChannelGroup = a_enuGroup; }

private:
    bTPropertyContainer<eEAudioChannelGroup> m_enuAudioChannelGroup;
};

#endif
