#ifndef TS_POLYGON2D_H_INCLUDED
#define TS_POLYGON2D_H_INCLUDED

// gCPolygon2D: a planar polygon as vertices and directed edges, the interior
// on the left of every edge (counter-clockwise around the interior); it may
// hold several loops and holes. Finalize builds a partition tree of its
// edges (gCPolygonBspNode), splitting edges that cross a splitting line, and
// the boolean operations clip one polygon's edges through the other's tree.
//
// Vertices merge by exact coordinates only; the tolerance 0.00001 lives in
// the classification against a line. Non-finite coordinates are refused
// (InsertVertex answers -1), as is an edge naming an unknown vertex.
//
// The tree of a convex polygon is a chain (every further edge lies on the
// inner side of every line), so building it costs n²/2 classifications; the
// zones it serves hold tens of stakes.
//
// A polygon without edges is the empty set: its intersection with anything
// is empty, subtracting it leaves the other polygon, and its union with
// another is that other.

#include <map>
#include <utility>
#include <vector>

#include "game/navigation/admin/ts_polygonbspnode.h"
#include "game_export.h"

class bCString;

struct gSPolygonVertex
{
    double m_dX;
    double m_dY;
};

class GAME_EXPORT gCPolygon2D
{
public:
    gCPolygon2D();
    gCPolygon2D(gCPolygon2D const & a_Source);
    gCPolygon2D & operator=(gCPolygon2D const & a_Source);
    ~gCPolygon2D();

public:
    // The index of the point; a new one is appended for new coordinates.
    TSI32 InsertVertex(gSPolygonVertex const & a_Point);
    // The index of the ordered pair; appended when not yet present.
    TSI32 InsertEdge(gSPolygonEdge const & a_Edge);
    // (first, second) keeps its index and becomes (first, middle); the edge
    // (middle, second) is inserted.
    void SplitEdge(TSI32 a_iFirst, TSI32 a_iSecond, TSI32 a_iMiddle);
    // Rebuilds the tree from every edge (none without edges). May add
    // vertices and edges where edges cross a splitting line.
    void Finalize();

    TSI32  GetVertexCount() const;
    TSI32  GetEdgeCount() const;
    TSBool GetVertex(TSI32 a_iIndex, gSPolygonVertex & a_Vertex) const;
    TSBool GetEdge(TSI32 a_iIndex, gSPolygonEdge & a_Edge) const;
    TSBool HasTree() const { return !m_arrNodes.empty(); }

    // The boolean operations write a finalised result.
    void Negation(gCPolygon2D & a_Result) const;
    void Intersection(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const;
    void Union(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const;
    void Difference(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const;
    void ExclusiveOr(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const;

    // -1 inside, 0 on the boundary, 1 outside; 1 without a tree.
    TSI32 PointLocation(gSPolygonVertex const & a_Point) const;

    // A text dump for diagnostics (replaces the file); false when the file
    // cannot be written.
    TSBool Print(bCString const & a_strFileName) const;

private:
    struct SVertexLess
    {
        bool operator()(gSPolygonVertex const & a_Left, gSPolygonVertex const & a_Right) const
        {
            return a_Left.m_dX < a_Right.m_dX || (a_Left.m_dX == a_Right.m_dX && a_Left.m_dY < a_Right.m_dY);
        }
    };

    // Where a clipped piece ends; null drops it.
    struct SClipTargets
    {
        gCPolygon2D * m_pOutside;
        gCPolygon2D * m_pInside;
        gCPolygon2D * m_pSameDirection;
        gCPolygon2D * m_pOppositeDirection;
    };

    void Clear();
    void BuildTree();
    void Clip(gSPolygonVertex const & a_Start, gSPolygonVertex const & a_End, SClipTargets const & a_Targets) const;
    static void AddSegment(gCPolygon2D * a_pTarget, gSPolygonVertex const & a_Start, gSPolygonVertex const & a_End);

    std::map<gSPolygonVertex, TSI32, SVertexLess> m_mapVertices;
    std::vector<gSPolygonVertex>                  m_arrVertices;
    std::map<std::pair<TSI32, TSI32>, TSI32>      m_mapEdges;
    std::vector<gSPolygonEdge>                    m_arrEdges;
    // The tree; node 0 is the root.
    std::vector<gCPolygonBspNode> m_arrNodes;
};

#endif
