#ifndef TS_NAVIGATIONMAPTYPES_H_INCLUDED
#define TS_NAVIGATIONMAPTYPES_H_INCLUDED

// The records of the navigation map's compiled part: the areas of the link
// graph, its links and edges, and the cells of the quad grid. All are plain
// values with copy assignment; the compiled map file stores them field by
// field.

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
