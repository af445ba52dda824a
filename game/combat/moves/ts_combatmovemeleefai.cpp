// The melee move's answers to the fight AI: weights of a candidate move
// against the opponent's running move, the counter check and the threat
// check. They compare the time the opponent's blow still needs with the
// windows of the candidate's own phases on the move-time line.

#include <typeinfo>

#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmovemeleekept.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"

namespace
{
    // The innermost open decision.
    gCCombatMoveMelee::CFAIQuestion * s_pFAIOpenQuestion = nullptr;

    // The asking melee AI's aggressiveness vetoes a combo of greater weight.
    bool FAIAggressivenessVetoes(gCCombatAIMelee const * a_pMeleeAI, TSF32 a_fComboWeight)
    {
        return a_pMeleeAI && a_pMeleeAI->GetAggressiveness() > 0.0f && a_fComboWeight > a_pMeleeAI->GetAggressiveness();
    }
    bool FAIAggressivenessVetoes(gSFAIMoveDesc const & a_Desc, TSF32 a_fComboWeight)
    {
        return FAIAggressivenessVetoes(dynamic_cast<gCCombatAIMelee const *>(a_Desc.m_pFightAI), a_fComboWeight);
    }

    TSBool FAIIsParadeMove(gCCombatMove * a_pMove)
    {
        return a_pMove && a_pMove->IsKindOf(&gCCombatMoveParade::GetThisType()) ? TSTrue : TSFalse;
    }
} // namespace

gCCombatMoveMelee::CFAIQuestion::CFAIQuestion(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent)
    : m_pOuter(s_pFAIOpenQuestion), m_pSelf(a_pSelf), m_pOpponent(a_pOpponent)
{
    s_pFAIOpenQuestion = this;
}

gCCombatMoveMelee::CFAIQuestion::~CFAIQuestion()
{
    s_pFAIOpenQuestion = m_pOuter;
}

gCCombatMoveMelee::CFAIQuestion * gCCombatMoveMelee::FindFAIQuestion(gCCombatSystem_PS * a_pSelf,
                                                                     gCCombatSystem_PS * a_pOpponent)
{
    CFAIQuestion * pQuestion = s_pFAIOpenQuestion;
    if (!pQuestion || !a_pSelf || pQuestion->m_pSelf != a_pSelf)
        return nullptr;
    return !a_pOpponent || pQuestion->m_pOpponent == a_pOpponent ? pQuestion : nullptr;
}

gCCombatMoveMelee::SFAIRun gCCombatMoveMelee::GetFAIRun(CFAIQuestion * a_pQuestion, gCCombatSystem_PS * a_pOpponent)
{
    if (a_pQuestion && a_pQuestion->m_bRunRead)
        return {a_pQuestion->m_pRunMove, a_pQuestion->m_pRunRecord, a_pQuestion->m_iRunBlow, a_pQuestion->m_fRunToHit};
    SFAIRun                Run;
    gSCombatMoveInstance * pInstance = a_pOpponent ? a_pOpponent->GetCurrentMoveInstance() : nullptr;
    // (The melee record of a melee move only.)
    if (gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(pInstance))
    {
        Run.m_pMove   = static_cast<gCCombatMoveMelee *>(pInstance->m_pMove);
        Run.m_pRecord = pRecord;
        Run.m_iBlow   = Run.m_pMove->GetNextHitPointPhase(Run.m_fToHit, pRecord->m_fTime);
    }
    if (a_pQuestion)
    {
        a_pQuestion->m_bRunRead     = TSTrue;
        a_pQuestion->m_pRunInstance = pInstance;
        a_pQuestion->m_pRunMove     = Run.m_pMove;
        a_pQuestion->m_pRunRecord   = Run.m_pRecord;
        a_pQuestion->m_iRunBlow     = Run.m_iBlow;
        a_pQuestion->m_fRunToHit    = Run.m_fToHit;
    }
    return Run;
}

gCCombatStyle * gCCombatMoveMelee::GetFAICurrentStyle(CFAIQuestion * a_pQuestion, gCCombatSystem_PS * a_pFighter)
{
    if (!a_pQuestion || a_pQuestion->m_pSelf != a_pFighter)
        return a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    ReadFAISelf(*a_pQuestion);
    return a_pQuestion->m_pSelfCurrentStyle;
}

