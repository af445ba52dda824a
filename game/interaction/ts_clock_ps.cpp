/*
 * Runs two clocks, one for world time and one for play time, and keeps them in step with plain
 * number properties. Restart carries the properties into the clocks after a read, a copy or a
 * change from code; OnProcess carries the clocks back into the properties each processed frame.
 * Frames arrive through the nested processor entry, which EnterProcessingRange registers and
 * ExitProcessingRange or the destructor removes. m_CurrentDate holds the world time last set or
 * fetched, and the time stamps and the weather are worked out from it rather than from the running
 * clock.
 */
#include "game/interaction/ts_clock_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCClock_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32SecondsPlayed, "SecondsPlayed");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32DaysPlayed, "DaysPlayed");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Year, "Year");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Day, "Day");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Hour, "Hour");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Minute, "Minute");
    TS_PROPERTY_MEMBER(gCClock_PS, m_u32Second, "Second");
    TS_PROPERTY_MEMBER(gCClock_PS, m_fFactor, "Factor");
}

namespace
{
    constexpr TSU16 g_u16ClockVersion    = 74;
    // World seconds per real second: at 12 a world day of 86400 seconds passes in 7200 real
    // seconds, which is two hours.
    constexpr TSF32 g_fClockStartFactor  = 12.0f;
    constexpr TSI32 g_iClockSecondsInDay = 86400;
    constexpr TSI32 g_iClockDaysInYear   = 365;

    // One switch shared by all clocks, not a setting of a single object; CProcessor::OnProcess
    // looks at it each time it is called.
    TSBool g_bClockClassProcessing = TSTrue;

    // A factor the world time can run at.
    TSBool ClockFactorUsable(TSF32 a_fFactor)
    {
        // The comparison already turns down NaN, zero and negative values; isfinite is needed for
        // positive infinity. Restart uses the result to choose a speed, and the time stamps use it
        // before they divide by the factor.
        return std::isfinite(a_fFactor) && a_fFactor > 0.0f;
    }

    void ClockFault(bCIStream & a_Stream, char const * a_pcText)
    {
        // Failing the stream comes first, so the caller sees the error on the stream as well as in
        // the returned result.
        a_Stream.SetFailed();
        bCString strText;
        strText.Format("gCClock_PS: %s", a_pcText);
        g_RKReportDataFault(strText.GetText(), "game/interaction/ts_clock_ps", __LINE__);
    }
} // namespace

