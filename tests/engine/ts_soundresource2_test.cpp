/*
 * Takes sounds through loading, playing and release, and raw files through import into a compiled
 * block. The playback tests write a sound, fetch it through eCResource2::GetSound or by name,
 * start it with Play3D or Play2D and read the result back from the channel or the FMOD handle.
 * Advance moves playback on, so the end of a sound and the loss of its lock are checked after it.
 * The import tests put a raw file into the mounted data folder and compare the block, flags,
 * duration and links that come out. The codec test at the end needs no fixture.
 */
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiosound.h"
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"
#include "engine/components/resource/ts_audiocodec.h"
#include "ts_soundtesting.h"

namespace
{
    using SoundResource = SoundTest;

    // Returns the mode bits of the loaded sound for the caller to mask. The checks don't end the
    // test, so without sound data the failure is recorded and 0 comes back instead of a null
    // pointer being used.
    TSU32 SoundMode(eCSoundResource2 & a_Sound)
    {
        TSU32 u32Mode = 0;
        EXPECT_NE(a_Sound.GetSoundData(), nullptr);
        if (a_Sound.GetSoundData())
        {
            EXPECT_EQ(a_Sound.GetSoundData()->GetMode(u32Mode), eEAudioResult_Ok);
        }
        return u32Mode;
    }
} // namespace

TEST_F(SoundResource, Play3DLoadsTheCompiledSoundAndPlaysItAtTheRecordsPlaceThroughTheMixer)
{
    ASSERT_TRUE(WriteSound("hum", Tone(200)));
    eCSoundResource2 * pSound = eCResource2::GetSound(bCString("hum"));
    ASSERT_NE(pSound, nullptr);
    // Fetching the resource doesn't load its data; the Play3D call below does.
    EXPECT_FALSE(pSound->IsDataLoaded());

    // A fresh record carries usable defaults, checked before the test overwrites some of them.
    eCSoundResource2::SPlay3D Play;
    EXPECT_EQ(Play.m_enuChannelGroup, eEAudioChannelGroup_FX);
    EXPECT_EQ(Play.m_enuFallOff, eEAudioChannelFallOff_Linear);
    EXPECT_EQ(Play.m_fMinDistance, 500.0f);
    EXPECT_EQ(Play.m_fMaxDistance, 4000.0f);
    Play.m_vecPosition  = bCVector(100.0f, 0.0f, 50.0f);
    Play.m_fVolume      = 0.5f;
    // Both distances differ from the defaults of 500 and 4000, so reading them back shows that the
    // record's own values reached the channel.
    Play.m_fMinDistance = 300.0f;
    Play.m_fMaxDistance = 900.0f;
    eCAudioChannel Channel;
    ASSERT_TRUE(pSound->Play3D(Play, &Channel));
    EXPECT_TRUE(pSound->IsDataLoaded());
    EXPECT_TRUE(Channel.IsPlaying());
    EXPECT_FALSE(Channel.IsPaused());
    bCVector vecLocation(0.0f);
    EXPECT_EQ(Channel.GetLocation(vecLocation), eEAudioResult_Ok);
    EXPECT_EQ(vecLocation, Play.m_vecPosition);
    TSF32 fMin = 0.0f, fMax = 0.0f, fVolume = 0.0f;
    Channel.GetMinMaxDistance(fMin, fMax);
    Channel.GetVolume(fVolume);
    EXPECT_EQ(fMin, 300.0f);
    EXPECT_EQ(fMax, 900.0f);
    EXPECT_EQ(fVolume, 0.5f);
    // Starts at a value that isn't expected, so the 0 below must have been written by
    // GetLoopCount.
    TSI32 iLoops = 7;
    Channel.GetLoopCount(iLoops);
    EXPECT_EQ(iLoops, 0);
    // The playing channel holds the resource in memory and names it.
    EXPECT_EQ(pSound->GetLockCount(), 1u);
    void * pUserData = nullptr;
    // Read from the FMOD channel itself: its user data is the address of the resource being
    // played.
    ASSERT_EQ(Channel.GetHandle()->getUserData(&pUserData), FMOD_OK);
    EXPECT_EQ(pUserData, pSound);

    // 50 of the tone's 200 milliseconds have passed, so the mixer must still give a signal. The
    // next step brings the total to 450, well past the end.
    Advance(50);
    EXPECT_GT(Peak(), 0.0f);
    // Once the sound has ended its lock is gone.
    Advance(400);
    EXPECT_FALSE(Channel.IsPlaying());
    EXPECT_EQ(pSound->GetLockCount(), 0u);
}

