/*
 * Places an entity for scripts and records what was asked. Both setters go through RigidBodyPlace,
 * which writes the matrix of the geometry entity and not the rigid body set, so an entity without
 * that set can be placed too. EnableControlByAI only records its request.
 */
#include "platform/script/ts_psrigidbody.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "platform/script/ts_scriptlog.h"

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
        // None is neither recorded nor moved.
        if (!pEntity)
            return;
        bCVector const vecAt = a_matPose.GetTranslation();
        // Only the translation is logged, so two poses that differ in rotation alone give the same
        // three numbers. An entity without geometry is logged but stays where it is.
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
    // Starting from the current pose keeps the rotation: moving from (1, 2, 3) to (4, 2, 3)
    // changes the translation alone.
    bCMatrix matPose = m_Entity.GetPose();
    matPose.ModifyTranslation(a_vecPosition);
    RigidBodyPlace(m_Entity, "RigidBodySetPosition", matPose);
}
