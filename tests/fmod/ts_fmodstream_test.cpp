// Sounds decoded while playing (streams and compressed samples) against the
// same sounds decoded at creation: the mixed output frame for frame, the
// callbacks, the memory held, the one channel of a stream; and Ogg Vorbis.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/fmod/ts_fmodtesthelp.h"

#ifdef KALDER_TEST_OGG
#include <vorbis/vorbisenc.h>
#endif

using namespace fmodtest;

namespace
{
    // A deterministic mix of a tone and noise, -0.8 .. 0.8.
    std::vector<float> Signal(std::size_t frames, unsigned channels, std::uint32_t seed = 1)
    {
        // Samples are interleaved: element i belongs to channel i % channels and frame i /
        // channels. The same seed gives the same values on each call, so separately built sounds
        // can be compared.
        std::vector<float> v(frames * channels);
        std::uint32_t      r = seed;
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            // The generator relies on unsigned arithmetic wrapping at 32 bits. r >> 8 is a 24-bit
            // number, so dividing by 8388608 and taking 1 away gives noise from -1 up to just
            // under 1.
            r            = r * 1664525u + 1013904223u;
            double noise = static_cast<double>(r >> 8) / 8388608.0 - 1.0;
            double hz    = 440.0 * static_cast<double>(1 + i % channels); // each channel its own tone
            // The tone is computed for 44100 frames a second whatever rate the samples are later
            // labelled with. Encoded at 22050 Hz, the 440 Hz tone would sound at 220 Hz.
            double tone  = std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i / channels) / 44100.0);
            v[i]         = static_cast<float>(0.6 * tone + 0.2 * noise);
        }
        return v;
    }

    // A WAV of the signal in the given integer or float format.
    Bytes Wav(const std::vector<float> & samples, unsigned channels, unsigned bits, bool isFloat)
    {
        Bytes data;
        for (float f : samples)
        {
            // Float samples keep their exact bit pattern: memcpy moves the bits into an integer
            // without breaking the aliasing rules. No scaling or rounding takes place on this
            // path.
            if (isFloat)
            {
                std::uint32_t u;
                std::memcpy(&u, &f, 4);
                Put32(data, u);
                continue;
            }
            // Full scale is the largest positive value of the width: 127 for 8 bits, 32767 for 16,
            // 8388607 for 24. A sample of 0.8 becomes 26214 at 16 bits. The arithmetic is done in
            // double because a float cannot hold the 32-bit values exactly.
            double       scaled = f * (bits == 8 ? 127.0 : std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0);
            std::int64_t v      = static_cast<std::int64_t>(std::lround(scaled));
            // WAV keeps 8-bit samples unsigned around 128, so 0.8 becomes 102 + 128 = 230. Wider
            // samples are signed and little-endian: the conversion to unsigned before the shift
            // gives two's complement bytes, so -2 at 16 bits is written FE FF.
            if (bits == 8)
                data.push_back(static_cast<unsigned char>(v + 128));
            else
                for (unsigned b = 0; b < bits / 8; ++b)
                    data.push_back(static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * b)));
        }
        // Format tag 3 is IEEE float and 1 is integer PCM; a reader needs it to tell 32-bit float
        // from 32-bit integer samples, which have the same size.
        return Riff({Chunk("fmt ", Fmt(isFloat ? 3 : 1, channels, 44100, bits)), Chunk("data", data)});
    }

    // MPEG-1 layer I frames (384 kbit/s, 44.1 kHz, 416 bytes, no CRC) whose
    // low 16 sub-bands carry pseudo-random 4-bit samples: audible noise a
    // decoder has to work for, made without an encoder.
    Bytes LayerOne(int count, unsigned channels, std::uint32_t seed = 7)
    {
        Bytes         b;
        std::uint32_t r    = seed;
        auto          Next = [&r](unsigned bits)
        {
            r = r * 1664525u + 1013904223u;
            return (r >> 8) % ((1u << bits) - 1u); // never all ones
        };
        for (int frame = 0; frame < count; ++frame)
        {
            Bytes         body;
            std::uint64_t acc = 0;
            int           n   = 0;
            auto          Put = [&](std::uint32_t value, int bits)
            {
                // A bit writer, highest bit first. Fewer than 8 bits are left waiting after each
                // call; bits already written stay above them in acc and are cut off by the
                // conversion to a byte. With 4 bits waiting, a 6-bit value makes n 10, one byte
                // leaves from bit 2 upwards and 2 bits wait.
                acc = (acc << bits) | value;
                n += bits;
                while (n >= 8)
                {
                    body.push_back(static_cast<unsigned char>(acc >> (n - 8)));
                    n -= 8;
                }
            };
            Put(0xFFFF, 16); // sync, MPEG-1, layer I, no CRC
            Put(0xC0, 8);    // 384 kbit/s, 44.1 kHz, no padding
            // The top two bits of this header byte are the channel mode, 11 for mono and 00 for
            // stereo. It has to agree with the number of channels the loops below write, or the
            // decoder would read the fields at the wrong places.
            Put(channels == 1 ? 0xC0 : 0x00, 8);
            // The allocation covers all 32 sub-bands, also the silent ones. Scale factors and
            // samples follow just for bands with a non-zero allocation, which is why the later
            // loops stop at 16.
            for (int sb = 0; sb < 32; ++sb)
                for (unsigned c = 0; c < channels; ++c)
                    Put(sb < 16 ? 3 : 0, 4); // 4 bits a sample in the low bands
            for (int sb = 0; sb < 16; ++sb)
                for (unsigned c = 0; c < channels; ++c)
                    Put(14 + Next(3), 6); // scale factors about 0.1 .. 0.05
            for (int s = 0; s < 12; ++s)
                for (int sb = 0; sb < 16; ++sb)
                    for (unsigned c = 0; c < channels; ++c)
                        Put(Next(4), 4);
            if (n)
                Put(0, 8 - n);
            // The fields fill 128 bytes in mono and 252 in stereo; zeros make up the rest. The
            // length must match the bit rate, 12 * 384000 / 44100 = 104 whole slots of 4 bytes,
            // because a decoder looks for the next sync word there.
            body.resize(416, 0);
            b.insert(b.end(), body.begin(), body.end());
        }
        return b;
    }

