// The planar polygon with its partition tree: point location with the
// boundary tolerance, the splitting of crossing edges (and the crossing near
// an end that is not split), the boolean operations on small squares with
// their exact vertices and point answers, the text dump, and a deep tree.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "game/navigation/admin/ts_polygon2d.h"
#include "support/ts_tempfolder.h"

namespace
{
    using PolyPoints = std::vector<std::pair<double, double>>;

    // A closed loop of the points in the order given, finalised.
    gCPolygon2D PolyLoop(PolyPoints const & a_arrPoints)
    {
        gCPolygon2D        Polygon;
        std::vector<TSI32> arrIndices;
        for (auto const & Point : a_arrPoints)
            arrIndices.push_back(Polygon.InsertVertex(gSPolygonVertex{Point.first, Point.second}));
        for (std::size_t i = 0; i < arrIndices.size(); ++i)
            Polygon.InsertEdge(gSPolygonEdge{arrIndices[i], arrIndices[(i + 1) % arrIndices.size()]});
        Polygon.Finalize();
        return Polygon;
    }

    gCPolygon2D PolySquare(double a_dX0, double a_dY0, double a_dX1, double a_dY1)
    {
        return PolyLoop({{a_dX0, a_dY0}, {a_dX1, a_dY0}, {a_dX1, a_dY1}, {a_dX0, a_dY1}});
    }

    TSI32 PolyLocate(gCPolygon2D const & a_Polygon, double a_dX, double a_dY)
    {
        return a_Polygon.PointLocation(gSPolygonVertex{a_dX, a_dY});
    }

    // The edges as coordinate pairs, for answers that do not depend on the
    // order of insertion.
    std::set<std::vector<double>> PolyEdges(gCPolygon2D const & a_Polygon)
    {
        std::set<std::vector<double>> setEdges;
        for (TSI32 i = 0; i < a_Polygon.GetEdgeCount(); ++i)
        {
            gSPolygonEdge   Edge{};
            gSPolygonVertex Start{};
            gSPolygonVertex End{};
            EXPECT_TRUE(a_Polygon.GetEdge(i, Edge));
            EXPECT_TRUE(a_Polygon.GetVertex(Edge.m_iStart, Start));
            EXPECT_TRUE(a_Polygon.GetVertex(Edge.m_iEnd, End));
            setEdges.insert({Start.m_dX, Start.m_dY, End.m_dX, End.m_dY});
        }
        return setEdges;
    }

    struct SPolyLocation
    {
        double m_dX;
        double m_dY;
        TSI32  m_iExpected;
    };

    void ExpectPolyLocations(gCPolygon2D const & a_Polygon, std::vector<SPolyLocation> const & a_arrCases)
    {
        for (SPolyLocation const & Case : a_arrCases)
            EXPECT_EQ(PolyLocate(a_Polygon, Case.m_dX, Case.m_dY), Case.m_iExpected)
                << "at (" << Case.m_dX << ", " << Case.m_dY << ")";
    }
} // namespace

