// Negative zones: the run-time record (point test with its bounding circle
// and boundary answers, stake update, legality, the stretch test with its
// entry and exit crossings, the evasion and the stake it leaves out), and the
// component (world point test, the record it builds, the stored form with
// its migrations and the retired zone identifier, and a record that leaves
// every zone before it is deleted).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "ts_gametesting.h"

namespace
{
    // Opens the evasion's steps and the winding sums to the tests.
    class CHole : public gCNegZone_PSObj
    {
    public:
        using gCNegZone_PSObj::GetAngleSums;
    };

    class CNegZone : public gCNegZone_PS
    {
    public:
        using gCNegZone_PS::GetAngleSums;
    };

    // Turns a braced list into the engine's array type and keeps the order, because the stake
    // index decides which edge is which in the tests below.
    bTValArray<bCVector> Stakes(std::vector<bCVector> const & a_arrStakes)
    {
        bTValArray<bCVector> arrResult;
        for (bCVector const & vecStake : a_arrStakes)
            arrResult.Add(vecStake);
        return arrResult;
    }

    // Edge i runs from stake i to stake i + 1, and the closing edge from stake 3 back to stake 0.
    // So edge 0 lies on z = 0, edge 1 on x = 100, edge 2 on z = 100 and the closing edge on x = 0.
    // The expected entry, exit and evasion stakes depend on this order.
    std::vector<bCVector> const g_arrSquare = {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100),
                                               bCVector(0, 0, 100)};

    // A record of the square with its bounding circle from the stakes.
    void MakeSquare(gCNegZone_PSObj & a_Hole, std::vector<bCVector> const & a_arrStakes = g_arrSquare)
    {
        // The stakes must be set first, since the update derives the circle and the winding from
        // them. For the default square it gives the centre (50, 50) and a radius of about 70.71.
        a_Hole.SetWorldPoint(Stakes(a_arrStakes));
        a_Hole.OnStakesChanged();
    }

    // Takes two x/z pairs and puts both ends at height 0, the plane of the square's stakes.
    bCStretch Stretch(TSF32 a_fX0, TSF32 a_fZ0, TSF32 a_fX1, TSF32 a_fZ1)
    {
        return bCStretch(bCVector(a_fX0, 0.0f, a_fZ0), bCVector(a_fX1, 0.0f, a_fZ1));
    }

    // Little-endian bytes, field by field.
    class CBytes
    {
    public:
        CBytes & U8(TSU8 a_u8Value)
        {
            m_strBytes.push_back(static_cast<char>(a_u8Value));
            return *this;
        }
        // The low byte goes first, so the version 39 becomes 27 00 in hex. The wider writers split
        // their value in the same way, low half first, and all of them end in U8.
        CBytes & U16(TSU16 a_u16Value) { return U8(a_u16Value & 0xFF).U8(a_u16Value >> 8); }
        CBytes & U32(TSU32 a_u32Value) { return U16(a_u32Value & 0xFFFF).U16(a_u32Value >> 16); }
        CBytes & U64(TSU64 a_u64Value) { return U32(a_u64Value & 0xFFFFFFFFu).U32(a_u64Value >> 32); }
        CBytes & F32(TSF32 a_fValue)
        {
            // Copies the bit pattern of the float; a plain conversion would turn 1.5 into the
            // integer 1.
            TSU32 u32Bits = 0;
            std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
            return U32(u32Bits);
        }
        CBytes &            Vec(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) { return F32(a_fX).F32(a_fY).F32(a_fZ); }
        std::string const & Get() const { return m_strBytes; }

    private:
        std::string m_strBytes;
    };

    void Fill(bCMemoryStream & a_Stream, std::string const & a_strBytes)
    {
        a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        // Writing leaves the position behind the last byte, so without this step a following read
        // would find nothing.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    std::string Contents(bCMemoryStream & a_Stream)
    {
        // The string gets its full size before the read, because Read fills existing memory and
        // does not grow the string. The stream's position is moved, so a caller that wants to read
        // on must seek again.
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matResult;
        // The identity comes first so that the axes are unit vectors; only then is the translation
        // row replaced.
        matResult.SetIdentity();
        matResult.AccessTranslation() = bCVector(a_fX, a_fY, a_fZ);
        return matResult;
    }

    bCPropertyID RandomID()
    {
        bCPropertyID ID;
        // EXPECT is needed here because the ASSERT macros of GoogleTest return without a value and
        // so do not compile in a function that returns one.
        EXPECT_TRUE(ID.CreateRandom());
        return ID;
    }

    // Not zero, because an unset modification time reads 0 and the tests must tell the two apart.
    // Its eight bytes all differ, so a wrong byte order would show.
    TSU64 const g_u64Time = 0x01D9ABCD12345678ull;
} // namespace