#ifdef KALDER_TEST_OGG
    // The signal encoded as Ogg Vorbis with libvorbisenc (quality 0.4).
    Bytes Ogg(const std::vector<float> & samples, unsigned channels, std::uint32_t rate = 44100)
    {
        Bytes            out;
        vorbis_info      vi;
        vorbis_comment   vc;
        vorbis_dsp_state vd;
        vorbis_block     vb;
        ogg_stream_state os;
        ogg_page         og;
        ogg_packet       op;
        vorbis_info_init(&vi);
        // Settings the encoder refuses give an empty result, which the callers see as a file too
        // short or a sound that cannot be created.
        if (vorbis_encode_init_vbr(&vi, static_cast<int>(channels), static_cast<int>(rate), 0.4f) != 0)
            return out;
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        // The stream's serial number is fixed, so that the same signal gives the same file on each
        // run.
        ogg_stream_init(&os, 1);
        // Moves finished pages from the Ogg stream to the output. Without flush, libogg hands a
        // page over once enough data has gathered; with flush, it also gives up a page that is
        // partly filled.
        auto Pages = [&](bool flush)
        {
            while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og))
            {
                out.insert(out.end(), og.header, og.header + og.header_len);
                out.insert(out.end(), og.body, og.body + og.body_len);
            }
        };
        // The three header packets must come first and in this order. The flush after them closes
        // their page, since Vorbis wants the audio to begin on a page of its own.
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        Pages(true);
        std::size_t frames = samples.size() / channels, at = 0;
        while (true)
        {
            // The loop makes one more pass after the last samples, with n at 0. For 2205 frames
            // the passes take 1024, 1024, 157 and 0.
            std::size_t n = std::min<std::size_t>(1024, frames - at);
            if (n)
            {
                // libvorbis takes one array per channel, so the interleaved samples are spread out
                // here. The buffer belongs to the encoder and is filled before
                // vorbis_analysis_wrote reports how much of it is used.
                float ** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
                for (std::size_t f = 0; f < n; ++f)
                    for (unsigned c = 0; c < channels; ++c)
                        buffer[c][f] = samples[(at + f) * channels + c];
            }
            // Writing 0 frames tells the encoder that the signal has ended. It then gives out its
            // remaining blocks and marks the last packet, from which the exact length of the sound
            // is known.
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
            while (vorbis_analysis_blockout(&vd, &vb) == 1)
            {
                // No packet is asked for here because the bitrate manager makes them: the block
                // goes in with addblock, and flushpacket returns packets until it has none ready.
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &op))
                {
                    ogg_stream_packetin(&os, &op);
                    Pages(false);
                }
            }
            if (!n)
                break;
        }
        // The last page is seldom full, so it has to be forced out or the end of the sound would
        // be lost.
        Pages(true);
        // Taken down in the reverse order of the set-up: the block and the analysis state refer to
        // vi, which therefore goes last.
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
        return out;
    }
