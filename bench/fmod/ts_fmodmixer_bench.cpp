// The audio stand-in's mixer and WAV reader against plain baselines.
//
// Mixer: 32 playing 3D voices (mono and stereo sources at 44.1 kHz,
// resampled to the 48 kHz output) mixed for 10 s through System::update in
// 16 ms steps, against a loop that sums 32 float buffers of the same length
// with constant gains (no resampling, no roll-off or pan). The run's
// real-time factor is reported as a counter.
//
// Decode: a 10 MB 16-bit stereo WAV created as a sample, against a memcpy of
// the same bytes; 3 MB of MPEG (silent layer III frames: no encoder is at
// hand) created as a sample, against libmpg123 decoding the same bytes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef KALDER_BENCH_MPEG
#include <mpg123.h>
#endif

#include "bench/ts_benchscale.h"
#include "platform/fmod/ts_fmod.h"
#include "platform/fmod/ts_fmodcontrol.h"

namespace
{
    constexpr int c_iVoices     = 32;
    constexpr int c_iSeconds    = 10;
    constexpr int c_iOutputRate = 48000;

    // Writes the low byte first, as WAV needs, whatever the byte order of the machine: 0x1234
    // becomes 0x34, 0x12. Bits above the low 16 are dropped.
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

    // A 16-bit WAV of a sine.
    std::vector<unsigned char> Wav(unsigned channels, unsigned rate, std::size_t frames)
    {
        // Two bytes for each sample of each channel; 44,100 stereo frames give 176,400 bytes.
        std::size_t const          dataBytes = frames * channels * 2;
        std::vector<unsigned char> b{'R', 'I', 'F', 'F'};
        b.reserve(44 + dataBytes);
        // The RIFF size leaves out its own 8 leading bytes: the 44 of the header less 8 is 36. One
        // second of mono gives 36 + 88,200 = 88,236.
        Put32(b, static_cast<std::uint32_t>(36 + dataBytes));
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        // Length of the format fields that follow, up to the bits per sample; format 1 is plain
        // PCM.
        Put32(b, 16);
        Put16(b, 1);
        Put16(b, channels);
        Put32(b, rate);
        // Bytes per second, then bytes per frame: 176,400 and 4 for stereo at 44.1 kHz. Both must
        // agree with the rate, the channels and the 16 bits.
        Put32(b, rate * channels * 2);
        Put16(b, channels * 2);
        Put16(b, 16);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        Put32(b, static_cast<std::uint32_t>(dataBytes));
        b.reserve(b.size() + dataBytes);
        // Channels are interleaved, and the second runs one radian ahead, so the two sides differ.
        // The peak of 12,000 fits 16 bits; going through int keeps the sign, and the mask leaves
        // its two's complement, so -1 is stored as 0xFFFF.
        for (std::size_t f = 0; f < frames; ++f)
            for (unsigned c = 0; c < channels; ++c)
                Put16(b, static_cast<unsigned>(static_cast<int>(12000.0 * std::sin(0.05 * f + c))) & 0xFFFF);
        return b;
    }

    // Returns null if createSound sets no sound; its result code isn't passed on. The length has
    // to be given because a sound in memory comes as a bare pointer, and cbsize tells FMOD which
    // size of the structure it gets.
    FMOD::Sound * Create(FMOD::System * pSystem, const std::vector<unsigned char> & Bytes, FMOD_MODE Mode)
    {
        FMOD_CREATESOUNDEXINFO Info{};
        Info.cbsize          = sizeof Info;
        Info.length          = static_cast<unsigned>(Bytes.size());
        FMOD::Sound * pSound = nullptr;
        pSystem->createSound(reinterpret_cast<const char *>(Bytes.data()), Mode, &Info, &pSound);
        return pSound;
    }

