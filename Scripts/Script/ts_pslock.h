#ifndef TS_PSLOCK_H_INCLUDED
#define TS_PSLOCK_H_INCLUDED

// PSLock: the scripting library's wrapper of an entity's lock component.
// IsValid tells whether the entity carries one. Without one the status
// reads Unlocked (1), the key no template, the difficulty 0 and the
// combination has no moves; setting the status does nothing. The status
// set is logged ("SetLockStatus:owner:status"). A combination index
// outside the moves reads -1, a move no lock has.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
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

    // gELockStatus: 0 locked, 1 unlocked.
    int      GetStatus() const;
    void     SetStatus(int a_iStatus);
    Template GetKey() const;
    int      GetDifficulty() const;
    // gELockCombi: 0 a left move, 1 a right move.
    int GetLockPickCombination(int a_iIndex) const;
    int GetLockPickCombinationCount() const;

private:
    Entity      m_Owner;
    gCLock_PS * m_pComponent;
};

#endif
