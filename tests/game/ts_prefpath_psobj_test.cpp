// Preferred path records: the corridor, the area test, and whether a way
// should follow the path, with where it joins and leaves it (the look-ahead
// of at most 400 that stays 50 short of a segment's end, the shared
// segment, a character already on the path, and ways not worth the detour).

#include <gtest/gtest.h>

#include <vector>

#include "bedrock/math/ts_line.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"

namespace
{
    // A straight path along X at the given points, every radius the same;
    // the bounding circle around their middle.
    void MakePath(gCPrefPath_PSObj & a_Path, std::vector<TSF32> const & a_arrX, TSF32 a_fRadius, TSI32 a_iRadii = -1)
    {
        bTValArray<bCVector> arrPoints;
        bTValArray<TSF32>    arrRadii;
        for (TSF32 fX : a_arrX)
            arrPoints.Add(bCVector(fX, 0.0f, 0.0f));
        TSI32 const iRadii = a_iRadii < 0 ? static_cast<TSI32>(a_arrX.size()) : a_iRadii;
        for (TSI32 i = 0; i < iRadii; ++i)
            arrRadii.Add(a_fRadius);
        a_Path.SetWorldPoint(arrPoints);
        a_Path.SetPointRadius(arrRadii);
        TSF32 const fMid = (a_arrX.front() + a_arrX.back()) * 0.5f;
        a_Path.SetWorldRadiusOffset(bCVector(fMid, 0.0f, 0.0f));
        a_Path.SetRadius((a_arrX.back() - a_arrX.front()) * 0.5f + a_fRadius);
    }

    struct SUse
    {
        bool     bUsed     = false;
        TSF32    fDistance = 0.0f;
        bCVector vecEntry, vecExit;
        TSI32    iFirst = -2, iLast = -2;
    };

    SUse Use(gCPrefPath_PSObj & a_Path, bCVector const & a_vecStart, bCVector const & a_vecTarget)
    {
        SUse Result;
        Result.bUsed = a_Path.TestPreferredPathUse(bCStretch(a_vecStart, a_vecTarget), Result.fDistance, a_vecTarget);
        a_Path.UsePreferredPath(Result.vecEntry, Result.vecExit, Result.iFirst, Result.iLast);
        return Result;
    }
} // namespace

TEST(PrefPathObject, CorridorAndArea)
{
    gCPrefPath_PSObj Single;
    MakePath(Single, {0.0f}, 50.0f);
    EXPECT_TRUE(Single.ContainsPosition(bCVector(30, 0, 30)));
    EXPECT_FALSE(Single.ContainsPosition(bCVector(40, 0, 40)));
    TSF32 fDistance = 0.0f;
    EXPECT_FALSE(Single.TestPreferredPathUse(bCStretch(bCVector(-500, 0, 0), bCVector(500, 0, 0)), fDistance,
                                             bCVector(500, 0, 0)))
        << "one point has no segment";

    gCPrefPath_PSObj Path;
    MakePath(Path, {0.0f, 2000.0f}, 100.0f);
    EXPECT_TRUE(Path.ContainsPosition(bCVector(1000, 500, 50)));
    EXPECT_FALSE(Path.ContainsPosition(bCVector(1000, 0, 150)));
    EXPECT_TRUE(Path.ContainsPosition(bCVector(-50, 0, 0)));
    EXPECT_TRUE(Path.IntersectsArea(bCVector(1000, 0, 1150), 60.0f));
    EXPECT_FALSE(Path.IntersectsArea(bCVector(1000, 1150, 0), 40.0f)) << "the area test is 3D";

    // Radii shorter than the points: the path ends with its last radius.
    gCPrefPath_PSObj Short;
    MakePath(Short, {0.0f, 1000.0f, 2000.0f}, 100.0f, 2);
    EXPECT_TRUE(Short.ContainsPosition(bCVector(500, 0, 0)));
    EXPECT_FALSE(Short.ContainsPosition(bCVector(1500, 0, 0)));

    gCPrefPath_PSObj Fresh;
    bCVector         vecEntry, vecExit;
    TSI32            iFirst = 0, iLast = 0;
    EXPECT_TRUE(Fresh.UsePreferredPath(vecEntry, vecExit, iFirst, iLast));
    EXPECT_EQ(iFirst, -1);
    EXPECT_EQ(iLast, -1);
}

