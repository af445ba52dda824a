#include "engine/components/gui/ts_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <emmintrin.h>

#include "bedrock/container/ts_containermemory.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "platform/d3d9/ts_d3dx9.h"

namespace
{
    typedef eCGfxShared G;

    constexpr TSU32 s_u32LockDiscard     = 0x2000;
    constexpr TSU32 s_u32LockNoOverwrite = 0x1000;
    constexpr TSU32 s_u32UsageDynamic    = 0x208; // dynamic, write-only
    constexpr TSU32 s_u32Index16         = 101;

    // Direct3D blend factors.
    constexpr TSI32 s_iZero        = 1;
    constexpr TSI32 s_iOne         = 2;
    constexpr TSI32 s_iSrcColor    = 3;
    constexpr TSI32 s_iSrcAlpha    = 5;
    constexpr TSI32 s_iInvSrcAlpha = 6;
    constexpr TSI32 s_iDestColor   = 9;

    char const s_acSpriteEffect[] =
        "float4x4 g_mWorldViewProj;\n"
        "texture g_texDiffuse : DIFFUSE;\n"
        "sampler2D g_samDiffuse = sampler_state\n"
        "{\n"
        "    Texture = <g_texDiffuse>;\n"
        "    AddressU = Clamp;\n"
        "    AddressV = Clamp;\n"
        "    MinFilter = Linear;\n"
        "    MagFilter = Linear;\n"
        "    MipFilter = Linear;\n"
        "};\n"
        "struct VS_OUTPUT\n"
        "{\n"
        "    float4 vPosition : POSITION;\n"
        "    float4 vColor : COLOR0;\n"
        "    float2 vTexCoord : TEXCOORD0;\n"
        "};\n"
        "VS_OUTPUT SpriteVS(float4 vPosition : POSITION, float4 vColor : COLOR0, float2 vTexCoord : TEXCOORD0)\n"
        "{\n"
        "    VS_OUTPUT Out;\n"
        "    Out.vPosition = mul(vPosition, g_mWorldViewProj);\n"
        "    Out.vColor = vColor;\n"
        "    Out.vTexCoord = vTexCoord;\n"
        "    return Out;\n"
        "}\n"
        "float4 SpritePS(float4 vColor : COLOR0, float2 vTexCoord : TEXCOORD0) : COLOR\n"
        "{\n"
        "    return vColor * tex2D(g_samDiffuse, vTexCoord);\n"
        "}\n"
        "technique Main\n"
        "{\n"
        "    pass p0\n"
        "    {\n"
        "        VertexShader = compile vs_2_0 SpriteVS();\n"
        "        PixelShader = compile ps_2_0 SpritePS();\n"
        "        AlphaRef = 0;\n"
        "        AlphaFunc = GreaterEqual;\n"
        "        AlphaTestEnable = false;\n"
        "        CullMode = None;\n"
        "        FogEnable = false;\n"
        "        ZEnable = false;\n"
        "    }\n"
        "}\n";