TEST_F(SoundResource, ASoundOnTwoChannelsHoldsTwoLocksUntilBothEnd)
{
    ASSERT_TRUE(WriteSound("hum", Tone(100)));
    eCSoundResource2 * pSound = eCResource2::GetSound(bCString("hum"));
    ASSERT_NE(pSound, nullptr);
    eCAudioChannel Long;
    // The channel argument may be null when the caller doesn't need to follow the sound.
    ASSERT_TRUE(pSound->Play3D(eCSoundResource2::SPlay3D(), nullptr));
    eCSoundResource2::SPlay3D Looping;
    Looping.m_bLoop = true;
    ASSERT_TRUE(pSound->Play3D(Looping, &Long));
    TSI32 iLoops = 0;
    Long.GetLoopCount(iLoops);
    // -1 is FMOD's loop count for endless looping.
    EXPECT_EQ(iLoops, -1);
    // Locks are counted per playing channel, not per resource, so one sound on two channels holds
    // two.
    EXPECT_EQ(pSound->GetLockCount(), 2u);
    // 300 milliseconds outlast the 100 of the tone. The single play ends and drops its lock, while
    // the looping one keeps its own.
    Advance(300);
    EXPECT_EQ(pSound->GetLockCount(), 1u);
    EXPECT_TRUE(Long.IsPlaying());
    Long.Stop();
    // Playback is moved on once more after Stop before the lock count is checked.
    Advance(10);
    EXPECT_EQ(pSound->GetLockCount(), 0u);
}

TEST_F(SoundResource, AnUnknownRollOffPresetKeepsTheRecordsOwnValues)
{
    ASSERT_TRUE(WriteSound("hum", Tone(100)));
    eCSoundResource2::SPlay3D Play;
    Play.m_fVolume              = 0.25f;
    Play.m_fMinDistance         = 120.0f;
    Play.m_fMaxDistance         = 240.0f;
    // Both preset switches are on, but no preset has this name. The play must still succeed, with
    // the distances and the volume all taken from the record.
    Play.m_strRollOffPreset     = "NoSuchPreset";
    Play.m_bUseRollOffPreset    = true;
    Play.m_bUseVolumeFromPreset = true;
    eCAudioChannel Channel;
    ASSERT_TRUE(eCResource2::GetSound(bCString("hum"))->Play3D(Play, &Channel));
    TSF32 fMin = 0.0f, fMax = 0.0f, fVolume = 0.0f;
    Channel.GetMinMaxDistance(fMin, fMax);
    Channel.GetVolume(fVolume);
    EXPECT_EQ(fMin, 120.0f);
    EXPECT_EQ(fMax, 240.0f);
    EXPECT_EQ(fVolume, 0.25f);
}

