/*
 * Turns move keys into moves, picks the style of a species that suits the held items and skills,
 * and finds a pose that has an animation. A style stores its moves as names and looks them up in
 * its species on each request, so a style without a species yields no moves. A key is tried first
 * in the melee or ranged style, then in the common style, and last in the species. The free
 * functions at the end work on a whole species: one ranks its styles by the skill their weapon
 * entries require, the other follows fallback names from style to style.
 */
#include "game/combat/ts_combatstyle.h"

#include <vector>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/combat/ts_combatspecies.h"
#include "game/npc/ts_skills_ps.h"

// Explicit instantiation: the members of the container for this enum are compiled in this
// translation unit, as they are for the combat mode below.
template class bTPropertyContainer<gECombatParadeType>;
template class bTPropertyContainer<gECombatMode>;

namespace
{
    // Both the parade type and the attack type take their value names from here, so a new parade
    // type is added once and the two properties cannot drift apart. The forwarding reference
    // accepts whatever the property macro yields, a temporary or a reference.
    template <typename PROPERTY> void AddParadeTypeNames(PROPERTY && a_Property)
    {
        a_Property.AddEnumValue("gECombatParadeType_None", gECombatParadeType_None)
            .AddEnumValue("gECombatParadeType_Fist", gECombatParadeType_Fist)
            .AddEnumValue("gECombatParadeType_Weapon", gECombatParadeType_Weapon)
            .AddEnumValue("gECombatParadeType_Magic", gECombatParadeType_Magic)
            .AddEnumValue("gECombatParadeType_Ranged", gECombatParadeType_Ranged)
            .AddEnumValue("gECombatParadeType_Monster", gECombatParadeType_Monster)
            .AddEnumValue("gECombatParadeType_Shield", gECombatParadeType_Shield);
    }

    // The walk of GetValidWeaponConfig, also inlined into the style choice,
    // which asks it of every style on every call.
    // An entry fits the configuration of both use types.
    inline gCCombatStyleWeaponConfig const *
    CombatStyleValidEntry(bTObjArray<gCCombatStyleWeaponConfig> const & a_arrEntries, gEItemUseType a_enuLeft,
                          gEItemUseType a_enuRight, gCSkills_PS const * a_pSkills)
    {
        // The first fitting entry wins, not the best one, so the order of the entries matters. For
        // a fighter who meets both, entries requiring 50 and then 0 give the 50, while 0 and then
        // 50 give the 0; g_ChooseCombatStyle then ranks the style by that amount.
        for (TSI32 i = 0; i < a_arrEntries.GetCount(); ++i)
        {
            gCCombatStyleWeaponConfig const & Entry = a_arrEntries[i];
            // The sides are compared in place, left with left and right with right. A style that
            // should also serve the mirrored configuration needs a second entry.
            if (Entry.GetLeftUseType().GetValue() != a_enuLeft || Entry.GetRightUseType().GetValue() != a_enuRight)
                continue;
            // With no skills component, a requirement counts as nothing when it names no skill or
            // when its amount is 0 or less; an entry naming a skill with amount 0 therefore still
            // fits.
            gCSkillValue const & Required = Entry.GetRequiredSkill();
            // Without a skills component only an entry that asks for nothing fits.
            bool const bMet = a_pSkills ? a_pSkills->HasRequiredSkill(Required, nullptr)
                                        : (!g_IsSkill(Required.GetSkill()) || Required.GetAmount() <= 0);
            // The result points into the caller's array and stays valid while that array is
            // neither changed nor destroyed.
            if (bMet)
                return &Entry;
        }
        return nullptr;
    }
} // namespace

