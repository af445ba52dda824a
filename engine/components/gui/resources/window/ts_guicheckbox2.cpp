/*
 * Adds box images and check-state properties to the button. A box image takes the same path as a
 * face: its name goes into a holder, and the holder's bitmap goes into an element of the window,
 * from which the getter reads the name back. Check state and kind are handled entirely by the base
 * class; here they are only published as properties.
 */
#include "engine/components/gui/resources/window/ts_guicheckbox2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guidevice.h"

namespace
{
    constexpr TSI32 s_iCheckBoxElement = 8;
    constexpr TSU32 s_u32CheckBoxKind  = 2;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiCheckBox2, eCGuiButton2)
{
    typedef eCGuiCheckBox2 C;
    TS_PROPERTY_FUNC(C, GetCheckState, SetCheckState, "CheckState", "State", "", bEPropertyType_Default, 0)
        .AddEnumValue("eECheckState_Unchecked", eECheckState_Unchecked)
        .AddEnumValue("eECheckState_Checked", eECheckState_Checked)
        .AddEnumValue("eECheckState_Indeterminate", eECheckState_Indeterminate);
    // This and the next property rewrite the same four style bits, but each keeps the other's
    // aspect, so their order does not matter: from kind 2, 2 -> 5 -> 6 or 2 -> 3 -> 6.
    TS_PROPERTY_FUNC(C, GetThreeState, SetThreeState, "ThreeState", "State", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(C, GetAuto, SetAuto, "Auto", "State", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(C, GetImgBoxUnchecked, SetImgBoxUnchecked, eCGuiBitmapTypeConverter, "ImgBoxUnchecked",
                          "Images.CheckBox", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(C, GetImgBoxChecked, SetImgBoxChecked, eCGuiBitmapTypeConverter, "ImgBoxChecked",
                          "Images.CheckBox", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(C, GetImgBoxIndeterminate, SetImgBoxIndeterminate, eCGuiBitmapTypeConverter,
                          "ImgBoxIndeterminate", "Images.CheckBox", "", bEPropertyType_Default, 0);
}

eCGuiCheckBox2::eCGuiCheckBox2() : eCGuiButton2(s_u32CheckBoxKind) {}

// The copy starts as kind 2 even if the source's window was switched to another kind.
eCGuiCheckBox2::eCGuiCheckBox2(eCGuiCheckBox2 const & a_Source) : eCGuiButton2(a_Source, s_u32CheckBoxKind)
{
    for (TSI32 i = 0; i < eEBox_Count; ++i)
        m_aBoxes[i] = a_Source.m_aBoxes[i];
}

eCGuiCheckBox2 & eCGuiCheckBox2::operator=(eCGuiCheckBox2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiButton2::operator=(a_Source);
    for (TSI32 i = 0; i < eEBox_Count; ++i)
        m_aBoxes[i] = a_Source.m_aBoxes[i];
    return *this;
}

eCGuiCheckBox2::~eCGuiCheckBox2() = default;

void eCGuiCheckBox2::InitElements()
{
    // Bypasses the button's version, which would put a push face behind the box.
    eCGuiWindow2::InitElements();
}

bCString eCGuiCheckBox2::GetBox(eEBox a_enuBox) const
{
    if (a_enuBox < 0 || a_enuBox >= eEBox_Count)
        return bCString();
    // Each check state owns four consecutive image states, and only the first is used here: box 2
    // is read from state 8.
    return GetImage(s_iCheckBoxElement, 4 * a_enuBox);
}

void eCGuiCheckBox2::SetBox(eEBox a_enuBox, bCString const & a_strName)
{
    if (a_enuBox < 0 || a_enuBox >= eEBox_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aBoxes[a_enuBox];
    // The name comes first, since the bitmap fetched next depends on it.
    Holder.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = Holder.GetBitmap();
    SetImage(s_iCheckBoxElement, 4 * a_enuBox, pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

eCGuiBitmapProxy2 const & eCGuiCheckBox2::GetBoxHolder(eEBox a_enuBox) const
{
    // A bad index falls back to the unchecked box, as a reference cannot be empty.
    return m_aBoxes[a_enuBox >= 0 && a_enuBox < eEBox_Count ? a_enuBox : eEBox_Unchecked];
}
