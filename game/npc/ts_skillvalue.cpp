/*
 * Registers the reflected properties of the skill value classes and implements their copying,
 * comparison and notifying setters. Each class registers just the members it adds, so a
 * gCModifySkill gets "Skill" from gCSkillValueBase and "Amount" from gCSkillValue and adds
 * "Modifier" itself. Copying is layered the same way: the base part goes to the base class first,
 * then the class takes its own fields. The setters bracket the store with notifications that carry
 * the property's registered name, so the string in a setter and the one in the registration have
 * to stay the same.
 */
#include "game/npc/ts_skillvalue.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

template class bTPropertyContainer<gESkill>;
template class bTPropertyContainer<gESkillModifier>;

namespace
{
    // Indexed by the numeric value of gESkill, so the order must follow the enumeration: entry 7
    // is "gESkill_Stat_STR" because gESkill_Stat_STR is 7. The size comes from gESkill_Count; a
    // skill added there without a name here would leave a null pointer at the end for the
    // registration loop to pass on.
    char const * const g_arrSkillNames[gESkill_Count] = {
        "gESkill_Atrib_HP",        "gESkill_Atrib_MP",     "gESkill_Stat_LV",        "gESkill_Stat_XP",
        "gESkill_Stat_LP",         "gESkill_Stat_HP",      "gESkill_Stat_MP",        "gESkill_Stat_STR",
        "gESkill_Stat_DEX",        "gESkill_Stat_INT",     "gESkill_Prot_Edge",      "gESkill_Prot_Blunt",
        "gESkill_Prot_Point",      "gESkill_Prot_Fire",    "gESkill_Prot_Ice",       "gESkill_Prot_Magic",
        "gESkill_Combat_Sword",    "gESkill_Combat_Axe",   "gESkill_Combat_Staff",   "gESkill_Combat_Bow",
        "gESkill_Combat_CrossBow", "gESkill_Magic_Circle", "gESkill_Magic_Fireball", "gESkill_Magic_Frost",
        "gESkill_Magic_Missile",   "gESkill_Misc_Smith",   "gESkill_Misc_Mining",    "gESkill_Misc_Lockpick",
        "gESkill_Misc_Pickpocket", "gESkill_Misc_Sneak",   "gESkill_Misc_Acrobat",   "gESkill_Misc_Alchemy",
        "gESkill_Misc_Scribe",     "gESkill_Misc_Trophy"};
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillValueBase, bCObjectBase)
{
    bTPropertyContainer<gESkill>::SetDefault(gESkill_None);
    auto & Skill = TS_PROPERTY_MEMBER(gCSkillValueBase, m_enuSkill, "Skill");
    // gESkill_None is -1 and has no slot in the name table, so it is registered apart from the
    // loop, which covers 0 to 33.
    Skill.AddEnumValue("gESkill_None", gESkill_None);
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        Skill.AddEnumValue(g_arrSkillNames[i], static_cast<gESkill>(i));
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillValue, gCSkillValueBase)
{
    TS_PROPERTY_MEMBER(gCSkillValue, m_iAmount, "Amount");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCModifySkill, gCSkillValue)
{
    bTPropertyContainer<gESkillModifier>::SetDefault(gESkillModifier_AddValue);
    TS_PROPERTY_MEMBER(gCModifySkill, m_enuModifier, "Modifier")
        .AddEnumValue("gESkillModifier_AddValue", gESkillModifier_AddValue)
        .AddEnumValue("gESkillModifier_SetToMax", gESkillModifier_SetToMax)
        .AddEnumValue("gESkillModifier_SetToValue", gESkillModifier_SetToValue)
        .AddEnumValue("gESkillModifier_AddPercentOfMax", gESkillModifier_AddPercentOfMax);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillRange, gCSkillValueBase)
{
    TS_PROPERTY_MEMBER(gCSkillRange, m_iMinValue, "MinValue");
    TS_PROPERTY_MEMBER(gCSkillRange, m_iMaxValue, "MaxValue");
}

// --- gCSkillValueBase --------------------------------------------------------------------------------------

gCSkillValueBase::gCSkillValueBase() : m_enuSkill(gESkill_None) {}

gCSkillValueBase::gCSkillValueBase(gESkill a_enuSkill) : m_enuSkill(a_enuSkill) {}

// Copying takes the skill over directly and sends no change notification; the same holds for
// assignment.
gCSkillValueBase::gCSkillValueBase(gCSkillValueBase const & a_Source)
    : bCObjectBase(a_Source), m_enuSkill(a_Source.m_enuSkill)
{
}

gCSkillValueBase & gCSkillValueBase::operator=(gCSkillValueBase const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_enuSkill = a_Source.m_enuSkill;
    }
    return *this;
}

gCSkillValueBase::~gCSkillValueBase() = default;

// A change that must be notified has to come through here: AccessSkill hands out the container
// itself, and a write through it sends neither notification.
void gCSkillValueBase::SetSkill(bTPropertyContainer<gESkill> const & a_enuSkill)
{
    // Enter goes out while m_enuSkill still holds the old value, exit once it holds the new one,
    // so the store has to stay between the two calls.
    NotifyPropertyValueChangedEnterEx("Skill", TSFalse);
    m_enuSkill = a_enuSkill;
    NotifyPropertyValueChangedExitEx("Skill", TSFalse);
}

