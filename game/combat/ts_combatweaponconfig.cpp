/*
 * Registers weapon-pair records with the property system and defines how they are copied and
 * compared. The base record holds one use type per hand; one derived record adds an animation pose
 * with a fallback style name, the other a required skill. Copying, assigning and comparing in a
 * derived record handle the base part first and then the record's own members. A member added to a
 * record therefore has to be entered in its property block, copy constructor, assignment and
 * comparison alike.
 */
#include "game/combat/ts_combatweaponconfig.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

// Explicit instantiation: the compiler emits the container's members for this enum in this
// translation unit.
template class bTPropertyContainer<gECombatPose>;

namespace
{
    // The use types a hand can hold, in their registration order.
    struct SHandUseType
    {
        char const *  m_pcName;
        gEItemUseType m_enuValue;
    };
    // Each row pairs an enumerator with its spelling as text. Nothing derives one from the other,
    // so a new use type needs its own row here, and that row then reaches both hands.
    SHandUseType const g_arrHandUseTypes[] = {
        {"gEItemUseType_None", gEItemUseType_None},
        {"gEItemUseType_1H", gEItemUseType_1H},
        {"gEItemUseType_2H", gEItemUseType_2H},
        {"gEItemUseType_BS", gEItemUseType_BS},
        {"gEItemUseType_Arrow", gEItemUseType_Arrow},
        {"gEItemUseType_Bow", gEItemUseType_Bow},
        {"gEItemUseType_CrossBow", gEItemUseType_CrossBow},
        {"gEItemUseType_Bolt", gEItemUseType_Bolt},
        {"gEItemUseType_Fist", gEItemUseType_Fist},
        {"gEItemUseType_Shield", gEItemUseType_Shield},
        {"gEItemUseType_Staff", gEItemUseType_Staff},
        {"gEItemUseType_Axe", gEItemUseType_Axe},
        {"gEItemUseType_Torch", gEItemUseType_Torch},
        {"gEItemUseType_CarryFront", gEItemUseType_CarryFront},
        {"gEItemUseType_Cast", gEItemUseType_Cast},
        {"gEItemUseType_FocusCast", gEItemUseType_FocusCast},
        {"gEItemUseType_MagicMissile", gEItemUseType_MagicMissile},
        {"gEItemUseType_MagicFireball", gEItemUseType_MagicFireball},
        {"gEItemUseType_MagicIcelance", gEItemUseType_MagicIcelance},
        {"gEItemUseType_MagicAmmo", gEItemUseType_MagicAmmo},
        {"gEItemUseType_MagicFrost", gEItemUseType_MagicFrost},
    };

