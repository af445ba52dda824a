/*
 * Starts the audio module with different options and checks its groups, mutes, listener, reverb
 * and occlusion, mostly by comparing what it reports with what the sound library holds. Options
 * are set before StartModule, which builds the module from them. The fixture collects the sounds
 * and rooms a test makes and releases them before the base fixture tears down; a probe module is
 * released after that. Rooms are box meshes registered with the portal admin, and the reverb and
 * occlusion tests take their expected values from the places of those boxes and their portals.
 */
#include <map>
#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "ts_audiotesting.h"
#include "ts_portaltesting.h"

namespace
{
    using fmodtest::Constant;
    using fmodtest::FloatWav;

    // The module with reverb presets a test gives, and its protected
    // round-robin occlusion update.
    class eCAudioModuleProbe : public eCAudioModule
    {
    public:
        using eCAudioModule::UpdateOcclusion;

        // Stands in for the preset lookup. A miss returns false and leaves the properties as they
        // are.
        TSBool FindReverbPreset(bCString const & a_strKey, FMOD_REVERB_PROPERTIES & a_Properties) const override
        {
            // The map compares letters exactly, so a room's "Hall" finds the entry "hall" only
            // because the module passes its key in lower case.
            auto const it = m_mapPresets.find(a_strKey.GetText());
            if (it == m_mapPresets.end())
                return TSFalse;
            a_Properties = it->second;
            return TSTrue;
        }

        // Filled by the test after the start and before the first Process call.
        std::map<std::string, FMOD_REVERB_PROPERTIES> m_mapPresets;
    };

    class AudioModule : public AudioTest
    {
    protected:
        void TearDown() override
        {
            // Sounds and rooms go first, while the module they were made with still exists.
            for (eCAudioSound * pSound : m_arrSounds)
                pSound->ReleaseReference();
            for (eCPortalRoom_PS * pRoom : m_arrRooms)
                pRoom->ReleaseReference();
            AudioTest::TearDown();
            // The probe is the same object as the module the base fixture works with, so its
            // reference is dropped only after the base has finished. It is null in tests that used
            // the plain module.
            if (m_pProbe)
                m_pProbe->ReleaseReference();
        }

        bEResult StartProbe()
        {
            // This reference belongs to the fixture, separately from the use StartModule makes of
            // the object.
            m_pProbe = new eCAudioModuleProbe;
            m_pProbe->Create();
            return StartModule(m_pProbe);
        }

        // Every sample has the same value, so a peak depends on the volumes alone and not on the
        // moment it is read. The fixture keeps the reference.
        eCAudioSound * Sound(float a_fValue, TSU32 a_u32Mode)
        {
            m_arrSounds.push_back(NewSound(FloatWav(Constant(4800, a_fValue)), a_u32Mode));
            return m_arrSounds.back();
        }

        // A room over the box, registered with the portal admin.
        eCPortalRoom_PS * Room(char const * a_pcName, bCBox const & a_Box, char const * a_pcPreset = "")
        {
            // The mesh is entered under the room's name before OnPostRead, because the room refers
            // to its mesh only by that name.
            STestMesh Mesh;
            Mesh.AddBox(a_Box);
            m_Meshes.Add(a_pcName, Mesh);
            eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
            pRoom->SetMeshFileName(bCString(a_pcName));
            pRoom->SetReverbPreset(bCString(a_pcPreset));
            pRoom->OnPostRead();
            m_arrRooms.push_back(pRoom);
            return pRoom;
        }

        void SetListener(bCVector const & a_vecPosition)
        {
            // The null arguments leave velocity and directions as they are; only the position is
            // set.
            ASSERT_EQ(m_pModule->GetSystem()->SetListenerAttributes(0, &a_vecPosition, nullptr, nullptr, nullptr),
                      eEAudioResult_Ok);
        }

        static void Occlusion(eCAudioChannel & a_Channel, TSF32 & a_fDirect, TSF32 & a_fReverb)
        {
            EXPECT_EQ(a_Channel.GetDirectOcclusion(a_fDirect), eEAudioResult_Ok);
            EXPECT_EQ(a_Channel.GetReverbOcclusion(a_fReverb), eEAudioResult_Ok);
        }

        eCAudioModuleProbe *           m_pProbe = nullptr;
        std::vector<eCAudioSound *>    m_arrSounds;
        std::vector<eCPortalRoom_PS *> m_arrRooms;
        eCTestMeshSource               m_Meshes;
    };

    bCBox Box(TSF32 a_fMinX, TSF32 a_fMinY, TSF32 a_fMinZ, TSF32 a_fMaxX, TSF32 a_fMaxY, TSF32 a_fMaxZ)
    {
        return bCBox(bCVector(a_fMinX, a_fMinY, a_fMinZ), bCVector(a_fMaxX, a_fMaxY, a_fMaxZ));
    }

