#include "engine/components/environment/ts_rendercontextvegetation.h"

#include <algorithm>
#include <vector>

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
    // The true sphere against the box: the box's nearest point lies within
    // the radius (a node beyond the view range is not drawn, even in the
    // corners of the cache rectangle).
    bool NodeInViewRange(bCBox const & a_Box, bCVector const & a_vecCenter, TSF32 a_fRadius)
    {
        TSF32 fDistance = 0.0f;
        for (TSI32 i = 0; i < 3; ++i)
        {
            TSF32 const fValue = a_vecCenter[i];
            TSF32 const fBelow = a_Box.GetMin()[i] - fValue;
            TSF32 const fAbove = fValue - a_Box.GetMax()[i];
            TSF32 const fOut   = fBelow > 0.0f ? fBelow : (fAbove > 0.0f ? fAbove : 0.0f);
            fDistance += fOut * fOut;
        }
        return fDistance <= a_fRadius * a_fRadius;
    }

    // bCBox::IsValid with the empty box's sentinels read once a request.
    bool BoxIsValid(bCBox const & a_Box, TSF32 a_fPosSentinel, TSF32 a_fNegSentinel)
    {
        bCVector const & vecMin = a_Box.GetMin();
        bCVector const & vecMax = a_Box.GetMax();
        return vecMax.GetX() != a_fNegSentinel && vecMin.GetX() != a_fPosSentinel && vecMax.GetY() != a_fNegSentinel &&
               vecMin.GetY() != a_fPosSentinel && vecMax.GetZ() != a_fNegSentinel && vecMin.GetZ() != a_fPosSentinel;
    }
} // namespace

struct eCRenderContextVegetation::SCullBlock
{
    void Enclose(bCBox const & a_Box)
    {
        bCVector const & vecMin = a_Box.GetMin();
        bCVector const & vecMax = a_Box.GetMax();
        // A box with a Min above its Max (or not a number) is not enclosed in
        // the sense the block's answer needs: the block tests its nodes one by
        // one.
        if (!(vecMin.GetX() <= vecMax.GetX() && vecMin.GetY() <= vecMax.GetY() && vecMin.GetZ() <= vecMax.GetZ()))
            m_bOrdered = TSFalse;
        if (m_u32Nodes++ == 0)
        {
            m_Box = a_Box;
            return;
        }
        bCVector & vecBoxMin = m_Box.AccessMin();
        bCVector & vecBoxMax = m_Box.AccessMax();
        vecBoxMin.SetVector(std::min(vecBoxMin.GetX(), vecMin.GetX()), std::min(vecBoxMin.GetY(), vecMin.GetY()),
                            std::min(vecBoxMin.GetZ(), vecMin.GetZ()));
        vecBoxMax.SetVector(std::max(vecBoxMax.GetX(), vecMax.GetX()), std::max(vecBoxMax.GetY(), vecMax.GetY()),
                            std::max(vecBoxMax.GetZ(), vecMax.GetZ()));
    }

    bCBox                         m_Box;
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
    TSI32 const iWidth       = pGrid->GetGridWidth();
    TSF32 const fPosSentinel = g_fPosInfinity;
    TSF32 const fNegSentinel = g_fNegInfinity;
    TSI32 const iColumns     = std::max(0, iRight - iLeft);
    TSI32 const iBlocks      = (iColumns + ms_iCullBlock - 1) / ms_iCullBlock;
    m_arrCullBlocks.resize(static_cast<size_t>(iBlocks));
    eCIlluminationAdmin * const pIllumination = eCIlluminationAdmin::GetInstance();
    for (TSI32 y0 = iTop; y0 < iBottom; y0 += ms_iCullBlock)
    {
        TSI32 const y1 = std::min(y0 + ms_iCullBlock, iBottom);
        for (SCullBlock & Block : m_arrCullBlocks)
            Block = SCullBlock();
        // The nodes in range of these rows, in the order of the cells.
        m_arrCullNodes.clear();
        for (TSI32 y = y0; y < y1; ++y)
            for (TSI32 x = iLeft; x < iRight; ++x)
            {
                eCVegetation_GridNode * pNode = pGrid->GetNodeAt(iWidth * y + x);
                if (!pNode || !BoxIsValid(pNode->GetBoundingBox(), fPosSentinel, fNegSentinel) ||
                    !NodeInViewRange(pNode->GetBoundingBox(), vecCamera, fRange))
                    continue;
                TSI32 const iBlock = (x - iLeft) / ms_iCullBlock;
                m_arrCullNodes.push_back({pNode, iBlock});
                m_arrCullBlocks[static_cast<size_t>(iBlock)].Enclose(pNode->GetBoundingBox());
            }
        for (SCullBlock & Block : m_arrCullBlocks)
            if (Block.m_u32Nodes > 0 && Block.m_bOrdered &&
                Filter.CullCameraEnclosing(Block.m_Box, Block.m_enuStatus, Block.m_bSphereCulled))
            {
                Block.m_bDecided = TSTrue;
                eCFrustumFilter::CountEnclosed(Block.m_enuStatus, Block.m_bSphereCulled, Block.m_u32Nodes);
            }
        for (SCullNode const & Cull : m_arrCullNodes)
        {
            eCVegetation_GridNode * const       pNode = Cull.m_pNode;
            SCullBlock const &                  Block = m_arrCullBlocks[static_cast<size_t>(Cull.m_iBlock)];
            eCFrustumFilter::eECullStatus const enuStatus =
                Block.m_bDecided ? Block.m_enuStatus : Filter.CullCamera(pNode->GetBoundingBox());
            if (enuStatus == eCFrustumFilter::eECullStatus_Outside)
                continue;
            pVegetation->AddVisibleGridNode(pNode, pIllumination);
            for (TSI32 i = 0; i < iSlots; ++i)
                if (pNode->GetEntryCountFromMeshID(i) > 0)
                    arrFlagged[static_cast<size_t>(i)] = true;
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
