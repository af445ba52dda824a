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

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "game/npc/ts_skillvalue.h"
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
    int GetTrophy() const { return GetTotal(gESkill_Misc_Trophy); }
    // The current hit points in percent of the maximum, rounded down; 100
    // for a maximum of 0 or below (nothing to heal).
    int GetHitPointsPercent() const;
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

    // --- the skills a level sets, the crafts' skills ---
    // The skill's localised name, as the game log shows it.
    static bCUnicodeString GetName(gESkill a_enuSkill);
    int                    GetSmith() const { return GetTotal(gESkill_Misc_Smith); }
    int                    GetAlchemy() const { return GetTotal(gESkill_Misc_Alchemy); }
    int                    GetScribe() const { return GetTotal(gESkill_Misc_Scribe); }
    int                    GetLockpick() const { return GetTotal(gESkill_Misc_Lockpick); }
    int                    GetHitPointsMax() const { return GetTotal(gESkill_Stat_HP); }
    int                    GetManaPoints() const { return GetTotal(gESkill_Atrib_MP); }
    int                    GetManaPointsMax() const { return GetTotal(gESkill_Stat_MP); }
    void SetHitPointsMax(int a_iAmount, gESkillModifier a_enuModifier) { SetMaxHitPoints(a_iAmount, a_enuModifier); }
    void SetManaPoints(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Atrib_MP, a_iAmount, a_enuModifier);
    }
    void SetCombatAxe(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Combat_Axe, a_iAmount, a_enuModifier);
    }
    void SetCombatBow(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Combat_Bow, a_iAmount, a_enuModifier);
    }
    void SetCombatCrossBow(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Combat_CrossBow, a_iAmount, a_enuModifier);
    }
    void SetCombatStaff(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Combat_Staff, a_iAmount, a_enuModifier);
    }
    void SetCombatSword(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Combat_Sword, a_iAmount, a_enuModifier);
    }
    void SetFireball(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Magic_Fireball, a_iAmount, a_enuModifier);
    }
    void SetMissile(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Magic_Missile, a_iAmount, a_enuModifier);
    }
    void SetFrost(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Magic_Frost, a_iAmount, a_enuModifier);
    }
    void SetDexterity(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Stat_DEX, a_iAmount, a_enuModifier);
    }
    void SetStrength(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Stat_STR, a_iAmount, a_enuModifier);
    }
    void SetProtBlunt(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Blunt, a_iAmount, a_enuModifier);
    }
    void SetProtEdge(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Edge, a_iAmount, a_enuModifier);
    }
    void SetProtFire(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Fire, a_iAmount, a_enuModifier);
    }
    void SetProtIce(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Ice, a_iAmount, a_enuModifier);
    }
    void SetProtMagic(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Magic, a_iAmount, a_enuModifier);
    }
    void SetProtPoint(int a_iAmount, gESkillModifier a_enuModifier)
    {
        Modify(gESkill_Prot_Point, a_iAmount, a_enuModifier);
    }

private:
    gCSkills_PS * m_pComponent;
};

#endif
