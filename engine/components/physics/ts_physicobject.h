#ifndef TS_PHYSICOBJECT_H_INCLUDED
#define TS_PHYSICOBJECT_H_INCLUDED

// eCPhysicObject: a geometry entity's body in the physics scene, owned by the
// entity.
//
// For now only what the entity asks of it exists: it knows its entity and
// takes the entity's world matrix. The actor in the physics SDK, its shapes
// and the state buffer come with the physics scene's full build.

#include "bedrock/math/ts_matrix.h"
#include "engine_export.h"

class eCGeometryEntity;

class ENGINE_EXPORT eCPhysicObject
{
public:
    explicit eCPhysicObject(eCGeometryEntity & a_Entity);
    virtual ~eCPhysicObject();
    eCPhysicObject(eCPhysicObject const &)             = delete;
    eCPhysicObject & operator=(eCPhysicObject const &) = delete;

public:
    eCGeometryEntity & GetEntity() const { return *m_pEntity; }
    // Moves the body to the matrix.
    void             SetWorldMatrix(bCMatrix const & a_matWorld);
    bCMatrix const & GetWorldMatrix() const { return m_matWorld; }

private:
    eCGeometryEntity * m_pEntity;
    bCMatrix           m_matWorld;
};

#endif
