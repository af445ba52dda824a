#ifndef TS_SHADERPARTICLE_H_INCLUDED
#define TS_SHADERPARTICLE_H_INCLUDED

// eCShaderParticle ("Shader Particle"): the material of particle systems,
// lit per vertex in one pass with the ambient light, the directional light
// and up to four point lights. A "Diffuse" and a "Distortion" (refraction)
// input; EnableFog (false on a new material, the particle component sets
// it before each draw). It exists in shader model 2_0 only
// (eCShaderVersionParticle_2_0, from "ts_particle_2_0.fx").
//
// Vertex registers c31 to c60 are one set shared by every particle
// material: the world matrix (c31-c33), the global alpha (c34.w, so every
// particle material sees the same one), the ambient block (c35-c41), the
// directional light (c42-c44) and four point lights (c45-c60). The
// material's own pools are "g_vShaderData" from c61 (twenty registers, so
// that its elements never share a register with the fourth point light,
// which the set uploads first), "g_ShaderData" (pixel c6 to c13) and
// "g_SamplerData" (s9 to s15).
//
// Stream form: u16 1, the Diffuse link, then the material base's form; the
// refraction link is not stored.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

class ENGINE_EXPORT eCShaderParticle : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderParticle, eCShaderBase)

public:
    // A new eCShaderParticle through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCShaderParticle * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                        char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCShaderParticle>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    class eCGlobalShaderConstantsParticle;

    static constexpr TSU32 ms_u32WorldRegister       = 31;
    static constexpr TSU32 ms_u32AlphaRegister       = 34;
    static constexpr TSU32 ms_u32AmbientRegister     = 35;
    static constexpr TSU32 ms_u32DirectionalRegister = 42;
    static constexpr TSU32 ms_u32PointLightRegister  = 45;
    static constexpr TSU32 ms_u32PoolRegister        = 61;

public:
    eCShaderParticle();
    eCShaderParticle(eCShaderParticle const & a_Source);
    eCShaderParticle & operator=(eCShaderParticle const & a_Source);
    ~eCShaderParticle() override;

public:
    bool const &      GetEnableFog() const { return m_bEnableFog; }
    bool &            AccessEnableFog() { return m_bEnableFog; }
    void              SetEnableFog(bool const & a_bEnable);
    eCColorSrcProxy & GetColorSrcDiffuse() { return m_Diffuse; }
    eCColorSrcProxy & GetColorSrcRefract() { return m_Refract; }

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      Create() override;
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool                          HasOpacity() const override;
    bool                          IsVertexDiffuseUsed(bool a_bFlag) const override;
    bool                          IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const override;
    void                          SetTime(TSF32 a_fSeconds) override;
    void                          SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override;
    // c34.w, written only when it changes.
    void  SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot) override;
    TSF32 GetGlobalAlpha(TSI32 a_iSlot) const override;
    // The inputs as "XFX_PS_DIFFUSE" and "XFX_PS_REFRACT". True.
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    eCShaderConstantsBase * GetGlobalShaderConstants() override;
    bool                    CreateShaderVersion(eEShaderMaterialVersion a_enuVersion) override;

protected:
    void CreatePools() override;

private:
private:
    bool            m_bEnableFog = false;
    eCColorSrcProxy m_Diffuse;
    eCColorSrcProxy m_Refract;
};

#endif
