// The music sequencer on the audio stand-in: named objects and their
// references, the clock, themes that start once their streams are ready, the
// crossfade between explore and fight, theme changes at the next link with
// the transition overlay played once, Stop, and "no music".

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/music/ts_rkmusic.h"
#include "platform/music/ts_rkmusiccontrol.h"
#include "tests/fmod/ts_fmodtesthelp.h"

using namespace fmodtest;

namespace
{
    // What the test device knows about one sound. The links are positions in milliseconds at which
    // a theme change may happen. A default clip has no sound, no links and no duration, and so
    // stands for a missing file.
    struct SClip
    {
        FMOD::Sound *      pSound = nullptr;
        std::vector<TSU32> Links;
        TSU32              DurationMs   = 0;
        int                LoadingPolls = 0;
    };

    // A stream whose loading time is counted in calls instead of real time, which makes the tests
    // repeatable.
    class CTestMusicStream : public CRKUnknown, public IRKMusicSoundStream
    {
    public:
        CTestMusicStream(FMOD::Sound * a_pSound, int a_iLoadingPolls) : m_pSound(a_pSound), m_iLoading(a_iLoadingPolls)
        {
        }
        // Each call while loading uses up one poll. With 3 polls the first three calls answer
        // Loading and the fourth answers Ready. A stream without a sound is unavailable from the
        // start, whatever its poll count is.
        TSI32 GetState() override
        {
            if (!m_pSound)
                return EState_Unavailable;
            if (m_iLoading > 0)
            {
                --m_iLoading;
                return EState_Loading;
            }
            return EState_Ready;
        }
        // Gives no sound while polls are left, so a caller that skips the state check gets null
        // during loading.
        FMOD::Sound * GetSound() override { return m_iLoading > 0 ? nullptr : m_pSound; }

    private:
        FMOD::Sound * m_pSound;
        int           m_iLoading;
    };

    // Holds its own copy of the clip, so a later change in the device's map does not reach an info
    // already handed out.
    class CTestMusicInfo : public CRKUnknown, public IRKMusicSoundInfo
    {
    public:
        explicit CTestMusicInfo(SClip const & a_Clip) : m_Clip(a_Clip) {}
        TSU32 GetDuration() override { return m_Clip.DurationMs; }
        TSU32 GetLinkCount() override { return static_cast<TSU32>(m_Clip.Links.size()); }
        // An index past the end answers false and leaves the three outputs untouched.
        bool  GetLink(TSU32 a_u32Index, bCString & a_strName, TSU32 & a_u32Value, TSU32 & a_u32Extra) override
        {
            if (a_u32Index >= m_Clip.Links.size())
                return false;
            a_strName  = "link";
            a_u32Value = m_Clip.Links[a_u32Index];
            a_u32Extra = 0;
            return true;
        }

    private:
        SClip m_Clip;
    };

    class CTestMusicDevice : public IRKMusicDevice
    {
    public:
        FMOD::System *               m_pSystem = nullptr;
        FMOD::ChannelGroup *         m_pGroup  = nullptr;
        std::map<std::string, SClip> m_mapClips;
        // Counts the streams asked for by name; tests use it to show that a sound was not opened
        // again.
        std::map<std::string, int>   m_mapStreamsMade;

        FMOD::System *       GetSystem() override { return m_pSystem; }
        FMOD::ChannelGroup * GetChannelGroup() override { return m_pGroup; }
        bool                 CreateSoundInfo(const char * a_pcName, IRKMusicSoundInfo ** a_ppInfo) override
        {
            if (!a_ppInfo || !a_pcName || !*a_pcName)
                return false;
            // Looking up an unknown name adds an empty clip to the map, and the info then reports
            // no duration and no links. A later stream request finds that entry with its null
            // sound, which comes to the same as finding none.
            CTestMusicInfo * pInfo = g_RKNewObject<CTestMusicInfo>(m_mapClips[a_pcName]);
            // This reference goes with the pointer to the caller, who has to release it.
            pInfo->AddRef();
            *a_ppInfo = pInfo;
            return true;
        }
        bool CreateSoundStream(const char * a_pcName, IRKMusicSoundStream ** a_ppStream) override
        {
            if (!a_ppStream || !a_pcName || !*a_pcName)
                return false;
            // Counted before the lookup, so requests for a sound that does not exist show up as
            // well.
            ++m_mapStreamsMade[a_pcName];
            auto               It = m_mapClips.find(a_pcName);
            CTestMusicStream * pStream =
                It == m_mapClips.end() ? g_RKNewObject<CTestMusicStream>(nullptr, 0)
                                       : g_RKNewObject<CTestMusicStream>(It->second.pSound, It->second.LoadingPolls);
            pStream->AddRef();
            *a_ppStream = pStream;
            return true;
        }
    };

