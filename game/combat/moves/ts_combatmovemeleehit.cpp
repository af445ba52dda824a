// The melee move's blows: whom a hit point reaches and what follows
// (damage, clashes, parried blows, counters, destructibles, walls, water),
// the hit effects and the reactions the move imposes on other fighters.

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_damage_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"

namespace
{
    // Degrees per radian. CanAlignTarget needs it because its slack of 10 is in degrees, while
    // acos and asin answer in radians.
    constexpr TSF32 g_fMeleeHitRadToDeg = 57.2957795f;

    // Null comes back for a null entity as well as for one without a combat component, so callers
    // can pass a lookup result straight in and test once.
    gCCombatSystem_PS * MeleeHitCombatOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCombatSystem_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_CombatSystem))
                         : nullptr;
    }

    // Null while there is no effect module; callers then skip the effect and carry on with the
    // blow.
    gCEffectSystem * MeleeHitEffects()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // "_" and the entity's NPC effect species, or nothing.
    bCString MeleeHitSuffix(eCEntity * a_pEntity)
    {
        auto const * pNPC =
            a_pEntity ? static_cast<gCNPC_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
        // An entity that is no NPC, or has no effect species, adds nothing, so the plain effect
        // name stays in use. A species "Troll" would turn eff_combat_heavyparade into
        // eff_combat_heavyparade_Troll.
        if (!pNPC || pNPC->GetEffectSpecies().IsEmpty())
            return bCString();
        bCString strSuffix = "_";
        strSuffix += pNPC->GetEffectSpecies();
        return strSuffix;
    }

    void MeleeHitEffectOn(bCString const & a_strName, eCEntity * a_pEntity)
    {
        if (gCEffectSystem * pSystem = MeleeHitEffects())
            pSystem->StartEffect(a_strName, a_pEntity, nullptr, nullptr, TSFalse);
    }

    // The entities listed under a use type, in list order. Until the walk
    // first calls out it reads the admin's list as it goes, one entry ahead
    // (the questions asked before then change neither the list nor its
    // entities, and the entry ahead is being fetched while the current one
    // is judged); Guard,
    // called before each call-out, takes the entries not yet passed, the
    // current one with them, into entity references once: a damage script
    // may kill, unlist or add fighters while the walk goes on, and an
    // entity gone since resolves to null. Nothing is allocated before that.
    class CMeleeHitWalk
    {
    public:
        // Fetches the first entity and the one after it, so the invariant holds from the start:
        // m_pListed is the current entry, m_pAhead the next, and m_It already stands behind both.
        explicit CMeleeHitWalk(gEInteractionUseType a_enuType) : m_It(a_enuType)
        {
            m_pListed = Pull();
            m_pAhead  = m_pListed ? Pull() : nullptr;
        }
        // Before Guard the walk ends at a null m_pListed; afterwards it ends at the end of the
        // held list, whatever the entries resolve to.
        bool       IsValid() const { return m_bHeld ? m_uHeld < m_arrHeld.size() : m_pListed != nullptr; }
        // Once held, this can be null while IsValid is still true, because the entity behind a
        // reference may be gone. Callers have to test the result and move on.
        eCEntity * GetEntity() const { return m_bHeld ? m_arrHeld[m_uHeld].GetEntity() : m_pListed; }
        void       Next()
        {
            if (m_bHeld)
            {
                ++m_uHeld;
                return;
            }
            // Shifts the pair by one entry. With no entry ahead the list is used up, and nothing
            // more is pulled.
            m_pListed = m_pAhead;
            m_pAhead  = m_pListed ? Pull() : nullptr;
        }
        // Before a call-out at the current entry: it and the entries after
        // it are held by reference from now on.
        void Guard()
        {
            // A second call must not collect again: the position in the held list would be lost
            // and entries already passed could come back.
            if (m_bHeld)
                return;
            // Set even when the walk is already over. The held list is then empty, and IsValid
            // answers false by 0 < 0.
            m_bHeld = true;
            if (!m_pListed)
                return;
            // The current entry goes in first, at index 0, where m_uHeld starts. GetEntity
            // therefore still names the same entity after Guard. For a list A, B, C, D guarded at
            // B, the held entries are B, C, D, and Next moves on to C.
            m_arrHeld.emplace_back(m_pListed);
            // Starts from m_pAhead because the iterator has already gone past it; pulling at once
            // would drop that entry from the walk.
            for (eCEntity * pEntity = m_pAhead; pEntity; pEntity = Pull())
                m_arrHeld.emplace_back(pEntity);
        }

    private:
        // The entity of the next listed component that has one.
        eCEntity * Pull()
        {
            while (m_It.IsValid())
            {
                gCInteraction_PS * pInteraction = *m_It;
                // The iterator moves on before the component is judged, so components that are
                // null or have no entity are skipped without stalling the loop.
                ++m_It;
                if (eCEntity * pEntity = pInteraction ? pInteraction->GetEntity() : nullptr)
                    return pEntity;
            }
            return nullptr;
        }

        gCInteractionAdmin::gCIterator m_It;
        eCEntity *                     m_pListed = nullptr;
        eCEntity *                     m_pAhead  = nullptr;
        bool                           m_bHeld   = false;
        // Index into m_arrHeld; it has a meaning only once m_bHeld is set.
        size_t                         m_uHeld   = 0;
        std::vector<eCEntityProxy>     m_arrHeld;
    };

    gCDamage_PS * MeleeHitDamageOf(eCGeometryEntity * a_pWeapon)
    {
        return a_pWeapon ? static_cast<gCDamage_PS *>(a_pWeapon->GetPropertySet(eEPropertySetType_Damage)) : nullptr;
    }

    // Guards the casts to gCCombatStyleMelee, which are static and check nothing themselves. A
    // null style answers false.
    bool MeleeHitIsMeleeStyle(gCCombatStyle * a_pStyle)
    {
        return a_pStyle && a_pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType());
    }

    // The squared distance of a point from a box (0 inside).
    TSF32 MeleeHitBoxDistanceSq(bCBox const & a_Box, bCVector const & a_vecPoint)
    {
        // Sums, axis by axis, the square of how far the point lies outside the box. For a box from
        // 0 to 2 on each axis and the point (3, 1, -1), the axes give 1, 0 and 1, so the result is
        // 2. Leaving it squared spares a root; the caller squares its radius instead.
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < 3; ++i)
        {
            TSF32 const fValue = a_vecPoint[i];
            TSF32 const fMin   = a_Box.GetMin()[i];
            TSF32 const fMax   = a_Box.GetMax()[i];
            TSF32 const fOut   = fValue < fMin ? fMin - fValue : (fValue > fMax ? fValue - fMax : 0.0f);
            fSum += fOut * fOut;
        }
        return fSum;
    }
} // namespace

