/*
 * Supplies the stored bounds, durations and geometric tests on which the concrete fight AIs build,
 * while its own move selection answers none. The entity forms of IsToNear and IsToFar first get a
 * distance from GetDistance and then pass it to the virtual forms, so a derived class changes the
 * verdict by overriding only those. GetDistance needs a target with a combat species, whereas
 * IsFreeLOS needs just the two entities. The objects keep no state about a fight; whatever
 * concerns one fighter comes in through the arguments.
 */
#include "game/combat/ts_combatai.h"

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/movement/ts_charactermovement_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatAI, gCCombatObject)
{
    TS_PROPERTY_MEMBER(gCCombatAI, m_enuCombatWalkMode, "CombatWalkMode", "AI",
                       "The walk mode for this ai while fighting", bEPropertyType_Default, 0)
        .AddEnumValue("gEWalkMode_Run", gEWalkMode_Run)
        .AddEnumValue("gEWalkMode_Sneak", gEWalkMode_Sneak)
        .AddEnumValue("gEWalkMode_Walk", gEWalkMode_Walk)
        .AddEnumValue("gEWalkMode_Sprint", gEWalkMode_Sprint);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinDistance, "MinDistance", "AI", "The minimum distance to hold",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxDistance, "MaxDistance", "AI", "The maximum distance to hold",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinWalkDuration, "MinWalkDuration", "FightAI",
                       "The minimum walk duration for this AI", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxWalkDuration, "MaxWalkDuration", "FightAI",
                       "The maximum walk duration for this AI", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinWaitDuration, "MinWaitDuration", "FightAI", "The minimum duration for this AI",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxWaitDuration, "MaxWaitDuration", "FightAI", "The maximum duration for this AI",
                       bEPropertyType_Default, 0);
}

gCCombatAI::gCCombatAI()
{
    // As the class registry's binding leaves a new object.
    gCCombatAI::PostInitializeProperties();
}

gCCombatAI::gCCombatAI(gCCombatAI const & a_Source) : gCCombatObject(a_Source)
{
    *this = a_Source;
}

gCCombatAI & gCCombatAI::operator=(gCCombatAI const & a_Source)
{
    // Assignment to itself changes nothing and is left at once.
    if (this == &a_Source)
        return *this;
    gCCombatObject::operator=(a_Source);
    m_enuCombatWalkMode = a_Source.m_enuCombatWalkMode;
    m_fMinDistance      = a_Source.m_fMinDistance;
    m_fMaxDistance      = a_Source.m_fMaxDistance;
    m_fMinWalkDuration  = a_Source.m_fMinWalkDuration;
    m_fMaxWalkDuration  = a_Source.m_fMaxWalkDuration;
    m_fMinWaitDuration  = a_Source.m_fMinWaitDuration;
    m_fMaxWaitDuration  = a_Source.m_fMaxWaitDuration;
    return *this;
}

gCCombatAI::~gCCombatAI() = default;

bEResult gCCombatAI::PostInitializeProperties()
{
    // Only the waits are set here; the other numbers keep their member initialisers of 0.
    m_fMinWaitDuration = 0.1f;
    m_fMaxWaitDuration = 0.1f;
    return gCCombatObject::PostInitializeProperties();
}

gECombatMove gCCombatAI::SelectNextMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove)
{
    return gECombatMove_None;
}

gECombatMove gCCombatAI::SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove)
{
    return gECombatMove_None;
}

TSBool gCCombatAI::IsToNear(gCCombatSystem_PS *, TSF32 a_fDistance)
{
    // Strict, as is IsToFar: a distance equal to a bound is neither too near nor too far. With
    // both bounds at their default 0, a distance of 50 is too far and none is too near.
    return m_fMinDistance > a_fDistance;
}

TSBool gCCombatAI::IsToFar(gCCombatSystem_PS *, TSF32 a_fDistance)
{
    return a_fDistance > m_fMaxDistance;
}

namespace
{
    gCCombatSpecies * CombatAITargetSpecies(eCGeometryEntity * a_pTarget)
    {
        // Reads the target without a null test, so callers must check it first.
        auto * pCombat = static_cast<gCCombatSystem_PS *>(a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem));
        return pCombat ? pCombat->GetSpecies() : nullptr;
    }

    // How far above its position an entity's line of sight starts.
    TSF32 CombatAIEyeLift(eCGeometryEntity const & a_Entity)
    {
        auto const * pMovement =
            static_cast<gCCharacterMovement_PS const *>(a_Entity.GetPropertySet(eEPropertySetType_CharacterMovement));
        // The lift is added along Y: a step height of 40 gives 50.
        return pMovement ? pMovement->GetStepHeight() + 10.0f : 60.0f;
    }
} // namespace

