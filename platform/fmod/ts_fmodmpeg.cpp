// The MPEG reader: libmpg123 (when the build found it) decodes the whole
// block to float PCM at creation, so the length is exact whatever the mode
// asks. Without libmpg123, or when no valid frame is found, the answer is a
// format error. The decoder's own working memory comes from the C library,
// not from the memory callbacks; the decoded PCM does.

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
        // One decode of the whole block. Without `dest` it only counts the
        // samples and reads the format; with it, it writes at most `capacity`
        // samples there. Two passes size the PCM once, where growing it while
        // decoding cost twenty times libmpg123's own time.
        FMOD_RESULT Pass(const unsigned char * data, std::size_t size, float * dest, std::size_t capacity,
                         SoundImpl & sound, std::size_t & total)
        {
            // Decoded PCM may not outgrow the input beyond what the smallest
            // frames give (about 330 floats per byte), nor 256 MB.
            const std::size_t limit       = std::min<std::size_t>(size * 512 + 65536, std::size_t(64) << 20);
            static const int  initialised = mpg123_init();
            (void)initialised;
            int             error  = 0;
            mpg123_handle * handle = mpg123_new(nullptr, &error);
            if (!handle)
                return FMOD_ERR_MEMORY;
            mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
            mpg123_format_none(handle);
            const long * rates = nullptr; // check-words: libmpg123's rate type
            std::size_t  count = 0;
            mpg123_rates(&rates, &count);
            for (std::size_t i = 0; i < count; ++i)
                mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
            FMOD_RESULT result     = FMOD_OK;
            bool        haveFormat = false;
            total                  = 0;
            if (mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, data, size) != MPG123_OK)
                result = FMOD_ERR_FORMAT;
            float buffer[4608];
            while (result == FMOD_OK)
            {
                std::size_t done = 0;
                int         ret  = mpg123_read(handle, buffer, sizeof buffer, &done);
                if (ret == MPG123_NEW_FORMAT)
                {
                    long rate     = 0; // check-words: libmpg123's rate type
                    int  channels = 0, encoding = 0;
                    mpg123_getformat(handle, &rate, &channels, &encoding);
                    if (haveFormat && (channels != sound.channels || rate != sound.rate))
                        break; // a change of format mid-stream ends the sound
                    sound.rate     = static_cast<int>(rate);
                    sound.channels = channels;
                    haveFormat     = channels >= 1 && channels <= 2 && rate > 0;
                    if (!haveFormat)
                        result = FMOD_ERR_FORMAT;
                    continue;
                }
                std::size_t n = haveFormat ? done / sizeof(float) : 0;
                if (total + n > limit)
                {
                    result = FMOD_ERR_FORMAT;
                    break;
                }
                if (dest)
                {
                    n = std::min(n, capacity - total);
                    for (std::size_t i = 0; i < n; ++i)
                        dest[total + i] = std::isfinite(buffer[i]) ? buffer[i] : 0.0f;
                }
                total += n;
                if (ret != MPG123_OK)
                    break; // more data needed (all was fed), done, or a decoder error
            }
            mpg123_delete(handle);
            if (result == FMOD_OK && !haveFormat)
                result = FMOD_ERR_FORMAT; // no valid frame
            return result;
        }
    } // namespace
#endif

    FMOD_RESULT DecodeMpeg(const unsigned char * data, std::size_t size, SoundImpl & sound)
    {
        sound.type = FMOD_SOUND_TYPE_MPEG;
#ifdef KALDER_FMOD_MPEG
        std::size_t total  = 0;
        FMOD_RESULT result = Pass(data, size, nullptr, 0, sound, total);
        if (result != FMOD_OK)
            return result;
        sound.pcm.resize(total);
        result = Pass(data, size, sound.pcm.data(), total, sound, total);
        if (result != FMOD_OK)
            return result;
        sound.frames = static_cast<unsigned int>(total / static_cast<std::size_t>(sound.channels));
        sound.pcm.resize(static_cast<std::size_t>(sound.frames) * sound.channels);
        sound.defFrequency = static_cast<float>(sound.rate);
        return FMOD_OK;
#else
        (void)data;
        (void)size;
        return FMOD_ERR_FORMAT;
#endif
    }
} // namespace fmodimpl
