#ifndef TS_COLORSRCCUBESAMPLER_H_INCLUDED
#define TS_COLORSRCCUBESAMPLER_H_INCLUDED

// eCColorSrcCubeSampler ("Texture CubeSampler"): a cube texture named by a
// file name, read in the direction of the reflection vector. It writes only
// the texture of the sampler it takes; the other states stay as the pool
// holds them. Without a sampler its lookup names none and the material's
// compile fails.
//
// Stream form: u16 1, the colour form.

#include "engine/components/shadermaterial/admin/ts_shadersamplerhandle.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

class eCImageResource2;

class ENGINE_EXPORT eCColorSrcCubeSampler : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcCubeSampler, eCColorSrcBase)

public:
    eCColorSrcCubeSampler();
    eCColorSrcCubeSampler(eCColorSrcCubeSampler const & a_Source);
    eCColorSrcCubeSampler & operator=(eCColorSrcCubeSampler const & a_Source);
    ~eCColorSrcCubeSampler() override;

public:
    bCString const & GetImageFilePath() const { return m_strImageFilePath; }
    bCString &       AccessImageFilePath() { return m_strImageFilePath; }
    void             SetImageFilePath(bCString const & a_strPath);

    eCImageResource2 *            GetCubeImage() const { return m_pImage; }
    eSShaderSamplerHandle const & GetSamplerHandle() const { return m_Sampler; }

public:
    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    TSI32            GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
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

private:
    bCString              m_strImageFilePath;
    eCImageResource2 *    m_pImage = nullptr;
    eSShaderSamplerHandle m_Sampler;
};

// eCColorSrcSkydomeSampler ("Skydome Sampler"): the sky dome's current cube
// texture, taken at each constant update, read in the direction of the
// reflection vector. The illumination system names the sky image through
// SetSkydomeImageSource; without a source the texture is empty.
//
// Stream form: u16 1, the colour form.
class ENGINE_EXPORT eCColorSrcSkydomeSampler : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcSkydomeSampler, eCColorSrcBase)

public:
    typedef eCImageResource2 * (*eFSkydomeImage)();
    static void SetSkydomeImageSource(eFSkydomeImage a_pfnSource);
    // The sky dome's current cube image, or null.
    static eCImageResource2 * GetSkydomeImage();

public:
    eCColorSrcSkydomeSampler();
    eCColorSrcSkydomeSampler(eCColorSrcSkydomeSampler const & a_Source);
    eCColorSrcSkydomeSampler & operator=(eCColorSrcSkydomeSampler const & a_Source);
    ~eCColorSrcSkydomeSampler() override;

public:
    eSShaderSamplerHandle const & GetSamplerHandle() const { return m_Sampler; }

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                               eCShaderSamplerPool & a_Samplers) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                           bool a_bAdvanced) override;
    using eCColorSrcBase::Prefetch;
    // True: the sky image is the sky dome's to load.
    virtual bool Prefetch();

private:
    eSShaderSamplerHandle m_Sampler;
};

#endif
