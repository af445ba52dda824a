/*
 * Ties an entity's rigid body to its SDK actor: stored start values, run-time state, motion
 * commands, step poses and a simple mover towards a goal. Queries read the actor while the entity
 * is in processing range and otherwise fall back on the entity or the stored values. Motion
 * commands go to the entity's eCPhysicObjectStateBuffer instead of the actor. SetActor hands in
 * the actor pointer and Invalidate drops it. SaveStep shifts the two poses that GetStepTranslation
 * and GetStepRotation blend, and SetMoverGoal has to come before ProcessMovement. Positions are
 * centimetres here and are scaled on the way to and from the SDK.
 */
#include "engine/components/physics/ts_rigidbody_ps.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"

// The quoted names are the keys that the setters below pass to the change notifications and that
// OnNotifyPropertyValueChangedExitEx compares, so a renamed property has to change in all three
// places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCRigidBody_PS, eCRigidBodyBase_PS)
{
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fTotalMass, "TotalMass");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecMassSpaceInertia, "MassSpaceInertia");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecStartVelocity, "StartVelocity");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecStartAngularVelocity, "StartAngularVelocity");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecStartForce, "StartForce");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecStartTorque, "StartTorque");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fWakeUpCounter, "WakeUpCounter");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fLinearDamping, "LinearDamping");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fAngularDamping, "AngularDamping");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fMaxAngularVelocity, "MaxAngularVelocity");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_vecCenterOfMass, "CenterOfMass");
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_fCCDMotionTreshold, "CCDMotionTreshold");
    // The default is set on the container type, not on this one member, so it holds for each
    // property of type bTPropertyContainer<eERigidbody_Flag>.
    bTPropertyContainer<eERigidbody_Flag>::SetDefault(eERigidbody_Flag_NONE);
    TS_PROPERTY_MEMBER(eCRigidBody_PS, m_enuBodyFlag, "BodyFlag")
        .AddEnumValue("eERigidbody_Flag_NONE", eERigidbody_Flag_NONE)
        .AddEnumValue("eERigidbody_Flag_FROZEN", eERigidbody_Flag_FROZEN)
        .AddEnumValue("eERigidbody_Flag_DISABLE_GRAVITY", eERigidbody_Flag_DISABLE_GRAVITY)
        .AddEnumValue("eERigidbody_Flag_Kinematic", eERigidbody_Flag_Kinematic);
}

namespace
{
    // Factors for crossing the SDK border. A length of 2 in SDK units comes back as 200 cm.
    TSF32 const g_fToSDK   = eCPhysicsScene::ms_fWorldToSDK;
    TSF32 const g_fFromSDK = 100.0f;

    // Body-flag bits.
    TSU32 const g_u32GravityOff     = 1;
    // 126 = 2+4+8+16+32+64, the SDK's position and rotation locks for the three axes. 112 =
    // 16+32+64 is the rotation half of it, so a test for 112 asks for all three rotation locks at
    // once.
    TSU32 const g_u32Frozen         = 126;
    TSU32 const g_u32FrozenRotation = 112;
    TSU32 const g_u32Kinematic      = 128;
    // ContainsBodyFlag asks the actor about the nine lowest bits.
    TSU32 const g_u32AskedBits = 0x1FF;

    // The mover: below 2 cm/s for more than 2 seconds is stuck.
    TSF32 const g_fStuckSquareSpeed = 4.0f;
    // Compared with a sum of frame times, and has to be exceeded: exactly 2.0 seconds is not yet
    // stuck.
    TSF32 const g_fStuckSeconds     = 2.0f;
    // The pivot velocity: one frame of this length weighs as much as the
    // old value.
    TSF32 const g_fPivotFrameSeconds = 0.0375f;

    // Scales each component by 100. It is used for velocities, momenta and the inertia tensor as
    // well as for positions, so an angular velocity of 1 in the SDK is reported as 100.
    bCVector FromSDK(NxVec3 const & a_vec)
    {
        return bCVector(a_vec.x * g_fFromSDK, a_vec.y * g_fFromSDK, a_vec.z * g_fFromSDK);
    }

    // Counterpart of FromSDK for values handed to SDK arithmetic; convert before mixing a point
    // with anything the actor returns.
    NxVec3 ToSDK(bCVector const & a_vec)
    {
        return NxVec3(a_vec.GetX() * g_fToSDK, a_vec.GetY() * g_fToSDK, a_vec.GetZ() * g_fToSDK);
    }

    // The SDK's rotation is the transpose of ours.
    bCMatrix3 RotationFromSDK(NxMat33 const & a_mat)
    {
        // The element at SDK index [0][1] lands in row 1, column 0. Leaving out the swap would
        // give the inverse rotation.
        bCMatrix3 mat;
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                mat.AccessElement(iRow, iColumn) = a_mat.m[iColumn][iRow];
        return mat;
    }

    bCQuaternion QuaternionFromSDK(NxQuat const & a_quat)
    {
        return bCQuaternion(a_quat.x, a_quat.y, a_quat.z, a_quat.w);
    }

    // Starts from the identity so that the elements outside the three axes and the translation
    // have defined values.
    bCMatrix PoseOf(bCMatrix3 const & a_matRotation, bCVector const & a_vecTranslation)
    {
        bCMatrix mat;
        mat.SetIdentity();
        mat.AccessXAxis()       = a_matRotation.GetXAxis();
        mat.AccessYAxis()       = a_matRotation.GetYAxis();
        mat.AccessZAxis()       = a_matRotation.GetZAxis();
        mat.AccessTranslation() = a_vecTranslation;
        return mat;
    }

    // False as soon as one component is NaN or infinite. OnRead and SetMoverGoal use it to keep
    // such values out of the state.
    bool IsFinite(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }

    bool IsFinite(bCQuaternion const & a_quat)
    {
        return std::isfinite(a_quat.GetX()) && std::isfinite(a_quat.GetY()) && std::isfinite(a_quat.GetZ()) &&
               std::isfinite(a_quat.GetW());
    }

