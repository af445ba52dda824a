#include "engine/components/shadermaterial/objects/version/ts_shaderversiondefault_3_0.h"

#include <algorithm>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/gfx/ts_gfxhlslshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    TSU16 const g_u16VersionDefault30ClassVersion = 2;
    // Profile indices of the shader compiler: ps_3_0 and vs_3_0.
    TSU32 const g_u32PixelProfile  = 7;
    TSU32 const g_u32VertexProfile = 11;
    TSU32 const g_u32MaxPassLights = 3;

    void Declare(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName,
                 bCString const & a_strValue)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(a_pcName);
        Declaration.m_strValue                    = a_strValue;
    }

    // The sampler units the compiled shader reads: every register of a used
    // sampler constant (an array spans first to last used element).
    TSU16 SamplerMask(eCGfxHLSLShader & a_Shader)
    {
        void * pTable = a_Shader.CreateConstantTable();
        if (!pTable)
            return 0;
        TSU16 u16Mask  = 0;
        TSU32 u32Count = 0;
        a_Shader.GetConstantCount(pTable, u32Count);
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            eCGfxShared::eSGfxHLSLConstantDesc Desc;
            if (a_Shader.GetConstantDescription(pTable, nullptr, i, Desc, false) != bEResult_Ok ||
                Desc.m_u32RegisterSet != 3)
                continue;
            for (TSU32 r = Desc.m_u32RegisterIndex; r < Desc.m_u32RegisterIndex + Desc.m_u32RegisterCount && r < 16;
                 ++r)
                u16Mask = static_cast<TSU16>(u16Mask | (1u << r));
        }
        a_Shader.DestroyConstantTable(pTable);
        return u16Mask;
    }
} // namespace

TSU32 eCShaderVersionDefault_3_0::MakeKey(TSU32 a_u32Directional, TSU32 a_u32Points, TSU32 a_u32Lightmap,
                                          TSU32 a_u32Kind, TSU32 a_u32NotInstanced, TSU32 a_u32Half)
{
    return (a_u32Directional & 3u) | ((a_u32Points & 3u) << 2) | ((a_u32Lightmap & 3u) << 4) | ((a_u32Kind & 7u) << 6) |
           ((a_u32NotInstanced & 1u) << 9) | ((a_u32Half & 3u) << 10);
}

TSI32 eCShaderVersionDefault_3_0::GetVertexIndex(TSU32 a_u32Key)
{
    return static_cast<TSI32>(GetNotInstanced(a_u32Key) * 3 + std::min(GetBillboardHalf(a_u32Key), 2u));
}

TSI32 eCShaderVersionDefault_3_0::GetPixelIndex(TSU32 a_u32Key)
{
    // A lightmap field other than 0 or 1 would leave the table: clamped.
    TSU32 const u32Directional = std::min(GetDirectional(a_u32Key), 1u);
    TSU32 const u32Lightmap    = std::min(GetLightmap(a_u32Key), 1u);
    TSU32 const u32Kind        = std::min(GetPassKind(a_u32Key), 2u);
    return static_cast<TSI32>(((u32Directional * 2 + u32Lightmap) * 3 + u32Kind) * 4 + GetPointLights(a_u32Key));
}

eCShaderVersionDefault_3_0::eCShaderVersionDefault_3_0() = default;

eCShaderVersionDefault_3_0::~eCShaderVersionDefault_3_0()
{
    ReleaseVariants();
}

eEShaderMaterialVersion eCShaderVersionDefault_3_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_3_0;
}

void eCShaderVersionDefault_3_0::ReleaseVariants()
{
    for (eCGfxHLSLShader *& pShader : m_arrVertexShaders)
    {
        delete pShader;
        pShader = nullptr;
    }
    for (TSI32 i = 0; i < ms_iPixelVariants; ++i)
    {
        delete m_arrPixelShaders[i];
        m_arrPixelShaders[i] = nullptr;
        m_arrSamplerMasks[i] = 0;
    }
}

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
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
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
    if (pMaterial->GetEnableAlphaZWrite() && pMaterial->IsBlended())
        Append(MakeKey(0, 0, 0, 2, u32NotInst, 0), nullptr, 0);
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
        TSU32 u32Done = 0;
        bool  bFirst  = true;
        do
        {
            TSU8 const  u8First = static_cast<TSU8>(u32Done);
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
        TSI32 const iEnd = a_arrPasses.GetCount();
        for (TSI32 i = iFirstPass; i < iEnd; ++i)
        {
            a_arrPasses[i].m_u32Key |= 1u << 10;
            eSShaderMaterialPass Copy = a_arrPasses[i];
            Copy.m_u32Key             = (Copy.m_u32Key & ~(3u << 10)) | (2u << 10);
            a_arrPasses.Add(Copy);
        }
    }
    return true;
}

bool eCShaderVersionDefault_3_0::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    TSI32 const iVertex = GetVertexIndex(a_Pass.m_u32Key);
    TSI32 const iPixel  = GetPixelIndex(a_Pass.m_u32Key);
    if ((!m_arrVertexShaders[iVertex] || !m_arrPixelShaders[iPixel]) && !CompilePass(a_Pass))
        return false;
    if (m_arrVertexShaders[iVertex]->Execute() != bEResult_Ok || m_arrPixelShaders[iPixel]->Execute() != bEResult_Ok)
        return false;
    SetRenderStates(a_Pass);
    ExecuteShaders(m_arrSamplerMasks[iPixel]);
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
    States.m_u32DepthWrite   = pMaterial->IsBlended() && !pMaterial->IsRefracted() ? 1u : 0u;
    TSF32 fAlpha             = 1.0f;
    if (GetNotInstanced(a_Pass.m_u32Key) && GetBillboardHalf(a_Pass.m_u32Key) == 0)
        fAlpha = pMaterial->GetGlobalAlpha(0);
    switch (GetPassKind(a_Pass.m_u32Key))
    {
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
        pMaterial->FillBlendingRenderStates(States, GetPassKind(a_Pass.m_u32Key) == 1, fAlpha);
        States.m_u8ColorWriting = 1;
        break;
    }
    States.m_u8AlphaWriting = 0;
    States.m_u32RenderMode  = 0;
    pAdmin->SetCurrentRenderStates(States);
}

