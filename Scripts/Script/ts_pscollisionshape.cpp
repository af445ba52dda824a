/*
 * Answers questions about an entity's collision shape through the component pointer the
 * constructor looks up once. Each getter tests that pointer and falls back to 0, so a wrapper of
 * an empty entity can still be asked.
 */
#include "Scripts/Script/ts_pscollisionshape.h"

#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_entity.h"

PSCollisionShape::PSCollisionShape(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance() ? static_cast<eCCollisionShape_PS *>(a_Entity.GetInstance()->GetPropertySet(
                                                eEPropertySetType_CollisionShape))
                                          : nullptr)
{
}

int PSCollisionShape::GetCollisionGroup() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetGroup().GetValue()) : 0;
}

int PSCollisionShape::GetNumTouchingShapes() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetNumTouchingShapes()) : 0;
}

int PSCollisionShape::GetTouchingShapeGroup(int a_iIndex) const
{
    // A negative index is refused before the cast, which would turn -1 into a huge unsigned index.
    eCCollisionShape const * pShape =
        m_pComponent && a_iIndex >= 0 ? m_pComponent->GetTouchingShapeAtIndex(static_cast<TSU32>(a_iIndex)) : nullptr;
    return pShape ? static_cast<int>(pShape->GetGroup().GetValue()) : 0;
}