void gCCombatMoveMelee::ReadFAISelf(CFAIQuestion & a_Question)
{
    if (a_Question.m_bSelfRead)
        return;
    a_Question.m_bSelfRead         = TSTrue;
    gCCombatSystem_PS * pSelf      = a_Question.m_pSelf;
    gCCombatStyle *     pStyle     = pSelf->GetCurrentStyle();
    a_Question.m_pSelfCurrentStyle = pStyle;
    a_Question.m_pSelfStyle        = g_IsMeleeCombatStyle(pStyle) ? pStyle : nullptr;
    a_Question.m_pSelfBody         = pSelf->GetGeometryEntity();
    if (a_Question.m_pSelfBody)
    {
        a_Question.m_vecSelfPosition = a_Question.m_pSelfBody->GetWorldMatrix().GetTranslation();
        a_Question.m_vecSelfFacing   = a_Question.m_pSelfBody->GetWorldMatrix().GetZAxis();
    }
    if (gCCombatSpecies * pSpecies = pSelf->GetSpecies())
        a_Question.m_fSelfMeleeDistance = pSpecies->GetMeleeDistanceRadius();
}

gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::TestFAIRunHit(CFAIQuestion & a_Question)
{
    gCCombatMoveMelee * const pBlow = a_Question.m_pRunMove;
    // The test reads the attacker's current move and, when it is this
    // blow, the melee record's times and the next hit point from its move
    // time: the run's record and hit point, read from the same current
    // record (the fighters change no move during a decision).
    if (!a_Question.m_bPairRead || a_Question.m_pOpponentMove != pBlow || !a_Question.m_pRunRecord)
        return pBlow->IsHitTarget(a_Question.m_pOpponent, a_Question.m_pSelfBody, 1.0f);
    if (a_Question.m_iRunBlow < 0)
        return gEHitTargetResult_None;
    return pBlow->IsHitTargetFrom(a_Question.m_pOpponent, a_Question.m_pSelfBody, 1.0f,
                                  a_Question.m_pRunRecord->m_fAniTime, a_Question.m_iRunBlow, a_Question.m_fRunToHit);
}

void gCCombatMoveMelee::ReadFAIPair(CFAIQuestion & a_Question)
{
    if (a_Question.m_bPairRead)
        return;
    a_Question.m_bPairRead           = TSTrue;
    a_Question.m_pSelfMove           = a_Question.m_pSelf->GetCurrentMove();
    a_Question.m_pOpponentBody       = a_Question.m_pOpponent ? a_Question.m_pOpponent->GetGeometryEntity() : nullptr;
    a_Question.m_pOpponentMove       = a_Question.m_pOpponent ? a_Question.m_pOpponent->GetCurrentMove() : nullptr;
    a_Question.m_bOpponentParadeMove = FAIIsParadeMove(a_Question.m_pOpponentMove);
}

gCCombatMoveMelee::CFAIQuestion * gCCombatMoveMelee::ReadFAITarget(CFAIQuestion *     a_pQuestion,
                                                                   eCGeometryEntity * a_pTarget)
{
    if (!a_pQuestion || !a_pTarget || !a_pQuestion->m_pOpponent)
        return nullptr;
    if (!a_pQuestion->m_bTargetRead)
    {
        a_pQuestion->m_bTargetRead = TSTrue;
        a_pQuestion->m_pTargetBody = a_pQuestion->m_pOpponent->GetGeometryEntity();
        if (eCGeometryEntity * pBody = a_pQuestion->m_pTargetBody)
        {
            a_pQuestion->m_vecTargetPosition = pBody->GetWorldMatrix().GetTranslation();
            a_pQuestion->m_pTargetCombat =
                static_cast<gCCombatSystem_PS *>(pBody->GetPropertySet(eEPropertySetType_CombatSystem));
        }
        if (gCCombatSystem_PS * pCombat = a_pQuestion->m_pTargetCombat)
        {
            a_pQuestion->m_pTargetSpecies = pCombat->GetSpecies();
            a_pQuestion->m_pTargetMove    = pCombat->GetCurrentMove();
            a_pQuestion->m_pTargetRecord  = pCombat->GetCurrentMoveInstance();
            // The opponent's own record is the run's, found already when
            // the run was read.
            a_pQuestion->m_pTargetMelee =
                a_pQuestion->m_bRunRead && a_pQuestion->m_pRunInstance == a_pQuestion->m_pTargetRecord
                    ? a_pQuestion->m_pRunRecord
                    : GetMeleeInstance(a_pQuestion->m_pTargetRecord);
            if (a_pQuestion->m_pTargetMelee)
                a_pQuestion->m_vecTargetMoveDir =
                    static_cast<gCCombatMoveMelee const *>(a_pQuestion->m_pTargetMelee->m_pMove)->CalcMoveDir(pCombat);
        }
        if (!a_pQuestion->m_pTargetMelee && a_pQuestion->m_pTargetBody)
            a_pQuestion->m_pTargetRigidBody = static_cast<eCRigidBodyBase_PS const *>(
                a_pQuestion->m_pTargetBody->GetPropertySet(eEPropertySetType_RigidBody));
    }
    return a_pQuestion->m_pTargetBody == a_pTarget ? a_pQuestion : nullptr;
}

