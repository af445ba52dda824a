#ifndef TS_PSARENA_H_INCLUDED
#define TS_PSARENA_H_INCLUDED

// PSArena: the scripting library's wrapper of an arena component: its
// status (a gEArenaStatus value). IsValid tells whether the entity carries
// the component; without it the status is None (0).

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class gCArena_PS;

class SCRIPT_EXPORT PSArena
{
public:
    explicit PSArena(Entity const & a_Entity);
    PSArena(PSArena const &)             = delete;
    PSArena & operator=(PSArena const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    int  GetStatus() const;
    // An arena whose fight runs.
    bool IsRunning() const;

private:
    gCArena_PS * m_pComponent;
};

#endif
