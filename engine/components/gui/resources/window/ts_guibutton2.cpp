/*
 * Turns a button's properties into settings of a module window, and that window's notifications
 * into sounds. A face name goes through SetFace into a holder and from there into the window's
 * image slot, while the getters for images, text flags, check state and kind read the window back.
 * The button's own state is its creation kind, the face holders and the sound names. The kind
 * given to the constructor takes effect when the window is created; later changes go to the
 * window's style alone. The push button and the group box reuse all of this with a fixed kind.
 */
#include "engine/components/gui/resources/window/ts_guibutton2.h"

#include <cstdint>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr char const * s_pcButtonSndPush    = "sfx_ui_button_mousedown_01.wav";
    constexpr char const * s_pcButtonSndUnPush  = "sfx_ui_button_mouseup_01.wav";
    constexpr TSI32        s_iButtonFaceElement = 10;
    constexpr TSU32        s_u32ButtonVisible   = 0x10000000;
    constexpr TSU32        s_u32ButtonKindMask  = 0xF;
    constexpr TSU32        s_u32ButtonKindPush  = 0;
    constexpr TSU32        s_u32ButtonKindGroup = 7;

    // Gives the interface pointer that SetImage takes. A holder without a bitmap yields null,
    // which SetFace passes on.
    IRKGuiBitmap2 * ButtonHolderBitmap(eCGuiBitmapProxy2 const & a_Holder)
    {
        eCDeferredGuiBitmap2 * pBitmap = a_Holder.GetBitmap();
        return pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr;
    }
} // namespace

