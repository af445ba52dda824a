#ifndef TS_PAGECLOSEBUTTON_H_INCLUDED
#define TS_PAGECLOSEBUTTON_H_INCLUDED

// gCPageCloseButton: the close button of HUD screens. A click sends the
// close message to the outermost engine window above the button (for a
// button on a HUD page, the page), which decides what closing means.

#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "game_export.h"

class GAME_EXPORT gCPageCloseButton : public eCGuiPushButton2
{
    TS_DECLARE_PROPERTYOBJECT(gCPageCloseButton, eCGuiPushButton2)

public:
    gCPageCloseButton();
    ~gCPageCloseButton() override;

public:
    TSBool OnWndCmd(TSU16 a_u16Code) override;

    // The window a click closes; null without a parent.
    eCGuiWindow2 * GetCloseTarget() const;
};

#endif
