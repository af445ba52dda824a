// The audio stand-in's WAV reader: every supported sample format and channel
// count, sync points from cue and labl, and each kind of bad input.

#include <cstdio>

#include "tests/fmod/ts_fmodtesthelp.h"

using namespace fmodtest;

namespace
{
    // Adds a load that hands its result code back to the test, where the inherited Create expects
    // success, and a way to read back the decoded samples.
    class FmodWav : public AudioTest
    {
    protected:
        FMOD_RESULT Try(const Bytes & bytes, FMOD::Sound ** sound, FMOD_MODE mode = FMOD_OPENMEMORY | FMOD_2D)
        {
            FMOD_CREATESOUNDEXINFO info{};
            info.cbsize = sizeof info;
            info.length = static_cast<unsigned>(bytes.size());
            return m_System->createSound(reinterpret_cast<const char *>(bytes.data()), mode, &info, sound);
        }
        std::vector<float> Samples(FMOD::Sound * sound)
        {
            void *   p1 = nullptr;
            void *   p2 = nullptr;
            unsigned l1 = 0, l2 = 0;
            // Asks for far more than a sound holds and relies on the lock to cut the length down
            // to the real size. Starting at offset 0, the whole sound is expected in the first
            // part, so the second is not copied.
            EXPECT_EQ(FMOD_OK, sound->lock(0, 0xFFFFFFFFu, &p1, &p2, &l1, &l2));
            // Decoded samples are 4-byte floats, so the byte length over 4 is the number of
            // samples across all channels.
            std::vector<float> v(l1 / 4);
            if (l1)
                std::memcpy(v.data(), p1, l1);
            EXPECT_EQ(FMOD_OK, sound->unlock(p1, p2, l1, l2));
            return v;
        }
    };

    Bytes Data(std::initializer_list<unsigned> bytes)
    {
        Bytes b;
        for (unsigned v : bytes)
            b.push_back(static_cast<unsigned char>(v));
        return b;
    }

    // Writes a point count and then 24 bytes per point. The frame goes into both the position
    // field and the closing sample offset, so the tests hold whichever of the two a reader uses.
    Bytes Cue(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> points)
    {
        Bytes b;
        Put32(b, static_cast<std::uint32_t>(points.size()));
        for (auto [id, frame] : points)
        {
            Put32(b, id);
            Put32(b, frame);
            PutTag(b, "data");
            Put32(b, 0);
            Put32(b, 0);
            Put32(b, frame);
        }
        return b;
    }

    // The id ties the text to the cue point with the same id. Without the terminator the text ends
    // where the chunk's declared size ends.
    Bytes Label(std::uint32_t id, const std::string & text, bool terminate = true)
    {
        Bytes b;
        Put32(b, id);
        PutBytes(b, text.data(), text.size());
        if (terminate)
            b.push_back(0);
        return b;
    }

    // The body of a LIST chunk: the list type comes first, then subchunks that already carry their
    // own headers and padding.
    Bytes Adtl(const std::vector<Bytes> & subchunks)
    {
        Bytes b;
        PutTag(b, "adtl");
        for (const Bytes & s : subchunks)
            b.insert(b.end(), s.begin(), s.end());
        return b;
    }
} // namespace

