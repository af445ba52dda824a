#ifndef TS_FMODINTERNAL_H_INCLUDED
#define TS_FMODINTERNAL_H_INCLUDED

// The inside of the audio stand-in, shared by its sources only.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/fmod/ts_fmod.h"
#include "platform/fmod/ts_fmodcontrol.h"

namespace fmodimpl
{
    // Every block goes through the memory callbacks when they are set.
    void * Allocate(std::size_t size);
    void   Release(void * block);

    template <class T> struct Allocator
    {
        using value_type = T;
        Allocator()      = default;
        template <class U> Allocator(const Allocator<U> &) {}
        T * allocate(std::size_t n)
        {
            void * p = Allocate(n * sizeof(T));
            if (!p)
                throw std::bad_alloc();
            return static_cast<T *>(p);
        }
        void                    deallocate(T * p, std::size_t) { Release(p); }
        template <class U> bool operator==(const Allocator<U> &) const { return true; }
    };
    template <class T> using Vec = std::vector<T, Allocator<T>>;

    template <class T, class... A> T * New(A &&... args)
    {
        void * p = Allocate(sizeof(T));
        return p ? new (p) T(static_cast<A &&>(args)...) : nullptr;
    }
    template <class T> void Delete(T * p)
    {
        if (p)
        {
            p->~T();
            Release(p);
        }
    }

    inline bool Finite(float v)
    {
        return std::isfinite(v);
    }
    inline bool Finite(const FMOD_VECTOR & v)
    {
        return Finite(v.x) && Finite(v.y) && Finite(v.z);
    }
    inline bool InRange(float v, float lo, float hi)
    {
        return Finite(v) && v >= lo && v <= hi;
    }

    struct SystemImpl;

    // setMode on a channel or sound: a loop bit replaces the other loop bits,
    // a roll-off bit the other roll-off bit, 2D or 3D the other; the rest is
    // kept.
    inline FMOD_MODE ApplyMode(FMOD_MODE current, FMOD_MODE mode)
    {
        const FMOD_MODE groups[] = {FMOD_LOOP_MASK, FMOD_ROLLOFF_MASK, FMOD_2D | FMOD_3D};
        for (FMOD_MODE g : groups)
            if (mode & g)
                current = (current & ~g) | (mode & g);
        return current;
    }

    // A decoder over encoded bytes in memory, giving float PCM frames,
    // interleaved. Seek is exact: the frames read after a seek are those a
    // read from the start would give at that place, so a sound decoded while
    // playing sounds the same, bit for bit, as the same sound decoded at
    // creation.
    struct Decoder
    {
        virtual ~Decoder() = default;
        // Up to `frames` frames from the current place; fewer only at the end.
        virtual std::size_t Read(float * dest, std::size_t frames) = 0;
        // The next frame Read gives; false when the decoder cannot go there.
        virtual bool Seek(std::uint64_t frame) = 0;
    };

    struct SoundImpl;

    // One decoder per format. With `describe`, the bytes are checked and the
    // sound's type, channels, rate, exact length (frames) and sync points are
    // filled in; without it the sound already holds them (a decoder for a
    // channel that plays it). `decoder` may be null when only the description
    // is wanted. Every decoder starts at frame 0.
    FMOD_RESULT OpenWav(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                        Decoder ** decoder);
    FMOD_RESULT OpenMpeg(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                         Decoder ** decoder);
    FMOD_RESULT OpenOgg(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                        Decoder ** decoder);
    // The format from the first bytes, then its decoder.
    FMOD_RESULT OpenSound(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                          Decoder ** decoder);

    // The frames of a sound that decodes while playing, for one channel: its
    // own decoder and a window of decoded frames around the play position.
    struct StreamState
    {
        static constexpr std::uint32_t kWindowFrames = 2048;
        Decoder *                      decoder       = nullptr;
        Vec<float>                     window;    // kWindowFrames frames
        std::uint64_t                  start = 0; // the window's first frame
        std::uint32_t                  count = 0; // frames in the window
        std::uint64_t                  next  = 0; // the decoder's next frame
        // The sound's first frame, kept once the window held it: a loop's last
        // frame blends with it without moving the window back to the top.
        float head[8]{};
        bool  haveHead = false;
        ~StreamState() { Delete(decoder); }
        // Makes the window hold `frame` (and, on the way back, the frames before
        // it); answers false when the decoder cannot give it.
        // `seeks` counts the decoder seeks it took.
        bool Hold(const SoundImpl & sound, std::uint64_t frame, bool backwards, unsigned int & seeks);
    };

