#ifndef TS_PACKEDSHADOWMAPCELLS_H_INCLUDED
#define TS_PACKEDSHADOWMAPCELLS_H_INCLUDED

// The packed shadow map's steps for one cell, inline in each caller (a
// call per cell costs as much as the steps), and AddCells, which runs them
// with a caller's writes between: for the map itself and the lights that
// pack their faces.

#include "engine/components/illumination/ts_matrixrows.h"
#include "engine/components/illumination/ts_packedshadowmap.h"

inline bool eCPackedShadowMap::HasLevel(TSU8 a_u8Level) const
{
    // Level 0 is the root itself; a level whose cells would be narrower
    // than a texel (or than the border around them) has no room either.
    TSI32 const iSize = m_Root.m_Size.GetX();
    return a_u8Level != 0 && a_u8Level < 31 && iSize > 0 && (iSize >> a_u8Level) > 2 * ms_iBorder;
}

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
[[gnu::always_inline]] inline void eCPackedShadowMap::CloseOne(eSShadowMapCell &           a_Cell,
                                                               eNMatrixRows::SRows const & a_View,
                                                               bCMatrix const &            a_matProjection,
                                                               TSBool &                    a_bSameProjection)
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
    Store(Product(TextureOfCell, a_View), Cell.m_matShadowMap);
}

// One pass per cell: its room, the caller's writes while the record is
// at hand, then its projection and texture matrix, where a pass that
// opened every cell and another that closed them read each record again.
template <class FWrite>
TSI32 eCPackedShadowMap::AddCells(TSU8 a_u8Level, TSI32 a_iCount, bCMatrix const & a_matProjection,
                                  FWrite const & a_Write)
{
    if (a_iCount <= 0 || !HasLevel(a_u8Level))
        return 0;
    // The records stay where they are while the cells are added.
    m_arrCells.Reserve(m_arrCells.GetCount() + a_iCount);
    TSBool bSameProjection = IsProjectionKept(a_matProjection);
    TSI32  iAdded          = 0;
    for (; iAdded < a_iCount; ++iAdded)
    {
        eSShadowMapCell * const pCell = OpenOne(a_u8Level);
        if (!pCell)
            break;
        eNMatrixRows::SRows const View = a_Write(iAdded, *pCell);
        CloseOne(*pCell, View, a_matProjection, bSameProjection);
    }
    return iAdded;
}

#endif
