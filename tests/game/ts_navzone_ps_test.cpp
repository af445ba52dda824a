// The navigation zone: the angle-sum point test with its boundary answers,
// the stake update (centre, radius, winding), the height band, legality,
// the registration lists, the stored form with its migrations and bad
// stored data, and the world matrix of the zone's entity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "common/ts_classwalk.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"

namespace
{
    // Opens the winding sums to the tests.
    class CZone : public gCNavZone_PS
    {
    public:
        // A new zone as the class registry makes it: bound, then the
        // initial defaults.
        CZone() { PostInitializeProperties(); }
        using gCNavZone_PS::GetAngleSums;
    };

    // Keeps the order given, which matters: edge i runs from stake i to stake i + 1, the last
    // stake closes back to stake 0, and reversing the list reverses the winding.
    bTValArray<bCVector> Stakes(std::vector<bCVector> const & a_arrStakes)
    {
        bTValArray<bCVector> arrResult;
        for (bCVector const & vecStake : a_arrStakes)
            arrResult.Add(vecStake);
        return arrResult;
    }

    // The square of side 100 at height 0, counter-clockwise seen from above
    // in the zone's sense.
    std::vector<bCVector> const g_arrSquare = {bCVector(0.0f, 0.0f, 0.0f), bCVector(100.0f, 0.0f, 0.0f),
                                               bCVector(100.0f, 0.0f, 100.0f), bCVector(0.0f, 0.0f, 100.0f)};

    // Little-endian bytes, field by field.
    class CBytes
    {
    public:
        CBytes & U8(TSU8 a_u8Value)
        {
            m_strBytes.push_back(static_cast<char>(a_u8Value));
            return *this;
        }
        // The wider writers split into halves, low half first, down to U8. Version 43 therefore
        // becomes 2B 00, and a 32-bit count of 2 becomes 02 00 00 00.
        CBytes & U16(TSU16 a_u16Value) { return U8(a_u16Value & 0xFF).U8(a_u16Value >> 8); }
        CBytes & U32(TSU32 a_u32Value) { return U16(a_u32Value & 0xFFFF).U16(a_u32Value >> 16); }
        CBytes & U64(TSU64 a_u64Value) { return U32(a_u64Value & 0xFFFFFFFFu).U32(a_u64Value >> 32); }
        CBytes & F32(TSF32 a_fValue)
        {
            TSU32 u32Bits = 0;
            // Takes over the bits of the float unchanged; assigning it to the integer would store
            // the rounded number instead.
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
        // Puts the position back to the first byte, so that OnRead meets the version field and not
        // the end of the data.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    // Returns everything in the stream, wherever its position was, and leaves the position at the
    // end. A caller that wants to read the stream afterwards has to rewind it first.
    std::string Contents(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matResult;
        matResult.SetIdentity();
        matResult.AccessTranslation() = bCVector(a_fX, a_fY, a_fZ);
        return matResult;
    }

    // The eight bytes all differ, so a swapped half or a wrong byte order would show in the
    // comparisons.
    TSU64 const g_u64Time = 0x01D9ABCD12345678ull;
} // namespace

// Each point is asked twice, with the boundary flag set and cleared. The flag changes the answer
// for the first stake, the last stake and the edge between them; the boundary points listed on
// edges 0 and 1 count as inside either way. Callers must not expect the cleared flag to exclude
// the whole outline.
TEST(NavZone, PointTestAnswersInsideOutsideAndTheBoundaryCasesOfTheSquare)
{
    CZone Zone;
    Zone.AccessPoint() = Stakes(g_arrSquare);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecPoint;
        bool         bWithBoundaryTrue;
        bool         bWithBoundaryFalse;
    };
    // The closing edge runs from stake 3 at (0, 0, 100) back to stake 0, so (0, 0, 50) is its
    // middle. The point at height 9999 has the same X and Z as the centre and must get the same
    // answer.
    Case const arrCases[] = {
        {"centre", bCVector(50.0f, 0.0f, 50.0f), true, true},
        {"centre, far above (height plays no part)", bCVector(50.0f, 9999.0f, 50.0f), true, true},
        {"outside to the right", bCVector(150.0f, 0.0f, 50.0f), false, false},
        {"outside beyond a corner", bCVector(-1.0f, 0.0f, -1.0f), false, false},
        {"first stake", bCVector(0.0f, 0.0f, 0.0f), true, false},
        {"last stake", bCVector(0.0f, 0.0f, 100.0f), true, false},
        {"on the closing edge", bCVector(0.0f, 0.0f, 50.0f), true, false},
        {"second stake counts as inside", bCVector(100.0f, 0.0f, 0.0f), true, true},
        {"on edge 1 counts as inside", bCVector(100.0f, 0.0f, 50.0f), true, true},
        {"on edge 0 counts as inside", bCVector(50.0f, 0.0f, 0.0f), true, true},
    };
    for (Case const & Row : arrCases)
    {
        EXPECT_EQ(Zone.Test3DPointInZone(Row.vecPoint, TSTrue), Row.bWithBoundaryTrue) << Row.pcWhat;
        EXPECT_EQ(Zone.Test3DPointInZone(Row.vecPoint, TSFalse), Row.bWithBoundaryFalse) << Row.pcWhat;
    }
}

// A test against the bounding box or the convex hull would accept (50, 0, 80), which lies between
// the two arms. It is refused even with the boundary flag set, while both arms and the base below
// Z 50 are inside.
TEST(NavZone, PointTestOfAConcaveZoneKeepsTheNotchOut)
{
    // A U open towards +Z: the notch between x 40 and 60 above z 50.
    CZone Zone;
    Zone.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100), bCVector(60, 0, 100),
                                 bCVector(60, 0, 50), bCVector(40, 0, 50), bCVector(40, 0, 100), bCVector(0, 0, 100)});
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(20, 0, 80), TSFalse));
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(80, 0, 80), TSFalse));
    EXPECT_TRUE(Zone.Test3DPointInZone(bCVector(50, 0, 25), TSFalse));
    EXPECT_FALSE(Zone.Test3DPointInZone(bCVector(50, 0, 80), TSTrue));
    // Being concave is no reason for illegality; what counts is edges that cross, and the U has
    // none.
    EXPECT_FALSE(Zone.IsZoneIllegal(TSTrue));
}

TEST(NavZone, ZonesWithoutStakesOrWithNaNStakesAnswerNotInside)
{
    // With no stakes there is no boundary either, so even the set flag gives no hit, at the origin
    // or elsewhere.
    CZone Empty;
    EXPECT_FALSE(Empty.Test3DPointInZone(bCVector(0, 0, 0), TSTrue));
    EXPECT_FALSE(Empty.Test3DPointInZone(bCVector(5, 0, 5), TSTrue));

    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    CZone       Broken;
    // With a middle stake at (100, 0, 0) the point (60, 0, 30) would lie inside this triangle. The
    // NaN alone turns the answer to false, so a sum that is not a number must not pass as a hit.
    Broken.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(fNaN, 0, 0), bCVector(100, 0, 100)});
    EXPECT_FALSE(Broken.Test3DPointInZone(bCVector(60, 0, 30), TSTrue));
    EXPECT_FALSE(Broken.Test3DPointInZone(bCVector(60, 0, 30), TSFalse));
}

