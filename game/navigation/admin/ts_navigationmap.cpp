/*
 * Keeps a navigation map's registry of zones, paths, obstacles, free points, offsets and
 * interactions, and answers which area a point, circle or entity stands in. Property sets enter
 * and leave through the Register and Deregister pairs, which keep a pointer list and a duplicate
 * set in step. A point query goes from the quad grid cell to that cell's zones and paths, and
 * GetZoneFromLists then picks one winner. Circle queries repeat the point query on a ring of nine
 * probes, while flee point search and target correction build on the same answers. The lookups
 * need a filled quad grid; without one the GetZone overloads that take points return
 * bEResult_False. The map also owns the negative zone, circle and preferred path records handed to
 * SetPSObjLists and deletes them itself.
 */
#include "game/navigation/admin/ts_navigationmap.h"

#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_objectallocation.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"

#include "game/navigation/admin/ts_navregistrationlist.h"

namespace
{
    // Each value picks one set in SIndex, so a list must be registered and deregistered under the
    // same value. EList_Count has to stay last because it sizes that array.
    enum EList
    {
        EList_Zones,
        EList_Paths,
        EList_NegZones,
        EList_Circles,
        EList_PrefPaths,
        EList_FreePoints,
        EList_Offsets,
        EList_Interactions,
        EList_Count
    };
} // namespace

// The registered pointers of each list, for the duplicate check.
struct gCNavigationMap::SIndex
{
    // The sets hold untyped addresses, so one array serves lists of different element types. They
    // mirror the lists and own nothing.
    std::unordered_set<void const *> m_arrSets[EList_Count];
};

namespace
{
    struct SNavMapIDHash
    {
        // Folds the first sixteen bytes of the identifier into one hash. The memcpy calls read the
        // byte array as two integers without alignment or aliasing trouble. Multiplying the high
        // half first keeps identifiers with two equal halves from all hashing to zero, as a plain
        // exclusive or would make them.
        std::size_t operator()(bCPropertyID const & a_ID) const
        {
            TSU64 u64Low  = 0;
            TSU64 u64High = 0;
            std::memcpy(&u64Low, a_ID.GetCore().m_arrBytes, 8);
            std::memcpy(&u64High, a_ID.GetCore().m_arrBytes + 8, 8);
            return static_cast<std::size_t>(u64Low ^ (u64High * 0x9E3779B97F4A7C15ull));
        }
    };

    // The identifier given to objects outside the walkable world.
    bCPropertyID NavMapOutOfAreaID()
    {
        bCPropertyID ID;
        ID.SetText("{16D3D9A3-0713-49d7-B566-13FEB4785801}");
        return ID;
    }

    // The entity of an identifier among the entities the scene admin knows.
    eCEntity * NavMapEntity(bCPropertyID const & a_ID)
    {
        if (!a_ID.IsValid())
            return nullptr;
        eCEntityProxy Proxy;
        Proxy.SetEntity(a_ID);
        return Proxy.GetEntity();
    }

} // namespace

// The identifier map: the entity identifier of an area entry to its index.
// The bucket count is the map's own figure (43 until the compiler fills it,
// 997 after); how a look-up finds its entry is the hash table's matter.
struct gCNavigationMap::SIDMap
{
    std::unordered_map<bCPropertyID, TSI32, SNavMapIDHash> m_Map;
};

// The starting values for the bounds, back trail limit, out-of-area identifier and compiled flag
// are repeated in Invalidate, so a changed default has to be changed in both places.
gCNavigationMap::gCNavigationMap()
    : m_pIndex(new SIndex), m_pIDMap(new SIDMap),
      m_u32IDMapBuckets(43), m_arrBounds{0.0f, 0.0f, 0.0f, 0.0f}, m_arrCellSize{0.0f, 0.0f}, m_u32BackTrailLimit(5),
      m_OutOfNavAreaID(NavMapOutOfAreaID()), m_bRunningWithCompiledData(TSFalse)
{
}

// The records go first because removing them walks m_arrZones, and the member lists still exist
// while this body runs. The zones still registered at this point must therefore be alive.
gCNavigationMap::~gCNavigationMap()
{
    DeletePSObjLists();
    delete m_pIDMap;
    delete m_pIndex;
}

void * gCNavigationMap::operator new(std::size_t a_Size) noexcept
{
    return g_NewObjectOrEnd(a_Size, nullptr, nullptr, nullptr, 0, "game\\navigation\\admin\\ts_navigationmap",
                            __LINE__);
}

// Passes the caller's type name, object name, file and line on to the allocator together with this
// file's own position. The plain form above passes null and zero for them.
void * gCNavigationMap::operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                                     char const * a_pcFile, TSI32 a_iLine) noexcept
{
    return g_NewObjectOrEnd(a_Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine,
                            "game\\navigation\\admin\\ts_navigationmap", __LINE__);
}

void gCNavigationMap::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

// The language calls this form when a constructor throws after the five-argument operator new, so
// its extra parameters must match that operator. They are not needed to release the block.
void gCNavigationMap::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept
{
    operator delete(a_pBlock);
}

// Deletes the records the map owns, after taking them out of the registered zones. Calling it
// again is harmless, since the lists are empty by then and the first test returns at once.
void gCNavigationMap::DeletePSObjLists()
{
    if (m_arrNegZoneObjects.GetCount() == 0 && m_arrCircleObjects.GetCount() == 0 &&
        m_arrPrefPathObjects.GetCount() == 0)
        return;
    // A record leaves every zone that lists it before it is deleted.
    for (TSI32 i = 0; i < m_arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = m_arrZones[i];
        if (!pZone)
            continue;
        // A zone may list the same record more than once, so deregistration is repeated until it
        // no longer reports bEResult_Ok. A single call could leave a pointer to a record that is
        // deleted further down.
        for (TSI32 j = 0; j < m_arrNegZoneObjects.GetCount(); ++j)
            while (pZone->DeregisterNegZonePSObject(m_arrNegZoneObjects[j]) == bEResult_Ok)
            {
            }
        for (TSI32 j = 0; j < m_arrCircleObjects.GetCount(); ++j)
        {
            // A circle can also be attached to a zone dynamically, which is separate from its
            // registration, so both ties are cut.
            pZone->DynDeattachCollisionCirclePSObj(m_arrCircleObjects[j]);
            while (pZone->DeregisterCollisionCirclePSObject(m_arrCircleObjects[j]) == bEResult_Ok)
            {
            }
        }
        for (TSI32 j = 0; j < m_arrPrefPathObjects.GetCount(); ++j)
            while (pZone->DeregisterPrefPathPSObject(m_arrPrefPathObjects[j]) == bEResult_Ok)
            {
            }
    }
    // The deletes wait until every zone has been gone through, because the same record may be
    // listed by several zones.
    for (TSI32 i = 0; i < m_arrNegZoneObjects.GetCount(); ++i)
        delete m_arrNegZoneObjects[i];
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
        delete m_arrCircleObjects[i];
    for (TSI32 i = 0; i < m_arrPrefPathObjects.GetCount(); ++i)
        delete m_arrPrefPathObjects[i];
    m_arrNegZoneObjects.RemoveAll();
    m_arrCircleObjects.RemoveAll();
    m_arrPrefPathObjects.RemoveAll();
}