    // The forwarding reference accepts the result of TS_PROPERTY_MEMBER whether it is a temporary
    // or an lvalue, so the registration call can be passed in directly.
    template <typename PROPERTY> void AddHandUseTypes(PROPERTY && a_Property)
    {
        for (SHandUseType const & UseType : g_arrHandUseTypes)
            a_Property.AddEnumValue(UseType.m_pcName, UseType.m_enuValue);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatWeaponConfig, bCObjectBase)
{
    AddHandUseTypes(TS_PROPERTY_MEMBER(gCCombatWeaponConfig, m_enuLeftUseType, "LeftUseType", "Style",
                                       "The usetype of left hand", bEPropertyType_Default, 0));
    AddHandUseTypes(TS_PROPERTY_MEMBER(gCCombatWeaponConfig, m_enuRightUseType, "RightUseType", "Style",
                                       "The usetype of right hand", bEPropertyType_Default, 0));
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatStyleAniPose, gCCombatWeaponConfig)
{
    // This is a static call on the container type, not on m_enuPose, so the default belongs to the
    // type and not to this one member.
    bTPropertyContainer<gECombatPose>::SetDefault(gECombatPose_P0);
    TS_PROPERTY_MEMBER(gCCombatStyleAniPose, m_enuPose, "Pose", "Style", "The combat pose to use",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gECombatPose_P0", gECombatPose_P0)
        .AddEnumValue("gECombatPose_P1", gECombatPose_P1)
        .AddEnumValue("gECombatPose_P2", gECombatPose_P2);
    TS_PROPERTY_MEMBER(gCCombatStyleAniPose, m_strFallbackStyle, "FallbackStyle", "Style",
                       "The fallback style to use the pose from if the ani not exists", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatStyleWeaponConfig, gCCombatWeaponConfig)
{
    TS_PROPERTY_MEMBER(gCCombatStyleWeaponConfig, m_RequiredSkill, "RequiredSkill", "Style",
                       "The required skill for this weapon config", bEPropertyType_Default, 0);
}

gCCombatWeaponConfig::gCCombatWeaponConfig() = default;

// The use types are assigned in the body, after the members have been default-constructed.
gCCombatWeaponConfig::gCCombatWeaponConfig(gEItemUseType a_enuLeft, gEItemUseType a_enuRight)
{
    m_enuLeftUseType  = a_enuLeft;
    m_enuRightUseType = a_enuRight;
}

// Only the two use types are taken from the source; the bCObjectBase part is constructed afresh.
gCCombatWeaponConfig::gCCombatWeaponConfig(gCCombatWeaponConfig const & a_Source)
    : bCObjectBase(), m_enuLeftUseType(a_Source.m_enuLeftUseType), m_enuRightUseType(a_Source.m_enuRightUseType)
{
}

// The base class assignment is not called, so the target keeps its own bCObjectBase part, in line
// with the copy constructor.
gCCombatWeaponConfig & gCCombatWeaponConfig::operator=(gCCombatWeaponConfig const & a_Source)
{
    m_enuLeftUseType  = a_Source.m_enuLeftUseType;
    m_enuRightUseType = a_Source.m_enuRightUseType;
    return *this;
}

gCCombatWeaponConfig::~gCCombatWeaponConfig() = default;

// The class check comes first, and if it fails the use types are not compared. Derived comparisons
// call this operator, so the same check applies to them.
bool gCCombatWeaponConfig::operator==(gCCombatWeaponConfig const & a_Other) const
{
    return IsSameClass(a_Other) && HasSameUseTypes(a_Other);
}

gCCombatStyleAniPose::gCCombatStyleAniPose() = default;

// The base must be named in the initializer list: left out, it would be default-constructed and
// the copy would lose the source's use types.
gCCombatStyleAniPose::gCCombatStyleAniPose(gCCombatStyleAniPose const & a_Source)
    : gCCombatWeaponConfig(a_Source), m_enuPose(a_Source.m_enuPose), m_strFallbackStyle(a_Source.m_strFallbackStyle)
{
}

gCCombatStyleAniPose & gCCombatStyleAniPose::operator=(gCCombatStyleAniPose const & a_Source)
{
    // Assigns the use types; without this call the target would take the new pose but keep its old
    // weapon pair.
    gCCombatWeaponConfig::operator=(a_Source);
    m_enuPose          = a_Source.m_enuPose;
    m_strFallbackStyle = a_Source.m_strFallbackStyle;
    return *this;
}

gCCombatStyleAniPose::~gCCombatStyleAniPose() = default;

bool gCCombatStyleAniPose::operator==(gCCombatStyleAniPose const & a_Other) const
{
    // The qualified name selects the base comparison; writing *this == a_Other here would call
    // this operator again without end. Two records with the same hands but gECombatPose_P0 and
    // gECombatPose_P1 are unequal.
    return gCCombatWeaponConfig::operator==(a_Other) && m_enuPose == a_Other.m_enuPose &&
           m_strFallbackStyle == a_Other.m_strFallbackStyle;
}

gCCombatStyleWeaponConfig::gCCombatStyleWeaponConfig() = default;

gCCombatStyleWeaponConfig::gCCombatStyleWeaponConfig(gCCombatStyleWeaponConfig const & a_Source)
    : gCCombatWeaponConfig(a_Source), m_RequiredSkill(a_Source.m_RequiredSkill)
{
}

gCCombatStyleWeaponConfig & gCCombatStyleWeaponConfig::operator=(gCCombatStyleWeaponConfig const & a_Source)
{
    // Carries the weapon pair over before the skill, so that the requirement stays with the hands
    // it was set for.
    gCCombatWeaponConfig::operator=(a_Source);
    m_RequiredSkill = a_Source.m_RequiredSkill;
    return *this;
}

gCCombatStyleWeaponConfig::~gCCombatStyleWeaponConfig() = default;

bool gCCombatStyleWeaponConfig::operator==(gCCombatStyleWeaponConfig const & a_Other) const
{
    // The required skill counts towards equality, so two entries for the same weapon pair with
    // different requirements are distinct.
    return gCCombatWeaponConfig::operator==(a_Other) && m_RequiredSkill == a_Other.m_RequiredSkill;
}
