/*
 * Keeps a one-way list of partners per entity: adding (a, b) changes the list of a alone. Removing
 * an entity finds its partners through its own list, so a pair must be added in both directions
 * for that to clear both sides.
 */
#include "engine/components/physics/admin/ts_entitypairmap.h"

#include <vector>

void eCEntityPairMap::Add(eCGeometryEntity * a_pA, eCGeometryEntity * a_pB)
{
    // The index operator creates an empty list for a new key, and the addition below fills it at
    // once.
    bTPtrArray<eCGeometryEntity *> & arrList = m_mapPairs[a_pA];
    if (!arrList.Contains(a_pB))
        arrList.Add(a_pB);
}

void eCEntityPairMap::Remove(eCGeometryEntity * a_pA, eCGeometryEntity * a_pB)
{
    auto const It = m_mapPairs.find(a_pA);
    if (It == m_mapPairs.end())
        return;
    It->second.Remove(a_pB);
    if (It->second.IsEmpty())
        m_mapPairs.erase(It);
}

TSBool eCEntityPairMap::Contains(eCGeometryEntity const * a_pA, eCGeometryEntity const * a_pB) const
{
    bTPtrArray<eCGeometryEntity *> const * pList = Find(a_pA);
    return pList && pList->Contains(const_cast<eCGeometryEntity *>(a_pB));
}

bTPtrArray<eCGeometryEntity *> const * eCEntityPairMap::Find(eCGeometryEntity const * a_pA) const
{
    auto const It = m_mapPairs.find(a_pA);
    return It == m_mapPairs.end() ? nullptr : &It->second;
}

void eCEntityPairMap::RemoveEntity(eCGeometryEntity const * a_pEntity)
{
    auto const It = m_mapPairs.find(a_pEntity);
    if (It == m_mapPairs.end())
        return;
    // Its partners lose it too, so that no key keeps a dead entity.
    std::vector<eCGeometryEntity *> arrPartners(It->second.begin(), It->second.end());
    // The partners were copied because erasing the key destroys their list, and the loop may erase
    // further keys.
    m_mapPairs.erase(It);
    for (eCGeometryEntity * pPartner : arrPartners)
        Remove(pPartner, const_cast<eCGeometryEntity *>(a_pEntity));
}
