// Clocks under a manual time source: the declared properties and a new
// clock's start, the restart from the properties (from code, not while
// reading), the world time at its factor with pause, catch-up and the year's
// end, the play time's wrap, factors the world time cannot run at, and the
// stored and saved forms with their short blocks, and the weather's day
// time from the world's clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_processor.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/world/ts_world.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"
#include "ts_propertytable.h"

namespace
{
    TSU64 g_u64ClockTestNanoseconds = 0;

    TSU64 ClockTestCounter(void *)
    {
        return g_u64ClockTestNanoseconds;
    }

    class Clock : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_u64ClockTestNanoseconds = 0;
            bCTimer::SetTimeSource(bSTimeSource{&ClockTestCounter, nullptr});
            m_pClock = static_cast<gCClock_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCClock_PS"));
            ASSERT_NE(m_pClock, nullptr);
        }
        void TearDown() override
        {
            if (m_pClock)
                m_pClock->ReleaseReference();
            bCTimer::SetTimeSource(bSTimeSource{nullptr, nullptr});
        }
        static void Wait(TSU64 a_u64Milliseconds) { g_u64ClockTestNanoseconds += a_u64Milliseconds * 1000000u; }
        // Year, day, hour, minute, second as the properties hold them.
        std::string WorldTime() const
        {
            return std::to_string(m_pClock->GetYear()) + "/" + std::to_string(m_pClock->GetDay()) + " " +
                   std::to_string(m_pClock->GetHour()) + ":" + std::to_string(m_pClock->GetMinute()) + ":" +
                   std::to_string(m_pClock->GetSecond());
        }

    protected:
        gCClock_PS * m_pClock = nullptr;
    };

    std::string ClockSaveBytes(gCClock_PS & a_Clock)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(a_Clock.WriteSaveGame(Stream), bEResult_Ok);
        return g_NavContents(Stream);
    }
} // namespace

TEST_F(Clock, ANewClockStandsAtZeroWithFactorTwelveAndAPausedWorldClock)
{
    g_ExpectProperties(gCClock_PS::GetThisType(), {
                                                      {"SecondsPlayed", "", "", 0},
                                                      {"DaysPlayed", "", "", 0},
                                                      {"Year", "", "", 0},
                                                      {"Day", "", "", 0},
                                                      {"Hour", "", "", 0},
                                                      {"Minute", "", "", 0},
                                                      {"Second", "", "", 0},
                                                      {"Factor", "", "", 0},
                                                  });
    EXPECT_EQ(m_pClock->GetPropertySetType(), 32);
    EXPECT_EQ(m_pClock->GetVersion(), 74);
    EXPECT_EQ(m_pClock->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_TRUE(m_pClock->IsClassProcessible());
    EXPECT_TRUE(m_pClock->IsClassProcessingEnabled());
    EXPECT_EQ(WorldTime(), "0/0 0:0:0");
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 0u);
    EXPECT_EQ(m_pClock->GetDaysPlayed(), 0u);
    EXPECT_EQ(m_pClock->GetFactor(), 12.0f);
    EXPECT_EQ(m_pClock->GetTriggerStartHour(), 0u);
    EXPECT_EQ(m_pClock->GetTriggerEndHour(), 0u);
    EXPECT_TRUE(m_pClock->IsPaused());

    // Paused: time passes, the world time does not.
    Wait(5000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/0 0:0:0");
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 0u);
}

// A setter restarts the world clock from whole seconds of the properties,
// on the same year and day; the play time restarts from its two values.
TEST_F(Clock, SetHourRestartsAtTheStoredMinuteAndSecondOfTheSameDay)
{
    m_pClock->AccessYear()          = 3;
    m_pClock->AccessDay()           = 41;
    m_pClock->AccessMinute()        = 30;
    m_pClock->AccessSecond()        = 15;
    m_pClock->AccessSecondsPlayed() = 100;
    m_pClock->AccessDaysPlayed()    = 2;
    m_pClock->SetHour(7);
    EXPECT_FLOAT_EQ(m_pClock->GetTimeStampInSecondsAsFloat(), (7.0f * 3600.0f + 30.0f * 60.0f + 15.0f) / 12.0f);
    EXPECT_TRUE(m_pClock->IsPaused()) << "a restart keeps the pause";
    Wait(2500);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "3/41 7:30:15");
    EXPECT_EQ(m_pClock->GetDaysPlayed(), 2u);
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 102u) << "the play time runs from the restart";
}

