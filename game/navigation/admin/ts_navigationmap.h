#ifndef TS_NAVIGATIONMAP_H_INCLUDED
#define TS_NAVIGATIONMAP_H_INCLUDED

// gCNavigationMap: the registered navigation objects of the running world.
// Eight lists of components the map does not own (zones, paths, negative
// zones, collision circles, preferred paths, free points, offsets,
// interactions) and the flee list of interactions. Registration appends and
// answers 0 for a component already listed; deregistration searches from
// the end, keeps the order of the rest and answers 0 when the component is
// not listed; an interaction also leaves the flee list.
//
// Each list has a look-up index beside it, so that the duplicate check of a
// registration does not scan the list; the list keeps its order.
//
// The compiled part: the link graph (areas, links, edges), the quad grid
// over the ground plane with its bounds and cell size, the identifier map
// from an area's entity to its area entry, and the run-time records of
// negative zones, collision circles and preferred paths that a read of the
// compiled file made (owned by the map; after a compilation in memory the
// components own theirs). While the quad grid is empty the zone look-ups
// answer failure and write nothing, as for a map that was never compiled.

#include <cstddef>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "game/navigation/admin/ts_navigationmaptypes.h"
#include "game_export.h"

template <typename T> class bTPtrArray;
class eCEntity;
class gCNegZone_PSObj;
class gCCollisionCircle_PSObj;
class gCPrefPath_PSObj;

class gCNavZone_PS;
class gCNavPath_PS;
class gCNegZone_PS;
class gCCollisionCircle_PS;
class gCPrefPath_PS;
class gCAIHelper_FreePoint_PS;
class eCEntity;
class gCNavOffset_PS;
class gCInteraction_PS;
class gCNavigation_PS;

class GAME_EXPORT gCNavigationMap
{
public:
    gCNavigationMap();
    virtual ~gCNavigationMap();
    gCNavigationMap(gCNavigationMap const &)             = delete;
    gCNavigationMap & operator=(gCNavigationMap const &) = delete;

    // A map made with new comes from the memory admin; when it has no block
    // the fatal "Critical memory error" names the caller's type, object,
    // file and line, and the process ends.
    static void * operator new(std::size_t a_Size) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

public:
    bEResult RegisterNavZonePS(gCNavZone_PS * a_pZone);
    bEResult DeregisterNavZonePS(gCNavZone_PS * a_pZone);
    bEResult RegisterNavPathPS(gCNavPath_PS * a_pPath);
    bEResult DeregisterNavPathPS(gCNavPath_PS * a_pPath);
    bEResult RegisterNegZonePS(gCNegZone_PS * a_pZone);
    bEResult DeregisterNegZonePS(gCNegZone_PS * a_pZone);
    bEResult RegisterCollisionCirclePS(gCCollisionCircle_PS * a_pCircle);
    bEResult DeregisterCollisionCirclePS(gCCollisionCircle_PS * a_pCircle);
    bEResult RegisterPrefPathPS(gCPrefPath_PS * a_pPath);
    bEResult DeregisterPrefPathPS(gCPrefPath_PS * a_pPath);
    bEResult RegisterFreePointPS(gCAIHelper_FreePoint_PS * a_pPoint);
    bEResult DeregisterFreePointPS(gCAIHelper_FreePoint_PS * a_pPoint);
    bEResult RegisterNavOffsetPS(gCNavOffset_PS * a_pOffset);
    bEResult DeregisterNavOffsetPS(gCNavOffset_PS * a_pOffset);
    bEResult RegisterInteractionPS(gCInteraction_PS * a_pInteraction);
    // Leaves the interaction list and the flee list.
    bEResult DeregisterInteractionPS(gCInteraction_PS * a_pInteraction);

