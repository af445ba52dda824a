#ifndef TS_PSCHARACTERMOVEMENT_H_INCLUDED
#define TS_PSCHARACTERMOVEMENT_H_INCLUDED

// PSCharacterMovement: the scripting library's wrapper of an entity's
// character movement component: its movement mode (a gECharMovementMode
// value). IsValid tells whether the entity carries the component; without
// it the mode reads 0 and takes no change.
//
// Whether an idle character may be pushed is the scripts' wish, kept here
// per entity (false at first) and logged ("CanBePushedWhileIdle:self:0|1"):
// the game's movement does not take it yet.
//
// Jumps and climbs: the component detects them and reports their flight;
// a test may give an entity a report of its own (SetJumpReport,
// SetClimbReport), which then answers in place of the component's. The
// goal set to the character's own place and the stop are logged
// ("GoalToSelf:self", "StopMovement:self"). Without the component and a
// report there is no jump or climb, and every target counts as reached.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class bCMatrix;
class gCCharacterMovement_PS;

class SCRIPT_EXPORT PSCharacterMovement
{
public:
    explicit PSCharacterMovement(Entity const & a_Entity);
    PSCharacterMovement(PSCharacterMovement const &)             = delete;
    PSCharacterMovement & operator=(PSCharacterMovement const &) = delete;

public:
    bool                     IsValid() const { return m_pComponent != nullptr; }
    gCCharacterMovement_PS * GetComponent() const { return m_pComponent; }

    int  GetMovementMode() const;
    void SetMovementMode(int a_iMode);
    // The last step's rise while levitating in parts of the full up speed
    // (0 to 1); 0 when not levitating or without the component.
    float GetLevitationUpVeloPercentage() const;
    // In the levitation's movement mode, and at its bounds (the highest
    // height above the ground); false without the component.
    bool IsLevitating() const;
    // The height of the ceiling above the character: a test height when one
    // is set, else the component's trace; 0 without the component.
    float       GetCeilingY() const;
    static void SetTestCeilingY(Entity const & a_Entity, float a_fY);
    static void ForgetTestCeilings();
    bool        HasReachedLevitationBounds() const;
    // Whether the character finds room to stand at the pose; false without
    // the component.
    bool CanStandAtPose(bCMatrix const & a_matPose) const;
    // --- jump and climb ---
    // Falling (mode 15); jumping (a jump or a jump up, modes 6 and 7).
    bool IsFalling() const;
    bool IsJumping() const;
    // On fixed ground and in no jump, climb or fall (a report's answer
    // when a test gave one); false without the component.
    bool CanJump();
    // The climb mode (gEClimbMode) for a ledge in the direction (a
    // gEDirection value, relative to the facing); 0 without the component.
    int   DetectClimbMode(int a_iDirection);
    int   DetectJumpMode(int a_iDirection);
    bool  HasReachedJumpEnd() const;
    float GetLastJTRJumpFlightDuration() const;
    int   GetLastCTRClimbMode() const;
    float GetLastCTRClimbFlightDuration() const;
    bool  GetLastCTRClimbEdgeDetected() const;
    bool  HasReachedClimbJumpTarget() const;
    bool  HasReachedClimbFinalTarget() const;
    void  SetClimbBeginPlayed(bool a_bPlayed);
    void  SetClimbLoopPlayed(bool a_bPlayed);
    void  EnableGravitation(bool a_bEnable);
    bool  IsGravitationEnabled() const;
    void  DisableRotation(bool a_bDisable);
    float GetStepHeight() const;
    float GetFloorY();
    void  PutToGround();
    // Puts the character on the ground below it, lifted by the offset (the
    // flag: align to the ground); logged "PlaceOnGround:self".
    void PlaceOnGround(bCVector const & a_vecOffset, bool a_bAlign);
    // The goal pose (current and last of the way) becomes where the
    // character stands, as it faces; logged "GoalToSelf:self". Nothing
    // without the movement component.
    void SetGoalToSelf();
    void StopMovement();
    // --- falls and slides ---
    int   GetLastMovementMode() const;
    float GetFallDistance() const;
    void  ResetFallDistance();
    void  ResetSlideDistance();
    bool  HasWaterContact() const;
    bool  GetSlideStartedFrontally() const;
    // The distance down to the ground; false when no ground is found (or
    // without the component).
    bool GetDistanceToGround(float & a_fDistance) const;
    // The player's reset: ground alignment forced or not (logged
    // "SetForceGroundAlignment:self:0|1"), translation held or not.
    void SetForceGroundAlignment(bool a_bForce);
    void DisableTranslation(bool a_bDisable);
    // The movement's goal, logged as "SetMovementGoal:self:x:y:z".
    void SetMovementGoal(bCVector const & a_vecPosition);
    // Logged as "SetAdditionalMovementVelo:self:x:y:z:fade in:duration:fade out".
    void SetAdditionalMovementVelo(bCVector const & a_vecVelocity, float a_fFadeIn, float a_fDuration,
                                   float a_fFadeOut);
    // Whether the character is in a moving state; false without the
    // component.
    bool IsInMovingState() const;
    // Lifts the character to the height and moves it forward (a_bStart on
    // the first call); false without the component.
    bool LiftUpToMinHeightAndMoveFwd(float a_fMinHeight, float a_fUpSpeed, float a_fForwardSpeed, bool a_bStart);

    bool GetCanBePushedWhileIdle() const;
    void SetCanBePushedWhileIdle(bool a_bCan);
    // The distance down to the ground; below 0 when there is none to
    // measure (no component, no ground found), or what a test set.
    float GetDistanceToGround() const;
    // Forgets every entity's wish, report and ground distance.
    static void ForgetWishes();
    // The movement's goal becomes the pose (where the character stands and
    // how it faces); logged as "SetGoalPose:self:x:y:z".
    void SetGoalPose(bCMatrix const & a_matPose);

    // --- test controls ------------------------------------------------------------------------------
    struct SJumpReport
    {
        int   m_iJumpMode           = 0;
        float m_fFlight             = 0.0f;
        bool  m_bJumpEndReached     = false;
        int   m_iClimbMode          = 0;
        float m_fClimbFlight        = 0.0f;
        bool  m_bEdgeDetected       = false;
        bool  m_bJumpTargetReached  = true;
        bool  m_bFinalTargetReached = true;
        bool  m_bCanJump            = true;
    };
    static void          SetReport(Entity const & a_Entity, SJumpReport const & a_Report);
    static SJumpReport * GetReport(Entity const & a_Entity);
    static void          SetDistanceToGround(Entity const & a_Entity, float a_fDistance);

private:
    Entity                   m_Entity;
    gCCharacterMovement_PS * m_pComponent;
};

#endif
