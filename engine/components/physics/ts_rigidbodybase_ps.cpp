/*
 * Supplies the do-nothing defaults that a rigid-body component inherits until a subclass overrides
 * them, so code holding the base type can call any entry without asking which class is behind it.
 * Commands discard their arguments, and the queries return constants, so nothing set here can be
 * read back. The one piece of state is the enabled flag, which is registered as a property, set to
 * true during construction and changed between two notifications. The stream methods handle only a
 * version number.
 */
#include "engine/components/physics/ts_rigidbodybase_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCRigidBodyBase_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(eCRigidBodyBase_PS, m_bPhysicsEnabled, "PhysicsEnabled");
}

namespace
{
    // OnWrite stores this number and GetVersion reports it. Its two-byte width is part of the
    // stream layout, because OnRead consumes exactly one TSU16.
    constexpr TSU16 g_u16RigidBodyBaseVersion = 2;

    bCMatrix RigidBodyBaseIdentity()
    {
        bCMatrix mat;
        mat.SetIdentity();
        return mat;
    }
} // namespace

// The false from the initialiser list lasts only until the body runs, so a new object ends up
// enabled. The qualified call runs this class's defaults only; a subclass has to set its own in
// its own constructor.
eCRigidBodyBase_PS::eCRigidBodyBase_PS() : m_bPhysicsEnabled(false)
{
    // As the class registry's binding leaves a new object.
    eCRigidBodyBase_PS::PostInitializeProperties();
}

eCRigidBodyBase_PS::~eCRigidBodyBase_PS() = default;

TSU16 eCRigidBodyBase_PS::GetVersion() const
{
    return g_u16RigidBodyBaseVersion;
}

TSBool eCRigidBodyBase_PS::OnRead(bCIStream & a_Stream)
{
    // The number is read to move the stream past it and is then dropped, so any version is
    // accepted and only a failed stream gives false.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return !a_Stream.IsFailed();
}

TSBool eCRigidBodyBase_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16RigidBodyBaseVersion);
    return TSTrue;
}

bEResult eCRigidBodyBase_PS::Create()
{
    return eCEntityPropertySet::Create();
}

bEResult eCRigidBodyBase_PS::PostInitializeProperties()
{
    // The parent's defaults come first, so the value set here is the one that stays.
    eCEntityPropertySet::PostInitializeProperties();
    m_bPhysicsEnabled = true;
    return bEResult_Ok;
}

TSBool eCRigidBodyBase_PS::IsEditorRelevant() const
{
    return TSFalse;
}

void eCRigidBodyBase_PS::SetPhysicsEnabled(bool const & a_bValue)
{
    // The flag changes between the two calls, so a handler of the exit notification already sees
    // the new value. Both are sent even when the value stays the same.
    NotifyPropertyValueChangedEnterEx("PhysicsEnabled", TSFalse);
    m_bPhysicsEnabled = a_bValue;
    NotifyPropertyValueChangedExitEx("PhysicsEnabled", TSFalse);
}

void eCRigidBodyBase_PS::StopMotion() {}
void eCRigidBodyBase_PS::StopRotation() {}
void eCRigidBodyBase_PS::StopMovement() {}
void eCRigidBodyBase_PS::SetPosition(bCVector const &) {}
void eCRigidBodyBase_PS::SetPose(bCMatrix const &) {}
void eCRigidBodyBase_PS::SetRotation(bCQuaternion const &) {}
void eCRigidBodyBase_PS::SetRotation(bCMatrix3 const &) {}
void eCRigidBodyBase_PS::SetLinearVelocity(bCVector const &) {}
void eCRigidBodyBase_PS::SetAngularVelocity(bCVector const &) {}
void eCRigidBodyBase_PS::SetLinearMomentum(bCVector const &) {}
void eCRigidBodyBase_PS::SetAngularMomentum(bCVector const &) {}

bCVector eCRigidBodyBase_PS::GetPosition() const
{
    return bCVector(0.0f);
}

bCMatrix eCRigidBodyBase_PS::GetPose() const
{
    return RigidBodyBaseIdentity();
}

bCMatrix3 eCRigidBodyBase_PS::GetRotation() const
{
    bCMatrix3 mat;
    mat.SetIdentity();
    return mat;
}

bCQuaternion eCRigidBodyBase_PS::GetRotationQuat() const
{
    // The components are x, y, z, w, so w = 1 with a zero vector part is no rotation, matching the
    // identity matrix of GetRotation.
    return bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

bCVector eCRigidBodyBase_PS::GetLinearVelocity() const
{
    return bCVector(0.0f);
}

bCVector eCRigidBodyBase_PS::GetAngularVelocity() const
{
    return bCVector(0.0f);
}

bCVector eCRigidBodyBase_PS::GetLinearMomentum() const
{
    return bCVector(0.0f);
}

bCVector eCRigidBodyBase_PS::GetAngularMomentum() const
{
    return bCVector(0.0f);
}

void eCRigidBodyBase_PS::SetMass(TSF32 const &) {}

TSF32 eCRigidBodyBase_PS::GetMass() const
{
    // A caller that divides by the mass must expect this zero: momentum 0 over mass 0 gives NaN,
    // not a velocity of 0.
    return 0.0f;
}

void eCRigidBodyBase_PS::SetCenterOfGravity(bCVector const &) {}

bCVector eCRigidBodyBase_PS::GetCenterOfGravity() const
{
    return bCVector(0.0f);
}

void eCRigidBodyBase_PS::SetMassSpaceInertiaTensor(bCVector const &) {}

bCVector eCRigidBodyBase_PS::GetMassSpaceInertiaTensor() const
{
    return bCVector(0.0f);
}

void eCRigidBodyBase_PS::AddForce(bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddTorque(bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddRelForce(bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddRelTorque(bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddForceAtPos(bCVector const &, bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddForceAtRelPos(bCVector const &, bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddRelForceAtPos(bCVector const &, bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::AddRelForceAtRelPos(bCVector const &, bCVector const &, eEForceMode) {}
void eCRigidBodyBase_PS::SetGravityEnabled(bool) {}

bool eCRigidBodyBase_PS::GetGravityEnabled() const
{
    return false;
}

void eCRigidBodyBase_PS::SetIsSleeping(bool) {}

bool eCRigidBodyBase_PS::GetIsSleeping() const
{
    return true;
}