#endif

    // What a channel reported, in order, with the update it came in.
    struct Report
    {
        int  update;
        int  type;
        int  index;
        // The update counts in the comparison, so a callback that comes one update early or late
        // makes two lists differ.
        bool operator==(const Report & o) const { return update == o.update && type == o.type && index == o.index; }
    };
    // Shared by Record, which appends, and Hear, which clears the list when it starts. A caller
    // that needs the reports of one playing must copy them before it calls Hear again.
    std::vector<Report> g_Reports;
    int                 g_Update = 0;

    FMOD_RESULT Record(FMOD::Channel *, FMOD_CHANNEL_CALLBACKTYPE type, void * data1, void *)
    {
        // The first data pointer carries a number, not an address, and is converted back through
        // intptr_t. g_Update is the loop counter of Hear, so the entry shows in which update the
        // callback ran.
        g_Reports.push_back({g_Update, type, static_cast<int>(reinterpret_cast<std::intptr_t>(data1))});
        return FMOD_OK;
    }

    struct Source
    {
        const char * name;
        Bytes        bytes;
        bool         needsMpeg = false;
        bool         needsOgg  = false;
    };

    std::vector<Source> Sources()
    {
        std::vector<Source> list = {
            {"wav pcm8 mono", Wav(Signal(9000, 1), 1, 8, false)},
            {"wav pcm16 stereo", Wav(Signal(9000, 2), 2, 16, false)},
            {"wav pcm24 mono", Wav(Signal(9000, 1), 1, 24, false)},
            {"wav pcm32 stereo", Wav(Signal(9000, 2), 2, 32, false)},
            {"wav float 3 channels", Wav(Signal(9000, 3), 3, 32, true)},
            {"mpeg layer I mono", LayerOne(24, 1), true},
            {"mpeg layer I stereo", LayerOne(24, 2), true},
        };
#ifdef KALDER_TEST_OGG
        list.push_back({"ogg mono", Ogg(Signal(9000, 1), 1), false, true});
        list.push_back({"ogg stereo", Ogg(Signal(9000, 2), 2), false, true});
#endif
        return list;
    }

    // How a sound is played: its loop mode and count, a frequency, and the
    // places the play position is set to (in PCM frames, at given updates).
    struct Script
    {
        const char *                       name;
        FMOD_MODE                          loop;
        // Turns after the first pass: 2 plays the sound three times in all, 0 once.
        int                                loopCount;
        float                              frequency;
        std::vector<std::pair<int, float>> seeks; // update, fraction of the length
    };

    class FmodStream : public AudioTest
    {
    protected:
        struct Heard
        {
            std::vector<float>  frames;
            // Hear leaves this empty. The reports are in g_Reports, and the test copies them in
            // for the sound it compares against.
            std::vector<Report> reports;
            // In PCM frames; stays 0 when the sound could not be created.
            unsigned            length = 0;
        };

        // Plays `bytes` created with `create` through `script`: 16 ms updates
        // until the channel ends (or 120 updates), every mixed frame kept.
        Heard Hear(const Bytes & bytes, FMOD_MODE create, const Script & script)
        {
            Start(8, FMOD_INIT_NORMAL, 4096);
            Heard heard;
            g_Reports.clear();
            g_Update            = 0;
            // With FMOD_OPENMEMORY_POINT the sound may read the caller's bytes for as long as it
            // lives. They are held by reference here and outlast the release at the end.
            FMOD::Sound * sound = Create(bytes, FMOD_OPENMEMORY_POINT | FMOD_2D | create);
            if (!sound)
                return heard;
            sound->getLength(&heard.length, FMOD_TIMEUNIT_PCM);
            // Two points of our own, one past the first window of frames.
            EXPECT_EQ(FMOD_OK, sound->addSyncPoint(heard.length / 5, FMOD_TIMEUNIT_PCM, "a", nullptr));
            // For 9000 frames the points are at 1800, inside the first window of 2048, and at
            // 6750, which is reached only after the window has moved on.
            EXPECT_EQ(FMOD_OK, sound->addSyncPoint(heard.length * 3 / 4, FMOD_TIMEUNIT_PCM, "b", nullptr));
            // Started paused, so that mode, loop count, frequency and callback are all in place
            // before the first frame is mixed. Otherwise the first update could differ from one
            // playing to the next.
            FMOD::Channel * channel = Play(sound, true);
            EXPECT_EQ(FMOD_OK, channel->setMode(script.loop));
            EXPECT_EQ(FMOD_OK, channel->setLoopCount(script.loopCount));
            EXPECT_EQ(FMOD_OK, channel->setFrequency(script.frequency));
            EXPECT_EQ(FMOD_OK, channel->setCallback(Record));
            EXPECT_EQ(FMOD_OK, channel->setPaused(false));
            // The global itself is the loop counter, which lets Record stamp each callback. 120
            // updates of 16 ms are 1.92 seconds, a limit for a channel that never ends.
            for (g_Update = 0; g_Update < 120; ++g_Update)
            {
                // The position is set before the update runs, so its effect is heard in that same
                // update. A fraction of 0.6 of 9000 frames goes to frame 5400.
                for (auto [at, fraction] : script.seeks)
                    if (at == g_Update)
                        channel->setPosition(static_cast<unsigned>(heard.length * fraction), FMOD_TIMEUNIT_PCM);
                Run(16); // 768 frames
                // Taken before the check for the end, so the frames of the update in which the
                // channel stopped are kept too.
                std::vector<float> out = Output(768);
                heard.frames.insert(heard.frames.end(), out.begin(), out.end());
                bool playing = false;
                // The handle of a channel that has ended is no longer valid, so the call fails and
                // the loop stops. The number of frames gathered therefore also shows in which
                // update the sound ended.
                if (channel->isPlaying(&playing) != FMOD_OK)
                    break;
            }
            sound->release();
            return heard;
        }
    };
} // namespace

