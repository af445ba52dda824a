#ifndef TS_SKILLVALUE_H_INCLUDED
#define TS_SKILLVALUE_H_INCLUDED

// The vocabulary of every statement data makes about a skill:
// - gESkill: the 34 skills (0 to 33 index the skills component's values and
//   its table); every other value, gESkill_None (-1, the default) included,
//   names no skill.
// - gESkillModifier: how a modification changes a base value.
// - gCSkillValue (a skill and an amount: a requirement, or a bonus an item
//   adds), gCModifySkill (a skill, an amount and a modifier: a reward or an
//   effect) and gCSkillRange (a skill and two bounds), all on
//   gCSkillValueBase ("Skill"). They are plain reflective value objects:
//   owned by value, streamed as property objects, compared by class and
//   fields (two modifications differing only in their modifier differ).
//
// The text form of a skill or modifier is the enumerator name, read without
// regard to case; a name that matches none leaves the value as it was and
// reports failure. Setters notify the change with the property's name.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

enum gESkill : TSI32
{
    gESkill_None            = -1,
    gESkill_Atrib_HP        = 0,
    gESkill_Atrib_MP        = 1,
    gESkill_Stat_LV         = 2,
    gESkill_Stat_XP         = 3,
    gESkill_Stat_LP         = 4,
    gESkill_Stat_HP         = 5,
    gESkill_Stat_MP         = 6,
    gESkill_Stat_STR        = 7,
    gESkill_Stat_DEX        = 8,
    gESkill_Stat_INT        = 9,
    gESkill_Prot_Edge       = 10,
    gESkill_Prot_Blunt      = 11,
    gESkill_Prot_Point      = 12,
    gESkill_Prot_Fire       = 13,
    gESkill_Prot_Ice        = 14,
    gESkill_Prot_Magic      = 15,
    gESkill_Combat_Sword    = 16,
    gESkill_Combat_Axe      = 17,
    gESkill_Combat_Staff    = 18,
    gESkill_Combat_Bow      = 19,
    gESkill_Combat_CrossBow = 20,
    gESkill_Magic_Circle    = 21,
    gESkill_Magic_Fireball  = 22,
    gESkill_Magic_Frost     = 23,
    gESkill_Magic_Missile   = 24,
    gESkill_Misc_Smith      = 25,
    gESkill_Misc_Mining     = 26,
    gESkill_Misc_Lockpick   = 27,
    gESkill_Misc_Pickpocket = 28,
    gESkill_Misc_Sneak      = 29,
    gESkill_Misc_Acrobat    = 30,
    gESkill_Misc_Alchemy    = 31,
    gESkill_Misc_Scribe     = 32,
    gESkill_Misc_Trophy     = 33,
    gESkill_Count           = 34
};

enum gESkillModifier : TSI32
{
    gESkillModifier_AddValue        = 0,
    gESkillModifier_SetToMax        = 1,
    gESkillModifier_SetToValue      = 2,
    gESkillModifier_AddPercentOfMax = 3
};

TS_DECLARE_PROPERTY_ENUM(gESkill)
TS_DECLARE_PROPERTY_ENUM(gESkillModifier)

extern template class GAME_EXPORT bTPropertyContainer<gESkill>;
extern template class GAME_EXPORT bTPropertyContainer<gESkillModifier>;

// Whether the value names one of the 34 skills.
inline bool g_IsSkill(TSI32 a_iSkill)
{
    return a_iSkill >= 0 && a_iSkill < gESkill_Count;
}

class GAME_EXPORT gCSkillValueBase : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillValueBase, bCObjectBase)

public:
    gCSkillValueBase();
    explicit gCSkillValueBase(gESkill a_enuSkill);
    gCSkillValueBase(gCSkillValueBase const & a_Source);
    gCSkillValueBase & operator=(gCSkillValueBase const & a_Source);
    ~gCSkillValueBase() override;

public:
    bTPropertyContainer<gESkill> const & GetSkill() const { return m_enuSkill; }
    bTPropertyContainer<gESkill> &       AccessSkill() { return m_enuSkill; }
    void                                 SetSkill(bTPropertyContainer<gESkill> const & a_enuSkill);

protected:
    // Whether the other object is of this object's own class.
    bool IsSameClass(gCSkillValueBase const & a_Other) const { return GetObjectType() == a_Other.GetObjectType(); }

private:
    bTPropertyContainer<gESkill> m_enuSkill;
};

class GAME_EXPORT gCSkillValue : public gCSkillValueBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillValue, gCSkillValueBase)

public:
    gCSkillValue();
    gCSkillValue(gESkill a_enuSkill, TSI32 a_iAmount);
    gCSkillValue(gCSkillValue const & a_Source);
    gCSkillValue & operator=(gCSkillValue const & a_Source);
    ~gCSkillValue() override;

    // Same class, skill and amount.
    bool operator==(gCSkillValue const & a_Other) const;

public:
    TSI32 const & GetAmount() const { return m_iAmount; }
    TSI32 &       AccessAmount() { return m_iAmount; }
    void          SetAmount(TSI32 const & a_iAmount);

private:
    TSI32 m_iAmount = 0;
};

class GAME_EXPORT gCModifySkill : public gCSkillValue
{
    TS_DECLARE_PROPERTYOBJECT(gCModifySkill, gCSkillValue)

public:
    gCModifySkill();
    gCModifySkill(gESkill a_enuSkill, TSI32 a_iAmount, gESkillModifier a_enuModifier);
    gCModifySkill(gCModifySkill const & a_Source);
    gCModifySkill & operator=(gCModifySkill const & a_Source);
    ~gCModifySkill() override;

    // Same class, skill, amount and modifier.
    bool operator==(gCModifySkill const & a_Other) const;

public:
    bTPropertyContainer<gESkillModifier> const & GetModifier() const { return m_enuModifier; }
    bTPropertyContainer<gESkillModifier> &       AccessModifier() { return m_enuModifier; }
    void SetModifier(bTPropertyContainer<gESkillModifier> const & a_enuModifier);

private:
    bTPropertyContainer<gESkillModifier> m_enuModifier;
};

class GAME_EXPORT gCSkillRange : public gCSkillValueBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillRange, gCSkillValueBase)

public:
    gCSkillRange();
    gCSkillRange(gESkill a_enuSkill, TSI32 a_iMinValue, TSI32 a_iMaxValue);
    gCSkillRange(gCSkillRange const & a_Source);
    gCSkillRange & operator=(gCSkillRange const & a_Source);
    ~gCSkillRange() override;

    // Same class, skill, minimum and maximum.
    bool operator==(gCSkillRange const & a_Other) const;

public:
    TSI32 const & GetMinValue() const { return m_iMinValue; }
    TSI32 &       AccessMinValue() { return m_iMinValue; }
    void          SetMinValue(TSI32 const & a_iValue);
    TSI32 const & GetMaxValue() const { return m_iMaxValue; }
    TSI32 &       AccessMaxValue() { return m_iMaxValue; }
    void          SetMaxValue(TSI32 const & a_iValue);

private:
    TSI32 m_iMinValue = 0;
    TSI32 m_iMaxValue = 0;
};

// The stored names of skill values as elements of property lists.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCSkillValue)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCModifySkill)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCSkillRange)

#endif