    // Instance and Flags hold values that the module must not pass on: the reverb test finds 0 and
    // 0x33F in the library. DecayTime has to arrive unchanged.
    FMOD_REVERB_PROPERTIES Preset(int a_iEnvironment)
    {
        FMOD_REVERB_PROPERTIES Properties{};
        Properties.Instance    = 3; // the module writes instance 0
        Properties.Environment = a_iEnvironment;
        Properties.DecayTime   = 1.49f;
        Properties.Flags       = 0x1;
        return Properties;
    }

    // The time in milliseconds that the engine timer sees while TestClock is installed; a test
    // moves it on by hand.
    TSU32 g_u32Now = 0;
    TSU32 TestClock(void *)
    {
        return g_u32Now;
    }
} // namespace

TEST_F(AudioModule, WithAudioDisabledTheModuleRunsWithoutSystemGroupsOrReverb)
{
    Set(eSAudioOptions::GetInstance().m_DisableAudio, true);
    // Audio switched off by option is not an error: the start succeeds and there is simply no
    // system.
    ASSERT_EQ(StartModule(), bEResult_Ok);
    EXPECT_EQ(m_pModule->GetSystem(), nullptr);
    for (TSI32 i = 0; i < eEAudioChannelGroup_Count; ++i)
    {
        EXPECT_EQ(m_pModule->GetChannelGroup(static_cast<eEAudioChannelGroup>(i)), nullptr) << i;
        EXPECT_EQ(m_pModule->GetChannelGroupPriority(static_cast<eEAudioChannelGroup>(i)), 0) << i;
    }
    EXPECT_EQ(m_pModule->GetReverb(), nullptr);
    // Every operation does nothing.
    m_pModule->Process();
    m_pModule->Mute(TSTrue, eEAudioChannelGroup_FX);
    m_pModule->SuperMute(TSTrue);
    m_pModule->ApplyConfiguration();
    EXPECT_EQ(m_pModule->GetListenerPosition(), bCVector(0, 0, 0));
    EXPECT_EQ(m_pModule->GetListenerFwdDir(), bCVector(0, 0, 0));
    EXPECT_FALSE(m_pModule->UpdateOcclusion(nullptr));
    // One variable serves for all three numbers, since a failed lookup is judged by its return
    // value alone.
    TSF32                 f          = 0;
    eEAudioChannelFallOff enuFallOff = eEAudioChannelFallOff_Linear;
    EXPECT_FALSE(m_pModule->GetRollOffPreset(bCString("any"), f, f, f, enuFallOff));
    EXPECT_EQ(m_pModule->GetPresetLibrary(), nullptr);
    // The statistics page is there, with zeros (see the statistics tests).
    eCStatistic * pPage = m_pModule->CreateStatistics();
    EXPECT_NE(pPage, nullptr);
    // The caller owns the page and has to delete it.
    delete pPage;
}

TEST_F(AudioModule, AFailedStartLeavesAudioAbsentAndTheEngineGoesOn)
{
    // Only the next initialisation fails; the second start at the end of this test therefore
    // succeeds.
    FMODTest_FailNext(FMODTEST_FAIL_INIT);
    EXPECT_EQ(StartModule(), eEResult_Failed);
    EXPECT_EQ(m_pModule->GetSystem(), nullptr);
    EXPECT_EQ(m_pModule->GetChannelGroup(eEAudioChannelGroup_Master), nullptr);
    EXPECT_EQ(m_pModule->GetReverb(), nullptr);
    m_pModule->Process();
    eCAudioSound                    Sound;
    // The description only points into these bytes, so they must outlive the Create call.
    fmodtest::Bytes const           Bytes = FloatWav(Constant(480, 0.5f));
    eCAudioSound::SCreateFromMemory Description;
    Description.m_pData     = Bytes.data();
    Description.m_u32Length = static_cast<TSU32>(Bytes.size());
    Description.m_u32Mode   = FMOD_OPENMEMORY | FMOD_CREATESAMPLE;
    // Without a system a sound reports that nothing is initialised instead of trying to reach the
    // library.
    EXPECT_EQ(Sound.Create(Description), eEResult_NotInitialised);
    // A later start in the same process finds a working device.
    m_pModule->Shutdown();
    // Shutdown comes first even though the start had failed, so that Initialize begins from a
    // clean state.
    EXPECT_EQ(m_pModule->Initialize(), bEResult_Ok);
    EXPECT_NE(m_pModule->GetSystem(), nullptr);
}

