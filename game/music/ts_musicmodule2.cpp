/*
 * Feeds a music sequencer from the game's state: requests store a location, a day time and a
 * wanted situation, and Process hands them on each frame while auto-update is on. Initialize joins
 * the sequencer to a device through Attach; ReleaseMusic takes that apart again and, since it
 * clears what it releases, can run from both Shutdown and the destructor. Beside the sequencer
 * runs one overlay sound, held as a target and a level: StartOverlay and StopOverlay set the
 * target, UpdateOverlay moves the level and shifts volume between two channel groups, and
 * AbortOverlay ends it. A statistics page shows the same state through the public getters.
 */
#include "game/music/ts_musicmodule2.h"

#include <cmath>
#include <initializer_list>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/music/ts_musicdevice2.h"
#include "game/music/ts_musiclocation2.h"
#include "platform/music/ts_rkmusic.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCMusicModule2, eCEngineComponentBase)

namespace
{
    // Used when the configured speed is missing, negative or not finite. At 0.5 per second the
    // full way from 0 to 1 takes two seconds.
    constexpr TSF32 g_fMusicDefaultFadeSpeed = 0.5f;

    // Looked up anew at each use, never kept, and null without an audio module, so callers test
    // the result.
    eCAudioChannelGroup * MusicGroup(eEAudioChannelGroup a_enuGroup)
    {
        eCAudioModule * pAudio = eCAudioModule::GetInstance();
        return pAudio ? pAudio->GetChannelGroup(a_enuGroup) : nullptr;
    }

    TSF32 MusicClampSituation(TSF32 a_fValue)
    {
        // NaN fails both tests and lands on 0.
        return a_fValue >= 0.0f ? (a_fValue <= 1.0f ? a_fValue : 1.0f) : 0.0f;
    }
} // namespace

namespace
{
    constexpr TSU32 g_u32MusicStatTopic = 0xFFFFFF00;
    constexpr TSU32 g_u32MusicStatValue = 0xFFFFFFFF;
    constexpr TSU32 g_u32MusicStatPart  = 0xFFFF2222;

    // The lower bound of each band belongs to it: 0.24 is "explore", 0.25 is "danger", 0.75 is
    // "fight".
    char const * MusicSituationName(TSF32 a_fSituation)
    {
        if (a_fSituation < 0.25f)
            return "explore";
        return a_fSituation < 0.75f ? "danger" : "fight";
    }

    // Keeps a plain pointer to the module and uses it untested in Update, so the page must not be
    // updated after the module is gone.
    class eCStatisticMusicModule2 : public eCStatisticText
    {
    public:
        explicit eCStatisticMusicModule2(gCMusicModule2 * a_pModule)
            : eCStatisticText(bCString("Music")), m_pModule(a_pModule)
        {
        }

