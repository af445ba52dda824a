/*
 * Looks the AI zone component up once, at construction; an entity without an instance gives a null
 * component.
 */
#include "Scripts/Script/ts_psaizone.h"

#include "engine/components/scene/entity/ts_entity.h"

PSAIZone::PSAIZone(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCAIZone_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_AIZone))
                       : nullptr)
{
}
