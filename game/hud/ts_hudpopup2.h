#ifndef TS_HUDPOPUP2_H_INCLUDED
#define TS_HUDPOPUP2_H_INCLUDED

// gCHudPopUp2: a tooltip window of the HUD, a small window document with
// controls that fills itself from what the control under the mouse says
// about itself. When its tooltip is to be placed it asks its tooltip for
// the current tool, asks that tool's window for its tooltip data, offers
// the data to its controls (0x8016; they show or hide themselves), lets the
// data go, and shows itself next to the tool when a direct child is
// visible; otherwise the tooltip is popped, never shown empty.

#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"
#include "game_export.h"

class GAME_EXPORT gCHudPopUp2 : public eCGuiToolTipCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCHudPopUp2, eCGuiToolTipCtrl2)

public:
    gCHudPopUp2();
    ~gCHudPopUp2() override;

public:
    static gCHudPopUp2 * LoadRaw(bCString const & a_strPath);
    static gCHudPopUp2 * LoadBinary(bCIStream & a_Stream);

    // "DefaultTip" false, then the base's.
    bEResult PostInitializeProperties() override;
    TSBool   IsDefaultTip() const override;
    void     OnPopUp() override;
    // Fills and shows the pop-up or pops the tooltip; a_bShow may come back
    // false from the tool's window, which then placed it itself.
    void OnTrack(TSBool & a_bShow) override;

    TSBool   GetDefaultTip() const { return m_bDefaultTip; }
    TSBool & AccessDefaultTip() { return m_bDefaultTip; }
    void     SetDefaultTip(TSBool const & a_bDefault);

protected:
    // The engine window of the tooltip's current tool; null when there is
    // none or it is no engine window.
    virtual eCGuiWindow2 * GetCurrentToolWindow();

private:
    TSBool m_bDefaultTip = TSFalse;
};

#endif