// Ties each field to the name, group and description the property system shows for it. Moves and
// fight AIs are held as names and not as pointers, so a style can be read before the moves it
// mentions exist, and renaming a move in the species does not update the styles that name it.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatStyle, gCCombatObject)
{
    // The default belongs to the container type of the enum and not to one property, so it applies
    // wherever that container is used, not just in this class.
    bTPropertyContainer<gECombatParadeType>::SetDefault(gECombatParadeType_None);
    bTPropertyContainer<gECombatMode>::SetDefault(gECombatMode_None);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strAttack, "Attack", "Moves", "The first atack move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_arrWeaponConfigs, "WeaponConfigs", "Style",
                       "The weapon configs to use this style ", bEPropertyType_Default, 0);
    AddParadeTypeNames(TS_PROPERTY_MEMBER(gCCombatStyle, m_enuParadeType, "ParadeType", "Style",
                                          "The parade type of this style ", bEPropertyType_Default, 0));
    AddParadeTypeNames(TS_PROPERTY_MEMBER(gCCombatStyle, m_enuAttackType, "AttackType", "Style",
                                          "The attack parade type of this style ", bEPropertyType_Default, 0));
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strActiveFightAI, "ActiveFightAI", "AI", "The fight AI for active fighter",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strPassiveFightAI, "PassiveFightAI", "AI", "The fight AI for passive passive",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_AniPose, "AniPose", "Ani", "The pose for the movement animation",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_enuCombatMode, "CombatMode", "Style",
                       "The resulting combat mode for this style", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMode_None", gECombatMode_None)
        .AddEnumValue("gECombatMode_Carry", gECombatMode_Carry)
        .AddEnumValue("gECombatMode_Melee", gECombatMode_Melee)
        .AddEnumValue("gECombatMode_Ranged", gECombatMode_Ranged)
        .AddEnumValue("gECombatMode_Magic", gECombatMode_Magic)
        .AddEnumValue("gECombatMode_Cast", gECombatMode_Cast);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveGoTo, "MoveGoTo", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveGoFwd, "MoveGoFwd", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveGoBack, "MoveGoBack", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveGoLeft, "MoveGoLeft", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveGoRight, "MoveGoRight", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyle, m_strMoveWait, "MoveWait", "Moves", "", bEPropertyType_Default, 0);
}

