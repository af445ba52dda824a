#ifndef TS_SHADERVERSIONSKYDOME_2_0_H_INCLUDED
#define TS_SHADERVERSIONSKYDOME_2_0_H_INCLUDED

// eCShaderVersionSkyDome_2_0: the sky-dome material for shader model 2_0
// from "ts_skydome_2_0.fx" (entries "VS" and "PS"), drawn in one unlit
// pass (key 0). The material's SunOcclusion picks one of two variant
// pairs; each pair is compiled on its first draw and then kept.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

class ENGINE_EXPORT eCShaderVersionSkyDome_2_0 : public eCShaderVersionBase
{
public:
    eCShaderVersionSkyDome_2_0();
    ~eCShaderVersionSkyDome_2_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    void                    Destroy() override;
    bool                    GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                      eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                                      bool a_bInstanced) override;
    bool                    ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    // The pair of the current SunOcclusion, whatever a_bForce.
    bool Compile(bool a_bForce) override;
    bool CompilePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;

    // The pair of sun occlusion off (0) or on (1).
    bool IsPairCompiled(TSI32 a_iOcclusion) const;

private:
    TSI32 GetOcclusion() const;
    bool  CompileVertexShader();
    bool  CompilePixelShader();
    void  ReleaseVariants();

private:
    eCShaderPoolEllementProxy m_arrVertexShaders[2];
    eCShaderPoolEllementProxy m_arrPixelShaders[2];
};

#endif
