/*
 * Undoes, in one pass, the states that can keep the player from moving or being seen properly:
 * health, AI mode, movement locks, animation, physics control and camera. The routine is restarted
 * last, once the rest is in place.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The debug keys put the player back on his feet with this: whole again,
// in his routine, running, with his own camera.

namespace
{
    constexpr int g_iResetModeRun = 4;

    std::intptr_t OnResetPlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity &     Self = Call.Self;
        Self.EnableCollision(true);
        PSSkills Skills(Self);
        // SetToMax picks the maximum itself, so the 0 is not the resulting value; the same holds
        // for the next call.
        Skills.SetHitPoints(0, gESkillModifier_SetToMax);
        Skills.Modify(gESkill_Atrib_MP, 0, gESkillModifier_SetToMax);
        ChangeAIMode(Self, gEAIMode_Routine);
        PSCharacterMovement Movement(Self);
        Movement.SetForceGroundAlignment(false);
        Movement.DisableRotation(false);
        Movement.DisableTranslation(false);
        Movement.SetMovementMode(g_iResetModeRun);
        PSAnimation(Self).Reactivate();
        PSNavigation(Self).SetDCCEnabled(true);
        Self.EnableCollision(true);
        Self.SetRigidBodyControlledByAI(false);
        // A fixed camera is ended before the target and the normal camera are set below.
        if (Self.IsFixCamActive())
            Self.StopFixCam();
        Self.SetCameraTarget(Self, false, bCVector(0.0f), false, None, -1);
        Self.SetCurrentCameraByName(bCString("cam_normal"));
        PSRoutine Routine(Self);
        // The routine is named before it is continued, so AIContinueRoutine resumes Rtn_Player and
        // not whatever routine was set before.
        Routine.SetRoutine(bCString("Rtn_Player"));
        Routine.AIContinueRoutine();
        return 1;
    }

    gCScriptRegistration const s_RegOnResetPlayer("OnResetPlayer", &OnResetPlayer, __FILE__);
} // namespace
