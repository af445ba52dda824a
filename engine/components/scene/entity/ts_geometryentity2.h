#ifndef TS_GEOMETRYENTITY2_H_INCLUDED
#define TS_GEOMETRYENTITY2_H_INCLUDED

// eCGeometryEntity: an entity with a place in the world (matrix, boundary,
// alpha, view and cache-in ranges).
//
// For now only its kind exists: it answers QueryGeometryEntity with itself.
// The place, the ranges, processing range and caching come with the
// geometry entity's full build. Only subclasses are made.

#include "engine/components/scene/entity/ts_entity2.h"

class ENGINE_EXPORT eCGeometryEntity : public eCEntity
{
protected:
    eCGeometryEntity();

public:
    ~eCGeometryEntity() override;

    eCGeometryEntity * QueryGeometryEntity() override;
};

#endif