TEST(NegZoneObject, PointTestOfTheSquareWithItsBoundaryAnswers)
{
    CHole Hole;
    MakeSquare(Hole);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecPoint;
        bool         bBorderTrue;
        bool         bBorderFalse;
    };
    // The flag matters only on part of the boundary. Points on edges 0 and 1 count as inside with
    // either value, while the closing edge, the first stake and the last stake count only when the
    // flag is true. Height plays no part, as the point 900 above the centre shows.
    Case const arrCases[] = {
        {"centre", bCVector(50, 0, 50), true, true},     {"centre, high above", bCVector(50, 900, 50), true, true},
        {"outside", bCVector(150, 0, 50), false, false}, {"on edge 0", bCVector(50, 0, 0), true, true},
        {"on edge 1", bCVector(100, 0, 50), true, true}, {"on the closing edge", bCVector(0, 0, 50), true, false},
        {"first stake", bCVector(0, 0, 0), true, false}, {"last stake", bCVector(0, 0, 100), true, false},
    };
    for (Case const & Row : arrCases)
    {
        EXPECT_EQ(bool(Hole.Test3DPointInZone(Row.vecPoint, TSTrue)), Row.bBorderTrue) << Row.pcWhat;
        EXPECT_EQ(bool(Hole.Test3DPointInZone(Row.vecPoint, TSFalse)), Row.bBorderFalse) << Row.pcWhat;
        // Within the bounding circle the record's own point test agrees.
        EXPECT_EQ(bool(Hole.TestPoint(Row.vecPoint, TSFalse)), !Row.bBorderFalse) << Row.pcWhat;
    }

    // The bounding circle decides first: a record whose circle was left
    // elsewhere holds no point, whatever its stakes say.
    CHole Moved;
    // The circle is moved after the update, which would otherwise put it back at (50, 50). The
    // centre of the square is then about 7000 units from the circle's centre with a radius of only
    // 70.71.
    MakeSquare(Moved);
    Moved.SetWorldRadiusOffset(bCVector(5000, 0, 5000));
    // Test3DPointInZone goes by the stakes alone and still answers true, while IntersectsPoint
    // asks the circle first. TestPoint has the opposite sense: true means that the point is clear
    // of the hole.
    EXPECT_TRUE(Moved.Test3DPointInZone(bCVector(50, 0, 50), TSFalse));
    EXPECT_FALSE(Moved.IntersectsPoint(bCVector(50, 0, 50), TSFalse));
    EXPECT_TRUE(Moved.TestPoint(bCVector(50, 0, 50), TSFalse));

    // Two circles are compared. The centres lie 200 - 50 = 150 apart, so an area of radius 80
    // reaches the hole (70.71 + 80 = 150.71) and one of 79 does not (149.71). In the third call
    // the centres differ only by 200 in height, which is more than 70.71 + 100.
    EXPECT_TRUE(Hole.IntersectsArea(bCVector(50, 0, 200), 80.0f));
    EXPECT_FALSE(Hole.IntersectsArea(bCVector(50, 0, 200), 79.0f));
    EXPECT_FALSE(Hole.IntersectsArea(bCVector(50, 200, 50), 100.0f)) << "the area test is 3D";
}

TEST(NegZoneObject, HolesWithoutStakesOrWithNaNStakesHoldNothing)
{
    CHole Empty;
    // An update without stakes must cope with having nothing to average: the radius comes out as 0
    // rather than NaN.
    Empty.OnStakesChanged();
    EXPECT_FALSE(Empty.Test3DPointInZone(bCVector(0, 0, 0), TSTrue));
    EXPECT_TRUE(Empty.TestPoint(bCVector(0, 0, 0), TSTrue));
    EXPECT_FLOAT_EQ(Empty.GetRadius(), 0.0f);

    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    CHole       Broken;
    // Only stake 1 is broken, yet the whole hole must hold nothing. With an x of 100 in that
    // stake, the point (60, 30) would lie inside the triangle and the stretch along z = 30 would
    // cross it.
    Broken.SetWorldPoint(Stakes({bCVector(0, 0, 0), bCVector(fNaN, 0, 0), bCVector(100, 0, 100)}));
    EXPECT_FALSE(Broken.Test3DPointInZone(bCVector(60, 0, 30), TSTrue));
    TSF32 fDistance = -1.0f;
    EXPECT_FALSE(Broken.IntersectsStretch(Stretch(-50, 30, 150, 30), fDistance, nullptr, TSFalse));
}

