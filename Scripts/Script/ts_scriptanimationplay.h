#ifndef TS_SCRIPTANIMATIONPLAY_H_INCLUDED
#define TS_SCRIPTANIMATIONPLAY_H_INCLUDED

// Inside the facade: the end of the motions Entity::StartPlayAni and its
// siblings played directly on an entity's animation component, for
// Entity::StopPlayAni. Only channels that still play the motion instance
// such a play started are stopped; what another system put on a channel
// since stays. Nothing for an entity without an animation component.

class Entity;

void g_ScriptStopPlayedAnimations(Entity const & a_Entity);

#endif
