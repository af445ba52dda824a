#ifndef TS_PSNPC_H_INCLUDED
#define TS_PSNPC_H_INCLUDED

// PSNpc: the scripting library's wrapper of an entity's character component.
// The component has none of its script-facing properties yet; the wrapper
// tells whether the entity carries one, and whether it is dead or down.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCNPC_PS;

class SCRIPT_EXPORT PSNpc
{
public:
    explicit PSNpc(Entity const & a_Entity);
    PSNpc(PSNpc const &)             = delete;
    PSNpc & operator=(PSNpc const &) = delete;

public:
    bool       IsValid() const { return m_pComponent != nullptr; }
    gCNPC_PS * GetComponent() const { return m_pComponent; }
    bool       IsDead() const;
    bool       IsDown() const;

private:
    gCNPC_PS * m_pComponent;
};

#endif
