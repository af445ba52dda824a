#include "engine/components/physics/ts_physicobject.h"

#include "engine/components/scene/entity/ts_geometryentity.h"

eCPhysicObject::eCPhysicObject(eCGeometryEntity & a_Entity)
    : m_pEntity(&a_Entity), m_matWorld(a_Entity.GetWorldMatrix())
{
}

eCPhysicObject::~eCPhysicObject() = default;

void eCPhysicObject::SetWorldMatrix(bCMatrix const & a_matWorld)
{
    m_matWorld = a_matWorld;
}
