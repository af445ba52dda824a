#ifndef TS_DESKTOP_H_INCLUDED
#define TS_DESKTOP_H_INCLUDED

// CRKDesktop: the root window of the module's tree, class "Desktop". Its
// client area is the module's screen. It carries a frame's seventeen
// elements, of which element 15 (the client background) is filled with the
// system colour COLOR_BACKGROUND; it paints that background and its children
// and draws no frame.

#include "panelkit/ts_wnd.h"

class CRKDesktop : public CRKWnd
{
public:
    static constexpr TSI32 ElementCount     = 17;
    static constexpr TSI32 ClientBackground = 15;

    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    void          InitDefaultLook() override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintFrame(IRKGuiDC2 *) override {}
    void          OnPaintBackground(IRKGuiDC2 *) override {}
};

#endif
