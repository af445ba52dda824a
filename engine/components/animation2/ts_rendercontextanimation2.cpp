/*
 * Queues an animated entity's primitives for drawing and later draws them through its animation
 * component. RequestRenderOps works out one depth sort value for the entity and calls
 * FillRenderOpActor for the main actor and for each body part that has an instance. That method
 * packs primitive and body part into one 32-bit value and adds operations to the database's pass
 * lists. When a list is drawn, Render or RenderZPass unpacks the value and hands both halves to
 * the component, so packing and unpacking must change together.
 */
#include "engine/components/animation2/ts_rendercontextanimation2.h"

#include "bedrock/math/ts_sphere.h"
#include "engine/components/animation2/ts_animation_hardrenderactor2.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "platform/emfx/ts_emfx.h"

namespace
{
    // The opacity comes as a pointer so that null can mean "leave the fade-out value as Create set
    // it". The alpha pass is the one caller that passes a value.
    void AnimationAddOp(bTValArray<eCRenderOp2> & a_arrList, eCMaterialResource2 const & a_Material,
                        eCRenderContext * a_pContext, TSU32 a_u32Value, TSU32 a_u32Sort, TSF32 const * a_pfOpacity)
    {
        eSMaterialSortKey Key;
        Key.m_u32MaterialID = a_Material.GetMaterialID();
        Key.m_bHasShader    = a_Material.GetShader() ? TSTrue : TSFalse;
        eCRenderOp2 Op;
        Op.Create(&Key, a_pContext, a_u32Value, a_u32Sort);
        if (a_pfOpacity)
            Op.SetFadeOutValue(*a_pfOpacity);
        a_arrList.Add(Op);
    }
} // namespace

eCRenderContextAnimation2::eCRenderContextAnimation2()
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextAnimation2::~eCRenderContextAnimation2() = default;

void eCRenderContextAnimation2::Invalidate()
{
    // The base runs first, so the pass mask holds afterwards whatever the base does to it.
    eCRenderContext::Invalidate();
    SetPassMask(ms_u16PassMask);
}

void eCRenderContextAnimation2::UpdateLoD(eCFrustumDatabase &) {}