    // Null both when there is no scene and when its physics is switched off, so callers need just
    // one test.
    eCPhysicsScene * EnabledScene()
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        return pScene && pScene->GetIsPhysicsEnabled() ? pScene : nullptr;
    }

    // Null for a null entity, for an entity without the set, and for a set of another class. The
    // kind test has to come before the static_cast, which checks nothing itself. The const_cast
    // serves the lookup alone; the result is const again.
    eCCollisionShape_PS const * CollisionShapeOf(eCEntity const * a_pEntity)
    {
        eCEntityPropertySet const * const pSet =
            a_pEntity ? const_cast<eCEntity *>(a_pEntity)->GetPropertySet(eEPropertySetType_CollisionShape) : nullptr;
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType())
                   ? static_cast<eCCollisionShape_PS const *>(pSet)
                   : nullptr;
    }

    // Passes null through, so the range callbacks can hand over GetEntity() without a test of
    // their own.
    eCDynamicEntity * AsDynamic(eCEntity * a_pEntity)
    {
        return a_pEntity ? a_pEntity->QueryDynamicEntity() : nullptr;
    }

    // Goes through the signed type, which keeps the bit pattern: 0xFFFFFFFF, every bit, becomes -1
    // and turns back into the same bits when cast to TSU32.
    eERigidbody_Flag Flags(TSU32 a_u32Flags)
    {
        return static_cast<eERigidbody_Flag>(static_cast<TSI32>(a_u32Flags));
    }
} // namespace

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

eCRigidBody_PS::eCRigidBody_PS()
    : m_fTotalMass(0.0f), m_vecMassSpaceInertia(0.0f), m_vecStartVelocity(0.0f), m_vecStartAngularVelocity(0.0f),
      m_vecStartForce(0.0f), m_vecStartTorque(0.0f), m_fWakeUpCounter(0.0f), m_fLinearDamping(0.0f),
      m_fAngularDamping(0.0f), m_fMaxAngularVelocity(0.0f), m_vecCenterOfMass(0.0f), m_fCCDMotionTreshold(0.0f),
      m_enuBodyFlag(eERigidbody_Flag_NONE)
{
    // Sets the run-time members, which the initialiser list leaves out. The zeros in that list are
    // then replaced by the defaults of PostInitializeProperties, such as a mass of 10.
    Invalidate();
    // As the class registry's binding leaves a new object.
    eCRigidBody_PS::PostInitializeProperties();
}

// The default constructor runs to its end first, so CopyFrom works on an object whose members all
// have values.
eCRigidBody_PS::eCRigidBody_PS(eCRigidBody_PS const & a_Source) : eCRigidBody_PS()
{
    CopyFrom(a_Source, TSFalse);
}

eCRigidBody_PS & eCRigidBody_PS::operator=(eCRigidBody_PS const & a_Source)
{
    // Assigning an object to itself changes nothing and skips the base class too.
    if (this == &a_Source)
        return *this;
    // The base part goes first, then the properties, then the run-time state. Members are assigned
    // directly and not through the setters, so this class sends no change notification and nothing
    // to the state buffer. A new member has to be added here by hand.
    eCRigidBodyBase_PS::operator=(a_Source);
    m_fTotalMass                    = a_Source.m_fTotalMass;
    m_vecMassSpaceInertia           = a_Source.m_vecMassSpaceInertia;
    m_vecStartVelocity              = a_Source.m_vecStartVelocity;
    m_vecStartAngularVelocity       = a_Source.m_vecStartAngularVelocity;
    m_vecStartForce                 = a_Source.m_vecStartForce;
    m_vecStartTorque                = a_Source.m_vecStartTorque;
    m_fWakeUpCounter                = a_Source.m_fWakeUpCounter;
    m_fLinearDamping                = a_Source.m_fLinearDamping;
    m_fAngularDamping               = a_Source.m_fAngularDamping;
    m_fMaxAngularVelocity           = a_Source.m_fMaxAngularVelocity;
    m_vecCenterOfMass               = a_Source.m_vecCenterOfMass;
    m_fCCDMotionTreshold            = a_Source.m_fCCDMotionTreshold;
    m_enuBodyFlag                   = a_Source.m_enuBodyFlag;
    m_bMovementControlledByAI       = a_Source.m_bMovementControlledByAI;
    m_bUpdateEntityIfControlledByAI = a_Source.m_bUpdateEntityIfControlledByAI;
    m_bKeepResponseWhenAIControlled = a_Source.m_bKeepResponseWhenAIControlled;
    m_bIsSleepingToggled            = a_Source.m_bIsSleepingToggled;
    m_vecPivotVelocity              = a_Source.m_vecPivotVelocity;
    m_vecLastPosition               = a_Source.m_vecLastPosition;
    m_PreviousStepPose              = a_Source.m_PreviousStepPose;
    m_CurrentStepPose               = a_Source.m_CurrentStepPose;
    m_vecMoverGoal                  = a_Source.m_vecMoverGoal;
    m_fMoverSpeed                   = a_Source.m_fMoverSpeed;
    m_fMoverStuckTime               = a_Source.m_fMoverStuckTime;
    m_fMoverDistance                = a_Source.m_fMoverDistance;
    m_fMoverTravelled               = a_Source.m_fMoverTravelled;
    m_bBodyRotationDisabled         = a_Source.m_bBodyRotationDisabled;
    m_quatFixedRotation             = a_Source.m_quatFixedRotation;
    // Copies the pointer, not the actor; this class neither creates nor releases actors.
    m_pActor                        = a_Source.m_pActor;
    return *this;
}

eCRigidBody_PS::~eCRigidBody_PS() = default;

