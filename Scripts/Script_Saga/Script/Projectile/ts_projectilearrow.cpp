/*
 * Decides what becomes of an arrow when it hits something and moves it accordingly. Arrow_OnHit
 * reads bone, angle and material from the hit record, deals damage where due, and then attaches
 * the arrow, removes it, leaves it stuck or calls Arrow_Activate_Physics by name. That script ends
 * the projectile flight and hands the arrow to its rigid body with a mirrored, slowed velocity and
 * a random spin. A separate inventory function spawns and shoots an arrow along the camera's view.
 */
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstrip.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Arrows and bolts: a character's bone hit at 30 degrees or more holds the
// arrow, a flatter hit only hurts and the arrow is gone; in the world it
// sticks in soft materials and bounces off hard ones, as it does off a
// parrying character or a flat hit.

namespace
{
    constexpr float g_fArrowStickAngle = 30.0f;
    constexpr int   g_iArrowParade     = 8;
    constexpr int   g_iArrowKinematic  = 128;

    // Materials not listed count as hard, so an unknown or new number makes the arrow bounce.
    bool IsStickingMaterial(int a_iMaterial)
    {
        switch (a_iMaterial)
        {
        case 1:  // wood
        case 5:  // earth
        case 7:  // leather
        case 8:  // clay
        case 10: // flesh
        case 11: // snow
        case 13: // foliage
        case 15: // grass
        case 20: // sand
            return true;
        default:
            return false;
        }
    }

    // Random spin for one axis, centred near zero: a drawn 0 gives -5.0, 50 gives 0.0 and 75 gives
    // 2.5. The cast before the division keeps the tenths.
    float ArrowSpin()
    {
        return static_cast<float>(Entity::GetRandomNumber(100) - 50) / 10.0f;
    }

