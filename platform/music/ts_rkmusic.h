#ifndef TS_RKMUSIC_H_INCLUDED
#define TS_RKMUSIC_H_INCLUDED

// The situational music sequencer the game plays its music with. A module
// holds named tracks (an engine sound each), themes (an explore track at
// index 0 and a fight track at index 1, and a transition number) and
// transitions (an overlay track played once when a theme is entered). The
// game hands it a device that makes sound streams and sound information by
// engine sound name and answers the FMOD system and music channel group the
// sequencer plays on.
//
// Objects are counted through IRKUnknown; every Get... hands the caller one
// reference. Time is counted in ticks of CRKTimeSpan (10,000 per
// millisecond) and follows the mixer clock of the device's FMOD system.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkunknown.h"
#include "music_export.h"

namespace FMOD
{
    class System;
    class ChannelGroup;
    class Sound;
} // namespace FMOD

class MUSIC_EXPORT CRKTimeSpan
{
public:
    static constexpr TSI64 TicksPerMillisecond = 10000;
    static constexpr TSI64 TicksPerSecond      = TicksPerMillisecond * 1000;
    static constexpr TSI64 TicksPerMinute      = TicksPerSecond * 60;
    static constexpr TSI64 TicksPerHour        = TicksPerMinute * 60;

    constexpr CRKTimeSpan() = default;
    constexpr explicit CRKTimeSpan(TSI64 a_i64Ticks) : m_i64Ticks(a_i64Ticks) {}

    // Rounds to the nearest tick; values beyond the 64-bit range (and NaN)
    // saturate (NaN gives 0).
    static CRKTimeSpan FromMilliseconds(double a_dMilliseconds);

    constexpr TSI64 GetTicks() const { return m_i64Ticks; }

private:
    TSI64 m_i64Ticks = 0;
};

// {12035DAC-77A6-4F90-9CBE-F3FC00A2FE46}
constexpr RKGUID IID_IRKMusicSoundStream = {
    0x12035DAC, 0x77A6, 0x4F90, {0x9C, 0xBE, 0xF3, 0xFC, 0x00, 0xA2, 0xFE, 0x46}};
// {5DED4AC2-E752-404A-85D2-E74EEC4B46FE}
constexpr RKGUID IID_IRKMusicSoundInfo = {0x5DED4AC2, 0xE752, 0x404A, {0x85, 0xD2, 0xE7, 0x4E, 0xEC, 0x4B, 0x46, 0xFE}};

// A sound being made ready for playing.
class IRKMusicSoundStream : public virtual IRKUnknown
{
public:
    enum
    {
        EState_Unavailable = 0,
        EState_Loading     = 1,
        EState_Ready       = 2
    };
    virtual TSI32         GetState() = 0;
    virtual FMOD::Sound * GetSound() = 0;

protected:
    ~IRKMusicSoundStream() = default;
};

// What the sequencer knows of a sound: its length and its links (named
// points in milliseconds where a theme may change).
class IRKMusicSoundInfo : public virtual IRKUnknown
{
public:
    virtual TSU32 GetDuration()  = 0;
    virtual TSU32 GetLinkCount() = 0;
    // False out of range.
    virtual bool GetLink(TSU32 a_u32Index, bCString & a_strName, TSU32 & a_u32Value, TSU32 & a_u32Extra) = 0;

protected:
    ~IRKMusicSoundInfo() = default;
};

// Given by the game; not counted.
class IRKMusicDevice
{
public:
    virtual FMOD::System *       GetSystem()       = 0;
    virtual FMOD::ChannelGroup * GetChannelGroup() = 0;
    // False only for a null out-pointer or an empty name; otherwise the
    // object (with one reference for the caller) or null is stored.
    virtual bool CreateSoundInfo(const char * a_pcName, IRKMusicSoundInfo ** a_ppInfo)       = 0;
    virtual bool CreateSoundStream(const char * a_pcName, IRKMusicSoundStream ** a_ppStream) = 0;
    virtual ~IRKMusicDevice()                                                                = default;
};

class IRKMusicTrack : public virtual IRKUnknown
{
public:
    virtual bCString GetName()                       = 0;
    virtual bCString GetSound()                      = 0;
    virtual void     SetName(const char * a_pcName)  = 0;
    virtual void     SetSound(const char * a_pcName) = 0;

protected:
    ~IRKMusicTrack() = default;
};

class IRKMusicTheme : public virtual IRKUnknown
{
public:
    virtual bCString GetName()                      = 0;
    virtual void     SetName(const char * a_pcName) = 0;
    // Index 0 explore, 1 fight; null for others or unset. The returned
    // track carries a reference for the caller.
    virtual IRKMusicTrack * GetTrack(TSI32 a_iIndex) = 0;
    // The theme keeps its own reference; the caller keeps its own.
    virtual void  SetTrack(TSI32 a_iIndex, IRKMusicTrack * a_pTrack) = 0;
    virtual TSI32 GetTransition()                                    = 0;
    // 0 none; n the n-th transition the module made with a name.
    virtual void SetTransition(TSI32 a_iTransition) = 0;
    // A track's sound changed: a playing theme asks for its streams anew.
    virtual void UpdateTracks() = 0;

protected:
    ~IRKMusicTheme() = default;
};

class IRKMusicTransition : public virtual IRKUnknown
{
public:
    // With a reference for the caller, or null.
    virtual IRKMusicTrack * GetOverlayTrack() = 0;
    // The transition keeps its own reference.
    virtual void SetOverlayTrack(IRKMusicTrack * a_pTrack) = 0;

protected:
    ~IRKMusicTransition() = default;
};

class IRKModuleMusic : public virtual IRKUnknown
{
public:
    virtual TSI64 GetGlobalTime() = 0;
    // The crossfade window between explore and fight, in milliseconds.
    virtual TSU32 GetThreshold() = 0;
    // 0 explore .. 1 fight; the fight track sounds from 0.5 on.
    virtual void SetSituation(TSF32 a_fSituation) = 0;
    // With a reference for the caller, or null.
    virtual IRKMusicTheme * GetCurrentTheme() = 0;
    virtual IRKMusicTheme * GetNextTheme()    = 0;
    // Changes at the next link of the playing sound; null ends the music
    // there. Repeats are harmless.
    virtual void PlayTheme(IRKMusicTheme * a_pTheme) = 0;
    // Ends playback at once.
    virtual void Stop() = 0;
    // Once per frame.
    virtual void                 Update()                              = 0;
    virtual void                 SetDevice(IRKMusicDevice * a_pDevice) = 0;
    virtual IRKMusicTrack *      GetTrack(const char * a_pcName)       = 0;
    virtual IRKMusicTheme *      GetTheme(const char * a_pcName)       = 0;
    virtual IRKMusicTransition * GetTransition(const char * a_pcName)  = 0;
    virtual void                 Start()                               = 0;

protected:
    ~IRKModuleMusic() = default;
};

// A new module with one reference for the caller, or null when the library
// is told to have no music (RKMusicTest_SetNoMusic).
extern "C" MUSIC_EXPORT IRKModuleMusic * RKMusic_QueryModule();

#endif
