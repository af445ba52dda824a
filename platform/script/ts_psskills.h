#ifndef TS_PSSKILLS_H_INCLUDED
#define TS_PSSKILLS_H_INCLUDED

// PSSkills: the scripting library's wrapper of an entity's skills
// component. IsValid tells whether the entity carries the component;
// without it every value reads 0.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCSkills_PS;

class SCRIPT_EXPORT PSSkills
{
public:
    explicit PSSkills(Entity const & a_Entity);
    PSSkills(PSSkills const &)             = delete;
    PSSkills & operator=(PSSkills const &) = delete;

public:
    bool          IsValid() const { return m_pComponent != nullptr; }
    gCSkills_PS * GetComponent() const { return m_pComponent; }
    // The current hit points (the effective value of the skill).
    int GetHitPoints() const;

private:
    gCSkills_PS * m_pComponent;
};

#endif
