#ifndef TS_ENTITYPAIRMAP_H_INCLUDED
#define TS_ENTITYPAIRMAP_H_INCLUDED

// eCEntityPairMap: for each entity, the entities it must not collide with.
// Keys are bucketed by (address / 16); a key whose list becomes empty goes.
// The physics scene keeps it so that the pairs outlive physic objects.

#include <cstdint>
#include <unordered_map>

#include "bedrock/container/array/ts_ptrarray.h"

class eCGeometryEntity;

class eCEntityPairMap
{
public:
    // b joins a's list unless it is there.
    void Add(eCGeometryEntity * a_pA, eCGeometryEntity * a_pB);
    // b leaves a's list; an emptied key is removed.
    void                                   Remove(eCGeometryEntity * a_pA, eCGeometryEntity * a_pB);
    TSBool                                 Contains(eCGeometryEntity const * a_pA, eCGeometryEntity const * a_pB) const;
    bTPtrArray<eCGeometryEntity *> const * Find(eCGeometryEntity const * a_pA) const;
    // Every entry of the entity goes: its key and its place in other lists.
    void  RemoveEntity(eCGeometryEntity const * a_pEntity);
    TSI32 GetKeyCount() const { return static_cast<TSI32>(m_mapPairs.size()); }
    void  Clear() { m_mapPairs.clear(); }

private:
    struct SHash
    {
        std::size_t operator()(eCGeometryEntity const * a_p) const
        {
            return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(a_p) / 16u);
        }
    };
    std::unordered_map<eCGeometryEntity const *, bTPtrArray<eCGeometryEntity *>, SHash> m_mapPairs;
};

#endif
