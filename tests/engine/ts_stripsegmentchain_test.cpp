// The trail strip's chain of cross-sections: adding straight and curved
// steps within the capacity, dropping the oldest, shrinking from the old
// end, the drifting edges and the texture steps along each edge.
#include "engine/components/environment/ts_stripsegmentchain.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    bCVector const g_vecRightOffset(0.0f, 0.0f, 10.0f);

    // Pushes a pair whose left point is the position and whose right point
    // lies 10 along z.
    bool PushAt(eCStripSegmentChain & a_Chain, bCVector const & a_vecAt, TSF32 a_fSegment = 0.0f, TSF32 a_fAlpha = 1.0f)
    {
        return a_Chain.PushPair(a_vecAt, a_vecAt + g_vecRightOffset, a_fSegment, a_fAlpha);
    }

    TSF32 SumOfSteps(eCStripSegmentChain const & a_Chain, bool a_bLeft)
    {
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < a_Chain.GetPairCount(); ++i)
        {
            TSF32 fLeft  = 0.0f;
            TSF32 fRight = 0.0f;
            EXPECT_TRUE(a_Chain.GetPairEdgeSteps(i, fLeft, fRight));
            fSum += a_bLeft ? fLeft : fRight;
        }
        return fSum;
    }
} // namespace

