#ifndef TS_LOCKPICKTIMER_H_INCLUDED
#define TS_LOCKPICKTIMER_H_INCLUDED

// gCLockpickTimer: a countdown made of named phases run one after another.
// The remaining time counts down from the sum of the durations; the phase
// windows are counted from the end, so the last phase owns the last
// stretch of the countdown, each window closed below and open above.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCLockpickTimer
{
public:
    struct gSPhase
    {
        bCString m_strName   = bCString("Invalid");
        TSF32    m_fDuration = -1.0f;
        TSF32    m_fScale    = -1.0f;
    };

    gCLockpickTimer();
    virtual ~gCLockpickTimer();

    // False when a phase of the name exists.
    bool            AddPhase(gSPhase const & a_Phase);
    bool            RemovePhase(bCString const & a_strName);
    TSI32           FindPhase(bCString const & a_strName) const;
    gSPhase const * GetPhase(bCString const & a_strName) const;
    // -1 for a name that is not there.
    TSF32 GetPhaseDuration(bCString const & a_strName) const;
    TSF32 GetPhaseScale(bCString const & a_strName) const;
    TSI32 GetPhaseCount() const { return m_arrPhases.GetCount(); }

    // False without phases.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_fRemaining > 0.0f; }
    // Adds the step (the display passes minus the frame time).
    void Advance(TSF32 a_fStep);

    // "Invalid" without a current phase.
    bCString GetPhaseName() const;
    // The current phase's scale times the time left in it; -1 without one.
    TSF32 GetPhaseProgress() const;

    TSF32 GetTotal() const { return m_fTotal; }
    TSF32 GetRemaining() const { return m_fRemaining; }
    TSF32 GetTimeLeftInPhase() const { return m_fPhaseLeft; }
    TSI32 GetCurrentPhase() const { return m_iCurrent; }

private:
    void UpdateTotal();
    void UpdatePhase();

private:
    TSF32               m_fTotal     = -1.0f;
    TSF32               m_fRemaining = 0.0f;
    TSF32               m_fPhaseLeft = -1.0f;
    TSI32               m_iCurrent   = -1;
    bTObjArray<gSPhase> m_arrPhases;
};

#endif