    template <class T> void Release(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    bool Ok(bEResult a_enuResult)
    {
        return a_enuResult == bEResult_Ok;
    }
} // namespace

// --- mesh --------------------------------------------------------------------------------------------

eCSpriteMesh::eCSpriteMesh() = default;

eCSpriteMesh::~eCSpriteMesh()
{
    Destroy();
}

bool eCSpriteMesh::Create(TSU32 a_u32Capacity)
{
    if (a_u32Capacity == m_u32Capacity && m_pVisual && m_pVertexData && m_pIndexData)
        return true;
    if (a_u32Capacity != m_u32Capacity)
    {
        // The buffers of another size go.
        OnLostDevice();
        m_u32Pending  = 0;
        m_u32Drawn    = 0;
        m_u32Capacity = a_u32Capacity;
    }
    return OnResetDevice();
}

bool eCSpriteMesh::CreateVisual()
{
    if (m_pVisual)
        return true;
    m_pVisual = new eCGfxVisual;
    if (Ok(m_pVisual->Create()))
        return true;
    Release(m_pVisual);
    return false;
}

bool eCSpriteMesh::CreateDelcaration()
{
    if (m_pDecl)
        return true;
    G::eSGfxDclElement const arrElements[] = {
        {0, 0, 2, 0, 0, 0},   // FLOAT3 position
        {0, 12, 4, 0, 10, 0}, // D3DCOLOR colour
        {0, 16, 1, 0, 5, 0},  // FLOAT2 texture coordinate
        g_EndDclElement,
    };
    m_pDecl = new eCGfxVertexDecl;
    if (Ok(m_pDecl->Create(arrElements)))
        return true;
    Release(m_pDecl);
    return false;
}

bool eCSpriteMesh::CreateIndexBuffer(TSU32 a_u32Capacity)
{
    if (m_pIndexData)
        return true;
    // Sprite indices are 16-bit: 4 vertices each must stay below 65536.
    if (a_u32Capacity == 0 || a_u32Capacity > 0x4000)
        return false;
    G::eSGfxIndexBufDesc Desc;
    Desc.m_u32Size   = a_u32Capacity * ms_u32SpriteIndices * 2;
    Desc.m_u32Usage  = s_u32UsageDynamic;
    Desc.m_u32Format = s_u32Index16;
    Desc.m_enuPool   = G::eEPoolType_Default;
    Desc.m_pcLabel   = "eCSpriteMesh::CreateIndexBuffer";
    m_pIndexData     = new eCGfxIndexData;
    TSU8 * pBytes    = nullptr;
    if (!Ok(m_pIndexData->Create(Desc)) ||
        !Ok(m_pIndexData->LockBuffer(0, Desc.m_u32Size, s_u32LockDiscard, &pBytes)) || !pBytes)
    {
        Release(m_pIndexData);
        return false;
    }
    for (TSU32 i = 0; i < a_u32Capacity; ++i)
    {
        TSU16 const u16Base                         = static_cast<TSU16>(i * ms_u32SpriteVertices);
        TSU16 const arrIndices[ms_u32SpriteIndices] = {
            u16Base, static_cast<TSU16>(u16Base + 2), static_cast<TSU16>(u16Base + 3),
            u16Base, static_cast<TSU16>(u16Base + 1), static_cast<TSU16>(u16Base + 2)};
        std::memcpy(pBytes + i * sizeof(arrIndices), arrIndices, sizeof(arrIndices));
    }
    m_pIndexData->UnlockBuffer();
    return true;
}

bool eCSpriteMesh::CreateVertexBuffer(TSU32 a_u32Capacity)
{
    if (m_pVertexData)
        return true;
    if (a_u32Capacity == 0 || a_u32Capacity > 0x4000)
        return false;
    G::eSGfxVertexBufDesc Desc;
    Desc.m_u32Size   = a_u32Capacity * ms_u32SpriteVertices * ms_u32VertexSize;
    Desc.m_u32Usage  = s_u32UsageDynamic;
    Desc.m_u32FVF    = 0;
    Desc.m_enuPool   = G::eEPoolType_Default;
    Desc.m_u32Stride = ms_u32VertexSize;
    Desc.m_pcLabel   = "eCSpriteMesh::CreateVertexBuffer";
    m_pVertexData    = new eCGfxVertexData;
    if (Ok(m_pVertexData->Create(Desc)))
        return true;
    Release(m_pVertexData);
    return false;
}

bool eCSpriteMesh::OnResetDevice()
{
    if (!CreateVisual() || !CreateDelcaration() || !CreateIndexBuffer(m_u32Capacity) ||
        !CreateVertexBuffer(m_u32Capacity))
        return false;
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->AttachVertexDecl(m_pDecl);
    m_pVisual->AttachVertexData(0, m_pVertexData);
    return true;
}

void eCSpriteMesh::OnLostDevice()
{
    if (m_pVisual)
    {
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AttachVertexData(0, nullptr);
    }
    Release(m_pIndexData);
    Release(m_pVertexData);
}

bool eCSpriteMesh::LockAppend(SVertex ** a_ppVertices, TSU32 a_u32Sprites)
{
    if (!a_ppVertices)
        return false;
    *a_ppVertices = nullptr;
    if (!m_pVertexData || a_u32Sprites > GetRoom())
        return false;
    TSU32 const u32Used  = m_u32Drawn + m_u32Pending;
    TSU32 const u32Bytes = ms_u32SpriteVertices * ms_u32VertexSize;
    TSU8 *      pBytes   = nullptr;
    if (!Ok(m_pVertexData->LockBuffer(u32Used * u32Bytes, a_u32Sprites * u32Bytes,
                                      u32Used ? s_u32LockNoOverwrite : s_u32LockDiscard, &pBytes)) ||
        !pBytes)
        return false;
    *a_ppVertices = reinterpret_cast<SVertex *>(pBytes);
    m_u32Pending += a_u32Sprites;
    return true;
}

bool eCSpriteMesh::Unlock()
{
    return m_pVertexData && Ok(m_pVertexData->UnlockBuffer());
}

void eCSpriteMesh::Reset()
{
    m_u32Pending = 0;
    m_u32Drawn   = 0;
}

bool eCSpriteMesh::Draw()
{
    return Draw(m_u32Pending);
}

bool eCSpriteMesh::Draw(TSU32 a_u32Sprites)
{
    if (!m_pVisual)
        return false;
    TSU32 const u32Sprites = std::min(a_u32Sprites, m_u32Pending);
    if (u32Sprites == 0)
        return true;
    G::eSGfxDrawCallDesc & Call = m_pVisual->AccessDrawCallDescription();
    Call.m_u32DrawKind          = 1;
    Call.m_enuPrimitiveType     = G::eEPrimitiveType_TriangleList;
    // The index buffer numbers each sprite's corners from the buffer's
    // start: a run is found by the base vertex alone, with the indices of
    // the buffer's first sprites. Starting at the run's own indices as well
    // would offset it twice, naming vertices outside the run, and the
    // device refuses such a draw: a frame's runs after its first were lost.
    Call.m_iBaseVertexIndex  = static_cast<TSI32>(m_u32Drawn * ms_u32SpriteVertices);
    Call.m_u32MinVertexIndex = 0;
    Call.m_u32VertexCount    = u32Sprites * ms_u32SpriteVertices;
    Call.m_u32StartIndex     = 0;
    Call.m_u32PrimitiveCount = u32Sprites * 2;
    Call.m_u32StartVertex    = 0;
    bool const bDrawn        = Ok(m_pVisual->Execute());
    m_u32Drawn += u32Sprites;
    m_u32Pending -= u32Sprites;
    return bDrawn;
}

void eCSpriteMesh::Destroy()
{
    OnLostDevice();
    if (m_pVisual)
        m_pVisual->AttachVertexDecl(nullptr);
    Release(m_pVisual);
    Release(m_pDecl);
    m_u32Pending  = 0;
    m_u32Drawn    = 0;
    m_u32Capacity = 0;
}

// --- effect ------------------------------------------------------------------------------------------

eCSpriteEffect::eCSpriteEffect() = default;

eCSpriteEffect::~eCSpriteEffect()
{
    Destroy();
}

char const * eCSpriteEffect::GetSource()
{
    return s_acSpriteEffect;
}

bool eCSpriteEffect::Create()
{
    if (m_pEffect)
        return true;
    m_pEffect = new eCGfxEffect;
    if (!Ok(m_pEffect->Create(s_acSpriteEffect, static_cast<TSU32>(sizeof(s_acSpriteEffect)))))
    {
        Release(m_pEffect);
        return false;
    }
    m_pWorldViewProj  = m_pEffect->GetParameterByName("g_mWorldViewProj");
    m_pDiffuseTexture = m_pEffect->GetParameterByName("g_texDiffuse");
    return true;
}

bool eCSpriteEffect::Begin()
{
    return m_pEffect && Ok(m_pEffect->BeginEffectApplication());
}

bool eCSpriteEffect::Commit()
{
    if (!m_pEffect)
        return false;
    // Parameters changed behind the state cache's back: send them.
    m_pEffect->SetChanged();
    return Ok(m_pEffect->Execute());
}

bool eCSpriteEffect::End()
{
    return m_pEffect && Ok(m_pEffect->EndEffectApplication());
}

bool eCSpriteEffect::SetTransform(bCMatrix const & a_matWorldViewProj)
{
    if (!m_pEffect)
        return false;
    bCMatrix matCopy = a_matWorldViewProj;
    return Ok(m_pEffect->SetImmParameter(m_pWorldViewProj, &matCopy, 64));
}

bool eCSpriteEffect::SetDiffuseTexture(eCGfxImageData * a_pImage)
{
    if (!m_pEffect)
        return false;
    if (a_pImage && m_pTexture)
    {
        // One texture for another: set once, not emptied first (a frame of
        // many textures changes it at every batch). The new one is held
        // before the old one is let go.
        eCGfxImageData * pOld = m_pTexture;
        m_pTexture            = nullptr;
        if (!Ok(m_pEffect->AttachImmImageData(m_pDiffuseTexture, a_pImage)))
        {
            m_pEffect->DeAttachImmImageData(m_pDiffuseTexture, pOld);
            return false;
        }
        pOld->ReleaseReference();
        m_pTexture = a_pImage;
        return true;
    }
    m_pEffect->DeAttachImmImageData(m_pDiffuseTexture, m_pTexture);
    m_pTexture = nullptr;
    if (!a_pImage)
        return true;
    if (!Ok(m_pEffect->AttachImmImageData(m_pDiffuseTexture, a_pImage)))
        return false;
    m_pTexture = a_pImage;
    return true;
}

void eCSpriteEffect::OnLostDevice()
{
    if (m_pEffect)
        m_pEffect->OnLostDevice();
}

void eCSpriteEffect::OnResetDevice()
{
    if (m_pEffect)
        m_pEffect->OnResetDevice();
}

void eCSpriteEffect::Destroy()
{
    if (m_pEffect)
        SetDiffuseTexture(nullptr);
    Release(m_pEffect);
    m_pWorldViewProj  = nullptr;
    m_pDiffuseTexture = nullptr;
    m_pTexture        = nullptr;
}

// --- sprite ------------------------------------------------------------------------------------------

eCSprite::eCSprite()
{
    m_matTransform.SetIdentity();
    m_matProjection.SetIdentity();
}

eCSprite::~eCSprite()
{
    Destroy();
}

bool eCSprite::Begin(TSU32 a_u32Flags)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx || !m_Mesh.Create(ms_u32Capacity) || !m_Effect.Create())
        return false;
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
    if (a_u32Flags & eEBeginFlag_ObjectSpace)
    {
        eCGfxCamera * pCamera = nullptr;
        if (Ok(Mixer.GetActiveCamera(pCamera)) && pCamera)
            m_matProjection = pCamera->GetProjectionMatrix();
    }
    else
    {
        Mixer.SetWorldMatrix(bCMatrix::GetIdentity());
        Mixer.SetViewMatrix(bCMatrix::GetIdentity());
        G::eSGfxViewport Viewport{};
        Mixer.GetViewport(Viewport);
        D3DMATRIX Ortho;
        D3DXMatrixOrthoOffCenterLH(&Ortho, static_cast<TSF32>(Viewport.m_Rect.GetLeft()),
                                   static_cast<TSF32>(Viewport.m_Rect.GetRight()),
                                   static_cast<TSF32>(Viewport.m_Rect.GetBottom()),
                                   static_cast<TSF32>(Viewport.m_Rect.GetTop()), Viewport.m_fMinZ, Viewport.m_fMaxZ);
        m_matProjection = bCMatrix(Ortho.m);
    }
    m_matTransform.SetIdentity();
    NoteTransform();
    SetBlend(0);
    m_u32Flags = a_u32Flags;
    return true;
}

