#ifndef TS_PSDAMAGE_H_INCLUDED
#define TS_PSDAMAGE_H_INCLUDED

// PSDamage: the scripting library's wrapper of an entity's damage
// component (a weapon, a projectile, a fighter's own blows). IsValid tells
// whether the entity carries one. DoDamage deals one hit of it to the
// victim with the attacker as its aggressor, through the component's own
// damage rule; logged ("DoDamage:self:victim:attacker"). True when the
// component's damage script answered other than 0; false, and nothing done,
// without the component or the victim.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCDamage_PS;

class SCRIPT_EXPORT PSDamage
{
public:
    explicit PSDamage(Entity const & a_Entity);
    PSDamage(PSDamage const &)             = delete;
    PSDamage & operator=(PSDamage const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    bool DoDamage(Entity const & a_Victim, Entity const & a_Attacker);

private:
    Entity        m_Entity;
    gCDamage_PS * m_pComponent;
};

#endif
