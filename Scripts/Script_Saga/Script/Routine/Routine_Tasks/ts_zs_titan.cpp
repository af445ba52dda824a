#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "platform/script/ts_pscharactermovement.h"
#include "platform/script/ts_psdamage.h"
#include "platform/script/ts_psrigidbody.h"
#include "platform/script/ts_psroutine.h"
#include "platform/script/ts_scriptanimation.h"
#include "platform/script/ts_scriptevents.h"
#include "platform/script/ts_scriptinfosystem.h"
#include "platform/script/ts_scriptlog.h"
#include "platform/script/ts_scripttemplate.h"

// The final fight against the Titan: the arena and its plate controller,
// the Titan's attack cycles, and its weapons. The three parts talk to each
// other only through the fight state and through scripts and states called
// by name.

gSTitanFightState & GetTitanFightState()
{
    static gSTitanFightState s_State;
    return s_State;
}

void ResetTitanFightState()
{
    GetTitanFightState() = gSTitanFightState();
}

// ---------------------------------------------------------------------------
// The arena: the entry cut scene, the routine entries of the Titan and of the
// plate controller, the plates and their patterns, and the player's defeat.
// ---------------------------------------------------------------------------

namespace
{
} // namespace

// ---------------------------------------------------------------------------
// The Titan: its phases, attack cycles, turns, stumbles, death and the
// finishing attack.
// ---------------------------------------------------------------------------

namespace
{
    gCScriptByName const s_TitanSpawnProjectiles("SpawnTitanProjectiles");
    gCScriptByName const s_TitanShootProjectile("ShootTitanProjectile");
    gCScriptByName const s_TitanKillScript("Kill");
    gCScriptByName const s_TitanRagDollKill("RagDollKill");

    // The aiming poses never drop to 0: a weight of 0 would end their
    // motions, and they must stay ready to blend in again.
    float const g_fTitanWeightEpsilon = std::numeric_limits<float>::epsilon();
    // Beyond this angle (degrees) the player counts as behind the Titan, and
    // after this long (seconds) behind it the Titan turns round.
    float const g_fTitanBehindAngle = 135.0f;
    float const g_fTitanBehindTime  = 2.0f;
    float const g_fTitanRadPerDeg   = 3.14159265358979f / 180.0f;
    // A player nearer than this to a warning or waiting Titan gets the fast
    // stomp; the melee swings on while the player stays within the reach.
    float const g_fTitanTooNear   = 500.0f;
    float const g_fTitanMeleeStay = 600.0f;

    // The sideways offsets (along the player's X axis) of the first volley's
    // five projectiles.
    float const g_arrTitanVolleySpread[gSTitanFightState::s_iProjectileSlotCount] = {0.0f, 150.0f, -150.0f, 300.0f,
                                                                                     -300.0f};

    // The attack cycles of the two phases, by TaskPosition 1, 2, ...
    char const * const g_arrTitanCycle01[] = {
        "ZS_Titan_Shoot_02", "ZS_Titan_Warn_01",      "ZS_Titan_LaserBeam_01", "ZS_Titan_Wait_01",  "ZS_Titan_Shoot_01",
        "ZS_Titan_Warn_01",  "ZS_Titan_ShockWave_01", "ZS_Titan_Wait_01",      "ZS_Titan_Shoot_02", "ZS_Titan_Warn_01"};
    char const * const g_arrTitanCycle02[] = {"ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01",     "ZS_Titan_ShockWave_01",
                                              "ZS_Titan_Shoot_02",     "ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01",
                                              "ZS_Titan_ShockWave_01", "ZS_Titan_Shoot_02"};

    bCString TitanAni(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase, int a_iDirection = 1)
    {
        return a_Self.GetAni(bCString(a_pcAction), bCString(a_pcPhase), a_iDirection, false, 0, 0);
    }

