/*
 * Paints the tutorial's current hint as an image, a text or both. The hint's content and delay
 * belong to the gCTutorialAdmin instance; the control keeps the paint area, the view and one
 * texture. Each paint lets the admin process its hints, loads the hint's image into that texture,
 * works out a screen rectangle and draws into it through the GUI device. Without an admin or a
 * device, painting falls back to the window's own handling.
 */
#include "game/hud/controls/ts_hintstatic.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "winframe/ts_gui.h"

namespace
{
    constexpr TSU32 s_u32HintPaint       = 15;
    constexpr TSU32 s_u32HintTransparent = 0x20;
    constexpr TSU32 s_u32HintTint        = 0xFFFFFFFF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCHintStatic, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCHintStatic, m_enuPaintArea, "PaintArea", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPaintArea_Client", gEPaintArea_Client)
        .AddEnumValue("gEPaintArea_Window", gEPaintArea_Window)
        .AddEnumValue("gEPaintArea_Desktop", gEPaintArea_Desktop);
    TS_PROPERTY_MEMBER(gCHintStatic, m_enuView, "View", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoView_Image", static_cast<gEInfoView>(ms_iViewImage))
        .AddEnumValue("gEInfoView_Text", static_cast<gEInfoView>(ms_iViewText))
        .AddEnumValue("gEInfoView_ImageText", static_cast<gEInfoView>(ms_iViewImageText));
    // Registered through accessor pairs because neither value is a plain member: the delay is kept
    // by the tutorial admin and the image name by the texture.
    TS_PROPERTY_FUNC(gCHintStatic, GetDelay, SetDelay, "Delay", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(gCHintStatic, GetImageName, SetImageName, "ImageName", "UserConfig", "", bEPropertyType_Default,
                     0);
}

gCHintStatic::gCHintStatic()
{
    m_enuPaintArea = gEPaintArea_Client;
    // As one the class registry makes: image and text.
    m_enuView = static_cast<gEInfoView>(ms_iViewImageText);
}

gCHintStatic::~gCHintStatic()
{
    // The texture is reference counted, so the control gives up its reference and does not delete
    // the object.
    if (m_pTexture)
        m_pTexture->ReleaseReference();
}

bEResult gCHintStatic::PostInitializeProperties()
{
    SetPaintArea(gEPaintArea_Client);
    SetView(static_cast<gEInfoView>(ms_iViewImageText));
    // The delay is shared through the admin, so initializing one hint control sets it to 1.0 for
    // every reader.
    if (gCTutorialAdmin * pAdmin = gCTutorialAdmin::GetInstance())
        pAdmin->SetHintDelay(1.0f);
    SetImageName(bCString(""));
    return eCGuiWindow2::PostInitializeProperties();
}

void gCHintStatic::SetPaintArea(gEPaintArea a_enuArea)
{
    NotifyPropertyValueChangedEnterEx("PaintArea", TSFalse);
    m_enuPaintArea = a_enuArea;
    NotifyPropertyValueChangedExitEx("PaintArea", TSFalse);
}

void gCHintStatic::SetView(gEInfoView a_enuView)
{
    NotifyPropertyValueChangedEnterEx("View", TSFalse);
    m_enuView = a_enuView;
    NotifyPropertyValueChangedExitEx("View", TSFalse);
}

TSF32 gCHintStatic::GetDelay() const
{
    gCTutorialAdmin const * pAdmin = gCTutorialAdmin::GetInstance();
    // -1.0 reports that there is no admin to ask.
    return pAdmin ? pAdmin->GetHintDelay() : -1.0f;
}

void gCHintStatic::SetDelay(TSF32 const & a_fDelay)
{
    // Without an admin the value is dropped, and GetDelay goes on returning -1.0.
    if (gCTutorialAdmin * pAdmin = gCTutorialAdmin::GetInstance())
        pAdmin->SetHintDelay(a_fDelay);
}

bCString gCHintStatic::GetImageName() const
{
    return m_pTexture ? m_pTexture->GetTextureName() : bCString("");
}

void gCHintStatic::SetImageName(bCString const & a_strName)
{
    // Created on first use and then reloaded for each new name, so the pointer stays the same for
    // the control's lifetime.
    if (!m_pTexture)
        m_pTexture = new eCGuiTexture2;
    m_pTexture->LoadBitmapA(a_strName.GetText());
}

void gCHintStatic::InitElements()
{
    SetFont(bCString("FNT_SUBTITLE"));
}

TSBool gCHintStatic::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Cleared after the base has filled the record, so a transparent style set there does not
    // survive.
    a_Record.dwExStyle &= ~s_u32HintTransparent;
    return TSTrue;
}

// Gives the area in screen coordinates for all three settings. The rectangle stays all zero when
// the window or desktop it needs is not there.
void gCHintStatic::GetPaintRect(bCRect & a_Rect)
{
    tagRECT      Rect{0, 0, 0, 0};
    IRKGuiWnd2 * pHandle = GetHandle();
    switch (static_cast<TSI32>(m_enuPaintArea))
    {
    case gEPaintArea_Window:
        if (pHandle)
            pHandle->GetWindowRect(Rect);
        break;
    case gEPaintArea_Desktop:
    {
        CFXGui *     pGui     = CFXGui::GetExistingInstance();
        IRKGuiWnd2 * pDesktop = pGui ? pGui->GetDesktopWindow() : nullptr;
        if (pDesktop)
            pDesktop->GetWindowRect(Rect);
        break;
    }
    // Also takes values outside the enumeration. Client coordinates start at the client area's own
    // corner, so they are shifted: a 200 by 50 area whose corner lies at (300, 400) on screen
    // becomes 300, 400, 500, 450.
    default:
        if (pHandle)
        {
            pHandle->GetClientRect(Rect);
            pHandle->ClientToScreen(Rect);
        }
        break;
    }
    a_Rect = bCRect(Rect);
}

void gCHintStatic::OnPaintHintImage(eCGuiDevice2 * a_pDevice, bCRect const & a_Rect)
{
    // Uses device and texture unchecked; MsgProcW has ruled out null for both before calling.
    a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(m_pTexture), a_Rect, s_u32HintTint, ms_u32ImageFlags, 0.0f);
}