// Factor 12: one real second is 12 world seconds; a world day is 7200 real
// seconds, over which the time stamp runs from 0 to 7199 and back to 0.
// Frames that are not processed are caught up in one step; a paused
// interval is not counted while the play time keeps running.
TEST_F(Clock, TheWorldTimeRunsAtTheFactorAndPauseStopsOnlyIt)
{
    m_pClock->SetFactor(12.0f);
    m_pClock->SetPause(TSFalse);
    Wait(1000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/0 0:0:12");
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 1u);
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 1u);

    Wait(7198000); // no frame in between
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/0 23:59:48");
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 7199u);
    Wait(1000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/1 0:0:0");
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 0u);
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 7200u);

    m_pClock->SetPause(TSTrue);
    Wait(60000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/1 0:0:0");
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 7260u) << "the play time is not paused";
    m_pClock->SetPause(TSFalse);
    Wait(5000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/1 0:1:0") << "only the time after the resume counts";
}

// One world second after 23:59:59 of day 364 is midnight of day 0 of the
// next year; the play time wraps after 365 days. Values beyond their ranges
// fold through the u32 seconds into the calendar.
TEST_F(Clock, TheYearsEndAndOutOfRangeValuesFoldIntoTheCalendar)
{
    m_pClock->AccessYear()          = 9;
    m_pClock->AccessDay()           = 364;
    m_pClock->AccessHour()          = 23;
    m_pClock->AccessMinute()        = 59;
    m_pClock->AccessDaysPlayed()    = 364;
    m_pClock->AccessSecondsPlayed() = 86399;
    m_pClock->SetSecond(59);
    m_pClock->SetFactor(1.0f);
    m_pClock->SetPause(TSFalse);
    Wait(1000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "10/0 0:0:0");
    EXPECT_EQ(m_pClock->GetDaysPlayed(), 0u);
    EXPECT_EQ(m_pClock->GetSecondsPlayed(), 0u);

    // 25:61:61 is 26:02:01, a day on.
    m_pClock->AccessHour()   = 25;
    m_pClock->AccessMinute() = 61;
    m_pClock->SetSecond(61);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "10/1 2:2:1");
}

// A factor that is not finite or not above 0 is kept as set; the world time
// stands still and the time stamps answer 0 (no conversion of an infinity or
// NaN). A usable factor set again runs the clock on.
TEST_F(Clock, AFactorTheWorldCannotRunAtIsKeptAndStopsTheWorldTime)
{
    TSF32 const fInf = std::numeric_limits<TSF32>::infinity();
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    m_pClock->SetHour(6);
    m_pClock->SetPause(TSFalse);
    for (TSF32 fFactor : {0.0f, -3.0f, fInf, -fInf, fNaN})
    {
        m_pClock->SetFactor(fFactor);
        EXPECT_TRUE(std::isnan(fFactor) ? std::isnan(m_pClock->GetFactor()) : m_pClock->GetFactor() == fFactor);
        Wait(10000);
        m_pClock->OnProcess();
        EXPECT_EQ(WorldTime(), "0/0 6:0:0") << fFactor;
        EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 0u) << fFactor;
        EXPECT_EQ(m_pClock->GetTimeStampInSecondsAsFloat(), 0.0f) << fFactor;
    }
    m_pClock->SetFactor(60.0f);
    m_pClock->OnProcess(); // a restarted world clock counts from its next reading
    Wait(1000);
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/0 6:1:0");
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 361u);
}

