/*
 * Answers the geometry query with the object itself; construction and destruction are defaulted.
 */
#include "engine/components/scene/entity/ts_geometryentity2.h"

eCGeometryEntity::eCGeometryEntity() = default;

eCGeometryEntity::~eCGeometryEntity() = default;

eCGeometryEntity * eCGeometryEntity::QueryGeometryEntity()
{
    return this;
}
