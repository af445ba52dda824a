// The system object, the memory callbacks, the process-wide test settings and
// the system's own calls (set-up, 3D world, object creation, figures).

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    namespace
    {
        // Null for both callbacks means malloc and free. They are set as a pair, so that a block
        // is always returned to the allocator it came from.
        FMOD_MEMORY_ALLOCCALLBACK g_Alloc = nullptr;
        FMOD_MEMORY_FREECALLBACK  g_Free  = nullptr;
        // Shared by all systems in the process. Only the allocation figures are kept here; the
        // other counters live in each system.
        FMODTestCounters          g_Memory{};

        // Blocks carry their size ahead of them, so the counters can say what is
        // outstanding (16 bytes keep the caller's block aligned).
        constexpr std::size_t kHeader = 16;

        // Shared by all systems and read at the moment of use, so a change reaches a live system
        // at its next query. The sink fields are the exception: init copies them into the system.
        struct Settings
        {
            unsigned int     version          = 0x00042400;
            char             driverName[256]  = "Null audio device";
            FMOD_CAPS        caps             = 0;
            FMOD_SPEAKERMODE controlPanelMode = FMOD_SPEAKERMODE_STEREO;
            int              hw2d = 0, hw3d = 0, hwTotal = 0;
            bool             refuseHardware = false;
            // One flag per call code, used up by TakeFailure.
            bool             failNext[3]    = {false, false, false};
            int              forceInit57    = 0; // inits still to answer 57
            int              sink           = FMODTEST_SINK_NULL;
            char             sinkPath[4096] = "";
            unsigned int     sinkFrames     = 0;
        };
        Settings g_Settings;

        // Live systems by serial; a handle names its system by serial so that a
        // handle that outlived its system is refused, not followed.
        constexpr std::uint32_t kMaxSystems            = 64;
        // A null entry is a free slot. The position has no meaning outside this table, as lookups
        // go by serial.
        SystemImpl *            g_Systems[kMaxSystems] = {};
        std::uint32_t           g_NextSerial           = 1;
        // Counts the occupied entries of g_Systems. FMOD_Memory_Initialize refuses to act while it
        // is not zero.
        std::uint32_t           g_LiveSystems          = 0;

        SystemImpl * Self(FMOD::System * s)
        {
            return static_cast<SystemImpl *>(s);
        }

        // Copies at most len - 1 characters and always terminates: with len 4, "Null audio device"
        // becomes "Nul". A null destination or a length of zero or less does nothing, which makes
        // the name optional in getDriverInfo.
        void CopyName(char * dest, int len, const char * src)
        {
            if (!dest || len <= 0)
                return;
            std::size_t n = std::strlen(src);
            if (n > static_cast<std::size_t>(len - 1))
                n = static_cast<std::size_t>(len - 1);
            std::memcpy(dest, src, n);
            dest[n] = 0;
        }
    } // namespace

    // Asks for 16 bytes more than wanted, writes the size at the front and returns the address
    // behind it: a request for 100 takes 116 and adds 100 to bytesOutstanding. A failed request
    // returns null and leaves the counters alone.
    void * Allocate(std::size_t size)
    {
        // The callback takes its size as an unsigned int, so the total including the header has to
        // fit in 32 bits; without this check the cast below could cut a huge request to a tiny
        // one.
        if (size > 0xFFFFFFFFu - kHeader)
            return nullptr;
        unsigned int total = static_cast<unsigned int>(size + kHeader);
        void *       raw   = g_Alloc ? g_Alloc(total, FMOD_MEMORY_NORMAL) : std::malloc(total);
        if (!raw)
            return nullptr;
        *static_cast<std::size_t *>(raw) = size;
        ++g_Memory.allocations;
        g_Memory.bytesOutstanding += static_cast<unsigned int>(size);
        return static_cast<char *>(raw) + kHeader;
    }

    // Accepts only blocks from Allocate, since it steps back over the header to find the real
    // start. Null is ignored.
    void Release(void * block)
    {
        if (!block)
            return;
        void * raw = static_cast<char *>(block) - kHeader;
        ++g_Memory.frees;
        // The size has to be read before the block is freed, because it is stored inside it.
        g_Memory.bytesOutstanding -= static_cast<unsigned int>(*static_cast<std::size_t *>(raw));
        if (g_Free)
            g_Free(raw, FMOD_MEMORY_NORMAL);
        else
            std::free(raw);
    }

    // The way to tell whether a system is still alive without touching it: only the systems listed
    // in g_Systems are looked at, and release takes a system off that list before deleting it.
    // Null means no live system has this serial.
    SystemImpl * FindSystem(std::uint32_t serial)
    {
        for (SystemImpl * s : g_Systems)
            if (s && s->serial == serial)
                return s;
        return nullptr;
    }

    // A linear congruential step, so the sequence is fully determined by the state the system
    // starts with. The low 8 bits, the weakest in such generators, are dropped; the remaining 24
    // fit a float exactly. 0 maps to -1, 8388608 to 0 and 16777215 to just under 1.
    float SystemImpl::Random()
    {
        randomState = randomState * 1664525u + 1013904223u;
        return static_cast<float>(randomState >> 8) / 8388608.0f - 1.0f; // -1 .. 1
    }

    // Answers true once per FMODTest_FailNext and clears the flag, so the following call of the
    // same kind goes through. The index is not checked here; callers pass one of the FMODTEST_FAIL
    // codes.
    bool TakeFailure(int call)
    {
        if (!g_Settings.failNext[call])
            return false;
        g_Settings.failNext[call] = false;
        return true;
    }
    bool RefuseHardware()
    {
        return g_Settings.refuseHardware;
    }

    // Sums the decoded samples held now: the full pcm of each sound plus the window of each
    // channel that is streaming. Encoded bytes are not counted.
    std::uint64_t SystemImpl::DecodedBytes() const
    {
        std::uint64_t bytes = 0;
        for (const SoundImpl * sound : sounds)
            bytes += sound->pcm.size() * sizeof(float);
        for (const ChannelSlot & c : channels)
            if (c.stream)
                bytes += c.stream->window.size() * sizeof(float);
        return bytes;
    }

    // The peak moves only when this is called, so it must be called after anything that adds
    // decoded data, as createSound does once the sound is listed.
    void SystemImpl::NoteDecoded()
    {
        std::uint64_t now = DecodedBytes();
        decodedPeak       = now > decodedPeak ? now : decodedPeak;
    }

    // The channels' streams go before the sounds, because they may still read encoded bytes that
    // the sounds own. The master group is not in the groups list and needs its own Delete. Every
    // Sound, ChannelGroup and Reverb pointer obtained from this system is invalid afterwards.
    SystemImpl::~SystemImpl()
    {
        for (ChannelSlot & c : channels)
            Delete(c.stream);
        for (SoundImpl * s : sounds)
            Delete(s);
        for (ChannelGroupImpl * g : groups)
            Delete(g);
        for (ReverbImpl * r : reverbs)
            Delete(r);
        Delete(masterGroup);
        SinkClose();
    }

    // Multiplies the volumes from this group up to the root: 0.5 inside a group at 0.8 under a
    // master at 1 gives 0.4. A muted group anywhere on the way makes the result 0. The loop ends
    // at a null parent and relies on addGroup keeping the chain free of cycles.
    float ChannelGroupImpl::EffectiveVolume() const
    {
        float v = 1.0f;
        for (const ChannelGroupImpl * g = this; g; g = g->parent)
            v *= g->mute ? 0.0f : g->volume;
        return v;
    }

    // The same walk for pitch: 2 inside a group at 0.5 gives 1. Muting plays no part.
    float ChannelGroupImpl::EffectivePitch() const
    {
        float p = 1.0f;
        for (const ChannelGroupImpl * g = this; g; g = g->parent)
            p *= g->pitch;
        return p;
    }
} // namespace fmodimpl

