// Channels: the table of voices, handles with a generation, starting a sound
// (a free channel, the caller's channel, or one stolen from a less important
// voice) and every per-channel call. A handle is checked on every call, so a
// handle kept past its voice answers FMOD_ERR_INVALID_HANDLE.

#include <cstring>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    // Asked with the number of a call. A true answer makes playSound give up with
    // FMOD_ERR_TEST_FAILURE before it stops a voice or makes a decoder.
    bool TakeFailure(int call);

    namespace
    {
        // A handle is a packed number, not an address: the serial in bits 48 and up, the
        // generation in bits 16 to 47, index + 1 in the low 16. Serial 1, generation 2, index 0
        // gives 0x0001000000020001. The + 1 keeps the low field from being 0, so a null handle
        // matches no channel. This needs a 64-bit pointer, a serial that fits 16 bits and an index
        // below 65535.
        std::uintptr_t Encode(std::uint32_t serial, std::uint32_t generation, int index)
        {
            return (std::uintptr_t(serial) << 48) | (std::uintptr_t(generation) << 16) | std::uintptr_t(index + 1);
        }

        // Turns a handle into its slot in two steps: the top 16 bits pick the system, then that
        // system's Resolve checks index and generation. The handle is never dereferenced, so even
        // a stale or null one can be passed in. `system` is written only on success.
        ChannelSlot * Slot(FMOD::Channel * handle, SystemImpl ** system = nullptr)
        {
            std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
            SystemImpl *   s     = FindSystem(static_cast<std::uint32_t>(value >> 48));
            if (!s)
                return nullptr;
            ChannelSlot * slot = nullptr;
            if (!s->Resolve(handle, &slot))
                return nullptr;
            if (system)
                *system = s;
            return slot;
        }
    } // namespace

    // Builds the handle from the slot's present generation, so the same index gives another value
    // after StopSlot has run on a voice there.
    FMOD::Channel * SystemImpl::Handle(int index) const
    {
        return reinterpret_cast<FMOD::Channel *>(
            Encode(serial, channels[static_cast<std::size_t>(index)].generation, index));
    }

    // Accepts a handle only if serial, index and generation all match a slot in use; otherwise
    // `slot` is left unwritten.
    bool SystemImpl::Resolve(FMOD::Channel * handle, ChannelSlot ** slot)
    {
        std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
        if (static_cast<std::uint32_t>(value >> 48) != serial)
            return false;
        std::size_t index = (value & 0xFFFF);
        // The low field counts from 1, so with 32 channels the values 1 to 32 pass; 0 and 33 are
        // refused before the table is read.
        if (index == 0 || index > channels.size())
            return false;
        ChannelSlot & c = channels[index - 1];
        // The cast to 32 bits drops the serial and leaves the generation. The inUse test is needed
        // as well: a freed slot already carries the generation its next voice will have.
        if (!c.inUse || c.generation != static_cast<std::uint32_t>(value >> 16))
            return false;
        *slot = &c;
        return true;
    }

    // Frees a voice: its handle goes stale at once. `notify` queues its end
    // callback for the end of the update.
    void SystemImpl::StopSlot(int index, bool notify)
    {
        ChannelSlot & c = channels[static_cast<std::size_t>(index)];
        if (!c.inUse)
            return;
        // Handle and callback are taken first, because the reset below wipes the callback and
        // changes the generation the handle is built from.
        FMOD::Channel *       old      = Handle(index);
        FMOD_CHANNEL_CALLBACK callback = c.callback;
        // The slot owns its stream state, and the assignment below would lose the pointer.
        Delete(c.stream);
        // The generation must outlive the reset, or old handles could match again. Generation 0 is
        // skipped on wrap: 0xFFFFFFFF + 1 gives 0, which becomes 1.
        std::uint32_t generation = c.generation + 1;
        if (!generation)
            generation = 1;
        c            = ChannelSlot();
        c.generation = generation;
        c.group      = masterGroup;
        // The event is queued and not called here, so no user code runs while the table is being
        // changed. It carries the old handle, which no longer resolves by the time the callback
        // sees it: the callback can compare it, but channel calls on it answer
        // FMOD_ERR_INVALID_HANDLE.
        if (notify && callback)
            events.push_back({old, callback, FMOD_CHANNEL_CALLBACKTYPE_END, 0});
    }
} // namespace fmodimpl