// --- reach and the tests a blow rests on ----------------------------------------------------

TSF32 gCCombatMoveMelee::GetMaxHitRange(gCCombatStyle * a_pStyle) const
{
    // Zero also stands for "no reach": a style that is not melee, or a move without a striking
    // phase, both end there.
    if (!MeleeHitIsMeleeStyle(a_pStyle))
        return 0.0f;
    for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
    {
        gECombatPhaseType const enuType = m_arrPhases[i].GetPhaseType().GetValue();
        // The first Hit or CounterAttack phase decides and later ones are not looked at. Its reach
        // is the movement distance from 0 to its hit point, plus the style's hit range and the
        // move's own offset: 80 + 150 + 10 gives 240.
        if (enuType == gECombatPhaseType_Hit || enuType == gECombatPhaseType_CounterAttack)
            return GetMovementDistance(0.0f, m_arrPhases[i].GetHitPoint()) +
                   static_cast<gCCombatStyleMelee const *>(a_pStyle)->GetHitRange() + m_fHitDistanceOffset;
    }
    return 0.0f;
}

// The box test for targets, as a sphere of the attacker's hit range around a_vecCentre. Range is
// judged before angle, so a target that fails both is reported as out of range.
gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::IsHitObject(SHitAttacker const &           a_Attacker,
                                                                    gCCombatMoveMeleePhase const & a_Phase,
                                                                    eCGeometryEntity *             a_pTarget,
                                                                    bCVector const &               a_vecCentre)
{
    TSF32 const fRadius = a_Attacker.m_fHitRange;
    bCMatrix    matToLocal;
    a_pTarget->GetWorldMatrix().GetInverted(matToLocal);
    // The centre is taken into the target's own space, where the node's box lies along the axes
    // and the distance can be found one axis at a time, however the object is turned in the world.
    bCVector const vecLocal = a_vecCentre * matToLocal;
    bCBox const &  Box      = a_pTarget->GetLocalNodeBoundary();
    // An object without a box (nothing to strike) is never reached.
    if (!Box.IsValid() || fRadius < 0.0f || MeleeHitBoxDistanceSq(Box, vecLocal) > fRadius * fRadius)
        return gEHitTargetResult_OutOfRange;
    // The direction from the sphere to the box, back in the world.
    bCVector const vecToBox = Box.GetCenter() * a_pTarget->GetWorldMatrix() - a_vecCentre;
    // The angle is judged towards the centre of the box, not its nearest point, so a long object
    // can be within range and still be out of angle.
    if (!a_Phase.IsDirectionInPhase(a_Attacker.m_vecFacing, vecToBox))
        return gEHitTargetResult_OutOfAngle;
    return gEHitTargetResult_Hit;
}

// Answers whether this fighter's current phase parries a given attack: it has to be a Parade
// phase, the parade type has to match the attack type, and the attack has to come from a direction
// the phase covers.
TSBool gCCombatMoveMelee::IsInParade(gSCombatMoveInstance * a_pInstance, gECombatParadeType a_enuAttackType,
                                     bCVector const & a_vecAttackDirection)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    // The index comes from the running record and may lie outside the phase array, so it is
    // checked before it is used below.
    if (!pRecord || pRecord->m_iPhaseIndex < 0 || pRecord->m_iPhaseIndex >= m_arrPhases.GetCount())
        return TSFalse;
    gCCombatMoveMeleePhase const & Phase = m_arrPhases[pRecord->m_iPhaseIndex];
    if (Phase.GetPhaseType() != gECombatPhaseType_Parade ||
        !CanParade(GetParadeType(pRecord->m_pStyle), a_enuAttackType))
        return TSFalse;
    eCGeometryEntity * pEntity = pRecord->m_pCombatSystem ? pRecord->m_pCombatSystem->GetGeometryEntity() : nullptr;
    if (!pEntity)
        return TSFalse;
    // The attack direction is turned round so that it can be compared with the defender's facing.
    // An attack along (0, 0, -1) against a defender facing (0, 0, 1) becomes (0, 0, 1), straight
    // ahead of him.
    return Phase.IsDirectionInPhase(pEntity->GetWorldMatrix().GetZAxis(), a_vecAttackDirection * -1.0f);
}

