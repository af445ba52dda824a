#ifndef TS_IMAGEFILTERTEXTURE_H_INCLUDED
#define TS_IMAGEFILTERTEXTURE_H_INCLUDED

// eCImageFilterTexture: brings a texture the graph does not draw into it,
// as its one output, named after the filter: the texture handed over
// (SetTexture, a counted reference; "TextureMode" 0), the materials'
// refraction map (1) or their depth map (2). The output's size is the
// custom texture's, in every mode (the materials' maps have the screen's
// size, which readers take from elsewhere); without an image the reader's
// record is left as it was.
//
// eCImageFilterTextureRandom: a texture filter whose texture is one of
// random vectors ("Width" x "Height", A8R8G8B8, managed), made at the first
// update of output 0 and kept while its size and level count match. Each
// texel takes eight draws a1..a8 of the shared generator: (x, y, z, w) =
// (a4 - a8, a3 - a7, a2 - a6, a1 - a5), xyz normalised with "Normalize",
// then each * 0.5 + 0.5 and * 255 (truncated), packed as ARGB = (w, x, y,
// z). "Layers" levels are filled (9 for Layers 0, whose texture never
// matches again, so it is made anew at every update); with "GenMipMaps"
// only level 0 is, and the device box-filters the rest. A width or height
// of 0 or less, or above 8,192, fails and keeps the previous texture.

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

protected:
    // No inputs: a texture filter is one fixed job.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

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
    void SetTexture(eCGfxImageData * a_pTexture);
    // The image the output offers now (by the mode); null when none.
    eCGfxImageData * GetTexture() const;
    // The custom texture held, whatever the mode.
    eCGfxImageData * GetCustomTexture() const { return m_pTexture; }

    bTPropertyContainer<eEIFTextureMode> const & GetTextureMode() const { return m_enuTextureMode; }
    bTPropertyContainer<eEIFTextureMode> &       AccessTextureMode() { return m_enuTextureMode; }
    void                                         SetTextureMode(bTPropertyContainer<eEIFTextureMode> const & a_Mode);

protected:
    // Index 0: UpdateOutputTexture; any other index fails.
    TSBool         OnUpdateOutput(TSI32 a_iIndex) override;
    virtual TSBool UpdateOutputTexture();

private:
    bTPropertyContainer<eEIFTextureMode> m_enuTextureMode;
    eCGfxImageData *                     m_pTexture = nullptr;
};

class ENGINE_EXPORT eCImageFilterTextureRandom : public eCImageFilterTexture
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterTextureRandom, eCImageFilterTexture)

protected:
    // No inputs: a texture filter is one fixed job.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    static constexpr char const * ms_pcTextureLabel = "eCImageFilterTextureRandom::UpdateOutputTexture";
    // The largest width or height a document may ask for.
    static constexpr TSI32 ms_iMaxSide = 8192;

public:
    eCImageFilterTextureRandom() = default;
    eCImageFilterTextureRandom(eCImageFilterTextureRandom const & a_Source);
    eCImageFilterTextureRandom & operator=(eCImageFilterTextureRandom const & a_Source);
    ~eCImageFilterTextureRandom() override;

public:
    // 128 x 128, 4 levels, mip maps generated, not normalised.
    bEResult PostInitializeProperties() override;

    TSI32  GetWidth() const { return m_iWidth; }
    TSI32  GetHeight() const { return m_iHeight; }
    TSI32  GetLayers() const { return m_iLayers; }
    TSBool GetGenMipMaps() const { return m_bGenMipMaps; }
    TSBool GetNormalize() const { return m_bNormalize; }
    void   SetWidth(TSI32 const & a_iWidth);
    void   SetHeight(TSI32 const & a_iHeight);
    void   SetLayers(TSI32 const & a_iLayers);
    void   SetGenMipMaps(TSBool const & a_bGenerate);
    void   SetNormalize(TSBool const & a_bNormalize);

    // Fills a_iWidth x a_iHeight texels, rows a_iPitch texels apart.
    virtual TSBool UpdateLevel(TSU32 * a_pTexels, TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iPitch);

protected:
    TSBool UpdateOutputTexture() override;

private:
    TSI32  m_iWidth      = 128;
    TSI32  m_iHeight     = 128;
    TSI32  m_iLayers     = 4;
    TSBool m_bGenMipMaps = TSTrue;
    TSBool m_bNormalize  = TSFalse;
};

#endif
