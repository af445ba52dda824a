/*
 * Builds an "Edit" window and ties two named bitmaps to states of one of its elements. A name set
 * through either image property goes through SetHolderImage, which stores it in a holder and then
 * passes the bitmap found for it to the window base. The image getters bypass the holders and ask
 * the window base instead. The holders are what copying has to carry over besides the base's own
 * state.
 */
#include "engine/components/gui/resources/window/ts_guiedit2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSI32 s_iEditElement        = 8;
    constexpr TSI32 s_iEditBackground     = 0;
    constexpr TSI32 s_iEditSelection      = 1;
    // 0x40000000 (child) plus 0x10000000 (visible), so the field shows as soon as its parent does.
    constexpr TSU32 s_u32EditCreateStyle  = 0x50000000;
    constexpr TSI32 s_iEditDefaultWidth   = 100;
    constexpr TSI32 s_iEditDefaultHeight  = 60;
    constexpr TSU32 s_u32EditDefaultLabel = 0xFFFF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiEdit2, eCGuiWindow2)
{
    TS_PROPERTY_FUNC_CONV(eCGuiEdit2, GetImgBackground, SetImgBackground, eCGuiBitmapTypeConverter, "ImgBackground",
                          "Images", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(eCGuiEdit2, GetImgSelection, SetImgSelection, eCGuiBitmapTypeConverter, "ImgSelection",
                          "Images", "", bEPropertyType_Default, 0);
}

eCGuiEdit2::eCGuiEdit2() : eCGuiWindow2(eEGuiWindowHost_Edit) {}

eCGuiEdit2::eCGuiEdit2(eCGuiEdit2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_Edit), m_Background(a_Source.m_Background),
      m_Selection(a_Source.m_Selection)
{
}

eCGuiEdit2 & eCGuiEdit2::operator=(eCGuiEdit2 const & a_Source)
{
    // Self-assignment ends here, before the base or a holder is assigned from itself.
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    m_Background = a_Source.m_Background;
    m_Selection  = a_Source.m_Selection;
    return *this;
}

eCGuiEdit2::~eCGuiEdit2() = default;

TSBool eCGuiEdit2::Create(bCString const & a_strText, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    // Record keeps a bare pointer into this converted text, so the string has to live until
    // CreateWindowExW returns.
    bCUnicodeString const strText(a_strText);
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"Edit";
    Record.lpszName   = strText.GetText();
    Record.style      = s_u32EditCreateStyle;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = s_iEditDefaultWidth;
    Record.cy         = s_iEditDefaultHeight;
    Record.hwndParent = a_pParent;
    // A child window has no menu; the field carries its control ID, widened to pointer size first.
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(s_u32EditDefaultLabel));
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiEdit2::GetWindowClass() const
{
    return bCUnicodeString(u"Edit");
}

TSWChar const * eCGuiEdit2::GetWndClassName() const
{
    return u"Edit";
}

CFXEdit * eCGuiEdit2::GetEdit() const
{
    return IsWindow() ? GetWndAs<CFXEdit>() : nullptr;
}

void eCGuiEdit2::SetHolderImage(eCGuiBitmapProxy2 & a_Holder, TSI32 a_iState, bCString const & a_strName)
{
    // The name goes in before GetBitmap is called, so the bitmap passed on belongs to the new
    // name. A name without a bitmap passes null, and the state's former picture does not linger.
    a_Holder.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = a_Holder.GetBitmap();
    SetImage(s_iEditElement, a_iState, pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

bCString eCGuiEdit2::GetImgBackground() const
{
    return GetImage(s_iEditElement, s_iEditBackground);
}

void eCGuiEdit2::SetImgBackground(bCString const & a_strName)
{
    SetHolderImage(m_Background, s_iEditBackground, a_strName);
}

bCString eCGuiEdit2::GetImgSelection() const
{
    return GetImage(s_iEditElement, s_iEditSelection);
}

void eCGuiEdit2::SetImgSelection(bCString const & a_strName)
{
    SetHolderImage(m_Selection, s_iEditSelection, a_strName);
}