void gCHintStatic::OnPaintHintText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText, bCRect const & a_Rect)
{
    // Copied because DrawTextW takes a pointer to a modifiable rectangle, while a_Rect is const.
    // The length of -1 means the text runs to its terminating null.
    tagRECT     Rect{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    TSU32 const u32Colour = GetFontColorNormal().GetColor_ARGB_8888();
    a_pDevice->DrawTextW(GetResolvedFont(), a_strText.GetText(), -1, &Rect, u32Colour, u32Colour,
                         static_cast<TSU32>(GetTextAlign().GetValue()), 0, nullptr, nullptr);
}

LRESULT gCHintStatic::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message != s_u32HintPaint)
        return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // Without a tutorial admin there is no hint: the plain static shows.
    gCTutorialAdmin * pAdmin = gCTutorialAdmin::GetInstance();
    // Must precede the reads of the hint's image and text, so that this paint shows the state
    // after processing.
    if (pAdmin)
        pAdmin->ProcessHints();
    SetImageName(pAdmin ? pAdmin->GetHintImage() : bCString(""));
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!pAdmin || !pDevice || !m_pTexture)
        return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    bCRect Rect(0, 0, 0, 0);
    GetPaintRect(Rect);
    TSI32 const iView = m_enuView;
    // The image goes first so that the text lies on top of it. A view value other than the three
    // known ones draws nothing, yet the message still counts as handled.
    if (iView == ms_iViewImage || iView == ms_iViewImageText)
        OnPaintHintImage(pDevice, Rect);
    if (iView == ms_iViewText || iView == ms_iViewImageText)
        OnPaintHintText(pDevice, pAdmin->GetHintText(), Rect);
    return 0;
}
