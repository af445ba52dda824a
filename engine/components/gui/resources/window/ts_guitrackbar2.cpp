/*
 * Binds the track bar's settings to the property system and carries them between the object and
 * its slider window. Numbers pass through GetSliderCtrl and switches through GetTrackStyle and
 * SetTrackStyle, so these settings need a window before they can be stored. The tic frequency,
 * label ID and bitmap holders are members instead and outlast a missing window. In the other
 * direction, scroll messages reach OnWndMsg, which turns the position into text and finds the
 * label through TrackBuddy, the same look-up SetBuddyText uses.
 */
#include "engine/components/gui/resources/window/ts_guitrackbar2.h"

#include <cstdio>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSU32 s_u32TrackAutoTics    = 0x0001;
    constexpr TSU32 s_u32TrackVertical    = 0x0002;
    constexpr TSU32 s_u32TrackTicLeft     = 0x0004;
    constexpr TSU32 s_u32TrackTicBoth     = 0x0008;
    // Covers both tic side bits, 0x04 | 0x08, so that the side is read and replaced as one field.
    constexpr TSU32 s_u32TrackTicMask     = 0x000C;
    constexpr TSU32 s_u32TrackNoTics      = 0x0010;
    constexpr TSU32 s_u32TrackFixedLength = 0x0040;
    constexpr TSU32 s_u32TrackNoThumb     = 0x0080;
    constexpr TSU32 s_u32TrackReversed    = 0x0200;
    constexpr TSU32 s_u32TrackDownIsLeft  = 0x0400;
    constexpr TSU32 s_u32TrackHScroll     = 0x114;
    constexpr TSU32 s_u32TrackVScroll     = 0x115;

    // Indexed by eEImage, so the order must follow that enum. Horizontal images sit on the even
    // window elements and vertical ones on the odd: eEImage_HorzTic (3) gives element 14,
    // eEImage_VertThumb (4) gives 9.
    constexpr TSI32 s_aTrackImageElements[eCGuiTrackBar2::eEImage_Count] = {8, 10, 12, 14, 9, 11, 13, 15};

    // The buddy label: the sibling with the label ID; null when any step is
    // missing.
    CFXWnd * TrackBuddy(CFXWnd * a_pWnd, TSU16 a_u16LabelID)
    {
        // The ID 0xFFFF is turned away before the look-up because it means "no label"; a sibling
        // that really has this control ID can therefore not serve as buddy.
        if (!a_pWnd || !a_pWnd->IsWindow() || a_u16LabelID == eCGuiTrackBar2::ms_u16NoLabel)
            return nullptr;
        CFXWnd * pParent = a_pWnd->GetParent();
        return pParent ? pParent->GetDlgItem(a_u16LabelID) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiTrackBar2, eCGuiWindow2)
{
    typedef eCGuiTrackBar2 T;
    // The side is one property with three named values, although the window stores it as two style
    // bits; GetTicSide and SetTicSide translate between the two.
    TS_PROPERTY_FUNC(T, GetTicSide, SetTicSide, "TicSide", "Tics", "", bEPropertyType_Default, 0)
        .AddEnumValue("eETicSide_Right", eETicSide_Right)
        .AddEnumValue("eETicSide_Left", eETicSide_Left)
        .AddEnumValue("eETicSide_Both", eETicSide_Both);
    // Bound to the member itself, unlike its neighbours, which go through getter and setter
    // functions. The value is thus there with or without a window.
    TS_PROPERTY_MEMBER(T, m_u16LabelID, "LabelID", "Buddy", "", bEPropertyType_Category, 0);
    TS_PROPERTY_FUNC(T, GetPos, SetPos, "Pos", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetRangeMin, SetRangeMin, "RangeMin", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetRangeMax, SetRangeMax, "RangeMax", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetLineSize, SetLineSize, "LineSize", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetPageSize, SetPageSize, "PageSize", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetSelStart, SetSelStart, "SelStart", "Selection", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetSelEnd, SetSelEnd, "SelEnd", "Selection", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetThumbLength, SetThumbLength, "ThumbLength", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetTicFreq, SetTicFreq, "TicFreq", "Tics", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetAutoTics, SetAutoTics, "AutoTics", "Tics", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetNoTics, SetNoTics, "NoTics", "Tics", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetFixedLength, SetFixedLength, "FixedLength", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetNoThumb, SetNoThumb, "NoThumb", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetVertical, SetVertical, "Vertical", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetDownIsLeft, SetDownIsLeft, "DownIsLeft", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetReversed, SetReversed, "Reversed", "Input", "", bEPropertyType_Default, 0);
// Builds the property name and both accessor names from one word: HorzThumb becomes "ImgHorzThumb"
// with GetImgHorzThumb and SetImgHorzThumb. Renaming an image here also changes its property name.
#define TS_GUITRACKBAR2_IMAGE(NAME, CATEGORY)                                                                          \
    TS_PROPERTY_FUNC_CONV(T, GetImg##NAME, SetImg##NAME, eCGuiBitmapTypeConverter, "Img" #NAME, CATEGORY, "",          \
                          bEPropertyType_Default, 0)
    TS_GUITRACKBAR2_IMAGE(HorzThumb, "Images.TrackBar.Horizontal");
    TS_GUITRACKBAR2_IMAGE(HorzChannel, "Images.TrackBar.Horizontal");
    TS_GUITRACKBAR2_IMAGE(HorzSelRange, "Images.TrackBar.Horizontal");
    TS_GUITRACKBAR2_IMAGE(HorzTic, "Images.TrackBar.Horizontal");
    TS_GUITRACKBAR2_IMAGE(VertThumb, "Images.TrackBar.Vertical");
    TS_GUITRACKBAR2_IMAGE(VertChannel, "Images.TrackBar.Vertical");
    TS_GUITRACKBAR2_IMAGE(VertSelRange, "Images.TrackBar.Vertical");
    TS_GUITRACKBAR2_IMAGE(VertTic, "Images.TrackBar.Vertical");
#undef TS_GUITRACKBAR2_IMAGE
}

