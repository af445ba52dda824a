// Sounds (creation from memory, defaults, lengths, locking, sync points),
// channel groups and reverbs.

#include <algorithm>
#include <cstring>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    // Both are defined in ts_fmodsystem.cpp and read the process-wide test settings. TakeFailure
    // uses up a pending failure when it answers true, so each attempt must ask it just once;
    // RefuseHardware only reads a flag.
    bool TakeFailure(int call);
    bool RefuseHardware();

    // The sound owns its sync points. A handle given out by addSyncPoint or getSyncPoint is the
    // address of one of these objects, so it dies with the sound.
    SoundImpl::~SoundImpl()
    {
        for (SyncPointImpl * p : syncPoints)
            Delete(p);
    }

    namespace
    {
        // Unchecked downcast: it holds because createSound hands out SoundImpl objects under the
        // Sound type. The methods below use the result without a null test.
        SoundImpl * Snd(FMOD::Sound * s)
        {
            return static_cast<SoundImpl *>(s);
        }
        // A null pointer stays null through the cast, and addGroup relies on that to refuse a null
        // child.
        ChannelGroupImpl * Grp(FMOD::ChannelGroup * g)
        {
            return static_cast<ChannelGroupImpl *>(g);
        }
        ReverbImpl * Rev(FMOD::Reverb * r)
        {
            return static_cast<ReverbImpl *>(r);
        }

        // Converts an offset to whole frames, rounding down. At 44100 Hz, 1500 ms gives 1500 *
        // 44100 / 1000 = 66150; the product is formed in 64 bits because long offsets would
        // overflow 32. Bytes are counted in the decoded float form, so a stereo frame is 8 bytes
        // and byte 20 lies in frame 2. For an unknown unit it returns false and leaves frame
        // untouched. It does no range check; addSyncPoint does that.
        bool ToFrame(const SoundImpl & s, unsigned int value, FMOD_TIMEUNIT unit, std::uint64_t & frame)
        {
            if (unit == FMOD_TIMEUNIT_PCM)
                frame = value;
            else if (unit == FMOD_TIMEUNIT_MS)
                frame = std::uint64_t(value) * s.rate / 1000;
            else if (unit == FMOD_TIMEUNIT_PCMBYTES)
                frame = value / (s.channels * sizeof(float));
            else
                return false;
            return true;
        }

        // Inverse of ToFrame, also rounding down, so a trip through milliseconds can lose frames:
        // at 44100 Hz frame 50 becomes 1 ms, which converts back to frame 44. The result is cut to
        // 32 bits. For an unknown unit, value is left as it was.
        bool FromFrame(const SoundImpl & s, std::uint64_t frame, FMOD_TIMEUNIT unit, unsigned int & value)
        {
            if (unit == FMOD_TIMEUNIT_PCM)
                value = static_cast<unsigned int>(frame);
            else if (unit == FMOD_TIMEUNIT_MS)
                value = static_cast<unsigned int>(frame * 1000 / static_cast<std::uint64_t>(s.rate));
            else if (unit == FMOD_TIMEUNIT_PCMBYTES)
                value = static_cast<unsigned int>(frame * s.channels * sizeof(float));
            else
                return false;
            return true;
        }

        // Compares addresses only and never follows the handle, so a handle of another sound, a
        // null or one already deleted gives -1 instead of a read through it. The callers turn -1
        // into FMOD_ERR_INVALID_PARAM.
        int FindPoint(const SoundImpl & s, const FMOD_SYNCPOINT * point)
        {
            for (std::size_t i = 0; i < s.syncPoints.size(); ++i)
                if (s.syncPoints[i] == reinterpret_cast<const SyncPointImpl *>(point))
                    return static_cast<int>(i);
            return -1;
        }
    } // namespace
} // namespace fmodimpl

using namespace fmodimpl;