// Decides whether the move may turn its owner to the target. The Target mode accepts any target
// with a combat component; the TargetDir mode also wants the owner to be roughly facing it
// already; other modes refuse.
TSBool gCCombatMoveMelee::CanAlignTarget(gCCombatSystem_PS * a_pOwner, eCGeometryEntity * a_pTarget) const
{
    gCCombatSystem_PS * pTargetCombat = MeleeHitCombatOf(a_pTarget);
    eCGeometryEntity *  pOwn          = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    if (!pOwn || !a_pTarget || !pTargetCombat)
        return TSFalse;
    if (m_enuAlignToTarget == gEAlignToTarget_Target)
        return TSTrue;
    if (m_enuAlignToTarget != gEAlignToTarget_TargetDir)
        return TSFalse;
    bCVector vecToward = a_pTarget->GetWorldPosition() - pOwn->GetWorldPosition();
    // Height is dropped, so a target on a slope or a step is judged by its ground distance.
    vecToward.SetY(0.0f);
    TSF32 const fDistance = vecToward.GetMagnitude();
    TSF32 const fRadius   = pTargetCombat->GetHitSufferRadius();
    // Inside the target's radius the half width has no arc sine: the target
    // is not turned to.
    if (fDistance <= 0.0f || fDistance <= fRadius)
        return TSFalse;
    // Divides by the length already measured; the test above has ruled out zero.
    vecToward          = vecToward * (1.0f / fDistance);
    // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
    // give no number. The clamp keeps the angle defined.
    TSF32 const fCos   = std::clamp(pOwn->GetWorldMatrix().GetZAxis().GetDotProduct(vecToward), -1.0f, 1.0f);
    TSF32 const fAngle = std::acos(fCos) * g_fMeleeHitRadToDeg;
    // Half the angle the target's hit circle fills as seen from the owner, widened by 10 degrees.
    // With a radius of 50 at a distance of 100, asin(0.5) is 30 degrees, so the owner may be off
    // by just under 40. A nearer target fills more of the view and allows a larger error.
    TSF32 const fHalf  = std::asin(fRadius / fDistance) * g_fMeleeHitRadToDeg + 10.0f;
    return fHalf > fAngle;
}

// --- the blows ---------------------------------------------------------------------------

gCCombatMoveMelee::SHitStill gCCombatMoveMelee::GetHitStill(SHitAttacker const & a_Attacker, TSI32 a_iPhase) const
{
    SHitStill Still;
    // A question, a missing style or body, or an index outside the phases leaves Still as
    // constructed, without the values filled in below.
    if (a_Attacker.m_pQuestion || !a_Attacker.m_pStyle || !a_Attacker.m_pBody || a_iPhase < 0 ||
        a_iPhase >= m_arrPhases.GetCount())
        return Still;
    gECombatPhaseType const enuType = m_arrPhases[a_iPhase].GetPhaseType().GetValue();
    // The step of no advance, as the test makes it: not zero only for a
    // direction that is not finite.
    bCVector const vecStep = a_Attacker.m_vecMoveDir * 0.0f;
    // The short cut applies to striking phases alone. A direction with an infinite or undefined
    // part gives an undefined product with 0, which is not equal to 0, so m_bOn turns false and
    // the full test decides.
    Still.m_bOn            = (enuType == gECombatPhaseType_Hit || enuType == gECombatPhaseType_CounterAttack) &&
                  vecStep.GetX() == 0.0f && vecStep.GetY() == 0.0f && vecStep.GetZ() == 0.0f;
    // Copies taken at this moment. HitTargets builds them anew after a blow, since what follows a
    // blow may move the attacker.
    Still.m_vecOwn    = a_Attacker.m_vecPosition;
    Still.m_fHitRange = a_Attacker.m_fHitRange;
    return Still;
}

// Inlined into the walk of a blow, its only caller.
[[gnu::always_inline]] inline bool gCCombatMoveMelee::IsBeyondStillReach(SHitStill const &  a_Still,
                                                                         eCGeometryEntity * a_pTarget,
                                                                         eCDynamicEntity *  a_pDynamic,
                                                                         bCVector const &   a_vecTargetOffset)
{
    // False means "not ruled out", never "hit": the caller goes on to the full test. Each doubtful
    // case in here has to answer false, or a fighter within reach would be skipped.
    if (!a_Still.m_bOn)
        return false;
    // What the test reads first: the component, its species (an object
    // without one takes the box test) and the place. The place is read
    // after the component's look-up, which would otherwise keep it aside; a
    // dynamic entity's look-up is its own, inline.
    eCEntityPropertySet * pSet     = a_pDynamic ? a_pDynamic->GetPropertySet(eEPropertySetType_CombatSystem)
                                                : a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem);
    auto *                pCombat  = static_cast<gCCombatSystem_PS *>(pSet);
    gCCombatSpecies *     pSpecies = pCombat ? pCombat->GetSpecies() : nullptr;
    if (!pSpecies)
        return false;
    bCVector const vecToward = (a_pTarget->GetWorldMatrix().GetTranslation() + a_vecTargetOffset) - a_Still.m_vecOwn;
    // The two arguments differ in kind: the first is a squared distance, the second a plain
    // length, the hit range plus the target's suffer radius, such as 150 + 40 = 190.
    return IsBeyondReach(vecToward.GetSquareMagnitude(), a_Still.m_fHitRange + pSpecies->GetHitSufferRadius());
}

