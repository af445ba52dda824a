#include "engine/components/environment/ts_rendercontextspeedtree.h"

#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/visibility/ts_frustumdatabase.h"

bool eCRenderContextSpeedTree::s_bRenderingEnabled = true;

eCRenderContextSpeedTree::eCRenderContextSpeedTree()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextSpeedTree::~eCRenderContextSpeedTree() = default;

eCSpeedTree_PS * eCRenderContextSpeedTree::GetSpeedTree() const
{
    eCEntityPropertySet * pSet = GetPropertySet();
    return pSet && pSet->IsKindOf(&eCSpeedTree_PS::GetThisType()) ? static_cast<eCSpeedTree_PS *>(pSet) : nullptr;
}

void eCRenderContextSpeedTree::Render(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContextSpeedTree::RenderZPass(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContextSpeedTree::UpdateLoD(eCFrustumDatabase &)
{
    if (eCSpeedTree_PS * pTree = GetSpeedTree())
        pTree->UpdateLoD();
}

void eCRenderContextSpeedTree::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    eCSpeedTree_PS * const       pTree     = GetSpeedTree();
    eCSpeedTreeResource2 * const pResource = pTree ? pTree->GetSpeedTreeResource() : nullptr;
    if (!s_bRenderingEnabled || !pResource || pResource->GetResourceState() != eEResourceState_Loaded)
        return;
    TSU32 const u32Stamp = eCFrustumDatabase::GetExtractionCounter();
    if (!(a_u16Mask & (eERenderRequest_Solid | eERenderRequest_ZPass | eERenderRequest_ShadowMap)))
        return;
    eCSpeedTreeAdmin * const pAdmin = eCSpeedTreeAdmin::GetInstance();
    if (pAdmin && pAdmin->GetRenderTimeStamp() != u32Stamp)
    {
        pAdmin->UpdateWindMatrices(a_Database.GetCamera());
        pAdmin->SetRenderTimeStamp(u32Stamp);
    }
}