TEST(NavZone, StakeUpdateGivesCentreRadiusAndWindingAndTwoStakesKeepTheWinding)
{
    CZone Zone;
    Zone.AccessPoint() = Stakes(g_arrSquare);
    // Assigning the stakes through AccessPoint does not stand in for this call: the test makes it
    // before it looks at centre, radius and winding. The centre becomes (50, 0, 50), and the
    // radius is its distance to a corner, the root of 50 * 50 + 50 * 50, about 70.7107.
    Zone.OnStakesChanged();
    EXPECT_FLOAT_EQ(Zone.GetRadiusOffset().GetX(), 50.0f);
    EXPECT_FLOAT_EQ(Zone.GetRadiusOffset().GetY(), 0.0f);
    EXPECT_FLOAT_EQ(Zone.GetRadiusOffset().GetZ(), 50.0f);
    EXPECT_NEAR(Zone.GetRadius(), 70.7107f, 1e-3f);
    EXPECT_TRUE(Zone.GetZoneIsCCW());

    // The unit square: right 2 pi (the interior angles), left 6 pi.
    CZone Unit;
    Unit.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(1, 0, 1), bCVector(0, 0, 1)});
    // Start values no sum can have, so an output left unwritten would fail the checks below.
    TSF32 fLeft = -1.0f, fRight = -1.0f;
    ASSERT_EQ(Unit.GetAngleSums(fLeft, fRight), bEResult_Ok);
    // Each corner of the square measures pi / 2 on the inner side and 3 pi / 2 on the outer. Four
    // corners give 2 pi and 6 pi, so the smaller sum tells on which side the interior lies; here
    // it is the right, which goes with a set ZoneIsCCW.
    EXPECT_NEAR(fRight, 2.0f * g_fPI, 1e-4f);
    EXPECT_NEAR(fLeft, 6.0f * g_fPI, 1e-4f);

    // The same corners walked backwards: the interior changes to the left side, the two sums trade
    // places and the winding flag is cleared.
    std::vector<bCVector> arrReversed(g_arrSquare.rbegin(), g_arrSquare.rend());
    CZone                 Reversed;
    Reversed.AccessPoint() = Stakes(arrReversed);
    Reversed.OnStakesChanged();
    EXPECT_FALSE(Reversed.GetZoneIsCCW());
    ASSERT_EQ(Reversed.GetAngleSums(fLeft, fRight), bEResult_Ok);
    EXPECT_NEAR(fLeft, 2.0f * g_fPI, 1e-4f);
    EXPECT_NEAR(fRight, 6.0f * g_fPI, 1e-4f);

    // Two stakes give no winding: the stored one stays, the sums fail at 0.
    for (TSBool bBefore : {TSTrue, TSFalse})
    {
        CZone Two;
        Two.AccessPoint()     = Stakes({bCVector(0, 0, 0), bCVector(10, 0, 0)});
        // Both start values are tried, since one alone could not tell a kept flag from one that
        // was set afresh.
        Two.AccessZoneIsCCW() = bBefore;
        Two.OnStakesChanged();
        EXPECT_EQ(Two.GetZoneIsCCW(), bBefore);
        // Centre and radius are still worked out for two stakes: they are 10 apart, so the radius
        // is half of that.
        EXPECT_FLOAT_EQ(Two.GetRadius(), 5.0f);
        EXPECT_EQ(Two.GetAngleSums(fLeft, fRight), bEResult_False);
        // On the first pass the variables still hold 2 pi and 6 pi from the reversed square, so
        // zeros here prove that a failing call writes its outputs.
        EXPECT_EQ(fLeft, 0.0f);
        EXPECT_EQ(fRight, 0.0f);
    }

    // Two stakes on one spot: a zero-length edge fails the sums.
    CZone Doubled;
    // Stakes 0 and 1 coincide, so the edge between them has no direction and no angle can be
    // measured against it. Three stakes are therefore not enough by themselves for the sums to
    // succeed.
    Doubled.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(0, 0, 0), bCVector(10, 0, 10)});
    EXPECT_EQ(Doubled.GetAngleSums(fLeft, fRight), bEResult_False);
}

// The band is the lowest stake height minus the bottom tolerance up to the highest plus the top
// tolerance. A point's difference is 0 within the band, edges included; above it is positive and
// below it negative, in spite of the Abs in the method's name.
TEST(NavZone, HeightBandRunsFromTheLowestStakeMinusBottomToTheHighestPlusTop)
{
    CZone Zone;
    Zone.AccessPoint()               = Stakes(g_arrSquare);
    // The three flags are set so that the one chosen can be told from the result: a point in the
    // band takes the inner flag, one above the top flag, one below the bottom flag.
    Zone.AccessLinkInnerArea()       = TSTrue;
    Zone.AccessLinkInnerTopArea()    = TSFalse;
    Zone.AccessLinkInnerBottomArea() = TSTrue;
    // The stakes lie at height 0 and the defaults are 150 and 100, hence 150 and -100. The getters
    // give this without an earlier CalcZoneHeights in the test.
    EXPECT_FLOAT_EQ(Zone.GetZoneTopHeight(), 150.0f);
    EXPECT_FLOAT_EQ(Zone.GetZoneBottomHeight(), -100.0f);
    struct Case
    {
        TSF32 fY;
        TSF32 fDiff;
        bool  bInBand;
        bool  bPriority;
    };
    Case const arrCases[] = {
        {150.0f, 0.0f, true, true},    // top edge: in the band, the inner flag
        {0.0f, 0.0f, true, true},      // stake height
        {-100.0f, 0.0f, true, true},   // bottom edge
        {151.0f, 1.0f, false, false},  // above: the top flag (false here)
        {-101.0f, -1.0f, false, true}, // below: the bottom flag, negative
    };
    for (Case const & Row : arrCases)
    {
        // Both outputs start as the opposite of what the row expects, so a call that leaves one
        // untouched fails.
        TSBool      bInBand = !Row.bInBand, bPriority = !Row.bPriority;
        TSF32 const fDiff = Zone.CalcAbsHeightDiffFlagAndPrioFlag(bCVector(50.0f, Row.fY, 50.0f), bInBand, bPriority);
        EXPECT_FLOAT_EQ(fDiff, Row.fDiff) << Row.fY;
        EXPECT_EQ(bool(bInBand), Row.bInBand) << Row.fY;
        EXPECT_EQ(bool(bPriority), Row.bPriority) << Row.fY;
    }

    // Uneven stakes: the band follows the extremes, not the mean.
    CZone Slope;
    // The extremes are 0 and 90, giving 0 - 100 and 90 + 150 = 240. Working from the mean height
    // of 40 would give -60 and 190.
    Slope.AccessPoint() = Stakes({bCVector(0, 0, 0), bCVector(100, 30, 0), bCVector(100, 90, 100)});
    EXPECT_FLOAT_EQ(Slope.GetZoneTopHeight(), 240.0f);
    EXPECT_FLOAT_EQ(Slope.GetZoneBottomHeight(), -100.0f);

    // Fewer than three stakes: heights 0, the band is the tolerances.
    CZone Two;
    // The height of 500 is deliberately far from 0: if the two stakes were used, the top would be
    // 650 and not 150.
    Two.AccessPoint() = Stakes({bCVector(0, 500, 0), bCVector(10, 500, 0)});
    // The result reports that no stake heights were found, yet the band can still be asked for
    // afterwards.
    EXPECT_EQ(Two.CalcZoneHeights(), bEResult_False);
    EXPECT_FLOAT_EQ(Two.GetZoneTopHeight(), 150.0f);
    EXPECT_FLOAT_EQ(Two.GetZoneBottomHeight(), -100.0f);
}