TEST_F(FmodStream, StreamsAndCompressedSamplesSoundBitForBitAsTheDecodedSample)
{
    // At an output of 48000 Hz these frequencies move 0.91875 and 1.5625 source frames for each
    // mixed frame, so positions fall between frames. In the second script, update 2 jumps ahead
    // from about frame 1411 to 5400, and update 5 goes back from about 7517 to 900: both leave the
    // window held at the time.
    const Script scripts[] = {
        {"once at 44.1 kHz", FMOD_LOOP_OFF, 0, 44100.0f, {}},
        {"twice more, seeking forward and back", FMOD_LOOP_NORMAL, 2, 44100.0f, {{2, 0.6f}, {5, 0.1f}, {9, 0.95f}}},
        {"ping-pong three turns, faster", FMOD_LOOP_BIDI, 3, 75000.0f, {{3, 0.5f}}},
    };
    for (const Source & source : Sources())
    {
        if (source.needsMpeg && !FMODTest_CanDecodeMpeg())
            continue;
        for (const Script & script : scripts)
        {
            SCOPED_TRACE(std::string(source.name) + ", " + script.name);
            // The sample decoded at creation is the reference; the other two ways of playing are
            // held against it under the same script.
            Heard sample = Hear(source.bytes, FMOD_CREATESAMPLE, script);
            ASSERT_GT(sample.length, 2u * 2048u) << "longer than one decode window";
            // Two silent outputs would also be equal, so the reference has to be audible for the
            // comparison to mean anything.
            ASSERT_GT(Peak(sample.frames, 0), 0.01f) << "the sound is heard";
            // Copied now because the next call of Hear clears g_Reports.
            sample.reports = g_Reports;
            ASSERT_FALSE(sample.reports.empty());
            // The expected entry borrows its update number from the last report, so this checks
            // just the type and an index of 0. The update itself is compared between the ways of
            // playing below.
            EXPECT_EQ(Report({sample.reports.back().update, FMOD_CHANNEL_CALLBACKTYPE_END, 0}), sample.reports.back())
                << "the sound ends";
            for (FMOD_MODE create : {FMOD_CREATESTREAM, FMOD_CREATECOMPRESSEDSAMPLE})
            {
                Heard played = Hear(source.bytes, create, script);
                EXPECT_EQ(sample.length, played.length);
                // Must stop the test when the sizes differ, because memcmp below reads as many
                // bytes from both lists.
                ASSERT_EQ(sample.frames.size(), played.frames.size());
                // Compares bits and allows no tolerance: even 0.0 against -0.0 would count as a
                // difference.
                EXPECT_EQ(0,
                          std::memcmp(sample.frames.data(), played.frames.data(), sample.frames.size() * sizeof(float)))
                    << (create == FMOD_CREATESTREAM ? "stream" : "compressed sample");
                EXPECT_EQ(sample.reports, g_Reports);
            }
        }
    }
}