    bTValArray<gCNavZone_PS *> const &            GetNavZonePSList() const { return m_arrZones; }
    bTValArray<gCNavPath_PS *> const &            GetNavPathPSList() const { return m_arrPaths; }
    bTValArray<gCNegZone_PS *> const &            GetNegZonePSList() const { return m_arrNegZones; }
    bTValArray<gCCollisionCircle_PS *> const &    GetCollisionCirclePSList() const { return m_arrCircles; }
    bTValArray<gCPrefPath_PS *> const &           GetPrefPathPSList() const { return m_arrPrefPaths; }
    bTValArray<gCAIHelper_FreePoint_PS *> const & GetFreePointPSList() const { return m_arrFreePoints; }
    bTValArray<gCNavOffset_PS *> const &          GetNavOffsetPSList() const { return m_arrOffsets; }
    bTValArray<gCInteraction_PS *> const &        GetInteractionPSList() const { return m_arrInteractions; }
    bTValArray<gCInteraction_PS *> const &        GetFleeList() const { return m_arrFlee; }
    // The compiler fills the flee list from the interaction list.
    bTValArray<gCInteraction_PS *> & AccessFleeList() { return m_arrFlee; }

    // False when a registered free point whose interactive object stands in
    // the area lies closer to the point than the distance on the ground
    // plane; free points without an entity or an interaction are skipped,
    // and without an area every point passes.
    TSBool TestPointAgainstFreepoints(bCVector const & a_vecPoint, eCEntity const * a_pArea, TSF32 a_fDistance) const;

    // The nearest flee point in the net of the self's area, at least the
    // minimum distance away on the ground plane; with a threat only points
    // nearer to the self than to the threat count, and one on the self's
    // side of the threat wins over one behind it. Success, null when none.
    bEResult GetNearestFleePoint(eCEntity const & a_Self, eCEntity * a_pThreat, eCEntity *& a_pFleePoint,
                                 TSF32 a_fMinimumDistance) const;

    // Whether an NPC may go to the target: the target lies in an area (and,
    // in a zone, outside its collision circles). An NPC standing outside
    // every area is first moved back into its current zone, along the
    // first of four directions of length 20 that lands inside; false when
    // none does.
    bool CanCorrectTarget(gCNavigation_PS * a_pNavigation, bCVector const & a_vecTarget,
                          bool a_bRejectInternalNegZones) const;