void eCSprite::SetTransform(bCMatrix const * a_pMatrix)
{
    if (!a_pMatrix)
    {
        ResetTransform();
        return;
    }
    m_matTransform = *a_pMatrix;
    NoteTransform();
}

namespace
{
    // The identity kept here: a GUI draw resets the transform at each
    // quad, and a copy is cheaper than the call that writes it anew.
    bCMatrix const s_matIdentity = bCMatrix::GetIdentity();
} // namespace

void eCSprite::ResetTransform()
{
    m_matTransform = s_matIdentity;
    // The identity neither turns nor scales.
    m_bPlainTransform = true;
}

void eCSprite::NoteTransform()
{
    m_bPlainTransform = m_matTransform.GetElement(0, 0) == 1.0f && m_matTransform.GetElement(0, 1) == 0.0f &&
                        m_matTransform.GetElement(1, 0) == 0.0f && m_matTransform.GetElement(1, 1) == 1.0f;
}

void eCSprite::ResetDrawState()
{
    ResetTransform();
    ResetBlend();
}

void eCSprite::SetBlend(TSU32 a_u32Flags)
{
    TSU32 const u32Mode = a_u32Flags & ms_u32BlendMask;
    m_u32AppliedBlend   = u32Mode;
    eCGfxAdmin * pGfx   = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    eCGfxMixerAdmin & Mixer   = pGfx->GetAccessToMixer();
    TSI32             iSource = 0, iDestination = 0;
    switch (u32Mode)
    {
    case 0x0000:
        iSource = s_iSrcAlpha, iDestination = s_iInvSrcAlpha;
        break;
    case 0x1000:
        iSource = s_iOne, iDestination = s_iOne;
        break;
    case 0x2000:
        iSource = s_iSrcAlpha, iDestination = s_iOne;
        break;
    case 0x3000:
        iSource = s_iDestColor, iDestination = s_iZero;
        break;
    case 0x4000:
        iSource = s_iDestColor, iDestination = s_iSrcColor;
        break;
    case 0x5000:
        iSource = s_iOne, iDestination = s_iZero;
        break;
    default:
        return; // the mixer's blending as it is
    }
    Mixer.SetMasterAlphaBlending(u32Mode != 0x5000);
    Mixer.SetMasterBlending(static_cast<G::eEMasterBlending>(iSource), static_cast<G::eEMasterBlending>(iDestination));
}

// The record of a quad about its centre, shared by every drawing call so
// that the rectangle path is one function and not a chain of exported
// calls.
inline bool eCSprite::AppendCentred(eCGfxImageData * a_pImage, TSF32 a_fCenterX, TSF32 a_fCenterY, TSF32 a_fHalfWidth,
                                    TSF32 a_fHalfHeight, TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1,
                                    TSU32 a_u32Color, TSU32 a_u32Flags)
{
    if (!(a_fHalfWidth > 0.0f) || !(a_fHalfHeight > 0.0f))
        return true;
    TSF32 const a = m_matTransform.GetElement(0, 0), b = m_matTransform.GetElement(0, 1);
    TSF32 const c = m_matTransform.GetElement(1, 0), d = m_matTransform.GetElement(1, 1);
    SRecord &   Record = m_arrRecords.AddNew();
    auto        Corner = [&](TSI32 a_iCorner, TSF32 a_fDX, TSF32 a_fDY)
    {
        Record.m_arrCorners[a_iCorner][0] = a_fCenterX + a_fDX * a + a_fDY * c;
        Record.m_arrCorners[a_iCorner][1] = a_fCenterY + a_fDX * b + a_fDY * d;
    };
    Corner(0, -a_fHalfWidth, -a_fHalfHeight);
    Corner(1, a_fHalfWidth, -a_fHalfHeight);
    Corner(2, -a_fHalfWidth, a_fHalfHeight);
    Corner(3, a_fHalfWidth, a_fHalfHeight);
    Record.m_fU0      = a_fU0;
    Record.m_fV0      = a_fV0;
    Record.m_fU1      = a_fU1;
    Record.m_fV1      = a_fV1;
    Record.m_fDepth   = m_matTransform.GetElement(3, 2);
    Record.m_u32Color = a_u32Color;
    Record.SetImageBlend(a_pImage, a_u32Flags);
    return true;
}

inline bool eCSprite::AppendQuad(eCGfxImageData * a_pImage, TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fX1, TSF32 a_fY1,
                                 TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color, TSU32 a_u32Flags)
{
    return AppendCentred(a_pImage, (a_fX0 + a_fX1) * 0.5f, (a_fY0 + a_fY1) * 0.5f, (a_fX1 - a_fX0) * 0.5f,
                         (a_fY1 - a_fY0) * 0.5f, a_fU0, a_fV0, a_fU1, a_fV1, a_u32Color, a_u32Flags);
}

bool eCSprite::Draw(eCGfxImageData * a_pImage, TSF32 a_fCenterX, TSF32 a_fCenterY, TSF32 a_fHalfWidth,
                    TSF32 a_fHalfHeight, TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color,
                    TSU32 a_u32Flags)
{
    return AppendCentred(a_pImage, a_fCenterX, a_fCenterY, a_fHalfWidth, a_fHalfHeight, a_fU0, a_fV0, a_fU1, a_fV1,
                         a_u32Color, a_u32Flags);
}

namespace
{
    // Whether the texture coordinates kept in the memo were made for another
    // image size or source than these (both rectangle lines draw only when
    // they were made for these).
    template <typename TMemo>
    [[gnu::always_inline]] inline bool MemoDiffers(TMemo const & a_Memo, eCGfxImageData * a_pImage,
                                                   tagRECT const * a_pSource)
    {
        G::eSGfxLayersDesc const & Desc    = a_pImage->GetLayersDescription();
        bool const                 bSource = a_pSource != nullptr;
        return a_Memo.m_u32Width != Desc.m_u32Width || a_Memo.m_u32Height != Desc.m_u32Height ||
               a_Memo.m_bSource != bSource ||
               (bSource && (a_Memo.m_Source.left != a_pSource->left || a_Memo.m_Source.top != a_pSource->top ||
                            a_Memo.m_Source.right != a_pSource->right || a_Memo.m_Source.bottom != a_pSource->bottom));
    }

    // A rectangle's record from its edges (left, top, right, bottom on four
    // lanes): the corners' rows l t r t and l b r b converted four lanes at
    // once (exactly, as each alone), then the memo's texture coordinates.
    template <typename TRecord, typename TMemo>
    [[gnu::always_inline]] inline void WriteRectangleRecord(TRecord & a_Record, __m128i a_Edges, TMemo const & a_Memo,
                                                            bCMatrix const & a_matTransform, TSU32 a_u32Color,
                                                            eCGfxImageData * a_pImage, TSU32 a_u32Flags)
    {
        __m128 const Upper = _mm_cvtepi32_ps(_mm_shuffle_epi32(a_Edges, _MM_SHUFFLE(1, 2, 1, 0)));
        __m128 const Lower = _mm_cvtepi32_ps(_mm_shuffle_epi32(a_Edges, _MM_SHUFFLE(3, 2, 3, 0)));
        _mm_store_ps(&a_Record.m_arrCorners[0][0], Upper); // the record is on a line boundary
        _mm_store_ps(&a_Record.m_arrCorners[2][0], Lower);
        a_Record.m_fU0      = a_Memo.m_fU0;
        a_Record.m_fV0      = a_Memo.m_fV0;
        a_Record.m_fU1      = a_Memo.m_fU1;
        a_Record.m_fV1      = a_Memo.m_fV1;
        a_Record.m_fDepth   = a_matTransform.GetElement(3, 2);
        a_Record.m_u32Color = a_u32Color;
        a_Record.SetImageBlend(a_pImage, a_u32Flags);
    }
} // namespace

