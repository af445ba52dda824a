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
                  offsetof(eCPackedShadowMap::eSShadowMapCell, m_Size) ==
                      offsetof(eCPackedShadowMap::eSShadowMapCell, m_Offset) + sizeof(bCPoint) &&
                  sizeof(bCPoint) == 2 * sizeof(TSI32),
              "a node's and a cell's offset and size are four integers in a row");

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

void eCPackedShadowMap::KeepBorder(TSI32 a_iWidth, TSI32 a_iHeight, bCMatrix const & a_matProjection)
{
    using namespace eNMatrixRows;
    TSI32 const iSize   = m_Root.m_Size.GetX();
    TSI32 const iWidth  = a_iWidth;
    TSI32 const iHeight = a_iHeight;
    TSF32 const fWidth  = static_cast<TSF32>(iWidth);
    TSF32 const fHeight = static_cast<TSF32>(iHeight);
    TSF32 const fMap    = static_cast<TSF32>(iSize);
    TSF32 const fScaleX = fWidth / fMap;
    TSF32 const fScaleY = fHeight / fMap;
    SRows const Border{
        {_mm_setr_ps((fWidth - 2.0f * ms_iBorder) / fWidth, 0.0f, 0.0f, 0.0f),
         _mm_setr_ps(0.0f, (fHeight - 2.0f * ms_iBorder) / fHeight, 0.0f, 0.0f), _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f),
         _mm_setr_ps(static_cast<TSF32>(ms_iBorder) / fWidth, static_cast<TSF32>(ms_iBorder) / fHeight, 0.0f, 1.0f)}};
    SRows const Projection = Product(Border, Load(a_matProjection));
    Store(Projection, m_matKeptBorderProjection);
    __m128 const Scale0 = _mm_setr_ps(0.5f * fScaleX, 0.0f, 0.0f, 0.0f);
    __m128 const Scale1 = _mm_setr_ps(0.0f, -0.5f * fScaleY, 0.0f, 0.0f);
    __m128 const Depth  = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
    SRows        Partial;
    for (TSI32 r = 0; r < 4; ++r)
    {
        __m128 const Row    = Projection.m_arrRow[r];
        __m128       Sum    = _mm_setzero_ps();
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(0, 0, 0, 0)), Scale0));
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(1, 1, 1, 1)), Scale1));
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(2, 2, 2, 2)), Depth));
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
    // A power of two's inverse is exact (the map's size is at most 2^30).
    m_bKeptInverseExact = (iSize & (iSize - 1)) == 0;
    m_fKeptInverseMap   = 1.0f / fMap;
}

bool eCPackedShadowMap::HasLevel(TSU8 a_u8Level) const
{
    // Level 0 is the root itself; a level whose cells would be narrower
    // than a texel (or than the border around them) has no room either.
    TSI32 const iSize = m_Root.m_Size.GetX();
    return a_u8Level != 0 && a_u8Level < 31 && iSize > 0 && (iSize >> a_u8Level) > 2 * ms_iBorder;
}

// Inline in each caller: a call per cell costs as much as the steps.
[[gnu::always_inline]] inline eCPackedShadowMap::eSShadowMapCell * eCPackedShadowMap::OpenOne(TSU8 a_u8Level)
{
    // The nearest level up with a free node takes the cell (the branch
    // opening down from it).
    eSQuadTreeNode * pNode = nullptr;
    for (TSI32 iLevel = a_u8Level - 1; iLevel >= 0 && !pNode; --iLevel)
        pNode = m_arrFreeNodes[iLevel];
    if (!pNode)
        return nullptr;
    // Down to the cell's level, each node's first free slot takes a new
    // node: the slots fill (0, 0), (1, 0), (1, 1), (0, 1) and are never
    // emptied but all at once, so the taken ones are the first, and a free
    // node has one left.
    TSI32 const iCell = m_arrCells.GetCount();
    __m128i     Place = _mm_setzero_si128();
    do
    {
        eSQuadTreeNode *(&arrChildren)[4] = pNode->m_arrChildren;
        if (arrChildren[3])
            return nullptr;
        TSI32 const iSlot = (arrChildren[0] != nullptr) + (arrChildren[1] != nullptr) + (arrChildren[2] != nullptr);
        eSQuadTreeNode * const pChild = m_uUsedNodes < m_arrNodePool.size() ? m_arrNodePool[m_uUsedNodes++] : NewNode();
        TSU8 const             u8Level = static_cast<TSU8>(pNode->m_u8Level + 1);
        TSI32 const            iWidth  = pNode->m_Size.GetX() / 2;
        TSI32 const            iHeight = pNode->m_Size.GetY() / 2;
        // The place in one store, and kept for the cell's record (a read
        // of it back from the node waits for the store).
        Place = _mm_setr_epi32(pNode->m_Offset.GetX() + (iSlot == 1 || iSlot == 2 ? iWidth : 0),
                               pNode->m_Offset.GetY() + (iSlot >= 2 ? iHeight : 0), iWidth, iHeight);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&pChild->m_arrChildren[0]), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&pChild->m_arrChildren[2]), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&pChild->m_Offset), Place);
        pChild->m_u8Level    = u8Level;
        pChild->m_iCellIndex = u8Level == a_u8Level ? iCell : -1;
        arrChildren[iSlot]   = pChild;
        // The node's last slot taken: its level has no free node left.
        if (iSlot == 3 && m_arrFreeNodes[pNode->m_u8Level] == pNode)
            m_arrFreeNodes[pNode->m_u8Level] = nullptr;
        // A node on the way down is its level's free node; the cell is not.
        if (u8Level < a_u8Level)
            m_arrFreeNodes[u8Level] = pChild;
        pNode = pChild;
    } while (pNode->m_u8Level < a_u8Level);
    eSShadowMapCell & Cell = m_arrCells.AddNew();
    // The node's offset and size, four integers in a row.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&Cell.m_Offset), Place);
    return &Cell;
}

