// The Ogg Vorbis reader: libvorbisfile (when the build found it) over the
// bytes in memory through read, seek and tell callbacks, so no file is ever
// opened. Describing a sound decodes it once to count its frames, so the
// length is exact (the granule positions of a damaged or hostile file may
// claim any length). Every link of a chained file must have the first link's
// channels and rate, else the sound is a format error. A seek goes through
// vorbisfile's sample-exact seek, checked by its own position; where that
// fails the decoder starts again and drops the frames before the place.
// libvorbis's working memory comes from the C library, not from the memory
// callbacks; the decoded PCM does.

#include <algorithm>
#include <cstring>

#include "platform/fmod/ts_fmodinternal.h"

#ifdef KALDER_FMOD_OGG
#include <vorbis/vorbisfile.h>
#endif

namespace fmodimpl
{
    bool CanDecodeOgg()
    {
#ifdef KALDER_FMOD_OGG
        return true;
#else
        return false;
#endif
    }

#ifdef KALDER_FMOD_OGG
    namespace
    {
        struct Memory
        {
            const unsigned char * data = nullptr;
            std::size_t           size = 0;
            std::size_t           at   = 0;
        };

        std::size_t ReadMemory(void * dest, std::size_t size, std::size_t count, void * source)
        {
            Memory &    m    = *static_cast<Memory *>(source);
            std::size_t want = size && count <= (~std::size_t(0)) / size ? size * count : 0;
            std::size_t n    = std::min(want, m.size - m.at);
            std::memcpy(dest, m.data + m.at, n);
            m.at += n;
            return size ? n / size : 0;
        }
        int SeekMemory(void * source, ogg_int64_t offset, int whence)
        {
            Memory &    m    = *static_cast<Memory *>(source);
            ogg_int64_t base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at)
                               : whence == SEEK_END ? static_cast<ogg_int64_t>(m.size)
                                                    : -1;
            if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(m.size) - base)
                return -1;
            m.at = static_cast<std::size_t>(base + offset);
            return 0;
        }
        long TellMemory(void * source) // check-words: vorbisfile's callback type
        {
            return static_cast<long>(static_cast<Memory *>(source)->at); // check-words: vorbisfile's callback type
        }
        const ov_callbacks kCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

        struct OggDecoder : Decoder
        {
            Memory         memory;
            OggVorbis_File file{};
            bool           open      = false;
            int            channels  = 0;
            int            rate      = 0;
            std::uint64_t  at        = 0;
            bool           ended     = false;
            float **       pending   = nullptr; // the block ov_read_float gave, planar
            std::size_t    pendingAt = 0, pendingEnd = 0;

            ~OggDecoder() override { Close(); }
            void Close()
            {
                if (open)
                    ov_clear(&file);
                open = false;
            }
            bool Start()
            {
                Close();
                memory.at = 0;
                if (ov_open_callbacks(&memory, &file, nullptr, 0, kCallbacks) != 0)
                    return false;
                open      = true;
                at        = 0;
                ended     = false;
                pending   = nullptr;
                pendingAt = pendingEnd = 0;
                return true;
            }
            bool Refill()
            {
                int holes = 0;
                while (!ended)
                {
                    int  link = 0;
                    long n    = ov_read_float(&file, &pending, 4096, &link); // check-words: vorbisfile's type
                    if (n == OV_HOLE && ++holes < 1024)
                        continue; // a gap in the pages: the next page goes on
                    const vorbis_info * info = n > 0 ? ov_info(&file, link) : nullptr;
                    if (n <= 0 || !info || info->channels != channels || info->rate != rate)
                    {
                        ended   = true; // the end, a broken link or a change of format
                        pending = nullptr;
                        return false;
                    }
                    pendingAt  = 0;
                    pendingEnd = static_cast<std::size_t>(n);
                    return true;
                }
                return false;
            }
            std::size_t Take(float * dest, std::size_t frames)
            {
                std::size_t got = 0;
                while (got < frames)
                {
                    if (pendingAt == pendingEnd && !Refill())
                        break;
                    std::size_t n = std::min(frames - got, pendingEnd - pendingAt);
                    if (dest)
                        for (std::size_t f = 0; f < n; ++f)
                            for (int c = 0; c < channels; ++c)
                            {
                                float v                        = pending[c][pendingAt + f];
                                dest[(got + f) * channels + c] = std::isfinite(v) ? v : 0.0f;
                            }
                    pendingAt += n;
                    got += n;
                }
                at += got;
                return got;
            }
            std::size_t Read(float * dest, std::size_t frames) override { return Take(dest, frames); }
            bool        Seek(std::uint64_t frame) override
            {
                if (frame == at)
                    return true;
                if (open && ov_pcm_seek(&file, static_cast<ogg_int64_t>(frame)) == 0 &&
                    ov_pcm_tell(&file) == static_cast<ogg_int64_t>(frame))
                {
                    at        = frame;
                    ended     = false;
                    pending   = nullptr;
                    pendingAt = pendingEnd = 0;
                    return true;
                }
                if (!Start())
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

    FMOD_RESULT OpenOgg(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                        Decoder ** decoder)
    {
        sound.type = FMOD_SOUND_TYPE_OGGVORBIS;
#ifdef KALDER_FMOD_OGG
        OggDecoder * d = New<OggDecoder>();
        if (!d)
            return FMOD_ERR_MEMORY;
        d->memory.data = data;
        d->memory.size = size;
        if (!d->Start())
        {
            Delete(d);
            return FMOD_ERR_FORMAT;
        }
        if (describe)
        {
            const vorbis_info * info = ov_info(&d->file, -1);
            bool good = info && info->channels >= 1 && info->channels <= 8 && info->rate > 0 && info->rate <= 1000000;
            for (long i = 0, n = ov_streams(&d->file); good && i < n; ++i) // check-words: vorbisfile's type
            {
                const vorbis_info * link = ov_info(&d->file, i);
                good                     = link && link->channels == info->channels && link->rate == info->rate;
            }
            if (!good)
            {
                Delete(d);
                return FMOD_ERR_FORMAT;
            }
            d->channels = info->channels;
            d->rate     = static_cast<int>(info->rate);
            // Decoded PCM may not outgrow the input beyond what near-silent
            // packets give, nor, for a sample that holds it, 256 MB; nor 4 G
            // frames.
            const std::uint64_t limit =
                std::min<std::uint64_t>(size * 4096 + (1u << 20), sound.decodesWhilePlaying ? std::uint64_t(0xFFFFFFFFu)
                                                                                            : std::uint64_t(64) << 20);
            std::uint64_t total = 0;
            while (total <= limit && d->Refill())
            {
                total += d->pendingEnd * static_cast<std::uint64_t>(d->channels);
                d->pendingAt = d->pendingEnd;
            }
            if (total > limit)
            {
                Delete(d);
                return FMOD_ERR_FORMAT;
            }
            sound.channels     = d->channels;
            sound.rate         = d->rate;
            sound.frames       = static_cast<unsigned int>(total / static_cast<std::uint64_t>(d->channels));
            sound.defFrequency = static_cast<float>(d->rate);
            if (decoder && !d->Start())
            {
                Delete(d);
                return FMOD_ERR_FORMAT;
            }
        }
        else
        {
            d->channels = sound.channels;
            d->rate     = sound.rate;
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
