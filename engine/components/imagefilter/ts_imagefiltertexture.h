#ifndef TS_IMAGEFILTERTEXTURE_H_INCLUDED
#define TS_IMAGEFILTERTEXTURE_H_INCLUDED

// eCImageFilterTexture: brings a texture the graph does not draw into it,
// as its one output "ColorOut": the texture handed over (SetTexture, a
// counted reference; "TextureMode" 0), the materials' refraction map (1)
// or their depth map (2), with the texture's size.
//
// eCImageFilterTextureRandom: a texture filter whose texture is a small
// one of random vectors ("Width" × "Height", "Layers" levels, "GenMipMaps",
// "Normalize"). This form keeps the settings and makes no texture yet: its
// output has no image.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"

enum eEIFTextureMode : TSI32
{
    eEIFTextureMode_Custom          = 0,
    eEIFTextureMode_SolidBackBuffer = 1,
    eEIFTextureMode_DepthBuffer     = 2
};

TS_DECLARE_PROPERTY_ENUM(eEIFTextureMode)

class ENGINE_EXPORT eCImageFilterTexture : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterTexture, eCImageFilterBase)

public:
    eCImageFilterTexture();
    eCImageFilterTexture(eCImageFilterTexture const & a_Source);
    eCImageFilterTexture & operator=(eCImageFilterTexture const & a_Source);
    // The texture's reference goes.
    ~eCImageFilterTexture() override;

public:
    TSI32  GetOutputCount() const override; // 1
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;

    // Null clears it.
    void             SetTexture(eCGfxImageData * a_pTexture);
    eCGfxImageData * GetTexture() const { return m_pTexture; }
    // The image the output offers now (by the mode); null when none.
    eCGfxImageData * GetOutputTexture() const;

    bTPropertyContainer<eEIFTextureMode> const & GetTextureMode() const { return m_enuTextureMode; }
    bTPropertyContainer<eEIFTextureMode> &       AccessTextureMode() { return m_enuTextureMode; }
    void                                         SetTextureMode(bTPropertyContainer<eEIFTextureMode> const & a_Mode);

private:
    bTPropertyContainer<eEIFTextureMode> m_enuTextureMode;
    eCGfxImageData *                     m_pTexture = nullptr;
};

class ENGINE_EXPORT eCImageFilterTextureRandom : public eCImageFilterTexture
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterTextureRandom, eCImageFilterTexture)

public:
    eCImageFilterTextureRandom() = default;
    ~eCImageFilterTextureRandom() override;

public:
    // 128 × 128, 4 levels, mip maps generated, not normalised.
    bEResult PostInitializeProperties() override;

    TSI32  GetWidth() const { return m_iWidth; }
    TSI32  GetHeight() const { return m_iHeight; }
    TSI32  GetLayers() const { return m_iLayers; }
    TSBool GetGenMipMaps() const { return m_bGenMipMaps; }
    TSBool GetNormalize() const { return m_bNormalize; }

private:
    TSI32  m_iWidth      = 128;
    TSI32  m_iHeight     = 128;
    TSI32  m_iLayers     = 4;
    TSBool m_bGenMipMaps = TSTrue;
    TSBool m_bNormalize  = TSFalse;
};

#endif