    // Levels of the clips; the mix of one clip is proportional to its level.
    constexpr float g_fExploreLevel = 0.1f;
    // The three levels are far enough apart for a test to tell from the measured level which clip
    // sounds. Explore and fight at half volume give 0.05 + 0.2 = 0.25, which differs from both.
    constexpr float g_fFightLevel   = 0.4f;
    constexpr float g_fStingLevel   = 0.8f;

    class MusicSequencer : public AudioTest
    {
    protected:
        // A plain member, so it lives until after TearDown, where the module that points to it is
        // released.
        CTestMusicDevice           m_Device;
        IRKModuleMusic *           m_pModule = nullptr;
        FMOD::ChannelGroup *       m_pGroup  = nullptr;
        std::vector<FMOD::Sound *> m_Sounds;

        void SetUp() override
        {
            AudioTest::SetUp();
            // The switch and the log outlast a single test, so both are reset before the module is
            // asked for.
            RKMusicTest_SetNoMusic(false);
            RKMusicTest_ClearLog();
            ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("Music", &m_pGroup));
            m_Device.m_pSystem = m_System;
            m_Device.m_pGroup  = m_pGroup;
            AddClip("explore", g_fExploreLevel, 1000, {400, 800});
            AddClip("fight", g_fFightLevel, 1000, {400, 800});
            // Without links, a change away from this clip has to wait for the end of its loop.
            AddClip("calm", g_fExploreLevel, 1000, {});
            m_pModule = RKMusic_QueryModule();
            ASSERT_NE(nullptr, m_pModule);
            // The device is set before Start, so the module has its system and channel group from
            // the beginning.
            m_pModule->SetDevice(&m_Device);
            m_pModule->Start();
        }
        // The module goes first because its channels play the sounds released after it; the base
        // class follows last. The module pointer is null when a test has already released the
        // module itself.
        void TearDown() override
        {
            if (m_pModule)
                m_pModule->Release();
            for (FMOD::Sound * pSound : m_Sounds)
                pSound->release();
            RKMusicTest_SetNoMusic(false);
            AudioTest::TearDown();
        }
        void AddClip(std::string const & a_strName, float a_fLevel, TSU32 a_u32Ms, std::vector<TSU32> a_Links,
                     FMOD_MODE a_Mode = FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_2D)
        {
            SClip Clip;
            // The signal is constant at 48 samples per millisecond, so 1000 ms take 48000 samples
            // and the peak of any stretch equals the clip's level.
            Clip.pSound     = Create(FloatWav(Constant(48u * a_u32Ms, a_fLevel)), a_Mode);
            Clip.DurationMs = a_u32Ms;
            Clip.Links      = std::move(a_Links);
            // Kept apart from the map, because a clip added again under the same name would
            // overwrite the entry, and its sound still has to be released.
            m_Sounds.push_back(Clip.pSound);
            m_Device.m_mapClips[a_strName] = Clip;
        }
        // A theme with the two tracks, the module keeping the only references.
        IRKMusicTheme * Theme(const char * a_pcName, const char * a_pcExplore, const char * a_pcFight)
        {
            // GetTheme hands out a reference, which is released at the end. The returned pointer
            // is thus borrowed: it holds while the module keeps the theme, and callers must not
            // release it.
            IRKMusicTheme * pTheme       = m_pModule->GetTheme(a_pcName);
            char const *    arrSounds[2] = {a_pcExplore, a_pcFight};
            for (int i = 0; i < 2; ++i)
            {
                // Index 0 is the explore track and index 1 the fight track; for "Town" they are
                // named "Town E" and "Town F".
                IRKMusicTrack * pTrack = m_pModule->GetTrack((std::string(a_pcName) + (i ? " F" : " E")).c_str());
                pTrack->SetSound(arrSounds[i]);
                pTheme->SetTrack(i, pTrack);
                pTrack->Release();
            }
            pTheme->Release();
            return pTheme;
        }
        // One frame: the mixer runs, then the sequencer.
        void Frame(unsigned a_uMs = 10)
        {
            // The mixer runs first, so that Update sees the time that has just passed.
            Run(a_uMs);
            m_pModule->Update();
        }
        void Frames(unsigned a_uMs)
        {
            // Goes in steps of 10 ms and rounds up: 250 gives 25 frames, and 255 would give 26.
            for (unsigned u = 0; u < a_uMs; u += 10)
                Frame();
        }
        int GroupChannels()
        {
            // Starts at -1, so a failed query cannot pass for an empty group.
            int n = -1;
            EXPECT_EQ(FMOD_OK, m_pGroup->getNumChannels(&n));
            return n;
        }
        // The level of the last mixed 5 ms, relative to the explore clip's.
        float Level()
        {
            // At 48 samples per millisecond, 5 ms are the 240 samples read below. The sequencer
            // gets no Update here, so the mixer moves 5 ms on by itself. The peak is returned as
            // it is, and callers compare it with the level constants.
            Run(5);
            return Peak(Output(240), 0);
        }
        std::string Current()
        {
            IRKMusicTheme * pTheme  = m_pModule->GetCurrentTheme();
            // The name is copied into the string before the reference is released, so it does not
            // depend on the theme staying alive.
            std::string     strName = pTheme ? pTheme->GetName().GetText() : "<none>";
            if (pTheme)
                pTheme->Release();
            return strName;
        }
        std::string Next()
        {
            IRKMusicTheme * pTheme  = m_pModule->GetNextTheme();
            std::string     strName = pTheme ? pTheme->GetName().GetText() : "<none>";
            if (pTheme)
                pTheme->Release();
            return strName;
        }
        // Counts lines that match as a whole; a line that merely contains the text does not count.
        static long CountLines(std::string const & a_strLine)
        {
            auto Log = RKMusicTest_GetLog();
            return std::count(Log.begin(), Log.end(), a_strLine);
        }
    };
} // namespace