using namespace fmodimpl;

extern "C"
{
    // Replaces the allocator for the whole process, which is possible only before the first system
    // exists or after the last is gone. A fixed memory pool is not supported, and the realloc
    // callback and the memory types are ignored.
    FMOD_RESULT FMOD_Memory_Initialize(void * poolmem, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                                       FMOD_MEMORY_REALLOCCALLBACK, FMOD_MEMORY_FREECALLBACK userfree, FMOD_MEMORY_TYPE)
    {
        if (g_LiveSystems)
            return FMOD_ERR_INITIALIZED;
        if (poolmem || poollen)
            return FMOD_ERR_UNSUPPORTED;
        // Each negation turns a pointer into a bool, so this refuses one callback without the
        // other. Passing two nulls is valid and goes back to malloc and free.
        if (!useralloc != !userfree)
            return FMOD_ERR_INVALID_PARAM;
        // Blocks of the previous allocator must not reach the new one: only
        // while nothing is outstanding may the callbacks change.
        if (g_Memory.bytesOutstanding || g_Memory.allocations != g_Memory.frees)
            return FMOD_ERR_INITIALIZED;
        // The test above compares the counts as well as the bytes because a block of zero bytes
        // adds nothing to bytesOutstanding, yet still has to go back to the allocator it came
        // from.
        g_Alloc = useralloc;
        g_Free  = userfree;
        return FMOD_OK;
    }

    // Builds the system completely before entering it in the table, so no failure leaves a
    // half-made system to be found. On each failure *system stays null.
    FMOD_RESULT FMOD_System_Create(FMOD::System ** system)
    {
        if (!system)
            return FMOD_ERR_INVALID_PARAM;
        *system            = nullptr;
        std::uint32_t slot = 0;
        // Takes the first free slot, which may have belonged to a released system; that system's
        // serial is not taken over with the slot.
        while (slot < kMaxSystems && g_Systems[slot])
            ++slot;
        if (slot == kMaxSystems)
            return FMOD_ERR_MEMORY;
        SystemImpl * s = New<SystemImpl>();
        if (!s)
            return FMOD_ERR_MEMORY;
        // Serials are kept to 16 bits and 0 is never given out: when the counter reaches 65536 the
        // mask yields 0, and the second draw gives 1.
        s->serial = g_NextSerial++ & 0xFFFF;
        if (!s->serial)
            s->serial = g_NextSerial++ & 0xFFFF;
        s->masterGroup = New<ChannelGroupImpl>();
        if (!s->masterGroup)
        {
            // The system is not in the table or the live count yet, so deleting it is all the
            // undoing needed.
            Delete(s);
            return FMOD_ERR_MEMORY;
        }
        s->masterGroup->system = s;
        s->masterGroup->master = true;
        const char master[]    = "FMOD master group";
        // sizeof counts the terminator, so the stored name ends in a zero, as
        // ChannelGroup::getName expects.
        s->masterGroup->name.assign(master, master + sizeof master);
        g_Systems[slot] = s;
        ++g_LiveSystems;
        *system = s;
        return FMOD_OK;
    }

    // Restores the settings only. Live systems, the allocator and the memory counters are left as
    // they are, and a sink already opened by init stays in use.
    void FMODTest_Reset()
    {
        g_Settings = Settings();
    }
    void FMODTest_SetVersion(unsigned int version)
    {
        g_Settings.version = version;
    }
    void FMODTest_SetDriverName(const char * name)
    {
        // The name is copied, cut to 255 characters; null is stored as an empty name.
        CopyName(g_Settings.driverName, 256, name ? name : "");
    }
    void FMODTest_SetDriverCaps(FMOD_CAPS caps)
    {
        g_Settings.caps = caps;
    }
    void FMODTest_SetControlPanelSpeakerMode(FMOD_SPEAKERMODE mode)
    {
        g_Settings.controlPanelMode = mode;
    }
    // These figures are only reported by getHardwareChannels; they do not limit how many channels
    // can play.
    void FMODTest_SetHardwareChannels(int num2d, int num3d, int total)
    {
        g_Settings.hw2d    = num2d;
        g_Settings.hw3d    = num3d;
        g_Settings.hwTotal = total;
    }
    void FMODTest_RefuseHardware(bool refuse)
    {
        g_Settings.refuseHardware = refuse;
    }
    // Arms a single failure: calling it twice before the failure is taken still fails one call
    // only. Codes outside 0 to 2 are ignored, which keeps TakeFailure inside its array.
    void FMODTest_FailNext(int call)
    {
        if (call >= 0 && call < 3)
            g_Settings.failNext[call] = true;
    }
    // Unlike FMODTest_FailNext this one counts: two calls make the next two inits answer
    // FMOD_ERR_OUTPUT_SPEAKERMODE.
    void FMODTest_ForceInitSpeakerModeError()
    {
        ++g_Settings.forceInit57;
    }
    // Takes effect at the next init; systems already initialised keep their sink. A frame count of
    // 0 lets init choose the ring size.
    void FMODTest_SetSink(int sink, const char * path, unsigned int frames)
    {
        g_Settings.sink = sink;
        CopyName(g_Settings.sinkPath, sizeof g_Settings.sinkPath, path ? path : "");
        g_Settings.sinkFrames = frames;
    }

    FMOD_RESULT FMODTest_SetClock(FMOD::System * system, unsigned int (*clock)(void *), void * user)
    {
        return FMOD_System_SetClock(system, clock, user);
    }

    // Installs the clock that update reads, in milliseconds. A null clock switches the system back
    // to the test clock driven by FMODTest_Advance.
    FMOD_RESULT FMOD_System_SetClock(FMOD::System * system, unsigned int (*clock)(void *), void * user)
    {
        if (!system)
            return FMOD_ERR_INVALID_PARAM;
        SystemImpl * s = Self(system);
        // The test clock goes on from the time mixed so far, so a system
        // handed back to it neither jumps nor waits.
        s->testClockMs   = s->clockMs;
        s->clock         = clock;
        s->clockUser     = user;
        // Read at once, so only time after this point counts: a clock showing 5000 now and 5020 at
        // the next update moves the system on by 20 ms, not 5020.
        s->lastClockRead = clock ? clock(user) : 0;
        return FMOD_OK;
    }

    // Only moves the test clock; the sound for that time is mixed by the next update. While a
    // caller's clock is set, update does not look at this value.
    FMOD_RESULT FMODTest_Advance(FMOD::System * system, unsigned int ms)
    {
        if (!system)
            return FMOD_ERR_INVALID_PARAM;
        Self(system)->testClockMs += ms;
        return FMOD_OK;
    }

    // Copies the newest frames of the memory sink, oldest first, as interleaved samples. Asking
    // for more than is available gives what there is, with the number in written. Reading does not
    // consume anything, so a second call without an update in between returns the same frames.
    FMOD_RESULT FMODTest_ReadOutput(FMOD::System * system, float * dest, unsigned int frames, unsigned int * written)
    {
        if (!system || (!dest && frames))
            return FMOD_ERR_INVALID_PARAM;
        SystemImpl * s = Self(system);
        if (s->sink != FMODTEST_SINK_MEMORY)
            return FMOD_ERR_BADCOMMAND;
        // Until the ring has filled once, only mixedFrames of it hold sound; after that, all of it
        // does.
        std::uint64_t have = s->mixedFrames < s->ringFrames ? s->mixedFrames : s->ringFrames;
        std::uint64_t n    = frames < have ? frames : have;
        int           ch   = s->outputChannels;
        for (std::uint64_t i = 0; i < n; ++i)
        {
            // Frames are numbered from the start of the mix, and the remainder gives their place
            // in the ring. With 50000 frames mixed, a ring of 48000 and 100 wanted, frames 49900
            // to 49999 are read from places 1900 to 1999.
            std::uint64_t frame = s->mixedFrames - n + i;
            std::uint64_t at    = frame % s->ringFrames;
            for (int c = 0; c < ch; ++c)
                dest[i * ch + c] = s->ring[static_cast<std::size_t>(at * ch + c)];
        }
        if (written)
            *written = static_cast<unsigned int>(n);
        return FMOD_OK;
    }

    // Starts from the system's own counters and overwrites the memory figures with those of the
    // whole process, so allocations made by other systems show up as well.
    FMOD_RESULT FMODTest_GetCounters(FMOD::System * system, FMODTestCounters * counters)
    {
        if (!system || !counters)
            return FMOD_ERR_INVALID_PARAM;
        *counters                  = Self(system)->counters;
        std::uint64_t decoded      = Self(system)->DecodedBytes();
        // The sums are kept in 64 bits and held at the largest 32-bit value instead of wrapping to
        // a small one.
        counters->decodedBytes     = decoded > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(decoded);
        counters->decodedBytesPeak = Self(system)->decodedPeak > 0xFFFFFFFFu
                                         ? 0xFFFFFFFFu
                                         : static_cast<unsigned int>(Self(system)->decodedPeak);
        counters->allocations      = g_Memory.allocations;
        counters->frees            = g_Memory.frees;
        counters->bytesOutstanding = g_Memory.bytesOutstanding;
        return FMOD_OK;
    }

    bool FMODTest_CanDecodeMpeg()
    {
        return CanDecodeMpeg();
    }

    bool FMODTest_CanDecodeOgg()
    {
        return CanDecodeOgg();
    }

    // Needs no system, so it also works after the last one is released. Counters that belong to a
    // system are reported as zero.
    void FMODTest_GetMemoryCounters(FMODTestCounters * counters)
    {
        if (counters)
        {
            *counters                  = FMODTestCounters();
            counters->allocations      = g_Memory.allocations;
            counters->frees            = g_Memory.frees;
            counters->bytesOutstanding = g_Memory.bytesOutstanding;
        }
    }
}

