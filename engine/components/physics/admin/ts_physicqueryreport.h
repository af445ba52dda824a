#ifndef TS_PHYSICQUERYREPORT_H_INCLUDED
#define TS_PHYSICQUERYREPORT_H_INCLUDED

// eCPhysicQueryReport: what the physics scene's queries report into. For now
// it holds the hit of a nearest-hit ray trace (entity, shape, impact); Reset
// and Invalidate empty it, and the queries that fill it come with the
// scene's query set.

#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class eCCollisionShape;
class eCGeometryEntity;

class ENGINE_EXPORT eCPhysicQueryReport
{
public:
    eCPhysicQueryReport();
    virtual ~eCPhysicQueryReport();

public:
    // No hit: entity and shape null, impact zero.
    void Reset();
    void Invalidate();

    eCGeometryEntity * m_pEntity = nullptr; // the entity hit
    eCCollisionShape * m_pShape  = nullptr; // the collision shape hit
    bCVector           m_vecImpact;         // the nearest impact point
};

#endif