// Puts the run-time state back to "no actor, no AI control, no mover goal". The properties and the
// two step poses are left alone; PostInitializeProperties resets those. With travelled and
// distance both 0 the mover counts as arrived, so ProcessMovement does nothing until a goal is
// set.
void eCRigidBody_PS::Invalidate()
{
    m_fMoverSpeed                   = 0.0f;
    m_fMoverStuckTime               = 0.0f;
    m_fMoverDistance                = 0.0f;
    m_fMoverTravelled               = 0.0f;
    m_bMovementControlledByAI       = false;
    m_bUpdateEntityIfControlledByAI = false;
    m_bKeepResponseWhenAIControlled = false;
    m_bIsSleepingToggled            = false;
    m_pActor                        = nullptr;
    m_vecPivotVelocity              = bCVector(0.0f);
    m_vecLastPosition               = bCVector(0.0f);
    m_vecMoverGoal                  = bCVector(0.0f);
    m_bBodyRotationDisabled         = false;
    // The identity rotation, with w as the last component.
    m_quatFixedRotation             = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

TSU16 eCRigidBody_PS::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCRigidBody_PS::Create()
{
    eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCRigidBody_PS::Destroy()
{
    // Forgets the actor before the base class takes its part down, so no query can reach it from
    // then on.
    Invalidate();
    eCRigidBodyBase_PS::Destroy();
}

// The designer defaults, set after the base class has set its own. It leaves the actor pointer and
// the other run-time members alone, apart from the two step poses.
bEResult eCRigidBody_PS::PostInitializeProperties()
{
    eCRigidBodyBase_PS::PostInitializeProperties();
    m_fTotalMass              = 10.0f;
    m_vecMassSpaceInertia     = bCVector(0.0f);
    m_vecStartVelocity        = bCVector(0.0f);
    m_vecStartAngularVelocity = bCVector(0.0f);
    m_vecStartForce           = bCVector(0.0f);
    m_vecStartTorque          = bCVector(0.0f);
    m_fWakeUpCounter          = 0.0f;
    m_fLinearDamping          = 0.2f;
    m_fAngularDamping         = 0.1f;
    m_fMaxAngularVelocity     = 0.0f;
    m_vecCenterOfMass         = bCVector(0.0f);
    m_fCCDMotionTreshold      = 0.0f;
    m_enuBodyFlag             = eERigidbody_Flag_NONE;
    m_PreviousStepPose        = SStepPose();
    m_CurrentStepPose         = SStepPose();
    return bEResult_Ok;
}

// Generates one setter per property. The value is stored between the two notifications, so the
// exit handler already sees the new value; that is how SetTotalMass and SetBodyFlag reach the
// state buffer. TSFalse marks the change as not coming from a stream.
#define TS_RIGIDBODY_SETTER(TYPE, NAME, MEMBER)                                                                        \
    void eCRigidBody_PS::Set##NAME(TYPE const & a_Value)                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_RIGIDBODY_SETTER(TSF32, TotalMass, m_fTotalMass)
TS_RIGIDBODY_SETTER(bCVector, MassSpaceInertia, m_vecMassSpaceInertia)
TS_RIGIDBODY_SETTER(bCVector, StartVelocity, m_vecStartVelocity)
TS_RIGIDBODY_SETTER(bCVector, StartAngularVelocity, m_vecStartAngularVelocity)
TS_RIGIDBODY_SETTER(bCVector, StartForce, m_vecStartForce)
TS_RIGIDBODY_SETTER(bCVector, StartTorque, m_vecStartTorque)
TS_RIGIDBODY_SETTER(TSF32, WakeUpCounter, m_fWakeUpCounter)
TS_RIGIDBODY_SETTER(TSF32, LinearDamping, m_fLinearDamping)
TS_RIGIDBODY_SETTER(TSF32, AngularDamping, m_fAngularDamping)
TS_RIGIDBODY_SETTER(TSF32, MaxAngularVelocity, m_fMaxAngularVelocity)
TS_RIGIDBODY_SETTER(bCVector, CenterOfMass, m_vecCenterOfMass)
TS_RIGIDBODY_SETTER(TSF32, CCDMotionTreshold, m_fCCDMotionTreshold)
TS_RIGIDBODY_SETTER(bTPropertyContainer<eERigidbody_Flag>, BodyFlag, m_enuBodyFlag)
#undef TS_RIGIDBODY_SETTER

TSBool eCRigidBody_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values from a stream, and components without a geometry entity, are just stored: nothing is
    // clamped or sent, and the base class is not told either.
    if (a_bFromStream || !GetGeometryEntity())
        return TSTrue;
    // A null name becomes the empty string, which matches neither property below, so the call goes
    // on to the base class.
    bCString const strName(a_pcName ? a_pcName : "");
    if (strName == "TotalMass")
    {
        // A negative mass is raised to 0 in the member itself, so the property and the value sent
        // to the buffer agree.
        if (m_fTotalMass < 0.0f)
            m_fTotalMass = 0.0f;
        if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
            pBuffer->SetMass(m_fTotalMass);
    }
    else if (strName == "BodyFlag")
    {
        // The actor's flags become exactly the new value.
        TSU32 const u32Flags = StoredFlags();
        // The new value has to be saved before this call, because RemoveBodyFlag with every bit
        // also clears the stored flags. With a new value of 1 the stored flags go 1, 0, 1, while
        // the buffer is told to remove everything and then to add 1.
        RemoveBodyFlag(Flags(0xFFFFFFFFu));
        AddBodyFlag(Flags(u32Flags));
    }
    return eCRigidBodyBase_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// ---------------------------------------------------------------------------
// The run-time block
// ---------------------------------------------------------------------------

TSBool eCRigidBody_PS::OnRead(bCIStream & a_Stream)
{
    // Fields were added version by version, so each group below is read from its first version on.
    // A block of version 45 yields the three booleans of 40 and 41 and leaves the vectors, poses
    // and last boolean at their present values.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Without a version nothing can be interpreted, so the state stays as it was. The method still
    // returns TSTrue, here and at its end; a failed read shows only in the stream.
    if (a_Stream.IsFailed())
        return TSTrue;
    // A newer block is read as the newest this build knows.
    u16Version = std::min(u16Version, ms_u16Version);

    // Each field is taken only when it was read whole.
    auto const ReadBool = [&a_Stream](bool & a_bOut)
    {
        // Read into a local first, so a stream that ends here cannot leave a half-read value in
        // the member.
        bool b = false;
        a_Stream.Read(b);
        if (!a_Stream.IsFailed())
            a_bOut = b;
    };
    auto const ReadFloats = [&a_Stream](TSF32 * a_pOut, TSI32 a_iCount)
    {
        // Reads on through all the values even after a failure and tests once at the end. The
        // callers pass temporary arrays, so partial results are dropped.
        for (TSI32 i = 0; i < a_iCount; ++i)
            a_Stream.Read(a_pOut[i]);
        return !a_Stream.IsFailed();
    };
    auto const ReadVector = [&ReadFloats](bCVector & a_vecOut)
    {
        TSF32 arrValues[3] = {};
        // A vector with a NaN or infinite component is skipped and the member keeps its old value,
        // while the stream still moves past it.
        if (ReadFloats(arrValues, 3) && IsFinite(bCVector(arrValues[0], arrValues[1], arrValues[2])))
            a_vecOut = bCVector(arrValues[0], arrValues[1], arrValues[2]);
    };
    bool       bReseed  = false;
    auto const ReadPose = [&ReadFloats, &bReseed](SStepPose & a_Out)
    {
        TSF32 arrValues[7] = {};
        // A short read keeps the old pose and does not ask for a reseed; only a pose that was read
        // whole but is not finite does that.
        if (!ReadFloats(arrValues, 7))
            return;
        SStepPose Pose;
        Pose.m_vecPosition  = bCVector(arrValues[0], arrValues[1], arrValues[2]);
        Pose.m_quatRotation = bCQuaternion(arrValues[3], arrValues[4], arrValues[5], arrValues[6]);
        if (IsFinite(Pose.m_vecPosition) && IsFinite(Pose.m_quatRotation))
            a_Out = Pose;
        else
            bReseed = true;
    };

    // The order of reads from here on has to match the order of writes in OnWrite, with the
    // current pose before the previous one.
    if (u16Version >= 40)
    {
        ReadBool(m_bMovementControlledByAI);
        ReadBool(m_bKeepResponseWhenAIControlled);
    }
    if (u16Version >= 41)
        ReadBool(m_bIsSleepingToggled);
    if (u16Version >= 51)
    {
        ReadVector(m_vecPivotVelocity);
        ReadVector(m_vecLastPosition);
    }
    if (u16Version >= 55)
    {
        ReadPose(m_CurrentStepPose);
        ReadPose(m_PreviousStepPose);
    }
    if (u16Version >= 65)
        ReadBool(m_bUpdateEntityIfControlledByAI);
    // Done after the last field, so the stream is fully consumed first. One bad pose replaces
    // both, because blending a good pose with a reseeded one would show a movement that never took
    // place.
    if (bReseed)
    {
        // A pose that is not a number starts again from the entity's.
        eCGeometryEntity const * const pEntity = GetGeometryEntity();
        SeedStepPoses(pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f),
                      pEntity ? pEntity->GetWorldRotation() : bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    }
    return TSTrue;
}

TSBool eCRigidBody_PS::OnWrite(bCOStream & a_Stream)
{
    // Components go out one by one as x, y, z, the order in which ReadVector takes them.
    auto const WriteVector = [&a_Stream](bCVector const & a_vec)
    {
        a_Stream.Write(a_vec.GetX());
        a_Stream.Write(a_vec.GetY());
        a_Stream.Write(a_vec.GetZ());
    };
    auto const WritePose = [&](SStepPose const & a_Pose)
    {
        WriteVector(a_Pose.m_vecPosition);
        a_Stream.Write(a_Pose.m_quatRotation.GetX());
        a_Stream.Write(a_Pose.m_quatRotation.GetY());
        a_Stream.Write(a_Pose.m_quatRotation.GetZ());
        a_Stream.Write(a_Pose.m_quatRotation.GetW());
    };
    // Always the newest layout, with every field and no version conditions. A new field belongs at
    // the end, together with a higher version and a matching test in OnRead.
    a_Stream.Write(ms_u16Version);
    a_Stream.Write(m_bMovementControlledByAI);
    a_Stream.Write(m_bKeepResponseWhenAIControlled);
    a_Stream.Write(m_bIsSleepingToggled);
    WriteVector(m_vecPivotVelocity);
    WriteVector(m_vecLastPosition);
    WritePose(m_CurrentStepPose);
    WritePose(m_PreviousStepPose);
    a_Stream.Write(m_bUpdateEntityIfControlledByAI);
    return !a_Stream.IsWriteFailed();
}

// ---------------------------------------------------------------------------
// The entity component
// ---------------------------------------------------------------------------

TSBool eCRigidBody_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool eCRigidBody_PS::IsPhysicRelevant() const
{
    return TSTrue;
}

TSBool eCRigidBody_PS::IsEditorRelevant() const
{
    return TSTrue;
}

// Signs the entity up with the scene for as long as it is in range. Without an actor, or with a
// static one, there is nothing to simulate and the stored AI settings are not applied.
void eCRigidBody_PS::OnEnterProcessingRange()
{
    eCRigidBodyBase_PS::OnEnterProcessingRange();
    if (!m_pActor || !m_pActor->isDynamic())
        return;
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->AddDynamicEntity(AsDynamic(GetEntity()));
    // Feeds the stored settings back in. EnableMovementControlByAI stores them even for a body
    // that is out of range but then skips the actor, so a change made while dormant takes effect
    // here.
    EnableMovementControlByAI(m_bMovementControlledByAI, m_bKeepResponseWhenAIControlled,
                              m_bUpdateEntityIfControlledByAI);
}

// Removes the entity without asking for an actor, so it is also called for bodies that
// OnEnterProcessingRange did not add.
void eCRigidBody_PS::OnExitProcessingRange()
{
    eCRigidBodyBase_PS::OnExitProcessingRange();
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->RemoveDynamicEntity(AsDynamic(GetEntity()));
}

// Empties the box only for an entity that has neither a visual nor a collision shape. In the other
// cases the box stays as the caller passed it.
void eCRigidBody_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    eCEntity const * const pEntity = GetEntity();
    if (!pEntity || pEntity->HasVisual())
        return;
    if (!CollisionShapeOf(pEntity))
        a_Box.Clear();
}

void eCRigidBody_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    eCRigidBodyBase_PS::OnUpdatedWorldMatrix(a_New, a_Old);
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    eCPhysicsScene const * const pScene = eCPhysicsScene::GetInstance();
    // While the scene is placing entities the step poses must stay, since they are what is being
    // blended. A matrix change at another time is a jump: both poses take the new place, so
    // nothing is drawn sliding from the old one to the new.
    if (!pScene || !pScene->IsPlacingEntities())
    {
        m_PreviousStepPose.m_vecPosition = pEntity->GetWorldPosition();
        // With body rotation disabled the previous pose keeps its rotation, and the assignment
        // below copies that rotation into the current pose as well.
        if (!m_bBodyRotationDisabled)
            m_PreviousStepPose.m_quatRotation = pEntity->GetWorldRotation();
        m_CurrentStepPose = m_PreviousStepPose;
    }
    // Under AI control the entity is moved from outside, so its velocity has to be derived from
    // the change of position.
    if (m_bMovementControlledByAI)
        UpdatePivotVelocity(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// Seeds the step poses when this very set is added to an entity, so that the first blend starts at
// the entity and not at default values. Other events return TSTrue untouched; the adding of a
// different set returns TSFalse.
TSBool eCRigidBody_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetAdded)
        return TSTrue;
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity || a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSFalse;
    SeedStepPoses(pEntity->GetWorldPosition(), pEntity->GetWorldRotation());
    return TSTrue;
}

