#ifndef TS_GAMMASCROLLBAR2_H_INCLUDED
#define TS_GAMMASCROLLBAR2_H_INCLUDED

// gCGammaScrollBar2: the scroll-bar twin of the gamma slider on a finer
// scale: the thumb from -100 to 100 covers the values -0.2 to 0.2
// (position x 0.002; a refresh puts the thumb at value x 499.99997, the
// single-precision 1/0.002). The label shows the thumb position, not the
// value. Each scroll notification goes on to the scroll bar afterwards.

#include "engine/components/gui/resources/window/ts_guiscrollbar2.h"
#include "game/hud/controls/ts_optionsettings.h"

class GAME_EXPORT gCGammaScrollBar2 : public eCGuiScrollBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCGammaScrollBar2, eCGuiScrollBar2)

public:
    gCGammaScrollBar2();
    ~gCGammaScrollBar2() override;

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
};

#endif
