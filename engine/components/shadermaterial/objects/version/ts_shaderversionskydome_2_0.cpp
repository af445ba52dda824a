/*
 * Draws the sky dome in a single pass with one of two shader pairs, chosen by the material's
 * current sun occlusion setting. GetPasses queues the pass, and ExecutePass looks up the pair,
 * compiles it if a half is missing, binds it and uploads the constants. The setting is read anew
 * through GetOcclusion at each compile and draw and is not stored in the pass. Both pairs stay in
 * their arrays until ReleaseVariants, which Destroy and the destructor call.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionskydome_2_0.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"

namespace
{
    // Profile indices of the shader compiler: ps_2_0 and vs_2_0.
    TSU32 const  g_u32SkyDomePixelProfile  = 4;
    TSU32 const  g_u32SkyDomeVertexProfile = 9;
    char const * g_pcSkyDomeFile           = "ts_skydome_2_0.fx";
} // namespace

eCShaderVersionSkyDome_2_0::eCShaderVersionSkyDome_2_0() = default;

eCShaderVersionSkyDome_2_0::~eCShaderVersionSkyDome_2_0()
{
    ReleaseVariants();
}

eEShaderMaterialVersion eCShaderVersionSkyDome_2_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_2_0;
}

void eCShaderVersionSkyDome_2_0::ReleaseVariants()
{
    for (TSI32 i = 0; i < 2; ++i)
    {
        m_arrVertexShaders[i].Release();
        m_arrPixelShaders[i].Release();
    }
}

void eCShaderVersionSkyDome_2_0::Destroy()
{
    ReleaseVariants();
    eCShaderVersionBase::Destroy();
}

// Yields the index into both shader arrays, so it must stay 0 or 1. Without a material it falls
// back to 0. The cast relies on this version being created only for a sky-dome material.
TSI32 eCShaderVersionSkyDome_2_0::GetOcclusion() const
{
    eCShaderSkyDome const * pMaterial = static_cast<eCShaderSkyDome const *>(m_pShader);
    return pMaterial && pMaterial->GetSunOcclusion() ? 1 : 0;
}

// Appends to the array without clearing it. The pass keeps a bare pointer to this version, which
// must outlive it. Since the key is 0 for both settings, a change of occlusion between here and
// ExecutePass still takes effect in the draw.
bool eCShaderVersionSkyDome_2_0::GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                           eSShaderMaterialIllumination * a_pIllumination,
                                           eEShaderMaterialLightmapCombi, bool)
{
    eSShaderMaterialPass & Pass = a_arrPasses.AddNew();
    Pass.m_pVersion             = this;
    Pass.m_u32Key               = 0;
    Pass.m_pIllumination        = a_pIllumination;
    Pass.m_u8FirstLight         = 0;
    Pass.m_iSwitchValue         = a_iSwitchValue;
    return true;
}

bool eCShaderVersionSkyDome_2_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    TSI32 const                 iOcclusion = GetOcclusion();
    // These are references to the array slots, not copies: CompilePass fills the slot of the same
    // occlusion index, so Vertex and Pixel see the new shaders without another lookup.
    eCShaderPoolEllementProxy & Vertex     = m_arrVertexShaders[iOcclusion];
    eCShaderPoolEllementProxy & Pixel      = m_arrPixelShaders[iOcclusion];
    if ((!Vertex.IsValid() || !Pixel.IsValid()) && !CompilePass(a_Pass))
        return false;
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    // Render states are set only once both shaders have bound, so a failed pass returns before
    // changing them.
    SetRenderStates(a_Pass);
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    return true;
}

// The compile results are dropped and the answer is true either way; a shader that failed is tried
// again by ExecutePass, which does report failure.
bool eCShaderVersionSkyDome_2_0::Compile(bool)
{
    CompileVertexShader();
    CompilePixelShader();
    return true;
}

bool eCShaderVersionSkyDome_2_0::CompilePass(eSShaderMaterialPass const &)
{
    // The pixel shader is compiled only if the vertex shader succeeded.
    return CompileVertexShader() && CompilePixelShader();
}

bool eCShaderVersionSkyDome_2_0::CompileSpecialPass(eEShaderMaterialSpecialPassType, eEShaderMaterialSpecialPassOption,
                                                    bool)
{
    return false;
}

bool eCShaderVersionSkyDome_2_0::IsPairCompiled(TSI32 a_iOcclusion) const
{
    // The range test comes first and guards the array access: an index of 2 or -1 gives false
    // without reading a slot.
    return a_iOcclusion >= 0 && a_iOcclusion < 2 && m_arrVertexShaders[a_iOcclusion].IsValid() &&
           m_arrPixelShaders[a_iOcclusion].IsValid();
}

bool eCShaderVersionSkyDome_2_0::CompileVertexShader()
{
    // The variant adds no declarations of its own, hence the empty list; only the slot depends on
    // the occlusion here.
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    return CompileVariant(m_arrVertexShaders[GetOcclusion()], arrDeclarations, true, true, g_pcSkyDomeFile, "VS",
                          g_u32SkyDomeVertexProfile, false);
}

bool eCShaderVersionSkyDome_2_0::CompilePixelShader()
{
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    return CompileVariant(m_arrPixelShaders[GetOcclusion()], arrDeclarations, true, true, g_pcSkyDomeFile, "PS",
                          g_u32SkyDomePixelProfile, false);
}
