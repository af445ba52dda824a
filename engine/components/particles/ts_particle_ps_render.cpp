// The drawing of a particle emitter: its device objects, the quads of its
// particles in a dynamic vertex buffer, their depth order and the render
// states of its particle material.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix3.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_particlematerial.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/particles/ts_particlerendercontext.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

static_assert(sizeof(eCParticle_PS::SVertex) == eCParticle_PS::ms_u32VertexStride, "the particle vertex");
static_assert(offsetof(eCParticle_PS::SVertex, m_arrPosition) == 0, "position");
static_assert(offsetof(eCParticle_PS::SVertex, m_arrNormal) == 12, "normal");
static_assert(offsetof(eCParticle_PS::SVertex, m_u32Data) == 24, "colour 0");
static_assert(offsetof(eCParticle_PS::SVertex, m_u32Color) == 28, "colour 1");
static_assert(offsetof(eCParticle_PS::SVertex, m_arrTexCoord0) == 32, "texture coordinate 0");
static_assert(offsetof(eCParticle_PS::SVertex, m_arrTexCoord1) == 40, "texture coordinate 1");

namespace
{
    char const * const g_pcParticleBufferLabel = "eCParticle_PS::CreateVertices";

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        ParticleDcl_Float2 = 1,
        ParticleDcl_Float3 = 2,
        ParticleDcl_Colour = 4
    };
    enum : TSU8
    {
        ParticleUse_Position = 0,
        ParticleUse_Normal   = 3,
        ParticleUse_TexCoord = 5,
        ParticleUse_Colour   = 10
    };

    template <typename T> void ReleaseParticleObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

#if !defined(__SSE2__)
    // A channel as a byte the way the colour classes make it: 0 for
    // negative values and NaN, 255 from 1 up, else the truncated product.
    inline TSU32 ParticleChannel(TSF32 a_fValue)
    {
        TSF32 const fScaled = a_fValue * 255.0f;
        if (!(fScaled > 0.0f))
            return 0;
        if (fScaled >= 255.0f)
            return 255;
        return static_cast<TSU32>(fScaled);
    }
#endif

    // Packed ARGB, each channel clamped to 0 ... 1 as the colour classes
    // make a byte: 0 for negative values, zeros and NaN, 255 from 1 up, else
    // the truncated product by 255. Where the vector unit is there, the four
    // channels go together: the maximum with 0 takes its second operand, 0,
    // for NaN and for zeros of either sign, the minimum with 255 holds 255
    // from 255 up, and the truncation and the packing of 0 ... 255 change
    // nothing.
    inline TSU32 PackParticleColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue, TSF32 a_fAlpha)
    {
#if defined(__SSE2__)
        __m128 const  vecScaled  = _mm_mul_ps(_mm_setr_ps(a_fBlue, a_fGreen, a_fRed, a_fAlpha), _mm_set1_ps(255.0f));
        __m128 const  vecClamped = _mm_min_ps(_mm_max_ps(vecScaled, _mm_setzero_ps()), _mm_set1_ps(255.0f));
        __m128i const vecInts    = _mm_cvttps_epi32(vecClamped);
        __m128i const vecWords   = _mm_packs_epi32(vecInts, vecInts);
        return static_cast<TSU32>(_mm_cvtsi128_si32(_mm_packus_epi16(vecWords, vecWords)));
#else
        return (ParticleChannel(a_fAlpha) << 24) | (ParticleChannel(a_fRed) << 16) | (ParticleChannel(a_fGreen) << 8) |
               ParticleChannel(a_fBlue);
#endif
    }

#if !defined(__SSE2__)
    // The vertex of a quad built corner by corner (without the vector lanes).
    inline void StoreParticleVertex(eCParticle_PS::SVertex & a_Vertex, bCVector const & a_vecPosition,
                                    bCVector const & a_vecNormal, TSU32 a_u32Data, TSU32 a_u32Color, TSF32 a_fU0,
                                    TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1)
    {
        for (TSI32 i = 0; i < 3; ++i)
        {
            a_Vertex.m_arrPosition[i] = a_vecPosition[i];
            a_Vertex.m_arrNormal[i]   = a_vecNormal[i];
        }
        a_Vertex.m_u32Data         = a_u32Data;
        a_Vertex.m_u32Color        = a_u32Color;
        a_Vertex.m_arrTexCoord0[0] = a_fU0;
        a_Vertex.m_arrTexCoord0[1] = a_fV0;
        a_Vertex.m_arrTexCoord1[0] = a_fU1;
        a_Vertex.m_arrTexCoord1[1] = a_fV1;
    }
#endif

    // A right axis perpendicular to a normal (and an up axis from both).
    void AxesAroundNormal(bCVector const & a_vecNormal, bCVector & a_vecRight, bCVector & a_vecUp)
    {
        if (a_vecNormal != bCVector::GetUp())
            a_vecRight = bCVector(-a_vecNormal.GetZ(), 0.0f, a_vecNormal.GetX());
        else
            a_vecRight = bCVector(0.0f, -a_vecNormal.GetZ(), a_vecNormal.GetY());
        a_vecUp = bCVector::CrossProduct(a_vecRight, a_vecNormal);
    }

    // a_vecSource by a rotation, inline: the products and sums of the
    // vector's own transform by a 3 x 3 matrix, in the same order.
    inline bCVector TurnedParticleVector(bCVector const & a_vecSource, bCMatrix3 const & M)
    {
        TSF32 const fX = a_vecSource[0];
        TSF32 const fY = a_vecSource[1];
        TSF32 const fZ = a_vecSource[2];
        return bCVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
                        fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
    }

    // The last axis a particle's spin turned about and its normalised form.
    struct SParticleTurnAxis
    {
        bool  m_bKept        = false;
        TSF32 m_arrAxis[3]   = {};
        TSF32 m_arrNormal[3] = {};
    };

    // bCMatrix3::SetToRotation of an axis and a non-zero angle, given by
    // its sine and cosine, inline, the same operations in the same order;
    // the axis is normalised only when it is not the last one (the
    // camera-facing quads of an emitter turn about one normal), which
    // `a_Kept` holds.
    inline void ParticleTurnMatrix(bCVector const & a_vecAxis, TSF32 a_fSin, TSF32 a_fCos, SParticleTurnAxis & a_Kept,
                                   bCMatrix3 & a_matTurn)
    {
        if (!a_Kept.m_bKept || std::memcmp(a_Kept.m_arrAxis, a_vecAxis.GetCoordinates(), sizeof(a_Kept.m_arrAxis)) != 0)
        {
            bCVector vecN(a_vecAxis);
            vecN.Normalize();
            std::memcpy(a_Kept.m_arrAxis, a_vecAxis.GetCoordinates(), sizeof(a_Kept.m_arrAxis));
            vecN.GetCoordinates(a_Kept.m_arrNormal);
            a_Kept.m_bKept = true;
        }
        TSF32 const fNX = a_Kept.m_arrNormal[0];
        TSF32 const fNY = a_Kept.m_arrNormal[1];
        TSF32 const fNZ = a_Kept.m_arrNormal[2];
        TSF32 const fC  = a_fCos;
        TSF32 const fS  = a_fSin;
        TSF32 const fT  = 1.0f - fC;
        a_matTurn(0, 0) = fC + fT * fNX * fNX;
        a_matTurn(0, 1) = fT * fNX * fNY - fNZ * fS;
        a_matTurn(0, 2) = fT * fNX * fNZ + fNY * fS;
        a_matTurn(1, 0) = fT * fNX * fNY + fNZ * fS;
        a_matTurn(1, 1) = fC + fT * fNY * fNY;
        a_matTurn(1, 2) = fT * fNY * fNZ - fNX * fS;
        a_matTurn(2, 0) = fT * fNX * fNZ - fNY * fS;
        a_matTurn(2, 1) = fT * fNY * fNZ + fNX * fS;
        a_matTurn(2, 2) = fC + fT * fNZ * fNZ;
    }

    // One texture cell: left, top, right, bottom.
    struct SParticleCell
    {
        TSF32 m_fLeft   = 0.0f;
        TSF32 m_fTop    = 0.0f;
        TSF32 m_fRight  = 1.0f;
        TSF32 m_fBottom = 1.0f;
    };