        void Update() override
        {
            RemoveAllItems();
            gCMusicModule2 & Module = *m_pModule;
            AddItem(bCString("Options:"), g_u32MusicStatTopic, 0);
            AddItem(bCString::GetFormattedString("Script-Lock: %s", Module.IsLocked() ? "on" : "off"),
                    g_u32MusicStatValue, 20);
            AddItem(bCString::GetFormattedString("Auto-Update: %s", Module.IsAutoUpdateEnabled() ? "on" : "off"),
                    g_u32MusicStatValue, 20);
            AddItem(bCString(), g_u32MusicStatTopic, 0);
            AddItem(bCString("Module:"), g_u32MusicStatTopic, 0);
            gCMusicLocation2 * pLocation = Module.GetLocation();
            AddItem(bCString("Location: ") + (pLocation ? pLocation->GetFileTitleA() : bCString("<empty>")),
                    g_u32MusicStatValue, 20);
            char const * pcDayTime = Module.GetDayTime() == gEMusicLocationTheme_Day     ? "Day"
                                     : Module.GetDayTime() == gEMusicLocationTheme_Night ? "Night"
                                                                                         : "<invalid>";
            AddItem(bCString("DayTime: ") + pcDayTime, g_u32MusicStatValue, 20);
            TSF32 const fSituation = Module.GetCurrentSituation();
            AddItem(bCString::GetFormattedString("Situation: %s [%4.2f]", MusicSituationName(fSituation),
                                                 static_cast<double>(fSituation)),
                    g_u32MusicStatValue, 20);
            AddItem(bCString(), g_u32MusicStatTopic, 0);
            AddItem(bCString("Sequencer:"), g_u32MusicStatTopic, 0);
            AddItem(bCString("Timing: "), g_u32MusicStatPart, 20);
            IRKModuleMusic * pSystem = Module.GetSequencer();
            TSI64 const      i64Time = pSystem ? pSystem->GetGlobalTime() : 0;
            // Each division gives the whole time in that unit and the remainder cuts off what the
            // next larger unit already shows: 3,725,250 ms reads 01:02:05.250. Hours wrap at 24,
            // so 26 hours show as 02.
            AddItem(bCString::GetFormattedString("Global Time: %02d:%02d:%02d.%03d",
                                                 static_cast<int>(i64Time / CRKTimeSpan::TicksPerHour % 24),
                                                 static_cast<int>(i64Time / CRKTimeSpan::TicksPerMinute % 60),
                                                 static_cast<int>(i64Time / CRKTimeSpan::TicksPerSecond % 60),
                                                 static_cast<int>(i64Time / CRKTimeSpan::TicksPerMillisecond % 1000)),
                    g_u32MusicStatValue, 40);
            // Milliseconds go through ticks to seconds, so a threshold of 1500 is shown as 1.50.
            TSI64 const i64Threshold = CRKTimeSpan::FromMilliseconds(pSystem ? pSystem->GetThreshold() : 0).GetTicks();
            AddItem(bCString::GetFormattedString("Threshold: %4.2f seconds",
                                                 static_cast<double>(i64Threshold) /
                                                     static_cast<double>(CRKTimeSpan::TicksPerSecond)),
                    g_u32MusicStatValue, 40);
            IRKMusicTheme * pCurrent = pSystem ? pSystem->GetCurrentTheme() : nullptr;
            IRKMusicTheme * pNext    = pSystem ? pSystem->GetNextTheme() : nullptr;
            AddTheme("Current Theme: ", pCurrent);
            // When the next theme is the current one, null is passed and the entry reads "---"
            // instead of listing the same theme twice. pNext itself stays set, because the loop
            // below still has to release it.
            AddTheme("Next Theme: ", pNext != pCurrent ? pNext : nullptr);
            for (IRKMusicTheme * pTheme : {pCurrent, pNext})
                if (pTheme)
                    pTheme->Release();
        }

    private:
        void AddTheme(char const * a_pcTitle, IRKMusicTheme * a_pTheme)
        {
            AddItem(bCString(a_pcTitle) + (a_pTheme ? a_pTheme->GetName() : bCString("---")), g_u32MusicStatPart, 20);
            char const * const arrKinds[2] = {"Explore Track: ", "Fight Track: "};
            for (TSI32 i = 0; i < 2; ++i)
            {
                // The track is released after its name and sound have gone into the line. A
                // missing theme and a missing track both end up as "---".
                IRKMusicTrack * pTrack = a_pTheme ? a_pTheme->GetTrack(i) : nullptr;
                bCString        strLine(arrKinds[i]);
                if (pTrack)
                {
                    strLine += bCString::GetFormattedString("%s [%s]", pTrack->GetName().GetText(),
                                                            pTrack->GetSound().GetText());
                    pTrack->Release();
                }
                else
                    strLine += "---";
                AddItem(strLine, g_u32MusicStatValue, 40);
            }
        }

        gCMusicModule2 * m_pModule;
    };
} // namespace

eCStatistic * gCMusicModule2::CreateStatistics()
{
    return m_pDevice ? new eCStatisticMusicModule2(this) : nullptr;
}

gCMusicModule2 * gCMusicModule2::GetInstance()
{
    return g_FindModule<gCMusicModule2>();
}

IRKModuleMusic * gCMusicModule2::GetSystem()
{
    gCMusicModule2 * pInstance = GetInstance();
    return pInstance ? pInstance->m_pModule : nullptr;
}

gCMusicModule2::gCMusicModule2()
{
    g_RegisterGameComponent(*this, "gCMusicModule2");
    m_Processor.SetOwner(this);
}

gCMusicModule2::~gCMusicModule2()
{
    // Unregistered first, so that the processor no longer calls Process while the music is being
    // taken down.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    ReleaseMusic();
}

