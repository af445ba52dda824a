#ifndef TS_TS_COMBATAIRANGED_H_INCLUDED
#define TS_TS_COMBATAIRANGED_H_INCLUDED

// gCCombatAIRanged: the fight AI of fighters that shoot. Reloading goes
// first; otherwise it weighs aiming and shooting (once the next-attack time
// has come and the line of sight is free) against approaching, stepping
// back to its minimum distance, waiting and moving around. All seven
// properties (group "FightAI") start at 0, the wait durations too.

#include "game/combat/ts_combatai.h"

class GAME_EXPORT gCCombatAIRanged : public gCCombatAI
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIRanged, gCCombatAI)

public:
    gCCombatAIRanged();
    gCCombatAIRanged(gCCombatAIRanged const & a_Source);
    gCCombatAIRanged & operator=(gCCombatAIRanged const & a_Source);
    ~gCCombatAIRanged() override;

public:
    bEResult     PostInitializeProperties() override;
    gECombatMove SelectNextMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                gECombatMove a_enuRequested) override;
    gECombatMove SelectComboMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                 gECombatMove a_enuRequested) override;

public:
    TS_COMPONENT_PROPERTY(TSF32, ProbComboAttack, m_fProbComboAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbAttack, m_fProbAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbWait, m_fProbWait)
    TS_COMPONENT_PROPERTY(TSF32, ProbHoldDistance, m_fProbHoldDistance)
    TS_COMPONENT_PROPERTY(TSF32, ProbRestlessly, m_fProbRestlessly)
    TS_COMPONENT_PROPERTY(TSF32, AttackSpeed, m_fAttackSpeed)
    TS_COMPONENT_PROPERTY(TSF32, Precision, m_fPrecision)

private:
    TSF32 m_fProbComboAttack  = 0.0f;
    TSF32 m_fProbAttack       = 0.0f;
    TSF32 m_fProbWait         = 0.0f;
    TSF32 m_fProbHoldDistance = 0.0f;
    TSF32 m_fProbRestlessly   = 0.0f;
    TSF32 m_fAttackSpeed      = 0.0f;
    TSF32 m_fPrecision        = 0.0f;
};

#endif