// Carries out one blow: fighters first, then, for a player's blow that damaged none,
// destructibles, a wall and water. TSFalse means this run was replaced by another move while the
// blow was handled, so the caller must not touch a_pRecord again; TSTrue means the run goes on,
// even if nothing was struck.
TSBool gCCombatMoveMelee::HitTargets(gSCombatMoveInstanceMelee * a_pRecord)
{
    if (!a_pRecord || !a_pRecord->m_pCombatSystem)
        return TSTrue;
    gCCombatSystem_PS * const pOwn     = a_pRecord->m_pCombatSystem;
    eCGeometryEntity * const  pOwnBody = pOwn->GetGeometryEntity();
    eCGeometryEntity * const  pWeapon  = GetWeapon(pOwn);
    TSBool const              bPlayer  = a_pRecord->m_bIsPlayer;
    // Set as soon as damage is dealt out to a fighter. Parried and countered blows leave it false.
    bool                      bDamaged = false;
    bCVector const            vecNone(0.0f);

    CMeleeHitWalk Walk(gEInteractionUseType_NPC);
    eCEntity *    pCounterTarget = a_pRecord->m_CounterTarget.GetEntity();
    SHitAttacker  Attacker       = GetHitAttacker(pOwn);
    SHitStill     Still          = GetHitStill(Attacker, a_pRecord->m_iPhaseIndex);
    for (; Walk.IsValid(); Walk.Next())
    {
        eCEntity * pEntity = Walk.GetEntity();
        if (!pEntity || pEntity == pOwnBody)
            continue;
        // The walk ends at the fighter being countered: neither he nor those listed after him are
        // judged. Without a counter target the pointer is null and never matches, as pEntity is
        // not null here.
        if (pEntity == pCounterTarget)
            break;
        // A fighter is a dynamic entity: asked for that first, it is the
        // geometry entity and its component look-up is inline.
        eCDynamicEntity * const  pDynamic = pEntity->QueryDynamicEntity();
        eCGeometryEntity * const pTarget  = pDynamic ? pDynamic : pEntity->QueryGeometryEntity();
        // The cheap distance test comes first, to spare most of the work of the full one below. It
        // may dismiss only fighters the full test would dismiss as well.
        if (!pTarget || IsBeyondStillReach(Still, pTarget, pDynamic, vecNone))
            continue;
        gEHitTargetResult const enuResult = IsHitTargetBy(Attacker, a_pRecord->m_iPhaseIndex, pTarget, 0.0f, vecNone);
        // Relies on the order of the enumeration: the misses stand before Hit, and the results
        // handled in the switch stand at Hit or after it.
        if (enuResult < gEHitTargetResult_Hit)
            continue;
        // What follows may call out (effects, stumbles, damage scripts):
        // before the first call-out the rest of the walk holds its entries
        // by reference (the questions asked before it change nothing), and
        // the attacker and its counter target are read again for the next
        // one.
        gCCombatSystem_PS *         pOther      = MeleeHitCombatOf(pTarget);
        // Null unless the other fighter is running a melee move; the cast of his move on the next
        // line depends on that.
        gSCombatMoveInstanceMelee * pOtherMelee = pOther ? GetMeleeInstance(pOther->GetCurrentMoveInstance()) : nullptr;
        auto * pOtherMove = pOtherMelee ? static_cast<gCCombatMoveMelee *>(pOtherMelee->m_pMove) : nullptr;
        switch (enuResult)
        {
        case gEHitTargetResult_Hit:
        {
            // Two blows landing together clash: both fighters stagger.
            TSF32 fOtherToHit = 0.0f;
            // A clash needs both moves to be attacks, this move to stumble by parade type, attack
            // types that can parry each other, and the other's next hit point less than 0.1 away
            // and sure to reach this fighter. The cheap comparisons come first, and the full hit
            // test on the other move runs last.
            if (pOtherMove && m_enuAction == gECombatAction_Attack &&
                pOtherMove->m_enuAction == gECombatAction_Attack &&
                m_enuAttackStumbleType == gECombatAttackStumble_ParadeType &&
                CanParade(pOtherMove->GetAttackType(pOtherMelee->m_pStyle), GetAttackType(a_pRecord->m_pStyle)) &&
                pOtherMove->GetNextHitPointPhase(fOtherToHit, pOtherMelee->m_fTime) >= 0 && fOtherToHit < 0.1f &&
                pOtherMove->IsHitTarget(pOther, pOwnBody, 1.0f) == gEHitTargetResult_Hit)
            {
                Walk.Guard();
                gECombatHitDirection const enuOtherDirection = pOtherMove->m_enuHitDirection.GetValue();
                // Sorted by material name, so the pair of weapons names the same effect whichever
                // fighter's blow is handled first.
                StartHitEffect(pOwn, nullptr, pOtherMove->GetWeaponMaterial(pOther), nullptr, m_fForce, TSTrue);
                // Each fighter staggers by the direction of his own blow, hence the other move's
                // direction here and this move's below.
                StartAttackStumble(pOther, enuOtherDirection);
                // A stumble that starts replaces this run, so the blow ends here without damage.
                // If the style has no such stumble or it is refused, the blow goes on and still
                // deals damage.
                if (StartAttackStumble(pOwn, m_enuHitDirection.GetValue()))
                    return TSFalse;
            }
            gCDamage_PS * pDamage = MeleeHitDamageOf(pWeapon);
            // Leaves the switch, not the walk: without a weapon that deals damage, the remaining
            // fighters are still judged.
            if (!pDamage)
                break;
            Walk.Guard();
            // Only a charge above 0.5 counts, and then in full. With a force of 1.0, a charge of
            // 0.8 gives 1.8, while a charge of 0.5 leaves 1.0.
            TSF32 fMultiplier = m_fForce;
            if (a_pRecord->m_fPowerCharge > 0.5f)
                fMultiplier += a_pRecord->m_fPowerCharge;
            // Set whatever DoDamage answers: a blow that reached a fighter does not go on to
            // destructibles, walls or water, even if the damage is refused.
            bDamaged = true;
            pDamage->SetDamageMultiplier(fMultiplier);
            TSBool const bHit = pDamage->DoDamage(pTarget, pOwnBody);
            if (bHit)
            {
                // The victim's component is looked up again: the damage
                // script may have taken it away.
                gCCombatSystem_PS * pVictim = MeleeHitCombatOf(Walk.GetEntity());
                // The strength 2.0 lies above 1.1, so the strongest variant of the effect is asked
                // for, whatever the move's force.
                if (pVictim && pVictim->GetSpecies())
                    StartHitEffect(pOwn, pVictim, pVictim->GetEffectMaterial(), nullptr, 2.0f, TSFalse);
            }
            // The damage may have replaced this run (and freed its record
            // outside the component's update): nothing of it is read then.
            if (pOwn->GetCurrentMoveInstance() != a_pRecord)
                return TSFalse;
            // Slow motion is for the player's successful blows in a Hit phase; a counterattack
            // gets its window in CounterTargets instead.
            if (bHit && bPlayer && m_fHitSlomoDuration > 0.0f && a_pRecord->m_iPhaseIndex >= 0 &&
                a_pRecord->m_iPhaseIndex < m_arrPhases.GetCount() &&
                m_arrPhases[a_pRecord->m_iPhaseIndex].GetPhaseType() == gECombatPhaseType_Hit)
            {
                // The window is counted in the move's own time: a blow at 0.4 with a duration of
                // 0.1 gives 0.4 to 0.5.
                a_pRecord->m_fSlomoWindowBegin = a_pRecord->m_fTime;
                a_pRecord->m_fSlomoWindowEnd   = a_pRecord->m_fTime + m_fHitSlomoDuration;
            }
            break;
        }
        case gEHitTargetResult_Parade:
        {
            gCCombatMove * pOtherCurrent = pOther ? pOther->GetCurrentMove() : nullptr;
            // Without a running move on the other side or a weapon on this one, the parry has no
            // effect and no stumble.
            if (!pOtherCurrent || !pWeapon)
                break;
            Walk.Guard();
            // A parry can come from a move made for it or from the Parade phase of a melee move.
            // The second case shows the hit effect from the parrying fighter's side, with this
            // weapon's material as the other half of the pair.
            if (pOtherCurrent->IsKindOf(&gCCombatMoveParade::GetThisType()))
                static_cast<gCCombatMoveParade *>(pOtherCurrent)
                    ->StartParadeEffect(pOther, GetWeaponMaterial(pOwn), m_fForce);
            else if (pOtherMove && pOtherCurrent == pOtherMove)
                pOtherMove->StartHitEffect(pOther, nullptr, GetWeaponMaterial(pOwn), nullptr, m_fForce, TSTrue);
            // A charge above 0.75 goes through the parry: the parrying fighter is thrown into an
            // attack stumble and shows the heavy effect. At 0.75 or below he plays this move's
            // parade reaction.
            if (a_pRecord->m_fPowerCharge > 0.75f)
            {
                bCString strName = "eff_combat_heavyparade";
                strName += MeleeHitSuffix(pTarget);
                MeleeHitEffectOn(strName, pTarget);
                StartAttackStumble(pOther, m_enuHitDirection.GetValue());
            }
            else
                StartParadeStumble(a_pRecord, pOther);
            break;
        }
        case gEHitTargetResult_CounterParade:
        case gEHitTargetResult_CounterAttack:
            if (pOtherMelee)
            {
                // Leaves the attacker in the countering fighter's record. CounterTargets reads it
                // from there and need not search; the material goes with it for the effect of the
                // counter.
                pOtherMelee->m_CounterTarget      = eCEntityProxy(pOwnBody);
                pOtherMelee->m_strCounterMaterial = GetWeaponMaterial(pOwn);
                // The countered blow is slowed through its speed factor.
                a_pRecord->m_fSpeedFactor         = 0.3f;
            }
            break;
        default:
            break;
        }
        // The call-outs above may have moved or changed the attacker, so the values used to judge
        // the next fighter are gathered again.
        Attacker       = GetHitAttacker(pOwn);
        Still          = GetHitStill(Attacker, a_pRecord->m_iPhaseIndex);
        pCounterTarget = a_pRecord->m_CounterTarget.GetEntity();
    }
    // Fighters other than the player are done here. The player goes on if no damage was dealt,
    // which includes a blow that was parried.
    if (bDamaged || !bPlayer)
        return TSTrue;

    // The player's blow that met no fighter: destructibles, then a wall.
    bool bDestructible = false;
    if (gCDamage_PS * pDamage = MeleeHitDamageOf(pWeapon))
    {
        for (CMeleeHitWalk Destructables(gEInteractionUseType_Destructable); Destructables.IsValid();
             Destructables.Next())
        {
            eCEntity * pListed = Destructables.GetEntity();
            auto *     pTarget = pListed ? pListed->QueryGeometryEntity() : nullptr;
            // Uses the full test without the short cut, and accepts a plain Hit alone: parades and
            // counters mean nothing for an object.
            if (!pTarget || pTarget == pOwnBody ||
                IsHitTarget(pOwn, a_pRecord->m_iPhaseIndex, pTarget, 0.0f, vecNone) != gEHitTargetResult_Hit)
                continue;
            Destructables.Guard();
            // The power charge is not added for objects; they take the move's force alone.
            pDamage->SetDamageMultiplier(m_fForce);
            pDamage->DoDamage(pTarget, pOwnBody);
            // The same rule as for fighters: a damage script may have ended this run, and its
            // record is not read afterwards.
            if (pOwn->GetCurrentMoveInstance() != a_pRecord)
                return TSFalse;
            bDestructible = true;
        }
    }
    // A wall is tried only if no destructible was struck, so one blow does not both break an
    // object and rebound from what stands behind it.
    if (pWeapon && pOwnBody && !bDestructible && MeleeHitIsMeleeStyle(a_pRecord->m_pStyle) &&
        m_enuAttackStumbleType != gECombatAttackStumble_None)
    {
        bCVector vecOrigin = pOwnBody->GetWorldPosition();
        // The ray starts above the fighter's position at the height of the weapon, so a low wall
        // stops a low blow and not a high one.
        vecOrigin.SetY(pWeapon->GetWorldPosition().GetY());
        bCVector vecRay = pOwnBody->GetWorldMatrix().GetZAxis();
        // Flattened and brought back to length 1, so that the ray is level and exactly fRange
        // long.
        vecRay.SetY(0.0f);
        vecRay.Normalize();
        TSF32 const      fRange = GetHitRange(pOwn, a_pRecord->m_pStyle);
        eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
        if (fRange > 0.0f && pScene)
        {
            bTPtrArray<eCGeometryEntity *> arrIgnore;
            // The ray starts within the fighter himself; without these two entries his body or
            // weapon could be the first thing it meets.
            arrIgnore.Add(pOwnBody);
            arrIgnore.Add(pWeapon);
            pScene->SetQueryIgnoreEntities(arrIgnore);
            if (pScene->TraceRayFirstHit(vecOrigin, vecRay * fRange, nullptr, ms_u32WallRayFlags, nullptr,
                                         eEPropertySetType_StaticLight, static_cast<eEShapeGroup>(0)))
            {
                eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
                // Without a report the effect falls back to the start of the ray and to material
                // 0. Where the report has lists of impacts and materials, their first entries take
                // precedence over its single values.
                bCVector                    vecHit  = pReport ? pReport->m_vecImpact : vecOrigin;
                eEShapeMaterial enuMaterial         = pReport ? pReport->m_eMaterial : static_cast<eEShapeMaterial>(0);
                if (pReport && !pReport->m_arrImpacts.IsEmpty())
                    vecHit = pReport->m_arrImpacts[0];
                if (pReport && !pReport->m_arrMaterials.IsEmpty())
                    enuMaterial = pReport->m_arrMaterials[0];
                bCMatrix matPlace;
                matPlace.SetToTranslation(vecHit);
                StartHitEffect(pOwn, nullptr, eCCollisionShape::GetMaterialName(enuMaterial), &matPlace, m_fForce,
                               TSFalse);
                // The rebound staggers the attacker himself. If it starts, this run is over and
                // water is not tried.
                if (StartAttackStumble(pOwn, m_enuHitDirection.GetValue()))
                    return TSFalse;
            }
        }
    }
    // The result is ignored: a splash changes nothing about how the run goes on.
    HitWater(a_pRecord);
    return TSTrue;
}

