/*
 * Checks bCTimer and bCClock, mostly against a counter moved by hand, so that elapsed times come
 * out as exact numbers instead of ranges. The static stamps, the timers and the clocks take their
 * time from one source, which bCTimer::SetTimeSource exchanges. A FakeCounter installs itself
 * there when built and puts the former source back when it goes, so tests declare it ahead of the
 * timers and clocks it drives. They then move it with AdvanceMs and read. Two tests run on the
 * real clock and can check bounds only.
 */
#include "bedrock/kernel/ts_timer.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

namespace
{
    constexpr TSU64 c_u64NsPerMs  = 1000000;
    // The ull suffix makes the whole product 64 bits wide: a day is 86400000000000 ns, far more
    // than 32 bits hold.
    constexpr TSU64 c_u64NsPerDay = 86400ull * 1000 * c_u64NsPerMs;

    // A counter the test moves by hand. Installing it sets the time base up
    // at its current value.
    class FakeCounter
    {
    public:
        explicit FakeCounter(TSU64 a_u64StartNs = 0) : m_u64Now(a_u64StartNs)
        {
            // m_u64Now is already set at this point, which the installation needs as it takes the
            // current value as its zero. The source keeps a bare pointer to this object, so the
            // object must stay where it is while installed.
            m_Old = bCTimer::SetTimeSource({&Read, this});
        }
        // Without this the next read of the time would call Read with a pointer to a destroyed
        // object.
        ~FakeCounter() { bCTimer::SetTimeSource(m_Old); }

        void AdvanceMs(TSU64 a_u64Ms) { m_u64Now += a_u64Ms * c_u64NsPerMs; }

    private:
        // Static, because the source is a plain function pointer plus a context; the object comes
        // back in through a_pContext.
        static TSU64 Read(void * a_pContext) { return static_cast<FakeCounter *>(a_pContext)->m_u64Now; }

        TSU64        m_u64Now;
        bSTimeSource m_Old;
    };

    // Hands on the return value of GetTime, not the out parameter. The call is not a neutral look:
    // GetLastTime answers with this reading afterwards.
    TSF32 TimeOf(bCTimer & a_Timer)
    {
        TSF32 fTime = -1.0f;
        return a_Timer.GetTime(fTime);
    }
} // namespace

TEST(TimeBase, StampsAndCounterStartAtSetUp)
{
    // A start other than zero shows that the stamp is counted from set-up: a raw reading would
    // give 5 here, not 0.
    FakeCounter Counter(5 * c_u64NsPerMs);
    EXPECT_EQ(0u, bCTimer::GetTimeStamp());
    EXPECT_EQ(0u, bCTimer::QueryPerformanceCounter());
    Counter.AdvanceMs(1234);
    EXPECT_EQ(1234u, bCTimer::GetTimeStamp());
    EXPECT_EQ(1234 * c_u64NsPerMs, bCTimer::QueryPerformanceCounter());
    EXPECT_EQ(1000000000u, bCTimer::QueryPerformanceFrequency());
}

TEST(TimeBase, KeepsRunningOnAMachineUpForMoreThan49Days)
{
    // Set up after 60 days of uptime: the milliseconds no longer fit 32 bits.
    FakeCounter Counter(60 * c_u64NsPerDay);
    Counter.AdvanceMs(1500);
    EXPECT_EQ(1500u, bCTimer::GetTimeStamp());

    // 50 days after set-up the stamp itself has wrapped once.
    Counter.AdvanceMs(50ull * 86400 * 1000 - 1500);
    // 50 days are 4320000000 ms, past the 4294967296 a 32-bit stamp can count, so both sides come
    // to 25032704. The 1500 ms already advanced were taken off above to land on exactly 50 days.
    EXPECT_EQ(static_cast<TSU32>(50ull * 86400 * 1000), bCTimer::GetTimeStamp());
}