using namespace fmodimpl;

namespace FMOD
{
    // Works in three stages: check the arguments, prepare a decoder if the sound needs one, then
    // pick a slot and fill it. The decoder comes before the slot so that a failed open or
    // allocation does not cost some other sound its voice.
    FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelid, Sound * sound, bool paused, Channel ** channel)
    {
        SystemImpl * s = static_cast<SystemImpl *>(this);
        if (!s->initialised)
            return FMOD_ERR_UNINITIALIZED;
        // With FMOD_CHANNEL_REUSE `channel` is input as well as output, so its old value must be
        // read before the next step clears it. From there on every error leaves the caller with a
        // null channel.
        Channel * reuse = (channelid == FMOD_CHANNEL_REUSE && channel) ? *channel : nullptr;
        if (channel)
            *channel = nullptr;
        if (!sound)
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd = static_cast<SoundImpl *>(sound);
        // A sound can be played only by the system it belongs to.
        if (snd->system != s)
            return FMOD_ERR_INVALID_HANDLE;
        if (TakeFailure(FMODTEST_FAIL_PLAYSOUND))
            return FMOD_ERR_TEST_FAILURE;
        // A stream has one decoder and plays on one channel at a time, as
        // streams do: playing it again stops the channel that plays it (its
        // end callback comes as for any stopped channel, so whoever holds
        // something for that channel lets go) and starts it from the top.
        if (snd->mode & FMOD_CREATESTREAM && snd->decodesWhilePlaying)
            for (std::size_t i = 0; i < s->channels.size(); ++i)
                if (s->channels[i].inUse && s->channels[i].sound == snd)
                    s->StopSlot(static_cast<int>(i), true);
        // Each voice of a sound decoded while playing gets its own decoder and window. Until the
        // slot takes `stream` over further down, this function owns it, so every error return in
        // between has to delete it.
        StreamState * stream = nullptr;
        if (snd->decodesWhilePlaying)
        {
            stream = New<StreamState>();
            if (!stream)
                return FMOD_ERR_MEMORY;
            try
            {
                // The window holds interleaved samples, hence frames times channels. The resize
                // may throw, and the exception is turned into an error code here so that it does
                // not leave the call.
                stream->window.resize(static_cast<std::size_t>(StreamState::kWindowFrames) * snd->channels);
            }
            catch (const std::bad_alloc &)
            {
                Delete(stream);
                return FMOD_ERR_MEMORY;
            }
            FMOD_RESULT opened = OpenSound(snd->encoded, snd->encodedSize, *snd, false, &stream->decoder);
            if (opened != FMOD_OK)
            {
                Delete(stream);
                return opened;
            }
        }
        int count = static_cast<int>(s->channels.size());
        int index = -1;
        // A number from 0 up names an exact channel. Whatever plays there is stopped with its end
        // callback, whatever its priority.
        if (channelid >= 0)
        {
            if (channelid >= count)
            {
                Delete(stream);
                return FMOD_ERR_INVALID_PARAM;
            }
            index = channelid;
            s->StopSlot(index, true);
        }
        else if (channelid == FMOD_CHANNEL_REUSE || channelid == FMOD_CHANNEL_FREE)
        {
            ChannelSlot * slot = nullptr;
            // A reuse handle that no longer resolves is no error: the search below then treats the
            // call like FMOD_CHANNEL_FREE. This also happens when a stream is replayed on its own
            // channel, since the loop above has already stopped it and made the handle stale.
            if (reuse && s->Resolve(reuse, &slot))
            {
                index = static_cast<int>(slot - s->channels.data());
                s->StopSlot(index, true);
            }
            // The index < 0 test both skips the search when the caller's channel was taken and
            // ends it at the first free slot.
            for (int i = 0; index < 0 && i < count; ++i)
                if (!s->channels[static_cast<std::size_t>(i)].inUse)
                    index = i;
            if (index < 0)
            {
                // Steal the least important voice (highest priority number, then
                // the least audible) unless it is more important than the new one.
                float gain, pan, pitch;
                for (ChannelSlot & slot : s->channels)
                    s->Compute(slot, gain, pan, pitch); // audibility as of now
                // One pass keeps the worst candidate so far. With priorities 128, 200, 200 and
                // audibilities 0.5, 0.9, 0.1 the victim moves from 0 to 1 to 2. On a full tie the
                // lower index stays.
                int victim = 0;
                for (int i = 1; i < count; ++i)
                {
                    const ChannelSlot & a = s->channels[static_cast<std::size_t>(i)];
                    const ChannelSlot & b = s->channels[static_cast<std::size_t>(victim)];
                    if (a.priority > b.priority || (a.priority == b.priority && a.audibility < b.audibility))
                        victim = i;
                }
                // Equal priority may be stolen. A new sound of priority 128 takes a victim of 128
                // or 200, but if the victim has 100 then all voices are more important and the
                // call fails without stopping one here.
                if (s->channels[static_cast<std::size_t>(victim)].priority < snd->defPriority)
                {
                    Delete(stream);
                    return FMOD_ERR_CHANNEL_ALLOC;
                }
                s->StopSlot(victim, true);
                ++s->counters.steals;
                index = victim;
            }
        }
        else
        {
            Delete(stream);
            return FMOD_ERR_INVALID_PARAM;
        }

        // The slot is free at this point, either found so or just emptied by StopSlot. Its
        // generation is left alone, and fields not set below, such as the callback and user data,
        // are not taken from the sound.
        ChannelSlot & c = s->channels[static_cast<std::size_t>(index)];
        c.inUse         = true;
        // From here the slot owns the stream state, and StopSlot deletes it.
        c.stream        = stream;
        c.sound         = snd;
        c.group         = s->masterGroup;
        // Mode, volume, distances and the rest are copied from the sound, so later channel calls
        // change this voice only and leave the sound's defaults as they are.
        c.mode          = snd->mode;
        c.paused        = paused;
        c.volume        = snd->defVolume;
        c.frequency     = snd->defFrequency;
        c.pan           = snd->defPan;
        if (snd->varFrequency > 0.0f)
            c.frequency += snd->varFrequency * s->Random();
        if (snd->varVolume > 0.0f)
            c.volume += snd->varVolume * s->Random();
        if (snd->varPan > 0.0f)
            c.pan += snd->varPan * s->Random();
        // The limits come after the random variation because that can push a value out of range: a
        // pan of 0.8 plus 0.5 is held at 1. Frequency has a floor of 1, and volume is bounded only
        // from below here, while setVolume also caps it at 1.
        c.volume            = c.volume < 0.0f ? 0.0f : c.volume;
        c.frequency         = c.frequency > 1.0f ? c.frequency : 1.0f;
        c.pan               = c.pan < -1.0f ? -1.0f : (c.pan > 1.0f ? 1.0f : c.pan);
        c.priority          = snd->defPriority;
        c.loopCount         = snd->loopCount;
        c.minDistance       = snd->minDistance;
        c.maxDistance       = snd->maxDistance;
        c.coneInside        = snd->coneInside;
        c.coneOutside       = snd->coneOutside;
        c.coneOutsideVolume = snd->coneOutsideVolume;
        // Starts from the present mixed frame count; setDelay can replace this value.
        c.startClock        = s->mixedFrames;
        float gain, pan, pitch;
        s->Compute(c, gain, pan, pitch); // audibility from the start
        // The handle is made only now, after any StopSlot has raised the generation, so it names
        // the new voice and not the one it replaced.
        if (channel)
            *channel = s->Handle(index);
        s->NoteDecoded();
        return FMOD_OK;
    }

