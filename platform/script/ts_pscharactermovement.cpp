#include "platform/script/ts_pscharactermovement.h"

#include <set>

#include "engine/components/scene/entity/ts_entity.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "platform/script/ts_scriptlog.h"

namespace
{
    std::set<eCEntity *> & MovementPushable()
    {
        static auto * const s_pPushable = new std::set<eCEntity *>;
        return *s_pPushable;
    }
} // namespace

PSCharacterMovement::PSCharacterMovement(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCCharacterMovement_PS *>(
                             a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_CharacterMovement))
                       : nullptr)
{
}

int PSCharacterMovement::GetMovementMode() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetMovementMode()) : 0;
}

void PSCharacterMovement::SetMovementMode(int a_iMode)
{
    if (m_pComponent)
        m_pComponent->SetMovementMode(static_cast<gECharMovementMode>(a_iMode));
}

bool PSCharacterMovement::GetCanBePushedWhileIdle() const
{
    return MovementPushable().count(m_Entity.GetInstance()) != 0;
}

void PSCharacterMovement::SetCanBePushedWhileIdle(bool a_bCan)
{
    ScriptLog::Record("CanBePushedWhileIdle", m_Entity, {a_bCan ? "1" : "0"});
    if (a_bCan && m_Entity.GetInstance())
        MovementPushable().insert(m_Entity.GetInstance());
    else
        MovementPushable().erase(m_Entity.GetInstance());
}

void PSCharacterMovement::ForgetWishes()
{
    MovementPushable().clear();
}
