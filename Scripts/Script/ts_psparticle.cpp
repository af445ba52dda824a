/*
 * Looks up the entity's particle property set once, at construction; an entity without an instance
 * gives a null component.
 */
#include "Scripts/Script/ts_psparticle.h"

#include "engine/components/scene/entity/ts_entity.h"

PSParticle::PSParticle(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance() ? static_cast<eCParticle_PS *>(
                                                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Particle))
                                          : nullptr)
{
}