// Integer samples are divided by half their range, and 8-bit ones are first centred on 128: 192
// gives (192 - 128) / 128 = 0.5. The most negative value maps to exactly -1, while the largest
// falls one step short of 1. The divisors are powers of two, so these results are exact floats and
// can be compared for equality.
TEST_F(FmodWav, EverySampleFormatDecodesToFloat)
{
    struct Case
    {
        const char *       name;
        unsigned           tag, bits;
        Bytes              data;
        std::vector<float> expected;
    } cases[] = {
        {"8-bit", 1, 8, Data({0, 128, 255, 192}), {-1.0f, 0.0f, 127.0f / 128.0f, 0.5f}},
        {"16-bit",
         1,
         16,
         Data({0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0x7F}),
         {-1.0f, 0.5f, -1.0f / 32768.0f, 32767.0f / 32768.0f}},
        {"24-bit",
         1,
         24,
         Data({0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF}),
         {0.5f, -1.0f, -1.0f / 8388608.0f}},
        {"32-bit", 1, 32, Data({0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}), {0.5f, -0.5f}},
        {"float", 3, 32, Data({0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0xBF}), {0.25f, -1.0f}},
        // A non-finite float sample would poison the whole mix: it reads as silence.
        {"float NaN", 3, 32, Data({0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x80, 0x7F}), {0.0f, 0.0f}},
    };
    for (const Case & c : cases)
    {
        FMOD::Sound * sound = nullptr;
        ASSERT_EQ(FMOD_OK, Try(Riff({Chunk("fmt ", Fmt(c.tag, 1, 22050, c.bits)), Chunk("data", c.data)}), &sound))
            << c.name;
        EXPECT_EQ(c.expected, Samples(sound)) << c.name;
        unsigned length = 0;
        ASSERT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
        // The files are mono, so the frame count equals the number of samples.
        EXPECT_EQ(c.expected.size(), length) << c.name;
        FMOD_SOUND_TYPE   type     = 0;
        FMOD_SOUND_FORMAT format   = 0;
        int               channels = 0, bits = 0;
        ASSERT_EQ(FMOD_OK, sound->getFormat(&type, &format, &channels, &bits));
        EXPECT_EQ(FMOD_SOUND_TYPE_WAV, type);
        // The reported format describes the decoded samples, which is why an 8-bit file also
        // answers 32-bit float.
        EXPECT_EQ(FMOD_SOUND_FORMAT_PCMFLOAT, format);
        EXPECT_EQ(1, channels);
        EXPECT_EQ(32, bits);
        // Pan starts at 1 so that the expected 0 has to come from the call.
        float frequency = 0.0f, volume = 0.0f, pan = 1.0f;
        int   priority = 0;
        ASSERT_EQ(FMOD_OK, sound->getDefaults(&frequency, &volume, &pan, &priority));
        EXPECT_EQ(22050.0f, frequency); // the file's rate
        EXPECT_EQ(1.0f, volume);
        EXPECT_EQ(0.0f, pan);
        EXPECT_EQ(128, priority);
        sound->release();
    }
}

TEST_F(FmodWav, OneToEightChannelsKeepTheirInterleavingAndAnExtensibleHeaderIsRead)
{
    for (unsigned channels = 1; channels <= 8; ++channels)
    {
        Bytes data;
        // Each sample's value encodes its place, so a swapped channel or frame shows up. Frame 2,
        // channel 3 holds (2 * 8 + 3) * 256 = 4864, read back as 0.1484375. The largest value, 23
        // * 256 = 5888, stays within the positive 16-bit range.
        for (unsigned frame = 0; frame < 3; ++frame)
            for (unsigned c = 0; c < channels; ++c)
                Put16(data, (frame * 8 + c) * 256);
        FMOD::Sound * sound = nullptr;
        ASSERT_EQ(FMOD_OK, Try(Riff({Chunk("fmt ", Fmt(1, channels, 8000, 16)), Chunk("data", data)}), &sound));
        std::vector<float> v = Samples(sound);
        ASSERT_EQ(3u * channels, v.size());
        for (unsigned frame = 0; frame < 3; ++frame)
            for (unsigned c = 0; c < channels; ++c)
                EXPECT_EQ(static_cast<float>((frame * 8 + c) * 256) / 32768.0f, v[frame * channels + c]);
        int count = 0;
        ASSERT_EQ(FMOD_OK, sound->getFormat(nullptr, nullptr, &count, nullptr));
        EXPECT_EQ(static_cast<int>(channels), count);
        unsigned ms = 0, bytes = 0;
        // Byte lengths count the decoded floats, 4 bytes per sample, not the 2 bytes each sample
        // has in the file.
        ASSERT_EQ(FMOD_OK, sound->getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES));
        EXPECT_EQ(3u * channels * 4u, bytes);
        ASSERT_EQ(FMOD_OK, sound->getLength(&ms, FMOD_TIMEUNIT_MS));
        EXPECT_EQ(0u, ms); // 3 frames at 8 kHz
    }
    // WAVE_FORMAT_EXTENSIBLE: the sub-format names PCM.
    Bytes fmt = Fmt(0xFFFE, 2, 48000, 16);
    // Extends the plain 16-byte body by the extension size 22, 16 valid bits, the channel mask for
    // left and right, and the sub-format, whose leading 1 means PCM. The resize fills the rest of
    // the sub-format with zeros, so the reader has to accept it by that leading code alone.
    Put16(fmt, 22);
    Put16(fmt, 16);
    Put32(fmt, 3);
    Put16(fmt, 1);
    fmt.resize(40, 0);
    FMOD::Sound * sound = nullptr;
    // One stereo frame: 0x4000 is 0.5 on the left and 0xC000 is -0.5 on the right.
    ASSERT_EQ(FMOD_OK, Try(Riff({Chunk("fmt ", fmt), Chunk("data", Data({0, 0x40, 0, 0xC0}))}), &sound));
    EXPECT_EQ(std::vector<float>({0.5f, -0.5f}), Samples(sound));
}

