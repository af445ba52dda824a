/*
 * Packs what one overlay draw needs into a 32-bit key, then turns that key back into a shader
 * pair, a colour and render states at draw time. GetIndicatorPasses builds the keys with MakeKey;
 * ExecutePass decodes them, compiles a missing shader with the macros of its variant, and binds
 * the pair. The index functions and the macro functions are inverses, so a change to the variant
 * layout has to be made in both and in the table sizes. The colour lives in one reference-counted
 * constant set that the constructors and destructors share.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionindicator_2_0.h"

#include <algorithm>
#include <utility>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

namespace
{
    char const * const g_pcIndicatorFile           = "ts_default_indicator.fx";
    TSU32 const        g_u32IndicatorVertexProfile = 9; // vs_2_0
    TSU32 const        g_u32IndicatorPixelProfile  = 4; // ps_2_0

    // Ordered as GetIndicatorType numbers the types, because the macro functions index it with the
    // variant index divided by 12 or 2. The last entry serves every mode outside 1 to 4; those are
    // told apart by colour and render states, not by shader.
    char const * const g_arrIndicatorTypeMacros[eCShaderVersionIndicator_2_0::ms_iIndicatorTypes] = {
        "XFX_INDICATOR_DEPTH", "XFX_INDICATOR_AMBIENTOCCLUSION", "XFX_INDICATOR_DIRLIGHTSHADOWS",
        "XFX_INDICATOR_LIGHTMAPS", "XFX_INDICATOR_MISC"};

    void AddIndicatorMacro(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName,
                           char const * a_pcValue)
    {
        eSShaderMaterialDeclaration Declaration;
        Declaration.m_strName  = a_pcName;
        Declaration.m_strValue = a_pcValue;
        a_arrDeclarations.Add(std::move(Declaration));
    }

    // Lightmap fields 2 and 3 would index past the tables: they count as 1.
    TSI32 IndicatorLightmapOf(TSU32 a_u32Key)
    {
        return eCShaderVersionIndicator_2_0::GetLightmap(a_u32Key) ? 1 : 0;
    }
} // namespace

eCShaderConstantsBase * eCShaderVersionIndicator_2_0::ms_pConstants = nullptr;

// Each field is masked before it is shifted, so an oversized value loses its high bits instead of
// spilling into its neighbour. Mode 3, lightmap 1, not instanced 1, version 2 and half 0 give 0x3
// + 0x100 + 0x400 + 0x2000 = 0x2503.
TSU32 eCShaderVersionIndicator_2_0::MakeKey(TSU32 a_u32Mode, TSU32 a_u32Lightmap, TSU32 a_u32NotInstanced,
                                            TSU32 a_u32Version, TSU32 a_u32Half)
{
    return (a_u32Mode & 0xFFu) | ((a_u32Lightmap & 3u) << 8) | ((a_u32NotInstanced & 3u) << 10) |
           ((a_u32Version & 7u) << 12) | ((a_u32Half & 3u) << 15);
}

TSI32 eCShaderVersionIndicator_2_0::GetIndicatorType(TSU32 a_u32Mode)
{
    return (a_u32Mode >= 1 && a_u32Mode <= 4) ? static_cast<TSI32>(a_u32Mode) - 1 : 4;
}

// 5 types x 2 lightmap states x 2 instancing states x 3 halves make 60 variants, the half changing
// fastest. Key 0x2503 gives 2 * 12 + 6 + 3 + 0 = 33. The shader version is left out because it
// affects the colour alone.
TSI32 eCShaderVersionIndicator_2_0::GetVertexIndex(TSU32 a_u32Key)
{
    TSI32 const iType        = GetIndicatorType(GetMode(a_u32Key));
    TSI32 const iNotInstance = GetNotInstanced(a_u32Key) ? 1 : 0;
    // The two-bit field can hold 3, which would carry into the not-instanced step and pick another
    // variant.
    TSI32 const iHalf        = std::min<TSI32>(static_cast<TSI32>(GetBillboardHalf(a_u32Key)), 2);
    return iType * 12 + IndicatorLightmapOf(a_u32Key) * 6 + iNotInstance * 3 + iHalf;
}

// Instancing and billboard half concern the vertex stage, so 5 types x 2 lightmap states are
// enough here. Key 0x2503 gives 2 * 2 + 1 = 5.
TSI32 eCShaderVersionIndicator_2_0::GetPixelIndex(TSU32 a_u32Key)
{
    return GetIndicatorType(GetMode(a_u32Key)) * 2 + IndicatorLightmapOf(a_u32Key);
}

eCShaderVersionIndicator_2_0::eCShaderVersionIndicator_2_0()
{
    // The first instance builds the set with the one pixel register the colour needs; later ones
    // find the pointer set and just add their reference.
    if (!ms_pConstants)
    {
        ms_pConstants = new eCShaderConstantsBase;
        ms_pConstants->AccessPixelRegisters().Create(static_cast<TSU8>(ms_u32ColorRegister), 1);
    }
    ms_pConstants->AddReference();
}

eCShaderVersionIndicator_2_0::~eCShaderVersionIndicator_2_0()
{
    // Clearing the pointer once the count reaches zero makes the next constructor build a new set
    // instead of reusing a released one.
    if (ms_pConstants && ms_pConstants->Release() == 0)
        ms_pConstants = nullptr;
}

eEShaderMaterialVersion eCShaderVersionIndicator_2_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_2_0;
}

bool eCShaderVersionIndicator_2_0::GetPasses(bTValArray<eSShaderMaterialPass> &, TSI32, eSShaderMaterialIllumination *,
                                             eEShaderMaterialLightmapCombi, bool)
{
    return false;
}

bool eCShaderVersionIndicator_2_0::Compile(bool)
{
    return false;
}

bool eCShaderVersionIndicator_2_0::CompilePass(eSShaderMaterialPass const &)
{
    return false;
}

bool eCShaderVersionIndicator_2_0::CompileSpecialPass(eEShaderMaterialSpecialPassType,
                                                      eEShaderMaterialSpecialPassOption, bool)
{
    return false;
}

// Adds no reference, so a caller that keeps the pointer beyond the last indicator version needs
// one of its own.
eCShaderConstantsBase * eCShaderVersionIndicator_2_0::GetShaderConstants()
{
    return ms_pConstants;
}

bool eCShaderVersionIndicator_2_0::GetIndicatorPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses,
                                                      eSShaderMaterialIllumination *     a_pIllumination,
                                                      eEShaderMaterialLightmapCombi a_enuLightmap, bool a_bInstanced,
                                                      eEShaderMaterialVersion            a_enuMaxVersion,
                                                      eEShaderMaterialOverwriteIndicator a_enuMode)
{
    // Without an admin a mode of 0 stays 0, which selects the last shader type and an all-zero
    // colour.
    TSI32 iMode = a_enuMode;
    if (iMode == 0 && m_pAdmin)
        iMode = m_pAdmin->GetOverwriteIndicator();
    // Passes already in the array belong to the caller; the remembered count keeps the billboard
    // step from changing them.
    TSI32 const iFirst = a_arrPasses.GetCount();
    // The key's fields are clamped to their widths; the version is clamped
    // to the four shader models.
    TSU32 const          u32Version = static_cast<TSU32>(std::clamp<TSI32>(a_enuMaxVersion, 0, 3));
    TSU32 const          u32Light   = a_enuLightmap & 3 ? 1u : 0u;
    eSShaderMaterialPass Pass;
    Pass.m_pVersion      = this;
    Pass.m_u32Key        = MakeKey(static_cast<TSU32>(iMode), u32Light, a_bInstanced ? 0u : 1u, u32Version, 0);
    Pass.m_pIllumination = a_pIllumination;
    Pass.m_u8FirstLight  = 0;
    Pass.m_iSwitchValue  = 0;
    a_arrPasses.Add(Pass);

    // Tree billboards draw in two vertex sets.
    if (m_pShader && m_pShader->IsKindOf(&eCShaderDefault::GetThisType()) &&
        static_cast<eCShaderDefault *>(m_pShader)->GetTransformationType() ==
            eEShaderMaterialTransformation_Tree_Billboards)
    {
        // The end is fixed before copies are added, or the second loop would chase its own
        // additions. The first loop makes the new passes half 1, the second appends a half 2 twin
        // of each: key 0x2503 becomes 0xA503 and 0x12503.
        TSI32 const iEnd = a_arrPasses.GetCount();
        for (TSI32 i = iFirst; i < iEnd; ++i)
            a_arrPasses[i].m_u32Key = (a_arrPasses[i].m_u32Key & ~(3u << 15)) | (1u << 15);
        for (TSI32 i = iFirst; i < iEnd; ++i)
        {
            eSShaderMaterialPass Copy = a_arrPasses[i];
            Copy.m_u32Key             = (Copy.m_u32Key & ~(3u << 15)) | (2u << 15);
            a_arrPasses.Add(Copy);
        }
    }
    return true;
}

bCVector4 eCShaderVersionIndicator_2_0::GetIndicatorColor(TSU32 a_u32Mode, TSU32 a_u32Version) const
{
    switch (a_u32Mode)
    {
    case 5:
        return bCVector4(1.0f, 0.0f, 0.0f, 0.2f);
    case 6:
        // Blending is tested before masking, so a material that reports both shows red. Without a
        // shader the result is the grey of a material that is neither.
        if (m_pShader && m_pShader->IsBlended())
            return bCVector4(1.0f, 0.0f, 0.0f, 1.0f);
        if (m_pShader && m_pShader->IsMasked())
            return bCVector4(0.0f, 1.0f, 0.0f, 1.0f);
        return bCVector4(0.5f, 0.5f, 0.5f, 1.0f);
    case 7:
        // GetIndicatorPasses limits the version to 0 to 3; the default answers other keys, whose
        // three-bit field can reach 7.
        switch (a_u32Version)
        {
        case 0:
            return bCVector4(0.0f, 0.0f, 1.0f, 1.0f);
        case 1:
            return bCVector4(0.0f, 1.0f, 0.0f, 1.0f);
        case 2:
            return bCVector4(1.0f, 0.0f, 0.0f, 1.0f);
        case 3:
            return bCVector4(1.0f, 1.0f, 0.0f, 1.0f);
        default:
            return bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
        }
    case 8:
        return bCVector4(1.0f, 1.0f, 1.0f, 1.0f);
    case 9:
        return bCVector4(1.0f, 0.0f, 0.0f, 1.0f);
    default:
        return bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Undoes GetVertexIndex. For index 33, 33 / 12 = 2 picks the directional shadow type, 33 / 6 = 5
// is odd and adds the lightmap macros, 33 / 3 = 11 is odd and means not instanced, and 33 % 3 = 0
// adds no billboard macro.
void eCShaderVersionIndicator_2_0::GetVertexMacros(TSI32                                     a_iIndex,
                                                   bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
{
    a_iIndex = std::clamp(a_iIndex, 0, ms_iVertexVariants - 1);
    AddIndicatorMacro(a_arrDeclarations, g_arrIndicatorTypeMacros[a_iIndex / 12], "1");
    if ((a_iIndex / 6) % 2)
    {
        AddIndicatorMacro(a_arrDeclarations, "XFX_DIRLIGHTMAP", "1");
        AddIndicatorMacro(a_arrDeclarations, "XFX_LIGHTMAP", "1");
    }
    // The index digit stores "not instanced", so the macro goes with the even case.
    if ((a_iIndex / 3) % 2 == 0)
        AddIndicatorMacro(a_arrDeclarations, "XFX_INSTANCED", "1");
    if (a_iIndex % 3 == 1)
        AddIndicatorMacro(a_arrDeclarations, "XFX_ST_BILLBOARDS_VERT1", "true");
    else if (a_iIndex % 3 == 2)
        AddIndicatorMacro(a_arrDeclarations, "XFX_ST_BILLBOARDS_VERT2", "true");
}

void eCShaderVersionIndicator_2_0::GetPixelMacros(TSI32                                     a_iIndex,
                                                  bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
{
    a_iIndex = std::clamp(a_iIndex, 0, ms_iPixelVariants - 1);
    AddIndicatorMacro(a_arrDeclarations, g_arrIndicatorTypeMacros[a_iIndex / 2], "1");
    if (a_iIndex % 2)
    {
        AddIndicatorMacro(a_arrDeclarations, "XFX_DIRLIGHTMAP", "1");
        AddIndicatorMacro(a_arrDeclarations, "XFX_LIGHTMAP", "1");
    }
}

bool eCShaderVersionIndicator_2_0::IsVertexCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iVertexVariants && m_arrVertexShaders[a_iIndex].IsValid();
}

bool eCShaderVersionIndicator_2_0::IsPixelCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iPixelVariants && m_arrPixelShaders[a_iIndex].IsValid();
}

// The proxies are taken by reference, so a shader compiled here stays in the member table and
// later passes with the same index reuse it. On an early false the colour register has already
// been written, but no pair has reached ExecuteShaders.
bool eCShaderVersionIndicator_2_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    TSU32 const u32Mode = GetMode(a_Pass.m_u32Key);
    if (ms_pConstants)
        ms_pConstants->AccessPixelRegisters().SetRegister(
            ms_u32ColorRegister, GetIndicatorColor(u32Mode, GetShaderVersion(a_Pass.m_u32Key)));

    TSI32 const                 iVertex = GetVertexIndex(a_Pass.m_u32Key);
    TSI32 const                 iPixel  = GetPixelIndex(a_Pass.m_u32Key);
    eCShaderPoolEllementProxy & Vertex  = m_arrVertexShaders[iVertex];
    eCShaderPoolEllementProxy & Pixel   = m_arrPixelShaders[iPixel];
    if (!Vertex.IsValid())
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        GetVertexMacros(iVertex, arrDeclarations);
        if (!CompileVariant(Vertex, arrDeclarations, false, true, g_pcIndicatorFile, "VS_Default",
                            g_u32IndicatorVertexProfile, true))
            return false;
    }
    if (!Pixel.IsValid())
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        GetPixelMacros(iPixel, arrDeclarations);
        if (!CompileVariant(Pixel, arrDeclarations, false, false, g_pcIndicatorFile, "PS_Default",
                            g_u32IndicatorPixelProfile, true))
            return false;
    }
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    // A version without a shader skips the render states and still reports success.
    if (m_pShader)
        m_pShader->SetIndicatorRenderStates(static_cast<TSI32>(u32Mode));
    return true;
}
