#ifndef TS_PHYSICOBJECTSTATEBUFFER_H_INCLUDED
#define TS_PHYSICOBJECTSTATEBUFFER_H_INCLUDED

// eCPhysicObjectStateBuffer: the queue through which components change a
// geometry entity's body in the physics scene.
//
// For now only the shared default buffer exists: it stands for an entity that
// cannot take changes (no physic object, or outside the processing range),
// and it ignores every command. The physic object's own buffer, which applies
// or records the commands, comes with the physic object's full build.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCBox;
class eCCollisionShape;
class eCGeometryEntity;
class NxShape;
enum eECollisionGroup : TSI32;
enum eECollisionShapeType : TSI32;
enum eEShapeGroup : TSI32;

// Flags of a physic object's actor: values up to 3 are actor flags of the
// SDK; 4 makes ray casts skip every shape of the entity.
enum eEPhysicObjectFlag : TSI32
{
    eEPhysicObjectFlag_DisableCollision  = 1,
    eEPhysicObjectFlag_DisableResponse   = 2,
    eEPhysicObjectFlag_IgnoredByTraceRay = 4
};

class ENGINE_EXPORT eCPhysicObjectStateBuffer
{
public:
    // The entity's buffer; the default buffer while there is no other.
    static eCPhysicObjectStateBuffer & GetBuffer(eCGeometryEntity & a_Entity);

public:
    eCPhysicObjectStateBuffer()                                              = default;
    eCPhysicObjectStateBuffer(eCPhysicObjectStateBuffer const &)             = delete;
    eCPhysicObjectStateBuffer & operator=(eCPhysicObjectStateBuffer const &) = delete;

public:
    // The commands of the collision-shape component; the default buffer
    // (no actor) ignores them all.
    void AddActorFlag(eEPhysicObjectFlag a_enuFlag);
    void RemoveActorFlag(eEPhysicObjectFlag a_enuFlag);
    void AddShape(eCCollisionShape * a_pShape);
    void RemoveShapes();
    void RemoveShapes(eEShapeGroup a_enuGroup);
    void RemoveShapes(eECollisionShapeType a_enuType);
    void RemoveShape(NxShape * a_pShape);
    void SetCollisionGroup(eECollisionGroup a_enuGroup);
    void EnableCollisionDetection(bool a_bEnable);
    void EnableCollisionResponse(bool a_bEnable);
    void EnableShapeCollision(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra);
    void SetShapeGroup(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo);
    void SetShapeByLocalAABB(eCCollisionShape * a_pShape, bCBox const & a_Box);
};

#endif