TEST(NegZoneObject, StakeUpdateAndLegality)
{
    CHole Square;
    MakeSquare(Square);
    // The centre is the middle of the square and the radius is its distance to a corner: the root
    // of 50 * 50 + 50 * 50, about 70.7107.
    EXPECT_FLOAT_EQ(Square.GetWorldRadiusOffset().GetX(), 50.0f);
    EXPECT_FLOAT_EQ(Square.GetWorldRadiusOffset().GetZ(), 50.0f);
    EXPECT_NEAR(Square.GetRadius(), 70.7107f, 1e-3f);
    EXPECT_TRUE(Square.GetZoneIsCCW());
    EXPECT_FALSE(Square.IsZoneIllegal());

    CHole Reversed;
    // The reverse iterators give the stakes in the order 3, 2, 1, 0: the same shape and circle,
    // but the opposite winding.
    MakeSquare(Reversed, {g_arrSquare.rbegin(), g_arrSquare.rend()});
    EXPECT_FALSE(Reversed.GetZoneIsCCW());

    // Two stakes: no winding (the stored one stays), never illegal.
    CHole Two;
    // Set before the update so that the check below can tell a kept value from one the update
    // would have written.
    Two.SetZoneIsCCW(TSTrue);
    MakeSquare(Two, {bCVector(0, 0, 0), bCVector(10, 0, 0)});
    EXPECT_TRUE(Two.GetZoneIsCCW());
    EXPECT_FALSE(Two.IsZoneIllegal());
    // With fewer than three stakes there is no polygon to sum angles over, so the call reports
    // bEResult_False. The legality test above does not treat that as illegal.
    TSF32 fFirst = -1.0f, fSecond = -1.0f;
    EXPECT_EQ(Two.GetAngleSums(fFirst, fSecond), bEResult_False);

    CHole BowTie;
    // Stakes 1 and 2 are swapped against a proper outline, so the edge from (0, 0) to (100, 100)
    // crosses the edge from (100, 0) to (0, 100) at (50, 50). An outline that crosses itself is
    // illegal.
    MakeSquare(BowTie, {bCVector(0, 0, 0), bCVector(100, 0, 100), bCVector(100, 0, 0), bCVector(0, 0, 100)});
    EXPECT_TRUE(BowTie.IsZoneIllegal());
}

TEST(NegZoneObject, StretchThroughTheSquareEntersOnTheClosingEdgeAndLeavesOnEdgeOne)
{
    CHole Hole;
    MakeSquare(Hole);
    TSF32 fDistance = -1.0f;
    // The last argument chooses the mode: true accepts the first hit, false asks for a way in and
    // out again. The stretch is 200 long and meets x = 0 after 50 units and x = 100 after 150,
    // which gives the parameters 50 / 200 = 0.25 and 150 / 200 = 0.75.
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, nullptr, TSTrue));
    EXPECT_FLOAT_EQ(fDistance, 50.0f);
    EXPECT_FLOAT_EQ(Hole.GetEntryParameter(), 0.25f);
    EXPECT_EQ(Hole.GetEntryStakeA(), 3);
    EXPECT_EQ(Hole.GetEntryStakeB(), 0);
    EXPECT_FLOAT_EQ(Hole.GetExitParameter(), 0.75f);
    EXPECT_EQ(Hole.GetExitStakeA(), 1);
    EXPECT_EQ(Hole.GetExitStakeB(), 2);

    // Reset so that the distance left by the previous call cannot satisfy the check.
    fDistance = -1.0f;
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, nullptr, TSFalse));
    EXPECT_FLOAT_EQ(fDistance, 50.0f);
    // TestStretch answers the opposite question: true means that the way is free.
    EXPECT_FALSE(Hole.TestStretch(Stretch(-50, 50, 150, 50)));

    // The same hole wound the other way still takes the entry.
    CHole Reversed;
    MakeSquare(Reversed, {g_arrSquare.rbegin(), g_arrSquare.rend()});
    fDistance = -1.0f;
    EXPECT_TRUE(Reversed.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, nullptr, TSFalse));
    EXPECT_FLOAT_EQ(fDistance, 50.0f);

    struct Case
    {
        char const * pcWhat;
        bCStretch    Way;
    };
    // Each way must be free in both modes. The second ends at x = -10, ten units before the
    // closing edge, although its line would go on through the hole. The third has length zero, so
    // it gives no direction to work with.
    Case const arrFree[] = {
        {"beside the hole", Stretch(-50, 150, 150, 150)},
        {"stopping short of it", Stretch(-50, 50, -10, 50)},
        {"a point, no direction", Stretch(-50, 50, -50, 50)},
        {"far away (the bounding circle)", Stretch(5000, 50, 6000, 50)},
    };
    for (Case const & Row : arrFree)
    {
        EXPECT_TRUE(Hole.TestStretch(Row.Way)) << Row.pcWhat;
        fDistance = -1.0f;
        EXPECT_FALSE(Hole.IntersectsStretch(Row.Way, fDistance, nullptr, TSFalse)) << Row.pcWhat;
        EXPECT_FALSE(Hole.IntersectsStretch(Row.Way, fDistance, nullptr, TSTrue)) << Row.pcWhat;
    }
}

TEST(NegZoneObject, AChordOfOneUnitOrLessCountsOnlyForTheFirstHit)
{
    // The stretch clips the corner at stake 1: in at x 99.5, out at z 0.5.
    CHole Hole;
    MakeSquare(Hole);
    // The direction is (2, 2). The stretch crosses z = 0 at x = 99.5 and x = 100 at z = 0.5, so
    // the chord inside is the root of 0.5 * 0.5 + 0.5 * 0.5, about 0.707, and thus below one unit.
    // From the start to the entry it is the same 0.707, which is the distance expected below.
    bCStretch const Clip      = Stretch(99.0f, -0.5f, 101.0f, 1.5f);
    TSF32           fDistance = -1.0f;
    EXPECT_FALSE(Hole.IntersectsStretch(Clip, fDistance, nullptr, TSFalse));
    EXPECT_TRUE(Hole.IntersectsStretch(Clip, fDistance, nullptr, TSTrue));
    EXPECT_NEAR(fDistance, std::sqrt(0.5f), 1e-3f);
}

