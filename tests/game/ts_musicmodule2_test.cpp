// The music module with the sequencer, the device over the engine's audio
// and a library of raw music documents: requests and the script lock, the
// location look-up, the situation fade, the documents' themes and tracks,
// and a game without a sequencer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_statistic.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/music/ts_musicdevice2.h"
#include "game/music/ts_musiclocation2.h"
#include "game/music/ts_musicmodule2.h"
#include "game/music/ts_musictransition2.h"
#include "platform/music/ts_rkmusic.h"
#include "platform/music/ts_rkmusiccontrol.h"
#include "ts_gametesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The module made by the test (not by the start-up), started over the
    // game's audio once the raw documents are in place.
    class CMusicModuleUnderTest : public gCMusicModule2
    {
    public:
        using gCMusicModule2::Attach;
        using gCMusicModule2::UpdateOverlay;
        using gCMusicModule2::UpdateSituation;
    };

    // Builds a location document with free day tracks and fixed night tracks. It carries no title:
    // the location is named after its file, so the same text can serve for several locations.
    std::string MusicLocationXml(char const * a_pcExplore, char const * a_pcFight, int a_iTransition = 0)
    {
        return std::string("<Location ClassName=\"gCMusicLocation2\" DayExploreTrack=\"") + a_pcExplore +
               "\" DayFightTrack=\"" + a_pcFight + "\" DayTransition=\"" + std::to_string(a_iTransition) +
               "\" NightExploreTrack=\"night_explore\" NightFightTrack=\"night_fight\" NightTransition=\"0\"/>\n";
    }

    class MusicModule : public ::testing::Test
    {
    protected:
        // Declared before m_pMusic so that it is destroyed after it; the module works on the audio
        // and file system that the sandbox starts.
        CGameSandbox                           m_Game;
        std::unique_ptr<CMusicModuleUnderTest> m_pMusic;

        void SetUp() override
        {
            RKMusicTest_SetNoMusic(false);
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            // These folders are made on disk, while the loop below makes matching directories in
            // the virtual file system, parents before children, so that StartMusic has a place to
            // mount.
            m_Game.Files().MakeFolder("data/raw/library/music");
            m_Game.Files().MakeFolder("data/compiled/library");
            CFXVirtualFileSystem & Files = CFXVirtualFileSystem::GetInstance();
            for (char const * pcFolder : {"#K4:/data/raw", "#K4:/data/raw/library", "#K4:/data/raw/library/music"})
                Files.CreateDirectoryA(bCString(pcFolder));
        }
        void TearDown() override
        {
            // The module goes first, while the game it runs on is still up.
            m_pMusic.reset();
            RKMusicTest_SetNoMusic(false);
        }
        // Writes to disk only. The module reads its library during Initialize, so a document has
        // to be written before StartMusic to be found.
        void WriteRaw(std::string const & a_strFile, std::string const & a_strText)
        {
            m_Game.Files().Write("data/raw/library/music/" + a_strFile, a_strText);
        }
        // Mounts the raw folder, makes the module and starts it as its
        // initialisation does.
        void StartMusic()
        {
            ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
                bCString("#K4:/data/raw/library/music"), m_Game.Files().PathText("data/raw/library/music"),
                RK_MOUNT_NO_WATCH));
            m_pMusic = std::make_unique<CMusicModuleUnderTest>();
            // Constructing the module makes it the current instance, which the static GetInstance
            // and GetSystem calls depend on.
            ASSERT_EQ(gCMusicModule2::GetInstance(), m_pMusic.get());
            ASSERT_EQ(m_pMusic->Initialize(), bEResult_Ok);
            ASSERT_NE(m_pMusic->GetDevice(), nullptr);
        }
        static std::string Name(IRKMusicTheme * a_pTheme)
        {
            return a_pTheme ? a_pTheme->GetName().GetText() : "<none>";
        }
        // What the sequencer was last asked to play.
        static std::string LastPlayed()
        {
            auto const Log = RKMusicTest_GetLog();
            for (auto It = Log.rbegin(); It != Log.rend(); ++It)
                if (It->rfind("PlayTheme ", 0) == 0)
                    return It->substr(10);
            return "<never>";
        }
    };
} // namespace

