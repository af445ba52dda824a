// The MPEG reader: libmpg123 (when the build found it) in feed mode over the
// bytes in memory. Describing a sound decodes it once to count its frames, so
// the length is exact whatever the mode asks. A seek forward decodes and drops
// the frames in between; a seek back starts again from the first byte: the
// frames after a seek are then exactly those of a decode from the start, which
// a seek through the frame index would not promise (the bit reservoir and the
// synthesis filter carry state from frame to frame). Without libmpg123, or
// when no valid frame is found, the answer is a format error. The decoder's
// own working memory comes from the C library, not from the memory callbacks;
// the decoded PCM does.

#include <algorithm>

#include "platform/fmod/ts_fmodinternal.h"

#ifdef KALDER_FMOD_MPEG
#include <mpg123.h>
#endif

namespace fmodimpl
{
    bool CanDecodeMpeg()
    {
#ifdef KALDER_FMOD_MPEG
        return true;
#else
        return false;
#endif
    }

#ifdef KALDER_FMOD_MPEG
    namespace
    {
        struct MpegDecoder : Decoder
        {
            const unsigned char * data       = nullptr;
            std::size_t           size       = 0;
            mpg123_handle *       handle     = nullptr;
            int                   channels   = 0;
            long                  rate       = 0; // check-words: libmpg123's rate type
            bool                  haveFormat = false;
            bool                  ended      = false;
            bool                  failed     = false; // a format the mixer cannot take
            bool                  counting   = false; // frames are counted, not read
            std::uint64_t         at         = 0;     // the next frame Read gives
            float                 buffer[4608];
            std::size_t           bufferAt = 0, bufferEnd = 0; // in samples

            ~MpegDecoder() override
            {
                if (handle)
                    mpg123_delete(handle);
            }

            bool Start()
            {
                static const int initialised = mpg123_init();
                (void)initialised;
                if (handle)
                    mpg123_delete(handle);
                int error = 0;
                handle    = mpg123_new(nullptr, &error);
                if (!handle)
                    return false;
                mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
                mpg123_format_none(handle);
                const long * rates = nullptr; // check-words: libmpg123's rate type
                std::size_t  count = 0;
                mpg123_rates(&rates, &count);
                for (std::size_t i = 0; i < count; ++i)
                    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
                haveFormat = false;
                ended      = mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, data, size) != MPG123_OK;
                at         = 0;
                bufferAt = bufferEnd = 0;
                return true;
            }

            // The next block of decoded samples into the buffer; false at the end.
            bool Refill()
            {
                while (!ended)
                {
                    std::size_t done = 0;
                    int         ret  = mpg123_read(handle, buffer, sizeof buffer, &done);
                    if (ret == MPG123_NEW_FORMAT)
                    {
                        long rateNow     = 0; // check-words: libmpg123's rate type
                        int  channelsNow = 0, encoding = 0;
                        mpg123_getformat(handle, &rateNow, &channelsNow, &encoding);
                        if (haveFormat && (channelsNow != channels || rateNow != rate))
                        {
                            ended = true; // a change of format mid-stream ends the sound
                            break;
                        }
                        if (!haveFormat && (channelsNow < 1 || channelsNow > 2 || rateNow <= 0 ||
                                            (channels && (channelsNow != channels || rateNow != rate))))
                        {
                            failed = ended = true;
                            break;
                        }
                        channels   = channelsNow;
                        rate       = rateNow;
                        haveFormat = true;
                        continue;
                    }
                    std::size_t n = haveFormat ? done / sizeof(float) : 0;
                    n -= n % static_cast<std::size_t>(channels ? channels : 1);
                    if (!counting)
                        for (std::size_t i = 0; i < n; ++i)
                            buffer[i] = std::isfinite(buffer[i]) ? buffer[i] : 0.0f;
                    bufferAt  = 0;
                    bufferEnd = n;
                    if (ret != MPG123_OK)
                        ended = true; // more data needed (all was fed), done, or a decoder error
                    if (n)
                        return true;
                }
                return false;
            }

            // Reads (dest) or drops (null) up to `frames` frames.
            std::size_t Take(float * dest, std::size_t frames)
            {
                std::size_t got = 0;
                while (got < frames)
                {
                    if (bufferAt == bufferEnd && !Refill())
                        break;
                    std::size_t n = std::min(frames - got, (bufferEnd - bufferAt) / channels);
                    if (dest)
                        std::copy(buffer + bufferAt, buffer + bufferAt + n * channels, dest + got * channels);
                    bufferAt += n * channels;
                    got += n;
                }
                at += got;
                return got;
            }

            std::size_t Read(float * dest, std::size_t frames) override { return Take(dest, frames); }

            bool Seek(std::uint64_t frame) override
            {
                if (frame < at && !Start())
                    return false;
                while (at < frame)
                {
                    std::uint64_t left = frame - at;
                    if (!Take(nullptr, left > 65536 ? 65536 : static_cast<std::size_t>(left)))
                        return false;
                }
                return true;
            }
        };
    } // namespace
#endif

    FMOD_RESULT OpenMpeg(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                         Decoder ** decoder)
    {
        sound.type = FMOD_SOUND_TYPE_MPEG;
#ifdef KALDER_FMOD_MPEG
        MpegDecoder * d = New<MpegDecoder>();
        if (!d)
            return FMOD_ERR_MEMORY;
        d->data = data;
        d->size = size;
        if (!describe)
        {
            d->channels = sound.channels; // the format the description found
            d->rate     = sound.rate;
        }
        if (!d->Start())
        {
            Delete(d);
            return FMOD_ERR_MEMORY;
        }
        if (describe)
        {
            // Decoded PCM may not outgrow the input beyond what the smallest
            // frames give (about 330 floats per byte), nor, for a sample that
            // holds it, 256 MB; nor 4 G frames.
            const std::uint64_t limit = std::min<std::uint64_t>(
                size * 512 + 65536, sound.decodesWhilePlaying ? std::uint64_t(0xFFFFFFFFu) : std::uint64_t(64) << 20);
            std::uint64_t total = 0;
            d->counting         = true;
            while (d->Refill())
            {
                total += d->bufferEnd;
                if (total > limit)
                    break;
            }
            if (d->failed || !d->haveFormat || total > limit)
            {
                Delete(d);
                return FMOD_ERR_FORMAT; // no valid frame, or more than the input can hold
            }
            d->counting        = false;
            sound.channels     = d->channels;
            sound.rate         = static_cast<int>(d->rate);
            sound.frames       = static_cast<unsigned int>(total / static_cast<std::uint64_t>(d->channels));
            sound.defFrequency = static_cast<float>(sound.rate);
            if (decoder && !d->Start())
            {
                Delete(d);
                return FMOD_ERR_MEMORY;
            }
        }
        if (decoder)
            *decoder = d;
        else
            Delete(d);
        return FMOD_OK;
#else
        (void)data;
        (void)size;
        (void)describe;
        (void)decoder;
        return FMOD_ERR_FORMAT;
#endif
    }
} // namespace fmodimpl