// Handles the striking moment of a counter: finds the attacker being countered, staggers him, and
// then lets HitTargets strike the others. The result has the same meaning as there: after TSFalse
// the record must not be touched.
TSBool gCCombatMoveMelee::CounterTargets(gSCombatMoveInstanceMelee * a_pRecord)
{
    if (!a_pRecord || !a_pRecord->m_pCombatSystem)
        return TSTrue;
    gCCombatSystem_PS * const pOwn     = a_pRecord->m_pCombatSystem;
    eCGeometryEntity * const  pOwnBody = pOwn->GetGeometryEntity();
    bCVector const            vecNone(0.0f);
    // HitTargets may already have entered the attacker when his blow met this counter. A search is
    // needed if nothing was entered or the entity is gone since.
    if (!a_pRecord->m_CounterTarget.GetEntity())
    {
        // Guard is not needed here: the loop only asks questions, and it stops at the first match
        // before anything calls out.
        for (CMeleeHitWalk Walk(gEInteractionUseType_NPC); Walk.IsValid(); Walk.Next())
        {
            eCEntity * pEntity = Walk.GetEntity();
            if (!pEntity || pEntity == pOwnBody)
                continue;
            gCCombatSystem_PS *         pOther = MeleeHitCombatOf(pEntity);
            gSCombatMoveInstanceMelee * pOtherMelee =
                pOther ? GetMeleeInstance(pOther->GetCurrentMoveInstance()) : nullptr;
            if (!pOtherMelee)
                continue;
            auto *                  pOtherMove = static_cast<gCCombatMoveMelee *>(pOtherMelee->m_pMove);
            // The test is asked from the other side: does his blow, in its present phase, meet
            // this fighter, and does it meet him countering?
            gEHitTargetResult const enuResult =
                pOtherMove->IsHitTarget(pOther, pOtherMelee->m_iPhaseIndex, pOwnBody, 0.0f, vecNone);
            if (enuResult == gEHitTargetResult_CounterParade || enuResult == gEHitTargetResult_CounterAttack)
            {
                a_pRecord->m_CounterTarget      = eCEntityProxy(pEntity);
                a_pRecord->m_strCounterMaterial = pOtherMove->GetWeaponMaterial(pOther);
                break;
            }
        }
    }
    eCEntity *          pCountered = a_pRecord->m_CounterTarget.GetEntity();
    gCCombatSystem_PS * pOther     = MeleeHitCombatOf(pCountered);
    if (pOther)
    {
        // A saved time scale of 0 or more keeps a new window from being set.
        if (a_pRecord->m_bIsPlayer && m_fHitSlomoDuration > 0.0f && a_pRecord->m_fSavedTimeScale < 0.0f)
        {
            a_pRecord->m_fSlomoWindowBegin = a_pRecord->m_fTime;
            a_pRecord->m_fSlomoWindowEnd   = a_pRecord->m_fTime + m_fHitSlomoDuration;
        }
        if (!a_pRecord->m_strCounterMaterial.IsEmpty())
            StartHitEffect(pOwn, pOther, a_pRecord->m_strCounterMaterial, nullptr, 2.0f, TSTrue);
        bCString strName = "eff_combat_heavyparade";
        strName += MeleeHitSuffix(pCountered);
        MeleeHitEffectOn(strName, pCountered);
        StartAttackStumble(pOther, m_enuHitDirection.GetValue());
        // Staggering the other fighter may have reactions that replace this run, so the record is
        // checked before HitTargets reads it.
        if (pOwn->GetCurrentMoveInstance() != a_pRecord)
            return TSFalse;
    }
    // The record still names the counter target, and the walk in HitTargets ends on reaching it.
    return HitTargets(a_pRecord);
}

