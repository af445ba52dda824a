/*
 * Chooses a shooting fighter's moves by gathering weighted candidates in lists and drawing one.
 * Both selectors need a fighter with a current style and a target whose combat component has a
 * species; otherwise they answer gECombatMove_None. SelectNextMove works only while no move runs
 * and SelectComboMove only while one does. In the former each group has its own list, scaled by a
 * probability property and appended to the common result, so the groups compete in one final draw.
 */
#include "game/combat/ts_combatairanged.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_faimovelist.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatAIRanged, gCCombatAI)
{
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fProbComboAttack, "ProbComboAttack", "FightAI",
                       "The probability multiplier for combo attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fProbAttack, "ProbAttack", "FightAI",
                       "The probability multiplier for attack moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fProbWait, "ProbWait", "FightAI", "The probability for waiting",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fProbHoldDistance, "ProbHoldDistance", "FightAI",
                       "The probability for holding the minimum distance", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fProbRestlessly, "ProbRestlessly", "FightAI",
                       "The probability for moving around while fighting", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fAttackSpeed, "AttackSpeed", "FightAI", "The attack speed for this AI",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAIRanged, m_fPrecision, "Precision", "FightAI", "The attack precision for this AI",
                       bEPropertyType_Default, 0);
}

// In a constructor the call reaches this class's version at most, so a derived class with other
// starting values has to set them in its own constructor.
gCCombatAIRanged::gCCombatAIRanged()
{
    // As the class registry's binding leaves a new object.
    gCCombatAIRanged::PostInitializeProperties();
}

// The assignment does the copying of this class's fields, so a new field has to be added only
// there.
gCCombatAIRanged::gCCombatAIRanged(gCCombatAIRanged const & a_Source) : gCCombatAI(a_Source)
{
    *this = a_Source;
}

gCCombatAIRanged & gCCombatAIRanged::operator=(gCCombatAIRanged const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatAI::operator=(a_Source);
    m_fProbComboAttack  = a_Source.m_fProbComboAttack;
    m_fProbAttack       = a_Source.m_fProbAttack;
    m_fProbWait         = a_Source.m_fProbWait;
    m_fProbHoldDistance = a_Source.m_fProbHoldDistance;
    m_fProbRestlessly   = a_Source.m_fProbRestlessly;
    m_fAttackSpeed      = a_Source.m_fAttackSpeed;
    m_fPrecision        = a_Source.m_fPrecision;
    return *this;
}

gCCombatAIRanged::~gCCombatAIRanged() = default;

bEResult gCCombatAIRanged::PostInitializeProperties()
{
    // Not the plain fight AI's wait durations: they are 0 (also after the
    // base's constructor gave them its own).
    AccessMinWaitDuration() = 0.0f;
    AccessMaxWaitDuration() = 0.0f;
    // Goes straight to gCCombatObject and passes over gCCombatAI's version, so nothing that one
    // does can follow the two zeros.
    return gCCombatObject::PostInitializeProperties();
}

namespace
{
    // Null for a null target, for one without a combat component and for one whose component has
    // no species, so callers test one pointer only.
    gCCombatSystem_PS * CombatAIRangedTargetCombat(eCGeometryEntity * a_pTarget)
    {
        auto * pCombat =
            a_pTarget ? static_cast<gCCombatSystem_PS *>(a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem))
                      : nullptr;
        return pCombat && pCombat->GetSpecies() ? pCombat : nullptr;
    }
} // namespace

