#ifndef TS_BENCHANIMATION_H_INCLUDED
#define TS_BENCHANIMATION_H_INCLUDED

// What the animation benchmarks share: a motion-actor resource given a kit
// actor without a file, and an actor wrapper given its resource and kit
// instance, through the access class those two name as their friend.

#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionactorresource2.h"

class eCWrapperTestAccess
{
public:
    static void SetActor(eCMotionActorResource2 & a_Resource, AnimKit::Actor * a_pActor)
    {
        a_Resource.m_pActor = a_pActor;
    }
    static void Attach(eCWrapper_emfx3ActorInstance & a_Wrapper, eCMotionActorResource2 * a_pResource,
                       AnimKit::ActorInstance * a_pInstance)
    {
        a_Wrapper.m_pResource = a_pResource;
        a_Wrapper.m_pInstance = a_pInstance;
    }
};

#endif