// ---------------------------------------------------------------------------
// State tests
// ---------------------------------------------------------------------------

bool eCRigidBody_PS::IsLive() const
{
    // Live means that the entity is in processing range. It does not promise an actor: callers
    // that need one use LiveActor, which can still be null for a live body.
    eCEntity const * const pEntity = GetEntity();
    return pEntity && pEntity->IsInProcessingRange();
}

NxActor * eCRigidBody_PS::LiveActor() const
{
    return IsLive() ? m_pActor : nullptr;
}

// Null without a geometry entity, which is why each command tests the result before using it.
eCPhysicObjectStateBuffer * eCRigidBody_PS::Buffer()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    return pEntity ? &eCPhysicObjectStateBuffer::GetBuffer(*pEntity) : nullptr;
}

void eCRigidBody_PS::SetStoredFlags(TSU32 a_u32Flags)
{
    m_enuBodyFlag = Flags(a_u32Flags);
}

// Makes both poses equal, so the blend returns this same place for any factor until the next
// SaveStep.
void eCRigidBody_PS::SeedStepPoses(bCVector const & a_vecPosition, bCQuaternion const & a_quatRotation)
{
    m_PreviousStepPose.m_vecPosition  = a_vecPosition;
    m_PreviousStepPose.m_quatRotation = a_quatRotation;
    m_CurrentStepPose                 = m_PreviousStepPose;
}

