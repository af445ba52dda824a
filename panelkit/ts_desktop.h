#ifndef TS_DESKTOP_H_INCLUDED
#define TS_DESKTOP_H_INCLUDED

// CRKDesktop: the root window of the module's tree, class "Desktop", a frame
// without border, caption or scroll bars. Its client area is the module's
// screen. Its client background (element 15) is filled with the system
// colour COLOR_BACKGROUND; it paints that background and its children and
// draws no frame and no window background.

#include "panelkit/ts_frame.h"

class CRKDesktop : public CRKFrame
{
public:
    CRKWndClass * GetWndClass() override;
    void          InitDefaultLook() override;
    void          OnPaintFrame(IRKGuiDC2 *) override {}
    void          OnPaintBackground(IRKGuiDC2 *) override {}
};

#endif
