#include "engine/components/environment/ts_jitteredgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    eCJitteredGrid MakeGrid(TSF32 a_fCellSize, TSF32 a_fJitter, TSI32 a_iTableSize = 256)
    {
        eCJitteredGrid Grid;
        Grid.SetSeed(665);
        EXPECT_TRUE(Grid.Create(a_fCellSize, a_iTableSize, a_fJitter));
        return Grid;
    }
} // namespace

TEST(JitteredGrid, PointsComeRowByRowEachWithinTheJitterOfItsCell)
{
    eCJitteredGrid        Grid = MakeGrid(100.0f, 0.5f);
    bTValArray<bCVector2> arrPoints;
    arrPoints.Add(bCVector2(-1.0f, -1.0f)); // the array is not cleared
    ASSERT_TRUE(Grid.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(250.0f, 100.0f), arrPoints));
    ASSERT_EQ(7, arrPoints.GetCount());
    int iPoint = 1;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c, ++iPoint)
        {
            EXPECT_LE(std::fabs(arrPoints[iPoint].GetX() - 100.0f * c), 50.0f) << c << " " << r;
            EXPECT_LE(std::fabs(arrPoints[iPoint].GetY() - 100.0f * r), 50.0f) << c << " " << r;
        }
    // Without jitter every point sits on its cell.
    eCJitteredGrid        Still = MakeGrid(100.0f, 0.0f);
    bTValArray<bCVector2> arrStill;
    ASSERT_TRUE(Still.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(250.0f, 100.0f), arrStill));
    ASSERT_EQ(6, arrStill.GetCount());
    EXPECT_EQ(bCVector2(200.0f, 100.0f), arrStill[5]);
}

TEST(JitteredGrid, NegativeCellsTruncateTowardZeroAndWrapOntoTheTable)
{
    eCJitteredGrid        Grid = MakeGrid(100.0f, 0.5f, 4);
    bTValArray<bCVector2> arrPoints;
    ASSERT_TRUE(Grid.GetPoints(bCVector2(-150.0f, -150.0f), bCVector2(150.0f, 150.0f), arrPoints));
    // -1.5 truncates to -1: columns and rows -1 to 1.
    ASSERT_EQ(9, arrPoints.GetCount());
    // World column -1 reads table column n - 1 = 3, as world column 3 does.
    bTValArray<bCVector2> arrFar;
    ASSERT_TRUE(Grid.GetPoints(bCVector2(300.0f, -100.0f), bCVector2(300.0f, -100.0f), arrFar));
    ASSERT_EQ(1, arrFar.GetCount());
    EXPECT_NEAR(arrFar[0].GetX() - 300.0f, arrPoints[0].GetX() + 100.0f, 1e-3f);
    EXPECT_NEAR(arrFar[0].GetY() + 100.0f, arrPoints[0].GetY() + 100.0f, 1e-3f);
    // Columns c and c + n read the same cell.
    bTValArray<bCVector2> arrTwo;
    ASSERT_TRUE(Grid.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(400.0f, 0.0f), arrTwo));
    ASSERT_EQ(5, arrTwo.GetCount());
    EXPECT_NEAR(arrTwo[4].GetX() - 400.0f, arrTwo[0].GetX(), 1e-3f);
    EXPECT_FLOAT_EQ(arrTwo[4].GetY(), arrTwo[0].GetY());
}