TEST_F(SoundResource, NamesAndFlagsChooseTwoOrThreeDimensionsAndARefusedHardwareSoundLoadsInSoftware)
{
    // Makes FMOD turn down hardware sounds, so loading has to fall back to software for the sounds
    // that would otherwise ask for hardware.
    FMODTest_RefuseHardware(true);
    // With flags 0 the name decides: step_ui_click becomes 2D while step stays 3D. A flag value of
    // 1 makes plain2d 2D, and a value of 2 leaves plainsw in 3D.
    struct SCase
    {
        char const * pcName;
        TSU8         u8Flags;
        bool         b2D;
        bool         bSoftware;
    } const arrCases[] = {
        {"step", 0, false, false},        {"step_ui_click", 0, true, false}, {"info_hello", 0, false, true},
        {"Svm_Greeting", 0, false, true}, {"plain2d", 1, true, true},        {"plainsw", 2, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_TRUE(WriteSound(Case.pcName, Tone(20), Case.u8Flags)) << Case.pcName;
        eCSoundResource2 * pSound = eCResource2::GetSound(bCString(Case.pcName));
        ASSERT_NE(pSound, nullptr) << Case.pcName;
        // In direct mode the sound is loaded when the call returns, so its mode can be read at
        // once.
        EXPECT_EQ(pSound->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded) << Case.pcName;
        TSU32 const u32Mode = SoundMode(*pSound);
        // Together with the next check this asks for exactly one of the two dimension bits.
        EXPECT_EQ((u32Mode & FMOD_2D) != 0, Case.b2D) << Case.pcName;
        EXPECT_EQ((u32Mode & FMOD_3D) != 0, !Case.b2D) << Case.pcName;
        // Refused in hardware, every sound ends up in software.
        EXPECT_NE(u32Mode & FMOD_SOFTWARE, 0u) << Case.pcName;
    }
}

TEST_F(SoundResource, DataThatIsNoSoundDoesNotLoadAndDoesNotPlay)
{
    fmodtest::Bytes const Garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    // Writing succeeds with any bytes, and GetSound still finds the resource. The bad data shows
    // up when Play3D tries to load it.
    ASSERT_TRUE(WriteSound("broken", Garbage));
    eCSoundResource2 * pSound = eCResource2::GetSound(bCString("broken"));
    ASSERT_NE(pSound, nullptr);
    eCAudioChannel Channel;
    EXPECT_FALSE(pSound->Play3D(eCSoundResource2::SPlay3D(), &Channel));
    EXPECT_FALSE(pSound->IsDataLoaded());
    EXPECT_FALSE(Channel.IsPlaying());
    // A failed play must not leave a lock behind, as no channel would ever end and give it back.
    EXPECT_EQ(pSound->GetLockCount(), 0u);
    // The static form looks the sound up by name and returns false when there is none.
    EXPECT_FALSE(eCSoundResource2::Play3D(bCString("nosuchsound"), eCSoundResource2::SPlay3D()));
}

TEST_F(SoundResource, AChannelThatEndsAfterItsResourceWasDestroyedTouchesNothing)
{
    ASSERT_TRUE(WriteSound("hum", Tone(100)));
    // Taken before the shutdown, because the generation must differ once the resources are gone.
    TSU32 const    u32Generation = eCSoundResource2::GetGeneration();
    eCAudioChannel Channel;
    // Two plays of one sound: this one leaves no channel handle with the test, the next one does.
    // Both are still running when the resource goes.
    ASSERT_TRUE(eCSoundResource2::Play3D(bCString("hum"), eCSoundResource2::SPlay3D()));
    ASSERT_TRUE(eCResource2::GetSound(bCString("hum"))->Play3D(eCSoundResource2::SPlay3D(), &Channel));
    // The caches go, and with them the resource; its channels end later.
    m_pResources->Shutdown();
    EXPECT_NE(eCSoundResource2::GetGeneration(), u32Generation);
    // The 100 millisecond tones end here, after their resource. Channels carry the resource's
    // address as user data, so end handling that followed it would touch freed memory.
    Advance(300);
    EXPECT_FALSE(Channel.IsPlaying());
    // Started again so that the fixture gets back an initialised resource module.
    ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
}

TEST_F(SoundResource, ARollOffPresetGivesItsDistancesAndFallOffAndItsVolumeOnlyWhenAskedFor)
{
    // The audio library reads its presets when the module starts.
    ::mkdir(m_Folder.Path("data/raw").GetText(), 0755);
    ::mkdir(m_Folder.Path("data/raw/library").GetText(), 0755);
    ::mkdir(m_Folder.Path("data/raw/library/audio").GetText(), 0755);
    ::mkdir(m_Folder.Path("data/compiled").GetText(), 0755);
    ::mkdir(m_Folder.Path("data/compiled/library").GetText(), 0755);
    // The folders are made on disk first, then the directory is mounted again, and only then is
    // the preset saved into it.
    m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH);
    // This object serves just to write the preset file. Its reference is released after saving,
    // and the plays below use what the audio module reads back.
    auto * pPreset = static_cast<eCAudioRollOffPreset *>(eCAudioRollOffPreset::CreateObject());
    pPreset->AccessDistance().SetMinMax(100.0f, 900.0f);
    pPreset->AccessVolume()  = 0.3f;
    // The opposite of the logarithmic fall-off in the record below, so the final mode check can
    // tell which one won.
    pPreset->AccessFallOff() = eEAudioChannelFallOff_Linear;
    ASSERT_TRUE(pPreset->SaveRawAs(bCString("Near"), eCAudioRollOffPreset::GetClassRawPath()));
    pPreset->ReleaseReference();
    // The restart makes the audio module read the preset just saved; without it the name would be
    // unknown and the record's own values would stay.
    m_pAudio->Shutdown();
    ASSERT_EQ(m_pAudio->Initialize(), bEResult_Ok);
    FMOD_System_SetClock(Library(), nullptr, nullptr);
    ASSERT_TRUE(WriteSound("hum", Tone(100)));

    // Distances and fall-off come from the preset in both cases. The volume stays at the record's
    // 0.8 until the second switch is on, then becomes the preset's 0.3.
    struct SCase
    {
        bool  bUseVolume;
        TSF32 fVolume;
    } const arrCases[] = {{false, 0.8f}, {true, 0.3f}};
    for (SCase const & Case : arrCases)
    {
        eCSoundResource2::SPlay3D Play;
        Play.m_fVolume              = 0.8f;
        // Far from the preset's 100 and 900, so a record value that slipped through would be
        // noticed.
        Play.m_fMinDistance         = 5.0f;
        Play.m_fMaxDistance         = 50.0f;
        Play.m_enuFallOff           = eEAudioChannelFallOff_Logarithmic;
        Play.m_strRollOffPreset     = "near"; // any case
        Play.m_bUseRollOffPreset    = true;
        Play.m_bUseVolumeFromPreset = Case.bUseVolume;
        eCAudioChannel Channel;
        ASSERT_TRUE(eCResource2::GetSound(bCString("hum"))->Play3D(Play, &Channel));
        TSF32 fMin = 0.0f, fMax = 0.0f, fVolume = 0.0f;
        Channel.GetMinMaxDistance(fMin, fMax);
        Channel.GetVolume(fVolume);
        EXPECT_EQ(fMin, 100.0f);
        EXPECT_EQ(fMax, 900.0f);
        EXPECT_FLOAT_EQ(fVolume, Case.fVolume);
        // The fall-off is read as a mode bit of the FMOD channel, where the linear bit shows that
        // the preset replaced the record's logarithmic setting.
        FMOD_MODE u32Mode = 0;
        ASSERT_EQ(Channel.GetHandle()->getMode(&u32Mode), FMOD_OK);
        EXPECT_NE(u32Mode & FMOD_3D_LINEARROLLOFF, 0u);
    }
}

