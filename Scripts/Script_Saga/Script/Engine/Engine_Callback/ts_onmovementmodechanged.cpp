#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/script/ts_scriptprocessingunit.h"

// The movement calls OnMovementModeChanged after every change of a
// character's movement mode. A fall that ends hurts by its height (less
// for an acrobat) and lands in a short state of its own; a slide and a
// fall that begin get theirs. The modes are compared by number: 4 runs,
// 14 slides, 15 falls, 16 only stops the routine.

namespace
{
    constexpr int   g_iModeRun            = 4;
    constexpr int   g_iModeSlide          = 14;
    constexpr int   g_iModeFall           = 15;
    constexpr int   g_iModeAfterFall      = 16;
    constexpr float g_fJumpEndHeight      = 300.0f;  // cm: a drop below it is a jump's end, without harm
    constexpr float g_fDeepWaterFloor     = -250.0f; // cm: the player swims above a floor this low
    constexpr float g_fLandingMaxDrift    = 100.0f;  // cm: the farthest a landing carries on
    constexpr float g_fLandingSlowSpeed   = 10.0f;   // below it the landing shows its own animation
    constexpr float g_fAcrobatRollSpeed   = 200.0f;  // cm/s along the forward axis
    constexpr int   g_iFallSafeHeight     = 400;
    constexpr int   g_iFallSafeAcrobat    = 800;
    constexpr int   g_iFallDivisor        = 8;
    constexpr int   g_iFallDivisorAcrobat = 16;

    // Percent of the maximum hit points a fall of that distance takes. The
    // distance comes from the physics and may be huge or not a number: it
    // is truncated saturating before the table is applied.
    int FallDamagePercent(float a_fDistance, bool a_bAcrobat)
    {
        std::int64_t const iDistance = g_TruncToI32(static_cast<TSF64>(a_fDistance));
        std::int64_t const iPercent  = a_bAcrobat ? (iDistance - g_iFallSafeAcrobat) / g_iFallDivisorAcrobat
                                                  : (iDistance - g_iFallSafeHeight) / g_iFallDivisor;
        return static_cast<int>(std::clamp<std::int64_t>(iPercent, 0, 100));
    }