TEST_F(AudioModule, TheTenGroupsFormTheTreeWithTheirVolumesAndPriorities)
{
    // The volume options run to 255: 51 / 255 = 0.2 for speech and 102 / 255 = 0.4 for ambient.
    Set(eSAudioOptions::GetInstance().m_VolumeSpeech, 51);
    Set(eSAudioOptions::GetInstance().m_VolumeAmbient, 102);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    // The library's volume is the reported one times a fixed factor of the group. Ambient reports
    // 0.4 and has factor 0.5, so the library holds 0.2; Music reports 1 and holds 0.4. GetVolume
    // takes the factor out again.
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcParent;
        TSF32        m_fLibraryVolume; // the group's own volume in the library
        TSF32        m_fReported;      // GetVolume
        TSU8         m_u8Priority;
    };
    // The rows stand in the order of the group numbers, because the loop uses its index both as
    // row and as group.
    SRow const arrRows[eEAudioChannelGroup_Count] = {
        {"Master", "FMOD master group", 1.0f, 1.0f, 0},
        {"Voice", "Master", 0.2f, 0.2f, 1},
        {"Voice_NoOcclusion", "Voice", 1.0f, 1.0f, 1},
        {"Music", "Master", 0.4f, 1.0f, 2},
        {"FX", "Master", 1.0f, 1.0f, 3},
        {"Effect_FX", "FX", 0.5f, 1.0f, 4},
        {"SVM", "FX", 1.0f, 1.0f, 5},
        {"Ambient", "Master", 0.2f, 0.4f, 6},
        {"Credits", "Master", 1.0f, 1.0f, 7},
        {"GUI", "Master", 1.0f, 1.0f, 1},
    };
    for (TSI32 i = 0; i < eEAudioChannelGroup_Count; ++i)
    {
        SRow const &          Row    = arrRows[i];
        eCAudioChannelGroup * pGroup = m_pModule->GetChannelGroup(static_cast<eEAudioChannelGroup>(i));
        ASSERT_NE(pGroup, nullptr) << Row.m_pcName;
        ASSERT_NE(pGroup->GetHandle(), nullptr) << Row.m_pcName;
        char acName[256] = {};
        pGroup->GetHandle()->getName(acName, sizeof(acName));
        EXPECT_STREQ(acName, Row.m_pcName);
        FMOD::ChannelGroup * pParent = nullptr;
        pGroup->GetHandle()->getParentGroup(&pParent);
        // Master is checked too: its parent is the library's own master group, on top of the
        // module's tree.
        ASSERT_NE(pParent, nullptr) << Row.m_pcName;
        pParent->getName(acName, sizeof(acName));
        EXPECT_STREQ(acName, Row.m_pcParent) << Row.m_pcName;
        float fLibrary = -1;
        pGroup->GetHandle()->getVolume(&fLibrary);
        EXPECT_NEAR(fLibrary, Row.m_fLibraryVolume, 1e-6f) << Row.m_pcName;
        TSF32 fReported = -1;
        EXPECT_EQ(pGroup->GetVolume(fReported), eEAudioResult_Ok);
        EXPECT_NEAR(fReported, Row.m_fReported, 1e-6f) << Row.m_pcName;
        EXPECT_EQ(m_pModule->GetChannelGroupPriority(static_cast<eEAudioChannelGroup>(i)), Row.m_u8Priority)
            << Row.m_pcName;
    }
    // Only 0 to 9 name a group.
    for (TSI32 iOutside : {-1, 10, 32, 1000000})
    {
        // Numbers just below and just above the valid range, and far beyond it, give null. The
        // priority 0 is also that of Master, so it does not tell a wrong number from a right one.
        EXPECT_EQ(m_pModule->GetChannelGroup(static_cast<eEAudioChannelGroup>(iOutside)), nullptr) << iOutside;
        EXPECT_EQ(m_pModule->GetChannelGroupPriority(static_cast<eEAudioChannelGroup>(iOutside)), 0) << iOutside;
    }
    // The reverb waits switched off; the world size went to the library.
    ASSERT_NE(m_pModule->GetReverb(), nullptr);
    // Starts as true, so a call that wrote nothing would fail the check.
    bool bActive = true;
    m_pModule->GetReverb()->getActive(&bActive);
    EXPECT_FALSE(bActive);
    float fWorld = 0;
    Library()->getGeometrySettings(&fWorld);
    // The size that applies when the test sets no world size of its own.
    EXPECT_EQ(fWorld, 200000.0f);
}

TEST_F(AudioModule, NoReverbIsMadeWhenReverbIsOff)
{
    Set(eSAudioOptions::GetInstance().m_Reverb, false);
    // Shows that the world size reaches the library even when no reverb is made.
    Set(eSAudioOptions::GetInstance().m_WorldSize, 5000);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    EXPECT_EQ(m_pModule->GetReverb(), nullptr);
    float fWorld = 0;
    Library()->getGeometrySettings(&fWorld);
    EXPECT_EQ(fWorld, 5000.0f);
}