gECombatMove gCCombatAIRanged::SelectNextMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                              gECombatMove)
{
    // Each pointer is fetched only if the one before it exists. A non-null pTarget therefore
    // proves that fighter, target and style are all there, and a_pFighter can be used in the next
    // test.
    gCCombatStyle *     pStyle  = a_pTarget && a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    gCCombatSystem_PS * pTarget = pStyle ? CombatAIRangedTargetCombat(a_pTarget) : nullptr;
    if (!pTarget || a_pFighter->GetCurrentMove())
        return gECombatMove_None;
    // Gets no moves itself; the lists below are made from it and share its fighter, target, style
    // and AI. The null is the place where SelectComboMove passes its combo record.
    gCFAIMoveList const Context(a_pFighter, pTarget, pStyle, this, nullptr, 0.0f);
    TSF32               fDistance = 0.0f;
    GetDistance(a_pFighter, a_pTarget, fDistance);

    gCFAIMoveList Result(Context, TSTrue);
    Result.AddMove(gECombatMove_Reload, 1.0f, 0.0f);
    // A weight above 0 means reloading is possible now, and it is answered without a draw.
    // Otherwise Result goes on as the list that collects the groups.
    if (Result.GetTotal() > 0.0f)
        return gECombatMove_Reload;

    // Milliseconds become seconds to match the time stamp: 12500 gives 12.5. Until the stamp has
    // passed, neither shots nor the approach are offered, which leaves stepping back, waiting and
    // moving around.
    TSF32 const fNow = static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    if (fNow > a_pFighter->GetNextAttackTimeStamp())
    {
        gCFAIMoveList Shots(Context, TSTrue);
        if (IsFreeLOS(a_pFighter, a_pTarget))
        {
            Shots.AddMove(gECombatMove_Aim, 1.0f, 0.0f);
            Shots.AddMove(gECombatMove_Sniper, 1.0f, 0.0f);
            Shots.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
            Shots.Scale(m_fProbAttack);
            Result.Append(Shots);
        }
        // Without a free line of sight Shots is still empty, so the fighter may walk closer. If
        // the target is too far but a shot has weight, shots and approach compete. The qualified
        // call takes the base class's distance test, whatever an override says.
        if (!(Shots.GetTotal() > 0.0f) || gCCombatAI::IsToFar(a_pFighter, fDistance))
        {
            gCFAIMoveList Approach(Context, TSTrue);
            Approach.AddMove(gECombatMove_MoveGoTo, 1.0f, 0.0f);
            // The approach uses the attack factor, as it has no property of its own.
            Approach.Scale(m_fProbAttack);
            Result.Append(Approach);
        }
    }

    // The closer inside MinDistance, the stronger the step back. At
    // distance 0 the factor has no bound: the step back is then the answer
    // whenever it is a candidate, without arithmetic on an infinite factor.
    gCFAIMoveList StepBack(Context, TSTrue);
    StepBack.AddMove(gECombatMove_MoveGoBack, 1.0f, 0.0f);
    TSF32 const  fMinDistance = GetMinDistance();
    // The last condition keeps a fighter that has no usable step back out of the forced answer; it
    // then takes the normal draw.
    TSBool const bForced      = !(fDistance > 0.0f) && fMinDistance > 0.0f && StepBack.GetTotal() > 0.0f;
    TSF32        fExtra       = 0.0f;
    // The distance is tested first, so the division never meets 0. With a minimum of 500, a
    // distance of 400 gives 0.25 and one of 250 gives 1; from 500 on the extra stays 0 and
    // ProbHoldDistance counts alone.
    if (fDistance > 0.0f && fMinDistance / fDistance - 1.0f > 0.0f)
        fExtra = fMinDistance / fDistance - 1.0f;
    StepBack.Scale(m_fProbHoldDistance + fExtra);
    Result.Append(StepBack);

    gCFAIMoveList Wait(Context, TSTrue);
    Wait.AddMove(gECombatMove_MoveWait, 1.0f, 0.0f);
    Wait.Scale(m_fProbWait);
    Result.Append(Wait);

    gCFAIMoveList Around(Context, TSTrue);
    // Stepping back is a candidate here a second time, so it can be drawn through ProbRestlessly
    // even when ProbHoldDistance is 0.
    Around.AddMove(gECombatMove_MoveGoBack, 1.0f, 0.0f);
    Around.AddMove(gECombatMove_MoveGoLeft, 1.0f, 0.0f);
    Around.AddMove(gECombatMove_MoveGoRight, 1.0f, 0.0f);
    Around.AddMove(gECombatMove_MoveGoFwd, 1.0f, 0.0f);
    Around.Scale(m_fProbRestlessly);
    Result.Append(Around);

    // The draw is made in the forced case too, and its answer is then dropped.
    gECombatMove const enuPicked = Result.Pick();
    return bForced ? gECombatMove_MoveGoBack : enuPicked;
}

gECombatMove gCCombatAIRanged::SelectComboMove(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget,
                                               gECombatMove a_enuRequested)
{
    gCCombatStyle *     pStyle  = a_pTarget && a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    gCCombatSystem_PS * pTarget = pStyle ? CombatAIRangedTargetCombat(a_pTarget) : nullptr;
    gCCombatMove *      pMove   = pTarget ? a_pFighter->GetCurrentMove() : nullptr;
    if (!pMove)
        return gECombatMove_None;
    gSCombatMoveInstance * pInstance = a_pFighter->GetCurrentMoveInstance();
    // This record belongs to this method and may be null. Every path from here on must reach the
    // delete at the end, so there is no early return below.
    gSComboData *          pCombo    = pMove->CreateComboData(pInstance);
    gCFAIMoveList          Combo(a_pFighter, pTarget, pStyle, this, pCombo, 0.0f);
    TSBool const           bFree     = IsFreeLOS(a_pFighter, a_pTarget);
    // Waiting is the answer that stands when no shot can follow, or when the requested move is not
    // among the candidates.
    gECombatMove           enuResult = gECombatMove_MoveWait;
    if (bFree && pMove->CanStartComboMove(pInstance, gECombatMove_Attack))
        Combo.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
    if (bFree)
        Combo.Scale(m_fProbComboAttack);
    TSBool bDone = TSFalse;
    // With a free line but no shot the answer is to wait, whatever was requested. With a blocked
    // line the fighter may approach or wait. If a shot is possible, None is offered beside it, so
    // the draw need not end in another shot.
    if (!(Combo.GetTotal() > 0.0f))
    {
        if (bFree)
            bDone = TSTrue; // no follow-up shot: wait
        else
        {
            Combo.AddMove(gECombatMove_MoveGoTo, 1.0f, 0.0f);
            Combo.AddMove(gECombatMove_MoveWait, 1.0f, 0.0f);
        }
    }
    else
        Combo.AddMove(gECombatMove_None, 1.0f, 0.0f);
    if (!bDone)
    {
        // A request is never drawn against the others: it is granted if listed, else the wait
        // stands. Requesting gECombatMove_Reload, for example, gives gECombatMove_MoveWait, as it
        // is never added here.
        if (a_enuRequested == gECombatMove_None)
            enuResult = Combo.Pick();
        else if (Combo.Contains(a_enuRequested))
            enuResult = a_enuRequested;
    }
    // The list was given this pointer, so the record is released only after Pick and Contains are
    // done.
    delete pCombo;
    return enuResult;
}
