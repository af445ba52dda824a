#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_timer.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "ts_enginetesting.h"

namespace
{
    // The timer's clock and sleep: the test moves the clock; every sleep is
    // noted and moves the clock as a real sleep would.
    struct SFakeTime
    {
        TSU32              m_u32Now = 1000;
        std::vector<TSU32> m_arrSleeps;

        static TSU32 Clock(void * a_pContext) { return static_cast<SFakeTime *>(a_pContext)->m_u32Now; }
        static void  Sleep(TSU32 a_u32Milliseconds, void * a_pContext)
        {
            SFakeTime * pTime = static_cast<SFakeTime *>(a_pContext);
            pTime->m_arrSleeps.push_back(a_u32Milliseconds);
            pTime->m_u32Now += a_u32Milliseconds;
        }
    };

    class eCGameApplication : public eCTestApplication
    {
    public:
        TSBool IsGameRunning() override { return m_bGameRunning; }
        TSBool m_bGameRunning = TSFalse;
    };

    class TimerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Timer.SetClock(&SFakeTime::Clock, &m_Time);
            m_Timer.SetSleep(&SFakeTime::Sleep, &m_Time);
        }
        void TearDown() override { eCConfigAdmin::GetInstance().DropLayers(); }
        // One update after the given real time.
        void Frame(TSU32 a_u32Milliseconds, TSBool a_bFrozen = TSFalse)
        {
            m_Time.m_u32Now += a_u32Milliseconds;
            m_Timer.Update(a_bFrozen);
        }

        SFakeTime m_Time;
        eCTimer   m_Timer;
    };
} // namespace

TEST_F(TimerTest, StartsWithTheSpecifiedValues)
{
    EXPECT_EQ(m_Timer.GetTimeScaling(), 1.0f);
    EXPECT_EQ(m_Timer.GetAverageFPS(), 30.0f);
    EXPECT_EQ(m_Timer.GetFixedFrameTime(), -1.0f);
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), -1.0f);
    EXPECT_EQ(m_Timer.GetMaxFPS(), 1024.0f);
    EXPECT_EQ(m_Timer.GetFrameTime(), 0.0f);
    EXPECT_EQ(m_Timer.GetFPS(), 0.0f);
    EXPECT_EQ(m_Timer.GetGameTime(), 0u);
    EXPECT_EQ(m_Timer.GetMasterFrameCounter(), 0u);
    EXPECT_EQ(m_Timer.GetTotalTime(), 1000u); // the clock when it was set
    EXPECT_FALSE(m_Timer.IsSingleStepPending());
}

TEST_F(TimerTest, ScalingShortensGameTimeAndTheRawFrameRateAndFreezingStopsGameTime)
{
    m_Timer.SetTimerIsSmooth(TSFalse);
    m_Timer.SetTimeScaling(0.5f);
    Frame(40);
    EXPECT_EQ(m_Timer.GetGameTime(), 20u);
    EXPECT_EQ(m_Timer.GetFPS(), 50.0f);
    EXPECT_EQ(m_Timer.GetFrameTime(), 20.0f);
    EXPECT_EQ(m_Timer.GetFrameTimeInSeconds(), 0.02f);
    EXPECT_EQ(m_Timer.GetOOFrameTime(), 1.0f / 20.0f);
    EXPECT_EQ(m_Timer.GetTotalTime(), 1040u);
    EXPECT_EQ(m_Timer.GetTotalTimeFloat(), 1040.0f);
    Frame(33); // 16.5 is truncated
    EXPECT_EQ(m_Timer.GetGameTime(), 36u);
    EXPECT_EQ(m_Timer.GetLastFrameTime(), 20.0f);
    Frame(40, TSTrue);
    EXPECT_EQ(m_Timer.GetGameTime(), 36u);
    EXPECT_EQ(m_Timer.GetFrameTime(), 20.0f);

    // A negative factor counts as 0: the unsigned game time must not run
    // backwards round its wrap.
    m_Timer.SetTimeScaling(-2.0f);
    EXPECT_EQ(m_Timer.GetTimeScaling(), 0.0f);
    Frame(40);
    EXPECT_EQ(m_Timer.GetGameTime(), 36u);
    EXPECT_EQ(m_Timer.GetFrameTime(), 0.00001f);
    EXPECT_FLOAT_EQ(m_Timer.GetFPS(), 1.0e8f);
}

TEST_F(TimerTest, AStallIsReplacedByTheAverageAndTheClockMayWrap)
{
    m_Timer.SetTimerIsSmooth(TSFalse);
    Frame(20);
    Frame(3000);
    EXPECT_EQ(m_Timer.GetFPS(), 50.0f);
    EXPECT_EQ(m_Timer.GetFrameTime(), 20.0f);
    EXPECT_EQ(m_Timer.GetGameTime(), 3020u); // the game time takes the whole stall

    m_Time.m_u32Now = 0xFFFFFFF0u;
    m_Timer.SetClock(&SFakeTime::Clock, &m_Time);
    Frame(40); // the stamp wraps
    EXPECT_EQ(m_Timer.GetFrameTime(), 40.0f);
    EXPECT_EQ(m_Timer.GetGameTime(), 3060u);
}

