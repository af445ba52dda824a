/*
 * Keeps a planar polygon as indexed vertices and directed edges, sorts those edges into a
 * partition tree and uses the tree to locate points and to combine two polygons. Edges go in first
 * and Finalize then builds the tree; edges inserted later do not reach the tree until Finalize
 * runs again. Clip pushes a segment down one polygon's tree and hands its pieces to the targets
 * given for outside, inside and shared boundary. Intersection is built on Clip, and the other set
 * operations are reduced to it with the help of Negation. Results are assembled in a local polygon
 * and assigned at the end, so the result may be one of the operands.
 */
#include "game/navigation/admin/ts_polygon2d.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_string.h"

namespace
{
    // The tolerance is compared with different quantities: a fraction of a segment's length in
    // Classify, a raw Side value in PointLocation and dot products in Clip. It is therefore not a
    // fixed distance: for a line defined by an edge of length 10, a Side of 0.00001 means a
    // distance of 0.000001.
    double const g_dEpsilon = 0.00001;

    // The crossing values are named after the side on which the segment ends, so a caller knows
    // which half belongs to which side without computing a Side again.
    enum EClass
    {
        EClass_Positive,
        EClass_Negative,
        EClass_Collinear,
        // Crossing the line, the end on the positive side.
        EClass_CrossingEndPositive,
        // Crossing the line, the end on the negative side.
        EClass_CrossingEndNegative
    };

    // Positive on the right of a->b (outside a counter-clockwise polygon).
    double Side(gSPolygonVertex const & a_A, gSPolygonVertex const & a_B, gSPolygonVertex const & a_P)
    {
        // The value is the distance from the line times the length of a->b. With a = (0,0), b =
        // (1,0) and p = (0,-1) it is 0 * 0 - 1 * (-1) = 1, so the point below a line running to
        // the right is on the positive side.
        return (a_B.m_dY - a_A.m_dY) * (a_P.m_dX - a_A.m_dX) - (a_B.m_dX - a_A.m_dX) * (a_P.m_dY - a_A.m_dY);
    }

    // The segment p->q against the line a->b; a crossing point goes to X.
    EClass Classify(gSPolygonVertex const & a_A, gSPolygonVertex const & a_B, gSPolygonVertex const & a_P,
                    gSPolygonVertex const & a_Q, gSPolygonVertex & a_X)
    {
        double dH = Side(a_A, a_B, a_P);
        double dM = Side(a_A, a_B, a_Q);
        // The product is negative when the ends lie strictly on opposite sides; an end exactly on
        // the line gives zero and is left to the tests further down.
        if (dH * dM < 0.0)
        {
            // The two side values have opposite signs, so the divisor is not zero. With dH = 2 and
            // dM = -6 the line is met at 2 / 8 = 0.25 of the way from p to q.
            double const dT = dH / (dH - dM);
            // Cutting off slivers at either end would create vertices almost on top of existing
            // ones, so a crossing counts when it is clear of both ends. In the other cases a_X is
            // left untouched and must not be read.
            if (dT > g_dEpsilon && dT < 0.99999)
            {
                a_X.m_dX = a_P.m_dX + dT * (a_Q.m_dX - a_P.m_dX);
                a_X.m_dY = a_P.m_dY + dT * (a_Q.m_dY - a_P.m_dY);
                return dM > 0.0 ? EClass_CrossingEndPositive : EClass_CrossingEndNegative;
            }
            // A crossing this near an end puts that end on the line.
            if (dT <= g_dEpsilon)
                dH = 0.0;
            else if (dH > 0.0)
                return EClass_Positive;
            else
                dM = 0.0;
        }
        else if (dH > 0.0)
            return EClass_Positive;
        // When dM is positive here, p lies on the line or was put there, so q alone decides the
        // side.
        if (dM > 0.0)
            return EClass_Positive;
        if (dH < 0.0 || dM < 0.0)
            return EClass_Negative;
        // Both side values are zero here. The tolerance above moves at most one end onto the line
        // and does not by itself make a segment collinear.
        return EClass_Collinear;
    }

