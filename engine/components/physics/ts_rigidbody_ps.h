#ifndef TS_RIGIDBODY_PS_H_INCLUDED
#define TS_RIGIDBODY_PS_H_INCLUDED

// eCRigidBody_PS: the entity component (property-set type 13) that makes a
// geometry entity a simulated body.
//
// Its properties are the body's designer-facing parameters, which the
// physic object reads when it builds the entity's actor. While the entity is
// live (in the processing range) and its physic object has an actor, the
// component reads the body's state from the actor and sends every change
// through the entity's physic-object state buffer; while it is not, the
// queries answer from the properties and the entity, and a velocity, force,
// torque or mass set on it becomes its start value.
//
// It also keeps the body's last two step poses (which the scene's placement
// blends), estimates the velocity of an AI-moved body from its movement,
// steers a body towards a goal (the mover) and can lock the body's rotation.
// The mover state and the rotation lock are not stored.
//
// Its own stream data (after the properties), little-endian: u16 65; from
// version 40 two bools (AI control, keep response); from 41 the
// sleep-toggled bool; from 51 the pivot velocity and the last position
// (3 f32 each); from 55 the current and then the previous step pose (each a
// position of 3 f32 and a rotation of 4 f32: x, y, z, w); from 65 the bool
// "update the entity while AI-controlled". A field the stored version lacks
// keeps its value.

#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"

class NxActor;

class ENGINE_EXPORT eCRigidBody_PS : public eCRigidBodyBase_PS
{
    TS_DECLARE_PROPERTYSET(eCRigidBody_PS, eCRigidBodyBase_PS, eEPropertySetType_RigidBody)

public:
    static constexpr TSU16 ms_u16Version = 65;

    // A pose after a simulation step: position, then rotation.
    struct SStepPose
    {
        bCVector     m_vecPosition  = bCVector(0.0f);
        bCQuaternion m_quatRotation = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    };