#if defined(__SSE2__)
    // A quad's four vertices from its corners and corner normals held lane
    // by lane (lane c the corner c of each axis): each vertex is three
    // stores of four lanes, position and the normal's x, the normal's y and
    // z with the two colours, the texture coordinates of its side of the
    // two cells.
    inline void StoreParticleQuadWide(eCParticle_PS::SVertex * a_pQuad, __m128 const (&a_avecCorners)[3],
                                      __m128 const (&a_avecNormals)[3], TSU32 a_u32Data, TSU32 a_u32Color,
                                      SParticleCell const & a_CellA, SParticleCell const & a_CellB)
    {
        __m128 vecFirst0 = a_avecCorners[0], vecFirst1 = a_avecCorners[1], vecFirst2 = a_avecCorners[2],
               vecFirst3 = a_avecNormals[0];
        _MM_TRANSPOSE4_PS(vecFirst0, vecFirst1, vecFirst2, vecFirst3);
        __m128 vecSecond0 = a_avecNormals[1], vecSecond1 = a_avecNormals[2],
               vecSecond2 = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(a_u32Data))),
               vecSecond3 = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(a_u32Color)));
        _MM_TRANSPOSE4_PS(vecSecond0, vecSecond1, vecSecond2, vecSecond3);
        __m128 const vecA = _mm_setr_ps(a_CellA.m_fLeft, a_CellA.m_fTop, a_CellA.m_fRight, a_CellA.m_fBottom);
        __m128 const vecB = _mm_setr_ps(a_CellB.m_fLeft, a_CellB.m_fTop, a_CellB.m_fRight, a_CellB.m_fBottom);
        // Top left, bottom left, bottom right, top right.
        __m128 const avecCells[4] = {
            _mm_shuffle_ps(vecA, vecB, _MM_SHUFFLE(1, 0, 1, 0)), _mm_shuffle_ps(vecA, vecB, _MM_SHUFFLE(3, 0, 3, 0)),
            _mm_shuffle_ps(vecA, vecB, _MM_SHUFFLE(3, 2, 3, 2)), _mm_shuffle_ps(vecA, vecB, _MM_SHUFFLE(1, 2, 1, 2))};
        __m128 const avecFirst[4]  = {vecFirst0, vecFirst1, vecFirst2, vecFirst3};
        __m128 const avecSecond[4] = {vecSecond0, vecSecond1, vecSecond2, vecSecond3};
        for (TSI32 c = 0; c < 4; ++c)
        {
            float * const pOut = reinterpret_cast<float *>(a_pQuad + c);
            _mm_storeu_ps(pOut, avecFirst[c]);
            _mm_storeu_ps(pOut + 4, avecSecond[c]);
            _mm_storeu_ps(pOut + 8, avecCells[c]);
        }
    }
#endif
} // namespace

// --- context, material, image ---------------------------------------------------------------

eCRenderContext * eCParticle_PS::CreateRenderContext()
{
    eCParticleRenderContext * pContext = new eCParticleRenderContext;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

bool eCParticle_PS::CreateMaterial()
{
    if (m_pMaterialResource)
        return true;
    eCMaterialResource2 * pResource = nullptr;
    if (!m_strMaterial.IsEmpty())
    {
        pResource           = eCResource2::GetMaterial(m_strMaterial);
        m_pParticleMaterial = nullptr;
    }
    if (!pResource || !pResource->Exists())
    {
        pResource = nullptr;
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        {
            eCParticleModule::SCreateParticleMaterial Request;
            Request.m_bBlendBetweenSubdivisions = m_bBlendBetweenSubdivisions ? TSTrue : TSFalse;
            m_pParticleMaterial                 = pModule->CreateParticleMaterial(Request);
            pResource                           = m_pParticleMaterial ? m_pParticleMaterial->GetMaterial() : nullptr;
        }
    }
    m_pMaterialResource = pResource;
    return true;
}

bool eCParticle_PS::CreateImage()
{
    if (!m_pImage && !m_strTexture.IsEmpty())
        m_pImage = eCResource2::GetImage(m_strTexture);
    return true;
}

// --- device objects ---------------------------------------------------------------------------

void eCParticle_PS::ReleaseVisual()
{
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AttachVertexDecl(nullptr);
    }
    ReleaseParticleObject(m_pVisual);
}

void eCParticle_PS::ResetBuffers()
{
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AccessDrawCallDescription().m_u32PrimitiveCount = 0;
    }
    ReleaseParticleObject(m_pVertexData);
    ReleaseParticleObject(m_pIndexData);
    // The next draw writes the new buffers, whatever the frame.
    m_u32LastRenderedFrame = 0;
}

bool eCParticle_PS::CreateVisual()
{
    if (m_pVisual)
        return true;
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, ParticleDcl_Float3, 0, ParticleUse_Position, 0},
                                                        {0, 12, ParticleDcl_Float3, 0, ParticleUse_Normal, 0},
                                                        {0, 24, ParticleDcl_Colour, 0, ParticleUse_Colour, 0},
                                                        {0, 28, ParticleDcl_Colour, 0, ParticleUse_Colour, 1},
                                                        {0, 32, ParticleDcl_Float2, 0, ParticleUse_TexCoord, 0},
                                                        {0, 40, ParticleDcl_Float2, 0, ParticleUse_TexCoord, 1},
                                                        g_EndDclElement};
    eCGfxVertexDecl *                  pDecl         = new eCGfxVertexDecl;
    if (pDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseParticleObject(pDecl);
        return false;
    }
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        ReleaseParticleObject(m_pVisual);
        ReleaseParticleObject(pDecl);
        return false;
    }
    // The visual keeps its own reference on the declaration.
    m_pVisual->AttachVertexDecl(pDecl);
    ReleaseParticleObject(pDecl);
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = 1;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32PrimitiveCount = 0;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = 0;
    DrawCall.m_u32StartIndex     = 0;
    DrawCall.m_iBaseVertexIndex  = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);
    return true;
}