// Builds an effect name from two materials and a strength, and finds its place by the first source
// at hand: the other fighter, the given matrix, or the weapon's mesh. With none of them the effect
// is started without a place.
void gCCombatMoveMelee::StartHitEffect(gCCombatSystem_PS * a_pOwn, gCCombatSystem_PS * a_pOther,
                                       bCString const & a_strMaterial, bCMatrix const * a_pPlacement, TSF32 a_fStrength,
                                       TSBool a_bSort)
{
    eCGeometryEntity * pWeapon = GetWeapon(a_pOwn);
    eCGeometryEntity * pOwn    = a_pOwn ? a_pOwn->GetGeometryEntity() : nullptr;
    gCEffectSystem *   pSystem = MeleeHitEffects();
    if (!pWeapon || !pOwn || !pSystem || !MeleeHitIsMeleeStyle(a_pOwn->GetCurrentStyle()))
        return;
    eCEntity * pAttachTo = nullptr;
    bCMatrix   matPlace;
    bool       bPlaced = true;
    if (eCGeometryEntity * pOther = a_pOther ? a_pOther->GetGeometryEntity() : nullptr)
    {
        bCVector vecAt = pOther->GetWorldPosition();
        // Raises the aim from the fighter's position by the move's offset, so the effect does not
        // appear at his origin.
        vecAt.SetY(vecAt.GetY() + m_fHitEffectOffset);
        bCVector vecFrom = pOwn->GetWorldPosition();
        vecFrom.SetY(pWeapon->GetWorldPosition().GetY());
        bCVector vecToward = vecFrom - vecAt;
        vecToward.NormalizeSafe();
        // The point on the victim's hit circle that faces the attacker's weapon height. With the
        // aim at (0, 100, 0), the attacker's point at (0, 100, 200) and a radius of 40, it is (0,
        // 100, 40).
        bCVector const vecPoint = vecAt + vecToward * a_pOther->GetHitSufferRadius();
        bCMatrix       matToLocal;
        pOther->GetWorldMatrix().GetInverted(matToLocal);
        // The effect is attached to the victim, so its place is given in his space; a world
        // position would be moved a second time by his own matrix.
        matPlace.SetToTranslation(vecPoint * matToLocal);
        pAttachTo = pOther;
    }
    else if (a_pPlacement)
        matPlace = *a_pPlacement;
    else if (eCEntityPropertySet * pMesh = pWeapon->GetPropertySet(eEPropertySetType_Mesh))
    {
        bCBox Box;
        pMesh->GetBoundary(Box, TSFalse);
        matPlace                     = pWeapon->GetWorldMatrix();
        // Three quarters of the mesh's depth along the weapon's own Z axis, then taken into the
        // world: a depth of 80 puts the effect 60 from the weapon's origin.
        matPlace.AccessTranslation() = bCVector(0.0f, 0.0f, 0.75f * Box.GetDepth()) * pWeapon->GetWorldMatrix();
    }
    else
        bPlaced = false;
    // Exactly 0.9 and 1.1 keep the middle strength.
    char const * const pcSuffix = a_fStrength < 0.9f ? "_01" : (a_fStrength > 1.1f ? "_03" : "_02");
    bCString const &   strOwn   = GetWeaponMaterial(a_pOwn);
    // Sorting makes the order of the two materials independent of who struck. With own "Metal" and
    // other "Flesh" the name starts eff_hit_Flesh_Metal; unsorted it is eff_hit_Metal_Flesh, the
    // striking weapon first.
    bool const         bSwap    = a_bSort && a_strMaterial.CompareNoCase(strOwn) < 0;
    bCString           strBase  = "eff_hit_";
    strBase += bSwap ? a_strMaterial : strOwn;
    strBase += "_";
    strBase += bSwap ? strOwn : a_strMaterial;
    bCMatrix const * pPlace  = bPlaced ? &matPlace : nullptr;
    bCString         strName = strBase;
    strName += pcSuffix;
    // If the variant for this strength cannot be started, the weakest one, _01, is tried in its
    // place, so a pair of materials can do with a single effect.
    if (pSystem->StartEffect(strName, pAttachTo, nullptr, pPlace, TSFalse))
        return;
    strName = strBase;
    strName += "_01";
    pSystem->StartEffect(strName, pAttachTo, nullptr, pPlace, TSFalse);
}

