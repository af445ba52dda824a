/*
 * Runs a radio button by switching bits in its window's style, and holds the bitmaps of its
 * circle. PushLike and Auto are not stored in the object, so without a window they read false and
 * setting them has no effect. SetCircle puts a name into a holder and passes the resulting bitmap
 * to the window; GetCircle reads through the window base, GetCircleHolder from the object.
 */
#include "engine/components/gui/resources/window/ts_guiradiobutton2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSI32 s_iRadioCircleElement = 11;
    // In binary, kind 4 is 0100 and kind 9 is 1001. They share no bit, so SetAuto can set one and
    // clear the other independently.
    constexpr TSU32 s_u32RadioKind        = 4;
    constexpr TSU32 s_u32RadioAutoBits    = 9;
    constexpr TSU32 s_u32RadioProgramBit  = 4;
    constexpr TSU32 s_u32RadioPushLike    = 0x1000;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiRadioButton2, eCGuiButton2)
{
    typedef eCGuiRadioButton2 R;
    TS_PROPERTY_FUNC(R, GetPushLike, SetPushLike, "PushLike", "State", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(R, GetAuto, SetAuto, "Auto", "State", "", bEPropertyType_Default, 0);
    // A radio button is checked or not: its check state has no name for 2.
    TS_PROPERTY_FUNC(R, GetCheckState, SetCheckState, "CheckState", "State", "", bEPropertyType_Default, 0)
        .AddEnumValue("eECheckState_Unchecked", eECheckState_Unchecked)
        .AddEnumValue("eECheckState_Checked", eECheckState_Checked);
#define TS_GUIRADIOBUTTON2_IMAGE(NAME)                                                                                 \
    TS_PROPERTY_FUNC_CONV(R, GetImg##NAME, SetImg##NAME, eCGuiBitmapTypeConverter, "Img" #NAME, "Images.RadioButton",  \
                          "", bEPropertyType_Default, 0)
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioNormal);
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioHot);
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioPushed);
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioDisabled);
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioNormal);
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioHot);
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioPushed);
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioDisabled);
#undef TS_GUIRADIOBUTTON2_IMAGE
}

eCGuiRadioButton2::eCGuiRadioButton2() : eCGuiButton2(s_u32RadioKind) {}

eCGuiRadioButton2::eCGuiRadioButton2(eCGuiRadioButton2 const & a_Source) : eCGuiButton2(a_Source, s_u32RadioKind)
{
    // Only the circle holders are copied here; PushLike and Auto live in the source's window.
    for (TSI32 i = 0; i < eECircle_Count; ++i)
        m_aCircles[i] = a_Source.m_aCircles[i];
}

eCGuiRadioButton2 & eCGuiRadioButton2::operator=(eCGuiRadioButton2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiButton2::operator=(a_Source);
    for (TSI32 i = 0; i < eECircle_Count; ++i)
        m_aCircles[i] = a_Source.m_aCircles[i];
    return *this;
}

eCGuiRadioButton2::~eCGuiRadioButton2() = default;

void eCGuiRadioButton2::InitElements()
{
    // Names the window base on purpose, which skips the version of eCGuiButton2, the direct base.
    eCGuiWindow2::InitElements();
}

TSBool eCGuiRadioButton2::GetPushLike() const
{
    return IsWindow() && (GetWnd()->GetStyle() & s_u32RadioPushLike) != 0;
}

void eCGuiRadioButton2::SetPushLike(TSBool const & a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(s_u32RadioPushLike, a_bOn);
}

TSBool eCGuiRadioButton2::GetAuto() const
{
    // Compares with the whole mask because 9 is two bits: a style holding just 1 or 8 would pass a
    // test for non-zero. Kind 4 gives 4 & 9 = 0.
    return IsWindow() && (GetWnd()->GetStyle() & s_u32RadioAutoBits) == s_u32RadioAutoBits;
}

void eCGuiRadioButton2::SetAuto(TSBool const & a_bOn)
{
    if (!IsWindow())
        return;
    // Both steps through the style: 4 | 9 then without 4 gives 9; without 9
    // then with 4 gives 4.
    GetWnd()->EnableStyle(s_u32RadioAutoBits, a_bOn);
    // Takes the opposite value, since exactly one of the kinds may remain. After the first step
    // alone the bits stand at 13 (on) or 0 (off). Repeating a call changes nothing: 9 | 9 without
    // 4 is still 9.
    GetWnd()->EnableStyle(s_u32RadioProgramBit, !a_bOn);
}

bCString eCGuiRadioButton2::GetCircle(eECircle a_enuCircle) const
{
    if (a_enuCircle < 0 || a_enuCircle >= eECircle_Count)
        return bCString();
    // The enum value is itself the state index, with no table between: eECircle_CheckHot is 5,
    // which is 4 for checked plus 1 for hot. Renumbering the enum would move the images.
    return GetImage(s_iRadioCircleElement, a_enuCircle);
}

void eCGuiRadioButton2::SetCircle(eECircle a_enuCircle, bCString const & a_strName)
{
    if (a_enuCircle < 0 || a_enuCircle >= eECircle_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aCircles[a_enuCircle];
    // Must precede GetBitmap, which is to answer for the new name.
    Holder.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = Holder.GetBitmap();
    SetImage(s_iRadioCircleElement, a_enuCircle, pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

eCGuiBitmapProxy2 const & eCGuiRadioButton2::GetCircleHolder(eECircle a_enuCircle) const
{
    // A reference has to refer to some holder, so an index out of range gets the unchecked normal
    // one, and the caller cannot tell the difference. The reference is good only as long as the
    // button lives.
    return m_aCircles[a_enuCircle >= 0 && a_enuCircle < eECircle_Count ? a_enuCircle : eECircle_UncheckNormal];
}
