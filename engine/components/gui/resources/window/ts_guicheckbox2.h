#ifndef TS_GUICHECKBOX2_H_INCLUDED
#define TS_GUICHECKBOX2_H_INCLUDED

// eCGuiCheckBox2: a button of kind 2 (two states, set by the program) whose
// box images are element 8 of the window: the module draws the image at
// visual state + 4 x check state, so the unchecked, checked and
// indeterminate boxes are states 0, 4 and 8. The module steps the check
// state 0 -> 1 -> 2 -> 0 on every click, whatever the check-box kind.

#include "engine/components/gui/resources/window/ts_guibutton2.h"

class ENGINE_EXPORT eCGuiCheckBox2 : public eCGuiButton2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiCheckBox2, eCGuiButton2)

public:
    enum eEBox : TSI32
    {
        eEBox_Unchecked     = 0,
        eEBox_Checked       = 1,
        eEBox_Indeterminate = 2,
        eEBox_Count         = 3
    };

    eCGuiCheckBox2();
    eCGuiCheckBox2(eCGuiCheckBox2 const & a_Source);
    eCGuiCheckBox2 & operator=(eCGuiCheckBox2 const & a_Source);
    ~eCGuiCheckBox2() override;

public:
    // The window base's elements only (no standard face).
    void InitElements() override;

    // The box images, read from element 8 of the window.
    bCString GetImgBoxUnchecked() const { return GetBox(eEBox_Unchecked); }
    bCString GetImgBoxChecked() const { return GetBox(eEBox_Checked); }
    bCString GetImgBoxIndeterminate() const { return GetBox(eEBox_Indeterminate); }
    void     SetImgBoxUnchecked(bCString const & a_strName) { SetBox(eEBox_Unchecked, a_strName); }
    void     SetImgBoxChecked(bCString const & a_strName) { SetBox(eEBox_Checked, a_strName); }
    void     SetImgBoxIndeterminate(bCString const & a_strName) { SetBox(eEBox_Indeterminate, a_strName); }
    bCString GetBox(eEBox a_enuBox) const;
    void     SetBox(eEBox a_enuBox, bCString const & a_strName);
    eCGuiBitmapProxy2 const & GetBoxHolder(eEBox a_enuBox) const;

private:
    eCGuiBitmapProxy2 m_aBoxes[eEBox_Count];
};

#endif