// Takes ownership of the records in the three lists. The previous records are deleted first, so
// the new lists must not contain a pointer the map already holds: it would be deleted and then
// stored.
void gCNavigationMap::SetPSObjLists(bTValArray<gCNegZone_PSObj *> const &         a_arrNegZones,
                                    bTValArray<gCCollisionCircle_PSObj *> const & a_arrCircles,
                                    bTValArray<gCPrefPath_PSObj *> const &        a_arrPrefPaths)
{
    DeletePSObjLists();
    m_arrNegZoneObjects  = a_arrNegZones;
    m_arrCircleObjects   = a_arrCircles;
    m_arrPrefPathObjects = a_arrPrefPaths;
}

// Returns the map to its empty state so that it can be filled again. Registered property sets are
// merely forgotten, whereas the records from SetPSObjLists are deleted.
void gCNavigationMap::Invalidate()
{
    // This must come before m_arrZones is emptied. Otherwise no zone would be found to deregister
    // the records from, and the zones would keep pointers to deleted memory.
    DeletePSObjLists();
    ClearIDMap();
    m_arrAreaIndexList.RemoveAll();
    m_arrLinks.RemoveAll();
    m_arrAdjacency.RemoveAll();
    // The duplicate sets are cleared along with the lists. A set left filled would make Register
    // turn away the same object as a duplicate although its list no longer holds it.
    for (std::unordered_set<void const *> & Set : m_pIndex->m_arrSets)
        Set.clear();
    m_arrZones.RemoveAll();
    m_arrPaths.RemoveAll();
    m_arrNegZones.RemoveAll();
    m_arrCircles.RemoveAll();
    m_arrPrefPaths.RemoveAll();
    m_arrFreePoints.RemoveAll();
    m_arrOffsets.RemoveAll();
    m_arrInteractions.RemoveAll();
    m_arrFlee.RemoveAll();
    m_arrQuadGrid.RemoveAll();
    // A cell size of zero does no harm here, because the grid is emptied too and GetCell returns
    // before it would divide by it.
    SetBounds(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_u32BackTrailLimit        = 5;
    m_OutOfNavAreaID           = NavMapOutOfAreaID();
    m_bRunningWithCompiledData = TSFalse;
}

// The bounds are stored as minimum X, maximum X, minimum Z, maximum Z, and the cell size as X, Z.
// GetCell reads them by position, so the order matters, and the cell sizes must be non-zero once
// the grid has cells.
void gCNavigationMap::SetBounds(TSF32 a_fMinX, TSF32 a_fMaxX, TSF32 a_fMinZ, TSF32 a_fMaxZ, TSF32 a_fCellX,
                                TSF32 a_fCellZ)
{
    m_arrBounds[0]   = a_fMinX;
    m_arrBounds[1]   = a_fMaxX;
    m_arrBounds[2]   = a_fMinZ;
    m_arrBounds[3]   = a_fMaxZ;
    m_arrCellSize[0] = a_fCellX;
    m_arrCellSize[1] = a_fCellZ;
}

TSI32 gCNavigationMap::GetCellIndex(TSF32 a_fValue, TSF32 a_fMin, TSF32 a_fCell, TSI32 a_iCount)
{
    TSI32 iIndex = g_TruncToI32(static_cast<TSF64>((a_fValue - a_fMin) / a_fCell));
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > a_iCount - 1)
        iIndex = a_iCount - 1;
    return iIndex;
}

// The outer grid array runs along X and the inner one along Z. The outputs are written only when
// TSTrue is returned.
TSBool gCNavigationMap::GetCell(bCVector const & a_vecPoint, TSI32 & a_iColumn, TSI32 & a_iRow) const
{
    if (IsQuadGridEmpty() || m_arrQuadGrid[0].GetCount() == 0)
        return TSFalse;
    a_iColumn = GetCellIndex(a_vecPoint.GetX(), m_arrBounds[0], m_arrCellSize[0], m_arrQuadGrid.GetCount());
    // The row count is taken from the first column and used for whichever column was chosen, so
    // the columns must all have the same number of rows.
    a_iRow    = GetCellIndex(a_vecPoint.GetZ(), m_arrBounds[2], m_arrCellSize[1], m_arrQuadGrid[0].GetCount());
    return TSTrue;
}

void gCNavigationMap::ClearIDMap()
{
    m_pIDMap->m_Map.clear();
}

// Rebuilds the map from m_arrAreaIndexList and has to be called again after that list changes, or
// look-ups return stale indices. If two entries share an entity identifier, the later index
// overwrites the earlier one: entries 3 and 8 with one identifier leave 8.
void gCNavigationMap::FillIDMap()
{
    m_pIDMap->m_Map.clear();
    if (m_u32IDMapBuckets < 997)
        m_u32IDMapBuckets = 997;
    for (TSI32 i = 0; i < m_arrAreaIndexList.GetCount(); ++i)
        m_pIDMap->m_Map[m_arrAreaIndexList[i].m_Area.GetEntityID()] = i;
}

TSI32 gCNavigationMap::GetIDMapCount() const
{
    return static_cast<TSI32>(m_pIDMap->m_Map.size());
}

eCEntity * gCNavigationMap::FindEntity(bCPropertyID const & a_EntityID)
{
    return NavMapEntity(a_EntityID);
}