    // Turns the flying projectile into a loose body. The projectile is deactivated and AI control
    // switched off before position and velocities are set, so that neither works against the
    // physics.
    std::intptr_t Arrow_Activate_Physics(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iHit)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSProjectile Projectile(Call.Self);
        Projectile.Deactivate();
        bCVector const vecAt = Projectile.MoveToPointOfImpact(a_iHit, false);
        PSRigidBody    Body(Call.Self);
        Body.EnableControlByAI(false);
        Body.SetFlag(g_iArrowKinematic, false);
        Body.SetPhysicObjectFlag(1, false);
        Body.SetPhysicObjectFlag(2, false);
        Body.SetPosition(vecAt);
        bCVector const vecVelocity = Projectile.GetVelocity();
        // The mirroring below needs a normal of length 1; the up vector is the fallback given for
        // a normal that has no usable direction.
        bCVector const vecNormal = g_RangedNormalized(Projectile.GetSurfaceNormal(a_iHit), bCVector(0.0f, 1.0f, 0.0f));
        // A projectile at rest has no direction of its own: its pose's.
        bCVector const vecDirection = g_RangedNormalized(vecVelocity, Call.Self.GetPose().GetZAxis());
        // 1 means straight into the surface, 0 means along it; fabs makes the side the normal
        // points to irrelevant.
        float const    fHeadOn      = std::fabs(vecNormal.GetDotProduct(vecDirection));
        // A head-on hit loses 95 percent of the speed and a grazing one 50: 1 keeps 0.05, 0 keeps
        // 0.5, and 0.5 keeps 0.275.
        float const    fKept        = 1.0f - (0.95f * fHeadOn + 0.5f * (1.0f - fHeadOn));
        // Reverses the part of the velocity along the normal: (10, -10, 0) on a floor with normal
        // (0, 1, 0) becomes (10, 10, 0).
        bCVector const vecMirrored  = vecVelocity - vecNormal * (2.0f * vecVelocity.GetDotProduct(vecNormal));
        Body.SetLinearVelocity(vecMirrored * fKept);
        // Drawn in separate statements because C++ does not fix the order in which function
        // arguments are evaluated.
        float const fX = ArrowSpin();
        float const fY = ArrowSpin();
        float const fZ = ArrowSpin();
        // Head-on hits keep the full spin and grazing ones a fifth of it; at 0.5 the factor is
        // 0.6.
        Body.SetAngularVelocity(bCVector(fX, fY, fZ) * (fHeadOn + 0.2f * (1.0f - fHeadOn)));
        return 1;
    }

    // A bone index of 0 or more means a character was hit, a negative one the world. The hit
    // record in a_iHit is passed on unchanged to whatever handles the arrow next.
    std::intptr_t Arrow_OnHit(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        static gCScriptByName const s_Bounce("Arrow_Activate_Physics");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        // The strip is switched off before the branches, so it ends for stuck, bouncing and
        // removed arrows alike.
        PSStrip(Call.Self).PropertyEnabled = TSFalse;
        PSProjectile Projectile(Call.Self);
        int const    iBone     = Projectile.GetBoneIndex(a_iHit);
        float const  fAngle    = std::fabs(Projectile.GetHitAngle(a_iHit));
        int const    iMaterial = Projectile.GetMaterial(a_iHit);
        PSDamage     Damage(Call.Self);
        if (iBone >= 0)
        {
            // The parade is tested before the damage, so a parried arrow does none.
            if (PSCombatSystem(Call.Other).IsInParade(g_iArrowParade, Projectile.GetVelocity()))
            {
                s_Bounce(Call.Self, Call.Other, a_iHit);
                return 1;
            }
            Damage.SetHitBone(iBone);
            Damage.DoDamage(Call.Other, Projectile.GetShooter());
            // The limit itself counts as sticking: 30.0 attaches the arrow, 29.9 removes it. The
            // damage has been dealt by then in both cases.
            if (fAngle >= g_fArrowStickAngle)
                Projectile.AttachToBone(Call.Other, a_iHit);
            else
                Call.Self.Kill();
            return 1;
        }
        // A flat hit or a hit on an item bounces without dealing damage, unlike the bounce off a
        // hard material further down.
        if (fAngle < g_fArrowStickAngle || PSItem(Call.Other).IsValid())
        {
            s_Bounce(Call.Self, Call.Other, a_iHit);
            return 1;
        }
        Damage.SetHitBone(iBone);
        Damage.DoDamage(Call.Other, Projectile.GetShooter());
        if (IsStickingMaterial(iMaterial))
        {
            Projectile.Deactivate();
            Projectile.MoveToPointOfImpact(a_iHit, true);
        }
        else
            s_Bounce(Call.Self, Call.Other, a_iHit);
        return 1;
    }

    // A test of the player's shot: an arrow 150 above him and 30 along the
    // camera's view, looking along it, shot by him.
    TSBool InventoryUse_Player_ShootTest(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        // An empty stack or arguments of another type give a null pointer, which leaves the
        // shooter without an instance and ends the function below.
        auto *       pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        Entity const Shooter(pArgs ? pArgs->SelfProxy.GetEntity() : nullptr);
        if (!Shooter.GetInstance())
            return TSTrue;
        bCVector vecCamera(0.0f);
        bCVector vecView(0.0f, 0.0f, 1.0f);
        g_RangedCamera(vecCamera, vecView);
        // With the shooter at the origin and the view along (0, 0, 1), the arrow starts at (0,
        // 150, 30).
        bCMatrix     matPose = g_RangedLookAlong(bCMatrix::GetIdentity(), bCVector(0.0f, 1.0f, 0.0f), vecView,
                                                 Shooter.GetPosition() + bCVector(0.0f, 150.0f, 0.0f) + vecView * 30.0f);
        Entity const Arrow   = Entity::Spawn(Template(bCString("It_Arrow")), matPose);
        PSProjectile(Arrow).Shoot(Shooter);
        PSRoutine Routine(Shooter);
        // Setting the current task again as the state lets the shooter go on with what he was
        // doing before.
        if (Routine.IsValid())
            Routine.AISetState(bCString(Routine.PropertyCurrentTask));
        return TSTrue;
    }

    // Registered as an AI function, while the two arrow scripts are plain ones; Arrow_OnHit finds
    // the bounce script by the name given here.
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_ShootTest("InventoryUse_Player_ShootTest",
                                                                            &InventoryUse_Player_ShootTest, __FILE__);
    gCScriptRegistration const s_RegArrow_Activate_Physics("Arrow_Activate_Physics", &Arrow_Activate_Physics, __FILE__);
    gCScriptRegistration const s_RegArrow_OnHit("Arrow_OnHit", &Arrow_OnHit, __FILE__);
} // namespace