TEST(PrefPathObject, AWayJoinsAheadOfTheStartAndLeavesBeforeTheTarget)
{
    gCPrefPath_PSObj Path;
    MakePath(Path, {0.0f, 1000.0f, 2000.0f, 3000.0f}, 100.0f);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecStart, vecTarget;
        TSF32        fEntryX, fExitX;
        TSI32        iFirst, iLast;
    };
    Case const arrCases[] = {
        {"forwards: a look-ahead of half the distance", bCVector(100, 0, 300), bCVector(2900, 0, 300), 250.0f, 2750.0f,
         1, 2},
        {"backwards", bCVector(2900, 0, 300), bCVector(100, 0, 300), 2750.0f, 250.0f, 2, 1},
        {"the look-ahead stops at 400", bCVector(100, 0, 1000), bCVector(3000, 0, 1000), 500.0f, 2600.0f, 1, 2},
        {"and 50 short of the segment's end", bCVector(900, 0, 1000), bCVector(3000, 0, 1000), 950.0f, 2600.0f, 1, 2},
    };
    for (Case const & Row : arrCases)
    {
        SUse const Result = Use(Path, Row.vecStart, Row.vecTarget);
        ASSERT_TRUE(Result.bUsed) << Row.pcWhat;
        EXPECT_NEAR(Result.vecEntry.GetX(), Row.fEntryX, 1e-2f) << Row.pcWhat;
        EXPECT_NEAR(Result.vecExit.GetX(), Row.fExitX, 1e-2f) << Row.pcWhat;
        EXPECT_NEAR(Result.vecEntry.GetZ(), 0.0f, 1e-3f) << Row.pcWhat;
        EXPECT_EQ(Result.iFirst, Row.iFirst) << Row.pcWhat;
        EXPECT_EQ(Result.iLast, Row.iLast) << Row.pcWhat;
        TSF32 const fExpected = Row.vecStart.GetZ() * 2.0f;
        EXPECT_NEAR(Result.fDistance, fExpected, 1e-2f) << Row.pcWhat;
    }
}

TEST(PrefPathObject, OneSharedSegmentAndACharacterAlreadyOnThePath)
{
    gCPrefPath_PSObj Path;
    MakePath(Path, {0.0f, 2000.0f}, 100.0f);
    // Start and target nearest the one segment: no points to pass; entry
    // and exit move towards each other.
    SUse const Shared = Use(Path, bCVector(200, 0, 300), bCVector(1800, 0, 300));
    ASSERT_TRUE(Shared.bUsed);
    EXPECT_EQ(Shared.iFirst, -1);
    EXPECT_EQ(Shared.iLast, -1);
    EXPECT_NEAR(Shared.vecEntry.GetX(), 350.0f, 1e-2f);
    EXPECT_NEAR(Shared.vecExit.GetX(), 1650.0f, 1e-2f);

    // Already on the path: the exit moves back 200 towards the start; 10
    // apart is not worth it, 100 apart is, and the way heads for the exit.
    EXPECT_FALSE(Use(Path, bCVector(1000, 0, 0), bCVector(1210, 0, 400)).bUsed);
    SUse const OnPath = Use(Path, bCVector(1000, 0, 0), bCVector(1300, 0, 400));
    ASSERT_TRUE(OnPath.bUsed);
    EXPECT_NEAR(OnPath.vecExit.GetX(), 1100.0f, 1e-2f);
    EXPECT_NEAR(OnPath.vecEntry.GetX(), 1100.0f, 1e-2f);
}

TEST(PrefPathObject, WaysNotWorthTheDetourOrFarAwayDoNotUseThePath)
{
    gCPrefPath_PSObj Path;
    MakePath(Path, {0.0f, 2000.0f}, 100.0f);
    // Use one first so that a later refusal is seen to keep it.
    ASSERT_TRUE(Use(Path, bCVector(200, 0, 300), bCVector(1800, 0, 300)).bUsed);
    struct Case
    {
        char const * pcWhat;
        bCVector     vecStart, vecTarget;
    };
    Case const arrCases[] = {
        {"the target nearer than both distances to the path and 50", bCVector(500, 0, 300), bCVector(600, 0, 300)},
        {"far from the path", bCVector(10000, 0, 10000), bCVector(12000, 0, 10000)},
        {"near the bounding circle but not a segment", bCVector(1000, 0, 1150), bCVector(1000, 0, 3000)},
    };
    for (Case const & Row : arrCases)
    {
        SUse const Result = Use(Path, Row.vecStart, Row.vecTarget);
        EXPECT_FALSE(Result.bUsed) << Row.pcWhat;
        EXPECT_NEAR(Result.vecEntry.GetX(), 350.0f, 1e-2f) << Row.pcWhat;
    }
}
