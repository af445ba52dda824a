/*
 * Exposes a scroll bar window of the GUI module as a set of named properties: position, range,
 * page size, orientation, a buddy label ID and eight images. The integer and orientation accessors
 * keep no value here; each call goes to the live window, so a value set before Create is not
 * remembered. The label ID and the image holders are the object's own state, and a copy takes them
 * along with the base's part. SetImage writes the holder first and the window second, while
 * GetImage reads the window and GetImageHolderName the holder.
 */
#include "engine/components/gui/resources/window/ts_guiscrollbar2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSU32 s_u32ScrollVertical                                    = 0x0001;
    // Indexed by eEImage, so the order must follow the enum. The numbers do not run in step with
    // it and cannot be computed: eEImage_HorzTrack (3) maps to 14 and eEImage_VertArrowUp (4) to
    // 8. A new enumerator without an entry here would compile and silently map to element 0.
    constexpr TSI32 s_aScrollImageElements[eCGuiScrollBar2::eEImage_Count] = {10, 11, 12, 14, 8, 9, 13, 15};
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiScrollBar2, eCGuiWindow2)
{
    typedef eCGuiScrollBar2 T;
    // Bound to the field itself, unlike the function pairs below, so the notices that SetLabelID
    // sends are not part of this binding.
    TS_PROPERTY_MEMBER(T, m_u16LabelID, "LabelID", "Buddy", "", bEPropertyType_Category, 0);
    TS_PROPERTY_FUNC(T, GetPos, SetPos, "Pos", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetRangeMin, SetRangeMin, "RangeMin", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetRangeMax, SetRangeMax, "RangeMax", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetPageSize, SetPageSize, "PageSize", "Range", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(T, GetVertical, SetVertical, "Vertical", "Appearance", "", bEPropertyType_Default, 0);
// NAME is both pasted and turned into text: HorzThumb binds GetImgHorzThumb and SetImgHorzThumb
// under the property name "ImgHorzThumb". Renaming an image therefore also renames its property.
#define TS_GUISCROLLBAR2_IMAGE(NAME, CATEGORY)                                                                         \
    TS_PROPERTY_FUNC_CONV(T, GetImg##NAME, SetImg##NAME, eCGuiBitmapTypeConverter, "Img" #NAME, CATEGORY, "",          \
                          bEPropertyType_Default, 0)
    TS_GUISCROLLBAR2_IMAGE(HorzArrowLeft, "Images.ScrollBar.Horizontal");
    TS_GUISCROLLBAR2_IMAGE(HorzArrowRight, "Images.ScrollBar.Horizontal");
    TS_GUISCROLLBAR2_IMAGE(HorzThumb, "Images.ScrollBar.Horizontal");
    TS_GUISCROLLBAR2_IMAGE(HorzTrack, "Images.ScrollBar.Horizontal");
    TS_GUISCROLLBAR2_IMAGE(VertArrowUp, "Images.ScrollBar.Vertical");
    TS_GUISCROLLBAR2_IMAGE(VertArrowDown, "Images.ScrollBar.Vertical");
    TS_GUISCROLLBAR2_IMAGE(VertThumb, "Images.ScrollBar.Vertical");
    TS_GUISCROLLBAR2_IMAGE(VertTrack, "Images.ScrollBar.Vertical");
#undef TS_GUISCROLLBAR2_IMAGE
}

eCGuiScrollBar2::eCGuiScrollBar2() : eCGuiWindow2(eEGuiWindowHost_ScrollBar) {}

eCGuiScrollBar2::eCGuiScrollBar2(eCGuiScrollBar2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_ScrollBar), m_u16LabelID(a_Source.m_u16LabelID)
{
    // Position, range, page and orientation are not copied here, because they live in the source's
    // window and not in the object.
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
}

eCGuiScrollBar2 & eCGuiScrollBar2::operator=(eCGuiScrollBar2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    m_u16LabelID = a_Source.m_u16LabelID;
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_aImages[i] = a_Source.m_aImages[i];
    return *this;
}

eCGuiScrollBar2::~eCGuiScrollBar2() = default;

TSBool eCGuiScrollBar2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    bCUnicodeString const strName(a_strName);
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"ScrollBar";
    // Points into strName, which therefore has to stay alive until CreateWindowExW returns.
    Record.lpszName   = strName.GetText();
    Record.style      = WS_VISIBLE;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 150;
    Record.cy         = 50;
    Record.hwndParent = a_pParent;
    // The menu field carries the control ID here. It equals ms_u16NoLabel, so a control left with
    // this default ID cannot be named as a buddy.
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0xFFFF));
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiScrollBar2::GetWindowClass() const
{
    return bCUnicodeString(u"ScrollBar");
}

TSWChar const * eCGuiScrollBar2::GetWndClassName() const
{
    return u"ScrollBar";
}

void eCGuiScrollBar2::InitElements()
{
    eCGuiWindow2::InitElements();
}

