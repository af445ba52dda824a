#include "engine/components/scene/ts_prefetchadmin.h"

#include "engine/components/scene/entity/ts_geometryentity2.h"

eCPrefetchAdmin::eCPrefetchAdmin() = default;

eCPrefetchAdmin::~eCPrefetchAdmin() = default;

void eCPrefetchAdmin::UpdateEntity(eCGeometryEntity *) {}

void eCPrefetchAdmin::RemoveEntity(eCGeometryEntity * a_pEntity)
{
    if (a_pEntity)
        a_pEntity->SetPrefetchSphere(eCGeometryEntity::ms_u32NoPrefetchSphere);
}

void eCPrefetchAdmin::CacheOutEntity(eCGeometryEntity * a_pEntity)
{
    if (a_pEntity && a_pEntity->IsCachedIn())
        a_pEntity->OnCacheOut();
}

void eCPrefetchAdmin::OnEntityCachedIn(eCGeometryEntity *) {}

void eCPrefetchAdmin::OnEntityCachedOut(eCGeometryEntity *) {}
