#include "engine/components/illumination/ts_packedshadowmap.h"

#include <cstddef>
#include <cstring>

#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/illumination/ts_matrixrows.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

static_assert(offsetof(eCPackedShadowMap::eSQuadTreeNode, m_Size) ==
                      offsetof(eCPackedShadowMap::eSQuadTreeNode, m_Offset) + sizeof(bCPoint) &&
                  sizeof(bCPoint) == 2 * sizeof(TSI32),
              "a node's offset and size are four integers in a row");

eCPackedShadowMap::eCPackedShadowMap()
{
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    ResetTree();
}

eCPackedShadowMap::~eCPackedShadowMap()
{
    for (eSQuadTreeNode * pNode : m_arrNodePool)
        delete pNode;
}

eEShaderMaterialSpecialPassType eCPackedShadowMap::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_ProjectedShadowMap;
}

void eCPackedShadowMap::SetSize(TSI32 a_iSize)
{
    m_Root.m_Size = bCPoint(a_iSize, a_iSize);
    eCShadowMapBase::SetSize(a_iSize);
}

bEResult eCPackedShadowMap::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    eCShadowMapBase::Create(a_iSize, TSFalse, a_enuFormat, ms_u32ClearColour, TSFalse);
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    return bEResult_Ok;
}

void eCPackedShadowMap::ResetTree()
{
    for (eSQuadTreeNode *& pChild : m_Root.m_arrChildren)
        pChild = nullptr;
    m_Root.m_iCellIndex = -1;
    m_uUsedNodes        = 0;
    for (eSQuadTreeNode *& pFree : m_arrFreeNodes)
        pFree = nullptr;
    m_arrFreeNodes[0] = &m_Root;
}

eCPackedShadowMap::eSQuadTreeNode * eCPackedShadowMap::NewNode()
{
    if (m_uUsedNodes == m_arrNodePool.size())
        m_arrNodePool.push_back(new eSQuadTreeNode);
    eSQuadTreeNode * const pNode = m_arrNodePool[m_uUsedNodes++];
    *pNode                       = eSQuadTreeNode();
    return pNode;
}

void eCPackedShadowMap::ClearCells()
{
    ResetTree();
    // The records' room is kept for the next frame's cells.
    m_arrCells.SetCount(0);
}

void eCPackedShadowMap::Destroy()
{
    ClearCells();
    eCShadowMapBase::Destroy();
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
}

eCPackedShadowMap::eSQuadTreeNode * eCPackedShadowMap::InsertChild(eSQuadTreeNode * a_pNode, TSU8 a_u8Level)
{
    static TSI32 const s_arrSlots[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    while (a_pNode->m_u8Level < a_u8Level)
    {
        TSI32 iSlot = 0;
        while (iSlot < 4 && a_pNode->m_arrChildren[iSlot])
            ++iSlot;
        if (iSlot == 4)
            return nullptr;
        eSQuadTreeNode * const pChild = NewNode();
        pChild->m_u8Level             = static_cast<TSU8>(a_pNode->m_u8Level + 1);
        // The place in one store: the cell's record reads it back whole,
        // which two narrower stores would make wait.
        TSI32 const iWidth  = a_pNode->m_Size.GetX() / 2;
        TSI32 const iHeight = a_pNode->m_Size.GetY() / 2;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&pChild->m_Offset),
                         _mm_setr_epi32(a_pNode->m_Offset.GetX() + iWidth * s_arrSlots[iSlot][0],
                                        a_pNode->m_Offset.GetY() + iHeight * s_arrSlots[iSlot][1], iWidth, iHeight));
        a_pNode->m_arrChildren[iSlot] = pChild;
        // The node's last slot taken: its level has no free node left.
        if (iSlot == 3 && m_arrFreeNodes[a_pNode->m_u8Level] == a_pNode)
            m_arrFreeNodes[a_pNode->m_u8Level] = nullptr;
        // A node on the way down is its level's free node; the cell is not.
        if (pChild->m_u8Level < a_u8Level)
            m_arrFreeNodes[pChild->m_u8Level] = pChild;
        a_pNode = pChild;
    }
    return a_pNode->m_u8Level == a_u8Level ? a_pNode : nullptr;
}

