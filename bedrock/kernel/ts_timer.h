#ifndef TS_TIMER_H_INCLUDED
#define TS_TIMER_H_INCLUDED

// Scalable, pausable time in milliseconds over a process-wide time base, and
// a game calendar of years, days and seconds driven by it.

#include "bedrock/kernel/ts_types.h"

// The counter under every timer. Tests install a source of their own;
// installing one (or null for the monotonic clock) sets the time base up
// again from it.
struct bSTimeSource
{
    TSU64 (*m_pfnCounter)(void * a_pContext); // ticks of 1 ns; null: the monotonic clock
    void * m_pContext;
};

class BEDROCK_EXPORT bCTimer
{
public:
    // Milliseconds since the time base was set up, truncated to 32 bits: the
    // stamp wraps after 49.7 days and differences of stamps stay right
    // across the wrap.
    static TSU32 GetTimeStamp();
    // Counter ticks since the time base was set up.
    static TSU64        QueryPerformanceCounter();
    static TSU64        QueryPerformanceFrequency();
    static bSTimeSource SetTimeSource(bSTimeSource a_Source);

public:
    bCTimer(); // paused, at time 0, speed 1
    bCTimer(bCTimer const & a_Source);
    bCTimer & operator=(bCTimer const & a_Source);

public:
    void Adjust(TSF32 a_fSpeed);
    void Pause();
    void Resume();
    // Takes in the time elapsed since the last call and returns the time.
    TSF32 & GetTime(TSF32 & a_fTime);
    // The time elapsed since the last GetTime; changes nothing.
    TSF32 & GetTimeDifference(TSF32 & a_fDifference) const;
    // The time as of the last GetTime.
    TSF32 & GetLastTime(TSF32 & a_fTime) const;
    void    Reset();
    void    Set(TSF32 a_fTime);
    TSBool  IsPaused() const;
    TSF32   GetSpeed() const;

private:
    TSF32  m_fSpeed;
    TSU32  m_u32LastStamp;
    TSF32  m_fTime;
    TSF32  m_fPendingTime;
    TSBool m_bPaused;
};

struct bSTimeAndDate
{
    TSI32 m_iYear;
    TSI32 m_iDay; // day of the year
    TSF32 m_fSecondOfDay;
};

struct bSClockAdjustment
{
    TSF32 m_fSpeed;
    TSI32 m_iSecondsPerDay;
    TSI32 m_iDaysPerYear;
};

class BEDROCK_EXPORT bCClock
{
public:
    bCClock(); // speed 1, 86400 seconds a day, 365 days a year, not started
    bCClock(bCClock const & a_Source);
    bCClock & operator=(bCClock const & a_Source);

public:
    void Adjust(bSClockAdjustment const & a_Adjustment);
    // Sets the calendar; counting starts again at the next read.
    void   Set(bSTimeAndDate const & a_TimeAndDate);
    void   SetPause(TSBool a_bPause);
    TSBool IsPaused() const;
    // Advances the calendar by the time elapsed since the last read.
    bSTimeAndDate & GetTimeAndDate(bSTimeAndDate & a_TimeAndDate);

private:
    TSF32  m_fSpeed;
    TSI32  m_iSecondsPerDay;
    TSI32  m_iDaysPerYear;
    TSI32  m_iYear;
    TSI32  m_iDay;
    TSF32  m_fSecondOfDay;
    TSU32  m_u32LastStamp;
    TSF32  m_fPendingSeconds; // -1: not started
    TSBool m_bPaused;
};

#endif
