#ifndef TS_MOUSEINVAXISTRACKBAR2_H_INCLUDED
#define TS_MOUSEINVAXISTRACKBAR2_H_INCLUDED

// gCMouseInvAxisTrackbar2: whether one mouse axis is inverted, as a slider
// from 0 to 1. The settings refresh shows the stored flag; a page step or a
// drag of the thumb stores whether the position is not 0. Other scroll
// codes only move the thumb.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCMouseInvAxisTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCMouseInvAxisTrackbar2, eCGuiTrackBar2)

public:
    gCMouseInvAxisTrackbar2();
    ~gCMouseInvAxisTrackbar2() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // False for an axis without a key.
    TSBool ReadInvertAxis() const;
    void   ApplyInvertAxis(TSBool a_bInvert);

    bTPropertyContainer<gEMouseAxis> const & GetMouseAxis() const { return m_enuMouseAxis; }
    void                                     SetMouseAxis(gEMouseAxis a_enuAxis) { m_enuMouseAxis = a_enuAxis; }

private:
    bTPropertyContainer<gEMouseAxis> m_enuMouseAxis;
};

#endif
