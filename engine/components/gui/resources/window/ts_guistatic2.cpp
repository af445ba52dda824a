/*
 * Implements a window that shows text over a background image, and a panel derived from it that
 * lays out its children. Text alignment, single-line mode and the shown image are read and written
 * through element 8 of the module window, while the background holder is the only field kept here.
 * SetImgBackground fills that holder and CreateDragCursor later builds a cursor from it. Create
 * and the Handles methods compare the exact dynamic type, so the static and the panel get fixed
 * answers while classes derived from them reach their own overrides or the window base.
 */
#include "engine/components/gui/resources/window/ts_guistatic2.h"

#include <typeinfo>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The same element index serves the image, the text flags and the single-line mode, so getters
    // and setters must agree on it.
    constexpr TSI32 s_iStaticClientElement = 8;
    constexpr TSU32 s_u32StaticVisible     = 0x10000000;
    // An extended window style. The text format flag below has the same value 0x20 but belongs to
    // another flag word, so the two cannot stand in for each other.
    constexpr TSU32 s_u32StaticTransparent = 0x20;
    constexpr TSU32 s_u32StaticFitContent  = 0x40;
    // Single-line text format of the device's text measuring.
    constexpr TSU32 s_u32StaticSingleLine = 0x20;
    // No move, no z-order change, no activation, no changing notice.
    constexpr TSU32 s_u32StaticSizeOnly = 0x416;

    // Converts the holder's bitmap to the interface that SetImage takes, with null staying null.
    // It adds no reference of its own.
    IRKGuiBitmap2 * StaticHolderBitmap(eCGuiBitmapProxy2 const & a_Holder)
    {
        eCDeferredGuiBitmap2 * pBitmap = a_Holder.GetBitmap();
        return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiStatic2, eCGuiWindow2)
{
    typedef eCGuiStatic2 S;
    TS_PROPERTY_FUNC_CONV(S, GetImgBackground, SetImgBackground, eCGuiBitmapTypeConverter, "ImgBackground", "Images",
                          "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(S, GetSizeToContent, SetSizeToContent, "SizeToContent", "Appearance", "", bEPropertyType_Default,
                     0);
    TS_PROPERTY_FUNC(S, GetTextAlign, SetTextAlign, "TextAlign", "Appearance", "Alignment for static text.",
                     bEPropertyType_Default, 0)
        .AddEnumValue("eETextAlign_Left_Top", eETextAlign_Left_Top)
        .AddEnumValue("eETextAlign_Center_Top", eETextAlign_Center_Top)
        .AddEnumValue("eETextAlign_Right_Top", eETextAlign_Right_Top)
        .AddEnumValue("eETextAlign_Left_Middle", eETextAlign_Left_Middle)
        .AddEnumValue("eETextAlign_Center_Middle", eETextAlign_Center_Middle)
        .AddEnumValue("eETextAlign_Right_Middle", eETextAlign_Right_Middle)
        .AddEnumValue("eETextAlign_Left_Bottom", eETextAlign_Left_Bottom)
        .AddEnumValue("eETextAlign_Center_Bottom", eETextAlign_Center_Bottom)
        .AddEnumValue("eETextAlign_Right_Bottom", eETextAlign_Right_Bottom);
    TS_PROPERTY_FUNC(S, GetSingleline, SetSingleline, "Singleline", "Appearance", "set single line mode for text.",
                     bEPropertyType_Default, 0);
}
// Registered without a property block: the panel adds no properties to those of the static.
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiPanel2, eCGuiStatic2)

eCGuiStatic2::eCGuiStatic2() : eCGuiWindow2(eEGuiWindowHost_Static) {}

// Only the holder is copied besides the base's part. Alignment, single-line mode and
// size-to-content belong to the source's window.
eCGuiStatic2::eCGuiStatic2(eCGuiStatic2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_Static), m_Background(a_Source.m_Background)
{
}

eCGuiStatic2 & eCGuiStatic2::operator=(eCGuiStatic2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    m_Background = a_Source.m_Background;
    return *this;
}

eCGuiStatic2::~eCGuiStatic2() = default;

