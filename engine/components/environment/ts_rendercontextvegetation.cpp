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
} // namespace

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
    // column, without the look-up's bounds.
    TSI32 const iWidth = pGrid->GetGridWidth();
    for (TSI32 y = iTop; y < iBottom; ++y)
        for (TSI32 x = iLeft; x < iRight; ++x)
        {
            eCVegetation_GridNode * pNode = pGrid->GetNodeAt(iWidth * y + x);
            if (!pNode || !pNode->GetBoundingBox().IsValid() ||
                !NodeInViewRange(pNode->GetBoundingBox(), vecCamera, fRange) ||
                Filter.CullCamera(pNode->GetBoundingBox()) == eCFrustumFilter::eECullStatus_Outside)
                continue;
            pVegetation->AddVisibleGridNode(pNode);
            for (TSI32 i = 0; i < iSlots; ++i)
                if (pNode->GetEntryCountFromMeshID(i) > 0)
                    arrFlagged[static_cast<size_t>(i)] = true;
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