// Takes the pointer without owning it; null detaches the body. Only a dynamic actor gets the
// motion threshold, which is converted from centimetres.
void eCRigidBody_PS::SetActor(NxActor * a_pActor)
{
    m_pActor = a_pActor;
    if (!m_pActor || !m_pActor->isDynamic())
        return;
    // The actor is written to directly here and not through the state buffer, so the call is made
    // under the scene's lock.
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    m_pActor->setCCDMotionThreshold(m_fCCDMotionTreshold * g_fToSDK);
    Lock.Release();
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

bCVector eCRigidBody_PS::GetPosition() const
{
    NxActor const * const pActor = LiveActor();
    // With physics switched off the entity's position counts, even if an actor still exists.
    if (pActor && EnabledScene())
        return FromSDK(pActor->getGlobalPosition());
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f);
}

bCMatrix eCRigidBody_PS::GetPose() const
{
    NxActor const * const pActor = LiveActor();
    if (pActor && EnabledScene())
    {
        NxMat34 const   matSDK = pActor->getGlobalPose();
        // With body rotation disabled the caller sees the fixed rotation, while the position still
        // comes from the actor.
        bCMatrix3 const matRotation =
            m_bBodyRotationDisabled ? bCMatrix3(m_quatFixedRotation) : RotationFromSDK(matSDK.M);
        return PoseOf(matRotation, FromSDK(matSDK.t));
    }
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (pEntity)
        return pEntity->GetWorldMatrix();
    bCMatrix mat;
    mat.SetIdentity();
    return mat;
}

