#ifndef TS_TESTMOVEMENT_H_INCLUDED
#define TS_TESTMOVEMENT_H_INCLUDED

// Character movement components for the game's tests:
//   - CFloorMovement: the real movement over a floor the test describes (the
//     floor's height at a point, NaN for none; a floor more than a step
//     above is a wall) and the entity that floor belongs to (null: none);
//   - CRecordingMovement: a movement whose answers are fields the test sets
//     and whose commands are recorded in order, for the tests of what drives
//     a character (navigation, scripts, combat). Its movement mode is the
//     real one (SetMovementMode is recorded and then carried out), so that
//     IsInMovingState and the mode-change script still follow it. The
//     script-unit switches (the four Enable...FromSPU calls),
//     MarkSpatialStateAsUninited and SetAdditionalMovementVelo are recorded
//     with their arguments and then carried out; StopMovement is recorded
//     only. IsFalling, the alignment target, the movement mode and the last
//     mode answer what the test sets, when it sets them, as does the last
//     climb report; the ground distance answers from the probes below;
//   - CTestWaterZone: a body of water (with a new zone's settings) of one
//     surface at height 0 over the rectangle from (-100, -100) to
//     (100, 500) (x and z); its closing edge lies along z = -100.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"

class CFloorMovement : public gCCharacterMovement_PS
{
public:
    std::function<TSF32(bCVector const &)> m_Floor = [](bCVector const &) { return 0.0f; };

    TSBool GetDistToGround(bCVector const & a_vecPoint, TSF32 & a_fDistance, TSBool) override
    {
        TSF32 const fFloor = m_Floor(a_vecPoint);
        if (std::isnan(fFloor))
            return TSFalse;
        a_fDistance = a_vecPoint.GetY() - fFloor;
        return a_fDistance >= -GetStepHeight();
    }

    eCEntity * m_pGround = nullptr;
    eCEntity * GetGroundEntity(bCVector const &) override { return m_pGround; }
};

class CRecordingMovement : public gCCharacterMovement_PS
{
public:
    // One recorded command: its name and its arguments.
    struct SCommand
    {
        explicit SCommand(std::string a_strName) : m_strName(std::move(a_strName)) {}

        std::string           m_strName;
        bCMotion              m_Pose;
        TSBool                m_bFirst  = TSFalse;
        TSBool                m_bSecond = TSFalse;
        TSF32                 m_fValue  = 0.0f;
        gECharMovementMode    m_enuMode = gECharMovementMode_None;
        bCVector              m_vecValue{0.0f, 0.0f, 0.0f};
        eCEntity const *      m_pEntity = nullptr;
        std::vector<bCMotion> m_arrPoses;
        bCVector              m_Times{0.0f, 0.0f, 0.0f}; // SetAdditionalMovementVelo: fade-in, duration, fade-out
    };

    // --- answers --------------------------------------------------------------------------------
    TSBool           m_bGoalReachedLatest  = TSTrue; // GetGoalReached(true, ...)
    TSBool           m_bGoalReachedCurrent = TSTrue; // GetGoalReached(false, ...)
    bCVector         m_vecGoal{0.0f, 0.0f, 0.0f};
    bCVector         m_vecLatestGoal{0.0f, 0.0f, 0.0f};
    bCVector         m_vecCurGoal{0.0f, 0.0f, 0.0f};
    bCQuaternion     m_quatLatestGoal{0.0f, 0.0f, 0.0f, 1.0f};
    bCVector         m_vecAniVelocity{0.0f, 0.0f, 0.0f};
    TSBool           m_bProcessing    = TSFalse;
    TSBool           m_bPlayerControl = TSFalse;
    TSBool           m_bSelfControl   = TSFalse;
    TSBool           m_bFloorFixedNow = TSTrue;
    TSBool           m_bFreeLOS       = TSTrue;
    TSBool           m_bCanWalk       = TSTrue;
    gSWayDescription m_Way;
    // The mode at a position: the callback's answer, else the field.
    gECharMovementMode                                  m_enuModeAtPosition = gECharMovementMode_Stand;
    std::function<gECharMovementMode(bCVector const &)> m_ModeAt;
    // The ground: the distances the probes answer in turn (NaN: no ground),
    // then the callback, then 0.
    std::vector<TSF32>                     m_arrGroundProbes;
    std::function<TSF32(bCVector const &)> m_Ground;

    // Set answers; unset, the real movement answers.
    std::optional<TSBool>             m_optFalling;
    std::optional<eCEntity *>         m_optAlignmentTarget;
    std::optional<gECharMovementMode> m_optMode;
    std::optional<gECharMovementMode> m_optLastMode;
    std::optional<gSClimbTestReport>  m_optClimbReport;

    std::vector<SCommand> m_arrCommands;
    std::vector<bCVector> m_arrGroundQueries;