// Gives the position in m_arrAreaIndexList as of the last FillIDMap, or -1 for an identifier that
// is not in the map. Callers must test for -1 before indexing.
TSI32 gCNavigationMap::GetNavAreaListIndex(bCPropertyID const & a_EntityID) const
{
    auto const It = m_pIDMap->m_Map.find(a_EntityID);
    return It == m_pIDMap->m_Map.end() ? -1 : It->second;
}

TSI32 gCNavigationMap::GetNavAreaListIndex(gCNavigationMapTypes::gSNavArea const & a_Area) const
{
    return GetNavAreaListIndex(a_Area.m_Area.GetEntityID());
}

// Resolves an identifier to its zone or path property set, trying the zone first, so an entity
// with both counts as a zone. An unknown entity gives bEResult_Ok with a destroyed area, whereas
// bEResult_False means that the entity exists but has neither set. In both cases m_bIsPath keeps
// its former value.
bEResult gCNavigationMap::GetNavArea(bCPropertyID const & a_EntityID, gCNavigationMapTypes::gSNavArea & a_Area) const
{
    a_Area.m_Area.Destroy();
    eCEntity * const pEntity = NavMapEntity(a_EntityID);
    if (!pEntity)
        return bEResult_Ok;
    if (eCEntityPropertySet * const pZone = pEntity->GetPropertySet(eEPropertySetType_NavZone))
    {
        a_Area.m_Area.SetPropertySetComfort(pZone);
        a_Area.m_bIsPath = TSFalse;
        return bEResult_Ok;
    }
    if (eCEntityPropertySet * const pPath = pEntity->GetPropertySet(eEPropertySetType_NavPath))
    {
        a_Area.m_Area.SetPropertySetComfort(pPath);
        a_Area.m_bIsPath = TSTrue;
        return bEResult_Ok;
    }
    return bEResult_False;
}

namespace
{
    // Shared filter behind the three area queries. The former contents of the result are dropped,
    // and hits are added in list order. The results are borrowed pointers that become invalid as
    // soon as DeletePSObjLists runs.
    template <typename T>
    void NavMapInArea(bTValArray<T *> const & a_arrList, bCVector const & a_vecCentre, TSF32 a_fRadius,
                      bTPtrArray<T *> & a_arrFound)
    {
        a_arrFound.RemoveAll();
        for (TSI32 i = 0; i < a_arrList.GetCount(); ++i)
            if (a_arrList[i] && a_arrList[i]->IntersectsArea(a_vecCentre, a_fRadius))
                a_arrFound.Add(a_arrList[i]);
    }
} // namespace

bEResult gCNavigationMap::GetCollisionCirclePSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                                            bTPtrArray<gCCollisionCircle_PSObj *> & a_arrFound)
{
    NavMapInArea(m_arrCircleObjects, a_vecCentre, a_fRadius, a_arrFound);
    return bEResult_Ok;
}

bEResult gCNavigationMap::GetNegZonePSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                                    bTPtrArray<gCNegZone_PSObj *> & a_arrFound)
{
    NavMapInArea(m_arrNegZoneObjects, a_vecCentre, a_fRadius, a_arrFound);
    return bEResult_Ok;
}

bEResult gCNavigationMap::GetPrefPathPSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                                     bTPtrArray<gCPrefPath_PSObj *> & a_arrFound)
{
    NavMapInArea(m_arrPrefPathObjects, a_vecCentre, a_fRadius, a_arrFound);
    return bEResult_Ok;
}

// The set insertion doubles as the duplicate test, which avoids searching the list. A second
// registration of the same pointer changes nothing and returns bEResult_False.
template <typename T> bEResult gCNavigationMap::Register(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject)
{
    if (!m_pIndex->m_arrSets[a_iList].insert(a_pObject).second)
        return bEResult_False;
    a_arrList.Add(a_pObject);
    return bEResult_Ok;
}

// An object that was never registered is recognised by the set and returns bEResult_False without
// a list search. Otherwise the result is that of the list removal.
template <typename T> bEResult gCNavigationMap::Deregister(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject)
{
    if (m_pIndex->m_arrSets[a_iList].erase(a_pObject) == 0)
        return bEResult_False;
    return g_NavListDeregister(a_arrList, a_pObject);
}

// Generates a Register and Deregister pair for one list. LIST and INDEX must belong together: with
// a wrong index, the duplicate test would run against another list's set.
#define TS_NAVMAP_REGISTRATION(NAME, TYPE, LIST, INDEX)                                                                \
    bEResult gCNavigationMap::Register##NAME(TYPE * a_pObject)                                                         \
    {                                                                                                                  \
        return Register(INDEX, LIST, a_pObject);                                                                       \
    }                                                                                                                  \
    bEResult gCNavigationMap::Deregister##NAME(TYPE * a_pObject)                                                       \
    {                                                                                                                  \
        return Deregister(INDEX, LIST, a_pObject);                                                                     \
    }

TS_NAVMAP_REGISTRATION(NavZonePS, gCNavZone_PS, m_arrZones, EList_Zones)
TS_NAVMAP_REGISTRATION(NavPathPS, gCNavPath_PS, m_arrPaths, EList_Paths)
TS_NAVMAP_REGISTRATION(NegZonePS, gCNegZone_PS, m_arrNegZones, EList_NegZones)
TS_NAVMAP_REGISTRATION(CollisionCirclePS, gCCollisionCircle_PS, m_arrCircles, EList_Circles)
TS_NAVMAP_REGISTRATION(PrefPathPS, gCPrefPath_PS, m_arrPrefPaths, EList_PrefPaths)
TS_NAVMAP_REGISTRATION(FreePointPS, gCAIHelper_FreePoint_PS, m_arrFreePoints, EList_FreePoints)
TS_NAVMAP_REGISTRATION(NavOffsetPS, gCNavOffset_PS, m_arrOffsets, EList_Offsets)

bEResult gCNavigationMap::RegisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    return Register(EList_Interactions, m_arrInteractions, a_pInteraction);
}

// An interaction may also stand in the flee list, which has no duplicate set of its own. It is
// taken out there as well because GetNearestFleePoint dereferences those pointers. Whether it was
// found in the flee list does not affect the result.
bEResult gCNavigationMap::DeregisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    bEResult const enuResult = Deregister(EList_Interactions, m_arrInteractions, a_pInteraction);
    g_NavListDeregister(m_arrFlee, a_pInteraction);
    return enuResult;
}

