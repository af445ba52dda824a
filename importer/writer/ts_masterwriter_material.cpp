#include "importer/writer/ts_masterwriter.h"

#include <string>
#include <utility>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_application.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "importer/helpers/ts_keybytes.h"
#include "importer/writer/ts_keptfiles.h"

namespace
{
    // The colour component that picks a source's alpha channel.
    constexpr TSU32 g_u32MaterialAlphaComponent = 5;

    // The shader being wired; the one vertex-colour source is made on first use.
    struct SMaterialWiring
    {
        eCShaderDefault &       Shader;
        eCColorSrcVertexColor * pVertexColour = nullptr;

        template <typename T> T * Add()
        {
            auto * pElement = static_cast<T *>(T::CreateObject());
            if (!pElement)
                return nullptr;
            pElement->PostInitializeProperties();
            Shader.AddEllement(pElement);
            pElement->ReleaseReference(); // the shader holds it
            return pElement;
        }

        eCColorSrcSampler * Sampler(iSImportMaterialMap const & a_Map)
        {
            eCColorSrcSampler * pSampler = Add<eCColorSrcSampler>();
            if (!pSampler)
                return nullptr;
            pSampler->SetImageFilePath(a_Map.m_strPath);
            pSampler->GetTexCoordSrc().SetVertexTexCoord(a_Map.m_iChannel);
            return pSampler;
        }

        eCColorSrcVertexColor * VertexColour()
        {
            if (!pVertexColour)
                pVertexColour = Add<eCColorSrcVertexColor>();
            return pVertexColour;
        }

        // The first source, blended toward the second by the vertex alpha.
        eCColorSrcBase * BlendByVertexAlpha(eCColorSrcBase * a_pFirst, eCColorSrcBase * a_pSecond)
        {
            eCColorSrcVertexColor * pVertex = VertexColour();
            eCColorSrcBlend *       pBlend  = Add<eCColorSrcBlend>();
            if (!pBlend)
                return a_pFirst;
            pBlend->GetColorSrc1().SetShaderEllement(a_pFirst);
            pBlend->GetColorSrc2().SetShaderEllement(a_pSecond);
            pBlend->GetBlendSrc().SetShaderEllement(pVertex);
            pBlend->GetBlendSrc().SetColorComponent(g_u32MaterialAlphaComponent);
            return pBlend;
        }

        // A layer of two slots: the first's sampler, multiplied by the
        // second's when the second has an image; null when the first has none.
        eCColorSrcBase * Layer(iSImportMaterialMap const & a_First, iSImportMaterialMap const & a_Second)
        {
            if (a_First.m_strPath.IsEmpty())
                return nullptr;
            eCColorSrcSampler * pFirst = Sampler(a_First);
            if (a_Second.m_strPath.IsEmpty())
                return pFirst;
            eCColorSrcSampler *  pSecond   = Sampler(a_Second);
            eCColorSrcCombiner * pCombiner = Add<eCColorSrcCombiner>();
            if (!pCombiner)
                return pFirst;
            pCombiner->SetCombinerType(eEColorSrcCombinerType_Multiply);
            pCombiner->GetColorSrc1().SetShaderEllement(pFirst);
            pCombiner->GetColorSrc2().SetShaderEllement(pSecond);
            return pCombiner;
        }

        // A map slot, blended by vertex alpha with its partner slot when that has an image.
        eCColorSrcBase * Pair(iSImportMaterialMap const & a_First, iSImportMaterialMap const & a_Second)
        {
            if (a_First.m_strPath.IsEmpty())
                return nullptr;
            eCColorSrcSampler * pFirst = Sampler(a_First);
            if (a_Second.m_strPath.IsEmpty())
                return pFirst;
            return BlendByVertexAlpha(pFirst, Sampler(a_Second));
        }

        void Link(eCShaderDefault::EInput a_enuInput, eCColorSrcBase * a_pSource, TSU32 a_u32Component)
        {
            if (!a_pSource)
                return;
            Shader.AccessInput(a_enuInput)->SetShaderEllement(a_pSource);
            if (a_u32Component)
                Shader.AccessInput(a_enuInput)->SetColorComponent(a_u32Component);
        }
    };

