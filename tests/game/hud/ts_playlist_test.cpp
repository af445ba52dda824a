// The music play list over the game's audio: compiled sounds played on the
// GUI group; a test ends a track by stopping the list's channel.

#include <gtest/gtest.h>

#include <string>

#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/hud/ts_playlist.h"
#include "tests/game/ts_gametesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Drives a gCPlayList with hand-fed Update times and checks how it moves between stopped,
    // playing and waiting. Play takes the head track off the queue and starts it. The Update that
    // finds the channel stopped goes to waiting, or to stopped when nothing is queued, and a pause
    // longer than the transition starts the next track. The fixture starts the sandbox and writes
    // both compiled sounds before it mounts their directory. The tests stop the channel themselves
    // before the Update that has to notice it, so none depends on a sound running out.
    class PlayList : public ::testing::Test
    {
    protected:
        CGameSandbox m_Game;

        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            eCResourceModule2::GetInstance()->SetImmediateMode(true);
            for (char const * pcName : {"track_one", "track_two"})
                WriteSound(pcName);
            ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
                bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
        }
        // A compiled two-second 2D sound of the name.
        void WriteSound(char const * a_pcName)
        {
            eCSoundResource2 Resource;
            eCResource2TestAccess::SetName(Resource, a_pcName);
            Resource.AccessFlags()        = 1;
            // 48 * 2000 = 96000 samples of the constant 0.25, which at two seconds makes 48000
            // samples a second.
            auto const              Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * 2000u, 0.25f));
            eCResourceOutputStream2 Data;
            Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
            // A failed ASSERT leaves only this helper, so SetUp would still go on to the next
            // sound and the mount.
            ASSERT_TRUE(eCResource2TestAccess::Save(
                Resource, bCString((std::string("#K4:/data/compiled/") + a_pcName + "._xsnd").c_str()), "",
                SRKFileTime{}, Data));
        }
    };
} // namespace

TEST_F(PlayList, TracksFollowEachOtherAfterThePauseAndTheListStopsAfterTheLast)
{
    gCPlayList List;
    List.SetTransition(2.0f);
    List.AddTrack(bCString("track_one"));
    List.AddTrack(bCString("track_two"));
    EXPECT_FALSE(List.IsPlaying());
    ASSERT_TRUE(List.Play());
    EXPECT_EQ(List.GetState(), gEPlayListState_Playing);
    // The play time starts at 0.001 and not at zero; zero is what a stopped list reports at the
    // end of this test.
    EXPECT_EQ(List.GetPlayTime(), 0.001f);
    EXPECT_TRUE(List.AccessChannel().IsPlaying());
    // Two tracks were added and one is left, because the playing track is no longer in the queue.
    ASSERT_EQ(List.GetTracks().GetCount(), 1);
    EXPECT_STREQ(List.GetTracks()[0].GetText(), "track_two");

    List.Update(0.5f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Playing);
    // The first track ends: the list waits with the second queued.
    List.AccessChannel().Stop();
    // This Update only notices the end. Its 0.5 seconds do not count towards the pause, which
    // still reads 0.0 afterwards.
    List.Update(0.5f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Waiting);
    EXPECT_TRUE(List.IsPlaying());
    EXPECT_EQ(List.GetPauseTime(), 0.0f);
    // A pause of exactly the transition is not yet enough.
    List.Update(1.0f);
    List.Update(1.0f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Waiting);
    EXPECT_EQ(List.GetPauseTime(), 2.0f);
    // 2.0 + 0.25 = 2.25 exceeds the transition of 2.0, so the second track leaves the queue and
    // the pause goes back to zero.
    List.Update(0.25f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Playing);
    EXPECT_EQ(List.GetPauseTime(), 0.0f);
    EXPECT_EQ(List.GetTracks().GetCount(), 0);
    EXPECT_TRUE(List.AccessChannel().IsPlaying());

    List.AccessChannel().Stop();
    // With an empty queue the list skips the waiting state, so one Update after the end is enough
    // to stop it.
    List.Update(0.5f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Stopped);
    EXPECT_FALSE(List.IsPlaying());
    EXPECT_EQ(List.GetPlayTime(), 0.0f);
}

