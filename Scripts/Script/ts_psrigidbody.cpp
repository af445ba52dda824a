#include "Scripts/Script/ts_psrigidbody.h"

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

PSRigidBody::PSRigidBody(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance() ? a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_RigidBody)
                                          : nullptr)
{
}

void PSRigidBody::EnableControlByAI(bool a_bEnable)
{
    ScriptLog::Record("EnableControlByAI", m_Entity, {a_bEnable ? "1" : "0"});
}

namespace
{
    void RigidBodyPlace(Entity const & a_Entity, char const * a_pcOperation, bCMatrix const & a_matPose)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        if (!pEntity)
            return;
        bCVector const vecAt = a_matPose.GetTranslation();
        ScriptLog::Record(a_pcOperation, a_Entity,
                          {bCString::GetFormattedString("%g", vecAt.GetX()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetY()).GetText(),
                           bCString::GetFormattedString("%g", vecAt.GetZ()).GetText()});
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
} // namespace

void PSRigidBody::SetFlag(int a_iFlag, bool a_bSet)
{
    ScriptLog::Record("RigidBodyFlag", m_Entity, {std::to_string(a_iFlag), a_bSet ? "1" : "0"});
}

void PSRigidBody::SetPhysicObjectFlag(int a_iFlag, bool a_bSet)
{
    ScriptLog::Record("PhysicObjectFlag", m_Entity, {std::to_string(a_iFlag), a_bSet ? "1" : "0"});
}

void PSRigidBody::SetIsSleeping(bool a_bSleeping)
{
    ScriptLog::Record("SetIsSleeping", m_Entity, {a_bSleeping ? "1" : "0"});
}

void PSRigidBody::SetLinearVelocity(bCVector const & a_vecVelocity)
{
    ScriptLog::Record("SetLinearVelocity", m_Entity, RigidBodyVector(a_vecVelocity));
}

void PSRigidBody::SetAngularVelocity(bCVector const & a_vecVelocity)
{
    ScriptLog::Record("SetAngularVelocity", m_Entity, RigidBodyVector(a_vecVelocity));
}
