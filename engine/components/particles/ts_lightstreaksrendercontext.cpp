/*
 * Queues and draws a component's light streaks in two steps. RequestRenderOps wraps this context
 * in an operation and adds it to the database's alpha list; RenderAlpha is later handed an
 * operation and draws the property set with the fade value stored in it. The fade travels in the
 * operation, so these methods leave no state behind in the context.
 */
#include "engine/components/particles/ts_lightstreaksrendercontext.h"

#include "bedrock/math/ts_sphere.h"
#include "engine/components/particles/ts_lightstreaks_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"

eCLightStreaksRenderContext::eCLightStreaksRenderContext()
{
    SetPassMask(ms_u16PassMask);
}

eCLightStreaksRenderContext::~eCLightStreaksRenderContext()
{
    Destroy();
}

void eCLightStreaksRenderContext::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCLightStreaks_PS *>(pSet)->Render(a_Op.GetFadeOutValue());
}

void eCLightStreaksRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    eCLightStreaks_PS * pStreaks = static_cast<eCLightStreaks_PS *>(GetPropertySet());
    if (!pStreaks || !(a_u16Mask & eERenderRequest_Alpha))
        return;
    eCGeometryEntity * pEntity = GetEntity();
    // An entity is optional: without one there is no sphere to measure, and the operation is still
    // queued, with sort value 0.
    TSU32              u32Sort = 0;
    if (pEntity)
    {
        bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
        u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
    }
    eSMaterialSortKey Key;
    // Without a material the key keeps whatever its constructor gave it.
    if (eCMaterialResource2 const * pMaterial = pStreaks->GetMaterial())
    {
        Key.m_u32MaterialID = pMaterial->GetMaterialID();
        Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
    }
    eCRenderOp2 Op;
    Op.Create(&Key, this, 0, u32Sort);
    Op.SetFadeOutValue(a_fFade);
    a_Database.GetRenderElementsAlpha().Add(Op);
}
