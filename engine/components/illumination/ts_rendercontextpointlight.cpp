/*
 * Turns a visible point light into accepted shadow cells and a queued pre-pass op. A request picks
 * the level from the camera distance and offers the light's cells, and looks at the marker after
 * that. A second light in the same time stamp therefore still adds its cells, though it queues no
 * op. The op, whichever light's context it carries, has the illumination admin update the packed
 * map for all of them.
 */
#include "engine/components/illumination/ts_rendercontextpointlight.h"

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_shadowcellsource.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    TSU32 g_u32PointLightPrePassMarker = 0;
}

eCRenderContextPointLight::eCRenderContextPointLight()
{
    Invalidate();
    SetPassMask(static_cast<TSU16>(eERenderRequest_PrePasses));
}

eCRenderContextPointLight::~eCRenderContextPointLight()
{
    Destroy();
}

void eCRenderContextPointLight::RequestPrePasses(eCFrustumDatabase & a_Database)
{
    eIShadowCellSource * const pSource = eIShadowCellSource::Find(GetPropertySet());
    eCCameraBase * const       pCamera = a_Database.GetCamera();
    if (!pSource || !pCamera)
        return;
    TSF32 const fDistance = (pSource->GetShadowCellPosition() - pCamera->GetPosition()).GetMagnitude();
    TSU8 const  u8Level =
        eIShadowCellSource::GetLevelFor(fDistance, pSource->GetShadowCellRange(), pSource->GetShadowCellLevelOffset());
    // The level is tested first, so a light out of reach (255) never offers cells; a light whose
    // offer is refused queues no op either.
    if (u8Level >= eIShadowCellSource::ms_iMaxLevel ||
        !pSource->AddShadowCells(u8Level, a_Database.GetFrustumFilter().GetFrustum()))
        return;
    TSU32 const u32Stamp = a_Database.GetCurrentTimeStamp();
    if (g_u32PointLightPrePassMarker == u32Stamp)
        return;
    eCRenderOp2 & Op = a_Database.GetRenderPrePasses().AddNew();
    Op               = eCRenderOp2{};
    Op.Create(nullptr, this, 0, 0);
    g_u32PointLightPrePassMarker = u32Stamp;
}

void eCRenderContextPointLight::RenderPrePass(eCRenderOp2 &, eCFrustumDatabase &)
{
    // With no live admin nothing is drawn, yet the marker is cleared all the same.
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
        pAdmin->UpdatePackedShadowMaps();
    g_u32PointLightPrePassMarker = 0;
}

TSU32 eCRenderContextPointLight::GetMarker()
{
    return g_u32PointLightPrePassMarker;
}

void eCRenderContextPointLight::ResetMarker()
{
    g_u32PointLightPrePassMarker = 0;
}
