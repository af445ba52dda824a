// The weather states' loop sound plays on the audio channels: the audio
// objects sit above the environment, so they install the states' hooks.

#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/environment/ts_weatherstates.h"

namespace
{
    // The new channel passes to the caller of the hook; StopAndReleaseLoop is the counterpart that
    // gives a reference back.
    eCAudioChannel * CreateLoopChannel()
    {
        return new eCAudioChannel;
    }

    void LoopChannel(eCAudioChannel & a_Channel)
    {
        // The channel is held paused while loop mode, loop count and position change, and resumes
        // only once it has been set to 0 ms.
        a_Channel.Pause(TSTrue);
        a_Channel.SetLoopMode(2);
        a_Channel.SetLoopCount(-1);
        a_Channel.SetPosition(eEAudioTimeUnit_MS, 0);
        a_Channel.Pause(TSFalse);
    }

    void SetLoopVolume(eCAudioChannel & a_Channel, TSF32 a_fVolume)
    {
        a_Channel.SetVolume(a_fVolume);
    }

    void StopAndReleaseLoop(eCAudioChannel & a_Channel)
    {
        // Stopping comes first because the channel may be gone once its reference is released;
        // a_Channel must not be used after this function.
        a_Channel.Stop();
        a_Channel.ReleaseReference();
    }

    // The constructor of the global below installs the hooks during static initialisation, without
    // an explicit call. SetLoopSoundHooks therefore must not rely on globals of other source files
    // being constructed already.
    struct SWeatherLoopSoundRegistrar
    {
        SWeatherLoopSoundRegistrar()
        {
            eCWeatherStates::SLoopSoundHooks Hooks;
            Hooks.m_pfnCreateChannel  = &CreateLoopChannel;
            Hooks.m_pfnLoop           = &LoopChannel;
            Hooks.m_pfnSetVolume      = &SetLoopVolume;
            Hooks.m_pfnStopAndRelease = &StopAndReleaseLoop;
            eCWeatherStates::SetLoopSoundHooks(Hooks);
        }
    } const g_WeatherLoopSoundRegistrar;
} // namespace
