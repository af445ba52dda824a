/*
 * Exposes a "ProgressBar" window as a property object. Numbers and style switches pass straight
 * through to the window, so they need Create to have run first; a value set earlier is dropped. An
 * image takes a longer path: SetImage stores the name in a holder, gets the bitmap from it and
 * hands that to the window under an element and state looked up in a table. Copying and assignment
 * carry the holders over.
 */
#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"

namespace
{
    // The two switches are separate bits of the window's style, so they combine freely: vertical
    // and smooth together are 0x05.
    constexpr TSU32 s_u32ProgressVertical = 0x04;
    constexpr TSU32 s_u32ProgressSmooth   = 0x01;

    // Where each image is drawn: element and state of the window.
    struct SProgressImagePlace
    {
        TSI32 m_iElement;
        TSI32 m_iState;
    };
    // Indexed by eEImage, so the rows must keep the enum's order: eEImage_VertBarLight is 6 and
    // finds {11, 1}, state 1 of the element whose state 0 is the plain vertical bar. An enum value
    // added without a row here still compiles and gets {0, 0}.
    constexpr SProgressImagePlace s_aProgressImagePlaces[eCGuiProgressBar2::eEImage_Count] = {
        {8, 0}, {10, 0}, {10, 1}, {12, 0}, {9, 0}, {11, 0}, {11, 1}, {13, 0},
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiProgressBar2, eCGuiWindow2)
{
    typedef eCGuiProgressBar2 P;
    TS_PROPERTY_FUNC(P, GetPos, SetPos, "Pos", "Settings", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetRangeMin, SetRangeMin, "RangeMin", "Settings", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetRangeMax, SetRangeMax, "RangeMax", "Settings", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetStep, SetStep, "Step", "Settings", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetVertical, SetVertical, "Vertical", "Style", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetSmooth, SetSmooth, "Smooth", "Style", "", bEPropertyType_Default, 0);
// One name yields both accessors and the property: HorzTrack gives GetImgHorzTrack,
// SetImgHorzTrack and "ImgHorzTrack". The header undefines its own macro of this name, which
// leaves it free for this two-parameter form.
#define TS_GUIPROGRESSBAR2_IMAGE(NAME, CATEGORY)                                                                       \
    TS_PROPERTY_FUNC_CONV(P, GetImg##NAME, SetImg##NAME, eCGuiBitmapTypeConverter, "Img" #NAME, CATEGORY, "",          \
                          bEPropertyType_Default, 0)
    TS_GUIPROGRESSBAR2_IMAGE(HorzTrack, "Images.ProgressBar.Horizontal");
    TS_GUIPROGRESSBAR2_IMAGE(HorzBar, "Images.ProgressBar.Horizontal");
    TS_GUIPROGRESSBAR2_IMAGE(HorzBarLight, "Images.ProgressBar.Horizontal");
    TS_GUIPROGRESSBAR2_IMAGE(HorzOverlay, "Images.ProgressBar.Horizontal");
    TS_GUIPROGRESSBAR2_IMAGE(VertTrack, "Images.ProgressBar.Vertical");
    TS_GUIPROGRESSBAR2_IMAGE(VertBar, "Images.ProgressBar.Vertical");
    TS_GUIPROGRESSBAR2_IMAGE(VertBarLight, "Images.ProgressBar.Vertical");
    TS_GUIPROGRESSBAR2_IMAGE(VertOverlay, "Images.ProgressBar.Vertical");
#undef TS_GUIPROGRESSBAR2_IMAGE
}

eCGuiProgressBar2::eCGuiProgressBar2() : eCGuiWindow2(eEGuiWindowHost_ProgressBar) {}

eCGuiProgressBar2::eCGuiProgressBar2(eCGuiProgressBar2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_ProgressBar)
{
    // Position, range, step and styles are not copied here, as they live in the source's window.
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
}

eCGuiProgressBar2 & eCGuiProgressBar2::operator=(eCGuiProgressBar2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
    return *this;
}

eCGuiProgressBar2::~eCGuiProgressBar2() = default;

TSBool eCGuiProgressBar2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // Has to be a named local: Record.lpszName points into its text, which must last until
    // CreateWindowExW returns.
    bCUnicodeString const strName(a_strName);
    // The empty braces zero every field that is not set below.
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"ProgressBar";
    Record.lpszName   = strName.GetText();
    Record.style      = WS_VISIBLE;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 100;
    Record.cy         = 60;
    Record.hwndParent = a_pParent;
    // The control ID travels in the menu field, as in a Win32 creation record, and is widened to
    // pointer size before the cast.
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0xFFFF));
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiProgressBar2::GetWindowClass() const
{
    return bCUnicodeString(u"ProgressBar");
}