// Values set while reading restart nothing; the stream form's own data
// (4A 00, any word accepted) restarts after the properties. A copy restarts
// from the copied properties; an assignment takes the clocks as they run.
TEST_F(Clock, ReadingRestartsOnlyAfterTheStreamFormAndCopiesRestart)
{
    m_pClock->AccessHour() = 9;
    EXPECT_TRUE(m_pClock->OnNotifyPropertyValueChangedExitEx("Hour", TSTrue));
    EXPECT_EQ(m_pClock->GetTimeStampInSeconds(), 0u) << "read from a document: no restart";
    m_pClock->OnProcess();
    EXPECT_EQ(WorldTime(), "0/0 0:0:0") << "the clock overwrites what was read";

    bCMemoryStream OwnOnly;
    ASSERT_TRUE(m_pClock->OnWrite(OwnOnly));
    EXPECT_EQ(g_NavContents(OwnOnly), CNavBytes().U16(74).Get());

    m_pClock->AccessHour()   = 5;
    m_pClock->AccessMinute() = 20;
    bCMemoryStream Stream;
    m_pClock->Write(Stream);
    std::string strBody = g_NavContents(Stream);
    ASSERT_GE(strBody.size(), 2u);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), std::string("\x4A\x00", 2));
    strBody[strBody.size() - 2] = '\x07'; // another version word
    auto *         pRead        = static_cast<gCClock_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCClock_PS"));
    bCMemoryStream In;
    g_NavFill(In, strBody);
    ASSERT_EQ(pRead->Read(In), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(In.IsFailed());
    EXPECT_EQ(pRead->GetTimeStampInSeconds(), (5u * 3600u + 20u * 60u) / 12u) << "restarted from the stream";

    gCClock_PS Copy(*pRead);
    EXPECT_EQ(Copy.GetTimeStampInSeconds(), pRead->GetTimeStampInSeconds());
    EXPECT_EQ(Copy.GetHour(), 5u);
    gCClock_PS Assigned;
    Assigned.SetTriggerStartHour(8);
    Assigned.SetTriggerEndHour(20);
    pRead->operator=(Assigned);
    EXPECT_EQ(pRead->GetTriggerStartHour(), 8u);
    EXPECT_EQ(pRead->GetTriggerEndHour(), 20u);
    EXPECT_EQ(pRead->GetHour(), 0u);
    EXPECT_EQ(pRead->GetTimeStampInSeconds(), 0u);
    pRead->ReleaseReference();

    // Destroy sets both clocks back to 0.
    Copy.SetPause(TSFalse);
    Copy.Destroy();
    Copy.OnProcess();
    EXPECT_EQ(Copy.GetHour(), 0u);
    EXPECT_EQ(Copy.GetMinute(), 0u);
    EXPECT_EQ(Copy.GetSecondsPlayed(), 0u);
}

// The save block is the seven u32 and the factor, 32 bytes; loading
// restarts both times and keeps the world clock's pause. A block cut short
// fails with a fault and changes nothing.
TEST_F(Clock, TheSaveBlockIsThirtyTwoBytesAndAShortOneChangesNothing)
{
    m_pClock->AccessSecondsPlayed() = 4000;
    m_pClock->AccessDaysPlayed()    = 3;
    m_pClock->AccessYear()          = 1;
    m_pClock->AccessDay()           = 200;
    m_pClock->AccessHour()          = 13;
    m_pClock->AccessMinute()        = 14;
    m_pClock->AccessSecond()        = 15;
    m_pClock->AccessFactor()        = 6.0f;
    std::string const strBytes      = ClockSaveBytes(*m_pClock);
    EXPECT_EQ(strBytes, CNavBytes().U32(4000).U32(3).U32(1).U32(200).U32(13).U32(14).U32(15).F32(6.0f).Get());

    for (TSBool bPaused : {TSTrue, TSFalse})
    {
        auto * pLoaded = static_cast<gCClock_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCClock_PS"));
        pLoaded->SetPause(bPaused);
        bCMemoryStream In;
        g_NavFill(In, strBytes);
        ASSERT_EQ(pLoaded->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(pLoaded->IsPaused(), bPaused);
        pLoaded->OnProcess();
        Wait(10000); // 60 world seconds
        pLoaded->OnProcess();
        EXPECT_EQ(pLoaded->GetYear(), 1u);
        EXPECT_EQ(pLoaded->GetDay(), 200u);
        EXPECT_EQ(pLoaded->GetHour(), 13u);
        EXPECT_EQ(pLoaded->GetMinute(), bPaused ? 14u : 15u);
        EXPECT_EQ(pLoaded->GetSecond(), 15u);
        EXPECT_EQ(pLoaded->GetSecondsPlayed(), 4010u);
        EXPECT_EQ(pLoaded->GetDaysPlayed(), 3u);
        EXPECT_EQ(pLoaded->GetFactor(), 6.0f);
        pLoaded->ReleaseReference();
    }

    FaultCapture   Capture;
    gCClock_PS     Cut;
    bCMemoryStream Short;
    g_NavFill(Short, strBytes.substr(0, 31));
    EXPECT_EQ(Cut.ReadSaveGame(Short), bEResult_False);
    EXPECT_TRUE(Short.IsFailed());
    EXPECT_TRUE(Capture.Reported("gCClock_PS: the save block is cut short"));
    EXPECT_EQ(Cut.GetHour(), 0u);
    EXPECT_EQ(Cut.GetSecondsPlayed(), 0u);
}

// In the processing range the clock is processed in bucket 32 for the
// mask 16 while the class switch is on; out of it, it is not.
TEST_F(Clock, TheProcessorForwardsInBucketThirtyTwoWhileTheClassSwitchIsOn)
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    TSI32 const   iBefore   = Processor.GetCount(32);
    m_pClock->SetFactor(12.0f); // a new clock takes its factor at the first restart
    m_pClock->SetPause(TSFalse);
    m_pClock->EnterProcessingRange();
    m_pClock->EnterProcessingRange(); // again: registered once
    EXPECT_EQ(Processor.GetCount(32), iBefore + 1);
    Wait(1000);
    Processor.Process(16);
    EXPECT_EQ(WorldTime(), "0/0 0:0:12");

    m_pClock->EnableClassProcessing(TSFalse);
    Wait(1000);
    Processor.Process(16);
    EXPECT_EQ(WorldTime(), "0/0 0:0:12") << "the switch is off";
    m_pClock->EnableClassProcessing(TSTrue);
    Processor.Process(16);
    EXPECT_EQ(WorldTime(), "0/0 0:0:24") << "the next processed frame catches up";

    m_pClock->ExitProcessingRange();
    EXPECT_EQ(Processor.GetCount(32), iBefore);
    Wait(1000);
    Processor.Process(16);
    EXPECT_EQ(WorldTime(), "0/0 0:0:24");
}

