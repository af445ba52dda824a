/*
 * Finds an entity's mover once and passes start and stop requests on to it. Each request is logged
 * before the pointer is tested, so the log also holds calls made on an entity without a mover.
 */
#include "Scripts/Script/ts_psmover.h"

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/scene/entity/ts_entity.h"

PSMover::PSMover(Entity const & a_Entity) : m_Entity(a_Entity), m_pComponent(nullptr)
{
    eCEntity *            pEntity = a_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Mover) : nullptr;
    // Only a set of the mover's kind may be cast; for any other the pointer stays null.
    if (pSet && pSet->IsKindOf(&eCMover_PS::GetThisType()))
        m_pComponent = static_cast<eCMover_PS *>(pSet);
}

bool PSMover::StartAnimation(bCString const & a_strName)
{
    ScriptLog::Record("StartMoverAnimation", m_Entity, {a_strName.GetText()});
    return m_pComponent && m_pComponent->StartAnimation(a_strName);
}

bool PSMover::StopAnimation(bCString const & a_strName)
{
    ScriptLog::Record("StopMoverAnimation", m_Entity, {a_strName.GetText()});
    return m_pComponent && m_pComponent->StopAnimation(a_strName);
}

void PSMover::Stop()
{
    ScriptLog::Record("StopMover", m_Entity);
    if (m_pComponent)
        m_pComponent->StopAll();
}
