// The drawing of the shadow mask: its passes and the light-volume geometry
// of the packed cells.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    typedef eCGfxShared GSM;

    // One light-volume vertex: the world position, the cell's colour and the
    // four rows of its depth-to-atlas matrix (80 bytes).
    struct SShadowMaskVolumeVertex
    {
        TSF32 m_arrPosition[3];
        // The five vertices of a cell carry the same colour and the same rows, so interpolation
        // leaves both constant across the whole volume and the shading pass can treat them as
        // per-cell data.
        TSU32 m_u32Colour;
        TSF32 m_arrRows[4][4];
    };
    // The stream stride and the byte offsets in the vertex declaration (0, 12, 16, 32, 48, 64)
    // depend on this layout: 12 bytes of position, 4 of colour and four rows of 16 make 80. A
    // change to the members must be carried into the declaration too.
    static_assert(sizeof(SShadowMaskVolumeVertex) == 80);

    constexpr TSU32 g_u32MaskVolumeVertices    = 5;
    constexpr TSU32 g_u32MaskUsageDynamic      = 0x200;
    constexpr TSU32 g_u32MaskUsageWriteOnly    = 8;
    constexpr TSU32 g_u32MaskIndexFormat32     = 102;
    constexpr TSU32 g_u32MaskLockDiscard       = 0x2000;
    constexpr TSU32 g_u32MaskDrawIndexed       = 1;
    // Six triangles close the pyramid of one cell: two over the far plane (vertices 0 to 3), four
    // from its edges to the eye (vertex 4). Neighbouring triangles run their shared edge in
    // opposite directions, as 0-1 in the first and 1-0 in the third, so the winding is consistent
    // and culling splits the volume cleanly into its two sides. The stencil counting needs that.
    constexpr TSU32 g_arrMaskVolumeIndices[18] = {0, 1, 3, 3, 1, 2, 4, 1, 0, 4, 2, 1, 4, 3, 2, 4, 0, 3};

    // Direct3D stencil operations and functions.
    constexpr TSU32 g_u32StencilKeep      = 1;
    constexpr TSU32 g_u32StencilZero      = 2;
    // Direct3D's operations 7 and 8 wrap instead of saturating. A count that goes below 0 becomes
    // 255 in an 8-bit stencil, which still differs from 0, so the order of counting up and down
    // does not matter.
    constexpr TSU32 g_u32StencilIncrement = 7;
    constexpr TSU32 g_u32StencilDecrement = 8;
    constexpr TSU32 g_u32StencilAlways    = 8;
    constexpr TSU32 g_u32StencilNotEqual  = 6;

    void SetMaskFloat(eCImageFilterShadowMask & a_Mask, char const * a_pcName, TSF32 a_fValue)
    {
        a_Mask.SetParameterData(a_pcName, &a_fValue, sizeof(a_fValue));
    }

    void SetMaskMatrix(eCImageFilterShadowMask & a_Mask, char const * a_pcName, bCMatrix a_matValue)
    {
        a_Mask.SetParameterData(a_pcName, &a_matValue, sizeof(a_matValue));
    }

    // The parameter data is the pointer itself, hence the address of a_pImage and the pointer
    // size. A null image is allowed: OnUpdateOutput passes one to clear a parameter.
    void SetMaskTexture(eCImageFilterShadowMask & a_Mask, char const * a_pcName, eCGfxImageData * a_pImage)
    {
        a_Mask.SetParameterData(a_pcName, &a_pImage, g_u32EffectImagePointerSize);
    }

    // The kernel and filter footprint of a map of a_fSize texels.
    void SetMaskFilterSize(eCImageFilterShadowMask & a_Mask, TSF32 a_fSize, TSF32 a_fKernel)
    {
        // A size of 0 or less is taken as 1, so the divisions stay finite. For 1024 texels and a
        // kernel of 2.5 the kernel size is 2.5 / 1024 = 0.00244, and the offsets are half a texel
        // to either side, 0.000488.
        TSF32 const fSize = a_fSize > 0.0f ? a_fSize : 1.0f;
        SetMaskFloat(a_Mask, "DizzerKernelSize", a_fKernel / fSize);
        bCVector4 vecOffset(-0.5f / fSize, -0.5f / fSize, 0.5f / fSize, 0.5f / fSize);
        a_Mask.SetParameterData("PCFFilterOffset", &vecOffset, sizeof(vecOffset));
        bCVector2 vecScale(fSize, fSize);
        a_Mask.SetParameterData("PCFFilterScale", &vecScale, sizeof(vecScale));
    }
} // namespace

