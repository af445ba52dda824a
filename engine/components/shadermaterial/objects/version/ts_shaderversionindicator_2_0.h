#ifndef TS_SHADERVERSIONINDICATOR_2_0_H_INCLUDED
#define TS_SHADERVERSIONINDICATOR_2_0_H_INCLUDED

// eCShaderVersionIndicator_2_0: draws a material as a flat diagnostic
// overlay (depth, ambient occlusion, directional shadows, lightmaps, blend
// mode, shader version, wireframe, or the failed-material marker) from
// "ts_default_indicator.fx" (entries "VS_Default" and "PS_Default",
// profiles vs_2_0 and ps_2_0). Every material owns one; it takes over the
// material's passes while the admin shows an indicator or after the
// material has failed.
//
// A pass is keyed by: bits 0-7 indicator mode (1 to 9), 8-9 lightmap (0 or
// 1), 10-11 not instanced, 12-14 the material's highest shader version,
// 15-16 tree-billboard half (0, or 1 and 2 for the two vertex sets). The
// mode's colour goes into pixel register c5 of a constant set shared by
// every indicator version.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

class bCVector4;

class ENGINE_EXPORT eCShaderVersionIndicator_2_0 : public eCShaderVersionBase
{
public:
    static constexpr TSI32 ms_iIndicatorTypes  = 5;
    static constexpr TSI32 ms_iVertexVariants  = 60;
    static constexpr TSI32 ms_iPixelVariants   = 10;
    static constexpr TSU32 ms_u32ColorRegister = 5;

    static TSU32 MakeKey(TSU32 a_u32Mode, TSU32 a_u32Lightmap, TSU32 a_u32NotInstanced, TSU32 a_u32Version,
                         TSU32 a_u32Half);
    static TSU32 GetMode(TSU32 a_u32Key) { return a_u32Key & 0xFFu; }
    static TSU32 GetLightmap(TSU32 a_u32Key) { return (a_u32Key >> 8) & 3u; }
    static TSU32 GetNotInstanced(TSU32 a_u32Key) { return (a_u32Key >> 10) & 3u; }
    static TSU32 GetShaderVersion(TSU32 a_u32Key) { return (a_u32Key >> 12) & 7u; }
    static TSU32 GetBillboardHalf(TSU32 a_u32Key) { return (a_u32Key >> 15) & 3u; }
    // The variant of a mode: 0 to 3 for modes 1 to 4, else 4.
    static TSI32 GetIndicatorType(TSU32 a_u32Mode);
    // Variant indices of a key; a lightmap field of 2 or 3 counts as 1,
    // other fields are clamped to their tables.
    static TSI32 GetVertexIndex(TSU32 a_u32Key);
    static TSI32 GetPixelIndex(TSU32 a_u32Key);

public:
    eCShaderVersionIndicator_2_0();
    ~eCShaderVersionIndicator_2_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    // None of these: the indicator draws only through GetIndicatorPasses.
    bool GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                   eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                   bool a_bInstanced) override;
    bool Compile(bool a_bForce) override;
    bool CompilePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;
    // The mode's colour into c5, the pair compiled on first use and bound,
    // then the material's indicator render states. False when the pair
    // cannot be compiled or bound.
    bool                    ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    eCShaderConstantsBase * GetShaderConstants() override;

    // One pass of mode a_enuMode (0: the admin's current indicator); a
    // tree-billboard material gets every pass twice, once per vertex set.
    virtual bool GetIndicatorPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses,
                                    eSShaderMaterialIllumination *     a_pIllumination,
                                    eEShaderMaterialLightmapCombi a_enuLightmap, bool a_bInstanced,
                                    eEShaderMaterialVersion            a_enuMaxVersion,
                                    eEShaderMaterialOverwriteIndicator a_enuMode);

    // The colour of a mode for this version's material.
    bCVector4 GetIndicatorColor(TSU32 a_u32Mode, TSU32 a_u32Version) const;
    // The macros of one variant, for the compile and for tests.
    static void GetVertexMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations);
    static void GetPixelMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations);

    bool IsVertexCompiled(TSI32 a_iIndex) const;
    bool IsPixelCompiled(TSI32 a_iIndex) const;

private:
    eCShaderPoolEllementProxy m_arrVertexShaders[ms_iVertexVariants];
    eCShaderPoolEllementProxy m_arrPixelShaders[ms_iPixelVariants];

    static eCShaderConstantsBase * ms_pConstants;
};

#endif
