/*
 * Covers a shared projectile from shot to removal: the shot frees its body and notes the shooter,
 * the intersect scripts answer 1 for a contact that stops it and 0 for one it passes, and the hit
 * deals the damage and removes it. The shooter stored on the projectile is the state they share;
 * the intersect rule and the damage both read it back, so the shot has to come first.
 */
#include <cstdint>

#include "Scripts/Script/ts_psarea.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psstrip.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The shoot, intersect and plain hit scripts every projectile shares. The
// shot hands the body to the flight; the intersect scripts decide who
// stops a projectile: never itself, another projectile in flight, its
// shooter, an item or an area; for the player's shots not his party, for
// others' shots only their target; spells stop in anti-magic areas and,
// before they reach the point aimed at, only at characters.

namespace
{
    constexpr int g_iRigidBodyFrozen    = 126;
    constexpr int g_iRigidBodyKinematic = 128;
    constexpr int g_iParadeRanged       = 8;

    std::intptr_t OnShoot_Base(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // IntersectBase compares each contact with this entity; without it the projectile could be
        // stopped by the one who fired it.
        PSProjectile(Call.Self).SetShooter(Call.Other);
        PSRigidBody Body(Call.Self);
        Body.EnableControlByAI(true);
        Body.SetFlag(g_iRigidBodyFrozen, false);
        Body.SetIsSleeping(false);
        Body.SetFlag(g_iRigidBodyKinematic, true);
        Body.SetPhysicObjectFlag(1, true);
        Body.SetPhysicObjectFlag(2, true);
        PSStrip(Call.Self).PropertyEnabled = TSTrue;
        return 1;
    }

    // Returns 0 to fly on and 1 to stop. Whatever is neither excluded nor a character, such as a
    // wall, stops the shot, so only characters reach the party and target rules.
    TSI32 IntersectBase(Entity const & a_Self, Entity const & a_Other)
    {
        static gCScriptByName const s_InParty("IsInPlayerParty");
        if (!a_Other.GetInstance() || a_Other == a_Self)
            return 0;
        Entity const Shooter = PSProjectile(a_Self).GetShooter();
        if (PSProjectile(a_Other).IsActive() || a_Other == Shooter || PSItem(a_Other).IsValid() ||
            PSArea(a_Other).IsValid())
            return 0;
        if (!PSNpc(a_Other).IsValid())
            return 1;
        if (Shooter.IsPlayer())
            return s_InParty.CallWithoutOther(a_Other) == 1 ? 0 : 1;
        // The target is read at the contact, not at the shot. Example: the shooter targets A and B
        // steps between; B is not the target, so the result is 0 and the shot flies on through B.
        // With no current target, B would stop it.
        Entity const Target = PSNpc(Shooter).GetCurrentTarget();
        return !Target.GetInstance() || a_Other == Target ? 1 : 0;
    }

    std::intptr_t OnIntersect_Base(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return IntersectBase(Call.Self, Call.Other);
    }

    std::intptr_t OnIntersect_Arrow(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return IntersectBase(Call.Self, Call.Other) != 0 ? 1 : 0;
    }

    std::intptr_t OnIntersect_Magic(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Areas are settled before IntersectBase, which answers 0 for a valid area and would let
        // the spell through an anti-magic one.
        PSArea const Area(Call.Other);
        if (Area.IsValid())
            return Area.HasProperty(bCString("Antimagic")) ? 1 : 0;
        if (IntersectBase(Call.Self, Call.Other) == 0)
            return 0;
        // While some distance remains, a wall yields 0 and a character 1; at 0 or below both yield
        // 1.
        if (PSProjectile(Call.Self).GetDistanceToImpact() > 0.0f)
            return PSNpc(Call.Other).IsValid() ? 1 : 0;
        return 1;
    }

    std::intptr_t OnHit_Base(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile Projectile(Call.Self);
        // A parried shot deals no damage but is spent all the same: Deactivate and Decay run in
        // either case.
        if (!PSCombatSystem(Call.Other).IsInParade(g_iParadeRanged, Projectile.GetVelocity()))
            PSDamage(Call.Self).DoDamage(Call.Other, Projectile.GetShooter());
        Projectile.Deactivate();
        Call.Self.Decay();
        return 1;
    }

    gCScriptRegistration const s_RegOnShoot_Base("OnShoot_Base", &OnShoot_Base, __FILE__);
    gCScriptRegistration const s_RegOnIntersect_Base("OnIntersect_Base", &OnIntersect_Base, __FILE__);
    gCScriptRegistration const s_RegOnIntersect_Magic("OnIntersect_Magic", &OnIntersect_Magic, __FILE__);
    gCScriptRegistration const s_RegOnIntersect_Arrow("OnIntersect_Arrow", &OnIntersect_Arrow, __FILE__);
    gCScriptRegistration const s_RegOnHit_Base("OnHit_Base", &OnHit_Base, __FILE__);
} // namespace
