/*
 * Bakes the look of high-poly meshes into textures for their low-poly partners. Process drives the
 * run: Create gives the low-poly meshes new UVs, packs their UV groups into textures and makes the
 * graphics objects. ProcessBakeTexture then finds the nearest high-poly face for the covered
 * texels and sorts the hits by material, and RenderBakeTexture draws them as small quads. The
 * picture is copied, its edges are filled, and it is saved and given a material. Texel marks, the
 * current hit and the pixel lists are members shared by these steps, so their order is fixed.
 */
#include "importer/baker/ts_texturebaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_lightmapbatcher.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

// Create declares the offsets 0, 12, 24, 28, 36, 44 and 52: position 12 bytes, normal 12, colour 4
// and four UV pairs of 8 make 60. The buffer sizes count 240 bytes for the four corners of a
// texel, so a changed struct needs changes in Create and RenderBakeTexture too.
static_assert(sizeof(iCTextureBaker::iSBakeVertex) == 60, "the device reads 60-byte corners");

// Offsets from a texel's centre: the centre first, then the four corners. ProcessBakeTexture stops
// at the first sample that lies in a triangle and finds a high-poly face, so the corners count
// only where the centre fails, as on a triangle's rim.
double const iCTextureBaker::ms_arrSamples[5][2] = {{0.0, 0.0}, {-0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {0.5, -0.5}};
// Must equal the number of rows above, since the sample loop runs to it.
TSI32 const  iCTextureBaker::ms_iSampleCount     = 5;
// Texels per draw call. It sizes both buffers in Create: 10000 texels take 2,400,000 bytes of
// vertices and 240,000 bytes of indices.
TSI32 const  iCTextureBaker::ms_iPixelBatchCount = 10000;

namespace
{
    typedef eCGfxShared BakeG;

    // The quad corners of a texel, in the order the fixed indices expect.
    TSF32 const g_arrBakeCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void BakeProgress(iITextureBakerProgress * a_pProgress, TSF32 a_fValue)
    {
        if (a_pProgress)
            a_pProgress->SetProgress(a_fValue);
    }
    void BakeStatus(iITextureBakerProgress * a_pProgress, bCString const & a_strText)
    {
        if (a_pProgress)
            a_pProgress->SetStatusText(a_strText);
    }

    // Clears the pointer after the release, so a second Destroy finds null and does nothing.
    template <typename T> void BakeRelease(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // The squares are formed in double, so large float coordinates do not overflow before the root
    // is taken.
    double BakeLength(bCVector const & a_vec)
    {
        return std::sqrt(double(a_vec[0]) * a_vec[0] + double(a_vec[1]) * a_vec[1] + double(a_vec[2]) * a_vec[2]);
    }
    double BakeLength2(bCVector2 const & a_vec)
    {
        return std::sqrt(double(a_vec[0]) * a_vec[0] + double(a_vec[1]) * a_vec[1]);
    }
    bCVector BakeSub(bCVector const & a, bCVector const & b)
    {
        return bCVector(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }
    bCVector BakeCross(bCVector const & a, bCVector const & b)
    {
        return bCVector(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
    }
    TSF32 BakeDot(bCVector const & a, bCVector const & b)
    {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    // The weights (s, t) of point h over face f of the positions; a
    // degenerate face gives (0, 0).
    void BakeFaceWeights(eTVertexBufferArray<bCVector> const & a_Positions, TSU32 const a_arrCorners[3],
                         bCVector const & a_vecHit, TSF32 & a_fS, TSF32 & a_fT)
    {
        bCVector const p0 = a_Positions.Get(a_arrCorners[0]);
        bCVector const e1 = BakeSub(a_Positions.Get(a_arrCorners[1]), p0);
        bCVector const e2 = BakeSub(a_Positions.Get(a_arrCorners[2]), p0);
        bCVector const d  = BakeSub(a_vecHit, p0);
        // With d = s * e1 + t * e2, cross(e2, d) is s * N and cross(d, e1) is t * N; the dot with
        // N over N's squared length leaves s and t. For e1 = (1, 0, 0), e2 = (0, 1, 0) and d =
        // (0.25, 0.5, 0), N is (0, 0, -1), s is 0.25 and t is 0.5. A part of d along N drops out,
        // so a hit slightly off the face works too.
        bCVector const N  = BakeCross(e2, e1);
        TSF32 const    n2 = BakeDot(N, N);
        a_fS = a_fT = 0.0f;
        // Also turns away a NaN or an infinite length. Weights of (0, 0) make the caller's
        // interpolation give the values of the first corner.
        if (n2 > 0.0f && std::isfinite(n2))
        {
            a_fS = BakeDot(BakeCross(e2, d), N) / n2;
            a_fT = BakeDot(BakeCross(d, e1), N) / n2;
        }
    }

    // Channel 0 goes to the top byte and channel 3 to the lowest, the order in which
    // RenderBakeTexture reads vertex colours. Values are clamped, then truncated: 0.5 gives 127.5
    // and is stored as 127, 1.2 is stored as 255.
    TSU32 BakePackColor(TSF32 const a_arrChannels[4])
    {
        TSU32 u32Color = 0;
        for (int c = 0; c < 4; ++c)
        {
            TSF32 const f = std::clamp(a_arrChannels[c], 0.0f, 1.0f);
            u32Color |= TSU32(TSI32(f * 255.0f)) << (24 - 8 * c);
        }
        return u32Color;
    }
} // namespace

iCTextureBaker::iCTextureBaker()
    : m_strOutputFile("TextureBake.tga"), m_fTexelDensity(1.0f), m_iTextureSize(512), m_fSearchDistance(0.0f)
{
}

iCTextureBaker::iCTextureBaker(iCTextureBaker const & a_Source)
{
    *this = a_Source;
}

// The copy gets settings, pairs and working lists but null graphics pointers: Destroy releases
// what it finds, and two bakers with the same pointers would release them twice.
iCTextureBaker & iCTextureBaker::operator=(iCTextureBaker const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_mapMeshPairs      = a_Source.m_mapMeshPairs;
    m_strOutputFile     = a_Source.m_strOutputFile;
    m_fTexelDensity     = a_Source.m_fTexelDensity;
    m_iTextureSize      = a_Source.m_iTextureSize;
    m_fSearchDistance   = a_Source.m_fSearchDistance;
    m_arrBakeTextures   = a_Source.m_arrBakeTextures;
    m_mapLockedMeshes   = a_Source.m_mapLockedMeshes;
    m_HighPolyHit       = a_Source.m_HighPolyHit;
    m_arrMaterialPixels = a_Source.m_arrMaterialPixels;
    m_mapMaterialSlots  = a_Source.m_mapMaterialSlots;
    m_arrTexelMarks     = a_Source.m_arrTexelMarks;
    m_arrPairOrder      = a_Source.m_arrPairOrder;
    m_arrSavedUVs       = a_Source.m_arrSavedUVs;
    // The graphics objects stay with the run that made them.
    m_pRenderTarget = nullptr;
    m_pCopyImage    = nullptr;
    m_pVisual       = nullptr;
    m_pVertexData   = nullptr;
    m_pIndexData    = nullptr;
    m_pVertexDecl   = nullptr;
    m_pCamera       = nullptr;
    return *this;
}

// Releases no graphics objects; Process does that through Destroy on both of its ways out.
iCTextureBaker::~iCTextureBaker() = default;

// A low-poly mesh added twice keeps its first place in the order and gets the new partner. The
// order matters because it decides how the meshes are packed into textures.
void iCTextureBaker::AddMeshPair(eCMeshResource2 * a_pLowPoly, eCMeshResource2 * a_pHighPoly)
{
    if (!m_mapMeshPairs.Contains(a_pLowPoly))
        m_arrPairOrder.Add(a_pLowPoly);
    m_mapMeshPairs.SetAt(a_pLowPoly, a_pHighPoly);
}

// Gives a group's size in texels plus a margin of one texel on each side. A side of 0.25 in a 512
// texture is ceil(128) + 2 = 130. ProcessBakeTexture adds one to the bitmap's offset to step over
// that margin.
void iCTextureBaker::GetBitmapSize(bCVector2 const & a_vecGroupSize, TSI32 a_iTextureSize, TSI32 & a_iWidth,
                                   TSI32 & a_iHeight)
{
    auto Side = [a_iTextureSize](TSF32 a_fSize)
    {
        double const d = std::ceil(double(a_fSize) * double(a_iTextureSize));
        // A non-finite or absurd extent cannot fit any texture.
        if (!(d >= 0.0) || d > 1.0e9)
            return TSI32(1 << 30);
        return TSI32(d) + 2;
    };
    a_iWidth  = Side(a_vecGroupSize[0]);
    a_iHeight = Side(a_vecGroupSize[1]);
}

// Returns true when every texture was baked; without pairs there are none, and the run succeeds if
// Create does. The pairs are dropped at the end in both cases, so another run needs them added
// again, while file name, size, density and search distance stay.
bool iCTextureBaker::Process(iITextureBakerProgress * a_pProgress)
{
    eCResourceModule2 * const pResources = eCResourceModule2::GetInstance();
    if (pResources)
        pResources->SetImmediateMode(true);
    BakeStatus(a_pProgress, bCString("Creating and placing UV-groups..."));
    BakeProgress(a_pProgress, 0.0f);
    if (Create() != bEResult_Ok)
    {
        // Gives the meshes their old UVs and materials and unlocks those that Create had locked
        // before it failed. It works from m_arrSavedUVs, which Destroy does not clear.
        RestoreMeshes();
        Destroy();
        if (pResources)
            pResources->SetImmediateMode(false);
        return false;
    }
    BakeProgress(a_pProgress, 0.25f);

    bCString strFolder, strTitle, strExt;
    eCArchiveManager::GetInstance().SplitPath(m_strOutputFile, &strFolder, &strTitle, &strExt);
    // A name without a folder, like the default one, goes to this fixed folder.
    if (strFolder.IsEmpty())
        strFolder = "#K4:/Data/raw/_intern/";

    bool        bResult = true;
    TSI32 const iCount  = m_arrBakeTextures.GetCount();
    for (TSI32 k = 1; k <= iCount; ++k)
    {
        BakeStatus(a_pProgress, bCString::GetFormattedString("Baking texture %i...", k));
        bResult = ProcessBakeTexture(m_arrBakeTextures[k - 1]);
        if (!bResult)
            break;
        // The order matters: the picture is copied from the render target, the edges are filled in
        // that copy, and the copy is saved. m_arrTexelMarks still belongs to this texture; the
        // next ProcessBakeTexture clears it.
        m_pRenderTarget->GetRenderTargetData(BakeG::eECubeMapFace_None, m_pCopyImage, 0);
        FillTextureEdges();
        // Numbers start at 1 and have at least two digits, so TextureBake.tga gives
        // TextureBake_01.tga. No dot is added here; strExt has to bring it.
        bCString const strFile = bCString::GetFormattedString("%s_%02i%s", strTitle.GetText(), k, strExt.GetText());
        bCString const strPath = strFolder + strFile;
        if (eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance())
            pGfx->GetAccessToAssistant().SaveImageToFile(m_pCopyImage, strPath);
        // A resource loaded earlier under this path would otherwise keep the previous picture.
        if (eCResource2 * pLoaded = eCResource2::GetResource(strPath))
            pLoaded->Reload();

        bCString const        strMaterial = bCString::GetFormattedString("%s_%02i._xmat", strTitle.GetText(), k);
        eCMaterialResource2 * pMaterial   = eCResource2::GetMaterial(strMaterial);
        // An existing material is used as it stands, so edits made to it outlast a new bake. Only
        // a missing one is built: a default shader without specular, whose diffuse colour comes
        // from a sampler on UV set 0.
        if (!pMaterial || !pMaterial->Exists())
        {
            if (eCMaterialResource2 * pNew = eCResource2::CreateMaterial())
            {
                auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
                if (pShader)
                {
                    pShader->PostInitializeProperties();
                    pNew->SetShader(pShader);
                    pShader->SetEnableSpecular(false);
                    pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
                    if (auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject()))
                    {
                        pSampler->PostInitializeProperties();
                        pShader->AddEllement(pSampler);
                        pSampler->SetImageFilePath(strFile);
                        pSampler->GetTexCoordSrc().SetVertexTexCoord(0);
                        pShader->GetColorSrcDiffuse().SetShaderEllement(pSampler);
                        // Drops the reference from CreateObject once the sampler has been handed
                        // to the shader, which is relied on to hold its own. The shader is
                        // released in the same way after SetShader.
                        pSampler->ReleaseReference();
                    }
                    pShader->ReleaseReference();
                }
                bCString strMaterialFolder;
                if (eCApplication * pApp = eCApplication::GetInstance())
                    strMaterialFolder = pApp->GetMaterialPath();
                pNew->SaveCopyAs(strMaterialFolder + strMaterial);
                eCResource2::ReleaseResource(pNew);
            }
            // Looked up again by name, because pNew was a working object that has been saved and
            // released. The sub-meshes below get the resource found under the saved name.
            pMaterial = eCResource2::GetMaterial(strMaterial);
        }
        // CollectBakeTextures puts all groups of a mesh into one texture, so its sub-meshes can
        // share one material.
        for (iSBakeMesh & Mesh : m_arrBakeTextures[k - 1].m_arrMeshes)
            for (eCSubMesh & SubMesh : Mesh.m_pMesh->AccessSubMeshes())
                SubMesh.SetMaterial(pMaterial);
        // Baking fills the range from 0.25 to 1: three textures report 0.5, 0.75 and 1.
        BakeProgress(a_pProgress, TSF32(double(k) / double(iCount) * 0.75 + 0.25));
    }

    if (bResult)
    {
        // Success makes the new UVs and materials permanent. The list has to be emptied
        // afterwards, or a later failed run would write these old values back.
        for (iSSavedUVs const & Saved : m_arrSavedUVs)
        {
            Saved.m_pMesh->Save();
            Saved.m_pMesh->Unlock();
        }
        m_arrSavedUVs.RemoveAll();
    }
    else
        RestoreMeshes();
    Destroy();
    if (pResources)
        pResources->SetImmediateMode(false);
    BakeStatus(a_pProgress, bCString("Done!"));
    BakeProgress(a_pProgress, 1.0f);
    return bResult;
}

// Puts UV set 0 and the sub-mesh materials back from the saved copies and then gives up the lock.
// A mesh that CollectBakeTextures did not finish is covered too, because its entry is made right
// after the lock.
void iCTextureBaker::RestoreMeshes()
{
    for (iSSavedUVs const & Saved : m_arrSavedUVs)
    {
        // False goes with writing; the calls that only read the UVs pass true.
        eTVertexBufferArray<bCVector2> UVs      = Saved.m_pMesh->GetUVData(0, false);
        TSU32 const                    u32Count = std::min(UVs.GetCount(), TSU32(Saved.m_arrUVs.GetCount()));
        for (TSU32 v = 0; v < u32Count; ++v)
            UVs.Set(v, Saved.m_arrUVs[TSI32(v)]);
        bTObjArray<eCSubMesh> & arrSubMeshes = Saved.m_pMesh->AccessSubMeshes();
        for (TSI32 i = 0; i < arrSubMeshes.GetCount() && i < Saved.m_arrMaterials.GetCount(); ++i)
            if (arrSubMeshes[i].GetMaterial() != Saved.m_arrMaterials[i])
                arrSubMeshes[i].SetMaterial(Saved.m_arrMaterials[i]);
        Saved.m_pMesh->Unlock();
    }
    m_arrSavedUVs.RemoveAll();
}

// A failure can leave locked meshes and some of the graphics objects behind, so the caller has to
// follow it with RestoreMeshes and Destroy, as Process does.
bEResult iCTextureBaker::Create()
{
    // Pairs added through AddMeshPair first, in that order; pairs written
    // straight into the map follow in the map's order.
    bTValArray<eCMeshResource2 *> arrOrder;
    for (eCMeshResource2 * pMesh : m_arrPairOrder)
        if (m_mapMeshPairs.Contains(pMesh))
            arrOrder.Add(pMesh);
    for (auto It = m_mapMeshPairs.Begin(); It != m_mapMeshPairs.End(); ++It)
        if (std::find(m_arrPairOrder.begin(), m_arrPairOrder.end(), It.GetKey()) == m_arrPairOrder.end())
            arrOrder.Add(It.GetKey());
    for (eCMeshResource2 * pMesh : arrOrder)
    {
        // A pair without a high-poly partner cannot be searched.
        eCMeshResource2 * const * ppHigh = nullptr;
        if (auto const * pNode = m_mapMeshPairs.Find(pMesh))
            ppHigh = &pNode->GetValue();
        // One bad pair stops the whole run: a missing partner, a null or already collected
        // low-poly mesh, a mesh without triangles or UVs, or groups too large for an empty
        // texture.
        if (!ppHigh || !*ppHigh || !CollectBakeTextures(pMesh))
            return bEResult_False;
    }
    // With at most 16384 texels a side, iSize * iSize is at most 268,435,456 and fits TSI32.
    if (m_iTextureSize <= 0 || m_iTextureSize > 16384)
        return bEResult_False;
    TSI32 const iSize = m_iTextureSize;
    m_arrTexelMarks.SetCount(iSize * iSize);
    std::fill(m_arrTexelMarks.begin(), m_arrTexelMarks.end(), TSU8(0));

    // Two images of the same size and format: the first is drawn into, the second lies in system
    // memory and receives its content, so that FillTextureEdges can lock it and it can be saved.
    BakeG::eSGfxLayersDesc Desc;
    Desc.m_u32Width     = TSU32(iSize);
    Desc.m_u32Height    = TSU32(iSize);
    Desc.m_u32MipLevels = 1;
    Desc.m_enuFormat    = BakeG::eEColorFormat_A8R8G8B8;
    Desc.m_u32Usage     = 1;
    Desc.m_enuPool      = BakeG::eEPoolType_Default;
    m_pRenderTarget     = new eCGfxImageData;
    if (m_pRenderTarget->Create(Desc) != bEResult_Ok)
        return bEResult_False;
    Desc.m_u32Usage = 0;
    Desc.m_enuPool  = BakeG::eEPoolType_System;
    m_pCopyImage    = new eCGfxImageData;
    if (m_pCopyImage->Create(Desc) != bEResult_Ok)
        return bEResult_False;

    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
        return bEResult_False;
    // The texels are drawn as flat quads at depth 0, so neither their facing nor the depth test
    // may reject one.
    m_pVisual->SetCullingMode(BakeG::eECullingMode_None);
    m_pVisual->SetDepthTesting(BakeG::eECmpFunc_Always);
    BakeG::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind      = 1;
    DrawCall.m_enuPrimitiveType = BakeG::eEPrimitiveType_TriangleList;
    m_pVisual->SetDrawCallDescription(DrawCall);

    BakeG::eSGfxVertexBufDesc VertexDesc;
    // 240 is four corners of 60 bytes, and the 24 used for the indices below is six TSU32 values:
    // together room for one full batch.
    VertexDesc.m_u32Size   = TSU32(ms_iPixelBatchCount) * 240;
    VertexDesc.m_u32Usage  = 0x208;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = BakeG::eEPoolType_Default;
    VertexDesc.m_u32Stride = 60;
    m_pVertexData          = new eCGfxVertexData;
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok)
        return bEResult_False;
    m_pVisual->AttachVertexData(0, m_pVertexData);

    BakeG::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = TSU32(ms_iPixelBatchCount) * 24;
    IndexDesc.m_u32Usage  = 8;
    IndexDesc.m_u32Format = 102;
    IndexDesc.m_enuPool   = BakeG::eEPoolType_Managed;
    m_pIndexData          = new eCGfxIndexData;
    TSU8 * pBytes         = nullptr;
    if (m_pIndexData->Create(IndexDesc) != bEResult_Ok ||
        m_pIndexData->LockBuffer(0, IndexDesc.m_u32Size, 0, &pBytes) != bEResult_Ok || !pBytes)
        return bEResult_False;
    m_pVisual->AttachIndexData(m_pIndexData);
    // The index pattern does not depend on the pixels, so it is written once here and
    // RenderBakeTexture refills just the vertices. Texel q uses vertices 4q to 4q + 3, so texel 2
    // has 8 to 11.
    for (TSU32 q = 0; q < TSU32(ms_iPixelBatchCount); ++q)
    {
        TSU32 const arrQuad[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 1, 4 * q + 2, 4 * q + 3};
        std::memcpy(pBytes + q * 24, arrQuad, sizeof(arrQuad));
    }
    m_pIndexData->UnlockBuffer();

    // Seven elements and a closing entry. The offsets follow iSBakeVertex, and the four UV pairs
    // at the end are told apart by the usage indices 0 to 3.
    BakeG::eSGfxDclElement arrElements[8] = {};
    TSU16 const            au16Offsets[7] = {0, 12, 24, 28, 36, 44, 52};
    TSU8 const             au8Types[7]    = {2, 2, 4, 1, 1, 1, 1};
    TSU8 const             au8Usages[7]   = {0, 3, 10, 5, 5, 5, 5};
    TSU8 const             au8Indices[7]  = {0, 0, 0, 0, 1, 2, 3};
    for (int e = 0; e < 7; ++e)
    {
        arrElements[e].m_u16Stream    = 0;
        arrElements[e].m_u16Offset    = au16Offsets[e];
        arrElements[e].m_u8Type       = au8Types[e];
        arrElements[e].m_u8Method     = 0;
        arrElements[e].m_u8Usage      = au8Usages[e];
        arrElements[e].m_u8UsageIndex = au8Indices[e];
    }
    arrElements[7].m_u16Stream = 0xFF;
    arrElements[7].m_u8Type    = 17;
    m_pVertexDecl              = new eCGfxVertexDecl;
    if (m_pVertexDecl->Create(arrElements) != bEResult_Ok)
        return bEResult_False;
    m_pVisual->AttachVertexDecl(m_pVertexDecl);

    m_pCamera = new eCGfxCamera;
    if (m_pCamera->Create() != bEResult_Ok)
        return bEResult_False;
    return bEResult_Ok;
}

// Locks the mesh, saves its UVs and materials, builds its UV groups and places them all in one
// texture. A mesh met twice is refused: its UVs have been rewritten by then and would be saved as
// if they were the originals.
bool iCTextureBaker::CollectBakeTextures(eCMeshResource2 * a_pMesh)
{
    if (!a_pMesh || m_mapLockedMeshes.Contains(a_pMesh))
        return false;
    m_mapLockedMeshes.SetAt(a_pMesh, true);
    a_pMesh->Lock();
    // Made before a later step can fail, so that RestoreMeshes knows of the lock. The UVs have to
    // be copied before CreateUVGroups overwrites them, and the inner scope ends the reading view
    // by then.
    iSSavedUVs & Saved = m_arrSavedUVs.AddNew();
    Saved.m_pMesh      = a_pMesh;
    {
        eTVertexBufferArray<bCVector2> const UVs = a_pMesh->GetUVData(0, true);
        for (TSU32 v = 0; v < UVs.GetCount(); ++v)
            Saved.m_arrUVs.Add(UVs.Get(v));
        for (eCSubMesh const & SubMesh : a_pMesh->GetSubMeshes())
            Saved.m_arrMaterials.Add(SubMesh.GetMaterial());
    }
    bTObjArray<iSUVGroup> arrGroups;
    if (!CreateUVGroups(a_pMesh, arrGroups))
        return false;
    bTObjArray<eCLightmapBitmap> arrNew;
    for (iSUVGroup const & Group : arrGroups)
    {
        TSI32 iWidth = 0, iHeight = 0;
        GetBitmapSize(Group.m_vecSize, m_iTextureSize, iWidth, iHeight);
        arrNew.AddNew().Create(iWidth, iHeight, 1);
    }
    // Tries the existing textures in turn and, with i == iCount, an empty new one. The bitmaps
    // already in a texture are packed afresh together with the new ones, so earlier meshes may get
    // other places. That works because their UVs are moved only later, in ProcessBakeTexture.
    TSI32 const iCount = m_arrBakeTextures.GetCount();
    for (TSI32 i = 0; i <= iCount; ++i)
    {
        eCLightmapBatcher               Batcher(m_iTextureSize, m_iTextureSize, 1);
        std::vector<eCLightmapBitmap *> arrList;
        for (eCLightmapBitmap & Bitmap : arrNew)
            arrList.push_back(&Bitmap);
        if (i < iCount)
            for (iSBakeMesh & Mesh : m_arrBakeTextures[i].m_arrMeshes)
                for (eCLightmapBitmap & Bitmap : Mesh.m_arrBitmaps)
                    arrList.push_back(&Bitmap);
        // Widest first; bitmaps of equal width keep the order in which they were listed.
        std::stable_sort(arrList.begin(), arrList.end(),
                         [](eCLightmapBitmap const * a, eCLightmapBitmap const * b)
                         { return a->GetWidth() > b->GetWidth(); });
        // The places are kept aside until every bitmap fits, so a failed attempt leaves the
        // offsets in that texture as they were.
        std::vector<std::pair<TSI32, TSI32>> arrPlaces;
        bool                                 bFits = true;
        for (eCLightmapBitmap const * pBitmap : arrList)
        {
            TSI32 x = 0, y = 0;
            if (!Batcher.FindPlace(pBitmap->GetWidth(), pBitmap->GetHeight(), x, y, nullptr, nullptr))
            {
                bFits = false;
                break;
            }
            arrPlaces.emplace_back(x, y);
        }
        if (!bFits)
            continue;
        // arrList points into arrNew and into the meshes of the texture. The offsets are written
        // first, since AddNew may move those meshes and since the copy of arrNew taken below must
        // contain them.
        for (std::size_t b = 0; b < arrList.size(); ++b)
        {
            arrList[b]->AccessOffsetX() = arrPlaces[b].first;
            arrList[b]->AccessOffsetY() = arrPlaces[b].second;
        }
        if (i == iCount)
            m_arrBakeTextures.AddNew();
        iSBakeMesh & Placed = m_arrBakeTextures[i].m_arrMeshes.AddNew();
        Placed.m_pMesh      = a_pMesh;
        Placed.m_arrBitmaps = arrNew;
        Placed.m_arrGroups  = arrGroups;
        return true;
    }
    // Reached when even an empty texture cannot hold the groups; a mesh is not split over two
    // textures.
    return false;
}

// Replaces UV set 0 of the mesh with the rotated coordinates and describes each group by its box,
// faces and vertices. Returns false when the mesh has no triangle or no UVs.
bool iCTextureBaker::CreateUVGroups(eCMeshResource2 * a_pMesh, bTObjArray<iSUVGroup> & a_arrGroups)
{
    if (a_pMesh->GetIndexData(true).GetCount() < 3)
        return false;
    bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrEngine;
    a_pMesh->BuildUVGroups(arrEngine, 6, false);
    bTValArray<bCVector2> arrRotated;
    // The factor falls with the texture size: density 2 at size 512 gives 2 / 512 = 0.00390625.
    a_pMesh->RotateUVGroups(arrRotated, arrEngine, m_fTexelDensity / TSF32(m_iTextureSize), 6);
    eTVertexBufferArray<bCVector2> UVs = a_pMesh->GetUVData(0, false);
    if (UVs.GetCount() == 0)
        return false;
    TSU32 const u32Write = std::min(UVs.GetCount(), TSU32(arrRotated.GetCount()));
    for (TSU32 v = 0; v < u32Write; ++v)
        UVs.Set(v, arrRotated[TSI32(v)]);
    eTIndexBufferArray<TSU32> const Indices  = a_pMesh->GetIndexData(true);
    TSU32 const                     u32Verts = a_pMesh->GetVertexCount();
    std::vector<bool>               arrSeen(u32Verts, false);
    for (eCMeshResource2::eSLightmapUVGroup const & Engine : arrEngine)
    {
        iSUVGroup & Group = a_arrGroups.AddNew();
        // The box must belong to the coordinates just written, because ProcessBakeTexture
        // subtracts m_vecMin from them to move the group to its bitmap.
        Group.m_vecMin    = Engine.m_vecUVMin;
        Group.m_vecSize =
            bCVector2(Engine.m_vecUVMax[0] - Engine.m_vecUVMin[0], Engine.m_vecUVMax[1] - Engine.m_vecUVMin[1]);
        std::fill(arrSeen.begin(), arrSeen.end(), false);
        for (TSU32 u32Face : Engine.m_arrTriangles)
        {
            Group.m_arrFaces.Add(TSI32(u32Face));
            for (TSU32 c = 0; c < 3; ++c)
            {
                // A valid vertex enters the group's list once, however many of its faces use it:
                // ProcessBakeTexture adds the shift per entry, and a second entry would move the
                // vertex twice. An index past the vertex count is still listed, and
                // ProcessBakeTexture ends the bake at an index past the UVs.
                TSU32 const u32Index = Indices[3 * u32Face + c];
                if (u32Index < u32Verts && arrSeen[u32Index])
                    continue;
                if (u32Index < u32Verts)
                    arrSeen[u32Index] = true;
                Group.m_arrVertices.Add(TSI32(u32Index));
            }
        }
    }
    return true;
}

// Can follow a Create that failed halfway, as null pointers are passed over. It clears the pairs
// too, but neither m_arrSavedUVs nor the settings.
void iCTextureBaker::Destroy()
{
    BakeRelease(m_pRenderTarget);
    BakeRelease(m_pCopyImage);
    BakeRelease(m_pVertexData);
    BakeRelease(m_pIndexData);
    BakeRelease(m_pVertexDecl);
    BakeRelease(m_pVisual);
    BakeRelease(m_pCamera);
    m_arrBakeTextures.RemoveAll();
    m_mapLockedMeshes.RemoveAll();
    m_arrMaterialPixels.RemoveAll();
    m_mapMaterialSlots.RemoveAll();
    m_mapMeshPairs.RemoveAll();
    m_arrPairOrder.RemoveAll();
}

// Sets the pointers to null without releasing them, so it cannot stand in for Destroy while this
// object still holds graphics objects.
void iCTextureBaker::Invalidate()
{
    m_mapMeshPairs.RemoveAll();
    m_arrPairOrder.RemoveAll();
    m_pRenderTarget = nullptr;
    m_pCopyImage    = nullptr;
    m_pVisual       = nullptr;
    m_pVertexData   = nullptr;
    m_pIndexData    = nullptr;
    m_pVertexDecl   = nullptr;
    m_pCamera       = nullptr;
}

// Makes an empty list at a material's first use. The map stores an index and not an address,
// because AddNew may move the entries; for the same reason the returned reference is good only
// until the next call.
iCTextureBaker::iSMaterialPixels & iCTextureBaker::AccessMaterialPixels(eCMaterialResource2 * a_pMaterial)
{
    if (auto * pNode = m_mapMaterialSlots.Find(a_pMaterial))
        return m_arrMaterialPixels[pNode->GetValue()];
    m_mapMaterialSlots.SetAt(a_pMaterial, m_arrMaterialPixels.GetCount());
    iSMaterialPixels & Pixels = m_arrMaterialPixels.AddNew();
    Pixels.m_pMaterial        = a_pMaterial;
    return Pixels;
}

// Moves the groups' UVs to their places, looks for a high-poly hit for the texels the triangles
// cover and passes the collected pixels to RenderBakeTexture. It must run once per texture, since
// the shift is added to the UVs in the mesh itself.
bool iCTextureBaker::ProcessBakeTexture(iSBakeTexture & a_Texture)
{
    std::fill(m_arrTexelMarks.begin(), m_arrTexelMarks.end(), TSU8(0));
    TSI32 const  iSize = m_iTextureSize;
    double const dSpan = double(iSize - 1);
    for (iSBakeMesh & Mesh : a_Texture.m_arrMeshes)
    {
        eTVertexBufferArray<bCVector2> UVs = Mesh.m_pMesh->GetUVData(0, false);
        for (TSI32 k = 0; k < Mesh.m_arrGroups.GetCount() && k < Mesh.m_arrBitmaps.GetCount(); ++k)
        {
            iSUVGroup const &        Group  = Mesh.m_arrGroups[k];
            eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[k];
            // Moves the group's lower corner to the bitmap's offset plus the margin of one texel.
            // With offset 100, size 512 and a minimum of 0.25 the shift is 101 / 512 - 0.25, so
            // the minimum lands on 101 / 512.
            TSF32 const              ox     = TSF32(Bitmap.GetOffsetX() + 1) / TSF32(iSize) - Group.m_vecMin[0];
            TSF32 const              oy     = TSF32(Bitmap.GetOffsetY() + 1) / TSF32(iSize) - Group.m_vecMin[1];
            for (TSI32 v : Group.m_arrVertices)
            {
                if (v < 0 || TSU32(v) >= UVs.GetCount())
                    return false;
                bCVector2 const uv = UVs.Get(TSU32(v));
                UVs.Set(TSU32(v), bCVector2(uv[0] + ox, uv[1] + oy));
            }
        }
        eCMeshResource2 * pHigh = nullptr;
        if (auto const * pNode = m_mapMeshPairs.Find(Mesh.m_pMesh))
            pHigh = pNode->GetValue();
        eTVertexBufferArray<bCVector> const Positions = Mesh.m_pMesh->GetPositionData(true);
        eTVertexBufferArray<bCVector> const Normals   = Mesh.m_pMesh->GetNormalData(true);
        eTIndexBufferArray<TSU32> const     Indices   = Mesh.m_pMesh->GetIndexData(true);
        TSU32 const                         u32Tris   = Indices.GetCount() / 3;
        for (TSU32 t = 0; t < u32Tris; ++t)
        {
            TSU32 const c[3] = {Indices[3 * t], Indices[3 * t + 1], Indices[3 * t + 2]};
            // A triangle with an index outside the UVs or positions is left out. Missing normals
            // do not exclude it; they count as zero vectors.
            if (c[0] >= UVs.GetCount() || c[1] >= UVs.GetCount() || c[2] >= UVs.GetCount() ||
                c[0] >= Positions.GetCount() || c[1] >= Positions.GetCount() || c[2] >= Positions.GetCount())
                continue;
            double   X[3], Y[3];
            bCVector p[3], q[3];
            for (int i = 0; i < 3; ++i)
            {
                bCVector2 const a = UVs.Get(c[i]);
                // In texel units, whole numbers are texel centres: at size 512 a UV of 0 is the
                // first centre and 1 is 511, the last.
                X[i]              = double(a[0]) * dSpan;
                Y[i]              = double(a[1]) * dSpan;
                p[i]              = Positions.Get(c[i]);
                q[i]              = c[i] < Normals.GetCount() ? Normals.Get(c[i]) : bCVector(0.0f);
            }
            // Twice the signed area in texels. A mirrored triangle has a negative D, and as the
            // weights are divided by it, they are positive inside for both windings. A zero area
            // is left out before that division.
            double const D = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
            if (!(D != 0.0) || !std::isfinite(D))
                continue;
            double dMinX = X[0], dMaxX = X[0], dMinY = Y[0], dMaxY = Y[0];
            for (int i = 1; i < 3; ++i)
            {
                dMinX = std::min(dMinX, X[i]);
                dMaxX = std::max(dMaxX, X[i]);
                dMinY = std::min(dMinY, Y[i]);
                dMaxY = std::max(dMaxY, Y[i]);
            }
            // Bounds clamped first, so that far-off coordinates cost nothing.
            auto Round = [iSize](double d)
            {
                d = std::clamp(d + 0.5, -2.0, double(iSize) + 2.0);
                return TSI32(d);
            };
            // One texel wider than the rounded bounds, because the corner samples reach half a
            // texel from a centre. For dMinX = 9.5, Round gives 10 and the loop starts at 9, whose
            // samples at 9.5 lie on the edge.
            TSI32 const x0 = std::max(0, Round(dMinX) - 1), x1 = std::min(iSize - 1, Round(dMaxX) + 1);
            TSI32 const y0 = std::max(0, Round(dMinY) - 1), y1 = std::min(iSize - 1, Round(dMaxY) + 1);
            for (TSI32 y = y0; y <= y1; ++y)
                for (TSI32 x = x0; x <= x1; ++x)
                    for (TSI32 s = 0; s < ms_iSampleCount; ++s)
                    {
                        double const sx = x + ms_arrSamples[s][0], sy = y + ms_arrSamples[s][1];
                        // Each weight is the area opposite a corner over the whole area. For the
                        // corners (0, 0), (4, 0), (0, 4) and the sample (1, 1), D is 16 and the
                        // weights are 8/16, 4/16 and 4/16. A sample on an edge has a weight of 0
                        // and counts as inside, so two neighbours may both cover it; the mark
                        // below settles which one gets the texel.
                        double const w0 = ((X[1] - sx) * (Y[2] - sy) - (X[2] - sx) * (Y[1] - sy)) / D;
                        double const w1 = ((X[2] - sx) * (Y[0] - sy) - (Y[2] - sy) * (X[0] - sx)) / D;
                        double const w2 = ((Y[1] - sy) * (X[0] - sx) - (X[1] - sx) * (Y[0] - sy)) / D;
                        if (w0 < 0.0 || w0 > 1.0 || w1 < 0.0 || w1 > 1.0 || w2 < 0.0 || w2 > 1.0)
                            continue;
                        bCVector vecPos, vecNormal;
                        for (int e = 0; e < 3; ++e)
                        {
                            vecPos[e]    = TSF32(w0 * p[0][e] + w1 * p[1][e] + w2 * p[2][e]);
                            vecNormal[e] = TSF32(w0 * q[0][e] + w1 * q[1][e] + w2 * q[2][e]);
                        }
                        // Blended normals can be shorter than those at the corners, and
                        // FindBestHighPolyFace scales the normal by the search distance: without
                        // this the reach would shrink inside a triangle.
                        double const dLength = BakeLength(vecNormal);
                        if (dLength > 0.0)
                            for (int e = 0; e < 3; ++e)
                                vecNormal[e] = TSF32(vecNormal[e] / dLength);
                        // The first triangle with a hit owns the texel, so it gets one pixel at
                        // most.
                        TSU8 & u8Mark = m_arrTexelMarks[y * iSize + x];
                        if (u8Mark)
                            break;
                        // When the search finds nothing, the next sample is tried. A texel stays
                        // unmarked if none of its covered samples meets the high-poly mesh, and
                        // FillTextureEdges may then colour it.
                        if (pHigh && FindBestHighPolyFace(pHigh, vecPos, vecNormal))
                        {
                            eCSubMesh const & Sub   = m_HighPolyHit.m_pMesh->GetSubMeshes()[m_HighPolyHit.m_iSubMesh];
                            iSBakePixel &     Pixel = AccessMaterialPixels(Sub.GetMaterial()).m_arrPixels.AddNew();
                            Pixel.m_pMesh           = m_HighPolyHit.m_pMesh;
                            Pixel.m_iFace           = m_HighPolyHit.m_iFace;
                            Pixel.m_vecHit          = m_HighPolyHit.m_vecLocalHit;
                            Pixel.m_Texel           = bCPoint(x, y);
                            u8Mark += 1;
                            break;
                        }
                    }
        }
    }
    return RenderBakeTexture(a_Texture);
}

// Leaves its result in m_HighPolyHit and returns whether there is one. The segment runs from
// m_fSearchDistance behind the point to the same distance in front of it: at z = 5 with normal (0,
// 0, 1) and distance 2 it spans z = 3 to 7.
bool iCTextureBaker::FindBestHighPolyFace(eCMeshResource2 * a_pHighPoly, bCVector const & a_vecPosition,
                                          bCVector const & a_vecNormal)
{
    bCVector const  vecReach(a_vecNormal[0] * m_fSearchDistance, a_vecNormal[1] * m_fSearchDistance,
                             a_vecNormal[2] * m_fSearchDistance);
    bCStretch const Segment(
        BakeSub(a_vecPosition, vecReach),
        bCVector(a_vecPosition[0] + vecReach[0], a_vecPosition[1] + vecReach[1], a_vecPosition[2] + vecReach[2]));
    m_HighPolyHit.m_vecQuery            = a_vecPosition;
    m_HighPolyHit.m_Desc.m_HitMode      = 0;
    m_HighPolyHit.m_Desc.m_Sides        = static_cast<bCTriangle::bESides>(3);
    // No limit for the query itself. Afterwards the same field holds the smallest distance
    // accepted so far.
    m_HighPolyHit.m_Desc.m_fMaxDistance = g_fPosInfinity;
    m_HighPolyHit.m_Desc.m_LocalRay     = bCUnitedRay(Segment);
    // World and local ray are the same because the mesh is tested with the identity matrix.
    m_HighPolyHit.m_Desc.m_WorldRay     = bCUnitedRay(Segment);
    m_HighPolyHit.m_pMesh               = nullptr;
    eCCollisionDesc * pOut              = nullptr;
    if (a_pHighPoly->IntersectsRay(m_HighPolyHit.m_Desc, bCMatrix::GetIdentity(), &pOut) && pOut)
    {
        auto * pMeshDesc = static_cast<eCCollisionDescMesh *>(pOut);
        for (TSU32 i = 0; i < pMeshDesc->GetIntersectionCount(); ++i)
        {
            // Hits without a material or a shader are passed over, as RenderBakeTexture could not
            // draw them. RequestData comes before GetShader so that the material has been asked to
            // load first.
            eCMaterialResource2 * pMaterial = pMeshDesc->GetIntersectionMaterial(TSI32(i));
            if (!pMaterial)
                continue;
            pMaterial->RequestData(eEResourceLoadMode(0));
            if (!pMaterial->GetShader())
                continue;
            TSF32 const    fT        = pMeshDesc->GetIntersectionDistance(TSI32(i));
            bCVector const vecWorld  = m_HighPolyHit.m_Desc.m_WorldRay.GetPoint(fT);
            // Measured from the low-poly point and not from the segment's start: around z = 5,
            // hits at 3.5 and 5.4 are 1.5 and 0.4 away, and the second wins although the segment
            // meets it later.
            TSF32 const    fDistance = TSF32(BakeLength(BakeSub(a_vecPosition, vecWorld)));
            if (fDistance < m_HighPolyHit.m_Desc.m_fMaxDistance)
            {
                eCSubMesh const * pSub              = pMeshDesc->GetSubMesh(TSI32(i));
                m_HighPolyHit.m_Desc.m_fMaxDistance = fDistance;
                m_HighPolyHit.m_vecWorldHit         = vecWorld;
                m_HighPolyHit.m_vecLocalHit         = m_HighPolyHit.m_Desc.m_LocalRay.GetPoint(fT);
                // Turns the triangle number within the sub-mesh into one for the whole mesh, as
                // RenderBakeTexture reads the mesh's full index data. A first index of 300 and
                // triangle 7 give face 107, whose corners start at index 321.
                m_HighPolyHit.m_iFace =
                    TSI32((pSub ? pSub->GetFirstIndex() : 0) / 3 + pMeshDesc->GetTriangles()[TSI32(i)].m_u32Triangle);
                m_HighPolyHit.m_pMesh    = pMeshDesc->GetMesh();
                m_HighPolyHit.m_iSubMesh = pMeshDesc->GetSubMeshIndex(TSI32(i));
            }
        }
    }
    // The description is released here also when none of its hits was accepted.
    if (pOut)
        pOut->ReleaseReference();
    return m_HighPolyHit.m_pMesh != nullptr;
}

// Draws the collected pixels into m_pRenderTarget, one material after another. The lists are
// emptied on both ways out, or the next texture would draw these pixels again.
bool iCTextureBaker::RenderBakeTexture(iSBakeTexture const &)
{
    eCGfxMixerAdmin * const       pMixer   = eCGfxMixerAdmin::GetInstance();
    eCShaderMaterialAdmin * const pShaders = eCShaderMaterialAdmin::GetInstance();
    if (!pMixer || !m_pRenderTarget || !m_pVertexData)
    {
        m_arrMaterialPixels.RemoveAll();
        m_mapMaterialSlots.RemoveAll();
        return true;
    }
    void * pSavedColour = nullptr;
    void * pSavedDepth  = nullptr;
    pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
    void * pTarget = nullptr;
    m_pRenderTarget->GetRenderTargetHandle(BakeG::eECubeMapFace_None, pTarget);
    pMixer->SetRenderTarget(pTarget, nullptr);
    pMixer->ClearViewport(BakeG::eEViewportClear_Target, 0x00000000u, 1.0f, 0);
    pMixer->BeginScene();
    pMixer->SetMasterAlphaWriting(true);
    TSF32 const fSize = TSF32(m_iTextureSize);
    // Turns texel coordinates into clip space: x becomes x * 2 / size - 1 and y becomes 1 - y * 2
    // / size. At size 512, texel (0, 0) goes to (-1, 1) and texel (256, 256) to (0, 0).
    bCMatrix    matView(bCMatrix::GetIdentity());
    matView.AccessElement(0, 0) = 2.0f / fSize;
    matView.AccessElement(1, 1) = -2.0f / fSize;
    matView.AccessElement(3, 0) = -1.0f;
    matView.AccessElement(3, 1) = 1.0f;
    m_pCamera->SetViewMatrix(matView);
    m_pCamera->SetProjectionMatrix(bCMatrix::GetIdentity());
    m_pCamera->Execute();
    if (pShaders)
        pShaders->BeginMaterial();
    for (iSMaterialPixels const & Entry : m_arrMaterialPixels)
    {
        if (!Entry.m_pMaterial)
            continue;
        Entry.m_pMaterial->PrefetchData(0, nullptr, eEResourceLoadMode(0));
        eCShaderBase * pShader = Entry.m_pMaterial->GetShader();
        if (!pShader)
            continue;
        pShader->SetWorldMatrix(bCMatrix::GetIdentity(), 0);
        pShader->SetGlobalAlpha(1.0f, 0);
        eEShaderMaterialVersion const enuVersion = pShader->GetMaxShaderVersion();
        auto *                        pDefault   = dynamic_cast<eCShaderDefault *>(pShader);
        bool                          bLighting = false, bFog = false, bSpecular = false;
        // These switches keep lighting, fog and highlights out of the baked colour. The shader
        // belongs to the high-poly material, so the old values are read first and put back after
        // drawing.
        if (pDefault)
        {
            bLighting = pDefault->GetDisableLighting();
            bFog      = pDefault->GetDisableFog();
            bSpecular = pDefault->GetEnableSpecular();
            pDefault->SetDisableLighting(true);
            pDefault->SetDisableFog(true);
            pDefault->SetEnableSpecular(false);
        }
        TSI32 const iTotal = Entry.m_arrPixels.GetCount();
        // 25000 pixels make batches of 10000, 10000 and 5000, and each batch starts again at the
        // beginning of the vertex buffer.
        for (TSI32 iFirst = 0; iFirst < iTotal; iFirst += ms_iPixelBatchCount)
        {
            TSI32 const iBatch = std::min(ms_iPixelBatchCount, iTotal - iFirst);
            TSU8 *      pBytes = nullptr;
            if (m_pVertexData->LockBuffer(0, TSU32(iBatch) * 240, 0x2000, &pBytes) != bEResult_Ok || !pBytes)
                continue;
            auto * pVertices = reinterpret_cast<iSBakeVertex *>(pBytes);
            for (TSI32 n = 0; n < iBatch; ++n)
            {
                iSBakePixel const &                 Pixel     = Entry.m_arrPixels[iFirst + n];
                eCMeshResource2 const &             Mesh      = *Pixel.m_pMesh;
                eTVertexBufferArray<bCVector> const Positions = Mesh.GetPositionData(true);
                eTIndexBufferArray<TSU32> const     Indices   = Mesh.GetIndexData(true);
                TSU32 const                         u32Base   = 3 * TSU32(Pixel.m_iFace);
                TSU32 const c[3] = {Indices[u32Base], Indices[u32Base + 1], Indices[u32Base + 2]};
                // A missing stream gives the face's normal, white and (0, 0).
                bCVector   vecNormal(0.0f, 0.0f, 1.0f);
                TSU32      u32Color   = 0xFFFFFFFFu;
                bCVector2  arrUV[4]   = {bCVector2(0, 0), bCVector2(0, 0), bCVector2(0, 0), bCVector2(0, 0)};
                TSF32      arrStep[4] = {0, 0, 0, 0};
                TSF32      s = 0.0f, t = 0.0f;
                bool const bFace =
                    c[0] < Positions.GetCount() && c[1] < Positions.GetCount() && c[2] < Positions.GetCount();
                if (bFace)
                {
                    BakeFaceWeights(Positions, c, Pixel.m_vecHit, s, t);
                    bCVector const p0 = Positions.Get(c[0]);
                    bCVector const e1 = BakeSub(Positions.Get(c[1]), p0);
                    bCVector const e2 = BakeSub(Positions.Get(c[2]), p0);
                    // Stays in use when the mesh has no normals for these corners; a face without
                    // area keeps (0, 0, 1).
                    bCVector       Nf = BakeCross(e1, e2);
                    double const   dN = BakeLength(Nf);
                    if (dN > 0.0)
                        vecNormal = bCVector(TSF32(Nf[0] / dN), TSF32(Nf[1] / dN), TSF32(Nf[2] / dN));
                    eTVertexBufferArray<bCVector> const Normals = Mesh.GetNormalData(true);
                    if (Normals.GetCount() > std::max({c[0], c[1], c[2]}))
                    {
                        bCVector const a0 = Normals.Get(c[0]), a1 = Normals.Get(c[1]), a2 = Normals.Get(c[2]);
                        for (int e = 0; e < 3; ++e)
                            vecNormal[e] = a0[e] + (a1[e] - a0[e]) * s + (a2[e] - a0[e]) * t;
                    }
                    eTVertexBufferArray<TSU32> const Colors(Mesh.GetVertexData(10, 0, true));
                    if (Colors.GetCount() > std::max({c[0], c[1], c[2]}))
                    {
                        TSF32 arrOut[4];
                        for (int ch = 0; ch < 4; ++ch)
                        {
                            // Shifts of 24, 16, 8 and 0 for channels 0 to 3 match the order in
                            // which BakePackColor writes them.
                            auto        Channel = [ch](TSU32 u) { return TSF32((u >> (24 - 8 * ch)) & 0xFF) / 255.0f; };
                            TSF32 const f0      = Channel(Colors.Get(c[0]));
                            arrOut[ch] =
                                f0 + (Channel(Colors.Get(c[1])) - f0) * s + (Channel(Colors.Get(c[2])) - f0) * t;
                        }
                        u32Color = BakePackColor(arrOut);
                    }
                    double const L = BakeLength(e1) + BakeLength(e2);
                    for (int j = 0; j < 4; ++j)
                    {
                        eTVertexBufferArray<bCVector2> const Set = Mesh.GetUVData(j, true);
                        if (Set.GetCount() <= std::max({c[0], c[1], c[2]}))
                            continue;
                        bCVector2 const u0 = Set.Get(c[0]), u1 = Set.Get(c[1]), u2 = Set.Get(c[2]);
                        arrUV[j]         = bCVector2(u0[0] + (u1[0] - u0[0]) * s + (u2[0] - u0[0]) * t,
                                                     u0[1] + (u1[1] - u0[1]) * s + (u2[1] - u0[1]) * t);
                        // The UV length of two edges over their length in space, divided by the
                        // texel density, is the UV change across one texel. A UV length of 0.5
                        // over L = 10 at density 2 gives 0.025, so the quad's corners lie 0.0125
                        // to either side of the hit's UV. With four equal UVs the quad would have
                        // no gradient for the texture lookup.
                        double const dUV = BakeLength2(bCVector2(u1[0] - u0[0], u1[1] - u0[1])) +
                                           BakeLength2(bCVector2(u2[0] - u0[0], u2[1] - u0[1]));
                        double const dDen = double(m_fTexelDensity) * L;
                        arrStep[j]        = dDen > 0.0 ? TSF32(dUV / dDen) : 0.0f;
                    }
                }
                // Position and UVs differ between the four corners; normal and colour are those of
                // the hit throughout.
                for (int k = 0; k < 4; ++k)
                {
                    iSBakeVertex & V = pVertices[4 * n + k];
                    V.m_vecPosition  = bCVector(TSF32(Pixel.m_Texel.GetX()) + g_arrBakeCorners[k][0],
                                                TSF32(Pixel.m_Texel.GetY()) + g_arrBakeCorners[k][1], 0.0f);
                    V.m_vecNormal    = vecNormal;
                    V.m_u32Color     = u32Color;
                    for (int j = 0; j < 4; ++j)
                        V.m_arrUV[j] = bCVector2(arrUV[j][0] + g_arrBakeCorners[k][0] * arrStep[j],
                                                 arrUV[j][1] + g_arrBakeCorners[k][1] * arrStep[j]);
                }
            }
            m_pVertexData->UnlockBuffer();
            BakeG::eSGfxDrawCallDesc DrawCall;
            DrawCall.m_u32DrawKind       = 1;
            DrawCall.m_enuPrimitiveType  = BakeG::eEPrimitiveType_TriangleList;
            // Two triangles and four corners per texel: a batch of 5000 draws 10000 triangles from
            // 20000 vertices.
            DrawCall.m_u32PrimitiveCount = 2 * TSU32(iBatch);
            DrawCall.m_u32VertexCount    = 4 * TSU32(iBatch);
            m_pVisual->SetDrawCallDescription(DrawCall);
            TSI32 const iPasses = pShader->GetPasses(0, nullptr, eEShaderMaterialLightmapCombi(0), false, 0);
            for (TSI32 p = 0; p < iPasses; ++p)
                if (pShader->ExecutePass(p))
                    m_pVisual->Execute();
        }
        pShader->SetMaxShaderVersion(enuVersion);
        if (pDefault)
        {
            pDefault->SetDisableLighting(bLighting);
            pDefault->SetDisableFog(bFog);
            pDefault->SetEnableSpecular(bSpecular);
        }
    }
    if (pShaders)
        pShaders->EndMaterial();
    pMixer->EndScene();
    // Gives the mixer back the targets it had before the bake; the lists are then cleared for the
    // next texture.
    pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
    m_arrMaterialPixels.RemoveAll();
    m_mapMaterialSlots.RemoveAll();
    return true;
}

// Gives an unmarked texel the average of its marked neighbours. This fills the margin around the
// groups, so that filtering at a group's rim does not mix in the cleared background.
void iCTextureBaker::FillTextureEdges()
{
    BakeG::eSGfxLockedRect Locked;
    if (!m_pCopyImage || m_pCopyImage->LockRect(BakeG::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok ||
        !Locked.m_pBits)
        return;
    TSI32 const  iSize  = m_iTextureSize;
    TSU8 * const pBytes = static_cast<TSU8 *>(Locked.m_pBits);
    // Rows are m_iPitch bytes apart, which may be more than 4 * iSize.
    auto         Texel  = [&](TSI32 x, TSI32 y)
    { return reinterpret_cast<TSU32 *>(pBytes + std::size_t(y) * std::size_t(Locked.m_iPitch)) + x; };
    for (TSI32 y = 0; y < iSize; ++y)
        for (TSI32 x = 0; x < iSize; ++x)
        {
            // The marks are read but not set in this method, so filled texels do not feed their
            // neighbours, and the fill stays one texel wide whatever the loop order.
            if (m_arrTexelMarks[y * iSize + x])
                continue;
            double arrSum[4] = {0, 0, 0, 0};
            TSI32  iCount    = 0;
            for (TSI32 ny = std::max(0, y - 1); ny <= std::min(iSize - 1, y + 1); ++ny)
                for (TSI32 nx = std::max(0, x - 1); nx <= std::min(iSize - 1, x + 1); ++nx)
                {
                    if (!m_arrTexelMarks[ny * iSize + nx])
                        continue;
                    TSU32 u32Word = 0;
                    std::memcpy(&u32Word, Texel(nx, ny), 4);
                    for (int b = 0; b < 4; ++b)
                        arrSum[b] += double((u32Word >> (24 - 8 * b)) & 0xFF) / 255.0;
                    ++iCount;
                }
            // Without a marked neighbour the texel keeps its value, and the average below has no
            // zero divisor.
            if (iCount == 0)
                continue;
            TSU32 u32Word = 0;
            // All four bytes are averaged alike and truncated: neighbours with 255 and 0 give 0.5,
            // times 255 is 127.5, stored as 127.
            for (int b = 0; b < 4; ++b)
                u32Word |= TSU32(TSI32(arrSum[b] / iCount * 255.0)) << (24 - 8 * b);
            std::memcpy(Texel(x, y), &u32Word, 4);
        }
    m_pCopyImage->UnlockRect(BakeG::eECubeMapFace_None, 0);
}

// Bakes one pair with a baker that lives for this call. The fields are set before Process, because
// Create already packs by them. The result is that of Process, and a_pProgress may be null.
bool g_BakeTextures(eCMeshResource2 * a_pLowPoly, eCMeshResource2 * a_pHighPoly, bCString const & a_strOutputFile,
                    TSI32 a_iTextureSize, TSF32 a_fTexelDensity, TSF32 a_fSearchDistance,
                    iITextureBakerProgress * a_pProgress)
{
    iCTextureBaker Baker;
    Baker.AddMeshPair(a_pLowPoly, a_pHighPoly);
    Baker.m_strOutputFile   = a_strOutputFile;
    Baker.m_iTextureSize    = a_iTextureSize;
    Baker.m_fTexelDensity   = a_fTexelDensity;
    Baker.m_fSearchDistance = a_fSearchDistance;
    return Baker.Process(a_pProgress);
}