TSBool eCPackedShadowMap::AddCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                                  bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth,
                                  TSF32 a_fDepthBias, TSU32 a_u32ChannelMask)
{
    // Level 0 is the root itself; a level whose cells would be narrower
    // than a texel (or than the border around them) has no room either.
    TSI32 const iSize = m_Root.m_Size.GetX();
    if (a_u8Level == 0 || a_u8Level >= 31 || iSize <= 0 || (iSize >> a_u8Level) <= 2 * ms_iBorder)
        return TSFalse;
    // The nearest level up with a free node takes the cell (the branch
    // opening down from it).
    eSQuadTreeNode * pNode = nullptr;
    for (TSI32 iLevel = a_u8Level - 1; iLevel >= 0 && !pNode; --iLevel)
        pNode = m_arrFreeNodes[iLevel];
    if (!pNode)
        return TSFalse;
    pNode = InsertChild(pNode, a_u8Level);
    if (!pNode)
        return TSFalse;
    pNode->m_iCellIndex        = m_arrCells.GetCount();
    eSShadowMapCell & Cell     = m_arrCells.AddNew();
    TSI32 const       iOffsetX = pNode->m_Offset.GetX(), iOffsetY = pNode->m_Offset.GetY();
    TSI32 const       iWidth = pNode->m_Size.GetX(), iHeight = pNode->m_Size.GetY();
    Cell.m_Offset            = bCPoint(iOffsetX, iOffsetY);
    Cell.m_Size              = bCPoint(iWidth, iHeight);
    Cell.m_matView           = a_matView;
    Cell.m_matViewProjection = a_matViewProjection;
    Cell.m_vecClipDepth      = a_vecClipDepth;
    Cell.m_fDepthBias        = a_fDepthBias;
    Cell.m_u32ChannelMask    = a_u32ChannelMask;

    // The projection squeezed inside the border, then the matrix to the
    // cell's rectangle of the texture: T = identity but for the scales
    // (0, 0) and (1, 1) and the last row (x, y, -bias, 1), taken as
    // (P' T) V. The border's product and the first three rows' share of
    // each row of P' T depend on the projection and the cell's size alone,
    // which the six faces of a light share: they are kept for the next
    // cell. Every sum is the general product's, term for term.
    using namespace eNMatrixRows;
    if (!m_bBorderKept || m_KeptSize.GetX() != iWidth || m_KeptSize.GetY() != iHeight || m_iKeptMapSize != iSize ||
        std::memcmp(&m_matKeptProjection, &a_matProjection, sizeof(bCMatrix)) != 0)
    {
        TSF32 const fWidth  = static_cast<TSF32>(iWidth);
        TSF32 const fHeight = static_cast<TSF32>(iHeight);
        TSF32 const fMap    = static_cast<TSF32>(iSize);
        TSF32 const fScaleX = fWidth / fMap;
        TSF32 const fScaleY = fHeight / fMap;
        SRows const Border{{_mm_setr_ps((fWidth - 2.0f * ms_iBorder) / fWidth, 0.0f, 0.0f, 0.0f),
                            _mm_setr_ps(0.0f, (fHeight - 2.0f * ms_iBorder) / fHeight, 0.0f, 0.0f),
                            _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f),
                            _mm_setr_ps(static_cast<TSF32>(ms_iBorder) / fWidth,
                                        static_cast<TSF32>(ms_iBorder) / fHeight, 0.0f, 1.0f)}};
        SRows const Projection = Product(Border, Load(a_matProjection));
        Store(Projection, m_matKeptBorderProjection);
        __m128 const Scale0 = _mm_setr_ps(0.5f * fScaleX, 0.0f, 0.0f, 0.0f);
        __m128 const Scale1 = _mm_setr_ps(0.0f, -0.5f * fScaleY, 0.0f, 0.0f);
        __m128 const Depth  = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
        SRows        Partial;
        for (TSI32 r = 0; r < 4; ++r)
        {
            __m128 const Row = Projection.m_arrRow[r];
            __m128       Sum = _mm_setzero_ps();
            Sum              = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(0, 0, 0, 0)), Scale0));
            Sum              = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(1, 1, 1, 1)), Scale1));
            Sum              = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(2, 2, 2, 2)), Depth));
            Partial.m_arrRow[r] = Sum;
        }
        Store(Partial, m_matKeptTexturePartial);
        m_arrKeptPlace[0]   = 0.5f * fScaleX;
        m_arrKeptPlace[1]   = 0.5f * fScaleY;
        m_arrKeptPlace[2]   = 0.5f / fMap;
        m_arrKeptPlace[3]   = fMap;
        m_matKeptProjection = a_matProjection;
        m_KeptSize          = bCPoint(iWidth, iHeight);
        m_iKeptMapSize      = iSize;
        m_bBorderKept       = TSTrue;
    }
    Cell.m_matProjection   = m_matKeptBorderProjection;
    SRows const Projection = Load(m_matKeptBorderProjection);
    SRows const Partial    = Load(m_matKeptTexturePartial);
    // The place of the cell's middle: offset / map + half the scale + half
    // a texel, x and y in one division.
    __m128 const Quotients =
        _mm_div_ps(_mm_setr_ps(static_cast<TSF32>(iOffsetX), static_cast<TSF32>(iOffsetY), 0.0f, 0.0f),
                   _mm_set1_ps(m_arrKeptPlace[3]));
    __m128 const Middle =
        _mm_add_ps(_mm_add_ps(Quotients, _mm_setr_ps(m_arrKeptPlace[0], m_arrKeptPlace[1], 0.0f, 0.0f)),
                   _mm_set1_ps(m_arrKeptPlace[2]));
    __m128 const Place = _mm_movelh_ps(Middle, _mm_setr_ps(-a_fDepthBias, 1.0f, 0.0f, 0.0f));
    SRows        TextureOfCell;
    for (TSI32 r = 0; r < 4; ++r)
    {
        __m128 const Row = Projection.m_arrRow[r];
        TextureOfCell.m_arrRow[r] =
            _mm_add_ps(Partial.m_arrRow[r], _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(3, 3, 3, 3)), Place));
    }
    Store(Product(TextureOfCell, Load(a_matView)), Cell.m_matShadowMap);
    return TSTrue;
}

