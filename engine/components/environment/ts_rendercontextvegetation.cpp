#include "engine/components/environment/ts_rendercontextvegetation.h"

#include <algorithm>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    // A node's box as three lanes, x, y and z (the fourth a copy of z).
    struct SBoxLanes
    {
#if defined(__SSE2__)
        __m128 m_Min;
        __m128 m_Max;
#else
        TSF32 m_afMin[4];
        TSF32 m_afMax[4];
#endif
    };

    // The tests of a cell's node before the frustum's: a valid box (no
    // corner at the empty box's sentinels, read once a request) whose
    // nearest point lies within the view range (a node beyond it is not
    // drawn, even in the corners of the cache rectangle). With SSE2 the
    // axes go in lanes: each lane makes the operation of the axis's test on
    // its operands, and the squares are summed in the axes' order, so the
    // answer is the one axis after axis gives.
    class CNodeTest
    {
    public:
        CNodeTest(bCVector const & a_vecCenter, TSF32 a_fRadius) : m_fSquareRadius(a_fRadius * a_fRadius)
        {
            TSF32 const afCenter[4] = {a_vecCenter.GetX(), a_vecCenter.GetY(), a_vecCenter.GetZ(), a_vecCenter.GetZ()};
#if defined(__SSE2__)
            m_Center      = _mm_loadu_ps(afCenter);
            m_PosSentinel = _mm_set1_ps(g_fPosInfinity);
            m_NegSentinel = _mm_set1_ps(g_fNegInfinity);
#else
            std::copy(afCenter, afCenter + 4, m_afCenter);
            m_fPosSentinel       = g_fPosInfinity;
            m_fNegSentinel       = g_fNegInfinity;
#endif
        }

        bool Passes(bCBox const & a_Box, SBoxLanes & a_Lanes) const
        {
            bCVector const & vecMin = a_Box.GetMin();
            bCVector const & vecMax = a_Box.GetMax();
#if defined(__SSE2__)
            a_Lanes.m_Min = _mm_setr_ps(vecMin.GetX(), vecMin.GetY(), vecMin.GetZ(), vecMin.GetZ());
            a_Lanes.m_Max = _mm_setr_ps(vecMax.GetX(), vecMax.GetY(), vecMax.GetZ(), vecMax.GetZ());
            if (_mm_movemask_ps(_mm_or_ps(_mm_cmpeq_ps(a_Lanes.m_Max, m_NegSentinel),
                                          _mm_cmpeq_ps(a_Lanes.m_Min, m_PosSentinel))) != 0)
                return false;
            __m128 const vecBelow = _mm_sub_ps(a_Lanes.m_Min, m_Center);
            __m128 const vecAbove = _mm_sub_ps(m_Center, a_Lanes.m_Max);
            __m128 const vecZero  = _mm_setzero_ps();
            __m128 const mskBelow = _mm_cmpgt_ps(vecBelow, vecZero);
            __m128 const mskAbove = _mm_cmpgt_ps(vecAbove, vecZero);
            // Below where it is above 0, else above where that is, else 0.
            __m128 const vecOut =
                _mm_or_ps(_mm_and_ps(mskBelow, vecBelow), _mm_andnot_ps(mskBelow, _mm_and_ps(mskAbove, vecAbove)));
            __m128 const vecSquare = _mm_mul_ps(vecOut, vecOut);
            TSF32        fDistance = 0.0f;
            fDistance += _mm_cvtss_f32(vecSquare);
            fDistance += _mm_cvtss_f32(_mm_shuffle_ps(vecSquare, vecSquare, _MM_SHUFFLE(1, 1, 1, 1)));
            fDistance += _mm_cvtss_f32(_mm_movehl_ps(vecSquare, vecSquare));
            return fDistance <= m_fSquareRadius;
#else
            TSF32 const afMin[4] = {vecMin.GetX(), vecMin.GetY(), vecMin.GetZ(), vecMin.GetZ()};
            TSF32 const afMax[4] = {vecMax.GetX(), vecMax.GetY(), vecMax.GetZ(), vecMax.GetZ()};
            std::copy(afMin, afMin + 4, a_Lanes.m_afMin);
            std::copy(afMax, afMax + 4, a_Lanes.m_afMax);
            TSF32 fDistance = 0.0f;
            for (TSI32 i = 0; i < 3; ++i)
            {
                if (afMax[i] == m_fNegSentinel || afMin[i] == m_fPosSentinel)
                    return false;
                TSF32 const fBelow = afMin[i] - m_afCenter[i];
                TSF32 const fAbove = m_afCenter[i] - afMax[i];
                TSF32 const fOut   = fBelow > 0.0f ? fBelow : (fAbove > 0.0f ? fAbove : 0.0f);
                fDistance += fOut * fOut;
            }
            return fDistance <= m_fSquareRadius;
#endif
        }

    private:
        TSF32 m_fSquareRadius;
#if defined(__SSE2__)
        __m128 m_Center;
        __m128 m_PosSentinel;
        __m128 m_NegSentinel;
#else
        TSF32         m_afCenter[4];
        TSF32         m_fPosSentinel;
        TSF32         m_fNegSentinel;
#endif
    };
} // namespace

