/*
 * Queues one pre-pass op per database time stamp for whichever dynamic light asks first and, when
 * that op is rendered, forwards to the owner's shadow map update. Request and render share nothing
 * but the marker below: the first writes the stamp, the second sets it back to 0.
 */
#include "engine/components/illumination/ts_rendercontextdynamiclight.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    TSU32 g_u32DynamicLightPrePassMarker = 0;
}

eCRenderContextDynamicLight::eCRenderContextDynamicLight()
{
    Invalidate();
    SetPassMask(static_cast<TSU16>(eERenderRequest_PrePasses));
}

eCRenderContextDynamicLight::~eCRenderContextDynamicLight()
{
    Destroy();
}

void eCRenderContextDynamicLight::RequestPrePasses(eCFrustumDatabase & a_Database)
{
    TSU32 const u32Stamp = a_Database.GetCurrentTimeStamp();
    if (g_u32DynamicLightPrePassMarker == u32Stamp)
        return;
    // The fresh slot gets default values in every field before Create enters this context.
    eCRenderOp2 & Op = a_Database.GetRenderPrePasses().AddNew();
    Op               = eCRenderOp2{};
    Op.Create(nullptr, this, 0, 0);
    g_u32DynamicLightPrePassMarker = u32Stamp;
}

void eCRenderContextDynamicLight::RenderPrePass(eCRenderOp2 &, eCFrustumDatabase &)
{
    eCEntityPropertySet * const pOwner = GetPropertySet();
    // The static_cast checks nothing itself, so the kind test has to come first; an owner of
    // another kind, or none, skips the update but still has the marker cleared.
    if (pOwner && pOwner->IsKindOf(&eCDynamicLight_PS::GetThisType()))
        static_cast<eCDynamicLight_PS *>(pOwner)->UpdateShadowMaps();
    g_u32DynamicLightPrePassMarker = 0;
}

TSU32 eCRenderContextDynamicLight::GetMarker()
{
    return g_u32DynamicLightPrePassMarker;
}

void eCRenderContextDynamicLight::ResetMarker()
{
    g_u32DynamicLightPrePassMarker = 0;
}