bool eCSprite::DrawQuad(eCGfxImageData * a_pImage, TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fX1, TSF32 a_fY1, TSF32 a_fU0,
                        TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color, TSU32 a_u32Flags)
{
    return AppendQuad(a_pImage, a_fX0, a_fY0, a_fX1, a_fY1, a_fU0, a_fV0, a_fU1, a_fV1, a_u32Color, a_u32Flags);
}

bool eCSprite::Draw(eCGfxImageData * a_pImage, tagRECT * a_pSource, bCVector const * a_pCenter,
                    bCVector const * a_pPosition, TSU32 a_u32Color, TSU32 a_u32Flags)
{
    TSF32 fU0, fV0, fU1, fV1;
    TSI32 iWidth, iHeight;
    if (!ComputeUV(a_pImage, a_pSource, fU0, fV0, fU1, fV1, iWidth, iHeight))
        return false;
    bCVector const Origin(0.0f, 0.0f, 0.0f);
    bCVector const Center   = a_pCenter ? *a_pCenter : Origin;
    bCVector const Position = a_pPosition ? *a_pPosition : Origin;
    TSF32 const    fHalfW   = static_cast<TSF32>(iWidth) * 0.5f;
    TSF32 const    fHalfH   = static_cast<TSF32>(iHeight) * 0.5f;
    // The quad's own centre lies half a size from its top-left corner,
    // which sits at the position less the source's centre point.
    return AppendCentred(a_pImage, Position.GetX() - Center.GetX() + fHalfW, Position.GetY() - Center.GetY() + fHalfH,
                         fHalfW, fHalfH, fU0, fV0, fU1, fV1, a_u32Color, a_u32Flags);
}

inline bool eCSprite::ComputeUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0,
                                TSF32 & a_fU1, TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight)
{
    if (!a_pImage)
        return false;
    G::eSGfxLayersDesc const & Desc = a_pImage->GetLayersDescription();
    if (Desc.m_u32Width == 0 || Desc.m_u32Height == 0)
        return false;
    TSF32 const fWidth  = static_cast<TSF32>(Desc.m_u32Width);
    TSF32 const fHeight = static_cast<TSF32>(Desc.m_u32Height);
    if (a_pSource)
    {
        a_iWidth  = a_pSource->right - a_pSource->left;
        a_iHeight = a_pSource->bottom - a_pSource->top;
        a_fU0     = (static_cast<TSF32>(a_pSource->left) + 0.5f) / fWidth;
        a_fV0     = (static_cast<TSF32>(a_pSource->top) + 0.5f) / fHeight;
        a_fU1     = (static_cast<TSF32>(a_pSource->right) + 0.5f) / fWidth;
        a_fV1     = (static_cast<TSF32>(a_pSource->bottom) + 0.5f) / fHeight;
    }
    else
    {
        a_iWidth  = static_cast<TSI32>(std::min<TSU32>(Desc.m_u32Width, 0x7FFFFFFF));
        a_iHeight = static_cast<TSI32>(std::min<TSU32>(Desc.m_u32Height, 0x7FFFFFFF));
        a_fU0     = 0.5f / fWidth;
        a_fV0     = 0.5f / fHeight;
        a_fU1     = 1.0f + 0.5f / fWidth;
        a_fV1     = 1.0f + 0.5f / fHeight;
    }
    return a_iWidth > 0 && a_iHeight > 0;
}

bool eCSprite::CalcUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0, TSF32 & a_fU1,
                      TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight)
{
    return ComputeUV(a_pImage, a_pSource, a_fU0, a_fV0, a_fU1, a_fV1, a_iWidth, a_iHeight);
}

namespace
{
    // Clips one axis of a quad to [a_fClipLow, a_fClipHigh], moving its texture
    // coordinates with its edges; false when the quad is dropped instead (a_bDrop:
    // a quad that crosses the clip is not drawn at all). The step of a texture
    // coordinate a pixel is divided out only for a quad that is clipped (most are
    // not).
    bool ClipQuadAxis(TSF32 & a_fLow, TSF32 & a_fHigh, TSF32 & a_fC0, TSF32 & a_fC1, TSF32 a_fClipLow,
                      TSF32 a_fClipHigh, TSI32 a_iSourceSize, bool a_bDrop)
    {
        if (!(a_fLow < a_fClipLow || a_fHigh > a_fClipHigh))
            return true;
        TSF32 const fStep = (a_fC1 - a_fC0) / static_cast<TSF32>(a_iSourceSize);
        if (a_fLow < a_fClipLow)
        {
            if (a_bDrop)
                return false;
            a_fC0 += fStep * (a_fClipLow - a_fLow);
            a_fLow = a_fClipLow;
        }
        if (a_fHigh > a_fClipHigh)
        {
            if (a_bDrop)
                return false;
            a_fC1 -= fStep * (a_fHigh - a_fClipHigh);
            a_fHigh = a_fClipHigh;
        }
        return true;
    }
} // namespace

inline bool eCSprite::DrawClippedQuad(eCGfxImageData * a_pImage, tagRECT const & a_Clip, TSF32 a_fLeft, TSF32 a_fTop,
                                      TSF32 a_fRight, TSF32 a_fBottom, TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1,
                                      TSF32 a_fV1, TSI32 a_iSourceWidth, TSI32 a_iSourceHeight, TSU32 a_u32Color,
                                      TSU32 a_u32Flags)
{
    if ((a_u32Flags & 0xC00) != 0xC00)
    {
        TSF32 const fClipL = static_cast<TSF32>(a_Clip.left), fClipR = static_cast<TSF32>(a_Clip.right);
        TSF32 const fClipT = static_cast<TSF32>(a_Clip.top), fClipB = static_cast<TSF32>(a_Clip.bottom);
        if (!(a_u32Flags & 0x400) &&
            !ClipQuadAxis(a_fLeft, a_fRight, a_fU0, a_fU1, fClipL, fClipR, a_iSourceWidth, (a_u32Flags & 0x100) != 0))
            return true;
        if (!(a_u32Flags & 0x800) &&
            !ClipQuadAxis(a_fTop, a_fBottom, a_fV0, a_fV1, fClipT, fClipB, a_iSourceHeight, (a_u32Flags & 0x200) != 0))
            return true;
    }
    return AppendQuad(a_pImage, a_fLeft, a_fTop, a_fRight, a_fBottom, a_fU0, a_fV0, a_fU1, a_fV1, a_u32Color,
                      a_u32Flags);
}

inline bool eCSprite::RepeatUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0,
                               TSF32 & a_fU1, TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight)
{
    // The coordinates follow from the image's size and the source alone:
    // the quads of one image, or of one source in images of one size, take
    // the last call's without dividing again.
    if (!a_pImage)
        return false;
    G::eSGfxLayersDesc const & Desc    = a_pImage->GetLayersDescription();
    SUVMemo &                  Memo    = m_UVMemo;
    bool const                 bSource = a_pSource != nullptr;
    if (!Memo.m_bValid || Memo.m_u32Width != Desc.m_u32Width || Memo.m_u32Height != Desc.m_u32Height ||
        Memo.m_bSource != bSource ||
        (bSource && (Memo.m_Source.left != a_pSource->left || Memo.m_Source.top != a_pSource->top ||
                     Memo.m_Source.right != a_pSource->right || Memo.m_Source.bottom != a_pSource->bottom)))
    {
        Memo.m_bValid = false;
        if (!ComputeUV(a_pImage, a_pSource, Memo.m_fU0, Memo.m_fV0, Memo.m_fU1, Memo.m_fV1, Memo.m_iWidth,
                       Memo.m_iHeight))
            return false;
        constexpr TSI64 s_iSpan = (TSI64{1} << 23) - 1;
        Memo.m_u64ExactX        = static_cast<TSU64>(std::max<TSI64>(0, s_iSpan - Memo.m_iWidth));
        Memo.m_u64ExactY        = static_cast<TSU64>(std::max<TSI64>(0, s_iSpan - Memo.m_iHeight));
        Memo.m_bValid           = true;
        Memo.m_u32Width         = Desc.m_u32Width;
        Memo.m_u32Height        = Desc.m_u32Height;
        Memo.m_bSource          = bSource;
        if (bSource)
            Memo.m_Source = *a_pSource;
    }
    a_fU0     = Memo.m_fU0;
    a_fV0     = Memo.m_fV0;
    a_fU1     = Memo.m_fU1;
    a_fV1     = Memo.m_fV1;
    a_iWidth  = Memo.m_iWidth;
    a_iHeight = Memo.m_iHeight;
    return true;
}

