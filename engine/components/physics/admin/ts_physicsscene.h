#ifndef TS_PHYSICSSCENE_H_INCLUDED
#define TS_PHYSICSSCENE_H_INCLUDED

// eCPhysicsScene: the engine component that owns the physics of the process;
// and eCContactIterator, the description of one contact that touch,
// intersect and damage messages carry.
//
// For now only what entities ask of them exists. Without a physics scene
// (none is made at start-up yet) entities make no physic objects and every
// line of sight is free. The scene's queries hit nothing; the operations
// that entities call are virtual, so that a host (and tests) can stand in
// for the physics SDK until the physics scene is built.
//
// A contact iterator is either empty or descriptive: a collision type (the
// property-set type of the component that caused the contact), a position
// and at most one shape, which GoNextShape visits once until the iterator
// is reset.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/core/ts_enginecomponentbase.h"

class eCGeometryEntity;
class eCPhysicObject;

class ENGINE_EXPORT eCContactIterator
{
public:
    // Type 0, not valid.
    eCContactIterator();
    explicit eCContactIterator(eEPropertySetType a_enuType);
    eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition);
    eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition, eCCollisionShape * a_pShape);

public:
    TSBool            IsValid() const { return m_bValid; }
    eEPropertySetType GetCollisionType() const { return m_enuType; }
    bCVector const &  GetCollisionPosition() const { return m_vecPosition; }
    // Type 14 with a shape: true the first time after a reset.
    TSBool GoNextShape();
    // Rewinds to before the first shape.
    void               ResetIterator();
    eCCollisionShape * GetShape() const { return m_pShape; }

private:
    eEPropertySetType  m_enuType;
    bCVector           m_vecPosition;
    eCCollisionShape * m_pShape;
    TSBool             m_bValid;
    TSBool             m_bShapeVisited;
};

class ENGINE_EXPORT eCPhysicsScene : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPhysicsScene, eCEngineComponentBase)

public:
    // The registered physics scene; null while the application is not
    // initialised or when there is none.
    static eCPhysicsScene * GetInstance();

    // Registers with the module registry (level 20).
    eCPhysicsScene();
    ~eCPhysicsScene() override;

public:
    TSU16 GetVersion() const override; // 1

    // True while the scene places entities itself (their matrix changes are
    // not pushed back to their physic objects then).
    TSBool IsPlacingEntities() const { return m_bPlacingEntities; }
    void   SetPlacingEntities(TSBool a_bPlacing) { m_bPlacingEntities = a_bPlacing; }
    // Takes a geometry entity's new physic object into the scene.
    virtual void AddPhysicObject(eCPhysicObject * a_pObject);
    // The entities the next ray query ignores.
    virtual void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities);
    // Whether the ray from the origin along the vector (its length is the
    // ray's length) hits a shape the flags select; nothing here.
    virtual TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                    eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                    eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                    eEShapeGroup a_enuGroup);

protected:
    bTPtrArray<eCGeometryEntity *> m_arrQueryIgnoreEntities;
    TSBool                         m_bPlacingEntities;
};

#endif
