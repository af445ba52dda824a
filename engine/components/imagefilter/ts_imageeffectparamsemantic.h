#ifndef TS_IMAGEEFFECTPARAMSEMANTIC_H_INCLUDED
#define TS_IMAGEEFFECTPARAMSEMANTIC_H_INCLUDED

// The effect parameters the engine fills: a semantic names the value (time,
// weather, camera, sky, the overlay blend, an input's size), computed at
// every SetParam and uploaded whole. The image record binds an image
// resource by file name; the texture record holds a device image set from
// outside, or follows the shader-material admin's refraction or depth map.
// Without the admin a value comes from (weather, illumination, shader
// material, camera), SetParam answers false and uploads nothing.

#include "engine/components/imagefilter/ts_imageeffectparam.h"

class eCImageResource2;
class eCGfxImageData;

// Makes the record a semantic asks for, or null when the semantic is none
// of the table's.
ENGINE_EXPORT eSImageEffectParam * g_CreateSemanticEffectParam(eSGfxParameterDesc const & a_Desc,
                                                               eCImageFilterEffect *      a_pOwner);

// Records without a stream, XML or editor form of their own.
struct ENGINE_EXPORT eSImageEffectParamSemantic : public eSImageEffectParam
{
    using eSImageEffectParam::eSImageEffectParam;

    TSBool               Read(bCIStream &) override { return TSTrue; }
    TSBool               Write(bCOStream &) override { return TSTrue; }
    TSBool               Deserialize(bCXMLParserNode *) override { return TSTrue; }
    TSBool               Serialize(bCXMLParserNode *) override { return TSTrue; }
    TSBool               ResetParam() override { return TSFalse; }
    TSBool               GetParam() override { return TSFalse; }
    TSI32                GetPropertyCount() const override { return 0; }
    TSI32                GetChildCount() const override { return 0; }
    eSImageEffectParam * GetChildAt(TSI32) override { return nullptr; }
    TSBool               GetData(void *, TSU32) override { return TSFalse; }
    TSBool               SetData(void const *, TSU32) override { return TSFalse; }

protected:
    TSBool Upload(void const * a_pValue, TSU32 a_u32Size);
};

#define TS_IMAGEEFFECT_SEMANTIC_RECORD(NAME)                                                                           \
    struct ENGINE_EXPORT NAME : public eSImageEffectParamSemantic                                                      \
    {                                                                                                                  \
        using eSImageEffectParamSemantic::eSImageEffectParamSemantic;                                                  \
        TSBool SetParam() override;                                                                                    \
    };

TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamTime)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamFrameTime)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamSceneExposure)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamColorMatrix)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamBloomIntensity)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamBloomThreshold)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamBloomOffset)
TS_IMAGEEFFECT_SEMANTIC_RECORD(eSImageEffectParamOverlayBlendValue)

#undef TS_IMAGEEFFECT_SEMANTIC_RECORD

struct ENGINE_EXPORT eSImageEffectParamCamera : public eSImageEffectParamSemantic
{
    eSImageEffectParamCamera(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner, TSI32 a_iKind)
        : eSImageEffectParamSemantic(a_Desc, a_pOwner), m_iKind(a_iKind)
    {
    }
    TSBool SetParam() override;
    TSI32  m_iKind;
};

struct ENGINE_EXPORT eSImageEffectParamSkyDome : public eSImageEffectParamSemantic
{
    eSImageEffectParamSkyDome(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner, TSI32 a_iKind)
        : eSImageEffectParamSemantic(a_Desc, a_pOwner), m_iKind(a_iKind)
    {
    }
    TSBool SetParam() override;
    TSI32  m_iKind;
};

// The width and height of the image on the owner's input of that name.
struct ENGINE_EXPORT eSImageEffectParamImageSize : public eSImageEffectParamSemantic
{
    eSImageEffectParamImageSize(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner);
    TSBool   SetParam() override;
    bCString m_strInputName;
};

struct ENGINE_EXPORT eSImageEffectParamImage : public eSImageEffectParam
{
    using eSImageEffectParam::eSImageEffectParam;
    ~eSImageEffectParamImage() override;

    bCString GetImageFileName() const;
    // Null when the name is no image resource.
    void SetImageFileName(bCString const & a_strName);

    TSBool Read(bCIStream & a_Stream) override;
    TSBool Write(bCOStream & a_Stream) override;
    TSBool Deserialize(bCXMLParserNode * a_pNode) override;
    TSBool Serialize(bCXMLParserNode * a_pNode) override;
    TSBool SetParam() override;
    TSBool ResetParam() override;
    TSBool GetParam() override { return TSFalse; }
    // The image's file name as text; setting it looks the image up.
    bCPropertyConverterPtr GetPropertyConverter() override;
    TSI32                  GetPropertyCount() const override { return 0; }
    TSI32                  GetChildCount() const override { return 0; }
    eSImageEffectParam *   GetChildAt(TSI32) override { return nullptr; }
    TSBool                 GetData(void * a_pOut, TSU32 a_u32Size) override;
    TSBool                 SetData(void const * a_pIn, TSU32 a_u32Size) override;

    eCImageResource2 * m_pImage = nullptr;
    // The device image attached by SetParam, released by ResetParam.
    eCGfxImageData * m_pAttached = nullptr;
};

struct ENGINE_EXPORT eSImageEffectParamTexture : public eSImageEffectParam
{
    enum eEKind : TSI32
    {
        eEKind_Outside    = 0,
        eEKind_Refractmap = 1,
        eEKind_Depthmap   = 2
    };

    eSImageEffectParamTexture(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner, TSI32 a_iKind);
    ~eSImageEffectParamTexture() override;

    eCGfxImageData * GetImage() const;
    void             SetImage(eCGfxImageData * a_pImage);

    TSBool               Read(bCIStream &) override { return TSFalse; }
    TSBool               Write(bCOStream &) override { return TSFalse; }
    TSBool               Deserialize(bCXMLParserNode *) override { return TSFalse; }
    TSBool               Serialize(bCXMLParserNode *) override { return TSFalse; }
    TSBool               SetParam() override;
    TSBool               ResetParam() override;
    TSBool               GetParam() override { return TSFalse; }
    TSI32                GetPropertyCount() const override { return 0; }
    TSI32                GetChildCount() const override { return 0; }
    eSImageEffectParam * GetChildAt(TSI32) override { return nullptr; }
    TSBool               GetData(void * a_pOut, TSU32 a_u32Size) override;
    TSBool               SetData(void const * a_pIn, TSU32 a_u32Size) override;

    eCGfxImageData * m_pImage = nullptr;
    TSI32            m_iKind  = eEKind_Outside;
    // The image SetParam attached (one reference of the effect's), which
    // ResetParam detaches even when GetImage answers another by then.
    eCGfxImageData * m_pAttached = nullptr;
};

#endif
