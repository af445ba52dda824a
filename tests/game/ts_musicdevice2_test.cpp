// The music device over the engine's audio: streams and sound information
// made by sound name, their counts and interfaces, the lock a stream keeps
// on its resource, the load states, links and durations, and what a missing
// sound or a bad call gives.

#include <gtest/gtest.h>

#include <vector>

#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/music/ts_musicdevice2.h"
#include "ts_gametesting.h"

namespace
{
    // A started game with the audio stand-in, every data request loading at
    // once, and compiled sounds written on demand.
    class MusicDevice : public ::testing::Test
    {
    protected:
        // The sandbox must outlive the device, which borrows its FMOD system and channel group.
        // TearDown deletes the device by hand, and the sandbox goes later with the fixture.
        CGameSandbox     m_Game;
        gCMusicDevice2 * m_pDevice = nullptr;

        void SetUp() override
        {
            // A failed ASSERT leaves SetUp early, and googletest then skips the test body but
            // still runs TearDown. That is why m_pDevice starts as null and TearDown looks up the
            // resource module again.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            eCAudioModule * pAudio = eCAudioModule::GetInstance();
            ASSERT_NE(pAudio, nullptr);
            ASSERT_NE(pAudio->GetSystem(), nullptr);
            ASSERT_NE(eCResourceModule2::GetInstance(), nullptr);
            // Immediate mode belongs to the shared resource module and not to this fixture, so
            // TearDown switches it back.
            eCResourceModule2::GetInstance()->SetImmediateMode(true);
            eCAudioChannelGroup * pGroup = pAudio->GetChannelGroup(eEAudioChannelGroup_Music);
            // A missing music group is passed on as null here.
            // HandsOutTheEngineSystemAndMusicGroup then stops at its own check of GetChannelGroup.
            m_pDevice                    = new gCMusicDevice2(Library(), pGroup ? pGroup->GetHandle() : nullptr);
        }
        void TearDown() override
        {
            delete m_pDevice;
            if (eCResourceModule2 * pResources = eCResourceModule2::GetInstance())
                pResources->SetImmediateMode(false);
        }
        // Needs a started game: the module and its system are used without a check, which the
        // asserts in SetUp have covered before any test body runs.
        static FMOD::System * Library() { return eCAudioModule::GetInstance()->GetSystem()->GetHandle(); }
        // A compiled sound with its duration and links.
        bool WriteMusic(char const * a_pcName, TSU32 a_u32Ms, std::vector<eCSoundResource2::SLink> const & a_Links)
        {
            eCSoundResource2 Resource;
            eCResource2TestAccess::SetName(Resource, a_pcName);
            Resource.AccessFlags()    = 1;
            // The duration is stored beside the sound data and not worked out from it. The
            // information object reads this field, while the stream test measures the FMOD sound
            // itself, so both have to agree.
            Resource.AccessDuration() = a_u32Ms;
            for (auto const & Link : a_Links)
                Resource.AccessLinks().Add(Link);
            // 48 samples stand for one millisecond, so 500 ms gives 24000 samples of the constant
            // level 0.5.
            fmodtest::Bytes const   Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * a_u32Ms, 0.5f));
            eCResourceOutputStream2 Data;
            Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
            // The result is kept instead of returned at once, so the remount below runs even after
            // a failed save. The method is true when both steps worked.
            bool const bSaved = eCResource2TestAccess::Save(
                Resource, bCString("#K4:/data/compiled/") + a_pcName + "._xsnd", "", SRKFileTime{}, Data);
            // Remounting after the save lets the virtual file system see the new file. The folder
            // is mounted without a watch, so a file written later needs another remount.
            return CFXVirtualFileSystem::GetInstance().RemountDirectory(
                       bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH) &&
                   bSaved;
        }
    };

    eCSoundResource2::SLink MusicLink(char const * a_pcName, TSU32 a_u32Ms)
    {
        eCSoundResource2::SLink Link;
        Link.m_strName     = a_pcName;
        Link.m_u32Position = a_u32Ms;
        return Link;
    }
} // namespace

TEST_F(MusicDevice, HandsOutTheEngineSystemAndMusicGroup)
{
    EXPECT_EQ(Library(), m_pDevice->GetSystem());
    ASSERT_NE(nullptr, m_pDevice->GetChannelGroup());
    char acName[32] = {};
    ASSERT_EQ(FMOD_OK, m_pDevice->GetChannelGroup()->getName(acName, sizeof acName));
    EXPECT_STREQ("Music", acName);
}

