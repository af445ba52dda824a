#ifndef TS_PSEFFECT_H_INCLUDED
#define TS_PSEFFECT_H_INCLUDED

// PSEffect: the scripting library's wrapper of an effect entity's effect.
// The game has no effect component yet: IsValid is false, and Start and
// Stop of an entity that is there are logged ("PSEffect.Start:entity",
// "PSEffect.Stop:entity"), so that what a script switched can be read back;
// for None they do nothing. StopRuntimeEffect ends a runtime effect of that
// name started on the entity (Entity::StartRuntimeEffect), logged as
// "StopRuntimeEffect:entity:name:0|1".

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT PSEffect
{
public:
    explicit PSEffect(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSEffect(PSEffect const &)             = delete;
    PSEffect & operator=(PSEffect const &) = delete;

    bool IsValid() const { return false; }
    void Start();
    void Stop();
    void StopRuntimeEffect(bCString const & a_strName, bool a_bAtOnce);

private:
    Entity m_Entity;
};

#endif