// The light volumes use a vertex buffer in the default pool, which Direct3D 9 requires to be
// released before a device reset. Dropping the visual is enough: the next atlas drawn builds it
// again through CreatePackedShadowMapVisual.
TSBool eCImageFilterShadowMask::OnResetResources(TSBool a_bFlag)
{
    TSBool const bBase = eCImageFilterEffect::OnResetResources(a_bFlag);
    ReleaseVolumeVisual();
    return bBase;
}

void eCImageFilterShadowMask::ReleaseVolumeVisual()
{
    if (m_pVolumeVisual)
        m_pVolumeVisual->ReleaseReference();
    // The null pointer is what makes CreatePackedShadowMapVisual build a new visual, and it makes
    // a second release harmless.
    m_pVolumeVisual = nullptr;
}

// Builds the visual once and keeps it until ReleaseVolumeVisual. Each step runs only while bOk
// holds, but the objects are allocated regardless, so the releases at the end need no test of how
// far the work got. m_pVolumeVisual is set only after full success, so a failed attempt is simply
// tried again on the next call.
TSBool eCImageFilterShadowMask::CreatePackedShadowMapVisual()
{
    if (m_pVolumeVisual)
        return TSTrue;
    eCGfxVisual * const pVisual = new eCGfxVisual;
    TSBool              bOk     = pVisual->Create() == bEResult_Ok;

    GSM::eSGfxVertexBufDesc VertexDesc;
    // Room for 48 cells of 5 vertices of 80 bytes, 19200 bytes in all. UpdatePackedShadowMapVisual
    // checks the cell count against the same constant before it writes.
    VertexDesc.m_u32Size = static_cast<TSU32>(ms_iMaxVolumeCells) * g_u32MaskVolumeVertices *
                           static_cast<TSU32>(sizeof(SShadowMaskVolumeVertex));
    VertexDesc.m_u32Usage             = g_u32MaskUsageDynamic;
    VertexDesc.m_u32FVF               = 0;
    VertexDesc.m_enuPool              = GSM::eEPoolType_Default;
    VertexDesc.m_u32Stride            = sizeof(SShadowMaskVolumeVertex);
    VertexDesc.m_pcLabel              = ms_pcVolumeLabel;
    eCGfxVertexData * const pVertices = new eCGfxVertexData;
    bOk                               = bOk && pVertices->Create(VertexDesc) == bEResult_Ok;

    GSM::eSGfxIndexBufDesc IndexDesc;
    // The indices describe a single cell and never change. Further cells reuse them with a shifted
    // base vertex, so this buffer does not grow with the cell count.
    IndexDesc.m_u32Size             = sizeof(g_arrMaskVolumeIndices);
    IndexDesc.m_u32Usage            = g_u32MaskUsageWriteOnly;
    IndexDesc.m_u32Format           = g_u32MaskIndexFormat32;
    IndexDesc.m_enuPool             = GSM::eEPoolType_Managed;
    IndexDesc.m_pcLabel             = ms_pcVolumeLabel;
    eCGfxIndexData * const pIndices = new eCGfxIndexData;
    TSU8 *                 pBytes   = nullptr;
    bOk = bOk && pIndices->Create(IndexDesc) == bEResult_Ok && pIndices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok &&
          pBytes;
    if (bOk)
    {
        std::memcpy(pBytes, g_arrMaskVolumeIndices, sizeof(g_arrMaskVolumeIndices));
        pIndices->UnlockBuffer();
    }

    // Position, colour and the four texture rows.
    GSM::eSGfxDclElement const arrElements[] = {{0, 0, 2, 0, 0, 0},  {0, 12, 4, 0, 10, 0}, {0, 16, 3, 0, 5, 0},
                                                {0, 32, 3, 0, 5, 1}, {0, 48, 3, 0, 5, 2},  {0, 64, 3, 0, 5, 3},
                                                g_EndDclElement};
    eCGfxVertexDecl * const    pDecl         = new eCGfxVertexDecl;
    bOk = bOk && pDecl->Create(arrElements) == bEResult_Ok && pVisual->AttachVertexDecl(pDecl) == bEResult_Ok;
    if (bOk)
    {
        pVisual->AttachVertexData(0, pVertices);
        pVisual->AttachIndexData(pIndices);
        pVisual->SetStreamStride(0, sizeof(SShadowMaskVolumeVertex));
        pVisual->SetDepthTesting(GSM::eECmpFunc_Greater);
        // The volumes only mark and shade pixels. Writing their depth would change the scene depth
        // that the following cells are tested against.
        pVisual->SetDepthWrite(GSM::eEWrite_Off);
        pVisual->SetCullingMode(GSM::eECullingMode_CW);
    }
    // The creation references are given up on success and on failure alike. After success the
    // buffers and the declaration live on through the visual they were attached to.
    pDecl->ReleaseReference();
    pVertices->ReleaseReference();
    pIndices->ReleaseReference();
    if (!bOk)
    {
        pVisual->ReleaseReference();
        return TSFalse;
    }
    m_pVolumeVisual = pVisual;
    return TSTrue;
}

