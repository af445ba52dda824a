// The melee move's answers to the fight AI: weights of a candidate move
// against the opponent's running move, the counter check and the threat
// check. They compare the time the opponent's blow still needs with the
// windows of the candidate's own phases on the move-time line.

#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"

namespace
{
    // The opponent's running melee move and its record, or nulls.
    struct SFAIOpponentRun
    {
        gCCombatMoveMelee *         m_pMove   = nullptr;
        gSCombatMoveInstanceMelee * m_pRecord = nullptr;
    };

    SFAIOpponentRun FAIMeleeRunOf(gCCombatSystem_PS * a_pFighter)
    {
        SFAIOpponentRun        Run;
        gSCombatMoveInstance * pInstance = a_pFighter ? a_pFighter->GetCurrentMoveInstance() : nullptr;
        if (!pInstance || !pInstance->m_pMove || !pInstance->m_pMove->IsKindOf(&gCCombatMoveMelee::GetThisType()))
            return Run;
        Run.m_pMove   = static_cast<gCCombatMoveMelee *>(pInstance->m_pMove);
        Run.m_pRecord = gCCombatMoveMelee::GetMeleeInstance(pInstance);
        if (!Run.m_pRecord)
            Run.m_pMove = nullptr;
        return Run;
    }

    // The asking melee AI's aggressiveness vetoes a combo of greater weight.
    bool FAIAggressivenessVetoes(gSFAIMoveDesc const & a_Desc, TSF32 a_fComboWeight)
    {
        auto const * pMeleeAI = dynamic_cast<gCCombatAIMelee const *>(a_Desc.m_pFightAI);
        return pMeleeAI && pMeleeAI->GetAggressiveness() > 0.0f && a_fComboWeight > pMeleeAI->GetAggressiveness();
    }

    // The opponent's blow against the fighter, tested once per question.
    gCCombatMoveMelee::gEHitTargetResult FAITheirHit(SFAIOpponentRun const & a_Run, gCCombatSystem_PS * a_pOpponent,
                                                     eCGeometryEntity * a_pSelfEntity, TSI32 & a_iTheirHit)
    {
        if (a_iTheirHit < 0)
            a_iTheirHit = a_Run.m_pMove->IsHitTarget(a_pOpponent, a_pSelfEntity, 1.0f);
        return static_cast<gCCombatMoveMelee::gEHitTargetResult>(a_iTheirHit);
    }
} // namespace

TSF32 gCCombatMoveMelee::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                      gSFAIMoveDesc & a_Desc, gSComboData *)
{
    TSI32 iTheirHit = -1;
    return GetFAIParadeWeight(a_pSelf, a_pOpponent, a_Desc, iTheirHit) +
           GetFAIAttackWeight(a_pSelf, a_pOpponent, a_Desc, iTheirHit);
}

TSF32 gCCombatMoveMelee::GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc)
{
    TSI32 iTheirHit = -1;
    return GetFAIParadeWeight(a_pSelf, a_pOpponent, a_Desc, iTheirHit);
}

TSF32 gCCombatMoveMelee::GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc)
{
    TSI32 iTheirHit = -1;
    return GetFAIAttackWeight(a_pSelf, a_pOpponent, a_Desc, iTheirHit);
}