// Missing music does not fail the start-up: without a sequencer or an audio system the result is
// still that of the base class. A second call finds m_pModule set and leaves the running sequencer
// as it is.
bEResult gCMusicModule2::Initialize()
{
    if (m_pModule)
        return eCEngineComponentBase::Initialize();
    IRKModuleMusic * pModule = RKMusic_QueryModule();
    if (!pModule)
        return eCEngineComponentBase::Initialize();
    eCAudioModule * pAudio  = eCAudioModule::GetInstance();
    eCAudioSystem * pSystem = pAudio ? pAudio->GetSystem() : nullptr;
    if (!pSystem || !pSystem->GetHandle())
    {
        // Kept, so that Stop and Update still reach it; released at shut-down.
        m_pModule = pModule;
        return eCEngineComponentBase::Initialize();
    }
    eCAudioChannelGroup * pGroup = pAudio->GetChannelGroup(eEAudioChannelGroup_Music);
    Attach(pModule, new gCMusicDevice2(pSystem->GetHandle(), pGroup ? pGroup->GetHandle() : nullptr));
    return eCEngineComponentBase::Initialize();
}

// The order matters. m_pModule is set first because music documents built during LoadLibrary ask
// GetSystem for the sequencer and would stay empty without it. The device is handed over and the
// library loaded before the sequencer starts, and auto-update goes on only after that.
void gCMusicModule2::Attach(IRKModuleMusic * a_pModule, gCMusicDevice2 * a_pDevice)
{
    m_pModule = a_pModule;
    m_pDevice = a_pDevice;
    m_pModule->SetDevice(m_pDevice);
    m_pDevice->LoadLibrary();
    m_pModule->Start();
    m_bAutoUpdate = true;
    ReadFadeSpeed();
}

void gCMusicModule2::ReadFadeSpeed()
{
    bCString const  strKey("/Engine/Audio/Music/SituationFadeSpeed");
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    TSF32           fSpeed = g_fMusicDefaultFadeSpeed;
    // A key that cannot be read is written back with the default to the global layer, so the
    // setting then exists in the configuration.
    if (!Config.GetValue<TSF32>(strKey, fSpeed, g_fMusicDefaultFadeSpeed))
        Config.SetValue<TSF32>(eECfgLayer_Global, strKey, g_fMusicDefaultFadeSpeed);
    // A negative or unreadable speed would fade backwards or never.
    m_fSituationFadeSpeed = std::isfinite(fSpeed) && fSpeed >= 0.0f ? fSpeed : g_fMusicDefaultFadeSpeed;
}

bEResult gCMusicModule2::Shutdown()
{
    ReleaseMusic();
    return eCEngineComponentBase::Shutdown();
}

// Works from the users down to what they use: the sequencer stops, the location and the device's
// documents go, then the sequencer is released, and the device is deleted last because the
// sequencer was given a pointer to it. Each pointer is tested and then cleared, so a second call
// finds nothing to do.
void gCMusicModule2::ReleaseMusic()
{
    // A running overlay ends while its channel group is still there.
    if (m_bOverlayActive)
        AbortOverlay();
    if (m_pModule)
        m_pModule->Stop();
    if (m_pLocation)
        m_pLocation->ReleaseReference();
    m_pLocation = nullptr;
    if (m_pDevice)
        m_pDevice->ClearDocuments();
    if (m_pModule)
        m_pModule->Release();
    m_pModule = nullptr;
    delete m_pDevice;
    m_pDevice     = nullptr;
    m_bAutoUpdate = false;
}

// Theme and situation are set before the sequencer's Update, so it works with this frame's values.
// The overlay and that Update run even with auto-update off; only the passing on of theme and
// situation stops.
void gCMusicModule2::Process()
{
    UpdateOverlay(eCTimer::GetInstance().GetFrameTimeInSeconds());
    if (m_bAutoUpdate)
    {
        UpdateTheme();
        UpdateSituation(eCTimer::GetInstance().GetFrameTimeInSeconds());
    }
    if (m_pModule)
        m_pModule->Update();
}

