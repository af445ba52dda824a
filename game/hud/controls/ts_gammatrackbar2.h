#ifndef TS_GAMMATRACKBAR2_H_INCLUDED
#define TS_GAMMATRACKBAR2_H_INCLUDED

// gCGammaTrackbar2: one component of the screen's gamma ramp (brightness,
// contrast, red, green or blue) as a slider from -100 to 100. Each showing
// of its page reads the mixer's value (position: value x 100, truncated);
// each move stores position x 0.01 under the component's key in "options:"
// and then gives it to the mixer, so the key is kept even when the mixer
// has no device. The buddy label shows "<+position>%". The thumb moves of
// a refresh itself apply nothing.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCGammaTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCGammaTrackbar2, eCGuiTrackBar2)

public:
    gCGammaTrackbar2();
    ~gCGammaTrackbar2() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    TSBool ReadGamma(TSF32 & a_fValue) const;
    TSBool ApplyGamma(TSF32 a_fValue);

    bTPropertyContainer<gEGammaRamp> const & GetGammaRamp() const { return m_enuGammaRamp; }
    void                                     SetGammaRamp(gEGammaRamp a_enuRamp) { m_enuGammaRamp = a_enuRamp; }

private:
    bTPropertyContainer<gEGammaRamp> m_enuGammaRamp;
    // Set while a refresh moves the thumb (see the volume slider).
    TSBool m_bRefreshing = TSFalse;
};

#endif