TEST_F(MusicModule, InitialisationLoadsTheLibraryAndReadsTheFadeSpeed)
{
    WriteRaw("Town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    WriteRaw("Sting.xmtra", "<Transition ClassName=\"gCMusicTransition2\" OverlayTrack=\"sting\"/>\n");
    WriteRaw("Fanfare.xmtra", "<Transition ClassName=\"gCMusicTransition2\" OverlayTrack=\"fanfare\"/>\n");
    StartMusic();
    EXPECT_TRUE(m_pMusic->IsAutoUpdateEnabled());
    EXPECT_FALSE(m_pMusic->IsLocked());
    // Nothing was configured, so this is the default speed.
    EXPECT_EQ(0.5f, m_pMusic->GetSituationFadeSpeed());
    TSF32 fStored = 0.0f;
    // The fallback passed here is 9.0, so reading 0.5 proves that initialisation wrote its default
    // into the configuration and did not just use it.
    EXPECT_TRUE(eCConfigAdmin::GetInstance().GetValue<TSF32>(bCString("global:/Engine/Audio/Music/SituationFadeSpeed"),
                                                             fStored, 9.0f));
    EXPECT_EQ(0.5f, fStored);

    gCMusicDevice2 * pDevice = m_pMusic->GetDevice();
    EXPECT_EQ(1, pDevice->GetLocations().GetCount());
    EXPECT_EQ(2, pDevice->GetTransitions().GetCount());
    gCMusicLocation2 * pTown = pDevice->FindLocation(bCString("Town"));
    ASSERT_NE(pTown, nullptr);
    // Theme names are the file title with a mark: index 0 is the day theme [D] and index 1 the
    // night theme [N]. Any index beyond these two gives null.
    EXPECT_EQ(Name(pTown->GetTheme(0)), "Town [D]");
    EXPECT_EQ(Name(pTown->GetTheme(1)), "Town [N]");
    EXPECT_EQ(pTown->GetTheme(2), nullptr);
    EXPECT_STREQ(pTown->GetDayExploreTrack().GetText(), "town_explore");
    EXPECT_STREQ(pTown->GetDayFightTrack().GetText(), "town_fight");
    EXPECT_STREQ(pTown->GetNightFightTrack().GetText(), "night_fight");
    // Track 1 of a theme is the fight track, marked [F], and track 0 the explore track, marked
    // [E]. The track comes with a reference that the test releases, whereas the themes from
    // GetTheme are used without a release.
    IRKMusicTrack * pTrack = pTown->GetTheme(0)->GetTrack(1);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_STREQ(pTrack->GetName().GetText(), "Town [D] [F]");
    pTrack->Release();

    // The file is called Sting.xmtra; the look-up ignores case, as the search for FANFARE below
    // shows from the other side.
    gCMusicTransition2 * pSting = pDevice->GetTransitions().FindDoc(bCString("sting"));
    ASSERT_NE(pSting, nullptr);
    EXPECT_STREQ(pSting->GetOverlayTrack().GetText(), "sting");
    IRKMusicTrack * pOverlay = pSting->GetTransition()->GetOverlayTrack();
    ASSERT_NE(pOverlay, nullptr);
    EXPECT_STREQ(pOverlay->GetName().GetText(), "Sting [O]");
    pOverlay->Release();
    // Each transition has its own overlay, though both were read before
    // their titles were known.
    gCMusicTransition2 * pFanfare = pDevice->GetTransitions().FindDoc(bCString("FANFARE"));
    ASSERT_NE(pFanfare, nullptr);
    EXPECT_NE(pFanfare->GetTransition(), pSting->GetTransition());
    EXPECT_STREQ(pFanfare->GetOverlayTrack().GetText(), "fanfare");
    EXPECT_STREQ(pSting->GetOverlayTrack().GetText(), "sting");
    // Renaming a transition leaves its sequencer objects alone.
    IRKMusicTransition * pBefore = pSting->GetTransition();
    pSting->SetTransitionName(bCString("Renamed"));
    EXPECT_EQ(pBefore, pSting->GetTransition());
}

