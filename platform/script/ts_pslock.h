#ifndef TS_PSLOCK_H_INCLUDED
#define TS_PSLOCK_H_INCLUDED

// PSLock: the scripting library's wrapper of an entity's lock component.
// IsValid tells whether the entity carries one.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCLock_PS;

class SCRIPT_EXPORT PSLock
{
public:
    explicit PSLock(Entity const & a_Entity);
    PSLock(PSLock const &)             = delete;
    PSLock & operator=(PSLock const &) = delete;

    bool        IsValid() const { return m_pComponent != nullptr; }
    gCLock_PS * GetComponent() const { return m_pComponent; }

private:
    gCLock_PS * m_pComponent;
};

#endif
