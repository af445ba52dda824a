#ifndef TS_PSEFFECT_H_INCLUDED
#define TS_PSEFFECT_H_INCLUDED

// PSEffect: the scripting library's wrapper of an entity's effect
// component (gCEffect_PS). IsValid: the entity has one. Start and Stop
// switch the component on and off as a trigger and an untrigger do (its own
// effect starts in the effect system, or stops). The runtime effects are
// further named effects the component keeps at its entity in the game's
// effect system: StartRuntimeEffect starts one unless that name already
// runs there, StopRuntimeEffect ends the one of that exact name (with
// a_bDecay its spawned entities decay instead of being killed),
// StopAllRuntimeEffects ends them all, letting them decay. An entity
// without the component, or None, is left as it is; the starts and stops
// answer false then, as they do without an effect system. Each call of an
// entity that is there is also traced in the script log ("PSEffect.Start:
// entity", "PSEffect.Stop:entity", "StopRuntimeEffect:entity:name:0|1").

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class gCEffect_PS;

class SCRIPT_EXPORT PSEffect
{
public:
    explicit PSEffect(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSEffect(PSEffect const &)             = delete;
    PSEffect & operator=(PSEffect const &) = delete;

    bool IsValid() const { return Component() != nullptr; }
    void Start();
    void Stop();
    bool StartRuntimeEffect(bCString const & a_strName);
    bool StopRuntimeEffect(bCString const & a_strName, bool a_bDecay);
    bool StopAllRuntimeEffects();
    bool IsRuntimeEffectStarted(bCString const & a_strName) const;

private:
    // The entity's effect component; null for None or an entity without.
    gCEffect_PS * Component() const;

    Entity m_Entity;
};

#endif
