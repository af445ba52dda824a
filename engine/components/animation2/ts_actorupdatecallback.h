#ifndef TS_ACTORUPDATECALLBACK_H_INCLUDED
#define TS_ACTORUPDATECALLBACK_H_INCLUDED

// TSActorUpdateCallBack: the engine's actor update callback, which the
// animation module installs in the kit and which the kit calls for every
// instance of its update list. It carries the frame's camera frustum and
// the four counters of the statistics page (processed and visible root
// actors and attachments).
//
// An instance whose wrapper has no owner, or whose owner has no geometry
// entity, is skipped without counting. An animation component is counted
// as a root actor and processed only while a frustum is set (visible when
// the frustum meets the entity's world tree boundary); any other owner is
// counted as a processed attachment, and a body part among them is
// processed whatever the frustum and counted visible when its owner is.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/emfx/ts_emfx.h"

class bCFrustum;

class ENGINE_EXPORT TSActorUpdateCallBack : public AnimKit::ActorUpdateCallBack
{
public:
    void OnUpdateVisibilityFlags(AnimKit::ActorInstance * a_pInstance, float a_fDelta) override;
    void OnUpdate(AnimKit::ActorInstance * a_pInstance, float a_fDelta) override;
    void OnRender(AnimKit::ActorInstance * a_pInstance, float a_fDelta) override;

    void              SetFrustum(bCFrustum const * a_pFrustum) { m_pFrustum = a_pFrustum; }
    bCFrustum const * GetFrustum() const { return m_pFrustum; }
    void              ResetStatistics();
    TSU32             GetProcessedRootActors() const { return m_u32ProcessedRoots; }
    TSU32             GetVisibleRootActors() const { return m_u32VisibleRoots; }
    TSU32             GetProcessedAttachments() const { return m_u32ProcessedAttachments; }
    TSU32             GetVisibleAttachments() const { return m_u32VisibleAttachments; }

private:
    bCFrustum const * m_pFrustum                = nullptr;
    TSU32             m_u32ProcessedRoots       = 0;
    TSU32             m_u32VisibleRoots         = 0;
    TSU32             m_u32ProcessedAttachments = 0;
    TSU32             m_u32VisibleAttachments   = 0;
};

#endif