bool eCSprite::DrawQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination, TSU32 a_u32Color,
                        TSU32 a_u32Flags)
{
    // The quad as most calls draw it: at the destination's top left and
    // inside it (nothing to clip), with a transform that neither turns nor
    // scales, in coordinates a float holds exactly, of the image size and
    // source the last call's texture coordinates were made for, and with
    // room in the records. Its corners are then the rectangle's own, which
    // is what the placement about its centre computes for them bit for
    // bit, and are written without that arithmetic. Anything else (a new
    // size or source, a full array) takes the general placement, which
    // makes the same record and the coordinates anew (a quad stretched
    // over its destination first tries a line of its own there): this line
    // then calls nothing but that.
    SUVMemo const & Memo = m_UVMemo;
    if ((a_u32Flags & 0x3F) != 0 || !m_bPlainTransform || !a_pImage || !Memo.m_bValid)
        return PlaceQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags);
    if (MemoDiffers(Memo, a_pImage, a_pSource) || m_arrRecords.GetCount() >= m_arrRecords.GetCapacity())
        return PlaceQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags);
    // Both edges of each axis strictly within 2^22 of 0 (one unsigned
    // compare an axis, against the memo's bound), where a float holds every
    // integer and 32-bit sums do not overflow.
    constexpr TSI64 s_iBias = (TSI64{1} << 22) - 1;
    if (static_cast<TSU64>(TSI64{a_Destination.left} + s_iBias) >= Memo.m_u64ExactX ||
        static_cast<TSU64>(TSI64{a_Destination.top} + s_iBias) >= Memo.m_u64ExactY)
        return PlaceQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags);
    // Left and top, right and bottom on two lanes each: the far edges are
    // the near ones plus the source's size, and must lie inside the
    // destination's.
    static_assert(offsetof(SUVMemo, m_iHeight) == offsetof(SUVMemo, m_iWidth) + sizeof(TSI32), "width, height");
    __m128i const LeftTop     = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&a_Destination.left));
    __m128i const DestFar     = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&a_Destination.right));
    __m128i const Size        = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&Memo.m_iWidth));
    __m128i const RightBottom = _mm_add_epi32(LeftTop, Size);
    if ((_mm_movemask_epi8(_mm_cmpgt_epi32(RightBottom, DestFar)) & 0xFF) != 0)
        return PlaceQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags);
    // l t r b, then the corners' rows l t r t and l b r b, converted four
    // lanes at once (exactly, as each alone).
    // Written in its slot, which the check above found free.
    WriteRectangleRecord(m_arrRecords.AddNew(), _mm_unpacklo_epi64(LeftTop, RightBottom), Memo, m_matTransform,
                         a_u32Color, a_pImage, a_u32Flags);
    return true;
}

// A quad stretched over its destination on either axis or both (the GUI's
// default flags, 27), under a plain transform, of the image size and source
// the last call's texture coordinates were made for, in coordinates a float
// holds exactly and with room in the records: its corners are the
// destination's edges on a stretched axis and the near edge plus the
// source's size on the other (inside the destination, so nothing to clip),
// which is what the placement about the centre computes for them bit for
// bit. False, having recorded nothing, for anything else. The general
// placement tries it first, so that the rectangle's line keeps its code.
inline bool eCSprite::PlaceStretchedQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination,
                                         TSU32 a_u32Color, TSU32 a_u32Flags)
{
    SUVMemo const & Memo = m_UVMemo;
    // The fits of this line: 3 (stretched across), 24 (stretched down) and
    // 27 (both), one bit each of a mask.
    TSU32 const u32Fit = a_u32Flags & 0x3F;
    if (((TSU64{0x09000008} >> u32Fit) & 1) == 0 || !m_bPlainTransform || !a_pImage || !Memo.m_bValid)
        return false;
    if (MemoDiffers(Memo, a_pImage, a_pSource) || m_arrRecords.GetCount() >= m_arrRecords.GetCapacity())
        return false;
    // Every edge strictly within 2^22 of 0 (one unsigned compare an edge:
    // the near one of an axis of the source's size against the memo's
    // bound, each of a stretched axis against the span), where a float
    // holds every integer and 32-bit sums do not overflow.
    constexpr TSI64 s_iBias   = (TSI64{1} << 22) - 1;
    constexpr TSU64 s_u64Span = (TSU64{1} << 23) - 1;
    bool const      bStretchX = (u32Fit & 0x7) == 3;
    bool const      bStretchY = (u32Fit & 0x38) == 24;
    if (static_cast<TSU64>(TSI64{a_Destination.left} + s_iBias) >= (bStretchX ? s_u64Span : Memo.m_u64ExactX) ||
        static_cast<TSU64>(TSI64{a_Destination.top} + s_iBias) >= (bStretchY ? s_u64Span : Memo.m_u64ExactY) ||
        (bStretchX && static_cast<TSU64>(TSI64{a_Destination.right} + s_iBias) >= s_u64Span) ||
        (bStretchY && static_cast<TSU64>(TSI64{a_Destination.bottom} + s_iBias) >= s_u64Span))
        return false;
    // Left and top, right and bottom on two lanes each: a stretched axis's
    // far edge is the destination's, which must lie past the near one (an
    // empty stretch draws nothing); the other's is the near one plus the
    // source's size, which must lie inside the destination's.
    static_assert(offsetof(SUVMemo, m_iHeight) == offsetof(SUVMemo, m_iWidth) + sizeof(TSI32), "width, height");
    __m128i const LeftTop   = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&a_Destination.left));
    __m128i const DestFar   = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&a_Destination.right));
    __m128i const Size      = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(&Memo.m_iWidth));
    __m128i const Stretched = _mm_set_epi32(0, 0, bStretchY ? -1 : 0, bStretchX ? -1 : 0);
    __m128i const RightBottom =
        _mm_or_si128(_mm_and_si128(Stretched, DestFar), _mm_andnot_si128(Stretched, _mm_add_epi32(LeftTop, Size)));
    if ((_mm_movemask_epi8(_mm_cmpgt_epi32(RightBottom, DestFar)) & 0xFF) != 0 ||
        (_mm_movemask_epi8(_mm_cmpgt_epi32(RightBottom, LeftTop)) & 0xFF) != 0xFF)
        return false;
    WriteRectangleRecord(m_arrRecords.AddNew(), _mm_unpacklo_epi64(LeftTop, RightBottom), Memo, m_matTransform,
                         a_u32Color, a_pImage, a_u32Flags);
    return true;
}

bool eCSprite::DrawFittedQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination,
                              TSU32 a_u32Color, TSU32 a_u32Flags)
{
    if (PlaceStretchedQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags))
        return true;
    return DrawQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags);
}