namespace FMOD
{
    // Checks the arguments, parses the data with OpenSound, then either decodes all of it into pcm
    // or keeps the encoded bytes for the channels. The sound is listed in the system only after
    // everything else has succeeded, so each failure ends in one clean-up path and leaves *sound
    // null.
    FMOD_RESULT System::createSound(const char * name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO * exinfo,
                                    Sound ** sound)
    {
        SystemImpl * s = static_cast<SystemImpl *>(this);
        if (!sound)
            return FMOD_ERR_INVALID_PARAM;
        *sound = nullptr;
        if (!s->initialised)
            return FMOD_ERR_UNINITIALIZED;
        // The forced failure is taken after the uninitialised check, so a call on a system that is
        // not set up does not use it up.
        if (TakeFailure(FMODTEST_FAIL_CREATESOUND))
            return FMOD_ERR_TEST_FAILURE;
        // A name would open a host path chosen by data: only memory is read.
        if (!(mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT)))
            return FMOD_ERR_FILE_NOTFOUND;
        if ((mode & FMOD_HARDWARE) && RefuseHardware())
            return FMOD_ERR_UNSUPPORTED;
        // A cbsize of 8 bytes is the least that covers cbsize itself and length, the two members
        // that are read in every case.
        if (!name_or_data || !exinfo || exinfo->cbsize < static_cast<int>(2 * sizeof(int)))
            return FMOD_ERR_INVALID_PARAM;
        // fileoffset lies beyond that minimum, so it is read only when the caller's structure is
        // at least as large as the one compiled here; a smaller one means offset 0.
        unsigned int offset =
            exinfo->cbsize >= static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO)) ? exinfo->fileoffset : 0;
        // Keeps the subtraction below from wrapping. An offset equal to length passes and leaves
        // zero bytes for OpenSound to judge.
        if (offset > exinfo->length)
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd = New<SoundImpl>();
        if (!snd)
            return FMOD_ERR_MEMORY;
        // Hardware sounds are mixed in software like every other.
        snd->mode = (mode & FMOD_HARDWARE) ? ((mode & ~FMOD_HARDWARE) | FMOD_SOFTWARE) : mode;
        // A sample is decoded here; a stream or a compressed sample keeps its
        // encoded bytes (the caller's with FMOD_OPENMEMORY_POINT) and each
        // channel that plays it decodes its own way through them.
        snd->decodesWhilePlaying =
            !(mode & FMOD_CREATESAMPLE) && (mode & (FMOD_CREATESTREAM | FMOD_CREATECOMPRESSEDSAMPLE));
        // The offset moves the start and shortens the size by the same amount: length 1000 with
        // offset 200 leaves 800 bytes starting at byte 200.
        const unsigned char * bytes = reinterpret_cast<const unsigned char *>(name_or_data) + offset;
        std::size_t           size  = exinfo->length - offset;
        FMOD_RESULT           result;
        Decoder *             decoder = nullptr;
        try
        {
            // A decoder is requested only when the samples are to be decoded here. For a sound
            // that decodes while playing, the null argument means that none comes back and the
            // decoding block below is skipped.
            result = OpenSound(bytes, size, *snd, true, snd->decodesWhilePlaying ? nullptr : &decoder);
            if (result == FMOD_OK && decoder)
            {
                // pcm holds interleaved floats, frames * channels of them. The product is formed
                // in size_t so that a long sound does not overflow on the way.
                snd->pcm.resize(static_cast<std::size_t>(snd->frames) * snd->channels);
                std::size_t got = decoder->Read(snd->pcm.data(), snd->frames);
                // The data can end before the announced frame count. The rest is filled with
                // silence so that pcm always matches frames: if 900 of 1000 stereo frames were
                // read, floats 1800 to 1999 become zero.
                if (got < snd->frames)
                    std::fill(snd->pcm.begin() + static_cast<std::ptrdiff_t>(got * snd->channels), snd->pcm.end(),
                              0.0f);
            }
            if (result == FMOD_OK && snd->decodesWhilePlaying)
            {
                // With FMOD_OPENMEMORY_POINT the caller's memory is used in place and must outlive
                // the sound. Otherwise the bytes are copied, and encoded points into that copy,
                // which must not be resized afterwards.
                if (mode & FMOD_OPENMEMORY_POINT)
                    snd->encoded = bytes;
                else
                {
                    snd->encodedCopy.assign(bytes, bytes + size);
                    snd->encoded = snd->encodedCopy.data();
                }
                snd->encodedSize = size;
            }
            // Last step that can throw. If push_back runs out of memory, the handler sets an error
            // and the sound is deleted without ever having been listed.
            if (result == FMOD_OK)
                s->sounds.push_back(snd);
        }
        catch (const std::bad_alloc &)
        {
            result = FMOD_ERR_MEMORY;
        }
        // The decoder is needed only for the read above, so it goes on success and failure alike;
        // it is still null when none was requested.
        Delete(decoder);
        if (result != FMOD_OK)
        {
            Delete(snd);
            return result;
        }
        snd->system = s;
        *sound      = snd;
        // Has to follow the push_back, because the peak is worked out from the system's list of
        // sounds.
        s->NoteDecoded();
        return FMOD_OK;
    }

    // Adding the stream flag is the whole difference. If the caller also passes FMOD_CREATESAMPLE,
    // that flag wins in createSound and the sound is decoded up front.
    FMOD_RESULT System::createStream(const char * name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO * exinfo,
                                     Sound ** sound)
    {
        return createSound(name_or_data, mode | FMOD_CREATESTREAM, exinfo, sound);
    }

    // ---- Sound ---------------------------------------------------------------------

    FMOD_RESULT Sound::release()
    {
        // The order matters: channels playing the sound are stopped first, since their slots point
        // at it and may be decoding its bytes; then it leaves the system's list, so that the
        // system's destructor does not delete it again; only then is it freed.
        SoundImpl *  snd = Snd(this);
        SystemImpl * s   = snd->system;
        for (std::size_t i = 0; i < s->channels.size(); ++i)
            if (s->channels[i].inUse && s->channels[i].sound == snd)
                s->StopSlot(static_cast<int>(i), true);
        s->sounds.erase(std::remove(s->sounds.begin(), s->sounds.end(), snd), s->sounds.end());
        Delete(snd);
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getSystemObject(System ** system)
    {
        if (!system)
            return FMOD_ERR_INVALID_PARAM;
        *system = Snd(this)->system;
        return FMOD_OK;
    }

    // Hands out a direct pointer into pcm, so writes take effect at once and unlock has nothing to
    // copy back. Offsets and lengths are in bytes of 32-bit float samples, whatever the source
    // format was.
    FMOD_RESULT Sound::lock(unsigned int offset, unsigned int length, void ** ptr1, void ** ptr2, unsigned int * len1,
                            unsigned int * len2)
    {
        SoundImpl * snd = Snd(this);
        if (!ptr1 || !len1)
            return FMOD_ERR_INVALID_PARAM;
        if (snd->decodesWhilePlaying)
            return FMOD_ERR_BADCOMMAND; // no PCM is held to lock
        std::size_t bytes = snd->pcm.size() * sizeof(float);
        // An offset exactly at the end is accepted and yields a length of zero.
        if (offset > bytes)
            return FMOD_ERR_INVALID_POSITION;
        // A length past the end is shortened, not refused: with 4000 bytes held, offset 3000 and
        // length 2000 give 1000. Comparing with bytes - offset avoids the overflow that offset +
        // length could have.
        if (length > bytes - offset)
            length = static_cast<unsigned int>(bytes - offset);
        *ptr1 = reinterpret_cast<char *>(snd->pcm.data()) + offset;
        *len1 = length;
        // pcm is one linear block, so a locked range never wraps round and the second part is
        // always empty.
        if (ptr2)
            *ptr2 = nullptr;
        if (len2)
            *len2 = 0;
        snd->locked = true;
        return FMOD_OK;
    }

    // Only clears the flag set by lock. The lengths and the second pointer are ignored, and the
    // first is merely tested for null, not compared with what lock returned.
    FMOD_RESULT Sound::unlock(void * ptr1, void *, unsigned int, unsigned int)
    {
        SoundImpl * snd = Snd(this);
        if (!snd->locked)
            return FMOD_ERR_BADCOMMAND;
        if (!ptr1)
            return FMOD_ERR_INVALID_PARAM;
        snd->locked = false;
        return FMOD_OK;
    }

    // Non-finite values, a frequency of zero or less and a priority outside 0 to 256 are refused
    // before anything is stored. Volume and pan are clamped instead: a volume of 1.5 is stored as
    // 1.
    FMOD_RESULT Sound::setDefaults(float frequency, float volume, float pan, int priority)
    {
        if (!Finite(frequency) || !Finite(volume) || !Finite(pan) || frequency <= 0.0f || priority < 0 ||
            priority > 256)
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd   = Snd(this);
        snd->defFrequency = frequency;
        snd->defVolume    = std::clamp(volume, 0.0f, 1.0f);
        snd->defPan       = std::clamp(pan, -1.0f, 1.0f);
        snd->defPriority  = priority;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getDefaults(float * frequency, float * volume, float * pan, int * priority)
    {
        SoundImpl * snd = Snd(this);
        if (frequency)
            *frequency = snd->defFrequency;
        if (volume)
            *volume = snd->defVolume;
        if (pan)
            *pan = snd->defPan;
        if (priority)
            *priority = snd->defPriority;
        return FMOD_OK;
    }

    // The variations are spreads around the defaults, so negative ones are refused; zero means no
    // variation. There is no upper limit here.
    FMOD_RESULT Sound::setVariations(float frequencyvar, float volumevar, float panvar)
    {
        if (!Finite(frequencyvar) || !Finite(volumevar) || !Finite(panvar) || frequencyvar < 0.0f || volumevar < 0.0f ||
            panvar < 0.0f)
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd   = Snd(this);
        snd->varFrequency = frequencyvar;
        snd->varVolume    = volumevar;
        snd->varPan       = panvar;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getVariations(float * frequencyvar, float * volumevar, float * panvar)
    {
        SoundImpl * snd = Snd(this);
        if (frequencyvar)
            *frequencyvar = snd->varFrequency;
        if (volumevar)
            *volumevar = snd->varVolume;
        if (panvar)
            *panvar = snd->varPan;
        return FMOD_OK;
    }

    // Keeps 0 < minDistance <= maxDistance, so later code can divide by the minimum. A minimum of
    // 0 is raised to 1e-6, and a maximum below the minimum is raised to it: 10 and 5 are stored as
    // 10 and 10.
    FMOD_RESULT Sound::set3DMinMaxDistance(float min, float max)
    {
        if (!Finite(min) || !Finite(max))
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd  = Snd(this);
        snd->minDistance = min > 1e-6f ? min : 1e-6f;
        snd->maxDistance = max < snd->minDistance ? snd->minDistance : max;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::get3DMinMaxDistance(float * min, float * max)
    {
        if (min)
            *min = Snd(this)->minDistance;
        if (max)
            *max = Snd(this)->maxDistance;
        return FMOD_OK;
    }

    // The outside angle is checked against the inside one, so coneInside <= coneOutside holds
    // afterwards: 90 with 45 is refused, while two equal angles are accepted. Nothing is stored
    // unless all three values pass.
    FMOD_RESULT Sound::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
    {
        if (!InRange(insideconeangle, 0.0f, 360.0f) || !InRange(outsideconeangle, insideconeangle, 360.0f) ||
            !InRange(outsidevolume, 0.0f, 1.0f))
            return FMOD_ERR_INVALID_PARAM;
        SoundImpl * snd        = Snd(this);
        snd->coneInside        = insideconeangle;
        snd->coneOutside       = outsideconeangle;
        snd->coneOutsideVolume = outsidevolume;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::get3DConeSettings(float * insideconeangle, float * outsideconeangle, float * outsidevolume)
    {
        SoundImpl * snd = Snd(this);
        if (insideconeangle)
            *insideconeangle = snd->coneInside;
        if (outsideconeangle)
            *outsideconeangle = snd->coneOutside;
        if (outsidevolume)
            *outsidevolume = snd->coneOutsideVolume;
        return FMOD_OK;
    }

    // Zero and up are plain counts. In FMOD, -1 stands for looping without end, so it is the one
    // negative value let through.
    FMOD_RESULT Sound::setLoopCount(int loopcount)
    {
        if (loopcount < -1)
            return FMOD_ERR_INVALID_PARAM;
        Snd(this)->loopCount = loopcount;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getLoopCount(int * loopcount)
    {
        if (!loopcount)
            return FMOD_ERR_INVALID_PARAM;
        *loopcount = Snd(this)->loopCount;
        return FMOD_OK;
    }

    // The new flags go through ApplyMode together with the current mode instead of replacing it
    // outright.
    FMOD_RESULT Sound::setMode(FMOD_MODE mode)
    {
        Snd(this)->mode = ApplyMode(Snd(this)->mode, mode);
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getMode(FMOD_MODE * mode)
    {
        if (!mode)
            return FMOD_ERR_INVALID_PARAM;
        *mode = Snd(this)->mode;
        return FMOD_OK;
    }

    // Works from frames, not from the size of pcm, which createSound leaves empty for sounds that
    // decode while playing. For a 2 second stereo sound at 44100 Hz it gives 88200 frames, 2000 ms
    // or 705600 bytes.
    FMOD_RESULT Sound::getLength(unsigned int * length, FMOD_TIMEUNIT lengthtype)
    {
        if (!length)
            return FMOD_ERR_INVALID_PARAM;
        return FromFrame(*Snd(this), Snd(this)->frames, lengthtype, *length) ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
    }

    // Only type describes the source. Format and bits are fixed at 32-bit float because that is
    // the decoded form that lock exposes and that byte lengths are counted in.
    FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE * type, FMOD_SOUND_FORMAT * format, int * channels, int * bits)
    {
        SoundImpl * snd = Snd(this);
        if (type)
            *type = snd->type;
        if (format)
            *format = FMOD_SOUND_FORMAT_PCMFLOAT;
        if (channels)
            *channels = snd->channels;
        if (bits)
            *bits = 32;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getNumSyncPoints(int * numsyncpoints)
    {
        if (!numsyncpoints)
            return FMOD_ERR_INVALID_PARAM;
        *numsyncpoints = static_cast<int>(Snd(this)->syncPoints.size());
        return FMOD_OK;
    }

    // The index follows the order of the list, which is not sorted by position. Deleting a point
    // moves the later ones down by one.
    FMOD_RESULT Sound::getSyncPoint(int index, FMOD_SYNCPOINT ** point)
    {
        SoundImpl * snd = Snd(this);
        if (!point)
            return FMOD_ERR_INVALID_PARAM;
        *point = nullptr;
        if (index < 0 || index >= static_cast<int>(snd->syncPoints.size()))
            return FMOD_ERR_INVALID_PARAM;
        *point = reinterpret_cast<FMOD_SYNCPOINT *>(snd->syncPoints[static_cast<std::size_t>(index)]);
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getSyncPointInfo(FMOD_SYNCPOINT * point, char * name, int namelen, unsigned int * offset,
                                        FMOD_TIMEUNIT offsettype)
    {
        SoundImpl * snd   = Snd(this);
        int         index = FindPoint(*snd, point);
        if (index < 0)
            return FMOD_ERR_INVALID_PARAM;
        const SyncPointImpl * p     = snd->syncPoints[static_cast<std::size_t>(index)];
        unsigned int          value = 0;
        // The conversion runs before any output is written, so a bad unit leaves both offset and
        // name untouched. The unit is not looked at when no offset is wanted.
        if (offset && !FromFrame(*snd, p->frame, offsettype, value))
            return FMOD_ERR_INVALID_PARAM;
        if (offset)
            *offset = value;
        if (name && namelen > 0)
        {
            // A long name is cut to fit and always terminated: namelen 5 turns "footstep" into
            // "foot".
            std::size_t n = std::strlen(p->name);
            if (n > static_cast<std::size_t>(namelen - 1))
                n = static_cast<std::size_t>(namelen - 1);
            std::memcpy(name, p->name, n);
            name[n] = 0;
        }
        return FMOD_OK;
    }

    FMOD_RESULT Sound::addSyncPoint(unsigned int offset, FMOD_TIMEUNIT offsettype, const char * name,
                                    FMOD_SYNCPOINT ** point)
    {
        SoundImpl *   snd   = Snd(this);
        std::uint64_t frame = 0;
        if (!ToFrame(*snd, offset, offsettype, frame))
            return FMOD_ERR_INVALID_PARAM;
        // Compared in 64 bits, before the cast below narrows the value, so a huge offset cannot
        // wrap into range. A point exactly at the end of the sound is allowed.
        if (frame > snd->frames)
            return FMOD_ERR_INVALID_POSITION;
        SyncPointImpl * p = New<SyncPointImpl>();
        if (!p)
            return FMOD_ERR_MEMORY;
        p->frame = static_cast<unsigned int>(frame);
        if (name)
        {
            // Names are limited to 255 characters plus the terminator; the rest is dropped without
            // an error.
            std::size_t n = std::strlen(name);
            n             = n > 255 ? 255 : n;
            std::memcpy(p->name, name, n);
            p->name[n] = 0;
        }
        // From here on the sound owns the point. The handle returned is optional, as the point can
        // still be reached through getSyncPoint.
        snd->syncPoints.push_back(p);
        if (point)
            *point = reinterpret_cast<FMOD_SYNCPOINT *>(p);
        return FMOD_OK;
    }

    FMOD_RESULT Sound::deleteSyncPoint(FMOD_SYNCPOINT * point)
    {
        SoundImpl * snd   = Snd(this);
        int         index = FindPoint(*snd, point);
        if (index < 0)
            return FMOD_ERR_INVALID_PARAM;
        // The object is freed first and its stale pointer erased straight after, so the index
        // found above must stay valid between the two steps.
        Delete(snd->syncPoints[static_cast<std::size_t>(index)]);
        snd->syncPoints.erase(snd->syncPoints.begin() + index);
        return FMOD_OK;
    }

    FMOD_RESULT Sound::setUserData(void * userdata)
    {
        Snd(this)->userData = userdata;
        return FMOD_OK;
    }

    FMOD_RESULT Sound::getUserData(void ** userdata)
    {
        if (!userdata)
            return FMOD_ERR_INVALID_PARAM;
        *userdata = Snd(this)->userData;
        return FMOD_OK;
    }

    // ---- ChannelGroup --------------------------------------------------------------

    FMOD_RESULT ChannelGroup::release()
    {
        // The master is refused because it is the group that orphaned voices and new groups fall
        // back on; the system deletes it itself. All references to the group are redirected before
        // it is freed, otherwise parent links and channel slots would dangle.
        ChannelGroupImpl * g = Grp(this);
        if (g->master)
            return FMOD_ERR_BADCOMMAND;
        SystemImpl * s = g->system;
        // What hung below the group moves to its parent; its voices go to the master.
        for (ChannelGroupImpl * other : s->groups)
            if (other->parent == g)
                other->parent = g->parent;
        // Idle slots are redirected too, not just those in use, since every slot keeps a group
        // pointer.
        for (ChannelSlot & c : s->channels)
            if (c.group == g)
                c.group = s->masterGroup;
        s->groups.erase(std::remove(s->groups.begin(), s->groups.end(), g), s->groups.end());
        Delete(g);
        return FMOD_OK;
    }

    // Clamps, unlike setPitch, which refuses values outside its range. The stored volume is the
    // group's own; EffectiveVolume multiplies it with those of its parents.
    FMOD_RESULT ChannelGroup::setVolume(float volume)
    {
        if (!Finite(volume))
            return FMOD_ERR_INVALID_PARAM;
        Grp(this)->volume = std::clamp(volume, 0.0f, 1.0f);
        return FMOD_OK;
    }

    FMOD_RESULT ChannelGroup::getVolume(float * volume)
    {
        if (!volume)
            return FMOD_ERR_INVALID_PARAM;
        *volume = Grp(this)->volume;
        return FMOD_OK;
    }

    // Zero is refused and 16 is the highest factor accepted. Pitches multiply along the parent
    // chain, so the limit applies to each group and not to the product.
    FMOD_RESULT ChannelGroup::setPitch(float pitch)
    {
        if (!Finite(pitch) || pitch <= 0.0f || pitch > 16.0f)
            return FMOD_ERR_INVALID_PARAM;
        Grp(this)->pitch = pitch;
        return FMOD_OK;
    }

    FMOD_RESULT ChannelGroup::getPitch(float * pitch)
    {
        if (!pitch)
            return FMOD_ERR_INVALID_PARAM;
        *pitch = Grp(this)->pitch;
        return FMOD_OK;
    }

    // The volume is kept while muted, so unmuting restores it. EffectiveVolume counts a muted
    // group as 0, which also silences the groups below it.
    FMOD_RESULT ChannelGroup::setMute(bool mute)
    {
        Grp(this)->mute = mute;
        return FMOD_OK;
    }

    FMOD_RESULT ChannelGroup::getMute(bool * mute)
    {
        if (!mute)
            return FMOD_ERR_INVALID_PARAM;
        *mute = Grp(this)->mute;
        return FMOD_OK;
    }

    // Moves the group under this one, replacing its former parent. Both must belong to the same
    // system, and the master cannot be moved because it is the root.
    FMOD_RESULT ChannelGroup::addGroup(ChannelGroup * group)
    {
        ChannelGroupImpl * self  = Grp(this);
        ChannelGroupImpl * child = Grp(group);
        if (!child || child->system != self->system || child->master)
            return FMOD_ERR_INVALID_PARAM;
        // Walks from this group up to the root. Meeting the child there means it is this group
        // itself or one of its ancestors; linking it would make the parent loops in
        // EffectiveVolume and EffectivePitch run forever.
        for (const ChannelGroupImpl * g = self; g; g = g->parent)
            if (g == child)
                return FMOD_ERR_INVALID_PARAM; // the tree would close on itself
        child->parent = self;
        return FMOD_OK;
    }

    FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup ** group)
    {
        if (!group)
            return FMOD_ERR_INVALID_PARAM;
        *group = Grp(this)->parent;
        return FMOD_OK;
    }

    FMOD_RESULT ChannelGroup::getName(char * name, int namelen)
    {
        if (!name || namelen <= 0)
            return FMOD_ERR_INVALID_PARAM;
        // The stored text includes its terminator, so its length is size - 1. Names too long for
        // the buffer are cut to namelen - 1 characters.
        const Vec<char> & text = Grp(this)->name;
        std::size_t       n    = text.empty() ? 0 : text.size() - 1;
        if (n > static_cast<std::size_t>(namelen - 1))
            n = static_cast<std::size_t>(namelen - 1);
        std::memcpy(name, text.data(), n);
        name[n] = 0;
        return FMOD_OK;
    }

    // Counts only the channels assigned directly to this group; those in its subgroups are not
    // included.
    FMOD_RESULT ChannelGroup::getNumChannels(int * numchannels)
    {
        if (!numchannels)
            return FMOD_ERR_INVALID_PARAM;
        int n = 0;
        for (const ChannelSlot & c : Grp(this)->system->channels)
            n += (c.inUse && c.group == Grp(this)) ? 1 : 0;
        *numchannels = n;
        return FMOD_OK;
    }

    // ---- Reverb --------------------------------------------------------------------

    FMOD_RESULT Reverb::release()
    {
        // The reference to the list is taken through the system, not copied, so the erase acts on
        // the system's own list. It must come before the Delete, or the system's destructor would
        // free the reverb a second time.
        ReverbImpl *        r    = Rev(this);
        Vec<ReverbImpl *> & list = r->system->reverbs;
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
        Delete(r);
        return FMOD_OK;
    }

    // Copies the whole structure without checking its values, so the caller's one need not be
    // kept.
    FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES * properties)
    {
        if (!properties)
            return FMOD_ERR_INVALID_PARAM;
        Rev(this)->properties = *properties;
        return FMOD_OK;
    }

    FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES * properties)
    {
        if (!properties)
            return FMOD_ERR_INVALID_PARAM;
        *properties = Rev(this)->properties;
        return FMOD_OK;
    }

    FMOD_RESULT Reverb::setActive(bool active)
    {
        Rev(this)->active = active;
        return FMOD_OK;
    }

    FMOD_RESULT Reverb::getActive(bool * active)
    {
        if (!active)
            return FMOD_ERR_INVALID_PARAM;
        *active = Rev(this)->active;
        return FMOD_OK;
    }

    // A null position keeps the old one, while the distances are always replaced. A maximum below
    // the minimum is raised to it: 20 and 5 are stored as 20 and 20.
    FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR * position, float mindistance, float maxdistance)
    {
        if ((position && !Finite(*position)) || !Finite(mindistance) || !Finite(maxdistance))
            return FMOD_ERR_INVALID_PARAM;
        ReverbImpl * r = Rev(this);
        if (position)
            r->position = *position;
        r->minDistance = mindistance;
        r->maxDistance = maxdistance < mindistance ? mindistance : maxdistance;
        return FMOD_OK;
    }

    FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR * position, float * mindistance, float * maxdistance)
    {
        ReverbImpl * r = Rev(this);
        if (position)
            *position = r->position;
        if (mindistance)
            *mindistance = r->minDistance;
        if (maxdistance)
            *maxdistance = r->maxDistance;
        return FMOD_OK;
    }
} // namespace FMOD
