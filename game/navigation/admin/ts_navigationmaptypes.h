#ifndef TS_NAVIGATIONMAPTYPES_H_INCLUDED
#define TS_NAVIGATIONMAPTYPES_H_INCLUDED

// The records of the navigation map's compiled part: the areas of the link
// graph, its links and edges, and the cells of the quad grid. All are plain
// values with copy assignment; the compiled map file stores them field by
// field.

#include <new>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_propertyproxy.h"

namespace gCNavigationMapTypes
{
    // One navigation area: a zone or a path component.
    struct gSNavArea
    {
        eCPropertySetProxy m_Area;
        TSBool             m_bIsPath = TSFalse;
    };

    // One partial way of the way search: its cost so far, the straight
    // distance from its last link to the search goal (exactly 0 once it has
    // reached the goal's area and its cost holds the last leg) and the
    // indices of its links in search order. A way owns its index array.
    struct gSNavWay
    {
        TSF32               m_fCost      = 0.0f;
        TSF32               m_fRemaining = 0.0f;
        bTValArray<TSI32> * m_pLinks     = nullptr;

        gSNavWay() : m_pLinks(new (std::nothrow) bTValArray<TSI32>) {}
        gSNavWay(gSNavWay const &)             = delete;
        gSNavWay & operator=(gSNavWay const &) = delete;
        ~gSNavWay() { delete m_pLinks; }
    };

    // One point of a found way and the area through which it goes on.
    struct gSWayAreaElement
    {
        bCVector           m_vecPoint;
        eCPropertySetProxy m_Area;
        TSBool             m_bIsPath = TSFalse;
    };
} // namespace gCNavigationMapTypes

// One area of the link graph with the indices of its links: a path lists
// its zone-A link and, with two points or more, its zone-B link; a zone
// every link that names it, in link order.
struct gSNavProxyIndexList
{
    eCPropertySetProxy m_Area;
    TSBool             m_bIsPath = TSFalse;
    bTValArray<TSI32>  m_arrLinks;
};

// Where a path meets a zone: the path's intersection centre at that end
// (world), the zone (empty for a dead end) and the path.
struct gSNavZonePathLink
{
    bCVector           m_vecPoint;
    eCPropertySetProxy m_Zone;
    eCPropertySetProxy m_Path;
};

// One edge of the link graph. Stored as 12 bytes: cost, alongPath, three
// zero bytes, target.
struct gSNavCellEntry
{
    TSF32  m_fCost      = 0.0f;
    TSBool m_bAlongPath = TSFalse;
    TSI32  m_iTarget    = 0;
};

// One cell of the quad grid: the entities of the zones and paths that can
// reach into it.
struct gSNavQuadEntry
{
    bTObjArray<eCEntityProxy> m_arrZones;
    bTObjArray<eCEntityProxy> m_arrPaths;
};

#endif
