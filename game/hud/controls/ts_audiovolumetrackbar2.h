#ifndef TS_AUDIOVOLUMETRACKBAR2_H_INCLUDED
#define TS_AUDIOVOLUMETRACKBAR2_H_INCLUDED

// gCAudioVolumeTrackbar2: the volume of one channel group as a slider from
// 0 to 100. Each showing of its page reads the group's volume (position:
// volume x 100, truncated); each move of the thumb sets the group's volume
// to position x 0.01 and stores it in "options:" as x 255. Only the master
// group is held at 1/255 or more, so the other groups can be silenced. The
// buddy label shows "<position>%". Every scroll notification is taken here;
// the thumb moves of a refresh itself apply nothing, so that opening the
// page leaves the setting as it was.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCAudioVolumeTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCAudioVolumeTrackbar2, eCGuiTrackBar2)

public:
    gCAudioVolumeTrackbar2();
    ~gCAudioVolumeTrackbar2() override;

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
    // Set while a refresh moves the thumb: the GUI module reports those
    // moves as well, and showing the page must not write the setting back.
    TSBool m_bRefreshing = TSFalse;
};

#endif
