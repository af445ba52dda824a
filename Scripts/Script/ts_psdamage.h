#ifndef TS_PSDAMAGE_H_INCLUDED
#define TS_PSDAMAGE_H_INCLUDED

// PSDamage: the scripting library's wrapper of an entity's damage component
// (a weapon, a projectile). IsValid tells whether the entity carries one;
// without it nothing is dealt and the readers answer 0 or None.
//
// DoDamage deals the component's damage to the victim with the attacker as
// aggressor (the component's damage script decides the harm); it is logged
// ("DoDamage:self:victim:attacker") with or without the component, so that
// what a script dealt can be read back.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class gCDamage_PS;

class SCRIPT_EXPORT PSDamage
{
public:
    explicit PSDamage(Entity const & a_Entity);
    PSDamage(PSDamage const &)             = delete;
    PSDamage & operator=(PSDamage const &) = delete;

public:
    bool          IsValid() const { return m_pComponent != nullptr; }
    gCDamage_PS * GetComponent() const { return m_pComponent; }

    // True when the damage script answered other than 0.
    bool   DoDamage(Entity const & a_Victim, Entity const & a_Attacker);
    Entity GetAgressor() const;
    float  GetDamageMultiplier() const;
    void   SetDamageMultiplier(float a_fMultiplier);
    // The hit's amount, its kind (a gEDamageType value) and the victim's
    // bone it struck; 0 each without the component.
    int GetDamageAmount() const;
    int GetDamageType() const;
    int GetHitBone() const;
    // What a shot carries: its amount, the flat bonus and the bone hit.
    void SetDamageAmount(int a_iAmount);
    int  GetDamageBonus() const;
    void SetDamageBonus(int a_iBonus);
    void SetHitBone(int a_iBone);

private:
    Entity        m_Entity;
    gCDamage_PS * m_pComponent;
};

#endif