namespace FMOD
{
    // The system leaves the table before it is deleted, so FindSystem no longer returns it while
    // its parts are being torn down. update also depends on this to notice that a callback
    // released the system.
    FMOD_RESULT System::release()
    {
        SystemImpl * s = Self(this);
        for (std::uint32_t i = 0; i < kMaxSystems; ++i)
            if (g_Systems[i] == s)
            {
                g_Systems[i] = nullptr;
                --g_LiveSystems;
            }
        Delete(s);
        return FMOD_OK;
    }

    FMOD_RESULT System::getVersion(unsigned int * version)
    {
        if (!version)
            return FMOD_ERR_INVALID_PARAM;
        *version = g_Settings.version;
        return FMOD_OK;
    }

    // There is exactly one driver, so the functions that take a driver id accept 0 and nothing
    // else.
    FMOD_RESULT System::getNumDrivers(int * numdrivers)
    {
        if (!numdrivers)
            return FMOD_ERR_INVALID_PARAM;
        *numdrivers = 1;
        return FMOD_OK;
    }

    FMOD_RESULT System::getDriverInfo(int id, char * name, int namelen, FMOD_GUID * guid)
    {
        if (id != 0)
            return FMOD_ERR_INVALID_PARAM;
        CopyName(name, namelen, g_Settings.driverName);
        if (guid)
            *guid = FMOD_GUID();
        return FMOD_OK;
    }

