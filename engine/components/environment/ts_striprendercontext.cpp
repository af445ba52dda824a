/*
 * Queues a trail strip for drawing and later draws it. RequestRenderOps puts one operation, which
 * points back to this context, into the database's alpha list; when that operation is drawn,
 * RenderAlpha hands its fade value to the strip's Render. Both steps reach the strip through the
 * property set and do nothing without it.
 */
#include "engine/components/environment/ts_striprendercontext.h"

#include "bedrock/math/ts_sphere.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"

eCStripRenderContext::eCStripRenderContext()
{
    SetPassMask(ms_u16PassMask);
}

eCStripRenderContext::~eCStripRenderContext()
{
    Destroy();
}

void eCStripRenderContext::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCStrip_PS *>(pSet)->Render(a_Op.GetFadeOutValue());
}

void eCStripRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    eCStrip_PS * pStrip = static_cast<eCStrip_PS *>(GetPropertySet());
    if (!pStrip || !(a_u16Mask & eERenderRequest_Alpha))
        return;
    eCGeometryEntity * pEntity = GetEntity();
    // Stays 0 when there is no entity whose sphere could give a depth.
    TSU32              u32Sort = 0;
    if (pEntity)
    {
        bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
        u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
    }
    // A strip without a material keeps the default key and is still queued; RenderVertices then
    // draws nothing.
    eSMaterialSortKey Key;
    if (eCMaterialResource2 const * pMaterial = pStrip->GetMaterialResource())
    {
        Key.m_u32MaterialID = pMaterial->GetMaterialID();
        Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
    }
    eCRenderOp2 Op;
    Op.Create(&Key, this, 0, u32Sort);
    Op.SetFadeOutValue(a_fFade);
    a_Database.GetRenderElementsAlpha().Add(Op);
}