// Shows a splash where the weapon meets the water the fighter is standing in. TSTrue means a
// splash point was found and the effect asked for.
TSBool gCCombatMoveMelee::HitWater(gSCombatMoveInstanceMelee * a_pRecord)
{
    gCCombatSystem_PS * pOwn     = a_pRecord ? a_pRecord->m_pCombatSystem : nullptr;
    eCGeometryEntity *  pOwnBody = pOwn ? pOwn->GetGeometryEntity() : nullptr;
    eCGeometryEntity *  pWeapon  = GetWeapon(pOwn);
    if (!pOwnBody || !pWeapon)
        return TSFalse;
    auto * pNavigation = static_cast<gCNavigation_PS *>(pOwnBody->GetPropertySet(eEPropertySetType_Navigation));
    // Water is considered only while the fighter touches it himself; a blade reaching into water
    // from dry ground gives no splash.
    if (!pNavigation || !pNavigation->GetHasWaterContact())
        return TSFalse;
    eCEntity *            pWaterEntity = pNavigation->GetLastWaterContactEntityProxy().GetEntity();
    auto *                pZone        = pWaterEntity
                                             ? static_cast<gCWaterZone_PS *>(pWaterEntity->GetPropertySet(eEPropertySetType_WaterZone))
                                             : nullptr;
    eCEntityPropertySet * pMesh        = pWeapon->GetPropertySet(eEPropertySetType_Mesh);
    if (!pZone || !pMesh)
        return TSFalse;
    bCVector const vecPoint = pWeapon->GetWorldPosition();
    bCVector const vecBlade = pWeapon->GetWorldMatrix().GetZAxis();
    bCBox          Box;
    pMesh->GetBoundary(Box, TSFalse);
    // The weapon origin's height over the water level, which is taken as the body's height less
    // the depth value. Zero or less means the origin is at or under that level.
    TSF32 const fAbove = vecPoint.GetY() - pOwnBody->GetWorldPosition().GetY() + pNavigation->GetUnderWaterDepth();
    bCVector    vecSplash;
    bool        bSplash = false;
    if (fAbove <= 0.0f)
    {
        vecSplash = vecPoint;
        // Taking fAbove away again puts the splash exactly on the water level, straight over or at
        // the weapon's origin.
        vecSplash.SetY(vecPoint.GetY() - fAbove);
        bSplash = true;
    }
    else if (std::fabs(vecBlade.GetY()) > 0.1f)
    {
        // How far along the blade the water level is met. With the origin 50 above and a blade Y
        // of -0.5, this is 100, and 100 * -0.5 covers the 50. The test above keeps a nearly level
        // blade from dividing by almost zero.
        TSF32 const fAlong = -fAbove / vecBlade.GetY();
        // The meeting point has to lie within the mesh's extent along the blade, ends excluded;
        // otherwise the blade stops short of the water or only its backward extension meets it.
        if (Box.GetMin().GetZ() < fAlong && fAlong < Box.GetMax().GetZ())
        {
            vecSplash = vecPoint + vecBlade * fAlong;
            bSplash   = true;
        }
    }
    if (!bSplash)
        return TSFalse;
    bCMatrix matPlace;
    matPlace.SetToTranslation(vecSplash);
    // Not sorted, so the weapon's material always comes first and the water zone's second.
    StartHitEffect(pOwn, nullptr, pZone->GetEffectMaterial(), &matPlace, m_fForce, TSFalse);
    return TSTrue;
}

