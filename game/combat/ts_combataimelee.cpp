/*
 * Chooses a melee fighter's moves by collecting candidates in weighted lists and drawing one from
 * the joined list. SelectNextMove serves a fighter with no current move and weighs attacks,
 * parades, evasion, approach and movement; SelectComboMove serves one whose move is running and
 * weighs only attacks and parades. Both build a constant Context list from fighter, target, style,
 * this AI and mistake probability, and construct the working lists from it. The probabilities act
 * either as the weight of a single move or as the factor of a whole list, so the order of AddMove,
 * Scale and Append decides which moves a probability reaches.
 */
#include "game/combat/ts_combataimelee.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_faimovelist.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatAIMelee, gCCombatAI)
{
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbParade, "ProbParade", "FightAI",
                       "The probability multiplier for parade moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbStrafe, "ProbStrafe", "FightAI",
                       "The probability for strafing to parade attacks", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbComboAttack, "ProbComboAttack", "FightAI",
                       "The probability multiplier for combo attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbAttack, "ProbAttack", "FightAI",
                       "The probability multiplier for attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbCounterParade, "ProbCounterParade", "FightAI",
                       "The probability multiplier for fast attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbAttackSec, "ProbAttackSec", "FightAI",
                       "The probability multiplier for secondary attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbCounterAttack, "ProbCounterAttack", "FightAI",
                       "The probability multiplier for counter attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbStormAttack, "ProbStormAttack", "FightAI",
                       "The probability for storm attacks", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbWait, "ProbWait", "FightAI", "The probability for waiting",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbRestlessly, "ProbRestlessly", "FightAI",
                       "The probability for moving around while fighting", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbHoldDistance, "ProbHoldDistance", "FightAI",
                       "The probability for holding the minimum distance", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fProbMistake, "ProbMistake", "FightAI", "The probability for a mistake",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fIntuition, "Intuition", "FightAI", "The intuition for this AI",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fAttackSpeed, "AttackSpeed", "FightAI", "The attack speed for this AI",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIMelee, m_fAggressiveness, "Aggressiveness", "FightAI",
                       "The aggressive factor for this AI", bEPropertyType_Default, 0);
}

gCCombatAIMelee::gCCombatAIMelee()
{
    // As the class registry's binding leaves a new object.
    gCCombatAIMelee::PostInitializeProperties();
}

gCCombatAIMelee::gCCombatAIMelee(gCCombatAIMelee const & a_Source) : gCCombatAI(a_Source)
{
    *this = a_Source;
}

gCCombatAIMelee & gCCombatAIMelee::operator=(gCCombatAIMelee const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Carries over the base's distances, durations and walk mode; only the melee values follow
    // here.
    gCCombatAI::operator=(a_Source);
    m_fProbParade        = a_Source.m_fProbParade;
    m_fProbStrafe        = a_Source.m_fProbStrafe;
    m_fProbComboAttack   = a_Source.m_fProbComboAttack;
    m_fProbAttack        = a_Source.m_fProbAttack;
    m_fProbCounterParade = a_Source.m_fProbCounterParade;
    m_fProbAttackSec     = a_Source.m_fProbAttackSec;
    m_fProbCounterAttack = a_Source.m_fProbCounterAttack;
    m_fProbStormAttack   = a_Source.m_fProbStormAttack;
    m_fProbWait          = a_Source.m_fProbWait;
    m_fProbRestlessly    = a_Source.m_fProbRestlessly;
    m_fProbHoldDistance  = a_Source.m_fProbHoldDistance;
    m_fProbMistake       = a_Source.m_fProbMistake;
    m_fIntuition         = a_Source.m_fIntuition;
    m_fAttackSpeed       = a_Source.m_fAttackSpeed;
    m_fAggressiveness    = a_Source.m_fAggressiveness;
    return *this;
}

gCCombatAIMelee::~gCCombatAIMelee() = default;

