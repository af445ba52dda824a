// The software mixer and its sinks. Each update mixes the frames its clock
// advanced, block by block: every playing voice is resampled (linear
// interpolation) from its sound, scaled by its gain, placed by its pan and
// added to the block, which then goes to the sink (null, memory ring or WAV
// file).
//
// Gain = channel volume x the group chain (volume, mute) x the 3D roll-off x
// the cone x (1 - direct occlusion). Roll-off: logarithmic
// min / (min + scale x (d - min)) beyond min, held at its value at max beyond
// max; linear 1 up to min, 0 at max. Pan: the balance law (left = min(1, 1 -
// pan), right = min(1, 1 + pan)), with the 2D pan blended with the 3D pan by
// the pan level; the 3D pan is the source direction on the listener's right
// vector (up x forward: left-handed, forward Z, up Y), narrowed by the spread.

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    namespace
    {
        FMOD_VECTOR Sub(const FMOD_VECTOR & a, const FMOD_VECTOR & b)
        {
            return {a.x - b.x, a.y - b.y, a.z - b.z};
        }
        float Dot(const FMOD_VECTOR & a, const FMOD_VECTOR & b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z;
        }
        FMOD_VECTOR Cross(const FMOD_VECTOR & a, const FMOD_VECTOR & b)
        {
            return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        }
        float Length(const FMOD_VECTOR & a)
        {
            return std::sqrt(Dot(a, a));
        }

        constexpr float kSpeedOfSound = 340.0f; // metres per second
        constexpr float kPi           = 3.14159265358979f;

        void PutU32(unsigned char * p, std::uint32_t v)
        {
            p[0] = static_cast<unsigned char>(v);
            p[1] = static_cast<unsigned char>(v >> 8);
            p[2] = static_cast<unsigned char>(v >> 16);
            p[3] = static_cast<unsigned char>(v >> 24);
        }
        void PutU16(unsigned char * p, std::uint16_t v)
        {
            p[0] = static_cast<unsigned char>(v);
            p[1] = static_cast<unsigned char>(v >> 8);
        }
    } // namespace

    void SystemImpl::Compute(ChannelSlot & c, float & gain, float & pan, float & pitch) const
    {
        gain = c.mute ? 0.0f : c.volume;
        gain *= c.group ? c.group->EffectiveVolume() : 1.0f;
        pitch = c.group ? c.group->EffectivePitch() : 1.0f;
        pan   = c.pan;
        if (c.mode & FMOD_3D)
        {
            FMOD_VECTOR rel = Sub(c.pos, listenerPos);
            float       d   = Length(rel);
            float       mn = c.minDistance, mx = c.maxDistance;
            float       rolloff = 1.0f;
            if (c.mode & FMOD_3D_LINEARROLLOFF)
                rolloff = d <= mn ? 1.0f : (d >= mx ? 0.0f : (mx - d) / (mx - mn));
            else if (d > mn)
            {
                float held = d < mx ? d : mx;
                rolloff    = mn / (mn + rolloffScale * (held - mn));
            }
            gain *= rolloff;

            if (c.coneInside < 360.0f || c.coneOutside < 360.0f)
            {
                float ol   = Length(c.coneOrientation);
                float cone = 1.0f;
                if (ol > 0.0f && d > 0.0f)
                {
                    float cosine = -Dot(c.coneOrientation, rel) / (ol * d); // towards the listener
                    cosine       = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
                    float angle  = std::acos(cosine) * 360.0f / kPi; // the full cone angle that holds it
                    if (angle <= c.coneInside)
                        cone = 1.0f;
                    else if (angle >= c.coneOutside)
                        cone = c.coneOutsideVolume;
                    else
                        cone = 1.0f +
                               (c.coneOutsideVolume - 1.0f) * (angle - c.coneInside) / (c.coneOutside - c.coneInside);
                }
                gain *= cone;
            }

            float pan3d = 0.0f;
            if (d > 0.0f)
            {
                FMOD_VECTOR right = Cross(listenerUp, listenerForward);
                float       rl    = Length(right);
                if (rl > 0.0f)
                    pan3d = Dot(rel, right) / (rl * d);
                pan3d *= 1.0f - c.spread / 360.0f;
            }
            pan = c.pan * (1.0f - c.panLevel) + pan3d * c.panLevel;

            if (dopplerScale > 0.0f && d > 0.0f)
            {
                float speed           = kSpeedOfSound * distanceFactor;
                float towardsListener = -Dot(c.vel, rel) / d * dopplerScale; // source approaching: positive
                float towardsSource   = Dot(listenerVel, rel) / d * dopplerScale;
                float below           = speed - towardsListener;
                float factor          = below > speed * 0.1f ? (speed + towardsSource) / below : 10.0f;
                pitch *= factor < 0.1f ? 0.1f : (factor > 10.0f ? 10.0f : factor);
            }
        }
        gain *= 1.0f - c.occlusionDirect;
        c.audibility = gain;
    }

    void SystemImpl::Mix(std::uint64_t frames)
    {
        std::uint64_t blockFrames = dspBufferLength;
        while (frames)
        {
            std::uint64_t n = frames < blockFrames ? frames : blockFrames;
            std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n * outputChannels), 0.0f);
            for (std::size_t i = 0; i < channels.size(); ++i)
                if (channels[i].inUse)
                    MixChannel(static_cast<int>(i), block.data(), n, mixedFrames);
            SinkWrite(block.data(), n);
            mixedFrames += n;
            counters.framesMixed += static_cast<unsigned int>(n);
            frames -= n;
        }
    }

    void SystemImpl::MixChannel(int index, float * out, std::uint64_t frames, std::uint64_t clockStart)
    {
        ChannelSlot & c = channels[static_cast<std::size_t>(index)];
        if (c.paused || c.startClock >= clockStart + frames)
            return;
        SoundImpl &   snd   = *c.sound;
        std::uint64_t first = c.startClock > clockStart ? c.startClock - clockStart : 0;
        float         gain, pan, pitch;
        Compute(c, gain, pan, pitch);
        if (snd.frames == 0)
        {
            StopSlot(index, true);
            return;
        }
        double      step    = static_cast<double>(c.frequency) * pitch / rate;
        const int   inCh    = snd.channels;
        const float left    = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
        const float right   = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
        const bool  audible = gain > 0.0f;
        const bool  filter  = (flags & FMOD_INIT_SOFTWARE_HRTF_LOWPASS) && c.occlusionDirect > 0.0f;
        float       alpha   = 1.0f;
        if (filter)
        {
            // The cutoff falls from 20 kHz (no occlusion) to 20 Hz (full) on a
            // logarithmic scale.
            float cutoff = 20.0f * std::pow(1000.0f, 1.0f - c.occlusionDirect);
            alpha        = 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(rate));
            if (!c.lowpassInit)
            {
                std::memset(c.lowpassState, 0, sizeof c.lowpassState);
                c.lowpassInit = true;
            }
        }
        const FMOD_MODE loop   = c.mode & FMOD_LOOP_MASK;
        const double    length = snd.frames;
        float           x[8];
        // The sound's sync points in [from, to), queued for the end of the update.
        auto QueueSyncPoints = [&](double a_dFrom, double a_dTo)
        {
            for (std::size_t q = 0; q < snd.syncPoints.size(); ++q)
            {
                double f = snd.syncPoints[q]->frame;
                if (f >= a_dFrom && f < a_dTo)
                    events.push_back(
                        {Handle(index), c.callback, FMOD_CHANNEL_CALLBACKTYPE_SYNCPOINT, static_cast<int>(q)});
            }
        };
        // The plain case (forward, mono or stereo into stereo, no speaker
        // levels) mixes runs of frames that cannot reach the sound's
        // last frame in a loop without the end and loop checks; the same
        // positions and samples as the frame-by-frame path below.
        const bool  plain       = !filter && !c.speakerLevelsSet && outputChannels == 2 && inCh <= 2;
        const float interpolate = resampler == FMOD_DSP_RESAMPLER_LINEAR ? 1.0f : 0.0f;
        // The source: a sample's PCM, or the channel's window of a sound
        // decoded while playing (frame f at src + (f - srcStart) * inCh).
        StreamState *      stream = c.stream;
        static const float kSilence[8]{};
        auto               Frame = [&](std::uint32_t f, bool backwards) -> const float *
        {
            if (!stream)
                return &snd.pcm[static_cast<std::size_t>(f) * inCh];
            if (!stream->Hold(snd, f, backwards, counters.decoderSeeks))
                return kSilence; // the decoder could not give it
            return &stream->window[static_cast<std::size_t>(f - stream->start) * inCh];
        };
        float xa[8];
        for (std::uint64_t i = first; i < frames; ++i)
        {
            if (plain && c.direction > 0)
            {
                // The frames a run may read: all of a sample; what the window
                // holds from the play position on for a stream.
                const float * src      = snd.pcm.data();
                std::uint64_t srcStart = 0;
                double        avail    = length;
                if (stream && audible)
                {
                    std::uint32_t at = static_cast<std::uint32_t>(c.position);
                    if (at < snd.frames && stream->Hold(snd, at, false, counters.decoderSeeks))
                    {
                        src      = stream->window.data();
                        srcStart = stream->start;
                        avail    = static_cast<double>(stream->start + stream->count);
                        avail    = avail < length ? avail : length;
                    }
                    else
                        avail = 0.0;
                }
                double room = (avail - 1.0 - c.position) / step;
                if (room >= 2.0)
                {
                    std::uint64_t run = static_cast<std::uint64_t>(room);
                    if (run > frames - i)
                        run = frames - i;
                    double  p = c.position;
                    float * o = out + i * 2;
                    if (!audible)
                        for (std::uint64_t k = 0; k < run; ++k)
                            p += step;
                    else if (inCh == 1)
                        for (std::uint64_t k = 0; k < run; ++k, o += 2, p += step)
                        {
                            std::uint32_t j = static_cast<std::uint32_t>(p);
                            float         f = static_cast<float>(p - j) * interpolate;
                            const float * a = src + (j - srcStart);
                            float         v = a[0] + (a[1] - a[0]) * f;
                            o[0] += v * left;
                            o[1] += v * right;
                        }
                    else
                        for (std::uint64_t k = 0; k < run; ++k, o += 2, p += step)
                        {
                            std::uint32_t j = static_cast<std::uint32_t>(p);
                            float         f = static_cast<float>(p - j) * interpolate;
                            const float * a = src + 2 * (j - srcStart);
                            float         l = a[0] + (a[2] - a[0]) * f;
                            float         r = a[1] + (a[3] - a[1]) * f;
                            o[0] += l * left;
                            o[1] += r * right;
                        }
                    if (c.callback)
                        QueueSyncPoints(c.position, p);
                    c.position = p;
                    i += run - 1;
                    continue;
                }
            }
            double        pos = c.position;
            std::uint32_t i0  = static_cast<std::uint32_t>(pos);
            if (i0 >= snd.frames)
                i0 = snd.frames - 1;
            std::uint32_t i1 = i0 + 1;
            if (i1 >= snd.frames)
                i1 = (loop & FMOD_LOOP_NORMAL) ? 0 : i0;
            float frac = static_cast<float>(pos - i0) * interpolate;
            if (audible)
            {
                // The first frame is copied out: on a window's edge reading the
                // second moves the window on.
                const float * a = Frame(i0, c.direction < 0);
                std::memcpy(xa, a, sizeof(float) * static_cast<std::size_t>(inCh));
                const float * b = stream && i1 < i0 && stream->haveHead ? stream->head : Frame(i1, c.direction < 0);
                for (int k = 0; k < inCh; ++k)
                {
                    x[k] = xa[k] + (b[k] - xa[k]) * frac;
                    if (filter)
                        x[k] = c.lowpassState[k] += alpha * (x[k] - c.lowpassState[k]);
                }
                float * o = out + i * outputChannels;
                if (c.speakerLevelsSet && outputChannels == 2)
                {
                    for (int k = 0; k < inCh; ++k)
                    {
                        o[0] += x[k] * gain * c.speakerLevels[FMOD_SPEAKER_FRONT_LEFT][k];
                        o[1] += x[k] * gain * c.speakerLevels[FMOD_SPEAKER_FRONT_RIGHT][k];
                    }
                }
                else if (outputChannels == 1)
                {
                    float sum = 0.0f;
                    for (int k = 0; k < inCh; ++k)
                        sum += x[k];
                    o[0] += sum * gain / static_cast<float>(inCh);
                }
                else if (inCh == 1)
                {
                    o[0] += x[0] * left;
                    o[1] += x[0] * right;
                }
                else
                {
                    // Even source channels to the left, odd ones to the right.
                    for (int k = 0; k < inCh; ++k)
                        o[k & 1] += x[k] * ((k & 1) ? right : left);
                }
            }

            double next = pos + step * c.direction;
            if (c.direction > 0 && c.callback)
                QueueSyncPoints(pos, next);
            bool more = c.loopCount < 0 || c.loopsDone < c.loopCount;
            if (c.direction > 0 && next >= length)
            {
                if ((loop & FMOD_LOOP_NORMAL) && more)
                {
                    next -= length;
                    while (next >= length)
                        next -= length;
                    ++c.loopsDone;
                }
                else if ((loop & FMOD_LOOP_BIDI) && more && snd.frames > 1)
                {
                    next        = 2.0 * (length - 1.0) - next;
                    next        = next < 0.0 ? 0.0 : next;
                    c.direction = -1;
                    ++c.loopsDone;
                }
                else
                {
                    StopSlot(index, true); // the last source frame went out at output frame i
                    return;
                }
            }
            else if (c.direction < 0 && next < 0.0)
            {
                // A ping-pong loop counts each turn, at either end.
                if (!more)
                {
                    StopSlot(index, true);
                    return;
                }
                next        = -next;
                c.direction = 1;
                ++c.loopsDone;
            }
            c.position = next;
        }
    }

    void SystemImpl::SinkWrite(const float * data, std::uint64_t frames)
    {
        if (sink == FMODTEST_SINK_MEMORY)
        {
            for (std::uint64_t i = 0; i < frames; ++i)
            {
                std::uint64_t at = (mixedFrames + i) % ringFrames;
                for (int c = 0; c < outputChannels; ++c)
                    ring[static_cast<std::size_t>(at * outputChannels + c)] = data[i * outputChannels + c];
            }
        }
        else if (sink == FMODTEST_SINK_WAV && wavFile >= 0)
        {
            if (!data)
            {
                // The header of a float WAV; its sizes are mended on release.
                unsigned char h[44] = {};
                std::memcpy(h, "RIFF", 4);
                PutU32(h + 4, static_cast<std::uint32_t>(36 + wavDataBytes));
                std::memcpy(h + 8, "WAVEfmt ", 8);
                PutU32(h + 16, 16);
                PutU16(h + 20, 3);
                PutU16(h + 22, static_cast<std::uint16_t>(outputChannels));
                PutU32(h + 24, static_cast<std::uint32_t>(rate));
                PutU32(h + 28, static_cast<std::uint32_t>(rate * outputChannels * 4));
                PutU16(h + 32, static_cast<std::uint16_t>(outputChannels * 4));
                PutU16(h + 34, 32);
                std::memcpy(h + 36, "data", 4);
                PutU32(h + 40, static_cast<std::uint32_t>(wavDataBytes));
                if (::pwrite(wavFile, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
                    std::fprintf(stderr, "audio: the WAV sink's header could not be written\n");
                return;
            }
            std::size_t   bytes = static_cast<std::size_t>(frames * outputChannels * 4);
            unsigned char tmp[4096];
            std::size_t   done = 0;
            const float * p    = data;
            while (done < bytes)
            {
                std::size_t n = 0;
                while (n + 4 <= sizeof tmp && done + n < bytes)
                {
                    std::uint32_t u;
                    std::memcpy(&u, p++, 4);
                    PutU32(tmp + n, u);
                    n += 4;
                }
                if (::pwrite(wavFile, tmp, n, static_cast<off_t>(44 + wavDataBytes + done)) != static_cast<ssize_t>(n))
                {
                    std::fprintf(stderr, "audio: the WAV sink could not be written; it stops here\n");
                    ::close(wavFile);
                    wavFile = -1;
                    return;
                }
                done += n;
            }
            wavDataBytes += bytes;
        }
    }

    void SystemImpl::SinkClose()
    {
        if (wavFile < 0)
            return;
        SinkWrite(nullptr, 0);
        ::close(wavFile);
        wavFile = -1;
        if (std::rename(wavTempPath.data(), wavPath.data()) != 0)
            std::fprintf(stderr, "audio: the WAV sink could not be renamed to %s\n", wavPath.data());
    }
} // namespace fmodimpl
