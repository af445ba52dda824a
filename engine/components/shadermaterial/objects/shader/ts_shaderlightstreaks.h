#ifndef TS_SHADERLIGHTSTREAKS_H_INCLUDED
#define TS_SHADERLIGHTSTREAKS_H_INCLUDED

// eCShaderLightStreaks ("Shader LightStreaks"): the material of light
// streaks, lit by the directional light and the point lights around them,
// one additive pass per light, optionally fading along the streak. It has
// one colour input ("Diffuse") and exists in shader model 2_0 only
// (eCShaderVersionLightStreaks_2_0, from "ts_lightstreaks_2_0.fx").
//
// Vertex registers c31 to c41 are one set shared by every light-streak
// material: the world matrix (c31-c33), the pass's directional light
// (c34-c36) and its point light (c37-c40). The material's own pools are
// "g_vShaderData" (c42 to c62; c42 is the material's own: x the fade wave
// length, y the time, so its elements allocate from c43), "g_ShaderData"
// (pixel c6 to c13) and "g_SamplerData" (s9 to s15). The vertex pool starts
// above the shared set: from c38 its own register and its elements' would
// share registers with the point light, and whichever is uploaded last
// would overwrite the other. The material is timed.
// c42.x follows FadeWaveLenght on the exit notification of every property
// change and once when the defaults are set.
//
// Stream form: u16 1, the Diffuse link, then the material base's form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

class ENGINE_EXPORT eCShaderLightStreaks : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderLightStreaks, eCShaderBase)

public:
    class eCGlobalShaderConstantsLightStreaks;

    static constexpr TSU32 ms_u32WorldRegister       = 31;
    static constexpr TSU32 ms_u32DirectionalRegister = 34;
    static constexpr TSU32 ms_u32PointLightRegister  = 37;
    static constexpr TSU32 ms_u32OwnRegister         = 42;

public:
    eCShaderLightStreaks();
    eCShaderLightStreaks(eCShaderLightStreaks const & a_Source);
    eCShaderLightStreaks & operator=(eCShaderLightStreaks const & a_Source);
    ~eCShaderLightStreaks() override;

public:
    bool const &      GetEnableFading() const { return m_bEnableFading; }
    bool &            AccessEnableFading() { return m_bEnableFading; }
    void              SetEnableFading(bool const & a_bEnable);
    TSF32 const &     GetFadeWaveLenght() const { return m_fFadeWaveLenght; }
    TSF32 &           AccessFadeWaveLenght() { return m_fFadeWaveLenght; }
    void              SetFadeWaveLenght(TSF32 const & a_fLength);
    eCColorSrcProxy & GetColorSrcDiffuse() { return m_Diffuse; }

    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    bEResult         Create() override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    TSI32            GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool                          HasOpacity() const override;
    bool                          IsVertexDiffuseUsed(bool a_bFlag) const override;
    bool                          IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const override;
    // Into c42.y.
    void SetTime(TSF32 a_fSeconds) override;
    void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override;
    // The Diffuse input as "XFX_PS_DIFFUSE". True.
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    eCShaderConstantsBase * GetGlobalShaderConstants() override;
    bool                    CreateShaderVersion(eEShaderMaterialVersion a_enuVersion) override;

protected:
    void CreatePools() override;

private:
    void WriteFadeWaveLenght();

private:
    bool            m_bEnableFading   = false;
    TSF32           m_fFadeWaveLenght = 0.0f;
    eCColorSrcProxy m_Diffuse;
};

#endif