TEST_F(SoundResource, Play2DPlaysOnceAtTheVolumeInTheGroup)
{
    ASSERT_TRUE(WriteSound("click", Tone(100), 1));
    eCAudioChannel Channel;
    ASSERT_TRUE(eCSoundResource2::Play2D(bCString("click"), eEAudioChannelGroup_GUI, 0.4f, &Channel));
    TSF32 fVolume = 0.0f;
    Channel.GetVolume(fVolume);
    EXPECT_FLOAT_EQ(fVolume, 0.4f);
    TSI32 iLoops = 7;
    Channel.GetLoopCount(iLoops);
    EXPECT_EQ(iLoops, 0);
    FMOD::ChannelGroup * pGroup = nullptr;
    ASSERT_EQ(Channel.GetHandle()->getChannelGroup(&pGroup), FMOD_OK);
    // Compares the FMOD group handles, which proves that the channel runs in the GUI group of the
    // audio module and not merely that a group was set.
    EXPECT_EQ(pGroup, m_pAudio->GetChannelGroup(eEAudioChannelGroup_GUI)->GetHandle());
    Advance(30);
    EXPECT_GT(Peak(), 0.0f);
    EXPECT_FALSE(eCSoundResource2::Play2D(bCString("nosuchsound"), eEAudioChannelGroup_GUI, 1.0f, nullptr));
}

