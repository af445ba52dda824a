#include "platform/script/ts_psrigidbody.h"

#include "engine/components/scene/entity/ts_entity.h"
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
