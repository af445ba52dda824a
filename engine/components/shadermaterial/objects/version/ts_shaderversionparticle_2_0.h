#ifndef TS_SHADERVERSIONPARTICLE_2_0_H_INCLUDED
#define TS_SHADERVERSIONPARTICLE_2_0_H_INCLUDED

// eCShaderVersionParticle_2_0: the particle material for shader model 2_0
// from "ts_particle_2_0.fx" (entries "VS" and "PS"), one pass per draw.
// With an illumination that has a light list the pass is lit: the ambient
// block, the list's directional light when it has one and up to four point
// lights (the illumination's own first, then the list's) go into the
// shared set on every pass; without one the pass takes the unlit variant
// and writes no lighting.
//
// A pass is keyed by bit 0 fog (the material's EnableFog), bit 1 ambient,
// bits 2-3 directional light and bits 4-6 the point-light count (0 to 4).
// Twenty vertex variants (ambient x 10 + directional x 5 + points; key
// fields beyond the table are clamped) take the material's definitions
// before their own; two pixel variants (fog) take their own first.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

struct eSShaderMaterialDeclaration;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCShaderVersionParticle_2_0 : public eCShaderVersionBase
{
public:
    static constexpr TSI32 ms_iVertexVariants = 20;
    static constexpr TSI32 ms_iPixelVariants  = 2;
    static constexpr TSU32 ms_u32MaxLights    = 4;

    static TSU32 MakeKey(TSU32 a_u32Fog, TSU32 a_u32Ambient, TSU32 a_u32Directional, TSU32 a_u32Points);
    static TSU32 GetFog(TSU32 a_u32Key) { return a_u32Key & 1u; }
    static TSU32 GetAmbient(TSU32 a_u32Key) { return (a_u32Key >> 1) & 1u; }
    static TSU32 GetDirectional(TSU32 a_u32Key) { return (a_u32Key >> 2) & 3u; }
    static TSU32 GetPointLights(TSU32 a_u32Key) { return (a_u32Key >> 4) & 7u; }
    static TSI32 GetVertexIndex(TSU32 a_u32Key);
    static TSI32 GetPixelIndex(TSU32 a_u32Key) { return static_cast<TSI32>(GetFog(a_u32Key)); }
    // The own macros of a variant.
    static void GetVertexMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations);
    static void GetPixelMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations);

public:
    eCShaderVersionParticle_2_0();
    ~eCShaderVersionParticle_2_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    void                    Destroy() override;
    bool                    GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                      eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                                      bool a_bInstanced) override;
    bool                    ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    // The base form, blending at the particles' global alpha.
    void SetRenderStates(eSShaderMaterialPass const & a_Pass) override;
    bool Compile(bool a_bForce) override;
    bool CompilePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;

    // The pass's lighting into the shared set (see above).
    void SetLighting(eSShaderMaterialPass const & a_Pass);

    bool IsVertexCompiled(TSI32 a_iIndex) const;
    bool IsPixelCompiled(TSI32 a_iIndex) const;

private:
    bool CompileVertexShader(TSI32 a_iAmbient, TSI32 a_iDirectional, TSI32 a_iPointLights);
    bool CompilePixelShader(TSI32 a_iFog);
    void ReleaseVariants();

private:
    eCShaderPoolEllementProxy m_arrVertexShaders[ms_iVertexVariants];
    eCShaderPoolEllementProxy m_arrPixelShaders[ms_iPixelVariants];
};

#endif