    // The point at parameter s of p + (s / L) D; the ends are taken exactly,
    // so that a piece ends on the very vertex it was cut from.
    gSPolygonVertex Along(gSPolygonVertex const & a_P, gSPolygonVertex const & a_Q, double a_dDX, double a_dDY,
                          double a_dS, double a_dL)
    {
        if (a_dS <= 0.0)
            return a_P;
        if (a_dS >= a_dL)
            return a_Q;
        // The parameter runs from 0 to L, the squared length of p->q. From (0,0) to (4,0) L is 16,
        // and s = 4 gives 4 / 16 of the way, the point (1,0).
        return gSPolygonVertex{a_P.m_dX + (a_dS / a_dL) * a_dDX, a_P.m_dY + (a_dS / a_dL) * a_dDY};
    }

    // A stretch of a clipped piece that one of the node's edges covers, measured in the parameter
    // that Along takes, with the start below the end. The flag tells whether that edge runs the
    // same way as the piece.
    struct SInterval
    {
        double m_dStart;
        double m_dEnd;
        bool   m_bSameDirection;
    };
} // namespace

gCPolygon2D::gCPolygon2D()                                         = default;
gCPolygon2D::gCPolygon2D(gCPolygon2D const & a_Source)             = default;
gCPolygon2D & gCPolygon2D::operator=(gCPolygon2D const & a_Source) = default;
gCPolygon2D::~gCPolygon2D()                                        = default;

void gCPolygon2D::Clear()
{
    m_mapVertices.clear();
    m_arrVertices.clear();
    m_mapEdges.clear();
    m_arrEdges.clear();
    m_arrNodes.clear();
}

TSI32 gCPolygon2D::InsertVertex(gSPolygonVertex const & a_Point)
{
    // A NaN compares false with everything, so the map's ordering would take it as equal to
    // whatever key it meets and return a wrong index.
    if (!std::isfinite(a_Point.m_dX) || !std::isfinite(a_Point.m_dY))
        return -1;
    auto const itFound = m_mapVertices.find(a_Point);
    if (itFound != m_mapVertices.end())
        return itFound->second;
    // Vertices are appended, so indices already stored in edges and tree nodes stay valid.
    TSI32 const iIndex = static_cast<TSI32>(m_arrVertices.size());
    m_arrVertices.push_back(a_Point);
    m_mapVertices.emplace(a_Point, iIndex);
    return iIndex;
}

TSI32 gCPolygon2D::InsertEdge(gSPolygonEdge const & a_Edge)
{
    TSI32 const iVertices = GetVertexCount();
    if (a_Edge.m_iStart < 0 || a_Edge.m_iStart >= iVertices || a_Edge.m_iEnd < 0 || a_Edge.m_iEnd >= iVertices)
        return -1;
    // The key is the ordered pair: (1,2) and (2,1) are two different edges, which bound interiors
    // on opposite sides.
    auto const itFound = m_mapEdges.find({a_Edge.m_iStart, a_Edge.m_iEnd});
    if (itFound != m_mapEdges.end())
        return itFound->second;
    TSI32 const iIndex = static_cast<TSI32>(m_arrEdges.size());
    m_arrEdges.push_back(a_Edge);
    m_mapEdges.emplace(std::make_pair(a_Edge.m_iStart, a_Edge.m_iEnd), iIndex);
    return iIndex;
}

void gCPolygon2D::SplitEdge(TSI32 a_iFirst, TSI32 a_iSecond, TSI32 a_iMiddle)
{
    auto const itFound = m_mapEdges.find({a_iFirst, a_iSecond});
    if (itFound == m_mapEdges.end())
        return;
    TSI32 const iIndex = itFound->second;
    // The key contains the end vertex, so the map entry has to be replaced together with the edge.
    // BuildTree relies on this: a half that a deeper line cuts again is looked up under its new
    // pair.
    m_mapEdges.erase(itFound);
    m_arrEdges[iIndex].m_iEnd = a_iMiddle;
    m_mapEdges.emplace(std::make_pair(a_iFirst, a_iMiddle), iIndex);
    InsertEdge(gSPolygonEdge{a_iMiddle, a_iSecond});
}

void gCPolygon2D::Finalize()
{
    // The old tree goes first, so that a repeated call starts afresh and a polygon without edges
    // ends up with HasTree false.
    m_arrNodes.clear();
    if (!m_arrEdges.empty())
        BuildTree();
}

