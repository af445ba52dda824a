#ifndef TS_FILTERBUTTON_H_INCLUDED
#define TS_FILTERBUTTON_H_INCLUDED

// gCFilterButton: a radio button on a HUD page that, when clicked, puts its
// set of filter scripts into the filter slots of the controls in its scope,
// and that shows itself checked while its whole set is in effect (checked
// afresh each time its page is shown). It knows no control: each filter
// goes down the scope's window tree as a game message and the first
// control holding a slot of the filter's type takes it. The scope is the
// button's parent, or the outermost of an unbroken chain of panels above.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiradiobutton2.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game_export.h"

class GAME_EXPORT gCFilterButton : public eCGuiRadioButton2
{
    TS_DECLARE_PROPERTYOBJECT(gCFilterButton, eCGuiRadioButton2)

public:
    gCFilterButton();
    gCFilterButton(gCFilterButton const &)             = delete;
    gCFilterButton & operator=(gCFilterButton const &) = delete;
    ~gCFilterButton() override;

public:
    // No overlay image; then the button's defaults.
    bEResult PostInitializeProperties() override;
    // A click sends every filter to the scope, then the button's own
    // handling.
    TSBool OnWndCmd(TSU16 a_u16Code) override;
    // A page shown: checked when every filter is in effect (no filters:
    // checked); the caption stays. Not consumed.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // After the paint, a checked button draws its overlay over the client
    // area.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The window the filters are sent to; null without a parent.
    eCGuiWindow2 * GetFilterScope() const;

    bTObjArray<gCGUIFilter> const & GetFilters() const { return m_arrFilters; }
    bTObjArray<gCGUIFilter> &       AccessFilters() { return m_arrFilters; }
    eCGuiBitmapProxy2 const &       GetImgFilterActive() const { return m_ImgFilterActive; }
    eCGuiBitmapProxy2 &             AccessImgFilterActive() { return m_ImgFilterActive; }

private:
    void UpdateCheckState();

    bTObjArray<gCGUIFilter> m_arrFilters;
    eCGuiBitmapProxy2       m_ImgFilterActive;
};

#endif