TEST_F(MusicDevice, BadCallsAnswerFalseAndLeaveTheOutPointer)
{
    // The address 0x1 is a marker that is compared but not dereferenced. Starting from null could
    // not tell "left alone" from "set to null".
    IRKMusicSoundStream * pStream = reinterpret_cast<IRKMusicSoundStream *>(0x1);
    IRKMusicSoundInfo *   pInfo   = reinterpret_cast<IRKMusicSoundInfo *>(0x1);
    // The cast gives both list entries the type char const *, without which the braces have no
    // common element type to deduce.
    for (char const * pcName : {static_cast<char const *>(nullptr), ""})
    {
        EXPECT_FALSE(m_pDevice->CreateSoundStream(pcName, &pStream));
        EXPECT_FALSE(m_pDevice->CreateSoundInfo(pcName, &pInfo));
    }
    EXPECT_EQ(reinterpret_cast<IRKMusicSoundStream *>(0x1), pStream);
    EXPECT_EQ(reinterpret_cast<IRKMusicSoundInfo *>(0x1), pInfo);
    // The name is a proper one here, so the null out pointer is what makes the call fail. An
    // unknown name alone would still give true, as the next test shows.
    EXPECT_FALSE(m_pDevice->CreateSoundStream("theme", nullptr));
    EXPECT_FALSE(m_pDevice->CreateSoundInfo("theme", nullptr));
}

TEST_F(MusicDevice, UnknownSoundGivesObjectsOverNothing)
{
    IRKMusicSoundStream * pStream = nullptr;
    IRKMusicSoundInfo *   pInfo   = nullptr;
    // A missing sound does not make creation fail. The caller gets a usable object that reports
    // its lack through the state, a null sound, a duration of 0 and no links.
    ASSERT_TRUE(m_pDevice->CreateSoundStream("no such sound", &pStream));
    ASSERT_TRUE(m_pDevice->CreateSoundInfo("no such sound", &pInfo));
    ASSERT_NE(nullptr, pStream);
    ASSERT_NE(nullptr, pInfo);
    EXPECT_EQ(IRKMusicSoundStream::EState_Unavailable, pStream->GetState());
    EXPECT_EQ(nullptr, pStream->GetSound());
    EXPECT_EQ(0u, pInfo->GetDuration());
    EXPECT_EQ(0u, pInfo->GetLinkCount());
    bCString strName("kept");
    TSU32    u32Value = 7, u32Extra = 7;
    // Index 0 is already out of range when there are no links, and the failed look-up must not
    // touch the caller's name.
    EXPECT_FALSE(pInfo->GetLink(0, strName, u32Value, u32Extra));
    EXPECT_STREQ("kept", strName.GetText());
    // Creation hands over one reference, so this single Release brings the count to 0.
    EXPECT_EQ(0u, pStream->Release());
    EXPECT_EQ(0u, pInfo->Release());
}

TEST_F(MusicDevice, StreamLocksItsSoundOnceAndUnlocksItOnce)
{
    ASSERT_TRUE(WriteMusic("theme", 500, {}));
    eCSoundResource2 * pResource = eCResource2::GetSound(bCString("theme"));
    ASSERT_NE(nullptr, pResource);
    pResource->Lock(); // someone else's lock, which must survive
    IRKMusicSoundStream * pStream = nullptr;
    ASSERT_TRUE(m_pDevice->CreateSoundStream("theme", &pStream));
    // One lock from the test and one taken by the new stream.
    EXPECT_EQ(2u, pResource->GetLockCount());
    // Counts through either interface act on one count.
    IRKUnknown * pUnknown = nullptr;
    // The query itself adds a reference, so the stream goes from 1 to 2 and AddRef makes it 3. The
    // releases below then count down 2, 1, 0, whichever interface they go through.
    EXPECT_EQ(RK_S_OK, pStream->QueryInterface(IID_IRKUnknown, reinterpret_cast<void **>(&pUnknown)));
    ASSERT_NE(nullptr, pUnknown);
    EXPECT_EQ(3u, pStream->AddRef());
    EXPECT_EQ(2u, pUnknown->Release());
    EXPECT_EQ(1u, pStream->Release());
    // Dropping references does not touch the lock while one is left. The stream gives its lock
    // back with the last Release, which takes the resource from 2 to 1.
    EXPECT_EQ(2u, pResource->GetLockCount());
    EXPECT_EQ(0u, pStream->Release());
    EXPECT_EQ(1u, pResource->GetLockCount());
    pResource->Unlock();
}