// The common head of every channel call: the slot or the handle's error.
#define FMOD_CHANNEL_SLOT()                                                                                            \
    SystemImpl *  sys = nullptr;                                                                                       \
    ChannelSlot * c   = Slot(this, &sys);                                                                              \
    if (!c)                                                                                                            \
        return FMOD_ERR_INVALID_HANDLE;                                                                                \
    (void)sys

    FMOD_RESULT Channel::getSystemObject(System ** system)
    {
        FMOD_CHANNEL_SLOT();
        if (!system)
            return FMOD_ERR_INVALID_PARAM;
        *system = sys;
        return FMOD_OK;
    }

    // The index is the slot's place in the table. It says nothing about which voice is there: a
    // later voice in the same slot has the same index but another handle.
    FMOD_RESULT Channel::getIndex(int * index)
    {
        FMOD_CHANNEL_SLOT();
        if (!index)
            return FMOD_ERR_INVALID_PARAM;
        *index = static_cast<int>(c - sys->channels.data());
        return FMOD_OK;
    }

    // The handle is stale as soon as this returns, so a second stop on it answers
    // FMOD_ERR_INVALID_HANDLE. A callback that was set still gets its end event.
    FMOD_RESULT Channel::stop()
    {
        FMOD_CHANNEL_SLOT();
        sys->StopSlot(static_cast<int>(c - sys->channels.data()), true);
        return FMOD_OK;
    }

    FMOD_RESULT Channel::setPaused(bool paused)
    {
        FMOD_CHANNEL_SLOT();
        c->paused = paused;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getPaused(bool * paused)
    {
        FMOD_CHANNEL_SLOT();
        if (!paused)
            return FMOD_ERR_INVALID_PARAM;
        *paused = c->paused;
        return FMOD_OK;
    }

    // Out-of-range values are clamped, not refused: 1.5 becomes 1. Non-finite values need their
    // own test, since NaN fails both comparisons and would be stored.
    FMOD_RESULT Channel::setVolume(float volume)
    {
        FMOD_CHANNEL_SLOT();
        if (!Finite(volume))
            return FMOD_ERR_INVALID_PARAM;
        c->volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getVolume(float * volume)
    {
        FMOD_CHANNEL_SLOT();
        if (!volume)
            return FMOD_ERR_INVALID_PARAM;
        *volume = c->volume;
        return FMOD_OK;
    }

    // A value of 0 or less still returns FMOD_OK, so callers cannot tell from the result that
    // nothing changed.
    FMOD_RESULT Channel::setFrequency(float frequency)
    {
        FMOD_CHANNEL_SLOT();
        if (!Finite(frequency))
            return FMOD_ERR_INVALID_PARAM;
        if (frequency > 0.0f) // a frequency <= 0 keeps the last valid one
            c->frequency = frequency;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getFrequency(float * frequency)
    {
        FMOD_CHANNEL_SLOT();
        if (!frequency)
            return FMOD_ERR_INVALID_PARAM;
        *frequency = c->frequency;
        return FMOD_OK;
    }

    // Clamps like setVolume, here to -1 to 1: a pan of -3 is stored as -1.
    FMOD_RESULT Channel::setPan(float pan)
    {
        FMOD_CHANNEL_SLOT();
        if (!Finite(pan))
            return FMOD_ERR_INVALID_PARAM;
        c->pan = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getPan(float * pan)
    {
        FMOD_CHANNEL_SLOT();
        if (!pan)
            return FMOD_ERR_INVALID_PARAM;
        *pan = c->pan;
        return FMOD_OK;
    }

    // Sets the absolute clock value at which the voice starts, on the clock that playSound reads
    // from mixedFrames; it is not an offset from now.
    FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo)
    {
        FMOD_CHANNEL_SLOT();
        if (delaytype != FMOD_DELAYTYPE_DSPCLOCK_START)
            return FMOD_ERR_INVALID_PARAM;
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        c->startClock = (std::uint64_t(delayhi) << 32) | delaylo;
        return FMOD_OK;
    }

    // Splits the clock back into the halves setDelay takes. Either pointer may be null if that
    // half is not wanted.
    FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE delaytype, unsigned int * delayhi, unsigned int * delaylo)
    {
        FMOD_CHANNEL_SLOT();
        if (delaytype != FMOD_DELAYTYPE_DSPCLOCK_START)
            return FMOD_ERR_INVALID_PARAM;
        if (delayhi)
            *delayhi = static_cast<unsigned int>(c->startClock >> 32);
        if (delaylo)
            *delaylo = static_cast<unsigned int>(c->startClock);
        return FMOD_OK;
    }

    // Sets one speaker's row of up to eight levels. Unlike volume and pan, a level outside 0 to 1
    // is refused.
    FMOD_RESULT Channel::setSpeakerLevels(FMOD_SPEAKER speaker, float * levels, int numlevels)
    {
        FMOD_CHANNEL_SLOT();
        if (speaker < 0 || speaker >= FMOD_SPEAKER_MAX || !levels || numlevels < 1 || numlevels > 8)
            return FMOD_ERR_INVALID_PARAM;
        // All levels are checked before the first is stored, so a refused call leaves the row as
        // it was.
        for (int i = 0; i < numlevels; ++i)
            if (!InRange(levels[i], 0.0f, 1.0f))
                return FMOD_ERR_INVALID_PARAM;
        // The whole row is rewritten: two levels 1 and 0.5 leave the other six at 0, not at their
        // earlier values.
        for (int i = 0; i < 8; ++i)
            c->speakerLevels[speaker][i] = i < numlevels ? levels[i] : 0.0f;
        c->speakerLevelsSet = true;
        return FMOD_OK;
    }

    // Returns the stored row whether or not setSpeakerLevels was ever called, so it does not show
    // if explicit levels are in use.
    FMOD_RESULT Channel::getSpeakerLevels(FMOD_SPEAKER speaker, float * levels, int numlevels)
    {
        FMOD_CHANNEL_SLOT();
        if (speaker < 0 || speaker >= FMOD_SPEAKER_MAX || !levels || numlevels < 1 || numlevels > 8)
            return FMOD_ERR_INVALID_PARAM;
        for (int i = 0; i < numlevels; ++i)
            levels[i] = c->speakerLevels[speaker][i];
        return FMOD_OK;
    }

    // Mute is kept apart from the volume, so unmuting needs no saved level and getVolume is
    // unaffected.
    FMOD_RESULT Channel::setMute(bool mute)
    {
        FMOD_CHANNEL_SLOT();
        c->mute = mute;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getMute(bool * mute)
    {
        FMOD_CHANNEL_SLOT();
        if (!mute)
            return FMOD_ERR_INVALID_PARAM;
        *mute = c->mute;
        return FMOD_OK;
    }

    // A lower number is more important: 0 is the last to be stolen and 256 the first. playSound
    // compares this value with the new sound's default priority.
    FMOD_RESULT Channel::setPriority(int priority)
    {
        FMOD_CHANNEL_SLOT();
        if (priority < 0 || priority > 256)
            return FMOD_ERR_INVALID_PARAM;
        c->priority = priority;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getPriority(int * priority)
    {
        FMOD_CHANNEL_SLOT();
        if (!priority)
            return FMOD_ERR_INVALID_PARAM;
        *priority = c->priority;
        return FMOD_OK;
    }

    // Converts the position to frames. At 44100 Hz, 500 ms is frame 22050; the 64-bit product
    // keeps long times from overflowing. Bytes are counted as float samples whatever the encoded
    // format, so in stereo a frame is 8 bytes and byte 20 falls in frame 2.
    FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype)
    {
        FMOD_CHANNEL_SLOT();
        const SoundImpl * snd = c->sound;
        std::uint64_t     frame;
        if (postype == FMOD_TIMEUNIT_PCM)
            frame = position;
        else if (postype == FMOD_TIMEUNIT_MS)
            frame = std::uint64_t(position) * snd->rate / 1000;
        else if (postype == FMOD_TIMEUNIT_PCMBYTES)
            frame = position / (snd->channels * sizeof(float));
        else
            return FMOD_ERR_INVALID_PARAM;
        // A position equal to the length is accepted, which is one past the last frame.
        if (frame > snd->frames)
            return FMOD_ERR_INVALID_POSITION;
        c->position = static_cast<double>(frame);
        return FMOD_OK;
    }

    // Inverse of setPosition, rounded down at each step, so a value need not come back unchanged:
    // 1 ms at 44100 Hz is set as frame 44 and read back as 0 ms.
    FMOD_RESULT Channel::getPosition(unsigned int * position, FMOD_TIMEUNIT postype)
    {
        FMOD_CHANNEL_SLOT();
        if (!position)
            return FMOD_ERR_INVALID_PARAM;
        const SoundImpl * snd   = c->sound;
        // The stored position is a double; the part of a frame is dropped before converting.
        std::uint64_t     frame = static_cast<std::uint64_t>(c->position);
        if (postype == FMOD_TIMEUNIT_PCM)
            *position = static_cast<unsigned int>(frame);
        else if (postype == FMOD_TIMEUNIT_MS)
            *position = static_cast<unsigned int>(frame * 1000 / static_cast<std::uint64_t>(snd->rate));
        else if (postype == FMOD_TIMEUNIT_PCMBYTES)
            *position = static_cast<unsigned int>(frame * snd->channels * sizeof(float));
        else
            return FMOD_ERR_INVALID_PARAM;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::setChannelGroup(ChannelGroup * channelgroup)
    {
        FMOD_CHANNEL_SLOT();
        // A null group means the master group, so the slot's group pointer is not set to null
        // here. A group of another system is refused.
        ChannelGroupImpl * g = static_cast<ChannelGroupImpl *>(channelgroup);
        if (!g)
            g = sys->masterGroup;
        if (g->system != sys)
            return FMOD_ERR_INVALID_HANDLE;
        c->group = g;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getChannelGroup(ChannelGroup ** channelgroup)
    {
        FMOD_CHANNEL_SLOT();
        if (!channelgroup)
            return FMOD_ERR_INVALID_PARAM;
        *channelgroup = c->group;
        return FMOD_OK;
    }

    // StopSlot reads the callback when the voice ends, so it has to be set before then. It belongs
    // to the voice, not the slot, and must be set again after each playSound.
    FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback)
    {
        FMOD_CHANNEL_SLOT();
        c->callback = callback;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR * pos, const FMOD_VECTOR * vel)
    {
        FMOD_CHANNEL_SLOT();
        // The test uses the voice's own mode, copied from the sound and open to change through
        // setMode.
        if (!(c->mode & FMOD_3D))
            return FMOD_ERR_NEEDS3D;
        // Both vectors are checked before either is stored, so an error changes neither. A null
        // vector leaves that attribute as it is.
        if ((pos && !Finite(*pos)) || (vel && !Finite(*vel)))
            return FMOD_ERR_INVALID_PARAM;
        if (pos)
            c->pos = *pos;
        if (vel)
            c->vel = *vel;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR * pos, FMOD_VECTOR * vel)
    {
        FMOD_CHANNEL_SLOT();
        if (pos)
            *pos = c->pos;
        if (vel)
            *vel = c->vel;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
    {
        FMOD_CHANNEL_SLOT();
        if (!Finite(mindistance) || !Finite(maxdistance))
            return FMOD_ERR_INVALID_PARAM;
        // A min distance <= 0 is held at a small positive value; max < min is min.
        c->minDistance = mindistance > 1e-6f ? mindistance : 1e-6f;
        // Compared with the stored minimum, not the argument, so the order of these two steps
        // matters: min 0 and max 0 give 1e-6 for both, and min 10 with max 5 gives 10 and 10.
        c->maxDistance = maxdistance < c->minDistance ? c->minDistance : maxdistance;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DMinMaxDistance(float * mindistance, float * maxdistance)
    {
        FMOD_CHANNEL_SLOT();
        if (mindistance)
            *mindistance = c->minDistance;
        if (maxdistance)
            *maxdistance = c->maxDistance;
        return FMOD_OK;
    }

    // Angles are in degrees from 0 to 360, and the outside angle may equal the inside one but not
    // be smaller. All three values are checked before any is stored.
    FMOD_RESULT Channel::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
    {
        FMOD_CHANNEL_SLOT();
        if (!InRange(insideconeangle, 0.0f, 360.0f) || !InRange(outsideconeangle, 0.0f, 360.0f) ||
            !InRange(outsidevolume, 0.0f, 1.0f) || outsideconeangle < insideconeangle)
            return FMOD_ERR_INVALID_PARAM;
        c->coneInside        = insideconeangle;
        c->coneOutside       = outsideconeangle;
        c->coneOutsideVolume = outsidevolume;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DConeSettings(float * insideconeangle, float * outsideconeangle, float * outsidevolume)
    {
        FMOD_CHANNEL_SLOT();
        if (insideconeangle)
            *insideconeangle = c->coneInside;
        if (outsideconeangle)
            *outsideconeangle = c->coneOutside;
        if (outsidevolume)
            *outsidevolume = c->coneOutsideVolume;
        return FMOD_OK;
    }

    // The vector is stored as given, without being normalised.
    FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR * orientation)
    {
        FMOD_CHANNEL_SLOT();
        if (!orientation || !Finite(*orientation))
            return FMOD_ERR_INVALID_PARAM;
        c->coneOrientation = *orientation;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DConeOrientation(FMOD_VECTOR * orientation)
    {
        FMOD_CHANNEL_SLOT();
        if (!orientation)
            return FMOD_ERR_INVALID_PARAM;
        *orientation = c->coneOrientation;
        return FMOD_OK;
    }

    // Both factors must lie in 0 to 1; if one is refused, the other is not stored either.
    FMOD_RESULT Channel::set3DOcclusion(float directocclusion, float reverbocclusion)
    {
        FMOD_CHANNEL_SLOT();
        if (!InRange(directocclusion, 0.0f, 1.0f) || !InRange(reverbocclusion, 0.0f, 1.0f))
            return FMOD_ERR_INVALID_PARAM;
        c->occlusionDirect = directocclusion;
        c->occlusionReverb = reverbocclusion;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DOcclusion(float * directocclusion, float * reverbocclusion)
    {
        FMOD_CHANNEL_SLOT();
        if (directocclusion)
            *directocclusion = c->occlusionDirect;
        if (reverbocclusion)
            *reverbocclusion = c->occlusionReverb;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::set3DSpread(float angle)
    {
        FMOD_CHANNEL_SLOT();
        if (!InRange(angle, 0.0f, 360.0f))
            return FMOD_ERR_INVALID_PARAM;
        c->spread = angle;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DSpread(float * angle)
    {
        FMOD_CHANNEL_SLOT();
        if (!angle)
            return FMOD_ERR_INVALID_PARAM;
        *angle = c->spread;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::set3DPanLevel(float level)
    {
        FMOD_CHANNEL_SLOT();
        if (!InRange(level, 0.0f, 1.0f))
            return FMOD_ERR_INVALID_PARAM;
        c->panLevel = level;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::get3DPanLevel(float * level)
    {
        FMOD_CHANNEL_SLOT();
        if (!level)
            return FMOD_ERR_INVALID_PARAM;
        *level = c->panLevel;
        return FMOD_OK;
    }

    // The output is cleared before the handle check, because the check returns from the function.
    // A stale handle thus gives false along with the error, for callers that look only at the
    // flag. A paused voice still counts as playing.
    FMOD_RESULT Channel::isPlaying(bool * isplaying)
    {
        if (isplaying)
            *isplaying = false;
        FMOD_CHANNEL_SLOT();
        if (!isplaying)
            return FMOD_ERR_INVALID_PARAM;
        *isplaying = true;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::isVirtual(bool * isvirtual)
    {
        if (isvirtual)
            *isvirtual = false;
        FMOD_CHANNEL_SLOT();
        if (!isvirtual)
            return FMOD_ERR_INVALID_PARAM;
        // Worked out anew on each call, so recent changes to the voice count at once. A silent
        // voice is virtual only if the system was set up with FMOD_INIT_VOL0_BECOMES_VIRTUAL.
        float gain, pan, pitch;
        sys->Compute(*c, gain, pan, pitch);
        *isvirtual = (sys->flags & FMOD_INIT_VOL0_BECOMES_VIRTUAL) && gain <= 0.0f;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getAudibility(float * audibility)
    {
        FMOD_CHANNEL_SLOT();
        if (!audibility)
            return FMOD_ERR_INVALID_PARAM;
        // The answer is the gain computed now; pan and pitch are needed only to make the call.
        float gain, pan, pitch;
        sys->Compute(*c, gain, pan, pitch);
        *audibility = gain;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getCurrentSound(Sound ** sound)
    {
        FMOD_CHANNEL_SLOT();
        if (!sound)
            return FMOD_ERR_INVALID_PARAM;
        *sound = c->sound;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getWaveData(float * wavearray, int numvalues, int channeloffset)
    {
        FMOD_CHANNEL_SLOT();
        const SoundImpl * snd = c->sound;
        if (!wavearray || numvalues < 0 || numvalues > FMOD_MAX_WAVEDATA || channeloffset < 0 ||
            channeloffset >= snd->channels)
            return FMOD_ERR_INVALID_PARAM;
        // The source frames just played, oldest first; before the start, silence.
        // A sound decoded while playing answers what its window still holds
        // (the window follows the play position, so that is the most of it).
        std::int64_t end = static_cast<std::int64_t>(c->position);
        // The range ends just before the play position: at position 100 four values are frames 96
        // to 99. At position 2 they are -2 to 1, and the first two stay 0.
        for (int i = 0; i < numvalues; ++i)
        {
            std::int64_t frame = end - numvalues + i;
            float        value = 0.0f;
            if (frame >= 0 && frame < static_cast<std::int64_t>(snd->frames))
            {
                // Samples are interleaved, so frame 10 of a stereo sound at offset 1 is sample 21.
                // In a stream the frame is first made relative to the window: with start 1000,
                // frame 1003 at offset 1 is window sample 7. A frame outside the window stays 0.
                if (!c->stream)
                    value = snd->pcm[static_cast<std::size_t>(frame * snd->channels + channeloffset)];
                else if (std::uint64_t(frame) >= c->stream->start &&
                         std::uint64_t(frame) < c->stream->start + c->stream->count)
                    value = c->stream->window[static_cast<std::size_t>(
                        (std::uint64_t(frame) - c->stream->start) * snd->channels + channeloffset)];
            }
            wavearray[i] = value;
        }
        return FMOD_OK;
    }

    FMOD_RESULT Channel::setMode(FMOD_MODE mode)
    {
        FMOD_CHANNEL_SLOT();
        // ApplyMode works from the voice's current mode and the request; the sound keeps its own
        // mode.
        c->mode = ApplyMode(c->mode, mode);
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getMode(FMOD_MODE * mode)
    {
        FMOD_CHANNEL_SLOT();
        if (!mode)
            return FMOD_ERR_INVALID_PARAM;
        *mode = c->mode;
        return FMOD_OK;
    }

    // A count of -1 loops without end, 0 plays once, and a positive number is how many times to
    // repeat.
    FMOD_RESULT Channel::setLoopCount(int loopcount)
    {
        FMOD_CHANNEL_SLOT();
        if (loopcount < -1)
            return FMOD_ERR_INVALID_PARAM;
        c->loopCount = loopcount;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getLoopCount(int * loopcount)
    {
        FMOD_CHANNEL_SLOT();
        if (!loopcount)
            return FMOD_ERR_INVALID_PARAM;
        *loopcount = c->loopCount;
        return FMOD_OK;
    }

    // Only the pointer is kept; the caller still owns what it points to. It can't be read back
    // inside the end callback, as the handle is stale by then, so anything needed there must be
    // found another way, for instance by the handle's value.
    FMOD_RESULT Channel::setUserData(void * userdata)
    {
        FMOD_CHANNEL_SLOT();
        c->userData = userdata;
        return FMOD_OK;
    }

    FMOD_RESULT Channel::getUserData(void ** userdata)
    {
        FMOD_CHANNEL_SLOT();
        if (!userdata)
            return FMOD_ERR_INVALID_PARAM;
        *userdata = c->userData;
        return FMOD_OK;
    }
} // namespace FMOD