eCGuiTrackBar2::eCGuiTrackBar2() : eCGuiWindow2(eEGuiWindowHost_TrackBar) {}

// Copies just the state this class holds itself. Position, range and styles are not among its
// members, so nothing here carries them over.
eCGuiTrackBar2::eCGuiTrackBar2(eCGuiTrackBar2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_TrackBar), m_iTicFreq(a_Source.m_iTicFreq),
      m_u16LabelID(a_Source.m_u16LabelID)
{
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
}

eCGuiTrackBar2 & eCGuiTrackBar2::operator=(eCGuiTrackBar2 const & a_Source)
{
    // Self-assignment ends here, before the base and the bitmap holders are assigned from
    // themselves.
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    m_iTicFreq   = a_Source.m_iTicFreq;
    m_u16LabelID = a_Source.m_u16LabelID;
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
    return *this;
}

eCGuiTrackBar2::~eCGuiTrackBar2() = default;

TSBool eCGuiTrackBar2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // The record below keeps a bare pointer to this text, so the string must be a named local that
    // lives until CreateWindowExW has returned.
    bCUnicodeString const strName(a_strName);
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"TrackBar";
    Record.lpszName   = strName.GetText();
    Record.style      = WS_VISIBLE;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 100;
    Record.cy         = 60;
    Record.hwndParent = a_pParent;
    // For a child window the menu field carries the control ID. The integer is widened to pointer
    // size first so that the cast to a pointer is well formed.
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0xFFFF));
    return CreateWindowExW(Record);
}

// The class name appears three times, in Create, here and in GetWndClassName; keep the three the
// same.
bCUnicodeString eCGuiTrackBar2::GetWindowClass() const
{
    return bCUnicodeString(u"TrackBar");
}

TSWChar const * eCGuiTrackBar2::GetWndClassName() const
{
    return u"TrackBar";
}

void eCGuiTrackBar2::InitElements()
{
    eCGuiWindow2::InitElements();
}

