#ifndef TS_FMODCONTROL_H_INCLUDED
#define TS_FMODCONTROL_H_INCLUDED

// The test side of the audio stand-in: the clock the mixer runs on, the
// driver figures a system reports, failures on demand, the sink the mix goes
// to and what it holds, and counters.
//
// The process-wide settings (FMODTest_Set*, FMODTest_FailNext*) are read by a
// system when it answers the matching call; FMODTest_Reset puts them back to
// the defaults: version 0x00042400, driver "Null audio device", caps 0,
// control-panel speaker mode 2 (stereo), no hardware channels, no forced
// failure, hardware sounds created as software, the null sink (or the WAV
// file named by KALDER_AUDIO_WAV when that variable is set at init).

#include "platform/fmod/ts_fmod.h"

// Where the mix goes.
enum
{
    FMODTEST_SINK_NULL   = 0, // counts frames
    FMODTEST_SINK_MEMORY = 1, // keeps the last N frames
    FMODTEST_SINK_WAV    = 2  // a float WAV file, written as "<path>.tmp" and renamed on release
};

// The calls a test can make fail once.
enum
{
    FMODTEST_FAIL_CREATESOUND = 0,
    FMODTEST_FAIL_INIT        = 1,
    FMODTEST_FAIL_PLAYSOUND   = 2
};

struct FMODTestCounters
{
    unsigned int updates;     // System::update calls that mixed
    unsigned int framesMixed; // frames written to the sink (low 32 bits)
    unsigned int callbacks;   // channel callbacks delivered
    unsigned int steals;      // channels taken from a playing sound
    unsigned int allocations; // blocks taken through the allocator
    unsigned int frees;       // blocks given back
    unsigned int bytesOutstanding;
    // Decoded PCM a system holds: the samples' PCM and the decode windows of
    // the channels that play a sound decoded while playing (a stream never
    // holds its whole PCM). The peak is the most held since the system was
    // made, taken when a sound is created or played.
    unsigned int decodedBytes;
    unsigned int decodedBytesPeak;
    // Seeks of the decoders of channels that decode while playing: a sound
    // played straight on takes none, each loop turn one.
    unsigned int decoderSeeks;
};

extern "C"
{
    FMOD_EXPORT void FMODTest_Reset();
    FMOD_EXPORT void FMODTest_SetVersion(unsigned int version);
    FMOD_EXPORT void FMODTest_SetDriverName(const char * name);
    FMOD_EXPORT void FMODTest_SetDriverCaps(FMOD_CAPS caps);
    FMOD_EXPORT void FMODTest_SetControlPanelSpeakerMode(FMOD_SPEAKERMODE mode);
    FMOD_EXPORT void FMODTest_SetHardwareChannels(int num2d, int num3d, int total);
    // A FMOD_HARDWARE sound answers FMOD_ERR_UNSUPPORTED while refused.
    FMOD_EXPORT void FMODTest_RefuseHardware(bool refuse);
    // The next call of that kind answers FMOD_ERR_TEST_FAILURE.
    FMOD_EXPORT void FMODTest_FailNext(int call);
    // The next init answers 57, whatever the speaker mode; each call adds
    // one more init that does (so a retry can be refused too).
    FMOD_EXPORT void FMODTest_ForceInitSpeakerModeError();
    // The sink of systems initialised from now on: memory keeps `frames`
    // frames, WAV writes to `path`.
    FMOD_EXPORT void FMODTest_SetSink(int sink, const char * path, unsigned int frames);

    // The clock: milliseconds from the callback, or, without one, the
    // system's own test clock that only FMODTest_Advance moves.
    FMOD_EXPORT FMOD_RESULT FMODTest_SetClock(FMOD::System * system, unsigned int (*clock)(void * user), void * user);
    FMOD_EXPORT FMOD_RESULT FMODTest_Advance(FMOD::System * system, unsigned int ms);
    // The last `frames` frames of a memory sink, interleaved by output
    // channel, oldest first (fewer when fewer were mixed; `*written` says).
    FMOD_EXPORT FMOD_RESULT FMODTest_ReadOutput(FMOD::System * system, float * dest, unsigned int frames,
                                                unsigned int * written);
    FMOD_EXPORT FMOD_RESULT FMODTest_GetCounters(FMOD::System * system, FMODTestCounters * counters);
    // Whether MPEG sounds decode in this build (libmpg123 found).
    FMOD_EXPORT bool FMODTest_CanDecodeMpeg();
    // Whether Ogg Vorbis sounds decode in this build (libvorbisfile found).
    FMOD_EXPORT bool FMODTest_CanDecodeOgg();
    // The allocator's process-wide counters (also without a system).
    FMOD_EXPORT void FMODTest_GetMemoryCounters(FMODTestCounters * counters);
}

#endif
