/*
 * Turns the lights that reach a streak material into separate draws and feeds each draw its own
 * light constants. GetPasses numbers the lights and stores type, fade and number in the pass;
 * SetLighting repeats the same clamping and numbering to find the light again when ExecutePass
 * runs. The two must agree, and the illumination a pass points to has to stay alive and unchanged
 * in between. Shaders are compiled ahead by Compile or on demand by ExecutePass, and stay in the
 * proxies until ReleaseVariants lets them go.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionlightstreaks_2_0.h"

#include <algorithm>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"

namespace
{
    // Profile indices of the shader compiler: ps_2_0 and vs_2_0.
    TSU32 const  g_u32LightStreaksPixelProfile  = 4;
    TSU32 const  g_u32LightStreaksVertexProfile = 9;
    char const * g_pcLightStreaksFile           = "ts_lightstreaks_2_0.fx";

    void LightStreaksDeclare(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(a_pcName);
        Declaration.m_strValue                    = bCString("true");
    }
} // namespace

// A point light pass with fading gives 3 | (1 << 3) = 11. Larger values are cut to their field.
TSU32 eCShaderVersionLightStreaks_2_0::MakeKey(TSU32 a_u32LightType, TSU32 a_u32RandomFade)
{
    return (a_u32LightType & 7u) | ((a_u32RandomFade & 3u) << 3);
}

// Key 11 gives 3 * 2 + 1 = 7, the last of the eight variants.
TSI32 eCShaderVersionLightStreaks_2_0::GetVertexIndex(TSU32 a_u32Key)
{
    // A key not made by GetPasses may hold more than the table.
    TSU32 const u32Type = std::min(GetLightType(a_u32Key), 3u);
    // The fade field can hold 2 or 3, which would run into the next light type or, for type 3,
    // past the table: 3 * 2 + 2 = 8.
    TSU32 const u32Fade = std::min(GetRandomFade(a_u32Key), 1u);
    return static_cast<TSI32>(u32Type * 2 + u32Fade);
}

// Index 7 declares XFX_PNTLIGHT and XFX_RANDOMFADE, index 0 XFX_DIRECTIONALLIGHT alone. The index
// is not clamped here; CompileVertexShader checks it before calling.
void eCShaderVersionLightStreaks_2_0::GetVertexMacros(TSI32                                     a_iIndex,
                                                      bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
{
    TSI32 const iType = a_iIndex / 2;
    if (iType == static_cast<TSI32>(ms_u32Directional))
        LightStreaksDeclare(a_arrDeclarations, "XFX_DIRECTIONALLIGHT");
    if (iType == static_cast<TSI32>(ms_u32PointLight))
        LightStreaksDeclare(a_arrDeclarations, "XFX_PNTLIGHT");
    if (a_iIndex % 2 == 1)
        LightStreaksDeclare(a_arrDeclarations, "XFX_RANDOMFADE");
}

eCShaderVersionLightStreaks_2_0::eCShaderVersionLightStreaks_2_0() = default;

eCShaderVersionLightStreaks_2_0::~eCShaderVersionLightStreaks_2_0()
{
    ReleaseVariants();
}

eEShaderMaterialVersion eCShaderVersionLightStreaks_2_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_2_0;
}

// Runs from Destroy and again from the destructor, so it has to cope with proxies that are already
// empty.
void eCShaderVersionLightStreaks_2_0::ReleaseVariants()
{
    for (eCShaderPoolEllementProxy & Shader : m_arrVertexShaders)
        Shader.Release();
    m_PixelShader.Release();
}

// The base class cannot reach these private proxies, so they are released here before its own
// Destroy runs.
void eCShaderVersionLightStreaks_2_0::Destroy()
{
    ReleaseVariants();
    eCShaderVersionBase::Destroy();
}

// False means that no material is attached. A missing illumination or light list is no error: the
// result is true and the array stays as it was.
bool eCShaderVersionLightStreaks_2_0::GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                                eSShaderMaterialIllumination * a_pIllumination,
                                                eEShaderMaterialLightmapCombi, bool)
{
    // The cast is unchecked, so this version must be attached to an eCShaderLightStreaks. A null
    // pointer stays null and is caught next.
    eCShaderLightStreaks const * pMaterial = static_cast<eCShaderLightStreaks const *>(m_pShader);
    if (!pMaterial)
        return false;
    if (!a_pIllumination || !a_pIllumination->m_pLightList)
        return true;
    eSShaderMaterialLightList const & List    = *a_pIllumination->m_pLightList;
    TSU32 const                       u32Fade = pMaterial->GetEnableFading() ? 1u : 0u;
    // Point lights are numbered in one sequence across both arrays. With 4 listed and 2 own lights
    // the passes carry 0 to 5, where 4 and 5 mean own lights 0 and 1.
    auto const                        Append  = [&](TSU32 a_u32Type, TSU32 a_u32First)
    {
        eSShaderMaterialPass & Pass = a_arrPasses.AddNew();
        Pass.m_pVersion             = this;
        Pass.m_u32Key               = MakeKey(a_u32Type, u32Fade);
        Pass.m_pIllumination        = a_pIllumination;
        Pass.m_u8FirstLight         = static_cast<TSU8>(a_u32First);
        Pass.m_iSwitchValue         = a_iSwitchValue;
    };
    // The counts are clamped to the slots the records hold.
    TSU32 const u32Listed =
        std::min<TSU32>(List.m_u8PointLightCount, eSShaderMaterialLightList::ms_iPointLightSlotCount);
    TSU32 const u32Own =
        std::min<TSU32>(a_pIllumination->m_u8StaticLightCount, eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
    if (List.m_u8HasDirectionalLight)
        Append(ms_u32Directional, 0);
    for (TSU32 i = 0; i < u32Listed; ++i)
        Append(ms_u32PointLight, i);
    for (TSU32 j = 0; j < u32Own; ++j)
        Append(ms_u32PointLight, u32Listed + j);
    return true;
}

void eCShaderVersionLightStreaks_2_0::SetLighting(eSShaderMaterialPass const & a_Pass)
{
    eSShaderMaterialIllumination const * pIllumination = a_Pass.m_pIllumination;
    eCShaderConstantsBase *              pConstants    = m_pShader ? m_pShader->GetGlobalShaderConstants() : nullptr;
    if (!pIllumination || !pIllumination->m_pLightList || !pConstants)
        return;
    eSShaderMaterialLightList const & List  = *pIllumination->m_pLightList;
    eCShaderConstantRegisters &       Block = pConstants->AccessVertexRegisters();
    // A directional pass carries light number 0, so without the return below it would go on to
    // load the first point light as well.
    if (GetLightType(a_Pass.m_u32Key) == ms_u32Directional)
    {
        bCVector4 const arrDirectional[3] = {List.m_vecDirectionalDiffuse, List.m_vecDirectionalSpecular,
                                             List.m_vecDirectionalVector};
        Block.SetRegisters(eCShaderLightStreaks::ms_u32DirectionalRegister, 3, arrDirectional);
        return;
    }
    // The list's point lights come first here, the illumination's own after.
    TSU32 const u32Listed =
        std::min<TSU32>(List.m_u8PointLightCount, eSShaderMaterialLightList::ms_iPointLightSlotCount);
    TSU32 const u32Own =
        std::min<TSU32>(pIllumination->m_u8StaticLightCount, eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
    // With 4 listed and 2 own lights, number 5 fails the first test and 5 - 4 = 1 picks own light
    // 1. The unsigned subtraction cannot wrap, because it is reached only when the number is at
    // least u32Listed.
    TSU32 const       u32Light = a_Pass.m_u8FirstLight;
    bCVector4 const * pLight   = nullptr;
    if (u32Light < u32Listed)
        pLight = &List.m_arrPointLights[u32Light * eSShaderMaterialLightList::ms_iVectorsPerPointLight];
    else if (u32Light - u32Listed < u32Own)
        pLight =
            &pIllumination
                 ->m_arrStaticLights[(u32Light - u32Listed) * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
    // Four vectors are copied from either array, so both kinds of light record must start with the
    // same four. Without a light the registers keep their contents.
    if (pLight)
        Block.SetRegisters(eCShaderLightStreaks::ms_u32PointLightRegister, 4, pLight);
}

bool eCShaderVersionLightStreaks_2_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    eCShaderPoolEllementProxy & Vertex = m_arrVertexShaders[GetVertexIndex(a_Pass.m_u32Key)];
    // CompilePass covers both stages, so one missing shader sends both through the compile.
    if ((!Vertex.IsValid() || !m_PixelShader.IsValid()) && !CompilePass(a_Pass))
        return false;
    // The registers are shared and still hold an earlier pass's light, so they are loaded anew for
    // each pass.
    SetLighting(a_Pass);
    if (!Vertex.Execute() || !m_PixelShader.Execute())
        return false;
    SetRenderStates(a_Pass);
    ExecuteShaders(Vertex.Get(), m_PixelShader.Get());
    return true;
}

// The single results are dropped and the answer is true either way. IsVertexCompiled and
// IsPixelCompiled tell which variants exist, and ExecutePass tries a missing one again.
bool eCShaderVersionLightStreaks_2_0::Compile(bool)
{
    for (TSI32 iType = 0; iType < 4; ++iType)
        for (TSI32 iFade = 0; iFade < 2; ++iFade)
            CompileVertexShader(iType, iFade);
    CompilePixelShader();
    return true;
}

// Works back from the clamped index, so an oversized key compiles the same slot that ExecutePass
// reads. Index 7 splits into type 3 and fade 1.
bool eCShaderVersionLightStreaks_2_0::CompilePass(eSShaderMaterialPass const & a_Pass)
{
    TSI32 const iIndex = GetVertexIndex(a_Pass.m_u32Key);
    return CompileVertexShader(iIndex / 2, iIndex % 2) && CompilePixelShader();
}

bool eCShaderVersionLightStreaks_2_0::CompileSpecialPass(eEShaderMaterialSpecialPassType,
                                                         eEShaderMaterialSpecialPassOption, bool)
{
    return false;
}

bool eCShaderVersionLightStreaks_2_0::IsVertexCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iVertexVariants && m_arrVertexShaders[a_iIndex].IsValid();
}

// The range test covers the combined index, not each argument: type 0 with fade 2 would land on
// index 2, which is type 1 without fade. Callers therefore pass a fade of 0 or 1.
bool eCShaderVersionLightStreaks_2_0::CompileVertexShader(TSI32 a_iLightType, TSI32 a_iRandomFade)
{
    TSI32 const iIndex = a_iLightType * 2 + a_iRandomFade;
    if (iIndex < 0 || iIndex >= ms_iVertexVariants)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetVertexMacros(iIndex, arrDeclarations);
    return CompileVariant(m_arrVertexShaders[iIndex], arrDeclarations, false, true, g_pcLightStreaksFile, "VS",
                          g_u32LightStreaksVertexProfile, false);
}

// The pixel stage depends on neither light type nor fade, so it is compiled with an empty list of
// own macros.
bool eCShaderVersionLightStreaks_2_0::CompilePixelShader()
{
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    return CompileVariant(m_PixelShader, arrDeclarations, false, false, g_pcLightStreaksFile, "PS",
                          g_u32LightStreaksPixelProfile, false);
}