struct eCRenderContextVegetation::SCullBlock
{
    // A box with a Min above its Max (or not a number) is not enclosed in
    // the sense the block's answer needs: the block then tests its nodes
    // one by one. The box around the nodes takes the lesser Min and the
    // greater Max as std::min and std::max pick them.
    void Enclose(SBoxLanes const & a_Lanes)
    {
#if defined(__SSE2__)
        if ((_mm_movemask_ps(_mm_cmple_ps(a_Lanes.m_Min, a_Lanes.m_Max)) & 7) != 7)
            m_bOrdered = TSFalse;
        if (m_u32Nodes++ == 0)
        {
            m_Box = a_Lanes;
            return;
        }
        // std::min(box, node) is node < box ? node : box, which minps(node,
        // box) is; the same for the greater.
        m_Box.m_Min = _mm_min_ps(a_Lanes.m_Min, m_Box.m_Min);
        m_Box.m_Max = _mm_max_ps(a_Lanes.m_Max, m_Box.m_Max);
#else
        TSF32 const * pfMin = a_Lanes.m_afMin;
        TSF32 const * pfMax = a_Lanes.m_afMax;
        if (!(pfMin[0] <= pfMax[0] && pfMin[1] <= pfMax[1] && pfMin[2] <= pfMax[2]))
            m_bOrdered = TSFalse;
        bool const bFirst = m_u32Nodes++ == 0;
        for (TSI32 i = 0; i < 4; ++i)
        {
            m_Box.m_afMin[i] = bFirst ? pfMin[i] : std::min(m_Box.m_afMin[i], pfMin[i]);
            m_Box.m_afMax[i] = bFirst ? pfMax[i] : std::max(m_Box.m_afMax[i], pfMax[i]);
        }
#endif
    }

    // The box around this block's nodes and the other's.
    void Merge(SCullBlock const & a_Other)
    {
        if (a_Other.m_u32Nodes == 0)
            return;
        m_bOrdered        = m_bOrdered && a_Other.m_bOrdered;
        bool const bFirst = m_u32Nodes == 0;
        m_u32Nodes += a_Other.m_u32Nodes;
#if defined(__SSE2__)
        m_Box.m_Min = bFirst ? a_Other.m_Box.m_Min : _mm_min_ps(a_Other.m_Box.m_Min, m_Box.m_Min);
        m_Box.m_Max = bFirst ? a_Other.m_Box.m_Max : _mm_max_ps(a_Other.m_Box.m_Max, m_Box.m_Max);
#else
        for (TSI32 i = 0; i < 4; ++i)
        {
            m_Box.m_afMin[i] = bFirst ? a_Other.m_Box.m_afMin[i] : std::min(m_Box.m_afMin[i], a_Other.m_Box.m_afMin[i]);
            m_Box.m_afMax[i] = bFirst ? a_Other.m_Box.m_afMax[i] : std::max(m_Box.m_afMax[i], a_Other.m_Box.m_afMax[i]);
        }
#endif
    }

    // The frustum's answer for every node of the block, when its box gives
    // one.
    void Decide(eCFrustumFilter const & a_Filter)
    {
        if (m_u32Nodes > 0 && m_bOrdered && a_Filter.CullCameraEnclosing(GetBox(), m_enuStatus, m_bSphereCulled))
            m_bDecided = TSTrue;
    }

    // No nodes yet (the box is made from the first).
    void Reset()
    {
        m_u32Nodes      = 0;
        m_bOrdered      = TSTrue;
        m_bDecided      = TSFalse;
        m_bSphereCulled = TSFalse;
    }

    bCBox GetBox() const
    {
        TSF32 afMin[4], afMax[4];
#if defined(__SSE2__)
        _mm_storeu_ps(afMin, m_Box.m_Min);
        _mm_storeu_ps(afMax, m_Box.m_Max);
#else
        std::copy(m_Box.m_afMin, m_Box.m_afMin + 4, afMin);
        std::copy(m_Box.m_afMax, m_Box.m_afMax + 4, afMax);
#endif
        return bCBox(bCVector(afMin[0], afMin[1], afMin[2]), bCVector(afMax[0], afMax[1], afMax[2]));
    }