// Adds the melee fields to those of gCCombatStyle. Their starting values, where they are not
// empty, come from PostInitializeProperties and not from this table.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatStyleMelee, gCCombatStyle)
{
    // Uses the unit converter in place of the default one for a float, since the value is a
    // distance.
    TS_PROPERTY_MEMBER_CONV(gCCombatStyleMelee, m_fHitRange, bCPropertyTypeConverterUnit, "HitRange", "Style",
                            "The hit distance for moves of this combat style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackSec, "AttackSec", "Moves",
                       "The first left atack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackLeft, "AttackLeft", "Moves",
                       "The first left atack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackRight, "AttackRight", "Moves",
                       "The first right move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strStrafeAttackLeft, "StrafeAttackLeft", "Moves",
                       "The left strafe attack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strStrafeAttackRight, "StrafeAttackRight", "Moves",
                       "The right strafe attack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strStormAttack, "StormAttack", "Moves",
                       "The right strafe attack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strCounterAttack, "CounterAttack", "Moves",
                       "The right strafe attack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strCounterParade, "CounterParade", "Moves",
                       "The counter attack move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strParade, "Parade", "Moves", "The parade move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strParade1, "Parade1", "Moves",
                       "The left foot posed parade move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackStumble, "AttackStumble", "Moves",
                       "The attack stumble move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackStumbleLeft, "AttackStumbleLeft", "Moves",
                       "The attack stumble move of this style for left attacks", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strAttackStumbleRight, "AttackStumbleRight", "Moves",
                       "The attack stumble move of this style for right attacks", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strParadeStumble, "ParadeStumble", "Moves",
                       "The parade stumble move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strParadeStumbleHeavy, "ParadeStumbleHeavy", "Moves",
                       "The parade stumble move of this style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strFinishing, "Finishing", "Moves", "The finishing move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_strMoveStormTo, "MoveStormTo", "Moves", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_bEnableSideAttacks, "EnableSideAttacks", "Moves", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_bEnableAttackSec, "EnableAttackSec", "Moves", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCombatStyleMelee, m_bEnablePowerRaise, "EnablePowerRaise", "Moves", "", bEPropertyType_Default,
                       0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatStyleRanged, gCCombatStyle)
{
    TS_PROPERTY_MEMBER(gCCombatStyleRanged, m_strAttackSec, "AttackSec", "Moves", "The aim move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleRanged, m_strAim, "Aim", "Moves", "The aim move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleRanged, m_strSniper, "Sniper", "Moves", "The sniper move of this style",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatStyleRanged, m_strReload, "Reload", "Moves", "The reload move of this style",
                       bEPropertyType_Default, 0);
}

// --- gCCombatStyle ------------------------------------------------------------------

gCCombatStyle::gCCombatStyle() = default;

// Copies by way of the assignment operator, so the list of fields stands in one place. A new field
// has to be added there, or copies will silently keep its default.
gCCombatStyle::gCCombatStyle(gCCombatStyle const & a_Source) : gCCombatObject(a_Source)
{
    *this = a_Source;
}

gCCombatStyle & gCCombatStyle::operator=(gCCombatStyle const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatObject::operator=(a_Source);
    m_strAttack         = a_Source.m_strAttack;
    m_arrWeaponConfigs  = a_Source.m_arrWeaponConfigs;
    m_enuParadeType     = a_Source.m_enuParadeType;
    m_enuAttackType     = a_Source.m_enuAttackType;
    m_strActiveFightAI  = a_Source.m_strActiveFightAI;
    m_strPassiveFightAI = a_Source.m_strPassiveFightAI;
    m_AniPose           = a_Source.m_AniPose;
    m_enuCombatMode     = a_Source.m_enuCombatMode;
    m_strMoveGoTo       = a_Source.m_strMoveGoTo;
    m_strMoveGoFwd      = a_Source.m_strMoveGoFwd;
    m_strMoveGoBack     = a_Source.m_strMoveGoBack;
    m_strMoveGoLeft     = a_Source.m_strMoveGoLeft;
    m_strMoveGoRight    = a_Source.m_strMoveGoRight;
    m_strMoveWait       = a_Source.m_strMoveWait;
    // The copy names the same species as its source, so its moves resolve at once, but the species
    // is not told and does not list the copy. Joining the list takes a separate AddStyle.
    m_pSpecies          = a_Source.m_pSpecies;
    return *this;
}

gCCombatStyle::~gCCombatStyle() = default;

// Drops the link to the species without telling it. From then on GetMove answers null for every
// key, because each lookup starts from this pointer.
void gCCombatStyle::Destroy()
{
    m_pSpecies = nullptr;
    gCCombatObject::Destroy();
}

// Null can mean three things: no species, a move name left empty, or a name the species does not
// have. The empty test keeps an unset property from matching a move that has no name itself. The
// result still belongs to the species; no reference is taken here.
gCCombatMove * gCCombatStyle::FindSpeciesMove(bCString const & a_strName) const
{
    if (!m_pSpecies || a_strName.IsEmpty())
        return nullptr;
    return m_pSpecies->GetMove(a_strName);
}

// The middle step of the lookup. The derived styles send it the keys they do not handle, and it
// sends on to the species those it does not handle either. A stumble key asked of a melee style
// thus passes both switches and is answered from the species' own property.
gCCombatMove * gCCombatStyle::GetMove(gECombatMove a_enuMove) const
{
    if (!m_pSpecies)
        return nullptr;
    switch (a_enuMove)
    {
    case gECombatMove_Attack:
        return FindSpeciesMove(m_strAttack);
    case gECombatMove_MoveWait:
        return FindSpeciesMove(m_strMoveWait);
    case gECombatMove_MoveGoTo:
        return FindSpeciesMove(m_strMoveGoTo);
    case gECombatMove_MoveGoFwd:
        return FindSpeciesMove(m_strMoveGoFwd);
    case gECombatMove_MoveGoBack:
        return FindSpeciesMove(m_strMoveGoBack);
    case gECombatMove_MoveGoLeft:
        return FindSpeciesMove(m_strMoveGoLeft);
    case gECombatMove_MoveGoRight:
        return FindSpeciesMove(m_strMoveGoRight);
    default:
        // The species covers the stumble, jump-back and strafe keys and returns null for the
        // others, so a key that no level knows ends here as null, not as an error.
        return m_pSpecies->GetMove(a_enuMove);
    }
}

// Gives the first entry of this style that fits, or null. The pointer leads into the style's own
// array, so it must not be kept across a change or reload of the style. Passing null for the
// skills limits the search to entries without a requirement.
gCCombatStyleWeaponConfig const * gCCombatStyle::GetValidWeaponConfig(gCCombatWeaponConfig const & a_Config,
                                                                      gCSkills_PS const *          a_pSkills) const
{
    return CombatStyleValidEntry(m_arrWeaponConfigs, a_Config.GetLeftUseType().GetValue(),
                                 a_Config.GetRightUseType().GetValue(), a_pSkills);
}

// --- gCCombatStyleMelee -------------------------------------------------------------

gCCombatStyleMelee::gCCombatStyleMelee()
{
    // As the class registry's binding leaves a new object.
    gCCombatStyleMelee::PostInitializeProperties();
}

// PostInitializeProperties does not run for a copy: the hit range and the three switches come from
// the source through the assignment, even where they differ from the defaults.
gCCombatStyleMelee::gCCombatStyleMelee(gCCombatStyleMelee const & a_Source) : gCCombatStyle(a_Source)
{
    *this = a_Source;
}

// Has to name every field of the class, as the copy constructor relies on it too. The base
// assignment comes along and brings the common fields and the species pointer.
gCCombatStyleMelee & gCCombatStyleMelee::operator=(gCCombatStyleMelee const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatStyle::operator=(a_Source);
    m_fHitRange             = a_Source.m_fHitRange;
    m_strAttackSec          = a_Source.m_strAttackSec;
    m_strAttackLeft         = a_Source.m_strAttackLeft;
    m_strAttackRight        = a_Source.m_strAttackRight;
    m_strStrafeAttackLeft   = a_Source.m_strStrafeAttackLeft;
    m_strStrafeAttackRight  = a_Source.m_strStrafeAttackRight;
    m_strStormAttack        = a_Source.m_strStormAttack;
    m_strCounterAttack      = a_Source.m_strCounterAttack;
    m_strCounterParade      = a_Source.m_strCounterParade;
    m_strParade             = a_Source.m_strParade;
    m_strParade1            = a_Source.m_strParade1;
    m_strAttackStumble      = a_Source.m_strAttackStumble;
    m_strAttackStumbleLeft  = a_Source.m_strAttackStumbleLeft;
    m_strAttackStumbleRight = a_Source.m_strAttackStumbleRight;
    m_strParadeStumble      = a_Source.m_strParadeStumble;
    m_strParadeStumbleHeavy = a_Source.m_strParadeStumbleHeavy;
    m_strFinishing          = a_Source.m_strFinishing;
    m_strMoveStormTo        = a_Source.m_strMoveStormTo;
    m_bEnableSideAttacks    = a_Source.m_bEnableSideAttacks;
    m_bEnableAttackSec      = a_Source.m_bEnableAttackSec;
    m_bEnablePowerRaise     = a_Source.m_bEnablePowerRaise;
    return *this;
}

gCCombatStyleMelee::~gCCombatStyleMelee() = default;

// Runs from the constructor as well, so it has to bear being called more than once on an object.
// It overwrites the four values without looking at them and must therefore come before stored
// properties are read, or it would undo them.
bEResult gCCombatStyleMelee::PostInitializeProperties()
{
    m_fHitRange          = 200.0f;
    m_bEnableSideAttacks = true;
    m_bEnableAttackSec   = true;
    m_bEnablePowerRaise  = true;
    return gCCombatStyle::PostInitializeProperties();
}

// Picks a name first and looks it up once at the end, so each key adds just its field. The three
// enable switches play no part here: AttackLeft resolves even while m_bEnableSideAttacks is false,
// and a caller that cares has to test the switch itself.
gCCombatMove * gCCombatStyleMelee::GetMove(gECombatMove a_enuMove) const
{
    if (!GetCombatSpecies())
        return nullptr;
    // Holds the address of a field so that no string is copied. The default case returns directly,
    // so the pointer is set whenever the lookup below is reached.
    bCString const * pName = nullptr;
    switch (a_enuMove)
    {
    case gECombatMove_AttackSec:
        pName = &m_strAttackSec;
        break;
    // The alternative attack has no field of its own and uses the name from the common style. The
    // getter has to return a reference, since its address is kept beyond this statement.
    case gECombatMove_AttackAlt:
        pName = &GetAttack();
        break;
    case gECombatMove_AttackLeft:
        pName = &m_strAttackLeft;
        break;
    case gECombatMove_AttackRight:
        pName = &m_strAttackRight;
        break;
    case gECombatMove_StrafeAttackLeft:
        pName = &m_strStrafeAttackLeft;
        break;
    case gECombatMove_StrafeAttackRight:
        pName = &m_strStrafeAttackRight;
        break;
    case gECombatMove_StormAttack:
        pName = &m_strStormAttack;
        break;
    case gECombatMove_CounterParade:
        pName = &m_strCounterParade;
        break;
    case gECombatMove_Parade:
        pName = &m_strParade;
        break;
    case gECombatMove_AttackStumble:
        pName = &m_strAttackStumble;
        break;
    case gECombatMove_AttackStumbleLeft:
        pName = &m_strAttackStumbleLeft;
        break;
    case gECombatMove_AttackStumbleRight:
        pName = &m_strAttackStumbleRight;
        break;
    case gECombatMove_ParadeStumble:
        pName = &m_strParadeStumble;
        break;
    case gECombatMove_ParadeStumbleHeavy:
        pName = &m_strParadeStumbleHeavy;
        break;
    case gECombatMove_Finishing:
        pName = &m_strFinishing;
        break;
    case gECombatMove_MoveStormTo:
        pName = &m_strMoveStormTo;
        break;
    default:
        // Plain attack, waiting and the walking moves are handled in the common style, and the
        // species comes after that.
        return gCCombatStyle::GetMove(a_enuMove);
    }
    return FindSpeciesMove(*pName);
}

// --- gCCombatStyleRanged ------------------------------------------------------------

gCCombatStyleRanged::gCCombatStyleRanged() = default;

// As with the other styles, the fields are listed in the assignment operator alone, and the copy
// names the source's species without being in its list.
gCCombatStyleRanged::gCCombatStyleRanged(gCCombatStyleRanged const & a_Source) : gCCombatStyle(a_Source)
{
    *this = a_Source;
}

// The species pointer travels with the base assignment, so a style assigned from one of another
// species will look up its names there.
gCCombatStyleRanged & gCCombatStyleRanged::operator=(gCCombatStyleRanged const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatStyle::operator=(a_Source);
    m_strAttackSec = a_Source.m_strAttackSec;
    m_strAim       = a_Source.m_strAim;
    m_strSniper    = a_Source.m_strSniper;
    m_strReload    = a_Source.m_strReload;
    return *this;
}

gCCombatStyleRanged::~gCCombatStyleRanged() = default;

// Answers the four keys that have a field in this class and leaves the rest to the common style.
// The secondary attack key is shared with the melee style, but each class reads its own field for
// it.
gCCombatMove * gCCombatStyleRanged::GetMove(gECombatMove a_enuMove) const
{
    if (!GetCombatSpecies())
        return nullptr;
    switch (a_enuMove)
    {
    case gECombatMove_AttackSec:
        return FindSpeciesMove(m_strAttackSec);
    case gECombatMove_Aim:
        return FindSpeciesMove(m_strAim);
    case gECombatMove_Sniper:
        return FindSpeciesMove(m_strSniper);
    case gECombatMove_Reload:
        return FindSpeciesMove(m_strReload);
    default:
        return gCCombatStyle::GetMove(a_enuMove);
    }
}

// --- choices over a species ---------------------------------------------------------

gCCombatStyle * g_ChooseCombatStyle(gCCombatSpecies const & a_Species, gCCombatWeaponConfig const & a_Config,
                                    gCSkills_PS const * a_pSkills)
{
    // Unwraps the two use types and leaves the work to the overload below, so both forms follow
    // the same ranking.
    return g_ChooseCombatStyle(a_Species, a_Config.GetLeftUseType().GetValue(), a_Config.GetRightUseType().GetValue(),
                               a_pSkills);
}

gCCombatStyle * g_ChooseCombatStyle(gCCombatSpecies const & a_Species, gEItemUseType a_enuLeft,
                                    gEItemUseType a_enuRight, gCSkills_PS const * a_pSkills)
{
    // Picks the style whose fitting entry requires the highest skill amount, so a trained fighter
    // gets the more demanding style. Null means that no style fits. The style stays the property
    // of the species, and a caller that keeps it must take a reference.
    gCCombatStyle * pBest = nullptr;
    // Starts below zero so that an entry requiring 0 can still win; an amount of -1 or less
    // cannot.
    TSI32           iBest = -1;
    // Walks from the last style to the first, testing before the decrement: a count of 3 visits 2,
    // 1, 0 and a count of 0 visits nothing. Together with the strict comparison below, the later
    // style wins a tie: amounts 20, 50, 50 choose index 2, since the 50 at index 1 is not greater.
    for (TSI32 i = a_Species.GetStyleCount(); i-- > 0;)
    {
        gCCombatStyle * pStyle = a_Species.GetStyleAt(i);
        if (!pStyle)
            continue;
        // Ranks a style by its first fitting entry alone. An entry further down that requires more
        // does not raise the style, so demanding entries belong at the front of the list.
        gCCombatStyleWeaponConfig const * pEntry =
            CombatStyleValidEntry(pStyle->GetWeaponConfigs(), a_enuLeft, a_enuRight, a_pSkills);
        if (pEntry && pEntry->GetRequiredSkill().GetAmount() > iBest)
        {
            iBest = pEntry->GetRequiredSkill().GetAmount();
            pBest = pStyle;
        }
    }
    return pBest;
}

// Tries the style's own pose, then those of its fallback styles, and last a neutral pose. Without
// a species no fallback can be looked up, which leaves the first and the last step. The callback
// is called without a test for null, so it must be given.
bool g_ResolveAniPose(gCCombatSpecies const * a_pSpecies, gCCombatStyle const & a_Style,
                      gFHasCombatAnimation a_pfnHasAnimation, void * a_pContext, gCCombatStyleAniPose & a_Pose)
{
    // Remembers the styles already tried, because fallback names come from data and can form a
    // ring. If A falls back to B and B to A, both are tried once, A is then found in this list,
    // and the walk ends.
    std::vector<gCCombatStyle const *> arrTried;
    gCCombatStyle const *              pStyle = &a_Style;
    while (pStyle)
    {
        arrTried.push_back(pStyle);
        // Written before the test, so a_Pose changes with each attempt and holds the fitting pose
        // on success. Whatever the caller had in it is lost.
        a_Pose = pStyle->GetAniPose();
        if (a_pfnHasAnimation(a_Pose, a_pContext))
            return true;
        bCString const & strFallback = pStyle->GetAniPose().GetFallbackStyle();
        // An empty fallback name, a missing species and a name the species does not know all end
        // the walk in the same way, with null.
        pStyle = strFallback.IsEmpty() || !a_pSpecies ? nullptr : a_pSpecies->GetStyle(strFallback);
        // Setting pStyle to null inside the loop is harmless to the remaining comparisons, since
        // the list holds no null pointers. A style that names itself as its fallback is caught
        // here too.
        for (gCCombatStyle const * pTried : arrTried)
            if (pTried == pStyle)
                pStyle = nullptr;
    }
    // The last resort: a fresh pose with both hands set to no use type and the pose set to P0, so
    // nothing from the last style tried is left over.
    a_Pose                      = gCCombatStyleAniPose();
    a_Pose.AccessLeftUseType()  = gEItemUseType_None;
    a_Pose.AccessRightUseType() = gEItemUseType_None;
    a_Pose.AccessPose()         = gECombatPose_P0;
    // On false a_Pose still holds this neutral pose and not the caller's earlier value, so the
    // return value is the one sign that no animation was found.
    return a_pfnHasAnimation(a_Pose, a_pContext);
}