// The projection squeezed inside the border, then the matrix to the cell's
// rectangle of the texture: T = identity but for the scales (0, 0) and
// (1, 1) and the last row (x, y, -bias, 1), taken as (P' T) V. The border's
// product and the first three rows' share of each row of P' T depend on the
// projection and the cell's size alone, which the six faces of a light
// share: they are kept (KeepBorder) for the next cell. Every sum is the
// general product's, term for term.
[[gnu::always_inline]] inline void
eCPackedShadowMap::CloseOne(eSShadowMapCell & a_Cell, bCMatrix const & a_matProjection, TSBool & a_bSameProjection)
{
    using namespace eNMatrixRows;
    eSShadowMapCell & Cell     = a_Cell;
    TSI32 const       iOffsetX = Cell.m_Offset.GetX(), iOffsetY = Cell.m_Offset.GetY();
    TSI32 const       iWidth = Cell.m_Size.GetX(), iHeight = Cell.m_Size.GetY();
    if (!a_bSameProjection || m_KeptSize.GetX() != iWidth || m_KeptSize.GetY() != iHeight)
    {
        KeepBorder(iWidth, iHeight, a_matProjection);
        a_bSameProjection = TSTrue;
    }
    // The kept rows and terms are read before the cell's stores, which
    // the compiler cannot tell apart from them.
    SRows const  Projection = Load(m_matKeptBorderProjection);
    SRows const  Partial    = Load(m_matKeptTexturePartial);
    __m128 const HalfScale  = _mm_setr_ps(m_arrKeptPlace[0], m_arrKeptPlace[1], 0.0f, 0.0f);
    __m128 const HalfTexel  = _mm_set1_ps(m_arrKeptPlace[2]);
    // The place of the cell's middle: offset / map + half the scale +
    // half a texel, x and y at once. A map whose size is a power of two
    // has an exact inverse, and the product by it is the quotient.
    __m128 const Offset    = _mm_setr_ps(static_cast<TSF32>(iOffsetX), static_cast<TSF32>(iOffsetY), 0.0f, 0.0f);
    __m128 const Quotients = m_bKeptInverseExact ? _mm_mul_ps(Offset, _mm_set1_ps(m_fKeptInverseMap))
                                                 : _mm_div_ps(Offset, _mm_set1_ps(m_arrKeptPlace[3]));
    Store(Projection, Cell.m_matProjection);
    __m128 const Middle = _mm_add_ps(_mm_add_ps(Quotients, HalfScale), HalfTexel);
    __m128 const Place  = _mm_movelh_ps(Middle, _mm_setr_ps(-Cell.m_fDepthBias, 1.0f, 0.0f, 0.0f));
    SRows        TextureOfCell;
    for (TSI32 r = 0; r < 4; ++r)
    {
        __m128 const Row = Projection.m_arrRow[r];
        TextureOfCell.m_arrRow[r] =
            _mm_add_ps(Partial.m_arrRow[r], _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(3, 3, 3, 3)), Place));
    }
    Store(Product(TextureOfCell, Load(Cell.m_matView)), Cell.m_matShadowMap);
}

TSBool eCPackedShadowMap::IsProjectionKept(bCMatrix const & a_matProjection) const
{
    return m_bBorderKept && m_iKeptMapSize == m_Root.m_Size.GetX() &&
           std::memcmp(&m_matKeptProjection, &a_matProjection, sizeof(bCMatrix)) == 0;
}

TSBool eCPackedShadowMap::AddCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                                  bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth,
                                  TSF32 a_fDepthBias, TSU32 a_u32ChannelMask)
{
    eSShadowMapCell * const pCell = HasLevel(a_u8Level) ? OpenOne(a_u8Level) : nullptr;
    if (!pCell)
        return TSFalse;
    pCell->m_matView           = a_matView;
    pCell->m_matViewProjection = a_matViewProjection;
    pCell->m_vecClipDepth      = a_vecClipDepth;
    pCell->m_fDepthBias        = a_fDepthBias;
    pCell->m_u32ChannelMask    = a_u32ChannelMask;
    TSBool bSameProjection     = IsProjectionKept(a_matProjection);
    CloseOne(*pCell, a_matProjection, bSameProjection);
    return TSTrue;
}

eCPackedShadowMap::eSShadowMapCell * eCPackedShadowMap::OpenCells(TSU8 a_u8Level, TSI32 & a_iCount)
{
    TSI32 const iFirst  = m_arrCells.GetCount();
    TSI32       iOpened = 0;
    if (a_iCount > 0 && HasLevel(a_u8Level))
    {
        m_arrCells.Reserve(iFirst + a_iCount);
        while (iOpened < a_iCount && OpenOne(a_u8Level))
            ++iOpened;
    }
    a_iCount = iOpened;
    return iOpened > 0 ? &m_arrCells[iFirst] : nullptr;
}

void eCPackedShadowMap::CloseCells(TSI32 a_iFirst, bCMatrix const & a_matProjection)
{
    TSBool bSameProjection = IsProjectionKept(a_matProjection);
    for (TSI32 i = a_iFirst < 0 ? 0 : a_iFirst; i < m_arrCells.GetCount(); ++i)
        CloseOne(m_arrCells[i], a_matProjection, bSameProjection);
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