TSF32 gCCombatMoveMelee::GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc, TSI32 & a_iTheirHit)
{
    SFAIOpponentRun const Run = FAIMeleeRunOf(a_pOpponent);
    if (!a_pSelf || !Run.m_pMove || Run.m_pMove->GetAction() != gECombatAction_Attack)
        return 0.0f;
    TSF32       fToHit = 0.0f;
    TSI32 const iBlow  = Run.m_pMove->GetNextHitPointPhase(fToHit, Run.m_pRecord->m_fTime);
    if (iBlow < 0)
        return 0.0f;
    // A blow that will miss leaves every defensive candidate its base weight.
    if (FAITheirHit(Run, a_pOpponent, a_pSelf->GetGeometryEntity(), a_iTheirHit) != gEHitTargetResult_Hit)
        return a_Desc.m_fMistakeWeight;

    TSF32             fBegin  = 0.0f;
    TSF32             fEnd    = 0.0f;
    TSI32             iPhase  = -1;
    gECombatPhaseType enuType = gECombatPhaseType_Parade;
    for (gECombatPhaseType const enuCandidate : {gECombatPhaseType_Parade, gECombatPhaseType_Strafe,
                                                 gECombatPhaseType_CounterParade, gECombatPhaseType_CounterAttack})
    {
        iPhase = GetNextPhase(enuCandidate, fBegin, fEnd, 0.0f);
        if (iPhase >= 0)
        {
            enuType = enuCandidate;
            break;
        }
    }
    if (iPhase < 0)
        return 0.0f;
    bool const bInWindow = fBegin < fToHit && fToHit < fEnd;
    switch (enuType)
    {
    case gECombatPhaseType_Parade:
    {
        if (!bInWindow)
            return 0.0f;
        bool const bCovers = CanParade(GetParadeType(a_pSelf->GetCurrentStyle()),
                                       Run.m_pMove->GetAttackType(Run.m_pRecord->m_pStyle)) != TSFalse;
        return bCovers ? 1.0f : 0.5f;
    }
    case gECombatPhaseType_Strafe:
    {
        // The strafe must reach its own hit point before the blow lands.
        gCCombatMoveMeleePhase const & Strafe = m_arrPhases[iPhase];
        if (!(fToHit > GetMoveByAniTime(Strafe.GetHitPoint())))
            return 0.0f;
        if (m_fMovementDirection == 0.0f)
            return 1.0f;
        gCCombatMoveMeleePhase const & Blow = Run.m_pMove->GetPhases()[iBlow];
        return Strafe.GetMinAngle() < Blow.GetMinAngle() && Strafe.GetMaxAngle() > Blow.GetMaxAngle() ? 1.0f : 0.0f;
    }
    default:
        if (Run.m_pMove->GetAttackStumbleType() != gECombatAttackStumble_ParadeType)
            return 0.0f;
        if (FAIAggressivenessVetoes(a_Desc, Run.m_pRecord->m_fComboWeight))
            return 0.0f;
        return bInWindow ? 1.0f : 0.0f;
    }
}