TEST(TimeBase, RealClockMovesForward)
{
    TSU32 const u32Start   = bCTimer::GetTimeStamp();
    TSU64 const u64Counter = bCTimer::QueryPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    TSU32 const u32Elapsed = bCTimer::GetTimeStamp() - u32Start;
    // One millisecond less than the sleep, as both stamps are whole milliseconds. The upper bound
    // is wide to allow for a busy machine.
    EXPECT_GE(u32Elapsed, 29u);
    EXPECT_LT(u32Elapsed, 5000u);
    EXPECT_GT(bCTimer::QueryPerformanceCounter(), u64Counter + 29 * c_u64NsPerMs);
}

TEST(Timer, StartsPausedAtZeroAndCountsScaledTimeAfterResume)
{
    FakeCounter Counter;
    bCTimer     Timer;
    EXPECT_TRUE(Timer.IsPaused());
    Counter.AdvanceMs(500);
    EXPECT_EQ(0.0f, TimeOf(Timer));

    Timer.Adjust(2.0f);
    Timer.Resume();
    Counter.AdvanceMs(1000);
    EXPECT_EQ(2000.0f, TimeOf(Timer));
    Counter.AdvanceMs(10);
    // The earlier read did not restart the count: 2000 + 10 x 2 = 2020.
    EXPECT_EQ(2020.0f, TimeOf(Timer));
}

TEST(Timer, RealTimeWithSpeedTwo)
{
    bCTimer Timer;
    Timer.Adjust(2.0f);
    Timer.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TSF32 const fTime = TimeOf(Timer);
    // 50 ms at speed 2 make 100; the bound gives way by one whole millisecond of the stamp, which
    // counts double.
    EXPECT_GE(fTime, 98.0f);
    EXPECT_LT(fTime, 10000.0f);
}

TEST(Timer, PauseTwiceAddsTheElapsedTimeOnce)
{
    FakeCounter Counter;
    bCTimer     Timer;
    Timer.Resume();
    Counter.AdvanceMs(100);
    Timer.Pause();
    Counter.AdvanceMs(100);
    // This call finds the timer paused already and must add nothing. If it added the time since
    // the last stamp, the total would be 200 or more instead of 100.
    Timer.Pause();
    Counter.AdvanceMs(100);
    EXPECT_EQ(100.0f, TimeOf(Timer));
    Timer.Resume();
    Counter.AdvanceMs(7);
    EXPECT_EQ(107.0f, TimeOf(Timer));
}

TEST(Timer, TimeDifferenceGrowsAndChangesNothing)
{
    FakeCounter Counter;
    bCTimer     Timer;
    Timer.Resume();
    Counter.AdvanceMs(40);
    TSF32 fFirst = 0, fSecond = 0, fLast = -1;
    Timer.GetTimeDifference(fFirst);
    Counter.AdvanceMs(60);
    // Measured from the same point as the first call, so it gives 40 + 60 = 100. Had the first
    // call taken its 40 ms in, this one would give 60.
    Timer.GetTimeDifference(fSecond);
    EXPECT_EQ(40.0f, fFirst);
    EXPECT_EQ(100.0f, fSecond);
    EXPECT_EQ(0.0f, Timer.GetLastTime(fLast));
    EXPECT_EQ(100.0f, TimeOf(Timer));
    EXPECT_EQ(100.0f, Timer.GetLastTime(fLast));
}

TEST(Timer, ResetAndSet)
{
    FakeCounter Counter;
    bCTimer     Timer;
    Timer.Resume();
    Counter.AdvanceMs(300);
    // The 300 ms that ran before are dropped, not added later: 50 + 25 = 75. Reset below does the
    // same with its 25 ms, and the timer keeps running after both.
    Timer.Set(50.0f);
    Counter.AdvanceMs(25);
    EXPECT_EQ(75.0f, TimeOf(Timer));
    Counter.AdvanceMs(25);
    Timer.Reset();
    EXPECT_EQ(0.0f, TimeOf(Timer));
    Counter.AdvanceMs(5);
    EXPECT_EQ(5.0f, TimeOf(Timer));
}

TEST(Timer, ElapsedTimeIsRightAcrossAStampWrap)
{
    FakeCounter Counter;
    Counter.AdvanceMs(0xFFFFFFFFull - 299); // 300 ms before the stamp wraps
    bCTimer Timer;
    Timer.Resume();
    Counter.AdvanceMs(1000);
    // The stamp is now 700 and was 4294966996 at Resume. The unsigned difference is still 1000,
    // which is what the timer relies on.
    EXPECT_LT(bCTimer::GetTimeStamp(), 1000u);
    EXPECT_EQ(1000.0f, TimeOf(Timer));
}