TEST(NegZoneObject, EvasionRoundAHoleBetweenStartAndTargetTakesTheWidestStakeAndLeavesItOutNextTime)
{
    gCNavigation_PS * const pNavigation = new gCNavigation_PS;
    CHole                   Hole;
    MakeSquare(Hole);
    bCPropertyID const HoleID = RandomID();
    // The record needs its entity's identifier, because the character's last obstacle is matched
    // against it further down.
    Hole.SetEntityID(HoleID);
    TSF32 fDistance = 0.0f;
    // The stretch test has to come before the evasion: it stores the crossings and the navigation
    // pointer in the record, and Get3DEvade works from them. Because a navigation is given, the
    // evasion also notes there which stake it chose.
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, pNavigation, TSFalse));
    EXPECT_EQ(Hole.GetNavigation(), pNavigation);
    // Stakes 0 and 3 are equally wide; the positive side (stake 3) wins.
    bCVector const vecEvade = Hole.Get3DEvade();
    EXPECT_FLOAT_EQ(vecEvade.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(vecEvade.GetZ(), 100.0f);
    EXPECT_EQ(pNavigation->GetLastNegZoneStake(), 3);
    // GetEvade gives the same point in two dimensions, so its Y holds the world z.
    EXPECT_FLOAT_EQ(Hole.GetEvade().GetY(), 100.0f);

    // While the hole is the character's last obstacle, stake 3 is left out:
    // stake 2 is now the widest on that side and beats stake 0.
    pNavigation->SetLastObstacleID(HoleID);
    // The stretch is tested again, as a moving character would do, before the next evasion is
    // asked for. The stake to leave out is the one noted in the navigation by the first evasion,
    // here 3.
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, pNavigation, TSFalse));
    bCVector2 const vecNext = Hole.GetEvade();
    EXPECT_FLOAT_EQ(vecNext.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(vecNext.GetY(), 100.0f);
    EXPECT_EQ(pNavigation->GetLastNegZoneStake(), 2);
    pNavigation->ReleaseReference();
}

TEST(NegZoneObject, EvasionTowardsATargetInsideTheHoleHeadsForAStakeOfTheEntryEdge)
{
    // The target lies inside the hole: one crossing, both entry and exit.
    // The full test finds no way in and out (no crossing); the first hit
    // does, and the way round leads to a stake of the entry edge that can be
    // reached without entering the hole.
    CHole Hole;
    MakeSquare(Hole);
    TSF32 fDistance = 0.0f;
    // The way ends at (50, 40) inside the square and crosses only the closing edge, 50 units from
    // the start.
    EXPECT_FALSE(Hole.IntersectsStretch(Stretch(-50, 40, 50, 40), fDistance, nullptr, TSFalse));
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 40, 50, 40), fDistance, nullptr, TSTrue));
    EXPECT_FLOAT_EQ(fDistance, 50.0f);
    bCVector const vecEvade = Hole.Get3DEvade();
    // Both ends of the entry edge x = 0 are accepted, since the test asks for a reachable stake
    // and not for a particular one.
    bool const     bStake0  = vecEvade.GetX() == 0.0f && vecEvade.GetZ() == 0.0f;
    bool const     bStake3  = vecEvade.GetX() == 0.0f && vecEvade.GetZ() == 100.0f;
    EXPECT_TRUE(bStake0 || bStake3) << vecEvade.GetX() << ", " << vecEvade.GetZ();
    bCVector const vecStart(-50, 0, 40);
    bCVector       vecBack = vecStart - vecEvade;
    // The end is drawn back half a unit towards the start, so that the free way is not judged at a
    // point on the boundary itself. For stake 0 the vector (-50, 40) is about 64.03 long and
    // shrinks to (-0.39, 0.31), which lies outside the hole.
    vecBack                = vecBack * (0.5f / std::sqrt(vecBack.GetSquareMagnitude()));
    EXPECT_TRUE(Hole.TestStretch(bCStretch(vecStart, vecEvade + vecBack)));
}

TEST(NegZoneObject, EvasionWithoutAStretchTestOfTheseStakesKeepsItsPoint)
{
    CHole Hole;
    MakeSquare(Hole);
    TSF32 fDistance = 0.0f;
    ASSERT_TRUE(Hole.IntersectsStretch(Stretch(-50, 50, 150, 50), fDistance, nullptr, TSFalse));
    bCVector const vecFirst = Hole.Get3DEvade();
    // The stakes change after the test: the side values no longer fit.
    Hole.SetWorldPoint(Stakes({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(50, 0, 100)}));
    // The last test ran on four stakes and there are now three. The evasion therefore returns its
    // previous point, and a new stretch test is needed before it can choose among the new stakes.
    bCVector const vecAfter = Hole.Get3DEvade();
    EXPECT_FLOAT_EQ(vecAfter.GetX(), vecFirst.GetX());
    EXPECT_FLOAT_EQ(vecAfter.GetZ(), vecFirst.GetZ());

    // A fresh record never tested answers its initial point.
    CHole Fresh;
    MakeSquare(Fresh);
    EXPECT_FLOAT_EQ(Fresh.GetEvade().GetX(), 0.0f);
    EXPECT_FLOAT_EQ(Fresh.GetEvade().GetY(), 0.0f);
}