    // The recorded commands of that name.
    std::vector<SCommand> Commands(char const * a_pcName) const
    {
        std::vector<SCommand> arrFound;
        for (SCommand const & Command : m_arrCommands)
            if (Command.m_strName == a_pcName)
                arrFound.push_back(Command);
        return arrFound;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> arrNames;
        for (SCommand const & Command : m_arrCommands)
            arrNames.push_back(Command.m_strName);
        return arrNames;
    }

    // --- queries --------------------------------------------------------------------------------
    TSBool GetGoalReached(TSBool a_bLatest, TSBool, TSBool) const override
    {
        return a_bLatest ? m_bGoalReachedLatest : m_bGoalReachedCurrent;
    }
    TSBool     IsFalling() const override { return m_optFalling ? *m_optFalling : gCCharacterMovement_PS::IsFalling(); }
    eCEntity * GetAlignmentTarget() const override
    {
        return m_optAlignmentTarget ? *m_optAlignmentTarget : gCCharacterMovement_PS::GetAlignmentTarget();
    }
    gECharMovementMode GetMovementMode() const override
    {
        return m_optMode ? *m_optMode : gCCharacterMovement_PS::GetMovementMode();
    }
    gECharMovementMode GetLastMovementMode() const override
    {
        return m_optLastMode ? *m_optLastMode : gCCharacterMovement_PS::GetLastMovementMode();
    }
    gSClimbTestReport const & GetLastClimbTestReport() const override
    {
        return m_optClimbReport ? *m_optClimbReport : gCCharacterMovement_PS::GetLastClimbTestReport();
    }
    bCVector             GetGoalPosition() const override { return m_vecGoal; }
    bCVector const &     GetLatestGoalPosition() const override { return m_vecLatestGoal; }
    bCQuaternion const & GetLatestGoalRotation() const override { return m_quatLatestGoal; }
    bCVector const &     GetCurGoalPosition() const override { return m_vecCurGoal; }
    bCVector             GetLocalAniVelocity() const override { return m_vecAniVelocity; }
    TSBool               GetIsProcessing() const override { return m_bProcessing; }
    TSBool               GetMovementIsControledByPlayer() const override { return m_bPlayerControl; }
    TSBool               GetMovementIsSelfControled() const override { return m_bSelfControl; }
    TSBool               IsFloorFixed() const override { return m_bFloorFixedNow; }
    gECharMovementMode   GetMovementModeAtPosition(bCVector const & a_vecPoint, TSF32 *) override
    {
        return m_ModeAt ? m_ModeAt(a_vecPoint) : m_enuModeAtPosition;
    }
    TSBool IsFreeLOSAndSurrounding(eCEntity const *, TSBool) override { return m_bFreeLOS; }
    TSBool IsFreeLOSAndSurrounding(bCVector const &, bCVector const &, TSBool, eCEntity const *) override
    {
        return m_bFreeLOS;
    }
    TSBool CanWalkToGoal(bCMotion const &, eCEntity const *, gSWayDescription & a_Way, TSBool) override
    {
        a_Way = m_Way;
        return m_bCanWalk;
    }
    TSBool GetDistToGround(bCVector const & a_vecPoint, TSF32 & a_fDistance, TSBool) override
    {
        std::size_t const uIndex = m_arrGroundQueries.size();
        m_arrGroundQueries.push_back(a_vecPoint);
        TSF32 const fDistance = uIndex < m_arrGroundProbes.size() ? m_arrGroundProbes[uIndex]
                                : m_Ground                        ? m_Ground(a_vecPoint)
                                                                  : 0.0f;
        if (std::isnan(fDistance))
            return TSFalse;
        a_fDistance = fDistance;
        return TSTrue;
    }

