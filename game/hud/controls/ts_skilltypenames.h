#ifndef TS_SKILLTYPENAMES_H_INCLUDED
#define TS_SKILLTYPENAMES_H_INCLUDED

// The value names the skill controls offer for their "SkillType", in the
// order they are registered (the crafts are not in number order). The bar
// offers them from the level on, the picture box all of them.

#include <cstddef>
#include <iterator>

#include "game/npc/ts_skillvalue.h"

struct gSSkillTypeName
{
    char const * m_pcName;
    gESkill      m_enuSkill;
};

inline constexpr gSSkillTypeName g_arrSkillTypeNames[] = {
    {"gESkill_Atrib_HP", gESkill_Atrib_HP},
    {"gESkill_Atrib_MP", gESkill_Atrib_MP},
    {"gESkill_Stat_LV", gESkill_Stat_LV},
    {"gESkill_Stat_XP", gESkill_Stat_XP},
    {"gESkill_Stat_LP", gESkill_Stat_LP},
    {"gESkill_Stat_HP", gESkill_Stat_HP},
    {"gESkill_Stat_MP", gESkill_Stat_MP},
    {"gESkill_Stat_STR", gESkill_Stat_STR},
    {"gESkill_Stat_DEX", gESkill_Stat_DEX},
    {"gESkill_Stat_INT", gESkill_Stat_INT},
    {"gESkill_Prot_Edge", gESkill_Prot_Edge},
    {"gESkill_Prot_Blunt", gESkill_Prot_Blunt},
    {"gESkill_Prot_Point", gESkill_Prot_Point},
    {"gESkill_Prot_Fire", gESkill_Prot_Fire},
    {"gESkill_Prot_Ice", gESkill_Prot_Ice},
    {"gESkill_Prot_Magic", gESkill_Prot_Magic},
    {"gESkill_Combat_Sword", gESkill_Combat_Sword},
    {"gESkill_Combat_Axe", gESkill_Combat_Axe},
    {"gESkill_Combat_Staff", gESkill_Combat_Staff},
    {"gESkill_Combat_Bow", gESkill_Combat_Bow},
    {"gESkill_Combat_CrossBow", gESkill_Combat_CrossBow},
    {"gESkill_Magic_Circle", gESkill_Magic_Circle},
    {"gESkill_Magic_Fireball", gESkill_Magic_Fireball},
    {"gESkill_Magic_Frost", gESkill_Magic_Frost},
    {"gESkill_Magic_Missile", gESkill_Magic_Missile},
    {"gESkill_Misc_Scribe", gESkill_Misc_Scribe},
    {"gESkill_Misc_Alchemy", gESkill_Misc_Alchemy},
    {"gESkill_Misc_Smith", gESkill_Misc_Smith},
    {"gESkill_Misc_Mining", gESkill_Misc_Mining},
    {"gESkill_Misc_Sneak", gESkill_Misc_Sneak},
    {"gESkill_Misc_Lockpick", gESkill_Misc_Lockpick},
    {"gESkill_Misc_Pickpocket", gESkill_Misc_Pickpocket},
    {"gESkill_Misc_Acrobat", gESkill_Misc_Acrobat},
    {"gESkill_Misc_Trophy", gESkill_Misc_Trophy},
};

// Registers the names from the given position of the table on, then the
// enumeration's default (no skill), so that a default object writes a name
// that reads back.
template <class TProperty> void g_AddSkillTypeNames(TProperty && a_Property, std::size_t a_uFirst)
{
    for (std::size_t u = a_uFirst; u < std::size(g_arrSkillTypeNames); ++u)
        a_Property.AddEnumValue(g_arrSkillTypeNames[u].m_pcName, g_arrSkillTypeNames[u].m_enuSkill);
    a_Property.AddEnumValue("gESkill_None", gESkill_None);
}

#endif
