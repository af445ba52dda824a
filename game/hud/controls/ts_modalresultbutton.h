#ifndef TS_MODALRESULTBUTTON_H_INCLUDED
#define TS_MODALRESULTBUTTON_H_INCLUDED

// gCModalResultButton: the push button of the HUD's modal dialogs. Each
// opening of its dialog through DoModal (0x8003) sets the caption from
// "LocString"; a click ends the modal loop with "Result". The loop ended is
// the outermost window of the chain of HUD dialogs above the button's
// parent, or the parent itself when it lies in no dialog: a button in a
// panel of a dialog ends the dialog, one in a panel inside another panel
// ends only the inner panel's (idle) loop.

#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCModalResultButton : public eCGuiPushButton2
{
    TS_DECLARE_PROPERTYOBJECT(gCModalResultButton, eCGuiPushButton2)

public:
    gCModalResultButton();
    ~gCModalResultButton() override;

public:
    // The empty key and result 0, then the button's defaults.
    bEResult PostInitializeProperties() override;
    TSBool   OnWndCmd(TSU16 a_u16Code) override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    // The window a click ends; null without a parent.
    eCGuiWindow2 * GetModalTarget() const;

    eCLocString const & GetLocString() const { return m_LocString; }
    void                SetLocString(eCLocString const & a_LocString) { m_LocString = a_LocString; }
    TSI32               GetResult() const { return m_iResult; }
    void                SetResult(TSI32 a_iResult) { m_iResult = a_iResult; }

private:
    eCLocString m_LocString;
    TSI32       m_iResult = 0;
};

#endif
