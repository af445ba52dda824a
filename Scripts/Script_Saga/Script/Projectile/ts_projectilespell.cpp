/*
 * Turns the hit of a spell projectile into an effect, damage and removal. The numbered fire ball
 * and frost scripts only pick a variant for a shared function, which moves the projectile to the
 * impact point, starts the effect there, deals the damage and ends the projectile. That order
 * matters, since effect and damage read position, shooter and damage values from the projectile.
 * Area damage and frost damage are called by script name, so those names must match the
 * registrations at the end. Two small scripts beside these freeze and release an entity.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"

// The hit scripts of the spell projectiles: fire balls (the player's burn
// an area, others' only what they hit), frost balls and the magic
// missile. Each shows its impact effect out from the surface and decays;
// frost and the missile ignore parades.

namespace
{
    // The effect's pose: the projectile's own rotation or none, at its
    // position moved out along the hit's surface normal.
    bCMatrix ImpactPose(Entity const & a_Self, std::intptr_t a_iHit, float a_fOffset, bool a_bRotated)
    {
        // Reads the current position, so callers move the projectile to the point of impact first.
        // Without rotation the effect is aligned with the world's axes. Example: at (0, 0, 0) with
        // normal (1, 0, 0) and offset 50 it stands at (50, 0, 0).
        bCMatrix       matPose = a_bRotated ? a_Self.GetPose() : bCMatrix::GetIdentity();
        bCVector const vecAt   = a_Self.GetPosition() + PSProjectile(a_Self).GetSurfaceNormal(a_iHit) * a_fOffset;
        matPose.ModifyTranslation(vecAt);
        return matPose;
    }

    // The last step of a hit: the projectile is switched off before it decays, and callers have no
    // further use for it.
    void EndSpell(Entity & a_Self)
    {
        PSProjectile(a_Self).Deactivate();
        a_Self.Decay();
    }

    // The variant indexes the effect table unchecked and must be 0, 1 or 2; the three wrappers
    // below pass just these.
    std::intptr_t HitFireball(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit,
                              int a_iVariant)
    {
        static char const * const   s_arrEffects[3] = {"eff_projectile_fireball_impact_01",
                                                       "eff_projectile_fireball_impact_02",
                                                       "eff_projectile_fireball_impact_03"};
        static gCScriptByName const s_AreaDamage("DoFireballAreaDamage");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile                Projectile(Call.Self);
        Projectile.MoveToPointOfImpact(a_iHit, false);
        // Only variant 2 takes over the projectile's rotation; the other two effects stay aligned
        // with the world.
        EffectSystem::StartEffect(bCString(s_arrEffects[a_iVariant]),
                                  ImpactPose(Call.Self, a_iHit, 50.0f, a_iVariant == 2));
        Entity const Shooter = Projectile.GetShooter();
        // The radius grows with the variant: 100, 200 or 300. For the player the entity struck
        // gets no hit of its own here; it is damaged only if the area script finds it among the
        // characters in reach.
        if (Shooter.IsPlayer())
            s_AreaDamage(Call.Self, Call.Other, 100 * (a_iVariant + 1));
        else
            PSDamage(Call.Self).DoDamage(Call.Other, Shooter);
        EndSpell(Call.Self);
        return 1;
    }

    std::intptr_t OnHitFireball_S0(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iHit)
    {
        return HitFireball(a_pUnit, a_pSelf, a_pOther, a_iHit, 0);
    }
    std::intptr_t OnHitFireball_S1(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iHit)
    {
        return HitFireball(a_pUnit, a_pSelf, a_pOther, a_iHit, 1);
    }
    std::intptr_t OnHitFireball_S2(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iHit)
    {
        return HitFireball(a_pUnit, a_pSelf, a_pOther, a_iHit, 2);
    }

    // Every character but the shooter and the player's party whose
    // bounding sphere reaches into the radius takes the fire ball's damage,
    // scaled by how deep it reaches: 1 - gap / radius.
    std::intptr_t DoFireballAreaDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iRadius)
    {
        // The party test goes through the script registered under this name, the same one the
        // shared intersect rule asks.
        static gCScriptByName const s_InParty("IsInPlayerParty");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        // The radius arrives as the plain script argument. Zero must not pass, because the depth
        // below divides by it; negative values and those above 1000000 are refused as well.
        if (a_iRadius <= 0 || a_iRadius > 1000000)
            return 0;
        float const    fRadius = static_cast<float>(a_iRadius);
        bCVector const vecCentre(Call.Self.GetPosition());
        PSDamage       Damage(Call.Self);
        // Kept from before the loop, which overwrites the projectile's multiplier for every
        // target. Scaling the current value instead would compound: two targets at depth 0.5 would
        // get 0.5 and then 0.25.
        float const    fMultiplier = Damage.GetDamageMultiplier();
        Entity const   Shooter     = PSProjectile(Call.Self).GetShooter();
        for (Entity const & Npc : Entity::GetNPCs())
        {
            if (Npc == Shooter || !PSNpc(Npc).IsValid())
                continue;
            bCVector vecSphere(0.0f);
            float    fSphere = 0.0f;
            Npc.GetBoundingSphere(vecSphere, fSphere);
            float const fDistance = (vecSphere - vecCentre).GetMagnitude();
            // The distance is compared first, so the party script runs only for characters in
            // reach.
            if (fDistance > fRadius + fSphere || s_InParty.CallWithoutOther(Npc) == 1)
                continue;
            // Example with radius 200: a sphere of 50 whose centre is 150 away leaves a gap of
            // 100, so the depth is 1 - 100 / 200 = 0.5. At a distance of 250 it is 0. If the
            // blast's centre lies inside the sphere the gap is negative, and the clamp holds the
            // depth at 1.
            float const fDepth = std::clamp(1.0f - (fDistance - fSphere) / fRadius, 0.0f, 1.0f);
            Damage.SetDamageMultiplier(fDepth * fMultiplier);
            Damage.DoDamage(Npc, Shooter);
        }
        return 1;
    }

    // The damage part of a frost hit, a script of its own that HitFrost calls by name. It takes
    // the shooter from the projectile and starts no effect.
    std::intptr_t OnHitFrost(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSDamage(Call.Self).DoDamage(Call.Other, PSProjectile(Call.Self).GetShooter());
        Call.Self.Decay();
        return 1;
    }

    // Follows the fire ball's course with two differences: all variants keep the projectile's
    // rotation, and the damage is the same call whoever the shooter is. The variant must again lie
    // between 0 and 2.
    std::intptr_t HitFrost(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit,
                           int a_iVariant)
    {
        static char const * const   s_arrEffects[3] = {"eff_projectile_Frostball_Impact_01",
                                                       "eff_projectile_Frostball_Impact_02",
                                                       "eff_projectile_Frostball_Impact_03"};
        static gCScriptByName const s_Frost("OnHitFrost");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile(Call.Self).MoveToPointOfImpact(a_iHit, false);
        EffectSystem::StartEffect(bCString(s_arrEffects[a_iVariant]), ImpactPose(Call.Self, a_iHit, 50.0f, true));
        // Runs before EndSpell because the frost script still needs the projectile as the source
        // of damage and shooter.
        s_Frost(Call.Self, Call.Other, 0);
        EndSpell(Call.Self);
        return 1;
    }

    std::intptr_t OnHitFrost_S0(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        return HitFrost(a_pUnit, a_pSelf, a_pOther, a_iHit, 0);
    }
    std::intptr_t OnHitFrost_S1(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        return HitFrost(a_pUnit, a_pSelf, a_pOther, a_iHit, 1);
    }
    std::intptr_t OnHitFrost_S2(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        return HitFrost(a_pUnit, a_pSelf, a_pOther, a_iHit, 2);
    }

    // Paired with the stop script below: this one sets the frozen state on Self and the other
    // clears it. Neither touches the other entity or keeps a count, so one stop undoes several
    // starts.
    std::intptr_t OnHitFrozenProjectileStart(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self.SetFrozen(true);
        return 1;
    }

    std::intptr_t OnHitFrozenProjectileStop(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self.SetFrozen(false);
        return 1;
    }

    // Has a single effect and no variants, and sets the effect 20 out from the surface where the
    // balls use 50.
    std::intptr_t OnHit_Missile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile Projectile(Call.Self);
        Projectile.MoveToPointOfImpact(a_iHit, false);
        EffectSystem::StartEffect(bCString("eff_projectile_magicmissile_impact_01"),
                                  ImpactPose(Call.Self, a_iHit, 20.0f, true));
        PSDamage(Call.Self).DoDamage(Call.Other, Projectile.GetShooter());
        EndSpell(Call.Self);
        return 1;
    }

    gCScriptRegistration const s_RegOnHitFireball_S0("OnHitFireball_S0", &OnHitFireball_S0, __FILE__);
    gCScriptRegistration const s_RegOnHitFireball_S1("OnHitFireball_S1", &OnHitFireball_S1, __FILE__);
    gCScriptRegistration const s_RegOnHitFireball_S2("OnHitFireball_S2", &OnHitFireball_S2, __FILE__);
    // HitFireball finds this function by the quoted name; renaming it here alone would cut the
    // player's fire balls off from their damage. The same holds for OnHitFrost and HitFrost.
    gCScriptRegistration const s_RegDoFireballAreaDamage("DoFireballAreaDamage", &DoFireballAreaDamage, __FILE__);
    gCScriptRegistration const s_RegOnHitFrozenProjectileStart("OnHitFrozenProjectileStart",
                                                               &OnHitFrozenProjectileStart, __FILE__);
    gCScriptRegistration const s_RegOnHitFrozenProjectileStop("OnHitFrozenProjectileStop", &OnHitFrozenProjectileStop,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnHitFrost("OnHitFrost", &OnHitFrost, __FILE__);
    gCScriptRegistration const s_RegOnHitFrost_S0("OnHitFrost_S0", &OnHitFrost_S0, __FILE__);
    gCScriptRegistration const s_RegOnHitFrost_S1("OnHitFrost_S1", &OnHitFrost_S1, __FILE__);
    gCScriptRegistration const s_RegOnHitFrost_S2("OnHitFrost_S2", &OnHitFrost_S2, __FILE__);
    gCScriptRegistration const s_RegOnHit_Missile("OnHit_Missile", &OnHit_Missile, __FILE__);
} // namespace
