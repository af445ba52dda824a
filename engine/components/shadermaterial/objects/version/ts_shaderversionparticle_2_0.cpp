/*
 * Draws particles in a single pass that carries several point lights at once, plus ambient and
 * directional light when a light list exists. GetPasses records in the key which of these are
 * present. The key then selects a vertex variant for the lighting and a pixel variant for the fog,
 * and SetLighting reads it again to know how many registers to fill. ExecutePass compiles what is
 * missing, loads the constants, sets the render states and binds the pair. Vertex shaders are
 * built with the material's own declarations merged in first, while pixel shaders go through
 * CompileVariant.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionparticle_2_0.h"

#include <algorithm>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"

namespace
{
    // Profile indices of the shader compiler: ps_2_0 and vs_2_0.
    TSU32 const  g_u32ParticlePixelProfile  = 4;
    TSU32 const  g_u32ParticleVertexProfile = 9;
    char const * g_pcParticleFile           = "ts_particle_2_0.fx";

    void ParticleDeclare(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName,
                         bCString const & a_strValue)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(a_pcName);
        Declaration.m_strValue                    = a_strValue;
    }

    // The light counts an illumination may claim, clamped to the slots its
    // records hold.
    TSU32 ParticleOwnLights(eSShaderMaterialIllumination const & a_Illumination)
    {
        return std::min<TSU32>(a_Illumination.m_u8StaticLightCount,
                               eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
    }

    TSU32 ParticleListedLights(eSShaderMaterialLightList const & a_List)
    {
        return std::min<TSU32>(a_List.m_u8PointLightCount, eSShaderMaterialLightList::ms_iPointLightSlotCount);
    }
} // namespace

// Fog 1, ambient 1, directional 1 and 3 point lights give 1 + 2 + 4 + 48 = 55. The point field has
// three bits, so a count of 8 would wrap to 0; GetPasses limits the count before calling.
TSU32 eCShaderVersionParticle_2_0::MakeKey(TSU32 a_u32Fog, TSU32 a_u32Ambient, TSU32 a_u32Directional,
                                           TSU32 a_u32Points)
{
    return (a_u32Fog & 1u) | ((a_u32Ambient & 1u) << 1) | ((a_u32Directional & 3u) << 2) | ((a_u32Points & 7u) << 4);
}

// Key 55 gives 10 + 5 + 3 = 18. The steps of 5 and 10 leave room for 0 to 4 point lights, so a
// ms_u32MaxLights above 4 would need new factors here, in GetVertexMacros and in the compile
// methods. Fog is left out because it selects the pixel shader.
TSI32 eCShaderVersionParticle_2_0::GetVertexIndex(TSU32 a_u32Key)
{
    // A key not made by GetPasses may hold more than the table.
    TSU32 const u32Directional = std::min(GetDirectional(a_u32Key), 1u);
    TSU32 const u32Points      = std::min(GetPointLights(a_u32Key), ms_u32MaxLights);
    return static_cast<TSI32>(GetAmbient(a_u32Key) * 10 + u32Directional * 5 + u32Points);
}

// Undoes GetVertexIndex. For index 18, 18 / 5 = 3 is odd and means directional light, 18 / 10 = 1
// means ambient light, and 18 % 5 = 3 is the point light count.
void eCShaderVersionParticle_2_0::GetVertexMacros(TSI32                                     a_iIndex,
                                                  bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
{
    bCString const strTrue("true");
    if ((a_iIndex / 5) % 2 == 1)
        ParticleDeclare(a_arrDeclarations, "XFX_DIRLIGHT", strTrue);
    if (a_iIndex / 10 == 1)
        ParticleDeclare(a_arrDeclarations, "XFX_AMBIENTLIGHT", strTrue);
    // Declared even for a count of 0, unlike the two switches above, which are left out when off.
    ParticleDeclare(a_arrDeclarations, "XFX_PNTLIGHTCOUNT", bCString::GetFormattedString("%i", a_iIndex % 5));
}

// XFX_FOG gets a value in both cases; an index other than 1 means no fog.
void eCShaderVersionParticle_2_0::GetPixelMacros(TSI32                                     a_iIndex,
                                                 bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
{
    ParticleDeclare(a_arrDeclarations, "XFX_FOG", bCString(a_iIndex == 1 ? "true" : "false"));
}

eCShaderVersionParticle_2_0::eCShaderVersionParticle_2_0() = default;

eCShaderVersionParticle_2_0::~eCShaderVersionParticle_2_0()
{
    ReleaseVariants();
}

eEShaderMaterialVersion eCShaderVersionParticle_2_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_2_0;
}

// Runs from Destroy and again from the destructor, so it has to cope with proxies that are already
// empty.
void eCShaderVersionParticle_2_0::ReleaseVariants()
{
    for (eCShaderPoolEllementProxy & Shader : m_arrVertexShaders)
        Shader.Release();
    for (eCShaderPoolEllementProxy & Shader : m_arrPixelShaders)
        Shader.Release();
}

void eCShaderVersionParticle_2_0::Destroy()
{
    ReleaseVariants();
    eCShaderVersionBase::Destroy();
}

// With a material attached this adds exactly one pass, lit or not. The lightmap combination and
// the last flag have no influence.
bool eCShaderVersionParticle_2_0::GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                            eSShaderMaterialIllumination * a_pIllumination,
                                            eEShaderMaterialLightmapCombi, bool)
{
    // The cast is unchecked, so this version must be attached to an eCShaderParticle. A null
    // pointer stays null and is caught next.
    eCShaderParticle const * pMaterial = static_cast<eCShaderParticle const *>(m_pShader);
    if (!pMaterial)
        return false;
    TSU32 const            u32Fog = pMaterial->GetEnableFog() ? 1u : 0u;
    eSShaderMaterialPass & Pass   = a_arrPasses.AddNew();
    Pass.m_pVersion               = this;
    Pass.m_u8FirstLight           = 0;
    Pass.m_iSwitchValue           = a_iSwitchValue;
    if (a_pIllumination && a_pIllumination->m_pLightList)
    {
        eSShaderMaterialLightList const & List = *a_pIllumination->m_pLightList;
        // The counts are added before the cut, so 5 listed and 2 own lights make 7, reduced to
        // ms_u32MaxLights. The lights that drop out come from the end of the list, since
        // SetLighting places the own lights first.
        TSU32 const                       u32Points =
            std::min(ParticleListedLights(List) + ParticleOwnLights(*a_pIllumination), ms_u32MaxLights);
        Pass.m_u32Key        = MakeKey(u32Fog, 1, List.m_u8HasDirectionalLight ? 1u : 0u, u32Points);
        Pass.m_pIllumination = a_pIllumination;
    }
    else
    {
        // Without light data the key selects vertex variant 0, and the null illumination makes
        // SetLighting return before it touches a register.
        Pass.m_u32Key        = MakeKey(u32Fog, 0, 0, 0);
        Pass.m_pIllumination = nullptr;
    }
    return true;
}

void eCShaderVersionParticle_2_0::SetLighting(eSShaderMaterialPass const & a_Pass)
{
    eSShaderMaterialIllumination const * pIllumination = a_Pass.m_pIllumination;
    eCShaderConstantsBase *              pConstants    = m_pShader ? m_pShader->GetGlobalShaderConstants() : nullptr;
    if (!pIllumination || !pIllumination->m_pLightList || !pConstants)
        return;
    eSShaderMaterialLightList const & List  = *pIllumination->m_pLightList;
    eCShaderConstantRegisters &       Block = pConstants->AccessVertexRegisters();
    // Written on every pass: particles keep no cache of the last lights.
    eCShaderConstantsBase::SetLightingRegisters(Block, eCShaderParticle::ms_u32AmbientRegister, *pIllumination);
    // The same clamp as in GetVertexIndex, so the constants match the variant: a field of 2 or 3
    // counts as 1 in both places.
    if (std::min(GetDirectional(a_Pass.m_u32Key), 1u) == 1)
    {
        bCVector4 const arrDirectional[3] = {List.m_vecDirectionalDiffuse, List.m_vecDirectionalSpecular,
                                             List.m_vecDirectionalVector};
        Block.SetRegisters(eCShaderParticle::ms_u32DirectionalRegister, 3, arrDirectional);
    }
    // The illumination's own lights first, then the list's.
    TSU32 const u32Own    = ParticleOwnLights(*pIllumination);
    TSU32 const u32Listed = ParticleListedLights(List);
    // Taken from the key and not from the current light counts, because the bound vertex variant
    // was compiled for this number.
    TSU32 const u32Count  = std::min(GetPointLights(a_Pass.m_u32Key), ms_u32MaxLights);
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCVector4 const * pLight = nullptr;
        // With 2 own lights and a count of 4, slots 0 and 1 take own lights 0 and 1, slots 2 and 3
        // take list lights 0 and 1. The subtraction cannot wrap, as it is reached only when i is
        // at least u32Own.
        if (i < u32Own)
            pLight = &pIllumination->m_arrStaticLights[i * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
        else if (i - u32Own < u32Listed)
            pLight = &List.m_arrPointLights[(i - u32Own) * eSShaderMaterialLightList::ms_iVectorsPerPointLight];
        // Each light fills four registers, so slot 2 starts at ms_u32PointLightRegister + 8. A
        // slot without a light keeps its previous contents.
        if (pLight)
            Block.SetRegisters(eCShaderParticle::ms_u32PointLightRegister + 4 * i, 4, pLight);
    }
}

bool eCShaderVersionParticle_2_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    eCShaderPoolEllementProxy & Vertex = m_arrVertexShaders[GetVertexIndex(a_Pass.m_u32Key)];
    eCShaderPoolEllementProxy & Pixel  = m_arrPixelShaders[GetPixelIndex(a_Pass.m_u32Key)];
    // CompilePass covers both stages, so a missing pixel shader makes it rebuild the vertex shader
    // as well.
    if ((!Vertex.IsValid() || !Pixel.IsValid()) && !CompilePass(a_Pass))
        return false;
    SetLighting(a_Pass);
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    SetRenderStates(a_Pass);
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    return true;
}

// The pass plays no part: the alpha comes from the material, or is 1.0 when none is attached.
void eCShaderVersionParticle_2_0::SetRenderStates(eSShaderMaterialPass const &)
{
    SetBaseRenderStates(m_pShader ? m_pShader->GetGlobalAlpha(0) : 1.0f);
}

// Unless forced, valid variants are kept, because CompileVertexShader would release and rebuild
// them. The result is true even if a single compile fails; IsVertexCompiled and IsPixelCompiled
// show what exists.
bool eCShaderVersionParticle_2_0::Compile(bool a_bForce)
{
    for (TSI32 iAmbient = 0; iAmbient < 2; ++iAmbient)
        for (TSI32 iDirectional = 0; iDirectional < 2; ++iDirectional)
            for (TSI32 iPoints = 0; iPoints <= static_cast<TSI32>(ms_u32MaxLights); ++iPoints)
                if (a_bForce || !m_arrVertexShaders[iAmbient * 10 + iDirectional * 5 + iPoints].IsValid())
                    CompileVertexShader(iAmbient, iDirectional, iPoints);
    for (TSI32 iFog = 0; iFog < ms_iPixelVariants; ++iFog)
        if (a_bForce || !m_arrPixelShaders[iFog].IsValid())
            CompilePixelShader(iFog);
    return true;
}

// Splits the clamped index back into its parts, 18 into ambient 1, directional 1 and 3 point
// lights, so the slot filled is the one ExecutePass reads. A vertex failure skips the pixel
// compile.
bool eCShaderVersionParticle_2_0::CompilePass(eSShaderMaterialPass const & a_Pass)
{
    TSI32 const iIndex = GetVertexIndex(a_Pass.m_u32Key);
    return CompileVertexShader(iIndex / 10, (iIndex / 5) % 2, iIndex % 5) &&
           CompilePixelShader(GetPixelIndex(a_Pass.m_u32Key));
}

bool eCShaderVersionParticle_2_0::CompileSpecialPass(eEShaderMaterialSpecialPassType, eEShaderMaterialSpecialPassOption,
                                                     bool)
{
    return false;
}

bool eCShaderVersionParticle_2_0::IsVertexCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iVertexVariants && m_arrVertexShaders[a_iIndex].IsValid();
}

bool eCShaderVersionParticle_2_0::IsPixelCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iPixelVariants && m_arrPixelShaders[a_iIndex].IsValid();
}

// The range test covers the combined index, not each argument: 0, 0 and 7 would land on index 7,
// which is directional light with 2 point lights. Callers keep each argument within its own range.
bool eCShaderVersionParticle_2_0::CompileVertexShader(TSI32 a_iAmbient, TSI32 a_iDirectional, TSI32 a_iPointLights)
{
    TSI32 const iIndex = a_iAmbient * 10 + a_iDirectional * 5 + a_iPointLights;
    if (!m_pShader || iIndex < 0 || iIndex >= ms_iVertexVariants)
        return false;
    eCShaderPoolEllementProxy & Proxy = m_arrVertexShaders[iIndex];
    // Emptied before the compile, so the old shader is gone from the slot even if the new one
    // fails.
    Proxy.Release();
    // The material's definitions come first here, so they win over the
    // variant's own of the same name.
    m_pShader->UpdateShaderConstants();
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    TSI32                                   iCounter = 0;
    m_pShader->GetDeclarations(arrDeclarations, iCounter, false);
    GetVertexMacros(iIndex, arrDeclarations);
    eCShaderMacroList Macros;
    m_pShader->SetupShaderMacros(Macros, arrDeclarations, true);
    return CompileSource(Proxy, Macros, g_pcParticleFile, "VS", g_u32ParticleVertexProfile, false);
}

// The fog macro is the single declaration passed in here. The index is tested first because it
// selects the proxy as well as the macro value.
bool eCShaderVersionParticle_2_0::CompilePixelShader(TSI32 a_iFog)
{
    if (a_iFog < 0 || a_iFog >= ms_iPixelVariants)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetPixelMacros(a_iFog, arrDeclarations);
    return CompileVariant(m_arrPixelShaders[a_iFog], arrDeclarations, false, false, g_pcParticleFile, "PS",
                          g_u32ParticlePixelProfile, false);
}
