/*
 * Passes animation requests to the entity's mover component. Each request is recorded after the
 * test for None but before the test for the component, so an entity without a mover still leaves a
 * log line, while its Start answers false and its Stop changes nothing.
 */
#include "platform/script/ts_psmover.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/script/ts_scriptlog.h"

PSMover::PSMover(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance()
                       ? static_cast<eCMover_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Mover))
                       : nullptr)
{
}

bool PSMover::Start(bCString const & a_strAnimation)
{
    if (m_Entity == None)
        return false;
    ScriptLog::Record("PSMover.Start", m_Entity, {a_strAnimation.GetText()});
    return m_pComponent && m_pComponent->StartAnimation(a_strAnimation);
}

void PSMover::Stop()
{
    if (m_Entity == None)
        return;
    ScriptLog::Record("PSMover.Stop", m_Entity);
    if (m_pComponent)
        m_pComponent->StopAll();
}
