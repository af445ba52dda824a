#ifndef TS_AUDIOSPEAKERTRACKBAR2_H_INCLUDED
#define TS_AUDIOSPEAKERTRACKBAR2_H_INCLUDED

// gCAudioSpeakerTrackbar2: the speaker mode the audio system runs with as a
// thumb from 1 to 7, shown on each settings refresh (2, stereo, without a
// module, a system or a successful query). It only shows: every scroll
// notification is swallowed, so neither the mode nor a setting changes
// and no label is written.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game_export.h"

class GAME_EXPORT gCAudioSpeakerTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCAudioSpeakerTrackbar2, eCGuiTrackBar2)

public:
    gCAudioSpeakerTrackbar2();
    ~gCAudioSpeakerTrackbar2() override;

public:
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
};

#endif
