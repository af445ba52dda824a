/*
 * Builds RIFF/WAVE images in memory, least significant byte first, and plays them through an audio
 * system whose output can be read back. Byte appenders feed the chunk builders, and the RIFF
 * builder joins finished chunks under one header; sizes can be falsified on request to make bad
 * files. The test fixture owns a single system: it is started before each test, given a sound to
 * play, stepped by a fixed time, and then asked for its latest output, which is measured per
 * stereo side. Everything but the starting and final cleanup needs a system that started
 * successfully.
 */
#ifndef TS_FMODTESTHELP_H_INCLUDED
#define TS_FMODTESTHELP_H_INCLUDED

// Helpers of the audio stand-in's tests: WAV files built in memory and a
// system on the memory sink driven by the test clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fmod/ts_fmod.h"
#include "platform/fmod/ts_fmodcontrol.h"

namespace fmodtest
{
    using Bytes = std::vector<unsigned char>;

    // Appends n bytes: the buffer grows first and is then copied into, so
    // the compiler sees the room every copy goes to.
    inline void PutBytes(Bytes & b, const void * p, std::size_t n)
    {
        // The old size is the write position. p must not point into b, because the resize may move
        // its storage.
        std::size_t const old = b.size();
        b.resize(old + n);
        if (n)
            std::memcpy(b.data() + old, p, n);
    }
    inline void PutBytes(Bytes & b, const Bytes & more)
    {
        PutBytes(b, more.data(), more.size());
    }
    inline void Put16(Bytes & b, unsigned v)
    {
        // Low byte first, so 0x1234 is stored as 34 12; bits above the lowest sixteen are dropped.
        unsigned char const bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        PutBytes(b, bytes, 2);
    }
    inline void Put32(Bytes & b, std::uint32_t v)
    {
        unsigned char bytes[4];
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        PutBytes(b, bytes, 4);
    }
    inline void PutTag(Bytes & b, const char * tag)
    {
        // Copies exactly four characters and no terminator, so shorter names need their space, as
        // in "fmt ".
        PutBytes(b, tag, 4);
    }

    // A chunk with its header (odd bodies padded).
    inline Bytes Chunk(const char * tag, const Bytes & body, std::uint32_t declared = 0xFFFFFFFFu)
    {
        Bytes b;
        PutTag(b, tag);
        // 0xFFFFFFFF stands for "use the real size"; another value is written unchanged, letting a
        // test declare a size that the body does not have.
        Put32(b, declared == 0xFFFFFFFFu ? static_cast<std::uint32_t>(body.size()) : declared);
        PutBytes(b, body);
        // The pad byte is not counted in the size field: a 3-byte body declares 3 but takes up 8 +
        // 3 + 1 = 12 bytes.
        if (body.size() & 1)
            b.push_back(0);
        return b;
    }

    // Makes the 16-byte format body. Block align 0 means "derive it": 2 channels of 16 bits give
    // 4, and at 48000 Hz a byte rate of 192000. A stored zero therefore has to be patched in
    // afterwards.
    inline Bytes Fmt(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned blockAlign = 0)
    {
        Bytes b;
        if (!blockAlign)
            blockAlign = channels * bits / 8;
        Put16(b, tag);
        Put16(b, channels);
        Put32(b, rate);
        Put32(b, rate * blockAlign);
        Put16(b, blockAlign);
        Put16(b, bits);
        return b;
    }