TEST(JitteredGrid, ATableIsDrawnFromItsOwnSeedRangeAndCountWhateverWasDrawnBefore)
{
    // The values as the table's generator draws them, straight from the seed.
    auto Drawn = [](TSI32 a_iSeed, TSF32 a_fMinimum, TSF32 a_fMaximum, TSI32 a_iCount)
    {
        std::mt19937                          Engine(static_cast<std::mt19937::result_type>(a_iSeed));
        std::uniform_real_distribution<TSF32> Draw(0.0f, 1.0f);
        std::vector<TSF32>                    arrValues;
        for (TSI32 i = 0; i < a_iCount; ++i)
            arrValues.push_back(a_fMinimum + (a_fMaximum - a_fMinimum) * Draw(Engine));
        return arrValues;
    };
    struct SCase
    {
        TSI32 iSeed;
        TSF32 fMinimum;
        TSF32 fMaximum;
        TSI32 iCount;
    };
    // Each case differs from the one before it in one thing, and the first
    // comes back at the end.
    SCase const arrCases[] = {{7, -1.0f, 1.0f, 64}, {7, 0.0f, 1.0f, 64}, {7, 0.0f, 2.0f, 64},  {7, 0.0f, 2.0f, 32},
                              {8, 0.0f, 2.0f, 32},  {8, 0.0f, 2.0f, 32}, {7, -1.0f, 1.0f, 64}, {7, -1.0f, 1.0f, 128}};
    for (SCase const & Case : arrCases)
    {
        eCRandomTable Table;
        Table.SetSeed(Case.iSeed);
        ASSERT_TRUE(Table.Create(Case.fMinimum, Case.fMaximum, Case.iCount));
        ASSERT_EQ(Case.iCount, Table.GetCount());
        EXPECT_EQ(Drawn(Case.iSeed, Case.fMinimum, Case.fMaximum, Case.iCount),
                  std::vector<TSF32>(Table.GetValues(), Table.GetValues() + Case.iCount))
            << "seed " << Case.iSeed << ", range " << Case.fMinimum << " to " << Case.fMaximum << ", count "
            << Case.iCount;
    }
    // A new seed on a filled table refills it from that seed.
    eCRandomTable Table;
    Table.SetSeed(7);
    ASSERT_TRUE(Table.Create(-1.0f, 1.0f, 64));
    Table.SetSeed(9);
    EXPECT_EQ(Drawn(9, -1.0f, 1.0f, 64), std::vector<TSF32>(Table.GetValues(), Table.GetValues() + 64));
}

TEST(JitteredGrid, TheSeedDecidesTheTableAndBadSizesAreRefused)
{
    eCRandomTable First;
    First.SetSeed(7);
    ASSERT_TRUE(First.Create(-1.0f, 1.0f, 64));
    eCRandomTable Second;
    Second.SetSeed(7);
    ASSERT_TRUE(Second.Create(-1.0f, 1.0f, 64));
    std::vector<TSF32> arrFirst(First.GetValues(), First.GetValues() + 64);
    std::vector<TSF32> arrSecond(Second.GetValues(), Second.GetValues() + 64);
    EXPECT_EQ(arrFirst, arrSecond); // the same seed, the same table, in any run
    for (TSF32 fValue : arrFirst)
    {
        EXPECT_GE(fValue, -1.0f);
        EXPECT_LE(fValue, 1.0f);
    }
    // The same seed again refills nothing; another one refills.
    TSF32 const fBefore = First.GetValueAt(3);
    First.SetSeed(7);
    EXPECT_EQ(fBefore, First.GetValueAt(3));
    First.SetSeed(8);
    EXPECT_NE(arrFirst, std::vector<TSF32>(First.GetValues(), First.GetValues() + 64));
    // A copy has the values.
    eCRandomTable const Copy(First);
    EXPECT_EQ(First.GetValueAt(10), Copy.GetValueAt(10));

    eCRandomTable Empty;
    EXPECT_FALSE(Empty.Create(0.0f, 1.0f, 0));
    EXPECT_EQ(0, Empty.GetCount());
    eCJitteredGrid Bad;
    EXPECT_FALSE(Bad.Create(100.0f, 0, 0.5f));
    EXPECT_FALSE(Bad.Create(100.0f, 5000, 0.5f));
    bTValArray<bCVector2> arrNone;
    EXPECT_FALSE(Bad.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f), arrNone));
    eCJitteredGrid Flat = MakeGrid(0.0f, 0.5f, 4);
    EXPECT_FALSE(Flat.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f), arrNone));
    EXPECT_EQ(0, arrNone.GetCount());
    // A huge rectangle stops at the point cap.
    eCJitteredGrid Fine = MakeGrid(1.0f, 0.5f, 4);
    EXPECT_TRUE(Fine.GetPoints(bCVector2(0.0f, 0.0f), bCVector2(5000.0f, 5000.0f), arrNone));
    EXPECT_EQ(eCJitteredGrid::ms_iMaxPoints, arrNone.GetCount());
}