TEST(MusicTimeSpan, ConstantsAgreeAndMillisecondsConvert)
{
    EXPECT_EQ(CRKTimeSpan::TicksPerMillisecond * 1000, CRKTimeSpan::TicksPerSecond);
    EXPECT_EQ(CRKTimeSpan::TicksPerSecond * 60, CRKTimeSpan::TicksPerMinute);
    EXPECT_EQ(CRKTimeSpan::TicksPerMinute * 60, CRKTimeSpan::TicksPerHour);
    // One millisecond is 10000 ticks, so 1.5 gives 15000, and 0.00004 ms is 0.4 ticks and rounds
    // to 0. A value that is no number gives 0, and values out of range stop at the ends of the
    // 64-bit range instead of overflowing.
    struct
    {
        double dMs;
        TSI64  i64Ticks;
    } const arrCases[] = {
        {0.0, 0},
        {1.0, CRKTimeSpan::TicksPerMillisecond},
        {1.5, 15000},
        {-2.0, -20000},
        {0.00004, 0}, // below half a tick
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<TSI64>::max()},
        {-1e300, std::numeric_limits<TSI64>::min()},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(Case.i64Ticks, CRKTimeSpan::FromMilliseconds(Case.dMs).GetTicks()) << Case.dMs;
}

TEST(MusicQuery, NoMusicAnswersNull)
{
    RKMusicTest_ClearLog();
    RKMusicTest_SetNoMusic(true);
    EXPECT_EQ(nullptr, RKMusic_QueryModule());
    // Switched back before the second query, and also so that the setting does not leak into later
    // tests.
    RKMusicTest_SetNoMusic(false);
    IRKModuleMusic * pModule = RKMusic_QueryModule();
    ASSERT_NE(nullptr, pModule);
    // Without device and start, the module answers and plays nothing.
    pModule->Update();
    EXPECT_EQ(0, pModule->GetGlobalTime());
    EXPECT_EQ(nullptr, pModule->GetCurrentTheme());
    pModule->Release();
    auto Log = RKMusicTest_GetLog();
    // An ASSERT, since the three lines are read by index below. Further lines are allowed.
    ASSERT_GE(Log.size(), 3u);
    EXPECT_EQ("QueryModule <none>", Log[0]);
    EXPECT_EQ("QueryModule", Log[1]);
    EXPECT_EQ("Update", Log[2]);
}