bEResult gCCombatAIMelee::PostInitializeProperties()
{
    // These are the values of a new object, set in the constructor and replaced when another AI is
    // assigned.
    m_fProbParade        = 1.0f;
    m_fProbStrafe        = 0.4f;
    m_fProbComboAttack   = 0.8f;
    m_fProbAttack        = 1.0f;
    m_fProbCounterParade = 0.2f;
    m_fProbAttackSec     = 0.5f;
    m_fProbCounterAttack = 0.2f;
    m_fProbStormAttack   = 0.5f;
    m_fProbWait          = 0.2f;
    m_fProbRestlessly    = 0.1f;
    m_fProbHoldDistance  = 0.0f;
    m_fProbMistake       = 0.0f;
    m_fIntuition         = 0.5f;
    m_fAttackSpeed       = 0.5f;
    m_fAggressiveness    = 1.0f;
    // Not the plain fight AI's wait durations: they are 0 (also after the
    // base's constructor gave them its own).
    AccessMinWaitDuration() = 0.0f;
    AccessMaxWaitDuration() = 0.0f;
    // Deliberately steps past gCCombatAI, whose version would set both wait durations back to 0.1.
    return gCCombatObject::PostInitializeProperties();
}

namespace
{
    gCCombatSystem_PS * CombatAIMeleeTargetCombat(eCGeometryEntity * a_pTarget)
    {
        auto * pCombat =
            a_pTarget ? static_cast<gCCombatSystem_PS *>(a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem))
                      : nullptr;
        // A target without a combat component or without a species counts as no opponent, so
        // callers need just one null test.
        return pCombat && pCombat->GetSpecies() ? pCombat : nullptr;
    }
} // namespace

TSBool gCCombatAIMelee::IsToNear(gCCombatSystem_PS * a_pFighter, TSF32 a_fDistance)
{
    // The limit comes from the fighter's own species, not from MinDistance, which applies only
    // when there is no fighter or species. The distance passed in has already been reduced by the
    // target's radius.
    if (gCCombatSpecies * pSpecies = a_pFighter ? a_pFighter->GetSpecies() : nullptr)
        return a_fDistance < pSpecies->GetMeleeDistanceRadius();
    return gCCombatAI::IsToNear(a_pFighter, a_fDistance);
}