TEST_F(PlayList, PlayWhilePlayingChangesNothingAndTheAddedTrackWaitsItsTurn)
{
    gCPlayList List;
    List.AddTrack(bCString("track_one"));
    ASSERT_TRUE(List.Play());
    List.Update(0.25f);
    // Taken after an Update, so a Play that restarted the track would show as a time fallen back
    // to 0.001.
    TSF32 const fTime = List.GetPlayTime();
    List.AddTrack(bCString("track_two"));
    EXPECT_TRUE(List.Play());
    EXPECT_EQ(List.GetPlayTime(), fTime);
    ASSERT_EQ(List.GetTracks().GetCount(), 1);
    // Transition 0: the first update with time after the end starts it.
    List.AccessChannel().Stop();
    // The 0.1 seconds go into noticing the end and leave the pause at 0. The next Update adds 0.0,
    // and 0 > 0 fails; the one after adds 0.01 and passes.
    List.Update(0.1f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Waiting);
    List.Update(0.0f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Waiting) << "the pause must exceed the transition";
    List.Update(0.01f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Playing);
    EXPECT_EQ(List.GetTracks().GetCount(), 0);
}

TEST_F(PlayList, StopInThePauseEmptiesTheQueueAndNothingMorePlays)
{
    gCPlayList List;
    List.SetTransition(1.0f);
    List.AddTrack(bCString("track_one"));
    List.AddTrack(bCString("track_two"));
    ASSERT_TRUE(List.Play());
    List.AccessChannel().Stop();
    List.Update(0.1f);
    ASSERT_EQ(List.GetState(), gEPlayListState_Waiting);
    List.Stop();
    EXPECT_EQ(List.GetTracks().GetCount(), 0);
    EXPECT_FALSE(List.IsPlaying());
    // Five seconds are well past the transition of 1.0, so a track left in the queue would start
    // here.
    List.Update(5.0f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Stopped);
    EXPECT_FALSE(List.AccessChannel().IsPlaying());
}

TEST_F(PlayList, AnUnplayableTrackStaysAtTheHeadAndBlocksUntilStop)
{
    gCPlayList List;
    EXPECT_FALSE(List.Play()) << "an empty stopped list";
    List.AddTrack(bCString("track_one"));
    List.AddTrack(bCString("no_such_track"));
    List.AddTrack(bCString("track_two"));
    ASSERT_TRUE(List.Play());
    List.AccessChannel().Stop();
    List.Update(0.1f);
    // Each of these Updates takes the pause further past the transition, so the list has several
    // chances to start the missing track and stays waiting through all of them.
    for (int i = 0; i < 5; ++i)
        List.Update(1.0f);
    EXPECT_EQ(List.GetState(), gEPlayListState_Waiting);
    // Three tracks were added and Play took one. The failed start removes nothing, so track_two is
    // still behind the missing track and is not tried in its place.
    ASSERT_EQ(List.GetTracks().GetCount(), 2);
    EXPECT_STREQ(List.GetTracks()[0].GetText(), "no_such_track");
    List.Stop();
    EXPECT_EQ(List.GetTracks().GetCount(), 0);
}

TEST_F(PlayList, CopiesTakeStateTimesTransitionAndTracks)
{
    gCPlayList List;
    List.SetTransition(3.0f);
    List.AddTrack(bCString("track_one"));
    List.AddTrack(bCString("track_two"));
    ASSERT_TRUE(List.Play());
    List.Update(0.5f);
    // Copied in the middle of a track, when the play time has moved on from its starting value and
    // one track is still queued.
    gCPlayList Copy(List);
    EXPECT_EQ(Copy.GetState(), gEPlayListState_Playing);
    EXPECT_EQ(Copy.GetPlayTime(), List.GetPlayTime());
    EXPECT_EQ(Copy.GetTransition(), 3.0f);
    ASSERT_EQ(Copy.GetTracks().GetCount(), 1);
    EXPECT_STREQ(Copy.GetTracks()[0].GetText(), "track_two");
    gCPlayList Assigned;
    // A track of its own beforehand shows that assignment replaces the queue: appending would give
    // two tracks instead of one.
    Assigned.AddTrack(bCString("other"));
    Assigned = List;
    ASSERT_EQ(Assigned.GetTracks().GetCount(), 1);
    EXPECT_STREQ(Assigned.GetTracks()[0].GetText(), "track_two");
    List.Stop();
}

TEST_F(PlayList, TheStaticMusicCallsAreQuietWithoutAMusicModule)
{
    // No music module is registered in this sandbox: the overlay calls do
    // nothing and report no music.
    gCPlayList::PlayMusic(bCString("track_one"));
    EXPECT_FALSE(gCPlayList::IsPlayingMusic());
    gCPlayList::StopMusic();
    EXPECT_FALSE(gCPlayList::IsPlayingMusic());
}