TEST_F(FmodWav, SyncPointsComeFromCueAndLabl)
{
    // 400 bytes of 16-bit mono make 200 frames; at 1000 Hz one frame lasts one millisecond, so
    // both units give the same numbers below.
    Bytes         data(400, 0);
    // The labels are listed in a different order from the cue points, so names must be matched by
    // id. The "cut" label has no terminator, and its point at frame 200 sits exactly at the end of
    // the sound, which is still allowed.
    Bytes         wav   = Riff({Chunk("fmt ", Fmt(1, 1, 1000, 16)), Chunk("data", data),
                                Chunk("cue ", Cue({{7, 10}, {9, 150}, {11, 500}, {12, 200}})),
                                Chunk("LIST", Adtl({Chunk("labl", Label(9, "drum")), Chunk("labl", Label(7, "intro")),
                                                    Chunk("labl", Label(12, "cut", false))}))});
    FMOD::Sound * sound = nullptr;
    ASSERT_EQ(FMOD_OK, Try(wav, &sound));
    int count = 0;
    ASSERT_EQ(FMOD_OK, sound->getNumSyncPoints(&count));
    ASSERT_EQ(3, count); // the point at frame 500 lies beyond the 200 frames: dropped
    struct Expected
    {
        const char * name;
        unsigned     frame, ms;
    } expected[] = {{"intro", 10, 10}, {"drum", 150, 150}, {"cut", 200, 200}};
    for (int i = 0; i < 3; ++i)
    {
        FMOD_SYNCPOINT * point = nullptr;
        ASSERT_EQ(FMOD_OK, sound->getSyncPoint(i, &point));
        char     name[256];
        unsigned frame = 0, ms = 0;
        ASSERT_EQ(FMOD_OK, sound->getSyncPointInfo(point, name, 256, &frame, FMOD_TIMEUNIT_PCM));
        // The name is optional: a null buffer of size 0 asks for the position only.
        ASSERT_EQ(FMOD_OK, sound->getSyncPointInfo(point, nullptr, 0, &ms, FMOD_TIMEUNIT_MS));
        EXPECT_STREQ(expected[i].name, name);
        EXPECT_EQ(expected[i].frame, frame);
        EXPECT_EQ(expected[i].ms, ms);
    }
    FMOD_SYNCPOINT * point = nullptr;
    // Valid indices run from 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, sound->getSyncPoint(3, &point));
    // Adding and deleting; a name is kept to 255 characters.
    std::string long_name(300, 'x');
    ASSERT_EQ(FMOD_OK, sound->addSyncPoint(5, FMOD_TIMEUNIT_PCM, long_name.c_str(), &point));
    char name[256];
    // The 256-byte buffer has just enough room for the 255 characters kept and the terminator.
    ASSERT_EQ(FMOD_OK, sound->getSyncPointInfo(point, name, 256, nullptr, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(255u, std::strlen(name));
    // One frame past the end is refused, whereas the cue point at 200 was accepted.
    EXPECT_EQ(FMOD_ERR_INVALID_POSITION, sound->addSyncPoint(201, FMOD_TIMEUNIT_PCM, nullptr, nullptr));
    ASSERT_EQ(FMOD_OK, sound->deleteSyncPoint(point));
    // A deleted point's handle must be recognised as unknown, not deleted a second time.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, sound->deleteSyncPoint(point));
    // count is still 3 here, since the added point is gone again. Index 0 is taken each time
    // because the remaining points move down after a deletion.
    while (count > 0)
    {
        ASSERT_EQ(FMOD_OK, sound->getSyncPoint(0, &point));
        ASSERT_EQ(FMOD_OK, sound->deleteSyncPoint(point));
        ASSERT_EQ(FMOD_OK, sound->getNumSyncPoints(&count));
    }
}

TEST_F(FmodWav, BadInputGetsAFormatErrorAndNeverACrash)
{
    Bytes pcm    = Data({0, 0, 0, 0});
    Bytes fmt    = Chunk("fmt ", Fmt(1, 1, 8000, 16));
    Bytes xmaFmt = Fmt(0x0166, 1, 8000, 16);
    // Several cases pass a block align explicitly so that the named field is what is wrong.
    // Deriving it would spoil them: 12-bit mono would give 12 / 8 = 1 and 4-bit ADPCM would give
    // 0.
    struct Case
    {
        const char * name;
        Bytes        bytes;
    } cases[] = {
        {"RIFF size beyond the data", Riff({fmt, Chunk("data", pcm)}, 100)},
        {"chunk size beyond the data", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16), 4000), Chunk("data", pcm)})},
        {"0 channels", Riff({Chunk("fmt ", Fmt(1, 0, 8000, 16, 2)), Chunk("data", pcm)})},
        {"9 channels", Riff({Chunk("fmt ", Fmt(1, 9, 8000, 16)), Chunk("data", pcm)})},
        {"rate 0", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), Chunk("data", pcm)})},
        {"block align 0", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16, 0xFFFF) /* patched below */), Chunk("data", pcm)})},
        {"block align below a frame", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16, 2)), Chunk("data", pcm)})},
        {"12 bits", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 12, 2)), Chunk("data", pcm)})},
        {"float with 16 bits", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 16)), Chunk("data", pcm)})},
        {"fmt too short", Riff({Chunk("fmt ", Data({1, 0, 1, 0})), Chunk("data", pcm)})},
        {"no fmt", Riff({Chunk("data", pcm)})},
        {"no data", Riff({fmt})},
        {"XMA", Riff({Chunk("fmt ", xmaFmt), Chunk("data", pcm)})},
        {"ADPCM", Riff({Chunk("fmt ", Fmt(2, 1, 8000, 4, 1)), Chunk("data", pcm)})},
        {"MP3 with no valid frame", Data({0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0})},
        {"ID3 tag", Data({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0})},
        {"Ogg", Data({'O', 'g', 'g', 'S', 0, 2, 0, 0})},
        {"not RIFF", Data({'J', 'U', 'N', 'K', 4, 0, 0, 0, 'W', 'A', 'V', 'E'})},
        {"RIFF header only", Data({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'})},
    };
    // "block align 0": the builder writes the given 0xFFFF; make it 0.
    Bytes & zeroAlign      = cases[5].bytes;
    // Block align lies 12 bytes into the format body, after 12 bytes of RIFF header and 8 of chunk
    // header, so its two bytes are 32 and 33. The index 5 above depends on the order of the table:
    // a case inserted earlier shifts it.
    zeroAlign[12 + 8 + 12] = 0;
    zeroAlign[12 + 8 + 13] = 0;
    for (const Case & c : cases)
    {
        // Starts from a non-null dummy that is never dereferenced, so the null check proves that a
        // failed load clears the caller's pointer.
        FMOD::Sound * sound = reinterpret_cast<FMOD::Sound *>(1);
        EXPECT_EQ(FMOD_ERR_FORMAT, Try(c.bytes, &sound)) << c.name;
        EXPECT_EQ(nullptr, sound) << c.name;
    }
    // No bytes at all: a format error; no pointer: a parameter error.
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize         = sizeof info;
    FMOD::Sound * sound = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, m_System->createSound("", FMOD_OPENMEMORY, &info, &sound));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, m_System->createSound(nullptr, FMOD_OPENMEMORY, &info, &sound));
    // Starts at -1 so that 0 must have been written; it shows that the failed loads left no sound
    // memory counted.
    int ram = -1;
    ASSERT_EQ(FMOD_OK, m_System->getSoundRAM(&ram, nullptr, nullptr));
    EXPECT_EQ(0, ram);
}