void gCMusicModule2::ReplaceLocation(gCMusicLocation2 * a_pLocation, bCString const & a_strName)
{
    // The new reference is taken before the old one is dropped: when the same location is
    // requested again, its count cannot reach zero in between. The caller must pass a location
    // that is not null.
    a_pLocation->AddReference();
    if (m_pLocation)
        m_pLocation->ReleaseReference();
    m_pLocation       = a_pLocation;
    m_strLocationName = a_strName;
}

void gCMusicModule2::Request(bCString const & a_strLocation, gEMusicLocationTheme a_enuDayTime, TSF32 a_fSituation)
{
    if (m_bScriptLock || !m_pDevice)
        return;
    if (gCMusicLocation2 * pLocation = m_pDevice->FindLocation(a_strLocation))
        ReplaceLocation(pLocation, a_strLocation);
    // Day time and situation are taken over even if the location was not found; they then apply to
    // the one still held.
    m_enuDayTime          = a_enuDayTime;
    m_fRequestedSituation = MusicClampSituation(a_fSituation);
    UpdateTheme();
    UpdateSituation(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

// Unlike Request, an unknown name changes nothing at all here.
void gCMusicModule2::RequestLocation(bCString const & a_strLocation)
{
    if (!m_pDevice)
        return;
    gCMusicLocation2 * pLocation = m_pDevice->FindLocation(a_strLocation);
    if (!pLocation)
        return;
    ReplaceLocation(pLocation, a_strLocation);
    UpdateTheme();
}

// The day time is stored even without a sequencer or location, and counts from the next theme
// update that has both.
void gCMusicModule2::RequestDayTime(gEMusicLocationTheme a_enuDayTime)
{
    m_enuDayTime = a_enuDayTime;
    UpdateTheme();
}

void gCMusicModule2::RequestSituation(TSF32 a_fSituation)
{
    m_fRequestedSituation = MusicClampSituation(a_fSituation);
    // Makes one step at once, not the whole way. With auto-update on, Process carries the fade on;
    // with it off, the value moves only with further requests.
    UpdateSituation(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

void gCMusicModule2::Stop()
{
    if (m_pModule)
        m_pModule->Stop();
}

// Stopping alone would not last: with auto-update on, the next Process would hand the theme to the
// sequencer again. The lock then keeps Request out, while RequestLocation and RequestDayTime still
// reach the sequencer.
void gCMusicModule2::Halt()
{
    Stop();
    m_bAutoUpdate = false;
    m_bScriptLock = true;
}

void gCMusicModule2::UpdateTheme()
{
    // GetTheme adds no reference, so there is nothing to release here. Called every frame under
    // auto-update, mostly with the theme already set.
    if (m_pModule && m_pLocation)
        m_pModule->PlayTheme(m_pLocation->GetTheme(m_enuDayTime));
}

// The step is not cut at the request: the value may pass it and then swing
// around it by less than one step, settling only on an exact landing or at
// 0 or 1.
void gCMusicModule2::UpdateSituation(TSF32 a_fFrameSeconds)
{
    if (!m_pModule)
        return;
    if (m_fRequestedSituation != m_fCurrentSituation)
    {
        // With a frame of 0.02 s and a speed of 0.5 the step is 0.01, so 0 to 1 takes about 100
        // frames.
        TSF32 const fStep = a_fFrameSeconds * m_fSituationFadeSpeed;
        if (m_fRequestedSituation > m_fCurrentSituation)
            m_fCurrentSituation += fStep;
        else
            m_fCurrentSituation -= fStep;
        m_fCurrentSituation = MusicClampSituation(m_fCurrentSituation);
    }
    m_pModule->SetSituation(m_fCurrentSituation);
}

// Only prepares the overlay; no channel is created here. UpdateOverlay starts the sound once its
// data is no longer pending.
void gCMusicModule2::StartOverlay(bCString const & a_strSound)
{
    if (m_bOverlayActive)
        return;
    eCSoundResource2 *    pSound = eCResource2::GetSound(a_strSound);
    eCAudioChannelGroup * pMusic = MusicGroup(eEAudioChannelGroup_Music);
    // The cache answers every name; a sound without a file does not exist.
    if (!pSound || !pSound->Exists() || !pMusic)
        return;
    // Read only while no overlay is active, a fade-out included. Otherwise a volume already faded
    // down would be saved and later restored as the normal one.
    pMusic->GetVolume(m_fSavedMusicVolume);
    m_fOverlayTarget = 1.0f;
    m_fOverlayLevel  = 0.0f;
    // No reference is taken, which is why UpdateOverlay asks IsAlive before it touches the sound.
    m_pOverlaySound  = pSound;
    m_bOverlayActive = true;
}

// The overlay stays active until UpdateOverlay has brought the level to 0. If it is stopped before
// its first step, level and target are both 0 and the next update ends it.
void gCMusicModule2::StopOverlay()
{
    if (m_bOverlayActive)
        m_fOverlayTarget = 0.0f;
}

void gCMusicModule2::UpdateOverlay(TSF32 a_fFrameSeconds)
{
    if (!m_bOverlayActive)
        return;
    eCAudioChannelGroup * pMusic   = MusicGroup(eEAudioChannelGroup_Music);
    eCAudioChannelGroup * pCredits = MusicGroup(eEAudioChannelGroup_Credits);
    // Without both groups the overlay waits as it is, neither fading nor ending.
    if (!pMusic || !pCredits)
        return;
    if (m_fOverlayTarget != m_fOverlayLevel)
    {
        TSF32 const fStep = a_fFrameSeconds * m_fOverlayFadeSpeed;
        m_fOverlayLevel += m_fOverlayTarget > m_fOverlayLevel ? fStep : -fStep;
        // The target is only ever 0 or 1, so the clamp makes a step that goes too far land exactly
        // on it. The equality tests above and below depend on that.
        m_fOverlayLevel = MusicClampSituation(m_fOverlayLevel);
        // A trace of the music stays audible under the overlay (a float's
        // 1/255).
        double const dMusic = (1.0 - static_cast<double>(m_fOverlayLevel)) * static_cast<double>(m_fSavedMusicVolume) +
                              static_cast<double>(1.0f / 255.0f);
        // With a saved volume of 0.8 and a level of 0.25 the music gets 0.75 * 0.8 + 0.004, about
        // 0.604; at level 1 only the 0.004 is left. AbortOverlay later puts back the saved value
        // without this addition.
        pMusic->SetVolume(static_cast<TSF32>(dMusic));
        pCredits->SetVolume(m_fOverlayLevel);
    }
    // The resource may have gone with its cache.
    if ((m_fOverlayTarget == 0.0f && m_fOverlayLevel == 0.0f) || !m_pOverlaySound ||
        !eCSoundResource2::IsAlive(m_pOverlaySound))
    {
        // Reached after a finished fade-out, or at once and without a fade when the sound is gone.
        AbortOverlay();
        return;
    }
    // Asked again each frame until the data has arrived. A channel that already exists means the
    // sound was started, so it is not started twice.
    if (m_pOverlaySound->RequestData(eEResourceLoadMode_Lazy) == eEResourceState_Pending || m_pOverlayChannel)
        return;
    // The module owns this channel until AbortOverlay deletes it.
    m_pOverlayChannel = new eCAudioChannel;
    m_pOverlaySound->Play2D(eEAudioChannelGroup_Credits, 1.0f, m_pOverlayChannel);
    // Held while the loop settings are made, so that the sound runs on with them in place.
    m_pOverlayChannel->Pause(TSTrue);
    m_pOverlayChannel->SetLoopMode(2);
    m_pOverlayChannel->SetLoopCount(-1);
    m_pOverlayChannel->Pause(TSFalse);
}

// To be called only while an overlay is active, as both callers make sure: otherwise
// m_fSavedMusicVolume is a default or a leftover from an earlier overlay and would overwrite the
// group's present volume. The state is reset even if a group is missing.
void gCMusicModule2::AbortOverlay()
{
    if (eCAudioChannelGroup * pMusic = MusicGroup(eEAudioChannelGroup_Music))
        pMusic->SetVolume(m_fSavedMusicVolume);
    if (eCAudioChannelGroup * pCredits = MusicGroup(eEAudioChannelGroup_Credits))
        pCredits->SetVolume(0.0f);
    m_bOverlayActive = false;
    m_pOverlaySound  = nullptr;
    if (m_pOverlayChannel)
    {
        m_pOverlayChannel->Stop();
        delete m_pOverlayChannel;
        m_pOverlayChannel = nullptr;
    }
}