TEST_F(AudioModule, MusicPlaysAtFourTenthsAndMutesFollowTheLockButSuperMuteDoesNot)
{
    ASSERT_EQ(StartModule(), bEResult_Ok);
    // Both channels loop this one sound, so their peaks differ only through their groups.
    eCAudioSound * pSound = Sound(0.5f, FMOD_LOOP_NORMAL | FMOD_2D);
    eCAudioChannel Effect, Music;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, &Effect, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    Advance(20);
    // The reference for the later peaks. It is measured and not computed, which keeps the
    // library's own scaling out of the test.
    float const fEffect = Peak(240);
    ASSERT_GT(fEffect, 0.0f);
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSFalse, &Music, eEAudioChannelGroup_Music), eEAudioResult_Ok);
    // The effect is paused so that the next peak holds the music alone.
    ASSERT_EQ(Effect.Pause(TSTrue), eEAudioResult_Ok);
    Advance(20);
    EXPECT_NEAR(Peak(240), 0.4f * fEffect, 1e-4f) << "Music's scale factor";
    ASSERT_EQ(Effect.Pause(TSFalse), eEAudioResult_Ok);
    ASSERT_EQ(Music.Stop(), eEAudioResult_Ok);

    // Locked: muting FX is ignored, the effect stays audible.
    m_pModule->LockMute(TSTrue);
    EXPECT_TRUE(m_pModule->IsMuteLocked());
    // With the lock on, this request is dropped and not stored: the effect is audible now and
    // again after the super mute is lifted.
    m_pModule->Mute(TSTrue, eEAudioChannelGroup_FX);
    Advance(20);
    EXPECT_NEAR(Peak(240), fEffect, 1e-4f);
    // Super mute silences everything, lock or not, and lets go again.
    m_pModule->SuperMute(TSTrue);
    Advance(20);
    EXPECT_EQ(Peak(240), 0.0f);
    // Lifting the super mute restores the former level, so it did not overwrite the volumes of the
    // groups.
    m_pModule->SuperMute(TSFalse);
    Advance(20);
    EXPECT_NEAR(Peak(240), fEffect, 1e-4f);
    // Unlocked, the mute counts; a group outside 0-9 is ignored.
    m_pModule->LockMute(TSFalse);
    // Twelve names no group, so this call must have no effect; the silence below comes from the
    // next line.
    m_pModule->Mute(TSTrue, static_cast<eEAudioChannelGroup>(12));
    m_pModule->Mute(TSTrue, eEAudioChannelGroup_FX);
    Advance(20);
    EXPECT_EQ(Peak(240), 0.0f);
    m_pModule->Mute(TSFalse, eEAudioChannelGroup_FX);
    Advance(20);
    EXPECT_NEAR(Peak(240), fEffect, 1e-4f);
}

TEST_F(AudioModule, ProcessRunsEveryFrameAndPutsTheListenerOnTheCameraWithItsVelocity)
{
    eCTimer & Timer = eCTimer::GetInstance();
    g_u32Now        = 5000;
    // The test's clock replaces the real one, so the time between two updates is exactly what the
    // test adds.
    Timer.SetClock(&TestClock, nullptr);
    eCCameraBase * pCamera = new eCCameraBase;
    {
        // The block makes App end before the camera it points to is released.
        eCTestApplication App;
        App.SetCurrentCamera(pCamera);
        ASSERT_EQ(StartModule(), bEResult_Ok);
        bCMatrix matSpace;
        matSpace.SetIdentity();
        matSpace.AccessTranslation() = bCVector(100, 0, 0);
        pCamera->SetAudioListenerSpace(matSpace);

        // The processor calls it in every application state.
        eCProcessor::GetInstance().Process(0x10);
        EXPECT_EQ(m_pModule->GetListenerPosition(), bCVector(100, 0, 0));
        // The space has no rotation, so forward is its z axis.
        EXPECT_EQ(m_pModule->GetListenerFwdDir(), bCVector(0, 0, 1));
        // Starts at nines, so the zero velocity has to be written by the call and cannot be left
        // over.
        bCVector vecVelocity(9, 9, 9);
        m_pModule->GetSystem()->GetListenerAttributes(0, nullptr, &vecVelocity, nullptr, nullptr);
        EXPECT_EQ(vecVelocity, bCVector(0, 0, 0)) << "the first update";

        g_u32Now += 50;
        Timer.Update(TSFalse);
        // The frame length is read back from the timer, since the module divides by that value and
        // not by the 50 ms put into the clock.
        TSF32 const fSeconds = Timer.GetFrameTimeInSeconds();
        ASSERT_GT(fSeconds, 0.0f);
        matSpace.AccessTranslation() = bCVector(130, 0, 0);
        pCamera->SetAudioListenerSpace(matSpace);
        m_pModule->Process();
        m_pModule->GetSystem()->GetListenerAttributes(0, nullptr, &vecVelocity, nullptr, nullptr);
        // The listener moved from 100 to 130 within one frame. For a frame of 0.05 s that makes 30
        // / 0.05 = 600 units a second.
        EXPECT_NEAR(vecVelocity.GetX(), 30.0f / fSeconds, 1e-3f);
        EXPECT_EQ(vecVelocity.GetY(), 0.0f);

        // Switched on again: no previous space, zero velocity.
        m_pModule->EnableListenerAutoUpdate(TSTrue);
        matSpace.AccessTranslation() = bCVector(500, 0, 0);
        pCamera->SetAudioListenerSpace(matSpace);
        m_pModule->Process();
        m_pModule->GetSystem()->GetListenerAttributes(0, nullptr, &vecVelocity, nullptr, nullptr);
        EXPECT_EQ(vecVelocity, bCVector(0, 0, 0));
        // Switched off: the listener stays where it was.
        m_pModule->EnableListenerAutoUpdate(TSFalse);
        matSpace.AccessTranslation() = bCVector(900, 0, 0);
        pCamera->SetAudioListenerSpace(matSpace);
        m_pModule->Process();
        // The last place that was taken over while the update was on, not the 900 the camera has
        // now.
        EXPECT_EQ(m_pModule->GetListenerPosition(), bCVector(500, 0, 0));
        m_pModule->Shutdown();
        // The module was shut down here while App and the camera still existed; the cleared
        // pointer keeps the fixture from using it again.
        m_pModule = nullptr;
    }
    pCamera->ReleaseReference();
    // The timer outlives this test, so the test's clock has to be taken out of it.
    Timer.SetClock(nullptr, nullptr);
}

