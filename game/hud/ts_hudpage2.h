#ifndef TS_HUDPAGE2_H_INCLUDED
#define TS_HUDPAGE2_H_INCLUDED

// gCHudPage2: one screen of the HUD, a frame stored as a window document
// whose children are the screen's controls. Beside the frame it has an
// identity (the page value), a page mode it tells its controls about
// (0x804D, new and previous mode, before it stores the new one), control of
// the GUI input while it is shown (each shown page without "DisableInput"
// adds one to the GUI module's input count, each hidden one takes it away)
// and a "PageControl" script that answers the HUD's page messages for it:
// only 0x802D to 0x803A but 0x8031 to 0x8036, with the address of a
// gSHudPageMessage as the script's integer; a result above 0 answers true.
// A page without a valid script answers no page message.

#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class GAME_EXPORT gCHudPage2 : public eCGuiFrame2
{
    TS_DECLARE_PROPERTYOBJECT(gCHudPage2, eCGuiFrame2)

public:
    gCHudPage2();
    ~gCHudPage2() override;

public:
    // A page document (raw or compiled); null for a document of another
    // class (released) or none.
    static gCHudPage2 * LoadRaw(bCString const & a_strPath);
    static gCHudPage2 * LoadBinary(bCIStream & a_Stream);

    // The defaults: no default control, input not disabled, no script,
    // page None, mode None; then the base's.
    bEResult PostInitializeProperties() override;
    // The base's, then the layout.
    void   OnInitialize() override;
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // Size changed: layout; close request: 0x802E to the page itself;
    // shown or hidden: the GUI input on or off (not with "DisableInput"),
    // and the base does not see it.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The first descendant, depth first, with the default control
    // identifier takes the focus; nothing for 0xFFFF or none found. The
    // control found, or null.
    eCGuiWindow2 * FocusDefaultCtrl();

    TSU16                                  GetDefaultCtrlID() const { return m_u16DefaultCtrlID; }
    TSU16 &                                AccessDefaultCtrlID() { return m_u16DefaultCtrlID; }
    void                                   SetDefaultCtrlID(TSU16 const & a_u16ID);
    TSBool                                 GetDisableInput() const { return m_bDisableInput; }
    TSBool &                               AccessDisableInput() { return m_bDisableInput; }
    void                                   SetDisableInput(TSBool const & a_bDisable);
    eCScriptProxyScript const &            GetPageControl() const { return m_PageControl; }
    eCScriptProxyScript &                  AccessPageControl() { return m_PageControl; }
    void                                   SetPageControl(eCScriptProxyScript const & a_Script);
    bTPropertyContainer<gEHudPage> const & GetPageID() const { return m_enuPageID; }
    bTPropertyContainer<gEHudPage> &       AccessPageID() { return m_enuPageID; }
    bTPropertyContainer<gEPageMode>        GetPageMode() const;
    void                                   SetPageMode(bTPropertyContainer<gEPageMode> const & a_enuMode);
    TSI32                                  GetPageModeValue() const { return m_iPageMode; }

protected:
    // Unless input is disabled, the GUI module's input count follows.
    void OnShowWindow(TSBool a_bShow);

private:
    TSU16                          m_u16DefaultCtrlID = 0xFFFF;
    TSBool                         m_bDisableInput    = TSFalse;
    eCScriptProxyScript            m_PageControl;
    bTPropertyContainer<gEHudPage> m_enuPageID;
    // None from the start: a page made through the class registry holds
    // it after its defaults, and a plain construction must agree.
    TSI32 m_iPageMode = gEPageMode_None;
};

#endif