// Text and face values are bound through functions because they live in the window, so a write has
// to reach it as well.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiButton2, eCGuiWindow2)
{
    typedef eCGuiButton2 B;
    TS_PROPERTY_FUNC(B, GetTextAlign, SetTextAlign, "TextAlign", "Appearance", "Alignment for static text.",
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
    TS_PROPERTY_FUNC(B, GetSingleline, SetSingleline, "Singleline", "Appearance", "Set single line mode for text.",
                     bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(B, GetImgPushFaceNormal, SetImgPushFaceNormal, eCGuiBitmapTypeConverter, "ImgPushFaceNormal",
                          "Images.PushFace", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(B, GetImgPushFaceHot, SetImgPushFaceHot, eCGuiBitmapTypeConverter, "ImgPushFaceHot",
                          "Images.PushFace", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(B, GetImgPushFacePushed, SetImgPushFacePushed, eCGuiBitmapTypeConverter, "ImgPushFacePushed",
                          "Images.PushFace", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(B, GetImgPushFaceDisabled, SetImgPushFaceDisabled, eCGuiBitmapTypeConverter,
                          "ImgPushFaceDisabled", "Images.PushFace", "", bEPropertyType_Default, 0);
    // The sounds are bound to the members directly, since they live in this object and no window
    // has to be told.
    TS_PROPERTY_MEMBER_CONV(B, m_strSndClick, eCGuiSoundTypeConverter, "SndClick", "Sounds", "",
                            bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER_CONV(B, m_strSndPush, eCGuiSoundTypeConverter, "SndPush", "Sounds", "", bEPropertyType_Category,
                            0);
    TS_PROPERTY_MEMBER_CONV(B, m_strSndUnPush, eCGuiSoundTypeConverter, "SndUnPush", "Sounds", "",
                            bEPropertyType_Category, 0);
}
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiPushButton2, eCGuiButton2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiGroupBox2, eCGuiButton2)

// --- eCGuiButton2 -------------------------------------------------------------------------------

eCGuiButton2::eCGuiButton2() : eCGuiButton2(s_u32ButtonKindPush) {}

// A button made without the class registry holds the same sounds as one it
// binds.
eCGuiButton2::eCGuiButton2(TSU32 a_u32Kind)
    : eCGuiWindow2(eEGuiWindowHost_Button), m_u32Kind(a_u32Kind), m_strSndPush(s_pcButtonSndPush),
      m_strSndUnPush(s_pcButtonSndUnPush)
{
}

eCGuiButton2::eCGuiButton2(eCGuiButton2 const & a_Source) : eCGuiButton2(a_Source, a_Source.m_u32Kind) {}

// The kind comes from the argument, not from the source, so each derived class can insist on its
// own. The default sounds are not applied here: the source's names are copied, even where they are
// empty.
eCGuiButton2::eCGuiButton2(eCGuiButton2 const & a_Source, TSU32 a_u32Kind)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_Button), m_u32Kind(a_u32Kind)
{
    // Copies the holders only; this body does not write the faces into element 10 of a window.
    for (TSI32 i = 0; i < eEFace_Count; ++i)
        m_aFaces[i] = a_Source.m_aFaces[i];
    m_strSndClick  = a_Source.m_strSndClick;
    m_strSndPush   = a_Source.m_strSndPush;
    m_strSndUnPush = a_Source.m_strSndUnPush;
}

// Leaves m_u32Kind alone: the target keeps the kind it was built with, so assigning from a button
// of another kind does not change what Create makes.
eCGuiButton2 & eCGuiButton2::operator=(eCGuiButton2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    for (TSI32 i = 0; i < eEFace_Count; ++i)
        m_aFaces[i] = a_Source.m_aFaces[i];
    m_strSndClick  = a_Source.m_strSndClick;
    m_strSndPush   = a_Source.m_strSndPush;
    m_strSndUnPush = a_Source.m_strSndUnPush;
    return *this;
}

eCGuiButton2::~eCGuiButton2() = default;

bEResult eCGuiButton2::PostInitializeProperties()
{
    // Overwrites whatever push and release sounds the object holds, so a custom sound has to be
    // set after this call. The click sound has no default and is left as it is.
    m_strSndPush   = s_pcButtonSndPush;
    m_strSndUnPush = s_pcButtonSndUnPush;
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool eCGuiButton2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // Both strings are named locals because the record stores bare pointers to their text, which
    // must stay valid until CreateWindowExW returns.
    bCUnicodeString const strName(a_strName);
    bCUnicodeString const strClass = GetWindowClass();
    // The empty braces zero the record, so fields not assigned below are passed as zero or null.
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = strClass.GetText();
    Record.lpszName   = strName.GetText();
    // For a group box this gives 0x10000000 | 7 = 0x10000007. The kind is the stored one, so a
    // change made by SetKind to an earlier window is not carried over.
    Record.style      = s_u32ButtonVisible | m_u32Kind;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 100;
    Record.cy         = 60;
    Record.hwndParent = a_pParent;
    // The identifier travels in the menu field; the step through uintptr_t widens it to pointer
    // size before the cast.
    Record.hMenu      = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0xFFFF));
    Record.dwExStyle  = 0;
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiButton2::GetWindowClass() const
{
    return bCUnicodeString(u"Button");
}

// Must stay the same name as in GetWindowClass. The literal has static lifetime, so the returned
// pointer stays valid.
TSWChar const * eCGuiButton2::GetWndClassName() const
{
    return u"Button";
}

// The kind bits alone; Create adds the visible bit itself.
TSU32 eCGuiButton2::GetCreationStyle() const
{
    return m_u32Kind;
}

void eCGuiButton2::InitElements()
{
    eCGuiWindow2::InitElements();
    // Follows the base call, so the face is set once the base has prepared its elements. Derived
    // classes that want no standard face bypass this method.
    SetImgPushFaceNormal(bCString("gui_standardbutton"));
}

// The window is tested before the cast, so callers need only a null check.
CFXButton * eCGuiButton2::GetButton() const
{
    return IsWindow() ? GetWndAs<CFXButton>() : nullptr;
}

bCString eCGuiButton2::GetFace(eEFace a_enuFace) const
{
    // The enum has a fixed integer type and can carry any integer, so the range is checked: -1 or
    // 4 gives an empty name.
    if (a_enuFace < 0 || a_enuFace >= eEFace_Count)
        return bCString();
    return GetImage(s_iButtonFaceElement, a_enuFace);
}

// An index out of range changes neither the holder nor the window.
void eCGuiButton2::SetFace(eEFace a_enuFace, bCString const & a_strName)
{
    if (a_enuFace < 0 || a_enuFace >= eEFace_Count)
        return;
    eCGuiBitmapProxy2 & Holder = m_aFaces[a_enuFace];
    // The name must be set first, because the bitmap handed to the window is fetched from the
    // holder under its new name. Reversed, the window would get the previous face.
    Holder.SetName(a_strName);
    SetImage(s_iButtonFaceElement, a_enuFace, ButtonHolderBitmap(Holder));
}

eCGuiBitmapProxy2 const & eCGuiButton2::GetFaceHolder(eEFace a_enuFace) const
{
    // A reference has to refer to something, so a bad index falls back to the normal face instead
    // of giving an empty result as GetFace does.
    return m_aFaces[a_enuFace >= 0 && a_enuFace < eEFace_Count ? a_enuFace : eEFace_Normal];
}

// Brackets the write with the enter and exit notifications; the member must change between them.
// The property text has to match the name registered above. There is no comparison with the old
// value, so setting the same sound again still notifies.
void eCGuiButton2::SetSound(char const * a_pcProperty, bCString & a_strMember, bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx(a_pcProperty, TSFalse);
    a_strMember = a_strName;
    NotifyPropertyValueChangedExitEx(a_pcProperty, TSFalse);
}

void eCGuiButton2::SetSndClick(bCString const & a_strName)
{
    SetSound("SndClick", m_strSndClick, a_strName);
}

void eCGuiButton2::SetSndPush(bCString const & a_strName)
{
    SetSound("SndPush", m_strSndPush, a_strName);
}

void eCGuiButton2::SetSndUnPush(bCString const & a_strName)
{
    SetSound("SndUnPush", m_strSndUnPush, a_strName);
}

bTPropertyContainer<eETextAlign> eCGuiButton2::GetTextAlign() const
{
    bTPropertyContainer<eETextAlign> enuAlign;
    // The mask drops the other flags, such as the single-line bit 0x20: a flag word of 0x25 reads
    // as alignment 5.
    enuAlign = static_cast<eETextAlign>(GetTextStyle(s_iButtonFaceElement) & 0xF);
    return enuAlign;
}

void eCGuiButton2::SetTextAlign(bTPropertyContainer<eETextAlign> const & a_enuAlign)
{
    // Only the four alignment bits: the rest of the flag word stays.
    SetTextStyle(s_iButtonFaceElement, static_cast<TSI32>(static_cast<eETextAlign>(a_enuAlign)) & 0xF);
}

TSBool eCGuiButton2::GetSingleline() const
{
    return GetElementSingleline(s_iButtonFaceElement);
}

void eCGuiButton2::SetSingleline(TSBool const & a_bOn)
{
    SetElementSingleline(s_iButtonFaceElement, a_bOn);
}

bTPropertyContainer<eECheckState> eCGuiButton2::GetCheckState() const
{
    bTPropertyContainer<eECheckState> enuState;
    CFXButton *                       pButton = GetButton();
    // Without a window there is no stored state to fall back on, so the answer is unchecked.
    enuState = static_cast<eECheckState>(pButton ? pButton->GetCheck() : eECheckState_Unchecked);
    return enuState;
}

void eCGuiButton2::SetCheckState(bTPropertyContainer<eECheckState> const & a_enuState)
{
    if (CFXButton * pButton = GetButton())
        pButton->SetCheck(static_cast<TSI32>(static_cast<eECheckState>(a_enuState)));
}

// The result 0 is also the push button's kind, so callers that must tell the two apart have to
// test IsWindow as well.
TSU32 eCGuiButton2::GetKind() const
{
    return IsWindow() ? (GetWnd()->GetStyle() & s_u32ButtonKindMask) : 0;
}

void eCGuiButton2::SetKind(TSU32 a_u32Kind)
{
    // The old kind bits are cleared before the new ones go in. The argument is masked too, so 0x16
    // sets kind 6 and cannot touch a higher style bit. m_u32Kind is not updated.
    if (IsWindow())
        GetWnd()->ModifyStyle(s_u32ButtonKindMask, a_u32Kind & s_u32ButtonKindMask, 0);
}

TSBool eCGuiButton2::GetThreeState() const
{
    TSU32 const u32Kind = GetKind();
    return IsWindow() && (u32Kind == 5 || u32Kind == 6);
}

TSBool eCGuiButton2::GetAuto() const
{
    TSU32 const u32Kind = GetKind();
    return IsWindow() && (u32Kind == 3 || u32Kind == 6);
}

// Reads the automatic aspect from the present kind and picks the kind that combines it with the
// new one: on turns 2 into 5 and 3 into 6, off turns 5 into 2 and 6 into 3. Meant for the
// check-box kinds; any kind but 3 and 6 counts as not automatic, so 0 would become 5 or 2.
void eCGuiButton2::SetThreeState(TSBool const & a_bOn)
{
    if (!IsWindow())
        return;
    TSU32 const  u32Kind = GetKind();
    TSBool const bAuto   = u32Kind == 3 || u32Kind == 6;
    SetKind(bAuto ? (a_bOn ? 6 : 3) : (a_bOn ? 5 : 2));
}

// The counterpart of SetThreeState: on turns 2 into 3 and 5 into 6, off turns 3 into 2 and 6 into
// 5. The kind must be read before SetKind replaces it.
void eCGuiButton2::SetAuto(TSBool const & a_bOn)
{
    if (!IsWindow())
        return;
    TSU32 const  u32Kind = GetKind();
    TSBool const bThree  = u32Kind == 5 || u32Kind == 6;
    SetKind(bThree ? (a_bOn ? 6 : 5) : (a_bOn ? 3 : 2));
}

// Codes other than 0, 2 and 3 make no sound. Every code still goes to the base, whose answer is
// returned.
TSBool eCGuiButton2::OnWndCmd(TSU16 a_u16Code)
{
    if (a_u16Code == 0)
        PlaySoundA(m_strSndClick);
    else if (a_u16Code == 2)
        PlaySoundA(m_strSndPush);
    else if (a_u16Code == 3)
        PlaySoundA(m_strSndUnPush);
    return eCGuiWindow2::OnWndCmd(a_u16Code);
}

// --- eCGuiPushButton2 ---------------------------------------------------------------------------

eCGuiPushButton2::eCGuiPushButton2() : eCGuiButton2(s_u32ButtonKindPush) {}

// Passes the fixed kind, so a copy is created as a push button.
eCGuiPushButton2::eCGuiPushButton2(eCGuiPushButton2 const & a_Source) : eCGuiButton2(a_Source, s_u32ButtonKindPush) {}

eCGuiPushButton2 & eCGuiPushButton2::operator=(eCGuiPushButton2 const & a_Source)
{
    // There are no fields of its own to copy, and the self-assignment test is in the base.
    eCGuiButton2::operator=(a_Source);
    return *this;
}

eCGuiPushButton2::~eCGuiPushButton2() = default;

void eCGuiPushButton2::InitElements()
{
    // Calls the window base directly, skipping the button's version, which would install the
    // standard face.
    eCGuiWindow2::InitElements();
}

// Works from the holder, not from the window's element, so it needs no window. The cursor gets the
// face's name and loads its image by that.
IRKGuiCursor2 * eCGuiPushButton2::CreateDragCursor(TSI32 a_iX, TSI32 a_iY)
{
    eCGuiBitmapProxy2 const & Face    = GetFaceHolder(eEFace_Normal);
    eCDeferredGuiBitmap2 *    pBitmap = Face.GetBitmap();
    // Tested before the cursor is allocated, so this exit has nothing to release.
    if (!pBitmap)
        return nullptr;
    // Starts at zero, so a rectangle that is not filled in gives a size of 0 by 0.
    tagRECT BitmapRect{0, 0, 0, 0};
    pBitmap->GetBitmapRect(BitmapRect);
    eCGuiCursor2 * pCursor = new eCGuiCursor2;
    pCursor->NotifyPropertyValueChangedEnterEx("CursorSize", TSFalse);
    bTPropertyContainer<eEGuiCursorSize> enuSize;
    enuSize = eEGuiCursorSize_Independent;
    pCursor->SetCursorSize(enuSize);
    pCursor->NotifyPropertyValueChangedExitEx("CursorSize", TSFalse);
    pCursor->SetImgImage(Face.GetName());
    // The Access forms hand out a plain reference, so the notifications are sent by hand around
    // each write. A bitmap rectangle of (0, 0, 64, 32) gives an icon size of 64 by 32.
    pCursor->NotifyPropertyValueChangedEnterEx("IconSize", TSFalse);
    pCursor->AccessIconSize() = bCPoint(BitmapRect.right - BitmapRect.left, BitmapRect.bottom - BitmapRect.top);
    pCursor->NotifyPropertyValueChangedExitEx("IconSize", TSFalse);
    pCursor->NotifyPropertyValueChangedEnterEx("HotSpot", TSFalse);
    pCursor->AccessHotSpot() = bCPoint(a_iX, a_iY);
    pCursor->NotifyPropertyValueChangedExitEx("HotSpot", TSFalse);
    return static_cast<IRKGuiCursor2 *>(pCursor);
}

// --- eCGuiGroupBox2 -----------------------------------------------------------------------------

eCGuiGroupBox2::eCGuiGroupBox2() : eCGuiButton2(s_u32ButtonKindGroup) {}

// Passes the fixed kind 7, as the default constructor does.
eCGuiGroupBox2::eCGuiGroupBox2(eCGuiGroupBox2 const & a_Source) : eCGuiButton2(a_Source, s_u32ButtonKindGroup) {}

eCGuiGroupBox2 & eCGuiGroupBox2::operator=(eCGuiGroupBox2 const & a_Source)
{
    eCGuiButton2::operator=(a_Source);
    return *this;
}

eCGuiGroupBox2::~eCGuiGroupBox2() = default;

void eCGuiGroupBox2::InitElements()
{
    // Skips the button's version, so a group box gets no push face.
    eCGuiWindow2::InitElements();
}
