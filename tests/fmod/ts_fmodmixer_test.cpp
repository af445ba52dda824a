// The audio stand-in's mixer, heard through the memory sink: levels, group
// chains, roll-off, pan, occlusion, loops, delays, virtual voices, stealing
// and stale handles.

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/fmod/ts_fmodtesthelp.h"

using namespace fmodtest;

namespace
{
    // What OnChannel saw, for the tests to examine after an update. The defaults of the last two
    // are the opposite of what an ended voice must report, so a callback that did not run cannot
    // pass for a correct one.
    struct Ended
    {
        int             calls         = 0;
        int             syncs         = 0;
        int             lastSync      = -1;
        FMOD::Channel * channel       = nullptr;
        FMOD_RESULT     playingResult = FMOD_OK;
        bool            playing       = true;
    };
    // Global because OnChannel is a plain function and carries no state of its own. SetUp resets
    // it once per test; a test that plays several cases has to reset it between them.
    Ended g_Ended;

    // Takes every type other than END for a sync point, which holds for the sounds that use it
    // here. The index of a sync point arrives as an integer in the pointer data1 and has to be
    // cast back.
    FMOD_RESULT OnChannel(FMOD::Channel * channel, FMOD_CHANNEL_CALLBACKTYPE type, void * data1, void *)
    {
        if (type == FMOD_CHANNEL_CALLBACKTYPE_END)
        {
            ++g_Ended.calls;
            g_Ended.channel = channel;
            // The handle is already stale when the callback runs.
            g_Ended.playingResult = channel->isPlaying(&g_Ended.playing);
        }
        else
        {
            ++g_Ended.syncs;
            g_Ended.lastSync = static_cast<int>(reinterpret_cast<std::intptr_t>(data1));
        }
        return FMOD_OK;
    }

    // The index of the first and one past the last frame whose left sample is not 0.
    std::pair<int, int> Span(const std::vector<float> & out)
    {
        // Frames are interleaved pairs, so frame i has its left sample at i * 2. For silence the
        // result is {-1, 0}. Zeros between the first and last sounding frame go unnoticed, which
        // is why the callers play constant signals.
        int first = -1, last = -1;
        for (std::size_t i = 0; i < out.size() / 2; ++i)
            if (out[i * 2] != 0.0f)
            {
                if (first < 0)
                    first = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        return {first, last + 1};
    }
} // namespace

class FmodMixer : public AudioTest
{
protected:
    void SetUp() override
    {
        // The base class makes the system the tests use; the record is cleared after it, so
        // nothing from the previous test remains.
        AudioTest::SetUp();
        g_Ended = Ended();
    }
};

TEST_F(FmodMixer, SineLevelsFollowChannelAndGroupVolume)
{
    // 1000 Hz over 4800 frames at 48 kHz is exactly 100 periods, so peak and RMS are not disturbed
    // by a partial wave.
    FMOD::Sound * sound = Create(FloatWav(Sine(4800, 1000.0)));
    ASSERT_NE(nullptr, sound);
    FMOD::ChannelGroup * group = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("music", &group));
    ASSERT_EQ(FMOD_OK, group->setVolume(0.4f));
    FMOD::Channel * channel = Play(sound);
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(group));
    ASSERT_EQ(FMOD_OK, channel->setVolume(0.5f));
    Run(100);
    std::vector<float> out = Output(4800);
    for (int side = 0; side < 2; ++side)
    {
        // Channel and group volume multiply: 0.5 x 0.4 = 0.2. The RMS of a sine is its peak
        // divided by the root of two, here about 0.141.
        EXPECT_NEAR(0.2f, Peak(out, side), 1e-3f);
        EXPECT_NEAR(0.2 / std::sqrt(2.0), Rms(out, side), 1e-3);
    }
    float audibility = 0.0f;
    ASSERT_EQ(FMOD_OK, channel->getAudibility(&audibility));
    EXPECT_NEAR(0.2f, audibility, 1e-6f);
}

TEST_F(FmodMixer, GroupVolumesMultiplyAndAMuteAnywhereAboveSilences)
{
    struct Case
    {
        float master, parent, child;
        bool  muteMaster, muteParent, muteChild;
        // A factor on the source level of 0.5. The second case gives 0.5 x 0.4 x 1.0 = 0.2 and so
        // a peak of 0.1; a mute at any of the three levels gives 0 whatever the volumes are.
        float expected;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, false, false, false, 1.0f},  {0.5f, 0.4f, 1.0f, false, false, false, 0.2f},
        {1.0f, 0.5f, 0.5f, false, false, false, 0.25f}, {1.0f, 1.0f, 1.0f, false, true, false, 0.0f},
        {1.0f, 1.0f, 1.0f, true, false, false, 0.0f},   {1.0f, 1.0f, 0.8f, false, false, true, 0.0f},
    };
    FMOD::Sound *       sound  = Create(FloatWav(Constant(480, 0.5f)));
    FMOD::ChannelGroup *master = nullptr, *parent = nullptr, *child = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&master));
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("parent", &parent));
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, parent->addGroup(child));
    FMOD::ChannelGroup * above = nullptr;
    ASSERT_EQ(FMOD_OK, child->getParentGroup(&above));
    EXPECT_EQ(parent, above);
    FMOD::Channel * channel = Play(sound);
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(child));
    for (const Case & c : cases)
    {
        // The groups keep their settings from case to case, so all six are set again, including
        // the mutes that the previous case may have left on.
        master->setVolume(c.master);
        parent->setVolume(c.parent);
        child->setVolume(c.child);
        master->setMute(c.muteMaster);
        parent->setMute(c.muteParent);
        child->setMute(c.muteChild);
        // 10 ms are 480 frames, just as many as are read back, so no output of the previous case
        // is measured.
        Run(10);
        std::vector<float> out = Output(480);
        EXPECT_NEAR(0.5f * c.expected, Peak(out, 0), 1e-6f) << c.master << " " << c.parent << " " << c.child;
        EXPECT_NEAR(0.5f * c.expected, Peak(out, 1), 1e-6f);
    }
    // A group may not be put below its own child.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, child->addGroup(parent));
    // The master group cannot be given back: it is where the voices of a released group go, as a
    // later test shows.
    EXPECT_EQ(FMOD_ERR_BADCOMMAND, master->release());
}

