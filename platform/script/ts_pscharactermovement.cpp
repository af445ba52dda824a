/*
 * Looks up the movement property set once, at construction, and passes the mode to and from it as
 * a plain integer.
 */
#include "platform/script/ts_pscharactermovement.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/movement/ts_charactermovement_ps.h"

// An entity without an instance is caught before GetPropertySet is called through it.
PSCharacterMovement::PSCharacterMovement(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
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
    // The cast checks no range, so callers must pass a gECharMovementMode value.
    if (m_pComponent)
        m_pComponent->SetMovementMode(static_cast<gECharMovementMode>(a_iMode));
}