// Rewrites the buffer from its start for one atlas, so it has to be called again before the cells
// of another atlas are drawn. On false the caller must draw nothing, as the buffer does not hold
// this atlas's cells.
TSBool eCImageFilterShadowMask::UpdatePackedShadowMapVisual(eCPackedShadowMap * a_pMap,
                                                            bCMatrix const &    a_matDepthToWorld)
{
    if (!a_pMap || !CreatePackedShadowMapVisual())
        return TSFalse;
    bTValArray<eCPackedShadowMap::eSShadowMapCell> const & arrCells = a_pMap->GetCells();
    if (arrCells.GetCount() > ms_iMaxVolumeCells)
        return TSFalse;
    eCGfxVertexData * pVertices = nullptr;
    TSU8 *            pBytes    = nullptr;
    // The discard lock hands out fresh memory while the device may still be reading the volumes of
    // the previous atlas, so filling the buffer several times in one frame does not stall. The old
    // contents are lost, which is why all cells are written again.
    if (m_pVolumeVisual->GetAttachedVertexData(0, pVertices) != bEResult_Ok || !pVertices ||
        pVertices->LockBuffer(0, 0, g_u32MaskLockDiscard, &pBytes) != bEResult_Ok || !pBytes)
        return TSFalse;
    SShadowMaskVolumeVertex * pVertex          = reinterpret_cast<SShadowMaskVolumeVertex *>(pBytes);
    // The corners go round the far plane in clip space, where its depth is 1. Their order must
    // match g_arrMaskVolumeIndices, otherwise the triangles cross and the winding breaks.
    static bCVector const     arrFarCorners[4] = {bCVector(-1.0f, 1.0f, 1.0f), bCVector(1.0f, 1.0f, 1.0f),
                                                  bCVector(1.0f, -1.0f, 1.0f), bCVector(-1.0f, -1.0f, 1.0f)};
    for (TSI32 k = 0; k < arrCells.GetCount(); ++k)
    {
        eCPackedShadowMap::eSShadowMapCell const & Cell            = arrCells[k];
        bCMatrix const                             matClipToWorld  = Cell.m_matViewProjection.GetInverted();
        // The right-hand matrix applies first: a position from the depth map goes to world space
        // and from there into the cell's part of the atlas. Doing the product here spares the
        // shader one transform.
        bCMatrix const                             matDepthToAtlas = Cell.m_matShadowMap * a_matDepthToWorld;
        bCVector                                   arrPositions[g_u32MaskVolumeVertices];
        for (TSI32 c = 0; c < 4; ++c)
            arrPositions[c].SetTransformed(arrFarCorners[c], matClipToWorld);
        // The translation of the inverted view matrix is the cell's eye, the tip of the pyramid.
        arrPositions[4] = Cell.m_matView.GetInverted().GetTranslation();
        for (bCVector const & vecPosition : arrPositions)
        {
            pVertex->m_arrPosition[0] = vecPosition.GetX();
            pVertex->m_arrPosition[1] = vecPosition.GetY();
            pVertex->m_arrPosition[2] = vecPosition.GetZ();
            // The colour is the complement of the channel mask: 0x00FF0000, for example, is stored
            // as 0xFF00FFFF.
            pVertex->m_u32Colour      = ~Cell.m_u32ChannelMask;
            for (TSI32 r = 0; r < 4; ++r)
                for (TSI32 c = 0; c < 4; ++c)
                    pVertex->m_arrRows[r][c] = matDepthToAtlas.GetElement(r, c);
            ++pVertex;
        }
    }
    pVertices->UnlockBuffer();
    GSM::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = g_u32MaskDrawIndexed;
    DrawCall.m_enuPrimitiveType  = GSM::eEPrimitiveType_TriangleList;
    // Six triangles are the 18 indices of one cell. The draw loop issues this call once per pass
    // and cell and moves the base vertex in between.
    DrawCall.m_u32PrimitiveCount = 6;
    DrawCall.m_iBaseVertexIndex  = 0;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = g_u32MaskVolumeVertices * static_cast<TSU32>(arrCells.GetCount());
    DrawCall.m_u32StartIndex     = 0;
    m_pVolumeVisual->SetDrawCallDescription(DrawCall);
    return TSTrue;
}