bool eCParticle_PS::CreateVertices()
{
    if (!CreateVisual())
        return false;
    if (m_pVertexData)
        return true;
    TSU32 const u32Capacity = static_cast<TSU32>(std::min(m_iCapacity, ms_iMaxParticles));
    if (u32Capacity == 0)
        return false;

    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = u32Capacity * 6 * static_cast<TSU32>(sizeof(TSU16));
    IndexDesc.m_u32Usage  = ms_u32BufferUsage;
    IndexDesc.m_u32Format = ms_u32IndexFormat;
    IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    IndexDesc.m_pcLabel   = g_pcParticleBufferLabel;
    m_pIndexData          = new eCGfxIndexData;
    TSU8 * pBytes         = nullptr;
    if (m_pIndexData->Create(IndexDesc) != bEResult_Ok || m_pIndexData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok ||
        !pBytes)
    {
        ReleaseParticleObject(m_pIndexData);
        return false;
    }
    TSU16 * pIndices = reinterpret_cast<TSU16 *>(pBytes);
    for (TSU32 j = 0; j < u32Capacity; ++j)
    {
        TSU16 const u16Base = static_cast<TSU16>(4 * j);
        *pIndices++         = u16Base;
        *pIndices++         = static_cast<TSU16>(u16Base + 1);
        *pIndices++         = static_cast<TSU16>(u16Base + 2);
        *pIndices++         = u16Base;
        *pIndices++         = static_cast<TSU16>(u16Base + 2);
        *pIndices++         = static_cast<TSU16>(u16Base + 3);
    }
    m_pIndexData->UnlockBuffer();

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = u32Capacity * 4 * ms_u32VertexStride;
    VertexDesc.m_u32Usage  = ms_u32BufferUsage;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    VertexDesc.m_u32Stride = ms_u32VertexStride;
    VertexDesc.m_pcLabel   = g_pcParticleBufferLabel;
    m_pVertexData          = new eCGfxVertexData;
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok)
    {
        ReleaseParticleObject(m_pVertexData);
        ReleaseParticleObject(m_pIndexData);
        return false;
    }
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->SetStreamStride(0, ms_u32VertexStride);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    DrawCall.m_u32VertexCount                 = 4 * u32Capacity;
    DrawCall.m_u32MinVertexIndex              = 0;
    DrawCall.m_u32StartIndex                  = 0;
    DrawCall.m_iBaseVertexIndex               = 0;
    DrawCall.m_u32PrimitiveCount              = 0;
    return true;
}

TSU32 eCParticle_PS::GetPrimitiveCount() const
{
    if (!m_pVisual)
        return 0;
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    m_pVisual->GetDrawCallDescription(DrawCall);
    return DrawCall.m_u32PrimitiveCount;
}

// --- the draw -----------------------------------------------------------------------------------

void eCParticle_PS::Render(TSF32 a_fAlpha)
{
    TSU32 const        u32Start = bCTimer::GetTimeStamp();
    eCParticleModule * pModule  = eCParticleModule::GetInstance();
    eCParticle_PS *    pMaster  = nullptr;
    if (m_bInstanced)
    {
        pMaster = pModule ? pModule->GetMasterInstance(this) : nullptr;
        if (!pMaster)
            return;
    }
    else if (m_arrParticles.empty())
        OnProcess();
    m_fUnseenTime = 0.0f;
    RenderVertices(a_fAlpha, pMaster);
    if (pModule)
        pModule->AddProfileTicksRender(bCTimer::GetTimeStamp() - u32Start);
}

bool eCParticle_PS::RenderVertices(TSF32 a_fAlpha, eCParticle_PS * a_pMaster)
{
    bool const bOwn = !a_pMaster || a_pMaster == this;
    if (!bOwn && !m_bEnabled)
        return true;
    eCParticle_PS & Simulating = bOwn ? *this : *a_pMaster;
    if (!Simulating.UpdateVertices())
        return false;
    if (!eCGfxAdmin::GetInstance())
        return false;

    eCGeometryEntity const * pEntity   = GetGeometryEntity();
    eCGeometryEntity const * pMaster   = bOwn ? pEntity : a_pMaster->GetGeometryEntity();
    bCMatrix const &         matOwn    = pEntity ? pEntity->GetWorldMatrix() : bCMatrix::GetIdentity();
    bCMatrix const &         matMaster = pMaster ? pMaster->GetWorldMatrix() : bCMatrix::GetIdentity();
    bCMatrix                 matWorld;
    if (m_enuCoordinateSystem == eECoordinateSystem_Relative)
    {
        matWorld = bOwn ? matOwn : matMaster;
        if (!bOwn)
            matWorld.AccessTranslation() = matOwn.GetTranslation();
    }
    else
    {
        matWorld.SetIdentity();
        if (!bOwn)
            matWorld.AccessTranslation() = matOwn.GetTranslation() - matMaster.GetTranslation();
    }
    if (!Simulating.ApplyRenderStates(a_fAlpha, matWorld))
        return false;
    eCGeometryEntity * pMutable = GetGeometryEntity();
    Simulating.RenderPasses(pMutable ? pMutable->GetFrustumElementItem().GetIlluminationPS() : nullptr);
    return true;
}

bool eCParticle_PS::UpdateVertices()
{
    TSU32 const u32Frame = eCTimer::GetInstance().GetMasterFrameCounter();
    if (u32Frame == m_u32LastRenderedFrame && m_pVertexData)
        return true;
    m_u32LastRenderedFrame = u32Frame;
    DepthSortParticles();
    if (!CreateVertices())
        return false;
    eCGfxAdmin *  pAdmin  = eCGfxAdmin::GetInstance();
    eCGfxCamera * pCamera = nullptr;
    if (!pAdmin || pAdmin->GetAccessToMixer().GetActiveCamera(pCamera) != bEResult_Ok || !pCamera)
        return false;
    eCGeometryEntity const * pEntity  = GetGeometryEntity();
    bCMatrix const &         matWorld = pEntity ? pEntity->GetWorldMatrix() : bCMatrix::GetIdentity();
    bCMatrix const           matCamera(pCamera->GetViewMatrix().GetInverted());

    TSU8 * pBytes = nullptr;
    if (m_pVertexData->LockBuffer(0, 0, ms_u32LockDiscard, &pBytes) != bEResult_Ok || !pBytes)
        return false;
    TSF32 fTexelU = 0.0f;
    TSF32 fTexelV = 0.0f;
    if (CreateImage() && m_pImage)
    {
        TSI32 const iWidth  = m_pImage->GetWidth();
        TSI32 const iHeight = m_pImage->GetHeight();
        if (iWidth > 0 && iHeight > 0)
        {
            fTexelU = 1.0f / static_cast<TSF32>(iWidth);
            fTexelV = 1.0f / static_cast<TSF32>(iHeight);
        }
    }
    TSI32 const iQuads = WriteQuads(reinterpret_cast<SVertex *>(pBytes), std::min(m_iCapacity, ms_iMaxParticles),
                                    matWorld, matCamera, fTexelU, fTexelV);
    m_pVertexData->UnlockBuffer();
    m_pVisual->AccessDrawCallDescription().m_u32PrimitiveCount = 2 * static_cast<TSU32>(iQuads);
    return iQuads > 0;
}

