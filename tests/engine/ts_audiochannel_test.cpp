/*
 * Checks the channel and channel group wrappers against a started audio module and the FMOD
 * handles behind them. A test asks the fixture for a sound of one constant sample value, starts it
 * with Play, which fills in a channel wrapper, and moves the mixer on with Advance, 48 frames to
 * the millisecond. Results are then read through the wrapper, or straight from the FMOD handle
 * where the wrapper shows only part of the state. One table of named operations serves both the
 * channel without a handle and the channel whose voice has ended, so the same calls must give two
 * different kinds of error.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "ts_audiotesting.h"

namespace
{
    using fmodtest::Constant;
    using fmodtest::FloatWav;

    // Every result-answering operation of a channel, by name.
    std::vector<std::pair<char const *, std::function<eEAudioResult(eCAudioChannel &)>>> ChannelOperations()
    {
        // A new entry is picked up by both tests that walk the list, and its name labels a
        // failure. The entries run in order on one channel, so Stop comes last, where it can't
        // affect the others. Calls that answer a bool or a plain number don't fit the signature,
        // and SetChannelGroup needs a group as well, so the tests check those by hand.
        return {
            {"GetPan",
             [](eCAudioChannel & c)
             {
                 // The getters' output variables are mostly left unset, since only the result code
                 // goes back to the test.
                 TSF32 f;
                 return c.GetPan(f);
             }},
            {"SetPan", [](eCAudioChannel & c) { return c.SetPan(0.5f); }},
            {"GetVolume",
             [](eCAudioChannel & c)
             {
                 TSF32 f;
                 return c.GetVolume(f);
             }},
            {"SetVolume", [](eCAudioChannel & c) { return c.SetVolume(0.5f); }},
            {"GetFrequency",
             [](eCAudioChannel & c)
             {
                 TSF32 f;
                 return c.GetFrequency(f);
             }},
            {"SetFrequency", [](eCAudioChannel & c) { return c.SetFrequency(22050.0f); }},
            {"GetLoopMode",
             [](eCAudioChannel & c)
             {
                 TSU32 u;
                 return c.GetLoopMode(u);
             }},
            {"SetLoopMode", [](eCAudioChannel & c) { return c.SetLoopMode(2); }},
            {"GetLoopCount",
             [](eCAudioChannel & c)
             {
                 TSI32 i;
                 return c.GetLoopCount(i);
             }},
            {"SetLoopCount", [](eCAudioChannel & c) { return c.SetLoopCount(3); }},
            {"GetPriority",
             [](eCAudioChannel & c)
             {
                 TSU8 u;
                 return c.GetPriority(u);
             }},
            {"SetPriority", [](eCAudioChannel & c) { return c.SetPriority(7); }},
            {"GetDelay",
             [](eCAudioChannel & c)
             {
                 TSU32 h = 0, l = 0;
                 return c.GetDelay(h, l);
             }},
            {"SetDelay", [](eCAudioChannel & c) { return c.SetDelay(0, 100); }},
            {"GetLocation",
             [](eCAudioChannel & c)
             {
                 bCVector v;
                 return c.GetLocation(v);
             }},
            {"GetVelocity",
             [](eCAudioChannel & c)
             {
                 bCVector v;
                 return c.GetVelocity(v);
             }},
            {"SetLocation", [](eCAudioChannel & c) { return c.SetLocation(bCVector(1, 2, 3)); }},
            {"SetVelocity", [](eCAudioChannel & c) { return c.SetVelocity(bCVector(1, 2, 3)); }},
            {"Get3DPanLevel",
             [](eCAudioChannel & c)
             {
                 TSF32 f;
                 return c.Get3DPanLevel(f);
             }},
            {"Set3DPanLevel", [](eCAudioChannel & c) { return c.Set3DPanLevel(0.5f); }},
            {"Set3DSpread", [](eCAudioChannel & c) { return c.Set3DSpread(90.0f); }},
            {"GetMinMaxDistance",
             [](eCAudioChannel & c)
             {
                 TSF32 a, b;
                 return c.GetMinMaxDistance(a, b);
             }},
            {"SetMinMaxDistance", [](eCAudioChannel & c) { return c.SetMinMaxDistance(1.0f, 100.0f); }},
            {"GetCone",
             [](eCAudioChannel & c)
             {
                 TSF32 a, b, d;
                 return c.GetCone(a, b, d);
             }},
            {"SetCone", [](eCAudioChannel & c) { return c.SetCone(90.0f, 180.0f, 0.5f); }},
            {"GetConeOrientation",
             [](eCAudioChannel & c)
             {
                 bCVector v;
                 return c.GetConeOrientation(v);
             }},
            {"SetConeOrientation", [](eCAudioChannel & c) { return c.SetConeOrientation(bCVector(0, 0, 1)); }},
            {"GetSpeakerLevels",
             [](eCAudioChannel & c)
             {
                 // The array size and the count passed below must agree; the same holds for the
                 // setter and for GetWaveData with its 16 values.
                 TSF32 a[2];
                 return c.GetSpeakerLevels(eEAudioSpeaker_FrontLeft, a, 2);
             }},
            {"SetSpeakerLevels",
             [](eCAudioChannel & c)
             {
                 TSF32 const a[2] = {1.0f, 0.0f};
                 return c.SetSpeakerLevels(eEAudioSpeaker_FrontLeft, a, 2);
             }},
            {"SetFallOff", [](eCAudioChannel & c) { return c.SetFallOff(eEAudioChannelFallOff_Linear); }},
            {"SetPosition", [](eCAudioChannel & c) { return c.SetPosition(eEAudioTimeUnit_PCM, 0); }},
            {"GetWaveData",
             [](eCAudioChannel & c)
             {
                 TSF32 a[16];
                 return c.GetWaveData(a, 16, 0);
             }},
            {"GetDirectOcclusion",
             [](eCAudioChannel & c)
             {
                 TSF32 f;
                 return c.GetDirectOcclusion(f);
             }},
            {"GetReverbOcclusion",
             [](eCAudioChannel & c)
             {
                 TSF32 f;
                 return c.GetReverbOcclusion(f);
             }},
            {"Mute", [](eCAudioChannel & c) { return c.Mute(TSTrue); }},
            {"Pause", [](eCAudioChannel & c) { return c.Pause(TSTrue); }},
            {"Stop", [](eCAudioChannel & c) { return c.Stop(); }},
        };
    }

    // Owns the sounds of one test. Channel wrappers are locals of the test bodies, so they are
    // gone before TearDown gives the sounds back.
    class AudioChannel : public AudioTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up goes first because StartModule builds on it. If the start fails, the
            // assertion keeps the test body from running, but TearDown still runs.
            AudioTest::SetUp();
            ASSERT_EQ(StartModule(), bEResult_Ok);
        }
        void TearDown() override
        {
            // One release for each call of Sound, done before the base class tears down its part.
            // A test that released such a sound itself would drop the reference twice.
            for (eCAudioSound * pSound : m_arrSounds)
                pSound->ReleaseReference();
            AudioTest::TearDown();
        }

        // A mono sound of the frames at 48 kHz, every sample the value.
        eCAudioSound * Sound(std::size_t a_Frames, float a_fValue, TSU32 a_u32Mode = FMOD_LOOP_OFF | FMOD_2D)
        {
            // The length in milliseconds is the frame count divided by 48, so 480 frames last 10
            // ms and 48,000 last a second. The constant value makes a peak independent of where in
            // the sound it is measured.
            m_arrSounds.push_back(NewSound(FloatWav(Constant(a_Frames, a_fValue)), a_u32Mode));
            return m_arrSounds.back();
        }

        // Holds one reference for each entry until TearDown.
        std::vector<eCAudioSound *> m_arrSounds;
    };
} // namespace

TEST_F(AudioChannel, WithoutAHandleEveryOperationAnswers64AndTheQueriesNoOrZero)
{
    // Never handed to Play, so it has no handle.
    eCAudioChannel Channel;
    for (auto const & Operation : ChannelOperations())
        EXPECT_EQ(Operation.second(Channel), eEAudioResult_InvalidHandle) << Operation.first;
    // These calls have no result code to carry an error, so a missing handle shows as false or
    // zero.
    EXPECT_FALSE(Channel.IsVirtual());
    EXPECT_FALSE(Channel.IsPlaying());
    EXPECT_FALSE(Channel.IsPaused());
    EXPECT_FALSE(Channel.IsMuted());
    EXPECT_EQ(Channel.GetAudibility(), 0.0f);
    EXPECT_EQ(Channel.GetDuration(eEAudioTimeUnit_MS), 0u);
    EXPECT_EQ(Channel.GetPosition(eEAudioTimeUnit_MS), 0u);
    EXPECT_FALSE(Channel.UpdateOcclusion());
    // The group comes from the started module, so the refusal below is down to the channel's
    // missing handle.
    eCAudioChannelGroup * pGroup = m_pModule->GetChannelGroup(eEAudioChannelGroup_FX);
    EXPECT_EQ(Channel.SetChannelGroup(pGroup), eEAudioResult_InvalidHandle);
}

TEST_F(AudioChannel, AChannelWhoseSoundEndedAnswersTheLibrarysErrorForEveryOperation)
{
    // The default mode doesn't loop, which this test needs for the voice to end by itself.
    eCAudioSound * pSound = Sound(480, 0.5f); // 10 ms
    eCAudioChannel Channel;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    ASSERT_NE(Channel.GetHandle(), nullptr);
    EXPECT_TRUE(Channel.IsPlaying());
    EXPECT_EQ(Channel.GetDuration(eEAudioTimeUnit_MS), 10u);
    EXPECT_EQ(Channel.GetDuration(eEAudioTimeUnit_PCM), 480u);
    // Three times the length of the sound, so the end is well past.
    Advance(30);
    // The voice is gone; the handle stays in the wrapper and answers errors.
    ASSERT_NE(Channel.GetHandle(), nullptr);
    for (auto const & Operation : ChannelOperations())
    {
        // Two checks are needed: the call must fail, and it must not fail with the wrapper's own
        // answer for a missing handle. Together they show that the call went through to the
        // library.
        eEAudioResult const enuResult = Operation.second(Channel);
        EXPECT_NE(enuResult, eEAudioResult_Ok) << Operation.first;
        EXPECT_NE(enuResult, eEAudioResult_InvalidHandle) << Operation.first << ": the library's own error";
    }
    EXPECT_FALSE(Channel.IsPlaying());
    EXPECT_FALSE(Channel.IsPaused());
    EXPECT_EQ(Channel.GetAudibility(), 0.0f);
    // The fixture still holds the sound, which was 10 ms long a moment ago, so the zero comes from
    // the ended voice and not from a lost sound.
    EXPECT_EQ(Channel.GetDuration(eEAudioTimeUnit_MS), 0u);
    EXPECT_NE(Channel.SetChannelGroup(m_pModule->GetChannelGroup(eEAudioChannelGroup_FX)), eEAudioResult_Ok);
    // A new play on the freed voice does not revive the old handle.
    eCAudioChannel Other;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, &Other, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    // If the old handle still worked, this would change the volume of the voice that now belongs
    // to Other.
    EXPECT_NE(Channel.SetVolume(0.1f), eEAudioResult_Ok);
    EXPECT_TRUE(Other.IsPlaying());
}

TEST_F(AudioChannel, LoopModeReplacesOnlyTheLoopBitsAndDecidesWhetherTheSoundEnds)
{
    // Looping and 3D together, so the mode has a bit outside the loop bits that a careless write
    // would lose.
    eCAudioSound * pSound = Sound(480, 0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    eCAudioChannel Channel;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, Channel), eEAudioResult_Ok);
    TSU32 u32Loop = 0;
    ASSERT_EQ(Channel.GetLoopMode(u32Loop), eEAudioResult_Ok);
    // Only the loop part is answered: the 3D bit that was set along with it doesn't show up in the
    // value.
    EXPECT_EQ(u32Loop, 2u);
    // Unchanged: nothing to do, success.
    EXPECT_EQ(Channel.SetLoopMode(2), eEAudioResult_Ok);
    // Bits above the loop bits in the argument are not the loop's to set.
    EXPECT_EQ(Channel.SetLoopMode(0xFFFFFF00u | 2u), eEAudioResult_Ok);
    // Read from FMOD directly, because GetLoopMode leaves out the very bits checked here. The
    // roll-off bit lies in the upper part of the argument above and must not have come through.
    FMOD_MODE u32Mode = 0;
    Channel.GetHandle()->getMode(&u32Mode);
    EXPECT_TRUE(u32Mode & FMOD_3D) << "the other bits stay";
    EXPECT_FALSE(u32Mode & FMOD_3D_LINEARROLLOFF);
    // Five times the 10 ms length.
    Advance(50);
    EXPECT_TRUE(Channel.IsPlaying()) << "a looping sound goes on past its end";
    // Changed while the voice is playing: the current pass runs out and no other follows, so 50 ms
    // is ample.
    ASSERT_EQ(Channel.SetLoopMode(1), eEAudioResult_Ok);
    ASSERT_EQ(Channel.GetLoopMode(u32Loop), eEAudioResult_Ok);
    EXPECT_EQ(u32Loop, 1u);
    Advance(50);
    EXPECT_FALSE(Channel.IsPlaying()) << "without the loop it ends";
}

TEST_F(AudioChannel, FallOffSetsOneRollOffBitAndEveryOtherValueIsLogarithmic)
{
    struct SCase
    {
        // A plain integer, so that the table can also hold values the enumeration doesn't name.
        TSI32     m_iFallOff;
        FMOD_MODE m_u32Bit;
    };
    SCase const    arrCases[] = {{eEAudioChannelFallOff_Linear, FMOD_3D_LINEARROLLOFF},
                                 {eEAudioChannelFallOff_Logarithmic, FMOD_3D_LOGROLLOFF},
                                 {7, FMOD_3D_LOGROLLOFF},
                                 {-1, FMOD_3D_LOGROLLOFF}};
    eCAudioSound * pSound     = Sound(4800, 0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    eCAudioChannel Channel;
    // Started paused, since only the mode is looked at and no time needs to pass.
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, Channel), eEAudioResult_Ok);
    for (SCase const & Case : arrCases)
    {
        ASSERT_EQ(Channel.SetFallOff(static_cast<eEAudioChannelFallOff>(Case.m_iFallOff)), eEAudioResult_Ok);
        FMOD_MODE u32Mode = 0;
        Channel.GetHandle()->getMode(&u32Mode);
        // Compared under the whole roll-off mask, so a bit left over from the previous case fails
        // as well. Linear comes first, so the logarithmic case after it has to clear a bit and not
        // just set one.
        EXPECT_EQ(u32Mode & FMOD_ROLLOFF_MASK, Case.m_u32Bit) << Case.m_iFallOff;
    }
}

TEST_F(AudioChannel, PriorityDelayAndPositionPassThrough)
{
    eCAudioSound * pSound = Sound(48000, 0.5f, FMOD_LOOP_OFF | FMOD_2D);
    eCAudioChannel Channel;
    // Started paused so that the delay is in place before the first frame is mixed.
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, Channel), eEAudioResult_Ok);
    TSU8 u8Priority = 0;
    ASSERT_EQ(Channel.GetPriority(u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 128) << "the sound's default";
    ASSERT_EQ(Channel.SetPriority(7), eEAudioResult_Ok);
    ASSERT_EQ(Channel.GetPriority(u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 7);

    // The delay is a start time on the mixer's clock: silent until then.
    ASSERT_EQ(Channel.SetDelay(0, 4800), eEAudioResult_Ok);
    // Starts at 99 so that the expected zero in the high word proves it was written.
    TSU32 u32High = 99, u32Low = 99;
    ASSERT_EQ(Channel.GetDelay(u32High, u32Low), eEAudioResult_Ok);
    EXPECT_EQ(u32High, 0u);
    EXPECT_EQ(u32Low, 4800u);
    ASSERT_EQ(Channel.Pause(TSFalse), eEAudioResult_Ok);
    // 50 ms are 2,400 frames, half of the delay.
    Advance(50);
    EXPECT_EQ(Channel.GetPosition(eEAudioTimeUnit_PCM), 0u) << "not started before frame 4,800";
    Advance(100);
    // 150 ms in all are 7,200 frames; less the delay of 4,800 that leaves 2,400 played, or 50 ms.
    EXPECT_EQ(Channel.GetPosition(eEAudioTimeUnit_PCM), 2400u);
    EXPECT_EQ(Channel.GetPosition(eEAudioTimeUnit_MS), 50u);
    ASSERT_EQ(Channel.SetPosition(eEAudioTimeUnit_MS, 500), eEAudioResult_Ok);
    // 500 ms times 48 frames. No Advance lies between setting and reading, so the value is exact.
    EXPECT_EQ(Channel.GetPosition(eEAudioTimeUnit_PCM), 24000u);
}

TEST_F(AudioChannel, SetLocationPlacesTheChannelWhateverTheOcclusionUpdateFound)
{
    eCAudioSound * pSound = Sound(4800, 0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    eCAudioChannel Channel;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, Channel), eEAudioResult_Ok);
    // With occlusion updates off the module's update reports false.
    m_pModule->EnableOcclusionAutoUpdate(TSFalse);
    EXPECT_FALSE(Channel.UpdateOcclusion());
    EXPECT_EQ(Channel.SetLocation(bCVector(10, 20, 30)), eEAudioResult_Ok);
    bCVector vecPosition;
    ASSERT_EQ(Channel.GetLocation(vecPosition), eEAudioResult_Ok);
    EXPECT_EQ(vecPosition, bCVector(10, 20, 30));
    // FMOD takes position and velocity in one call, so setting one must not overwrite the other.
    ASSERT_EQ(Channel.SetVelocity(bCVector(1, 0, 0)), eEAudioResult_Ok);
    ASSERT_EQ(Channel.GetLocation(vecPosition), eEAudioResult_Ok);
    EXPECT_EQ(vecPosition, bCVector(10, 20, 30)) << "the velocity leaves the position";
    bCVector vecVelocity;
    ASSERT_EQ(Channel.GetVelocity(vecVelocity), eEAudioResult_Ok);
    EXPECT_EQ(vecVelocity, bCVector(1, 0, 0));
    // A position the library refuses is its error, and nothing changes.
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    EXPECT_NE(Channel.SetLocation(bCVector(fNaN, 0, 0)), eEAudioResult_Ok);
    // Read again to show that the refused call stored nothing, not even the two valid coordinates.
    ASSERT_EQ(Channel.GetLocation(vecPosition), eEAudioResult_Ok);
    EXPECT_EQ(vecPosition, bCVector(10, 20, 30));
}

TEST_F(AudioChannel, AGroupPlaysAtItsScaleFactorAndReportsTheVolumeItWasGiven)
{
    eCAudioChannelGroup * pGroup = m_pModule->GetChannelGroup(eEAudioChannelGroup_FX);
    ASSERT_NE(pGroup, nullptr);
    // Loops, so the voice outlasts all the cases however much time they use.
    eCAudioSound * pSound = Sound(48000, 0.5f, FMOD_LOOP_NORMAL | FMOD_2D);
    eCAudioChannel Channel;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    // Set before the reference peak is taken, so the pan is the same in every measurement.
    ASSERT_EQ(Channel.SetPan(0.0f), eEAudioResult_Ok);
    struct SCase
    {
        TSF32 m_fFactor;
        TSF32 m_fLibrary;  // the group's own volume in the library
        TSF32 m_fReported; // what GetVolume answers
    };
    // With a factor of 0.4, SetVolume(1.0) leaves 0.4 in the library while GetVolume still answers
    // 1.0. A factor of 0 can't be divided out again, so 0 is reported. A negative factor silences
    // the group in the same way.
    SCase const arrCases[] = {{0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    Advance(20);
    // Taken before any factor is set. The case with factor 1.0 must reach this same peak again.
    float const fFull = Peak(240);
    ASSERT_GT(fFull, 0.0f);
    for (SCase const & Case : arrCases)
    {
        ASSERT_EQ(pGroup->SetVolumeScaleFactor(Case.m_fFactor), eEAudioResult_Ok);
        TSF32 fFactor = 0;
        EXPECT_EQ(pGroup->GetVolumeScaleFactor(fFactor), eEAudioResult_Ok);
        // The factor is kept as given: -1.0 reads back as -1.0, although the library's volume ends
        // up at 0.
        EXPECT_EQ(fFactor, Case.m_fFactor);
        // Needed after each change of the factor, because this call is what carries it to the
        // library.
        ASSERT_EQ(pGroup->SetVolume(1.0f), eEAudioResult_Ok);
        float fLibrary = -1;
        pGroup->GetHandle()->getVolume(&fLibrary);
        EXPECT_FLOAT_EQ(fLibrary, Case.m_fLibrary) << Case.m_fFactor;
        TSF32 fReported = -1;
        ASSERT_EQ(pGroup->GetVolume(fReported), eEAudioResult_Ok);
        EXPECT_FLOAT_EQ(fReported, Case.m_fReported) << Case.m_fFactor;
        // Gives the mixer time to take up the new volume before the peak is measured.
        Advance(20);
        EXPECT_NEAR(Peak(240), fFull * Case.m_fLibrary, 1e-4f) << Case.m_fFactor;
    }
    // The factor takes effect only at the next SetVolume.
    ASSERT_EQ(pGroup->SetVolumeScaleFactor(0.5f), eEAudioResult_Ok);
    float fLibrary = -1;
    pGroup->GetHandle()->getVolume(&fLibrary);
    // Still the 0 from the last case, whose factor was -1.0. A factor applied at once would show
    // here as a different volume.
    EXPECT_EQ(fLibrary, 0.0f);
    // Without a handle: 64, but the factor is the wrapper's own.
    eCAudioChannelGroup Empty;
    TSF32               f = 0;
    EXPECT_EQ(Empty.SetVolume(1.0f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Empty.GetVolume(f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Empty.GetPitch(f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Empty.SetPitch(1.0f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Empty.SetMute(TSTrue), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Empty.SetVolumeScaleFactor(0.3f), eEAudioResult_Ok);
    EXPECT_EQ(Empty.GetVolumeScaleFactor(f), eEAudioResult_Ok);
    EXPECT_EQ(f, 0.3f);
    // The channel itself is alive here, so it is the group that is refused, whether it has no
    // handle or is null.
    EXPECT_EQ(Channel.SetChannelGroup(&Empty), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Channel.SetChannelGroup(nullptr), eEAudioResult_InvalidHandle);
}