    inline Bytes Riff(const std::vector<Bytes> & chunks, std::int64_t sizeDelta = 0)
    {
        Bytes body;
        PutTag(body, "WAVE");
        for (const Bytes & c : chunks)
            PutBytes(body, c);
        Bytes b;
        PutTag(b, "RIFF");
        // The size counts the "WAVE" tag and the chunks but not the 8 header bytes. The sum is
        // made in 64 signed bits so that a negative delta works too.
        Put32(b, static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + sizeDelta));
        PutBytes(b, body);
        return b;
    }

    // A float WAV of interleaved samples.
    inline Bytes FloatWav(const std::vector<float> & samples, unsigned channels = 1, std::uint32_t rate = 48000)
    {
        Bytes data;
        for (float f : samples)
        {
            std::uint32_t u;
            // Copies the bit pattern instead of converting the value: 0.25f becomes 0x3E800000.
            std::memcpy(&u, &f, 4);
            Put32(data, u);
        }
        return Riff({Chunk("fmt ", Fmt(3, channels, rate, 32)), Chunk("data", data)});
    }

    inline std::vector<float> Constant(std::size_t frames, float value)
    {
        return std::vector<float>(frames, value);
    }
    inline std::vector<float> Sine(std::size_t frames, double hz, std::uint32_t rate = 48000)
    {
        std::vector<float> v(frames);
        for (std::size_t i = 0; i < frames; ++i)
            v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
        return v;
    }

    // A system on the memory sink (48 kHz stereo float) and its test clock.
    class AudioTest : public ::testing::Test
    {
    protected:
        FMOD::System * m_System = nullptr;

        void SetUp() override { Start(32, FMOD_INIT_NORMAL); }
        void TearDown() override
        {
            if (m_System)
                m_System->release();
            FMODTest_Reset();
        }
        void Start(int channels, FMOD_INITFLAGS flags, unsigned ringFrames = 48000)
        {
            // A test may call this again for other settings; the earlier system is released first,
            // and its sounds and channels must not be used afterwards.
            if (m_System)
                m_System->release();
            FMODTest_Reset();
            FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, ringFrames);
            ASSERT_EQ(FMOD_OK, FMOD_System_Create(&m_System));
            ASSERT_EQ(FMOD_OK, m_System->init(channels, flags, nullptr));
        }
        FMOD::Sound * Create(const Bytes & wav, FMOD_MODE mode = FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_2D)
        {
            FMOD_CREATESOUNDEXINFO info{};
            info.cbsize         = sizeof info;
            info.length         = static_cast<unsigned>(wav.size());
            FMOD::Sound * sound = nullptr;
            // A failure is recorded but does not stop the test, so callers may get a null sound
            // back.
            EXPECT_EQ(FMOD_OK, m_System->createSound(reinterpret_cast<const char *>(wav.data()), mode, &info, &sound));
            return sound;
        }
        FMOD::Channel * Play(FMOD::Sound * sound, bool paused = false)
        {
            FMOD::Channel * channel = nullptr;
            EXPECT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel));
            return channel;
        }
        void Run(unsigned ms)
        {
            // Time moves first, then update lets the system act on what happened in that time.
            ASSERT_EQ(FMOD_OK, FMODTest_Advance(m_System, ms));
            ASSERT_EQ(FMOD_OK, m_System->update());
        }
        // The last `frames` stereo frames.
        std::vector<float> Output(unsigned frames)
        {
            std::vector<float> out(frames * 2u);
            unsigned           written = 0;
            EXPECT_EQ(FMOD_OK, FMODTest_ReadOutput(m_System, out.data(), frames, &written));
            // Trims to the frames really delivered, so the result can be shorter than asked for.
            out.resize(written * 2u);
            return out;
        }
        static float Peak(const std::vector<float> & v, int side)
        {
            float p = 0.0f;
            // Samples alternate left and right: side 0 reads indices 0, 2, 4 and side 1 reads 1,
            // 3, 5.
            for (std::size_t i = static_cast<std::size_t>(side); i < v.size(); i += 2)
                p = std::max(p, std::fabs(v[i]));
            return p;
        }
        static double Rms(const std::vector<float> & v, int side)
        {
            double      s = 0.0;
            std::size_t n = 0;
            for (std::size_t i = static_cast<std::size_t>(side); i < v.size(); i += 2, ++n)
                s += static_cast<double>(v[i]) * v[i];
            return n ? std::sqrt(s / static_cast<double>(n)) : 0.0;
        }
    };
} // namespace fmodtest

#endif