    struct SyncPointImpl
    {
        unsigned int frame = 0;
        char         name[256]{};
    };

    struct SoundImpl : FMOD::Sound
    {
        SystemImpl *    system   = nullptr;
        FMOD_MODE       mode     = 0;
        FMOD_SOUND_TYPE type     = FMOD_SOUND_TYPE_WAV;
        int             channels = 1;
        int             rate     = 44100;
        Vec<float>      pcm; // interleaved, frames * channels; empty when decoded while playing
        // A sound decoded while playing (a stream or a compressed sample) keeps
        // its encoded bytes: `encoded` points into `encodedCopy`, or at the
        // caller's block with FMOD_OPENMEMORY_POINT.
        bool                  decodesWhilePlaying = false;
        Vec<unsigned char>    encodedCopy;
        const unsigned char * encoded           = nullptr;
        std::size_t           encodedSize       = 0;
        unsigned int          frames            = 0;
        float                 defFrequency      = 44100.0f;
        float                 defVolume         = 1.0f;
        float                 defPan            = 0.0f;
        int                   defPriority       = 128;
        float                 varFrequency      = 0.0f;
        float                 varVolume         = 0.0f;
        float                 varPan            = 0.0f;
        float                 minDistance       = 1.0f;
        float                 maxDistance       = 10000.0f;
        float                 coneInside        = 360.0f;
        float                 coneOutside       = 360.0f;
        float                 coneOutsideVolume = 1.0f;
        int                   loopCount         = -1;
        Vec<SyncPointImpl *>  syncPoints;
        void *                userData = nullptr;
        bool                  locked   = false;
        ~SoundImpl();
    };

    struct ChannelGroupImpl : FMOD::ChannelGroup
    {
        SystemImpl *       system = nullptr;
        ChannelGroupImpl * parent = nullptr;
        Vec<char>          name;
        float              volume = 1.0f;
        float              pitch  = 1.0f;
        bool               mute   = false;
        bool               master = false;
        float              EffectiveVolume() const;
        float              EffectivePitch() const;
    };

    struct ReverbImpl : FMOD::Reverb
    {
        SystemImpl *           system = nullptr;
        FMOD_REVERB_PROPERTIES properties{};
        bool                   active = true;
        FMOD_VECTOR            position{};
        float                  minDistance = 0.0f;
        float                  maxDistance = 0.0f;
    };

    struct ChannelSlot
    {
        std::uint32_t         generation = 1;
        bool                  inUse      = false;
        SoundImpl *           sound      = nullptr;
        ChannelGroupImpl *    group      = nullptr;
        FMOD_MODE             mode       = 0;
        bool                  paused     = false;
        bool                  mute       = false;
        float                 volume     = 1.0f;
        float                 frequency  = 44100.0f;
        float                 pan        = 0.0f;
        int                   priority   = 128;
        int                   loopCount  = -1;
        int                   loopsDone  = 0;
        std::uint64_t         startClock = 0;   // the mixer frame it may start at
        double                position   = 0.0; // in source frames
        int                   direction  = 1;   // -1 on the way back of a ping-pong loop
        FMOD_VECTOR           pos{};
        FMOD_VECTOR           vel{};
        float                 minDistance       = 1.0f;
        float                 maxDistance       = 10000.0f;
        float                 coneInside        = 360.0f;
        float                 coneOutside       = 360.0f;
        float                 coneOutsideVolume = 1.0f;
        FMOD_VECTOR           coneOrientation{0.0f, 0.0f, 1.0f};
        float                 occlusionDirect  = 0.0f;
        float                 occlusionReverb  = 0.0f;
        float                 spread           = 0.0f;
        float                 panLevel         = 1.0f;
        bool                  speakerLevelsSet = false;
        float                 speakerLevels[FMOD_SPEAKER_MAX][8]{};
        float                 lowpassState[8]{};
        bool                  lowpassInit = false;
        FMOD_CHANNEL_CALLBACK callback    = nullptr;
        void *                userData    = nullptr;
        float                 audibility  = 0.0f;
        StreamState *         stream      = nullptr; // a sound decoded while playing
    };