namespace
{
    // The opponent's blow against the fighter, tested once per question:
    // a_iTheirHit is the question's (-1 until made), the decision's when
    // one is open.
    gCCombatMoveMelee::gEHitTargetResult FAITheirHit(gCCombatMoveMelee * a_pBlow, gCCombatSystem_PS * a_pOpponent,
                                                     eCGeometryEntity * a_pSelfEntity, TSI32 & a_iTheirHit)
    {
        if (a_iTheirHit < 0)
            a_iTheirHit = a_pBlow->IsHitTarget(a_pOpponent, a_pSelfEntity, 1.0f);
        return static_cast<gCCombatMoveMelee::gEHitTargetResult>(a_iTheirHit);
    }

    // The defensive weight of a candidate against a blow that will hit,
    // by the kind of its first parade, strafe or counter phase: a parade in
    // its window 1 where it covers the blow and 0.5 where not; a strafe that
    // reaches its hit point before the blow lands 1 in place, and moving, 1
    // where its angles take in the blow's; a counter 1 in its window where
    // it answers the blow (asked first, in or out of the window). The
    // cover, the blow's phase and the counter's answer are asked only where
    // they decide, each from what the caller has read.
    template <class TStart, class TCovers, class TBlowPhase, class TCounters>
    [[gnu::always_inline]] inline TSF32
    FAIDefenceWeight(TStart const & a_Start, gECombatPhaseType a_enuType, TSF32 a_fToHit,
                     bTObjArray<gCCombatMoveMeleePhase> const & a_arrPhases, TSF32 a_fMovementDirection,
                     TCovers && a_Covers, TBlowPhase && a_BlowPhase, TCounters && a_Counters)
    {
        bool const bInWindow = a_Start.m_fDefenceBegin < a_fToHit && a_fToHit < a_Start.m_fDefenceEnd;
        switch (a_enuType)
        {
        case gECombatPhaseType_Parade:
            if (!bInWindow)
                return 0.0f;
            return a_Covers() ? 1.0f : 0.5f;
        case gECombatPhaseType_Strafe:
        {
            if (!(a_fToHit > a_Start.m_fStrafeHit))
                return 0.0f;
            if (a_fMovementDirection == 0.0f)
                return 1.0f;
            gCCombatMoveMeleePhase const & Strafe = a_arrPhases[a_Start.m_iDefence];
            gCCombatMoveMeleePhase const & Blow   = a_BlowPhase();
            return Strafe.GetMinAngle() < Blow.GetMinAngle() && Strafe.GetMaxAngle() > Blow.GetMaxAngle() ? 1.0f : 0.0f;
        }
        default:
            return a_Counters() && bInWindow ? 1.0f : 0.0f;
        }
    }
} // namespace

// The same on a decision's short way (the question's own result).
[[gnu::always_inline]] inline gCCombatMoveMelee::gEHitTargetResult
gCCombatMoveMelee::FAITheirHitIn(CFAIQuestion & a_Question)
{
    if (a_Question.m_iTheirHit < 0)
        a_Question.m_iTheirHit = TestFAIRunHit(a_Question);
    return static_cast<gEHitTargetResult>(a_Question.m_iTheirHit);
}

gECombatPhaseType const gCCombatMoveMelee::ms_arrFAIDefences[4] = {gECombatPhaseType_Parade, gECombatPhaseType_Strafe,
                                                                   gECombatPhaseType_CounterParade,
                                                                   gECombatPhaseType_CounterAttack};