namespace
{
    // Writes a raw file into the mounted data folder and opens it as an import reads it.
    class SoundImport : public SoundTest
    {
    protected:
        // Returns what OnImportData returned and fills a_strBlock with whatever it wrote. The
        // resource is passed in so that the caller can read its flags, duration and links
        // afterwards.
        bool Import(char const * a_pcFile, fmodtest::Bytes const & a_Bytes, eCSoundResource2 & a_Resource,
                    std::string & a_strBlock)
        {
            // Built from a range rather than a C string, so zero bytes in the sound data are kept.
            m_Folder.Write((std::string("data/") + a_pcFile).c_str(), std::string(a_Bytes.begin(), a_Bytes.end()));
            // Mounted again after the file was written and before it is opened through the mounted
            // path.
            m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH);
            eCResourceInputStream2 Raw;
            // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that
            // returns void.
            EXPECT_TRUE(Raw.Open(bCString("#K4:/data/") + a_pcFile)) << a_pcFile;
            eCResourceOutputStream2 Out;
            bool const              bImported = a_Resource.OnImportData(Raw, Out);
            // Sized from the stream, so an import that wrote nothing gives an empty string and the
            // read below is skipped.
            a_strBlock.assign(static_cast<std::size_t>(Out.GetSize()), '\0');
            // The import leaves the position behind what it wrote, so the stream is rewound before
            // reading.
            Out.SetPosition(0, bEStreamSeekMode_Begin);
            if (!a_strBlock.empty())
                Out.Read(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
            return bImported;
        }
        // A tone of the milliseconds with a cue point named at the sample frame.
        static fmodtest::Bytes CuedTone(unsigned int a_uMilliseconds, char const * a_pcName, std::uint32_t a_u32Frame)
        {
            fmodtest::Bytes Data;
            // 48 samples make one millisecond at 48000 Hz; 1000 milliseconds give 48000 samples of
            // four bytes, or 192000 bytes.
            for (unsigned int i = 0; i < a_uMilliseconds * 48u; ++i)
            {
                float const   fValue = 0.25f;
                std::uint32_t u32    = 0;
                // Copies the bits of the float, since converting the value to an integer would
                // store 0.
                std::memcpy(&u32, &fValue, 4);
                fmodtest::Put32(Data, u32);
            }
            fmodtest::Bytes Cue;
            // The cue chunk starts with the number of points. The point follows with its id, its
            // play order position, the chunk it refers to, two offsets that stay 0 for plain PCM
            // data, and the sample frame.
            fmodtest::Put32(Cue, 1);
            fmodtest::Put32(Cue, 7); // the point's id
            fmodtest::Put32(Cue, 0);
            fmodtest::PutTag(Cue, "data");
            fmodtest::Put32(Cue, 0);
            fmodtest::Put32(Cue, 0);
            fmodtest::Put32(Cue, a_u32Frame);
            fmodtest::Bytes Label;
            // The same id as in the cue chunk; it is what ties the name to the point.
            fmodtest::Put32(Label, 7);
            for (char const * pc = a_pcName; *pc; ++pc)
                Label.push_back(static_cast<unsigned char>(*pc));
            // Label text ends with a zero byte. For "Hit" the label holds 4 + 3 + 1 = 8 bytes.
            Label.push_back(0);
            fmodtest::Bytes List;
            // The list type comes before its sub-chunks, so the tag is written ahead of the label.
            fmodtest::PutTag(List, "adtl");
            fmodtest::Bytes const Labl = fmodtest::Chunk("labl", Label);
            List.insert(List.end(), Labl.begin(), Labl.end());
            // The format describes the samples written above: float data, one channel, 48000 Hz,
            // 32 bits.
            return fmodtest::Riff({fmodtest::Chunk("fmt ", fmodtest::Fmt(3, 1, 48000, 32)),
                                   fmodtest::Chunk("data", Data), fmodtest::Chunk("cue ", Cue),
                                   fmodtest::Chunk("LIST", List)});
        }
    };
} // namespace