// Every other placement, tiling and clipping: out of the common case's line,
// which then keeps to a few registers.
[[gnu::noinline]] bool eCSprite::PlaceQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination,
                                           TSU32 a_u32Color, TSU32 a_u32Flags)
{
    if (PlaceStretchedQuad(a_pImage, a_pSource, a_Destination, a_u32Color, a_u32Flags))
        return true;
    TSF32 fU0, fV0, fU1, fV1;
    TSI32 iWidth, iHeight;
    if (!RepeatUV(a_pImage, a_pSource, fU0, fV0, fU1, fV1, iWidth, iHeight))
        return false;
    TSU32 const u32Horizontal = a_u32Flags & 0x7;
    TSU32 const u32Vertical   = a_u32Flags & 0x38;
    if (u32Horizontal > 4 || u32Vertical > 32)
        return false;
    // Extents in 64 bits: a destination near the integer limits stays
    // meaningful.
    TSI64 const iDestLeft = a_Destination.left, iDestRight = a_Destination.right;
    TSI64 const iDestTop = a_Destination.top, iDestBottom = a_Destination.bottom;
    TSI64       iLeft = iDestLeft, iRight = iDestLeft + iWidth;
    switch (u32Horizontal)
    {
    case 1:
        iLeft = iDestRight - iWidth, iRight = iDestRight;
        break;
    case 2:
        iLeft = iDestLeft + (iDestRight - iDestLeft - iWidth) / 2, iRight = iLeft + iWidth;
        break;
    case 3:
        iRight = iDestRight;
        break;
    default:
        break;
    }
    TSI64 iTop = iDestTop, iBottom = iDestTop + iHeight;
    switch (u32Vertical)
    {
    case 8:
        iTop = iDestBottom - iHeight, iBottom = iDestBottom;
        break;
    case 16:
        iTop = iDestTop + (iDestBottom - iDestTop - iHeight) / 2, iBottom = iTop + iHeight;
        break;
    case 24:
        iBottom = iDestBottom;
        break;
    default:
        break;
    }
    bool const bTileX = u32Horizontal == 4;
    bool const bTileY = u32Vertical == 32;
    // One quad, as nearly every call is: placed, clipped and recorded in
    // one straight line, without the tiling's loops around it.
    if (!bTileX && !bTileY)
        return DrawClippedQuad(a_pImage, a_Destination, static_cast<TSF32>(iLeft), static_cast<TSF32>(iTop),
                               static_cast<TSF32>(iRight), static_cast<TSF32>(iBottom), fU0, fV0, fU1, fV1, iWidth,
                               iHeight, a_u32Color, a_u32Flags);
    // A tiling that would make more quads than any screen shows is refused
    // rather than filling memory.
    TSI64 const iColumns = bTileX ? std::max<TSI64>(1, (iDestRight - iLeft + iWidth - 1) / iWidth) : 1;
    TSI64 const iRows    = bTileY ? std::max<TSI64>(1, (iDestBottom - iTop + iHeight - 1) / iHeight) : 1;
    if (iColumns * iRows > ms_i64MaxTiles)
        return false;
    auto Quad = [&](TSI64 a_iL, TSI64 a_iT, TSI64 a_iR, TSI64 a_iB)
    {
        return DrawClippedQuad(a_pImage, a_Destination, static_cast<TSF32>(a_iL), static_cast<TSF32>(a_iT),
                               static_cast<TSF32>(a_iR), static_cast<TSF32>(a_iB), fU0, fV0, fU1, fV1, iWidth, iHeight,
                               a_u32Color, a_u32Flags);
    };
    for (TSI64 iRowTop = iTop;;)
    {
        TSI64 const iRowBottom = bTileY ? iRowTop + iHeight : iBottom;
        for (TSI64 iQuadLeft = iLeft;;)
        {
            TSI64 const iQuadRight = bTileX ? iQuadLeft + iWidth : iRight;
            if (!Quad(iQuadLeft, iRowTop, iQuadRight, iRowBottom))
                return false;
            if (!bTileX)
                break;
            iQuadLeft += iWidth;
            if (iQuadLeft >= iDestRight)
                break;
        }
        if (!bTileY)
            break;
        iRowTop += iHeight;
        if (iRowTop >= iDestBottom)
            break;
    }
    return true;
}

// The blend mode goes into the image address's low bits.
static_assert(alignof(eCGfxImageData) > eCSprite::SRecord::ms_uBlendBits, "an image's address leaves three bits clear");

void eCSprite::CRecords::Grow()
{
    // Doubled, with a line's room to start the records on a boundary; the
    // records move as bytes.
    TSI32 const iCapacity = m_iCapacity < 64 ? 64 : m_iCapacity <= 0x3FFFFFFF ? m_iCapacity * 2 : 0x7FFFFFFE;
    if (iCapacity <= m_iCapacity)
        bSContainerMemory::ThrowOutOfMemory();
    void * const pBlock = bSContainerMemory::Alloc(sizeof(SRecord), iCapacity + 1);
    if (!pBlock)
        bSContainerMemory::ThrowOutOfMemory();
    std::uintptr_t const uStart =
        (reinterpret_cast<std::uintptr_t>(pBlock) + alignof(SRecord) - 1) & ~std::uintptr_t{alignof(SRecord) - 1};
    SRecord * const pRecords = reinterpret_cast<SRecord *>(uStart);
    if (m_iCount)
        std::memcpy(static_cast<void *>(pRecords), m_pRecords, sizeof(SRecord) * static_cast<std::size_t>(m_iCount));
    bSContainerMemory::Free(m_pBlock);
    m_pBlock    = pBlock;
    m_pRecords  = pRecords;
    m_iCapacity = iCapacity;
}

void eCSprite::CRecords::RemoveAll()
{
    bSContainerMemory::Free(m_pBlock);
    m_pBlock    = nullptr;
    m_pRecords  = nullptr;
    m_iCount    = 0;
    m_iCapacity = 0;
}

bool eCSprite::CompareSpritesDepth(SRecord const & a_Left, SRecord const & a_Right)
{
    return std::trunc(a_Left.m_fDepth) < std::trunc(a_Right.m_fDepth);
}

bool eCSprite::CompareSpritesTexture(SRecord const & a_Left, SRecord const & a_Right)
{
    eCGfxImageData const * const pLeft    = a_Left.GetImage();
    eCGfxImageData const * const pRight   = a_Right.GetImage();
    TSU64 const                  u64Left  = pLeft ? pLeft->GetCreationSerial() : 0;
    TSU64 const                  u64Right = pRight ? pRight->GetCreationSerial() : 0;
    return u64Left < u64Right;
}

