/*
 * Runs conjured creatures as small state machines on the AI routine. A Rtn_ script starts the
 * first state by name, that state prepares the creature and switches to a _Loop state, and the
 * loop finishes on each pass and is started again until the task time passes a limit. Whatever
 * must outlive a pass is therefore kept in the routine's properties, not in locals. Callbacks work
 * beside the states, and each ending goes through ConjuredDecay, which parks the creature in an
 * idle state.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The AI states of the conjured creatures: the illusion dances and draws
// the characters near it for 60 s; the inferno burns the characters
// within 500 cm for 5 s, striking them in turn, each once a second; the
// light floats above the player, below his ceiling, until its time is up,
// the player is transformed or it meets an anti-magic area. Ending, each
// decays in "ZS_Decay".

namespace
{
    // Compared with the task time by a strict greater-than, so at exactly 60.0 s the illusion goes
    // on and the first pass after that ends it.
    constexpr float g_fIllusionSeconds = 60.0f;
    constexpr float g_fInfernoSeconds  = 5.0f;
    // Inclusive: a character at exactly 500 is still struck.
    constexpr float g_fInfernoReach    = 500.0f;
    // A whole number because it is stored in the routine's integer task position; the loop turns
    // it back into a float to compare it.
    constexpr int   g_iLightSeconds    = 180;

    void ConjuredStart(Entity const & a_Self, gEAIMode a_enuMode, char const * a_pcTask)
    {
        StartAIState(a_Self, None, a_enuMode, bCString(a_pcTask));
    }

    // Decay alone would leave the current state running. Switching to the idle state as well keeps
    // a loop from coming round again and repeating its end effect or its strikes.
    void ConjuredDecay(Entity const & a_Self)
    {
        Entity Self = a_Self;
        Self.Decay();
        ConjuredStart(a_Self, gEAIMode_None, "ZS_Decay");
    }

    // --- illusion ---
    std::intptr_t Rtn_Illusion(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        ConjuredStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEAIMode_Sender, "ZS_Illusion");
        return 1;
    }

    // Two steps around a one-second wait. If the wait does not finish within the call the state
    // yields, and on resuming it skips step 0 and goes on with step 1, so effect and dance are
    // started once.
    TSBool ZS_Illusion(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            Self.EnableRendering(true);
            EffectSystem::StartEffect(bCString("eff_magic_illusion_target_appear_01"), Self);
            Self.StartPlayAni(Self.GetAni(bCString("Dance"), g_strPhase_Loop, 1, false, 0, 30), -1, false, 1.0f, true,
                              0);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Sent once, before the callback is installed and the loop entered, so the characters
            // hear of the beginning ahead of the repeated AssessIllusion messages from OnIllusion.
            gSAIReaction().BroadcastToNPCs(Self, bCString("AssessIllusionBegin"));
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnIllusion"));
            Routine.AISetState(bCString("ZS_Illusion_Loop"));
        }
        return TSTrue;
    }

    // Repeats the message on every call, so that characters who were not reached by the first
    // broadcast can still react while the illusion lasts.
    TSBool OnIllusion(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction().BroadcastToNPCs(AIUnitSelf(a_pUnit), bCString("AssessIllusion"));
        return TSTrue;
    }

    // Needs no steps: each pass only compares the time and finishes, and the state is then started
    // again.
    TSBool ZS_Illusion_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (PSRoutine(Self).GetTaskTime() > g_fIllusionSeconds)
        {
            // Announced before the switch, because ZS_DestroyIllusion sends no message of its own.
            gSAIReaction().BroadcastToNPCs(Self, bCString("AssessIllusionEnd"));
            ConjuredStart(Self, gEAIMode_None, "ZS_DestroyIllusion");
        }
        return TSTrue;
    }

    TSBool ZS_DestroyIllusion(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Navigation and collision are switched off before the decay begins, so the vanishing
            // illusion no longer stands in anyone's way.
            PSNavigation(Self).SetDCCEnabled(false);
            Self.EnableCollision(false);
            PSRigidBody(Self).EnableControlByAI(true);
            // Started at the pose, not on the entity as the appearing effect is, because the
            // entity itself is about to decay.
            EffectSystem::StartEffect(bCString("eff_magic_illusion_target_end_01"), Self.GetPose());
            ConjuredDecay(Self);
            return TSFalse;
        }
        return TSTrue;
    }

    // --- inferno ---
    std::intptr_t Rtn_Inferno(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        ConjuredStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEAIMode_Sender, "ZS_Inferno");
        return 1;
    }

    // Nothing here waits, so the loop can begin striking while the opening animation still plays.
    TSBool ZS_Inferno(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        Self.EnableRendering(true);
        Self.StartPlayAni(Self.GetAni(bCString("Inferno"), g_strPhase_Begin, 1, false, 0, 30), 1, false, 1.0f, true, 0);
        PSRoutine(Self).AISetState(bCString("ZS_Inferno_Loop"));
        return TSTrue;
    }

    // Every victim once a second: with n of them the inferno strikes one
    // every 1000 / n ms (whole milliseconds), in turn; with none it waits
    // the full second.
    TSBool ZS_Inferno_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_InParty("IsInPlayerParty");
        Entity                      Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            // The loop spends most of its time waiting, so the time limit is watched by this
            // callback instead of by the loop itself.
            Routine.AISetLocalCallback(bCString("OnInferno_Loop"));
            Entity const        Player = Entity::GetPlayer();
            std::vector<Entity> arrVictims;
            for (Entity const & Npc : Entity::GetNPCs())
                if (Npc != Self && Npc != Player && s_InParty.CallWithoutOther(Npc) == 0 &&
                    PSNavigation::IsValidFor(Npc) && Self.GetDistanceTo(Npc) <= g_fInfernoReach)
                    arrVictims.push_back(Npc);
            // Stands when nobody is in reach: the surroundings are looked at again after a full
            // second.
            TSI32 iWait = 1000;
            if (!arrVictims.empty())
            {
                TSI32 const iCount    = static_cast<TSI32>(arrVictims.size());
                TSI32 const iPosition = Routine.PropertyStatePosition;
                // Wraps the running position into the list, also for a negative one. With 3
                // victims, position 7 gives 1, and position -1 gives (-1 + 3) % 3 = 2.
                TSI32 const iVictim   = ((iPosition % iCount) + iCount) % iCount;
                PSDamage(Self).DoDamage(arrVictims[static_cast<std::size_t>(iVictim)], Player);
                // Kept in the routine because locals are lost when the state restarts. It indexes
                // a list rebuilt on each pass, so a character entering or leaving the reach shifts
                // whose turn comes next.
                Routine.PropertyStatePosition = iPosition + 1;
                // Never divides by zero, as the list is not empty here. Three victims give 333 ms,
                // so a full round takes 999 ms.
                iWait                         = 1000 / iCount;
            }
            if (!g_AIWait(a_pUnit, Self, iWait))
                return TSFalse;
        }
        return TSTrue;
    }

    // Ends the inferno from outside its loop, even in the middle of a wait.
    TSBool OnInferno_Loop(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        PSRoutine    Routine(Self);
        if (Routine.GetTaskTime() > g_fInfernoSeconds)
        {
            // The wait is broken off first; otherwise the loop could sit in it for up to a second
            // after the decay has begun.
            Routine.StopAIWait();
            ConjuredDecay(Self);
        }
        return TSTrue;
    }

    // --- light ---
    std::intptr_t Rtn_Light(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        ConjuredStart(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, gEAIMode_None, "ZS_Light");
        return 1;
    }

    TSBool ZS_Light(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        PSRoutine Routine(AIUnitSelf(a_pUnit));
        // The lifetime is put where the loop reads it on each pass, so a change to this property
        // changes the time of a light already burning.
        Routine.PropertyTaskPosition = g_iLightSeconds;
        Routine.AISetState(bCString("ZS_Light_Loop"));
        return TSTrue;
    }

    TSBool ZS_Light_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Transformed("IsPlayerTransformed");
        Entity                      Self = AIUnitSelf(a_pUnit);
        PSRoutine                   Routine(Self);
        float const                 fTime = Routine.GetTaskTime();
        // Decided before the move but acted on after it, so the light still takes its last step
        // and the end effect appears where it finally is.
        bool const bEnds = s_Transformed(None, None, 0) != 0 || Self.IsInAreaWithProperty(bCString("Antimagic")) ||
                           fTime > static_cast<float>(static_cast<TSI32>(Routine.PropertyTaskPosition));
        Entity const Player  = Entity::GetPlayer();
        // The player's whole pose is taken and only its translation replaced below, so the light
        // turns as the player does.
        bCMatrix     matPose = Player.GetPose();
        // The sway depends on the task time alone: zero at the start, then up to 20 sideways and 5
        // up or down, the height swinging twice as fast.
        bCVector     vecGoal = matPose.GetTranslation() + bCVector(0.0f, 300.0f, 0.0f) +
                           bCVector(20.0f * std::sin(fTime), 5.0f * std::sin(2.0f * fTime), 20.0f * std::sin(fTime));
        // Keeps 20 below the ceiling and touches only the height. With the player at height 0 and
        // a ceiling at 250, a goal of 300 becomes 230.
        float const fCeiling = PSCharacterMovement(Player).GetCeilingY() - 20.0f;
        if (vecGoal.GetY() > fCeiling)
            vecGoal.AccessY() = fCeiling;
        // The follow factor is not limited: a long frame overshoots.
        bCVector const vecAt = Self.GetPosition();
        // Moves a share of the remaining way: at 0.02 s a frame that is 4 percent, so the light
        // trails the player softly; at 0.5 s it lands exactly on the goal.
        matPose.ModifyTranslation(vecAt + (vecGoal - vecAt) * (2.0f * Entity::GetLastFrameTimeInSeconds()));
        Self.MoveTo(matPose);
        Self.SetPose(matPose);
        if (bEnds)
        {
            EffectSystem::StartEffect(bCString("eff_magic_light_end_01"), Self.GetPose());
            ConjuredDecay(Self);
        }
        return TSTrue;
    }

    // Deliberately empty: it gives the routine a state to be in while the entity decays.
    TSBool ZS_Decay(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // The registrations tie names to functions. States and callbacks are chosen by string, as in
    // AISetState, so a name changed here must be changed in the calls above too; the compiler does
    // not notice a mismatch.
    gCScriptRegistration const           s_RegRtn_Illusion("Rtn_Illusion", &Rtn_Illusion, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnIllusion("OnIllusion", &OnIllusion, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Illusion("ZS_Illusion", &ZS_Illusion, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Illusion_Loop("ZS_Illusion_Loop", &ZS_Illusion_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_DestroyIllusion("ZS_DestroyIllusion", &ZS_DestroyIllusion, __FILE__);
    gCScriptRegistration const           s_RegRtn_Inferno("Rtn_Inferno", &Rtn_Inferno, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnInferno_Loop("OnInferno_Loop", &OnInferno_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Inferno("ZS_Inferno", &ZS_Inferno, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Inferno_Loop("ZS_Inferno_Loop", &ZS_Inferno_Loop, __FILE__);
    gCScriptRegistration const           s_RegRtn_Light("Rtn_Light", &Rtn_Light, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Light("ZS_Light", &ZS_Light, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Light_Loop("ZS_Light_Loop", &ZS_Light_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Decay("ZS_Decay", &ZS_Decay, __FILE__);
} // namespace