TSBool eCGuiStatic2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    bCUnicodeString const strName(a_strName);
    // The static's and the panel's class is the static's own name; a kind
    // made from them may name another.
    TSBool const          bOwnClass = typeid(*this) == typeid(eCGuiStatic2) || typeid(*this) == typeid(eCGuiPanel2);
    // Held in a local because the record below keeps only a pointer to its text, which must last
    // until the window is created.
    bCUnicodeString const strClass  = bOwnClass ? bCUnicodeString() : GetWindowClass();
    tagUI_CREATESTRUCTW   Record{};
    // The qualified call bypasses virtual dispatch, so a panel is created under the static's class
    // name as well.
    Record.lpszClass  = bOwnClass ? eCGuiStatic2::GetWndClassName() : strClass.GetText();
    Record.lpszName   = strName.GetText();
    Record.style      = s_u32StaticVisible;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 100;
    Record.cy         = 60;
    Record.hwndParent = a_pParent;
    Record.hMenu      = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0xFFFF));
    Record.dwExStyle  = s_u32StaticTransparent;
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiStatic2::GetWindowClass() const
{
    return bCUnicodeString(u"Static");
}

TSWChar const * eCGuiStatic2::GetWndClassName() const
{
    return u"Static";
}

CFXStatic * eCGuiStatic2::GetStatic() const
{
    return IsWindow() ? GetWndAs<CFXStatic>() : nullptr;
}

bCString eCGuiStatic2::GetImgBackground() const
{
    // Reports what the window shows, not what the holder names; GetBackgroundHolder gives the
    // latter.
    return GetImage(s_iStaticClientElement, 0);
}

void eCGuiStatic2::SetImgBackground(bCString const & a_strName)
{
    // The holder must have its new name before the next line, which takes the bitmap from it. The
    // name is kept even when there is no window to show it.
    m_Background.SetName(a_strName);
    SetImage(s_iStaticClientElement, 0, StaticHolderBitmap(m_Background));
}

TSBool eCGuiStatic2::GetSizeToContent() const
{
    return IsWindow() && (GetWnd()->GetStyle() & s_u32StaticFitContent) != 0;
}

void eCGuiStatic2::SetSizeToContent(TSBool const & a_bOn)
{
    if (IsWindow())
        GetWnd()->EnableStyle(s_u32StaticFitContent, a_bOn);
}

bTPropertyContainer<eETextAlign> eCGuiStatic2::GetTextAlign() const
{
    bTPropertyContainer<eETextAlign> enuAlign;
    // The mask drops the other flags of the word: 0x25 gives 5, centred and in the middle, without
    // the single-line bit 0x20.
    enuAlign = static_cast<eETextAlign>(GetTextStyle(s_iStaticClientElement) & 0xF);
    return enuAlign;
}

// The container is converted to the enum first and only then to an integer. Right bottom is 2 + 8
// = 10 and passes the mask unchanged, whereas bit 0x20 could not get through; it has its own
// setter.
void eCGuiStatic2::SetTextAlign(bTPropertyContainer<eETextAlign> const & a_enuAlign)
{
    // Only the four alignment bits: the rest of the flag word stays.
    SetTextStyle(s_iStaticClientElement, static_cast<TSI32>(static_cast<eETextAlign>(a_enuAlign)) & 0xF);
}

TSBool eCGuiStatic2::GetSingleline() const
{
    return GetElementSingleline(s_iStaticClientElement);
}

void eCGuiStatic2::SetSingleline(TSBool const & a_bOn)
{
    SetElementSingleline(s_iStaticClientElement, a_bOn);
}

void eCGuiStatic2::SizeToText()
{
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!IsWindow() || !pDevice)
        return;
    bCUnicodeString const strText = GetText();
    tagRECT               Measured{0, 0, 0, 0};
    // Measured on a single line with the resolved font, so the width grows with the text and
    // nothing wraps.
    pDevice->CalcTextRectW(GetResolvedFont(), strText.GetText(), -1, &Measured, s_u32StaticSingleLine, 0);
    bCRect WindowRect;
    bCRect ClientRect;
    GetWnd()->GetWindowRect(WindowRect);
    GetWnd()->GetClientRect(ClientRect);
    // Window size less client size is the frame, which is added to the measured text. A window 104
    // wide with a client area of 100 and a text of 57 becomes 104 - 100 + 57 = 61 wide.
    TSI32 const iWidth  = WindowRect.GetWidth() - ClientRect.GetWidth() + (Measured.right - Measured.left);
    TSI32 const iHeight = WindowRect.GetHeight() - ClientRect.GetHeight() + (Measured.bottom - Measured.top);
    // The zero position is ignored because the flags include no move.
    GetWnd()->SetWindowPos(nullptr, 0, 0, iWidth, iHeight, s_u32StaticSizeOnly);
}

