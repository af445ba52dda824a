#ifndef TS_POLYGONBSPNODE_H_INCLUDED
#define TS_POLYGONBSPNODE_H_INCLUDED

// gCPolygonBspNode: one node of a planar polygon's partition tree. The edges
// that lie on the node's splitting line are kept here; the first of them
// defines the line, directed from its start to its end vertex. The children
// are the nodes of the positive side (right of the line, outside a
// counter-clockwise polygon) and of the negative side; either may be missing.
//
// The nodes live in their polygon's node array; a child is named by its
// index there (-1: no child), so that copying a polygon copies its tree and
// no walk of a deep tree recurses.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

struct gSPolygonEdge
{
    TSI32 m_iStart;
    TSI32 m_iEnd;
};

class GAME_EXPORT gCPolygonBspNode
{
public:
    std::vector<gSPolygonEdge> m_arrCoincident;
    TSI32                      m_iPositive = -1;
    TSI32                      m_iNegative = -1;
};

#endif