// A zone is illegal when two of its edges cross, the closing edge included. With fewer than three
// stakes there is nothing to test, and the argument passed in comes back as the answer.
TEST(NavZone, CrossingStakesMakeAZoneIllegal)
{
    struct Case
    {
        char const *          pcWhat;
        std::vector<bCVector> arrStakes;
        // The argument handed to IsZoneIllegal. For the shapes with three or more stakes it is the
        // opposite of the expected answer, which shows that it plays no part there.
        bool                  bFewAnswer;
        bool                  bIllegal;
    };
    // In the first bow tie edges 0 and 2 cross at (50, 0, 50). In the second it is edge 1 and the
    // closing edge from stake 3 to stake 0 that meet there, which a loop stopping at the last
    // listed stake would miss.
    Case const arrCases[] = {
        {"bow tie", {bCVector(0, 0, 0), bCVector(100, 0, 100), bCVector(100, 0, 0), bCVector(0, 0, 100)}, false, true},
        {"bow tie crossing the closing edge",
         {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100), bCVector(100, 0, 100)},
         false,
         true},
        {"square", g_arrSquare, true, false},
        {"triangle", {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(0, 0, 100)}, true, false},
        {"two stakes, caller says illegal", {bCVector(0, 0, 0), bCVector(100, 0, 0)}, true, true},
        {"two stakes, caller says legal", {bCVector(0, 0, 0), bCVector(100, 0, 0)}, false, false},
        {"no stakes", {}, true, true},
    };
    for (Case const & Row : arrCases)
    {
        CZone Zone;
        Zone.AccessPoint() = Stakes(Row.arrStakes);
        EXPECT_EQ(bool(Zone.IsZoneIllegal(Row.bFewAnswer)), Row.bIllegal) << Row.pcWhat;
    }
}

TEST(NavZone, RegistrationRefusesDuplicatesAndDeregistersTheLastOccurrenceKeepingOrder)
{
    // Supplies four distinct addresses that serve purely as identities. There are no real objects
    // behind them, so the test relies on the registration storing and comparing pointers without
    // following them.
    int               arrStorage[4] = {};
    gCNegZone_PSObj * arrObjects[4];
    for (int i = 0; i < 4; ++i)
        arrObjects[i] = reinterpret_cast<gCNegZone_PSObj *>(&arrStorage[i]);
    CZone Zone;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Zone.RegisterNegZonePSObject(arrObjects[i]), bEResult_Ok);
    // A refused duplicate gives bEResult_False and leaves the count at 3, so a single
    // deregistration is enough to remove an object.
    EXPECT_EQ(Zone.RegisterNegZonePSObject(arrObjects[1]), bEResult_False);
    ASSERT_EQ(Zone.GetNegZonePSObjects().GetCount(), 3);
    EXPECT_EQ(Zone.DeregisterNegZonePSObject(arrObjects[1]), bEResult_Ok);
    ASSERT_EQ(Zone.GetNegZonePSObjects().GetCount(), 2);
    // Removing the middle entry closes the gap by moving the later one up: 0, 1, 2 becomes 0, 2.
    // Filling the hole from the end would look the same here, but the order is part of what the
    // test's name promises.
    EXPECT_EQ(Zone.GetNegZonePSObjects()[0], arrObjects[0]);
    EXPECT_EQ(Zone.GetNegZonePSObjects()[1], arrObjects[2]);
    // Removing what is not listed gives bEResult_False, whether it was taken out before, as entry
    // 1, or was never registered, as entry 3.
    EXPECT_EQ(Zone.DeregisterNegZonePSObject(arrObjects[1]), bEResult_False);
    EXPECT_EQ(Zone.DeregisterNegZonePSObject(arrObjects[3]), bEResult_False);

    // The same address is still listed as a negative zone. That it can be registered here shows
    // that duplicates are looked for per list, not across lists.
    gCCollisionCircle_PSObj * const pCircle = reinterpret_cast<gCCollisionCircle_PSObj *>(&arrStorage[0]);
    EXPECT_EQ(Zone.RegisterCollisionCirclePSObject(pCircle), bEResult_Ok);
    EXPECT_EQ(Zone.RegisterCollisionCirclePSObject(pCircle), bEResult_False);
    EXPECT_EQ(Zone.GetCollisionCirclePSObjects().GetCount(), 1);
    gCPrefPath_PSObj * const pPath = reinterpret_cast<gCPrefPath_PSObj *>(&arrStorage[1]);
    EXPECT_EQ(Zone.RegisterPrefPathPSObject(pPath), bEResult_Ok);
    EXPECT_EQ(Zone.RegisterPrefPathPSObject(pPath), bEResult_False);
    EXPECT_EQ(Zone.DeregisterPrefPathPSObject(pPath), bEResult_Ok);
    EXPECT_EQ(Zone.GetPrefPathPSObjects().GetCount(), 0);

    // No dynamic circle: success, nothing listed.
    EXPECT_EQ(Zone.RegisterDCCPS(nullptr), bEResult_Ok);
    EXPECT_EQ(Zone.DeregisterDCCPS(nullptr), bEResult_Ok);
    EXPECT_EQ(Zone.GetDCCPSs().GetCount(), 0);

    // A game reset forgets the lists; the net index stays.
    Zone.SetNetIndex(7);
    // Two negative zones and one collision circle are still listed at this point, so the empty
    // lists below are the work of the reset.
    Zone.GameReset();
    EXPECT_EQ(Zone.GetNegZonePSObjects().GetCount(), 0);
    EXPECT_EQ(Zone.GetCollisionCirclePSObjects().GetCount(), 0);
    EXPECT_EQ(Zone.GetNetIndex(), 7u);
}

// OnWrite puts out ten bytes, a 16-bit version and a 64-bit time. The stakes are set but do not
// appear in it; they travel with the properties when a whole body is written.
TEST(NavZone, WritesItsVersionAndTimeOnlyAndReadsThemBack)
{
    CZone Zone;
    Zone.AccessPoint() = Stakes(g_arrSquare);
    bCMemoryStream Source;
    // Reading first gives the zone a known modification time, so the bytes written later can be
    // compared exactly.
    Fill(Source, CBytes().U16(43).U64(g_u64Time).Get());
    ASSERT_TRUE(Zone.OnRead(Source));
    EXPECT_EQ(Zone.GetLastModificationTime().GetDateTime(), g_u64Time);

    bCMemoryStream Stream;
    EXPECT_TRUE(Zone.OnWrite(Stream));
    EXPECT_EQ(Contents(Stream), CBytes().U16(43).U64(g_u64Time).Get());
    EXPECT_EQ(Zone.GetStoredDataVersion(), 43);
}