gCClock_PS::CProcessor::~CProcessor()
{
    // The owning clock unregisters this entry and clears the owner in its own destructor, which
    // runs before its members are destroyed. This branch therefore serves an entry that still has
    // an owner and is still registered.
    if (m_pOwner && IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCClock_PS::CProcessor::OnProcess()
{
    if (g_bClockClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

gCClock_PS::gCClock_PS()
{
    // As the class registry's binding leaves a new object.
    gCClock_PS::PostInitializeProperties();
}

// The base is default-constructed on purpose: CopyFrom brings the values over, and the processor
// entry starts out unregistered and without an owner.
gCClock_PS::gCClock_PS(gCClock_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCClock_PS & gCClock_PS::operator=(gCClock_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The members are written directly, without the setters, so no Restart runs. None is needed,
    // because both clocks and the date are copied along with the numbers and keep their fractions
    // of a second. m_Processor is left out since its owner pointer must refer to this object, not
    // to the source.
    eCEntityPropertySet::operator=(a_Source);
    m_u32SecondsPlayed    = a_Source.m_u32SecondsPlayed;
    m_u32DaysPlayed       = a_Source.m_u32DaysPlayed;
    m_u32Year             = a_Source.m_u32Year;
    m_u32Day              = a_Source.m_u32Day;
    m_u32Hour             = a_Source.m_u32Hour;
    m_u32Minute           = a_Source.m_u32Minute;
    m_u32Second           = a_Source.m_u32Second;
    m_fFactor             = a_Source.m_fFactor;
    m_u32TriggerStartHour = a_Source.m_u32TriggerStartHour;
    m_u32TriggerEndHour   = a_Source.m_u32TriggerEndHour;
    m_PlayTimeClock       = a_Source.m_PlayTimeClock;
    m_WorldClock          = a_Source.m_WorldClock;
    m_CurrentDate         = a_Source.m_CurrentDate;
    return *this;
}

gCClock_PS::~gCClock_PS()
{
    // The per-frame processor holds a pointer to m_Processor, so the entry has to be taken out
    // before the member goes away.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
}

TSU16 gCClock_PS::GetVersion() const
{
    return g_u16ClockVersion;
}

TSBool gCClock_PS::OnRead(bCIStream & a_Stream)
{
    // Any version word will do.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Without a readable version word the clocks keep their former state; Restart is reached just
    // on success.
    if (a_Stream.IsFailed())
        return TSFalse;
    Restart();
    return TSTrue;
}

TSBool gCClock_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16ClockVersion);
    return TSTrue;
}

bEResult gCClock_PS::Create()
{
    if (!IsValid())
    {
        // Pausing happens on the first creation; calling Create again on a valid set does not
        // pause a running world clock.
        m_WorldClock.SetPause(TSTrue);
        eCEntityPropertySet::Create();
    }
    return bEResult_Ok;
}

void gCClock_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

void gCClock_PS::Invalidate()
{
    // The number properties stay as they are, so a Restart before the next processed frame would
    // bring their time back.
    m_CurrentDate = {0, 0, 0.0f};
    m_PlayTimeClock.Set(m_CurrentDate);
    m_WorldClock.Set(m_CurrentDate);
}

bEResult gCClock_PS::PostInitializeProperties()
{
    m_u32SecondsPlayed = 0;
    m_u32DaysPlayed    = 0;
    m_u32Year          = 0;
    m_u32Day           = 0;
    m_u32Hour          = 0;
    m_u32Minute        = 0;
    m_u32Second        = 0;
    // The member initialiser in the class leaves the factor at 0, which would make the world time
    // stand still; this gives it a usable speed. The clocks themselves are not set here, that is
    // left to Restart.
    m_fFactor          = g_fClockStartFactor;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCClock_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // While a stream is being read the properties arrive one by one, and restarting on each would
    // use a half-read date. OnRead restarts once at the end instead.
    if (!a_bFromStream)
        Restart();
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCClock_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Copying from itself or from another kind of object changes no clock property, so the running
    // times and their fractions are kept.
    if (&a_Source != this && a_Source.IsKindOf(&gCClock_PS::GetThisType()))
        Restart();
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

void gCClock_PS::Restart()
{
    // In u32 arithmetic as stored: hours, minutes and seconds beyond their
    // ranges wrap there, and the calendar folds the seconds into days.
    TSU32 const u32Seconds = (m_u32Hour * 60u + m_u32Minute) * 60u + m_u32Second;
    // For example, hour 25 with minute and second 0 gives 90000 seconds, one day and 3600 seconds.
    // The date is stored here too, so that the time stamps follow a change before the next frame
    // is processed.
    m_CurrentDate = {static_cast<TSI32>(m_u32Year), static_cast<TSI32>(m_u32Day), static_cast<TSF32>(u32Seconds)};
    m_WorldClock.Set(m_CurrentDate);
    // An unusable factor becomes speed 0 for the clock alone; m_fFactor keeps the value it was
    // given, for saving and for reading back.
    TSF32 const fSpeed = ClockFactorUsable(m_fFactor) ? m_fFactor : 0.0f;
    m_WorldClock.Adjust({fSpeed, g_iClockSecondsInDay, g_iClockDaysInYear});

    m_PlayTimeClock.Set({0, static_cast<TSI32>(m_u32DaysPlayed), static_cast<TSF32>(m_u32SecondsPlayed)});
    m_PlayTimeClock.Adjust({1.0f, g_iClockSecondsInDay, g_iClockDaysInYear});
    // Just the play time is set running here; pausing or resuming the world clock is left to
    // Create and SetPause.
    m_PlayTimeClock.SetPause(TSFalse);
}

void gCClock_PS::SetPause(TSBool a_bPause)
{
    m_WorldClock.SetPause(a_bPause);
}

TSBool gCClock_PS::IsPaused() const
{
    return m_WorldClock.IsPaused();
}

TSU32 gCClock_PS::GetTimeStampInSeconds() const
{
    return g_TruncToU32(static_cast<TSF64>(GetTimeStampInSecondsAsFloat()));
}

TSF32 gCClock_PS::GetTimeStampInSecondsAsFloat() const
{
    if (!ClockFactorUsable(m_fFactor))
        return 0.0f;
    // At noon, 43200 seconds into the day, a factor of 12 gives 3600.
    return m_CurrentDate.m_fSecondOfDay / m_fFactor;
}

// The members are written directly because the setters would lead to Restart, which drops the
// fraction of a second. At 60 frames a second and factor 12 the world gains 0.2 seconds a frame,
// so the time would never move on.
void gCClock_PS::OnProcess()
{
    eCEntityPropertySet::OnProcess();

    bSTimeAndDate Played = {0, 0, 0.0f};
    m_PlayTimeClock.GetTimeAndDate(Played);
    m_u32DaysPlayed    = static_cast<TSU32>(Played.m_iDay);
    m_u32SecondsPlayed = g_TruncToU32(static_cast<TSF64>(Played.m_fSecondOfDay));

    m_WorldClock.GetTimeAndDate(m_CurrentDate);
    TSU32 const u32Seconds = g_TruncToU32(static_cast<TSF64>(m_CurrentDate.m_fSecondOfDay));
    m_u32Year              = static_cast<TSU32>(m_CurrentDate.m_iYear);
    m_u32Day               = static_cast<TSU32>(m_CurrentDate.m_iDay);
    // For example, 45296 seconds split into hour 12, minute 34 (2096 / 60) and second 56.
    m_u32Hour              = u32Seconds / 3600u;
    m_u32Minute            = (u32Seconds % 3600u) / 60u;
    m_u32Second            = u32Seconds % 60u;

    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    // A clock on another entity still keeps its own time but must not steer the weather, so it
    // stops here.
    if (!pWorld || !GetEntity() || static_cast<eCEntity *>(pWorld->GetWorldEntity()) != GetEntity())
        return;
    if (eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance())
    {
        // Summed in double and narrowed once at the end, to lose less of the day's fraction when
        // the year count is large. Noon on day 2 of year 1 gives 0.5 + 2 + 365 = 367.5.
        TSF64 const dDays = static_cast<TSF64>(m_CurrentDate.m_fSecondOfDay) / 86400.0 +
                            static_cast<TSF64>(m_CurrentDate.m_iDay) +
                            static_cast<TSF64>(m_CurrentDate.m_iYear) * 365.0;
        pWeather->SetCurrentDayTime(static_cast<TSF32>(dDays));
    }
}

TSBool gCClock_PS::IsClassProcessingEnabled() const
{
    return g_bClockClassProcessing;
}

void gCClock_PS::EnableClassProcessing(TSBool a_bEnable)
{
    g_bClockClassProcessing = a_bEnable;
}

void gCClock_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without leaving would otherwise register the same entry a second time. The
    // owner is set before registering, so the entry has its clock from the first frame on.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCClock_PS::ExitProcessingRange()
{
    // Unregistering comes before the owner is cleared, the reverse of entering.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

eCEntityPropertySet::eEPSSaveGameRelevance gCClock_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

bEResult gCClock_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // ReadSaveGame takes the values back by position, so this order must match its array. Seven
    // u32 values and one f32 make up the 32 bytes of ms_u32SaveBlockSize.
    for (TSU32 u32Value :
         {m_u32SecondsPlayed, m_u32DaysPlayed, m_u32Year, m_u32Day, m_u32Hour, m_u32Minute, m_u32Second})
        a_Stream.Write(u32Value);
    a_Stream.Write(m_fFactor);
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCClock_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSI64 const iLeft = a_Stream.GetRemainingSize();
    // A negative remaining size passes this test; a block that then turns out too short is caught
    // by the check after the reads.
    if (a_Stream.IsFailed() || (iLeft >= 0 && iLeft < static_cast<TSI64>(ms_u32SaveBlockSize)))
    {
        ClockFault(a_Stream, "the save block is cut short");
        return bEResult_False;
    }
    // Reading into locals first means a failure halfway leaves the properties and the clocks as
    // they were.
    TSU32 arrValues[7] = {};
    TSF32 fFactor      = 0.0f;
    for (TSU32 & u32Value : arrValues)
        a_Stream.Read(u32Value);
    a_Stream.Read(fFactor);
    if (a_Stream.IsFailed())
    {
        ClockFault(a_Stream, "the save block is cut short");
        return bEResult_False;
    }
    // Direct writes avoid a restart per property; the single Restart below runs once the whole
    // date and the factor are in place.
    m_u32SecondsPlayed = arrValues[0];
    m_u32DaysPlayed    = arrValues[1];
    m_u32Year          = arrValues[2];
    m_u32Day           = arrValues[3];
    m_u32Hour          = arrValues[4];
    m_u32Minute        = arrValues[5];
    m_u32Second        = arrValues[6];
    m_fFactor          = fFactor;
    Restart();
    return bEResult_Ok;
}