TEST_F(FmodStream, AStreamNeverHoldsItsWholePcmAndReadsTheCallersBlockInPlace)
{
    // Ten seconds of 16-bit stereo: 3.5 MB once decoded to float.
    const Bytes    wav   = Wav(Signal(441000, 2), 2, 16, false);
    // Frames times channels times the size of a float: 3528000 bytes. The 16-bit source holds half
    // of that.
    const unsigned whole = 441000u * 2u * 4u;
    {
        FMOD::Sound * sample = Create(wav, FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_2D);
        ASSERT_NE(nullptr, sample);
        FMODTestCounters counters{};
        ASSERT_EQ(FMOD_OK, FMODTest_GetCounters(m_System, &counters));
        EXPECT_EQ(whole, counters.decodedBytes);
        sample->release();
    }
    for (FMOD_MODE create : {FMOD_CREATESTREAM, FMOD_CREATECOMPRESSEDSAMPLE})
    {
        // Started anew for each mode, so that the peak read below is not that of the whole sample
        // decoded above.
        Start(8, FMOD_INIT_NORMAL, 4096);
        FMOD::Sound * stream = Create(wav, FMOD_OPENMEMORY_POINT | FMOD_LOOP_OFF | FMOD_2D | create);
        ASSERT_NE(nullptr, stream);
        FMOD::Channel * channel = Play(stream);
        bool            playing = true;
        // 120 steps of 100 ms allow twelve seconds for a ten-second sound; the loop stops as soon
        // as the channel has ended.
        for (int i = 0; i < 120 && playing; ++i) // the whole ten seconds
        {
            Run(100);
            if (channel->isPlaying(&playing) != FMOD_OK)
                playing = false;
        }
        FMODTestCounters counters{};
        ASSERT_EQ(FMOD_OK, FMODTest_GetCounters(m_System, &counters));
        EXPECT_EQ(0u, counters.decodedBytes) << "the channel ended and gave its window back";
        // A counter that never moved would pass the limit on the next line, so the peak must also
        // be above zero.
        EXPECT_GT(counters.decodedBytesPeak, 0u);
        // The limit is 16384 bytes, against 3528000 for the decoded sample.
        EXPECT_LE(counters.decodedBytesPeak, 2048u * 2u * 4u) << "one window of frames, never the whole";
        int ram = -1;
        ASSERT_EQ(FMOD_OK, m_System->getSoundRAM(&ram, nullptr, nullptr));
        EXPECT_EQ(0, ram);
        void *   p1 = nullptr;
        unsigned l1 = 0;
        // There is no complete PCM block to hand out, so locking is refused for both kinds.
        EXPECT_EQ(FMOD_ERR_BADCOMMAND, stream->lock(0, 16, &p1, nullptr, &l1, nullptr));
        stream->release();
    }

    // FMOD_OPENMEMORY_POINT reads the caller's block while playing; plain
    // FMOD_OPENMEMORY has its own copy.
    for (FMOD_MODE memory : {FMOD_OPENMEMORY_POINT, FMOD_OPENMEMORY})
    {
        Start(8, FMOD_INIT_NORMAL, 480);
        // The sound has the output's rate of 48000 Hz and a constant level, so no resampling
        // changes the value and the peak can be compared exactly.
        Bytes         block = FloatWav(Constant(4800, 0.5f), 1, 48000);
        FMOD::Sound * sound = Create(block, memory | FMOD_CREATESTREAM | FMOD_2D);
        ASSERT_NE(nullptr, sound);
        // The samples are the last 4800 * 4 bytes of the WAV; the header in front stays intact.
        // The change falls between creation and the first play, so a stream that had decoded ahead
        // at creation would still be heard at 0.5.
        std::fill(block.end() - 4800 * 4, block.end(), 0); // the caller's block now holds silence
        Play(sound);
        Run(10);
        EXPECT_EQ(memory == FMOD_OPENMEMORY_POINT ? 0.0f : 0.5f, Peak(Output(480), 0));
        sound->release();
    }
}