// Each field changes its handling at its own version. Below 37 the stakes stand in this data;
// below 40 the top tolerance and the flags are reset; below 41 the bottom tolerance; below 43 the
// cost factor; the time is stored from 42 on. For version 40 that leaves top 7 and the flags,
// while bottom becomes 100 and cost 1.
TEST(NavZone, ReadingOlderDataMigratesByVersion)
{
    struct Case
    {
        TSU16 u16Version;
        bool  bLegacyStakes;
        // Whether the stored form of this version carries a time; without one the zone's time must
        // read 0.
        bool  bTime;
        TSF32 fTop, fBottom;
        bool  bFlagsKept;
        TSF32 fCost;
    };
    // Before reading: top 7, bottom 8, cost 9, the three flags true.
    Case const arrCases[] = {
        {36, true, false, 150.0f, 100.0f, false, 1.0f},  {37, false, false, 150.0f, 100.0f, false, 1.0f},
        {39, false, false, 150.0f, 100.0f, false, 1.0f}, {40, false, false, 7.0f, 100.0f, true, 1.0f},
        {41, false, false, 7.0f, 8.0f, true, 1.0f},      {42, false, true, 7.0f, 8.0f, true, 1.0f},
        {43, false, true, 7.0f, 8.0f, true, 9.0f},
    };
    for (Case const & Row : arrCases)
    {
        CZone Zone;
        Zone.AccessPoint()               = Stakes(g_arrSquare);
        // None of these values is a default, so a field that was reset can be told from one that
        // was kept.
        Zone.AccessTopToleranz()         = 7.0f;
        Zone.AccessBottomToleranz()      = 8.0f;
        Zone.AccessCostFactor()          = 9.0f;
        Zone.AccessLinkInnerArea()       = TSTrue;
        Zone.AccessLinkInnerTopArea()    = TSTrue;
        Zone.AccessLinkInnerBottomArea() = TSTrue;
        CBytes Bytes;
        Bytes.U16(Row.u16Version);
        // The old list is one leading byte, a 32-bit count and three floats per stake. With the
        // version this makes 2 + 1 + 4 + 2 * 12 = 31 bytes.
        if (Row.bLegacyStakes)
            Bytes.U8(0xAA).U32(2).Vec(1, 2, 3).Vec(4, 5, 6);
        if (Row.bTime)
            Bytes.U64(g_u64Time);
        bCMemoryStream Stream;
        Fill(Stream, Bytes.Get());
        ASSERT_TRUE(Zone.OnRead(Stream)) << Row.u16Version;
        // The read has to use up exactly its own bytes, since a surplus or shortfall would shift
        // whatever follows in a larger stream.
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Row.u16Version;
        // The version kept is the one read, not the current 43, because OnPostRead still decides
        // by it.
        EXPECT_EQ(Zone.GetStoredDataVersion(), Row.u16Version);
        // The old list replaces the square's four stakes and is not added to them.
        if (Row.bLegacyStakes)
        {
            ASSERT_EQ(Zone.GetPoint().GetCount(), 2);
            EXPECT_FLOAT_EQ(Zone.GetPoint()[1].GetY(), 5.0f);
        }
        else
            EXPECT_EQ(Zone.GetPoint().GetCount(), 4) << Row.u16Version;
        EXPECT_EQ(Zone.GetLastModificationTime().GetDateTime(), Row.bTime ? g_u64Time : 0u) << Row.u16Version;
        EXPECT_FLOAT_EQ(Zone.GetTopToleranz(), Row.fTop) << Row.u16Version;
        EXPECT_FLOAT_EQ(Zone.GetBottomToleranz(), Row.fBottom) << Row.u16Version;
        EXPECT_FLOAT_EQ(Zone.GetCostFactor(), Row.fCost) << Row.u16Version;
        EXPECT_EQ(bool(Zone.GetLinkInnerArea()), Row.bFlagsKept) << Row.u16Version;
        EXPECT_EQ(bool(Zone.GetLinkInnerBottomArea()), Row.bFlagsKept) << Row.u16Version;

        // After reading the defaults of the version apply again over what
        // the properties brought.
        Zone.AccessCostFactor() = 5.0f;
        Zone.OnPostRead();
        EXPECT_FLOAT_EQ(Zone.GetCostFactor(), Row.u16Version < 43 ? 1.0f : 5.0f) << Row.u16Version;
    }
}

// Whatever is wrong with the data, three things hold: OnRead returns false, the stream is marked
// as failed, and the zone keeps its four stakes. New stakes may therefore replace the old ones
// only after the whole list has been read.
TEST(NavZone, BadStoredDataFailsTheReadWithoutAllocatingOrChangingTheStakes)
{
    struct Case
    {
        char const * pcWhat;
        std::string  strBytes;
    };
    // The cuts fall inside a field on purpose: one byte of the two of a version, two of the four
    // of a count, four of the eight of a time. A count of 0xFFFFFFFF would need about 51.5 GB at
    // 12 bytes a stake, so it has to be refused before memory is requested.
    Case const arrCases[] = {
        {"empty", ""},
        {"half a version", CBytes().U8(43).Get()},
        {"a count of four billion stakes", CBytes().U16(36).U8(0).U32(0xFFFFFFFFu).Get()},
        {"a count above the cap with bytes enough for it",
         []
         {
             // All 65537 stakes really follow, 786444 bytes of them. Otherwise the read would fail
             // for lack of data and the limit on the count would not be tested.
             CBytes Bytes;
             Bytes.U16(36).U8(0).U32(65537);
             for (int i = 0; i < 65537; ++i)
                 Bytes.Vec(0, 0, 0);
             return Bytes.Get();
         }()},
        {"three stakes announced, two given", CBytes().U16(36).U8(0).U32(3).Vec(1, 1, 1).Vec(2, 2, 2).Get()},
        {"a legacy list cut inside its count", CBytes().U16(36).U8(0).U16(2).Get()},
        {"a time cut short", CBytes().U16(43).U32(1234).Get()},
    };
    for (Case const & Row : arrCases)
    {
        CZone Zone;
        Zone.AccessPoint() = Stakes(g_arrSquare);
        bCMemoryStream Stream;
        Fill(Stream, Row.strBytes);
        EXPECT_FALSE(Zone.OnRead(Stream)) << Row.pcWhat;
        EXPECT_TRUE(Stream.IsFailed()) << Row.pcWhat;
        // Matters most for the list announcing three stakes and giving two: filling the zone's own
        // list while reading would leave a part of it behind.
        EXPECT_EQ(Zone.GetPoint().GetCount(), 4) << Row.pcWhat;
    }
}

TEST(NavZone, SettersMarkTheModificationTimeAndDefaultsComeBackOnInitialisation)
{
    CZone Zone;
    // Neither construction nor the initial defaults count as a modification.
    EXPECT_EQ(Zone.GetLastModificationTime().GetDateTime(), 0u);
    Zone.SetCostFactor(Zone.GetCostFactor()); // an unchanged value still counts
    TSU64 const u64Stamp = Zone.GetLastModificationTime().GetDateTime();
    EXPECT_NE(u64Stamp, 0u);
    // Two seconds make 20000000 units, so one unit is 100 nanoseconds. Two changes within the same
    // step can get the same stamp, so equal times do not prove that nothing changed.
    EXPECT_EQ(u64Stamp % 20000000ull, 0u) << "times are kept in two-second steps";

    Zone.AccessTopToleranz()      = 1.0f;
    Zone.AccessBottomToleranz()   = 2.0f;
    Zone.AccessCostFactor()       = 3.0f;
    Zone.AccessLinkInnerTopArea() = TSTrue;
    Zone.AccessPoint()            = Stakes(g_arrSquare);
    // Running the initialisation again resets the tolerances, the cost factor and the link flags
    // but spares the stakes. It may thus be called on a zone that already has its shape.
    EXPECT_EQ(Zone.PostInitializeProperties(), bEResult_Ok);
    EXPECT_FLOAT_EQ(Zone.GetTopToleranz(), 150.0f);
    EXPECT_FLOAT_EQ(Zone.GetBottomToleranz(), 100.0f);
    EXPECT_FLOAT_EQ(Zone.GetCostFactor(), 1.0f);
    EXPECT_FALSE(Zone.GetLinkInnerTopArea());
    EXPECT_EQ(Zone.GetPoint().GetCount(), 4);
    // With the cost factor back at 1 the cost is the plain distance: 30 along X and 40 in height
    // give 50. Height counts here, unlike in the point test.
    EXPECT_FLOAT_EQ(Zone.GetCosts(bCVector(0, 0, 0), bCVector(30, 40, 0)), 50.0f);
}

TEST(NavZone, ClassFacts)
{
    CZone Zone;
    EXPECT_EQ(Zone.GetPropertySetType(), eEPropertySetType_NavZone);
    EXPECT_EQ(Zone.GetVersion(), 1);
    EXPECT_FALSE(Zone.IsReferencedByTemplate());
    EXPECT_TRUE(Zone.IsEntityListener());
    EXPECT_EQ(Zone.GetNavTestResult().GetValue(), gENavTestResult_Succeeded);
    EXPECT_EQ(gCNavZone_PS::GetThisType().GetClassName(), bCString("gCNavZone_PS"));

    // A zone the class registry makes by name holds the initial defaults.
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCNavZone_PS");
    // Has to be fatal, as the following lines use the pointer.
    ASSERT_NE(pObject, nullptr);
    gCNavZone_PS * const pMade = static_cast<gCNavZone_PS *>(pObject);
    EXPECT_FLOAT_EQ(pMade->GetCostFactor(), 1.0f);
    EXPECT_FLOAT_EQ(pMade->GetTopToleranz(), 150.0f);
    EXPECT_FLOAT_EQ(pMade->GetBottomToleranz(), 100.0f);
    EXPECT_EQ(pMade->GetPoint().GetCount(), 0);
    // Gives back the reference that came with the new object; the test holds no other.
    pMade->ReleaseReference();
}

