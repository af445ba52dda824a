/*
 * Finds the caster's equipped spell, starts the state that spell names, and launches projectiles
 * for the spell scripts. PS_Magic only sets things up, and OnTask_Magic is the task callback it
 * leaves in place for the spell's own states. g_MagicLaunch aims, places and releases a projectile
 * that the caller has already spawned. OnRateMagicTarget works on a record handed in by address.
 */
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's generic magic task: it hands over to the state the spell
// names and, while it runs, lets the characters around perceive the
// player's magic; an anti-magic zone ends it. Targets in such zones rate
// nothing. Beside it the launch that every spell projectile shares.

int g_MagicSpellStack(Entity const & a_Caster)
{
    return PSInventory(a_Caster).GetEquipSlotStack(11);
}

Template g_MagicSpell(Entity const & a_Caster)
{
    return PSInventory(a_Caster).GetTemplateItem(g_MagicSpellStack(a_Caster));
}

Template g_ProjectileTemplateOf(Entity const & a_Other)
{
    // dynamic_cast yields null when the instance is not a template entity, so the Template is then
    // built from a null pointer.
    return Template(dynamic_cast<eCTemplateEntity const *>(a_Other.GetInstance()));
}

// The projectile must be spawned but not yet shot. The player's shot goes to the point the camera
// looks at, other casters aim at their current target; if the player has no camera, the caster's
// forward axis stays the direction.
void g_MagicLaunch(Entity const & a_Caster, Entity const & a_Projectile, bCVector const & a_vecStart,
                   float a_fImpactCut, float a_fStartOffset, gSCombatMoveShootArgs const & a_Shot)
{
    PSProjectile   Projectile(a_Projectile);
    bCMatrix const matCaster  = a_Caster.GetPose();
    bCVector const vecForward = g_RangedNormalized(matCaster.GetZAxis(), bCVector(0.0f, 0.0f, 1.0f));
    bCVector       vecDirection(vecForward);
    if (a_Caster.IsPlayer())
    {
        bCVector vecCamera(0.0f);
        bCVector vecView(0.0f, 0.0f, 1.0f);
        if (g_RangedCamera(vecCamera, vecView))
        {
            // Taken before vecCamera is moved below, so the search still ends 4000 units from the
            // real camera position.
            bCVector const vecFar = vecCamera + vecView * 4000.0f;
            // A view along the plane never meets it: the camera stays.
            float const fAcross = vecView.GetDotProduct(vecForward);
            if (std::fabs(fAcross) > 1e-6f)
            {
                // The search starts on a plane 100 units ahead of the start point, so that things
                // between the camera and the caster are not hit. With the camera 300 units behind
                // the start and looking along the forward axis, fAcross is 1 and fAt is 400, which
                // puts the search start on that plane.
                bCVector const vecPlane = a_vecStart + vecForward * 100.0f;
                float const    fAt      = (vecPlane - vecCamera).GetDotProduct(vecForward) / fAcross;
                if (fAt > 0.0f && fAt < 4000.0f)
                    vecCamera = vecCamera + vecView * fAt;
            }
            bCVector const vecAim = Projectile.FindPointOfImpact(vecCamera, vecFar);
            // An impact 1000 units from the start with a cut of 120 is stored as 880.
            Projectile.SetDistanceToImpact((vecAim - a_vecStart).GetMagnitude() - a_fImpactCut);
            vecDirection = g_RangedNormalized(vecAim - a_vecStart, vecForward);
        }
    }
    else
    {
        Entity const Target = PSNpc(a_Caster).GetCurrentTarget();
        if (!Projectile.GetShootDirection(Target, a_Shot.m_fPower, a_Shot.m_fPrecision, vecDirection))
            vecDirection = g_RangedNormalized(Target.GetPosition() - a_vecStart, vecForward);
    }
    Entity Moved = a_Projectile;
    // The offset runs along the shot, not along the caster's forward axis, and the move comes
    // before Shoot so that the flight begins from there.
    Moved.MoveTo(g_RangedLookAlong(a_Projectile.GetPose(), bCVector(0.0f, 1.0f, 0.0f), vecDirection,
                                   a_vecStart + vecDirection * a_fStartOffset));
    Projectile.Shoot(a_Caster);
}

namespace
{
    // Laid over the memory behind a_iArgument, so the order and type of the four floats must not
    // change.
    struct SMagicRating
    {
        float m_fX;
        float m_fY;
        float m_fZ;
        float m_fRating;
    };

    TSBool PS_Magic(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Panelkit::Open(1);
            Panelkit::RestoreUserPageMode();
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnTask_Magic"));
            Routine.AISetState(PSCastInfo(g_MagicSpell(Self)).GetStartTask());
            return TSFalse;
        }
        return TSTrue;
    }

    // A pass that finds the player in the zone goes back to normal and broadcasts nothing; only
    // the other passes send AssessPlayer.
    TSBool OnTask_Magic(gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_AntiMagic("IsInAntiMagicZone");
        Entity const                Self = AIUnitSelf(a_pUnit);
        if (s_AntiMagic.CallWithoutOther(Self) != 0)
            g_RangedBackToNormal(Self);
        else
            gSAIReaction().BroadcastToNPCs(Self, bCString("AssessPlayer"));
        return TSTrue;
    }

    std::intptr_t OnRateMagicTarget(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument)
    {
        auto *       pCandidate = reinterpret_cast<SMagicRating *>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pCandidate)
            return 0;
        // The test uses the candidate's position, not that of Self. Outside such an area the
        // rating keeps the value it came with, and the result is 1 in both cases.
        if (Call.Self.IsInAreaWithProperty(bCString("Antimagic"),
                                           bCVector(pCandidate->m_fX, pCandidate->m_fY, pCandidate->m_fZ)))
            pCandidate->m_fRating = 0.0f;
        return 1;
    }

    gCScriptRegistration const           s_RegOnRateMagicTarget("OnRateMagicTarget", &OnRateMagicTarget, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTask_Magic("OnTask_Magic", &OnTask_Magic, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Magic("PS_Magic", &PS_Magic, __FILE__);
} // namespace
