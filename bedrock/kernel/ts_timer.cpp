/*
 * Turns a nanosecond counter into millisecond stamps and builds two clocks on them: bCTimer adds
 * up scaled milliseconds, bCClock scaled seconds that roll over into days and years. Neither runs
 * by itself; a call works out the elapsed time from the last stored stamp. The counter and its
 * base values are shared by the whole process, while the fields of a timer or clock have no lock
 * here.
 */
#include "bedrock/kernel/ts_timer.h"

#include <time.h>

#include <atomic>

namespace
{
    // The monotonic clock counts nanoseconds.
    constexpr TSU64 c_u64Frequency  = 1000000000;
    constexpr TSU32 c_u32TicksPerMs = static_cast<TSU32>(c_u64Frequency) / 1000;

    // The time base. Setting it up twice from the same source gives the same
    // kind of values, so readers take no lock.
    std::atomic<TSU64 (*)(void *)> s_pfnCounter{nullptr};
    std::atomic<void *>            s_pCounterContext{nullptr};
    std::atomic<TSU64>             s_u64MsAtSetup{0};
    std::atomic<TSU64>             s_u64RawAtSetup{0};

    // An installed function must count nanoseconds too, since its result is divided by the same
    // tick constant.
    TSU64 ReadCounter()
    {
        if (TSU64(*pfnCounter)(void *) = s_pfnCounter.load(std::memory_order_acquire))
            return pfnCounter(s_pCounterContext.load(std::memory_order_acquire));
        timespec Now;
        clock_gettime(CLOCK_MONOTONIC, &Now);
        return static_cast<TSU64>(Now.tv_sec) * c_u64Frequency + static_cast<TSU64>(Now.tv_nsec);
    }

    // The base is cut to whole milliseconds before it is subtracted, so stamps change at the
    // counter's own millisecond edges: with a base taken at 5999999 ns (5 ms), a reading of
    // 6000000 ns already gives stamp 1.
    void SetUpTimeBase()
    {
        s_u64MsAtSetup.store(ReadCounter() / c_u32TicksPerMs, std::memory_order_relaxed);
        s_u64RawAtSetup.store(ReadCounter(), std::memory_order_relaxed);
    }

    void EnsureTimeBase()
    {
        // The initialiser of a local static runs once and other threads wait for it, so no caller
        // subtracts an unset base.
        static bool const s_bSetUp = (SetUpTimeBase(), true);
        (void)s_bSetUp;
    }

    // The elapsed milliseconds between two stamps, right across a wrap.
    TSU32 StampDifference(TSU32 a_u32Now, TSU32 a_u32Last)
    {
        // Unsigned subtraction wraps with the stamps: now 5 and last 4294967290 give 11. Gaps of
        // 2^32 ms or more lose whole turns.
        return a_u32Now - a_u32Last;
    }
} // namespace

// ---------------------------------------------------------------------------
// bCTimer: the time base
// ---------------------------------------------------------------------------

TSU32 bCTimer::GetTimeStamp()
{
    EnsureTimeBase();
    // The milliseconds are counted in 64 bits and only the result is cut to
    // 32, so the stamp keeps running (and wrapping) however long the machine
    // has been up.
    TSU64 const u64Ms = ReadCounter() / c_u32TicksPerMs;
    return static_cast<TSU32>(u64Ms - s_u64MsAtSetup.load(std::memory_order_relaxed));
}

TSU64 bCTimer::QueryPerformanceCounter()
{
    EnsureTimeBase();
    return ReadCounter() - s_u64RawAtSetup.load(std::memory_order_relaxed);
}

TSU64 bCTimer::QueryPerformanceFrequency()
{
    return c_u64Frequency;
}

bSTimeSource bCTimer::SetTimeSource(bSTimeSource a_Source)
{
    // Uses up the one-time setup first; otherwise a later first stamp would run it and move the
    // base again.
    EnsureTimeBase();
    bSTimeSource Old{s_pfnCounter.load(), s_pCounterContext.load()};
    // The context goes in before the function, so a reader that sees the new function finds its
    // context stored.
    s_pCounterContext.store(a_Source.m_pfnCounter ? a_Source.m_pContext : nullptr, std::memory_order_release);
    s_pfnCounter.store(a_Source.m_pfnCounter, std::memory_order_release);
    SetUpTimeBase();
    return Old;
}

// ---------------------------------------------------------------------------
// bCTimer
// ---------------------------------------------------------------------------

bCTimer::bCTimer() : m_fSpeed(1.0f), m_u32LastStamp(0), m_fTime(0.0f), m_fPendingTime(0.0f), m_bPaused(TSTrue) {}

bCTimer::bCTimer(bCTimer const & a_Source) = default;

bCTimer & bCTimer::operator=(bCTimer const & a_Source) = default;

void bCTimer::Adjust(TSF32 a_fSpeed)
{
    // Time since the last stamp is not settled first, so a running timer scales it with the new
    // speed too.
    m_fSpeed = a_fSpeed;
}

void bCTimer::Pause()
{
    if (m_bPaused)
        return;
    TSU32 const u32Now = GetTimeStamp();
    m_fPendingTime += m_fSpeed * static_cast<TSF32>(StampDifference(u32Now, m_u32LastStamp));
    m_u32LastStamp = u32Now;
    m_bPaused      = TSTrue;
}

void bCTimer::Resume()
{
    if (!m_bPaused)
        return;
    // A fresh stamp leaves the paused span out.
    m_u32LastStamp = GetTimeStamp();
    m_bPaused      = TSFalse;
}

