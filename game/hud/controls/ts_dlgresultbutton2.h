#ifndef TS_DLGRESULTBUTTON2_H_INCLUDED
#define TS_DLGRESULTBUTTON2_H_INCLUDED

// gCDlgResultButton2: the push button of the HUD's modal dialogs. It shows
// its "Caption" (a localised text) and, when clicked, ends the modal loop
// of its parent window with its "DlgResult", which the code that opened
// the dialog receives. The parent must be the window that runs the loop:
// a button inside a panel ends the panel's loop, not the dialog's.

#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCDlgResultButton2 : public eCGuiPushButton2
{
    TS_DECLARE_PROPERTYOBJECT(gCDlgResultButton2, eCGuiPushButton2)

public:
    gCDlgResultButton2();
    gCDlgResultButton2(gCDlgResultButton2 const & a_Source);
    gCDlgResultButton2 & operator=(gCDlgResultButton2 const & a_Source);
    ~gCDlgResultButton2() override;

public:
    // No result (-1) after the base's defaults, as a constructed button.
    bEResult PostInitializeProperties() override;
    // The text follows Caption when the document is read and after every
    // property change, whatever its name.
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // A click (code 0) ends the parent's modal loop with DlgResult; then
    // the button's own handling (the click sound) in every case.
    TSBool OnWndCmd(TSU16 a_u16Code) override;
    // The same without a click: false when the button has no parent.
    bool EndParentModal();

    eCLocString const & GetCaption() const { return m_Caption; }
    void                SetCaption(eCLocString const & a_Caption);
    TSI32               GetDlgResult() const { return m_iDlgResult; }
    void                SetDlgResult(TSI32 a_iResult);

private:
    void ShowCaption();

private:
    eCLocString m_Caption;
    // -1 until a value is stored, as a bound integer property starts.
    TSI32 m_iDlgResult = -1;
};

#endif
