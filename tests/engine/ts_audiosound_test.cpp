/*
 * Checks the engine's sound wrapper against the FMOD library: creating a sound from a block of
 * memory, the defaults, mode and sync points it passes on, and playing into a channel wrapper and
 * a group. SetUp has already started the module when a body runs, so a test can make a sound from
 * generated WAV bytes straight away. Sounds made with new go through Keep, which leaves their
 * release to TearDown. Results are read back through the wrapper and, where the library's own view
 * matters, through the raw handles. Library failures are forced with FMODTest_FailNext right
 * before the call that has to meet them.
 */
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "ts_audiotesting.h"

namespace
{
    using fmodtest::Bytes;
    using fmodtest::Constant;
    using fmodtest::FloatWav;

    class AudioSound : public AudioTest
    {
    protected:
        // A fatal failure here keeps googletest from running the body, so the tests can take a
        // started module for granted. TearDown runs all the same and then finds m_arrSounds empty.
        void SetUp() override
        {
            AudioTest::SetUp();
            ASSERT_EQ(StartModule(), bEResult_Ok);
        }
        void TearDown() override
        {
            // The sounds go before the base fixture is taken down. googletest also gets here after
            // an ASSERT has left a body early, so a kept sound is released on that path too.
            for (eCAudioSound * pSound : m_arrSounds)
                pSound->ReleaseReference();
            AudioTest::TearDown();
        }
        // Takes over the caller's reference and returns the same pointer, so a creation can be
        // wrapped in one expression. A test must not release a kept sound itself or keep it twice.
        eCAudioSound * Keep(eCAudioSound * a_pSound)
        {
            m_arrSounds.push_back(a_pSound);
            return a_pSound;
        }
        std::vector<eCAudioSound *> m_arrSounds;
    };

    // The description borrows the bytes: it stores pointer and length without copying, so a_Bytes
    // must still exist when the result is used. An empty vector gives length 0, as in the "no
    // bytes" case.
    eCAudioSound::SCreateFromMemory Description(Bytes const & a_Bytes, TSU32 a_u32Mode)
    {
        eCAudioSound::SCreateFromMemory Result;
        Result.m_pData     = a_Bytes.data();
        Result.m_u32Length = static_cast<TSU32>(a_Bytes.size());
        Result.m_u32Mode   = a_u32Mode;
        return Result;
    }

    // The engine's two mode words: a looping 2D sample from memory with
    // accurate time, and the same as a stream from a block the caller keeps.
    constexpr TSU32 g_u32SampleMode = 0x494A;
    constexpr TSU32 g_u32StreamMode = 0x100040CA;
} // namespace

// One wrapper goes through two good creations and five refused ones. After each refusal it must
// still have its old handle, so a failed Create may not drop the sound already loaded.
TEST_F(AudioSound, CreateAnswers1For_ASoundAnd5ForBytesTheLibraryRefusesKeepingTheSoundItHad)
{
    Bytes const    Good   = FloatWav(Constant(4800, 0.25f));
    eCAudioSound * pSound = Keep(new eCAudioSound);
    // The second pass creates on a wrapper that already holds a sound. In both modes 4800 samples
    // come back as 100 ms, which is 48 samples per millisecond.
    for (TSU32 u32Mode : {g_u32SampleMode, g_u32StreamMode})
    {
        ASSERT_EQ(pSound->Create(Description(Good, u32Mode)), bEResult_Ok) << std::hex << u32Mode;
        EXPECT_TRUE(pSound->IsValid());
        EXPECT_EQ(pSound->GetLength(eEAudioTimeUnit_MS), 100u);
        EXPECT_EQ(pSound->GetLength(eEAudioTimeUnit_PCM), 4800u);
    }
    // Read after the loop, so this is the handle of the stream, the last sound created.
    FMOD::Sound * const pHandle = pSound->GetHandle();

    // The samples of a WAV start at byte 44 at the earliest (12 for the RIFF header, 24 for a fmt
    // chunk, 8 for the data header), so 30 bytes end ahead of them.
    Bytes Cut(Good.begin(), Good.begin() + 30);
    // Unlike Cut this has both a fmt and a data chunk; what sets it apart is the format tag 0x165.
    Bytes Xma = fmodtest::Riff(
        {fmodtest::Chunk("fmt ", fmodtest::Fmt(0x165, 2, 48000, 16)), fmodtest::Chunk("data", Bytes(64, 0))});
    std::string strName("sound.wav");
    Bytes const Name(strName.begin(), strName.end() + 1);
    struct SCase
    {
        char const * m_pcName;
        Bytes        m_Bytes;
        TSU32        m_u32Mode;
    };
    SCase const arrCases[] = {
        {"cut short", Cut, g_u32SampleMode},
        {"XMA", Xma, g_u32SampleMode},
        // A name is never opened as a file.
        {"a file name", Name, FMOD_LOOP_OFF | FMOD_2D | FMOD_CREATESAMPLE},
        {"no bytes", Bytes(), g_u32SampleMode},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(pSound->Create(Description(Case.m_Bytes, Case.m_u32Mode)), eEResult_Failed) << Case.m_pcName;
        EXPECT_EQ(pSound->GetHandle(), pHandle) << Case.m_pcName;
    }
    // Good was accepted in this mode above, so the refusal here comes from the injected failure
    // and not from the bytes.
    FMODTest_FailNext(FMODTEST_FAIL_CREATESOUND);
    EXPECT_EQ(pSound->Create(Description(Good, g_u32SampleMode)), eEResult_Failed);
    EXPECT_EQ(pSound->GetHandle(), pHandle);
}

