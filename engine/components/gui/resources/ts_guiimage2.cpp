#include "engine/components/gui/resources/ts_guiimage2.h"

#include <cstring>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiImage2, eCGuiBitmap2)
{
    bTPropertyContainer<eEImageBlend>::SetDefault(eEImageBlend_AlphaBlend);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_strImageName, "ImageName", "Resource",
                       "The unique name of the image. Usually the file name of the raw texture this image has been "
                       "created from.",
                       bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_rctOnTexture, "RectOnTexture", "Appearance",
                       "The rectangle on the containing list's texture.", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_enuBlendMode, "BlendMode", "Appearance",
                       "The frame buffer blending mode. Use Modulate2X if you want to both brighten and darken "
                       "(black areas will be darkened, white areas will be brightened).",
                       bEPropertyType_Category, 0)
        .AddEnumValue("eEImageBlend_AlphaBlend", eEImageBlend_AlphaBlend)
        .AddEnumValue("eEImageBlend_Add", eEImageBlend_Add)
        .AddEnumValue("eEImageBlend_AddScaled", eEImageBlend_AddScaled)
        .AddEnumValue("eEImageBlend_Modulate", eEImageBlend_Modulate)
        .AddEnumValue("eEImageBlend_Modulate2X", eEImageBlend_Modulate2X)
        .AddEnumValue("eEImageBlend_Overwrite", eEImageBlend_Overwrite);
}

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiSplitImage2, eCGuiImage2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiAnimImage2, eCGuiImage2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiLayeredImage2, eCGuiImage2)

eCGuiImage2::eCGuiImage2() : eCGuiImage2(nullptr) {}

eCGuiImage2::eCGuiImage2(eCGuiImageList2 * a_pList)
    : m_rctOnTexture(0, 0, 0, 0), m_enuBlendMode(eEImageBlend_AlphaBlend), m_pList(a_pList)
{
}

eCGuiImage2::eCGuiImage2(eCGuiImage2 const & a_Source)
    : eCGuiBitmap2(a_Source), m_strImageName(a_Source.m_strImageName), m_rctOnTexture(a_Source.m_rctOnTexture),
      m_enuBlendMode(a_Source.m_enuBlendMode), m_pList(a_Source.m_pList)
{
}

eCGuiImage2 & eCGuiImage2::operator=(eCGuiImage2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiBitmap2::operator=(a_Source);
    m_strImageName = a_Source.m_strImageName;
    m_rctOnTexture = a_Source.m_rctOnTexture;
    m_enuBlendMode = a_Source.m_enuBlendMode;
    m_pList        = a_Source.m_pList;
    return *this;
}

eCGuiImage2::~eCGuiImage2() = default;

void eCGuiImage2::SetImageName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("ImageName", TSFalse);
    m_strImageName = a_strName;
    NotifyPropertyValueChangedExitEx("ImageName", TSFalse);
}

void eCGuiImage2::SetRectOnTexture(bCRect const & a_Rect)
{
    NotifyPropertyValueChangedEnterEx("RectOnTexture", TSFalse);
    m_rctOnTexture = a_Rect;
    NotifyPropertyValueChangedExitEx("RectOnTexture", TSFalse);
}

void eCGuiImage2::SetBlendMode(bTPropertyContainer<eEImageBlend> const & a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("BlendMode", TSFalse);
    m_enuBlendMode = static_cast<eEImageBlend>(a_enuMode);
    NotifyPropertyValueChangedExitEx("BlendMode", TSFalse);
}

bCRect eCGuiImage2::GetSourceOnTexture(tagRECT const * a_pSource) const
{
    if (!a_pSource)
        return m_rctOnTexture;
    bCRect rctSource(*a_pSource);
    rctSource.Normalize();
    rctSource.Translate(m_rctOnTexture.GetLeft(), m_rctOnTexture.GetTop());
    rctSource.Intersect(m_rctOnTexture);
    return rctSource;
}

TSU32 eCGuiImage2::GetDrawFlags(TSU32 a_u32Flags) const
{
    TSU32 const u32Layer = (a_u32Flags >> 16) & 7;
    TSU32 const u32Blend =
        u32Layer != 0 ? ((u32Layer - 1) << 12) : static_cast<TSU32>(static_cast<eEImageBlend>(m_enuBlendMode));
    return (a_u32Flags & ~0x77000u) | u32Blend;
}

bool eCGuiImage2::SetImageData(eCGfxImageData * a_pData)
{
    if (!m_pList || m_pList->GetImageCount() != 1)
        return false;
    tagRECT rctImage;
    tagRECT rctTexture;
    if (!m_pList->GetImageRect(0, rctImage) || !m_pList->GetTextureRect(rctTexture))
        return false;
    if (rctImage.right - rctImage.left != rctTexture.right - rctTexture.left ||
        rctImage.bottom - rctImage.top != rctTexture.bottom - rctTexture.top)
        return false;
    return m_pList->eCGuiTexture2::SetImageData(a_pData);
}

bCString eCGuiImage2::GetBitmapNameA()
{
    return m_strImageName;
}

bCUnicodeString eCGuiImage2::GetBitmapNameW()
{
    return m_strImageName.GetUnicodeText();
}

bool eCGuiImage2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                       TSU32 a_u32Flags, TSF32 a_fAngle)
{
    if (!m_pList)
        return false;
    bCRect const rctSource = GetSourceOnTexture(a_pSource);
    return m_pList->eCGuiTexture2::Draw(a_pSprite, rctSource, a_Target, a_u32Colour, GetDrawFlags(a_u32Flags),
                                        a_fAngle);
}

bool eCGuiImage2::GetBitmapRect(tagRECT & a_Out) const
{
    a_Out = m_rctOnTexture;
    return true;
}

TSBool eCGuiImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (a_pNode)
        a_pNode->SetTag(bCString(GetElementTag()));
    return eCGuiBitmap2::OnSerialize(a_pNode);
}

TSBool eCGuiImage2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool)
{
    if (a_pcName && std::strcmp(a_pcName, "ImageName") == 0)
    {
        DetachDeferredBitmap();
        AttachDeferredBitmap();
    }
    return TSTrue;
}

TSBool eCGuiSplitImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}

TSBool eCGuiAnimImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}

TSBool eCGuiLayeredImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}