TSF32 & bCTimer::GetTime(TSF32 & a_fTime)
{
    if (!m_bPaused)
    {
        TSU32 const u32Now = GetTimeStamp();
        m_fPendingTime += m_fSpeed * static_cast<TSF32>(StampDifference(u32Now, m_u32LastStamp));
        m_u32LastStamp = u32Now;
    }
    // Total 500, pending 10, speed 2 and 50 ms since the last stamp give 610; clearing the pending
    // part keeps it from being counted twice.
    m_fTime += m_fPendingTime;
    m_fPendingTime = 0.0f;
    a_fTime        = m_fTime;
    return a_fTime;
}

// Tells what GetTime would add now, but leaves the stamp and the pending part alone.
TSF32 & bCTimer::GetTimeDifference(TSF32 & a_fDifference) const
{
    a_fDifference = m_fPendingTime;
    if (!m_bPaused)
        a_fDifference += m_fSpeed * static_cast<TSF32>(StampDifference(GetTimeStamp(), m_u32LastStamp));
    return a_fDifference;
}

TSF32 & bCTimer::GetLastTime(TSF32 & a_fTime) const
{
    a_fTime = m_fTime;
    return a_fTime;
}

void bCTimer::Reset()
{
    Set(0.0f);
}

void bCTimer::Set(TSF32 a_fTime)
{
    m_fTime        = a_fTime;
    m_fPendingTime = 0.0f;
    // A paused timer needs no stamp here, as Resume takes one.
    if (!m_bPaused)
        m_u32LastStamp = GetTimeStamp();
}

TSBool bCTimer::IsPaused() const
{
    return m_bPaused;
}

TSF32 bCTimer::GetSpeed() const
{
    return m_fSpeed;
}

// ---------------------------------------------------------------------------
// bCClock
// ---------------------------------------------------------------------------

bCClock::bCClock()
    : m_fSpeed(1.0f), m_iSecondsPerDay(86400), m_iDaysPerYear(365), m_iYear(0), m_iDay(0), m_fSecondOfDay(0.0f),
      m_u32LastStamp(0), m_fPendingSeconds(-1.0f), m_bPaused(TSFalse)
{
}

bCClock::bCClock(bCClock const & a_Source) = default;

bCClock & bCClock::operator=(bCClock const & a_Source) = default;

void bCClock::Adjust(bSClockAdjustment const & a_Adjustment)
{
    m_fSpeed         = a_Adjustment.m_fSpeed;
    m_iSecondsPerDay = a_Adjustment.m_iSecondsPerDay;
    m_iDaysPerYear   = a_Adjustment.m_iDaysPerYear;
}

void bCClock::Set(bSTimeAndDate const & a_TimeAndDate)
{
    m_iYear           = a_TimeAndDate.m_iYear;
    m_iDay            = a_TimeAndDate.m_iDay;
    m_fSecondOfDay    = a_TimeAndDate.m_fSecondOfDay;
    // The value -1 marks that no stamp belongs to this time yet; the next GetTimeAndDate starts
    // counting there.
    m_fPendingSeconds = -1.0f;
}

// Time run since the last GetTimeAndDate is not counted once the clock is paused: pausing adds no
// step, and resuming takes a new stamp.
void bCClock::SetPause(TSBool a_bPause)
{
    if (!a_bPause)
    {
        m_u32LastStamp    = bCTimer::GetTimeStamp();
        m_fPendingSeconds = 0.0f;
    }
    m_bPaused = a_bPause;
}

TSBool bCClock::IsPaused() const
{
    return m_bPaused;
}

bSTimeAndDate & bCClock::GetTimeAndDate(bSTimeAndDate & a_TimeAndDate)
{
    TSU32 const u32Now = bCTimer::GetTimeStamp();
    // Between calls the field holds only -1 or 0, so the exact comparison is enough.
    if (m_fPendingSeconds == -1.0f)
    {
        m_u32LastStamp    = u32Now;
        m_fPendingSeconds = 0.0f;
    }
    if (!m_bPaused)
    {
        // The single-precision 0.001 held in double precision; the step is
        // stored as a float before it is added.
        TSF32 const fStep =
            static_cast<TSF32>(static_cast<TSF64>(m_fSpeed) *
                               static_cast<TSF64>(StampDifference(u32Now, m_u32LastStamp)) * 0.0010000000474974513);
        m_fPendingSeconds += fStep;
        m_u32LastStamp = u32Now;
    }
    TSF32 const fSeconds = m_fSecondOfDay + m_fPendingSeconds;
    m_fPendingSeconds    = 0.0f;

    // A calendar without days or years (a zero or negative length) never
    // rolls over instead of dividing by zero.
    TSU32 u32Days = 0;
    // With 86400-second days, second 86390 plus 20 gives 86410: one day, and 10 seconds stay.
    if (m_iSecondsPerDay > 0)
        u32Days = g_TruncToU32(fSeconds) / static_cast<TSU32>(m_iSecondsPerDay);
    m_fSecondOfDay = fSeconds - static_cast<TSF32>(static_cast<TSF64>(m_iSecondsPerDay) * u32Days);

    TSU32 const u32Total = u32Days + static_cast<TSU32>(m_iDay);
    if (m_iDaysPerYear > 0)
    {
        // Day 364 plus one in a 365-day year becomes day 0 of the next; a day set to 400 becomes
        // day 35, one year on.
        m_iYear = static_cast<TSI32>(static_cast<TSU32>(m_iYear) + u32Total / static_cast<TSU32>(m_iDaysPerYear));
        m_iDay  = static_cast<TSI32>(u32Total % static_cast<TSU32>(m_iDaysPerYear));
    }
    else
    {
        m_iDay = static_cast<TSI32>(u32Total);
    }

    a_TimeAndDate.m_iYear        = m_iYear;
    a_TimeAndDate.m_iDay         = m_iDay;
    a_TimeAndDate.m_fSecondOfDay = m_fSecondOfDay;
    return a_TimeAndDate;
}
