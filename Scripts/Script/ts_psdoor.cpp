/*
 * Looks up the door component once; the status property is declared after the pointer because it
 * is initialised from it.
 */
#include "Scripts/Script/ts_psdoor.h"

#include "engine/components/scene/entity/ts_entity.h"

PSDoor::PSDoor(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCDoor_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Door))
                       : nullptr)
{
}
