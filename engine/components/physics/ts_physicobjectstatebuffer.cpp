#include "engine/components/physics/ts_physicobjectstatebuffer.h"

namespace
{
    eCPhysicObjectStateBuffer s_BufferDefault;
} // namespace

eCPhysicObjectStateBuffer & eCPhysicObjectStateBuffer::GetBuffer(eCGeometryEntity &)
{
    return s_BufferDefault;
}

void eCPhysicObjectStateBuffer::AddActorFlag(eEPhysicObjectFlag) {}
void eCPhysicObjectStateBuffer::RemoveActorFlag(eEPhysicObjectFlag) {}
void eCPhysicObjectStateBuffer::AddShape(eCCollisionShape *) {}
void eCPhysicObjectStateBuffer::RemoveShapes() {}
void eCPhysicObjectStateBuffer::RemoveShapes(eEShapeGroup) {}
void eCPhysicObjectStateBuffer::RemoveShapes(eECollisionShapeType) {}
void eCPhysicObjectStateBuffer::RemoveShape(NxShape *) {}
void eCPhysicObjectStateBuffer::SetCollisionGroup(eECollisionGroup) {}
void eCPhysicObjectStateBuffer::EnableCollisionDetection(bool) {}
void eCPhysicObjectStateBuffer::EnableCollisionResponse(bool) {}
void eCPhysicObjectStateBuffer::EnableShapeCollision(eEShapeGroup, bool, TSI32) {}
void eCPhysicObjectStateBuffer::SetShapeGroup(eEShapeGroup, eEShapeGroup) {}
void eCPhysicObjectStateBuffer::SetShapeByLocalAABB(eCCollisionShape *, bCBox const &) {}