TSI32 eCParticle_PS::WriteQuads(SVertex * a_pVertices, TSI32 a_iMaxQuads, bCMatrix const & a_matWorld,
                                bCMatrix const & a_matCamera, TSF32 a_fTexelU, TSF32 a_fTexelV) const
{
    bool const       bRelative    = m_enuCoordinateSystem == eECoordinateSystem_Relative;
    bool const       bEntity      = m_enuUseRotationFrom == eERotationFrom_Entity;
    bCVector const & vecEye       = a_matCamera.GetTranslation();
    bCVector const & vecWorld     = a_matWorld.GetTranslation();
    bCVector const   vecOrigin    = bRelative ? bCVector(0.0f, 0.0f, 0.0f) : vecWorld;
    bCVector const   vecStretchTo = bRelative ? bCVector(0.0f, 0.0f, 0.0f) : vecWorld;
    bCMatrix         matToEmitter;
    if (bRelative)
    {
        matToEmitter                     = a_matWorld.GetInverted();
        matToEmitter.AccessTranslation() = bCVector(0.0f, 0.0f, 0.0f);
    }
    // Subdivisions below 0 count as 0; a grid is at most ms_iMaxCellsPerAxis
    // cells wide or high, so that no cell count leaves the integers.
    auto const CellsAlong = [](TSI32 a_iSubdivisions)
    { return a_iSubdivisions <= 0 ? 1 : std::min(a_iSubdivisions, ms_iMaxCellsPerAxis - 1) + 1; };
    TSI32 const    iColumns = CellsAlong(m_iNumUSubdivisions);
    TSI32 const    iRows    = CellsAlong(m_iNumVSubdivisions);
    bool const     bCells   = iColumns > 1 || iRows > 1;
    TSF32 const    fCellW   = 1.0f / static_cast<TSF32>(iColumns);
    TSF32 const    fCellH   = 1.0f / static_cast<TSF32>(iRows);
    bCVector const vecPivot = m_vecRelativeSpinPivot;
#if defined(__SSE2__)
    // The pivot's factors of the right and up halves for the four corners.
    __m128 const vecPivotX =
        _mm_setr_ps(vecPivot.GetX() - 1.0f, vecPivot.GetX() - 1.0f, vecPivot.GetX() + 1.0f, vecPivot.GetX() + 1.0f);
    __m128 const vecPivotY =
        _mm_setr_ps(vecPivot.GetY() + 1.0f, vecPivot.GetY() - 1.0f, vecPivot.GetY() - 1.0f, vecPivot.GetY() + 1.0f);
#endif
    TSI32 const iFacing = m_enuFacingDirection;
    TSI32 const iLight  = m_enuLightingStyle;

    // Camera-facing and specified-normal quads share one frame: made once.
    bool const bMovingAxes = iFacing == eEFacingDirection_AlongMovementFacingCamera ||
                             iFacing == eEFacingDirection_AlongMovementFacingNormal ||
                             iFacing == eEFacingDirection_PerpendicularToMovement;
    auto MakeAxes =
        [&](bCVector const & a_vecVelocity, bCVector & a_vecRight, bCVector & a_vecUp, bCVector & a_vecNormal)
    {
        switch (iFacing)
        {
        case eEFacingDirection_AlongMovementFacingCamera:
            a_vecNormal = a_matCamera.GetZAxis();
            a_vecUp     = a_vecVelocity;
            a_vecRight  = bCVector::CrossProduct(a_vecUp, a_vecNormal);
            a_vecUp     = bCVector::CrossProduct(a_vecNormal, a_vecRight);
            break;
        case eEFacingDirection_SpecifiedNormal:
            a_vecNormal = bEntity ? m_vecProjectionNormal.GetTransformedDirection(a_matWorld) : m_vecProjectionNormal;
            AxesAroundNormal(a_vecNormal, a_vecRight, a_vecUp);
            break;
        case eEFacingDirection_AlongMovementFacingNormal:
            a_vecNormal =
                -(bEntity ? m_vecProjectionNormal.GetTransformedDirection(a_matWorld) : m_vecProjectionNormal);
            a_vecUp    = a_vecVelocity;
            a_vecRight = bCVector::CrossProduct(a_vecUp, a_vecNormal);
            a_vecUp    = bCVector::CrossProduct(a_vecNormal, a_vecRight);
            break;
        case eEFacingDirection_PerpendicularToMovement:
            a_vecNormal = bEntity ? a_vecVelocity.GetTransformedDirection(a_matWorld) : a_vecVelocity;
            AxesAroundNormal(a_vecNormal, a_vecRight, a_vecUp);
            break;
        default:
            a_vecRight  = a_matCamera.GetXAxis();
            a_vecUp     = a_matCamera.GetYAxis();
            a_vecNormal = a_matCamera.GetZAxis();
            break;
        }
        if (bRelative)
        {
            a_vecRight  = a_vecRight.GetTransformedDirection(matToEmitter);
            a_vecUp     = a_vecUp.GetTransformedDirection(matToEmitter);
            a_vecNormal = a_vecNormal.GetTransformedDirection(matToEmitter);
        }
        a_vecRight.Normalize();
        a_vecUp.Normalize();
        a_vecNormal.Normalize();
    };
    bCVector vecFixedRight;
    bCVector vecFixedUp;
    bCVector vecFixedNormal;
    if (!bMovingAxes)
        MakeAxes(bCVector(0.0f, 0.0f, 0.0f), vecFixedRight, vecFixedUp, vecFixedNormal);
    // Flat and disabled lighting replace the corner normals by the quad's.
    bool const bOwnCornerNormals =
        iLight != eELightingStyle_Disabled && iLight != eELightingStyle_Flat && iLight != eELightingStyle_System;

    auto CellOf = [&](TSI32 a_iCell, SParticleCell & a_Cell)
    {
        TSI32 const iColumn = m_bSubdivisionRowMajor ? a_iCell % iColumns : a_iCell / iRows;
        TSI32 const iRow    = m_bSubdivisionRowMajor ? a_iCell / iColumns : a_iCell % iRows;
        a_Cell.m_fLeft      = static_cast<TSF32>(iColumn) * fCellW;
        a_Cell.m_fRight     = static_cast<TSF32>(iColumn + 1) * fCellW;
        a_Cell.m_fTop       = static_cast<TSF32>(iRow) * fCellH;
        a_Cell.m_fBottom    = static_cast<TSF32>(iRow + 1) * fCellH;
    };
    // The cells of a grid of reasonable size are made once; a frame beyond
    // them (or a grid too large for the table) is mapped on its own.
    TSI64 const                iGridCells = static_cast<TSI64>(iColumns) * static_cast<TSI64>(iRows);
    std::vector<SParticleCell> arrCells(bCells && iGridCells <= 1024 ? static_cast<size_t>(iGridCells) : 0);
    for (size_t c = 0; c < arrCells.size(); ++c)
        CellOf(static_cast<TSI32>(c), arrCells[c]);
    auto CellAt = [&](TSI32 a_iCell, SParticleCell & a_Cell)
    {
        if (static_cast<size_t>(a_iCell) < arrCells.size())
            a_Cell = arrCells[static_cast<size_t>(a_iCell)];
        else
            CellOf(a_iCell, a_Cell);
    };
    auto FindCell = [&](TSF32 a_fCell, SParticleCell & a_Cell)
    {
        // NaN, negative and huge frames stay inside the integers.
        CellAt(!(a_fCell > 0.0f) ? 0 : (a_fCell >= 1e9f ? 1000000000 : static_cast<TSI32>(a_fCell)), a_Cell);
    };

    // The particles go in blocks: a first pass finds a block's drawn
    // particles with their distances to the eye, relative ages and the
    // sine and cosine of their spin about the normal, whose square roots,
    // divisions and calls then overlap from one particle to the next (in
    // one pass each particle waited on its own); the second makes their
    // quads. Each value is the same operation on the same operands as in
    // one pass.
    constexpr TSI32 iBlock = 64;
    TSI32           aiBlock[iBlock];
    TSF32           afSquare[iBlock];
    TSF32           afLength[iBlock];
    TSF32           afRelative[iBlock];
    TSF32           afSpinSin[iBlock] = {};
    TSF32           afSpinCos[iBlock] = {};
#if defined(__SSE2__)
    // A quad with the fixed normal, not carried by the entity and turned
    // about its normal at most, takes its facing dot, and that turn's
    // matrix and turned normal, from the first pass, four particles at
    // once; the normalised axis of that turn is made once, as
    // ParticleTurnMatrix makes it.
    bool const bLaneNormals = !bMovingAxes && !bEntity;
    TSF32      afLaneDot[iBlock];
    TSF32      aafLaneNormal[3][iBlock];
    TSF32      aafLaneTurn[9][iBlock];
    bCVector   vecLaneAxis(vecFixedNormal);
    vecLaneAxis.Normalize();
#endif
    SParticleTurnAxis TurnAxis;
    TSI32             iQuads  = 0;
    TSI32 const       iStored = static_cast<TSI32>(m_arrParticles.size());
    // The way to the eye from a particle's place in the world.
    auto const ToEye = [&](SParticle const & a_Particle)
    {
        bCVector const vecAt = bRelative ? a_Particle.m_vecPosition + vecWorld : a_Particle.m_vecPosition;
        return vecEye - vecAt;
    };
    TSI32 iNext = 0;
    while (iNext < iStored && iQuads < a_iMaxQuads)
    {
        TSI32 const iRoom  = std::min(iBlock, a_iMaxQuads - iQuads);
        TSI32       iFound = 0;
        for (; iNext < iStored && iFound < iRoom; ++iNext)
        {
            SParticle const & Particle = m_arrParticles[iNext];
            if (Particle.IsDead() || !Particle.IsVisible())
                continue;
            aiBlock[iFound]   = iNext;
            TSF32 const fSpin = Particle.m_vecSpinAngles.GetZ();
            // The library's sine and cosine in one call, straight into the
            // block's slots.
            if (fSpin != 0.0f)
                sincosf(fSpin, &afSpinSin[iFound], &afSpinCos[iFound]);
            ++iFound;
        }
#if defined(__SSE2__)
        // The distances, relative ages and, for the quads whose normal is
        // the fixed one, the facing dots of four particles at once: the
        // same operations in each lane as the scalar code below, the square
        // roots and divisions four to an instruction. A last group short of
        // four repeats its last particle in the lanes beyond the block.
        for (TSI32 b = 0; b < iFound; b += 4)
        {
            __m128 avecAt[4];
            __m128 avecLife[4];
            TSF32  afLaneSpin[4];
            for (TSI32 l = 0; l < 4; ++l)
            {
                SParticle const & Particle = m_arrParticles[aiBlock[std::min(b + l, iFound - 1)]];
                // The position's three floats and the velocity's first.
                avecAt[l]     = _mm_loadu_ps(&Particle.m_vecPosition[0]);
                avecLife[l]   = _mm_setr_ps(Particle.m_fAge, Particle.m_fLifetime, 0.0f, 0.0f);
                afLaneSpin[l] = Particle.m_vecSpinAngles.GetZ();
            }
            _MM_TRANSPOSE4_PS(avecAt[0], avecAt[1], avecAt[2], avecAt[3]);
            _MM_TRANSPOSE4_PS(avecLife[0], avecLife[1], avecLife[2], avecLife[3]);
            __m128 avecToEye[3];
            for (TSI32 k = 0; k < 3; ++k)
            {
                __m128 const vecAt = bRelative ? _mm_add_ps(avecAt[k], _mm_set1_ps(vecWorld[k])) : avecAt[k];
                avecToEye[k]       = _mm_sub_ps(_mm_set1_ps(vecEye[k]), vecAt);
            }
            __m128 const vecSquare =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(avecToEye[0], avecToEye[0]), _mm_mul_ps(avecToEye[1], avecToEye[1])),
                           _mm_mul_ps(avecToEye[2], avecToEye[2]));
            __m128 const vecNear   = _mm_cmpgt_ps(vecSquare, _mm_setzero_ps());
            __m128 const vecLength = _mm_and_ps(vecNear, _mm_sqrt_ps(vecSquare));
            __m128 const vecLived  = _mm_cmpneq_ps(avecLife[1], _mm_setzero_ps());
            _mm_storeu_ps(&afSquare[b], vecSquare);
            _mm_storeu_ps(&afLength[b], vecLength);
            _mm_storeu_ps(&afRelative[b], _mm_and_ps(vecLived, _mm_div_ps(avecLife[0], avecLife[1])));
            if (bLaneNormals)
            {
                __m128 const vecNX = _mm_set1_ps(vecFixedNormal[0]);
                __m128 const vecNY = _mm_set1_ps(vecFixedNormal[1]);
                __m128 const vecNZ = _mm_set1_ps(vecFixedNormal[2]);
                __m128 vecDot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(avecToEye[0], vecNX), _mm_mul_ps(avecToEye[1], vecNY)),
                                           _mm_mul_ps(avecToEye[2], vecNZ));
                // The turn about the normal as ParticleTurnMatrix makes it and
                // the normal turned as TurnedParticleVector turns it, in the
                // lanes whose particle spins about the normal (when one of
                // the four does); the others keep the fixed normal.
                __m128 const vecTurned = _mm_cmpneq_ps(
                    _mm_setr_ps(afLaneSpin[0], afLaneSpin[1], afLaneSpin[2], afLaneSpin[3]), _mm_setzero_ps());
                if (_mm_movemask_ps(vecTurned) != 0)
                {
                    // The slots of a particle that does not spin hold an
                    // earlier sine and cosine, or zeros: their lanes are not
                    // taken.
                    __m128 const vecS        = _mm_loadu_ps(&afSpinSin[b]);
                    __m128 const vecC        = _mm_loadu_ps(&afSpinCos[b]);
                    __m128 const vecT        = _mm_sub_ps(_mm_set1_ps(1.0f), vecC);
                    __m128 const vecAX       = _mm_set1_ps(vecLaneAxis[0]);
                    __m128 const vecAY       = _mm_set1_ps(vecLaneAxis[1]);
                    __m128 const vecAZ       = _mm_set1_ps(vecLaneAxis[2]);
                    __m128 const vecTX       = _mm_mul_ps(vecT, vecAX);
                    __m128 const vecTY       = _mm_mul_ps(vecT, vecAY);
                    __m128 const vecTZ       = _mm_mul_ps(vecT, vecAZ);
                    __m128 const avecTurn[9] = {_mm_add_ps(vecC, _mm_mul_ps(vecTX, vecAX)),
                                                _mm_sub_ps(_mm_mul_ps(vecTX, vecAY), _mm_mul_ps(vecAZ, vecS)),
                                                _mm_add_ps(_mm_mul_ps(vecTX, vecAZ), _mm_mul_ps(vecAY, vecS)),
                                                _mm_add_ps(_mm_mul_ps(vecTX, vecAY), _mm_mul_ps(vecAZ, vecS)),
                                                _mm_add_ps(vecC, _mm_mul_ps(vecTY, vecAY)),
                                                _mm_sub_ps(_mm_mul_ps(vecTY, vecAZ), _mm_mul_ps(vecAX, vecS)),
                                                _mm_sub_ps(_mm_mul_ps(vecTX, vecAZ), _mm_mul_ps(vecAY, vecS)),
                                                _mm_add_ps(_mm_mul_ps(vecTY, vecAZ), _mm_mul_ps(vecAX, vecS)),
                                                _mm_add_ps(vecC, _mm_mul_ps(vecTZ, vecAZ))};
                    for (TSI32 m = 0; m < 9; ++m)
                        _mm_storeu_ps(&aafLaneTurn[m][b], avecTurn[m]);
                    __m128 avecNormal[3];
                    for (TSI32 k = 0; k < 3; ++k)
                    {
                        avecNormal[k] =
                            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vecNX, avecTurn[k]), _mm_mul_ps(vecNY, avecTurn[3 + k])),
                                       _mm_mul_ps(vecNZ, avecTurn[6 + k]));
                        _mm_storeu_ps(&aafLaneNormal[k][b], avecNormal[k]);
                    }
                    __m128 const vecTurnedDot = _mm_add_ps(
                        _mm_add_ps(_mm_mul_ps(avecToEye[0], avecNormal[0]), _mm_mul_ps(avecToEye[1], avecNormal[1])),
                        _mm_mul_ps(avecToEye[2], avecNormal[2]));
                    vecDot = _mm_or_ps(_mm_and_ps(vecTurned, vecTurnedDot), _mm_andnot_ps(vecTurned, vecDot));
                }
                _mm_storeu_ps(&afLaneDot[b], _mm_and_ps(vecNear, _mm_div_ps(vecDot, vecLength)));
            }
        }