void eCRenderContextAnimation2::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fOpacity, TSU16 a_u16Mask)
{
    eCEntityPropertySet * pSet    = GetPropertySet();
    eCGeometryEntity *    pEntity = GetEntity();
    // The kind check is what makes the static_cast below valid, because the property set arrives
    // as its base type.
    if (!pSet || !pEntity || !pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        return;
    eCAnimation_PS & Animation = *static_cast<eCAnimation_PS *>(pSet);
    // Without a main actor instance the body parts are not queued either.
    if (!Animation.GetActorWrapper().GetInstance())
        return;
    bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
    // The value is taken once from the entity's node sphere, so all its parts sort at the same
    // depth.
    TSU32 const u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
    FillRenderOpActor(a_Database, a_fOpacity, a_u16Mask, &Animation.GetActorWrapper(), 0, u32Sort);
    for (TSI32 i = 0; i < Animation.GetNumBodyParts(); ++i)
    {
        eCWrapper_emfx3ActorInstance * pWrapper = Animation.GetBodyPartActorWrapper(i);
        // Body part i is passed as i + 1 because 0 stands for the main actor.
        if (pWrapper && pWrapper->GetInstance())
            FillRenderOpActor(a_Database, a_fOpacity, a_u16Mask, pWrapper, static_cast<TSU16>(i + 1), u32Sort);
    }
}

void eCRenderContextAnimation2::FillRenderOpActor(eCFrustumDatabase & a_Database, TSF32 a_fOpacity, TSU16 a_u16Mask,
                                                  eCWrapper_emfx3ActorInstance * a_pWrapper, TSU16 a_u16BodyPart,
                                                  TSU32 a_u32SortValue)
{
    AnimKit::ActorInstance *       pInstance = a_pWrapper ? a_pWrapper->GetInstance() : nullptr;
    eCMotionActorResource2 *       pResource = a_pWrapper ? a_pWrapper->GetResourceActor() : nullptr;
    eCAnimation_HardRenderActor2 * pHook     = pResource ? pResource->GetAnimationRenderHook() : nullptr;
    if (!pInstance || !pHook)
        return;
    TSU16 const u16Level      = static_cast<TSU16>(pInstance->GetLod());
    TSU16 const u16Primitives = pHook->GetNumOfPrimitives(u16Level);
    for (TSU16 p = 0; p < u16Primitives; ++p)
    {
        eCMaterialResource2 * pMaterial = pHook->GetPrimitiveMaterial(u16Level, p);
        if (!pMaterial)
            continue;
        pMaterial->RequestData(eEResourceLoadMode_Lazy);
        TSU16 u16Passes = 0;
        // Refraction is tested first and so wins over blending, and an opacity of 0.5 sends an
        // otherwise opaque material down the blended branch. With a request mask of 0x007F the
        // three branches leave 0x0061, 0x0045 and 0x005B.
        if (pMaterial->IsRefracted())
            u16Passes = static_cast<TSU16>(a_u16Mask & ms_u16RefractedMask);
        else if (pMaterial->IsBlended() || a_fOpacity != 1.0f)
            u16Passes = static_cast<TSU16>(a_u16Mask & ms_u16BlendedMask);
        else
            u16Passes = static_cast<TSU16>(a_u16Mask & ms_u16OpaqueMask);
        // Primitive 2 of body part 1 gives 2 x 65536 + 1 = 131073, or 0x00020001.
        TSU32 const u32Value = static_cast<TSU32>(p) * 65536u + a_u16BodyPart;
        if (u16Passes & eERenderRequest_Refracted)
            AnimationAddOp(a_Database.GetRenderElementsRefracted(), *pMaterial, this, u32Value, a_u32SortValue,
                           nullptr);
        if (u16Passes & eERenderRequest_Solid)
            AnimationAddOp(a_Database.GetRenderElementsSolid(), *pMaterial, this, u32Value, a_u32SortValue, nullptr);
        if (u16Passes & eERenderRequest_Alpha)
            AnimationAddOp(a_Database.GetRenderElementsAlpha(), *pMaterial, this, u32Value, a_u32SortValue,
                           &a_fOpacity);
        // Depth and shadow requests share one list, so a primitive asked for both is added once.
        if (u16Passes & (eERenderRequest_ZPass | eERenderRequest_ShadowMap))
            AnimationAddOp(a_Database.GetRenderElementsZPass(), *pMaterial, this, u32Value, a_u32SortValue, nullptr);
    }
}

void eCRenderContextAnimation2::Render(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    // The low 16 bits are the body part and the high 16 bits the primitive: 0x00020001 draws
    // primitive 2 of part 1. The fade-out value stored with the operation becomes the opacity.
    if (eCEntityPropertySet * pSet = GetPropertySet(); pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        static_cast<eCAnimation_PS *>(pSet)->Render(static_cast<TSU16>(a_Op.GetRenderContextDesc() & 0xFFFF),
                                                    static_cast<TSU16>(a_Op.GetRenderContextDesc() >> 16), false,
                                                    a_Op.GetFadeOutValue());
}

void eCRenderContextAnimation2::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database)
{
    Render(a_Op, a_Database);
}

void eCRenderContextAnimation2::RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    // Same unpacking as Render, but with the flag set to true and a fixed opacity of 1, as depth
    // operations carry no fade of their own.
    if (eCEntityPropertySet * pSet = GetPropertySet(); pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        static_cast<eCAnimation_PS *>(pSet)->Render(static_cast<TSU16>(a_Op.GetRenderContextDesc() & 0xFFFF),
                                                    static_cast<TSU16>(a_Op.GetRenderContextDesc() >> 16), true, 1.0f);
}