TEST_F(FmodMixer, GroupPitchesMultiplyIntoThePlaybackRate)
{
    // Longer than the 7200 frames that will be consumed, so the position read at the end has not
    // wrapped round.
    FMOD::Sound *        sound  = Create(FloatWav(Constant(48000, 0.5f)));
    FMOD::ChannelGroup * parent = nullptr;
    FMOD::ChannelGroup * child  = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("parent", &parent));
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, parent->addGroup(child));
    ASSERT_EQ(FMOD_OK, parent->setPitch(2.0f));
    ASSERT_EQ(FMOD_OK, child->setPitch(1.5f));
    FMOD::Channel * channel = Play(sound);
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(child));
    ASSERT_EQ(FMOD_OK, channel->setFrequency(24000.0f));
    Run(100); // 4800 output frames at 24000 x 3 / 48000 = 1.5 source frames each
    unsigned position = 0;
    ASSERT_EQ(FMOD_OK, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(7200u, position);
}

TEST_F(FmodMixer, RollOffFollowsTheModeBitsAtChosenDistances)
{
    struct Case
    {
        FMOD_MODE rolloff;
        // Logarithmic cases follow min / (min + scale x (distance - min)): at distance 2 with
        // scale 2 this is 1 / (1 + 2) = 1/3. Linear cases follow (max - distance) / (max - min):
        // at 60 this is 50 / 100. Below the min distance both give 1.
        float     min, max, scale, distance, expected;
    } cases[] = {
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 1.0f, 0.5f, 1.0f},
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 1.0f, 1.0f, 1.0f},
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 1.0f, 2.0f, 0.5f},
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 1.0f, 10.0f, 0.1f},
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 1.0f, 400.0f, 0.01f}, // held at the max distance's value
        {FMOD_3D_LOGROLLOFF, 1.0f, 100.0f, 2.0f, 2.0f, 1.0f / 3.0f},
        {FMOD_3D_LINEARROLLOFF, 10.0f, 110.0f, 1.0f, 5.0f, 1.0f},
        {FMOD_3D_LINEARROLLOFF, 10.0f, 110.0f, 1.0f, 60.0f, 0.5f},
        {FMOD_3D_LINEARROLLOFF, 10.0f, 110.0f, 1.0f, 110.0f, 0.0f},
        {FMOD_3D_LINEARROLLOFF, 10.0f, 110.0f, 1.0f, 500.0f, 0.0f},
    };
    FMOD::Sound *   sound   = Create(FloatWav(Constant(480, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    FMOD::Channel * channel = Play(sound);
    for (const Case & c : cases)
    {
        // The roll-off scale belongs to the system, not to the channel, so it is set again for
        // each case.
        ASSERT_EQ(FMOD_OK, m_System->set3DSettings(1.0f, 1.0f, c.scale));
        // The mode given here has no loop bit, yet the voice must go on looping: the sound lasts
        // 480 frames, one case, and the handle is used for all ten.
        ASSERT_EQ(FMOD_OK, channel->setMode(c.rolloff));
        ASSERT_EQ(FMOD_OK, channel->set3DMinMaxDistance(c.min, c.max));
        // Straight ahead of the listener, so the distance equals z and both sides carry the same
        // level.
        FMOD_VECTOR pos{0.0f, 0.0f, c.distance};
        ASSERT_EQ(FMOD_OK, channel->set3DAttributes(&pos, nullptr));
        float audibility = -1.0f;
        // Asked before the mix runs: the value has to follow from the current settings and not
        // from the last mixed buffer.
        ASSERT_EQ(FMOD_OK, channel->getAudibility(&audibility));
        EXPECT_NEAR(c.expected, audibility, 1e-6f) << c.rolloff << " at " << c.distance;
        Run(10);
        std::vector<float> out = Output(480);
        EXPECT_NEAR(0.5f * c.expected, Peak(out, 0), 1e-6f);
        EXPECT_NEAR(0.5f * c.expected, Peak(out, 1), 1e-6f);
    }
}

TEST_F(FmodMixer, PanLevelBlendsThe2DPanWithTheListenersRightAndSpreadNarrowsIt)
{
    struct Case
    {
        FMOD_VECTOR where;
        // The pan is pan2d x (1 - level) + side x level, with the side weakened by 1 - spread /
        // 360. The speaker on the pan's side stays at 1 and the other drops by the pan: at level
        // 0.5 and side 1 the pan is 0.5, so left is 0.5. With level 1 and a spread of 180 the
        // result is the same.
        float       pan2d, panLevel, spread, left, right;
    } cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},   // to the right: right only
        {{-5.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f},  // to the left
        {{0.0f, 0.0f, 5.0f}, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},   // ahead: centre
        {{5.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},   // pan level 0: the 2D pan only
        {{5.0f, 0.0f, 0.0f}, -1.0f, 0.5f, 0.0f, 1.0f, 1.0f},  // -0.5 + 0.5 = centre
        {{5.0f, 0.0f, 0.0f}, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f},   // half way right
        {{5.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 180.0f, 0.5f, 1.0f}, // the spread halves it
        {{5.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 360.0f, 1.0f, 1.0f}, // a full spread is centred
    };
    FMOD::Sound *   sound   = Create(FloatWav(Constant(480, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    FMOD::Channel * channel = Play(sound);
    ASSERT_EQ(FMOD_OK, channel->set3DMinMaxDistance(100.0f, 1000.0f)); // no roll-off at 5
    for (const Case & c : cases)
    {
        ASSERT_EQ(FMOD_OK, channel->set3DAttributes(&c.where, nullptr));
        ASSERT_EQ(FMOD_OK, channel->setPan(c.pan2d));
        ASSERT_EQ(FMOD_OK, channel->set3DPanLevel(c.panLevel));
        ASSERT_EQ(FMOD_OK, channel->set3DSpread(c.spread));
        Run(10);
        std::vector<float> out = Output(480);
        EXPECT_NEAR(0.5f * c.left, Peak(out, 0), 1e-6f) << c.where.x << " level " << c.panLevel;
        EXPECT_NEAR(0.5f * c.right, Peak(out, 1), 1e-6f);
    }
    // A listener turned round (forward -Z) hears the right-hand source on its left.
    FMOD_VECTOR back{0.0f, 0.0f, -1.0f}, up{0.0f, 1.0f, 0.0f}, right{5.0f, 0.0f, 0.0f};
    // The listener's right is up x forward in a left-handed system. With forward +Z that is +X;
    // with forward -Z it becomes -X, so a source at +X lies to the left.
    ASSERT_EQ(FMOD_OK, m_System->set3DListenerAttributes(0, nullptr, nullptr, &back, &up));
    ASSERT_EQ(FMOD_OK, channel->set3DAttributes(&right, nullptr));
    ASSERT_EQ(FMOD_OK, channel->setPan(0.0f));
    ASSERT_EQ(FMOD_OK, channel->set3DPanLevel(1.0f));
    // The last case left the spread at 360, which would centre the source and hide the turn.
    ASSERT_EQ(FMOD_OK, channel->set3DSpread(0.0f));
    Run(10);
    std::vector<float> out = Output(480);
    EXPECT_NEAR(0.5f, Peak(out, 0), 1e-6f);
    EXPECT_NEAR(0.0f, Peak(out, 1), 1e-6f);
}

TEST_F(FmodMixer, DirectOcclusionScalesTheGainAndReverbOcclusionIsKept)
{
    FMOD::Sound *   sound   = Create(FloatWav(Constant(480, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    FMOD::Channel * channel = Play(sound);
    // The direct part takes away from the gain: 1 - 0.4 = 0.6, so the source of 0.5 comes out at
    // 0.3. The reverb part is stored and returned but must not change the level.
    ASSERT_EQ(FMOD_OK, channel->set3DOcclusion(0.4f, 0.3f));
    float direct = 0.0f, reverb = 0.0f;
    ASSERT_EQ(FMOD_OK, channel->get3DOcclusion(&direct, &reverb));
    EXPECT_EQ(0.4f, direct);
    EXPECT_EQ(0.3f, reverb);
    Run(10);
    EXPECT_NEAR(0.5f * 0.6f, Peak(Output(480), 0), 1e-6f);
    float audibility = 0.0f;
    ASSERT_EQ(FMOD_OK, channel->getAudibility(&audibility));
    EXPECT_NEAR(0.6f, audibility, 1e-6f);
    // Occlusion is a share between 0 and 1, so 1.5 is an error and is not cut down to 1.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, channel->set3DOcclusion(1.5f, 0.0f));
}

TEST_F(FmodMixer, TheLowPassOfInitFlag0x10DampsHighFrequenciesOfOccludedVoicesOnly)
{
    // Starts a new system for each measurement, because the flag is given at initialisation. Both
    // test tones fit a whole number of periods into 4800 frames (1000 at 10 kHz, 5 at 50 Hz), so
    // the loop has no jump that would add other frequencies.
    auto rmsOf = [this](FMOD_INITFLAGS flags, float occlusion, double hz)
    {
        Start(4, flags);
        FMOD::Sound *   sound   = Create(FloatWav(Sine(4800, hz)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
        FMOD::Channel * channel = Play(sound);
        channel->set3DOcclusion(occlusion, 0.0f);
        // Twice as long as what is measured: the first 4800 frames give the filter time to settle,
        // and the last 4800 are read.
        Run(200);
        return Rms(Output(4800), 0);
    };
    // Without the flag, occlusion 0.5 just halves the level, which gives 0.5 / sqrt(2), about
    // 0.354. This is the reference that the filtered tone is compared with.
    double plain    = rmsOf(FMOD_INIT_NORMAL, 0.5f, 10000.0);
    double filtered = rmsOf(FMOD_INIT_SOFTWARE_HRTF_LOWPASS, 0.5f, 10000.0);
    double low      = rmsOf(FMOD_INIT_SOFTWARE_HRTF_LOWPASS, 0.5f, 50.0);
    double open     = rmsOf(FMOD_INIT_SOFTWARE_HRTF_LOWPASS, 0.0f, 10000.0);
    EXPECT_NEAR(0.5 / std::sqrt(2.0), plain, 1e-3);
    EXPECT_LT(filtered, plain * 0.5);              // 10 kHz lies far above the cutoff at half occlusion
    EXPECT_NEAR(0.5 / std::sqrt(2.0), low, 0.02);  // 50 Hz passes
    EXPECT_NEAR(1.0 / std::sqrt(2.0), open, 1e-3); // no occlusion, no filter
}

TEST_F(FmodMixer, LoopModesAndCountsEndAtTheRightSampleWithTheCallbackAfterTheUpdate)
{
    struct Case
    {
        FMOD_MODE loop;
        int       count;
        // A count of n plays the 100 frames n + 1 times: count 2 gives 300. The bidirectional case
        // gives 100 forwards and 99 back, because the sample at the turn is not repeated. With
        // looping off the count of 3 has no effect.
        int       end; // frames of signal, -1 for all
    } cases[] = {
        {FMOD_LOOP_OFF, 3, 100},    {FMOD_LOOP_NORMAL, 0, 100}, {FMOD_LOOP_NORMAL, 2, 300},
        {FMOD_LOOP_NORMAL, -1, -1}, {FMOD_LOOP_BIDI, 1, 199},
    };
    for (const Case & c : cases)
    {
        // A new system per case, and the record is cleared by hand, since SetUp runs once for the
        // whole test and the calls would add up.
        Start(4, FMOD_INIT_NORMAL, 480);
        g_Ended                 = Ended();
        FMOD::Sound *   sound   = Create(FloatWav(Constant(100, 0.5f)), FMOD_OPENMEMORY | c.loop | FMOD_2D);
        FMOD::Channel * channel = Play(sound);
        ASSERT_EQ(FMOD_OK, channel->setLoopCount(c.count));
        ASSERT_EQ(FMOD_OK, channel->setCallback(OnChannel));
        // 480 frames outlast the longest finite case of 300, so those voices end within this run
        // and their callback has come by the time it returns.
        Run(10);
        std::pair<int, int> span = Span(Output(480));
        EXPECT_EQ(0, span.first);
        EXPECT_EQ(c.end < 0 ? 480 : c.end, span.second) << "loop " << c.loop << " count " << c.count;
        EXPECT_EQ(c.end < 0 ? 0 : 1, g_Ended.calls);
        if (c.end >= 0)
        {
            // The callback receives the same handle value that Play returned, so a caller can
            // still tell which voice ended, even though calls on that handle already fail.
            EXPECT_EQ(channel, g_Ended.channel);
            EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, g_Ended.playingResult);
            EXPECT_FALSE(g_Ended.playing);
        }
    }
}

TEST_F(FmodMixer, ABidirectionalLoopPlaysTheSoundBackwards)
{
    // Starts at 0.01 and not at 0, and no two samples are equal, so a value in the output tells
    // which source frame was played.
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 100.0f;
    Start(4, FMOD_INIT_NORMAL, 480);
    FMOD::Sound *   sound   = Create(FloatWav(ramp), FMOD_OPENMEMORY | FMOD_LOOP_BIDI | FMOD_2D);
    FMOD::Channel * channel = Play(sound);
    ASSERT_NE(nullptr, channel);
    Run(10);
    std::vector<float> out = Output(480);
    // Frame 99 is the last source frame and 100 the one before it; frame 198 is back at the first
    // and 199 at the second. Neither end is played twice, so a full cycle is 198 frames.
    EXPECT_FLOAT_EQ(1.0f, out[99 * 2]);
    EXPECT_FLOAT_EQ(0.99f, out[100 * 2]);
    EXPECT_FLOAT_EQ(0.01f, out[198 * 2]);
    EXPECT_FLOAT_EQ(0.02f, out[199 * 2]);
}

TEST_F(FmodMixer, ADelayStartsTheVoiceOnTheMixerClock)
{
    Start(4, FMOD_INIT_NORMAL, 4800);
    // Moves the clock away from 0 first. Otherwise a start time counted from the moment of playing
    // could not be told from one on the mixer clock.
    Run(10);
    unsigned hi = 1, lo = 0;
    ASSERT_EQ(FMOD_OK, m_System->getDSPClock(&hi, &lo));
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(480u, lo);
    FMOD::Sound *   sound   = Create(FloatWav(Constant(100, 0.5f)));
    FMOD::Channel * channel = Play(sound);
    // The start is an absolute clock value in two halves, high and low: 480 + 1000 = 1480.
    ASSERT_EQ(FMOD_OK, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, lo + 1000));
    unsigned readHi = 9, readLo = 0;
    ASSERT_EQ(FMOD_OK, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &readHi, &readLo));
    EXPECT_EQ(0u, readHi);
    EXPECT_EQ(1480u, readLo);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, channel->setDelay(0, 0, 0));
    Run(40); // frames 480 .. 2400
    // The output read here begins at clock 480, so a start at 1480 shows up at index 1000. It
    // falls inside a run and has to be met to the sample. The 100-frame sound still fills the
    // output to its end because it loops.
    std::pair<int, int> span = Span(Output(1920));
    EXPECT_EQ(1000, span.first);
    EXPECT_EQ(1920, span.second);
}

TEST_F(FmodMixer, SilentVoicesBecomeVirtualWithInitFlag0x80AndStillAdvance)
{
    // Both flags run the same steps. Only the answer of isVirtual may differ; the position and the
    // silence must not.
    for (FMOD_INITFLAGS flags : {FMOD_INIT_NORMAL, FMOD_INIT_VOL0_BECOMES_VIRTUAL})
    {
        Start(4, flags);
        FMOD::Sound *   sound   = Create(FloatWav(Constant(48000, 0.5f)));
        FMOD::Channel * channel = Play(sound);
        ASSERT_EQ(FMOD_OK, channel->setVolume(0.0f));
        bool isVirtual = false;
        // Answered from the current volume: no update lies between setVolume and this call,
        // neither here nor when the volume goes back up below.
        ASSERT_EQ(FMOD_OK, channel->isVirtual(&isVirtual));
        EXPECT_EQ(flags == FMOD_INIT_VOL0_BECOMES_VIRTUAL, isVirtual);
        Run(100);
        // 100 ms are 4800 frames. A virtual voice that stood still would report 0 and later come
        // back at the wrong place.
        unsigned position = 0;
        ASSERT_EQ(FMOD_OK, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(4800u, position);
        EXPECT_EQ(0.0f, Peak(Output(4800), 0));
        ASSERT_EQ(FMOD_OK, channel->setVolume(1.0f));
        ASSERT_EQ(FMOD_OK, channel->isVirtual(&isVirtual));
        EXPECT_FALSE(isVirtual);
    }
}

TEST_F(FmodMixer, AFullTableStealsTheLeastImportantAndLeastAudibleVoice)
{
    // Two channels, so the third sound has to take one away.
    Start(2, FMOD_INIT_NORMAL);
    // The priority is set as the sound's default before it is played. A higher number means less
    // important: 200 is given up before 100.
    auto soundWith = [this](int priority)
    {
        FMOD::Sound * s = Create(FloatWav(Constant(480, 0.5f)));
        s->setDefaults(48000.0f, 1.0f, 0.0f, priority);
        return s;
    };
    FMOD::Channel * a = Play(soundWith(200));
    FMOD::Channel * b = Play(soundWith(100));
    ASSERT_EQ(FMOD_OK, a->setCallback(OnChannel));
    FMOD::Channel * c = Play(soundWith(128)); // takes a (200)
    ASSERT_NE(nullptr, c);
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, a->isPlaying(&playing));
    EXPECT_FALSE(playing);
    ASSERT_EQ(FMOD_OK, b->isPlaying(&playing));
    EXPECT_TRUE(playing);
    // The stolen voice's handle fails at once, but its end callback waits for the next update.
    Run(1);
    EXPECT_EQ(1, g_Ended.calls);
    EXPECT_EQ(a, g_Ended.channel);

    // Starts as a non-null value to show that a failed playSound clears the caller's pointer.
    // Priority 255 is less important than the playing 100 and 128, so nothing is stolen.
    FMOD::Channel * none = reinterpret_cast<FMOD::Channel *>(1);
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, m_System->playSound(FMOD_CHANNEL_FREE, soundWith(255), false, &none));
    EXPECT_EQ(nullptr, none);

    // Equal priorities: the quieter one goes.
    ASSERT_EQ(FMOD_OK, b->setPriority(128));
    // b now has the same priority as c, and the new sound has it too, so audibility decides: 0.1
    // goes and 1.0 stays. An equal priority is enough to steal.
    ASSERT_EQ(FMOD_OK, b->setVolume(0.1f));
    FMOD::Channel * d = Play(soundWith(128));
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, b->isPlaying(&playing));
    ASSERT_EQ(FMOD_OK, c->isPlaying(&playing));
    FMODTestCounters counters{};
    ASSERT_EQ(FMOD_OK, FMODTest_GetCounters(m_System, &counters));
    // Voices a and b were taken. The refused sound of priority 255 is not counted.
    EXPECT_EQ(2u, counters.steals);
}

TEST_F(FmodMixer, ReuseRestartsTheGivenChannelAndFreeTakesAnother)
{
    FMOD::Sound *   sound = Create(FloatWav(Constant(480, 0.5f)));
    FMOD::Channel * first = Play(sound);
    // Different presets, so the comparison below fails if either call leaves its value unwritten.
    int             index = -1, reusedIndex = -2;
    ASSERT_EQ(FMOD_OK, first->getIndex(&index));
    // playSound reads this handle to find the channel to restart and writes the new handle back,
    // so the variable is both input and output.
    FMOD::Channel * reused = first;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_REUSE, sound, false, &reused));
    ASSERT_EQ(FMOD_OK, reused->getIndex(&reusedIndex));
    EXPECT_EQ(index, reusedIndex);
    EXPECT_NE(first, reused); // a new generation
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, first->isPlaying(&playing));
    FMOD::Channel * byIndex = nullptr;
    // Looking up the slot yields the current handle, not the first one that was given out for it.
    ASSERT_EQ(FMOD_OK, m_System->getChannel(index, &byIndex));
    EXPECT_EQ(reused, byIndex);
    int playingCount = 0;
    ASSERT_EQ(FMOD_OK, m_System->getChannelsPlaying(&playingCount));
    // The restart replaced the old voice and did not add one beside it.
    EXPECT_EQ(1, playingCount);
}

TEST_F(FmodMixer, AnEndedOneShotsHandleAnswersAnErrorForEveryCall)
{
    FMOD::Sound *   sound = Create(FloatWav(Constant(10, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_OFF | FMOD_3D);
    FMOD::Channel * ch    = Play(sound);
    // 1 ms is 48 frames, more than the sound's 10, so the voice is over and its handle stale.
    Run(1);
    // One stale handle and two values that were never handles. All must be refused without being
    // followed as pointers, so a handle has to be checked against the channel table first.
    std::vector<FMOD::Channel *> handles = {ch, reinterpret_cast<FMOD::Channel *>(0x1234),
                                            reinterpret_cast<FMOD::Channel *>(~std::uintptr_t(0))};
    FMOD_VECTOR                  v{1.0f, 2.0f, 3.0f};
    float                        f = 0.0f, levels[2] = {0.5f, 0.5f}, wave[4];
    bool                         b = true;
    int                          i = 0;
    unsigned                     u = 0, u2 = 0;
    void *                       p    = nullptr;
    FMOD_MODE                    mode = 0;
    FMOD::Sound *                snd  = nullptr;
    FMOD::ChannelGroup *         grp  = nullptr;
    FMOD::System *               sys  = nullptr;
    for (FMOD::Channel * h : handles)
    {
        // A braced list is evaluated in order, so the index printed for a failure below is the
        // position of the call in this list.
        std::vector<FMOD_RESULT> results = {h->getSystemObject(&sys),
                                            h->getIndex(&i),
                                            h->stop(),
                                            h->setPaused(true),
                                            h->getPaused(&b),
                                            h->setVolume(0.5f),
                                            h->getVolume(&f),
                                            h->setFrequency(1000.0f),
                                            h->getFrequency(&f),
                                            h->setPan(0.1f),
                                            h->getPan(&f),
                                            h->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 1),
                                            h->getDelay(1, &u, &u2),
                                            h->setSpeakerLevels(0, levels, 2),
                                            h->getSpeakerLevels(0, levels, 2),
                                            h->setMute(true),
                                            h->getMute(&b),
                                            h->setPriority(5),
                                            h->getPriority(&i),
                                            h->setPosition(0, FMOD_TIMEUNIT_PCM),
                                            h->getPosition(&u, FMOD_TIMEUNIT_MS),
                                            h->setChannelGroup(nullptr),
                                            h->getChannelGroup(&grp),
                                            h->setCallback(OnChannel),
                                            h->set3DAttributes(&v, &v),
                                            h->get3DAttributes(&v, &v),
                                            h->set3DMinMaxDistance(1.0f, 2.0f),
                                            h->get3DMinMaxDistance(&f, &f),
                                            h->set3DConeSettings(90, 180, 0.5f),
                                            h->get3DConeSettings(&f, &f, &f),
                                            h->set3DConeOrientation(&v),
                                            h->get3DConeOrientation(&v),
                                            h->set3DOcclusion(0.1f, 0.1f),
                                            h->get3DOcclusion(&f, &f),
                                            h->set3DSpread(10.0f),
                                            h->get3DSpread(&f),
                                            h->set3DPanLevel(0.5f),
                                            h->get3DPanLevel(&f),
                                            h->isPlaying(&b),
                                            h->isVirtual(&b),
                                            h->getAudibility(&f),
                                            h->getCurrentSound(&snd),
                                            h->getWaveData(wave, 4, 0),
                                            h->setMode(FMOD_LOOP_NORMAL),
                                            h->getMode(&mode),
                                            h->setLoopCount(2),
                                            h->getLoopCount(&i),
                                            h->setUserData(&i),
                                            h->getUserData(&p)};
        for (std::size_t k = 0; k < results.size(); ++k)
            EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, results[k]) << "call " << k;
    }
    // A handle that outlived its system is refused too.
    FMOD::Channel * live = Play(sound);
    m_System->release();
    // Cleared because the test has released the system itself and the member must not go on
    // pointing at it.
    m_System = nullptr;
    // With the system gone there is no table of its own left to ask, yet the call must still
    // answer with an error.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, live->stop());
}

TEST_F(FmodMixer, BadChannelValuesAreRefusedOrHeldAndLeaveTheStateAsItWas)
{
    FMOD::Sound *   sound = Create(FloatWav(Constant(480, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    FMOD::Channel * ch    = Play(sound);
    // Comparisons with NaN are false, so a check such as value < 0 lets it through; it needs a
    // test of its own.
    const float     nan = std::nanf(""), inf = INFINITY;
    ASSERT_EQ(FMOD_OK, ch->setVolume(0.7f));
    ASSERT_EQ(FMOD_OK, ch->setFrequency(22050.0f));
    // One bad component is enough to refuse a vector: bad has it in y, worse in x. The second is
    // passed as velocity below, so both arguments are covered.
    FMOD_VECTOR good{1.0f, 2.0f, 3.0f}, bad{1.0f, nan, 3.0f}, worse{inf, 0.0f, 0.0f};
    ASSERT_EQ(FMOD_OK, ch->set3DAttributes(&good, nullptr));
    ASSERT_EQ(FMOD_OK, ch->set3DMinMaxDistance(2.0f, 20.0f));
    for (float value : {nan, inf, -inf})
    {
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->setVolume(value));
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->setFrequency(value));
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->set3DMinMaxDistance(value, 10.0f));
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->set3DMinMaxDistance(1.0f, value));
    }
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->set3DAttributes(&bad, nullptr));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->set3DAttributes(nullptr, &worse));
    // The velocity starts at 9 so that the 0 read back is seen to come from the channel. Together
    // with the 2 in pos.y it shows that the refused calls changed nothing.
    float       volume = 0.0f, frequency = 0.0f, mn = 0.0f, mx = 0.0f;
    FMOD_VECTOR pos{}, vel{9.0f, 9.0f, 9.0f};
    ch->getVolume(&volume);
    ch->getFrequency(&frequency);
    ch->get3DMinMaxDistance(&mn, &mx);
    ch->get3DAttributes(&pos, &vel);
    EXPECT_EQ(0.7f, volume);
    EXPECT_EQ(22050.0f, frequency);
    EXPECT_EQ(2.0f, mn);
    EXPECT_EQ(20.0f, mx);
    EXPECT_EQ(2.0f, pos.y);
    EXPECT_EQ(0.0f, vel.x);

    // A frequency <= 0 keeps the last valid one.
    EXPECT_EQ(FMOD_OK, ch->setFrequency(-5.0f));
    EXPECT_EQ(FMOD_OK, ch->setFrequency(0.0f));
    ch->getFrequency(&frequency);
    EXPECT_EQ(22050.0f, frequency);

    // Min <= 0 is held small and positive; max below min is min.
    ASSERT_EQ(FMOD_OK, ch->set3DMinMaxDistance(-3.0f, -4.0f));
    // The min of -3 is raised to a positive value below 0.001, and the max of -4 is raised to that
    // same value. In the next call a max of 1 is raised to the min of 5.
    ch->get3DMinMaxDistance(&mn, &mx);
    EXPECT_GT(mn, 0.0f);
    EXPECT_LT(mn, 1e-3f);
    EXPECT_EQ(mn, mx);
    ASSERT_EQ(FMOD_OK, ch->set3DMinMaxDistance(5.0f, 1.0f));
    ch->get3DMinMaxDistance(&mn, &mx);
    EXPECT_EQ(5.0f, mn);
    EXPECT_EQ(5.0f, mx);

    // Holds one element more than the largest permitted request, so the refused one has room as
    // well. Being static, the buffer takes no stack space.
    static float wave[FMOD_MAX_WAVEDATA + 1];
    EXPECT_EQ(FMOD_OK, ch->getWaveData(wave, FMOD_MAX_WAVEDATA, 0));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->getWaveData(wave, FMOD_MAX_WAVEDATA + 1, 0));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->getWaveData(wave, 4, 1)); // a mono source has channel 0 only
    float levels[2] = {1.0f, 0.0f};
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->setSpeakerLevels(FMOD_SPEAKER_MAX, levels, 2));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->setSpeakerLevels(-1, levels, 2));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->getSpeakerLevels(FMOD_SPEAKER_MAX, levels, 2));
    // Ongoing mixing stays finite.
    Run(10);
    // The voice has been through all the refused values above. If a NaN had reached its gain or
    // position, it would appear in these samples.
    for (float s : Output(480))
        EXPECT_TRUE(std::isfinite(s));
}