TEST(NegZone, ComponentPointTestStakeUpdateAndClassFacts)
{
    // This component belongs to no entity, so its stakes are taken as world coordinates just as
    // they stand.
    CNegZone Zone;
    Zone.AccessPoint() = Stakes(g_arrSquare);
    // The point tests run before OnStakesChanged on purpose: the component's test needs only the
    // stakes, not the radius or its offset.
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(50, 0, 50), TSFalse));
    EXPECT_FALSE(Zone.Test3DPointInZone(bCVector(150, 0, 50), TSTrue));
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(0, 0, 0), TSTrue));
    EXPECT_FALSE(Zone.Test3DPointInZone(bCVector(0, 0, 0), TSFalse));
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(100, 0, 50), TSFalse));
    Zone.OnStakesChanged();
    EXPECT_FLOAT_EQ(Zone.GetRadiusOffset().GetX(), 50.0f);
    EXPECT_FLOAT_EQ(Zone.GetRadiusOffset().GetZ(), 50.0f);
    EXPECT_NEAR(Zone.GetRadius(), 70.7107f, 1e-3f);
    EXPECT_TRUE(Zone.GetZoneIsCCW());
    EXPECT_FALSE(Zone.IsZoneIllegal(TSTrue));

    CNegZone Two;
    Two.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(10, 0, 0)});
    // The flag decides whether too few stakes count as illegal. An outline that crosses itself, as
    // below, is illegal even when the flag is false.
    EXPECT_TRUE(Two.IsZoneIllegal(TSTrue));
    EXPECT_FALSE(Two.IsZoneIllegal(TSFalse));
    CNegZone BowTie;
    BowTie.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(100, 0, 100), bCVector(100, 0, 0), bCVector(0, 0, 100)});
    EXPECT_TRUE(BowTie.IsZoneIllegal(TSFalse));

    CNegZone Empty;
    Empty.OnStakesChanged();
    EXPECT_FALSE(Empty.Test3DPointInZone(bCVector(0, 0, 0), TSTrue));
    EXPECT_FLOAT_EQ(Empty.GetRadius(), 0.0f);

    EXPECT_EQ(Zone.GetPropertySetType(), eEPropertySetType_NegZone);
    // This is the version of the class; the version of the stored data is a separate number, 39 in
    // the tests further down.
    EXPECT_EQ(Zone.GetVersion(), 1);
    EXPECT_FALSE(Zone.IsReferencedByTemplate());
    EXPECT_TRUE(Zone.IsEntityListener());
    // There is no record until CreatePSObject builds one.
    EXPECT_EQ(Zone.GetPSObject(), nullptr);
    EXPECT_EQ(gCNegZone_PS::GetThisType().GetClassName(), bCString("gCNegZone_PS"));
    // The object is made by its class name and arrives with a reference that the caller must
    // release, as happens at the end of the test.
    bCObjectBase * const pMade = bCPropertyObjectTypeBase::QueryNewObject("gCNegZone_PS");
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(static_cast<gCNegZone_PS *>(pMade)->GetNavTestResult().GetValue(), gENavTestResult_Succeeded);
    pMade->ReleaseReference();
}