namespace
{
    // A weather that only holds the day time it is given.
    class CClockTestWeather : public eCWeatherAdmin
    {
    public:
        void Reset() override {}
        void SetPlayerPosition(bCVector const &) override {}
    };
} // namespace

// Only the clock of the current world's entity gives the weather its day
// time: days of the year, the years as 365 days each, the time of day as a
// fraction. A clock on any other entity, or without one, leaves it alone.
TEST_F(Clock, OnlyTheWorldEntitysClockGivesTheWeatherItsDayTime)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    CTestWorld World;
    ASSERT_TRUE(World.IsActivated());
    auto * const pWorldClock =
        static_cast<gCClock_PS *>(World.World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pWorldClock, nullptr);
    eCDynamicEntity * const pOther = World.World().CreateDynamicEntity();
    ASSERT_NE(pOther, nullptr);
    auto * const pOtherClock = static_cast<gCClock_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCClock_PS"));
    ASSERT_NE(pOtherClock, nullptr);
    pOther->AddPropertySet(pOtherClock);
    pOtherClock->ReleaseReference();

    CClockTestWeather Weather;
    Weather.SetCurrentDayTime(-1.0f);
    eCWeatherAdmin::SetInstance(&Weather);
    for (gCClock_PS * pClock : {m_pClock, pOtherClock})
    {
        pClock->AccessYear() = 3;
        pClock->AccessDay()  = 100;
        pClock->SetHour(12);
        pClock->OnProcess();
        EXPECT_EQ(pClock->GetHour(), 12u);
    }
    EXPECT_EQ(Weather.GetCurrentDayTime(), -1.0f) << "no clock of the world's entity yet";

    pWorldClock->AccessYear() = 1;
    pWorldClock->AccessDay()  = 10;
    pWorldClock->SetHour(6);
    pWorldClock->OnProcess();
    EXPECT_EQ(Weather.GetCurrentDayTime(), 375.25f) << "365 + 10 + 6 / 24";
    pOtherClock->OnProcess();
    EXPECT_EQ(Weather.GetCurrentDayTime(), 375.25f);

    // Without a weather the world's clock still runs.
    eCWeatherAdmin::SetInstance(nullptr);
    pWorldClock->SetHour(9);
    pWorldClock->OnProcess();
    EXPECT_EQ(pWorldClock->GetHour(), 9u);
    EXPECT_EQ(Weather.GetCurrentDayTime(), 375.25f);
}