TEST_F(MusicModule, FadeSpeedFromTheConfiguration)
{
    // Zero is a valid speed and is kept. A negative value or one that is not a number falls back
    // to the default of 0.5.
    struct
    {
        char const * pcStored;
        TSF32        fSpeed;
    } const arrCases[] = {{"2.0", 2.0f}, {"0", 0.0f}, {"-1.0", 0.5f}, {"nan", 0.5f}};
    for (auto const & Case : arrCases)
    {
        // The value has to be stored before StartMusic, since the speed is read during
        // initialisation. The layer is an argument here, so the path lacks the "global:" prefix
        // used when reading it back.
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue<bCString>(
            eECfgLayer_Global, bCString("/Engine/Audio/Music/SituationFadeSpeed"), bCString(Case.pcStored)));
        StartMusic();
        EXPECT_EQ(Case.fSpeed, m_pMusic->GetSituationFadeSpeed()) << Case.pcStored;
        // Ends this module before the next round. Otherwise make_unique would build the new module
        // while the old one still existed, and the old one would be destroyed after it.
        m_pMusic.reset();
    }
}

TEST_F(MusicModule, RequestFindsTheLocationInAnyCaseAndTheLockBlocksOnlyRequest)
{
    WriteRaw("town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    WriteRaw("Field.xmloc", MusicLocationXml("field_explore", "field_fight"));
    StartMusic();
    // The file is town.xmloc and the request says TOWN. GetLocationName keeps the spelling of the
    // request, while the document's title and the theme name keep that of the file.
    m_pMusic->Request(bCString("TOWN"), gEMusicLocationTheme_Night, 0.25f);
    ASSERT_NE(m_pMusic->GetLocation(), nullptr);
    EXPECT_STREQ(m_pMusic->GetLocation()->GetFileTitleA().GetText(), "town");
    EXPECT_STREQ(m_pMusic->GetLocationName().GetText(), "TOWN");
    EXPECT_EQ(m_pMusic->GetDayTime(), gEMusicLocationTheme_Night);
    EXPECT_EQ(m_pMusic->GetRequestedSituation(), 0.25f);
    EXPECT_EQ(LastPlayed(), "town [N]");

    // An unknown name keeps the location but takes day time and situation.
    m_pMusic->Request(bCString("Nowhere"), gEMusicLocationTheme_Day, 0.5f);
    EXPECT_STREQ(m_pMusic->GetLocationName().GetText(), "TOWN");
    EXPECT_EQ(m_pMusic->GetDayTime(), gEMusicLocationTheme_Day);
    EXPECT_EQ(LastPlayed(), "town [D]");

    // From here on Request is dropped as a whole: the location, the day time and the situation of
    // 0.5 all stay as the previous call left them.
    m_pMusic->Lock(true);
    m_pMusic->Request(bCString("field"), gEMusicLocationTheme_Night, 1.0f);
    EXPECT_STREQ(m_pMusic->GetLocationName().GetText(), "TOWN");
    EXPECT_EQ(m_pMusic->GetDayTime(), gEMusicLocationTheme_Day);
    EXPECT_EQ(m_pMusic->GetRequestedSituation(), 0.5f);
    // The single requests pass the lock.
    m_pMusic->RequestLocation(bCString("FIELD"));
    // The day time is still Day, because the locked Request for Night was dropped, so the day
    // theme of Field is played.
    EXPECT_EQ(LastPlayed(), "Field [D]");
    // The value 5 is neither Day nor Night. It is accepted, finds no theme, and the sequencer is
    // asked to play null.
    m_pMusic->RequestDayTime(static_cast<gEMusicLocationTheme>(5));
    EXPECT_EQ(LastPlayed(), "<none>") << "another day time plays no theme";
    // As with Request, an unknown name leaves the current location in place.
    m_pMusic->RequestLocation(bCString("Nowhere"));
    EXPECT_STREQ(m_pMusic->GetLocationName().GetText(), "FIELD");

    // Requests are clamped to the range 0 to 1: 1.7 becomes 1, -0.3 becomes 0 and 0.4 passes
    // unchanged. Infinity clamps to 1, and a value that is not a number counts as 0.
    struct
    {
        TSF32 fAsked;
        TSF32 fRequested;
    } const arrCases[] = {{1.7f, 1.0f},
                          {-0.3f, 0.0f},
                          {0.4f, 0.4f},
                          {std::numeric_limits<TSF32>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<TSF32>::infinity(), 1.0f}};
    for (auto const & Case : arrCases)
    {
        m_pMusic->RequestSituation(Case.fAsked);
        EXPECT_EQ(Case.fRequested, m_pMusic->GetRequestedSituation()) << Case.fAsked;
    }

    // Halt leaves the module locked against Request and with its automatic update off.
    m_pMusic->Halt();
    EXPECT_TRUE(m_pMusic->IsLocked());
    EXPECT_FALSE(m_pMusic->IsAutoUpdateEnabled());
}

TEST_F(MusicModule, LocationsKeepThemesOfTheirOwnAndEmptyTitlesBuildUnderLocation)
{
    WriteRaw("Town.xmloc", MusicLocationXml("first", "first"));
    StartMusic();
    ASSERT_EQ(1, m_pMusic->GetDevice()->GetLocations().GetCount());
    gCMusicLocation2 * pTown = m_pMusic->GetDevice()->FindLocation(bCString("town"));
    ASSERT_NE(pTown, nullptr);
    // Each location has themes of its own, though all are built under a
    // provisional name first.
    WriteRaw("Field.xmloc", MusicLocationXml("field_explore", "field_fight"));
    // The library is read once, at initialisation, so the added Field document needs a new module.
    // The old one is shut down and destroyed before StartMusic makes its successor.
    m_pMusic->Shutdown();
    m_pMusic.reset();
    StartMusic();
    gCMusicLocation2 * pField = m_pMusic->GetDevice()->FindLocation(bCString("field"));
    // The earlier pointer came from the device of the module that is now gone, so it is looked up
    // again.
    pTown                     = m_pMusic->GetDevice()->FindLocation(bCString("town"));
    ASSERT_NE(pField, nullptr);
    ASSERT_NE(pTown, nullptr);
    // Both themes were first built under the same provisional name. Sharing one by that name would
    // let the document read last overwrite the tracks of the other.
    EXPECT_NE(pField->GetTheme(0), pTown->GetTheme(0));
    EXPECT_STREQ(pField->GetDayExploreTrack().GetText(), "field_explore");

    // A location without a title: its themes are named "Location ...", and
    // renaming it to an empty title keeps them.
    gCMusicLocation2 Untitled;
    bCXMLParserNode  Node;
    // The node holds no track attributes at all, and reading it must still succeed and build both
    // themes.
    Node.SetTag(bCString("Location"));
    Node.SetAttribute(bCString("ClassName"), bCString("gCMusicLocation2"));
    ASSERT_TRUE(Untitled.Deserialize(&Node));
    EXPECT_EQ(Name(Untitled.GetTheme(0)), "Location [D]");
    EXPECT_EQ(Name(Untitled.GetTheme(1)), "Location [N]");
    // This track is held across the renaming below, to show that the existing object gets the new
    // name and is not replaced by another.
    IRKMusicTrack * pTrack = Untitled.GetTheme(1)->GetTrack(0);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_STREQ(pTrack->GetName().GetText(), "Location [N] [E]");
    Untitled.SetFileTitleA(bCString(""));
    EXPECT_EQ(Name(Untitled.GetTheme(0)), "Location [D]");
    // A title that is not empty renames the themes and their tracks together, in place: "Location
    // [N] [E]" becomes "Harbour [N] [E]".
    Untitled.SetFileTitleA(bCString("Harbour"));
    EXPECT_EQ(Name(Untitled.GetTheme(0)), "Harbour [D]");
    EXPECT_STREQ(pTrack->GetName().GetText(), "Harbour [N] [E]");
    pTrack->Release();

    // A node of another tag is refused.
    Node.SetTag(bCString("Transition"));
    EXPECT_FALSE(Untitled.Deserialize(&Node));
    gCMusicTransition2 Transition;
    Node.SetTag(bCString("Location"));
    EXPECT_FALSE(Transition.Deserialize(&Node));
    // A null node is refused like a wrong tag.
    EXPECT_FALSE(Transition.Deserialize(nullptr));
}

TEST_F(MusicModule, SituationFadesAtItsSpeedAndSwingsAroundAnUnreachedRequest)
{
    WriteRaw("Town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    StartMusic();
    m_pMusic->RequestSituation(1.0f);
    // Two seconds at 0.5 per second in frames of 1/60 s.
    int iFrames = 0;
    // The limit of 1000 frames keeps a fade that never arrives from hanging the test; the frame
    // count below then fails.
    while (m_pMusic->GetCurrentSituation() < 1.0f && iFrames < 1000)
    {
        m_pMusic->UpdateSituation(1.0f / 60.0f);
        ++iFrames;
    }
    // A way of 1.0 at 0.5 per second takes 2 seconds, which is 120 frames. One frame of tolerance
    // covers the rounding of 1/60 as a float.
    EXPECT_NEAR(iFrames, 120, 1);
    EXPECT_EQ(m_pMusic->GetCurrentSituation(), 1.0f);

    // Fading back to 0 gives the next climb a known start. The ends of the range are reached
    // exactly, so this loop can compare with 0.
    m_pMusic->RequestSituation(0.0f);
    while (m_pMusic->GetCurrentSituation() > 0.0f)
        m_pMusic->UpdateSituation(1.0f / 60.0f);
    m_pMusic->RequestSituation(0.3f);
    std::vector<TSF32> arrValues;
    // The climb to 0.3 takes about 36 steps of 0.00833, so the later part of the 200 values shows
    // the settled swing.
    for (int i = 0; i < 200; ++i)
    {
        m_pMusic->UpdateSituation(1.0f / 60.0f);
        arrValues.push_back(m_pMusic->GetCurrentSituation());
    }
    TSF32 const fStep = 0.5f / 60.0f;
    // At the end it swings between two values less than a step apart, one
    // on each side of the request.
    TSF32 const fA = arrValues[198], fB = arrValues[199];
    EXPECT_NE(fA, fB);
    // The factor 1.001 allows for float rounding in the summed steps.
    EXPECT_LT(std::fabs(fA - fB), fStep * 1.001f);
    EXPECT_LT(std::min(fA, fB), 0.3f);
    EXPECT_GT(std::max(fA, fB), 0.3f);
    // Equal values two frames apart show a steady swing between two levels and not a slow drift.
    EXPECT_EQ(arrValues[197], fB);
    // The sequencer hears every step.
    char acLine[48];
    std::snprintf(acLine, sizeof acLine, "SetSituation %.2f", static_cast<double>(fB));
    // The last log entry must belong to the last update, with the situation the module held after
    // it, written to two decimals.
    EXPECT_EQ(RKMusicTest_GetLog().back(), acLine);
}

TEST_F(MusicModule, WithoutSequencerNothingIsMadeAndNothingFails)
{
    WriteRaw("Town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    // Has to be set before the module is made and initialised, because that is when the sequencer
    // is looked for.
    RKMusicTest_SetNoMusic(true);
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/raw/library/music"), m_Game.Files().PathText("data/raw/library/music"), RK_MOUNT_NO_WATCH));
    // StartMusic is not used here, since it demands a device and this test expects none.
    m_pMusic = std::make_unique<CMusicModuleUnderTest>();
    // A missing sequencer is no error: initialisation still succeeds, so a game without music can
    // start.
    ASSERT_EQ(m_pMusic->Initialize(), bEResult_Ok);
    EXPECT_EQ(m_pMusic->GetDevice(), nullptr);
    EXPECT_EQ(gCMusicModule2::GetSystem(), nullptr);
    EXPECT_FALSE(m_pMusic->IsAutoUpdateEnabled());
    // The values differ from the defaults, so the checks below can tell an ignored request from an
    // accepted one.
    m_pMusic->Request(bCString("Town"), gEMusicLocationTheme_Night, 1.0f);
    EXPECT_EQ(m_pMusic->GetRequestedSituation(), 0.0f) << "Request is ignored without device";
    EXPECT_EQ(m_pMusic->GetDayTime(), gEMusicLocationTheme_Day);
    // The single requests, Process and Stop must also cope with the missing device. No location
    // may result from them.
    m_pMusic->RequestLocation(bCString("Town"));
    m_pMusic->RequestSituation(1.0f);
    m_pMusic->Process();
    m_pMusic->Stop();
    EXPECT_EQ(m_pMusic->GetLocation(), nullptr);
    EXPECT_EQ(m_pMusic->Shutdown(), bEResult_Ok);

    // A document read without sequencer holds nothing: empty names and 0.
    gCMusicLocation2 * pLocation =
        gCMusicLocation2::LoadRawLocation(bCString("#K4:/data/raw/library/music/Town.xmloc"));
    ASSERT_NE(pLocation, nullptr);
    // The file does name its tracks, but the document keeps those names in the sequencer's
    // objects. With no themes made, the getters answer with an empty text and 0.
    EXPECT_EQ(pLocation->GetTheme(0), nullptr);
    EXPECT_STREQ(pLocation->GetDayExploreTrack().GetText(), "");
    EXPECT_EQ(pLocation->GetDayTransition(), 0);
    // There is no track to take the name, and the call must simply do nothing.
    pLocation->SetDayExploreTrack(bCString("ignored"));
    // The loaded document was handed over with a reference, which the test gives back.
    pLocation->ReleaseReference();
    EXPECT_EQ(gCMusicTransition2::LoadRawTransition(bCString("#K4:/data/raw/library/music/Town.xmloc")), nullptr)
        << "a location is no transition";
}

TEST_F(MusicModule, OverlayFadesInAndOutAgainstTheMusicGroup)
{
    // A compiled sound of 300 ms, loaded at once.
    eCResourceModule2::GetInstance()->SetImmediateMode(true);
    {
        eCSoundResource2 Resource;
        eCResource2TestAccess::SetName(Resource, "credits_theme");
        Resource.AccessFlags()        = 1;
        // 48 samples per millisecond make 14400 samples for the 300 ms.
        auto const              Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * 300u, 0.5f));
        eCResourceOutputStream2 Data;
        Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/credits_theme._xsnd"), "",
                                                SRKFileTime{}, Data));
        ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
            bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
    }
    StartMusic();
    eCAudioChannelGroup * pMusic   = eCAudioModule::GetInstance()->GetChannelGroup(eEAudioChannelGroup_Music);
    eCAudioChannelGroup * pCredits = eCAudioModule::GetInstance()->GetChannelGroup(eEAudioChannelGroup_Credits);
    ASSERT_NE(pMusic, nullptr);
    ASSERT_NE(pCredits, nullptr);
    auto const Volume = [](eCAudioChannelGroup * a_pGroup)
    {
        // Starts at -1, which is no volume, so a call that writes nothing shows up in the
        // comparisons.
        TSF32 fVolume = -1.0f;
        a_pGroup->GetVolume(fVolume);
        return fVolume;
    };
    auto const Playing = [&]
    {
        // The -1 serves the same purpose: a failed count cannot pass for "no channels".
        int n = -1;
        pCredits->GetHandle()->getNumChannels(&n);
        return n;
    };
    // Taken before any overlay starts, as the volume that must return unchanged once the overlay
    // has ended.
    TSF32 const fSaved = Volume(pMusic);

    // An unknown sound starts nothing, so the known one can start straight after it.
    m_pMusic->StartOverlay(bCString("no such sound"));
    EXPECT_FALSE(m_pMusic->IsOverlayPlaying());
    m_pMusic->StartOverlay(bCString("credits_theme"));
    ASSERT_TRUE(m_pMusic->IsOverlayPlaying());
    EXPECT_EQ(m_pMusic->GetOverlayLevel(), 0.0f);

    // The faded music group keeps a small rest of 1/255, about 0.0039. Its volume is (1 - level)
    // times the saved volume plus this rest, computed in double from the float value.
    double const dTrace = static_cast<double>(1.0f / 255.0f);
    m_pMusic->UpdateOverlay(0.5f);
    EXPECT_EQ(m_pMusic->GetOverlayLevel(), 0.5f);
    // At level 0.5 the music has half its saved volume plus the rest, and the credits group takes
    // the level itself as its volume.
    EXPECT_FLOAT_EQ(Volume(pMusic), static_cast<TSF32>(0.5 * fSaved + dTrace));
    EXPECT_EQ(Volume(pCredits), 0.5f);
    EXPECT_EQ(Playing(), 1);
    // A second start while one runs changes nothing.
    m_pMusic->StartOverlay(bCString("credits_theme"));
    EXPECT_EQ(m_pMusic->GetOverlayLevel(), 0.5f);
    // 0.5 plus 0.7 would be 1.2, so the level stops at 1.0. The music group then holds nothing but
    // the rest of 1/255.
    m_pMusic->UpdateOverlay(0.7f);
    EXPECT_EQ(m_pMusic->GetOverlayLevel(), 1.0f);
    EXPECT_FLOAT_EQ(Volume(pMusic), static_cast<TSF32>(dTrace));
    EXPECT_EQ(Playing(), 1) << "one channel, looped";

    // StopOverlay only turns the fade around. The overlay keeps playing until the updates have
    // brought the level down to 0.
    m_pMusic->StopOverlay();
    m_pMusic->UpdateOverlay(0.5f);
    EXPECT_TRUE(m_pMusic->IsOverlayPlaying());
    // A start during the fade-out neither turns the fade back nor restarts the sound; the next
    // update carries on down to 0.
    m_pMusic->StartOverlay(bCString("credits_theme"));
    EXPECT_EQ(m_pMusic->GetOverlayLevel(), 0.5f) << "nor one while it fades out";
    m_pMusic->UpdateOverlay(0.5f);
    EXPECT_FALSE(m_pMusic->IsOverlayPlaying());
    // The end of the overlay restores the saved volume exactly, without the added 1/255.
    EXPECT_EQ(Volume(pMusic), fSaved);
    EXPECT_EQ(Volume(pCredits), 0.0f);
    EXPECT_EQ(Playing(), 0);
    // The credits group stays silent until the next overlay.
    m_pMusic->UpdateOverlay(0.5f);
    EXPECT_EQ(Volume(pCredits), 0.0f);

    // An overlay running at shut-down ends with it.
    m_pMusic->StartOverlay(bCString("credits_theme"));
    m_pMusic->UpdateOverlay(0.5f);
    EXPECT_EQ(Playing(), 1);
    // No StopOverlay comes first: Shutdown must cut the running overlay at level 0.5, free its
    // channel and give the music group its volume back without further updates.
    EXPECT_EQ(m_pMusic->Shutdown(), bEResult_Ok);
    EXPECT_FALSE(m_pMusic->IsOverlayPlaying());
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Volume(pMusic), fSaved);
    eCResourceModule2::GetInstance()->SetImmediateMode(false);
}