TEST(NegZone, ATranslatedHoleTestsInWorldSpaceAndBuildsItsRecordThere)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCPropertyID const HoleID = RandomID();
    pEntity->SetID(HoleID);
    pEntity->SetWorldMatrix(Translation(1000.0f, 0.0f, 0.0f));
    gCNegZone_PS * const pHole = new gCNegZone_PS;
    pHole->AccessPoint()       = Stakes(g_arrSquare);
    pHole->OnStakesChanged();
    bCPropertyID const ZoneID = RandomID();
    pHole->AccessZoneEntityProxy().SetEntity(ZoneID);
    pHole->AccessNavTestResult() = gENavTestResult_NegZoneOutOfNavZone;
    ASSERT_TRUE(pEntity->AddPropertySet(pHole));
    // The entity holds its own reference from here on, so pHole stays valid until the entity lets
    // it go.
    pHole->ReleaseReference();
    // The stakes remain local and the entity adds 1000 in x: the world point 1050 matches the
    // local 50, while the world point 50 would be the local -950.
    EXPECT_TRUE(pHole->Test3DPointInZone(bCVector(1050, 0, 50), TSFalse));
    EXPECT_FALSE(pHole->Test3DPointInZone(bCVector(50, 0, 50), TSTrue));
    // The entity moves: the next test follows without any cached matrix.
    pEntity->SetWorldMatrix(Translation(2000.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pHole->Test3DPointInZone(bCVector(2050, 0, 50), TSFalse));
    pEntity->SetWorldMatrix(Translation(1000.0f, 0.0f, 0.0f));

    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // Adding the component to the entity was enough to list it in the navigation map; nothing here
    // registers it by hand.
    ASSERT_EQ(pAdmin->GetNavigationMap().GetNegZonePSList().GetCount(), 1);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetNegZonePSList()[0], pHole);

    // Building the record carries the stakes and the circle's centre into world space with the
    // entity's present matrix, and takes over the identifiers and the test result. The record is a
    // snapshot, so a later move needs another call.
    pHole->CreatePSObject();
    gCNegZone_PSObj const * const pRecord = pHole->GetPSObject();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetEntityID(), HoleID);
    ASSERT_EQ(pRecord->GetWorldPoint().GetCount(), 4);
    TSF32 const arrX[] = {1000.0f, 1100.0f, 1100.0f, 1000.0f};
    TSF32 const arrZ[] = {0.0f, 0.0f, 100.0f, 100.0f};
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(pRecord->GetWorldPoint()[i].GetX(), arrX[i]) << i;
        EXPECT_FLOAT_EQ(pRecord->GetWorldPoint()[i].GetZ(), arrZ[i]) << i;
    }
    EXPECT_FLOAT_EQ(pRecord->GetWorldRadiusOffset().GetX(), 1050.0f);
    EXPECT_FLOAT_EQ(pRecord->GetWorldRadiusOffset().GetZ(), 50.0f);
    EXPECT_NEAR(pRecord->GetRadius(), 70.7107f, 1e-3f);
    EXPECT_TRUE(pRecord->GetZoneIsCCW());
    EXPECT_EQ(pRecord->GetNavZoneEntityID(), ZoneID);
    EXPECT_EQ(pRecord->GetNavTestResult(), gENavTestResult_NegZoneOutOfNavZone);

    // A scaled entity keeps the radius as the component holds it.
    bCMatrix matScaled      = Translation(1000.0f, 0.0f, 0.0f);
    // Only the x and z axes are doubled, so stake 2 goes from x = 100 to 1000 + 2 * 100 = 1200.
    matScaled.AccessXAxis() = bCVector(2, 0, 0);
    matScaled.AccessZAxis() = bCVector(0, 0, 2);
    pEntity->SetWorldMatrix(matScaled);
    // This replaces the earlier record, so pRecord must not be used after this point and the new
    // one is fetched again.
    pHole->CreatePSObject();
    EXPECT_NEAR(pHole->GetPSObject()->GetRadius(), 70.7107f, 1e-3f);
    EXPECT_FLOAT_EQ(pHole->GetPSObject()->GetWorldPoint()[2].GetX(), 1200.0f);

    pEntity->Destroy();
    pEntity->ReleaseReference();
}

TEST(NegZone, ARecordLeavesEveryZoneBeforeItIsDeleted)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    eCDynamicEntity * const pZoneEntity = new eCDynamicEntity;
    pZoneEntity->Create();
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    // A zone of 1000 by 1000 around the origin, so the hole from 0 to 100 lies well inside it.
    pZone->AccessPoint() =
        Stakes({bCVector(-500, 0, -500), bCVector(500, 0, -500), bCVector(500, 0, 500), bCVector(-500, 0, 500)});
    ASSERT_TRUE(pZoneEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();

    eCDynamicEntity * const pHoleEntity = new eCDynamicEntity;
    pHoleEntity->Create();
    gCNegZone_PS * const pHole = new gCNegZone_PS;
    pHole->AccessPoint()       = Stakes(g_arrSquare);
    pHole->OnStakesChanged();
    ASSERT_TRUE(pHoleEntity->AddPropertySet(pHole));
    pHole->ReleaseReference();

    // As the compiler does: build the record and list it with its zone.
    pHole->CreatePSObject();
    ASSERT_EQ(pZone->RegisterNegZonePSObject(pHole->GetPSObject()), bEResult_Ok);
    // The "against" tests answer true when the way or point is clear of the holes, while
    // Test3DPointInInternalNegZone answers true when a hole contains the point. The point (300,
    // 300) is in the zone but clear of the hole.
    EXPECT_FALSE(pZone->TestPointAgainstNegZones(bCVector(50, 0, 50), TSFalse));
    EXPECT_TRUE(pZone->Test3DPointInInternalNegZone(bCVector(50, 0, 50)));
    EXPECT_FALSE(pZone->TestStretchAgainstNegZones(Stretch(-50, 50, 150, 50)));
    EXPECT_TRUE(pZone->TestPointAgainstNegZones(bCVector(300, 0, 300), TSFalse));

    // A second compilation: the first record leaves the zone before it goes.
    pHole->CreatePSObject();
    // The new record is not listed in place of the old one, so the zone has none until it is
    // registered again.
    EXPECT_EQ(pZone->GetNegZonePSObjects().GetCount(), 0);
    ASSERT_EQ(pZone->RegisterNegZonePSObject(pHole->GetPSObject()), bEResult_Ok);

    // The hole's entity lets it go in a running game: it leaves the map, its
    // record leaves the zone, and the zone's tests no longer reach it.
    pHole->AddReference();
    ASSERT_TRUE(pHoleEntity->RemovePropertySet(pHole));
    EXPECT_EQ(pHole->GetPSObject(), nullptr);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetNegZonePSList().GetCount(), 0);
    EXPECT_EQ(pZone->GetNegZonePSObjects().GetCount(), 0);
    // A record still listed here would make the zone call into a deleted object. With the list
    // empty, the hole's centre counts as free.
    EXPECT_TRUE(pZone->TestPointAgainstNegZones(bCVector(50, 0, 50), TSFalse));
    EXPECT_FALSE(pZone->Test3DPointInInternalNegZone(bCVector(50, 0, 50)));
    pHole->ReleaseReference();

    pHoleEntity->Destroy();
    pHoleEntity->ReleaseReference();
    pZoneEntity->Destroy();
    pZoneEntity->ReleaseReference();
}