    // The zone or path at the point: failure with nothing written while the
    // quad grid is empty (an uncompiled map).
    bEResult GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                     bool a_bRejectInternalNegZones, float a_fMinimumRadius) const;
    // The same choice among the given zones and paths: the smallest zone
    // (by "Radius") whose band, bounding circle and stakes hold the point,
    // a zone of priority before others; with a_bRejectInternalNegZones a
    // point in one of its negative zones finds no zone. Success, the area
    // invalid when nothing holds the point.
    bEResult GetZoneFromLists(bTValArray<gCNavZone_PS *> const & a_arrZones,
                              bTValArray<gCNavPath_PS *> const & a_arrPaths, bCVector const & a_vecPoint,
                              bCPropertyID & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                              bool a_bRejectInternalNegZones, float a_fMinimumRadius) const;
    // Every area within a circle: zones whose bounding circle and probe
    // ring meet it (with a_pHitPoint only those of the point's cell, and
    // the first one found ends the search), then, unless zonesOnly, the
    // paths of the probes' cells. Failure with nothing written while the
    // grid is empty.
    bEResult GetZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrAreas,
                     bTValArray<bool> & a_arrIsPath, bool a_bZonesOnly, bool a_bRejectInternalNegZones,
                     bCVector * a_pHitPoint) const;
    // Every area within either of two circles, each listed once.
    bEResult GetZone(bCVector const & a_vecPoint1, TSF32 a_fRadius1, bCVector const & a_vecPoint2, TSF32 a_fRadius2,
                     bTObjArray<bCPropertyID> & a_arrAreas, bTValArray<bool> & a_arrIsPath, bool a_bZonesOnly,
                     bool a_bRejectInternalNegZones) const;
    // The area of an entity: its zone look-up at its position, or at the
    // poses of its navigation offset (the first pose with an area).
    bEResult GetZone(eCEntity const & a_Entity, eCEntityProxy & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                     bool a_bRejectInternalNegZones) const;
    // Whether a probe of the ring round the point (the point, four axis
    // and four diagonal steps of the radius) lies in the area.
    bool IsInZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bCPropertyID const & a_Area, bool a_bZonesOnly,
                  bool a_bRejectInternalNegZones, bCVector * a_pHitPoint) const;
    bool IsOnNavPath(bCVector const & a_vecPoint, TSF32 a_fDistance, gCNavPath_PS & a_Path) const;
    bool IsOnPrefPath(bCVector const & a_vecPoint, TSF32 a_fDistance, gCPrefPath_PS & a_Path) const;
    // The probe ring of a point: nine points in a fixed order.
    static void GetProbeRing(bCVector const & a_vecPoint, TSF32 a_fDistance, bCVector (&a_arrProbes)[9]);
    // Every collision-circle record enabled, then those of dynamic entities
    // take their entity's enabled flag.
    bEResult UpdateNavigationEnabledFlags();

    bool IsQuadGridEmpty() const { return m_arrQuadGrid.GetCount() == 0; }

    // The cell of a point: the column along X and the row along Z, cut
    // towards zero and clamped to the grid (a point outside falls into the
    // nearest border cell). False while the grid is empty.
    TSBool GetCell(bCVector const & a_vecPoint, TSI32 & a_iColumn, TSI32 & a_iRow) const;
    // One index of a cell: (value - minimum) / cell size cut towards zero,
    // clamped to 0 ... count - 1.
    static TSI32 GetCellIndex(TSF32 a_fValue, TSF32 a_fMin, TSF32 a_fCell, TSI32 a_iCount);

    // Empties the graph, the identifier map, the registration and flee
    // lists, deletes the owned records (after they left every zone) and
    // empties the quad grid; bounds and cell size 0, back-trail limit 5,
    // the out-of-area identifier, the compiled-data flag false. The way
    // buffer is kept.
    void Invalidate();

    TSBool               IsRunningWithCompiledData() const { return m_bRunningWithCompiledData; }
    void                 SetRunningWithCompiledData(TSBool a_bValue) { m_bRunningWithCompiledData = a_bValue; }
    bCPropertyID const & GetOutOfNavAreaID() const { return m_OutOfNavAreaID; }
    TSU32                GetBackTrailLimit() const { return m_u32BackTrailLimit; }

    // The entity of an identifier among the entities the scene admin knows;
    // null for an invalid or unknown identifier.
    static eCEntity * FindEntity(bCPropertyID const & a_EntityID);
    // The area of an entity identifier: its zone component, else its path
    // component; success with an empty area when no entity has the
    // identifier, failure when it has neither component.
    bEResult GetNavArea(bCPropertyID const & a_EntityID, gCNavigationMapTypes::gSNavArea & a_Area) const;
    // The index of the area's entry in the area index list through the
    // identifier map; -1 when it has none.
    TSI32 GetNavAreaListIndex(gCNavigationMapTypes::gSNavArea const & a_Area) const;
    TSI32 GetNavAreaListIndex(bCPropertyID const & a_EntityID) const;
    // Refills the identifier map from the area index list with 997 buckets;
    // an identifier met again takes the later index.
    void  FillIDMap();
    void  ClearIDMap();
    TSU32 GetIDMapBucketCount() const { return m_u32IDMapBuckets; }
    TSI32 GetIDMapCount() const;

    // The records of the three kinds whose IntersectsArea holds, in list
    // order; success.
    bEResult GetCollisionCirclePSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                               bTPtrArray<gCCollisionCircle_PSObj *> & a_arrFound);
    bEResult GetNegZonePSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                       bTPtrArray<gCNegZone_PSObj *> & a_arrFound);
    bEResult GetPrefPathPSObjectsInArea(bCVector a_vecCentre, TSF32 a_fRadius,
                                        bTPtrArray<gCPrefPath_PSObj *> & a_arrFound);

    // The compiled part, for the compiler, the compiled file and the path
    // search.
    bTObjArray<gSNavProxyIndexList> &                    AccessAreaIndexList() { return m_arrAreaIndexList; }
    bTObjArray<gSNavProxyIndexList> const &              GetAreaIndexList() const { return m_arrAreaIndexList; }
    bTObjArray<gSNavZonePathLink> &                      AccessLinkList() { return m_arrLinks; }
    bTObjArray<gSNavZonePathLink> const &                GetLinkList() const { return m_arrLinks; }
    bTObjArray<bTValArray<gSNavCellEntry>> &             AccessLinkAdjacencyLists() { return m_arrAdjacency; }
    bTObjArray<bTValArray<gSNavCellEntry>> const &       GetLinkAdjacencyLists() const { return m_arrAdjacency; }
    bTObjArray<bTObjArray<gSNavQuadEntry>> &             AccessQuadGrid() { return m_arrQuadGrid; }
    bTObjArray<bTObjArray<gSNavQuadEntry>> const &       GetQuadGrid() const { return m_arrQuadGrid; }
    bTObjArray<gCNavigationMapTypes::gSWayAreaElement> & AccessWayBuffer() { return m_arrWayBuffer; }
    bTValArray<gCNegZone_PSObj *> const &                GetNegZonePSObjList() const { return m_arrNegZoneObjects; }
    bTValArray<gCCollisionCircle_PSObj *> const & GetCollisionCirclePSObjList() const { return m_arrCircleObjects; }
    bTValArray<gCPrefPath_PSObj *> const &        GetPrefPathPSObjList() const { return m_arrPrefPathObjects; }
    // Takes the records (owned from now on) after deleting the previous
    // ones.
    void SetPSObjLists(bTValArray<gCNegZone_PSObj *> const &         a_arrNegZones,
                       bTValArray<gCCollisionCircle_PSObj *> const & a_arrCircles,
                       bTValArray<gCPrefPath_PSObj *> const &        a_arrPrefPaths);
    // Deletes the owned records after they left every zone.
    void DeletePSObjLists();

    // Minimum X, maximum X, minimum Z, maximum Z, cell size X, cell size Z.
    void  SetBounds(TSF32 a_fMinX, TSF32 a_fMaxX, TSF32 a_fMinZ, TSF32 a_fMaxZ, TSF32 a_fCellX, TSF32 a_fCellZ);
    TSF32 GetMinX() const { return m_arrBounds[0]; }
    TSF32 GetMaxX() const { return m_arrBounds[1]; }
    TSF32 GetMinZ() const { return m_arrBounds[2]; }
    TSF32 GetMaxZ() const { return m_arrBounds[3]; }
    TSF32 GetCellSizeX() const { return m_arrCellSize[0]; }
    TSF32 GetCellSizeZ() const { return m_arrCellSize[1]; }

