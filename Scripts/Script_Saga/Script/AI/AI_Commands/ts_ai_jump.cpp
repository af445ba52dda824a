/*
 * Plays the flight of a jump and hands the character on to landing or falling. AI_Jump does
 * nothing when no jump is detected; otherwise its step 0 switches gravitation off, enters the jump
 * mode, installs OnJump as local callback and starts the animation, and its step 1 puts
 * gravitation back and chooses the landing. OnJump can end the flight earlier, as soon as the
 * movement reports the jump's end. Both share state through the unit's callback and exit script
 * names and through the movement's mode and gravitation, so a change to what one sets has to be
 * matched in the other.
 */
#include <cmath>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/script/ts_scriptprocessingunit.h"

// A jump the movement detected: the animation stretched over the flight,
// from standing (Begin) or running (Run), and the landing handed back to
// the routine ("ZS_Jump_End") or to falling.

namespace
{
    constexpr int   g_iJumpModeStand   = 1;
    constexpr int   g_iJumpModeJump    = 6;
    constexpr int   g_iJumpModeFall    = 15;
    constexpr float g_fJumpSlowSpeed   = 10.0f;
    constexpr float g_fJumpSideDegrees = 60.0f;

    // Works on its own copy, so the caller's vector keeps its height.
    bCVector JumpFlat(bCVector a_vecVector)
    {
        a_vecVector.SetY(0.0f);
        return a_vecVector;
    }

    // A jump from standing or sideways begins from the stand.
    bool JumpIsFromStanding(Entity const & a_Self, int a_iModeBefore)
    {
        if (a_iModeBefore == g_iJumpModeStand)
            return true;
        // Only horizontal speed counts: a velocity of (3, 50, 4) flattens to a speed of 5, which
        // is below 10 and so counts as standing. This return also keeps fSpeed from being zero in
        // the division below.
        bCVector const vecVelocity = JumpFlat(a_Self.GetVelocity());
        float const    fSpeed      = std::sqrt(vecVelocity.GetSquareMagnitude());
        if (fSpeed < g_fJumpSlowSpeed)
            return true;
        auto const *   pGeometry  = a_Self.GetInstance() ? a_Self.GetInstance()->QueryGeometryEntity() : nullptr;
        bCVector const vecForward = JumpFlat(pGeometry ? pGeometry->GetWorldMatrix().GetZAxis() : bCVector(0.0f));
        float const    fForward   = std::sqrt(vecForward.GetSquareMagnitude());
        // Without geometry, or with a forward axis pointing straight up, there is no direction to
        // compare with, and the division would be by zero.
        if (fForward <= 0.0f)
            return true;
        // The cosine falls as the angle grows, so "less than" means "more than 60 degrees off".
        // Moving 90 degrees sideways gives 0, below 0.5, and begins from the stand; 45 degrees
        // gives about 0.71 and keeps the run.
        float const fCos = vecVelocity.GetDotProduct(vecForward) / (fSpeed * fForward);
        return fCos < std::cos(g_fJumpSideDegrees * 3.14159265f / 180.0f);
    }

    TSBool AI_Jump(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Jump>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const        Self = pArgs->Self;
        PSCharacterMovement Movement(Self);
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Leaves before anything is changed, so there is no gravitation or mode to put back.
            if (Movement.DetectJumpMode(0) == 0)
                return TSTrue;
            PSRoutine(Self).SetAniState(gEAniState_Stand, gEAniState_Dummy0);
            Movement.EnableGravitation(false);
            // Has to be read before the jump mode is set, or JumpIsFromStanding would be given 6
            // and its test for mode 1 could not succeed.
            int const iModeBefore = Movement.GetMovementMode();
            Movement.SetMovementMode(g_iJumpModeJump);
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString("OnJump"));
            bCString const & strPhase = JumpIsFromStanding(Self, iModeBefore) ? g_strPhase_Begin : g_strPhase_Run;
            // A flight of no time cannot be stretched over: played at its
            // own speed.
            float const fFlight = Movement.GetLastJTRJumpFlightDuration();
            bool const  bFit    = fFlight > 0.0f;
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(g_strAction_Jump, 0, 0, strPhase, 1, false, 0, 30, false),
                          false, bFit ? fFlight : 1.0f, false, bFit))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (a_pUnit)
            {
                a_pUnit->AISetLocalCallback(bCString("NULL"));
                a_pUnit->AISetExitScript(bCString("NULL"));
            }
            Movement.EnableGravitation(true);
            // Step 1 can be reached with the animation over but the target not, for instance when
            // the jump ends above lower ground; then mode 15 takes over instead of the landing
            // state.
            if (Movement.HasReachedJumpEnd())
                PSRoutine(Self).AISetState(bCString("ZS_Jump_End"));
            else
                Movement.SetMovementMode(g_iJumpModeFall);
        }
        return TSTrue;
    }

    TSBool OnJump(gCScriptProcessingUnit * a_pUnit)
    {
        if (!a_pUnit)
            return TSTrue;
        Entity const        Self(a_pUnit->GetSelfEntity());
        PSCharacterMovement Movement(Self);
        if (!Movement.HasReachedJumpEnd())
            return TSTrue;
        a_pUnit->AISetExitScript(bCString("NULL"));
        // Put back here as well, so that this path does not depend on step 1 of AI_Jump being
        // reached.
        Movement.EnableGravitation(true);
        PSRoutine Routine(Self);
        Routine.AIFullStop();
        Routine.AISetState(bCString("ZS_Jump_End"));
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_Reg_AI_Jump("_AI_Jump", &AI_Jump, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnJump("OnJump", &OnJump, __FILE__);
} // namespace
