// Navigation paths: the point test with its height band and zone cuts, the
// heights, costs, the points a walk passes, the nearest corridor point, the
// door and the open way past it, other characters' circles, registration
// through the entity with the cached matrix, and the stored form with its
// migrations, the retired zone identifiers and bad stored data.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // Lets a test hold a path as a plain local variable: the constructor runs the set-up calls,
    // and the using declarations make the two reset methods callable from the tests.
    class CNavPath : public gCNavPath_PS
    {
    public:
        // A new path as the class registry makes it.
        CNavPath()
        {
            Create();
            PostInitializeProperties();
        }
        using gCNavPath_PS::GameReset;
        using gCNavPath_PS::Invalidate;
    };

    // Writes both lists straight into the properties, with no entity and no matrix, so the points
    // count as world positions. The two lists may differ in length, and one test uses this to
    // leave a point without a radius.
    void MakeNavPath(gCNavPath_PS & a_Path, std::vector<bCVector> const & a_arrPoints,
                     std::vector<TSF32> const & a_arrRadii)
    {
        a_Path.AccessPoint()  = g_NavList<bCVector>(a_arrPoints);
        a_Path.AccessRadius() = g_NavList<TSF32>(a_arrRadii);
    }

    // Five points along X, 1,000 apart, radius 100.
    void MakeFivePoints(gCNavPath_PS & a_Path)
    {
        MakeNavPath(
            a_Path,
            {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(2000, 0, 0), bCVector(3000, 0, 0), bCVector(4000, 0, 0)},
            {100, 100, 100, 100, 100});
    }
} // namespace

TEST(NavPath, ANewPathItsPropertiesAndItsOwnStoredData)
{
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCNavPath_PS");
    // The cast below is unchecked, so a missing class name must stop the test here and not go on
    // with a null pointer.
    ASSERT_NE(pObject, nullptr);
    gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pObject);
    EXPECT_EQ(pPath->GetPropertySetType(), eEPropertySetType_NavPath);
    EXPECT_EQ(pPath->GetVersion(), 1);
    EXPECT_FALSE(pPath->IsReferencedByTemplate());
    EXPECT_TRUE(pPath->IsEntityListener());
    EXPECT_EQ(pPath->GetPoint().GetCount(), 0);
    EXPECT_EQ(pPath->GetCostFactor(), 1.0f);
    EXPECT_EQ(pPath->GetTopToleranz(), 150.0f);
    EXPECT_EQ(pPath->GetBottomToleranz(), 100.0f);
    EXPECT_FALSE(pPath->GetUnlimitedHeight() || pPath->GetOnlyPlayerAsTarget() || pPath->GetLinkInnerArea() ||
                 pPath->GetLinkInnerTopArea() || pPath->GetLinkInnerBottomArea());
    EXPECT_EQ(pPath->GetNavTestResult().GetValue(), gENavTestResult_Succeeded);
    EXPECT_TRUE(pPath->GetOpenStatus());
    EXPECT_EQ(pPath->GetDoorSegment(), -1);
    EXPECT_EQ(pPath->GetDoorPositionStart(), -1.0f);
    EXPECT_EQ(pPath->GetNetIndex(), 0u);
    EXPECT_EQ(pPath->GetDoorEntity(), nullptr);
    // With no points the answer depends on the argument alone: TSTrue reports the path as illegal,
    // TSFalse lets it pass.
    EXPECT_TRUE(pPath->IsPathIllegal(TSTrue));
    EXPECT_FALSE(pPath->IsPathIllegal(TSFalse));
    EXPECT_FALSE(pPath->Test3DPointOnPath(bCVector(0, 0, 0)));
    EXPECT_EQ(pPath->GetCosts(), 0.0f);

    char const * const               arrNames[] = {"Point",
                                                   "Radius",
                                                   "UnlimitedHeight",
                                                   "OnlyPlayerAsTarget",
                                                   "ZoneAEntityProxy",
                                                   "ZoneBEntityProxy",
                                                   "ZoneAIntersectionMargin1",
                                                   "ZoneAIntersectionMargin2",
                                                   "ZoneAIntersectionCenter",
                                                   "ZoneBIntersectionMargin1",
                                                   "ZoneBIntersectionMargin2",
                                                   "ZoneBIntersectionCenter",
                                                   "CostFactor",
                                                   "TopToleranz",
                                                   "BottomToleranz",
                                                   "LinkInnerArea",
                                                   "LinkInnerTopArea",
                                                   "LinkInnerBottomArea",
                                                   "NavTestResult"};
    bCPropertyObjectTypeBase const & Type       = gCNavPath_PS::GetThisType();
    // An assertion and not an expectation, because the loop below indexes exactly 19 types and
    // would run past the end of a shorter list. The names are compared by index, so a reordered
    // property fails as well as a renamed one.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 19);
    for (TSI32 i = 0; i < 19; ++i)
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrNames[i]);

    // Its own data is the version and the time alone; the whole body reads
    // back.
    bCMemoryStream Data;
    EXPECT_TRUE(pPath->OnWrite(Data));
    // Ten bytes in all: the 16-bit version 43 and a 64-bit time that is still zero, since nothing
    // has been set on this path yet.
    EXPECT_EQ(g_NavContents(Data), CNavBytes().U16(43).U64(0).Get());
    EXPECT_EQ(pPath->GetStoredDataVersion(), 43);
    MakeNavPath(*pPath, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 120});
    pPath->AccessZoneAIntersectionCenter() = bCVector(50, 0, 0);
    pPath->AccessCostFactor()              = 2.5f;
    pPath->AccessLinkInnerTopArea()        = TSTrue;
    bCMemoryStream Stream;
    pPath->Write(Stream);
    // Writing leaves the position at the end of the stream, so without the seek the copy would
    // find nothing to read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    CNavPath Copy;
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    // The second half of loading is called by hand after Read. The checks below need both steps to
    // keep the stored values, as current data must come through without being migrated.
    Copy.OnPostRead();
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    ASSERT_EQ(Copy.GetRadius().GetCount(), 2);
    EXPECT_EQ(Copy.GetRadius()[1], 120.0f);
    EXPECT_EQ(Copy.GetZoneAIntersectionCenter(), bCVector(50, 0, 0));
    EXPECT_EQ(Copy.GetCostFactor(), 2.5f);
    EXPECT_TRUE(Copy.GetLinkInnerTopArea());
    // Gives back the reference that came with the object from QueryNewObject; no entity has taken
    // this path over.
    pPath->ReleaseReference();

    // A live change stamps the time.
    CNavPath Fresh;
    // Writing back the value it already has is enough: the setter stamps the time without
    // comparing old and new.
    Fresh.SetCostFactor(Fresh.GetCostFactor());
    EXPECT_NE(Fresh.GetLastModificationTime().GetDateTime(), 0u);
}