// --- reactions imposed on other fighters ------------------------------------------------------

TSBool gCCombatMoveMelee::StartStumble(gSCombatMoveInstance * a_pAttackerInstance, gCCombatSystem_PS * a_pVictim)
{
    gCCombatSystem_PS * pAttacker     = a_pAttackerInstance ? a_pAttackerInstance->m_pCombatSystem : nullptr;
    eCGeometryEntity *  pAttackerBody = pAttacker ? pAttacker->GetGeometryEntity() : nullptr;
    eCGeometryEntity *  pVictimBody   = a_pVictim ? a_pVictim->GetGeometryEntity() : nullptr;
    if (!pAttackerBody || !pVictimBody)
        return TSFalse;
    bCVector const vecAxis      = pAttackerBody->GetWorldMatrix().GetZAxis();
    // Points from the victim to the attacker. NormalizeSafe is used because both may stand on the
    // same spot.
    bCVector       vecDirection = pAttackerBody->GetWorldPosition() - pVictimBody->GetWorldPosition();
    vecDirection.NormalizeSafe();
    gECombatMove enuKey   = m_enuStumbleReaction.GetValue();
    gCSession *  pSession = gCSession::GetInstance();
    // Both sides are brought to the same base type, so that the pointers compare as the same
    // entity.
    bool const   bPlayer =
        pSession && pSession->GetPlayer() &&
        static_cast<eCEntity const *>(pSession->GetPlayer()) == static_cast<eCEntity const *>(pVictimBody);
    // Reactions other than these three are passed on unchanged, and the player is never given the
    // stumble from behind here.
    if (bPlayer)
    {
        // The player keeps control: its heavier reactions play as overlays.
        if (enuKey == gECombatMove_Stumble)
            enuKey = gECombatMove_StumbleOverlay;
        else if (enuKey == gECombatMove_StumbleLight)
            enuKey = gECombatMove_StumbleOverlayLight;
        else if (enuKey == gECombatMove_StumbleHeavy)
            enuKey = gECombatMove_StumbleOverlayHeavy;
    }
    else if (pVictimBody->GetWorldMatrix().GetZAxis().GetDotProduct(vecAxis) > 0.0f)
    {
        // Victim and attacker face roughly the same way, so the blow came from behind. The
        // direction is turned to point away from the attacker, and StumbleBack takes the place of
        // the move's own reaction.
        vecDirection = vecDirection * -1.0f;
        enuKey       = gECombatMove_StumbleBack;
    }
    return a_pVictim->StartStumble(enuKey, vecAxis, vecDirection);
}

// Makes a fighter stagger from his own or another's blow, using the move his current style holds
// for that direction. TSTrue means the stumble has started and his previous run is over, which
// HitTargets relies on when it staggers the attacker.
TSBool gCCombatMoveMelee::StartAttackStumble(gCCombatSystem_PS * a_pFighter, gECombatHitDirection a_enuDirection)
{
    gECombatMove enuKey = static_cast<gECombatMove>(a_enuDirection);
    if (a_enuDirection == gECombatHitDirection_Fore)
        enuKey = gECombatMove_AttackStumble;
    else if (a_enuDirection == gECombatHitDirection_Left)
        enuKey = gECombatMove_AttackStumbleLeft;
    else if (a_enuDirection == gECombatHitDirection_Right)
        enuKey = gECombatMove_AttackStumbleRight;
    gCCombatStyle * pStyle = a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    gCCombatMove *  pMove  = pStyle ? pStyle->GetMove(enuKey) : nullptr;
    // A style without this stumble is no error: the fighter simply carries on, and the caller
    // learns it by TSFalse.
    return pMove && a_pFighter->StartMove(pMove, pStyle, enuKey);
}

void gCCombatMoveMelee::StartParadeStumble(gSCombatMoveInstanceMelee *, gCCombatSystem_PS * a_pFighter)
{
    // The reaction is chosen by the attacker's move but looked up in the parrying fighter's style;
    // if that style lacks it, nothing happens.
    gECombatMove const enuKey = m_enuParadeReaction.GetValue();
    gCCombatStyle *    pStyle = a_pFighter ? a_pFighter->GetCurrentStyle() : nullptr;
    if (gCCombatMove * pMove = pStyle ? pStyle->GetMove(enuKey) : nullptr)
        a_pFighter->StartMove(pMove, pStyle, enuKey);
}