TEST_F(FmodMixer, WaveDataIsTheSourceJustPlayed)
{
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    // A ramp over 1000 frames, so a value tells its frame number: frame 472 holds 0.472.
    FMOD::Sound *   sound = Create(FloatWav(ramp));
    FMOD::Channel * ch    = Play(sound);
    Run(10); // 480 frames
    // The window ends at the last frame played. After 480 frames, eight values are the frames 472
    // to 479.
    float wave[8];
    ASSERT_EQ(FMOD_OK, ch->getWaveData(wave, 8, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(472 + i) / 1000.0f, wave[i]);
}

TEST_F(FmodMixer, SpeakerLevelsRouteTheSourceInPlaceOfThePan)
{
    FMOD::Sound *   sound   = Create(FloatWav(Constant(480, 0.5f)));
    FMOD::Channel * ch      = Play(sound);
    // One level per source channel, and the source is mono, hence arrays of one element.
    float           left[1] = {0.25f}, right[1] = {1.0f}, back[1] = {0.0f};
    ASSERT_EQ(FMOD_OK, ch->setSpeakerLevels(FMOD_SPEAKER_FRONT_LEFT, left, 1));
    ASSERT_EQ(FMOD_OK, ch->setSpeakerLevels(FMOD_SPEAKER_FRONT_RIGHT, right, 1));
    ASSERT_EQ(FMOD_OK, ch->getSpeakerLevels(FMOD_SPEAKER_FRONT_LEFT, back, 1));
    EXPECT_EQ(0.25f, back[0]);
    Run(10);
    std::vector<float> out = Output(480);
    // The source of 0.5 times its level for that speaker: 0.5 x 0.25 = 0.125 on the left, 0.5 x 1
    // on the right.
    EXPECT_NEAR(0.125f, Peak(out, 0), 1e-6f);
    EXPECT_NEAR(0.5f, Peak(out, 1), 1e-6f);
}

TEST_F(FmodMixer, SyncPointCallbacksComeWithTheirIndexInTheUpdateThatPassesThem)
{
    FMOD::Sound * sound = Create(FloatWav(Constant(4800, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_OFF | FMOD_2D);
    // The index is the order of adding, not of time: "late" is 0 and "early" is 1. This is why the
    // first callback is expected to carry 1.
    ASSERT_EQ(FMOD_OK, sound->addSyncPoint(100, FMOD_TIMEUNIT_MS, "late", nullptr)); // frame 4800 = the end
    ASSERT_EQ(FMOD_OK, sound->addSyncPoint(1000, FMOD_TIMEUNIT_PCM, "early", nullptr));
    FMOD::Channel * ch = Play(sound);
    ASSERT_EQ(FMOD_OK, ch->setCallback(OnChannel));
    Run(10); // frames 0 .. 480
    EXPECT_EQ(0, g_Ended.syncs);
    // 20 ms more bring the voice to frame 1440, past the point at 1000. Playback does not stop at
    // the point; the callback comes with the update that crossed it.
    Run(20); // .. 1440
    EXPECT_EQ(1, g_Ended.syncs);
    EXPECT_EQ(1, g_Ended.lastSync);
    Run(100);
    EXPECT_EQ(1, g_Ended.syncs); // a point at the very end is never passed
    EXPECT_EQ(1, g_Ended.calls);
}

TEST_F(FmodMixer, PausedVoicesHoldTheirPlace)
{
    FMOD::Sound *   sound = Create(FloatWav(Constant(48000, 0.5f)));
    FMOD::Channel * ch    = Play(sound, true);
    Run(10);
    // Starts at 1, so the 0 checked below must have been written by the call.
    unsigned position = 1;
    ASSERT_EQ(FMOD_OK, ch->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(0u, position);
    EXPECT_EQ(0.0f, Peak(Output(480), 0));
    ASSERT_EQ(FMOD_OK, ch->setPaused(false));
    Run(10);
    ASSERT_EQ(FMOD_OK, ch->getPosition(&position, FMOD_TIMEUNIT_MS));
    // The 10 ms count from the release of the pause; the 10 ms spent paused have not moved the
    // voice.
    EXPECT_EQ(10u, position);
    // 48000 frames last 1000 ms, so 2000 ms lies beyond the end and is refused, not wrapped or cut
    // back.
    EXPECT_EQ(FMOD_ERR_INVALID_POSITION, ch->setPosition(2000, FMOD_TIMEUNIT_MS));
}

TEST_F(FmodMixer, AMonoOutputAveragesTheSourceChannels)
{
    // Sets up the system by hand because the speaker mode has to be chosen before init, and the
    // fixture's system is already running.
    FMODTest_Reset();
    FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, 480);
    m_System->release();
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&m_System));
    ASSERT_EQ(FMOD_OK, m_System->setSpeakerMode(FMOD_SPEAKERMODE_MONO));
    ASSERT_EQ(FMOD_OK, m_System->init(4, FMOD_INIT_NORMAL, nullptr));
    std::vector<float> stereo;
    for (int i = 0; i < 480; ++i)
    {
        stereo.push_back(0.5f);
        stereo.push_back(0.25f);
    }
    Play(Create(FloatWav(stereo, 2)));
    Run(10);
    // One float per frame here, where the stereo tests have two, so 480 floats hold the full 10
    // ms.
    float    out[480];
    unsigned written = 0;
    ASSERT_EQ(FMOD_OK, FMODTest_ReadOutput(m_System, out, 480, &written));
    ASSERT_EQ(480u, written);
    // The mean of 0.5 and 0.25. A plain sum would give 0.75.
    EXPECT_FLOAT_EQ(0.375f, out[100]);
}

TEST_F(FmodMixer, TheConeScalesByTheAngleTowardsTheListener)
{
    struct Case
    {
        FMOD_VECTOR orientation;
        // Angles are full cone angles, twice the deviation from the axis. At 90 degrees off the
        // full angle is 180, half way between 90 and 270, so the volume is half way from 1 to
        // 0.25: 0.625. The orientation need not have length 1, as the 45-degree case shows.
        float       expected;
    } cases[] = {
        {{0.0f, 0.0f, -1.0f}, 1.0f},  // facing the listener: inside
        {{0.0f, 0.0f, 1.0f}, 0.25f},  // facing away: outside volume
        {{1.0f, 0.0f, -1.0f}, 1.0f},  // 45 degrees off: the inside cone holds 90 in all
        {{1.0f, 0.0f, 0.0f}, 0.625f}, // 90 degrees off (180 full): half way from 90 to 270
    };
    FMOD::Sound *   sound = Create(FloatWav(Constant(480, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    FMOD::Channel * ch    = Play(sound);
    FMOD_VECTOR     ahead{0.0f, 0.0f, 1.0f};
    ASSERT_EQ(FMOD_OK, ch->set3DAttributes(&ahead, nullptr));
    // The source is at distance 1, well inside the min distance of 10, so roll-off stays at 1 and
    // the cone alone sets the audibility.
    ASSERT_EQ(FMOD_OK, ch->set3DMinMaxDistance(10.0f, 100.0f));
    ASSERT_EQ(FMOD_OK, ch->set3DConeSettings(90.0f, 270.0f, 0.25f));
    // The refused call must leave 90, 270 and 0.25 in place, since the cases below are computed
    // from them.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, ch->set3DConeSettings(200.0f, 100.0f, 0.5f)); // outside below inside
    for (Case c : cases)
    {
        ASSERT_EQ(FMOD_OK, ch->set3DConeOrientation(&c.orientation));
        float audibility = 0.0f;
        ASSERT_EQ(FMOD_OK, ch->getAudibility(&audibility));
        EXPECT_NEAR(c.expected, audibility, 1e-5f) << c.orientation.x << " " << c.orientation.z;
    }
}

TEST_F(FmodMixer, DopplerShiftsThePlaybackRateWithTheSpeedOfSoundTimesTheDistanceFactor)
{
    struct Case
    {
        // The rate is (340 + listener) / (340 + source) in metres per second: a source coming
        // nearer at 34 has velocity -34 and gives 340 / 306. A scale of 0 switches the effect off.
        float source, listener, scale, expected; // velocities along +Z, the source ahead on +Z
    } cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f},
        {-34.0f, 0.0f, 1.0f, 340.0f / 306.0f}, // approaching at a tenth of the speed of sound
        {34.0f, 0.0f, 1.0f, 340.0f / 374.0f},  // going away
        {0.0f, 34.0f, 1.0f, 374.0f / 340.0f},  // the listener moving towards it
        {-34.0f, 0.0f, 0.0f, 1.0f},            // Doppler off
    };
    // Long enough that the fastest case, about 5333 frames, does not reach the loop point and make
    // the position start over.
    FMOD::Sound * sound = Create(FloatWav(Constant(96000, 0.5f)), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D);
    for (const Case & c : cases)
    {
        // A distance factor of 100 units per metre: the speed of sound is 34,000 units/s.
        ASSERT_EQ(FMOD_OK, m_System->set3DSettings(c.scale, 100.0f, 1.0f));
        // The cases are in metres per second, while the system takes units per second, hence the
        // factor 100 here and for the source.
        FMOD_VECTOR listenerVel{0.0f, 0.0f, c.listener * 100.0f};
        ASSERT_EQ(FMOD_OK, m_System->set3DListenerAttributes(0, nullptr, &listenerVel, nullptr, nullptr));
        FMOD::Channel * ch = Play(sound);
        FMOD_VECTOR     pos{0.0f, 0.0f, 500.0f}, vel{0.0f, 0.0f, c.source * 100.0f};
        ASSERT_EQ(FMOD_OK, ch->set3DAttributes(&pos, &vel));
        Run(100); // 4800 output frames
        unsigned position = 0;
        ASSERT_EQ(FMOD_OK, ch->getPosition(&position, FMOD_TIMEUNIT_PCM));
        // The tolerance of one frame allows for the fraction: 4800 x 340 / 306 is 5333.33, and the
        // position is a whole number.
        EXPECT_NEAR(4800.0 * c.expected, position, 1.0) << c.source << " " << c.listener;
        // The looping voice would not end by itself and would keep its channel through the
        // following cases.
        ch->stop();
    }
}

TEST_F(FmodMixer, VariationsAreDrawnWithinTheirRangeAndRepeatFromRunToRun)
{
    auto draws = [this]()
    {
        // Starts the system anew for each series, so that both begin from the same state. 64
        // channels are room enough for 20 voices without stealing.
        Start(64, FMOD_INIT_NORMAL);
        FMOD::Sound * sound = Create(FloatWav(Constant(48, 0.5f)));
        EXPECT_EQ(FMOD_OK, sound->setDefaults(40000.0f, 0.5f, 0.0f, 128));
        EXPECT_EQ(FMOD_OK, sound->setVariations(1000.0f, 0.1f, 0.2f));
        std::vector<float> values;
        for (int i = 0; i < 20; ++i)
        {
            FMOD::Channel * ch = Play(sound);
            float           f = 0.0f, v = 0.0f, p = 0.0f;
            ch->getFrequency(&f);
            ch->getVolume(&v);
            ch->getPan(&p);
            // The variation goes both ways from the default: 40000 +/- 1000 for the frequency, 0.5
            // +/- 0.1 for the volume, 0 +/- 0.2 for the pan.
            EXPECT_GE(f, 39000.0f);
            EXPECT_LE(f, 41000.0f);
            EXPECT_GE(v, 0.4f);
            EXPECT_LE(v, 0.6f);
            EXPECT_LE(std::fabs(p), 0.2f);
            values.insert(values.end(), {f, v, p});
        }
        return values;
    };
    std::vector<float> first = draws();
    // Compared exactly: a second run must draw the same numbers in the same order, not just
    // similar ones.
    EXPECT_EQ(first, draws());
    // Three values are kept per voice, so 0 and 3 are the frequencies of the first two.
    EXPECT_NE(first[0], first[3]); // they do vary
}

TEST_F(FmodMixer, ReleasingASoundOrAGroupLeavesNoDanglingVoice)
{
    FMOD::Sound *        sound  = Create(FloatWav(Constant(480, 0.5f)));
    FMOD::Sound *        other  = Create(FloatWav(Constant(480, 0.25f)));
    FMOD::ChannelGroup * parent = nullptr;
    FMOD::ChannelGroup * child  = nullptr;
    FMOD::ChannelGroup * master = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&master));
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("parent", &parent));
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, parent->addGroup(child));
    // The child group is halved but holds no voice. Should b end up in it by mistake, its level
    // would fall to 0.125 and show below.
    ASSERT_EQ(FMOD_OK, child->setVolume(0.5f));
    FMOD::Channel * a = Play(sound);
    FMOD::Channel * b = Play(other);
    ASSERT_EQ(FMOD_OK, a->setCallback(OnChannel));
    ASSERT_EQ(FMOD_OK, b->setChannelGroup(parent));
    int inGroup = 0;
    ASSERT_EQ(FMOD_OK, parent->getNumChannels(&inGroup));
    // The parent counts b alone: a was not moved into this group, and the child has no voice.
    EXPECT_EQ(1, inGroup);

    // The sound's voice stops (its end callback comes with the next update).
    ASSERT_EQ(FMOD_OK, sound->release());
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, a->isPlaying(&playing));
    Run(10);
    EXPECT_EQ(1, g_Ended.calls);
    // With the first sound gone, only the other one at 0.25 remains; if its voice still played,
    // the level would be 0.75.
    EXPECT_NEAR(0.25f, Peak(Output(480), 0), 1e-6f);

    // The group's voice moves to the master, its child to the group's parent.
    ASSERT_EQ(FMOD_OK, parent->release());
    // The same variable serves both queries; what matters is that neither the voice nor the child
    // still refers to the released group.
    FMOD::ChannelGroup * now = nullptr;
    ASSERT_EQ(FMOD_OK, b->getChannelGroup(&now));
    EXPECT_EQ(master, now);
    ASSERT_EQ(FMOD_OK, child->getParentGroup(&now));
    EXPECT_EQ(master, now);
    Run(10);
    // The voice plays on at its old level, since neither the released group nor the master has a
    // volume other than the default.
    EXPECT_NEAR(0.25f, Peak(Output(480), 0), 1e-6f);
}
