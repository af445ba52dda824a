#ifndef TS_FMOD_H_INCLUDED
#define TS_FMOD_H_INCLUDED

// The audio library the engine's audio system talks to: a system object that
// owns channels, channel groups, sounds and reverbs, mixed by a software mixer
// of our own. The mixer runs only inside System::update, on the caller's
// thread, and mixes the time its clock advanced since the previous update (the
// clock is injected: see ts_fmodcontrol.h). There are no threads.
//
// What a caller may rely on:
// - Every call answers a result code, FMOD_OK (0) for success. 57 means "the
//   speaker mode is not supported by the output"; the value 64 is never used,
//   so the engine can keep it for its own "invalid handle".
// - A Channel* is a handle, not an object: it carries a channel index and a
//   generation. Once the voice ends, is stopped or is stolen, the old handle
//   answers FMOD_ERR_INVALID_HANDLE; it never crashes.
// - End and sync-point callbacks are queued while mixing and delivered at the
//   end of update(), after the ended channel's handle has gone stale.
// - Samples (FMOD_CREATESAMPLE, or neither of the two below) are decoded to
//   float PCM when they are created. Streams (FMOD_CREATESTREAM) and
//   compressed samples (FMOD_CREATECOMPRESSEDSAMPLE) keep their encoded bytes
//   (with FMOD_OPENMEMORY_POINT the caller's block, which must then outlive
//   the sound; otherwise a copy) and decode while playing, each channel with
//   its own decoder and a window of decoded frames, never the whole PCM; they
//   sound exactly as the same sound decoded at creation, seeks, loops, sync
//   points and end included, and hold no PCM to lock. A stream plays on one
//   channel at a time: playing it again stops that channel (its end callback
//   comes) and starts the stream from the top.
// - Formats: WAV by our own reader, MPEG through libmpg123 and Ogg Vorbis
//   through libvorbisfile when the build found them. The length is exact in
//   every mode (a sound is decoded once at creation to count its frames).
// - Names are never opened as files: a sound comes from memory only
//   (FMOD_OPENMEMORY or FMOD_OPENMEMORY_POINT); a name answers
//   FMOD_ERR_FILE_NOTFOUND.
// - Every allocation goes through the memory callbacks of
//   FMOD_Memory_Initialize when they are set.

#include "fmod_export.h"

// ---- result codes --------------------------------------------------------------------
typedef int FMOD_RESULT;
enum
{
    FMOD_OK                     = 0,
    FMOD_ERR_BADCOMMAND         = 1,  // a call that this object cannot do (release of the master group)
    FMOD_ERR_CHANNEL_ALLOC      = 2,  // no free channel and none less important to steal
    FMOD_ERR_FILE_BAD           = 3,  // sound bytes that break the format's own sizes
    FMOD_ERR_FILE_NOTFOUND      = 4,  // a sound named by a file: names are never opened
    FMOD_ERR_FORMAT             = 5,  // a format this library cannot decode (XMA, bad fmt, no MPEG frame, bad Ogg)
    FMOD_ERR_INITIALIZED        = 6,  // a call that must come before init (or before any system)
    FMOD_ERR_UNINITIALIZED      = 7,  // a call that needs init first
    FMOD_ERR_INVALID_HANDLE     = 8,  // a stale or foreign channel, group, sound or reverb
    FMOD_ERR_INVALID_PARAM      = 9,  // NaN, infinity, out-of-range index, null output pointer
    FMOD_ERR_INVALID_POSITION   = 10, // a position beyond the sound's length
    FMOD_ERR_MEMORY             = 11, // an allocation callback answered null
    FMOD_ERR_NEEDS3D            = 12, // a 3D call on a 2D channel
    FMOD_ERR_UNSUPPORTED        = 13, // a request this stand-in does not serve (hardware when refused)
    FMOD_ERR_VERSION            = 14,
    FMOD_ERR_TEST_FAILURE       = 15, // a failure asked for by the test control
    FMOD_ERR_OUTPUT_SPEAKERMODE = 57  // the output cannot play the speaker mode
};