TEST_F(FmodStream, AStreamPlayedStraightOnNeverSeeksItsDecoderAndEachLoopTurnSeeksOnce)
{
    // A seek back is a decode from the top for MPEG: the window must carry
    // the play position over its edge whatever the step.
    std::vector<Source> sources = {{"wav", Wav(Signal(30000, 2), 2, 16, false)}};
    if (FMODTest_CanDecodeMpeg())
        sources.push_back({"mpeg", LayerOne(80, 2), true});
    // The steps are 0.91875, 0.625 and 1.5625 source frames for each mixed frame. They reach the
    // edge of a window at different fractions of a frame, where a position carried over wrongly
    // would cost a seek.
    for (const Source & source : sources)
        for (float frequency : {44100.0f, 30000.0f, 75000.0f})
            for (int loops : {0, 2})
            {
                SCOPED_TRACE(std::string(source.name) + " at " + std::to_string(frequency) + " Hz, " +
                             std::to_string(loops) + " loops");
                Start(8, FMOD_INIT_NORMAL, 4096);
                FMOD::Sound *   sound   = Create(source.bytes, FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM | FMOD_2D);
                FMOD::Channel * channel = Play(sound, true);
                ASSERT_EQ(FMOD_OK, channel->setMode(loops ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF));
                ASSERT_EQ(FMOD_OK, channel->setLoopCount(loops));
                ASSERT_EQ(FMOD_OK, channel->setFrequency(frequency));
                ASSERT_EQ(FMOD_OK, channel->setPaused(false));
                bool playing = true;
                // The longest case, three passes of 30720 frames at 30000 Hz, takes about 3.1
                // seconds; 400 updates allow 6.4.
                for (int i = 0; i < 400 && playing; ++i)
                    if (Run(16), channel->isPlaying(&playing) != FMOD_OK)
                        playing = false;
                EXPECT_FALSE(playing);
                FMODTestCounters counters{};
                ASSERT_EQ(FMOD_OK, FMODTest_GetCounters(m_System, &counters));
                // Each loop turn goes back to the start once: no seeks for 0 loops, two for 2. The
                // count covers this playing alone, since each case begins with its own Start.
                EXPECT_EQ(static_cast<unsigned>(loops), counters.decoderSeeks);
                sound->release();
            }
}