// --- gCSkillValue ------------------------------------------------------------------------------------------

gCSkillValue::gCSkillValue() = default;

gCSkillValue::gCSkillValue(gESkill a_enuSkill, TSI32 a_iAmount) : gCSkillValueBase(a_enuSkill), m_iAmount(a_iAmount) {}

gCSkillValue::gCSkillValue(gCSkillValue const & a_Source) : gCSkillValueBase(a_Source), m_iAmount(a_Source.m_iAmount) {}

gCSkillValue & gCSkillValue::operator=(gCSkillValue const & a_Source)
{
    if (this != &a_Source)
    {
        gCSkillValueBase::operator=(a_Source);
        m_iAmount = a_Source.m_iAmount;
    }
    return *this;
}

gCSkillValue::~gCSkillValue() = default;

bool gCSkillValue::operator==(gCSkillValue const & a_Other) const
{
    // The class test comes from the objects' own types, not from the reference types: a
    // gCModifySkill seen through a gCSkillValue reference differs from a plain gCSkillValue of the
    // same skill and amount.
    return IsSameClass(a_Other) && GetSkill() == a_Other.GetSkill() && m_iAmount == a_Other.m_iAmount;
}

void gCSkillValue::SetAmount(TSI32 const & a_iAmount)
{
    NotifyPropertyValueChangedEnterEx("Amount", TSFalse);
    m_iAmount = a_iAmount;
    NotifyPropertyValueChangedExitEx("Amount", TSFalse);
}

// --- gCModifySkill -----------------------------------------------------------------------------------------

gCModifySkill::gCModifySkill() : m_enuModifier(gESkillModifier_AddValue) {}

gCModifySkill::gCModifySkill(gESkill a_enuSkill, TSI32 a_iAmount, gESkillModifier a_enuModifier)
    : gCSkillValue(a_enuSkill, a_iAmount), m_enuModifier(a_enuModifier)
{
}

gCModifySkill::gCModifySkill(gCModifySkill const & a_Source)
    : gCSkillValue(a_Source), m_enuModifier(a_Source.m_enuModifier)
{
}

gCModifySkill & gCModifySkill::operator=(gCModifySkill const & a_Source)
{
    if (this != &a_Source)
    {
        gCSkillValue::operator=(a_Source);
        m_enuModifier = a_Source.m_enuModifier;
    }
    return *this;
}

gCModifySkill::~gCModifySkill() = default;

bool gCModifySkill::operator==(gCModifySkill const & a_Other) const
{
    // The base comparison has already matched class, skill and amount, which leaves the modifier.
    return gCSkillValue::operator==(a_Other) && m_enuModifier == a_Other.m_enuModifier;
}

void gCModifySkill::SetModifier(bTPropertyContainer<gESkillModifier> const & a_enuModifier)
{
    NotifyPropertyValueChangedEnterEx("Modifier", TSFalse);
    m_enuModifier = a_enuModifier;
    NotifyPropertyValueChangedExitEx("Modifier", TSFalse);
}

// --- gCSkillRange ------------------------------------------------------------------------------------------

gCSkillRange::gCSkillRange() = default;

// The bounds are stored as they come, without being ordered; a caller that relies on minimum <=
// maximum has to pass them that way.
gCSkillRange::gCSkillRange(gESkill a_enuSkill, TSI32 a_iMinValue, TSI32 a_iMaxValue)
    : gCSkillValueBase(a_enuSkill), m_iMinValue(a_iMinValue), m_iMaxValue(a_iMaxValue)
{
}

gCSkillRange::gCSkillRange(gCSkillRange const & a_Source)
    : gCSkillValueBase(a_Source), m_iMinValue(a_Source.m_iMinValue), m_iMaxValue(a_Source.m_iMaxValue)
{
}

gCSkillRange & gCSkillRange::operator=(gCSkillRange const & a_Source)
{
    if (this != &a_Source)
    {
        gCSkillValueBase::operator=(a_Source);
        m_iMinValue = a_Source.m_iMinValue;
        m_iMaxValue = a_Source.m_iMaxValue;
    }
    return *this;
}

gCSkillRange::~gCSkillRange() = default;

bool gCSkillRange::operator==(gCSkillRange const & a_Other) const
{
    return IsSameClass(a_Other) && GetSkill() == a_Other.GetSkill() && m_iMinValue == a_Other.m_iMinValue &&
           m_iMaxValue == a_Other.m_iMaxValue;
}

// Each bound is stored and notified by itself. Moving a range from 0..10 to 20..30 with the
// minimum first passes through 20..10, which is what a listener to the "MinValue" change sees.
void gCSkillRange::SetMinValue(TSI32 const & a_iValue)
{
    NotifyPropertyValueChangedEnterEx("MinValue", TSFalse);
    m_iMinValue = a_iValue;
    NotifyPropertyValueChangedExitEx("MinValue", TSFalse);
}

void gCSkillRange::SetMaxValue(TSI32 const & a_iValue)
{
    NotifyPropertyValueChangedEnterEx("MaxValue", TSFalse);
    m_iMaxValue = a_iValue;
    NotifyPropertyValueChangedExitEx("MaxValue", TSFalse);
}