IRKGuiCursor2 * eCGuiStatic2::CreateDragCursor(TSI32 a_iX, TSI32 a_iY)
{
    // Taken from the holder and not from the window, so a drag cursor can be made before the
    // window exists.
    eCDeferredGuiBitmap2 * pBitmap = m_Background.GetBitmap();
    if (!pBitmap)
        return nullptr;
    tagRECT BitmapRect{0, 0, 0, 0};
    pBitmap->GetBitmapRect(BitmapRect);
    eCGuiCursor2 * pCursor = new eCGuiCursor2;
    // Each property set here is bracketed by hand with its enter and exit notice, except the
    // image, which goes through its setter alone. The name in both notices has to match the
    // property being written.
    pCursor->NotifyPropertyValueChangedEnterEx("CursorSize", TSFalse);
    bTPropertyContainer<eEGuiCursorSize> enuSize;
    enuSize = eEGuiCursorSize_Independent;
    pCursor->SetCursorSize(enuSize);
    pCursor->NotifyPropertyValueChangedExitEx("CursorSize", TSFalse);
    pCursor->SetImgImage(m_Background.GetName());
    pCursor->NotifyPropertyValueChangedEnterEx("IconSize", TSFalse);
    // The icon takes the bitmap's full size: a rectangle from (0, 0) to (32, 24) gives 32 x 24.
    // The accessor returns a reference, so the assignment itself announces nothing.
    pCursor->AccessIconSize() = bCPoint(BitmapRect.right - BitmapRect.left, BitmapRect.bottom - BitmapRect.top);
    pCursor->NotifyPropertyValueChangedExitEx("IconSize", TSFalse);
    pCursor->NotifyPropertyValueChangedEnterEx("HotSpot", TSFalse);
    // The point is used as given and is not checked against the bitmap's size.
    pCursor->AccessHotSpot() = bCPoint(a_iX, a_iY);
    pCursor->NotifyPropertyValueChangedExitEx("HotSpot", TSFalse);
    return static_cast<IRKGuiCursor2 *>(pCursor);
}

TSBool eCGuiStatic2::HandlesPaint() const
{
    // The exact class: a class made from it may handle any message (and
    // need not declare a class record of its own).
    return typeid(*this) != typeid(eCGuiStatic2) && eCGuiWindow2::HandlesPaint();
}

// The same exact-type test as in HandlesPaint: a plain static answers false without asking the
// base, and a derived object gets the base's answer.
TSBool eCGuiStatic2::HandlesClientArea() const
{
    return typeid(*this) != typeid(eCGuiStatic2) && eCGuiWindow2::HandlesClientArea();
}

TSBool eCGuiStatic2::HandlesCancelMode() const
{
    return typeid(*this) != typeid(eCGuiStatic2) && eCGuiWindow2::HandlesCancelMode();
}

TSBool eCGuiStatic2::HandlesMoveSize() const
{
    return typeid(*this) != typeid(eCGuiStatic2) && eCGuiWindow2::HandlesMoveSize();
}

TSBool eCGuiStatic2::HandlesShowNotice() const
{
    return typeid(*this) != typeid(eCGuiStatic2) && eCGuiWindow2::HandlesShowNotice();
}

// The static's default constructor runs underneath, so a panel is hosted as eEGuiWindowHost_Static
// too.
eCGuiPanel2::eCGuiPanel2()  = default;
eCGuiPanel2::~eCGuiPanel2() = default;

TSBool eCGuiPanel2::IsChildInsertAllowed() const
{
    return TSTrue;
}

TSBool eCGuiPanel2::HandlesPaint() const
{
    // A panel is not exactly an eCGuiStatic2, so the static's test alone would let it through to
    // the window base. Each of the five questions is therefore repeated with the panel's own type.
    // For a class derived from the panel both tests pass and eCGuiWindow2 decides.
    return typeid(*this) != typeid(eCGuiPanel2) && eCGuiStatic2::HandlesPaint();
}

TSBool eCGuiPanel2::HandlesClientArea() const
{
    return typeid(*this) != typeid(eCGuiPanel2) && eCGuiStatic2::HandlesClientArea();
}

TSBool eCGuiPanel2::HandlesCancelMode() const
{
    return typeid(*this) != typeid(eCGuiPanel2) && eCGuiStatic2::HandlesCancelMode();
}

TSBool eCGuiPanel2::HandlesMoveSize() const
{
    return typeid(*this) != typeid(eCGuiPanel2) && eCGuiStatic2::HandlesMoveSize();
}

TSBool eCGuiPanel2::HandlesShowNotice() const
{
    return typeid(*this) != typeid(eCGuiPanel2) && eCGuiStatic2::HandlesShowNotice();
}

TSBool eCGuiPanel2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // The layout runs on each WM_SIZE, whatever kind of size change its parameters describe. The
    // message is not consumed: the base still handles it and supplies the result.
    if (a_u32Message == WM_SIZE)
        PerformLayout();
    return eCGuiStatic2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}