TEST_F(MusicDevice, StreamReportsReadyAndItsFmodSound)
{
    ASSERT_TRUE(WriteMusic("theme", 500, {}));
    IRKMusicSoundStream * pStream = nullptr;
    ASSERT_TRUE(m_pDevice->CreateSoundStream("theme", &pStream));
    // Requests load at once in these tests, so the first poll finds the data.
    EXPECT_EQ(IRKMusicSoundStream::EState_Ready, pStream->GetState());
    FMOD::Sound * pSound = pStream->GetSound();
    ASSERT_NE(nullptr, pSound);
    unsigned int uLength = 0;
    ASSERT_EQ(FMOD_OK, pSound->getLength(&uLength, FMOD_TIMEUNIT_MS));
    // 24000 samples at 48 per millisecond come back as 500 ms, measured by FMOD from the loaded
    // data.
    EXPECT_EQ(500u, uLength);
    pStream->Release();
}

TEST_F(MusicDevice, InterfaceQueries)
{
    ASSERT_TRUE(WriteMusic("theme", 500, {}));
    IRKMusicSoundStream * pStream = nullptr;
    IRKMusicSoundInfo *   pInfo   = nullptr;
    ASSERT_TRUE(m_pDevice->CreateSoundStream("theme", &pStream));
    ASSERT_TRUE(m_pDevice->CreateSoundInfo("theme", &pInfo));
    struct
    {
        IRKUnknown *   pObject;
        RKGUID const * pID;
        TSU32          u32Result;
        char const *   pcWhat;
    } const arrCases[] = {
        {pStream, &IID_IRKMusicSoundStream, RK_S_OK, "stream as stream"},
        {pStream, &IID_IRKUnknown, RK_S_OK, "stream as unknown"},
        {pStream, &IID_IRKMusicSoundInfo, RK_E_NOINTERFACE, "stream as info"},
        {pInfo, &IID_IRKMusicSoundInfo, RK_S_OK, "info as info"},
        {pInfo, &IID_IRKUnknown, RK_S_OK, "info as unknown"},
        {pInfo, &IID_IRKMusicSoundStream, RK_E_NOINTERFACE, "info as stream"},
    };
    for (auto const & Case : arrCases)
    {
        // A refused query has to overwrite this marker with null, unlike the device's create
        // calls, which leave the pointer as it was.
        void * pOut = reinterpret_cast<void *>(0x1);
        EXPECT_EQ(Case.u32Result, Case.pObject->QueryInterface(*Case.pID, &pOut)) << Case.pcWhat;
        if (Case.u32Result == RK_S_OK)
        {
            ASSERT_NE(nullptr, pOut) << Case.pcWhat;
            // Releasing through pObject pays for the reference that came with pOut, because both
            // share one count: 1, then 2 after the query, then 1 again.
            EXPECT_EQ(1u, Case.pObject->Release()) << Case.pcWhat << ": the query added one reference";
        }
        else
            EXPECT_EQ(nullptr, pOut) << Case.pcWhat;
    }
    // Reaching 0 here also shows that the refused queries added no reference.
    EXPECT_EQ(0u, pStream->Release());
    EXPECT_EQ(0u, pInfo->Release());
}

TEST_F(MusicDevice, InfoAnswersDurationAndLinks)
{
    ASSERT_TRUE(WriteMusic("theme", 900, {MusicLink("verse", 300), MusicLink("chorus", 600)}));
    IRKMusicSoundInfo * pInfo = nullptr;
    ASSERT_TRUE(m_pDevice->CreateSoundInfo("theme", &pInfo));
    EXPECT_EQ(900u, pInfo->GetDuration());
    ASSERT_EQ(2u, pInfo->GetLinkCount());
    struct
    {
        TSU32        u32Index;
        bool         bFound;
        char const * pcName;
        // With two links, index 2 is the first one past the end, and ~0u is the largest index,
        // which would wrap to 0 if one were added to it.
        TSU32        u32Value;
    } const arrCases[] = {{0, true, "verse", 300}, {1, true, "chorus", 600}, {2, false, "", 0}, {~0u, false, "", 0}};
    for (auto const & Case : arrCases)
    {
        bCString strName;
        // The extra value starts at 99 so that the 0 expected below must have been written by
        // GetLink.
        TSU32    u32Value = 0, u32Extra = 99;
        EXPECT_EQ(Case.bFound, pInfo->GetLink(Case.u32Index, strName, u32Value, u32Extra)) << Case.u32Index;
        // After a failed look-up the out values are not compared; the name and value in those rows
        // are fillers.
        if (!Case.bFound)
            continue;
        EXPECT_STREQ(Case.pcName, strName.GetText());
        EXPECT_EQ(Case.u32Value, u32Value);
        EXPECT_EQ(0u, u32Extra);
    }
    // The information does not hold the sound in memory.
    EXPECT_EQ(0u, eCResource2::GetSound(bCString("theme"))->GetLockCount());
    pInfo->Release();
}
