/*
 * Looks the arena component up once, at construction, and asks it for the status at each call.
 * IsRunning goes through GetStatus, so both share the same test for a missing component.
 */
#include "Scripts/Script/ts_psarena.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/propertysets/ts_arena_ps.h"

PSArena::PSArena(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCArena_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Arena))
                       : nullptr)
{
}

int PSArena::GetStatus() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetStatus().GetValue()) : 0;
}

bool PSArena::IsRunning() const
{
    return GetStatus() == gEArenaStatus_Running;
}