TEST(Timer, CopiesTakeTheStateOfTheirSource)
{
    FakeCounter Counter;
    bCTimer     Source;
    Source.Adjust(3.0f);
    Source.Resume();
    Counter.AdvanceMs(10);
    EXPECT_EQ(30.0f, TimeOf(Source));
    // Left unread on purpose: the copies must also take over the stamp of the last read. Each then
    // adds 10 x 3 to the 30 it was given and reaches 60.
    Counter.AdvanceMs(10);

    bCTimer Copy(Source);
    bCTimer Assigned;
    Assigned = Source;
    for (bCTimer * pTimer : {&Copy, &Assigned})
    {
        EXPECT_FALSE(pTimer->IsPaused());
        EXPECT_EQ(3.0f, pTimer->GetSpeed());
        EXPECT_EQ(60.0f, TimeOf(*pTimer));
    }
}

TEST(Clock, DefaultsAndNotStartedUntilTheFirstRead)
{
    FakeCounter   Counter;
    bCClock       Clock;
    // Values no clock would give here, so the zeros checked below must have been written by the
    // read.
    bSTimeAndDate Now{-1, -1, -1.0f};
    EXPECT_FALSE(Clock.IsPaused());
    Counter.AdvanceMs(5000); // before the first read: does not count
    Clock.GetTimeAndDate(Now);
    EXPECT_EQ(0, Now.m_iYear);
    EXPECT_EQ(0, Now.m_iDay);
    EXPECT_EQ(0.0f, Now.m_fSecondOfDay);
    Counter.AdvanceMs(2000);
    Clock.GetTimeAndDate(Now);
    EXPECT_FLOAT_EQ(2.0f, Now.m_fSecondOfDay);
    // The default calendar: 86400 seconds a day, 365 days a year. Reads come
    // at least every 49 days, as the stamp wraps after 49.7.
    for (int iDays = 0; iDays < 365; iDays += 5)
    {
        // 73 steps of 5 days make the 365. One step is 432000000 ms, well inside the range of the
        // stamp.
        Counter.AdvanceMs(5ull * 86400 * 1000);
        Clock.GetTimeAndDate(Now);
    }
    EXPECT_EQ(1, Now.m_iYear);
    EXPECT_EQ(0, Now.m_iDay);
    // Each step is scaled by the single-precision 0.001, slightly above the
    // exact value: the calendar runs a little fast.
    EXPECT_GT(Now.m_fSecondOfDay, 2.0f);
    // The factor is too large by about 4.7 parts in 100 million, which over the 31536000 seconds
    // of a year comes to some 1.5 seconds before rounding.
    EXPECT_LT(Now.m_fSecondOfDay, 5.0f);
}

TEST(Clock, StepsAreScaledByTheSinglePrecisionThousandth)
{
    FakeCounter   Counter;
    bCClock       Clock;
    bSTimeAndDate Now{};
    Clock.GetTimeAndDate(Now);
    // Floats just above 1000 lie about 0.000061 apart, so an excess of 0.0000475 is more than half
    // a step and rounds up.
    Counter.AdvanceMs(1000000);
    Clock.GetTimeAndDate(Now);
    // 1000000 x 0.001f = 1000.0000475, stored as the float above 1000.
    EXPECT_EQ(std::nextafter(1000.0f, 2000.0f), Now.m_fSecondOfDay);
}

TEST(Clock, LastSecondOfTheYearRollsOverIntoTheNext)
{
    FakeCounter   Counter;
    bCClock       Clock;
    bSTimeAndDate Now{};
    Clock.Set({0, 364, 86399.5f});
    Clock.GetTimeAndDate(Now);
    EXPECT_EQ(364, Now.m_iDay);
    // 86399.5 + 1 is 86400.5: one day is carried and 0.5 s stays. Day 364 becomes 365, which is
    // carried in turn into year 1, day 0.
    Counter.AdvanceMs(1000);
    Clock.GetTimeAndDate(Now);
    EXPECT_EQ(1, Now.m_iYear);
    EXPECT_EQ(0, Now.m_iDay);
    EXPECT_EQ(0.5f, Now.m_fSecondOfDay);
}