TEST_F(AudioModule, TheReverbFollowsTheRoomOfTheCamera)
{
    ASSERT_EQ(StartProbe(), bEResult_Ok);
    // The keys are in lower case while the rooms below spell them otherwise, which puts the
    // module's conversion to the test.
    m_pProbe->m_mapPresets["hall"] = Preset(7);
    m_pProbe->m_mapPresets["cave"] = Preset(11);
    Room("hall1", Box(0, 0, 0, 100, 100, 100), "Hall");
    Room("hall2", Box(100, 0, 0, 200, 100, 100), "HALL"); // the same preset in other letters
    Room("cave", Box(200, 0, 0, 300, 100, 100), "Cave");
    Room("odd", Box(300, 0, 0, 400, 100, 100), "NoSuchPreset");
    eCCameraBase * pCamera = new eCCameraBase;
    {
        eCTestApplication App;
        App.SetCurrentCamera(pCamera);
        eCTestApplication::SetInitialised(TSTrue);
        FMOD::Reverb * pReverb = m_pModule->GetReverb();
        ASSERT_NE(pReverb, nullptr);
        // Puts both the listener and the reverb space at the given x, half way up and across the
        // rooms, and runs one frame of the module. The rooms stand in a row along x, each 100
        // wide, so x alone chooses the room.
        auto Step = [&](TSF32 a_fX)
        {
            bCMatrix matSpace;
            matSpace.SetIdentity();
            matSpace.AccessTranslation() = bCVector(a_fX, 50, 50);
            pCamera->SetAudioListenerSpace(matSpace);
            pCamera->SetAudioReverbSpace(matSpace);
            m_pModule->Process();
        };
        auto Active = [&]
        {
            bool bActive = false;
            pReverb->getActive(&bActive);
            return bActive;
        };
        auto Environment = [&]
        {
            FMOD_REVERB_PROPERTIES Properties{};
            pReverb->getProperties(&Properties);
            return Properties.Environment;
        };

        Step(50);
        EXPECT_TRUE(Active());
        // The module keeps the converted key, not the room's spelling "Hall".
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "hall");
        FMOD_REVERB_PROPERTIES Properties{};
        pReverb->getProperties(&Properties);
        EXPECT_EQ(Properties.Environment, 7);
        EXPECT_EQ(Properties.Instance, 0);
        EXPECT_EQ(Properties.Flags, 0x33Fu);
        EXPECT_EQ(Properties.DecayTime, 1.49f);
        FMOD_VECTOR Position{};
        float       fMin = 0, fMax = 0;
        pReverb->get3DAttributes(&Position, &fMin, &fMax);
        EXPECT_EQ(Position.x, 50.0f);
        // The reverb is a sphere around the listener, with full effect up to 1 and none beyond
        // 1000.
        EXPECT_EQ(fMin, 1.0f);
        EXPECT_EQ(fMax, 1000.0f);

        // A mark in the library's properties shows whether they are sent.
        Properties.Environment = 99;
        // Written past the module, which does not know of it. As long as 99 can be read back
        // nothing was resent; a resent hall would show 7.
        pReverb->setProperties(&Properties);
        Step(150); // "HALL": the same key, nothing resent
        EXPECT_EQ(Environment(), 99);
        pReverb->get3DAttributes(&Position, nullptr, nullptr);
        EXPECT_EQ(Position.x, 150.0f) << "the sphere follows the listener every frame";
        Step(350); // an unknown preset changes nothing
        EXPECT_TRUE(Active());
        EXPECT_EQ(Environment(), 99);
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "hall");
        Step(1000); // outside every room: off, the key stays
        // Outside, the reverb is only switched off. The kept key is what lets the return to the
        // same preset do without sending it again.
        EXPECT_FALSE(Active());
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "hall");
        Step(50); // back with the last preset: on, not resent
        EXPECT_TRUE(Active());
        EXPECT_EQ(Environment(), 99);
        Step(250); // a new preset is sent
        EXPECT_EQ(Environment(), 11);
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "cave");
    }
    pCamera->ReleaseReference();
}

