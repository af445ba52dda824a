/*
 * Gives the scripts a character's movement, mostly by passing calls to the movement component and
 * falling back to a neutral value without one. Some queries first look in static maps keyed by
 * entity, where a preset jump report, ground distance or ceiling takes precedence over the
 * component. These maps are shared by all wrappers, so a value set through one is seen by every
 * other for the same entity. Where a command is logged, the record is written before the component
 * is tested.
 */
#include "Scripts/Script/ts_pscharactermovement.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/movement/ts_charactermovement_ps.h"

namespace
{
    // Allocated once and not freed, so no destructor runs at exit and the set stays usable for
    // code that still runs then. The two maps below are kept the same way. The keys are plain
    // pointers that own nothing.
    std::set<eCEntity *> & MovementPushable()
    {
        static auto * const s_pPushable = new std::set<eCEntity *>;
        return *s_pPushable;
    }

    std::map<eCEntity *, float> & MovementGroundDistances()
    {
        static auto * const s_pDistances = new std::map<eCEntity *, float>;
        return *s_pDistances;
    }

    std::map<eCEntity *, PSCharacterMovement::SJumpReport> & MovementReports()
    {
        static auto * const s_pReports = new std::map<eCEntity *, PSCharacterMovement::SJumpReport>;
        return *s_pReports;
    }
} // namespace

// The component is looked up only here; one that the entity gains or loses later is not noticed by
// this wrapper.
PSCharacterMovement::PSCharacterMovement(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCCharacterMovement_PS *>(
                             a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_CharacterMovement))
                       : nullptr)
{
}

int PSCharacterMovement::GetMovementMode() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetMovementMode()) : 0;
}

void PSCharacterMovement::SetMovementMode(int a_iMode)
{
    if (m_pComponent)
        m_pComponent->SetMovementMode(static_cast<gECharMovementMode>(a_iMode));
}

float PSCharacterMovement::GetLevitationUpVeloPercentage() const
{
    return m_pComponent ? m_pComponent->GetLevitationUpVeloPercentage() : 0.0f;
}

namespace
{
    // Unlike the containers above, this is a plain static object, which is destroyed at exit.
    std::map<eCEntity *, float> & MovementCeilings()
    {
        static std::map<eCEntity *, float> s_mapCeilings;
        return s_mapCeilings;
    }
} // namespace

float PSCharacterMovement::GetCeilingY() const
{
    // An entity without a preset ceiling falls through to the component, and without that to 0.
    auto const It = MovementCeilings().find(m_Entity.GetInstance());
    if (It != MovementCeilings().end())
        return It->second;
    return m_pComponent ? m_pComponent->GetCeilingY() : 0.0f;
}

void PSCharacterMovement::SetTestCeilingY(Entity const & a_Entity, float a_fY)
{
    // An empty entity is ignored, so no ceiling is ever stored under the null key.
    if (eCEntity * pEntity = a_Entity.GetInstance())
        MovementCeilings()[pEntity] = a_fY;
}

void PSCharacterMovement::ForgetTestCeilings()
{
    MovementCeilings().clear();
}

bool PSCharacterMovement::IsLevitating() const
{
    return m_pComponent && m_pComponent->IsLevitating();
}

bool PSCharacterMovement::HasReachedLevitationBounds() const
{
    return m_pComponent && m_pComponent->HasReachedLevitationBounds();
}

bool PSCharacterMovement::CanStandAtPose(bCMatrix const & a_matPose) const
{
    // The matrix is split into a position and a rotation, the two parts a bCMotion is made from
    // here.
    return m_pComponent && m_pComponent->CanStandAtPose(bCMotion(a_matPose.GetTranslation(), bCQuaternion(a_matPose)));
}

bool PSCharacterMovement::GetCanBePushedWhileIdle() const
{
    // Being in the set is the whole flag; the component is not asked.
    return MovementPushable().count(m_Entity.GetInstance()) != 0;
}

void PSCharacterMovement::SetCanBePushedWhileIdle(bool a_bCan)
{
    ScriptLog::Record("CanBePushedWhileIdle", m_Entity, {a_bCan ? "1" : "0"});
    // An empty entity takes the else branch even when a_bCan is true, so null never enters the
    // set. Erasing a key that is not there does nothing.
    if (a_bCan && m_Entity.GetInstance())
        MovementPushable().insert(m_Entity.GetInstance());
    else
        MovementPushable().erase(m_Entity.GetInstance());
}

