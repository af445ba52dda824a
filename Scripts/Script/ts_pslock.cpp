/*
 * Looks up the entity's lock property set once, in the constructor, and answers later calls
 * through that stored pointer. Reads fall back to fixed values while it is null; the one write is
 * logged before the pointer is tested.
 */
#include "Scripts/Script/ts_pslock.h"

#include <string>

#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_lock_ps.h"

PSLock::PSLock(Entity const & a_Entity) : m_Owner(a_Entity), m_pComponent(nullptr)
{
    eCEntity *            pEntity = a_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Lock) : nullptr;
    // The cast below checks nothing itself, so the kind test comes first; a set of another type
    // leaves the pointer null.
    if (pSet && pSet->IsKindOf(&gCLock_PS::GetThisType()))
        m_pComponent = static_cast<gCLock_PS *>(pSet);
}

int PSLock::GetStatus() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetStatus().GetValue()) : gELockStatus_Unlocked;
}

void PSLock::SetStatus(int a_iStatus)
{
    ScriptLog::Record("SetLockStatus", m_Owner, {std::to_string(a_iStatus)});
    // Any value but Locked is stored as Unlocked: 7 unlocks, while the log keeps the 7.
    if (m_pComponent)
        m_pComponent->SetStatus(bTPropertyContainer<gELockStatus>(
            a_iStatus == gELockStatus_Locked ? gELockStatus_Locked : gELockStatus_Unlocked));
}

Template PSLock::GetKey() const
{
    return m_pComponent ? Template(m_pComponent->GetKey().GetEntity()) : Template();
}

int PSLock::GetDifficulty() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetDifficulty()) : 0;
}

int PSLock::GetLockPickCombination(int a_iIndex) const
{
    // Without a component the count is 0, so no index gets past this test to the dereference.
    if (a_iIndex < 0 || a_iIndex >= GetLockPickCombinationCount())
        return -1;
    return static_cast<int>(m_pComponent->GetLockCombination(a_iIndex));
}

int PSLock::GetLockPickCombinationCount() const
{
    return m_pComponent ? m_pComponent->GetLockCombinationCount() : 0;
}