#else
        for (TSI32 b = 0; b < iFound; ++b)
        {
            SParticle const & Particle = m_arrParticles[aiBlock[b]];
            TSF32 const       fSquare  = ToEye(Particle).GetSquareMagnitude();
            afSquare[b]                = fSquare;
            afLength[b]                = fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
            afRelative[b]              = Particle.m_fLifetime != 0.0f ? Particle.m_fAge / Particle.m_fLifetime : 0.0f;
        }
#endif
        for (TSI32 b = 0; b < iFound; ++b)
        {
            SParticle const & Particle  = m_arrParticles[aiBlock[b]];
            bCVector          vecRight  = vecFixedRight;
            bCVector          vecUp     = vecFixedUp;
            bCVector          vecNormal = vecFixedNormal;
            if (bMovingAxes)
                MakeAxes(Particle.m_vecVelocity * Particle.m_vecVelocityFactor, vecRight, vecUp, vecNormal);

            bCVector const vecHalf = Particle.m_vecStartSize * 0.5f * Particle.m_vecSizeFactor * m_fGlobalScale;
            bCVector const vecR    = vecRight * vecHalf.GetX();
            bCVector const vecU    = vecUp * vecHalf.GetY();

            // The facing dot, and the normal turned to the eye by its sign
            // bits, without a branch: the side a particle shows falls either
            // way from one to the next. Read in place unless carried: a copy
            // of the normal here stalled each particle on a store that its
            // wide reload could not forward.
            auto const FaceTheEye = [&]()
            {
                bCVector         vecCarried;
                bCVector const & vecFacing =
                    bEntity ? (vecCarried = vecNormal.GetTransformedDirection(a_matWorld)) : vecNormal;
                TSF32 const fFacing =
                    afSquare[b] > 0.0f ? ToEye(Particle).GetDotProduct(vecFacing) / afLength[b] : 0.0f;
                TSU32 const u32Flip = fFacing < 0.0f ? 0x80000000u : 0u;
                vecNormal.SetVector(std::bit_cast<TSF32>(std::bit_cast<TSU32>(vecNormal.GetX()) ^ u32Flip),
                                    std::bit_cast<TSF32>(std::bit_cast<TSU32>(vecNormal.GetY()) ^ u32Flip),
                                    std::bit_cast<TSF32>(std::bit_cast<TSU32>(vecNormal.GetZ()) ^ u32Flip));
                return fFacing;
            };
            SParticleCell CellA;
            SParticleCell CellB;
            TSU32         u32Data  = 0;
            TSU32         u32Color = 0;
            // The cells of the frame, the blend between them and the two
            // packed colours.
            auto const CellsAndColours = [&](TSF32 a_fDot)
            {
                TSF32       fBlend = 0.0f;
                TSF32 const fFrame = Particle.m_fFrame;
                if (bCells && fFrame > 0.0f && fFrame < 1e9f)
                {
                    // A positive frame's truncation is its floor, and that
                    // of a frame below 1e9 holds in the integers and goes
                    // back to the float exactly; its ceiling is the next
                    // cell unless the frame is whole (a frame with a
                    // fraction lies below 2^23, where the floor plus one is
                    // exact). The same cells and blend as the floor's and
                    // the ceiling's below, without their roundings.
                    TSI32 const iFloor = static_cast<TSI32>(fFrame);
                    TSF32 const fFloor = static_cast<TSF32>(iFloor);
                    fBlend             = fFrame - fFloor;
                    CellAt(iFloor, CellA);
                    if (m_bBlendBetweenSubdivisions)
                        CellAt(fFrame != fFloor ? iFloor + 1 : iFloor, CellB);
                }
                else if (bCells)
                {
                    TSF32 const fFloor = std::floor(fFrame);
                    fBlend             = fFrame - fFloor;
                    FindCell(fFloor, CellA);
                    if (m_bBlendBetweenSubdivisions)
                        FindCell(std::ceil(fFrame), CellB);
                }
                CellA.m_fLeft += a_fTexelU;
                CellA.m_fTop += a_fTexelV;
                CellB.m_fLeft += a_fTexelU;
                CellB.m_fTop += a_fTexelV;
                u32Data =
                    PackParticleColor(afRelative[b], std::fabs(a_fDot), a_fDot > 0.0f ? a_fDot : 0.0f, 1.0f - fBlend);
                bCFloatAlphaColor const & Color = Particle.m_Color;
                bCFloatAlphaColor const & Fade  = Particle.m_FadeFactor;
                u32Color = PackParticleColor(Color.GetRed() * Fade.GetRed(), Color.GetGreen() * Fade.GetGreen(),
                                             Color.GetBlue() * Fade.GetBlue(), Color.GetAlpha() * Fade.GetAlpha());
            };
            SVertex * const  pQuad   = a_pVertices + 4 * iQuads;
            bCVector const & vecSpin = Particle.m_vecSpinAngles;
#if defined(__SSE2__)
            {
                // The quad is made lane by lane, lane c its corner c: the
                // same products and sums of each corner and corner normal
                // as the vector code below, four at once, its turns too.
                __m128 avecCorners[3];
                __m128 avecNormals[3];
                for (TSI32 k = 0; k < 3; ++k)
                {
                    TSF32 const fRight = vecRight[k];
                    TSF32 const fUp    = vecUp[k];
                    avecCorners[k]     = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(vecR[k]), vecPivotX),
                                                    _mm_mul_ps(_mm_set1_ps(vecU[k]), vecPivotY));
                    // Up - right, -right - up, right - up, and up + right
                    // as a sum (a difference with the negated right would
                    // carry the other sign on a NaN).
                    avecNormals[k] = _mm_setzero_ps();
                    if (bOwnCornerNormals)
                    {
                        __m128 const vecLeft  = _mm_setr_ps(fUp, -fRight, fRight, fUp);
                        __m128 const vecOther = _mm_setr_ps(fRight, fUp, fUp, fRight);
                        __m128 const vecDiffs = _mm_sub_ps(vecLeft, vecOther);
                        __m128 const vecSums  = _mm_add_ps(vecLeft, vecOther);
                        avecNormals[k] =
                            _mm_shuffle_ps(vecDiffs, _mm_shuffle_ps(vecDiffs, vecSums, _MM_SHUFFLE(3, 3, 2, 2)),
                                           _MM_SHUFFLE(2, 0, 1, 0));
                    }
                }
                // Each axis of the turned lanes as TurnedParticleVector
                // makes it: x by the row 0, plus y by the row 1, plus z by
                // the row 2.
                auto const TurnLanes = [](__m128(&a_avecLanes)[3], bCMatrix3 const & M)
                {
                    __m128 avecTurned[3];
                    for (TSI32 k = 0; k < 3; ++k)
                        avecTurned[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a_avecLanes[0], _mm_set1_ps(M(0, k))),
                                                              _mm_mul_ps(a_avecLanes[1], _mm_set1_ps(M(1, k)))),
                                                   _mm_mul_ps(a_avecLanes[2], _mm_set1_ps(M(2, k))));
                    for (TSI32 k = 0; k < 3; ++k)
                        a_avecLanes[k] = avecTurned[k];
                };
                auto const TurnWide = [&](bCVector const & a_vecAxis, TSF32 a_fSin, TSF32 a_fCos)
                {
                    bCMatrix3 matTurn;
                    ParticleTurnMatrix(a_vecAxis, a_fSin, a_fCos, TurnAxis, matTurn);
                    TurnLanes(avecCorners, matTurn);
                    if (bOwnCornerNormals)
                        TurnLanes(avecNormals, matTurn);
                    vecNormal = TurnedParticleVector(vecNormal, matTurn);
                };
                if (vecSpin.GetX() != 0.0f)
                    TurnWide(vecRight, std::sin(vecSpin.GetX()), std::cos(vecSpin.GetX()));
                if (vecSpin.GetY() != 0.0f)
                    TurnWide(vecUp, std::sin(vecSpin.GetY()), std::cos(vecSpin.GetY()));
                // From the turn about the normal on, the normal is held in
                // three values of its own through its turn, the facing dot
                // and the flip, the same operations as TurnWide's and
                // FaceTheEye's: written back and read again, the flip's
                // wide read of two of its stores waited for them to leave.
                TSF32      fNX = vecNormal.GetX(), fNY = vecNormal.GetY(), fNZ = vecNormal.GetZ();
                bool const bFromLanes = bLaneNormals && vecSpin.GetX() == 0.0f && vecSpin.GetY() == 0.0f;
                if (vecSpin.GetZ() != 0.0f)
                {
                    bCMatrix3 matTurn;
                    if (bFromLanes)
                        for (TSI32 m = 0; m < 9; ++m)
                            matTurn(m / 3, m % 3) = aafLaneTurn[m][b];
                    else
                        ParticleTurnMatrix(vecNormal, afSpinSin[b], afSpinCos[b], TurnAxis, matTurn);
                    TurnLanes(avecCorners, matTurn);
                    if (bOwnCornerNormals)
                        TurnLanes(avecNormals, matTurn);
                    if (!bFromLanes)
                    {
                        TSF32 const fX = fNX, fY = fNY, fZ = fNZ;
                        fNX = fX * matTurn(0, 0) + fY * matTurn(1, 0) + fZ * matTurn(2, 0);
                        fNY = fX * matTurn(0, 1) + fY * matTurn(1, 1) + fZ * matTurn(2, 1);
                        fNZ = fX * matTurn(0, 2) + fY * matTurn(1, 2) + fZ * matTurn(2, 2);
                    }
                }
                TSF32 fDot = 0.0f;
                if (bEntity)
                {
                    vecNormal.SetVector(fNX, fNY, fNZ);
                    fDot = FaceTheEye();
                    fNX  = vecNormal.GetX();
                    fNY  = vecNormal.GetY();
                    fNZ  = vecNormal.GetZ();
                }
                else
                {
                    bCVector const vecToEye = ToEye(Particle);
                    if (bFromLanes)
                    {
                        // The lanes' normal where it turned; the fixed one
                        // is in hand.
                        if (vecSpin.GetZ() != 0.0f)
                        {
                            fNX = aafLaneNormal[0][b];
                            fNY = aafLaneNormal[1][b];
                            fNZ = aafLaneNormal[2][b];
                        }
                        fDot = afLaneDot[b];
                    }
                    else
                        fDot =
                            afSquare[b] > 0.0f
                                ? (vecToEye.GetX() * fNX + vecToEye.GetY() * fNY + vecToEye.GetZ() * fNZ) / afLength[b]
                                : 0.0f;
                    TSU32 const u32Flip = fDot < 0.0f ? 0x80000000u : 0u;
                    fNX                 = std::bit_cast<TSF32>(std::bit_cast<TSU32>(fNX) ^ u32Flip);
                    fNY                 = std::bit_cast<TSF32>(std::bit_cast<TSU32>(fNY) ^ u32Flip);
                    fNZ                 = std::bit_cast<TSF32>(std::bit_cast<TSU32>(fNZ) ^ u32Flip);
                }
                auto const NormalAxis = [&](TSI32 a_iAxis) { return a_iAxis == 0 ? fNX : (a_iAxis == 1 ? fNY : fNZ); };
                for (TSI32 k = 0; k < 3; ++k)
                {
                    avecCorners[k] = _mm_add_ps(avecCorners[k], _mm_set1_ps(Particle.m_vecPosition[k]));
                    if (m_bStretchToEmitter)
                        avecCorners[k] = _mm_movelh_ps(avecCorners[k], _mm_set1_ps(vecStretchTo[k]));
                    switch (iLight)
                    {
                    case eELightingStyle_Disabled:
                    case eELightingStyle_Flat:
                        avecNormals[k] = _mm_set1_ps(NormalAxis(k));
                        break;
                    case eELightingStyle_Particle:
                        avecNormals[k] = _mm_add_ps(avecNormals[k], _mm_set1_ps(NormalAxis(k)));
                        break;
                    case eELightingStyle_System:
                        avecNormals[k] = _mm_set1_ps(Particle.m_vecPosition[k] - vecOrigin[k]);
                        break;
                    default:
                        break;
                    }
                }
                CellsAndColours(fDot);
                StoreParticleQuadWide(pQuad, avecCorners, avecNormals, u32Data, u32Color, CellA, CellB);
            }
