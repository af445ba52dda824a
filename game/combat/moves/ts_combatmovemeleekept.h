#ifndef TS_COMBATMOVEMELEEKEPT_H_INCLUDED
#define TS_COMBATMOVEMELEEKEPT_H_INCLUDED

// The melee move's kept answer of a blow's test against the opponent of
// an open fight-AI decision, shared by the move's two sources (the test
// and the fight AI's weights, whose candidates look it up inline). Not
// for other sources.

#include <cstring>
#include <typeinfo>

#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatstyle.h"

// A blow's test against the decision's opponent as its kept key holds it
// (the step, the opponent's predicted offset, the reach, the sector's
// angles, the attack type, the counter switch): the same bits as the key.
// (Compared value by value from registers: a key stored and read back in
// wider pieces would wait on its stores.)
struct SMeleeHitKey
{
    TSU32        m_arrBits[11];
    static TSU32 Bits(TSF32 a_fValue)
    {
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }
    SMeleeHitKey(bCVector const & a_vecStep, bCVector const & a_vecOffset, TSF32 a_fRange, TSF32 a_fMin, TSF32 a_fMax,
                 TSU32 a_u32Attack, TSU32 a_u32Counter)
        : m_arrBits{Bits(a_vecStep.GetX()),
                    Bits(a_vecStep.GetY()),
                    Bits(a_vecStep.GetZ()),
                    Bits(a_vecOffset.GetX()),
                    Bits(a_vecOffset.GetY()),
                    Bits(a_vecOffset.GetZ()),
                    Bits(a_fRange),
                    Bits(a_fMin),
                    Bits(a_fMax),
                    a_u32Attack,
                    a_u32Counter}
    {
    }
    bool IsSame(TSU32 const * a_pKey) const
    {
        TSU32 const * pBits = m_arrBits;
        return ((pBits[0] ^ a_pKey[0]) | (pBits[1] ^ a_pKey[1]) | (pBits[2] ^ a_pKey[2]) | (pBits[3] ^ a_pKey[3]) |
                (pBits[4] ^ a_pKey[4]) | (pBits[5] ^ a_pKey[5]) | (pBits[6] ^ a_pKey[6]) | (pBits[7] ^ a_pKey[7]) |
                (pBits[8] ^ a_pKey[8]) | (pBits[9] ^ a_pKey[9]) | (pBits[10] ^ a_pKey[10])) == 0;
    }
};

// Whether a style is a melee style: its exact type is told at once (a
// fighter's style is asked at every blow and decision), any other goes
// through the type's chain.
inline bool g_IsMeleeCombatStyle(gCCombatStyle const * a_pStyle)
{
    return a_pStyle &&
           (typeid(*a_pStyle) == typeid(gCCombatStyleMelee) || a_pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType()));
}

[[gnu::always_inline]] inline bCVector gCCombatMoveMelee::GetFAITargetOffset(CFAIQuestion const & a_Known,
                                                                             TSF32 a_fToHit, TSF32 a_fPrediction)
{
    if (gSCombatMoveInstanceMelee const * pOther = a_Known.m_pTargetMelee)
    {
        // Without a stretch of movement its time line need not be walked.
        auto const * pMove = static_cast<gCCombatMoveMelee const *>(pOther->m_pMove);
        TSF32 const  fMoved =
            pMove->HasNoMovementStretch()
                 ? 0.0f
                 : pMove->GetMovementDistance(pOther->m_fAniTime, pMove->GetAniByMoveTime(pOther->m_fTime + a_fToHit));
        return a_Known.m_vecTargetMoveDir * (fMoved * a_fPrediction);
    }
    if (eCRigidBodyBase_PS const * pBody = a_Known.m_pTargetRigidBody)
        return pBody->GetLinearVelocity() * (a_fToHit * a_fPrediction);
    return bCVector(0.0f);
}

// The test's own look-up of its kept answer, with the same values: the
// fighter's side read, a melee style, both bodies, a target with a combat
// species, the weapon's offset read for the move's hand and a hit phase.
[[gnu::always_inline]] inline bool gCCombatMoveMelee::FindFAIKeptHit(CFAIQuestion const & a_Known, TSI32 a_iPhase,
                                                                     TSF32 a_fAdvance, bCVector const & a_vecOffset,
                                                                     gEHitTargetResult & a_enuResult)
{
    TSI32 const                    iHand   = m_enuWeaponSide == gECombatMoveSide_Left ? 0 : 1;
    gCCombatMoveMeleePhase const & Phase   = m_arrPhases[a_iPhase];
    gECombatPhaseType const        enuType = Phase.GetPhaseType().GetValue();
    if (!a_Known.m_bHitKnown || !a_Known.m_bSelfRead || !a_Known.m_pSelfStyle || !a_Known.m_pSelfBody ||
        !a_Known.m_pTargetSpecies || !a_Known.m_arrWeaponRead[iHand] ||
        (enuType != gECombatPhaseType_Hit && enuType != gECombatPhaseType_CounterAttack))
        return false;
    gCCombatStyle * const pStyle = a_Known.m_pSelfStyle;
    TSF32 const fRange = static_cast<gCCombatStyleMelee const *>(pStyle)->GetHitRange() + m_fHitDistanceOffset +
                         a_Known.m_arrWeaponOffset[iHand];
    SMeleeHitKey const Key(CalcMoveDir(a_Known.m_vecSelfFacing) * a_fAdvance, a_vecOffset, fRange, Phase.GetMinAngle(),
                           Phase.GetMaxAngle(), static_cast<TSU32>(GetAttackType(pStyle)),
                           m_enuAttackStumbleType == gECombatAttackStumble_ParadeType ? 1u : 0u);
    if (!Key.IsSame(a_Known.m_arrHitKey))
        return false;
    a_enuResult = static_cast<gEHitTargetResult>(a_Known.m_iHitResult);
    return true;
}

[[gnu::always_inline]] inline bool gCCombatMoveMelee::FindFAIKeptHitIn(CFAIQuestion const & a_Known,
                                                                       SFAIStart const &    a_Start,
                                                                       bCVector const &     a_vecOffset,
                                                                       gEHitTargetResult &  a_enuResult)
{
    TSI32 const iHand = m_enuWeaponSide == gECombatMoveSide_Left ? 0 : 1;
    if (!a_Known.m_bHitKnown || !a_Known.m_arrWeaponRead[iHand])
        return false;
    // The move's attack type for the style, as GetAttackType gives it.
    gECombatParadeType const enuAttack = a_Start.m_iOwnAttack >= 0
                                             ? static_cast<gECombatParadeType>(a_Start.m_iOwnAttack)
                                         : a_Start.m_iOwnAttack == -1 ? a_Known.m_enuSelfAttack
                                                                      : GetAttackType(a_Known.m_pSelfStyle);
    TSF32 const              fRange    = static_cast<gCCombatStyleMelee const *>(a_Known.m_pSelfStyle)->GetHitRange() +
                         m_fHitDistanceOffset + a_Known.m_arrWeaponOffset[iHand];
    SMeleeHitKey const Key(CalcMoveDir(a_Known.m_vecSelfFacing) * a_Start.m_fHitAdvance, a_vecOffset, fRange,
                           a_Start.m_fHitMinAngle, a_Start.m_fHitMaxAngle, static_cast<TSU32>(enuAttack),
                           m_enuAttackStumbleType == gECombatAttackStumble_ParadeType ? 1u : 0u);
    if (!Key.IsSame(a_Known.m_arrHitKey))
        return false;
    a_enuResult = static_cast<gEHitTargetResult>(a_Known.m_iHitResult);
    return true;
}

#endif
