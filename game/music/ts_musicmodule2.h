#ifndef TS_MUSICMODULE2_H_INCLUDED
#define TS_MUSICMODULE2_H_INCLUDED

// gCMusicModule2: the game's situational music. At Initialize it binds the
// music sequencer, hands it a device over the engine's audio (its "Music"
// group), loads the library of location and transition documents and
// starts the sequencer; every frame it tells the sequencer which theme to
// play (the current location's day or night theme) and how dangerous the
// situation is (0 explore to 1 fight), faded at
// "/Engine/Audio/Music/SituationFadeSpeed" per second. Without a sequencer,
// device or location every operation does nothing. GetInstance finds a
// registered module of this class name (null while there is none).

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class IRKModuleMusic;
class eCAudioChannel;
class eCSoundResource2;
class gCMusicDevice2;
class gCMusicLocation2;

enum gEMusicLocationTheme : TSI32
{
    gEMusicLocationTheme_Day   = 0,
    gEMusicLocationTheme_Night = 1
};

class GAME_EXPORT gCMusicModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCMusicModule2, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 112;
    static constexpr TSU32 ms_u32ProcessingMask    = 0xFFFFFFFF;

public:
    // The registered music module; null while there is none.
    static gCMusicModule2 * GetInstance();
    // The instance's sequencer; null without one (the music documents build
    // nothing then).
    static IRKModuleMusic * GetSystem();

    gCMusicModule2();
    ~gCMusicModule2() override;

public:
    bEResult Initialize() override;
    bEResult Shutdown() override;
    void     Process() override;
    // The page "Music" (options, module, sequencer); null without device.
    eCStatistic * CreateStatistics() override;

public:
    // The location's theme of the day time at the situation; ignored while
    // the script lock is set or without device. An unknown location keeps
    // the current one.
    virtual void Request(bCString const & a_strLocation, gEMusicLocationTheme a_enuDayTime, TSF32 a_fSituation);
    // These ignore the script lock.
    void RequestLocation(bCString const & a_strLocation);
    void RequestDayTime(gEMusicLocationTheme a_enuDayTime);
    // Clamped to 0..1 (NaN counts as 0).
    void RequestSituation(TSF32 a_fSituation);

    void Lock(bool a_bLock) { m_bScriptLock = a_bLock; }
    bool IsLocked() const { return m_bScriptLock; }
    void EnableAutoUpdate(bool a_bEnable) { m_bAutoUpdate = a_bEnable; }
    bool IsAutoUpdateEnabled() const { return m_bAutoUpdate; }
    // The sequencer stops; the flags stay.
    void Stop();
    // The sequencer stops, auto-update goes off and the script lock on.
    void Halt();

    // An engine sound looped on the "Credits" group and cross-faded against
    // the music group in a second (the credits roll's play list). Ignored
    // while one runs or fades out, for an unknown sound or without a music
    // group. StopOverlay fades it out; then the music group's volume comes
    // back.
    void  StartOverlay(bCString const & a_strSound);
    void  StopOverlay();
    bool  IsOverlayPlaying() const { return m_bOverlayActive; }
    TSF32 GetOverlayLevel() const { return m_fOverlayLevel; }

    IRKModuleMusic *     GetSequencer() const { return m_pModule; }
    gCMusicDevice2 *     GetDevice() const { return m_pDevice; }
    gCMusicLocation2 *   GetLocation() const { return m_pLocation; }
    bCString const &     GetLocationName() const { return m_strLocationName; }
    gEMusicLocationTheme GetDayTime() const { return m_enuDayTime; }
    TSF32                GetRequestedSituation() const { return m_fRequestedSituation; }
    TSF32                GetCurrentSituation() const { return m_fCurrentSituation; }
    TSF32                GetSituationFadeSpeed() const { return m_fSituationFadeSpeed; }

protected:
    // Takes the sequencer (one reference) and the device the module then
    // owns, and starts as Initialize does from its fourth step on; a test
    // hands its own.
    void Attach(IRKModuleMusic * a_pModule, gCMusicDevice2 * a_pDevice);
    // One situation step of the frame time (seconds).
    void UpdateSituation(TSF32 a_fFrameSeconds);
    // One overlay step of the frame time (seconds).
    void UpdateOverlay(TSF32 a_fFrameSeconds);

private:
    void UpdateTheme();
    void AbortOverlay();
    void ReplaceLocation(gCMusicLocation2 * a_pLocation, bCString const & a_strName);
    void ReadFadeSpeed();
    // Stops the sequencer and lets go of location, documents, sequencer and
    // device.
    void ReleaseMusic();

private:
    eTOwnedProcessible<gCMusicModule2> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    gCMusicDevice2 *                   m_pDevice             = nullptr;
    IRKModuleMusic *                   m_pModule             = nullptr;
    bool                               m_bAutoUpdate         = false;
    bool                               m_bScriptLock         = false;
    TSF32                              m_fSituationFadeSpeed = 1.0f;
    TSF32                              m_fRequestedSituation = 0.0f;
    TSF32                              m_fCurrentSituation   = 0.0f;
    bCString                           m_strLocationName;
    gCMusicLocation2 *                 m_pLocation         = nullptr;
    gEMusicLocationTheme               m_enuDayTime        = gEMusicLocationTheme_Day;
    TSF32                              m_fOverlayFadeSpeed = 1.0f;
    TSF32                              m_fSavedMusicVolume = 1.0f;
    TSF32                              m_fOverlayTarget    = 0.0f;
    TSF32                              m_fOverlayLevel     = 0.0f;
    bool                               m_bOverlayActive    = false;
    eCSoundResource2 *                 m_pOverlaySound     = nullptr;
    eCAudioChannel *                   m_pOverlayChannel   = nullptr;
};

#endif
