#ifndef TS_SHADERVERSIONDEFAULT_3_0_H_INCLUDED
#define TS_SHADERVERSIONDEFAULT_3_0_H_INCLUDED

// eCShaderVersionDefault_3_0: the default material compiled for shader
// model 3_0 from its effect file (entries "VS_Default" and "PS_Default",
// profiles vs_3_0 and ps_3_0).
//
// A pass is keyed by a 32-bit value: bits 0-1 directional light, 2-3
// point-light count (0 to 3), 4-5 lightmap (0 or 1), 6-8 pass kind (0 base,
// 1 additive light pass, 2 depth pre-pass), 9 not instanced, 10-11
// tree-billboard half. Six vertex variants (not instanced x 3 + half) and
// 48 pixel variants (((directional x 2 + lightmap) x 3 + kind) x 4 +
// points) are compiled on first use and kept until the next Create.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

class eCGfxHLSLShader;
struct eSShaderMaterialDeclaration;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCShaderVersionDefault_3_0 : public eCShaderVersionBase
{
public:
    static TSI32 const ms_iVertexVariants = 6;
    static TSI32 const ms_iPixelVariants  = 48;

    // Key fields.
    static TSU32 MakeKey(TSU32 a_u32Directional, TSU32 a_u32Points, TSU32 a_u32Lightmap, TSU32 a_u32Kind,
                         TSU32 a_u32NotInstanced, TSU32 a_u32Half);
    static TSU32 GetDirectional(TSU32 a_u32Key) { return a_u32Key & 3u; }
    static TSU32 GetPointLights(TSU32 a_u32Key) { return (a_u32Key >> 2) & 3u; }
    static TSU32 GetLightmap(TSU32 a_u32Key) { return (a_u32Key >> 4) & 3u; }
    static TSU32 GetPassKind(TSU32 a_u32Key) { return (a_u32Key >> 6) & 7u; }
    static TSU32 GetNotInstanced(TSU32 a_u32Key) { return (a_u32Key >> 9) & 1u; }
    static TSU32 GetBillboardHalf(TSU32 a_u32Key) { return (a_u32Key >> 10) & 3u; }
    // Variant indices of a key; fields outside their tables are clamped.
    static TSI32 GetVertexIndex(TSU32 a_u32Key);
    static TSI32 GetPixelIndex(TSU32 a_u32Key);

public:
    eCShaderVersionDefault_3_0();
    ~eCShaderVersionDefault_3_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    void                    Destroy() override;
    bool                    GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                      eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                                      bool a_bInstanced) override;
    bool                    ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    void                    SetRenderStates(eSShaderMaterialPass const & a_Pass) override;
    bool                    Compile(bool a_bForce) override;
    bool                    CompilePass(eSShaderMaterialPass const & a_Pass) override;
    TSU16                   GetClassVersion() const override;

    // The macros of one variant, for the compile and for tests.
    void GetVertexMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const;
    void GetPixelMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const;

    bool IsVertexCompiled(TSI32 a_iIndex) const;
    bool IsPixelCompiled(TSI32 a_iIndex) const;

private:
    bool CompileVertexShader(TSI32 a_iIndex);
    bool CompilePixelShader(TSI32 a_iIndex);
    // The shader compiled from the material's effect file with those
    // macros; null when the file is missing or the compile fails.
    eCGfxHLSLShader * CompileVariant(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                     char const * a_pcEntry, TSU32 a_u32Profile);
    void              ReleaseVariants();

private:
    eCGfxHLSLShader * m_arrVertexShaders[ms_iVertexVariants] = {};
    eCGfxHLSLShader * m_arrPixelShaders[ms_iPixelVariants]   = {};
    TSU16             m_arrSamplerMasks[ms_iPixelVariants]   = {};
};

#endif