gCCombatMoveMelee::SFAIStart gCCombatMoveMelee::MakeFAIStart() const
{
    SFAIStartMemo & Memo = m_FAIStartMemo;
    SFAIStart       Start;
    Start.m_iHit = GetNextHitPointPhase(Start.m_fToHit, 0.0f);
    Start.m_iDefence =
        GetNextPhaseOf(ms_arrFAIDefences, 4, Start.m_iDefenceFound, Start.m_fDefenceBegin, Start.m_fDefenceEnd, 0.0f);
    if (Start.m_iDefence >= 0 && ms_arrFAIDefences[Start.m_iDefenceFound] == gECombatPhaseType_Strafe)
        Start.m_fStrafeHit = GetMoveByAniTime(m_arrPhases[Start.m_iDefence].GetHitPoint());
    if (Start.m_iHit >= 0 && Start.m_iHit < m_arrPhases.GetCount())
    {
        gCCombatMoveMeleePhase const & Hit     = m_arrPhases[Start.m_iHit];
        gECombatPhaseType const        enuType = Hit.GetPhaseType().GetValue();
        Start.m_bHitKind     = enuType == gECombatPhaseType_Hit || enuType == gECombatPhaseType_CounterAttack;
        Start.m_fHitAdvance  = GetMovementDistance(0.0f, Hit.GetHitPoint());
        Start.m_fHitMinAngle = Hit.GetMinAngle();
        Start.m_fHitMaxAngle = Hit.GetMaxAngle();
    }
    // (A move's class never changes.)
    if (typeid(*this) == typeid(gCCombatMoveMelee))
    {
        bool const  bAttack = m_enuAction == gECombatAction_Attack;
        bool const  bParade = m_enuAction == gECombatAction_Parade;
        TSI32 const iOwn    = static_cast<TSI32>(m_enuAttackType.GetValue());
        Start.m_iOwnAttack  = bAttack && m_bOverwriteAttackType ? iOwn : -1;
        Start.m_iOwnParade  = bParade && m_bOverwriteAttackType ? iOwn : -1;
    }
    // Working it out writes nothing of a time line.
    Memo.m_bKnown    = true;
    Memo.m_u32Writes = g_u32MeleeTimeLineWrites;
    Memo.m_Start     = Start;
    return Start;
}

// Both weights are inlined into the three callers below (the weight asks
// both for every candidate).
[[gnu::always_inline]] inline TSF32
gCCombatMoveMelee::GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                      gSFAIMoveDesc & a_Desc, CFAIQuestion * const a_pQuestion, TSI32 & a_iTheirHit,
                                      SFAIStart const & a_Start)
{
    if (!a_pSelf)
        return 0.0f;
    CFAIQuestion * const pQuestion = a_pQuestion;
    SFAIRun const Run = pQuestion && pQuestion->m_bRunRead ? SFAIRun{pQuestion->m_pRunMove, pQuestion->m_pRunRecord,
                                                                     pQuestion->m_iRunBlow, pQuestion->m_fRunToHit}
                                                           : GetFAIRun(pQuestion, a_pOpponent);
    if (!Run.m_pMove || Run.m_pMove->GetAction() != gECombatAction_Attack)
        return 0.0f;
    TSF32 const fToHit = Run.m_fToHit;
    TSI32 const iBlow  = Run.m_iBlow;
    if (iBlow < 0)
        return 0.0f;
    // A blow that will miss leaves every defensive candidate its base weight
    // (the fighter's body is the decision's, and needed only for the first
    // test).
    eCGeometryEntity * pSelfBody = nullptr;
    if (a_iTheirHit < 0)
    {
        if (pQuestion)
        {
            ReadFAISelf(*pQuestion);
            pSelfBody = pQuestion->m_pSelfBody;
        }
        else
            pSelfBody = a_pSelf->GetGeometryEntity();
    }
    if (FAITheirHit(Run.m_pMove, a_pOpponent, pSelfBody, a_iTheirHit) != gEHitTargetResult_Hit)
        return a_Desc.m_fMistakeWeight;

    // The first parade phase, else strafe, else counter phase.
    SFAIStart const & Start = a_Start;
    if (Start.m_iDefence < 0)
        return 0.0f;
    return FAIDefenceWeight(
        Start, ms_arrFAIDefences[Start.m_iDefenceFound], fToHit, m_arrPhases, m_fMovementDirection,
        [&]
        {
            return CanParade(GetParadeType(GetFAICurrentStyle(pQuestion, a_pSelf)),
                             Run.m_pMove->GetAttackType(Run.m_pRecord->m_pStyle)) != TSFalse;
        },
        [&]() -> gCCombatMoveMeleePhase const & { return Run.m_pMove->GetPhases()[iBlow]; },
        [&]
        {
            return Run.m_pMove->GetAttackStumbleType() == gECombatAttackStumble_ParadeType &&
                   !FAIAggressivenessVetoes(a_Desc, Run.m_pRecord->m_fComboWeight);
        });
}