    void BM_FmodMixer_32Voices3D(benchmark::State & State)
    {
        // A scale of 1 gives 100 tenths, or 10 s; a scale of 10 gives 10 tenths, or 1 s. Counting
        // in tenths keeps the division in whole numbers.
        const int iSeconds = c_iSeconds * 10 / c_iSizeScale; // tenths of the full run in a debug tree
        FMODTest_Reset();
        FMOD::System * pSystem = nullptr;
        FMOD_System_Create(&pSystem);
        // As many channels as voices, so that each playSound below can find a free one.
        pSystem->init(c_iVoices, FMOD_INIT_VOL0_BECOMES_VIRTUAL | FMOD_INIT_SOFTWARE_HRTF_LOWPASS, nullptr);
        pSystem->set3DSettings(1.0f, 100.0f, 1.0f);
        std::vector<unsigned char> Mono = Wav(1, 44100, 44100), Stereo = Wav(2, 44100, 44100);
        // Both sources last one second and loop, so the voices go on playing through the run and
        // from one iteration to the next.
        FMOD::Sound *              pMono   = Create(pSystem, Mono, FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
        FMOD::Sound *              pStereo = Create(pSystem, Stereo, FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
        for (int i = 0; i < c_iVoices; ++i)
        {
            FMOD::Channel * pChannel = nullptr;
            pSystem->playSound(FMOD_CHANNEL_FREE, (i & 1) ? pStereo : pMono, false, &pChannel);
            // Spreads the voices from -350 to 350 across and from 200 to 1,750 in depth. Their
            // distances, about 335 to 1,785, lie between the minimum of 100 and the maximum of
            // 10,000 set below, so roll-off applies to each voice.
            FMOD_VECTOR Pos{100.0f * static_cast<float>(i % 8) - 350.0f, 0.0f, 200.0f + 50.0f * static_cast<float>(i)};
            pChannel->set3DAttributes(&Pos, nullptr);
            pChannel->set3DMinMaxDistance(100.0f, 10000.0f);
            // Direct occlusion steps through 0, 0.2, 0.4 and 0.6, so that three voices in four are
            // partly occluded.
            pChannel->set3DOcclusion((i % 4) * 0.2f, 0.0f);
        }
        double dMixed = 0.0;
        for (auto _ : State)
        {
            // Tenths of a second times 100 are milliseconds: the full 10,000 ms take 625 steps of
            // 16.
            for (int iMs = 0; iMs < iSeconds * 100; iMs += 16)
            {
                // Time moves on first, so that the update after it has 16 ms to mix.
                FMODTest_Advance(pSystem, 16);
                pSystem->update();
            }
            dMixed += iSeconds / 10.0;
        }
        State.counters["realtime_factor"] =
            benchmark::Counter(dMixed, benchmark::Counter::kIsRate); // seconds of audio per second
        pSystem->release();
    }
    BENCHMARK(BM_FmodMixer_32Voices3D)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Sum32Buffers(benchmark::State & State)
    {
        const int          iSeconds = c_iSeconds * 10 / c_iSizeScale;
        // 48,000 * 100 / 10 = 480,000 frames, which is 625 blocks of 768 and matches the 625
        // updates of the mixer run.
        const std::size_t  Frames   = static_cast<std::size_t>(c_iOutputRate) * iSeconds / 10;
        const std::size_t  Block    = 768; // 16 ms
        // One block of interleaved stereo for each voice, read again for each output block; the
        // sources therefore take 32 * 768 * 2 floats, or 192 KB, however long the run is.
        std::vector<float> Sources(c_iVoices * Block * 2);
        for (std::size_t i = 0; i < Sources.size(); ++i)
            Sources[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
        std::vector<float> Out(Block * 2);
        float              Gains[c_iVoices];
        for (int i = 0; i < c_iVoices; ++i)
            Gains[i] = 0.5f + 0.01f * static_cast<float>(i);
        double dMixed = 0.0;
        for (auto _ : State)
        {
            for (std::size_t Done = 0; Done < Frames; Done += Block)
            {
                // The voices are added into Out, so the block before must be cleared first.
                std::fill(Out.begin(), Out.end(), 0.0f);
                for (int v = 0; v < c_iVoices; ++v)
                {
                    const float * pSrc = &Sources[static_cast<std::size_t>(v) * Block * 2];
                    for (std::size_t k = 0; k < Block * 2; ++k)
                        Out[k] += pSrc[k] * Gains[v];
                }
                benchmark::DoNotOptimize(Out.data());
                // Together with the line above this forces the sums to be written out, though
                // nothing reads them.
                benchmark::ClobberMemory();
            }
            dMixed += iSeconds / 10.0;
        }
        State.counters["realtime_factor"] = benchmark::Counter(dMixed, benchmark::Counter::kIsRate);
    }
    BENCHMARK(BM_Baseline_Sum32Buffers)->Unit(benchmark::kMillisecond);

    // Built on the first call and kept for later ones. Callers fetch it before their timed loop,
    // so making the sine isn't measured.
    const std::vector<unsigned char> & DecodeInput()
    {
        // 10 MB of 16-bit stereo (2.5 M frames); a tenth in a debug tree.
        static const std::vector<unsigned char> s_Bytes = Wav(2, 44100, 2621440 / c_iSizeScale);
        return s_Bytes;
    }

    void BM_FmodWav_CreateSample10MB(benchmark::State & State)
    {
        FMODTest_Reset();
        FMOD::System * pSystem = nullptr;
        FMOD_System_Create(&pSystem);
        pSystem->init(4, 0, nullptr);
        const std::vector<unsigned char> & Bytes = DecodeInput();
        for (auto _ : State)
        {
            // A sample is decoded when it is created, so this one call covers the reading of the
            // entire WAV without anything being played.
            FMOD::Sound * pSound = Create(pSystem, Bytes, FMOD_OPENMEMORY | FMOD_CREATESAMPLE);
            benchmark::DoNotOptimize(pSound);
            // Released within the iteration, so that decoded copies don't pile up; the release is
            // timed too.
            pSound->release();
        }
        State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
        pSystem->release();
    }
    BENCHMARK(BM_FmodWav_CreateSample10MB)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Memcpy10MB(benchmark::State & State)
    {
        const std::vector<unsigned char> & Bytes = DecodeInput();
        // Allocated before the loop, which leaves just the copying in the time.
        std::vector<unsigned char>         Copy(Bytes.size());
        for (auto _ : State)
        {
            std::memcpy(Copy.data(), Bytes.data(), Bytes.size());
            benchmark::DoNotOptimize(Copy.data());
            benchmark::ClobberMemory();
        }
        State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
    }
    BENCHMARK(BM_Baseline_Memcpy10MB)->Unit(benchmark::kMillisecond);

#ifdef KALDER_BENCH_MPEG
    const std::vector<unsigned char> & MpegInput()
    {
        // 3 MB of 417-byte frames; a tenth in a debug tree.
        static const std::vector<unsigned char> s_Bytes = []()
        {
            std::vector<unsigned char> b;
            // 4 header bytes and 413 zeros make a frame of 417; 7,544 of them are 3,145,848 bytes.
            for (std::size_t i = 0; i < 7544 / c_iSizeScale; ++i)
            {
                b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x64});
                b.resize(b.size() + 413, 0);
            }
            return b;
        }();
        return s_Bytes;
    }

    void BM_FmodMpeg_CreateSample3MB(benchmark::State & State)
    {
        FMODTest_Reset();
        FMOD::System * pSystem = nullptr;
        FMOD_System_Create(&pSystem);
        pSystem->init(4, 0, nullptr);
        const std::vector<unsigned char> & Bytes = MpegInput();
        for (auto _ : State)
        {
            FMOD::Sound * pSound = Create(pSystem, Bytes, FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_ACCURATETIME);
            // A null sound means nothing was decoded; it is reported as an error and must not be
            // released.
            if (!pSound)
                State.SkipWithError("the MPEG sound was refused");
            else
                pSound->release();
        }
        State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
        pSystem->release();
    }
    BENCHMARK(BM_FmodMpeg_CreateSample3MB)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Mpg123Decode3MB(benchmark::State & State)
    {
        const std::vector<unsigned char> & Bytes = MpegInput();
        // Room for 2,304 stereo frames, which is two layer III frames of 1,152.
        std::vector<float>                 Out(4608);
        for (auto _ : State)
        {
            // A new handle in each iteration starts the decoder from the first frame again, as
            // creating a sound does; its setup and deletion are timed as well.
            mpg123_handle * pHandle = mpg123_new(nullptr, nullptr);
            mpg123_param(pHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
            // Clears the list of accepted output formats so that the next call leaves just one,
            // and the decoder can't pick another.
            mpg123_format_none(pHandle);
            mpg123_format(pHandle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
            // Feed mode has to be opened before bytes are fed. The entire input goes in at once,
            // so the loop below needs no further feeding.
            mpg123_open_feed(pHandle);
            mpg123_feed(pHandle, Bytes.data(), Bytes.size());
            std::size_t Total = 0, Done = 0;
            int         iRet = MPG123_OK;
            // MPG123_NEW_FORMAT announces the output format and is no error, so reading goes on.
            // Once the fed bytes are used up the decoder asks for more, and that other code ends
            // the loop.
            while ((iRet = mpg123_read(pHandle, Out.data(), Out.size() * sizeof(float), &Done)) == MPG123_OK ||
                   iRet == MPG123_NEW_FORMAT)
                Total += Done;
            benchmark::DoNotOptimize(Total);
            mpg123_delete(pHandle);
        }
        State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
    }
    BENCHMARK(BM_Baseline_Mpg123Decode3MB)->Unit(benchmark::kMillisecond);
#endif
} // namespace