TEST(NavPath, ThePointTestTakesTheCorridorTheHeightBandAndTheZoneCuts)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecPoint;
        int          iFlag; // 0 none, 1 LinkInnerArea, 2 LinkInnerTopArea, 3 LinkInnerBottomArea
        bool         bOnPath;
        // The -1 in the rows off the path is a filler, as the position is compared just for points
        // that lie on it.
        TSF32        fPosition;
    };
    // Y is the height. With both points at height 0 and the default tolerances the band runs from
    // -100 to 150, its top included. Sideways the radius is 100, so Z 50 is inside and Z 150 is
    // not. The top flag lifts the upper limit, the bottom flag the lower one, and the inner flag
    // both. X -50 lies before the segment but in the first point's circle, so its position is held
    // at 0.
    Case const arrCases[] = {
        {"the middle", bCVector(500, 0, 50), 0, true, 0.5f},
        {"beside the corridor", bCVector(500, 0, 150), 0, false, -1.0f},
        {"above the band", bCVector(500, 200, 50), 0, false, -1.0f},
        {"above, with the inner flag", bCVector(500, 200, 50), 1, true, 0.5f},
        {"above, with the top flag", bCVector(500, 200, 50), 2, true, 0.5f},
        {"above, with the bottom flag", bCVector(500, 200, 50), 3, false, -1.0f},
        {"below the band", bCVector(500, -150, 50), 0, false, -1.0f},
        {"below, with the inner flag", bCVector(500, -150, 50), 1, true, 0.5f},
        {"below, with the bottom flag", bCVector(500, -150, 50), 3, true, 0.5f},
        {"below, with the top flag", bCVector(500, -150, 50), 2, false, -1.0f},
        {"the top of the band", bCVector(500, 150, 50), 0, true, 0.5f},
        {"round the first point", bCVector(-50, 0, 0), 0, true, 0.0f},
    };
    for (Case const & Row : arrCases)
    {
        CNavPath Path;
        MakeNavPath(Path, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 100});
        Path.AccessLinkInnerArea()       = Row.iFlag == 1;
        Path.AccessLinkInnerTopArea()    = Row.iFlag == 2;
        Path.AccessLinkInnerBottomArea() = Row.iFlag == 3;
        // Both start at 7, a value no row expects, so a test that succeeds without writing its
        // results is noticed.
        TSI32 iSegment                   = 7;
        TSF32 fPosition                  = 7.0f;
        EXPECT_EQ(bool(Path.Test3DPointOnPath(Row.vecPoint, &iSegment, &fPosition)), Row.bOnPath) << Row.pcWhat;
        if (Row.bOnPath)
        {
            EXPECT_EQ(iSegment, 0) << Row.pcWhat;
            EXPECT_NEAR(fPosition, Row.fPosition, 1e-5f) << Row.pcWhat;
        }
    }

    // A corridor that widens from 100 to 300: 220 allowed at 0.6.
    CNavPath Wide;
    // The reach is interpolated along the segment: 100 + 0.6 * 200 = 220 at X 600, so Z 215 is in
    // and Z 225 is out. At X 500 it is 200, which leaves Z 250 out although it is less than the
    // larger radius.
    MakeNavPath(Wide, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 300});
    TSF32 fPosition = 0.0f;
    EXPECT_TRUE(Wide.Test3DPointOnPath(bCVector(600, 0, 215), nullptr, &fPosition));
    EXPECT_NEAR(fPosition, 0.6f, 1e-5f);
    EXPECT_FALSE(Wide.Test3DPointOnPath(bCVector(600, 0, 225)));
    EXPECT_FALSE(Wide.Test3DPointOnPath(bCVector(500, 0, 250)));

    // Zone A's margin line cuts off what lies on the zone's side of it; zone
    // B's, on the last segment, likewise.
    CNavPath Cut;
    // The radius of 300 keeps every tested point well inside the corridor, so a refusal below can
    // come just from a cut.
    MakeNavPath(Cut, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {300, 300});
    Cut.AccessZoneAIntersectionMargin1() = bCVector(100, 0, -200);
    Cut.AccessZoneAIntersectionMargin2() = bCVector(100, 0, 200);
    EXPECT_TRUE(Cut.Test3DPointOnPath(bCVector(50, 0, 0))) << "no zone A named: no cut";
    // Naming the zone switches the cut on. A random identifier will do, as the margins come from
    // the path's own properties and no zone entity is created here. X 50 is then on the zone's
    // side of the line at X 100, and X 150 beyond it.
    Cut.AccessZoneAEntityProxy().SetEntity(g_NavRandomID());
    EXPECT_FALSE(Cut.Test3DPointOnPath(bCVector(50, 0, 0)));
    EXPECT_TRUE(Cut.Test3DPointOnPath(bCVector(150, 0, 0)));
    // Zone B mirrors this at the far end: its side is the one towards the last point, so X 950 is
    // cut off and X 850 stays.
    Cut.AccessZoneBIntersectionMargin1() = bCVector(900, 0, -200);
    Cut.AccessZoneBIntersectionMargin2() = bCVector(900, 0, 200);
    Cut.AccessZoneBEntityProxy().SetEntity(g_NavRandomID());
    EXPECT_FALSE(Cut.Test3DPointOnPath(bCVector(950, 0, 0)));
    EXPECT_TRUE(Cut.Test3DPointOnPath(bCVector(850, 0, 0)));
    // Two equal margins give no line and so no side to be on. Zone A is still named here, which
    // shows that the equality, and not the missing name, turns the cut off.
    Cut.AccessZoneAIntersectionMargin2() = Cut.GetZoneAIntersectionMargin1();
    EXPECT_TRUE(Cut.Test3DPointOnPath(bCVector(50, 0, 0))) << "equal margins cut nothing";

    // One point: strictly within its radius, segment and position 0.
    CNavPath Single;
    MakeNavPath(Single, {bCVector(0, 0, 0)}, {50});
    TSI32 iSegment = 7;
    // The distance is taken in X and Z: the root of 30² + 30² is about 42.4, below 50. The height
    // of 900 plays no part for a single point, unlike on a segment. A point exactly 50 away is
    // refused.
    EXPECT_TRUE(Single.Test3DPointOnPath(bCVector(30, 900, 30), &iSegment, &fPosition));
    EXPECT_EQ(iSegment, 0);
    EXPECT_EQ(fPosition, 0.0f);
    EXPECT_FALSE(Single.Test3DPointOnPath(bCVector(50, 0, 0)));
    // One point is enough for the point test but not for a legal path.
    EXPECT_TRUE(Single.IsPathIllegal(TSTrue));

    // Radii shorter than the points: the points without a radius are absent.
    CNavPath Short;
    MakeNavPath(Short, {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(2000, 0, 0)}, {100, 100});
    EXPECT_TRUE(Short.Test3DPointOnPath(bCVector(500, 0, 0)));
    EXPECT_FALSE(Short.Test3DPointOnPath(bCVector(1500, 0, 0)));
    bCBox Box;
    Short.GetBoundary(Box, TSFalse);
    // The third point at X 2000 has no radius and does not widen the box. The second gives 1000 +
    // 100 in X, and the height also grows by the radius of 100, not by the top tolerance of 150.
    EXPECT_EQ(Box.GetMax(), bCVector(1100, 100, 100));

    // Both ends of a stretch must lie on the path.
    EXPECT_TRUE(Short.TestStretchOnPath(bCStretch(bCVector(100, 0, 0), bCVector(900, 0, 50))));
    EXPECT_FALSE(Short.TestStretchOnPath(bCStretch(bCVector(100, 0, 0), bCVector(1500, 0, 0))));
}