void gCPolygon2D::BuildTree()
{
    // Work items: a node and the edges that fall to it. No recursion: the
    // tree of a convex polygon is as deep as it has edges.
    struct SWork
    {
        TSI32                      m_iNode;
        std::vector<gSPolygonEdge> m_arrEdges;
    };
    std::vector<SWork> arrWork;
    m_arrNodes.emplace_back();
    // The root works on a copy of the edge list, because SplitEdge rewrites and extends m_arrEdges
    // while the loop is running.
    arrWork.push_back(SWork{0, m_arrEdges});
    while (!arrWork.empty())
    {
        SWork Work = std::move(arrWork.back());
        arrWork.pop_back();
        // The first edge of the list defines the line and is stored first in the node, where Clip
        // and PointLocation read it back. The list is not empty: Finalize checks the root's and
        // children are made for non-empty lists. For the counter-clockwise square (0,0), (1,0),
        // (1,1), (0,1) this gives a chain of four nodes linked through their negative children.
        gSPolygonEdge const Line = Work.m_arrEdges.front();
        m_arrNodes[Work.m_iNode].m_arrCoincident.push_back(Line);
        std::vector<gSPolygonEdge> arrPositive;
        std::vector<gSPolygonEdge> arrNegative;
        for (std::size_t i = 1; i < Work.m_arrEdges.size(); ++i)
        {
            gSPolygonEdge const Edge = Work.m_arrEdges[i];
            gSPolygonVertex     X{};
            EClass const        eClass = Classify(m_arrVertices[Line.m_iStart], m_arrVertices[Line.m_iEnd],
                                                  m_arrVertices[Edge.m_iStart], m_arrVertices[Edge.m_iEnd], X);
            if (eClass == EClass_Positive)
                arrPositive.push_back(Edge);
            else if (eClass == EClass_Negative)
                arrNegative.push_back(Edge);
            else if (eClass == EClass_Collinear)
                m_arrNodes[Work.m_iNode].m_arrCoincident.push_back(Edge);
            else
            {
                // The polygon's own edge is split along with the piece, so the edges kept in the
                // nodes and those in m_arrEdges share the same cut points.
                TSI32 const iMiddle = InsertVertex(X);
                SplitEdge(Edge.m_iStart, Edge.m_iEnd, iMiddle);
                gSPolygonEdge const First{Edge.m_iStart, iMiddle};
                gSPolygonEdge const Second{iMiddle, Edge.m_iEnd};
                if (eClass == EClass_CrossingEndPositive)
                {
                    // The edge ends on the positive side, so its first half, up to the crossing,
                    // lies on the negative one.
                    arrNegative.push_back(First);
                    arrPositive.push_back(Second);
                }
                else
                {
                    arrPositive.push_back(First);
                    arrNegative.push_back(Second);
                }
            }
        }
        if (!arrPositive.empty())
        {
            TSI32 const iChild = static_cast<TSI32>(m_arrNodes.size());
            m_arrNodes.emplace_back();
            // The parent is addressed by index after the append, since growing m_arrNodes may move
            // the nodes and leave a reference to one dangling.
            m_arrNodes[Work.m_iNode].m_iPositive = iChild;
            arrWork.push_back(SWork{iChild, std::move(arrPositive)});
        }
        if (!arrNegative.empty())
        {
            TSI32 const iChild = static_cast<TSI32>(m_arrNodes.size());
            m_arrNodes.emplace_back();
            m_arrNodes[Work.m_iNode].m_iNegative = iChild;
            arrWork.push_back(SWork{iChild, std::move(arrNegative)});
        }
    }
}

TSI32 gCPolygon2D::GetVertexCount() const
{
    return static_cast<TSI32>(m_arrVertices.size());
}

TSI32 gCPolygon2D::GetEdgeCount() const
{
    return static_cast<TSI32>(m_arrEdges.size());
}

TSBool gCPolygon2D::GetVertex(TSI32 a_iIndex, gSPolygonVertex & a_Vertex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetVertexCount())
        return TSFalse;
    a_Vertex = m_arrVertices[a_iIndex];
    return TSTrue;
}