gECombatMove gCCombatAIMelee::SelectNextMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                             gECombatMove a_enuRequested)
{
    // Each pointer is looked up only if the one before it exists, so a non-null pTarget also
    // proves the target, fighter and style, and the single test below covers them all.
    gCCombatStyle *     pStyle  = a_pTarget && a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    gCCombatSystem_PS * pTarget = pStyle ? CombatAIMeleeTargetCombat(a_pTarget) : nullptr;
    if (!pTarget || a_pFighter->GetCurrentMove())
        return gECombatMove_None;
    // The candidates' weights share what is the same for all of them.
    gCCombatMoveMelee::CFAIQuestion const Question(a_pFighter, pTarget);
    // The null stands for the combo data, as no move is running; SelectComboMove passes real data
    // in its place.
    gCFAIMoveList const                   Context(a_pFighter, pTarget, pStyle, this, nullptr, m_fProbMistake);
    if (a_enuRequested != gECombatMove_None)
    {
        gCFAIMoveList Requested(Context, TSTrue);
        Requested.AddMove(a_enuRequested, 1.0f, 0.0f);
        // A requested move is not drawn but checked: it is returned if its list has any weight,
        // otherwise the answer is none, with no substitute.
        return Requested.GetTotal() > 0.0f ? a_enuRequested : gECombatMove_None;
    }
    // Game time is divided down to the unit of the attack time stamp: 12500 becomes 12.5.
    TSF32 const        fNow        = static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    // Strictly later than the stamp; at the very same time the fighter still holds back.
    TSBool const       bAttackTime = fNow > a_pFighter->GetNextAttackTimeStamp();
    gECombatMove const enuLast     = a_pFighter->GetLastAttackMove();

    gCFAIMoveList Attacks(Context, TSTrue);
    if (bAttackTime)
    {
        Attacks.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
        // The left and the right attack are not offered twice running, while the plain attack is
        // offered regardless of the last one.
        if (enuLast != gECombatMove_AttackLeft)
            Attacks.AddMove(gECombatMove_AttackLeft, 1.0f, 0.0f);
        if (enuLast != gECombatMove_AttackRight)
            Attacks.AddMove(gECombatMove_AttackRight, 1.0f, 0.0f);
        Attacks.Scale(m_fProbAttack);
    }
    // Added after Scale and outside the time test, so ProbAttack does not touch the secondary
    // attack and it can come before the next attack time.
    Attacks.AddMove(gECombatMove_AttackSec, m_fProbAttackSec, 0.0f);

    gCFAIMoveList Fight(Context, TSTrue);
    // Records whether attacks have weight, before the sight test. With a blocked view the attacks
    // stay out of Fight, yet the value remains true and Approach and Storm below are not offered.
    TSBool const  bAttacks = Attacks.GetTotal() > 0.0f;
    // The sight test may cast a ray, so it runs only when there are attacks to add.
    if (bAttacks && IsFreeLOS(a_pFighter, a_pTarget))
        Fight.Append(Attacks);
    Fight.AddMove(gECombatMove_Parade, m_fProbParade, 0.0f);
    Fight.AddMove(gECombatMove_CounterParade, m_fProbCounterParade, 0.0f);

    TSBool bTargetAttacks = TSFalse;
    if (gCCombatMove * pTargetMove = pTarget->GetCurrentMove())
    {
        TSF32 fTime    = 0.0f;
        // Asks the target's move about this fighter's entity; the time it reports is needed for
        // the call but not used.
        bTargetAttacks = pTargetMove->IsInAttack(pTarget, a_pFighter->GetGeometryEntity(), fTime);
    }
    if (bTargetAttacks)
    {
        gCFAIMoveList Evade(Context, TSTrue);
        Evade.AddMove(gECombatMove_JumpBack, 1.0f, 0.0f);
        Evade.AddMove(gECombatMove_StrafeLeft, 1.0f, 0.0f);
        Evade.AddMove(gECombatMove_StrafeRight, 1.0f, 0.0f);
        // ProbStrafe covers the jump back as well as the two strafes.
        Evade.Scale(m_fProbStrafe);
        Fight.Append(Evade);
    }
    // Approaching needs three things together: no attack with weight, a target that is not
    // attacking and an attack time that has come.
    if (!bAttacks && !bTargetAttacks && bAttackTime)
    {
        gCFAIMoveList Approach(Context, TSTrue);
        Approach.AddMove(gECombatMove_MoveGoTo, 1.0f, 0.0f);
        Approach.Scale(m_fProbAttack);
        Fight.Append(Approach);
    }
    // Storming is tied to the missing attacks alone, so it can be offered before the attack time
    // and against an attacking target.
    if (!bAttacks)
    {
        gCFAIMoveList Storm(Context, TSTrue);
        Storm.AddMove(gECombatMove_MoveStormTo, 1.0f, 0.0f);
        Storm.Scale(m_fProbStormAttack);
        Fight.Append(Storm);
    }

    gCFAIMoveList Movement(Context, TSTrue);
    // One row of the movement table: up to two moves that share a factor. The count says how many
    // slots are used; the other holds none and is not read.
    struct SGroup
    {
        gECombatMove m_arrMoves[2];
        TSI32        m_iCount;
        TSF32        m_fFactor;
    } const arrGroups[] = {
        {{gECombatMove_MoveWait, gECombatMove_None}, 1, m_fProbWait},
        {{gECombatMove_MoveGoBack, gECombatMove_None}, 1, m_fProbHoldDistance},
        {{gECombatMove_MoveGoBack, gECombatMove_MoveGoFwd}, 2, m_fProbRestlessly * 0.2f},
        {{gECombatMove_MoveGoLeft, gECombatMove_MoveGoRight}, 2, m_fProbRestlessly * 0.8f},
    };
    for (SGroup const & Group : arrGroups)
    {
        // Every row gets a list of its own, so that its factor reaches only its moves.
        // ProbRestlessly is split between two rows: 0.1 gives 0.02 for back and forward and 0.08
        // for left and right. Going back stands in two rows and can gain weight from either.
        gCFAIMoveList List(Context, TSTrue);
        for (TSI32 i = 0; i < Group.m_iCount; ++i)
            List.AddMove(Group.m_arrMoves[i], 1.0f, 0.0f);
        List.Scale(Group.m_fFactor);
        Movement.Append(List);
    }
    TSF32 const fIntuition = 1.0f - m_fIntuition;
    // Intuition matters only while the target attacks: 0.5 leaves the factor 0.5, and 1 or more
    // leaves 0, as a negative factor is cut off. The higher it is, the less mere movement competes
    // with parades and evasion.
    Movement.Scale(bTargetAttacks ? (fIntuition > 0.0f ? fIntuition : 0.0f) : 1.0f);
    Fight.Scale(1.0f);

    // Joined only after both lists are scaled, so the intuition factor does not reach the fight
    // moves; the draw then covers both at once.
    Movement.Append(Fight);
    return Movement.Pick();
}

