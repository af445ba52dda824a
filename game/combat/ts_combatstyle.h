#ifndef TS_COMBATSTYLE_H_INCLUDED
#define TS_COMBATSTYLE_H_INCLUDED

// gCCombatStyle: how one kind of fighter fights with one weapon
// configuration: the names of the species' moves that stand for attacking,
// parrying, walking and waiting, the parade and attack types, the fight AIs
// for the active and the passive fighter, the combat mode and the pose of
// the movement animation. gCCombatStyleMelee adds the close-combat moves and
// the hit range, gCCombatStyleRanged the aim, sniper and reload moves.
//
// GetMove turns a kind of move into the species' move: the most derived
// class answers the keys it lists, then its base, then the species (the
// stumble, jump and strafe keys); an empty or unknown name, or a style
// without species, gives null.
//
// A style holds a plain pointer to the species that holds it (no
// reference): the species sets it when it takes the style in and clears it
// when it lets it go, and Destroy clears it. Whoever keeps a style beyond a
// species' reload (a running move's instance) holds its own reference on it,
// since a reload lets the old styles go. Stored data: the reference-counted
// base's own block (u16 1) behind the properties.

#include "bedrock/container/array/ts_objarray.h"
#include "game/combat/ts_combatenums.h"
#include "game/combat/ts_combatobject.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game_export.h"

class gCCombatMove;
class gCCombatSpecies;
class gCSkills_PS;

class GAME_EXPORT gCCombatStyle : public gCCombatObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatStyle, gCCombatObject)

public:
    gCCombatStyle();
    gCCombatStyle(gCCombatStyle const & a_Source);
    gCCombatStyle & operator=(gCCombatStyle const & a_Source);
    ~gCCombatStyle() override;

public:
    void Destroy() override; // clears the species pointer

    virtual gCCombatMove * GetMove(gECombatMove a_enuMove) const;

public:
    // The first configuration entry with both use types of the wanted one
    // whose skill the fighter has; a missing skills component meets only
    // entries that require nothing. Null when none does.
    gCCombatStyleWeaponConfig const * GetValidWeaponConfig(gCCombatWeaponConfig const & a_Config,
                                                           gCSkills_PS const *          a_pSkills) const;

    gCCombatSpecies * GetCombatSpecies() const { return m_pSpecies; }
    void              Invalidate() { m_pSpecies = nullptr; }

public:
    TS_COMPONENT_PROPERTY(bCString, Attack, m_strAttack)
    TS_COMPONENT_PROPERTY(bTObjArray<gCCombatStyleWeaponConfig>, WeaponConfigs, m_arrWeaponConfigs)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatParadeType>, ParadeType, m_enuParadeType)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatParadeType>, AttackType, m_enuAttackType)
    TS_COMPONENT_PROPERTY(bCString, ActiveFightAI, m_strActiveFightAI)
    TS_COMPONENT_PROPERTY(bCString, PassiveFightAI, m_strPassiveFightAI)
    TS_COMPONENT_PROPERTY(gCCombatStyleAniPose, AniPose, m_AniPose)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMode>, CombatMode, m_enuCombatMode)
    TS_COMPONENT_PROPERTY(bCString, MoveGoTo, m_strMoveGoTo)
    TS_COMPONENT_PROPERTY(bCString, MoveGoFwd, m_strMoveGoFwd)
    TS_COMPONENT_PROPERTY(bCString, MoveGoBack, m_strMoveGoBack)
    TS_COMPONENT_PROPERTY(bCString, MoveGoLeft, m_strMoveGoLeft)
    TS_COMPONENT_PROPERTY(bCString, MoveGoRight, m_strMoveGoRight)
    TS_COMPONENT_PROPERTY(bCString, MoveWait, m_strMoveWait)

protected:
    friend class gCCombatSpecies;
    void SetCombatSpecies(gCCombatSpecies * a_pSpecies) { m_pSpecies = a_pSpecies; }
    // The species' move of the name; null without species or for an empty
    // name.
    gCCombatMove * FindSpeciesMove(bCString const & a_strName) const;

private:
    bCString                                m_strAttack;
    bTObjArray<gCCombatStyleWeaponConfig>   m_arrWeaponConfigs;
    bTPropertyContainer<gECombatParadeType> m_enuParadeType;
    bTPropertyContainer<gECombatParadeType> m_enuAttackType;
    bCString                                m_strActiveFightAI;
    bCString                                m_strPassiveFightAI;
    gCCombatStyleAniPose                    m_AniPose;
    bTPropertyContainer<gECombatMode>       m_enuCombatMode;
    bCString                                m_strMoveGoTo;
    bCString                                m_strMoveGoFwd;
    bCString                                m_strMoveGoBack;
    bCString                                m_strMoveGoLeft;
    bCString                                m_strMoveGoRight;
    bCString                                m_strMoveWait;
    gCCombatSpecies *                       m_pSpecies = nullptr;
};

class GAME_EXPORT gCCombatStyleMelee : public gCCombatStyle
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatStyleMelee, gCCombatStyle)

public:
    gCCombatStyleMelee();
    gCCombatStyleMelee(gCCombatStyleMelee const & a_Source);
    gCCombatStyleMelee & operator=(gCCombatStyleMelee const & a_Source);
    ~gCCombatStyleMelee() override;

public:
    bEResult       PostInitializeProperties() override; // HitRange 200, the three switches on
    gCCombatMove * GetMove(gECombatMove a_enuMove) const override;

