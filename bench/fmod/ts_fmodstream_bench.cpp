// Sounds decoded while playing against the same sounds decoded at creation:
// 8 voices mixed for 10 s through System::update in 16 ms steps, once from
// streams (each voice decodes its own way through the encoded bytes, in
// windows of frames) and once from one sample decoded before the run (the
// baseline: the mixer alone). Sources: 16-bit stereo WAV at 44.1 kHz, and
// MPEG-1 layer III at 44.1 kHz stereo (silent 128 kbit/s frames: no encoder
// is at hand). The streams are created before the run; each iteration
// starts every voice from the top.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/ts_benchscale.h"
#include "platform/fmod/ts_fmod.h"
#include "platform/fmod/ts_fmodcontrol.h"

namespace
{
    constexpr int c_iVoices = 8;

    void Put16(std::vector<unsigned char> & b, unsigned v)
    {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
    void Put32(std::vector<unsigned char> & b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }

    // 10 s (a tenth in a debug tree) of 16-bit stereo sine at 44.1 kHz.
    const std::vector<unsigned char> & WavInput()
    {
        static const std::vector<unsigned char> s_Bytes = []()
        {
            const std::size_t          Frames    = 441000 / c_iSizeScale;
            const std::size_t          DataBytes = Frames * 4;
            std::vector<unsigned char> b         = {'R', 'I', 'F', 'F'};
            Put32(b, static_cast<std::uint32_t>(36 + DataBytes));
            b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
            Put32(b, 16);
            Put16(b, 1);
            Put16(b, 2);
            Put32(b, 44100);
            Put32(b, 44100 * 4);
            Put16(b, 4);
            Put16(b, 16);
            b.insert(b.end(), {'d', 'a', 't', 'a'});
            Put32(b, static_cast<std::uint32_t>(DataBytes));
            for (std::size_t f = 0; f < Frames; ++f)
                for (unsigned c = 0; c < 2; ++c)
                    Put16(b, static_cast<unsigned>(static_cast<int>(12000.0 * std::sin(0.05 * f + c))) & 0xFFFF);
            return b;
        }();
        return s_Bytes;
    }

    // 10 s (a tenth in a debug tree) of silent 417-byte layer III frames.
    const std::vector<unsigned char> & MpegInput()
    {
        static const std::vector<unsigned char> s_Bytes = []()
        {
            std::vector<unsigned char> b;
            for (std::size_t i = 0; i < 383 / c_iSizeScale; ++i)
            {
                b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x64});
                b.resize(b.size() + 413, 0);
            }
            return b;
        }();
        return s_Bytes;
    }

    FMOD::Sound * Create(FMOD::System * pSystem, const std::vector<unsigned char> & Bytes, FMOD_MODE Mode)
    {
        FMOD_CREATESOUNDEXINFO Info{};
        Info.cbsize          = sizeof Info;
        Info.length          = static_cast<unsigned>(Bytes.size());
        FMOD::Sound * pSound = nullptr;
        pSystem->createSound(reinterpret_cast<const char *>(Bytes.data()), Mode | FMOD_2D | FMOD_LOOP_OFF, &Info,
                             &pSound);
        return pSound;
    }

    // Mixes the length of the input with c_iVoices voices: from streams of
    // it, or from one sample of it.
    void Mix(benchmark::State & State, const std::vector<unsigned char> & Bytes, bool bStreams)
    {
        FMODTest_Reset();
        FMOD::System * pSystem = nullptr;
        FMOD_System_Create(&pSystem);
        pSystem->init(c_iVoices, FMOD_INIT_NORMAL, nullptr);
        std::vector<FMOD::Sound *> Sounds;
        for (int i = 0; i < (bStreams ? c_iVoices : 1); ++i)
            Sounds.push_back(
                Create(pSystem, Bytes,
                       bStreams ? FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM : FMOD_OPENMEMORY | FMOD_CREATESAMPLE));
        unsigned int uMs = 0;
        if (!Sounds[0] || Sounds[0]->getLength(&uMs, FMOD_TIMEUNIT_MS) != FMOD_OK || !uMs)
        {
            State.SkipWithError("the sound was refused");
            pSystem->release();
            return;
        }
        double dMixed = 0.0;
        for (auto _ : State)
        {
            for (int i = 0; i < c_iVoices; ++i)
            {
                FMOD::Channel * pChannel = nullptr;
                pSystem->playSound(i, Sounds[bStreams ? static_cast<std::size_t>(i) : 0], false, &pChannel);
                pChannel->setVolume(0.1f);
                pChannel->setPan(static_cast<float>(i) / c_iVoices - 0.5f);
            }
            for (unsigned int iMs = 0; iMs < uMs; iMs += 16)
            {
                FMODTest_Advance(pSystem, 16);
                pSystem->update();
            }
            dMixed += uMs / 1000.0;
        }
        State.counters["realtime_factor"] =
            benchmark::Counter(dMixed, benchmark::Counter::kIsRate); // seconds of audio per second
        pSystem->release();
    }

    void BM_FmodStream_MixWav8Voices(benchmark::State & State)
    {
        Mix(State, WavInput(), true);
    }
    BENCHMARK(BM_FmodStream_MixWav8Voices)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SampleMixWav8Voices(benchmark::State & State)
    {
        Mix(State, WavInput(), false);
    }
    BENCHMARK(BM_Baseline_SampleMixWav8Voices)->Unit(benchmark::kMillisecond);

    void BM_FmodStream_MixMpeg8Voices(benchmark::State & State)
    {
        if (!FMODTest_CanDecodeMpeg())
        {
            State.SkipWithError("built without libmpg123");
            return;
        }
        Mix(State, MpegInput(), true);
    }
    BENCHMARK(BM_FmodStream_MixMpeg8Voices)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SampleMixMpeg8Voices(benchmark::State & State)
    {
        if (!FMODTest_CanDecodeMpeg())
        {
            State.SkipWithError("built without libmpg123");
            return;
        }
        Mix(State, MpegInput(), false);
    }
    BENCHMARK(BM_Baseline_SampleMixMpeg8Voices)->Unit(benchmark::kMillisecond);
} // namespace