bool eCShaderVersionDefault_3_0::Compile(bool a_bForce)
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    if (!pMaterial)
        return false;
    for (TSI32 i = 0; i < ms_iVertexVariants; ++i)
        if (a_bForce || !m_arrVertexShaders[i])
            CompileVertexShader(i);
    bool const bPrePass = pMaterial->GetEnableAlphaZWrite() && pMaterial->IsBlended();
    for (TSU32 d = 0; d < 2; ++d)
        for (TSU32 l = 0; l < 2; ++l)
            for (TSU32 k = 0; k < 3; ++k)
                for (TSU32 p = 0; p < 4; ++p)
                {
                    if ((l == 1 && pMaterial->GetTransformationType() != eEShaderMaterialTransformation_Default) ||
                        k == 1 || (k == 2 && !bPrePass) || (l == 1 && p > 1))
                        continue;
                    TSI32 const iPixel = GetPixelIndex(MakeKey(d, p, l, k, 0, 0));
                    if (a_bForce || !m_arrPixelShaders[iPixel])
                        CompilePixelShader(iPixel);
                }
    return true;
}

bool eCShaderVersionDefault_3_0::CompilePass(eSShaderMaterialPass const & a_Pass)
{
    return CompileVertexShader(GetVertexIndex(a_Pass.m_u32Key)) && CompilePixelShader(GetPixelIndex(a_Pass.m_u32Key));
}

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

void eCShaderVersionDefault_3_0::GetPixelMacros(TSI32                                     a_iIndex,
                                                bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const
{
    eCShaderDefault const * pMaterial = static_cast<eCShaderDefault const *>(m_pShader);
    bCString const          strTrue("true");
    TSI32 const             iPoints      = a_iIndex % 4;
    TSI32 const             iKind        = (a_iIndex / 4) % 3;
    TSI32 const             iLightmap    = (a_iIndex / 12) % 2;
    TSI32 const             iDirectional = a_iIndex / 24;
    if (!pMaterial || !pMaterial->GetDisableLighting())
    {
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
    return a_iIndex >= 0 && a_iIndex < ms_iVertexVariants && m_arrVertexShaders[a_iIndex];
}

bool eCShaderVersionDefault_3_0::IsPixelCompiled(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < ms_iPixelVariants && m_arrPixelShaders[a_iIndex];
}

bool eCShaderVersionDefault_3_0::CompileVertexShader(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= ms_iVertexVariants)
        return false;
    delete m_arrVertexShaders[a_iIndex];
    m_arrVertexShaders[a_iIndex] = nullptr;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetVertexMacros(a_iIndex, arrDeclarations);
    m_arrVertexShaders[a_iIndex] = CompileVariant(arrDeclarations, "VS_Default", g_u32VertexProfile);
    return m_arrVertexShaders[a_iIndex] != nullptr;
}

bool eCShaderVersionDefault_3_0::CompilePixelShader(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= ms_iPixelVariants)
        return false;
    delete m_arrPixelShaders[a_iIndex];
    m_arrPixelShaders[a_iIndex] = nullptr;
    m_arrSamplerMasks[a_iIndex] = 0;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    GetPixelMacros(a_iIndex, arrDeclarations);
    m_arrPixelShaders[a_iIndex] = CompileVariant(arrDeclarations, "PS_Default", g_u32PixelProfile);
    if (!m_arrPixelShaders[a_iIndex])
        return false;
    m_arrSamplerMasks[a_iIndex] = SamplerMask(*m_arrPixelShaders[a_iIndex]);
    return true;
}

eCGfxHLSLShader *
eCShaderVersionDefault_3_0::CompileVariant(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                           char const * a_pcEntry, TSU32 a_u32Profile)
{
    eCShaderDefault * pMaterial = static_cast<eCShaderDefault *>(m_pShader);
    if (!pMaterial)
        return nullptr;
    pMaterial->UpdateShaderConstants();
    TSI32 iCounter = 0;
    pMaterial->GetDeclarations(a_arrDeclarations, iCounter, true);
    eCShaderMacroList Macros;
    pMaterial->SetupShaderMacros(Macros, a_arrDeclarations, true);
    bCString const strFile = pMaterial->GetShaderFileName();
    eCArchiveFile  File;
    if (!eCArchiveManager::GetInstance().GetFile(strFile, File) || !File.IsValid())
        return nullptr;
    eCGfxShared::eSGfxHLSLShaderSrc Source;
    Source.m_strSource        = strFile;
    Source.m_pMacros          = const_cast<eCGfxShared::eSGfxMacro *>(Macros.GetMacros());
    Source.m_strEntryPoint    = bCString(a_pcEntry);
    Source.m_u32ProfileIndex  = a_u32Profile;
    Source.m_u32CompileFlags  = 0;
    Source.m_bFromFile        = true;
    eCGfxHLSLShader * pShader = new eCGfxHLSLShader;
    if (pShader->Create(Source) != bEResult_Ok)
    {
        delete pShader;
        return nullptr;
    }
    return pShader;
}