TEST_F(AudioModule, OcclusionComesFromThePortalRoomsOfListenerAndSource)
{
    ASSERT_EQ(StartModule(), bEResult_Ok);
    // West and East lie side by side along x and meet at x = 1000. North borders on West at y =
    // 1000 but has no portal, so nothing is heard through that wall.
    eCPortalRoom_PS * pWest  = Room("west", Box(0, 0, 0, 1000, 1000, 1000));
    eCPortalRoom_PS * pEast  = Room("east", Box(1000, 0, 0, 2000, 1000, 1000));
    eCPortalRoom_PS * pNorth = Room("north", Box(0, 1000, 0, 1000, 2000, 1000));
    // A door between West and East, its box centre at (1000, 500, 200), and
    // one from East to the outside at (2000, 500, 200). North has none.
    bCFrustum const Door(Box(990, 400, 0, 1010, 600, 400));
    // Each room has its own list of portals, so one door has to be entered on both sides.
    pWest->AddPortalTo(Door, pEast);
    pEast->AddPortalTo(Door, pWest);
    // A null target stands for the outside.
    pEast->AddPortalTo(bCFrustum(Box(1990, 400, 0, 2010, 600, 400)), nullptr);
    ASSERT_EQ(pWest->GetPortals().GetCount(), 1);
    ASSERT_EQ(pEast->GetPortals().GetCount(), 2);
    ASSERT_EQ(pNorth->GetPortals().GetCount(), 0);
    // The distances in the cases below are measured to this centre, so it is checked first.
    EXPECT_NEAR((pEast->GetPortals()[0].GetPortalBox().GetCenter() - bCVector(1000, 500, 200)).GetMagnitude(), 0.0f,
                1e-3f);

    eCAudioSound * pSound = Sound(0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    eCAudioChannel Channel;
    // Started paused: the channel stays valid and can be moved while nothing sounds.
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    // With an opening, the values depend on the listener's distance from its centre: 0 at the
    // centre, 0.4 and 0.3 at 100, and 0.8 and 0.6 from 200 on. With no opening between the two
    // places both are 1. The same room, or both places outside, gives 0.
    struct SCase
    {
        char const * m_pcName;
        bCVector     m_vecListener;
        bCVector     m_vecSource;
        TSF32        m_fDirect, m_fReverb;
    };
    SCase const arrCases[] = {
        {"same room", bCVector(500, 500, 200), bCVector(200, 200, 200), 0.0f, 0.0f},
        {"both outside", bCVector(5000, 500, 200), bCVector(6000, 500, 200), 0.0f, 0.0f},
        {"no opening towards the listener", bCVector(900, 500, 200), bCVector(500, 1500, 200), 1.0f, 1.0f},
        {"100 from the door", bCVector(900, 500, 200), bCVector(1500, 500, 200), 0.4f, 0.3f},
        {"250 from the door", bCVector(750, 500, 200), bCVector(1500, 500, 200), 0.8f, 0.6f},
        {"beyond 200 it stays full", bCVector(100, 500, 200), bCVector(1500, 500, 200), 0.8f, 0.6f},
        {"in the doorway", bCVector(999.9f, 500, 200), bCVector(1500, 500, 200), 0.0f, 0.0f},
        {"outside, 100 from the outer door", bCVector(2100, 500, 200), bCVector(1500, 500, 200), 0.4f, 0.3f},
        {"inside, the source outside, no outer door", bCVector(900, 500, 200), bCVector(3000, 500, 200), 1.0f, 1.0f},
        {"inside, the source outside, 100 from the outer door", bCVector(1900, 500, 200), bCVector(3000, 500, 200),
         0.4f, 0.3f},
    };
    for (SCase const & Case : arrCases)
    {
        // A value that no case expects, so the rows with 0 also prove that the occlusion was
        // written.
        Channel.GetHandle()->set3DOcclusion(0.55f, 0.55f);
        // The listener has to be placed first: SetLocation on the channel is the call that works
        // the occlusion out, from where the listener is then.
        SetListener(Case.m_vecListener);
        ASSERT_EQ(Channel.SetLocation(Case.m_vecSource), eEAudioResult_Ok) << Case.m_pcName;
        TSF32 fDirect = -1, fReverb = -1;
        Occlusion(Channel, fDirect, fReverb);
        EXPECT_NEAR(fDirect, Case.m_fDirect, 1e-3f) << Case.m_pcName;
        EXPECT_NEAR(fReverb, Case.m_fReverb, 1e-3f) << Case.m_pcName;
    }

    // The source hears the listener through the nearest opening.
    SetListener(bCVector(900, 500, 200));
    pEast->AddPortalTo(bCFrustum(Box(990, 400, 600, 1010, 600, 1000)), pWest); // centre (1000, 500, 800)
    ASSERT_EQ(Channel.SetLocation(bCVector(1500, 500, 200)), eEAudioResult_Ok);
    TSF32 fDirect = -1, fReverb = -1;
    Occlusion(Channel, fDirect, fReverb);
    // The listener is 100 from the old door and about 608 from the new one. The farther door would
    // give 0.8, so 0.4 shows that the nearer one was taken.
    EXPECT_NEAR(fDirect, 0.4f, 1e-3f);

    // A pan level below one half is heard as 2D: no occlusion; a 2D channel
    // needs none; switched off, nothing is touched.
    SetListener(bCVector(500, 1500, 200)); // North: no opening
    ASSERT_EQ(Channel.Set3DPanLevel(0.3f), eEAudioResult_Ok);
    // From North this place would give full occlusion; only the low pan level makes it 0.
    ASSERT_EQ(Channel.SetLocation(bCVector(1500, 500, 200)), eEAudioResult_Ok);
    Occlusion(Channel, fDirect, fReverb);
    EXPECT_EQ(fDirect, 0.0f);
    EXPECT_EQ(fReverb, 0.0f);
    // One half itself already counts as positional, so the full occlusion returns.
    ASSERT_EQ(Channel.Set3DPanLevel(0.5f), eEAudioResult_Ok);
    EXPECT_TRUE(Channel.UpdateOcclusion());
    Occlusion(Channel, fDirect, fReverb);
    EXPECT_EQ(fDirect, 1.0f);
    m_pModule->EnableOcclusionAutoUpdate(TSFalse);
    Channel.GetHandle()->set3DOcclusion(0.55f, 0.55f);
    // With the update off the call reports false and the mark of 0.55 stays in the library.
    EXPECT_FALSE(Channel.UpdateOcclusion());
    Occlusion(Channel, fDirect, fReverb);
    EXPECT_EQ(fDirect, 0.55f);
    m_pModule->EnableOcclusionAutoUpdate(TSTrue);
    eCAudioSound * pFlat = Sound(0.5f, FMOD_LOOP_NORMAL | FMOD_2D);
    eCAudioChannel Flat;
    ASSERT_EQ(pFlat->Play(FMOD_CHANNEL_FREE, TSTrue, &Flat, eEAudioChannelGroup_FX), eEAudioResult_Ok);
    // True, although there is nothing to work out: a 2D channel counts as up to date and not as a
    // failure.
    EXPECT_TRUE(Flat.UpdateOcclusion());
}

TEST_F(AudioModule, AVoiceWithoutOcclusionKeepsItsOwnButAGroupBelowItDoesNot)
{
    ASSERT_EQ(StartModule(), bEResult_Ok);
    Room("west", Box(0, 0, 0, 1000, 1000, 1000));
    Room("north", Box(0, 1000, 0, 1000, 2000, 1000));
    SetListener(bCVector(500, 500, 500));
    eCAudioSound * pSound = Sound(0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    eCAudioChannel Voice;
    ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Voice, eEAudioChannelGroup_Voice_NoOcclusion), eEAudioResult_Ok);
    // Two different values, both unlike the full occlusion that North would give, so that any
    // writing would show.
    Voice.GetHandle()->set3DOcclusion(0.25f, 0.125f);
    EXPECT_TRUE(Voice.UpdateOcclusion());
    ASSERT_EQ(Voice.SetLocation(bCVector(500, 1500, 500)), eEAudioResult_Ok);
    TSF32 fDirect = -1, fReverb = -1;
    Occlusion(Voice, fDirect, fReverb);
    EXPECT_EQ(fDirect, 0.25f);
    EXPECT_EQ(fReverb, 0.125f);

    // Only the channel's own group counts.
    FMOD::ChannelGroup * pChild = nullptr;
    ASSERT_EQ(Library()->createChannelGroup("Below", &pChild), FMOD_OK);
    // The new group hangs below the one without occlusion, and the channel then moves into it. The
    // channel is now occluded like any other, so the exemption is not inherited.
    m_pModule->GetChannelGroup(eEAudioChannelGroup_Voice_NoOcclusion)->GetHandle()->addGroup(pChild);
    ASSERT_EQ(Voice.GetHandle()->setChannelGroup(pChild), FMOD_OK);
    ASSERT_EQ(Voice.SetLocation(bCVector(500, 1500, 500)), eEAudioResult_Ok);
    Occlusion(Voice, fDirect, fReverb);
    EXPECT_EQ(fDirect, 1.0f);
    EXPECT_EQ(fReverb, 1.0f);
    // The test made this group in the library itself, so it also has to release it.
    pChild->release();
}

