#ifndef TS_SUBTITLETRACKBAR2_H_INCLUDED
#define TS_SUBTITLETRACKBAR2_H_INCLUDED

// gCSubtitleTrackbar2: whether subtitles are forced, as a slider from 0 to
// 1. The settings refresh shows "/Game/Language/ForceSubtitles"; a page
// step or a drag of the thumb stores whether the position is not 0 and has
// the localisation admin take up the language options again, changed or
// not. Other scroll codes only move the thumb.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game_export.h"

class GAME_EXPORT gCSubtitleTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCSubtitleTrackbar2, eCGuiTrackBar2)

public:
    gCSubtitleTrackbar2();
    ~gCSubtitleTrackbar2() override;

public:
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    static TSBool ReadForceSubtitles();
    static void   ApplyForceSubtitles(TSBool a_bForce);
};

#endif