// ---- plain types ---------------------------------------------------------------------
typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_CAPS;
typedef unsigned int FMOD_TIMEUNIT;
typedef unsigned int FMOD_MEMORY_TYPE;
typedef int          FMOD_SPEAKERMODE;
typedef int          FMOD_SPEAKER;
typedef int          FMOD_OUTPUTTYPE;
typedef int          FMOD_SOUND_TYPE;
typedef int          FMOD_SOUND_FORMAT;
typedef int          FMOD_DSP_RESAMPLER;
typedef int          FMOD_CHANNELINDEX;
typedef int          FMOD_DELAYTYPE;
typedef int          FMOD_CHANNEL_CALLBACKTYPE;

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

struct FMOD_GUID
{
    unsigned int   Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char  Data4[8];
};

// Sound mode bits. The loop bits, the 3D bit, the roll-off bits and the two
// mode words the engine uses (0x494A: a looping 2D software sample from memory
// with accurate time; 0x100040CA: the same as a stream from a memory block the
// caller keeps) fix the values below.
enum : unsigned int
{
    FMOD_DEFAULT                = 0x00000000,
    FMOD_LOOP_OFF               = 0x00000001,
    FMOD_LOOP_NORMAL            = 0x00000002,
    FMOD_LOOP_BIDI              = 0x00000004,
    FMOD_2D                     = 0x00000008,
    FMOD_3D                     = 0x00000010,
    FMOD_HARDWARE               = 0x00000020,
    FMOD_SOFTWARE               = 0x00000040,
    FMOD_CREATESTREAM           = 0x00000080,
    FMOD_CREATESAMPLE           = 0x00000100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x00000200,
    FMOD_OPENMEMORY             = 0x00000800,
    FMOD_ACCURATETIME           = 0x00004000,
    FMOD_3D_LOGROLLOFF          = 0x00100000,
    FMOD_3D_LINEARROLLOFF       = 0x00200000,
    FMOD_OPENMEMORY_POINT       = 0x10000000,
    FMOD_LOOP_MASK              = 0x00000007,
    FMOD_ROLLOFF_MASK           = 0x00300000
};

// Init flags.
enum : unsigned int
{
    FMOD_INIT_NORMAL                = 0x00,
    FMOD_INIT_SOFTWARE_OCCLUSION    = 0x08,
    FMOD_INIT_SOFTWARE_HRTF_LOWPASS = 0x10, // occlusion also filters: a one-pole low-pass
    FMOD_INIT_ENABLE_PROFILE        = 0x20,
    FMOD_INIT_VOL0_BECOMES_VIRTUAL  = 0x80
};

// Driver capability bits.
enum : unsigned int
{
    FMOD_CAPS_NONE              = 0x0,
    FMOD_CAPS_HARDWARE          = 0x1,
    FMOD_CAPS_HARDWARE_EMULATED = 0x2
};

// Speaker modes 0-7. The outputs here play mono and stereo; init with another
// mode answers FMOD_ERR_OUTPUT_SPEAKERMODE (57).
enum
{
    FMOD_SPEAKERMODE_RAW      = 0,
    FMOD_SPEAKERMODE_MONO     = 1,
    FMOD_SPEAKERMODE_STEREO   = 2,
    FMOD_SPEAKERMODE_QUAD     = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1  = 5,
    FMOD_SPEAKERMODE_7POINT1  = 6,
    FMOD_SPEAKERMODE_PROLOGIC = 7,
    FMOD_SPEAKERMODE_MAX      = 8
};

// Speakers, the index of setSpeakerLevels (0 to 7).
enum
{
    FMOD_SPEAKER_FRONT_LEFT  = 0,
    FMOD_SPEAKER_FRONT_RIGHT = 1,
    FMOD_SPEAKER_MAX         = 8
};

// Output types: the null and memory sinks answer 4, the WAV writer 5.
enum
{
    FMOD_OUTPUTTYPE_NOSOUND_NRT   = 4,
    FMOD_OUTPUTTYPE_WAVWRITER_NRT = 5
};

// Sound types: MPEG 13 and XMA 22 as the engine knows them; WAV and Ogg have
// values of our own.
enum
{
    FMOD_SOUND_TYPE_UNKNOWN   = 0,
    FMOD_SOUND_TYPE_MPEG      = 13,
    FMOD_SOUND_TYPE_XMA       = 22,
    FMOD_SOUND_TYPE_WAV       = 100,
    FMOD_SOUND_TYPE_OGGVORBIS = 101
};