TSBool gCPolygon2D::GetEdge(TSI32 a_iIndex, gSPolygonEdge & a_Edge) const
{
    if (a_iIndex < 0 || a_iIndex >= GetEdgeCount())
        return TSFalse;
    a_Edge = m_arrEdges[a_iIndex];
    return TSTrue;
}

void gCPolygon2D::AddSegment(gCPolygon2D * a_pTarget, gSPolygonVertex const & a_Start, gSPolygonVertex const & a_End)
{
    if (!a_pTarget)
        return;
    TSI32 const iStart = a_pTarget->InsertVertex(a_Start);
    TSI32 const iEnd   = a_pTarget->InsertVertex(a_End);
    // Equal indices mean that the piece has shrunk to a point. Its vertex stays in the target, but
    // no edge is made of it.
    if (iStart < 0 || iEnd < 0 || iStart == iEnd)
        return;
    a_pTarget->InsertEdge(gSPolygonEdge{iStart, iEnd});
}

void gCPolygon2D::Clip(gSPolygonVertex const & a_Start, gSPolygonVertex const & a_End,
                       SClipTargets const & a_Targets) const
{
    // A part of the input segment together with the node it still has to be tested against.
    struct SPiece
    {
        TSI32           m_iNode;
        gSPolygonVertex m_P;
        gSPolygonVertex m_Q;
    };
    std::vector<SPiece> arrWork;
    // Without a tree the polygon is the empty set, so the whole segment lies outside.
    if (m_arrNodes.empty())
    {
        AddSegment(a_Targets.m_pOutside, a_Start, a_End);
        return;
    }
    arrWork.push_back(SPiece{0, a_Start, a_End});
    while (!arrWork.empty())
    {
        SPiece const Piece = arrWork.back();
        arrWork.pop_back();
        // This reference, like A and B below, points into this polygon's arrays. A target must
        // therefore be another polygon, since adding a segment to this one could move them.
        gCPolygonBspNode const & Node = m_arrNodes[Piece.m_iNode];
        // A piece on one side goes on through that side's child, or ends
        // outside (positive) or inside (negative).
        auto const Send = [&](bool a_bPositive, gSPolygonVertex const & a_P, gSPolygonVertex const & a_Q)
        {
            TSI32 const iChild = a_bPositive ? Node.m_iPositive : Node.m_iNegative;
            if (iChild >= 0)
                arrWork.push_back(SPiece{iChild, a_P, a_Q});
            else
                AddSegment(a_bPositive ? a_Targets.m_pOutside : a_Targets.m_pInside, a_P, a_Q);
        };
        gSPolygonVertex const & A = m_arrVertices[Node.m_arrCoincident.front().m_iStart];
        gSPolygonVertex const & B = m_arrVertices[Node.m_arrCoincident.front().m_iEnd];
        gSPolygonVertex         X{};
        switch (Classify(A, B, Piece.m_P, Piece.m_Q, X))
        {
        // The two halves run from P to X and from X to Q, so they keep the direction of the piece
        // and with it the side on which its interior lies.
        case EClass_CrossingEndPositive:
            Send(false, Piece.m_P, X);
            Send(true, X, Piece.m_Q);
            continue;
        case EClass_CrossingEndNegative:
            Send(true, Piece.m_P, X);
            Send(false, X, Piece.m_Q);
            continue;
        case EClass_Positive:
            Send(true, Piece.m_P, Piece.m_Q);
            continue;
        case EClass_Negative:
            Send(false, Piece.m_P, Piece.m_Q);
            continue;
        case EClass_Collinear:
            break;
        }

        // On the line: the node's edges cover parts of the piece; the
        // covered parts are coincident, the gaps go to both sides.
        double const dDX   = Piece.m_Q.m_dX - Piece.m_P.m_dX;
        double const dDY   = Piece.m_Q.m_dY - Piece.m_P.m_dY;
        // The squared length serves as the parameter of Q, which saves a square root and matches
        // what Along expects.
        double const dL    = dDX * dDX + dDY * dDY;
        auto const   Param = [&](gSPolygonVertex const & a_V)
        {
            // The dot product is 0 at P and dL at Q. Values within the tolerance are snapped to
            // these ends, so that Along returns the original vertex and InsertVertex, which
            // compares exactly, finds it again.
            double dS = (a_V.m_dX - Piece.m_P.m_dX) * dDX + (a_V.m_dY - Piece.m_P.m_dY) * dDY;
            if (std::fabs(dS) <= g_dEpsilon)
                dS = 0.0;
            else if (std::fabs(dS - dL) <= g_dEpsilon)
                dS = dL;
            return dS;
        };
        std::vector<SInterval> arrCovered;
        for (gSPolygonEdge const & Edge : Node.m_arrCoincident)
        {
            double dS0   = Param(m_arrVertices[Edge.m_iStart]);
            double dS1   = Param(m_arrVertices[Edge.m_iEnd]);
            bool   bSame = dS0 < dS1;
            if (!bSame)
                std::swap(dS0, dS1);
            // Edges that lie beyond the piece or merely touch one of its ends cover nothing; the
            // others are cut down to the piece. With dL = 16 an edge from -8 to 8 covers 0 to 8.
            if (dS1 > 0.0 && dS0 < dL)
                arrCovered.push_back(SInterval{std::max(dS0, 0.0), std::min(dS1, dL), bSame});
        }
        auto const SendBoth = [&](gSPolygonVertex const & a_P, gSPolygonVertex const & a_Q)
        {
            Send(true, a_P, a_Q);
            Send(false, a_P, a_Q);
        };
        if (arrCovered.empty())
        {
            // The line alone does not tell whether an uncovered piece is inside, so the subtrees
            // on both sides decide. If both send the same piece to one target, InsertEdge keeps it
            // once.
            SendBoth(Piece.m_P, Piece.m_Q);
            continue;
        }
        // Sorting by start lets one pass merge the intervals and another find the gaps between
        // them.
        std::sort(arrCovered.begin(), arrCovered.end(),
                  [](SInterval const & a_L, SInterval const & a_R) { return a_L.m_dStart < a_R.m_dStart; });
        // Merge touching intervals of one direction.
        std::vector<SInterval> arrMerged;
        // Intervals of opposite direction stay apart even where they touch, because they go to
        // different targets.
        for (SInterval const & Interval : arrCovered)
        {
            if (!arrMerged.empty() && arrMerged.back().m_bSameDirection == Interval.m_bSameDirection &&
                Interval.m_dStart <= arrMerged.back().m_dEnd + g_dEpsilon)
                arrMerged.back().m_dEnd = std::max(arrMerged.back().m_dEnd, Interval.m_dEnd);
            else
                arrMerged.push_back(Interval);
        }
        // The cursor marks how far the piece is accounted for. For P = (0,0), Q = (4,0) and one
        // covered interval from 4 to 8 of 16, the stretches x = 0 to 1 and x = 2 to 4 go to both
        // sides, and x = 1 to 2 is shared boundary.
        double dCursor = 0.0;
        for (SInterval const & Interval : arrMerged)
        {
            if (Interval.m_dStart > dCursor + g_dEpsilon)
                SendBoth(Along(Piece.m_P, Piece.m_Q, dDX, dDY, dCursor, dL),
                         Along(Piece.m_P, Piece.m_Q, dDX, dDY, Interval.m_dStart, dL));
            gSPolygonVertex const Start = Along(Piece.m_P, Piece.m_Q, dDX, dDY, Interval.m_dStart, dL);
            gSPolygonVertex const End   = Along(Piece.m_P, Piece.m_Q, dDX, dDY, Interval.m_dEnd, dL);
            // A shared piece is handed on in the direction of the node's edge, hence the exchanged
            // ends in the opposite case.
            if (Interval.m_bSameDirection)
                AddSegment(a_Targets.m_pSameDirection, Start, End);
            else
                AddSegment(a_Targets.m_pOppositeDirection, End, Start);
            // Intervals of opposite direction may overlap, so a later one can end before the
            // cursor; taking the larger value keeps the cursor from moving back.
            dCursor = std::max(dCursor, Interval.m_dEnd);
        }
        if (dL > dCursor + g_dEpsilon)
            SendBoth(Along(Piece.m_P, Piece.m_Q, dDX, dDY, dCursor, dL), Piece.m_Q);
    }
}