TEST_F(AudioModule, TheRoundRobinUpdateTakesThreePlayingChannelsFromItsCursor)
{
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 8);
    ASSERT_EQ(StartProbe(), bEResult_Ok);
    Room("west", Box(0, 0, 0, 1000, 1000, 1000));
    Room("north", Box(0, 1000, 0, 1000, 2000, 1000));
    SetListener(bCVector(500, 500, 500));
    eCAudioSound *              pSound = Sound(0.5f, FMOD_LOOP_NORMAL | FMOD_3D);
    // Sized once and not changed afterwards, so the channel objects stay where they are while
    // their sounds play.
    std::vector<eCAudioChannel> arrChannels(5);
    for (eCAudioChannel & Channel : arrChannels)
    {
        ASSERT_EQ(pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &Channel, eEAudioChannelGroup_FX), eEAudioResult_Ok);
        Channel.GetHandle()->set3DAttributes(nullptr, nullptr);
        // The place is set on the library's channel, because SetLocation would work out the
        // occlusion at once and leave nothing for the round robin to show.
        FMOD_VECTOR const Source{500, 1500, 500};
        Channel.GetHandle()->set3DAttributes(&Source, nullptr);
        Channel.GetHandle()->set3DOcclusion(0.0f, 0.0f);
    }
    // Paused channels count as playing; stop one so that it is skipped.
    ASSERT_EQ(arrChannels[1].Stop(), eEAudioResult_Ok);
    EXPECT_EQ(m_pModule->GetOcclusionCursor(), -1);
    // Takes channel 0, skips the stopped 1, then takes 2 and 3. That makes three, so 4 has to wait
    // and the cursor stays at 3.
    m_pProbe->UpdateOcclusion();
    // Listener and source are in rooms without portals, so an updated channel has exactly 1 and
    // one not yet reached still has 0.
    auto Occluded = [&](std::size_t a_Index)
    {
        TSF32 fDirect = -1;
        arrChannels[a_Index].GetDirectOcclusion(fDirect);
        return fDirect == 1.0f;
    };
    EXPECT_TRUE(Occluded(0));
    EXPECT_TRUE(Occluded(2));
    EXPECT_TRUE(Occluded(3));
    EXPECT_FALSE(Occluded(4));
    EXPECT_EQ(m_pModule->GetOcclusionCursor(), 3);
    m_pProbe->UpdateOcclusion(); // from 3 on: 3 and 4, then the end
    EXPECT_TRUE(Occluded(4));
    // The update does not wrap round to the first channel in the same call: it ends after two
    // channels, and the cursor names the last one updated.
    EXPECT_EQ(m_pModule->GetOcclusionCursor(), 4);
    // With occlusion off no update succeeds: the cursor ends at -1.
    m_pModule->EnableOcclusionAutoUpdate(TSFalse);
    m_pProbe->UpdateOcclusion();
    EXPECT_EQ(m_pModule->GetOcclusionCursor(), -1);
}

