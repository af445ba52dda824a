#ifndef TS_ENGINETIMER_H_INCLUDED
#define TS_ENGINETIMER_H_INCLUDED

// eCTimer: the engine's one clock. Once per rendered frame the application
// calls Update: the timer measures the wall-clock time since the previous
// update, scales it, advances the game time (unless frozen), smooths and
// clamps the frame time that all frame-rate-dependent code reads, and can
// hold every frame to a fixed length by sleeping. It also keeps the master
// frame counter that the application advances once per processed frame.
//
// Times are milliseconds unless a name says seconds. While the game runs,
// Update advances at most once per processed frame (per value of the master
// frame counter); in menus and while loading every call updates.
//
// Frame-time rules:
//   - a raw delta of no more than 0.00001 ms counts as 0.00001; one of more
//     than 1000 ms (a stall) is replaced by the running average;
//   - a fixed frame time (SetFixedFPS) is enforced by sleeping off the rest
//     of the frame, at most one second per frame whatever the configuration
//     asks;
//   - a single-step frame time is used by exactly one update;
//   - otherwise the maximum frame time (SetMinFPS: x * 10 ms) clamps it.
// The minimum frame time SetMaxFPS sets is only reported by GetMaxFPS.
//
// The clock and the sleep are replaceable (SetClock, SetSleep), so tests
// drive frames and see sleeps without waiting. The default clock is the
// base library's monotonic millisecond stamp, the default sleep the
// thread's. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class ENGINE_EXPORT eCTimer
{
public:
    // Milliseconds of a monotonic clock; wraps at 32 bits.
    typedef TSU32 (*eFClock)(void * a_pContext);
    typedef void (*eFSleep)(TSU32 a_u32Milliseconds, void * a_pContext);

    // The longest sleep one update makes for a fixed frame time.
    static constexpr TSU32 ms_u32MaxSleep = 1000;

public:
    // Made on first use and kept to the end of the process; the application
    // restarts it when it shuts down, so a start after that begins as the
    // first did.
    static eCTimer & GetInstance();

    // A timer on the default clock, its time stamp taken now.
    eCTimer();
    virtual ~eCTimer();
    eCTimer(eCTimer const &)             = delete;
    eCTimer & operator=(eCTimer const &) = delete;

public:
    // Everything as in a new timer: the default clock and sleep, no frame run,
    // the counters at 0 and the time stamp taken now.
    void Restart();
    // Null puts the default back. Setting a clock takes the time stamp from
    // it anew, so the next update measures from now.
    void SetClock(eFClock a_pfnClock, void * a_pContext);
    void SetSleep(eFSleep a_pfnSleep, void * a_pContext);

    // MinFPS, MaxFPS, AverageFPS and FixedFPS of the timer options.
    void ReadConfig();
    // The per-frame step; frozen when the application is paused or its time
    // frozen: the game time then stands still.
    void Update(TSBool a_bFrozen);

    void  IncreaseMasterFrameCounter() { ++m_u32MasterFrameCounter; }
    TSU32 GetMasterFrameCounter() const { return m_u32MasterFrameCounter; }

    // The time stamp of the last update.
    TSU32 GetTotalTime() const { return m_u32TimeStamp; }
    TSF32 GetTotalTimeFloat() const { return m_fTotalTime; }
    TSU32 GetGameTime() const { return m_u32GameTime; }
    TSF32 GetFrameTime() const { return m_fFrameTime; }
    TSF32 GetFrameTimeInSeconds() const { return m_fFrameTimeInSeconds; }
    TSF32 GetLastFrameTime() const { return m_fLastFrameTime; }
    TSF32 GetLastFrameTimeInSeconds() const { return m_fLastFrameTimeInSeconds; }
    TSF32 GetOOFrameTime() const { return m_fOOFrameTime; }
    TSF32 GetOOFrameTimeInSeconds() const { return m_fOOFrameTimeInSeconds; }
    // 1000 over the raw scaled delta of the last update.
    TSF32 GetFPS() const { return m_fFPS; }
    // Not positive: none.
    TSF32  GetMaxFrameTime() const { return m_fMaxFrameTime; }
    TSF32  GetAverageFPS() const { return m_fAverageFPS; }
    TSF32  GetFixedFrameTime() const { return m_fFixedFrameTime; }
    TSBool IsSingleStepPending() const { return m_bSingleStepPending; }

    // Negative factors (and NaN) count as 0: time then stands still.
    void  SetTimeScaling(TSF32 a_fScaling);
    TSF32 GetTimeScaling() const { return m_fTimeScaling; }
    // Maximum frame time x * 10 ms (the default 10 gives 100 ms), or none
    // for x <= 0.
    void SetMinFPS(TSF32 a_fFPS);
    // Minimum frame time 1000 / x, or none for x <= 0.
    void SetMaxFPS(TSF32 a_fFPS);
    // 1000 over the minimum frame time; 1024 when there is none.
    TSF32 GetMaxFPS() const;
    void  SetAverageFPS(TSF32 a_fFPS) { m_fAverageFPS = a_fFPS; }
    // Fixed frame time 1000 / x, or none for x <= 0.
    void SetFixedFPS(TSF32 a_fFPS);
    void SetFixedFrameTime(TSF32 a_fMilliseconds) { m_fFixedFrameTime = a_fMilliseconds; }
    // Freezes the application's time (state 8) and uses the frame time for
    // the next update only.
    void SetFixedFrameTimeSingleStep(TSF32 a_fMilliseconds);
    void SetTimerIsSmooth(TSBool a_bSmooth) { m_bSmooth = a_bSmooth; }

protected:
    // The running average of the raw frame times (32-bit float arithmetic):
    // a sample's weight grows with the square of its deviation (up to four
    // times) and with the previous frame's length.
    void RelaxTick(TSF32 a_fRawFrameTime);

private:
    TSU32 Now() const;

    TSU32  m_u32TimeStamp;
    TSF32  m_fTotalTime;
    TSU32  m_u32GameTime;
    TSF32  m_fLastFrameTime;
    TSF32  m_fLastFrameTimeInSeconds;
    TSF32  m_fOOFrameTime;
    TSF32  m_fOOFrameTimeInSeconds;
    TSF32  m_fFPS;
    TSF32  m_fFrameTime;
    TSF32  m_fFrameTimeInSeconds;
    TSF32  m_fTimeScaling;
    TSF32  m_fAverageFPS;
    TSF32  m_fSingleStepFrameTime;
    TSF32  m_fFixedFrameTime;
    TSF32  m_fMinFrameTime;
    TSF32  m_fMaxFrameTime;
    TSF32  m_fSmoothedFrameTime;
    TSU32  m_u32MasterFrameCounter;
    TSU32  m_u32FrameOfLastUpdate;
    TSBool m_bSingleStepPending;
    TSBool m_bSmooth;

    eFClock m_pfnClock;
    void *  m_pClockContext;
    eFSleep m_pfnSleep;
    void *  m_pSleepContext;
};

#endif