// Sample formats (5 is 32-bit float). A decoded sound holds float PCM, so it
// reports FMOD_SOUND_FORMAT_PCMFLOAT and 32 bits whatever its file held.
enum
{
    FMOD_SOUND_FORMAT_NONE     = 0,
    FMOD_SOUND_FORMAT_PCM8     = 1,
    FMOD_SOUND_FORMAT_PCM16    = 2,
    FMOD_SOUND_FORMAT_PCM24    = 3,
    FMOD_SOUND_FORMAT_PCM32    = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5
};

enum
{
    FMOD_DSP_RESAMPLER_NOINTERP = 0,
    FMOD_DSP_RESAMPLER_LINEAR   = 1
};

enum : unsigned int
{
    FMOD_TIMEUNIT_MS       = 0x1,
    FMOD_TIMEUNIT_PCM      = 0x2,
    FMOD_TIMEUNIT_PCMBYTES = 0x4
};

// playSound's channel index: any free channel, or the channel passed in.
enum
{
    FMOD_CHANNEL_FREE  = -1,
    FMOD_CHANNEL_REUSE = -2
};

// setDelay type 1: the start time on the mixer's sample clock (high and low
// words of the 64-bit frame count, see System::getDSPClock).
enum
{
    FMOD_DELAYTYPE_DSPCLOCK_START = 1
};

// Channel callback types: 0 at the end of the sound (data1 null), 1 when
// playback passes a sync point (data1 = the point's index).
enum
{
    FMOD_CHANNEL_CALLBACKTYPE_END       = 0,
    FMOD_CHANNEL_CALLBACKTYPE_SYNCPOINT = 1
};

// The memory types of the callbacks. The stand-in has one kind of memory:
// every allocation carries FMOD_MEMORY_NORMAL and goes to the callbacks
// whatever mask was given (the engine passes 0x00100000).
enum : unsigned int
{
    FMOD_MEMORY_NORMAL = 0x00000000,
    FMOD_MEMORY_ALL    = 0xFFFFFFFF
};

// The getWaveData limit.
enum
{
    FMOD_MAX_WAVEDATA = 16384
};

typedef void * (*FMOD_MEMORY_ALLOCCALLBACK)(unsigned int size, FMOD_MEMORY_TYPE type);
typedef void * (*FMOD_MEMORY_REALLOCCALLBACK)(void * ptr, unsigned int size, FMOD_MEMORY_TYPE type);
typedef void (*FMOD_MEMORY_FREECALLBACK)(void * ptr, FMOD_MEMORY_TYPE type);

// The extended information of createSound. `cbsize` is the size of this
// record as the caller knows it (at least the first two fields); `length` is
// the byte count of a sound in memory.
struct FMOD_CREATESOUNDEXINFO
{
    int          cbsize;
    unsigned int length;
    unsigned int fileoffset;
};

// Reverb properties, kept as state (no reverb is mixed).
struct FMOD_REVERB_PROPERTIES
{
    int          Instance;
    int          Environment;
    float        EnvSize;
    float        EnvDiffusion;
    int          Room;
    int          RoomHF;
    int          RoomLF;
    float        DecayTime;
    float        DecayHFRatio;
    float        DecayLFRatio;
    int          Reflections;
    float        ReflectionsDelay;
    float        ReflectionsPan[3];
    int          Reverb;
    float        ReverbDelay;
    float        ReverbPan[3];
    float        EchoTime;
    float        EchoDepth;
    float        ModulationTime;
    float        ModulationDepth;
    float        AirAbsorptionHF;
    float        HFReference;
    float        LFReference;
    float        RoomRolloffFactor;
    float        Diffusion;
    float        Density;
    unsigned int Flags;
};

namespace FMOD
{
    class System;
    class Channel;
    class ChannelGroup;
    class Sound;
    class Reverb;
    struct SyncPoint;
} // namespace FMOD