// Returns TSTrue when no free point of the given area lies closer to the point than the distance;
// without an area there is nothing to test and the point passes. Free points count only if their
// entity has an interaction assigned to that same area.
TSBool gCNavigationMap::TestPointAgainstFreepoints(bCVector const & a_vecPoint, eCEntity const * a_pArea,
                                                   TSF32 a_fDistance) const
{
    if (!a_pArea)
        return TSTrue;
    for (gCAIHelper_FreePoint_PS * const pPoint : m_arrFreePoints)
    {
        eCGeometryEntity const * const pEntity = pPoint ? pPoint->GetGeometryEntity() : nullptr;
        if (!pEntity)
            continue;
        gCInteraction_PS const * const pInteraction =
            static_cast<gCInteraction_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Interaction));
        if (!pInteraction || pInteraction->GetNavigationZone() != a_pArea)
            continue;
        bCVector const & vecPoint = pEntity->GetWorldPosition();
        // Height is ignored, and squares are compared to spare the root. The limit itself still
        // passes: offsets of 3 and 4 with a distance of 5 give 25 < 25, which is false, so the
        // point is not blocked.
        TSF32 const      fX       = vecPoint.GetX() - a_vecPoint.GetX();
        TSF32 const      fZ       = vecPoint.GetZ() - a_vecPoint.GetZ();
        if (fX * fX + fZ * fZ < a_fDistance * a_fDistance)
            return TSFalse;
    }
    return TSTrue;
}

// Appends the zones and paths of the cell around the point and does not empty the output lists, so
// callers pass in fresh ones. Without a grid the lists stay as they were.
void gCNavigationMap::CellLists(bCVector const & a_vecPoint, bTValArray<gCNavZone_PS *> & a_arrZones,
                                bTValArray<gCNavPath_PS *> & a_arrPaths) const
{
    TSI32 iColumn = 0;
    TSI32 iRow    = 0;
    if (!GetCell(a_vecPoint, iColumn, iRow))
        return;
    gSNavQuadEntry const & Cell = m_arrQuadGrid[iColumn][iRow];
    // The cell holds references to entities rather than to property sets. An entry whose entity
    // cannot be resolved, or which lacks the expected set, is skipped, so the result can be
    // shorter than the cell's list.
    for (TSI32 i = 0; i < Cell.m_arrZones.GetCount(); ++i)
        if (eCEntity * const pEntity = Cell.m_arrZones[i].GetEntity())
            if (eCEntityPropertySet * const pSet = pEntity->GetPropertySet(eEPropertySetType_NavZone))
                a_arrZones.Add(static_cast<gCNavZone_PS *>(pSet));
    for (TSI32 i = 0; i < Cell.m_arrPaths.GetCount(); ++i)
        if (eCEntity * const pEntity = Cell.m_arrPaths[i].GetEntity())
            if (eCEntityPropertySet * const pSet = pEntity->GetPropertySet(eEPropertySetType_NavPath))
                a_arrPaths.Add(static_cast<gCNavPath_PS *>(pSet));
}

// Looks up the one area that wins at a point. On bEResult_False the outputs are untouched; on
// bEResult_Ok an invalid a_Area means that the point lies in no area. A minimum radius of zero or
// less switches that filter off.
bEResult gCNavigationMap::GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Area, bool & a_bIsPath,
                                  bool a_bZonesOnly, bool a_bRejectInternalNegZones, float a_fMinimumRadius) const
{
    // Without a compiled quad grid no cell lists a zone.
    if (IsQuadGridEmpty())
        return bEResult_False;
    bTValArray<gCNavZone_PS *> arrZones;
    bTValArray<gCNavPath_PS *> arrPaths;
    CellLists(a_vecPoint, arrZones, arrPaths);
    return GetZoneFromLists(arrZones, arrPaths, a_vecPoint, a_Area, a_bIsPath, a_bZonesOnly, a_bRejectInternalNegZones,
                            a_fMinimumRadius);
}

// Fills the point itself and eight points around it at the given ground distance, with the height
// unchanged. The centre comes first, and callers that stop at the first hit rely on this to prefer
// the exact point over a shifted one.
void gCNavigationMap::GetProbeRing(bCVector const & a_vecPoint, TSF32 a_fDistance, bCVector (&a_arrProbes)[9])
{
    // The diagonal factor is 0.7072 as the look-ups have always used it.
    static TSF32 const s_arrSteps[9][2] = {{0.0f, 0.0f},         {1.0f, 0.0f},        {-1.0f, 0.0f},
                                           {0.0f, 1.0f},         {0.0f, -1.0f},       {0.7072f, 0.7072f},
                                           {-0.7072f, -0.7072f}, {-0.7072f, 0.7072f}, {0.7072f, -0.7072f}};
    for (TSI32 i = 0; i < 9; ++i)
        a_arrProbes[i] = a_vecPoint + bCVector(s_arrSteps[i][0], 0.0f, s_arrSteps[i][1]) * a_fDistance;
}

// A probe counts only if the given area wins the point query there, not merely if it contains the
// probe. A smaller zone lying on top can therefore hide a larger one. The hit point is written
// only on success.
bool gCNavigationMap::IsInZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bCPropertyID const & a_Area,
                               bool a_bZonesOnly, bool a_bRejectInternalNegZones, bCVector * a_pHitPoint) const
{
    bCVector arrProbes[9];
    GetProbeRing(a_vecPoint, a_fRadius, arrProbes);
    for (bCVector const & vecProbe : arrProbes)
    {
        bCPropertyID Found;
        bool         bIsPath = false;
        GetZone(vecProbe, Found, bIsPath, a_bZonesOnly, a_bRejectInternalNegZones, -1.0f);
        // Without the validity test, an invalid a_Area would equal the empty result of a probe
        // that found nothing.
        if (Found.IsValid() && Found == a_Area)
        {
            if (a_pHitPoint)
                *a_pHitPoint = vecProbe;
            return true;
        }
    }
    return false;
}