bool eCSprite::SortSprites()
{
    bool const bDepth   = (m_u32Flags & (eEBeginFlag_FrontToBack | eEBeginFlag_BackToFront)) != 0;
    bool const bTexture = (m_u32Flags & eEBeginFlag_SortTexture) != 0;
    if (!bDepth && !bTexture)
        return false;
    // One sort of small keys into an order of the records, which are drawn
    // through it where they lie: by texture (when asked), then by the
    // depth's integer part (when asked), then by drawing order, which is
    // the stable order of a depth sort followed by a stable texture sort. A
    // NaN depth sorts as 0.
    TSI32 const iCount = m_arrRecords.GetCount();
    m_arrBucketOf.SetCount(iCount);
    m_arrOrder.SetCount(iCount);
    auto const Less = [](SSortKey const & a_Left, SSortKey const & a_Right)
    {
        if (a_Left.m_u64Texture != a_Right.m_u64Texture)
            return a_Left.m_u64Texture < a_Right.m_u64Texture;
        if (a_Left.m_dDepth != a_Right.m_dDepth)
            return a_Left.m_dDepth < a_Right.m_dDepth;
        return a_Left.m_u32Index < a_Right.m_u32Index;
    };
    auto const MakeKey = [&](SRecord const & a_Record, TSU32 a_u32Index)
    {
        SSortKey                     Key;
        eCGfxImageData const * const pImage = a_Record.GetImage();
        Key.m_u64Texture                    = bTexture && pImage ? pImage->GetCreationSerial() : 0;
        TSF64 dDepth = std::isnan(a_Record.m_fDepth) ? 0.0 : std::trunc(static_cast<TSF64>(a_Record.m_fDepth));
        if (!bDepth)
            dDepth = 0.0;
        else if (!(m_u32Flags & eEBeginFlag_FrontToBack))
            dDepth = -dDepth;
        Key.m_dDepth   = dDepth + 0.0; // -0 and 0 are one depth
        Key.m_u32Index = a_u32Index;
        return Key;
    };
    // A frame's sprites mostly share a few textures and depths: with at
    // most ms_u32BucketLimit distinct keys each record is counted into the
    // bucket of its key in drawing order, in linear time; more keys take a
    // comparison sort. Each bucket remembers the image and depth of the
    // last record it took: a record of the same image and depth has its key
    // and is found without making it.
    SSortKey         arrBuckets[ms_u32BucketLimit];
    eCGfxImageData * arrSeenImage[ms_u32BucketLimit];
    TSF32            arrSeenDepth[ms_u32BucketLimit];
    TSU32            arrCounts[ms_u32BucketLimit] = {};
    TSU32            u32Buckets                   = 0;
    // (A frame of more records than the places above the bucket's bits can
    // number takes the comparison sort too.)
    bool bBuckets = static_cast<TSU32>(iCount) < (1u << (32 - ms_u32BucketBits));
    // Before that, a small table by the image's address names the bucket
    // its image and depth last went to: one compare finds most records'
    // bucket where the walk over the buckets would guess at each step which
    // one is next (textures alternating from sprite to sprite). A depth
    // that is not a number never matches (the table starts so), and takes
    // the walk.
    eCGfxImageData * arrTableImage[ms_u32BucketTable] = {};
    TSF32            arrTableDepth[ms_u32BucketTable];
    TSU32            arrTableBucket[ms_u32BucketTable] = {};
    std::fill(arrTableDepth, arrTableDepth + ms_u32BucketTable, std::numeric_limits<TSF32>::quiet_NaN());
    auto const TableSlot = [](eCGfxImageData const * a_pImage)
    {
        std::uintptr_t const uAddress = reinterpret_cast<std::uintptr_t>(a_pImage);
        return static_cast<TSU32>((uAddress >> 4) ^ (uAddress >> 12)) & (ms_u32BucketTable - 1);
    };
    // The bucket of a record, or ms_u32BucketLimit once a key more than the
    // buckets can take appears.
    auto const FindBucket = [&](SRecord const & a_Record) -> TSU32
    {
        eCGfxImageData * const pImage  = a_Record.GetImage();
        TSU32 const            u32Slot = TableSlot(pImage);
        TSU32                  b       = arrTableBucket[u32Slot];
        if (arrTableImage[u32Slot] == pImage && arrTableDepth[u32Slot] == a_Record.m_fDepth)
            return b;
        b = 0;
        while (b < u32Buckets && (arrSeenImage[b] != pImage || !(arrSeenDepth[b] == a_Record.m_fDepth)))
            ++b;
        if (b == u32Buckets)
        {
            SSortKey const Key = MakeKey(a_Record, 0);
            b                  = 0;
            while (b < u32Buckets &&
                   (arrBuckets[b].m_u64Texture != Key.m_u64Texture || arrBuckets[b].m_dDepth != Key.m_dDepth))
                ++b;
            if (b == u32Buckets)
            {
                if (u32Buckets == ms_u32BucketLimit)
                    return ms_u32BucketLimit;
                arrBuckets[u32Buckets++] = Key;
            }
            arrSeenImage[b] = pImage;
            arrSeenDepth[b] = a_Record.m_fDepth;
        }
        arrTableImage[u32Slot]  = pImage;
        arrTableDepth[u32Slot]  = a_Record.m_fDepth;
        arrTableBucket[u32Slot] = b;
        return b;
    };
    SRecord const * const pRecords = m_arrRecords.begin();
    // While the frame has at most ms_u32ListBuckets keys, each bucket keeps
    // the list of its records' places (a region of iCount places each), and
    // the order is the lists one after another in the buckets' key order:
    // one pass over the records, and a copy of each list. The first key
    // past those takes the records counted so far into the places-in-bucket
    // form below and goes on from there.
    bool  bLists  = bBuckets && static_cast<TSU32>(iCount) <= ms_u32ListRecords;
    TSI32 iCursor = 0;
    if (bLists)
    {
        m_arrBucketLists.SetCount(iCount * static_cast<TSI32>(ms_u32ListBuckets));
        TSU32 * const pLists = m_arrBucketLists.begin();
        TSU32 *       arrListEnd[ms_u32ListBuckets];
        for (TSU32 b = 0; b < ms_u32ListBuckets; ++b)
            arrListEnd[b] = pLists + static_cast<std::size_t>(b) * static_cast<TSU32>(iCount);
        for (; iCursor < iCount; ++iCursor)
        {
            TSU32 const b = FindBucket(pRecords[iCursor]);
            if (b >= ms_u32ListBuckets)
                break;
            *arrListEnd[b]++ = static_cast<TSU32>(iCursor);
        }
        for (TSU32 b = 0; b < ms_u32ListBuckets; ++b)
            arrCounts[b] =
                static_cast<TSU32>(arrListEnd[b] - (pLists + static_cast<std::size_t>(b) * static_cast<TSU32>(iCount)));
        if (iCursor < iCount)
        {
            bLists = false;
            // The record at the cursor is not counted yet: the loop below
            // looks for its bucket again, which finds the same answer.
            for (TSU32 b = 0; b < ms_u32ListBuckets && b < u32Buckets; ++b)
            {
                TSU32 const * const pList = pLists + static_cast<std::size_t>(b) * static_cast<TSU32>(iCount);
                for (TSU32 k = 0; k < arrCounts[b]; ++k)
                    m_arrBucketOf[static_cast<TSI32>(pList[k])] = (k << ms_u32BucketBits) | b;
            }
        }
    }
    for (TSI32 i = iCursor; i < iCount && bBuckets && !bLists; ++i)
    {
        TSU32 const b = FindBucket(pRecords[i]);
        if (b == ms_u32BucketLimit)
        {
            bBuckets = false;
            break;
        }
        // The bucket in the low bits, the record's place among the
        // bucket's records above them: the order is then filled without a
        // cursor carried from record to record.
        m_arrBucketOf[i] = (arrCounts[b]++ << ms_u32BucketBits) | b;
    }
    if (bBuckets)
    {
        // The buckets in key order (their index field numbers them first),
        // then each bucket's start in the order.
        for (TSU32 b = 0; b < u32Buckets; ++b)
            arrBuckets[b].m_u32Index = b;
        SSortKey arrRanked[ms_u32BucketLimit];
        std::copy(arrBuckets, arrBuckets + u32Buckets, arrRanked);
        std::sort(arrRanked, arrRanked + u32Buckets,
                  [&](SSortKey const & a_Left, SSortKey const & a_Right) { return Less(a_Left, a_Right); });
        TSU32 arrStart[ms_u32BucketLimit];
        TSU32 u32Next = 0;
        for (TSU32 r = 0; r < u32Buckets; ++r)
        {
            TSU32 const b = arrRanked[r].m_u32Index;
            arrStart[b]   = u32Next;
            u32Next += arrCounts[b];
        }
        TSU32 * const pOrder = m_arrOrder.begin();
        if (bLists)
        {
            TSU32 const * const pLists = m_arrBucketLists.begin();
            for (TSU32 r = 0; r < u32Buckets; ++r)
            {
                TSU32 const b = arrRanked[r].m_u32Index;
                if (arrCounts[b])
                    std::memcpy(pOrder + arrStart[b], pLists + static_cast<std::size_t>(b) * static_cast<TSU32>(iCount),
                                sizeof(TSU32) * arrCounts[b]);
            }
            return true;
        }
        TSU32 const * const pBucketOf = m_arrBucketOf.begin();
        TSU32 const         u32Mask   = (1u << ms_u32BucketBits) - 1;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            TSU32 const u32Slot                                                 = pBucketOf[i];
            pOrder[arrStart[u32Slot & u32Mask] + (u32Slot >> ms_u32BucketBits)] = static_cast<TSU32>(i);
        }
        return true;
    }
    m_arrSortKeys.SetCount(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrSortKeys[i] = MakeKey(m_arrRecords[i], static_cast<TSU32>(i));
    std::sort(m_arrSortKeys.begin(), m_arrSortKeys.end(), Less);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrOrder[i] = m_arrSortKeys[i].m_u32Index;
    return true;
}