TEST_F(MusicModule, StatisticsShowOptionsModuleAndSequencer)
{
    WriteRaw("Town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    StartMusic();
    m_pMusic->Request(bCString("town"), gEMusicLocationTheme_Day, 0.0f);
    m_pMusic->RequestSituation(0.5f);
    // 30 frames of 1/60 s at 0.5 per second move the situation from 0 to 0.25, halfway to the
    // request. The statistics must show this current value and not the requested 0.5.
    for (int i = 0; i < 30; ++i)
        m_pMusic->UpdateSituation(1.0f / 60.0f);
    m_pMusic->GetSequencer()->Update(); // the theme starts
    eCStatistic * pStatistic = m_pMusic->CreateStatistics();
    ASSERT_NE(pStatistic, nullptr);
    auto * pText = dynamic_cast<eCStatisticText *>(pStatistic);
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(pText->GetTitle().GetText(), "Music");
    // The lines are made by Update, which has to run before they are read and again after a change
    // in the module.
    pText->Update();
    // The indent marks the depth: 0 for sections, 20 for entries and sequencer headings, 40 for
    // the details below those. Section titles and the blank lines between them have a colour of
    // their own, as do the sequencer headings.
    struct
    {
        char const * pcText;
        TSU32        u32Color;
        TSI32        iIndent;
    } const arrLines[] = {
        {"Options:", 0xFFFFFF00, 0},
        {"Script-Lock: off", 0xFFFFFFFF, 20},
        {"Auto-Update: on", 0xFFFFFFFF, 20},
        {"", 0xFFFFFF00, 0},
        {"Module:", 0xFFFFFF00, 0},
        {"Location: Town", 0xFFFFFFFF, 20},
        {"DayTime: Day", 0xFFFFFFFF, 20},
        {"Situation: danger [0.25]", 0xFFFFFFFF, 20},
        {"", 0xFFFFFF00, 0},
        {"Sequencer:", 0xFFFFFF00, 0},
        {"Timing: ", 0xFFFF2222, 20},
        {"Global Time: 00:00:00.000", 0xFFFFFFFF, 40},
        {"Threshold: 1.00 seconds", 0xFFFFFFFF, 40},
        {"Current Theme: Town [D]", 0xFFFF2222, 20},
        {"Explore Track: Town [D] [E] [town_explore]", 0xFFFFFFFF, 40},
        {"Fight Track: Town [D] [F] [town_fight]", 0xFFFFFFFF, 40},
        {"Next Theme: ---", 0xFFFF2222, 20},
        {"Explore Track: ---", 0xFFFFFFFF, 40},
        {"Fight Track: ---", 0xFFFFFFFF, 40},
    };
    // A fatal check, because the loop below indexes arrLines by the item count and would run past
    // its end if the text had more lines.
    ASSERT_EQ(pText->GetItemCount(), static_cast<TSI32>(std::size(arrLines)));
    for (TSI32 i = 0; i < pText->GetItemCount(); ++i)
    {
        eSStatisticTextItem const & Item = pText->GetItemAt(i);
        EXPECT_STREQ(Item.m_strText.GetText(), arrLines[i].pcText) << i;
        EXPECT_EQ(Item.m_u32Color, arrLines[i].u32Color) << i;
        EXPECT_EQ(Item.m_iIndent, arrLines[i].iIndent) << i;
    }
    // Another day time: "<invalid>"; the situation names at their bounds.
    m_pMusic->RequestDayTime(static_cast<gEMusicLocationTheme>(3));
    pText->Update();
    EXPECT_STREQ(pText->GetItemAt(6).m_strText.GetText(), "DayTime: <invalid>");
    // CreateStatistics hands the object to the caller, who deletes it.
    delete pStatistic;

    m_pMusic->Shutdown();
    EXPECT_EQ(m_pMusic->CreateStatistics(), nullptr) << "nothing without device";
}

TEST_F(MusicModule, RequestedLocationPlaysItsTracksOnTheMusicGroup)
{
    eCResourceModule2::GetInstance()->SetImmediateMode(true);
    // Both day tracks get a sound of their own, since the theme plays explore and fight together.
    // Each has 48000 samples for its 1000 ms.
    for (char const * pcName : {"town_explore", "town_fight"})
    {
        eCSoundResource2 Resource;
        eCResource2TestAccess::SetName(Resource, pcName);
        Resource.AccessFlags()        = 1;
        Resource.AccessDuration()     = 1000;
        auto const              Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * 1000u, 0.25f));
        eCResourceOutputStream2 Data;
        Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/") + pcName + "._xsnd", "",
                                                SRKFileTime{}, Data));
    }
    // One remount after the loop brings in both files, and it comes before the music starts and
    // asks for them.
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
    WriteRaw("Town.xmloc", MusicLocationXml("town_explore", "town_fight"));
    StartMusic();
    FMOD::System * pLibrary = eCAudioModule::GetInstance()->GetSystem()->GetHandle();
    FMOD_System_SetClock(pLibrary, nullptr, nullptr);
    eCAudioChannelGroup * pMusic = eCAudioModule::GetInstance()->GetChannelGroup(eEAudioChannelGroup_Music);
    ASSERT_NE(pMusic, nullptr);
    // Counts the channels of the music group, where the device sends its streams.
    auto const Playing = [&]
    {
        int n = -1;
        pMusic->GetHandle()->getNumChannels(&n);
        return n;
    };
    // A situation of 0 asks for pure exploration, yet the fight track is expected to run too, so
    // that a later change needs no new start.
    m_pMusic->Request(bCString("Town"), gEMusicLocationTheme_Day, 0.0f);
    for (int i = 0; i < 100; ++i)
    {
        // Each round moves the library's time on, lets FMOD update and then runs the module, so
        // that Process sees the channels in their new state.
        ASSERT_EQ(FMODTest_Advance(pLibrary, 16), FMOD_OK);
        ASSERT_EQ(pLibrary->update(), FMOD_OK);
        m_pMusic->Process();
    }
    EXPECT_EQ(Playing(), 2) << "explore and fight side by side";
    IRKMusicTheme * pCurrent = m_pMusic->GetSequencer()->GetCurrentTheme();
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_STREQ(pCurrent->GetName().GetText(), "Town [D]");
    // GetCurrentTheme gave a reference, unlike GetTheme of a location, so it is released here.
    pCurrent->Release();
    // The streams hold their sounds; Stop lets them go at once.
    EXPECT_EQ(eCResource2::GetSound(bCString("town_explore"))->GetLockCount(), 1u);
    m_pMusic->Stop();
    // Neither FMOD nor the module is updated between Stop and these checks, so the channels and
    // the sound's lock must be gone when Stop returns.
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(eCResource2::GetSound(bCString("town_explore"))->GetLockCount(), 0u);
    eCResourceModule2::GetInstance()->SetImmediateMode(false);
}
