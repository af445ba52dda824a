#ifndef TS_PSMOVER_H_INCLUDED
#define TS_PSMOVER_H_INCLUDED

// PSMover: the scripting library's wrapper of an entity's mover, the
// authored motions of a world object (a bridge that falls, a gate that
// opens). IsValid tells whether the entity carries one. StartAnimation and
// StopAnimation act on the mover's animation of that name and answer
// whether it has one; Stop ends every animation it plays. Each call is
// logged ("StartMoverAnimation:entity:name", "StopMoverAnimation:entity:
// name", "StopMover:entity"); without a mover nothing moves and the answers
// are false.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class bCString;
class eCMover_PS;

class SCRIPT_EXPORT PSMover
{
public:
    explicit PSMover(Entity const & a_Entity);
    PSMover(PSMover const &)             = delete;
    PSMover & operator=(PSMover const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    bool StartAnimation(bCString const & a_strName);
    bool StopAnimation(bCString const & a_strName);
    void Stop();

private:
    Entity       m_Entity;
    eCMover_PS * m_pComponent;
};

#endif