TEST_F(FmodStream, AStreamLongerThanASampleMayHoldStillOpens)
{
    if (!FMODTest_CanDecodeMpeg())
        GTEST_SKIP() << "built without libmpg123";
    // 13 minutes of silent layer III frames: 70 M floats, beyond the 64 M a
    // sample may hold, and nothing a stream holds.
    Bytes mp3;
    // Each frame is 4 header bytes and 413 zeros, 417 bytes in all, so the file is about 12.5 MB.
    // Decoded it gives 30000 * 1152 = 34560000 stereo frames, or 69120000 floats.
    for (int i = 0; i < 30000; ++i)
    {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0x64});
        mp3.resize(mp3.size() + 413, 0);
    }
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize         = sizeof info;
    // A memory block carries no size of its own, so its length in bytes has to be given here.
    info.length         = static_cast<unsigned>(mp3.size());
    FMOD::Sound * sound = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, m_System->createSound(reinterpret_cast<const char *>(mp3.data()),
                                                     FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info, &sound));
    // The same bytes open as a stream. They are read in place, so mp3 has to live until the
    // release below.
    ASSERT_EQ(FMOD_OK, m_System->createSound(reinterpret_cast<const char *>(mp3.data()),
                                             FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM, &info, &sound));
    unsigned frames = 0;
    ASSERT_EQ(FMOD_OK, sound->getLength(&frames, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(30000u * 1152u, frames);
    sound->release();
}

namespace
{
    int g_Ends = 0;

    FMOD_RESULT CountEnds(FMOD::Channel *, FMOD_CHANNEL_CALLBACKTYPE type, void *, void *)
    {
        // The comparison adds 1 for an end and 0 for other callbacks.
        g_Ends += type == FMOD_CHANNEL_CALLBACKTYPE_END;
        return FMOD_OK;
    }
} // namespace

TEST_F(FmodStream, PlayingAPlayingStreamAgainEndsItsChannelAndStartsFromTheTop)
{
    const Bytes wav = FloatWav(Sine(48000, 1000.0), 1, 48000);
    // A stream: one channel at a time.
    FMOD::Sound *   stream = Create(wav, FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM | FMOD_LOOP_OFF | FMOD_2D);
    FMOD::Channel * first  = Play(stream);
    ASSERT_EQ(FMOD_OK, first->setCallback(CountEnds));
    g_Ends = 0;
    Run(100);
    FMOD::Channel * second  = Play(stream);
    bool            playing = false;
    // The old handle is invalid at once, before an update has run, although its end callback is
    // still to come.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, first->isPlaying(&playing));
    ASSERT_EQ(FMOD_OK, second->isPlaying(&playing));
    EXPECT_TRUE(playing);
    // Begins at 1 so that the 0 expected below must have been written by the call.
    unsigned position = 1;
    ASSERT_EQ(FMOD_OK, second->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(0u, position);
    EXPECT_EQ(0, g_Ends) << "the end callback waits for the update";
    Run(10);
    EXPECT_EQ(1, g_Ends);
    int playingCount = 0;
    ASSERT_EQ(FMOD_OK, m_System->getChannelsPlaying(&playingCount));
    EXPECT_EQ(1, playingCount);
    stream->release();

    // A compressed sample plays on as many channels as it is started on,
    // each at its own place.
    FMOD::Sound *   compressed = Create(wav, FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE | FMOD_LOOP_OFF | FMOD_2D);
    FMOD::Channel * a          = Play(compressed);
    Run(100);
    FMOD::Channel * b = Play(compressed);
    Run(100);
    unsigned pa = 0, pb = 0;
    ASSERT_EQ(FMOD_OK, a->getPosition(&pa, FMOD_TIMEUNIT_PCM));
    ASSERT_EQ(FMOD_OK, b->getPosition(&pb, FMOD_TIMEUNIT_PCM));
    // One second of sound at the output rate, so 100 ms are 4800 frames. The first channel ran
    // through both steps and the second through one.
    EXPECT_EQ(9600u, pa);
    EXPECT_EQ(4800u, pb);
    compressed->release();
}

#ifdef KALDER_TEST_OGG
TEST_F(FmodStream, OggVorbisDecodesFromMemoryAsSampleAndAsStream)
{
    // Checked and not skipped: with the encoder compiled in, the decoder is expected as well.
    ASSERT_TRUE(FMODTest_CanDecodeOgg());
    for (unsigned channels : {1u, 2u})
    {
        const std::vector<float> signal = Signal(22050, channels);
        const Bytes              ogg    = Ogg(signal, channels);
        ASSERT_GT(ogg.size(), 100u);
        for (FMOD_MODE mode : {FMOD_OPENMEMORY | FMOD_CREATESAMPLE, FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM,
                               FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE})
        {
            SCOPED_TRACE(std::to_string(channels) + " channels, mode " + std::to_string(mode));
            FMOD::Sound * sound = Create(ogg, mode | FMOD_2D | FMOD_LOOP_OFF);
            ASSERT_NE(nullptr, sound);
            FMOD_SOUND_TYPE type = 0;
            int             got  = 0;
            ASSERT_EQ(FMOD_OK, sound->getFormat(&type, nullptr, &got, nullptr));
            EXPECT_EQ(FMOD_SOUND_TYPE_OGGVORBIS, type);
            EXPECT_EQ(static_cast<int>(channels), got);
            unsigned ms = 0, pcm = 0, bytes = 0;
            ASSERT_EQ(FMOD_OK, sound->getLength(&ms, FMOD_TIMEUNIT_MS));
            ASSERT_EQ(FMOD_OK, sound->getLength(&pcm, FMOD_TIMEUNIT_PCM));
            ASSERT_EQ(FMOD_OK, sound->getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES));
            // Vorbis codes in blocks, so the encoder pads the last one; the position stored in the
            // final Ogg page cuts the padding off again. 22050 frames at 44100 Hz are the 500 ms
            // below.
            EXPECT_EQ(22050u, pcm) << "the encoder's exact sample count";
            EXPECT_EQ(500u, ms);
            // Counts decoded floats, not the compressed size: 176400 bytes for two channels.
            EXPECT_EQ(22050u * channels * 4u, bytes);
            float frequency = 0.0f;
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
            EXPECT_EQ(44100.0f, frequency);
            // The other two modes hold no complete PCM to lock, so the signal can be compared only
            // here.
            if (mode & FMOD_CREATESAMPLE)
            {
                // Lossy, but the decoded signal is the encoded one within a
                // small part of its level.
                void *   p1 = nullptr;
                unsigned l1 = 0;
                ASSERT_EQ(FMOD_OK, sound->lock(0, bytes, &p1, nullptr, &l1, nullptr));
                ASSERT_EQ(bytes, l1);
                const float * decoded = static_cast<const float *>(p1);
                double        error = 0.0, level = 0.0;
                for (std::size_t i = 0; i < signal.size(); ++i)
                {
                    error += (decoded[i] - signal[i]) * (decoded[i] - signal[i]);
                    level += signal[i] * signal[i];
                }
                // The root of the squared error over the squared signal. Losing the noise
                // completely would give about 0.26 and still pass; losing the tone, or getting it
                // out of step, would not.
                EXPECT_LT(std::sqrt(error / level), 0.3);
                sound->unlock(p1, nullptr, l1, 0);
            }
            sound->release();
        }
    }
}

TEST_F(FmodStream, BadOggBytesGetAFormatErrorAndNeverACrash)
{
    const Bytes good = Ogg(Signal(44100, 1), 1);
    ASSERT_GT(good.size(), 200u);
    auto  Cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    Bytes headerBroken = good;
    // The first page has a header of 28 bytes, so byte 40 is the thirteenth byte of the
    // identification packet. The change also makes the page's checksum wrong.
    headerBroken[40] ^= 0xFF; // inside the identification header
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"the capture pattern alone", Bytes{'O', 'g', 'g', 'S'}},
        {"cut inside the first page", Cut(20)},
        {"cut before the codebooks end", Cut(good.size() / 8)},
        {"a broken identification header", headerBroken},
        {"a page of garbage",
         []
         {
             // Begins with a valid capture pattern, so the block looks like Ogg at first sight and
             // has to be refused further in. The bytes follow a formula and are the same on each
             // run.
             Bytes b = {'O', 'g', 'g', 'S'};
             for (int i = 0; i < 4000; ++i)
                 b.push_back(static_cast<unsigned char>(i * 37 + 11));
             return b;
         }()},
    };
    for (const auto & [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        // A stream has to be refused at creation as well, not when it is first played.
        for (FMOD_MODE mode : {FMOD_CREATESAMPLE, FMOD_CREATESTREAM})
        {
            FMOD_CREATESOUNDEXINFO info{};
            info.cbsize         = sizeof info;
            info.length         = static_cast<unsigned>(bytes.size());
            FMOD::Sound * sound = nullptr;
            EXPECT_EQ(FMOD_ERR_FORMAT, m_System->createSound(reinterpret_cast<const char *>(bytes.data()),
                                                             FMOD_OPENMEMORY | mode, &info, &sound));
            EXPECT_EQ(nullptr, sound);
        }
    }
    // Audio pages damaged after intact headers: whatever decodes plays, as
    // sample and as stream alike, and ends.
    Bytes damaged = good;
    // Exclusive or with a non-zero value changes each byte it touches; every seventh byte of the
    // last quarter is hit.
    for (std::size_t i = good.size() * 3 / 4; i < good.size(); i += 7)
        damaged[i] ^= 0x5A;
    FMOD::Sound * sample = Create(damaged, FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_LOOP_OFF);
    FMOD::Sound * stream = Create(damaged, FMOD_OPENMEMORY | FMOD_CREATESTREAM | FMOD_LOOP_OFF);
    ASSERT_NE(nullptr, sample);
    ASSERT_NE(nullptr, stream);
    // The two start out different, so lengths that were never written would not compare equal.
    unsigned a = 0, b = 1;
    sample->getLength(&a, FMOD_TIMEUNIT_PCM);
    stream->getLength(&b, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(a, b);
    FMOD::Channel * ca = Play(sample);
    FMOD::Channel * cb = Play(stream);
    // The undamaged sound lasts one second. What is left of it must be over within this half
    // second, for sample and stream alike.
    Run(500);
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, ca->isPlaying(&playing));
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, cb->isPlaying(&playing));
}