typedef FMOD::SyncPoint FMOD_SYNCPOINT;
typedef FMOD_RESULT (*FMOD_CHANNEL_CALLBACK)(FMOD::Channel * channel, FMOD_CHANNEL_CALLBACKTYPE type, void * data1,
                                             void * data2);

extern "C"
{
    // Installs the memory callbacks; before any system exists (else
    // FMOD_ERR_INITIALIZED). A pool is not supported: `poolmem` must be null.
    // All three callbacks null go back to the C library's allocator.
    FMOD_EXPORT FMOD_RESULT FMOD_Memory_Initialize(void * poolmem, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                                                   FMOD_MEMORY_REALLOCCALLBACK userrealloc,
                                                   FMOD_MEMORY_FREECALLBACK userfree, FMOD_MEMORY_TYPE memtypeflags);
    FMOD_EXPORT FMOD_RESULT FMOD_System_Create(FMOD::System ** system);
    // This library's own: the millisecond clock the system's mixer runs on
    // (the host's frame clock). update() mixes the time it advanced since the
    // previous update; it may wrap at 32 bits. Null goes back to the test
    // clock that only FMODTest_Advance moves (ts_fmodcontrol.h), which is
    // where a new system starts.
    FMOD_EXPORT FMOD_RESULT FMOD_System_SetClock(FMOD::System * system, unsigned int (*clock)(void * user),
                                                 void *         user);
}

namespace FMOD
{
    inline FMOD_RESULT System_Create(System ** system)
    {
        return FMOD_System_Create(system);
    }

    // The system: set-up before init, init, the 3D world, objects, update.
    class FMOD_EXPORT System
    {
    public:
        FMOD_RESULT release();