TEST(MusicQuery, LogStaysBounded)
{
    RKMusicTest_ClearLog();
    IRKModuleMusic * pModule = RKMusic_QueryModule();
    ASSERT_NE(nullptr, pModule);
    // Far more updates than the log has room for. The exact count below shows that it fills up to
    // its limit and then stops growing.
    for (int i = 0; i < 5000; ++i)
        pModule->Update();
    pModule->Release();
    EXPECT_EQ(4096u, RKMusicTest_GetLog().size());
}

TEST_F(MusicSequencer, NamedObjectsAreMadeOnceAndCounted)
{
    IRKMusicTrack * pA     = m_pModule->GetTrack("Town");
    IRKMusicTrack * pAgain = m_pModule->GetTrack("Town");
    IRKMusicTrack * pUpper = m_pModule->GetTrack("TOWN");
    EXPECT_EQ(pA, pAgain);
    EXPECT_NE(pA, pUpper) << "names are case-sensitive";
    EXPECT_STREQ("Town", pA->GetName().GetText());
    // The module's reference and the two handed out.
    EXPECT_EQ(3u, dynamic_cast<CRKUnknown *>(pA)->GetRefCount());

    IRKMusicTheme * pTheme = m_pModule->GetTheme("Town");
    pTheme->SetTrack(0, pA);
    EXPECT_EQ(4u, dynamic_cast<CRKUnknown *>(pA)->GetRefCount()) << "the theme keeps its own reference";
    // Index 1 is valid but was not set; -1 and 2 lie outside the two tracks. All three answer
    // null.
    for (int iIndex : {-1, 1, 2})
        EXPECT_EQ(nullptr, pTheme->GetTrack(iIndex)) << iIndex;
    IRKMusicTrack * pGot = pTheme->GetTrack(0);
    EXPECT_EQ(pA, pGot);
    pGot->Release();
    pTheme->SetTrack(0, nullptr);
    // Back to three: the reference from GetTrack was released above, and the theme gave up its own
    // when the track was replaced by null.
    EXPECT_EQ(3u, dynamic_cast<CRKUnknown *>(pA)->GetRefCount());

    IRKMusicTransition * pTransition = m_pModule->GetTransition("Town");
    EXPECT_EQ(nullptr, pTransition->GetOverlayTrack());
    pTransition->SetOverlayTrack(pUpper);
    IRKMusicTrack * pOverlay = pTransition->GetOverlayTrack();
    EXPECT_EQ(pUpper, pOverlay);
    pOverlay->Release();

    // Drops the references that are still held. Those in pGot and pOverlay were released right
    // after their checks.
    for (IRKUnknown * p : std::initializer_list<IRKUnknown *>{pA, pAgain, pUpper, pTheme, pTransition})
        p->Release();
}