bCMatrix3 eCRigidBody_PS::GetRotation() const
{
    // The fixed rotation goes before the actor's own orientation, but only for a live body. A
    // dormant one reports the entity's rotation.
    if (IsLive() && m_bBodyRotationDisabled)
        return bCMatrix3(m_quatFixedRotation);
    if (NxActor const * const pActor = LiveActor())
        return RotationFromSDK(pActor->getGlobalOrientation());
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return bCMatrix3(pEntity ? pEntity->GetWorldRotation() : bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

bCQuaternion eCRigidBody_PS::GetRotationQuat() const
{
    if (IsLive() && m_bBodyRotationDisabled)
        return m_quatFixedRotation;
    if (NxActor const * const pActor = LiveActor())
        return QuaternionFromSDK(pActor->getGlobalOrientationQuat());
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return pEntity ? pEntity->GetWorldRotation() : bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

bCVector eCRigidBody_PS::GetLinearVelocity() const
{
    NxActor const * const pActor = LiveActor();
    // Three cases: a body without a live actor reports the velocity it will start with, a live one
    // in a switched-off scene reports zero, and otherwise the actor answers.
    if (!pActor)
        return m_vecStartVelocity;
    return EnabledScene() ? FromSDK(pActor->getLinearVelocity()) : bCVector(0.0f);
}

bCVector eCRigidBody_PS::GetPointVelocity(bCVector const & a_vecPoint) const
{
    NxActor const * const pActor = LiveActor();
    if (!pActor)
        return m_vecStartVelocity;
    if (!EnabledScene())
        return bCVector(0.0f);
    // The point is in centimetres like every other position here.
    NxVec3 const vecArm = ToSDK(a_vecPoint) - pActor->getCMassGlobalPosition();
    // Velocity at a point is v + w x r, with r the arm from the centre of mass. All terms are in
    // SDK units and scaled once at the end: at rest, with w = (0, 0, 2) and r = (1, 0, 0), the
    // product is (0, 2, 0) and the result 200 cm/s along y.
    return FromSDK(pActor->getLinearVelocity() + pActor->getAngularVelocity().cross(vecArm));
}

bCVector eCRigidBody_PS::GetLocalPointVelocity(bCVector const & a_vecPoint) const
{
    NxActor const * const pActor = LiveActor();
    if (!pActor)
        return m_vecStartVelocity;
    if (!EnabledScene())
        return bCVector(0.0f);
    // The point is given in the actor's own space, so the pose carries it to world space first;
    // from there on it is the same sum as in GetPointVelocity.
    NxVec3 const vecWorld = pActor->getGlobalPose() * ToSDK(a_vecPoint);
    NxVec3 const vecArm   = vecWorld - pActor->getCMassGlobalPosition();
    return FromSDK(pActor->getLinearVelocity() + pActor->getAngularVelocity().cross(vecArm));
}

bCVector eCRigidBody_PS::GetAngularVelocity() const
{
    NxActor const * const pActor = LiveActor();
    return pActor ? FromSDK(pActor->getAngularVelocity()) : m_vecStartAngularVelocity;
}

bCVector eCRigidBody_PS::GetLinearMomentum() const
{
    NxActor const * const pActor = LiveActor();
    return pActor ? FromSDK(pActor->getLinearMomentum()) : bCVector(0.0f);
}

bCVector eCRigidBody_PS::GetAngularMomentum() const
{
    NxActor const * const pActor = LiveActor();
    return pActor ? FromSDK(pActor->getAngularMomentum()) : bCVector(0.0f);
}

TSF32 eCRigidBody_PS::GetMass() const
{
    NxActor const * const pActor = LiveActor();
    // Mass is not scaled. After SetMass on a live body this can differ from m_fTotalMass, which
    // that call leaves alone.
    return pActor ? pActor->getMass() : m_fTotalMass;
}

bCVector eCRigidBody_PS::GetCenterOfGravity() const
{
    NxActor const * const pActor = LiveActor();
    return pActor ? FromSDK(pActor->getCMassGlobalPosition()) : m_vecCenterOfMass;
}

bCVector eCRigidBody_PS::GetMassSpaceInertiaTensor() const
{
    NxActor const * const pActor = LiveActor();
    return pActor ? FromSDK(pActor->getMassSpaceInertiaTensor()) : bCVector(0.0f);
}

bool eCRigidBody_PS::GetGravityEnabled() const
{
    return !ContainsBodyFlag(eERigidbody_Flag_DISABLE_GRAVITY);
}

bool eCRigidBody_PS::GetIsSleeping() const
{
    NxActor const * const pActor = LiveActor();
    // A body without a live actor, or in a switched-off scene, counts as asleep.
    return pActor && EnabledScene() ? pActor->isSleeping() : true;
}

bool eCRigidBody_PS::ContainsBodyFlag(eERigidbody_Flag a_enuFlags) const
{
    TSU32 const           u32Flags = static_cast<TSU32>(a_enuFlags);
    NxActor const * const pActor   = LiveActor();
    // All requested bits have to be set, not just one. For a dormant body the stored flags decide.
    if (!pActor)
        return (StoredFlags() & u32Flags) == u32Flags;
    // Walks the bits 1 to 256 and ends at 512, which lies outside the mask. Requested bits above
    // that are not asked about and so do not make the answer false; a request for no bits at all
    // is true.
    for (TSU32 u32Bit = 1; u32Bit & g_u32AskedBits; u32Bit <<= 1)
        if ((u32Flags & u32Bit) && !pActor->readBodyFlag(static_cast<NxBodyFlag>(u32Bit)))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void eCRigidBody_PS::SetPosition(bCVector const & a_vecPosition)
{
    // Dropped altogether while physics is off; there is no start position to keep instead.
    if (!EnabledScene())
        return;
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetPosition(a_vecPosition);
}

void eCRigidBody_PS::SetPose(bCMatrix const & a_matPose)
{
    bCMatrix matSent = a_matPose;
    if (m_bBodyRotationDisabled)
    {
        // The requested rotation is not lost: it becomes the fixed rotation that GetPose,
        // GetRotation and GetStepRotation report.
        m_quatFixedRotation = bCQuaternion(a_matPose.GetPureRotation());
        // The body keeps its own orientation; only the position moves.
        if (m_pActor)
            matSent = PoseOf(RotationFromSDK(m_pActor->getGlobalOrientation()), a_matPose.GetTranslation());
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetPose(matSent);
    // Seeds from the pose that was sent, so the body does not glide from its old place to the new
    // one.
    SeedStepPoses(matSent.GetTranslation(), bCQuaternion(matSent.GetPureRotation()));
}

void eCRigidBody_PS::SetRotation(bCQuaternion const & a_quatRotation)
{
    // The body itself is not turned in this state. Only the reported rotation changes, and nothing
    // reaches the buffer.
    if (m_bBodyRotationDisabled)
    {
        m_quatFixedRotation = a_quatRotation;
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetRotation(a_quatRotation);
}

void eCRigidBody_PS::SetRotation(bCMatrix3 const & a_matRotation)
{
    if (m_bBodyRotationDisabled)
    {
        m_quatFixedRotation = bCQuaternion(a_matRotation);
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetRotation(a_matRotation);
}

void eCRigidBody_PS::SetLinearVelocity(bCVector const & a_vecVelocity)
{
    // A dormant body keeps the velocity as its start velocity, which GetLinearVelocity then
    // reports. SetAngularVelocity has no such branch and goes to the buffer in either state.
    if (!IsLive())
    {
        SetStartVelocity(a_vecVelocity);
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetLinearVelocity(a_vecVelocity);
}

void eCRigidBody_PS::SetAngularVelocity(bCVector const & a_vecVelocity)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetAngularVelocity(a_vecVelocity);
}

void eCRigidBody_PS::SetLinearMomentum(bCVector const & a_vecMomentum)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetLinearMomentum(a_vecMomentum);
}

void eCRigidBody_PS::SetAngularMomentum(bCVector const & a_vecMomentum)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetAngularMomentum(a_vecMomentum);
}

void eCRigidBody_PS::SetMass(TSF32 const & a_fMass)
{
    // The dormant path changes the TotalMass property, with its clamp and notifications. The live
    // path tells only the buffer and leaves the property as it was.
    if (!IsLive())
    {
        SetTotalMass(a_fMass);
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetMass(a_fMass);
}

void eCRigidBody_PS::SetCenterOfGravity(bCVector const & a_vecCenter)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetCenterOfGravity(a_vecCenter);
}

void eCRigidBody_PS::SetMassSpaceInertiaTensor(bCVector const & a_vecTensor)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetMassSpaceInertiaTensor(a_vecTensor);
}

void eCRigidBody_PS::AddForce(bCVector const & a_vecForce, eEForceMode a_enuMode)
{
    // The stored start force is replaced, not added to, and the mode is dropped: two calls with 10
    // and 5 leave 5.
    if (!IsLive())
    {
        // A dormant body keeps the last force as its start force.
        SetStartForce(a_vecForce);
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddForce(a_vecForce, a_enuMode);
}

void eCRigidBody_PS::AddTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode)
{
    // The same rule as in AddForce: the last torque wins and its mode is not kept.
    if (!IsLive())
    {
        SetStartTorque(a_vecTorque);
        return;
    }
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddTorque(a_vecTorque, a_enuMode);
}

void eCRigidBody_PS::AddRelForce(bCVector const & a_vecForce, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddRelForce(a_vecForce, a_enuMode);
}

void eCRigidBody_PS::AddRelTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddRelTorque(a_vecTorque, a_enuMode);
}

void eCRigidBody_PS::AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddForceAtPos(a_vecForce, a_vecPos, a_enuMode);
}

void eCRigidBody_PS::AddForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddForceAtRelPos(a_vecForce, a_vecPos, a_enuMode);
}

void eCRigidBody_PS::AddRelForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddRelForceAtPos(a_vecForce, a_vecPos, a_enuMode);
}

void eCRigidBody_PS::AddRelForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddRelForceAtRelPos(a_vecForce, a_vecPos, a_enuMode);
}

// The flag says "gravity off", so enabling gravity removes it. Both paths also change the stored
// flags, and with them what the end of AI control restores.
void eCRigidBody_PS::SetGravityEnabled(bool a_bEnabled)
{
    if (a_bEnabled)
        RemoveBodyFlag(eERigidbody_Flag_DISABLE_GRAVITY);
    else
        AddBodyFlag(eERigidbody_Flag_DISABLE_GRAVITY);
}

void eCRigidBody_PS::SetIsSleeping(bool a_bSleeping)
{
    // Notes that the sleep state was changed at least once. The comparison has to run before the
    // request is sent. Once true it stays true: a body put to sleep and woken again is still
    // marked, until Invalidate, a read or an assignment sets the member anew.
    if (!m_bIsSleepingToggled)
        m_bIsSleepingToggled = GetIsSleeping() != a_bSleeping;
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->SetIsSleeping(a_bSleeping);
}

