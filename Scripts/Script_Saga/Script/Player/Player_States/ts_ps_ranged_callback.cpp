/*
 * Works out where an archer aims, turns that into elevations for the combat moves, and sends the
 * ammunition off. Reload and shot meet in the right hand: the reload moves the stack of the
 * ammunition slot there, OnRangedShoot spawns a projectile from it, and the reload weights check
 * whether it is still there. The callbacks are reached by name and get their record as an integer
 * that is cast to a pointer. The player's direction comes from the camera, that of others from
 * PSProjectile::GetShootDirection, and g_RangedElevation converts either into degrees.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_psstrip.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/ts_combatmove.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The callbacks of the ranged combat moves, for every archer: speed
// factors, the shot itself, the reload, the elevation of aim and shot and
// the fight AI's weights. The player aims by the camera; others ask the
// projectile's flight path for a direction to their target.

float g_RangedElevation(bCVector const & a_vecDirection)
{
    // A level direction (y = 0) gives 90 - 90 = 0, y = 0.5 gives 90 - 60 = 30, and straight up
    // gives 90, which is cut to 80. The vector must have length 1, since a longer one would read
    // as too steep.
    float const fDot     = std::clamp(a_vecDirection.GetY(), -1.0f, 1.0f);
    float const fDegrees = 90.0f - std::acos(fDot) * (180.0f / 3.14159265358979f);
    return std::clamp(fDegrees, -80.0f, 80.0f);
}

bCVector g_RangedNormalized(bCVector const & a_vecValue, bCVector const & a_vecFallback)
{
    float const fSquare = a_vecValue.GetSquareMagnitude();
    // The negated comparison also catches NaN, for which every comparison is false. The second
    // test catches an infinite square, which components beyond about 1.8e19 already produce in a
    // float. The fallback is returned as given, without being normalised.
    if (!(fSquare > 0.0f) || !std::isfinite(fSquare))
        return a_vecFallback;
    return a_vecValue * (1.0f / std::sqrt(fSquare));
}

bool g_RangedCamera(bCVector & a_vecPosition, bCVector & a_vecView)
{
    bCMatrix matCamera;
    // Without a camera both outputs stay untouched, so callers keep the values they started with.
    if (!Entity::GetCameraPose(matCamera))
        return false;
    a_vecPosition = matCamera.GetTranslation();
    a_vecView     = g_RangedNormalized(matCamera.GetZAxis(), bCVector(0.0f, 0.0f, 1.0f));
    return true;
}

bCMatrix g_RangedLookAlong(bCMatrix const & a_matPose, bCVector const & a_vecUp, bCVector const & a_vecDirection,
                           bCVector const & a_vecTranslation)
{
    // The direction is fixed first and the other axes are built around it, so z is exact while
    // a_vecUp only sets the roll. With up (0, 1, 0) and direction (0, 0, 1), x becomes (1, 0, 0)
    // and y becomes (0, 1, 0).
    bCVector const vecZ      = g_RangedNormalized(a_vecDirection, a_matPose.GetZAxis());
    bCVector const vecX      = g_RangedNormalized(bCVector::CrossProduct(a_vecUp, vecZ), a_matPose.GetXAxis());
    bCVector const vecY      = g_RangedNormalized(bCVector::CrossProduct(vecZ, vecX), a_matPose.GetYAxis());
    // Starting from a copy keeps whatever the pose holds besides the three axes and the
    // translation.
    bCMatrix       matResult = a_matPose;
    matResult.AccessXAxis()  = vecX;
    matResult.AccessYAxis()  = vecY;
    matResult.AccessZAxis()  = vecZ;
    matResult.ModifyTranslation(a_vecTranslation);
    return matResult;
}

namespace
{
    // Used by PlayerAimDirection and by OnRangedShoot alike, so that the angle shown and the shot
    // itself refer to the same far point on the view line.
    constexpr float g_fRangedAimDistance = 4000.0f;
    constexpr float g_fRangedAimHeight   = 150.0f;
    constexpr float g_fRangedAimRate     = 3.3333333f;

    // The cast is unchecked: T must be the record that the caller of the particular script passes.
    // A zero argument becomes a null pointer, which the callbacks test before use.
    template <typename T> T * RangedRecord(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<T *>(a_iArgument);
    }

    // The player's aim: from the point 150 above his origin (in his frame)
    // towards the point 4000 along the camera's view.
    bool PlayerAimDirection(Entity const & a_Self, bCVector & a_vecDirection)
    {
        bCVector vecCamera(0.0f);
        bCVector vecView(0.0f, 0.0f, 1.0f);
        if (!g_RangedCamera(vecCamera, vecView))
            return false;
        bCMatrix const matPose   = a_Self.GetPose();
        bCVector const vecOrigin = matPose.GetTranslation() + matPose.GetYAxis() * g_fRangedAimHeight;
        // Subtracting the origin makes the aim meet the view line at the far point instead of
        // running parallel to it. With the player at (0, 0, 0), the camera at (0, 200, -300) and a
        // view along z, the far point is (0, 200, 3700), the difference to (0, 150, 0) is (0, 50,
        // 3700), and the elevation is about 0.8 degrees.
        a_vecDirection = g_RangedNormalized(vecCamera + vecView * g_fRangedAimDistance - vecOrigin, matPose.GetZAxis());
        return true;
    }

    // Another archer's direction from the loaded ammunition to its target.
    bool ArcherAimDirection(Entity const & a_Self, float a_fPower, bCVector & a_vecDirection)
    {
        Entity const Ammo = PSInventory(a_Self).GetRightHandItem();
        PSProjectile Projectile(Ammo);
        // This changes the piece in the hand itself. OnRangedShoot does the same to the spawned
        // projectile, so both ask for a direction under the same condition.
        Projectile.SetVelocityLoss(0.0f);
        // The precision is fixed at 1 here, while the shot passes the one in its record; the
        // direction found for aiming can therefore differ from the one flown.
        return Projectile.GetShootDirection(PSNpc(a_Self).GetCurrentTarget(), a_fPower, 1.0f, a_vecDirection);
    }

    bool RightHandHolds(Entity const & a_Self, gEItemUseType a_enuUseType)
    {
        PSInventory const Inventory(a_Self);
        int const         iStack = Inventory.GetRightHoldStack();
        return iStack >= 0 && Inventory.GetUseType(iStack) == a_enuUseType;
    }

    std::intptr_t OnBowGetSpeedFactor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // A skill value of 7 gives a factor of 70.
        return 10 * PSSkills(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).GetCombatBow();
    }

    std::intptr_t OnCrossBowGetSpeedFactor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        return 10 * PSSkills(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).GetCombatCrossBow();
    }

    std::intptr_t OnRangedShoot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                std::intptr_t a_iArgument)
    {
        auto const * pShot = RangedRecord<gSCombatMoveShootArgs const>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pShot)
            return 0;
        Entity const Self = Call.Self;
        PSInventory  Inventory(Self);
        Entity const Weapon  = Inventory.GetLeftHandItem();
        Entity const Ammo    = Inventory.GetRightHandItem();
        int const    iStack  = Inventory.GetRightHoldStack();
        // Read before the held piece is dropped further down, because the drop may change the
        // stack; the value decides at the end whether to equip it again.
        int const    iAmount = Inventory.GetAmount(iStack);
        if (!Ammo.GetInstance() || iStack < 0)
            return 0;
        bCMatrix const matPose = Ammo.GetPose();
        // What flies is a new entity made from the stack's template, placed exactly where the held
        // piece is. The held piece is dropped and decays after the shot.
        Entity const   Shot    = Entity::Spawn(Inventory.GetTemplateItem(iStack), matPose);
        if (!Shot.GetInstance())
            return 0;
        PSStrip(Shot).PropertyEnabled = TSFalse;
        // Power slows or speeds up arrows only: at 0.5 an arrow starts with half its velocity,
        // while other ammunition keeps the factor 1.
        float const fFactor           = PSItem(Shot).GetUseType() == gEItemUseType_Arrow ? pShot->m_fPower : 1.0f;

        PSProjectile   Projectile(Shot);
        bCVector const vecStart  = matPose.GetTranslation();
        bCVector       vecTarget = vecStart + matPose.GetZAxis();
        // The ammunition's own forward axis remains the direction if the player has no camera.
        bCVector       vecDirection(matPose.GetZAxis());
        if (Self.IsPlayer())
        {
            bCVector vecCamera(0.0f);
            bCVector vecView(0.0f, 0.0f, 1.0f);
            if (g_RangedCamera(vecCamera, vecView))
            {
                vecTarget           = vecCamera + vecView * g_fRangedAimDistance;
                Entity const Target = Focus::GetFocusEntity();
                // Without gravity the shot flies straight, so it can aim at the first impact along
                // the view line. With gravity and a focused entity, the point on the view line at
                // that entity's depth is taken: camera at the origin, view along z and target at
                // (30, 10, 500) give (0, 0, 500). Its sideways offset is ignored, so the player
                // still has to point at it. Otherwise the far point stays.
                if (Projectile.GetGravity() == 0.0f)
                    vecTarget = Projectile.FindPointOfImpact(vecCamera, vecTarget);
                else if (Target.GetInstance())
                    vecTarget = vecCamera + vecView * (Target.GetPosition() - vecCamera).GetDotProduct(vecView);
                // Measured from the ammunition, not from the camera, so that the path leads from
                // the hand to the chosen point.
                vecDirection = g_RangedNormalized(vecTarget - vecStart, matPose.GetZAxis());
            }
        }
        else
        {
            Projectile.SetVelocityLoss(0.0f);
            Entity const Target = PSNpc(Self).GetCurrentTarget();
            // If no flight path to the target is found, the shot goes straight at its position.
            if (!Projectile.GetShootDirection(Target, pShot->m_fPower, pShot->m_fPrecision, vecDirection))
                vecDirection = g_RangedNormalized(Target.GetPosition() - vecStart, matPose.GetZAxis());
        }
        // Applied after the direction was found, since GetShootDirection receives the power as an
        // argument of its own.
        Projectile.SetStartVelocity(Projectile.GetStartVelocity() * fFactor);
        Projectile.SetGravity(Projectile.GetGravity());
        Projectile.SetVelocityLoss(Projectile.GetVelocityLoss());

        Entity Moved = Shot;
        // The ammunition's own up axis sets the roll, and the position stays that of the held
        // piece; only the heading changes.
        Moved.MoveTo(g_RangedLookAlong(matPose, matPose.GetYAxis(), vecDirection, vecStart));

        PSDamage Damage(Shot);
        Damage.SetDamageAmount(PSDamage(Weapon).GetDamageAmount());
        Damage.SetDamageBonus(0);
        // Power 0.5 gives a multiplier of 1 and power 1 gives 1.5. Unlike the start velocity, this
        // applies to every kind of ammunition.
        Damage.SetDamageMultiplier(pShot->m_fPower + 0.5f);

        // Velocity, pose and damage are all set by now, so the projectile starts with its final
        // values.
        Projectile.Shoot(Self);
        Entity Dropped = Inventory.DropRightHoldItem();
        Dropped.Decay();
        // An amount of 1 was the last piece, which leaves nothing to equip again.
        if (iAmount > 1)
            Inventory.EquipStack(iStack);
        return 1;
    }

    // The script's name does not select arrow behaviour: OnRangedShoot goes by the use type of the
    // spawned item.
    std::intptr_t OnRangedShootArrow(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iArgument)
    {
        return OnRangedShoot(a_pUnit, a_pSelf, a_pOther, a_iArgument) != 0 ? 1 : 0;
    }

    std::intptr_t OnRangedShootBolt(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument)
    {
        return OnRangedShoot(a_pUnit, a_pSelf, a_pOther, a_iArgument) != 0 ? 1 : 0;
    }

    std::intptr_t OnRangedReload(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        PSInventory Inventory(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
        // Takes whatever stack the ammunition slot holds, without comparing its use type, and puts
        // it where OnRangedShoot looks for it.
        Inventory.HoldRightStack(Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo));
        return 1;
    }

    // Archers other than the player never run out: they get one piece of
    // the ammunition in a hidden stack before each reload.
    TSI32 ReloadWith(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, char const * a_pcAmmo)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.IsPlayer())
        {
            PSInventory Inventory(Call.Self);
            // Must happen before OnRangedReload, which reads nothing but the ammunition slot.
            Inventory.EquipStack(Inventory.AssureItems(Template(bCString(a_pcAmmo)), 1, gEStackType_Hidden));
        }
        return OnRangedReload(a_pUnit, a_pSelf, a_pOther, 0);
    }

    std::intptr_t OnRangedReloadArrow(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ReloadWith(a_pUnit, a_pSelf, a_pOther, "It_Arrow");
    }

    std::intptr_t OnRangedReloadBolt(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ReloadWith(a_pUnit, a_pSelf, a_pOther, "It_Bolt");
    }

    std::intptr_t OnGetRangedFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Modes that are not listed count as worth focusing and give 3.
        switch (static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(Call.Self).PropertyAIMode)))
        {
        case gEAIMode_None:
            // Without an AI mode the target is normally skipped; being frozen is the exception.
            return PSNpc(Call.Self).IsFrozen() ? 3 : 0;
        case gEAIMode_Sender:
        case gEAIMode_Down:
        case gEAIMode_Dead:
            return 0;
        default:
            return 3;
        }
    }

    std::intptr_t OnGetFAIWeightReloadArrow(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        // A reload gets full weight only while no arrow is in the right hand, so a loaded archer
        // does not choose it.
        return RightHandHolds(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEItemUseType_Arrow) ? 0 : 100;
    }

    std::intptr_t OnGetFAIWeightReloadBolt(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        return RightHandHolds(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEItemUseType_Bolt) ? 0 : 100;
    }

    std::intptr_t OnGetFAIWeightRangedShoot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iArgument)
    {
        auto const * pCombo = RangedRecord<gSComboDataRanged const>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pCombo)
            return 0;
        bCVector vecDirection(0.0f);
        if (!ArcherAimDirection(Call.Self, pCombo->m_fShootPower, vecDirection))
            return 0;
        // The shot is chosen only when the current aim is within one degree of the needed
        // elevation: 12.4 against 11.6 gives 100, 14 against 11.6 gives 0. OnCalcAimAngle moves
        // the aim towards that elevation over time.
        return std::fabs(g_RangedElevation(vecDirection) - pCombo->m_fAimAngle) <= 1.0f ? 100 : 0;
    }

    std::intptr_t OnCalcShootAngle(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iArgument)
    {
        auto const * pPower = RangedRecord<TSF32 const>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pPower)
            return 0;
        bCVector   vecDirection(0.0f);
        // The power matters only for archers other than the player, yet a null record ends the
        // call for both. A result of 0 can mean a level aim or that no direction was found.
        bool const bFound = Call.Self.IsPlayer() ? PlayerAimDirection(Call.Self, vecDirection)
                                                 : ArcherAimDirection(Call.Self, *pPower, vecDirection);
        // Within -80 to 80, so the cut towards zero cannot overflow.
        return bFound ? static_cast<TSI32>(g_RangedElevation(vecDirection)) : 0;
    }

    std::intptr_t OnCalcAimAngle(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iArgument)
    {
        auto *       pAim = RangedRecord<gSCombatMoveAimAngleArgs>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pAim)
            return 0;
        bCVector vecDirection(0.0f);
        if (Call.Self.IsPlayer())
        {
            // The player's angle follows the camera at once, without smoothing. If there is no
            // camera, the record keeps its previous angle.
            if (PlayerAimDirection(Call.Self, vecDirection))
                pAim->m_fAngle = g_RangedElevation(vecDirection);
            return 1;
        }
        // When no direction is found, the current angle serves as its own target, so the step
        // below changes nothing.
        float const fTarget = ArcherAimDirection(Call.Self, pAim->m_fShootPower, vecDirection)
                                  ? g_RangedElevation(vecDirection)
                                  : pAim->m_fAngle;
        // The share of the remaining difference covered in this frame: 0.03 seconds give 0.1, so
        // an aim at 0 with a target of 20 moves to 2. From 0.3 seconds on, the limit of 1 lands
        // exactly on the target instead of overshooting it.
        float const fStep   = std::min(1.0f, Entity::GetLastFrameTimeInSeconds() * g_fRangedAimRate);
        pAim->m_fAngle += (fTarget - pAim->m_fAngle) * fStep;
        return 1;
    }

    // The functions have internal linkage, so scripts elsewhere find them by these strings and not
    // by their C++ names.
    gCScriptRegistration const s_RegOnBowGetSpeedFactor("OnBowGetSpeedFactor", &OnBowGetSpeedFactor, __FILE__);
    gCScriptRegistration const s_RegOnCrossBowGetSpeedFactor("OnCrossBowGetSpeedFactor", &OnCrossBowGetSpeedFactor,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnRangedShoot("OnRangedShoot", &OnRangedShoot, __FILE__);
    gCScriptRegistration const s_RegOnRangedShootArrow("OnRangedShootArrow", &OnRangedShootArrow, __FILE__);
    gCScriptRegistration const s_RegOnRangedShootBolt("OnRangedShootBolt", &OnRangedShootBolt, __FILE__);
    gCScriptRegistration const s_RegOnRangedReload("OnRangedReload", &OnRangedReload, __FILE__);
    gCScriptRegistration const s_RegOnRangedReloadArrow("OnRangedReloadArrow", &OnRangedReloadArrow, __FILE__);
    gCScriptRegistration const s_RegOnRangedReloadBolt("OnRangedReloadBolt", &OnRangedReloadBolt, __FILE__);
    gCScriptRegistration const s_RegOnGetRangedFocusPriority("OnGetRangedFocusPriority", &OnGetRangedFocusPriority,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnGetFAIWeightReloadArrow("OnGetFAIWeightReloadArrow", &OnGetFAIWeightReloadArrow,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnGetFAIWeightReloadBolt("OnGetFAIWeightReloadBolt", &OnGetFAIWeightReloadBolt,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnGetFAIWeightRangedShoot("OnGetFAIWeightRangedShoot", &OnGetFAIWeightRangedShoot,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnCalcShootAngle("OnCalcShootAngle", &OnCalcShootAngle, __FILE__);
    gCScriptRegistration const s_RegOnCalcAimAngle("OnCalcAimAngle", &OnCalcAimAngle, __FILE__);
} // namespace