gECombatMove gCCombatAIMelee::SelectComboMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                              gECombatMove a_enuRequested)
{
    gCCombatStyle *     pStyle  = a_pTarget && a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    gCCombatSystem_PS * pTarget = pStyle ? CombatAIMeleeTargetCombat(a_pTarget) : nullptr;
    // The reverse of SelectNextMove's condition: without a running move there is nothing to
    // continue.
    gCCombatMove *      pMove   = pTarget ? a_pFighter->GetCurrentMove() : nullptr;
    if (!pMove)
        return gECombatMove_None;
    // The combo data is owned here and Context refers to it, so the paths below set enuResult and
    // run on to the delete instead of returning early.
    gSComboData *       pCombo = pMove->CreateComboData(a_pFighter->GetCurrentMoveInstance());
    gCFAIMoveList const Context(a_pFighter, pTarget, pStyle, this, pCombo, m_fProbMistake);
    // Waiting is the answer when a requested move has no weight or when nothing can be combined;
    // none is returned only by the guard above or by the draw.
    gECombatMove        enuResult = gECombatMove_MoveWait;
    if (a_enuRequested != gECombatMove_None)
    {
        gCFAIMoveList Requested(Context, TSTrue);
        Requested.AddMove(a_enuRequested, 1.0f, 0.0f);
        if (Requested.GetTotal() > 0.0f)
            enuResult = a_enuRequested;
    }
    else
    {
        gCFAIMoveList Attacks(Context, TSTrue);
        // Unlike SelectNextMove, this checks neither the attack time, the last attack nor the line
        // of sight.
        Attacks.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
        Attacks.AddMove(gECombatMove_AttackLeft, 1.0f, 0.0f);
        Attacks.AddMove(gECombatMove_AttackRight, 1.0f, 0.0f);
        Attacks.Scale(m_fProbAttack);
        Attacks.AddMove(gECombatMove_AttackSec, m_fProbAttackSec, 0.0f);
        // The second scaling comes after the secondary attack is added, so ProbComboAttack covers
        // all four attacks, whereas ProbAttack reached only the first three. The parades below are
        // subject to neither.
        Attacks.Scale(m_fProbComboAttack);
        gCFAIMoveList Combo(Context, TSTrue);
        Combo.Append(Attacks);
        Combo.AddMove(gECombatMove_Parade, m_fProbParade, 0.0f);
        Combo.AddMove(gECombatMove_CounterParade, m_fProbCounterParade, 0.0f);
        if (Combo.GetTotal() > 0.0f)
        {
            // None joins the draw only after the total was tested; added earlier, it could make an
            // empty choice look possible. With it in the list, the fighter may also be given no
            // combo move.
            Combo.AddMove(gECombatMove_None, 1.0f, 0.0f);
            enuResult = Combo.Pick();
        }
    }
    delete pCombo;
    return enuResult;
}