// Preset ceilings survive this call and need ForgetTestCeilings. Pointers obtained from GetReport
// are no longer valid afterwards.
void PSCharacterMovement::ForgetWishes()
{
    MovementPushable().clear();
    MovementReports().clear();
    MovementGroundDistances().clear();
}

float PSCharacterMovement::GetDistanceToGround() const
{
    auto const It = MovementGroundDistances().find(m_Entity.GetInstance());
    if (It != MovementGroundDistances().end())
        return It->second;
    // -1 marks a missing component, so that it cannot be mistaken for 0, a character standing on
    // the ground.
    return m_pComponent ? m_pComponent->GetDistanceToGround() : -1.0f;
}

void PSCharacterMovement::SetDistanceToGround(Entity const & a_Entity, float a_fDistance)
{
    MovementGroundDistances()[a_Entity.GetInstance()] = a_fDistance;
}

void PSCharacterMovement::SetReport(Entity const & a_Entity, SJumpReport const & a_Report)
{
    // The report is copied into the map, and a second one for the same entity replaces the first.
    MovementReports()[a_Entity.GetInstance()] = a_Report;
}

// The pointer leads into the map, so writing through it changes the stored report. Adding reports
// for other entities does not move it, since std::map keeps its elements in place.
PSCharacterMovement::SJumpReport * PSCharacterMovement::GetReport(Entity const & a_Entity)
{
    auto It = MovementReports().find(a_Entity.GetInstance());
    return It == MovementReports().end() ? nullptr : &It->second;
}

bool PSCharacterMovement::IsFalling() const
{
    return m_pComponent && m_pComponent->IsFalling();
}

bool PSCharacterMovement::IsJumping() const
{
    // Decided from the movement mode alone; a preset report has no say here.
    int const iMode = GetMovementMode();
    return iMode == gECharMovementMode_Jump || iMode == gECharMovementMode_JumpUp;
}

bool PSCharacterMovement::CanJump()
{
    // A report replaces the component's answer altogether: a false in it holds even where the
    // component would allow the jump.
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_bCanJump;
    return m_pComponent && m_pComponent->CanJump();
}

int PSCharacterMovement::DetectClimbMode(int a_iDirection)
{
    // A report holds one climb mode, so it gives the same answer for every direction; only the
    // component takes the direction into account. DetectJumpMode works alike.
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_iClimbMode;
    return m_pComponent ? static_cast<int>(m_pComponent->DetectClimbMode(static_cast<gEDirection>(a_iDirection))) : 0;
}

int PSCharacterMovement::DetectJumpMode(int a_iDirection)
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_iJumpMode;
    return m_pComponent ? m_pComponent->DetectJumpMode(static_cast<gEDirection>(a_iDirection)) : 0;
}

bool PSCharacterMovement::HasReachedJumpEnd() const
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_bJumpEndReached;
    // True without a component, unlike most queries here: a script that waits for the end of the
    // jump would otherwise wait for something that cannot come.
    return !m_pComponent || m_pComponent->HasReachedJumpEnd();
}

float PSCharacterMovement::GetLastJTRJumpFlightDuration() const
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_fFlight;
    return m_pComponent ? m_pComponent->GetLastJTRJumpFlightDuration() : 0.0f;
}

int PSCharacterMovement::GetLastCTRClimbMode() const
{
    // Reads the same report field as DetectClimbMode, so under a report the detected and the last
    // climb mode are always equal.
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_iClimbMode;
    return m_pComponent ? static_cast<int>(m_pComponent->GetLastCTRClimbMode()) : 0;
}

float PSCharacterMovement::GetLastCTRClimbFlightDuration() const
{
    // The climb has a flight time of its own in the report, apart from the m_fFlight that the jump
    // uses.
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_fClimbFlight;
    return m_pComponent ? m_pComponent->GetLastCTRClimbFlightDuration() : 0.0f;
}

bool PSCharacterMovement::GetLastCTRClimbEdgeDetected() const
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_bEdgeDetected;
    return m_pComponent && m_pComponent->GetLastCTRClimbEdgeDetected();
}

bool PSCharacterMovement::HasReachedClimbJumpTarget() const
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_bJumpTargetReached;
    // As with the jump's end, a missing component counts as arrived, here and for the final target
    // below.
    return !m_pComponent || m_pComponent->HasReachedClimbJumpTarget();
}

bool PSCharacterMovement::HasReachedClimbFinalTarget() const
{
    if (SJumpReport const * pReport = GetReport(m_Entity))
        return pReport->m_bFinalTargetReached;
    return !m_pComponent || m_pComponent->HasReachedClimbFinalTarget();
}

