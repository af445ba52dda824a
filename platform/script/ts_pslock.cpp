/*
 * Looks up the entity's lock property set and keeps it only when it really is a gCLock_PS, since
 * the static_cast checks nothing itself; otherwise the pointer stays null.
 */
#include "platform/script/ts_pslock.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_lock_ps.h"

PSLock::PSLock(Entity const & a_Entity) : m_pComponent(nullptr)
{
    eCEntity *            pEntity = a_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Lock) : nullptr;
    if (pSet && pSet->IsKindOf(&gCLock_PS::GetThisType()))
        m_pComponent = static_cast<gCLock_PS *>(pSet);
}
