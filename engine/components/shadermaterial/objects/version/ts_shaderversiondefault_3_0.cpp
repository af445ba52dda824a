/*
 * Turns one draw of the default material into keyed passes and runs each pass with a vertex and a
 * pixel shader picked by its key. GetPasses packs lights, lightmap, kind, instancing and billboard
 * half into the key; ExecutePass reduces that key to two table indices, compiles empty slots,
 * fills the shared lighting constants, sets render states and uploads. The macro getters undo the
 * index arithmetic, so key layout, index formulas and macro decoding have to change together.
 * Special and radiosity passes keep their own tables of pairs and bypass the key.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversiondefault_3_0.h"

#include <algorithm>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_lightingshaderconstants.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"

namespace
{
    // Only GetClassVersion hands this out; it is the number that goes in front of the version's
    // data in a stream.
    TSU16 const g_u16VersionDefault30ClassVersion = 2;
    // Profile indices of the shader compiler: ps_3_0 and vs_3_0.
    TSU32 const g_u32PixelProfile  = 7;
    TSU32 const g_u32VertexProfile = 11;
    // Tied to the two-bit point field of the key and the four point counts per group in the pixel
    // table. With 4 here, MakeKey would mask the count to 0 and the pass would lose its lights.
    TSU32 const g_u32MaxPassLights = 3;

    // Appends one macro at the end of the list, without looking for an earlier entry of the same
    // name.
    void Declare(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName,
                 bCString const & a_strValue)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(a_pcName);
        Declaration.m_strValue                    = a_strValue;
    }
} // namespace

// Fields are masked, not clamped, so a value too large for its field wraps instead of spilling
// into the next one: 4 points become 0. Example: directional 1, points 3, lightmap 0, kind 0, not
// instanced 1, half 0 gives 1 + 12 + 512 = 525.
TSU32 eCShaderVersionDefault_3_0::MakeKey(TSU32 a_u32Directional, TSU32 a_u32Points, TSU32 a_u32Lightmap,
                                          TSU32 a_u32Kind, TSU32 a_u32NotInstanced, TSU32 a_u32Half)
{
    return (a_u32Directional & 3u) | ((a_u32Points & 3u) << 2) | ((a_u32Lightmap & 3u) << 4) | ((a_u32Kind & 7u) << 6) |
           ((a_u32NotInstanced & 1u) << 9) | ((a_u32Half & 3u) << 10);
}

// The result is 0 to 5. A half of 3 fits the two-bit field but has no variant, so it is taken as
// 2. Not instanced with half 1 gives 1 * 3 + 1 = 4.
TSI32 eCShaderVersionDefault_3_0::GetVertexIndex(TSU32 a_u32Key)
{
    return static_cast<TSI32>(GetNotInstanced(a_u32Key) * 3 + std::min(GetBillboardHalf(a_u32Key), 2u));
}

// Instancing and billboard half do not enter the index, so passes differing only in those share a
// pixel shader. Key 525 (directional 1, points 3) gives ((1 * 2 + 0) * 3 + 0) * 4 + 3 = 27; the
// largest result is ((1 * 2 + 1) * 3 + 2) * 4 + 3 = 47, the last slot.
TSI32 eCShaderVersionDefault_3_0::GetPixelIndex(TSU32 a_u32Key)
{
    // A lightmap field other than 0 or 1 would leave the table: clamped.
    TSU32 const u32Directional = std::min(GetDirectional(a_u32Key), 1u);
    TSU32 const u32Lightmap    = std::min(GetLightmap(a_u32Key), 1u);
    // The kind field has three bits and could hold up to 7, while the table has room for three
    // kinds. The point count needs no clamp, as its two bits match the four slots.
    TSU32 const u32Kind        = std::min(GetPassKind(a_u32Key), 2u);
    return static_cast<TSI32>(((u32Directional * 2 + u32Lightmap) * 3 + u32Kind) * 4 + GetPointLights(a_u32Key));
}

// Enter is paired with the Leave in the destructor, once per instance, so a further constructor
// would have to call it as well.
eCShaderVersionDefault_3_0::eCShaderVersionDefault_3_0() : m_pLighting(eCLightingShaderConstants::Enter()) {}

eCShaderVersionDefault_3_0::~eCShaderVersionDefault_3_0()
{
    // Destroy does not touch the radiosity pairs, so they are released in the loop below. Leave
    // comes last, after the shaders are gone, and m_pLighting must not be used after it.
    ReleaseVariants();
    for (TSI32 i = 0; i < ms_iRadiosityTypes; ++i)
    {
        m_arrRadiosityVertexShaders[i].Release();
        m_arrRadiosityPixelShaders[i].Release();
    }
    eCLightingShaderConstants::Leave();
}

eCShaderConstantsBase * eCShaderVersionDefault_3_0::GetShaderConstants()
{
    return m_pLighting;
}

eEShaderMaterialVersion eCShaderVersionDefault_3_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_3_0;
}

// Empties the keyed tables only; a later pass finds its slot invalid and compiles it again.
void eCShaderVersionDefault_3_0::ReleaseVariants()
{
    for (eCShaderPoolEllementProxy & Shader : m_arrVertexShaders)
        Shader.Release();
    for (eCShaderPoolEllementProxy & Shader : m_arrPixelShaders)
        Shader.Release();
}

// The base class's Create runs this before taking a new material, so shaders built from the
// previous material's macros and file do not carry over into the keyed tables.
void eCShaderVersionDefault_3_0::Destroy()
{
    ReleaseVariants();
    eCShaderVersionBase::Destroy();
}

TSU16 eCShaderVersionDefault_3_0::GetClassVersion() const
{
    return g_u16VersionDefault30ClassVersion;
}

bool eCShaderVersionDefault_3_0::GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                                           eSShaderMaterialIllumination * a_pIllumination,
                                           eEShaderMaterialLightmapCombi a_enuLightmap, bool a_bInstanced)
{
    // The cast is unchecked: this version must only be created for an eCShaderDefault. The other
    // methods here rely on the same rule.
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
    // The list is shared and may already hold passes, so the start of this call's own is
    // remembered for the billboard step at the end.
    TSI32 const iFirstPass  = a_arrPasses.GetCount();
    TSU32 const u32NotInst  = a_bInstanced ? 0u : 1u;
    TSU32 const u32Lightmap = static_cast<TSU32>(a_enuLightmap) & 3u;
    auto const  Append      = [&](TSU32 a_u32Key, eSShaderMaterialIllumination * a_pLit, TSU8 a_u8First)
    {
        eSShaderMaterialPass & Pass = a_arrPasses.AddNew();
        Pass.m_pVersion             = this;
        Pass.m_u32Key               = a_u32Key;
        Pass.m_pIllumination        = a_pLit;
        Pass.m_u8FirstLight         = a_u8First;
        Pass.m_iSwitchValue         = a_iSwitchValue;
    };
    // A blended material with alpha depth writing gets its depth pre-pass (kind 2) ahead of its
    // colour passes. It carries no illumination and no light fields.
    if (pMaterial->GetEnableAlphaZWrite() && pMaterial->IsBlended())
        Append(MakeKey(0, 0, 0, 2, u32NotInst, 0), nullptr, 0);
    // Without a light list there is nothing to split, so one base pass with the lightmap field is
    // enough.
    if (!a_pIllumination || !a_pIllumination->m_pLightList)
        Append(MakeKey(0, 0, u32Lightmap, 0, u32NotInst, 0), nullptr, 0);
    else
    {
        eSShaderMaterialLightList const & List = *a_pIllumination->m_pLightList;
        // The counts are clamped to the slots the records hold.
        TSU32 const u32Total =
            std::min<TSU32>(List.m_u8PointLightCount, eSShaderMaterialLightList::ms_iPointLightSlotCount) +
            std::min<TSU32>(a_pIllumination->m_u8StaticLightCount,
                            eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
        // Example with a directional light and 5 point lights: the first pass is kind 0 with the
        // directional light, the lightmap and 3 points from light 0; the second is kind 1 with 2
        // points from light 3.
        TSU32 u32Done = 0;
        bool  bFirst  = true;
        // The test stands at the end so that an object with no point lights still gets its base
        // pass.
        do
        {
            // Taken before u32Done advances, since it is the index of the first light this pass
            // covers.
            TSU8 const  u8First = static_cast<TSU8>(u32Done);
            // The directional light and the lightmap belong to the first pass alone. The additive
            // passes add to its result, so repeating them would count that light twice.
            TSU32 const u32Directional =
                (bFirst && List.m_u8HasDirectionalLight && !a_pIllumination->m_u8NoDirectionalLight) ? 1u : 0u;
            TSU32 u32Points = 0;
            if (u32Done < u32Total)
            {
                u32Points = std::min(u32Total - u32Done, g_u32MaxPassLights);
                u32Done += u32Points;
            }
            Append(MakeKey(u32Directional, u32Points, bFirst ? u32Lightmap : 0u, bFirst ? 0u : 1u, u32NotInst, 0),
                   a_pIllumination, u8First);
            bFirst = false;
        } while (u32Done < u32Total);
    }
    if (pMaterial->GetTransformationType() == eEShaderMaterialTransformation_Tree_Billboards)
    {
        // The end is fixed before the loop because the loop itself appends; testing the growing
        // count would split the new copies again without end.
        TSI32 const iEnd = a_arrPasses.GetCount();
        for (TSI32 i = iFirstPass; i < iEnd; ++i)
        {
            // Setting the bit is enough because the keys built above all have a half of 0. Two
            // passes A and B end up in the order A1, B1, A2, B2.
            a_arrPasses[i].m_u32Key |= 1u << 10;
            // Copied by value before adding, as Add may move the array's storage and leave a
            // reference into it dangling.
            eSShaderMaterialPass Copy = a_arrPasses[i];
            // Both half bits are cleared first; adding 2 to the 1 already there would give 3,
            // which is no half of its own.
            Copy.m_u32Key             = (Copy.m_u32Key & ~(3u << 10)) | (2u << 10);
            a_arrPasses.Add(Copy);
        }
    }
    return true;
}

bool eCShaderVersionDefault_3_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    TSI32 const                 iVertex = GetVertexIndex(a_Pass.m_u32Key);
    TSI32 const                 iPixel  = GetPixelIndex(a_Pass.m_u32Key);
    eCShaderPoolEllementProxy & Vertex  = m_arrVertexShaders[iVertex];
    eCShaderPoolEllementProxy & Pixel   = m_arrPixelShaders[iPixel];
    // Compiles only what is missing. No flag records a failure here, so a pass whose variant did
    // not compile is tried again at the next call.
    if ((!Vertex.IsValid() && !CompileVertexShader(iVertex)) || (!Pixel.IsValid() && !CompilePixelShader(iPixel)))
        return false;
    // The lighting values have to be in the shared constants before ExecuteShaders uploads them.
    // They are shared between versions, so they are filled anew for this pass.
    m_pLighting->SetLighting(a_Pass);
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    SetRenderStates(a_Pass);
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    return true;
}

void eCShaderVersionDefault_3_0::SetRenderStates(eSShaderMaterialPass const & a_Pass)
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    eCShaderMaterialAdmin * pAdmin    = eCShaderMaterialAdmin::GetInstance();
    if (!pMaterial || !pAdmin)
        return;
    eSShaderRenderStates States;
    States.m_u32DepthCompare = 4;
    // The value for a blended material that does not refract, otherwise 0; the pre-pass overrides
    // it below.
    States.m_u32DepthWrite   = pMaterial->IsBlended() && !pMaterial->IsRefracted() ? 1u : 0u;
    TSF32 fAlpha             = 1.0f;
    // The per-object alpha applies only to a draw of a single object that is not a billboard half.
    // Instanced and billboard passes blend at 1.0.
    if (GetNotInstanced(a_Pass.m_u32Key) && GetBillboardHalf(a_Pass.m_u32Key) == 0)
        fAlpha = pMaterial->GetGlobalAlpha(0);
    switch (GetPassKind(a_Pass.m_u32Key))
    {
    // The depth pre-pass switches off blending and colour writing, and alpha writing goes off
    // below, so it leaves only depth behind for the colour passes that follow.
    case 2:
        States.m_u32AlphaTestMode         = 1;
        States.m_AlphaTest.m_u32Reference = 0;
        States.m_AlphaTest.m_u32Func      = 5;
        States.m_u8AlphaBlending          = 0;
        States.m_u32SourceBlend           = 2;
        States.m_u32DestinationBlend      = 1;
        States.m_u32DepthWrite            = 2;
        States.m_u8ColorWriting           = 0;
        break;
    default:
        // The second argument is true for the additive light passes, whose blending has to add to
        // the base pass instead of replacing it.
        pMaterial->FillBlendingRenderStates(States, GetPassKind(a_Pass.m_u32Key) == 1, fAlpha);
        States.m_u8ColorWriting = 1;
        break;
    }
    States.m_u8AlphaWriting = 0;
    States.m_u32RenderMode  = 0;
    pAdmin->SetCurrentRenderStates(States);
}

// The result says only that there was a material: single failures are not reported, and a variant
// that fails is left for ExecutePass to try again.
bool eCShaderVersionDefault_3_0::Compile(bool a_bForce)
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
    for (TSI32 i = 0; i < ms_iVertexVariants; ++i)
        if (a_bForce || !m_arrVertexShaders[i].IsValid())
            CompileVertexShader(i);
    bool const bPrePass = pMaterial->GetEnableAlphaZWrite() && pMaterial->IsBlended();
    for (TSU32 d = 0; d < 2; ++d)
        for (TSU32 l = 0; l < 2; ++l)
            for (TSU32 k = 0; k < 3; ++k)
                for (TSU32 p = 0; p < 4; ++p)
                {
                    // Additive variants (kind 1) are left to first use. Lightmapped ones are built
                    // only for the default transformation and with at most 1 point light, pre-pass
                    // ones only if GetPasses can ask for them. With the default transformation and
                    // no pre-pass, 4 + 2 variants per directional value make 12.
                    if ((l == 1 && pMaterial->GetTransformationType() != eEShaderMaterialTransformation_Default) ||
                        k == 1 || (k == 2 && !bPrePass) || (l == 1 && p > 1))
                        continue;
                    // The last two arguments can be 0 since neither reaches the pixel index.
                    TSI32 const iPixel = GetPixelIndex(MakeKey(d, p, l, k, 0, 0));
                    if (a_bForce || !m_arrPixelShaders[iPixel].IsValid())
                        CompilePixelShader(iPixel);
                }
    return true;
}

// Compiles both shaders even if they are already valid; the pixel shader is not tried when the
// vertex shader fails.
bool eCShaderVersionDefault_3_0::CompilePass(eSShaderMaterialPass const & a_Pass)
{
    return CompileVertexShader(GetVertexIndex(a_Pass.m_u32Key)) && CompilePixelShader(GetPixelIndex(a_Pass.m_u32Key));
}

// Reverses GetVertexIndex: index 4 is 4 / 3 = 1, not instanced, and 4 % 3 = 1, the first billboard
// half. The index is not checked here; CompileVertexShader does that before calling.
void eCShaderVersionDefault_3_0::GetVertexMacros(TSI32                                     a_iIndex,
                                                 bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const
{
    bCString const strTrue("true");
    TSI32 const    iNotInstanced = a_iIndex / 3;
    TSI32 const    iHalf         = a_iIndex % 3;
    if (iNotInstanced == 0)
        Declare(a_arrDeclarations, "XFX_INSTANCED", strTrue);
    if (iHalf == 1)
        Declare(a_arrDeclarations, "XFX_ST_BILLBOARDS_VERT1", strTrue);
    if (iHalf == 2)
        Declare(a_arrDeclarations, "XFX_ST_BILLBOARDS_VERT2", strTrue);
    Declare(a_arrDeclarations, "XFX_SHADERMODEL_3", strTrue);
}

// Reverses GetPixelIndex: 27 gives points 27 % 4 = 3, kind (27 / 4) % 3 = 0, lightmap (27 / 12) %
// 2 = 0 and directional 27 / 24 = 1. The caller checks the range.
void eCShaderVersionDefault_3_0::GetPixelMacros(TSI32                                     a_iIndex,
                                                bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    bCString const          strTrue("true");
    TSI32 const             iPoints      = a_iIndex % 4;
    TSI32 const             iKind        = (a_iIndex / 4) % 3;
    TSI32 const             iLightmap    = (a_iIndex / 12) % 2;
    TSI32 const             iDirectional = a_iIndex / 24;
    // With lighting disabled no light macro is declared, so every index yields the same list.
    // Without a material the variant is treated as lit.
    if (!pMaterial || !pMaterial->GetDisableLighting())
    {
        // Ambient, directional and lightmap macros go to the base kind alone. Index 6 (kind 1, 2
        // points) gets just the point count and the ambient type besides the shader model.
        if (iKind == 0)
        {
            Declare(a_arrDeclarations, "XFX_AMBIENTLIGHT", strTrue);
            if (iDirectional == 1)
                Declare(a_arrDeclarations, "XFX_DIRLIGHT", strTrue);
            if (iLightmap == 1)
                Declare(a_arrDeclarations, "XFX_LIGHTMAP", strTrue);
        }
        Declare(a_arrDeclarations, "XFX_PNTLIGHTCOUNT", bCString::GetFormattedString("%i", iPoints));
        Declare(a_arrDeclarations, "XFX_AMBIENTLIGHTTYPE", bCString("2"));
    }
    Declare(a_arrDeclarations, "XFX_SHADERMODEL_3", strTrue);
}

bool eCShaderVersionDefault_3_0::IsVertexCompiled(TSI32 a_iIndex) const
{
    return GetVertexShader(a_iIndex) != nullptr;
}

bool eCShaderVersionDefault_3_0::IsPixelCompiled(TSI32 a_iIndex) const
{
    return GetPixelShader(a_iIndex) != nullptr;
}

eCShaderPoolEllement * eCShaderVersionDefault_3_0::GetVertexShader(TSI32 a_iIndex) const
{
    // The range test precedes the array access, so an index outside the table gives null, and
    // IsVertexCompiled reports false for it.
    return a_iIndex >= 0 && a_iIndex < ms_iVertexVariants ? m_arrVertexShaders[a_iIndex].Get() : nullptr;
}

eCShaderPoolEllement * eCShaderVersionDefault_3_0::GetPixelShader(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iPixelVariants ? m_arrPixelShaders[a_iIndex].Get() : nullptr;
}

// Replaces whatever the slot holds; callers that want to keep a valid shader test the slot first.
bool eCShaderVersionDefault_3_0::CompileVertexShader(TSI32 a_iIndex)
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial || a_iIndex < 0 || a_iIndex >= ms_iVertexVariants)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetVertexMacros(a_iIndex, arrDeclarations);
    return CompileVariant(m_arrVertexShaders[a_iIndex], arrDeclarations, true, true,
                          pMaterial->GetShaderFileName().GetText(), "VS_Default", g_u32VertexProfile, false);
}

bool eCShaderVersionDefault_3_0::CompilePixelShader(TSI32 a_iIndex)
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial || a_iIndex < 0 || a_iIndex >= ms_iPixelVariants)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetPixelMacros(a_iIndex, arrDeclarations);
    return CompileVariant(m_arrPixelShaders[a_iIndex], arrDeclarations, true, true,
                          pMaterial->GetShaderFileName().GetText(), "PS_Default", g_u32PixelProfile, false);
}

namespace
{
    // The own macros of the special passes by type (0 depth map, 1 point
    // light, 2 packed or spot light, 3 directional light, 4 directional
    // variance, 5 radiosity); other types take the depth pass's.
    void SpecialPassMacros(TSI32 a_iType, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations)
    {
        bCString const strTrue("true");
        // Types 1, 2 and 4 add a macro of their own to the common shadow-map one, while type 3
        // uses the common one alone. Type 0 has no case and falls to the default.
        switch (a_iType)
        {
        case 1:
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS", strTrue);
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS_POINT", strTrue);
            break;
        case 2:
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS", strTrue);
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS_PROJECTED", strTrue);
            break;
        case 3:
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS", strTrue);
            break;
        case 4:
            Declare(a_arrDeclarations, "XFX_SHADOWMAPPASS", strTrue);
            Declare(a_arrDeclarations, "XFX_VARIANCESHADOWMAP", strTrue);
            break;
        case 5:
            Declare(a_arrDeclarations, "XFX_LIGHTMAP", strTrue);
            Declare(a_arrDeclarations, "XFX_STATICSHADOWS", bCString("false"));
            break;
        default:
            Declare(a_arrDeclarations, "XFX_ZPASS", strTrue);
            break;
        }
    }
} // namespace

bool eCShaderVersionDefault_3_0::CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                                    eEShaderMaterialSpecialPassOption a_enuOption, bool a_bForce)
{
    TSI32 const iSlot = GetSpecialPassSlot(a_enuType, a_enuOption);
    // Also turns away slots outside the table, so the array accesses below stay in range.
    if (!IsSpecialPassEnabled(iSlot))
        return false;
    eCShaderPoolEllementProxy & Vertex = m_arrSpecialVertexShaders[iSlot];
    eCShaderPoolEllementProxy & Pixel  = m_arrSpecialPixelShaders[iSlot];
    // Both halves must be there; if one is missing, the pair is compiled as a whole.
    if (!a_bForce && Vertex.IsValid() && Pixel.IsValid())
        return true;
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    SpecialPassMacros(static_cast<TSI32>(a_enuType), arrDeclarations);
    bCString const strTrue("true");
    bool const     bOption = a_enuOption != eEShaderMaterialSpecialPassOption_Plain;
    // For tree billboards the option chooses the half, first half with it and second half without,
    // so no instancing macro is declared for them. For other materials the option means
    // instancing.
    if (pMaterial->GetTransformationType() == eEShaderMaterialTransformation_Tree_Billboards)
        Declare(arrDeclarations, bOption ? "XFX_ST_BILLBOARDS_VERT1" : "XFX_ST_BILLBOARDS_VERT2", strTrue);
    else if (bOption)
        Declare(arrDeclarations, "XFX_INSTANCED", strTrue);
    bool const                              bRadiosity = a_enuType == eEShaderMaterialSpecialPassType_Radiosity;
    bCString const                          strFile    = pMaterial->GetShaderFileName();
    // Copied before the first compile, because CompileVariant takes its list by non-const
    // reference and puts the material's declarations behind the given ones. Reusing the list could
    // declare them twice for the pixel shader.
    bTObjArray<eSShaderMaterialDeclaration> arrPixel(arrDeclarations);
    if (!CompileVariant(Vertex, arrDeclarations, false, true, strFile.GetText(),
                        bRadiosity ? "VS_Default" : "VS_DefaultZPass", g_u32VertexProfile, false) ||
        !CompileVariant(Pixel, arrPixel, false, true, strFile.GetText(),
                        bRadiosity ? "PS_DefaultRadiosityPass" : "PS_DefaultZPass", g_u32PixelProfile, false))
    {
        // A pair is kept whole or not at all: a pixel shader that fails also gives up the vertex
        // shader just compiled.
        Vertex.Release();
        Pixel.Release();
        return false;
    }
    return true;
}

bool eCShaderVersionDefault_3_0::CompileRadiosityPass(eERadiosityLightmapType a_enuType)
{
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    if (iType < 0 || iType >= ms_iRadiosityTypes)
        return false;
    eCShaderPoolEllementProxy & Vertex = m_arrRadiosityVertexShaders[iType];
    eCShaderPoolEllementProxy & Pixel  = m_arrRadiosityPixelShaders[iType];
    if (Vertex.IsValid() && Pixel.IsValid())
        return true;
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
    bCString const                          strTrue("true");
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    // Type 0 gets no macro of its own, 1 the lightmap, 2 the radiosity lightmap, 3 the final
    // gather, and 4 both the lightmap and the final gather.
    if (iType == 1 || iType == 4)
        Declare(arrDeclarations, "XFX_LIGHTMAP", strTrue);
    if (iType == 2)
        Declare(arrDeclarations, "XFX_RADIOSITYLIGHTMAP", strTrue);
    if (iType == 3 || iType == 4)
        Declare(arrDeclarations, "XFX_RADIOSITY_FINALGATHER", strTrue);
    bCString const                          strFile = pMaterial->GetShaderFileName();
    // A separate list for the pixel shader, for the same reason as in CompileSpecialPass.
    bTObjArray<eSShaderMaterialDeclaration> arrPixel(arrDeclarations);
    if (!CompileVariant(Vertex, arrDeclarations, false, true, strFile.GetText(), "VS_Default", g_u32VertexProfile,
                        false) ||
        !CompileVariant(Pixel, arrPixel, false, true, strFile.GetText(), "PS_DefaultRadiosityPass", g_u32PixelProfile,
                        false))
    {
        Vertex.Release();
        Pixel.Release();
        return false;
    }
    return true;
}

bool eCShaderVersionDefault_3_0::ExecuteRadiosityPass(eERadiosityLightmapType a_enuType)
{
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    if (iType < 0 || iType >= ms_iRadiosityTypes)
        return false;
    eCShaderPoolEllementProxy & Vertex = m_arrRadiosityVertexShaders[iType];
    eCShaderPoolEllementProxy & Pixel  = m_arrRadiosityPixelShaders[iType];
    if ((!Vertex.IsValid() || !Pixel.IsValid()) && !CompileRadiosityPass(a_enuType))
        return false;
    // The drawn object's ambient light (no point lights): what a final
    // gather sees of it.
    eCShaderMaterialAdmin * const pAdmin = GetAdmin();
    // Without an admin or an illumination the shared lighting constants keep what the last pass
    // put there.
    if (eSShaderMaterialIllumination * const pIllumination = pAdmin ? pAdmin->GetRadiosityIllumination() : nullptr)
    {
        // The key stays 0, so its light count is 0. The pass lives only for this call and is not
        // added to a pass list.
        eSShaderMaterialPass Pass;
        Pass.m_pVersion      = this;
        Pass.m_pIllumination = pIllumination;
        m_pLighting->SetLighting(Pass);
    }
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    // Unlike ExecutePass, no render states are set on the way here; the pass draws with those
    // already in force.
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    return true;
}

bool eCShaderVersionDefault_3_0::IsRadiosityCompiled(TSI32 a_iType) const
{
    // The range test has to stay first, as it guards both array accesses.
    return a_iType >= 0 && a_iType < ms_iRadiosityTypes && m_arrRadiosityVertexShaders[a_iType].IsValid() &&
           m_arrRadiosityPixelShaders[a_iType].IsValid();
}