private:
    struct SIndex;
    // The zone and path components of the cell of a point.
    void CellLists(bCVector const & a_vecPoint, bTValArray<gCNavZone_PS *> & a_arrZones,
                   bTValArray<gCNavPath_PS *> & a_arrPaths) const;
    void CollectPaths(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrAreas,
                      bTValArray<bool> & a_arrIsPath, bCVector * a_pHitPoint) const;
    template <typename T> bEResult Register(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject);
    template <typename T> bEResult Deregister(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject);

    struct SIDMap;

    SIndex *                                           m_pIndex;
    SIDMap *                                           m_pIDMap;
    TSU32                                              m_u32IDMapBuckets;
    bTObjArray<gSNavProxyIndexList>                    m_arrAreaIndexList;
    bTObjArray<gSNavZonePathLink>                      m_arrLinks;
    bTObjArray<bTValArray<gSNavCellEntry>>             m_arrAdjacency;
    bTValArray<gCNavZone_PS *>                         m_arrZones;
    bTValArray<gCNavPath_PS *>                         m_arrPaths;
    bTValArray<gCNegZone_PS *>                         m_arrNegZones;
    bTValArray<gCCollisionCircle_PS *>                 m_arrCircles;
    bTValArray<gCPrefPath_PS *>                        m_arrPrefPaths;
    bTValArray<gCAIHelper_FreePoint_PS *>              m_arrFreePoints;
    bTValArray<gCNavOffset_PS *>                       m_arrOffsets;
    bTValArray<gCInteraction_PS *>                     m_arrInteractions;
    bTValArray<gCInteraction_PS *>                     m_arrFlee;
    bTValArray<gCNegZone_PSObj *>                      m_arrNegZoneObjects;
    bTValArray<gCCollisionCircle_PSObj *>              m_arrCircleObjects;
    bTValArray<gCPrefPath_PSObj *>                     m_arrPrefPathObjects;
    bTObjArray<gCNavigationMapTypes::gSWayAreaElement> m_arrWayBuffer;
    bTObjArray<bTObjArray<gSNavQuadEntry>>             m_arrQuadGrid;
    TSF32                                              m_arrBounds[4];
    TSF32                                              m_arrCellSize[2];
    TSU32                                              m_u32BackTrailLimit;
    bCPropertyID                                       m_OutOfNavAreaID;
    TSBool                                             m_bRunningWithCompiledData;
};

#endif