// Pins the order of the properties and the names and numbers of the verdicts. Reordering or
// renaming one is visible to whatever addresses them by index or text, so a change here is more
// than cosmetic.
TEST(NavZone, PropertiesInOrderAndTheVerdictsTextForms)
{
    struct SClass
    {
        char const *             m_pcName;
        std::vector<std::string> m_arrProperties;
    };
    SClass const arrClasses[] = {
        {"gCNavZone_PS",
         {"Point", "Radius", "RadiusOffset", "ZoneIsCCW", "CostFactor", "TopToleranz", "BottomToleranz",
          "LinkInnerArea", "LinkInnerTopArea", "LinkInnerBottomArea", "NavTestResult"}},
        {"gCNegZone_PS", {"Point", "Radius", "RadiusOffset", "ZoneIsCCW", "ZoneEntityProxy", "NavTestResult"}},
    };
    // Every value in order; 15 has no name and shows the type's.
    struct SVerdict
    {
        TSI32        m_iValue;
        char const * m_pcText;
    };
    // Index and value agree up to 14. As 15 is left out, the entry at index 15 has the value 16,
    // so an index must not be used as a value.
    SVerdict const arrVerdicts[] = {
        {0, "gENavTestResult_Succeeded"},
        {1, "gENavTestResult_NavPathWithOneDeadEnd"},
        {2, "gENavTestResult_NavPathWithTwoDeadEnds"},
        {3, "gENavTestResult_NavPathBlockedByCollisionCircle"},
        {4, "gENavTestResult_NavPathIllegalBuild"},
        {5, "gENavTestResult_PrefPathOutOfNavZone"},
        {6, "gENavTestResult_PrefPathBlockedByCollisionCircle"},
        {7, "gENavTestResult_PrefPathIllegalBuild"},
        {8, "gENavTestResult_NavZoneInConflict"},
        {9, "gENavTestResult_NavZoneIllegalBuild"},
        {10, "gENavTestResult_NegZoneOutOfNavZone"},
        {11, "gENavTestResult_NegZoneIllegalBuild"},
        {12, "gENavTestResult_FreePointOutOfNavArea"},
        {13, "gENavTestResult_FreePointInNegZone"},
        {14, "gENavTestResult_FreePointInCollisionCircle"},
        {16, "gENavTestResult_NavOffsetOutOfNavArea"},
    };
    for (SClass const & Class : arrClasses)
    {
        SCOPED_TRACE(Class.m_pcName);
        bCPropertyObjectTypeBase const * const pType = bCPropertyObjectTypeBase::FromName(Class.m_pcName);
        ASSERT_NE(pType, nullptr);
        // A fatal check, because the loop below indexes the expected names by the type's own
        // count.
        ASSERT_EQ(pType->GetPropertyTypeCount(), static_cast<TSI32>(Class.m_arrProperties.size()));
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            EXPECT_EQ(std::string(pType->GetPropertyType(i).GetPropertyName().GetText()), Class.m_arrProperties[i]);

        bCPropertyTypeBase const * const pVerdict = pType->FindPropertyTemplate(bCString("NavTestResult"));
        ASSERT_NE(pVerdict, nullptr);
        // Likewise fatal: the loop below relies on 16 entries on both sides.
        ASSERT_EQ(pVerdict->GetEnumCount(), 16);
        for (TSI32 i = 0; i < 16; ++i)
        {
            EXPECT_EQ(pVerdict->GetEnumEntry(i)->m_iValue, arrVerdicts[i].m_iValue);
            EXPECT_STREQ(pVerdict->GetEnumEntry(i)->m_strName.GetText(), arrVerdicts[i].m_pcText);
        }

        bCAccessorCreator  Creator{bCString(Class.m_pcName)};
        bCAccessorProperty Verdict(Creator, bCString("NavTestResult"));
        ASSERT_TRUE(Verdict.IsValid());
        // Read before the round trip starts, while the fresh object still holds its initial
        // verdict.
        EXPECT_EQ(Verdict.ConvertValueToString(), "gENavTestResult_Succeeded") << "the default";
        for (SVerdict const & Case : arrVerdicts)
        {
            // Each text is set and read back through the same accessor, so both directions of the
            // conversion have to agree, also across the gap at 15.
            EXPECT_TRUE(Verdict.ConvertStringToValue(bCString(Case.m_pcText)));
            EXPECT_EQ(Verdict.ConvertValueToString(), Case.m_pcText);
        }
    }
    // The unnamed value 15 shows the enumeration's type name; the fault that
    // showing it reports is this test's, not the class's.
    CZone Zone;
    // The cast is needed since no enumerator has this value. Showing it gives a text and not an
    // empty or failed result.
    Zone.AccessNavTestResult() = static_cast<gENavTestResult>(15);
    bCAccessorCreator             Creator(&Zone);
    bCAccessorProperty            Verdict(Creator, bCString("NavTestResult"));
    // A named object lives to the end of the test and so covers the conversion below; an unnamed
    // temporary would be gone after its own statement.
    SKeepRegistrationFaults const Keep;
    ASSERT_TRUE(Verdict.IsValid());
    EXPECT_EQ(Verdict.ConvertValueToString(), "enum gENavTestResult");
}