TEST(Polygon2D, VerticesMergeByExactCoordinatesAndEdgesByOrderedPair)
{
    gCPolygon2D Polygon;
    EXPECT_EQ(Polygon.InsertVertex({1.0, 2.0}), 0);
    EXPECT_EQ(Polygon.InsertVertex({3.0, 4.0}), 1);
    EXPECT_EQ(Polygon.InsertVertex({1.0, 2.0}), 0);
    EXPECT_EQ(Polygon.InsertVertex({1.0, 2.0000001}), 2);
    EXPECT_EQ(Polygon.InsertEdge({0, 1}), 0);
    EXPECT_EQ(Polygon.InsertEdge({1, 0}), 1);
    EXPECT_EQ(Polygon.InsertEdge({0, 1}), 0);
    EXPECT_EQ(Polygon.GetVertexCount(), 3);
    EXPECT_EQ(Polygon.GetEdgeCount(), 2);

    // Bad input is refused, not stored.
    EXPECT_EQ(Polygon.InsertVertex({std::numeric_limits<double>::quiet_NaN(), 0.0}), -1);
    EXPECT_EQ(Polygon.InsertVertex({0.0, std::numeric_limits<double>::infinity()}), -1);
    EXPECT_EQ(Polygon.InsertEdge({0, 7}), -1);
    EXPECT_EQ(Polygon.InsertEdge({-1, 0}), -1);
    EXPECT_EQ(Polygon.GetVertexCount(), 3);
    EXPECT_EQ(Polygon.GetEdgeCount(), 2);
    gSPolygonVertex Vertex{};
    gSPolygonEdge   Edge{};
    EXPECT_FALSE(Polygon.GetVertex(3, Vertex));
    EXPECT_FALSE(Polygon.GetEdge(-1, Edge));

    // A split edge keeps its index and ends at the middle vertex.
    TSI32 const iMiddle = Polygon.InsertVertex({2.0, 3.0});
    Polygon.SplitEdge(0, 1, iMiddle);
    ASSERT_TRUE(Polygon.GetEdge(0, Edge));
    EXPECT_EQ(Edge.m_iStart, 0);
    EXPECT_EQ(Edge.m_iEnd, iMiddle);
    ASSERT_TRUE(Polygon.GetEdge(2, Edge));
    EXPECT_EQ(Edge.m_iStart, iMiddle);
    EXPECT_EQ(Edge.m_iEnd, 1);
    EXPECT_EQ(Polygon.InsertEdge({0, iMiddle}), 0);
}