TEST_F(MusicSequencer, GlobalTimeFollowsTheMixerClock)
{
    Frame(); // the first frame only learns the clock
    TSI64 const i64Start = m_pModule->GetGlobalTime();
    Frames(250);
    // 25 frames of 10 ms have to add up to exactly 2500000 ticks, with no rounding loss from frame
    // to frame.
    EXPECT_EQ(250 * CRKTimeSpan::TicksPerMillisecond, m_pModule->GetGlobalTime() - i64Start);
    EXPECT_EQ(1000u, m_pModule->GetThreshold());
}

TEST_F(MusicSequencer, ThemeStartsWhenItsStreamsAreReady)
{
    // Changed before the theme is made, because a stream copies the count when it is created.
    m_Device.m_mapClips["explore"].LoadingPolls = 3;
    IRKMusicTheme * pTheme                      = Theme("Town", "explore", "fight");
    m_pModule->PlayTheme(pTheme);
    EXPECT_EQ("<none>", Current());
    EXPECT_EQ("Town", Next());
    // One update makes the theme current, even though its explore stream is still loading.
    Frame();
    EXPECT_EQ("Town", Current());
    Frame();
    Frame();
    EXPECT_EQ(1, GroupChannels()) << "the fight stream was ready, the explore stream still loads";
    Frame();
    EXPECT_EQ(2, GroupChannels());
    // Both channels play, but just the explore level is heard: the fight track runs along silently
    // until the situation calls for it.
    EXPECT_NEAR(g_fExploreLevel, Level(), 1e-3);
    // Repeats of the playing theme change nothing.
    for (int i = 0; i < 50; ++i)
    {
        m_pModule->PlayTheme(pTheme);
        Frame();
    }
    // Fifty repeats opened no further stream, so PlayTheme may be called every frame with the same
    // theme.
    EXPECT_EQ(1, m_Device.m_mapStreamsMade["explore"]);
    EXPECT_EQ(1, m_Device.m_mapStreamsMade["fight"]);
    EXPECT_EQ(1, CountLines("BeginTheme Town"));
}

TEST_F(MusicSequencer, CrossfadeFollowsTheSituation)
{
    m_pModule->PlayTheme(Theme("Town", "explore", "fight"));
    Frames(50);
    ASSERT_EQ(2, GroupChannels());
    // The change-over lies at 0.5, which already counts as fight, while 0.49 is still explore.
    // Values beyond 0 and 1 act like the nearer end, and a value that is no number acts like
    // explore.
    struct
    {
        float fSituation;
        float fLevel; // once the crossfade window has passed
    } const arrCases[] = {
        {1.0f, g_fFightLevel},
        {0.49f, g_fExploreLevel},
        {0.5f, g_fFightLevel},
        {0.0f, g_fExploreLevel},
        {7.0f, g_fFightLevel},
        {-3.0f, g_fExploreLevel},
        {std::numeric_limits<float>::quiet_NaN(), g_fExploreLevel},
    };
    for (auto const & Case : arrCases)
    {
        m_pModule->SetSituation(Case.fSituation);
        // Longer than the fade, so the level is steady when it is measured.
        Frames(1100);
        EXPECT_NEAR(Case.fLevel, Level(), 1e-3) << Case.fSituation;
    }
    // Half way through the window both tracks sound at half volume.
    m_pModule->SetSituation(1.0f);
    // The last case left the explore track sounding, so this fade starts from there. After 500 ms
    // the expected level is 0.5 * (0.1 + 0.4) = 0.25; the tolerance is wider because the level is
    // still moving.
    Frames(500);
    EXPECT_NEAR(0.5f * (g_fExploreLevel + g_fFightLevel), Level(), 0.02f);
}

