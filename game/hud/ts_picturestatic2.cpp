/*
 * Keeps one counted texture and a loaded flag for a window that paints itself over the whole
 * desktop. LoadPicture and SetPicture change the texture and the flag together; the window itself
 * changes visibility when ShowIfLoaded or UpdateVisibility is called afterwards. MsgProcW takes
 * over message 15 and runs the picture step before the caption step, so the text lies on top.
 */
#include "game/hud/ts_picturestatic2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_gui.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCPictureStatic2, eCGuiStatic2)

gCPictureStatic2::gCPictureStatic2() = default;

gCPictureStatic2::~gCPictureStatic2()
{
    if (m_pTexture)
        m_pTexture->ReleaseReference();
}

void gCPictureStatic2::InitElements()
{
    eCGuiStatic2::InitElements();
    SetFont(bCString("FNT_SUBTITLE"));
}

TSBool gCPictureStatic2::LoadPicture(bCString const & a_strFileName)
{
    if (!m_pTexture)
        m_pTexture = new eCGuiTexture2;
    // The tests run left to right: an empty name turns the flag false before the texture is
    // touched, so its earlier image stays in it.
    m_bLoaded = !a_strFileName.IsEmpty() && m_pTexture->LoadBitmapA(a_strFileName.GetText()) &&
                m_pTexture->QueryImageData(true) != nullptr;
    return m_bLoaded;
}

void gCPictureStatic2::ShowIfLoaded()
{
    SetVisible(m_bLoaded);
}

void gCPictureStatic2::SetPicture(eCGuiTexture2 * a_pTexture)
{
    // The new texture gains its reference before the old one loses its own. Setting the texture
    // already held would otherwise risk destroying it in between.
    if (a_pTexture)
        a_pTexture->AddReference();
    if (m_pTexture)
        m_pTexture->ReleaseReference();
    m_pTexture = a_pTexture;
    m_bLoaded  = m_pTexture && m_pTexture->QueryImageData(true) != nullptr;
}

void gCPictureStatic2::UpdateVisibility()
{
    ShowIfLoaded();
}

TSBool gCPictureStatic2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    a_Record.dwExStyle &= ~0x20u;
    return TSTrue;
}

LRESULT gCPictureStatic2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message != 15)
        return eCGuiStatic2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    CFXGui *     pGui     = CFXGui::GetInstance();
    IRKGuiWnd2 * pDesktop = pGui && *pGui ? pGui->GetDesktopWindow() : nullptr;
    if (pDesktop)
    {
        tagRECT Rect{};
        pDesktop->GetWindowRect(Rect);
        IRKGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
        OnPaintPicture(pDevice, bCRect(Rect));
        OnPaintCaption(pDevice, bCRect(Rect));
    }
    // Message 15 ends here even when no desktop window was found; the base class does not see it.
    return 0;
}

void gCPictureStatic2::OnPaintPicture(IRKGuiDevice2 * a_pDevice, bCRect const & a_Desktop)
{
    if (a_pDevice && m_pTexture)
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(m_pTexture), a_Desktop, 0xFFFFFFFFu, 27);
}

void gCPictureStatic2::OnPaintCaption(IRKGuiDevice2 * a_pDevice, bCRect const & a_Desktop)
{
    IRKGuiFont2 * pFont = GetResolvedFont();
    if (!a_pDevice || !pFont)
        return;
    // With a font height of 20 and a desktop of 1920 by 1080 the caption rectangle is 10, 1016,
    // 1910, 1076.
    TSI32 const iHeight = a_pDevice->CalcFontHeight(pFont, 0);
    tagRECT     Rect{a_Desktop.GetLeft() + 10, a_Desktop.GetBottom() - 4 - 3 * iHeight, a_Desktop.GetRight() - 10,
                 a_Desktop.GetBottom() - 4};
    bCUnicodeString const strText = GetText();
    a_pDevice->DrawTextW(pFont, strText.GetText(), -1, &Rect, 0xFFFFFFFFu, 0x15, 0);
}
