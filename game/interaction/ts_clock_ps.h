#ifndef TS_CLOCK_PS_H_INCLUDED
#define TS_CLOCK_PS_H_INCLUDED

// gCClock_PS: the day-time clock of the world entity (type 32). Game time
// runs at the factor times real time while the clock is not paused; a game
// day has 24 hours of 60 minutes, a year 365 days. The time played counts
// real seconds while the clock runs; the days played count the game days
// that have passed since the clock started.
//
// Its own stream data: u16 1, then the base's. Save data (32 bytes,
// little-endian): f64 game seconds | f64 seconds played | f32 factor |
// u32 start year | bool paused | 3 bytes 0. A block that is cut short
// fails and changes nothing.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCClock_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCClock_PS, eCEntityPropertySet, eEPropertySetType_Clock)

public:
    static constexpr TSU32 ms_u32SaveBlockSize = 32;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    // A new clock (made by the factory) runs at factor 1.
    bEResult PostInitializeProperties() override;
    // Advances the clock by the timer's last frame time.
    void OnProcess() override;

    // Advances by that many real seconds (nothing while paused or for a
    // negative time).
    void Advance(TSF64 a_dRealSeconds);
    // Sets the time of day to the hour (0 to 23, whole hours; other values
    // are taken modulo 24) of the current day.
    void   SetHour(TSI32 a_iHour);
    void   SetFactor(TSF32 a_fFactor); // negative factors count as 0
    TSF32  GetFactor() const { return m_fFactor; }
    void   SetPause(TSBool a_bPause) { m_bPaused = a_bPause; }
    TSBool IsPaused() const { return m_bPaused; }

    // Game seconds since the clock's start.
    TSF64 GetTimeStampInSeconds() const { return m_dGameSeconds; }
    // Moves the game time (the time of day and the days follow); negative
    // times, infinities and NaN are refused (false).
    TSBool SetTimeStampInSeconds(TSF64 a_dGameSeconds);
    TSF64  GetSecondsPlayed() const { return m_dSecondsPlayed; }
    // The playing time of a game (the session's one source of it); negative
    // times and NaN count as 0.
    void  SetSecondsPlayed(TSF64 a_dSeconds) { m_dSecondsPlayed = a_dSeconds > 0.0 ? a_dSeconds : 0.0; }
    TSU32 GetDaysPlayed() const;
    TSU32 GetYear() const;
    TSU32 GetDay() const; // 0 to 364
    TSU32 GetHour() const;
    TSU32 GetMinute() const;

public:
    TSF32 m_fFactor = 0.0f;
    TSU32 m_u32Year = 0;

private:
    TSF64  m_dGameSeconds   = 0.0;
    TSF64  m_dSecondsPlayed = 0.0;
    TSBool m_bPaused        = TSFalse;
};

#endif