// Tests the given path directly and needs no quad grid, unlike IsInZone.
bool gCNavigationMap::IsOnNavPath(bCVector const & a_vecPoint, TSF32 a_fDistance, gCNavPath_PS & a_Path) const
{
    bCVector arrProbes[9];
    GetProbeRing(a_vecPoint, a_fDistance, arrProbes);
    for (bCVector const & vecProbe : arrProbes)
        if (a_Path.Test3DPointOnPath(vecProbe, nullptr, nullptr))
            return true;
    return false;
}

bool gCNavigationMap::IsOnPrefPath(bCVector const & a_vecPoint, TSF32 a_fDistance, gCPrefPath_PS & a_Path) const
{
    bCVector arrProbes[9];
    GetProbeRing(a_vecPoint, a_fDistance, arrProbes);
    for (bCVector const & vecProbe : arrProbes)
        if (a_Path.Test3DPointOnPath(vecProbe))
            return true;
    return false;
}

namespace
{
    // The squared ground distance of the point from the zone's bounding
    // circle's centre against the sum of the squared radii.
    TSBool NavMapCirclePreTest(gCNavZone_PS & a_Zone, bCVector const & a_vecPoint, TSF32 a_fRadius)
    {
        bCVector vecCentre = a_Zone.GetRadiusOffset();
        if (eCGeometryEntity const * const pGeometry = a_Zone.GetGeometryEntity())
            vecCentre = pGeometry->GetWorldMatrix() * vecCentre;
        TSF32 const fDX = a_vecPoint.GetX() - vecCentre.GetX();
        TSF32 const fDZ = a_vecPoint.GetZ() - vecCentre.GetZ();
        return fDX * fDX + fDZ * fDZ <= a_Zone.GetRadius() * a_Zone.GetRadius() + a_fRadius * a_fRadius;
    }

    // Linear search that keeps an area from being listed twice when several probes, or both
    // circles of a query, touch it.
    TSBool NavMapListed(bTObjArray<bCPropertyID> const & a_arrAreas, bCPropertyID const & a_ID)
    {
        for (TSI32 i = 0; i < a_arrAreas.GetCount(); ++i)
            if (a_arrAreas[i] == a_ID)
                return TSTrue;
        return TSFalse;
    }
} // namespace

// Adds the paths touched by the probe ring that are not listed yet. With a hit point requested, it
// stops after the first path and stores the probe that found it; otherwise it gathers from all
// nine probes.
void gCNavigationMap::CollectPaths(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrAreas,
                                   bTValArray<bool> & a_arrIsPath, bCVector * a_pHitPoint) const
{
    bCVector arrProbes[9];
    GetProbeRing(a_vecPoint, a_fRadius, arrProbes);
    for (bCVector const & vecProbe : arrProbes)
    {
        // Each probe can fall into a different cell, so the cell is read again for each one. The
        // lists are declared inside the loop because CellLists only appends.
        bTValArray<gCNavZone_PS *> arrZones;
        bTValArray<gCNavPath_PS *> arrPaths;
        CellLists(vecProbe, arrZones, arrPaths);
        for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
        {
            gCNavPath_PS * const pPath   = arrPaths[i];
            TSBool               bInBand = TSFalse, bPriority = TSFalse;
            pPath->CalcAbsHeightDiffFlagAndPrioFlag(vecProbe, bInBand, bPriority);
            // Either flag is enough here. Nothing is ranked by priority, since the aim is to
            // gather the paths touched rather than to choose between them.
            if (!bInBand && !bPriority)
                continue;
            eCEntity const * const pEntity = pPath->GetEntity();
            if (!pEntity || !pPath->Test3DPointOnPath(vecProbe, nullptr, nullptr) ||
                NavMapListed(a_arrAreas, pEntity->GetID()))
                continue;
            a_arrAreas.Add(pEntity->GetID());
            a_arrIsPath.Add(true);
            if (a_pHitPoint)
            {
                *a_pHitPoint = vecProbe;
                return;
            }
        }
    }
}

// Works in two modes. Without a hit point it gathers the zones and paths that the circle touches;
// with one it ends at the first area found and reports the probe that lay inside. Zones are tried
// before paths in both modes.
bEResult gCNavigationMap::GetZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrAreas,
                                  bTValArray<bool> & a_arrIsPath, bool a_bZonesOnly, bool a_bRejectInternalNegZones,
                                  bCVector * a_pHitPoint) const
{
    if (IsQuadGridEmpty())
        return bEResult_False;
    a_arrAreas.RemoveAll();
    bTValArray<gCNavZone_PS *> arrCellZones;
    bTValArray<gCNavPath_PS *> arrCellPaths;
    if (a_pHitPoint)
        CellLists(a_vecPoint, arrCellZones, arrCellPaths);
    // In the hit point mode only zones from the centre point's cell are candidates; otherwise
    // every registered zone is tried.
    bTValArray<gCNavZone_PS *> const & arrZones = a_pHitPoint ? arrCellZones : m_arrZones;
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = arrZones[i];
        if (!pZone || !pZone->GetEntity() || !NavMapCirclePreTest(*pZone, a_vecPoint, a_fRadius))
            continue;
        bCPropertyID const ID = pZone->GetEntity()->GetID();
        // Zones only is passed as true whatever the caller asked for, so that a path crossing the
        // zone cannot win the probe and hide it. Paths are gathered separately below.
        if (!IsInZone(a_vecPoint, a_fRadius, ID, true, a_bRejectInternalNegZones, a_pHitPoint))
            continue;
        a_arrAreas.Add(ID);
        a_arrIsPath.Add(false);
        if (a_pHitPoint)
            return bEResult_Ok;
    }
    if (!a_bZonesOnly)
        CollectPaths(a_vecPoint, a_fRadius, a_arrAreas, a_arrIsPath, a_pHitPoint);
    return bEResult_Ok;
}