TSWChar const * eCGuiProgressBar2::GetWndClassName() const
{
    return u"ProgressBar";
}

void eCGuiProgressBar2::InitElements()
{
    eCGuiWindow2::InitElements();
}

// The position, range and step accessors come through here and test the result, which gives them
// one common rule for a missing window.
CFXProgressBar * eCGuiProgressBar2::GetProgressBar() const
{
    return IsWindow() ? GetWndAs<CFXProgressBar>() : nullptr;
}

// 0 is also an ordinary position, so the result alone does not tell a caller that the window is
// missing.
TSI32 eCGuiProgressBar2::GetPos() const
{
    CFXProgressBar * pBar = GetProgressBar();
    return pBar ? pBar->GetPos() : 0;
}

void eCGuiProgressBar2::SetPos(TSI32 const & a_iPos)
{
    if (CFXProgressBar * pBar = GetProgressBar())
        pBar->SetPos(a_iPos);
}

TSI32 eCGuiProgressBar2::GetRangeMin() const
{
    CFXProgressBar * pBar = GetProgressBar();
    return pBar ? pBar->GetRangeMin() : 0;
}

// Because the window orders the limits, a minimum of 200 set against a maximum of 100 leaves a
// range of 100 to 200, and GetRangeMin then answers 100.
void eCGuiProgressBar2::SetRangeMin(TSI32 const & a_iMin)
{
    if (CFXProgressBar * pBar = GetProgressBar())
        pBar->SetRangeMin(a_iMin);
}

TSI32 eCGuiProgressBar2::GetRangeMax() const
{
    CFXProgressBar * pBar = GetProgressBar();
    return pBar ? pBar->GetRangeMax() : 0;
}

// The 16-bit wrap shows when the value is read back: 70000 arrives as 4464 (70000 - 65536) and -1
// as 65535.
void eCGuiProgressBar2::SetRangeMax(TSI32 const & a_iMax)
{
    if (CFXProgressBar * pBar = GetProgressBar())
        pBar->SetRangeMax(a_iMax);
}

TSI32 eCGuiProgressBar2::GetStep() const
{
    CFXProgressBar * pBar = GetProgressBar();
    return pBar ? pBar->GetStep() : 0;
}

void eCGuiProgressBar2::SetStep(TSI32 const & a_iStep)
{
    if (CFXProgressBar * pBar = GetProgressBar())
        pBar->SetStep(a_iStep);
}

TSBool eCGuiProgressBar2::GetVertical() const
{
    // IsWindow has to stand first: the short circuit keeps GetWnd from being dereferenced without
    // a window.
    return IsWindow() && GetWnd()->HasStyle(s_u32ProgressVertical);
}

void eCGuiProgressBar2::SetVertical(TSBool const & a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(s_u32ProgressVertical, a_bOn);
}

TSBool eCGuiProgressBar2::GetSmooth() const
{
    return IsWindow() && GetWnd()->HasStyle(s_u32ProgressSmooth);
}

void eCGuiProgressBar2::SetSmooth(TSBool const & a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(s_u32ProgressSmooth, a_bOn);
}

bCString eCGuiProgressBar2::GetImage(eEImage a_enuImage) const
{
    // The enum has a fixed underlying type, so any TSI32 can arrive here. eEImage_Count is refused
    // too, being one past the last row.
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return bCString();
    SProgressImagePlace const & Place = s_aProgressImagePlaces[a_enuImage];
    return eCGuiWindow2::GetImage(Place.m_iElement, Place.m_iState);
}

void eCGuiProgressBar2::SetImage(eEImage a_enuImage, bCString const & a_strName)
{
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aImages[a_enuImage];
    // The name goes in before the bitmap is asked for. The holder is a member, so its reference
    // outlasts this call and keeps the bitmap alive while the window shows it.
    Holder.SetName(a_strName);
    SProgressImagePlace const & Place   = s_aProgressImagePlaces[a_enuImage];
    eCDeferredGuiBitmap2 *      pBitmap = Holder.GetBitmap();
    eCGuiWindow2::SetImage(Place.m_iElement, Place.m_iState, pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

// Answers from the object, so it works without a window, whereas GetImage asks for what the window
// shows.
bCString eCGuiProgressBar2::GetImageHolderName(eEImage a_enuImage) const
{
    return a_enuImage >= 0 && a_enuImage < eEImage_Count ? m_aImages[a_enuImage].GetName() : bCString();
}