TEST(NavPath, HeightsAndCosts)
{
    CNavPath Path;
    // The lengths come out even: 300 and 400 make a first segment of 500, the second is 1,000
    // long, and the cost factor of 2 turns the sum of 1,500 into 3,000.
    MakeNavPath(Path, {bCVector(0, 0, 0), bCVector(300, 0, 400), bCVector(300, 0, 1400)}, {100, 100, 100});
    Path.AccessCostFactor() = 2.0f;
    EXPECT_FLOAT_EQ(Path.GetCosts(), 3000.0f);
    // Within one segment: the straight distance, whatever the bend.
    EXPECT_FLOAT_EQ(Path.GetCosts(bCVector(150, 0, 200), bCVector(100, 0, 100)),
                    2.0f * std::sqrt(50.0f * 50.0f + 100.0f * 100.0f));
    // Across segments: to the bend and on.
    EXPECT_FLOAT_EQ(Path.GetCosts(bCVector(150, 0, 200), bCVector(300, 0, 900)), 2.0f * (250.0f + 500.0f));
    EXPECT_FLOAT_EQ(Path.GetCosts(bCVector(300, 0, 900), bCVector(150, 0, 200)), 2.0f * (250.0f + 500.0f));
    CNavPath Lone;
    MakeNavPath(Lone, {bCVector(0, 0, 0)}, {100});
    // With a single point there is no segment to follow, so the cost is the straight distance of
    // 50 times the default factor of 1.
    EXPECT_FLOAT_EQ(Lone.GetCosts(bCVector(0, 0, 0), bCVector(30, 0, 40)), 50.0f);

    // The band of the whole path: 10 above the highest point's top.
    CNavPath Band;
    MakeNavPath(Band, {bCVector(0, -20, 0), bCVector(500, 40, 0)}, {100, 100});
    Band.AccessLinkInnerTopArea() = TSTrue;
    // The top is the highest point plus the top tolerance, 40 + 150 = 190. The bottom is the
    // lowest point less the bottom tolerance, -20 - 100 = -120. The two may come from different
    // points, as they do here.
    EXPECT_FLOAT_EQ(Band.GetPathTopHeight(), 190.0f);
    EXPECT_FLOAT_EQ(Band.GetPathBottomHeight(), -120.0f);
    // Both start opposite to what the first call must report, so a flag left unwritten fails the
    // checks.
    TSBool bInBand = TSTrue, bPriority = TSFalse;
    // The difference is signed: 200 - 190 = 10 above the band, -125 + 120 = -5 below it, and 0
    // inside. The priority flag follows the link flag for the place found: top above, bottom
    // below, inner within. With just the top flag set, only the first of the three calls reports
    // it.
    EXPECT_FLOAT_EQ(Band.CalcAbsHeightDiffFlagAndPrioFlag(bCVector(0, 200, 0), bInBand, bPriority), 10.0f);
    EXPECT_FALSE(bInBand);
    EXPECT_TRUE(bPriority);
    EXPECT_FLOAT_EQ(Band.CalcAbsHeightDiffFlagAndPrioFlag(bCVector(0, -125, 0), bInBand, bPriority), -5.0f);
    EXPECT_FALSE(bPriority) << "the bottom flag";
    EXPECT_FLOAT_EQ(Band.CalcAbsHeightDiffFlagAndPrioFlag(bCVector(0, 0, 0), bInBand, bPriority), 0.0f);
    EXPECT_TRUE(bInBand);
    EXPECT_FALSE(bPriority) << "the inner flag";
    CNavPath Few;
    // A path without points has no heights, and the call reports this as a result instead of
    // failing.
    EXPECT_EQ(Few.CalcPathHeights(), bEResult_False);
}