// Changes the stored flags as well as the buffer, so the change outlasts AI control.
// EnableMovementControlByAI talks to the buffer directly for just that reason.
void eCRigidBody_PS::AddBodyFlag(eERigidbody_Flag a_enuFlags)
{
    SetStoredFlags(StoredFlags() | static_cast<TSU32>(a_enuFlags));
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddBodyFlag(a_enuFlags);
}

void eCRigidBody_PS::RemoveBodyFlag(eERigidbody_Flag a_enuFlags)
{
    // Clears only the given bits: stored flags of 129 with 1 removed leave 128.
    SetStoredFlags(StoredFlags() & ~static_cast<TSU32>(a_enuFlags));
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->RemoveBodyFlag(a_enuFlags);
}

void eCRigidBody_PS::AddActorFlag(eEPhysicObjectFlag a_enuFlag)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->AddActorFlag(a_enuFlag);
}

void eCRigidBody_PS::RemoveActorFlag(eEPhysicObjectFlag a_enuFlag)
{
    if (eCPhysicObjectStateBuffer * pBuffer = Buffer())
        pBuffer->RemoveActorFlag(a_enuFlag);
}

// Brings the body to rest and restarts the pivot velocity from the present place. Does nothing
// while physics is off. For a dormant body SetLinearVelocity sets the start velocity to zero.
void eCRigidBody_PS::StopMotion()
{
    if (!EnabledScene())
        return;
    bCVector const vecZero(0.0f);
    SetAngularVelocity(vecZero);
    SetLinearVelocity(vecZero);
    SetLinearMomentum(vecZero);
    SetAngularMomentum(vecZero);
    // Without this the next UpdatePivotVelocity would measure from the old position and turn the
    // distance covered before the stop into a new velocity.
    if (eCGeometryEntity const * pEntity = GetGeometryEntity())
        m_vecLastPosition = pEntity->GetWorldPosition();
    m_vecPivotVelocity = vecZero;
}

void eCRigidBody_PS::StopRotation()
{
    SetAngularVelocity(bCVector(0.0f));
    SetAngularMomentum(bCVector(0.0f));
}

void eCRigidBody_PS::StopMovement()
{
    SetLinearVelocity(bCVector(0.0f));
    SetLinearMomentum(bCVector(0.0f));
    // Both poses take the present place, so the blend does not play out the rest of the last step
    // after the body has stopped.
    SeedStepPoses(GetPosition(), GetRotationQuat());
}

// Hands the body to the AI or gives it back. The three settings are stored in any case; the rest
// needs a live body, and a dormant one catches up in OnEnterProcessingRange.
void eCRigidBody_PS::EnableMovementControlByAI(bool a_bControlled, bool a_bKeepResponse, bool a_bUpdateEntity)
{
    m_bMovementControlledByAI       = a_bControlled;
    m_bKeepResponseWhenAIControlled = a_bKeepResponse;
    m_bUpdateEntityIfControlledByAI = a_bUpdateEntity;
    if (!IsLive())
        return;
    eCPhysicObjectStateBuffer * const pBuffer = Buffer();
    if (!pBuffer)
        return;
    // Only the actor changes: the stored flags keep the designer's values,
    // which are what ending AI control restores.
    if (a_bControlled)
    {
        // Gravity and all six axis locks are switched so that the simulation does not move the
        // body against the AI.
        pBuffer->AddBodyFlag(Flags(g_u32GravityOff));
        pBuffer->AddBodyFlag(Flags(g_u32Frozen));
        if (!a_bKeepResponse)
            pBuffer->AddActorFlag(eEPhysicObjectFlag_DisableResponse);
        // Clears the motion left over from the simulation. Kinematic bodies are left out; they
        // follow their targets and not a velocity.
        if (!ContainsBodyFlag(Flags(g_u32Kinematic)))
        {
            SetLinearVelocity(bCVector(0.0f));
            SetAngularVelocity(bCVector(0.0f));
        }
        return;
    }
    // From here on control ends. Gravity comes back unless the stored flags have it switched off.
    if (!(StoredFlags() & g_u32GravityOff))
        pBuffer->RemoveBodyFlag(Flags(g_u32GravityOff));
    eCPhysicsScene const * const pScene  = eCPhysicsScene::GetInstance();
    eCGeometryEntity * const     pEntity = GetGeometryEntity();
    // The locks come off only if the scene does not hold the entity frozen and none of the six
    // bits is stored.
    if (!(pScene && pEntity && pScene->IsEntityFrozen(*pEntity)) && !(StoredFlags() & g_u32Frozen))
        pBuffer->RemoveBodyFlag(Flags(g_u32Frozen));
    eCCollisionShape_PS const * const pShapes = CollisionShapeOf(GetEntity());
    // A collision shape that asks for no response keeps the flag; without such a shape it is
    // removed.
    if (!pShapes || !pShapes->GetDisableResponse())
        pBuffer->RemoveActorFlag(eEPhysicObjectFlag_DisableResponse);
    // Wakes the body, since one that fell asleep under AI control would otherwise hang in place
    // although gravity is back.
    SetIsSleeping(false);
}

// ---------------------------------------------------------------------------
// Step interpolation
// ---------------------------------------------------------------------------

void eCRigidBody_PS::SaveStep()
{
    // Needs all three rotation locks. The rotation then cannot change, so only the positions move
    // on and both rotations stay as seeded.
    if (ContainsBodyFlag(Flags(g_u32FrozenRotation)))
    {
        m_PreviousStepPose.m_vecPosition = m_CurrentStepPose.m_vecPosition;
        m_CurrentStepPose.m_vecPosition  = GetPosition();
        return;
    }
    // The old current pose has to be moved to the previous one before it is overwritten; in the
    // other order both would be the same and the blend would stand still.
    m_PreviousStepPose               = m_CurrentStepPose;
    m_CurrentStepPose.m_vecPosition  = GetPosition();
    m_CurrentStepPose.m_quatRotation = GetRotationQuat();
}

// Linear blend from the previous step (0) to the current one (1). With 100 and 200 on an axis,
// 0.25 gives 125. The factor is not clamped, so values outside 0 to 1 run past the two poses.
bCVector eCRigidBody_PS::GetStepTranslation(TSF32 a_fT) const
{
    return m_PreviousStepPose.m_vecPosition * (1.0f - a_fT) + m_CurrentStepPose.m_vecPosition * a_fT;
}

