#include "engine/components/imagefilter/ts_imagefiltertexture.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterTexture, eCImageFilterBase)
{
    bTPropertyContainer<eEIFTextureMode>::SetDefault(eEIFTextureMode_Custom);
    TS_PROPERTY_MEMBER(eCImageFilterTexture, m_enuTextureMode, "TextureMode", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEIFTextureMode_Custom", eEIFTextureMode_Custom)
        .AddEnumValue("eEIFTextureMode_SolidBackBuffer", eEIFTextureMode_SolidBackBuffer)
        .AddEnumValue("eEIFTextureMode_DepthBuffer", eEIFTextureMode_DepthBuffer);
}

eCImageFilterTexture::eCImageFilterTexture()
{
    m_enuTextureMode = eEIFTextureMode_Custom;
}

eCImageFilterTexture::eCImageFilterTexture(eCImageFilterTexture const & a_Source) : eCImageFilterTexture()
{
    *this = a_Source;
}

eCImageFilterTexture & eCImageFilterTexture::operator=(eCImageFilterTexture const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        m_enuTextureMode = a_Source.m_enuTextureMode;
        SetTexture(a_Source.m_pTexture);
    }
    return *this;
}

eCImageFilterTexture::~eCImageFilterTexture()
{
    SetTexture(nullptr);
}

TSI32 eCImageFilterTexture::GetOutputCount() const
{
    return 1;
}

eCGfxImageData * eCImageFilterTexture::GetOutputTexture() const
{
    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    switch (m_enuTextureMode.GetValue())
    {
    case eEIFTextureMode_SolidBackBuffer:
        return pMaterials ? pMaterials->GetRefractmap() : nullptr;
    case eEIFTextureMode_DepthBuffer:
        return pMaterials ? pMaterials->GetDepthmap() : nullptr;
    default:
        return m_pTexture;
    }
}

TSBool eCImageFilterTexture::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (a_iIndex != 0)
        return TSFalse;
    a_Output.m_strName            = "ColorOut";
    eCGfxImageData * const pImage = GetOutputTexture();
    a_Output.SetImage(pImage);
    a_Output.m_Size = pImage ? bCPoint(static_cast<TSI32>(pImage->GetLayersDescription().m_u32Width),
                                       static_cast<TSI32>(pImage->GetLayersDescription().m_u32Height))
                             : bCPoint(0, 0);
    return TSTrue;
}

void eCImageFilterTexture::SetTexture(eCGfxImageData * a_pTexture)
{
    if (a_pTexture == m_pTexture)
        return;
    if (a_pTexture)
        a_pTexture->AddReference();
    if (m_pTexture)
        m_pTexture->ReleaseReference();
    m_pTexture = a_pTexture;
}

void eCImageFilterTexture::SetTextureMode(bTPropertyContainer<eEIFTextureMode> const & a_Mode)
{
    NotifyPropertyValueChangedEnterEx("TextureMode", TSFalse);
    m_enuTextureMode = a_Mode;
    NotifyPropertyValueChangedExitEx("TextureMode", TSFalse);
}

// ---------------------------------------------------------------------------
// Random texture
// ---------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterTextureRandom, eCImageFilterTexture)
{
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iWidth, "Width", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iHeight, "Height", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iLayers, "Layers", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_bGenMipMaps, "GenMipMaps", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_bNormalize, "Normalize", "", "", bEPropertyType_Default, 0);
}

eCImageFilterTextureRandom::~eCImageFilterTextureRandom() = default;

bEResult eCImageFilterTextureRandom::PostInitializeProperties()
{
    m_iWidth      = 128;
    m_iHeight     = 128;
    m_iLayers     = 4;
    m_bGenMipMaps = TSTrue;
    m_bNormalize  = TSFalse;
    return eCImageFilterTexture::PostInitializeProperties();
}