TEST(NavPath, TheWalkPassesThePointsBetweenItsSegments)
{
    CNavPath Path;
    MakeFivePoints(Path);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecFrom, vecTo;
        TSI32        iFirst, iLast;
    };
    // The two indexes name the points the walk passes, in walking order. From X 500 in segment 0
    // to X 3500 in segment 3 it passes points 1, 2 and 3, and backwards 3 down to 1. Both -1 means
    // a direct walk. X 1050 is in segment 1 but also in the circle of point 1, so it shares a
    // segment with X 1500 and needs no bend. A start off the path comes in at point 0, and the way
    // back ends there.
    Case const arrCases[] = {
        {"forwards", bCVector(500, 0, 0), bCVector(3500, 0, 0), 1, 3},
        {"backwards", bCVector(3500, 0, 0), bCVector(500, 0, 0), 3, 1},
        {"one segment", bCVector(200, 0, 0), bCVector(800, 0, 0), -1, -1},
        {"the start also in the next segment", bCVector(1050, 0, 0), bCVector(1500, 0, 0), -1, -1},
        {"the goal also in the next segment", bCVector(1500, 0, 0), bCVector(1050, 0, 0), -1, -1},
        {"entering from outside", bCVector(500, 0, 5000), bCVector(2500, 0, 0), 0, 2},
        {"leaving to outside", bCVector(2500, 0, 0), bCVector(500, 0, 5000), 2, 0},
    };
    for (Case const & Row : arrCases)
    {
        bCMatrix matWorld;
        // Neither index is 9 in any row, so an output left untouched shows up, above all where -1
        // is expected.
        TSI32    iFirst = 9, iLast = 9;
        EXPECT_TRUE(Path.UseNavigationPath(Row.vecFrom, Row.vecTo, matWorld, iFirst, iLast));
        EXPECT_EQ(iFirst, Row.iFirst) << Row.pcWhat;
        EXPECT_EQ(iLast, Row.iLast) << Row.pcWhat;
    }

    // The "nearest" corridor point: each segment's foot pushed out towards
    // the point by the reach there less one; of the segments the one of the
    // smallest reach wins, not the nearest (kept as it stands: nothing walks
    // by it).
    CNavPath Narrow;
    MakeNavPath(Narrow, {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(1000, 0, 1000)}, {100, 50, 100});
    // Segment 0 has its foot at X 500 and a reach of 75 - 1 = 74; segment 1 has its foot at Z 400
    // and a reach of 50 + 0.4 * 50 - 1 = 69. The smaller reach wins although its foot is 500 away
    // and the other's 400, and 1000 - 69 gives 931.
    bCVector const vecNearest = Narrow.CalcNearestPathPoint(bCVector(500, 0, 400));
    EXPECT_NEAR(vecNearest.GetX(), 931.0f, 1e-3f) << "segment 1, reach 69 at 0.4";
    EXPECT_NEAR(vecNearest.GetZ(), 400.0f, 1e-3f);
    CNavPath Straight;
    MakeNavPath(Straight, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 50});
    // The radius halfway is 75, less one is 74, and the push goes towards the point, here along
    // negative Z.
    bCVector const vecFoot = Straight.CalcNearestPathPoint(bCVector(500, 0, -400));
    EXPECT_NEAR(vecFoot.GetX(), 500.0f, 1e-3f);
    EXPECT_NEAR(vecFoot.GetZ(), -74.0f, 1e-3f);
    CNavPath Single;
    MakeNavPath(Single, {bCVector(0, 0, 0)}, {50});
    EXPECT_NEAR(Single.CalcNearestPathPoint(bCVector(0, 0, 300)).GetZ(), 49.0f, 1e-4f);
    EXPECT_NEAR(Single.CalcNearestPathPoint(bCVector(0, 0, 0)).GetX(), 49.0f, 1e-4f) << "a zero direction is X";
    CNavPath Empty;
    // Without points there is nothing to be near to, so the caller gets its own point back.
    EXPECT_EQ(Empty.CalcNearestPathPoint(bCVector(3, 4, 5)), bCVector(3, 4, 5));
}

