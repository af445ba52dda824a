#ifndef TS_COLORSRCSAMPLER_H_INCLUDED
#define TS_COLORSRCSAMPLER_H_INCLUDED

// eCColorSrcSampler ("Texture Sampler"): a 2D texture read at the
// coordinates of its "TexCoord" input. It takes one sampler of its
// material's sampler pool at each constant update and writes its addressing,
// filtering, sRGB reading and texture there, again on any property change.
//
// A file name whose title ends in "_a1" or "_s1" (any case) starts a
// numbered sequence, "_a2", "_a3", ... up to the first missing image: an
// animated one shows AnimationSpeed images per second, a switched one the
// image of the pass's switch value. Animating and switching only replace
// the texture of the sampler already held; they never recompile. A
// sequence probe stops after ms_iMaxSequenceImages images, since every
// probe makes a cache entry.
//
// Stream form: u16 1, the link, i32 interpolator number, the colour form.
// The image list comes back from the file name while the properties are
// read.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerhandle.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class eCImageResource2;

class ENGINE_EXPORT eCColorSrcSampler : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcSampler, eCColorSrcBase)

public:
    // A new eCColorSrcSampler through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCColorSrcSampler * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                         char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCColorSrcSampler>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    static constexpr TSI32 ms_iMaxSequenceImages = 1024;

public:
    eCColorSrcSampler();
    eCColorSrcSampler(eCColorSrcSampler const & a_Source);
    eCColorSrcSampler & operator=(eCColorSrcSampler const & a_Source);
    ~eCColorSrcSampler() override;

public:
    bCString const &                                       GetImageFilePath() const { return m_strImageFilePath; }
    bCString &                                             AccessImageFilePath() { return m_strImageFilePath; }
    void                                                   SetImageFilePath(bCString const & a_strPath);
    bTPropertyContainer<eEColorSrcSampleTexRepeat> const & GetTexRepeatU() const { return m_enuTexRepeatU; }
    bTPropertyContainer<eEColorSrcSampleTexRepeat> &       AccessTexRepeatU() { return m_enuTexRepeatU; }
    void SetTexRepeatU(bTPropertyContainer<eEColorSrcSampleTexRepeat> const & a_enuRepeat);
    bTPropertyContainer<eEColorSrcSampleTexRepeat> const & GetTexRepeatV() const { return m_enuTexRepeatV; }
    bTPropertyContainer<eEColorSrcSampleTexRepeat> &       AccessTexRepeatV() { return m_enuTexRepeatV; }
    void          SetTexRepeatV(bTPropertyContainer<eEColorSrcSampleTexRepeat> const & a_enuRepeat);
    TSF32 const & GetAnimationSpeed() const { return m_fAnimationSpeed; }
    TSF32 &       AccessAnimationSpeed() { return m_fAnimationSpeed; }
    void          SetAnimationSpeed(TSF32 const & a_fSpeed);
    bTPropertyContainer<eEColorSrcSwitchRepeat> const & GetSwitchRepeat() const { return m_enuSwitchRepeat; }
    bTPropertyContainer<eEColorSrcSwitchRepeat> &       AccessSwitchRepeat() { return m_enuSwitchRepeat; }
    void          SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat> const & a_enuRepeat);
    TSI32 const & GetSwitchBegin() const { return m_iSwitchBegin; }
    TSI32 &       AccessSwitchBegin() { return m_iSwitchBegin; }
    void          SetSwitchBegin(TSI32 const & a_iBegin);
    bool const &  GetSRGBRead() const { return m_bSRGBRead; }
    bool &        AccessSRGBRead() { return m_bSRGBRead; }
    void          SetSRGBRead(bool const & a_bRead);

    eEColorSrcSamplerType      GetSamplerType() const { return m_enuSamplerType; }
    eCTexCoordSrcProxy &       GetTexCoordSrc() { return m_TexCoord; }
    eCTexCoordSrcProxy const & GetTexCoordSrc() const { return m_TexCoord; }
    // The image of a single-image sampler; null for a sequence or no image.
    eCImageResource2 * GetImageResource() const;
    // The image a switch value shows; null unless the sampler is switched.
    eCImageResource2 * GetSwitchImage(TSI32 a_iSwitchValue) const;
    // Shows one given image (null: none), its file name stored without an
    // announcement.
    void SetImageResource(eCImageResource2 * a_pImage);

    bTObjArray<eCImageResource2 *> const & GetImages() const { return m_arrImages; }
    TSI32                                  GetInterpolator() const { return m_iInterpolator; }
    eSShaderSamplerHandle const &          GetSamplerHandle() const { return m_Sampler; }

public:
    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    void             Destroy() override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    void             SetSwitch(TSI32 a_iValue) override;
    TSI32            GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    void                          SetTime(TSF32 a_fSeconds) override;
    bCPoint                       GetPreviewSize(bCPoint const & a_ptSize) override;
    void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                               eCShaderSamplerPool & a_Samplers) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool Prefetch(bool a_bAdvanced, TSI32 a_iSwitchValue) override;
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void CleanupFileNames() override;
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                           bool a_bAdvanced) override;

protected:
    void SetSamplerType(eEColorSrcSamplerType a_enuType);
    void UpdateSampler();
    void Invalidate();
    void DestroyLocal();

private:
    // The list and type from the file name.
    void BuildImageList();
    void ShowImage(eCImageResource2 * a_pImage);

    bCString                                       m_strImageFilePath;
    bTPropertyContainer<eEColorSrcSampleTexRepeat> m_enuTexRepeatU;
    bTPropertyContainer<eEColorSrcSampleTexRepeat> m_enuTexRepeatV;
    TSF32                                          m_fAnimationSpeed = 0.0f;
    bTPropertyContainer<eEColorSrcSwitchRepeat>    m_enuSwitchRepeat;
    TSI32                                          m_iSwitchBegin = 0;
    bool                                           m_bSRGBRead    = false;
    eSShaderSamplerHandle                          m_Sampler;
    eCTexCoordSrcProxy                             m_TexCoord;
    TSI32                                          m_iInterpolator  = -1;
    eEColorSrcSamplerType                          m_enuSamplerType = eEColorSrcSamplerType_Single;
    bTObjArray<eCImageResource2 *>                 m_arrImages;
};

#endif
