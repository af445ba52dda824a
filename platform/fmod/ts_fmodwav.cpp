// The WAV reader: RIFF/WAVE with PCM 8/16/24/32-bit integer or 32-bit float,
// 1 to 8 channels, decoded to float; sync points from the cue chunk named by
// LIST/adtl/labl. Every size in the file is checked against the bytes handed
// in: a RIFF or chunk size beyond them is a format error, except the data
// chunk, whose length is clamped to what is present (a truncated recording
// still plays what it holds).

#include <algorithm>
#include <cstring>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    namespace
    {
        // Assembles a little-endian value byte by byte, so p needs no alignment: 44 AC 00 00 gives
        // 0xAC44, or 44100. The top byte is widened to unsigned first, because shifting 0x80 or
        // more by 24 would run into the sign bit of an int.
        std::uint32_t U32(const unsigned char * p)
        {
            return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
        }
        std::uint16_t U16(const unsigned char * p)
        {
            return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        }
        // Compares exactly four bytes, so the space in "fmt " and "cue " counts. The caller must
        // have checked that four bytes are there.
        bool Is(const unsigned char * p, const char * tag)
        {
            return std::memcmp(p, tag, 4) == 0;
        }

        // A marker in the sound. Its id is the key that ties it to a label, which may stand before
        // or after it in the file.
        struct Cue
        {
            std::uint32_t id;
            std::uint32_t frame;
        };

        // Converts one sample to float, with integers landing in -1 up to just below 1. OpenWav
        // admits only 8, 16, 24 and 32 bits, so the default case is 32-bit integer.
        float Sample(const unsigned char * p, int bits, bool isFloat)
        {
            if (isFloat)
            {
                float         f;
                std::uint32_t u = U32(p);
                std::memcpy(&f, &u, 4);
                // A NaN or infinity in the file becomes silence, since it would otherwise spread
                // through any arithmetic done on the output.
                return std::isfinite(f) ? f : 0.0f;
            }
            switch (bits)
            {
            case 8:
                // 8-bit WAV samples are unsigned with 128 as the midpoint: 0 gives -1, 128 gives 0
                // and 255 gives about 0.992.
                return (static_cast<int>(p[0]) - 128) / 128.0f;
            case 16:
                return static_cast<std::int16_t>(U16(p)) / 32768.0f;
            case 24:
            {
                // The three bytes fill the top of a 32-bit word, so the shift back down copies the
                // sign: FF FF FF becomes 0xFFFFFF00 and then -1.
                std::int32_t v =
                    static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t(p[2]) << 24)) >> 8;
                return static_cast<float>(v) / 8388608.0f;
            }
            default:
                // A double holds every 32-bit integer exactly, so rounding happens once, in the
                // cast to float.
                return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
            }
        }

        // The data chunk's frames, converted on demand.
        struct WavDecoder : Decoder
        {
            // Points into the buffer given to OpenWav and is not copied, so that buffer must
            // outlive the decoder.
            const unsigned char * data       = nullptr;
            std::uint64_t         frames     = 0;
            // The distance in bytes from one frame to the next, which may exceed the bytes the
            // samples take up.
            std::uint32_t         blockAlign = 0;
            int                   channels   = 0;
            int                   bits       = 0;
            bool                  isFloat    = false;
            // The next frame to read. Read and Seek keep it at or below frames, so the unsigned
            // frames - at cannot wrap.
            std::uint64_t         at         = 0;

            std::size_t Read(float * out, std::size_t count) override
            {
                // Near the end the request is shortened: with 1000 frames, at 900, asking for 256
                // returns 100, and the next call returns 0.
                if (count > frames - at)
                    count = static_cast<std::size_t>(frames - at);
                const unsigned char * p       = data + at * blockAlign;
                std::size_t           samples = count * static_cast<std::size_t>(channels);
                // Frames with padding must take the general path, because this loop treats the
                // samples as one unbroken run.
                if (!isFloat && bits == 16 && blockAlign == std::uint32_t(channels * 2))
                {
                    // The common case, packed 16-bit, in one plain loop.
                    for (std::size_t i = 0; i < samples; ++i)
                        out[i] = static_cast<float>(static_cast<std::int16_t>(p[2 * i] | (p[2 * i + 1] << 8))) *
                                 (1.0f / 32768.0f);
                }
                else
                {
                    // Samples are packed from the start of each frame and any padding is skipped:
                    // 24-bit stereo with a blockAlign of 8 reads at 0 and 3, then at 8 and 11.
                    int bytes = bits / 8;
                    for (std::size_t f = 0; f < count; ++f, p += blockAlign)
                        for (int c = 0; c < channels; ++c)
                            out[f * channels + c] = Sample(p + c * bytes, bits, isFloat);
                }
                at += count;
                return count;
            }
            bool Seek(std::uint64_t frame) override
            {
                // A target past the end parks at the end, where Read returns 0, and still counts
                // as success.
                at = frame < frames ? frame : frames;
                return true;
            }
        };
    } // namespace

    // Walks the chunks once, noting only positions and values, then builds the results, so chunk
    // order does not matter. A null decoder skips creating one; with describe false, the sound's
    // format fields and sync points are left alone.
    FMOD_RESULT OpenWav(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                        Decoder ** decoder)
    {
        if (size < 12 || !Is(data, "RIFF") || !Is(data + 8, "WAVE"))
            return FMOD_ERR_FORMAT;
        // The stored size leaves out the 8 bytes of tag and size. The sum is done in 64 bits so
        // that a size near 4 GB cannot wrap and pass the check.
        std::uint64_t riffEnd = std::uint64_t(U32(data + 4)) + 8;
        if (riffEnd > size)
            return FMOD_ERR_FORMAT;

        bool          haveFmt = false, haveData = false, isFloat = false;
        int           channels = 0, bits = 0;
        std::uint32_t rate = 0, blockAlign = 0;
        std::size_t   dataOffset = 0, dataSize = 0;
        Vec<Cue>      cues;
        // Refers to the text by its place in data, so nothing is copied until a cue claims it.
        struct Label
        {
            std::uint32_t id;
            std::size_t   offset, size;
        };
        Vec<Label> labels;

        std::size_t at = 12;
        while (at + 8 <= riffEnd)
        {
            const unsigned char * chunk     = data + at;
            std::uint64_t         chunkSize = U32(chunk + 4);
            std::size_t           body      = at + 8;
            if (body + chunkSize > riffEnd)
            {
                if (!Is(chunk, "data"))
                    return FMOD_ERR_FORMAT;
                chunkSize = riffEnd - body; // clamp a data chunk to the bytes present
            }
            if (Is(chunk, "fmt "))
            {
                if (chunkSize < 16)
                    return FMOD_ERR_FORMAT;
                const unsigned char * f   = data + body;
                std::uint16_t         tag = U16(f);
                channels                  = U16(f + 2);
                rate                      = U32(f + 4);
                blockAlign                = U16(f + 12);
                bits                      = U16(f + 14);
                if (tag == 0xFFFE)
                {
                    // The 16-byte sub-format field runs from offset 24 to 40.
                    if (chunkSize < 40)
                        return FMOD_ERR_FORMAT;
                    tag = U16(f + 24); // the sub-format's first two bytes name the format
                }
                if (tag == 0x0165 || tag == 0x0166)
                {
                    // Set even when describe is false, so the caller can tell this format from a
                    // malformed file although both return the same error.
                    sound.type = FMOD_SOUND_TYPE_XMA;
                    return FMOD_ERR_FORMAT; // cannot be decoded here
                }
                if (tag != 1 && tag != 3)
                    return FMOD_ERR_FORMAT;
                isFloat = tag == 3;
                if (channels < 1 || channels > 8 || rate == 0 || blockAlign == 0)
                    return FMOD_ERR_FORMAT;
                if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                    return FMOD_ERR_FORMAT;
                if (isFloat && bits != 32)
                    return FMOD_ERR_FORMAT;
                // Six channels of 24 bits need at least 18 bytes. A smaller stride would make
                // frames overlap and let the last one read past the data.
                if (blockAlign < std::uint32_t(channels * bits / 8))
                    return FMOD_ERR_FORMAT;
                haveFmt = true;
            }
            else if (Is(chunk, "data"))
            {
                haveData   = true;
                dataOffset = body;
                dataSize   = static_cast<std::size_t>(chunkSize);
            }
            else if (Is(chunk, "cue ") && chunkSize >= 4)
            {
                std::uint64_t count = U32(data + body);
                // Each cue record takes 24 bytes after the 4-byte count, so a 52-byte chunk holds
                // two whatever count it claims. This bounds both the reserve and the reads.
                std::uint64_t fit   = (chunkSize - 4) / 24;
                if (count > fit)
                    count = fit;
                cues.reserve(static_cast<std::size_t>(count));
                for (std::uint64_t i = 0; i < count; ++i)
                {
                    const unsigned char * c = data + body + 4 + i * 24;
                    cues.push_back({U32(c), U32(c + 20)});
                }
            }
            else if (Is(chunk, "LIST") && chunkSize >= 4 && Is(data + body, "adtl"))
            {
                std::size_t sub = body + 4, end = body + static_cast<std::size_t>(chunkSize);
                while (sub + 8 <= end)
                {
                    std::uint64_t subSize = U32(data + sub + 4);
                    if (sub + 8 + subSize > end)
                        subSize = end - sub - 8; // a text is cut at the chunk's end
                    if (Is(data + sub, "labl") && subSize >= 4)
                        labels.push_back({U32(data + sub + 8), sub + 12, static_cast<std::size_t>(subSize - 4)});
                    // Odd sizes are followed by a pad byte: a 7-byte body advances 8 + 7 + 1 = 16.
                    sub += 8 + static_cast<std::size_t>(subSize) + (subSize & 1);
                }
            }
            at = body + static_cast<std::size_t>(chunkSize) + (chunkSize & 1);
        }
        if (!haveFmt || !haveData)
            return FMOD_ERR_FORMAT;

        // An incomplete last frame is dropped: 1003 bytes at 4 per frame give 250 frames. The
        // division relies on the fmt check having refused a zero blockAlign.
        std::uint64_t frames = dataSize / blockAlign;
        if (decoder)
        {
            WavDecoder * d = New<WavDecoder>();
            if (!d)
                return FMOD_ERR_MEMORY;
            d->data       = data + dataOffset;
            d->frames     = frames;
            d->blockAlign = blockAlign;
            d->channels   = channels;
            d->bits       = bits;
            d->isFloat    = isFloat;
            *decoder      = d;
        }
        if (!describe)
            return FMOD_OK;
        sound.channels     = channels;
        sound.rate         = static_cast<int>(rate);
        sound.defFrequency = static_cast<float>(rate);
        sound.frames       = static_cast<unsigned int>(frames);
        sound.type         = FMOD_SOUND_TYPE_WAV;

        // Labels sorted by cue id (the first of equal ids wins), so that naming
        // the points stays n log n however many there are.
        std::stable_sort(labels.begin(), labels.end(), [](const Label & a, const Label & b) { return a.id < b.id; });
        for (const Cue & cue : cues)
        {
            // A cue exactly at the end, where frame equals frames, is kept.
            if (cue.frame > frames)
                continue; // beyond the sound: dropped
            SyncPointImpl * point = New<SyncPointImpl>();
            if (!point)
            {
                if (decoder)
                {
                    // The decoder was already handed out above, so it is taken back and a failed
                    // call leaves the caller none to release.
                    Delete(*decoder);
                    *decoder = nullptr;
                }
                return FMOD_ERR_MEMORY;
            }
            point->frame = cue.frame;
            // Finds the first label whose id is not below the cue's, which may belong to another
            // id, hence the equality test that follows.
            auto found   = std::lower_bound(labels.begin(), labels.end(), cue.id,
                                            [](const Label & a, std::uint32_t id) { return a.id < id; });
            if (found != labels.end() && found->id == cue.id)
            {
                const Label & label = *found;
                std::size_t   n     = 0;
                // The text may lack a terminator, so its size bounds the scan. The limit of 255
                // leaves room for the zero written below, so name must hold 256 bytes.
                while (n < label.size && n < 255 && data[label.offset + n] != 0)
                    ++n;
                std::memcpy(point->name, data + label.offset, n);
                point->name[n] = 0;
            }
            sound.syncPoints.push_back(point);
        }
        return FMOD_OK;
    }
} // namespace fmodimpl