#else
            // Top left, bottom left, bottom right, top right.
            bCVector arrCorners[4] = {vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() + 1.0f),
                                      vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                      vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                      vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() + 1.0f)};
            bCVector arrNormals[4] = {bCVector(0.0f), bCVector(0.0f), bCVector(0.0f), bCVector(0.0f)};
            if (bOwnCornerNormals)
            {
                arrNormals[0] = vecUp - vecRight;
                arrNormals[1] = -vecRight - vecUp;
                arrNormals[2] = vecRight - vecUp;
                arrNormals[3] = vecUp + vecRight;
            }

            auto Turn = [&](bCVector const & a_vecAxis, TSF32 a_fSin, TSF32 a_fCos)
            {
                bCMatrix3 matTurn;
                ParticleTurnMatrix(a_vecAxis, a_fSin, a_fCos, TurnAxis, matTurn);
                for (TSI32 c = 0; c < 4; ++c)
                {
                    arrCorners[c] = TurnedParticleVector(arrCorners[c], matTurn);
                    if (bOwnCornerNormals)
                        arrNormals[c] = TurnedParticleVector(arrNormals[c], matTurn);
                }
                vecNormal = TurnedParticleVector(vecNormal, matTurn);
            };
            if (vecSpin.GetX() != 0.0f)
                Turn(vecRight, std::sin(vecSpin.GetX()), std::cos(vecSpin.GetX()));
            if (vecSpin.GetY() != 0.0f)
                Turn(vecUp, std::sin(vecSpin.GetY()), std::cos(vecSpin.GetY()));
            if (vecSpin.GetZ() != 0.0f)
                Turn(vecNormal, afSpinSin[b], afSpinCos[b]);
            for (bCVector & vecCorner : arrCorners)
                vecCorner += Particle.m_vecPosition;

            TSF32 const fDot = FaceTheEye();
            switch (iLight)
            {
            case eELightingStyle_Disabled:
            case eELightingStyle_Flat:
            {
                // Component by component: a whole-vector copy went through a
                // stack temporary whose wide reload waited on its stores.
                TSF32 const fX = vecNormal.GetX();
                TSF32 const fY = vecNormal.GetY();
                TSF32 const fZ = vecNormal.GetZ();
                for (bCVector & vecCornerNormal : arrNormals)
                    vecCornerNormal.SetVector(fX, fY, fZ);
                break;
            }
            case eELightingStyle_Particle:
                for (bCVector & vecCornerNormal : arrNormals)
                    vecCornerNormal += vecNormal;
                break;
            case eELightingStyle_System:
                for (bCVector & vecCornerNormal : arrNormals)
                    vecCornerNormal = Particle.m_vecPosition - vecOrigin;
                break;
            default:
                break;
            }
            if (m_bStretchToEmitter)
            {
                arrCorners[2] = vecStretchTo;
                arrCorners[3] = vecStretchTo;
            }
            CellsAndColours(fDot);

            StoreParticleVertex(pQuad[0], arrCorners[0], arrNormals[0], u32Data, u32Color, CellA.m_fLeft, CellA.m_fTop,
                                CellB.m_fLeft, CellB.m_fTop);
            StoreParticleVertex(pQuad[1], arrCorners[1], arrNormals[1], u32Data, u32Color, CellA.m_fLeft,
                                CellA.m_fBottom, CellB.m_fLeft, CellB.m_fBottom);
            StoreParticleVertex(pQuad[2], arrCorners[2], arrNormals[2], u32Data, u32Color, CellA.m_fRight,
                                CellA.m_fBottom, CellB.m_fRight, CellB.m_fBottom);
            StoreParticleVertex(pQuad[3], arrCorners[3], arrNormals[3], u32Data, u32Color, CellA.m_fRight, CellA.m_fTop,
                                CellB.m_fRight, CellB.m_fTop);
