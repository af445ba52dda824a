/*
 * Holds named phases in order and works out which one a single remaining-time value falls into.
 * Adding or removing a phase refreshes the total, Start loads that total, and Advance moves the
 * remaining time and looks the phase up again. A phase change made during a run leaves the running
 * time alone; the new total counts from the next Start.
 */
#include "game/hud/controls/ts_lockpicktimer.h"

gCLockpickTimer::gCLockpickTimer() = default;

gCLockpickTimer::~gCLockpickTimer() = default;

bool gCLockpickTimer::AddPhase(gSPhase const & a_Phase)
{
    if (FindPhase(a_Phase.m_strName) >= 0)
        return false;
    m_arrPhases.Add(a_Phase);
    UpdateTotal();
    return true;
}

bool gCLockpickTimer::RemovePhase(bCString const & a_strName)
{
    TSI32 const iIndex = FindPhase(a_strName);
    if (iIndex < 0)
        return false;
    m_arrPhases.RemoveAt(iIndex);
    UpdateTotal();
    return true;
}

TSI32 gCLockpickTimer::FindPhase(bCString const & a_strName) const
{
    for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
        if (m_arrPhases[i].m_strName == a_strName)
            return i;
    return -1;
}

gCLockpickTimer::gSPhase const * gCLockpickTimer::GetPhase(bCString const & a_strName) const
{
    TSI32 const iIndex = FindPhase(a_strName);
    // Points into the array, so it holds only until phases are added or removed.
    return iIndex < 0 ? nullptr : &m_arrPhases[iIndex];
}

TSF32 gCLockpickTimer::GetPhaseDuration(bCString const & a_strName) const
{
    gSPhase const * pPhase = GetPhase(a_strName);
    return pPhase ? pPhase->m_fDuration : -1.0f;
}

TSF32 gCLockpickTimer::GetPhaseScale(bCString const & a_strName) const
{
    gSPhase const * pPhase = GetPhase(a_strName);
    return pPhase ? pPhase->m_fScale : -1.0f;
}

void gCLockpickTimer::UpdateTotal()
{
    m_fTotal = 0.0f;
    for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
        m_fTotal += m_arrPhases[i].m_fDuration;
}

bool gCLockpickTimer::Start()
{
    if (m_arrPhases.GetCount() == 0)
        return false;
    m_fRemaining = m_fTotal;
    // Set directly, because a remaining time equal to the total lies just outside the first
    // phase's window.
    m_iCurrent   = 0;
    m_fPhaseLeft = m_arrPhases[0].m_fDuration;
    return true;
}

void gCLockpickTimer::Stop()
{
    m_fRemaining = 0.0f;
    m_fPhaseLeft = -1.0f;
    m_iCurrent   = -1;
}

void gCLockpickTimer::UpdatePhase()
{
    TSF32 fAfter = 0.0f;
    for (TSI32 i = m_arrPhases.GetCount() - 1; i >= 0; --i)
    {
        TSF32 const fEnd = fAfter + m_arrPhases[i].m_fDuration;
        if (m_fRemaining >= fAfter && m_fRemaining < fEnd)
        {
            m_iCurrent   = i;
            m_fPhaseLeft = m_fRemaining - fAfter;
            return;
        }
        fAfter = fEnd;
    }
    m_iCurrent   = -1;
    m_fPhaseLeft = -1.0f;
}

void gCLockpickTimer::Advance(TSF32 a_fStep)
{
    // Written as a negation so that NaN counts as stopped too.
    if (!(m_fRemaining > 0.0f))
        return;
    m_fRemaining += a_fStep;
    if (!(m_fRemaining > 0.0f))
    {
        Stop();
        return;
    }
    UpdatePhase();
}

bCString gCLockpickTimer::GetPhaseName() const
{
    if (m_iCurrent < 0 || m_iCurrent >= m_arrPhases.GetCount())
        return bCString("Invalid");
    return m_arrPhases[m_iCurrent].m_strName;
}

TSF32 gCLockpickTimer::GetPhaseProgress() const
{
    if (m_iCurrent < 0 || m_iCurrent >= m_arrPhases.GetCount())
        return -1.0f;
    return m_arrPhases[m_iCurrent].m_fScale * m_fPhaseLeft;
}