TSBool gCCombatAI::GetDistance(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget, TSF32 a_fPredictTime,
                               TSF32 & a_fDistance)
{
    if (!a_pTarget)
        return TSFalse;
    gCCombatSpecies *        pSpecies = CombatAITargetSpecies(a_pTarget);
    eCGeometryEntity const * pSelf    = a_pFighter ? a_pFighter->GetGeometryEntity() : nullptr;
    if (!pSpecies || !pSelf)
        return TSFalse;
    bCVector vecTarget = a_pTarget->GetWorldPosition();
    // Only the target is moved ahead, not the fighter; a target without a rigid body counts as
    // standing still. A velocity of 200 away from the fighter and a time of 0.5 add 100 to the
    // distance.
    if (auto const * pBody =
            static_cast<eCRigidBodyBase_PS const *>(a_pTarget->GetPropertySet(eEPropertySetType_RigidBodyBase)))
        vecTarget += pBody->GetLinearVelocity() * a_fPredictTime;
    // Centre to centre, less the target's radius: 500 apart with a radius of 60 gives 440, and 40
    // apart gives -20, which becomes 0 below.
    TSF32 const fDistance = (vecTarget - pSelf->GetWorldPosition()).GetMagnitude() - pSpecies->GetHitSufferRadius();
    a_fDistance           = fDistance > 0.0f ? fDistance : 0.0f;
    return TSTrue;
}

TSBool gCCombatAI::GetDistance(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget, TSF32 & a_fDistance)
{
    return GetDistance(a_pFighter, a_pTarget, 0.0f, a_fDistance);
}

TSBool gCCombatAI::IsToNear(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget)
{
    TSF32 fDistance = 0.0f;
    // Without a distance both this test and IsToFar answer true, so a caller cannot take a true
    // answer as proof that a distance was measured.
    if (!GetDistance(a_pFighter, a_pTarget, fDistance))
        return TSTrue;
    // Picks the virtual overload, so a derived class's own limit applies here as well.
    return IsToNear(a_pFighter, fDistance);
}

TSBool gCCombatAI::IsToFar(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget)
{
    TSF32 fDistance = 0.0f;
    if (!GetDistance(a_pFighter, a_pTarget, fDistance))
        return TSTrue;
    return IsToFar(a_pFighter, fDistance);
}

TSBool gCCombatAI::IsFreeLOS(gCCombatSystem_PS * a_pFighter, eCGeometryEntity * a_pTarget)
{
    eCGeometryEntity * pSelf = a_pFighter ? a_pFighter->GetGeometryEntity() : nullptr;
    if (!a_pTarget || !pSelf)
        return TSTrue;
    bCVector vecStart = pSelf->GetWorldPosition();
    bCVector vecEnd   = a_pTarget->GetWorldPosition();
    // Compares squares to spare the root: 40000 is 200 squared, and exactly 200 already takes the
    // ray.
    if ((vecEnd - vecStart).GetSquareMagnitude() < 40000.0f)
        return pSelf->IsFreeLOS(a_pTarget, TSFalse);
    vecStart += bCVector(0.0f, CombatAIEyeLift(*pSelf), 0.0f);
    vecEnd += bCVector(0.0f, CombatAIEyeLift(*a_pTarget), 0.0f);
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    // The hooks are function pointers that may be unset; without them or without a physics scene
    // there is nothing to test against, and the view counts as free.
    if (!Hooks.m_pfnHasPhysicsScene || !Hooks.m_pfnHasPhysicsScene() || !Hooks.m_pfnTraceRayFirstHit)
        return TSTrue;
    bTPtrArray<eCGeometryEntity *> arrIgnore;
    // The ray starts and ends at the two entities themselves, so both are ignored; otherwise they
    // could count as the obstacle.
    arrIgnore.Add(pSelf);
    arrIgnore.Add(a_pTarget);
    // The third argument is the whole way from start to end, not a unit direction. A hit means the
    // view is blocked, hence the negation.
    return !Hooks.m_pfnTraceRayFirstHit(arrIgnore, vecStart, vecEnd - vecStart, ms_u32LOSRayFlags);
}