bEResult eCGuiScrollBar2::PostInitializeProperties()
{
    // Discards whatever the label ID held, so an ID that is to last must be assigned after this
    // call.
    m_u16LabelID = ms_u16NoLabel;
    return eCGuiWindow2::PostInitializeProperties();
}

CFXScrollBar * eCGuiScrollBar2::GetScrollBar() const
{
    // The one place where a missing window turns into null; the accessors below test this pointer
    // and nothing else.
    return IsWindow() ? GetWndAs<CFXScrollBar>() : nullptr;
}

TSI32 eCGuiScrollBar2::GetPos() const
{
    CFXScrollBar * pBar = GetScrollBar();
    // A 0 may be a real position or the lack of a window; a caller that must tell them apart has
    // to ask IsWindow.
    return pBar ? pBar->GetScrollPos() : 0;
}

void eCGuiScrollBar2::SetPos(TSI32 const & a_iPos)
{
    // The value is passed on as given and the window limits it. With a range of 0 to 100 and a
    // page of 10 the highest position is 100 - 10 + 1 = 91, so range and page should be in place
    // before the position.
    if (CFXScrollBar * pBar = GetScrollBar())
        pBar->SetScrollPos(a_iPos, true);
}

// Generates a getter and setter pair that forwards to the CFXScrollBar methods of the same name,
// so NAME must exist on both classes. As with GetPos, 0 also stands for no window.
#define TS_GUISCROLLBAR2_INT(NAME)                                                                                     \
    TSI32 eCGuiScrollBar2::Get##NAME() const                                                                           \
    {                                                                                                                  \
        CFXScrollBar * pBar = GetScrollBar();                                                                          \
        return pBar ? pBar->Get##NAME() : 0;                                                                           \
    }                                                                                                                  \
    void eCGuiScrollBar2::Set##NAME(TSI32 const & a_iValue)                                                            \
    {                                                                                                                  \
        if (CFXScrollBar * pBar = GetScrollBar())                                                                      \
            pBar->Set##NAME(a_iValue);                                                                                 \
    }
TS_GUISCROLLBAR2_INT(RangeMin)
TS_GUISCROLLBAR2_INT(RangeMax)
TS_GUISCROLLBAR2_INT(PageSize)
#undef TS_GUISCROLLBAR2_INT

TSBool eCGuiScrollBar2::GetVertical() const
{
    // IsWindow comes first so that GetWnd is not followed when there is no window.
    return IsWindow() && GetWnd()->HasStyle(s_u32ScrollVertical);
}

void eCGuiScrollBar2::SetVertical(TSBool const & a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(s_u32ScrollVertical, a_bOn);
}

void eCGuiScrollBar2::SetLabelID(TSU16 const & a_u16ID)
{
    // The write sits between the two notices, and both must carry the name the property is
    // registered under. TSFalse marks the change as not coming from a stream. No window is needed.
    NotifyPropertyValueChangedEnterEx("LabelID", TSFalse);
    m_u16LabelID = a_u16ID;
    NotifyPropertyValueChangedExitEx("LabelID", TSFalse);
}

void eCGuiScrollBar2::SetBuddyText(bCUnicodeString const & a_strText)
{
    if (!IsWindow() || m_u16LabelID == ms_u16NoLabel)
        return;
    // The buddy is looked up afresh on each call and no pointer to it is kept, so it may be
    // destroyed or created again between calls.
    CFXWnd * pParent = GetWnd()->GetParent();
    if (CFXWnd * pBuddy = pParent ? pParent->GetDlgItem(m_u16LabelID) : nullptr)
        pBuddy->SetWindowTextW(a_strText);
}

TSI32 eCGuiScrollBar2::GetImageElement(eEImage a_enuImage)
{
    // The enum is a signed integer underneath, so a cast value can be negative or too large.
    // eEImage_VertTrack (7) gives 15; eEImage_Count (8) gives -1.
    return a_enuImage >= 0 && a_enuImage < eEImage_Count ? s_aScrollImageElements[a_enuImage] : -1;
}

bCString eCGuiScrollBar2::GetImage(eEImage a_enuImage) const
{
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return bCString();
    return eCGuiWindow2::GetImage(s_aScrollImageElements[a_enuImage], 0);
}

void eCGuiScrollBar2::SetImage(eEImage a_enuImage, bCString const & a_strName)
{
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aImages[a_enuImage];
    // The name has to be set first, because the bitmap handed to the window is fetched from this
    // holder. Without a bitmap the window is given null.
    Holder.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = Holder.GetBitmap();
    eCGuiWindow2::SetImage(s_aScrollImageElements[a_enuImage], 0,
                           pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

bCString eCGuiScrollBar2::GetImageHolderName(eEImage a_enuImage) const
{
    // Reads the object's own holder and so answers without a window too, unlike GetImage.
    return a_enuImage >= 0 && a_enuImage < eEImage_Count ? m_aImages[a_enuImage].GetName() : bCString();
}
