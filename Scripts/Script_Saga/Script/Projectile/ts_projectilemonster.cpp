/*
 * Runs a throw as a cycle of scripts that hand over through the thrower's right hand. The reload
 * weight is 100 while the hand holds no throwable and the reload puts one there; the shoot weight
 * can then rise to 100, and the shot spawns a separate projectile from the held item's template
 * and discards the held one. The hit script later ends that projectile. Weight and shot share the
 * helpers for start point and power, so both reckon with the same throw.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"

// The throwing monster: it takes one of eight household items into its
// right hand and throws it at its target, harder the farther the target
// stands beyond its throw range; without a ballistic solution it throws
// straight at the target, and its fight AI gives such a throw no weight.

namespace
{
    constexpr float g_fThrowRange  = 700.0f;
    constexpr float g_fThrowOffset = 100.0f;

    // The reload draws its index with a literal 8, so that number and the length of this table
    // have to change together.
    char const * const g_arrThrownItems[8] = {"It_Projectile_Apple", "It_Projectile_Bottle", "It_Projectile_Cup",
                                              "It_Projectile_Wine",  "It_Projectile_Bone",   "It_Projectile_Hammer",
                                              "It_Projectile_Book",  "It_Projectile_Fish"};

    // Tells the two weights apart: the use type decides, not the table of names, so another magic
    // ammo stack in the right hand counts as well. A negative stack index means an empty hand and
    // is ruled out before GetUseType sees it.
    bool HoldsThrowable(Entity const & a_Self)
    {
        PSInventory const Inventory(a_Self);
        int const         iStack = Inventory.GetRightHoldStack();
        return iStack >= 0 && Inventory.GetUseType(iStack) == gEItemUseType_MagicAmmo;
    }

    // The throw's start: 100 up and 100 along the thrower's forward axis.
    bCVector ThrowStart(Entity const & a_Self)
    {
        // Example: a thrower at the origin facing along +Z starts the throw at (0, 100, 100). The
        // height is added along the world's Y axis, whatever the thrower's tilt.
        bCMatrix const matPose = a_Self.GetPose();
        return matPose.GetTranslation() + bCVector(0.0f, g_fThrowOffset, 0.0f) +
               g_RangedNormalized(matPose.GetZAxis(), bCVector(0.0f, 0.0f, 1.0f)) * g_fThrowOffset;
    }

    // The factor runs from 1 to 2. Up to 700 it is 1; at 1050 it is 1 + 350 / 700 = 1.5; from 1400
    // on the clamp holds it at 2.
    float ThrowPower(Entity const & a_Self, Entity const & a_Target)
    {
        float const fDistance = a_Self.GetDistanceTo(a_Target);
        return 1.0f + std::clamp((fDistance - g_fThrowRange) / g_fThrowRange, 0.0f, 1.0f);
    }

    std::intptr_t OnGetFAIWeightGnomeReload(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        // The counterpart of the shoot weight, which is 0 in just the case where this one is 100,
        // so the two do not compete.
        return HoldsThrowable(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self) ? 0 : 100;
    }

    std::intptr_t OnReloadGnomeProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory  Inventory(Call.Self);
        int const    iItem  = Entity::GetRandomNumber(8);
        // AssureItems yields the stack to hold, so the item need not be in the inventory
        // beforehand.
        int const    iStack = Inventory.AssureItems(Template(bCString(g_arrThrownItems[iItem])), 1, gEStackType_Hidden);
        Inventory.HoldRightStack(iStack);
        return 1;
    }

    std::intptr_t OnGetFAIWeightGnomeShoot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!HoldsThrowable(Call.Self))
            return 0;
        Entity const Target = PSNpc(Call.Self).GetCurrentTarget();
        if (!Target.GetInstance())
            return 0;
        // Only the success of the aim counts here; the direction itself is dropped and worked out
        // again by the shot.
        bCVector           vecDirection(0.0f);
        PSProjectile const Held(PSInventory(Call.Self).GetRightHandItem());
        // The item is still in the hand, so the start point is passed in explicitly. The precision
        // is a fixed 1.0, while the shot takes it from its move arguments.
        return Held.GetShootDirectionFrom(ThrowStart(Call.Self), Target, ThrowPower(Call.Self, Target), 1.0f,
                                          vecDirection)
                   ? 100
                   : 0;
    }

    std::intptr_t OnShootGnomeProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        // The script argument carries a pointer to the move's shoot arguments; a null one ends the
        // script before anything is spawned or dropped.
        auto const * pShot = reinterpret_cast<gSCombatMoveShootArgs const *>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pShot)
            return 0;
        PSInventory  Inventory(Call.Self);
        int const    iStack = Inventory.GetRightHoldStack();
        Entity const Target = PSNpc(Call.Self).GetCurrentTarget();
        // These exits and the one after the spawn leave the held item in place, so a failed throw
        // costs no ammunition.
        if (iStack < 0 || !Target.GetInstance())
            return 0;
        float const    fPower   = ThrowPower(Call.Self, Target);
        bCVector const vecStart = ThrowStart(Call.Self);
        bCMatrix       matStart = Call.Self.GetPose();
        matStart.ModifyTranslation(vecStart);
        // Spawned at the start point first, because GetShootDirection is asked on the projectile
        // itself and has no start argument.
        Entity Thrown = Entity::Spawn(Inventory.GetTemplateItem(iStack), matStart);
        if (!Thrown.GetInstance())
            return 0;
        PSProjectile Projectile(Thrown);
        bCVector     vecDirection(0.0f);
        // The fallback aims from the start point at the target's position and ignores the drop in
        // flight.
        if (!Projectile.GetShootDirection(Target, fPower, pShot->m_fPrecision, vecDirection))
            vecDirection = g_RangedNormalized(Target.GetPosition() - vecStart, matStart.GetZAxis());
        Thrown.MoveTo(g_RangedLookAlong(matStart, bCVector(0.0f, 1.0f, 0.0f), vecDirection, vecStart));
        // The start velocity is scaled after the aim, which received the power as its own
        // argument, and before Shoot releases the projectile. At a distance of 1050 it becomes 1.5
        // times its former value.
        Projectile.SetStartVelocity(Projectile.GetStartVelocity() * fPower);
        Projectile.Shoot(Call.Self);
        // The flying projectile is an entity of its own, so the held item has to go; afterwards
        // the reload weight can rise to 100 again.
        Entity Dropped = Inventory.DropRightHoldItem();
        Dropped.Decay();
        return 1;
    }

    std::intptr_t OnGnomeProjectileHit(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iHit)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile Projectile(Call.Self);
        // Has to come first: the effect's pose below is read from the projectile's position.
        Projectile.MoveToPointOfImpact(a_iHit, false);
        bCMatrix matEffect = Call.Self.GetPose();
        // Only the translation changes, so the effect keeps the projectile's rotation. With a
        // normal of (0, 1, 0) it appears 50 above the impact.
        matEffect.ModifyTranslation(Call.Self.GetPosition() + Projectile.GetSurfaceNormal(a_iHit) * 50.0f);
        PSItem const Item(Call.Self);
        bCString     strMaterial;
        if (Item.IsValid())
            strMaterial = Item.GetComponent()->GetEffectMaterial();
        EffectSystem::StartEffect(bCString("eff_hit_GoboThrow_") + strMaterial, matEffect);
        // The effect has already started, so a parried throw shows it too and merely deals no
        // damage.
        if (!PSCombatSystem(Call.Other).IsInParade(8, Projectile.GetVelocity()))
            PSDamage(Call.Self).DoDamage(Call.Other, Projectile.GetShooter());
        Projectile.Deactivate();
        Call.Self.Decay();
        return 1;
    }

    gCScriptRegistration const s_RegOnGetFAIWeightGnomeReload("OnGetFAIWeightGnomeReload", &OnGetFAIWeightGnomeReload,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnReloadGnomeProjectile("OnReloadGnomeProjectile", &OnReloadGnomeProjectile,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnGetFAIWeightGnomeShoot("OnGetFAIWeightGnomeShoot", &OnGetFAIWeightGnomeShoot,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnShootGnomeProjectile("OnShootGnomeProjectile", &OnShootGnomeProjectile, __FILE__);
    gCScriptRegistration const s_RegOnGnomeProjectileHit("OnGnomeProjectileHit", &OnGnomeProjectileHit, __FILE__);
} // namespace
