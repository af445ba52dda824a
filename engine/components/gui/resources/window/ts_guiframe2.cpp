/*
 * Runs a "Frame" window by translating property calls into style bits and element pictures. The
 * switches go through GetStyleBit and SetStyleBit to the live window, which is where their state
 * is kept. Pictures go through SetImage, which names a holder and then looks up in a table whether
 * the bitmap belongs to the frame or to one of its scroll bars. Create makes the window, and
 * InitElements, run during that creation, puts the default pictures in place. The holder array is
 * owned by the object and indexed by eEImage throughout.
 */
#include "engine/components/gui/resources/window/ts_guiframe2.h"

#include <initializer_list>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Two bits, 0x00800000 and 0x00400000, which together make a caption. This is why GetStyleBit
    // compares with the whole mask instead of testing for non-zero.
    constexpr TSU32 s_u32FrameCaption     = 0x00C00000;
    constexpr TSU32 s_u32FrameSysMenu     = 0x00080000;
    constexpr TSU32 s_u32FrameSizeBox     = 0x00040000;
    constexpr TSU32 s_u32FrameMinimize    = 0x00020000;
    constexpr TSU32 s_u32FrameMaximize    = 0x00010000;
    constexpr TSU32 s_u32FrameHorzScroll  = 0x00100000;
    constexpr TSU32 s_u32FrameVertScroll  = 0x00200000;
    // An extended style, unlike the constants above: it belongs in dwExStyle, and GetStyleBit and
    // SetStyleBit would apply it to the wrong word.
    constexpr TSU32 s_u32FrameTransparent = 0x00000020;

    // Where each holder's picture is drawn: the frame's own element (bar -1)
    // or an element of scroll bar 0 or 1.
    struct SFrameImagePlace
    {
        TSI32 m_iBar;
        TSI32 m_iElement;
    };
    // Indexed by eEImage, so the rows must keep the order of that enum: eEImage_SizeGrip is 8 and
    // gives {-1, 16}, eEImage_HorzScrollBarLeft is 9 and gives {0, 10}. A new enum value without a
    // row would be zero-filled and land on element 0 of the horizontal bar.
    constexpr SFrameImagePlace s_aFrameImagePlaces[eCGuiFrame2::eEImage_Count] = {
        {-1, 8}, {-1, 9}, {-1, 10}, {-1, 11}, {-1, 12}, {-1, 13}, {-1, 14}, {-1, 15}, {-1, 16},
        {0, 10}, {0, 11}, {0, 12},  {0, 14},  {1, 8},   {1, 9},   {1, 13},  {1, 15},
    };

    // The one place that checks window and element index. Callers may pass a null scroll bar or an
    // index the window lacks, and get null back.
    IRKGuiElement2 * FrameElement(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement)
    {
        if (!a_pWnd || a_iElement < 0 || a_iElement >= a_pWnd->GetElementCount())
            return nullptr;
        return a_pWnd->GetElement(static_cast<TSU32>(a_iElement));
    }

    bCString FrameElementImage(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement, TSI32 a_iState)
    {
        IRKGuiElement2 *   pElement = FrameElement(a_pWnd, a_iElement);
        SRKGuiElementState State{};
        // The order matters: the state is read only once the element is known to exist, and
        // m_pImage is looked at only after GetState has filled the record.
        if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State) || !State.m_pImage)
            return bCString();
        return State.m_pImage->GetBitmapNameA();
    }

    void SetFrameElementImage(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap)
    {
        IRKGuiElement2 *   pElement = FrameElement(a_pWnd, a_iElement);
        SRKGuiElementState State{};
        // The whole state is read first, because SetState below writes the whole record back.
        // Starting from an empty one would wipe the state's other settings along with the picture.
        if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State))
            return;
        State.m_pImage = a_pBitmap;
        pElement->SetState(static_cast<TSU32>(a_iState), &State);
    }

    IRKGuiBitmap2 * FrameHolderBitmap(eCGuiBitmapProxy2 const & a_Holder)
    {
        eCDeferredGuiBitmap2 * pBitmap = a_Holder.GetBitmap();
        return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiFrame2, eCGuiWindow2)
{
// One name yields the accessors and the property text: Caption becomes GetCaption, SetCaption and
// "Caption". The image and size macros below add a prefix, giving "ImgCaption" and "SizeCaption".
// Renaming an accessor therefore renames the property.
#define TS_GUIFRAME2_STYLE(NAME, CATEGORY)                                                                             \
    TS_PROPERTY_FUNC(eCGuiFrame2, Get##NAME, Set##NAME, #NAME, CATEGORY, "", bEPropertyType_Default, 0)
#define TS_GUIFRAME2_IMAGE(NAME, CATEGORY)                                                                             \
    TS_PROPERTY_FUNC(eCGuiFrame2, GetImg##NAME, SetImg##NAME, "Img" #NAME, CATEGORY, "", bEPropertyType_Default, 0)
#define TS_GUIFRAME2_SIZE(NAME)                                                                                        \
    TS_PROPERTY_FUNC(eCGuiFrame2, GetSize##NAME, SetSize##NAME, "Size" #NAME, "Images.Caption", "",                    \
                     bEPropertyType_Default, 0)
    TS_GUIFRAME2_STYLE(Caption, "Caption");
    TS_GUIFRAME2_STYLE(SysMenu, "Caption");
    TS_GUIFRAME2_STYLE(MinimizeBox, "Caption");
    TS_GUIFRAME2_STYLE(MaximizeBox, "Caption");
    TS_GUIFRAME2_STYLE(SizeBox, "Appearance");
    TS_GUIFRAME2_STYLE(HorizontalScrollBar, "Scrolling");
    TS_GUIFRAME2_STYLE(VerticalScrollBar, "Scrolling");
    TS_GUIFRAME2_IMAGE(Caption, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Icon, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Minimize, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Restore, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Maximize, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Close, "Images.Caption");
    TS_GUIFRAME2_IMAGE(Background, "Images.Frame");
    TS_GUIFRAME2_IMAGE(ClientArea, "Images.Frame");
    TS_GUIFRAME2_IMAGE(SizeGrip, "Images.Caption");
    TS_GUIFRAME2_IMAGE(HorzScrollBarLeft, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(HorzScrollBarRight, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(HorzScrollBarThumb, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(HorzScrollBarTrack, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(VertScrollBarUp, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(VertScrollBarDown, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(VertScrollBarThumb, "Images.Scrolling");
    TS_GUIFRAME2_IMAGE(VertScrollBarTrack, "Images.Scrolling");
    TS_GUIFRAME2_SIZE(Caption);
    TS_GUIFRAME2_SIZE(Icon);
    TS_GUIFRAME2_SIZE(Minimize);
    TS_GUIFRAME2_SIZE(Restore);
    TS_GUIFRAME2_SIZE(Maximize);
    TS_GUIFRAME2_SIZE(Close);
#undef TS_GUIFRAME2_STYLE
#undef TS_GUIFRAME2_IMAGE
#undef TS_GUIFRAME2_SIZE
}

// The array is owned through a raw pointer and freed in the destructor, so each constructor must
// allocate one of its own.
eCGuiFrame2::eCGuiFrame2() : m_pImages(new eCGuiBitmapProxy2[eEImage_Count]) {}

eCGuiFrame2::eCGuiFrame2(eCGuiFrame2 const & a_Source)
    : eCGuiWindow2(a_Source), m_pImages(new eCGuiBitmapProxy2[eEImage_Count])
{
    // Holder by holder, since copying the pointer would leave two frames deleting the same array.
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_pImages[i] = a_Source.m_pImages[i];
}

eCGuiFrame2 & eCGuiFrame2::operator=(eCGuiFrame2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The array already exists, so its holders are overwritten in place and nothing is allocated.
    eCGuiWindow2::operator=(a_Source);
    for (TSI32 i = 0; i < eEImage_Count; ++i)
        m_pImages[i] = a_Source.m_pImages[i];
    return *this;
}

eCGuiFrame2::~eCGuiFrame2()
{
    // The holders go last first.
    delete[] m_pImages;
}

TSBool eCGuiFrame2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // A second call on a live frame is refused and leaves the existing window untouched.
    if (IsWindow())
        return TSFalse;
    // Both strings are named locals because Record points into them until the creation call
    // returns.
    bCUnicodeString const strName(a_strName);
    bCUnicodeString const strClass = GetWindowClass();
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass = strClass.GetText();
    Record.lpszName  = strName.GetText();
    Record.x         = a_Position.GetX();
    Record.y         = a_Position.GetY();
    Record.cx        = 800;
    Record.cy        = 600;
    // The five constants add up to 0x00CF0000. The visible bit 0x10000000 is not among them, so
    // the frame has to be shown separately.
    Record.style = s_u32FrameCaption | s_u32FrameSysMenu | s_u32FrameSizeBox | s_u32FrameMinimize | s_u32FrameMaximize;
    Record.dwExStyle  = s_u32FrameTransparent;
    Record.hwndParent = a_pParent;
    // The window base's creation runs InitElements.
    return CreateWindowExW(Record);
}

void eCGuiFrame2::InitElements()
{
    // The frame's pictures but the background, in the order of their
    // elements as the GUI module draws them.
    static eEImage const s_aCleared[] = {eEImage_Caption,  eEImage_Icon,  eEImage_Minimize, eEImage_Restore,
                                         eEImage_Maximize, eEImage_Close, eEImage_SizeGrip, eEImage_ClientArea};
    // The base goes first, so that the pictures set below are the ones that remain.
    eCGuiWindow2::InitElements();
    for (eEImage enuImage : s_aCleared)
        SetImage(enuImage, bCString());
    // These holders lead to scroll bar 0. If the window has no such bar, FrameElement gets null
    // and the holder alone changes.
    for (eEImage enuImage : {eEImage_HorzScrollBarLeft, eEImage_HorzScrollBarRight, eEImage_HorzScrollBarThumb,
                             eEImage_HorzScrollBarTrack})
        SetImage(enuImage, bCString());
    SetImage(eEImage_VertScrollBarUp, "gui_scroller_vertical_arrowup");
    SetImage(eEImage_VertScrollBarDown, "gui_scroller_vertical_arrowdown");
    SetImage(eEImage_VertScrollBarThumb, "gui_scroller_vertical_inlay");
    SetImage(eEImage_VertScrollBarTrack, "gui_scroller_vertical_bar");
}

bCUnicodeString eCGuiFrame2::GetWindowClass() const
{
    return bCUnicodeString(u"Frame");
}

TSBool eCGuiFrame2::IsChildInsertAllowed() const
{
    return TSTrue;
}

TSU32 eCGuiFrame2::GetCreationStyle() const
{
    // Create above puts its own, larger style into the record and does not ask for this one. A
    // derived class can replace it, as the list control does with 0.
    return WS_CAPTION;
}

TSBool eCGuiFrame2::GetStyleBit(TSU32 a_u32Bit) const
{
    // The whole mask must be set: for the caption, a window with just the border half, 0x00800000,
    // answers false.
    return IsWindow() && (GetWnd()->GetStyle() & a_u32Bit) == a_u32Bit;
}

void eCGuiFrame2::SetStyleBit(TSU32 a_u32Bit, TSBool a_bOn)
{
    // The arguments are the bits to remove, the bits to add, and 0 for extra flags. Switching on
    // 0x00040000 passes (0, 0x00040000), switching it off passes (0x00040000, 0), and other style
    // bits stay as they are.
    if (IsWindow())
        GetWnd()->ModifyStyle(a_bOn ? 0 : a_u32Bit, a_bOn ? a_u32Bit : 0, 0);
}

// Generates a getter and a setter per switch that differ in their bit alone. Without a window the
// getter answers false and the setter has no effect; the wish is not remembered for a later
// window.
#define TS_GUIFRAME2_STYLE_ACCESSORS(NAME, BIT)                                                                        \
    TSBool eCGuiFrame2::Get##NAME() const                                                                              \
    {                                                                                                                  \
        return GetStyleBit(BIT);                                                                                       \
    }                                                                                                                  \
    void eCGuiFrame2::Set##NAME(TSBool const & a_bOn)                                                                  \
    {                                                                                                                  \
        SetStyleBit(BIT, a_bOn);                                                                                       \
    }
TS_GUIFRAME2_STYLE_ACCESSORS(Caption, s_u32FrameCaption)
TS_GUIFRAME2_STYLE_ACCESSORS(SysMenu, s_u32FrameSysMenu)
TS_GUIFRAME2_STYLE_ACCESSORS(MinimizeBox, s_u32FrameMinimize)
TS_GUIFRAME2_STYLE_ACCESSORS(MaximizeBox, s_u32FrameMaximize)
TS_GUIFRAME2_STYLE_ACCESSORS(SizeBox, s_u32FrameSizeBox)
TS_GUIFRAME2_STYLE_ACCESSORS(HorizontalScrollBar, s_u32FrameHorzScroll)
TS_GUIFRAME2_STYLE_ACCESSORS(VerticalScrollBar, s_u32FrameVertScroll)
#undef TS_GUIFRAME2_STYLE_ACCESSORS

bCString eCGuiFrame2::GetImage(eEImage a_enuImage) const
{
    // The enum is a plain integer underneath, so a cast value could index past the table.
    // eEImage_Count itself is refused too.
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return bCString();
    SFrameImagePlace const & Place = s_aFrameImagePlaces[a_enuImage];
    // A negative bar means the frame's own element. State 0 is used in both branches, matching
    // what SetImage writes.
    if (Place.m_iBar < 0)
        return IsWindow() ? FrameElementImage(GetHandle(), Place.m_iElement, 0) : bCString();
    return GetScrollBarImage(Place.m_iBar, Place.m_iElement, 0);
}

void eCGuiFrame2::SetImage(eEImage a_enuImage, bCString const & a_strName)
{
    if (a_enuImage < 0 || a_enuImage >= eEImage_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_pImages[a_enuImage];
    // The holder takes the name whether or not there is a window. What follows merely shows it, so
    // GetImageHolderName and GetImage can differ.
    Holder.SetName(a_strName);
    SFrameImagePlace const & Place = s_aFrameImagePlaces[a_enuImage];
    if (Place.m_iBar < 0)
    {
        if (IsWindow())
            SetFrameElementImage(GetHandle(), Place.m_iElement, 0, FrameHolderBitmap(Holder));
    }
    else
        SetScrollBarImage(Place.m_iBar, Place.m_iElement, 0, FrameHolderBitmap(Holder));
}

bCString eCGuiFrame2::GetImageHolderName(eEImage a_enuImage) const
{
    return a_enuImage >= 0 && a_enuImage < eEImage_Count ? m_pImages[a_enuImage].GetName() : bCString();
}

bCString eCGuiFrame2::GetScrollBarImage(TSI32 a_iBar, TSI32 a_iElement, TSI32 a_iState) const
{
    // The bar number is checked before GetScrollBar sees it. A bar that passes but does not exist
    // is caught as null in FrameElement.
    if (!IsWindow() || (a_iBar != 0 && a_iBar != 1))
        return bCString();
    return FrameElementImage(GetHandle()->GetScrollBar(a_iBar), a_iElement, a_iState);
}

void eCGuiFrame2::SetScrollBarImage(TSI32 a_iBar, TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap)
{
    if (IsWindow() && (a_iBar == 0 || a_iBar == 1))
        SetFrameElementImage(GetHandle()->GetScrollBar(a_iBar), a_iElement, a_iState, a_pBitmap);
}

TSBool eCGuiFrame2::GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) const
{
    // False can mean no window or a refusal by the window itself; the record is not touched here
    // in the first case.
    return IsWindow() && GetWnd()->GetScrollInfo(a_iBar, a_pInfo);
}

TSBool eCGuiFrame2::SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    return IsWindow() && GetWnd()->SetScrollInfo(a_iBar, a_pInfo);
}
