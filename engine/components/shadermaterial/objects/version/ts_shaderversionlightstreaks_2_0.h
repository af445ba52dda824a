#ifndef TS_SHADERVERSIONLIGHTSTREAKS_2_0_H_INCLUDED
#define TS_SHADERVERSIONLIGHTSTREAKS_2_0_H_INCLUDED

// eCShaderVersionLightStreaks_2_0: the light-streak material for shader
// model 2_0 from "ts_lightstreaks_2_0.fx" (entries "VS" and "PS"). One
// additive pass per light: the light list's directional light, then the
// list's point lights, then the illumination's own; nothing without an
// illumination or a light list. Before binding a pass its light goes into
// the shared set: the directional light into c34-c36, a point light into
// c37-c40 (first-light numbers below the list's count take the list's
// light, higher ones the illumination's own).
//
// A pass is keyed by bits 0-2 light type (0 directional, 3 point; 1 and 2
// compile without a light) and bits 3-4 random fade (the material's
// EnableFading). Eight vertex variants (light type x 2 + random fade; key
// fields beyond the table are clamped) and one pixel variant.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

struct eSShaderMaterialDeclaration;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCShaderVersionLightStreaks_2_0 : public eCShaderVersionBase
{
public:
    static constexpr TSI32 ms_iVertexVariants = 8;
    static constexpr TSU32 ms_u32Directional  = 0;
    static constexpr TSU32 ms_u32PointLight   = 3;

    static TSU32 MakeKey(TSU32 a_u32LightType, TSU32 a_u32RandomFade);
    static TSU32 GetLightType(TSU32 a_u32Key) { return a_u32Key & 7u; }
    static TSU32 GetRandomFade(TSU32 a_u32Key) { return (a_u32Key >> 3) & 3u; }
    // Light type x 2 + random fade, each clamped to its table.
    static TSI32 GetVertexIndex(TSU32 a_u32Key);
    // The own macros of vertex variant a_iIndex.
    static void GetVertexMacros(TSI32 a_iIndex, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations);

public:
    eCShaderVersionLightStreaks_2_0();
    ~eCShaderVersionLightStreaks_2_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    void                    Destroy() override;
    bool                    GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                      eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                                      bool a_bInstanced) override;
    bool                    ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    // All eight vertex variants and the pixel variant, whatever a_bForce.
    bool Compile(bool a_bForce) override;
    bool CompilePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;

    // The pass's light into the shared set; nothing without an
    // illumination or a light list, or for a light number past both lists.
    void SetLighting(eSShaderMaterialPass const & a_Pass);

    bool IsVertexCompiled(TSI32 a_iIndex) const;
    bool IsPixelCompiled() const { return m_PixelShader.IsValid(); }

private:
    bool CompileVertexShader(TSI32 a_iLightType, TSI32 a_iRandomFade);
    bool CompilePixelShader();
    void ReleaseVariants();

private:
    eCShaderPoolEllementProxy m_arrVertexShaders[ms_iVertexVariants];
    eCShaderPoolEllementProxy m_PixelShader;
};

#endif