[[gnu::always_inline]] inline TSF32
gCCombatMoveMelee::GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                      gSFAIMoveDesc & a_Desc, CFAIQuestion * const a_pQuestion, TSI32 & a_iTheirHit,
                                      SFAIStart const & a_Start)
{
    if (!a_pSelf || !a_pOpponent)
        return 0.0f;
    // The pair's moves and bodies: the decision's when one is open.
    CFAIQuestion * const pQuestion       = a_pQuestion;
    gCCombatMove *       pSelfMove       = nullptr;
    eCGeometryEntity *   pSelfEntity     = nullptr;
    eCGeometryEntity *   pOpponentEntity = nullptr;
    if (pQuestion)
    {
        ReadFAIPair(*pQuestion);
        pSelfMove = pQuestion->m_pSelfMove;
    }
    else
        pSelfMove = a_pSelf->GetCurrentMove();
    if (pSelfMove == this)
        return 0.0f;
    if (pQuestion)
    {
        ReadFAISelf(*pQuestion);
        pSelfEntity     = pQuestion->m_pSelfBody;
        pOpponentEntity = pQuestion->m_pOpponentBody;
    }
    else
    {
        pSelfEntity     = a_pSelf->GetGeometryEntity();
        pOpponentEntity = a_pOpponent->GetGeometryEntity();
    }
    if (!pSelfEntity || !pOpponentEntity)
        return 0.0f;
    TSF32 const fToHit = a_Start.m_fToHit;
    TSI32 const iHit   = a_Start.m_iHit;
    if (iHit < 0)
        return 0.0f;
    // An idle fighter's test predicts the opponent's movement until the hit.
    // This move is not the fighter's current one, so the test starts at the
    // move's beginning: from the hit phase just found.
    TSF32 const             fPrediction = pSelfMove ? 0.0f : 1.0f;
    CFAIQuestion * const    pKnown      = !pQuestion ? nullptr
                                          : pQuestion->m_bTargetRead
                                              ? (pQuestion->m_pTargetBody == pOpponentEntity ? pQuestion : nullptr)
                                              : ReadFAITarget(pQuestion, pOpponentEntity);
    gEHitTargetResult const enuResult =
        pKnown ? IsHitTargetFromIn(*pKnown, pOpponentEntity, fPrediction, 0.0f, iHit, fToHit)
               : IsHitTargetFrom(a_pSelf, pOpponentEntity, fPrediction, 0.0f, iHit, fToHit);
    if (enuResult != gEHitTargetResult_Hit && enuResult != gEHitTargetResult_Parade)
        return 0.0f;

    TSF32         fWeight = 1.0f;
    SFAIRun const Run     = pQuestion && pQuestion->m_bRunRead ? SFAIRun{pQuestion->m_pRunMove, pQuestion->m_pRunRecord,
                                                                     pQuestion->m_iRunBlow, pQuestion->m_fRunToHit}
                                                               : GetFAIRun(pQuestion, a_pOpponent);
    if (Run.m_pMove && Run.m_pMove->GetAction() == gECombatAction_Attack)
    {
        if (FAIAggressivenessVetoes(a_Desc, Run.m_pRecord->m_fComboWeight))
            return 0.0f;
        if (FAITheirHit(Run.m_pMove, a_pOpponent, pSelfEntity, a_iTheirHit) == gEHitTargetResult_Hit &&
            Run.m_iBlow >= 0 && fToHit > Run.m_fToHit)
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
    if (enuResult == gEHitTargetResult_Parade && a_Desc.m_enuMove != gECombatMove_AttackAlt &&
        (pQuestion ? pQuestion->m_bOpponentParadeMove : FAIIsParadeMove(a_pOpponent->GetCurrentMove())))
        fWeight *= ms_fParadedAttackFactor;
    return fWeight;
}

void gCCombatMoveMelee::ReadFAIFast(CFAIQuestion & a_Question, gSFAIMoveDesc const & a_Desc) const
{
    a_Question.m_bFastKnown  = TSTrue;
    a_Question.m_pAsker      = a_Desc.m_pFightAI;
    a_Question.m_pAskerMelee = dynamic_cast<gCCombatAIMelee const *>(a_Desc.m_pFightAI);
    // Each read below is one the weights make of the decision anyway, here
    // made before the first candidate's: they read the world, and write
    // nothing of it.
    SFAIRun const Run = GetFAIRun(&a_Question, a_Question.m_pOpponent);
    ReadFAISelf(a_Question);
    ReadFAIPair(a_Question);
    if (!a_Question.m_pSelfBody || !a_Question.m_pOpponentBody ||
        ReadFAITarget(&a_Question, a_Question.m_pOpponentBody) != &a_Question)
        return;
    a_Question.m_bKeyed = a_Question.m_pSelfStyle && a_Question.m_pTargetSpecies ? TSTrue : TSFalse;
    if (a_Question.m_pSelfStyle)
        a_Question.m_enuSelfAttack = gCCombatMove::GetAttackType(a_Question.m_pSelfStyle);
    a_Question.m_enuSelfParade = gCCombatMove::GetParadeType(a_Question.m_pSelfCurrentStyle);
    a_Question.m_bRunAttack    = Run.m_pMove && Run.m_pMove->GetAction() == gECombatAction_Attack;
    a_Question.m_bRunParade    = Run.m_pMove && Run.m_pMove->GetAction() == gECombatAction_Parade;
    if (a_Question.m_bRunAttack)
    {
        a_Question.m_enuRunAttack      = Run.m_pMove->GetAttackType(Run.m_pRecord->m_pStyle);
        a_Question.m_bRunParadeStumble = Run.m_pMove->GetAttackStumbleType() == gECombatAttackStumble_ParadeType;
    }
    // A melee record whose move does not carry the opponent, or neither a
    // melee record nor a rigid body: the offset is the same for every time
    // to a hit point (as GetFAITargetOffset makes it).
    TSF32 const fPrediction = a_Question.m_pSelfMove ? 0.0f : 1.0f;
    if (gSCombatMoveInstanceMelee const * pOther = a_Question.m_pTargetMelee)
        a_Question.m_bOffsetKept =
            static_cast<gCCombatMoveMelee const *>(pOther->m_pMove)->HasNoMovementStretch() ? TSTrue : TSFalse;
    else
        a_Question.m_bOffsetKept = a_Question.m_pTargetRigidBody ? TSFalse : TSTrue;
    if (a_Question.m_bOffsetKept)
        a_Question.m_vecKeptOffset = GetFAITargetOffset(a_Question, 0.0f, fPrediction);
    a_Question.m_bFast = TSTrue;
}

// The weights above for a decision whose reads are all made, in one body:
// the same tests in the same order, with what is the decision's read from
// it. KEPT takes the way of a candidate that finds everything it reads
// kept (the memo of its time line, the asker's cast, the opponent's test,
// its own blow's kept answer, and no call to make), and leaves any other
// candidate to the whole way (GetFAIWeightWhole) before anything is
// written: that way calls nothing but a tail call and keeps no register of
// its caller.
template <bool KEPT>
[[gnu::always_inline]] inline TSF32 gCCombatMoveMelee::GetFAIWeightIn(CFAIQuestion & a_Question, gSFAIMoveDesc & a_Desc)
{
    CFAIQuestion & Q = a_Question;
    if constexpr (KEPT)
        if (!m_FAIStartMemo.m_bKnown || m_FAIStartMemo.m_u32Writes != g_u32MeleeTimeLineWrites ||
            Q.m_pAsker != a_Desc.m_pFightAI || (Q.m_bRunAttack && Q.m_iTheirHit < 0) || Q.m_bRunParade ||
            m_FAIStartMemo.m_Start.m_iOwnParade < -1 || m_FAIStartMemo.m_Start.m_iOwnAttack < -1)
            return GetFAIWeightWhole(Q, a_Desc);
    SFAIStart const & Start = KEPT ? m_FAIStartMemo.m_Start : GetFAIStartRef();
    // The asking fight AI as a melee AI, cast once a decision.
    auto const MeleeAsker = [&]() -> gCCombatAIMelee const *
    {
        if constexpr (!KEPT)
            if (Q.m_pAsker != a_Desc.m_pFightAI) [[unlikely]]
            {
                Q.m_pAsker      = a_Desc.m_pFightAI;
                Q.m_pAskerMelee = dynamic_cast<gCCombatAIMelee const *>(a_Desc.m_pFightAI);
            }
        return Q.m_pAskerMelee;
    };
    auto const TheirHit = [&]() { return KEPT ? static_cast<gEHitTargetResult>(Q.m_iTheirHit) : FAITheirHitIn(Q); };

    // The defensive weight.
    TSF32 fParade = 0.0f;
    if (Q.m_bRunAttack && Q.m_iRunBlow >= 0)
    {
        TSF32 const fToHit = Q.m_fRunToHit;
        if (TheirHit() != gEHitTargetResult_Hit)
            fParade = a_Desc.m_fMistakeWeight;
        else if (Start.m_iDefence >= 0)
            fParade = FAIDefenceWeight(
                Start, ms_arrFAIDefences[Start.m_iDefenceFound], fToHit, m_arrPhases, m_fMovementDirection,
                [&]
                {
                    // (The parade type as GetParadeType gives it.)
                    gECombatParadeType const enuParade =
                        Start.m_iOwnParade >= 0    ? static_cast<gECombatParadeType>(Start.m_iOwnParade)
                        : Start.m_iOwnParade == -1 ? Q.m_enuSelfParade
                                                   : GetParadeType(Q.m_pSelfCurrentStyle);
                    return CanParade(enuParade, Q.m_enuRunAttack) != TSFalse;
                },
                [&]() -> gCCombatMoveMeleePhase const & { return Q.m_pRunMove->GetPhases()[Q.m_iRunBlow]; },
                [&] {
                    return Q.m_bRunParadeStumble &&
                           !FAIAggressivenessVetoes(MeleeAsker(), Q.m_pRunRecord->m_fComboWeight);
                });
    }

    // The offensive weight.
    gCCombatMove * const pSelfMove = Q.m_pSelfMove;
    TSI32 const          iHit      = Start.m_iHit;
    if (pSelfMove == this || iHit < 0)
        return fParade + 0.0f;
    TSF32 const       fToHit      = Start.m_fToHit;
    TSF32 const       fPrediction = pSelfMove ? 0.0f : 1.0f;
    gEHitTargetResult enuResult   = gEHitTargetResult_None;
    bool              bKept       = false;
    if constexpr (KEPT)
        if (!Start.m_bHitKind || !Q.m_bKeyed || !Q.m_bOffsetKept || m_fMovementDirection != 0.0f)
            return GetFAIWeightWhole(Q, a_Desc);
    if constexpr (KEPT)
    {
        // The kept key's short form: the same bits as FindFAIKeptHitIn's
        // key for a candidate along the facing with the kept offset.
        TSI32 const iHand = m_enuWeaponSide == gECombatMoveSide_Left ? 0 : 1;
        if (Q.m_bShortKnown && Q.m_bHitKnown && Q.m_arrWeaponRead[iHand])
        {
            gECombatParadeType const enuAttack =
                Start.m_iOwnAttack >= 0 ? static_cast<gECombatParadeType>(Start.m_iOwnAttack) : Q.m_enuSelfAttack;
            TSF32 const fRange = static_cast<gCCombatStyleMelee const *>(Q.m_pSelfStyle)->GetHitRange() +
                                 m_fHitDistanceOffset + Q.m_arrWeaponOffset[iHand];
            TSU32 const * const pShort = Q.m_arrShortKey;
            bKept =
                ((SMeleeHitKey::Bits(Start.m_fHitAdvance) ^ pShort[0]) | (SMeleeHitKey::Bits(fRange) ^ pShort[1]) |
                 (SMeleeHitKey::Bits(Start.m_fHitMinAngle) ^ pShort[2]) |
                 (SMeleeHitKey::Bits(Start.m_fHitMaxAngle) ^ pShort[3]) | (static_cast<TSU32>(enuAttack) ^ pShort[4]) |
                 ((m_enuAttackStumbleType == gECombatAttackStumble_ParadeType ? 1u : 0u) ^ pShort[5])) == 0;
            if (bKept)
                enuResult = static_cast<gEHitTargetResult>(Q.m_iHitResult);
        }
    }
    if (!bKept && Start.m_bHitKind && Q.m_bKeyed)
    {
        bCVector const vecOffset = Q.m_bOffsetKept ? Q.m_vecKeptOffset : GetFAITargetOffset(Q, fToHit, fPrediction);
        bKept                    = FindFAIKeptHitIn(Q, Start, vecOffset, enuResult);
    }
    if constexpr (KEPT)
        if (!bKept)
            return GetFAIWeightWhole(Q, a_Desc);
    if (!bKept)
        enuResult = IsHitTargetFromIn(Q, Q.m_pOpponentBody, fPrediction, 0.0f, iHit, fToHit);
    if (enuResult != gEHitTargetResult_Hit && enuResult != gEHitTargetResult_Parade)
        return fParade + 0.0f;
    TSF32 fWeight = 1.0f;
    if (Q.m_bRunAttack)
    {
        if (FAIAggressivenessVetoes(MeleeAsker(), Q.m_pRunRecord->m_fComboWeight))
            return fParade + 0.0f;
        if (TheirHit() == gEHitTargetResult_Hit && Q.m_iRunBlow >= 0 && fToHit > Q.m_fRunToHit)
            fWeight = a_Desc.m_fMistakeWeight; // the opponent's blow lands first
    }
    else if (Q.m_bRunParade)
    {
        gCCombatMoveMelee const * pTheirs    = Q.m_pRunMove;
        TSF32 const               fTheirTime = Q.m_pRunRecord->m_fTime;
        TSF32                     fBegin     = 0.0f;
        TSF32                     fEnd       = 0.0f;
        if (pTheirs->GetNextPhase(gECombatPhaseType_Parade, fBegin, fEnd, fTheirTime) < 0 &&
            (pTheirs->GetNextPhase(gECombatPhaseType_CounterParade, fBegin, fEnd, fTheirTime) >= 0 ||
             pTheirs->GetNextPhase(gECombatPhaseType_CounterAttack, fBegin, fEnd, fTheirTime) >= 0) &&
            fToHit >= fBegin && fToHit >= fEnd)
            fWeight = a_Desc.m_fMistakeWeight; // strikes only after the counter window closed
    }
    if (enuResult == gEHitTargetResult_Parade && a_Desc.m_enuMove != gECombatMove_AttackAlt && Q.m_bOpponentParadeMove)
        fWeight *= ms_fParadedAttackFactor;
    return fParade + fWeight;
}

TSF32 gCCombatMoveMelee::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                      gSFAIMoveDesc & a_Desc, gSComboData *)
{
    // (The short way is known only for a decision of a fighter and an
    // opponent.)
    CFAIQuestion * const pOpen = s_pFAIOpenQuestion;
    if (pOpen && pOpen->m_bFast && pOpen->m_pSelf == a_pSelf && pOpen->m_pOpponent == a_pOpponent) [[likely]]
        return GetFAIWeightIn<true>(*pOpen, a_Desc);
    return GetFAIWeightFirst(a_pSelf, a_pOpponent, a_Desc);
}