    // --- commands -------------------------------------------------------------------------------
    void SetGoalPose(bCMotion const & a_Pose, TSBool a_bOnTheWay, TSBool a_bLatest) override
    {
        SCommand Command{"SetGoalPose"};
        Command.m_Pose    = a_Pose;
        Command.m_bFirst  = a_bOnTheWay;
        Command.m_bSecond = a_bLatest;
        m_arrCommands.push_back(Command);
    }
    void SetMovementMode(gECharMovementMode a_enuMode) override
    {
        SCommand Command{"SetMovementMode"};
        Command.m_enuMode = a_enuMode;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::SetMovementMode(a_enuMode);
    }
    void StopMovement(TSBool a_bSettle) override
    {
        SCommand Command{"StopMovement"};
        Command.m_bFirst = a_bSettle;
        m_arrCommands.push_back(Command);
    }
    void EnableMovementFromSPU(TSBool a_bOn) override
    {
        SCommand Command{"EnableMovementFromSPU"};
        Command.m_bFirst = a_bOn;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::EnableMovementFromSPU(a_bOn);
    }
    // Without a limit the command's value vector stays zero and its second
    // flag false; with one, the limit is in X and Y and the flag is true.
    void EnableRotationFromSPU(TSBool a_bOn) override
    {
        SCommand Command{"EnableRotationFromSPU"};
        Command.m_bFirst = a_bOn;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::EnableRotationFromSPU(a_bOn);
    }
    void EnableRotationFromSPU(TSBool a_bOn, bCVector2 const & a_vecLimit) override
    {
        SCommand Command{"EnableRotationFromSPU"};
        Command.m_bFirst   = a_bOn;
        Command.m_bSecond  = TSTrue;
        Command.m_vecValue = bCVector(a_vecLimit.GetX(), a_vecLimit.GetY(), 0.0f);
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::EnableRotationFromSPU(a_bOn, a_vecLimit);
    }
    void EnableCombatMovementFromSPU(TSBool a_bOn, eCEntityProxy const & a_Target, bCVector & a_vecVelocity) override
    {
        SCommand Command{"EnableCombatMovementFromSPU"};
        Command.m_bFirst   = a_bOn;
        Command.m_pEntity  = a_Target.GetEntity();
        Command.m_vecValue = a_vecVelocity;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::EnableCombatMovementFromSPU(a_bOn, a_Target, a_vecVelocity);
    }
    void EnableCombatRotationFromSPU(TSBool a_bOn, bCVector & a_vecDirection) override
    {
        SCommand Command{"EnableCombatRotationFromSPU"};
        Command.m_bFirst   = a_bOn;
        Command.m_vecValue = a_vecDirection;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::EnableCombatRotationFromSPU(a_bOn, a_vecDirection);
    }
    void MarkSpatialStateAsUninited(TSBool a_bSearchNow) override
    {
        SCommand Command{"MarkSpatialStateAsUninited"};
        Command.m_bFirst = a_bSearchNow;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::MarkSpatialStateAsUninited(a_bSearchNow);
    }
    // The value is the velocity; the times are the fade-in, the duration
    // and the fade-out.
    void SetAdditionalMovementVelo(bCVector const & a_vecVelocity, TSF32 a_fFadeIn, TSF32 a_fDuration,
                                   TSF32 a_fFadeOut) override
    {
        SCommand Command{"SetAdditionalMovementVelo"};
        Command.m_vecValue = a_vecVelocity;
        Command.m_fValue   = a_fDuration;
        Command.m_Times    = bCVector(a_fFadeIn, a_fDuration, a_fFadeOut);
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::SetAdditionalMovementVelo(a_vecVelocity, a_fFadeIn, a_fDuration, a_fFadeOut);
    }
    void SetHalfSpeedTimer(TSF32 a_fSeconds) override
    {
        SCommand Command{"SetHalfSpeedTimer"};
        Command.m_fValue = a_fSeconds;
        m_arrCommands.push_back(Command);
    }
    TSBool ActivateFreeNavigationJump(bTValArray<bCMotion> const & a_arrPoses) override
    {
        SCommand Command{"ActivateFreeNavigationJump"};
        for (TSI32 i = 0; i < a_arrPoses.GetCount(); ++i)
            Command.m_arrPoses.push_back(a_arrPoses[i]);
        m_arrCommands.push_back(Command);
        return a_arrPoses.GetCount() > 0;
    }
    // Recorded, then carried out (the base keeps the look-at and target).
    void SetAlignmentLookAt(bCVector const & a_vecDirection, TSBool a_bKeep) override
    {
        SCommand Command{"SetAlignmentLookAt"};
        Command.m_vecValue = a_vecDirection;
        Command.m_bFirst   = a_bKeep;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::SetAlignmentLookAt(a_vecDirection, a_bKeep);
    }
    void SetAlignmentTarget(eCEntity const * a_pTarget, TSBool a_bStop) override
    {
        SCommand Command{"SetAlignmentTarget"};
        Command.m_pEntity = a_pTarget;
        Command.m_bFirst  = a_bStop;
        m_arrCommands.push_back(Command);
        gCCharacterMovement_PS::SetAlignmentTarget(a_pTarget, a_bStop);
    }
};

class CTestWaterZone : public gCWaterZone_PS
{
public:
    CTestWaterZone()
    {
        PostInitializeProperties();
        bTValArray<bCVector> arrCorners;
        for (bCVector const & vecCorner : {bCVector(100.0f, 0.0f, -100.0f), bCVector(100.0f, 0.0f, 500.0f),
                                           bCVector(-100.0f, 0.0f, 500.0f), bCVector(-100.0f, 0.0f, -100.0f)})
            arrCorners.Add(vecCorner);
        CreateNewWaterSubZone(arrCorners);
    }
};

#endif