TEST_F(TimerTest, AStallBeforeAnyAverageStillGivesAFiniteFrameRate)
{
    Frame(5000);
    EXPECT_TRUE(std::isfinite(m_Timer.GetFPS()));
    EXPECT_GT(m_Timer.GetFrameTime(), 0.0f);
    EXPECT_TRUE(std::isfinite(m_Timer.GetOOFrameTime()));
}

TEST_F(TimerTest, SmoothingWeighsANewSampleByItsDeviationAndThePreviousFrame)
{
    m_Timer.SetTimerIsSmooth(TSFalse);
    Frame(20); // average 20 ms, previous frame 0.02 s
    m_Timer.SetTimerIsSmooth(TSTrue);
    Frame(120);
    // d = 100, a = 0.1, w = (1.4 / 1.1) * (0.02 / 0.125) = 0.2036..,
    // (20 + 120 w) / (1 + w) = 36.918..
    EXPECT_NEAR(m_Timer.GetFrameTime(), 36.9184f, 0.001f);
    EXPECT_EQ(m_Timer.GetFPS(), 1000.0f / 120.0f);

    // From a standing start the average first follows slowly.
    eCTimer Fresh;
    Fresh.SetClock(&SFakeTime::Clock, &m_Time);
    m_Time.m_u32Now += 40;
    Fresh.Update(TSFalse);
    EXPECT_EQ(Fresh.GetFrameTime(), 0.00001f);
}

TEST_F(TimerTest, AFixedFrameRateSleepsOffTheRestOfTheFrame)
{
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Timer/FixedFPS"), 25.0f);
    m_Timer.ReadConfig();
    EXPECT_EQ(m_Timer.GetFixedFrameTime(), 40.0f);
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), 100.0f); // MinFPS 10 by default
    m_Timer.SetTimerIsSmooth(TSFalse);
    Frame(12);
    EXPECT_EQ(m_Time.m_arrSleeps, std::vector<TSU32>{28});
    EXPECT_EQ(m_Timer.GetFrameTime(), 40.0f);
    Frame(55); // longer than the fixed frame: no sleep
    EXPECT_EQ(m_Time.m_arrSleeps.size(), 1u);
    EXPECT_EQ(m_Timer.GetFrameTime(), 40.0f);

    // A frame rate near zero would sleep for minutes; one second at most.
    m_Timer.SetFixedFPS(0.001f);
    Frame(12);
    EXPECT_EQ(m_Time.m_arrSleeps.back(), eCTimer::ms_u32MaxSleep);
    EXPECT_FLOAT_EQ(m_Timer.GetFrameTime(), 1000000.0f);
    m_Timer.SetFixedFPS(0.0f);
    EXPECT_EQ(m_Timer.GetFixedFrameTime(), -1.0f);
}

TEST_F(TimerTest, MinFPSGivesTenTimesItsValueAsMaximumFrameTimeAndMaxFPSIsOnlyReported)
{
    m_Timer.SetTimerIsSmooth(TSFalse);
    m_Timer.SetMinFPS(10.0f); // x * 10 ms, not 1000 / x
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), 100.0f);
    Frame(250);
    EXPECT_EQ(m_Timer.GetFrameTime(), 100.0f);
    EXPECT_EQ(m_Timer.GetFPS(), 4.0f);
    m_Timer.SetMinFPS(20.0f);
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), 200.0f);
    m_Timer.SetMinFPS(0.0f);
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), -1.0f);
    Frame(250);
    EXPECT_EQ(m_Timer.GetFrameTime(), 250.0f);

    // The minimum frame time of MaxFPS holds no frame back.
    m_Timer.SetMaxFPS(50.0f);
    EXPECT_EQ(m_Timer.GetMaxFPS(), 50.0f);
    Frame(5);
    EXPECT_EQ(m_Timer.GetFrameTime(), 5.0f);
    EXPECT_TRUE(m_Time.m_arrSleeps.empty());
    m_Timer.SetMaxFPS(0.0f);
    EXPECT_EQ(m_Timer.GetMaxFPS(), 1024.0f);
}

TEST_F(TimerTest, ASingleStepIsUsedByExactlyOneUpdateAndFreezesTheApplication)
{
    eCTestApplication Application;
    m_Timer.SetTimerIsSmooth(TSFalse);
    m_Timer.SetFixedFrameTimeSingleStep(33.0f);
    EXPECT_EQ(Application.GetAppState(), static_cast<TSU32>(eCApplication::eEAppState_TimeFrozen));
    EXPECT_TRUE(m_Timer.IsSingleStepPending());
    Frame(5, TSTrue);
    EXPECT_EQ(m_Timer.GetFrameTime(), 33.0f);
    EXPECT_TRUE(m_Timer.IsSingleStepPending()); // cleared only by an ordinary update
    Frame(5, TSTrue);
    EXPECT_EQ(m_Timer.GetFrameTime(), 5.0f);
    EXPECT_FALSE(m_Timer.IsSingleStepPending());
}