// Gathers the areas touched by either of two circles. A zone touched by both is added once,
// because the two tests are joined in one condition, and a path touched by both is caught by the
// listing test in CollectPaths.
bEResult gCNavigationMap::GetZone(bCVector const & a_vecPoint1, TSF32 a_fRadius1, bCVector const & a_vecPoint2,
                                  TSF32 a_fRadius2, bTObjArray<bCPropertyID> & a_arrAreas,
                                  bTValArray<bool> & a_arrIsPath, bool a_bZonesOnly,
                                  bool a_bRejectInternalNegZones) const
{
    if (IsQuadGridEmpty())
        return bEResult_False;
    a_arrAreas.RemoveAll();
    for (TSI32 i = 0; i < m_arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = m_arrZones[i];
        if (!pZone || !pZone->GetEntity())
            continue;
        bCPropertyID const ID = pZone->GetEntity()->GetID();
        if ((NavMapCirclePreTest(*pZone, a_vecPoint1, a_fRadius1) &&
             IsInZone(a_vecPoint1, a_fRadius1, ID, true, a_bRejectInternalNegZones, nullptr)) ||
            (NavMapCirclePreTest(*pZone, a_vecPoint2, a_fRadius2) &&
             IsInZone(a_vecPoint2, a_fRadius2, ID, true, a_bRejectInternalNegZones, nullptr)))
        {
            a_arrAreas.Add(ID);
            a_arrIsPath.Add(false);
        }
    }
    if (!a_bZonesOnly)
    {
        CollectPaths(a_vecPoint1, a_fRadius1, a_arrAreas, a_arrIsPath, nullptr);
        CollectPaths(a_vecPoint2, a_fRadius2, a_arrAreas, a_arrIsPath, nullptr);
    }
    return bEResult_Ok;
}

// Finds the area of an entity from three sources in turn: the zone stored in its interaction, the
// poses of its navigation offset, and its own position. The stored zone is returned as it is,
// without applying the two filter flags.
bEResult gCNavigationMap::GetZone(eCEntity const & a_Entity, eCEntityProxy & a_Area, bool & a_bIsPath,
                                  bool a_bZonesOnly, bool a_bRejectInternalNegZones) const
{
    // The zone an interaction holds comes first: the compiler stored it,
    // or marked the object as standing outside every area.
    if (auto const * const pInteraction =
            static_cast<gCInteraction_PS const *>(a_Entity.GetPropertySet(eEPropertySetType_Interaction)))
        if (pInteraction->GetNavigationZoneID().IsValid())
        {
            if (pInteraction->IsOutOfNavigationArea())
            {
                a_Area.SetEntity(static_cast<eCEntity *>(nullptr));
                a_bIsPath = false;
                return bEResult_Ok;
            }
            // If the stored identifier no longer leads to an entity, the search falls through to
            // the geometric look-up below.
            if (eCEntity * const pZone = pInteraction->GetNavigationZone())
            {
                a_Area.SetEntity(pZone);
                a_bIsPath = pInteraction->GetNavigationZoneIsPath() != 0;
                return bEResult_Ok;
            }
        }
    // An entity without geometry keeps the identity matrix and is looked up at the world origin,
    // or at its offset poses taken as world positions.
    eCGeometryEntity const * const pGeometry = dynamic_cast<eCGeometryEntity const *>(&a_Entity);
    bCMatrix                       matWorld;
    matWorld.SetIdentity();
    if (pGeometry)
        matWorld = pGeometry->GetWorldMatrix();
    bCVector     vecPoint = matWorld.GetTranslation();
    auto * const pOffset  = static_cast<gCNavOffset_PS const *>(a_Entity.GetPropertySet(eEPropertySetType_NavOffset));
    // With several poses, the first one that lies in an area decides, so their order matters. If
    // none does, the area is set to null. An offset marked as a circle skips the poses and uses
    // the entity's own position.
    if (pOffset && !pOffset->GetOffsetCircle() && pOffset->GetOffsetPose().GetCount() > 1)
    {
        bEResult enuResult = bEResult_False;
        for (TSI32 i = 0; i < pOffset->GetOffsetPose().GetCount(); ++i)
        {
            bCPropertyID Found;
            enuResult = GetZone(matWorld * pOffset->GetOffsetPose()[i].GetPosition(), Found, a_bIsPath, a_bZonesOnly,
                                a_bRejectInternalNegZones, -1.0f);
            a_Area.SetEntity(Found.IsValid() ? Found : bCPropertyID());
            if (!Found.IsValid())
                a_Area.SetEntity(static_cast<eCEntity *>(nullptr));
            if (Found.IsValid())
                break;
        }
        return enuResult;
    }
    // A single pose replaces the entity's position. Multiplying by the world matrix turns the pose
    // from entity space into world space.
    if (pOffset && !pOffset->GetOffsetCircle() && pOffset->GetOffsetPose().GetCount() == 1)
        vecPoint = matWorld * pOffset->GetOffsetPose()[0].GetPosition();
    bCPropertyID   Found;
    bEResult const enuResult = GetZone(vecPoint, Found, a_bIsPath, a_bZonesOnly, a_bRejectInternalNegZones, -1.0f);
    if (Found.IsValid())
        a_Area.SetEntity(Found);
    else
        a_Area.SetEntity(static_cast<eCEntity *>(nullptr));
    return enuResult;
}

namespace
{
    // The net of an area entity: that of its zone, else of its path, else
    // -1.
    TSI64 NavMapNetIndex(eCEntity const * a_pArea)
    {
        if (!a_pArea)
            return -1;
        if (auto const * const pZone =
                static_cast<gCNavZone_PS const *>(a_pArea->GetPropertySet(eEPropertySetType_NavZone)))
            return pZone->GetNetIndex();
        if (auto const * const pPath =
                static_cast<gCNavPath_PS const *>(a_pArea->GetPropertySet(eEPropertySetType_NavPath)))
            return pPath->GetNetIndex();
        return -1;
    }

    // Dropping the height makes distances between two such positions pure ground distances. An
    // entity without geometry is placed at the origin.
    bCVector NavMapGroundPosition(eCEntity const & a_Entity)
    {
        eCGeometryEntity const * const pGeometry = dynamic_cast<eCGeometryEntity const *>(&a_Entity);
        bCVector vecPosition = pGeometry ? pGeometry->GetWorldPosition() : bCVector(0.0f, 0.0f, 0.0f);
        vecPosition.SetY(0.0f);
        return vecPosition;
    }
} // namespace

