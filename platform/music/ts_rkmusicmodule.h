#ifndef TS_RKMUSICMODULE_H_INCLUDED
#define TS_RKMUSICMODULE_H_INCLUDED

// The sequencer's own classes behind the interfaces of ts_rkmusic.h.
//
// A module keeps every object it made by name (one reference each) until it
// goes. Playback: the theme asked for with PlayTheme starts when nothing
// plays; while one plays, the change waits for the next link of the playing
// explore sound (or its loop turn without one), then the new theme's
// transition overlay plays once, then the new theme. A theme's explore and
// fight tracks play looped side by side on the device's channel group; the
// fight track's weight moves towards 1 from situation 0.5 on (towards 0
// below) over the crossfade window, explore sounding at 1 - weight.

#include <map>
#include <string>
#include <vector>

#include "platform/music/ts_rkmusic.h"

namespace FMOD
{
    class Channel;
}

void g_RKMusicLog(std::string a_strLine);

// The index of a module's named objects by their current names: a renamed
// object is found under its new name, and its old name is free for a new
// object (documents build under a provisional name and rename afterwards).
class CRKMusicNameIndex
{
public:
    virtual void OnRename(IRKUnknown * a_pObject, std::string const & a_strOld, std::string const & a_strNew) = 0;

protected:
    ~CRKMusicNameIndex() = default;
};

class CRKMusicTrackLocal : public CRKUnknown, public IRKMusicTrack
{
public:
    CRKMusicNameIndex * m_pIndex = nullptr;

    bCString GetName() override;
    bCString GetSound() override;
    void     SetName(const char * a_pcName) override;
    void     SetSound(const char * a_pcName) override;

private:
    std::string m_strName;
    std::string m_strSound;
};

class CRKMusicThemeLocal : public CRKUnknown, public IRKMusicTheme
{
public:
    enum
    {
        ETrack_Count = 2
    };
    ~CRKMusicThemeLocal() override;

    CRKMusicNameIndex * m_pIndex = nullptr;

    bCString        GetName() override;
    void            SetName(const char * a_pcName) override;
    IRKMusicTrack * GetTrack(TSI32 a_iIndex) override;
    void            SetTrack(TSI32 a_iIndex, IRKMusicTrack * a_pTrack) override;
    TSI32           GetTransition() override;
    void            SetTransition(TSI32 a_iTransition) override;
    void            UpdateTracks() override;

    // Changes with every SetTrack and UpdateTracks.
    TSU32       GetGeneration() const { return m_u32Generation; }
    std::string GetTrackSound(TSI32 a_iIndex) const;

private:
    std::string     m_strName;
    IRKMusicTrack * m_arrTracks[ETrack_Count] = {nullptr, nullptr};
    TSI32           m_iTransition             = 0;
    TSU32           m_u32Generation           = 0;
};

class CRKMusicTransitionLocal : public CRKUnknown, public IRKMusicTransition
{
public:
    ~CRKMusicTransitionLocal() override;

    IRKMusicTrack * GetOverlayTrack() override;
    void            SetOverlayTrack(IRKMusicTrack * a_pTrack) override;

private:
    IRKMusicTrack * m_pOverlay = nullptr;
};

class CRKMusicModuleLocal : public CRKUnknown, public IRKModuleMusic, private CRKMusicNameIndex
{
public:
    ~CRKMusicModuleLocal() override;

    TSI64                GetGlobalTime() override;
    TSU32                GetThreshold() override;
    void                 SetSituation(TSF32 a_fSituation) override;
    IRKMusicTheme *      GetCurrentTheme() override;
    IRKMusicTheme *      GetNextTheme() override;
    void                 PlayTheme(IRKMusicTheme * a_pTheme) override;
    void                 Stop() override;
    void                 Update() override;
    void                 SetDevice(IRKMusicDevice * a_pDevice) override;
    IRKMusicTrack *      GetTrack(const char * a_pcName) override;
    IRKMusicTheme *      GetTheme(const char * a_pcName) override;
    IRKMusicTransition * GetTransition(const char * a_pcName) override;
    void                 Start() override;

private:
    enum EPhase
    {
        EPhase_Idle,
        EPhase_Playing,
        EPhase_Overlay
    };
    struct SVoice
    {
        IRKMusicSoundStream * pStream  = nullptr;
        FMOD::Channel *       pChannel = nullptr;
        void                  Drop();
    };

    void            StopAll();
    void            AdvanceTime(TSU32 & a_rDeltaMs);
    bool            RequestStream(SVoice & a_rVoice, std::string const & a_strSound);
    bool            PollVoice(SVoice & a_rVoice, bool a_bLoop, TSF32 a_fVolume);
    void            BeginTheme(IRKMusicTheme * a_pTheme);
    IRKMusicTrack * OverlayOf(IRKMusicTheme * a_pTheme);
    FMOD::Channel * LeadChannel() const;
    TSU32           PositionOfPlaying() const;
    TSU32           NextLinkOfPlaying();
    void            UpdatePlaying();
    void            UpdateOverlayPhase();
    void OnRename(IRKUnknown * a_pObject, std::string const & a_strOld, std::string const & a_strNew) override;

    IRKMusicDevice *                       m_pDevice        = nullptr;
    bool                                   m_bStarted       = false;
    bool                                   m_bClockKnown    = false;
    TSU64                                  m_u64LastFrames  = 0;
    TSI64                                  m_i64Time        = 0;
    TSU32                                  m_u32ThresholdMs = 1000;
    TSF32                                  m_fSituation     = 0.0f;
    TSF32                                  m_fFight         = 0.0f;
    EPhase                                 m_enuPhase       = EPhase_Idle;
    IRKMusicTheme *                        m_pCurrent       = nullptr;
    IRKMusicTheme *                        m_pTarget        = nullptr;
    TSU32                                  m_u32Generation  = 0;
    TSU32                                  m_u32WaitLinkMs  = 0;
    TSU32                                  m_u32LastPosMs   = 0;
    bool                                   m_bVoicesPlaying = false;
    SVoice                                 m_arrVoices[CRKMusicThemeLocal::ETrack_Count];
    SVoice                                 m_Overlay;
    std::map<std::string, IRKMusicTrack *> m_mapTracks;
    std::map<std::string, IRKMusicTheme *> m_mapThemes;
    std::map<std::string, std::size_t>     m_mapTransitionIndex;
    std::vector<IRKMusicTransition *>      m_arrTransitions;
    std::vector<std::string>               m_arrTransitionNames;
    // Objects renamed onto a name another object had; still held.
    std::vector<IRKUnknown *> m_arrShadowed;
};

#endif
