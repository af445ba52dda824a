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
// points) are compiled on first use through the admin's shader pool, held
// by counted handles until the next Create.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

class eCLightingShaderConstants;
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
    // The lighting constants every default version shares.
    eCShaderConstantsBase * GetShaderConstants() override;
    // The depth, shadow-map and radiosity pairs of a special-pass slot:
    // the type's own macros (the depth pass's for types without any), the
    // billboard half of a tree-billboard material or, for option 1, the
    // instancing; entries VS_DefaultZPass/PS_DefaultZPass (radiosity:
    // VS_Default/PS_DefaultRadiosityPass).
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;
    // The radiosity pair of a lightmap type (0 to 4), compiled on first use
    // and kept until the version is deleted (a Create keeps it).
    bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType) override;
    bool CompileRadiosityPass(eERadiosityLightmapType a_enuType);
    bool IsRadiosityCompiled(TSI32 a_iType) const;

    // The macros of one variant, for the compile and for tests.
    void GetVertexMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const;
    void GetPixelMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const;

    bool IsVertexCompiled(TSI32 a_iIndex) const;
    bool IsPixelCompiled(TSI32 a_iIndex) const;

    // The pool elements a variant holds; null while not compiled.
    eCShaderPoolEllement * GetVertexShader(TSI32 a_iIndex) const;
    eCShaderPoolEllement * GetPixelShader(TSI32 a_iIndex) const;

private:
    bool CompileVertexShader(TSI32 a_iIndex);
    bool CompilePixelShader(TSI32 a_iIndex);
    void ReleaseVariants();

private:
    static TSI32 const ms_iRadiosityTypes = 5;

    eCShaderPoolEllementProxy   m_arrVertexShaders[ms_iVertexVariants];
    eCShaderPoolEllementProxy   m_arrPixelShaders[ms_iPixelVariants];
    eCShaderPoolEllementProxy   m_arrRadiosityVertexShaders[ms_iRadiosityTypes];
    eCShaderPoolEllementProxy   m_arrRadiosityPixelShaders[ms_iRadiosityTypes];
    eCLightingShaderConstants * m_pLighting = nullptr;
};

#endif
