#ifndef TS_MOUSESENSITIVITYTRACKBAR2_H_INCLUDED
#define TS_MOUSESENSITIVITYTRACKBAR2_H_INCLUDED

// gCMouseSensitivityTrackbar2: the mouse sensitivity of one axis as a
// slider from -100 to 100. The settings refresh reads the stored
// sensitivity s (0 to 1) as s x 2 - 1 and puts the thumb at that x 100,
// truncated; a page step or a drag of the thumb stores
// (position x 0.01) x 0.5 + 0.5. Other scroll codes only move the thumb.
// No service is told: the value is used where the mouse options are read.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCMouseSensitivityTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCMouseSensitivityTrackbar2, eCGuiTrackBar2)

public:
    gCMouseSensitivityTrackbar2();
    ~gCMouseSensitivityTrackbar2() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The value from -1 to 1; false for an axis without a key.
    TSBool ReadSensitivity(TSF32 & a_fValue) const;
    // True in every case; an axis without a key stores nothing.
    TSBool ApplySensitivity(TSF32 a_fValue);

    bTPropertyContainer<gEMouseAxis> const & GetMouseAxis() const { return m_enuMouseAxis; }
    void                                     SetMouseAxis(gEMouseAxis a_enuAxis) { m_enuMouseAxis = a_enuAxis; }

private:
    bTPropertyContainer<gEMouseAxis> m_enuMouseAxis;
};

#endif