TSF32 gCCombatMoveMelee::GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc, TSI32 & a_iTheirHit)
{
    if (!a_pSelf || !a_pOpponent || a_pSelf->GetCurrentMove() == this)
        return 0.0f;
    eCGeometryEntity * pSelfEntity     = a_pSelf->GetGeometryEntity();
    eCGeometryEntity * pOpponentEntity = a_pOpponent->GetGeometryEntity();
    if (!pSelfEntity || !pOpponentEntity)
        return 0.0f;
    TSF32 fToHit = 0.0f;
    if (GetNextHitPointPhase(fToHit, 0.0f) < 0)
        return 0.0f;
    // An idle fighter's test predicts the opponent's movement until the hit.
    TSF32 const             fPrediction = a_pSelf->GetCurrentMove() ? 0.0f : 1.0f;
    gEHitTargetResult const enuResult   = IsHitTarget(a_pSelf, pOpponentEntity, fPrediction);
    if (enuResult != gEHitTargetResult_Hit && enuResult != gEHitTargetResult_Parade)
        return 0.0f;

    TSF32                 fWeight = 1.0f;
    SFAIOpponentRun const Run     = FAIMeleeRunOf(a_pOpponent);
    if (Run.m_pMove && Run.m_pMove->GetAction() == gECombatAction_Attack)
    {
        if (FAIAggressivenessVetoes(a_Desc, Run.m_pRecord->m_fComboWeight))
            return 0.0f;
        TSF32 fTheirs = 0.0f;
        if (FAITheirHit(Run, a_pOpponent, pSelfEntity, a_iTheirHit) == gEHitTargetResult_Hit &&
            Run.m_pMove->GetNextHitPointPhase(fTheirs, Run.m_pRecord->m_fTime) >= 0 && fToHit > fTheirs)
            fWeight = a_Desc.m_fMistakeWeight; // the opponent's blow lands first
    }
    else if (Run.m_pMove && Run.m_pMove->GetAction() == gECombatAction_Parade)
    {
        TSF32 const fTheirTime = Run.m_pRecord->m_fTime;
        TSF32       fBegin     = 0.0f;
        TSF32       fEnd       = 0.0f;
        if (Run.m_pMove->GetNextPhase(gECombatPhaseType_Parade, fBegin, fEnd, fTheirTime) < 0 &&
            (Run.m_pMove->GetNextPhase(gECombatPhaseType_CounterParade, fBegin, fEnd, fTheirTime) >= 0 ||
             Run.m_pMove->GetNextPhase(gECombatPhaseType_CounterAttack, fBegin, fEnd, fTheirTime) >= 0) &&
            fToHit >= fBegin && fToHit >= fEnd)
            fWeight = a_Desc.m_fMistakeWeight; // strikes only after the counter window closed
    }
    gCCombatMove * pTheirMove = a_pOpponent->GetCurrentMove();
    if (pTheirMove && pTheirMove->IsKindOf(&gCCombatMoveParade::GetThisType()) &&
        a_Desc.m_enuMove != gECombatMove_AttackAlt && enuResult == gEHitTargetResult_Parade)
        fWeight *= ms_fParadedAttackFactor;
    return fWeight;
}

TSBool gCCombatMoveMelee::CanCounterMove(gCCombatSystem_PS * a_pOwner, gCCombatSystem_PS * a_pCounterer,
                                         gECombatMove a_enuKey) const
{
    if (!a_pOwner || !a_pCounterer || !a_pOwner->GetEntity())
        return TSFalse;
    SFAIOpponentRun const Attack = FAIMeleeRunOf(a_pOwner);
    if (!Attack.m_pMove)
        return TSFalse;
    gCCombatMove *         pCounterersMove = a_pCounterer->GetCurrentMove();
    gSCombatMoveInstance * pCounterersRun  = a_pCounterer->GetCurrentMoveInstance();
    gCCombatMove *         pCounter        = nullptr;
    if (pCounterersMove)
        pCounter = pCounterersMove->GetMove(a_pCounterer, a_enuKey);
    else if (gCCombatStyle * pStyle = a_pCounterer->GetCurrentStyle())
        pCounter = pStyle->GetMove(a_enuKey);
    else
        return TSFalse;
    if (!pCounter || !pCounter->IsKindOf(&gCCombatMoveMelee::GetThisType()))
        return TSFalse;
    if (Attack.m_pMove->IsHitTarget(a_pOwner, a_pCounterer->GetGeometryEntity(), 0.0f) != gEHitTargetResult_Hit ||
        !(Attack.m_pRecord->m_fTime < ms_fCounterWindow))
        return TSFalse;
    if (!pCounterersMove)
        return TSTrue;
    return pCounterersMove->CanStartComboMove(pCounterersRun, a_enuKey);
}

TSBool gCCombatMoveMelee::IsInAttack(gCCombatSystem_PS * a_pAttacker, eCGeometryEntity * a_pEntity, TSF32 & a_fTime)
{
    if (a_pAttacker && a_pAttacker->GetCurrentMove() == this)
        if (gSCombatMoveInstanceMelee const * pRun = GetMeleeInstance(a_pAttacker->GetCurrentMoveInstance()))
            GetNextHitPointPhase(a_fTime, pRun->m_fTime);
    return IsHitTarget(a_pAttacker, a_pEntity, 1.0f) == gEHitTargetResult_Hit ? TSTrue : TSFalse;
}