    // The material files the writer keeps for the process. A material file
    // is made from its record alone (and the shader pools, whose variants
    // the first build put there and which keep them until they are read
    // again), so a record written before to the same path, whose file is
    // still as written, is not built again.
    iCKeptFiles & KeptMaterialFiles()
    {
        static iCKeptFiles s_Files(64, 1u << 20);
        return s_Files;
    }

    void KeyVector(std::string & a_strKey, bCVector const & a_vec)
    {
        for (TSF32 fValue : {a_vec.GetX(), a_vec.GetY(), a_vec.GetZ()})
            g_KeyValue(a_strKey, fValue);
    }

    // Every field of the record (and whether each map's image is there),
    // the target path and the shader pools' state (their generation, the
    // active pool, the shader version and quality); empty without a shader
    // material admin (nothing is kept then).
    std::string MaterialKey(iSImportMaterial const & a_Record, bCString const & a_strPath)
    {
        eCShaderMaterialAdmin const * pAdmin = eCShaderMaterialAdmin::GetInstance();
        std::string                   strKey;
        if (!pAdmin)
            return strKey;
        // Room for the fixed fields and the texts: the key is appended value
        // by value, and growing it step by step reallocated it several times.
        std::size_t uTexts = static_cast<std::size_t>(a_strPath.GetLength() + a_Record.m_strName.GetLength());
        for (iSImportMaterialMap const & Map : a_Record.m_arrMaps)
            uTexts += static_cast<std::size_t>(Map.m_strPath.GetLength());
        strKey.reserve(1024 + uTexts);
        g_KeyValue(strKey, pAdmin->GetShaderPoolGeneration());
        g_KeyValue(strKey, pAdmin->GetActiveShaderPool());
        g_KeyValue(strKey, pAdmin->GetCurrentShaderVersion());
        g_KeyValue(strKey, pAdmin->GetQuality());
        g_KeyText(strKey, a_strPath);
        g_KeyText(strKey, a_Record.m_strName);
        for (TSBool bValue : {a_Record.m_bSpecular, a_Record.m_bOpacityMap, a_Record.m_bSimpleLayers,
                              a_Record.m_bAlphaTest, a_Record.m_bShininessMapPair, a_Record.m_bBumpMapPair,
                              a_Record.m_bReserved, a_Record.m_bSpecularMap, a_Record.m_bUseLightmaps,
                              a_Record.m_bIgnoredByTraceRay, a_Record.m_bDisableCollision, a_Record.m_bDisableResponse})
            g_KeyValue(strKey, static_cast<TSU8>(bValue ? 1 : 0));
        KeyVector(strKey, a_Record.m_vecDiffuse);
        KeyVector(strKey, a_Record.m_vecAmbient);
        KeyVector(strKey, a_Record.m_vecSpecular);
        g_KeyValue(strKey, a_Record.m_fShininess);
        g_KeyValue(strKey, a_Record.m_byPhysicMaterial);
        for (iSImportMaterialMap const & Map : a_Record.m_arrMaps)
        {
            g_KeyValue(strKey, Map.m_iChannel);
            g_KeyText(strKey, Map.m_strPath);
            // A sampler whose image is missing shows the error image.
            eCArchiveFile Image;
            g_KeyValue(strKey, static_cast<TSU8>(!Map.m_strPath.IsEmpty() &&
                                                 eCArchiveManager::GetInstance().GetFile(Map.m_strPath, Image) &&
                                                 Image.Exists()));
            for (TSI32 r = 0; r < 4; ++r)
                for (TSI32 c = 0; c < 4; ++c)
                    g_KeyValue(strKey, Map.m_matTransform.GetElement(r, c));
        }
        return strKey;
    }

} // namespace

int g_ForgetKeptMaterialFiles()
{
    return KeptMaterialFiles().Forget();
}

TSF32 iCMasterWriter::GetSpecularPowerAlpha(TSF32 a_fShininess)
{
    TSF32 const fAlpha = a_fShininess / 12.8f;
    if (!(fAlpha > 0.0f))
        return 0.0f;
    return fAlpha > 1.0f ? 1.0f : fAlpha;
}