TEST(Polygon2D, PointLocationInsideOnTheBoundaryAndOutside)
{
    gCPolygon2D const Polygon = PolySquare(0, 0, 10, 10);
    ExpectPolyLocations(Polygon, {{5, 5, -1},
                                  {15, 5, 1},
                                  {-5, 5, 1},
                                  {5, 15, 1},
                                  {10, 5, 0},
                                  {0, 0, 0},
                                  {10, 10, 0},
                                  {5, -1e-7, 0},
                                  {5, 1e-7, 0},
                                  {5, -0.001, 1},
                                  {5, 0.001, -1},
                                  // On the bottom edge's line but past its end.
                                  {20, 0, 1},
                                  {-20, 0, 1}});

    // A concave notch: the point in the notch is outside.
    gCPolygon2D const Notch = PolyLoop({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    ExpectPolyLocations(Notch, {{5, 8, 1}, {5, 2, -1}, {2, 7, -1}, {5, 5, 0}});

    // Without edges there is no tree: nothing is inside.
    gCPolygon2D Empty;
    Empty.Finalize();
    EXPECT_FALSE(Empty.HasTree());
    EXPECT_EQ(PolyLocate(Empty, 0, 0), 1);
}

TEST(Polygon2D, FinalizeSplitsCrossingEdgesButNotNearAnEnd)
{
    struct SCase
    {
        double m_dStartY;
        TSI32  m_iVertices;
        TSI32  m_iEdges;
    };
    // The first edge runs along y = 0; the second goes up from (5, y0).
    for (SCase const & Case : {SCase{-5.0, 5, 3}, SCase{-1e-9, 4, 2}, SCase{0.0, 4, 2}, SCase{1.0, 4, 2}})
    {
        gCPolygon2D Polygon;
        Polygon.InsertEdge({Polygon.InsertVertex({0, 0}), Polygon.InsertVertex({10, 0})});
        Polygon.InsertEdge({Polygon.InsertVertex({5, Case.m_dStartY}), Polygon.InsertVertex({5, 5})});
        Polygon.Finalize();
        EXPECT_EQ(Polygon.GetVertexCount(), Case.m_iVertices) << Case.m_dStartY;
        EXPECT_EQ(Polygon.GetEdgeCount(), Case.m_iEdges) << Case.m_dStartY;
        if (Case.m_iEdges == 3)
        {
            EXPECT_EQ(PolyEdges(Polygon), (std::set<std::vector<double>>{{0, 0, 10, 0}, {5, -5, 5, 0}, {5, 0, 5, 5}}));
            gSPolygonEdge Edge{};
            ASSERT_TRUE(Polygon.GetEdge(1, Edge));
            EXPECT_EQ(Edge.m_iStart, 2);
            EXPECT_EQ(Edge.m_iEnd, 4);
        }
    }
}

TEST(Polygon2D, IntersectionKeepsASharedSideOfOneDirectionOnly)
{
    gCPolygon2D const Outer = PolySquare(0, 0, 10, 10);
    // Inside, sharing part of the bottom side in the same direction.
    gCPolygon2D const Inner = PolySquare(2, 0, 6, 4);
    gCPolygon2D       Result;
    Outer.Intersection(Inner, Result);
    EXPECT_EQ(PolyEdges(Result),
              (std::set<std::vector<double>>{{2, 0, 6, 0}, {6, 0, 6, 4}, {6, 4, 2, 4}, {2, 4, 2, 0}}));
    ExpectPolyLocations(Result, {{4, 2, -1}, {8, 2, 1}, {4, 0, 0}, {1, 1, 1}});

    // Side by side: the shared side runs both ways, the interiors only touch.
    gCPolygon2D const Right = PolySquare(10, 0, 20, 10);
    Outer.Intersection(Right, Result);
    EXPECT_EQ(Result.GetEdgeCount(), 0);
    EXPECT_EQ(Result.GetVertexCount(), 0);

    // Overlapping squares meet in a square of exact corners.
    gCPolygon2D const Shifted = PolySquare(5, 5, 15, 15);
    Outer.Intersection(Shifted, Result);
    EXPECT_EQ(PolyEdges(Result),
              (std::set<std::vector<double>>{{5, 5, 10, 5}, {10, 5, 10, 10}, {10, 10, 5, 10}, {5, 10, 5, 5}}));

    // Apart: nothing.
    Outer.Intersection(PolySquare(30, 30, 40, 40), Result);
    EXPECT_EQ(Result.GetVertexCount(), 0);

    // An empty polygon meets nothing.
    Outer.Intersection(gCPolygon2D(), Result);
    EXPECT_EQ(Result.GetEdgeCount(), 0);
}

TEST(Polygon2D, NegationDifferenceUnionAndExclusiveOr)
{
    gCPolygon2D const A = PolySquare(0, 0, 10, 10);
    gCPolygon2D const B = PolySquare(5, 5, 15, 15);
    gCPolygon2D       Result;

    A.Negation(Result);
    ExpectPolyLocations(Result, {{5, 5, 1}, {20, 20, -1}, {10, 5, 0}});
    EXPECT_EQ(Result.GetEdgeCount(), 4);

    A.Difference(A, Result);
    EXPECT_EQ(Result.GetEdgeCount(), 0);

    A.Difference(B, Result);
    ExpectPolyLocations(Result, {{2, 2, -1}, {7, 7, 1}, {12, 12, 1}, {5, 7, 0}, {7, 5, 0}, {7, 2, -1}});
    A.Union(B, Result);
    ExpectPolyLocations(Result, {{2, 2, -1}, {7, 7, -1}, {12, 12, -1}, {12, 2, 1}, {2, 12, 1}, {15, 10, 0}});

    A.ExclusiveOr(B, Result);
    ExpectPolyLocations(Result, {{2, 2, -1}, {7, 7, 1}, {12, 12, -1}, {12, 2, 1}});

    // Subtracting a polygon without edges leaves the polygon; the union
    // with one is the other.
    gCPolygon2D Empty;
    A.Difference(Empty, Result);
    EXPECT_EQ(PolyEdges(Result), PolyEdges(A));
    ExpectPolyLocations(Result, {{5, 5, -1}});
    Empty.Union(A, Result);
    ExpectPolyLocations(Result, {{5, 5, -1}, {11, 5, 1}});
}

TEST(Polygon2D, CopiesOwnTheirTree)
{
    gCPolygon2D Copy;
    {
        gCPolygon2D const Original = PolySquare(0, 0, 10, 10);
        Copy                       = Original;
    }
    gCPolygon2D const Second(Copy);
    ExpectPolyLocations(Second, {{5, 5, -1}, {11, 5, 1}});
}

TEST(Polygon2D, PrintWritesVerticesEdgesAndTree)
{
    gCPolygon2D const       Triangle = PolyLoop({{0, 0}, {1, 0}, {0, 1}});
    CScopedTempFolder const Folder("kalder_polygon2d_");
    ASSERT_TRUE(Folder.IsMade());
    std::filesystem::path const Path = Folder.Path("print.txt");
    {
        std::ofstream Old(Path);
        Old << "old contents that are replaced\nand more\n";
    }
    ASSERT_TRUE(Triangle.Print(bCString(Path.string().c_str())));
    std::ifstream     File(Path);
    std::stringstream Text;
    Text << File.rdbuf();
    EXPECT_EQ(Text.str(), "vquantity = 3\n0  (0,0)\n1  (1,0)\n2  (0,1)\nequantity = 3\n  <0,1>\n  <1,2>\n  <2,0>\n"
                          "bsp tree\nr <0,1>\n    n <1,2>\n        n <2,0>\n\n");
    std::filesystem::remove(Path);
    EXPECT_FALSE(Triangle.Print(bCString("/nonexistent-folder/polygon.txt")));
}

TEST(Polygon2D, AConvexPolygonOfAThousandEdgesBuildsAChainAsDeepAsItsEdges)
{
    // Every edge of a convex polygon lies inside every other edge's line:
    // the tree is a chain as deep as the polygon has edges.
    PolyPoints  arrPoints;
    TSI32 const iCount = 1000;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        double const dAngle = 2.0 * 3.14159265358979323846 * i / iCount;
        arrPoints.emplace_back(1000.0 * std::cos(dAngle), 1000.0 * std::sin(dAngle));
    }
    gCPolygon2D const Circle = PolyLoop(arrPoints);
    EXPECT_EQ(Circle.GetEdgeCount(), iCount);
    ExpectPolyLocations(Circle, {{0, 0, -1}, {2000, 0, 1}, {1000, 0, 0}, {0, 990, -1}});
    gCPolygon2D Result;
    Circle.Difference(Circle, Result);
    EXPECT_EQ(Result.GetEdgeCount(), 0);
}

TEST(Polygon2D, AHoleCutOutIsALoopOfItsOwn)
{
    gCPolygon2D Ring;
    PolySquare(0, 0, 10, 10).Difference(PolySquare(3, 3, 7, 7), Ring);
    ExpectPolyLocations(Ring, {{5, 5, 1}, {1, 1, -1}, {8, 5, -1}, {3, 5, 0}, {7, 7, 0}, {11, 5, 1}});

    // A square within the hole meets nothing of the ring; one across the
    // hole's side meets the ring in the part outside the hole.
    gCPolygon2D Result;
    Ring.Intersection(PolySquare(4, 4, 6, 6), Result);
    EXPECT_EQ(Result.GetVertexCount(), 0);
    Ring.Intersection(PolySquare(5, 4, 9, 6), Result);
    EXPECT_EQ(PolyEdges(Result),
              (std::set<std::vector<double>>{{7, 4, 9, 4}, {9, 4, 9, 6}, {9, 6, 7, 6}, {7, 6, 7, 4}}));

    // Filling the hole again gives back the whole square.
    Ring.Union(PolySquare(3, 3, 7, 7), Result);
    ExpectPolyLocations(Result, {{5, 5, -1}, {3, 5, -1}, {1, 1, -1}, {10, 5, 0}, {11, 5, 1}});
}