    eCRigidBody_PS();
    // Takes the source's properties through the property system.
    eCRigidBody_PS(eCRigidBody_PS const & a_Source);
    // Every property and every run-time member, the actor included.
    eCRigidBody_PS & operator=(eCRigidBody_PS const & a_Source);
    ~eCRigidBody_PS() override;

public:
    // --- the object ------------------------------------------------------------------------
    TSU16 GetVersion() const override; // 65
    // The run-time block; true (a short block leaves the stream failed and
    // the missing fields as they were).
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // The property defaults and cleared step poses.
    bEResult PostInitializeProperties() override;
    // "TotalMass": negative becomes 0, then the mass command. "BodyFlag":
    // the actor's body flags are cleared and raised to exactly the new value.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // --- the entity component --------------------------------------------------------------
    TSBool IsEntityListener() const override; // true
    TSBool IsPhysicRelevant() const override; // true
    TSBool IsEditorRelevant() const override; // true
    // With a dynamic actor: joins the scene's dynamic entities and applies
    // the stored AI control again.
    void OnEnterProcessingRange() override;
    void OnExitProcessingRange() override;
    // Clears the box of an entity without a visual and without collision
    // shapes; otherwise leaves it.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // Unless the scene places the entity itself: the step poses take the
    // entity's pose; then, while AI-controlled, the pivot velocity.
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // This component added to its entity: the step poses take the entity's
    // pose.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    // --- the body --------------------------------------------------------------------------
    void         StopMotion() override;
    void         StopRotation() override;
    void         StopMovement() override;
    void         SetPosition(bCVector const & a_vecPosition) override;
    void         SetPose(bCMatrix const & a_matPose) override;
    void         SetRotation(bCQuaternion const & a_quatRotation) override;
    void         SetRotation(bCMatrix3 const & a_matRotation) override;
    void         SetLinearVelocity(bCVector const & a_vecVelocity) override;
    void         SetAngularVelocity(bCVector const & a_vecVelocity) override;
    void         SetLinearMomentum(bCVector const & a_vecMomentum) override;
    void         SetAngularMomentum(bCVector const & a_vecMomentum) override;
    bCVector     GetPosition() const override;
    bCMatrix     GetPose() const override;
    bCMatrix3    GetRotation() const override;
    bCQuaternion GetRotationQuat() const override;
    bCVector     GetLinearVelocity() const override;
    bCVector     GetAngularVelocity() const override;
    bCVector     GetLinearMomentum() const override;
    bCVector     GetAngularMomentum() const override;
    void         SetMass(TSF32 const & a_fMass) override;
    TSF32        GetMass() const override;
    void         SetCenterOfGravity(bCVector const & a_vecCenter) override;
    bCVector     GetCenterOfGravity() const override;
    void         SetMassSpaceInertiaTensor(bCVector const & a_vecTensor) override;
    bCVector     GetMassSpaceInertiaTensor() const override;
    void         AddForce(bCVector const & a_vecForce, eEForceMode a_enuMode) override;
    void         AddTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode) override;
    void         AddRelForce(bCVector const & a_vecForce, eEForceMode a_enuMode) override;
    void         AddRelTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode) override;
    void         AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode) override;
    void AddForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode) override;
    void AddRelForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode) override;
    void AddRelForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode) override;
    void SetGravityEnabled(bool a_bEnabled) override;
    bool GetGravityEnabled() const override;
    void SetIsSleeping(bool a_bSleeping) override;
    bool GetIsSleeping() const override;

    virtual bCVector GetPivotVelocity() const { return m_vecPivotVelocity; }
    // The velocity at a world point / a point in the body's frame, both in
    // centimetres.
    virtual bCVector GetPointVelocity(bCVector const & a_vecPoint) const;
    virtual bCVector GetLocalPointVelocity(bCVector const & a_vecPoint) const;
    // The stored flags change at once (without notification); the actor's
    // follow through the state buffer.
    virtual void AddBodyFlag(eERigidbody_Flag a_enuFlags);
    virtual void RemoveBodyFlag(eERigidbody_Flag a_enuFlags);
    // Every bit of the flags is set (live: asked of the actor, the nine
    // lowest bits only).
    virtual bool ContainsBodyFlag(eERigidbody_Flag a_enuFlags) const;
    virtual void AddActorFlag(eEPhysicObjectFlag a_enuFlag);
    virtual void RemoveActorFlag(eEPhysicObjectFlag a_enuFlag);
    // AI control: a frozen, gravity-free body (without response unless
    // kept) whose velocity the component estimates. Applied to the actor
    // only while live; the stored flags keep the designer's values.
    virtual void EnableMovementControlByAI(bool a_bControlled, bool a_bKeepResponse, bool a_bUpdateEntity);
    virtual bool IsMovementControledByAI() const { return m_bMovementControlledByAI; }
    virtual bool UpdateEntityIfControlledByAI() const { return m_bUpdateEntityIfControlledByAI; }

    // --- step interpolation ----------------------------------------------------------------
    // After a simulation step: the current pose becomes the previous one
    // and the body's pose the current one (only the positions move while
    // all three rotation axes are frozen).
    void              SaveStep();
    bCVector          GetStepTranslation(TSF32 a_fT) const;
    bCQuaternion      GetStepRotation(TSF32 a_fT) const;
    void              SetFixedYStep(TSF32 a_fY);
    void              SetFixedStepTranslation(bCVector const & a_vecTranslation);
    SStepPose const & GetPreviousStepPose() const { return m_PreviousStepPose; }
    SStepPose const & GetCurrentStepPose() const { return m_CurrentStepPose; }

    // --- the mover -------------------------------------------------------------------------
    // A speed that is negative or not a number (or a goal that is not
    // finite) starts no run: the goal counts as reached at once.
    void SetMoverGoal(bCVector const & a_vecGoal, TSF32 a_fSpeed);
    bool GetMoverGoalReached() const;
    // One frame of the run with the timer's frame time.
    void ProcessMovement();
    // The same with the given frame time in seconds.
    void ProcessMovement(TSF32 a_fFrameSeconds);

    // --- the rest of the run-time state ----------------------------------------------------
    // The velocity estimate of an AI-moved body for a frame of the given
    // length (seconds); nothing for a frame time of 0 or less.
    void             UpdatePivotVelocity(TSF32 a_fFrameSeconds);
    void             SetBodyRotationDisabled(bool a_bDisabled) { m_bBodyRotationDisabled = a_bDisabled; }
    bool             IsBodyRotationDisabled() const { return m_bBodyRotationDisabled; }
    bool             GetIsSleepingToggled() const { return m_bIsSleepingToggled; }
    void             SetIsSleepingToggled(bool a_bToggled) { m_bIsSleepingToggled = a_bToggled; }
    bCVector const & GetLastPosition() const { return m_vecLastPosition; }
    // The actor of the entity's physic object (not owned); a dynamic one
    // takes the continuous-collision threshold.
    void      SetActor(NxActor * a_pActor);
    NxActor * GetActor() const { return m_pActor; }

    // --- properties (Get, Access without notification, Set between the
    // change notifications) --------------------------------------------------------------------