TEST(NavPath, AClosedDoorBlocksTheWayAcrossItsPlace)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pDoor = new eCDynamicEntity;
    pDoor->Create();
    CNavPath Path;
    MakeFivePoints(Path);
    // The door's place is turned into a segment and a position in this call, so the points must be
    // set first. X 2500 is halfway along segment 2. Start and end are equal, as the door is held
    // as a single place on the path.
    Path.SetDoorEntity(pDoor, bCVector(2500, 0, 0));
    EXPECT_EQ(Path.GetDoorEntity(), pDoor);
    EXPECT_EQ(Path.GetDoorSegment(), 2);
    EXPECT_NEAR(Path.GetDoorPositionStart(), 0.5f, 1e-5f);
    EXPECT_EQ(Path.GetDoorPositionEnd(), Path.GetDoorPositionStart());
    // Naming a door does not block anything by itself; the way is cut while the status is closed.
    Path.SetOpenStatus(TSFalse);
    struct Case
    {
        char const * pcWhat;
        TSF32        fFirst, fSecond;
        bool         bOpen;
    };
    // The door sits at 0.5 of segment 2, and the way is blocked when the two points lie on
    // opposite sides of it. X 2200 and 2700 are at 0.2 and 0.7 of the same segment and so are
    // parted; 2200 and 2400 are both before it. X 9000 is beyond the last circle, and a point
    // without a segment cannot be placed on either side, so the way counts as open.
    Case const arrCases[] = {
        {"segments 1 and 3", 1500, 3500, false},
        {"0.2 and 0.4 of the door's segment", 2200, 2400, true},
        {"0.2 and 0.7 of the door's segment", 2200, 2700, false},
        {"0.7 and segment 3", 2700, 3500, true},
        {"segment 1 and 0.3", 1500, 2300, true},
        {"segments 0 and 1", 500, 1500, true},
        {"one point off the path", 1500, 9000, true},
    };
    for (Case const & Row : arrCases)
        EXPECT_EQ(bool(Path.HasOpenWay(bCVector(Row.fFirst, 0, 0), bCVector(Row.fSecond, 0, 0))), Row.bOpen)
            << Row.pcWhat;
    Path.SetOpenStatus(TSTrue);
    EXPECT_TRUE(Path.HasOpenWay(bCVector(1500, 0, 0), bCVector(3500, 0, 0)));

    // A door placed off the path has no segment: the way stays open.
    Path.SetOpenStatus(TSFalse);
    // Z 900 is far outside the radius of 100. Placing the door again replaces the old segment with
    // -1 and does not keep the one found before.
    Path.SetDoorEntity(pDoor, bCVector(2500, 0, 900));
    EXPECT_EQ(Path.GetDoorSegment(), -1);
    EXPECT_EQ(Path.GetDoorPositionEnd(), -1.0f);
    EXPECT_TRUE(Path.HasOpenWay(bCVector(1500, 0, 0), bCVector(3500, 0, 0)));

    // A reset forgets the door and opens the path; the heights and the net
    // index stay.
    Path.SetDoorEntity(pDoor, bCVector(2500, 0, 0));
    // A value other than the default of 0, so the checks can tell the reset, which keeps it, from
    // Invalidate, which clears it.
    Path.SetNetIndex(4);
    Path.CalcPathHeights();
    Path.GameReset();
    EXPECT_EQ(Path.GetDoorEntity(), nullptr);
    EXPECT_TRUE(Path.GetOpenStatus());
    EXPECT_EQ(Path.GetDoorSegment(), -1);
    EXPECT_EQ(Path.GetNetIndex(), 4u);
    Path.Invalidate();
    EXPECT_EQ(Path.GetNetIndex(), 0u);
    // The path outlives the door in this scope; the reset above has already made it drop its
    // pointer.
    pDoor->Destroy();
    pDoor->ReleaseReference();
}

TEST(NavPath, OtherCharactersCirclesOnThePathAndTheirRegistration)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // Builds a character entity at the given X and returns its circle. The entity keeps the circle
    // alive once it is added, so the local reference is given back at once. The entity's own
    // reference stays open until the loop at the end of the test, which finds the entity through
    // the circle.
    auto Character = [](TSF32 a_fX, TSF32 a_fRadius)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetWorldMatrix(g_NavTranslation(a_fX, 0, 0));
        gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
        pCircle->SetRadius(a_fRadius);
        // An expectation, since the fatal assertions of the test library return without a value
        // and cannot stand in a lambda that returns one.
        EXPECT_TRUE(pEntity->AddPropertySet(pCircle));
        pCircle->ReleaseReference();
        return pCircle;
    };
    gCDynamicCollisionCircle_PS * const pOwn   = Character(0, 50);
    gCDynamicCollisionCircle_PS * const pOther = Character(200, 100);
    CNavPath                            Path;
    // A null circle is accepted as nothing to do, both ways. This differs from a circle that is
    // already registered or was never registered, which gives bEResult_False.
    EXPECT_EQ(Path.RegisterDCCPS(nullptr), bEResult_Ok);
    EXPECT_EQ(Path.DeregisterDCCPS(nullptr), bEResult_Ok);
    EXPECT_EQ(Path.DeregisterDCCPS(pOther), bEResult_False) << "never registered";
    EXPECT_EQ(Path.RegisterDCCPS(pOwn), bEResult_Ok);
    EXPECT_EQ(Path.RegisterDCCPS(pOther), bEResult_Ok);
    EXPECT_EQ(Path.RegisterDCCPS(pOther), bEResult_False);
    EXPECT_EQ(Path.GetDCCPSs().GetCount(), 2);
    // The circles may not overlap, so the limit is the sum of both radii, 100 + 50 = 150. From X
    // 60 the other character is 140 away and in the way; from X 40 it is 160 away and clear. The
    // entity passed in is left out of the test: both points are near its own circle at 0, which
    // would otherwise block them.
    EXPECT_FALSE(Path.TestPointAgainstDCCs(bCVector(60, 0, 0), *pOwn->GetEntity()));
    EXPECT_TRUE(Path.TestPointAgainstDCCs(bCVector(40, 0, 0), *pOwn->GetEntity()));
    EXPECT_EQ(Path.DeregisterDCCPS(pOther), bEResult_Ok);
    // The same X 60 is free once the other circle is gone, which shows that it alone was in the
    // way.
    EXPECT_TRUE(Path.TestPointAgainstDCCs(bCVector(60, 0, 0), *pOwn->GetEntity()));
    for (gCDynamicCollisionCircle_PS * pCircle : {pOwn, pOther})
    {
        eCEntity * const pEntity = pCircle->GetEntity();
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
}