    // The fall's harm; true when it killed the character (it then lies as
    // a rag doll and the landing states do not run).
    bool FallApplyDamage(Entity const & a_Self, float a_fDistance)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        PSSkills                    Skills(a_Self);
        PSNpc                       Npc(a_Self);
        int const iPercent = static_cast<gEDamageCalculationType>(Npc.PropertyDamageCalculationType) ==
                                         gEDamageCalculationType_Immortal ||
                                     (a_Self.IsPlayer() && Entity::IsCheatGodEnabled())
                                 ? 0
                                 : FallDamagePercent(a_fDistance, Skills.GetAcrobat() >= 1);
        Skills.SetHitPoints(-iPercent, gESkillModifier_AddPercentOfMax);
        if (Skills.GetHitPoints() >= 1 || iPercent <= 0)
            return false;
        Npc.PropertyLastAttackerEntity    = static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity);
        Npc.PropertyCurrentAttackerEntity = eCEntityProxy();
        Achievement::OnHandleDeadByFall();
        s_RagDollKill(None, a_Self);
        StartAIState(a_Self, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
        return true;
    }

    // The player swimming: the water takes care of him.
    bool FallIsPlayerSwimming(Entity const & a_Self)
    {
        if (!a_Self.IsPlayer())
            return false;
        bCString const strTask = PSRoutine(a_Self).PropertyCurrentTask;
        if (strTask == bCString("PS_FlatWater") || strTask == bCString("PS_DeepWater"))
            return true;
        PSCharacterMovement Movement(a_Self);
        return Movement.HasWaterContact() && Movement.GetFloorY() <= g_fDeepWaterFloor;
    }

    std::intptr_t OnMovementModeChanged(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine          Routine(Call.Self);
        if (static_cast<gEAIMode>(Routine.PropertyAIMode) == gEAIMode_Talk || FallIsPlayerSwimming(Call.Self))
            return 0;
        PSCharacterMovement Movement(Call.Self);
        int const           iMode = Movement.GetMovementMode();
        int const           iLast = Movement.GetLastMovementMode();
        if (iLast == g_iModeFall)
        {
            Routine.AIFullStop();
            if (iMode == g_iModeSlide)
            {
                if (FallApplyDamage(Call.Self, Movement.GetFallDistance()))
                    return 1;
                Movement.ResetFallDistance();
                Movement.ResetSlideDistance();
                Routine.AISetState(bCString("ZS_Slide"));
            }
            else if (iMode != g_iModeAfterFall)
            {
                float const fDistance = Movement.GetFallDistance();
                if (fDistance < g_fJumpEndHeight)
                    Routine.AISetState(bCString("ZS_Jump_End"));
                else if (!FallApplyDamage(Call.Self, fDistance))
                    Routine.AISetState(bCString(PSSkills(Call.Self).GetAcrobat() >= 1 ? "ZS_Acrobat" : "ZS_Fall_End"));
            }
            return 1;
        }
        if (iLast == g_iModeSlide)
        {
            Routine.AIFullStop();
            if (iMode == g_iModeFall)
                Routine.AISetState(bCString("ZS_Fall"));
            else
                Routine.AIContinueRoutine();
            return 1;
        }
        if (iMode == g_iModeFall)
        {
            Routine.AIFullStop();
            Routine.AISetState(bCString("ZS_Fall"));
        }
        else if (iMode == g_iModeSlide)
        {
            Routine.AIFullStop();
            Routine.AISetState(bCString("ZS_Slide"));
        }
        return 1;
    }

    bCString FallAni(Entity const & a_Self, bCString const & a_strAction, bCString const & a_strPhase)
    {
        return a_Self.GetAni(a_strAction, a_strPhase, 0, false, 0, 0);
    }

    TSBool ZS_Fall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).PropertyAniState = gEAniState_Stand;
            if (!g_AIPlay(a_pUnit, Self, None, FallAni(Self, g_strAction_Fall, g_strPhase_Begin), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            Self.StartPlayAniLoop(FallAni(Self, g_strAction_Fall, g_strPhase_Loop), 1.0f, -1);
        return TSTrue;
    }

    // Set down softly: a small drop keeps a little of the run's way (at
    // most a metre, nothing when slower), and a landing from almost
    // standing shows its own animation.
    TSBool ZS_Jump_End(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps       Steps(a_Stack);
        PSCharacterMovement Movement(Self);
        if (!Steps.Run(0))
            return TSTrue;
        float fGround = 0.0f;
        if (Movement.GetDistanceToGround(fGround) && fGround < Movement.GetStepHeight())
        {
            Movement.PutToGround();
            Movement.SetMovementMode(g_iModeRun);
            bCVector vecDrift = Self.GetVelocity();
            vecDrift.SetY(0.0f);
            float const fSpeed = std::sqrt(vecDrift.GetSquareMagnitude());
            vecDrift = fSpeed > g_fLandingMaxDrift ? vecDrift * (g_fLandingMaxDrift / fSpeed) : bCVector(0.0f);
            Movement.SetMovementGoal(Self.GetPosition() + vecDrift);
            Movement.ResetFallDistance();
            if (fSpeed < g_fLandingSlowSpeed)
                Self.StartPlayAni(FallAni(Self, g_strAction_Jump, g_strPhase_End), 1.0f, false);
        }
        else
            Movement.SetMovementMode(g_iModeFall);
        PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // The landing of a real fall: stood up where it came down, with the
    // camera back on the player.
    bool FallLand(gCScriptProcessingUnit * a_pUnit, Entity Self, bCString const & a_strAction)
    {
        if (Self.IsPlayer())
        {
            Self.SetCameraTarget(Self, false, bCVector(0.0f), false, None, -1);
            Self.SetCurrentCameraByName(bCString("cam_normal_fixnosync"));
        }
        PSCharacterMovement Movement(Self);
        Movement.PutToGround();
        Movement.SetMovementMode(g_iModeRun);
        Movement.SetMovementGoal(Self.GetPosition());
        Movement.StopMovement();
        Movement.ResetFallDistance();
        return g_AIPlay(a_pUnit, Self, None, FallAni(Self, a_strAction, g_strPhase_End), false, 1.0f);
    }

    // The two steps of a landing state: land (an acrobat rolls on), then
    // the routine.
    TSBool FallLandState(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         bool a_bAcrobat)
    {
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (a_bAcrobat)
            {
                auto const *   pGeometry  = Self.GetInstance() ? Self.GetInstance()->QueryGeometryEntity() : nullptr;
                bCVector const vecForward = pGeometry ? pGeometry->GetWorldMatrix().GetZAxis() : bCVector(0.0f);
                PSCharacterMovement(Self).SetAdditionalMovementVelo(vecForward * g_fAcrobatRollSpeed, 0.0f, 1.0f, 0.5f);
            }
            if (!FallLand(a_pUnit, Self, a_bAcrobat ? bCString("Acrobat") : g_strAction_Fall))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    TSBool ZS_Fall_End(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return FallLandState(a_Stack, a_pUnit, false);
    }

    TSBool ZS_Acrobat(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return FallLandState(a_Stack, a_pUnit, true);
    }

    TSBool ZS_Slide(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_RemoveNonCombatItems("RemoveNonCombatItems");
        Entity const                Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps               Steps(a_Stack);
        if (!Steps.Run(0))
            return TSTrue;
        s_RemoveNonCombatItems(Self, None);
        PSRoutine Routine(Self);
        Routine.PropertyAniState = gEAniState_Stand;
        bCString const & strPhase =
            PSCharacterMovement(Self).GetSlideStartedFrontally() ? g_strPhase_End : g_strPhase_Begin;
        Self.StartPlayAniLoop(FallAni(Self, g_strAction_Slide, strPhase), 1.0f, -1);
        Routine.AISetState(bCString("ZS_Slide_Loop"));
        return TSTrue;
    }

    TSBool ZS_Slide_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        Steps.Run(0);
        return TSTrue;
    }

    gCScriptRegistration const s_RegOnMovementModeChanged("OnMovementModeChanged", &OnMovementModeChanged, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Fall("ZS_Fall", &ZS_Fall, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Jump_End("ZS_Jump_End", &ZS_Jump_End, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Fall_End("ZS_Fall_End", &ZS_Fall_End, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Acrobat("ZS_Acrobat", &ZS_Acrobat, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Slide("ZS_Slide", &ZS_Slide, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Slide_Loop("ZS_Slide_Loop", &ZS_Slide_Loop, __FILE__);
} // namespace