TEST_F(FmodWav, TruncatedDataIsClampedAndAnEmptySoundIsCreated)
{
    // A data chunk that claims 1000 bytes holds 6: three 16-bit frames play.
    Bytes wav = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Data({0, 0x40, 0, 0x40, 0, 0x40}), 1000)});
    FMOD::Sound * sound = nullptr;
    // A data chunk that is too long is cut to the bytes present, 6 / 2 = 3 frames, unlike an
    // overlong format chunk, which is an error.
    ASSERT_EQ(FMOD_OK, Try(wav, &sound));
    unsigned length = 0;
    ASSERT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(3u, length);

    // A trailing odd byte is not half a frame.
    Bytes odd = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Data({0, 0x40, 0}))});
    // The body is padded to 4 bytes in the file but declares 3. Counting the pad byte would
    // wrongly give two frames; 3 / 2 rounds down to one.
    ASSERT_EQ(FMOD_OK, Try(odd, &sound));
    ASSERT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(1u, length);

    // A data chunk of size zero is valid and gives a sound without frames, while a file with no
    // data chunk at all is refused.
    FMOD::Sound * empty = nullptr;
    ASSERT_EQ(FMOD_OK, Try(Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Bytes())}), &empty));
    ASSERT_EQ(FMOD_OK, empty->getLength(&length, FMOD_TIMEUNIT_MS));
    EXPECT_EQ(0u, length);
    // Playing it ends at the next update.
    FMOD::Channel * channel = Play(empty);
    // Play only records a failure, so the pointer is checked before it is used.
    ASSERT_NE(nullptr, channel);
    Run(1);
    bool playing = true;
    // Once playback has ended the handle itself becomes invalid; the call reports that instead of
    // succeeding with playing set to false.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
}