TEST_F(SoundImport, AWavKeepsItsBytesWithFlagsFromItsPassiveNameAndLinksOnlyWhenFlat)
{
    // Frame 24000 of 48000 puts the cue in the middle of the one second tone.
    fmodtest::Bytes const Cued = CuedTone(1000, "Hit", 24000);
    // The passive part of a name starts at the percent sign. There "_2d" gives flags 3 and lets
    // the cue become a link, while "_SW" gives 2 and no link, although all four files hold the
    // same cue.
    struct SCase
    {
        char const * pcFile;
        TSU8         u8Flags;
        size_t       nLinks;
    } const arrCases[] = {
        {"step%_2d.wav", 3, 1},
        {"step%_SW.wav", 2, 0},
        {"step.wav", 0, 0},
        {"step_2d.wav", 0, 0}, // "_2d" outside the passive part counts for nothing
    };
    for (SCase const & Case : arrCases)
    {
        eCSoundResource2 Resource;
        std::string      strBlock;
        ASSERT_TRUE(Import(Case.pcFile, Cued, Resource, strBlock)) << Case.pcFile;
        // 48000 frames at 48000 Hz are 1000 milliseconds.
        EXPECT_EQ(Resource.GetDuration(), 1000u) << Case.pcFile;
        EXPECT_EQ(Resource.GetFlags(), Case.u8Flags) << Case.pcFile;
        EXPECT_EQ(strBlock, std::string(Cued.begin(), Cued.end())) << "the PCM WAV as it is: " << Case.pcFile;
        // Fatal on purpose: the checks below index the first link.
        ASSERT_EQ(static_cast<size_t>(Resource.GetLinks().GetCount()), Case.nLinks) << Case.pcFile;
        if (Case.nLinks)
        {
            EXPECT_STREQ(Resource.GetLinks()[0].m_strName.GetText(), "Hit");
            // The link position is in milliseconds, not frames: 24000 / 48 = 500.
            EXPECT_EQ(Resource.GetLinks()[0].m_u32Position, 500u);
        }
    }
    // A flat sound without sync points imports with no links.
    eCSoundResource2 Plain;
    std::string      strBlock;
    ASSERT_TRUE(Import("plain%_2d.wav", Tone(100), Plain, strBlock));
    EXPECT_EQ(Plain.GetLinks().GetCount(), 0);
    EXPECT_EQ(Plain.GetDuration(), 100u);
}

TEST_F(SoundImport, AnImportedWavLoadsAndPlaysFromItsBlock)
{
    eCSoundResource2 Imported;
    std::string      strBlock;
    ASSERT_TRUE(Import("hum.wav", Tone(200), Imported, strBlock));
    // Writes the imported block and flags as a compiled sound of the same name, so the play below
    // runs on what the import produced and not on the raw file.
    ASSERT_TRUE(WriteSound("hum",
                           fmodtest::Bytes(reinterpret_cast<unsigned char const *>(strBlock.data()),
                                           reinterpret_cast<unsigned char const *>(strBlock.data()) + strBlock.size()),
                           Imported.GetFlags()));
    eCSoundResource2 * pHum = eCResource2::GetSound(bCString("hum"));
    ASSERT_NE(pHum, nullptr);
    EXPECT_TRUE(pHum->Play2D(static_cast<eEAudioChannelGroup>(4), 1.0f, nullptr));
    Advance(50);
    // Asks for a clear signal rather than anything above zero.
    EXPECT_GT(Peak(), 0.1f);
}