TEST(NavPath, RegistersThroughItsEntityAndKeepsTheMatrixOfThatMomentInTheGame)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // The same steps run in both modes, and each round must leave the admin's list empty, since
    // the next one asserts a count of exactly one.
    for (gCTestGameApp::EMode enuMode : {gCTestGameApp::EMode::Edit, gCTestGameApp::EMode::Game})
    {
        Game.App().SetMode(enuMode);
        bool const              bEditor = enuMode == gCTestGameApp::EMode::Edit;
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetWorldMatrix(g_NavTranslation(1000, 0, 0));
        gCNavPath_PS * const pPath = new gCNavPath_PS;
        MakeNavPath(*pPath, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 100});
        ASSERT_TRUE(pEntity->AddPropertySet(pPath));
        pPath->ReleaseReference();
        ASSERT_EQ(pAdmin->GetNavigationMap().GetNavPathPSList().GetCount(), 1);
        // The points are relative to the owner: world X 1500 less the entity's 1000 is 500, the
        // middle of the segment.
        EXPECT_TRUE(pPath->Test3DPointOnPath(bCVector(1500, 0, 50)));
        pEntity->SetWorldMatrix(g_NavTranslation(5000, 0, 0));
        // After the move, X 5500 is the middle by the new matrix and X 1500 by the old one. The
        // editor follows the entity, while the game goes on with the matrix cached at
        // registration, so exactly one of the two points is on the path in each mode.
        EXPECT_EQ(bool(pPath->Test3DPointOnPath(bCVector(5500, 0, 50))), bEditor);
        EXPECT_EQ(bool(pPath->Test3DPointOnPath(bCVector(1500, 0, 50))), !bEditor);
        // The goto of a character walking on it, and of one planning across
        // it, ends when it leaves; a character on another path goes on.
        gCNavigation_PS * const pWalker  = new gCNavigation_PS;
        gCNavigation_PS * const pPlanner = new gCNavigation_PS;
        gCNavigation_PS * const pOther   = new gCNavigation_PS;
        CNavPath                Other;
        for (gCNavigation_PS * pNavigation : {pWalker, pPlanner, pOther})
        {
            ASSERT_EQ(pAdmin->RegisterNavigationPS(pNavigation), bEResult_Ok);
            pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
            // Set away from -1 so that the reset can be seen.
            pNavigation->SetLastNegZoneStake(3);
        }
        // The walker holds the path just as the one it walks on, the planner just as the second
        // entry of its list. Each way of holding it is tested alone, and the whole list must be
        // searched, not merely its first entry.
        pWalker->SetNavigationPath(pPath);
        pPlanner->AccessCurrentNavPath().Add(&Other);
        pPlanner->AccessCurrentNavPath().Add(pPath);
        pOther->SetNavigationPath(&Other);
        pOther->AccessCurrentNavPath().Add(&Other);
        // Keeps the path alive while the entity lets go of it; the matching release comes at the
        // end of the round.
        pPath->AddReference();
        ASSERT_TRUE(pEntity->RemovePropertySet(pPath));
        EXPECT_EQ(pAdmin->GetNavigationMap().GetNavPathPSList().GetCount(), 0);
        for (gCNavigation_PS * pNavigation : {pWalker, pPlanner})
        {
            EXPECT_EQ(pNavigation->GetNavigationPath(), nullptr);
            EXPECT_EQ(pNavigation->GetCurrentNavPath().GetCount(), 0);
            EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoReset);
            EXPECT_EQ(pNavigation->GetLastNegZoneStake(), -1);
        }
        EXPECT_EQ(pOther->GetNavigationPath(), &Other);
        EXPECT_EQ(pOther->GetCurrentNavPath().GetCount(), 1);
        EXPECT_EQ(pOther->GetGotoStatus(), gEGotoStatus_GotoRunning);
        for (gCNavigation_PS * pNavigation : {pWalker, pPlanner, pOther})
        {
            // Each one leaves the admin's list before its reference is given back, so the admin is
            // not left with a pointer to a released object.
            EXPECT_EQ(pAdmin->DeregisterNavigationPS(pNavigation), bEResult_Ok);
            pNavigation->ReleaseReference();
        }
        pPath->ReleaseReference();
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }

    // An owner scaled to nothing has nothing on its path.
    eCDynamicEntity * const pFlat = new eCDynamicEntity;
    pFlat->Create();
    bCMatrix matFlat;
    matFlat.SetIdentity();
    // A zero X axis makes the matrix singular, so world points cannot be brought back into the
    // path's space. Even the path's own first point must then be refused.
    matFlat.AccessXAxis() = bCVector(0, 0, 0);
    pFlat->SetWorldMatrix(matFlat);
    gCNavPath_PS * const pPath = new gCNavPath_PS;
    MakeNavPath(*pPath, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 100});
    ASSERT_TRUE(pFlat->AddPropertySet(pPath));
    pPath->ReleaseReference();
    EXPECT_FALSE(pPath->Test3DPointOnPath(bCVector(0, 0, 0)));
    pFlat->Destroy();
    pFlat->ReleaseReference();
}