public:
    TS_COMPONENT_PROPERTY(TSF32, HitRange, m_fHitRange)
    TS_COMPONENT_PROPERTY(bCString, AttackSec, m_strAttackSec)
    TS_COMPONENT_PROPERTY(bCString, AttackLeft, m_strAttackLeft)
    TS_COMPONENT_PROPERTY(bCString, AttackRight, m_strAttackRight)
    TS_COMPONENT_PROPERTY(bCString, StrafeAttackLeft, m_strStrafeAttackLeft)
    TS_COMPONENT_PROPERTY(bCString, StrafeAttackRight, m_strStrafeAttackRight)
    TS_COMPONENT_PROPERTY(bCString, StormAttack, m_strStormAttack)
    TS_COMPONENT_PROPERTY(bCString, CounterAttack, m_strCounterAttack)
    TS_COMPONENT_PROPERTY(bCString, CounterParade, m_strCounterParade)
    TS_COMPONENT_PROPERTY(bCString, Parade, m_strParade)
    TS_COMPONENT_PROPERTY(bCString, Parade1, m_strParade1)
    TS_COMPONENT_PROPERTY(bCString, AttackStumble, m_strAttackStumble)
    TS_COMPONENT_PROPERTY(bCString, AttackStumbleLeft, m_strAttackStumbleLeft)
    TS_COMPONENT_PROPERTY(bCString, AttackStumbleRight, m_strAttackStumbleRight)
    TS_COMPONENT_PROPERTY(bCString, ParadeStumble, m_strParadeStumble)
    TS_COMPONENT_PROPERTY(bCString, ParadeStumbleHeavy, m_strParadeStumbleHeavy)
    TS_COMPONENT_PROPERTY(bCString, Finishing, m_strFinishing)
    TS_COMPONENT_PROPERTY(bCString, MoveStormTo, m_strMoveStormTo)
    TS_COMPONENT_PROPERTY(bool, EnableSideAttacks, m_bEnableSideAttacks)
    TS_COMPONENT_PROPERTY(bool, EnableAttackSec, m_bEnableAttackSec)
    TS_COMPONENT_PROPERTY(bool, EnablePowerRaise, m_bEnablePowerRaise)

private:
    TSF32    m_fHitRange = 0.0f;
    bCString m_strAttackSec;
    bCString m_strAttackLeft;
    bCString m_strAttackRight;
    bCString m_strStrafeAttackLeft;
    bCString m_strStrafeAttackRight;
    bCString m_strStormAttack;
    bCString m_strCounterAttack;
    bCString m_strCounterParade;
    bCString m_strParade;
    bCString m_strParade1;
    bCString m_strAttackStumble;
    bCString m_strAttackStumbleLeft;
    bCString m_strAttackStumbleRight;
    bCString m_strParadeStumble;
    bCString m_strParadeStumbleHeavy;
    bCString m_strFinishing;
    bCString m_strMoveStormTo;
    bool     m_bEnableSideAttacks = false;
    bool     m_bEnableAttackSec   = false;
    bool     m_bEnablePowerRaise  = false;
};

class GAME_EXPORT gCCombatStyleRanged : public gCCombatStyle
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatStyleRanged, gCCombatStyle)

public:
    gCCombatStyleRanged();
    gCCombatStyleRanged(gCCombatStyleRanged const & a_Source);
    gCCombatStyleRanged & operator=(gCCombatStyleRanged const & a_Source);
    ~gCCombatStyleRanged() override;

public:
    gCCombatMove * GetMove(gECombatMove a_enuMove) const override;

public:
    TS_COMPONENT_PROPERTY(bCString, AttackSec, m_strAttackSec)
    TS_COMPONENT_PROPERTY(bCString, Aim, m_strAim)
    TS_COMPONENT_PROPERTY(bCString, Sniper, m_strSniper)
    TS_COMPONENT_PROPERTY(bCString, Reload, m_strReload)

private:
    bCString m_strAttackSec;
    bCString m_strAim;
    bCString m_strSniper;
    bCString m_strReload;
};

// The species-wide choice of a style for a weapon configuration: from the
// last style to the first, a style that applies wins when its valid entry
// requires more than the best so far (which starts at -1); so the highest
// requirement wins and, of equal ones, the style nearest the end. Null when
// none applies.
GAME_EXPORT gCCombatStyle * g_ChooseCombatStyle(gCCombatSpecies const &      a_Species,
                                                gCCombatWeaponConfig const & a_Config, gCSkills_PS const * a_pSkills);
// The same for the configuration of the two use types, with no configuration
// object made (a fighter's current style is chosen so on every ask).
GAME_EXPORT gCCombatStyle * g_ChooseCombatStyle(gCCombatSpecies const & a_Species, gEItemUseType a_enuLeft,
                                                gEItemUseType a_enuRight, gCSkills_PS const * a_pSkills);

// The pose record the movement animation plays a style with: the style's own
// when the predicate finds an animation for it, else the fallback styles' in
// turn (by FallbackStyle through the species), stopping at an empty name, an
// unknown style or a style already tried; then None/None/P0. The answer is
// whether an animation was found; the record tried last is in a_Pose.
typedef bool (*gFHasCombatAnimation)(gCCombatStyleAniPose const & a_Pose, void * a_pContext);
GAME_EXPORT bool g_ResolveAniPose(gCCombatSpecies const * a_pSpecies, gCCombatStyle const & a_Style,
                                  gFHasCombatAnimation a_pfnHasAnimation, void * a_pContext,
                                  gCCombatStyleAniPose & a_Pose);

#endif