void eCSprite::Flush()
{
    if (m_arrRecords.IsEmpty())
        return;
    bool const bSorted = SortSprites();
    m_Effect.Begin();
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    bCMatrix     matWorldViewProj;
    if (pGfx)
    {
        bCMatrix matView;
        if (!Ok(pGfx->GetAccessToMixer().GetViewMatrix(matView)))
            matView.SetIdentity();
        matWorldViewProj.SetToProduct(m_matProjection, matView); // view, then projection
    }
    else
        matWorldViewProj = m_matProjection;
    m_Effect.SetTransform(matWorldViewProj);
    RenderBatches(bSorted ? m_arrOrder.begin() : nullptr);
    m_Effect.End();
    m_arrRecords.Clear();
}

void eCSprite::RenderBatches(TSU32 const * a_pOrder)
{
    SRecord const * pRecords = m_arrRecords.begin();
    TSI32 const     iCount   = m_arrRecords.GetCount();
    if (a_pOrder)
        RenderFills(
            [&](TSI32 a_i) -> SRecord const &
            {
                // The order jumps between the records, which outgrow the
                // core's cache in a frame of many: the one a few steps
                // ahead is fetched while this one is written.
                if (a_i + 8 < iCount)
                    __builtin_prefetch(&pRecords[a_pOrder[a_i + 8]]);
                return pRecords[a_pOrder[a_i]];
            });
    else
        RenderFills([&](TSI32 a_i) -> SRecord const & { return pRecords[a_i]; });
}

namespace
{
    // The four vertices of a record, top-left, top-right, bottom-right and
    // bottom-left, each its corner, the depth, the colour and its texture
    // coordinates: the record's values moved as they are, in six stores of
    // four lanes.
    inline void WriteQuadVertices(eCSprite::SRecord const & a_Quad, eCSpriteMesh::SVertex * a_pVertices)
    {
        static_assert(sizeof(eCSpriteMesh::SVertex) == 24, "six floats a vertex");
        __m128 const Top    = _mm_loadu_ps(&a_Quad.m_arrCorners[0][0]); // top-left x y, top-right x y
        __m128 const Bottom = _mm_loadu_ps(&a_Quad.m_arrCorners[2][0]); // bottom-left x y, bottom-right x y
        __m128 const UV     = _mm_loadu_ps(&a_Quad.m_fU0);              // u0 v0 u1 v1
        __m128 const Depth  = _mm_set_ss(a_Quad.m_fDepth);
        __m128 const Color  = _mm_castsi128_ps(_mm_cvtsi32_si128(static_cast<int>(a_Quad.m_u32Color)));
        __m128 const ZC     = _mm_unpacklo_ps(Depth, Color); // z c
        float *      pOut   = &a_pVertices[0].m_fX;
        _mm_storeu_ps(pOut + 0, _mm_movelh_ps(Top, ZC));                               // x0 y0 z c
        _mm_storeu_ps(pOut + 4, _mm_shuffle_ps(UV, Top, _MM_SHUFFLE(3, 2, 1, 0)));     // u0 v0 x1 y1
        _mm_storeu_ps(pOut + 8, _mm_shuffle_ps(ZC, UV, _MM_SHUFFLE(1, 2, 1, 0)));      // z c u1 v0
        _mm_storeu_ps(pOut + 12, _mm_shuffle_ps(Bottom, ZC, _MM_SHUFFLE(1, 0, 3, 2))); // x3 y3 z c
        _mm_storeu_ps(pOut + 16, _mm_shuffle_ps(UV, Bottom, _MM_SHUFFLE(1, 0, 3, 2))); // u1 v1 x2 y2
        _mm_storeu_ps(pOut + 20, _mm_shuffle_ps(ZC, UV, _MM_SHUFFLE(3, 0, 1, 0)));     // z c u0 v1
    }
} // namespace

template <class FRecord> void eCSprite::RenderFills(FRecord const & a_Record)
{
    m_pAppliedTexture  = nullptr;
    m_u32AppliedBlend  = 0;
    TSI32 const iCount = m_arrRecords.GetCount();
    for (TSI32 i = 0; i < iCount;)
    {
        // As many records as the buffer has room for go in with one lock,
        // whatever their textures; each run of them that shares blend and
        // texture, noted on the way, is then one draw of its part of what
        // was written.
        TSI32 const iFill = static_cast<TSI32>(std::min<TSU32>(static_cast<TSU32>(iCount - i), m_Mesh.GetRoom()));
        eCSpriteMesh::SVertex * pVertices = nullptr;
        if (iFill == 0 || !m_Mesh.LockAppend(&pVertices, static_cast<TSU32>(iFill)))
        {
            // Full: start the buffer again. A mesh that cannot take a
            // sprite even when empty has no buffer: the remaining sprites
            // cannot be drawn.
            bool const bWasEmpty = m_Mesh.GetPendingCount() == 0 && m_Mesh.GetDrawnCount() == 0;
            m_Mesh.Reset();
            if (bWasEmpty)
                break;
            continue;
        }
        m_arrRunStarts.SetCount(0);
        // No record's image and blend are all ones (an image's address is
        // not the last bytes of the address space): the first record starts
        // a run without a test of its own.
        std::uintptr_t uRun = ~std::uintptr_t{0};
        for (TSI32 r = 0; r < iFill; ++r, pVertices += 4)
        {
            SRecord const & Quad = a_Record(i + r);
            if (Quad.m_uImageBlend != uRun)
            {
                m_arrRunStarts.Add(i + r);
                uRun = Quad.m_uImageBlend;
            }
            WriteQuadVertices(Quad, pVertices);
        }
        m_Mesh.Unlock();
        TSI32 const iEnd  = i + iFill;
        TSI32 const iRuns = m_arrRunStarts.GetCount();
        for (TSI32 k = 0; k < iRuns; ++k)
        {
            TSI32 const     iStart = m_arrRunStarts[k];
            TSI32 const     iStop  = k + 1 < iRuns ? m_arrRunStarts[k + 1] : iEnd;
            SRecord const & First  = a_Record(iStart);
            m_u32BatchBlend        = First.GetBlend();
            m_pBatchTexture        = First.GetImage();
            DrawBatch(static_cast<TSU32>(iStop - iStart));
        }
        i = iEnd;
    }
}

void eCSprite::DrawBatch(TSU32 a_u32Sprites)
{
    if (m_Mesh.GetPendingCount() == 0)
        return;
    if (m_u32BatchBlend != m_u32AppliedBlend)
        SetBlend(m_u32BatchBlend);
    if (m_pBatchTexture != m_pAppliedTexture)
    {
        m_Effect.SetDiffuseTexture(m_pBatchTexture);
        m_pAppliedTexture = m_pBatchTexture;
    }
    m_Effect.Commit();
    m_Mesh.Draw(a_u32Sprites);
}

void eCSprite::End()
{
    Flush();
    m_Mesh.Reset();
    m_Effect.SetDiffuseTexture(nullptr);
    m_pAppliedTexture = nullptr;
}

void eCSprite::OnLostDevice()
{
    m_Mesh.OnLostDevice();
    m_Effect.OnLostDevice();
}

void eCSprite::OnResetDevice()
{
    m_Mesh.OnResetDevice();
    m_Effect.OnResetDevice();
}

void eCSprite::Destroy()
{
    m_arrRecords.RemoveAll();
    m_Mesh.Destroy();
    m_Effect.Destroy();
    m_pAppliedTexture = nullptr;
    m_pBatchTexture   = nullptr;
}