// Searches the flee list for the nearest point in the same net as the entity. The result is
// bEResult_Ok even when nothing is found, so callers must test a_pFleePoint for null.
bEResult gCNavigationMap::GetNearestFleePoint(eCEntity const & a_Self, eCEntity * a_pThreat, eCEntity *& a_pFleePoint,
                                              TSF32 a_fMinimumDistance) const
{
    a_pFleePoint = nullptr;
    eCEntityProxy Area;
    bool          bIsPath = false;
    GetZone(a_Self, Area, bIsPath, false, false);
    eCEntity const * const pArea = Area.GetEntity();
    if (!pArea)
        return bEResult_Ok;
    TSI64 const    i64Net    = NavMapNetIndex(pArea);
    bCVector const vecSelf   = NavMapGroundPosition(a_Self);
    bCVector const vecThreat = a_pThreat ? NavMapGroundPosition(*a_pThreat) : bCVector(0.0f, 0.0f, 0.0f);
    TSF32 const    fMinimum2 = a_fMinimumDistance * a_fMinimumDistance;
    TSF32          fBest     = std::numeric_limits<TSF32>::infinity();
    TSF32          fSecond   = std::numeric_limits<TSF32>::infinity();
    eCEntity *     pFallback = nullptr;
    for (TSI32 i = 0; i < m_arrFlee.GetCount(); ++i)
    {
        gCInteraction_PS * const pFlee   = m_arrFlee[i];
        eCEntity * const         pEntity = pFlee ? pFlee->GetEntity() : nullptr;
        eCEntity const * const   pZone   = pFlee ? pFlee->GetNavigationZone() : nullptr;
        // Only points on the entity's own net qualify; the comparison is by net index, so the
        // point may lie in a different zone.
        if (!pEntity || !pZone || NavMapNetIndex(pZone) != i64Net)
            continue;
        bCVector const vecPoint = NavMapGroundPosition(*pEntity);
        TSF32 const    fSelf2   = (vecPoint - vecSelf).GetSquareMagnitude();
        // A point exactly at the minimum distance is still accepted. Of two equally near points
        // the earlier one stays, because a new one has to be strictly nearer.
        if (fSelf2 < fMinimum2 || !(fSelf2 < fBest))
            continue;
        if (!a_pThreat)
        {
            fBest        = fSelf2;
            a_pFleePoint = pEntity;
            continue;
        }
        // The point must be nearer to the entity than to the threat. With the entity at 0 and the
        // threat at 10 on one axis, a point at 4 passes (36 > 16) and one at 6 is dropped (16 > 36
        // is false).
        if (!((vecPoint - vecThreat).GetSquareMagnitude() > fSelf2))
            continue;
        // A point on the self's side of the threat is preferred; one
        // behind the threat is kept in case no other is found.
        if ((vecSelf - vecThreat).GetDotProduct(vecPoint - vecThreat) > 0.0f)
        {
            fBest        = fSelf2;
            a_pFleePoint = pEntity;
        }
        else if (fSelf2 < fSecond)
        {
            fSecond   = fSelf2;
            pFallback = pEntity;
        }
    }
    if (!a_pFleePoint)
        a_pFleePoint = pFallback;
    return bEResult_Ok;
}

// Tells whether the target can be used, and may move the NPC on the way although the method is
// const. It fails when the target lies in no area, when there is no NPC geometry, when a stray NPC
// cannot be put back, or when the target zone's collision circle test rejects the point.
bool gCNavigationMap::CanCorrectTarget(gCNavigation_PS * a_pNavigation, bCVector const & a_vecTarget,
                                       bool a_bRejectInternalNegZones) const
{
    bCPropertyID TargetArea;
    bool         bTargetIsPath = false;
    GetZone(a_vecTarget, TargetArea, bTargetIsPath, false, a_bRejectInternalNegZones, -1.0f);
    if (!TargetArea.IsValid())
        return false;
    eCGeometryEntity * const pNPC = a_pNavigation ? a_pNavigation->GetGeometryEntity() : nullptr;
    if (!pNPC)
        return false;
    bCVector const vecPosition = pNPC->GetWorldPosition();
    bCPropertyID   NPCArea;
    bool           bNPCIsPath = false;
    GetZone(vecPosition, NPCArea, bNPCIsPath, false, false, -1.0f);
    if (!NPCArea.IsValid())
    {
        // Outside every area: the NPC is moved back into the zone it was
        // last in, along the first of four directions that lands inside,
        // as far out as it stays inside.
        eCEntity * const     pZoneEntity = a_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
        gCNavZone_PS * const pZone =
            pZoneEntity ? static_cast<gCNavZone_PS *>(pZoneEntity->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
        if (!pZone)
            return false;
        // The step is 20 units long on the ground and points towards the target. The directions
        // are tried in the order away from the target, the two sides, and towards it last.
        bCVector vecAhead = a_vecTarget - vecPosition;
        vecAhead.SetY(0.0f);
        vecAhead.NormalizeSafe();
        vecAhead *= 20.0f;
        bCVector const arrDirections[4] = {-vecAhead, bCVector(vecAhead.GetZ(), vecAhead.GetY(), -vecAhead.GetX()),
                                           bCVector(-vecAhead.GetZ(), vecAhead.GetY(), vecAhead.GetX()), vecAhead};
        bool           bPlaced          = false;
        for (bCVector const & vecStep : arrDirections)
        {
            if (!pZone->Test3DPointInZone(vecPosition + vecStep, TSTrue))
                continue;
            // Starts at the full step, known to be inside, and pulls the spot back towards the NPC
            // by a tenth at a time while the next nearer spot is inside too. If the zone begins 13
            // units out, 20, 18, 16 and 14 are inside and 12 is not, so the factor ends near 0.7.
            // Nine rounds at most leave about 0.1, so the NPC is never put back on its old spot.
            TSF32 fFactor = 1.0f;
            for (TSI32 i = 0; i < 9 && pZone->Test3DPointInZone(vecPosition + vecStep * (fFactor - 0.1f), TSTrue); ++i)
                fFactor -= 0.1f;
            bCMatrix matWorld            = pNPC->GetWorldMatrix();
            // Only the translation is replaced, so the NPC keeps its rotation and scale.
            matWorld.AccessTranslation() = vecPosition + vecStep * fFactor;
            pNPC->SetWorldMatrix(matWorld);
            bPlaced = true;
            break;
        }
        if (!bPlaced)
            return false;
    }
    // The collision circle test belongs to zones, so a target on a path is accepted without it.
    if (!bTargetIsPath)
    {
        eCEntity * const     pEntity = NavMapEntity(TargetArea);
        gCNavZone_PS * const pZone =
            pEntity ? static_cast<gCNavZone_PS *>(pEntity->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
        if (pZone && !pZone->TestPointAgainstCollCircles(a_vecTarget, TSFalse, nullptr, TSTrue))
            return false;
    }
    return true;
}

// Brings the circle records in line with their entities. Each circle is enabled first, and only a
// dynamic entity's enabled flag can switch it off again. Circles of static or unresolved entities
// therefore stay enabled.
bEResult gCNavigationMap::UpdateNavigationEnabledFlags()
{
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = m_arrCircleObjects[i];
        if (!pCircle)
            continue;
        pCircle->SetEnabled(TSTrue);
        eCEntity const * const pEntity = NavMapEntity(pCircle->GetEntityID());
        if (pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic))
            pCircle->SetEnabled(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Enabled));
    }
    return bEResult_Ok;
}

