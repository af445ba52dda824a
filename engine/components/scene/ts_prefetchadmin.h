#ifndef TS_PREFETCHADMIN_H_INCLUDED
#define TS_PREFETCHADMIN_H_INCLUDED

// eCPrefetchAdmin: caches geometry entities in and out around the camera and
// moves the processing range; held by the scene admin.
//
// For now only the notifications geometry entities send exist. Without the
// sphere trees nothing is cached in by the admin: an entry is dropped by
// setting the entity's handle back to "none", and a request to cache an
// entity out caches it out at once when it is cached in.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCGeometryEntity;

class ENGINE_EXPORT eCPrefetchAdmin
{
public:
    eCPrefetchAdmin();
    virtual ~eCPrefetchAdmin();
    eCPrefetchAdmin(eCPrefetchAdmin const &)             = delete;
    eCPrefetchAdmin & operator=(eCPrefetchAdmin const &) = delete;

public:
    // After a change of position, boundary, ranges or enabled state.
    void UpdateEntity(eCGeometryEntity * a_pEntity);
    // The entity's handle becomes 0xFFFFFFFF.
    void RemoveEntity(eCGeometryEntity * a_pEntity);
    void CacheOutEntity(eCGeometryEntity * a_pEntity);
    void OnEntityCachedIn(eCGeometryEntity * a_pEntity);
    void OnEntityCachedOut(eCGeometryEntity * a_pEntity);
};

#endif
