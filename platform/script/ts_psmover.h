#ifndef TS_PSMOVER_H_INCLUDED
#define TS_PSMOVER_H_INCLUDED

// PSMover: the scripting library's wrapper of an entity's mover (its
// key-framed animations, a bridge that falls, a gate that opens). Start
// plays the mover animation of that name, Stop ends every animation of the
// mover; both act on the entity's mover component when it has one and are
// logged ("PSMover.Start:entity:name", "PSMover.Stop:entity") for an entity
// that is there. IsValid tells whether the entity carries a mover; for None
// nothing happens.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class eCMover_PS;

class SCRIPT_EXPORT PSMover
{
public:
    explicit PSMover(Entity const & a_Entity);
    PSMover(PSMover const &)             = delete;
    PSMover & operator=(PSMover const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    // Whether the mover had an animation of that name to start.
    bool Start(bCString const & a_strAnimation);
    void Stop();

private:
    Entity       m_Entity;
    eCMover_PS * m_pComponent;
};

#endif