bEResult eCGuiTrackBar2::PostInitializeProperties()
{
    // Set again although the member has this initial value, because binding may have replaced it.
    // An ID of 0 would count as a real label and make TrackBuddy search for a sibling numbered 0.
    m_u16LabelID = ms_u16NoLabel;
    // Binding gave the tic frequency the integers' default through its
    // setter; no frequency has been set yet.
    m_iTicFreq = -1;
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool eCGuiTrackBar2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message != s_u32TrackHScroll && a_u32Message != s_u32TrackVScroll)
        return eCGuiWindow2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
    // The caller may pass no place for the result; the message is still handled.
    if (a_pResult)
        *a_pResult = 0;
    if (CFXWnd * pBuddy = TrackBuddy(GetWnd(), m_u16LabelID))
    {
        // The position travels in the high word, signed.
        TSI16 const i16Position = static_cast<TSI16>(static_cast<TSU16>((static_cast<std::uintptr_t>(a_wParam) >> 16)));
        // Example: a high word of 0xFFFB becomes -5 through the signed 16-bit cast and shows as
        // "-5". The longest text, "-32768", takes seven characters with its terminator, so 16 are
        // enough.
        char        acText[16];
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(i16Position));
        pBuddy->SetWindowTextW(bCUnicodeString(acText));
    }
    // Reported as handled even when no buddy was found, so the window base does not see scroll
    // messages.
    return TSTrue;
}

void eCGuiTrackBar2::SetBuddyText(bCUnicodeString const & a_strText)
{
    if (!IsWindow())
        return;
    if (CFXWnd * pBuddy = TrackBuddy(GetWnd(), m_u16LabelID))
        pBuddy->SetWindowTextW(a_strText);
}

CFXSliderCtrl * eCGuiTrackBar2::GetSliderCtrl() const
{
    // The window check comes first, so callers need to test just this one pointer before they use
    // the slider.
    return IsWindow() ? GetWndAs<CFXSliderCtrl>() : nullptr;
}

// Generates a getter and setter pair that forwards to the slider method of the same name. Nothing
// is cached: a value set before the window exists is dropped, and the getter then answers 0.
#define TS_GUITRACKBAR2_INT(NAME)                                                                                      \
    TSI32 eCGuiTrackBar2::Get##NAME() const                                                                            \
    {                                                                                                                  \
        CFXSliderCtrl * pSlider = GetSliderCtrl();                                                                     \
        return pSlider ? pSlider->Get##NAME() : 0;                                                                     \
    }                                                                                                                  \
    void eCGuiTrackBar2::Set##NAME(TSI32 const & a_iValue)                                                             \
    {                                                                                                                  \
        if (CFXSliderCtrl * pSlider = GetSliderCtrl())                                                                 \
            pSlider->Set##NAME(a_iValue);                                                                              \
    }
TS_GUITRACKBAR2_INT(Pos)
TS_GUITRACKBAR2_INT(RangeMin)
TS_GUITRACKBAR2_INT(RangeMax)
TS_GUITRACKBAR2_INT(LineSize)
TS_GUITRACKBAR2_INT(PageSize)
TS_GUITRACKBAR2_INT(SelStart)
TS_GUITRACKBAR2_INT(SelEnd)
#undef TS_GUITRACKBAR2_INT

TSI32 eCGuiTrackBar2::GetThumbLength() const
{
    // Unless the length is fixed the window sizes the thumb from its thumb
    // element. A document is read into a new window, which keeps its own
    // length until it is fixed: without a window the length is that one.
    CFXSliderCtrl * pSlider = GetSliderCtrl();
    return pSlider ? pSlider->GetThumbLength() : ms_iDefaultThumbLength;
}

void eCGuiTrackBar2::SetThumbLength(TSI32 const & a_iLength)
{
    // No copy is kept, in contrast to SetTicFreq: without a window the length given is lost and
    // GetThumbLength goes on answering the default.
    if (CFXSliderCtrl * pSlider = GetSliderCtrl())
        pSlider->SetThumbLength(a_iLength);
}

void eCGuiTrackBar2::SetTicFreq(TSI32 const & a_iFreq)
{
    if (CFXSliderCtrl * pSlider = GetSliderCtrl())
        pSlider->SetTicFreq(a_iFreq);
    // Stored outside the window test, since GetTicFreq reads this member and never the window.
    m_iTicFreq = a_iFreq;
}

// The callers pass single bits. The tic side needs two bits looked at together and so has its own
// accessors.
TSBool eCGuiTrackBar2::GetTrackStyle(TSU32 a_u32Bit) const
{
    return IsWindow() && GetWnd()->HasStyle(a_u32Bit);
}

void eCGuiTrackBar2::SetTrackStyle(TSU32 a_u32Bit, TSBool a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(a_u32Bit, a_bOn);
}