TEST_F(AudioSound, CreateAnswers2WithoutAnAudioSystem)
{
    Bytes const Good = FloatWav(Constant(480, 0.25f));
    // Audio off: the module runs without a system.
    m_pModule->Shutdown();
    // A local object, not a kept one: it ends with the test body and serves both halves of the
    // test.
    eCAudioSound Sound;
    EXPECT_EQ(Sound.Create(Description(Good, g_u32SampleMode)), eEResult_NotInitialised);
    EXPECT_EQ(Sound.GetHandle(), nullptr);
    EXPECT_FALSE(Sound.IsValid());
    // No module at all.
    eCTestApplication::SetInitialised(TSFalse);
    // The same answer as after the shutdown, so a caller cannot tell the two states apart by the
    // result.
    EXPECT_EQ(Sound.Create(Description(Good, g_u32SampleMode)), eEResult_NotInitialised);
}

// Calls with a result code must answer eEAudioResult_InvalidHandle, while the two that return a
// plain value can only answer 0.
TEST_F(AudioSound, WithoutAHandleEveryOperationAnswers64)
{
    eCAudioSound   Sound;
    TSF32          f  = 0;
    TSU32          u  = 0;
    TSU8           u8 = 0;
    bCString       str;
    eCAudioChannel Channel;
    EXPECT_EQ(Sound.GetDefaults(f, f, f, u8), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.SetDefaults(f, f, f, u8), eEAudioResult_InvalidHandle);
    // The pointer overload with three arguments left out: the missing handle is what gets
    // reported, not the null arguments.
    EXPECT_EQ(Sound.SetDefaults(&f, nullptr, nullptr, nullptr), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.GetVariations(f, f, f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.SetLoopCount(2), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.GetMinMaxDistance(f, f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.ModifyMode(1, 2), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.GetSyncPointInfo(0, eEAudioTimeUnit_MS, u, str), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.AddSyncPoint(0, eEAudioTimeUnit_MS), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.DeleteAllSyncPoints(), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.Play(FMOD_CHANNEL_FREE, TSFalse, Channel), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.Play(FMOD_CHANNEL_FREE, TSFalse, &Channel, eEAudioChannelGroup_FX), eEAudioResult_InvalidHandle);
    EXPECT_EQ(Sound.GetLength(eEAudioTimeUnit_MS), 0u);
    EXPECT_EQ(Sound.GetSyncPointCount(), 0);
}

TEST_F(AudioSound, DefaultsModeAndSyncPoints)
{
    // One second of sound at 48 samples per millisecond, the rate behind the sync point offsets
    // below. Looping is off so that ModifyMode has something to change.
    eCAudioSound * pSound     = Keep(NewSound(FloatWav(Constant(48000, 0.25f)), FMOD_LOOP_OFF | FMOD_2D));
    TSF32          fFrequency = 0, fVolume = 0, fPan = 0;
    TSU8           u8Priority = 0;
    ASSERT_EQ(pSound->GetDefaults(fFrequency, fVolume, fPan, u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 128);
    // Only the volume is given: the others stay.
    TSF32 const fNewVolume = 0.3f;
    ASSERT_EQ(pSound->SetDefaults(nullptr, &fNewVolume, nullptr, nullptr), eEAudioResult_Ok);
    TSF32 fReadFrequency = 0, fReadVolume = 0, fReadPan = 0;
    TSU8  u8ReadPriority = 0;
    // Null out-parameters are allowed as well: the first read skips the priority, the second skips
    // the rest, and together they cover the four values.
    ASSERT_EQ(pSound->GetDefaults(&fReadFrequency, &fReadVolume, &fReadPan, nullptr), eEAudioResult_Ok);
    ASSERT_EQ(pSound->GetDefaults(nullptr, nullptr, nullptr, &u8ReadPriority), eEAudioResult_Ok);
    // Compared without a tolerance: a default that SetDefaults was not given must come back
    // unchanged, not merely close.
    EXPECT_EQ(fReadFrequency, fFrequency);
    EXPECT_EQ(fReadVolume, 0.3f);
    EXPECT_EQ(fReadPan, fPan);
    EXPECT_EQ(u8ReadPriority, u8Priority);

    // ModifyMode: the removed bits go, the added ones come.
    ASSERT_EQ(pSound->ModifyMode(FMOD_LOOP_OFF, FMOD_LOOP_NORMAL), eEAudioResult_Ok);
    TSU32 u32Mode = 0;
    ASSERT_EQ(pSound->GetMode(u32Mode), eEAudioResult_Ok);
    // Only the loop bits are compared, since the mode word carries other flags too, such as
    // FMOD_2D.
    EXPECT_EQ(u32Mode & FMOD_LOOP_MASK, static_cast<TSU32>(FMOD_LOOP_NORMAL));

    // Sync points: none at first, then two, named and unnamed, then none.
    EXPECT_EQ(pSound->GetSyncPointCount(), 0);
    EXPECT_EQ(pSound->DeleteAllSyncPoints(), eEAudioResult_Ok);
    ASSERT_EQ(pSound->AddSyncPoint(250, eEAudioTimeUnit_MS), eEAudioResult_Ok);
    FMOD_SYNCPOINT * pPoint = nullptr;
    std::string      strLong(300, 'x');
    // Goes straight to the library because the wrapper's AddSyncPoint takes no name.
    ASSERT_EQ(pSound->GetHandle()->addSyncPoint(24000, FMOD_TIMEUNIT_PCM, strLong.c_str(), &pPoint), FMOD_OK);
    ASSERT_EQ(pSound->GetSyncPointCount(), 2);
    TSU32    u32Offset = 0;
    bCString strName("untouched");
    ASSERT_EQ(pSound->GetSyncPointInfo(0, eEAudioTimeUnit_PCM, u32Offset, strName), eEAudioResult_Ok);
    // 250 ms at 48 samples each make 12000. The unnamed point must also replace "untouched" with
    // an empty text.
    EXPECT_EQ(u32Offset, 12000u);
    EXPECT_STREQ(strName.GetText(), "");
    ASSERT_EQ(pSound->GetSyncPointInfo(1, eEAudioTimeUnit_MS, u32Offset, strName), eEAudioResult_Ok);
    // Added as sample 24000 and read in milliseconds: 24000 / 48 = 500.
    EXPECT_EQ(u32Offset, 500u);
    EXPECT_EQ(std::string(strName.GetText()), std::string(255, 'x')) << "at most 255 characters";
    // A point that is not there: the library's error, nothing written.
    u32Offset = 77;
    // With two points the valid indices are 0 and 1, so 2 is the first one past the end. No point
    // here lies at 77, so a stray write would show.
    EXPECT_NE(pSound->GetSyncPointInfo(2, eEAudioTimeUnit_MS, u32Offset, strName), eEAudioResult_Ok);
    EXPECT_EQ(u32Offset, 77u);
    EXPECT_NE(pSound->DeleteSyncPoint(5), eEAudioResult_Ok);
    ASSERT_EQ(pSound->GetSyncPointCount(), 2);
    EXPECT_EQ(pSound->DeleteAllSyncPoints(), eEAudioResult_Ok);
    EXPECT_EQ(pSound->GetSyncPointCount(), 0);
}

// Follows one sound through several plays. The priority lives in the sound's defaults, so a play
// with a group changes what later plays start from, and the order of the steps matters.
TEST_F(AudioSound, PlayingInAGroupGivesTheSoundTheGroupsPriorityAndPutsTheChannelInTheGroup)
{
    eCAudioSound * pSound = Keep(NewSound(FloatWav(Constant(4800, 0.25f)), FMOD_LOOP_NORMAL | FMOD_2D));
    eCAudioChannel Channel;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Channel, eEAudioChannelGroup_Ambient), eEAudioResult_Ok);
    TSF32 f          = 0;
    TSU8  u8Priority = 0;
    ASSERT_EQ(pSound->GetDefaults(f, f, f, u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 6) << "Ambient's priority";
    ASSERT_EQ(Channel.GetPriority(u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 6);
    FMOD::ChannelGroup * pGroup = nullptr;
    Channel.GetHandle()->getChannelGroup(&pGroup);
    EXPECT_EQ(pGroup, m_pModule->GetChannelGroup(eEAudioChannelGroup_Ambient)->GetHandle());
    EXPECT_TRUE(Channel.IsPaused());

    // The priority stays with the sound, also for a play without a group,
    // which leaves the channel in the library's default group.
    eCAudioChannel Plain;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, Plain), eEAudioResult_Ok);
    ASSERT_EQ(Plain.GetPriority(u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 6);
    FMOD::ChannelGroup * pMaster = nullptr;
    Library()->getMasterChannelGroup(&pMaster);
    Plain.GetHandle()->getChannelGroup(&pGroup);
    EXPECT_EQ(pGroup, pMaster);

    // A group outside 0-9 is no group: priority 0, default group.
    eCAudioChannel Outside;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Outside, static_cast<eEAudioChannelGroup>(10)),
              eEAudioResult_Ok);
    // Unlike the play without a group, which left the 6 in place, this one overwrites the sound's
    // priority.
    ASSERT_EQ(pSound->GetDefaults(f, f, f, u8Priority), eEAudioResult_Ok);
    EXPECT_EQ(u8Priority, 0);
    Outside.GetHandle()->getChannelGroup(&pGroup);
    EXPECT_EQ(pGroup, pMaster);

    // REUSE plays again on the wrapper's own channel.
    FMOD::Channel * const pBefore = Channel.GetHandle();
    // The two start values differ, so the comparison below cannot pass when neither getIndex call
    // has written anything.
    int                   iBefore = -1, iAfter = -2;
    pBefore->getIndex(&iBefore);
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_REUSE, TSTrue, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    Channel.GetHandle()->getIndex(&iAfter);
    EXPECT_EQ(iAfter, iBefore);
    // No wrapper: the sound plays all the same.
    EXPECT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, nullptr, eEAudioChannelGroup_FX), eEAudioResult_Ok);
}

TEST_F(AudioSound, AFailedPlayLeavesTheWrapperWithTheLibrarysAnswer)
{
    eCAudioSound * pSound = Keep(NewSound(FloatWav(Constant(4800, 0.25f)), FMOD_LOOP_NORMAL | FMOD_2D));
    eCAudioChannel Channel;
    // A good play first, so that the null handle further down is a change and not the starting
    // state.
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    ASSERT_NE(Channel.GetHandle(), nullptr);
    FMODTest_FailNext(FMODTEST_FAIL_PLAYSOUND);
    // The library's code comes through with its number unchanged, hence the cast of an FMOD
    // constant to the engine's result type.
    EXPECT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Channel, eEAudioChannelGroup_FX),
              static_cast<eEAudioResult>(FMOD_ERR_TEST_FAILURE));
    EXPECT_EQ(Channel.GetHandle(), nullptr) << "the library gave no channel";
    // A channel index outside the table is the library's error too.
    EXPECT_EQ(pSound->Play(1000, TSTrue, Channel), static_cast<eEAudioResult>(FMOD_ERR_INVALID_PARAM));
    EXPECT_EQ(Channel.GetHandle(), nullptr);
}
