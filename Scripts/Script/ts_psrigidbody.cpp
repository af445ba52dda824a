/*
 * Turns script calls on an entity's rigid body into calls on its component, and records each one
 * in the script log. There are two routes: flags, sleep, velocities and AI control go to the full
 * rigid body, while poses go to the entity's geometry and need no body. The stored pointer has the
 * general property set type, so the operations on the body ask for its kind each time through
 * RigidBodyOf. Most trace lines are written before that check, so a line in the log shows that a
 * script made the call, not that a body took it.
 */
#include "Scripts/Script/ts_psrigidbody.h"

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

// Keeps whatever set is stored under the rigid body type, the neutral base included. IsValid can
// therefore be true while RigidBodyOf gives null and the body operations do nothing.
PSRigidBody::PSRigidBody(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance() ? a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_RigidBody)
                                          : nullptr)
{
}

namespace
{
    // The entity's body when its component is the full rigid body: the
    // property-set type is shared with the neutral base, so the kind is
    // asked.
    eCRigidBody_PS * RigidBodyOf(eCEntityPropertySet * a_pComponent)
    {
        return a_pComponent && a_pComponent->IsKindOf(&eCRigidBody_PS::GetThisType())
                   ? static_cast<eCRigidBody_PS *>(a_pComponent)
                   : nullptr;
    }
} // namespace

void PSRigidBody::EnableControlByAI(bool a_bEnable)
{
    ScriptLog::Record("EnableControlByAI", m_Entity, {a_bEnable ? "1" : "0"});
    // As the engine hands an attached body over: without its response and
    // without the placement moving the entity, which the AI moves itself.
    if (eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent))
        pBody->EnableMovementControlByAI(a_bEnable, false, false);
}

namespace
{
    // Shared end of SetPose and SetPosition, which differ in the matrix they build and in the name
    // they log. An entity without an instance returns before the log, so it leaves no line.
    void RigidBodyPlace(Entity const & a_Entity, char const * a_pcOperation, bCMatrix const & a_matPose)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        if (!pEntity)
            return;
        bCVector const vecAt = a_matPose.GetTranslation();
        // The check spares the three string conversions when nobody records; the result is the
        // same without it.
        if (ScriptLog::IsRecording())
            ScriptLog::Record(a_pcOperation, a_Entity,
                              {bCString::GetFormattedString("%g", vecAt.GetX()).GetText(),
                               bCString::GetFormattedString("%g", vecAt.GetY()).GetText(),
                               bCString::GetFormattedString("%g", vecAt.GetZ()).GetText()});
        // An entity without a geometry entity has no world matrix to set here, so it stays where
        // it is although the line was logged.
        if (eCGeometryEntity * pGeometry = pEntity->QueryGeometryEntity())
            pGeometry->SetWorldMatrix(a_matPose);
    }
} // namespace

void PSRigidBody::SetPose(bCMatrix const & a_matPose)
{
    RigidBodyPlace(m_Entity, "RigidBodySetPose", a_matPose);
}

void PSRigidBody::SetPosition(bCVector const & a_vecPosition)
{
    bCMatrix matPose = m_Entity.GetPose();
    // Starts from the current pose and swaps the translation only: an entity turned by 90 degrees
    // at (0, 0, 0) and sent to (100, 0, 0) arrives still turned by 90 degrees.
    matPose.ModifyTranslation(a_vecPosition);
    RigidBodyPlace(m_Entity, "RigidBodySetPosition", matPose);
}

namespace
{
    std::vector<std::string> RigidBodyVector(bCVector const & a_vecValue)
    {
        return {bCString::GetFormattedString("%g", a_vecValue.GetX()).GetText(),
                bCString::GetFormattedString("%g", a_vecValue.GetY()).GetText(),
                bCString::GetFormattedString("%g", a_vecValue.GetZ()).GetText()};
    }

    // One bad component rejects the whole vector: (0, inf, 0) fails just as three NaNs do.
    // Dropping only the bad part would give the body a direction the script never asked for.
    bool RigidBodyFinite(bCVector const & a_vecValue)
    {
        return std::isfinite(a_vecValue.GetX()) && std::isfinite(a_vecValue.GetY()) && std::isfinite(a_vecValue.GetZ());
    }
} // namespace

void PSRigidBody::SetFlag(int a_iFlag, bool a_bSet)
{
    ScriptLog::Record("RigidBodyFlag", m_Entity, {std::to_string(a_iFlag), a_bSet ? "1" : "0"});
    eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent);
    if (!pBody)
        return;
    // The integer is passed on as it stands, without a range check, and may combine several bits:
    // 126 is 2 + 4 + 8 + 16 + 32 + 64.
    auto const enuFlags = static_cast<eERigidbody_Flag>(a_iFlag);
    if (a_bSet)
        pBody->AddBodyFlag(enuFlags);
    else
        pBody->RemoveBodyFlag(enuFlags);
}

void PSRigidBody::SetPhysicObjectFlag(int a_iFlag, bool a_bSet)
{
    ScriptLog::Record("PhysicObjectFlag", m_Entity, {std::to_string(a_iFlag), a_bSet ? "1" : "0"});
    eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent);
    if (!pBody)
        return;
    // These are numbered apart from the body flags above: 1 is no collision here but no gravity
    // there, so the two setters cannot stand in for each other.
    auto const enuFlag = static_cast<eEPhysicObjectFlag>(a_iFlag);
    if (a_bSet)
        pBody->AddActorFlag(enuFlag);
    else
        pBody->RemoveActorFlag(enuFlag);
}

void PSRigidBody::SetIsSleeping(bool a_bSleeping)
{
    ScriptLog::Record("SetIsSleeping", m_Entity, {a_bSleeping ? "1" : "0"});
    if (eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent))
        pBody->SetIsSleeping(a_bSleeping);
}

void PSRigidBody::SetLinearVelocity(bCVector const & a_vecVelocity)
{
    // Logged before the finite check, so a dropped velocity still shows in the trace with its bad
    // values.
    ScriptLog::Record("SetLinearVelocity", m_Entity, RigidBodyVector(a_vecVelocity));
    // A velocity that is not finite would reach the simulation as a NaN.
    if (eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent); pBody && RigidBodyFinite(a_vecVelocity))
        pBody->SetLinearVelocity(a_vecVelocity);
}

void PSRigidBody::SetAngularVelocity(bCVector const & a_vecVelocity)
{
    ScriptLog::Record("SetAngularVelocity", m_Entity, RigidBodyVector(a_vecVelocity));
    // Guarded like the linear velocity: a vector with a NaN or an infinity is dropped and the body
    // keeps the spin it had.
    if (eCRigidBody_PS * pBody = RigidBodyOf(m_pComponent); pBody && RigidBodyFinite(a_vecVelocity))
        pBody->SetAngularVelocity(a_vecVelocity);
}