TEST_F(TimerTest, WhileTheGameRunsTheTimerAdvancesOncePerProcessedFrame)
{
    eCGameApplication Application;
    m_Timer.SetTimerIsSmooth(TSFalse);
    Application.m_bGameRunning = TSTrue;
    m_Timer.IncreaseMasterFrameCounter();
    Frame(20);
    EXPECT_EQ(m_Timer.GetGameTime(), 20u);
    Frame(30); // the same processed frame: nothing changes
    EXPECT_EQ(m_Timer.GetGameTime(), 20u);
    EXPECT_EQ(m_Timer.GetFrameTime(), 20.0f);
    EXPECT_EQ(m_Timer.GetTotalTime(), 1020u);
    Frame(0, TSTrue); // a frozen update counts: it measures the 30 ms
    EXPECT_EQ(m_Timer.GetFrameTime(), 30.0f);
    m_Timer.IncreaseMasterFrameCounter();
    EXPECT_EQ(m_Timer.GetMasterFrameCounter(), 2u);
    Frame(10);
    EXPECT_EQ(m_Timer.GetGameTime(), 30u);

    // In menus and while loading every call updates.
    Application.m_bGameRunning = TSFalse;
    Frame(10);
    Frame(10);
    EXPECT_EQ(m_Timer.GetGameTime(), 50u);
}

TEST_F(TimerTest, RestartPutsBackEverythingANewTimerHasAndTheDefaultClockAndSleep)
{
    m_Timer.SetTimeScaling(0.5f);
    m_Timer.SetMinFPS(10.0f);
    m_Timer.SetMaxFPS(50.0f);
    m_Timer.SetAverageFPS(60.0f);
    m_Timer.SetTimerIsSmooth(TSFalse);
    m_Timer.IncreaseMasterFrameCounter();
    Frame(40);
    Frame(40);
    m_Timer.SetFixedFrameTimeSingleStep(33.0f);
    m_Timer.SetFixedFPS(25.0f);
    ASSERT_GT(m_Timer.GetLastFrameTime(), 0.0f);

    m_Timer.Restart();
    eCTimer const Fresh;
    EXPECT_EQ(m_Timer.GetTimeScaling(), Fresh.GetTimeScaling());
    EXPECT_EQ(m_Timer.GetAverageFPS(), Fresh.GetAverageFPS());
    EXPECT_EQ(m_Timer.GetFixedFrameTime(), -1.0f);
    EXPECT_EQ(m_Timer.GetMaxFrameTime(), -1.0f);
    EXPECT_EQ(m_Timer.GetMaxFPS(), 1024.0f);
    EXPECT_EQ(m_Timer.GetFrameTime(), 0.0f);
    EXPECT_EQ(m_Timer.GetLastFrameTime(), 0.0f);
    EXPECT_EQ(m_Timer.GetFPS(), 0.0f);
    EXPECT_EQ(m_Timer.GetGameTime(), 0u);
    EXPECT_EQ(m_Timer.GetTotalTimeFloat(), 0.0f);
    EXPECT_EQ(m_Timer.GetMasterFrameCounter(), 0u);
    EXPECT_FALSE(m_Timer.IsSingleStepPending());

    // The stamp comes from the default clock, and so do the next frames: the
    // test's clock and sleep are no longer asked.
    TSU32 const u32Before = bCTimer::GetTimeStamp();
    EXPECT_LE(m_Timer.GetTotalTime() - u32Before + 1000u, 2000u) << "within a second of the real clock";
    m_Time.m_u32Now += 500000;
    m_Timer.SetFixedFPS(1000.0f); // 1 ms: the default sleep, if any, is short
    m_Timer.Update(TSFalse);
    EXPECT_LT(m_Timer.GetTotalTime() - u32Before, 1000u);
    EXPECT_TRUE(m_Time.m_arrSleeps.empty());
}

TEST(Timer, TheDefaultClockAndSleepHoldAFixedFrameInRealTime)
{
    eCTimer Timer;
    Timer.SetFixedFPS(100.0f); // 10 ms per frame
    Timer.SetTimerIsSmooth(TSFalse);
    TSU32 const u32Before = bCTimer::GetTimeStamp();
    Timer.Update(TSFalse);
    EXPECT_GE(bCTimer::GetTimeStamp() - u32Before, 9u); // the rest of the 10 ms was slept
    EXPECT_EQ(Timer.GetFrameTime(), 10.0f);
    EXPECT_EQ(&eCTimer::GetInstance(), &eCTimer::GetInstance());
}