void gCPolygon2D::Negation(gCPolygon2D & a_Result) const
{
    gCPolygon2D Result;
    Result.m_arrVertices = m_arrVertices;
    Result.m_mapVertices = m_mapVertices;
    for (gSPolygonEdge const & Edge : m_arrEdges)
        Result.InsertEdge(gSPolygonEdge{Edge.m_iEnd, Edge.m_iStart});
    // The tree is copied instead of being rebuilt: reversing a line changes the sign of Side, so
    // exchanging the ends of the edges and the two children gives the tree of the complement. The
    // edges in the nodes name vertices by index, which holds because the vertices are copied in
    // the same order.
    Result.m_arrNodes = m_arrNodes;
    for (gCPolygonBspNode & Node : Result.m_arrNodes)
    {
        for (gSPolygonEdge & Edge : Node.m_arrCoincident)
            std::swap(Edge.m_iStart, Edge.m_iEnd);
        std::swap(Node.m_iPositive, Node.m_iNegative);
    }
    a_Result = std::move(Result);
}

void gCPolygon2D::Intersection(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const
{
    gCPolygon2D Result;
    // A polygon whose edges have not been finalised has no tree and counts as empty here.
    if (HasTree() && a_Other.HasTree())
    {
        // The fields are outside, inside, same and opposite direction. Boundary running the same
        // way in both polygons belongs to the result; where it runs the opposite way the interiors
        // lie on different sides and share no area. The squares (0,0)-(2,2) and (1,1)-(3,3) leave
        // the square (1,1)-(2,2).
        SClipTargets const Keep{nullptr, &Result, &Result, nullptr};
        for (gSPolygonEdge const & Edge : a_Other.m_arrEdges)
            Clip(a_Other.m_arrVertices[Edge.m_iStart], a_Other.m_arrVertices[Edge.m_iEnd], Keep);
        // Boundary shared in the same direction turns up in both passes, and InsertEdge merges the
        // equal pairs.
        for (gSPolygonEdge const & Edge : m_arrEdges)
            a_Other.Clip(m_arrVertices[Edge.m_iStart], m_arrVertices[Edge.m_iEnd], Keep);
        Result.Finalize();
    }
    a_Result = std::move(Result);
}

void gCPolygon2D::Difference(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const
{
    // This case needs its own branch: the negation of a polygon without edges again has no edges,
    // and Intersection would take it for the empty set instead of the whole plane.
    if (!a_Other.HasTree())
    {
        gCPolygon2D Result(*this);
        Result.Finalize();
        a_Result = std::move(Result);
        return;
    }
    // A minus B is the part of A that lies in the complement of B.
    gCPolygon2D Complement;
    a_Other.Negation(Complement);
    Intersection(Complement, a_Result);
}

void gCPolygon2D::Union(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const
{
    if (!HasTree() || !a_Other.HasTree())
    {
        gCPolygon2D Result(HasTree() ? *this : a_Other);
        Result.Finalize();
        a_Result = std::move(Result);
        return;
    }
    // The union is the complement of what lies outside both polygons, so three negations and one
    // intersection do the work.
    gCPolygon2D ComplementA;
    gCPolygon2D ComplementB;
    gCPolygon2D Both;
    Negation(ComplementA);
    a_Other.Negation(ComplementB);
    ComplementA.Intersection(ComplementB, Both);
    Both.Negation(a_Result);
}

void gCPolygon2D::ExclusiveOr(gCPolygon2D const & a_Other, gCPolygon2D & a_Result) const
{
    // The two differences have no area in common, so their union is what belongs to exactly one of
    // the polygons.
    gCPolygon2D AMinusB;
    gCPolygon2D BMinusA;
    Difference(a_Other, AMinusB);
    a_Other.Difference(*this, BMinusA);
    AMinusB.Union(BMinusA, a_Result);
}

TSI32 gCPolygon2D::PointLocation(gSPolygonVertex const & a_Point) const
{
    TSI32 iNode = m_arrNodes.empty() ? -1 : 0;
    while (iNode >= 0)
    {
        gCPolygonBspNode const & Node = m_arrNodes[iNode];
        gSPolygonVertex const &  A    = m_arrVertices[Node.m_arrCoincident.front().m_iStart];
        gSPolygonVertex const &  B    = m_arrVertices[Node.m_arrCoincident.front().m_iEnd];
        double const             dS   = Side(A, B, a_Point);
        if (dS > g_dEpsilon)
        {
            if (Node.m_iPositive < 0)
                return 1;
            iNode = Node.m_iPositive;
        }
        else if (dS < -g_dEpsilon)
        {
            if (Node.m_iNegative < 0)
                return -1;
            iNode = Node.m_iNegative;
        }
        else
        {
            // Being on the line is not enough: the point is on the boundary if its projection
            // falls between the ends of one of the node's edges.
            for (gSPolygonEdge const & Edge : Node.m_arrCoincident)
            {
                gSPolygonVertex const & U     = m_arrVertices[Edge.m_iStart];
                gSPolygonVertex const & V     = m_arrVertices[Edge.m_iEnd];
                double const            dEX   = V.m_dX - U.m_dX;
                double const            dEY   = V.m_dY - U.m_dY;
                double const            dDot  = dEX * (a_Point.m_dX - U.m_dX) + dEY * (a_Point.m_dY - U.m_dY);
                double const            dLen2 = dEX * dEX + dEY * dEY;
                if (-g_dEpsilon <= dDot && dDot <= dLen2 + g_dEpsilon)
                    return 0;
            }
            // Off the edges the line does not separate inside from outside, so following one child
            // is enough. For the unit square and the point (2,0), the line y = 0 passes it to the
            // negative child, whose line x = 1 has it on the positive side without a child:
            // outside.
            if (Node.m_iPositive >= 0)
                iNode = Node.m_iPositive;
            else if (Node.m_iNegative >= 0)
                iNode = Node.m_iNegative;
            else
                return 0;
        }
    }
    // Reached without a tree; once the walk has started, it ends inside the loop.
    return 1;
}

TSBool gCPolygon2D::Print(bCString const & a_strFileName) const
{
    std::ofstream File(a_strFileName.GetText(), std::ios::out | std::ios::trunc);
    if (!File)
        return TSFalse;
    File << "vquantity = " << m_arrVertices.size() << "\n";
    for (std::size_t i = 0; i < m_arrVertices.size(); ++i)
        File << i << "  (" << m_arrVertices[i].m_dX << "," << m_arrVertices[i].m_dY << ")\n";
    File << "equantity = " << m_arrEdges.size() << "\n";
    for (gSPolygonEdge const & Edge : m_arrEdges)
        File << "  <" << Edge.m_iStart << "," << Edge.m_iEnd << ">\n";
    File << "bsp tree\n";
    // Depth first, positive child before negative child.
    struct SVisit
    {
        TSI32 m_iNode;
        TSI32 m_iDepth;
        char  m_cTag;
    };
    std::vector<SVisit> arrVisits;
    if (!m_arrNodes.empty())
        arrVisits.push_back(SVisit{0, 0, 'r'});
    // The negative child is pushed first so that the positive one is popped first. The tag tells
    // how a node hangs on its parent (r for the root), and the indent grows by four blanks a
    // level.
    while (!arrVisits.empty())
    {
        SVisit const Visit = arrVisits.back();
        arrVisits.pop_back();
        gCPolygonBspNode const & Node = m_arrNodes[Visit.m_iNode];
        for (gSPolygonEdge const & Edge : Node.m_arrCoincident)
            File << std::string(static_cast<std::size_t>(Visit.m_iDepth) * 4, ' ') << Visit.m_cTag << " <"
                 << Edge.m_iStart << "," << Edge.m_iEnd << ">\n";
        if (Node.m_iNegative >= 0)
            arrVisits.push_back(SVisit{Node.m_iNegative, Visit.m_iDepth + 1, 'n'});
        if (Node.m_iPositive >= 0)
            arrVisits.push_back(SVisit{Node.m_iPositive, Visit.m_iDepth + 1, 'p'});
    }
    File << "\n";
    // A failed write leaves the stream in an error state, so one test at the end covers the lines
    // written above.
    return File.good() ? TSTrue : TSFalse;
}