// Chooses the area of a point from candidate lists: first the best zone, then possibly a path that
// replaces it. a_Area is reset at the start, but a_bIsPath is written only if a zone or path was
// found, so callers should initialise it.
bEResult gCNavigationMap::GetZoneFromLists(bTValArray<gCNavZone_PS *> const & a_arrZones,
                                           bTValArray<gCNavPath_PS *> const & a_arrPaths, bCVector const & a_vecPoint,
                                           bCPropertyID & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                                           bool a_bRejectInternalNegZones, float a_fMinimumRadius) const
{
    a_Area                         = bCPropertyID();
    gCNavZone_PS * pBest           = nullptr;
    TSF32          fBestRadius     = -1.0f;
    TSBool         bBestIsPriority = TSFalse;
    for (TSI32 i = 0; i < a_arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = a_arrZones[i];
        if (!pZone)
            continue;
        TSF32 const fRadius = pZone->GetRadius();
        // The zone must be strictly larger than the minimum: with a minimum of 5, a zone of radius
        // 5 is skipped and one of 5.5 stays.
        if (a_fMinimumRadius > 0.0f && a_fMinimumRadius >= fRadius)
            continue;
        TSBool bInBand   = TSFalse;
        TSBool bPriority = TSFalse;
        pZone->CalcAbsHeightDiffFlagAndPrioFlag(a_vecPoint, bInBand, bPriority);
        // A priority zone passes in any case, an in-band zone only while the best so far is not a
        // priority one. Passing does not mean winning, since the radius comparison follows. After
        // an in-band zone of radius 25, a priority zone of radius 30 gets through here but loses
        // on size.
        if (!bPriority && !(bInBand && !bBestIsPriority))
            continue;
        // The smaller zone wins; of two equal radii the earlier one stays.
        if (pBest && fBestRadius <= fRadius)
            continue;
        // The radius offset is in the zone's local space and needs the world matrix if there is
        // geometry. The bounding circle then weeds out distant zones before the exact shape test.
        bCVector vecCentre = pZone->GetRadiusOffset();
        if (eCGeometryEntity const * const pGeometry = pZone->GetGeometryEntity())
            vecCentre = pGeometry->GetWorldMatrix() * vecCentre;
        TSF32 const fDX = a_vecPoint.GetX() - vecCentre.GetX();
        TSF32 const fDZ = a_vecPoint.GetZ() - vecCentre.GetZ();
        if (fDX * fDX + fDZ * fDZ > fRadius * fRadius)
            continue;
        if (!pZone->Test3DPointInZone(a_vecPoint, TSTrue))
            continue;
        // The four values describing the best zone are updated together, because the tests for the
        // next candidate read them.
        eCEntity const * const pEntity = pZone->GetEntity();
        pBest                          = pZone;
        a_Area                         = pEntity ? pEntity->GetID() : bCPropertyID();
        bBestIsPriority                = bPriority;
        fBestRadius                    = fRadius;
    }
    TSBool bInInternalNegZone = TSFalse;
    TSBool bFoundPath         = TSFalse;
    if (!a_bZonesOnly)
    {
        TSBool bSearchPaths = TSTrue;
        if (pBest)
        {
            // Inside an internal negative zone the zone does not hold the point, so paths are
            // searched with the priority flag as the zone left it. In-band paths can then take
            // over from a zone without priority.
            bInInternalNegZone = pBest->Test3DPointInInternalNegZone(a_vecPoint);
            if (!bInInternalNegZone)
            {
                // A priority zone keeps the point; under any other zone only
                // priority paths may take over.
                if (bBestIsPriority)
                    bSearchPaths = TSFalse;
                // This no longer describes the zone itself: raising the flag makes the path test
                // below reject paths that are merely in band.
                bBestIsPriority = TSTrue;
            }
        }
        // Unlike zones, paths are not ranked by size. The first one that passes both tests is
        // taken, so the order of the list decides, and the minimum radius plays no part.
        for (TSI32 i = 0; bSearchPaths && i < a_arrPaths.GetCount(); ++i)
        {
            gCNavPath_PS * const pPath = a_arrPaths[i];
            if (!pPath)
                continue;
            TSBool bInBand   = TSFalse;
            TSBool bPriority = TSFalse;
            pPath->CalcAbsHeightDiffFlagAndPrioFlag(a_vecPoint, bInBand, bPriority);
            if (!bPriority && !(bInBand && !bBestIsPriority))
                continue;
            if (!pPath->Test3DPointOnPath(a_vecPoint, nullptr, nullptr))
                continue;
            eCEntity const * const pEntity = pPath->GetEntity();
            a_Area                         = pEntity ? pEntity->GetID() : bCPropertyID();
            bFoundPath                     = TSTrue;
            break;
        }
    }
    // A path found here has already replaced the zone in a_Area, and the rejection of internal
    // negative zones below does not apply to it.
    if (bFoundPath)
    {
        a_bIsPath = true;
        return bEResult_Ok;
    }
    // The flag was filled in only if paths were allowed, so a zones-only query has to run the
    // negative zone test here. A rejected point ends with an invalid a_Area but still returns
    // bEResult_Ok.
    if (a_bRejectInternalNegZones && pBest &&
        (bInInternalNegZone || (a_bZonesOnly && pBest->Test3DPointInInternalNegZone(a_vecPoint))))
        a_Area = bCPropertyID();
    if (pBest)
        a_bIsPath = false;
    return bEResult_Ok;
}