TEST(NavPath, ReadingOlderDataMigratesByVersion)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // Two different identifiers, so the zone found after the read tells whether it came from the
    // retired property or from the stored proxy.
    bCPropertyID const RetiredA = g_NavRandomID();
    bCPropertyID const StoredA  = g_NavRandomID();
    struct Case
    {
        TSU16 u16Version;
        bool  bLegacy;    // three old arrays follow the version
        bool  bTime;      // a time follows
        bool  bRetired;   // the body carried "ZoneAEntityID"
        int   iZone;      // 0 empty, 1 the retired one, 2 the stored proxy kept
        bool  bOldBand;   // tolerances and flags reset
        bool  bOldCost;   // cost 1 and OnlyPlayerAsTarget false
        bool  bOldPlayer; // OnlyPlayerAsTarget false only
    };
    // Up to version 40 the zone comes from the retired property, and version 39, read without one,
    // ends up empty although a proxy was set. From 41 on the proxy stands even when a retired
    // value was seen. The resets end one after another: the band at 38, the cost at 42, the player
    // flag at 43. The time is present from 40 on.
    Case const arrCases[] = {
        {36, true, false, true, 1, true, true, true},    {37, false, false, true, 1, true, true, true},
        {38, false, false, true, 1, false, true, true},  {39, false, false, false, 0, false, true, true},
        {40, false, true, true, 1, false, true, true},   {41, false, true, true, 2, false, true, true},
        {42, false, true, false, 2, false, false, true}, {43, false, true, false, 2, false, false, false},
    };
    for (Case const & Row : arrCases)
    {
        CNavPath Path;
        // What an earlier read left is forgotten when this one begins.
        {
            bCMemoryStream Earlier;
            Earlier << RetiredA;
            Earlier.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_TRUE(Path.HandleDeprecatedProperty("ZoneAEntityID", "bCPropertyID", Earlier));
            bCMemoryStream Empty;
            Path.Read(Empty);
        }
        // Set directly, these stand for a loaded body, and each value differs from its default so
        // that a reset shows. Three points keep the rule for short paths of two points out of this
        // table.
        MakeNavPath(Path, {bCVector(0, 0, 0), bCVector(3000, 900, 0), bCVector(6000, 0, 0)}, {100, 100, 100});
        Path.AccessZoneAEntityProxy().SetEntity(StoredA);
        Path.AccessTopToleranz()        = 999.0f;
        Path.AccessLinkInnerArea()      = TSTrue;
        Path.AccessCostFactor()         = 3.0f;
        Path.AccessOnlyPlayerAsTarget() = TSTrue;
        if (Row.bRetired)
        {
            bCMemoryStream Value;
            Value << RetiredA;
            Value.Seek(0, bEStreamSeekMode_Begin);
            EXPECT_TRUE(Path.HandleDeprecatedProperty("ZoneAEntityID", "bCPropertyID", Value));
        }
        CNavBytes Bytes;
        Bytes.U16(Row.u16Version);
        if (Row.bLegacy)
            Bytes.U8(1)
                .U32(2)
                .Vec(1, 2, 3)
                .Vec(4000, 5, 6)
                .U8(1)
                .U32(2)
                .F32(70)
                .F32(80)
                .U8(1)
                .U32(3)
                .F32(1)
                .F32(2)
                .F32(3);
        if (Row.bTime)
            Bytes.U64(g_u64NavTestTime);
        bCMemoryStream Stream;
        g_NavFill(Stream, Bytes.Get());
        ASSERT_TRUE(Path.OnRead(Stream)) << Row.u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Row.u16Version;
        Path.OnPostRead();
        // It gives the version that was read, not the current 43, even after the migration has
        // run.
        EXPECT_EQ(Path.GetStoredDataVersion(), Row.u16Version);
        ASSERT_EQ(Path.GetPoint().GetCount(), Row.bLegacy ? 2 : 3) << Row.u16Version;
        EXPECT_EQ(Path.GetRadius()[1], Row.bLegacy ? 80.0f : 100.0f) << Row.u16Version;
        EXPECT_EQ(Path.GetLastModificationTime().GetDateTime(), Row.bTime ? g_u64NavTestTime : 0u) << Row.u16Version;
        bCPropertyID const & Zone = Path.GetZoneAEntityProxy().GetEntityID();
        if (Row.iZone == 0)
            EXPECT_FALSE(Zone.IsValid()) << Row.u16Version;
        else
            EXPECT_EQ(Zone, Row.iZone == 1 ? RetiredA : StoredA) << Row.u16Version;
        EXPECT_FALSE(Path.GetZoneBEntityProxy().IsEntityIDValid()) << Row.u16Version;
        EXPECT_EQ(Path.GetTopToleranz(), Row.bOldBand ? 150.0f : 999.0f) << Row.u16Version;
        EXPECT_EQ(bool(Path.GetLinkInnerArea()), !Row.bOldBand) << Row.u16Version;
        EXPECT_EQ(Path.GetCostFactor(), Row.bOldCost ? 1.0f : 3.0f) << Row.u16Version;
        EXPECT_EQ(bool(Path.GetOnlyPlayerAsTarget()), !Row.bOldPlayer) << Row.u16Version;
    }

    // Below 39 a short flat path of two points becomes narrow, and either
    // way its band is reset; unlimited paths keep theirs.
    struct SNarrow
    {
        char const * pcWhat;
        TSF32        fRise, fRun;
        bool         bUnlimited;
        TSF32        fRadius, fTop;
    };
    // Just the first row is both low and short enough, and its radii drop from 100 to 20. The
    // second row fails on the rise alone and the third on the run alone, so they keep 100, but
    // their top tolerance still goes from 999 to 150. The rows place the limits between 150 and
    // 250 up and between 700 and 900 along.
    SNarrow const arrNarrow[] = {
        {"150 up, 700 along", 150, 700, false, 20, 150},
        {"250 up", 250, 700, false, 100, 150},
        {"900 along", 0, 900, false, 100, 150},
        {"unlimited", 150, 700, true, 100, 999},
    };
    for (SNarrow const & Row : arrNarrow)
    {
        CNavPath Path;
        MakeNavPath(Path, {bCVector(0, 0, 0), bCVector(Row.fRun, Row.fRise, 0)}, {100, 100});
        Path.AccessUnlimitedHeight() = Row.bUnlimited;
        Path.AccessTopToleranz()     = 999.0f;
        bCMemoryStream Stream;
        // Version 38 carries neither the old arrays nor a time, so these two bytes are complete
        // data. The table above shows that it keeps the band of a path with three points, so a
        // reset here comes from the rule for two points.
        g_NavFill(Stream, CNavBytes().U16(38).Get());
        ASSERT_TRUE(Path.OnRead(Stream)) << Row.pcWhat;
        Path.OnPostRead();
        EXPECT_EQ(Path.GetRadius()[0], Row.fRadius) << Row.pcWhat;
        EXPECT_EQ(Path.GetRadius()[1], Row.fRadius) << Row.pcWhat;
        EXPECT_EQ(Path.GetTopToleranz(), Row.fTop) << Row.pcWhat;
    }

    CNavPath       Other;
    bCMemoryStream Value;
    Value << RetiredA;
    Value.Seek(0, bEStreamSeekMode_Begin);
    // The value itself is well formed; it is the unknown name that makes the path decline the
    // property.
    EXPECT_FALSE(Other.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Value));
}

