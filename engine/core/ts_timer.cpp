/*
 * Turns clock stamps into the frame times and game time the engine reads. Update drives it: it
 * takes the delta since the stored stamp, scales it, limits it, passes it through RelaxTick, and
 * then lets a fixed, single-step or maximum frame time decide the result. The setters only store
 * limits for the next Update. Because RelaxTick weighs by the previous frame's length, the order
 * of steps in Update matters.
 */
#include "engine/core/ts_timer.h"

#include <chrono>
#include <thread>

#include "bedrock/kernel/ts_timer.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    constexpr TSF32 g_fMinRawFrameTime = 0.00001f;
    constexpr TSF32 g_fMaxRawFrameTime = 1000.0f;

    TSU32 DefaultClock(void *)
    {
        return bCTimer::GetTimeStamp();
    }

    void DefaultSleep(TSU32 a_u32Milliseconds, void *)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(a_u32Milliseconds));
    }
} // namespace

eCTimer & eCTimer::GetInstance()
{
    // Only a pointer is static, so no destructor runs at exit and code running during static
    // destruction can still use the timer.
    static eCTimer * const s_pTimer = new eCTimer;
    return *s_pTimer;
}

eCTimer::eCTimer()
{
    Restart();
}

// The fields have no initialisers and the constructor relies on this method, so a new field must
// be set here too. Limits taken from the options are dropped until ReadConfig runs again.
void eCTimer::Restart()
{
    m_u32TimeStamp            = 0;
    m_fTotalTime              = 0.0f;
    m_u32GameTime             = 0;
    m_fLastFrameTime          = 0.0f;
    m_fLastFrameTimeInSeconds = 0.0f;
    m_fOOFrameTime            = 0.0f;
    m_fOOFrameTimeInSeconds   = 0.0f;
    m_fFPS                    = 0.0f;
    m_fFrameTime              = 0.0f;
    m_fFrameTimeInSeconds     = 0.0f;
    m_fTimeScaling            = 1.0f;
    m_fAverageFPS             = 30.0f;
    m_fSingleStepFrameTime    = -1.0f;
    m_fFixedFrameTime         = -1.0f;
    m_fMinFrameTime           = -1.0f;
    m_fMaxFrameTime           = -1.0f;
    m_fSmoothedFrameTime      = 0.0f;
    m_u32MasterFrameCounter   = 0;
    // Differs from the counter's 0, so the first Update is not mistaken for a repeat within the
    // same frame.
    m_u32FrameOfLastUpdate    = 0xFFFFFFFFu;
    m_bSingleStepPending      = TSFalse;
    m_bSmooth                 = TSTrue;
    m_pfnClock                = &DefaultClock;
    m_pClockContext           = nullptr;
    m_pfnSleep                = &DefaultSleep;
    m_pSleepContext           = nullptr;
    // Comes last because Now calls through the clock pointer set above.
    m_u32TimeStamp            = Now();
}

eCTimer::~eCTimer() = default;

void eCTimer::SetClock(eFClock a_pfnClock, void * a_pContext)
{
    m_pfnClock      = a_pfnClock ? a_pfnClock : &DefaultClock;
    m_pClockContext = a_pfnClock ? a_pContext : nullptr;
    m_u32TimeStamp  = Now();
}

void eCTimer::SetSleep(eFSleep a_pfnSleep, void * a_pContext)
{
    m_pfnSleep      = a_pfnSleep ? a_pfnSleep : &DefaultSleep;
    m_pSleepContext = a_pfnSleep ? a_pContext : nullptr;
}

TSU32 eCTimer::Now() const
{
    return m_pfnClock(m_pClockContext);
}

void eCTimer::ReadConfig()
{
    eSTimerOptions const & Options = eSTimerOptions::GetInstance();
    SetMinFPS(Options.m_MinFPS.Get());
    SetMaxFPS(Options.m_MaxFPS.Get());
    SetAverageFPS(Options.m_AverageFPS.Get());
    SetFixedFPS(Options.m_FixedFPS.Get());
}