TEST_F(AudioModule, TheStartUpListMakesTheModuleAndTheApplicationsActivationDrivesSuperMute)
{
    // The engine creates its modules from this list by class name, so the entry is looked for by
    // its text.
    bool bListed = false;
    for (TSI32 i = 0; i < eCStartupComponents::GetEngineListCount(); ++i)
        bListed = bListed || std::string(eCStartupComponents::GetEngineList()[i].m_pcClassName) == "eCAudioModule";
    EXPECT_TRUE(bListed);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    FMOD::ChannelGroup * pMaster = nullptr;
    // The library's own master group, the parent of the module's Master. Super mute works there,
    // apart from the volumes of the module's groups.
    Library()->getMasterChannelGroup(&pMaster);
    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    float fVolume = -1;
    // Windows passes 0 as the first parameter when the application loses activation and a non-zero
    // value when it gains it, so this message mutes and the next one lifts the mute.
    App.HandleMessage(nullptr, WM_ACTIVATEAPP, 0, 0);
    pMaster->getVolume(&fVolume);
    EXPECT_EQ(fVolume, 0.0f);
    App.HandleMessage(nullptr, WM_ACTIVATEAPP, 1, 0);
    pMaster->getVolume(&fVolume);
    EXPECT_EQ(fVolume, 1.0f);
}