TEST(StripSegmentChain, AFullChainRefusesUntilItsOldestPairIsDroppedAndCapacityZeroStoresNothing)
{
    eCStripSegmentChain Chain;
    EXPECT_EQ(Chain.GetCapacity(), 10);
    Chain.SetCapacity(3);
    for (TSF32 x : {0.0f, 10.0f, 30.0f})
        EXPECT_TRUE(PushAt(Chain, bCVector(x, 0.0f, 0.0f))) << x;
    EXPECT_EQ(Chain.GetPairCount(), 3);
    EXPECT_EQ(Chain.GetVertexCount(), 6);
    EXPECT_FLOAT_EQ(Chain.GetTotalLeftLength(), 30.0f);
    EXPECT_FALSE(PushAt(Chain, bCVector(60.0f, 0.0f, 0.0f))) << "full";
    EXPECT_EQ(Chain.GetPairCount(), 3);

    // Dropping the oldest takes the piece to it off the totals; the new
    // oldest measures nothing.
    EXPECT_TRUE(Chain.RemoveOldest());
    EXPECT_EQ(Chain.GetPairCount(), 2);
    EXPECT_FLOAT_EQ(Chain.GetTotalLeftLength(), 20.0f);
    EXPECT_FLOAT_EQ(Chain.GetTotalRightLength(), 20.0f);
    EXPECT_EQ(Chain.GetPair(1)->m_fLeftLength, 0.0f);
    EXPECT_EQ(Chain.GetPair(1)->m_fRightLength, 0.0f);
    EXPECT_TRUE(PushAt(Chain, bCVector(60.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Chain.GetPair(0)->m_vecLeft, bCVector(60.0f, 0.0f, 0.0f));

    // Bad indices are refused, also negative ones.
    bCVector vecLeft;
    bCVector vecRight;
    TSF32    fLeft  = 0.0f;
    TSF32    fRight = 0.0f;
    TSF32    fAlpha = 0.0f;
    for (TSI32 i : {-1, 3, 100})
    {
        EXPECT_FALSE(Chain.GetPairPoints(i, vecLeft, vecRight)) << i;
        EXPECT_FALSE(Chain.GetPairEdgeSteps(i, fLeft, fRight)) << i;
        EXPECT_FALSE(Chain.GetPairVertexData(i, vecLeft, vecRight, fLeft, fRight, fAlpha)) << i;
    }

    eCStripSegmentChain Empty;
    Empty.SetCapacity(0);
    EXPECT_FALSE(PushAt(Empty, bCVector(0.0f)));
    EXPECT_FALSE(Empty.RemoveOldest());
    EXPECT_EQ(Empty.GetPairCount(), 0);
    Empty.SetCapacity(-4);
    EXPECT_EQ(Empty.GetCapacity(), 0);
    EXPECT_FALSE(PushAt(Empty, bCVector(0.0f)));
}

TEST(StripSegmentChain, StandingStillAddsNothingAndStraightStepsMeasureEachEdge)
{
    eCStripSegmentChain Chain;
    EXPECT_TRUE(Chain.PushPair(bCVector(0.0f), bCVector(0.0f, 0.0f, 10.0f), 20.0f, 0.5f));
    EXPECT_TRUE(Chain.PushPair(bCVector(0.0f), bCVector(0.0f, 0.0f, 10.0f), 20.0f, 0.5f));
    EXPECT_EQ(Chain.GetPairCount(), 1) << "the same points add nothing";
    // The second pair is always straight; the left edge stays on the pivot.
    EXPECT_TRUE(Chain.PushPair(bCVector(0.0f), bCVector(5.0f, 0.0f, 10.0f), 20.0f, 0.25f));
    ASSERT_EQ(Chain.GetPairCount(), 2);
    EXPECT_EQ(Chain.GetPair(0)->m_fLeftLength, 0.0f);
    EXPECT_FLOAT_EQ(Chain.GetPair(0)->m_fRightLength, 5.0f);
    EXPECT_EQ(Chain.GetPair(0)->m_fAlpha, 0.25f);
    EXPECT_EQ(Chain.GetPair(1)->m_fAlpha, 0.5f);

    // An edge whose points coincide has no length: its steps are 0, not NaN.
    TSF32 fLeft  = -1.0f;
    TSF32 fRight = -1.0f;
    ASSERT_TRUE(Chain.GetPairEdgeSteps(0, fLeft, fRight));
    EXPECT_EQ(fLeft, 0.0f);
    EXPECT_FLOAT_EQ(fRight, 1.0f);
    ASSERT_TRUE(Chain.GetPairEdgeSteps(1, fLeft, fRight));
    EXPECT_EQ(fLeft, 0.0f);
    EXPECT_EQ(fRight, 0.0f) << "the oldest pair";
}

TEST(StripSegmentChain, CurveStepsFollowTheLastDirectionWithinTheFreePlaces)
{
    struct Case
    {
        char const * m_pcName;
        TSI32        m_iCapacity;
        TSF32        m_fSegment;
        TSF32        m_fNextX;
        TSI32        m_iAdded;
    };
    // From pairs at x 0 and 10 (direction +x), a push to the next x.
    Case const arrCases[] = {
        {"30 in steps of 10: three pairs", 10, 10.0f, 40.0f, 3},
        {"25 in steps of 10: truncated to two", 10, 10.0f, 35.0f, 2},
        {"two free places bound three steps", 4, 10.0f, 40.0f, 2},
        {"one free place: one piece", 3, 10.0f, 40.0f, 1},
        {"a segment longer than the step: one piece", 10, 50.0f, 40.0f, 1},
        {"a negative segment: one piece", 10, -10.0f, 40.0f, 1},
        {"segment 0: straight", 10, 0.0f, 40.0f, 1},
    };
    for (Case const & C : arrCases)
    {
        eCStripSegmentChain Chain;
        Chain.SetCapacity(C.m_iCapacity);
        PushAt(Chain, bCVector(0.0f));
        PushAt(Chain, bCVector(10.0f, 0.0f, 0.0f));
        EXPECT_TRUE(PushAt(Chain, bCVector(C.m_fNextX, 0.0f, 0.0f), C.m_fSegment, 0.75f)) << C.m_pcName;
        ASSERT_EQ(Chain.GetPairCount(), 2 + C.m_iAdded) << C.m_pcName;
        // On a straight line the curve stays on it; the newest pair is at
        // the new position (up to the error of the summed parameter).
        EXPECT_NEAR(Chain.GetPair(0)->m_vecLeft.GetX(), C.m_fNextX, 1e-3f) << C.m_pcName;
        EXPECT_NEAR(Chain.GetPair(0)->m_vecRight.GetZ(), 10.0f, 1e-4f) << C.m_pcName;
        EXPECT_NEAR(Chain.GetTotalLeftLength(), C.m_fNextX, 1e-3f) << C.m_pcName;
        EXPECT_NEAR(SumOfSteps(Chain, true), 1.0f, 1e-5f) << C.m_pcName;
        for (TSI32 i = 0; i < C.m_iAdded; ++i)
            EXPECT_EQ(Chain.GetPair(i)->m_fAlpha, 0.75f) << C.m_pcName;
        if (C.m_iAdded == 1)
        {
            EXPECT_EQ(Chain.GetPair(0)->m_vecLeft, bCVector(C.m_fNextX, 0.0f, 0.0f)) << C.m_pcName << ": t is 1";
        }
    }

    // A turn: after travelling +x the curve to (10, 0, 30) bulges out along
    // +x before it reaches its end.
    eCStripSegmentChain Chain;
    PushAt(Chain, bCVector(0.0f));
    PushAt(Chain, bCVector(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(PushAt(Chain, bCVector(10.0f, 0.0f, 30.0f), 10.0f));
    ASSERT_EQ(Chain.GetPairCount(), 5);
    // t = 1/3: (10, 0, 0)·4/9 + C·4/9 + (10, 0, 30)·1/9 with C = (60, 0, 30)/3.
    bCVector const vecControl = bCVector(60.0f, 0.0f, 30.0f) * eCStripSegmentChain::ms_fOneThird;
    bCVector const vecFirst   = bCVector(10.0f, 0.0f, 0.0f) * (4.0f / 9.0f) + vecControl * (4.0f / 9.0f) +
                              bCVector(10.0f, 0.0f, 30.0f) * (1.0f / 9.0f);
    EXPECT_NEAR(Chain.GetPair(2)->m_vecLeft.GetX(), vecFirst.GetX(), 1e-3f);
    EXPECT_NEAR(Chain.GetPair(2)->m_vecLeft.GetZ(), vecFirst.GetZ(), 1e-3f);
    EXPECT_GT(Chain.GetPair(2)->m_vecLeft.GetX(), 10.0f) << "it goes on in the old direction first";
}

TEST(StripSegmentChain, ShrinkingTakesThePiecesFractionFromItsLongerEdge)
{
    struct Case
    {
        char const * m_pcName;
        TSF32        m_fDistance;
        TSI32        m_iPairs;
        TSF32        m_fRightLength; // of the piece to the oldest pair
        TSF32        m_fOldestRightX;
    };
    // Two pairs: the left edge on the pivot (length 0), the right edge 5 long.
    Case const arrCases[] = {
        {"2 of 5: a fraction of 0.6", 2.0f, 2, 3.0f, 2.0f},
        {"nothing", 0.0f, 2, 5.0f, 0.0f},
        {"exactly the piece", 5.0f, 1, 0.0f, 5.0f},
        {"beyond the whole chain: the newest pair stays", 500.0f, 1, 0.0f, 5.0f},
        {"negative: nothing", -3.0f, 2, 5.0f, 0.0f},
    };
    for (Case const & C : arrCases)
    {
        eCStripSegmentChain Chain;
        Chain.PushPair(bCVector(0.0f), bCVector(0.0f, 0.0f, 10.0f), 0.0f, 1.0f);
        Chain.PushPair(bCVector(0.0f), bCVector(5.0f, 0.0f, 10.0f), 0.0f, 1.0f);
        Chain.Shrink(C.m_fDistance);
        ASSERT_EQ(Chain.GetPairCount(), C.m_iPairs) << C.m_pcName;
        EXPECT_FLOAT_EQ(Chain.GetPair(0)->m_fRightLength, C.m_fRightLength) << C.m_pcName;
        EXPECT_EQ(Chain.GetPair(0)->m_fLeftLength, 0.0f) << C.m_pcName;
        EXPECT_FLOAT_EQ(Chain.GetTotalRightLength(), C.m_fRightLength) << C.m_pcName;
        EXPECT_EQ(Chain.GetTotalLeftLength(), 0.0f) << C.m_pcName;
        eSStripVertexPair const * pOldest = Chain.GetPair(Chain.GetPairCount() - 1);
        EXPECT_FLOAT_EQ(pOldest->m_vecRight.GetX(), C.m_fOldestRightX) << C.m_pcName;
        EXPECT_EQ(pOldest->m_vecLeft, bCVector(0.0f)) << C.m_pcName;
    }

    // Over several pieces: 25 of four pieces of 10 leaves 15, the oldest
    // piece cut to 5.
    eCStripSegmentChain Chain;
    for (TSF32 x : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f})
        PushAt(Chain, bCVector(x, 0.0f, 0.0f));
    Chain.Shrink(25.0f);
    ASSERT_EQ(Chain.GetPairCount(), 3);
    EXPECT_FLOAT_EQ(Chain.GetTotalLeftLength(), 15.0f);
    EXPECT_FLOAT_EQ(Chain.GetPair(2)->m_vecLeft.GetX(), 25.0f);
    EXPECT_NEAR(SumOfSteps(Chain, true), 1.0f, 1e-5f);
    EXPECT_NEAR(SumOfSteps(Chain, false), 1.0f, 1e-5f);
}

TEST(StripSegmentChain, MovingTheEdgesShiftsThePointsButKeepsTheTextureSteps)
{
    struct Case
    {
        char const * m_pcName;
        TSF32        m_fLeft;
        TSF32        m_fRight;
        TSF32        m_fLeftZ;
        TSF32        m_fRightZ;
    };
    // Left point at z 0, right at z 10: the direction right to left is -z.
    Case const arrCases[] = {
        {"both apart by 5", 5.0f, -5.0f, -5.0f, 15.0f},
        {"the right edge towards the left", 0.0f, 4.0f, 0.0f, 6.0f},
        {"nothing", 0.0f, 0.0f, 0.0f, 10.0f},
    };
    for (Case const & C : arrCases)
    {
        eCStripSegmentChain Chain;
        for (TSF32 x : {0.0f, 10.0f, 30.0f})
            PushAt(Chain, bCVector(x, 0.0f, 0.0f));
        Chain.MoveEdges(C.m_fLeft, C.m_fRight);
        for (TSI32 i = 0; i < Chain.GetPairCount(); ++i)
        {
            EXPECT_FLOAT_EQ(Chain.GetPair(i)->m_vecLeft.GetZ(), C.m_fLeftZ) << C.m_pcName;
            EXPECT_FLOAT_EQ(Chain.GetPair(i)->m_vecRight.GetZ(), C.m_fRightZ) << C.m_pcName;
        }
        EXPECT_FLOAT_EQ(Chain.GetTotalLeftLength(), 30.0f) << C.m_pcName;
        TSF32 fLeft  = 0.0f;
        TSF32 fRight = 0.0f;
        ASSERT_TRUE(Chain.GetPairEdgeSteps(0, fLeft, fRight));
        EXPECT_FLOAT_EQ(fLeft, 20.0f / 30.0f) << C.m_pcName;
        EXPECT_NEAR(SumOfSteps(Chain, false), 1.0f, 1e-5f) << C.m_pcName;
    }
}

TEST(StripSegmentChain, ClearKeepsTheStorageAndTheNextSecondPairIsStraight)
{
    eCStripSegmentChain Chain;
    Chain.SetCapacity(5);
    for (TSF32 x : {0.0f, 10.0f, 20.0f})
        PushAt(Chain, bCVector(x, 0.0f, 0.0f));
    Chain.Clear();
    EXPECT_EQ(Chain.GetPairCount(), 0);
    EXPECT_EQ(Chain.GetCapacity(), 5);
    EXPECT_EQ(Chain.GetTotalLeftLength(), 0.0f);
    // After a clear the second pair comes from a straight step, whatever
    // the segment length: one pair, no curve from the old directions.
    PushAt(Chain, bCVector(0.0f, 0.0f, 0.0f), 1.0f);
    PushAt(Chain, bCVector(0.0f, 50.0f, 0.0f), 1.0f);
    EXPECT_EQ(Chain.GetPairCount(), 2);
    EXPECT_FLOAT_EQ(Chain.GetTotalLeftLength(), 50.0f);
}