    // The play-animation instruction: true when it finished at once.
    bool TitanPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, char const * a_pcAction,
                   char const * a_pcPhase, int a_iDirection = 1, float a_fSpeed = 1.0f, TSI32 a_iMinPlaySeconds = 0)
    {
        return g_AIPlay(a_pUnit, a_Self, None, TitanAni(a_Self, a_pcAction, a_pcPhase, a_iDirection), false, a_fSpeed,
                        false, false, a_iMinPlaySeconds);
    }

    // Animations that do not wait, played once or (-1) endlessly.
    void TitanStartAni(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase, int a_iLoops,
                       float a_fSpeed = 1.0f)
    {
        a_Self.StartPlayAni(TitanAni(a_Self, a_pcAction, a_pcPhase), a_iLoops, false, a_fSpeed, false, 0);
    }

    // The aiming channels 2 and 3 stop before an attack.
    void TitanStopChannels(Entity const & a_Self, float a_fBlend = 0.5f)
    {
        PSAnimation Animation(a_Self);
        Animation.StopAni(2, a_fBlend);
        Animation.StopAni(3, a_fBlend);
    }

    // The overlay animation (motion type Overlay1) as well.
    void TitanStopOverlayAndChannels(Entity const & a_Self)
    {
        PSAnimation(a_Self).StopAni(eAnimShared::eEMotionType_Overlay1, 0.5f);
        TitanStopChannels(a_Self);
    }

    // Free to turn, and turning to the player.
    void TitanFacePlayer(Entity const & a_Self)
    {
        PSCharacterMovement(a_Self).DisableRotation(false);
        Entity Self = a_Self;
        Self.SetAlignmentTarget(Entity::GetPlayer());
    }

    // Frozen where it stands, facing as it does.
    void TitanHoldPose(Entity const & a_Self)
    {
        PSCharacterMovement Movement(a_Self);
        Movement.DisableRotation(true);
        Movement.SetGoalPose(a_Self.GetPose());
        Entity Self = a_Self;
        Self.SetAlignmentTarget(None);
    }

    // A tutorial hint, while its lesson is still to be learned.
    void TitanHint(bool a_bDue, char const * a_pcEvent)
    {
        if (!a_bDue)
            return;
        Tutorial::StopCurrentEvent();
        Tutorial::StartEvent(bCString(a_pcEvent), false);
    }

    void TitanSwitch(Entity const & a_Self, char const * a_pcState)
    {
        PSRoutine(a_Self).AISetState(bCString(a_pcState));
    }

    void TitanContinue(Entity const & a_Self)
    {
        PSRoutine(a_Self).AIContinueRoutine();
    }

    // The last step of most states: the routine goes on (its entry takes the
    // Titan back to its cycle). Finished either way.
    TSBool TitanLastStepContinues(gCScriptSteps & a_Steps, TSI32 a_iStep, Entity const & a_Self)
    {
        if (!a_Steps.IsOver() && a_Steps.Run(a_iStep))
            TitanContinue(a_Self);
        return TSTrue;
    }

    // The plate controller stopped and put on another routine.
    void TitanRestartPlates(char const * a_pcRoutine)
    {
        PSRoutine Plates(Entity::GetEntity(bCString("TitanPlate")));
        Plates.AIFullStop();
        Plates.SetRoutine(bCString(a_pcRoutine));
        Plates.AIContinueRoutine();
    }

    void TitanKillLaser()
    {
        gSTitanFightState & Fight = GetTitanFightState();
        if (Fight.m_LaserBeam != None)
            Fight.m_LaserBeam.Kill();
        if (Fight.m_LaserImpact != None)
            Fight.m_LaserImpact.Kill();
        Fight.m_LaserBeam   = None;
        Fight.m_LaserImpact = None;
    }

    // The signed horizontal angle (degrees) from self's forward axis to the
    // player, negative on the side against self's X axis. A player straight
    // above or below (no horizontal direction at all) counts as ahead: the
    // angle would be no number and would drive the weights and the turn. So
    // does a world without a player.
    float TitanAngleToPlayer(Entity const & a_Self)
    {
        Entity const Player = Entity::GetPlayer();
        if (Player == None)
            return 0.0f;
        bCMatrix const matPose = a_Self.GetPose();
        bCVector       vecForward(matPose.GetZAxis());
        bCVector       vecToPlayer(Player.GetPosition() - a_Self.GetPosition());
        vecForward.SetY(0.0f);
        vecToPlayer.SetY(0.0f);
        float const fForward = vecForward.GetMagnitude();
        float const fToward  = vecToPlayer.GetMagnitude();
        if (!(fForward > 0.0f) || !(fToward > 0.0f))
            return 0.0f;
        float const fCosine = std::clamp(vecForward.GetDotProduct(vecToPlayer) / (fForward * fToward), -1.0f, 1.0f);
        float const fAngle  = std::acos(fCosine) / g_fTitanRadPerDeg;
        return vecToPlayer.GetDotProduct(matPose.GetXAxis()) < 0.0f ? -fAngle : fAngle;
    }

    float TitanDistanceToPlayer(Entity const & a_Self)
    {
        return a_Self.GetDistanceTo(Entity::GetPlayer());
    }

    // The value of the running AI function's argument record (0 without).
    TSI32 TitanArgument(bTObjStack<gScriptRunTimeSingleState> & a_Stack)
    {
        if (a_Stack.GetCount() == 0)
            return 0;
        auto const * pArgs = dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments);
        return pArgs ? pArgs->Param : 0;
    }

    // Calls the AI function with self and the value: true when it finished
    // at once.
    TSBool TitanCall(gCAICommand const & a_Function, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                     gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, TSI32 a_iValue)
    {
        return a_Function(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(a_Self.GetInstance(), nullptr, a_iValue));
    }

    gCAICommand const & TitanWaitFunction()
    {
        static gCAICommand const s_Function("Titan_Wait_01");
        return s_Function;
    }

    gCAICommand const & TitanShockWaveFunction()
    {
        static gCAICommand const s_Function("Titan_ShockWave_01");
        return s_Function;
    }

    gCAICommand const & TitanAttackFunction()
    {
        static gCAICommand const s_Function("Titan_Attack_01");
        return s_Function;
    }

    // --- scripts ---------------------------------------------------------------------------------------------------

    // A player who comes too near gets the fast stomp.
    TSI32 CheckPlayerToNear(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!(TitanDistanceToPlayer(Call.Self) < g_fTitanTooNear))
            return 0;
        PSRoutine Routine(Call.Self);
        Routine.AIFullStop();
        Routine.AISetState(bCString("ZS_Titan_ShockWave_02"));
        return 1;
    }

    // Blends the two aiming poses towards the player's side, and turns the
    // Titan round once the player has stayed behind it for long enough.
    TSI32 OnTitanAlignToPlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall        Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & Fight  = GetTitanFightState();
        float const         fAngle = TitanAngleToPlayer(Call.Self);
        float const fWeight = std::max(std::min(std::fabs(fAngle) / g_fTitanBehindAngle, 1.0f), g_fTitanWeightEpsilon);
        PSAnimation Animation(Call.Self);
        Animation.SetTargetWeight(1, fAngle < 0.0f ? fWeight : g_fTitanWeightEpsilon, 0.5f);
        Animation.SetTargetWeight(2, fAngle < 0.0f ? g_fTitanWeightEpsilon : fWeight, 0.5f);
        if (!(std::fabs(fAngle) > g_fTitanBehindAngle))
        {
            Fight.m_fAlignTimer = 0.0f;
            return 0;
        }
        Fight.m_fAlignTimer += Entity::GetLastFrameTimeInSeconds();
        if (!(Fight.m_fAlignTimer > g_fTitanBehindTime))
            return 0;
        Fight.m_fAlignTimer = 0.0f;
        PSRoutine Routine(Call.Self);
        Routine.AIFullStop();
        Routine.AISetState(bCString("ZS_Titan_Turn"));
        return 1;
    }

    // Moves self towards the target position (the argument is its address)
    // so that it arrives when the body animation ends. Without a position
    // there is nowhere to go.
    TSI32 EntityMoveTo(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iTarget)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        auto const * pTarget = reinterpret_cast<bCVector const *>(a_iTarget);
        if (!pTarget)
            return 1;
        PSAnimation const Animation(Call.Self);
        float const       fLeft   = Animation.GetMaxTime(0) - Animation.GetPlayTime(0);
        bCVector const    vecFrom = Call.Self.GetPosition();
        bCVector const    vecWay  = *pTarget - vecFrom;
        PSRigidBody       Body(Call.Self);
        if (!(fLeft > 0.0f) || vecWay.GetSquareMagnitude() < 10.0f)
        {
            Body.SetPosition(*pTarget);
            return 1;
        }
        float const fDistance = vecWay.GetMagnitude();
        float const fStep     = fDistance / fLeft * Entity::GetLastFrameTimeInSeconds();
        Body.SetPosition(vecFrom + vecWay * (fStep / fDistance));
        return 1;
    }

    // --- callbacks -------------------------------------------------------------------------------------------------

    TSBool OnTitan01(gCScriptProcessingUnit * a_pUnit)
    {
        CheckPlayerToNear(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    TSBool OnTitanWait01(gCScriptProcessingUnit * a_pUnit)
    {
        if (CheckPlayerToNear(a_pUnit, nullptr, nullptr, 0) != 1)
            OnTitanAlignToPlayer(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    TSBool OnTitanWait02(gCScriptProcessingUnit * a_pUnit)
    {
        OnTitanAlignToPlayer(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    // The turn: about the vertical axis by the turn speed for this frame.
    TSBool OnTitanTurn(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self    = AIUnitSelf(a_pUnit);
        bCMatrix     matPose = Self.GetPose();
        matPose.RotateLocalAxisY(GetTitanFightState().m_fTurnSpeed * Entity::GetLastFrameTimeInSeconds());
        PSRigidBody(Self).SetPose(matPose);
        return TSTrue;
    }

    // --- phases and cycles -----------------------------------------------------------------------------------------

    // Before the fight: the intro, then the warning for as long as the
    // routine does not change.
    TSBool ZS_Titan_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            s_TitanSpawnProjectiles.CallWithoutOther(Self);
            if (!TitanPlay(a_pUnit, Self, "Intro", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !TitanPlay(a_pUnit, Self, "Warn", "Begin", 1, 1.0f, -1))
            return TSFalse;
        return TSTrue;
    }

    // The first phase: every hint due again, the plates' first patterns, a
    // pause, then the first cycle.
    TSBool ZS_Titan_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            gSTitanFightState & Fight            = GetTitanFightState();
            Fight.m_bHintEvade                   = true;
            Fight.m_bHintJump                    = true;
            Fight.m_bHintAttack                  = true;
            Fight.m_bHintParade                  = true;
            PSRoutine(Self).PropertyTaskPosition = 0;
            TitanRestartPlates("Rtn_TitanPlate_02");
            TitanKillLaser();
            if (!TitanCall(TitanWaitFunction(), a_Stack, a_pUnit, Self, 10000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            TitanSwitch(Self, "ZS_Titan_Loop_01");
        return TSTrue;
    }

    TSBool ZS_Titan_03(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).PropertyTaskPosition = 0;
            PSRoutine(Entity::GetEntity(bCString("TitanPlate"))).SetRoutine(bCString("Rtn_TitanPlate_03"));
            TitanSwitch(Self, "ZS_Titan_Loop_02");
        }
        return TSTrue;
    }

    // One step of a cycle: the next attack by TaskPosition; past the end the
    // position goes back to 0 and this run starts nothing.
    TSBool TitanLoop(gCScriptProcessingUnit * a_pUnit, char const * const * a_ppCycle, TSI32 a_iLength)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        s_TitanSpawnProjectiles.CallWithoutOther(Self);
        PSCharacterMovement Movement(Self);
        Movement.DisableRotation(true);
        Movement.DisableTranslation(true);
        PSRoutine   Routine(Self);
        TSI32 const iPosition        = Routine.PropertyTaskPosition + 1;
        Routine.PropertyTaskPosition = iPosition;
        Entity Burned                = Self;
        Burned.SetBurned(false);
        if (iPosition > a_iLength || iPosition < 1)
        {
            Routine.PropertyTaskPosition = 0;
            return TSTrue;
        }
        Routine.AISetState(bCString(a_ppCycle[iPosition - 1]));
        return TSTrue;
    }

    TSBool ZS_Titan_Loop_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            return TitanLoop(a_pUnit, g_arrTitanCycle01, static_cast<TSI32>(std::size(g_arrTitanCycle01)));
        return TSTrue;
    }

    TSBool ZS_Titan_Loop_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            return TitanLoop(a_pUnit, g_arrTitanCycle02, static_cast<TSI32>(std::size(g_arrTitanCycle02)));
        return TSTrue;
    }

    // --- pauses and turning ----------------------------------------------------------------------------------------

    TSBool Titan_Wait_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self  = AIUnitSelf(a_pUnit);
        TSI32 const   iWait = TitanArgument(a_Stack);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            bCString const strAmbient = bCString("Ambient");
            bCString const strLoop    = bCString("Loop");
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 1, false, 0, 0), -1, false, 1.0f, false, 0);
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 7, false, 0, 0), -1, false, 1.0f, false, 1);
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 8, false, 0, 0), -1, false, 1.0f, false, 2);
            PSAnimation Animation(Self);
            Animation.SetTargetWeight(1, g_fTitanWeightEpsilon, 0.0f);
            Animation.SetTargetWeight(2, g_fTitanWeightEpsilon, 0.0f);
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanWait01"));
            if (!g_AIWait(a_pUnit, Self, iWait))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool ZS_Titan_Wait_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !TitanCall(TitanWaitFunction(), a_Stack, a_pUnit, Self, 3000))
            return TSFalse;
        return TitanLastStepContinues(Steps, 1, Self);
    }

    TSBool ZS_Titan_Wait_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanWait02"));
            if (!g_AIWait(a_pUnit, Self, 100))
                return TSFalse;
        }
        return TSTrue;
    }

    // Turns towards the heavier aiming pose's side at 90 degrees a second
    // while the turning animation plays (at least a second).
    TSBool ZS_Titan_Turn(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanTurn"));
            TitanStopChannels(Self);
            PSAnimation const Animation(Self);
            bool const        bLeft           = Animation.GetTargetWeight(2) < Animation.GetTargetWeight(1);
            GetTitanFightState().m_fTurnSpeed = (bLeft ? -90.0f : 90.0f) * g_fTitanRadPerDeg;
            if (!TitanPlay(a_pUnit, Self, "Turn180", "Begin", bLeft ? 3 : 4, 2.0f, 1))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    TSBool ZS_Titan_Warn_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "Warn", "Begin"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // --- volleys ---------------------------------------------------------------------------------------------------

    // What both volleys do first: the parade hint, the stopped animations,
    // turning to the player and watching for a player too near.
    void TitanBeginVolley(Entity const & a_Self)
    {
        TitanHint(GetTitanFightState().m_bHintParade, "bossfight_parade");
        TitanStopOverlayAndChannels(a_Self);
        TitanFacePlayer(a_Self);
    }

    TSBool ZS_Titan_Shoot_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanBeginVolley(Self);
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "RangeAttack1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !TitanPlay(a_pUnit, Self, "RangeAttack1", "Shoot"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            TitanHoldPose(Self);
            Entity const        Player = Entity::GetPlayer();
            bCVector const      vecSide(Player.GetPose().GetXAxis());
            gSTitanFightState & Fight = GetTitanFightState();
            for (int i = 0; i < gSTitanFightState::s_iProjectileSlotCount; ++i)
            {
                Fight.m_vecAimOffset = bCVector(0.0f, 150.0f, 0.0f) + vecSide * g_arrTitanVolleySpread[i];
                Fight.m_fLeadFactor  = 0.0f;
                s_TitanShootProjectile(Self, Player, i);
            }
            if (!TitanPlay(a_pUnit, Self, "RangeAttack1", "End"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    TSBool ZS_Titan_Shoot_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanBeginVolley(Self);
            gSTitanFightState & Fight = GetTitanFightState();
            Fight.m_vecAimOffset      = bCVector(0.0f, 150.0f, 0.0f);
            Fight.m_fLeadFactor       = 0.5f;
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "RangeAttack2", "Begin"))
                return TSFalse;
        }
        // One shot after the other, each with its throw.
        static char const * const s_arrPhases[] = {"Shoot1", "Shoot2", "Shoot1", "Shoot2"};
        for (TSI32 i = 0; i < 4; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            if (Steps.Run(1 + i))
            {
                s_TitanShootProjectile(Self, Entity::GetPlayer(), i);
                if (!TitanPlay(a_pUnit, Self, "RangeAttack2", s_arrPhases[i]))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            s_TitanShootProjectile(Self, Entity::GetPlayer(), 4);
            TitanHoldPose(Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack2", "End"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 6, Self);
    }

    // --- laser -----------------------------------------------------------------------------------------------------

    int TitanLaserDirection()
    {
        return GetTitanFightState().m_fLaserSign < 0.0f ? 3 : 4;
    }

    TSBool ZS_Titan_LaserBeam_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & Fight = GetTitanFightState();
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(Fight.m_bHintEvade, "bossfight_evade");
            Fight.m_fLaserSign = Entity::GetRandomNumber(100) > 49 ? -1.0f : 1.0f;
            TitanFacePlayer(Self);
            Fight.m_bLaserHit = false;
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "Begin", TitanLaserDirection()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanHoldPose(Self);
            if (Fight.m_LaserBeam == None)
            {
                bCMatrix matAt = bCMatrix::GetIdentity();
                matAt.ModifyTranslation(Self.GetBonePosition(bCString("Bone_Head_END")));
                Fight.m_LaserBeam = Entity::Spawn(Template(bCString("Titan_LaserBeam")), matAt);
            }
            bCVector vecToPlayer = Entity::GetPlayer().GetPosition() - Self.GetPosition();
            vecToPlayer.SetY(0.0f);
            Fight.m_fLaserLength = vecToPlayer.GetMagnitude() > 1000.0f ? 1300.0f : 1000.0f;
            PSRoutine Routine(Self);
            Routine.SetStateTime(0.0f);
            Routine.AISetLocalCallback(bCString("OnTitanLaserBeam_01"));
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "Loop", TitanLaserDirection(), 1.0f, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            TitanKillLaser();
            // A sweep the player escaped: the lesson is learned.
            if (!Fight.m_bLaserHit)
                Fight.m_bHintEvade = false;
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "End", TitanLaserDirection()))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // --- shock wave ------------------------------------------------------------------------------------------------

    TSBool ZS_Titan_ShockWave_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(GetTitanFightState().m_bHintJump, "bossfight_jump");
            if (!TitanCall(TitanShockWaveFunction(), a_Stack, a_pUnit, Self, 0))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // The fast stomp against a player who came too near.
    TSBool ZS_Titan_ShockWave_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !TitanCall(TitanShockWaveFunction(), a_Stack, a_pUnit, Self, 1))
            return TSFalse;
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // The stomp; value 1 is the fast one.
    TSBool Titan_ShockWave_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self  = AIUnitSelf(a_pUnit);
        bool const    bFast = TitanArgument(a_Stack) == 1;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            TitanFacePlayer(Self);
            if (!TitanPlay(a_pUnit, Self, "Stomp", "Begin", 1, bFast ? 1.5f : 0.3f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanHoldPose(Self);
            EffectSystem::StartEffect(bCString("eff_titan_showckwave_01"), Self);
            PSRoutine Routine(Self);
            Routine.SetStateTime(0.0f);
            Routine.AISetLocalCallback(bCString(bFast ? "OnTitanShockWave02" : "OnTitanShockWave01"));
            if (!TitanPlay(a_pUnit, Self, "Stomp", "End"))
                return TSFalse;
        }
        return TSTrue;
    }

    // --- melee -----------------------------------------------------------------------------------------------------

    TSBool ZS_Titan_Attack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            TitanFacePlayer(Self);
            if (!TitanPlay(a_pUnit, Self, "MeleeAttack1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !TitanCall(TitanAttackFunction(), a_Stack, a_pUnit, Self, 0))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && TitanDistanceToPlayer(Self) < g_fTitanMeleeStay)
        {
            // Another swing while the player stays within reach.
            g_AIRepeatFrom(a_Stack, 1);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PSCharacterMovement(Self).SetGoalPose(Self.GetPose());
            TitanContinue(Self);
        }
        return TSTrue;
    }

    // One swing, Hit1 and Hit2 in turn; it hurts a player very near, or near
    // and straight ahead.
    TSBool Titan_Attack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanFacePlayer(Self);
            PSRoutine   Routine(Self);
            TSI32 const iSwing            = Routine.PropertyStatePosition;
            Routine.PropertyStatePosition = iSwing + 1;
            if (!TitanPlay(a_pUnit, Self, "MeleeAttack1", iSwing % 2 == 0 ? "Hit1" : "Hit2"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity const Player    = Entity::GetPlayer();
            float const  fDistance = TitanDistanceToPlayer(Self);
            if (fDistance < 300.0f || (fDistance < 500.0f && std::fabs(TitanAngleToPlayer(Self)) < 30.0f))
                PSDamage(Self).DoDamage(Player, Self);
        }
        return TSTrue;
    }

    // --- being hit -------------------------------------------------------------------------------------------------

    // Hit by its own reflected projectile: vulnerable for four seconds.
    TSBool ZS_Titan_Stumble_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & Fight = GetTitanFightState();
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(Fight.m_bHintAttack, "bossfight_attack");
            Fight.m_bHintParade = false;
            TitanStopChannels(Self, 0.2f);
            Entity Burned = Self;
            Burned.SetBurned(true);
            if (!TitanPlay(a_pUnit, Self, "Stumble", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanStartAni(Self, "Stumble", "Loop", -1, 2.0f);
            if (!g_AIWait(a_pUnit, Self, 4000))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 2, Self);
    }

    // Steps 1 and 2 of the hit: the "Shoot" and "End" phases of the
    // animation whose "Begin" the caller's first step played. False while
    // one plays.
    bool TitanPlayHitRest(gCScriptSteps & a_Steps, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
    {
        if (a_Steps.IsOver())
            return true;
        if (a_Steps.Run(1) && !TitanPlay(a_pUnit, a_Self, "RangeAttack3", "Shoot"))
            return false;
        if (a_Steps.IsOver())
            return true;
        return !a_Steps.Run(2) || TitanPlay(a_pUnit, a_Self, "RangeAttack3", "End");
    }

    // A hammer blow while it stumbles.
    TSBool ZS_Titan_StumbleHit_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            GetTitanFightState().m_bHintAttack = false;
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (!TitanPlayHitRest(Steps, a_pUnit, Self))
            return TSFalse;
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // Into the second phase.
    TSBool ZS_Titan_Heal_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanRestartPlates("Rtn_TitanPlate_03");
            GetTitanFightState().m_bHintAttack = false;
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (!TitanPlayHitRest(Steps, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PSRoutine Routine(Self);
            Routine.SetRoutine(bCString("Rtn_Titan_03"));
            Routine.AIContinueRoutine();
        }
        return TSTrue;
    }

    TSBool ZS_Titan_Death_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanRestartPlates("Rtn_TitanPlate_01");
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 0.0f);
            TitanStartAni(Self, "RangeAttack3", "Shoot", -1);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            s_TitanKillScript(Entity::GetPlayer(), Self);
            InfoSystem::SetGameVariable(bCString("Player_KilledTitan"), 1);
        }
        return TSTrue;
    }

    // --- finishing the player --------------------------------------------------------------------------------------

    // The Titan faces the player horizontally, and the player stands 300 in
    // front of it, facing it.
    void TitanFaceEachOther(Entity const & a_Titan, Entity const & a_Player)
    {
        bCMatrix const matTitan = a_Titan.GetPose();
        bCVector       vecToward(a_Player.GetPosition() - a_Titan.GetPosition());
        vecToward.SetY(0.0f);
        bCVector vecForward(matTitan.GetZAxis());
        if (vecToward.GetSquareMagnitude() > 0.0f)
            vecForward = vecToward.GetNormalized();
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCVector const vecSide = vecUp.GetCrossProduct(vecForward);
        bCMatrix       matFace = bCMatrix::GetIdentity();
        matFace.AccessXAxis()  = vecSide;
        matFace.AccessYAxis()  = vecUp;
        matFace.AccessZAxis()  = vecForward;
        matFace.ModifyTranslation(a_Titan.GetPosition());
        Entity Titan = a_Titan;
        Titan.SetPose(matFace);
        bCMatrix matPlayer      = bCMatrix::GetIdentity();
        matPlayer.AccessXAxis() = -vecSide;
        matPlayer.AccessYAxis() = vecUp;
        matPlayer.AccessZAxis() = -vecForward;
        matPlayer.ModifyTranslation(a_Titan.GetPosition() + vecForward * 300.0f);
        Entity Player = a_Player;
        Player.SetPose(matPlayer);
    }

    // A point of the Titan's own frame in the world.
    bCVector TitanPointOf(Entity const & a_Titan, bCVector const & a_vecLocal)
    {
        bCVector vecPoint = a_vecLocal;
        vecPoint *= a_Titan.GetPose();
        return vecPoint;
    }

    TSBool ZS_Titan_FinishingAttack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Player = Entity::GetPlayer();
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            PSCharacterMovement Movement(Self);
            Movement.DisableRotation(true);
            Movement.DisableTranslation(true);
            PSRoutine PlayerRoutine(Player);
            PlayerRoutine.AIFullStop();
            PlayerRoutine.AISetTask(bCString("ZS_TitanPlayer_FinishingAttack_01"));
            PlayerRoutine.PropertyAIMode = gEAIMode_Dead;
            PSCharacterMovement PlayerMovement(Player);
            PlayerMovement.StopMovement();
            PlayerMovement.DisableRotation(true);
            PlayerMovement.DisableTranslation(true);
            TitanFaceEachOther(Self, Player);
            bCMatrix matCamera = Self.GetPose();
            matCamera.ModifyTranslation(TitanPointOf(Self, bCVector(0.0f, 300.0f, 200.0f)));
            Self.StartFixCam(matCamera, TitanPointOf(Self, bCVector(700.0f, 500.0f, 300.0f)), true, 60.0f, 30.0f,
                             500.0f, 360.0f, 1000.0f, 1000.0f, 30.0f, 180.0f, false);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f, 0.0f, 0.0f), true, None, -1.0f);
            EffectSystem::StartImageEffect(bCString("MovieStrips"), 0.0f, 0.1f, 0.1f);
            TitanStartAni(Player, "FinishHim1", "Begin", 1);
            if (!TitanPlay(a_pUnit, Self, "FinishHim1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanStartAni(Player, "FinishHim1", "Kill", 1);
            if (!TitanPlay(a_pUnit, Self, "FinishHim1", "Kill"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            s_TitanRagDollKill(Self, Player);
            StartAIState(Player, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
            if (!TitanPlay(a_pUnit, Self, "Charge", "Begin"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // The player's state while the Titan finishes it.
    TSBool ZS_TitanPlayer_FinishingAttack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        Steps.Run(0);
        return TSTrue;
    }

    // The player knocked down by the beam or the stomp.
    TSBool ZS_Titan_PlayerDown(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).SetAniState(gEAniState_Stand, gEAniState_Dummy0);
            ScriptLog::Record("CombatMove", Self, {"32", "33"});
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity       = Self.GetInstance();
            Args.m_enuMove       = static_cast<gECombatMove>(32);
            Args.m_enuSecondMove = static_cast<gECombatMove>(33);
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSCharacterMovement(Self).StopMovement();
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(g_strAction_Ambient, g_strPhase_Loop, 1, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 2, Self);
    }

    gCScriptAIStateRegistration const s_RegZS_Titan_01("ZS_Titan_01", &ZS_Titan_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_02("ZS_Titan_02", &ZS_Titan_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_03("ZS_Titan_03", &ZS_Titan_03, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Loop_01("ZS_Titan_Loop_01", &ZS_Titan_Loop_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Loop_02("ZS_Titan_Loop_02", &ZS_Titan_Loop_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Wait_01("ZS_Titan_Wait_01", &ZS_Titan_Wait_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Wait_02("ZS_Titan_Wait_02", &ZS_Titan_Wait_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Turn("ZS_Titan_Turn", &ZS_Titan_Turn, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Warn_01("ZS_Titan_Warn_01", &ZS_Titan_Warn_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Shoot_01("ZS_Titan_Shoot_01", &ZS_Titan_Shoot_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Shoot_02("ZS_Titan_Shoot_02", &ZS_Titan_Shoot_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_LaserBeam_01("ZS_Titan_LaserBeam_01", &ZS_Titan_LaserBeam_01,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_ShockWave_01("ZS_Titan_ShockWave_01", &ZS_Titan_ShockWave_01,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_ShockWave_02("ZS_Titan_ShockWave_02", &ZS_Titan_ShockWave_02,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Attack_01("ZS_Titan_Attack_01", &ZS_Titan_Attack_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Stumble_01("ZS_Titan_Stumble_01", &ZS_Titan_Stumble_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_StumbleHit_01("ZS_Titan_StumbleHit_01", &ZS_Titan_StumbleHit_01,
                                                                  __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Heal_01("ZS_Titan_Heal_01", &ZS_Titan_Heal_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Death_01("ZS_Titan_Death_01", &ZS_Titan_Death_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_FinishingAttack_01("ZS_Titan_FinishingAttack_01",
                                                                       &ZS_Titan_FinishingAttack_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlayer_FinishingAttack_01("ZS_TitanPlayer_FinishingAttack_01",
                                                                             &ZS_TitanPlayer_FinishingAttack_01,
                                                                             __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_PlayerDown("ZS_Titan_PlayerDown", &ZS_Titan_PlayerDown, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTitan_Wait_01("Titan_Wait_01", &Titan_Wait_01, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTitan_ShockWave_01("Titan_ShockWave_01", &Titan_ShockWave_01, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTitan_Attack_01("Titan_Attack_01", &Titan_Attack_01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitan01("OnTitan01", &OnTitan01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanWait01("OnTitanWait01", &OnTitanWait01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanWait02("OnTitanWait02", &OnTitanWait02, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanTurn("OnTitanTurn", &OnTitanTurn, __FILE__);
    gCScriptRegistration const           s_RegCheckPlayerToNear("CheckPlayerToNear", &CheckPlayerToNear, __FILE__);
    gCScriptRegistration const s_RegOnTitanAlignToPlayer("OnTitanAlignToPlayer", &OnTitanAlignToPlayer, __FILE__);
    gCScriptRegistration const s_RegEntityMoveTo("EntityMoveTo", &EntityMoveTo, __FILE__);
} // namespace

// ---------------------------------------------------------------------------
// The Titan's weapons: projectiles, falling stones, the laser beam, the shock
// wave and the damage scripts.
// ---------------------------------------------------------------------------

namespace
{
} // namespace