void PSCharacterMovement::SetClimbBeginPlayed(bool a_bPlayed)
{
    ScriptLog::Record("SetClimbBeginPlayed", m_Entity, {a_bPlayed ? "1" : "0"});
    if (m_pComponent)
        m_pComponent->SetClimbBeginPlayed(a_bPlayed);
}

void PSCharacterMovement::SetClimbLoopPlayed(bool a_bPlayed)
{
    ScriptLog::Record("SetClimbLoopPlayed", m_Entity, {a_bPlayed ? "1" : "0"});
    if (m_pComponent)
        m_pComponent->SetClimbLoopPlayed(a_bPlayed);
}

// Leaves no record in the script log, unlike the climb flags above.
void PSCharacterMovement::EnableGravitation(bool a_bEnable)
{
    if (m_pComponent)
        m_pComponent->EnableGravitation(a_bEnable);
}

bool PSCharacterMovement::IsGravitationEnabled() const
{
    return m_pComponent && m_pComponent->IsGravitationEnabled();
}

void PSCharacterMovement::DisableRotation(bool a_bDisable)
{
    if (m_pComponent)
        m_pComponent->SetDisableRotation(a_bDisable);
}

float PSCharacterMovement::GetStepHeight() const
{
    return m_pComponent ? m_pComponent->GetStepHeight() : 0.0f;
}

float PSCharacterMovement::GetFloorY()
{
    // Without a component the entity's own height stands in for the floor.
    return m_pComponent ? m_pComponent->GetFloorY() : m_Entity.GetPosition().GetY();
}

void PSCharacterMovement::PutToGround()
{
    ScriptLog::Record("PutToGround", m_Entity);
    if (m_pComponent)
        m_pComponent->PutToGround();
}

void PSCharacterMovement::PlaceOnGround(bCVector const & a_vecOffset, bool)
{
    ScriptLog::Record("PlaceOnGround", m_Entity);
    if (!m_pComponent)
        return;
    // Grounding comes first so that the offset counts from the ground; in the other order the
    // grounding could undo a vertical offset. If the character is grounded at height 100, an
    // offset of (0, 50, 0) leaves it at 150.
    m_pComponent->PutToGround();
    // A zero offset skips the second move, and any other value, however small, makes it.
    if (a_vecOffset.GetX() != 0.0f || a_vecOffset.GetY() != 0.0f || a_vecOffset.GetZ() != 0.0f)
    {
        bCMatrix matPose = m_Entity.GetPose();
        matPose.ModifyTranslation(matPose.GetTranslation() + a_vecOffset);
        m_Entity.MoveTo(matPose);
    }
}

void PSCharacterMovement::SetGoalToSelf()
{
    ScriptLog::Record("GoalToSelf", m_Entity);
    // The goal is where the character stands, as it faces, and the last of
    // its way: a goal left from a walk no longer pulls it away.
    eCEntity *               pEntity   = m_Entity.GetInstance();
    eCGeometryEntity const * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
    // An entity without geometry has no world matrix to take the pose from, so its earlier goal
    // stays as it was.
    if (!m_pComponent || !pGeometry)
        return;
    bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
    m_pComponent->SetGoalPose(bCMotion(matWorld.GetTranslation(), bCQuaternion(matWorld)), TSFalse, TSTrue);
}

void PSCharacterMovement::StopMovement()
{
    ScriptLog::Record("StopMovement", m_Entity);
    if (m_pComponent)
        m_pComponent->StopMovement(TSTrue);
}

int PSCharacterMovement::GetLastMovementMode() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetLastMovementMode()) : 0;
}

float PSCharacterMovement::GetFallDistance() const
{
    return m_pComponent ? m_pComponent->GetFallDistance() : 0.0f;
}

void PSCharacterMovement::ResetFallDistance()
{
    if (m_pComponent)
        m_pComponent->ResetFallDistance();
}

void PSCharacterMovement::ResetSlideDistance()
{
    if (m_pComponent)
        m_pComponent->ResetSlideDistance();
}

bool PSCharacterMovement::HasWaterContact() const
{
    return m_pComponent && m_pComponent->HasWaterContact();
}

bool PSCharacterMovement::GetSlideStartedFrontally() const
{
    return m_pComponent && m_pComponent->GetSlideStartedFrontally();
}