    struct Event
    {
        FMOD::Channel *       handle;
        FMOD_CHANNEL_CALLBACK callback;
        int                   type;
        int                   index;
    };

    struct SystemImpl : FMOD::System
    {
        std::uint32_t           serial          = 0;
        bool                    initialised     = false;
        FMOD_SPEAKERMODE        speakerMode     = FMOD_SPEAKERMODE_STEREO;
        unsigned int            dspBufferLength = 1024;
        int                     dspBufferCount  = 4;
        int                     rate            = 48000;
        FMOD_SOUND_FORMAT       format          = FMOD_SOUND_FORMAT_PCMFLOAT;
        FMOD_DSP_RESAMPLER      resampler       = FMOD_DSP_RESAMPLER_LINEAR;
        int                     outputChannels  = 2;
        FMOD_INITFLAGS          flags           = 0;
        float                   dopplerScale    = 1.0f;
        float                   distanceFactor  = 1.0f;
        float                   rolloffScale    = 1.0f;
        float                   maxWorldSize    = 0.0f;
        FMOD_VECTOR             listenerPos{};
        FMOD_VECTOR             listenerVel{};
        FMOD_VECTOR             listenerForward{0.0f, 0.0f, 1.0f};
        FMOD_VECTOR             listenerUp{0.0f, 1.0f, 0.0f};
        Vec<ChannelSlot>        channels;
        ChannelGroupImpl *      masterGroup = nullptr;
        Vec<ChannelGroupImpl *> groups;
        Vec<SoundImpl *>        sounds;
        Vec<ReverbImpl *>       reverbs;
        Vec<Event>              events;
        Vec<Event>              delivering;
        void *                  userData    = nullptr;
        std::uint32_t           randomState = 0x12345678u;

        // The clock.
        unsigned int (*clock)(void *) = nullptr;
        void *        clockUser       = nullptr;
        std::uint64_t testClockMs     = 0;
        std::uint64_t clockMs         = 0; // milliseconds since init
        std::uint32_t lastClockRead   = 0;
        std::uint64_t mixedFrames     = 0;

        // The sink.
        int           sink = FMODTEST_SINK_NULL;
        Vec<float>    ring; // memory sink: the last ringFrames frames
        std::uint64_t ringFrames = 0;
        Vec<char>     wavPath;
        Vec<char>     wavTempPath; // wavPath + ".tmp": written, then renamed on release
        int           wavFile      = -1;
        std::uint64_t wavDataBytes = 0;
        Vec<float>    block;

        FMODTestCounters counters{};
        std::uint64_t    decodedPeak = 0;
        float            cpuUpdate   = 0.0f;

        bool            Resolve(FMOD::Channel * handle, ChannelSlot ** slot);
        FMOD::Channel * Handle(int index) const;
        void            StopSlot(int index, bool notify);
        void            Mix(std::uint64_t frames);
        void            MixChannel(int index, float * out, std::uint64_t frames, std::uint64_t clockStart);
        void            Compute(ChannelSlot & c, float & gain, float & pan, float & pitch) const;
        void            SinkWrite(const float * data, std::uint64_t frames);
        void            SinkClose();
        float           Random();
        std::uint64_t   DecodedBytes() const;
        void            NoteDecoded();
        ~SystemImpl();
    };

    // Channel handles: serial (16 bits), generation (32 bits), index + 1 (16 bits).
    SystemImpl * FindSystem(std::uint32_t serial);

    bool CanDecodeMpeg();
    bool CanDecodeOgg();
} // namespace fmodimpl

#endif
