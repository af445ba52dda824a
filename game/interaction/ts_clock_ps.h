#ifndef TS_CLOCK_PS_H_INCLUDED
#define TS_CLOCK_PS_H_INCLUDED

// gCClock_PS: the clock of the world entity (type 32). It keeps the world
// time (year, day, hour, minute, second), which runs "Factor" times faster
// than real time and can be paused, and the play time (days and seconds
// played) at real time. Every change of a property from code restarts both
// times from the properties (whole seconds: the fraction of the current one
// is dropped); values set while reading restart nothing, and OnRead and
// ReadSaveGame restart after them. Every processed frame writes the times
// back into the properties without notifications and, on the current
// world's entity, hands the world time in days to the weather.
//
// A "Factor" that is not finite or not above 0 is kept as it was set, but
// the world time then stands still and the time stamps answer 0.
//
// Own stream data: u16 74. Save data (32 bytes, little-endian): the seven
// u32 properties and the f32 factor in property order. A block that is cut
// short fails and changes nothing.

#include "bedrock/kernel/ts_timer.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCClock_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCClock_PS, eCEntityPropertySet, eEPropertySetType_Clock)

public:
    // The clock's entry in the per-frame processor.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 32;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8         GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32        GetProcessingMask() const override { return ms_u32Mask; }
        void         OnProcess() override;
        void         SetOwner(gCClock_PS * a_pOwner) { m_pOwner = a_pOwner; }
        gCClock_PS * GetOwner() const { return m_pOwner; }

    private:
        gCClock_PS * m_pOwner = nullptr;
    };

    static constexpr TSU32 ms_u32SaveBlockSize = 32;

public:
    gCClock_PS();
    // Copies the properties through the property system, which restarts
    // both times from them.
    gCClock_PS(gCClock_PS const & a_Source);
    // Properties, trigger hours, both clocks and the date; the processing
    // registration stays this clock's own.
    gCClock_PS & operator=(gCClock_PS const & a_Source);
    ~gCClock_PS() override;

public:
    TSU16    GetVersion() const override; // 74
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;  // pauses the world clock
    void     Destroy() override; // both clocks back to 0
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // Copied properties are set from code: both times restart from them.
    TSBool                OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    TSBool                IsClassProcessible() const override { return TSTrue; }
    TSBool                IsClassProcessingEnabled() const override;
    void                  EnableClassProcessing(TSBool a_bEnable) override;
    void                  EnterProcessingRange() override;
    void                  ExitProcessingRange() override;
    void                  OnProcess() override;

    TS_COMPONENT_PROPERTY(TSU32, SecondsPlayed, m_u32SecondsPlayed)
    TS_COMPONENT_PROPERTY(TSU32, DaysPlayed, m_u32DaysPlayed)
    TS_COMPONENT_PROPERTY(TSU32, Year, m_u32Year)
    TS_COMPONENT_PROPERTY(TSU32, Day, m_u32Day)
    TS_COMPONENT_PROPERTY(TSU32, Hour, m_u32Hour)
    TS_COMPONENT_PROPERTY(TSU32, Minute, m_u32Minute)
    TS_COMPONENT_PROPERTY(TSU32, Second, m_u32Second)
    TS_COMPONENT_PROPERTY(TSF32, Factor, m_fFactor)
    TS_COMPONENT_PROPERTY(TSU32, TriggerStartHour, m_u32TriggerStartHour)
    TS_COMPONENT_PROPERTY(TSU32, TriggerEndHour, m_u32TriggerEndHour)

    // The world clock only; the play time keeps running.
    void   SetPause(TSBool a_bPause);
    TSBool IsPaused() const;
    // The seconds of the world day as of the last processed frame (or the
    // last restart) divided by the factor: with an unchanged factor, the
    // real seconds since the world day began. Truncated; 0 for a factor
    // that is not finite or not above 0.
    TSU32 GetTimeStampInSeconds() const;
    TSF32 GetTimeStampInSecondsAsFloat() const;

protected:
    // Both clocks and the date back to year 0, day 0, 0 seconds.
    void Invalidate();

private:
    // Both clocks from the properties.
    void Restart();

private:
    TSU32 m_u32SecondsPlayed    = 0;
    TSU32 m_u32DaysPlayed       = 0;
    TSU32 m_u32Year             = 0;
    TSU32 m_u32Day              = 0;
    TSU32 m_u32Hour             = 0;
    TSU32 m_u32Minute           = 0;
    TSU32 m_u32Second           = 0;
    TSF32 m_fFactor             = 0.0f;
    TSU32 m_u32TriggerStartHour = 0;
    TSU32 m_u32TriggerEndHour   = 0;

    CProcessor    m_Processor;
    bCClock       m_PlayTimeClock;
    bCClock       m_WorldClock;
    bSTimeAndDate m_CurrentDate = {0, 0, 0.0f};
};

#endif