// The seeds of fuzz_oggsound are written by this test: with
// KALDER_WRITE_FUZZ_SEEDS naming a folder, the Ogg files it makes go there.
TEST_F(FmodStream, TheOggFuzzSeedsAreOggFilesOfOurOwnThatDecode)
{
    // Each seed lasts 50 ms: 2205 frames at 44100 Hz, and 1103 at 22050 Hz, which is 50.02 ms and
    // is reported as 50.
    const std::vector<std::pair<const char *, Bytes>> seeds = {
        {"tone-mono", Ogg(Signal(2205, 1), 1)},
        {"tone-stereo", Ogg(Signal(2205, 2), 2)},
        {"tone-mono-22k", Ogg(Signal(1103, 1), 1, 22050)},
    };
    // Null when the variable is not set. The seeds are then still made and decoded, and nothing is
    // written.
    const char * folder = std::getenv("KALDER_WRITE_FUZZ_SEEDS");
    for (const auto & [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        FMOD::Sound * sound = Create(bytes, FMOD_OPENMEMORY | FMOD_CREATESAMPLE);
        ASSERT_NE(nullptr, sound);
        unsigned length = 0;
        sound->getLength(&length, FMOD_TIMEUNIT_MS);
        EXPECT_EQ(50u, length);
        sound->release();
        if (folder)
        {
            // The folder must exist already, since opening a file does not create it. Binary mode
            // keeps the bytes unchanged.
            std::ofstream file(std::string(folder) + "/" + name, std::ios::binary);
            file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            EXPECT_TRUE(file.good());
        }
    }
}
#endif