#define TS_RIGIDBODY_PROPERTY(TYPE, NAME, MEMBER)                                                                      \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value);
    TS_RIGIDBODY_PROPERTY(TSF32, TotalMass, m_fTotalMass)
    TS_RIGIDBODY_PROPERTY(bCVector, MassSpaceInertia, m_vecMassSpaceInertia)
    TS_RIGIDBODY_PROPERTY(bCVector, StartVelocity, m_vecStartVelocity)
    TS_RIGIDBODY_PROPERTY(bCVector, StartAngularVelocity, m_vecStartAngularVelocity)
    TS_RIGIDBODY_PROPERTY(bCVector, StartForce, m_vecStartForce)
    TS_RIGIDBODY_PROPERTY(bCVector, StartTorque, m_vecStartTorque)
    TS_RIGIDBODY_PROPERTY(TSF32, WakeUpCounter, m_fWakeUpCounter)
    TS_RIGIDBODY_PROPERTY(TSF32, LinearDamping, m_fLinearDamping)
    TS_RIGIDBODY_PROPERTY(TSF32, AngularDamping, m_fAngularDamping)
    TS_RIGIDBODY_PROPERTY(TSF32, MaxAngularVelocity, m_fMaxAngularVelocity)
    TS_RIGIDBODY_PROPERTY(bCVector, CenterOfMass, m_vecCenterOfMass)
    TS_RIGIDBODY_PROPERTY(TSF32, CCDMotionTreshold, m_fCCDMotionTreshold)
    TS_RIGIDBODY_PROPERTY(bTPropertyContainer<eERigidbody_Flag>, BodyFlag, m_enuBodyFlag)
#undef TS_RIGIDBODY_PROPERTY

protected:
    // The mover, AI and sleep state, the actor, the pivot velocity, the last
    // position and the rotation lock back to their start.
    void Invalidate();

private:
    bool                        IsLive() const;
    NxActor *                   LiveActor() const;
    eCPhysicObjectStateBuffer * Buffer();
    TSU32                       StoredFlags() const
    {
        return static_cast<TSU32>(m_enuBodyFlag.GetValue());
    }
    void SetStoredFlags(TSU32 a_u32Flags);
    void SeedStepPoses(bCVector const & a_vecPosition, bCQuaternion const & a_quatRotation);

    TSF32                                 m_fTotalMass;
    bCVector                              m_vecMassSpaceInertia;
    bCVector                              m_vecStartVelocity;
    bCVector                              m_vecStartAngularVelocity;
    bCVector                              m_vecStartForce;
    bCVector                              m_vecStartTorque;
    TSF32                                 m_fWakeUpCounter;
    TSF32                                 m_fLinearDamping;
    TSF32                                 m_fAngularDamping;
    TSF32                                 m_fMaxAngularVelocity;
    bCVector                              m_vecCenterOfMass;
    TSF32                                 m_fCCDMotionTreshold;
    bTPropertyContainer<eERigidbody_Flag> m_enuBodyFlag;

    bool         m_bMovementControlledByAI;
    bool         m_bUpdateEntityIfControlledByAI;
    bool         m_bKeepResponseWhenAIControlled;
    bool         m_bIsSleepingToggled;
    bCVector     m_vecPivotVelocity;
    bCVector     m_vecLastPosition;
    SStepPose    m_PreviousStepPose;
    SStepPose    m_CurrentStepPose;
    bCVector     m_vecMoverGoal;
    TSF32        m_fMoverSpeed;
    TSF32        m_fMoverStuckTime;
    TSF32        m_fMoverDistance;
    TSF32        m_fMoverTravelled;
    bool         m_bBodyRotationDisabled;
    bCQuaternion m_quatFixedRotation;
    NxActor *    m_pActor;
};

#endif
