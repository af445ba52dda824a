#ifndef TS_RIGIDBODYBASE_PS_H_INCLUDED
#define TS_RIGIDBODYBASE_PS_H_INCLUDED

// eCRigidBodyBase_PS: the interface of an entity's rigid body (property-set
// type 13), the component that makes the entity a simulated body. It holds
// only "PhysicsEnabled" (stored, not read by the engine) and answers every
// entry neutrally: commands do nothing, vectors are zero, rotations the
// identity, the mass 0, gravity off and the body asleep. eCRigidBody_PS fills
// the interface in.
//
// Its own stream data: u16 2 (read back and not used).

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

// The body's flags: SDK body-flag bits. The stored value is a plain bit set;
// combinations without a name (4, 14, 112) are kept as they are.
enum eERigidbody_Flag : TSI32
{
    eERigidbody_Flag_NONE            = 0,
    eERigidbody_Flag_FROZEN          = 126, // the three position and three rotation axes
    eERigidbody_Flag_DISABLE_GRAVITY = 1,
    eERigidbody_Flag_Kinematic       = 128
};
TS_DECLARE_PROPERTY_ENUM(eERigidbody_Flag)

// How a force acts: the SDK's force modes, passed on unchanged (values
// outside 0 to 5 are dropped by the SDK).
enum eEForceMode : TSI32
{
    eEForceMode_Force                = 0,
    eEForceMode_Impulse              = 1,
    eEForceMode_VelocityChange       = 2,
    eEForceMode_SmoothImpulse        = 3,
    eEForceMode_SmoothVelocityChange = 4,
    eEForceMode_Acceleration         = 5
};

class ENGINE_EXPORT eCRigidBodyBase_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCRigidBodyBase_PS, eCEntityPropertySet, eEPropertySetType_RigidBody)

public:
    eCRigidBodyBase_PS();
    ~eCRigidBodyBase_PS() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // "PhysicsEnabled" true.
    bEResult PostInitializeProperties() override;
    TSBool   IsEditorRelevant() const override; // false

    bool const & GetPhysicsEnabled() const { return m_bPhysicsEnabled; }
    bool &       AccessPhysicsEnabled() { return m_bPhysicsEnabled; }
    void         SetPhysicsEnabled(bool const & a_bValue);

public:
    // Lengths in centimetres, velocities in centimetres per second.
    virtual void         StopMotion();
    virtual void         StopRotation();
    virtual void         StopMovement();
    virtual void         SetPosition(bCVector const & a_vecPosition);
    virtual void         SetPose(bCMatrix const & a_matPose);
    virtual void         SetRotation(bCQuaternion const & a_quatRotation);
    virtual void         SetRotation(bCMatrix3 const & a_matRotation);
    virtual void         SetLinearVelocity(bCVector const & a_vecVelocity);
    virtual void         SetAngularVelocity(bCVector const & a_vecVelocity);
    virtual void         SetLinearMomentum(bCVector const & a_vecMomentum);
    virtual void         SetAngularMomentum(bCVector const & a_vecMomentum);
    virtual bCVector     GetPosition() const;
    virtual bCMatrix     GetPose() const;
    virtual bCMatrix3    GetRotation() const;
    virtual bCQuaternion GetRotationQuat() const;
    virtual bCVector     GetLinearVelocity() const;
    virtual bCVector     GetAngularVelocity() const;
    virtual bCVector     GetLinearMomentum() const;
    virtual bCVector     GetAngularMomentum() const;
    virtual void         SetMass(TSF32 const & a_fMass);
    virtual TSF32        GetMass() const;
    virtual void         SetCenterOfGravity(bCVector const & a_vecCenter);
    virtual bCVector     GetCenterOfGravity() const;
    virtual void         SetMassSpaceInertiaTensor(bCVector const & a_vecTensor);
    virtual bCVector     GetMassSpaceInertiaTensor() const;
    virtual void         AddForce(bCVector const & a_vecForce, eEForceMode a_enuMode);
    virtual void         AddTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode);
    virtual void         AddRelForce(bCVector const & a_vecForce, eEForceMode a_enuMode);
    virtual void         AddRelTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode);
    virtual void         AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    virtual void AddForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    virtual void AddRelForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    virtual void AddRelForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    virtual void SetGravityEnabled(bool a_bEnabled);
    virtual bool GetGravityEnabled() const;
    virtual void SetIsSleeping(bool a_bSleeping);
    virtual bool GetIsSleeping() const;

private:
    bool m_bPhysicsEnabled;
};

#endif
