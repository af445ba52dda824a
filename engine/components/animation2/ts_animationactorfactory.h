#ifndef TS_ANIMATIONACTORFACTORY_H_INCLUDED
#define TS_ANIMATIONACTORFACTORY_H_INCLUDED

// eCAnimationActorFactory: makes and releases the kit's actor instances for
// the actor wrapper and registers master actors for the motion-actor
// resource. An actor the kit's actor manager does not know gets no instance.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

namespace AnimKit
{
    class Actor;
    class ActorInstance;
} // namespace AnimKit

class ENGINE_EXPORT eCAnimationActorFactory
{
public:
    eCAnimationActorFactory() = default;
    // Kept for its place among the virtual operations; nothing calls them.
    virtual void  OnActorPointer(void * a_pUnused);
    virtual TSI32 IsFactoryValid();
    virtual ~eCAnimationActorFactory();

public:
    // Null for a null actor, an actor the kit's actor manager does not know
    // or a kit that is not running; clears bit 0x04 of the new instance's flag byte.
    AnimKit::ActorInstance * CreateActorInstance(AnimKit::Actor * a_pActor, TSI32 a_iFlag);
    // Destroys the instance when there is one; the pointer is null afterwards in every case.
    TSI32 ReleaseActorInstance(AnimKit::ActorInstance *& a_pInstance);
    // 11 when the kit knows the actor already; else registers it with
    // (processors used - 1) copies and answers 1 (0 without a running kit).
    static TSI32 RegisterMasterActor(AnimKit::Actor * a_pActor);
};

#endif
