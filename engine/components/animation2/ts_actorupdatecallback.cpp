/*
 * Processes one actor instance per call from the kit: the instance's custom data leads to its
 * wrapper, the wrapper to the owning property set, and the owner's type decides the path. The
 * counters add up until ResetStatistics.
 */
#include "engine/components/animation2/ts_actorupdatecallback.h"

#include "bedrock/math/ts_frustum.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

void TSActorUpdateCallBack::OnUpdateVisibilityFlags(AnimKit::ActorInstance *, float) {}

void TSActorUpdateCallBack::OnUpdate(AnimKit::ActorInstance * a_pInstance, float a_fDelta)
{
    // The cast is unchecked: an instance's custom data must be null or point to this wrapper type.
    auto const * pWrapper =
        a_pInstance ? static_cast<eCWrapper_emfx3ActorInstance *>(a_pInstance->GetCustomData()) : nullptr;
    eCEntityPropertySet * pOwner = pWrapper ? pWrapper->GetOwnerPS() : nullptr;
    if (!pOwner)
        return;
    eCGeometryEntity const * pEntity = pOwner->GetGeometryEntity();
    if (!pEntity)
        return;
    if (pOwner->IsKindOf(&eCAnimation_PS::GetThisType()))
    {
        // Counted before the frustum test, so without a frustum a root still counts as processed
        // though its Process is not called.
        ++m_u32ProcessedRoots;
        // Without the frame's frustum nothing is known of visibility: the component waits.
        if (!m_pFrustum)
            return;
        TSBool const bVisible = m_pFrustum->Intersects(pEntity->GetWorldTreeBoundary());
        if (bVisible)
            ++m_u32VisibleRoots;
        static_cast<eCAnimation_PS *>(pOwner)->Process(a_fDelta, bVisible);
        return;
    }
    ++m_u32ProcessedAttachments;
    // The kind test must come first, as it guards the downcast; the result of Process only steers
    // the counter.
    if (pOwner->IsKindOf(&eCBodyPart_PS::GetThisType()) && static_cast<eCBodyPart_PS *>(pOwner)->Process(a_fDelta))
        ++m_u32VisibleAttachments;
}

void TSActorUpdateCallBack::OnRender(AnimKit::ActorInstance *, float) {}

void TSActorUpdateCallBack::ResetStatistics()
{
    m_u32ProcessedRoots       = 0;
    m_u32VisibleRoots         = 0;
    m_u32ProcessedAttachments = 0;
    m_u32VisibleAttachments   = 0;
}