    // Each output is optional. The frequency limits are the same as the ones setSoftwareFormat
    // enforces.
    FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS * caps, int * minfrequency, int * maxfrequency,
                                      FMOD_SPEAKERMODE * controlpanelspeakermode)
    {
        if (id != 0)
            return FMOD_ERR_INVALID_PARAM;
        if (caps)
            *caps = g_Settings.caps;
        if (minfrequency)
            *minfrequency = 8000;
        if (maxfrequency)
            *maxfrequency = 192000;
        if (controlpanelspeakermode)
            *controlpanelspeakermode = g_Settings.controlPanelMode;
        return FMOD_OK;
    }

    // Has to come before init, which derives the channel count from it. Every mode in the
    // enumeration is stored, but init accepts only mono and stereo and answers the others with
    // FMOD_ERR_OUTPUT_SPEAKERMODE, after which the caller can choose another mode and try again.
    FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE speakermode)
    {
        SystemImpl * s = Self(this);
        if (speakermode < 0 || speakermode >= FMOD_SPEAKERMODE_MAX)
            return FMOD_ERR_INVALID_PARAM;
        if (s->initialised)
            return FMOD_ERR_INITIALIZED;
        s->speakerMode = speakermode;
        return FMOD_OK;
    }

    FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE * speakermode)
    {
        if (!speakermode)
            return FMOD_ERR_INVALID_PARAM;
        *speakermode = Self(this)->speakerMode;
        return FMOD_OK;
    }

    // Fixed once init has run, because init sizes the mixing block from bufferlength.
    FMOD_RESULT System::setDSPBufferSize(unsigned int bufferlength, int numbuffers)
    {
        SystemImpl * s = Self(this);
        if (s->initialised)
            return FMOD_ERR_INITIALIZED;
        if (bufferlength == 0 || bufferlength > 65536 || numbuffers < 1 || numbuffers > 64)
            return FMOD_ERR_INVALID_PARAM;
        s->dspBufferLength = bufferlength;
        s->dspBufferCount  = numbuffers;
        return FMOD_OK;
    }

    FMOD_RESULT System::getDSPBufferSize(unsigned int * bufferlength, int * numbuffers)
    {
        if (bufferlength)
            *bufferlength = Self(this)->dspBufferLength;
        if (numbuffers)
            *numbuffers = Self(this)->dspBufferCount;
        return FMOD_OK;
    }

    // Fixed once init has run. Nothing is stored unless every argument is acceptable, so a refused
    // call leaves the earlier format in place.
    FMOD_RESULT System::setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                          int maxinputchannels, FMOD_DSP_RESAMPLER resamplemethod)
    {
        SystemImpl * s = Self(this);
        if (s->initialised)
            return FMOD_ERR_INITIALIZED;
        if (samplerate < 8000 || samplerate > 192000 || numoutputchannels < 0 || numoutputchannels > 2 ||
            maxinputchannels < 0 || (format != FMOD_SOUND_FORMAT_PCMFLOAT && format != FMOD_SOUND_FORMAT_PCM16) ||
            (resamplemethod != FMOD_DSP_RESAMPLER_LINEAR && resamplemethod != FMOD_DSP_RESAMPLER_NOINTERP))
            return FMOD_ERR_INVALID_PARAM;
        s->rate      = samplerate;
        s->format    = format;
        s->resampler = resamplemethod;
        // 0 means no preference. Whatever is set here lasts until init, which sets the count from
        // the speaker mode.
        if (numoutputchannels)
            s->outputChannels = numoutputchannels;
        return FMOD_OK;
    }

    FMOD_RESULT System::getSoftwareFormat(int * samplerate, FMOD_SOUND_FORMAT * format, int * numoutputchannels,
                                          int * maxinputchannels, FMOD_DSP_RESAMPLER * resamplemethod, int * bits)
    {
        SystemImpl * s = Self(this);
        if (samplerate)
            *samplerate = s->rate;
        if (format)
            *format = s->format;
        if (numoutputchannels)
            *numoutputchannels = s->outputChannels;
        if (maxinputchannels)
            *maxinputchannels = 8;
        if (resamplemethod)
            *resamplemethod = s->resampler;
        if (bits)
            *bits = s->format == FMOD_SOUND_FORMAT_PCMFLOAT ? 32 : 16;
        return FMOD_OK;
    }

    // The checks and forced failures come first, then the buffers, then the sink. initialised is
    // set at the very end, so a system whose set-up failed still refuses createSound and update.
    FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS flags, void *)
    {
        SystemImpl * s = Self(this);
        if (s->initialised)
            return FMOD_ERR_INITIALIZED;
        if (maxchannels < 1 || maxchannels > 4093)
            return FMOD_ERR_INVALID_PARAM;
        if (TakeFailure(FMODTEST_FAIL_INIT))
            return FMOD_ERR_TEST_FAILURE;
        // Used up one per attempt and before anything is allocated, so a caller that retries meets
        // the same state as the first time.
        if (g_Settings.forceInit57 > 0)
        {
            --g_Settings.forceInit57;
            return FMOD_ERR_OUTPUT_SPEAKERMODE;
        }
        if (s->speakerMode != FMOD_SPEAKERMODE_MONO && s->speakerMode != FMOD_SPEAKERMODE_STEREO)
            return FMOD_ERR_OUTPUT_SPEAKERMODE;
        s->outputChannels = s->speakerMode == FMOD_SPEAKERMODE_MONO ? 1 : 2;
        try
        {
            // The number of slots is fixed here and is what getSoftwareChannels reports. The block
            // holds one DSP buffer of interleaved samples: 1024 frames in stereo need 2048
            // entries.
            s->channels.resize(static_cast<std::size_t>(maxchannels));
            s->events.reserve(static_cast<std::size_t>(maxchannels) * 2);
            s->block.resize(static_cast<std::size_t>(s->dspBufferLength) * s->outputChannels);
        }
        catch (const std::bad_alloc &)
        {
            return FMOD_ERR_MEMORY;
        }
        // Each slot gets a group from the start; ChannelGroup::release keeps this up by sending
        // slots back to the master.
        for (ChannelSlot & c : s->channels)
            c.group = s->masterGroup;

        s->sink           = g_Settings.sink;
        const char * path = g_Settings.sinkPath;
        const char * env  = std::getenv("KALDER_AUDIO_WAV");
        // The environment variable applies only when no other sink was chosen through the
        // settings, so a memory or WAV sink set by a test is not overridden. An empty variable
        // counts as unset.
        if (s->sink == FMODTEST_SINK_NULL && env && *env)
        {
            s->sink = FMODTEST_SINK_WAV;
            path    = env;
        }
        if (s->sink == FMODTEST_SINK_MEMORY)
        {
            // Without a size the ring holds 48000 frames, one second at 48 kHz. It is never zero,
            // which matters because ReadOutput takes a remainder by it.
            s->ringFrames = g_Settings.sinkFrames ? g_Settings.sinkFrames : 48000;
            try
            {
                s->ring.assign(static_cast<std::size_t>(s->ringFrames * s->outputChannels), 0.0f);
            }
            catch (const std::bad_alloc &)
            {
                return FMOD_ERR_MEMORY;
            }
        }
        else if (s->sink == FMODTEST_SINK_WAV)
        {
            std::size_t n = std::strlen(path);
            if (!n)
                return FMOD_ERR_INVALID_PARAM;
            // Both paths are stored with their terminator, as open needs C strings. The temporary
            // path is the real one without its terminator, followed by the suffix with its own:
            // "out.wav" gives "out.wav.tmp". Leaving the first terminator in would cut the name
            // short and open the final file instead.
            s->wavPath.assign(path, path + n + 1);
            s->wavTempPath.assign(s->wavPath.begin(), s->wavPath.end() - 1);
            const char suffix[] = ".tmp";
            s->wavTempPath.insert(s->wavTempPath.end(), suffix, suffix + sizeof suffix);
            // O_TRUNC empties a temporary file left from an earlier run, so the header starts at
            // the beginning of an empty file.
            s->wavFile = ::open(s->wavTempPath.data(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (s->wavFile < 0)
                return FMOD_ERR_FILE_NOTFOUND;
            // The header is written with zero sizes and mended on release.
            s->SinkWrite(nullptr, 0);
        }
        else
            s->sink = FMODTEST_SINK_NULL;

        s->flags       = flags;
        s->initialised = true;
        // Time starts at zero here. The caller's clock is read again so that the time between
        // setting it and init is not mixed as a long stretch at the first update.
        s->clockMs     = 0;
        if (s->clock)
            s->lastClockRead = s->clock(s->clockUser);
        return FMOD_OK;
    }

    // The distance factor must be above zero, while the Doppler and rolloff scales may be 0, which
    // switches those effects off. All three are checked before any is stored.
    FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale)
    {
        if (!Finite(dopplerscale) || !Finite(distancefactor) || !Finite(rolloffscale) || dopplerscale < 0.0f ||
            distancefactor <= 0.0f || rolloffscale < 0.0f)
            return FMOD_ERR_INVALID_PARAM;
        SystemImpl * s    = Self(this);
        s->dopplerScale   = dopplerscale;
        s->distanceFactor = distancefactor;
        s->rolloffScale   = rolloffscale;
        return FMOD_OK;
    }

    FMOD_RESULT System::get3DSettings(float * dopplerscale, float * distancefactor, float * rolloffscale)
    {
        SystemImpl * s = Self(this);
        if (dopplerscale)
            *dopplerscale = s->dopplerScale;
        if (distancefactor)
            *distancefactor = s->distanceFactor;
        if (rolloffscale)
            *rolloffscale = s->rolloffScale;
        return FMOD_OK;
    }

    FMOD_RESULT System::setGeometrySettings(float maxworldsize)
    {
        if (!Finite(maxworldsize) || maxworldsize < 0.0f)
            return FMOD_ERR_INVALID_PARAM;
        Self(this)->maxWorldSize = maxworldsize;
        return FMOD_OK;
    }

    FMOD_RESULT System::getGeometrySettings(float * maxworldsize)
    {
        if (!maxworldsize)
            return FMOD_ERR_INVALID_PARAM;
        *maxworldsize = Self(this)->maxWorldSize;
        return FMOD_OK;
    }

    // There is a single listener, number 0. A null vector leaves that attribute as it was, and all
    // vectors given are checked before the first is stored, so a bad one cannot leave a
    // half-updated listener.
    FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR * pos, const FMOD_VECTOR * vel,
                                                const FMOD_VECTOR * forward, const FMOD_VECTOR * up)
    {
        if (listener != 0)
            return FMOD_ERR_INVALID_PARAM;
        if ((pos && !Finite(*pos)) || (vel && !Finite(*vel)) || (forward && !Finite(*forward)) || (up && !Finite(*up)))
            return FMOD_ERR_INVALID_PARAM;
        SystemImpl * s = Self(this);
        if (pos)
            s->listenerPos = *pos;
        if (vel)
            s->listenerVel = *vel;
        if (forward)
            s->listenerForward = *forward;
        if (up)
            s->listenerUp = *up;
        return FMOD_OK;
    }

    FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR * pos, FMOD_VECTOR * vel,
                                                FMOD_VECTOR * forward, FMOD_VECTOR * up)
    {
        if (listener != 0)
            return FMOD_ERR_INVALID_PARAM;
        SystemImpl * s = Self(this);
        if (pos)
            *pos = s->listenerPos;
        if (vel)
            *vel = s->listenerVel;
        if (forward)
            *forward = s->listenerForward;
        if (up)
            *up = s->listenerUp;
        return FMOD_OK;
    }

    // New groups hang below the master, so its volume, pitch and mute apply to them until addGroup
    // moves them, and also afterwards, since every chain leads up to it.
    FMOD_RESULT System::createChannelGroup(const char * name, ChannelGroup ** channelgroup)
    {
        if (!channelgroup)
            return FMOD_ERR_INVALID_PARAM;
        *channelgroup        = nullptr;
        SystemImpl *       s = Self(this);
        ChannelGroupImpl * g = New<ChannelGroupImpl>();
        if (!g)
            return FMOD_ERR_MEMORY;
        g->system         = s;
        g->parent         = s->masterGroup;
        const char * text = name ? name : "";
        // The extra 1 takes the terminator along; a null name is stored as an empty string.
        g->name.assign(text, text + std::strlen(text) + 1);
        s->groups.push_back(g);
        *channelgroup = g;
        return FMOD_OK;
    }

    FMOD_RESULT System::getMasterChannelGroup(ChannelGroup ** channelgroup)
    {
        if (!channelgroup)
            return FMOD_ERR_INVALID_PARAM;
        *channelgroup = Self(this)->masterGroup;
        return FMOD_OK;
    }

    // The system lists the reverb and deletes it in its destructor unless Reverb::release has
    // taken it off the list before.
    FMOD_RESULT System::createReverb(Reverb ** reverb)
    {
        if (!reverb)
            return FMOD_ERR_INVALID_PARAM;
        ReverbImpl * r = New<ReverbImpl>();
        if (!r)
            return FMOD_ERR_MEMORY;
        r->system = Self(this);
        Self(this)->reverbs.push_back(r);
        *reverb = r;
        return FMOD_OK;
    }

    // Before init there are no slots, so every id is refused. The caller receives what Handle
    // makes for the slot, not the slot's address.
    FMOD_RESULT System::getChannel(int channelid, Channel ** channel)
    {
        SystemImpl * s = Self(this);
        if (!channel)
            return FMOD_ERR_INVALID_PARAM;
        *channel = nullptr;
        if (channelid < 0 || channelid >= static_cast<int>(s->channels.size()))
            return FMOD_ERR_INVALID_PARAM;
        *channel = s->Handle(channelid);
        return FMOD_OK;
    }

    // Counts the slots in use over all groups, whereas ChannelGroup::getNumChannels counts those
    // of one group.
    FMOD_RESULT System::getChannelsPlaying(int * channels)
    {
        if (!channels)
            return FMOD_ERR_INVALID_PARAM;
        int n = 0;
        for (const ChannelSlot & c : Self(this)->channels)
            n += c.inUse ? 1 : 0;
        *channels = n;
        return FMOD_OK;
    }

    FMOD_RESULT System::getSoftwareChannels(int * numsoftwarechannels)
    {
        if (!numsoftwarechannels)
            return FMOD_ERR_INVALID_PARAM;
        *numsoftwarechannels = static_cast<int>(Self(this)->channels.size());
        return FMOD_OK;
    }

    FMOD_RESULT System::getHardwareChannels(int * num2d, int * num3d, int * total)
    {
        if (num2d)
            *num2d = g_Settings.hw2d;
        if (num3d)
            *num3d = g_Settings.hw3d;
        if (total)
            *total = g_Settings.hwTotal;
        return FMOD_OK;
    }

    FMOD_RESULT System::getCPUUsage(float * dsp, float * stream, float * update, float * total)
    {
        // Measured with a caller's clock; a system on its test clock is
        // deterministic and reports 0.
        SystemImpl * s        = Self(this);
        // cpuUpdate is worked out by update. Mixing is the only work measured, so dsp and total
        // carry the same figure.
        float        measured = s->clock ? s->cpuUpdate : 0.0f;
        if (dsp)
            *dsp = measured;
        if (stream)
            *stream = 0.0f;
        if (update)
            *update = 0.0f;
        if (total)
            *total = measured;
        return FMOD_OK;
    }

    // Counts the pcm of the sounds only, without the stream windows that DecodedBytes includes.
    // The sum is held at the largest int instead of turning negative.
    FMOD_RESULT System::getSoundRAM(int * currentalloced, int * maxalloced, int * total)
    {
        std::uint64_t bytes = 0;
        for (const SoundImpl * sound : Self(this)->sounds)
            bytes += sound->pcm.size() * sizeof(float);
        int value = bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bytes);
        if (currentalloced)
            *currentalloced = value;
        if (maxalloced)
            *maxalloced = value;
        if (total)
            *total = value;
        return FMOD_OK;
    }

    // The memory sink is reported as no sound, just like the null sink; only the WAV sink has a
    // type of its own.
    FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE * output)
    {
        if (!output)
            return FMOD_ERR_INVALID_PARAM;
        *output = Self(this)->sink == FMODTEST_SINK_WAV ? FMOD_OUTPUTTYPE_WAVWRITER_NRT : FMOD_OUTPUTTYPE_NOSOUND_NRT;
        return FMOD_OK;
    }

    FMOD_RESULT System::getOutputHandle(void ** handle)
    {
        if (!handle)
            return FMOD_ERR_INVALID_PARAM;
        *handle = nullptr; // no device: video plays without sound
        return FMOD_OK;
    }

    // Splits the 64-bit count of mixed frames into two halves: 4294967301 frames give hi 1 and lo
    // 5. The clock stands still between updates, as only mixing moves it.
    FMOD_RESULT System::getDSPClock(unsigned int * hi, unsigned int * lo)
    {
        std::uint64_t clock = Self(this)->mixedFrames;
        if (hi)
            *hi = static_cast<unsigned int>(clock >> 32);
        if (lo)
            *lo = static_cast<unsigned int>(clock);
        return FMOD_OK;
    }

    FMOD_RESULT System::setUserData(void * userdata)
    {
        Self(this)->userData = userdata;
        return FMOD_OK;
    }

    FMOD_RESULT System::getUserData(void ** userdata)
    {
        if (!userdata)
            return FMOD_ERR_INVALID_PARAM;
        *userdata = Self(this)->userData;
        return FMOD_OK;
    }

    // Reads the clock, mixes the frames that have become due, then delivers the queued callbacks.
    // Delivery does not depend on the mix, so events queued since the last update go out even when
    // no time has passed.
    FMOD_RESULT System::update()
    {
        SystemImpl * s = Self(this);
        if (!s->initialised)
            return FMOD_ERR_UNINITIALIZED;
        auto start = std::chrono::steady_clock::now();
        if (s->clock)
        {
            unsigned int now   = s->clock(s->clockUser);
            // From 0xFFFFFFF0 to 0x10, for example, the difference comes out as 32 ms.
            unsigned int delta = now - s->lastClockRead; // unsigned: a wrapped clock still counts forward
            // A clock that went back (the host replaced or reset its clock)
            // reads as a step of more than 24 days: nothing passed, and the
            // mix goes on from the new reading instead of mixing billions of
            // frames.
            if (delta > 0x80000000u)
                delta = 0;
            s->clockMs += delta;
            s->lastClockRead = now;
        }
        else
            s->clockMs = s->testClockMs;
        // The target is taken from the total time, not from this step, so rounding does not add
        // up. At 44100 Hz ten steps of 1 ms reach 441 frames; converting each step by itself would
        // give 44 a time and only 440.
        std::uint64_t target = s->clockMs * static_cast<std::uint64_t>(s->rate) / 1000;
        // Tested before subtracting because both counts are unsigned: a target behind the mix
        // would otherwise turn into an enormous number of frames.
        std::uint64_t frames = target > s->mixedFrames ? target - s->mixedFrames : 0;
        if (frames)
        {
            s->Mix(frames);
            ++s->counters.updates;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Mixing time as a percentage of the playing time it produced: 480 frames at 48000 Hz last
        // 10 ms, so 0.5 ms of work gives 5. Without frames it is set to 0, which avoids a division
        // by zero.
        s->cpuUpdate   = frames ? static_cast<float>(100.0 * seconds * s->rate / static_cast<double>(frames)) : 0.0f;
        // Callbacks last: a callback may play, stop or release what it likes
        // (new callbacks wait for the next update).
        s->delivering.clear();
        // The swap takes the whole queue and leaves events empty, so anything a callback queues
        // lands in a list this loop is not walking.
        s->delivering.swap(s->events);
        // Copied to a local because the system itself may be gone when the value is needed after a
        // callback.
        std::uint32_t serial = s->serial;
        for (std::size_t i = 0; i < s->delivering.size(); ++i)
        {
            // Taken by value, as a callback that releases the system also destroys the list this
            // entry sits in.
            Event e = s->delivering[i];
            ++s->counters.callbacks;
            // The index travels as a number inside the pointer argument; the receiver must convert
            // it back and not follow it.
            e.callback(e.handle, e.type, reinterpret_cast<void *>(static_cast<std::intptr_t>(e.index)), nullptr);
            // Looks the system up by serial instead of reading s, which may already be freed.
            // Comparing the result with s also holds if a new system was created at the same
            // address, because the old serial is what is searched for.
            if (FindSystem(serial) != s)
                return FMOD_OK; // a callback released the system
        }
        return FMOD_OK;
    }
} // namespace FMOD