// All early returns come before the target is bound. Once SetRenderTarget has succeeded the
// function runs to its end, so the scene is closed and the old target restored whatever the single
// passes do; a new return in between would have to do the same.
TSBool eCImageFilterShadowMask::OnUpdateOutput(TSI32 a_iIndex)
{
    if (!UpdateTargetAndRecord(a_iIndex) || !UpdateVisual())
        return TSFalse;
    eCGfxAdmin * const   pGfx    = eCGfxAdmin::GetInstance();
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pGfx)
        return TSFalse;
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();

    // Without a camera only the base of the mask is drawn: the passes that
    // place the scene in the maps need its matrices.
    bCMatrix V, P;
    V.SetIdentity();
    P.SetIdentity();
    TSF32 fNear = 0.0f;
    TSF32 fFar  = 0.0f;
    if (pCamera)
    {
        V     = pCamera->GetViewMatrix();
        P     = pCamera->GetProjectionMatrix();
        fNear = pCamera->GetClipDepth().GetX();
        fFar  = pCamera->GetClipDepth().GetY();
    }
    bCMatrix const matViewProj = P * V;
    bCMatrix       matScale;
    matScale.SetToScaling(fFar);
    bCMatrix matLens;
    matLens.SetIdentity();
    matLens(0, 0)                  = P(0, 0);
    matLens(1, 1)                  = P(1, 1);
    // Read from right to left: scale by the far clip, undo the lens factors P(0, 0) and P(1, 1),
    // undo the view. A position (x * d, y * d, d), with screen position x, y from -1 to 1 and d
    // the depth as a fraction of the far clip, thus becomes a world position.
    bCMatrix const matDepthToWorld = V.GetInverted() * matLens.GetInverted() * matScale;

    eSRTBackup Backup;
    if (!SetRenderTarget(Backup))
        return TSFalse;
    GSM::eSGfxViewport Viewport{};
    Mixer.GetViewport(Viewport);
    TSF32 const fWidth  = static_cast<TSF32>(Viewport.m_Rect.GetWidth() > 0 ? Viewport.m_Rect.GetWidth() : 1);
    TSF32 const fHeight = static_cast<TSF32>(Viewport.m_Rect.GetHeight() > 0 ? Viewport.m_Rect.GetHeight() : 1);
    bCMatrix    matTexture;
    matTexture.SetIdentity();
    // Maps clip space to texture space: x from -1..1 to 0..1, y the same but flipped, as texture
    // rows run downwards. The extra 0.5 / size is the half-pixel shift of Direct3D 9; at a width
    // of 1280 it is 0.00039.
    matTexture(0, 0)                  = 0.5f;
    matTexture(1, 1)                  = -0.5f;
    matTexture(3, 0)                  = 0.5f + 0.5f / fWidth;
    matTexture(3, 1)                  = 0.5f + 0.5f / fHeight;
    bCMatrix const     matTexViewProj = matTexture * matViewProj;
    char const * const pcSuffix       = m_bHighQuality ? "" : "_Low";
    // Picks the quality form by suffix. "UpscaleSSAO" and "VSSM" are set without this helper
    // because their names are the same in both qualities.
    auto const         Technique      = [&](char const * a_pcName)
    { return SetTechinque(bCString(a_pcName) + pcSuffix) && UpdateEffect(); };

    // The base of the mask.
    if (m_bEnableSSAO)
    {
        Mixer.BeginScene();
        // The base has to reach each pixel of the target whatever depth is stored there. The
        // passes after it compare with Greater, which is why the test is switched back below.
        GetVisual()->SetDepthTesting(GSM::eECmpFunc_Always);
        if (SetTechinque(bCString("UpscaleSSAO")) && UpdateEffect())
            ExecuteEffect();
    }
    else
    {
        // The clear replaces the base draw, so the later passes start from a filled target in this
        // branch too. Both branches open the scene exactly once, matching the single EndScene at
        // the end.
        Mixer.ClearViewport(GSM::eEViewportClear_Target, m_u32ClearColor, 0.0f, 0);
        ++m_u32Clears;
        Mixer.BeginScene();
    }
    GetVisual()->SetDepthTesting(GSM::eECmpFunc_Greater);

    // The cascade splits, nearest first.
    if (pCamera && m_pCascadeShadowMap && m_pCascadeShadowMap->GetSplitCount() > 0 &&
        m_pCascadeShadowMap->GetSplitMapCount() > 0)
    {
        eCCascadeShadowMap const &           Cascade = *m_pCascadeShadowMap;
        eCShadowMapDirectionalLight2 const & First   = Cascade.GetSplitShadowMap(0);
        SetMaskFilterSize(*this, static_cast<TSF32>(First.GetSize()), 2.5f);
        // A fade over no distance would divide by 0: the far clip stands in.
        TSF32 const fMaxDistance = Cascade.GetMaxDistance() > 0.0f ? Cascade.GetMaxDistance() : fFar;
        TSF32 const fFade        = fMaxDistance * 0.2f;
        if (fFade > 0.0f)
        {
            // Scale and offset of a linear fade over the last fifth of the distance. With a far
            // clip of 1000 and a maximum of 100 the fade is 20 long and the pair is (50, -4):
            // depth 0.08 (80 units) gives 0, depth 0.1 (100 units) gives 1.
            bCVector2 vecFadOut(fFar / fFade, -(fMaxDistance - fFade) / fFade);
            SetParameterData("FadOut", &vecFadOut, sizeof(vecFadOut));
        }
        TSBool bReady = TSFalse;
        // With a terrain map the split passes sample it together with the cascade map, so its
        // matrix and texture are set once here and stay valid for the whole loop.
        if (m_pTerrainShadowMap)
        {
            SetMaskMatrix(*this, "DepthToVarianceShadowMatrix",
                          m_pTerrainShadowMap->GetShadowMapMatrix() * matDepthToWorld);
            SetMaskTexture(*this, "VarianceShadowTexture", m_pTerrainShadowMap->GetImage());
            bReady = Technique("SSM");
        }
        else
            bReady = Technique("DSSM");
        // The smaller of the two counts bounds the loop, so neither a missing map nor a missing
        // distance is read.
        TSI32 const iSplits = std::min(Cascade.GetSplitCount(), Cascade.GetSplitMapCount());
        for (TSI32 i = 0; bReady && i < iSplits; ++i)
        {
            // Splits that end at or before the eye are left out.
            TSF32 const fDistance = Cascade.GetSplitDistance(i + 1);
            if (!(fDistance > 0.0f))
                continue;
            eCShadowMapDirectionalLight2 & Split = const_cast<eCCascadeShadowMap &>(Cascade).GetSplitShadowMap(i);
            SetMaskMatrix(*this, "DepthToShadowMatrix", Split.GetShadowMapMatrix() * matDepthToWorld);
            // This is the depth the camera's projection gives a point at fDistance: projected z
            // divided by the distance. With near 1 and far 100, P(2, 2) is 1.0101 and P(3, 2) is
            // -1.0101, so a distance of 10 gives 0.909. The test above keeps the divisor positive.
            SetMaskFloat(*this, "ZDistance", (P(2, 2) * fDistance + P(3, 2)) / fDistance);
            SetMaskTexture(*this, "ShadowTexture", Split.GetImage());
            SetMaskFilterSize(*this, static_cast<TSF32>(Split.GetSize()), 2.5f);
            ExecuteEffect();
        }
    }

    // The terrain's variance map.
    if (pCamera && m_pTerrainShadowMap)
    {
        SetMaskMatrix(*this, "DepthToVarianceShadowMatrix",
                      m_pTerrainShadowMap->GetShadowMapMatrix() * matDepthToWorld);
        // Depth 1 is the far plane, so this pass is not tied to any split's range.
        SetMaskFloat(*this, "ZDistance", 1.0f);
        SetMaskTexture(*this, "VarianceShadowTexture", m_pTerrainShadowMap->GetImage());
        if (SetTechinque(bCString("VSSM")) && UpdateEffect())
            ExecuteEffect();
    }

    // The light volumes of the packed cells.
    if (pCamera && m_pPackedShadowMaps && m_iPackedShadowMapCount > 0 && Technique("PSSM"))
    {
        SetMaskMatrix(*this, "ViewProj", matViewProj);
        SetMaskMatrix(*this, "TexViewProj", matTexViewProj);
        // A field of view whose cosine is not above epsilon gives no near
        // sphere: every cell then counts by depth-fail, which is always
        // right.
        TSF32 const    fCos    = std::cos(pCamera->GetFieldOfView());
        TSBool const   bSphere = fCos > g_fEpsilon;
        // The sphere stands for the space between the eye and the near plane. With near 0.1 and a
        // field of view of 60 degrees the cosine is 0.5 and the radius 0.2.
        bCSphere const NearSphere(pCamera->GetPosition(), bSphere ? fNear / fCos : 0.0f);
        TSBool         bStencil = TSFalse;
        for (TSI32 a = 0; a < m_iPackedShadowMapCount; ++a)
        {
            eCPackedShadowMap & Atlas = m_pPackedShadowMaps[a];
            if (Atlas.GetCells().GetCount() == 0)
                continue;
            SetMaskFloat(*this, "DizzerKernelSize",
                         2.0f / static_cast<TSF32>(Atlas.GetSize() > 0 ? Atlas.GetSize() : 1));
            SetMaskTexture(*this, "ShadowTexture", Atlas.GetImage());
            SetMaskFilterSize(*this, static_cast<TSF32>(Atlas.GetSize()), 2.0f);
            // A failed update leaves no usable volumes for this atlas, so only this one is passed
            // over. UpdateEffect comes after the texture and size parameters above have been set.
            if (!UpdatePackedShadowMapVisual(&Atlas, matDepthToWorld) || !UpdateEffect())
                continue;
            TSU32 const u32Passes                                           = BeginEffectTechnique();
            m_pVolumeVisual->AccessDrawCallDescription().m_iBaseVertexIndex = 0;
            GSM::eSGfxStencilData Stencil{g_u32StencilKeep, g_u32StencilKeep, g_u32StencilKeep, g_u32StencilAlways, 0,
                                          0xFFFFFFFFu,      0xFFFFFFFFu};
            bTValArray<eCPackedShadowMap::eSShadowMapCell> const & arrCells = Atlas.GetCells();
            for (TSI32 k = 0; k < arrCells.GetCount(); ++k)
            {
                bCFrustum Frustum;
                Frustum.SetFrustum(arrCells[k].m_matViewProjection);
                // When the near plane cuts into the volume, part of its surface is clipped away
                // and counting on depth pass would miss it. Counting where the depth test fails
                // uses the faces behind the scene instead, which the near plane does not touch.
                TSBool const bInside = !bSphere || Frustum.Intersects(NearSphere);
                // The previous cell's last pass left zeroing operations and the NotEqual function
                // in the structure, so the counting starts from neutral values again.
                Stencil.m_u32Fail = Stencil.m_u32DepthFail = Stencil.m_u32Pass = g_u32StencilKeep;
                Stencil.m_u32Func                                              = g_u32StencilAlways;
                for (TSU32 p = 0; p < u32Passes; ++p)
                {
                    if (p == 0 || p == 1)
                    {
                        // One pass draws one side of the volume and counts up, the other draws the
                        // opposite side and counts down. In front of or behind the volume the two
                        // cancel or neither counts; where the scene lies inside, just one side
                        // counts and the stencil stays different from 0.
                        TSU32 const u32Op = p == 0 ? g_u32StencilIncrement : g_u32StencilDecrement;
                        (bInside ? Stencil.m_u32DepthFail : Stencil.m_u32Pass) = u32Op;
                        m_pVolumeVisual->SetCullingMode(p == 0 ? GSM::eECullingMode_CW : GSM::eECullingMode_CCW);
                        m_pVolumeVisual->SetDepthTesting(GSM::eECmpFunc_LessEqual);
                    }
                    else if (p == 2)
                    {
                        // Shades where a count is left and zeroes the stencil in the same draw.
                        // Both sides of the volume are drawn, but the first fragment of a pixel
                        // resets it, so the second fails the test and the pixel is shaded once.
                        // The next cell then finds a clean stencil without a clear.
                        Stencil.m_u32Fail = Stencil.m_u32DepthFail = Stencil.m_u32Pass = g_u32StencilZero;
                        Stencil.m_u32Func                                              = g_u32StencilNotEqual;
                        m_pVolumeVisual->SetCullingMode(GSM::eECullingMode_None);
                        m_pVolumeVisual->SetDepthTesting(GSM::eECmpFunc_Always);
                    }
                    Mixer.SetMasterStencilTesting(GSM::eEMasterStencil_On, Stencil);
                    bStencil = TSTrue;
                    if (ExecuteEffectPass(p))
                        m_pVolumeVisual->Execute();
                }
                // Steps to the next cell's five vertices: cell 2 starts at vertex 10. It must
                // happen for each cell, drawn or not, to keep k and the buffer in step.
                m_pVolumeVisual->AccessDrawCallDescription().m_iBaseVertexIndex +=
                    static_cast<TSI32>(g_u32MaskVolumeVertices);
            }
            EndEffectTechnique();
        }
        // Later drawing of the frame must not be masked by the counts.
        if (bStencil)
        {
            GSM::eSGfxStencilData const Released{
                g_u32StencilKeep, g_u32StencilKeep, g_u32StencilKeep, g_u32StencilAlways, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
            Mixer.SetMasterStencilTesting(GSM::eEMasterStencil_None, Released);
        }
    }

    // The maps belong to the lighting, so the effect must not keep pointers to them after this
    // update.
    SetMaskTexture(*this, "VarianceShadowTexture", nullptr);
    SetMaskTexture(*this, "ShadowTexture", nullptr);
    SetMaskTexture(*this, "BlurTexture", nullptr);
    Mixer.EndScene();
    ResetRenderTarget(Backup);
    return TSTrue;
}
