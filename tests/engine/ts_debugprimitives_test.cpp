/*
 * Checks the line and triangle lists behind the editor's debug shapes, first on shapes built here
 * and then on the class-wide instances. Two helpers reach a shape's vertices and colour through
 * the common base class, so that one loop can cover line and triangle shapes alike. The geometry
 * checks rely on the vertex order inside the lists, two per line and three per triangle. The
 * registry test compares the shared table with the engine's and the game's registries, and the
 * last test builds a small entity tree and draws lines between box centres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "ts_geometrytesting.h"

namespace
{
    // Counts stored vertices, not lines: the star's 6 lines count as 12. A shape of neither kind
    // gives -1, which cannot be mistaken for 0, the valid count of trigger lines without targets.
    TSI32 VertexCount(eCIteratorPrimitive const & a_Primitive)
    {
        if (auto const * pLines = dynamic_cast<eCIteratorPrimitiveLineList const *>(&a_Primitive))
            return pLines->GetLineList().GetCount();
        if (auto const * pTriangles = dynamic_cast<eCIteratorPrimitiveTriangleList const *>(&a_Primitive))
            return pTriangles->GetTriangleList().GetCount();
        return -1;
    }

    // Falls back to 0 for a shape of neither kind. No colour expected in these tests is 0, so such
    // a shape fails the comparison.
    TSU32 ColourOf(eCIteratorPrimitive const & a_Primitive)
    {
        if (auto const * pLines = dynamic_cast<eCIteratorPrimitiveLineList const *>(&a_Primitive))
            return pLines->GetColor();
        if (auto const * pTriangles = dynamic_cast<eCIteratorPrimitiveTriangleList const *>(&a_Primitive))
            return pTriangles->GetColor();
        return 0;
    }
} // namespace

TEST(DebugPrimitives, TheShapesHoldTheirVertexCountsAndColours)
{
    // The ring counts follow from segments + 1 lines per ring and two vertices per line: 24
    // segments give 25 * 2 * 3 = 150, 32 give 33 * 2 * 3 = 198, and a single ring of 32 gives 66.
    struct SCase
    {
        char const *          m_pcClass;
        TSU32                 m_u32Segments;
        TSI32                 m_iVertices;
        eCIteratorPrimitive * m_pPrimitive;
    } const arrCases[] = {
        {"star", 0, 12, new eCPrimitivePointLightCenter(0xFF00FFFF)},
        {"three rings of 24", 24, 150, new eCPrimitivePointLightRadius(24, 0xFF00FFFF)},
        {"three rings of 32", 32, 198, new eCPrimitivePointLightRadius(32, 0xFF00FFFF)},
        {"housing", 0, 36, new eCPrimitiveSpotLight(0xFF00FFFF)},
        {"cone", 0, 32, new eCPrimitiveSpotLightCone(0xFF00FFFF)},
        {"one ring of 32", 32, 66, new eCPrimitiveWeatherZoneRadius(32, 0xFF00FFFF)},
        {"box", 0, 24, new eCPrimitiveWeatherZoneBox(0xFF00FFFF)},
        {"rectangle", 0, 8, new eCPrimitiveWeatherZoneRect(0xFF00FFFF)},
        {"trigger lines before any target", 0, 0, new eCPrimitiveStateGraphLine(0xFF00FFFF)},
        {"arrow", 0, 24, new eCPrimitiveStateGraphArrow(0xFF00FFFF)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcClass);
        // These checks carry on after a failure. An ASSERT would leave the function before the
        // delete and leak this shape and the rest of the table.
        EXPECT_EQ(VertexCount(*Case.m_pPrimitive), Case.m_iVertices);
        EXPECT_EQ(ColourOf(*Case.m_pPrimitive), 0xFF00FFFFu);
        delete Case.m_pPrimitive;
    }
    EXPECT_EQ(eCPrimitiveStateGraphLine().GetColor(), 0xFF00FF00u);
    EXPECT_EQ(eCPrimitiveStateGraphArrow().GetColor(), 0xFF00FF00u);
}

TEST(DebugPrimitives, TheRingsCloseAndTheStarAndHousingHaveTheirSizes)
{
    // Each ring reads p0 p1, p1 p2, ..., p(n) p0.
    eCPrimitivePointLightRadius const Rings(24, 0xFF00FFFF);
    bTValArray<bCVector> const &      arrRings = Rings.GetLineList();
    for (TSI32 r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        // 25 lines of two vertices make 50 per ring, so the rings start at 0, 50 and 100.
        TSI32 const iBase = r * 50;
        EXPECT_EQ(arrRings[iBase + 49], arrRings[iBase]) << "the closing line ends on the first point";
        // Vertex 2j starts line j and vertex 2j - 1 ends line j - 1. With j from 1 to 24 every
        // joint inside the ring is compared, from 2 with 1 up to 48 with 47. The equality is
        // exact, so neighbouring lines must share the very same point.
        for (TSI32 j = 1; j < 25; ++j)
            EXPECT_EQ(arrRings[iBase + 2 * j], arrRings[iBase + 2 * j - 1]);
        for (TSI32 i = 0; i < 50; ++i)
            EXPECT_NEAR(arrRings[iBase + i].GetMagnitude(), 1.0f, 1e-5f);
    }
    // Ring 0 in the y-z plane, ring 1 in x-z, ring 2 in x-y.
    EXPECT_EQ(arrRings[0], bCVector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(arrRings[50], bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(arrRings[100], bCVector(1.0f, 0.0f, 0.0f));
    // Rings 1 and 2 start on the same point, so it takes a later vertex to tell their planes
    // apart: vertex 52 keeps y at 0, vertex 102 keeps z at 0.
    EXPECT_EQ(arrRings[50 + 2].GetY(), 0.0f);
    EXPECT_EQ(arrRings[100 + 2].GetZ(), 0.0f);
    // The 25th line of a ring is about zero long.
    EXPECT_NEAR((arrRings[48] - arrRings[47]).GetMagnitude(), 0.0f, 1e-5f);

    eCPrimitiveWeatherZoneRadius const Circle(32, 0xFF00FFFF);
    for (TSI32 i = 0; i < Circle.GetLineList().GetCount(); ++i)
        EXPECT_EQ(Circle.GetLineList()[i].GetY(), 0.0f);

    eCPrimitivePointLightCenter const Star(0xFF00FFFF);
    for (TSI32 i = 0; i < 12; ++i)
        EXPECT_NEAR(Star.GetLineList()[i].GetMagnitude(), 10.0f, 1e-4f) << i;

    eCPrimitiveSpotLight const Housing(0xFF00FFFF);
    bCBox                      Box;
    Box.Invalidate();
    // Only the 12 body lines, vertices 0 to 23, go into the box. The flaps that follow reach
    // further out and would widen it.
    for (TSI32 i = 0; i < 24; ++i)
        Box.Merge(Housing.GetLineList()[i]);
    EXPECT_EQ(Box.GetMin(), bCVector(-5.0f, -5.0f, -15.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(5.0f, 5.0f, 0.0f));
    // The flaps: lines 12 to 17 reach y = +-13 at z = 5.
    EXPECT_NEAR(Housing.GetLineList()[25].GetY(), 13.0f, 1e-5f);
    EXPECT_EQ(Housing.GetLineList()[25].GetZ(), 5.0f);
    EXPECT_NEAR(Housing.GetLineList()[31].GetY(), -13.0f, 1e-5f);

    // The cone: eight spokes, then the rim from spoke end to spoke end.
    eCPrimitiveSpotLightCone const Cone(0xFF00FFFF);
    EXPECT_EQ(Cone.GetLineList()[0], bCVector(0.0f));
    EXPECT_EQ(Cone.GetLineList()[1], bCVector(1.0f, 0.0f, 1.0f));
    // Spoke k ends at vertex 2k + 1 and the rim starts at vertex 16. The last rim line, vertices
    // 30 and 31, therefore runs from the end of spoke 7 (vertex 15) to the end of spoke 0 (vertex
    // 1) and closes the circle.
    EXPECT_EQ(Cone.GetLineList()[30], Cone.GetLineList()[15]);
    EXPECT_EQ(Cone.GetLineList()[31], Cone.GetLineList()[1]);

    // The arrow: a pyramid with its tip at the origin and a square base 20
    // back. Its base corners are exactly the four (+-5, +-5, -20); every side
    // triangle holds the tip and two neighbouring corners (one shared
    // coordinate), every base triangle the centre and two such corners, and
    // all eight turn the same way seen from outside the solid.
    eCPrimitiveStateGraphArrow const Arrow;
    bTValArray<bCVector> const &     arrArrow = Arrow.GetTriangleList();
    ASSERT_EQ(arrArrow.GetCount(), 24);
    // Both sets gather over all eight triangles and are judged after the loop. Repeats collapse,
    // so 16 corner visits must leave 4 entries and 8 windings just 1.
    std::set<std::pair<TSF32, TSF32>> setCorners;
    std::set<bool>                    setOutwards;
    bCVector const                    vecInside(0.0f, 0.0f, -10.0f);
    for (TSI32 iTriangle = 0; iTriangle < 8; ++iTriangle)
    {
        SCOPED_TRACE(iTriangle);
        bCVector const & P0    = arrArrow[iTriangle * 3];
        bCVector const & P1    = arrArrow[iTriangle * 3 + 1];
        bCVector const & P2    = arrArrow[iTriangle * 3 + 2];
        // Triangles 0 to 3 are the sides and start at the tip; 4 to 7 form the base and start at
        // its centre.
        bCVector const   vecAt = iTriangle < 4 ? bCVector(0.0f) : bCVector(0.0f, 0.0f, -20.0f);
        EXPECT_EQ(P0, vecAt);
        for (bCVector const * pCorner : {&P1, &P2})
        {
            EXPECT_EQ(std::fabs(pCorner->GetX()), 5.0f);
            EXPECT_EQ(std::fabs(pCorner->GetY()), 5.0f);
            EXPECT_EQ(pCorner->GetZ(), -20.0f);
            setCorners.insert({pCorner->GetX(), pCorner->GetY()});
        }
        // A shared coordinate rules out a diagonal such as (5, 5) with (-5, -5). The check after
        // it rules out the same corner twice, which would leave a triangle without area.
        EXPECT_TRUE(P1.GetX() == P2.GetX() || P1.GetY() == P2.GetY()) << "neighbouring corners";
        EXPECT_FALSE(P1.GetX() == P2.GetX() && P1.GetY() == P2.GetY());
        bCVector const vecNormal = bCVector::CrossProduct(P1 - P0, P2 - P0);
        // The solid is convex and vecInside lies within it, so the way from there to a triangle's
        // centroid leads outwards.
        bCVector const vecOut    = (P0 + P1 + P2) * (1.0f / 3.0f) - vecInside;
        // For the side with corners (5, 5) and (-5, 5) the normal is (0, 200, 50) and the way out
        // about (0, 3.3, -3.3), which gives 500; with the corners swapped it is -500. Either sign
        // is accepted as long as all triangles agree.
        TSF32 const    fFacing   = vecNormal.GetDotProduct(vecOut);
        EXPECT_NE(fFacing, 0.0f);
        setOutwards.insert(fFacing > 0.0f);
    }
    EXPECT_EQ(setCorners.size(), 4u);
    EXPECT_EQ(setOutwards.size(), 1u) << "one winding for the whole solid";
}

TEST(DebugPrimitives, TheTableOfClassWideInstancesAndTheEnginesRegistry)
{
    TSI32                                  iCount = 0;
    eSDebugPrimitiveInstance const * const pTable = g_GetDebugPrimitiveTable(iCount);
    // The 20 rows are split further down into 18 for the engine's registry and 2 for the game's,
    // so adding a row changes one of those counts as well.
    ASSERT_EQ(iCount, 20);
    struct SRow
    {
        char const * m_pcOwner;
        char const * m_pcMember;
        TSI32        m_iVertices;
        TSU32        m_u32Colour;
    } const arrRows[] = {
        {"eCPointLight_PS", "ms_CenterPrimitive", 12, 0xFF00FFFF},
        {"eCPointLight_PS", "ms_RadiusPrimitive", 150, 0xFF00FFFF},
        {"eCStaticAmbientLight_PS", "ms_RadiusPrimitive", 150, 0xFF00FF00},
        {"eCStaticPointLight_PS", "ms_CenterPrimitive", 12, 0xFF00FF00},
        {"eCWeatherZone_PS", "ms_CircleInnerRadiusPrimitive", 66, 0xFFFF0000},
        {"eCWeatherZone_PS", "ms_SphereOuterRadiusPrimitive", 198, 0xFF00FF00},
        {"eCWeatherZone_PS", "ms_RectOuterExtendsPrimitive", 8, 0xFF00FF00},
        {"eCWeatherZone_PS", "ms_BoxInnerExtendsPrimitive", 24, 0xFFFF0000},
        {"eCArea_StringProperty_PS", "ms_BoxPrimitive", 24, 0xFFFF0000},
    };
    eCDebugPrimitiveRegistry & Engine = eCDebugPrimitiveRegistry::GetEngineRegistry();
    for (SRow const & Row : arrRows)
    {
        SCOPED_TRACE(std::string(Row.m_pcOwner) + "::" + Row.m_pcMember);
        // Owner and member are both needed: ms_RadiusPrimitive occurs under two owners here, with
        // different colours.
        eCIteratorPrimitive * const pPrimitive = Engine.Find(Row.m_pcOwner, Row.m_pcMember);
        ASSERT_NE(pPrimitive, nullptr);
        EXPECT_EQ(VertexCount(*pPrimitive), Row.m_iVertices);
        EXPECT_EQ(ColourOf(*pPrimitive), Row.m_u32Colour);
    }
    // The engine builds its own owners' rows in table order; the game's
    // state-graph rows wait for the game's registry.
    EXPECT_EQ(Engine.GetCount(), 18);
    EXPECT_EQ(Engine.Find("gCStateGraph_PS", "ms_StateGraphLine"), nullptr);
    // Rows are compared by address. They lie in one table, so rising addresses show that table
    // order was kept.
    for (TSI32 i = 1; i < Engine.GetCount(); ++i)
        EXPECT_LT(&Engine.GetRowAt(i - 1), &Engine.GetRowAt(i));
    eCDebugPrimitiveRegistry const Game("g");
    ASSERT_EQ(Game.GetCount(), 2);
    EXPECT_EQ(ColourOf(*Game.Find("gCStateGraph_PS", "ms_StateGraphArrow")), 0xFF00FF00u);
    EXPECT_EQ(Engine.Find("eCPointLight_PS", "no such member"), nullptr);

    // The owners hold the registry's instances.
    EXPECT_EQ(static_cast<eCIteratorPrimitive *>(&eCPointLight_PS::ms_CenterPrimitive),
              Engine.Find("eCPointLight_PS", "ms_CenterPrimitive"));
    // Find returns a base pointer, so the member's address is cast to the base before comparing.
    // Equal pointers mean one shared object, not two that look alike.
    EXPECT_EQ(static_cast<eCIteratorPrimitive *>(&eCArea_StringProperty_PS::ms_BoxPrimitive),
              Engine.Find("eCArea_StringProperty_PS", "ms_BoxPrimitive"));
    EXPECT_EQ(eCPointLight_PS::ms_Billboard.GetTexture(), bCString("EditorBilboard_PointLight.tga"));
    EXPECT_EQ(pTable[2].m_pcTexture, std::string("EditorBilboard_PointLight.tga"));
}

TEST_F(DynamicTest, TheStateGraphLineRunsFromTheEntityToEachTargetThatResolves)
{
    // Below a root: a root entity has no box of its own.
    eCDynamicEntity * const pRoot = NewEntity("Root");
    eCDynamicEntity * const pFrom = NewEntity("From");
    eCDynamicEntity * const pTo1  = NewEntity("To1");
    eCDynamicEntity * const pTo2  = NewEntity("To2");
    pRoot->AttachChild(pFrom);
    pFrom->AttachChild(pTo1);
    pFrom->AttachChild(pTo2);
    // The children are attached before the test gives up its own references, so their parents keep
    // them. Only the root's reference is left to release at the end.
    pFrom->ReleaseReference();
    pTo1->ReleaseReference();
    pTo2->ReleaseReference();
    // This box has its centre at (1, 1, 1), away from the entity's origin, so a line drawn from
    // the origin would be noticed.
    pFrom->SetLocalNodeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    // The targets' boxes are symmetric about their origins, so their translations are also the
    // expected line ends.
    pTo1->SetLocalMatrix(g_Translation(10, 0, 0));
    pTo1->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
    pTo2->SetLocalMatrix(g_Translation(0, 20, 0));
    pTo2->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));

    eCPrimitiveStateGraphLine Lines;
    bTObjArray<eCEntityProxy> arrTargets;
    Lines.SetupTriggerTargets(pFrom, arrTargets);
    EXPECT_EQ(Lines.GetLineList().GetCount(), 0) << "no target, no line";

    arrTargets.AddNew().SetEntity(pTo1);
    arrTargets.AddNew(); // resolves to nothing
    arrTargets.AddNew().SetEntity(pTo2);
    Lines.SetupTriggerTargets(pFrom, arrTargets);
    // Three targets of which two resolve give 2 * 2 = 4 vertices. The empty one in the middle
    // leaves no gap: the line to To2 follows directly at 2 and 3.
    ASSERT_EQ(Lines.GetLineList().GetCount(), 4);
    EXPECT_EQ(Lines.GetLineList()[0], pFrom->GetWorldNodeBoundary().GetCenter());
    EXPECT_EQ(Lines.GetLineList()[1], bCVector(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(Lines.GetLineList()[2], pFrom->GetWorldNodeBoundary().GetCenter());
    EXPECT_EQ(Lines.GetLineList()[3], bCVector(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(Lines.GetColor(), 0xFF00FF00u) << "the colour stays";
    EXPECT_EQ(Lines.GetLineList()[0], bCVector(1.0f, 1.0f, 1.0f));
    // The proxies let go of To1 and To2 while the tree is still held; the root goes last.
    arrTargets.RemoveAll();
    pRoot->ReleaseReference();
}