TEST(NegZone, WritesItsVersionAndTimeOnly)
{
    CNegZone       Zone;
    bCMemoryStream Source;
    Fill(Source, CBytes().U16(39).U64(g_u64Time).Get());
    ASSERT_TRUE(Zone.OnRead(Source));
    EXPECT_EQ(Zone.GetLastModificationTime().GetDateTime(), g_u64Time);
    bCMemoryStream Stream;
    EXPECT_TRUE(Zone.OnWrite(Stream));
    // The time comes out as it was read, so writing does not stamp a new one. The whole output is
    // ten bytes: two for the version and eight for the time.
    EXPECT_EQ(Contents(Stream), CBytes().U16(39).U64(g_u64Time).Get());

    // Setters mark the modification time, also for an unchanged value.
    CNegZone Fresh;
    EXPECT_EQ(Fresh.GetLastModificationTime().GetDateTime(), 0u);
    Fresh.SetRadius(Fresh.GetRadius());
    EXPECT_NE(Fresh.GetLastModificationTime().GetDateTime(), 0u);
}

TEST(NegZone, ReadingOlderDataMigratesByVersionAndTheRetiredZoneIdentifierBelongsToItsOwnRead)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    // Two different identifiers, so each row can show whether the zone came from the retired
    // property or from the proxy already present.
    bCPropertyID const RetiredID = RandomID();
    bCPropertyID const StoredID  = RandomID();
    struct Case
    {
        TSU16 u16Version;
        bool  bLegacyStakes;
        bool  bTime;
        bool  bRetired; // the body carried "ZoneEntityID"
        int   iZone;    // 0 empty, 1 the retired one, 2 the stored proxy kept
    };
    // Version 36 carries the stakes in this part of the data, and the time is there from 38 on.
    // Below 39 the zone is taken from the retired identifier and is empty when none was handed
    // over; at 39 the proxy keeps its value even if a retired identifier turns up. The second row
    // of version 38 also proves that the earlier identifier is gone.
    Case const arrCases[] = {
        {36, true, false, true, 1},  {37, false, false, true, 1}, {38, false, true, true, 1},
        {38, false, true, false, 0}, {39, false, true, true, 2},  {39, false, true, false, 2},
    };
    for (Case const & Row : arrCases)
    {
        CNegZone Zone;
        Zone.AccessPoint() = Stakes(g_arrSquare);
        Zone.AccessZoneEntityProxy().SetEntity(StoredID);
        // An earlier object's read must not leave its identifier here.
        {
            bCMemoryStream Earlier;
            Earlier << RetiredID;
            Earlier.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_TRUE(Zone.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Earlier));
        }
        bCMemoryStream Empty;
        Zone.Read(Empty); // a read begins (and fails): the identifier goes
        // Proxy and stakes are set again so that the checks do not depend on what the failed read
        // did to them.
        Zone.AccessZoneEntityProxy().SetEntity(StoredID);
        Zone.AccessPoint() = Stakes(g_arrSquare);
        if (Row.bRetired)
        {
            bCMemoryStream Value;
            Value << RetiredID;
            Value.Seek(0, bEStreamSeekMode_Begin);
            // The identifier has to be handed over before OnRead, which uses it up during the
            // migration.
            EXPECT_TRUE(Zone.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Value));
        }
        CBytes Bytes;
        Bytes.U16(Row.u16Version);
        // The old form is one byte, a count and then twelve bytes for each stake. For two stakes
        // the data has 2 + 1 + 4 + 24 = 31 bytes with the version.
        if (Row.bLegacyStakes)
            Bytes.U8(0).U32(2).Vec(1, 2, 3).Vec(4, 5, 6);
        if (Row.bTime)
            Bytes.U64(g_u64Time);
        bCMemoryStream Stream;
        Fill(Stream, Bytes.Get());
        ASSERT_TRUE(Zone.OnRead(Stream)) << Row.u16Version;
        // Nothing may be left over: a migration that skipped or misread a field would shift
        // whatever follows in a larger stream.
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Row.u16Version;
        // The two old stakes replace the four set above and are not added to them; the later
        // versions leave the four untouched here.
        EXPECT_EQ(Zone.GetPoint().GetCount(), Row.bLegacyStakes ? 2 : 4) << Row.u16Version;
        EXPECT_EQ(Zone.GetLastModificationTime().GetDateTime(), Row.bTime ? g_u64Time : 0u) << Row.u16Version;
        bCPropertyID const & Zone_ = Zone.GetZoneEntityProxy().GetEntityID();
        switch (Row.iZone)
        {
        case 0:
            EXPECT_FALSE(Zone_.IsValid()) << Row.u16Version;
            break;
        case 1:
            EXPECT_EQ(Zone_, RetiredID) << Row.u16Version;
            break;
        default:
            EXPECT_EQ(Zone_, StoredID) << Row.u16Version;
            break;
        }
    }
    CNegZone       Other;
    bCMemoryStream Value;
    Value << RetiredID;
    Value.Seek(0, bEStreamSeekMode_Begin);
    // An unknown name is refused, so the caller can tell that nobody has taken the value.
    EXPECT_FALSE(Other.HandleDeprecatedProperty("SomethingElse", "bCPropertyID", Value));
}