        FMOD_RESULT getVersion(unsigned int * version);
        FMOD_RESULT getNumDrivers(int * numdrivers);
        FMOD_RESULT getDriverInfo(int id, char * name, int namelen, FMOD_GUID * guid);
        FMOD_RESULT getDriverCaps(int id, FMOD_CAPS * caps, int * minfrequency, int * maxfrequency,
                                  FMOD_SPEAKERMODE * controlpanelspeakermode);
        FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE speakermode);
        FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE * speakermode);
        FMOD_RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
        FMOD_RESULT getDSPBufferSize(unsigned int * bufferlength, int * numbuffers);
        FMOD_RESULT setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                      int maxinputchannels, FMOD_DSP_RESAMPLER resamplemethod);
        FMOD_RESULT getSoftwareFormat(int * samplerate, FMOD_SOUND_FORMAT * format, int * numoutputchannels,
                                      int * maxinputchannels, FMOD_DSP_RESAMPLER * resamplemethod, int * bits);
        FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void * extradriverdata);
        FMOD_RESULT update();

        FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
        FMOD_RESULT get3DSettings(float * dopplerscale, float * distancefactor, float * rolloffscale);
        FMOD_RESULT setGeometrySettings(float maxworldsize);
        FMOD_RESULT getGeometrySettings(float * maxworldsize);
        FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR * pos, const FMOD_VECTOR * vel,
                                            const FMOD_VECTOR * forward, const FMOD_VECTOR * up);
        FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR * pos, FMOD_VECTOR * vel, FMOD_VECTOR * forward,
                                            FMOD_VECTOR * up);

        FMOD_RESULT createSound(const char * name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO * exinfo,
                                Sound ** sound);
        FMOD_RESULT createStream(const char * name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO * exinfo,
                                 Sound ** sound);
        FMOD_RESULT createChannelGroup(const char * name, ChannelGroup ** channelgroup);
        FMOD_RESULT getMasterChannelGroup(ChannelGroup ** channelgroup);
        FMOD_RESULT createReverb(Reverb ** reverb);
        FMOD_RESULT playSound(FMOD_CHANNELINDEX channelid, Sound * sound, bool paused, Channel ** channel);
        FMOD_RESULT getChannel(int channelid, Channel ** channel);

        FMOD_RESULT getChannelsPlaying(int * channels);
        FMOD_RESULT getSoftwareChannels(int * numsoftwarechannels);
        FMOD_RESULT getHardwareChannels(int * num2d, int * num3d, int * total);
        FMOD_RESULT getCPUUsage(float * dsp, float * stream, float * update, float * total);
        FMOD_RESULT getSoundRAM(int * currentalloced, int * maxalloced, int * total);
        FMOD_RESULT getOutput(FMOD_OUTPUTTYPE * output);
        FMOD_RESULT getOutputHandle(void ** handle);
        // The mixer's sample clock: frames mixed since init.
        FMOD_RESULT getDSPClock(unsigned int * hi, unsigned int * lo);

        FMOD_RESULT setUserData(void * userdata);
        FMOD_RESULT getUserData(void ** userdata);

    protected:
        System()  = default;
        ~System() = default;
    };

    // One voice. Only handles exist; see the header comment.
    class FMOD_EXPORT Channel
    {
    public:
        FMOD_RESULT getSystemObject(System ** system);
        FMOD_RESULT getIndex(int * index);
        FMOD_RESULT stop();
        FMOD_RESULT setPaused(bool paused);
        FMOD_RESULT getPaused(bool * paused);
        FMOD_RESULT setVolume(float volume);
        FMOD_RESULT getVolume(float * volume);
        FMOD_RESULT setFrequency(float frequency);
        FMOD_RESULT getFrequency(float * frequency);
        FMOD_RESULT setPan(float pan);
        FMOD_RESULT getPan(float * pan);
        FMOD_RESULT setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo);
        FMOD_RESULT getDelay(FMOD_DELAYTYPE delaytype, unsigned int * delayhi, unsigned int * delaylo);
        FMOD_RESULT setSpeakerLevels(FMOD_SPEAKER speaker, float * levels, int numlevels);
        FMOD_RESULT getSpeakerLevels(FMOD_SPEAKER speaker, float * levels, int numlevels);
        FMOD_RESULT setMute(bool mute);
        FMOD_RESULT getMute(bool * mute);
        FMOD_RESULT setPriority(int priority);
        FMOD_RESULT getPriority(int * priority);
        FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT postype);
        FMOD_RESULT getPosition(unsigned int * position, FMOD_TIMEUNIT postype);
        FMOD_RESULT setChannelGroup(ChannelGroup * channelgroup);
        FMOD_RESULT getChannelGroup(ChannelGroup ** channelgroup);
        FMOD_RESULT setCallback(FMOD_CHANNEL_CALLBACK callback);

        FMOD_RESULT set3DAttributes(const FMOD_VECTOR * pos, const FMOD_VECTOR * vel);
        FMOD_RESULT get3DAttributes(FMOD_VECTOR * pos, FMOD_VECTOR * vel);
        FMOD_RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
        FMOD_RESULT get3DMinMaxDistance(float * mindistance, float * maxdistance);
        FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
        FMOD_RESULT get3DConeSettings(float * insideconeangle, float * outsideconeangle, float * outsidevolume);
        FMOD_RESULT set3DConeOrientation(FMOD_VECTOR * orientation);
        FMOD_RESULT get3DConeOrientation(FMOD_VECTOR * orientation);
        FMOD_RESULT set3DOcclusion(float directocclusion, float reverbocclusion);
        FMOD_RESULT get3DOcclusion(float * directocclusion, float * reverbocclusion);
        FMOD_RESULT set3DSpread(float angle);
        FMOD_RESULT get3DSpread(float * angle);
        FMOD_RESULT set3DPanLevel(float level);
        FMOD_RESULT get3DPanLevel(float * level);

        FMOD_RESULT isPlaying(bool * isplaying);
        FMOD_RESULT isVirtual(bool * isvirtual);
        FMOD_RESULT getAudibility(float * audibility);
        FMOD_RESULT getCurrentSound(Sound ** sound);
        // The `numvalues` source frames before the play position of one source
        // channel (at most FMOD_MAX_WAVEDATA).
        FMOD_RESULT getWaveData(float * wavearray, int numvalues, int channeloffset);
        FMOD_RESULT setMode(FMOD_MODE mode);
        FMOD_RESULT getMode(FMOD_MODE * mode);
        FMOD_RESULT setLoopCount(int loopcount);
        FMOD_RESULT getLoopCount(int * loopcount);
        FMOD_RESULT setUserData(void * userdata);
        FMOD_RESULT getUserData(void ** userdata);

    protected:
        Channel()  = default;
        ~Channel() = default;
    };

    // A mixing group: volumes and pitches multiply, a mute anywhere above
    // silences, down the tree to the master group.
    class FMOD_EXPORT ChannelGroup
    {
    public:
        FMOD_RESULT release();
        FMOD_RESULT setVolume(float volume);
        FMOD_RESULT getVolume(float * volume);
        FMOD_RESULT setPitch(float pitch);
        FMOD_RESULT getPitch(float * pitch);
        FMOD_RESULT setMute(bool mute);
        FMOD_RESULT getMute(bool * mute);
        FMOD_RESULT addGroup(ChannelGroup * group);
        FMOD_RESULT getParentGroup(ChannelGroup ** group);
        FMOD_RESULT getName(char * name, int namelen);
        FMOD_RESULT getNumChannels(int * numchannels);

    protected:
        ChannelGroup()  = default;
        ~ChannelGroup() = default;
    };

    // A sound (decoded float PCM, or encoded bytes decoded while playing) with
    // its defaults and sync points.
    class FMOD_EXPORT Sound
    {
    public:
        FMOD_RESULT release();
        FMOD_RESULT getSystemObject(System ** system);
        FMOD_RESULT lock(unsigned int offset, unsigned int length, void ** ptr1, void ** ptr2, unsigned int * len1,
                         unsigned int * len2);
        FMOD_RESULT unlock(void * ptr1, void * ptr2, unsigned int len1, unsigned int len2);
        FMOD_RESULT setDefaults(float frequency, float volume, float pan, int priority);
        FMOD_RESULT getDefaults(float * frequency, float * volume, float * pan, int * priority);
        FMOD_RESULT setVariations(float frequencyvar, float volumevar, float panvar);
        FMOD_RESULT getVariations(float * frequencyvar, float * volumevar, float * panvar);
        FMOD_RESULT set3DMinMaxDistance(float min, float max);
        FMOD_RESULT get3DMinMaxDistance(float * min, float * max);
        FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
        FMOD_RESULT get3DConeSettings(float * insideconeangle, float * outsideconeangle, float * outsidevolume);
        FMOD_RESULT setLoopCount(int loopcount);
        FMOD_RESULT getLoopCount(int * loopcount);
        FMOD_RESULT setMode(FMOD_MODE mode);
        FMOD_RESULT getMode(FMOD_MODE * mode);
        FMOD_RESULT getLength(unsigned int * length, FMOD_TIMEUNIT lengthtype);
        FMOD_RESULT getFormat(FMOD_SOUND_TYPE * type, FMOD_SOUND_FORMAT * format, int * channels, int * bits);
        FMOD_RESULT getNumSyncPoints(int * numsyncpoints);
        FMOD_RESULT getSyncPoint(int index, FMOD_SYNCPOINT ** point);
        FMOD_RESULT getSyncPointInfo(FMOD_SYNCPOINT * point, char * name, int namelen, unsigned int * offset,
                                     FMOD_TIMEUNIT offsettype);
        FMOD_RESULT addSyncPoint(unsigned int offset, FMOD_TIMEUNIT offsettype, const char * name,
                                 FMOD_SYNCPOINT ** point);
        FMOD_RESULT deleteSyncPoint(FMOD_SYNCPOINT * point);
        FMOD_RESULT setUserData(void * userdata);
        FMOD_RESULT getUserData(void ** userdata);

    protected:
        Sound()  = default;
        ~Sound() = default;
    };

    // A reverb: its properties, switch and 3D sphere are kept and answered;
    // nothing is added to the mix.
    class FMOD_EXPORT Reverb
    {
    public:
        FMOD_RESULT release();
        FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES * properties);
        FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES * properties);
        FMOD_RESULT setActive(bool active);
        FMOD_RESULT getActive(bool * active);
        FMOD_RESULT set3DAttributes(const FMOD_VECTOR * position, float mindistance, float maxdistance);
        FMOD_RESULT get3DAttributes(FMOD_VECTOR * position, float * mindistance, float * maxdistance);

    protected:
        Reverb()  = default;
        ~Reverb() = default;
    };
} // namespace FMOD

#endif