TEST_F(MusicSequencer, ThemeChangeWaitsForTheNextLink)
{
    IRKMusicTheme * pTown  = Theme("Town", "explore", "fight");
    IRKMusicTheme * pField = Theme("Field", "calm", "fight");
    m_pModule->PlayTheme(pTown);
    Frames(100);
    ASSERT_EQ("Town", Current());
    m_pModule->PlayTheme(pField);
    EXPECT_EQ("Town", Current());
    EXPECT_EQ("Field", Next());
    Frames(250); // the explore sound is near 350 ms, its next link at 400
    EXPECT_EQ("Town", Current());
    // Now at about 450 ms and so past the link at 400.
    Frames(100);
    EXPECT_EQ("Field", Current());
    // With no change pending, the next theme is the current one.
    EXPECT_EQ("Field", Next());
    EXPECT_EQ(1, CountLines("Link Town -> Field"));

    // "calm" has no links: the change back waits for its loop turn.
    m_pModule->PlayTheme(pTown);
    // "calm" began near 400 ms and has played for about 850 ms now, still inside its 1000 ms loop.
    // The next 300 ms carry it past the turn.
    Frames(800);
    EXPECT_EQ("Field", Current());
    Frames(300);
    EXPECT_EQ("Town", Current());
}

TEST_F(MusicSequencer, TransitionOverlayPlaysOnceBeforeTheNewTheme)
{
    // Does not loop, so it comes to an end after 200 ms and the new theme can follow.
    AddClip("sting", g_fStingLevel, 200, {}, FMOD_OPENMEMORY | FMOD_LOOP_OFF | FMOD_2D);
    IRKMusicTheme * pTown  = Theme("Town", "explore", "fight");
    IRKMusicTheme * pField = Theme("Field", "calm", "fight");
    // A transition without a name does not count.
    IRKMusicTransition * pUnnamed = m_pModule->GetTransition("");
    pUnnamed->Release();
    IRKMusicTransition * pTransition = m_pModule->GetTransition("Into the field");
    IRKMusicTrack *      pSting      = m_pModule->GetTrack("Into the field [O]");
    pSting->SetSound("sting");
    pTransition->SetOverlayTrack(pSting);
    pSting->Release();
    pTransition->Release();
    // The theme refers to its transition by number, and 1 reaches "Into the field", as the sound
    // checked below shows.
    pField->SetTransition(1);

    m_pModule->PlayTheme(pTown);
    Frames(100);
    m_pModule->PlayTheme(pField);
    Frames(400); // past the link at 400 ms, into the overlay
    // While the overlay plays there is no current theme; the coming one shows up just as the next.
    EXPECT_EQ("<none>", Current());
    EXPECT_EQ("Field", Next());
    EXPECT_EQ(1, GroupChannels()) << "only the overlay sounds";
    EXPECT_NEAR(g_fStingLevel, Level(), 1e-3);
    // The overlay began near 400 ms and lasts 200 ms, so at 800 ms it is over and the new theme's
    // two tracks play.
    Frames(300);
    EXPECT_EQ("Field", Current());
    EXPECT_EQ(2, GroupChannels());
    // Long enough for "calm" to loop twice, which shows that the overlay does not return with the
    // loop.
    Frames(2000);
    EXPECT_EQ(1, CountLines("Overlay sting"));
    EXPECT_EQ(1, m_Device.m_mapStreamsMade["sting"]);
    EXPECT_NEAR(g_fExploreLevel, Level(), 1e-3);
}

TEST_F(MusicSequencer, NullThemeEndsTheMusicAtTheLink)
{
    m_pModule->PlayTheme(Theme("Town", "explore", "fight"));
    Frames(100);
    m_pModule->PlayTheme(nullptr);
    // A null theme is a real request for silence: the next theme is none at once, while the old
    // one plays on.
    EXPECT_EQ("<none>", Next());
    // At 300 ms the link at 400 is still ahead, so both channels are in use. The following 200 ms
    // pass it.
    Frames(200);
    EXPECT_EQ(2, GroupChannels());
    Frames(200);
    EXPECT_EQ("<none>", Current());
    EXPECT_EQ(0, GroupChannels());
}

TEST_F(MusicSequencer, StopEndsPlaybackAtOnce)
{
    m_pModule->PlayTheme(Theme("Town", "explore", "fight"));
    Frames(100);
    ASSERT_EQ(2, GroupChannels());
    m_pModule->Stop();
    EXPECT_EQ(0, GroupChannels());
    EXPECT_EQ("<none>", Current());
    EXPECT_EQ("<none>", Next());
    // Further updates must not bring the stopped theme back.
    Frames(100);
    EXPECT_EQ(0, GroupChannels());
    EXPECT_NEAR(0.0f, Level(), 1e-6);
}