TEST(NegZone, BadStoredDataFailsTheReadWithoutAllocatingOrChangingTheStakes)
{
    struct Case
    {
        char const * pcWhat;
        std::string  strBytes;
    };
    Case const arrCases[] = {
        {"empty", ""},
        {"half a version", CBytes().U8(39).Get()},
        {"a count of four billion stakes", CBytes().U16(36).U8(0).U32(0xFFFFFFFFu).Get()},
        {"a count above the cap with bytes enough for it",
         []
         {
             // All 65537 * 12 = 786444 bytes are really there, so a check against the remaining
             // size would let this count pass and only the cap can refuse it. The case before it
             // is the reverse: a huge count with no bytes behind it.
             CBytes Bytes;
             Bytes.U16(36).U8(0).U32(65537);
             for (int i = 0; i < 65537; ++i)
                 Bytes.Vec(0, 0, 0);
             return Bytes.Get();
         }()},
        {"three stakes announced, two given", CBytes().U16(36).U8(0).U32(3).Vec(1, 1, 1).Vec(2, 2, 2).Get()},
        {"a time cut short", CBytes().U16(39).U32(1234).Get()},
    };
    for (Case const & Row : arrCases)
    {
        CNegZone Zone;
        // Four stakes as a marker. If stakes were stored while they are read, the case with three
        // announced and two given would leave a different count.
        Zone.AccessPoint() = Stakes(g_arrSquare);
        bCMemoryStream Stream;
        Fill(Stream, Row.strBytes);
        EXPECT_FALSE(Zone.OnRead(Stream)) << Row.pcWhat;
        // The stream must be marked as failed too, so that a caller reading on from it also
        // notices.
        EXPECT_TRUE(Stream.IsFailed()) << Row.pcWhat;
        EXPECT_EQ(Zone.GetPoint().GetCount(), 4) << Row.pcWhat;
    }
}

TEST(NegZone, AWholeStoredBodyReadsBackIntoAnEqualHole)
{
    CNegZone Source;
    Source.AccessPoint()         = Stakes(g_arrSquare);
    // Deliberately not the square's real radius of 70.71: the copy must show the stored value,
    // which a recalculation after reading would replace.
    Source.AccessRadius()        = 12.5f;
    Source.AccessZoneIsCCW()     = TSTrue;
    Source.AccessNavTestResult() = gENavTestResult_NegZoneIllegalBuild;
    bCMemoryStream Stream;
    Source.Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    CNegZone Copy;
    // bEDoNotOverwriteMethod_True is the result of a successful read here.
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    ASSERT_EQ(Copy.GetPoint().GetCount(), 4);
    EXPECT_FLOAT_EQ(Copy.GetPoint()[2].GetZ(), 100.0f);
    EXPECT_FLOAT_EQ(Copy.GetRadius(), 12.5f);
    EXPECT_TRUE(Copy.GetZoneIsCCW());
    EXPECT_EQ(Copy.GetNavTestResult().GetValue(), gENavTestResult_NegZoneIllegalBuild);
    EXPECT_EQ(Copy.GetStoredDataVersion(), 39);
}

TEST(NegZone, TheZoneReferenceHasAnIdentifierTextForm)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCPropertyID const ZoneID = RandomID();
    eCEntityProxy      Proxy;
    Proxy.SetEntity(ZoneID);
    bCString strText;
    gCNavEntityProxyConverter::ValueToText(Proxy, strText);
    EXPECT_EQ(strText, ZoneID.GetText());
    eCEntityProxy Back;
    ASSERT_TRUE(gCNavEntityProxyConverter::TextToValue(strText, Back));
    EXPECT_EQ(Back.GetEntityID(), ZoneID);
    // Refused text leaves the reference; the empty text clears it.
    EXPECT_FALSE(gCNavEntityProxyConverter::TextToValue("not an identifier", Back));
    EXPECT_EQ(Back.GetEntityID(), ZoneID);
    ASSERT_TRUE(gCNavEntityProxyConverter::TextToValue("", Back));
    EXPECT_FALSE(Back.IsEntityIDValid());
    // strText still holds the identifier's text, so the check also proves that a cleared reference
    // overwrites the old text.
    gCNavEntityProxyConverter::ValueToText(Back, strText);
    EXPECT_TRUE(strText.IsEmpty());
}