TSBool iCMasterWriter::RunMaterialPass(TSU32)
{
    iSImportSceneData const & Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const &  Settings = iSImportSettings::GetInstance();
    eCApplication *           pApp     = eCApplication::GetInstance();
    if (!pApp || Scene.m_iMaterialList < 0 || Scene.m_iMaterialList >= Scene.m_arrMaterialLists.GetCount())
        return TSTrue;
    bTObjArray<iSImportMaterial> const & List = Scene.m_arrMaterialLists[Scene.m_iMaterialList];
    if (Scene.m_iSubMaterial < 0 || Scene.m_iSubMaterial >= List.GetCount())
        return TSTrue;
    iSImportMaterial const & Record = List[Scene.m_iSubMaterial];

    bCString const strTitle = eCArchiveManager::GetInstance().PathGetFileTitle(Record.m_strName);
    bCString const strPath  = pApp->GetMaterialPath() + strTitle + eCMaterialResource2::GetClassCompiledExt();
    if (!Settings.m_bReplaceOldMaterialFiles)
    {
        eCMaterialResource2 * pOld = eCResource2::GetMaterial(strPath);
        if (pOld && pOld->Exists())
            return TSTrue;
    }

    std::string strKey = MaterialKey(Record, strPath);
    if (KeptMaterialFiles().IsStillWritten(strPath, strKey))
        return TSTrue;

    eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
    auto *                pShader   = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    if (!pMaterial || !pShader)
    {
        if (pShader)
            pShader->ReleaseReference();
        eCResource2::ReleaseResource(pMaterial);
        return TSTrue;
    }
    pMaterial->SetDisableCollision(Record.m_bDisableCollision);
    pMaterial->SetDisableResponse(Record.m_bDisableResponse);
    pMaterial->SetIgnoredByTraceRay(Record.m_bIgnoredByTraceRay);
    pMaterial->SetPhysicMaterial(
        bTPropertyContainer<eEShapeMaterial>(static_cast<eEShapeMaterial>(Record.m_byPhysicMaterial)));
    pShader->PostInitializeProperties();
    pMaterial->SetShader(pShader);
    pShader->ReleaseReference(); // the material holds it

    SMaterialWiring Wiring{*pShader};
    // Diffuse: one layer, or the two layers blended by the vertex alpha.
    eCColorSrcBase * pLayerA = Wiring.Layer(Record.m_arrMaps[0], Record.m_arrMaps[2]);
    eCColorSrcBase * pLayerB = Wiring.Layer(Record.m_arrMaps[1], Record.m_arrMaps[3]);
    if (pLayerA && pLayerB)
        Wiring.Link(eCShaderDefault::EInput_Diffuse, Wiring.BlendByVertexAlpha(pLayerA, pLayerB), 0);
    else
        Wiring.Link(eCShaderDefault::EInput_Diffuse, pLayerA ? pLayerA : pLayerB, 0);

    if (eCColorSrcConstant * pPower = Wiring.Add<eCColorSrcConstant>())
    {
        pPower->SetColor(
            bCFloatColor(Record.m_vecSpecular.GetX(), Record.m_vecSpecular.GetY(), Record.m_vecSpecular.GetZ()));
        pPower->SetAlpha(GetSpecularPowerAlpha(Record.m_fShininess));
        Wiring.Link(eCShaderDefault::EInput_SpecularPower, pPower, g_u32MaterialAlphaComponent);
    }

    if (Record.m_bAlphaTest)
    {
        pShader->SetBlendMode(eEShaderMaterialBlendMode_Masked);
        pShader->SetMaskReference(176);
    }
    else if (Record.m_bOpacityMap)
        pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);

    Wiring.Link(eCShaderDefault::EInput_Normal, Wiring.Pair(Record.m_arrMaps[4], Record.m_arrMaps[5]), 0);
    Wiring.Link(eCShaderDefault::EInput_Specular, Wiring.Pair(Record.m_arrMaps[6], Record.m_arrMaps[7]), 0);

    pShader->AutoArangeLayout();
    pShader->CompileAll(false);
    // The file's bytes as written are what the keep compares later: the
    // file is not read back for it.
    bCMemoryStream Written;
    TSBool const   bSaved = pMaterial->SaveCopyAs(strPath, Written);
    eCResource2::ReleaseResource(pMaterial);
    if (bSaved)
        KeptMaterialFiles().Keep(strPath, std::move(strKey), Written);
    return TSTrue;
}
