#include "game/hud/ts_picturestatic2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guitexture2.h"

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
