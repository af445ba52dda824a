#include "game/interaction/ts_clock_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCClock_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCClock_PS, m_fFactor, "Factor");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Year, "Year");
}

namespace
{
    constexpr TSU16 g_u16ClockVersion   = 1;
    constexpr TSF64 g_dSecondsPerDay    = 86400.0;
    constexpr TSF64 g_dDaysPerYear      = 365.0;
    constexpr TSF64 g_dSecondsPerHour   = 3600.0;
    constexpr TSF64 g_dSecondsPerMinute = 60.0;

    TSU32 WholeDays(TSF64 a_dSeconds)
    {
        TSF64 const dDays = std::floor(a_dSeconds / g_dSecondsPerDay);
        return dDays <= 0.0 ? 0u : dDays >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<TSU32>(dDays);
    }
} // namespace

TSU16 gCClock_PS::GetVersion() const
{
    return g_u16ClockVersion;
}

bEResult gCClock_PS::PostInitializeProperties()
{
    m_fFactor = 1.0f;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCClock_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCClock_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16ClockVersion);
}

eCEntityPropertySet::eEPSSaveGameRelevance gCClock_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

bEResult gCClock_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(m_dGameSeconds);
    a_Stream.Write(m_dSecondsPlayed);
    a_Stream.Write(m_fFactor);
    a_Stream.Write(m_u32Year);
    a_Stream.Write(GetDaysPlayed());
    TSU8 const u8Paused  = m_bPaused ? 1 : 0;
    TSU8 const arrPad[3] = {0, 0, 0};
    a_Stream.Write(u8Paused);
    a_Stream.Write(arrPad, 3);
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCClock_PS::ReadSaveGame(bCIStream & a_Stream)
{
    if (a_Stream.GetRemainingSize() < ms_u32SaveBlockSize)
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    TSF64 dGameSeconds = 0.0, dSecondsPlayed = 0.0;
    TSF32 fFactor = 0.0f;
    TSU32 u32Year = 0, u32Days = 0;
    TSU8  u8Paused  = 0;
    TSU8  arrPad[3] = {};
    a_Stream.Read(dGameSeconds);
    a_Stream.Read(dSecondsPlayed);
    a_Stream.Read(fFactor);
    a_Stream.Read(u32Year);
    a_Stream.Read(u32Days);
    a_Stream.Read(u8Paused);
    a_Stream.Read(arrPad, 3);
    if (a_Stream.IsFailed() || !std::isfinite(dGameSeconds) || !std::isfinite(dSecondsPlayed) ||
        !std::isfinite(fFactor))
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    m_dGameSeconds   = dGameSeconds < 0.0 ? 0.0 : dGameSeconds;
    m_dSecondsPlayed = dSecondsPlayed < 0.0 ? 0.0 : dSecondsPlayed;
    SetFactor(fFactor);
    m_u32Year = u32Year;
    m_bPaused = u8Paused != 0;
    return bEResult_Ok;
}

void gCClock_PS::OnProcess()
{
    Advance(static_cast<TSF64>(eCTimer::GetInstance().GetFrameTimeInSeconds()));
}

void gCClock_PS::Advance(TSF64 a_dRealSeconds)
{
    if (m_bPaused || !(a_dRealSeconds > 0.0))
        return;
    m_dSecondsPlayed += a_dRealSeconds;
    m_dGameSeconds += a_dRealSeconds * static_cast<TSF64>(m_fFactor);
}

void gCClock_PS::SetHour(TSI32 a_iHour)
{
    TSI32 const iHour = ((a_iHour % 24) + 24) % 24;
    m_dGameSeconds    = static_cast<TSF64>(WholeDays(m_dGameSeconds)) * g_dSecondsPerDay +
                     static_cast<TSF64>(iHour) * g_dSecondsPerHour;
}

TSBool gCClock_PS::SetTimeStampInSeconds(TSF64 a_dGameSeconds)
{
    if (!(a_dGameSeconds >= 0.0) || !std::isfinite(a_dGameSeconds))
        return TSFalse;
    m_dGameSeconds = a_dGameSeconds;
    return TSTrue;
}

void gCClock_PS::SetFactor(TSF32 a_fFactor)
{
    m_fFactor = a_fFactor > 0.0f ? a_fFactor : 0.0f;
}

TSU32 gCClock_PS::GetDaysPlayed() const
{
    return WholeDays(m_dGameSeconds);
}

TSU32 gCClock_PS::GetYear() const
{
    return m_u32Year + static_cast<TSU32>(static_cast<TSF64>(WholeDays(m_dGameSeconds)) / g_dDaysPerYear);
}

TSU32 gCClock_PS::GetDay() const
{
    return WholeDays(m_dGameSeconds) % 365u;
}

TSU32 gCClock_PS::GetHour() const
{
    TSF64 const dInDay = m_dGameSeconds - static_cast<TSF64>(WholeDays(m_dGameSeconds)) * g_dSecondsPerDay;
    return static_cast<TSU32>(dInDay / g_dSecondsPerHour) % 24u;
}

TSU32 gCClock_PS::GetMinute() const
{
    TSF64 const dInHour = std::fmod(m_dGameSeconds, g_dSecondsPerHour);
    return static_cast<TSU32>(dInHour / g_dSecondsPerMinute) % 60u;
}
