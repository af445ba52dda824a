#include "engine/components/animation2/ts_actorupdatecallback.h"

#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"

void TSActorUpdateCallBack::OnUpdateVisibilityFlags(AnimKit::ActorInstance *, float) {}

void TSActorUpdateCallBack::OnUpdate(AnimKit::ActorInstance * a_pInstance, float)
{
    auto const * pWrapper =
        a_pInstance ? static_cast<eCWrapper_emfx3ActorInstance *>(a_pInstance->GetCustomData()) : nullptr;
    if (!pWrapper || !pWrapper->GetOwnerPS())
        return;
    // The animation component and the body part, the two owner kinds, are not built yet.
}

void TSActorUpdateCallBack::OnRender(AnimKit::ActorInstance *, float) {}

void TSActorUpdateCallBack::ResetStatistics()
{
    m_u32ProcessedRoots       = 0;
    m_u32VisibleRoots         = 0;
    m_u32ProcessedAttachments = 0;
    m_u32VisibleAttachments   = 0;
}