TEST_F(FmodWav, NamesAreNeverOpenedAndTheRecordIsChecked)
{
    FMOD::Sound * sound = nullptr;
    // Without the memory flag the first argument is a name. This path normally exists on Unix
    // systems, so "not found" shows that no attempt was made to read it.
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND,
              m_System->createSound("/etc/passwd", FMOD_2D | FMOD_CREATESAMPLE, nullptr, &sound));
    Bytes                  wav = FloatWav(Constant(4, 0.5f));
    FMOD_CREATESOUNDEXINFO info{};
    info.length = static_cast<unsigned>(wav.size());
    // cbsize states how much of the record is valid, so a length outside it must not be used even
    // though it is filled in.
    info.cbsize = 4; // too small to hold the length
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM,
              m_System->createSound(reinterpret_cast<const char *>(wav.data()), FMOD_OPENMEMORY, &info, &sound));
    // Memory data carries no length of its own, so the record is required here.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM,
              m_System->createSound(reinterpret_cast<const char *>(wav.data()), FMOD_OPENMEMORY, nullptr, &sound));
    // The engine's two mode words: a looping 2D sample and a stream from a block the caller keeps.
    info.cbsize = sizeof info;
    for (FMOD_MODE mode : {0x494Au, 0x100040CAu})
    {
        ASSERT_EQ(FMOD_OK, m_System->createSound(reinterpret_cast<const char *>(wav.data()), mode, &info, &sound));
        FMOD_MODE kept = 0;
        ASSERT_EQ(FMOD_OK, sound->getMode(&kept));
        // The mode must come back bit for bit, including flags that do not affect loading.
        EXPECT_EQ(mode, kept);
    }
}

