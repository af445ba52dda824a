#ifndef TS_PSSKILLS_H_INCLUDED
#define TS_PSSKILLS_H_INCLUDED

// PSSkills: the scripting library's wrapper of an entity's skills
// component. IsValid tells whether the entity carries the component;
// without it every value reads 0 and changes do nothing.
//
// GetBase is a skill's base value, GetTotal its effective value (base and
// modification, bounded); the Set<Skill> operations change a base value by
// a modifier of the skill table (AddValue: by the amount), without a report
// to the game log. A skill number outside the table reads 0. The
// current hit points are the skill "HP" (gESkill_Atrib_HP), their maximum
// "MAXHP" (gESkill_Stat_HP).

#include "game/npc/ts_skillvalue.h"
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
    // The current sneak skill.
    int GetSneak() const;
    // The current acrobat skill and the maximum hit points.
    int GetAcrobat() const { return GetTotal(gESkill_Misc_Acrobat); }
    int GetMaxHitPoints() const { return GetTotal(gESkill_Stat_HP); }

    int  GetBase(gESkill a_enuSkill) const;
    int  GetTotal(gESkill a_enuSkill) const;
    int  GetLevel() const { return GetTotal(gESkill_Stat_LV); }
    int  GetExperience() const { return GetTotal(gESkill_Stat_XP); }
    void Modify(gESkill a_enuSkill, int a_iAmount, gESkillModifier a_enuModifier);
    void SetExperience(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Stat_XP, a_iAmount, a_enuModifier);
    }
    void SetLevel(int a_iAmount, gESkillModifier a_enuModifier) { Modify(gESkill_Stat_LV, a_iAmount, a_enuModifier); }
    void SetLearnPoints(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Stat_LP, a_iAmount, a_enuModifier);
    }
    void SetMaxHitPoints(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Stat_HP, a_iAmount, a_enuModifier);
    }
    void SetHitPoints(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Atrib_HP, a_iAmount, a_enuModifier);
    }
    // The protection against a kind of damage (a gEDamageType value: edge,
    // blunt, point, fire, ice, magic); 0 for the kinds without one.
    int GetProtection(int a_iDamageType) const
    {
        return a_iDamageType >= 1 && a_iDamageType <= 6
                   ? GetTotal(static_cast<gESkill>(gESkill_Prot_Edge - 1 + a_iDamageType))
                   : 0;
    }
    int GetProtIce() const { return GetTotal(gESkill_Prot_Ice); }
    int GetProtFire() const { return GetTotal(gESkill_Prot_Fire); }
    int GetStrength() const { return GetTotal(gESkill_Stat_STR); }
    // The ranged and spell skills the shooting scripts scale by.
    int GetCombatBow() const { return GetTotal(gESkill_Combat_Bow); }
    int GetCombatCrossBow() const { return GetTotal(gESkill_Combat_CrossBow); }
    int GetFireball() const { return GetTotal(gESkill_Magic_Fireball); }
    int GetFrost() const { return GetTotal(gESkill_Magic_Frost); }
    int GetMissile() const { return GetTotal(gESkill_Magic_Missile); }
    // Raises a skill's modification by the amount (a lowering for a
    // negative one); the second value is kept for callers that pass a
    // modifier and must be 0 (add).
    void SetModification(gESkill a_enuSkill, int a_iAmount, int a_iModifier);
    int  GetDexterity() const { return GetTotal(gESkill_Stat_DEX); }

private:
    gCSkills_PS * m_pComponent;
};

#endif