[[gnu::noinline]] TSF32 gCCombatMoveMelee::GetFAIWeightWhole(CFAIQuestion & a_Question, gSFAIMoveDesc & a_Desc)
{
    return GetFAIWeightIn<false>(a_Question, a_Desc);
}

[[gnu::noinline]] TSF32 gCCombatMoveMelee::GetFAIWeightFirst(gCCombatSystem_PS * a_pSelf,
                                                             gCCombatSystem_PS * a_pOpponent, gSFAIMoveDesc & a_Desc)
{
    // The open decision of this fighter and opponent reads what every
    // candidate reads of it once, at its first candidate.
    CFAIQuestion * const pQuestion = FindFAIQuestion(a_pSelf, a_pOpponent);
    if (pQuestion && a_pOpponent && !pQuestion->m_bFastKnown)
    {
        ReadFAIFast(*pQuestion, a_Desc);
        if (pQuestion->m_bFast)
            return GetFAIWeightIn<false>(*pQuestion, a_Desc);
    }
    return GetFAIWeightAfresh(a_pSelf, a_pOpponent, a_Desc, pQuestion);
}

[[gnu::noinline]] TSF32 gCCombatMoveMelee::GetFAIWeightAfresh(gCCombatSystem_PS * a_pSelf,
                                                              gCCombatSystem_PS * a_pOpponent, gSFAIMoveDesc & a_Desc,
                                                              CFAIQuestion * const pQuestion)
{
    TSI32           iTheirHit = -1;
    TSI32 &         iShared   = pQuestion ? pQuestion->m_iTheirHit : iTheirHit;
    SFAIStart const Start     = GetFAIStart();
    return GetFAIParadeWeight(a_pSelf, a_pOpponent, a_Desc, pQuestion, iShared, Start) +
           GetFAIAttackWeight(a_pSelf, a_pOpponent, a_Desc, pQuestion, iShared, Start);
}

TSF32 gCCombatMoveMelee::GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc)
{
    CFAIQuestion * pQuestion = FindFAIQuestion(a_pSelf, a_pOpponent);
    TSI32          iTheirHit = -1;
    return GetFAIParadeWeight(a_pSelf, a_pOpponent, a_Desc, pQuestion, pQuestion ? pQuestion->m_iTheirHit : iTheirHit,
                              GetFAIStart());
}

TSF32 gCCombatMoveMelee::GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc)
{
    CFAIQuestion * pQuestion = FindFAIQuestion(a_pSelf, a_pOpponent);
    TSI32          iTheirHit = -1;
    return GetFAIAttackWeight(a_pSelf, a_pOpponent, a_Desc, pQuestion, pQuestion ? pQuestion->m_iTheirHit : iTheirHit,
                              GetFAIStart());
}

TSBool gCCombatMoveMelee::CanCounterMove(gCCombatSystem_PS * a_pOwner, gCCombatSystem_PS * a_pCounterer,
                                         gECombatMove a_enuKey) const
{
    if (!a_pOwner || !a_pCounterer || !a_pOwner->GetEntity())
        return TSFalse;
    SFAIRun const Attack = GetFAIRun(nullptr, a_pOwner);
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
