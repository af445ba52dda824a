// The codecs behind one interface: the format is chosen by the first bytes
// (Ogg, MPEG, else WAV), and a channel that plays a sound decoded while
// playing reads it through a window of decoded frames.

#include <cstring>

#include "platform/fmod/ts_fmodinternal.h"

namespace fmodimpl
{
    FMOD_RESULT OpenSound(const unsigned char * data, std::size_t size, SoundImpl & sound, bool describe,
                          Decoder ** decoder)
    {
        if (decoder)
            *decoder = nullptr;
        if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
            return OpenOgg(data, size, sound, describe, decoder);
        if (size >= 3 && (std::memcmp(data, "ID3", 3) == 0 || (data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)))
            return OpenMpeg(data, size, sound, describe, decoder);
        return OpenWav(data, size, sound, describe, decoder);
    }

    bool StreamState::Hold(const SoundImpl & sound, std::uint64_t frame, bool backwards, unsigned int & seeks)
    {
        if (frame >= start && frame < start + count)
            return true;
        if (frame >= sound.frames)
            return false;
        const std::size_t channels = static_cast<std::size_t>(sound.channels);
        if (!backwards && count && frame == start + count && next == frame)
        {
            // Straight on: the window's last frame stays first, since the play
            // position may still sit on it (a step below one frame) while the
            // frame after it is read; going back for it would seek.
            std::memmove(window.data(), window.data() + (count - 1) * channels, channels * sizeof(float));
            std::uint64_t want = sound.frames - frame;
            if (want > kWindowFrames - 1)
                want = kWindowFrames - 1;
            std::size_t got = decoder->Read(window.data() + channels, static_cast<std::size_t>(want));
            start           = frame - 1;
            count           = static_cast<std::uint32_t>(1 + got);
            next            = frame + got;
            return got > 0;
        }
        // Forward the window starts at the frame; on the way back it ends one
        // frame after it, so that the frame and the one it blends with stay in.
        std::uint64_t first = frame;
        if (backwards)
            first = frame + 2 >= kWindowFrames ? frame + 2 - kWindowFrames : 0;
        std::uint64_t want = sound.frames - first;
        if (want > kWindowFrames)
            want = kWindowFrames;
        count = 0;
        start = first;
        if (next != first && (++seeks, !decoder->Seek(first)))
        {
            next = ~std::uint64_t(0); // unknown: the next fill seeks again
            return false;
        }
        count = static_cast<std::uint32_t>(decoder->Read(window.data(), static_cast<std::size_t>(want)));
        next  = first + count;
        if (first == 0 && count && !haveHead)
        {
            std::memcpy(head, window.data(), channels * sizeof(float));
            haveHead = true;
        }
        return frame < start + count;
    }
} // namespace fmodimpl