// Stakes are given in the entity's local space, but points are asked in world space. The point
// test works with the matrix in force when the zone was added, whereas the height band follows the
// entity's later moves.
TEST(NavZone, PointTestsUseTheWorldMatrixOfTheMomentTheZoneWasAdded)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    // Has to come before AddPropertySet: this is the matrix the point test will go on using.
    pEntity->SetWorldMatrix(Translation(1000.0f, 0.0f, 0.0f));
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    // A zone made with plain new has to be given its defaults by hand, as the constructor of CZone
    // does.
    pZone->PostInitializeProperties();
    pZone->AccessPoint() = Stakes(g_arrSquare);
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    // The entity holds the zone from here on, which keeps the pointer usable until the entity is
    // destroyed.
    pZone->ReleaseReference();
    // World X 1050 less the offset of 1000 is local X 50, the middle of the square. The bare local
    // point (50, 0, 50) is far outside in world terms.
    EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(1050.0f, 0.0f, 50.0f), TSFalse));
    EXPECT_FALSE(pZone->Test3DPointInZone(bCVector(50.0f, 0.0f, 50.0f), TSTrue));
    // Outside the editor a later move does not reach the point test.
    pEntity->SetWorldMatrix(Translation(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pZone->Test3DPointInZone(bCVector(1050.0f, 0.0f, 50.0f), TSFalse));
    // The height band is in world heights.
    pEntity->SetWorldMatrix(Translation(0.0f, 300.0f, 0.0f));
    // The new matrix lifts the stakes from 0 to 300, and the default tolerance of 150 makes the
    // top 450. The heights are worked out again here before the band is asked for.
    EXPECT_EQ(pZone->CalcZoneHeights(), bEResult_Ok);
    EXPECT_FLOAT_EQ(pZone->GetZoneTopHeight(), 450.0f);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// With all three axes zero the matrix has no inverse and every stake falls on the origin. The
// answer has to be false even for the origin itself with the boundary flag set, and not a chance
// result of a division by zero.
TEST(NavZone, AnEntityScaledToZeroAnswersNotInside)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCMatrix matFlat      = Translation(0.0f, 0.0f, 0.0f);
    matFlat.AccessXAxis() = bCVector(0.0f, 0.0f, 0.0f);
    matFlat.AccessYAxis() = bCVector(0.0f, 0.0f, 0.0f);
    matFlat.AccessZAxis() = bCVector(0.0f, 0.0f, 0.0f);
    pEntity->SetWorldMatrix(matFlat);
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    pZone->AccessPoint() = Stakes(g_arrSquare);
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();
    for (bCVector const & vecPoint : {bCVector(0, 0, 0), bCVector(50, 0, 50), bCVector(500, 0, 500)})
    {
        EXPECT_FALSE(pZone->Test3DPointInZone(vecPoint, TSTrue));
        EXPECT_FALSE(pZone->Test3DPointInZone(vecPoint, TSFalse));
    }
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// Write and Read cover the properties as well as the version and time, so this is the round trip
// in which the stakes survive.
TEST(NavZone, AWholeStoredBodyReadsBackIntoAnEqualZone)
{
    CZone Source;
    Source.AccessPoint()            = Stakes(g_arrSquare);
    // These values differ from the defaults 150, false and Succeeded, so a field that was not
    // stored would show up in the copy.
    Source.AccessTopToleranz()      = 42.0f;
    Source.AccessLinkInnerTopArea() = TSTrue;
    Source.AccessNavTestResult()    = gENavTestResult_NavZoneIllegalBuild;
    bCMemoryStream Stream;
    Source.Write(Stream);
    // The stream stands behind the written body; the copy has to read from its start.
    Stream.Seek(0, bEStreamSeekMode_Begin);

    CZone Copy;
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    ASSERT_EQ(Copy.GetPoint().GetCount(), 4);
    EXPECT_FLOAT_EQ(Copy.GetPoint()[2].GetX(), 100.0f);
    EXPECT_FLOAT_EQ(Copy.GetTopToleranz(), 42.0f);
    EXPECT_TRUE(Copy.GetLinkInnerTopArea());
    EXPECT_EQ(Copy.GetNavTestResult().GetValue(), gENavTestResult_NavZoneIllegalBuild);
    EXPECT_EQ(Copy.GetStoredDataVersion(), 43);
}

// A point is blocked when its distance in the plane to another character's circle is less than
// both radii together, here 50 + 100 = 150. With the other circle at X 200, points count as
// blocked from just above X 50.
TEST(NavZone, OtherCharactersCirclesBlockPointsWithinTheSumOfTheRadii)
{
    // Own character at the origin (radius 50), another at (200, 0, 0) with
    // radius 100, both standing in the zone.
    struct SCharacter
    {
        eCDynamicEntity *             pEntity = nullptr;
        gCDynamicCollisionCircle_PS * pCircle = nullptr;
    };
    auto Make = [](TSF32 a_fX, TSF32 a_fRadius, bool a_bCircle)
    {
        SCharacter Character;
        Character.pEntity = new eCDynamicEntity;
        Character.pEntity->Create();
        Character.pEntity->SetWorldMatrix(Translation(a_fX, 0.0f, 0.0f));
        // Without a circle pCircle stays null, which gives the test a character that has an entity
        // but no radius of its own.
        if (a_bCircle)
        {
            Character.pCircle = new gCDynamicCollisionCircle_PS;
            Character.pCircle->SetRadius(a_fRadius);
            EXPECT_TRUE(Character.pEntity->AddPropertySet(Character.pCircle));
            // The entity keeps the circle alive, so the pointer in the returned struct stays valid
            // until the entity is destroyed.
            Character.pCircle->ReleaseReference();
        }
        return Character;
    };
    SCharacter const Own     = Make(0.0f, 50.0f, true);
    SCharacter const Other   = Make(200.0f, 100.0f, true);
    SCharacter const Without = Make(0.0f, 0.0f, false);
    CZone            Zone;
    ASSERT_EQ(Zone.RegisterDCCPS(Own.pCircle), bEResult_Ok);
    ASSERT_EQ(Zone.RegisterDCCPS(Other.pCircle), bEResult_Ok);
    EXPECT_EQ(Zone.RegisterDCCPS(Other.pCircle), bEResult_False);

    struct Case
    {
        char const * pcWhat;
        TSF32        fX;
        bool         bEnabled, bDCCEnabled;
        bool         bFree;
    };
    // X 60 is 140 away and 50.5 is 149.5 away, both under 150. X 50 is exactly 150 away and free,
    // so the comparison is a strict one.
    Case const arrCases[] = {
        {"inside the sum of the radii", 60.0f, true, true, false},
        {"the height plays no part either: just inside", 50.5f, true, true, false},
        {"exactly at the sum is free", 50.0f, true, true, true},
        {"far away", -100.0f, true, true, true},
        {"a disabled circle is ignored", 60.0f, false, true, true},
        {"a circle without DCC is ignored", 60.0f, true, false, true},
    };
    for (Case const & Row : arrCases)
    {
        // The circle was registered before these changes, so its state has to be looked up at each
        // test and not at registration.
        Other.pCircle->SetEnabled(Row.bEnabled);
        Other.pCircle->SetDCCEnabled(Row.bDCCEnabled);
        // Every point is asked at height 500, more than the radii together; measuring in space
        // instead of in the plane would leave all of them free.
        EXPECT_EQ(bool(Zone.TestPointAgainstDCCs(bCVector(Row.fX, 500.0f, 0.0f), Own.pEntity)), Row.bFree)
            << Row.pcWhat;
    }
    // The last row left the DCC flag off. Without switching both back on, the checks below would
    // pass merely because the circle is ignored.
    Other.pCircle->SetEnabled(true);
    Other.pCircle->SetDCCEnabled(true);
    // The own circle never blocks, and a character without a circle is
    // never blocked.
    EXPECT_TRUE(Zone.TestPointAgainstDCCs(bCVector(0.0f, 0.0f, 0.0f), Own.pEntity));
    // This is the very centre of the other circle, so nothing but the asker's missing circle, or
    // missing entity in the next check, can make it free.
    EXPECT_TRUE(Zone.TestPointAgainstDCCs(bCVector(200.0f, 0.0f, 0.0f), Without.pEntity));
    EXPECT_TRUE(Zone.TestPointAgainstDCCs(bCVector(200.0f, 0.0f, 0.0f), nullptr));

    EXPECT_EQ(Zone.DeregisterDCCPS(Other.pCircle), bEResult_Ok);
    // The same point was blocked at X 60 above; it is free now because the other circle is no
    // longer listed.
    EXPECT_TRUE(Zone.TestPointAgainstDCCs(bCVector(60.0f, 0.0f, 0.0f), Own.pEntity));
    for (SCharacter const & Character : {Own, Other, Without})
    {
        Character.pEntity->Destroy();
        Character.pEntity->ReleaseReference();
    }
}

// Checks the fresh state, the radius in effect and the stored form, which is a bare 16-bit
// version.
TEST(DynamicCollisionCircle, CurrentRadiusAndStoredForm)
{
    gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
    EXPECT_EQ(pCircle->GetPropertySetType(), eEPropertySetType_DynamicCollisionCircle);
    EXPECT_TRUE(pCircle->GetEnabled());
    EXPECT_TRUE(pCircle->GetDCCEnabled());
    EXPECT_TRUE(pCircle->IsEntityListener());
    EXPECT_EQ(pCircle->GetNavigation(), nullptr);
    EXPECT_EQ(pCircle->GetCollisionCirclePSObject(), nullptr);
    pCircle->SetRadius(40.0f);
    EXPECT_FLOAT_EQ(pCircle->GetCurrentRadius(), 40.0f);
    pCircle->SetDCCEnabled(false);
    // Switching DCC off leaves a tiny radius and not 0, and the radius set before is not what the
    // getter returns.
    EXPECT_FLOAT_EQ(pCircle->GetCurrentRadius(), 0.01f);

    bCMemoryStream Stream;
    EXPECT_TRUE(pCircle->OnWrite(Stream));
    EXPECT_EQ(Contents(Stream), CBytes().U16(37).Get());
    // Contents has read the stream to its end, so OnRead would find nothing without this rewind.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pCircle->OnRead(Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    bCMemoryStream Empty;
    // An empty stream lacks even the version, and that is a failed read, not an old form with
    // nothing in it.
    EXPECT_FALSE(pCircle->OnRead(Empty));
    pCircle->ReleaseReference();
}

namespace
{
    // Opens the evasion's protected steps to the tests.
    class CStretchZone : public gCNavZone_PS
    {
    public:
        // The order counts: the defaults come first, and OnStakesChanged last, because it derives
        // centre, radius and winding from the stakes just assigned.
        explicit CStretchZone(std::vector<bCVector> const & a_arrStakes)
        {
            PostInitializeProperties();
            AccessPoint() = Stakes(a_arrStakes);
            OnStakesChanged();
        }
        using gCNavZone_PS::GetEvade;
    };

    // A point in the ground plane at height 0. The zone's two-dimensional results hold Z in their
    // Y component, so XZ(60, 100) compares with GetX 60 and GetY 100.
    bCVector XZ(TSF32 a_fX, TSF32 a_fZ)
    {
        return bCVector(a_fX, 0.0f, a_fZ);
    }

    // Takes its argument by value and turns the copy round, so the shared constant lists stay as
    // they are.
    std::vector<bCVector> Reversed(std::vector<bCVector> a_arrStakes)
    {
        std::reverse(a_arrStakes.begin(), a_arrStakes.end());
        return a_arrStakes;
    }

    // A zone of width 100 with a notch cut in from X 100 down to X 60
    // between Z 100 and Z 200.
    std::vector<bCVector> const g_arrNotch = {XZ(0, 0),    XZ(100, 0),   XZ(100, 100), XZ(60, 100),
                                              XZ(60, 200), XZ(100, 200), XZ(100, 300), XZ(0, 300)};
    // The same mirrored: the notch spans X 0 to 40.
    std::vector<bCVector> const g_arrMirroredNotch = {XZ(100, 0),  XZ(0, 0),   XZ(0, 100), XZ(40, 100),
                                                      XZ(40, 200), XZ(0, 200), XZ(0, 300), XZ(100, 300)};
} // namespace

// The last argument of IntersectsStretch picks the mode: true is content with the first crossing,
// false wants a pair, leaving the zone and entering it again. Going out of the square for good is
// thus a hit in the first mode and none in the second.
TEST(NavZoneStretch, ASingleCrossingCountsOnlyForTheFirstCrossingMode)
{
    CStretchZone    Zone(g_arrSquare);
    bCStretch const Stretch(XZ(50, 50), XZ(250, 50));
    TSF32           fDistance = -1.0f;
    // The start is moved back by 0.5 to X 49.5, which makes the stretch 200.5 long. The wall at X
    // 100 is then 50.5 away, and m_fT is that distance as a share of the length, about 0.252. The
    // wall is the edge from stake 1 to stake 2.
    ASSERT_TRUE(Zone.IntersectsStretch(Stretch, fDistance, nullptr, TSTrue));
    // Half a unit behind the start, which lies in the zone.
    EXPECT_FLOAT_EQ(Zone.GetEffectiveStart().GetX(), 49.5f);
    EXPECT_FLOAT_EQ(Zone.GetEffectiveStart().GetY(), 50.0f);
    EXPECT_NEAR(fDistance, 50.5f, 1e-3f);
    EXPECT_NEAR(Zone.GetFirstIntersection().m_fT, 50.5f / 200.5f, 1e-6f);
    EXPECT_EQ(Zone.GetFirstIntersection().m_iFirstStake, 1);
    EXPECT_EQ(Zone.GetFirstIntersection().m_iSecondStake, 2);
    EXPECT_NEAR(Zone.GetFirstIntersectionPoint().GetX(), 100.0f, 1e-3f);
    EXPECT_NEAR(Zone.GetFirstIntersectionPoint().GetY(), 50.0f, 1e-3f);
    // A leaving without a re-entering is no result for the full mode.
    fDistance = -1.0f;
    // A failing test leaves the caller's distance alone, so it must not be used without looking at
    // the result.
    EXPECT_FALSE(Zone.IntersectsStretch(Stretch, fDistance, nullptr, TSFalse));
    EXPECT_FLOAT_EQ(fDistance, -1.0f);
    // True although the end at X 250 lies outside: the single crossing does not count here. The
    // answer says that the stretch does not leave and come back, not that both ends are inside.
    EXPECT_TRUE(Zone.TestStretchInZone(Stretch));
}

TEST(NavZoneStretch, StretchesWithoutCrossingsInEitherMode)
{
    struct SCase
    {
        char const * m_pcName;
        bCStretch    m_Stretch;
    };
    // The third stretch differs in height only and has no direction in the plane. In the fourth
    // the wall at X 100 is 0.05 before the end. In the last the line does meet the square, but
    // backwards from its start at X 150.
    SCase const arrCases[] = {
        {"wholly inside", bCStretch(XZ(10, 10), XZ(90, 80))},
        {"line misses the polygon", bCStretch(XZ(-50, 150), XZ(250, 150))},
        {"no length in the plane", bCStretch(bCVector(50, 0, 50), bCVector(50, 80, 50))},
        {"crossing closer than 0.1 to the end", bCStretch(XZ(50, 50), XZ(100.05f, 50))},
        {"crossing behind the start", bCStretch(XZ(150, 50), XZ(250, 50))},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CStretchZone Zone(g_arrSquare);
        TSF32        fDistance = -1.0f;
        EXPECT_FALSE(Zone.IntersectsStretch(Case.m_Stretch, fDistance, nullptr, TSTrue));
        EXPECT_FALSE(Zone.IntersectsStretch(Case.m_Stretch, fDistance, nullptr, TSFalse));
        EXPECT_TRUE(Zone.TestStretchInZone(Case.m_Stretch));
        // One check after three calls is enough, since any of them writing a distance would have
        // replaced the -1.
        EXPECT_FLOAT_EQ(fDistance, -1.0f);
    }
    // 0.2 before the end the crossing counts.
    CStretchZone Zone(g_arrSquare);
    TSF32        fDistance = -1.0f;
    EXPECT_TRUE(Zone.IntersectsStretch(bCStretch(XZ(50, 50), XZ(100.2f, 50)), fDistance, nullptr, TSTrue));
    EXPECT_NEAR(fDistance, 50.5f, 1e-3f);
}

TEST(NavZoneStretch, TwoCrossingsRightAtTheStartAreDroppedTogether)
{
    // Two slits from the top: a thin one at X 50 to 50.2 and one at X 70 to
    // 71. The effective start (49.3, 50) is 0.7 and 0.9 before the thin
    // slit's walls.
    std::vector<bCVector> const arrSlits = {XZ(0, 0),      XZ(100, 0), XZ(100, 100), XZ(71, 100),
                                            XZ(71, 10),    XZ(70, 10), XZ(70, 100),  XZ(50.2f, 100),
                                            XZ(50.2f, 10), XZ(50, 10), XZ(50, 100),  XZ(0, 100)};
    CStretchZone                Zone(arrSlits);
    bCStretch const             Stretch(XZ(49.8f, 50), XZ(90, 50));
    TSF32                       fDistance = 0.0f;
    ASSERT_TRUE(Zone.IntersectsStretch(Stretch, fDistance, nullptr, TSTrue));
    EXPECT_NEAR(fDistance, 0.7f, 1e-3f);
    ASSERT_TRUE(Zone.IntersectsStretch(Stretch, fDistance, nullptr, TSFalse));
    EXPECT_NEAR(fDistance, 20.7f, 1e-3f);
    // The crossings are ordered along the stretch and not by stake: the wall at X 70 is edge 5 to
    // 6 and comes first, although edge 3 to 4 at X 71 stands earlier in the list.
    EXPECT_EQ(Zone.GetFirstIntersection().m_iFirstStake, 5);
    EXPECT_EQ(Zone.GetFirstIntersection().m_iSecondStake, 6);
    EXPECT_EQ(Zone.GetSecondIntersection().m_iFirstStake, 3);
    EXPECT_EQ(Zone.GetSecondIntersection().m_iSecondStake, 4);
}

// The stretch runs along Z across the open notch, and the evasion has to round the inner corner
// nearer to the start, at Z 100 and not at Z 200. Reversed stakes and a mirrored shape must lead
// to the matching corner.
TEST(NavZoneStretch, EvasionHeadsForTheNearCornerOfTheNotch)
{
    struct SCase
    {
        char const *                  m_pcName;
        std::vector<bCVector> const * m_pStakes;
        bool                          m_bReverse;
        TSF32                         m_fX;
        bCVector                      m_vecCorner;
    };
    SCase const arrCases[] = {
        {"notch", &g_arrNotch, false, 80.0f, XZ(60, 100)},
        {"notch, stakes reversed", &g_arrNotch, true, 80.0f, XZ(60, 100)},
        {"mirrored notch", &g_arrMirroredNotch, false, 20.0f, XZ(40, 100)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CStretchZone Zone(Case.m_bReverse ? Reversed(*Case.m_pStakes) : *Case.m_pStakes);
        // The mirrored shape is left out because mirroring turns the winding round by itself, so
        // the rule in the check below does not hold for it.
        if (Case.m_pStakes == &g_arrNotch)
        {
            EXPECT_EQ(Zone.GetZoneIsCCW(), !Case.m_bReverse);
        }
        TSF32 fDistance = 0.0f;
        ASSERT_TRUE(
            Zone.IntersectsStretch(bCStretch(XZ(Case.m_fX, 50), XZ(Case.m_fX, 250)), fDistance, nullptr, TSFalse));
        // The notch's edges lie at Z 100 and Z 200. From the effective start at Z 49.5 these are
        // 50.5 and 150.5 away, on a length of 200.5.
        EXPECT_NEAR(fDistance, 50.5f, 1e-3f);
        EXPECT_NEAR(Zone.GetFirstIntersection().m_fT, 50.5f / 200.5f, 1e-6f);
        EXPECT_NEAR(Zone.GetSecondIntersection().m_fT, 150.5f / 200.5f, 1e-6f);
        EXPECT_FALSE(Zone.TestStretchInZone(bCStretch(XZ(Case.m_fX, 50), XZ(Case.m_fX, 250))));
        // Get3DEvade works from the crossings stored by the latest test. TestStretchInZone has run
        // in between, so the test is repeated to have those of this stretch in place.
        ASSERT_TRUE(
            Zone.IntersectsStretch(bCStretch(XZ(Case.m_fX, 50), XZ(Case.m_fX, 250)), fDistance, nullptr, TSFalse));
        bCVector const vecEvade = Zone.Get3DEvade();
        EXPECT_FLOAT_EQ(vecEvade.GetX(), Case.m_vecCorner.GetX());
        EXPECT_FLOAT_EQ(vecEvade.GetY(), Case.m_vecCorner.GetY());
        EXPECT_FLOAT_EQ(vecEvade.GetZ(), Case.m_vecCorner.GetZ());
    }
    // The notch's crossings in stake terms, and the direction test's answer
    // that the evasion walks forwards.
    CStretchZone Zone(g_arrNotch);
    TSF32        fDistance = 0.0f;
    ASSERT_TRUE(Zone.IntersectsStretch(bCStretch(XZ(80, 50), XZ(80, 250)), fDistance, nullptr, TSFalse));
    // Edge 2 to 3 is the notch's side at Z 100 and edge 4 to 5 the one at Z 200. The stakes
    // between the two crossings, 3 and 4, are the inner corners, and stake 3 is the near one.
    EXPECT_EQ(Zone.GetFirstIntersection().m_iFirstStake, 2);
    EXPECT_EQ(Zone.GetFirstIntersection().m_iSecondStake, 3);
    EXPECT_EQ(Zone.GetSecondIntersection().m_iFirstStake, 4);
    EXPECT_EQ(Zone.GetSecondIntersection().m_iSecondStake, 5);
}

// With the entity moved by 1000, the stretch that crosses the notch in local numbers misses the
// zone, and the same one shifted to X 1080 hits it. The evade point comes back in world space too,
// at 1000 + 60.
TEST(NavZoneStretch, StakesAreTakenInWorldSpace)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    pEntity->SetWorldMatrix(Translation(1000.0f, 0.0f, 0.0f));
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    pZone->AccessPoint() = Stakes(g_arrNotch);
    pZone->OnStakesChanged();
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();
    TSF32 fDistance = 0.0f;
    EXPECT_FALSE(pZone->IntersectsStretch(bCStretch(XZ(80, 50), XZ(80, 250)), fDistance, nullptr, TSFalse));
    ASSERT_TRUE(pZone->IntersectsStretch(bCStretch(XZ(1080, 50), XZ(1080, 250)), fDistance, nullptr, TSFalse));
    EXPECT_NEAR(fDistance, 50.5f, 1e-3f);
    bCVector const vecEvade = pZone->Get3DEvade();
    EXPECT_FLOAT_EQ(vecEvade.GetX(), 1060.0f);
    EXPECT_FLOAT_EQ(vecEvade.GetZ(), 100.0f);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// Crossings outlive the test that found them and name stakes by index. When the list has become
// shorter since, the evasion has to keep its last point instead of using those indices.
TEST(NavZoneStretch, CrossingsOfAnEarlierTestThatNoLongerFitTheStakesKeepTheEvadePoint)
{
    CStretchZone Zone(g_arrNotch);
    TSF32        fDistance = 0.0f;
    ASSERT_TRUE(Zone.IntersectsStretch(bCStretch(XZ(80, 50), XZ(80, 250)), fDistance, nullptr, TSFalse));
    // Leaves (60, 0, 100) as the last evade point, which is the value the checks at the end expect
    // back.
    bCVector const vecFirst = Zone.Get3DEvade();
    ASSERT_FLOAT_EQ(vecFirst.GetX(), 60.0f);
    // A later test fails and the stakes shrink to a square: the stored
    // crossings still name stakes 4 and 5.
    ASSERT_TRUE(Zone.IntersectsStretch(bCStretch(XZ(80, 50), XZ(80, 250)), fDistance, nullptr, TSFalse));
    Zone.AccessPoint() = Stakes(g_arrSquare);
    // The square gives this stretch a single crossing, so the full mode fails and the crossings of
    // the notch remain stored.
    EXPECT_FALSE(Zone.IntersectsStretch(bCStretch(XZ(50, 50), XZ(250, 50)), fDistance, nullptr, TSFalse));
    // The square's last index is 3, so stakes 4 and 5 no longer exist. Both the plane form and the
    // 3D form must answer with the earlier point.
    bCVector2 const vecXZ = Zone.GetEvade(4);
    EXPECT_FLOAT_EQ(vecXZ.GetX(), 60.0f);
    EXPECT_FLOAT_EQ(vecXZ.GetY(), 100.0f);
    EXPECT_FLOAT_EQ(Zone.Get3DEvade().GetX(), 60.0f);
}