#endif
            ++iQuads;
        }
    }
    return iQuads;
}

void eCParticle_PS::DepthSortParticles()
{
    eCCameraBase const * pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera)
        return;
    bCMatrix matView = pCamera->GetViewMatrix();
    if (m_enuCoordinateSystem == eECoordinateSystem_Relative)
        if (eCGeometryEntity const * pEntity = GetGeometryEntity())
            matView *= pEntity->GetWorldMatrix();
    DepthSortParticles(matView.GetColumn4(2));
}

void eCParticle_PS::DepthSortParticles(bCVector4 const & a_vecPlane)
{
    size_t const iCount = m_arrParticles.size();
    if (iCount < 2)
        return;
    // The keys once per record, sorted with their places; the records then
    // move once. The plane travels with the comparison, not in a static.
    std::vector<std::pair<TSF32, TSU32>> arrKeys(iCount);
    for (size_t i = 0; i < iCount; ++i)
    {
        bCVector const & vecAt = m_arrParticles[i].m_vecPosition;
        arrKeys[i].first =
            a_vecPlane[0] * vecAt.GetX() + a_vecPlane[1] * vecAt.GetY() + a_vecPlane[2] * vecAt.GetZ() + a_vecPlane[3];
        arrKeys[i].second = static_cast<TSU32>(i);
    }
    std::sort(arrKeys.begin(), arrKeys.end(),
              [](std::pair<TSF32, TSU32> const & a_Left, std::pair<TSF32, TSU32> const & a_Right)
              { return a_Left.first > a_Right.first; });
    std::vector<SParticle> arrSorted;
    arrSorted.reserve(m_arrParticles.capacity());
    for (std::pair<TSF32, TSU32> const & Key : arrKeys)
        arrSorted.push_back(m_arrParticles[Key.second]);
    m_arrParticles.swap(arrSorted);
}

