#ifndef TS_MOTIONEVENTHANDLER_H_INCLUDED
#define TS_MOTIONEVENTHANDLER_H_INCLUDED

// TSMotionEventHandler: the engine's motion-event handler in the kit. Made,
// it registers the event type "EFFECT" under 0. It keeps the motion
// resource of every running kit motion instance locked: the first report
// that an instance is used locks its resource, and the matching number of
// stop and delete reports unlock it. Instances are keyed by (address,
// serial), so an instance at an address a deleted one had is a new one.
//
// The start of an "EFFECT" event (type 0) starts the effect named by its
// parameters on the owner's entity through the game's effect module
// ("gCEffectModule"); its end, other types, and an instance without owner
// do nothing, as does everything while the game has no effect module or
// the module no effect system.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/emfx/ts_emfx.h"

class ENGINE_EXPORT TSMotionEventHandler : public AnimKit::MotionEventHandler
{
public:
    TSMotionEventHandler();

    void OnEvent(float a_fTime, std::int32_t a_iType, char const * a_pcParameters,
                 AnimKit::ActorInstance * a_pActorInstance, AnimKit::MotionInstance * a_pMotionInstance,
                 bool a_bStart) override;
    void OnStartMotionInstance(AnimKit::MotionInstance * a_pInstance) override;
    void OnStopMotionInstance(AnimKit::MotionInstance * a_pInstance) override;
    void OnDeleteMotionInstance(AnimKit::MotionInstance * a_pInstance) override;

    static void AddReference(AnimKit::MotionInstance * a_pInstance);
    static void ReleaseReference(AnimKit::MotionInstance * a_pInstance);
    // The count of the instance in the shared table, 0 when it is not there.
    static TSI32 GetReferenceCount(AnimKit::MotionInstance const * a_pInstance);
};

#endif
