/*
 * Drives the video player without real videos, sound or time, then checks how a picture is fitted
 * to the screen and how the application plays its videos. The tests set g_Setup, the decoders made
 * from it report their calls back into it, and frames land in a target that is plain memory. Time
 * stands still until the player sleeps, which moves the test clock. The player keeps its factory,
 * clock, audio output and request record in static state, so the fixture sets what it needs before
 * each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gfx/ts_videoplayer.h"
#include "ts_applicationtesting.h"

namespace
{
    // What the test decoders are made with, and what they were told.
    struct SDecoderSetup
    {
        // The frame count and the size are copied when a decoder is made, so a change reaches the
        // next decoder. m_bOpens, m_u32FailAt and m_iDueEvery are read at each call and also
        // affect a video that is already open.
        TSU32                    m_u32Frames = 3;
        TSU32                    m_u32Width  = 4;
        TSU32                    m_u32Height = 2;
        TSBool                   m_bOpens    = TSTrue;
        // Frames count from 1, so 0 matches none of them.
        TSU32                    m_u32FailAt = 0; // a frame whose decoding fails (0: none)
        // Must not be 0, because the ask count is divided by it.
        TSI32                    m_iDueEvery = 1; // a frame is due every n-th ask
        std::vector<std::string> m_arrCalls;      // "open:<path>", "memory:<bytes>", "sound:<on>", ...
    };
    // All decoders write to this one log, so the calls of several opens stand in one sequence.
    SDecoderSetup g_Setup;

    // A video of N frames of W x H whose pixels hold the frame's number.
    class CTestDecoder : public eIVideoDecoder
    {
    public:
        TSBool OpenFile(bCString const & a_strPath) override
        {
            g_Setup.m_arrCalls.push_back(std::string("open:") + a_strPath.GetText());
            return g_Setup.m_bOpens;
        }
        TSBool OpenMemory(void const * a_pData, TSU32 a_u32Size) override
        {
            // Builds the text from the pointer and the size, so the bytes need no terminator.
            g_Setup.m_arrCalls.push_back("memory:" + std::string(static_cast<char const *>(a_pData),
                                                                 static_cast<char const *>(a_pData) + a_u32Size));
            return g_Setup.m_bOpens;
        }
        TSU32  GetWidth() const override { return m_u32Width; }
        TSU32  GetHeight() const override { return m_u32Height; }
        TSU32  GetFrameCount() const override { return m_u32Frames; }
        TSU32  GetCurrentFrame() const override { return m_u32Frame; }
        // The count goes up before the test: with 3, the third and the sixth ask are due; with 1,
        // each one is.
        TSBool IsFrameDue() override { return ++m_iAsks % g_Setup.m_iDueEvery == 0; }
        TSBool DecodeFrame() override { return m_u32Frame != g_Setup.m_u32FailAt; }
        // Rows are stepped in bytes by the pitch and then written as 32-bit pixels.
        void   CopyToBuffer(void * a_pBits, TSI32 a_iPitch, TSU32 a_u32Height) override
        {
            for (TSU32 y = 0; y < a_u32Height; ++y)
                for (TSU32 x = 0; x < m_u32Width; ++x)
                    reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(a_pBits) + y * a_iPitch)[x] = m_u32Frame;
        }
        void NextFrame() override { ++m_u32Frame; }
        void Goto(TSU32 a_u32Frame) override { m_u32Frame = a_u32Frame; }
        void SetSoundOnOff(TSBool a_bOn) override
        {
            g_Setup.m_arrCalls.push_back(std::string("sound:") + (a_bOn ? "on" : "off"));
        }
        void   Pause(TSBool a_bPause) override { m_bPaused = a_bPause; }
        TSBool IsPaused() const override { return m_bPaused; }
        // Notes which sound system was chosen; the handle is not recorded.
        void   SetSoundSystem(TSBool a_bDirectSound, void *) override
        {
            g_Setup.m_arrCalls.push_back(a_bDirectSound ? "system:directsound" : "system:waveout");
        }

    private:
        // These initialisers take the values from g_Setup at construction. An open video thus
        // keeps its size when a test changes the setup for the next one.
        TSU32  m_u32Frames = g_Setup.m_u32Frames;
        TSU32  m_u32Width  = g_Setup.m_u32Width;
        TSU32  m_u32Height = g_Setup.m_u32Height;
        TSU32  m_u32Frame  = 1;
        TSI32  m_iAsks     = 0;
        TSBool m_bPaused   = TSFalse;
    };

    eIVideoDecoder * CreateTestDecoder()
    {
        return new CTestDecoder;
    }

    // An image layer in memory.
    class CTestTarget : public eIVideoTarget
    {
    public:
        // The pixels start at 0, which no frame writes, so untouched memory can be told from a
        // copied frame. The pitch is four bytes a pixel with no padding.
        explicit CTestTarget(TSU32 a_u32Width, TSU32 a_u32Height)
            : m_arrPixels(a_u32Width * a_u32Height, 0), m_iPitch(static_cast<TSI32>(a_u32Width * 4))
        {
        }
        TSBool LockLayer(TSU32 a_u32Face, TSU32 a_u32Layer, TSU32, TSI32 & a_iPitch, void *& a_pBits) override
        {
            // Noted before the failure check, so a refused lock is listed too. Face and layer
            // share one number: 600 means face 6, layer 0.
            m_arrLocks.push_back(a_u32Face * 100 + a_u32Layer);
            // A refused lock leaves the pitch and the pointer unset, so the caller may neither
            // copy nor unlock.
            if (m_bFailLock)
                return TSFalse;
            a_iPitch = m_iPitch;
            a_pBits  = m_arrPixels.data();
            return TSTrue;
        }
        void UnlockLayer(TSU32, TSU32) override { ++m_iUnlocks; }

        std::vector<TSU32> m_arrPixels;
        TSI32              m_iPitch;
        std::vector<TSU32> m_arrLocks;
        TSI32              m_iUnlocks  = 0;
        TSBool             m_bFailLock = TSFalse;
    };

    // Moves forward in TestSleep and is not reset between tests, so a test can rely on differences
    // but not on the value itself.
    TSU64 s_u64Counter = 0;
    TSU64 TestCounter()
    {
        return s_u64Counter;
    }
    std::vector<TSU32> s_arrSleeps;
    // Sleeping moves the test clock (microseconds) by what was asked.
    void TestSleep(TSU32 a_u32Milliseconds)
    {
        s_arrSleeps.push_back(a_u32Milliseconds);
        // A millisecond is 1000 ticks, which matches the 1000000 ticks a second given to SetClock.
        s_u64Counter += a_u32Milliseconds * 1000;
    }

    class VideoPlayer : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_Setup = SDecoderSetup();
            eCVideoPlayer::SetDecoderFactory(&CreateTestDecoder);
            eCVideoPlayer::SetClock(&TestCounter, 1000000, &TestSleep);
            // A DirectSound handle found by an earlier test would be kept, and the sound test
            // would then miss its "system:" entry.
            eCVideoPlayer::ResetSharedDirectSound();
            eCVideoPlayer::ResetUndecodedRequests();
            s_arrSleeps.clear();
        }
        void TearDown() override
        {
            eCVideoPlayer::ResetUndecodedRequests();
            eCVideoPlayer::SetDecoderFactory(nullptr);
            // One test installs an audio output. It is taken out here, so the other tests open
            // their videos without "system:" entries in the log.
            eCVideoPlayer::SetAudioOutput(nullptr);
            eCVideoPlayer::SetClock(nullptr, 0, nullptr);
        }
    };
} // namespace

TEST_F(VideoPlayer, WithoutADecoderNothingOpensAndEachRequestIsRecorded)
{
    // Takes out the factory that SetUp has just installed.
    eCVideoPlayer::SetDecoderFactory(nullptr);
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    EXPECT_FALSE(Player.OpenFile(&Target, bCString("/videos/a.bik")));
    EXPECT_EQ(eCVideoPlayer::GetUndecodedRequestCount(), 1u);
    EXPECT_STREQ(eCVideoPlayer::GetLastUndecodedRequest().GetText(), "/videos/a.bik");
    EXPECT_FALSE(Player.OpenMemory(&Target, "abc", 3));
    EXPECT_EQ(eCVideoPlayer::GetUndecodedRequestCount(), 2u);
    // The second request replaces the path of the first, so an empty text here does not mean that
    // nothing was asked.
    EXPECT_STREQ(eCVideoPlayer::GetLastUndecodedRequest().GetText(), "") << "a video in memory has no path";
    EXPECT_FALSE(Player.IsOpen());
    EXPECT_FALSE(Player.Play());
    Player.Stop(); // without a video: nothing changes
    EXPECT_FALSE(Player.IsPlaying());
    EXPECT_EQ(Player.GetWidth(), 0);
    // Without an open video, Update returns without waiting.
    Player.Update();
    EXPECT_TRUE(s_arrSleeps.empty());
}

TEST_F(VideoPlayer, UpdateCopiesEachDueFrameIntoLayerZeroAndStopsRewoundAtTheEnd)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("/videos/a.bik")));
    EXPECT_EQ(Player.GetWidth(), 4);
    EXPECT_EQ(Player.GetHeight(), 2);
    Player.Update(); // not playing: nothing
    EXPECT_TRUE(Target.m_arrLocks.empty());
    ASSERT_TRUE(Player.Play());
    Player.Update();
    // Eight pixels for 4 x 2. The frame is copied first and the video then steps on, so the image
    // shows 1 while the current frame is already 2.
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 1u));
    EXPECT_EQ(Player.GetCurrentFrame(), 2u);
    Player.Update();
    Player.Update();
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 3u)); // the last frame stays in the image
    // The third Update shows the last frame and ends the video in the same call: it stops, goes
    // back to frame 1 and turns the sound off.
    EXPECT_FALSE(Player.IsPlaying());
    EXPECT_EQ(Player.GetCurrentFrame(), 1u);
    // Three frames make three locks of face 6, layer 0, each with its unlock.
    EXPECT_EQ(Target.m_arrLocks, (std::vector<TSU32>{600, 600, 600}));
    EXPECT_EQ(Target.m_iUnlocks, 3);
    EXPECT_EQ(g_Setup.m_arrCalls.back(), "sound:off");
    // Played again from the start.
    ASSERT_TRUE(Player.Play());
    Player.Update();
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 1u));
}

TEST_F(VideoPlayer, AFailedOpenKeepsThePlayingVideo)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("/videos/a.bik")));
    ASSERT_TRUE(Player.Play());
    // This makes the next open fail and leaves the decoder that is playing alone.
    g_Setup.m_bOpens = TSFalse;
    EXPECT_FALSE(Player.OpenFile(&Target, bCString("/videos/missing.bik")));
    EXPECT_FALSE(Player.OpenMemory(&Target, "xyz", 3));
    EXPECT_TRUE(Player.IsPlaying());
    Player.Update();
    // Frame 1 of the first video still arrives, so the failed opens neither replaced its decoder
    // nor moved it on.
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 1u));
    // A video of no size counts as not opened.
    g_Setup.m_bOpens   = TSTrue;
    // The playing decoder took its width of 4 when it was made. The 0 reaches just the one made
    // for the next open.
    g_Setup.m_u32Width = 0;
    EXPECT_FALSE(Player.OpenFile(&Target, bCString("/videos/empty.bik")));
    EXPECT_TRUE(Player.IsPlaying());
}

TEST_F(VideoPlayer, MemoryVideosAreCopiedAndNeedATarget)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    // Refused although the decoder would accept the bytes: there is no image to copy the frames
    // to.
    EXPECT_FALSE(Player.OpenMemory(nullptr, "abc", 3));
    std::string strBytes = "video";
    ASSERT_TRUE(Player.OpenMemory(&Target, strBytes.data(), static_cast<TSU32>(strBytes.size())));
    strBytes.assign("xxxxx"); // the caller's buffer may change or go
    EXPECT_EQ(g_Setup.m_arrCalls.back(), "memory:video");
    Player.Close();
    EXPECT_FALSE(Player.IsOpen());
}

TEST_F(VideoPlayer, AFrameThatCannotBeDecodedStopsTheVideoAndALockFailureSkipsTheCopy)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    g_Setup.m_u32Frames = 5;
    // Leaves two frames that can be shown: the first loses its copy to the failed lock, the second
    // is copied.
    g_Setup.m_u32FailAt = 3;
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("/videos/a.bik")));
    ASSERT_TRUE(Player.Play());
    Target.m_bFailLock = TSTrue;
    Player.Update();
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 0u));
    // A lock that failed must not be unlocked.
    EXPECT_EQ(Target.m_iUnlocks, 0);
    EXPECT_EQ(Player.GetCurrentFrame(), 2u); // the video went on
    Target.m_bFailLock = TSFalse;
    Player.Update();
    Player.Update(); // frame 3 fails
    // A decoding failure ends the video as the last frame does, and the image keeps frame 2, the
    // last one copied.
    EXPECT_FALSE(Player.IsPlaying());
    EXPECT_EQ(Target.m_arrPixels, std::vector<TSU32>(8, 2u));
}

TEST_F(VideoPlayer, NotDueUpdatesWaitInWholeMillisecondsCarryingTheError)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    // The test asks four times, so no frame falls due and each Update takes the waiting path.
    g_Setup.m_iDueEvery = 1000;
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("/videos/a.bik")));
    ASSERT_TRUE(Player.Play());
    Player.Update();
    Player.Update();
    // The wait is gathered over several calls, because the sleep function takes whole
    // milliseconds. The first two calls have too little to sleep for.
    EXPECT_TRUE(s_arrSleeps.empty());
    Player.Update();
    EXPECT_EQ(s_arrSleeps, std::vector<TSU32>{1});
    // The half millisecond that could not be slept is kept, and the overshoot is what was slept
    // less what was asked: 1000 - 1500 = -500.
    EXPECT_EQ(Player.GetAccumulatedWait(), 500);
    EXPECT_EQ(Player.GetOvershoot(), -500); // slept 1000 of the 1500 asked
    Player.Update();
    // The carried error makes itself felt: one more Update is enough for the next sleep, where the
    // first one took three.
    EXPECT_EQ(s_arrSleeps, (std::vector<TSU32>{1, 1}));
}

namespace
{
    // Reports an output that is not DirectSound and has no handle to share.
    TSBool WaveOut(TSI32 & a_iType, void *& a_pHandle)
    {
        a_iType   = 2;
        a_pHandle = nullptr;
        return TSTrue;
    }
    // Just the address counts: GetSharedDirectSound must return this very pointer.
    int    s_iSoundHandle = 0;
    TSBool DirectSound(TSI32 & a_iType, void *& a_pHandle)
    {
        a_iType   = eCVideoPlayer::ms_iOutputDirectSound;
        a_pHandle = &s_iSoundHandle;
        return TSTrue;
    }
} // namespace

// Goes through three stages with one player: no audio output, an output that is not DirectSound,
// and DirectSound. The log is cleared between them, so each list shows one stage in full.
TEST_F(VideoPlayer, TheSoundGoesToWaveOutUntilADirectSoundOutputIsFound)
{
    eCVideoPlayer Player;
    CTestTarget   Target(4, 2);
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("a"))); // no audio system: nothing said
    EXPECT_EQ(g_Setup.m_arrCalls, std::vector<std::string>{"open:a"});
    eCVideoPlayer::SetAudioOutput(&WaveOut);
    g_Setup.m_arrCalls.clear();
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("b")));
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("c")));
    // The sound system is chosen before the open, and again for each video as long as no
    // DirectSound handle has been found.
    EXPECT_EQ(g_Setup.m_arrCalls, (std::vector<std::string>{"system:waveout", "open:b", "system:waveout", "open:c"}));
    eCVideoPlayer::SetAudioOutput(&DirectSound);
    g_Setup.m_arrCalls.clear();
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("d")));
    ASSERT_TRUE(Player.OpenFile(&Target, bCString("e")));
    // The first open finds the handle and keeps it for all players, so the second open has nothing
    // left to set.
    EXPECT_EQ(g_Setup.m_arrCalls, (std::vector<std::string>{"system:directsound", "open:d", "open:e"}));
    EXPECT_EQ(eCVideoPlayer::GetSharedDirectSound(), &s_iSoundHandle);
}

// The scale is the smaller of the two ratios of screen to video, so the whole picture fits. The
// offsets are in video pixels, which is why the bars are divided by the scale.
TEST(VideoFit, WideVideosGetBarsAboveAndBelowAndNarrowOnesAtTheSides)
{
    TSF32 fScale = 0, fX = 0, fY = 0;
    eCApplication::ComputeVideoFit(1024, 768, 1280, 720, fScale, fX, fY);
    // 1024 / 1280 = 0.8 is less than 768 / 720, so the width decides.
    EXPECT_FLOAT_EQ(fScale, 0.8f);
    EXPECT_FLOAT_EQ(fX, 0.0f);
    // The picture is 720 * 0.8 = 576 high. Each bar is 96 screen pixels, or 120 in the video's own
    // pixels.
    EXPECT_FLOAT_EQ(fY, (768.0f - 576.0f) * 0.5f / 0.8f);
    eCApplication::ComputeVideoFit(1280, 720, 640, 480, fScale, fX, fY);
    // Here the height decides: 720 / 480 = 1.5 against 1280 / 640 = 2. That leaves 160 screen
    // pixels on each side.
    EXPECT_FLOAT_EQ(fScale, 1.5f);
    EXPECT_FLOAT_EQ(fX, (1280.0f - 960.0f) * 0.5f / 1.5f);
    EXPECT_FLOAT_EQ(fY, 0.0f);
    eCApplication::ComputeVideoFit(800, 600, 800, 600, fScale, fX, fY); // equal aspect: no bars
    EXPECT_FLOAT_EQ(fScale, 1.0f);
    EXPECT_FLOAT_EQ(fX + fY, 0.0f);
    eCApplication::ComputeVideoFit(800, 600, 0, 0, fScale, fX, fY); // nothing to fit
    // A video of no size gets the scale 1 instead of a division by zero.
    EXPECT_FLOAT_EQ(fScale, 1.0f);
}

namespace
{
    // Headless: the videos run undrawn through the decoder the test installs.
    class ApplicationVideos : public VideoPlayer
    {
    protected:
        // Set in the constructor, so it holds before a test calls Create.
        ApplicationVideos() { m_App.m_bHeadless = TSTrue; }

        // Declared before m_App, so it is destroyed after the application that works in it.
        CApplicationSandbox  m_Sandbox;
        eCStartupApplication m_App;
    };
} // namespace

TEST_F(ApplicationVideos, IntrosPlayEveryLineOfLogoIniToTheEndWithTheHandlerDisabled)
{
    m_Sandbox.WriteDefaults();
    // Mixes both kinds of line end with empty lines, which must not count as videos.
    m_Sandbox.WriteConfig("logo.ini", "first.bik\r\n\r\nsecond.bik\n\n");
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    m_App.PlayIntros();
    std::vector<std::string> arrOpened;
    // The log also holds sound calls. The opens are picked out and cut down to the file name,
    // because the folder in front differs from run to run.
    for (std::string const & strCall : g_Setup.m_arrCalls)
        if (strCall.rfind("open:", 0) == 0)
            arrOpened.push_back(strCall.substr(strCall.rfind('/') + 1));
    ASSERT_EQ(arrOpened, (std::vector<std::string>{"first.bik", "second.bik"}));
    // The first call is an open because no audio output is installed, so no "system:" entry comes
    // before it.
    EXPECT_NE(g_Setup.m_arrCalls[0].find("data/extern/videos/first.bik"), std::string::npos);
    EXPECT_TRUE(m_App.IsEnabled());
}

TEST_F(ApplicationVideos, EscapeReleasedStopsASkippableVideo)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    // Frames are due at each ask, so a short video could end by itself before the key had any
    // effect.
    g_Setup.m_u32Frames = 1000000; // would play for ever
    // Posted before the video starts: the message waits in the queue until playback handles
    // messages.
    winsys::PostKeyUp(m_App.GetWindowHandle(), VK_ESCAPE, 1);
    m_App.PlayVideo(bCString("data/extern/videos/long.bik"), TSTrue);
    // The last frame is far away, so a sound switched off at the end means that the key stopped
    // the video.
    EXPECT_EQ(g_Setup.m_arrCalls.back(), "sound:off");
    EXPECT_TRUE(m_App.IsEnabled());
}

TEST_F(ApplicationVideos, WithoutLogoIniOrADecoderNoIntroPlays)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    m_App.PlayIntros();
    // The decoder factory is still installed here, so the empty log comes from the missing
    // logo.ini and not from a failed open.
    EXPECT_TRUE(g_Setup.m_arrCalls.empty());
    eCVideoPlayer::SetDecoderFactory(nullptr);
    m_App.PlayVideo(bCString("data/extern/videos/a.bik"), TSFalse); // returns at once
    EXPECT_TRUE(m_App.IsEnabled());
}

TEST_F(ApplicationVideos, AVideoNoDecoderCanShowIsRecordedAndEndsAsAFinishedOne)
{
    m_Sandbox.WriteDefaults();
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    // With a decoder the video plays and nothing is recorded.
    m_App.PlayVideo(bCString("data/extern/videos/Outro.bik"), TSTrue);
    // Shows that the decoder was really reached, which gives the count of 0 below its meaning.
    ASSERT_FALSE(g_Setup.m_arrCalls.empty());
    EXPECT_EQ(eCVideoPlayer::GetUndecodedRequestCount(), 0u);

    // The same video is asked for again, so the decoder is the one thing that differs between the
    // two calls.
    eCVideoPlayer::SetDecoderFactory(nullptr);
    m_App.PlayVideo(bCString("data/extern/videos/Outro.bik"), TSTrue);
    EXPECT_EQ(eCVideoPlayer::GetUndecodedRequestCount(), 1u);
    std::string const strAsked = eCVideoPlayer::GetLastUndecodedRequest().GetText();
    EXPECT_NE(strAsked.find("data/extern/videos/Outro.bik"), std::string::npos) << strAsked;
    // The request begins with "data", so another first letter means that the path was resolved
    // before it was recorded.
    EXPECT_NE(strAsked.front(), 'd') << "the physical path is recorded: " << strAsked;
    EXPECT_TRUE(m_App.IsEnabled()) << "the handler is back as after a finished video";
}