    SBoxLanes                     m_Box;
    TSU32                         m_u32Nodes      = 0;
    TSBool                        m_bOrdered      = TSTrue;
    TSBool                        m_bDecided      = TSFalse;
    TSBool                        m_bSphereCulled = TSFalse;
    eCFrustumFilter::eECullStatus m_enuStatus     = eCFrustumFilter::eECullStatus_Partial;
};

eCRenderContextVegetation::eCRenderContextVegetation()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextVegetation::~eCRenderContextVegetation() = default;

eCVegetation_PS * eCRenderContextVegetation::GetVegetation() const
{
    eCEntityPropertySet * pSet = GetPropertySet();
    return pSet && pSet->IsKindOf(&eCVegetation_PS::GetThisType()) ? static_cast<eCVegetation_PS *>(pSet) : nullptr;
}

void eCRenderContextVegetation::Render(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCVegetation_PS * pVegetation = GetVegetation())
        pVegetation->Render(static_cast<TSI32>(a_Op.GetRenderContextDesc()), false);
}

void eCRenderContextVegetation::RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCVegetation_PS * pVegetation = GetVegetation())
        pVegetation->Render(static_cast<TSI32>(a_Op.GetRenderContextDesc()), true);
}

void eCRenderContextVegetation::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    eCVegetation_PS *         pVegetation = GetVegetation();
    eCVegetationAdmin const * pAdmin      = eCVegetationAdmin::GetInstance();
    if (!pVegetation || !a_Database.GetCaps().EnableVegetation || !pAdmin || !pAdmin->IsEnabled())
        return;
    pVegetation->UpdateDefaultViewRange();
    pVegetation->ClearVisibleGridNodes();
    eCVegetation_Grid * pGrid   = pVegetation->GetGrid();
    eCCameraBase *      pCamera = a_Database.GetCamera();
    if (!pGrid || !pCamera || pGrid->IsEmpty())
        return;
    TSI32 const       iSlots = pVegetation->GetMeshIDCount();
    std::vector<bool> arrFlagged(static_cast<size_t>(iSlots), false);

    bCRect rectCache;
    pGrid->CalculateCacheRect(*pCamera, rectCache);
    bCRect const &          rectGrid  = pGrid->GetGridRect();
    TSI32 const             iLeft     = std::max(rectCache.GetLeft(), rectGrid.GetLeft()) - rectGrid.GetLeft();
    TSI32 const             iTop      = std::max(rectCache.GetTop(), rectGrid.GetTop()) - rectGrid.GetTop();
    TSI32 const             iRight    = std::min(rectCache.GetRight(), rectGrid.GetRight()) - rectGrid.GetLeft();
    TSI32 const             iBottom   = std::min(rectCache.GetBottom(), rectGrid.GetBottom()) - rectGrid.GetTop();
    bCVector const          vecCamera = pCamera->GetPosition();
    TSF32 const             fRange    = pGrid->GetCacheRange();
    eCFrustumFilter const & Filter    = a_Database.GetFrustumFilter();
    // The rectangle lies inside the grid: each cell is its row's start and
    // column, without the look-up's bounds. The rectangle is taken in
    // blocks of cells: a block whose nodes in range all lie in a box that
    // the frustum answers for as a whole gives each of them that answer,
    // and only the nodes of the other blocks take the frustum test one by
    // one. The nodes are still found row by row, in the order the test of
    // every cell found them.
    TSI32 const     iWidth = pGrid->GetGridWidth();
    CNodeTest const NodeTest(vecCamera, fRange);
    TSI32 const     iColumns = std::max(0, iRight - iLeft);
    TSI32 const     iBlocks  = (iColumns + ms_iCullBlock - 1) / ms_iCullBlock;
    // Two rows of blocks at a time: the box of two by two blocks is asked
    // first, and only where it gives no answer are its blocks asked.
    m_arrCullBlocks.resize(static_cast<size_t>(iBlocks) * 2);
    m_arrCullNodes.resize(static_cast<size_t>(iColumns) * 2 * ms_iCullBlock);
    eCIlluminationAdmin * const pIllumination = eCIlluminationAdmin::GetInstance();
    for (TSI32 y0 = iTop; y0 < iBottom; y0 += 2 * ms_iCullBlock)
    {
        TSI32 const y1 = std::min(y0 + 2 * ms_iCullBlock, iBottom);
        for (SCullBlock & Block : m_arrCullBlocks)
            Block.Reset();
        // The nodes in range of these rows by cell (none: out of range).
        for (TSI32 y = y0; y < y1; ++y)
        {
            TSI32 const              iRowBlocks = (y - y0) / ms_iCullBlock * iBlocks;
            eCVegetation_GridNode ** ppRow      = m_arrCullNodes.data() + static_cast<size_t>((y - y0) * iColumns);
            for (TSI32 x = iLeft; x < iRight; ++x)
            {
                eCVegetation_GridNode * pNode = pGrid->GetNodeAt(iWidth * y + x);
                SBoxLanes               Lanes;
                if (pNode && !NodeTest.Passes(pNode->GetBoundingBox(), Lanes))
                    pNode = nullptr;
                ppRow[x - iLeft] = pNode;
                if (pNode)
                    m_arrCullBlocks[static_cast<size_t>(iRowBlocks + (x - iLeft) / ms_iCullBlock)].Enclose(Lanes);
            }
        }
        for (TSI32 c = 0; c < iBlocks; c += 2)
        {
            SCullBlock * apBlocks[4] = {&m_arrCullBlocks[static_cast<size_t>(c)], nullptr,
                                        &m_arrCullBlocks[static_cast<size_t>(iBlocks + c)], nullptr};
            if (c + 1 < iBlocks)
            {
                apBlocks[1] = &m_arrCullBlocks[static_cast<size_t>(c + 1)];
                apBlocks[3] = &m_arrCullBlocks[static_cast<size_t>(iBlocks + c + 1)];
            }
            SCullBlock Around;
            Around.Reset();
            for (SCullBlock const * pBlock : apBlocks)
                if (pBlock)
                    Around.Merge(*pBlock);
            Around.Decide(Filter);
            for (SCullBlock * pBlock : apBlocks)
            {
                if (!pBlock || pBlock->m_u32Nodes == 0)
                    continue;
                if (Around.m_bDecided)
                {
                    pBlock->m_bDecided      = TSTrue;
                    pBlock->m_enuStatus     = Around.m_enuStatus;
                    pBlock->m_bSphereCulled = Around.m_bSphereCulled;
                }
                else
                    pBlock->Decide(Filter);
                if (pBlock->m_bDecided)
                    eCFrustumFilter::CountEnclosed(pBlock->m_enuStatus, pBlock->m_bSphereCulled, pBlock->m_u32Nodes);
            }
        }
        // Row by row, the cells of a block that the frustum answered
        // outside for are passed over together.
        for (TSI32 y = y0; y < y1; ++y)
        {
            TSI32 const                     iRowBlocks = (y - y0) / ms_iCullBlock * iBlocks;
            eCVegetation_GridNode * const * ppRow = m_arrCullNodes.data() + static_cast<size_t>((y - y0) * iColumns);
            for (TSI32 b = 0; b < iBlocks; ++b)
            {
                SCullBlock const & Block = m_arrCullBlocks[static_cast<size_t>(iRowBlocks + b)];
                if (Block.m_u32Nodes == 0 ||
                    (Block.m_bDecided && Block.m_enuStatus == eCFrustumFilter::eECullStatus_Outside))
                    continue;
                TSI32 const iEnd = std::min(iColumns, (b + 1) * ms_iCullBlock);
                for (TSI32 i = b * ms_iCullBlock; i < iEnd; ++i)
                {
                    eCVegetation_GridNode * const pNode = ppRow[i];
                    if (!pNode || (!Block.m_bDecided &&
                                   Filter.CullCamera(pNode->GetBoundingBox()) == eCFrustumFilter::eECullStatus_Outside))
                        continue;
                    pVegetation->AddVisibleGridNode(pNode, pIllumination);
                    for (TSI32 k = 0; k < iSlots; ++k)
                        if (pNode->GetEntryCountFromMeshID(k) > 0)
                            arrFlagged[static_cast<size_t>(k)] = true;
                }
            }
        }
    }
    pVegetation->SortVisibleGridNodes();
    for (TSI32 i = 0; i < iSlots; ++i)
    {
        if (!arrFlagged[static_cast<size_t>(i)])
            continue;
        eCVegetation_Mesh *   pMesh     = pVegetation->GetMesh(static_cast<TSU16>(i));
        eCMaterialResource2 * pMaterial = pMesh ? pMesh->GetMaterial() : nullptr;
        eSMaterialSortKey     Key;
        if (pMaterial)
        {
            Key.m_u32MaterialID = pMaterial->GetMaterialID();
            Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
        }
        eSMaterialSortKey const * pKey = pMaterial ? &Key : nullptr;
        if (a_u16Mask & eERenderRequest_Solid)
        {
            eCRenderOp2 Op;
            Op.Create(pKey, this, static_cast<TSU32>(i), 0);
            a_Database.GetRenderElementsSolid().Add(Op);
        }
        if (a_u16Mask & eERenderRequest_ZPass)
        {
            eCRenderOp2 Op;
            Op.Create(pKey, this, static_cast<TSU32>(i), 0);
            a_Database.GetRenderElementsZPass().Add(Op);
        }
    }
}