bCQuaternion eCRigidBody_PS::GetStepRotation(TSF32 a_fT) const
{
    if (m_bBodyRotationDisabled)
        return m_quatFixedRotation;
    // Blends along the arc between the two rotations and normalises, so that rounding does not
    // leave a quaternion of a length other than 1.
    return m_PreviousStepPose.m_quatRotation.GetSlerp(m_CurrentStepPose.m_quatRotation, a_fT).GetNormalized();
}

// Writes the same height to both poses, so the blended height is a_fY for any factor while x and z
// go on moving.
void eCRigidBody_PS::SetFixedYStep(TSF32 a_fY)
{
    m_PreviousStepPose.m_vecPosition.AccessY() = a_fY;
    m_CurrentStepPose.m_vecPosition.AccessY()  = a_fY;
}

void eCRigidBody_PS::SetFixedStepTranslation(bCVector const & a_vecTranslation)
{
    m_PreviousStepPose.m_vecPosition = a_vecTranslation;
    m_CurrentStepPose.m_vecPosition  = a_vecTranslation;
}

// Smooths the velocity of an entity that is moved from outside, from its change of position per
// frame. The test is written as a negated "greater", so a NaN frame time is turned away as well as
// zero and negative ones.
void eCRigidBody_PS::UpdatePivotVelocity(TSF32 a_fFrameSeconds)
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    // A frame without length gives no velocity.
    if (!pEntity || !(a_fFrameSeconds > 0.0f))
        return;
    bCVector const vecPosition = pEntity->GetWorldPosition();
    bCVector const vecVelocity = (vecPosition - m_vecLastPosition) * (1.0f / a_fFrameSeconds);
    // An entity that has not moved keeps its old pivot velocity; it does not fade out here.
    if (vecVelocity == bCVector(0.0f))
        return;
    TSF32 const fChange = (vecVelocity - m_vecPivotVelocity).GetSquareMagnitude() / 100000.0f;
    // A larger jump in velocity weighs more, through a factor that runs from 1 to just under 4.
    // From rest to 100 cm/s in a frame of 0.0375 s: fChange = 10000 / 100000 = 0.1, fWeight = 1.4
    // / 1.1 = 1.27, and the new value is 127 / 2.27 = 56 cm/s.
    TSF32 const fWeight = (a_fFrameSeconds / g_fPivotFrameSeconds) * (4.0f * fChange + 1.0f) / (fChange + 1.0f);
    m_vecPivotVelocity  = (m_vecPivotVelocity + vecVelocity * fWeight) * (1.0f / (fWeight + 1.0f));
    m_vecLastPosition   = vecPosition;
}

// ---------------------------------------------------------------------------
// The mover
// ---------------------------------------------------------------------------

void eCRigidBody_PS::SetMoverGoal(bCVector const & a_vecGoal, TSF32 a_fSpeed)
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    m_vecMoverGoal                         = a_vecGoal;
    m_fMoverStuckTime                      = 0.0f;
    m_fMoverSpeed                          = a_fSpeed;
    m_fMoverTravelled                      = 0.0f;
    // The same member serves UpdatePivotVelocity, so a new goal restarts that measurement too.
    m_vecLastPosition                      = pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f);
    m_fMoverDistance                       = (m_vecLastPosition - a_vecGoal).GetMagnitude();
    // Written as "not at least zero" so that a NaN speed is caught along with negative ones. A
    // distance that overflows to infinity could never be covered and is turned away too.
    if (!(a_fSpeed >= 0.0f) || !std::isfinite(a_fSpeed) || !IsFinite(a_vecGoal) || !std::isfinite(m_fMoverDistance))
    {
        // Nothing to run: the goal counts as reached.
        m_fMoverSpeed    = 0.0f;
        m_fMoverDistance = 0.0f;
    }
}

bool eCRigidBody_PS::GetMoverGoalReached() const
{
    // Arrival is judged by the length of the path covered, not by closeness to the goal: with 500
    // cm to go at the start, 500 cm of path end the run even if part of it was a detour. Being
    // stuck for too long ends it as well.
    return m_fMoverTravelled >= m_fMoverDistance || m_fMoverStuckTime > g_fStuckSeconds;
}

void eCRigidBody_PS::ProcessMovement()
{
    // Takes the length of the running frame from the timer; the overload with an argument does the
    // work.
    ProcessMovement(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

void eCRigidBody_PS::ProcessMovement(TSF32 a_fFrameSeconds)
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    // After arrival no further velocity is sent. The body is not stopped here; that is left to the
    // caller.
    if (GetMoverGoalReached() || !pEntity)
        return;
    bCVector const vecPosition = pEntity->GetWorldPosition();
    m_fMoverTravelled += (vecPosition - m_vecLastPosition).GetMagnitude();
    // Compares squares to save a root: 4 stands for 2 cm/s. A single faster frame sets the time
    // back to 0, so only an unbroken standstill adds up.
    if (GetLinearVelocity().GetSquareMagnitude() < g_fStuckSquareSpeed)
        m_fMoverStuckTime += a_fFrameSeconds;
    else
        m_fMoverStuckTime = 0.0f;

    bCVector vecDirection = m_vecMoverGoal - vecPosition;
    TSF32    fDistance    = 0.0f;
    // Exactly at the goal there is no direction, and the division below would be by zero. The zero
    // vector then gives a zero velocity.
    if (vecDirection != bCVector(0.0f))
    {
        fDistance    = vecDirection.GetMagnitudeApprox();
        vecDirection = vecDirection * (1.0f / fDistance);
    }
    // A fifth of the speed at the goal, the full speed from 100 cm, and one
    // more speed per 200 cm beyond 1000 cm, up to eleven times at 3000 cm.
    TSF32 const fBase  = 0.2f * m_fMoverSpeed;
    // For a speed of 300: at 50 cm it is 60 + 240 * 0.5 = 180, from 100 cm to 1000 cm it is 300,
    // and at 2000 cm the next line makes it 300 * (1 + 1000 / 200) = 1800. Both minimums keep the
    // ramps from growing beyond their ends.
    TSF32       fSpeed = fBase + (m_fMoverSpeed - fBase) * std::min(fDistance, 100.0f) / 100.0f;
    if (fDistance > 1000.0f)
        fSpeed *= 1.0f + (std::min(fDistance, 3000.0f) - 1000.0f) / 200.0f;
    // Goes through the setters, so the velocity takes the same path as one set from outside.
    SetLinearVelocity(vecDirection * fSpeed);
    SetAngularVelocity(bCVector(fSpeed));
    // The next call adds the path from here, so this has to follow the sum above; done earlier,
    // the distance covered would always be 0.
    m_vecLastPosition = pEntity->GetWorldPosition();
}