TEST(Clock, AdjustedCalendars)
{
    struct Case
    {
        // In the rows below: speed, seconds per day, days per year.
        bSClockAdjustment m_Adjustment;
        TSU64             m_u64ElapsedMs;
        bSTimeAndDate     m_Expected;
    };
    Case const arrCases[] = {
        {{60.0f, 100, 2}, 10000, {3, 0, 0.0f}},   // 600 s = 6 days = 3 years
        {{1.0f, 10, 3}, 25000, {0, 2, 5.0f}},     // 25 s = 2 days and 5 s
        {{0.5f, 86400, 365}, 4000, {0, 0, 2.0f}}, // half speed
        {{2.0f, 10, 4}, 95000, {4, 3, 0.0f}},     // 190 s = 19 days = 4 years and 3 days
        {{1.0f, 0, 365}, 3000, {0, 0, 3.0f}},     // no day length: seconds only grow
        {{1.0f, 1, 0}, 3000, {0, 3, 0.0f}},       // no year length: days only grow
    };
    for (Case const & Test : arrCases)
    {
        FakeCounter   Counter;
        bCClock       Clock;
        bSTimeAndDate Now{};
        Clock.Adjust(Test.m_Adjustment);
        // The first read starts the clock; without it the time advanced next would not count.
        Clock.GetTimeAndDate(Now);
        Counter.AdvanceMs(Test.m_u64ElapsedMs);
        Clock.GetTimeAndDate(Now);
        EXPECT_EQ(Test.m_Expected.m_iYear, Now.m_iYear) << Test.m_Adjustment.m_iSecondsPerDay;
        EXPECT_EQ(Test.m_Expected.m_iDay, Now.m_iDay) << Test.m_Adjustment.m_iSecondsPerDay;
        EXPECT_NEAR(Test.m_Expected.m_fSecondOfDay, Now.m_fSecondOfDay, 1e-3f) << Test.m_Adjustment.m_iSecondsPerDay;
    }
}

TEST(Clock, PauseStopsTheCalendarAndResumeCountsFromThen)
{
    FakeCounter   Counter;
    bCClock       Clock;
    bSTimeAndDate Now{};
    Clock.GetTimeAndDate(Now);
    Counter.AdvanceMs(1000);
    Clock.SetPause(TSTrue);
    EXPECT_TRUE(Clock.IsPaused());
    Counter.AdvanceMs(50000);
    Clock.GetTimeAndDate(Now);
    // Time before the pause is dropped too: only reads take time in.
    EXPECT_EQ(0.0f, Now.m_fSecondOfDay);
    Counter.AdvanceMs(50000);
    // Resuming sets a new starting point. Otherwise the next read would bring in the paused 100
    // seconds along with the 3 that count.
    Clock.SetPause(TSFalse);
    Counter.AdvanceMs(3000);
    Clock.GetTimeAndDate(Now);
    EXPECT_FLOAT_EQ(3.0f, Now.m_fSecondOfDay);
}

TEST(Clock, CopiesTakeTheStateOfTheirSource)
{
    FakeCounter   Counter;
    bCClock       Source;
    bSTimeAndDate Now{};
    Source.Adjust({1.0f, 10, 5});
    Source.Set({7, 2, 4.0f});
    Source.GetTimeAndDate(Now);
    // Still unread when the copies are made. 4 + 8 = 12 s on a calendar of 10 s a day gives day 3,
    // second 2.
    Counter.AdvanceMs(8000);

    bCClock Copy(Source);
    bCClock Assigned;
    Assigned = Source;
    for (bCClock * pClock : {&Copy, &Assigned})
    {
        pClock->GetTimeAndDate(Now);
        EXPECT_EQ(7, Now.m_iYear);
        EXPECT_EQ(3, Now.m_iDay);
        EXPECT_FLOAT_EQ(2.0f, Now.m_fSecondOfDay);
    }
}
