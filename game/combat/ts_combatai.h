#ifndef TS_COMBATAI_H_INCLUDED
#define TS_COMBATAI_H_INCLUDED

// gCCombatAI: a fight AI of a combat species, which decides the next move
// and the combo move of a fighter. This base chooses nothing (it answers no
// move); it judges distances against its own bounds (too near below
// MinDistance, too far above MaxDistance) and gives the concrete fight AIs
// (melee, ranged) the distance to a target and the line-of-sight test. Its seven properties: "CombatWalkMode" (Run),
// "MinDistance" and "MaxDistance" (0, group "AI"), the walk and wait durations (group "FightAI"; the waits 0.1 in a
// plain fight AI). Stored data: the reference-counted base's own block (u16 1) behind the properties.

#include "game/combat/ts_combatenums.h"
#include "game/combat/ts_combatobject.h"
#include "game/npc/ts_walkmode.h"
#include "game_export.h"

class eCGeometryEntity;
class gCCombatSystem_PS;

class GAME_EXPORT gCCombatAI : public gCCombatObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAI, gCCombatObject)

public:
    gCCombatAI();
    gCCombatAI(gCCombatAI const & a_Source);
    gCCombatAI & operator=(gCCombatAI const & a_Source);
    ~gCCombatAI() override;

public:
    bEResult PostInitializeProperties() override; // both wait durations 0.1

    // None here.
    virtual gECombatMove SelectNextMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                        gECombatMove a_enuRequested);
    virtual gECombatMove SelectComboMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                         gECombatMove a_enuRequested);
    // MinDistance > distance; distance > MaxDistance.
    virtual TSBool IsToNear(gCCombatSystem_PS * a_pFighter, TSF32 a_fDistance);
    virtual TSBool IsToFar(gCCombatSystem_PS * a_pFighter, TSF32 a_fDistance);

    // The distance from the fighter to the target's position, predicted
    // along the target's rigid-body velocity by the time, less the target
    // species' HitSufferRadius, at least 0. False (the distance untouched)
    // without a target, its combat component or its species.
    TSBool GetDistance(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget, TSF32 a_fPredictTime,
                       TSF32 & a_fDistance);
    TSBool GetDistance(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget, TSF32 & a_fDistance);
    // The distance tests without prediction; both true without a distance.
    TSBool IsToNear(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget);
    TSBool IsToFar(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget);
    // Whether nothing but the two stands between fighter and target: closer
    // than 200 cm the entity's own test, else a ray between the two raised
    // by their step heights + 10 (60 without a character movement). True
    // without a target.
    TSBool IsFreeLOS(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget);

    // The query mask of the line-of-sight ray.
    static constexpr TSU32 ms_u32LOSRayFlags = 27;

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEWalkMode>, CombatWalkMode, m_enuCombatWalkMode)
    TS_COMPONENT_PROPERTY(TSF32, MinDistance, m_fMinDistance)
    TS_COMPONENT_PROPERTY(TSF32, MaxDistance, m_fMaxDistance)
    TS_COMPONENT_PROPERTY(TSF32, MinWalkDuration, m_fMinWalkDuration)
    TS_COMPONENT_PROPERTY(TSF32, MaxWalkDuration, m_fMaxWalkDuration)
    TS_COMPONENT_PROPERTY(TSF32, MinWaitDuration, m_fMinWaitDuration)
    TS_COMPONENT_PROPERTY(TSF32, MaxWaitDuration, m_fMaxWaitDuration)

private:
    bTPropertyContainer<gEWalkMode> m_enuCombatWalkMode;
    TSF32                           m_fMinDistance     = 0.0f;
    TSF32                           m_fMaxDistance     = 0.0f;
    TSF32                           m_fMinWalkDuration = 0.0f;
    TSF32                           m_fMaxWalkDuration = 0.0f;
    TSF32                           m_fMinWaitDuration = 0.0f;
    TSF32                           m_fMaxWaitDuration = 0.0f;
};

#endif
