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
// The compiled part (area graph, quad grid) is not built yet: while the quad
// grid is empty the zone look-up answers failure and writes nothing, as for
// a map that was never compiled.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "game_export.h"

class bCVector;
class bCPropertyID;
class gCNavZone_PS;
class gCNavPath_PS;
class gCNegZone_PS;
class gCCollisionCircle_PS;
class gCPrefPath_PS;
class gCAIHelper_FreePoint_PS;
class eCEntity;
class gCNavOffset_PS;
class gCInteraction_PS;

class GAME_EXPORT gCNavigationMap
{
public:
    gCNavigationMap();
    ~gCNavigationMap();
    gCNavigationMap(gCNavigationMap const &)             = delete;
    gCNavigationMap & operator=(gCNavigationMap const &) = delete;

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
    bool     IsQuadGridEmpty() const { return true; }

private:
    struct SIndex;
    template <typename T> bEResult Register(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject);
    template <typename T> bEResult Deregister(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject);

    SIndex *                              m_pIndex;
    bTValArray<gCNavZone_PS *>            m_arrZones;
    bTValArray<gCNavPath_PS *>            m_arrPaths;
    bTValArray<gCNegZone_PS *>            m_arrNegZones;
    bTValArray<gCCollisionCircle_PS *>    m_arrCircles;
    bTValArray<gCPrefPath_PS *>           m_arrPrefPaths;
    bTValArray<gCAIHelper_FreePoint_PS *> m_arrFreePoints;
    bTValArray<gCNavOffset_PS *>          m_arrOffsets;
    bTValArray<gCInteraction_PS *>        m_arrInteractions;
    bTValArray<gCInteraction_PS *>        m_arrFlee;
};

#endif