TSBool eCPackedShadowMap::UpdateCamera(eSShadowMapCell const & a_Cell)
{
    eCCameraBase * const pCamera = AccessShadowMapCamera();
    if (!pCamera)
        return TSFalse;
    pCamera->SetPerspective(false);
    pCamera->SetPosition(a_Cell.m_matView.GetInverted().GetTranslation());
    pCamera->SetClipDepth(a_Cell.m_vecClipDepth);
    if (eCFrustumDatabase * const pDatabase = pCamera->QueryFrustumDatabase())
        pDatabase->GetCaps().FarClipDistance = a_Cell.m_vecClipDepth.GetY();
    pCamera->SetViewMatrix(a_Cell.m_matView);
    pCamera->UpdateViewport(TSFalse);
    pCamera->SetProjectionMatrix(a_Cell.m_matProjection);
    pCamera->UpdateProjection(TSFalse);
    pCamera->SetScreen(bCRect(a_Cell.m_Offset.GetX(), a_Cell.m_Offset.GetY(),
                              a_Cell.m_Offset.GetX() + a_Cell.m_Size.GetX(),
                              a_Cell.m_Offset.GetY() + a_Cell.m_Size.GetY()));
    return TSTrue;
}

TSBool eCPackedShadowMap::RenderShadowMap()
{
    if (!CreateRenderTarget(TSFalse))
        return TSFalse;
    if (!SetRenderTarget(G::eECubeMapFace_None))
    {
        ResetRenderTarget();
        return TSFalse;
    }
    ClearViewPort();
    for (TSI32 i = 0; i < m_arrCells.GetCount(); ++i)
    {
        UpdateCamera(m_arrCells[i]);
        RenderShadowScene();
    }
    ResetRenderTarget();
    return TSTrue;
}
