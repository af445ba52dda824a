#ifndef TS_COMBATWEAPONCONFIG_H_INCLUDED
#define TS_COMBATWEAPONCONFIG_H_INCLUDED

// The weapon configuration of a fighter (the use types in its left and right
// hand) and the two records a combat style keeps of it: the configurations
// it applies to, each with the skill it needs (gCCombatStyleWeaponConfig),
// and the pose its movement animation plays with, with the style to take the
// pose from when no animation exists (gCCombatStyleAniPose). All properties
// are in the group "Style"; none of the classes adds stored data of its own
// (the object base's block, u16 201). Two records are equal when they are of
// one class and all their values are equal.
//
// The use-type properties know 21 of the item use types (no armour, helmet,
// amulet, ring, rune or head): a stored number outside them keeps its
// number.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class GAME_EXPORT gCCombatWeaponConfig : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatWeaponConfig, bCObjectBase)

public:
    gCCombatWeaponConfig();
    gCCombatWeaponConfig(gEItemUseType a_enuLeft, gEItemUseType a_enuRight);
    gCCombatWeaponConfig(gCCombatWeaponConfig const & a_Source);
    gCCombatWeaponConfig & operator=(gCCombatWeaponConfig const & a_Source);
    ~gCCombatWeaponConfig() override;

    bool operator==(gCCombatWeaponConfig const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEItemUseType>, LeftUseType, m_enuLeftUseType)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEItemUseType>, RightUseType, m_enuRightUseType)

    // Both use types equal (inline: the style choice asks it of every
    // configuration entry of every style).
    bool HasSameUseTypes(gCCombatWeaponConfig const & a_Other) const
    {
        return m_enuLeftUseType.GetValue() == a_Other.m_enuLeftUseType.GetValue() &&
               m_enuRightUseType.GetValue() == a_Other.m_enuRightUseType.GetValue();
    }

protected:
    bool IsSameClass(gCCombatWeaponConfig const & a_Other) const { return GetObjectType() == a_Other.GetObjectType(); }

private:
    bTPropertyContainer<gEItemUseType> m_enuLeftUseType;
    bTPropertyContainer<gEItemUseType> m_enuRightUseType;
};

class GAME_EXPORT gCCombatStyleAniPose : public gCCombatWeaponConfig
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatStyleAniPose, gCCombatWeaponConfig)

public:
    gCCombatStyleAniPose();
    gCCombatStyleAniPose(gCCombatStyleAniPose const & a_Source);
    gCCombatStyleAniPose & operator=(gCCombatStyleAniPose const & a_Source);
    ~gCCombatStyleAniPose() override;

    bool operator==(gCCombatStyleAniPose const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatPose>, Pose, m_enuPose)
    TS_COMPONENT_PROPERTY(bCString, FallbackStyle, m_strFallbackStyle)

private:
    bTPropertyContainer<gECombatPose> m_enuPose;
    bCString                          m_strFallbackStyle;
};

class GAME_EXPORT gCCombatStyleWeaponConfig : public gCCombatWeaponConfig
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatStyleWeaponConfig, gCCombatWeaponConfig)

public:
    gCCombatStyleWeaponConfig();
    gCCombatStyleWeaponConfig(gCCombatStyleWeaponConfig const & a_Source);
    gCCombatStyleWeaponConfig & operator=(gCCombatStyleWeaponConfig const & a_Source);
    ~gCCombatStyleWeaponConfig() override;

    bool operator==(gCCombatStyleWeaponConfig const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(gCSkillValue, RequiredSkill, m_RequiredSkill)

private:
    gCSkillValue m_RequiredSkill;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCombatStyleAniPose)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCombatStyleWeaponConfig)

#endif