namespace
{
    // `count` silent MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, joint
    // stereo: a header and zero side information and data (417 bytes each).
    Bytes SilentMp3(int count)
    {
        Bytes b;
        for (int i = 0; i < count; ++i)
        {
            b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x64});
            // 4 header bytes and 413 zeros make 417, which is 144 * 128000 / 44100 = 417.9 rounded
            // down. The size has to be exact, because the decoder looks for the next header right
            // after it.
            b.resize(b.size() + 413, 0);
        }
        return b;
    }
} // namespace

TEST_F(FmodWav, MpegDecodesThroughLibmpg123WithTheExactLength)
{
    // Must come before the first load, and it also skips the cut-frame check at the end of this
    // test.
    if (!FMODTest_CanDecodeMpeg())
        GTEST_SKIP() << "built without libmpg123";
    // Covers the three ways of holding MPEG data: decoded in full at load, kept compressed in
    // memory, and streamed from the caller's block.
    for (FMOD_MODE mode : {FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_ACCURATETIME,
                           FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE, FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM})
    {
        // A stream from the caller's block reads it while playing: it stays.
        const Bytes   mp3   = SilentMp3(10);
        FMOD::Sound * sound = nullptr;
        ASSERT_EQ(FMOD_OK, Try(mp3, &sound, mode));
        FMOD_SOUND_TYPE type     = 0;
        int             channels = 0;
        ASSERT_EQ(FMOD_OK, sound->getFormat(&type, nullptr, &channels, nullptr));
        EXPECT_EQ(FMOD_SOUND_TYPE_MPEG, type);
        EXPECT_EQ(2, channels);
        unsigned frames = 0;
        ASSERT_EQ(FMOD_OK, sound->getLength(&frames, FMOD_TIMEUNIT_PCM));
        // 10 frames of 1152 samples give 11520, with nothing trimmed from the start or end.
        EXPECT_EQ(11520u, frames); // 1152 per frame
        float frequency = 0.0f;
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
        EXPECT_EQ(44100.0f, frequency);
        // Only a sample holds PCM to lock; the others decode while playing.
        if (mode & FMOD_CREATESAMPLE)
            for (float f : Samples(sound))
                ASSERT_EQ(0.0f, f);
        else
        {
            void *   p1 = nullptr;
            unsigned l1 = 0;
            // Asking for just 4 bytes shows that the refusal is due to the kind of sound, not to
            // the size of the range.
            EXPECT_EQ(FMOD_ERR_BADCOMMAND, sound->lock(0, 4, &p1, nullptr, &l1, nullptr));
        }
        FMOD::Channel * channel = Play(sound);
        // 10 ms is about 441 of the 11520 frames, so the sound must still be playing afterwards.
        Run(10);
        bool playing = false;
        ASSERT_EQ(FMOD_OK, channel->isPlaying(&playing));
        EXPECT_TRUE(playing);
        // Released before the end of the loop body destroys mp3, which a stream may still be
        // reading.
        sound->release();
    }
    // A frame cut short: no valid frame.
    Bytes cut = SilentMp3(1);
    // Keeps the valid header but only 200 of the frame's 417 bytes, so recognising the header
    // alone is not enough to accept the data.
    cut.resize(200);
    FMOD::Sound * sound = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, Try(cut, &sound));
}
