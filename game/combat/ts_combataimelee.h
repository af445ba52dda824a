#ifndef TS_TS_COMBATAIMELEE_H_INCLUDED
#define TS_TS_COMBATAIMELEE_H_INCLUDED

// gCCombatAIMelee: the fight AI of close-combat fighters. It weighs attacks,
// parades, counter-parades, evasions, approaches and waiting against each
// other in groups (each group enters the choice with its factor times the
// mean of its moves' own weights) and draws one by weight. Its fifteen
// properties (group "FightAI") are probability factors and the timing and
// temper that the melee moves read; the wait durations stay 0.

#include "game/combat/ts_combatai.h"

class GAME_EXPORT gCCombatAIMelee : public gCCombatAI
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIMelee, gCCombatAI)

public:
    gCCombatAIMelee();
    gCCombatAIMelee(gCCombatAIMelee const & a_Source);
    gCCombatAIMelee & operator=(gCCombatAIMelee const & a_Source);
    ~gCCombatAIMelee() override;

public:
    bEResult     PostInitializeProperties() override;
    gECombatMove SelectNextMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                gECombatMove a_enuRequested) override;
    gECombatMove SelectComboMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                 gECombatMove a_enuRequested) override;
    using gCCombatAI::IsToNear;
    // Below the fighter's species' MeleeDistanceRadius; without a species
    // the base test.
    TSBool IsToNear(gCCombatSystem_PS * a_pFighter, TSF32 a_fDistance) override;

public:
    TS_COMPONENT_PROPERTY(TSF32, ProbParade, m_fProbParade)
    TS_COMPONENT_PROPERTY(TSF32, ProbStrafe, m_fProbStrafe)
    TS_COMPONENT_PROPERTY(TSF32, ProbComboAttack, m_fProbComboAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbAttack, m_fProbAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbCounterParade, m_fProbCounterParade)
    TS_COMPONENT_PROPERTY(TSF32, ProbAttackSec, m_fProbAttackSec)
    TS_COMPONENT_PROPERTY(TSF32, ProbCounterAttack, m_fProbCounterAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbStormAttack, m_fProbStormAttack)
    TS_COMPONENT_PROPERTY(TSF32, ProbWait, m_fProbWait)
    TS_COMPONENT_PROPERTY(TSF32, ProbRestlessly, m_fProbRestlessly)
    TS_COMPONENT_PROPERTY(TSF32, ProbHoldDistance, m_fProbHoldDistance)
    TS_COMPONENT_PROPERTY(TSF32, ProbMistake, m_fProbMistake)
    TS_COMPONENT_PROPERTY(TSF32, Intuition, m_fIntuition)
    TS_COMPONENT_PROPERTY(TSF32, AttackSpeed, m_fAttackSpeed)
    TS_COMPONENT_PROPERTY(TSF32, Aggressiveness, m_fAggressiveness)

private:
    TSF32 m_fProbParade        = 0.0f;
    TSF32 m_fProbStrafe        = 0.0f;
    TSF32 m_fProbComboAttack   = 0.0f;
    TSF32 m_fProbAttack        = 0.0f;
    TSF32 m_fProbCounterParade = 0.0f;
    TSF32 m_fProbAttackSec     = 0.0f;
    TSF32 m_fProbCounterAttack = 0.0f;
    TSF32 m_fProbStormAttack   = 0.0f;
    TSF32 m_fProbWait          = 0.0f;
    TSF32 m_fProbRestlessly    = 0.0f;
    TSF32 m_fProbHoldDistance  = 0.0f;
    TSF32 m_fProbMistake       = 0.0f;
    TSF32 m_fIntuition         = 0.0f;
    TSF32 m_fAttackSpeed       = 0.0f;
    TSF32 m_fAggressiveness    = 0.0f;
};

#endif