void eCTimer::Update(TSBool a_bFrozen)
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    // A skipped call leaves the stamp alone, so its time goes into the next update that runs.
    // Frozen calls are never skipped.
    if (pRuntime && pRuntime->IsGameRunning() && !a_bFrozen && m_u32FrameOfLastUpdate == m_u32MasterFrameCounter)
        return;

    m_fLastFrameTime          = m_fFrameTime;
    m_fLastFrameTimeInSeconds = m_fFrameTimeInSeconds;

    TSU32 const u32Now    = Now();
    TSU32 const u32Delta  = u32Now - m_u32TimeStamp; // true across a wrap of the stamp
    TSU32 const u32Scaled = g_TruncToU32(static_cast<TSF32>(u32Delta) * m_fTimeScaling);
    if (!a_bFrozen)
        m_u32GameTime += u32Scaled;
    // Moves on even when frozen, so a frozen span is not added to the game time afterwards.
    m_u32TimeStamp = u32Now;

    TSF32 fRaw = static_cast<TSF32>(u32Scaled);
    if (!(fRaw > g_fMinRawFrameTime))
        fRaw = g_fMinRawFrameTime;
    if (fRaw > g_fMaxRawFrameTime)
    {
        // A stall reaches the game as an average frame. Before any average
        // exists that would be 0, and the frame rate would be infinite.
        fRaw = m_fSmoothedFrameTime > g_fMinRawFrameTime ? m_fSmoothedFrameTime : g_fMinRawFrameTime;
    }
    m_fFPS = 1000.0f / fRaw;

    RelaxTick(fRaw);
    m_fFrameTime = m_fSmoothedFrameTime;
    // With smoothing on, the first update has a previous frame length of 0, hence weight 0 and an
    // average of 0. The reciprocals below need a value above 0.
    if (m_fFrameTime == 0.0f)
        m_fFrameTime = g_fMinRawFrameTime;

    // A fixed frame time wins over a single step, which then stays stored, and neither is clamped
    // by the maximum.
    if (m_fFixedFrameTime > 0.0f)
    {
        if (m_fFixedFrameTime > m_fFrameTime)
        {
            // The 0.5 rounds to the nearest millisecond: 40 fixed with 16.3 measured gives 24.2, a
            // sleep of 24.
            TSF32 const fRest = m_fFixedFrameTime - m_fFrameTime + 0.5f;
            // A frame rate near zero in the configuration would sleep for
            // minutes per frame.
            TSU32 const u32Sleep =
                fRest >= static_cast<TSF32>(ms_u32MaxSleep) ? ms_u32MaxSleep : static_cast<TSU32>(fRest);
            if (u32Sleep > 0)
                m_pfnSleep(u32Sleep, m_pSleepContext);
        }
        m_fFrameTime = m_fFixedFrameTime;
    }
    else if (m_fSingleStepFrameTime > 0.0f)
    {
        m_fFrameTime           = m_fSingleStepFrameTime;
        // The pending flag outlives this update; the next one that reaches the last branch clears
        // it.
        m_fSingleStepFrameTime = -1.0f;
    }
    else
    {
        m_bSingleStepPending = TSFalse;
        if (m_fMaxFrameTime > 0.0f && m_fFrameTime > m_fMaxFrameTime)
            m_fFrameTime = m_fMaxFrameTime;
    }

    m_fTotalTime           = static_cast<TSF32>(m_u32TimeStamp);
    m_u32FrameOfLastUpdate = m_u32MasterFrameCounter;

    m_fFrameTimeInSeconds   = m_fFrameTime / 1000.0f;
    m_fOOFrameTime          = 1.0f / m_fFrameTime;
    m_fOOFrameTimeInSeconds = 1.0f / m_fFrameTimeInSeconds;
}

void eCTimer::RelaxTick(TSF32 a_fRawFrameTime)
{
    if (!m_bSmooth)
    {
        m_fSmoothedFrameTime = a_fRawFrameTime;
        return;
    }
    // Every step is rounded to a float, as the frame times are floats.
    TSF32 const fDeviation = a_fRawFrameTime - m_fSmoothedFrameTime;
    TSF32 const fSquare    = fDeviation * fDeviation / 100000.0f;
    TSF32 const fShape     = (4.0f * fSquare + 1.0f) / (fSquare + 1.0f);
    // m_fFrameTimeInSeconds still holds the previous frame here. With that frame and the average
    // at 20 ms, a sample of 120 gives a square of 0.1, a shape of about 1.27 and a weight of about
    // 0.2, so the average rises to about 36.9.
    TSF32 const fWeight    = fShape * (m_fFrameTimeInSeconds / 0.125f);
    m_fSmoothedFrameTime   = (m_fSmoothedFrameTime + a_fRawFrameTime * fWeight) / (1.0f + fWeight);
}

void eCTimer::SetTimeScaling(TSF32 a_fScaling)
{
    m_fTimeScaling = a_fScaling >= 0.0f ? a_fScaling : 0.0f;
}

void eCTimer::SetMinFPS(TSF32 a_fFPS)
{
    m_fMaxFrameTime = a_fFPS > 0.0f ? a_fFPS * 10.0f : -1.0f;
}

void eCTimer::SetMaxFPS(TSF32 a_fFPS)
{
    m_fMinFrameTime = a_fFPS > 0.0f ? 1000.0f / a_fFPS : -1.0f;
}

TSF32 eCTimer::GetMaxFPS() const
{
    // Compares with the exact -1 that SetMaxFPS and Restart store for no limit.
    return m_fMinFrameTime == -1.0f ? 1024.0f : 1000.0f / m_fMinFrameTime;
}

void eCTimer::SetFixedFPS(TSF32 a_fFPS)
{
    m_fFixedFrameTime = a_fFPS > 0.0f ? 1000.0f / a_fFPS : -1.0f;
}

void eCTimer::SetFixedFrameTimeSingleStep(TSF32 a_fMilliseconds)
{
    if (eCRuntimeState * pRuntime = eCRuntimeState::GetInstance())
        pRuntime->SetAppState(eCRuntimeState::eEAppState_TimeFrozen);
    // Without a runtime state the step is still stored. It sets the frame time only; the game time
    // keeps following the clock.
    m_fSingleStepFrameTime = a_fMilliseconds;
    m_bSingleStepPending   = TSTrue;
}
