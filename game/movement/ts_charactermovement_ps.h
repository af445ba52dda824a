#ifndef TS_CHARACTERMOVEMENT_PS_H_INCLUDED
#define TS_CHARACTERMOVEMENT_PS_H_INCLUDED

// gCCharacterMovement_PS: a character's movement (component type 21). Each
// frame (bucket 0x41, mask 0x10) a player-controlled character moves by its
// held movement keys at the speed of its movement mode (forward, backward
// and sideways, the diagonal no faster than straight), turns by the turn keys
// (ms_fTurnSpeed degrees a second) and the mouse axis (ms_fMouseTurn degrees
// a unit), and is placed on the ground the ray down finds: a ground within
// StepHeight below or above is stepped onto; without a ground the character
// falls (mode 15) under gravity until a ground is found, then runs (mode 4).
// The ground answer of this component is "the floor is where the character
// stands" (the physics' ray query answers no hit point yet), so it keeps its
// height; components that know the floor answer GetDistToGround. "DisableTranslation" and
// "DisableRotation" hold the character's position and turn.
//
// Queries and commands are virtual, so tests put a recording or answering
// component in its place. Its save chunk: u16 version 1, the mode, the last
// mode, the fall distance, the yaw and the auto-gravity switch.

#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class eCGeometryEntity;

class GAME_EXPORT gCCharacterMovement_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCharacterMovement_PS, eCEntityPropertySet, eEPropertySetType_CharacterMovement)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 0x41;
    static constexpr TSU32 ms_u32ProcessingMask    = 0x10;
    static constexpr TSF32 ms_fTurnSpeed           = 180.0f; // degrees a second
    static constexpr TSF32 ms_fMouseTurn           = 0.25f;  // degrees a unit
    static constexpr TSF32 ms_fGravity             = 981.0f; // cm/s^2
    static constexpr TSF32 ms_fMaxFallSpeed        = 3000.0f;
    static constexpr TSF32 ms_fDefaultSpeed        = 400.0f;
    static constexpr TSF32 ms_fDefaultStepHeight   = 50.0f;

public:
    gCCharacterMovement_PS();
    ~gCCharacterMovement_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  OnProcess() override;
    // ForwardSpeedMax 400 cm/s, StepHeight 50 cm.
    bEResult PostInitializeProperties() override;

public:
    // --- actions ------------------------------------------------------------------------------
    // Takes the player's action into the movement wishes.
    virtual void OnAction(gSAction const & a_Action);
    // One movement step of the given seconds (the processor's frame time).
    virtual void Step(TSF32 a_fSeconds);

    // --- queries ------------------------------------------------------------------------------
    virtual TSF32              GetSpeedByMode(gECharMovementMode a_enuMode) const;
    virtual gECharMovementMode GetMovementMode() const { return m_enuMode; }
    virtual gECharMovementMode GetLastMovementMode() const { return m_enuLastMode; }
    virtual TSBool             IsInMovingState() const;
    virtual TSBool             IsFalling() const { return m_enuMode == gECharMovementMode_Fall; }
    virtual TSBool             GetMovementIsControledByPlayer() const;
    virtual TSBool             GetMovementIsSelfControled() const { return m_bSelfControlled; }
    virtual TSBool             IsFloorFixed() const { return m_bFloorFixed; }
    // The distance from the point down to the ground; false when there is
    // none (distance unchanged). Here: the ground is at the point.
    virtual TSBool   GetDistToGround(bCVector const & a_vecPoint, TSF32 & a_fDistance, TSBool a_bIgnoreSelf);
    virtual bCVector GetGoalPosition() const { return m_vecGoal; }
    virtual TSF32    GetFallDistance() const { return m_fFallDistance; }
    virtual void     ResetFallDistance() { m_fFallDistance = 0.0f; }
    virtual TSBool   CanBePushedWhileIdle() const { return TSFalse; }
    TSF32            GetYaw() const { return m_fYaw; }

    // --- commands -----------------------------------------------------------------------------
    // Changes the mode; the previous becomes the last mode.
    virtual void SetMovementMode(gECharMovementMode a_enuMode);
    // Stops every wish; settle also makes the goal the current position.
    virtual void StopMovement(TSBool a_bSettle);
    virtual void EnableGravitation(TSBool a_bEnable) { m_bGravitation = a_bEnable; }
    TSBool       IsGravitationEnabled() const { return m_bGravitation; }
    // The deterministic kinematic test mode: no ground search, no falling.
    void SetKinematicTestMode(TSBool a_bOn) { m_bKinematicTest = a_bOn; }

    // --- properties ---------------------------------------------------------------------------
    TSF32  GetForwardSpeedMax() const { return m_fForwardSpeedMax; }
    void   SetForwardSpeedMax(TSF32 a_fSpeed) { m_fForwardSpeedMax = a_fSpeed; }
    TSF32  GetStepHeight() const { return m_fStepHeight; }
    void   SetStepHeight(TSF32 a_fHeight) { m_fStepHeight = a_fHeight; }
    TSBool GetDisableRotation() const { return m_bDisableRotation; }
    void   SetDisableRotation(TSBool a_bOn) { m_bDisableRotation = a_bOn; }
    TSBool GetDisableTranslation() const { return m_bDisableTranslation; }
    void   SetDisableTranslation(TSBool a_bOn) { m_bDisableTranslation = a_bOn; }

private:
    eCGeometryEntity * GetGeometryEntity();

    eTOwnedProcessible<gCCharacterMovement_PS> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    // Properties.
    // Zero as constructed (the property defaults); PostInitializeProperties
    // sets ms_fDefaultSpeed and ms_fDefaultStepHeight.
    TSF32  m_fForwardSpeedMax      = 0.0f;
    TSF32  m_fStepHeight           = 0.0f;
    TSBool m_bForceGroundAlignment = TSFalse;
    TSBool m_bDisableRotation      = TSFalse;
    TSBool m_bDisableTranslation   = TSFalse;
    // State.
    gECharMovementMode m_enuMode     = gECharMovementMode_Stand;
    gECharMovementMode m_enuLastMode = gECharMovementMode_None;
    bCVector           m_vecGoal{0.0f, 0.0f, 0.0f};
    TSF32              m_fYaw            = 0.0f; // degrees, turning right is positive
    TSBool             m_bYawKnown       = TSFalse;
    TSF32              m_fFallSpeed      = 0.0f;
    TSF32              m_fFallDistance   = 0.0f;
    TSBool             m_bSelfControlled = TSFalse;
    TSBool             m_bFloorFixed     = TSTrue;
    TSBool             m_bGravitation    = TSTrue;
    TSBool             m_bKinematicTest  = TSFalse;
    // Wishes of this frame: -1, 0 or 1, and the turn in degrees.
    TSI32  m_iForward                   = 0;
    TSI32  m_iRight                     = 0;
    TSBool m_bWalk                      = TSFalse;
    TSF32  m_fTurnKeys                  = 0.0f; // -1 .. 1 from the turn keys
    TSF32  m_fTurnAxis                  = 0.0f; // degrees from the mouse
    TSBool m_arrHeld[gEActionKey_Count] = {};
};

#endif