eEShaderMaterialBlendMode eCParticle_PS::GetBlendModeFor(eETextureDrawStyle a_enuStyle, TSF32 a_fAlpha)
{
    switch (a_enuStyle)
    {
    case eETextureDrawStyle_AlphaBlend:
        return eEShaderMaterialBlendMode_AlphaBlend;
    case eETextureDrawStyle_Modulated:
        return eEShaderMaterialBlendMode_Modulate;
    case eETextureDrawStyle_Translucent:
        return eEShaderMaterialBlendMode_Translucent;
    case eETextureDrawStyle_AlphaModulate:
        return eEShaderMaterialBlendMode_AlphaModulate;
    case eETextureDrawStyle_Darken:
        return eEShaderMaterialBlendMode_Darken;
    case eETextureDrawStyle_Brighten:
        return eEShaderMaterialBlendMode_Brighten;
    case eETextureDrawStyle_Invisible:
        return eEShaderMaterialBlendMode_Invisible;
    default:
        return static_cast<double>(a_fAlpha) < ms_dOpaqueAlpha ? eEShaderMaterialBlendMode_AlphaBlend
                                                               : eEShaderMaterialBlendMode_Normal;
    }
}

bool eCParticle_PS::ApplyRenderStates(TSF32 a_fAlpha, bCMatrix const & a_matWorld)
{
    eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance();
    if (!pAdmin || !GetEntity() || !m_pVisual)
        return false;
    CreateMaterial();
    if (!m_pMaterialResource)
        return false;
    m_pMaterialResource->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pBase = m_pMaterialResource->GetShader();
    if (!pBase || !pBase->IsKindOf(&eCShaderParticle::GetThisType()))
        return false;
    eCShaderParticle & Shader = *static_cast<eCShaderParticle *>(pBase);
    if (m_pParticleMaterial)
    {
        CreateImage();
        m_pParticleMaterial->SetImage(m_pImage);
    }
    eETextureDrawStyle const enuStyle = m_enuDrawStyle;
    Shader.SetGlobalAlpha(a_fAlpha, 0);
    Shader.SetWorldMatrix(a_matWorld, 0);
    Shader.SetEnableFog(!m_bDisableFogging);
    Shader.SetBlendMode(GetBlendModeFor(enuStyle, a_fAlpha));
    TSU8 const u8Reference = m_bAlphaTest ? m_u8AlphaReference : static_cast<TSU8>(0);
    Shader.SetMaskReference(u8Reference);
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_None);
    m_pVisual->SetRenderMode(eCGfxShared::eERenderMode_Solid);
    m_pVisual->SetDepthTesting(m_bDepthTest ? eCGfxShared::eECmpFunc_LessEqual : eCGfxShared::eECmpFunc_Always);
    m_pVisual->SetDepthWrite(m_bDepthWrite ? eCGfxShared::eEWrite_On : eCGfxShared::eEWrite_Off);
    if (enuStyle != eETextureDrawStyle_AlphaBlend)
        pAdmin->GetAccessToMixer().SetMasterFogging(eCGfxShared::eEMasterFogging_Off);
    return true;
}

bool eCParticle_PS::RenderPasses(eCIlluminated_PS * a_pIlluminated)
{
    eCShaderBase * pShader = m_pMaterialResource ? m_pMaterialResource->GetShader() : nullptr;
    if (!pShader || !m_pVisual)
        return false;
    if (!eCShaderMaterialAdmin::GetInstance())
        return true;
    eSShaderMaterialIllumination * pIllumination = m_enuLightingStyle != eELightingStyle_Disabled && a_pIlluminated
                                                       ? &a_pIlluminated->GetShaderMaterialIllumination()
                                                       : nullptr;
    TSI32 const                    iPasses       = pShader->GetPasses(0, pIllumination, 0, false, 0);
    for (TSI32 i = 0; i < iPasses; ++i)
    {
        pShader->ExecutePass(i);
        m_pVisual->Execute();
    }
    return true;
}