// Generates the pair for one on/off switch from its name and style bit. The style word of the
// window is the sole store, so a switch set without a window is not remembered.
#define TS_GUITRACKBAR2_STYLE(NAME, BIT)                                                                               \
    TSBool eCGuiTrackBar2::Get##NAME() const                                                                           \
    {                                                                                                                  \
        return GetTrackStyle(BIT);                                                                                     \
    }                                                                                                                  \
    void eCGuiTrackBar2::Set##NAME(TSBool const & a_bOn)                                                               \
    {                                                                                                                  \
        SetTrackStyle(BIT, a_bOn);                                                                                     \
    }
TS_GUITRACKBAR2_STYLE(AutoTics, s_u32TrackAutoTics)
TS_GUITRACKBAR2_STYLE(NoTics, s_u32TrackNoTics)
TS_GUITRACKBAR2_STYLE(FixedLength, s_u32TrackFixedLength)
TS_GUITRACKBAR2_STYLE(NoThumb, s_u32TrackNoThumb)
TS_GUITRACKBAR2_STYLE(Vertical, s_u32TrackVertical)
TS_GUITRACKBAR2_STYLE(DownIsLeft, s_u32TrackDownIsLeft)
TS_GUITRACKBAR2_STYLE(Reversed, s_u32TrackReversed)
#undef TS_GUITRACKBAR2_STYLE

bTPropertyContainer<eETicSide> eCGuiTrackBar2::GetTicSide() const
{
    bTPropertyContainer<eETicSide> enuSide;
    // Right has no bit of its own. It is set up front and stays the answer when there is no
    // window, or when the masked bits match neither Left nor Both.
    enuSide = eETicSide_Right;
    if (!IsWindow())
        return enuSide;
    // Masking removes the unrelated switches: a vertical bar with tics on both sides has 0x0A in
    // these bits, and 0x0A & 0x0C leaves 0x08, which is Both.
    TSU32 const u32Bits = GetWnd()->GetStyle() & s_u32TrackTicMask;
    if (u32Bits == s_u32TrackTicLeft)
        enuSide = eETicSide_Left;
    else if (u32Bits == s_u32TrackTicBoth)
        enuSide = eETicSide_Both;
    return enuSide;
}

void eCGuiTrackBar2::SetTicSide(bTPropertyContainer<eETicSide> const & a_enuSide)
{
    if (!IsWindow())
        return;
    eETicSide const enuSide = a_enuSide;
    TSU32 const     u32Add  = enuSide == eETicSide_Left   ? s_u32TrackTicLeft
                              : enuSide == eETicSide_Both ? s_u32TrackTicBoth
                                                          : 0;
    // The whole mask is cleared as the new bit is added. Going from Both to Left by adding alone
    // would leave 0x0C, which GetTicSide reads as Right.
    GetWnd()->ModifyStyle(s_u32TrackTicMask, u32Add, 0);
}

void eCGuiTrackBar2::SetLabelID(TSU16 const & a_u16ID)
{
    // The name must match the one the property is bound under. AccessLabelID hands out the member
    // directly and sends neither notification, so changes that others must hear of belong here.
    NotifyPropertyValueChangedEnterEx("LabelID", TSFalse);
    m_u16LabelID = a_u16ID;
    NotifyPropertyValueChangedExitEx("LabelID", TSFalse);
}

bCString eCGuiTrackBar2::GetImage(eEImage a_enuImage) const
{
    // eEImage_Count is itself a value of the enum, one past the end of the table, hence the upper
    // test includes it.
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return bCString();
    return eCGuiWindow2::GetImage(s_aTrackImageElements[a_enuImage], 0);
}

void eCGuiTrackBar2::SetImage(eEImage a_enuImage, bCString const & a_strName)
{
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return;
    // The member holder keeps the bitmap reference on the object's side. It gets the name first
    // because the bitmap handed to the window is fetched from it; when it yields none, the window
    // element is given null.
    eCGuiBitmapProxy2 & Holder = m_aImages[a_enuImage];
    Holder.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = Holder.GetBitmap();
    eCGuiWindow2::SetImage(s_aTrackImageElements[a_enuImage], 0,
                           pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

bCString eCGuiTrackBar2::GetImageHolderName(eEImage a_enuImage) const
{
    // Reads the name from the object's own holder, whereas GetImage asks the window base for the
    // element. The range test guards the array just as it does there.
    return a_enuImage >= 0 && a_enuImage < eEImage_Count ? m_aImages[a_enuImage].GetName() : bCString();
}