// Reports failure by its return value, not by -1, and leaves a_fDistance untouched then. This
// overload does not look at the preset ground distances.
bool PSCharacterMovement::GetDistanceToGround(float & a_fDistance) const
{
    if (!m_pComponent)
        return false;
    TSF32 fDistance = 0.0f;
    // Infinity and NaN count as failure too. Measuring into a local keeps such a value out of the
    // caller's variable.
    if (!m_pComponent->GetDistToGround(m_Entity.GetPosition(), fDistance, TSTrue) || !std::isfinite(fDistance))
        return false;
    a_fDistance = fDistance;
    return true;
}

namespace
{
    // %g writes up to six significant digits and drops trailing zeros: 2.0 becomes "2", 1.5 stays
    // "1.5", and 1234567 becomes "1.23457e+06". Log records therefore hold rounded numbers.
    std::string MovementNumber(float a_fValue)
    {
        return bCString::GetFormattedString("%g", a_fValue).GetText();
    }
} // namespace

void PSCharacterMovement::SetMovementGoal(bCVector const & a_vecPosition)
{
    ScriptLog::Record("SetMovementGoal", m_Entity,
                      {MovementNumber(a_vecPosition.GetX()), MovementNumber(a_vecPosition.GetY()),
                       MovementNumber(a_vecPosition.GetZ())});
    if (!m_pComponent)
        return;
    // The identity rotation serves only an entity without geometry. Otherwise the present world
    // rotation is kept, so the goal changes the place and not the facing.
    bCMotion Pose(a_vecPosition, bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    if (auto const * pGeometry = m_Entity.GetInstance() ? m_Entity.GetInstance()->QueryGeometryEntity() : nullptr)
        Pose = bCMotion(a_vecPosition, pGeometry->GetWorldRotation());
    m_pComponent->SetGoalPose(Pose, TSFalse, TSTrue);
}

// Unlike SetMovementGoal, this takes the facing from the given matrix as well; the log record
// still holds only the position.
void PSCharacterMovement::SetGoalPose(bCMatrix const & a_matPose)
{
    bCVector const vecAt = a_matPose.GetTranslation();
    ScriptLog::Record("SetGoalPose", m_Entity,
                      {MovementNumber(vecAt.GetX()), MovementNumber(vecAt.GetY()), MovementNumber(vecAt.GetZ())});
    if (m_pComponent)
        m_pComponent->SetGoalPose(bCMotion(vecAt, bCQuaternion(a_matPose)), TSFalse, TSTrue);
}

void PSCharacterMovement::SetAdditionalMovementVelo(bCVector const & a_vecVelocity, float a_fFadeIn, float a_fDuration,
                                                    float a_fFadeOut)
{
    // All six numbers are recorded in the order of the parameters: the velocity's three parts,
    // then fade in, duration and fade out.
    ScriptLog::Record("SetAdditionalMovementVelo", m_Entity,
                      {MovementNumber(a_vecVelocity.GetX()), MovementNumber(a_vecVelocity.GetY()),
                       MovementNumber(a_vecVelocity.GetZ()), MovementNumber(a_fFadeIn), MovementNumber(a_fDuration),
                       MovementNumber(a_fFadeOut)});
    if (m_pComponent)
        m_pComponent->SetAdditionalMovementVelo(a_vecVelocity, a_fFadeIn, a_fDuration, a_fFadeOut);
}

void PSCharacterMovement::SetForceGroundAlignment(bool a_bForce)
{
    ScriptLog::Record("SetForceGroundAlignment", m_Entity, {a_bForce ? "1" : "0"});
    if (m_pComponent)
        m_pComponent->SetForceGroundAlignment(a_bForce);
}

void PSCharacterMovement::DisableTranslation(bool a_bDisable)
{
    if (m_pComponent)
        m_pComponent->SetDisableTranslation(a_bDisable);
}

bool PSCharacterMovement::IsInMovingState() const
{
    return m_pComponent && m_pComponent->IsInMovingState();
}

bool PSCharacterMovement::LiftUpToMinHeightAndMoveFwd(float a_fMinHeight, float a_fUpSpeed, float a_fForwardSpeed,
                                                      bool a_bStart)
{
    // Only the start flag is recorded, not the height or the speeds. A missing component gives
    // false, the same as a false from the component.
    ScriptLog::Record("LiftUpToMinHeightAndMoveFwd", m_Entity, {a_bStart ? "1" : "0"});
    return m_pComponent &&
           m_pComponent->LiftUpToMinHeightAndMoveFwd(a_fMinHeight, a_fUpSpeed, a_fForwardSpeed, a_bStart);
}