TEST_F(SoundImport, AnMpegFileIsItsOwnBlockAndWhatIsNoSoundDoesNotImport)
{
    // Skipped where the FMOD library in use can't decode MPEG, since the import needs the duration
    // from it.
    if (FMODTest_CanDecodeMpeg())
    {
        fmodtest::Bytes Mp3;
        for (int i = 0; i < 40; ++i)
        {
            Mp3.insert(Mp3.end(), {0xFF, 0xFB, 0x90, 0x64}); // silent layer III frames
            // Pads each four byte header with 413 zeros to a frame of 417 bytes; 40 frames make
            // 16680 bytes.
            Mp3.resize(Mp3.size() + 413, 0);
        }
        eCSoundResource2 Resource;
        std::string      strBlock;
        ASSERT_TRUE(Import("music.mp3", Mp3, Resource, strBlock));
        // The MPEG data becomes the block byte for byte, without being decoded or encoded again.
        EXPECT_EQ(strBlock, std::string(Mp3.begin(), Mp3.end()));
        EXPECT_GT(Resource.GetDuration(), 0u);
    }
    // A well-formed WAV header with no samples: there is nothing to play, so it must be refused
    // like plain garbage.
    fmodtest::Bytes const Empty =
        fmodtest::Riff({fmodtest::Chunk("fmt ", fmodtest::Fmt(3, 1, 48000, 32)), fmodtest::Chunk("data", {})});
    fmodtest::Bytes const Garbage(64, 0x33);
    for (auto const & Case : {std::make_pair("silence.wav", Empty), std::make_pair("noise.wav", Garbage)})
    {
        eCSoundResource2 Resource;
        std::string      strBlock;
        EXPECT_FALSE(Import(Case.first, Case.second, Resource, strBlock)) << Case.first;
        // A refused import writes nothing, so no partial block is left for a caller to store.
        EXPECT_TRUE(strBlock.empty()) << Case.first;
    }
}

// Builds the codec with no arguments, with one rate and with two rates and a quality. The first
// and last report a variable bit rate; the one with a single rate is constant and has 0 as its
// highest rate. Encode returns false and leaves the output stream empty.
TEST(LameMp3Codec, TheThreeFormsHoldTheirRatesAndNoEncoderIsBuilt)
{
    eCLameMp3Codec const Default;
    EXPECT_EQ(Default.GetBitRate(), 128);
    EXPECT_EQ(Default.GetHighestBitRate(), 192);
    EXPECT_FLOAT_EQ(Default.GetQuality(), 0.4f);
    EXPECT_TRUE(Default.IsVariableBitRate());
    eCLameMp3Codec const Constant(160);
    EXPECT_EQ(Constant.GetBitRate(), 160);
    EXPECT_EQ(Constant.GetHighestBitRate(), 0);
    EXPECT_FALSE(Constant.IsVariableBitRate());
    eCLameMp3Codec          Variable(96, 256, 0.7f);
    eCResourceOutputStream2 Out;
    short const             asPCM[4] = {};
    EXPECT_TRUE(Variable.IsVariableBitRate());
    EXPECT_EQ(Variable.GetHighestBitRate(), 256);
    // The size is given in bytes: four 16-bit samples make 8. The input is valid, so the refusal
    // isn't caused by empty data.
    EXPECT_FALSE(Variable.Encode(asPCM, sizeof(asPCM), 44100, 1, Out));
    EXPECT_EQ(Out.GetSize(), 0) << "nothing written";
}