TEST(NavPath, BadStoredDataFailsTheReadWithoutAllocatingOrChangingThePoints)
{
    struct Case
    {
        char const * pcWhat;
        std::string  strBytes;
    };
    // Counts are checked against the bytes that are left: five radii need 20 bytes and four are
    // there. The row above the cap supplies all 65,537 * 4 bytes, so it is refused for its count
    // and not for a lack of data. The last row has four bytes where the time needs eight.
    Case const arrCases[] = {
        {"empty", ""},
        {"four billion points", CNavBytes().U16(36).U8(1).U32(0xFFFFFFFFu).Get()},
        {"more radii than bytes", CNavBytes().U16(36).U8(1).U32(1).Vec(1, 1, 1).U8(1).U32(5).F32(1).Get()},
        {"the third array missing", CNavBytes().U16(36).U8(1).U32(1).Vec(1, 1, 1).U8(1).U32(1).F32(1).Get()},
        {"a third array above the cap",
         CNavBytes().U16(36).U8(1).U32(0).U8(1).U32(0).U8(1).U32(65537).Bytes(std::string(65537 * 4, '\0')).Get()},
        {"a time cut short", CNavBytes().U16(43).U32(1).Get()},
    };
    for (Case const & Row : arrCases)
    {
        CNavPath Path;
        MakeNavPath(Path, {bCVector(0, 0, 0), bCVector(1000, 0, 0)}, {100, 100});
        bCMemoryStream Stream;
        g_NavFill(Stream, Row.strBytes);
        EXPECT_FALSE(Path.OnRead(Stream)) << Row.pcWhat;
        // The return value alone is not enough: the stream must be marked as failed too, so that
        // code which looks just at the stream notices.
        EXPECT_TRUE(Stream.IsFailed()) << Row.pcWhat;
        // Two rows hold a complete array of one point before the fault. The count stays at 2 just
        // because nothing is stored until all of the arrays have been read.
        EXPECT_EQ(Path.GetPoint().GetCount(), 2) << Row.pcWhat;
        EXPECT_EQ(Path.GetRadius().GetCount(), 2) << Row.pcWhat;
    }
}

TEST(NavPath, AGotoThatEndsLetsGoOfItsPathsAndClearsTheSwitchesAsAsked)
{
    // The two low bits of the counter give the four combinations: 0 is neither, 1 the zones, 2 the
    // obstacle, 3 both.
    for (int iCase = 0; iCase < 4; ++iCase)
    {
        bool const                             bZones    = (iCase & 1) != 0;
        bool const                             bObstacle = (iCase & 2) != 0;
        gCNavigation_PS * const                pNav      = new gCNavigation_PS;
        gCNavigation_PS::gSObstacleEvadeSwitch Switch;
        Switch.m_ObstacleID = g_NavRandomID();
        Switch.m_bSwitch    = true;
        // Both switches start on with the same content, so a difference after the reset can come
        // just from its arguments.
        pNav->SetObstacleEvadeSwitch(Switch);
        pNav->SetNPCEvadeSwitch(Switch);
        pNav->SetLastObstacleID(Switch.m_ObstacleID);
        pNav->SetIsOnDestination(TSTrue);
        CNavPath Path;
        pNav->SetNavigationPath(&Path);
        pNav->AccessCurrentNavPath().Add(&Path);
        pNav->Reset(TSFalse, bZones, bObstacle);
        EXPECT_EQ(pNav->GetGotoStatus(), gEGotoStatus_GotoReset) << iCase;
        EXPECT_EQ(pNav->GetNavigationPath(), nullptr) << iCase;
        EXPECT_EQ(pNav->GetCurrentNavPath().GetCount(), 0) << iCase;
        EXPECT_EQ(pNav->GetPreferredPathPSObject(), nullptr) << iCase;
        EXPECT_FALSE(pNav->GetLastObstacleID().IsValid()) << iCase;
        EXPECT_FALSE(pNav->GetIsOnDestination()) << iCase;
        // Each switch obeys its own argument: the obstacle switch goes off with the last one, the
        // NPC switch with the one for the zones. In case 1 the NPC switch is off and the obstacle
        // switch still on. The paths, the last obstacle and the destination flag above are cleared
        // in all four cases.
        EXPECT_EQ(pNav->GetObstacleEvadeSwitch().m_bSwitch, !bObstacle) << iCase;
        EXPECT_EQ(pNav->GetNPCEvadeSwitch().m_bSwitch, !bZones) << iCase;
        pNav->ReleaseReference();
    }
}