TEST_F(MusicSequencer, MissingSoundsPlayNothing)
{
    // The two ways to have no sound: a name the device does not know, which gives an unavailable
    // stream, and an empty name, for which the device refuses to make one.
    m_pModule->PlayTheme(Theme("Silent", "no such sound", ""));
    Frames(100);
    EXPECT_EQ("Silent", Current());
    EXPECT_EQ(0, GroupChannels());
    // Asked for once in ten frames, so a missing sound is not tried again with each update.
    EXPECT_EQ(1, m_Device.m_mapStreamsMade["no such sound"]);
    // Changing from a silent theme needs no link.
    m_pModule->PlayTheme(Theme("Town", "explore", "fight"));
    Frame();
    EXPECT_EQ("Town", Current());
}

TEST_F(MusicSequencer, ChangedTrackSoundRestartsThePlayingTheme)
{
    IRKMusicTheme * pTown = Theme("Town", "explore", "fight");
    m_pModule->PlayTheme(pTown);
    Frames(100);
    IRKMusicTrack * pTrack = pTown->GetTrack(0);
    pTrack->SetSound("calm");
    pTrack->Release();
    // The new sound name is set on the track, and this call tells the playing theme to take it up.
    pTown->UpdateTracks();
    Frame();
    EXPECT_EQ(1, m_Device.m_mapStreamsMade["calm"]);
    // Two and not three: the channel of the old explore sound was given up when "calm" started.
    EXPECT_EQ(2, GroupChannels());
}

TEST_F(MusicSequencer, RenamedObjectsAreFoundUnderTheirNewNames)
{
    IRKMusicTheme * pFirst = m_pModule->GetTheme("Location [D]");
    // Renaming has to move the entry in the module, since the next lookup goes by the new name.
    pFirst->SetName("Town [D]");
    IRKMusicTheme * pFound = m_pModule->GetTheme("Town [D]");
    EXPECT_EQ(pFirst, pFound);
    // The old name is free again: a new theme.
    IRKMusicTheme * pSecond = m_pModule->GetTheme("Location [D]");
    EXPECT_NE(pFirst, pSecond);
    // Renamed onto a taken name, the first holder keeps it.
    pSecond->SetName("Town [D]");
    // Two themes now carry this name, and the lookup keeps answering with the one that had it
    // first.
    IRKMusicTheme * pAgain = m_pModule->GetTheme("Town [D]");
    EXPECT_EQ(pFirst, pAgain);

    IRKMusicTrack * pTrack = m_pModule->GetTrack("Location [D] [E]");
    pTrack->SetName("Town [D] [E]");
    IRKMusicTrack * pTrackFound = m_pModule->GetTrack("Town [D] [E]");
    EXPECT_EQ(pTrack, pTrackFound);
    // The same theme appears here three times, as pFirst, pFound and pAgain, because each lookup
    // handed out its own reference.
    for (IRKUnknown * p : std::initializer_list<IRKUnknown *>{pFirst, pFound, pSecond, pAgain, pTrack, pTrackFound})
        p->Release();
}

TEST_F(MusicSequencer, ObjectsHeldPastTheModuleStayUsable)
{
    IRKMusicTheme * pTheme = m_pModule->GetTheme("Town [D]");
    IRKMusicTrack * pTrack = m_pModule->GetTrack("Town [D] [E]");
    m_pModule->Release();
    // Set to null so that TearDown does not release the module a second time.
    m_pModule = nullptr;
    pTheme->SetName("Harbour [D]");
    pTrack->SetName("Harbour [D] [E]");
    EXPECT_STREQ("Harbour [D]", pTheme->GetName().GetText());
    // A count of 0 shows that the module gave up its own reference when it went, and that the test
    // held the last one.
    EXPECT_EQ(0u, pTheme->Release());
    EXPECT_EQ(0u, pTrack->Release());
}
