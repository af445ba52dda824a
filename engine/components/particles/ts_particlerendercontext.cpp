/*
 * Queues a particle emitter as an operation of the alpha pass and draws it when that operation
 * comes up. RequestRenderOps packs material key, depth and fade into the operation and names this
 * context as its target; RenderAlpha later takes the fade out again and hands it to the emitter.
 * Each of them looks the property set up anew, and without one does nothing.
 */
#include "engine/components/particles/ts_particlerendercontext.h"

#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"

eCParticleRenderContext::eCParticleRenderContext()
{
    SetPassMask(ms_u16PassMask);
}

eCParticleRenderContext::~eCParticleRenderContext()
{
    SetPassMask(ms_u16PassMask);
    Destroy();
}

void eCParticleRenderContext::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCParticle_PS *>(pSet)->Render(a_Op.GetFadeOutValue());
}

void eCParticleRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(GetPropertySet());
    // CreateMaterial is called before the mask is tested, so it runs even for a request without
    // the alpha bit.
    if (!pEmitter || !pEmitter->CreateMaterial() || !(a_u16Mask & eERenderRequest_Alpha))
        return;
    eCGeometryEntity * pEntity = GetEntity();
    bCVector const     vecAt   = pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f, 0.0f, 0.0f);
    TSU32 const       u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(vecAt, pEmitter->GetDepthSortOffset());
    eSMaterialSortKey Key;
    // Without a material resource the key keeps its default values and the operation is still
    // queued.
    if (eCMaterialResource2 const * pMaterial = pEmitter->GetMaterialResource())
    {
        Key.m_u32MaterialID = pMaterial->GetMaterialID();
        Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
    }
    eCRenderOp2 Op;
    Op.Create(&Key, this, 0, u32Sort);
    Op.SetFadeOutValue(a_fFade);
    a_Database.GetRenderElementsAlpha().Add(Op);
}
